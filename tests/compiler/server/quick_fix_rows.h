// The rows of the quick-fix tests: each a source analysed as an open start file, the diagnostic
// its fix answers, the fix's edits and the fixed text. The formatting tests format the same
// sources and fixed texts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "compiler/server/text_markers.h"

namespace quick_fix_rows {

// Changes made to the analysed tree or text before the fix runs, to build the cases that the
// analysis itself never produces.
enum class Distort {
    None,
    // The document's text changed after the analysis (the keyword moved on).
    TextChanged,
    // The tween statement's type is a token that stands before the statement's `tween` word.
    TweenTypeBeforeWord,
    // The first token of the "." node is a token of no file sequence (as a token of another file
    // would be), placed at the start of the document.
    DotStartsElsewhere,
    // The called name of the call is a token that is not in the file's sequence.
    CallNameMissing,
};

// A place as the protocol counts (line and UTF-16 character from 0); where that reads better, a
// marker "$N" in the row's source names it instead (marker(N)).
struct Place {
    uint32_t line;
    uint32_t character;
    int marker = -1;
};
constexpr Place marker(int number) { return Place{0, 0, number}; }

struct FixRow {
    const char* name;
    const char* code;
    std::string source;
    Place at;            // the start of the diagnostic as published (or as the checker reports it)
    bool published;      // the analysis reports it; else the diagnostic is built at `at`
    const char* edits;   // the fix's edits, "L:C-L:C 'text'" separated by " | " ("" for none)
    std::string fixed;   // the text after the edits
    std::optional<Place> moveTo = std::nullopt;  // the diagnostic is sent with this start
    Distort distort = Distort::None;
    // The text typed since the publication and analysed again, while the editor still shows the
    // diagnostic where it was (as Neovim does until the next publication); `fixed` is made of it.
    std::optional<std::string> typed = std::nullopt;
};

const std::string kMain = "method main()\n";
const std::string kBall = "define stobj Ball\n    constant int32 SIZE = 3\nend\n";
const std::string kSpinner = "define Ball Spinner\nend\n";
// A bare global constant on line 2, character 15, with a local before it.
const std::string kBareConstant = kMain + "    real64 r = 2.0\n    real64 p = pi\nend\n";

// The rows with the markers of their sources taken out and the places they name filled in. A row
// that names a marker its source lacks stops the program at start-up, naming the row.
inline std::vector<FixRow> unmarked(std::vector<FixRow> rows) {
    for (FixRow& row : rows) {
        const testing_support::MarkedText taken = testing_support::takeMarkers(row.source);
        const auto fill = [&](Place& place) {
            if (place.marker < 0) return;
            const auto found = taken.markers.find(place.marker);
            if (found == taken.markers.end()) {
                std::fprintf(stderr, "quick-fix row %s: no marker $%d in its source\n", row.name, place.marker);
                std::abort();
            }
            place = Place{uint32_t(found->second.line - 1), uint32_t(found->second.column - 1)};
        };
        row.source = taken.text;
        fill(row.at);
        if (row.moveTo) fill(*row.moveTo);
    }
    return rows;
}

const std::vector<FixRow> kRows = unmarked({
    // Arrays become typed maps.
    {"array", "diag-array", kMain + "    int32 a []\n    a[0] = 1\nend\n", {1, 12}, true,
     "1:13-1:14 '' | 1:12-1:13 '' | 1:9-1:9 ']' | 1:4-1:4 'map['", kMain + "    map[int32] a \n    a[0] = 1\nend\n"},
    {"array_on_the_name", "diag-array", kMain + "    int32 $1a $0[]\nend\n", marker(0), true, "", "", marker(1)},

    // `include_once` becomes `#include` only while the text still holds it.
    {"include_once", "diag-include_once", "include_once \"lib.k\"\n" + kMain + "end\n", {0, 0}, true,
     "0:0-0:12 '#include'", "#include \"lib.k\"\n" + kMain + "end\n"},
    {"include_once_after_an_edit", "diag-include_once", "include_once \"lib.k\"\n" + kMain + "end\n", {0, 0}, true,
     "", "", std::nullopt, Distort::TextChanged},

    // Prefix increments and decrements become postfix ones.
    {"pre_increment", "diag-pre-inc-dec-operator", kMain + "    int32 i = 0\n    ++i\nend\n", {2, 4}, true,
     "2:7-2:7 '++' | 2:4-2:6 ''", kMain + "    int32 i = 0\n    i++\nend\n"},
    {"pre_decrement_with_a_blank", "diag-pre-inc-dec-operator", kMain + "    int32 i = 0\n    -- i\nend\n", {2, 4},
     true, "2:8-2:8 '--' | 2:4-2:6 ''", kMain + "    int32 i = 0\n     i--\nend\n"},
    {"pre_increment_on_the_operand", "diag-pre-inc-dec-operator", kMain + "    int32 i = 0\n    $0++$1i\nend\n",
     marker(0), true, "", "", marker(1)},

    // A redundant tween specification goes with the blanks before it; comments stay. The analysis
    // reports it only for the engine's tween types, which are not declared yet: the diagnostic
    // is built where the checker reports it, on the specification.
    {"tween_type", "diag-redundant-explicit-tween-type",
     "string g = \"x\"\n" + kMain + "    g = \"a\" in 100 tween $0none\nend\n", marker(0), false,
     "2:25-2:29 '' | 2:24-2:25 '' | 2:19-2:24 '' | 2:18-2:19 ''",
     "string g = \"x\"\n" + kMain + "    g = \"a\" in 100\nend\n"},
    {"tween_type_after_a_comment", "diag-redundant-explicit-tween-type",
     "string g = \"x\"\n" + kMain + "    g = \"b\" in 100 /* c */ tween 0\nend\n", {2, 33}, false,
     "2:33-2:34 '' | 2:32-2:33 '' | 2:27-2:32 '' | 2:26-2:27 ''",
     "string g = \"x\"\n" + kMain + "    g = \"b\" in 100 /* c */\nend\n"},
    {"tween_type_before_the_word", "diag-redundant-explicit-tween-type",
     "string g = \"x\"\n" + kMain + "    g = \"a\" in 100 tween none\nend\n", {2, 25}, false, "", "", std::nullopt,
     Distort::TweenTypeBeforeWord},
    {"tween_type_outside_a_tween", "diag-redundant-explicit-tween-type", kMain + "    int32 $0i = 0\nend\n",
     marker(0), false, "", ""},

    // Constants: "::" before a global constant written bare, the class and "::" for one reached
    // through ".".
    {"global_constant", "diag-constant-syntax", kMain + "    real64 p = pi\nend\n", {1, 15}, true, "1:15-1:15 '::'",
     kMain + "    real64 p = ::pi\nend\n"},
    {"constant_through_an_object", "diag-constant-syntax",
     kMain + "    string s = \"abc\"\n    uint32 b = s.hexadecimal\nend\n", {2, 16}, true,
     "2:16-2:17 'string::' | 2:15-2:16 ''", kMain + "    string s = \"abc\"\n    uint32 b = string::hexadecimal\nend\n"},
    {"constant_through_a_type", "diag-constant-syntax", kMain + "    uint32 c = string.octal\nend\n", {1, 21}, true,
     "1:21-1:22 'string::' | 1:15-1:21 ''", kMain + "    uint32 c = string::octal\nend\n"},
    // A project class's constant is written with the class that declares it, also when reached
    // through an object of a derived class.
    {"class_constant_through_an_object", "diag-constant-syntax",
     kBall + kMain + "    Ball b\n    int32 n = b.SIZE\nend\n", {5, 15}, true, "5:15-5:16 'Ball::' | 5:14-5:15 ''",
     kBall + kMain + "    Ball b\n    int32 n = Ball::SIZE\nend\n"},
    {"class_constant_through_a_derived_object", "diag-constant-syntax",
     kBall + kSpinner + kMain + "    Spinner s\n    int32 n = s.SIZE\nend\n", {7, 15}, true,
     "7:15-7:16 'Ball::' | 7:14-7:15 ''", kBall + kSpinner + kMain + "    Spinner s\n    int32 n = Ball::SIZE\nend\n"},
    {"constant_where_no_token_is", "diag-constant-syntax", kMain + " $1   real64 p = $0pi\nend\n", marker(0), true, "",
     "", marker(1)},
    {"constant_on_an_operator", "diag-constant-syntax", kMain + "    real64 p $1= $0pi\nend\n", marker(0), true, "", "",
     marker(1)},
    // The diagnostic is older than the text: "::" goes in only where a name starts that the
    // analysis of the current text still takes for a global constant.
    {"constant_still_there_after_typing_behind_it", "diag-constant-syntax", kBareConstant, {2, 15}, true,
     "2:15-2:15 '::'", kMain + "    real64 r = 2.0\n    real64 p = ::pi * r\nend\n", std::nullopt, Distort::None,
     kMain + "    real64 r = 2.0\n    real64 p = pi * r\nend\n"},
    {"constant_moved_down_a_line", "diag-constant-syntax", kBareConstant, {2, 15}, true, "", "", std::nullopt,
     Distort::None, kMain + "    real64 r = 2.0\n    real64 q = r * 2.0\n    real64 p = pi\nend\n"},
    {"constant_name_typed_on", "diag-constant-syntax", kBareConstant, {2, 15}, true, "", "", std::nullopt,
     Distort::None, kMain + "    real64 r = 2.0\n    real64 p = pix\nend\n"},
    {"constant_name_now_a_local", "diag-constant-syntax", kBareConstant, {2, 15}, true, "", "", std::nullopt,
     Distort::None, kMain + "    real64 pi = 2.0\n    real64 p = pi\nend\n"},
    {"constant_now_starting_earlier", "diag-constant-syntax", kBareConstant, {2, 15}, true, "", "", std::nullopt,
     Distort::None, kMain + "    real64 r = 2.0\n    real64 p =pi\nend\n"},
    {"name_now_starting_earlier", "diag-constant-syntax", kBareConstant, {2, 15}, true, "", "", std::nullopt,
     Distort::None, kMain + "    real64 r = 2.0\n    real64 radius = r\n    real64 p = pi\nend\n"},
    {"constant_qualified_since", "diag-constant-syntax", kMain + "    real64 p =::$0pi\nend\n", marker(0), false, "", ""},
    {"constant_through_a_dot_that_starts_elsewhere", "diag-constant-syntax",
     kMain + "    string s = \"abc\"\n    uint32 b = s.hexadecimal\nend\n", {2, 16}, true, "", "", std::nullopt,
     Distort::DotStartsElsewhere},

    // Comma-separated loop headers take semicolons.
    {"comma_loop", "diag-comma-separated-loop", kMain + "    int32 i = 0\n    loop i = 0, i < 3, i++\n    end\nend\n",
     {2, 4}, true, "2:14-2:15 ';' | 2:21-2:22 ';'",
     kMain + "    int32 i = 0\n    loop i = 0; i < 3; i++\n    end\nend\n"},
    {"comma_loop_on_the_variable", "diag-comma-separated-loop",
     kMain + "    int32 i = 0\n    $0loop $1i = 0, i < 3, i++\n    end\nend\n", marker(0), true, "", "", marker(1)},

    // An `override` that is not allowed goes with the blank before it.
    {"not_allowed_override", "diag-not-allowed-attribute-override", "method helper() override\nend\n" + kMain + "end\n",
     {0, 0}, true, "0:15-0:24 ''", "method helper()\nend\n" + kMain + "end\n"},
    {"not_allowed_override_on_the_name", "diag-not-allowed-attribute-override",
     "$0method $1helper() override\nend\n" + kMain + "end\n", marker(0), true, "", "", marker(1)},

    // `else if` becomes `elseif`; with a comment between, `if` goes with a blank after it, and
    // only a blank.
    {"else_if", "diag-separate-else-if", kMain + "    int32 i = 0\n    if i == 1\n    else if i == 2\n    end\nend\n",
     {3, 4}, true, "3:4-3:11 'elseif'",
     kMain + "    int32 i = 0\n    if i == 1\n    elseif i == 2\n    end\nend\n"},
    {"else_comment_if", "diag-separate-else-if",
     kMain + "    int32 i = 0\n    if i == 1\n    else /* c */ if i == 2\n    end\nend\n", {3, 4}, true,
     "3:4-3:8 'elseif' | 3:17-3:20 ''", kMain + "    int32 i = 0\n    if i == 1\n    elseif /* c */ i == 2\n    end\nend\n"},
    {"else_comment_if_parenthesis", "diag-separate-else-if",
     kMain + "    int32 i = 0\n    if i == 1\n    else /* c */ if(i == 2)\n    end\nend\n", {3, 4}, true,
     "3:4-3:8 'elseif' | 3:17-3:19 ''",
     kMain + "    int32 i = 0\n    if i == 1\n    elseif /* c */ (i == 2)\n    end\nend\n"},
    {"else_if_on_the_condition", "diag-separate-else-if",
     kMain + "    int32 i = 0\n    if i == 1\n    $0else if $1i == 2\n    end\nend\n", marker(0), true, "", "", marker(1)},

    // Procedure-style calls become method calls on their first argument.
    {"procedure_call", "diag-procedure-style-call", kMain + "    string s = \"abc\"\n    uint32 n = length(s)\nend\n",
     {2, 21}, true, "2:23-2:23 '.length(' | 2:21-2:22 '' | 2:15-2:21 ''",
     kMain + "    string s = \"abc\"\n    uint32 n = s.length()\nend\n"},
    {"procedure_call_with_arguments", "diag-procedure-style-call",
     kMain + "    string s = \"abc\"\n    uint32 n = get(s, 1)\nend\n", {2, 18}, true,
     "2:20-2:20 '.get(' | 2:20-2:22 '' | 2:18-2:19 '' | 2:15-2:18 ''",
     kMain + "    string s = \"abc\"\n    uint32 n = s.get(1)\nend\n"},
    // The object's end is where the comma starts: the insertion comes before the comma's removal.
    {"procedure_call_on_an_object_of_a_class", "diag-procedure-style-call",
     "define stobj Ship\n    method advance(real32 dt)\n    end\nend\nShip g_ship\n" + kMain +
         "    advance(g_ship, 1.0)\nend\n",
     {6, 11}, true, "6:18-6:18 '.advance(' | 6:18-6:20 '' | 6:11-6:12 '' | 6:4-6:11 ''",
     "define stobj Ship\n    method advance(real32 dt)\n    end\nend\nShip g_ship\n" + kMain +
         "    g_ship.advance(1.0)\nend\n"},
    {"procedure_call_on_an_expression_with_arguments", "diag-procedure-style-call",
     kMain + "    string s = \"abc\"\n    uint32 n = get(s + \"x\", 1)\nend\n", {2, 18}, true,
     "2:26-2:26 ').get(' | 2:26-2:28 '' | 2:19-2:19 '(' | 2:18-2:19 '' | 2:15-2:18 ''",
     kMain + "    string s = \"abc\"\n    uint32 n = (s + \"x\").get(1)\nend\n"},
    {"procedure_call_on_an_expression", "diag-procedure-style-call",
     kMain + "    string s = \"abc\"\n    uint32 n = length(s + \"x\")\nend\n", {2, 21}, true,
     "2:29-2:29 ').length(' | 2:22-2:22 '(' | 2:21-2:22 '' | 2:15-2:21 ''",
     kMain + "    string s = \"abc\"\n    uint32 n = (s + \"x\").length()\nend\n"},
    {"procedure_call_without_its_name", "diag-procedure-style-call",
     kMain + "    string s = \"abc\"\n    uint32 n = length(s)\nend\n", {2, 21}, true, "", "", std::nullopt,
     Distort::CallNameMissing},
    {"procedure_call_on_the_argument", "diag-procedure-style-call",
     kMain + "    string s = \"abc\"\n    uint32 $1n = length$0(s)\nend\n", marker(0), true, "", "", marker(1)},

    // Redundant casts lose the type, and the parentheses around a primary expression.
    {"cast", "diag-redundant-explicit-cast", kMain + "    string s = \"abc\"\n    string t = string(s)\nend\n", {2, 21},
     true, "2:23-2:24 '' | 2:21-2:22 '' | 2:15-2:21 ''", kMain + "    string s = \"abc\"\n    string t = s\nend\n"},
    {"cast_of_an_expression", "diag-redundant-explicit-cast",
     kMain + "    string s = \"abc\"\n    string t = string(s + \"x\")\nend\n", {2, 21}, true, "2:15-2:21 ''",
     kMain + "    string s = \"abc\"\n    string t = (s + \"x\")\nend\n"},
    {"cast_on_the_value", "diag-redundant-explicit-cast",
     kMain + "    string s = \"abc\"\n    string t = string$0($1s)\nend\n", marker(0), true, "", "", marker(1)},

    // A missing `override` follows the parameter list. The analysis reports it for overrides of
    // engine classes and global events, neither of which is declared yet: the diagnostic is
    // built where the checker reports it, on the method's keyword.
    {"missing_override", "diag-missing-attribute-override", "method c() returns int32\n    return 1\nend\n", {0, 0},
     false, "0:10-0:10 ' override'", "method c() override returns int32\n    return 1\nend\n"},
    {"missing_override_on_the_name", "diag-missing-attribute-override",
     "method $0c() returns int32\n    return 1\nend\n", marker(0), false, "", ""},
});

inline void PrintTo(const FixRow& row, std::ostream* out) { *out << row.name; }

}  // namespace quick_fix_rows
