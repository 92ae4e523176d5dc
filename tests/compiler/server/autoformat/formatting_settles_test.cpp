// Formatting settles in one pass on any text, valid or not, since users format while they type:
// formatting the formatted text answers no edit, and the answer for each line of a text is a part
// of the answer for the whole text. Checked on the formatter's corpus, the quick fixes' texts,
// the sessions' projects and a generated project, and on fixed changes of each (blanks removed,
// doubled or added between tokens, a token deleted, a line or the text cut, a line of blanks left
// at the end without a line break), each text parsed as the server parses it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "../../../../bench/common/generated_project.h"  // the benchmarks' generator
#include "common/param_name.h"
#include "compiler/diagnostics.h"
#include "compiler/parse_file.h"
#include "compiler/server/apply_lsp_edits.h"
#include "compiler/server/quick_fix_rows.h"
#include "compiler/tokenizer.h"
#include "objects/parse_json.h"
#include "compiler/server/autoformat/formatter.h"
#include "compiler/server/autoformat/formatter_corpus.h"

namespace {

namespace fs = std::filesystem;
namespace LSP = support::JSON::LSP;
using compiler::Formatter;
using compiler::TokenPtr;
using formatter_corpus::kSpaces;
using support::Autoformat::SettingsLayer;

const std::string kPath = "/project/doc.k";

// A text and the settings it is formatted under.
struct SourceText {
    std::string name;
    std::string settings;
    std::string text;
};

void PrintTo(const SourceText& source, std::ostream* out) { *out << source.name; }

// Carriage returns, tabs and line breaks made visible, and the end of the text marked.
std::string visible(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    return out + "|";
}

std::string describe(const LSP::TextEdit& edit) {
    const LSP::Range& range = edit.range;
    return std::to_string(range.start.line) + ":" + std::to_string(range.start.character) + "-" +
           std::to_string(range.end.line) + ":" + std::to_string(range.end.character) + " '" +
           visible(edit.newText.toStdString()) + "'";
}

// The tree the server formats: the parse that goes on after grammar and lexical errors (an
// inactive branch that does not pack set aside), or for a text that does not parse even so (past
// the nesting limit), the last complete tree of its passes; none when there is no tree at all
// (the server then answers no edit).
TokenPtr parseAsTheServer(const std::string& text) {
    const compiler::DiscardReportsScope quiet;
    int stage = 0;
    compiler::ParseOptions options;
    options.quietInactiveBranches = true;
    options.recoverFromErrors = true;
    options.stage = &stage;
    TokenPtr root = compiler::parseFile(kPath, text, options);
    if (!root) root = compiler::rebuildPartialTree(kPath, text, stage, options);
    return root;
}

// A formatting pass over `text`: empty when the server would answer nothing (no tree, or a
// directive whose settings it cannot read).
std::unique_ptr<Formatter> formattingOf(const std::string& text, const std::string& settings) {
    const TokenPtr root = parseAsTheServer(text);
    if (!root) return nullptr;
    const SettingsLayer::Ptr layer = std::make_shared<const SettingsLayer>(
        nullptr, SettingsLayer::Kind::Base, "test", object::parseJson(core::String(settings), core::Var()));
    auto formatter = Formatter::create([root](const std::string& path) { return path == kPath ? root : TokenPtr(); },
                                       [layer](const LSP::FormattingOptions*, const std::string&) { return layer; },
                                       kPath);
    core::String error;
    return formatter->format(error) ? std::move(formatter) : nullptr;
}

// What keeps the formatting of `text` from settling: a line's edit that the whole answer does not
// hold, an answer the protocol's rule refuses, and any edit of formatting the result again.
std::vector<std::string> settlingProblems(const std::string& text, const std::string& settings) {
    std::vector<std::string> problems;
    const std::unique_ptr<Formatter> first = formattingOf(text, settings);
    if (!first) return problems;
    std::vector<LSP::TextEdit> whole;
    first->textEdits(text, nullptr, whole);
    const auto lines = static_cast<uint32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (uint32_t line = 0; line < lines; ++line) {
        const LSP::Range range{{line, 0}, {line + 1, 0}};
        std::vector<LSP::TextEdit> partial;
        first->textEdits(text, &range, partial);
        for (const LSP::TextEdit& edit : partial) {
            const bool among = std::any_of(whole.begin(), whole.end(), [&](const LSP::TextEdit& other) {
                return other.range == edit.range && other.newText == edit.newText;
            });
            if (!among) {
                problems.push_back("line " + std::to_string(line) + " answers " + describe(edit) +
                                   ", which the whole answer does not hold");
            }
        }
    }
    const testing_support::AppliedLspEdits applied = testing_support::applyLspEdits(text, whole);
    if (!applied.text) {
        problems.push_back("the protocol's rule refuses the answer: " + applied.refusal);
        return problems;
    }
    const std::unique_ptr<Formatter> second = formattingOf(*applied.text, settings);
    if (!second) return problems;
    std::vector<LSP::TextEdit> again;
    second->textEdits(*applied.text, nullptr, again);
    for (const LSP::TextEdit& edit : again) {
        problems.push_back("formatting " + visible(*applied.text) + " again answers " + describe(edit));
    }
    return problems;
}

// --- the changes made to each text ---

using Random = std::mt19937;

// The same numbers on every platform: the engine's raw output, never a distribution.
size_t below(Random& random, size_t count) { return count == 0 ? 0 : random() % count; }

bool oneIn(Random& random, uint32_t count) { return random() % count == 0; }

// The seed of a text's changes, from its name (FNV-1a), so that a row keeps its changes when
// other rows change.
uint32_t seedOf(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// The lexemes of a text with their offsets; those the tokenizer reads before a refusal only.
struct Piece {
    uint32_t kind;
    size_t begin;
    size_t end;
};

std::vector<Piece> piecesOf(const std::string& text) {
    std::vector<compiler::Lexeme> lexemes;
    compiler::readLexemes(text, lexemes);
    std::vector<Piece> pieces;
    for (const compiler::Lexeme& lexeme : lexemes) {
        const auto begin = static_cast<size_t>(lexeme.text.data() - text.data());
        pieces.push_back({lexeme.kind, begin, begin + lexeme.text.size()});
    }
    return pieces;
}

bool isBlank(const std::string& text, const Piece& piece) {
    return piece.kind == compiler::TokenKind::Whitespace && text[piece.begin] != '\\';
}

bool isWord(const std::string& text, const Piece& piece) {
    return piece.kind != compiler::TokenKind::NewLine && !isBlank(text, piece);
}

// The text rebuilt piece by piece, `change` giving each piece's new text (the text after the
// last piece read stays).
template <typename Change>
std::string rebuilt(const std::string& text, const std::vector<Piece>& pieces, Change change) {
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) out += change(i, std::string_view(text).substr(pieces[i].begin, pieces[i].end - pieces[i].begin));
    out += text.substr(pieces.empty() ? 0 : pieces.back().end);
    return out;
}

// A blank between two words of a line.
bool blankInsideLine(const std::string& text, const std::vector<Piece>& pieces, size_t i) {
    return isBlank(text, pieces[i]) && i > 0 && isWord(text, pieces[i - 1]) && i + 1 < pieces.size() &&
           isWord(text, pieces[i + 1]);
}

std::string blanksRemoved(const std::string& text, Random& random) {
    const std::vector<Piece> pieces = piecesOf(text);
    return rebuilt(text, pieces, [&](size_t i, std::string_view piece) {
        return blankInsideLine(text, pieces, i) && oneIn(random, 2) ? std::string() : std::string(piece);
    });
}

std::string blanksDoubled(const std::string& text, Random& random) {
    const std::vector<Piece> pieces = piecesOf(text);
    return rebuilt(text, pieces, [&](size_t i, std::string_view piece) {
        const std::string own(piece);
        return isBlank(text, pieces[i]) && oneIn(random, 2) ? own + own : own;
    });
}

// A blank where two words touch.
std::string blanksAdded(const std::string& text, Random& random) {
    const std::vector<Piece> pieces = piecesOf(text);
    return rebuilt(text, pieces, [&](size_t i, std::string_view piece) {
        const bool touching = i + 1 < pieces.size() && isWord(text, pieces[i]) && isWord(text, pieces[i + 1]);
        return std::string(piece) + (touching && oneIn(random, 2) ? " " : "");
    });
}

std::string tokenDeleted(const std::string& text, Random& random) {
    const std::vector<Piece> pieces = piecesOf(text);
    std::vector<size_t> words;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (isWord(text, pieces[i])) words.push_back(i);
    }
    if (words.empty()) return text;
    const size_t deleted = words[below(random, words.size())];
    return rebuilt(text, pieces, [&](size_t i, std::string_view piece) {
        return i == deleted ? std::string() : std::string(piece);
    });
}

