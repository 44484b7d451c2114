// The attendance popup on the first arrival in the lobby: the day's reward claimed (with the ad, doubled in
// the record, when an ad network is there); a second arrival on the same local day offers no claim.
#include <map>
#include <memory>

#include "app/tour/tour_moves.h"
#include "app/tour/tour_stop.h"
#include "engine/ui/label.h"
#include "game/screens/attendance/ui_attendance.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/shop/ad_manager.h"
#include "game/tables/constants.h"
#include "game/user/data_manager.h"

namespace {

using TourMoves::Live;

// What the stops' callbacks share: the state before the claim, for the check to compare with. It
// is held by a shared pointer because the callbacks run after AttendanceStops has returned.
struct Claim {
    UserAttendanceData m_Before;
    std::map<int, std::int64_t> m_Qty;
    // A copy, because the popup it came from has to be gone before the check reads it.
    std::optional<AttendanceData> m_Row;
    int m_Multiplier = 1;
};

// HasInstance is asked first, so Instance is not called when there is no manager.
bool AdAvailable() {
    return AdManager::HasInstance() && AdManager::Instance()->IsRewardedAvailable();
}

// Returns a copy, so a record kept before the claim does not change with the live one. Without
// user data it is a default record.
UserAttendanceData Record() {
    const UserData* user = DataManager::Instance().GetUserData();
    return user ? user->ATTENDANCE : UserAttendanceData{};
}

// Closes whatever the arrival queue opened after the attendance, one back key at a time (a key reaches the
// game with a later frame); true once the lobby shows.
bool BackToLobby(TourContext& context, std::string& detail) {
    // Static, so the spacing of the keys holds across calls and is shared by both stops. The start
    // value lets a first call at frame 0 press at once: 0 + 1000 > 30.
    static int s_LastBack = -1000;
    if (TourMoves::Shows("UILobby", detail))
        return true;
    // After a key at frame 100 the next may go out at 131. Without the wait, a second key could be
    // sent before the first has had its effect.
    if (context.m_Frame - s_LastBack > 30) {
        s_LastBack = context.m_Frame;
        TourMoves::Back();
    }
    return false;
}

}  // namespace

std::vector<TourStop> AttendanceStops() {
    auto claim = std::make_shared<Claim>();
    std::vector<TourStop> stops;

    TourStop arrival;
    arrival.m_Screen = "UIAttendance";
    // This text is settled when the list is built; the button is chosen by a new query when the
    // stop acts.
    arrival.m_Action =
        AdAvailable() ? "arrive in the lobby, press AdButton" : "arrive in the lobby, press ConfirmButton";
    arrival.m_Templates = {Constants::kPATH_UI_ATTENDANCE};
    arrival.m_Ready = [](TourContext&, std::string& detail) {
        return TourMoves::Shows("UIAttendance", detail);
    };
    arrival.m_Act = [claim](TourContext& context, std::string& detail) {
        UIAttendance* popup = Live<UIAttendance>();
        // An empty reward is refused here because the check's closing message reads the first
        // reward.
        if (!popup || !popup->m_Data || popup->m_Data->REWARD.empty()) {
            detail = "the popup offers no row";
            return false;
        }
        // The record, row and quantities must be taken before the press, which changes them.
        claim->m_Before = Record();
        claim->m_Row = popup->m_Data;
        claim->m_Qty.clear();
        for (const ItemQtyData& reward : popup->m_Data->REWARD)
            claim->m_Qty[reward.ITEM_CODE] = DataManager::Instance().GetItemQty(reward.ITEM_CODE);
        if (context.m_Shoot)
            context.m_Shoot("UIAttendance (offered)");
        // Kept in the claim so that the button pressed and the amount expected agree, even if the
        // ad's availability changes afterwards.
        claim->m_Multiplier = AdAvailable() ? 2 : 1;
        return TourMoves::Press(popup, claim->m_Multiplier == 2 ? "AdButton" : "ConfirmButton", detail);
    };
    arrival.m_Check = [claim](TourContext&, std::string& detail) {
        if (Live<UIAttendance>()) {
            detail = "the popup stays";
            return false;
        }
        const UserAttendanceData now = Record();
        // A claim must raise the count by exactly one, store the offered row's index and set a
        // nonzero DT.
        if (now.COUNT != claim->m_Before.COUNT + 1 || now.INDEX != claim->m_Row->INDEX || now.DT == 0) {
            detail = "the record's attendance is row " + std::to_string(now.INDEX) + ", count " +
                     std::to_string(now.COUNT);
            return false;
        }
        for (const ItemQtyData& reward : claim->m_Row->REWARD) {
            // With 100 held and a reward of 50, the ad path expects 100 + 2 * 50 = 200 and the
            // plain path 150.
            const std::int64_t expected =
                claim->m_Qty[reward.ITEM_CODE] + std::int64_t{claim->m_Multiplier} * reward.QTY;
            if (DataManager::Instance().GetItemQty(reward.ITEM_CODE) != expected) {
                detail = "the record has " +
                         std::to_string(DataManager::Instance().GetItemQty(reward.ITEM_CODE)) + " of item " +
                         std::to_string(reward.ITEM_CODE) + ", expected " + std::to_string(expected);
                return false;
            }
        }
        detail = "row " + std::to_string(now.INDEX) +
                 (claim->m_Multiplier == 2 ? " claimed with the ad: " : " claimed: ") +
                 std::to_string(claim->m_Multiplier * claim->m_Row->REWARD.front().QTY) + " of item " +
                 std::to_string(claim->m_Row->REWARD.front().ITEM_CODE);
        return true;
    };
    arrival.m_Left = [](TourContext& context, std::string& detail) { return BackToLobby(context, detail); };
    stops.push_back(std::move(arrival));

    TourStop again;
    again.m_Screen = "UILobby (second arrival)";
    again.m_Action = "arrive in the lobby again the same day";
    again.m_Templates = {Constants::kPATH_UI_ATTENDANCE};
    again.m_Ready = [](TourContext&, std::string& detail) { return TourMoves::Shows("UILobby", detail); };
    // Reuses the claim's record: it now holds the state after the first claim, so the check below
    // wants an unchanged count, not one more.
    again.m_Act = [claim](TourContext&, std::string& detail) {
        UILobby* lobby = Live<UILobby>();
        if (!lobby) {
            detail = "no lobby";
            return false;
        }
        claim->m_Before = Record();
        // Called directly on the live lobby, in place of leaving it and coming back.
        lobby->ShowLobbyPopup();
        return true;
    };
    again.m_Check = [claim](TourContext&, std::string& detail) {
        // Three signs of a second offer, and one is enough to fail: the popup is open, the data
        // manager still allows a claim, or the count has moved.
        if (Live<UIAttendance>() || DataManager::Instance().IsValidAttendance() ||
            Record().COUNT != claim->m_Before.COUNT) {
            detail = "the attendance is offered again";
            return false;
        }
        detail = "no claim offered; the count stays " + std::to_string(Record().COUNT);
        return true;
    };
    again.m_Left = [](TourContext& context, std::string& detail) { return BackToLobby(context, detail); };
    stops.push_back(std::move(again));
    return stops;
}
