#pragma once
// Opens a clip's container for reading, from its file or from its bytes in memory.
#include <memory>

struct AVFormatContext;

namespace engine {

class VideoClip;

class MediaInput {
public:
    explicit MediaInput(const VideoClip& clip);
    ~MediaInput();
    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;

    AVFormatContext* context() const { return m_Context; }
    bool ok() const { return m_Context != nullptr; }

private:
    struct MemoryReader;
    AVFormatContext* m_Context = nullptr;
    std::unique_ptr<MemoryReader> m_Reader;
};

}  // namespace engine
