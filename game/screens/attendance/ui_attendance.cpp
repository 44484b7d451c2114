/*
 * Offers one attendance row and claims it. Initialization picks the row and fills the widgets;
 * either button ends in Claim, the ad button only after a rewarding ad state, and the server's
 * answer closes the popup. With nothing to offer, update closes it instead. The row in m_Data is
 * what Claim sends, so it must stay set until then. The ad and server callbacks hold the popup
 * weakly, as they may arrive after it is gone.
 */
#include "game/screens/attendance/ui_attendance.h"

#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_widget.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/game_manager.h"
#include "game/frame/k_bundle.h"
#include "game/frame/util_manager.h"
#include "game/screens/attendance/attendance_rules.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/server/network_manager.h"
#include "game/services/event_log.h"
#include "game/shop/ad_manager.h"
#include "game/tables/table_manager.h"
#include "game/tables/table_parse.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

namespace {

// The character pictures are 720 x 1200; the popup shows them at this size, head above the card.
constexpr int kCHARACTER_WIDTH = 432;
// Both sides are 0.6 of the picture, 720 to 432 and 1200 to 720, so its proportions stay.
constexpr int kCHARACTER_HEIGHT = 720;

}  // namespace

void UIAttendance::Initialization() {
    SLayer::Initialization();
    const std::vector<AttendanceData> rows = UtilManager::Instance()->ParseToBundleJson<AttendanceData>(
        kBUNDLE::Scripts, TableManager::kPATH_ATTENDANCE);
    const UserData* user = DataManager::Instance().GetUserData();
    // A missing user counts as never attended and is offered row 1.
    m_Data = AttendanceRules::ChooseRow(rows, user ? user->ATTENDANCE.INDEX : 0, engine::randomSource());
    // ChooseRow can return a row without rewards, and front() below needs at least one.
    if (!m_Data || m_Data->REWARD.empty()) {
        // Nothing to offer: the popup closes without a claim and the lobby goes on.
        m_IsCloseAtOnce = true;
        if (m_Root)
            m_Root->setActive(false);
        return;
    }
    // Undoes the hiding by an earlier Initialization that had nothing to offer.
    if (m_Root)
        m_Root->setActive(true);
    if (m_Character) {
        SpriteManager::Instance()->UpdateCostumeTexture(m_Character, m_Data->CHARACTER_CODE, 0, "");
        m_Character->setSize(kCHARACTER_WIDTH, kCHARACTER_HEIGHT);
    }
    TextManager* texts = TextManager::Instance();
    const int qty = m_Data->REWARD.front().QTY;
    if (m_LabelOfComment)
        m_LabelOfComment->setText(texts->GetBundleText(m_Data->STRING_INDEX));
    if (m_LabelOfReward)
        m_LabelOfReward->setText(std::to_string(qty));
    // The ad caption shows double the quantity: 50 on the plain label becomes 100 here. These are
    // display values; the items granted come with the server's answer.
    if (m_LabelOfAd)
        m_LabelOfAd->setText(engine::format(texts->GetBundleText(kTEXT_AD), qty * 2));
    EventLog::Instance().Emit(
        {"attendance-offered", 0, {{"index", static_cast<std::int64_t>(m_Data->INDEX)}}});
}

void UIAttendance::update() {
    // Closing waits for an update, so the layer is not popped from inside its own Initialization.
    // The flag is cleared first, so Close runs once.
    if (m_IsCloseAtOnce) {
        m_IsCloseAtOnce = false;
        Close();
    }
}

void UIAttendance::OnTouchConfirm() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    Claim(false);
}

void UIAttendance::OnTouchAd() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    engine::Weak<UIAttendance> self(this);
    AdManager::Instance()->ShowRewardedVideo([self](AdManager::kSTATE state) {
        UIAttendance* popup = self.get();
        if (!popup)
            return;
        // A failed ad shows a toast, another state without reward does nothing, and in both cases
        // the popup stays open. Any other state claims with the ad flag.
        if (state == AdManager::kSTATE::Failed || state == AdManager::kSTATE::FailedToDisplay)
            LobbyFeedback::ShowToast(kTEXT_AD_FAILED);
        else if (!AdManager::IsNotRewardState(state))
            popup->Claim(true);
    });
}

// A failed request runs no callback: the popup stays and either button may try again.
void UIAttendance::Claim(bool isAd) {
    NetworkManager* network = NetworkManager::Instance();
    if (!network || !m_Data)
        return;
    engine::Weak<UIAttendance> self(this);
    // Copied out of the row so that the answer can still be logged when the popup no longer
    // exists.
    const int index = m_Data->INDEX;
    network->ReqAttendanceV2(index, isAd, [self, index, isAd](std::deque<ItemQtyData> items) {
        std::int64_t granted = 0;
        // Adds up the quantities over all items: 50 and 20 are logged as 70.
        for (const ItemQtyData& item : items)
            granted += item.QTY;
        // Logged before the popup is looked up, so a claim is recorded even if the popup has gone.
        EventLog::Instance().Emit(
            {"attendance-claimed",
             0,
             {{"index", static_cast<std::int64_t>(index)}, {"ad", isAd}, {"granted", granted}}});
        if (UIAttendance* popup = self.get())
            popup->Close();
    });
}

void UIAttendance::Close() {
    // Kept in a local, so nothing of this popup is used after the pop.
    GameManager* gm = GameManager::Instance();
    gm->Pop(this);
    // After the pop: the lobby skips its review prompt while this popup is on top.
    gm->Notify<UILobby>(UILobby::kNOTIFY::ShowReviewPopup);
}

void UIAttendance::DisposeObject() {
    if (m_Character)
        m_Character->setTexture(nullptr);
    // Without the row, a later Claim returns before sending anything.
    m_Data.reset();
    SLayer::DisposeObject();
}
