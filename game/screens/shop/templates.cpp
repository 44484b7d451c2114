// The look of the shop, its product cards and rows, and the shop's popups.
#include <functional>

#include "engine/gfx/color.h"
#include "engine/res/resources.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/touch_area.h"
#include "game/screens/parts/style_colors.h"
#include "game/screens/parts/template_parts.h"
#include "game/screens/shop/shop_templates.h"
#include "game/screens/shop/ui_currency_sale_popup.h"
#include "game/screens/shop/ui_free_charging_popup.h"
#include "game/screens/shop/ui_rewarded_ad.h"
#include "game/screens/shop/ui_shop.h"
#include "game/screens/shop/ui_shop_slot.h"
#include "game/screens/shop/ui_stone_popup.h"
#include "game/tables/constants.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;
using namespace parts;

// Depths of the screens' root panels, where the higher one is drawn in front: the shop at 380, the
// sale and free-charging popups at 430, the stone popup at 450 above them all. The scrolling lists
// take their root's depth plus one (381 and 431), so keep that next number free when changing
// these.
constexpr int kDEPTH_SHOP = 380;
constexpr int kDEPTH_SALE = 430;
constexpr int kDEPTH_FREE = 430;
constexpr int kDEPTH_STONE = 450;
// The list is centred 30 below the middle and 820 high, so it spans y from 380 down to -440. That
// fits between the tab row, whose lower edge is at 418 - 32 = 386, and the bottom buttons, whose
// upper edge is at -520 + 42 = -478. A change of height or position has to respect both.
constexpr int kLIST_WIDTH = 680;
constexpr int kLIST_HEIGHT = 820;
constexpr float kLIST_Y = -30;
constexpr int kTEXT_SHOP = 20001;
// Indexed like the tabs in BuildShop, so the order here must match tabNames there. The last code
// equals kTEXT_STONE: the stone section's button and its last tab show the same words.
constexpr int kTEXT_TABS[] = {20002, 20003, 20004, 20005, 20006};
constexpr int kTEXT_STONE = 20006;
constexpr int kTEXT_ODDS = 20007;
constexpr int kTEXT_FREE_CHARGE = 1004;
constexpr int kTEXT_OK = 1000;
constexpr int kTEXT_TO_SHOP = 1575;
constexpr int kTEXT_SOLD_OUT = 21001;
constexpr int kTEXT_NO_ADS = 21002;
constexpr int kTEXT_WATCH_FOR = 21003;
const engine::gfx::Color kCORAL{0.72f, 0.26f, 0.31f, 1};

// Hands the label back, so a caller can set its colour or store it in a slot's field within the
// same statement.
ui::Label* Boxed(ui::Label* label, bool centred = true) {
    return KeepInBox(label, centred);
}

// The sprite and the button sit on the returned object itself and only the caption is a child.
// BuildShop relies on this when it fetches the ui::Sprite of its two section buttons from the
// returned object. The caption is boxed 12 units inside each edge and drawn one depth above the
// sprite, so depth + 1 belongs to this button too.
GameObject* TextButton(GameObject* parent, const char* name, float x, float y, int width, int height,
                       const char* sprite, int textCode, int depth, std::function<void()> onClick) {
    GameObject* button = Child(parent, name, x, y);
    AddSprite(button, sprite, width, height, depth);
    Boxed(AddTextLabel(Child(button, "Caption", 0, 2), textCode, 26, width - 24, height - 24, depth + 1))
        ->setColor(kWHITE);
    AddButton(button, width, height, std::move(onClick));
    return button;
}

// The touch box is 72 wide around a picture of 56, which gives the finger 8 more units on each
// side.
GameObject* CloseMark(GameObject* parent, float x, float y, int depth, std::function<void()> onClick) {
    GameObject* close = Child(parent, "CloseButton", x, y);
    AddSprite(close, "close_mark", 56, 56, depth, ui::SpriteType::Simple);
    AddButton(close, 72, 72, std::move(onClick));
    return close;
}

