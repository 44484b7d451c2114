// The look of the start screens: sizes, depths, pictures and positions.
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/gfx/atlas.h"
#include "engine/gfx/texture.h"
#include "engine/res/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_input.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/touch_area.h"
#include "game/frame/fixed_position.h"
#include "game/screens/title/title_templates.h"
#include "game/screens/title/ui_account_screens.h"
#include "game/screens/title/ui_bundle.h"
#include "game/screens/title/ui_character_popup.h"
#include "game/screens/title/ui_title.h"
#include "game/screens/title/ui_title_logo.h"
#include "game/tables/constants.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;
namespace gfx = engine::gfx;

constexpr int kDEPTH_LOGO = 50;
constexpr int kDEPTH_TITLE = 10;
constexpr int kDEPTH_BUNDLE = 100;
constexpr int kDEPTH_CHARACTER_POPUP = 400;
constexpr int kDEPTH_ACCOUNT = 300;
// The title's name plate (rows 40..280 of its 320-pixel picture) sits between the lighthouse roof of the
// background picture (y = 298) and the settings button, which keeps inside the shortest screen's top
// right corner (half size 360 x 640).
constexpr float kTITLE_LOGO_Y = 425;
constexpr float kSETTING_BUTTON_X = 312;
constexpr float kSETTING_BUTTON_Y = 592;
constexpr int kSETTING_BUTTON_SIZE = 64;
const gfx::Color kLOGO_PAPER{1.0f, 0.973f, 0.925f, 1};
// Texts over the light sand at the bottom of the title picture (it starts below y = -400) are the name
// plate's navy; white does not read there.
const gfx::Color kTEXT_ON_SAND{0.11f, 0.21f, 0.34f, 1};

gfx::AtlasPtr CommonAtlas() {
    static gfx::AtlasPtr atlas;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (auto file = engine::Resources::resolve("Atlas/Common32", {".asset"}))
            atlas = gfx::Atlas::load(file->string());
    }
    return atlas;
}

gfx::TexturePtr PackageTexture(const char* path) {
    if (auto file = engine::Resources::resolve(path, {".png"}))
        return gfx::Texture::load(file->string());
    engine::logWarning(std::string("No package picture ") + path);
    return nullptr;
}

ui::Sprite* AddSprite(GameObject* object, const char* name, int w, int h, int depth,
                      ui::SpriteType type = ui::SpriteType::Sliced) {
    auto* sprite = object->addComponent<ui::Sprite>();
    sprite->setAtlas(CommonAtlas());
    if (sprite->atlas())
        sprite->setSpriteName(name);
    sprite->setSpriteType(type);
    sprite->setSize(w, h);
    sprite->setDepth(depth);
    return sprite;
}

ui::TextureWidget* AddTexture(GameObject* object, const char* path, int depth) {
    auto* texture = object->addComponent<ui::TextureWidget>();
    if (auto picture = PackageTexture(path)) {
        texture->setTexture(picture);
        texture->makePixelPerfect();
    }
    texture->setDepth(depth);
    return texture;
}

ui::Label* AddLabel(GameObject* object, int fontSize, int w, int h, int depth,
                    gfx::Color color = gfx::Color::white()) {
    auto* label = object->addComponent<ui::Label>();
    label->setFontSize(fontSize);
    label->setSize(w, h);
    label->setDepth(depth);
    label->setColor(color);
    return label;
}

GameObject* At(const char* name, GameObject* parent, float x, float y) {
    GameObject* object = GameObject::create(name, parent);
    object->transform().setLocalPosition({x, y, 0});
    return object;
}

// A button named `name` with a sprite, a caption and a touch area, calling `onClick`.
GameObject* AddButton(GameObject* parent, const char* name, float x, float y, int w, int h,
                      const char* sprite, const std::string& caption, int depth,
                      std::function<void()> onClick) {
    GameObject* button = At(name, parent, x, y);
    AddSprite(button, sprite, w, h, depth);
    button->addComponent<ui::TouchArea>()->setBox({0, 0}, {static_cast<float>(w), static_cast<float>(h)});
    button->addComponent<ui::Button>()->addOnClick(std::move(onClick));
    button->addComponent<ui::PressedOffset>();
    AddLabel(GameObject::create("Label", button), 30, w - 20, h - 10, depth + 1)->setText(caption);
    return button;
}

void AddBlocker(GameObject* object) {
    object->addComponent<ui::TouchArea>()->setBox({0, 0}, {720, 1560});
}

