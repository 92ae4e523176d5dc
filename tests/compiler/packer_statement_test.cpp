// Packer pass 2 on statements: the tree of every statement form (conditionals, the loop forms,
// switch, scope, jumps, delayed calls, declarations, assignments, tweens, calls, compile-time
// messages), with the recoveries and line-discipline reports each one gives.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/param_name.h"
#include "common/diagnostic_capture.h"
#include "compiler/packer_statement_support.h"
#include "compiler/parse_file.h"
#include "compiler/token_dump.h"

namespace {

using statement_testing::pack;
using statement_testing::reports;
using statement_testing::tree;
using statement_testing::withoutNoise;

struct Row {
    std::string source;
    std::string expected;              // the file token's children, or "error: TEXT @LINE:COLUMN"
    std::vector<std::string> reports;  // "LEVEL LINE:COLUMN MESSAGE"
};

void PrintTo(const Row& row, std::ostream* out) { *out << ::testing::PrintToString(row.source); }

// --- the statement forms, without the noise lists ---

class StatementTreeTest : public ::testing::TestWithParam<Row> {};

TEST_P(StatementTreeTest, PacksToThisTree) {
    const Row& row = GetParam();
    EXPECT_EQ(tree(row.source, withoutNoise()), row.expected) << row.source;
    EXPECT_EQ(reports(row.source), row.reports) << row.source;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, StatementTreeTest,
    ::testing::Values(
        Row{"if x\ny = 1\nend",
            R"d((keyword "if" (identifier "x") (body @synthetic (operator "=" (identifier "y") (integral 1))) end=(keyword "end")))d",
            {}},
        Row{"if a\nelseif b\nelse\nend",
            R"d((keyword "if" (identifier "a") (body @synthetic) (keyword "elseif" (identifier "b") (body @synthetic)) (keyword "else" (body @synthetic)) end=(keyword "end")))d",
            {}},
        Row{"if a\nelse if b\nend",
            R"d((keyword "if" (identifier "a") (body @synthetic) (keyword "elseif" @synthetic (identifier "b") (body @synthetic)) end=(keyword "end")))d",
            {}},
        Row{"loop\nend",
            R"d((keyword "loop" (body @synthetic) (body @synthetic) (body @synthetic) (body @synthetic) (keyword "end")))d",
            {}},
        Row{"loop x < 10\nend",
            R"d((keyword "loop" (body @synthetic) (operator "<" (identifier "x") (integral 10)) (body @synthetic) (body @synthetic) (keyword "end")))d",
            {}},
        Row{"loop i = 0; i < 10; i++\nend",
            R"d((keyword "loop" (body @synthetic (operator "=" (identifier "i") (integral 0))) (operator "<" (identifier "i") (integral 10)) (body @synthetic (operator "++" (identifier "i"))) (body @synthetic) (keyword "end") first-separator=(operator ";") second-separator=(operator ";")))d",
            {}},
        Row{"loop int i = 0; i < 10; i += 1\nend",
            R"d((keyword "loop" (body @synthetic (local @synthetic (identifier "int") (identifier "i") (integral 0) operator=(operator "="))) (operator "<" (identifier "i") (integral 10)) (body @synthetic (operator "+=" (identifier "i") (integral 1))) (body @synthetic) (keyword "end") first-separator=(operator ";") second-separator=(operator ";")))d",
            {}},
        Row{"loop ;;\nend",
            R"d((keyword "loop" (body @synthetic) (body @synthetic) (body @synthetic) (body @synthetic) (keyword "end") first-separator=(operator ";") second-separator=(operator ";")))d",
            {}},
        Row{"loop i = 0, i < 10, i++\nend",
            R"d((keyword "loop" (body @synthetic (operator "=" (identifier "i") (integral 0))) (operator "<" (identifier "i") (integral 10)) (body @synthetic (operator "++" (identifier "i"))) (body @synthetic) (keyword "end") first-separator=(operator ",") second-separator=(operator ",")))d",
            {}},
        Row{"loop in items : int i, string s\nend",
            R"d((keyword "loop" (keyword "in" (identifier "items") (local @synthetic (identifier "int") (identifier "i")) (local @synthetic (identifier "string") (identifier "s")) colon=(operator ":") comma=(operator ",")) (body @synthetic) (keyword "end")))d",
            {}},
        Row{"loop in items : int i\nend",
            R"d((keyword "loop" (keyword "in" (identifier "items") (local @synthetic (identifier "int") (identifier "i")) (local @synthetic (identifier "" @synthetic) (identifier "" @synthetic)) colon=(operator ":")) (body @synthetic) (keyword "end")))d",
            {"4 1:22 Comma ',' presumed", "4 1:22 Identifier presumed", "4 1:22 Identifier presumed"}},
        // A comma inside brackets separates no header parts: this is a condition loop.
        Row{"loop f(a, b)\nend",
            R"d((keyword "loop" (body @synthetic) (operator "call" @synthetic (identifier "f") (operator "arguments" @synthetic (identifier "a") (identifier "b") comma=(body @synthetic) left-paren=(operator "(") right-paren=(operator ")"))) (body @synthetic) (body @synthetic) (keyword "end")))d",
            {}},
        // The comma of a call inside an initialisation separates nothing either.
        Row{"loop i = f(a, b), i < 3, i++\nend",
            R"d((keyword "loop" (body @synthetic (operator "=" (identifier "i") (operator "call" @synthetic (identifier "f") (operator "arguments" @synthetic (identifier "a") (identifier "b") comma=(body @synthetic) left-paren=(operator "(") right-paren=(operator ")"))))) (operator "<" (identifier "i") (integral 3)) (body @synthetic (operator "++" (identifier "i"))) (body @synthetic) (keyword "end") first-separator=(operator ",") second-separator=(operator ",")))d",
            {}},
        Row{"loop x[1, 2] < 3\nend",
            R"d((keyword "loop" (body @synthetic) (operator "<" (operator "index" @synthetic (operator "index" @synthetic (identifier "x") (integral 1)) (integral 2) comma=(body @synthetic) left-bracket=(operator "[") right-bracket=(operator "]")) (integral 3)) (body @synthetic) (body @synthetic) (keyword "end")))d",
            {}},
        Row{"loop\nend x < 3",
            R"d((keyword "loop" (body @synthetic) (body @synthetic) (body @synthetic) (body @synthetic) (keyword "end" (operator "<" (identifier "x") (integral 3)))))d",
            {}},
        Row{"loop\nend foo bar",
            R"d((keyword "loop" (body @synthetic) (body @synthetic) (body @synthetic) (body @synthetic) (keyword "end" (identifier "foo"))))d",
            {"5 2:9 Unexpected token"}},
        Row{"switch v\nend",
            R"d((keyword "switch" (identifier "v") end=(keyword "end")))d",
            {}},
        Row{"switch v\ncase 1, 3 .. 5\nx = 1\nelse\ny = 2\ncase 7\nend",
            R"d((keyword "switch" (identifier "v") (keyword "case" (operator "," (integral 1) (operator ".." (integral 3) (integral 5))) (body @synthetic (operator "=" (identifier "x") (integral 1)))) (keyword "else" (body @synthetic (operator "=" (identifier "y") (integral 2)))) (keyword "case" (integral 7) (body @synthetic)) end=(keyword "end")))d",
            {}},
        Row{"switch v\nelse\ncase 1\nend",
            R"d((keyword "switch" (identifier "v") (keyword "else" (body @synthetic)) (keyword "case" (integral 1) (body @synthetic)) end=(keyword "end")))d",
            {}},
        Row{"scope\nx = 1\nend",
            R"d((keyword "scope" (body @synthetic (operator "=" (identifier "x") (integral 1))) end=(keyword "end")))d",
            {}},
        Row{"method f()\nreturn\nreturn a, b\nend",
            R"d((keyword "method" (identifier "f") (operator "arguments" @synthetic left-paren=(operator "(") right-paren=(operator ")")) (body @synthetic (keyword "return") (keyword "return" (operator "," (identifier "a") (identifier "b")))) end=(keyword "end")))d",
            {}},
        Row{"in 2 f()",
            R"d((keyword "in" (integral 2) (operator "call" @synthetic (identifier "f") (operator "arguments" @synthetic left-paren=(operator "(") right-paren=(operator ")")))))d",
            {}},
        Row{"in 2, f()",
            R"d((keyword "in" (integral 2) (operator "call" @synthetic (identifier "f") (operator "arguments" @synthetic left-paren=(operator "(") right-paren=(operator ")"))) comma=(body @synthetic)))d",
            {}},
        Row{"f() in 2",
            R"d((keyword "in" (integral 2) (operator "call" @synthetic (identifier "f") (operator "arguments" @synthetic left-paren=(operator "(") right-paren=(operator ")")))))d",
            {}},
        Row{"f in 2",
            R"d((keyword "in" (integral 2) (operator "call" @synthetic (identifier "f") (operator "arguments" @synthetic (identifier "" @synthetic)))))d",
            {"4 1:1 Arguments presumed"}},
        // At the end of the line only the call is presumed, no value beside it.
        Row{"in 2",
            R"d((keyword "in" (integral 2) (operator "call" @synthetic (identifier "" @synthetic) (operator "arguments" @synthetic (identifier "" @synthetic)))))d",
            {"4 1:5 Call presumed"}},
        Row{"raise f()",
            R"d((keyword "raise" (operator "call" @synthetic (identifier "f") (operator "arguments" @synthetic left-paren=(operator "(") right-paren=(operator ")")))))d",
            {}},
        Row{"raise",
            R"d((keyword "raise" (operator "call" @synthetic (identifier "" @synthetic) (operator "arguments" @synthetic (identifier "" @synthetic)))))d",
            {"4 1:6 Call presumed"}},
        // A single name on its line is a declaration whose variable name is missing.
        Row{"x",
            R"d((local @synthetic (identifier "x") (identifier "" @synthetic)))d",
            {"4 1:2 Identifier presumed"}},
        Row{"int a",
            R"d((local @synthetic (identifier "int") (identifier "a")))d",
            {}},
        Row{"int a = 1",
            R"d((local @synthetic (identifier "int") (identifier "a") (integral 1) operator=(operator "=")))d",
            {}},
        Row{"int a, b, c = 1, 2, 3",
            R"d((local @synthetic (identifier "int") (operator "," (identifier "a") (identifier "b") (identifier "c") comma=(body @synthetic)) (operator "," (integral 1) (integral 2) (integral 3) comma=(body @synthetic)) operator=(operator "=")))d",
            {}},
        Row{"list[int] a = [1]",
            R"d((local @synthetic (operator "index" @synthetic (identifier "list") (identifier "int") left-bracket=(operator "[") right-bracket=(operator "]")) (identifier "a") (operator "[" (integral 1) right-bracket=(operator "]")) operator=(operator "=")))d",
            {}},
        Row{"int a[]",
            R"d((local @synthetic (operator "index" @synthetic (identifier "map" @synthetic) (identifier "int")) (identifier "a")))d",
            {}},
        Row{"x = 1",
            R"d((operator "=" (identifier "x") (integral 1)))d",
            {}},
        Row{"x.y = f(1)",
            R"d((operator "=" (operator "." (identifier "x") (identifier "y")) (operator "call" @synthetic (identifier "f") (operator "arguments" @synthetic (integral 1) left-paren=(operator "(") right-paren=(operator ")")))))d",
            {}},
        Row{"a[1] = 2",
            R"d((operator "=" (operator "index" @synthetic (identifier "a") (integral 1) left-bracket=(operator "[") right-bracket=(operator "]")) (integral 2)))d",
            {}},
        Row{"x += 1",
            R"d((operator "+=" (identifier "x") (integral 1)))d",
            {}},
        Row{"x++",
            R"d((operator "++" (identifier "x")))d",
            {}},
        Row{"x--",
            R"d((operator "--" (identifier "x")))d",
            {}},
        Row{"a, b = f()",
            R"d((operator "=" (operator "," (identifier "a") (identifier "b")) (operator "call" @synthetic (identifier "f") (operator "arguments" @synthetic left-paren=(operator "(") right-paren=(operator ")")))))d",
            {}},
        Row{"a, b = 1, 2",
            R"d((operator "=" (operator "," (identifier "a") (identifier "b")) (operator "," (integral 1) (integral 2))))d",
            {}},
        Row{"a, b",
            R"d((operator "=" @synthetic (operator "," (identifier "a") (identifier "b")) (identifier "" @synthetic)))d",
            {"4 1:5 Assignment presumed"}},
        Row{"x.y",
            R"d((operator "=" @synthetic (operator "." (identifier "x") (identifier "y")) (identifier "" @synthetic)))d",
            {"4 1:4 Assignment presumed"}},
        Row{"x = 5 in 2 tween ease from 0",
            R"d((keyword "tween" @synthetic (identifier "x") (integral 5) (integral 2) (identifier "ease") (integral 0) from=(keyword "from") in=(keyword "in") tween=(keyword "tween")))d",
            {}},
        Row{"x = 5 in 2",
            R"d((keyword "tween" @synthetic (identifier "x") (integral 5) (integral 2) in=(keyword "in")))d",
            {}},
        Row{"x = [1] in [2] tween [3]",
            R"d((keyword "tween" @synthetic (identifier "x") (operator "[" (integral 1) right-bracket=(operator "]")) (operator "[" (integral 2) right-bracket=(operator "]")) (operator "[" (integral 3) right-bracket=(operator "]")) in=(keyword "in") tween=(keyword "tween")))d",
            {}},
        // A tween word without a value is not taken: it stays an identifier and becomes noise.
        Row{"x = 5 in 2 tween )",
            R"d((keyword "tween" @synthetic (identifier "x") (integral 5) (integral 2) in=(keyword "in")))d",
            {"5 1:12 Unexpected token", "5 1:18 Unexpected token"}},
        Row{"x = 5 in 2 from )",
            R"d((keyword "tween" @synthetic (identifier "x") (integral 5) (integral 2) in=(keyword "in")))d",
            {"5 1:12 Unexpected token", "5 1:17 Unexpected token"}},
        Row{"x end tween",
            R"d((keyword "tween" (identifier "x")))d",
            {}},
        Row{"f()",
            R"d((operator "call" @synthetic (identifier "f") (operator "arguments" @synthetic left-paren=(operator "(") right-paren=(operator ")"))))d",
            {}},
        Row{"A::f",
            R"d((operator "call" @synthetic (operator "::" (identifier "A") (identifier "f")) (operator "arguments" @synthetic (identifier "" @synthetic))))d",
            {"4 1:1 Arguments presumed"}},
        Row{"a.b()",
            R"d((operator "call" @synthetic (operator "." (identifier "a") (identifier "b")) (operator "arguments" @synthetic left-paren=(operator "(") right-paren=(operator ")"))))d",
            {}},
        Row{"++i",
            R"d((operator "++" (identifier "i")))d",
            {}},
        Row{"--x",
            R"d((operator "--" (identifier "x")))d",
            {}},
        Row{"#error \"boom\"",
            R"d((keyword "#error" (string "boom")))d",
            {}},
        Row{"#warning x + 1",
            R"d((keyword "#warning" (operator "+" (identifier "x") (integral 1))))d",
            {}},
        Row{"a = 1; b = 2",
            R"d((operator "=" (identifier "a") (integral 1)))d",
            {"5 1:6 Unexpected token", "5 1:8 Unexpected token", "5 1:10 Unexpected token", "5 1:12 Unexpected token"}}),
    testing_support::RowName());

// --- where the tokens without syntax go: new lines, stray tokens, `end` of an end tween ---

class StatementNoiseTest : public ::testing::TestWithParam<Row> {};

TEST_P(StatementNoiseTest, FilesTheseTokensAsNoise) {
    const Row& row = GetParam();
    EXPECT_EQ(tree(row.source), row.expected) << row.source;
    EXPECT_EQ(reports(row.source), row.reports) << row.source;
}

INSTANTIATE_TEST_SUITE_P(
    Noise, StatementNoiseTest,
    ::testing::Values(
        Row{"method f()\na = 1; b\nx end tween\nend",
            R"d((keyword "method" (identifier "f") (operator "arguments" @synthetic left-paren=(operator "(") right-paren=(operator ")")) (body @synthetic (operator "=" (identifier "a") (integral 1)) (keyword "tween" (identifier "x")) ~(operator ";") ~(identifier "b") ~(nl) ~(keyword "end") ~(nl)) ~(nl) ~(nl @synthetic) end=(keyword "end")))d",
            {"5 2:6 Unexpected token", "5 2:8 Unexpected token"}},
        // The `if` of `else if` is noise of the `elseif` node; the original `else` is too.
        Row{"if a\nelse if b\nend",
            R"d((keyword "if" (identifier "a") (body @synthetic) (keyword "elseif" @synthetic (identifier "b") (body @synthetic) ~(keyword "else") ~(keyword "if") ~(nl)) ~(nl) ~(nl @synthetic) end=(keyword "end")))d",
            {}},
        Row{"if x\ny = 1\nend",
            R"d((keyword "if" (identifier "x") (body @synthetic (operator "=" (identifier "y") (integral 1)) ~(nl)) ~(nl) ~(nl @synthetic) end=(keyword "end")))d",
            {}}),
    testing_support::RowName());

// An empty file, or one of comments and blank lines only, gives an empty tree without a report.
TEST(StatementFile, EmptyInputPacksToAnEmptyFile) {
    for (const char* text : {"", "\n\n", "// a comment\n/* another */\n"}) {
        const auto outcome = pack(text);
        EXPECT_EQ(outcome.error, "") << text;
        EXPECT_TRUE(outcome.root->children.empty()) << text;
        EXPECT_TRUE(outcome.diagnostics.empty()) << text;
    }
}

// A class with the common constructs, through every pass of the per-file sequence; the inactive
// branch is packed under its `#if` token.
TEST(StatementFile, AClassThroughEveryPass) {
    const char* text =
        "#include \"base.k\"\n"
        "define Object Player\n"
        "    property string name\n"
        "        getter : getName\n"
        "        no setter\n"
        "    end\n"
        "    method update(float dt, list[int] ids) override returns bool\n"
        "        loop in ids : int i, int id\n"
        "            if id == 0\n"
        "                nextloop\n"
        "            elseif id < 0\n"
        "                exitloop\n"
        "            end\n"
        "        end\n"
        "        switch health\n"
        "        case 0 .. 10\n"
        "            in 2 .die()\n"
        "        else\n"
        "            x = 1 in 0.5 tween easeOut from 0\n"
        "        end\n"
        "#if false\n"
        "        log(\"dbg\")\n"
        "        else\n"
        "#else\n"
        "        scope\n"
        "            return true\n"
        "        end\n"
        "#end\n"
        "        return false\n"
        "    end\n"
        "end\n";
    testing_support::DiagnosticCapture capture;
    const compiler::TokenPtr file = compiler::parseFile("p.k", text);
    ASSERT_TRUE(file);
    EXPECT_EQ(capture.count(), 0u);
    EXPECT_EQ(compiler::dumpToken(*file, withoutNoise()),
              R"d((file "p.k" @synthetic (keyword "#include" (string "base.k")) (keyword "define" (identifier "Object") (identifier "Player") (body @synthetic (keyword "property" (identifier "string") (identifier "name") (body @synthetic (keyword "getter" (identifier "getName") colon=(operator ":")) (keyword "setter" (keyword "no"))) end=(keyword "end")) (keyword "method" (identifier "update") (operator "arguments" @synthetic (local @synthetic (identifier "float") (identifier "dt") comma=(operator ",")) (local @synthetic (operator "index" @synthetic (identifier "list") (identifier "int") left-bracket=(operator "[") right-bracket=(operator "]")) (identifier "ids")) left-paren=(operator "(") right-paren=(operator ")")) (keyword "override") (keyword "returns" (identifier "bool")) (body @synthetic (keyword "loop" (keyword "in" (identifier "ids") (local @synthetic (identifier "int") (identifier "i")) (local @synthetic (identifier "int") (identifier "id")) colon=(operator ":") comma=(operator ",")) (body @synthetic (keyword "if" (operator "==" (identifier "id") (integral 0)) (body @synthetic (keyword "nextloop")) (keyword "elseif" (operator "<" (identifier "id") (integral 0)) (body @synthetic (keyword "exitloop"))) end=(keyword "end"))) (keyword "end")) (keyword "switch" (identifier "health") (keyword "case" (operator ".." (integral 0) (integral 10)) (body @synthetic (keyword "in" (integral 2) (operator "call" @synthetic (operator "." (identifier "" @synthetic) (identifier "die")) (operator "arguments" @synthetic left-paren=(operator "(") right-paren=(operator ")")))))) (keyword "else" (body @synthetic (keyword "tween" @synthetic (identifier "x") (integral 1) (float 0.5:f32) (identifier "easeOut") (integral 0) from=(keyword "from") in=(keyword "in") tween=(keyword "tween")))) end=(keyword "end")) (keyword "scope" (body @synthetic (keyword "return" (bool true))) end=(keyword "end")) (keyword "return" (bool false))) end=(keyword "end"))) end=(keyword "end"))))d");
    compiler::TokenPtr parked;
    for (const auto& token : file->noise) {
        if (token->kind == compiler::TokenKind::Keyword && token->id == compiler::KeywordId::HashIf) parked = token;
    }
    ASSERT_TRUE(parked);
    EXPECT_EQ(compiler::dumpToken(*parked, withoutNoise()),
              R"d((keyword "#if" (body @synthetic (operator "call" @synthetic (identifier "log") (operator "arguments" @synthetic (string "dbg") left-paren=(operator "(") right-paren=(operator ")"))) (keyword "else" (body @synthetic))) condition=(bool false)))d");
}

}  // namespace
