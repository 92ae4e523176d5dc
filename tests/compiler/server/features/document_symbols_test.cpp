// The outline of a document, from sources whose markers bound each symbol's range: which
// declarations are listed and how they nest, their kinds, names, details and ranges, for Visual
// Studio Code and for the other clients.
#include "compiler/server/features/document_symbols.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/param_name.h"
#include "compiler/server/analysis_from_text.h"
#include "compiler/server/apply_lsp_edits.h"
#include "compiler/server/text_markers.h"

namespace {

namespace LSP = support::JSON::LSP;
using testing_support::AnalysisFromText;
using Place = AnalysisFromText::Place;
using Kind = LSP::SymbolKind;

// One expected symbol: its range runs from marker `from` to marker `to` of the document.
struct Symbol {
    Kind kind;
    std::string name;  // as declared
    std::string detail;
    int from;
    int to;
    // A class's or an instance's block; none for a leaf.
    std::optional<std::vector<Symbol>> children = std::nullopt;
};
using Symbols = std::vector<Symbol>;

struct SymbolRow {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;  // the start file first
    Symbols expected;
    std::string document = "main.k";
    std::vector<std::string> open = {};  // the start file when empty
};
void PrintTo(const SymbolRow& row, std::ostream* out) { *out << row.name; }

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Class: return "class";
    case Kind::Method: return "method";
    case Kind::Property: return "property";
    case Kind::Variable: return "variable";
    case Kind::Constant: return "constant";
    default: return "other";
    }
}

std::string placeText(uint64_t line, uint64_t column) { return std::to_string(line) + ":" + std::to_string(column); }
std::string placeText(const Place& place) { return placeText(place.line, place.column); }
// A protocol position in the analysis's 1-based terms.
std::string placeText(const LSP::Position& position) { return placeText(position.line + 1, position.character + 1); }

// The text of a document between two protocol positions on one line.
std::string textAt(const std::string& text, const LSP::Range& range) {
    if (range.start.line != range.end.line) return "<over lines>";
    const size_t begin = testing_support::offsetOfPosition(text, range.start);
    return text.substr(begin, testing_support::offsetOfPosition(text, range.end) - begin);
}

// One line a symbol, children indented below it: kind, name, detail, range, and the text its
// selection range covers.
void describe(const std::vector<LSP::DocumentSymbol>& symbols, const std::string& text, const std::string& indent,
              std::string& out) {
    for (const LSP::DocumentSymbol& symbol : symbols) {
        out += indent + kindName(symbol.kind) + " " + symbol.name.toStdString() + " |" +
               (symbol.detail ? symbol.detail->toStdString() : "<no detail>") + "| " +
               placeText(symbol.range.start) + "-" + placeText(symbol.range.end) + " selects '" +
               textAt(text, symbol.selectionRange) + "'" + (symbol.children ? " {" : "") + "\n";
        if (symbol.children) describe(*symbol.children, text, indent + "  ", out);
    }
}

// The same lines for the expected symbols, named as the client is sent them.
void describe(const Symbols& symbols, const AnalysisFromText& project, const std::string& document,
              bool declaredNames, const std::string& indent, std::string& out) {
    for (const Symbol& symbol : symbols) {
        out += indent + kindName(symbol.kind) + " " + (declaredNames ? symbol.name : symbol.detail) + " |" +
               symbol.detail + "| " + placeText(project.at(document, symbol.from)) + "-" +
               placeText(project.at(document, symbol.to)) + " selects '" + symbol.name + "'" +
               (symbol.children ? " {" : "") + "\n";
        if (symbol.children) describe(*symbol.children, project, document, declaredNames, indent + "  ", out);
    }
}

// A class to make instances of, bounded by the markers 8 and 9.
const std::string kBall = "$8define baseobj Ball\nend\n$9";

