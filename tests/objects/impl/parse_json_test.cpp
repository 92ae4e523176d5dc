// Tests of object::parseJson: the value of every kind of JSON text, the relaxed syntax, numbers
// at every width boundary, strings with escapes and ill-formed bytes, the failure record with its
// window, the nesting limit, and calls from several threads at once.
#include "objects/parse_json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "common/test_objects.h"
#include "core/list.h"
#include "core/log.h"
#include "core/map.h"
#include "core/map_key.h"
#include "core/string.h"
#include "core/var.h"

using core::Var;
using namespace std::string_view_literals;

namespace {

// The stand-in for JSON null that callers pass: an object value that holds no object.
const Var& emptyObject() {
    static const Var value{Var::ObjectRef()};
    return value;
}

Var parse(std::string_view text, const Var& nullValue = emptyObject()) {
    return object::parseJson(core::String(std::string(text)), nullValue);
}

std::string shortestReal(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Bytes outside printable ASCII as \xHH, so that expectations show every byte.
std::string visibleBytes(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char byte : text) {
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += static_cast<char>(byte);
        } else {
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 15];
        }
    }
    return out;
}

// A value written with its type: "i32:5", "u64:...", "f64:1e+03", "obj:none", "\"text\"",
// "[a,b]", "{key:value}" (map entries in the map's own iteration order).
std::string describe(const Var& value) {
    switch (value.type()) {
        case Var::Null: return "null";
        case Var::Bool: return core::cast::to<bool>(value, true) ? "true" : "false";
        case Var::Int32: return "i32:" + std::to_string(core::cast::to<int32_t>(value, true));
        case Var::UInt32: return "u32:" + std::to_string(value.toUInt32());
        case Var::Int64: return "i64:" + std::to_string(core::cast::to<int64_t>(value, true));
        case Var::UInt64: return "u64:" + std::to_string(core::cast::to<uint64_t>(value, true));
        case Var::Real64: return "f64:" + shortestReal(core::cast::to<double>(value, true));
        case Var::Object: return core::cast::to<Var::ObjectRef>(value, true) ? "obj:some" : "obj:none";
        case Var::StringType:
            return "\"" + visibleBytes(core::cast::to<core::String>(value, true).toStdString()) + "\"";
        case Var::ListType: {
            std::string out = "[";
            const core::List list = core::cast::to<core::List>(value, true);
            for (const Var& element : list.content().elements) {
                if (out.size() > 1) out += ",";
                out += describe(element);
            }
            return out + "]";
        }
        case Var::MapType: {
            std::string out = "{";
            core::cast::to<core::Map>(value, true).forEach([&](const core::Map::Key& key, const Var& element) {
                if (out.size() > 1) out += ",";
                out += visibleBytes(key.text().toStdString()) + ":" + describe(element);
                return true;
            });
            return out + "}";
        }
        default: return "type" + std::to_string(value.type());
    }
}

// ---- values ----

struct ValueCase {
    std::string_view text;
    const char* value;  // as describe() writes it
};

class ParseJsonValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ParseJsonValue, GivesTheValue) {
    const ValueCase& c = GetParam();
    testing_support::LogCapture capture;
    EXPECT_EQ(describe(parse(c.text)), c.value);
    EXPECT_EQ(capture.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, ParseJsonValue,
    ::testing::Values(
        ValueCase{"{\"a\":1}"sv, "{a:i32:1}"}, ValueCase{"\xEF\xBB\xBF{\"a\":1}"sv, "{a:i32:1}"},
        ValueCase{"\xEF\xBB\xBF 7"sv, "i32:7"}, ValueCase{"[1,2,]"sv, "[i32:1,i32:2]"},
        ValueCase{"{\"a\":1,}"sv, "{a:i32:1}"}, ValueCase{"{\"a\":1} // note"sv, "{a:i32:1}"},
        ValueCase{"/* lead */ [1 /* mid */, // line\n 2 //\n] /**/"sv, "[i32:1,i32:2]"},
        ValueCase{"\t\r\n [ \"x\" ,\n{ } ] \n"sv, "[\"x\",{}]"}, ValueCase{"{\"a\":1,\"a\":2}"sv, "{a:i32:2}"},
        ValueCase{"{\"b\":true,\"a\":false,\"b\":null}"sv, "{a:false,b:obj:none}"},
        ValueCase{"[null]"sv, "[obj:none]"}, ValueCase{"null"sv, "obj:none"}, ValueCase{"true"sv, "true"},
        ValueCase{"[]"sv, "[]"}, ValueCase{"{}"sv, "{}"}, ValueCase{"\"\""sv, "\"\""},
        ValueCase{"{\"a\":[1,{\"b\":[[]]}],\"c\":{\"d\":\"e\"}}"sv, "{a:[i32:1,{b:[[]]}],c:{d:\"e\"}}"},
        // The first zero byte ends the text.
        ValueCase{"[1]\0 garbage"sv, "[i32:1]"},
        // Numbers: the narrowest integer type that holds the value, otherwise real64.
        ValueCase{"0"sv, "i32:0"}, ValueCase{"-0"sv, "i32:0"}, ValueCase{"5"sv, "i32:5"},
        ValueCase{"2147483647"sv, "i32:2147483647"}, ValueCase{"2147483648"sv, "u32:2147483648"},
        ValueCase{"3000000000"sv, "u32:3000000000"}, ValueCase{"4294967295"sv, "u32:4294967295"},
        ValueCase{"4294967296"sv, "i64:4294967296"}, ValueCase{"-2147483648"sv, "i32:-2147483648"},
        ValueCase{"-2147483649"sv, "i64:-2147483649"}, ValueCase{"-3000000000"sv, "i64:-3000000000"},
        ValueCase{"-9223372036854775808"sv, "i64:-9223372036854775808"},
        ValueCase{"9223372036854775807"sv, "i64:9223372036854775807"},
        ValueCase{"9223372036854775808"sv, "u64:9223372036854775808"},
        ValueCase{"18446744073709551615"sv, "u64:18446744073709551615"},
        ValueCase{"18446744073709551616"sv, "f64:18446744073709551616"},
        ValueCase{"-9223372036854775809"sv, "f64:-9223372036854775808"}, ValueCase{"1.0"sv, "f64:1"},
        ValueCase{"1e3"sv, "f64:1000"}, ValueCase{"-0.0"sv, "f64:-0"}, ValueCase{"-1.5E-3"sv, "f64:-0.0015"},
        ValueCase{"1e-400"sv, "f64:0"}, ValueCase{"1.7976931348623157e308"sv, "f64:1.7976931348623157e+308"},
        ValueCase{"NaN"sv, "f64:nan"}, ValueCase{"-NaN"sv, "f64:nan"}, ValueCase{"Inf"sv, "f64:inf"},
        ValueCase{"Infinity"sv, "f64:inf"}, ValueCase{"-Inf"sv, "f64:-inf"}, ValueCase{"-Infinity"sv, "f64:-inf"},
        ValueCase{"[2147483647,2147483648,-1,1.5]"sv, "[i32:2147483647,u32:2147483648,i32:-1,f64:1.5]"},
        // Strings keep their length; escapes are decoded to UTF-8.
        ValueCase{"\"a\\u0000b\""sv, "\"a\\x00b\""}, ValueCase{"{\"k\\u0000\":1}"sv, "{k\\x00:i32:1}"},
        ValueCase{"\"\\\"\\/\\b\\f\\n\\r\\t\""sv, "\"\"/\\x08\\x0c\\x0a\\x0d\\x09\""},
        ValueCase{"\"\\\\\""sv, "\"\\x5c\""}, ValueCase{"\"\\u00e9\\u20AC\""sv, "\"\\xc3\\xa9\\xe2\\x82\\xac\""},
        ValueCase{"\"\xC3\xA9\""sv, "\"\\xc3\\xa9\""},
        // A surrogate pair is one code point of four bytes.
        ValueCase{"\"\\ud83d\\ude00\""sv, "\"\\xf0\\x9f\\x98\\x80\""},
        // A lone surrogate escape, high or low, in a value or a key, is U+FFFD (EF BF BD): a high
        // one at the end, before a character, before a non-surrogate escape or before another
        // high one; a low one alone or after a pair. The pairs around them stay whole.
        ValueCase{"\"\\ude00\""sv, "\"\\xef\\xbf\\xbd\""}, ValueCase{"\"\\ud800\""sv, "\"\\xef\\xbf\\xbd\""},
        ValueCase{"\"\\uDBFFa\\uDC00\""sv, "\"\\xef\\xbf\\xbda\\xef\\xbf\\xbd\""},
        ValueCase{"\"\\ud800\\u0041\""sv, "\"\\xef\\xbf\\xbdA\""},
        ValueCase{"\"\\ud800\\ud83d\\ude00\""sv, "\"\\xef\\xbf\\xbd\\xf0\\x9f\\x98\\x80\""},
        ValueCase{"\"\\ud83d\\ude00\\ude00\""sv, "\"\\xf0\\x9f\\x98\\x80\\xef\\xbf\\xbd\""},
        ValueCase{"{\"k\\ud800\":[\"\\udfff\",1]}"sv, "{k\\xef\\xbf\\xbd:[\"\\xef\\xbf\\xbd\",i32:1]}"},
        // An escaped backslash before "ud800" is no escape of it, a third one is; a comment is no
        // value; an escape of U+D000 to U+D7FF is no surrogate.
        ValueCase{"\"\\\\ud800\""sv, "\"\\x5cud800\""}, ValueCase{"\"\\\\\\ud800\""sv, "\"\\x5c\\xef\\xbf\\xbd\""},
        ValueCase{"/* \\ud800 */ 1"sv, "i32:1"}, ValueCase{"\"\\ud55c\\uD7FF\""sv, "\"\\xed\\x95\\x9c\\xed\\x9f\\xbf\""},
        // A text never holds ill-formed UTF-8: its construction drops a stray byte before the
        // reader sees it.
        ValueCase{"\"a\xFF" "b\""sv, "\"ab\""},
        // Well-formed but invalid sequences (overlong, an encoded surrogate, beyond U+10FFFF)
        // are not validated by the reader and stay byte for byte.
        ValueCase{"[\"\xC0\x80\",\"\xED\xA0\x80\",\"\xF4\x90\x80\x80\"]"sv,
                  "[\"\\xc0\\x80\",\"\\xed\\xa0\\x80\",\"\\xf4\\x90\\x80\\x80\"]"}),
    testing_support::NameBy(&ValueCase::text));

// The search for surrogate escapes tests eight places at once: each is found at any place of
// those eight, however long the text before it.
TEST(ParseJson, LoneSurrogatesAreFoundAfterTextsOfAnyLength) {
    for (size_t length = 0; length < 24; ++length) {
        const std::string before(length, 'a');
        EXPECT_EQ(describe(parse("[\"" + before + R"(\ud800\\ud800\ud83d\ude00\udc00")" + "]")),
                  "[\"" + before + R"(\xef\xbf\xbd\x5cud800\xf0\x9f\x98\x80\xef\xbf\xbd")" + "]")
            << length;
    }
}

