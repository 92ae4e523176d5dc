// The formatter's line walk over small documents: each case's input is parsed, formatted with
// the settings of its row, the text edits applied, and the result compared with its golden
// section (tabs shown as "»", carriage returns as "␍", the end of the text as "⟂"). Formatting the result again must not
// change it. Beside the corpus: the failures of the pass (unknown document, unreadable directive
// settings) and the conversion of `last_empty_line`.
#include "compiler/server/autoformat/formatter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "common/golden.h"
#include "common/param_name.h"
#include "common/temp_dir.h"
#include "compiler/server/analysis_from_text.h"
#include "compiler/server/autoformat/apply_text_edits.h"
#include "compiler/server/autoformat/formatter_corpus.h"
#include "compiler/server/autoformat/format_properties.h"
#include "compiler/server/analysis_from_text.h"
#include "compiler/compiler_errors.h"
#include "compiler/diagnostics.h"
#include "compiler/parse_file.h"
#include "objects/parse_json.h"
#include "support/threadpool_manager.h"

namespace {

using compiler::Formatter;
using compiler::TokenPtr;
using support::Autoformat::SettingsLayer;

const std::string kGolden = "autoformat/formatter.golden";
const std::string kPath = "/project/doc.k";

using testing_support::applyTextEdits;

struct Outcome {
    bool ok = false;
    std::string error;
    std::string text;
    size_t edits = 0;
};

SettingsLayer::Ptr layerOf(const std::string& settingsJson, SettingsLayer::Ptr parent = nullptr) {
    const core::Var settings = object::parseJson(core::String(settingsJson), core::Var());
    return std::make_shared<const SettingsLayer>(std::move(parent), SettingsLayer::Kind::Base, "test", settings);
}

// The pass over `root` under `layer`, its edits (only those overlapping `range` when given)
// applied to `source`.
Outcome formatTree(const TokenPtr& root, const std::string& source, const SettingsLayer::Ptr& layer,
                   const support::JSON::LSP::Range* range = nullptr,
                   std::vector<support::JSON::LSP::TextEdit>* answer = nullptr) {
    auto formatter = Formatter::create(
        [&](const std::string& path) { return path == kPath ? root : TokenPtr(); },
        [&](const support::JSON::LSP::FormattingOptions*, const std::string&) { return layer; }, kPath);
    Outcome outcome;
    core::String error;
    outcome.ok = formatter->format(error);
    outcome.error = error.toStdString();
    std::vector<support::JSON::LSP::TextEdit> edits;
    formatter->textEdits(source, range, edits);
    outcome.text = applyTextEdits(source, edits);
    outcome.edits = edits.size();
    if (answer) *answer = std::move(edits);
    return outcome;
}

Outcome formatTree(const TokenPtr& root, const std::string& source, const std::string& settingsJson) {
    return formatTree(root, source, layerOf(settingsJson));
}

Outcome formatText(const std::string& source, const std::string& settingsJson) {
    return formatTree(compiler::parseFile(kPath, source), source, settingsJson);
}

// A project whose files include each other in every way: a file brought in, brought in again,
// missing, the start file included back, and one brought in from an included file.
const std::vector<std::pair<std::string, std::string>> kIncludingFiles = {
    {"main.k",
     "#include   \"c.k\"\n  #include \"nope.k\"\n#include  \"c.k\"\nx=1\nif x\nx = 2\nend\n  #include \"d.k\"\n"},
    {"c.k", "  #include \"main.k\"\n#include    \"d.k\"\nmethod m()\nint32 y=2\nend\ny=3\n"},
    {"d.k", "z  =  4\n"},
};

// Each file of the project formats from the analysis's tree, which the model's build arranged,
// as from a parse of its text alone.
TEST(FormatterTest, IncludingFilesFormatAsTheirOwnParse) {
    testing_support::AnalysisFromText project(kIncludingFiles, {"main.k", "c.k", "d.k"});
    const SettingsLayer::Ptr layer = layerOf(formatter_corpus::kSpaces);
    for (const auto& file : kIncludingFiles) {
        SCOPED_TRACE(file.first);
        const std::string& text = file.second;
        const std::string path = project.path(file.first);
        const TokenPtr built = project.analysis().findFile(path);
        ASSERT_TRUE(built);
        const auto formatted = [&layer, &path, &text](const TokenPtr& root) {
            auto formatter = Formatter::create([&root](const std::string&) { return root; },
                                               [&layer](const support::JSON::LSP::FormattingOptions*,
                                                        const std::string&) { return layer; },
                                               path);
            core::String error;
            EXPECT_TRUE(formatter->format(error)) << error.toStdString();
            std::vector<support::JSON::LSP::TextEdit> edits;
            formatter->textEdits(text, nullptr, edits);
            return applyTextEdits(text, edits);
        };
        const std::string fromTheAnalysis = formatted(built);
        EXPECT_NE(fromTheAnalysis, text);
        EXPECT_EQ(fromTheAnalysis, formatted(compiler::parseFile(path, text)));
    }
}

// The text without its blanks, tabs and line breaks: what formatting must never change.
std::string nonBlank(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
    return out;
}

// Tabs, carriage returns and the end of the text made visible, so that the golden file shows
// them and whether the text ends with a line break.
std::string visible(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\t') out += "»";
        else if (c == '\r') out += "␍";
        else out += c;
    }
    return out + "⟂";
}

