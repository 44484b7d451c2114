#pragma once
// One option button of a choice: its label, and the marks of what the option needs before it can be taken
// (a price in gems, tickets or another item, an advertisement, a story object, or bought before).
#include <string>

#include "game/frame/action.h"
#include "game/frame/s_object.h"
#include "game/story/vn_story_data.h"

namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui
class UISelect;

class UIBaseSelectSlot : public SObject {
    ENGINE_COMPONENT(UIBaseSelectSlot, SObject)
public:
    engine::ui::Label* m_LabelOfOption = nullptr;
    engine::GameObject* m_RootOfPrice = nullptr;
    engine::ui::Sprite* m_SpriteOfPrice = nullptr;
    engine::ui::Label* m_LabelOfPrice = nullptr;

    virtual void UpdateUI(const VNSelectData& data) = 0;
    const VNSelectData& GetData() const { return m_Data; }

protected:
    VNSelectData m_Data;
};

class UISelectSlot : public UIBaseSelectSlot {
    ENGINE_COMPONENT(UISelectSlot, UIBaseSelectSlot)
public:
    enum class kSTATE {
        Unknown = 0,
        Normal = 1,
        Purchased = 2,
        NeedPurchase = 3,
        NeedAd = 4,
        NeedObject = 5,
        PurcaseObject = 6
    };
    STORY_ENUM_NAMES_IN_CLASS(kSTATE, Unknown, Normal, Purchased, NeedPurchase, NeedAd, NeedObject,
                              PurcaseObject)

    static constexpr const char* kPAY_GEM_SPRITE_NAME = "episode_jem";
    static constexpr const char* kPAY_GEM_BG_SPRITE_NAME = "select_jem";
    static constexpr const char* kPAY_TICKET_SPRITE_NAME = "episode_ticket";
    static constexpr const char* kPAY_TICKET_BG_SPRITE_NAME = "select_hint";
    static constexpr float kSPRITE_OF_OBJECT_FIXED_RATIO = 0.84f;
    static constexpr int kTEXT_OBJECT_NEEDED = 1021;
    static constexpr int kTEXT_OBJECT_OWNED = 1020;
    static constexpr int kTEXT_AD_FAILED = 7507;
    static constexpr const char* kPATH_STORY_OBJECT_POPUP = "UI/Popup/UIStoryObjectPopup";

    engine::GameObject* m_RootOfBought = nullptr;
    engine::GameObject* m_RootOfHint = nullptr;
    engine::GameObject* m_RootOfAd = nullptr;
    engine::GameObject* m_RootOfObject = nullptr;
    engine::ui::Sprite* m_SpriteOfObject = nullptr;
    engine::GameObject* m_RootOfObjectState = nullptr;
    engine::ui::Label* m_LabelOfObjectState = nullptr;
    engine::ui::Sprite* m_SpriteOfPriceBG = nullptr;
    // The choice layer that shows this button.
    UISelect* m_Owner = nullptr;

    void UpdateUI(const VNSelectData& data) override;
    // A button outside the story: a given label, and a touch handler that replaces all of OnTouch.
    void UpdateSpecialUI(const VNSelectData& data, const std::string& text, Action callback);
    void OnTouch();
    void ShowHintEffect();
    kSTATE GetState() const;
    void UpdateState();
    void DisposeObject() override;

private:
    void ShowObjectIcon(int itemCode, bool shrink);
    Action m_SpecialCallback;
};
