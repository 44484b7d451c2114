// The look of the start screens: sizes, depths, pictures and positions.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_input.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/touch_area.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"
#include "game/frame/fixed_position.h"
#include "game/screens/parts/template_parts.h"
#include "game/screens/title/title_templates.h"
#include "game/screens/title/ui_account_screens.h"
#include "game/screens/title/ui_bundle.h"
#include "game/screens/title/ui_character_popup.h"
#include "game/screens/title/ui_custom_button.h"
#include "game/screens/title/ui_title.h"
#include "game/screens/title/ui_title_animation.h"
#include "game/screens/title/ui_title_logo.h"
#include "game/tables/constants.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;
namespace gfx = engine::gfx;

// Panel depths order whole screens, the higher one in front: the title at 10 lies under the logo
// at 50 and the bundle progress at 100. The small widget depths used in the builders only order
// the parts inside one panel.
constexpr int kDEPTH_LOGO = 50;
constexpr int kDEPTH_TITLE = 10;
constexpr int kDEPTH_BUNDLE = 100;
constexpr int kDEPTH_CHARACTER_POPUP = 400;
constexpr int kDEPTH_ACCOUNT = 460;  // over the settings screen that opens them
// The title's name plate (rows 40..280 of its 320-pixel picture) sits between the lighthouse roof of the
// background picture (y = 298) and the settings button, which keeps inside the shortest screen's top
// right corner (half size 360 x 640).
constexpr float kTITLE_LOGO_Y = 425;
// Half the button is 32, so its right edge is at 312 + 32 = 344 and its top edge at 592 + 32 =
// 624. That leaves 16 units free to the side (360) and above (640).
constexpr float kSETTING_BUTTON_X = 312;
constexpr float kSETTING_BUTTON_Y = 592;
constexpr int kSETTING_BUTTON_SIZE = 64;
constexpr const char* kSETTING_ICON = "ic_setting";
const gfx::Color kLOGO_PAPER{1.0f, 0.973f, 0.925f, 1};
// Texts over the light sand at the bottom of the title picture (it starts below y = -400) are the name
// plate's navy; white does not read there.
const gfx::Color kTEXT_ON_SAND{0.11f, 0.21f, 0.34f, 1};

// Local texts of the start screens (the package's table: these screens show before the download).
constexpr int kTEXT_OK = 1000;
constexpr int kTEXT_TOUCH_TO_START = 11001;
constexpr int kTEXT_GUEST = 11002;
constexpr int kTEXT_GOOGLE = 11003;
constexpr int kTEXT_APPLE = 11004;
constexpr int kCAPTION_SIZE = 30;
// The title's video clips of the package, and the size that covers the tallest screen with a 720 x 1280 clip.
constexpr const char* kTITLE_CLIPS[] = {"Videos/title_loop_1", "Videos/title_loop_2"};
// At a height of 1560 the clip's shape asks for 1560 * 720 / 1280 = 877.5, rounded up to 878 so
// that no gap shows at the side.
constexpr int kVIDEO_WIDTH = 878;
constexpr int kVIDEO_HEIGHT = 1560;

using parts::Child;

// A button of the package atlas with a local-text caption, calling `onClick`.
GameObject* AddCaptionButton(GameObject* parent, const char* name, float x, float y, int w, int h,
                             const char* sprite, int captionCode, int depth, std::function<void()> onClick) {
    // The picture, the click and the pressed offset share one object, while the caption is a child
    // one depth higher so that it draws over the picture. Its box is 20 narrower and 10 lower than
    // the button: a 420 x 90 button gives the text 400 x 80.
    GameObject* button = Child(parent, name, x, y);
    parts::AddPackageSprite(button, sprite, w, h, depth);
    parts::AddButton(button, w, h, std::move(onClick));
    button->addComponent<ui::PressedOffset>();
    // Code 0 makes a label without a table text, for a caller that sets the caption itself. The
    // calls in this file all pass a code.
    if (captionCode != 0) {
        parts::AddTextLabel(Child(button, "Label"), captionCode, kCAPTION_SIZE, w - 20, h - 10, depth + 1,
                            true)
            ->setColor(gfx::Color::white());
    } else {
        parts::AddLabel(Child(button, "Label"), kCAPTION_SIZE, w - 20, h - 10, depth + 1,
                        gfx::Color::white());
    }
    return button;
}

