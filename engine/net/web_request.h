#pragma once
// What a web request asks for and what it answers. Plain values, no curl.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::net {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// The method follows from the content: form fields -> form POST, a body -> POST (JSON unless the caller sets
// its own Content-Type), neither -> GET.
struct WebRequest {
    std::string m_Url;
    HeaderList m_Headers;
    HeaderList m_FormFields;
    std::string m_Body;
    bool m_HasBody = false;
    double m_TimeoutSeconds = 0.0;   // 0 = the client's setting
    std::size_t m_MaxBodyBytes = 0;  // 0 = the client's setting
    // With a low-speed limit there is no total time limit: the transfer is given up only when it moves
    // slower than m_LowSpeedBytesPerSecond for m_LowSpeedSeconds (or cannot connect within that time).
    std::size_t m_LowSpeedBytesPerSecond = 0;
    double m_LowSpeedSeconds = 0.0;
    // Above 0: asks for the body from this byte on ("Range: bytes=N-"). The server may answer 206 with that
    // part or 200 with the whole body; see ContentRange.
    std::uint64_t m_RangeFrom = 0;

    static WebRequest get(std::string url);
    static WebRequest postJson(std::string url, std::string body);
    static WebRequest postForm(std::string url, HeaderList fields);

    WebRequest& header(std::string name, std::string value);
    WebRequest& addParameter(std::string key, std::string value);
    WebRequest& timeout(double seconds);
    WebRequest& maxBodyBytes(std::size_t bytes);
    WebRequest& lowSpeedLimit(std::size_t bytesPerSecond, double seconds);
    WebRequest& rangeFrom(std::uint64_t offset);

    bool isFormPost() const { return !m_FormFields.empty(); }
    bool isPost() const { return isFormPost() || m_HasBody; }
};

enum class WebError {
    None = 0,
    Transport,  // could not connect, connection lost, bad URL, unreadable file, ...
    Http,       // the server answered with status >= 400
    Timeout,
    TooLarge,  // the body exceeded the size limit
};

struct WebResponse {
    WebError m_ErrorKind = WebError::None;
    std::string m_Error;   // empty exactly when the request succeeded
    long m_Status = 0;     // HTTP status; 0 when no HTTP answer arrived (and for file URLs)
    std::string m_Body;    // raw bytes
    HeaderList m_Headers;  // response headers of the final answer

    bool ok() const { return m_Error.empty(); }
    const std::string& text() const { return m_Body; }
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(m_Body.data()), m_Body.size()};
    }
    // First header of that name, compared without case; empty when absent.
    std::string header(std::string_view name) const;
};

// A "Content-Range: bytes FIRST-LAST/TOTAL" answer header (TOTAL may be "*": unknown).
struct ContentRange {
    std::uint64_t m_First = 0;
    std::uint64_t m_Last = 0;
    std::optional<std::uint64_t> m_Total;

    static std::optional<ContentRange> parse(std::string_view header);
};

}  // namespace engine::net
