/*
 * Checks clips, sources and clip loading against the Silent output, where playback moves on only
 * when a test calls advance. The suite opens the process-wide AudioSystem once before its tests
 * and closes it after them, while each test gets its own scene and object. Clips are built from
 * bytes made in memory: the WAV fixture gives decoded clips and the Ogg fixture gives streamed
 * ones. A test puts a clip on a source, starts it, advances the clock and reads the source's state
 * back.
 */
#include <gtest/gtest.h>

#include "tests/engine/audio/ogg_fixture.h"
#include "tests/engine/audio/wav_fixture.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <filesystem>
#include "engine/audio/audio_asset_loader.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_writer.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace {

using engine::testing::makeWav;

// The scene is a member, so it exists before SetUp creates the object. The object is held by a
// plain pointer that the fixture does not delete.
class SilentAudio : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(engine::AudioSystem::open(engine::AudioOutput::Silent)); }
    static void TearDownTestSuite() { engine::AudioSystem::close(); }
    void SetUp() override { m_Object = engine::GameObject::create("Speaker"); }
    // Adds another component to the same object on each call, so one test can compare two sources.
    engine::AudioSource& newSource() { return *m_Object->addComponent<engine::AudioSource>(); }
    engine::Scene m_Scene;
    engine::GameObject* m_Object = nullptr;
    static void advance(double seconds) { engine::AudioSystem::advance(seconds); }
    static std::shared_ptr<engine::AudioClip> clip(const char* name, double seconds) {
        auto bytes = makeWav(seconds);
        return engine::AudioClip::fromBytes(name, bytes);
    }
};

TEST_F(SilentAudio, ClipKnowsItsLength) {
    auto c = clip("TONE", 0.5);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name(), "TONE");
    EXPECT_NEAR(c->length(), 0.5, 0.01);
}

// Neither a run of equal bytes nor an empty buffer is a sound; both give a null clip instead of an
// exception, and the log names the clip that failed.
TEST_F(SilentAudio, UndecodableBytesGiveNoClipAndALogLine) {
    engine::LogCapture capture;
    std::vector<std::uint8_t> junk(100, 7);
    EXPECT_FALSE(engine::AudioClip::fromBytes("JUNK", junk));
    EXPECT_FALSE(engine::AudioClip::fromBytes("EMPTY", {}));
    EXPECT_TRUE(capture.contains("JUNK"));
}

TEST_F(SilentAudio, ClipWithoutLoopEndsAtItsLength) {
    engine::AudioSource& source = newSource();
    source.setClip(clip("A", 0.5));
    source.play();
    EXPECT_TRUE(source.isPlaying());
    advance(0.4);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.4, 1e-9);
    // 0.4 s and 0.2 s add up to 0.6 s, past the clip's 0.5 s.
    advance(0.2);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(SilentAudio, LoopingClipWrapsAndKeepsPlaying) {
    engine::AudioSource& source = newSource();
    source.setClip(clip("A", 0.5));
    source.setLoop(true);
    source.play();
    advance(1.2);
    EXPECT_TRUE(source.isPlaying());
    // 1.2 s is two full passes of 0.5 s and 0.2 s of the third.
    EXPECT_NEAR(source.time(), 0.2, 0.02);
}

// The 1.0 s spent paused does not count, so the position is still 0.5 s after the resume. A second
// play without a pause goes back to the start.
TEST_F(SilentAudio, PlayAfterPauseResumesButPlayWhilePlayingRestarts) {
    engine::AudioSource& source = newSource();
    source.setClip(clip("A", 2.0));
    source.play();
    advance(0.5);
    source.pause();
    EXPECT_FALSE(source.isPlaying());
    advance(1.0);
    source.play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5, 1e-9);
    source.play();
    EXPECT_NEAR(source.time(), 0.0, 1e-9);
}

TEST_F(SilentAudio, OneShotsOverlapAndStopEndsThemAll) {
    engine::AudioSource& source = newSource();
    auto a = clip("A", 0.5);
    source.playOneShot(a);
    source.playOneShot(a);
    EXPECT_EQ(source.oneShotsPlaying(), 2);
    // One-shots are counted apart from the source's own clip, so isPlaying stays false while two
    // of them sound.
    EXPECT_FALSE(source.isPlaying());
    source.stop();
    EXPECT_EQ(source.oneShotsPlaying(), 0);
    source.playOneShot(a);
    advance(0.6);
    EXPECT_EQ(source.oneShotsPlaying(), 0);
}

// Setting another clip stops playback by itself, and the new clip stays silent until play is
// called.
TEST_F(SilentAudio, ChangingTheClipStopsTheOldOne) {
    engine::AudioSource& source = newSource();
    source.setClip(clip("A", 1.0));
    source.play();
    source.setClip(clip("B", 1.0));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.clip()->name(), "B");
    source.play();
    EXPECT_TRUE(source.isPlaying());
}

