// Layout of the illustration, screen-effect and choice layers: depths above the characters and below the
// text box for illustrations, above the text box for the screen effect and the choices.
#include "game/screens/story/director_templates.h"

#include "game/screens/parts/template_parts.h"

#include "engine/core/game_object.h"
#include "engine/res/resources.h"
#include "engine/ui/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/render_layer.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/touch_area.h"
#include "engine/video/video_player.h"
#include "game/stage/effect/ui_custom_screen_eff.h"
#include "game/stage/effect/ui_screen_effect.h"
#include "game/stage/illust/ui_base_illust_slot.h"
#include "game/stage/illust/ui_illust.h"
#include "game/stage/select/ui_select.h"
#include "game/stage/select/ui_select_slot.h"
#include "game/stage/select/ui_select_timer.h"

namespace DirectorTemplates {
namespace {

using engine::GameObject;
namespace ui = engine::ui;

// These depths share one scale with the other story layers: characters lie at 10 and the text box
// at 40, so 20 falls between them and 60 clears both, while the log at 200 covers every depth
// listed here.
constexpr int kILLUST_DEPTH = 20;
constexpr int kSCREEN_EFFECT_DEPTH = 60;
constexpr int kSELECT_DEPTH = 70;
// One above the choices, so the time bar draws over them where they meet.
constexpr int kSELECT_TIMER_DEPTH = 71;
constexpr int kOPTION_W = 360;
constexpr int kOPTION_H = 72;
// Strip kept free at the right of an option for its mark; the label's width and offset are derived
// from it, so a change here moves both.
constexpr int kMARK_W = 96;
// Choices are navy bars with a gold rim and white text: they read over any scene and character.
const engine::gfx::Color kTEXT_COLOR{1, 1, 1, 1};

// Builds only the panel and the layer. The slots come from the template named in m_SlotTemplate,
// so kILLUST_SLOT has to be registered before the layer asks for one.
GameObject* BuildIllust(GameObject* parent) {
    GameObject* root = GameObject::create("UIIllust", parent);
    root->addComponent<ui::Panel>()->setDepth(kILLUST_DEPTH);
    auto* layer = root->addComponent<UIIllust>();
    layer->m_SlotTemplate = kILLUST_SLOT;
    root->setLayerRecursively(ui::kLAYER_UI);
    return root;
}

// One slot carries both a still picture and a video. The picture widget starts disabled, the video
// child inactive and the root inactive, so a new slot shows nothing until it is filled and
// switched on.
GameObject* BuildIllustSlot(GameObject* parent) {
    GameObject* root = GameObject::create("UIIllustSlot", parent);
    auto* slot = root->addComponent<UIIllustSlot>();
    slot->m_Panel = root->addComponent<ui::Panel>();
    GameObject* picture = parts::Child(root, "Texture");
    slot->m_Texture = picture->addComponent<ui::TextureWidget>();
    slot->m_Texture->setEnabled(false);
    GameObject* video = parts::Child(root, "Video");
    slot->m_VideoPlayer = video->addComponent<engine::VideoPlayer>();
    // Playback is tied to enabling: the Video child is switched off below, and activating it
    // through m_RootOfVideo starts the looping clip without a separate play call.
    slot->m_VideoPlayer->m_PlayOnEnable = true;
    slot->m_VideoPlayer->setLoop(true);
    slot->m_VideoTexture = video->addComponent<ui::TextureWidget>();
    slot->m_VideoTexture->setSize(720, 1280);
    video->setActive(false);
    slot->m_RootOfVideo = video;
    slot->m_IsUseVideo = true;
    GameObject* box = parts::Child(root, "BoxCollider");
    box->addComponent<ui::TouchArea>();
    auto* button = box->addComponent<ui::Button>();
    // The handler holds a weak handle instead of the raw pointer, so a click that arrives after
    // the slot is gone finds null and does nothing.
    button->addOnClick([weak = engine::Weak<UIIllustSlot>(slot)] {
        if (UIIllustSlot* s = weak.get())
            s->OnTouch();
    });
    slot->m_BoxCollider = box;
    // Runs after the last child is added, because the walk can only reach children that already
    // exist.
    root->setLayerRecursively(ui::kLAYER_UI);
    root->setActive(false);
    return root;
}

// Fades the child called "Flash" from alpha 1 to 0 in half a second. The track finds its target by
// that name, so it must stay equal to the child's name in BuildScreenEffect.
std::shared_ptr<ui::AnimationClip> FlashClip() {
    auto clip = std::make_shared<ui::AnimationClip>();
    clip->m_Name = "FlashOut";
    clip->m_Length = 0.5f;
    clip->m_Tracks.push_back({"Flash", ui::AnimatedProperty::Alpha, {{0, 1}, {0.5f, 0}}});
    return clip;
}

GameObject* BuildScreenEffect(GameObject* parent) {
    GameObject* root = GameObject::create("UIScreenEffect", parent);
    root->addComponent<ui::Panel>()->setDepth(kSCREEN_EFFECT_DEPTH);
    auto* layer = root->addComponent<UIScreenEffect>();
    GameObject* picture = parts::Child(root, "Texture");
    layer->m_Texture = picture->addComponent<ui::TextureWidget>();
    layer->m_Texture->setEnabled(false);
    // Alpha 0 is both the starting state and the clip's last key, so the white sheet is invisible
    // before a flash and again after it. Its height of 1560 exceeds the 1280 game area by 280.
    parts::AddPlain(parts::Child(root, "Flash"), engine::gfx::Color::white(), 720, 1560, 0)->setAlpha(0);
    layer->m_Animation = root->addComponent<ui::Animator>();
    layer->kFLASH_OUT_CLIP = FlashClip();
    layer->m_IsUseAnimation = true;
    // The effect goes to the stage render layer, as the background does; the other templates built
    // here go to the UI layer.
    root->setLayerRecursively(ui::kLAYER_STAGE);
    return root;
}

// The component's duration and the emitter's m_Duration are separate values, both 1.2; change them
// together to keep the effect as long as its emission.
GameObject* BuildSparkle(GameObject* parent) {
    GameObject* root = GameObject::create("fx_custom_sparkle", parent);
    auto* effect = root->addComponent<UICustomScreenEff>();
    effect->duration = 1.2f;
    auto* particle = root->addComponent<ui::ParticleEmitter>();
    ui::ParticleSettings& s = particle->settings();
    s.m_Duration = 1.2f;
    s.m_EmissionRate = 40;
    s.m_LifeMin = 0.4f;
    s.m_LifeMax = 0.9f;
    s.m_SpeedMin = 40;
    s.m_SpeedMax = 120;
    s.m_SizeStart = 18;
    s.m_SizeEnd = 2;
    particle->setColor({1, 0.95f, 0.75f, 1});
    root->setLayerRecursively(ui::kLAYER_UI);
    return root;
}

// Builds the frame around the choices: the hint button and the tip, both inactive until the layer
// shows them. The options themselves come from the template named in m_SlotTemplate.
GameObject* BuildSelect(GameObject* parent) {
    GameObject* root = GameObject::create("UISelect", parent);
    root->addComponent<ui::Panel>()->setDepth(kSELECT_DEPTH);
    auto* layer = root->addComponent<UISelect>();
    layer->m_SlotTemplate = kSELECT_SLOT;
    GameObject* hint = parts::Child(root, "HintButton", 290, 420);
    // Centred at x 290 and 88 wide, the button spans 246 to 334, inside the screen's half width of
    // 360.
    parts::AddSprite(hint, "hint_button", 88, 88, 2, ui::SpriteType::Simple);
    parts::AddButton(hint, 88, 88, [weak = engine::Weak<UISelect>(layer)] {
        if (UISelect* select = weak.get())
            select->OnTouchHint();
    });
    hint->setActive(false);
    layer->m_RootOfHint = hint;
    // The tip points at the options; it has no words, so it reads the same in every language.
    GameObject* tip = parts::Child(root, "Tip", 130, 420);
    // At x 130 and 180 wide, the tip spans 40 to 220, which leaves 26 before the hint button.
    parts::AddSprite(tip, "select_tip", 180, 88, 2, ui::SpriteType::Simple);
    tip->setActive(false);
    layer->m_Tip = tip;
    layer->m_TipDisableTime = 3.0f;
    root->setLayerRecursively(ui::kLAYER_UI);
    return root;
}

// An option button: the label on the left, the mark of what the option needs on the right. The width keeps
// the third button of the staircase (its centre 140 px right of the first's) inside the 720-wide screen.
GameObject* BuildSelectSlot(GameObject* parent) {
    GameObject* root = GameObject::create("UISelectSlot", parent);
    auto* slot = root->addComponent<UISelectSlot>();
    parts::AddSprite(root, "select_box", kOPTION_W, kOPTION_H, 0);
    parts::AddButton(root, kOPTION_W, kOPTION_H, [weak = engine::Weak<UISelectSlot>(slot)] {
        if (UISelectSlot* s = weak.get())
            s->OnTouch();
    });
    // The label centre moves left by half the mark's width, to -48, and the width is 360 - 96 - 24
    // = 240. The text therefore spans -168 to 72, 12 in from the button's left edge at -180.
    constexpr float kLABEL_X = -kMARK_W / 2.0f;
    constexpr int kLABEL_W = kOPTION_W - kMARK_W - 24;
    slot->m_LabelOfOption =
        parts::AddLabel(parts::Child(root, "Label", kLABEL_X), 26, kLABEL_W, kOPTION_H - 10, 2, kTEXT_COLOR);
    slot->m_LabelOfOption->setAlign(ui::TextAlign::Center);
    slot->m_LabelOfOption->setOverflow(ui::Overflow::ShrinkContent);

    // 180 - 48 - 8 = 124, so a mark 96 wide spans 76 to 172: 4 clear of the label and 8 in from
    // the right edge. Price, bought, ad and object all use this x, so two shown at once would
    // overlap.
    constexpr float kMARK_X = kOPTION_W / 2.0f - kMARK_W / 2.0f - 8;
    GameObject* price = parts::Child(root, "Price", kMARK_X);
    slot->m_SpriteOfPriceBG = parts::AddSprite(price, "select_jem", kMARK_W, 44, 2);
    // On the plate of 96, the icon covers -38 to -6 and the quantity -4 to 40, both measured from
    // the plate's centre.
    slot->m_SpriteOfPrice =
        parts::AddSprite(parts::Child(price, "Icon", -22), "episode_jem", 32, 32, 3, ui::SpriteType::Simple);
    slot->m_LabelOfPrice = parts::AddLabel(parts::Child(price, "Qty", 18), 24, 44, 34, 3, {1, 1, 1, 1});
    slot->m_RootOfPrice = price;
    GameObject* bought = parts::Child(root, "Bought", kMARK_X);
    parts::AddSprite(bought, "bought_mark", 44, 44, 2, ui::SpriteType::Simple);
    slot->m_RootOfBought = bought;
    GameObject* ad = parts::Child(root, "AdMark", kMARK_X);
    parts::AddSprite(ad, "ad_mark", 44, 44, 2, ui::SpriteType::Simple);
    slot->m_RootOfAd = ad;
    // This mark sits on the top left corner at (-158, 26). Being 40 high it reaches y 46, 10 above
    // the button's edge at 36, and depth 4 keeps it over the label and the other marks.
    GameObject* hintMark = parts::Child(root, "HintMark", -kOPTION_W / 2.0f + 22, kOPTION_H / 2.0f - 10);
    parts::AddSprite(hintMark, "select_hint_mark", 40, 40, 4, ui::SpriteType::Simple);
    slot->m_RootOfHint = hintMark;
    GameObject* object = parts::Child(root, "Object", kMARK_X, 8);
    // The sprite gets a size and depth but no picture name, since the object to show is not known
    // while the template is built.
    slot->m_SpriteOfObject = object->addComponent<ui::Sprite>();
    slot->m_SpriteOfObject->setSize(44, 44);
    slot->m_SpriteOfObject->setDepth(2);
    GameObject* state = parts::Child(object, "State", 20, 10);
    parts::AddSprite(state, "bought_mark", 22, 22, 3, ui::SpriteType::Simple);
    slot->m_RootOfObjectState = state;
    // The object lies at y 8 and this label 34 below it, at -26; with a height of 20 its lower
    // edge meets the button's bottom at -36.
    slot->m_LabelOfObjectState =
        parts::AddLabel(parts::Child(object, "StateLabel", 0, -34), 16, kMARK_W, 20, 3, kTEXT_COLOR);
    slot->m_LabelOfObjectState->setAlign(ui::TextAlign::Center);
    slot->m_RootOfObject = object;
    // A fresh slot shows only its box and label. The object's state mark and state label have no
    // switch of their own here; they are hidden through their parent.
    for (GameObject* mark : {price, bought, ad, hintMark, object})
        mark->setActive(false);
    root->setLayerRecursively(ui::kLAYER_UI);
    root->setActive(false);
    return root;
}

GameObject* BuildSelectTimer(GameObject* parent) {
    GameObject* root = GameObject::create("UISelectTimer", parent);
    root->addComponent<ui::Panel>()->setDepth(kSELECT_TIMER_DEPTH);
    auto* timer = root->addComponent<UISelectTimer>();
    GameObject* slider = parts::Child(root, "Slider", 0, 300);
    parts::AddSprite(parts::Child(slider, "Back"), "gauge_bg", 560, 20, 0);
    // The layer keeps the filled bar, not the backing, so the bar can drain while the backing
    // stays whole. The backing of 560 x 20 leaves a rim of 4 at each side and 3 above and below
    // the bar of 552 x 14.
    timer->m_Slider = parts::AddSprite(slider, "timer_bar", 552, 14, 1, ui::SpriteType::Filled);
    root->setLayerRecursively(ui::kLAYER_UI);
    return root;
}

}  // namespace

// Binds each path to its builder; no builder is called here. The two slot paths matter as much as
// the layers, because the illustration and choice layers refer to their slots by path alone.
void Register() {
    engine::Resources::registerTemplate(kSELECT, BuildSelect);
    engine::Resources::registerTemplate(kSELECT_SLOT, BuildSelectSlot);
    engine::Resources::registerTemplate(kSELECT_TIMER, BuildSelectTimer);
    engine::Resources::registerTemplate(kILLUST, BuildIllust);
    engine::Resources::registerTemplate(kILLUST_SLOT, BuildIllustSlot);
    engine::Resources::registerTemplate(kSCREEN_EFFECT, BuildScreenEffect);
    engine::Resources::registerTemplate(kCUSTOM_SPARKLE, BuildSparkle);
}

}  // namespace DirectorTemplates
