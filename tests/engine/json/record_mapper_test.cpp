/*
 * Tests how records declared with STORY_RECORD are read from JSON text, overwritten in place and
 * written back. Reading starts from a default record and changes a field only where the input has
 * a fitting value, so expected results are given as edits to a default Sample. A misfit inside the
 * object keeps the old value and the call still succeeds; malformed text or a wrong outermost type
 * fails the whole call. The write tests fix the exact text, and the last tests cover lists and
 * parsed Values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/core/log.h"
#include "engine/json/record.h"
#include "engine/json/record_value.h"
#include "tests/engine/json/record_test_types.h"

using engine::json::readRecord;
using engine::json::writeRecord;
using testrec::Inner;
using testrec::Kind;
using testrec::Sample;
using testrec::Small;

namespace {

struct ReadCase {
    const char* m_Name;
    const char* m_Json;
    std::function<void(Sample&)> m_Expect;  // turns a default Sample into the expected one
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadCase; without it a failing case would be shown as raw bytes instead of its name.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.m_Name;
}

class RecordRead : public testing::TestWithParam<ReadCase> {};

TEST_P(RecordRead, GivesDefaultsChangedOnlyByFittingValues) {
    const ReadCase& c = GetParam();
    auto read = readRecord<Sample>(c.m_Json);
    ASSERT_TRUE(read.has_value());
    Sample expected;
    c.m_Expect(expected);
    // Comparing the texts shows in a failure which field differs; the second check compares the
    // records themselves.
    EXPECT_EQ(writeRecord(*read), writeRecord(expected));
    EXPECT_TRUE(*read == expected);
}

const std::int64_t kMAX = std::numeric_limits<std::int64_t>::max();
const std::int64_t kMIN = std::numeric_limits<std::int64_t>::min();

// Values that do not fit leave the default in place rather than being cut down:
// 9223372036854775808 is one past the int64 maximum, 2147483648 one past the int32 maximum, 300
// does not fit the one-byte enum and 1e300 does not fit a float. A bool field does not take 1, and
// an enum does not take its name as a string.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordRead,
    testing::Values(
        ReadCase{"empty_object_keeps_every_default", "{}", [](Sample&) {}},
        ReadCase{"unknown_keys_ignored", R"({"NOPE":1,"INT_V":3,"nested":{"x":1}})",
                 [](Sample& s) { s.INT_V = 3; }},
        ReadCase{"names_are_case_sensitive", R"({"int_v":9,"Int_V":9})", [](Sample&) {}},
        ReadCase{
            "every_scalar_kind",
            R"({"INT_V":-7,"LONG_V":1700000000123,"FLOAT_V":0.25,"DOUBLE_V":2.5,"BOOL_V":true,"TEXT":"hi","KIND":7,"SMALL":200})",
            [](Sample& s) {
                s.INT_V = -7;
                s.LONG_V = 1700000000123;
                s.FLOAT_V = 0.25f;
                s.DOUBLE_V = 2.5;
                s.BOOL_V = true;
                s.TEXT = "hi";
                s.KIND = Kind::Big;
                s.SMALL = Small::B;
            }},
        ReadCase{"int64_exact_beyond_double_precision", R"({"LONG_V":9007199254740993})",
                 [](Sample& s) { s.LONG_V = 9007199254740993LL; }},
        ReadCase{"int64_max", R"({"LONG_V":9223372036854775807})", [](Sample& s) { s.LONG_V = kMAX; }},
        ReadCase{"int64_min", R"({"LONG_V":-9223372036854775808})", [](Sample& s) { s.LONG_V = kMIN; }},
        ReadCase{"int64_overflow_kept", R"({"LONG_V":9223372036854775808})", [](Sample&) {}},
        ReadCase{"digit_strings_for_numbers",
                 R"({"INT_V":"42","LONG_V":"-9007199254740993","FLOAT_V":"1.25","DOUBLE_V":"-3","KIND":"1"})",
                 [](Sample& s) {
                     // A string that is a number as a whole is converted, sign and enum number
                     // included; "12a" or " 5" in a later case is not.
                     s.INT_V = 42;
                     s.LONG_V = -9007199254740993LL;
                     s.FLOAT_V = 1.25f;
                     s.DOUBLE_V = -3;
                     s.KIND = Kind::Base64;
                 }},
        ReadCase{"integral_float_into_int", R"({"INT_V":3.0,"LONG_V":1e3})",
                 [](Sample& s) {
                     s.INT_V = 3;
                     s.LONG_V = 1000;
                 }},
        ReadCase{
            "wrong_types_keep_values",
            R"({"INT_V":"abc","LONG_V":true,"FLOAT_V":"x","DOUBLE_V":[1],"BOOL_V":1,"TEXT":5,"KIND":"Big","NESTED":[1],"ITEMS":{},"CODES":3,"COUNTS":[],"MAYBE":"no"})",
            [](Sample&) {}},
        ReadCase{"null_keeps_plain_fields", R"({"INT_V":null,"TEXT":null,"NESTED":null,"ITEMS":null})",
                 [](Sample&) {}},
        ReadCase{"non_integral_or_out_of_range_int_kept", R"({"INT_V":1.5,"SMALL":300,"KIND":3000000000})",
                 [](Sample&) {}},
        ReadCase{"int32_out_of_range_kept", R"({"INT_V":2147483648})", [](Sample&) {}},
        ReadCase{"float_out_of_float_range_kept", R"({"FLOAT_V":1e300})", [](Sample&) {}},
        ReadCase{"digit_string_with_junk_kept", R"({"INT_V":"12a","LONG_V":" 5","DOUBLE_V":""})",
                 [](Sample&) {}},
        ReadCase{"nested_missing_keys_keep_defaults", R"({"NESTED":{"B":"z"}})",
                 [](Sample& s) { s.NESTED.B = "z"; }},
        ReadCase{"list_of_records_skips_non_objects", R"({"ITEMS":[{"A":2},{"B":"q"},5,null]})",
                 [](Sample& s) {
                     // {"A":2} keeps the default B and {"B":"q"} the default A; 5 and null add no
                     // element, so four inputs give two records.
                     s.ITEMS = {Inner{2, "b"}, Inner{1, "q"}};
                 }},
        ReadCase{"list_of_ints_skips_wrong_elements", R"({"CODES":[1,"2",true,3.5,4]})",
                 [](Sample& s) {
                     // "2" converts as it would for a plain int field, while true and 3.5 are
                     // dropped without ending the list, so 4 still arrives.
                     s.CODES = {1, 2, 4};
                 }},
        ReadCase{"list_of_strings", R"({"NAMES":["a","지민",1]})",
                 [](Sample& s) {
                     s.NAMES = {"a", "지민"};
                 }},
        ReadCase{"map_keeps_json_order", R"({"COUNTS":{"z":1,"a":2,"m":"3"}})",
                 [](Sample& s) {
                     s.COUNTS.insertOrAssign("z", 1);
                     s.COUNTS.insertOrAssign("a", 2);
                     s.COUNTS.insertOrAssign("m", 3);
                 }},
        ReadCase{"map_of_optional_records_detects_null", R"({"MAIL":{"10":{"A":5},"11":null}})",
                 [](Sample& s) {
                     // Key 11 is present with an empty optional, which lets a caller tell a null
                     // entry from a missing one.
                     s.MAIL["10"] = Inner{5, "b"};
                     s.MAIL["11"] = std::nullopt;
                 }},
        ReadCase{"optional_value_and_null", R"({"MAYBE":4})", [](Sample& s) { s.MAYBE = 4; }},
        ReadCase{"raw_member_kept_as_text", R"({"EXTRA":{"k":[1,"é",null]}})",
                 [](Sample& s) { s.EXTRA.m_Text = R"({"k":[1,"é",null]})"; }}));

TEST(RecordOverwrite, ChangesOnlyTheKeysPresent) {
    Sample record;
    record.INT_V = 10;
    record.TEXT = "keep";
    record.NESTED = Inner{7, "seven"};
    record.ITEMS = {Inner{1, "one"}, Inner{2, "two"}, Inner{3, "three"}};
    record.MAYBE = 9;

    ASSERT_TRUE(
        engine::json::overwriteRecord(record, R"({"INT_V":11,"NESTED":{"B":"eight"},"ITEMS":[{"A":9}]})"));

    EXPECT_EQ(record.INT_V, 11);
    EXPECT_EQ(record.TEXT, "keep");
    EXPECT_EQ(record.NESTED, (Inner{7, "eight"})) << "a nested object overwrites field by field";
    ASSERT_EQ(record.ITEMS.size(), 1u) << "a list value replaces the list";
    EXPECT_EQ(record.ITEMS[0], (Inner{9, "b"})) << "new list elements start from defaults";
    EXPECT_EQ(record.MAYBE, 9);
}

// Both calls return true, since the result tells whether the text was a JSON object and not
// whether its values fitted. Null is a value for an optional field and empties it; for plain
// fields the read cases show null keeping the old value.
TEST(RecordOverwrite, NullEmptiesAnOptionalAndWrongTypeKeepsIt) {
    Sample record;
    record.MAYBE = 3;
    ASSERT_TRUE(engine::json::overwriteRecord(record, R"({"MAYBE":"x"})"));
    EXPECT_EQ(record.MAYBE, 3);
    ASSERT_TRUE(engine::json::overwriteRecord(record, R"({"MAYBE":null})"));
    EXPECT_FALSE(record.MAYBE.has_value());
}

TEST(RecordOverwrite, WrongTypeIsLoggedWithItsPath) {
    engine::LogCapture capture;
    Sample record;
    ASSERT_TRUE(engine::json::overwriteRecord(record, R"({"NESTED":{"A":"many"}})", "SettingData"));
    // The path is the name given by the caller, then the keys joined by dots down to the field.
    EXPECT_TRUE(capture.contains("SettingData: NESTED.A: expected int, found string"));
    EXPECT_EQ(record.NESTED.A, 1);
}

struct MalformedCase {
    const char* m_Name;
    std::string m_Text;
    const char* m_Log;
};
void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.m_Name;
}

class RecordMalformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(RecordMalformed, GivesNoValueAndALogLineAndLeavesTheRecord) {
    const auto& c = GetParam();
    engine::LogCapture capture;
    EXPECT_FALSE(readRecord<Sample>(c.m_Text, "LocalData").has_value());
    EXPECT_TRUE(capture.contains(c.m_Log)) << c.m_Text;

    Sample record;
    // Set away from the default of 5, so a record that was reset by the failed call would be
    // noticed as well as one half overwritten.
    record.INT_V = 77;
    EXPECT_FALSE(engine::json::overwriteRecord(record, c.m_Text, "LocalData"));
    EXPECT_EQ(record, [] {
        Sample s;
        s.INT_V = 77;
        return s;
    }());
}

// The last two cases are well-formed JSON of the wrong outermost type, so their log line names the
// type found instead of calling the text malformed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordMalformed,
    testing::Values(
        MalformedCase{"empty", "", "malformed JSON in LocalData"},
        MalformedCase{"unclosed_object", "{", "malformed JSON in LocalData"},
        MalformedCase{"missing_value", R"({"INT_V":})", "malformed JSON in LocalData"},
        MalformedCase{"trailing_garbage", R"({"INT_V":1} x)", "malformed JSON in LocalData"},
        MalformedCase{"bad_literal", "nul", "malformed JSON in LocalData"},
        MalformedCase{"invalid_utf8", "{\"TEXT\":\"\xff\"}", "malformed JSON in LocalData"},
        MalformedCase{"deep_unclosed", std::string(100000, '['), "malformed JSON in LocalData"},
        MalformedCase{"array_for_record", "[1,2]", "LocalData: expected a JSON object, found array"},
        MalformedCase{"number_for_record", "5", "LocalData: expected a JSON object, found integer"}));

// FLOAT_V holds 0.1f and comes out as 0.1, not with the longer digits it would have after widening
// to double. Fields at their defaults are written too: an empty list as [], an empty optional and
// an unset EXTRA as null.
TEST(RecordWrite, CompactInDeclarationOrderWithEnumsAsIntegers) {
    Sample record;
    record.KIND = Kind::Big;
    record.SMALL = Small::B;
    record.FLOAT_V = 0.1f;
    record.DOUBLE_V = 0.1;
    record.LONG_V = kMAX;
    record.ITEMS = {Inner{2, "two"}};
    record.CODES = {3, 1};
    record.COUNTS.insertOrAssign("z", 1);
    record.COUNTS.insertOrAssign("a", 2);
    record.MAIL["5"] = std::nullopt;
    EXPECT_EQ(
        writeRecord(record),
        R"({"INT_V":5,"LONG_V":9223372036854775807,"FLOAT_V":0.1,"DOUBLE_V":0.1,"BOOL_V":false,"TEXT":"x",)"
        R"("KIND":7,"SMALL":200,"NESTED":{"A":1,"B":"b"},"ITEMS":[{"A":2,"B":"two"}],"CODES":[3,1],"NAMES":[],)"
        R"("COUNTS":{"z":1,"a":2},"MAIL":{"5":null},"MAYBE":null,"EXTRA":null})");
}

TEST(RecordWrite, OrderFollowsTheDeclarationNotTheInput) {
    auto read = engine::json::readRecord<Inner>(R"({"B":"x","A":2})");
    ASSERT_TRUE(read);
    EXPECT_EQ(writeRecord(*read), R"({"A":2,"B":"x"})");
}

struct FloatCase {
    float m_Value;
    const char* m_Text;
};

TEST(RecordWrite, FloatsInShortestRoundTripForm) {
    // A local class can have neither member templates nor static data members, so STORY_RECORD has
    // to expand without them for this to compile. F must also stay an aggregate for F
    // f{c.m_Value}.
    struct F {
        float V = 0;
        STORY_RECORD(F, V)
    };
    // 1.0 and 16777216.0 keep a fraction part, so the text still reads as a float. Each text is
    // read back and compared for exact equality, so a form with too few digits would fail.
    for (auto c : {FloatCase{0.1f, "0.1"}, FloatCase{1.0f, "1.0"}, FloatCase{-2.5f, "-2.5"},
                   FloatCase{0.3f, "0.3"}, FloatCase{16777216.0f, "16777216.0"}, FloatCase{1e-7f, "1e-07"}}) {
        F f{c.m_Value};
        std::string text = writeRecord(f);
        EXPECT_EQ(text, std::string(R"({"V":)") + c.m_Text + "}") << c.m_Value;
        auto back = readRecord<F>(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->V, c.m_Value) << text;
    }
}

// JSON has no infinity or NaN. Since null keeps a plain field's default on reading, such a value
// does not survive a round trip.
TEST(RecordWrite, NonFiniteNumbersAreWrittenAsNull) {
    Sample record;
    record.FLOAT_V = std::numeric_limits<float>::infinity();
    record.DOUBLE_V = std::numeric_limits<double>::quiet_NaN();
    std::string text = writeRecord(record);
    EXPECT_NE(text.find(R"("FLOAT_V":null,"DOUBLE_V":null)"), std::string::npos) << text;
}

TEST(RecordWrite, TextIsRawUtf8WithControlCharactersEscaped) {
    Inner record{0, "지민 \"q\" \x01\n"};
    EXPECT_EQ(writeRecord(record), "{\"A\":0,\"B\":\"지민 \\\"q\\\" \\u0001\\n\"}");
}

TEST(RecordWrite, InvalidUtf8IsReplacedNotThrown) {
    // 0xFF occurs in no valid UTF-8 text; it is written as EF BF BD, the encoding of U+FFFD. The
    // literals are split because b is a hex digit and would otherwise be read as part of the
    // escape before it.
    Inner record{0,
                 "a\xff"
                 "b"};
    EXPECT_EQ(writeRecord(record),
              "{\"A\":0,\"B\":\"a\xEF\xBF\xBD"
              "b\"}");
}

// MAYBE = 0 must come back as a held zero, not as empty, and the empty B in ITEMS must replace the
// default b.
TEST(RecordWrite, RoundTripKeepsEveryField) {
    Sample record;
    record.INT_V = -1;
    record.LONG_V = kMIN;
    record.FLOAT_V = 3.14159f;
    record.DOUBLE_V = 1.0 / 3.0;
    record.BOOL_V = true;
    record.TEXT = "안녕";
    record.KIND = Kind::Base64;
    record.NESTED = {4, "four"};
    record.ITEMS = {Inner{}, Inner{8, ""}};
    record.CODES = {0, -5};
    record.NAMES = {"", "b"};
    record.COUNTS.insertOrAssign("k", 1);
    record.MAIL["1"] = Inner{};
    record.MAYBE = 0;
    record.EXTRA.m_Text = R"([1,{"a":null}])";
    auto back = readRecord<Sample>(writeRecord(record));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, record);
}

// Elements that are not objects are skipped, so three inputs give two records, but an object in
// place of the array fails the whole read.
TEST(RecordList, ReadsATableAndRejectsAnObject) {
    auto table = engine::json::readRecordList<Inner>(R"([{"A":1},{"A":2,"B":"c"},"skip"])", "Scripts/ITEM");
    ASSERT_TRUE(table);
    EXPECT_EQ(*table, (std::vector<Inner>{{1, "b"}, {2, "c"}}));

    engine::LogCapture capture;
    EXPECT_FALSE(engine::json::readRecordList<Inner>(R"({"A":1})", "Scripts/ITEM"));
    EXPECT_TRUE(capture.contains("Scripts/ITEM: expected a JSON array, found object"));
}

TEST(RecordValue, FromAndToAParsedDocument) {
    auto doc = engine::json::parse(R"({"A":3,"B":"z","C":1})");
    ASSERT_TRUE(doc);
    auto inner = engine::json::fromValue<Inner>(*doc);
    ASSERT_TRUE(inner);
    EXPECT_EQ(*inner, (Inner{3, "z"}));
    EXPECT_FALSE(engine::json::fromValue<Inner>(engine::json::Value::array()));
    EXPECT_EQ(engine::json::dump(engine::json::toValue(*inner)), R"({"A":3,"B":"z"})");

    // On a single value overwrite() returns whether it fitted, so "x" gives false and 12 stays;
    // overwriteRecord() returns true even with a misfit inside the object.
    int single = 1;
    EXPECT_TRUE(engine::json::overwrite(single, engine::json::Value("12")));
    EXPECT_EQ(single, 12);
    EXPECT_FALSE(engine::json::overwrite(single, engine::json::Value("x")));
    EXPECT_EQ(single, 12);
}

}  // namespace
