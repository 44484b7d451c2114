// The look of the settings screen and the language popup. Both open from the title before the download as
// well, so they are built from the package's own atlas and show local texts (the ones the system names as
// bundle texts excepted).
#include <functional>

#include "engine/gfx/color.h"
#include "engine/res/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/touch_area.h"
#include "game/screens/parts/style_colors.h"
#include "game/screens/parts/template_parts.h"
#include "game/screens/setting/setting_screens.h"
#include "game/screens/setting/ui_language_popup.h"
#include "game/screens/setting/ui_setting.h"
#include "game/screens/setting/ui_setting_reading.h"
#include "game/tables/constants.h"
#include "sdk/ads/ad_network.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;
namespace gfx = engine::gfx;
using namespace parts;

// The language popup opens from the settings screen and has to cover it, hence the higher depth.
// Its list panel takes 441, so a screen meant to lie above the popup needs more than that.
constexpr int kDEPTH_SETTING = 420;
constexpr int kDEPTH_LANGUAGE = 440;
constexpr int kFRAME_WIDTH = 660;
constexpr int kFRAME_HEIGHT = 1000;
constexpr int kBUTTON_WIDTH = 290;
constexpr int kBUTTON_HEIGHT = 76;
constexpr int kSLOT_WIDTH = 440;
constexpr int kSLOT_HEIGHT = 80;
constexpr int kLANGUAGE_LIST_HEIGHT = 560;

// Local texts of the screens.
constexpr int kTEXT_SETTINGS = 12001;
constexpr int kTEXT_TAB_DEFAULT = 12002;
constexpr int kTEXT_TAB_PRIVACY = 12003;
constexpr int kTEXT_MUSIC = 12004;
constexpr int kTEXT_EFFECTS = 12005;
constexpr int kTEXT_PUSH = 12006;
constexpr int kTEXT_VIBRATION = 12007;
constexpr int kTEXT_LANGUAGE = 12008;
constexpr int kTEXT_ACCOUNT_LINK = 12009;
constexpr int kTEXT_RESTORE = 12010;
constexpr int kTEXT_RESET = 12011;
constexpr int kTEXT_INQUIRY = 12012;
constexpr int kTEXT_SIGN_OUT = 12013;
constexpr int kTEXT_DROP = 12014;
constexpr int kTEXT_DO_NOT_SELL = 12016;
constexpr int kTEXT_TERMS = 12017;
constexpr int kTEXT_PRIVACY_POLICY = 12018;
constexpr int kTEXT_COPY = 12020;
constexpr int kTEXT_CHOOSE_LANGUAGE = 12023;
constexpr int kTEXT_PERSONAL_AD_INFO = 12026;
constexpr int kTEXT_OK = 1000;

// A raised button with a local-text caption.
GameObject* TextButton(GameObject* parent, const char* name, float x, float y, int width, const char* sprite,
                       int textCode, int depth, std::function<void()> onClick,
                       ui::Sprite** spriteOut = nullptr, ui::Label** labelOut = nullptr) {
    // The face uses depth and the caption depth + 1. Whatever a caller lays over the button has to
    // start at depth + 2, as the check mark of DoNotSellButton does.
    GameObject* button = Child(parent, name, x, y);
    ui::Sprite* face = AddPackageSprite(button, sprite, width, kBUTTON_HEIGHT, depth);
    // The caption box is 28 narrower and 22 lower than the face: a 290 wide button leaves 262 by
    // 54 for the text.
    ui::Label* label = AddCaption(Child(button, "Caption", 0, 3), textCode, 26, width - 28,
                                  kBUTTON_HEIGHT - 22, depth + 1, gfx::Color::white(), true);
    AddButton(button, width, kBUTTON_HEIGHT, std::move(onClick));
    button->addComponent<ui::PressedOffset>();
    // Both outputs are optional. LanguageButton leaves them null, while ResetButton passes the
    // addresses of two layer members, which are filled before this function returns.
    if (spriteOut)
        *spriteOut = face;
    if (labelOut)
        *labelOut = label;
    return button;
}

