// The tokenizer on valid text: every lexeme kind, the placement of tokens as children or noise,
// the flat sequence, and positions in bytes and UTF-16 units.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/param_name.h"
#include "compiler/tokenizer_test_support.h"
#include "core/var.h"

namespace {

using compiler::Token;
using compiler::TokenKind;
using tokenizer_testing::children;
using tokenizer_testing::noise;
using tokenizer_testing::sequence;
using tokenizer_testing::tokenize;
using tokenizer_testing::withHighlight;
using tokenizer_testing::withPositions;

// Shared by LexemeTest, which dumps with highlights, and LongestMatchTest, which dumps without
// them, so an expected text fits only the suite it was written for.
struct DumpRow {
    std::string text;
    std::string expected;
};

// Found by GoogleTest through the namespace of the row type; it escapes control bytes and
// non-ASCII text in failure messages.
void PrintTo(const DumpRow& row, std::ostream* out) { *out << ::testing::PrintToString(row.text); }

// --- literals, names and keywords, with their highlight kinds ---

class LexemeTest : public ::testing::TestWithParam<DumpRow> {};

TEST_P(LexemeTest, TokenizesToTheseChildren) {
    // children() reads the text and dumps only the direct children of the file, so blanks and
    // comments do not show here. A text that cannot be read comes back as an "error: ..." string,
    // which makes the comparison fail with the reason in view.
    EXPECT_EQ(children(GetParam().text, withHighlight()), GetParam().expected) << GetParam().text;
}

// The value is checked after decoding: underscores are gone, and 0o7_7 is 7 * 8 + 7 = 63. The
// float rows also fix the width: 100000.0 stays f32 while 1000000.0 becomes f64. A leading zero is
// accepted in front of a fraction, as in "012.5", although "012" alone is an error. No text ends
// its line, so each dump closes with a synthetic nl.
INSTANTIATE_TEST_SUITE_P(
    Numbers, LexemeTest,
    ::testing::Values(
        DumpRow{"0", "(integral 0 @hl=8) (nl @synthetic @hl=1)"},
        DumpRow{"7", "(integral 7 @hl=8) (nl @synthetic @hl=1)"},
        DumpRow{"1_000_000", "(integral 1000000 @hl=8) (nl @synthetic @hl=1)"},
        DumpRow{"12_34", "(integral 1234 @hl=8) (nl @synthetic @hl=1)"},
        DumpRow{"18446744073709551615", "(integral 18446744073709551615 @hl=8) (nl @synthetic @hl=1)"},
        // One above the 64-bit range saturates without an error.
        DumpRow{"18446744073709551616", "(integral 18446744073709551615 @hl=8) (nl @synthetic @hl=1)"},
        DumpRow{"0x1F", "(integral 31 @hl=9) (nl @synthetic @hl=1)"},
        DumpRow{"0xdead_BEEF", "(integral 3735928559 @hl=9) (nl @synthetic @hl=1)"},
        DumpRow{"0b101", "(integral 5 @hl=6) (nl @synthetic @hl=1)"},
        DumpRow{"0b1_0", "(integral 2 @hl=6) (nl @synthetic @hl=1)"},
        DumpRow{"0o17", "(integral 15 @hl=7) (nl @synthetic @hl=1)"},
        DumpRow{"0o7_7", "(integral 63 @hl=7) (nl @synthetic @hl=1)"},
        // Only "#" and name starts end a number with an error: 0b102 is 0b10 and 2.
        DumpRow{"0b102", "(integral 2 @hl=6) (integral 2 @hl=8) (nl @synthetic @hl=1)"},
        DumpRow{"0o78", "(integral 7 @hl=7) (integral 8 @hl=8) (nl @synthetic @hl=1)"},
        DumpRow{"0.5", "(float 0.5:f32 @hl=5) (nl @synthetic @hl=1)"},
        DumpRow{"0.1", "(float 0.1:f32 @hl=5) (nl @synthetic @hl=1)"},
        DumpRow{"100000.0", "(float 100000:f32 @hl=5) (nl @synthetic @hl=1)"},
        DumpRow{"3.14159265", "(float 3.14159265:f64 @hl=5) (nl @synthetic @hl=1)"},
        DumpRow{"1000000.0", "(float 1000000:f64 @hl=5) (nl @synthetic @hl=1)"},
        DumpRow{"1e5", "(float 100000:f32 @hl=5) (nl @synthetic @hl=1)"},
        DumpRow{"1.e5", "(float 100000:f32 @hl=5) (nl @synthetic @hl=1)"},
        DumpRow{"2.5e-3", "(float 0.0025:f32 @hl=5) (nl @synthetic @hl=1)"},
        DumpRow{"1e+1_0", "(float 10000000000:f64 @hl=5) (nl @synthetic @hl=1)"},
        DumpRow{"1_0.2_5", "(float 10.25:f32 @hl=5) (nl @synthetic @hl=1)"},
        DumpRow{".5", "(float 0.5:f32 @hl=5) (nl @synthetic @hl=1)"},
        DumpRow{"1.", "(float 1:f32 @hl=5) (nl @synthetic @hl=1)"},
        DumpRow{"012.5", "(float 12.5:f32 @hl=5) (nl @synthetic @hl=1)"},
        // "1..2" is not a range of integers but the two floats "1." and ".2".
        DumpRow{"1..2", "(float 1:f32 @hl=5) (float 0.2:f32 @hl=5) (nl @synthetic @hl=1)"},
        // A member access on a name is no float.
        DumpRow{"a.b", "(identifier \"a\") (operator \".\" @hl=15) (identifier \"b\") (nl @synthetic @hl=1)"}),
    testing_support::NameBy(&DumpRow::text));

// The value has no quotes, and the highlight number is the only trace of which quote was used: 16,
// 17 or 18. The other two quote characters are plain text inside a string; the backslash in the
// fifth row comes from the dump and is not in the value.
INSTANTIATE_TEST_SUITE_P(
    Strings, LexemeTest,
    ::testing::Values(
        // The apostrophe and the double quote have each other's scope names.
        DumpRow{"'a'", "(string \"a\" @hl=16) (nl @synthetic @hl=1)"},
        DumpRow{"\"a\"", "(string \"a\" @hl=17) (nl @synthetic @hl=1)"},
        DumpRow{"`a`", "(string \"a\" @hl=18) (nl @synthetic @hl=1)"},
        DumpRow{"\"\"", "(string \"\" @hl=17) (nl @synthetic @hl=1)"},
        DumpRow{"'\"`'", "(string \"\\\"`\" @hl=16) (nl @synthetic @hl=1)"},
        DumpRow{"\"a\" 'b'", "(string \"a\" @hl=17) (string \"b\" @hl=16) (nl @synthetic @hl=1)"}),
    testing_support::NameBy(&DumpRow::text));

// Words are matched by exact case, so "True" and "Null" are plain names. A "#" with a name behind
// it that is no directive becomes a constant and not an error. Directives and such constants share
// one highlight number, and the other keywords have another.
INSTANTIATE_TEST_SUITE_P(
    Names, LexemeTest,
    ::testing::Values(
        DumpRow{"x", "(identifier \"x\") (nl @synthetic @hl=1)"},
        DumpRow{"_Under_1", "(identifier \"_Under_1\") (nl @synthetic @hl=1)"},
        DumpRow{"e5", "(identifier \"e5\") (nl @synthetic @hl=1)"},
        DumpRow{"define", "(keyword \"define\" @hl=14) (nl @synthetic @hl=1)"},
        DumpRow{"include_once", "(keyword \"include_once\" @hl=14) (nl @synthetic @hl=1)"},
        // Contextual keywords stay names until a later pass asks for them.
        DumpRow{"tween", "(identifier \"tween\") (nl @synthetic @hl=1)"},
        DumpRow{"getter", "(identifier \"getter\") (nl @synthetic @hl=1)"},
        DumpRow{"true", "(bool true @hl=4) (nl @synthetic @hl=1)"},
        DumpRow{"false", "(bool false @hl=4) (nl @synthetic @hl=1)"},
        DumpRow{"True", "(identifier \"True\") (nl @synthetic @hl=1)"},
        DumpRow{"null", "(null @hl=4) (nl @synthetic @hl=1)"},
        DumpRow{"Null", "(identifier \"Null\") (nl @synthetic @hl=1)"},
        DumpRow{"#if", "(keyword \"#if\" @hl=20) (nl @synthetic @hl=1)"},
        DumpRow{"#foo", "(constant \"#foo\" @hl=20) (nl @synthetic @hl=1)"},
        DumpRow{"#line", "(constant \"#line\" @hl=20) (nl @synthetic @hl=1)"},
        DumpRow{"#jit_2", "(constant \"#jit_2\" @hl=20) (nl @synthetic @hl=1)"}),
    testing_support::NameBy(&DumpRow::text));

// --- escapes: the value holds the decoded text ---

struct EscapeRow {
    // The literal as written in a script, quotes and backslashes included.
    std::string source;
    // The decoded text in UTF-8, without the quotes.
    std::string value;
};

void PrintTo(const EscapeRow& row, std::ostream* out) { *out << ::testing::PrintToString(row.source); }

class StringValueTest : public ::testing::TestWithParam<EscapeRow> {};

// Checks that the value is decoded while sourceText stays as written. Tools that print the source
// again depend on the second, so an escape must not be resolved in both.
TEST_P(StringValueTest, DecodesTheValue) {
    const auto outcome = tokenize(GetParam().source);
    ASSERT_TRUE(outcome.file) << GetParam().source;
    // The literal and the synthetic nl that closes the statement. Fatal, because front() is read
    // next.
    ASSERT_EQ(outcome.file->children.size(), 2u);
    const auto& literal = outcome.file->children.front();
    EXPECT_EQ(literal->kind, TokenKind::StringLiteral);
    EXPECT_EQ(literal->value, core::Var(core::String(GetParam().value))) << GetParam().source;
    EXPECT_EQ(literal->sourceText, GetParam().source);
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, StringValueTest,
    ::testing::Values(EscapeRow{R"("\\")", "\\"}, EscapeRow{R"("\t")", "\t"}, EscapeRow{R"("\n")", "\n"},
                      EscapeRow{R"("\r")", "\r"}, EscapeRow{R"("\"")", "\""}, EscapeRow{R"("\'")", "'"},
                      EscapeRow{R"("\`")", "`"}, EscapeRow{R"("\a")", "\a"}, EscapeRow{R"("\b")", "\b"},
                      EscapeRow{R"("\f")", "\f"}, EscapeRow{R"("\v")", "\v"}, EscapeRow{R"("\?")", "?"},
                      EscapeRow{R"('\x41\x7f')", "A\x7f"}, EscapeRow{R"(`\u00e9\u20AC`)", "\xC3\xA9\xE2\x82\xAC"},
                      EscapeRow{R"("\U0001F937")", "\xF0\x9F\xA4\xB7"},
                      EscapeRow{R"("\U0010ffff")", "\xF4\x8F\xBF\xBF"},
                      // Raw characters, astral ones and line breaks included; a CR of a CR LF is dropped.
                      EscapeRow{"\"\xF0\x9F\xA4\xB7 \xC3\xA9\"", "\xF0\x9F\xA4\xB7 \xC3\xA9"},
                      EscapeRow{"'a\nb'", "a\nb"}, EscapeRow{"'a\r\nb'", "a\nb"}),
    testing_support::NameBy(&EscapeRow::source));

// --- every keyword and operator ---

TEST(TokenizerVocabulary, EveryKeywordAndDirectiveBecomesAKeywordToken) {
    // Relies on the ids running without gaps from 0 and on the contextual keywords coming last. A
    // keyword added in front of kFirstContextual is tested here without a new row.
    for (uint32_t id = 0; id < compiler::KeywordId::kFirstContextual; ++id) {
        const auto outcome = tokenize(Token::keywordText(id));
        ASSERT_TRUE(outcome.file) << Token::keywordText(id);
        // The keyword and the closing synthetic nl; a text that splits into more tokens fails
        // here.
        ASSERT_EQ(outcome.file->children.size(), 2u) << Token::keywordText(id);
        const auto& token = outcome.file->children.front();
        EXPECT_EQ(token->kind, TokenKind::Keyword) << Token::keywordText(id);
        // Goes from id to text and back, so two ids with the same spelling would fail for one of
        // them.
        EXPECT_EQ(token->id, id) << Token::keywordText(id);
        EXPECT_EQ(token->sourceText, Token::keywordText(id));
    }
}

TEST(TokenizerVocabulary, ContextualKeywordsStayIdentifiers) {
    // Takes up where the loop above ends, and kCount is the end and not an id. Moving a keyword
    // over the border therefore changes which of the two tests it has to pass.
    for (uint32_t id = compiler::KeywordId::kFirstContextual; id < compiler::KeywordId::kCount; ++id) {
        const auto outcome = tokenize(Token::keywordText(id));
        ASSERT_TRUE(outcome.file);
        EXPECT_EQ(outcome.file->children.front()->kind, TokenKind::Identifier) << Token::keywordText(id);
    }
}

TEST(TokenizerVocabulary, EveryOperatorTextIsOneOperatorToken) {
    // Ids past "?~=" are the unary forms and the nodes that only the packer makes.
    for (uint32_t id = 0; id <= compiler::OperatorId::NullApproxEqual; ++id) {
        const std::string& text = Token::operatorText(id);
        const auto outcome = tokenize(text);
        ASSERT_TRUE(outcome.file) << text;
        // One operator and the synthetic nl. An operator missing from the grammar would be split
        // into shorter ones, giving three children or more.
        ASSERT_EQ(outcome.file->children.size(), 2u) << text;
        const auto& token = outcome.file->children.front();
        EXPECT_EQ(token->kind, TokenKind::Operator) << text;
        EXPECT_EQ(token->id, id) << text;
        EXPECT_EQ(token->highlightKind, compiler::HighlightKind::Operator) << text;
    }
}

class LongestMatchTest : public ::testing::TestWithParam<DumpRow> {};

// Dumps without highlights, as the loop above has checked the operator highlight already.
TEST_P(LongestMatchTest, SplitsIntoTheseOperators) {
    EXPECT_EQ(children(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Operators, LongestMatchTest,
    ::testing::Values(
        DumpRow{"?=", "(operator \"?\") (operator \"=\") (nl @synthetic)"},
        DumpRow{"<~", "(operator \"<\") (operator \"~\") (nl @synthetic)"},
        DumpRow{"!==", "(operator \"!=\") (operator \"=\") (nl @synthetic)"},
        DumpRow{"!~", "(operator \"!\") (operator \"~\") (nl @synthetic)"},
        DumpRow{"....", "(operator \"...\") (operator \".\") (nl @synthetic)"},
        DumpRow{"===", "(operator \"==\") (operator \"=\") (nl @synthetic)"},
        DumpRow{"+++", "(operator \"++\") (operator \"+\") (nl @synthetic)"},
        DumpRow{"->", "(operator \"-\") (operator \">\") (nl @synthetic)"},
        DumpRow{":::", "(operator \"::\") (operator \":\") (nl @synthetic)"},
        DumpRow{"<<=<", "(operator \"<<=\") (operator \"<\") (nl @synthetic)"},
        DumpRow{">>>", "(operator \">>\") (operator \">\") (nl @synthetic)"},
        DumpRow{">~=>", "(operator \">~=\") (operator \">\") (nl @synthetic)"},
        DumpRow{"&&&=", "(operator \"&&\") (operator \"&=\") (nl @synthetic)"},
        DumpRow{"|||", "(operator \"||\") (operator \"|\") (nl @synthetic)"},
        DumpRow{"?===", "(operator \"?==\") (operator \"=\") (nl @synthetic)"},
        DumpRow{"~<=", "(operator \"~<\") (operator \"=\") (nl @synthetic)"},
        DumpRow{"*/", "(operator \"*\") (operator \"/\") (nl @synthetic)"},
        // The shrug character is the operator "?~=".
        DumpRow{"a \xF0\x9F\xA4\xB7 b", "(identifier \"a\") (operator \"?~=\") (identifier \"b\") (nl @synthetic)"},
        DumpRow{"f(a[1], {x: y});",
                "(identifier \"f\") (operator \"(\") (identifier \"a\") (operator \"[\") (integral 1) (operator \"]\") "
                "(operator \",\") (operator \"{\") (identifier \"x\") (operator \":\") (identifier \"y\") "
                "(operator \"}\") (operator \")\") (operator \";\") (nl @synthetic)"}),
    testing_support::NameBy(&DumpRow::text));

// One character has three sizes here: four bytes, two UTF-16 units and one code point. The name
// behind it shows which of them each field counts: column 1 + 2 = 3, and byte 4 from 0.
TEST(TokenizerVocabulary, TheShrugCountsTwoUtf16Units) {
    const auto outcome = tokenize("\xF0\x9F\xA4\xB7x");
    ASSERT_TRUE(outcome.file);
    const auto& shrug = outcome.file->children.front();
    EXPECT_EQ(shrug->id, compiler::OperatorId::NullApproxEqual);
    EXPECT_EQ(shrug->position.utf16Length, 2u);
    EXPECT_EQ(shrug->position.byteLength, 4u);
    // The second child is reached with std::next, which needs no random access from the container.
    const auto name = *std::next(outcome.file->children.begin());
    EXPECT_EQ(name->position.column, 3u);
    EXPECT_EQ(name->position.byteInLine, 4u);
}

// --- placement: children, noise and the closing new lines ---

struct PlacementRow {
    // Read twice by the test, once for each list.
    std::string text;
    std::string children;
    // In the order of the text. Together with the children it has to account for all tokens, so a
    // token moved from one list to the other changes both columns.
    std::string noise;
};

void PrintTo(const PlacementRow& row, std::ostream* out) { *out << ::testing::PrintToString(row.text); }

class PlacementTest : public ::testing::TestWithParam<PlacementRow> {};

// Comparing both lists catches a token that is lost as well as one that is put in the wrong place,
// which a look at the children alone would miss.
TEST_P(PlacementTest, PlacesTokens) {
    EXPECT_EQ(children(GetParam().text), GetParam().children) << GetParam().text;
    EXPECT_EQ(noise(GetParam().text), GetParam().noise) << GetParam().text;
}

// The first line end behind a statement is its child, and further ones are noise: of the three
// behind "a" in "a\n\n\nb\n", one is a child and two are noise. A synthetic nl is added only if a
// statement is still open at the end, so an empty text and one of blanks have no children at all.
// The last row passes its length 7, because its text has U+0000 in the middle.
INSTANTIATE_TEST_SUITE_P(
    Lines, PlacementTest,
    ::testing::Values(
        PlacementRow{"", "", ""},
        PlacementRow{"x", "(identifier \"x\") (nl @synthetic)", ""},
        PlacementRow{"x\n", "(identifier \"x\") (nl)", ""},
        // Blank lines and leading line ends are noise: every statement line ends with one nl.
        PlacementRow{"a\n\n\nb\n", "(identifier \"a\") (nl) (identifier \"b\") (nl)", "(nl) (nl)"},
        PlacementRow{"\n\na", "(identifier \"a\") (nl @synthetic)", "(nl) (nl)"},
        PlacementRow{"\n  \n", "", "(nl) (ws \"  \") (nl)"},
        // A backslash before the line end continues the statement; the pair is whitespace.
        PlacementRow{"a \\\n b\n", "(identifier \"a\") (identifier \"b\") (nl)",
                     "(ws \" \") (ws \"\\\\\\n\") (ws \" \")"},
        PlacementRow{"a\t\\\r\nb", "(identifier \"a\") (identifier \"b\") (nl @synthetic)",
                     "(ws \"\\t\") (ws \"\\\\\\r\\n\")"},
        // CR LF is one line end.
        PlacementRow{"a\r\nb\r\n", "(identifier \"a\") (nl) (identifier \"b\") (nl)", ""},
        PlacementRow{"a // note\n", "(identifier \"a\") (nl)", "(ws \" \") (comment \"// note\")"},
        PlacementRow{"// only a comment", "", "(comment \"// only a comment\")"},
        PlacementRow{"// c\r\nx", "(identifier \"x\") (nl @synthetic)", "(comment \"// c\") (nl)"},
        // A comment line between statements leaves its line end as noise.
        PlacementRow{"a\n// c\nb", "(identifier \"a\") (nl) (identifier \"b\") (nl @synthetic)",
                     "(comment \"// c\") (nl)"},
        // Block comments do not nest: the first "*/" ends them.
        PlacementRow{"/* a /* b */ c */", "(identifier \"c\") (operator \"*\") (operator \"/\") (nl @synthetic)",
                     "(comment \"/* a /* b */\") (ws \" \") (ws \" \")"},
        PlacementRow{"x /* one\ntwo */ y", "(identifier \"x\") (identifier \"y\") (nl @synthetic)",
                     "(ws \" \") (comment \"/* one\\ntwo */\") (ws \" \")"},
        PlacementRow{"/**/x//", "(identifier \"x\") (nl @synthetic)", "(comment \"/**/\") (comment \"//\")"},
        // Comments keep any character, U+0000 and a lone CR included.
        PlacementRow{std::string("//a\0b\rc", 7), "", "(comment \"//a\\0b\\rc\")"}),
    testing_support::NameBy(&PlacementRow::text));

// --- positions ---

TEST(TokenizerPositions, CountLinesAcrossStringsAndCommentsAndColumnsInUtf16Units) {
    const auto result = tokenize("a = 'x\ny' + \xF0\x9F\xA4\xB7 /* c\r\nd */ b\r\n  c = `\xF0\x9F\xA4\xB7` + d");
    ASSERT_TRUE(result.file);
    EXPECT_EQ(tokenizer_testing::dumpList(result.file->children, withPositions()),
              "(identifier \"a\" @1:1) (operator \"=\" @1:3) (string \"x\\ny\" @1:5) (operator \"+\" @2:4) "
              "(operator \"?~=\" @2:6) (identifier \"b\" @3:6) (nl @3:7) (identifier \"c\" @4:3) (operator \"=\" @4:5) "
              "(string \"\\U0001f937\" @4:7) (operator \"+\" @4:12) (identifier \"d\" @4:14) (nl @4:15 @synthetic)");
}

// Each token has two measures of its place and length. byteInLine and byteOffset count from 0 in
// bytes, while line and column count from 1, the column in UTF-16 units. Mixing them up goes
// unnoticed in plain ASCII, so the strings hold characters of two and of four bytes.
TEST(TokenizerPositions, HoldByteFiguresBesideUtf16Figures) {
    const auto result = tokenize("x\n'\xC3\xA9\xC3\xA9' + '\xF0\x9F\xA4\xB7'");
    ASSERT_TRUE(result.file);
    const auto tokens = sequence(result.file);
    // x, nl, string, blank, plus, blank, string. Fatal, as the indices up to 6 are used below.
    ASSERT_EQ(tokens.size(), 7u);
    const auto& string = tokens[2];  // x, nl, then the first string
    EXPECT_EQ(string->position.line(), 2u);
    EXPECT_EQ(string->position.byteInLine, 0u);
    EXPECT_EQ(string->position.byteOffset(), 2u);
    // Two quotes and two characters of two bytes each: 1 + 4 + 1. In UTF-16 each of them is one
    // unit, which gives 4 below.
    EXPECT_EQ(string->position.byteLength, 6u);
    EXPECT_EQ(string->position.column, 1u);
    EXPECT_EQ(string->position.utf16Length, 4u);
    const auto& plus = tokens[4];
    // The string takes bytes 0 to 5 of the line and the blank byte 6. The line itself starts at
    // offset 2, so the offset in the file is 9.
    EXPECT_EQ(plus->position.byteInLine, 7u);
    EXPECT_EQ(plus->position.byteOffset(), 9u);
    EXPECT_EQ(plus->position.column, 6u);
    const auto& astral = tokens[6];
    EXPECT_EQ(astral->position.byteInLine, 9u);
    // Two columns behind the plus at 6. The bytes of this token are 1 + 4 + 1, its units 1 + 2 +
    // 1.
    EXPECT_EQ(astral->position.column, 8u);
    EXPECT_EQ(astral->position.byteLength, 6u);
    EXPECT_EQ(astral->position.utf16Length, 4u);
}

// The value loses the CR, so lengths in the source cannot be worked out from it. The pieces keep
// them: 3 + 2 + 3 + 0 gives the 8 bytes of the literal.
TEST(TokenizerPositions, LinePiecesOfAStringWithACrLfBreak) {
    const auto outcome = tokenize("\"ab\r\ncd\"");
    ASSERT_TRUE(outcome.file);
    const auto& literal = outcome.file->children.front();
    EXPECT_EQ(literal->value, core::Var(core::String("ab\ncd")));
    ASSERT_EQ(literal->position.linePieces.size(), 2u);
    EXPECT_EQ(literal->position.linePieces[0].byteLength, 3u);  // the quote, a, b
    EXPECT_EQ(literal->position.linePieces[0].breakLength, 2u);
    EXPECT_EQ(literal->position.linePieces[1].byteLength, 3u);  // c, d, the quote
    // The last piece ends with the literal and not with a line end, hence no break.
    EXPECT_EQ(literal->position.linePieces[1].breakLength, 0u);
}

TEST(TokenizerPositions, AByteOrderMarkIsSkippedAndCountsOnlyInBytes) {
    const auto outcome = tokenize("\xEF\xBB\xBFx = 1\ny");
    ASSERT_TRUE(outcome.file);
    // The two dumps carry no positions, so they must be equal even though the bytes are shifted.
    EXPECT_EQ(children("\xEF\xBB\xBFx = 1\ny"), children("x = 1\ny"));
    const auto tokens = sequence(outcome.file);
    ASSERT_FALSE(tokens.empty());
    const auto& x = tokens.front();
    EXPECT_EQ(x->sourceText, "x");
    EXPECT_EQ(x->position.byteInLine, 3u);
    EXPECT_EQ(x->position.byteOffset(), 3u);
    // The editor shows no mark, so the name stands in the first column.
    EXPECT_EQ(x->position.column, 1u);
    // Index 1 is the blank. The mark has to be left out for the whole first line, not just for its
    // first token.
    const auto& equals = tokens[2];
    EXPECT_EQ(equals->position.column, 3u);
    EXPECT_EQ(tokens.back()->sourceText, "y");
    EXPECT_EQ(tokens.back()->position.column, 1u);
    // Three bytes of the mark, five of "x = 1" and one line end come before it.
    EXPECT_EQ(tokens.back()->position.byteOffset(), 9u);
}

TEST(TokenizerPositions, AMarkLaterInTheTextIsNoByteOrderMark) {
    // The helper turns the diagnostic into text, here with its place: column 2, right behind the
    // x.
    EXPECT_EQ(children("x\xEF\xBB\xBF"), "error: Unexpected token @1:2");
}

// --- the flat sequence ---

// Texts of every lexeme kind: names, directives, literals, comments, operators, continuations,
// line breaks of both kinds and a byte-order mark.
const std::vector<std::string> kSequenceTexts = {
    "define Base Player\r\n  property int32 hp = 100 // full\n\tmethod f(a, b) \\\n  returns int\nend",
    "x = \"multi\nline\" + /* c\n */ 0x1F_FF 'c' `b` 0b1 0o7\n\n\n",
    "\xEF\xBB\xBF#if #jit\ny = .5e-3 // autoformat: off\n#end",
    "z = a..b 1. ... ?~= \xF0\x9F\xA4\xB7 !~= <<= true null - -1",
};

// Walks the chain once and checks the links, the offsets and the text together. The texts are
// valid on purpose, as an error would leave no file to walk.
TEST(TokenizerSequence, LinksEveryLexemeInSourceOrderAndSpellsTheText) {
    for (const auto& text : kSequenceTexts) {
        const auto outcome = tokenize(text);
        ASSERT_TRUE(outcome.file) << text;
        std::string spelled;
        // The chain starts at the file token, so the first lexeme must point back to it and not to
        // nothing.
        std::shared_ptr<Token> previous = outcome.file;
        size_t noiseCount = 0;
        for (const auto& token : sequence(outcome.file)) {
            EXPECT_EQ(token->prevToken.lock(), previous);
            EXPECT_EQ(token->parent.lock(), outcome.file);
            // Compared before the text of this token is added, so the length so far is the offset
            // where the token must start. A leading mark adds its three bytes, as no token spells
            // it.
            EXPECT_EQ(token->position.byteOffset(), spelled.size() + (text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0));
            // Synthetic tokens have no text in the source and must stay out of the chain.
            EXPECT_FALSE(token->synthetic);
            spelled += token->sourceText;
            previous = token;
            if (token->kind == TokenKind::Whitespace || token->kind == TokenKind::Comment) ++noiseCount;
        }
        // The mark has to be put back in front before the comparison with the original text.
        EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0) == 0 ? "\xEF\xBB\xBF" + spelled : spelled, text);
        // Every noise token is whitespace, a comment or a redundant line end.
        size_t redundantLineEnds = 0;
        // Line ends can be children or noise, so they are counted in the noise list itself and not
        // while walking the chain.
        for (const auto& token : outcome.file->noise) {
            if (token->kind == TokenKind::NewLine) ++redundantLineEnds;
        }
        // The blanks and comments were counted in the chain. One of them left among the children
        // would make the noise list too short, and a name or operator put into it would make it
        // too long.
        EXPECT_EQ(outcome.file->noise.size(), noiseCount + redundantLineEnds);
    }
}

// Passes that walk the chain see only what was written, while those that walk the tree can count
// on a closing nl. "a + b" has three tokens and two blanks in the chain; the nl is the last child
// only.
TEST(TokenizerSequence, TheClosingNewLineIsOnlyInTheTree) {
    const auto outcome = tokenize("a + b");
    ASSERT_TRUE(outcome.file);
    const auto tokens = sequence(outcome.file);
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(tokens.back()->sourceText, "b");
    const auto& closing = outcome.file->children.back();
    EXPECT_EQ(closing->kind, TokenKind::NewLine);
    EXPECT_TRUE(closing->synthetic);
    // An expired weak pointer here means that no neighbour is linked.
    EXPECT_TRUE(closing->prevToken.expired());
    EXPECT_TRUE(closing->nextToken.expired());
    EXPECT_EQ(closing->position.line(), 1u);
    // Directly behind "b", which is at column 5 and offset 4.
    EXPECT_EQ(closing->position.column, 6u);
    EXPECT_EQ(closing->position.byteOffset(), 5u);
}

// The path is stored once, as the value of the file token, and a token below it still answers
// fileName() with it.
TEST(TokenizerSequence, TheFileTokenNamesThePath) {
    const auto outcome = tokenize("x", "dir/file.k");
    ASSERT_TRUE(outcome.file);
    EXPECT_EQ(outcome.file->kind, TokenKind::File);
    EXPECT_EQ(outcome.file->value, core::Var(core::String("dir/file.k")));
    EXPECT_EQ(outcome.file->children.front()->fileName(), "dir/file.k");
    EXPECT_TRUE(outcome.diagnostics.empty());
}

// --- the lexemes without tokens ---

// The bare reading gives the texts and kinds of the flat sequence, every name as an identifier
// and every directive as a compile-time constant (the packer makes the keywords, booleans and
// null of them).
TEST(TokenizerLexemes, ReadAsTheFlatSequence) {
    for (const auto& text : kSequenceTexts) {
        const auto outcome = tokenize(text);
        ASSERT_TRUE(outcome.file) << text;
        const auto tokens = sequence(outcome.file);
        std::vector<compiler::Lexeme> lexemes;
        ASSERT_TRUE(compiler::readLexemes(text, lexemes)) << text;
        // Fatal, as the loop uses one index for both lists.
        ASSERT_EQ(lexemes.size(), tokens.size()) << text;
        for (size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(lexemes[i].text, tokens[i]->sourceText) << text;
            // These are the kinds that depend on the meaning of a word and not on its form.
            const bool word = tokens[i]->kind == TokenKind::Keyword || tokens[i]->kind == TokenKind::BooleanLiteral ||
                              tokens[i]->kind == TokenKind::NullLiteral;
            // For "#if" the bare reading gives a compile-time constant, and for "define" or "true"
            // an identifier. "#jit" is a constant in both readings, so it does not count as a word
            // above and its kind is compared directly.
            const uint32_t read = tokens[i]->sourceText.starts_with('#') ? TokenKind::CompileTimeConstant
                                                                         : TokenKind::Identifier;
            EXPECT_EQ(lexemes[i].kind, word ? read : tokens[i]->kind) << tokens[i]->sourceText << " in " << text;
        }
    }
}

struct LexemeRow {
    // Names the test case, as the texts here are mostly punctuation and would be hard to tell
    // apart by name.
    const char* name;
    std::string text;
    std::string expected;  // "kind:text" of each lexeme, and "refused" behind those read
};

void PrintTo(const LexemeRow& row, std::ostream* out) { *out << row.name; }

class JoinedLexemeTest : public ::testing::TestWithParam<LexemeRow> {};

// Neighbours with nothing between them are read as the grammar reads them, which is what the
// formatter asks before it takes a blank away.
TEST_P(JoinedLexemeTest, ReadsTheseLexemes) {
    std::vector<compiler::Lexeme> lexemes;
    const bool read = compiler::readLexemes(GetParam().text, lexemes);
    std::string dump;
    for (const compiler::Lexeme& lexeme : lexemes) {
        // A whitespace lexeme puts its own blank before the separator, which is why the expected
        // texts have two blanks in a row there.
        dump += (dump.empty() ? "" : " ") + Token::kindName(lexeme.kind) + ":" + std::string(lexeme.text);
    }
    // One operand has to be a std::string, because two C strings cannot be added.
    if (!read) dump += (dump.empty() ? "" : " ") + std::string("refused");
    EXPECT_EQ(dump, GetParam().expected);
}

// Each row shows what happens if the blank goes. "1 .. 23" is a range, but "1..23" is read as the
// floats "1." and ".23", and "5--1" has a decrement instead of two minus signs. "..23" without a
// number in front stays an operator and an integer. In "1.x" the float is read before the refusal,
// while "1x" leaves no number behind.
INSTANTIATE_TEST_SUITE_P(
    Neighbours, JoinedLexemeTest,
    ::testing::Values(
        LexemeRow{"range_apart", "1 .. 23",
                  "integral literal:1 whitespace:  operator:.. whitespace:  integral literal:23"},
        LexemeRow{"range_joined", "1..23", "floating point literal:1. floating point literal:.23"},
        LexemeRow{"range_then_number", "..23", "operator:.. integral literal:23"},
        LexemeRow{"minus_before_minus", "5--1", "integral literal:5 operator:-- integral literal:1"},
        LexemeRow{"slash_before_comment", "a//* c */", "identifier:a comment://* c */"},
        LexemeRow{"name_before_digit", "a1", "identifier:a1"},
        LexemeRow{"shrug_before_equals", "?~==", "operator:?~= operator:="},
        LexemeRow{"number_before_name", "1.x", "floating point literal:1. refused"},
        LexemeRow{"refused_after_others", "x 1x", "identifier:x whitespace:  refused"},
        LexemeRow{"open_string", "\"open", "refused"},
        LexemeRow{"operator_before_continuation", "+\\\n", "operator:+ whitespace:\\\n"},
        LexemeRow{"nothing", "", ""}),
    testing_support::NameBy(&LexemeRow::name));

// --- several files at once ---

TEST(TokenizerThreads, FilesTokenizeInParallel) {
    const std::string valid = "define A B\n  method f(x) returns int\n    return x * 0x10 + 1.5 // c\n  end\nend\n";
    const std::string invalid = "x = 1\ny = \"\\q\"\n";
    // Made on this thread before the others start, so it is the result of an undisturbed run.
    const std::string expectedValid = children(valid);
    // Sized before the threads start and not changed after that. Each thread writes only to its
    // own index, so no lock is needed.
    std::vector<std::string> results(16);
    std::vector<std::shared_ptr<Token>> failed(16);
    {
        testing_support::DiagnosticCapture capture;
        std::vector<std::thread> threads;
        for (size_t i = 0; i < results.size(); ++i) {
            // The index is captured by value, since the loop changes it while threads run. The
            // rest is captured by reference and lives until after the join.
            threads.emplace_back([&, i] {
                // Repeated so that the threads overlap for longer. Each round overwrites the slot,
                // so the trees of the last round are compared, while the diagnostics of all rounds
                // are counted.
                for (int round = 0; round < 20; ++round) {
                    auto file = compiler::tokenizeFile("v.k", valid);
                    results[i] = file ? tokenizer_testing::dumpList(file->children, {}) : "failed";
                    failed[i] = compiler::tokenizeFile("i.k", invalid);
                }
            });
        }
        // Must come before the results are read and before anything that can leave the block:
        // destroying a thread that is still joinable ends the program.
        for (auto& thread : threads) thread.join();
        const auto diagnostics = capture.captured();
        // 16 threads with 20 rounds give 320, one for each invalid text and none for the valid
        // ones.
        ASSERT_EQ(diagnostics.size(), results.size() * 20);
        // All are equal, so the order in which the threads reported does not matter.
        for (const auto& diagnostic : diagnostics) {
            EXPECT_EQ(diagnostic, (testing_support::CapturedDiagnostic{5, "i.k", 2, 7, "Invalid escape sequence in string"}));
        }
    }
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i], expectedValid);
        EXPECT_FALSE(failed[i]);
    }
}