// The daily ad button: the reward text (or the countdown) and the marker of an ad to watch.
UIRewardedAd* RewardedAdButton(GameObject* parent, float x, float y, int width, int depth) {
    // Serves both the shop (width 280) and the free-charging popup (width 340), so x positions
    // derive from the width. The component is added first because the touch handler at the end
    // captures it, and it lives on the same object as the button that calls it.
    GameObject* root = Child(parent, "RewardedAdButton", x, y);
    auto* ad = root->addComponent<UIRewardedAd>();
    AddSprite(root, "bt_red", width, 84, depth);
    AddSprite(Child(root, "Mark", -width / 2.0f + 36, 2), "ad_mark", 40, 40, depth + 1,
              ui::SpriteType::Simple);
    // The caption is shifted 22 to the right to clear the mark. At width 280 the mark covers x
    // -124 to -84, and the caption, 190 wide, covers -73 to 117, inside the right edge at 140.
    ad->m_LabelOfAds = Boxed(AddLabel(Child(root, "Caption", 22, 2), 26, width - 90, 56, depth + 1, kWHITE));
    // Placed on the upper right corner so that it sticks out a little: at width 280 it covers x
    // 118 to 146, 6 past the edge. It is drawn at depth + 2, above the caption.
    GameObject* alarm = Child(root, "Alarm", width / 2.0f - 8, 32);
    AddSprite(alarm, "new_mark", 28, 28, depth + 2, ui::SpriteType::Simple);
    ad->m_RootOfAdAlarm = alarm;
    AddButton(root, width, 84, [ad] { ad->OnTouch(); });
    return ad;
}

// Price: the payment item's icon and its quantity, side by side.
void Price(GameObject* parent, UIShopBaseSlot* slot, float x, float y, int depth, engine::gfx::Color color) {
    // Fills two fields of the base slot, so all three kinds of product card share this code. The
    // sprite starts as a plain white square, and x is the point the pair is laid out around: the
    // icon 34 to its left, the quantity 18 to its right.
    slot->m_SpriteOfPayment =
        AddSprite(Child(parent, "PaymentIcon", x - 34, y), "white", 40, 40, depth, ui::SpriteType::Simple);
    slot->m_LabelOfPrice = AddLabel(Child(parent, "Price", x + 18, y), 26, 70, 40, depth, color);
    // The number has only 70 units of width, so a long price is shrunk to fit and does not run out
    // of the buy button.
    slot->m_LabelOfPrice->setOverflow(ui::Overflow::ShrinkContent);
}

// Covers the whole card with a dark veil and a tag. The cards pass depth 6, above their own
// highest content at 4, and the tag and its caption use the next two depths. The cover starts
// inactive and the slot keeps its root, so a new card looks available until that root is switched
// on.
void SoldOut(GameObject* root, UIShopBaseSlot* slot, int width, int height, int depth) {
    GameObject* sold = Child(root, "SoldOut");
    AddSprite(sold, "white", width, height, depth, ui::SpriteType::Simple)
        ->setColor({0.1f, 0.12f, 0.2f, 0.62f});
    GameObject* tag = Child(sold, "Tag");
    // The tag stays 20 inside each side of a narrow card and stops growing at 220. The currency
    // card, 212 wide, gets a tag of 172 with a caption of 152, while the 315 and 650 cards both
    // get 220 and 200.
    AddSprite(tag, "bt_gray", std::min(width - 40, 220), 64, depth + 1);
    Boxed(AddTextLabel(tag, kTEXT_SOLD_OUT, 26, std::min(width - 60, 200), 48, depth + 2))->setColor(kWHITE);
    slot->m_RootOfSoldOut = sold;
    sold->setActive(false);
}

