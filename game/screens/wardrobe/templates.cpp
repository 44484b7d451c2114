// The look of the wardrobe panel, its tabs and slots, and the costume purchase popup.
#include "engine/core/log.h"
#include "engine/gfx/color.h"
#include "engine/res/resources.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/touch_area.h"
#include "game/frame/game_manager.h"
#include "game/screens/episode/ui_special.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/ui_lobby_nav.h"
#include "game/screens/parts/style_colors.h"
#include "game/screens/parts/template_parts.h"
#include "game/screens/wardrobe/ui_wardrobe.h"
#include "game/screens/wardrobe/ui_wardrobe_popup.h"
#include "game/screens/wardrobe/wardrobe_screens.h"
#include "game/tables/constants.h"
#include "game/tables/table_manager.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;
using namespace parts;

// A nested clipped panel takes the depth of its screen plus 1, so the wardrobe uses 110 and 111
// and the popup 420 and 421.
constexpr int kDEPTH_WARDROBE = 110;
constexpr int kDEPTH_POPUP = 420;
constexpr int kCOLUMN_X = -150;  // the panel keeps the right of the screen free for the lobby character
// Two cells of 188 take 376 of the 380 width, and two rows of 270 take 540 of the 560 height, so a
// third row just shows at the lower edge.
constexpr int kLIST_WIDTH = 380;
constexpr int kLIST_HEIGHT = 560;
constexpr int kCELL_WIDTH = 188;
constexpr int kCELL_HEIGHT = 270;
constexpr int kTEXT_TITLE = 20033;
constexpr int kTEXT_OWNED = 1020;
constexpr int kTEXT_BUY = 1025;
constexpr int kTEXT_WEARING = 20201;
constexpr int kTEXT_SET_LOBBY = 20202;
constexpr int kTEXT_BASE_OUTFIT = 20203;
constexpr int kTEXT_WORN = 20204;
constexpr int kTEXT_SELL = 20206;

// Builds a small plate with a caption 16 narrower and one depth above it: width 140 and depth 4
// give a caption 124 wide at depth 5.
GameObject* Tag(GameObject* parent, const char* name, float x, float y, const char* sprite, int textCode,
                int width, int depth) {
    GameObject* tag = Child(parent, name, x, y);
    AddSprite(tag, sprite, width, 40, depth);
    KeepInBox(AddTextLabel(Child(tag, "Caption"), textCode, 20, width - 16, 32, depth + 1))
        ->setColor(engine::gfx::Color::white());
    return tag;
}

// The looks built here lie on the same spot under ApplyButton, so the layer keeps a pointer to
// each to tell them apart. A look built with touchable false gets no button.
GameObject* ApplyLook(GameObject* parent, const char* name, const char* sprite, int textCode, bool touchable,
                      UIWardrobe* layer) {
    GameObject* box = Child(parent, name);
    AddSprite(box, sprite, 320, 84, 3);
    KeepInBox(AddTextLabel(Child(box, "Caption"), textCode, 28, 290, 60, 4))
        ->setColor(engine::gfx::Color::white());
    if (touchable)
        AddButton(box, 320, 84, [layer] { layer->OnTouchApplyLobbyChar(); });
    return box;
}

