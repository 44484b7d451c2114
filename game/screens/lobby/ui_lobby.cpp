/*
 * Runs the lobby: it pushes the bars and side panels, decides between showing itself and entering
 * the story, and opens the arrival popups one after another. Show and Hide take the bars and most
 * panels along, so these appear and vanish with the lobby. The director, the advertisements and
 * the episode list are reached through LobbyLinks, and other screens send their requests through
 * Notify. Callbacks that can outlive the lobby hold it weakly.
 */
#include "game/screens/lobby/ui_lobby.h"

#include <cmath>
#include <string>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/res/resources.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/enum_extension.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/popup_manager.h"
#include "game/frame/popups/ui_fade.h"
#include "game/frame/util_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/lobby/ui_input_name.h"
#include "game/screens/lobby/ui_lobby_character.h"
#include "game/screens/lobby/ui_lobby_nav.h"
#include "game/screens/lobby/ui_top_bar.h"
#include "game/server/network_manager.h"
#include "game/services/app_review_manager.h"
#include "game/services/event_log.h"
#include "game/services/event_manager.h"
#include "game/tables/constants.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

namespace {

// Every side panel is pushed from this list, the wardrobe included. The class list below leaves
// the wardrobe out, so Show and Hide do not touch it.
const char* const kPANELS[] = {Constants::kPATH_UI_WARDROBE, Constants::kPATH_UI_ROOM,
                               Constants::kPATH_UI_DIARY, Constants::kPATH_UI_MISSION};
const char* const kPANEL_CLASSES[] = {"UIRoom", "UIDiary", "UIMission"};

// The screen of each navigation state's panel; the lobby proper has none.
const char* PanelPathOf(int state) {
    switch (static_cast<UILobbyNav::kSTATE>(state)) {
        case UILobbyNav::kSTATE::Patrol:
            return Constants::kPATH_UI_MISSION;
        case UILobbyNav::kSTATE::Wardrobe:
            return Constants::kPATH_UI_WARDROBE;
        case UILobbyNav::kSTATE::Room:
            return Constants::kPATH_UI_ROOM;
        case UILobbyNav::kSTATE::Diary:
            return Constants::kPATH_UI_DIARY;
        case UILobbyNav::kSTATE::Lobby:
            break;
    }
    return nullptr;
}

// Pushes a screen of another group when this build has it.
bool PushIfBuilt(const char* path, ActionOf<SLayer*> callback) {
    // False means that nothing was opened, either because the screen is not built or because the
    // push failed. Callers use that to fall back on something else.
    return GameManager::IsBuilt(path) && GameManager::Instance()->PushLayer(path, std::move(callback));
}

}  // namespace

UILobby::kSTORY_BUTTON UILobby::StoryButtonOf(int directionType) {
    switch (static_cast<DirectionData::kTYPE>(directionType)) {
        case DirectionData::kTYPE::Critical:
            return kSTORY_BUTTON::Critical;
        case DirectionData::kTYPE::Ending:
        // Hidden endings share the look of ordinary endings. Types without a case of their own,
        // such as Main, get the numbered episode look.
        case DirectionData::kTYPE::Hidden:
            return kSTORY_BUTTON::Ending;
        case DirectionData::kTYPE::Special:
            return kSTORY_BUTTON::Special;
        default:
            return kSTORY_BUTTON::Episode;
    }
}

