#pragma once
// RGBA8 images with readable and writable pixels.
//
// A texture's pixels live in one place at a time where the renderer allows it: a renderer that can hand its
// copy back (the software window renderer) takes them over on upload and the texture drops its own, unless
// the texture keeps them (`setKeepPixels`, or any read through a pixel accessor, which marks it). Reads of a
// texture whose pixels went to the renderer give the failure values named below and a log line.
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
    // Gives the texture back the pixels when this copy is their only one (another renderer is about to draw
    // it); false when it cannot.
    virtual bool handBack(Texture& texture) const { return false; }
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

    // Whether the pixels stay here after an upload: on for composited sources and for anything read through
    // a pixel accessor below (the read marks it), off for pictures only ever drawn.
    bool keepsPixels() const { return m_KeepPixels; }
    void setKeepPixels(bool keep) { m_KeepPixels = keep; }
    // False once a renderer took the pixels over; whole writes (setPixels, fill, decodeInto, mutableBytes)
    // give the texture pixels again.
    bool hasPixels() const { return m_HasPixels; }

    // Row 0 at the bottom. Reads outside the picture give transparent black; writes outside are ignored.
    // Without pixels: transparent black, empty vectors and spans, no PNG; setPixel is ignored.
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
    // changed; on a texture without pixels it gives a fresh transparent picture to write whole.
    std::span<const std::uint8_t> bytes() const;
    std::span<std::uint8_t> mutableBytes();
    // Marks the pixels changed so the next draw uploads them again.
    void apply() { ++m_Revision; }
    std::uint64_t revision() const { return m_Revision; }

    // Renderer side: the uploaded copy, if any.
    DeviceTexture* device() const { return m_Device.get(); }
    void setDevice(std::unique_ptr<DeviceTexture> device) const;
    // Renderer side: the pixels to upload (not a read: the texture is not marked), empty without pixels.
    std::span<const std::uint8_t> uploadBytes() const { return m_Bytes; }
    // Renderer side, once its copy holds the pixels: drops them here unless the texture keeps them. Returns
    // whether they were dropped.
    bool releasePixels();
    // Renderer side: the pixels back from a renderer about to lose its copy (top row first, 4 * width bytes a
    // row); false for a wrong size.
    bool restorePixels(std::vector<std::uint8_t> bytes);

private:
    std::size_t offsetOf(int column, int row) const;
    // For reads: marks the texture as keeping its pixels; false (and one log line) when it has none.
    bool readable() const;
    // For whole writes: a transparent buffer again when the pixels went to the renderer.
    void ensurePixels();

    std::string m_Name;
    int m_Width = 0;
    int m_Height = 0;
    FilterMode m_Filter = FilterMode::Bilinear;
    WrapMode m_Wrap = WrapMode::Clamp;
    std::vector<std::uint8_t> m_Bytes;
    mutable bool m_KeepPixels = false;
    bool m_HasPixels = true;
    mutable bool m_WarnedNoPixels = false;
    std::uint64_t m_Revision = 1;
    mutable std::unique_ptr<DeviceTexture> m_Device;
};

// Stem of a path: "Textures/BG/room.png" -> "room".
std::string fileStem(std::string_view path);

}  // namespace engine::gfx
