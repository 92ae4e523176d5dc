// The quick fixes called as functions of an analysis built from text: the diagnostic stands at
// the source's "$0" marker, the edits are written as marker places, and each fixed text is what
// the edits make of the editor's current text when applied by the protocol's rule.
#include "compiler/server/features/quick_fixes.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "compiler/server/analysis_from_text.h"
#include "compiler/server/apply_lsp_edits.h"
#include "support/json/lsp_core.h"

namespace {

namespace LSP = support::JSON::LSP;
using testing_support::AnalysisFromText;
using Place = AnalysisFromText::Place;

// An edit from one marker to another (the same marker for an insertion).
struct MarkedEdit {
    int from;
    int to;
    std::string text;
};

// An edit by the places it spans, as the tests compare them.
struct PlacedEdit {
    Place from;
    Place to;
    std::string text;
    bool operator==(const PlacedEdit&) const = default;
};

void PrintTo(const PlacedEdit& edit, std::ostream* out) {
    *out << edit.from.line << ":" << edit.from.column << "-" << edit.to.line << ":" << edit.to.column << " '"
         << edit.text << "'";
}

struct Row {
    const char* name;
    const char* code;
    // The start file as analysed: "$0" where the diagnostic starts, the other markers where the
    // edits start and end.
    std::string source;
    std::vector<MarkedEdit> edits;
    // The current text after the edits (none without edits).
    std::string fixed;
    // The editor's text now, when it changed since the analysis; else the source is current.
    std::optional<std::string> current = std::nullopt;
    // The diagnostic stands where the analysis has no significant token.
    bool onNoToken = false;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

const std::string kMain = "method main()\n";

const Row kRows[] = {
    {"array", "diag-array", kMain + "    $3int32$2 a $0[$1]$4\nend\n", {{1, 4, ""}, {0, 1, ""}, {2, 2, "]"}, {3, 3, "map["}},
     kMain + "    map[int32] a \nend\n"},
    {"pre_increment", "diag-pre-inc-dec-operator", kMain + "    int32 i = 0\n    $0++$1i$2\nend\n",
     {{2, 2, "++"}, {0, 1, ""}}, kMain + "    int32 i = 0\n    i++\nend\n"},
    {"bare_constant", "diag-constant-syntax", kMain + "    real64 p = $0pi\nend\n", {{0, 0, "::"}},
     kMain + "    real64 p = ::pi\nend\n"},
    {"constant_through_an_object", "diag-constant-syntax",
     kMain + "    string s = \"abc\"\n    uint32 b = $2s$0.$1hexadecimal\nend\n", {{0, 1, "string::"}, {2, 0, ""}},
     kMain + "    string s = \"abc\"\n    uint32 b = string::hexadecimal\nend\n"},
    {"else_if", "diag-separate-else-if", kMain + "    int32 i = 0\n    if i == 1\n    $0else if$1 i == 2\n    end\nend\n",
     {{0, 1, "elseif"}}, kMain + "    int32 i = 0\n    if i == 1\n    elseif i == 2\n    end\nend\n"},
    {"procedure_call", "diag-procedure-style-call", kMain + "    string s = \"abc\"\n    uint32 n = $2length$0($1s$3)\nend\n",
     {{3, 3, ".length("}, {0, 1, ""}, {2, 0, ""}}, kMain + "    string s = \"abc\"\n    uint32 n = s.length()\nend\n"},
    {"include_once", "diag-include_once", "$0include_once$1 \"lib.k\"\n" + kMain + "end\n", {{0, 1, "#include"}},
     "#include \"lib.k\"\n" + kMain + "end\n"},

    // Stale diagnostics: the editor still shows them where they were published.
    {"include_once_moved_on_since", "diag-include_once", "$0include_once \"lib.k\"\n" + kMain + "end\n", {}, "",
     "   include_once \"lib.k\"\n" + kMain + "end\n"},
    // The analysis is the current text's; a line went in above the constant since.
    {"constant_moved_down_since", "diag-constant-syntax",
     kMain + "    real64 r = 2.0\n    real64 q = $0r * 2.0\n    real64 p = pi\nend\n", {}, ""},
    // Typed behind it since: the constant still starts there.
    {"constant_typed_behind_since", "diag-constant-syntax", kMain + "    real64 r = 2.0\n    real64 p = $0pi * r\nend\n",
     {{0, 0, "::"}}, kMain + "    real64 r = 2.0\n    real64 p = ::pi * r\nend\n"},

    // Places on no token.
    {"constant_in_the_indentation", "diag-constant-syntax", kMain + " $0   real64 p = pi\nend\n", {}, "", std::nullopt,
     true},
    {"array_in_a_comment", "diag-array", kMain + "    int32 a [] /* $0[] */\nend\n", {}, "", std::nullopt, true},
    {"else_if_past_the_last_line", "diag-separate-else-if",
     kMain + "    int32 i = 0\n    if i == 1\n    else if i == 2\n    end\nend\n$0", {}, "", std::nullopt, true},
};

class QuickFixFeature : public ::testing::TestWithParam<Row> {
protected:
    testing_support::LogCapture capture;
};

TEST_P(QuickFixFeature, AnswersTheDiagnosticAtTheMarker) {
    const Row& row = GetParam();
    AnalysisFromText project({{"main.k", row.source}});
    const std::string path = project.path("main.k");
    const Place at = project.at("main.k", 0);
    if (row.onNoToken) {
        EXPECT_FALSE(project.analysis().findTokenAt(path, at.line, at.column, false)) << "a token stands there";
    }

    LSP::Diagnostic diagnostic;
    diagnostic.range.start = {uint32_t(at.line - 1), uint32_t(at.column - 1)};
    diagnostic.range.end = diagnostic.range.start;
    diagnostic.code = support::JSON::Variant<int32_t, core::String>(core::String(row.code));
    diagnostic.message = core::String("as published");
    const std::string current = row.current ? *row.current : testing_support::takeMarkers(row.source).text;
    const std::vector<LSP::TextEdit> edits = compiler::features::quickFix(project.analysis(), path, current, diagnostic);

    std::vector<PlacedEdit> answered;
    for (const LSP::TextEdit& edit : edits) {
        answered.push_back({{edit.range.start.line + 1ull, edit.range.start.character + 1ull},
                            {edit.range.end.line + 1ull, edit.range.end.character + 1ull},
                            edit.newText.toStdString()});
    }
    std::vector<PlacedEdit> expected;
    for (const MarkedEdit& edit : row.edits)
        expected.push_back({project.at("main.k", edit.from), project.at("main.k", edit.to), edit.text});
    EXPECT_EQ(answered, expected);
    if (edits.empty()) return;

    const testing_support::AppliedLspEdits applied = testing_support::applyLspEdits(current, edits);
    ASSERT_TRUE(applied.text) << applied.refusal;
    EXPECT_EQ(*applied.text, row.fixed);
}

INSTANTIATE_TEST_SUITE_P(Rows, QuickFixFeature, ::testing::ValuesIn(kRows), testing_support::NameBy(&Row::name));

// The diagnostic's code picks the fix: a fixable place gives nothing under a code of another
// fix, a number or no code at all.
TEST(QuickFixFeatureCode, OnlyTheNamedFixAnswers) {
    testing_support::LogCapture capture;
    AnalysisFromText project({{"main.k", kMain + "    real64 p = $0pi\nend\n"}});
    const std::string path = project.path("main.k");
    const Place at = project.at("main.k", 0);
    const std::string text = kMain + "    real64 p = pi\nend\n";
    LSP::Diagnostic diagnostic;
    diagnostic.range.start = diagnostic.range.end = {uint32_t(at.line - 1), uint32_t(at.column - 1)};
    using Code = support::JSON::Variant<int32_t, core::String>;
    const struct {
        const char* what;
        std::optional<Code> code;
        size_t edits;
    } cases[] = {
        {"the constant's fix", Code(core::String("diag-constant-syntax")), 1},
        {"another fix", Code(core::String("diag-array")), 0},
        {"a code that names no fix", Code(core::String("diag-lossy-cast")), 0},
        {"a number", Code(int32_t(5)), 0},
        {"no code", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        diagnostic.code = c.code;
        EXPECT_EQ(compiler::features::quickFix(project.analysis(), path, text, diagnostic).size(), c.edits) << c.what;
    }
}

}  // namespace