// Order matters here: the bars and panels are pushed and the character is taken from the pool
// before Hide and Show run, because those two act on all of them.
void UILobby::Initialization() {
    SLayer::Initialization();
    GameManager* gm = GameManager::Instance();
    gm->Push<UITopBar>(Constants::kPATH_UI_TOPBAR);
    gm->Push<UILobbyNav>(Constants::kPATH_UI_LOBBY_NAV);
    // The other panels move with the strip. A panel whose screen this build does not have keeps its
    // stand-in.
    for (const char* path : kPANELS) {
        PushIfBuilt(path, [this](SLayer* layer) {
            if (m_Strip)
                layer->CacheTransform().setParent(&m_Strip->transform(), true);
        });
    }
    for (size_t state = 0; state < m_PanelPlaceholders.size(); ++state) {
        const char* path = PanelPathOf(static_cast<int>(state));
        if (m_PanelPlaceholders[state] && path && engine::Resources::hasTemplate(path)) {
            engine::GameObject::destroy(m_PanelPlaceholders[state]);
            m_PanelPlaceholders[state] = nullptr;
        }
    }

    PoolManager::Instance()->Create<UILobbyCharacter>(Constants::kPATH_UI_LOBBY_CHARACTER, 1);
    m_Character = PoolManager::Instance()->Pop<UILobbyCharacter>(m_CharacterAnchor);

    engine::Weak<UILobby> self(this);
    m_TopLayerSubscription = GameManager::OnChangeTopLayer.subscribe([self](SLayer* top) {
        UILobby* lobby = self.get();
        // Layer changes also arrive while the lobby is hidden; the character is then left as it
        // is.
        if (!lobby || !lobby->CacheGameObject().activeInHierarchy() || !lobby->m_Character)
            return;
        // The character is animated only while no other layer covers the lobby.
        lobby->m_Character->SetAnimationState(top == lobby);
    });

    // Everything starts hidden, so a player who goes straight into the story does not see the
    // lobby first.
    Hide();
    const StoryData* story = DataManager::Instance().UserStoryData();
    // Scene 0 of round 0 is a player who has not begun, and the story starts at once. Scene 0 of
    // round 1 is a player who has been through it before, and gets the lobby. Missing story data
    // counts as not begun.
    if (story && (story->SCENE_NUMBER != 0 || story->ROUND != 0))
        Show();
    else
        EnterStory();
}

// Starts the next episode once, however often it is asked. m_IsEntering blocks a second request
// until the start succeeds, or until LobbyEntryWatch sees the story playing or the time run out.
void UILobby::EnterStory() {
    if (m_IsEntering)
        return;
    if (!LobbyLinks::Get().m_GetNextDirectionData()) {
        // Nothing to enter: the lobby stays (or becomes) usable.
        if (!CacheGameObject().activeSelf())
            Show();
        return;
    }
    // The flag must be up before the call, because the success callback may run inside it. Raised
    // afterwards, it would undo the callback's reset.
    m_IsEntering = true;
    EventLog::Instance().Emit({"lobby-enter-story", 0, {}});
    engine::Weak<UILobby> self(this);
    LobbyLinks::Get().m_EnterStory([self] {
        if (UILobby* lobby = self.get()) {
            lobby->m_IsEntering = false;
            lobby->Hide();
        }
    });
    // The callback has already run, so there is nothing left to watch.
    if (!m_IsEntering)
        return;
    // The hidden lobby runs no routines: the watch lives on its own object.
    engine::GameObject* watch = engine::GameObject::create("LobbyEntryWatch");
    watch->addComponent<LobbyEntryWatch>()->Watch(this);
}

void LobbyEntryWatch::Watch(UILobby* lobby) {
    m_Lobby = lobby;
    m_Start = engine::Time::realtimeSinceStartup();
}

// Waits while the entry is pending, no story plays and time is left. When one of these changes it
// clears the flag, shows the lobby again if the time ran out with no story playing, and destroys
// its own object. If the lobby is gone, only the watch itself is removed.
void LobbyEntryWatch::update() {
    UILobby* lobby = m_Lobby.get();
    const bool timedOut = engine::Time::realtimeSinceStartup() - m_Start > UILobby::kENTRY_WATCH_SECONDS;
    if (lobby && lobby->m_IsEntering && !LobbyLinks::Get().m_IsPlayingStory() && !timedOut)
        return;
    if (lobby && lobby->m_IsEntering && timedOut && !LobbyLinks::Get().m_IsPlayingStory()) {
        // The start request failed: show the lobby so that the story button can try again.
        engine::logWarning("The story did not start; the lobby is shown again");
        lobby->m_IsEntering = false;
        // A lobby that is already visible is not shown again, since Show would queue the arrival
        // popups a second time.
        if (!lobby->CacheGameObject().activeSelf())
            lobby->Show();
    }
    if (lobby)
        lobby->m_IsEntering = false;
    engine::GameObject::destroy(&gameObject());
}

