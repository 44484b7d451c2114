/*
 * Watches what the player would see and acts on it. CurrentScreen reduces the interface to one
 * screen name, which LayerWatcher and BotPlayer each poll in update and compare with the name they
 * last saw. LayerWatcher turns changes into event log entries and delayed screenshots, drawn and
 * saved by ScreenShooter. BotPlayer counts quiet frames on a screen and then makes one move: the
 * popup's button, a registered action, or the first button its policy finds.
 */
#include "app/run_watchers.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/offscreen_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/frame/game_manager.h"
#include "game/frame/popups/ui_popup.h"
#include "game/frame/popups/ui_popup_button.h"
#include "game/screens/episode/lobby_game.h"
#include "game/server/network_manager.h"
#include "game/services/event_log.h"

// The order is the priority: consent card, popup, top layer, then stage. UIStoryOption gives way
// to the stage's own screen name and is returned only when the stage has none. An empty result
// means there is no screen to name.
std::string CurrentScreen() {
    if (engine::GameObject* root = engine::GameObject::findWithTag("UIRoot");
        root && root->findChild("ConsentForm"))
        return "ConsentForm";  // the consent service's own card, over everything before the title
    if (engine::GameObject::findFirst<UIPopUp>(false))
        return "UIPopUp";
    if (!GameManager::HasInstance())
        return {};
    SLayer* top = GameManager::Instance()->GetTopLayer();
    // Nothing over the stage but its options bar: the story plays, or waits at a choice.
    if (top && top->type().m_Name != std::string_view("UIStoryOption"))
        return std::string(top->type().m_Name);
    std::string stage = LobbyGame::StageScreen();
    return stage.empty() && top ? std::string(top->type().m_Name) : stage;
}

// Depth-first search that returns the first match. An inactive object hides its whole subtree, and
// an object with the right name but no Button does not end the search, since its children are
// still tried.
engine::GameObject* FindButton(engine::GameObject* root, const std::string& name) {
    if (!root || !root->activeInHierarchy())
        return nullptr;
    if (root->name() == name && root->getComponent<engine::ui::Button>())
        return root;
    for (engine::GameObject* child : root->children()) {
        if (engine::GameObject* found = FindButton(child, name))
            return found;
    }
    return nullptr;
}

ScreenShooter::ScreenShooter(engine::ui::UiSystem* ui, std::string dir) : m_Ui(ui), m_Dir(std::move(dir)) {
    if (!m_Dir.empty()) {
        // Passing an error_code keeps a folder that cannot be created from throwing out of the
        // constructor.
        std::error_code ec;
        std::filesystem::create_directories(m_Dir, ec);
    }
}

ScreenShooter::~ScreenShooter() = default;

// Draws the interface off screen and returns true only once the file is saved and logged. With an
// empty prefix, number 3 and label "a b" the file is "003-a_b.png".
bool ScreenShooter::Shoot(const std::string& prefix, int number, const std::string& label) {
    if (!Enabled())
        return false;
    int width = m_Ui->screenWidth(), height = m_Ui->screenHeight();
    // The renderer is kept between shots and made anew only when the screen size has changed.
    if (!m_Renderer || m_Renderer->width() != width || m_Renderer->height() != height)
        m_Renderer = engine::gfx::OffscreenRenderer::create(width, height);
    if (!m_Renderer)
        return false;
    engine::gfx::DrawList list;
    m_Ui->buildDrawList(list);
    if (!m_Renderer->render(list))
        return false;
    // File names keep letters, digits and a few signs; the label's other characters become '_'.
    std::string safe;
    for (char c : label)
        safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    char name[160];
    std::snprintf(name, sizeof name, "%s%03d-%s.png", prefix.c_str(), number, safe.c_str());
    std::string path = (std::filesystem::path(m_Dir) / name).string();
    if (!m_Renderer->saveScreenshot(path)) {
        engine::logWarning("screenshot not written: " + path);
        return false;
    }
    EventLog::Instance().Screenshot(path, label);
    return true;
}

LayerWatcher::LayerWatcher() = default;
LayerWatcher::~LayerWatcher() {
    // The listener captures this, so it must be removed before the watcher is gone.
    if (m_StepListener)
        EventLog::Instance().RemoveListener(m_StepListener);
}

