/*
 * Reads and writes whole files, and gives SDL a stream that stores what is written in a byte
 * vector. openGrowingBuffer ties the growing* callbacks to a heap-allocated Growing, which holds
 * the vector's address and the write position. The callbacks that need this state find it through
 * the stream, and closing the stream frees both.
 */
#include "engine/gfx/sdl_rw.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine::gfx {

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path) {
    // nullopt means the file could not be opened; an empty file gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
}

bool writeWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    // Written beside the target and renamed, so a reader never sees half a file.
    std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings out write errors while they can still be returned. The brace below
        // then closes the file before the rename.
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

namespace {

struct Growing {
    std::vector<std::uint8_t>* m_Out;
    Sint64 m_Position = 0;
};
Growing& growing(SDL_RWops* rw) {
    return *static_cast<Growing*>(rw->hidden.unknown.data1);
}

Sint64 growingSize(SDL_RWops* rw) {
    return static_cast<Sint64>(growing(rw).m_Out->size());
}
Sint64 growingSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto& g = growing(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? g.m_Position : growingSize(rw);
    if (base + offset < 0) {
        return -1;
    }
    g.m_Position = base + offset;
    return g.m_Position;
}
size_t growingRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
size_t growingWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto& g = growing(rw);
    std::size_t bytes = size * count;
    std::size_t at = static_cast<std::size_t>(g.m_Position);
    // Writing inside the vector overwrites in place; past its end the vector grows, with zeros in
    // any gap a seek left. At position 14 with 10 bytes held, writing 4 makes 18, and bytes 10 to
    // 13 are zero.
    if (g.m_Out->size() < at + bytes) {
        g.m_Out->resize(at + bytes);
    }
    std::memcpy(g.m_Out->data() + at, data, bytes);
    g.m_Position += static_cast<Sint64>(bytes);
    // SDL expects the number of objects written, not bytes.
    return count;
}
int growingClose(SDL_RWops* rw) {
    delete &growing(rw);
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

SDL_RWops* openGrowingBuffer(std::vector<std::uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        return nullptr;
    }
    rw->size = growingSize;
    rw->seek = growingSeek;
    rw->read = growingRead;
    rw->write = growingWrite;
    rw->close = growingClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = new Growing{&out};
    return rw;
}

}  // namespace engine::gfx