// Brings the lobby back with its bars and panels, then does the work of an arrival: tutorial,
// clear rewards, popups, review request and marks. A tutorial that opens ends the method early,
// and the steps after it wait for the next Show.
void UILobby::Show() {
    UpdateStoryButton();
    SLayer::Show();
    EventLog::Instance().Lobby();
    GameManager* gm = GameManager::Instance();
    gm->Show<UILobbyNav>();
    gm->Show<UITopBar>();
    for (const char* name : kPANEL_CLASSES)
        ScreenCalls::Show(name);
    // Sent after the bar is shown, so its locks match what the player has reached by now.
    gm->Notify<UILobbyNav>(UILobbyNav::kNOTIFY::UpdateLock);

    if (m_Character) {
        // One above the lobby's own depth: with a Depth of 100 the character is at 101, behind the
        // buttons at 102. ResetLayerDepth also undoes a tutorial highlight that was left on.
        m_Character->m_DefaultDepth = Depth + 1;
        m_Character->ResetLayerDepth();
        m_Character->CacheGameObject().setActive(true);
        m_Character->UpdateCostume();
    }

    if (!IsTutorialDone()) {
        // Swiping is off during the tutorial; the line further down turns it on again once Show
        // gets past this block.
        if (m_DragArea)
            m_DragArea->setActive(false);
        // Without a tutorial screen the lobby carries on as after it.
        if (PushIfBuilt(Constants::kPATH_UI_TUTORIAL, nullptr))
            return;
    }

    // Taking the rewards empties the director's list, so this comes after the tutorial's early
    // return. Taken earlier, they would be lost without having been shown.
    const std::deque<ItemQtyData> rewards = LobbyLinks::Get().m_TakeClearRewards();
    if (!rewards.empty()) {
        GameEvent shown{"clear-rewards", 0, {}};
        for (const ItemQtyData& item : rewards)
            shown.m_Fields.push_back({std::to_string(item.ITEM_CODE), static_cast<std::int64_t>(item.QTY)});
        EventLog::Instance().Emit(std::move(shown));
        LobbyLinks::Get().m_ShowItemPopup(rewards);
    }

    if (m_DragArea)
        m_DragArea->setActive(true);
    // The popups come before the review request, which looks at the top layer and holds back when
    // the attendance or a reward screen is there.
    ShowLobbyPopup();
    Notify(kNOTIFY::UpdateRemainAdTime);
    if (m_RootOfOfferSale)
        m_RootOfOfferSale->setActive(TableManager::Instance()->IsOfferwallEvent());
    ShowReviewPopup();
    UpdateNewMail();
    LobbyFeedback::PlayLobbyBGM();
}

void UILobby::Hide() {
    SLayer::Hide();
    GameManager* gm = GameManager::Instance();
    gm->Hide<UILobbyNav>();
    gm->Hide<UITopBar>();
    for (const char* name : kPANEL_CLASSES)
        ScreenCalls::Hide(name);
}

bool UILobby::IsTutorialDone() const {
    const UserData* user = DataManager::Instance().GetUserData();
    return user && user->TUTORIAL != 0;
}

// Gives the index of the first active look, or -1 when none is on.
int UILobby::ShownStoryButton() const {
    for (size_t i = 0; i < m_StoryButtons.size(); ++i)
        if (m_StoryButtons[i] && m_StoryButtons[i]->activeSelf())
            return static_cast<int>(i);
    return -1;
}

void UILobby::UpdateStoryButton() {
    const DirectionData* next = LobbyLinks::Get().m_GetNextDirectionData();
    if (!next)
        return;  // "No matching data": the button keeps its look
    const kSTORY_BUTTON shown = StoryButtonOf(static_cast<int>(next->TYPE));
    for (size_t i = 0; i < m_StoryButtons.size(); ++i)
        if (m_StoryButtons[i])
            m_StoryButtons[i]->setActive(static_cast<int>(i) == static_cast<int>(shown));
    if (shown == kSTORY_BUTTON::Episode) {
        const int scene = next->SCENE_NUMBER.CURRENT;
        // The last two digits are shown: scene 7 gives 0 and 7, scene 12 gives 1 and 2. From 100
        // on the hundreds are dropped, so 123 reads 23.
        SpriteManager::Instance()->UpdateImageFont(m_EpisodeDigits[0], (scene / 10) % 10);
        SpriteManager::Instance()->UpdateImageFont(m_EpisodeDigits[1], scene % 10);
    }
    if (m_LabelOfMainReward) {
        const bool isMain = next->TYPE == DirectionData::kTYPE::Main;
        // The label shares its object with the plate behind it, so both disappear for episodes
        // that are not main ones.
        m_LabelOfMainReward->gameObject().setActive(isMain);
        if (isMain)
            m_LabelOfMainReward->setText(
                engine::format(TextManager::Instance()->GetBundleText(kTEXT_MAIN_REWARD),
                               TableManager::Instance()->GetValue(Constants::kVALUE_MAIN_EPISODE_REWARD)));
    }
}

