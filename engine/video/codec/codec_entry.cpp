/*
 * Exports the decoder module's C entry point, which keeps the caller's log function for warn() and
 * hands back a table of the module's functions.
 */
#include "engine/video/codec/codec_log.h"
#include "engine/video/codec/codec_parts.h"

namespace engine::codec {
namespace {
void (*g_Warn)(const std::string&) = nullptr;
}  // namespace

// Lines are dropped while no log function is set.
void warn(const std::string& line) {
    if (g_Warn)
        g_Warn(line);
}

}  // namespace engine::codec

extern "C" __attribute__((visibility("default"))) const engine::VideoCodecApi* storyVideoCodecApi(
    void (*warn)(const std::string&)) {
    // Static, so the returned pointer stays valid after the call.
    static const engine::VideoCodecApi api{engine::VideoCodecApi::kVERSION, engine::codec::probe,
                                           engine::codec::decodeSound, engine::codec::decodePictures};
    engine::codec::g_Warn = warn;
    return &api;
}
