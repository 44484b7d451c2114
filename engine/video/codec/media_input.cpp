/*
 * Opens a clip through libavformat, by path when the clip holds no bytes and otherwise through
 * custom I/O callbacks over those bytes. The context is published in m_Context only after the
 * stream information has been read, so ok() means the streams can be used. In the memory case the
 * reader keeps a pointer to the clip's bytes, not a copy, so they must outlive this object.
 */
#include "engine/video/codec/media_input.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstring>

#include "engine/video/codec/codec_log.h"
#include "engine/video/video_clip.h"

namespace engine {

struct MediaInput::MemoryReader {
    const std::uint8_t* m_Data = nullptr;
    std::int64_t m_Size = 0;
    std::int64_t m_Position = 0;
    AVIOContext* m_Io = nullptr;

    static int read(void* opaque, std::uint8_t* buffer, int size) {
        auto* self = static_cast<MemoryReader*>(opaque);
        std::int64_t left = self->m_Size - self->m_Position;
        if (left <= 0)
            return AVERROR_EOF;
        // The last read may be short: 100000 bytes through a 32768-byte buffer arrive as three
        // full reads, then 1696 bytes, then AVERROR_EOF.
        int n = static_cast<int>(std::min<std::int64_t>(left, size));
        std::memcpy(buffer, self->m_Data + self->m_Position, n);
        self->m_Position += n;
        return n;
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto* self = static_cast<MemoryReader*>(opaque);
        // A query for the total size, which must leave the read position alone.
        if (whence == AVSEEK_SIZE)
            return self->m_Size;
        std::int64_t base = 0;
        // AVSEEK_FORCE is a flag that may be combined with the origin, so it is masked off first.
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET:
                base = 0;
                break;
            case SEEK_CUR:
                base = self->m_Position;
                break;
            case SEEK_END:
                base = self->m_Size;
                break;
            default:
                return -1;
        }
        std::int64_t target = base + offset;
        // A target equal to the size is allowed; the next read then reports the end.
        if (target < 0 || target > self->m_Size)
            return -1;
        self->m_Position = target;
        return target;
    }
};

MediaInput::MediaInput(const VideoClip& clip) {
    AVFormatContext* context = nullptr;
    if (clip.bytes().empty()) {
        if (avformat_open_input(&context, clip.path().c_str(), nullptr, nullptr) < 0) {
            codec::warn("video: cannot open " + clip.path());
            return;
        }
    } else {
        m_Reader = std::make_unique<MemoryReader>();
        m_Reader->m_Data = clip.bytes().data();
        m_Reader->m_Size = static_cast<std::int64_t>(clip.bytes().size());
        constexpr int kBUFFER = 32 * 1024;
        auto* buffer = static_cast<unsigned char*>(av_malloc(kBUFFER));
        m_Reader->m_Io = avio_alloc_context(buffer, kBUFFER, 0, m_Reader.get(), &MemoryReader::read, nullptr,
                                            &MemoryReader::seek);
        context = avformat_alloc_context();
        // Must be set before opening, since no path is given and pb is the only source of data.
        context->pb = m_Reader->m_Io;
        if (avformat_open_input(&context, nullptr, nullptr, nullptr) < 0) {
            codec::warn("video: cannot open " + clip.name());
            context = nullptr;  // freed by avformat_open_input on failure
            return;
        }
    }
    if (avformat_find_stream_info(context, nullptr) < 0) {
        codec::warn("video: no stream information in " + clip.name());
        // Closed here because the destructor closes only m_Context, which is still null.
        avformat_close_input(&context);
        return;
    }
    m_Context = context;
}

MediaInput::~MediaInput() {
    if (m_Context)
        avformat_close_input(&m_Context);
    // Closing a format context does not free custom I/O, so it is released here, after the context
    // that reads through it. The buffer is taken from m_Io because libavformat may have replaced
    // the one first allocated.
    if (m_Reader && m_Reader->m_Io) {
        av_freep(&m_Reader->m_Io->buffer);
        avio_context_free(&m_Reader->m_Io);
    }
}

}  // namespace engine
