/*
 * Draws one option button and decides what a touch on it leads to. GetState derives the state from
 * the option and the user record whenever it is asked, and both UpdateState, which sets the marks,
 * and OnTouch, which acts, rely on it, so no stored state can go stale. A touch may wait for a
 * purchase, a popup or an advertisement before the owning UISelect gets the option through
 * ClaimRewards or TakeOption. Slots are pooled, so UpdateUI replaces what the last use left, and
 * m_Owner must be set for a touch to reach the choice layer.
 */
#include "game/stage/select/ui_select_slot.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/ui_toast.h"
#include "game/server/network_manager.h"
#include "game/services/sound_manager.h"
#include "game/shop/ad_manager.h"
#include "game/stage/select/screen_links.h"
#include "game/stage/select/ui_select.h"
#include "game/stage/vn_stage_resources.h"
#include "game/story/vn_script_player.h"
#include "game/story/vn_story_object_popup.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

namespace {

// Marks that the template leaves unset are skipped, so callers need no null checks.
void SetActive(engine::GameObject* object, bool active) {
    if (object)
        object->setActive(active);
}

std::string BundleText(int code) {
    return TextManager::HasInstance() ? TextManager::Instance()->GetBundleText(code) : std::string();
}

// Gems and tickets have their price pictures in the common atlas; any other item shows its own icon.
constexpr const char* kCOMMON_ATLAS = "Common32";
constexpr const char* kITEM_ATLAS = "Item";

void SetSprite(engine::ui::Sprite* sprite, const char* atlas, const std::string& name) {
    if (!sprite)
        return;
    sprite->setSpriteName({});  // another atlas may follow: no lookup of the old name in it
    sprite->setAtlas(VNStageResources::LoadAtlas(atlas));
    sprite->setSpriteName(name);
}

void ShowToast(int code) {
    if (!PoolManager::HasInstance())
        return;
    if (UIToast* toast = PoolManager::Instance()->Pop<UIToast>())
        toast->Show(code, nullptr, 0, false);
}

}  // namespace

// The order of the tests is the rule. A past purchase wins over everything, so a bought option is
// not charged again; an advertisement wins over a price. For a story object only ownership counts:
// with NEED_QTY 3 and one owned, the result is PurcaseObject.
UISelectSlot::kSTATE UISelectSlot::GetState() const {
    DataManager& user = DataManager::Instance();
    if (user.HasPurchaseSelect(m_Data.SELECT_INDEX))
        return kSTATE::Purchased;
    if (m_Data.AD)
        return kSTATE::NeedAd;
    if (m_Data.PAY.NEED_INDEX == 0 && m_Data.PAY.NEED_QTY == 0)
        return kSTATE::Normal;
    if (TableManager::Instance()->GetItemType(m_Data.PAY.NEED_INDEX) != ItemData::kTYPE::Object)
        return kSTATE::NeedPurchase;
    return user.GetItemQty(m_Data.PAY.NEED_INDEX) > 0 ? kSTATE::PurcaseObject : kSTATE::NeedObject;
}

void UISelectSlot::ShowObjectIcon(int itemCode, bool shrink) {
    if (!m_SpriteOfObject)
        return;
    // The icon gets its own pixel size before any shrinking, so repeated refreshes do not shrink
    // it further each time. Fractions are cut: 55 by 30 becomes 46 by 25.
    SetSprite(m_SpriteOfObject, kITEM_ATLAS, std::to_string(itemCode));
    m_SpriteOfObject->makePixelPerfect();
    if (shrink) {
        const int w = m_SpriteOfObject->width();
        const int h = m_SpriteOfObject->height();
        m_SpriteOfObject->setSize(static_cast<int>(w * kSPRITE_OF_OBJECT_FIXED_RATIO),
                                  static_cast<int>(h * kSPRITE_OF_OBJECT_FIXED_RATIO));
    }
}

void UISelectSlot::UpdateState() {
    // All marks go off first because the slot may have shown another option or state before. This
    // includes the hint mark, so ShowHintEffect lasts until the next refresh.
    for (engine::GameObject* root : {m_RootOfHint, m_RootOfAd, m_RootOfPrice, m_RootOfBought, m_RootOfObject})
        SetActive(root, false);
    switch (GetState()) {
        case kSTATE::Purchased:
            SetActive(m_RootOfBought, true);
            break;
        case kSTATE::NeedPurchase: {
            SetActive(m_RootOfPrice, true);
            const int code = m_Data.PAY.NEED_INDEX;
            // Gems and tickets have named pictures with a matching background; another item is
            // looked up by its code, so item 12 uses the sprite named "12".
            if (code == DataManager::kITEM_GEM) {
                SetSprite(m_SpriteOfPrice, kCOMMON_ATLAS, kPAY_GEM_SPRITE_NAME);
                SetSprite(m_SpriteOfPriceBG, kCOMMON_ATLAS, kPAY_GEM_BG_SPRITE_NAME);
            } else if (code == DataManager::kITEM_TICKET) {
                SetSprite(m_SpriteOfPrice, kCOMMON_ATLAS, kPAY_TICKET_SPRITE_NAME);
                SetSprite(m_SpriteOfPriceBG, kCOMMON_ATLAS, kPAY_TICKET_BG_SPRITE_NAME);
            } else {
                SetSprite(m_SpriteOfPrice, kITEM_ATLAS, std::to_string(code));
            }
            if (m_LabelOfPrice)
                m_LabelOfPrice->setText(std::to_string(m_Data.PAY.NEED_QTY));
            break;
        }
        case kSTATE::NeedAd:
            SetActive(m_RootOfAd, true);
            break;
        case kSTATE::NeedObject:
            SetActive(m_RootOfObject, true);
            ShowObjectIcon(m_Data.PAY.NEED_INDEX, true);
            SetActive(m_RootOfObjectState, false);
            if (m_LabelOfObjectState)
                m_LabelOfObjectState->setText(BundleText(kTEXT_OBJECT_NEEDED));
            break;
        case kSTATE::PurcaseObject:
            SetActive(m_RootOfObject, true);
            ShowObjectIcon(m_Data.PAY.NEED_INDEX, false);
            SetActive(m_RootOfObjectState, true);
            if (m_LabelOfObjectState)
                m_LabelOfObjectState->setText(BundleText(kTEXT_OBJECT_OWNED));
            break;
        // A Normal option needs no mark, so all of them stay off.
        default:
            break;
    }
}

