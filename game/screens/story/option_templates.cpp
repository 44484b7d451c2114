// Layout of the story options bar, the episode logo and the debug overlay. The bar sits along the top edge
// of the 720 x 1280 game area; the logo is centred with its name plate below the title.
#include "engine/core/game_object.h"
#include "engine/gfx/texture.h"
#include "engine/res/resources.h"
#include "engine/ui/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/touch_area.h"
#include "game/screens/story/story_templates.h"
#include "game/stage/options/ui_debug.h"
#include "game/stage/options/ui_story_logo.h"
#include "game/stage/options/ui_story_option.h"
#include "game/stage/vn_stage_resources.h"

namespace StoryTemplates {
namespace {

using engine::GameObject;
namespace ui = engine::ui;
namespace gfx = engine::gfx;

constexpr int kOPTION_DEPTH = 60;
constexpr int kLOGO_DEPTH = 150;
constexpr int kDEBUG_DEPTH = 300;
constexpr float kBAR_Y = 590;
constexpr int kBUTTON_W = 96;
constexpr int kBUTTON_H = 52;
constexpr float kLOGO_LENGTH = 2.4f;
const gfx::Color kBUTTON_COLOR{0.06f, 0.07f, 0.12f, 0.7f};
const gfx::Color kMARK_COLOR{0.93f, 0.62f, 0.27f, 1.0f};

GameObject* Place(const char* name, GameObject* parent, float x, float y) {
    GameObject* o = GameObject::create(name, parent);
    o->transform().setLocalPosition({x, y, 0});
    return o;
}

ui::TextureWidget* Plain(GameObject* o, gfx::Color color, int w, int h, int depth) {
    auto* t = o->addComponent<ui::TextureWidget>();
    t->setTexture(gfx::Texture::white());
    t->setColor(color);
    t->setSize(w, h);
    t->setDepth(depth);
    return t;
}

ui::Label* Caption(GameObject* o, const char* text, int size, int w, int depth) {
    auto* l = o->addComponent<ui::Label>();
    l->setFontSize(size);
    l->setAlign(ui::TextAlign::Center);
    l->setSize(w, size + 10);
    l->setDepth(depth);
    l->setText(text);
    return l;
}

// A captioned button whose touch runs `handler`.
GameObject* Button(const char* name, GameObject* parent, float x, const char* caption,
                   std::function<void()> handler) {
    GameObject* o = Place(name, parent, x, kBAR_Y);
    Plain(o, kBUTTON_COLOR, kBUTTON_W, kBUTTON_H, 0);
    Caption(Place("Label", o, 0, 0), caption, 22, kBUTTON_W, 1);
    o->addComponent<ui::TouchArea>()->setBox({0, 0}, {kBUTTON_W, kBUTTON_H});
    o->addComponent<ui::Button>()->addOnClick(std::move(handler));
    return o;
}

GameObject* BuildStoryOption(GameObject* parent) {
    GameObject* root = GameObject::create("UIStoryOption", parent);
    root->addComponent<ui::Panel>()->setDepth(kOPTION_DEPTH);
    auto* layer = root->addComponent<UIStoryOption>();
    layer->m_RootOfEscapeButton = Button("Leave", root, -300, "나가기", [layer] { layer->OnEscapeEvent(); });
    GameObject* autoButton = Button("Auto", root, 82, "AUTO", [layer] { layer->OnTouchAuto(); });
    GameObject* mark = Place("Mark", autoButton, 0, -kBUTTON_H / 2 + 3);
    Plain(mark, kMARK_COLOR, kBUTTON_W - 12, 6, 2);
    layer->m_RootOfAutoMark = mark;
    layer->m_RootOfSkipButton = Button("Skip", root, 190, "SKIP", [layer] { layer->OnTouchSkip(); });
    Button("Log", root, 298, "LOG", [layer] { layer->OnTouchLog(); });
    return root;
}

// Fades the logo in, holds it and fades it out; the end event starts the story.
std::shared_ptr<ui::AnimationClip> LogoClip(const std::string& name) {
    auto clip = std::make_shared<ui::AnimationClip>();
    clip->m_Name = name;
    clip->m_Length = kLOGO_LENGTH;
    clip->m_Tracks.push_back(
        {"", ui::AnimatedProperty::Alpha, {{0, 0}, {0.5f, 1}, {1.9f, 1}, {kLOGO_LENGTH, 0}}});
    clip->m_Tracks.push_back({"", ui::AnimatedProperty::ScaleX, {{0, 0.9f}, {0.5f, 1}}});
    clip->m_Tracks.push_back({"", ui::AnimatedProperty::ScaleY, {{0, 0.9f}, {0.5f, 1}}});
    clip->m_Events.push_back({kLOGO_LENGTH, UIStoryLogo::kEND_EVENT});
    return clip;
}

GameObject* BuildStoryLogo(GameObject* parent) {
    GameObject* root = GameObject::create("UIStoryLogo", parent);
    root->addComponent<ui::Panel>()->setDepth(kLOGO_DEPTH);
    auto* layer = root->addComponent<UIStoryLogo>();
    Plain(Place("Dim", root, 0, 0), {0, 0, 0, 1}, 720, 1560, 0);
    // The dim takes every touch, so the stage waits for the logo.
    root->addComponent<ui::TouchArea>()->setBox({0, 0}, {720, 1560});

    layer->m_SpriteOfNameBackground = Plain(Place("NameBackground", root, 0, -60), {1, 1, 1, 1}, 560, 70, 1);
    for (int i = 0; i < UIStoryLogo::kDESIGN_COUNT; ++i) {
        auto* label = Caption(Place(("Name_" + std::to_string(i)).c_str(), root, 0, -60), "", 32, 540, 3);
        label->setColor(gfx::Color::black());
        layer->m_LabelEpisodeName[i] = label;
    }
    // The name background takes the type's colour (by the type's value).
    layer->m_ColorOfType = {gfx::Color{0.85f, 0.85f, 0.9f, 1},  gfx::Color{0.95f, 0.8f, 0.55f, 1},
                            gfx::Color{0.95f, 0.55f, 0.55f, 1}, gfx::Color{0.7f, 0.9f, 0.7f, 1},
                            gfx::Color{0.75f, 0.7f, 0.95f, 1},  gfx::Color{0.6f, 0.85f, 0.95f, 1},
                            gfx::Color{0.95f, 0.75f, 0.9f, 1},  gfx::Color{0.7f, 0.7f, 0.7f, 1}};
    GameObject* digits = Place("Number", root, 0, 200);
    for (int i = 0; i < 2; ++i) {
        auto* sprite = Place(("Digit_" + std::to_string(i)).c_str(), digits, i == 0 ? -28.0f : 28.0f, 0)
                           ->addComponent<ui::Sprite>();
        sprite->setAtlas(VNStageResources::LoadAtlas("Common32"));
        sprite->setSize(52, 72);
        sprite->setDepth(3);
        sprite->setEnabled(false);
        layer->m_ArraySpriteFont[i] = sprite;
    }
    struct Design {
        DirectionData::kTYPE m_Type;
        const char* m_Title;
    };
    const Design designs[] = {
        {DirectionData::kTYPE::Prologue, "PROLOGUE"}, {DirectionData::kTYPE::Main, "EPISODE"},
        {DirectionData::kTYPE::Critical, "CRITICAL"}, {DirectionData::kTYPE::Gift, "GIFT"},
        {DirectionData::kTYPE::Ending, "ENDING"},     {DirectionData::kTYPE::Special, "SPECIAL"},
        {DirectionData::kTYPE::Memory, "MEMORY"},     {DirectionData::kTYPE::Hidden, "HIDDEN"}};
    for (const Design& design : designs) {
        GameObject* logo =
            Place(("Logo_" + std::string(engine::enumName(design.m_Type))).c_str(), root, 0, 0);
        logo->addComponent<ui::Panel>()->setDepth(kLOGO_DEPTH + 1);
        Caption(Place("Title", logo, 0, 80), design.m_Title, 48, 600, 2);
        auto* animator = logo->addComponent<ui::Animator>();
        animator->addClip(LogoClip("Logo"));
        animator->addEventHandler(UIStoryLogo::kEND_EVENT, [layer] { layer->EndAnimationEvent(); });
        layer->m_ListEpisodeLogo.push_back({design.m_Type, logo, animator, "Logo"});
    }
    return root;
}

GameObject* BuildDebug(GameObject* parent) {
    GameObject* root = GameObject::create("UIDebug", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEBUG_DEPTH);
    auto* layer = root->addComponent<UIDebug>();
    GameObject* box = Place("Root", root, -200, 480);
    layer->m_Root = box;
    Plain(box, {0, 0, 0, 0.6f}, 300, 120, 0);
    auto* label = box->addComponent<ui::Label>();
    label->setFontSize(18);
    label->setAlign(ui::TextAlign::Left);
    label->setSize(280, 100);
    label->setDepth(1);
    layer->m_Label = label;
    auto* gauge = Place("Gauge", box, 0, -70)->addComponent<ui::Sprite>();
    gauge->setSpriteType(ui::SpriteType::Filled);
    gauge->setSize(280, 8);
    gauge->setDepth(1);
    layer->m_SpriteOfGauge = gauge;
    return root;
}

}  // namespace

void RegisterOptionTemplates() {
    engine::Resources::registerTemplate(kSTORY_OPTION, BuildStoryOption);
    engine::Resources::registerTemplate(kSTORY_LOGO, BuildStoryLogo);
    engine::Resources::registerTemplate(kDEBUG, BuildDebug);
}

}  // namespace StoryTemplates
