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
    // The ending the story itself would pick: of the slots whose conditions hold, the one with the most
    // conditions; none: back to the episode list.
    actions["UIEnding"] = [](SLayer* top) {
        UIEndingSlot* pick = nullptr;
        for (UIEndingSlot* slot : static_cast<UIEnding*>(top)->m_EndingSlots)
            if (slot->IsMet() && slot->m_Data && (!pick || slot->m_Data->IF.size() > pick->m_Data->IF.size()))
                pick = slot;
        if (pick)
            pick->OnTouch();
        else
            top->OnEscapeEvent();
        return true;
    };
}

}  // namespace DiaryScreens
