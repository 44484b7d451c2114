/*
 * Checks URL escaping and Base64 in both directions with known texts, then with input that must be
 * refused. Both decoders report broken input as an empty result rather than a partial one.
 */
#include <gtest/gtest.h>

#include "engine/core/base64.h"
#include "engine/core/url_escape.h"

namespace {

TEST(UrlEscape, EscapesAllButUnreservedCharacters) {
    struct Case {
        const char* m_Text;
        const char* m_Escaped;
    };
    // Escaping works on UTF-8 bytes, so 지 becomes the three groups %EC%A7%80. The tilde is
    // escaped, but the asterisk is not.
    for (const auto& c :
         {Case{"a b+c", "a%20b%2Bc"}, Case{"", ""}, Case{"AZaz09-_.*", "AZaz09-_.*"},
          Case{"~!'()", "%7E%21%27%28%29"}, Case{"a&b=c/d?e#f", "a%26b%3Dc%2Fd%3Fe%23f"},
          Case{"지민", "%EC%A7%80%EB%AF%BC"}, Case{"line\nnext", "line%0Anext"}, Case{"100%", "100%25"}}) {
        EXPECT_EQ(engine::escapeUrl(c.m_Text), c.m_Escaped) << c.m_Text;
        EXPECT_EQ(engine::unescapeUrl(c.m_Escaped), c.m_Text);
    }
}

TEST(UrlEscape, UnescapeReadsFormEncodingAndRejectsBrokenSequences) {
    // A plus sign reads as a space, which is why escapeUrl has to write a real plus as %2B.
    EXPECT_EQ(engine::unescapeUrl("a+b%2bc"), "a b+c");
    for (const char* broken : {"%", "%2", "%zz", "a%4"})
        EXPECT_FALSE(engine::unescapeUrl(broken)) << broken;
}

TEST(Base64, KnownVectorsAndRoundTrip) {
    struct Case {
        std::string m_Bytes;
        const char* m_Text;
    };
    // The explicit length keeps the leading zero byte, which would otherwise end the string.
    for (const auto& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foobar", "Zm9vYmFy"}, Case{"{\"A\":1}", "eyJBIjoxfQ=="},
                          Case{"지민", "7KeA66+8"}, Case{std::string("\0\xff\x10", 3), "AP8Q"}}) {
        EXPECT_EQ(engine::base64Encode(c.m_Bytes), c.m_Text);
        EXPECT_EQ(engine::base64Decode(c.m_Text), c.m_Bytes) << c.m_Text;
    }
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    // Steps of 37 give lengths 0, 37, 74 and so on, covering every remainder modulo 3 and so each
    // padding case.
    for (std::size_t n = 0; n <= all.size(); n += 37) {
        std::string part = all.substr(0, n);
        EXPECT_EQ(engine::base64Decode(engine::base64Encode(part)), part);
    }
}

TEST(Base64, DecodeToleratesWhiteSpaceAndMissingPaddingButRejectsGarbage) {
    EXPECT_EQ(engine::base64Decode("Zm9v\nYmFy"), "foobar");
    EXPECT_EQ(engine::base64Decode("Zg"), "f");
    EXPECT_EQ(engine::base64Decode("Zm8"), "fo");
    // Padding may be absent but not partial, and nothing may follow it. "Zh==" leaves non-zero
    // spare bits, and in "Zm9vY" the last character carries 6 bits, too few for a byte.
    for (const char* bad : {"Z", "Zm9v!", "Zg==Zg==", "Zg=", "Zh==", "====", "Zm9vY"}) {
        EXPECT_FALSE(engine::base64Decode(bad)) << bad;
    }
}

}  // namespace
