/*
 * Decodes Ogg Vorbis from memory with vorbisfile and converts it to the wanted rate and channels
 * with an SDL audio stream. Work is driven by read(): while the converter holds too little,
 * decodeStep() moves another piece from the decoder into it. The decoder reaches the bytes through
 * callbacks over a MemoryReader, a cursor on memory that someone else owns. probeVorbis() uses the
 * same callbacks, but only to learn the length and format.
 */
#include "engine/audio/vorbis_stream.h"

#include <SDL2/SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// The encoded bytes as the decoder reads them.
struct MemoryReader {
    std::span<const std::uint8_t> m_Bytes;
    std::size_t m_At = 0;
};

// Follows fread: it hands out whole items and returns their number, and 0 tells the decoder that
// the data is over. With 100 bytes left, a request for 4096 items of size 1 gets 100.
std::size_t readMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto* reader = static_cast<MemoryReader*>(source);
    const std::size_t left = reader->m_Bytes.size() - reader->m_At;
    const std::size_t n = size == 0 ? 0 : std::min(count, left / size);
    std::memcpy(out, reader->m_Bytes.data() + reader->m_At, n * size);
    reader->m_At += n * size;
    return n;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* reader = static_cast<MemoryReader*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(reader->m_At)
                                            : static_cast<ogg_int64_t>(reader->m_Bytes.size());
    const ogg_int64_t to = base + offset;
    // The end itself is a valid target, since the decoder seeks there to find the length. A
    // rejected seek leaves the cursor where it was.
    if (to < 0 || to > static_cast<ogg_int64_t>(reader->m_Bytes.size()))
        return -1;
    reader->m_At = static_cast<std::size_t>(to);
    return 0;
}

long tellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryReader*>(source)->m_At);
}

// The null entry is the close callback: the bytes belong to the caller, so there is nothing to
// close.
constexpr ov_callbacks kMEMORY_CALLBACKS{readMemory, seekMemory, nullptr, tellMemory};

// Decoded bytes pulled from the decoder per step: the stream holds little more than this.
constexpr int kDECODE_STEP = 4096;

}  // namespace

// Lives on the heap and must stay at one address, because the decoder keeps a pointer to m_Reader.
struct VorbisStream::Impl {
    MemoryReader m_Reader;
    OggVorbis_File m_File{};
    // ov_clear may only follow a successful open, and open() can drop the Impl before that.
    bool m_Opened = false;
    SDL_AudioStream* m_Convert = nullptr;
    bool m_Loop = false;
    bool m_Drained = false;           // the decoder gave its last frame (no loop)
    bool m_DecodedSinceWrap = false;  // a loop over no frames would never fill anything
    int m_Channels = 0;

    ~Impl() {
        if (m_Convert)
            SDL_FreeAudioStream(m_Convert);
        if (m_Opened)
            ov_clear(&m_File);
    }

    // Decodes one step into the converter; false once nothing more will come.
    bool decodeStep() {
        char buffer[kDECODE_STEP];
        int section = 0;
        // Asks for signed 16-bit samples in the machine's byte order. The result is a byte count,
        // 0 at the end or negative on an error; an error ends the stream even when it loops.
        long got =
            ov_read(&m_File, buffer, sizeof(buffer), SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0, 2, 1, &section);
        if (got > 0) {
            m_DecodedSinceWrap = true;
            return SDL_AudioStreamPut(m_Convert, buffer, static_cast<int>(got)) == 0;
        }
        // If no data follows a wrap, m_DecodedSinceWrap is still false here and the stream ends,
        // so read() cannot spin forever.
        if (got == 0 && m_Loop && m_DecodedSinceWrap && ov_pcm_seek(&m_File, 0) == 0) {
            m_DecodedSinceWrap = false;
            return true;  // the next step starts at the first frame: no gap, the converter keeps its state
        }
        // The converter holds back some input while it resamples; flushing releases those last
        // frames.
        SDL_AudioStreamFlush(m_Convert);
        return false;
    }
};

// A cheap first test. Other formats in an Ogg container pass it too, so opening the decoder
// decides.
bool looksLikeOgg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

std::optional<VorbisInfo> probeVorbis(std::span<const std::uint8_t> bytes) {
    if (!looksLikeOgg(bytes))
        return std::nullopt;
    MemoryReader reader{bytes, 0};
    OggVorbis_File file{};
    if (ov_open_callbacks(&reader, &file, nullptr, 0, kMEMORY_CALLBACKS) != 0)
        return std::nullopt;
    std::optional<VorbisInfo> info;
    if (const vorbis_info* vi = ov_info(&file, -1); vi && vi->channels > 0 && vi->rate > 0) {
        const double seconds = ov_time_total(&file, -1);
        // The total is negative when the decoder cannot tell it, and such bytes count as nothing
        // usable.
        if (seconds > 0)
            info = VorbisInfo{seconds, static_cast<int>(vi->rate), vi->channels};
    }
    ov_clear(&file);
    return info;
}

VorbisStream::VorbisStream(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}
VorbisStream::~VorbisStream() = default;

std::unique_ptr<VorbisStream> VorbisStream::open(std::span<const std::uint8_t> bytes, bool loop,
                                                 int frequency, int channels) {
    if (!looksLikeOgg(bytes) || frequency <= 0 || channels <= 0)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    // Placed in the Impl before opening, as the decoder goes on using this very address.
    impl->m_Reader = MemoryReader{bytes, 0};
    if (ov_open_callbacks(&impl->m_Reader, &impl->m_File, nullptr, 0, kMEMORY_CALLBACKS) != 0)
        return nullptr;
    impl->m_Opened = true;
    const vorbis_info* vi = ov_info(&impl->m_File, -1);
    if (!vi || vi->channels <= 0 || vi->rate <= 0)
        return nullptr;
    impl->m_Convert =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(vi->channels), static_cast<int>(vi->rate),
                           AUDIO_S16SYS, static_cast<Uint8>(channels), frequency);
    if (!impl->m_Convert)
        return nullptr;
    impl->m_Loop = loop;
    impl->m_Channels = channels;
    return std::unique_ptr<VorbisStream>(new VorbisStream(std::move(impl)));
}

int VorbisStream::read(std::int16_t* out, int frames) {
    Impl& s = *m_Impl;
    const int frameBytes = s.m_Channels * 2;
    const int wanted = frames * frameBytes;
    // Available counts converted bytes, so 1024 stereo frames need 1024 * 4 = 4096 of them, often
    // after several steps.
    while (!s.m_Drained && SDL_AudioStreamAvailable(s.m_Convert) < wanted) {
        if (!s.decodeStep())
            s.m_Drained = true;
    }
    const int got = SDL_AudioStreamGet(s.m_Convert, out, wanted);
    const int done = got > 0 ? got / frameBytes : 0;
    // A stream that ends exactly on a full read is not marked yet; the next read gets 0 frames and
    // marks it.
    if (done < frames && s.m_Drained)
        m_Ended = true;
    return done;
}

}  // namespace engine