TEST(ParseJson, ObjectMembersAreSetInDocumentOrderIntoASortedMap) {
    const Var value = parse(R"({"b":1,"a":2,"c":3,"a":4})");
    ASSERT_EQ(value.type(), uint32_t(Var::MapType));
    core::Map map = core::cast::to<core::Map>(value, true);
    EXPECT_TRUE(map.sorted);
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(describe(value), "{a:i32:4,b:i32:1,c:i32:3}");
    map.sorted = false;  // insertion order: the later "a" replaced the value where it stood
    EXPECT_EQ(describe(Var(map)), "{b:i32:1,a:i32:4,c:i32:3}");
}

// Numbers are read exactly: the nearest double, as a correctly rounding reader gives it, also
// where a quick approximation is off by one unit in the last place.
class ParseJsonPrecision : public ::testing::TestWithParam<const char*> {};

TEST_P(ParseJsonPrecision, MatchesCorrectRounding) {
    const std::string text = GetParam();
    double expected = 0;
    ASSERT_EQ(std::from_chars(text.data(), text.data() + text.size(), expected).ec, std::errc());
    const Var value = parse(text);
    ASSERT_EQ(value.type(), uint32_t(Var::Real64));
    EXPECT_EQ(shortestReal(core::cast::to<double>(value, true)), shortestReal(expected));
}

INSTANTIATE_TEST_SUITE_P(Numbers, ParseJsonPrecision,
                         ::testing::Values("2.2250738585072011e-308", "7.038531e-26", "0.1", "3.141592653589793",
                                           "1.00000000000000011102230246251565404236316680908203125",
                                           "1.00000000000000011102230246251565404236316680908203126",
                                           "9007199254740993.0", "4.9406564584124654e-324",
                                           "123456789012345678901234567890e-10", "8.98846567431158e307"),
                         testing_support::NameBy());

