// The look of the shared popups and overlays: sizes, depths, sprites and positions.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/gfx/atlas.h"
#include "engine/gfx/texture.h"
#include "engine/res/resources.h"
#include "engine/ui/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/sprite.h"
#include "engine/ui/touch_area.h"
#include "engine/ui/widget.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/boot/boot_seams.h"
#include "game/frame/fixed_position.h"
#include "game/frame/fixed_ratio.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/ui_base_network_progress.h"
#include "game/frame/popups/ui_fade.h"
#include "game/frame/popups/ui_popup.h"
#include "game/frame/popups/ui_popup_button.h"
#include "game/frame/popups/ui_toast.h"
#include "game/frame/popups/ui_touch_effect.h"
#include "game/screens/common/common_templates.h"
#include "game/screens/common/ui_asset_direction.h"
#include "game/screens/parts/template_parts.h"
#include "game/tables/constants.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;
namespace gfx = engine::gfx;

// The overlays are ordered by panel depth: popup, toast, fade, touch blocker, network progress,
// touch effect. The diary's panels, at 105 to 480, stay below all of them. Keep this order when
// changing a value; the steps of 100 leave room for a layer in between.
constexpr int kDEPTH_POPUP = 500;
constexpr int kDEPTH_TOAST = 600;
constexpr int kDEPTH_FADE = 700;
constexpr int kDEPTH_TOUCH_IGNORE = 800;
constexpr int kDEPTH_NETWORK = 900;
constexpr int kDEPTH_TOUCH_EFFECT = 1000;
// This is the press box of a full-screen cover. The dim and fade sprites below repeat 720 by 1280
// as plain numbers, so change them together.
constexpr float kGAME_WIDTH = 720;
constexpr float kGAME_HEIGHT = 1280;
constexpr int kASSET_DIRECTION_POOL = 1;

// The shared popups are built at boot, before any content bundle is loaded: when the bundles' common atlas
// is not there yet, their sprites take the package's copy of it.
ui::Sprite* AddSprite(GameObject* object, const char* spriteName, int width, int height, int depth,
                      ui::SpriteType type = ui::SpriteType::Sliced) {
    // The atlas is asked for on each call and the choice is made per sprite at build time. A
    // template built after the bundle has arrived takes the bundle's sprites, while one built
    // before it keeps the package's copy.
    if (SpriteManager::Instance()->LoadAtlas(SpriteManager::kCOMMON_ATLAST_NAME))
        return parts::AddSprite(object, spriteName, width, height, depth, type);
    return parts::AddPackageSprite(object, spriteName, width, height, depth, type);
}

// The game area's size, stretched by the screen ratio: covers a taller or a wider screen whole.
void FitToScreen(GameObject* object) {
    object->addComponent<FixedRatio>()->m_Type = FixedRatio::kTYPE::FitToRatio;
}

// A full-screen child: a dim or a backdrop that takes every press.
GameObject* AddScreenCover(GameObject* parent, const char* name) {
    GameObject* cover = parts::Child(parent, name);
    // The box covers the unstretched game area only. The FixedRatio added next takes care of
    // screens with another ratio, so a cover needs both.
    cover->addComponent<ui::TouchArea>()->setBox({0, 0}, {kGAME_WIDTH, kGAME_HEIGHT});
    FitToScreen(cover);
    return cover;
}

