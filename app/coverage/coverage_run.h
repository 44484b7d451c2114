#pragma once
// The coverage run: the bot plays round after round on one account, and between episodes, at the lobby, this
// component takes the steps a player would to reach what is still missing: it plays the memories that can be
// bought, wears the date's costume and the one that opens the round's branch episode (or takes it off), and
// gives the round's gifts (with their gift stories). Each round aims at the first ending not reached yet; the
// bot's choices favour that ending's characters and otherwise take the options not taken before. The run ends
// when everything has been reached, after a round that brought nothing new, or after kMAX_ROUNDS rounds.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/coverage/coverage_model.h"
#include "app/coverage/coverage_record.h"
#include "app/coverage/coverage_report.h"
#include "engine/core/component.h"

class BotPlayer;
class UISelectSlot;

class CoverageRun : public engine::Component {
    ENGINE_COMPONENT(CoverageRun, engine::Component)
public:
    static constexpr int kMAX_ROUNDS = 12;

    // Wraps the bot's lobby move and gives it the coverage choice policy.
    void Configure(BotPlayer* bot);
    bool Done() const { return m_Done; }
    const Coverage::RunRecord& Record() const { return m_Record; }
    // The report of what was reached so far (the pack's model is read from the loaded tables and scripts).
    Coverage::Report MakeReport(double seconds, int frames);

    // What a round aims at: the ending, the characters whose favor the choices and gifts raise (by weight),
    // the date's character and whether the branch episode with a costume condition is wanted.
    struct RoundPlan {
        int m_Ending = 0;
        std::map<int, int> m_FavorWeight;  // character -> weight
        int m_DateCharacter = 0;
        bool m_CostumeBranch = false;
        std::set<int> m_GiftsGiven;  // gift item codes given this round
    };

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    bool LobbyStep();
    UISelectSlot* Pick(const std::vector<UISelectSlot*>& open);
    UISelectSlot* PickOf(const std::vector<UISelectSlot*>& open);
    void PlanRound();
    bool PlayMemory();
    // The scene's listed branch episode needs a costume that is not worn.
    bool PlainBranchAhead() const;
    bool WearCostume();
    bool GiveGift();
    void CheckDone(bool roundEnded);
    const Coverage::PackModel& Model();
    bool Seen(int episode) const;
    // Every reachable row and option of the episode has been seen.
    bool Complete(int episode);

    Coverage::RunRecord m_Record;
    std::unique_ptr<Coverage::PackModel> m_Model;
    RoundPlan m_Plan;
    int m_Round = -1;
    int m_SeenAtRoundStart = 0;
    int m_Listener = 0;
    bool m_Done = false;
    // An option picked again and again without being taken (it cannot be had now) is left for the round.
    int m_LastPick = 0;
    int m_PickTries = 0;
    std::set<int> m_Refused;
};
