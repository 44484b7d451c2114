#include "engine/video/video_clip.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include "engine/core/log.h"
#include "engine/video/media_input.h"

namespace engine {
namespace {

std::string stemOf(const std::string& path) {
    auto slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

}  // namespace

std::shared_ptr<VideoClip> VideoClip::fromFile(const std::string& path) {
    auto clip = std::shared_ptr<VideoClip>(new VideoClip());
    clip->m_Name = stemOf(path);
    clip->m_Path = path;
    return probe(std::move(clip));
}

std::shared_ptr<VideoClip> VideoClip::fromBytes(std::string name, std::vector<std::uint8_t> bytes) {
    if (bytes.empty()) {
        logWarning("video: no data for " + name);
        return nullptr;
    }
    auto clip = std::shared_ptr<VideoClip>(new VideoClip());
    clip->m_Name = stemOf(name);
    clip->m_Bytes = std::move(bytes);
    return probe(std::move(clip));
}

std::shared_ptr<VideoClip> VideoClip::probe(std::shared_ptr<VideoClip> clip) {
    MediaInput input(*clip);
    if (!input.ok())
        return nullptr;
    AVFormatContext* context = input.context();
    int video = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0) {
        logWarning("video: no video stream in " + clip->m_Name);
        return nullptr;
    }
    AVStream* stream = context->streams[video];
    clip->m_Width = stream->codecpar->width;
    clip->m_Height = stream->codecpar->height;
    if (stream->duration != AV_NOPTS_VALUE) {
        clip->m_Length = stream->duration * av_q2d(stream->time_base);
    } else if (context->duration != AV_NOPTS_VALUE) {
        clip->m_Length = static_cast<double>(context->duration) / AV_TIME_BASE;
    }
    clip->m_HasAudio = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    if (clip->m_Length <= 0 || clip->m_Width <= 0 || clip->m_Height <= 0) {
        logWarning("video: " + clip->m_Name + " has no usable length or size");
        return nullptr;
    }
    return clip;
}

}  // namespace engine