// Builds one row of item counts and records each label with its item code in the bar, which is the
// link a later update of the numbers needs. The code serves three times: in the object's name, as
// the sprite name in the Item atlas, and in that pair.
GameObject* TopBar(GameObject* parent, const char* name, UIShop::TopBar& bar, std::vector<int> codes) {
    GameObject* root = Child(parent, name, 0, 600);
    AddSprite(root, "topbar_bg", 720, 88, 2);
    bar.m_Root = root;
    // Shares 700 units evenly among the codes. Three codes give cells of about 233 centred at
    // -233, 0 and 233; six give cells of about 117, with the first centred near -292.
    const float step = 700.0f / codes.size();
    for (size_t i = 0; i < codes.size(); ++i) {
        const float x = -350 + step * (i + 0.5f);
        GameObject* cell = Child(root, "Count_" + std::to_string(codes[i]), x, 0);
        AddSprite(cell, "plate_dark", static_cast<int>(step) - 12, 56, 3);
        GameObject* icon = Child(cell, "Icon", -step / 2 + 30, 0);
        AddAtlasSprite(icon, "Item", std::to_string(codes[i]), 40, 40, 4);
        // The count starts right of the icon, left-aligned, up to the plate's right rim.
        const int width = static_cast<int>(step) - 78;
        // A label is positioned by its centre, so half its width is added to the left edge wanted,
        // which is 58 from the cell's left. With six codes the label is 116 - 78 = 38 wide, which
        // is little room: large counts depend on the box to fit.
        ui::Label* label =
            AddLabel(Child(cell, "Qty", -step / 2 + 58 + width / 2.0f, 0), 22, width, 40, 4, kWHITE);
        Boxed(label, false);
        bar.m_Labels.push_back({label, codes[i]});
    }
    return root;
}

// The grid object stands where the centre of the first cell belongs. Two columns of 335 start at x
// -167.5 and three of 224 at -224, which centres the whole block. Vertically it stands half a cell
// plus 8 below the content's top, so the first row begins 8 under the list's upper edge.
ui::Grid* ListGrid(GameObject* content, const char* name, int columns, float cellWidth, float cellHeight) {
    GameObject* object = Child(content, name, -(columns - 1) * cellWidth / 2, -cellHeight / 2 - 8);
    auto* grid = object->addComponent<ui::Grid>();
    grid->settings().m_Arrangement = ui::GridArrangement::Horizontal;
    grid->settings().m_MaxPerLine = columns;
    grid->settings().m_CellWidth = cellWidth;
    grid->settings().m_CellHeight = cellHeight;
    // Cells are ordered by object name, not by when they were added, so whoever fills a grid must
    // give names that sort in the order wanted.
    grid->setSortByName(true);
    return grid;
}

