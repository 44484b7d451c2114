/*
 * Builds request descriptions and reads parts of the answer. The factory functions and chained
 * setters just fill in fields; checking and defaults come later, when the web client's worker
 * prepares the transfer. ContentRange::parse and WebResponse::header interpret the headers that
 * come back.
 */
#include "engine/net/web_request.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine::net {

WebRequest WebRequest::get(std::string url) {
    WebRequest request;
    request.m_Url = std::move(url);
    return request;
}

WebRequest WebRequest::postJson(std::string url, std::string body) {
    WebRequest request;
    request.m_Url = std::move(url);
    request.m_Body = std::move(body);
    // Marks the body as present even when it is empty, so the request is still sent as a post.
    request.m_HasBody = true;
    return request;
}

WebRequest WebRequest::postForm(std::string url, HeaderList fields) {
    WebRequest request;
    request.m_Url = std::move(url);
    request.m_FormFields = std::move(fields);
    return request;
}

// Appends without replacing, so a repeated name is sent twice. An invalid name or value shows up
// later as a Transport error in the response.
WebRequest& WebRequest::header(std::string name, std::string value) {
    m_Headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

WebRequest& WebRequest::addParameter(std::string key, std::string value) {
    m_FormFields.emplace_back(std::move(key), std::move(value));
    return *this;
}

// Zero or less selects the client's own timeout.
WebRequest& WebRequest::timeout(double seconds) {
    m_TimeoutSeconds = seconds;
    return *this;
}

WebRequest& WebRequest::maxBodyBytes(std::size_t bytes) {
    m_MaxBodyBytes = bytes;
    return *this;
}

// Takes effect when both values are above zero, and then replaces the total timeout.
WebRequest& WebRequest::lowSpeedLimit(std::size_t bytesPerSecond, double seconds) {
    m_LowSpeedBytesPerSecond = bytesPerSecond;
    m_LowSpeedSeconds = seconds;
    return *this;
}

WebRequest& WebRequest::rangeFrom(std::uint64_t offset) {
    m_RangeFrom = offset;
    return *this;
}

namespace {

// Reads digits from the front of text and removes them. Signs, spaces and values beyond 64 bits
// fail, and text then stays as it was.
bool readNumber(std::string_view& text, std::uint64_t& out) {
    std::size_t used = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    used = static_cast<std::size_t>(end - text.data());
    if (error != std::errc() || used == 0)
        return false;
    text.remove_prefix(used);
    return true;
}

}  // namespace

std::optional<ContentRange> ContentRange::parse(std::string_view header) {
    constexpr std::string_view kUNIT = "bytes ";
    if (!header.starts_with(kUNIT))
        return std::nullopt;
    header.remove_prefix(kUNIT.size());
    ContentRange range;
    if (!readNumber(header, range.m_First) || !header.starts_with('-'))
        return std::nullopt;
    header.remove_prefix(1);
    if (!readNumber(header, range.m_Last) || !header.starts_with('/') || range.m_Last < range.m_First)
        return std::nullopt;
    header.remove_prefix(1);
    if (header == "*")
        return range;
    std::uint64_t total = 0;
    // Positions count from 0, so a last byte of 199 needs a total of at least 200. Leftover text
    // after the total is refused as well.
    if (!readNumber(header, total) || !header.empty() || total <= range.m_Last)
        return std::nullopt;
    range.m_Total = total;
    return range;
}

// Ignores case and returns the first match when a name occurs more than once. An empty result can
// mean a missing header or an empty value.
std::string WebResponse::header(std::string_view name) const {
    auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (const auto& [key, value] : m_Headers) {
        if (same(key, name)) {
            return value;
        }
    }
    return {};
}

}  // namespace engine::net