// A volume row: its name and a slider over a gauge, with a round thumb at the value.
ui::Slider* VolumeRow(GameObject* parent, const char* name, float y, int textCode, int depth,
                      std::function<void(float)> onChange) {
    GameObject* row = Child(parent, name, 0, y);
    AddCaption(Child(row, "Label", -200, 0), textCode, 26, 180, 48, depth, kINK, true);
    GameObject* bar = Child(row, "Slider", 90, 0);
    AddPackageSprite(bar, "gauge_bg", 360, 28, depth);
    ui::Sprite* fill =
        AddPackageSprite(Child(bar, "Fill"), "gauge_fill", 360, 28, depth + 1, ui::SpriteType::Filled);
    // The touch box is larger than the 360 by 28 gauge: 10 more at each end and 16 more above and
    // below. A finger can thus take hold of the thumb at either end of the range.
    bar->addComponent<ui::TouchArea>()->setBox({0, 0}, {380, 60});
    auto* slider = bar->addComponent<ui::Slider>();
    slider->setForeground(fill);
    GameObject* thumb = Child(bar, "Thumb");
    AddPackageSprite(thumb, "bt_round", 44, 44, depth + 2, ui::SpriteType::Simple);
    slider->setThumb(thumb);
    // The callback is added after the foreground and the thumb, so wiring those parts cannot call
    // it. No starting value is set here; that is left to the owner of the returned slider.
    slider->addOnChange(std::move(onChange));
    return slider;
}

// A switch: its name, a light box, and the check mark shown while it is on.
GameObject* SwitchBox(GameObject* parent, const char* name, float x, float y, int textCode, int depth,
                      std::function<void()> onClick) {
    GameObject* row = Child(parent, name, x, y);
    AddCaption(Child(row, "Label", -50, 0), textCode, 26, 170, 48, depth, kINK, true);
    GameObject* box = Child(row, "Box", 90, 0);
    AddPackageSprite(box, "plate_light", 64, 64, depth);
    GameObject* check = Child(box, "Check");
    AddPackageSprite(check, "check_mark", 48, 48, depth + 1, ui::SpriteType::Simple);
    // The button sits on the row and not on the box, so touching the name works the switch as
    // well. Its 300 by 72 area takes in both the label and the box.
    AddButton(row, 300, 72, std::move(onClick));
    // The caller gets the check mark itself, since that is the part to show or hide; the box
    // around it stays.
    return check;
}

