#pragma once
// The reading rows of the settings screen: read-aloud (shown as unavailable without a speech engine), the
// text speed and the text size. Each touch changes the stored reading setting at once and shows it.
#include "game/frame/s_object.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

class UISettingReading : public SObject {
    ENGINE_COMPONENT(UISettingReading, SObject)
public:
    static constexpr int kTEXT_READ_ALOUD = 12101;
    static constexpr int kTEXT_TEXT_SPEED = 12102;   // "{0}" = the speed's name
    static constexpr int kTEXT_TEXT_SIZE = 12103;    // "{0}" = the size's name
    static constexpr int kTEXT_SPEED_NAMES = 12104;  // Slow, Normal, Fast: 12104 to 12106
    static constexpr int kTEXT_SIZE_NAMES = 12107;   // Small, Normal, Large: 12107 to 12109
    static constexpr int kTEXT_NO_VOICE = 12110;     // toast: no speech engine on this device
    static constexpr int kTEXT_READ_ALOUD_UNAVAILABLE = 12111;

    engine::GameObject* m_RootOfCheckReadAloud = nullptr;
    engine::ui::Sprite* m_SpriteOfReadAloud = nullptr;
    engine::ui::Label* m_LabelOfReadAloud = nullptr;
    engine::ui::Label* m_LabelOfTextSpeed = nullptr;
    engine::ui::Label* m_LabelOfTextSize = nullptr;

    void OnTouchReadAloud();
    void OnTouchTextSpeed();
    void OnTouchTextSize();
    void UpdateUI();
    void DisposeObject() override {}

protected:
    void onEnable() override { UpdateUI(); }
};

namespace SettingReadingRows {

// The three rows under the account buttons of the default tab.
UISettingReading* Build(engine::GameObject* parent, int depth);

}  // namespace SettingReadingRows