// Builds the shop and hands its widgets to the UIShop layer through its fields. The layer is added
// before the widgets because their touch handlers capture it.
GameObject* BuildShop(GameObject* parent) {
    GameObject* root = GameObject::create("UIShop", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_SHOP);
    auto* layer = root->addComponent<UIShop>();
    GameObject* back = Child(root, "Backdrop");
    AddSprite(back, "white", 720, 1560, 0, ui::SpriteType::Simple)->setColor({0.86f, 0.9f, 0.93f, 1});
    AddBlocker(back);
    GameObject* waves = Child(root, "Background", 0, -80);
    AddAtlasSprite(waves, "Shop", "shop_backdrop", 720, 1200, 1);
    layer->m_Background = waves;

    // Both bars are built at the same place, and both are active when this function ends, so the
    // layer has to show just one of them, through the m_Root stored in each.
    TopBar(root, "CurrencyTopBar", layer->m_CurrencyTopBar, {201, 200, 211});
    TopBar(root, "StoneTopBar", layer->m_StoneTopBar, {201, 200, 196, 197, 198, 199});

    GameObject* backButton = Child(root, "BackButton", -310, 505);
    AddSprite(backButton, "back_mark", 60, 60, 3, ui::SpriteType::Simple);
    AddButton(backButton, 80, 80, [layer] { layer->OnEscapeEvent(); });
    GameObject* shop = TextButton(root, "ShopButton", -60, 505, 230, 72, "bt_select", kTEXT_SHOP, 3,
                                  [layer] { layer->OnTouchShop(); });
    layer->m_SpriteOfCurrencyButton = shop->getComponent<ui::Sprite>();
    GameObject* stone = TextButton(root, "StoneButton", 190, 505, 230, 72, "bt_gray", kTEXT_STONE, 3,
                                   [layer] { layer->OnTouchStone(); });
    layer->m_SpriteOfStoneButton = stone->getComponent<ui::Sprite>();

    const char* tabNames[] = {"PackageTab", "CurrencyTab", "GiftTab", "CostumeTab", "StoneGemTab"};
    // The tabs of both sections share one row. The first two (Package and Currency) are centred as
    // a pair and the other three as a triple, so the positions overlap: a tab of 210 at -110
    // covers part of those at -220 and 0. Only one section's tabs can be visible at a time.
    const float tabX[] = {-110, 110, -220, 0, 220};
    std::function<void()> tabTouches[] = {
        [layer] { layer->OnTouchPackageTab(); }, [layer] { layer->OnTouchCurrencyGemTab(); },
        [layer] { layer->OnTouchGiftTab(); }, [layer] { layer->OnTouchCostumeTab(); },
        [layer] { layer->OnTouchStoneGemTab(); }};
    // The index ties together tabNames, tabX, tabTouches, kTEXT_TABS and the layer's m_Tabs. Each
    // local table has five entries while the bound comes from UIShop, so a new tab needs an entry
    // in all of them, or the loop reads past their ends.
    for (int i = 0; i < UIShop::kTAB_COUNT; ++i) {
        GameObject* tab = Child(root, tabNames[i], tabX[i], 418);
        UIShop::TabButton& button = layer->m_Tabs[i];
        button.m_Root = tab;
        button.m_Sprite = AddSprite(tab, "tab_off", 210, 64, 3);
        button.m_Label = Boxed(AddTextLabel(tab, kTEXT_TABS[i], 26, 186, 48, 4));
        button.m_Label->setColor(kINK);
        AddButton(tab, 210, 64, tabTouches[i]);
    }

    // The list has a panel of its own, so clipping cuts the product cards only and leaves the tabs
    // and buttons around it whole.
    GameObject* list = Child(root, "List", 0, kLIST_Y);
    auto* panel = list->addComponent<ui::Panel>();
    panel->setDepth(kDEPTH_SHOP + 1);
    panel->setClipping(ui::Clipping::SoftClip);
    panel->setClipRegion({0, 0}, {kLIST_WIDTH, kLIST_HEIGHT});
    // The content's origin lies on the upper edge of the list, 410 above its centre, which is why
    // the grids place their rows at negative y.
    GameObject* content = Child(list, "Content", 0, kLIST_HEIGHT / 2.0f);
    layer->m_ScrollView = list->addComponent<ui::ScrollView>();
    layer->m_ScrollView->setContent(content);
    // The touch box equals the clip region, so it also covers the gaps between the cards. Change
    // the two sizes together.
    list->addComponent<ui::TouchArea>()->setBox({0, 0}, {kLIST_WIDTH, kLIST_HEIGHT});
    // Each cell is the card plus its gap: 315 by 380 in 335 by 400, 212 by 336 in 224 by 348, and
    // 650 by 172 in 660 by 184. The rows come to 670, 672 and 660 wide, all within the list's 680.
    // The three grids start at the same top, so they are meant to be shown one at a time.
    layer->m_PackageGrid = ListGrid(content, "PackageGrid", 2, 335, 400);
    layer->m_CurrencyGrid = ListGrid(content, "CurrencyGrid", 3, 224, 348);
    layer->m_StoneGrid = ListGrid(content, "StoneGrid", 1, 660, 184);

    layer->m_RewardedAd = RewardedAdButton(root, -190, -520, 280, 3);
    TextButton(root, "OfferwallButton", 70, -520, 210, 84, "bt_purple", kTEXT_FREE_CHARGE, 3,
               [layer] { layer->OnTouchOfferwall(); });
    TextButton(root, "ViewChanceButton", 260, -520, 150, 84, "bt_gray", kTEXT_ODDS, 3,
               [layer] { layer->OnTouchViewChance(); });
    return root;
}

