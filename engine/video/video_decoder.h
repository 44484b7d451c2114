#pragma once
// Decodes a clip's pictures on a worker thread into a short queue, looping when asked.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/video/sound_track.h"
#include "engine/video/video_frame.h"

namespace engine {

class VideoClip;

class VideoDecoder {
public:
    // With `withSound` the clip's sound track is decoded first, before the first picture is queued.
    VideoDecoder(std::shared_ptr<const VideoClip> clip, bool loop, bool withSound);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    bool hasFrame() const;
    bool failed() const { return m_Failed.load(); }
    // The newest frame due at `time` (older due frames are dropped); nothing when none is due yet.
    std::optional<VideoFrame> takeFrameAt(double time);
    // The oldest queued frame, whatever its time (the first picture of a prepared clip).
    std::optional<VideoFrame> takeNext();
    void setLoop(bool loop) { m_Loop.store(loop); }
    // Hands a shown frame's pixels back, so the next picture is decoded into them instead of a new buffer.
    void recycle(std::vector<std::uint8_t> pixels);
    // The decoded sound track, handed over once (after the first picture is queued).
    std::optional<SoundTrack> takeSoundTrack();

private:
    void run();
    bool push(VideoFrame frame);
    std::vector<std::uint8_t> spareBuffer();
    void keepSpare(std::optional<VideoFrame>& frame);  // with m_Mutex held

    // Frames decoded ahead of the clock. A picture of 720 x 1280 is 3.5 MiB: two ahead cover a late frame or
    // two of the main thread, more only hold memory.
    static constexpr std::size_t kQUEUE = 2;
    std::shared_ptr<const VideoClip> m_Clip;
    std::atomic<bool> m_Loop;
    bool m_WithSound;
    std::optional<SoundTrack> m_SoundTrack;
    std::atomic<bool> m_Stop{false};
    std::atomic<bool> m_Failed{false};
    mutable std::mutex m_Mutex;
    std::condition_variable m_Space;
    std::deque<VideoFrame> m_Queue;
    std::vector<std::uint8_t> m_Spare;  // one pixel buffer handed back, empty when none
    std::thread m_Thread;
};

}  // namespace engine