TEST(ParseJson, NullIsACopyOfTheCallersValue) {
    EXPECT_EQ(describe(parse("[null,{\"n\":null}]", Var(int32_t(7)))), "[i32:7,{n:i32:7}]");
    EXPECT_EQ(describe(parse("null", Var())), "null");

    std::atomic<int> destroyed{0};
    const Var::ObjectRef probe = object::make_shared<testing_support::ProbeObject>(&destroyed);
    const Var nullValue(probe);
    const uint32_t before = probe->controlRecord->strongCount.load();
    {
        const Var value = parse("[null,null,{\"a\":null}]", nullValue);
        EXPECT_EQ(describe(value), "[obj:some,obj:some,{a:obj:some}]");
        const core::List list = core::cast::to<core::List>(value, true);
        EXPECT_EQ(core::cast::to<Var::ObjectRef>(list.content().elements[0], true).get(), probe.get());
        EXPECT_EQ(probe->controlRecord->strongCount.load(), before + 3);
    }
    EXPECT_EQ(probe->controlRecord->strongCount.load(), before);
    EXPECT_EQ(destroyed.load(), 0);
}

// ---- failures ----

const std::string kLocation = testing_support::engineLocation("src/objects/impl/parse_json", "object::parseJson");

struct FailureCase {
    std::string_view text;
    const char* message;
};

class ParseJsonFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ParseJsonFailure, LogsOneWarningAndGivesNull) {
    const FailureCase& c = GetParam();
    testing_support::LocatedLogCapture capture;
    EXPECT_EQ(parse(c.text).type(), uint32_t(Var::Null));
    const std::vector<testing_support::CapturedLine> lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, uint32_t(core::Log::WARNING));
    EXPECT_THAT(lines[0].text, ::testing::StartsWith(kLocation));
    EXPECT_EQ(lines[0].text.substr(kLocation.size()), c.message);
}

// A 100-byte text whose fault ("x") is at byte 40.
constexpr std::string_view kHundredBytes =
    R"(["abcdefghijklmnopqrstuvwxyz0123456789",x,"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz012"])";