// Builds the list of arrival popups afresh and opens the first that can be shown. It does nothing
// while a side panel is in view, so the popups do not cover a panel the player has moved to.
void UILobby::ShowLobbyPopup() {
    UILobbyNav* nav = GameManager::Instance()->GetObject<UILobbyNav>();
    const UILobbyNav::kSTATE state = nav ? nav->STATE() : UILobbyNav::kSTATE::Lobby;
    if (state != UILobbyNav::kSTATE::Lobby) {
        engine::logInfo(engine::format("Ignore ShowLobbyPopup : lobbyNavState : {0}", state));
        return;
    }
    m_QueueOfShowPopup.clear();
    DataManager& data = DataManager::Instance();
    if (data.HasUserData() && data.IsValidAttendance())
        m_QueueOfShowPopup.push_back(kARRIVAL::Attendance);
    const ServerData* server = data.GetServerData();
    // Without server data the notice is queued too; only a review version equal to this build's
    // leaves it out.
    if (!server || server->REVIEW_VERSION != Constants::kVERSION)
        m_QueueOfShowPopup.push_back(kARRIVAL::Notice);
    m_QueueOfShowPopup.push_back(kARRIVAL::CurrencySale);
    ShowNextPopup();
}

void UILobby::ShowNextPopup() {
    while (!m_QueueOfShowPopup.empty()) {
        const kARRIVAL kind = m_QueueOfShowPopup.front();
        // The entry is removed before it is opened, so a popup that closes finds the next one at
        // the front and not itself.
        m_QueueOfShowPopup.pop_front();
        if (OpenArrival(kind))
            return;  // its closing opens the next one
    }
}

// Opens one arrival popup and arranges for its closing to call ShowNextPopup. On false nothing is
// open, and the loop in ShowNextPopup goes straight on to the next kind.
bool UILobby::OpenArrival(kARRIVAL kind) {
    const char* path = nullptr;
    switch (kind) {
        case kARRIVAL::Attendance:
            path = Constants::kPATH_UI_ATTENDANCE;
            break;
        case kARRIVAL::Notice: {
            const double now = engine::Time::realtimeSinceStartup();
            const int interval =
                TableManager::Instance()->GetValue(Constants::kVALUE_NOTICE_REPEAT_MIN_INTERVAL);
            // Zero means that no notice has been shown yet. With an interval of 600, a notice
            // opened at second 100 is skipped at second 500, since only 400 have passed, and is
            // allowed again from second 700.
            if (latestShowNoticeTime != 0 && now - latestShowNoticeTime < interval)
                return false;
            path = Constants::kPATH_UI_NOTICE;
            break;
        }
        case kARRIVAL::CurrencySale:
            path = Constants::kPATH_UI_CURRENCY_SALE_POP_UP;
            break;
    }
    engine::Weak<UILobby> self(this);
    const bool opened = PushIfBuilt(path, [self](SLayer* layer) {
        layer->SetDisposeCallback([self] {
            if (UILobby* lobby = self.get())
                lobby->ShowNextPopup();
        });
    });
    // The time is taken only when the notice really opened, so a failed push does not start the
    // interval.
    if (opened && kind == kARRIVAL::Notice)
        latestShowNoticeTime = engine::Time::realtimeSinceStartup();
    return opened;
}

// Asks for an app review at most once for this lobby object, and only right after the episode
// named in the constants table. Each return before the flag is set leaves the request open for a
// later call.
void UILobby::ShowReviewPopup() {
    if (m_IsShowReviewPopup)
        return;
    const UserData* user = DataManager::Instance().GetUserData();
    if (!user || user->REVIEW != 0)
        return;
    if (SLayer* top = GameManager::Instance()->GetTopLayer()) {
        const std::string_view name = top->type().m_Name;
        // These screens already have the player's attention, so the request is put off.
        if (name == "UIAttendance" || name == "UIItemPopup" || name == "UIEpisodeRewardPopup")
            return;
    }
    if (LobbyLinks::Get().m_IsPlayingStory())
        return;
    const DirectionData* review = LobbyLinks::Get().m_GetDirectionData(
        TableManager::Instance()->GetValue(Constants::kVALUE_REVIEW_EPISODE_INDEX));
    const DirectionData* next = LobbyLinks::Get().m_GetNextDirectionData();
    // The next episode must be the one that follows the review episode. If the review episode is
    // scene 5 and leads to 6, the request appears only while 6 is next.
    if (!review || !next || next->SCENE_NUMBER.CURRENT != review->SCENE_NUMBER.NEXT)
        return;
    m_IsShowReviewPopup = true;
    if (AppReviewManager* reviews = AppReviewManager::Instance())
        reviews->RequestReview(nullptr);
}

