/*
 * Builds a clip in two steps: the factories fill in a name and a source, either a path or bytes
 * the clip owns, and one shared probe then asks the decoder module for the container's header.
 * Callers get a clip only when its length, width and height are all positive; otherwise they get a
 * null pointer.
 */
#include "engine/video/video_clip.h"

#include "engine/core/log.h"
#include "engine/video/video_codec.h"

namespace engine {
namespace {

// Cuts at the last dot only, so "clips/intro.v2.mp4" gives "intro.v2". A file name whose only dot
// comes first, such as ".mp4", is kept whole instead of becoming empty.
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

// The module reads from the clip object itself, so its path or bytes must be set before this call.
std::shared_ptr<VideoClip> VideoClip::probe(std::shared_ptr<VideoClip> clip) {
    const VideoCodecApi* codec = videoCodec();
    if (!codec) {
        logWarning("video: " + clip->m_Name + " is skipped: there is no video decoder");
        return nullptr;
    }
    ClipHeader header;
    if (!codec->m_Probe(*clip, header))
        return nullptr;
    clip->m_Length = header.m_Length;
    clip->m_Width = header.m_Width;
    clip->m_Height = header.m_Height;
    clip->m_HasAudio = header.m_HasAudio;
    // VideoPlayer::advance() subtracts the length until the time falls below it, a loop that would
    // not finish with a length of zero.
    if (clip->m_Length <= 0 || clip->m_Width <= 0 || clip->m_Height <= 0) {
        logWarning("video: " + clip->m_Name + " has no usable length or size");
        return nullptr;
    }
    return clip;
}

}  // namespace engine