static_assert(kHundredBytes.size() == 100 && kHundredBytes[40] == 'x');

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseJsonFailure,
    ::testing::Values(
        FailureCase{""sv, R"(Failed to parse JSON string at offset 0 around (">|<"): The document is empty.)"},
        FailureCase{"   "sv, R"(Failed to parse JSON string at offset 3 around ("   >|<"): The document is empty.)"},
        FailureCase{"/* c */ // d"sv,
                    R"(Failed to parse JSON string at offset 12 around ("/* c */ // d>|<"): The document is empty.)"},
        FailureCase{"{} {}"sv,
                    R"(Failed to parse JSON string at offset 3 around ("{} >|<{}"): The document root must not be followed by other values.)"},
        FailureCase{"{\"a\":}"sv, R"(Failed to parse JSON string at offset 5 around ("{"a":>|<}"): Invalid value.)"},
        // A text that opens with a closing bracket or a separator holds an invalid value.
        FailureCase{"]"sv, R"(Failed to parse JSON string at offset 0 around (">|<]"): Invalid value.)"},
        FailureCase{" /**/ }"sv, R"(Failed to parse JSON string at offset 6 around (" /**/ >|<}"): Invalid value.)"},
        FailureCase{",1"sv, R"(Failed to parse JSON string at offset 0 around (">|<,1"): Invalid value.)"},
        FailureCase{":"sv, R"(Failed to parse JSON string at offset 0 around (">|<:"): Invalid value.)"},
        FailureCase{"[1,,2]"sv, R"(Failed to parse JSON string at offset 3 around ("[1,>|<,2]"): Invalid value.)"},
        FailureCase{"[,]"sv, R"(Failed to parse JSON string at offset 1 around ("[>|<,]"): Invalid value.)"},
        FailureCase{"[1 2]"sv,
                    R"(Failed to parse JSON string at offset 3 around ("[1 >|<2]"): Missing a comma or ']' after an array element.)"},
        FailureCase{"{\"a\" 1}"sv,
                    R"(Failed to parse JSON string at offset 5 around ("{"a" >|<1}"): Missing a colon after a name of object member.)"},
        FailureCase{"{1:2}"sv,
                    R"(Failed to parse JSON string at offset 1 around ("{>|<1:2}"): Missing a name for object member.)"},
        FailureCase{"{\"a\":1 \"b\":2}"sv,
                    R"(Failed to parse JSON string at offset 7 around ("{"a":1 >|<"b":2}"): Missing a comma or '}' after an object member.)"},
        FailureCase{"\"abc"sv,
                    R"(Failed to parse JSON string at offset 4 around (""abc>|<"): Missing a closing quotation mark in string.)"},
        FailureCase{"\"\\x\""sv,
                    R"(Failed to parse JSON string at offset 1 around ("">|<\x""): Invalid escape character in string.)"},
        // A lone surrogate before a fault: the fault keeps its offset, and the window shows the text
        // as it came.
        FailureCase{"[\"\\ud83d\\u12\"]"sv,
                    R"(Failed to parse JSON string at offset 8 around ("["\ud83d>|<\u12"]"): Incorrect hex digit after \u escape in string.)"},
        FailureCase{"\"\\u12\""sv,
                    R"(Failed to parse JSON string at offset 1 around ("">|<\u12""): Incorrect hex digit after \u escape in string.)"},
        FailureCase{"1e400"sv,
                    R"(Failed to parse JSON string at offset 0 around (">|<1e400"): Number too big to be stored in double.)"},
        FailureCase{"-1e400"sv,
                    R"(Failed to parse JSON string at offset 0 around (">|<-1e400"): Number too big to be stored in double.)"},
        FailureCase{"1."sv, R"(Failed to parse JSON string at offset 2 around ("1.>|<"): Miss fraction part in number.)"},
        FailureCase{"1e"sv, R"(Failed to parse JSON string at offset 2 around ("1e>|<"): Miss exponent in number.)"},
        FailureCase{"nan"sv, R"(Failed to parse JSON string at offset 1 around ("n>|<an"): Invalid value.)"},
        FailureCase{"tru"sv, R"(Failed to parse JSON string at offset 3 around ("tru>|<"): Invalid value.)"},
        // The text's construction drops the stray byte: nothing is left.
        FailureCase{"\xFF"sv, R"(Failed to parse JSON string at offset 0 around (">|<"): The document is empty.)"},
        // ... and a lead byte takes the quote after it along, so the string is left open.
        FailureCase{"\"x\xC3\""sv,
                    R"(Failed to parse JSON string at offset 2 around (""x>|<"): Missing a closing quotation mark in string.)"},
        // Faults of the relaxed syntax: an unterminated block comment, a lone slash.
        FailureCase{"/* open"sv, R"(Failed to parse JSON string at offset 7 around ("/* open>|<"): Unspecific syntax error.)"},
        FailureCase{"/"sv, R"(Failed to parse JSON string at offset 1 around ("/>|<"): Unspecific syntax error.)"},
        FailureCase{"[1 /x]"sv, R"(Failed to parse JSON string at offset 4 around ("[1 />|<x]"): Unspecific syntax error.)"},
        // The byte-order mark counts in the windows but not in the offset.
        FailureCase{"\xEF\xBB\xBF{\"a\":}"sv,
                    "Failed to parse JSON string at offset 5 around (\"\xEF\xBB\xBF{\"a\":>|<}\"): Invalid value."},
        FailureCase{"\xEF\xBB\xBF[\"abcdefghijklmnop\" 1]"sv,
                    R"(Failed to parse JSON string at offset 20 around ("...cdefghijklmnop" >|<1]"): Missing a comma or ']' after an array element.)"},
        FailureCase{"\xEF\xBB\xBF"sv, "Failed to parse JSON string at offset 0 around (\"\xEF\xBB\xBF>|<\"): The document is empty."},
        // Windows of 16 bytes, with "..." where the text goes on.
        FailureCase{kHundredBytes,
                    R"(Failed to parse JSON string at offset 40 around ("...wxyz0123456789",>|<x,"ABCDEFGHIJKLM..."): Invalid value.)"},
        FailureCase{"[\"0123456789abc\",x]"sv,
                    R"(Failed to parse JSON string at offset 17 around ("..."0123456789abc",>|<x]"): Invalid value.)"},
        FailureCase{"[\"0123456789ab\",x]"sv,
                    R"(Failed to parse JSON string at offset 16 around ("["0123456789ab",>|<x]"): Invalid value.)"},
        FailureCase{"[x,\"0123456789a\"]"sv,
                    R"(Failed to parse JSON string at offset 1 around ("[>|<x,"0123456789a"]"): Invalid value.)"},
        FailureCase{"[x,\"0123456789abc\"]"sv,
                    R"(Failed to parse JSON string at offset 1 around ("[>|<x,"0123456789abc..."): Invalid value.)"},
        // Windows are cut by bytes; a character cut in two loses its stray half.
        FailureCase{"[\"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\",x]"sv,
                    "Failed to parse JSON string at offset 20 around (\"...\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                    "\xC3\xA9\xC3\xA9\",>|<x]\"): Invalid value."}),
    testing_support::NameBy(&FailureCase::text));

// ---- numbers beyond real64, read as infinities ----

struct HugeCase {
    std::string text;
    const char* value;  // as describe() writes it
};

std::string digits(size_t count) { return "1" + std::string(count - 1, '0'); }

class ParseJsonHugeNumbers : public ::testing::TestWithParam<HugeCase> {};

// What the reader refuses as beyond real64 is the infinity of its sign; what it stands for when
// it is a real (a zero with a huge exponent) is that real; every other value, and every text that
// only looks like such a number, reads as ever.
TEST_P(ParseJsonHugeNumbers, ReadAsTheirValues) {
    const HugeCase& c = GetParam();
    testing_support::LogCapture capture;
    EXPECT_EQ(describe(object::parseJson(core::String(c.text), emptyObject(), object::HugeNumbers::Infinite)), c.value);
    EXPECT_EQ(capture.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseJsonHugeNumbers,
    ::testing::Values(
        HugeCase{"1e400", "f64:inf"}, HugeCase{"-1e400", "f64:-inf"}, HugeCase{"1E+309", "f64:inf"},
        HugeCase{"0e400", "f64:0"}, HugeCase{"-0.000e999", "f64:-0"}, HugeCase{digits(400), "f64:inf"},
        HugeCase{"-" + digits(310), "f64:-inf"}, HugeCase{"1e308", "f64:1e+308"},
        // After the first, every later one; strings, keys and comments that spell one stay text.
        HugeCase{"{\"1e400\":[1e400, 2,\"-1e400\" /* 1e400 */,-1e999,1.5,true,null],\"b\":1e400}",
                 "{1e400:[f64:inf,i32:2,\"-1e400\",f64:-inf,f64:1.5,true,obj:none],b:f64:inf}"},
        HugeCase{"[\"\\\"1e400\",1e400]", "[\"\"1e400\",f64:inf]"},
        // The byte-order mark before the text, a lone surrogate before the number.
        HugeCase{"\xEF\xBB\xBF[\"\\ud800\",1e400]", "[\"\\xef\\xbf\\xbd\",f64:inf]"}),
    [](const ::testing::TestParamInfo<HugeCase>& info) { return "Case" + std::to_string(info.index); });

