#pragma once
// Components of a storygame run: the layer watcher (layer events and screenshots), the bot (a patient
// player that finds buttons by name), and the goal of --until.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/core/component.h"

namespace engine::ui {
class UiSystem;
}
namespace engine::gfx {
class OffscreenRenderer;
}
namespace engine {
class GameObject;
}
class SLayer;

// The class name of the screen the player looks at: the top layer, or the generic popup over it; "Story" or
// "UISelect" while nothing but the story's options bar lies over the stage.
std::string CurrentScreen();
// The first active object named `name` below `root` (itself included) that has a button.
engine::GameObject* FindButton(engine::GameObject* root, const std::string& name);

// Writes what the screen shows to numbered PNGs in a folder, each with a `screenshot` event.
class ScreenShooter {
public:
    ScreenShooter(engine::ui::UiSystem* ui, std::string dir);
    ~ScreenShooter();
    // "<dir>/<prefix><number>-<label>.png"; false when there is no folder or it could not be written.
    bool Shoot(const std::string& prefix, int number, const std::string& label);
    bool Enabled() const { return m_Ui && !m_Dir.empty(); }

private:
    engine::ui::UiSystem* m_Ui = nullptr;
    std::string m_Dir;
    std::unique_ptr<engine::gfx::OffscreenRenderer> m_Renderer;
};

class LayerWatcher : public engine::Component {
    ENGINE_COMPONENT(LayerWatcher, engine::Component)
public:
    static constexpr int kSHOT_DELAY_FRAMES = 30;

    LayerWatcher();
    ~LayerWatcher() override;
    void Configure(engine::ui::UiSystem* ui, std::string screenshotDir);
    int Shots() const { return m_Shots; }

protected:
    void update() override;

private:
    void Shoot();

    std::unique_ptr<ScreenShooter> m_Shooter;
    std::map<std::string, int> m_Live;  // class -> count in the registry
    std::string m_Screen;
    int m_ScreenFrames = 0;
    bool m_ShotPending = false;
    int m_Shots = 0;
    int m_StepListener = 0;  // a "screen-step" event (a screen's new look on the same layer) asks for a shot
};

// A patient player: waits until a screen has been shown for a while, then presses the button its policy
// names for that screen. Later screens add their entries to the policy table.
class BotPlayer : public engine::Component {
    ENGINE_COMPONENT(BotPlayer, engine::Component)
public:
    static constexpr int kPATIENCE_FRAMES = 45;

    // Screen class -> buttons to try, in order. The generic popup confirms.
    std::map<std::string, std::vector<std::string>> m_Policy;
    std::string m_ChoicePolicy = "first";
    // Moves that need more than a button name, by screen class (the top layer, or nothing for the stage's
    // screens); tried before the policy.
    std::map<std::string, std::function<bool(SLayer* top)>> m_Actions;

    // A paused bot presses nothing (the screen tour drives the game then).
    bool m_Paused = false;

    void onCreate() override;
    int Presses() const { return m_Presses; }

protected:
    void update() override;

private:
    bool PressPopup();
    std::string m_Screen;
    int m_Frames = 0;
    int m_Presses = 0;
};
