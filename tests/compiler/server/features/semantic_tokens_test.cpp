// The semantic tokens of a document, decoded back into absolute places: each entry as the marker
// where it starts, its length, and the type and modifier names of a legend of these tests.
// Multi-line tokens give one entry per line; kinds the legend leaves out, or maps past its
// fifteen types, are not sent.
#include "compiler/server/features/semantic_tokens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/param_name.h"
#include "compiler/server/analysis/document_text.h"
#include "compiler/server/analysis/highlight_table.h"
#include "compiler/server/analysis/in_place_edits.h"
#include "compiler/server/analysis_from_text.h"
#include "compiler/server/features/semantic_highlighting.h"
#include "compiler/token.h"

namespace {

using compiler::HighlightKind;
using testing_support::AnalysisFromText;

// The legend of these tests: a type and its modifiers per highlight kind, numbered in the order
// they first appear here. Operators map to the type index 15, one past the legend's types.
struct LegendRow {
    uint16_t kind;
    const char* type;
    std::vector<std::string> modifiers;
};
const LegendRow kLegend[] = {
    {HighlightKind::Keyword, "keyword", {}},
    {HighlightKind::CommentBlock, "comment", {"block"}},
    {HighlightKind::CommentLine, "comment", {"line"}},
    {HighlightKind::StringDoubleQuote, "string", {"double"}},
    {HighlightKind::IntegralDecimal, "number", {"decimal"}},
    {HighlightKind::FunctionName, "function", {"declaration"}},
    {HighlightKind::EntityName, "class", {}},
    {HighlightKind::Preprocessor, "macro", {}},
    {HighlightKind::Disabled, "disabled", {}},
};
constexpr uint32_t kPastTheTypes = 15;

struct Legend {
    compiler::features::TokenTypeOfKind types;
    compiler::features::TokenModifiersOfKind modifiers;
    std::vector<std::string> typeNames;
    std::vector<std::string> modifierNames;