TEST(ParseJsonHugeNumbers, AFaultAfterOneIsStillReportedWhereItIs) {
    testing_support::LocatedLogCapture capture;
    EXPECT_EQ(object::parseJson(core::String("[1e400,x]"), emptyObject(), object::HugeNumbers::Infinite).type(),
              uint32_t(Var::Null));
    const std::vector<testing_support::CapturedLine> lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text.substr(kLocation.size()),
              R"(Failed to parse JSON string at offset 7 around ("[1e400,>|<x]"): Invalid value.)");
}

// ---- values as written ----

struct WrittenCase {
    std::string_view text;
    std::vector<const char*> path;
    std::string_view written;
};

class JsonValueText : public ::testing::TestWithParam<WrittenCase> {};

TEST_P(JsonValueText, IsTheValueAsWritten) {
    const WrittenCase& c = GetParam();
    const core::String text{std::string(c.text)};
    std::string written;
    switch (c.path.size()) {
        case 1: written = object::jsonValueText(text, {c.path[0]}).toStdString(); break;
        case 2: written = object::jsonValueText(text, {c.path[0], c.path[1]}).toStdString(); break;
        default: FAIL() << "paths of one or two keys";
    }
    EXPECT_EQ(written, c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonValueText,
    ::testing::Values(
        WrittenCase{R"({"id":1e400,"method":"m"})", {"id"}, "1e400"},
        WrittenCase{R"({"id":"x\ud800"})", {"id"}, R"("x\ud800")"},
        WrittenCase{R"({"id":"a\u0041\"}\\"})", {"id"}, R"("a\u0041\"}\\")"},
        WrittenCase{"{ \"id\" /* c */ :\n -0 , \"b\":2}", {"id"}, "-0"},
        WrittenCase{R"({"a":{"id":3},"id":[1, {"x":"]"}],"z":{}})", {"id"}, R"([1, {"x":"]"}])"},
        // The last of two members counts, as in the value; a key may be written with escapes.
        WrittenCase{R"({"id":1,"id":2.50})", {"id"}, "2.50"},
        WrittenCase{R"({"\u0069d":"q"})", {"id"}, R"("q")"},
        WrittenCase{R"({"i\ud800d":1,"id":true,})", {"id"}, "true"},
        WrittenCase{"\xEF\xBB\xBF{\"id\":null}", {"id"}, "null"},
        WrittenCase{R"({"method":"$/cancelRequest","params":{"id":"x\udc00"}})", {"params", "id"}, R"("x\udc00")"},
        WrittenCase{R"({"id":1,"params":{"text":"\"id\":2"}})", {"params", "id"}, ""},
        // Nothing when the path leads nowhere.
        WrittenCase{R"({"idx":1})", {"id"}, ""}, WrittenCase{R"([{"id":1}])", {"id"}, ""},
        WrittenCase{R"({"params":[{"id":1}]})", {"params", "id"}, ""}, WrittenCase{"", {"id"}, ""},
        WrittenCase{R"({"id")", {"id"}, ""}),
    [](const ::testing::TestParamInfo<WrittenCase>& info) { return "Case" + std::to_string(info.index); });