// Volume is held in the range 0 to 1, so 3 becomes 1 and -1 becomes 0.
TEST_F(SilentAudio, VolumeIsClampedAndPlayWithoutClipDoesNothing) {
    engine::AudioSource& source = newSource();
    source.setVolume(3.0f);
    EXPECT_EQ(source.volume(), 1.0f);
    source.setVolume(-1.0f);
    EXPECT_EQ(source.volume(), 0.0f);
    source.play();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(SilentAudio, DisablingOrDeactivatingTheSourceStopsIt) {
    engine::AudioSource& source = newSource();
    source.setClip(clip("A", 1.0));
    source.play();
    source.playOneShot(source.clip());
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotsPlaying(), 0);
    // Enabling the source again does not resume the sound; the test has to call play before it can
    // check deactivation.
    source.setEnabled(true);
    source.play();
    m_Object->setActive(false);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(SilentAudio, MusicStaysEncodedAndEffectsAreDecoded) {
    auto ogg = engine::testing::makeOgg(2.0);
    auto music = engine::AudioClip::fromBytes("LOBBY", ogg);
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->isStreamed());
    EXPECT_NEAR(music->length(), 2.0, 1e-3);
    EXPECT_EQ(music->encodedBytes().size(), ogg.size());
    // The encoded music must take less than a quarter of what two seconds of decoded output would,
    // which is the gain from keeping it encoded.
    EXPECT_LT(ogg.size(), static_cast<std::size_t>(2.0 * engine::AudioSystem::bytesPerSecond() / 4));
    // Streamed clips have no native handle, while decoded ones do, so code using the handle must
    // check which kind it has.
    EXPECT_EQ(music->nativeHandle(), nullptr);
    auto effect = clip("KNOCK", 0.5);
    ASSERT_TRUE(effect);
    EXPECT_FALSE(effect->isStreamed());
    EXPECT_NE(effect->nativeHandle(), nullptr);

    engine::LogCapture capture;
    // Forty bytes keep the start of the first Ogg page but not the whole Vorbis identification
    // header, so the data looks like Ogg and still cannot be opened.
    std::vector<std::uint8_t> broken(ogg.begin(), ogg.begin() + 40);
    EXPECT_FALSE(engine::AudioClip::fromBytes("BROKEN", broken));
    EXPECT_TRUE(capture.contains("BROKEN"));
}

// Both sources share one clip, yet the second starts from the beginning, so the playback position
// belongs to the source and not to the clip.
TEST_F(SilentAudio, StreamedMusicLoopsAndEndsLikeADecodedClip) {
    auto music = engine::AudioClip::fromBytes("LOBBY", engine::testing::makeOgg(0.5));
    ASSERT_TRUE(music);
    engine::AudioSource& looping = newSource();
    looping.setClip(music);
    looping.setLoop(true);
    looping.play();
    advance(1.2);
    EXPECT_TRUE(looping.isPlaying());
    EXPECT_NEAR(looping.time(), 0.2, 0.02);
    looping.stop();

    engine::AudioSource& once = newSource();
    once.setClip(music);
    once.play();
    advance(0.4);
    EXPECT_TRUE(once.isPlaying());
    advance(0.2);
    EXPECT_FALSE(once.isPlaying());
}

TEST_F(SilentAudio, BundlesLoadClipsByPathAndByStem) {
    // The bundle can make an AudioClip only once a loader for that type is registered.
    engine::registerAudioAssetLoader();
    // The process id in the name keeps test runs going on at the same time from using the same
    // file.
    auto file = std::filesystem::temp_directory_path() / ("audio_bundle_" + std::to_string(::getpid()));
    ASSERT_TRUE(engine::bundle::writeBundle(file, {{"Sounds/SFX/KNOCK.wav", makeWav(0.25), true}}));
    auto bundle = engine::bundle::Bundle::openFile(file, "sfx");
    ASSERT_TRUE(bundle);
    auto byPath = bundle->load<engine::AudioClip>("Sounds/SFX/KNOCK.wav");
    ASSERT_TRUE(byPath);
    EXPECT_EQ(byPath->name(), "KNOCK");
    EXPECT_NEAR(byPath->length(), 0.25, 0.01);
    // The path without its extension finds the same entry and gives back the very same object, not
    // a second decoded copy.
    EXPECT_EQ(bundle->load<engine::AudioClip>("Sounds/SFX/KNOCK"), byPath);
    std::filesystem::remove(file);
}

TEST(ClipName, IsTheFileStem) {
    EXPECT_EQ(engine::clipNameFromPath("a/b/LOBBY.ogg"), "LOBBY");
    EXPECT_EQ(engine::clipNameFromPath("KNOCK"), "KNOCK");
    // A leading dot does not start an extension, so the whole name is kept.
    EXPECT_EQ(engine::clipNameFromPath("x/.hidden"), ".hidden");
}

}  // namespace