// The controls of this tab all hang under the AOS object, so hiding that one object hides them
// together. Their handlers capture layer as a raw pointer; it is a component of the screen's root,
// which is an ancestor of these buttons.
void BuildDefaultTab(UISetting* layer, GameObject* root, int depth) {
    layer->m_RootOfDefault = Child(root, "Default");
    GameObject* aos = Child(layer->m_RootOfDefault, "AOS");
    layer->m_RootOfDefaultAOS = aos;
    layer->m_RootOfDefaultIOS = Child(layer->m_RootOfDefault, "IOS");
    layer->m_SliderOfBGMVol =
        VolumeRow(aos, "BGM", 330, kTEXT_MUSIC, depth, [layer](float v) { layer->OnTouchBGM(v); });
    layer->m_SliderOfSFXVol =
        VolumeRow(aos, "SFX", 250, kTEXT_EFFECTS, depth, [layer](float v) { layer->OnTouchSFX(v); });
    // Each switch is 300 wide to the touch, so the centres -150 and 160 cover -300 to 0 and 10 to
    // 310 without overlapping.
    layer->m_RootOfCheckPush =
        SwitchBox(aos, "PushButton", -150, 165, kTEXT_PUSH, depth, [layer] { layer->OnTouchPush(); });
    layer->m_RootOfCheckVibrate =
        SwitchBox(aos, "VibrateButton", 160, 165, kTEXT_VIBRATION, depth, [layer] { layer->OnTouchVIB(); });

    // The same columns as in the reading rows, which continue this block: change them in both
    // places. The button rows step down by 92 (70, -22, -114, -206), which with a height of 76
    // leaves 16 between them.
    constexpr float kLEFT = -152, kRIGHT = 152;
    TextButton(aos, "LanguageButton", kLEFT, 70, kBUTTON_WIDTH, "bt_purple", kTEXT_LANGUAGE, depth,
               [layer] { layer->OnTouchLanguage(); });
    // This button hands its face and caption to the layer, which can then restyle it after the
    // build. The next two do the same; LanguageButton, InquiryButton and the like keep neither.
    TextButton(
        aos, "AccountLinkButton", kRIGHT, 70, kBUTTON_WIDTH, "bt_purple", kTEXT_ACCOUNT_LINK, depth,
        [layer] { layer->OnTouchAccountLink(); }, &layer->m_SpriteOfAosAccountLink,
        &layer->m_LabelOfAosAccountLink);
    TextButton(
        aos, "RestoreAccountButton", kLEFT, -22, kBUTTON_WIDTH, "bt_purple", kTEXT_RESTORE, depth,
        [layer] { layer->OnTouchRestoreAccount(); }, &layer->m_SpriteOfAosRestoreAccount,
        &layer->m_LabelOfAosRestoreAccount);
    TextButton(
        aos, "ResetButton", kRIGHT, -22, kBUTTON_WIDTH, "bt_red", kTEXT_RESET, depth,
        [layer] { layer->OnTouchReset(); }, &layer->m_SpriteOfResetButton, &layer->m_LabelOfResetButton);
    TextButton(aos, "InquiryButton", kLEFT, -114, kBUTTON_WIDTH, "bt_purple", kTEXT_INQUIRY, depth,
               [layer] { layer->OnTouchInquiry(); });
    TextButton(aos, "SignOutButton", kRIGHT, -114, kBUTTON_WIDTH, "bt_gray", kTEXT_SIGN_OUT, depth,
               [layer] { layer->OnTouchSignOut(); });
    TextButton(aos, "DropAccountButton", kLEFT, -206, kBUTTON_WIDTH, "bt_gray", kTEXT_DROP, depth,
               [layer] { layer->OnTouchDropAccount(); });
    // The returned component is not kept, because the rows hold their own widgets and handlers. As
    // a child of aos they are shown and hidden along with the rest of the tab.
    SettingReadingRows::Build(aos, depth);

    // The plate is 92 high and covers -354 to -446. That leaves 18 below the last reading row,
    // which ends at -336, and 24 above the lower edge of the frame at -470.
    GameObject* id = Child(aos, "UserId", 0, -400);
    AddPackageSprite(id, "plate_light", 600, 92, depth);
    // The label covers -280 to 140 and the copy button starts at 155, so a long id is kept clear
    // of the button.
    layer->m_LabelOfUserId = AddLabel(Child(id, "Label", -70, 0), 20, 420, 72, depth + 1, kINK);
    KeepInBox(layer->m_LabelOfUserId);
    GameObject* copy = Child(id, "CopyButton", 220, 0);
    AddPackageSprite(copy, "bt_purple", 130, 64, depth + 1);
    AddCaption(Child(copy, "Caption", 0, 3), kTEXT_COPY, 24, 110, 44, depth + 2, gfx::Color::white(), true);
    AddButton(copy, 130, 64, [layer] { layer->OnTouchCopyId(); });
    copy->addComponent<ui::PressedOffset>();
}

