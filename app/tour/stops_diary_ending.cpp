// After a coverage run's rounds: the diary shows an ending that was reached as open, its illustration opens
// in the viewer, and the ending replays from there twice without touching the round (scene, favor, clears,
// goods as before, no ending reported); the hidden ending replays from its own button once reached.
#include <functional>
#include <map>
#include <memory>

#include "app/tour/tour_moves.h"
#include "app/tour/tour_stop.h"
#include "engine/ui/sprite.h"
#include "game/screens/diary/ui_diary.h"
#include "game/screens/diary/ui_diary_illust.h"
#include "game/screens/episode/lobby_game.h"
#include "game/screens/lobby/ui_lobby_nav.h"
#include "game/services/event_log.h"
#include "game/tables/constants.h"
#include "game/user/data_manager.h"

namespace {

using TourMoves::Live;
using kSTATE = UILobbyNav::kSTATE;

// The round as the record holds it, to compare before and after a replay.
struct Round {
    int m_Scene = 0;
    int m_Round = 0;
    // The number of clears, not their contents, so a replaced entry would not show as a change.
    size_t m_Clears = 0;
    // Summed by index, so the order of the entries does not matter: 2 and 1 for index 3 give 3. An
    // entry with quantity 0 still differs from a missing one.
    std::map<int, int> m_Favor;
    std::map<int, int> m_Goods;