using formatter_corpus::CorpusRow;
using formatter_corpus::kCorpus;
using formatter_corpus::kDefaults;
using formatter_corpus::kSpaces;

class FormatterCorpusTest : public ::testing::TestWithParam<CorpusRow> {};

TEST_P(FormatterCorpusTest, FormatsToGolden) {
    const CorpusRow& row = GetParam();
    const Outcome outcome = formatText(row.source, row.settings);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    testing_support::expectGolden(
        kGolden, "settings " + std::string(row.settings) + "\n" +
                     testing_support::caseText(visible(row.source), visible(outcome.text), {}));
}

TEST_P(FormatterCorpusTest, FormattingTheOutputAgainChangesNothing) {
    const CorpusRow& row = GetParam();
    const Outcome first = formatText(row.source, row.settings);
    ASSERT_TRUE(first.ok) << first.error;
    const Outcome second = formatText(first.text, row.settings);
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(visible(second.text), visible(first.text));
}

// The reports of parsing a text, by level and message (formatting moves their places).
std::multiset<std::string> parseReports(const std::string& source) {
    testing_support::DiagnosticCapture capture;
    compiler::parseFile(kPath, source);
    std::multiset<std::string> reports;
    for (const auto& report : capture.captured()) reports.insert(std::to_string(report.level) + " " + report.message);
    return reports;
}

// Whatever the settings, the tokenizer reads the formatted text as the tokens it read before
// (blanks aside, and a comment's blanks, the spelling of "?~=" and, where the settings move them,
// the parentheses after keywords), the parse reports the same, and every answer, for the whole
// text and for each line, is the smallest changes. Once with the row's settings, and once with
// neither parentheses nor spellings changed, so that every other token must stay.
TEST_P(FormatterCorpusTest, FormattingKeepsTheTokensAndSendsTheSmallestChanges) {
    using support::JSON::LSP::TextEdit;
    const CorpusRow& row = GetParam();
    const std::string source = row.source;
    const TokenPtr root = compiler::parseFile(kPath, source);
    ASSERT_TRUE(root);
    const std::multiset<std::string> reports = parseReports(source);
    const SettingsLayer::Ptr settings = layerOf(row.settings);
    const SettingsLayer::Ptr tokensOnly = layerOf(
        R"({"parentheses_around_expressions_after_keywords": "ignore", "emoji_operators": "ignore"})", settings);
    for (const SettingsLayer::Ptr& layer : {settings, tokensOnly}) {
        SCOPED_TRACE(layer == settings ? "the row's settings" : "no parentheses or spellings changed");
        const bool parentheses =
            layer->parentheses_around_expressions_after_keywords() == support::Autoformat::Presence::Ignore;
        const std::vector<std::string> kept = testing_support::keptLexemes(source, parentheses);
        std::vector<TextEdit> answer;
        const Outcome whole = formatTree(root, source, layer, nullptr, &answer);
        ASSERT_TRUE(whole.ok) << whole.error;
        EXPECT_EQ(testing_support::keptLexemes(whole.text, parentheses), kept) << whole.text;
        EXPECT_EQ(parseReports(whole.text), reports) << whole.text;
        EXPECT_THAT(testing_support::formattingAnswerProblems(source, answer), ::testing::IsEmpty());
        const auto lines = static_cast<uint32_t>(std::count(source.begin(), source.end(), '\n')) + 1;
        for (uint32_t line = 0; line < lines; ++line) {
            const support::JSON::LSP::Range range{{line, 0}, {line + 1, 0}};
            const Outcome partial = formatTree(root, source, layer, &range, &answer);
            EXPECT_THAT(testing_support::formattingAnswerProblems(source, answer), ::testing::IsEmpty()) << line;
            EXPECT_EQ(testing_support::keptLexemes(partial.text, parentheses), kept) << "line " << line;
        }
    }
}

