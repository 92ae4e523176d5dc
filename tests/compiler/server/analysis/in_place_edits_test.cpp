// compiler::InPlaceEdits, planned and carried out on parsed documents: which changes of a text the
// analysis takes in place, and that what it then holds is what a parse of the new text makes (the
// tree with every position and highlight kind, the file token's noise in its order, the flat
// chain and both position tables); where the places of the old text land; and random changes of
// blanks and of lines of blanks alone all over several documents, which must be taken exactly
// when the tokenizer reads the new text as the same tokens.
#include "compiler/server/analysis/in_place_edits.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/param_name.h"
#include "compiler/parse_file.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/document_text.h"
#include "compiler/server/analysis/position_index.h"
#include "compiler/token.h"
#include "compiler/token_dump.h"

namespace {

using compiler::Analysis;
using compiler::InPlaceEdits;
using compiler::PositionIndex;
using compiler::Token;
using compiler::TokenKind;
using compiler::TokenPtr;

const std::string kPath = "/doc.k";

// The edits planned, one line each.
std::string editsOf(const InPlaceEdits& edits) {
    std::ostringstream out;
    for (const InPlaceEdits::Edit& edit : edits.edits())
        out << int(edit.action) << " line " << edit.line << " [" << edit.startByte << ", " << edit.endByte << ") at "
            << edit.lineOffset << " '" << edit.text << "' lines " << edit.lineDelta << "\n";
    return out.str();
}

// The change planned from a stretch of lines: those that differ between the texts and up to two
// on either side that do not.
const char* planStretch(InPlaceEdits& edits, const std::vector<std::string_view>& old,
                        const std::vector<uint64_t>& starts, const std::vector<std::string_view>& now) {
    size_t prefix = 0;
    while (prefix < old.size() && prefix < now.size() && old[prefix] == now[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
           old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    const size_t first = prefix - std::min<size_t>(prefix, 2);
    const size_t around = std::min<size_t>(suffix, 2);
    const size_t oldEnd = old.size() - suffix + around, newEnd = now.size() - suffix + around;
    const std::vector<std::string_view> before(old.begin() + ptrdiff_t(first), old.begin() + ptrdiff_t(oldEnd));
    const std::vector<std::string_view> after(now.begin() + ptrdiff_t(first), now.begin() + ptrdiff_t(newEnd));
    std::vector<uint64_t> stretchStarts(starts.begin() + ptrdiff_t(first), starts.begin() + ptrdiff_t(oldEnd));
    stretchStarts.push_back(oldEnd < starts.size() ? starts[oldEnd] : 0);
    return edits.addLines(uint32_t(first + 1), before, stretchStarts, after, oldEnd == old.size());
}

// A document parsed into an analysis of its own, as a reparse files it.
struct Document {
    explicit Document(const std::string& text) : before(text) {
        analysis.storeParsedFile(kPath, compiler::parseFile(kPath, text), true);
    }

    // Takes the change into `after` in place, line by line as the change analysis takes a whole
    // text; returns the reason of the first line it refused (then nothing was applied), or null.
    // Planned a second time from the stretch of lines that differ and two more around it (as the
    // change analysis hands over the lines of the blocks that edits made anew), it gives the same
    // verdict and the same edits.
    const char* change(const std::string& after) {
        const std::vector<std::string_view> old = compiler::server::linesOf(before);
        const std::vector<std::string_view> now = compiler::server::linesOf(after);
        std::vector<uint64_t> starts;
        for (const std::string_view line : old) starts.push_back(uint64_t(line.data() - before.data()));
        InPlaceEdits edits(kPath, analysis.positionIndex(kPath, true));
        const char* why = edits.addLines(old, starts, now);
        InPlaceEdits stretch(kPath, analysis.positionIndex(kPath, true));
        const char* stretchWhy = planStretch(stretch, old, starts, now);
        EXPECT_EQ(why == nullptr, stretchWhy == nullptr) << (why ? why : "") << " / " << (stretchWhy ? stretchWhy : "");
        if (!why && !stretchWhy) {
            EXPECT_EQ(editsOf(stretch), editsOf(edits));
        }
        if (why) return why;
        analysis.applyEdits(edits);
        blanksOnly = edits.blanksOnly();
        return nullptr;
    }

    std::string before;
    Analysis analysis{[](const std::string& uri) -> const std::string& { return uri; }};
    bool blanksOnly = true;
};

std::string chainOf(const TokenPtr& file) {
    std::ostringstream out;
    for (TokenPtr token = file; token; token = token->next().lock()) {
        const auto& at = token->position;
        out << token->kind << " '" << token->sourceText << "' " << at.line() << ":" << at.column << " b" << at.byteInLine
            << " o" << at.byteOffset() << " +" << at.byteLength << "/" << at.utf16Length << " hl" << token->highlightKind
            << (token->kind == TokenKind::Whitespace && token->parent.lock() != file ? " NOT IN THE FILE'S NOISE" : "")
            << "\n";
    }
    return out.str();
}

std::string tableOf(const PositionIndex* index) {
    if (!index) return "no table";
    std::ostringstream out;
    for (const PositionIndex::Placed& entry : index->entries())
        out << entry.line << ":" << entry.column << " '" << entry.token->sourceText << "'"
            << (entry.token->position.column == entry.column ? "" : " at another column") << "\n";
    return out.str();
}

// What a fresh parse of `text` makes: tree, noise, chain and tables, each as text.
struct Held {
    std::string tree, chain, significant, all;
    bool operator==(const Held&) const = default;
};

Held held(const Analysis& analysis) {
    const TokenPtr file = analysis.findFile(kPath);
    if (!file) return {};
    compiler::TokenDumpOptions options;
    options.positions = true;
    options.highlight = true;
    return {compiler::dumpIndented(*file, options), chainOf(file), tableOf(analysis.positionIndex(kPath, false)),
            tableOf(analysis.positionIndex(kPath, true))};
}

void expectAFreshParse(const Document& document, const std::string& text) {
    const Document fresh(text);
    const Held mine = held(document.analysis), theirs = held(fresh.analysis);
    EXPECT_EQ(mine.tree, theirs.tree);
    EXPECT_EQ(mine.chain, theirs.chain);
    EXPECT_EQ(mine.significant, theirs.significant);
    EXPECT_EQ(mine.all, theirs.all);
}

struct ChangeRow {
    const char* before;
    const char* after;
    const char* refused;  // the reason, or null when the change is taken in place
};

void PrintTo(const ChangeRow& row, std::ostream* out) { *out << "\"" << row.before << "\" -> \"" << row.after << "\""; }

// A row's texts with their blanks shown, so that rows that differ only in blanks keep apart.
std::string blanksShown(const char* text) {
    std::string shown;
    for (const char* at = text; *at; ++at) shown += *at == ' ' ? std::string("\u00B7") : std::string(1, *at);
    return shown;
}

class Changes : public ::testing::TestWithParam<ChangeRow> {};

constexpr const char* kTaken = nullptr;
constexpr const char* kMultipleTokens = "The change spans multiple tokens: full reparse needed";
constexpr const char* kNotTrivial = "The change is not trivial: full reparse needed";
constexpr const char* kReadOtherwise = "The blanks change how the tokens read: full reparse needed";
constexpr const char* kLinesOtherwise = "The change spans multiple lines: full reparse needed";

const ChangeRow kChanges[] = {
    // Runs of blanks made shorter, longer, or other blanks.
    {"x = 1\n    exitloop\n", "x = 1\n  exitloop\n", kTaken},
    {"x  =  1\n", "x = 1\n", kTaken},
    {"\tx = 1\n", "        x = 1\n", kTaken},
    {"s = \"\U0001F937\"  + 1\n", "s = \"\U0001F937\" + 1\n", kTaken},
    {"a  =  1\r\nb = 2\r\n", "a = 1\r\nb = 2\r\n", kTaken},
    {"x = 1 +  \\\n  2\n", "x = 1 + \\\n    2\n", kTaken},
    // Runs that go, between tokens that still read as they did.
    {"g_rocks : int32 = 1\n", "g_rocks: int32 = 1\n", kTaken},
    {"a  =  b\n", "a=b\n", kTaken},
    {"    x = 1\n", "x = 1\n", kTaken},
    {"x = 1  \n", "x = 1\n", kTaken},
    {"a = 1\n  \nb = 2\n", "a = 1\n\nb = 2\n", kTaken},
    {"x = 1  ", "x = 1", kTaken},
    // Blanks where tokens touched.
    {"a=b\n", "a = b\n", kTaken},
    {"x = 1\n", "  x = 1\n", kTaken},
    {"a = 1\n\nb = 2\n", "a = 1\n  \nb = 2\n", kTaken},
    {"x = 1", "x = 1  ", kTaken},
    {"x = 1\n", "x = 1\n  ", kTaken},
    {"x = 1 +\\\n2\n", "x = 1 + \\\n2\n", kTaken},
    {"a/* c */=1\n", "a /* c */ = 1\n", kTaken},
    {"a = -1\n", "a = - 1\n", kTaken},
    {"", "  ", kTaken},
    // Blanks beside code that the conditions leave out are left out with it.
    {"#if 0\nx  =  1\n#end\n", "#if 0\nx = 1\n#end\n", kTaken},
    {"#if 0\nx=1\n#end\ny=2\n", "#if 0\nx = 1\n#end\ny = 2\n", kTaken},
    // Tokens that would read otherwise.
    {"a - -1\n", "a --1\n", kReadOtherwise},
    {"a b\n", "ab\n", kReadOtherwise},
    {"x = 1.5\n", "x = 1. 5\n", kReadOtherwise},
    {"x = a / *b\n", "x = a /*b\n", kReadOtherwise},
    {"x = 1 // c\n", "x = 1 // c  \n", kReadOtherwise},
    {"x = 1 // c", "x = 1 // c  ", kReadOtherwise},
    // A name keeps the colour of what it calls whatever blanks part it from its brackets.
    {"print (1)\n", "print(1)\n", kTaken},
    {"x = tween::LINEAR\n", "x = tween ::LINEAR\n", kTaken},
    {"#if 0\nprint (1)\n#end\n", "#if 0\nprint(1)\n#end\n", kTaken},
    {"x = (a) (1)\n", "x = (a)(1)\n", kTaken},
    // Inside tokens: a continuation, a line break, a comment, a token that starts on a line above.
    {"x = 1 + \\\n2\n", "x = 1 + \\ \n2\n", kReadOtherwise},
    {"x = 1\r\n", "x = 1\r \n", kReadOtherwise},
    {"x = 1 /* a  b */\n", "x = 1 /* a b */\n", kReadOtherwise},
    {"/* a\nb */x = 1\n", "/* a\nb */ x = 1\n", kReadOtherwise},
    // Blanks at the start of a line that a string or a comment of the line above goes on in
    // are the token's, wherever it ends.
    {"string s = \"one\ntwo\"\n", "string s = \"one\n  two\"\n", kReadOtherwise},
    {"string s = \"one\ntwo\"", "string s = \"one\n  two\"", kReadOtherwise},
    {"/* c\nd */\n", "/* c\n d */\n", kReadOtherwise},
    {"/*\nheader\n*/\nint32 x = 1\n", "\t/*\n\theader\n\t*/\nint32 x = 1\n", kReadOtherwise},
    {"/*\n\n*/\n", "/*\n  \n*/\n", kReadOtherwise},
    // The first line's columns count behind a byte order mark.
    {"\xEF\xBB\xBF" "a=b\n", "\xEF\xBB\xBF" " a = b\n", "The text starts with a byte order mark: full reparse needed"},
    {"\xEF\xBB\xBF" "a=b\nc=d\n", "\xEF\xBB\xBF" "a=b\nc = d\n", kTaken},
    // Names and plain literals changed inside.
    {"abc = 1\n", "abcd = 1\n", kTaken},
    {"s = \"a b\"\n", "s = \"a  b\"\n", kTaken},
    {"s = \"ab\"\n", "s = \"ab\"c\n", kNotTrivial},
    {"s = \"ab\"\n", "s = \"ab\n", kNotTrivial},
    // Lines of blanks alone that go: the last one, in the middle, several, the first, in a body,
    // in a branch that the conditions leave out, beside blanks changed elsewhere, with CRLF.
    {"method m()\nend\n\n", "method m()\nend\n", kTaken},
    {"x = 1\n\n\n", "x = 1\n", kTaken},
    {"x = 1\n\n  ", "x = 1\n", kTaken},
    {"a = 1\n\nb = 2\n", "a = 1\nb = 2\n", kTaken},
    {"a = 1\n  \n\t\nb = 2\n", "a = 1\nb = 2\n", kTaken},
    {"\nx = 1\n", "x = 1\n", kTaken},
    {"method m()\n\n    x = 1\n\nend\n", "method m()\n    x = 1\nend\n", kTaken},
    {"#if 0\nx = 1\n\ny = 2\n#end\n", "#if 0\nx = 1\ny = 2\n#end\n", kTaken},
    {"a  =  1\n\n\nb = 2\n", "a = 1\n\nb = 2\n", kTaken},
    {"a = 1\r\n\r\nb = 2\r\n\r\n", "a = 1\r\nb = 2\r\n", kTaken},
    // Lines of blanks alone that come, and some that come while others go.
    {"x = 1\n", "x = 1\n\n", kTaken},
    {"a = 1\nb = 2\n", "a = 1\n  \n\t\nb = 2\n", kTaken},
    {"x = 1\ny = 2\n", "\n  x = 1\ny = 2\n", kTaken},
    {"x = 1\n", "x = 1\n\n  ", kTaken},
    {"", "\n", kTaken},
    {"// adds\nmethod m()\nend\n", "// adds\n\nmethod m()\nend\n", kTaken},
    {"#if 0\nx = 1\ny = 2\n#end\n", "#if 0\n\nx = 1\ny = 2\n\n#end\n\n", kTaken},
    {"#if 1\nx = 1\n#else\ny = 2\n#end\n", "#if 1\n\nx = 1\n\n#else\n\ny = 2\n\n#end\n", kTaken},
    {"a = 1\n\nb = 2\nc = 3\n", "a = 1\nb = 2\n\nc = 3\n", kTaken},
    {"a = 1\r\nb = 2\r\n", "a = 1\r\n\r\nb = 2\r\n", kTaken},
    {"\xEF\xBB\xBF" "x = 1\n", "\xEF\xBB\xBF" "x = 1\n\n", kTaken},
    // In a branch left out that no statement packs, whose lexemes are set aside as written.
    {"#if 0\n) (\n\n]\n#end\n", "#if 0\n) (\n]\n#end\n", kTaken},
    {"#if 0\n) (\n]\n#end\n", "#if 0\n\n) (\n\n]\n\n#end\n", kTaken},
    // Lines that are no lines of their own: behind a line continuation, inside a comment or a
    // string; a line break that ends a line of code; a line of code.
    {"x = 1 + \\\n\n2\n", "x = 1 + \\\n2\n", kLinesOtherwise},
    {"x = 1 + \\\n2\n", "x = 1 + \\\n\n2\n", kLinesOtherwise},
    {"/* a\n\nb */\n", "/* a\nb */\n", kLinesOtherwise},
    {"/* a\nb */\n", "/* a\n\nb */\n", kLinesOtherwise},
    {"s = \"a\nb\"\n", "s = \"a\n\nb\"\n", kLinesOtherwise},
    {"x = 1", "x = 1\n", kLinesOtherwise},
    {"x = 1\n", "x = 1", kLinesOtherwise},
    {"x = 1\n", "x = 1\ny = 2\n", kLinesOtherwise},
    // A changed word beside moved blanks, such as a respelt operator.
    {"b = a  \U0001F937 2\n", "b = a ?~= 2\n", kMultipleTokens},
    {"b = a ?~= 2\n", "b = a \U0001F937 2\n", kMultipleTokens},
};

TEST_P(Changes, AreTakenInPlaceAsAParseOfTheNewTextHoldsThem) {
    const ChangeRow& row = GetParam();
    Document document(row.before);
    const Held untouched = held(document.analysis);
    const char* refused = document.change(row.after);
    EXPECT_STREQ(refused, row.refused);
    if (refused) {
        // Nothing of a change refused reaches the tokens.
        EXPECT_EQ(held(document.analysis), untouched);
        return;
    }
    if (document.blanksOnly) {
        expectAFreshParse(document, row.after);
    } else {
        // A changed name or literal keeps the kind it had until the reparse that confirms it;
        // every token stands where a parse of the new text puts it.
        const Document fresh(row.after);
        EXPECT_EQ(held(document.analysis).chain, held(fresh.analysis).chain);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, Changes, ::testing::ValuesIn(kChanges),
                         testing_support::NameBy([](const ChangeRow& row) { return blanksShown(row.before); },
                                                 [](const ChangeRow& row) { return blanksShown(row.after); }));

// Where the places of reports and their notes land: behind a replaced part they move with what
// follows it, inside one they stay inside what replaced it, before it they stay.
TEST(InPlaceEditsPlaces, MoveWithWhatStandsThere) {
    Document document("x = 1\n    exitloop  // y\n  a=b\n");
    InPlaceEdits edits(kPath, document.analysis.positionIndex(kPath, true));
    ASSERT_EQ(edits.addLine(2, 6, "    exitloop  // y\n", "  exitloop // y\n"), nullptr);
    ASSERT_EQ(edits.addLine(3, 25, "  a=b\n", "  a = b\n"), nullptr);
    struct Place {
        uint64_t line, column, moved;
    };
    const Place places[] = {
        {1, 3, 3},    // another line
        {2, 1, 1},    // the start of a run that shrinks
        {2, 3, 3},    // inside it, where it still reaches
        {2, 4, 3},    // inside it, past its new end
        {2, 5, 3},    // the token right behind it (the report of `exitloop` outside a loop)
        {2, 13, 11},  // the next run
        {2, 15, 12},  // the token behind that
        {3, 3, 3},    // a token that blanks are put behind
        {3, 4, 5},    // the token they are put before
        {3, 5, 7},    // behind both
    };
    for (const Place& place : places)
        EXPECT_EQ(edits.place(place.line, place.column).column, place.moved) << place.line << ":" << place.column;
}

// Lines that go and come move what follows them to other lines; a place on a line that went
// stands at the start of what followed it.
TEST(InPlaceEditsPlaces, MoveToOtherLinesWhereLinesWentOrCame) {
    const std::string before = "a = 1\n\nb = 2\nc = 3\n";
    Document document(before);
    InPlaceEdits edits(kPath, document.analysis.positionIndex(kPath, true));
    ASSERT_EQ(edits.addLines(compiler::server::linesOf(before), {0, 6, 7, 13, 19},
                             compiler::server::linesOf("a = 1\nb =  2\n\n\nc = 3\n")),
              nullptr);
    struct Place {
        uint64_t line, column, movedLine, movedColumn;
    };
    const Place places[] = {
        {1, 3, 1, 3},  // before the lines that went
        {2, 1, 2, 1},  // on the line that went
        {3, 1, 2, 1},  // behind it
        {3, 5, 2, 6},  // behind it and behind blanks that came on its line
        {4, 1, 5, 1},  // behind the lines that came
        {4, 5, 5, 5},
    };
    for (const Place& place : places) {
        const InPlaceEdits::Place moved = edits.place(place.line, place.column);
        EXPECT_EQ(std::make_pair(moved.line, moved.column), std::make_pair(place.movedLine, place.movedColumn))
            << place.line << ":" << place.column;
    }
}

// ---- random changes of blanks and of lines of blanks alone ----

const char* const kSources[] = {
    "#include \"lib.k\"\nint32 speed = 3\n\nmethod move(int32 steps)\n    int32 total = steps * speed\nend\n",
    "int32 width = 640\nstring name = \"ball \U0001F600\"\n// a comment\n",
    "define stobj Box\n    property int32 size = 1\n    method grow(int32 by) returns int32\n"
    "        if by>2 && size<=10\n            size+=by\n        end\n        return size*2 // twice\n"
    "    end\nend\nBox box\nint32 n=box.grow(3)+ -1\n",
    "x = 1 +\\\n   2\n#if 0\n  y=a.b(  c )\n#else\nz = [1, 2,3]\n#end\nw = a?~=b\nv = a \U0001F937 b\r\n",
    "method m()\n\tloop i<3\n\t\ti++\n\t\tif i==2\n\t\t\texitloop\n\t\tend\n\tend\nend\n  \n",
    "/*\nThe header\n  of the file\n*/\nstring verse = \"one\ntwo\n\nthree\"\n\nint32 x = 1 /* a\nb */\n",
};

// Every blank run of the text, every place where two tokens of a line touch, and the start of
// every line (also where a string or a comment of a line above goes on), as a fresh parse's chain
// gives them: the byte offset and the run (empty where tokens touch).
struct Gap {
    size_t offset;
    std::string run;
};

std::vector<Gap> gapsOf(const std::string& text) {
    std::vector<Gap> gaps;
    const TokenPtr file = compiler::parseFile(kPath, text);
    if (!file) return gaps;
    TokenPtr previous = file;
    for (TokenPtr token = file->next().lock(); token; previous = token, token = token->next().lock()) {
        const bool blank = token->kind == TokenKind::Whitespace && !token->endsItsLine();
        if (blank) gaps.push_back({token->position.byteOffset(), token->sourceText});
        else if (previous->kind != TokenKind::Whitespace || previous->endsItsLine())
            gaps.push_back({token->position.byteOffset(), std::string()});
    }
    gaps.push_back({text.size(), std::string()});
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        gaps.push_back({at + 1, std::string()});
    std::sort(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.offset < b.offset; });
    gaps.erase(std::unique(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.offset == b.offset; }),
               gaps.end());
    return gaps;
}

// The tokens of a parse but blanks and the line breaks of lines without another token, with
// their kinds, for the question whether two texts read as the same tokens.
std::string significantOf(const std::string& text) {
    const TokenPtr file = compiler::parseFile(kPath, text);
    if (!file) return "no parse";
    std::ostringstream out;
    for (TokenPtr token = file->next().lock(); token; token = token->next().lock()) {
        if (token->kind == TokenKind::Whitespace && !token->endsItsLine()) continue;
        if (token->kind == TokenKind::NewLine) {
            const TokenPtr before = token->previousSignificant();
            if (before && before->kind != TokenKind::NewLine && before->kind != TokenKind::File) out << "\\n ";
            continue;
        }
        out << token->kind << ":" << token->highlightKind << ":" << token->sourceText << " ";
    }
    return out.str();
}

// Whether a string or a comment of the text goes over several lines.
bool spansLines(const std::string& text) {
    const TokenPtr file = compiler::parseFile(kPath, text);
    for (TokenPtr token = file; token; token = token->next().lock())
        if (!token->position.linePieces.empty() && !token->endsItsLine()) return true;
    return false;
}

TEST(InPlaceEditsRandom, BlanksAndLinesMovedAllOverTheTextAreTakenExactlyWhenTheTokensReadAlike) {
    std::mt19937 random(7001);
    const auto below = [&random](uint32_t bound) { return std::uniform_int_distribution<uint32_t>(0, bound - 1)(random); };
    const char* const runs[] = {"", " ", "  ", "\t", "    ", " \t "};
    const char* const lines[] = {"\n", "  \n", "\t\n", "\r\n"};
    size_t taken = 0, refused = 0, linesTaken = 0;
    for (int round = 0; round < 400; ++round) {
        std::string text = kSources[below(sizeof kSources / sizeof kSources[0])];
        Document document(text);
        // A few rounds of edits on the same document, each one notification of many pieces.
        for (int step = 0; step < 3; ++step) {
            const std::vector<Gap> gaps = gapsOf(text);
            std::string after;
            size_t at = 0;
            for (const Gap& gap : gaps) {
                after.append(text, at, gap.offset - at);
                at = gap.offset + gap.run.size();
                after += below(3) == 0 ? std::string(runs[below(6)]) : gap.run;
            }
            after.append(text, at, std::string::npos);
            // Now and then lines of blanks alone go, or come before a line.
            std::string moved;
            for (const std::string_view line : compiler::server::linesOf(after)) {
                const bool blanksAlone = line.find_first_not_of(" \t\r\n") == std::string_view::npos;
                if (below(8) == 0) moved += lines[below(4)];
                if (!(blanksAlone && !line.empty() && below(4) == 0)) moved += line;
            }
            after = std::move(moved);
            if (after == text) continue;
            const bool alike = significantOf(after) == significantOf(text);
            const char* why = document.change(after);
            SCOPED_TRACE("round " + std::to_string(round) + " step " + std::to_string(step) + ":\n" + text + "\n->\n" +
                         after);
            if (!why) {
                ++taken;
                if (compiler::server::linesOf(after).size() != compiler::server::linesOf(text).size()) ++linesTaken;
                ASSERT_TRUE(alike) << "taken in place, but a parse reads other tokens";
                expectAFreshParse(document, after);
                if (::testing::Test::HasFailure()) return;
                text = after;
                document.before = after;
            } else {
                ++refused;
                // Refused only where the tokens read otherwise, or where a block comment or a
                // token over several lines touches the change.
                if (alike && text.find("/*") == std::string::npos && !spansLines(text))
                    ADD_FAILURE() << "refused: " << why;
                if (::testing::Test::HasFailure()) return;
                break;
            }
        }
    }
    EXPECT_GT(taken, 200u);
    EXPECT_GT(linesTaken, 50u);
    EXPECT_GT(refused, 20u);
}

// Keystrokes one after another at places far apart in a long text, each taken in place and each
// leaving what a parse of the new text makes: the lines the tables hold move where lines came and
// went before, down and up the text, where many come at once and where the text ends.
TEST(InPlaceEditsLines, ComeAndGoOneKeystrokeAfterAnotherAllOverALongText) {
    std::vector<std::string> lines;
    for (int number = 0; number < 300; ++number)
        lines.push_back(number % 3 == 2 ? "\n" : "x" + std::to_string(number) + " = " + std::to_string(number) + "\n");
    const auto textOf = [&lines] {
        std::string text;
        for (const std::string& line : lines) text += line;
        return text;
    };
    struct Keystroke {
        size_t line;       // from 0
        const char* text;  // the lines put in before it, or null: the first line of blanks alone from it on goes
    };
    const std::string hundred(100, '\n');
    const Keystroke keystrokes[] = {
        {150, "\n"},  {150, nullptr}, {151, "  \n"}, {3, "\n"},      {3, nullptr},  {290, "\t\n"},
        {2, nullptr},  {290, nullptr}, {0, "\n"},    {0, nullptr},   {297, "\n"},   {298, "\n"},
        {10, hundred.c_str()}, {200, nullptr}, {12, nullptr}, {109, nullptr}, {5, " \n\n"},
    };
    Document document(textOf());
    for (const Keystroke& keystroke : keystrokes) {
        if (keystroke.text) {
            const std::vector<std::string_view> put = compiler::server::linesOf(keystroke.text);
            lines.insert(lines.begin() + ptrdiff_t(keystroke.line), put.begin(), put.end() - 1);
        } else {
            size_t line = keystroke.line;
            while (lines[line].find_first_not_of(" \t\n") != std::string::npos) ++line;
            lines.erase(lines.begin() + ptrdiff_t(line));
        }
        const std::string after = textOf();
        SCOPED_TRACE("line " + std::to_string(keystroke.line) + (keystroke.text ? " put in" : " taken away"));
        ASSERT_EQ(document.change(after), nullptr);
        expectAFreshParse(document, after);
        if (::testing::Test::HasFailure()) return;
        document.before = after;
    }
}

// Keystrokes on a text of many hundred lines, which the lines' records hold in groups of a few
// hundred: blanks typed and deleted at its very start and end, beside and inside a run of
// comments, empty lines put in and taken away where groups meet, many at once (a group made far
// larger than the others) and then taken away again one by one and all at once. Each leaves what
// a parse of the new text makes.
TEST(InPlaceEditsLines, KeystrokesAllOverATextOfManyGroupsOfLines) {
    std::vector<std::string> lines;
    for (int number = 0; number < 1300; ++number) {
        if (number % 7 == 3) lines.push_back("\n");
        else if (number % 7 == 5 || number % 7 == 6) lines.push_back("// note " + std::to_string(number) + "\n");
        else lines.push_back("x" + std::to_string(number) + " = " + std::to_string(number) + "\n");
    }
    lines.push_back("");  // the last line, behind the last line break
    const auto textOf = [&lines] {
        std::string text;
        for (const std::string& line : lines) text += line;
        return text;
    };
    enum class Step { PutIn, TakeAway, Type, Delete, TakeAwayAll };
    struct Keystroke {
        Step step;
        size_t line;       // from 0
        std::string text;  // PutIn: the lines put in before it; Type: what is typed at its start
    };
    const std::string many(600, '\n');
    const Keystroke keystrokes[] = {
        {Step::Type, 0, "  "},           {Step::Delete, 0, "  "},
        {Step::Type, 1300, "\t "},       {Step::Delete, 1300, "\t "},
        {Step::Type, 6, " "},            // before the second comment of a run
        {Step::PutIn, 6, "\n"},          // between the comments of a run
        {Step::PutIn, 6, "  \n\n"},
        {Step::TakeAway, 6, ""},         {Step::TakeAway, 6, ""},        {Step::TakeAway, 6, ""},
        {Step::Delete, 6, " "},
        {Step::PutIn, 256, "\n"},        {Step::PutIn, 255, "\n"},       {Step::PutIn, 512, "\n"},
        {Step::TakeAway, 256, ""},       {Step::TakeAway, 255, ""},      {Step::TakeAway, 511, ""},
        {Step::PutIn, 0, "\n"},          {Step::TakeAway, 0, ""},
        {Step::PutIn, 300, many},        {Step::Type, 1200, " "},        {Step::TakeAway, 300, ""},
        {Step::TakeAway, 600, ""},       {Step::TakeAway, 898, ""},      {Step::PutIn, 1500, "\n \n"},
        {Step::PutIn, 1899, "\n"},       {Step::TakeAwayAll, 0, ""},     {Step::PutIn, 800, "\n\n"},
        {Step::TakeAway, 800, ""},
    };
    Document document(textOf());
    for (const Keystroke& keystroke : keystrokes) {
        SCOPED_TRACE("line " + std::to_string(keystroke.line) + " step " + std::to_string(int(keystroke.step)));
        ASSERT_LE(keystroke.line, lines.size() - 1);
        std::string& line = lines[keystroke.line];
        switch (keystroke.step) {
        case Step::PutIn: {
            const std::vector<std::string_view> put = compiler::server::linesOf(keystroke.text);
            lines.insert(lines.begin() + ptrdiff_t(keystroke.line), put.begin(), put.end() - 1);
            break;
        }
        case Step::TakeAway:
            // The first line of blanks alone from the line on.
            for (size_t at = keystroke.line; at < lines.size(); ++at) {
                if (lines[at].find_first_not_of(" \t\n") == std::string::npos && !lines[at].empty()) {
                    lines.erase(lines.begin() + ptrdiff_t(at));
                    break;
                }
            }
            break;
        case Step::Type:
            line.insert(0, keystroke.text);
            break;
        case Step::Delete:
            line.erase(0, keystroke.text.size());
            break;
        case Step::TakeAwayAll:
            std::erase_if(lines, [](const std::string& each) {
                return !each.empty() && each.find_first_not_of(" \t\n") == std::string::npos;
            });
            break;
        }
        const std::string after = textOf();
        ASSERT_TRUE(after != document.before) << "no change";
        ASSERT_EQ(document.change(after), nullptr);
        expectAFreshParse(document, after);
        if (::testing::Test::HasFailure()) return;
        document.before = after;
    }
}

}  // namespace
