// The skip walks the row index and merges only the row it lands on; here every skip of a script with every
// kind of row is checked against the skip that steps row by row and merges each whole row in turn.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/texture_widget.h"
#include "game/stage/background/ui_base_background.h"
#include "game/stage/character/ui_base_character.h"
#include "game/stage/script/ui_script.h"
#include "game/story/player/vn_script_manager.h"
#include "game/story/vn_story_parse.h"
#include "tests/game/stage/stage_fixture.h"

namespace {

// Records what a skip hands to the stage: the rows it merged, the effect it played and the row it showed.
class SkipWalkPlayer : public VNScriptManager<SkipWalkPlayer> {
    ENGINE_COMPONENT(SkipWalkPlayer, VNScriptManager<SkipWalkPlayer>)
public:
    std::vector<int> m_Merged;
    std::vector<std::string> m_Effects;
    std::vector<std::string> m_Shown;  // each row given to UpdateData, as JSON
    void UpdateApplicationFocus(bool) override {}
    void FinishEpisode(VNStoryData::kESCAPE, bool) override {}
    void PlayBGM(const VNSoundData&) override {}
    void PlayEffect(const VNSoundData& data) override { m_Effects.push_back(data.SFX); }
    void UpdateToNext() override {}
    bool OnSkipRow(const VNStoryData& row) override {
        m_Merged.push_back(row.INDEX);
        return true;
    }
    void UpdateData(VNStoryData& data, bool isSkip) override {
        m_Shown.push_back(engine::json::writeRecord(data));
        VNScriptManager<SkipWalkPlayer>::UpdateData(data, isSkip);
    }
    void Forget() {
        m_Merged.clear();
        m_Effects.clear();
        m_Shown.clear();
    }
};
using kSKIP_STATE = SkipWalkPlayer::kSTATE;

// What a skip from (index, state) must do, found by stepping row by row over the list and merging every row
// whole, the way the player did before it had a row index.
struct RowByRowSkip {
    bool m_Moved = false;  // false: the skip refused or found nothing after the current row
    int m_Index = 0;
    kSKIP_STATE m_State = kSKIP_STATE::None;
    VNStoryData::kESCAPE m_Escape = VNStoryData::kESCAPE::None;
    std::vector<int> m_Merged;
    VNStoryData m_Shown;
};

const VNStoryData* FirstRow(const std::vector<VNStoryData>& rows, int index) {
    auto it =
        std::find_if(rows.begin(), rows.end(), [&](const VNStoryData& row) { return row.INDEX == index; });
    return it == rows.end() ? nullptr : &*it;
}

void MergeWhole(const VNStoryData& src, VNStoryData& dst) {
    if (!src.SOUND.BGM.empty())
        dst.SOUND.BGM = src.SOUND.BGM;
    if (!src.SOUND.SFX.empty())
        dst.SOUND.SFX = src.SOUND.SFX;
    if (!src.BG.IMAGE_NAME.empty())
        dst.BG = src.BG;
    dst.INDEX = src.INDEX;
    dst.ILLUST = src.ILLUST;
    dst.SCRIPT = src.SCRIPT;
    dst.SCREEN_EFFECT = src.SCREEN_EFFECT;
    dst.SELECT = src.SELECT;
    dst.CHARACTER = src.CHARACTER;
    dst.INFERENCE = src.INFERENCE;
    dst.REWARD = src.REWARD;
}

RowByRowSkip SkipRowByRow(const std::vector<VNStoryData>& rows, int index, kSKIP_STATE state,
                          VNStoryData::kESCAPE escape) {
    RowByRowSkip out;
    out.m_Index = index;
    out.m_State = state;
    out.m_Escape = escape;
    int last = 0;
    for (const VNStoryData& row : rows)
        last = std::max(last, row.INDEX);
    const VNStoryData* current = FirstRow(rows, index);
    if (state == kSKIP_STATE::Select || index >= last || !current ||
        current->ESCAPE != VNStoryData::kESCAPE::None || current->INFERENCE.GROUP_CODE != 0 ||
        !current->REWARD.IsEmpty())
        return out;
    const int startBranch = current->SCRIPT.SELECT_TYPE;
    VNStoryData::kESCAPE running = current->ESCAPE;
    VNStoryData merged;
    auto merge = [&](const VNStoryData& row) {
        out.m_Merged.push_back(row.INDEX);
        running = row.ESCAPE;
        MergeWhole(row, merged);
    };
    int at = index;
    bool reachedGap = false;
    while (running == VNStoryData::kESCAPE::None) {
        const VNStoryData* row = FirstRow(rows, ++at);
        if (!row) {
            reachedGap = true;
            break;
        }
        if (state == kSKIP_STATE::SelectTalk) {
            merge(*row);
            const VNStoryData* taken = row;
            bool joinedCommon = false;
            while (running == VNStoryData::kESCAPE::None) {
                const VNStoryData* following = FirstRow(rows, ++at);
                if (!following) {
                    reachedGap = true;
                    break;
                }
                taken = following;
                const int branch = following->SCRIPT.SELECT_TYPE;
                if (branch != startBranch && branch != 0)
                    continue;
                merge(*following);
                if (branch == 0) {
                    joinedCommon = true;
                    break;
                }
            }
            if (reachedGap || taken->SELECT.GROUP_CODE != 0)
                break;
            state = kSKIP_STATE::Talk;
            if (!joinedCommon)
                break;
            continue;
        }
        merge(*row);
        if (row->INFERENCE.GROUP_CODE != 0 || !row->REWARD.IsEmpty() || row->SELECT.GROUP_CODE != 0)
            break;
    }
    out.m_Escape = running;
    out.m_State = state;
    if (out.m_Merged.empty())
        return out;
    out.m_Moved = true;
    out.m_Index = std::min(reachedGap ? out.m_Merged.back() : at, last);
    if (merged.SELECT.GROUP_CODE != 0)
        out.m_State = kSKIP_STATE::Select;
    out.m_Shown = merged;
    return out;
}

const char* kSKIP_SELECT_TABLE = R"([
  {"GROUP_CODE": 10, "SELECT_INDEX": 101, "BUTTON_INDEX": 7},
  {"GROUP_CODE": 10, "SELECT_INDEX": 102, "BUTTON_INDEX": 10},
  {"GROUP_CODE": 20, "SELECT_INDEX": 201, "BUTTON_INDEX": 10},
  {"GROUP_CODE": 30, "SELECT_INDEX": 301, "BUTTON_INDEX": 25},
  {"GROUP_CODE": 30, "SELECT_INDEX": 302, "BUTTON_INDEX": 27}
])";