// The analysis's tree of a document (on which the server formats) formats as a fresh parse of
// its text does: the object model's arrangement of the classes and of the statements outside
// methods changes no line's statement, level or spacing.
static void expectAnalysisTreeFormatsAsItsParse(const std::string& source, const std::string& settings) {
    testing_support::AnalysisFromText project{{{"main.k", source}}};
    const TokenPtr tree = project.analysis().findFile(project.path("main.k"));
    ASSERT_TRUE(tree);
    compiler::ParseOptions options;
    options.quietInactiveBranches = true;
    options.recoverFromErrors = true;
    const compiler::DiscardReportsScope quiet;
    const TokenPtr parsed = compiler::parseFile(project.path("main.k"), source, options);
    ASSERT_TRUE(parsed);
    const Outcome fromTheAnalysis = formatTree(tree, source, settings);
    const Outcome fromTheParse = formatTree(parsed, source, settings);
    EXPECT_EQ(fromTheAnalysis.ok, fromTheParse.ok) << fromTheAnalysis.error;
    EXPECT_EQ(fromTheAnalysis.text, fromTheParse.text);
    EXPECT_EQ(fromTheAnalysis.edits, fromTheParse.edits);
}

TEST_P(FormatterCorpusTest, TheAnalysisTreeFormatsAsItsParse) {
    expectAnalysisTreeFormatsAsItsParse(GetParam().source, GetParam().settings);
}

INSTANTIATE_TEST_SUITE_P(Corpus, FormatterCorpusTest, ::testing::ValuesIn(kCorpus),
                         testing_support::NameBy(&CorpusRow::name));

// --- the settings files drive the pass; a directive's settings apply on top of them ---

// While the user types, the document is mostly broken: every corpus input cut after each of its
// characters is parsed as the server parses it (going on after grammar and lexical errors; a
// failed parse gives the last complete tree of its passes), then formatted. The pass never fails
// on it, and whenever formatting the whole input keeps its non-blank text (no emoji spelling
// rewritten), so does formatting each cut.
TEST_P(FormatterCorpusTest, EveryCutOfTheInputFormatsAndKeepsItsText) {
    const CorpusRow& row = GetParam();
    const std::string whole = row.source;
    const bool keepsText = nonBlank(formatText(whole, row.settings).text) == nonBlank(whole);
    const compiler::DiscardReportsScope quiet;
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        // After a character: an editor's text is UTF-8 throughout.
        if ((static_cast<unsigned char>(whole[cut]) & 0xC0) == 0x80) continue;
        const std::string source = whole.substr(0, cut);
        int stage = 0;
        compiler::ParseOptions options;
        options.stage = &stage;
        options.quietInactiveBranches = true;
        options.recoverFromErrors = true;
        TokenPtr root = compiler::parseFile(kPath, source, options);
        if (!root) root = compiler::rebuildPartialTree(kPath, source, stage, options);
        if (!root) continue;  // nothing to format: the server answers no edit
        const Outcome outcome = formatTree(root, source, row.settings);
        EXPECT_TRUE(outcome.ok || !outcome.error.empty()) << "cut at " << cut;
        if (keepsText) {
            EXPECT_EQ(nonBlank(outcome.text), nonBlank(source)) << "cut at " << cut << ": " << source;
        }
        // A string or a comment that the cut left open keeps its text, blanks too: it runs to
        // the end, and nothing comes after it.
        TokenPtr last = root;
        for (TokenPtr token = root->next().lock(); token; token = token->next().lock()) last = token;
        if (outcome.ok && last->kind == compiler::TokenKind::StringLiteral && last->isLeftOpen()) {
            EXPECT_TRUE(outcome.text.ends_with(last->sourceText)) << "cut at " << cut << ": " << source;
        }
    }
}

