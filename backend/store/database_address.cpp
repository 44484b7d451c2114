#include "backend/store/database_address.h"

namespace backend {
namespace {

struct Span {
    size_t m_Begin = std::string_view::npos;
    size_t m_End = std::string_view::npos;
    bool found() const { return m_Begin != std::string_view::npos; }
};

// Where the password sits: between "user:" and "@" of the authority, or the value of "password=".
Span passwordSpan(std::string_view address) {
    Span out;
    size_t scheme = address.find("://");
    if (scheme != std::string_view::npos) {
        size_t start = scheme + 3;
        size_t authorityEnd = address.find_first_of("/?", start);
        std::string_view authority = address.substr(start, authorityEnd - start);
        size_t at = authority.rfind('@');
        if (at != std::string_view::npos) {
            size_t colon = authority.substr(0, at).find(':');
            if (colon != std::string_view::npos)
                return {start + colon + 1, start + at};
        }
    }
    for (size_t p = address.find("password="); p != std::string_view::npos;
         p = address.find("password=", p + 1)) {
        if (p > 0 && address[p - 1] != '?' && address[p - 1] != '&' && address[p - 1] != ' ')
            continue;
        size_t begin = p + 9;
        size_t end = address.find_first_of("& ", begin);
        return {begin, end == std::string_view::npos ? address.size() : end};
    }
    return out;
}

}  // namespace

std::string addressPassword(std::string_view address) {
    Span s = passwordSpan(address);
    return s.found() ? std::string(address.substr(s.m_Begin, s.m_End - s.m_Begin)) : std::string();
}

std::string redactAddress(std::string_view address) {
    Span s = passwordSpan(address);
    if (!s.found())
        return std::string(address);
    return std::string(address.substr(0, s.m_Begin)) + "***" + std::string(address.substr(s.m_End));
}

std::string scrubSecret(std::string text, std::string_view secret) {
    if (secret.empty())
        return text;
    for (size_t p = text.find(secret); p != std::string::npos; p = text.find(secret, p + 3))
        text.replace(p, secret.size(), "***");
    return text;
}

}  // namespace backend