// Builds one popup button, either through its registered path or through the m_ButtonTemplate that
// BuildPopup sets. The two looks are only stored in the layer here: the button leaves gray, with
// no caption text set.
GameObject* BuildPopUpButton(GameObject* parent) {
    GameObject* root = GameObject::create("UIPopUpButton", parent);
    auto* layer = root->addComponent<UIPopUpButton>();
    layer->m_ButtonSprite = AddSprite(root, "bt_gray", 240, 84, 10);
    root->addComponent<ui::TouchArea>()->setBox({0, 0}, {240, 84});
    layer->m_Button = root->addComponent<ui::Button>();
    root->addComponent<ui::PressedOffset>();
    GameObject* caption = GameObject::create("Label", root);
    layer->m_ButtonLabelText = parts::AddLabel(caption, 30, 220, 60, 11);
    layer->m_ButtonLabelText->setEffect(ui::LabelEffect::Outline);
    UIPopUpSpriteButtonData cancel;
    cancel.m_ButtonSpriteName = "bt_gray";
    cancel.m_SpriteIndex = 0;
    cancel.m_Explain = "cancel";
    cancel.m_FontColor = gfx::Color::white();
    cancel.m_FontEffectColor = {0.35f, 0.35f, 0.4f, 1};
    UIPopUpSpriteButtonData confirm;
    confirm.m_ButtonSpriteName = "bt_purple";
    confirm.m_SpriteIndex = 1;
    confirm.m_Explain = "confirm";
    confirm.m_FontColor = gfx::Color::white();
    confirm.m_FontEffectColor = {0.36f, 0.2f, 0.55f, 1};
    // The m_SpriteIndex values given above match the places in this list, 0 for cancel and 1 for
    // confirm. A further look should continue both.
    layer->m_ButtonSpriteList = {cancel, confirm};
    return root;
}

// Stacks the popup by sprite depth: the dim at 0, the frame at 1, the message at 2, and the
// buttons at 10 and 11. No button is made here; the layer gets the parent, the positions for one
// or two buttons and the function that builds them.
GameObject* BuildPopup(GameObject* parent) {
    GameObject* root = GameObject::create("UIPopup", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_POPUP);
    auto* layer = root->addComponent<UIPopUp>();
    GameObject* dim = AddScreenCover(root, "Dim");
    AddSprite(dim, "white", 720, 1280, 0, ui::SpriteType::Simple)->setColor({0, 0, 0, 0.6f});
    GameObject* frame = GameObject::create("Frame", root);
    AddSprite(frame, "popup_frame", 600, 420, 1);
    GameObject* message = GameObject::create("Message", root);
    message->transform().setLocalPosition({0, 50, 0});
    layer->m_LabelText = parts::AddLabel(message, 30, 520, 220, 2);
    // A long message shrinks instead of growing over the buttons. Measured from the centres, its
    // box reaches from -60 up to 160, and the buttons' upper edge is at -130 + 42 = -88.
    layer->m_LabelText->setOverflow(ui::Overflow::ShrinkContent);
    layer->m_LabelText->setAlign(ui::TextAlign::Center);
    GameObject* buttons = GameObject::create("Buttons", root);
    layer->m_ButtonParent = &buttons->transform();
    layer->m_OneButtonPos = {0, -130, 0};
    // The centres are 270 apart and a button is 240 wide, so a gap of 30 remains. The pair spans
    // -255 to 255, which fits the frame's 600.
    layer->m_TwoButtonPos = {engine::Vec3{-135, -130, 0}, engine::Vec3{135, -130, 0}};
    layer->m_ButtonTemplate = BuildPopUpButton;
    return root;
}

// The layer sits on the outer object, while the panel and the animator share the child "Root",
// with the bar and its text on or below it. m_RootOfPanel therefore points to the child's panel,
// not to the outer one.
GameObject* BuildToast(GameObject* parent) {
    GameObject* root = GameObject::create("UIToast", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_TOAST);
    auto* layer = root->addComponent<UIToast>();
    GameObject* visible = GameObject::create("Root", root);
    layer->m_RootOfPanel = visible->addComponent<ui::Panel>();
    layer->m_RootOfPanel->setDepth(kDEPTH_TOAST);
    visible->transform().setLocalPosition({0, -420, 0});
    visible->addComponent<FixedPosition>()->m_Type = FixedPosition::kTYPE::Bottom;
    layer->m_SpriteBG = AddSprite(visible, "plate_dark", 560, 80, 0);
    GameObject* text = GameObject::create("Label", visible);
    layer->m_LabelText = parts::AddLabel(text, 28, 520, 60, 1);
    layer->m_LabelText->setColor(gfx::Color::white());
    // Fade in, hold, fade out; the end event returns the toast to its pool.
    auto clip = std::make_shared<ui::AnimationClip>();
    clip->m_Name = "Toast";
    clip->m_Length = 2.0f;
    // Alpha climbs from 0 to 1 in the first 0.2 s, stays full for 1.5 s and falls back to 0
    // between 1.7 s and 2.0 s.
    clip->m_Tracks.push_back({"", ui::AnimatedProperty::Alpha, {{0, 0}, {0.2f, 1}, {1.7f, 1}, {2.0f, 0}}});
    // The event time equals the clip's length and the last alpha key, so the toast is handed back
    // only once it has faded out. Change the three together.
    clip->m_Events.push_back({2.0f, "EndCallback"});
    auto* animator = visible->addComponent<ui::Animator>();
    animator->addClip(clip, "Toast");
    animator->setDefaultClip("Toast");
    animator->setPlayOnEnable(true);
    // The handler keeps a bare pointer to the layer. That holds because the animator is on a child
    // of the layer's own object.
    animator->addEventHandler("EndCallback", [layer] { layer->EndCallback(); });
    return root;
}