// Returns the clips that could be opened, in the order of kTITLE_CLIPS. A clip that fails is
// logged and left out, so the list may be shorter than the table or empty, and callers must not
// index it by the table's positions.
std::vector<std::shared_ptr<engine::VideoClip>> TitleClips() {
    std::vector<std::shared_ptr<engine::VideoClip>> clips;
    for (const char* path : kTITLE_CLIPS) {
        auto file = engine::Resources::resolve(path, {".mp4"});
        // A path that does not resolve and a file that does not open both end as a null clip, so
        // one test below covers the two cases.
        auto clip = file ? engine::VideoClip::fromFile(file->string()) : nullptr;
        if (clip)
            clips.push_back(std::move(clip));
        else
            engine::logWarning(std::string("No package video ") + path);
    }
    return clips;
}

// Only builds the objects and hands the picture to the layer as m_Logo; nothing here shows, times
// or closes the logo. The paper is 1560 high like the title's background, so it covers the same
// tallest screen.
GameObject* BuildTitleLogo(GameObject* parent) {
    GameObject* root = GameObject::create("UITitleLogo", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_LOGO);
    auto* layer = root->addComponent<UITitleLogo>();
    // The studio logo picture's own background colour, so the picture shows no box around it.
    parts::AddPlain(Child(root, "Background"), kLOGO_PAPER, 720, 1560, 0);
    layer->m_Logo = parts::AddPackageTexture(Child(root, "Logo"), "Textures/Title/studio_logo", 1);
    return root;
}

// The player, the texture it needs and UITitleAnimation sit on one object, and the animation holds
// plain pointers to the other two. Keep them together, so that they are created and destroyed as
// one.
void BuildTitleVideo(UITitle* layer, GameObject* root) {
    layer->m_RootOfVideo = Child(root, "Video");
    auto* animation = layer->m_RootOfVideo->addComponent<UITitleAnimation>();
    animation->m_VideoPlayer = layer->m_RootOfVideo->addComponent<engine::VideoPlayer>();
    animation->m_VideoTexture = layer->m_RootOfVideo->addComponent<ui::TextureWidget>();
    animation->m_VideoTexture->setSize(kVIDEO_WIDTH, kVIDEO_HEIGHT);
    // Depth 0 puts the video under the logos at 5 and the buttons from 10 up.
    animation->m_VideoTexture->setDepth(0);
    animation->m_ListOfClip = TitleClips();
    layer->m_Animation = animation;
    // With no clip opened the flag is false, so the layer is not told to animate an empty list.
    layer->m_IsAnim = !animation->m_ListOfClip.empty();
}

// Builds three groups under one Buttons object: the sign-in buttons, the settings button and the
// touch-to-start area. The layer keeps a pointer to each group and to their common root, so it can
// switch one group or all of them at once.
void BuildTitleButtons(UITitle* layer, GameObject* root) {
    layer->m_RootOfButtons = Child(root, "Buttons");
    layer->m_RootOfSignIn = Child(layer->m_RootOfButtons, "SignIn", 0, -380);
    layer->m_GridOfSignIn = layer->m_RootOfSignIn->addComponent<ui::Grid>();
    // The sign-in buttons stack downwards; hidden ones leave no gap.
    ui::GridSettings& signIn = layer->m_GridOfSignIn->settings();
    signIn.m_Arrangement = ui::GridArrangement::Vertical;
    signIn.m_CellWidth = 420;
    // A 90 high button in a 110 high cell leaves 20 between neighbours. The start positions 0,
    // -110 and -220 below use the same step, so the column already looks right before the grid
    // arranges it.
    signIn.m_CellHeight = 110;
    // The click handlers capture the bare layer pointer. That holds because the buttons are
    // descendants of the object that carries the layer, so they must not be moved out of it.
    layer->m_ButtonOfGoogle = AddCaptionButton(layer->m_RootOfSignIn, "GoogleButton", 0, 0, 420, 90, "bt_red",
                                               kTEXT_GOOGLE, 10, [layer] { layer->OnTouchGoogle(); });
    layer->m_ButtonOfApple = AddCaptionButton(layer->m_RootOfSignIn, "AppleButton", 0, -110, 420, 90,
                                              "bt_gray", kTEXT_APPLE, 10, [layer] { layer->OnTouchApple(); });
    // Unlike the Google and Apple buttons, the guest button is not stored in the layer, which
    // therefore has no pointer of its own for hiding it.
    AddCaptionButton(layer->m_RootOfSignIn, "GuestButton", 0, -220, 420, 90, "bt_purple", kTEXT_GUEST, 10,
                     [layer] { layer->OnTouchGuest(); });
    layer->m_RootOfOthers = Child(layer->m_RootOfButtons, "Others");
    // BuildTitle looks this object up by its name to pin it to the top edge, so a new name has to
    // be changed there too.
    GameObject* setting = Child(layer->m_RootOfOthers, "SettingButton", kSETTING_BUTTON_X, kSETTING_BUTTON_Y);
    parts::AddPackageSprite(setting, kSETTING_ICON, kSETTING_BUTTON_SIZE, kSETTING_BUTTON_SIZE, 10,
                            ui::SpriteType::Simple);
    parts::AddButton(setting, kSETTING_BUTTON_SIZE, kSETTING_BUTTON_SIZE,
                     [layer] { layer->OnTouchSetting(); });
    setting->addComponent<ui::PressedOffset>();
    layer->m_RootOfTouchStart = Child(layer->m_RootOfButtons, "TouchStart", 0, -420);
    // The offset of 420 cancels the group's -420, which centres the touch area on the screen. The
    // label keeps the low position, at -420 - 60 = -480.
    GameObject* touch = Child(layer->m_RootOfTouchStart, "TouchStartButton", 0, 420);
    parts::AddBlocker(touch);
    touch->addComponent<ui::Button>()->addOnClick([layer] { layer->OnTouchStart(); });
    parts::AddTextLabel(Child(layer->m_RootOfTouchStart, "Label", 0, -60), kTEXT_TOUCH_TO_START, 36, 600, 60,
                        11, true)
        ->setColor(kTEXT_ON_SAND);
}

