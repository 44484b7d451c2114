#pragma once
// Decodes Ogg Vorbis bytes held in memory as they are played: a few kilobytes of decoded frames at a time,
// converted to the output's rate and channels. Looping streams wrap to the first frame without a gap.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace engine {

struct VorbisInfo {
    double m_Seconds = 0;
    int m_Frequency = 0;
    int m_Channels = 0;
};

// What the bytes hold, or nothing when they are not Ogg Vorbis the decoder can open.
std::optional<VorbisInfo> probeVorbis(std::span<const std::uint8_t> bytes);
bool looksLikeOgg(std::span<const std::uint8_t> bytes);

class VorbisStream {
public:
    // Reads `bytes` (which must outlive the stream) into interleaved signed 16-bit frames of `channels` at
    // `frequency`; nothing when the bytes cannot be opened or converted.
    static std::unique_ptr<VorbisStream> open(std::span<const std::uint8_t> bytes, bool loop, int frequency,
                                              int channels);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    // Fills up to `frames` frames; fewer only once a stream without loop has ended (then `ended()`).
    int read(std::int16_t* out, int frames);
    bool ended() const { return m_Ended; }

    struct Impl;

private:
    explicit VorbisStream(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_Impl;
    bool m_Ended = false;
};

}  // namespace engine
