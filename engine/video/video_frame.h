#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// One decoded picture: RGBA8, rows from the top, at a time on the clip's own clock (growing across loops).
struct VideoFrame {
    int m_Width = 0;
    int m_Height = 0;
    std::vector<std::uint8_t> m_Pixels;
    double m_Time = 0;
};

}  // namespace engine