// Puts the title together from back to front: the still picture and the video at depth 0, the
// characters at 2, the logos at 5, the buttons and their texts at 10 and 11. The video and button
// parts are built by the two functions above, which fill further fields of the same layer.
GameObject* BuildTitle(GameObject* parent) {
    GameObject* root = GameObject::create("UITitle", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_TITLE);
    auto* layer = root->addComponent<UITitle>();
    layer->m_RootOfStill = Child(root, "Still");
    auto* background = parts::AddPackageTexture(layer->m_RootOfStill, "Textures/Title/title_bg", 0);
    background->setAspectRatio(ui::AspectRatio::BasedOnHeight);
    // Sets the height to 1560 and keeps the picture's shape: one of 1080 x 1920 becomes about 877
    // wide. The lower bound of 1 avoids a division by zero when the picture reports no height.
    background->setSize(background->width() * 1560 / std::max(1, background->height()), 1560);
    // Four places 160 apart and even around the middle; the array must have as many entries as the
    // loop below has steps.
    const float characterX[4] = {-240, -80, 80, 240};
    for (int i = 0; i < 4; ++i) {
        // The object's name ends in the character's number, so slot i of m_Characters, the name
        // and entry i of kTITLE_CHARACTERS belong together.
        GameObject* picture =
            Child(layer->m_RootOfStill, "Character" + std::to_string(UITitle::kTITLE_CHARACTERS[i]),
                  characterX[i], -200);
        layer->m_Characters[i] = picture->addComponent<ui::TextureWidget>();
        layer->m_Characters[i]->setDepth(2);
        // No texture is set here, so the slot stays hidden until it has a picture to show.
        picture->setActive(false);
    }
    BuildTitleVideo(layer, root);
    // Both logos share one position and are left as created; choosing between them is up to the
    // layer, which holds a pointer to each.
    layer->m_LogoKorean = Child(root, "LogoKorean", 0, kTITLE_LOGO_Y);
    parts::AddPackageTexture(layer->m_LogoKorean, "Textures/Title/title_logo_ko", 5);
    layer->m_LogoOther = Child(root, "LogoOther", 0, kTITLE_LOGO_Y);
    parts::AddPackageTexture(layer->m_LogoOther, "Textures/Title/title_logo_en", 5);
    BuildTitleButtons(layer, root);

    // On a taller screen the settings button keeps to the top edge and the logo moves up half as far.
    layer->m_LogoKorean->addComponent<FixedPosition>()->m_Type = FixedPosition::kTYPE::HalfTop;
    layer->m_LogoOther->addComponent<FixedPosition>()->m_Type = FixedPosition::kTYPE::HalfTop;
    // Needs BuildTitleButtons to have run, since that sets m_RootOfOthers and creates the button.
    // If the name is not found, the button merely stays at its fixed place.
    if (GameObject* setting = layer->m_RootOfOthers->findChild("SettingButton"))
        setting->addComponent<FixedPosition>()->m_Type = FixedPosition::kTYPE::Top;
    return root;
}

