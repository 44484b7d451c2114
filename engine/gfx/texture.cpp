/*
 * Holds a picture as RGBA bytes, top row first, fills it from encoded data, a file or given
 * colours, and samples or encodes it. The pixels may be absent: releasePixels drops them,
 * restorePixels puts them back, and m_HasPixels tells which state holds. Reads go through
 * readable(), which fails without pixels, while fill, setPixels32 and mutableBytes call
 * ensurePixels(), which allocates them. Changes of content or filter raise m_Revision; releasing
 * and restoring do not.
 */
#include "engine/gfx/texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/gfx/sdl_rw.h"

namespace engine::gfx {

namespace {

// Converts any decoded surface to RGBA bytes, top row first.
bool copySurface(SDL_Surface* surface, int& width, int& height, std::vector<std::uint8_t>& out) {
    // RGBA32 means the byte order R, G, B, A on any endianness. The outputs are written only once
    // this conversion has worked.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return false;
    }
    width = rgba->w;
    height = rgba->h;
    out.resize(static_cast<std::size_t>(width) * height * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < height; ++y) {
        // Copied row by row because SDL may pad rows: the pitch can exceed width * 4, while `out`
        // has no gaps.
        std::memcpy(
            out.data() + static_cast<std::size_t>(y) * width * 4,
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
            static_cast<std::size_t>(width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool isPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

// A PNG straight into `out` as RGBA, top row first: the only full-size buffer of the decode (the general path
// below holds the decoder's surface and its converted copy beside it).
bool decodePng(std::span<const std::uint8_t> bytes, int& width, int& height, std::vector<std::uint8_t>& out,
               std::string_view what) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        logWarning("texture: " + std::string(what) + ": cannot decode picture: " + image.message);
        return false;
    }
    // Checked from the header, before memory for the pixels is taken. The largest size allowed,
    // 16384 x 16384 at 4 bytes, is 1 GiB.
    if (image.width < 1 || image.height < 1 || image.width > 16384 || image.height > 16384) {
        // After a successful begin the image holds libpng state. png_image_finish_read releases it
        // itself, so only this early exit has to.
        png_image_free(&image);
        logWarning("texture: " + std::string(what) + ": cannot decode picture: invalid size");
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    out.resize(PNG_IMAGE_SIZE(image));
    // A stride of 0 means packed rows, top row first. No background colour is needed, since the
    // output format keeps alpha.
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
        logWarning("texture: " + std::string(what) + ": cannot decode picture: " + image.message);
        out.clear();
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

bool decodeBytes(std::span<const std::uint8_t> bytes, int& width, int& height, std::vector<std::uint8_t>& out,
                 std::string_view what) {
    if (bytes.empty()) {
        logWarning("texture: " + std::string(what) + ": no picture data");
        return false;
    }
    if (isPng(bytes))
        return decodePng(bytes, width, height, out, what);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes IMG_Load_RW close rw, on failure too, so it is not closed here.
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        logWarning("texture: " + std::string(what) + ": cannot decode picture: " + SDL_GetError());
        return false;
    }
    bool ok = surface->w > 0 && surface->h > 0 && copySurface(surface, width, height, out);
    SDL_FreeSurface(surface);
    if (!ok) {
        logWarning("texture: " + std::string(what) + ": cannot convert picture: " + SDL_GetError());
    }
    return ok;
}

}  // namespace

std::string fileStem(std::string_view path) {
    auto slash = path.find_last_of("/\\");
    if (slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
    }
    // Searched after the folders are cut off, so a dot in a folder name does not count.
    // `a/b.tar.gz` gives `b.tar`, and `.config` stays whole because its dot is at position 0.
    auto dot = path.rfind('.');
    if (dot != std::string_view::npos && dot > 0) {
        path = path.substr(0, dot);
    }
    return std::string(path);
}

// Starts as transparent black. The size is not checked here: create() does that, and decode()
// passes 0 x 0 and sets the size and bytes afterwards.
Texture::Texture(int width, int height, std::string name)
    : m_Name(std::move(name)),
      m_Width(width),
      m_Height(height),
      m_Bytes(static_cast<std::size_t>(width) * height * 4, 0) {}

Texture::~Texture() = default;

TexturePtr Texture::create(int width, int height, std::string name) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        logWarning("texture: invalid size " + std::to_string(width) + " x " + std::to_string(height));
        return nullptr;
    }
    return std::make_shared<Texture>(width, height, std::move(name));
}

TexturePtr Texture::decode(std::span<const std::uint8_t> bytes, std::string name) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    if (!decodeBytes(bytes, w, h, pixels, name.empty() ? "(runtime)" : name)) {
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(0, 0, std::move(name));
    texture->m_Width = w;
    texture->m_Height = h;
    texture->m_Bytes = std::move(pixels);
    return texture;
}

TexturePtr Texture::load(const std::string& path) {
    auto bytes = readWholeFile(path);
    if (!bytes) {
        logWarning("texture: cannot read " + path);
        return nullptr;
    }
    return decode(*bytes, fileStem(path));
}

// Built on the first call and reused from then on. With the keep flag set, releasePixels() refuses
// to drop its pixel.
const TexturePtr& Texture::white() {
    static const TexturePtr white = [] {
        auto t = std::make_shared<Texture>(1, 1, "white");
        t->fill({255, 255, 255, 255});
        t->setKeepPixels(true);  // shared by every renderer
        return t;
    }();
    return white;
}

void Texture::setFilter(FilterMode mode) {
    if (mode != m_Filter) {
        m_Filter = mode;
        ++m_Revision;
    }
}

// In a 4 x 3 texture, column 1 of row 0 lies at ((3 - 1 - 0) * 4 + 1) * 4 = 36. There is no bounds
// check, so callers must stay in range.
std::size_t Texture::offsetOf(int column, int row) const {
    // Row 0 is the bottom row; the byte buffer holds the top row first.
    return (static_cast<std::size_t>(m_Height - 1 - row) * m_Width + column) * 4;
}

bool Texture::readable() const {
    // Set even when the read fails, so releasePixels() refuses from now on and pixels restored
    // later stay.
    m_KeepPixels = true;
    if (m_HasPixels) {
        return true;
    }
    if (!m_WarnedNoPixels) {
        m_WarnedNoPixels = true;
        logWarning("texture: " + (m_Name.empty() ? std::string("(runtime)") : m_Name) +
                   ": pixels read after the renderer took them over; mark it to keep its pixels");
    }
    return false;
}

void Texture::ensurePixels() {
    // Released pixels are not fetched back: the new buffer is all zeros, which fill and
    // setPixels32 then overwrite completely.
    if (!m_HasPixels) {
        m_Bytes.assign(static_cast<std::size_t>(m_Width) * m_Height * 4, 0);
        m_HasPixels = true;
    }
}

bool Texture::releasePixels() {
    if (m_KeepPixels || !m_HasPixels) {
        return false;
    }
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(m_Bytes);
    m_HasPixels = false;
    return true;
}

bool Texture::restorePixels(std::vector<std::uint8_t> bytes) {
    // The size must fit the current dimensions, which decodeInto() may have changed since the
    // pixels were released.
    if (bytes.size() != static_cast<std::size_t>(m_Width) * m_Height * 4) {
        return false;
    }
    m_Bytes = std::move(bytes);
    m_HasPixels = true;
    return true;
}

// The span points into m_Bytes. readable() has just barred releasePixels() from freeing them, but
// decodeInto() and restorePixels() replace the buffer and leave an older span dangling.
std::span<const std::uint8_t> Texture::bytes() const {
    if (!readable()) {
        return {};
    }
    return m_Bytes;
}

Color32 Texture::pixel(int column, int row) const {
    if (!readable()) {
        return {};
    }
    if (column < 0 || row < 0 || column >= m_Width || row >= m_Height) {
        return {};
    }
    const auto* p = m_Bytes.data() + offsetOf(column, row);
    return {p[0], p[1], p[2], p[3]};
}

void Texture::setPixel(int column, int row, Color32 c) {
    // Changing one pixel needs the others, so without pixels the write is dropped instead of
    // starting from a zeroed buffer.
    if (!readable()) {
        return;
    }
    if (column < 0 || row < 0 || column >= m_Width || row >= m_Height) {
        return;
    }
    auto* p = m_Bytes.data() + offsetOf(column, row);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
    ++m_Revision;
}

std::vector<Color32> Texture::getPixels32() const {
    std::vector<Color32> out;
    if (!readable()) {
        return out;
    }
    out.reserve(static_cast<std::size_t>(m_Width) * m_Height);
    // Bottom row first, left to right: the order setPixels32() expects, so the result can be
    // passed back unchanged.
    for (int row = 0; row < m_Height; ++row) {
        for (int col = 0; col < m_Width; ++col) {
            out.push_back(pixel(col, row));
        }
    }
    return out;
}

std::vector<Color> Texture::getPixels() const {
    std::vector<Color> out;
    if (!readable()) {
        return out;
    }
    out.reserve(static_cast<std::size_t>(m_Width) * m_Height);
    for (const auto& c : getPixels32()) {
        out.push_back(toColor(c));
    }
    return out;
}

bool Texture::setPixels32(std::span<const Color32> pixels) {
    // A wrong count changes nothing, not even the revision.
    if (pixels.size() != static_cast<std::size_t>(m_Width) * m_Height) {
        logWarning("texture: setPixels with " + std::to_string(pixels.size()) + " pixels for a " +
                   std::to_string(m_Width) + " x " + std::to_string(m_Height) + " texture");
        return false;
    }
    ensurePixels();
    std::size_t i = 0;
    for (int row = 0; row < m_Height; ++row) {
        for (int col = 0; col < m_Width; ++col, ++i) {
            auto* p = m_Bytes.data() + offsetOf(col, row);
            p[0] = pixels[i].r;
            p[1] = pixels[i].g;
            p[2] = pixels[i].b;
            p[3] = pixels[i].a;
        }
    }
    ++m_Revision;
    return true;
}

bool Texture::setPixels(std::span<const Color> pixels) {
    std::vector<Color32> bytes;
    bytes.reserve(pixels.size());
    for (const auto& c : pixels) {
        bytes.push_back(toColor32(c));
    }
    return setPixels32(bytes);
}

void Texture::fill(Color32 c) {
    ensurePixels();
    for (std::size_t i = 0; i < m_Bytes.size(); i += 4) {
        m_Bytes[i] = c.r;
        m_Bytes[i + 1] = c.g;
        m_Bytes[i + 2] = c.b;
        m_Bytes[i + 3] = c.a;
    }
    ++m_Revision;
}

// The revision rises once, at the call, before the caller has written anything. Later writes
// through a kept span raise nothing, so ask again for each round of changes.
std::span<std::uint8_t> Texture::mutableBytes() {
    ensurePixels();
    ++m_Revision;
    return m_Bytes;
}

bool Texture::decodeInto(std::span<const std::uint8_t> bytes) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    if (!decodeBytes(bytes, w, h, pixels, m_Name.empty() ? "(runtime)" : m_Name)) {
        return false;
    }
    // Reached only after a full decode, so a failure leaves the old picture, size and revision in
    // place.
    m_Width = w;
    m_Height = h;
    m_Bytes = std::move(pixels);
    m_HasPixels = true;
    ++m_Revision;
    return true;
}