void UILobby::UpdateNewMail() {
    if (m_RootOfNewMail)
        m_RootOfNewMail->setActive(DataManager::Instance().IsObtainableMail());
}

void UILobby::ShowPanelPlaceholder(int state) {
    for (size_t i = 0; i < m_PanelPlaceholders.size(); ++i)
        if (m_PanelPlaceholders[i])
            m_PanelPlaceholders[i]->setActive(static_cast<int>(i) == state);
}

void UILobby::SetVisibleParticles(bool isVisible) {
    if (m_Particles)
        m_Particles->setActive(isVisible);
}

void UILobby::ShowMainButton(bool isShow) {
    if (m_RootOfGUI)
        m_RootOfGUI->setActive(isShow);
    if (!m_Character)
        return;
    // The character speaks again only after the tutorial. Before that, showing the buttons leaves
    // the bubble as it was, while hiding them always hides it.
    if (isShow && IsTutorialDone()) {
        m_Character->SetVisibleTalk(true);
        m_Character->ChangeTalk();
    } else if (!isShow) {
        m_Character->SetVisibleTalk(false);
    }
}

void UILobby::Notify(EnumValue value) {
    // A value that is not one of the lobby's own notifications parses to nothing and is ignored.
    const auto notify = EnumExtension::Parse<kNOTIFY>(value);
    if (!notify)
        return;
    switch (*notify) {
        case kNOTIFY::CheckNewMail:
            UpdateNewMail();
            break;
        case kNOTIFY::UpdateStoryButton:
            UpdateStoryButton();
            break;
        case kNOTIFY::EnterStory:
            EnterStory();
            break;
        case kNOTIFY::UpdateCostume:
            if (m_Character)
                m_Character->UpdateCostume();
            break;
        case kNOTIFY::ShowReviewPopup:
            ShowReviewPopup();
            break;
        case kNOTIFY::ShowMainButton:
            ShowMainButton(true);
            break;
        case kNOTIFY::HideMainButton:
            ShowMainButton(false);
            break;
        case kNOTIFY::Tutorial_HighlightOn:
            if (m_Character)
                m_Character->SetLayerDepth(kTUTORIAL_HIGHLIGHT_DEPTH);
            break;
        case kNOTIFY::Tutorial_HighlightOff:
            if (m_Character)
                m_Character->ResetLayerDepth();
            break;
        case kNOTIFY::UpdatePackageGrid:
            if (m_PackageGrid)
                m_PackageGrid->reposition();
            break;
        // The share button is the wardrobe panel's: the lobby proper has none.
        case kNOTIFY::ShowShareButton:
        case kNOTIFY::HideShareButton:
            break;
        // The advertisement timer belongs to the rewarded-advertisement button, built with the ad screens.
        case kNOTIFY::UpdateRemainAdTime:
            break;
    }
}

void UILobby::OnEscapeEvent() {
    PopupManager::Instance()->ShowExitYesNoPopup(
        kTEXT_QUIT, [] { UtilManager::Instance()->KillApp(); }, nullptr);
}

void UILobby::UpdateLobbyCharacter(int charCode) {
    if (m_Character)
        m_Character->UpdateUI(charCode, 0, true);
}

void UILobby::OnTouchChapter() {
    LobbyFeedback::PlayEffect(kSFX::EPISODE);
    const UserData* user = DataManager::Instance().GetUserData();
    if (!user || user->NAME.empty()) {
        // The episode list opens from the layer's dispose callback, that is once the name input
        // has closed.
        GameManager::Instance()->Push<UIInputName>(Constants::kPATH_UI_INPUT_NAME,
                                                   [] { LobbyLinks::Get().m_OpenEpisodeList(); });
        return;
    }
    LobbyLinks::Get().m_OpenEpisodeList();
}

void UILobby::OnTouchMail() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    PushIfBuilt(Constants::kPATH_UI_MAIL, nullptr);
}

