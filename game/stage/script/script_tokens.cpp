/*
 * Turns a line into a queue of tokens and adds the default colour tags that the text leaves out.
 * SplitText tries a tag of 8, 3 or 4 characters at each position and otherwise queues one
 * character. Splitter tracks which colour is open, so that A[FF0000]B[-]C becomes [FFFFFF], A,
 * [-], [FF0000], B, [-], [FFFFFF], C.
 */
#include "game/stage/script/script_tokens.h"

#include <array>
#include <cctype>

#include "engine/core/unicode.h"

namespace ScriptTokens {
namespace {

constexpr std::array<std::string_view, 5> kOPEN = {"[b]", "[i]", "[u]", "[s]", "[c]"};
constexpr std::array<std::string_view, 6> kCLOSE = {"[/b]", "[/i]", "[/u]", "[/s]", "[/c]", "[-]"};

struct Splitter {
    std::string_view m_Text;
    std::deque<std::string> m_Queue;
    // The line's base colour counts as 1 and an open style adds 1; colours that start later in the
    // line are not counted.
    int m_EnqueueBBCodeSymbol = 0;
    bool m_IsEnqueueColorTint = false;

    void OpenDefault() {
        m_IsEnqueueColorTint = true;
        m_Queue.emplace_back(kDEFAULT_TEXT_COLOR_HEXADECIMAL);
    }

    // True when the n characters at i are a tag; the tag has then been queued.
    bool TryTag(size_t i, size_t n) {
        if (m_Text.size() < i + n)
            return false;
        const std::string_view tag = m_Text.substr(i, n);
        // The styles are matched before the hex check, because b and c are hex digits and [b]
        // would otherwise pass as a colour.
        for (std::string_view open : kOPEN) {
            if (tag == open) {
                ++m_EnqueueBBCodeSymbol;
                m_Queue.emplace_back(tag);
                return true;
            }
        }
        for (std::string_view close : kCLOSE) {
            if (tag == close) {
                m_Queue.emplace_back(tag);
                const int before = m_EnqueueBBCodeSymbol--;
                // A close at count 1 with no default colour open ends the custom colour, so the
                // default opens in its place as the new base.
                if (before == 1 && !m_IsEnqueueColorTint) {
                    m_EnqueueBBCodeSymbol = 1;
                    OpenDefault();
                }
                return true;
            }
        }
        if (tag.front() != '[' || tag.back() != ']')
            return false;
        for (size_t k = 1; k + 1 < tag.size(); ++k) {
            if (!std::isxdigit(static_cast<unsigned char>(tag[k])))
                return false;
        }
        if (m_IsEnqueueColorTint) {
            m_Queue.emplace_back("[-]");
            m_IsEnqueueColorTint = false;
        }
        m_Queue.emplace_back(tag);
        return true;
    }
};

}  // namespace

std::deque<std::string> SplitText(std::string_view text) {
    Splitter s{text};
    size_t i = 0;
    while (i < text.size()) {
        if (s.TryTag(i, 8)) {
            if (i == 0)
                ++s.m_EnqueueBBCodeSymbol;
            i += 8;
            continue;
        }
        if (i == 0) {
            ++s.m_EnqueueBBCodeSymbol;
            s.OpenDefault();
        }
        if (s.TryTag(i, 3)) {
            i += 3;
        } else if (s.TryTag(i, 4)) {
            i += 4;
        } else {
            size_t next = i;
            engine::decodeUtf8(text, next);
            // If the decoder does not advance, one byte is taken as the token, so the loop still
            // ends.
            if (next <= i)
                next = i + 1;
            s.m_Queue.emplace_back(text.substr(i, next - i));
            i = next;
        }
    }
    return std::move(s.m_Queue);
}

}  // namespace ScriptTokens
