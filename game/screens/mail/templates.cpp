// The look of the mailbox, its slots and popups.
#include "engine/gfx/color.h"
#include "engine/res/resources.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/touch_area.h"
#include "game/screens/mail/mail_screens.h"
#include "game/screens/mail/ui_mail.h"
#include "game/screens/mail/ui_mail_popup.h"
#include "game/screens/mail/ui_mail_select_popup.h"
#include "game/screens/parts/style_colors.h"
#include "game/screens/parts/template_parts.h"
#include "game/tables/constants.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;
using namespace parts;

// Each popup's panel sits 20 above the one below it, which leaves room for inner panels such as
// the list at kDEPTH_MAIL + 1. Keep the gaps larger than the number of inner panels, or a popup
// would mix with the screen under it.
constexpr int kDEPTH_MAIL = 400;
constexpr int kDEPTH_MAIL_POPUP = 420;
constexpr int kDEPTH_SELECT_POPUP = 440;
// The clip region, the touch area, the content offset and the cell width all derive from this
// size, so the list is resized here. The frame and the buttons around it have their own numbers.
constexpr int kLIST_WIDTH = 620;
constexpr int kLIST_HEIGHT = 800;
constexpr int kTEXT_MAILBOX = 20009;
constexpr int kTEXT_OBTAIN_ALL = 20010;
constexpr int kTEXT_DELETE_ALL = 20011;
constexpr int kTEXT_EMPTY = 7042;
constexpr int kTEXT_CLOSE = 7041;
constexpr int kTEXT_CHOOSE = 7044;
constexpr int kTEXT_NEW = 7045;

// A label that wraps inside its box and shrinks its font when the text is longer than the box.
ui::Label* Fitted(ui::Label* label, ui::TextAlign align = ui::TextAlign::Center) {
    label->setOverflow(ui::Overflow::ShrinkContent);
    label->setAlign(align);
    return label;
}

// The caption box is 20 narrower than the button, leaving 10 on each side: a width of 280 gives
// 260 for the text. The caption lies one depth above the sprite, so the caller must keep depth + 1
// free of other sprites that overlap it.
GameObject* TextButton(GameObject* parent, const char* name, float x, float y, int width, const char* sprite,
                       int textCode, int depth, std::function<void()> onClick) {
    GameObject* button = Child(parent, name, x, y);
    AddSprite(button, sprite, width, 80, depth);
    AddTextLabel(Child(button, "Caption"), textCode, 28, width - 20, 56, depth + 1)
        ->setColor(engine::gfx::Color::white());
    AddButton(button, width, 80, std::move(onClick));
    return button;
}

// Builds the object tree and fills the UIMail fields that the layer works through. The button
// callbacks capture the layer as a raw pointer; it is a component of the root that these buttons
// hang under.
GameObject* BuildMail(GameObject* parent) {
    GameObject* root = GameObject::create("UIMail", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_MAIL);
    auto* layer = root->addComponent<UIMail>();
    AddDim(root, 0.5f);
    // The frame stays clear of the top bar, and ends where the lobby's bottom bar begins.
    AddSprite(Child(root, "Frame", 0, 15), "popup_frame", 680, 1010, 1);
    // The plate is 72 high around 510 and the frame ends at 15 + 505 = 520, so the title straddles
    // the frame's top edge.
    GameObject* title = Child(root, "Title", 0, 510);
    AddSprite(title, "name_plate", 300, 72, 2);
    AddTextLabel(title, kTEXT_MAILBOX, 32, 280, 56, 3)->setColor(engine::gfx::Color::white());

    GameObject* list = Child(root, "List", 0, 40);
    layer->m_RootOfList = list;
    // The list needs a panel of its own because clipping works per panel: on the root's panel it
    // would cut off the title and the buttons too.
    auto* panel = list->addComponent<ui::Panel>();
    panel->setDepth(kDEPTH_MAIL + 1);
    panel->setClipping(ui::Clipping::SoftClip);
    panel->setClipRegion({0, 0}, {kLIST_WIDTH, kLIST_HEIGHT});
    // Positions count from the centre, so half the height, 400, puts the content's origin on the
    // list's top edge.
    GameObject* content = Child(list, "Content", 0, kLIST_HEIGHT / 2.0f);
    layer->m_Scrollview = list->addComponent<ui::ScrollView>();
    layer->m_Scrollview->setContent(content);
    list->addComponent<ui::TouchArea>()->setBox({0, 0}, {kLIST_WIDTH, kLIST_HEIGHT});
    // The first slot hangs below the list's top edge.
    GameObject* grid = Child(content, "Grid", 0, -(UIMail::kSLOT_HEIGHT / 2 + 10));
    layer->m_Grid = grid->addComponent<ui::Grid>();
    layer->m_Grid->settings().m_Arrangement = ui::GridArrangement::Vertical;
    layer->m_Grid->settings().m_CellWidth = kLIST_WIDTH;
    // The cell is 10 higher than the slot, which becomes the gap between two slots.
    layer->m_Grid->settings().m_CellHeight = UIMail::kSLOT_HEIGHT + 10;
    // The order on screen follows the object names, so whoever adds slots must name them so that
    // they sort in the wanted order.
    layer->m_Grid->setSortByName(true);

    GameObject* empty = Child(root, "Empty", 0, 60);
    layer->m_RootOfEmpty = empty;
    AddTextLabel(empty, kTEXT_EMPTY, 30, 560, 60, 3)->setColor(kINK);

    // The two buttons reach from -300 to -20 and from 20 to 300. Their top edge is at -365, just
    // under the list, which ends at 40 - 400 = -360.
    TextButton(root, "ObtainAllButton", -160, -405, 280, "bt_purple", kTEXT_OBTAIN_ALL, 3,
               [layer] { layer->OnTouchObtainAll(); });
    TextButton(root, "DeleteAllButton", 160, -405, 280, "bt_gray", kTEXT_DELETE_ALL, 3,
               [layer] { layer->OnTouchDeleteAll(); });
    // The top edge at -455 leaves 10 below the row above, which ends at -445.
    TextButton(root, "CloseButton", 0, -495, 240, "bt_red", kTEXT_CLOSE, 3,
               [layer] { layer->OnTouchClose(); });
    return root;
}

