#pragma once
// A product of the shop: its icon, price, sold-out cover and purchase count, and the purchase touch. Three
// kinds: the package cards, the currency cards and the stone section's rows.
#include <string>

#include "game/frame/s_object.h"
#include "game/tables/table_records.h"

namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

class UIShop;

class UIShopBaseSlot : public SObject {
    ENGINE_COMPONENT(UIShopBaseSlot, SObject)
public:
    static constexpr int kTEXT_BUY = 1025;
    static constexpr int kTEXT_CONFIRM = 1576;
    static constexpr int kITEM_AD_REMOVE = 202;
    static constexpr int kREVIEW_VERSION_NO_ADS_HIDDEN = 8;

    engine::ui::Sprite* m_SpriteOfIcon = nullptr;
    engine::GameObject* m_RootOfSoldOut = nullptr;
    engine::ui::Label* m_LabelOfPurchaseCount = nullptr;
    engine::ui::Sprite* m_SpriteOfPayment = nullptr;
    engine::ui::Label* m_LabelOfPrice = nullptr;
    engine::ui::Label* m_LabelOfNoAds = nullptr;
    engine::ui::Label* m_LabelOfButton = nullptr;
    engine::ui::Label* m_LabelOfName = nullptr;
    engine::ui::Label* m_LabelOfDesc = nullptr;
    UIShop* m_Shop = nullptr;
    int m_IconSize = 160;  // the icon's longer side

    virtual void UpdateUI(const ShopData& data);
    virtual void UpdatePrice();
    virtual void UpdateIcon();
    // The confirmation question of a purchase.
    virtual std::string PurchaseStr() const;
    void UpdateSoldOut();
    bool IsValidProduct() const { return !m_IsSoldOut; }
    void UpdateMaxPurchaseCount();
    void OnTouchPurcase();
    const ShopData& GetData() const { return m_Data; }
    void DisposeObject() override;

protected:
    virtual std::string SortName() const;
    // Whether the no-ads label belongs on this product.
    virtual bool IsNoAdsShown() const;

    ShopData m_Data;
    bool m_IsSoldOut = false;
};

class UIShopPackageSlot : public UIShopBaseSlot {
    ENGINE_COMPONENT(UIShopPackageSlot, UIShopBaseSlot)
public:
    float m_MaxPurchaseHeight = 30;
    void UpdateUI(const ShopData& data) override;

private:
    float m_NoAdsY = 0;
    bool m_HasNoAdsY = false;
};

class UIShopCurrencySlot : public UIShopBaseSlot {
    ENGINE_COMPONENT(UIShopCurrencySlot, UIShopBaseSlot)
protected:
    std::string SortName() const override;
    bool IsNoAdsShown() const override;
};

class UIShopStoneSlot : public UIShopBaseSlot {
    ENGINE_COMPONENT(UIShopStoneSlot, UIShopBaseSlot)
public:
    static constexpr int kTEXT_STONE_CONFIRM = 1571;
    std::string PurchaseStr() const override;

protected:
    bool IsNoAdsShown() const override;
};
