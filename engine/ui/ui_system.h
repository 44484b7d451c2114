#pragma once
// The toolkit's per-application state: the frame step (tweens, animations, particles, rebuilding changed
// widgets), pointer routing (press, click, drag, cancel), hit tests, the draw list, and world <-> screen
// conversion. One lives per App; components reach it through UiSystem::current().
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/gfx/draw_list.h"
#include "engine/ui/geometry.h"

namespace engine {
class App;
class GameObject;
class Scene;
}  // namespace engine

namespace engine::ui {

class Stepped;
class TouchArea;
class TextInputField;

struct Hit {
    TouchArea* m_Area = nullptr;
    GameObject* m_Object = nullptr;
    Vec2 m_Virtual;  // the point in virtual units of the area's camera
};

class UiSystem {
public:
    // Hooks into the app's toolkit step and frame input; screen size from the app's platform.
    explicit UiSystem(App& app);
    // Without an app (tests that drive step() and the pointer by hand).
    UiSystem(Scene& scene, int screenWidth, int screenHeight);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem* current();

    void setScreenSize(int width, int height);
    int screenWidth() const { return m_ScreenWidth; }
    int screenHeight() const { return m_ScreenHeight; }

    // One toolkit frame: stepped components, then rebuilding changed widgets. Called by the frame loop.
    void step(float dt);
    // Reads the app's input snapshot and routes the primary pointer. Called by step() when hooked to an app.
    void routeInput();

    // Screen points are pixels with the origin at the bottom-left, y up, as input delivers them.
    // Pointer routing by hand.
    void pointerDown(Vec2 screen);
    void pointerMove(Vec2 screen);
    void pointerUp(Vec2 screen);
    // Ends the current press and drag without a click.
    void cancelPress();
    GameObject* pressedObject() const { return m_Pressed.get(); }
    GameObject* draggedObject() const { return m_DragTarget.get(); }

    // The topmost enabled touch area under a screen point; sends no event.
    std::optional<Hit> hitTest(Vec2 screen);
    // What is under the pointer now (the app's primary pointer or the last routed position).
    GameObject* objectUnderPointer();

    // Screen point of an object's centre (its widget's centre, or its touch area's, or its origin); nothing
    // when it is not under the UI root or not active. Test drivers tap objects through it.
    std::optional<Vec2> screenCenterOf(const GameObject& object);
    // World <-> screen through the camera that sees the object's layer (or the UI camera).
    Vec2 worldToScreen(Vec3 world, int layer = 0);
    Vec3 screenToWorld(Vec2 screen, int layer = 0);

    // Fills a draw list with the frame (cameras, virtual size and every widget).
    void buildDrawList(gfx::DrawList& list);

    // Keyboard focus for text input.
    TextInputField* focusedInput() const { return m_Focused.get(); }
    void setFocusedInput(TextInputField* input);

    // Registry of stepped components (they register while enabled).
    void addStepped(Stepped* component);
    void removeStepped(Stepped* component);

    static constexpr float kDRAG_THRESHOLD = 8.0f;  // virtual units before a press becomes a drag

private:
    struct CameraView;
    CameraView viewFor(gfx::RenderLayer layer);
    Vec2 toVirtual(Vec2 screen, gfx::RenderLayer layer);
    void sendPress(bool pressed, const Vec2& virtualPoint);

    App* m_App = nullptr;
    Scene* m_Scene = nullptr;
    int m_ScreenWidth = 720;
    int m_ScreenHeight = 1280;
    int m_StepId = -1;
    std::vector<Stepped*> m_Stepped;
    bool m_Stepping = false;

    Weak<GameObject> m_Pressed;
    Weak<GameObject> m_DragTarget;
    gfx::RenderLayer m_PressLayer = gfx::RenderLayer::UI;
    Vec2 m_PressScreen;
    Vec2 m_LastVirtual;
    Vec2 m_LastScreen;
    bool m_Dragging = false;
    bool m_PressCancelled = false;
    Weak<TextInputField> m_Focused;
    UiSystem* m_Previous = nullptr;
};

}  // namespace engine::ui
