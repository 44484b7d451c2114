#include "engine/net/web_request.h"

#include <algorithm>
#include <cctype>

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
    request.m_HasBody = true;
    return request;
}

WebRequest WebRequest::postForm(std::string url, HeaderList fields) {
    WebRequest request;
    request.m_Url = std::move(url);
    request.m_FormFields = std::move(fields);
    return request;
}

WebRequest& WebRequest::header(std::string name, std::string value) {
    m_Headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

WebRequest& WebRequest::addParameter(std::string key, std::string value) {
    m_FormFields.emplace_back(std::move(key), std::move(value));
    return *this;
}

WebRequest& WebRequest::timeout(double seconds) {
    m_TimeoutSeconds = seconds;
    return *this;
}

WebRequest& WebRequest::maxBodyBytes(std::size_t bytes) {
    m_MaxBodyBytes = bytes;
    return *this;
}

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