// Documents the parser completes with placeholders (a presumed parenthesis, a missing name or
// value) or keeps as a partial tree: the pass copes with parts that hold no source token, and no
// text but blanks changes.
TEST(FormatterTest, BrokenDocumentsFormatAndKeepTheirText) {
    const char* const documents[] = {
        "method m(\nx=1\n   y  =  2\nend\n",
        "method m(int a,\nend\n",
        "method m(int\nend\n",
        "if x\n  y = (1 +\nend\n  z  =  3\n",
        "define A B\n  property int p = \n end\nx=  1 \" unterminated\n",
        "x = [1, 2\n  y=1\n/* open comment\n z=2\n",
        "int a, = 1\nstring = 2\n",
    };
    const compiler::DiscardReportsScope quiet;
    for (const std::string document : documents) {
        int stage = 0;
        compiler::ParseOptions options;
        options.stage = &stage;
        options.quietInactiveBranches = true;
        options.recoverFromErrors = true;
        TokenPtr root = compiler::parseFile(kPath, document, options);
        if (!root) root = compiler::rebuildPartialTree(kPath, document, stage, options);
        if (!root) continue;  // no tree at all: the server answers no edit
        const Outcome outcome = formatTree(root, document, kSpaces);
        EXPECT_TRUE(outcome.ok) << document;
        EXPECT_EQ(nonBlank(outcome.text), nonBlank(document)) << document;
    }
}

// A string, character literal or block comment whose end is not typed yet runs to the end of
// the text, as the server reads it: the text's last line break, which the settings ask for,
// would be a part of it, so none comes; the code before it is formatted all the same.
TEST(FormatterTest, ALiteralLeftOpenAtTheEndGetsNoLineBreak) {
    struct Row {
        const char* document;
        const char* formatted;
    };
    const Row rows[] = {
        {"x=1\ns = \"abc  ", "x = 1\ns = \"abc  "},
        {"x=1\ns = \"a\\\n  y=2\n", "x = 1\ns = \"a\\\n  y=2\n"},
        {"method m()\nq='a\nend", "method m()\n  q = 'a\nend"},
        {"x=1\n/* a\n   b", "x = 1\n/* a\n   b"},
        {"x = \"a\\\"", "x = \"a\\\""},
        // Nor after a stray backslash, which it would make a line continuation.
        {"x=1 \\", "x = 1 \\"},
        // Closed, they end with the line break.
        {"x=1\ns = \"abc\"", "x = 1\ns = \"abc\"\n"},
        {"x=1\n/* a */", "x = 1\n/* a */\n"},
    };
    const compiler::DiscardReportsScope quiet;
    compiler::ParseOptions options;
    options.recoverFromErrors = true;
    for (const Row& row : rows) {
        const TokenPtr root = compiler::parseFile(kPath, row.document, options);
        ASSERT_TRUE(root) << row.document;
        const Outcome outcome = formatTree(root, row.document, kSpaces);
        EXPECT_TRUE(outcome.ok) << row.document;
        EXPECT_EQ(outcome.text, row.formatted) << row.document;
    }
}

// --- inactive branches, parsed as the server parses them ---