// Package: a card with the product's picture, name, price, limit and no-ads line.
GameObject* BuildPackageSlot(GameObject* parent) {
    GameObject* root = GameObject::create("UIShopPackageSlot", parent);
    auto* slot = root->addComponent<UIShopPackageSlot>();
    AddSprite(root, "episode_box_2_select_del_2", 315, 380, 2);
    slot->m_SpriteOfIcon = AddAtlasSprite(Child(root, "Icon", 0, 80), "Shop", "901", 160, 160, 3);
    slot->m_LabelOfName = Boxed(AddLabel(Child(root, "Name", 0, -20), 26, 280, 56, 3, kINK));
    slot->m_LabelOfPurchaseCount = Boxed(AddLabel(Child(root, "Count", 0, -62), 22, 260, 26, 3, kCORAL));
    // Moved down under the count by m_MaxPurchaseHeight when the product has a total limit.
    slot->m_LabelOfNoAds = Boxed(AddTextLabel(Child(root, "NoAds", 0, -62), kTEXT_NO_ADS, 22, 260, 26, 3));
    slot->m_LabelOfNoAds->setColor(kINK_SOFT);
    // Only a picture with the price on it; the touch box added below spans the whole card, so a
    // tap anywhere on the card starts the purchase.
    GameObject* buy = Child(root, "BuyButton", 0, -150);
    AddSprite(buy, "bt_purple", 200, 64, 3);
    Price(buy, slot, 0, 2, 4, kWHITE);
    AddButton(root, 315, 380, [slot] { slot->OnTouchPurcase(); });
    SoldOut(root, slot, 315, 380, 6);
    return root;
}

// Currency: a small card with the name over the picture and the price under it.
GameObject* BuildCurrencySlot(GameObject* parent) {
    GameObject* root = GameObject::create("UIShopCurrencySlot", parent);
    auto* slot = root->addComponent<UIShopCurrencySlot>();
    AddSprite(root, "episode_box_2_select_del_2", 212, 336, 2);
    slot->m_LabelOfName = Boxed(AddLabel(Child(root, "Name", 0, 138), 22, 184, 40, 3, kINK));
    slot->m_SpriteOfIcon = AddAtlasSprite(Child(root, "Icon", 0, 54), "Shop", "921", 120, 120, 3);
    // Repeats the side of the icon sprite made just above; keep the two numbers equal.
    slot->m_IconSize = 120;
    slot->m_LabelOfDesc = Boxed(AddLabel(Child(root, "Desc", 0, -30), 18, 184, 42, 3, kINK_SOFT));
    // Unlike on the package card, the count and the no-ads line have places of their own here (y
    // -66 and -90, each 22 high), so both fit above the buy button, whose top is at -106.
    slot->m_LabelOfPurchaseCount = Boxed(AddLabel(Child(root, "Count", 0, -66), 18, 184, 22, 3, kCORAL));
    slot->m_LabelOfNoAds = Boxed(AddTextLabel(Child(root, "NoAds", 0, -90), kTEXT_NO_ADS, 18, 184, 22, 3));
    slot->m_LabelOfNoAds->setColor(kINK_SOFT);
    GameObject* buy = Child(root, "BuyButton", 0, -132);
    AddSprite(buy, "bt_purple", 170, 52, 3);
    Price(buy, slot, 0, 2, 4, kWHITE);
    AddButton(root, 212, 336, [slot] { slot->OnTouchPurcase(); });
    SoldOut(root, slot, 212, 336, 6);
    return root;
}

// Stone section: a row with the picture, name and description, and the buy button with its price.
GameObject* BuildStoneSlot(GameObject* parent) {
    GameObject* root = GameObject::create("UIShopStoneSlot", parent);
    auto* slot = root->addComponent<UIShopStoneSlot>();
    AddSprite(root, "episode_box_2_select_del_2", 650, 172, 2);
    slot->m_SpriteOfIcon = AddAtlasSprite(Child(root, "Icon", -245, 0), "Shop", "401", 132, 132, 3);
    slot->m_IconSize = 132;
    // Name, description and count share one column from x -170 to 130, between the icon, which
    // ends at -179, and the buy button, which begins at 135. They are not centred, so their left
    // edges line up.
    slot->m_LabelOfName = Boxed(AddLabel(Child(root, "Name", -20, 40), 26, 300, 40, 3, kINK), false);
    slot->m_LabelOfDesc = Boxed(AddLabel(Child(root, "Desc", -20, -18), 20, 300, 64, 3, kINK_SOFT), false);
    slot->m_LabelOfPurchaseCount =
        Boxed(AddLabel(Child(root, "Count", -20, -62), 18, 300, 24, 3, kCORAL), false);
    slot->m_LabelOfNoAds = Boxed(AddTextLabel(Child(root, "NoAds", 220, 58), kTEXT_NO_ADS, 18, 170, 24, 3));
    slot->m_LabelOfNoAds->setColor(kINK_SOFT);
    GameObject* buy = Child(root, "BuyButton", 220, -8);
    AddSprite(buy, "bt_purple", 170, 92, 3);
    // This button carries two lines, the caption above the middle and the price below it, so it is
    // 92 high. The other two cards have no such caption and leave m_LabelOfButton unset.
    slot->m_LabelOfButton = Boxed(AddLabel(Child(buy, "Caption", 0, 20), 22, 150, 30, 4, kWHITE));
    Price(buy, slot, 0, -16, 4, kWHITE);
    AddButton(root, 650, 172, [slot] { slot->OnTouchPurcase(); });
    SoldOut(root, slot, 650, 172, 6);
    return root;
}

