#pragma once
// RGBA8 images with readable and writable pixels.
//
// Pixel coordinates in this API count row 0 at the BOTTOM of the picture (column 0 at the left), as game code
// reads pixel arrays: index = row * width + column. The raw byte buffer (`bytes()`) is stored top row first,
// as PNG files and the renderer hold it. Draw-list UVs are (0, 0) at the top-left corner.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/color.h"

namespace engine::gfx {

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

enum class FilterMode : std::uint8_t { Bilinear, Point };
enum class WrapMode : std::uint8_t { Clamp, Repeat };

// What a renderer keeps for a texture it has uploaded; owned by the texture, freed with it.
class DeviceTexture {
public:
    virtual ~DeviceTexture() = default;
    std::uint64_t m_UploadedRevision = 0;
};

class Texture {
public:
    // A transparent-black W x H texture; sizes below 1 give nothing.
    static TexturePtr create(int width, int height, std::string name = {});
    // Decodes PNG (or another format SDL_image reads) bytes; corrupt data gives nothing and one log line.
    static TexturePtr decode(std::span<const std::uint8_t> bytes, std::string name = {});
    // Loads a picture file; the texture is named after the file stem ("Textures/BG/room.png" -> "room").
    static TexturePtr load(const std::string& path);
    // A shared 1 x 1 white texture for untextured quads, lines and underlines.
    static const TexturePtr& white();

    Texture(int width, int height, std::string name);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    const std::string& name() const { return m_Name; }
    void setName(std::string name) { m_Name = std::move(name); }
    int width() const { return m_Width; }
    int height() const { return m_Height; }

    FilterMode filter() const { return m_Filter; }
    void setFilter(FilterMode mode);
    WrapMode wrap() const { return m_Wrap; }
    void setWrap(WrapMode mode) { m_Wrap = mode; }

    // Row 0 at the bottom. Reads outside the picture give transparent black; writes outside are ignored.
    Color32 pixel(int column, int row) const;
    void setPixel(int column, int row, Color32 color);
    // Whole picture as floats, row 0 at the bottom; setPixels needs exactly width * height entries.
    std::vector<Color> getPixels() const;
    bool setPixels(std::span<const Color> pixels);
    std::vector<Color32> getPixels32() const;
    bool setPixels32(std::span<const Color32> pixels);
    void fill(Color32 color);

    // Replaces size and pixels by the decoded picture (the name stays); false and a log line on bad data.
    bool decodeInto(std::span<const std::uint8_t> bytes);
    std::optional<std::vector<std::uint8_t>> encodePng() const;
    bool savePng(const std::string& path) const;

    // Bilinear sample with clamped edges; u, v in 0..1 with v = 0 at the bottom row.
    Color sampleBilinear(float u, float v) const;

    // Raw RGBA bytes, top row first, 4 * width bytes per row. Writing through mutableBytes marks the texture
    // changed.
    std::span<const std::uint8_t> bytes() const { return m_Bytes; }
    std::span<std::uint8_t> mutableBytes();
    // Marks the pixels changed so the next draw uploads them again.
    void apply() { ++m_Revision; }
    std::uint64_t revision() const { return m_Revision; }

    // Renderer side: the uploaded copy, if any.
    DeviceTexture* device() const { return m_Device.get(); }
    void setDevice(std::unique_ptr<DeviceTexture> device) const;

private:
    std::size_t offsetOf(int column, int row) const;

    std::string m_Name;
    int m_Width = 0;
    int m_Height = 0;
    FilterMode m_Filter = FilterMode::Bilinear;
    WrapMode m_Wrap = WrapMode::Clamp;
    std::vector<std::uint8_t> m_Bytes;
    std::uint64_t m_Revision = 1;
    mutable std::unique_ptr<DeviceTexture> m_Device;
};

// Stem of a path: "Textures/BG/room.png" -> "room".
std::string fileStem(std::string_view path);

}  // namespace engine::gfx
