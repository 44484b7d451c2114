/*
 * Runs an App on a HeadlessPlatform and lets a test advance it frame by frame. Each input method
 * hands its event to the platform and then steps the app, so its effects can be checked as soon as
 * the call returns. Tapping an object goes from path to object, then through the installed
 * resolver to a pixel, and ends in the plain pixel tap.
 */
#include "engine/testing/headless_game.h"

#include "engine/core/game_object.h"

namespace engine {
namespace {
// A function-local static is built on first use, so a resolver can be installed even during static
// initialisation of another source file. All games in the process share it.
HeadlessGame::ScreenCentreResolver& resolver() {
    static HeadlessGame::ScreenCentreResolver r;
    return r;
}
}  // namespace

void HeadlessGame::setScreenCentreResolver(ScreenCentreResolver r) {
    resolver() = std::move(r);
}

HeadlessGame::HeadlessGame(HeadlessSettings settings) {
    auto platform = std::make_unique<HeadlessPlatform>(std::move(settings));
    // The App takes ownership on the next line; this raw pointer stays usable only as long as
    // m_App lives.
    m_Platform = platform.get();
    m_App = std::make_unique<App>(std::move(platform));
}

HeadlessGame::~HeadlessGame() = default;

void HeadlessGame::step(int frames) {
    for (int i = 0; i < frames; ++i)
        m_App->step();
}

// The condition is tested once more after the last frame, so a result reached in that frame
// counts, and maxFrames of 0 just tests it. When the app's step returns false the loop ends early
// with the same final test.
bool HeadlessGame::stepUntil(const std::function<bool()>& reached, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (reached())
            return true;
        if (!m_App->step())
            return reached();
    }
    return reached();
}

void HeadlessGame::tap(Vec2 pixel) {
    auto& script = m_Platform->input();
    script.tap(pixel);
    // Runs until the script has no frames left, so input scheduled earlier is played out as well.
    while (script.scheduledFrames() > 0)
        m_App->step();
}

bool HeadlessGame::tapObject(GameObject* root, std::string_view path) {
    std::string what = "'" + std::string(path) + "'";
    GameObject* target = root ? root->find(path) : nullptr;
    // find can return an object that is inactive or already marked for destruction, so both are
    // ruled out before tapping.
    if (!target || !target->activeInHierarchy() || target->isPendingDestroy()) {
        logWarning("Tap: no active object at " + what);
        return false;
    }
    if (!resolver()) {
        logWarning("Tap: no screen resolver installed, cannot place " + what);
        return false;
    }
    // The position is taken once, before the tap's frames run; an object that moves meanwhile is
    // tapped where it was.
    auto centre = resolver()(*target);
    if (!centre) {
        logWarning("Tap: " + what + " has no place on screen");
        return false;
    }
    tap(*centre);
    return true;
}

bool HeadlessGame::tapObject(std::string_view path, std::string_view uiRootTag) {
    GameObject* root = scene().findWithTag(uiRootTag);
    if (!root) {
        logWarning("Tap: no active object tagged '" + std::string(uiRootTag) + "'");
        return false;
    }
    return tapObject(root, path);
}

void HeadlessGame::pressBack() {
    m_Platform->input().back();
    m_App->step();
}

void HeadlessGame::type(std::string text) {
    m_Platform->input().text(std::move(text));
    m_App->step();
}

void HeadlessGame::compose(std::string text, int cursor) {
    m_Platform->input().compose(std::move(text), cursor);
    m_App->step();
}

void HeadlessGame::loseFocus() {
    m_Platform->loseFocus();
    m_App->step();
}

void HeadlessGame::regainFocus() {
    m_Platform->regainFocus();
    m_App->step();
}

}  // namespace engine
