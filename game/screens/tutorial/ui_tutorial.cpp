/*
 * Walks the tutorial table one step per touch. m_Index is the step to show next, not the one on
 * screen: CheckTutorial has ShowStep lay out the hand, the bubble and the target, then advances
 * it. A touch first undoes the current step with DisposeTargetObject. After the last step, or on
 * skip, SendClear asks the server and the answer pops the layer, whose DisposeObject puts back a
 * control still lifted and shows the lobby.
 */
#include "game/screens/tutorial/ui_tutorial.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "engine/ui/touch_area.h"
#include "engine/ui/ui_system.h"
#include "game/frame/game_manager.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/server/network_manager.h"
#include "game/services/event_log.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"

namespace {

// A target at (0, 0) means none; (0, 120) still names one.
bool HasTarget(const TutorialData& data) {
    return data.TARGET_POS.X != 0 || data.TARGET_POS.Y != 0;
}

bool IsInside(const engine::GameObject* object, const engine::GameObject* root) {
    for (const engine::GameObject* at = object; at; at = at->parent())
        if (at == root)
            return true;
    return false;
}

}  // namespace

// The hand's art points up, and positive angles turn it counter-clockwise, so 90 is left and 270
// is right. Other values keep it upright.
float UITutorial::MouseRotation(int direction) {
    switch (static_cast<MouseData::kDIRECTION>(direction)) {
        case MouseData::kDIRECTION::Bottom:
            return 180.0f;
        case MouseData::kDIRECTION::Left:
            return 90.0f;
        case MouseData::kDIRECTION::Right:
            return 270.0f;
        default:
            return 0.0f;
    }
}

void UITutorial::Initialization() {
    SLayer::Initialization();
    // The tour takes no back key: it does nothing while the tour is on top.
    m_ListOfTutorialData = TableManager::Instance()->GetTutorialDatas();
    m_ScreenRatio = GameManager::Instance()->Ratio;
    m_Index = 0;
    if (m_ListOfTutorialData.empty())
        engine::logWarning("Tutorial: the tutorial table has no steps; the tour ends at once");
    CheckTutorial();
}

void UITutorial::CheckTutorial() {
    while (m_Index < static_cast<int>(m_ListOfTutorialData.size())) {
        const TutorialData& data = m_ListOfTutorialData[static_cast<size_t>(m_Index)];
        const bool shown = ShowStep(data);
        // Advanced after ShowStep, whose warning adds 1 to the index itself, and before the event,
        // so both count from 1: if steps 0 and 1 are stale, the first event says step 3.
        ++m_Index;
        if (shown) {
            // A new look on the same layer: run watchers take a screenshot of every step.
            EventLog::Instance().Emit(
                {"screen-step",
                 0,
                 {{"screen", std::string("UITutorial")},
                  {"step", static_cast<std::int64_t>(m_Index)},
                  {"target", std::string(ObjectTarget() ? ObjectTarget()->name() : "")}}});
            return;
        }
    }
    // Every remaining step was stale: the tour is over.
    SendClear();
}

bool UITutorial::ShowStep(const TutorialData& data) {
    // Only the hand's height follows the screen ratio: at ratio 1.2 a Y of -300 becomes -360 with
    // IS_RATIO set and stays -300 without it.
    const float h = data.IS_RATIO ? m_ScreenRatio.y : 1.0f;
    if (m_ObjectOfMouse) {
        const int direction = static_cast<int>(data.MOUSE.DIRECTION);
        m_ObjectOfMouse->setActive(direction != 0);
        if (direction != 0) {
            engine::Transform& hand = m_ObjectOfMouse->transform();
            hand.setLocalEulerAngles({0, 0, MouseRotation(direction)});
            hand.setLocalPosition(
                {static_cast<float>(data.MOUSE.X), h * static_cast<float>(data.MOUSE.Y), 0});
        }
    }
    const bool hasBubble = data.TALK_BOX.X != 0 || data.TALK_BOX.Y != 0;
    if (m_ObjectOfTalkBox) {
        m_ObjectOfTalkBox->setActive(hasBubble);
        if (hasBubble) {
            m_ObjectOfTalkBox->transform().setLocalPosition(
                {static_cast<float>(data.TALK_BOX.X), static_cast<float>(data.TALK_BOX.Y), 0});
            if (m_LabelOfTalkbox)
                m_LabelOfTalkbox->setText(TextManager::Instance()->GetBundleText(data.STRING_INDEX));
        }
    }
    // A step without a target succeeds at once; with TYPE 1 the lobby's own highlight takes the
    // place of a lifted control.
    if (!HasTarget(data)) {
        if (data.TYPE == 1)
            GameManager::Instance()->Notify<UILobby>(UILobby::kNOTIFY::Tutorial_HighlightOn);
        return true;
    }
    engine::GameObject* target = FindTarget(data);
    if (!target) {
        // Content that names a control this lobby does not have: pass the step rather than point at nothing.
        engine::logWarning("Tutorial: no control at (" + std::to_string(data.TARGET_POS.X) + ", " +
                           std::to_string(data.TARGET_POS.Y) + ") for step " + std::to_string(m_Index + 1) +
                           " (text " + std::to_string(data.STRING_INDEX) + "); step skipped");
        return false;
    }
    m_Target.Lift(*target, m_RootOfTarget ? *m_RootOfTarget : CacheGameObject());
    return true;
}