// Where a character starts (not inside one of several bytes, nor between the two of a line
// break, which an editor types at once).
bool startsCharacter(const std::string& text, size_t at) {
    if (at >= text.size()) return true;
    if (at > 0 && text[at - 1] == '\r' && text[at] == '\n') return false;
    return (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

// A line loses its end from a place inside it; its line break stays.
std::string lineCut(const std::string& text, Random& random) {
    std::vector<std::pair<size_t, size_t>> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.emplace_back(start, end);
        start = end + 1;
    }
    if (lines.empty()) return text;
    const auto [start, end] = lines[below(random, lines.size())];
    size_t at = start + below(random, end - start);
    while (!startsCharacter(text, at)) ++at;
    return text.substr(0, at) + text.substr(end);
}

// The text as far as the user had typed it.
std::string textCut(const std::string& text, Random& random) {
    size_t at = below(random, text.size());
    while (!startsCharacter(text, at)) ++at;
    return text.substr(0, at);
}

std::string blankLineAtTheEnd(const std::string& text, Random&) {
    return text + (text.empty() || text.back() == '\n' ? "" : "\n") + "  \t ";
}

struct Change {
    const char* name;
    std::string (*make)(const std::string&, Random&);
};

constexpr Change kChanges[] = {
    {"blanks removed", blanksRemoved}, {"blanks doubled", blanksDoubled}, {"blanks added", blanksAdded},
    {"a token deleted", tokenDeleted}, {"another token deleted", tokenDeleted}, {"a line cut", lineCut},
    {"the text cut", textCut},         {"a line of blanks at the end", blankLineAtTheEnd},
};

// --- the texts ---

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<SourceText> sourceTexts() {
    std::vector<SourceText> texts;
    for (const formatter_corpus::CorpusRow& row : formatter_corpus::kCorpus) {
        texts.push_back({std::string("corpus ") + row.name, row.settings, row.source});
    }
    for (const quick_fix_rows::FixRow& row : quick_fix_rows::kRows) {
        texts.push_back({std::string("quick fix ") + row.name, "{}", row.source});
        if (!row.fixed.empty()) texts.push_back({std::string("quick fix ") + row.name + " fixed", "{}", row.fixed});
    }
    std::vector<SourceText> projects;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(KESTRO_TEST_DATA_DIR) / "lsp" / "projects")) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), fs::path(KESTRO_TEST_DATA_DIR) / "lsp").string();
        projects.push_back({relative, "{}", readText(entry.path())});
    }
    std::sort(projects.begin(), projects.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    texts.insert(texts.end(), projects.begin(), projects.end());
    for (const auto& [path, text] : bench::generateProject(2, 2).files) texts.push_back({"generated " + path, "{}", text});
    return texts;
}