// Builds the progress display that UIBundle drives: it sets the bar's fill and the label's text
// through the two stored pointers and switches the Loading group on and off as a whole.
GameObject* BuildBundle(GameObject* parent) {
    GameObject* root = GameObject::create("UIBundle", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_BUNDLE);
    auto* layer = root->addComponent<UIBundle>();
    layer->m_RootOfLoading = Child(root, "Loading", 0, -520);
    parts::AddPackageSprite(Child(layer->m_RootOfLoading, "BarBack"), "loading_back", 600, 28, 1);
    // The fill of 592 x 20 lies within the 600 x 28 back and leaves a rim of 4 all round. It has
    // to be of the Filled type for setFillAmount to show a share of it.
    layer->m_SpriteOfProceed = parts::AddPackageSprite(Child(layer->m_RootOfLoading, "Bar"), "loading_fill",
                                                       592, 20, 2, ui::SpriteType::Filled);
    layer->m_SpriteOfProceed->setFillAmount(0);
    // The progress text reads on a dark plate over any picture of the video background.
    parts::AddPackageSprite(Child(layer->m_RootOfLoading, "LabelBack", 0, 48), "plate_dark", 680, 48, 2);
    // The text box of 660 x 40 stays inside the 680 x 48 plate and lies one depth above it.
    layer->m_LabelOfProceed =
        parts::AddLabel(Child(layer->m_RootOfLoading, "Label", 0, 48), 26, 660, 40, 3, gfx::Color::white());

    // On a taller screen the progress keeps to the bottom edge.
    layer->m_RootOfLoading->addComponent<FixedPosition>()->m_Type = FixedPosition::kTYPE::Bottom;
    return root;
}

// The character popup: the character stands behind the top edge of its frame, the line and the button
// column are inside the frame.
constexpr int kCHARACTER_MAX_HEIGHT = 560;
constexpr float kCHARACTER_Y = 170;
constexpr int kCUSTOM_BUTTON_WIDTH = 360;
constexpr int kCUSTOM_BUTTON_CELL = 80;
// The frame's top edge and its height above the buttons (the line and the margins).
constexpr float kFRAME_TOP = -60;
constexpr int kFRAME_BASE_HEIGHT = 170;
const gfx::Color kCAPTION_OUTLINE{0.25f, 0.2f, 0.35f, 1};

// Builds the popup without any content: the character has no picture, the message no text and the
// column no buttons. The layer receives pointers to all of these, and the measures it needs to fit
// the frame to its buttons.
GameObject* BuildCharacterPopup(GameObject* parent) {
    GameObject* root = GameObject::create("UICharacterPopup", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_CHARACTER_POPUP);
    auto* layer = root->addComponent<UICharacterPopup>();
    parts::AddDim(root);
    GameObject* character = Child(root, "Character", 0, kCHARACTER_Y);
    layer->m_TextureOfCharacter = character->addComponent<ui::TextureWidget>();
    layer->m_TextureOfCharacter->setDepth(1);
    layer->m_CharacterMaxHeight = kCHARACTER_MAX_HEIGHT;
    character->setActive(false);
    // These measures go to the layer because the number of buttons, and with it the frame's final
    // height, is not known while the template is built.
    layer->m_FrameTop = kFRAME_TOP;
    layer->m_FrameBaseHeight = kFRAME_BASE_HEIGHT;
    layer->m_ButtonCellHeight = kCUSTOM_BUTTON_CELL;
    // The position is the frame's centre, so half the height is taken off the top edge: -60 - 85 =
    // -145. The frame then reaches from -60 down to -230, and a change of height must move the
    // centre as well to keep the top edge in place.
    layer->m_SpriteOfFrame =
        parts::AddPackageSprite(Child(root, "Frame", 0, kFRAME_TOP - kFRAME_BASE_HEIGHT / 2), "popup_frame",
                                600, kFRAME_BASE_HEIGHT, 2);
    // The box reaches from -80 to -180, which is inside the frame even at its base height.
    layer->m_LabelOfText = parts::AddLabel(Child(root, "Message", 0, -130), 28, 520, 100, 3);
    parts::KeepInBox(layer->m_LabelOfText);
    // Left empty here; the buttons come from the UICustomButton template and are stacked by this
    // grid.
    GameObject* column = Child(root, "Buttons", 0, -235);
    layer->m_GridOfButtons = column->addComponent<ui::Grid>();
    ui::GridSettings& cells = layer->m_GridOfButtons->settings();
    cells.m_Arrangement = ui::GridArrangement::Vertical;
    cells.m_CellWidth = kCUSTOM_BUTTON_WIDTH;
    cells.m_CellHeight = kCUSTOM_BUTTON_CELL;
    return root;
}

