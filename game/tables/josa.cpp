/*
 * Replaces particle placeholders by the form that fits the text before them. ReplaceJosa checks
 * the language and passes Korean text to Replace, which scans from left to right and asks FormFor
 * for each placeholder it finds.
 */
#include "game/tables/josa.h"

#include "engine/core/unicode.h"
#include "game/tables/localization_settings.h"

namespace {

struct Pattern {
    std::string_view m_Text;
    std::string_view m_AfterConsonant;
    std::string_view m_AfterVowel;
    bool m_RieulTakesVowelForm;  // "(으)로": after ㄹ the vowel form
};

// "(이)가" after a final consonant writes "이가" (민정(이)가 -> 민정이가), as the product's texts expect.
constexpr Pattern kPATTERNS[] = {
    {"(이)가", "이가", "가", false}, {"(와)과", "과", "와", false},   {"(을)를", "을", "를", false},
    {"(은)는", "은", "는", false},   {"(아)야", "아", "야", false},   {"(이)여", "이여", "여", false},
    {"(으)로", "으로", "로", true},  {"(이)라", "이라", "라", false}, {"(이)에", "이에", "에", false},
    {"(이)랑", "이랑", "랑", false},
};

// Unicode lays out its precomposed syllables from U+AC00 as 19 initials x 21 vowels x 28 finals =
// 11172, so the offset modulo 28 is the final consonant: 0 for none, 8 for ㄹ.
constexpr char32_t kHANGUL_FIRST = 0xAC00;
constexpr int kHANGUL_COUNT = 11172;
constexpr int kFINAL_COUNT = 28;
constexpr int kFINAL_RIEUL = 8;

// The last code point of `text`, or 0 when it is empty.
char32_t LastCodePoint(std::string_view text) {
    if (text.empty())
        return 0;
    size_t start = text.size() - 1;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the first byte of the last character.
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    size_t pos = start;
    return engine::decodeUtf8(text, pos);
}

// With nothing before the placeholder the consonant form is used; after a digit, Latin letter or
// other non-Hangul character, the vowel form.
std::string_view FormFor(const Pattern& p, std::string_view before) {
    if (before.empty())
        return p.m_AfterConsonant;
    char32_t c = LastCodePoint(before);
    long d = static_cast<long>(c) - static_cast<long>(kHANGUL_FIRST);
    bool hangul = d >= 0 && d < kHANGUL_COUNT;
    // 정 is U+C815: offset 7189, 7189 % 28 = 21, a final consonant. 울 gives 6840 % 28 = 8, so
    // 서울(으)로 becomes 서울로.
    int final = hangul ? static_cast<int>(d % kFINAL_COUNT) : 0;
    if (final == 0)
        return p.m_AfterVowel;
    if (p.m_RieulTakesVowelForm && final == kFINAL_RIEUL)
        return p.m_AfterVowel;
    return p.m_AfterConsonant;
}

}  // namespace

std::string Josa::ReplaceJosa(std::string_view src) {
    if (LocalizationSettings::Instance()->GetCurrentLanguage() == "Korean")
        return Replace(src);
    return std::string(src);
}

std::string Josa::Replace(std::string_view src) {
    std::string out;
    out.reserve(src.size());
    size_t pos = 0;
    while (pos < src.size()) {
        const Pattern* hit = nullptr;
        size_t at = std::string_view::npos;
        for (const Pattern& p : kPATTERNS) {
            size_t found = src.find(p.m_Text, pos);
            // npos is the largest size_t, so a pattern that is not found never wins and the
            // earliest match is kept.
            if (found < at) {
                at = found;
                hit = &p;
            }
        }
        if (!hit)
            break;
        out.append(src.substr(pos, at - pos));
        out.append(FormFor(*hit, src.substr(0, at)));
        pos = at + hit->m_Text.size();
    }
    out.append(src.substr(pos));
    return out;
}
