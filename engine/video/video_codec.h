#pragma once
// The video decoder module: FFmpeg and the many shared libraries it pulls in live in
// `libstory_video_codec.so` alone, loaded when a clip is first read, so a run that shows no video never
// loads them. When the module cannot be loaded, clips are not read (one log line says why) and the places
// that show videos go on without them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/video/sound_track.h"
#include "engine/video/video_frame.h"

namespace engine {

class VideoClip;

// What a clip's container says about it.
struct ClipHeader {
    double m_Length = 0;
    int m_Width = 0;
    int m_Height = 0;
    bool m_HasAudio = false;
};

// Where decoded pictures go: `m_Push` takes one (false: stop decoding), `m_Buffer` gives the pixels of a
// frame already shown to decode the next one into (empty when there is none), `m_Loop` says whether to rewind
// at the end, `m_Stop` whether to stop before the next packet.
struct PictureSink {
    std::function<bool(VideoFrame)> m_Push;
    std::function<std::vector<std::uint8_t>()> m_Buffer;
    std::function<bool()> m_Loop;
    std::function<bool()> m_Stop;
};

// The module's entry points (the module and the program are built together, so C++ types cross).
struct VideoCodecApi {
    static constexpr int kVERSION = 2;
    int m_Version = kVERSION;
    // The clip's header; false (with a log line) when it holds no decodable video.
    bool (*m_Probe)(const VideoClip& clip, ClipHeader& header) = nullptr;
    // The whole sound track; nothing when the clip has none or it does not decode.
    std::optional<SoundTrack> (*m_DecodeSound)(const VideoClip& clip) = nullptr;
    // Decodes the pictures in order into `sink`: empty text at the end (or when the sink stopped it),
    // otherwise why it failed.
    std::string (*m_DecodePictures)(const VideoClip& clip, const PictureSink& sink) = nullptr;
};

// The module's one exported function: its entry points, given the program's function for log lines.
using VideoCodecEntry = const VideoCodecApi* (*)(void (*warn)(const std::string&));
inline constexpr const char* kVIDEO_CODEC_ENTRY = "storyVideoCodecApi";
inline constexpr const char* kVIDEO_CODEC_FILE = "libstory_video_codec.so";

// The module, loaded at the first call (from any thread; later calls wait for it): next to the program,
// else where the build put it. Nothing when it cannot be loaded.
const VideoCodecApi* videoCodec();
// Loads the module at `path`: nothing, with a warning naming the file and the reason, when it cannot.
const VideoCodecApi* loadVideoCodecModule(const std::string& path);
// Starts loading the module on a worker, so the first clip finds it ready.
void preloadVideoCodec();

}  // namespace engine
