/*
 * Translates layer names to object layer numbers, and those numbers to the layers the renderer
 * draws.
 */
#include "engine/ui/render_layer.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine::ui {

gfx::RenderLayer renderLayerOf(int objectLayer) {
    switch (objectLayer) {
        case kLAYER_STAGE:
            return gfx::RenderLayer::Stage;
        case kLAYER_POPUP:
            return gfx::RenderLayer::Popup;
        // Any number without a case of its own draws as UI, kLAYER_UI included.
        default:
            return gfx::RenderLayer::UI;
    }
}

std::optional<int> layerNamed(std::string_view name) {
    if (name == "UI")
        return kLAYER_UI;
    if (name == "Stage")
        return kLAYER_STAGE;
    if (name == "Popup")
        return kLAYER_POPUP;
    return std::nullopt;
}

bool setLayerRecursively(GameObject& object, std::string_view name) {
    auto layer = layerNamed(name);
    // The name is resolved before anything is touched, so an unknown one leaves the whole tree on
    // its old layers.
    if (!layer) {
        logWarning("ui: unknown render layer '" + std::string(name) + "' for " + object.name());
        return false;
    }
    object.setLayerRecursively(*layer);
    return true;
}

}  // namespace engine::ui
