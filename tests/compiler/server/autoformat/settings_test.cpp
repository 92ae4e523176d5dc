// The formatter's settings record: the built-in sets, and reading records and enumeration texts
// from JSON with the key path and expected type of the first bad member.
#include "compiler/server/autoformat/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/param_name.h"
#include "core/var.h"
#include "objects/parse_json.h"
#include "compiler/server/autoformat/settings_json.h"

namespace {

using support::Autoformat::Amount;
using support::Autoformat::Behaviour;
using support::Autoformat::CommentKind;
using support::Autoformat::Indents;
using support::Autoformat::Presence;
using support::Autoformat::Settings;
using support::Autoformat::SimpleAmount;
using support::Autoformat::UsagePreference;
namespace JSON = support::JSON;

core::Var json(const std::string& text) { return object::parseJson(core::String(text), core::Var(core::Var::ObjectRef())); }

// The JSON text of one key of a record as written back, or "unset".
std::string keyText(const Settings& settings, const char* key) {
    // Goes through the writer, so one helper can read any key by its name, whatever the member's
    // type.
    const core::Map map = JSON::details::mapOf(JSON::toJSON(settings));
    // The writer leaves unset keys out. The bare word cannot be confused with a text value, which
    // would carry quotes.
    if (!map.hasKey(key)) return "unset";
    // Texts keep their quotes and numbers stay bare, so the tables hold "\"line\"" but "4".
    return map.get(key).toQuotedString(false).toStdString();
}

// One key and its JSON text in each of the three sets, in the form keyText gives, with "unset" for
// a key that the set leaves open.
struct BuiltInRow {
    const char* key;
    const char* byDefault;
    const char* allOff;
    const char* indentsOnly;
};

// The documented values of every key in the three built-in sets, as JSON texts.
const std::vector<BuiltInRow> kBuiltIns = {
    {"align_consecutive_assignment_operators", "true", "false", "false"},
    {"align_consecutive_assignments_including_multi", "true", "false", "false"},
    {"align_consecutive_assignments_including_short", "true", "false", "false"},
    {"align_consecutive_constant_names", "true", "false", "false"},
    {"align_consecutive_constant_values", "true", "false", "false"},
    {"align_consecutive_line_comments", "true", "false", "false"},
    {"align_consecutive_lines_across_comments", "\"line\"", "\"none\"", "\"none\""},
    {"align_consecutive_lines_across_noncode_lines", "1", "0", "0"},
    {"align_consecutive_property_names", "true", "false", "false"},
    {"align_consecutive_property_values", "true", "false", "false"},
    {"align_consecutive_variable_declaration_names", "true", "false", "false"},
    {"align_consecutive_variable_declaration_values", "true", "false", "false"},
    {"align_consecutive_variable_declarations_including_multi", "true", "false", "false"},
    {"align_multiline_statements", "true", "false", "false"},
    {"behaviour", "\"override\"", "\"disable\"", "\"inherit\""},
    {"emoji_operators", "\"replace\"", "\"ignore\"", "\"ignore\""},
    {"indent_size", "4", "0", "unset"},
    {"indents", "\"use_tabs\"", "\"ignore\"", "unset"},
    {"last_empty_line", "\"single\"", "\"ignore\"", "\"ignore\""},
    {"max_consecutive_empty_lines", "3", "4294967295", "4294967295"},
    {"parentheses_around_expressions_after_keywords", "\"remove\"", "\"ignore\"", "\"ignore\""},
    {"spaces_after_colons", "\"single\"", "\"ignore\"", "\"ignore\""},
    {"spaces_after_commas", "\"single\"", "\"ignore\"", "\"ignore\""},
    {"spaces_after_keywords", "\"single\"", "\"ignore\"", "\"ignore\""},
    {"spaces_after_parentheses_in_methods", "\"single\"", "\"ignore\"", "\"ignore\""},
    {"spaces_after_semicolons", "\"single\"", "\"ignore\"", "\"ignore\""},
    {"spaces_around_inline_block_comments", "\"single\"", "\"ignore\"", "\"ignore\""},
    {"spaces_around_operators", "\"single\"", "\"ignore\"", "\"ignore\""},
    {"spaces_before_colons", "\"remove\"", "\"ignore\"", "\"ignore\""},
    {"spaces_before_commas", "\"remove\"", "\"ignore\"", "\"ignore\""},
    {"spaces_before_line_comments", "\"single\"", "\"ignore\"", "\"ignore\""},
    {"spaces_before_parentheses_in_methods", "\"remove\"", "\"ignore\"", "\"ignore\""},
    {"spaces_before_semicolons", "\"remove\"", "\"ignore\"", "\"ignore\""},
    {"spaces_inside_braces", "\"remove\"", "\"ignore\"", "\"ignore\""},
    {"spaces_inside_brackets_in_indexes", "\"remove\"", "\"ignore\"", "\"ignore\""},
    {"spaces_inside_brackets_in_lists", "\"remove\"", "\"ignore\"", "\"ignore\""},
    {"spaces_inside_brackets_in_types", "\"remove\"", "\"ignore\"", "\"ignore\""},
    {"spaces_inside_line_comments", "\"single\"", "\"ignore\"", "\"ignore\""},
    {"spaces_inside_parentheses_in_calls", "\"remove\"", "\"ignore\"", "\"ignore\""},
    {"spaces_inside_parentheses_in_expressions", "\"remove\"", "\"ignore\"", "\"ignore\""},
    {"spaces_inside_parentheses_in_methods", "\"remove\"", "\"ignore\"", "\"ignore\""},
    {"spaces_inside_singleline_block_comments", "\"single\"", "\"ignore\"", "\"ignore\""},
    {"trim_spaces_in_expressions_elsewhere", "true", "false", "false"},
    {"trim_trailing_spaces_in_code", "true", "false", "false"},
    {"trim_trailing_spaces_in_comments", "true", "false", "false"},
};

TEST(FormatSettingsBuiltIns, EveryKeyHasItsDocumentedValues) {
    // A new settings key needs a row in the table and a higher count here and in the size checks
    // below.
    ASSERT_EQ(kBuiltIns.size(), 45u);
    // These checks and the size checks belong together: each row's key is found in the record, and
    // equal counts then leave no room for a key that the table lacks. That holds because the rows
    // are distinct, which the strict order test below ensures.
    for (const BuiltInRow& row : kBuiltIns) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(keyText(Settings::defaults(), row.key), row.byDefault);
        EXPECT_EQ(keyText(Settings::allOff(), row.key), row.allOff);
        EXPECT_EQ(keyText(Settings::indentsOnly(), row.key), row.indentsOnly);
    }
    // No key beyond the table: the written records have exactly its members.
    EXPECT_EQ(JSON::details::mapOf(JSON::toJSON(Settings::defaults())).size(), 45u);
    EXPECT_EQ(JSON::details::mapOf(JSON::toJSON(Settings::allOff())).size(), 45u);
    // Two fewer than 45, because indent_size and indents are unset in this set and therefore not
    // written.
    EXPECT_EQ(JSON::details::mapOf(JSON::toJSON(Settings::indentsOnly())).size(), 43u);
}