    explicit Legend(std::span<const LegendRow> rows = kLegend) {
        for (const LegendRow& row : rows) {
            types[row.kind] = indexOf(typeNames, row.type);
            uint64_t bits = 0;
            for (const std::string& modifier : row.modifiers) bits |= uint64_t(1) << indexOf(modifierNames, modifier);
            if (bits != 0) modifiers[row.kind] = bits;
        }
        types[HighlightKind::Operator] = kPastTheTypes;
    }
    static uint32_t indexOf(std::vector<std::string>& names, const std::string& name) {
        for (uint32_t at = 0; at < names.size(); ++at)
            if (names[at] == name) return at;
        names.push_back(name);
        return uint32_t(names.size() - 1);
    }
};

// An expected entry: where it starts, its length in UTF-16 units, its type and modifiers (blank
// separated, in the legend's order).
struct Entry {
    int marker;
    uint32_t length;
    std::string type;
    std::string modifiers = "";
};

struct TokenRow {
    std::string name;
    std::string source;  // the start file
    std::vector<Entry> expected;
};
void PrintTo(const TokenRow& row, std::ostream* out) { *out << row.name; }

std::string entryText(uint64_t line, uint64_t column, uint32_t length, const std::string& type,
                      const std::string& modifiers) {
    return std::to_string(line) + ":" + std::to_string(column) + " len " + std::to_string(length) + " " + type +
           (modifiers.empty() ? "" : " +" + modifiers);
}

// The five-number entries as absolute one-based places with the legend's names.
std::vector<std::string> decoded(const std::vector<uint32_t>& data, const Legend& legend) {
    std::vector<std::string> entries;
    uint64_t line = 1;
    uint64_t column = 1;
    for (size_t at = 0; at + 5 <= data.size(); at += 5) {
        line += data[at];
        column = data[at] == 0 ? column + data[at + 1] : data[at + 1] + 1;
        const uint32_t type = data[at + 3];
        std::string modifiers;
        for (uint32_t bit = 0; bit < legend.modifierNames.size(); ++bit)
            if (data[at + 4] & (1u << bit)) modifiers += (modifiers.empty() ? "" : " ") + legend.modifierNames[bit];
        entries.push_back(entryText(line, column, data[at + 2],
                                    type < legend.typeNames.size() ? legend.typeNames[type] : "<type " + std::to_string(type) + ">",
                                    modifiers));
    }
    if (data.size() % 5 != 0) entries.push_back("trailing numbers: " + std::to_string(data.size() % 5));
    return entries;
}

const TokenRow kRows[] = {
    {.name = "empty_document", .source = "", .expected = {}},
    {.name = "keywords", .source = "$0if x\n$1end\n", .expected = {{0, 2, "keyword"}, {1, 3, "keyword"}}},
    // The parentheses are operators, past the legend's types.
    {.name = "method_declaration",
     .source = "$0method $1kick()\n$2end\n",
     .expected = {{0, 6, "keyword"}, {1, 4, "function", "declaration"}, {2, 3, "keyword"}}},
    // A type's name is an entity name.
    {.name = "type_and_number",
     .source = "$0int32 x = $17\n",
     .expected = {{0, 5, "class"}, {1, 1, "number", "decimal"}}},
    // A comment over lines gives one entry per line; the token after it on its last line is
    // relative to that line.
    {.name = "block_comment_over_lines",
     .source = "$0/* ab\n$1cd\n$2e */ $3if x\n$4end\n",
     .expected = {{0, 5, "comment", "block"},
                  {1, 2, "comment", "block"},
                  {2, 4, "comment", "block"},
                  {3, 2, "keyword"},
                  {4, 3, "keyword"}}},
    {.name = "multi_line_string",
     .source = "x = $0\"a\n$1bc\n$2d\"\n",
     .expected = {{0, 2, "string", "double"}, {1, 2, "string", "double"}, {2, 2, "string", "double"}}},
    // An emoji counts two UTF-16 units, in a token's length and in the columns after it.
    {.name = "outside_the_basic_plane",
     .source = "x = $0\"a\xF0\x9F\x98\x80" "b\" $1// \xF0\x9F\x98\x80\n",
     .expected = {{0, 6, "string", "double"}, {1, 5, "comment", "line"}}},
    // Every token of an inactive branch is disabled, the blanks between them too.
    {.name = "inactive_branch",
     .source = "$0#if false\n$1if$4 $5x\n$2end\n$3#end\n",
     .expected = {{0, 3, "macro"},
                  {1, 2, "disabled"},
                  {4, 1, "disabled"},
                  {5, 1, "disabled"},
                  {2, 3, "disabled"},
                  {3, 4, "macro"}}},
};

class SemanticTokensFeature : public ::testing::TestWithParam<TokenRow> {};

TEST_P(SemanticTokensFeature, EncodesTheDocument) {
    const TokenRow& row = GetParam();
    AnalysisFromText project{{{"main.k", row.source}}};
    const Legend legend;
    std::vector<std::string> expected;
    for (const Entry& entry : row.expected) {
        const AnalysisFromText::Place at = project.at("main.k", entry.marker);
        expected.push_back(entryText(at.line, at.column, entry.length, entry.type, entry.modifiers));
    }
    const std::vector<uint32_t> data = compiler::features::semanticTokens(project.analysis(), project.path("main.k"),
                                                                          legend.types, legend.modifiers);
    EXPECT_EQ(decoded(data, legend), expected);
}

INSTANTIATE_TEST_SUITE_P(Documents, SemanticTokensFeature, ::testing::ValuesIn(kRows),
                         testing_support::NameBy(&TokenRow::name));

// --- a name's kind whatever the blanks before its brackets ---

// A legend that tells every kind a name can have apart (operators past its types).
const LegendRow kNameLegend[] = {
    {HighlightKind::Keyword, "keyword", {}},
    {HighlightKind::EntityName, "class", {}},
    {HighlightKind::FunctionName, "function", {}},
    {HighlightKind::VirtualFunctionName, "function", {"virtual"}},
    {HighlightKind::Variable, "variable", {}},
    {HighlightKind::GlobalVariable, "variable", {"global"}},
    {HighlightKind::MemberVariable, "property", {}},
    {HighlightKind::Parameter, "parameter", {}},
    {HighlightKind::UserDefinedConstant, "enumMember", {}},
    {HighlightKind::IntegralDecimal, "number", {}},
    {HighlightKind::StringDoubleQuote, "string", {}},
    {HighlightKind::CommentBlock, "comment", {}},
};

// The entries of a text: the type and modifiers of each, in order, and that of the entry that
// starts at the text's marker $0; the same of the highlighting notification's pieces (their
// highlight kinds, blanks and comments left out); and the messages the analysis reports.
struct Kinds {
    std::vector<std::string> all;
    std::string atMarker;
    std::vector<uint16_t> highlighted;
    uint16_t highlightedAtMarker = 0;
    std::multiset<std::string> reports;
};

// The bytes of a standard Base64 text.
std::vector<uint8_t> fromBase64(const std::string& text) {
    static const std::string kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<uint8_t> bytes;
    uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        const size_t digit = kDigits.find(c);
        if (digit == std::string::npos) break;  // the padding
        bits = (bits << 6) | static_cast<uint32_t>(digit);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<uint8_t>(bits >> count));
        }
    }
    return bytes;
}

