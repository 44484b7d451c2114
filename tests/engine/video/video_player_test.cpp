/*
 * Checks video clips and the player that shows them, using small clips made on the spot with
 * ffmpeg; tests that need one are skipped without it. The TimingOnly tests turn picture decoding
 * off and move the player's clock by hand, so they need no real waiting. The VideoDecode tests
 * decode for real, so they alternate advance() with short sleeps until the decoding thread
 * delivers. In both groups the player moves on only when advance() is called.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"

namespace {

namespace fs = std::filesystem;

// A one-second 64 x 48 test picture at 10 frames per second, made with the ffmpeg tool.
std::string makeClip() {
    // Filled only after success, so later tests share one clip while a failed attempt is tried
    // again.
    static std::string path;
    if (!path.empty())
        return path;
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0)
        return {};
    fs::path dir = fs::temp_directory_path() / ("video_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string out = (dir / "clip.mp4").string();
    std::string command =
        "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=10 -t 1 -pix_fmt yuv420p '" + out +
        "'";
    if (std::system(command.c_str()) != 0)
        return {};
    path = out;
    return path;
}

// Counts the player's events. The callbacks keep a pointer to this object, so it must stay in
// place for as long as the player is advanced.
struct Events {
    int m_Prepared = 0;
    int m_Ends = 0;
    void bind(engine::VideoPlayer& player) {
        player.m_OnPrepared = [this](engine::VideoPlayer&) { ++m_Prepared; };
        player.m_OnEnd = [this](engine::VideoPlayer&) { ++m_Ends; };
    }
};

class TimingOnly : public ::testing::Test {
protected:
    engine::Scene m_Scene;
    void SetUp() override {
        // The switch is static and affects every player, so TearDown turns it back on for the
        // tests that decode. TearDown also runs when the test is skipped below.
        engine::VideoPlayer::setDecodePictures(false);
        std::string path = makeClip();
        if (path.empty())
            GTEST_SKIP() << "the ffmpeg tool is not installed";
        m_Clip = engine::VideoClip::fromFile(path);
        ASSERT_TRUE(m_Clip);
    }
    void TearDown() override { engine::VideoPlayer::setDecodePictures(true); }
    // Runs the given number of frames at 60 per second, so 60 steps are one second of video.
    static void step(engine::VideoPlayer& player, int frames) {
        for (int i = 0; i < frames; ++i)
            player.advance(1.0 / 60);
    }
    std::shared_ptr<engine::VideoClip> m_Clip;
};

TEST_F(TimingOnly, ClipReportsItsContainer) {
    // The name is the file name without its folder and extension.
    EXPECT_EQ(m_Clip->name(), "clip");
    EXPECT_EQ(m_Clip->width(), 64);
    EXPECT_EQ(m_Clip->height(), 48);
    EXPECT_NEAR(m_Clip->length(), 1.0, 0.05);
}

TEST_F(TimingOnly, PreparedOnTheNextFrameThenEndsAtItsLength) {
    engine::VideoPlayer& player = *engine::GameObject::create("Screen")->addComponent<engine::VideoPlayer>();
    Events events;
    events.bind(player);
    player.setClip(m_Clip);
    player.play();
    // play() only asks for the start; the player becomes ready during the next advance().
    EXPECT_FALSE(player.isPrepared());
    step(player, 1);
    EXPECT_EQ(events.m_Prepared, 1);
    EXPECT_TRUE(player.isPlaying());
    int frames = 0;
    // The limit of 600 frames, ten seconds, ends the loop if the player never stops.
    while (player.isPlaying() && frames < 600) {
        step(player, 1);
        ++frames;
    }
    EXPECT_EQ(events.m_Ends, 1);
    // The end is noticed only on a step, so the count may be off by one frame.
    EXPECT_NEAR(frames / 60.0, m_Clip->length(), 1.0 / 60 + 1e-9);
    // The last step may overshoot, yet the time must rest exactly on the length.
    EXPECT_DOUBLE_EQ(player.time(), player.length());
}

TEST_F(TimingOnly, LoopingRaisesTheEndAtEveryLoopPointAndKeepsPlaying) {
    engine::VideoPlayer& player = *engine::GameObject::create("Screen")->addComponent<engine::VideoPlayer>();
    Events events;
    events.bind(player);
    player.setClip(m_Clip);
    player.setLoop(true);
    player.play();
    // One step to get ready, then 2.5 lengths: for a 1.0 second clip that is 151 steps, passing
    // the loop point at 1 s and 2 s.
    step(player, 1 + static_cast<int>(m_Clip->length() * 60 * 2.5));
    EXPECT_EQ(events.m_Ends, 2);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_LT(player.time(), player.length());
}

TEST_F(TimingOnly, PauseHoldsTheClockAndPlayAfterTheEndStartsOver) {
    engine::VideoPlayer& player = *engine::GameObject::create("Screen")->addComponent<engine::VideoPlayer>();
    Events events;
    events.bind(player);
    player.setClip(m_Clip);
    player.play();
    // One step prepares the clip and the other 30 play about half a second.
    step(player, 31);
    double held = player.time();
    player.pause();
    step(player, 30);
    EXPECT_DOUBLE_EQ(player.time(), held);
    player.play();
    // About half a second is left, so 200 steps run well past the end.
    step(player, 200);
    EXPECT_FALSE(player.isPlaying());
    player.play();
    step(player, 2);
    // The first start and the restart each prepare the clip; resuming from pause does not.
    EXPECT_EQ(events.m_Prepared, 2);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_LT(player.time(), 0.1);
}

TEST_F(TimingOnly, PlayOnEnableStartsWithTheObjectAndDisablingStops) {
    engine::GameObject* screen = engine::GameObject::create("Screen");
    // Inactive before the component is added, so the flag and the clip are set before the player
    // is first enabled.
    screen->setActive(false);
    auto* player = screen->addComponent<engine::VideoPlayer>();
    player->m_PlayOnEnable = true;
    player->setClip(m_Clip);
    screen->setActive(true);
    step(*player, 1);
    EXPECT_TRUE(player->isPlaying());
    player->setEnabled(false);
    EXPECT_FALSE(player->isPlaying());
    // Disabling also drops the prepared state, so it is more than a pause.
    EXPECT_FALSE(player->isPrepared());
}

TEST_F(TimingOnly, ClearingTheClipStopsThePlayer) {
    engine::VideoPlayer& player = *engine::GameObject::create("Screen")->addComponent<engine::VideoPlayer>();
    player.setClip(m_Clip);
    player.play();
    step(player, 5);
    player.clearClip();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.isPrepared());
    // Without a clip, play() has no effect.
    player.play();
    step(player, 5);
    EXPECT_FALSE(player.isPlaying());
}

TEST(VideoDecode, DecodesRealPicturesFromAFileAndFromBytes) {
    engine::Scene scene;
    std::string path = makeClip();
    if (path.empty())
        GTEST_SKIP() << "the ffmpeg tool is not installed";
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // The same clip comes once from disk and once from memory, and both must behave alike.
    for (auto clip : {engine::VideoClip::fromFile(path), engine::VideoClip::fromBytes("clip.mp4", bytes)}) {
        ASSERT_TRUE(clip);
        engine::VideoPlayer& player =
            *engine::GameObject::create("Screen")->addComponent<engine::VideoPlayer>();
        player.setClip(clip);
        player.play();
        // Decoding runs on its own thread: give it real time, bounded, to produce the first picture.
        for (int i = 0; i < 400 && !player.isPrepared(); ++i) {
            // A step of zero lets the player take a finished picture without moving its clock.
            player.advance(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(player.isPrepared());
        const engine::VideoFrame& first = player.frame();
        EXPECT_EQ(first.m_Width, 64);
        EXPECT_EQ(first.m_Height, 48);
        // Four bytes per pixel with no padding between rows: 64 x 48 x 4 = 12288.
        ASSERT_EQ(first.m_Pixels.size(), 64u * 48u * 4u);
        std::uint64_t version = player.frameVersion();
        // A copy, because the frame is a reference whose contents change with later pictures.
        std::vector<std::uint8_t> firstPixels = first.m_Pixels;
        for (int i = 0; i < 400 && player.frameVersion() == version; ++i) {
            // Pictures are 0.1 s apart, so a new one is due after about five steps; the remaining
            // tries allow for slow decoding.
            player.advance(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_GT(player.frameVersion(), version);
        EXPECT_NE(player.frame().m_Pixels, firstPixels);  // the test picture moves
        // Later pictures are decoded into the buffers of shown ones: each comes whole and differs from the
        // one before.
        for (int n = 0; n < 4; ++n) {
            version = player.frameVersion();
            std::vector<std::uint8_t> before = player.frame().m_Pixels;
            for (int i = 0; i < 400 && player.frameVersion() == version; ++i) {
                player.advance(0.02);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            ASSERT_GT(player.frameVersion(), version) << "picture " << n;
            ASSERT_EQ(player.frame().m_Pixels.size(), 64u * 48u * 4u) << "picture " << n;
            EXPECT_NE(player.frame().m_Pixels, before) << "picture " << n;
        }
        player.clearClip();
        EXPECT_TRUE(player.frame().m_Pixels.empty()) << "the last picture goes with its clip";
    }
}

TEST(VideoDecode, PlaysTheSoundTrackWithThePicture) {
    engine::Scene scene;
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the ffmpeg tool is not installed";
    // The shared clip has no sound, so this test makes its own with a sine tone.
    fs::path out = fs::temp_directory_path() / ("video_sound_" + std::to_string(::getpid()) + ".mp4");
    std::string command =
        "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=32x32:rate=10 -f lavfi -i sine=frequency=440 -t "
        "1 "
        "-pix_fmt yuv420p -c:a aac -shortest '" +
        out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The audio system is opened before playback and closed only after the player has stopped.
    ASSERT_TRUE(engine::AudioSystem::open(engine::AudioOutput::Silent));
    auto clip = engine::VideoClip::fromFile(out.string());
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->hasAudio());
    {
        engine::VideoPlayer& player =
            *engine::GameObject::create("Screen")->addComponent<engine::VideoPlayer>();
        player.setClip(clip);
        player.play();
        for (int i = 0; i < 400 && !player.isPrepared(); ++i) {
            player.advance(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(player.isPrepared());
        // Sound follows the picture: it starts once the clip is prepared, halts on pause, resumes
        // on play and ends on stop.
        EXPECT_TRUE(player.isSoundPlaying());
        player.pause();
        EXPECT_FALSE(player.isSoundPlaying());
        player.play();
        EXPECT_TRUE(player.isSoundPlaying());
        player.stop();
        EXPECT_FALSE(player.isSoundPlaying());
    }
    engine::AudioSystem::close();
    fs::remove(out);
}

TEST(VideoDecode, DataThatIsNoVideoGivesNoClip) {
    engine::LogCapture capture;
    // Junk bytes, a missing file and empty data each give an empty pointer, so callers must test
    // the clip before using it.
    EXPECT_FALSE(engine::VideoClip::fromBytes("junk.mp4", std::vector<std::uint8_t>(2000, 0x41)));
    EXPECT_FALSE(engine::VideoClip::fromFile("/nonexistent/clip.mp4"));
    EXPECT_FALSE(engine::VideoClip::fromBytes("empty.mp4", {}));
    EXPECT_TRUE(capture.contains("video:"));
}

}  // namespace