// One button of the character popup's column; its look, caption and height are set when it is used.
GameObject* BuildCustomButton(GameObject* parent) {
    GameObject* root = GameObject::create("UICustomButton", parent);
    auto* button = root->addComponent<UICustomButton>();
    button->m_SpriteOfButton =
        parts::AddPackageSprite(root, "bt_gray", kCUSTOM_BUTTON_WIDTH, UICharacterPopup::kBUTTON_HEIGHT, 4);
    button->m_TouchArea = root->addComponent<ui::TouchArea>();
    // The touch box matches the picture's size. Both are kept as fields, so whoever changes the
    // button's height can, and must, change the two together.
    button->m_TouchArea->setBox({0, 0}, {kCUSTOM_BUTTON_WIDTH, UICharacterPopup::kBUTTON_HEIGHT});
    button->m_Button = root->addComponent<ui::Button>();
    root->addComponent<ui::PressedOffset>();
    button->m_LabelOfText = parts::AddLabel(Child(root, "Label"), kCAPTION_SIZE, kCUSTOM_BUTTON_WIDTH - 30,
                                            UICharacterPopup::kBUTTON_HEIGHT - 10, 5, gfx::Color::white());
    // The outline keeps the white caption readable on whichever button picture replaces the gray
    // one.
    button->m_LabelOfText->setEffect(ui::LabelEffect::Outline);
    button->m_LabelOfText->setEffectColor(kCAPTION_OUTLINE);
    parts::KeepInBox(button->m_LabelOfText);
    return root;
}

// Like the restore screen below, this one gets no close button; the player leaves it through the
// layer's OnEscapeEvent.
GameObject* BuildAccountLink(GameObject* parent) {
    GameObject* root = GameObject::create("UIAccountLink", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_ACCOUNT);
    auto* layer = root->addComponent<UIAccountLink>();
    parts::AddBlocker(root);
    parts::AddPackageSprite(Child(root, "Frame"), "popup_frame", 600, 400, 0);
    AddCaptionButton(root, "GoogleButton", 0, 0, 420, 90, "bt_red", kTEXT_GOOGLE, 2,
                     [layer] { layer->OnTouchGoogle(); });
    return root;
}

GameObject* BuildRestoreAccount(GameObject* parent) {
    GameObject* root = GameObject::create("UIRestoreAccount", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_ACCOUNT);
    auto* layer = root->addComponent<UIRestoreAccount>();
    parts::AddBlocker(root);
    parts::AddPackageSprite(Child(root, "Frame"), "popup_frame", 600, 400, 0);
    // The label, the touch box and the input field share one object, so the field finds its text
    // and its touch area side by side; both measure 480 x 60.
    GameObject* input = Child(root, "Input", 0, 60);
    parts::AddLabel(input, 28, 480, 60, 2, gfx::Color::black());
    input->addComponent<ui::TouchArea>()->setBox({0, 0}, {480, 60});
    // OnTouchRestore, called by the button below, reads the code from this field.
    layer->m_Input = input->addComponent<ui::TextInputField>();
    AddCaptionButton(root, "RestoreButton", 0, -100, 300, 84, "bt_purple", kTEXT_OK, 2,
                     [layer] { layer->OnTouchRestore(); });
    return root;
}

}  // namespace

// Has to run before any of these screens is opened by its path, since the path leads to a builder
// only from then on. Each builder takes the parent and returns the new root with its component
// already attached and its fields filled.
void RegisterTitleTemplates() {
    engine::Resources::registerTemplate(Constants::kPATH_UI_TITLE_LOGO, BuildTitleLogo);
    engine::Resources::registerTemplate(Constants::kPATH_UI_TITLE, BuildTitle);
    engine::Resources::registerTemplate(Constants::kPATH_UI_BUNDLE, BuildBundle);
    engine::Resources::registerTemplate(Constants::kPATH_UI_CHARACTER_POPUP, BuildCharacterPopup);
    engine::Resources::registerTemplate(Constants::kPATH_UI_CUSTOM_BUTTON, BuildCustomButton);
    engine::Resources::registerTemplate(Constants::kPATH_UI_ACCOUNT_LINK, BuildAccountLink);
    engine::Resources::registerTemplate(Constants::kPATH_UI_RESTORE_ACCOUNT, BuildRestoreAccount);
}