// ---- nesting ----

std::string repeated(std::string_view piece, size_t count) {
    std::string out;
    out.reserve(piece.size() * count);
    for (size_t i = 0; i < count; ++i) out += piece;
    return out;
}

// The depth of nested single-element lists or single-member maps, walked without recursion.
size_t nestingDepth(const Var& root) {
    size_t depth = 0;
    Var current = root;
    while (current.type() == Var::ListType || current.type() == Var::MapType) {
        ++depth;
        Var next;
        if (current.type() == Var::ListType) {
            const core::List list = core::cast::to<core::List>(current, true);
            if (list.size() != 0) next = list.content().elements.front();
        } else {
            const core::Map map = core::cast::to<core::Map>(current, true);
            if (map.size() != 0) next = map.get("a");
        }
        if (!next.isValid()) break;
        current = next;
    }
    return depth;
}

struct DepthCase {
    const char* name;
    const char* open;    // the opening text of `levels` levels
    const char* close;   // their closing text
    size_t levels;
    const char* inner;   // the innermost value, of `innerLevels` levels
    size_t innerLevels;
};

const DepthCase kDepthCases[] = {
    {"arrays", "[", "]", 1, "[]", 1},
    {"objects", "{\"a\":", "}", 1, "{}", 1},
    {"alternating", "[{\"a\":", "}]", 2, "[{}]", 2},
};

TEST(ParseJsonNesting, DeepestAcceptedLevel) {
    testing_support::LogCapture capture;
    for (const DepthCase& c : kDepthCases) {
        SCOPED_TRACE(c.name);
        const size_t pieces = (object::kJsonNestingLimit - c.innerLevels) / c.levels;
        ASSERT_EQ(pieces * c.levels + c.innerLevels, 512u);
        const std::string text = repeated(c.open, pieces) + c.inner + repeated(c.close, pieces);
        EXPECT_EQ(nestingDepth(parse(text)), 512u);
    }
    EXPECT_EQ(capture.count(), 0u);
}

TEST(ParseJsonNesting, OneLevelMoreIsRefused) {
    testing_support::LogCapture capture;
    const std::string arrays = repeated("[", 513) + repeated("]", 513);
    EXPECT_EQ(parse(arrays).type(), uint32_t(Var::Null));
    const std::string objects = repeated("{\"a\":", 512) + "{}" + repeated("}", 512);
    EXPECT_EQ(parse(objects).type(), uint32_t(Var::Null));
    EXPECT_EQ(capture.texts(),
              (std::vector<std::string>{
                  R"(Failed to parse JSON string at offset 512 around ("...[[[[[[[[[[[[[[[[>|<[]]]]]]]]]]]]]]]..."): Nesting deeper than 512 levels)",
                  R"(Failed to parse JSON string at offset 2560 around ("...:{"a":{"a":{"a":>|<{}}}}}}}}}}}}}}}..."): Nesting deeper than 512 levels)"}));
}

