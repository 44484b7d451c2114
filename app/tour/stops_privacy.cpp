// The device services: the offerwall opened from the shop with one offer completed and its gems granted once
// by the server; the settings' personal-ads switch reaching the ad and analytics services; the push switch,
// with the reminders the time away schedules (none while push is off) and the return cancels.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/tour/tour_moves.h"
#include "app/tour/tour_stop.h"
#include "engine/app/app.h"
#include "engine/app/headless_platform.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/frame/popups/ui_popup.h"
#include "game/frame/popups/ui_popup_button.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/lobby/ui_top_bar.h"
#include "game/screens/setting/ui_setting.h"
#include "game/screens/shop/ui_shop.h"
#include "game/services/mobile_notification_manager.h"
#include "game/services/privacy_manager.h"
#include "game/services/push_manager.h"
#include "game/tables/constants.h"
#include "game/user/data_manager.h"
#include "sdk/ads/simulated_ad_network.h"
#include "sdk/analytics/file_analytics.h"
#include "sdk/notifications/notification_service.h"

namespace {

using TourMoves::Live;

// Item id under which DataManager keeps the gem count that the offerwall stop compares before and
// after.
constexpr int kGEMS = 200;
// Counted in calls of the wall's check, starting with the first one that sees the grant.
constexpr int kGRANT_SETTLE_FRAMES = 60;  // after the grant: nothing more may arrive

int Gems() {
    return DataManager::Instance().GetItemQty(kGEMS);
}

// Serves as the ready condition of all three stops here and as the first test of BackToLobby.
bool AtLobby(TourContext&, std::string& detail) {
    return TourMoves::Shows("UILobby", detail);
}

// Finds a card by name under the object tagged UIRoot. An inactive card counts as absent, so
// callers can use null both for "not shown yet" and for "closed".
engine::GameObject* Card(const char* name) {
    engine::GameObject* root = engine::GameObject::findWithTag("UIRoot");
    engine::GameObject* card = root ? root->findChild(name) : nullptr;
    return card && card->activeInHierarchy() ? card : nullptr;
}

// Walks the path one name at a time. For "Offer0/CompleteButton" the first round finds Offer0 and
// leaves "CompleteButton"; the second finds no slash, takes the whole rest and ends the loop. A
// missing child ends it early with null. An empty path means the parent itself. The click goes out
// only if the final object is active and carries a Button.
bool Click(engine::GameObject* parent, const std::string& path) {
    engine::GameObject* object = parent;
    std::string rest = path;
    while (object && !rest.empty()) {
        const auto slash = rest.find('/');
        object = object->findChild(rest.substr(0, slash));
        rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    }
    auto* button =
        object && object->activeInHierarchy() ? object->getComponent<engine::ui::Button>() : nullptr;
    if (!button)
        return false;
    button->click();
    return true;
}

// Back to the lobby, the back key now and then.
bool BackToLobby(TourContext& context, std::string& detail) {
    // The lobby is tested before the back key, so the key is not pressed once the lobby shows.
    if (AtLobby(context, detail))
        return true;
    // Spaced out to frames 0, 30, 60 and so on, which gives a closing screen time to go before the
    // next press.
    if (context.m_Frame % 30 == 0)
        TourMoves::Back();
    return false;
}

// Forwards to the device's notification service and remembers what the game asked of it.
class RecordingNotifications : public sdk::NotificationService {
public:
    // The real service is borrowed, not owned: it must outlive the recorder, since every call is
    // passed on to it.
    explicit RecordingNotifications(sdk::NotificationService* real) : m_Real(real) {}
    void initialize(const sdk::NotificationChannel& channel) override { m_Real->initialize(channel); }
    void requestPermission() override { m_Real->requestPermission(); }
    sdk::NotificationPermission permissionStatus() const override { return m_Real->permissionStatus(); }
    // The entry stays in m_Scheduled even after a later cancel, which is how the away check can
    // still read what was asked for once the return has cleared the real service.
    void schedule(const sdk::ScheduledNotification& notification) override {
        m_Real->schedule(notification);
        m_Scheduled.push_back(notification);
    }
    void cancel(int id) override { m_Real->cancel(id); }
    void cancelAll() override {
        m_Real->cancelAll();
        ++m_CancelAll;
    }
    // Answers from the real service, so this list shrinks on cancel while m_Scheduled does not.
    std::vector<sdk::ScheduledNotification> scheduled() const override { return m_Real->scheduled(); }
    void update() override { m_Real->update(); }

