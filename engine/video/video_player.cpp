/*
 * Drives a clip as a small state machine whose steps happen in advance(). Preparing starts a
 * decoder; a later advance() that finds a queued frame takes the sound track and the first
 * picture, then starts playback if play() was asked for. After that each call moves two clocks:
 * m_Time wraps at the loop point, while m_ClipClock keeps growing to match the frame times. With
 * no decoder the clocks run alone.
 */
#include "engine/video/video_player.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_decoder.h"

namespace engine {
namespace {
bool g_DecodePictures = true;
}

void VideoPlayer::setDecodePictures(bool decode) {
    g_DecodePictures = decode;
}
bool VideoPlayer::decodePictures() {
    return g_DecodePictures;
}

// Constructor and destructor are defined here because the header only declares VideoDecoder, and
// deleting it through unique_ptr needs the full type.
VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::setClip(std::shared_ptr<VideoClip> clip) {
    stop();
    // Setting the same clip again stops it but keeps its decoded sound and last picture.
    if (clip != m_Clip) {
        m_Sound.reset();
        m_Frame.m_Pixels = {};  // the last picture of the clip that goes
        m_Frame.m_Width = m_Frame.m_Height = 0;
    }
    m_Clip = std::move(clip);
}

void VideoPlayer::setLoop(bool loop) {
    m_Loop = loop;
    if (m_Decoder)
        m_Decoder->setLoop(loop);
}

double VideoPlayer::length() const {
    return m_Clip ? m_Clip->length() : 0.0;
}

void VideoPlayer::restartDecoder() {
    // Joins the old worker before a new one is started.
    m_Decoder.reset();
    if (!g_DecodePictures || !m_Clip)
        return;
    // m_Sound outlives stop(), so a replay of the same clip does not decode its track again.
    bool withSound = m_Clip->hasAudio() && AudioSystem::isOpen() && !m_Sound;
    m_Decoder = std::make_unique<VideoDecoder>(m_Clip, m_Loop, withSound);
}

void VideoPlayer::setVolume(float volume) {
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    if (auto* out = AudioSystem::backend(); out && m_SoundVoice)
        out->setVolume(m_SoundVoice, m_Volume);
}

bool VideoPlayer::isSoundPlaying() const {
    auto* out = AudioSystem::backend();
    return out && m_SoundVoice && out->isPlaying(m_SoundVoice);
}

void VideoPlayer::startSound() {
    auto* out = AudioSystem::backend();
    if (!out || !m_Sound)
        return;
    // A voice still alive was paused and is resumed; otherwise a new one is started with the
    // current loop and volume.
    if (m_SoundVoice && out->isAlive(m_SoundVoice)) {
        out->resume(m_SoundVoice);
        return;
    }
    m_SoundVoice = out->play(*m_Sound, m_Loop, m_Volume);
}

void VideoPlayer::pauseSound() {
    if (auto* out = AudioSystem::backend(); out && m_SoundVoice)
        out->pause(m_SoundVoice);
}

void VideoPlayer::stopSound() {
    if (auto* out = AudioSystem::backend(); out && m_SoundVoice)
        out->stop(m_SoundVoice);
    m_SoundVoice = 0;
}

void VideoPlayer::prepare() {
    // Repeated calls change nothing until stop() clears these flags.
    if (!m_Clip || m_Prepared || m_Preparing)
        return;
    m_Preparing = true;
    m_Time = 0;
    m_ClipClock = 0;
    m_Ended = false;
    restartDecoder();
}

void VideoPlayer::play() {
    if (!m_Clip)
        return;
    if (m_Prepared) {
        if (m_Ended) {  // played to its end: start over
            // prepare() returns early while this flag is set, so it must be cleared first.
            m_Prepared = false;
            m_PlayWhenPrepared = true;
            prepare();
            return;
        }
        m_Playing = true;
        startSound();
        return;
    }
    m_PlayWhenPrepared = true;
    prepare();
}

void VideoPlayer::pause() {
    pauseSound();
    m_Playing = false;
    // Pausing during preparation lets it finish, but playback then waits for another play().
    m_PlayWhenPrepared = false;
}

void VideoPlayer::stop() {
    stopSound();
    // m_Frame is left alone, so the last picture can still be shown after a stop.
    m_Decoder.reset();
    m_Preparing = m_Prepared = m_Playing = m_PlayWhenPrepared = m_Ended = false;
    m_Time = m_ClipClock = 0;
}

void VideoPlayer::onEnable() {
    if (m_PlayOnEnable)
        play();
}

void VideoPlayer::update() {
    advance(Time::deltaTime());
}

void VideoPlayer::advance(double seconds) {
    if (m_Preparing) {
        // Tested before the queue: a worker that failed without a frame would otherwise keep the
        // player preparing forever.
        if (m_Decoder && m_Decoder->failed()) {
            logWarning("video: " + m_Clip->name() + " could not be prepared; the player stops");
            stop();
            return;
        }
        // Without decoding, a clip is prepared on the frame after the request.
        if (m_Decoder && !m_Decoder->hasFrame())
            return;
        m_Preparing = false;
        m_Prepared = true;
        if (m_Decoder) {
            if (auto track = m_Decoder->takeSoundTrack()) {
                m_Sound = AudioClip::fromSamples(m_Clip->name(), track->m_Samples, track->m_Frequency,
                                                 track->m_Channels);
            }
            if (auto first = m_Decoder->takeNext()) {
                m_Frame = std::move(*first);
                ++m_FrameVersion;
            }
        }
        if (m_PlayWhenPrepared) {
            m_PlayWhenPrepared = false;
            m_Playing = true;
            startSound();
        }
        if (m_OnPrepared)
            m_OnPrepared(*this);
        // The call that completes preparation does not move the clock, so the first picture stands
        // at time 0.
        return;
    }
    if (!m_Playing || !m_Clip)
        return;
    m_Time += seconds;
    // In a looping clip of 10 s, a step of 0.2 from 9.9 wraps m_Time to 0.1 while this clock reads
    // 10.1, the time of the matching frame in the second pass.
    m_ClipClock += seconds;
    if (m_Decoder) {
        if (auto due = m_Decoder->takeFrameAt(m_ClipClock)) {
            // The old pixels are handed back before the new frame replaces them.
            m_Decoder->recycle(std::move(m_Frame.m_Pixels));
            m_Frame = std::move(*due);
            ++m_FrameVersion;
        }
    }
    const double length = m_Clip->length();
    if (m_Time >= length) {
        if (m_Loop) {
            // A step may cross several loop points: with a length of 2, a time of 6.5 ends at 0.5,
            // and m_OnEnd is raised once.
            while (m_Time >= length)
                m_Time -= length;
        } else {
            m_Time = length;
            m_Playing = false;
            m_Ended = true;
            stopSound();
        }
        // Raised last, when the state is settled, so the handler may stop the player or change its
        // clip.
        if (m_OnEnd)
            m_OnEnd(*this);
    }
}

}  // namespace engine
