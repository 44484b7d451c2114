/*
 * Turns each typed line into speech. LineStarted strips the markup and queues the text on the
 * voice under a fresh id; the result comes back later on the main thread, is logged, and goes to
 * Finished, which plays it if that id is still current. A new line, a cut or a stop thus silences
 * sound already playing and also disowns speech still being synthesised.
 */
#include "game/services/read_aloud/read_aloud.h"

#include <span>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "game/services/event_log.h"
#include "game/services/read_aloud/reading_settings.h"
#include "game/services/read_aloud/speech_voice.h"
#include "game/services/sound_manager.h"

namespace {

// The body is what stands between the brackets. A non-empty run of hex digits of whatever length
// counts as a colour, so "FF9A3C" passes, while "Note" fails at 'N' and stays in the spoken text.
bool IsTagBody(const std::string& body) {
    static const char* kSTYLES[] = {"b", "i", "u", "s", "c", "/b", "/i", "/u", "/s", "/c", "-"};
    for (const char* style : kSTYLES) {
        if (body == style)
            return true;
    }
    if (body.empty())
        return false;
    for (char c : body) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

void Emit(const char* kind, std::vector<std::pair<std::string, GameEvent::Value>> fields) {
    GameEvent event;
    event.m_Kind = kind;
    event.m_Fields = std::move(fields);
    EventLog::Instance().Emit(std::move(event));
}

// Speech follows the effect volume as it stands when playback begins, or full volume while there
// is no sound manager or effect source.
float EffectVolume() {
    if (!SoundManager::HasInstance())
        return 1.0f;
    engine::AudioSource* source = SoundManager::Instance()->GetAudioSourceForEffect();
    return source ? source->volume() : 1.0f;
}

}  // namespace

ReadAloud& ReadAloud::Instance() {
    static ReadAloud readAloud;
    return readAloud;
}

ReadAloud::ReadAloud() : m_Voice(std::make_unique<SpeechVoice>()) {}

ReadAloud::~ReadAloud() = default;

// Replacing the voice destroys the old one, which waits for its running program and drops its
// callbacks. m_NextId keeps counting, so ids are not reused across voices.
void ReadAloud::UseProgram(const std::string& program) {
    StopVoice();
    m_CurrentId = 0;
    m_Voice = std::make_unique<SpeechVoice>(program);
}

bool ReadAloud::IsAvailable() {
    return m_Voice->IsAvailable();
}

bool ReadAloud::IsActive() {
    return ReadingSettings::Instance().IsReadAloud() && IsAvailable();
}

std::string ReadAloud::PlainText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') {
            // An unclosed '[' or an unknown tag falls through and is copied as ordinary text. For
            // "[b]Hi[/b]" the index jumps to each ']' and "Hi" remains.
            const std::size_t close = text.find(']', i + 1);
            if (close != std::string::npos && IsTagBody(text.substr(i + 1, close - i - 1))) {
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

void ReadAloud::LineStarted(int episode, int index, const std::string& text, bool isKorean) {
    StopVoice();
    m_CurrentId = 0;
    m_IsCut = false;
    if (!IsActive())
        return;
    // A line of nothing but tags or blanks leaves m_CurrentId at 0, so a later tap on it logs no
    // cut.
    const std::string plain = PlainText(text);
    if (plain.find_first_not_of(" \t\n") == std::string::npos)
        return;
    m_CurrentId = m_NextId++;
    m_CurrentEpisode = episode;
    m_CurrentIndex = index;
    const std::string voice = isKorean ? SpeechVoice::kVOICE_KOREAN : SpeechVoice::kVOICE_ENGLISH;
    m_Voice->Speak(m_CurrentId, plain, voice, [this, episode, index, voice](SpeechResult result) {
        if (result.m_Ok) {
            // Samples are interleaved, so the count is divided by rate times channels: 44100
            // samples at 22050 Hz in one channel last 2.0 seconds.
            const double seconds =
                result.m_Frequency > 0 && result.m_Channels > 0
                    ? static_cast<double>(result.m_Samples.size()) / (result.m_Frequency * result.m_Channels)
                    : 0.0;
            Emit("spoken-line", {{"episode", std::int64_t{episode}},
                                 {"index", std::int64_t{index}},
                                 {"voice", voice},
                                 {"samples", static_cast<std::int64_t>(result.m_Samples.size())},
                                 {"seconds", seconds}});
        } else {
            engine::logWarning("Read-aloud: " + result.m_Error);
        }
        // The result is moved away here, so the event above has to read it first. It is logged
        // even when Finished then discards it as outdated.
        Finished(std::move(result));
    });
}

void ReadAloud::Finished(SpeechResult result) {
    if (!result.m_Ok || result.m_Id != m_CurrentId || m_IsCut)
        return;
    m_Clip = engine::AudioClip::fromSamples("read-aloud", std::span<const std::int16_t>(result.m_Samples),
                                            result.m_Frequency, result.m_Channels);
    engine::AudioBackend* output = engine::AudioSystem::backend();
    if (!m_Clip || !output)
        return;
    m_Playing = output->play(*m_Clip, false, EffectVolume());
}

void ReadAloud::LineCut() {
    if (m_CurrentId == 0 || m_IsCut)
        return;
    // Set before the event goes out: a second tap returns early, and a result arriving later for
    // this same id is not played.
    m_IsCut = true;
    StopVoice();
    Emit("spoken-line-stopped", {{"episode", std::int64_t{m_CurrentEpisode}},
                                 {"index", std::int64_t{m_CurrentIndex}},
                                 {"by", std::string("tap")}});
}

bool ReadAloud::IsSpeaking() const {
    engine::AudioBackend* output = engine::AudioSystem::backend();
    // m_Playing keeps its value after a clip runs out by itself, so the output is asked whether
    // the voice still lives.
    return m_Playing != engine::kNO_VOICE && output && output->isAlive(m_Playing);
}

void ReadAloud::Stop() {
    StopVoice();
    m_CurrentId = 0;
}

void ReadAloud::StopVoice() {
    // The output is stopped before the clip is released, so the clip outlives its playback.
    // Calling this with nothing playing does no harm.
    if (m_Playing != engine::kNO_VOICE) {
        if (engine::AudioBackend* output = engine::AudioSystem::backend())
            output->stop(m_Playing);
        m_Playing = engine::kNO_VOICE;
    }
    m_Clip.reset();
}
