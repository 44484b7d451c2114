#pragma once
// Read-aloud: while the setting is on and espeak-ng is installed, each line the text box types is spoken in
// the voice of the current language (Korean or English) through the game's sound output. A new line, a tap
// in the middle of typing and the end of the story stop the voice. Every synthesised line is a
// "spoken-line" event of the run (with the samples it produced); a tap that cuts a line is a
// "spoken-line-stopped" event. Without espeak-ng the game plays silent and says nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

class SpeechVoice;
struct SpeechResult;

namespace engine {
class AudioClip;
}

class ReadAloud {
public:
    static ReadAloud& Instance();

    // espeak-ng is installed.
    bool IsAvailable();
    // The setting is on and the voice can speak.
    bool IsActive();

    // The text box starts typing a line (markup included; it is dropped before speaking).
    void LineStarted(int episode, int index, const std::string& text, bool isKorean);
    // A tap finished the typing mid-line.
    void LineCut();
    // The story ended or the text box went away.
    void Stop();

    // A line's voice is sounding now.
    bool IsSpeaking() const;

    // The line text without markup tags ("[FF9A3C]", "[-]", "[b]", "[/b]", ...).
    static std::string PlainText(const std::string& text);
    // Tests run another program in place of espeak-ng (a path or a name on PATH).
    void UseProgram(const std::string& program);

private:
    ReadAloud();
    ~ReadAloud();
    void Finished(SpeechResult result);
    void StopVoice();

    std::unique_ptr<SpeechVoice> m_Voice;
    std::uint64_t m_NextId = 1;
    std::uint64_t m_CurrentId = 0;  // the line now shown; 0 none
    int m_CurrentEpisode = 0;
    int m_CurrentIndex = 0;
    bool m_IsCut = false;  // the current line was cut by a tap before its voice was ready
    std::shared_ptr<engine::AudioClip> m_Clip;
    engine::VoiceId m_Playing = engine::kNO_VOICE;
};
