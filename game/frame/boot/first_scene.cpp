/*
 * Builds the objects that boot later finds by tag, then adds the boot component that starts the
 * game.
 */
#include "game/frame/boot/first_scene.h"

#include "engine/audio/audio_source.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_root.h"
#include "game/frame/boot/initialization.h"
#include "game/frame/k_tag.h"

namespace {
// Name and tag both come from the enum's name, so a lookup with the same kTAG value matches the
// object.
engine::GameObject* Tagged(kTAG tag, engine::GameObject* parent = nullptr) {
    engine::GameObject* object = engine::GameObject::create(std::string(engine::enumName(tag)), parent);
    object->setTag(std::string(engine::enumName(tag)));
    return object;
}
}  // namespace

Initialization* FirstScene::Build() {
    engine::GameObject* uiRoot = Tagged(kTAG::UIRoot);
    uiRoot->addComponent<engine::ui::UiRoot>();
    engine::GameObject::create("UICamera", uiRoot)->addComponent<engine::ui::UiCamera>();
    Tagged(kTAG::MainCamera)->addComponent<engine::ui::UiCamera>(engine::ui::CameraKind::Stage);
    Tagged(kTAG::AudioSourceForBGM)->addComponent<engine::AudioSource>();
    Tagged(kTAG::AudioSourceForEffect)->addComponent<engine::AudioSource>();
    Tagged(kTAG::AudioSourceForStoryEffect)->addComponent<engine::AudioSource>();
    // Must stay last: Initialization's onCreate hands kTAG::UIRoot to the GameManager and the
    // pools at once, and StartGame passes on the audio source tags, so those objects have to exist
    // by then.
    return Tagged(kTAG::Initialization)->addComponent<Initialization>();
}