// Depths order the overlapping parts: the plate at 2, the icon and texts at 3, the "new" badge at
// 4 and 5, the obtained mark at 5. The plate is 20 narrower than the cell, so 10 stays free on
// each side.
GameObject* BuildMailSlot(GameObject* parent) {
    GameObject* root = GameObject::create("UIMailSlot", parent);
    auto* slot = root->addComponent<UIMailSlot>();
    AddPlain(root, {0.95f, 0.9f, 0.82f, 1}, kLIST_WIDTH - 20, static_cast<int>(UIMail::kSLOT_HEIGHT), 2);
    slot->m_SpriteOfIcon =
        AddSprite(Child(root, "Icon", -230, 0), "white", 90, 90, 3, ui::SpriteType::Simple);
    // The box runs from -170 to 250, which keeps it 15 clear of the icon's right edge at -185.
    slot->m_LabelOfTitle =
        Fitted(AddLabel(Child(root, "Title", 40, 34), 28, 420, 44, 3, kINK), ui::TextAlign::Left);
    slot->m_LabelOfMessage =
        Fitted(AddLabel(Child(root, "Message", 40, -24), 22, 420, 64, 3, kINK), ui::TextAlign::Left);
    // The badge starts at 210 and so covers the end of the title's box; its higher depth keeps it
    // readable there.
    GameObject* fresh = Child(root, "New", 250, 50);
    AddSprite(fresh, "bt_red", 80, 34, 4);
    AddTextLabel(fresh, kTEXT_NEW, 18, 76, 30, 5)->setColor(engine::gfx::Color::white());
    slot->m_RootOfNew = fresh;
    // Shares the icon's position, so the mark lies over the middle of the icon.
    GameObject* done = Child(root, "Obtained", -230, 0);
    AddSprite(done, "bought_mark", 60, 60, 5, ui::SpriteType::Simple);
    slot->m_RootOfObtained = done;
    AddButton(root, kLIST_WIDTH - 20, static_cast<int>(UIMail::kSLOT_HEIGHT), [slot] { slot->OnTouch(); });
    return root;
}

GameObject* BuildMailRewardSlot(GameObject* parent) {
    GameObject* root = GameObject::create("UIMailRewardSlot", parent);
    auto* slot = root->addComponent<UIMailRewardSlot>();
    AddSprite(root, "plate_light", 100, 100, 2);
    slot->m_SpriteOfIcon = AddSprite(Child(root, "Icon", 0, 8), "white", 80, 80, 3, ui::SpriteType::Simple);
    slot->m_LabelOfQty = AddLabel(Child(root, "Qty", 0, -36), 20, 96, 28, 4, kINK);
    // The shade at depth 5 covers the icon and the quantity, while its mark at 6 stays clear above
    // it.
    GameObject* disable = Child(root, "Disable");
    AddSprite(disable, "white", 100, 100, 5, ui::SpriteType::Simple)->setColor({0.2f, 0.2f, 0.2f, 0.55f});
    AddSprite(Child(disable, "Mark"), "bought_mark", 50, 50, 6, ui::SpriteType::Simple);
    slot->m_RootOfDisable = disable;
    GameObject* select = Child(root, "Selected");
    // Behind the plate and 12 larger, so only a rim of 6 shows around it on each side.
    AddSprite(select, "select_hint", 112, 112, 1);
    AddSprite(Child(select, "Check", 34, 34), "flag_check", 36, 36, 6, ui::SpriteType::Simple);
    slot->m_RootOfSelect = select;
    AddButton(root, 100, 100, [slot] { slot->OnTouch(); });
    return root;
}

