/*
 * Decodes a clip's whole sound into one block of interleaved 16-bit samples in memory. Packets go
 * from the container to the decoder, and each decoded frame passes through the resampler and is
 * appended to the track. The resampler keeps the sample rate and changes only sample format and
 * channel layout. Having no sound, or failing to set up decoding, gives an empty optional.
 */
#include "engine/video/codec/codec_parts.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "engine/video/codec/codec_log.h"
#include "engine/video/codec/media_input.h"
#include "engine/video/video_clip.h"

namespace engine {
namespace {

// Frees the FFmpeg objects on every return path; members still null are accepted by the free
// functions.
struct Decoding {
    AVCodecContext* m_Codec = nullptr;
    SwrContext* m_Resample = nullptr;
    AVFrame* m_Frame = nullptr;
    AVPacket* m_Packet = nullptr;
    ~Decoding() {
        swr_free(&m_Resample);
        av_frame_free(&m_Frame);
        av_packet_free(&m_Packet);
        avcodec_free_context(&m_Codec);
    }
};

}  // namespace

std::optional<SoundTrack> codec::decodeSound(const VideoClip& clip) {
    // Checked first, so a clip known to be silent is not opened at all.
    if (!clip.hasAudio())
        return std::nullopt;
    MediaInput input(clip);
    if (!input.ok())
        return std::nullopt;
    AVFormatContext* format = input.context();
    // This variable does not hide the namespace in codec::warn below, since name lookup before ::
    // ignores variables.
    const AVCodec* codec = nullptr;
    int streamIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (streamIndex < 0 || !codec)
        return std::nullopt;

    Decoding d;
    d.m_Codec = avcodec_alloc_context3(codec);
    if (!d.m_Codec || avcodec_parameters_to_context(d.m_Codec, format->streams[streamIndex]->codecpar) < 0 ||
        avcodec_open2(d.m_Codec, codec, nullptr) < 0) {
        codec::warn("video: the sound of " + clip.name() + " does not decode");
        return std::nullopt;
    }
    SoundTrack track;
    track.m_Frequency = d.m_Codec->sample_rate;
    // Mono stays mono and anything wider is mixed to stereo: 6 channels become 2.
    track.m_Channels = d.m_Codec->ch_layout.nb_channels >= 2 ? 2 : 1;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, track.m_Channels);
    if (swr_alloc_set_opts2(&d.m_Resample, &outLayout, AV_SAMPLE_FMT_S16, track.m_Frequency,
                            &d.m_Codec->ch_layout, d.m_Codec->sample_fmt, d.m_Codec->sample_rate, 0,
                            nullptr) < 0 ||
        swr_init(d.m_Resample) < 0) {
        codec::warn("video: cannot convert the sound of " + clip.name());
        return std::nullopt;
    }
    d.m_Frame = av_frame_alloc();
    d.m_Packet = av_packet_alloc();

    auto drain = [&]() {
        while (avcodec_receive_frame(d.m_Codec, d.m_Frame) == 0) {
            // An upper bound on the samples per channel that the conversion can return, so the
            // vector is grown to it first and cut back afterwards. With 2048 stereo values stored,
            // room for 1040 and 1024 received, it grows to 4128 and ends at 4096.
            int room = swr_get_out_samples(d.m_Resample, d.m_Frame->nb_samples);
            std::size_t at = track.m_Samples.size();
            track.m_Samples.resize(at + static_cast<std::size_t>(room) * track.m_Channels);
            auto* out = reinterpret_cast<std::uint8_t*>(track.m_Samples.data() + at);
            int got = swr_convert(d.m_Resample, &out, room,
                                  const_cast<const std::uint8_t**>(d.m_Frame->extended_data),
                                  d.m_Frame->nb_samples);
            // A negative result is an error code and counts as zero samples, which removes the
            // space just added.
            track.m_Samples.resize(at + static_cast<std::size_t>(std::max(got, 0)) * track.m_Channels);
            av_frame_unref(d.m_Frame);
        }
    };
    while (av_read_frame(format, d.m_Packet) >= 0) {
        // A packet the decoder refuses is skipped, and decoding goes on with the next one.
        if (d.m_Packet->stream_index == streamIndex && avcodec_send_packet(d.m_Codec, d.m_Packet) == 0)
            drain();
        av_packet_unref(d.m_Packet);
    }
    // The null packet marks the end of input, so the last drain also collects frames the decoder
    // was holding back.
    avcodec_send_packet(d.m_Codec, nullptr);
    drain();
    if (track.m_Samples.empty())
        return std::nullopt;
    return track;
}

}  // namespace engine
