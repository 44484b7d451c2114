#pragma once
// Answers for the served content tree: file lookup confined to the tree, and single byte ranges so an
// interrupted download can continue where it stopped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "backend/http/http_exchange.h"

namespace backend {

// The decoded path, or nothing when an escape is malformed or a byte is a control character (NUL included).
std::optional<std::string> decodeContentPath(std::string_view encoded);

struct ByteRange {
    uint64_t m_First = 0;
    uint64_t m_Last = 0;  // inclusive
};

// A "Range" header against a file of `size` bytes: nothing = send the whole file (no header, or a form this
// server does not take, such as several ranges); a range with m_First > m_Last = not satisfiable.
std::optional<ByteRange> parseByteRange(std::string_view header, uint64_t size);

class ContentFiles {
public:
    // `root` empty or missing: every request is answered 404.
    explicit ContentFiles(const std::string& root);
    bool enabled() const { return !m_Root.empty(); }
    // `encodedPath` is what follows "/content/" in the request target.
    HttpReply answer(std::string_view encodedPath, const std::string& rangeHeader, bool headOnly) const;

private:
    std::string m_Root;  // canonical, without a trailing slash
};

}  // namespace backend