TEST(FormatSettingsBuiltIns, KeysAreVisitedInByteOrder) {
    // The reader visits the record's keys in declaration order; the written map lists them in
    // byte order, so both orders agree when the table's order is the byte order.
    for (size_t i = 1; i < kBuiltIns.size(); ++i) {
        // Strictly less, so a key listed twice fails as well.
        EXPECT_LT(std::string(kBuiltIns[i - 1].key), std::string(kBuiltIns[i].key));
    }
    // The closest pair, spelled out: the names first differ at '_' against 's', and '_' is the
    // smaller byte.
    EXPECT_LT(std::string("indent_size"), std::string("indents"));
}

TEST(FormatSettingsBuiltIns, RoundTripThroughJson) {
    // Starts with every key unset, so equality with the defaults shows that each key was both
    // written and read.
    Settings read;
    JSON::fromJSON(read, JSON::toJSON(Settings::defaults()));
    EXPECT_EQ(read, Settings::defaults());
    // The all-off set's unlimited empty lines lie beyond what JSON may give; every key before it
    // reads back.
    for (const Settings* settings : {&Settings::allOff(), &Settings::indentsOnly()}) {
        Settings partial;
        try {
            JSON::fromJSON(partial, JSON::toJSON(*settings));
            // Records the failure without leaving the test, so the checks after it and the other
            // set still run.
            ADD_FAILURE() << "4294967295 was read";
        } catch (const JSON::InvalidValue& error) {
            // The path has the bracketed form ["key"], with the quotes as part of the text.
            EXPECT_EQ(error.keyPath.toStdString(), "[\"max_consecutive_empty_lines\"]");
            EXPECT_EQ(error.expected.toStdString(), "unsigned integer");
        }
        // This key comes directly before max_consecutive_empty_lines in reading order, so it is
        // the last one to be stored before the error.
        EXPECT_EQ(partial.last_empty_line, settings->last_empty_line);
        // For the indents-only set both sides are unset, and two empty optionals compare equal.
        EXPECT_EQ(partial.indents, settings->indents);
        // The written JSON does hold this key, but it sorts after the bad one, so the reader never
        // gets to it.
        EXPECT_FALSE(partial.spaces_after_commas.has_value());
    }
    // A fresh record has every key unset and writes an empty object.
    EXPECT_EQ(JSON::details::mapOf(JSON::toJSON(Settings())).size(), 0u);
}

