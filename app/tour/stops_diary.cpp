// The diary page of the lobby: every character's tab, a locked memory's toast, a memory bought with stones
// and played (stops_diary_memory.cpp), the ending illustration that has not been reached, and the gallery.
#include <memory>

#include "app/tour/tour_moves.h"
#include "app/tour/tour_stop.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "game/frame/popups/ui_toast.h"
#include "game/screens/diary/diary_rules.h"
#include "game/screens/diary/ui_diary.h"
#include "game/screens/diary/ui_ending.h"
#include "game/screens/lobby/ui_lobby_nav.h"
#include "game/screens/room/ui_room.h"
#include "game/tables/constants.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

namespace {

using TourMoves::Live;
using kSTATE = UILobbyNav::kSTATE;
using kSTATUS = UIDiaryMemoryButton::kSTATUS;

// The diary is a page of the lobby's strip, not a layer of its own, so the shown screen must still
// be UILobby while the strip stands on Diary. Stops that touch the page use this as their ready
// test.
bool AtDiary(TourContext&, std::string& detail) {
    UILobbyNav* nav = Live<UILobbyNav>();
    UIDiary* diary = Live<UIDiary>();
    if (!nav || !diary || nav->STATE() != kSTATE::Diary) {
        detail = "the diary page is not shown";
        return false;
    }
    // The rooms page lies over the diary's left side on the strip: it must be hidden here.
    if (UIRoom* room = Live<UIRoom>(); room && room->CacheGameObject().activeInHierarchy()) {
        detail = "the rooms page shows over the diary";
        return false;
    }
    return TourMoves::Shows("UILobby", detail);
}

// A missing label reads as empty text. The comparisons below also demand a non-empty expected
// text, so a missing label cannot pass as a match.
std::string LabelText(engine::ui::Label* label) {
    return label ? label->text() : std::string();
}

// Built anew at each call from the direction data and the data manager.
DirectionTable Directions() {
    return DirectionTable(TableManager::Instance()->GetDirectionData(), &DataManager::Instance());
}

// The page shows the selected character: its profile name and one button per memory in the state the
// record gives it.
bool PageMatchesRecord(std::string& detail) {
    UIDiary* diary = Live<UIDiary>();
    if (!diary || !diary->m_RootOfInfo || !diary->m_RootOfInfo->activeSelf()) {
        detail = "the diary shows no character";
        return false;
    }
    // A profile text of 0 means there is none; the character's index then serves as the text code.
    const int first = DiaryRules::ProfileText(diary->m_CharacterIndex);
    const std::string expected =
        TextManager::Instance()->GetBundleText(first != 0 ? first : diary->m_CharacterIndex);
    // An empty expected text fails as well, or a missing text would match an empty label.
    if (LabelText(diary->m_LabelOfName) != expected || expected.empty()) {
        detail = "the profile reads \"" + LabelText(diary->m_LabelOfName) + "\", not \"" + expected + "\"";
        return false;
    }
    std::string states;
    for (UIDiaryMemoryButton* button : diary->m_ListOfMemory) {
        // Picks the root that has to be active for the button's status; a status other than
        // Purchased or Sale is taken as locked. The other two roots are not looked at.
        const auto* root = button->m_Status == kSTATUS::Purchased ? button->m_RootOfPurchased
                           : button->m_Status == kSTATUS::Sale    ? button->m_RootOfSale
                                                                  : button->m_RootOfLock;
        if (!root || !root->activeSelf()) {
            detail = "memory " + std::to_string(button->m_Data.INDEX) + " does not show its state";
            return false;
        }
        states += (states.empty() ? "" : ", ") + std::to_string(button->m_Data.INDEX) + " " +
                  std::string(engine::enumName(button->m_Status));
    }
    // On success detail holds a summary of the page, which the tab loop below collects for its
    // report.
    detail = "\"" + expected + "\" with " + std::to_string(diary->m_ListOfMemory.size()) + " memories" +
             (states.empty() ? "" : " (" + states + ")");
    return true;
}

// A toast on screen with this bundle text.
bool ToastShows(int code, std::string& detail) {
    // Compares the first toast found with the text of this code. A code without text does not
    // match, even when the toast is empty too.
    const std::string expected = TextManager::Instance()->GetBundleText(code);
    UIToast* toast = engine::GameObject::findFirst<UIToast>(false);
    if (toast && LabelText(toast->m_LabelText) == expected && !expected.empty()) {
        detail = "the toast says \"" + expected + "\"";
        return true;
    }
    detail = "no toast saying \"" + expected + "\"";
    return false;
}

// The first memory in this state on the page of the selected character, so the answer depends on
// the tab last touched. Null without a diary or without such a memory.
UIDiaryMemoryButton* MemoryIn(kSTATUS status) {
    UIDiary* diary = Live<UIDiary>();
    if (!diary)
        return nullptr;
    for (UIDiaryMemoryButton* button : diary->m_ListOfMemory)
        if (button->m_Status == status)
            return button;
    return nullptr;
}

}  // namespace

