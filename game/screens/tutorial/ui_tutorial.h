#pragma once
// The first-run tour over the lobby: the steps of the tutorial table, each with a pointing hand, a speech
// bubble and a lobby control lifted above the tour's dimmed layer. A touch anywhere moves on; skip ends the
// tour at once. Ending it tells the server the tutorial is done and closes the tour once that is answered.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/frame/s_layer.h"
#include "game/screens/tutorial/tutorial_target.h"
#include "game/tables/table_records.h"

namespace engine::ui {
class Label;
class TouchArea;
}  // namespace engine::ui

class UITutorial : public SLayer {
    ENGINE_COMPONENT(UITutorial, SLayer)
public:
    engine::ui::TouchArea* m_BoxCollider = nullptr;
    engine::GameObject* m_ObjectOfMouse = nullptr;
    engine::GameObject* m_ObjectOfTalkBox = nullptr;
    engine::ui::Label* m_LabelOfTalkbox = nullptr;
    // Where lifted controls go: above the dimmed layer, below the hand and the bubble.
    engine::GameObject* m_RootOfTarget = nullptr;
    std::vector<TutorialData> m_ListOfTutorialData;
    int m_Index = 0;
    engine::Vec2 m_ScreenRatio{1, 1};

    // The hand's rotation about the screen's normal for a direction of MouseData.
    static float MouseRotation(int direction);

    void Initialization() override;
    // Shows step m_Index and advances it. A step whose target names no control on screen is passed over
    // with a warning line (stale content); past the last step the tour ends.
    void CheckTutorial();
    void DisposeTargetObject();
    void OnTouchTutorial();
    void OnTouchSkip();
    void DisposeObject() override;

    // The control lifted in this step, or nothing.
    engine::GameObject* ObjectTarget() const { return m_Target.Object(); }
    engine::GameObject* ParentTransform() const { return m_Target.ParentTransform(); }
    int TargetSiblingIndex() const { return m_Target.SiblingIndex(); }
    // While the clear request is out touches do nothing (a player's are taken by the network overlay).
    bool IsClearing() const;

private:
    // True when the step could be shown (its target, if it names one, was found).
    bool ShowStep(const TutorialData& data);
    engine::GameObject* FindTarget(const TutorialData& data);
    void SendClear();

    TutorialTarget m_Target;
};