void UILobby::OnTouchOfferwall() {
    LobbyFeedback::PlayEffect(kSFX::PURCHASE);
    // The free-charging list holds the daily ad and every offer wall; without it, the wall itself.
    if (PushIfBuilt(Constants::kPATH_UI_FREE_CHARGING_POPUP, nullptr))
        return;
    LobbyLinks::Get().m_ShowOfferwall([](int reward) {
        // A reward of 0 means that nothing was granted, so neither the event nor the server
        // request is sent.
        if (reward <= 0)
            return;
        EventManager::Instance()->OfferwallEvent(EventManager::kOFFERWALL_NAME::OFFERWALL_SDK);
        if (NetworkManager* network = NetworkManager::Instance())
            network->ReqOfferwall(std::string(engine::enumName(kOFFERWALL_TYPE::OFFERWALL_SDK)), reward);
    });
}

void UILobby::OnTouchCharacter() {
    if (m_Character)
        m_Character->ChangeTalk();
}

void UILobby::OnPress(bool isPressed) {
    // Only the release counts, because that is when a dragged strip has to settle. A release is
    // also ignored while touches are blocked or the bar is cancelling a move.
    if (isPressed || GameManager::Instance()->HasKey<UITouchIgnore>())
        return;
    if (UILobbyNav* nav = GameManager::Instance()->GetObject<UILobbyNav>(); nav && nav->IsCancelling())
        return;
    GameManager::Instance()->Notify<UILobbyNav>(UILobbyNav::kNOTIFY::ResetMove);
}

void UILobby::update() {
    UpdateSwipe();
}

void UILobby::UpdateSwipe() {
    engine::Input* input = engine::Input::current();
    const bool hasTouch = input && input->touchCount() > 0;
    const engine::Vec2 touch = hasTouch ? input->touches()[0].m_Position : m_StartTouchPos;
    GameManager* gm = GameManager::Instance();
    const bool began = hasTouch && input->touches()[0].m_Phase == engine::TouchPhase::Began;
    // In all these cases the start point follows the finger, or stays put when there is none. A
    // drag is thus measured from where it became allowed, and the distance covered under a popup
    // does not turn into a sudden jump.
    if (!gm->IsTop<UILobby>() || gm->HasKey<UITouchIgnore>() || gm->IsActivePopup() || began || !hasTouch) {
        m_StartTouchPos = touch;
        return;
    }
    const float dx = (touch.x - m_StartTouchPos.x) / m_DragSensitivity;
    const float dy = (touch.y - m_StartTouchPos.y) / m_DragSensitivity;
    // Distances are divided by the sensitivity first. The move must be wide enough and also flat
    // enough, so a steep diagonal is not taken for a swipe.
    if (std::fabs(dx) > m_TargetDragDistance && std::fabs(dy) < m_TargetDragDistance) {
        // The start point moves along with each step, so dx holds only the distance since the last
        // one and a long drag arrives as many small swipes.
        m_StartTouchPos = touch;
        ApplySwipe(dx);
    }
}

// Tests where the step would take the strip. Past a limit the strip is set to a limit here;
// between the limits the navigation bar does the moving, so that its own state stays in step.
void UILobby::ApplySwipe(float dx) {
    if (GameManager::Instance()->HasKey<UITouchIgnore>() || !m_Strip)
        return;
    engine::Transform& strip = m_Strip->transform();
    engine::Vec3 position = strip.localPosition();
    const float a = position.x + dx;
    if (a > static_cast<float>(m_LeftLimitX)) {
        position.x =
            static_cast<float>(a >= static_cast<float>(m_RightLimitX) ? m_LeftLimitX : m_RightLimitX);
        strip.setLocalPosition(position);
    } else if (a < static_cast<float>(m_RightLimitX)) {
        position.x = static_cast<float>(m_RightLimitX);
        strip.setLocalPosition(position);
    } else if (UILobbyNav* nav = GameManager::Instance()->GetObject<UILobbyNav>()) {
        nav->Swipe(dx);
    }
}

void UILobby::DisposeObject() {
    // The event belongs to the class and outlives this lobby, so the subscription has to be ended
    // by hand.
    GameManager::OnChangeTopLayer.unsubscribe(m_TopLayerSubscription);
    if (m_Character) {
        m_Character->DisposeObject();
        // The character goes back to the pool before the layer is torn down, and the pointer is
        // cleared so that later calls skip it.
        PoolManager::Instance()->Push<UILobbyCharacter>({m_Character});
        m_Character = nullptr;
    }
    m_QueueOfShowPopup.clear();
    SLayer::DisposeObject();
}