// Built like the default tab, with the controls under AOS and the layer captured by the handlers.
// The depth passed in is the lowest one used; the info text reaches depth + 4.
void BuildPrivacyTab(UISetting* layer, GameObject* root, int depth) {
    layer->m_RootOfPrivacy = Child(root, "Privacy");
    GameObject* aos = Child(layer->m_RootOfPrivacy, "AOS");
    layer->m_RootOfPrivacyAOS = aos;
    layer->m_RootOfPrivacyIOS = Child(layer->m_RootOfPrivacy, "IOS");

    GameObject* ad = Child(aos, "PersonalAd", 0, 320);
    AddPackageSprite(ad, "plate_light", 600, 100, depth);
    // Made with AddLabel and no text code, unlike the fixed captions, so the layer has to supply
    // the text.
    layer->m_LabelOfPersonalAd = AddLabel(Child(ad, "Label", -70, 0), 26, 400, 64, depth + 1, kINK);
    KeepInBox(layer->m_LabelOfPersonalAd, false);
    GameObject* toggle = Child(ad, "PersonalAdButton", 170, 0);
    AddPackageSprite(toggle, "plate_light", 64, 64, depth + 1);
    // The active and inactive marks share one place and one depth, so they have to be shown in
    // turn. Neither is hidden here; the layer picks one through the two pointers.
    layer->m_RootOfActivePersonalAd = Child(toggle, "Active");
    AddPackageSprite(layer->m_RootOfActivePersonalAd, "check_mark", 48, 48, depth + 2,
                     ui::SpriteType::Simple);
    layer->m_RootOfDeactivePersonalAd = Child(toggle, "Inactive");
    AddPackageSprite(layer->m_RootOfDeactivePersonalAd, "close_mark", 40, 40, depth + 2,
                     ui::SpriteType::Simple)
        ->setAlpha(0.5f);
    // The touch area is 80 wide around a 64 box and covers 130 to 210. The info button's area
    // starts at 214, so enlarging either by more than a few units would make them overlap.
    AddButton(toggle, 80, 80, [layer] { layer->OnTouchPersonalAd(); });
    GameObject* info = Child(ad, "PersonalAdInfoButton", 250, 0);
    AddPackageSprite(info, "flag_what", 52, 52, depth + 1, ui::SpriteType::Simple);
    AddButton(info, 72, 72, [layer] { layer->OnTouchPersonalAdInfo(); });

    layer->m_RootOfPersonalAdInfo = Child(aos, "PersonalAdInfo", 0, 185);
    // The panel covers 110 to 260 in height, which fits between the ad plate, ending at 270, and
    // the button below, starting at 98. Depth + 3 puts it above the parts of the ad row, which go
    // up to depth + 2.
    AddPackageSprite(layer->m_RootOfPersonalAdInfo, "plate_dark", 600, 150, depth + 3);
    KeepInBox(AddTextLabel(Child(layer->m_RootOfPersonalAdInfo, "Text"), kTEXT_PERSONAL_AD_INFO, 22, 560, 120,
                           depth + 4, true))
        ->setColor(gfx::Color::white());

    GameObject* sell = TextButton(aos, "DoNotSellButton", 0, 60, 560, "bt_purple", kTEXT_DO_NOT_SELL, depth,
                                  [layer] { layer->OnTouchDoNotSell(); });
    // The mark covers 218 to 262, inside the caption's box, which reaches 266. Depth + 2 keeps it
    // in front of the caption at depth + 1.
    layer->m_RootOfCheckDoNotSell = Child(sell, "Check", 240, 0);
    AddPackageSprite(layer->m_RootOfCheckDoNotSell, "check_mark", 44, 44, depth + 2, ui::SpriteType::Simple);
    TextButton(aos, "ToSButton", 0, -40, 560, "bt_purple", kTEXT_TERMS, depth,
               [layer] { layer->OnTouchToS(); });
    TextButton(aos, "PrivacyPolicyButton", 0, -140, 560, "bt_purple", kTEXT_PRIVACY_POLICY, depth,
               [layer] { layer->OnTouchPrivacyPolicy(); });
}