GameObject* BuildStonePopup(GameObject* parent) {
    GameObject* root = GameObject::create("UIStonePopup", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_STONE);
    auto* layer = root->addComponent<UIStonePopup>();
    AddDim(root);
    AddSprite(Child(root, "Frame"), "popup_frame", 560, 540, 1);
    GameObject* plate = Child(root, "IconPlate", 0, 120);
    AddSprite(plate, "plate_light", 160, 160, 2);
    // A white square stands in the plate until the layer gives the sprite its item's picture.
    layer->m_SpriteOfIcon = AddSprite(Child(plate, "Icon"), "white", 120, 120, 3, ui::SpriteType::Simple);
    layer->m_LabelOfQty = Boxed(AddLabel(Child(root, "Qty", 0, 18), 28, 200, 40, 2, kCORAL));
    layer->m_LabelOfMessage = Boxed(AddLabel(Child(root, "Message", 0, -62), 24, 480, 100, 2, kINK));
    TextButton(root, "ToShopButton", 0, -190, 280, 84, "bt_red", kTEXT_TO_SHOP, 2,
               [layer] { layer->OnTouchToShop(); });
    CloseMark(root, 240, 230, 3, [layer] { layer->OnEscapeEvent(); });
    return root;
}

GameObject* BuildCurrencySalePopUp(GameObject* parent) {
    GameObject* root = GameObject::create("UICurrencySalePopUp", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_SALE);
    auto* layer = root->addComponent<UICurrencySalePopUp>();
    AddDim(root);
    AddSprite(Child(root, "Frame"), "popup_frame", 660, 780, 1);
    GameObject* title = Child(root, "Title", 0, 318);
    AddSprite(title, "name_plate", 440, 72, 2);
    layer->m_LabelOfTitle = Boxed(AddLabel(title, 30, 410, 56, 3, kWHITE));
    // The atlas and picture named here are only starting values: UICurrencySalePopUp::ShowFrom
    // replaces both with the current language's atlas and the row's image for each banner it
    // shows.
    layer->m_SpriteOfBanner =
        AddAtlasSprite(Child(root, "Banner", 0, 100), "Shop_Korean", "sale_gem", 600, 300, 2);
    layer->m_LabelOfSub = Boxed(AddLabel(Child(root, "Sub", 0, -112), 26, 560, 80, 2, kINK));
    layer->m_LabelOfPeriod = Boxed(AddLabel(Child(root, "Period", 0, -180), 22, 560, 36, 2, kINK_SOFT));
    TextButton(root, "ConfirmButton", 0, -290, 280, 84, "bt_red", kTEXT_OK, 2,
               [layer] { layer->OnTouchConfirm(); });
    CloseMark(root, 290, 350, 3, [layer] { layer->OnEscapeEvent(); });
    return root;
}

