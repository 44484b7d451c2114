#pragma once
// The shop: the currency section (Package, Currency) and the stone section (Gift, Costume, StoneGem), each
// remembering its last tab, with their top bars, the rewarded-ad and offerwall buttons and the odds button.
// A purchase is confirmed, sent, and its goods mail opened at once.
#include <vector>

#include "engine/core/event.h"
#include "engine/gfx/color.h"
#include "game/frame/s_layer.h"
#include "game/tables/table_records.h"

namespace engine::ui {
class Grid;
class Label;
class ScrollView;
class Sprite;
}  // namespace engine::ui

class UIShopBaseSlot;
class UIRewardedAd;

class UIShop : public SLayer {
    ENGINE_COMPONENT(UIShop, SLayer)
public:
    enum class kSHOP { CURRENCY = 0, STONE = 1 };
    STORY_ENUM_NAMES_IN_CLASS(kSHOP, CURRENCY, STONE)
    enum class kNOTIFY {
        ShowPackage = 0,
        ShowItem = 1,
        RefreshPrice = 2,
        UpdateSoldOut = 3,
        UpdatePosition = 4,
        RefreshTopBar = 5
    };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, ShowPackage, ShowItem, RefreshPrice, UpdateSoldOut, UpdatePosition,
                              RefreshTopBar)
    using kTAB = ShopData::kTAB;
    static constexpr int kTEXT_PURCHASED = 7033;
    static constexpr int kTAB_COUNT = 5;

    // One tab button: its picture and label, drawn with the on or off look.
    struct TabButton {
        engine::GameObject* m_Root = nullptr;
        engine::ui::Sprite* m_Sprite = nullptr;
        engine::ui::Label* m_Label = nullptr;
    };
    // A section's top bar: one count label per item code.
    struct TopBar {
        engine::GameObject* m_Root = nullptr;
        std::vector<std::pair<engine::ui::Label*, int>> m_Labels;
    };

    kTAB m_Tab = kTAB::None;
    kSHOP shopType = kSHOP::CURRENCY;
    kTAB shopTab = kTAB::Package;
    kTAB stoneTab = kTAB::Gift;
    bool m_IsNoti = false;
    std::vector<UIShopBaseSlot*> m_ListOfSlot;
    engine::ui::Grid* m_PackageGrid = nullptr;
    engine::ui::Grid* m_CurrencyGrid = nullptr;
    engine::ui::Grid* m_StoneGrid = nullptr;
    engine::ui::ScrollView* m_ScrollView = nullptr;
    engine::GameObject* m_Background = nullptr;
    TopBar m_CurrencyTopBar;
    TopBar m_StoneTopBar;
    engine::ui::Sprite* m_SpriteOfCurrencyButton = nullptr;
    engine::ui::Sprite* m_SpriteOfStoneButton = nullptr;
    TabButton m_Tabs[kTAB_COUNT];  // by kTAB − 1
    engine::gfx::Color m_OnColor = engine::gfx::Color::white();
    engine::gfx::Color m_OffColor = {0.17f, 0.18f, 0.26f, 1};
    UIRewardedAd* m_RewardedAd = nullptr;

    void Initialization() override;
    void Notify(EnumValue value) override;
    void ChangeShopType(kSHOP section);
    void ChangeTab(kTAB tab);
    void ShowTab(kTAB tab);
    void UpdateTopBar();
    void OnTouchShop();
    void OnTouchStone();
    void OnTouchPackageTab();
    void OnTouchCurrencyGemTab();
    void OnTouchGiftTab();
    void OnTouchCostumeTab();
    void OnTouchStoneGemTab();
    void OnTouchOfferwall();
    void OnTouchViewChance();
    void OnEscapeEvent() override;
    void DisposeObject() override;

    // Sends the purchase of a confirmed product; the answer redraws the shop and opens its goods mail.
    void Purchase(const ShopData& data);
    bool IsPurchasing() const { return m_IsPurchasing; }

private:
    void OnTouchTab(kTAB tab);
    void ReturnSlots();
    void Reposition();
    void OpenNewestMail();

    engine::Subscription m_FocusSubscription;
    bool m_IsPurchasing = false;
};