engine::GameObject* UITutorial::FindTarget(const TutorialData& data) {
    engine::ui::UiSystem* ui = engine::ui::UiSystem::current();
    engine::Transform* root = GameManager::Instance()->GetUIRoot();
    if (!ui || !root)
        return nullptr;
    // The tour's own touch area is off while probing, so that the ray passes through to the lobby.
    if (m_BoxCollider)
        m_BoxCollider->setEnabled(false);
    // Both axes are scaled here whatever IS_RATIO says: a target of (200, -600) at ratio (1, 1.1)
    // is probed at (200, -660) under the UI root.
    const engine::Vec3 world =
        root->transformPoint({m_ScreenRatio.x * static_cast<float>(data.TARGET_POS.X),
                              m_ScreenRatio.y * static_cast<float>(data.TARGET_POS.Y), 0});
    const std::optional<engine::ui::Hit> hit = ui->hitTest(ui->worldToScreen(world));
    if (m_BoxCollider)
        m_BoxCollider->setEnabled(true);
    // A hit on the tour itself, such as its skip button, counts as no target, since the tour
    // cannot lift its own parts.
    if (!hit || !hit->m_Object || IsInside(hit->m_Object, &CacheGameObject()))
        return nullptr;
    return hit->m_Object;
}

void UITutorial::DisposeTargetObject() {
    // With nothing lifted the step may have used the lobby's highlight, so that is turned off
    // instead.
    if (!m_Target.IsLifted()) {
        GameManager::Instance()->Notify<UILobby>(UILobby::kNOTIFY::Tutorial_HighlightOff);
        return;
    }
    m_Target.Release();
}

bool UITutorial::IsClearing() const {
    // Any request in flight counts, not only the clear request.
    const NetworkManager* network = NetworkManager::Instance();
    return network && network->RequestsInFlight() > 0;
}

void UITutorial::OnTouchTutorial() {
    if (IsClearing())
        return;
    // Showing the last of five steps leaves m_Index at 5, so the next touch lands here, with that
    // step still on screen.
    if (m_Index >= static_cast<int>(m_ListOfTutorialData.size())) {
        SendClear();
        return;
    }
    DisposeTargetObject();
    CheckTutorial();
}

void UITutorial::OnTouchSkip() {
    if (IsClearing())
        return;
    DisposeTargetObject();
    // Set to the end so that after a failed request the next touch asks again rather than going on
    // with the steps.
    m_Index = static_cast<int>(m_ListOfTutorialData.size());
    SendClear();
}

void UITutorial::SendClear() {
    NetworkManager* network = NetworkManager::Instance();
    if (!network)
        return;
    // The tour may be gone by the time the answer comes.
    engine::Weak<UITutorial> self(this);
    // A failed request leaves the tour on its last step; the next touch asks again.
    network->ReqTutorialClear([self] {
        if (UITutorial* tour = self.get())
            GameManager::Instance()->Pop(tour);
    });
}

void UITutorial::DisposeObject() {
    // A control still lifted would be destroyed with the tour.
    DisposeTargetObject();
    SLayer::DisposeObject();
    GameManager::Instance()->Show<UILobby>();
}
