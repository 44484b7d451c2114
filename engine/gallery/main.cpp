// engine-gallery: one screen with every widget kind of the toolkit.
//   engine-gallery                      opens a window (needs a display)
//   engine-gallery --offscreen FILE.png renders the screen without any display and writes it
//   --frames N                          frames to run (offscreen: before the picture; window: then close)
//   --check-window                      window: exit 1 unless a frame of the gallery was drawn
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/gallery/gallery_run.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: engine-gallery [--offscreen FILE.png] [--frames N] [--check-window]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string offscreen;
    int frames = -1;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--offscreen" && i + 1 < argc) {
            offscreen = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            long n = std::strtol(argv[++i], &end, 10);
            if (!end || *end || n < 1 || n > 1000000) {
                return usage();
            }
            frames = static_cast<int>(n);
        } else if (arg == "--check-window") {
            check = true;
        } else {
            return usage();
        }
    }
    using namespace engine::gallery;
    if (!offscreen.empty()) {
        auto frame = renderGalleryOffscreen(frames > 0 ? frames : kOFFSCREEN_FRAMES);
        if (!frame || !frame->savePng(offscreen)) {
            engine::logError("gallery: cannot write " + offscreen);
            return 1;
        }
        engine::logInfo("gallery: wrote " + offscreen);
        return 0;
    }
    WindowRunOptions options;
    options.m_MaxFrames = frames > 0 ? frames : 0;
    options.m_CheckFrame = check;
    return runGalleryWindow(options);
}