GameObject* BuildTitleLogo(GameObject* parent) {
    GameObject* root = GameObject::create("UITitleLogo", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_LOGO);
    auto* layer = root->addComponent<UITitleLogo>();
    // The studio logo picture's own background colour, so the picture shows no box around it.
    AddSprite(GameObject::create("Background", root), "white", 720, 1560, 0, ui::SpriteType::Simple)
        ->setColor(kLOGO_PAPER);
    layer->m_Logo = AddTexture(GameObject::create("Logo", root), "Textures/Title/studio_logo", 1);
    return root;
}

GameObject* BuildTitle(GameObject* parent) {
    GameObject* root = GameObject::create("UITitle", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_TITLE);
    auto* layer = root->addComponent<UITitle>();
    layer->m_RootOfStill = GameObject::create("Still", root);
    auto* background = AddTexture(layer->m_RootOfStill, "Textures/Title/title_bg", 0);
    background->setAspectRatio(ui::AspectRatio::BasedOnHeight);
    background->setSize(background->width() * 1560 / std::max(1, background->height()), 1560);
    const float characterX[4] = {-240, -80, 80, 240};
    for (int i = 0; i < 4; ++i) {
        GameObject* picture = At(("Character" + std::to_string(UITitle::kTITLE_CHARACTERS[i])).c_str(),
                                 layer->m_RootOfStill, characterX[i], -200);
        layer->m_Characters[i] = picture->addComponent<ui::TextureWidget>();
        layer->m_Characters[i]->setDepth(2);
        picture->setActive(false);
    }
    layer->m_RootOfVideo = GameObject::create("Video", root);
    layer->m_LogoKorean = At("LogoKorean", root, 0, kTITLE_LOGO_Y);
    AddTexture(layer->m_LogoKorean, "Textures/Title/title_logo_ko", 5);
    layer->m_LogoOther = At("LogoOther", root, 0, kTITLE_LOGO_Y);
    AddTexture(layer->m_LogoOther, "Textures/Title/title_logo_en", 5);

    layer->m_RootOfButtons = GameObject::create("Buttons", root);
    layer->m_RootOfSignIn = At("SignIn", layer->m_RootOfButtons, 0, -380);
    layer->m_GridOfSignIn = layer->m_RootOfSignIn->addComponent<ui::Grid>();
    // The sign-in buttons stack downwards; hidden ones leave no gap.
    ui::GridSettings& signIn = layer->m_GridOfSignIn->settings();
    signIn.m_Arrangement = ui::GridArrangement::Vertical;
    signIn.m_CellWidth = 420;
    signIn.m_CellHeight = 110;
    layer->m_ButtonOfGoogle = AddButton(layer->m_RootOfSignIn, "GoogleButton", 0, 0, 420, 90, "bt_red",
                                        "Google", 10, [layer] { layer->OnTouchGoogle(); });
    layer->m_ButtonOfApple = AddButton(layer->m_RootOfSignIn, "AppleButton", 0, -110, 420, 90, "bt_gray",
                                       "Apple", 10, [layer] { layer->OnTouchApple(); });
    AddButton(layer->m_RootOfSignIn, "GuestButton", 0, -220, 420, 90, "bt_purple", "Guest", 10,
              [layer] { layer->OnTouchGuest(); });
    layer->m_RootOfOthers = GameObject::create("Others", layer->m_RootOfButtons);
    AddButton(layer->m_RootOfOthers, "SettingButton", kSETTING_BUTTON_X, kSETTING_BUTTON_Y,
              kSETTING_BUTTON_SIZE, kSETTING_BUTTON_SIZE, "bt_gray", "", 10,
              [layer] { layer->OnTouchSetting(); });
    layer->m_RootOfTouchStart = At("TouchStart", layer->m_RootOfButtons, 0, -420);
    GameObject* touch = GameObject::create("TouchStartButton", layer->m_RootOfTouchStart);
    touch->transform().setLocalPosition({0, 420, 0});
    AddBlocker(touch);
    touch->addComponent<ui::Button>()->addOnClick([layer] { layer->OnTouchStart(); });
    AddLabel(At("Label", layer->m_RootOfTouchStart, 0, -60), 36, 600, 60, 11, kTEXT_ON_SAND)
        ->setText("TOUCH TO START");

    // On a taller screen the settings button keeps to the top edge and the logo moves up half as far.
    layer->m_LogoKorean->addComponent<FixedPosition>()->m_Type = FixedPosition::kTYPE::HalfTop;
    layer->m_LogoOther->addComponent<FixedPosition>()->m_Type = FixedPosition::kTYPE::HalfTop;
    if (GameObject* setting = layer->m_RootOfOthers->findChild("SettingButton"))
        setting->addComponent<FixedPosition>()->m_Type = FixedPosition::kTYPE::Top;
    return root;
}