std::optional<std::vector<std::uint8_t>> Texture::encodePng() const {
    if (!readable()) {
        return std::nullopt;
    }
    // The surface borrows m_Bytes without copying, and freeing it leaves them alone. Rows are
    // already packed and top first, so no flip is needed.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(m_Bytes.data()), m_Width, m_Height, 32,
                                           m_Width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logWarning(std::string("texture: cannot encode PNG: ") + SDL_GetError());
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    SDL_RWops* rw = openGrowingBuffer(out);
    // With 0 the stream stays open after saving, so the close below is the only one, whether
    // saving worked or not.
    int rc = rw ? IMG_SavePNG_RW(surface, rw, 0) : -1;
    if (rw) {
        SDL_RWclose(rw);
    }
    SDL_FreeSurface(surface);
    if (rc != 0 || out.empty()) {
        logWarning(std::string("texture: cannot encode PNG: ") + SDL_GetError());
        return std::nullopt;
    }
    return out;
}

bool Texture::savePng(const std::string& path) const {
    auto png = encodePng();
    if (!png) {
        return false;
    }
    if (!writeWholeFile(path, *png)) {
        logWarning("texture: cannot write " + path);
        return false;
    }
    return true;
}

Color Texture::sampleBilinear(float u, float v) const {
    if (m_Width == 0 || m_Height == 0 || !readable()) {
        return Color::clear();
    }
    // Texel centres lie at half steps: with width 4, u = 0.5 gives x = 1.5, so x0 = 1, fx = 0.5
    // and columns 1 and 2 mix equally. v = 0 is the bottom row.
    float x = std::clamp(u, 0.0f, 1.0f) * m_Width - 0.5f;
    float y = std::clamp(v, 0.0f, 1.0f) * m_Height - 0.5f;
    // A plain cast would not do: at u = 0, x is -0.5, so floor gives x0 = -1 and fx = 0.5, and
    // both columns clamp to 0. A cast would give x0 = 0 and fx = -0.5, a result outside the two
    // colours.
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    float fx = x - x0;
    float fy = y - y0;
    auto at = [&](int cx, int cy) {
        return toColor(pixel(std::clamp(cx, 0, m_Width - 1), std::clamp(cy, 0, m_Height - 1)));
    };
    Color a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    auto mix = [](float p, float q, float t) { return p + (q - p) * t; };
    auto lerp2 = [&](float pa, float pb, float pc, float pd) {
        return mix(mix(pa, pb, fx), mix(pc, pd, fx), fy);
    };
    return {lerp2(a.r, b.r, c.r, d.r), lerp2(a.g, b.g, c.g, d.g), lerp2(a.b, b.b, c.b, d.b),
            lerp2(a.a, b.a, c.a, d.a)};
}

// Takes ownership and destroys the device texture held before. m_Device is mutable, so this works
// on a const texture.
void Texture::setDevice(std::unique_ptr<DeviceTexture> device) const {
    m_Device = std::move(device);
}

}  // namespace engine::gfx
