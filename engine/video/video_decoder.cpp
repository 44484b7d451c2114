/*
 * Runs the module's decoding on a worker thread and passes pictures to the owner through a short
 * queue guarded by one mutex. The module calls back into push(), which blocks while the queue is
 * full, so decoding goes on only as the owner takes frames. Pixel buffers travel the other way
 * through a single spare slot. Destruction raises the stop flag, wakes the worker and joins it.
 */
#include "engine/video/video_decoder.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_codec.h"

namespace engine {
VideoDecoder::VideoDecoder(std::shared_ptr<const VideoClip> clip, bool loop, bool withSound)
    : m_Clip(std::move(clip)), m_Loop(loop), m_WithSound(withSound) {
    // Started in the body, once all members exist, because run() uses them at once.
    m_Thread = std::thread([this] { run(); });
}

VideoDecoder::~VideoDecoder() {
    {
        // Set under the lock: a decoder between its check of the queue and its wait would miss the wake-up.
        std::lock_guard lock(m_Mutex);
        m_Stop.store(true);
    }
    m_Space.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
}

bool VideoDecoder::hasFrame() const {
    std::lock_guard lock(m_Mutex);
    return !m_Queue.empty();
}

std::optional<VideoFrame> VideoDecoder::takeFrameAt(double time) {
    std::optional<VideoFrame> due;
    {
        std::lock_guard lock(m_Mutex);
        // With frames at 0.00 and 0.04 queued and a time of 0.05, the first pass takes 0.00, the
        // second gives its pixels to the spare slot and takes 0.04, which is returned.
        while (!m_Queue.empty() && m_Queue.front().m_Time <= time) {
            keepSpare(due);  // a due frame passed over by a newer one is never shown
            due = std::move(m_Queue.front());
            m_Queue.pop_front();
        }
    }
    if (due)
        m_Space.notify_all();
    return due;
}

std::optional<VideoFrame> VideoDecoder::takeNext() {
    std::optional<VideoFrame> next;
    {
        std::lock_guard lock(m_Mutex);
        if (m_Queue.empty())
            return std::nullopt;
        next = std::move(m_Queue.front());
        m_Queue.pop_front();
    }
    m_Space.notify_all();
    return next;
}

void VideoDecoder::recycle(std::vector<std::uint8_t> pixels) {
    std::lock_guard lock(m_Mutex);
    // Only the larger buffer is kept; the other is freed.
    if (pixels.capacity() > m_Spare.capacity())
        m_Spare = std::move(pixels);
}

void VideoDecoder::keepSpare(std::optional<VideoFrame>& frame) {
    if (frame && frame->m_Pixels.capacity() > m_Spare.capacity())
        m_Spare = std::move(frame->m_Pixels);
}

std::vector<std::uint8_t> VideoDecoder::spareBuffer() {
    std::lock_guard lock(m_Mutex);
    // Leaves the slot empty, so one buffer is not handed out twice.
    return std::exchange(m_Spare, {});
}

bool VideoDecoder::push(VideoFrame frame) {
    std::unique_lock lock(m_Mutex);
    m_Space.wait(lock, [this] { return m_Stop.load() || m_Queue.size() < kQUEUE; });
    // Stop wins even when there is room, and false tells the module to end its loop.
    if (m_Stop.load())
        return false;
    m_Queue.push_back(std::move(frame));
    return true;
}

std::optional<SoundTrack> VideoDecoder::takeSoundTrack() {
    std::lock_guard lock(m_Mutex);
    return std::exchange(m_SoundTrack, std::nullopt);
}

void VideoDecoder::run() {
    const VideoCodecApi* codec = videoCodec();
    if (!codec) {
        m_Failed.store(true);
        return;
    }
    if (m_WithSound) {
        // Decoded without the lock, so the owner's calls do not block meanwhile. The track is
        // stored before any picture is pushed, so whoever sees a frame can already take the sound.
        auto track = codec->m_DecodeSound(*m_Clip);
        std::lock_guard lock(m_Mutex);
        m_SoundTrack = std::move(track);
    }
    PictureSink sink;
    sink.m_Push = [this](VideoFrame frame) { return push(std::move(frame)); };
    sink.m_Buffer = [this] { return spareBuffer(); };
    sink.m_Loop = [this] { return m_Loop.load(); };
    sink.m_Stop = [this] { return m_Stop.load(); };
    const std::string why = codec->m_DecodePictures(*m_Clip, sink);
    if (!why.empty()) {
        logWarning("video: " + m_Clip->name() + ": " + why);
        m_Failed.store(true);
    }
}

}  // namespace engine
