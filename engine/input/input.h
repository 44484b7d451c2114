#pragma once
// The input snapshot of one frame: touches with phases, the primary pointer, the back key and text.
// Each touch changes phase at most once per frame: a press that begins and ends between two frames is
// seen as Began in one frame and Ended in the next, so no tap is lost.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_event.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int m_Id = 0;
    Vec2 m_Position;
    Vec2 m_Delta;
    TouchPhase m_Phase = TouchPhase::Began;
};

struct TextInput {
    bool m_Composition = false;  // true: IME text being composed, not yet committed
    std::string m_Text;
    int m_Cursor = 0;
};

class Input {
public:
    // The newest living Input is the current one.
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    static Input* current();

    // Called by the frame loop with the events since the last frame.
    void beginFrame(const std::vector<InputEvent>& events);
    // Drops every touch and press (focus loss); the next press starts clean.
    void clear();

    // Touches in the order they began.
    const std::vector<Touch>& touches() const { return m_Touches; }
    size_t touchCount() const { return m_Touches.size(); }

    // The primary pointer follows the first touch that begins while no other press is held.
    bool pointerDown() const { return m_PointerDown && !m_Swallowed; }
    bool pointerHeld() const { return m_PointerHeld && !m_Swallowed; }
    bool pointerUp() const { return m_PointerUp && !m_Swallowed; }
    Vec2 pointerPosition() const { return m_PointerPosition; }
    // Inside fixed steps: the release counts only in the first fixed step of its frame.
    bool pointerUpInFixedStep() const { return pointerUp() && m_FixedStepIndex == 0; }
    void setFixedStepIndex(int index) { m_FixedStepIndex = index; }

    // True in the frame a back key press arrived; one press is reported once.
    bool backPressed() const { return m_BackPressed; }

    // The press in progress reports nothing (no held, no up) until it is released; the next press counts.
    void resetAxes();

    const std::vector<TextInput>& text() const { return m_Text; }

private:
    Touch* findTouch(int id);
    bool apply(const InputEvent& event, std::vector<int>& changed);

    std::vector<Touch> m_Touches;
    std::vector<InputEvent> m_Carry;  // events held back for the next frame
    std::vector<TextInput> m_Text;
    int m_PrimaryId = -1;
    bool m_PointerDown = false;
    bool m_PointerHeld = false;
    bool m_PointerUp = false;
    bool m_Swallowed = false;
    bool m_BackPressed = false;
    int m_FixedStepIndex = 0;
    Vec2 m_PointerPosition;
    Input* m_Previous = nullptr;
};

}  // namespace engine
