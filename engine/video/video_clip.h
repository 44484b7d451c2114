#pragma once
// A video file (from disk or from a bundle's bytes) with what its container says about it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class VideoClip {
public:
    // Reads the container's header only; nothing (and a log line) when it holds no decodable video.
    static std::shared_ptr<VideoClip> fromFile(const std::string& path);
    static std::shared_ptr<VideoClip> fromBytes(std::string name, std::vector<std::uint8_t> bytes);

    const std::string& name() const { return m_Name; }
    double length() const { return m_Length; }
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    bool hasAudio() const { return m_HasAudio; }

    // Where the decoder reads from: a path, or the bytes held here.
    const std::string& path() const { return m_Path; }
    const std::vector<std::uint8_t>& bytes() const { return m_Bytes; }

private:
    VideoClip() = default;
    static std::shared_ptr<VideoClip> probe(std::shared_ptr<VideoClip> clip);

    std::string m_Name;
    std::string m_Path;
    std::vector<std::uint8_t> m_Bytes;
    double m_Length = 0;
    int m_Width = 0;
    int m_Height = 0;
    bool m_HasAudio = false;
};

}  // namespace engine