    sdk::NotificationService* m_Real;
    std::vector<sdk::ScheduledNotification> m_Scheduled;
    // Counts only calls of cancelAll; cancelling a single id is passed on without being counted.
    int m_CancelAll = 0;
};

// Null when no app is current or when it runs on another kind of platform. The cast is needed
// because the away check calls loseFocus and regainFocus on the headless type.
engine::HeadlessPlatform* Headless() {
    engine::App* app = engine::App::current();
    return app ? dynamic_cast<engine::HeadlessPlatform*>(&app->platform()) : nullptr;
}

// The time away and the return, seen through the notification service: what was scheduled while the game
// had no focus, and whether the return cancelled it. With push on the three absence reminders (and the
// mission's, while one runs) must be scheduled; with push off none.
struct AwayCheck {
    // Keeps the recorder alive while the services hold a bare pointer to it. It must not be
    // released before the real service is put back.
    std::shared_ptr<RecordingNotifications> m_Recorder;
    // 0 installs the recorder and gives the focus change, 1 waits and judges, 2 means the judging
    // has been done.
    int m_Phase = 0;
    int m_Frames = 0;
    std::string m_Seen;

    // True once the away-and-back has been seen; false with `detail` while it runs or when it went wrong.
    bool Run(bool pushOn, std::string& detail, bool& failed) {
        // Taken by reference, so assigning m_Notifications below changes the service the game
        // itself uses.
        auto& services = MobileNotificationManager::GetServices();
        switch (m_Phase) {
            case 0: {
                engine::HeadlessPlatform* platform = Headless();
                if (!platform || !services.m_Notifications) {
                    detail = "no headless platform or notification service";
                    failed = true;
                    return false;
                }
                // The recorder has to be in place before focus is lost, otherwise the reminders
                // would go straight to the real service and the count would stay 0.
                m_Recorder = std::make_shared<RecordingNotifications>(services.m_Notifications);
                services.m_Notifications = m_Recorder.get();
                // Nothing of the game runs while it has no focus: the loss and the return are given together,
                // and what the loss scheduled is read from the recorder.
                platform->loseFocus();
                platform->regainFocus();
                m_Phase = 1;
                m_Frames = 0;
                detail = "the game loses focus and comes back";
                return false;
            }
            case 1: {
                // The first two calls in this phase only wait and the third judges, so the game
                // has a few frames to handle the loss and the return. With the call that installed
                // the recorder, a run takes four calls.
                if (++m_Frames < 3) {
                    detail = "away";
                    return false;
                }
                // Put back before the verdict, so the real service is in use again whichever way
                // the comparison below goes.
                services.m_Notifications = m_Recorder->m_Real;
                m_Phase = 2;
                const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count();
                m_Seen = std::to_string(m_Recorder->m_Scheduled.size()) + " scheduled";
                // Lists each reminder with its seconds from now. Adding 500 before the division
                // rounds to the nearest second: a reminder set for 3600 s and read 50 ms later has
                // 3599950 ms left, and 3600450 / 1000 gives 3600 instead of 3599.
                for (const auto& n : m_Recorder->m_Scheduled)
                    m_Seen += " [" + std::to_string(n.m_Id) + " \"" + n.m_Title + "\" +" +
                              std::to_string((n.m_FireTimeMs - now + 500) / 1000) + " s]";
                engine::logInfo("Reminders while away: " + m_Seen);
                // Both halves are needed: the call shows that the game asked for the cancel, and
                // the empty list shows that nothing is left on the device's side.
                const bool cancelled = m_Recorder->m_CancelAll > 0 && m_Recorder->m_Real->scheduled().empty();
                const std::size_t count = m_Recorder->m_Scheduled.size();
                // With push on, three reminders that were cancelled pass, and so do four when the
                // mission adds its own; two do not. With push off a single reminder is already too
                // many, and the cancel plays no part in the verdict.
                if (pushOn ? (count < 3 || !cancelled) : count != 0) {
                    detail = "away: " + m_Seen + (cancelled ? ", cancelled on return" : ", not cancelled");
                    failed = true;
                    return false;
                }
                detail = m_Seen + (pushOn ? ", all cancelled on return" : "");
                return true;
            }
            default:
                return true;
        }
    }
};

}  // namespace

