#pragma once
// Plays a clip on the frame clock: prepare, play, pause, loop, and events when prepared and at the end.
// With picture decoding off (headless) it keeps the clip's timing from its container without decoding.
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/video/video_frame.h"

namespace engine {

class AudioClip;
class VideoClip;
class VideoDecoder;

class VideoPlayer : public Component {
    ENGINE_COMPONENT(VideoPlayer, Component)

public:
    VideoPlayer();
    ~VideoPlayer() override;

    // Whether players decode pictures (on by default; headless runs turn it off).
    static void setDecodePictures(bool decode);
    static bool decodePictures();

    const std::shared_ptr<VideoClip>& clip() const { return m_Clip; }
    // A new clip (or none) stops the player and forgets what was prepared.
    void setClip(std::shared_ptr<VideoClip> clip);
    void clearClip() { setClip(nullptr); }

    bool loop() const { return m_Loop; }
    void setLoop(bool loop);

    void prepare();
    // Plays at once when prepared; otherwise prepares and starts as soon as it is.
    void play();
    void pause();
    void stop();

    bool isPrepared() const { return m_Prepared; }
    bool isPlaying() const { return m_Playing; }
    double time() const { return m_Time; }
    double length() const;

    // Volume of the clip's sound (0 mutes it; sound plays only while decoding pictures).
    float volume() const { return m_Volume; }
    void setVolume(float volume);
    bool isSoundPlaying() const;

    // Starts playing whenever the component is enabled on an active object.
    bool m_PlayOnEnable = false;

    // Raised from advance() on the main thread.
    std::function<void(VideoPlayer&)> m_OnPrepared;
    std::function<void(VideoPlayer&)> m_OnEnd;  // at the end of the clip, also at each loop point

    // Moves the clock on by `seconds` and takes the picture due now; update() does it with the frame's delta.
    void advance(double seconds);
    // The picture to show; its version grows whenever it changes.
    const VideoFrame& frame() const { return m_Frame; }
    std::uint64_t frameVersion() const { return m_FrameVersion; }

protected:
    void onEnable() override;
    void onDisable() override { stop(); }
    void update() override;

private:
    void restartDecoder();
    void startSound();
    void pauseSound();
    void stopSound();

    std::shared_ptr<VideoClip> m_Clip;
    std::unique_ptr<VideoDecoder> m_Decoder;
    bool m_Loop = false;
    bool m_Preparing = false;
    bool m_Prepared = false;
    bool m_Playing = false;
    bool m_PlayWhenPrepared = false;
    bool m_Ended = false;
    double m_Time = 0;       // position in the clip
    double m_ClipClock = 0;  // total time played since the decoder started, across loops
    float m_Volume = 1;
    std::shared_ptr<AudioClip> m_Sound;
    std::uint64_t m_SoundVoice = 0;
    VideoFrame m_Frame;
    std::uint64_t m_FrameVersion = 0;
};

}  // namespace engine
