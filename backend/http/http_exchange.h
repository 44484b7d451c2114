#pragma once
// A request and its answer as the routes see them: plain strings, no transport types.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace backend {

struct HttpRequest {
    std::string m_Method;  // "GET", "POST", ...
    std::string m_Path;    // the target's path, percent escapes left as sent
    std::string m_RemoteAddress;
    std::vector<std::pair<std::string, std::string>> m_Headers;
    std::string m_Body;

    // The first header of that name (compared without case), or "".
    std::string header(std::string_view name) const;
};

// A part of a file sent as the body (the transport streams it in pieces).
struct FilePart {
    std::string m_Path;
    uint64_t m_Offset = 0;
    uint64_t m_Length = 0;
};

struct HttpReply {
    int m_Status = 200;
    std::string m_ContentType = "application/json";
    std::string m_Body;
    std::vector<std::pair<std::string, std::string>> m_Headers;
    bool m_HasFile = false;
    FilePart m_File;
    bool m_HeadOnly = false;  // an answer to HEAD: headers and length only
};

// `{"error": {"status", "message"}}` with that HTTP status.
HttpReply faultReply(int status, const std::string& name, const std::string& message);

}  // namespace backend
