extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

#include "engine/video/codec/codec_parts.h"
#include "engine/video/codec/media_input.h"
#include "engine/video/video_clip.h"

namespace engine::codec {
namespace {

// Owns the FFmpeg objects of one decodePictures call, so each early return frees them. The free
// functions accept null, which covers returns made before everything was allocated.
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

// Runs until the sink stops it, the clip ends without looping, or something fails. Stopping and a
// plain end return an empty string; failing to open, rewind or decode returns a message.
std::string decodePictures(const VideoClip& clip, const PictureSink& sink) {
    MediaInput input(clip);
    if (!input.ok())
        return "cannot open";
    AVFormatContext* format = input.context();
    const AVCodec* codec = nullptr;
    int streamIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (streamIndex < 0 || !codec)
        return "no decodable video stream";
    AVStream* stream = format->streams[streamIndex];

    CodecState state;
    state.m_Codec = avcodec_alloc_context3(codec);
    if (!state.m_Codec || avcodec_parameters_to_context(state.m_Codec, stream->codecpar) < 0 ||
        avcodec_open2(state.m_Codec, codec, nullptr) < 0) {
        return "cannot open the decoder";
    }
    state.m_Frame = av_frame_alloc();
    state.m_Packet = av_packet_alloc();
    const int width = state.m_Codec->width;
    const int height = state.m_Codec->height;
    const double timeBase = av_q2d(stream->time_base);
    const double length = clip.length();
    double loopOffset = 0;
    double lastTime = -1;

    // Converts the decoded frame to RGBA and pushes it; false tells the callers to end decoding.
    auto emit = [&]() -> bool {
        // Made on the first frame, because the source pixel format is taken from the frame itself.
        // Later frames reuse it.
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
        // The sink may supply a vector to reuse; the resize below gives it four bytes per pixel
        // whatever size it arrives with.
        if (sink.m_Buffer)
            out.m_Pixels = sink.m_Buffer();
        out.m_Pixels.resize(static_cast<std::size_t>(width) * height * 4);
        std::uint8_t* planes[1] = {out.m_Pixels.data()};
        int strides[1] = {width * 4};
        sws_scale(state.m_Scale, state.m_Frame->data, state.m_Frame->linesize, 0, height, planes, strides);
        std::int64_t pts = state.m_Frame->best_effort_timestamp;
        double t = pts == AV_NOPTS_VALUE ? lastTime + 1.0 / 30 : pts * timeBase;
        // Times are made relative to the stream's start, so a stream starting at 1.4 s shows its
        // first picture at 0.
        if (stream->start_time != AV_NOPTS_VALUE)
            t -= stream->start_time * timeBase;
        lastTime = t;
        // Times keep rising across loops: with a 5 s clip, the picture at 0.5 s in the second pass
        // gets 5.5. Slightly negative times are raised to 0.
        out.m_Time = loopOffset + std::max(0.0, t);
        return sink.m_Push(std::move(out));
    };
    // One packet may yield no frame or several, so frames are taken until the decoder has none
    // ready.
    auto drain = [&]() -> bool {
        while (avcodec_receive_frame(state.m_Codec, state.m_Frame) == 0) {
            bool ok = emit();
            av_frame_unref(state.m_Frame);
            if (!ok)
                return false;
        }
        return true;
    };

    while (!sink.m_Stop()) {
        int read = av_read_frame(format, state.m_Packet);
        if (read < 0) {
            // A null packet puts the decoder into draining mode, which releases the frames it
            // still holds for reordering.
            avcodec_send_packet(state.m_Codec, nullptr);
            if (!drain())
                return {};
            // Asked anew at each end of the clip, so looping can be switched off during playback.
            if (!sink.m_Loop())
                return {};
            if (av_seek_frame(format, streamIndex,
                              stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time,
                              AVSEEK_FLAG_BACKWARD) < 0) {
                return "cannot rewind to loop";
            }
            // After draining, the decoder takes no more packets until it is flushed; this also
            // drops references to pictures from before the seek.
            avcodec_flush_buffers(state.m_Codec);
            loopOffset += length;
            lastTime = -1;
            continue;
        }
        // Packets of other streams, such as sound, are read past and released.
        if (state.m_Packet->stream_index == streamIndex) {
            if (avcodec_send_packet(state.m_Codec, state.m_Packet) < 0) {
                av_packet_unref(state.m_Packet);
                return "the picture data does not decode";
            }
            if (!drain()) {
                av_packet_unref(state.m_Packet);
                return {};
            }
        }
        av_packet_unref(state.m_Packet);
    }
    return {};
}

}  // namespace engine::codec