Outcome formatQuietly(const std::string& source) {
    compiler::ParseOptions options;
    options.quietInactiveBranches = true;
    const TokenPtr root = compiler::parseFile(kPath, source, options);
    if (!root) return {};
    return formatTree(root, source, kSpaces);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

struct BranchRow {
    const char* name;
    bool packs;             // the branch is code of another platform, not a branch set aside
    const char* source;     // the branch's text within "method m()\n#if false\n" ... "\n#end\nx=1\nend\n"
    const char* formatted;  // the whole text formatted
};

void PrintTo(const BranchRow& row, std::ostream* out) { *out << row.name; }

std::string inMethod(const std::string& condition, const std::string& branch) {
    return "method m()\n#if " + condition + "\n" + branch + "\n#end\nx=1\nend\n";
}

// A branch that packs is code that another platform compiles: every rule formats it, exactly as
// it formats the same branch when it is active. A branch that the packer could only set aside has
// no tree to read its tokens' meaning from: its lines keep their number and their text, blank
// lines and trailing blanks included, and only move to their indentation. The code around either
// is formatted, and the result settles.
const BranchRow kInactiveBranches[] = {
    {"Spacing", true, "int32 y=1+2\nx=  x*2", "method m()\n#if false\n  int32 y = 1 + 2\n  x = x * 2\n#end\n  x = 1\nend\n"},
    {"TrailingBlanksAndBlankLines", true, "if (a == 1)\nx=f( 1 )  \n\n\n\n\n\nend",
     "method m()\n#if false\n  if a == 1\n    x = f(1)\n\n\n\n  end\n#end\n  x = 1\nend\n"},
    {"CrLf", true, "int32 y=1+2\r\nx=  x*2   \r\n\r\n\r\n\r\n\r\nx=3",
     "method m()\n#if false\n  int32 y = 1 + 2\r\n  x = x * 2\r\n\r\n\r\n\r\n  x = 3\n#end\n  x = 1\nend\n"},
    {"SetAside", false, "if )\nf( /*c*/, )\nend", "method m()\n#if false\n  if )\n    f( /*c*/, )\n  end\n#end\n  x = 1\nend\n"},
    {"SetAsideAmongFormattableLines", false, "if (a == 1)\nx=f( 1 )  \n\n\n\n\n\nf(,)\nend",
     "method m()\n#if false\n  if (a == 1)\n    x=f( 1 )  \n\n\n\n\n\n    f(,)\n  end\n#end\n  x = 1\nend\n"},
    {"SetAsideCrLf", false, "x=f(1,  \r\n\r\n\r\n\r\n\r\n   2",
     "method m()\n#if false\n  x=f(1,  \r\n\r\n\r\n\r\n\r\n  2\n#end\n  x = 1\nend\n"},
};

class InactiveBranches : public ::testing::TestWithParam<BranchRow> {};

TEST_P(InactiveBranches, AreFormattedAsActiveCodeUnlessSetAside) {
    const BranchRow& row = GetParam();
    const Outcome inactive = formatQuietly(inMethod("false", row.source));
    ASSERT_TRUE(inactive.ok) << inactive.error;
    EXPECT_EQ(visible(inactive.text), visible(row.formatted));
    EXPECT_EQ(visible(formatQuietly(inactive.text).text), visible(inactive.text));
    if (!row.packs) return;
    const Outcome active = formatQuietly(inMethod("true", row.source));
    ASSERT_TRUE(active.ok) << active.error;
    EXPECT_EQ(visible(replaced(inactive.text, "#if false", "#if true")), visible(active.text));
}

INSTANTIATE_TEST_SUITE_P(Rows, InactiveBranches, ::testing::ValuesIn(kInactiveBranches),
                         testing_support::NameBy(&BranchRow::name));

// --- lines being typed, parsed as the server parses them (going on after grammar errors) ---

Outcome formatRecovering(const std::string& source) {
    compiler::ParseOptions options;
    options.quietInactiveBranches = true;
    options.recoverFromErrors = true;
    const compiler::DiscardReportsScope quiet;
    const TokenPtr root = compiler::parseFile(kPath, source, options);
    if (!root) return {};
    return formatTree(root, source, kSpaces);
}

struct TypedLineRow {
    const char* name;
    const char* source;
    const char* formatted;
};

void PrintTo(const TypedLineRow& row, std::ostream* out) { *out << row.name; }

class TypedLines : public ::testing::TestWithParam<TypedLineRow> {};

// A line whose lexemes the parse set aside has no tree to read their meaning from, as a branch set
// aside has none: it keeps its text, trailing blanks included, and only moves to its indentation,
// whatever part of a construct the recovery undid on it; the code around it is formatted, and the
// result settles.
TEST_P(TypedLines, KeepTheirTextAndMoveToTheirIndentation) {
    const TypedLineRow& row = GetParam();
    const Outcome formatted = formatRecovering(row.source);
    ASSERT_TRUE(formatted.ok) << formatted.error;
    EXPECT_EQ(visible(formatted.text), visible(row.formatted));
    EXPECT_EQ(visible(formatRecovering(formatted.text).text), visible(formatted.text));
}

const TypedLineRow kTypedLines[] = {
    {"LoopHeaderUndoneAfterItsFirstSeparator", "method m()\nloop i = 0;i<3  \nx=1\nend\nend\n",
     "method m()\n  loop i = 0;i<3  \n    x = 1\n  end\nend\n"},
    {"DeclarationWhoseValueIsBeingTyped", "method m()\nint32 a=clamp(  1  \na=2\nend\n",
     "method m()\n  int32 a=clamp(  1  \n  a = 2\nend\n"},
    {"CallWhoseParenthesisIsMissing", "method m()\nprint(  1 ,  \nx=1\nend\n",
     "method m()\n  print(  1 ,  \n  x = 1\nend\n"},
    // A block whose `end` is missing ends where the parse ends it, before the next declaration
    // that cannot stand in it: that declaration and what follows go where the outline shows them.
    {"MethodWhoseEndIsMissing", "method f()\nint32 a=1\nmethod later()\nint32 r=2\nend\n",
     "method f()\n  int32 a = 1\nmethod later()\n  int32 r = 2\nend\n"},
    {"IfLeftOpenInAMethodWhoseEndIsMissing", "method f()\nif a\nint32 b=1\nmethod later()\nint32 r=2\nend\n",
     "method f()\n  if a\n    int32 b = 1\nmethod later()\n  int32 r = 2\nend\n"},
    {"LoopLeftOpenInAMethodWhoseEndIsMissing", "method f()\nloop\nint32 b=1\nmethod later()\nint32 r=2\nend\n",
     "method f()\n  loop\n    int32 b = 1\nmethod later()\n  int32 r = 2\nend\n"},
    {"MethodWhoseEndIsMissingInAClass",
     "define stobj Box\nmethod f()\nint32 a=1\nmethod later()\nint32 r=2\nend\nend\n",
     "define stobj Box\n  method f()\n    int32 a = 1\n  method later()\n    int32 r = 2\n  end\nend\n"},
};

INSTANTIATE_TEST_SUITE_P(Rows, TypedLines, ::testing::ValuesIn(kTypedLines),
                         testing_support::NameBy(&TypedLineRow::name));

TEST(FormatterTest, SettingsFilesOfTheDocumentFolderDriveThePass) {
    const testing_support::TempDir dir("formatter_settings");
    const std::string folder = dir.make("proj");
    dir.write("proj/.kestro_format.json", R"({"indents": "use_spaces", "indent_size": 3})");
    const std::string path = folder + "/doc.k";
    const std::string source = "method m()\nx = 1\n// autoformat: indent_size=1\ny = 2\nend\n";
    const TokenPtr root = compiler::parseFile(path, source);
    ASSERT_TRUE(root);
    compiler::FormatSettingsSources sources;
    sources.projectFolder = folder;
    auto formatter = Formatter::create([&](const std::string&) { return root; },
                                       Formatter::settingsFiles(sources), path);
    core::String error;
    ASSERT_TRUE(formatter->format(error)) << error.toStdString();
    std::vector<support::JSON::LSP::TextEdit> edits;
    formatter->textEdits(source, nullptr, edits);
    EXPECT_EQ(applyTextEdits(source, edits), "method m()\n   x = 1\n   // autoformat: indent_size=1\n y   = 2\nend\n");
}

// When every line changes, each change is its own edit of the blanks it adds (two a line here),
// however close the next one is, and applied they give every line formatted.
TEST(FormatterTest, EditsOfEveryLineAreEachTheBlanksTheyAdd) {
    std::string source;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        source += "x=" + std::to_string(i % 10) + "\n";
        expected += "x = " + std::to_string(i % 10) + "\n";
    }
    const TokenPtr root = compiler::parseFile(kPath, source);
    ASSERT_TRUE(root);
    auto formatter = Formatter::create([&](const std::string&) { return root; },
                                       [&](const support::JSON::LSP::FormattingOptions*, const std::string&) {
                                           return std::make_shared<const SettingsLayer>(
                                               nullptr, SettingsLayer::Kind::Base, "test",
                                               object::parseJson(core::String(kSpaces), core::Var()));
                                       },
                                       kPath);
    core::String error;
    ASSERT_TRUE(formatter->format(error)) << error.toStdString();
    std::vector<support::JSON::LSP::TextEdit> edits;
    formatter->textEdits(source, nullptr, edits);
    ASSERT_EQ(edits.size(), 6000u);
    for (size_t i = 0; i < edits.size(); ++i) {
        const auto& edit = edits[i];
        EXPECT_EQ(edit.range.start, edit.range.end) << i;
        EXPECT_EQ(edit.range.start.line, i / 2) << i;
        EXPECT_EQ(edit.range.start.character, 1 + i % 2) << i;
        EXPECT_EQ(edit.newText.toStdString(), " ") << i;
    }
    EXPECT_EQ(applyTextEdits(source, edits), expected);
}

