/*
 * Turns a critical scene into a spoken line and shows it in a pooled popup with a single button.
 * PositionOf finds the scene's place in the critical entries and LineOf maps that place to a text;
 * the costume flag picks both the set of lines and what the button does.
 */
#include "game/screens/episode/critical_notice.h"

#include <array>

#include "engine/core/log.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/ui_popup.h"
#include "game/screens/episode/ui_episode.h"
#include "game/screens/episode/ui_story_progress.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/lobby/ui_lobby_nav.h"

namespace {
// The generic popup's button looks.
constexpr int kSTYLE_CANCEL = 0;
constexpr int kSTYLE_CONFIRM = 1;
// The two arrays run in parallel and must keep the same length, because LineOf checks the position
// against the first one only.
constexpr std::array<int, 3> kLINES_WITH_CLOTHES{1516, 1517, 1518};
constexpr std::array<int, 3> kLINES_WITHOUT_CLOTHES{1548, 1549, 1550};
}  // namespace

int CriticalNotice::LineOf(int position, bool withClothes) {
    // Also catches the -1 of PositionOf. Position 1 gives 1517 with clothes and 1549 without.
    if (position < 0 || position >= static_cast<int>(kLINES_WITH_CLOTHES.size()))
        return 0;
    const auto& lines = withClothes ? kLINES_WITH_CLOTHES : kLINES_WITHOUT_CLOTHES;
    return lines[static_cast<size_t>(position)];
}

int CriticalNotice::PositionOf(int sceneNumber) {
    int position = 0;
    for (const DirectionData* entry :
         LobbyLinks::Get().m_GetDirectionDatas(DirectionData::kTYPE::Critical, true)) {
        // The first match wins, and entries sharing a scene number each take a position.
        if (entry->SCENE_NUMBER.CURRENT == sceneNumber)
            return position;
        ++position;
    }
    return -1;
}

void CriticalNotice::Show(int sceneNumber, bool withClothes, Action confirm) {
    UIPopUp* popup = PoolManager::Instance()->Pop<UIPopUp>();
    if (!popup) {
        engine::logWarning("No generic popup for the critical notice");
        return;
    }
    const int line = LineOf(PositionOf(sceneNumber), withClothes);
    popup->MainBundleText(line);
    // The wardrobe button does not run `confirm`; only the other button does.
    if (withClothes) {
        popup->ButtonBundleSetting(kTEXT_GO_TO_WARDROBE, kSTYLE_CONFIRM, [] {
            LobbyFeedback::PlayEffect(kSFX::CONFIRM);
            GoToWardrobe();
        });
    } else {
        popup->ButtonBundleSetting(kTEXT_CONFIRM, kSTYLE_CANCEL, [confirm = std::move(confirm)] {
            LobbyFeedback::PlayEffect(kSFX::CANCEL);
            if (confirm)
                confirm();
        });
    }
    // Backing out plays the sound and leaves `confirm` uncalled.
    popup->EscapeEventSetting([] { LobbyFeedback::PlayEffect(kSFX::CANCEL); });
    popup->Show();
}

void CriticalNotice::GoToWardrobe() {
    GameManager* gm = GameManager::Instance();
    gm->Pop<UIEpisode>();
    gm->Pop<UIStoryProgress>();
    gm->Show<UILobby>();
    // Sent last, once the list is closed and the lobby is shown.
    gm->Notify<UILobbyNav>(UILobbyNav::kNOTIFY::ShowWardrobe);
}
