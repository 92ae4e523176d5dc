// Tests of the JSON-like text forms: the style record, the writers of values, lists, maps and
// math types, the quoted and summary forms, map key texts, and the compact form's JSON validity.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/param_name.h"
#include "core/impl/xml_node_props.h"
#include "core/map_key.h"
#include "core/math_text.h"
#include "core/text_style.h"
#include "core/var.h"

using core::List;
using core::Map;
using core::String;
using core::TextStyle;
using core::Var;

namespace {

// An object whose text the test chooses, so that quotes, backticks and placeholders can be sent
// through the writers.
class Named : public object::BASEOBJ {
public:
    explicit Named(std::string text) : m_text(std::move(text)) {}
    // Fills the caller's string and returns it, which lets the result be used directly in an
    // expression.
    core::String& toString(core::String& text) const override {
        text = String(m_text);
        return text;
    }

private:
    std::string m_text;
};

Var::ObjectRef named(const std::string& text) { return object::make_shared<Named>(text); }

List listOf(std::initializer_list<Var> values) {
    List list;
    for (const Var& value : values) list.append(value);
    return list;
}

std::string text(const String& s) { return s.toStdString(); }

// --- the style ---

struct StyleCase {
    // The first five fields are the arguments of the TextStyle constructor in its own order. The
    // remaining ones are the expected results.
    int32_t indentSize;
    uint32_t newLines, structures, invalidKeys, spaces;
    const char* indent;
    const char* separator;
    const char* colon;
    const char* newline;
    // Kept apart from the inputs because out-of-range choices change: structures 2 and invalidKeys
    // 3 must both come out as 0.
    uint32_t wantStructures, wantInvalidKeys;
    bool strict;
};

class StyleFromOptions : public testing::TestWithParam<StyleCase> {};

// The style is worked out once from the numbers, so the writers can use ready-made texts for
// separators and line breaks.
TEST_P(StyleFromOptions, FillsEveryField) {
    const StyleCase& c = GetParam();
    const TextStyle style(c.indentSize, c.newLines, c.structures, c.invalidKeys, c.spaces);
    EXPECT_EQ(text(style.indent), c.indent);
    EXPECT_EQ(text(style.separator), c.separator);
    EXPECT_EQ(text(style.colon), c.colon);
    EXPECT_EQ(text(style.newline), c.newline);
    EXPECT_EQ(style.structures, c.wantStructures);
    EXPECT_EQ(style.invalidKeys, c.wantInvalidKeys);
    EXPECT_EQ(style.strictJson, c.strict);
}

// An indentation of -1 gives a tab. Line breaks 0, 1 and 2 mean LF, CR LF and none. Spaces is a
// set of bits: 1 puts a space before the colon, 2 after it and 4 after a comma, so 6 gives ": "
// and, on one line, ", ". In these rows strict is true exactly where there are no line breaks and
// no spaces.
INSTANTIATE_TEST_SUITE_P(
    TextStyle, StyleFromOptions,
    testing::Values(
        // human readable, to string, the message form
        StyleCase{-1, 0, 0, 0, 6, "\t", ",", ": ", "\n", 0, 0, false},
        StyleCase{0, 2, 0, 2, 6, "", ", ", ": ", "", 0, 2, false},
        StyleCase{0, 2, 0, 0, 0, "", ",", ":", "", 0, 0, true},
        StyleCase{0, 2, 0, 1, 0, "", ",", ":", "", 0, 1, true},
        StyleCase{0, 2, 0, 0, 6, "", ", ", ": ", "", 0, 0, false},
        // indentation: capped at 8, nothing on one line, spaces for a comma only on one line
        StyleCase{20, 0, 0, 0, 0, "        ", ",", ":", "\n", 0, 0, false},
        StyleCase{5, 2, 0, 0, 0, "", ",", ":", "", 0, 0, true},
        StyleCase{3, 1, 0, 0, 4, "   ", ",", ":", "\r\n", 0, 0, false},
        StyleCase{0, 7, 0, 0, 1, "", ",", " :", "\n", 0, 0, false},
        // out-of-range choices count as 0
        StyleCase{0, 0, 2, 3, 3, "", ",", " : ", "\n", 0, 0, false},
        StyleCase{0, 0, 1, 2, 2, "", ",", ": ", "\n", 1, 2, false}),
    testing_support::NameBy(&StyleCase::indentSize, &StyleCase::newLines, &StyleCase::structures,
                            &StyleCase::invalidKeys, &StyleCase::spaces));

TEST(TextStyle, NestedAddsOneIndentationToTheLineBreakOnly) {
    // Two nested calls add two indentations of two spaces to the CR LF, giving four. The
    // indentation itself must stay at two, or deeper levels would grow faster and faster.
    const TextStyle style(2, 1, 1, 1, 7);
    const TextStyle deeper = style.nested().nested();
    EXPECT_EQ(text(deeper.newline), "\r\n    ");
    EXPECT_EQ(text(deeper.indent), "  ");
    EXPECT_EQ(text(deeper.separator), text(style.separator));
    EXPECT_EQ(text(deeper.colon), text(style.colon));
    EXPECT_EQ(deeper.structures, 1u);
    EXPECT_EQ(deeper.invalidKeys, 1u);
    EXPECT_EQ(text(style.newline), "\r\n");  // the original is unchanged
}

// --- math types ---

TEST(MathText, Vec2AsObjectAndAsArray) {
    const core::Vec2 v(1.2f, 3.4f);
    // The five numbers are indentation, line breaks, structures, invalid keys and spaces, as in
    // the style. Structures 0 writes a vector as an object and 1 as an array.
    EXPECT_EQ(text(core::toJson(v, 4, 0, 0, 0, 6)), "{\n    \"x\": 1.2,\n    \"y\": 3.4\n}");
    EXPECT_EQ(text(core::toJson(v, 4, 0, 1, 0, 6)), "[\n    1.2,\n    3.4\n]");
}

// The plain text form is one line with a space after commas and colons. Default values show here
// too: the quaternion has w 1, the matrix is the identity and the transform's scale is 1.
TEST(MathText, ToStringForms) {
    EXPECT_EQ(text(core::toString(core::Vec3(1, 2, 3))), "{\"x\": 1, \"y\": 2, \"z\": 3}");
    EXPECT_EQ(text(core::toString(core::Vec4(1, 2, 3, 4))), "{\"x\": 1, \"y\": 2, \"z\": 3, \"w\": 4}");
    EXPECT_EQ(text(core::toString(core::Quat())), "{\"x\": 0, \"y\": 0, \"z\": 0, \"w\": 1}");
    EXPECT_EQ(text(core::toString(core::Mat4())), "[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]");
    EXPECT_EQ(text(core::toString(core::Transform())),
              "{\"translation\": {\"x\": 0, \"y\": 0, \"z\": 0}, \"rotation\": {\"x\": 0, \"y\": 0, \"z\": 0, "
              "\"w\": 1}, \"scale\": {\"x\": 1, \"y\": 1, \"z\": 1}}");
    // General notation, six significant digits, the texts of the non-finite values.
    EXPECT_EQ(text(core::toString(core::Vec2(1234567.0f, std::numeric_limits<float>::infinity()))),
              "{\"x\": 1.23457e+06, \"y\": Inf}");
}

TEST(MathText, Mat4IsInStorageOrderAndAlwaysAnArray) {
    core::Mat4 m(false);
    // Numbering the elements by position makes a transposed or reordered output visible, which the
    // identity matrix would hide. The loop sets all sixteen, so the starting content does not
    // matter.
    for (int i = 0; i < 16; ++i) m.M[i] = static_cast<float>(i);
    EXPECT_EQ(text(core::toJson(m, 0, 2, 0, 0, 0)), "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15]");
    // Asking for objects or arrays makes no difference to a matrix, so both calls must give the
    // same text.
    EXPECT_EQ(text(core::toJson(m, 0, 2, 1, 0, 0)), text(core::toJson(m, 0, 2, 0, 0, 0)));
}

// With structures set to 1 the transform stays an object with named members, and just the vectors
// inside it turn into arrays.
TEST(MathText, StructuresReachNestedVectorsButNotTheOuterForms) {
    const core::Transform t;
    EXPECT_EQ(text(core::toJson(t, 0, 2, 1, 0, 0)), "{\"translation\":[0,0,0],\"rotation\":[0,0,0,1],\"scale\":[1,1,1]}");
    EXPECT_EQ(text(core::toJson(t, 2, 0, 1, 0, 2)),
              "{\n  \"translation\": [\n    0,\n    0,\n    0\n  ],\n  \"rotation\": [\n    0,\n    0,\n    0,\n    1\n"
              "  ],\n  \"scale\": [\n    1,\n    1,\n    1\n  ]\n}");
    // The list hands the choice on to its elements, so a vector inside it is written as [1,2] too.
    List list = listOf({Var(core::Vec2(1, 2))});
    EXPECT_EQ(text(list.toJson(0, 2, 1, 0, 0)), "[[1,2]]");
}

TEST(MathText, VertexWritesColourDigitsAndBoneBytes) {
    core::Vertex v;
    // A vertex writes its colour as # and eight lowercase hex digits. A colour value by itself is
    // written with 0x instead, as a later test shows.
    v.color.fromUInt32(0x12ab34cdu);
    // Bytes must come out as numbers: written as characters, 1, 2 and 3 would be control codes.
    v.bone_weights = {128, 127, 0, 0};
    v.bone_indices = {1, 2, 3, 255};
    EXPECT_EQ(text(core::toJson(v, 0, 2, 1, 0, 0)),
              "{\"position\":[0,0,0],\"color\":\"#12ab34cd\",\"texcoord0\":[0,0],\"normal\":[0,0,1],"
              "\"tangent\":[1,0,0],\"binormal\":[0,-1,0],\"bone_weights\":[128,127,0,0],\"bone_indices\":[1,2,3,255]}");
    // With line breaks the bone arrays' members sit two levels in, their bracket one level in.
    const std::string lines = text(core::toJson(v, 1, 0, 1, 0, 0));
    // Looks for the end of the text alone, which also shows that the bone indices are the last
    // member and have no comma after them.
    EXPECT_NE(lines.find("\"bone_indices\":[\n  1,\n  2,\n  3,\n  255\n ]\n}"), std::string::npos) << lines;
}

// --- lists and maps ---

TEST(ContainerText, CompactMapOfAList) {
    Map map;
    map.set("a", Var(listOf({Var(1), Var(2)})));
    EXPECT_EQ(text(Var(map).toJson(0, 2, 0, 0, 0)), "{\"a\":[1,2]}");
}

TEST(ContainerText, NestedListsWithTabs) {
    const List inner = listOf({Var(1)});
    const List outer = listOf({Var(inner)});
    // The indentation -1 gives one tab per level: the inner bracket has one, its element two, and
    // each closing bracket goes back to the depth of its opening line.
    EXPECT_EQ(text(outer.toJson(-1, 0, 0, 0, 6)), "[\n\t[\n\t\t1\n\t]\n]");
}

TEST(ContainerText, EmptyContainersInEveryStyle) {
    const int32_t indents[] = {-1, 0, 4};
    const uint32_t newLines[] = {0, 1, 2};
    // A map that once had an entry must look the same after clear as one that was never filled.
    Map emptied;
    emptied.set("x", Var(1));
    emptied.clear();
    for (int32_t indent : indents) {
        for (uint32_t lines : newLines) {
            for (uint32_t spaces : {0u, 7u}) {
                // An empty container has no line break between its brackets, whatever the style.
                // The loops try 3 indentations, 3 line breaks and 2 space settings, 18 styles in
                // all.
                EXPECT_EQ(text(List().toJson(indent, lines, 0, 0, spaces)), "[]");
                EXPECT_EQ(text(Map().toJson(indent, lines, 0, 0, spaces)), "{}");
                EXPECT_EQ(text(emptied.toJson(indent, lines, 0, 0, spaces)), "{}");
            }
        }
    }
}

// Choice 0 turns integer keys into text names. The integer 0 would then clash with the text key
// "0", so it is left out and the text entry stays. Choice 1 drops integer keys, and choice 2
// writes them without quotes, so both entries for 0 remain.
TEST(ContainerText, IntegerKeysConvertSkipOrKeep) {
    Map map;
    map.set(int64_t(0), Var("number"));
    map.set("0", Var("text"));
    map.set(int64_t(1), Var("another_number"));
    EXPECT_EQ(text(map.toJson(4, 0, 0, 0, 6)), "{\n    \"1\": \"another_number\",\n    \"0\": \"text\"\n}");
    EXPECT_EQ(text(map.toJson(4, 0, 0, 1, 6)), "{\n    \"0\": \"text\"\n}");
    EXPECT_EQ(text(map.toJson(4, 0, 0, 2, 6)),
              "{\n    0: \"number\",\n    1: \"another_number\",\n    \"0\": \"text\"\n}");
    // The plain text form keeps integer keys unquoted, so it loses no entry but is not JSON.
    EXPECT_EQ(text(map.toString()), "{0: \"number\", 1: \"another_number\", \"0\": \"text\"}");
    EXPECT_EQ(map.toString(), core::cast::to<String>(Var(map), false));
}

TEST(ContainerText, MapWhoseEntriesAreAllLeftOut) {
    Map map;
    map.set(int64_t(-3), Var(1));
    map.set(int64_t(7), Var(2));
    // The map does have entries, so the line break before the closing bracket is written even
    // though both were skipped. A truly empty map gives {} in the same style.
    EXPECT_EQ(text(map.toJson(2, 0, 0, 1, 0)), "{\n}");
    EXPECT_EQ(text(map.toJson(2, 2, 0, 1, 0)), "{}");
    EXPECT_EQ(text(map.toJson(2, 2, 0, 0, 0)), "{\"-3\":1,\"7\":2}");
}

TEST(ContainerText, InsertionOrderWhenNotSorted) {
    Map map;
    map.set("b", Var(1));
    map.set("a", Var(2));
    // Sorting is the default, so "a" comes first although it was added second. Clearing the flag
    // afterwards brings back the order of insertion, so the map still knows it.
    EXPECT_EQ(text(map.toJson(0, 2, 0, 0, 0)), "{\"a\":2,\"b\":1}");
    map.sorted = false;
    EXPECT_EQ(text(map.toJson(0, 2, 0, 0, 0)), "{\"b\":1,\"a\":2}");
}

TEST(ContainerText, ListToStringIsTheStringConversion) {
    const List list = listOf({Var(1), Var("x"), Var(2.5), Var()});
    // Null is written as nothing in this form, which leaves a bare separator before the bracket.
    // The strict form writes null there instead.
    EXPECT_EQ(text(list.toString()), "[1, \"x\", 2.5, ]");
    EXPECT_EQ(list.toString(), core::cast::to<String>(Var(list), false));
}

TEST(ContainerText, SpaceAfterCommaOnlyOnOneLine) {
    const List list = listOf({Var(1), Var(2)});
    // With line breaks the space after the comma is dropped, as it would end up at the end of a
    // line. An indentation of 0 still breaks lines.
    EXPECT_EQ(text(list.toJson(0, 0, 0, 0, 4)), "[\n1,\n2\n]");
    EXPECT_EQ(text(list.toJson(0, 2, 0, 0, 4)), "[1, 2]");
}

// --- values ---

TEST(VarText, ObjectsQuotedUnlessKeysAreKept) {
    const Var object(named("`Thing` 'a'"));
    // Keeping invalid keys also leaves objects without quotes. In the other forms the object's
    // text is quoted, and backticks and apostrophes pass through without escapes. An object value
    // with nothing in it gives the bare word null.
    EXPECT_EQ(text(object.toJson(0, 2, 0, 2, 6)), "`Thing` 'a'");
    EXPECT_EQ(text(object.toJson(-1, 0, 0, 0, 6)), "\"`Thing` 'a'\"");
    EXPECT_EQ(text(Var(Var::ObjectRef()).toJson(-1, 0, 0, 0, 6)), "null");
}

TEST(VarText, DisplayFormsOfScalars) {
    // The display form shows null as an empty text and NaN by name, neither of which is JSON. The
    // compact form writes null for both.
    EXPECT_EQ(text(Var().toJson(-1, 0, 0, 0, 6)), "");
    EXPECT_EQ(text(Var(true).toJson(-1, 0, 0, 0, 6)), "true");
    EXPECT_EQ(text(Var(std::numeric_limits<double>::quiet_NaN()).toJson(-1, 0, 0, 0, 6)), "NaN");
    EXPECT_EQ(text(Var("a\"b\\c\n").toJson(-1, 0, 0, 0, 6)), "\"a\\\"b\\\\c\\n\"");
    // The first number is the high half of the identifier and is printed first.
    EXPECT_EQ(text(Var(core::Uuid(1, 2)).toJson(-1, 0, 0, 0, 6)), "\"00000000-0000-0001-0000-000000000002\"");
    core::Color color;
    color.fromUInt32(0x11223344u);
    EXPECT_EQ(text(Var(color).toJson(-1, 0, 0, 0, 6)), "0x11223344");
}

TEST(VarText, QuotedForms) {
    EXPECT_EQ(text(Var(String("\xc3\xa9\t")).toQuotedString(true)), "\"\\u00e9\\t\"");
    EXPECT_EQ(text(Var(String("\xc3\xa9\t")).toQuotedString(false)), "\"\xc3\xa9\\t\"");
    EXPECT_EQ(text(Var(int8_t(-5)).toQuotedString(true)), "-5");
    EXPECT_EQ(text(Var().toQuotedString(true)), "");
    // The array has no closing zero and contains one in the middle, so its length of 3 must be
    // given. Unprintable bytes are written as \x with two uppercase digits, and numbers and null
    // get no quotes.
    const uint8_t bytes[] = {'a', 0x00, 0xff};
    EXPECT_EQ(text(Var(core::Data(bytes, 3)).toQuotedString(true)), "\"a\\x00\\xFF\"");
}

struct SummaryCase {
    std::string input;
    const char* expected;
};

class StringSummary : public testing::TestWithParam<SummaryCase> {};

// The limit applies to the bytes of the input and not to the output, which may be longer through
// escapes.
TEST_P(StringSummary, ShowsAtMostSixteenBytes) {
    EXPECT_EQ(text(Var(String(GetParam().input)).toSummaryString(true)), GetParam().expected);
}

// Exactly 16 bytes are shown whole, and dots appear only when something was cut off, as with the
// 20 letters of the first row. A double quote is escaped although the summary is enclosed in
// single quotes.
INSTANTIATE_TEST_SUITE_P(
    VarText, StringSummary,
    testing::Values(SummaryCase{"abcdefghijklmnopqrst", "'abcdefghijklmnop'..."},
                    SummaryCase{"abcdefghijklmnop", "'abcdefghijklmnop'"}, SummaryCase{"", "''"},
                    SummaryCase{"abc\"\n", "'abc\\\"\\n'"},
                    // byte 16 lies inside the two-byte e-acute: the cut falls before it
                    SummaryCase{"abcdefghijklmno\xc3\xa9xyz", "'abcdefghijklmno'..."}),
    testing_support::NameBy(&SummaryCase::input));

TEST(VarText, SummariesOfContainersAndData) {
    // Containers show just their element count, which keeps messages short however large the
    // content is.
    EXPECT_EQ(text(Var(listOf({Var(1), Var(2), Var(3)})).toSummaryString(true)), "[3 item(s)]");
    EXPECT_EQ(text(Var(Map()).toSummaryString(true)), "{0 item(s)}");
    std::vector<uint8_t> bytes(20, 'z');
    bytes[0] = 0x01;
    // The first 16 bytes are one control byte and 15 letters. The four characters of \x01 count as
    // one byte. Data is enclosed in double quotes, where a string summary has single ones.
    EXPECT_EQ(text(Var(core::Data(bytes.data(), 20)).toSummaryString(true)), "\"\\x01zzzzzzzzzzzzzzz\"...");
    EXPECT_EQ(text(Var(core::Data(bytes.data(), 16)).toSummaryString(true)), "\"\\x01zzzzzzzzzzzzzzz\"");
    EXPECT_EQ(text(Var(uint16_t(7)).toSummaryString(true)), "7");
}

TEST(MapKeyText, EveryAlternative) {
    EXPECT_EQ(text(Map::keyToString(Map::Key(int64_t(-12)))), "-12");
    // The largest unsigned number does not fit a signed 64-bit integer, so it shows that unsigned
    // keys are printed as unsigned.
    EXPECT_EQ(text(Map::keyToString(Map::Key(std::numeric_limits<uint64_t>::max()))), "18446744073709551615");
    // The quote inside the key is not escaped, so this text is meant for reading and cannot serve
    // as a JSON name.
    EXPECT_EQ(text(Map::keyToString(Map::Key(String("a\"b")))), "\"a\"b\"");
    // A %1 in the object's own text must stay as it is and not be taken for a placeholder.
    EXPECT_EQ(text(Map::keyToString(Map::Key(named("%1 it")))), "%1 it");
    EXPECT_EQ(text(Map::keyToString(Map::Key(Var::ObjectRef()))), "null");
}

// --- the compact form is JSON ---

rapidjson::Document parseStrict(const std::string& json) {
    rapidjson::Document document;
    // RapidJSON's default flags reject NaN, Inf, comments and trailing commas, so a text in the
    // display form would not get through. The length is passed along, so the parser does not
    // depend on a closing zero.
    document.Parse<rapidjson::kParseDefaultFlags>(json.c_str(), json.size());
    // A fatal assertion needs a function that returns nothing, so this one records the failure and
    // still returns the document. Callers check the type before they read from it.
    EXPECT_FALSE(document.HasParseError())
        << rapidjson::GetParseError_En(document.GetParseError()) << " at " << document.GetErrorOffset() << " in "
        << json;
    return document;
}

// One line without spaces is the combination that switches on strict JSON.
std::string compact(const Var& value) { return text(value.toJson(0, 2, 0, 0, 0)); }

TEST(CompactJson, StringsRoundTripWhateverTheyHold) {
    // Lengths are given where a zero byte belongs to the sample: the third has 6 bytes with a zero
    // in the middle, and 25 in the first takes in the zero that ends the literal. The fourth has
    // characters of two, three and four bytes. The last has malformed UTF-8: stray bytes, a
    // cut-off sequence, a surrogate and a code beyond the Unicode range.
    const std::string samples[] = {
        std::string("quote\" backslash\\ slash/", 25),
        std::string("\x01\x07\x0b\x1f\x7f\b\f\n\r\t", 10),
        std::string("nul\0in", 6),
        "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
        "bad \xff\xfe \xc3 \xed\xa0\x80 \xf5\x80\x80\x80",
    };
    for (const std::string& sample : samples) {
        const String held(sample);
        const std::string json = compact(Var(held));
        EXPECT_EQ(json.find("\\a"), std::string::npos) << json;
        EXPECT_EQ(json.find("\\v"), std::string::npos) << json;
        EXPECT_EQ(json.find("\\x"), std::string::npos) << json;
        EXPECT_EQ(json.find("\\0"), std::string::npos) << json;
        const rapidjson::Document document = parseStrict(json);
        ASSERT_TRUE(document.IsString()) << json;
        // Compared with the text held by the String and not with the sample, so whatever String
        // makes of malformed bytes does not matter. The length is needed because of embedded
        // zeros.
        EXPECT_EQ(std::string(document.GetString(), document.GetStringLength()), held.toStdString());
    }
}

TEST(CompactJson, NullsNonFiniteRealsAndSpecialValues) {
    core::Color color;
    color.fromUInt32(0x01020304u);
    const uint8_t bytes[] = {'"', '\\', 0x00, 0x80};
    // A pugixml node is just a handle into memory owned by its document. Storing the shared
    // pointer next to the node keeps that memory alive for as long as the value needs it.
    auto document = std::make_shared<pugi::xml_document>();
    ASSERT_TRUE(document->load_string("<a x=\"1\">t&amp;\"</a>"));
    core::XMLNode node;
    node.props().document = document;
    node.props().node = document->first_child();

    List list;
    // The order matters: the checks below pick out each result by its position, from 0 for null to
    // 12 for the large integer.
    const Var values[] = {Var(),
                          Var(std::numeric_limits<double>::quiet_NaN()),
                          Var(-std::numeric_limits<double>::infinity()),
                          Var(std::numeric_limits<float>::infinity()),
                          Var(1.5),
                          Var(color),
                          Var(core::Data(bytes, 4)),
                          Var(node),
                          Var(named("`T` \"q\"")),
                          Var(Var::ObjectRef()),
                          Var(core::Vec3(std::nanf(""), 1, 2)),
                          Var(false),
                          Var(uint64_t(18446744073709551615ull))};
    for (const Var& value : values) list.append(value);
    const std::string json = compact(Var(list));
    const rapidjson::Document parsed = parseStrict(json);
    ASSERT_TRUE(parsed.IsArray());
    // Reading past the end of a RapidJSON array is not allowed, so a wrong size ends the test
    // before the elements are used.
    ASSERT_EQ(parsed.Size(), 13u);
    EXPECT_TRUE(parsed[0].IsNull());
    EXPECT_TRUE(parsed[1].IsNull());
    EXPECT_TRUE(parsed[2].IsNull());
    EXPECT_TRUE(parsed[3].IsNull());
    EXPECT_DOUBLE_EQ(parsed[4].GetDouble(), 1.5);
    // JSON has no hexadecimal numbers, so the colour that the display form writes bare is put in
    // quotes here.
    EXPECT_STREQ(parsed[5].GetString(), "0x01020304");
    EXPECT_EQ(std::string(parsed[6].GetString()), "\"\\x5C\\x00\\x80");  // the data's escaped text
    ASSERT_TRUE(parsed[7].IsString());
    // Searches for the opening tag alone, so the exact layout of the XML text is left open.
    EXPECT_NE(std::string(parsed[7].GetString()).find("<a x=\"1\">"), std::string::npos);
    EXPECT_STREQ(parsed[8].GetString(), "`T` \"q\"");
    EXPECT_TRUE(parsed[9].IsNull());
    ASSERT_TRUE(parsed[10].IsObject());
    // Non-finite numbers turn into null inside a vector as well, so the rule is not limited to
    // values that are plain reals.
    EXPECT_TRUE(parsed[10]["x"].IsNull());
    EXPECT_EQ(parsed[10]["z"].GetInt(), 2);
    EXPECT_TRUE(parsed[11].IsFalse());
    // The number exceeds what a double can hold exactly, so it has to be written with all its
    // digits.
    EXPECT_EQ(parsed[12].GetUint64(), 18446744073709551615ull);
}

TEST(CompactJson, MapKeysAreEscapedAndIntegerKeysBecomeNames) {
    Map inner;
    // This key needs three kinds of escape in a member name: a line feed, quotes and a control
    // code.
    inner.set(String("line\nfeed \"q\" \x01"), Var(1));
    inner.set(int64_t(-2), Var(listOf({Var(), Var("x")})));
    // The integer 5 and the text "5" would give the same member name. Different values make it
    // visible which of the two was written.
    inner.set(int64_t(5), Var("five"));
    inner.set("5", Var("text five"));
    inner.set(Var(named("obj \"k\"")), Var(3), true, false);
    // The same map is placed in a map and in a list, so key handling is exercised at a deeper
    // level through both writers.
    Map outer;
    outer.set("inner", Var(inner));
    outer.set("list", Var(listOf({Var(inner), Var(List())})));
    const std::string json = compact(Var(outer));
    const rapidjson::Document parsed = parseStrict(json);
    ASSERT_TRUE(parsed.IsObject());
    const auto& in = parsed["inner"];
    ASSERT_TRUE(in.IsObject());
    EXPECT_EQ(in.MemberCount(), 4u) << json;  // the integer key 5 yields to the text key "5"
    EXPECT_EQ(in["line\nfeed \"q\" \x01"].GetInt(), 1);
    EXPECT_TRUE(in["-2"][0].IsNull());
    EXPECT_STREQ(in["5"].GetString(), "text five");
    // An object used as a key is written under its own text, escaped like any other name.
    EXPECT_EQ(in["obj \"k\""].GetInt(), 3);
    EXPECT_TRUE(parsed["list"][1].IsArray());
    // Skipping drops every key that is not text.
    const rapidjson::Document skipped = parseStrict(text(Var(inner).toJson(0, 2, 0, 1, 0)));
    // Of the five keys, -2, 5 and the object are dropped, which leaves the text with the line feed
    // and "5".
    EXPECT_EQ(skipped.MemberCount(), 2u);
}

}  // namespace