// The order matters: the first stop opens the diary and selects a tab, the stops after it work on
// that character, the illustration stop goes back to the lobby, and the gallery starts from there.
std::vector<TourStop> DiaryStops() {
    std::vector<TourStop> stops;

    TourStop page;
    page.m_Screen = "UIDiary";
    page.m_Action = "press Diary, then every tab";
    page.m_Templates = {Constants::kPATH_UI_DIARY, Constants::kPATH_UI_DIARY_TAB,
                        Constants::kPATH_UI_DIARY_MEMORY_BUTTON};
    page.m_Ready = [](TourContext&, std::string& detail) {
        UILobbyNav* nav = Live<UILobbyNav>();
        // The strip's state is tested too, because UILobby also counts as shown while the strip is
        // on the diary.
        if (!nav || nav->STATE() != kSTATE::Lobby) {
            detail = "not at the lobby";
            return false;
        }
        return TourMoves::Shows("UILobby", detail);
    };
    page.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UILobbyNav>(), "Diary", detail);
    };
    page.m_Check = [](TourContext& context, std::string& detail) {
        if (!AtDiary(context, detail))
            return false;
        // AtDiary has just found the diary, so it is used without a null test.
        UIDiary* diary = Live<UIDiary>();
        const size_t characters = TableManager::Instance()->GetAllCharacterDatas().size();
        if (diary->m_ListOfTab.size() != characters) {
            detail = std::to_string(diary->m_ListOfTab.size()) + " tabs for " + std::to_string(characters) +
                     " characters";
            return false;
        }
        // Every tab once, each page looked at, then back to the first.
        std::string seen;
        for (UIDiaryTab* tab : diary->m_ListOfTab) {
            // The page must follow the touch at once, since the next line already compares it with
            // the tab and the record.
            tab->OnTouch();
            if (diary->m_CharacterIndex != tab->m_CharacterIndex || !PageMatchesRecord(detail))
                return false;
            if (context.m_Shoot)
                context.m_Shoot("UIDiary (tab " + std::to_string(tab->m_CharacterIndex) + ")");
            seen += (seen.empty() ? "" : "; ") + detail;
        }
        // The later stops look at the first character with memories.
        for (UIDiaryTab* tab : diary->m_ListOfTab)
            if (!Directions().GetMemoryDirectionDatas(tab->m_CharacterIndex).empty()) {
                // When no character has memories, the loop touches nothing and the last tab of the
                // round above stays selected.
                tab->OnTouch();
                break;
            }
        detail = std::to_string(characters) + " tabs: " + seen;
        // The check writes its own summary into seen, which is already copied into detail, so the
        // report on all tabs survives.
        return PageMatchesRecord(seen);
    };
    stops.push_back(std::move(page));

    TourStop locked;
    locked.m_Screen = "UIDiary (locked memory)";
    locked.m_Action = "touch a locked memory";
    locked.m_Templates = {Constants::kPATH_UI_DIARY};
    locked.m_ShotFrames = 20;
    // Asks whether the selected page has a locked memory at all. The action looks the button up
    // again, since the page may have changed in between.
    locked.m_Offered = [](TourContext&, std::string& detail) {
        if (MemoryIn(kSTATUS::Lock))
            return true;
        detail = "no locked memory on this page";
        return false;
    };
    locked.m_Ready = AtDiary;
    // Carries the expected text code from the action to the check; shared, because both callbacks
    // outlive this function.
    auto lockedText = std::make_shared<int>(0);
    locked.m_Act = [lockedText](TourContext&, std::string& detail) {
        UIDiaryMemoryButton* button = MemoryIn(kSTATUS::Lock);
        if (!button) {
            detail = "the locked memory went away";
            return false;
        }
        *lockedText = DiaryRules::LockedMemoryText(button->m_Data, Directions());
        // The button is reached by its object's name below the memory list, so the press goes to
        // the same memory whose text was just worked out.
        return TourMoves::Press(Live<UIDiary>(), "Info/Memories/" + button->gameObject().name(), detail);
    };
    locked.m_Check = [lockedText](TourContext&, std::string& detail) {
        return ToastShows(*lockedText, detail);
    };
    stops.push_back(std::move(locked));
    // The memory stops go in here, while the diary is still open and before the illustration stop
    // leaves it.
    for (TourStop& stop : DiaryMemoryStops())
        stops.push_back(std::move(stop));

    TourStop illust;
    illust.m_Screen = "UIDiary (ending not reached)";
    illust.m_Action = "touch EndingIllust";
    illust.m_Templates = {Constants::kPATH_UI_DIARY};
    illust.m_ShotFrames = 20;
    // Goes by the character whose tab is selected. A missing diary gives the same answer as a
    // reached ending.
    illust.m_Offered = [](TourContext&, std::string& detail) {
        UIDiary* diary = Live<UIDiary>();
        if (diary && !diary->IsEndingReached(diary->m_CharacterIndex))
            return true;
        detail = "the ending has been reached";
        return false;
    };
    illust.m_Ready = AtDiary;
    illust.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UIDiary>(), "Info/EndingIllust", detail);
    };
    illust.m_Check = [](TourContext&, std::string& detail) {
        return ToastShows(DiaryRules::kTEXT_ENDING_NOT_REACHED, detail);
    };
    // Takes the strip back to the lobby, where the gallery stop begins.
    illust.m_Leave = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UILobbyNav>(), "Lobby", detail);
    };
    // Tests the strip itself: Shows with UILobby is true on the diary page as well and could not
    // tell whether the strip has moved.
    illust.m_Left = [](TourContext&, std::string& detail) {
        UILobbyNav* nav = Live<UILobbyNav>();
        // Written beforehand, so it is the reason given if the test below fails.
        detail = "the strip stays on the diary";
        return nav && nav->STATE() == kSTATE::Lobby;
    };
    stops.push_back(std::move(illust));

    // The gallery's own way in is the ending button of the episode list at the story's last scene, which the
    // tour does not reach: it is opened directly, as that button does.
    TourStop gallery;
    gallery.m_Screen = "UIEnding";
    gallery.m_Action = "open the ending gallery";
    gallery.m_Templates = {Constants::kPATH_UI_ENDING};
    gallery.m_Ready = [](TourContext&, std::string& detail) { return TourMoves::Shows("UILobby", detail); };
    // PushLayer's result decides at once whether the stop goes on; what the gallery shows is left
    // to the check.
    gallery.m_Act = [](TourContext&, std::string& detail) {
        if (GameManager::Instance()->PushLayer(Constants::kPATH_UI_ENDING, nullptr))
            return true;
        detail = "the gallery did not open";
        return false;
    };
    gallery.m_Check = [](TourContext&, std::string& detail) {
        if (!TourMoves::Shows("UIEnding", detail))
            return false;
        std::string lit;
        for (UIEndingSlot* slot : Live<UIEnding>()->m_EndingSlots) {
            const DirectionData* data = nullptr;
            // The condition is worked out here from the direction table, apart from the slot's own
            // answer, so the two can be compared. Just the returned truth is used, not data.
            const bool met = Directions().TryGetEndingCondition(static_cast<int>(slot->m_Type), data);
            // The lock must be active exactly when the condition is not met. A met slot with an
            // active lock gives true == true and fails, as does an unmet slot with its lock
            // hidden.
            if (slot->IsMet() != met || !slot->m_RootOfLock || slot->m_RootOfLock->activeSelf() == met) {
                detail = "the slot of " + std::string(engine::enumName(slot->m_Type)) +
                         " does not show its conditions";
                return false;
            }
            if (met)
                lit += (lit.empty() ? "" : ", ") + std::string(engine::enumName(slot->m_Type));
        }
        // With no ending met, the list after "open:" is empty and the check still passes.
        detail = std::to_string(Live<UIEnding>()->m_EndingSlots.size()) + " endings, open: " + lit;
        return true;
    };
    gallery.m_Leave = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UIEnding>(), "CloseButton", detail);
    };
    gallery.m_Left = [](TourContext&, std::string& detail) { return TourMoves::Shows("UILobby", detail); };
    stops.push_back(std::move(gallery));
    return stops;
}