// Music, effects and their fade-outs, pictures with and without a new picture, characters, illustrations,
// screen effects, a choice with two branches and a choice inside a branch that leads out of it, an inference,
// a reward, an INDEX used twice, rows out of list order, an ESCAPE row, a gap and a last choice whose
// branches run to the end.
const char* kEVERY_KIND_SCRIPT = R"([
  {"INDEX": 1, "SOUND": {"BGM": "START"}, "BG": {"IMAGE_NAME": "bg_a"}, "SCRIPT": {"KOREAN": "하나"},
   "CHARACTER": [{"CODE": 2, "FACE": 1}]},
  {"INDEX": 2, "SOUND": {"SFX": "WIND"}, "SCRIPT": {"NAME_CODE": 2, "KOREAN": "둘"}},
  {"INDEX": 3, "BG": {"EFFECT": 5, "DURATION": 0.5}, "ILLUST": [{"IMAGE_NAME": "cg_one", "EFFECT": 2}]},
  {"INDEX": 4, "SOUND": {"BGM": "1", "SFX": "1"}, "SCREEN_EFFECT": {"EFFECT": 21, "DURATION": 0.3}},
  {"INDEX": 6, "SELECT": {"GROUP_CODE": 10, "TIME_LIMIT": 5}, "SCRIPT": {"KOREAN": "고르기"}},
  {"INDEX": 5, "BG": {"IMAGE_NAME": "bg_b", "EFFECT": 2}, "VIB": 1,
   "CHARACTER": [{"CODE": 2, "POSITION": 1}, {"CODE": 3, "FACE": 2, "POSITION": 2}]},
  {"INDEX": 7, "SCRIPT": {"SELECT_TYPE": 1, "KOREAN": "첫째"}},
  {"INDEX": 8, "SOUND": {"BGM": "A"}, "SCRIPT": {"SELECT_TYPE": 1}},
  {"INDEX": 9, "SOUND": {"SFX": "DOOR"}, "SCRIPT": {"SELECT_TYPE": 1}, "SELECT": {"GROUP_CODE": 20}},
  {"INDEX": 10, "SCRIPT": {"SELECT_TYPE": 2, "KOREAN": "둘째"}},
  {"INDEX": 11, "BG": {"IMAGE_NAME": "bg_c"}, "SCRIPT": {"SELECT_TYPE": 2}},
  {"INDEX": 12, "SOUND": {"BGM": "C"}, "SCRIPT": {"SELECT_TYPE": 2}},
  {"INDEX": 13, "SCRIPT": {"KOREAN": "다시 함께"}},
  {"INDEX": 14, "INFERENCE": {"GROUP_CODE": 5, "IMAGE_NAME": "bg_q"}},
  {"INDEX": 15, "SOUND": {"BGM": "B"}},
  {"INDEX": 16, "REWARD": {"TYPE": 1, "ITEM_CODE": 200, "QTY": 1}},
  {"INDEX": 17, "BG": {"IMAGE_NAME": "bg_d"}},
  {"INDEX": 18, "SCRIPT": {"KOREAN": "먼저"}},
  {"INDEX": 18, "SCRIPT": {"KOREAN": "나중"}, "SELECT": {"GROUP_CODE": 10}},
  {"INDEX": 19, "ESCAPE": 1},
  {"INDEX": 20, "SOUND": {"BGM": "D"}},
  {"INDEX": 22, "SCRIPT": {"KOREAN": "틈 뒤"}},
  {"INDEX": 23, "SOUND": {"SFX": "STEP"}},
  {"INDEX": 24, "SELECT": {"GROUP_CODE": 30}},
  {"INDEX": 25, "SCRIPT": {"SELECT_TYPE": 3}},
  {"INDEX": 26, "BG": {"IMAGE_NAME": "bg_e"}, "SCRIPT": {"SELECT_TYPE": 3}},
  {"INDEX": 27, "SCRIPT": {"SELECT_TYPE": 4}},
  {"INDEX": 28, "SOUND": {"BGM": "E"}, "SCRIPT": {"SELECT_TYPE": 4}}
])";

