// The look of the privacy popups: the age question with its age picker and slots, and the age-and-policy
// agreement. They show before the content is downloaded: package sprites and local texts only.
#include "engine/gfx/color.h"
#include "engine/res/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/touch_area.h"
#include "game/screens/parts/style_colors.h"
#include "game/screens/parts/template_parts.h"
#include "game/screens/privacy/privacy_screens.h"
#include "game/screens/privacy/ui_age_popup.h"
#include "game/screens/privacy/ui_privacy_age_agree_popup.h"
#include "game/screens/privacy/ui_privacy_popup.h"
#include "game/tables/constants.h"

namespace {

using engine::GameObject;
namespace gfx = engine::gfx;
namespace ui = engine::ui;
using namespace parts;

// Above the title and the download screen, below the consent form and the ad card.
constexpr int kDEPTH_PRIVACY = 8000;
// The picker lies 100 above the privacy popup, so it covers that popup when both are up. Its list
// takes 8101, one above its own frame.
constexpr int kDEPTH_AGE = 8100;
constexpr int kDEPTH_AGREE = 8000;

// These are local text numbers: a caption built from them must pass true for isLocal, as the calls
// below do.
constexpr int kTEXT_AGE_CHECK = 11008;
constexpr int kTEXT_AGREE_START = 11009;
constexpr int kTEXT_PRIVACY_POLICY = 11010;
constexpr int kTEXT_PRIVACY_TITLE = 13001;
constexpr int kTEXT_PRIVACY_BODY = 13002;
constexpr int kTEXT_AGE = 13003;
constexpr int kTEXT_PERSONAL_AD = 13005;
constexpr int kTEXT_CONTINUE = 13006;
constexpr int kTEXT_TERMS = 13007;
constexpr int kTEXT_CHOOSE_AGE = 13008;
constexpr int kTEXT_AGREE_BODY = 13011;

constexpr int kSLOT_WIDTH = 120;
constexpr int kSLOT_HEIGHT = 80;
constexpr int kAGE_LIST_WIDTH = 540;
constexpr int kAGE_LIST_HEIGHT = 640;

// The white sprite is tinted black at 70 percent opacity. The blocker on the same object keeps
// presses from reaching the screens underneath.
GameObject* Dim(GameObject* root) {
    GameObject* dim = Child(root, "Dim");
    AddPackageSprite(dim, "white", 720, 1560, 0, ui::SpriteType::Simple)->setColor({0, 0, 0, 0.7f});
    AddBlocker(dim);
    return dim;
}

// Builds the background, a caption one depth above it and a touch box of the background's size. A
// width of 300 leaves the caption 272, a margin of 14 on each side. Pass spriteOut when the popup
// has to change the background later.
GameObject* TextButton(GameObject* parent, const char* name, float x, float y, int width, const char* sprite,
                       int textCode, int depth, std::function<void()> onClick,
                       ui::Sprite** spriteOut = nullptr) {
    GameObject* button = Child(parent, name, x, y);
    ui::Sprite* background = AddPackageSprite(button, sprite, width, 84, depth);
    if (spriteOut)
        *spriteOut = background;
    AddCaption(Child(button, "Caption", 0, 3), textCode, 28, width - 28, 60, depth + 1, gfx::Color::white(),
               true);
    AddButton(button, width, 84, std::move(onClick));
    button->addComponent<ui::PressedOffset>();
    return button;
}

// A link line: underlined-looking text the player taps.
GameObject* Link(GameObject* parent, const char* name, float x, float y, int textCode, int depth,
                 std::function<void()> onClick) {
    GameObject* link = Child(parent, name, x, y);
    AddCaption(link, textCode, 24, 260, 44, depth, {0.29f, 0.33f, 0.75f, 1}, true);
    // The line is a fixed 200 wide and does not follow the length of the translated text.
    AddPlain(Child(link, "Underline", 0, -20), {0.29f, 0.33f, 0.75f, 1}, 200, 2, depth);
    AddButton(link, 260, 56, std::move(onClick));
    return link;
}

// Within the panel, depth 0 is the dim, 1 the frame, 2 the plates and headings, and 3 the texts
// and marks on top of them. The handlers capture the layer as a raw pointer, which holds because
// the buttons are children of the object that carries the layer.
GameObject* BuildPrivacyPopup(GameObject* parent) {
    GameObject* root = GameObject::create("UIPrivacyPopup", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_PRIVACY);
    auto* layer = root->addComponent<UIPrivacyPopup>();
    Dim(root);
    AddPackageSprite(Child(root, "Frame"), "popup_frame", 640, 820, 1);
    AddCaption(Child(root, "Title", 0, 340), kTEXT_PRIVACY_TITLE, 34, 520, 56, 2, kINK, true);
    AddCaption(Child(root, "Body", 0, 240), kTEXT_PRIVACY_BODY, 24, 540, 100, 2, kINK_SOFT, true);

    GameObject* age = Child(root, "AgeButton", 0, 110);
    AddCaption(Child(age, "Label", -170, 0), kTEXT_AGE, 28, 140, 56, 3, kINK, true);
    AddPackageSprite(Child(age, "Box", 70, 0), "plate_light", 280, 80, 2);
    // The label gets no text here; the popup receives the pointer and writes the chosen age.
    layer->m_LabelOfAge = AddLabel(Child(age, "Value", 70, 0), 30, 260, 60, 3, kINK);
    KeepInBox(layer->m_LabelOfAge);
    // At 460 wide, the touch box takes in the caption as well as the value plate, so the row acts
    // as one button.
    AddButton(age, 460, 84, [layer] { layer->OnTouchAge(); });

    GameObject* personal = Child(root, "PersonalAdButton", 0, -10);
    GameObject* box = Child(personal, "Box", -220, 0);
    AddPackageSprite(box, "plate_light", 60, 60, 2);
    // The mark is a child of its own, so it can be switched off while the empty box stays visible.
    layer->m_RootOfCheckPersonalAd = Child(box, "Check");
    AddPackageSprite(layer->m_RootOfCheckPersonalAd, "check_mark", 46, 46, 3, ui::SpriteType::Simple);
    ui::Label* personalLabel =
        AddCaption(Child(personal, "Label", 40, 0), kTEXT_PERSONAL_AD, 26, 420, 56, 3, kINK, true);
    // Captions are centred by default, so the alignment is changed after AddCaption has set it.
    personalLabel->setAlign(ui::TextAlign::Left);
    AddButton(personal, 540, 80, [layer] { layer->OnTouchPersonalAd(); });

    Link(root, "TermsButton", -140, -120, kTEXT_TERMS, 3, [layer] { layer->OnTouchTerms(); });
    Link(root, "PrivacyPolicyButton", 140, -120, kTEXT_PRIVACY_POLICY, 3,
         [layer] { layer->OnTouchPrivacyPolicy(); });

    // The button starts with the grey sprite, and the popup is given that sprite through the last
    // argument.
    TextButton(
        root, "ContinueButton", 0, -280, 300, "bt_gray", kTEXT_CONTINUE, 3,
        [layer] { layer->OnTouchContinue(); }, &layer->m_SpriteOfBtnContinue);
    return root;
}

GameObject* BuildAgePopup(GameObject* parent) {
    GameObject* root = GameObject::create("UIAgePopup", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_AGE);
    auto* layer = root->addComponent<UIAgePopup>();
    Dim(root);
    AddPackageSprite(Child(root, "Frame"), "popup_frame", 620, 900, 1);
    AddCaption(Child(root, "Title", 0, 390), kTEXT_CHOOSE_AGE, 32, 500, 56, 2, kINK, true);

    // The list needs its own panel because clipping is set per panel: slots scrolled outside the
    // 540 by 640 region are cut off while the frame and title stay whole.
    GameObject* list = Child(root, "List", 0, -10);
    auto* panel = list->addComponent<ui::Panel>();
    panel->setDepth(kDEPTH_AGE + 1);
    panel->setClipping(ui::Clipping::SoftClip);
    panel->setClipRegion({0, 0}, {kAGE_LIST_WIDTH, kAGE_LIST_HEIGHT});
    // The content starts at y 320, the top edge of the clipped region, so the rows run downwards
    // from there.
    GameObject* content = Child(list, "Content", 0, kAGE_LIST_HEIGHT / 2.0f);
    layer->m_ScrollViewOfAge = list->addComponent<ui::ScrollView>();
    layer->m_ScrollViewOfAge->setContent(content);
    list->addComponent<ui::TouchArea>()->setBox({0, 0}, {kAGE_LIST_WIDTH, kAGE_LIST_HEIGHT});
    // This is the centre of the first slot: x is -270 + 60 + 15 = -195 and y is -50. With cells
    // 130 wide, the four columns stand at -195, -65, 65 and 195, which leaves 15 free at both
    // sides of the list. Changing the slot width or the column count means working out this offset
    // again.
    GameObject* grid = Child(content, "Grid", -kAGE_LIST_WIDTH / 2.0f + kSLOT_WIDTH / 2.0f + 15,
                             -(kSLOT_HEIGHT / 2.0f + 10));
    layer->m_GridOfAge = grid->addComponent<ui::Grid>();
    layer->m_GridOfAge->settings().m_CellWidth = kSLOT_WIDTH + 10;
    layer->m_GridOfAge->settings().m_CellHeight = kSLOT_HEIGHT + 10;
    layer->m_GridOfAge->settings().m_MaxPerLine = 4;
    // The order depends on the names that UIAgeSlot::UpdateUI gives the slots, not on the order in
    // which they leave the pool.
    layer->m_GridOfAge->setSortByName(true);

    GameObject* close = Child(root, "CloseButton", 270, 400);
    AddPackageSprite(close, "close_mark", 56, 56, 3, ui::SpriteType::Simple);
    // The touch box is larger than the 56-unit mark to make it easier to hit. Closing this way
    // goes through the escape handler, so no age is reported.
    AddButton(close, 80, 80, [layer] { layer->OnEscapeEvent(); });
    return root;
}

// A slot has no panel of its own, so under the grid it belongs to the list's panel and is clipped
// with it. The button captures only the slot, whose age and callback are read at the touch, so one
// handler serves every reuse from the pool.
GameObject* BuildAgeSlot(GameObject* parent) {
    GameObject* root = GameObject::create("UIAgeSlot", parent);
    auto* slot = root->addComponent<UIAgeSlot>();
    AddPackageSprite(root, "plate_light", kSLOT_WIDTH, kSLOT_HEIGHT, 2);
    slot->m_LabelOfAge = AddLabel(Child(root, "Age"), 30, kSLOT_WIDTH - 10, kSLOT_HEIGHT - 20, 3, kINK);
    AddButton(root, kSLOT_WIDTH, kSLOT_HEIGHT, [slot] { slot->OnTouch(); });
    return root;
}

// Shares the depth of the privacy popup, 8000, and the same order inside: dim, frame, texts, then
// buttons.
GameObject* BuildAgeAgreePopup(GameObject* parent) {
    GameObject* root = GameObject::create("UIPrivacyAgeAgreePopup", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_AGREE);
    auto* layer = root->addComponent<UIPrivacyAgeAgreePopup>();
    Dim(root);
    AddPackageSprite(Child(root, "Frame"), "popup_frame", 620, 640, 1);
    AddCaption(Child(root, "Title", 0, 240), kTEXT_AGE_CHECK, 34, 500, 56, 2, kINK, true);
    AddCaption(Child(root, "Body", 0, 120), kTEXT_AGREE_BODY, 26, 520, 130, 2, kINK_SOFT, true);
    Link(root, "TermsButton", -140, -10, kTEXT_TERMS, 3, [layer] { layer->OnTouchTerms(); });
    Link(root, "PrivacyPolicyButton", 140, -10, kTEXT_PRIVACY_POLICY, 3,
         [layer] { layer->OnTouchPrivacyPolicy(); });
    TextButton(root, "AgreeButton", 0, -180, 320, "bt_purple", kTEXT_AGREE_START, 3,
               [layer] { layer->OnTouchAgree(); });
    return root;
}

}  // namespace

namespace PrivacyScreens {

// Ties each builder to the path under which it is later requested; the pool of age slots, for one,
// is created from its path. Install does this first, before the popups can be asked for.
void RegisterTemplates() {
    engine::Resources::registerTemplate(Constants::kPATH_UI_PRIVACY_POPUP, BuildPrivacyPopup);
    engine::Resources::registerTemplate(Constants::kPATH_UI_AGE_POPUP, BuildAgePopup);
    engine::Resources::registerTemplate(Constants::kPATH_UI_AGE_SLOT, BuildAgeSlot);
    engine::Resources::registerTemplate(Constants::kPATH_UI_PRIVACY_AGE_AGREE_POPUP, BuildAgeAgreePopup);
}

}  // namespace PrivacyScreens
