// Layout of the illustration, screen-effect and choice layers: depths above the characters and below the
// text box for illustrations, above the text box for the screen effect and the choices.
#include "game/screens/story/director_templates.h"

#include "engine/core/game_object.h"
#include "engine/gfx/texture.h"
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

constexpr int kILLUST_DEPTH = 20;
constexpr int kSCREEN_EFFECT_DEPTH = 60;
constexpr int kSELECT_DEPTH = 70;
constexpr int kSELECT_TIMER_DEPTH = 71;
const engine::gfx::Color kOPTION_COLOR{0.98f, 0.96f, 0.9f, 0.95f};
const engine::gfx::Color kTEXT_COLOR{0.15f, 0.12f, 0.1f, 1.0f};

GameObject* Child(const char* name, GameObject* parent, float x = 0, float y = 0, bool active = true) {
    GameObject* o = GameObject::create(name, parent);
    o->transform().setLocalPosition({x, y, 0});
    o->setActive(active);
    return o;
}

ui::Label* Caption(GameObject* o, int size, int width, int depth) {
    auto* label = o->addComponent<ui::Label>();
    label->setFontSize(size);
    label->setSize(width, size + 8);
    label->setDepth(depth);
    label->setColor(kTEXT_COLOR);
    return label;
}

GameObject* BuildIllust(GameObject* parent) {
    GameObject* root = GameObject::create("UIIllust", parent);
    root->addComponent<ui::Panel>()->setDepth(kILLUST_DEPTH);
    auto* layer = root->addComponent<UIIllust>();
    layer->m_SlotTemplate = kILLUST_SLOT;
    root->setLayerRecursively(ui::kLAYER_UI);
    return root;
}

GameObject* BuildIllustSlot(GameObject* parent) {
    GameObject* root = GameObject::create("UIIllustSlot", parent);
    auto* slot = root->addComponent<UIIllustSlot>();
    slot->m_Panel = root->addComponent<ui::Panel>();
    GameObject* picture = GameObject::create("Texture", root);
    slot->m_Texture = picture->addComponent<ui::TextureWidget>();
    slot->m_Texture->setEnabled(false);
    GameObject* video = GameObject::create("Video", root);
    slot->m_VideoPlayer = video->addComponent<engine::VideoPlayer>();
    slot->m_VideoPlayer->m_PlayOnEnable = true;
    slot->m_VideoPlayer->setLoop(true);
    slot->m_VideoTexture = video->addComponent<ui::TextureWidget>();
    slot->m_VideoTexture->setSize(720, 1280);
    video->setActive(false);
    slot->m_RootOfVideo = video;
    slot->m_IsUseVideo = true;
    GameObject* box = GameObject::create("BoxCollider", root);
    box->addComponent<ui::TouchArea>();
    auto* button = box->addComponent<ui::Button>();
    button->addOnClick([weak = engine::Weak<UIIllustSlot>(slot)] {
        if (UIIllustSlot* s = weak.get())
            s->OnTouch();
    });
    slot->m_BoxCollider = box;
    root->setLayerRecursively(ui::kLAYER_UI);
    root->setActive(false);
    return root;
}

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
    GameObject* picture = GameObject::create("Texture", root);
    layer->m_Texture = picture->addComponent<ui::TextureWidget>();
    layer->m_Texture->setEnabled(false);
    GameObject* flash = GameObject::create("Flash", root);
    auto* white = flash->addComponent<ui::TextureWidget>();
    white->setTexture(engine::gfx::Texture::white());
    white->setSize(720, 1560);
    white->setAlpha(0);
    layer->m_Animation = root->addComponent<ui::Animator>();
    layer->kFLASH_OUT_CLIP = FlashClip();
    layer->m_IsUseAnimation = true;
    root->setLayerRecursively(ui::kLAYER_STAGE);
    return root;
}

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

GameObject* BuildSelect(GameObject* parent) {
    GameObject* root = GameObject::create("UISelect", parent);
    root->addComponent<ui::Panel>()->setDepth(kSELECT_DEPTH);
    auto* layer = root->addComponent<UISelect>();
    layer->m_SlotTemplate = kSELECT_SLOT;
    GameObject* hint = Child("HintButton", root, 280, 420, false);
    hint->addComponent<ui::Sprite>()->setSize(96, 96);
    hint->addComponent<ui::TouchArea>()->setBox({0, 0}, {96, 96});
    hint->addComponent<ui::Button>()->addOnClick([weak = engine::Weak<UISelect>(layer)] {
        if (UISelect* select = weak.get())
            select->OnTouchHint();
    });
    layer->m_RootOfHint = hint;
    GameObject* tip = Child("Tip", root, 150, 420, false);
    Caption(tip, 24, 240, 3);
    layer->m_Tip = tip;
    layer->m_TipDisableTime = 3.0f;
    root->setLayerRecursively(ui::kLAYER_UI);
    return root;
}

GameObject* BuildSelectSlot(GameObject* parent) {
    GameObject* root = GameObject::create("UISelectSlot", parent);
    auto* slot = root->addComponent<UISelectSlot>();
    auto* box = root->addComponent<ui::TextureWidget>();
    box->setTexture(engine::gfx::Texture::white());
    box->setColor(kOPTION_COLOR);
    box->setSize(560, 72);
    root->addComponent<ui::TouchArea>()->setBox({0, 0}, {560, 72});
    root->addComponent<ui::Button>()->addOnClick([weak = engine::Weak<UISelectSlot>(slot)] {
        if (UISelectSlot* s = weak.get())
            s->OnTouch();
    });
    slot->m_LabelOfOption = Caption(Child("Label", root), 28, 440, 2);
    GameObject* price = Child("Price", root, 230, 0, false);
    slot->m_SpriteOfPriceBG = price->addComponent<ui::Sprite>();
    slot->m_SpriteOfPrice = Child("Icon", price, -20, 0)->addComponent<ui::Sprite>();
    slot->m_LabelOfPrice = Caption(Child("Qty", price, 24, 0), 24, 60, 3);
    slot->m_RootOfPrice = price;
    slot->m_RootOfBought = Child("Bought", root, 230, 0, false);
    slot->m_RootOfHint = Child("HintMark", root, -250, 0, false);
    slot->m_RootOfAd = Child("AdMark", root, 230, 0, false);
    GameObject* object = Child("Object", root, 230, 0, false);
    slot->m_SpriteOfObject = object->addComponent<ui::Sprite>();
    slot->m_RootOfObjectState = Child("State", object, 0, -20, false);
    slot->m_LabelOfObjectState = Caption(Child("StateLabel", object, 0, 24), 20, 120, 3);
    slot->m_RootOfObject = object;
    root->setLayerRecursively(ui::kLAYER_UI);
    root->setActive(false);
    return root;
}

GameObject* BuildSelectTimer(GameObject* parent) {
    GameObject* root = GameObject::create("UISelectTimer", parent);
    root->addComponent<ui::Panel>()->setDepth(kSELECT_TIMER_DEPTH);
    auto* timer = root->addComponent<UISelectTimer>();
    auto* bar = Child("Slider", root, 0, 300)->addComponent<ui::Sprite>();
    bar->setSize(560, 16);
    bar->setSpriteType(ui::SpriteType::Filled);
    timer->m_Slider = bar;
    root->setLayerRecursively(ui::kLAYER_UI);
    return root;
}

}  // namespace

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
