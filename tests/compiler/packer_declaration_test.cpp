// Packer pass 2 on declarations: methods with their argument lists, attributes and return types,
// class definitions, instances, properties with values or accessor blocks, constants, includes and
// compile-time messages, with the highlight kinds the declared names get and the recoveries of
// missing names and brackets.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/param_name.h"
#include "compiler/packer_statement_support.h"

namespace {

using statement_testing::reports;
using statement_testing::tree;
using statement_testing::withHighlight;

struct Row {
    std::string source;
    std::string expected;              // the file token's children with highlight kinds, or "error: ..."
    std::vector<std::string> reports;  // "LEVEL LINE:COLUMN MESSAGE"
};

void PrintTo(const Row& row, std::ostream* out) { *out << ::testing::PrintToString(row.source); }

class DeclarationTreeTest : public ::testing::TestWithParam<Row> {};

TEST_P(DeclarationTreeTest, PacksToThisTree) {
    const Row& row = GetParam();
    EXPECT_EQ(tree(row.source, withHighlight()), row.expected) << row.source;
    EXPECT_EQ(reports(row.source), row.reports) << row.source;
}

INSTANTIATE_TEST_SUITE_P(
    Declarations, DeclarationTreeTest,
    ::testing::Values(
        Row{"method f()\nend",
            R"d((keyword "method" @hl=14 (identifier "f" @hl=12) (operator "arguments" @synthetic left-paren=(operator "(" @hl=15) right-paren=(operator ")" @hl=15)) (body @synthetic) end=(keyword "end" @hl=14)))d",
            {}},
        // "(" at the end of the line: only ")" is presumed, no argument.
        Row{"method f(\nend",
            R"d((keyword "method" @hl=14 (identifier "f" @hl=12) (operator "arguments" @synthetic (local @synthetic (identifier "" @synthetic))) (body @synthetic) end=(keyword "end" @hl=14)))d",
            {"4 1:10 Right parentheses ')' presumed"}},
        // A slot after a comma is an empty argument; the closing ")" is presumed as well.
        Row{"method f(int a,\nend",
            R"d((keyword "method" @hl=14 (identifier "f" @hl=12) (operator "arguments" @synthetic (local @synthetic (identifier "int" @hl=11) (identifier "a" @hl=25) comma=(operator "," @hl=15)) (local @synthetic (identifier "" @synthetic)) (local @synthetic (identifier "" @synthetic))) (body @synthetic) end=(keyword "end" @hl=14)))d",
            {"4 1:16 Identifier presumed", "4 1:16 Right parentheses ')' presumed"}},
        Row{"method f(int a, string b)\nend",
            R"d((keyword "method" @hl=14 (identifier "f" @hl=12) (operator "arguments" @synthetic (local @synthetic (identifier "int" @hl=11) (identifier "a" @hl=25) comma=(operator "," @hl=15)) (local @synthetic (identifier "string" @hl=11) (identifier "b" @hl=25)) left-paren=(operator "(" @hl=15) right-paren=(operator ")" @hl=15)) (body @synthetic) end=(keyword "end" @hl=14)))d",
            {}},
        Row{"method f(int a, ...)\nend",
            R"d((keyword "method" @hl=14 (identifier "f" @hl=12) (operator "arguments" @synthetic (local @synthetic (identifier "int" @hl=11) (identifier "a" @hl=25) comma=(operator "," @hl=15)) (operator "..." @hl=15) left-paren=(operator "(" @hl=15) right-paren=(operator ")" @hl=15)) (body @synthetic) end=(keyword "end" @hl=14)))d",
            {}},
        // The variadic marker alone or after a comma is no argument of its own.
        Row{"method f(...)\nend",
            R"d((keyword "method" @hl=14 (identifier "f" @hl=12) (operator "arguments" @synthetic (operator "..." @hl=15) left-paren=(operator "(" @hl=15) right-paren=(operator ")" @hl=15)) (body @synthetic) end=(keyword "end" @hl=14)))d",
            {}},
        Row{"method f(list[int] a; b\nend",
            R"d((keyword "method" @hl=14 (identifier "f" @hl=12) (operator "arguments" @synthetic (local @synthetic (operator "index" @synthetic (identifier "list" @hl=11) (identifier "int" @hl=11) left-bracket=(operator "[" @hl=15) right-bracket=(operator "]" @hl=15)) (identifier "a" @hl=25)) (local @synthetic (identifier "" @synthetic))) (body @synthetic) end=(keyword "end" @hl=14)))d",
            {"4 1:21 Right parentheses ')' presumed", "5 1:21 Unexpected token", "5 1:23 Unexpected token"}},
        Row{"method f() abstract override returns int, string\nend",
            R"d((keyword "method" @hl=14 (identifier "f" @hl=12) (operator "arguments" @synthetic left-paren=(operator "(" @hl=15) right-paren=(operator ")" @hl=15)) (keyword "abstract" @hl=14) (keyword "override" @hl=14) (keyword "returns" @hl=14 (operator "," @hl=15 (identifier "int" @hl=11) (identifier "string" @hl=11))) (body @synthetic) end=(keyword "end" @hl=14)))d",
            {}},
        Row{"method f() returns list[int]\nend",
            R"d((keyword "method" @hl=14 (identifier "f" @hl=12) (operator "arguments" @synthetic left-paren=(operator "(" @hl=15) right-paren=(operator ")" @hl=15)) (keyword "returns" @hl=14 (operator "index" @synthetic (identifier "list" @hl=11) (identifier "int" @hl=11) left-bracket=(operator "[" @hl=15) right-bracket=(operator "]" @hl=15))) (body @synthetic) end=(keyword "end" @hl=14)))d",
            {}},
        Row{"method f() returns\nend",
            R"d((keyword "method" @hl=14 (identifier "f" @hl=12) (operator "arguments" @synthetic left-paren=(operator "(" @hl=15) right-paren=(operator ")" @hl=15)) (keyword "returns" @hl=14 (identifier "" @synthetic)) (body @synthetic) end=(keyword "end" @hl=14)))d",
            {"4 1:19 Identifier presumed"}},
        Row{"method f() returns int,\nend",
            R"d((keyword "method" @hl=14 (identifier "f" @hl=12) (operator "arguments" @synthetic left-paren=(operator "(" @hl=15) right-paren=(operator ")" @hl=15)) (keyword "returns" @hl=14 (operator "," @hl=15 (identifier "int" @hl=11) (identifier "" @synthetic))) (body @synthetic) end=(keyword "end" @hl=14)))d",
            {"4 1:24 Identifier presumed"}},
        // The deprecated array suffix becomes a typed map (reported when its option is on).
        Row{"method f(int a[])\nend",
            R"d((keyword "method" @hl=14 (identifier "f" @hl=12) (operator "arguments" @synthetic (local @synthetic (operator "index" @synthetic (identifier "map" @synthetic) (identifier "int" @hl=11)) (identifier "a" @hl=25)) left-paren=(operator "(" @hl=15) right-paren=(operator ")" @hl=15)) (body @synthetic) end=(keyword "end" @hl=14)))d",
            {}},
        Row{"method f() junk\nend",
            R"d((keyword "method" @hl=14 (identifier "f" @hl=12) (operator "arguments" @synthetic left-paren=(operator "(" @hl=15) right-paren=(operator ")" @hl=15)) (body @synthetic) end=(keyword "end" @hl=14)))d",
            {"5 1:12 Unexpected token"}},
        // The base class comes first, then the class's own name.
        Row{"define Base Derived\nend",
            R"d((keyword "define" @hl=14 (identifier "Base" @hl=11) (identifier "Derived" @hl=11) (body @synthetic) end=(keyword "end" @hl=14)))d",
            {}},
        Row{"define Base\nend",
            R"d((keyword "define" @hl=14 (identifier "Base" @hl=11) (identifier "" @synthetic) (body @synthetic) end=(keyword "end" @hl=14)))d",
            {"4 1:12 Identifier presumed"}},
        Row{"define\nend",
            R"d((keyword "define" @hl=14 (identifier "" @synthetic) (identifier "" @synthetic) (body @synthetic) end=(keyword "end" @hl=14)))d",
            {"4 1:7 Identifier presumed", "4 1:7 Identifier presumed"}},
        Row{"define Base Derived\nmethod m()\nend\nproperty int x = 1\nconstant int C = 2\nx = 1\nend",
            R"d((keyword "define" @hl=14 (identifier "Base" @hl=11) (identifier "Derived" @hl=11) (body @synthetic (keyword "method" @hl=14 (identifier "m" @hl=12) (operator "arguments" @synthetic left-paren=(operator "(" @hl=15) right-paren=(operator ")" @hl=15)) (body @synthetic) end=(keyword "end" @hl=14)) (keyword "property" @hl=14 (identifier "int" @hl=11) (identifier "x" @hl=27) (integral 1 @hl=8) operator=(operator "=" @hl=15)) (keyword "constant" @hl=14 (identifier "int" @hl=11) (identifier "C" @hl=10) (integral 2 @hl=8) operator=(operator "=" @hl=15)) (operator "=" @hl=15 (identifier "x" @hl=25) (integral 1 @hl=8))) end=(keyword "end" @hl=14)))d",
            {}},
        Row{"instance Cls obj\nend",
            R"d((keyword "instance" @hl=14 (identifier "Cls" @hl=11) (identifier "obj" @hl=25) (body @synthetic) end=(keyword "end" @hl=14)))d",
            {}},
        Row{"instance Cls\nend",
            R"d((keyword "instance" @hl=14 (identifier "Cls" @hl=11) (identifier "" @synthetic) (body @synthetic) end=(keyword "end" @hl=14)))d",
            {"4 1:13 Identifier presumed"}},
        Row{"instance Cls obj\nmethod m()\nend\nproperty int x = 1\nend",
            R"d((keyword "instance" @hl=14 (identifier "Cls" @hl=11) (identifier "obj" @hl=25) (body @synthetic (keyword "method" @hl=14 (identifier "m" @hl=12) (operator "arguments" @synthetic left-paren=(operator "(" @hl=15) right-paren=(operator ")" @hl=15)) (body @synthetic) end=(keyword "end" @hl=14)) (keyword "property" @hl=14 (identifier "int" @hl=11) (identifier "x" @hl=27) (integral 1 @hl=8) operator=(operator "=" @hl=15))) end=(keyword "end" @hl=14)))d",
            {}},
        Row{"define A B\nproperty int x = 1\nend",
            R"d((keyword "define" @hl=14 (identifier "A" @hl=11) (identifier "B" @hl=11) (body @synthetic (keyword "property" @hl=14 (identifier "int" @hl=11) (identifier "x" @hl=27) (integral 1 @hl=8) operator=(operator "=" @hl=15))) end=(keyword "end" @hl=14)))d",
            {}},
        Row{"define A B\nproperty x\nend\nend",
            R"d((keyword "define" @hl=14 (identifier "A" @hl=11) (identifier "B" @hl=11) (body @synthetic (keyword "property" @hl=14 (identifier "x" @hl=11) (identifier "" @synthetic) (body @synthetic) end=(keyword "end" @hl=14))) end=(keyword "end" @hl=14)))d",
            {"4 2:11 Identifier presumed"}},
        Row{"define A B\nproperty int x\ngetter : getX\nsetter : setX\nend\nend",
            R"d((keyword "define" @hl=14 (identifier "A" @hl=11) (identifier "B" @hl=11) (body @synthetic (keyword "property" @hl=14 (identifier "int" @hl=11) (identifier "x" @hl=27) (body @synthetic (keyword "getter" @hl=14 (identifier "getX" @hl=12) colon=(operator ":" @hl=15)) (keyword "setter" @hl=14 (identifier "setX" @hl=12) colon=(operator ":" @hl=15))) end=(keyword "end" @hl=14))) end=(keyword "end" @hl=14)))d",
            {}},
        Row{"define A B\nproperty int x\nno setter\ngetter : getX junk\nend\nend",
            R"d((keyword "define" @hl=14 (identifier "A" @hl=11) (identifier "B" @hl=11) (body @synthetic (keyword "property" @hl=14 (identifier "int" @hl=11) (identifier "x" @hl=27) (body @synthetic (keyword "setter" @hl=14 (keyword "no" @hl=14)) (keyword "getter" @hl=14 (identifier "getX" @hl=12) colon=(operator ":" @hl=15))) end=(keyword "end" @hl=14))) end=(keyword "end" @hl=14)))d",
            {"5 4:15 Unexpected token"}},
        Row{"define A B\nproperty int x\ngetter :\nend\nend",
            R"d((keyword "define" @hl=14 (identifier "A" @hl=11) (identifier "B" @hl=11) (body @synthetic (keyword "property" @hl=14 (identifier "int" @hl=11) (identifier "x" @hl=27) (body @synthetic (keyword "getter" @hl=14 (identifier "" @synthetic) colon=(operator ":" @hl=15))) end=(keyword "end" @hl=14))) end=(keyword "end" @hl=14)))d",
            {"4 3:9 Identifier presumed"}},
        Row{"define A B\nproperty int x[] = 1\nend",
            R"d((keyword "define" @hl=14 (identifier "A" @hl=11) (identifier "B" @hl=11) (body @synthetic (keyword "property" @hl=14 (operator "index" @synthetic (identifier "map" @synthetic) (identifier "int" @hl=11)) (identifier "x" @hl=27) (integral 1 @hl=8) operator=(operator "=" @hl=15))) end=(keyword "end" @hl=14)))d",
            {}},
        Row{"constant int X = 5",
            R"d((keyword "constant" @hl=14 (identifier "int" @hl=11) (identifier "X" @hl=10) (integral 5 @hl=8) operator=(operator "=" @hl=15)))d",
            {}},
        // The value follows directly when "=" is missing.
        Row{"constant int X 5",
            R"d((keyword "constant" @hl=14 (identifier "int" @hl=11) (identifier "X" @hl=10) (integral 5 @hl=8)))d",
            {"4 1:16 Assingment '=' presumed"}},
        Row{"constant list[int] L = [1]",
            R"d((keyword "constant" @hl=14 (operator "index" @synthetic (identifier "list" @hl=11) (identifier "int" @hl=11) left-bracket=(operator "[" @hl=15) right-bracket=(operator "]" @hl=15)) (identifier "L" @hl=10) (operator "[" @hl=15 (integral 1 @hl=8) right-bracket=(operator "]" @hl=15)) operator=(operator "=" @hl=15)))d",
            {}},
        Row{"constant int X =",
            R"d((keyword "constant" @hl=14 (identifier "int" @hl=11) (identifier "X" @hl=10) (identifier "" @synthetic) operator=(operator "=" @hl=15)))d",
            {"4 1:17 Identifier presumed"}},
        Row{"constant int",
            R"d((keyword "constant" @hl=14 (identifier "int" @hl=11) (identifier "" @synthetic) (identifier "" @synthetic)))d",
            {"4 1:13 Identifier presumed", "4 1:13 Assingment '=' presumed", "4 1:13 Identifier presumed"}},
        Row{"#include \"a.k\"",
            R"d((keyword "#include" @hl=20 (string "a.k" @hl=17)))d",
            {}},
        // include_once is rewritten into #include; the original keyword stays as noise.
        Row{"include_once \"a.k\"",
            R"d((keyword "#include" @synthetic (string "a.k" @hl=17)))d",
            {}},
        Row{"#info \"x\"",
            R"d((keyword "#info" @hl=20 (string "x" @hl=17)))d",
            {}},
        // Local and loop variables are highlighted as variables, their types as entity names.
        Row{"int a, b = 1, 2",
            R"d((local @synthetic (identifier "int" @hl=11) (operator "," @hl=15 (identifier "a" @hl=25) (identifier "b" @hl=25)) (operator "," @hl=15 (integral 1 @hl=8) (integral 2 @hl=8)) operator=(operator "=" @hl=15)))d",
            {}},
        Row{"loop in xs : int i, s\nend",
            R"d((keyword "loop" @hl=14 (keyword "in" @hl=14 (identifier "xs" @hl=25) (local @synthetic (identifier "int" @hl=11) (identifier "i" @hl=25)) (local @synthetic (identifier "s" @hl=11) (identifier "" @synthetic)) colon=(operator ":" @hl=15) comma=(operator "," @hl=15)) (body @synthetic) (keyword "end" @hl=14)))d",
            {"4 1:22 Identifier presumed"}},
        // Contextual keywords stay names outside the places that expect them.
        Row{"getter = 1",
            R"d((operator "=" @hl=15 (identifier "getter" @hl=25) (integral 1 @hl=8)))d",
            {}}),
    testing_support::RowName());

}  // namespace
