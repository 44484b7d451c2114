#pragma once
// The lobby character: one sub-view per character code with its costume picture, expression and eye blink,
// and a talk bubble that fades in with a random line and out after four seconds.
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/frame/s_object.h"
#include "game/tables/table_records.h"

namespace engine::ui {
class Label;
class Panel;
class TextureWidget;
}  // namespace engine::ui

class UILobbyCharacterSub : public SObject {
    ENGINE_COMPONENT(UILobbyCharacterSub, SObject)
public:
    struct Offset {
        int INDEX = 0;  // costume
        engine::Vec3 m_Position;
    };
    engine::ui::TextureWidget* m_Costume = nullptr;
    engine::ui::TextureWidget* m_Expression = nullptr;
    engine::GameObject* m_EyeBlink = nullptr;
    std::vector<Offset> m_Offsets;

    // Costume picture (no gesture when empty), its offset, the expression (none when face <= 0), blinking.
    void UpdateUI(int charCode, int clothesIndex, const std::string& gesture, int face, bool eyeBlink);
    engine::Vec3 OffsetOf(int clothesIndex) const;
    void SetAnimationState(bool isPlay) { m_IsAnimating = isPlay; }
    bool IsAnimating() const { return m_IsAnimating; }
    void DisposeObject() override {}

protected:
    void update() override;

private:
    bool m_IsAnimating = false;
    float m_AnimationTime = 0;
    engine::Vec3 m_Base;
};

class UILobbyCharacter : public SObject {
    ENGINE_COMPONENT(UILobbyCharacter, SObject)
public:
    static constexpr float kTALK_TIME = 4.0f;
    static constexpr float kFADE_IN_SPEED = 2.5f;
    static constexpr float kFADE_OUT_SPEED = 1.8f;

    engine::ui::Panel* m_RootPanel = nullptr;
    int m_DefaultDepth = 0;
    std::vector<UILobbyCharacterSub*> m_Subs;  // character code c uses entry c - 1
    engine::ui::Panel* m_TalkPanel = nullptr;
    engine::ui::Label* m_TalkLabel = nullptr;

    int charCode = 1;
    int clothesIndex = 0;
    int randIdx = -1;
    float remainTalkTime = 0;
    float toTalkAlpha = 0;

    void UpdateCostume();
    void UpdateUI(int charCode, int clothesIndex, bool eyeBlink);
    void ChangeTalk();
    void SetVisibleTalk(bool isVisible);
    void SetAnimationState(bool isPlay);
    void SetLayerDepth(int depth);
    void ResetLayerDepth();
    float TalkAlpha() const;
    UILobbyCharacterSub* ShownSub() const;
    void DisposeObject() override;

protected:
    void update() override;

private:
    const std::vector<LobbyCharData>& TalkRows(int code);
    void Draw(int code, int clothes, const std::string& gesture, int face, bool eyeBlink);

    std::map<int, std::vector<LobbyCharData>> m_TalkCache;
};
