// The missions panel of the navigation bar: the current mission exchanged for gems, started, shortened
// with an ad and then with gems, and collected; the reward must show in the item popup and be in the record.
#include <memory>

#include "app/tour/tour_moves.h"
#include "app/tour/tour_stop.h"
#include "engine/core/enum_names.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/frame/popups/ui_popup.h"
#include "game/frame/popups/ui_popup_button.h"
#include "game/screens/lobby/ui_lobby_nav.h"
#include "game/screens/mission/mission_rules.h"
#include "game/screens/mission/ui_mission.h"
#include "game/screens/mission/ui_mission_change.h"
#include "game/screens/notice/ui_item_popup.h"
#include "game/server/network_manager.h"
#include "game/shop/ad_manager.h"
#include "game/tables/constants.h"
#include "game/tables/table_manager.h"
#include "game/user/data_manager.h"

namespace {

using TourMoves::Live;
using kSTATE = UIMission::kSTATE;

// What a step expects to change: the mission record before it.
struct Before {
    // A copy of the record, taken by a step before it changes the mission, so that its check can
    // compare old and new values.
    UserMissionData m_Mission;
    std::int64_t m_Gems = 0;
    int m_ItemsShown = 0;
};

// Returns a default record when there is no mission data, so the callers can compare fields
// without a null test.
UserMissionData Record() {
    const UserMissionData* mission = DataManager::Instance().GetUserMissionData();
    return mission ? *mission : UserMissionData{};
}

// Gives the server's clock, or 0 when there is no network manager.
std::int64_t Now() {
    NetworkManager* network = NetworkManager::Instance();
    return network ? network->GetCurrentTime() : 0;
}

// Demands three things: the navigation bar is in its Patrol state, the lobby is what shows, so no
// popup lies over it, and the panel object exists.
bool OnPanel(std::string& detail) {
    UILobbyNav* nav = Live<UILobbyNav>();
    if (!nav || nav->STATE() != UILobbyNav::kSTATE::Patrol) {
        detail = "the missions panel is not shown";
        return false;
    }
    if (!TourMoves::Shows("UILobby", detail))
        return false;
    if (!Live<UIMission>()) {
        detail = "no missions panel";
        return false;
    }
    return true;
}

// The panel draws the state the record and the server clock give, with the matching buttons.
bool PanelShows(kSTATE state, std::string& detail) {
    UIMission* panel = Live<UIMission>();
    if (!panel) {
        detail = "no missions panel";
        return false;
    }
    // The state is worked out again from the record and the clock, and both it and the panel's own
    // state must equal the expected one. A panel that has not been redrawn yet therefore fails.
    const kSTATE fromRecord = MissionRules::StateOf(Record(), Now());
    if (panel->m_State != state || fromRecord != state) {
        detail = "the panel is " + std::string(engine::enumName(panel->m_State)) + ", the record " +
                 std::string(engine::enumName(fromRecord));
        return false;
    }
    // The buttons follow from the state. Prepare shows confirm and change, InProgress shows the
    // reduction buttons alone, and Finish shows confirm alone.
    const bool confirm = state != kSTATE::InProgress;
    if (TourMoves::IsActive(panel, "ConfirmButton") != confirm ||
        TourMoves::IsActive(panel, "Reduction") == confirm ||
        TourMoves::IsActive(panel, "ChangeButton") != (state == kSTATE::Prepare)) {
        detail = "the buttons do not match the state";
        return false;
    }
    return true;
}

std::string TimeShown() {
    UIMission* panel = Live<UIMission>();
    return panel && panel->m_LabelOfRemainTime ? panel->m_LabelOfRemainTime->text() : "";
}

// Takes the last button in the popup's list as the yes button and clicks it directly. A missing
// popup, an empty list or an entry without a button fails.
bool PressPopupYes(std::string& detail) {
    UIPopUp* popup = engine::GameObject::findFirst<UIPopUp>(false);
    if (!popup || popup->m_ButtonList.empty() || !popup->m_ButtonList.back()->m_Button) {
        detail = "no yes/no popup";
        return false;
    }
    popup->m_ButtonList.back()->m_Button->click();
    return true;
}

// Sets the templates and the usual ready step, which requires the panel to be on show. A stop that
// starts elsewhere replaces the ready step.
TourStop Step(std::string screen, std::string action) {
    TourStop stop;
    stop.m_Screen = std::move(screen);
    stop.m_Action = std::move(action);
    stop.m_Templates = {Constants::kPATH_UI_MISSION, Constants::kPATH_UI_MISSION_CHANGE};
    stop.m_Ready = [](TourContext&, std::string& detail) { return OnPanel(detail); };
    return stop;
}

}  // namespace