// --- reading ---

// One read: with `expectedType` empty it succeeds and `key` then holds `value` (written back as
// JSON, "unset" when absent) and no other key is set; otherwise it fails with that type name, the
// key path of `key` (empty for the whole value) and the offending `value`.
struct ReadRow {
    const char* name;
    const char* json;
    const char* key;
    const char* value;
    // For an enumeration this is the name of its type, for a number "unsigned integer", for a flag
    // "bool", and "Settings" when the value is no object.
    const char* expectedType;
};

// Integers are read up to 2147483647, so 2147483648 already fails although an unsigned 32-bit
// member could hold it. Nothing is converted: "2" is no integer, 1 is no bool. In
// first_bad_key_wins the text has spaces_after_commas first, yet indents is reported with its 8,
// because the record's order decides and not the text's. An unknown member such as tab_width is
// skipped, whatever its value.
const std::vector<ReadRow> kReads = {
    {"empty_object", "{}", "indent_size", "unset", ""},
    {"null_leaves_unset", R"({"indent_size": null})", "indent_size", "unset", ""},
    {"integer", R"({"indent_size": 2})", "indent_size", "2", ""},
    {"largest_integer", R"({"indent_size": 2147483647})", "indent_size", "2147483647", ""},
    {"fraction", R"({"indent_size": 2.5})", "indent_size", "2.5", "unsigned integer"},
    {"negative", R"({"indent_size": -1})", "indent_size", "-1", "unsigned integer"},
    {"too_large", R"({"indent_size": 3000000000})", "indent_size", "3000000000", "unsigned integer"},
    {"limit", R"({"indent_size": 2147483648})", "indent_size", "2147483648", "unsigned integer"},
    {"integer_as_text", R"({"indent_size": "2"})", "indent_size", "\"2\"", "unsigned integer"},
    {"enum_text", R"({"indents": "use_spaces"})", "indents", "\"use_spaces\"", ""},
    {"enum_letter_case", R"({"indents": "Use_Tabs"})", "indents", "\"Use_Tabs\"", "Indents"},
    {"enum_number", R"({"indents": 1})", "indents", "1", "Indents"},
    {"keep_is_an_amount", R"({"spaces_after_commas": "keep"})", "spaces_after_commas", "\"keep\"", ""},
    {"keep_is_no_simple_amount", R"({"last_empty_line": "keep"})", "last_empty_line", "\"keep\"", "SimpleAmount"},
    {"simple_amount", R"({"last_empty_line": "at_least_one"})", "last_empty_line", "\"at_least_one\"", ""},
    {"bool", R"({"align_multiline_statements": false})", "align_multiline_statements", "false", ""},
    {"bool_as_text", R"({"align_multiline_statements": "false"})", "align_multiline_statements", "\"false\"", "bool"},
    {"bool_as_number", R"({"trim_trailing_spaces_in_code": 1})", "trim_trailing_spaces_in_code", "1", "bool"},
    {"behaviour", R"({"behaviour": "disable"})", "behaviour", "\"disable\"", ""},
    {"behaviour_bad", R"({"behaviour": "enable"})", "behaviour", "\"enable\"", "Behaviour"},
    {"comment_kind_bad", R"({"align_consecutive_lines_across_comments": "all"})",
     "align_consecutive_lines_across_comments", "\"all\"", "CommentKind"},
    {"presence_bad", R"({"parentheses_around_expressions_after_keywords": "keep"})",
     "parentheses_around_expressions_after_keywords", "\"keep\"", "Presence"},
    {"usage_bad", R"({"emoji_operators": "remove"})", "emoji_operators", "\"remove\"", "UsagePreference"},
    {"unknown_member", R"({"tab_width": [1, 2], "indent_size": 3})", "indent_size", "3", ""},
    {"first_bad_key_wins", R"({"spaces_after_commas": 7, "indents": 8})", "indents", "8", "Indents"},
    {"array", "[1, 2]", "", "[1, 2]", "Settings"},
    {"text", R"("indent_size")", "", "\"indent_size\"", "Settings"},
};

class FormatSettingsRead : public testing::TestWithParam<ReadRow> {};