// Splits blocking from showing: the blocker is active as soon as the object is, while the spinner
// is a separate, inactive child kept in m_Root. The layer can thus stop presses without showing
// the dots.
GameObject* BuildNetworkProgress(GameObject* parent) {
    GameObject* root = GameObject::create("UINetworkProgress", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_NETWORK);
    auto* layer = root->addComponent<UINetworkProgress>();
    AddScreenCover(root, "Blocker");
    // The spinner: three dots that light up in turn on a dark rounded plate.
    GameObject* spinner = GameObject::create("Spinner", root);
    AddSprite(spinner, "plate_dark", 132, 60, 1)->setColor({0, 0, 0, 0.55f});
    auto clip = std::make_shared<ui::AnimationClip>();
    clip->m_Name = "Spin";
    clip->m_Length = 0.9f;
    clip->m_Wrap = ui::AnimationWrap::Loop;
    for (int i = 0; i < 3; ++i) {
        // The same string names the child and the clip's track. If they differ, the animator has
        // no dot to drive.
        std::string name = "Dot" + std::to_string(i);
        AddSprite(parts::Child(spinner, name, -32.0f + 32.0f * i, 0), "dot", 16, 16, 2,
                  ui::SpriteType::Simple);
        // Dot i is fully lit at 0.3 * i, that is at 0, 0.3 and 0.6 s, and is dim again 0.3 s
        // later. The last one ends exactly at the clip's 0.9 s.
        float lit = 0.3f * i;
        // The first and last values of a track agree, so the loop restarts without a jump. Dot 0
        // starts and ends at 1, dots 1 and 2 at 0.3. Dot 1, for example, gets 0.3 at 0 s, 1 at 0.3
        // s, 0.3 at 0.6 s and 0.3 at 0.9 s.
        clip->m_Tracks.push_back(
            {name,
             ui::AnimatedProperty::Alpha,
             {{0, i == 0 ? 1.0f : 0.3f}, {lit, 1}, {lit + 0.3f, 0.3f}, {0.9f, i == 0 ? 1.0f : 0.3f}}});
    }
    auto* animator = spinner->addComponent<ui::Animator>();
    animator->addClip(clip, "Spin");
    animator->setDefaultClip("Spin");
    animator->setPlayOnEnable(true);
    // Switched off after the animator is set to play on enable, so activating m_Root is enough to
    // start the dots.
    spinner->setActive(false);
    layer->m_Root = spinner;
    return root;
}

// The sprite is white and tinted black, so its colour is free to change through m_SpriteBG. The
// object that carries it also takes the presses meant for the screens below.
GameObject* BuildFade(GameObject* parent) {
    GameObject* root = GameObject::create("UIFade", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_FADE);
    auto* layer = root->addComponent<UIFade>();
    GameObject* cover = AddScreenCover(root, "Background");
    layer->m_SpriteBG = AddSprite(cover, "white", 720, 1280, 0, ui::SpriteType::Simple);
    layer->m_SpriteBG->setColor(gfx::Color::black());
    return root;
}

// A cover without a sprite: it draws nothing and only its touch area works. It blocks the popups
// and the fade but lies below the network progress.
GameObject* BuildTouchIgnore(GameObject* parent) {
    GameObject* root = GameObject::create("UITouchIgnore", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_TOUCH_IGNORE);
    root->addComponent<UITouchIgnore>();
    AddScreenCover(root, "Blocker");
    return root;
}