GameObject* BuildWardrobe(GameObject* parent) {
    GameObject* root = GameObject::create("UIWardrobe", parent);
    // The page's place comes from the navigation bar's StripX, negated, so it follows that
    // function and no number is repeated here.
    root->transform().setLocalPosition({-UILobbyNav::StripX(UILobbyNav::kSTATE::Wardrobe), 0, 0});
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_WARDROBE);
    auto* layer = root->addComponent<UIWardrobe>();
    // The lobby proper covers the right of the screen; the panel covers the rest of the left.
    AddPlain(Child(root, "Backdrop", -220, 0), {0.93f, 0.9f, 0.84f, 1}, 280, 1560, 0);
    GameObject* column = Child(root, "Column", kCOLUMN_X, 0);
    AddSprite(Child(column, "Frame", 0, 10), "popup_frame", 410, 1040, 1);
    GameObject* title = Child(column, "Title", 0, 500);
    AddSprite(title, "name_plate", 240, 64, 2);
    KeepInBox(AddTextLabel(title, kTEXT_TITLE, 30, 220, 50, 3))->setColor(engine::gfx::Color::white());

    // Width and height match the touch box in BuildWardrobeTab, so change them together.
    layer->m_tabBtnWidth = 100;
    layer->m_tabBtnHeight = 96;
    layer->m_tabBtnPadding = 12;
    layer->m_RootOfTabs = Child(column, "Tabs", 0, 400);

    GameObject* list = Child(column, "List", 0, -30);
    // The list has a panel of its own because clipping works on a whole panel; on the root's panel
    // it would cut the title and buttons too.
    auto* panel = list->addComponent<ui::Panel>();
    panel->setDepth(kDEPTH_WARDROBE + 1);
    panel->setClipping(ui::Clipping::SoftClip);
    panel->setClipRegion({0, 0}, {kLIST_WIDTH, kLIST_HEIGHT});
    // The content hangs from the top edge of the window, 280 above its middle, so rows run
    // downwards from there.
    GameObject* content = Child(list, "Content", 0, kLIST_HEIGHT / 2.0f);
    layer->m_Scrollview = list->addComponent<ui::ScrollView>();
    layer->m_Scrollview->setContent(content);
    list->addComponent<ui::TouchArea>()->setBox({0, 0}, {kLIST_WIDTH, kLIST_HEIGHT});
    // The grid starts at the centre of its first cell: x is -94, which puts the two columns at -94
    // and 94, and y is -139, which leaves 4 above the first cell.
    GameObject* grid = Child(content, "Grid", -kCELL_WIDTH / 2.0f, -(kCELL_HEIGHT / 2.0f + 4));
    layer->m_Grid = grid->addComponent<ui::Grid>();
    layer->m_Grid->settings().m_CellWidth = kCELL_WIDTH;
    layer->m_Grid->settings().m_CellHeight = kCELL_HEIGHT;
    layer->m_Grid->settings().m_MaxPerLine = 2;
    // The slots' object names decide their order, not the order in which they are added.
    layer->m_Grid->setSortByName(true);

    GameObject* apply = Child(column, "ApplyButton", 0, -420);
    layer->applyBtnEquipedBox = ApplyLook(apply, "Equiped", "bt_gray", kTEXT_WEARING, false, layer);
    layer->applyBtnEquipBox = ApplyLook(apply, "Equip", "bt_red", kTEXT_SET_LOBBY, true, layer);
    layer->applyBtnEquipBaseBox = ApplyLook(apply, "EquipBase", "bt_purple", kTEXT_BASE_OUTFIT, true, layer);
    return root;
}

GameObject* BuildWardrobeTab(GameObject* parent) {
    GameObject* root = GameObject::create("UIWardrobeTab", parent);
    auto* tab = root->addComponent<UIWardrobeTab>();
    // Both sprites share one place and one depth, so the tab has to show only one at a time.
    tab->m_SpriteOfInactive = AddSprite(Child(root, "Off"), "white", 96, 96, 3, ui::SpriteType::Simple);
    tab->m_SpriteOfActive = AddSprite(Child(root, "On"), "white", 96, 96, 3, ui::SpriteType::Simple);
    AddButton(root, 100, 96, [tab] { tab->OnTouch(); });
    return root;
}

GameObject* BuildWardrobeSlot(GameObject* parent) {
    GameObject* root = GameObject::create("UIWardrobeSlot", parent);
    auto* slot = root->addComponent<UIWardrobeSlot>();
    // The box of 176 by 258 leaves a gap of 12 each way in the grid's cell of 188 by 270.
    AddSprite(root, "episode_box_2_select_del_2", 176, 258, 2);
    slot->m_SpriteMaxSize = 128;
    slot->m_SpriteOfIcon =
        AddSprite(Child(root, "Icon", 0, 40), "white", 128, 128, 3, ui::SpriteType::Simple);
    slot->m_LabelOfName = KeepInBox(AddLabel(Child(root, "Name", 0, -52), 22, 156, 52, 3, kINK));

    // Price, Owned and Worn share the foot of the slot at y -100, so only one of them fits there
    // at a time.
    GameObject* price = Child(root, "Price", 0, -100);
    AddSprite(price, "bt_red", 140, 44, 4);
    AddSprite(Child(price, "Gem", -40, 0), "episode_jem", 34, 34, 5, ui::SpriteType::Simple);
    slot->m_LabelOfPrice = AddLabel(Child(price, "Qty", 16, 0), 22, 70, 34, 5, engine::gfx::Color::white());
    slot->m_RootOfPrice = price;
    slot->m_RootOfOwned = Tag(root, "Owned", 0, -100, "plate_dark", kTEXT_OWNED, 140, 4);
    GameObject* worn = Tag(root, "Worn", 0, -100, "bt_purple", kTEXT_WORN, 140, 4);
    // As a child of the tag the mark appears and goes with it; its offset of (60, 150) from y -100
    // lands at (60, 50) in the slot, at the icon's right edge.
    AddSprite(Child(worn, "Mark", 60, 150), "check_mark", 40, 40, 6, ui::SpriteType::Simple);
    slot->m_RootOfWorn = worn;
    AddButton(root, 176, 258, [slot] { slot->OnTouch(); });

    GameObject* sell = Child(root, "Sell", 52, 106);
    AddSprite(sell, "bt_gray", 76, 40, 6);
    KeepInBox(AddTextLabel(Child(sell, "Caption", 0, 6), kTEXT_SELL, 16, 68, 20, 7))
        ->setColor(engine::gfx::Color::white());
    slot->m_LabelOfSellReward =
        KeepInBox(AddLabel(Child(sell, "Reward", 0, -10), 14, 68, 18, 7, engine::gfx::Color::white()));
    AddButton(sell, 76, 40, [slot] { slot->OnTouchSell(); });
    slot->m_RootOfSell = sell;
    return root;
}

