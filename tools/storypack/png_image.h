#pragma once
// RGBA8 pictures read from and written to PNG. Row 0 is the top row.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace storypack {

struct Image {
    int m_Width = 0;
    int m_Height = 0;
    std::vector<std::uint8_t> m_Pixels;  // RGBA, row-major, top row first

    Image() = default;
    Image(int w, int h) : m_Width(w), m_Height(h), m_Pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
    std::uint8_t* at(int x, int y) { return &m_Pixels[(static_cast<std::size_t>(y) * m_Width + x) * 4]; }
    const std::uint8_t* at(int x, int y) const {
        return &m_Pixels[(static_cast<std::size_t>(y) * m_Width + x) * 4];
    }
    // Copies `src` with its top-left corner at (x, y), clipped to this picture.
    void blit(const Image& src, int x, int y);
    // Draws `src` over this picture with ordinary alpha blending.
    void blendOver(const Image& src, int x, int y);
    void fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
};

std::optional<Image> readPng(const std::filesystem::path& file, std::string* error = nullptr);
std::optional<Image> decodePng(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
// Deterministic output: no time chunk, fixed compression settings.
std::optional<std::vector<std::uint8_t>> encodePng(const Image& image);
bool writePng(const std::filesystem::path& file, const Image& image);

}  // namespace storypack