const SymbolRow kRows[] = {
    {.name = "empty_document", .files = {{"main.k", ""}}, .expected = {}},
    {.name = "statements_only", .files = {{"main.k", "if 1 == 2\nend\nloop\n    exitloop\nend\n"}}, .expected = {}},
    // A global's range is its name; a constant's its whole declaration with its line break.
    {.name = "constant_and_global",
     .files = {{"main.k", "$0constant int32 LIMIT = 10\n$1int32 $2counter$3 = LIMIT\n"}},
     .expected = {{Kind::Constant, "LIMIT", ": int32", 0, 1}, {Kind::Constant, "counter", ": int32", 2, 3}}},
    {.name = "class_with_property_and_method",
     .files = {{"main.k",
                "$0define baseobj Ball\n"
                "    $1property int32 size = 1\n"
                "$2    $3method bounce(int32 height) returns int32\n"
                "        int32 twice = height * 2\n"
                "        return twice\n"
                "    end\n"
                "$4end\n$5"}},
     .expected = {{Kind::Class, "Ball", ": baseobj", 0, 5,
                   Symbols{{Kind::Property, "size", ": int32", 1, 2},
                           {Kind::Method, "bounce", "(int32 height) -> int32", 3, 4}}}}},
    // Every kind of member, in the order written: the model keeps the constant in the class,
    // lists the property, the instance and the statement of the class body in its constructor,
    // and lists the instance's method as the instance's member, all of them left in their blocks.
    {.name = "class_with_every_kind_of_member",
     .files = {{"main.k",
                "#include \"toy.k\"\n"
                "$0define baseobj Ball\n"
                "    $1constant int32 MAX = 3\n"
                "$2    $3property int32 size = MAX\n"
                "$4    size = size + 1\n"
                "    $5instance Toy inner\n"
                "        $6method dive()\n"
                "        end\n"
                "$7    end\n"
                "$8end\n$9"},
               {"toy.k", "define baseobj Toy\nend\n"}},
     .expected = {{Kind::Class, "Ball", ": baseobj", 0, 9,
                   Symbols{{Kind::Constant, "MAX", ": int32", 1, 2},
                           {Kind::Property, "size", ": int32", 3, 4},
                           {Kind::Property, "inner", ": Toy", 5, 8, Symbols{{Kind::Method, "dive", "()", 6, 7}}}}}}},
    // A class's instance holds its own block; an instance made in a method is not listed.
    {.name = "instance_in_a_class_and_in_a_method",
     .files = {{"main.k", kBall +
                              "$0define baseobj Game\n"
                              "    $1instance Ball current\n"
                              "    end\n"
                              "$2end\n"
                              "$3method make()\n"
                              "    instance Ball inside\n"
                              "    end\n"
                              "end\n$4"}},
     .expected = {{Kind::Class, "Ball", ": baseobj", 8, 9, Symbols{}},
                  {Kind::Class, "Game", ": baseobj", 0, 3, Symbols{{Kind::Property, "current", ": Ball", 1, 2, Symbols{}}}},
                  {Kind::Method, "make", "()", 3, 4}}},
    {.name = "global_instance_with_a_property",
     .files = {{"main.k", kBall +
                              "$0instance Ball ball\n"
                              "    $1property int32 weight = 2\n"
                              "$2end\n$3"}},
     .expected = {{Kind::Class, "Ball", ": baseobj", 8, 9, Symbols{}},
                  {Kind::Variable, "ball", ": Ball", 0, 3, Symbols{{Kind::Property, "weight", ": int32", 1, 2}}}}},
    // An instance's member methods are listed in its block in the order written, among its
    // properties and a nested instance with a method of its own.
    {.name = "global_instance_with_methods",
     .files = {{"main.k",
                "#include \"ball.k\"\n"
                "$0instance Ball ball\n"
                "    $1method bounce()\n"
                "        .weight = 1\n"
                "    end\n"
                "$2    $3property int32 weight = 2\n"
                "$4    .weight = 3\n"
                "    $5instance Ball inner\n"
                "        $6method roll()\n"
                "        end\n"
                "$7    end\n"
                "$9end\n$8"},
               {"ball.k", "define baseobj Ball\nend\n"}},
     .expected = {{Kind::Variable, "ball", ": Ball", 0, 8,
                   Symbols{{Kind::Method, "bounce", "()", 1, 2},
                           {Kind::Property, "weight", ": int32", 3, 4},
                           {Kind::Property, "inner", ": Ball", 5, 9, Symbols{{Kind::Method, "roll", "()", 6, 7}}}}}}},
    // Nothing inside a method is listed; its `end` closes its scope exactly.
    {.name = "method_locals_are_not_listed",
     .files = {{"main.k",
                "$0method clamp(int32 value) returns int32\n"
                "    int32 low = 0\n"
                "    if value < low\n"
                "        int32 raised = low\n"
                "        return raised\n"
                "    end\n"
                "    return value\n"
                "end\n"
                "$1int32 $2after$3 = 1\n"}},
     .expected = {{Kind::Method, "clamp", "(int32 value) -> int32", 0, 1},
                  {Kind::Constant, "after", ": int32", 2, 3}}},
    // A block without its `end` ends where its `end` is missing, at the end of the text: its
    // declarations are listed all the same.
    {.name = "unfinished_block",
     .files = {{"main.k", "$0define baseobj Ball\n    $1method bounce()\n        int32 x = 1\n$2"}},
     .expected = {{Kind::Class, "Ball", ": baseobj", 0, 2, Symbols{{Kind::Method, "bounce", "()", 1, 2}}}}},
    // A method typed from its head down, before its `end`, ends before the next declaration:
    // the one after it is listed beside it, not inside it.
    {.name = "method_before_its_end",
     .files = {{"main.k", "$0method typed(int32 a)\n    a = 1\n$1$2method after()\n$3end\n$4int32 $5last$6 = 2\n"}},
     .expected = {{Kind::Method, "typed", "(int32 a)", 0, 1}, {Kind::Method, "after", "()", 2, 4},
                  {Kind::Constant, "last", ": int32", 5, 6}}},
    // A comment over lines that reads like declarations declares nothing.
    {.name = "block_comment_over_lines",
     .files = {{"main.k", "/* int32 hidden = 1\nconstant int32 NOT = 2\n*/ $0constant int32 SHOWN = 3\n$1"}},
     .expected = {{Kind::Constant, "SHOWN", ": int32", 0, 1}}},
    {.name = "inactive_branch",
     .files = {{"main.k", "#if false\nint32 hidden = 1\n#else\nint32 $0shown$1 = 2\n#end\n"}},
     .expected = {{Kind::Constant, "shown", ": int32", 0, 1}}},
    {.name = "multi_line_string",
     .files = {{"main.k", "string $0text$1 = \"a\nb\nc\"\n$2constant int32 AFTER = 1\n$3"}},
     .expected = {{Kind::Constant, "text", ": string", 0, 1}, {Kind::Constant, "AFTER", ": int32", 2, 3}}},
    // Columns count UTF-16 units: the emoji before a declaration on its line counts two.
    {.name = "outside_the_basic_plane",
     .files = {{"main.k", "/* \xF0\x9F\x98\x80 */ $0define baseobj Ball\nend\n$1string $2face$3 = \"\xF0\x9F\x98\x80\"\n"}},
     .expected = {{Kind::Class, "Ball", ": baseobj", 0, 1, Symbols{}}, {Kind::Constant, "face", ": string", 2, 3}}},
    // Half-typed declarations whose name is still missing are left out for every client (a
    // symbol must have a name); what their blocks declare moves up to their parent, and the
    // declarations around them are listed as ever.
    {.name = "define_alone", .files = {{"main.k", "define\n"}}, .expected = {}},
    {.name = "define_with_only_a_base",
     .files = {{"main.k", "define stobj\nend\n$0constant int32 AFTER = 1\n$1"}},
     .expected = {{Kind::Constant, "AFTER", ": int32", 0, 1}}},
    {.name = "define_without_a_name_with_members",
     .files = {{"main.k",
                "define stobj\n"
                "    $0property int32 size = 1\n"
                "$1    $2method grow()\n"
                "    end\n"
                "$3end\n"}},
     .expected = {{Kind::Property, "size", "??", 0, 1}, {Kind::Method, "grow", "??", 2, 3}}},
    {.name = "instance_without_a_name_inside_a_class",
     .files = {{"main.k", kBall +
                              "$0define baseobj Game\n"
                              "    instance Ball\n"
                              "        $1property int32 weight = 2\n"
                              "$2    end\n"
                              "end\n$3"}},
     .expected = {{Kind::Class, "Ball", ": baseobj", 8, 9, Symbols{}},
                  {Kind::Class, "Game", ": baseobj", 0, 3, Symbols{{Kind::Property, "weight", ": int32", 1, 2}}}}},
    {.name = "constant_with_only_a_type",
     .files = {{"main.k", "constant int32\n$0constant int32 LIMIT = 10\n$1"}},
     .expected = {{Kind::Constant, "LIMIT", ": int32", 0, 1}}},
    {.name = "instance_with_only_a_class",
     .files = {{"main.k", kBall + "instance Ball\nend\n"}},
     .expected = {{Kind::Class, "Ball", ": baseobj", 8, 9, Symbols{}}}},
    {.name = "instance_without_a_name_with_a_property",
     .files = {{"main.k", "instance stobj\n    $0property int32 weight = 2\n$1end\n"}},
     .expected = {{Kind::Property, "weight", ": int32", 0, 1}}},
    {.name = "property_with_only_a_type",
     .files = {{"main.k", "$0define baseobj Ball\n    property int32\n    end\n$1end\n$2"}},
     .expected = {{Kind::Class, "Ball", ": baseobj", 0, 2, Symbols{}}}},
    // An included document lists its own declarations.
    {.name = "included_document",
     .files = {{"main.k", "#include \"a.k\"\nint32 main_value = 1\n"},
               {"a.k", "$0define baseobj Ball\n    $1property int32 size = 1\n$2end\n$3int32 $4count$5 = 2\n"}},
     .expected = {{Kind::Class, "Ball", ": baseobj", 0, 3, Symbols{{Kind::Property, "size", ": int32", 1, 2}}},
                  {Kind::Constant, "count", ": int32", 4, 5}},
     .document = "a.k",
     .open = {"main.k", "a.k"}},
    // Directives list nothing, whatever they bring in: a file, one brought in before, a missing
    // one, the start file.
    {.name = "includes_of_each_kind",
     .files = {{"main.k", "#include \"a.k\"\n#include \"a.k\"\n#include \"nope.k\"\nint32 top = 1\n"},
               {"a.k", "#include \"main.k\"\n$0define baseobj Ball\nend\n$1#include \"b.k\"\n"},
               {"b.k", "int32 deep = 2\n"}},
     .expected = {{Kind::Class, "Ball", ": baseobj", 0, 1, Symbols{}}},
     .document = "a.k",
     .open = {"main.k", "a.k"}},
    {.name = "start_document_with_includes",
     .files = {{"main.k", "#include \"a.k\"\n#include \"a.k\"\n#include \"nope.k\"\nint32 $0top$1 = 1\n"},
               {"a.k", "#include \"main.k\"\nint32 inner = 3\n"}},
     .expected = {{Kind::Constant, "top", ": int32", 0, 1}},
     .open = {"main.k"}},
};

