extern "C" {
#include <libavformat/avformat.h>
}

#include "engine/video/codec/codec_log.h"
#include "engine/video/codec/codec_parts.h"
#include "engine/video/codec/media_input.h"
#include "engine/video/video_clip.h"

namespace engine::codec {

// A clip without a video stream is refused, while one without sound is accepted and only gets
// m_HasAudio false.
bool probe(const VideoClip& clip, ClipHeader& header) {
    MediaInput input(clip);
    if (!input.ok())
        return false;
    AVFormatContext* context = input.context();
    int video = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0) {
        warn("video: no video stream in " + clip.name());
        return false;
    }
    AVStream* stream = context->streams[video];
    header.m_Width = stream->codecpar->width;
    header.m_Height = stream->codecpar->height;
    // Stream durations count time_base ticks: 90000 ticks of 1/30000 s give 3 s. The container's
    // duration, in AV_TIME_BASE units, is the fallback; when neither is known, m_Length keeps the
    // value the caller passed in.
    if (stream->duration != AV_NOPTS_VALUE) {
        header.m_Length = stream->duration * av_q2d(stream->time_base);
    } else if (context->duration != AV_NOPTS_VALUE) {
        header.m_Length = static_cast<double>(context->duration) / AV_TIME_BASE;
    }
    header.m_HasAudio = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    return true;
}

}  // namespace engine::codec
