#pragma once
// The options bar over the stage while an episode plays: auto-play toggle with its mark, skip (from the
// second play-through on), the log, and the back key, which asks whether to leave the episode.
#include "engine/core/enum_names.h"
#include "game/frame/s_layer.h"

class UIStoryOption : public SLayer {
    ENGINE_COMPONENT(UIStoryOption, SLayer)
public:
    static constexpr const char* kTEMPLATE = "UI/Story/UIStoryOption";
    // Bundle text of the leave question.
    static constexpr int kLEAVE_TEXT_CODE = 1507;

    enum class kNOTIFY { RefreshAuto = 0 };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, RefreshAuto)

    engine::GameObject* m_RootOfEscapeButton = nullptr;
    engine::GameObject* m_RootOfSkipButton = nullptr;
    engine::GameObject* m_RootOfAutoMark = nullptr;

    void Initialization() override;
    void OnTouchSkip();
    void OnTouchAuto();
    void OnTouchLog();
    void OnEscapeEvent() override;
    void Notify(EnumValue value) override;
    void DisposeObject() override;

private:
    void RefreshAuto();
};
