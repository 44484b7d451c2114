#pragma once
// Holds a rendered frame against a reference PNG. A pixel differs when any channel differs by more than the
// tolerance; a comparison passes when at most `m_MaxDifferentPixels` pixels differ. On failure the actual
// frame and a difference image (differing pixels red, the rest a faded copy of the reference) are written
// next to each other in the output folder.
#include <optional>
#include <string>

#include "engine/gfx/texture.h"

namespace engine::gfx {

struct CompareOptions {
    int m_Tolerance = 8;  // per channel, 0..255
    std::size_t m_MaxDifferentPixels = 0;
};

struct CompareResult {
    bool m_Match = false;
    bool m_SizeMismatch = false;
    std::size_t m_DifferentPixels = 0;
    int m_LargestDifference = 0;
    TexturePtr m_Difference;  // set when the sizes agree and some pixel differs
    std::string m_Message;
};

CompareResult compareImages(const Texture& actual, const Texture& reference,
                            const CompareOptions& options = {});

// Compares with the PNG at `referencePath`. On failure writes `<outputDir>/<name>.actual.png` and
// `<outputDir>/<name>.diff.png` and names them in the message. A missing reference is a failure, unless
// the environment variable STORY_UPDATE_SCREENSHOTS=1 is set: then the reference is (re)written and the
// comparison passes.
CompareResult compareWithReference(const Texture& actual, const std::string& referencePath,
                                   const std::string& outputDir, const CompareOptions& options = {});

}  // namespace engine::gfx