void LayerWatcher::Configure(engine::ui::UiSystem* ui, std::string screenshotDir) {
    m_Shooter = std::make_unique<ScreenShooter>(ui, std::move(screenshotDir));
    // A second Configure replaces the shooter but keeps the one listener; adding another would
    // handle each step twice.
    if (!m_StepListener)
        m_StepListener = EventLog::Instance().AddListener([this](const GameEvent& event) {
            // The first look of a screen is shot when it comes on top.
            if (event.m_Kind != "screen-step" || event.Text("screen") != m_Screen)
                return;
            // A first shot still waiting is taken now, before the step gets its own; otherwise the
            // two would merge into one.
            if (m_ShotPending)
                Shoot();
            m_ShotPending = true;
            m_ScreenFrames = 0;
        });
}

void LayerWatcher::update() {
    if (GameManager::HasInstance()) {
        // Layers are grouped by type name. A second layer of the same type raises the count but
        // logs no push, and the pop is logged only when the last one has gone.
        std::map<std::string, int> live;
        for (const auto& [key, layer] : GameManager::Instance()->Registry()) {
            if (layer)
                ++live[key->m_Name];
        }
        for (const auto& [name, count] : live) {
            if (!m_Live.count(name))
                EventLog::Instance().LayerPushed(name);
        }
        for (const auto& [name, count] : m_Live) {
            if (!live.count(name))
                EventLog::Instance().LayerPopped(name);
        }
        m_Live = std::move(live);
    }
    std::string screen = CurrentScreen();
    if (screen != m_Screen) {
        // Must run before m_Screen changes, because Shoot labels the picture with it.
        if (m_ShotPending)
            Shoot();
        m_Screen = screen;
        m_ScreenFrames = 0;
        m_ShotPending = !screen.empty();
        if (!screen.empty())
            EventLog::Instance().TopLayer(screen);
    }
    // The update that notices a new screen already counts as its first frame.
    if (m_ShotPending && ++m_ScreenFrames >= kSHOT_DELAY_FRAMES)
        Shoot();
}

void LayerWatcher::Shoot() {
    // Cleared first, so a failed shot is not retried on every frame. The number moves on only
    // after a success, which leaves no gaps in the file names.
    m_ShotPending = false;
    if (m_Shooter && m_Shooter->Enabled() && m_Shooter->Shoot("", m_Shots + 1, m_Screen))
        ++m_Shots;
}

// The names are in order of preference: on the title, GuestButton is pressed only when no active
// TouchStartButton is found.
void BotPlayer::onCreate() {
    m_Policy["UITitle"] = {"TouchStartButton", "GuestButton"};
    m_Policy["UICharacterPopup"] = {"YesButton"};
}

bool BotPlayer::PressPopup() {
    UIPopUp* popup = engine::GameObject::findFirst<UIPopUp>(false);
    if (!popup || popup->m_ButtonList.empty())
        return false;
    // The confirming button is the last one (the right one of two).
    UIPopUpButton* button = popup->m_ButtonList.back();
    if (!button || !button->m_Button)
        return false;
    button->m_Button->click();
    return true;
}

// Makes at most one move per update, and only after kPATIENCE_FRAMES updates on the same screen. A
// screen change, an open request or an attempt starts the count again.
void BotPlayer::update() {
    std::string screen = CurrentScreen();
    if (screen != m_Screen) {
        m_Screen = screen;
        m_Frames = 0;
    }
    // While a request is out the network overlay takes every touch, so a player can press nothing; the bot
    // waits for the answer (on a slow machine it may take longer than its patience).
    if (const NetworkManager* network = NetworkManager::Instance();
        network && network->RequestsInFlight() > 0) {
        m_Frames = 0;
        return;
    }
    // The order of the tests matters: while paused the count is neither raised nor reset, so the
    // bot resumes where it stopped.
    if (m_Paused || screen.empty() || ++m_Frames < kPATIENCE_FRAMES)
        return;
    m_Frames = 0;  // try again after another pause when nothing happens
    if (screen == "UIPopUp") {
        if (PressPopup())
            ++m_Presses;
        return;
    }
    // An action that returns false has made no move, and the button policy below gets its turn.
    if (auto action = m_Actions.find(screen); action != m_Actions.end()) {
        // The stage's screens have no layer of their own: their moves get none.
        if (action->second(GameManager::Instance()->GetTopLayer())) {
            ++m_Presses;
            return;
        }
    }
    auto policy = m_Policy.find(screen);
    if (policy == m_Policy.end())
        return;
    SLayer* top = GameManager::Instance()->GetTopLayer();
    if (!top)
        return;
    for (const auto& name : policy->second) {
        if (engine::GameObject* button = FindButton(&top->gameObject(), name)) {
            button->getComponent<engine::ui::Button>()->click();
            ++m_Presses;
            return;
        }
    }
}