// Each line's pieces: 32 bits of column from 0, 16 of length, 16 of highlight kind, big-endian.
void readHighlighting(const compiler::Token& file, const compiler::HighlightTable& highlights,
                      const AnalysisFromText::Place& marker, Kinds& kinds) {
    for (const auto& entry : compiler::highlightingLines(file, highlights)) {
        const std::vector<uint8_t> bytes = fromBase64(entry.semanticHighlightingTokens.toStdString());
        for (size_t at = 0; at + 8 <= bytes.size(); at += 8) {
            const uint32_t column = (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) |
                                    (uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
            const auto kind = static_cast<uint16_t>((bytes[at + 6] << 8) | bytes[at + 7]);
            if (kind == HighlightKind::Whitespace || kind == HighlightKind::CommentBlock ||
                kind == HighlightKind::CommentLine) {
                continue;
            }
            if (uint64_t(entry.line) + 1 == marker.line && uint64_t(column) + 1 == marker.column) {
                kinds.highlightedAtMarker = kind;
            }
            kinds.highlighted.push_back(kind);
        }
    }
}

Kinds kindsOf(const std::string& source) {
    AnalysisFromText project{{{"main.k", source}}};
    const Legend legend(kNameLegend);
    const std::vector<uint32_t> data =
        compiler::features::semanticTokens(project.analysis(), project.path("main.k"), legend.types, legend.modifiers);
    const AnalysisFromText::Place marker = project.at("main.k", 0);
    Kinds kinds;
    uint64_t line = 1;
    uint64_t column = 1;
    for (size_t at = 0; at + 5 <= data.size(); at += 5) {
        line += data[at];
        column = data[at] == 0 ? column + data[at + 1] : data[at + 1] + 1;
        std::string kind = legend.typeNames.at(data[at + 3]);
        for (uint32_t bit = 0; bit < legend.modifierNames.size(); ++bit)
            if (data[at + 4] & (1u << bit)) kind += " +" + legend.modifierNames[bit];
        if (line == marker.line && column == marker.column) kinds.atMarker = kind;
        kinds.all.push_back(std::move(kind));
    }
    readHighlighting(*project.analysis().findFile(project.path("main.k")), project.analysis().highlights(), marker,
                     kinds);
    project.diagnostics().forEachReport({}, [&](const std::string&, const compiler::Report& report) {
        kinds.reports.insert(report.message.toStdString());
    });
    return kinds;
}

// A call written with blanks (or a comment, or a line continuation) before its brackets or
// around its dot, and the same call without them, the called name at $0 in both.
struct SpacingRow {
    std::string name;
    std::string spaced;
    std::string tight;
    std::string calleeKind;
};
void PrintTo(const SpacingRow& row, std::ostream* out) { *out << row.name; }

const std::string kMain = "method main()\n    ";
const std::string kEnd = "\nend\n";
const std::string kHelper = "method helper(int32 v) returns int32\n    return v\nend\n";
const std::string kBall = "define stobj Ball\n    method kick(int32 v)\n    end\nend\nBall ball\n";

const SpacingRow kSpacingRows[] = {
    {"global_function", kMain + "$0print (1)" + kEnd, kMain + "$0print(1)" + kEnd, "function"},
    {"global_function_blanks_and_a_tab", kMain + "$0print  \t(1)" + kEnd, kMain + "$0print(1)" + kEnd, "function"},
    {"script_method", kHelper + kMain + "$0helper (1)" + kEnd, kHelper + kMain + "$0helper(1)" + kEnd, "function"},
    {"method_of_an_engine_object", kMain + "window.$0hide  ( )" + kEnd, kMain + "window.$0hide()" + kEnd, "function"},
    {"blanks_around_the_dot", kMain + "window . $0hide ( )" + kEnd, kMain + "window.$0hide()" + kEnd, "function"},
    {"method_of_a_script_object", kBall + kMain + "ball.$0kick (2)" + kEnd, kBall + kMain + "ball.$0kick(2)" + kEnd,
     "function"},
    {"function_of_a_type", kMain + "string s = string::$0concat (\"a\", \"b\")" + kEnd,
     kMain + "string s = string::$0concat(\"a\", \"b\")" + kEnd, "function"},
    {"call_in_an_expression", kHelper + kMain + "int32 n = 1 + $0helper (2)" + kEnd,
     kHelper + kMain + "int32 n = 1 + $0helper(2)" + kEnd, "function"},
    {"comment_before_the_brackets", kMain + "$0print /* why */ (1)" + kEnd, kMain + "$0print(1)" + kEnd, "function"},
    {"line_continued_call", kMain + "$0print \\\n        (1)" + kEnd, kMain + "$0print(1)" + kEnd, "function"},
};

class NameKindsWhateverTheBlanks : public ::testing::TestWithParam<SpacingRow> {};

TEST_P(NameKindsWhateverTheBlanks, AreThoseOfTheCallWithout) {
    const SpacingRow& row = GetParam();
    Kinds spaced = kindsOf(row.spaced);
    const Kinds tight = kindsOf(row.tight);
    EXPECT_EQ(tight.atMarker, row.calleeKind);
    EXPECT_EQ(spaced.atMarker, row.calleeKind);
    // A comment is an entry of its own that the call without it does not have.
    spaced.all.erase(std::remove(spaced.all.begin(), spaced.all.end(), "comment"), spaced.all.end());
    EXPECT_EQ(spaced.all, tight.all);
    // The highlighting notification sends the same kinds.
    EXPECT_EQ(spaced.highlightedAtMarker, tight.highlightedAtMarker);
    EXPECT_EQ(spaced.highlighted, tight.highlighted);
    // The analysis reads the same call either way.
    EXPECT_EQ(spaced.reports, tight.reports);
}

INSTANTIATE_TEST_SUITE_P(Calls, NameKindsWhateverTheBlanks, ::testing::ValuesIn(kSpacingRows),
                         testing_support::NameBy(&SpacingRow::name));

// --- the kinds that the resolution of the bodies gives names ---

// A name that the resolution finds to be a type, a constant, a global or member variable, or a
// method that calls dispatch to, at $0: the kind the semantic tokens and the highlighting
// notification show there.
struct ResolvedRow {
    std::string name;
    std::string source;
    std::string kind;
};
void PrintTo(const ResolvedRow& row, std::ostream* out) { *out << row.name; }

const std::string kToys =
    "define stobj Toy\n"
    "    constant int32 MAX = 4\n"
    "    method bounce() virtual\n"
    "    end\n"
    "end\n"
    "define Toy Ball\n"
    "    method bounce() override\n"
    "    end\n"
    "end\n"
    "Toy toy\n"
    "constant int32 LIMIT = 3\n"
    "int32 g_count = 1\n";

const std::string kBallOfToy = "define Toy Ball\n    method bounce() override\n    end\nend\n";

const ResolvedRow kResolvedRows[] = {
    {"call_of_a_virtual_method", kToys + kMain + "toy.$0bounce()" + kEnd, "function +virtual"},
    {"virtual_method_declared", "define stobj Toy\n    method $0bounce() virtual\n    end\nend\n" + kBallOfToy,
     "function +virtual"},
    {"override_declared", kToys + "define Toy Kite\n    method $0bounce() override\n    end\nend\n",
     "function +virtual"},
    // An abstract method has no body to resolve: its name keeps the tokenizer's kind.
    {"abstract_method_declared", "define stobj Toy\n    method $0bounce() abstract\n    end\nend\n" + kBallOfToy,
     "function"},
    {"cast", kMain + "int32 n = 2\n    real64 r = $0real64(n)" + kEnd, "class"},
    {"old_constant_syntax_type", kToys + kMain + "int32 m = $0Toy.MAX" + kEnd, "class"},
    {"old_constant_syntax_constant", kToys + kMain + "int32 m = Toy.$0MAX" + kEnd, "enumMember"},
    {"type_test", kToys + kMain + "bool b = toy ?== $0Ball" + kEnd, "class"},
    {"qualified_constant_type", kToys + kMain + "int32 m = $0Toy::MAX" + kEnd, "class"},
    {"qualified_constant", kToys + kMain + "int32 m = Toy::$0MAX" + kEnd, "enumMember"},
    {"global_constant", kToys + kMain + "int32 m = ::$0LIMIT" + kEnd, "enumMember"},
    {"global_variable", kToys + kMain + "$0g_count = 2" + kEnd, "variable +global"},
    {"constant_name", kToys + kMain + "int32 m = $0LIMIT" + kEnd, "enumMember"},
    {"global_variable_declared", "int32 $0g_total = 1\n", "variable +global"},
    {"global_instance", "define timer Harbor\nend\ninstance Harbor $0g_harbor\nend\n", "variable +global"},
    {"member_instance", "define timer Harbor\nend\ndefine stobj Port\n    instance Harbor $0dock\n    end\nend\n",
     "property"},
};

class ResolvedNameKinds : public ::testing::TestWithParam<ResolvedRow> {};

TEST_P(ResolvedNameKinds, AreShownByBothEncodings) {
    const ResolvedRow& row = GetParam();
    const Kinds kinds = kindsOf(row.source);
    EXPECT_EQ(kinds.atMarker, row.kind) << testing::PrintToString(kinds.reports);
    // The notification's piece there carries the same highlight kind as the entry.
    const Legend legend(kNameLegend);
    std::string notified;
    for (const LegendRow& entry : kNameLegend) {
        if (entry.kind != kinds.highlightedAtMarker) continue;
        notified = entry.type;
        for (const std::string& modifier : entry.modifiers) notified += " +" + modifier;
    }
    EXPECT_EQ(notified, row.kind);
}

INSTANTIATE_TEST_SUITE_P(Names, ResolvedNameKinds, ::testing::ValuesIn(kResolvedRows),
                         testing_support::NameBy(&ResolvedRow::name));

// The kind of a name in a method body of a file that nothing opened is the tokenizer's until a
// request resolves that file; then it is the resolution's.
TEST(ResolvedNameKindsOfAClosedFile, ComeWithItsResolution) {
    AnalysisFromText project{{{"main.k", "#include \"lib.k\"\n"},
                              {"lib.k", "int32 g_count = 1\nmethod tick()\n    $0g_count = 2\nend\n"}},
                             {"main.k"}};
    const Legend legend(kNameLegend);
    const auto kindAtMarker = [&] {
        const std::vector<uint32_t> data = compiler::features::semanticTokens(project.analysis(), project.path("lib.k"),
                                                                              legend.types, legend.modifiers);
        const std::vector<std::string> entries = decoded(data, legend);
        const AnalysisFromText::Place at = project.at("lib.k", 0);
        const std::string prefix = std::to_string(at.line) + ":" + std::to_string(at.column) + " ";
        for (const std::string& entry : entries)
            if (entry.rfind(prefix, 0) == 0) return entry.substr(prefix.size());
        return std::string("<none>");
    };
    EXPECT_EQ(kindAtMarker(), "len 7 variable");
    project.analysis().resolveOne(project.path("lib.k"));
    EXPECT_EQ(kindAtMarker(), "len 7 variable +global");
}

// Blanks typed into a document, taken in place, leave every kind where a fresh analysis of the
// new text has it, those the resolution gave included.
TEST(ResolvedNameKindsAfterAnEditInPlace, AreThoseOfAFreshAnalysis) {
    const std::string before = kToys + kMain + "toy.bounce()\n    int32 m = Toy::MAX + LIMIT\n    g_count = m" + kEnd;
    std::string after = before;
    after.insert(after.find("toy.bounce"), "  ");
    after.insert(after.find("= m\n"), "   ");
    const Legend legend(kNameLegend);
    const auto entries = [&](AnalysisFromText& project) {
        return decoded(compiler::features::semanticTokens(project.analysis(), project.path("main.k"), legend.types,
                                                          legend.modifiers),
                       legend);
    };
    std::vector<std::string> shown;
    {
        AnalysisFromText edited{{{"main.k", before}}};
        const std::vector<std::string_view> old = compiler::server::linesOf(before);
        std::vector<uint64_t> starts;
        for (const std::string_view line : old) starts.push_back(uint64_t(line.data() - before.data()));
        compiler::InPlaceEdits edits(edited.path("main.k"),
                                     edited.analysis().positionIndex(edited.path("main.k"), true));
        ASSERT_EQ(edits.addLines(old, starts, compiler::server::linesOf(after)), nullptr);
        ASSERT_TRUE(edits.blanksOnly());
        edited.analysis().applyEdits(edits);
        shown = entries(edited);
    }
    AnalysisFromText fresh{{{"main.k", after}}};
    EXPECT_EQ(shown, entries(fresh));
    // The call's name moved with the blanks before it and keeps the kind its resolution gave it.
    const std::string call = "14:11 len 6 function +virtual";
    EXPECT_NE(std::find(shown.begin(), shown.end(), call), shown.end()) << testing::PrintToString(shown);
}

TEST(FeaturesOnAnUnknownDocument, HaveNoSemanticTokens) {
    AnalysisFromText project{{{"main.k", "if x\nend\n"}}};
    const Legend legend;
    EXPECT_TRUE(compiler::features::semanticTokens(project.analysis(), project.path("other.k"), legend.types,
                                                   legend.modifiers)
                    .empty());
    // Two keywords, five numbers each.
    EXPECT_EQ(compiler::features::semanticTokens(project.analysis(), project.path("main.k"), legend.types,
                                                 legend.modifiers)
                  .size(),
              10u);
}

}  // namespace
