#pragma once
// The player's reading settings: read-aloud (off by default), the text speed and the text size (both
// "Normal" by default: the text box types and draws as its template says). Kept in the stored preferences,
// read on first use and saved on every change.
#include "engine/core/enum_names.h"

class ReadingSettings {
public:
    enum class kSPEED { Slow = 0, Normal = 1, Fast = 2 };
    STORY_ENUM_NAMES_IN_CLASS(kSPEED, Slow, Normal, Fast)
    enum class kSIZE { Small = 0, Normal = 1, Large = 2 };
    STORY_ENUM_NAMES_IN_CLASS(kSIZE, Small, Normal, Large)

    static constexpr const char* kPREF_READ_ALOUD = "ReadAloud";
    static constexpr const char* kPREF_TEXT_SPEED = "TextSpeed";
    static constexpr const char* kPREF_TEXT_SIZE = "TextSize";

    static ReadingSettings& Instance();

    bool IsReadAloud();
    kSPEED Speed();
    kSIZE Size();
    void SetReadAloud(bool value);
    void SetSpeed(kSPEED value);
    void SetSize(kSIZE value);

    // Factor on the typing speed: Slow takes twice the time per token, Fast half of it (the text box still
    // adds at most one token a frame, so at 60 frames per second Fast types one every frame).
    float SpeedFactor();
    // Factor on the text box's font size of its template.
    float SizeScale();

    static kSPEED NextSpeed(kSPEED value);
    static kSIZE NextSize(kSIZE value);

    // Reads the preferences again on the next use (a restart, a test with a fresh store).
    void Reload() { m_IsLoaded = false; }

private:
    void Load();

    bool m_IsLoaded = false;
    bool m_IsReadAloud = false;
    kSPEED m_Speed = kSPEED::Normal;
    kSIZE m_Size = kSIZE::Normal;
};
