/*
 * Holds one shared set of replaceable calls from the diary into the story director and the shop.
 * Get fills it with the defaults on first use, and Reset puts them back after a replacement. Each
 * default looks up its target when called, so the links can be made before the director or the
 * game manager exists.
 */
#include "game/screens/diary/diary_links.h"

#include "game/frame/game_manager.h"
#include "game/screens/shop/ui_stone_popup.h"
#include "game/story/director/story_manager.h"
#include "game/tables/constants.h"

DiaryLinks& DiaryLinks::Get() {
    static DiaryLinks links = [] {
        DiaryLinks fresh;
        fresh.Reset();
        return fresh;
    }();
    return links;
}

void DiaryLinks::Reset() {
    m_EnterReplay = [](int index, Action success) {
        // Without a director the request is dropped and `success` does not run.
        if (StoryManager* director = StoryManager::Instance())
            director->EnterReplay(index, std::move(success));
    };
    m_EnterEnding = [](Action success, const DirectionData* data) {
        if (StoryManager* director = StoryManager::Instance())
            director->EnterEnding(std::move(success), data);
    };
    m_EnterReplayHiddenEnding = [](Action success) {
        StoryManager* director = StoryManager::Instance();
        return director && director->EnterReplayHiddenEnding(std::move(success));
    };
    m_ShowStonePopup = [](const PayData& pay, const std::string& message) {
        if (!GameManager::HasInstance())
            return false;
        // The price and the message are captured by value, so they outlive the caller's
        // references.
        GameManager::Instance()->Push<UIStonePopup>(
            [pay, message](UIStonePopup* popup) { popup->UpdateUI(pay, message); },
            Constants::kPATH_UI_STONE_POPUP);
        return true;
    };
}
