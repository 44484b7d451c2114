/*
 * Compares two pictures pixel by pixel, and a rendered frame with a reference PNG on disk.
 * compareWithReference either rewrites the reference, when the environment asks for it, or loads
 * it and passes both pictures to compareImages. When that result fails, it saves the images and
 * adds their paths to the message.
 */
#include "engine/gfx/screenshot_compare.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"

namespace engine::gfx {

CompareResult compareImages(const Texture& actual, const Texture& reference, const CompareOptions& options) {
    CompareResult result;
    // The loop below uses one offset for both byte arrays, so unequal sizes must return here, with
    // m_Match still false and no difference image.
    if (actual.width() != reference.width() || actual.height() != reference.height()) {
        result.m_SizeMismatch = true;
        result.m_Message = "size " + std::to_string(actual.width()) + " x " +
                           std::to_string(actual.height()) + " differs from the reference's " +
                           std::to_string(reference.width()) + " x " + std::to_string(reference.height());
        return result;
    }
    auto diff = Texture::create(actual.width(), actual.height());
    auto a = actual.bytes();
    auto r = reference.bytes();
    auto d = diff->mutableBytes();
    for (std::size_t i = 0; i < a.size(); i += 4) {
        int largest = 0;
        // Alpha counts like the colours. At tolerance 8, channel differences of 3, 0, 8 and 0
        // pass, while a single 9 marks the pixel.
        for (int c = 0; c < 4; ++c) {
            largest = std::max(largest, std::abs(static_cast<int>(a[i + c]) - static_cast<int>(r[i + c])));
        }
        // Pixels within tolerance are included, so the message also shows how close a passing
        // picture came to the limit.
        result.m_LargestDifference = std::max(result.m_LargestDifference, largest);
        if (largest > options.m_Tolerance) {
            ++result.m_DifferentPixels;
            d[i] = 255;
            d[i + 1] = 0;
            d[i + 2] = 0;
        } else {
            // A quarter of the weighted grey: 200, 100, 50 gives 12450 / 100 = 124, stored as 31,
            // dark enough for the red to stand out.
            int grey = (r[i] * 30 + r[i + 1] * 59 + r[i + 2] * 11) / 100;
            d[i] = d[i + 1] = d[i + 2] = static_cast<std::uint8_t>(grey / 4);
        }
        d[i + 3] = 255;
    }
    result.m_Match = result.m_DifferentPixels <= options.m_MaxDifferentPixels;
    // Independent of m_Match: a result that passes within the allowed count still carries its
    // difference image.
    if (result.m_DifferentPixels > 0) {
        result.m_Difference = diff;
    }
    result.m_Message = std::to_string(result.m_DifferentPixels) + " pixels differ by more than " +
                       std::to_string(options.m_Tolerance) + " (largest difference " +
                       std::to_string(result.m_LargestDifference) + ", " +
                       std::to_string(options.m_MaxDifferentPixels) + " allowed)";
    return result;
}

CompareResult compareWithReference(const Texture& actual, const std::string& referencePath,
                                   const std::string& outputDir, const CompareOptions& options) {
    namespace fs = std::filesystem;
    const char* update = std::getenv("STORY_UPDATE_SCREENSHOTS");
    // Only the exact value 1 counts. Nothing is compared then, and the result passes if the file
    // could be written.
    if (update && std::string(update) == "1") {
        std::error_code ec;
        fs::create_directories(fs::path(referencePath).parent_path(), ec);
        CompareResult written;
        written.m_Match = actual.savePng(referencePath);
        written.m_Message = written.m_Match ? "reference written: " + referencePath
                                            : "cannot write reference " + referencePath;
        logInfo("screenshot: " + written.m_Message);
        return written;
    }
    CompareResult result;
    auto reference = fs::exists(referencePath) ? Texture::load(referencePath) : nullptr;
    if (reference) {
        result = compareImages(actual, *reference, options);
    } else {
        result.m_Message =
            "no reference picture at " + referencePath + " (run with STORY_UPDATE_SCREENSHOTS=1 to write it)";
    }
    if (!result.m_Match) {
        std::error_code ec;
        fs::create_directories(outputDir, ec);
        std::string stem = (fs::path(outputDir) / fileStem(referencePath)).string();
        actual.savePng(stem + ".actual.png");
        result.m_Message += "; actual frame " + stem + ".actual.png";
        // There is no difference image after a size mismatch or a missing reference, so only the
        // actual frame is saved.
        if (result.m_Difference && result.m_Difference->savePng(stem + ".diff.png")) {
            result.m_Message += ", difference " + stem + ".diff.png";
        }
        logWarning("screenshot: " + result.m_Message);
    }
    return result;
}

}  // namespace engine::gfx
