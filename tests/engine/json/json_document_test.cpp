/*
 * Checks the document side of engine::json: parsing to a Value, editing members, turning nodes and
 * keys into integers, and dumping back. Many tests go through parsed() and compare the dump()
 * text, so one comparison covers member order, number form and nesting together. Failures to find
 * or convert come back as an empty result, which the tests keep apart from a null that is really
 * there.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/json/json.h"

namespace {

using engine::json::Value;

// Uses EXPECT rather than ASSERT because ASSERT can return only from a void function. A failed
// parse is recorded and the test goes on with a default Value.
Value parsed(const char* text) {
    auto value = engine::json::parse(text);
    EXPECT_TRUE(value) << text;
    return value ? *value : Value();
}

TEST(JsonDocument, MembersKeepTheirJsonOrder) {
    EXPECT_EQ(engine::json::dump(parsed(R"({"z":1,"a":2,"m":{"y":1,"b":2}})")),
              R"({"z":1,"a":2,"m":{"y":1,"b":2}})");
}

// Taking a member out leaves the others in their order. A null member yields a result holding
// null, while a missing key yields none; an array yields none even for "0", so the key is not read
// as an index.
TEST(JsonDocument, TakeOutRemovesAndReturnsTheMember) {
    Value doc = parsed(R"({"a":1,"SERVER":{"DT":5},"b":null,"c":3})");
    auto server = engine::json::takeOut(doc, "SERVER");
    ASSERT_TRUE(server);
    EXPECT_EQ(engine::json::dump(*server), R"({"DT":5})");
    EXPECT_EQ(engine::json::dump(doc), R"({"a":1,"b":null,"c":3})");

    auto nullMember = engine::json::takeOut(doc, "b");
    ASSERT_TRUE(nullMember) << "a null member is still a member";
    EXPECT_TRUE(nullMember->is_null());

    EXPECT_FALSE(engine::json::takeOut(doc, "missing"));
    Value array = parsed("[1]");
    EXPECT_FALSE(engine::json::takeOut(array, "0"));
}

TEST(JsonDocument, AddOrReplaceKeepsThePositionOfAReplacedMember) {
    Value doc = parsed(R"({"a":1,"b":2,"c":3})");
    EXPECT_TRUE(engine::json::addOrReplace(doc, "b", Value("two")));
    EXPECT_TRUE(engine::json::addOrReplace(doc, "d", Value(nullptr)));
    EXPECT_EQ(engine::json::dump(doc), R"({"a":1,"b":"two","c":3,"d":null})");

    // A default Value turns into an object on the first add; an array is refused and left as it
    // was.
    Value empty;
    EXPECT_TRUE(engine::json::addOrReplace(empty, "x", Value(1)));
    EXPECT_EQ(engine::json::dump(empty), R"({"x":1})");

    Value array = parsed("[1]");
    EXPECT_FALSE(engine::json::addOrReplace(array, "x", Value(1)));
    EXPECT_EQ(engine::json::dump(array), "[1]");
}

TEST(JsonDocument, NullDetection) {
    Value doc = parsed(R"({"MAIL":null,"X":0})");
    EXPECT_TRUE(engine::json::isNullMember(doc, "MAIL"));
    EXPECT_FALSE(engine::json::isNullMember(doc, "X"));
    EXPECT_FALSE(engine::json::isNullMember(doc, "missing"));
    EXPECT_EQ(engine::json::dump(doc), R"({"MAIL":null,"X":0})");
}

// 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992, so these digits
// show that integers do not pass through one. The last number is 2^64 - 1: it prints exactly but
// does not fit int64.
TEST(JsonDocument, SixtyFourBitIntegersStayExact) {
    const char* text = R"([9223372036854775807,-9223372036854775808,9007199254740993,18446744073709551615])";
    Value doc = parsed(text);
    EXPECT_EQ(engine::json::dump(doc), text);
    EXPECT_EQ(engine::json::toInt64(doc[2]), 9007199254740993LL);
    EXPECT_FALSE(engine::json::toInt64(doc[3])) << "beyond int64";
}

// A number counts if its value is whole, so -3.0 gives -3 and 1.5 nothing. A string of digits
// converts too, but true, null and the empty string do not become 0 or 1.
TEST(JsonDocument, IntegerValueOfANode) {
    struct Case {
        const char* m_Json;
        std::optional<std::int64_t> m_Expected;
    };
    for (const auto& c :
         {Case{"12", 12}, Case{"\"12\"", 12}, Case{"-3.0", -3}, Case{"1.5", std::nullopt},
          Case{"\"1.5\"", std::nullopt}, Case{"true", std::nullopt}, Case{"null", std::nullopt},
          Case{"\"\"", std::nullopt}, Case{"1e30", std::nullopt}}) {
        EXPECT_EQ(engine::json::toInt64(parsed(c.m_Json)), c.m_Expected) << c.m_Json;
    }
}

// The whole key has to be an integer, so a leading space or a fraction gives no value. 2147483648
// is one past the int32 maximum and is found only by the 64-bit form.
TEST(JsonDocument, KeysAsIntegers) {
    struct Case {
        const char* m_Key;
        std::optional<std::int32_t> m_Int32;
        std::optional<std::int64_t> m_Int64;
    };
    for (const auto& c :
         {Case{"12", 12, 12}, Case{"-1", -1, -1}, Case{"2147483648", std::nullopt, 2147483648LL},
          Case{"1234567890123456789", std::nullopt, 1234567890123456789LL},
          Case{"x", std::nullopt, std::nullopt}, Case{"1.5", std::nullopt, std::nullopt},
          Case{"", std::nullopt, std::nullopt}, Case{" 1", std::nullopt, std::nullopt}}) {
        EXPECT_EQ(engine::json::keyToInt32(c.m_Key), c.m_Int32) << c.m_Key;
        EXPECT_EQ(engine::json::keyToInt64(c.m_Key), c.m_Int64) << c.m_Key;
    }
}

TEST(JsonDocument, MalformedTextGivesNoValueAndNamesTheInput) {
    engine::LogCapture capture;
    EXPECT_FALSE(engine::json::parse("{\"a\":", "Scripts/SHOP"));
    EXPECT_TRUE(capture.contains("malformed JSON in Scripts/SHOP"));
}

// Objects small enough to be searched member by member and ones large enough to keep a key index must
// agree: a repeated key keeps the place of its first appearance and the value of its last.
TEST(JsonDocument, RepeatedKeysKeepTheFirstPlaceAndTheLastValue) {
    for (int members : {3, 16, 17, 40, 1000}) {
        std::string text = "{";
        std::string expected = "{";
        for (int i = 0; i < members; ++i) {
            // 7919 is a prime that is not a factor of these sizes, so i * 7919 % members hits each
            // key index once in a scattered order: for 3 members k0, k2, k1.
            std::string key = "\"k" + std::to_string((i * 7919) % members) + "\"";
            text += key + ":" + std::to_string(i) + ",";
            expected += key + ":" + (i == 1 ? std::string("{\"x\":[1]}") : std::to_string(i)) + ",";
        }
        // The second member again, now with a nested value, and the first again with a scalar.
        text +=
            "\"k" + std::to_string(7919 % members) + "\":{\"x\":[1]},\"k0\":{\"y\":2}," + "\"k0\":\"last\"}";
        // The loop wrote "k0":0, six characters, at the front. For 3 members the expected text
        // ends up as {"k0":"last","k2":{"x":[1]},"k1":2}.
        expected.replace(expected.find("\"k0\":0"), 6, "\"k0\":\"last\"");
        expected.back() = '}';
        auto value = engine::json::parse(text);
        ASSERT_TRUE(value) << members;
        EXPECT_EQ(value->size(), static_cast<std::size_t>(members)) << members;
        EXPECT_EQ(engine::json::dump(*value), expected) << members;
    }
}

TEST(JsonDocument, NestedContainersOfEveryKindComeBackAsWritten) {
    const char* text =
        R"({"a":[{"b":{"c":[1,-2,3.5,true,null,"s"]}},[],{}],"d":{"e":[[[]]]},"u":18446744073709551615})";
    EXPECT_EQ(engine::json::dump(parsed(text)), text);
    EXPECT_EQ(engine::json::dump(parsed("[1,{\"a\":2}]")), "[1,{\"a\":2}]");
    EXPECT_EQ(engine::json::dump(parsed("\"just text\"")), "\"just text\"");
}

}  // namespace
