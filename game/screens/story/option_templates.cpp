// Layout of the story options bar, the episode logo and the debug overlay. The bar sits along the top edge
// of the 720 x 1280 game area; the logo is centred with its name plate below the ornament of its design.
#include "engine/core/game_object.h"
#include "engine/res/resources.h"
#include "engine/ui/animation.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture_widget.h"
#include "game/screens/parts/template_parts.h"
#include "game/screens/story/story_templates.h"
#include "game/stage/options/ui_debug.h"
#include "game/stage/options/ui_story_logo.h"
#include "game/stage/options/ui_story_option.h"

namespace StoryTemplates {
namespace {

using engine::GameObject;
namespace ui = engine::ui;
namespace gfx = engine::gfx;

constexpr int kOPTION_DEPTH = 60;
constexpr int kLOGO_DEPTH = 150;
constexpr int kDEBUG_DEPTH = 300;
constexpr float kBAR_Y = 590;
constexpr int kBUTTON_W = 112;
constexpr int kBUTTON_H = 52;
constexpr int kLEAVE_W = 64;
constexpr float kLOGO_LENGTH = 2.4f;
constexpr float kEMBLEM_Y = 170;  // the emblem above the number and the name plate
// Bundle texts of the bar's captions.
constexpr int kTEXT_SKIP = 20029;
constexpr int kTEXT_AUTO = 20030;
constexpr int kTEXT_LOG = 20031;
const gfx::Color kMARK_COLOR{0.93f, 0.62f, 0.27f, 1.0f};
const gfx::Color kCAPTION_COLOR{1, 1, 1, 1};

// A captioned button of the bar whose touch runs `handler`.
GameObject* BarButton(GameObject* parent, const char* name, float x, int textCode,
                      std::function<void()> handler) {
    GameObject* o = parts::Child(parent, name, x, kBAR_Y);
    parts::AddSprite(o, "opt_button", kBUTTON_W, kBUTTON_H, 0);
    auto* label =
        parts::AddTextLabel(parts::Child(o, "Label"), textCode, 22, kBUTTON_W - 8, kBUTTON_H - 12, 1);
    label->setColor(kCAPTION_COLOR);
    label->setAlign(ui::TextAlign::Center);
    label->setOverflow(ui::Overflow::ShrinkContent);
    parts::AddButton(o, kBUTTON_W, kBUTTON_H, std::move(handler));
    return o;
}

GameObject* BuildStoryOption(GameObject* parent) {
    GameObject* root = GameObject::create("UIStoryOption", parent);
    root->addComponent<ui::Panel>()->setDepth(kOPTION_DEPTH);
    auto* layer = root->addComponent<UIStoryOption>();

    // The leave button is a picture: the same door in every language.
    GameObject* leave = parts::Child(root, "Leave", -310, kBAR_Y);
    parts::AddSprite(leave, "opt_button", kLEAVE_W, kBUTTON_H, 0);
    parts::AddSprite(parts::Child(leave, "Icon"), "story_leave", 40, 40, 1, ui::SpriteType::Simple);
    parts::AddButton(leave, kLEAVE_W, kBUTTON_H, [layer] { layer->OnEscapeEvent(); });
    layer->m_RootOfEscapeButton = leave;

    GameObject* autoButton = BarButton(root, "Auto", 54, kTEXT_AUTO, [layer] { layer->OnTouchAuto(); });
    GameObject* mark = parts::Child(autoButton, "Mark", 0, -kBUTTON_H / 2 + 3);
    parts::AddPlain(mark, kMARK_COLOR, kBUTTON_W - 12, 6, 2);
    layer->m_RootOfAutoMark = mark;
    layer->m_RootOfSkipButton = BarButton(root, "Skip", 176, kTEXT_SKIP, [layer] { layer->OnTouchSkip(); });
    BarButton(root, "Log", 298, kTEXT_LOG, [layer] { layer->OnTouchLog(); });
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

// One logo design: the lighthouse emblem in the type's colour with its beam across the card; the episode
// name is written on the plate below, so the design carries no words of its own.
GameObject* LogoDesign(GameObject* root, DirectionData::kTYPE type, gfx::Color color) {
    GameObject* logo = parts::Child(root, "Logo_" + std::string(engine::enumName(type)));
    logo->addComponent<ui::Panel>()->setDepth(kLOGO_DEPTH + 1);
    gfx::Color beam = color;
    beam.a = 0.5f;
    parts::AddPlain(parts::Child(logo, "Beam", 0, kEMBLEM_Y), beam, 560, 4, 1);
    parts::AddSprite(parts::Child(logo, "Emblem", 0, kEMBLEM_Y), "logo_emblem", 200, 200, 2,
                     ui::SpriteType::Simple)
        ->setColor(color);
    return logo;
}

GameObject* BuildStoryLogo(GameObject* parent) {
    GameObject* root = GameObject::create("UIStoryLogo", parent);
    root->addComponent<ui::Panel>()->setDepth(kLOGO_DEPTH);
    auto* layer = root->addComponent<UIStoryLogo>();
    parts::AddPlain(parts::Child(root, "Dim"), {0, 0, 0, 1}, 720, 1560, 0);
    // The dim takes every touch, so the stage waits for the logo.
    parts::AddBlocker(root);

    layer->m_SpriteOfNameBackground =
        parts::AddSprite(parts::Child(root, "NameBackground", 0, -60), "logo_plate", 600, 84, 1);
    for (int i = 0; i < UIStoryLogo::kDESIGN_COUNT; ++i) {
        auto* label =
            parts::AddLabel(parts::Child(root, "Name_" + std::to_string(i), 0, -60), 30, 580, 70, 3);
        label->setAlign(ui::TextAlign::Center);
        label->setOverflow(ui::Overflow::ShrinkContent);
        layer->m_LabelEpisodeName[i] = label;
    }
    // The name background takes the type's colour (by the type's value).
    layer->m_ColorOfType = {gfx::Color{0.85f, 0.85f, 0.9f, 1},  gfx::Color{0.95f, 0.8f, 0.55f, 1},
                            gfx::Color{0.95f, 0.55f, 0.55f, 1}, gfx::Color{0.7f, 0.9f, 0.7f, 1},
                            gfx::Color{0.75f, 0.7f, 0.95f, 1},  gfx::Color{0.6f, 0.85f, 0.95f, 1},
                            gfx::Color{0.95f, 0.75f, 0.9f, 1},  gfx::Color{0.7f, 0.7f, 0.7f, 1}};
    // The number lies between the emblem and the name, over the designs' panels.
    GameObject* digits = parts::Child(root, "Number", 0, 34);
    digits->addComponent<ui::Panel>()->setDepth(kLOGO_DEPTH + 2);
    for (int i = 0; i < 2; ++i) {
        auto* sprite =
            parts::AddSprite(parts::Child(digits, "Digit_" + std::to_string(i), i == 0 ? -22.0f : 22.0f),
                             "imagefont_0", 40, 56, 1, ui::SpriteType::Simple);
        sprite->setEnabled(false);
        layer->m_ArraySpriteFont[i] = sprite;
    }
    for (int value = 0; value < static_cast<int>(layer->m_ColorOfType.size()); ++value) {
        const auto type = static_cast<DirectionData::kTYPE>(value);
        GameObject* logo = LogoDesign(root, type, layer->m_ColorOfType[value]);
        auto* animator = logo->addComponent<ui::Animator>();
        animator->addClip(LogoClip("Logo"));
        animator->addEventHandler(UIStoryLogo::kEND_EVENT, [layer] { layer->EndAnimationEvent(); });
        layer->m_ListEpisodeLogo.push_back({type, logo, animator, "Logo"});
    }
    return root;
}

GameObject* BuildDebug(GameObject* parent) {
    GameObject* root = GameObject::create("UIDebug", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEBUG_DEPTH);
    auto* layer = root->addComponent<UIDebug>();
    GameObject* box = parts::Child(root, "Root", -200, 480);
    layer->m_Root = box;
    parts::AddPlain(box, {0, 0, 0, 0.6f}, 300, 120, 0);
    auto* label = parts::AddLabel(box, 18, 280, 100, 1, gfx::Color{1, 1, 1, 1});
    label->setAlign(ui::TextAlign::Left);
    layer->m_Label = label;
    auto* gauge =
        parts::AddSprite(parts::Child(box, "Gauge", 0, -70), "gauge_fill", 280, 8, 1, ui::SpriteType::Filled);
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
