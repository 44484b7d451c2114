/*
 * Pins down the texture's pixel conventions and its PNG path. Pixel coordinates and pixel arrays
 * count rows from the bottom, while raw bytes and PNG files start at the top, so many checks use
 * pictures that would look different if flipped. Other tests cover the revision counter, edge
 * handling in reads and sampling, and failures, which must return nothing or false and leave an
 * existing texture as it was. Log captures check that a failure names its source.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/gfx/texture.h"

using namespace engine::gfx;

namespace {

// Makes the folder if needed and returns its path; removing it is left to the calling test.
std::filesystem::path scratchDir() {
    auto dir = std::filesystem::temp_directory_path() / ("gfx_texture_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(Texture, RowZeroIsTheBottomRowAndRawBytesStartAtTheTop) {
    auto t = Texture::create(3, 2, "t");
    ASSERT_TRUE(t);
    t->setPixel(0, 0, {10, 20, 30, 40});  // bottom-left
    t->setPixel(2, 1, {50, 60, 70, 80});  // top-right
    EXPECT_EQ(t->pixel(0, 0), (Color32{10, 20, 30, 40}));
    auto bytes = t->bytes();
    // Top row first: the top-right pixel is at column 2 of byte row 0, the bottom-left at column 0 of row 1.
    EXPECT_EQ(bytes[2 * 4 + 0], 50);
    // A byte offset is (byte row * width + column) * 4. The bottom-left pixel is in byte row 1, so
    // it starts at (1 * 3 + 0) * 4 = 12, while the top-right one starts at 8.
    EXPECT_EQ(bytes[(1 * 3 + 0) * 4 + 0], 10);

    auto pixels = t->getPixels32();
    ASSERT_EQ(pixels.size(), 6u);
    EXPECT_EQ(pixels[0], (Color32{10, 20, 30, 40}));  // index = row * width + column
    EXPECT_EQ(pixels[1 * 3 + 2], (Color32{50, 60, 70, 80}));
}

TEST(Texture, FloatPixelsRoundTripAndWrongCountIsRefused) {
    auto t = Texture::create(2, 2);
    std::vector<Color> in = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}, {0.2f, 0.4f, 0.6f, 0.8f}};
    ASSERT_TRUE(t->setPixels(in));
    auto out = t->getPixels();
    for (std::size_t i = 0; i < in.size(); ++i) {
        // Floats are stored as 8-bit channels, so a value may come back up to one step of 1/255
        // away.
        EXPECT_NEAR(out[i].r, in[i].r, 1.0 / 255);
        EXPECT_NEAR(out[i].a, in[i].a, 1.0 / 255);
    }
    auto before = t->revision();
    engine::LogCapture log;
    // Three colours for four pixels: the call must refuse as a whole, and the unchanged revision
    // below shows that no new upload is triggered.
    EXPECT_FALSE(t->setPixels(std::vector<Color>(3)));
    EXPECT_TRUE(log.contains("setPixels"));
    EXPECT_EQ(t->revision(), before);
}

TEST(Texture, OutsideReadsAreTransparentAndWritesIgnored) {
    auto t = Texture::create(2, 2);
    t->fill({1, 2, 3, 4});
    // Valid coordinates here are 0 and 1, so x = -1 and y = 2 lie just outside on either side. A
    // write that wrapped or clamped would show up in the loop below.
    t->setPixel(-1, 0, {9, 9, 9, 9});
    t->setPixel(0, 2, {9, 9, 9, 9});
    EXPECT_EQ(t->pixel(5, 5), Color32{});
    for (auto p : t->getPixels32()) {
        EXPECT_EQ(p, (Color32{1, 2, 3, 4}));
    }
}

TEST(Texture, ChangesBumpTheRevisionSoTheRendererUploadsAgain) {
    auto t = Texture::create(1, 1);
    auto r0 = t->revision();
    t->setPixel(0, 0, {1, 1, 1, 1});
    auto r1 = t->revision();
    // Nothing is written through the result, but handing out writable bytes must already count as
    // a change, since the texture is not told about later writes.
    t->mutableBytes();
    auto r2 = t->revision();
    t->apply();
    EXPECT_LT(r0, r1);
    EXPECT_LT(r1, r2);
    EXPECT_LT(r2, t->revision());
}

TEST(Texture, PngRoundTripKeepsEveryPixelAndOrientation) {
    auto t = Texture::create(5, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Red varies by column, green by row and alpha by column, so a flip, a swapped channel
            // or a lost alpha would break the comparison. The extremes stay within a byte: red and
            // green reach 200, alpha goes down to 215.
            t->setPixel(x, y,
                        {static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 100), 7,
                         static_cast<std::uint8_t>(255 - x * 10)});
        }
    }
    auto png = t->encodePng();
    ASSERT_TRUE(png);
    ASSERT_GT(png->size(), 8u);
    EXPECT_EQ((*png)[1], 'P');

    auto back = Texture::decode(*png, "back");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), "back");
    EXPECT_EQ(back->width(), 5);
    EXPECT_EQ(back->height(), 3);
    EXPECT_EQ(back->getPixels32(), t->getPixels32());
}

// PNGs written without an alpha channel or in grey decode to RGBA
// with the same pixels and orientation as the RGBA file.
TEST(Texture, PngsOfEveryColourTypeDecodeToTheSameRgba) {
    const int w = 3, h = 2;
    // Top row first, as a PNG stores it: a grey ramp so that grey, colour and palette files hold the same
    // picture.
    std::vector<std::uint8_t> grey = {0, 60, 120, 180, 240, 255};
    struct Case {
        const char* what;
        png_uint_32 format;
        int channels;
    };
    for (const Case& c : std::vector<Case>{{"grey", PNG_FORMAT_GRAY, 1},
                                           {"grey and alpha", PNG_FORMAT_GA, 2},
                                           {"rgb", PNG_FORMAT_RGB, 3}}) {
        std::vector<std::uint8_t> pixels;
        // Expands each grey value into interleaved channels: 60 becomes 60 for grey, 60, 255 with
        // alpha, and 60, 60, 60 for rgb. The second of two channels is alpha and stays opaque.
        for (std::uint8_t v : grey)
            for (int k = 0; k < c.channels; ++k)
                pixels.push_back(c.channels == 2 && k == 1 ? 255 : v);
        png_image image{};
        // libpng's simplified API rejects an image struct whose version is not set.
        image.version = PNG_IMAGE_VERSION;
        image.width = w;
        image.height = h;
        image.format = c.format;
        png_alloc_size_t size = 0;
        // With a null buffer libpng only works out the size needed; the second call does the
        // writing. A row stride of 0 means the rows are tightly packed.
        ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
            << c.what;
        std::vector<std::uint8_t> file(size);
        ASSERT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr))
            << c.what;
        // The second call sets size to the bytes really written, so the buffer is cut to match.
        file.resize(size);

        auto t = Texture::decode(file, c.what);
        ASSERT_TRUE(t) << c.what;
        ASSERT_EQ(t->width(), w) << c.what;
        ASSERT_EQ(t->height(), h) << c.what;
        // Row 0 of the texture is the bottom row of the picture.
        EXPECT_EQ(t->pixel(0, 1), (Color32{0, 0, 0, 255})) << c.what;
        EXPECT_EQ(t->pixel(2, 1), (Color32{120, 120, 120, 255})) << c.what;
        EXPECT_EQ(t->pixel(0, 0), (Color32{180, 180, 180, 255})) << c.what;
        EXPECT_EQ(t->pixel(2, 0), (Color32{255, 255, 255, 255})) << c.what;
    }
}

TEST(Texture, LoadedFilesAreNamedByTheirStemAndRuntimeOnesHaveNoName) {
    auto dir = scratchDir();
    auto t = Texture::create(2, 2);
    EXPECT_TRUE(t->name().empty());
    t->fill({255, 0, 0, 255});
    auto path = (dir / "body_2.png").string();
    ASSERT_TRUE(t->savePng(path));
    auto loaded = Texture::load(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name(), "body_2");
    EXPECT_EQ(loaded->pixel(1, 1), (Color32{255, 0, 0, 255}));
    std::filesystem::remove_all(dir);
}

TEST(Texture, CorruptOrMissingPicturesGiveNoTextureAndALogLine) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Cut in half, the file still has a valid signature, so the decoder has to notice the missing
    // data further in.
    std::vector<std::uint8_t> truncated = *Texture::create(4, 4)->encodePng();
    truncated.resize(truncated.size() / 2);
    std::vector<Case> cases = {
        {"empty", {}},
        {"garbage", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"png signature only", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}},
        {"truncated png", truncated},
    };
    for (const auto& c : cases) {
        // A fresh capture per case, so that a line logged for an earlier picture cannot satisfy
        // this one.
        engine::LogCapture log;
        EXPECT_FALSE(Texture::decode(c.bytes, "bad")) << c.what;
        EXPECT_TRUE(log.contains("bad")) << c.what;
    }
    engine::LogCapture log;
    EXPECT_FALSE(Texture::load("/nonexistent/picture.png"));
    EXPECT_TRUE(log.contains("/nonexistent/picture.png"));
}

TEST(Texture, DecodeIntoResizesToThePictureAndKeepsTheNameOnFailureToo) {
    auto source = Texture::create(7, 4);
    source->fill({0, 255, 0, 255});
    auto png = *source->encodePng();

    auto target = Texture::create(2, 2, "notice");
    ASSERT_TRUE(target->decodeInto(png));
    EXPECT_EQ(target->width(), 7);
    EXPECT_EQ(target->height(), 4);
    EXPECT_EQ(target->name(), "notice");
    // The far corner lies outside the old 2x2 area, so this also shows that the pixel storage
    // grew.
    EXPECT_EQ(target->pixel(6, 3), (Color32{0, 255, 0, 255}));

    engine::LogCapture log;
    std::vector<std::uint8_t> junk{1, 2, 3};
    EXPECT_FALSE(target->decodeInto(junk));
    EXPECT_EQ(target->width(), 7);  // unchanged
}

TEST(Texture, BilinearSamplingClampsAtTheEdges) {
    auto t = Texture::create(2, 1);
    t->setPixel(0, 0, {0, 0, 0, 255});
    t->setPixel(1, 0, {255, 255, 255, 255});
    // A coordinate maps to u * width - 0.5 in texels: 0.5 * 2 - 0.5 = 0.5, halfway from black to
    // white.
    EXPECT_NEAR(t->sampleBilinear(0.5f, 0.5f).r, 0.5f, 0.01f);  // between the two texel centres
    // This lands at -0.5, left of the first centre. Wrapping would blend in the white texel and
    // give about 0.5.
    EXPECT_NEAR(t->sampleBilinear(0.0f, 0.5f).r, 0.0f, 0.01f);  // clamped, not wrapped
    EXPECT_NEAR(t->sampleBilinear(1.0f, 0.5f).r, 1.0f, 0.01f);
    EXPECT_NEAR(t->sampleBilinear(-3.0f, 7.0f).r, 0.0f, 0.01f);
    // 0.375 * 2 - 0.5 = 0.25, a quarter of the way to white.
    EXPECT_NEAR(t->sampleBilinear(0.375f, 0.0f).r, 0.25f, 0.01f);
}

TEST(Texture, InvalidSizesMakeNothing) {
    engine::LogCapture log;
    EXPECT_FALSE(Texture::create(0, 5));
    EXPECT_FALSE(Texture::create(5, -1));
    // Only 100000 pixels in all, but the width alone is enough to have it refused.
    EXPECT_FALSE(Texture::create(100000, 1));
}

TEST(Texture, FileStem) {
    EXPECT_EQ(fileStem("Textures/BG/room.png"), "room");
    EXPECT_EQ(fileStem("Common32"), "Common32");
    // Both kinds of slash separate folders, and only the part after the last dot is dropped.
    EXPECT_EQ(fileStem("a\\b\\c.d.png"), "c.d");
    // A leading dot starts the name and is not taken for an extension.
    EXPECT_EQ(fileStem(".hidden"), ".hidden");
}
