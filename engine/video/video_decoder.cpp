#include "engine/video/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <utility>

#include "engine/core/log.h"
#include "engine/video/media_input.h"
#include "engine/video/video_clip.h"

namespace engine {
namespace {

struct CodecState {
    AVCodecContext* m_Codec = nullptr;
    SwsContext* m_Scale = nullptr;
    AVFrame* m_Frame = nullptr;
    AVPacket* m_Packet = nullptr;
    ~CodecState() {
        sws_freeContext(m_Scale);
        av_frame_free(&m_Frame);
        av_packet_free(&m_Packet);
        avcodec_free_context(&m_Codec);
    }
};

}  // namespace

VideoDecoder::VideoDecoder(std::shared_ptr<const VideoClip> clip, bool loop, bool withSound)
    : m_Clip(std::move(clip)), m_Loop(loop), m_WithSound(withSound) {
    m_Thread = std::thread([this] { run(); });
}

VideoDecoder::~VideoDecoder() {
    m_Stop.store(true);
    m_Space.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
}

bool VideoDecoder::hasFrame() const {
    std::lock_guard lock(m_Mutex);
    return !m_Queue.empty();
}

std::optional<VideoFrame> VideoDecoder::takeFrameAt(double time) {
    std::optional<VideoFrame> due;
    {
        std::lock_guard lock(m_Mutex);
        while (!m_Queue.empty() && m_Queue.front().m_Time <= time) {
            keepSpare(due);  // a due frame passed over by a newer one is never shown
            due = std::move(m_Queue.front());
            m_Queue.pop_front();
        }
    }
    if (due)
        m_Space.notify_all();
    return due;
}

std::optional<VideoFrame> VideoDecoder::takeNext() {
    std::optional<VideoFrame> next;
    {
        std::lock_guard lock(m_Mutex);
        if (m_Queue.empty())
            return std::nullopt;
        next = std::move(m_Queue.front());
        m_Queue.pop_front();
    }
    m_Space.notify_all();
    return next;
}

void VideoDecoder::recycle(std::vector<std::uint8_t> pixels) {
    std::lock_guard lock(m_Mutex);
    if (pixels.capacity() > m_Spare.capacity())
        m_Spare = std::move(pixels);
}

void VideoDecoder::keepSpare(std::optional<VideoFrame>& frame) {
    if (frame && frame->m_Pixels.capacity() > m_Spare.capacity())
        m_Spare = std::move(frame->m_Pixels);
}

std::vector<std::uint8_t> VideoDecoder::spareBuffer() {
    std::lock_guard lock(m_Mutex);
    return std::exchange(m_Spare, {});
}

bool VideoDecoder::push(VideoFrame frame) {
    std::unique_lock lock(m_Mutex);
    m_Space.wait(lock, [this] { return m_Stop.load() || m_Queue.size() < kQUEUE; });
    if (m_Stop.load())
        return false;
    m_Queue.push_back(std::move(frame));
    return true;
}

std::optional<SoundTrack> VideoDecoder::takeSoundTrack() {
    std::lock_guard lock(m_Mutex);
    return std::exchange(m_SoundTrack, std::nullopt);
}

void VideoDecoder::run() {
    if (m_WithSound) {
        auto track = decodeSoundTrack(*m_Clip);
        std::lock_guard lock(m_Mutex);
        m_SoundTrack = std::move(track);
    }
    MediaInput input(*m_Clip);
    auto fail = [this](const std::string& why) {
        logWarning("video: " + m_Clip->name() + ": " + why);
        m_Failed.store(true);
    };
    if (!input.ok())
        return fail("cannot open");
    AVFormatContext* format = input.context();
    const AVCodec* codec = nullptr;
    int streamIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (streamIndex < 0 || !codec)
        return fail("no decodable video stream");
    AVStream* stream = format->streams[streamIndex];

    CodecState state;
    state.m_Codec = avcodec_alloc_context3(codec);
    if (!state.m_Codec || avcodec_parameters_to_context(state.m_Codec, stream->codecpar) < 0 ||
        avcodec_open2(state.m_Codec, codec, nullptr) < 0) {
        return fail("cannot open the decoder");
    }
    state.m_Frame = av_frame_alloc();
    state.m_Packet = av_packet_alloc();
    const int width = state.m_Codec->width;
    const int height = state.m_Codec->height;
    const double timeBase = av_q2d(stream->time_base);
    const double length = m_Clip->length();
    double loopOffset = 0;
    double lastTime = -1;

    auto emit = [&]() -> bool {
        if (!state.m_Scale) {
            state.m_Scale =
                sws_getContext(width, height, static_cast<AVPixelFormat>(state.m_Frame->format), width,
                               height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (!state.m_Scale)
                return false;
        }
        VideoFrame out;
        out.m_Width = width;
        out.m_Height = height;
        out.m_Pixels = spareBuffer();
        out.m_Pixels.resize(static_cast<std::size_t>(width) * height * 4);
        std::uint8_t* planes[1] = {out.m_Pixels.data()};
        int strides[1] = {width * 4};
        sws_scale(state.m_Scale, state.m_Frame->data, state.m_Frame->linesize, 0, height, planes, strides);
        std::int64_t pts = state.m_Frame->best_effort_timestamp;
        double t = pts == AV_NOPTS_VALUE ? lastTime + 1.0 / 30 : pts * timeBase;
        if (stream->start_time != AV_NOPTS_VALUE)
            t -= stream->start_time * timeBase;
        lastTime = t;
        out.m_Time = loopOffset + std::max(0.0, t);
        return push(std::move(out));
    };
    auto drain = [&]() -> bool {
        while (avcodec_receive_frame(state.m_Codec, state.m_Frame) == 0) {
            bool ok = emit();
            av_frame_unref(state.m_Frame);
            if (!ok)
                return false;
        }
        return true;
    };

    while (!m_Stop.load()) {
        int read = av_read_frame(format, state.m_Packet);
        if (read < 0) {
            avcodec_send_packet(state.m_Codec, nullptr);
            if (!drain())
                return;
            if (!m_Loop.load())
                return;
            if (av_seek_frame(format, streamIndex,
                              stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time,
                              AVSEEK_FLAG_BACKWARD) < 0) {
                return fail("cannot rewind to loop");
            }
            avcodec_flush_buffers(state.m_Codec);
            loopOffset += length;
            lastTime = -1;
            continue;
        }
        if (state.m_Packet->stream_index == streamIndex) {
            if (avcodec_send_packet(state.m_Codec, state.m_Packet) < 0) {
                av_packet_unref(state.m_Packet);
                return fail("the picture data does not decode");
            }
            if (!drain()) {
                av_packet_unref(state.m_Packet);
                return;
            }
        }
        av_packet_unref(state.m_Packet);
    }
}

}  // namespace engine
