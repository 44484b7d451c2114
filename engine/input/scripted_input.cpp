/*
 * Keeps a queue of event lists, one per frame: push adds to the front one, tap and drag append
 * whole gestures at the back, and takeFrame removes the front one, giving no events once the queue
 * is empty.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>

namespace engine {

std::vector<InputEvent>& ScriptedInput::frame(size_t offset) {
    while (m_Frames.size() <= offset)
        m_Frames.emplace_back();
    return m_Frames[offset];
}

void ScriptedInput::push(InputEvent event) {
    frame(0).push_back(std::move(event));
}

void ScriptedInput::tap(Vec2 position) {
    // Taken once, because frame() lengthens the queue as it is called.
    size_t start = m_Frames.size();
    frame(start).push_back(InputEvent::touch(InputEventKind::TouchBegan, 0, position));
    frame(start + 1).push_back(InputEvent::touch(InputEventKind::TouchEnded, 0, position));
}

void ScriptedInput::drag(Vec2 from, Vec2 to, int frames) {
    frames = std::max(frames, 1);
    size_t start = m_Frames.size();
    frame(start).push_back(InputEvent::touch(InputEventKind::TouchBegan, 0, from));
    for (int i = 1; i <= frames; ++i) {
        // k ends at exactly 1, so the last move lands on `to`. With 4 frames from x = 0 to 8 the
        // moves are 2, 4, 6 and 8, and the gesture fills 6 frames with its press and release.
        float k = static_cast<float>(i) / static_cast<float>(frames);
        frame(start + i).push_back(InputEvent::touch(InputEventKind::TouchMoved, 0, from + (to - from) * k));
    }
    frame(start + frames + 1).push_back(InputEvent::touch(InputEventKind::TouchEnded, 0, to));
}

std::vector<InputEvent> ScriptedInput::takeFrame() {
    if (m_Frames.empty())
        return {};
    std::vector<InputEvent> out = std::move(m_Frames.front());
    m_Frames.pop_front();
    return out;
}

}  // namespace engine
