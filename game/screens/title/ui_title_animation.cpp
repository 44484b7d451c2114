/*
 * Plays the clips through one video player and copies its pictures onto one texture widget. The
 * clip list, the player and the widget must be set before Initialization. With two or more clips
 * the player's callbacks drive a cycle: prepare leads to Play, which starts the fade, and the end
 * of a clip leads to NextClip and another prepare. Apart from that cycle, lateUpdate brings new
 * pictures to the widget, either from the player or from a first-picture decoder.
 */
#include "game/screens/title/ui_title_animation.h"

#include <algorithm>
#include <utility>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/texture_widget.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_decoder.h"
#include "engine/video/video_player.h"

UITitleAnimation::UITitleAnimation() = default;
UITitleAnimation::~UITitleAnimation() = default;

void UITitleAnimation::Initialization() {
    if (!m_VideoPlayer || m_ListOfClip.empty())
        return;
    m_VideoPlayer->m_OnPrepared = nullptr;
    m_VideoPlayer->m_OnEnd = nullptr;
    // A single clip stays at full alpha with no fade, and m_OnEnd stays empty because the looping
    // player needs nobody to choose a next clip.
    if (m_ListOfClip.size() < 2) {
        m_Order = m_ListOfClip;
        m_CurrentIndex = 0;
        SetAlpha(1);
        m_VideoPlayer->setLoop(true);
        SetClip(m_ListOfClip.front());
        m_VideoPlayer->m_OnPrepared = [](engine::VideoPlayer& player) { player.play(); };
        m_VideoPlayer->prepare();
        return;
    }
    Shuffle();
    m_CurrentIndex = 0;
    SetAlpha(kMIN_ALPHA);
    m_VideoPlayer->setLoop(false);
    // NextClip only sets the clip; without the prepare after it m_OnPrepared would not fire and
    // the cycle would stop.
    m_VideoPlayer->m_OnEnd = [this](engine::VideoPlayer& player) {
        NextClip();
        player.prepare();
    };
    m_VideoPlayer->m_OnPrepared = [this](engine::VideoPlayer&) { Play(); };
    SetClip(m_Order.front());
    m_VideoPlayer->prepare();
}

void UITitleAnimation::Shuffle() {
    // Each clip gets a random key and the clips are ordered by it.
    std::vector<std::pair<double, std::shared_ptr<engine::VideoClip>>> keyed;
    for (const auto& clip : m_ListOfClip)
        keyed.emplace_back(engine::randomSource().unit(), clip);
    // Only the keys are compared, so equal keys keep their list order. Keys 0.7, 0.2 and 0.5 for
    // clips A, B and C give the order B, C, A.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_Order.clear();
    for (auto& [key, clip] : keyed)
        m_Order.push_back(std::move(clip));
}

void UITitleAnimation::NextClip() {
    if (!m_VideoPlayer || m_Order.empty())
        return;
    m_VideoPlayer->pause();
    // With three clips the index runs 0, 1, 2, then 3 wraps to 0 with a new shuffle, which may put
    // the clip just played first again.
    if (++m_CurrentIndex >= static_cast<int>(m_Order.size())) {
        m_CurrentIndex = 0;
        Shuffle();
    }
    const auto& next = m_Order[m_CurrentIndex];
    // Setting the clip the player holds would not rewind it.
    if (m_VideoPlayer->clip() == next)
        m_VideoPlayer->clearClip();
    SetClip(next);
}

void UITitleAnimation::Play() {
    if (!m_VideoPlayer)
        return;
    m_VideoPlayer->play();
    // The fade of the clip before may still be running; two routines would both write the alpha.
    m_FadeIn.stop();
    m_FadeIn = startRoutine(UpdateFade());
}