GameObject* BuildTouchEffect(GameObject* parent) {
    GameObject* root = GameObject::create("UITouchEffect", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_TOUCH_EFFECT);
    auto* effect = root->addComponent<UITouchEffect>();
    auto* particle = root->addComponent<ui::ParticleEmitter>();
    ui::ParticleSettings& s = particle->settings();
    s.m_Duration = 0.3f;
    // With no steady emission, the burst alone makes the effect: 8 particles at once, which live
    // 0.25 to 0.4 s and shrink from 14 to 4.
    s.m_EmissionRate = 0;
    s.m_Burst = 8;
    s.m_LifeMin = 0.25f;
    s.m_LifeMax = 0.4f;
    s.m_SpeedMin = 80;
    s.m_SpeedMax = 160;
    s.m_SizeStart = 14;
    s.m_SizeEnd = 4;
    particle->setColor({1, 0.92f, 0.7f, 1});
    particle->setTexture(parts::ParticleTexture("particle_dot"));
    // Activating the object must not fire a burst by itself; the start is left to the holder of
    // m_Particle.
    particle->setPlayOnEnable(false);
    effect->m_Particle = particle;
    return root;
}

// Calls parts::AddSprite directly, without the package fallback of the local AddSprite. Unlike the
// overlays, the marker gets no panel of its own and so has no place in the depth order above.
GameObject* BuildAssetDirection(GameObject* parent) {
    GameObject* root = GameObject::create("UIAssetDirection", parent);
    auto* marker = root->addComponent<UIAssetDirection>();
    marker->m_SpriteOfItem =
        parts::AddSprite(parts::Child(root, "Item", -30, 0), "", 48, 48, 1, ui::SpriteType::Simple);
    marker->m_LabelOfQty =
        parts::AddLabel(parts::Child(root, "Qty", 34, 0), 26, 90, 36, 2, gfx::Color::white());
    marker->m_LabelOfQty->setEffect(ui::LabelEffect::Outline);
    // Left alignment keeps the first digit next to the icon, however long the number is.
    marker->m_LabelOfQty->setAlign(ui::TextAlign::Left);
    return root;
}

// Kept as a named function, because IsCreateAssetDirectionPool recognises it by its address; a
// lambda could not be found again that way.
void CreateAssetDirectionPool() {
    PoolManager::Instance()->Create<UIAssetDirection>(Constants::kPATH_UI_ASSET_DIRECTION,
                                                      kASSET_DIRECTION_POOL);
}

// target gives null unless the action holds a plain function pointer of exactly this type, so
// entries that hold lambdas are passed over before the addresses are compared.
bool IsCreateAssetDirectionPool(const Action& create) {
    auto* function = create.target<void (*)()>();
    return function && *function == &CreateAssetDirectionPool;
}

}  // namespace

// Hands over build functions; no popup is built here. The marker's template and its pool use the
// same path, so keep both on one constant.
void RegisterCommonTemplates() {
    engine::Resources::registerTemplate(Constants::kPATH_UI_ASSET_DIRECTION, BuildAssetDirection);
    // Boot makes the marker's pool at every start; added once, however often the templates are registered.
    auto& pools = BootSeams::Get().m_CreateGamePools;
    // The first call finds no such entry and adds it; a second call finds it and skips. Without
    // the check boot would create the pool twice.
    if (std::none_of(pools.begin(), pools.end(), IsCreateAssetDirectionPool))
        pools.push_back(&CreateAssetDirectionPool);
    engine::Resources::registerTemplate(Constants::kPATH_UI_POPUP, BuildPopup);
    engine::Resources::registerTemplate(Constants::kPATH_UI_POP_UP_BUTTON, BuildPopUpButton);
    engine::Resources::registerTemplate(Constants::kPATH_UI_TOAST, BuildToast);
    engine::Resources::registerTemplate(Constants::kPATH_UI_NETWORK_PROGRESS, BuildNetworkProgress);
    engine::Resources::registerTemplate(Constants::kPATH_UI_FADE, BuildFade);
    engine::Resources::registerTemplate(Constants::kPATH_UI_TOUCH_IGNORE, BuildTouchIgnore);
    engine::Resources::registerTemplate(Constants::kPATH_UI_TOUCH_EFFECT, BuildTouchEffect);
}