// The layer component is added before any button, because the handlers below capture its pointer.
// The root panel carries the screen's depth of 420, while the sprites and labels under it use
// small numbers of their own.
GameObject* BuildSetting(GameObject* parent) {
    GameObject* root = GameObject::create("UISetting", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_SETTING);
    auto* layer = root->addComponent<UISetting>();
    // The order matches how the tabs are built below: white goes with the tab_on face and kINK
    // with tab_off. The language slot's pair is the other way round.
    layer->m_ColorOfToggleLabel = {gfx::Color::white(), kINK};
    AddDim(root, 0.55f);
    AddPackageSprite(Child(root, "Frame", 0, 30), "popup_frame", kFRAME_WIDTH, kFRAME_HEIGHT, 1);
    AddCaption(Child(root, "Title", 0, 500), kTEXT_SETTINGS, 32, 400, 56, 3, kINK, true);
    GameObject* close = Child(root, "CloseButton", 280, 500);
    AddPackageSprite(close, "close_mark", 60, 60, 3, ui::SpriteType::Simple);
    AddButton(close, 80, 80, [layer] { layer->OnTouchClose(); });

    // Two tabs of 280 at -150 and 150 leave a gap of 20. The default tab is built with the
    // selected look, the privacy tab with the other one.
    GameObject* tabDefault = Child(root, "DefaultTab", -150, 420);
    layer->m_SpriteOfBtnDefault = AddPackageSprite(tabDefault, "tab_on", 280, 64, 3);
    layer->m_LabelOfBtnDefault = AddCaption(Child(tabDefault, "Caption", 0, 2), kTEXT_TAB_DEFAULT, 26, 250,
                                            44, 4, gfx::Color::white(), true);
    AddButton(tabDefault, 280, 64, [layer] { layer->OnTouchDefault(); });
    GameObject* tabPrivacy = Child(root, "PrivacyTab", 150, 420);
    layer->m_SpriteOfBtnPrivacy = AddPackageSprite(tabPrivacy, "tab_off", 280, 64, 3);
    layer->m_LabelOfBtnPrivacy =
        AddCaption(Child(tabPrivacy, "Caption", 0, 2), kTEXT_TAB_PRIVACY, 26, 250, 44, 4, kINK, true);
    AddButton(tabPrivacy, 280, 64, [layer] { layer->OnTouchPrivacy(); });

    // Both tabs are built up front and neither is hidden here, so the layer has to choose which
    // root to show. Starting at 3 keeps them above the frame at 1; the highest depth they use is
    // 7.
    BuildDefaultTab(layer, root, 3);
    BuildPrivacyTab(layer, root, 3);
    return root;
}

GameObject* BuildLanguageSlot(GameObject* parent) {
    GameObject* root = GameObject::create("UILanguageSlot", parent);
    auto* slot = root->addComponent<UILanguageSlot>();
    // UpdateStatus reads entry 0 for a selected slot and entry 1 for the others. The label and
    // face below start with the unselected look, and UpdateUI sets both again when the slot is put
    // to use.
    slot->m_ColorOfToggle = {kINK, gfx::Color::white()};
    slot->m_SpriteOfBtnBG =
        AddPackageSprite(root, UILanguageSlot::kSPRITE_NOT_SELECTED, kSLOT_WIDTH, kSLOT_HEIGHT, 3);
    slot->m_LabelOfLanguage =
        AddLabel(Child(root, "Label", 0, 2), 28, kSLOT_WIDTH - 40, kSLOT_HEIGHT - 24, 4, gfx::Color::white());
    KeepInBox(slot->m_LabelOfLanguage);
    AddButton(root, kSLOT_WIDTH, kSLOT_HEIGHT, [slot] { slot->OnTouchLanguage(); });
    return root;
}

