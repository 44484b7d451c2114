// The bot's moves on the diary's popups and the ending screens.
#include "game/screens/diary/diary_screens.h"
#include "game/screens/diary/ui_diary_enter_memory.h"
#include "game/screens/diary/ui_diary_illust.h"
#include "game/screens/diary/ui_ending.h"

namespace DiaryScreens {

void AddBotActions(std::map<std::string, std::function<bool(SLayer*)>>& actions) {
    actions["UIEndingIllust"] = [](SLayer* top) {
        static_cast<UIEndingIllust*>(top)->OnTouchConfirm();
        return true;
    };
    actions["UIDiaryEnterMemory"] = [](SLayer* top) {
        static_cast<UIDiaryEnterMemory*>(top)->OnTouchPurchase();
        return true;
    };
    actions["UIDiaryIllust"] = [](SLayer* top) {
        top->OnEscapeEvent();
        return true;
    };
    actions["UIEnding"] = [](SLayer* top) {
        top->OnEscapeEvent();
        return true;
    };
}

}  // namespace DiaryScreens