TEST_P(FormatSettingsRead, ReadsOrReportsTheFirstBadKey) {
    const ReadRow& row = GetParam();
    const core::Var value = json(row.json);
    // Stops on a row whose text did not parse, so that a slip in the table is not taken for an
    // error of the reader.
    ASSERT_TRUE(value.isValid()) << row.json;
    Settings settings;
    const std::string key = row.key;
    if (std::string(row.expectedType).empty()) {
        // An exception here is not caught by the test, so GoogleTest reports it as a failure of
        // the row.
        JSON::fromJSON(settings, value);
        EXPECT_EQ(keyText(settings, row.key), row.value);
        // With one key read the written map has one entry, with "unset" none. For unknown_member
        // this shows that only indent_size was stored and tab_width left no trace.
        EXPECT_EQ(JSON::details::mapOf(JSON::toJSON(settings)).size(), std::string(row.value) == "unset" ? 0u : 1u);
        return;
    }
    // Caught by hand instead of with EXPECT_THROW, because the members of the exception are
    // checked too.
    try {
        JSON::fromJSON(settings, value);
        FAIL() << "no error";
    } catch (const JSON::InvalidValue& error) {
        EXPECT_EQ(error.expected.toStdString(), row.expectedType);
        // For the key indents the path is ["indents"]; when the whole value is wrong there is no
        // key to name and the path is empty.
        EXPECT_EQ(error.keyPath.toStdString(), key.empty() ? "" : "[\"" + key + "\"]");
        // The error carries the value as it was given, so 2.5 is reported as 2.5 and not rounded.
        EXPECT_EQ(error.value.toQuotedString(false).toStdString(), row.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatSettingsRead, testing::ValuesIn(kReads),
                         testing_support::NameBy(&ReadRow::name));

// Reading is not all or nothing: a caller that catches the error holds a partly filled record.
TEST(FormatSettingsRead, KeysBeforeTheFirstBadOneKeepTheirValues) {
    Settings settings;
    // The bad text is "tabs" under indents. The two keys before it in the record's order are
    // stored, while spaces_after_commas comes later and stays unset although its own value is
    // good.
    const core::Var value = json(R"({"behaviour": "inherit", "indent_size": 8, "indents": "tabs", "spaces_after_commas": "keep"})");
    EXPECT_THROW(JSON::fromJSON(settings, value), JSON::InvalidValue);
    EXPECT_EQ(settings.behaviour, Behaviour::Inherit);
    EXPECT_EQ(settings.indent_size, 8u);
    EXPECT_FALSE(settings.indents.has_value());
    EXPECT_FALSE(settings.spaces_after_commas.has_value());
}

TEST(FormatSettingsRead, AbsentMembersLeaveTheTargetAlone) {
    // Begins with a full record, so a reader that cleared keys it did not find would show up.
    Settings settings = Settings::defaults();
    // A null counts as absent: indents keeps UseTabs and is not reset to unset. This lets settings
    // be read on top of existing ones.
    JSON::fromJSON(settings, json(R"({"indent_size": 2, "indents": null})"));
    EXPECT_EQ(settings.indent_size, 2u);
    EXPECT_EQ(settings.indents, Indents::UseTabs);
    // Stands for the keys that the JSON does not mention at all.
    EXPECT_EQ(settings.max_consecutive_empty_lines, 3u);
}

// Every text of every enumeration reads as its value and writes back as the same text, and the
// values count up from 0 in the order of the texts.
template <typename E>
void checkTexts(const std::vector<const char*>& texts) {
    for (size_t i = 0; i < texts.size(); ++i) {
        // Starts at 0, the value of the first text, so only the texts after it prove that the
        // reader stores something.
        E value{};
        JSON::fromJSON(value, core::Var(core::String(texts[i])));
        // The position in the list is the expected number, so swapping two enumerators or two
        // texts fails here.
        EXPECT_EQ(static_cast<size_t>(value), i) << texts[i];
        EXPECT_EQ(JSON::toJSON(value).toString().toStdString(), texts[i]);
    }
}

// The lists are written by hand and have to follow the declared order of the values; a value added
// to an enumeration is covered only once its text is added here.
TEST(FormatSettingsEnumerations, TextsInValueOrder) {
    // The numbers differ between the two amount types: "single" is 3 here but 2 in SimpleAmount,
    // which has no "keep". A value of one cannot be cast to the other.
    checkTexts<Amount>({"ignore", "keep", "remove", "single", "at_least_one"});
    checkTexts<Behaviour>({"inherit", "override", "disable"});
    checkTexts<CommentKind>({"none", "line", "short"});
    checkTexts<Indents>({"ignore", "use_tabs", "use_spaces"});
    checkTexts<Presence>({"ignore", "remove", "insert"});
    checkTexts<SimpleAmount>({"ignore", "remove", "single", "at_least_one"});
    checkTexts<UsagePreference>({"ignore", "replace", "prefer"});
}

}  // namespace
