/*
 * Finds the decoder module on disk, opens it, checks its table of entry points and keeps the
 * result for the whole process. The search runs once, inside videoCodec(), and a failure is kept
 * just like a success, so later calls do not try again. Preloading makes the same call on its own
 * thread; a caller arriving meanwhile waits for that load instead of starting a second one.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/video/video_codec.h"

namespace engine {
namespace {

void warnFromCodec(const std::string& line) {
    logWarning(line);
}

// The link leads to the running executable, so the folder does not depend on the working
// directory.
std::filesystem::path programFolder() {
    std::error_code ec;
    auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : program.parent_path();
}

const VideoCodecApi* loadOnce() {
    std::filesystem::path beside = programFolder() / kVIDEO_CODEC_FILE;
    std::error_code ec;
    // A file found here settles the matter: if it fails to load, the build path is not tried.
    if (std::filesystem::exists(beside, ec))
        return loadVideoCodecModule(beside.string());
#ifdef STORY_VIDEO_CODEC_BUILD_PATH
    if (std::filesystem::exists(STORY_VIDEO_CODEC_BUILD_PATH, ec))
        return loadVideoCodecModule(STORY_VIDEO_CODEC_BUILD_PATH);
#endif
    logWarning(std::string("video: the video decoder ") + kVIDEO_CODEC_FILE + " is not beside the program (" +
               programFolder().string() + "); videos are skipped");
    return nullptr;
}

std::once_flag g_Once;
const VideoCodecApi* g_Codec = nullptr;

}  // namespace

const VideoCodecApi* loadVideoCodecModule(const std::string& path) {
    // Kept loaded for the process's life: decoders and their threads run its code.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        // dlerror() clears its message when read, so it is called once and the result kept.
        const char* why = dlerror();
        logWarning("video: the video decoder " + path + " cannot be loaded (" + (why ? why : "unknown") +
                   "); videos are skipped");
        return nullptr;
    }
    auto entry = reinterpret_cast<VideoCodecEntry>(dlsym(module, kVIDEO_CODEC_ENTRY));
    const VideoCodecApi* api = entry ? entry(warnFromCodec) : nullptr;
    // A missing entry function also ends here, as a null table. The version is compared before the
    // pointers are looked at, and callers rely on these tests: they call the pointers without
    // checking them.
    if (!api || api->m_Version != VideoCodecApi::kVERSION || !api->m_Probe || !api->m_DecodeSound ||
        !api->m_DecodePictures) {
        logWarning("video: the video decoder " + path + " does not fit this program; videos are skipped");
        return nullptr;
    }
    return api;
}

const VideoCodecApi* videoCodec() {
    // call_once orders this write before the read below in every calling thread, so g_Codec needs
    // no lock.
    std::call_once(g_Once, [] { g_Codec = loadOnce(); });
    return g_Codec;
}

void preloadVideoCodec() {
    static std::once_flag started;
    std::call_once(started, [] { std::thread([] { videoCodec(); }).detach(); });
}

}  // namespace engine