// --- failures of the pass ---

// What the model's constant passes act on (constants' value expressions, compile-time constants
// of bodies, tween names) formats in the analysis's tree as in a fresh parse of the text.
TEST(FormatterTest, WhatTheConstantPassesActOnFormatsAsItsParse) {
    const std::string source =
        "constant int32 LIMIT = 10\n"
        "constant int32 WAVES = ::LIMIT  *  2 + + 3\n"
        "constant int32 SIGNED = - 2+( + LIMIT )\n"
        "constant string WHERE = #method_name\n"
        "define stobj Ball\n"
        "    constant int32 BASE = Ball :: NEXT + + 1\n"
        "    constant int32 NEXT = -  2\n"
        "    property real32 speed\n"
        "    end\n"
        "    method grow(int32 by)\n"
        "        string here = #method_name  +  #type_of\n"
        "        .speed = 5 in 100 tween  linear\n"
        "        .speed = [ 6 ] in [ 100 ] tween [ quad_in ,linear ]\n"
        "    end\n"
        "end\n";
    testing_support::AnalysisFromText project{{{"main.k", source}}};
    const TokenPtr tree = project.analysis().findFile(project.path("main.k"));
    ASSERT_TRUE(tree);
    for (const char* settings : {kDefaults, kSpaces}) {
        SCOPED_TRACE(settings);
        const Outcome fromTheAnalysis = formatTree(tree, source, settings);
        const Outcome fromTheParse = formatText(source, settings);
        EXPECT_TRUE(fromTheAnalysis.ok) << fromTheAnalysis.error;
        EXPECT_EQ(fromTheAnalysis.text, fromTheParse.text);
        EXPECT_EQ(fromTheAnalysis.edits, fromTheParse.edits);
    }
}