struct SkipWalkTest : StageFixture {
    SkipWalkPlayer* player = nullptr;
    std::vector<VNStoryData> rows;

    void SetUp() override {
        StageFixture::SetUp();
        player = SkipWalkPlayer::Instance();
        player->OnBackgroundEvent<UIBackground>(StoryTemplates::kBACKGROUND);
        player->OnCharacterEvent<UICharacter>(StoryTemplates::kCHARACTER);
        player->OnScriptEvent<UIScript>(StoryTemplates::kSCRIPT);
        player->SetSelectData(VNStoryParse::ParseSelectText(kSKIP_SELECT_TABLE));
        auto parsed = VNStoryParse::ParseStoryText(kEVERY_KIND_SCRIPT);
        ASSERT_TRUE(parsed);
        rows = *parsed;
        player->SetEpisodeData(rows);
    }

    // Skips until the skip changes nothing, checking every skip against the row-by-row one.
    void SkipToTheEnd(const std::string& start) {
        for (int n = 1; n <= 12; ++n) {
            const std::string where =
                start + ", skip " + std::to_string(n) + " from " + std::to_string(player->GetCurrentIndex());
            const RowByRowSkip expect =
                SkipRowByRow(rows, player->GetCurrentIndex(), player->State(), player->EscapeType());
            player->Forget();
            player->Skip();
            EXPECT_EQ(player->GetCurrentIndex(), expect.m_Index) << where;
            EXPECT_EQ(player->State(), expect.m_State) << where;
            EXPECT_EQ(player->EscapeType(), expect.m_Escape) << where;
            EXPECT_EQ(player->m_Merged, expect.m_Merged) << where;
            if (!expect.m_Moved) {
                EXPECT_TRUE(player->m_Shown.empty()) << where;
                return;
            }
            EXPECT_EQ(player->m_Effects, std::vector<std::string>{expect.m_Shown.SOUND.SFX}) << where;
            ASSERT_EQ(player->m_Shown.size(), 1u) << where;
            EXPECT_EQ(player->m_Shown.front(), engine::json::writeRecord(expect.m_Shown)) << where;
            while (player->IsEnableDirection())
                player->FinishDirection();
        }
        ADD_FAILURE() << start << ": the skips did not come to rest";
    }
};

TEST_F(SkipWalkTest, EverySkipShowsWhatSteppingRowByRowShows) {
    // From every row, as a resume puts the player there (in its branch when the row has one).
    for (const VNStoryData& row : rows) {
        player->DisposeState();
        player->PlayFollowing(row.INDEX, nullptr, SkipWalkPlayer::kSCRIPT_TYPE::Script);
        SkipToTheEnd("resumed at " + std::to_string(row.INDEX));
    }
    // From every option of every choice, as the choice layer follows it.
    struct Chosen {
        int m_Choice;
        int m_Next;  // the option's BUTTON_INDEX + 1
    };
    for (const Chosen& chosen :
         std::vector<Chosen>{{6, 8}, {6, 11}, {9, 11}, {18, 8}, {24, 26}, {24, 28}, {24, 25}}) {
        player->DisposeState();
        player->PlayFollowing(chosen.m_Choice, nullptr, SkipWalkPlayer::kSCRIPT_TYPE::Script);
        player->MoveToSelect(chosen.m_Choice, chosen.m_Next);
        SkipToTheEnd("chose " + std::to_string(chosen.m_Next) + " at " + std::to_string(chosen.m_Choice));
    }
    // From the start, as a new episode begins.
    player->DisposeState();
    player->Play(SkipWalkPlayer::kSCRIPT_TYPE::Script);
    SkipToTheEnd("played from the start");
}

TEST_F(SkipWalkTest, TheStageAfterASkipHasTheLatestPictureAndTheLandingRowsCharacters) {
    player->Play(SkipWalkPlayer::kSCRIPT_TYPE::Script);
    player->Skip();  // rows 2 to 6: stops on the choice
    ASSERT_EQ(player->GetCurrentIndex(), 6);
    game.step(120);
    auto* background = gm().GetObject<UIBackground>();
    ASSERT_TRUE(background->m_Texture->texture());
    EXPECT_EQ(background->m_Texture->texture()->name(), "bg_b");
    auto* script = gm().GetObject<UIScript>();
    EXPECT_EQ(script->Data().KOREAN, "고르기");
    EXPECT_EQ(player->State(), kSKIP_STATE::Select);
}

}  // namespace
