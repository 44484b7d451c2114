/*
 * Turns a stream of raw events into a per-frame snapshot of touches, text, back key and one
 * primary pointer. beginFrame retires the touches that ended, then runs the events carried over
 * and the new ones through apply; those that cannot take effect yet go back to m_Carry. The
 * primary pointer is worked out last, from the touches as they then stand.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {
namespace {
Input* g_Current = nullptr;

bool contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}
}  // namespace

// Remembers the Input it displaces, so destroying the newest one makes that one current again.
// m_Previous is a plain pointer, so Inputs have to be destroyed newest first.
Input::Input() : m_Previous(g_Current) {
    g_Current = this;
}
Input::~Input() {
    if (g_Current == this)
        g_Current = m_Previous;
}
Input* Input::current() {
    return g_Current;
}

Touch* Input::findTouch(int id) {
    for (auto& t : m_Touches) {
        if (t.m_Id == id)
            return &t;
    }
    return nullptr;
}

// Carried events go too, so a held-back press or release cannot surface later. Moves and ends that
// still arrive for a forgotten touch find no entry and are dropped by apply.
void Input::clear() {
    m_Touches.clear();
    m_Carry.clear();
    m_Text.clear();
    m_PrimaryId = -1;
    m_PointerDown = m_PointerHeld = m_PointerUp = m_Swallowed = m_BackPressed = false;
}

// The flag outlasts the release frame, which hides pointerUp as well; beginFrame clears it at the
// next frame that starts without a primary touch. With no press in progress this does nothing.
void Input::resetAxes() {
    if (m_PrimaryId >= 0)
        m_Swallowed = true;
}

// Applies one event; returns false when it has to wait for the next frame.
bool Input::apply(const InputEvent& e, std::vector<int>& changed) {
    switch (e.m_Kind) {
        case InputEventKind::BackKey:
            if (m_BackPressed)
                return false;
            m_BackPressed = true;
            return true;
        case InputEventKind::Text:
            m_Text.push_back({false, e.m_Text, 0});
            return true;
        case InputEventKind::Composition:
            m_Text.push_back({true, e.m_Text, e.m_Cursor});
            return true;
        default:
            break;
    }
    Touch* t = findTouch(e.m_TouchId);
    switch (e.m_Kind) {
        case InputEventKind::TouchBegan:
            if (t) {
                // `changed` holds the ids that began or ended this frame. For began, ended, began
                // in one batch, the first frame shows Began, the second Ended, and the third Began
                // again.
                if (contains(changed, e.m_TouchId))
                    return false;
                // A began for a touch we still hold means its end was lost: restart it.
                t->m_Position = e.m_Position;
                t->m_Delta = {};
                t->m_Phase = TouchPhase::Began;
            } else {
                m_Touches.push_back({e.m_TouchId, e.m_Position, {}, TouchPhase::Began});
            }
            changed.push_back(e.m_TouchId);
            return true;
        case InputEventKind::TouchMoved:
            if (!t)
                return true;
            if (t->m_Phase == TouchPhase::Ended || t->m_Phase == TouchPhase::Cancelled)
                return false;
            // Deltas add up over the frame: moves from x = 10 to 12 and then 15 give 2 + 3 = 5.
            t->m_Delta = t->m_Delta + (e.m_Position - t->m_Position);
            t->m_Position = e.m_Position;
            // A touch that begins and moves in the same frame stays Began, so the press is still
            // seen, though at the moved position.
            if (t->m_Phase != TouchPhase::Began)
                t->m_Phase = TouchPhase::Moved;
            return true;
        case InputEventKind::TouchEnded:
        case InputEventKind::TouchCancelled:
            if (!t)
                return true;
            if (contains(changed, e.m_TouchId))
                return false;
            t->m_Delta = t->m_Delta + (e.m_Position - t->m_Position);
            t->m_Position = e.m_Position;
            t->m_Phase = e.m_Kind == InputEventKind::TouchEnded ? TouchPhase::Ended : TouchPhase::Cancelled;
            changed.push_back(e.m_TouchId);
            return true;
        default:
            return true;
    }
}

void Input::beginFrame(const std::vector<InputEvent>& events) {
    // Touches that ended last frame are gone; the others rest until an event moves them.
    m_Touches.erase(std::remove_if(m_Touches.begin(), m_Touches.end(),
                                   [](const Touch& t) {
                                       return t.m_Phase == TouchPhase::Ended ||
                                              t.m_Phase == TouchPhase::Cancelled;
                                   }),
                    m_Touches.end());
    for (auto& t : m_Touches) {
        t.m_Phase = TouchPhase::Stationary;
        t.m_Delta = {};
    }
    m_Text.clear();
    m_BackPressed = false;
    m_PointerDown = m_PointerUp = false;
    if (m_PrimaryId < 0)
        m_Swallowed = false;

    // Carried events are older, so they run before the new ones.
    std::vector<InputEvent> pending = std::move(m_Carry);
    m_Carry.clear();
    pending.insert(pending.end(), events.begin(), events.end());
    std::vector<int> changed;
    std::vector<int> heldBack;
    bool backHeld = false;
    for (const auto& e : pending) {
        // Text and back events have no touch of their own and carry id 0, so they must not be
        // matched against held-back touch ids.
        bool isTouch = e.m_Kind != InputEventKind::BackKey && e.m_Kind != InputEventKind::Text &&
                       e.m_Kind != InputEventKind::Composition;
        // Keep the order of one touch's events: once one waits, the later ones wait too.
        if ((isTouch && contains(heldBack, e.m_TouchId)) ||
            (e.m_Kind == InputEventKind::BackKey && backHeld) || !apply(e, changed)) {
            m_Carry.push_back(e);
            if (isTouch)
                heldBack.push_back(e.m_TouchId);
            if (e.m_Kind == InputEventKind::BackKey)
                backHeld = true;
        }
    }

    // Only a touch that began this frame qualifies, so a second finger already resting does not
    // take over when the first lifts. The choice comes before the release below, so a touch
    // beginning in the frame the primary ends is not picked either.
    if (m_PrimaryId < 0) {
        for (const auto& t : m_Touches) {
            if (t.m_Phase == TouchPhase::Began) {
                m_PrimaryId = t.m_Id;
                m_PointerDown = true;
                break;
            }
        }
    }
    if (m_PrimaryId >= 0) {
        Touch* primary = findTouch(m_PrimaryId);
        if (!primary) {
            m_PrimaryId = -1;
            m_PointerHeld = false;
        } else {
            // Copied before the phase check, so the release frame reports where the touch ended. A
            // cancelled touch also counts as pointerUp.
            m_PointerPosition = primary->m_Position;
            if (primary->m_Phase == TouchPhase::Ended || primary->m_Phase == TouchPhase::Cancelled) {
                m_PointerUp = true;
                m_PointerHeld = false;
                m_PrimaryId = -1;
            } else {
                m_PointerHeld = true;
            }
        }
    }
}

}  // namespace engine
