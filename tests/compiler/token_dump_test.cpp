// Tests of the S-expression dump of token trees and token sequences.
#include "compiler/token_dump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/param_name.h"
#include "core/list.h"
#include "core/map.h"

namespace {

using compiler::HighlightKind;
using compiler::OperatorId;
using compiler::Token;
using compiler::TokenDumpOptions;
using compiler::TokenKind;
using compiler::TokenPtr;

// A token read from `lexeme`, which stands at `column` (1-based, ASCII prefix) of `line`.
TokenPtr lexeme(uint32_t kind, const std::string& text, uint64_t line = 1, uint64_t column = 1, char32_t marker = 0) {
    // Blanks stand in for the text before the token: for column 7 the buffer is six blanks and the
    // text, and the token begins at offset 6. The column must be at least 1, since column - 1 is
    // unsigned and 0 would wrap to a huge length. The dumps read the text after this function has
    // returned and the buffer is gone, so the token must not depend on it.
    const std::string buffer = std::string(column - 1, ' ') + text;
    return std::make_shared<Token>(kind, buffer.data(), buffer.data() + column - 1, buffer.data() + buffer.size(),
                                   line, column - 1, column - 1, marker, "a.k");
}

// The tokens of "x = 1 // one" and a line end, as the tokenizer files them.
TokenPtr sampleFile() {
    const auto file = std::make_shared<Token>(Token::FileTag{}, "a.k");
    const TokenPtr tokens[] = {
        lexeme(TokenKind::Identifier, "x", 1, 1),      lexeme(TokenKind::Whitespace, " ", 1, 2),
        lexeme(TokenKind::Operator, "=", 1, 3),        lexeme(TokenKind::Whitespace, " ", 1, 4),
        lexeme(TokenKind::IntegralLiteral, "1", 1, 5), lexeme(TokenKind::Whitespace, " ", 1, 6),
        lexeme(TokenKind::Comment, "// one", 1, 7, U'/'), lexeme(TokenKind::NewLine, "\n", 1, 13),
    };
    // Starting from the file token makes it the head of the chain, which is why dumpSequence on
    // the file reaches all the tokens.
    TokenPtr previous = file;
    for (const TokenPtr& token : tokens) {
        // Blanks and comments go to the noise list and the rest to the children, but both kinds
        // are linked in source order below. The tree therefore loses the place of the noise
        // between the children, while the chain keeps it.
        if (token->kind == TokenKind::Whitespace || token->kind == TokenKind::Comment) {
            file->appendNoise(token);
        } else {
            file->appendChild(token);
        }
        previous->setNext(token);
        previous = token;
    }
    // The array's own references end here, so the tokens live on through the children and noise of
    // the file; a caller has to hold the file for as long as it follows the chain.
    return file;
}

TEST(TokenDump, FileWithChildrenAndNoise) {
    // Children come first and noise after them, marked with "~", so the three blanks are listed
    // together although they stood between the children in the source.
    EXPECT_EQ(compiler::dumpToken(*sampleFile()),
              R"((file "a.k" @synthetic (identifier "x") (operator "=") (integral 1) (nl) )"
              R"(~(ws " ") ~(ws " ") ~(ws " ") ~(comment "// one")))");
}

TEST(TokenDump, OptionsChooseWhatIsShown) {
    TokenDumpOptions options;
    options.noise = false;
    options.positions = true;
    options.highlight = true;
    // The file token shows no position even with positions on, as it was built without one. The
    // noise is hidden, yet the columns still count it: "=" stands at 3 and the line end at 13.
    EXPECT_EQ(compiler::dumpToken(*sampleFile(), options),
              R"((file "a.k" @synthetic (identifier "x" @1:1) (operator "=" @1:3 @hl=15) (integral 1 @1:5 @hl=8) )"
              R"((nl @1:13 @hl=1)))");
    // Fresh options bring the defaults back, so this part switches off the children alone and the
    // noise shows again.
    options = TokenDumpOptions();
    options.children = false;
    EXPECT_EQ(compiler::dumpToken(*sampleFile(), options),
              R"((file "a.k" @synthetic ~(ws " ") ~(ws " ") ~(ws " ") ~(comment "// one")))");
}

TEST(TokenDump, SequenceFollowsTheNextLinks) {
    const TokenPtr file = sampleFile();
    // Each token of the chain is written without what it owns, so the file has an empty body here,
    // and noise carries no "~" because it is listed as a token of its own.
    EXPECT_EQ(compiler::dumpSequence(*file),
              R"((file "a.k" @synthetic) (identifier "x") (ws " ") (operator "=") (ws " ") (integral 1) (ws " ") )"
              R"((comment "// one") (nl))");
    // The line end is the last token and has no next link, so a sequence begun there holds just
    // that one token.
    EXPECT_EQ(compiler::dumpSequence(*file->children.back()), "(nl)");
}

TEST(TokenDump, ListDumpsEachTokenWholeSeparatedByBlanks) {
    const TokenPtr file = sampleFile();
    EXPECT_EQ(compiler::dumpList(file->children), R"((identifier "x") (operator "=") (integral 1) (nl))");
    // The "~" marks how an owner holds a token, so a noise list dumped by itself comes without it.
    EXPECT_EQ(compiler::dumpList(file->noise), R"((ws " ") (ws " ") (ws " ") (comment "// one"))");
    EXPECT_EQ(compiler::dumpList(compiler::TokenList()), "");
}

TEST(TokenDump, RolesInNameOrderAfterNoise) {
    const auto call = std::make_shared<Token>(Token::OperatorTag{}, OperatorId::Call, TokenPtr());
    call->appendChild(lexeme(TokenKind::Identifier, "f"));
    // The right parenthesis is set first on purpose of the check: the dump has to list left-paren
    // before it, which shows the order by name and not by insertion.
    call->setRole("right-paren", lexeme(TokenKind::Operator, ")"));
    call->setRole("left-paren", lexeme(TokenKind::Operator, "("));
    call->appendNoise(lexeme(TokenKind::Comment, "/* c */", 1, 1, U'*'));
    // The last piece needs the delimiter d, because the expected text itself contains a
    // parenthesis followed by a quote, which would end a plain raw string early.
    EXPECT_EQ(compiler::dumpToken(*call),
              R"((operator "call" @synthetic (identifier "f") ~(comment "/* c */") )"
              R"d(left-paren=(operator "(") right-paren=(operator ")")))d");
}

// The indented form: one token a line, owned tokens two blanks deeper, noise and roles marked
// by their prefixes, the options applied as in the one-line form.
TEST(TokenDump, IndentedFormOneTokenALine) {
    const auto call = std::make_shared<Token>(Token::OperatorTag{}, OperatorId::Call, TokenPtr());
    const auto arguments = std::make_shared<Token>(Token::OperatorTag{}, OperatorId::Arguments, TokenPtr());
    arguments->appendChild(lexeme(TokenKind::IntegralLiteral, "1"));
    arguments->setRole("left-paren", lexeme(TokenKind::Operator, "("));
    call->appendChild(lexeme(TokenKind::Identifier, "f"));
    call->appendChild(arguments);
    call->appendNoise(lexeme(TokenKind::Comment, "/* c */", 1, 1, U'*'));
    // The role of the inner token is written at the depth of its children, before the outer
    // token's noise, because a token is finished with all it owns before its owner goes on.
    EXPECT_EQ(compiler::dumpIndented(*call),
              "operator \"call\" @synthetic\n"
              "  identifier \"f\"\n"
              "  operator \"arguments\" @synthetic\n"
              "    integral 1\n"
              "    left-paren=operator \"(\"\n"
              "  ~comment \"/* c */\"\n");
    TokenDumpOptions options;
    options.noise = false;
    options.positions = true;
    // The tokens of a list are written at depth 0 with no line for their owner, and each line ends
    // in a line break, the last one too.
    EXPECT_EQ(compiler::dumpIndented(sampleFile()->children, options),
              "identifier \"x\" @1:1\noperator \"=\" @1:3\nintegral 1 @1:5\nnl @1:13\n");
    EXPECT_EQ(compiler::dumpIndented(compiler::TokenList()), "");
}

// Both forms hold the same words in the same order: the indented form read back line by line
// gives the one-line form.
TEST(TokenDump, IndentedFormReadsBackAsTheOneLineForm) {
    const TokenPtr file = sampleFile();
    // The sample file has no roles, so one is added to make the "NAME=TAG" branch below run and to
    // get a token at depth 2.
    file->children.front()->setRole("type", lexeme(TokenKind::Identifier, "int"));
    const std::string indented = compiler::dumpIndented(*file);
    std::string rebuilt;
    std::vector<size_t> depths;
    // The loop counts on a line break after the last line as well: without it find would return
    // npos, and npos + 1 is 0, which would start the text over.
    for (size_t start = 0; start < indented.size();) {
        const size_t end = indented.find('\n', start);
        const std::string line = indented.substr(start, end - start);
        start = end + 1;
        const size_t depth = line.find_first_not_of(' ') / 2;
        // A line at some depth ends the open tokens at that depth or deeper. After the role at
        // depth 2 comes "=" at depth 1, so the depths 2 and 1 are popped and two parentheses
        // close, while the file at depth 0 stays open.
        for (; !depths.empty() && depths.back() >= depth; depths.pop_back()) rebuilt += ')';
        std::string word = line.substr(depth * 2);
        // "~TAG ..." for noise, "NAME=TAG ..." for a role: the parenthesis goes before the tag.
        size_t tagStart = word[0] == '~' ? 1 : 0;
        // An equals sign counts as a role mark just when it stands before the first blank. In
        // type=identifier "int" it is at 4 and the blank at 15, so the tag starts at 5; in
        // operator "=" it comes after the blank and belongs to the text.
        const size_t equals = word.find('=');
        if (tagStart == 0 && equals != std::string::npos && equals < word.find(' ')) tagStart = equals + 1;
        if (!rebuilt.empty()) rebuilt += ' ';
        rebuilt += word.substr(0, tagStart) + "(" + word.substr(tagStart);
        depths.push_back(depth);
    }
    // No later line closes the tokens still open at the end, here the file and its last noise
    // token, so their two parentheses are added now.
    rebuilt.append(depths.size(), ')');
    EXPECT_EQ(rebuilt, compiler::dumpToken(*file));
}

TEST(TokenDump, OperatorsKeywordsAndFlags) {
    const TokenPtr minus = lexeme(TokenKind::Operator, "-");
    // The text "-" is the same for both operators, so the dump needs the extra word to tell the
    // unary one.
    minus->setOperator(OperatorId::UnaryMinus);
    EXPECT_EQ(compiler::dumpToken(*minus), R"((operator "-" unary))");
    const TokenPtr tween = lexeme(TokenKind::Identifier, "tween");
    tween->convertToKeyword();
    EXPECT_EQ(compiler::dumpToken(*tween), R"((keyword "tween"))");
    EXPECT_EQ(compiler::dumpToken(*lexeme(TokenKind::CompileTimeConstant, "#if")), R"((keyword "#if"))");
    // Both words are passed in as identifiers and still come out as literals, so the text decides
    // here and not the kind given by the caller.
    EXPECT_EQ(compiler::dumpToken(*lexeme(TokenKind::Identifier, "null")), "(null)");
    EXPECT_EQ(compiler::dumpToken(*lexeme(TokenKind::Identifier, "false")), "(bool false)");
    EXPECT_EQ(compiler::dumpToken(Token(Token::BuiltInTag{}, 3, 4)), "(identifier @builtin)");
    TokenDumpOptions positions;
    positions.positions = true;
    // Of the two numbers given to a built-in token the first shows as the line; the column stays 0
    // and the 4 does not appear.
    EXPECT_EQ(compiler::dumpToken(Token(Token::BuiltInTag{}, 3, 4), positions), "(identifier @3:0 @builtin)");
    const TokenPtr odd = lexeme(TokenKind::Identifier, "x");
    // The kind is overwritten after construction with a number the dump has no name for, to reach
    // the fallback that prints the number itself.
    odd->kind = 42;
    EXPECT_EQ(compiler::dumpToken(*odd), R"((kind<42> "x"))");
}

TEST(TokenDump, SyntheticTokensShowTheCopiedPosition) {
    const TokenPtr model = lexeme(TokenKind::Identifier, "m", 4, 7);
    TokenDumpOptions options;
    options.positions = true;
    EXPECT_EQ(compiler::dumpToken(Token(Token::BareTag{}, TokenKind::NewLine, model), options), "(nl @4:7 @synthetic)");
    EXPECT_EQ(compiler::dumpToken(Token(Token::BareTag{}, TokenKind::Body, TokenPtr()), options), "(body @synthetic)");
}

struct ValueRow {
    core::Var value;
    std::string text;
};

class DumpValue : public testing::TestWithParam<ValueRow> {};

TEST_P(DumpValue, WritesTheValueCompactly) { EXPECT_EQ(compiler::dumpValue(GetParam().value), GetParam().text); }

// Keys are set out of order in both maps, so the expected text, with "indent" before "tabs" and
// "none" before "raw", shows that the dump sorts them by name.
core::Var sampleMap() {
    core::Map settings;
    settings.set("tabs", core::Var(true));
    settings.set("indent", core::Var(int32_t(4)));
    core::Map map;
    map.set("autoformat", core::Var(settings));
    map.set("raw", core::Var("// x"));
    map.set("none", core::Var());
    return core::Var(map);
}

core::Var sampleList() {
    core::List list;
    list.append(core::Var(uint64_t(1)));
    list.append(core::Var("two"));
    list.append(core::Var());
    return core::Var(list);
}

INSTANTIATE_TEST_SUITE_P(
    TokenDump, DumpValue,
    testing::Values(ValueRow{core::Var(), ""}, ValueRow{core::Var(true), "true"},
                    ValueRow{core::Var(uint8_t(200)), "200:u8"}, ValueRow{core::Var(int8_t(-100)), "-100:i8"},
                    ValueRow{core::Var(uint16_t(7)), "7:u16"}, ValueRow{core::Var(int16_t(-7)), "-7:i16"},
                    ValueRow{core::Var(uint32_t(4000000000u)), "4000000000:u32"},
                    ValueRow{core::Var(int32_t(-2)), "-2:i32"}, ValueRow{core::Var(uint64_t(UINT64_MAX)),
                                                                          "18446744073709551615"},
                    ValueRow{core::Var(int64_t(INT64_MIN)), "-9223372036854775808:i64"},
                    ValueRow{core::Var(0.1f), "0.1:f32"}, ValueRow{core::Var(3.14159265), "3.14159265:f64"},
                    ValueRow{core::Var(1e300), "1e+300:f64"},
                    ValueRow{core::Var(100000.0f), "100000:f32"}, ValueRow{core::Var(1e16), "10000000000000000:f64"},
                    ValueRow{core::Var(1e17), "1e+17:f64"}, ValueRow{core::Var(0.00001f), "0.00001:f32"},
                    ValueRow{core::Var(1e-7f), "1e-07:f32"}, ValueRow{core::Var(-2.5), "-2.5:f64"},
                    ValueRow{core::Var(core::Var::ObjectRef()), "null"},
                    ValueRow{core::Var("tab\there \"q\" \xC3\xA9 \xF0\x9F\xA4\xB7"),
                             R"("tab\there \"q\" \u00e9 \U0001f937")"},
                    ValueRow{sampleMap(), R"({"autoformat" {"indent" 4:i32 "tabs" true} "none" nil "raw" "// x"})"},
                    ValueRow{sampleList(), R"([1 "two" nil])"}, ValueRow{core::Var(core::Uuid()), "<uuid>"}),
    testing_support::NameBy(&ValueRow::value));

}  // namespace