// The stops walk one mission through its states, so their order matters: Prepare, exchanged but
// still Prepare, InProgress, shortened, Finish, and back to Prepare. They share one Before; a step
// that needs old values overwrites them just ahead of its press.
std::vector<TourStop> MissionStops() {
    auto before = std::make_shared<Before>();
    std::vector<TourStop> stops;

    TourStop open = Step("UIMission", "press Patrol");
    // Replaces the usual ready step, because the panel is not on show yet; the bar must still be
    // in its Lobby state.
    open.m_Ready = [](TourContext&, std::string& detail) {
        UILobbyNav* nav = Live<UILobbyNav>();
        return TourMoves::Shows("UILobby", detail) && nav && nav->STATE() == UILobbyNav::kSTATE::Lobby;
    };
    open.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UILobbyNav>(), "Patrol", detail);
    };
    open.m_Check = [](TourContext&, std::string& detail) {
        if (!OnPanel(detail) || !PanelShows(kSTATE::Prepare, detail))
            return false;
        detail = "ready to start \"" + TimeShown() + "\"";
        return true;
    };
    stops.push_back(std::move(open));

    TourStop change = Step("UIMissionChange", "press ChangeButton, then CashButton");
    change.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UIMission>(), "ChangeButton", detail);
    };
    change.m_Check = [](TourContext&, std::string& detail) {
        if (!TourMoves::Shows("UIMissionChange", detail))
            return false;
        UIMissionChange* popup = Live<UIMissionChange>();
        detail = "the exchange offers an ad (" + (popup->m_LabelOfAd ? popup->m_LabelOfAd->text() : "") +
                 ") and gems (" + (popup->m_LabelOfPrice ? popup->m_LabelOfPrice->text() : "") + ")";
        return true;
    };
    change.m_Leave = [before](TourContext&, std::string& detail) {
        // The snapshot is taken here and not in the action, because this press is the one that
        // exchanges the mission; the action just opens the popup.
        before->m_Mission = Record();
        return TourMoves::Press(Live<UIMissionChange>(), "CashButton", detail);
    };
    change.m_Left = [before](TourContext&, std::string& detail) {
        if (Live<UIMissionChange>()) {
            detail = "the exchange popup stays";
            return false;
        }
        // The exchange is recognised by a changed INDEX, so drawing the same mission again would
        // count as no exchange.
        if (Record().INDEX == before->m_Mission.INDEX) {
            detail = "the mission was not exchanged";
            return false;
        }
        return PanelShows(kSTATE::Prepare, detail);
    };
    stops.push_back(std::move(change));

    TourStop start = Step("UIMission (started)", "press ConfirmButton");
    start.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UIMission>(), "ConfirmButton", detail);
    };
    start.m_Check = [](TourContext&, std::string& detail) {
        if (!PanelShows(kSTATE::InProgress, detail))
            return false;
        const int duration = TableManager::Instance()->GetValue(Constants::kVALUE_MISSION_NEED_TIME);
        const std::int64_t left = MissionRules::RemainMissionSeconds(Record(), Now());
        // Allows up to five seconds to pass between the start and this check. With a duration of
        // 600, from 595 to 600 seconds left passes, while 594 or 601 fails.
        if (left > duration || left < duration - 5) {
            detail = "the server gave " + std::to_string(left) + " s of " + std::to_string(duration);
            return false;
        }
        // The label must equal the clock text for the very seconds computed above, so a timer that
        // is one second behind fails.
        if (TimeShown() != MissionRules::ClockText(left)) {
            detail = "the timer shows " + TimeShown() + ", the server clock " + MissionRules::ClockText(left);
            return false;
        }
        detail = "the timer shows " + TimeShown();
        return true;
    };
    stops.push_back(std::move(start));

    TourStop byAd = Step("UIMission (shortened with an ad)", "press Reduction/AdButton");
    byAd.m_Act = [before](TourContext&, std::string& detail) {
        before->m_Mission = Record();
        return TourMoves::Press(Live<UIMission>(), "Reduction/AdButton", detail);
    };
    byAd.m_Check = [before](TourContext&, std::string& detail) {
        const int by = TableManager::Instance()->GetValue(Constants::kVALUE_MISSION_REDUCTION_DT_FOR_AD);
        const UserMissionData now = Record();
        // EDDT counts milliseconds and the table value seconds. An advance of 600 must lower EDDT
        // by exactly 600000. The value is widened to 64 bits before the multiplication, so a large
        // one cannot overflow an int.
        if (now.EDDT != before->m_Mission.EDDT - std::int64_t{by} * 1000) {
            detail = "the end moved by " + std::to_string((before->m_Mission.EDDT - now.EDDT) / 1000) +
                     " s, not " + std::to_string(by);
            return false;
        }
        // The ad may bring the end nearer but must not finish the mission, since the next stop
        // shortens it with gems.
        if (!PanelShows(kSTATE::InProgress, detail))
            return false;
        detail = "the end moved " + std::to_string(by) + " s earlier; the timer shows " + TimeShown();
        return true;
    };
    // The stop is offered when an ad manager exists and has a rewarded ad available; the instance
    // is tested first.
    byAd.m_Offered = [](TourContext&, std::string& detail) {
        if (AdManager::HasInstance() && AdManager::Instance()->IsRewardedAvailable())
            return true;
        detail = "no ad network in this build";
        return false;
    };
    stops.push_back(std::move(byAd));

    TourStop byCash = Step("UIMission (shortened with gems)", "press Reduction/CashButton, then yes");
    byCash.m_Act = [before](TourContext&, std::string& detail) {
        // The gems are read before the press, since the confirmation in the same step is what
        // spends them. If the button cannot be pressed, the short circuit leaves the popup alone.
        before->m_Gems = DataManager::Instance().GetItemQty(DataManager::kITEM_GEM);
        return TourMoves::Press(Live<UIMission>(), "Reduction/CashButton", detail) && PressPopupYes(detail);
    };
    byCash.m_Check = [before](TourContext&, std::string& detail) {
        const int price = TableManager::Instance()->GetValue(Constants::kVALUE_MISSION_REDUCTION_PRICE);
        const std::int64_t gems = DataManager::Instance().GetItemQty(DataManager::kITEM_GEM);
        // The price must be taken exactly once, so with 100 gems and a price of 30 the record must
        // hold 70.
        if (gems != before->m_Gems - price) {
            detail = "gems " + std::to_string(gems) + ", expected " + std::to_string(before->m_Gems - price);
            return false;
        }
        if (!PanelShows(kSTATE::Finish, detail))
            return false;
        detail = "finished for " + std::to_string(price) + " gems";
        return true;
    };
    stops.push_back(std::move(byCash));

    TourStop finish = Step("UIItemPopup (mission reward)", "press ConfirmButton");
    finish.m_Act = [before](TourContext& context, std::string& detail) {
        before->m_Mission = Record();
        before->m_ItemsShown = context.m_ItemsShown;
        return TourMoves::Press(Live<UIMission>(), "ConfirmButton", detail);
    };
    finish.m_Check = [before](TourContext&, std::string& detail) {
        UIItemPopup* popup = Live<UIItemPopup>();
        const UserMissionData now = Record();
        if (!popup || popup->Shown().ITEM_CODE == 0) {
            detail = "no item popup";
            return false;
        }
        // Collecting must raise the mission count by exactly one and clear the end time. Either
        // one alone does not pass.
        if (now.COUNT != before->m_Mission.COUNT + 1 || now.EDDT != 0) {
            detail = "the record's mission count is " + std::to_string(now.COUNT);
            return false;
        }
        const std::string label = popup->m_LabelOfItem ? popup->m_LabelOfItem->text() : "";
        detail = "the reward \"" + label + "\" shows; the record holds " +
                 std::to_string(DataManager::Instance().GetItemQty(popup->Shown().ITEM_CODE)) + " of it";
        // The detail is written in either case, but a popup without text still fails the check.
        return !label.empty();
    };
    // Presses once if the popup is there and reports success regardless; whether it really closed
    // is decided by the leave check below.
    finish.m_Leave = [](TourContext&, std::string&) {
        std::string ignored;
        if (UIItemPopup* popup = Live<UIItemPopup>())
            TourMoves::Press(popup, "NextButton", ignored);
        return true;
    };
    finish.m_Left = [](TourContext&, std::string& detail) {
        // Each call presses once more and reports failure, so several rewards are stepped through
        // by repeated calls.
        if (UIItemPopup* popup = Live<UIItemPopup>()) {
            std::string ignored;
            TourMoves::Press(popup, "NextButton", ignored);
            detail = "the item popup stays";
            return false;
        }
        if (!PanelShows(kSTATE::Prepare, detail))
            return false;
        UILobbyNav* nav = Live<UILobbyNav>();
        // The press starts the way back and the call returns false, so a later call has to see the
        // bar in its Lobby state before the stop counts as left.
        if (nav && nav->STATE() != UILobbyNav::kSTATE::Lobby) {
            TourMoves::Press(nav, "Lobby", detail);
            detail = "back to the lobby";
            return false;
        }
        return nav != nullptr;
    };
    stops.push_back(std::move(finish));
    return stops;
}