// The list gets a panel of its own inside the popup's, so that clipping applies to the slots and
// not to the title, frame or buttons.
GameObject* BuildLanguagePopup(GameObject* parent) {
    GameObject* root = GameObject::create("UILanguagePopup", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_LANGUAGE);
    auto* layer = root->addComponent<UILanguagePopup>();
    AddDim(root, 0.55f);
    AddPackageSprite(Child(root, "Frame"), "popup_frame", 540, 860, 1);
    AddCaption(Child(root, "Title", 0, 370), kTEXT_CHOOSE_LANGUAGE, 30, 400, 52, 3, kINK, true);
    GameObject* close = Child(root, "CloseButton", 220, 370);
    AddPackageSprite(close, "close_mark", 56, 56, 3, ui::SpriteType::Simple);
    AddButton(close, 80, 80, [layer] { layer->OnTouchClose(); });

    GameObject* list = Child(root, "List", 0, 20);
    auto* panel = list->addComponent<ui::Panel>();
    panel->setDepth(kDEPTH_LANGUAGE + 1);
    panel->setClipping(ui::Clipping::SoftClip);
    panel->setClipRegion({0, 0}, {kSLOT_WIDTH + 20, kLANGUAGE_LIST_HEIGHT});
    // Content starts at the top edge of the clip region, 280 above its centre. The grid then drops
    // by 48, half a slot plus 8, so the first slot is centred at 232 and its top edge at 272
    // leaves a margin of 8.
    GameObject* content = Child(list, "Content", 0, kLANGUAGE_LIST_HEIGHT / 2.0f);
    layer->m_ScrollViewOfLanguage = list->addComponent<ui::ScrollView>();
    layer->m_ScrollViewOfLanguage->setContent(content);
    // The same box as the clip region, so a drag can begin anywhere in the visible list. Change
    // the two together.
    list->addComponent<ui::TouchArea>()->setBox({0, 0}, {kSLOT_WIDTH + 20, kLANGUAGE_LIST_HEIGHT});
    GameObject* grid = Child(content, "Grid", 0, -(kSLOT_HEIGHT / 2.0f + 8));
    layer->m_GridOfLanguage = grid->addComponent<ui::Grid>();
    layer->m_GridOfLanguage->settings().m_Arrangement = ui::GridArrangement::Vertical;
    layer->m_GridOfLanguage->settings().m_CellWidth = kSLOT_WIDTH;
    // A slot of 80 plus 12 makes a step of 92. Six slots with the top margin take 8 + 6 * 80 + 5 *
    // 12 = 548 of the 560 visible, so a seventh needs scrolling.
    layer->m_GridOfLanguage->settings().m_CellHeight = kSLOT_HEIGHT + 12;
    // UILanguageSlot::UpdateUI names the slots "0" or "1" for this sort; without it those names
    // would not affect the order.
    layer->m_GridOfLanguage->setSortByName(true);

    GameObject* confirm = Child(root, "ConfirmButton", 0, -350);
    AddPackageSprite(confirm, "bt_red", 280, kBUTTON_HEIGHT, 3);
    AddCaption(Child(confirm, "Caption", 0, 3), kTEXT_OK, 28, 250, 52, 4, gfx::Color::white(), true);
    AddButton(confirm, 280, kBUTTON_HEIGHT, [layer] { layer->OnTouchConfirm(); });
    confirm->addComponent<ui::PressedOffset>();
    return root;
}

}  // namespace

namespace SettingScreens {

// The lambda copies the pointer and not the network, so the network has to outlive the callback's
// use. Null is accepted, and the consent is then passed to no one. Calling Install again replaces
// the callback.
void Install(sdk::AdNetwork* ads) {
    UISetting::s_SetHasUserConsent = [ads](bool consent) {
        if (ads)
            ads->setHasUserConsent(consent);
    };
    // The builders are handed over, not run. The slot's path is the one the popup gives to its
    // pool, so registration has to come before the popup is initialized.
    engine::Resources::registerTemplate(Constants::kPATH_UI_SETTING, BuildSetting);
    engine::Resources::registerTemplate(Constants::kPATH_UI_LANGUAGE_POPUP, BuildLanguagePopup);
    engine::Resources::registerTemplate(Constants::kPATH_UI_LANGUAGE_SLOT, BuildLanguageSlot);
}

}  // namespace SettingScreens