// Builds the three stops in the order they are returned. Each check is a small step machine: it
// does one thing, advances its step and returns false, so that the next call sees the screen after
// it has reacted. The step state lives behind a shared_ptr because the lambdas outlive this
// function and the act and check of a stop must see the same copy. Each act resets that state
// before it presses anything.
std::vector<TourStop> PrivacyStops() {
    std::vector<TourStop> stops;

    // The offerwall from the shop: the first offer completed, the wall closed, its gems granted once.
    struct WallVisit {
        int m_GemsBefore = 0;
        int m_Step = 0;
        // Calls of the check that have seen the gems arrive with the wall closed and the amount
        // unchanged.
        int m_Settled = 0;
        // Size of the first grant seen. Zero can stand for "none yet" because only amounts above
        // zero are stored.
        int m_Pays = 0;
    };
    auto visit = std::make_shared<WallVisit>();
    TourStop wall;
    wall.m_Screen = "Offerwall";
    wall.m_Action = "shop: press OfferwallButton, complete the first offer, close the wall";
    wall.m_Templates = {Constants::kPATH_UI_SHOP};
    wall.m_Ready = AtLobby;
    wall.m_Act = [visit](TourContext&, std::string& detail) {
        *visit = {};
        // Read before the shop opens, so that whatever the offer pays counts as a difference from
        // here.
        visit->m_GemsBefore = Gems();
        return TourMoves::Press(Live<UITopBar>(), "Ticket", detail);
    };
    wall.m_Check = [visit](TourContext& context, std::string& detail) {
        switch (visit->m_Step) {
            case 0:
                // Until the shop is live the step stays at 0, so the next call simply looks again.
                if (!Live<UIShop>()) {
                    detail = "the shop did not open";
                    return false;
                }
                if (!TourMoves::Press(Live<UIShop>(), "OfferwallButton", detail))
                    return false;
                visit->m_Step = 1;
                return false;
            case 1: {
                engine::GameObject* card = Card("Offerwall");
                if (!card) {
                    detail = "the wall did not show";
                    return false;
                }
                // Shot before the click, while the first offer is still open.
                context.m_Shoot("Offerwall/list");
                if (!Click(card, "Offer0/CompleteButton")) {
                    detail = "the wall has no first offer";
                    return false;
                }
                visit->m_Step = 2;
                return false;
            }
            case 2: {
                engine::GameObject* card = Card("Offerwall");
                // The offer counts as done as soon as it has a child named Done. Offer0 is looked
                // up before its child so that a missing offer does not lead to a call on null.
                if (!card || !card->findChild("Offer0") || !card->findChild("Offer0")->findChild("Done")) {
                    detail = "the offer was not marked done";
                    return false;
                }
                context.m_Shoot("Offerwall/done");
                // Whether the wall really closed is judged in the next step, where a card that
                // still shows holds the check back.
                Click(card, "CloseButton");
                visit->m_Step = 3;
                return false;
            }
            case 3: {
                // Compares totals instead of listening for a grant. Starting from 500 gems, a
                // total of 530 gives 30.
                const int granted = Gems() - visit->m_GemsBefore;
                if (granted <= 0 || Card("Offerwall")) {
                    detail = "no gems granted after the wall closed";
                    return false;
                }
                if (visit->m_Pays == 0)
                    visit->m_Pays = granted;
                // A second payment shows up as a changed difference: with 30 stored, another 30
                // makes granted 60 and the check no longer passes.
                if (granted != visit->m_Pays) {
                    detail = "granted again: +" + std::to_string(granted);
                    return false;
                }
                // With the constant at 60, the first 59 matching calls wait and the 60th passes.
                if (++visit->m_Settled < kGRANT_SETTLE_FRAMES) {
                    detail = "waiting to see the grant stays single";
                    return false;
                }
                detail = "+" + std::to_string(granted) + " gems once, from the server";
                return true;
            }
        }
        return false;
    };
    wall.m_Leave = [](TourContext&, std::string&) {
        TourMoves::Back();
        return true;
    };
    // The single back press of m_Leave may not reach the lobby from the shop, so this keeps
    // pressing at intervals until it does.
    wall.m_Left = BackToLobby;
    stops.push_back(std::move(wall));

    // The personal-ads switch of the settings' privacy tab: off reaches the ad network and analytics at once;
    // on again asks first.
    auto step = std::make_shared<int>(0);
    TourStop personal;
    personal.m_Screen = "UISetting/Privacy";
    personal.m_Action = "settings: Privacy tab, switch personalised ads off and on";
    personal.m_Templates = {Constants::kPATH_UI_SETTING};
    personal.m_Ready = AtLobby;
    personal.m_Act = [step](TourContext&, std::string& detail) {
        *step = 0;
        return TourMoves::Press(Live<UITopBar>(), "Setting", detail);
    };
    personal.m_Check = [step](TourContext& context, std::string& detail) {
        UISetting* setting = Live<UISetting>();
        if (!setting) {
            detail = "the settings did not open";
            return false;
        }
        const SettingData& stored = DataManager::Instance().GetSettingData();
        // Either cast gives null when the service is of another kind or absent. The tests below
        // then skip that service and rely on the stored setting.
        auto* ads = dynamic_cast<sdk::SimulatedAdNetwork*>(PrivacyManager::GetServices().m_Ads);
        auto* analytics = dynamic_cast<sdk::FileAnalytics*>(PrivacyManager::GetServices().m_Analytics);
        switch (*step) {
            case 0:
                if (!TourMoves::Press(setting, "PrivacyTab", detail))
                    return false;
                *step = 1;
                return false;
            case 1:
                // The steps assume the switch starts on. From off, the first press would switch it
                // on and the later steps would test the wrong way round.
                if (!stored.IS_PERSONAL_AD) {
                    detail = "personalised ads are off before the switch";
                    return false;
                }
                if (!TourMoves::Press(setting, "PersonalAdButton", detail))
                    return false;
                *step = 2;
                return false;
            case 2:
                // The setting and both services must agree. Analytics has to report Denied
                // exactly; any other status counts as consent still given.
                if (stored.IS_PERSONAL_AD || (ads && ads->hasUserConsent()) ||
                    (analytics && analytics->adStorage() != sdk::ConsentStatus::Denied)) {
                    detail = "switched off, but a service still has consent";
                    return false;
                }
                context.m_Shoot("UISetting/Privacy/off");
                if (!TourMoves::Press(setting, "PersonalAdButton", detail))
                    return false;
                *step = 3;
                return false;
            case 3: {
                // Switching on does not take effect with the press: a popup must appear first, and
                // its absence keeps the check at this step.
                UIPopUp* popup = engine::GameObject::findFirst<UIPopUp>(false);
                if (!popup || popup->m_ButtonList.empty()) {
                    detail = "no question before switching on";
                    return false;
                }
                // The last button is taken as the agreeing one; the next step confirms it by
                // expecting the setting to be on. The empty test above is required, since back()
                // on an empty vector is undefined.
                popup->m_ButtonList.back()->m_Button->click();
                *step = 4;
                return false;
            }
            default:
                // Reached from step 4, once the popup has been answered.
                if (!stored.IS_PERSONAL_AD || (ads && !ads->hasUserConsent())) {
                    detail = "switched on, but the ad network was not told";
                    return false;
                }
                detail = "off: ads and analytics refused at once; on again after the question";
                return true;
        }
    };
    personal.m_Leave = [](TourContext&, std::string&) {
        TourMoves::Back();
        return true;
    };
    personal.m_Left = BackToLobby;
    stops.push_back(std::move(personal));

    // The push switch: while it is off the time away schedules nothing; on again, the time away schedules
    // the reminders and the return cancels them.
    struct PushRun {
        int m_Step = 0;
        bool m_ShotOff = false;  // the switched-off look is shot once, while the away check runs
        // Used twice, first with push off and then with push on, and reset in between.
        AwayCheck m_Away;
    };
    auto run = std::make_shared<PushRun>();
    TourStop push;
    push.m_Screen = "UISetting/Push";
    push.m_Action = "settings: push off, leave and come back; push on, leave and come back";
    push.m_Templates = {Constants::kPATH_UI_SETTING};
    push.m_Ready = AtLobby;
    push.m_Act = [run](TourContext&, std::string& detail) {
        *run = {};
        return TourMoves::Press(Live<UITopBar>(), "Setting", detail);
    };
    push.m_Check = [run](TourContext& context, std::string& detail) {
        UISetting* setting = Live<UISetting>();
        if (!setting) {
            detail = "the settings did not open";
            return false;
        }
        const SettingData& stored = DataManager::Instance().GetSettingData();
        bool failed = false;
        switch (run->m_Step) {
            case 0:
                // HasInstance is tested before Instance is used. Push must start on, because the
                // first press is meant to switch it off.
                if (!stored.PUSH || !PushManager::HasInstance() ||
                    !PushManager::Instance()->IsInitialized()) {
                    detail = "push is off or its manager did not start";
                    return false;
                }
                if (!TourMoves::Press(setting, "PushButton", detail))
                    return false;
                run->m_Step = 1;
                return false;
            case 1:
                if (stored.PUSH) {
                    detail = "push still on";
                    return false;
                }
                // This step is entered on several calls while the away check runs, so without the
                // flag the same picture would be shot on each of them.
                if (!run->m_ShotOff) {
                    run->m_ShotOff = true;
                    context.m_Shoot("UISetting/Push/off");
                }
                if (!run->m_Away.Run(false, detail, failed))
                    return false;
                // A finished check stays in phase 2 and would return true at once, so the run with
                // push on needs a new one. The real service is already back in place here, so
                // dropping the recorder leaves no pointer to it behind.
                run->m_Away = {};
                if (!TourMoves::Press(setting, "PushButton", detail))
                    return false;
                run->m_Step = 2;
                return false;
            case 2:
                if (!stored.PUSH) {
                    detail = "push did not come back on";
                    return false;
                }
                if (!run->m_Away.Run(true, detail, failed))
                    return false;
                // The right side is built first, so the summary that Run left in detail is kept at
                // the end of the new text.
                detail = "off: nothing scheduled while away; on: " + detail;
                return true;
        }
        return false;
    };
    push.m_Leave = [](TourContext&, std::string&) {
        TourMoves::Back();
        return true;
    };
    push.m_Left = BackToLobby;
    stops.push_back(std::move(push));
    return stops;
}
