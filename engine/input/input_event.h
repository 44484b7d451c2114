#pragma once
// Raw input as a platform delivers it, in pixels with the origin at the bottom left, y up.
#include <string>

#include "engine/core/math.h"

namespace engine {

enum class InputEventKind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, BackKey, Text, Composition };

struct InputEvent {
    InputEventKind m_Kind = InputEventKind::TouchBegan;
    int m_TouchId = 0;
    Vec2 m_Position;
    std::string m_Text;  // Text: committed text; Composition: the text being composed (empty ends it)
    int m_Cursor = 0;    // Composition: cursor position in code points

    static InputEvent touch(InputEventKind kind, int id, Vec2 position) {
        return {kind, id, position, {}, 0};
    }
    static InputEvent back() { return {InputEventKind::BackKey, 0, {}, {}, 0}; }
    static InputEvent text(std::string text) { return {InputEventKind::Text, 0, {}, std::move(text), 0}; }
    static InputEvent composition(std::string text, int cursor) {
        return {InputEventKind::Composition, 0, {}, std::move(text), cursor};
    }
};

}  // namespace engine
