#pragma once
// Cameras of the toolkit. The stage camera (tag MainCamera) sees the Stage layer; it rests at the origin of
// its parent with orthographic size 1, and zoom (size), tilt and shake (local position, in virtual units
// when its parent has the UI root's scale) move only the stage. The UI camera sees the UI and Popup layers.
#include <cstdint>

#include "engine/core/component.h"

namespace engine::ui {

enum class CameraKind : uint8_t { Stage, Interface };

inline constexpr const char* kMAIN_CAMERA_TAG = "MainCamera";

class UiCamera : public Component {
    ENGINE_COMPONENT_NAMED(UiCamera, Component, "engine::ui::UiCamera")
public:
    explicit UiCamera(CameraKind kind = CameraKind::Interface) : m_Kind(kind) {}

    CameraKind kind() const { return m_Kind; }
    float orthographicSize() const { return m_OrthographicSize; }
    void setOrthographicSize(float size) { m_OrthographicSize = size > 0.0f ? size : 0.0001f; }

private:
    CameraKind m_Kind;
    float m_OrthographicSize = 1.0f;
};

}  // namespace engine::ui