    // Without user data this is a round of zeros and empty maps.
    static Round Now() {
        Round round;
        if (const UserData* user = DataManager::Instance().GetUserData()) {
            round.m_Scene = user->STORY.SCENE_NUMBER;
            round.m_Round = user->STORY.ROUND;
            round.m_Clears = user->STORY.CLEAR.size();
            for (const IndexQtyData& favor : user->STORY.FAVOR)
                round.m_Favor[favor.INDEX] += favor.QTY;
            for (const ItemQtyData& item : user->ITEM)
                round.m_Goods[item.ITEM_CODE] += item.QTY;
        }
        return round;
    }
    // Compares all the fields, so a field added to Round joins the comparison by itself.
    bool operator==(const Round&) const = default;
};

// Shared by the replay stops: the round before the latest replay, the watch on its playing and the
// count of ending events. It lives as long as a stop's callback holds it.
struct ReplayVisit {
    int m_Character = 0;
    Round m_Before;
    // StartReplay sets it to 0 and the listener raises it, so after a replay it tells how many
    // endings were reported since that start.
    int m_Endings = 0;  // ending events before the replay
    TourMoves::EpisodeWatch m_Watch;
    // 0 stands for no listener yet; StartReplay and the destructor both go by that.
    int m_Listener = 0;
    // Runs when the last callback lets go of the visit and takes the listener out of the event
    // log.
    ~ReplayVisit() {
        if (m_Listener)
            EventLog::Instance().RemoveListener(m_Listener);
    }
};

// The diary is a page within the lobby, so UILobby stays the shown screen; the strip's state tells
// the page apart.
bool AtDiary(TourContext&, std::string& detail) {
    UILobbyNav* nav = Live<UILobbyNav>();
    if (!nav || !Live<UIDiary>() || nav->STATE() != kSTATE::Diary) {
        detail = "the diary page is not shown";
        return false;
    }
    return TourMoves::Shows("UILobby", detail);
}

// Plays the replay on with a tap every 20 frames (one screenshot of it) until `back` holds again; then the
// round must be as before and no ending reported.
bool ReplayEnds(TourContext& context, ReplayVisit& visit, const std::string& label,
                const std::function<bool(TourContext&, std::string&)>& back, std::string& detail) {
    // True while the episode still plays. The false returned here then means "not yet", so this
    // has to be called again on later frames for the replay to go on.
    if (TourMoves::PlayEpisodeOn(context, visit.m_Watch, label)) {
        detail = "the replay still plays";
        return false;
    }
    // Needed because a press that did nothing would leave the starting screen and the round as
    // they were, and would otherwise pass for a perfect replay.
    if (!visit.m_Watch.m_Played) {
        detail = "the replay did not start";
        return false;
    }
    // The round is compared after the replay has handed back the screen it started from, not while
    // that is still under way.
    if (!back(context, detail))
        return false;
    const Round now = Round::Now();
    if (!(now == visit.m_Before) || visit.m_Endings != 0) {
        detail = "the replay changed the round: scene " + std::to_string(visit.m_Before.m_Scene) + " -> " +
                 std::to_string(now.m_Scene) + ", clears " + std::to_string(visit.m_Before.m_Clears) +
                 " -> " + std::to_string(now.m_Clears) + ", endings reported " +
                 std::to_string(visit.m_Endings);
        return false;
    }
    detail = "replayed to its end; scene " + std::to_string(now.m_Scene) + ", round " +
             std::to_string(now.m_Round) + ", favor, clears and goods as before, no ending reported";
    return true;
}

// Call this before pressing the replay button: it takes the round to compare with, and clears the
// watch and the count left by an earlier replay.
void StartReplay(const std::shared_ptr<ReplayVisit>& visit) {
    visit->m_Before = Round::Now();
    visit->m_Watch.Reset();
    visit->m_Endings = 0;
    // One listener serves all the replays of a visit. A second call has reset the count above and
    // stops here; another listener would count each ending twice.
    if (visit->m_Listener)
        return;
    // The event log keeps the callback. A shared pointer in it would keep the visit alive, and the
    // destructor that removes the listener would not run.
    std::weak_ptr<ReplayVisit> weak = visit;
    visit->m_Listener = EventLog::Instance().AddListener([weak](const GameEvent& event) {
        if (auto shared = weak.lock(); shared && event.m_Kind == "ending")
            ++shared->m_Endings;
    });
}

// The number just tells the two stops apart in their texts. Both share one visit, and a replay
// ends back in the viewer, which is where the next one has to start.
TourStop ReplayFromViewer(const std::shared_ptr<ReplayVisit>& visit, int time) {
    TourStop stop;
    stop.m_Screen = "UIDiaryIllust (replay " + std::to_string(time) + ")";
    stop.m_Action = "press ReplayButton, play the ending to its end";
    stop.m_Templates = {Constants::kPATH_UI_DIARY_ILLUST};
    stop.m_Ready = [](TourContext&, std::string& detail) {
        return TourMoves::Shows("UIDiaryIllust", detail);
    };
    stop.m_Act = [visit](TourContext&, std::string& detail) {
        StartReplay(visit);
        return TourMoves::Press(Live<UIDiaryIllust>(), "ReplayButton", detail);
    };
    stop.m_Check = [visit, time](TourContext& context, std::string& detail) {
        return ReplayEnds(
            context, *visit, "Ending replay " + std::to_string(time),
            [](TourContext&, std::string& d) { return TourMoves::Shows("UIDiaryIllust", d); }, detail);
    };
    return stop;
}

}  // namespace

