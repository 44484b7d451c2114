// The title's video background on the frame clock (pictures not decoded): a single clip loops without
// fades; several clips each play once per shuffled round, fading in at their start and out before their end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/testing/headless_game.h"
#include "engine/ui/texture_widget.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"
#include "game/screens/title/ui_title_animation.h"

namespace {

namespace fs = std::filesystem;

// A one-second 64 x 48 picture of the ffmpeg tool's test pattern `pattern`; "" without the tool.
std::string MakeClip(const std::string& pattern) {
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0)
        return {};
    fs::path dir = fs::temp_directory_path() / ("title_animation_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string out = (dir / (pattern + ".mp4")).string();
    if (fs::exists(out))
        return out;
    std::string command = "ffmpeg -loglevel error -y -f lavfi -i " + pattern +
                          "=size=64x48:rate=10 -t 1 -pix_fmt yuv420p '" + out + "'";
    return std::system(command.c_str()) == 0 ? out : std::string();
}

class TitleAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::VideoPlayer::setDecodePictures(false);
        for (const char* pattern : {"testsrc", "smptebars", "rgbtestsrc"}) {
            std::string path = MakeClip(pattern);
            if (path.empty())
                GTEST_SKIP() << "the ffmpeg tool is not installed";
            m_Clips.push_back(engine::VideoClip::fromFile(path));
            ASSERT_TRUE(m_Clips.back());
        }
        engine::GameObject* object = engine::GameObject::create("Video");
        m_Animation = object->addComponent<UITitleAnimation>();
        m_Animation->m_VideoPlayer = object->addComponent<engine::VideoPlayer>();
        m_Animation->m_VideoTexture = object->addComponent<engine::ui::TextureWidget>();
        m_Animation->m_FadeTime = 0.25f;
    }
    void TearDown() override {
        if (m_Animation)
            m_Animation->DisposeObject();
        engine::VideoPlayer::setDecodePictures(true);
    }

    // Steps `frames` frames, noting each clip the player starts and the lowest and highest alpha seen.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            m_Game.step();
            const auto& clip = m_Animation->m_VideoPlayer->clip();
            if (clip && m_Animation->m_VideoPlayer->isPlaying() &&
                (m_Played.empty() || m_Played.back() != clip ||
                 m_Animation->m_VideoPlayer->time() < m_LastTime))
                m_Played.push_back(clip);
            m_LastTime = m_Animation->m_VideoPlayer->time();
            m_MinAlpha = std::min(m_MinAlpha, m_Animation->Alpha());
            m_MaxAlpha = std::max(m_MaxAlpha, m_Animation->Alpha());
        }
    }

    engine::HeadlessGame m_Game;
    std::vector<std::shared_ptr<engine::VideoClip>> m_Clips;
    UITitleAnimation* m_Animation = nullptr;
    std::vector<std::shared_ptr<engine::VideoClip>> m_Played;
    double m_LastTime = 0;
    float m_MinAlpha = 1, m_MaxAlpha = 0;
};

TEST_F(TitleAnimationTest, OneClipLoopsWithoutFades) {
    m_Animation->m_ListOfClip = {m_Clips[0]};
    m_Animation->Initialization();
    Run(150);  // two and a half loops of the one-second clip
    EXPECT_TRUE(m_Animation->m_VideoPlayer->isPlaying());
    EXPECT_TRUE(m_Animation->m_VideoPlayer->loop());
    EXPECT_EQ(m_Animation->m_VideoPlayer->clip(), m_Clips[0]);
    EXPECT_FLOAT_EQ(m_MinAlpha, 1.0f);
}

TEST_F(TitleAnimationTest, EveryClipPlaysOncePerRoundInAShuffledOrder) {
    m_Animation->m_ListOfClip = m_Clips;
    m_Animation->Initialization();
    std::vector<std::shared_ptr<engine::VideoClip>> firstRound = m_Animation->Order();
    ASSERT_EQ(firstRound.size(), 3u);
    EXPECT_TRUE(std::is_permutation(firstRound.begin(), firstRound.end(), m_Clips.begin()));
    Run(60 * 3 + 30);  // three one-second clips, each a frame or two to prepare, and into the next round
    ASSERT_GE(m_Played.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_Played[i], firstRound[i]) << "clip " << i << " of the first round";
    EXPECT_EQ(m_Animation->CurrentIndex(), 0) << "the second round started over";
    EXPECT_TRUE(
        std::is_permutation(m_Animation->Order().begin(), m_Animation->Order().end(), m_Clips.begin()));
    EXPECT_EQ(m_Played[3], m_Animation->Order()[0]) << "the new round plays its own first clip";
    EXPECT_FLOAT_EQ(m_MinAlpha, UITitleAnimation::kMIN_ALPHA);
    EXPECT_FLOAT_EQ(m_MaxAlpha, 1.0f);
}

TEST_F(TitleAnimationTest, EachClipFadesInAtItsStartAndOutBeforeItsEnd) {
    m_Animation->m_ListOfClip = {m_Clips[0], m_Clips[1]};
    m_Animation->Initialization();
    m_Game.stepUntil([this] { return m_Animation->m_VideoPlayer->isPlaying(); }, 10);
    Run(6);  // 0.1 s into the clip: still fading in
    EXPECT_GT(m_Animation->Alpha(), UITitleAnimation::kMIN_ALPHA);
    EXPECT_LT(m_Animation->Alpha(), 1.0f);
    Run(30);  // 0.6 s: fully in
    EXPECT_FLOAT_EQ(m_Animation->Alpha(), 1.0f);
    Run(18);  // 0.9 s: past the fade-out point at 0.75 s
    EXPECT_LT(m_Animation->Alpha(), 1.0f);
}

}  // namespace
