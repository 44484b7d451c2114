#pragma once
// One walk over the interface tree gives both the draw order and the hit test order: every active object
// under the UI root, parents before children, siblings in order, each with its transform into the virtual
// units of its camera, its panel and its final alpha.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/geometry.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace engine::ui {

class Panel;

struct PanelState {
    const Panel* m_Panel = nullptr;  // nullptr: the implicit panel of objects outside every panel
    int m_Depth = 0;
    uint32_t m_Order = 0;  // panels in tree order
    float m_Alpha = 1.0f;
    std::optional<gfx::ClipRegion> m_Clip;  // in virtual units
};

struct WalkedObject {
    GameObject* m_Object = nullptr;
    gfx::Affine2D m_Transform;  // object local -> virtual units
    const PanelState* m_Panel = nullptr;
    gfx::RenderLayer m_Layer = gfx::RenderLayer::UI;
    float m_Alpha = 1.0f;  // final alpha of the nearest widget or panel above, this object's widget included
    uint32_t m_Sequence = 0;
};

struct SceneWalk {
    std::vector<PanelState> m_Panels;  // stable addresses: reserved before the walk
    std::vector<WalkedObject> m_Objects;
};

// Walks from the UI root of the scene (or every root when there is none).
SceneWalk walkScene(Scene& scene);
// Affine of an object's transform relative to its parent.
gfx::Affine2D localAffine(const GameObject& object);
// The UI root object of a scene, or nullptr.
GameObject* findUiRoot(Scene& scene);

gfx::Affine2D inverse(const gfx::Affine2D& m);

}  // namespace engine::ui
