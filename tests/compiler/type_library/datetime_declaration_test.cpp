// The `datetime` value type as the library declares it: layout, constants with their texts, the
// 152 methods in registration order with their engine symbols, the removed methods' notes and a
// sample of the texts.
#include "compiler/type_library/datetime_declaration.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"
#include "core/var.h"

namespace {

using object_model::ClassPtr;
using object_model::MethodPtr;
namespace Attribute = object_model::MethodAttribute;

// The aliases may be combined with |, as in C | R for a removed constant method. A row without a
// flag holds 0.
constexpr auto C = Attribute::Constant;
constexpr auto S = Attribute::Static;
constexpr auto R = Attribute::Removed;
constexpr auto O = Attribute::OperatorMethod;

type_library::TypeLibraryImpl& library() { return type_library::TypeLibraryImpl::processLibrary(); }
// Fetches the class by name each time, so the tests share no state of their own and do not depend
// on the order in which they run.
ClassPtr datetimeClass() { return library().findType("datetime")->getClass(); }

// An unregistered signature yields an empty MethodPtr. The order test asserts on it to print the
// signature; elsewhere the result is dereferenced directly, which requires a registered signature.
MethodPtr bySignature(const std::string& signature) {
    const ClassPtr datetime = datetimeClass();
    const auto found = datetime->methodsBySignature.find(signature);
    return found == datetime->methodsBySignature.end() ? MethodPtr() : found->second;
}

// The field names in registration order. listed() uses them for the getters, the setters and, with
// two exceptions, the roll_ methods, so reordering or adding a name moves rows in all three
// groups. day and hour are listed beside day_of_month and hour_of_day because both spellings are
// registered.
const std::vector<std::string> kFields = {"era", "year", "month", "week_of_year", "week_of_month", "day_of_year",
                                          "day_of_month", "day", "day_of_week", "day_of_week_in_month", "am_pm",
                                          "hour_am_pm", "hour_of_day", "hour", "minute", "second", "millisecond"};
// The units of the add_ and distance_ methods. week occurs here but is not a field, so there is
// add_week() but no week() getter. In the other direction era is a field but no unit, which is why
// add_era() does not exist.
const std::vector<std::string> kUnits = {"year", "month", "week", "day", "hour", "minute", "second", "millisecond"};

struct Listed {
    // The key for methodsBySignature, with parameter types separated by a comma and a space. The
    // conversion to bool is written "___convert bool()", with the target type before the
    // parentheses.
    std::string signature;
    std::string result;
    // Must equal the attribute set of the method exactly; it is not a subset test.
    object_model::MethodAttributes attributes = 0;
    bool isPrivate = false;
    // The complete removal note, or empty for a method that is still available. As the last member
    // it can be left out, but a row that gives a note must also write out isPrivate, hence the
    // false before each note.
    std::string note = "";
};

// Builds the note that points to a single method. methodNote("5.7", "add_day") gives "in 5.7, use
// :k:meth:`add_day()<datetime.add_day>` instead." The link is written with a dot, so the notes
// that link with two colons are spelled out in the table.
std::string methodNote(const char* version, const std::string& replacement) {
    return std::string("in ") + version + ", use :k:meth:`" + replacement + "()<datetime." + replacement + ">` instead.";
}
// Used where the replacement is an expression and not one method. The version is fixed, since the
// rows that call this all name 5.7.
std::string codeNote(const std::string& expression) { return "in 5.7, use :code:`" + expression + "` instead."; }

// Builds the expected rows in registration order. There are 41 literal rows, 17 getters, 17
// setters, 8 add_ and 8 distance_ methods, 15 roll_ methods, 9 more distance_ methods and 37
// closing rows, together 152. The last test also relies on the first two groups ending at row 58.
std::vector<Listed> listed() {
    // Five parameter types without a trailing comma, so that further ones can be appended with ",
    // ". The longest overload adds two int32 and a string and has eight parameters.
    const std::string i5 = "int32, int32, int32, int32, int32";
    std::vector<Listed> rows = {
        {"datetime(string)", "datetime", S}, {"datetime(int32, int32, int32)", "datetime", S},
        {"datetime(int32, int32, int32, string)", "datetime", S}, {"datetime(" + i5 + ")", "datetime", S},
        {"datetime(" + i5 + ", string)", "datetime", S}, {"datetime(" + i5 + ", int32)", "datetime", S},
        {"datetime(" + i5 + ", int32, string)", "datetime", S}, {"datetime(" + i5 + ", int32, int32)", "datetime", S},
        {"datetime(" + i5 + ", int32, int32, string)", "datetime", S}, {"now()", "datetime", S},
        {"now(string)", "datetime", S}, {"from_unixtime(int64)", "datetime", S},
        {"from_unixtime(int64, string)", "datetime", S}, {"to_unixtime()", "int64", C}, {"is_valid()", "bool", C},
        {"clear()", "void"}, {"get_all_timezones()", "list", S}, {"local_timezone()", "string", S},
        {"utc_timezone()", "string", S}, {"timezone()", "string", C}, {"set_timezone(string)", "bool"},
        {"timezone_offset()", "int32", C}, {"dst_offset()", "int32", C}, {"is_dst()", "bool", C},
        {"utc_offset()", "int32", C}, {"is_weekend()", "bool", C}, {"day_of_week_type()", "uint32", C},
        {"weekend_transition()", "int32", C}, {"first_day_of_week()", "uint8", C},
        {"minimal_days_in_first_week()", "uint8", C}, {"days_in_month()", "int32", C}, {"is_leap_year()", "bool", C},
        {"default_pattern()", "string", S}, {"format()", "string", C}, {"format(string)", "string", C},
        {"format(uint32)", "string", C}, {"parse(string, string, string)", "datetime", S},
        {"parse(string, string)", "datetime", S}, {"parse(string)", "datetime", S},
        {"localize_pattern(string)", "string", S}, {"best_pattern(string)", "string", S},
    };
    for (const std::string& field : kFields) rows.push_back({field + "()", "int32", C});
    // Setters return void and are not constant, and they take int32 for all 17 fields, including
    // those with a small range such as am_pm.
    for (const std::string& field : kFields) rows.push_back({"set_" + field + "(int32)", "void"});
    for (const std::string& unit : kUnits) rows.push_back({"add_" + unit + "(int32)", "void"});
    for (const std::string& unit : kUnits) rows.push_back({"distance_" + unit + "(datetime)", "int32", C});
    for (const std::string& field : kFields) {
        // era and day_of_week_in_month have no roll_ method, which leaves 15 rows. Their note is
        // the bare version because no replacement is named, and the test compares it in full, so
        // no further words may follow.
        if (field != "era" && field != "day_of_week_in_month") rows.push_back({"roll_" + field + "(int32)", "void", R, false, "in 5.14"});
    }
    // Removed distance_ methods with the method that replaces each one; an empty second member
    // means there is none. Several fields can share a replacement, as week_of_year and
    // week_of_month both lead to distance_week. distance_era comes from this list alone, since era
    // is not a unit.
    const std::vector<std::pair<std::string, std::string>> distances = {
        {"era", ""}, {"week_of_year", "distance_week"}, {"week_of_month", "distance_week"},
        {"day_of_year", "distance_day"}, {"day_of_month", "distance_day"}, {"day_of_week", "distance_day"},
        {"am_pm", ""}, {"hour_am_pm", "distance_hour"}, {"hour_of_day", "distance_hour"}};
    for (const auto& [field, replacement] : distances) {
        // For day_of_year this gives the signature "distance_day_of_year(datetime)" and a note
        // naming distance_day. For era the replacement is empty, so the note is just "in 5.14".
        rows.push_back({"distance_" + field + "(datetime)", "int32", C | R, false,
                        replacement.empty() ? "in 5.14" : methodNote("5.14", replacement)});
    }
    // Six parameter types, shared by the two longer date() overloads; the second of them appends a
    // bool.
    const std::string u6 = "uint16, uint16, uint16, uint16, uint16, uint16";
    // Despite its name the list does not end with the removed methods. The first 19 rows are
    // removed and carry notes; the 18 rows from ___new() on are the lifecycle methods, operators
    // and the static datetime(), all without a note. As with the data type, the names with three
    // leading underscores are the private ones.
    const std::vector<Listed> removed = {
        {"now_utc()", "datetime", S | R, false,
         "in 5.7, use :k:meth:`now(timezone)<datetime::now>` with :k:meth:`utc_timezone()<datetime::utc_timezone>` "
         "instead."},
        {"date(uint16, uint16, uint16)", "datetime", S | R, false, codeNote("datetime(year, month, day, utc_timezone())")},
        {"date(" + u6 + ")", "datetime", S | R, false,
         codeNote("datetime(year, month, day, hours, minutes, seconds, utc_timezone())")},
        {"date(" + u6 + ", bool)", "datetime", S | R, false,
         codeNote("datetime(year, month, day, hours, minutes, seconds, local_timezone())")},
        {"today()", "datetime", S | R, false,
         "in 5.7, use :k:meth:`now()<datetime::now>` and then set time fields to 0 instead."},
        {"today_utc()", "datetime", S | R, false,
         "in 5.7, use :code:`now(utc_timezone())` and then set time fields to 0 instead."},
        {"is_utc()", "bool", C | R, false, codeNote("timezone() == utc_timezone()")},
        {"is_localtime()", "bool", C | R, false, codeNote("timezone() == local_timezone()")},
        {"to_utc()", "datetime", C | R, false, codeNote("set_timezone(utc_timezone())")},
        {"to_localtime()", "datetime", C | R, false, codeNote("set_timezone(local_timezone())")},
        {"weekday()", "uint16", C | R, false, methodNote("5.7", "day_of_week")},
        {"yearday()", "uint16", C | R, false, methodNote("5.7", "day_of_year")},
        {"time_t()", "int64", C | R, false, methodNote("5.7", "to_unixtime")},
        {"add_seconds(int32)", "void", R, false, methodNote("5.7", "add_second")},
        {"add_days(int32)", "void", R, false, methodNote("5.7", "add_day")},
        {"add_months(int32)", "void", R, false, methodNote("5.7", "add_month")},
        {"add_years(int32)", "void", R, false, methodNote("5.7", "add_year")},
        {"seconds_to(datetime)", "int64", C | R, false, methodNote("5.7", "distance_second")},
        {"days_to(datetime)", "int32", C | R, false, methodNote("5.7", "distance_day")},
        {"___new()", "datetime", S, true}, {"___delete()", "void", 0, true},
        {"==(datetime)", "bool", C | O}, {"!=(datetime)", "bool", C | O}, {"<(datetime)", "bool", C | O},
        {"<=(datetime)", "bool", C | O}, {">(datetime)", "bool", C | O}, {">=(datetime)", "bool", C | O},
        {"=(datetime)", "void", O}, {"___constructor(datetime)", "void", 0, true}, {"=(var)", "void", O},
        {"___constructor(var)", "void", 0, true}, {"=(string)", "void", O},
        {"___constructor(string)", "void", 0, true}, {"___convert bool()", "bool", C, true},
        {"___constructor()", "void", 0, true}, {"datetime()", "datetime", S}, {"___destructor()", "void", 0, true},
    };
    rows.insert(rows.end(), removed.begin(), removed.end());
    return rows;
}

TEST(DatetimeDeclaration, LayoutAndConstants) {
    const ClassPtr datetime = datetimeClass();
    EXPECT_EQ(datetime->size, 16u);
    EXPECT_EQ(datetime->alignment, 8u);
    EXPECT_EQ(datetime->tailOffset, 0u);
    EXPECT_TRUE(datetime->properties.empty());
    // The size is compared with the 36 entries of the table below, so a constant added to the
    // class without an entry here is noticed.
    ASSERT_EQ(datetime->constants.size(), 36u);
    // Several independent groups share this table, so values repeat: bc, bce, am, sunday's
    // neighbour date_time_full and weekday show that a number means something only within its
    // group. The format values run in threes, full 0 to 2, long 3 to 5, medium 6 to 8 and short 9
    // to 11, followed by two relative formats and four orders up to 17. The weekday names start at
    // 1, not 0, and have empty texts.
    const std::vector<std::tuple<const char*, uint32_t, const char*>> values = {
        {"bc", 0, "Before Christ"}, {"ad", 1, "Anno Domini"}, {"bce", 0, "Before Common Era"}, {"ce", 1, "Common Era"},
        {"am", 0, "Ante Meridiem"}, {"pm", 1, "Post Meridiem"}, {"sunday", 1, ""}, {"monday", 2, ""},
        {"tuesday", 3, ""}, {"wednesday", 4, ""}, {"thursday", 5, ""}, {"friday", 6, ""}, {"saturday", 7, ""},
        {"date_time_full", 0, "The longest locale-aware format for both date and time"},
        {"date_full", 1, "The longest locale-aware format for date only"},
        {"time_full", 2, "The longest local-aware format for time only"},
        {"date_time_long", 3, "A longer locale-aware format for both date and time"},
        {"date_long", 4, "A longer locale-aware format for date only"},
        {"time_long", 5, "A longer locale-aware format for time only"},
        {"date_time_medium", 6, "A medium locale-aware format for both date and time"},
        {"date_medium", 7, "A medium locale-aware format for date only"},
        {"time_medium", 8, "A medium locale-aware format for time only"},
        {"date_time_short", 9, "A short and completely numeric locale-aware format for both date and time"},
        {"date_short", 10, "A short and completely numeric locale-aware format for date only"},
        {"time_short", 11, "A short and completely numeric locale-aware format for time only"},
        {"date_time_relative", 12, "A locale-aware format for both date and time which can recognise a\nlimited range "
                                   "of calendar days before or after the current date"},
        {"date_relative", 13, "A locale-aware format for date only which can recognise a\nlimited range of calendar "
                              "days before or after the current date"},
        {"order_full", 14, "The skeleton for the longest date and/or time formats where {0} is the\ntime placeholder "
                           "and {1} is the date placeholder"},
        {"order_long", 15, "The skeleton for longer date and/or time formats where {0} is the\ntime placeholder and "
                           "{1} is the date placeholder"},
        {"order_medium", 16, "The skeleton for medium date and/or time formats where {0} is the\ntime placeholder and "
                             "{1} is the date placeholder"},
        {"order_short", 17, "The skeleton for short date and/or time formats where {0} is the\ntime placeholder and "
                            "{1} is the date placeholder"},
        {"weekday", 0, "A full weekday (no part of the day is included in the weekend)"},
        {"weekend", 1, "A full weekend day (the entire day is included in the weekend)"},
        {"weekend_onset", 2, "A day that starts as a weekday and transitions to the weekend"},
        {"weekend_cease", 3, "A day that starts as the weekend and transitions to a weekday"},
        {"weekend_invalid", 4, "Special case for invalid datetime instances"},
    };
    const auto& rows = type_library::datetimeTypeDeclaration().constants;
    auto row = rows.begin();
    for (const auto& [name, value, text] : values) {
        // The position is checked against the declaration, and the remaining checks read the
        // constant registered in the library under the same name.
        EXPECT_STREQ(row++->name, name) << "declaration order";
        const auto& constant = *datetime->constants.at(name);
        EXPECT_EQ(constant.getType(), library().findType("uint32")) << name;
        EXPECT_TRUE(constant.value.isUInt32()) << name;
        // The conversion to 64 bits would hide the stored width, so the kind is checked separately
        // on the line above.
        EXPECT_EQ(core::cast::to<uint64_t>(constant.value, false), value) << name;
        EXPECT_EQ(constant.documentation, text) << name;
    }
    // The relative formats are a pair and not a group of three: date_time_relative is 12,
    // date_relative is 13, and 14 already belongs to order_full.
    EXPECT_EQ(datetime->constants.count("time_relative"), 0u);
}

TEST(DatetimeDeclaration, MethodsComeInRegistrationOrderWithTheirNotes) {
    const std::vector<Listed> expected = listed();
    // Asserting both sizes first keeps the walk below within the declaration, because a failed
    // ASSERT ends the test.
    ASSERT_EQ(expected.size(), 152u);
    const auto& rows = type_library::datetimeTypeDeclaration().methods;
    ASSERT_EQ(rows.size(), 152u);
    auto row = rows.begin();
    for (const Listed& listedRow : expected) {
        const type_library::MethodDecl& decl = *row++;
        // Position selects the declaration row and signature selects the registered method. Where
        // overloads share a name, the later checks tell them apart: the symbol for available
        // methods such as parse(), and the note for the three removed date() methods, whose
        // symbols are all empty.
        const MethodPtr method = bySignature(listedRow.signature);
        ASSERT_TRUE(method) << listedRow.signature;
        EXPECT_STREQ(decl.name, method->name.c_str()) << listedRow.signature << ": declaration order";
        EXPECT_EQ(method->getReturnType(), library().findType(listedRow.result)) << listedRow.signature;
        EXPECT_EQ(method->attributes, listedRow.attributes) << listedRow.signature;
        EXPECT_EQ(method->visibility, listedRow.isPrivate ? object_model::Visibility::Private
                                                          : object_model::Visibility::Public)
            << listedRow.signature;
        // The expected side is a std::string, so the text is compared and not the pointer.
        EXPECT_EQ(decl.note, listedRow.note) << listedRow.signature;
        // The declaration has the exact wording; for the registered method it is enough that a
        // removal text is present exactly when a note is expected.
        EXPECT_EQ(method->removalText.empty(), listedRow.note.empty()) << listedRow.signature;
        EXPECT_TRUE(method->deprecationText.empty()) << listedRow.signature;
        EXPECT_EQ(method->engineSymbol, type_library::engineSymbolOf(decl, "datetime")) << listedRow.signature;
        // Having no engine symbol and being removed must coincide, in both directions.
        EXPECT_EQ(method->engineSymbol.empty(), method->has(R)) << listedRow.signature;
        // One direction only: a removed method has no text, but a missing text does not imply
        // removal, because most setters have none either. The last test covers those.
        if (method->has(R)) {
            EXPECT_TRUE(method->documentation.empty()) << listedRow.signature;
        }
    }
    const ClassPtr datetime = datetimeClass();
    EXPECT_EQ(datetime->methodsByName.size(), 152u);
    EXPECT_EQ(datetime->methodsBySignature.size(), 152u);
    // datetime counts the nine overloads with parameters and the one without. The zeros confirm
    // the gaps in the groups, and distance_era is 1 because the removed method is still
    // registered.
    const std::vector<std::pair<const char*, size_t>> perName = {
        {"datetime", 10}, {"date", 3}, {"=", 3}, {"___constructor", 4}, {"format", 3}, {"parse", 3}, {"now", 2},
        {"add_era", 0}, {"roll_era", 0}, {"distance_era", 1}};
    for (const auto& [name, count] : perName) EXPECT_EQ(datetime->methodsByName.count(name), count) << name;
}

TEST(DatetimeDeclaration, EngineSymbolsAndParameterNames) {
    // Literal symbols that do not depend on engineSymbolOf(), which the order test uses for its
    // expectation. A repeated parameter type is written out each time, so parse() with three
    // strings ends in RK6string three times. le is the operator <=, cvb the conversion to bool and
    // D1 the destructor. The return type is not part of a symbol, and add_days(int32) has none
    // because it is removed.
    const std::vector<std::pair<const char*, const char*>> symbols = {
        {"parse(string, string, string)", "__ZN6engine8datetime5parseERK6stringRK6stringRK6string"},
        {"datetime(int32, int32, int32, string)", "__ZN6engine8datetime8datetimeEiiiRK6string"},
        {"to_unixtime()", "__ZNK6engine8datetime11to_unixtimeEv"},
        {"now()", "__ZN6engine8datetime3nowEv"},
        {"from_unixtime(int64)", "__ZN6engine8datetime13from_unixtimeEx"},
        {"format(uint32)", "__ZNK6engine8datetime6formatEj"},
        {"add_week(int32)", "__ZN6engine8datetime8add_weekEi"},
        {"distance_year(datetime)", "__ZNK6engine8datetime13distance_yearERK8datetime"},
        {"add_days(int32)", ""},
        {"<=(datetime)", "__ZNK6engine8datetimeleERK8datetime"},
        {"=(string)", "__ZN6engine8datetimeaSERK6string"},
        {"___convert bool()", "__ZNK6engine8datetimecvbEv"},
        {"datetime()", "__ZN6engine8datetime8datetimeEv"},
        {"___destructor()", "__ZN6engine8datetimeD1Ev"},
    };
    for (const auto& [signature, symbol] : symbols) EXPECT_EQ(bySignature(signature)->engineSymbol, symbol) << signature;

    // Collects the parameter names in order. They are not part of the signature, so the lookup by
    // signature would not notice a changed name.
    const auto names = [](const char* signature) {
        std::vector<std::string> out;
        for (const auto& argument : bySignature(signature)->arguments) out.push_back(argument.name);
        return out;
    };
    // The parameter of add_week() is named day, not week. The expectation follows the declared
    // name and must not be adapted to the method.
    EXPECT_EQ(names("add_week(int32)"), std::vector<std::string>{"day"});
    EXPECT_EQ(names("set_day_of_week_in_month(int32)"), std::vector<std::string>{"day_of_week_in_month"});
    EXPECT_EQ(names("distance_second(datetime)"), std::vector<std::string>{"target"});
    EXPECT_EQ(names("seconds_to(datetime)"), std::vector<std::string>{"to"});
    // The outer parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas in the list would split it into several macro arguments. Lists with one name have no
    // comma and do without them.
    EXPECT_EQ(names("date(uint16, uint16, uint16, uint16, uint16, uint16, bool)"),
              (std::vector<std::string>{"year", "month", "day", "hours", "minutes", "seconds", "localtime"}));
    EXPECT_EQ(names("parse(string, string, string)"), (std::vector<std::string>{"pattern", "input", "timezone"}));
    // One parameter with an empty name, which differs from an empty list: the operator does have
    // an argument, but it is unnamed.
    EXPECT_EQ(names("==(datetime)"), std::vector<std::string>{""});
    EXPECT_EQ(names("___constructor(string)"), std::vector<std::string>{""});
}

TEST(DatetimeDeclaration, QuotedTextsAreExactAndTheOthersPresent) {
    const auto text = [](const std::string& signature) { return bySignature(signature)->documentation; };
    // Short texts compared in full. The alias pairs refer to each other, set_day() to
    // set_day_of_month() and set_hour() to set_hour_of_day(), so swapping the texts of a pair
    // would make a method refer to itself and fails here.
    const std::vector<std::pair<const char*, const char*>> exact = {
        {"clear()", "Invalidates the datetime instance"},
        {"utc_timezone()", "Returns the name of the UTC timezone"},
        {"year()", "Returns the year (1-based) or a negative number if datetime is invalid"},
        {"month()", "Returns the month (1-based) or a negative number if datetime is invalid"},
        {"minute()", "Returns the minute within the hour"},
        {"second()", "Returns the second within the minute"},
        {"millisecond()", "Returns the millisecond within the second"},
        {"set_day_of_month(int32)", "The same as :k:meth:`set_day(day)<datetime.set_day>`"},
        {"set_day(int32)", "The same as :k:meth:`set_day_of_month(day)<datetime.set_day_of_month>`"},
        {"set_day_of_week(int32)", "It may shift the date to the previous or the next month."},
        {"set_hour_of_day(int32)", "The same as :k:meth:`set_hour(hour)<datetime.set_hour>`"},
        {"set_hour(int32)", "The same as :k:meth:`set_hour_of_day(hour)<datetime.set_hour_of_day>`"},
    };
    for (const auto& [signature, expected] : exact) EXPECT_EQ(text(signature), expected) << signature;

    // Here the end matters, because it carries the cross-reference to the equivalent call or to
    // the pattern description. The text before it is left open.
    const std::vector<std::pair<const char*, const char*>> endings = {
        {"now()", "(The same as :k:meth:`now(local_timezone())<datetime::now>`)"},
        {"format()", "(The same as :k:meth:`format(default_pattern())<datetime.format>`)"},
        {"parse(string)", "Refer to :k:meth:`format<datetime.format>` for patterns."},
        {"parse(string, string, string)", "Refer to :k:meth:`format<datetime.format>` for patterns."},
        {"datetime(string)", "(The same as :k:meth:`now(timezone)<datetime::now>`)"},
        {"day()", "The same as :k:meth:`day_of_month()<datetime.day_of_month>`"},
        {"hour_of_day()", "The same as :k:meth:`hour()<datetime.hour>`"},
    };
    for (const auto& [signature, end] : endings) EXPECT_TRUE(text(signature).ends_with(end)) << signature;
    // This sentence is searched for anywhere, since the same text has to end with the reference to
    // format(), as checked in the loop above.
    EXPECT_NE(text("parse(string)").find("(The same as :k:meth:`parse(default_pattern(), input)<datetime::parse>`)"),
              std::string::npos);
    EXPECT_TRUE(text("format(string)").starts_with("Converts the datetime to string using the specified pattern."));
    // The letters are looked up together with the bar and the spaces of a table cell. A bare "a"
    // or "k" would be found in ordinary words and prove nothing. Case counts, so X and x are
    // separate entries.
    for (const char* letter : {"| G ", "| y ", "| Q ", "| E ", "| a ", "| B ", "| k ", "| S ", "| O ", "| X ", "| x "}) {
        EXPECT_NE(text("format(string)").find(letter), std::string::npos) << letter;
    }
    EXPECT_NE(text("set_day_of_week_in_month(int32)").find(".. sourcecode:: kestro"), std::string::npos);

    // Every method up to the field getters has a text; from the setters on only six do.
    const std::set<std::string> documentedLater = {"set_day_of_month(int32)", "set_day(int32)",
                                                   "set_day_of_week(int32)", "set_day_of_week_in_month(int32)",
                                                   "set_hour_of_day(int32)", "set_hour(int32)"};
    // The table is kept in a variable because the loop needs the position of a row as well as its
    // signature.
    const std::vector<Listed> rows = listed();
    for (size_t place = 0; place < rows.size(); ++place) {
        // 58 is the 41 literal rows plus the 17 getters, so place 57 is millisecond() and place 58
        // is set_era(int32). A method added before the setters must raise this number. From there
        // on the set decides: set_day(int32) needs a text, while add_day(int32) must have none, so
        // new texts are reported too.
        const bool documented = place < 58 || documentedLater.count(rows[place].signature) == 1;
        EXPECT_EQ(!text(rows[place].signature).empty(), documented) << rows[place].signature;
    }
    const std::string& classText = datetimeClass()->documentation;
    // The start includes the first heading and its underline, so the line breaks of the markup are
    // checked along with the words.
    EXPECT_TRUE(classText.starts_with("datetime represents a moment in time in a specified timezone\n\n"
                                      "Accessing datetime fields\n-------------------------\n"));
    // The parts are searched for one by one, so their presence is checked but not their order or
    // the wording between them.
    for (const char* part : {"``set_???``", "``add_???``", "``distance_???``", "**before**", "**after**",
                             "**asymmetrical**", "2018-01-31", "2018-02-28"}) {
        EXPECT_NE(classText.find(part), std::string::npos) << part;
    }
    EXPECT_TRUE(classText.ends_with("Distance is calculated based on the timezone of **this** datetime."));
}

}  // namespace