GameObject* BuildWardrobePopup(GameObject* parent) {
    GameObject* root = GameObject::create("UIWardrobePopup", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_POPUP);
    auto* layer = root->addComponent<UIWardrobePopup>();
    AddDim(root);
    AddSprite(Child(root, "Frame"), "popup_frame", 620, 1000, 1);
    GameObject* preview = Child(root, "Preview", 0, 130);
    // A panel of its own cuts a picture larger than 540 by 600 at the window. Depths inside it
    // count afresh: the plain ground is 0 and the picture 1.
    auto* previewPanel = preview->addComponent<ui::Panel>();
    previewPanel->setDepth(kDEPTH_POPUP + 1);
    previewPanel->setClipping(ui::Clipping::SoftClip);
    previewPanel->setClipRegion({0, 0}, {540, 600});
    AddPlain(preview, {0.86f, 0.9f, 0.93f, 1}, 540, 600, 0);
    layer->m_TextureOfPreview = Child(preview, "Picture", 0, -20)->addComponent<ui::TextureWidget>();
    layer->m_TextureOfPreview->setDepth(1);
    layer->m_LabelOfName = KeepInBox(AddLabel(Child(root, "Name", 0, -210), 30, 540, 48, 2, kINK));
    layer->m_LabelOfDesc = KeepInBox(AddLabel(Child(root, "Desc", 0, -280), 22, 540, 70, 2, kINK));
    GameObject* buy = Child(root, "BuyButton", 0, -400);
    AddSprite(buy, "bt_red", 300, 84, 2);
    AddSprite(Child(buy, "Gem", -100, 0), "episode_jem", 44, 44, 3, ui::SpriteType::Simple);
    layer->m_LabelOfPrice = AddLabel(Child(buy, "Price", -40, 0), 28, 70, 50, 3, engine::gfx::Color::white());
    KeepInBox(AddTextLabel(Child(buy, "Caption", 60, 0), kTEXT_BUY, 28, 130, 50, 3))
        ->setColor(engine::gfx::Color::white());
    AddButton(buy, 300, 84, [layer] { layer->OnTouch(); });
    GameObject* close = Child(root, "CloseButton", 270, 460);
    AddSprite(close, "close_mark", 56, 56, 3, ui::SpriteType::Simple);
    // The touch box is 70 against a mark of 56, and closing takes the same path as the back key.
    AddButton(close, 70, 70, [layer] { layer->OnEscapeEvent(); });
    return root;
}

}  // namespace

namespace WardrobeScreens {

// Has to run before one of these paths is asked for, as the Push below does for the popup.
void Install() {
    engine::Resources::registerTemplate(Constants::kPATH_UI_WARDROBE, BuildWardrobe);
    engine::Resources::registerTemplate(Constants::kPATH_UI_WARDROBE_TAB, BuildWardrobeTab);
    engine::Resources::registerTemplate(Constants::kPATH_UI_WARDROBE_SLOT, BuildWardrobeSlot);
    engine::Resources::registerTemplate(Constants::kPATH_UI_WARDROBE_POPUP, BuildWardrobePopup);
    // A date whose costume is not owned offers that costume.
    UISpecialButton::s_OpenCostumePopup = [](int itemCode) {
        // A costume needs both an item row and a shop row; if one is lacking, a warning is written
        // and no popup opens.
        const ItemData* item = TableManager::Instance()->GetItemData(itemCode);
        if (!item || !TableManager::Instance()->GetShopData(itemCode)) {
            engine::logWarning("No costume on sale for item " + std::to_string(itemCode));
            return;
        }
        LobbyFeedback::PlayEffect(kSFX::CONFIRM);
        // Copied so that the callback holds its own data and does not depend on the table's record
        // when it runs.
        const ItemData costume = *item;
        GameManager::Instance()->Push<UIWardrobePopup>(
            [costume](UIWardrobePopup* popup) { popup->UpdateUI(costume); },
            Constants::kPATH_UI_WARDROBE_POPUP);
    };
}

}  // namespace WardrobeScreens
