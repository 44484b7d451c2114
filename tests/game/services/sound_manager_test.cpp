/*
 * Plays music, effects and story effects through SoundManager on a silent audio system and reads
 * the outcome from the three audio sources. Clips come from a package directory or from two
 * bundles written for the test, and clips of the same name differ in length so that a test can
 * tell which copy plays. Time moves when a test calls advance, which makes playback positions
 * exact. SoundManager, the bundle source and the bundle type are shared by the whole process, so
 * every SetUp configures them and every TearDown puts them back.
 */
#include <gtest/gtest.h>

#include "tests/engine/audio/wav_fixture.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/audio_asset_loader.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_writer.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/res/resources.h"
#include "game/frame/k_tag.h"
#include "game/services/sound_manager.h"
#include "game/tables/asset_bundle_setting.h"
#include "game/tables/k_bundle.h"
#include "game/tables/resource_manager.h"

namespace {

namespace fs = std::filesystem;

using engine::testing::makeWav;

// Creates the parent directories first, because an output stream does not make them and would fail
// without a word.
void writeFile(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A first scene with the three tagged sources, a package with a few clips and a loaded "sfx"/"bgm" bundle.
class SoundManagerTest : public ::testing::Test {
protected:
    // The audio system is opened once for all tests of the suite, and with silent output it needs
    // no sound device.
    static void SetUpTestSuite() { ASSERT_TRUE(engine::AudioSystem::open(engine::AudioOutput::Silent)); }
    static void TearDownTestSuite() { engine::AudioSystem::close(); }

    void SetUp() override {
        m_Root = fs::temp_directory_path() / ("sound_test_" + std::to_string(::getpid()));
        fs::remove_all(m_Root);
        writeFile(m_Root / "package/Sounds/BGM/LOBBY.wav", makeWav(2.0));
        writeFile(m_Root / "package/Sounds/BGM/TITLE.wav", makeWav(2.0));
        writeFile(m_Root / "package/Sounds/SFX/CONFIRM.wav", makeWav(0.5));
        writeFile(m_Root / "package/Sounds/SFX/KNOCK.wav", makeWav(0.5));
        writeFile(m_Root / "package/Sounds/Story/RAIN.wav", makeWav(1.0));
        engine::Resources::setRoot(m_Root / "package");

        engine::registerAudioAssetLoader();
        // Bundle entries are named by their full resource path, so the names written here must
        // start with the same configured prefix that the lookup uses.
        const std::string prefix = AssetBundleSetting::Instance()->m_BundleResourcePath;
        // KNOCK lasts 0.25 s here and 0.5 s in the package; DOOR exists only here.
        ASSERT_TRUE(engine::bundle::writeBundle(m_Root / "sfx",
                                                {{prefix + "Sounds/SFX/KNOCK.wav", makeWav(0.25), true},
                                                 {prefix + "Sounds/SFX/DOOR.wav", makeWav(0.3), true}}));
        // LOBBY lasts 3 s here and 2 s in the package. The entry is named .ogg although its bytes
        // are WAV, so the name does not decide how it is decoded.
        ASSERT_TRUE(engine::bundle::writeBundle(m_Root / "bgm",
                                                {{prefix + "Sounds/BGM/LOBBY.ogg", makeWav(3.0), true}}));
        m_Sfx = engine::bundle::Bundle::openFile(m_Root / "sfx", "sfx");
        m_Bgm = engine::bundle::Bundle::openFile(m_Root / "bgm", "bgm");
        // The function captures this fixture, so TearDown has to remove it before the fixture is
        // gone. Names other than the two bundles give null.
        ResourceManager::SetBundleSource([this](std::string_view name) {
            return name == "sfx" ? m_Sfx : name == "bgm" ? m_Bgm : nullptr;
        });
        // Saved before it is overwritten, since the setting object is shared with other tests in
        // the process.
        m_SavedType = AssetBundleSetting::Instance()->m_BundleType;
        AssetBundleSetting::Instance()->m_BundleType = AssetBundleSetting::kBUNDLE_TYPE::Server;

        // One object per tag, each with its own source. They stand in the scene before the manager
        // is given the tags, as it is told tags and not pointers.
        for (kTAG tag :
             {kTAG::AudioSourceForBGM, kTAG::AudioSourceForEffect, kTAG::AudioSourceForStoryEffect}) {
            auto* object = engine::GameObject::create(std::string(engine::enumName(tag)));
            object->setTag(std::string(engine::enumName(tag)));
            object->addComponent<engine::AudioSource>();
        }
        m_Sound = SoundManager::Instance();
        m_Sound->SetAudioSourceForBGMTag(kTAG::AudioSourceForBGM);
        m_Sound->SetAudioSourceForEffectTag(kTAG::AudioSourceForEffect);
        m_Sound->SetAudioSourceForStoryEffectTag(kTAG::AudioSourceForStoryEffect);
        m_Sound->SetBGMRootPath("Sounds/BGM/");
        m_Sound->SetEffectRootPath("Sounds/SFX/");
    }

    void TearDown() override {
        m_Sound->DisposeObject();
        ResourceManager::SetBundleSource(nullptr);
        AssetBundleSetting::Instance()->m_BundleType = m_SavedType;
        fs::remove_all(m_Root);
    }

    static void advance(double seconds) { engine::AudioSystem::advance(seconds); }
    // Asks the manager anew on every call, so the accessors keep working after a test replaces
    // m_Sound. They dereference the result and need the tag to be set.
    engine::AudioSource& music() { return *m_Sound->GetAudioSourceForBGM(); }
    engine::AudioSource& effects() { return *m_Sound->GetAudioSourceForEffect(); }
    engine::AudioSource& story() { return *m_Sound->GetAudioSourceForStoryEffect(); }

    engine::Scene m_Scene;
    fs::path m_Root;
    std::shared_ptr<engine::bundle::Bundle> m_Sfx, m_Bgm;
    AssetBundleSetting::kBUNDLE_TYPE m_SavedType{};
    SoundManager* m_Sound = nullptr;
};

// CheckPlayBGM leaves LOBBY at 0.5 s because it is already the current music, whereas PlayBGM
// sends it back to 0. A different name makes CheckPlayBGM switch.
TEST_F(SoundManagerTest, CheckPlayKeepsTheMusicThatPlaysWhilePlayRestartsIt) {
    m_Sound->PlayBGM(kBGM::LOBBY);
    ASSERT_TRUE(music().isPlaying());
    EXPECT_TRUE(music().loop());
    advance(0.5);
    m_Sound->CheckPlayBGM(kBGM::LOBBY);
    EXPECT_NEAR(music().time(), 0.5, 1e-9);
    m_Sound->PlayBGM(kBGM::LOBBY);
    EXPECT_NEAR(music().time(), 0.0, 1e-9);
    m_Sound->CheckPlayBGM(kBGM::TITLE);
    EXPECT_EQ(music().clip()->name(), "TITLE");
}

TEST_F(SoundManagerTest, BundleMusicComesFromTheBundleUnderItsOwnName) {
    m_Sound->CheckPlayBGM(kBUNDLE::BGM, "LOBBY");
    ASSERT_TRUE(music().isPlaying());
    // Three seconds identifies the bundle's LOBBY; the package's would be two.
    EXPECT_NEAR(music().clip()->length(), 3.0, 0.01);
    advance(0.5);
    m_Sound->CheckPlayBGM(kBUNDLE::BGM, "LOBBY");
    EXPECT_NEAR(music().time(), 0.5, 1e-9);
    // An empty name is ignored and does not stop the music.
    m_Sound->CheckPlayBGM(kBUNDLE::BGM, "");
    EXPECT_TRUE(music().isPlaying());
}

TEST_F(SoundManagerTest, PauseThenPlayResumesAndStopDropsTheClip) {
    m_Sound->PlayBGM(kBGM::LOBBY);
    advance(0.4);
    m_Sound->PauseBGM();
    EXPECT_FALSE(music().isPlaying());
    // A second passes while paused, and the position must still be 0.4 s when play resumes.
    advance(1.0);
    m_Sound->PlayBGM();
    EXPECT_TRUE(music().isPlaying());
    EXPECT_NEAR(music().time(), 0.4, 1e-9);
    m_Sound->StopBGM();
    EXPECT_FALSE(music().isPlaying());
    EXPECT_FALSE(music().clip());
    // PlayBGM without a name resumes the clip on the source, and StopBGM has removed it, so
    // nothing starts.
    m_Sound->PlayBGM();
    EXPECT_FALSE(music().isPlaying());
}

// Effects are one-shots that sound together on a source, hence a count of 2. A story effect
// becomes the source's own clip, so DOOR takes the place of KNOCK and the one-shot count stays 0.
TEST_F(SoundManagerTest, EffectsOverlapButStoryEffectsReplaceEachOther) {
    m_Sound->PlayEffect(kSFX::CONFIRM);
    m_Sound->PlayEffect(kSFX::CONFIRM);
    EXPECT_EQ(effects().oneShotsPlaying(), 2);

    m_Sound->PlayStoryEffect(kBUNDLE::SFX, "KNOCK");
    m_Sound->PlayStoryEffect(kBUNDLE::SFX, "DOOR");
    EXPECT_TRUE(story().isPlaying());
    EXPECT_EQ(story().clip()->name(), "DOOR");
    EXPECT_EQ(story().oneShotsPlaying(), 0);
    m_Sound->StopStoryEffect();
    EXPECT_FALSE(story().isPlaying());
}

TEST_F(SoundManagerTest, AMutedEffectSourceLoadsNothing) {
    m_Sound->SetEffectVolume(0.0f);
    m_Sound->PlayEffect(kSFX::CONFIRM);
    EXPECT_EQ(effects().oneShotsPlaying(), 0);
    // Had the muted call loaded the clip, it would still play from the cache now that the file is gone.
    fs::remove(m_Root / "package/Sounds/SFX/CONFIRM.wav");
    // With the volume restored, the missing file is the only reason left for silence.
    m_Sound->SetEffectVolume(1.0f);
    m_Sound->PlayEffect(kSFX::CONFIRM);
    EXPECT_EQ(effects().oneShotsPlaying(), 0);
}

TEST_F(SoundManagerTest, AVolumeOtherThanOneBecomesTheSourceVolume) {
    m_Sound->PlayEffect(kSFX::CONFIRM, 0.5f);
    EXPECT_FLOAT_EQ(effects().volume(), 0.5f);
    // This overload takes the whole resource path: RAIN lies outside the effect root and is still
    // found.
    m_Sound->PlayStoryEffect("Sounds/Story/RAIN", 0.25f);
    EXPECT_FLOAT_EQ(story().volume(), 0.25f);
    EXPECT_TRUE(story().isPlaying());
}

// Both kinds of lookup share one cache entry per effect name. The package clip is loaded first, so
// the later bundle request gets 0.5 s of sound and not 0.25 s; the order of the two calls decides
// the result.
TEST_F(SoundManagerTest, AnEffectNameInBothPlacesPlaysFromWhereverItWasFirstLoaded) {
    m_Sound->PlayEffect(std::string("KNOCK"));  // the package's half-second clip
    m_Sound->PlayStoryEffect(kBUNDLE::SFX, "KNOCK");
    ASSERT_TRUE(story().clip());
    EXPECT_NEAR(story().clip()->length(), 0.5, 0.01);
}

TEST_F(SoundManagerTest, AFailedLoadIsNotTriedAgainUntilDisposed) {
    // Has to exist before the first attempt in order to catch its message.
    engine::LogCapture capture;
    m_Sound->PlayBGM(std::string("MISSING"));
    m_Sound->PlayBGM(std::string("MISSING"));
    int misses = 0;
    for (const auto& line : capture.lines())
        misses += line.m_Text.find("MISSING") != std::string::npos;
    EXPECT_EQ(misses, 1);
    EXPECT_FALSE(music().isPlaying());
    m_Sound->PlayEffect(std::string());
    m_Sound->PlayStoryEffect(std::string());
    EXPECT_EQ(effects().oneShotsPlaying(), 0);
}

TEST_F(SoundManagerTest, DisposingEmptiesTheCaches) {
    m_Sound->PlayEffect(kSFX::CONFIRM);
    m_Sound->DisposeObject();
    fs::remove(m_Root / "package/Sounds/SFX/CONFIRM.wav");
    // The fixture's pointer is renewed because the accessors and TearDown go through it. The new
    // instance starts without sources, so the tags are set again.
    m_Sound = SoundManager::Instance();
    m_Sound->SetAudioSourceForEffectTag(kTAG::AudioSourceForEffect);
    m_Sound->SetAudioSourceForBGMTag(kTAG::AudioSourceForBGM);
    m_Sound->SetAudioSourceForStoryEffectTag(kTAG::AudioSourceForStoryEffect);
    // The sources belong to the scene and survive the manager. The first CONFIRM is still
    // sounding, as no time has passed, and would otherwise be counted below.
    effects().stop();
    m_Sound->PlayEffect(kSFX::CONFIRM);
    EXPECT_EQ(effects().oneShotsPlaying(), 0);
}

}  // namespace