GameObject* BuildFreeChargingSlot(GameObject* parent) {
    GameObject* root = GameObject::create("UIFreeChargingSlot", parent);
    auto* slot = root->addComponent<UIFreeChargingSlot>();
    AddSprite(root, "episode_box_2_select_del_2", 520, 130, 2);
    slot->m_SpriteOfCharacter = AddSprite(Child(root, "Character", -190, 0), "freecharging_face_2", 100, 100,
                                          3, ui::SpriteType::Simple);
    slot->m_LabelOfTitle = Boxed(AddLabel(Child(root, "Title", 40, 0), 28, 320, 60, 3, kINK), false);
    // The marker is left active here, unlike the sold-out cover of the product cards, so the slot
    // has to hide it where it does not apply.
    GameObject* event = Child(root, "Event", 230, 40);
    AddSprite(event, "select_hint_mark", 40, 40, 4, ui::SpriteType::Simple);
    slot->m_RootOfEvent = event;
    AddButton(root, 520, 130, [slot] { slot->OnTouch(); });
    return root;
}

GameObject* BuildFreeChargingPopup(GameObject* parent) {
    GameObject* root = GameObject::create("UIFreeChargingPopup", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_FREE);
    auto* layer = root->addComponent<UIFreeChargingPopup>();
    AddDim(root);
    AddSprite(Child(root, "Frame"), "popup_frame", 600, 720, 1);
    GameObject* title = Child(root, "Title", 0, 300);
    AddSprite(title, "name_plate", 320, 72, 2);
    Boxed(AddTextLabel(title, kTEXT_FREE_CHARGE, 30, 290, 56, 3))->setColor(kWHITE);
    Boxed(AddTextLabel(Child(root, "AdLine", 0, 200), kTEXT_WATCH_FOR, 24, 520, 40, 2))->setColor(kINK);
    layer->m_RewardedAd = RewardedAdButton(root, 0, 128, 340, 2);
    // The same arrangement as the shop's list: a clipped panel one depth above the popup, with the
    // content's origin on its upper edge, here 300 / 2 = 150 above the centre.
    GameObject* list = Child(root, "List", 0, -110);
    auto* panel = list->addComponent<ui::Panel>();
    panel->setDepth(kDEPTH_FREE + 1);
    panel->setClipping(ui::Clipping::SoftClip);
    panel->setClipRegion({0, 0}, {540, 300});
    GameObject* content = Child(list, "Content", 0, 150);
    layer->m_ScrollView = list->addComponent<ui::ScrollView>();
    layer->m_ScrollView->setContent(content);
    list->addComponent<ui::TouchArea>()->setBox({0, 0}, {540, 300});
    // Half of the 144 cell height, so the first row starts exactly at the list's upper edge. About
    // two rows fit in the 300 visible units; further ones are reached by scrolling.
    GameObject* grid = Child(content, "Grid", 0, -72);
    layer->m_Grid = grid->addComponent<ui::Grid>();
    layer->m_Grid->settings().m_Arrangement = ui::GridArrangement::Vertical;
    layer->m_Grid->settings().m_CellWidth = 540;
    layer->m_Grid->settings().m_CellHeight = 144;
    layer->m_Grid->setSortByName(true);
    CloseMark(root, 270, 330, 3, [layer] { layer->OnEscapeEvent(); });
    return root;
}

}  // namespace

// Ties each path constant to the function that builds it; nothing is built yet. Screens are opened
// by path, as when the hook set in ShopScreens::Install pushes UIShop with kPATH_UI_SHOP, so this
// has to run before the first such push.
void RegisterShopTemplates() {
    engine::Resources::registerTemplate(Constants::kPATH_UI_SHOP, BuildShop);
    engine::Resources::registerTemplate(Constants::kPATH_UI_SHOP_PACKAGE_SLOT, BuildPackageSlot);
    engine::Resources::registerTemplate(Constants::kPATH_UI_SHOP_CURRENCY_SLOT, BuildCurrencySlot);
    engine::Resources::registerTemplate(Constants::kPATH_UI_SHOP_STONE_SLOT, BuildStoneSlot);
    engine::Resources::registerTemplate(Constants::kPATH_UI_STONE_POPUP, BuildStonePopup);
    engine::Resources::registerTemplate(Constants::kPATH_UI_CURRENCY_SALE_POP_UP, BuildCurrencySalePopUp);
    engine::Resources::registerTemplate(Constants::kPATH_UI_FREE_CHARGING_POPUP, BuildFreeChargingPopup);
    engine::Resources::registerTemplate(Constants::kPATH_UI_FREE_CHARGING_SLOT, BuildFreeChargingSlot);
}