engine::Routine UITitleAnimation::UpdateFade() {
    // The floor keeps the steps below from dividing by zero when m_FadeTime is 0.
    const float fade = std::max(m_FadeTime, 0.001f);
    auto fadeOutPoint = [this] {
        return m_VideoPlayer && m_VideoPlayer->time() >= m_VideoPlayer->length() - m_FadeTime;
    };
    float alpha = kMIN_ALPHA;
    SetAlpha(alpha);
    // A short clip cuts the fade-in off and fades out from the alpha reached: at length 1.5 s and
    // fade time 1 s the way out starts at 0.5 s, from about half alpha.
    while (alpha < 1 && !fadeOutPoint()) {
        co_await engine::NextFrame{};
        alpha = std::min(1.0f, alpha + engine::Time::deltaTime() / fade);
        SetAlpha(alpha);
    }
    engine::Until outPoint(fadeOutPoint);
    co_await outPoint;
    while (alpha > kMIN_ALPHA) {
        co_await engine::NextFrame{};
        alpha = std::max(kMIN_ALPHA, alpha - engine::Time::deltaTime() / fade);
        SetAlpha(alpha);
    }
}

void UITitleAnimation::SetClip(const std::shared_ptr<engine::VideoClip>& clip) {
    m_VideoPlayer->setClip(clip);
    m_Poster.reset();
    if (!clip || engine::VideoPlayer::decodePictures())
        return;
    if (auto it = m_Posters.find(clip.get()); it != m_Posters.end()) {
        if (m_VideoTexture)
            m_VideoTexture->setTexture(it->second);
        return;
    }
    m_Poster = std::make_unique<engine::VideoDecoder>(clip, false, false);
}

float UITitleAnimation::Alpha() const {
    return m_VideoTexture ? m_VideoTexture->alpha() : 0;
}

void UITitleAnimation::SetAlpha(float alpha) {
    if (m_VideoTexture)
        m_VideoTexture->setAlpha(alpha);
}

void UITitleAnimation::ShowPicture(int width, int height, const std::vector<std::uint8_t>& pixels) {
    if (!m_VideoTexture || width <= 0 || height <= 0)
        return;
    engine::gfx::TexturePtr texture = m_VideoTexture->texture();
    // A cached first picture may be on the widget; writing into its texture would spoil the cache,
    // so a new texture is made.
    const bool shared = std::any_of(m_Posters.begin(), m_Posters.end(),
                                    [&](const auto& entry) { return entry.second == texture; });
    if (!texture || shared || texture->width() != width || texture->height() != height) {
        texture = engine::gfx::Texture::create(width, height);
        m_VideoTexture->setTexture(texture);
    }
    std::span<std::uint8_t> bytes = texture->mutableBytes();
    if (bytes.size() == pixels.size())
        std::copy(pixels.begin(), pixels.end(), bytes.begin());
}

void UITitleAnimation::lateUpdate() {
    if (!m_VideoPlayer || !m_VideoTexture)
        return;
    if (m_Poster) {
        if (m_Poster->failed()) {
            m_Poster.reset();
        } else if (auto frame = m_Poster->takeNext()) {
            auto texture = engine::gfx::Texture::create(frame->m_Width, frame->m_Height);
            std::span<std::uint8_t> bytes = texture->mutableBytes();
            if (bytes.size() == frame->m_Pixels.size())
                std::copy(frame->m_Pixels.begin(), frame->m_Pixels.end(), bytes.begin());
            if (const auto& clip = m_VideoPlayer->clip())
                m_Posters[clip.get()] = texture;
            m_VideoTexture->setTexture(texture);
            m_Poster.reset();
        }
        return;
    }
    if (m_VideoPlayer->frameVersion() == m_ShownFrame)
        return;
    m_ShownFrame = m_VideoPlayer->frameVersion();
    const engine::VideoFrame& frame = m_VideoPlayer->frame();
    ShowPicture(frame.m_Width, frame.m_Height, frame.m_Pixels);
}

void UITitleAnimation::DisposeObject() {
    // The routine and both callbacks use this object, so they are stopped before the pointers they
    // rely on are cleared.
    m_FadeIn.stop();
    m_Poster.reset();
    m_Posters.clear();
    if (m_VideoPlayer) {
        m_VideoPlayer->m_OnPrepared = nullptr;
        m_VideoPlayer->m_OnEnd = nullptr;
        m_VideoPlayer->clearClip();
    }
    m_VideoPlayer = nullptr;
    m_VideoTexture = nullptr;
}
