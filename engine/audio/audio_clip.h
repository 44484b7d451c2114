#pragma once
// A decoded sound: music (.ogg) or an effect (.wav), named after its file stem.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

class AudioClip {
public:
    // Decodes through the open audio system; nothing (and a log line) when it cannot.
    static std::shared_ptr<AudioClip> fromBytes(std::string name, std::span<const std::uint8_t> bytes);
    static std::shared_ptr<AudioClip> fromFile(const std::string& path);
    // Interleaved signed 16-bit samples (a video's sound track, say), converted to the output's format.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, std::span<const std::int16_t> samples,
                                                  int frequency, int channels);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return m_Name; }
    double length() const { return m_Length; }
    void* nativeHandle() const { return m_Chunk; }

private:
    AudioClip(std::string name, void* chunk, double length);

    std::string m_Name;
    void* m_Chunk;
    double m_Length;
};

std::string clipNameFromPath(const std::string& path);

}  // namespace engine
