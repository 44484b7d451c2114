#pragma once
// A sound named after its file stem: music (.ogg) stays as its encoded bytes and is decoded as it plays
// (`VorbisStream`); effects and voices (.wav, a video's track) are decoded once, whole.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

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
    // The decoded sound; nullptr for a streamed clip.
    void* nativeHandle() const { return m_Chunk; }
    bool isStreamed() const { return !m_Encoded.empty(); }
    // A streamed clip's Ogg Vorbis bytes (the only copy of it in memory); empty for a decoded one.
    std::span<const std::uint8_t> encodedBytes() const { return m_Encoded; }

private:
    AudioClip(std::string name, void* chunk, double length);
    AudioClip(std::string name, std::vector<std::uint8_t> encoded, double length);
    static std::shared_ptr<AudioClip> decode(std::string name, std::span<const std::uint8_t> bytes);

    std::string m_Name;
    void* m_Chunk = nullptr;
    std::vector<std::uint8_t> m_Encoded;
    double m_Length;
};

std::string clipNameFromPath(const std::string& path);

}  // namespace engine