class DocumentSymbolsFeature : public ::testing::TestWithParam<SymbolRow> {};

TEST_P(DocumentSymbolsFeature, OutlinesTheDocument) {
    const SymbolRow& row = GetParam();
    AnalysisFromText project(row.files, row.open);
    std::string text;
    for (const auto& [name, marked] : row.files)
        if (name == row.document) text = testing_support::takeMarkers(marked).text;
    for (const bool declaredNames : {true, false}) {
        SCOPED_TRACE(declaredNames ? "Visual Studio Code" : "another client");
        std::string expected;
        describe(row.expected, project, row.document, declaredNames, "", expected);
        std::string actual;
        describe(compiler::features::documentSymbols(project.analysis(), project.path(row.document), declaredNames),
                 text, "", actual);
        EXPECT_EQ(actual, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentSymbolsFeature, ::testing::ValuesIn(kRows),
                         testing_support::NameBy(&SymbolRow::name));

TEST(FeaturesOnAnUnknownDocument, HaveNoSymbols) {
    AnalysisFromText project{{{"main.k", "int32 counter = 0\n"}}};
    EXPECT_TRUE(compiler::features::documentSymbols(project.analysis(), project.path("other.k"), true).empty());
    EXPECT_EQ(compiler::features::documentSymbols(project.analysis(), project.path("main.k"), true).size(), 1u);
}

}  // namespace