// The stops lean on each other in order: the page stop selects a character with a reached ending,
// the viewer opens that ending, two replays run from it, and the hidden ending follows back on the
// diary.
std::vector<TourStop> DiaryEndingStops() {
    std::vector<TourStop> stops;
    auto visit = std::make_shared<ReplayVisit>();

    TourStop page;
    page.m_Screen = "UIDiary (ending reached)";
    page.m_Action = "press Diary, then the tab of a character whose ending was reached";
    page.m_Templates = {Constants::kPATH_UI_DIARY};
    page.m_Ready = [](TourContext& context, std::string& detail) {
        // Not ready while arrival banners are still being passed; the lobby is looked at once that
        // is over.
        if (TourMoves::PassArrivalBanners(context.m_Frame))
            return false;
        UILobbyNav* nav = Live<UILobbyNav>();
        return nav && TourMoves::Shows("UILobby", detail);
    };
    page.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UILobbyNav>(), "Diary", detail);
    };
    page.m_Check = [visit](TourContext& context, std::string& detail) {
        if (!AtDiary(context, detail))
            return false;
        UIDiary* diary = Live<UIDiary>();
        for (UIDiaryTab* tab : diary->m_ListOfTab)
            if (diary->IsEndingReached(tab->m_CharacterIndex)) {
                // Looks at the first character with a reached ending and returns from inside the
                // loop. The tab stays selected for the viewer stop, and the picture must have
                // changed at once, as its name is read right after.
                tab->OnTouch();
                visit->m_Character = tab->m_CharacterIndex;
                const std::string sprite =
                    diary->m_SpriteOfIllust ? diary->m_SpriteOfIllust->spriteName() : "";
                // The length test comes first, because size() - 4 would wrap round on a shorter
                // name and make substr throw.
                if (sprite.size() < 4 || sprite.substr(sprite.size() - 4) != "OPEN") {
                    detail = "the reached ending shows the picture " + sprite;
                    return false;
                }
                detail = "character " + std::to_string(visit->m_Character) + ": ending open (" + sprite + ")";
                return true;
            }
        // Having no reached ending is a failure here, while the hidden ending stop below asks
        // through m_Offered first.
        detail = "no character's ending has been reached";
        return false;
    };
    stops.push_back(std::move(page));

    TourStop viewer;
    viewer.m_Screen = "UIDiaryIllust (ending)";
    viewer.m_Action = "touch EndingIllust";
    viewer.m_Templates = {Constants::kPATH_UI_DIARY_ILLUST};
    viewer.m_Ready = AtDiary;
    viewer.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UIDiary>(), "Info/EndingIllust", detail);
    };
    viewer.m_Check = [visit](TourContext&, std::string& detail) {
        if (!TourMoves::Shows("UIDiaryIllust", detail))
            return false;
        UIDiaryIllust* shown = Live<UIDiaryIllust>();
        // The button must be active along with its parents, since the next two stops press it.
        // This stop has no leave step, so the viewer stays open for them.
        if (!shown->HasPicture() || !shown->m_RootOfReplay || !shown->m_RootOfReplay->activeInHierarchy()) {
            detail = "the viewer shows no picture or no replay button";
            return false;
        }
        detail = "the ending's picture with its replay button (episode " +
                 std::to_string(shown->m_ReplayDirectionIndex) + ")";
        return true;
    };
    stops.push_back(std::move(viewer));

    stops.push_back(ReplayFromViewer(visit, 1));
    TourStop again = ReplayFromViewer(visit, 2);
    // The second replay is the one that closes the viewer, with a back key; the stop is left once
    // the diary page shows again.
    again.m_Leave = [](TourContext&, std::string&) {
        TourMoves::Back();
        return true;
    };
    again.m_Left = AtDiary;
    stops.push_back(std::move(again));

    TourStop hidden;
    hidden.m_Screen = "UIDiary (hidden ending replayed)";
    hidden.m_Action = "press HiddenEndingButton, play it to its end";
    hidden.m_Templates = {Constants::kPATH_UI_DIARY};
    // A missing diary also counts as not reached.
    hidden.m_Offered = [](TourContext&, std::string& detail) {
        UIDiary* diary = Live<UIDiary>();
        if (diary && diary->IsHiddenEndingReached())
            return true;
        detail = "the hidden ending has not been reached";
        return false;
    };
    hidden.m_Ready = AtDiary;
    hidden.m_Act = [visit](TourContext&, std::string& detail) {
        // Takes a new snapshot, so this replay is compared with the round just before it and not
        // with the one before the viewer's replays.
        StartReplay(visit);
        return TourMoves::Press(Live<UIDiary>(), "HiddenEndingButton", detail);
    };
    hidden.m_Check = [visit](TourContext& context, std::string& detail) {
        // This button is on the diary page itself, so the replay has to come back there and not to
        // the viewer.
        return ReplayEnds(context, *visit, "Hidden ending replay", AtDiary, detail);
    };
    stops.push_back(std::move(hidden));
    return stops;
}
