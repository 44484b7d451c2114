#pragma once
// The language popup: one slot per offered language (the main list, then the second list), the language in
// use first and highlighted. Choosing another language highlights it instead; confirming a change moves the
// push topics to the new language, stores it and restarts the game, which keeps the account and the
// downloaded bundles.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/gfx/color.h"
#include "game/frame/s_layer.h"
#include "game/frame/s_object.h"

namespace engine::ui {
class Grid;
class Label;
class ScrollView;
class Sprite;
}  // namespace engine::ui

class UILanguageSlot : public SObject {
    ENGINE_COMPONENT(UILanguageSlot, SObject)
public:
    static constexpr const char* kSPRITE_SELECTED = "episode_box_2_select_del_2";
    static constexpr const char* kSPRITE_NOT_SELECTED = "bt_gray";

    engine::ui::Sprite* m_SpriteOfBtnBG = nullptr;
    engine::ui::Label* m_LabelOfLanguage = nullptr;
    std::array<engine::gfx::Color, 2> m_ColorOfToggle{};
    bool m_IsCurrent = false;
    bool m_IsSelect = false;
    std::string m_Language;
    std::function<void(const std::string&)> m_Callback;

    bool IsSelected() const { return m_IsSelect; }
    // Changes the look only when it changes, and never selects the current language's slot.
    void IsSelected(bool value);
    const std::string& Language() const { return m_Language; }

    void UpdateUI(bool isCurrent, const std::string& language,
                  std::function<void(const std::string&)> callback);
    void OnTouchLanguage();
    void UpdateStatus();
    // Clears the selection and the callback; the popup returns the slot to its pool.
    void DisposeObject() override;
};

class UILanguagePopup : public SLayer {
    ENGINE_COMPONENT(UILanguagePopup, SLayer)
public:
    engine::ui::Grid* m_GridOfLanguage = nullptr;
    engine::ui::ScrollView* m_ScrollViewOfLanguage = nullptr;
    std::vector<UILanguageSlot*> m_ListOfBtnLanguageSlot;
    std::string m_CurrentSystemLanguage;
    std::string m_SelectSystemLanguage;

    void Initialization() override;
    void SelectLanguage(const std::string& language);
    void OnTouchConfirm();
    void OnTouchClose() { OnEscapeEvent(); }
    void OnEscapeEvent() override;
    // Returns every slot to the pool.
    void DisposeObject() override;
};
