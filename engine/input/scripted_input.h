#pragma once
// Input for tests and the headless platform, scheduled frame by frame.
#include <deque>
#include <string>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

class ScriptedInput {
public:
    // Events for the next frame.
    void push(InputEvent event);
    void touchDown(int id, Vec2 position) {
        push(InputEvent::touch(InputEventKind::TouchBegan, id, position));
    }
    void touchMove(int id, Vec2 position) {
        push(InputEvent::touch(InputEventKind::TouchMoved, id, position));
    }
    void touchUp(int id, Vec2 position) { push(InputEvent::touch(InputEventKind::TouchEnded, id, position)); }
    void touchCancel(int id, Vec2 position) {
        push(InputEvent::touch(InputEventKind::TouchCancelled, id, position));
    }
    void back() { push(InputEvent::back()); }
    void text(std::string committed) { push(InputEvent::text(std::move(committed))); }
    void compose(std::string composing, int cursor) {
        push(InputEvent::composition(std::move(composing), cursor));
    }

    // A tap of touch 0 after everything already scheduled: down in one frame, up in the next.
    void tap(Vec2 position);
    // A drag of touch 0 from `from` to `to` over `frames` frames (at least 1) after what is scheduled.
    void drag(Vec2 from, Vec2 to, int frames);

    // The events of the next frame, removed from the script.
    std::vector<InputEvent> takeFrame();
    // Frames that still have events scheduled.
    size_t scheduledFrames() const { return m_Frames.size(); }

private:
    std::vector<InputEvent>& frame(size_t offset);
    std::deque<std::vector<InputEvent>> m_Frames;
};

}  // namespace engine
