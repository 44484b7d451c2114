/*
 * Runs the toolkit for one scene. A step routes input, advances stepped components, scroll views
 * and emitters, and then rebuilds changed widgets; buildDrawList turns the scene into draw
 * commands. Hit tests and drawing share walkScene and viewFor, so both work from the same
 * transforms and cameras. A press lives from pointerDown to pointerUp or cancelPress in weakly
 * held objects, since handlers may destroy them. Stepped components reach the system through
 * current().
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/gfx/camera.h"
#include "engine/ui/interactive.h"
#include "engine/ui/panel.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/render_layer.h"
#include "engine/ui/scene_walk.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_input.h"
#include "engine/ui/toolkit_step.h"
#include "engine/ui/touch_area.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/widget.h"

namespace engine::ui {
namespace {

// The newest system, not owned. Each system remembers the one before it and puts it back when
// destroyed.
UiSystem* g_Current = nullptr;

// The defaulted comparison goes through the members in declared order, so that order is the sort
// order. Within a layer, panel depth 2 with widget depth 0 beats panel depth 1 with widget depth
// 50.
struct HitKey {
    gfx::RenderLayer m_Layer;
    int m_PanelDepth;
    uint32_t m_PanelOrder;
    int m_WidgetDepth;
    uint32_t m_Sequence;
    auto operator<=>(const HitKey&) const = default;
};

// An area without a widget of its own ranks with the highest widget depth below it, or 0 without
// any. The flag lets the first depth replace the initial 0, so a subtree with depths -5 and -3
// gives -3.
int areaDepth(const GameObject& object) {
    if (const Widget* w = object.getComponent<Widget>())
        return w->depth();
    int best = 0;
    bool any = false;
    for (const Widget* w : object.getComponentsInChildren<Widget>()) {
        best = any ? std::max(best, w->depth()) : w->depth();
        any = true;
    }
    return best;
}

// A snapshot of weak references: handlers called from the loop may add or destroy components.
// Callers must test each get() before use; the enabled state is checked only here.
std::vector<Weak<Interactive>> interactivesOf(GameObject& object) {
    std::vector<Weak<Interactive>> out;
    for (Interactive* c : object.getComponents<Interactive>()) {
        if (c->isActiveAndEnabled())
            out.emplace_back(c);
    }
    return out;
}

// Climbs from the object itself to its ancestors, so the nearest one that wants drags wins, and a
// press on a child can drag its container.
GameObject* dragTargetFrom(GameObject* object) {
    for (GameObject* o = object; o; o = o->parent()) {
        for (Interactive* c : o->getComponents<Interactive>()) {
            if (c->isActiveAndEnabled() && c->wantsDrag())
                return o;
        }
    }
    return nullptr;
}

}  // namespace

// The defaults stand when the scene has no UI root.
struct UiSystem::CameraView {
    gfx::Camera m_Camera;
    float m_VirtualWidth = 720.0f;
    float m_VirtualHeight = 1280.0f;
};

// The scene constructor runs first, so the system is current and sized before its step is
// registered. The callback captures this, which is why the destructor must remove it.
UiSystem::UiSystem(App& app)
    : UiSystem(app.scene(), app.startupScreenSize().m_Width, app.startupScreenSize().m_Height) {
    m_App = &app;
    m_StepId = app.addToolkitStep([this] { step(Time::deltaTime()); });
}

UiSystem::UiSystem(Scene& scene, int screenWidth, int screenHeight) : m_Scene(&scene) {
    setScreenSize(screenWidth, screenHeight);
    m_Previous = g_Current;
    g_Current = this;
}

UiSystem::~UiSystem() {
    if (m_App && m_StepId >= 0)
        m_App->removeToolkitStep(m_StepId);
    if (g_Current == this)
        g_Current = m_Previous;
}

UiSystem* UiSystem::current() {
    return g_Current;
}

void UiSystem::setScreenSize(int width, int height) {
    // Sizes of 0 or less fall back to 720 x 1280, so later mappings don't get an empty screen.
    m_ScreenWidth = width > 0 ? width : 720;
    m_ScreenHeight = height > 0 ? height : 1280;
    if (GameObject* root = findUiRoot(*m_Scene)) {
        if (auto* r = root->getComponent<UiRoot>())
            r->setScreenSize(m_ScreenWidth, m_ScreenHeight);
    }
}

void UiSystem::addStepped(Stepped* component) {
    // A component listed twice would be advanced twice a frame.
    if (std::find(m_Stepped.begin(), m_Stepped.end(), component) == m_Stepped.end())
        m_Stepped.push_back(component);
}

void UiSystem::removeStepped(Stepped* component) {
    auto it = std::find(m_Stepped.begin(), m_Stepped.end(), component);
    if (it == m_Stepped.end())
        return;
    // Erasing during the pass would shift later entries under the running index, and one would
    // miss its step.
    if (m_Stepping) {
        *it = nullptr;  // compacted after the pass
    } else {
        m_Stepped.erase(it);
    }
}

void UiSystem::step(float dt) {
    if (m_App)
        routeInput();
    m_Stepping = true;
    // Goes by index and reads the size anew each time, because an added component may reallocate
    // the vector.
    for (size_t i = 0; i < m_Stepped.size(); ++i) {  // components added during the pass run this frame too
        Stepped* s = m_Stepped[i];
        if (s && s->isActiveAndEnabled())
            s->toolkitStep(dt);
    }
    m_Stepping = false;
    std::erase(m_Stepped, nullptr);
    // Looked up after the pass, as steps may have changed the scene.
    if (GameObject* root = findUiRoot(*m_Scene)) {
        for (ScrollView* view : root->getComponentsInChildren<ScrollView>()) {
            if (view->isActiveAndEnabled())
                view->advance(dt);
        }
        for (ParticleEmitter* emitter : root->getComponentsInChildren<ParticleEmitter>()) {
            if (emitter->isActiveAndEnabled())
                emitter->advance(dt);
        }
        // Rebuilding comes last, so what the steps, scroll views and emitters changed shows in the
        // same frame.
        for (Widget* w : root->getComponentsInChildren<Widget>()) {
            if (w->changed()) {
                w->rebuild();
                w->clearChanged();
            }
        }
    }
}

void UiSystem::routeInput() {
    Input& input = m_App->input();
    if (input.pointerDown()) {
        Vec2 p{input.pointerPosition().x, input.pointerPosition().y};
        pointerDown(p);
    } else if (input.pointerHeld()) {
        pointerMove({input.pointerPosition().x, input.pointerPosition().y});
    }
    // Tested apart from the branch above, so a press and release within one frame are both
    // handled, in that order.
    if (input.pointerUp())
        pointerUp({input.pointerPosition().x, input.pointerPosition().y});
    if (TextInputField* field = m_Focused.get()) {
        for (const auto& t : input.text())
            field->receiveText(t.m_Text, t.m_Composition, t.m_Cursor);
    }
}

// Collects the virtual size and the camera for a layer. Without a matching camera the default one
// is kept.
UiSystem::CameraView UiSystem::viewFor(gfx::RenderLayer layer) {
    CameraView view;
    GameObject* root = findUiRoot(*m_Scene);
    if (root) {
        if (auto* r = root->getComponent<UiRoot>()) {
            view.m_VirtualWidth = r->fit().m_VirtualWidth;
            view.m_VirtualHeight = r->fit().m_VirtualHeight;
        }
    }
    // Only the Stage layer uses the stage camera; the other layers share the interface camera.
    CameraKind wanted = layer == gfx::RenderLayer::Stage ? CameraKind::Stage : CameraKind::Interface;
    UiCamera* found = nullptr;
    if (root) {
        for (UiCamera* cam : root->getComponentsInChildren<UiCamera>()) {
            if (cam->isActiveAndEnabled() && cam->kind() == wanted) {
                found = cam;
                break;
            }
        }
    }
    // The stage camera may lie outside the root's subtree, so it is also looked for by tag.
    if (!found && wanted == CameraKind::Stage) {
        if (GameObject* main = m_Scene->findWithTag(kMAIN_CAMERA_TAG))
            found = main->getComponent<UiCamera>();
    }
    if (found) {
        view.m_Camera.m_OrthographicSize = found->orthographicSize();
        Vec3 p = found->transform().position();
        // The root's local space is measured in virtual units, so this takes the camera out of
        // world units.
        if (root)
            p = root->transform().inverseTransformPoint(p);
        view.m_Camera.m_X = p.x;
        view.m_Camera.m_Y = p.y;
    }
    return view;
}

Vec2 UiSystem::toVirtual(Vec2 screen, gfx::RenderLayer layer) {
    CameraView view = viewFor(layer);
    gfx::ViewMapping mapping(m_ScreenWidth, m_ScreenHeight, view.m_VirtualWidth, view.m_VirtualHeight,
                             view.m_Camera);
    // The pointer's y runs opposite to the mapping's: on a screen 1280 high, y = 1000 becomes 280.
    gfx::Point p = mapping.toVirtual({screen.x, static_cast<float>(m_ScreenHeight) - screen.y});
    return {p.m_X, p.m_Y};
}

// Tests the enabled touch areas and keeps the one with the greatest key.
std::optional<Hit> UiSystem::hitTest(Vec2 screen) {
    SceneWalk walk = walkScene(*m_Scene);
    std::optional<Vec2> perLayer[gfx::kRENDER_LAYER_COUNT];
    std::optional<HitKey> best;
    Hit hit;
    for (const WalkedObject& w : walk.m_Objects) {
        auto* area = w.m_Object->getComponent<TouchArea>();
        if (!area || !area->enabled())
            continue;
        auto layerIndex = static_cast<size_t>(w.m_Layer);
        // Layers can have different cameras, so the point is converted once for each layer met and
        // then reused.
        if (!perLayer[layerIndex])
            perLayer[layerIndex] = toVirtual(screen, w.m_Layer);
        Vec2 v = *perLayer[layerIndex];
        // The clip rectangle is in virtual units and is tested before the local conversion; the
        // clipped-off part of an area takes no touch.
        if (w.m_Panel && w.m_Panel->m_Clip && !w.m_Panel->m_Clip->m_Rect.contains({v.x, v.y}))
            continue;
        // Moving the point into the object's space lets a rotated or scaled box be tested as a
        // plain rectangle.
        gfx::Point local = inverse(w.m_Transform).apply({v.x, v.y});
        if (!area->box().contains({local.m_X, local.m_Y}))
            continue;
        // The first four parts match the draw key of buildDrawList, so what is drawn on top is hit
        // first; the sequence number settles ties.
        HitKey key{w.m_Layer, w.m_Panel ? w.m_Panel->m_Depth : 0, w.m_Panel ? w.m_Panel->m_Order : 0,
                   areaDepth(*w.m_Object), w.m_Sequence};
        // Panels outside every panel sort as depth 0, order 0.
        if (!best || *best < key) {
            best = key;
            hit = Hit{area, w.m_Object, v};
        }
    }
    if (!best)
        return std::nullopt;
    return hit;
}

GameObject* UiSystem::objectUnderPointer() {
    // Without an app the last point given to pointerDown or pointerMove stands in for the pointer.
    Vec2 p = m_LastScreen;
    if (m_App)
        p = {m_App->input().pointerPosition().x, m_App->input().pointerPosition().y};
    auto hit = hitTest(p);
    return hit ? hit->m_Object : nullptr;
}

// Tells the pressed object's components about a press or release; it does nothing if that object
// is gone.
void UiSystem::sendPress(bool pressed, const Vec2& virtualPoint) {
    GameObject* object = m_Pressed.get();
    if (!object)
        return;
    PointerEvent e{virtualPoint, {}};
    for (auto& weak : interactivesOf(*object)) {
        if (Interactive* c = weak.get())
            c->onPointerPress(pressed, e);
    }
}

void UiSystem::pointerDown(Vec2 screen) {
    // Closes a press whose release never arrived, so its handlers still get their release before
    // the new press begins.
    cancelPress();
    m_LastScreen = screen;
    auto hit = hitTest(screen);
    if (!hit) {
        // A press on empty space takes the focus from the text field.
        setFocusedInput(nullptr);
        return;
    }
    m_Pressed = hit->m_Object;
    // The layer is fixed for the whole press, so later moves go through the same camera whatever
    // lies under the pointer.
    m_PressLayer = renderLayerOf(hit->m_Object->layer());
    m_PressScreen = screen;
    m_LastVirtual = hit->m_Virtual;
    m_DragTarget = dragTargetFrom(hit->m_Object);
    m_Dragging = false;
    m_PressCancelled = false;
    auto* field = hit->m_Object->getComponent<TextInputField>();
    setFocusedInput(field && field->isActiveAndEnabled() ? field : nullptr);
    // Sent last, once the press state is complete, because handlers may destroy the object.
    sendPress(true, hit->m_Virtual);
}

// Before the threshold is reached it only watches the distance; after that it passes on the
// movement since the previous call.
void UiSystem::pointerMove(Vec2 screen) {
    m_LastScreen = screen;
    if (!m_Pressed.get() && !m_DragTarget.get())
        return;
    Vec2 v = toVirtual(screen, m_PressLayer);
    Vec2 delta = v - m_LastVirtual;
    GameObject* target = m_DragTarget.get();
    if (!m_Dragging && target) {
        // The press point is converted again with the present camera, so a camera that moved
        // meanwhile doesn't count as a drag.
        Vec2 start = toVirtual(m_PressScreen, m_PressLayer);
        Vec2 moved = v - start;
        if (std::hypot(moved.x, moved.y) >= kDRAG_THRESHOLD) {
            m_Dragging = true;
            // A drag by another object, such as a container of the pressed one, ends the press. On
            // the same object that happens only if a component asks for it.
            bool takeAway = target != m_Pressed.get();
            for (Interactive* c : target->getComponents<Interactive>()) {
                if (c->isActiveAndEnabled() && c->wantsDrag() && c->dragCancelsPress())
                    takeAway = true;
            }
            if (takeAway && !m_PressCancelled && m_Pressed.get()) {
                // The release goes out before the drag starts, and the flag keeps pointerUp from
                // sending a second release or a click.
                sendPress(false, v);
                m_PressCancelled = true;
            }
            for (auto& weak : interactivesOf(*target)) {
                if (Interactive* c = weak.get(); c && c->wantsDrag())
                    c->onDragStart({v, moved});
            }
            // The next delta is measured from here, so the movement reported at the start isn't
            // sent twice.
            m_LastVirtual = v;
            return;  // the start carries the movement so far
        }
    }
    if (m_Dragging && (target = m_DragTarget.get())) {
        for (auto& weak : interactivesOf(*target)) {
            if (Interactive* c = weak.get(); c && c->wantsDrag())
                c->onDrag({v, delta});
        }
    }
    m_LastVirtual = v;
}

void UiSystem::pointerUp(Vec2 screen) {
    // Passes on the movement since the last call first; it may even start the drag that cancels
    // the click.
    pointerMove(screen);
    Vec2 v = toVirtual(screen, m_PressLayer);
    if (m_Dragging) {
        if (GameObject* target = m_DragTarget.get()) {
            for (auto& weak : interactivesOf(*target)) {
                if (Interactive* c = weak.get(); c && c->wantsDrag())
                    c->onDragEnd({v, {}});
            }
        }
    }
    GameObject* pressed = m_Pressed.get();
    if (pressed && !m_PressCancelled) {
        sendPress(false, v);
        // Tested after the release handlers, so the click depends on what lies under the pointer
        // once they have run. Releasing over a descendant of the pressed object still clicks.
        auto hit = hitTest(screen);
        pressed = m_Pressed.get();  // a press handler may have destroyed it
        if (pressed && hit && (hit->m_Object == pressed || hit->m_Object->isDescendantOf(pressed))) {
            for (auto& weak : interactivesOf(*pressed)) {
                if (Interactive* c = weak.get())
                    c->onPointerClick({v, {}});
            }
        }
    }
    m_Pressed.reset();
    m_DragTarget.reset();
    m_Dragging = false;
    m_PressCancelled = false;
}

// Ends a drag and a press as pointerUp does, but without a click and at the last known point, as
// there is no new position.
void UiSystem::cancelPress() {
    if (m_Dragging) {
        if (GameObject* target = m_DragTarget.get()) {
            for (auto& weak : interactivesOf(*target)) {
                if (Interactive* c = weak.get(); c && c->wantsDrag())
                    c->onDragEnd({m_LastVirtual, {}});
            }
        }
    }
    if (m_Pressed.get() && !m_PressCancelled)
        sendPress(false, m_LastVirtual);
    m_Pressed.reset();
    m_DragTarget.reset();
    m_Dragging = false;
    m_PressCancelled = false;
}

void UiSystem::setFocusedInput(TextInputField* input) {
    TextInputField* old = m_Focused.get();
    if (old == input)
        return;
    // Stored before the callbacks, so code they run already sees the new focus; the old field is
    // told before the new one.
    m_Focused = input;
    if (old)
        old->setFocused(false);
    if (input)
        input->setFocused(true);
}

// Takes the centre of the widget, else of the touch area, else the object's origin, and maps it
// from local to virtual to screen units. An inactive object, or one the walk doesn't reach, gives
// nullopt.
std::optional<Vec2> UiSystem::screenCenterOf(const GameObject& object) {
    if (!object.activeInHierarchy())
        return std::nullopt;
    SceneWalk walk = walkScene(*m_Scene);
    for (const WalkedObject& w : walk.m_Objects) {
        if (w.m_Object != &object)
            continue;
        Vec2 local;
        if (const Widget* widget = object.getComponent<Widget>()) {
            local = widget->localRect().center();
        } else if (const TouchArea* area = object.getComponent<TouchArea>()) {
            local = area->center();
        }
        gfx::Point v = w.m_Transform.apply({local.x, local.y});
        CameraView view = viewFor(w.m_Layer);
        gfx::ViewMapping mapping(m_ScreenWidth, m_ScreenHeight, view.m_VirtualWidth, view.m_VirtualHeight,
                                 view.m_Camera);
        gfx::Point s = mapping.toScreen(v);
        // Flips y back, the reverse of toVirtual.
        return Vec2{s.m_X, static_cast<float>(m_ScreenHeight) - s.m_Y};
    }
    return std::nullopt;
}

Vec2 UiSystem::worldToScreen(Vec3 world, int layer) {
    GameObject* root = findUiRoot(*m_Scene);
    // Without a root, world coordinates are taken as virtual ones.
    Vec3 v = root ? root->transform().inverseTransformPoint(world) : world;
    CameraView view = viewFor(renderLayerOf(layer));
    gfx::ViewMapping mapping(m_ScreenWidth, m_ScreenHeight, view.m_VirtualWidth, view.m_VirtualHeight,
                             view.m_Camera);
    gfx::Point s = mapping.toScreen({v.x, v.y});
    return {s.m_X, static_cast<float>(m_ScreenHeight) - s.m_Y};
}

// The result lies in the plane z = 0 of the root, so a trip through worldToScreen and back loses
// depth.
Vec3 UiSystem::screenToWorld(Vec2 screen, int layer) {
    Vec2 v = toVirtual(screen, renderLayerOf(layer));
    GameObject* root = findUiRoot(*m_Scene);
    return root ? root->transform().transformPoint({v.x, v.y, 0}) : Vec3{v.x, v.y, 0};
}

void UiSystem::buildDrawList(gfx::DrawList& list) {
    list.clear();
    CameraView ui = viewFor(gfx::RenderLayer::UI);
    CameraView stage = viewFor(gfx::RenderLayer::Stage);
    // The virtual size comes from the UI view; both views read it from the same root, and only
    // their cameras differ.
    list.setVirtualSize(ui.m_VirtualWidth, ui.m_VirtualHeight);
    list.uiCamera() = ui.m_Camera;
    list.stageCamera() = stage.m_Camera;
    SceneWalk walk = walkScene(*m_Scene);
    for (const WalkedObject& w : walk.m_Objects) {
        for (Widget* widget : w.m_Object->getComponents<Widget>()) {
            if (!widget->enabled())
                continue;
            // Catches widgets changed since the last step, and those outside the UI root, which
            // step doesn't visit.
            if (widget->changed()) {
                widget->rebuild();
                widget->clearChanged();
            }
            gfx::DrawKey key{w.m_Layer, w.m_Panel ? w.m_Panel->m_Depth : 0,
                             w.m_Panel ? w.m_Panel->m_Order : 0, widget->depth()};
            // Points into the walk, which must therefore stay alive while the widgets draw.
            const gfx::ClipRegion* clip = (w.m_Panel && w.m_Panel->m_Clip) ? &*w.m_Panel->m_Clip : nullptr;
            DrawContext ctx{list, key, w.m_Transform, clip, w.m_Alpha};
            // Skips nearly invisible widgets, but only after the rebuild, so they are up to date
            // when they fade in.
            if (ctx.m_Alpha <= 0.001f)
                continue;
            widget->draw(ctx);
        }
    }
    list.finish();
}

// Stepped components register while they are enabled.
void Stepped::onEnable() {
    // A component enabled while no system exists isn't registered.
    if (UiSystem* ui = UiSystem::current())
        ui->addStepped(this);
}
void Stepped::onDisable() {
    if (UiSystem* ui = UiSystem::current())
        ui->removeStepped(this);
}
// Keeps a destroyed component out of the list; if onDisable has already removed it, this finds
// nothing and does nothing.
void Stepped::onDestroy() {
    if (UiSystem* ui = UiSystem::current())
        ui->removeStepped(this);
}

}  // namespace engine::ui