// Badly indented classes and instances with every kind of member and statement of a class body:
// the model leaves the members in their blocks and lists the body's statements in a constructor.
TEST(FormatterTest, ClassesFormatInTheAnalysisTreeAsInTheirParse) {
    const char* const sources[] = {
        "define stobj Ball\n"
        "constant int32 BASE = 2\n"
        "      property int32 speed = 1\n"
        "  property string label\n"
        "getter : getLabel\n"
        "    no setter\n"
        "        end\n"
        "speed = speed + BASE\n"
        "if speed > 2\n"
        "speed = 2\n"
        "  end\n"
        "instance Ball inner\n"
        "property int32 depth = 3\n"
        "  method dive()\n"
        "  .depth = 4\n"
        "    end\n"
        "end\n"
        "      method grow(int32 by) returns int32\n"
        ".speed = .speed + by\n"
        "return .speed\n"
        "end\n"
        "end\n"
        "instance Ball g_ball\n"
        "    property int32 spin = 1\n"
        "method turn()\n"
        "        .spin = 2\n"
        "  end\n"
        "     constant int32 TOP = 3\n"
        "end\n",
        "define stobj Empty\nend\ndefine stobj Only\n   property int32 a\nend\n",
    };
    for (const char* source : sources) {
        for (const char* settings : {kDefaults, kSpaces}) {
            SCOPED_TRACE(settings);
            expectAnalysisTreeFormatsAsItsParse(source, settings);
        }
    }
}

// Declarations among the statements outside methods, which the model lists in `___main`: an
// indentation directive does not take them deeper than the blocks they stand in.
TEST(FormatterTest, DeclarationsOutsideMethodsFormatInTheAnalysisTreeAsInTheirParse) {
    const char* const sources[] = {
        "x = 1 // autoformat: increase_indent\n"
        "instance Ball g_ball\n"
        "end\n"
        "y = 2\n"
        "define stobj Ball\n"
        "end\n",
        "int32 count = 1 // autoformat: increase_indent\n"
        "if count > 0\n"
        "instance Ball inner\n"
        "  end\n"
        "end\n"
        "  instance Ball g_other\n"
        "end\n"
        "define stobj Ball\n"
        "end\n",
    };
    for (const char* source : sources) {
        for (const char* settings : {kDefaults, kSpaces}) {
            SCOPED_TRACE(settings);
            expectAnalysisTreeFormatsAsItsParse(source, settings);
        }
    }
}