class FormattingSettles : public testing::TestWithParam<SourceText> {};

TEST_P(FormattingSettles, OnTheTextAndOnEachChangeOfIt) {
    const SourceText& source = GetParam();
    EXPECT_THAT(settlingProblems(source.text, source.settings), testing::IsEmpty());
    Random random(seedOf(source.name));
    for (const Change& change : kChanges) {
        const std::string changed = change.make(source.text, random);
        EXPECT_THAT(settlingProblems(changed, source.settings), testing::IsEmpty())
            << change.name << ": " << visible(changed);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, FormattingSettles, testing::ValuesIn(sourceTexts()),
                         testing_support::NameBy(&SourceText::name));

// --- the texts that did not settle ---

struct SettlingRow {
    const char* name;
    const char* settings;
    const char* source;
    const char* formatted;
};

void PrintTo(const SettlingRow& row, std::ostream* out) { *out << row.name; }

// A name before a literal or a constant is read as an assignment whose "=" the parser presumes:
// that "=" is in no text, so no blank goes before it and no alignment group takes its line. A
// line of blanks at the end without a line break is an empty last line. An inactive branch that
// packs is formatted as active code; one that the packer could only set aside keeps its text and
// its blank lines and only moves to its indentation.
const SettlingRow kSettlingRows[] = {
    {"NameBeforeANumber", kSpaces, "a 2\n", "a 2\n"},
    {"NameBeforeAStringAndAName", kSpaces, "a \"s\" x\n", "a \"s\" x\n"},
    {"NameTouchingAConstant", kSpaces, "bo#col\n", "bo#col\n"},
    {"NameBeforeAConstantInAMethod", kSpaces, "method m()\nbo #col\nend\n", "method m()\n  bo #col\nend\n"},
    {"PresumedAssignmentInAnAlignmentGroup", kSpaces, "a = 1\nb 2\nccc = 3\n", "a = 1\nb 2\nccc = 3\n"},
    {"PresumedAssignmentBetweenAlignedOnes", kSpaces, "a = 1\nbb = 2\nc 3\ndd = 4\neee = 5\n",
     "a  = 1\nbb = 2\nc 3\ndd  = 4\neee = 5\n"},
    {"BlankLastLineWithoutLineBreak", kSpaces, "x = 1\n   ", "x = 1\n"},
    {"BlankLinesThenBlanksWithoutLineBreak", kSpaces, "x = 1\n\n\t  ", "x = 1\n"},
    {"BlankLastLineInAnOpenMethod", kSpaces, "method m()\nx=1\n  ", "method m()\n  x = 1\n"},
    {"BlankLastLineRemove", R"({"last_empty_line": "remove"})", "x = 1\n\n  ", "x = 1\n"},
    {"BlankLastLineAtLeastOne", R"({"last_empty_line": "at_least_one", "max_consecutive_empty_lines": 2})",
     "x = 1\n\n\n  ", "x = 1\n\n"},
    {"BlankLastLineIgnore", R"({"last_empty_line": "ignore"})", "x = 1\n  ", "x = 1\n"},
    {"OnlyBlanks", kSpaces, "   ", ""},
    {"EmptyLinesRemovedTogether", kSpaces, "x = 1\n\n\n", "x = 1\n"},
    {"BlankLinesAtTheEndWithIndentsIgnored", R"({"indents": "ignore"})", "x = 1\n   \n  \n", "x = 1\n"},
    {"CommentsBesideAnAssignmentGroupThatGoesOn", kSpaces, "a = 1 // x\nbbb = 2 // y\n\ncc = 3\n",
     "a   = 1 // x\nbbb = 2 // y\n\ncc  = 3\n"},
    {"NoParenthesesAroundListsAndRanges", R"({"parentheses_around_expressions_after_keywords": "insert"})",
     "method m()\nswitch v\ncase 1, 2\nreturn 1, 2\ncase 3 .. 4\nend\nend\n",
     "method m()\n\tswitch (v)\n\tcase 1, 2\n\t\treturn 1, 2\n\tcase 3 ..4\n\tend\nend\n"},
    {"PackedInactiveBranch", kSpaces, "method m()\n#if false\nint32 y=1+2   \n\n\n\n\n\nif (y == 3)\ny=  y*2\nend\n#end\nend\n",
     "method m()\n#if false\n  int32 y = 1 + 2\n\n\n\n  if y == 3\n    y = y * 2\n  end\n#end\nend\n"},
    {"PackedInactiveBranchCrLf", kSpaces,
     "method m()\r\n#if false\r\nint32 y=1+2   \r\n\r\n\r\n\r\n\r\n\r\nif (y == 3)\r\ny=  y*2\r\nend\r\n#end\r\nend\r\n",
     "method m()\r\n#if false\r\n  int32 y = 1 + 2\r\n\r\n\r\n\r\n  if y == 3\r\n    y = y * 2\r\n  end\r\n#end\r\nend\r\n"},
    {"SetAsideInactiveBranch", kSpaces, "method m()\n#if false\nif )\ny=f( 1 )   \n\n\n\n\n\nend\n#end\ny=1\nend\n",
     "method m()\n#if false\n  if )\n    y=f( 1 )   \n\n\n\n\n\n  end\n#end\n  y = 1\nend\n"},
    {"SetAsideInactiveBranchCrLf", kSpaces,
     "method m()\r\n#if false\r\nif )\r\ny=f( 1 )   \r\n\r\n\r\n\r\n\r\n\r\nend\r\n#end\r\ny=1\r\nend\r\n",
     "method m()\r\n#if false\r\n  if )\r\n    y=f( 1 )   \r\n\r\n\r\n\r\n\r\n\r\n  end\r\n#end\r\n  y = 1\r\nend\r\n"},
};

class SettlingTexts : public testing::TestWithParam<SettlingRow> {};

TEST_P(SettlingTexts, FormatOnceToTheirSettledText) {
    const SettlingRow& row = GetParam();
    EXPECT_THAT(settlingProblems(row.source, row.settings), testing::IsEmpty());
    const std::unique_ptr<Formatter> formatter = formattingOf(row.source, row.settings);
    ASSERT_TRUE(formatter);
    std::vector<LSP::TextEdit> edits;
    formatter->textEdits(row.source, nullptr, edits);
    const testing_support::AppliedLspEdits applied = testing_support::applyLspEdits(row.source, edits);
    ASSERT_TRUE(applied.text) << applied.refusal;
    EXPECT_EQ(visible(*applied.text), visible(row.formatted));
}

INSTANTIATE_TEST_SUITE_P(Rows, SettlingTexts, testing::ValuesIn(kSettlingRows),
                         testing_support::NameBy(&SettlingRow::name));

}  // namespace
