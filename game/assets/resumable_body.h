#pragma once
// The bytes of one download gathered over several answers: each answer to a request that asked for the
// rest (from `nextOffset()` on) is appended, a whole-body answer replaces what was there, and a transfer cut
// off or given up as too slow says to ask again as long as the attempts keep bringing bytes.
#include <cstdint>
#include <optional>
#include <string>

namespace engine::net {
struct WebResponse;
}

class ResumableBody {
public:
    enum class Step { Done, Resume, Fail };
    // Attempts in a row that may bring no new byte before the download is given up.
    static constexpr int kMAX_IDLE_ATTEMPTS = 3;

    Step take(const engine::net::WebResponse& response);

    std::uint64_t nextOffset() const { return m_Bytes.size(); }
    const std::string& bytes() const { return m_Bytes; }
    // Why it failed (after Step::Fail).
    const std::string& failure() const { return m_Failure; }
    // The share of the whole download when the running answer has brought `answerFraction` of itself.
    float progress(float answerFraction) const;

private:
    bool place(const engine::net::WebResponse& response);

    std::string m_Bytes;
    std::optional<std::uint64_t> m_Total;
    int m_IdleAttempts = 0;
    std::string m_Failure;
};