TEST(ParseJsonNesting, DepthIsTheOpenLevelsNotTheirTotal) {
    testing_support::LogCapture capture;
    const std::string deep511 = repeated("[", 511) + repeated("]", 511);
    const Var value = parse("[" + deep511 + "," + deep511 + "," + deep511 + "]");
    ASSERT_EQ(value.type(), uint32_t(Var::ListType));
    EXPECT_EQ(core::cast::to<core::List>(value, true).size(), 3u);
    EXPECT_EQ(capture.count(), 0u);

    const std::string deep512 = repeated("[", 512) + repeated("]", 512);
    EXPECT_EQ(parse("[" + deep511 + "," + deep512 + "]").type(), uint32_t(Var::Null));
    const std::vector<std::string> texts = capture.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Failed to parse JSON string at offset 1535 around (\"...[[[[[[[[[[[[[[[[>|<[]]]]]]]]]]]]]]]...\"): "
                        "Nesting deeper than 512 levels");
}

TEST(ParseJsonNesting, HundredThousandLevelsAreRefusedWithoutCrashing) {
    testing_support::LogCapture capture;
    EXPECT_EQ(parse(repeated("[", 100000)).type(), uint32_t(Var::Null));
    EXPECT_EQ(parse(repeated("{\"a\":", 100000)).type(), uint32_t(Var::Null));
    EXPECT_EQ(parse(repeated("[{\"a\":", 50000) + repeated("}]", 50000)).type(), uint32_t(Var::Null));
    EXPECT_EQ(capture.texts(),
              (std::vector<std::string>{
                  R"(Failed to parse JSON string at offset 512 around ("...[[[[[[[[[[[[[[[[>|<[[[[[[[[[[[[[[[[..."): Nesting deeper than 512 levels)",
                  R"(Failed to parse JSON string at offset 2560 around ("...:{"a":{"a":{"a":>|<{"a":{"a":{"a":{..."): Nesting deeper than 512 levels)",
                  R"(Failed to parse JSON string at offset 1536 around ("..."a":[{"a":[{"a":>|<[{"a":[{"a":[{"a..."): Nesting deeper than 512 levels)"}));
}

// ---- threads ----

std::string sampleDocument(int items) {
    std::string text = R"({"jsonrpc":"2.0","id":17,"result":{"isIncomplete":false,"items":[)";
    for (int i = 0; i < items; ++i) {
        if (i > 0) text += ",";
        const std::string n = std::to_string(i);
        text += R"({"label":"symbol_)" + n + R"(","kind":3,"big":)" + std::to_string(4000000000ull + i) +
                R"(,"neg":-)" + std::to_string(5000000000ull + i) + R"(,"real":)" + n + R"(.25,"doc":"line\n\"q\" \u00e9",)" +
                R"("range":{"start":{"line":41,"character":4},"end":{"line":41,"character":9}},"none":null})";
    }
    return text + "]}}";
}

TEST(ParseJson, ReentrantFromSeveralThreads) {
    testing_support::LogCapture capture;
    const std::string good = sampleDocument(60);
    const std::string bad = sampleDocument(3) + "]";
    const std::string expected = describe(parse(good));
    ASSERT_EQ(expected.rfind("{id:i32:17,jsonrpc:\"2.0\",result:{isIncomplete:false,items:[{big:u32:4000000000,", 0), 0u);
    ASSERT_EQ(capture.count(), 0u);

    constexpr int kThreads = 8;
    constexpr int kRounds = 20;
    std::atomic<int> mismatches{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                if (describe(parse(good)) != expected) mismatches.fetch_add(1);
                if (parse(bad).type() == Var::Null) failures.fetch_add(1);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(failures.load(), kThreads * kRounds);
    const std::vector<std::string> texts = capture.texts();
    ASSERT_EQ(texts.size(), size_t(kThreads * kRounds));
    for (const std::string& text : texts) EXPECT_EQ(text, texts.front());
    EXPECT_THAT(texts.front(), ::testing::EndsWith("): The document root must not be followed by other values."));
}

}  // namespace