// The value texts of repeated identifiers and blanks are one shared content each, not a copy per
// token; different spellings keep texts of their own, and every value still reads as its lexeme.
TEST(TokenizerValues, RepeatedIdentifiersAndBlanksShareTheirValueText) {
    const auto outcome = tokenize("alpha beta alpha\n    beta  alpha\n    gamma\n");
    ASSERT_TRUE(outcome.file);
    // The set holds pointers and compares addresses, not characters, so equal texts in separate
    // storage count as two.
    std::map<std::string, std::set<const char*>> contents;  // lexeme -> distinct text addresses
    // Follows the chain and not the children, as the blanks between names are only there.
    for (auto token = outcome.file->nextToken.lock(); token; token = token->nextToken.lock()) {
        // Values that are not strings have no text to share.
        if (!token->value.isString()) continue;
        const core::String text = core::cast::to<core::String>(token->value, false);
        EXPECT_EQ(text.toStdString(), token->sourceText);
        contents[token->sourceText].insert(text.data());
    }
    // One address for each spelling, however often it occurs: "alpha" stands three times in the
    // text, the line end three times and the four blanks twice. Blanks of different lengths are
    // spellings of their own.
    const std::map<std::string, size_t> expected{{"alpha", 1}, {"beta", 1}, {"gamma", 1}, {" ", 1},
                                                 {"  ", 1},     {"    ", 1}, {"\n", 1}};
    std::map<std::string, size_t> distinct;
    for (const auto& [lexeme, addresses] : contents) distinct[lexeme] = addresses.size();
    EXPECT_EQ(distinct, expected);
    // Guards against the opposite mistake, one address handed out for different names, which the
    // counts above would not show.
    EXPECT_NE(*contents["alpha"].begin(), *contents["beta"].begin());
}

}  // namespace
