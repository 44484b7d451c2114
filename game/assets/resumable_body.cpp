/*
 * Gathers one download from several answers: take() refuses hard errors, lets place() append or
 * replace the bytes, then chooses between Done, Resume and Fail. The stored size is both the
 * offset to ask for next and the check on the part that comes back.
 */
#include "game/assets/resumable_body.h"

#include <algorithm>
#include <charconv>

#include "engine/net/web_request.h"

namespace {

// Gives nothing unless the whole header is a number: "12a" stops the parse early and is refused.
std::optional<std::uint64_t> lengthOf(const engine::net::WebResponse& response) {
    std::string text = response.header("Content-Length");
    std::uint64_t length = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return length;
}

}  // namespace

bool ResumableBody::place(const engine::net::WebResponse& response) {
    if (response.m_Status == 206) {
        auto range = engine::net::ContentRange::parse(response.header("Content-Range"));
        // A part may only be appended where the bytes end: with 100 bytes held, it must begin at
        // 100.
        if (!range || range->m_First != m_Bytes.size()) {
            m_Failure = "the server answered another part than the one asked for";
            return false;
        }
        m_Bytes += response.m_Body;
        m_Total = range->m_Total;
        return true;
    }
    if (response.m_Status == 200 || (response.m_Status == 0 && !response.m_Body.empty())) {
        // The whole body from its start (a server that does not answer ranges, or the first attempt).
        m_Bytes = response.m_Body;
        m_Total = lengthOf(response);
    }
    return true;
}

ResumableBody::Step ResumableBody::take(const engine::net::WebResponse& response) {
    using engine::net::WebError;
    // Taken before place(), so a replaced body counts as a gain only if it is longer than the old
    // one.
    const std::size_t before = m_Bytes.size();
    if (response.m_ErrorKind == WebError::Http || response.m_ErrorKind == WebError::TooLarge) {
        m_Failure = response.m_Error;
        return Step::Fail;
    }
    if (!place(response))
        return Step::Fail;
    if (response.ok())
        return Step::Done;
    // A server that ignores ranges and cuts every answer at the same place never gets further.
    const bool moved = m_Bytes.size() > before;
    m_IdleAttempts = moved ? 0 : m_IdleAttempts + 1;
    if (m_IdleAttempts >= kMAX_IDLE_ATTEMPTS) {
        m_Failure = response.m_Error;
        return Step::Fail;
    }
    return Step::Resume;
}

float ResumableBody::progress(float answerFraction) const {
    if (!m_Total || *m_Total == 0)
        return answerFraction;
    const double have = static_cast<double>(m_Bytes.size());
    const double total = static_cast<double>(*m_Total);
    // With 40 of 100 bytes held and half of the rest received: (40 + 0.5 * 60) / 100 = 0.7.
    return static_cast<float>(std::clamp((have + answerFraction * (total - have)) / total, 0.0, 1.0));
}
