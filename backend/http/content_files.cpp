/*
 * Turns a request path and an optional Range header into a reply that names a file, an offset and
 * a length, without reading the file's bytes here. The path is decoded first, then checked part by
 * part, then resolved on disk and compared with the canonical root, so the checks see the same
 * text the file system gets. Only after that is the range worked out against the file's size.
 */
#include "backend/http/content_files.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace backend {
namespace {

namespace fs = std::filesystem;

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Succeeds only if the whole text is one decimal number that fits 64 bits. from_chars takes no
// leading space or sign here, and both overflow and trailing characters make it fail.
bool readNumber(std::string_view text, uint64_t& out) {
    if (text.empty())
        return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

std::string contentType(const fs::path& path) {
    const std::string ext = path.extension().string();
    if (ext == ".json")
        return "application/json";
    if (ext == ".png")
        return "image/png";
    if (ext == ".zip")
        return "application/zip";
    if (ext == ".txt")
        return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

HttpReply notFound() {
    return faultReply(404, "NOT_FOUND", "no such content");
}

}  // namespace

std::optional<std::string> decodeContentPath(std::string_view encoded) {
    std::string out;
    out.reserve(encoded.size());
    for (size_t i = 0; i < encoded.size(); ++i) {
        char c = encoded[i];
        if (c == '%') {
            // Both hex digits must lie inside the text: "a%2" has size 3 with the escape at 1, and
            // 1 + 2 >= 3 refuses it.
            if (i + 2 >= encoded.size())
                return std::nullopt;
            const int hi = hexValue(encoded[i + 1]), lo = hexValue(encoded[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            c = static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        // Where char is signed, bytes from 0x80 up would be negative and fall below 0x20; the cast
        // lets UTF-8 names through. Testing after decoding also catches controls written as
        // escapes, such as %00.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return std::nullopt;
        out += c;
    }
    return out;
}

std::optional<ByteRange> parseByteRange(std::string_view header, uint64_t size) {
    constexpr std::string_view kUNIT = "bytes=";
    if (header.substr(0, kUNIT.size()) != kUNIT)
        return std::nullopt;
    std::string_view ranges = header.substr(kUNIT.size());
    const size_t dash = ranges.find('-');
    if (dash == std::string_view::npos || ranges.find(',') != std::string_view::npos)
        return std::nullopt;
    const std::string_view first = ranges.substr(0, dash), last = ranges.substr(dash + 1);
    uint64_t a = 0, b = 0;
    // First greater than last cannot occur in a real range, so this pair marks a well-formed range
    // that the file cannot satisfy.
    const ByteRange unsatisfiable{1, 0};
    if (first.empty()) {  // the last `b` bytes
        if (!readNumber(last, b))
            return std::nullopt;
        if (b == 0 || size == 0)
            return unsatisfiable;
        // For a size of 1000, "-200" gives 800 to 999, and "-5000" is cut to the whole file, 0 to
        // 999.
        return ByteRange{b >= size ? 0 : size - b, size - 1};
    }
    if (!readNumber(first, a) || (!last.empty() && !readNumber(last, b)))
        return std::nullopt;
    if (!last.empty() && b < a)
        return std::nullopt;  // malformed: ignored, the whole file is sent
    // An empty file always ends here, since a >= 0 holds, so size - 1 below cannot wrap round.
    if (a >= size)
        return unsatisfiable;
    // For a size of 1000, "500-" gives 500 to 999 and "900-2000" is cut to 900 to 999.
    return ByteRange{a, last.empty() || b >= size ? size - 1 : b};
}

ContentFiles::ContentFiles(const std::string& root) {
    std::error_code error;
    if (root.empty() || !fs::is_directory(root, error))
        return;
    // The root has to be canonical because answer() compares it as a text prefix with canonical
    // file paths. On failure it stays empty, which turns the whole tree off.
    m_Root = fs::canonical(root, error).string();
    if (error)
        m_Root.clear();
}

HttpReply ContentFiles::answer(std::string_view encodedPath, const std::string& rangeHeader,
                               bool headOnly) const {
    auto decoded = decodeContentPath(encodedPath);
    if (!decoded) {
        engine::logWarning("content request with a malformed escape or a control character refused");
        return faultReply(400, "INVALID_ARGUMENT", "the path has a malformed escape or a control character");
    }
    if (!enabled() || decoded->empty())
        return notFound();
    // Runs on the decoded path, so "%2e%2e" is refused just like "..".
    for (const auto& part : fs::path(*decoded))
        if (part == "." || part == ".." || part.string().find('\\') != std::string::npos)
            return notFound();
    std::error_code error;
    // relative_path() drops a leading slash; joining an absolute path would otherwise discard the
    // root. canonical() also fails for a file that does not exist, which ends as a 404.
    const fs::path file = fs::canonical(fs::path(m_Root) / fs::path(*decoded).relative_path(), error);
    // Links are followed, but never out of the tree.
    if (error || file.string().rfind(m_Root + "/", 0) != 0 || !fs::is_regular_file(file, error))
        return notFound();
    const uint64_t size = fs::file_size(file, error);
    if (error)
        return notFound();

    HttpReply reply;
    reply.m_ContentType = contentType(file);
    reply.m_Headers.emplace_back("Accept-Ranges", "bytes");
    reply.m_HeadOnly = headOnly;
    reply.m_HasFile = true;
    reply.m_File = {file.string(), 0, size};
    // A header that parseByteRange does not accept is treated like no header, and the whole file
    // is sent.
    if (auto range = rangeHeader.empty() ? std::nullopt : parseByteRange(rangeHeader, size)) {
        if (range->m_First > range->m_Last) {
            HttpReply refused = faultReply(416, "OUT_OF_RANGE", "the range starts past the end of the file");
            refused.m_Headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
            return refused;
        }
        reply.m_Status = 206;
        reply.m_File.m_Offset = range->m_First;
        // Both ends are inclusive, hence the + 1: 500 to 999 is 500 bytes.
        reply.m_File.m_Length = range->m_Last - range->m_First + 1;
        reply.m_Headers.emplace_back("Content-Range", "bytes " + std::to_string(range->m_First) + "-" +
                                                          std::to_string(range->m_Last) + "/" +
                                                          std::to_string(size));
    }
    return reply;
}

}  // namespace backend
