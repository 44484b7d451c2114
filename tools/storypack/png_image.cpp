/*
 * Converts between PNG bytes and RGBA8 pictures through libpng, and composes pictures in memory.
 * Reading goes from a file to a byte vector to decodePng; writing goes from encodePng to a byte
 * vector that is then stored as a whole, so libpng itself only sees memory, through the callbacks
 * below. libpng reports errors by longjmp, so both codec functions set their jump target before
 * they start reading or writing, and free the libpng structs before they return. Failure comes
 * back as an empty optional or false.
 */
#include "tools/storypack/png_image.h"

#include <png.h>

#include <cstring>
#include <fstream>

#include "engine/bundle/atomic_file.h"

namespace storypack {

namespace {

// At this limit a picture takes 16384 * 16384 * 4 bytes, which is 1 GiB.
constexpr int kMAX_SIDE = 16384;

struct ReadState {
    const std::vector<std::uint8_t>* m_Bytes;
    std::size_t m_Offset = 0;
};

// libpng asks for exact byte counts, so a request past the end is an error and not a short read.
// png_error does not return: it jumps to the setjmp in decodePng.
void readBytes(png_structp png, png_bytep out, png_size_t size) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    if (state->m_Offset + size > state->m_Bytes->size())
        png_error(png, "truncated PNG");
    std::memcpy(out, state->m_Bytes->data() + state->m_Offset, size);
    state->m_Offset += size;
}

void writeBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// A null flush callback would select libpng's default one, which takes the io pointer for a FILE*.
void flushNothing(png_structp) {}

}  // namespace

// Replaces all four channels, so transparent source pixels overwrite too. With x = -2, source
// columns 0 and 1 are dropped and column 2 lands at 0.
void Image::blit(const Image& src, int x, int y) {
    for (int row = 0; row < src.m_Height; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= m_Height)
            continue;
        for (int col = 0; col < src.m_Width; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= m_Width)
                continue;
            std::memcpy(at(tx, ty), src.at(col, row), 4);
        }
    }
}

void Image::blendOver(const Image& src, int x, int y) {
    for (int row = 0; row < src.m_Height; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= m_Height)
            continue;
        for (int col = 0; col < src.m_Width; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= m_Width)
                continue;
            const std::uint8_t* s = src.at(col, row);
            std::uint8_t* d = at(tx, ty);
            int a = s[3];
            // Source 200 over 100 with a = 128 gives (25600 + 12700) / 255 = 150. An opaque target
            // stays opaque: 128 + 255 * 127 / 255 = 255.
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<std::uint8_t>((s[c] * a + d[c] * (255 - a)) / 255);
            d[3] = static_cast<std::uint8_t>(a + d[3] * (255 - a) / 255);
        }
    }
}

void Image::fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    for (std::size_t i = 0; i < m_Pixels.size(); i += 4) {
        m_Pixels[i] = r;
        m_Pixels[i + 1] = g;
        m_Pixels[i + 2] = b;
        m_Pixels[i + 3] = a;
    }
}

std::optional<Image> decodePng(const std::vector<std::uint8_t>& bytes, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<Image> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // The length test comes first because png_sig_cmp reads eight bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        return fail("not a PNG file");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return fail("out of memory");
    }
    ReadState state{&bytes};
    Image image;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail("damaged PNG data");
    }
    png_set_read_fn(png, &state, readBytes);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // Checked before the pixels are allocated and before the sizes are narrowed to int.
    if (w == 0 || h == 0 || w > kMAX_SIDE || h > kMAX_SIDE) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail("PNG size out of range");
    }
    // Palette, grey, low-depth and 16-bit inputs all become 8-bit RGBA here, with alpha 255 where
    // the file has none. Rows must come out as exactly width * 4 bytes, since libpng writes them
    // straight into the picture.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    image = Image(static_cast<int>(w), static_cast<int>(h));
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = image.at(0, static_cast<int>(y));
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

std::optional<Image> readPng(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot read the file";
        return std::nullopt;
    }
    // An empty file gives an empty vector, which decodePng rejects as not a PNG.
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return decodePng(bytes, error);
}

std::optional<std::vector<std::uint8_t>> encodePng(const Image& image) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return std::nullopt;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::nullopt;
    }
    png_set_write_fn(png, &out, writeBytes, flushNothing);
    png_set_compression_level(png, 6);
    // libpng refuses a zero width or height here, so an empty picture ends in the error branch
    // above.
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.m_Width), static_cast<png_uint_32>(image.m_Height),
                 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.m_Height; ++y)
        png_write_row(png, const_cast<png_bytep>(image.at(0, y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool writePng(const std::filesystem::path& file, const Image& image) {
    auto bytes = encodePng(image);
    return bytes && engine::bundle::writeFileAtomically(file, *bytes);
}

}  // namespace storypack
