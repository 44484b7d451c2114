#pragma once
// The account screens of the settings: linking a guest account to the platform's game account, and taking
// over another account's data with a restore code.
#include <functional>
#include <string>

#include "engine/core/routine.h"
#include "game/frame/s_layer.h"

namespace engine::ui {
class TextInputField;
}

class UIAccountLink : public SLayer {
    ENGINE_COMPONENT(UIAccountLink, SLayer)
public:
    static constexpr int kTEXT_LINK_FAILED = 2039;

    void Initialization() override;
    void OnTouchGoogle();
    void OnEscapeEvent() override;
    void DisposeObject() override { SLayer::DisposeObject(); }

private:
    engine::Routine DeferResult(bool success);
};

class UIRestoreAccount : public SLayer {
    ENGINE_COMPONENT(UIRestoreAccount, SLayer)
public:
    static constexpr int kTEXT_STORY_PLAYING = 10108;
    static constexpr int kTEXT_INVALID_CODE = 10107;
    static constexpr int kTEXT_RESULT_101 = 10101;
    static constexpr int kTEXT_RESULT_102 = 10102;
    static constexpr int kTEXT_FAILED = 10106;
    static constexpr int kTEXT_RESTORED = 10103;

    engine::ui::TextInputField* m_Input = nullptr;
    // Whether a story or replay is running (the story director installs it).
    static inline std::function<bool()> s_IsStoryPlaying;
    // What restarts the game from boot after a restore (the app installs it).
    static inline std::function<void()> s_Restart;

    void Initialization() override;
    void OnTouchRestore();
    void Restore(const std::string& code);
    void OnEscapeEvent() override;
    void DisposeObject() override;
};
