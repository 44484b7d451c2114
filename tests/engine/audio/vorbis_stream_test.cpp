/*
 * Checks that a Vorbis stream gives the right number of frames, loops without a seam and converts
 * to the output format. The suite encodes half a second of music once and the tests only read it.
 * Each test opens its own stream and drains it through readAll in chunks, and the looping test
 * compares its output with that of a plain pass over the same bytes.
 */
#include "engine/audio/vorbis_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tests/engine/audio/ogg_fixture.h"

namespace {

constexpr int kRATE = 44100;
constexpr int kCHUNK = 1000;  // frames asked per read, as the mixer asks a buffer at a time

class VorbisStreamTest : public ::testing::Test {
protected:
    // Kept behind a pointer so that the encoding runs once for the suite and its memory is
    // released at a fixed point.
    static void SetUpTestSuite() { s_Ogg = new std::vector<std::uint8_t>(engine::testing::makeOgg(0.5)); }
    static void TearDownTestSuite() {
        delete s_Ogg;
        s_Ogg = nullptr;
    }

    // Every frame the stream gives for `frames` asked in chunks, interleaved stereo.
    static std::vector<std::int16_t> readAll(engine::VorbisStream& stream, int frames) {
        std::vector<std::int16_t> out;
        // Two samples per frame, so sizes are halved to count frames and doubled to count samples.
        std::vector<std::int16_t> chunk(kCHUNK * 2);
        while (static_cast<int>(out.size() / 2) < frames) {
            // The last request is cut to what is left: 2500 frames are read as 1000, 1000 and 500.
            const int want = std::min(kCHUNK, frames - static_cast<int>(out.size() / 2));
            const int got = stream.read(chunk.data(), want);
            out.insert(out.end(), chunk.begin(), chunk.begin() + got * 2);
            // Fewer frames than asked for means the stream has ended; going on would loop forever
            // on reads of zero.
            if (got < want)
                break;
        }
        return out;
    }

    static std::vector<std::uint8_t>* s_Ogg;
};
std::vector<std::uint8_t>* VorbisStreamTest::s_Ogg = nullptr;

TEST_F(VorbisStreamTest, ProbeGivesTheLengthAndFormat) {
    auto info = engine::probeVorbis(*s_Ogg);
    ASSERT_TRUE(info);
    EXPECT_NEAR(info->m_Seconds, 0.5, 1e-3);
    EXPECT_EQ(info->m_Frequency, kRATE);
    EXPECT_EQ(info->m_Channels, 2);
    // Starts with the Ogg page mark, so a check of the first four bytes alone would accept it.
    std::vector<std::uint8_t> junk = {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(engine::probeVorbis(junk));
    EXPECT_FALSE(engine::VorbisStream::open(junk, false, kRATE, 2));
}

TEST_F(VorbisStreamTest, StreamWithoutLoopEndsAfterItsLastFrame) {
    auto stream = engine::VorbisStream::open(*s_Ogg, false, kRATE, 2);
    ASSERT_TRUE(stream);
    // Asks for ten seconds from a clip of half a second, so the end of the stream stops the
    // reading and not the limit.
    auto frames = readAll(*stream, 10 * kRATE);
    EXPECT_EQ(frames.size() / 2, static_cast<std::size_t>(kRATE / 2));
    EXPECT_TRUE(stream->ended());
    std::vector<std::int16_t> more(kCHUNK * 2);
    EXPECT_EQ(stream->read(more.data(), kCHUNK), 0);
}

TEST_F(VorbisStreamTest, LoopingStreamWrapsToItsFirstFrameWithoutAGap) {
    auto once = engine::VorbisStream::open(*s_Ogg, false, kRATE, 2);
    ASSERT_TRUE(once);
    const auto reference = readAll(*once, 10 * kRATE);
    const std::size_t length = reference.size() / 2;
    ASSERT_GT(length, 0u);

    auto looping = engine::VorbisStream::open(*s_Ogg, true, kRATE, 2);
    ASSERT_TRUE(looping);
    // Two and a half passes, 55125 frames for a clip of 22050, so the reading crosses the seam
    // twice.
    const int asked = static_cast<int>(length * 2 + length / 2);
    const auto frames = readAll(*looping, asked);
    ASSERT_EQ(frames.size() / 2, static_cast<std::size_t>(asked));  // every buffer filled: no gap, no end
    EXPECT_FALSE(looping->ended());
    // Each pass is the clip again from its first frame, with no frame lost or repeated at the seam.
    for (std::size_t pass = 1; pass <= 2; ++pass) {
        // Counts samples that are off by more than one 16-bit step, which leaves room for
        // rounding. Pass 0 is the stretch before the first seam; pass 2 is compared for half its
        // length because only that much was read.
        int differing = 0;
        for (std::size_t i = 0; i < (pass == 2 ? length / 2 : length) * 2; ++i)
            differing += std::abs(frames[pass * length * 2 + i] - reference[i]) > 1;
        EXPECT_EQ(differing, 0) << "pass " << pass;
    }
}

TEST_F(VorbisStreamTest, ConvertsToTheOutputsRateAndChannels) {
    auto mono = engine::testing::makeOgg(0.5, 22050, 1);
    auto stream = engine::VorbisStream::open(mono, false, kRATE, 2);
    ASSERT_TRUE(stream);
    auto frames = readAll(*stream, 10 * kRATE);
    // 11025 mono frames at 22050 Hz become about 22050 stereo frames at 44100 Hz; the margin of 64
    // allows for the resampler's edges.
    EXPECT_NEAR(static_cast<double>(frames.size() / 2), kRATE / 2.0, 64.0);
    EXPECT_TRUE(stream->ended());
}

}  // namespace
