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

using statement_testing::goldenCase;
using statement_testing::reports;
using statement_testing::tree;
using statement_testing::withHighlight;

// The file token's children with highlight kinds (or "error: ...") and the reports ("LEVEL
// LINE:COLUMN MESSAGE") of each source are in the golden file.
struct Row {
    std::string source;
};

void PrintTo(const Row& row, std::ostream* out) { *out << ::testing::PrintToString(row.source); }

class DeclarationTreeTest : public ::testing::TestWithParam<Row> {};

TEST_P(DeclarationTreeTest, PacksToThisTree) {
    const Row& row = GetParam();
    testing_support::expectGolden("compiler/packer_declaration.golden", goldenCase(row.source, withHighlight()));
}

INSTANTIATE_TEST_SUITE_P(
    Declarations, DeclarationTreeTest,
    ::testing::Values(
        Row{"method f()\nend"},
        // "(" at the end of the line: only ")" is presumed, no argument.
        Row{"method f(\nend"},
        // A slot after a comma is an empty argument; the closing ")" is presumed as well.
        Row{"method f(int a,\nend"},
        Row{"method f(int a, string b)\nend"},
        // An argument whose name is not typed yet gets an empty one: its last child is no type.
        Row{"method f(int a, int )\nend"},
        Row{"method f(int)\nend"},
        Row{"method f(list[int])\nend"},
        Row{"method f(int a, ...)\nend"},
        // The variadic marker alone or after a comma is no argument of its own.
        Row{"method f(...)\nend"},
        Row{"method f(list[int] a; b\nend"},
        Row{"method f() abstract override returns int, string\nend"},
        Row{"method f() returns list[int]\nend"},
        Row{"method f() returns\nend"},
        Row{"method f() returns int,\nend"},
        // The deprecated array suffix becomes a typed map (reported when its option is on).
        Row{"method f(int a[])\nend"},
        Row{"method f() junk\nend"},
        // The base class comes first, then the class's own name.
        Row{"define Base Derived\nend"},
        Row{"define Base\nend"},
        Row{"define\nend"},
        Row{"define Base Derived\nmethod m()\nend\nproperty int x = 1\nconstant int C = 2\nx = 1\nend"},
        Row{"instance Cls obj\nend"},
        Row{"instance Cls\nend"},
        Row{"instance Cls obj\nmethod m()\nend\nproperty int x = 1\nend"},
        Row{"define A B\nproperty int x = 1\nend"},
        Row{"define A B\nproperty x\nend\nend"},
        Row{"define A B\nproperty int x\ngetter : getX\nsetter : setX\nend\nend"},
        Row{"define A B\nproperty int x\nno setter\ngetter : getX junk\nend\nend"},
        Row{"define A B\nproperty int x\ngetter :\nend\nend"},
        Row{"define A B\nproperty int x[] = 1\nend"},
        Row{"constant int X = 5"},
        // The value follows directly when "=" is missing.
        Row{"constant int X 5"},
        Row{"constant list[int] L = [1]"},
        Row{"constant int X ="},
        Row{"constant int"},
        Row{"#include \"a.k\""},
        // include_once is rewritten into #include; the original keyword stays as noise.
        Row{"include_once \"a.k\""},
        Row{"#info \"x\""},
        // Local and loop variables are highlighted as variables, their types as entity names.
        Row{"int a, b = 1, 2"},
        Row{"loop in xs : int i, s\nend"},
        // Contextual keywords stay names outside the places that expect them.
        Row{"getter = 1"}),
    testing_support::NameBy(&Row::source));

}  // namespace