TEST(FormatterTest, UnknownDocumentFailsWithoutMessageOrEdits) {
    auto formatter = Formatter::create([](const std::string&) { return TokenPtr(); },
                                       [](const support::JSON::LSP::FormattingOptions*, const std::string&) {
                                           return SettingsLayer::Ptr();
                                       },
                                       kPath);
    core::String error;
    EXPECT_FALSE(formatter->format(error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(formatter->edits().slotCount(), 0u);
}

struct DirectiveErrorRow {
    const char* source;
    const char* message;
    const char* withEditsBefore;  // the source with the edits registered before the pass stopped
};

TEST(FormatterTest, UnreadableDirectiveSettingsStopThePassWithTheirPlaceKeepingEarlierEdits) {
    const DirectiveErrorRow rows[] = {
        {"x = 1\n  y = 2 // autoformat: indent_size=yes\nz = 3\n",
         "Invalid value at [\"indent_size\"] at /project/doc.k:2:9, expected type `unsigned integer`, "
         "encountered `bool` true",
         "x = 1\ny = 2 // autoformat: indent_size=yes\nz = 3\n"},
        {"  s = \"\xF0\x9F\xA4\xB7\" // autoformat: indents=sideways\n",
         "Invalid value at [\"indents\"] at /project/doc.k:1:12, expected type `Indents`, encountered `string` "
         "sideways",
         "s = \"\xF0\x9F\xA4\xB7\" // autoformat: indents=sideways\n"},
    };
    for (const DirectiveErrorRow& row : rows) {
        const Outcome outcome = formatText(row.source, kSpaces);
        EXPECT_FALSE(outcome.ok) << row.source;
        EXPECT_EQ(outcome.error, row.message);
        EXPECT_EQ(outcome.text, row.withEditsBefore);
    }
}

// --- the stop of the pool's work: the formatting of a large document that nobody will read ends
// within a few thousand lines or edits ---

// Methods whose every line needs edits: indentation, blanks around the operators.
std::string unformattedMethods(size_t methods) {
    std::string text;
    for (size_t n = 0; n < methods; ++n)
        text += "method m" + std::to_string(n) + "(int32 v) returns int32\nint32 w=v*2+1\n    if w>v\nw=w-1\n  end\nend\n";
    return text;
}

std::unique_ptr<Formatter> formatterOf(const TokenPtr& root) {
    return Formatter::create([root](const std::string&) { return root; },
                             [](const support::JSON::LSP::FormattingOptions*, const std::string&) {
                                 return layerOf(kSpaces);
                             },
                             kPath);
}

TEST(FormatterTest, TheLineWalkStopsWithThePoolsWork) {
    const std::string source = unformattedMethods(2000);
    const TokenPtr root = compiler::parseFile(kPath, source);
    ASSERT_TRUE(root);
    support::ThreadPoolManager pool;
    pool.requestStop();
    core::String error;
    EXPECT_THROW(formatterOf(root)->format(error), compiler::ParseStopped);
    EXPECT_TRUE(error.isEmpty());
}

TEST(FormatterTest, TheTextEditsStopWithThePoolsWork) {
    const std::string source = unformattedMethods(2000);
    const TokenPtr root = compiler::parseFile(kPath, source);
    ASSERT_TRUE(root);
    const std::unique_ptr<Formatter> formatter = formatterOf(root);
    core::String error;
    ASSERT_TRUE(formatter->format(error)) << error.toStdString();
    std::vector<support::JSON::LSP::TextEdit> edits;
    formatter->textEdits(source, nullptr, edits);
    // Every line but the methods' first ones needs its indentation or its blanks.
    ASSERT_GT(edits.size(), 2000u * 4);
    support::ThreadPoolManager pool;
    pool.requestStop();
    std::vector<support::JSON::LSP::TextEdit> stopped;
    EXPECT_THROW(formatter->textEdits(source, nullptr, stopped), compiler::ParseStopped);
}

TEST(FormatterTest, LastEmptyLineValuesBecomeTheAmountsOfTheSameName) {
    using support::Autoformat::Amount;
    using support::Autoformat::SimpleAmount;
    const std::pair<SimpleAmount, Amount> rows[] = {
        {SimpleAmount::Ignore, Amount::Ignore},
        {SimpleAmount::Remove, Amount::Remove},
        {SimpleAmount::Single, Amount::Single},
        {SimpleAmount::AtLeastOne, Amount::AtLeastOne},
    };
    for (const auto& [value, amount] : rows) EXPECT_EQ(Formatter::lastEmptyLineAmount(value), amount);
}

}  // namespace
