#include "game/screens/shop/shop_screens.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/environment/game_environment.h"
#include "game/frame/game_manager.h"
#include "game/frame/k_tag.h"
#include "game/screens/shop/shop_templates.h"
#include "game/screens/shop/ui_currency_sale_popup.h"
#include "game/screens/shop/ui_free_charging_popup.h"
#include "game/screens/shop/ui_shop.h"
#include "game/screens/shop/ui_stone_popup.h"
#include "game/shop/ad_start.h"
#include "game/tables/constants.h"
#include "game/tables/text_manager.h"
#include "sdk/ad_overlay/toolkit_ad_overlay.h"
#include "sdk/ads/simulated_ad_network.h"

namespace {

std::unique_ptr<sdk::ToolkitAdOverlay> s_Overlay;
sdk::SimulatedAdNetwork* s_Ads = nullptr;

constexpr int kTEXT_AD_CARD = 21004;

// The ad card's words in the game's language (the card's own English where a text is missing).
sdk::AdCardTexts CardTexts() {
    sdk::AdCardTexts texts;
    // The card's texts follow one another from kTEXT_AD_CARD, in the order of AdCardTexts.
    std::string* const lines[] = {&texts.m_Title,        &texts.m_RewardIn, &texts.m_ClosesIn,
                                  &texts.m_RewardEarned, &texts.m_Thanks,   &texts.m_Skip,
                                  &texts.m_Close};
    int code = kTEXT_AD_CARD;
    for (std::string* line : lines) {
        std::string text = TextManager::Instance() ? TextManager::Instance()->GetBundleText(code) : "";
        ++code;
        if (!text.empty())
            *line = std::move(text);
    }
    return texts;
}

// The card goes under the interface root, which exists once boot has run: it is made at the first start.
void AttachCard() {
    if (!s_Ads)
        return;
    engine::GameObject* root = engine::GameObject::findWithTag(engine::enumName(kTAG::UIRoot));
    if (!root)
        return;
    if (!s_Overlay || !s_Overlay->card())
        s_Overlay = std::make_unique<sdk::ToolkitAdOverlay>(root);
    s_Overlay->setTexts(CardTexts);
    s_Ads->setOverlay(s_Overlay.get());
}

// In bot runs: an ad card is watched until its close button shows, then closed.
class AdCardBot : public engine::Component {
    ENGINE_COMPONENT(AdCardBot, engine::Component)
public:
    static constexpr int kPATIENCE_FRAMES = 20;

protected:
    void update() override {
        engine::GameObject* card = s_Overlay ? s_Overlay->card() : nullptr;
        engine::GameObject* close = card ? card->findChild("CloseButton") : nullptr;
        if (!close || !close->activeInHierarchy()) {
            m_Frames = 0;
            return;
        }
        if (++m_Frames < kPATIENCE_FRAMES)
            return;
        m_Frames = 0;
        if (auto* button = close->getComponent<engine::ui::Button>())
            button->click();
    }

private:
    int m_Frames = 0;
};

}  // namespace

namespace ShopScreens {

void Install(sdk::SimulatedAdNetwork* ads) {
    RegisterShopTemplates();
    s_Ads = ads;
    AdStart::Configure(ads, AttachCard);
    // Too little of a currency for a choice, an object or an episode change opens the shop.
    GameEnvironmentHooks::Get().m_PushShop = [] {
        if (GameManager::HasInstance() && !GameManager::Instance()->HasKey<UIShop>())
            GameManager::Instance()->Push<UIShop>(Constants::kPATH_UI_SHOP);
    };
}

void AddBotActions(std::map<std::string, std::function<bool(SLayer*)>>& actions) {
    actions["UICurrencySalePopUp"] = [](SLayer*) {
        UICurrencySalePopUp* sale = GameManager::Instance()->GetObject<UICurrencySalePopUp>();
        if (!sale || sale->Current() < 0)
            return false;
        sale->OnEscapeEvent();
        return true;
    };
    // The bot leaves the shop and its popups as it finds them (a shortage opens the shop mid-story).
    auto leave = [](auto* layer) {
        if (!layer)
            return false;
        layer->OnEscapeEvent();
        return true;
    };
    actions["UIShop"] = [leave](SLayer*) { return leave(GameManager::Instance()->GetObject<UIShop>()); };
    actions["UIStonePopup"] = [leave](SLayer*) {
        return leave(GameManager::Instance()->GetObject<UIStonePopup>());
    };
    actions["UIFreeChargingPopup"] = [leave](SLayer*) {
        return leave(GameManager::Instance()->GetObject<UIFreeChargingPopup>());
    };
    engine::GameObject* watcher = engine::GameObject::create("AdCardBot");
    watcher->setSurvivesSceneChange(true);
    watcher->addComponent<AdCardBot>();
}

}  // namespace ShopScreens