// Gives the popup its scrolling reward row and fills m_RootOfReward, m_Scrollview and m_Grid. The
// depth must lie above the popup's own panel, since this view is a separate clipping panel and
// would otherwise be hidden by the frame.
GameObject* RewardGrid(GameObject* parent, UIMailPopup* layer, int depth) {
    GameObject* view = Child(parent, "Rewards", 0, -40);
    layer->m_RootOfReward = view;
    auto* panel = view->addComponent<ui::Panel>();
    panel->setDepth(depth);
    panel->setClipping(ui::Clipping::SoftClip);
    panel->setClipRegion({0, 0}, {560, 130});
    GameObject* content = Child(view, "Content");
    layer->m_Scrollview = view->addComponent<ui::ScrollView>();
    layer->m_Scrollview->setContent(content);
    view->addComponent<ui::TouchArea>()->setBox({0, 0}, {560, 130});
    GameObject* grid = Child(content, "Grid");
    layer->m_Grid = grid->addComponent<ui::Grid>();
    layer->m_Grid->settings().m_CellWidth = UIMailPopup::kCELL_SIZE;
    layer->m_Grid->settings().m_CellHeight = UIMailPopup::kCELL_SIZE;
    // As in the mail list, the names of the reward slots decide their order.
    layer->m_Grid->setSortByName(true);
    return view;
}

GameObject* BuildMailPopup(GameObject* parent) {
    GameObject* root = GameObject::create("UIMailPopup", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_MAIL_POPUP);
    auto* layer = root->addComponent<UIMailPopup>();
    AddDim(root);
    AddSprite(Child(root, "Frame"), "popup_frame", 620, 640, 1);
    layer->m_LabelOfTitle = Fitted(AddLabel(Child(root, "Title", 0, 250), 32, 500, 50, 2, kINK));
    // The box ends at 140 - 65 = 75, exactly where the expiry line's box begins, so making either
    // one higher makes them overlap.
    layer->m_LabelOfMessage = Fitted(AddLabel(Child(root, "Message", 0, 140), 24, 540, 130, 2, kINK));
    layer->m_LabelOfExpire =
        Fitted(AddLabel(Child(root, "Expire", 0, 60), 20, 540, 30, 2, {0.6f, 0.3f, 0.3f, 1}));
    RewardGrid(root, layer, kDEPTH_MAIL_POPUP + 1);
    GameObject* button = Child(root, "ActionButton", 0, -220);
    AddSprite(button, "bt_purple", 260, 84, 2);
    // No text code is given here; the label is handed to the layer, which has to supply the
    // caption.
    layer->m_LabelOfButton = AddLabel(Child(button, "Caption"), 30, 240, 56, 3, engine::gfx::Color::white());
    AddButton(button, 260, 84, [layer] { layer->OnTouch(); });
    GameObject* close = Child(root, "CloseButton", 270, 280);
    AddSprite(close, "close_mark", 56, 56, 3, ui::SpriteType::Simple);
    // The touch box is 70 against a mark of 56, which makes the small cross easier to hit. It
    // takes the same path as the escape event.
    AddButton(close, 70, 70, [layer] { layer->OnEscapeEvent(); });
    return root;
}

// Unlike the mail popup this one has no scroll view and no clipping, so all choices must fit
// inside the frame.
GameObject* BuildMailSelectPopup(GameObject* parent) {
    GameObject* root = GameObject::create("UIMailSelectPopup", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_SELECT_POPUP);
    auto* layer = root->addComponent<UIMailSelectPopup>();
    AddDim(root);
    AddSprite(Child(root, "Frame"), "popup_frame", 620, 600, 1);
    layer->m_LabelOfTitle = Fitted(AddLabel(Child(root, "Title", 0, 230), 32, 540, 50, 2, kINK));
    layer->m_LabelOfMessage = Fitted(AddLabel(Child(root, "Message", 0, 140), 24, 540, 100, 2, kINK));
    GameObject* grid = Child(root, "Grid", 0, -10);
    layer->m_Grid = grid->addComponent<ui::Grid>();
    layer->m_Grid->settings().m_CellWidth = UIMailSelectPopup::kCELL_SIZE;
    layer->m_Grid->settings().m_CellHeight = UIMailSelectPopup::kCELL_SIZE;
    // A fifth choice starts a second row.
    layer->m_Grid->settings().m_MaxPerLine = 4;
    layer->m_Grid->settings().m_Align = ui::GridAlign::Center;
    layer->m_Grid->setSortByName(true);
    TextButton(root, "ConfirmButton", 0, -200, 260, "bt_purple", kTEXT_CHOOSE, 2,
               [layer] { layer->OnTouch(); });
    return root;
}

}  // namespace

namespace MailScreens {

// Registers a builder for each path and builds nothing itself. A path must be registered before a
// template is requested by it, and the slots have paths of their own because they are created
// apart from their screens.
void Install() {
    engine::Resources::registerTemplate(Constants::kPATH_UI_MAIL, BuildMail);
    engine::Resources::registerTemplate(Constants::kPATH_UI_MAIL_SLOT, BuildMailSlot);
    engine::Resources::registerTemplate(Constants::kPATH_UI_MAIL_POPUP, BuildMailPopup);
    engine::Resources::registerTemplate(Constants::kPATH_UI_MAIL_REWARD_SLOT, BuildMailRewardSlot);
    engine::Resources::registerTemplate(Constants::kPATH_UI_MAIL_SELECT_POPUP, BuildMailSelectPopup);
}

}  // namespace MailScreens
