#pragma once
// The decoder module's parts, one file each, gathered into its entry points by codec_entry.cpp.
#include <optional>
#include <string>

#include "engine/video/video_codec.h"

namespace engine::codec {

bool probe(const VideoClip& clip, ClipHeader& header);
std::optional<SoundTrack> decodeSound(const VideoClip& clip);
std::string decodePictures(const VideoClip& clip, const PictureSink& sink);

}  // namespace engine::codec