GameObject* BuildBundle(GameObject* parent) {
    GameObject* root = GameObject::create("UIBundle", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_BUNDLE);
    auto* layer = root->addComponent<UIBundle>();
    layer->m_RootOfLoading = At("Loading", root, 0, -520);
    AddSprite(GameObject::create("BarBack", layer->m_RootOfLoading), "white", 600, 24, 1,
              ui::SpriteType::Simple)
        ->setColor({0, 0, 0, 0.5f});
    layer->m_SpriteOfProceed = AddSprite(GameObject::create("Bar", layer->m_RootOfLoading), "white", 600, 24,
                                         2, ui::SpriteType::Filled);
    layer->m_SpriteOfProceed->setColor({0.55f, 0.35f, 0.85f, 1});
    layer->m_SpriteOfProceed->setFillAmount(0);
    layer->m_LabelOfProceed =
        AddLabel(At("Label", layer->m_RootOfLoading, 0, 44), 26, 680, 40, 3, kTEXT_ON_SAND);

    // On a taller screen the progress keeps to the bottom edge.
    layer->m_RootOfLoading->addComponent<FixedPosition>()->m_Type = FixedPosition::kTYPE::Bottom;
    return root;
}

GameObject* BuildCharacterPopup(GameObject* parent) {
    GameObject* root = GameObject::create("UICharacterPopup", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_CHARACTER_POPUP);
    auto* layer = root->addComponent<UICharacterPopup>();
    GameObject* dim = GameObject::create("Dim", root);
    AddSprite(dim, "white", 720, 1560, 0, ui::SpriteType::Simple)->setColor({0, 0, 0, 0.6f});
    AddBlocker(dim);
    AddSprite(GameObject::create("Frame", root), "popup_frame", 600, 560, 1);
    layer->m_SpriteOfCharacter = At("Character", root, 0, 140)->addComponent<ui::Sprite>();
    layer->m_SpriteOfCharacter->setDepth(2);
    layer->m_LabelOfText = AddLabel(At("Message", root, 0, -20), 28, 520, 160, 2, gfx::Color::black());
    layer->m_LabelOfText->setOverflow(ui::Overflow::ShrinkContent);  // long texts wrap, then shrink to fit
    layer->m_LabelOfText->setAlign(ui::TextAlign::Center);
    GameObject* yes = AddButton(root, "YesButton", 130, -200, 240, 84, "bt_purple", "", 3,
                                [layer] { layer->OnTouchYes(); });
    layer->m_LabelOfYes = yes->findChild("Label")->getComponent<ui::Label>();
    GameObject* no =
        AddButton(root, "NoButton", -130, -200, 240, 84, "bt_gray", "", 3, [layer] { layer->OnTouchNo(); });
    layer->m_LabelOfNo = no->findChild("Label")->getComponent<ui::Label>();
    return root;
}

GameObject* BuildAccountLink(GameObject* parent) {
    GameObject* root = GameObject::create("UIAccountLink", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_ACCOUNT);
    auto* layer = root->addComponent<UIAccountLink>();
    AddBlocker(root);
    AddSprite(GameObject::create("Frame", root), "popup_frame", 600, 400, 0);
    AddButton(root, "GoogleButton", 0, 0, 420, 90, "bt_red", "Google", 2,
              [layer] { layer->OnTouchGoogle(); });
    return root;
}

GameObject* BuildRestoreAccount(GameObject* parent) {
    GameObject* root = GameObject::create("UIRestoreAccount", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_ACCOUNT);
    auto* layer = root->addComponent<UIRestoreAccount>();
    AddBlocker(root);
    AddSprite(GameObject::create("Frame", root), "popup_frame", 600, 400, 0);
    GameObject* input = At("Input", root, 0, 60);
    AddLabel(input, 28, 480, 60, 2, gfx::Color::black());
    input->addComponent<ui::TouchArea>()->setBox({0, 0}, {480, 60});
    layer->m_Input = input->addComponent<ui::TextInputField>();
    AddButton(root, "RestoreButton", 0, -100, 300, 84, "bt_purple", "OK", 2,
              [layer] { layer->OnTouchRestore(); });
    return root;
}

}  // namespace

void RegisterTitleTemplates() {
    engine::Resources::registerTemplate(Constants::kPATH_UI_TITLE_LOGO, BuildTitleLogo);
    engine::Resources::registerTemplate(Constants::kPATH_UI_TITLE, BuildTitle);
    engine::Resources::registerTemplate(Constants::kPATH_UI_BUNDLE, BuildBundle);
    engine::Resources::registerTemplate(Constants::kPATH_UI_CHARACTER_POPUP, BuildCharacterPopup);
    engine::Resources::registerTemplate(Constants::kPATH_UI_ACCOUNT_LINK, BuildAccountLink);
    engine::Resources::registerTemplate(Constants::kPATH_UI_RESTORE_ACCOUNT, BuildRestoreAccount);
}