void UISelectSlot::UpdateUI(const VNSelectData& data) {
    m_Data = data;
    // A pooled slot may still carry the handler of a special button, which would keep OnTouch from
    // following the story option.
    m_SpecialCallback = nullptr;
    Show();
    UpdateState();
    if (m_LabelOfOption) {
        VNScriptPlayer* player = VNScriptPlayer::Current();
        m_LabelOfOption->setText(player ? player->GetText(data.BUTTON_INDEX) : std::string());
    }
}

void UISelectSlot::UpdateSpecialUI(const VNSelectData& data, const std::string& text, Action callback) {
    m_Data = data;
    Show();
    UpdateState();
    if (m_LabelOfOption)
        m_LabelOfOption->setText(text);
    // With an empty callback the button falls back to the normal handling in OnTouch.
    m_SpecialCallback = std::move(callback);
}

void UISelectSlot::ShowHintEffect() {
    SetActive(m_RootOfHint, true);
}

void UISelectSlot::OnTouch() {
    // The sound depends on the option having a cost item, not on its state, so an option already
    // bought still plays the purchase sound.
    if (SoundManager::HasInstance())
        SoundManager::Instance()->PlayEffect(
            kBUNDLE::SFX, m_Data.PAY.NEED_INDEX != 0 ? kSFX::PURCHASE : kSFX::CHOICE, 1.0f);
    // The special handler comes before the state check, so no price, advertisement or object is
    // asked for here.
    if (m_SpecialCallback) {
        m_SpecialCallback();
        return;
    }
    // The replies below can arrive after this slot is destroyed or reused. The weak reference
    // covers the first case, and the copied option keeps the data of the button that was touched.
    engine::Weak<UISelectSlot> self(this);
    const VNSelectData data = m_Data;
    switch (GetState()) {
        case kSTATE::NeedPurchase: {
            if (!DataManager::Instance().HasItemQty(data.PAY.NEED_INDEX, data.PAY.NEED_QTY, true))
                return;  // the shop opened with a notice; the choice stays
            NetworkManager* network = NetworkManager::Instance();
            if (!network)
                return;
            network->ReqBuySelect(data.SELECT_INDEX, [self, data] {
                UISelectSlot* slot = self.get();
                if (!slot)
                    return;
                // The marks are refreshed before rewards are claimed, since the claim may wait for
                // another reply while the button is still on screen.
                slot->UpdateState();
                if (slot->m_Owner)
                    slot->m_Owner->ClaimRewards(data);
            });
            break;
        }
        // This touch does not take the option. It shows what is needed, and the player has to
        // touch again once the object is owned.
        case kSTATE::NeedObject:
            if (GameManager::HasInstance() && GameManager::IsBuilt(kPATH_STORY_OBJECT_POPUP)) {
                GameManager::Instance()->PushLayer(kPATH_STORY_OBJECT_POPUP, [self, data](SLayer* popup) {
                    if (auto* objectPopup = dynamic_cast<VNStoryObjectPopup*>(popup))
                        objectPopup->UpdateUI(data.PAY);
                    // The object may have been obtained while the popup was open, so its closing
                    // reads the state again and can turn NeedObject into PurcaseObject.
                    popup->SetDisposeCallback([self] {
                        if (UISelectSlot* slot = self.get())
                            slot->UpdateState();
                    });
                });
            }
            break;
        case kSTATE::NeedAd:
            if (SoundManager::HasInstance())
                SoundManager::Instance()->PauseBGM();
            AdManager::Instance()->ShowRewardedVideo([self, data](AdManager::kSTATE state) {
                // The music paused above resumes before the slot is checked, so it comes back even
                // when the button no longer exists.
                if (SoundManager::HasInstance())
                    SoundManager::Instance()->PlayBGM();
                UISelectSlot* slot = self.get();
                if (!slot)
                    return;
                // A failure shows a toast, and a state that earns no reward leaves the choice as
                // it was. Any other state takes the option directly, without the reward request of
                // ClaimRewards.
                if (state == AdManager::kSTATE::Failed || state == AdManager::kSTATE::FailedToDisplay)
                    ShowToast(kTEXT_AD_FAILED);
                else if (!AdManager::IsNotRewardState(state) && slot->m_Owner)
                    slot->m_Owner->TakeOption(data);
            });
            break;
        // Normal, Purchased and PurcaseObject have nothing left to pay or fetch, so the option
        // goes on to its rewards.
        default:
            if (m_Owner)
                m_Owner->ClaimRewards(data);
            break;
    }
}

void UISelectSlot::DisposeObject() {
    // Both links are cut before the slot enters the pool: a reply that arrives while it waits
    // there finds no owner and takes no option.
    m_SpecialCallback = nullptr;
    m_Owner = nullptr;
    if (PoolManager::HasInstance())
        PoolManager::Instance()->Push<UISelectSlot>({this});
}
