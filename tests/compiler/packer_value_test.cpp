// The rules through which statements ask for values and type names: an expression is packed
// once and then looked at by its sort (readable, writable, call, list, name); missing values and
// calls are presumed at the end of a line; type names with element types, declared types and the
// deprecated array suffix.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tao/pegtl/rules.hpp>

#include "common/param_name.h"
#include "compiler/impl/packer_expressions.h"
#include "compiler/packer_expression_support.h"

namespace {

namespace pegtl = tao::pegtl;
namespace rt = compiler::rt_statements;
using packer_testing::pack;
using packer_testing::reports;

// Used inside pegtl::at throughout, which matches without consuming, so the token that ends the
// line is still there afterwards. That is why outcome.rest can read "(nl @synthetic)" after a rule
// that reached the end of its line.
struct end_ahead : compiler::expressions_subpass::line_end_ahead {};
struct operator_assign : compiler::token_operator<compiler::OperatorId::Assign> {};

// "=" and then Rule, which must reach the end of the line.
template <typename Rule>
struct after_assign : pegtl::seq<operator_assign, Rule, pegtl::at<end_ahead>> {};
// Rule alone up to the end of the line.
template <typename Rule>
struct whole_line : pegtl::seq<Rule, pegtl::at<end_ahead>> {};

// Lists the nodes under the root without the root itself, so an expectation holds one dump for
// each tree built. An expression packed twice would show up as a second entry.
std::string children(const packer_testing::Outcome& outcome) {
    return packer_testing::dumpList(outcome.root->children);
}

// --- pack once, look many times ---

TEST(ExpressionLookaheadTest, PacksOnceAndReturnsToTheFirstToken) {
    // The rule runs twice on purpose: the second run has to find the tree of the first through the
    // first token's construct instead of packing again. The stray "x" gives the expression a
    // visible end.
    const auto outcome = pack<pegtl::seq<rt::expression_lookahead, rt::expression_lookahead>>("a + f(1) x");
    ASSERT_TRUE(outcome.matched);
    // Nothing consumed, one tree built (the "(" object of the input now reads as the arguments).
    EXPECT_EQ(outcome.rest,
              R"x((identifier "a") (operator "+") (identifier "f") (operator "arguments" @synthetic left-paren=(operator "(") right-paren=(operator ")")) (integral 1) (operator ")") (identifier "x") (nl @synthetic))x");
    EXPECT_EQ(children(outcome),
              R"x((operator "+" (identifier "a") (operator "call" @synthetic (identifier "f") (operator "arguments" @synthetic (integral 1) left-paren=(operator "(") right-paren=(operator ")")))))x");
    // The first source token is the key to the packed tree: construct.node() is the tree under the
    // root and construct.end() is the first token after the expression, here "x". A later rule
    // needs both, one to judge the sort and one to know where to go on.
    const compiler::TokenPtr first = outcome.source->children.front();
    EXPECT_EQ(first->construct.node(), outcome.root->children.back());
    EXPECT_EQ(first->construct.end()->text(), "x");
}

TEST(ExpressionLookaheadTest, LaterSortsReadTheSameTree) {
    // The writable test fails on a sum; the readable one then passes over the same packed tree.
    using either = pegtl::sor<after_assign<rt::writable_value>, after_assign<rt::readable_value>>;
    // Both alternatives begin with "=", so sor goes back to the start of the input when the
    // writable one fails and matches "=" again. The single tree in children shows that neither the
    // failed attempt nor the second reading left a copy behind.
    const auto outcome = pack<either>("= a + 1");
    ASSERT_TRUE(outcome.matched);
    EXPECT_EQ(children(outcome), R"x((operator "+" (identifier "a") (integral 1)))x");
    EXPECT_EQ(outcome.rest, "(nl @synthetic)");
}

TEST(ExpressionLookaheadTest, PresumesOneIdentifierAtTheEndOfTheLine) {
    // "=" fills column 1, so the placeholder is reported at 1:2, where the line ends. The second
    // lookahead has to take the placeholder of the first as the packed expression, otherwise there
    // would be two identifiers and two warnings.
    const auto outcome = pack<pegtl::seq<operator_assign, rt::expression_lookahead, rt::expression_lookahead>>("=");
    ASSERT_TRUE(outcome.matched);
    EXPECT_EQ(children(outcome), R"x((identifier "" @synthetic @missing))x");
    EXPECT_EQ(reports(outcome), (std::vector<std::string>{"4 1:2 Identifier presumed"}));
}

TEST(ExpressionLookaheadTest, FailsWithoutAnExpression) {
    // ")" neither starts an expression nor ends the line, so nothing is presumed. The rule then
    // fails as a plain mismatch with an empty error, which leaves a grammar free to try another
    // alternative.
    const auto outcome = pack<pegtl::seq<operator_assign, rt::expression_lookahead>>("= )");
    EXPECT_FALSE(outcome.matched);
    EXPECT_TRUE(outcome.error.empty());
    EXPECT_TRUE(outcome.root->children.empty());
}

// --- sorts of packed trees ---

struct SortRow {
    std::string text;
    // Compared as a whole string with letters that the test appends in the order r, w, c, l, n, so
    // a row has to keep that order: "rwn" can pass, "rnw" cannot.
    std::string sorts;  // of "rwcln": readable, writable, call, list, name
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of SortRow. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const SortRow& row, std::ostream* out) { *out << ::testing::PrintToString(row.text); }

// Packs the text anew for each sort, so one sort test cannot influence the next. Skip has to pass
// over the whole tree, since the rule also asks for the end of the line after it. The checks are
// EXPECT because the ASSERT macros return without a value and do not compile in a function that
// returns bool.
template <typename Skip>
bool isOfSort(const std::string& text) {
    const auto outcome = pack<pegtl::seq<rt::expression_lookahead, Skip, pegtl::at<end_ahead>>>(text);
    EXPECT_TRUE(outcome.error.empty()) << outcome.error;
    // rfind with position 0 can find the text only at the very start, so a result of 0 means that
    // the rest begins with the first source token, that is, that the failed rule went back to the
    // beginning.
    if (!outcome.matched) {
        // A failed sort test gives everything back.
        EXPECT_EQ(outcome.rest.rfind(compiler::dumpToken(*outcome.source->children.front(), {false, false, true, true, false}), 0), 0u);
    }
    return outcome.matched;
}

class PackedSortTest : public ::testing::TestWithParam<SortRow> {};

TEST_P(PackedSortTest, SortOfTheRoot) {
    const SortRow& row = GetParam();
    std::string sorts;
    if (isOfSort<compiler::skip_packed_expression>(row.text)) sorts += 'r';
    if (isOfSort<rt::skip_packed_writable>(row.text)) sorts += 'w';
    if (isOfSort<rt::skip_packed_call>(row.text)) sorts += 'c';
    if (isOfSort<rt::skip_packed_list>(row.text)) sorts += 'l';
    if (isOfSort<rt::skip_packed_name>(row.text)) sorts += 'n';
    EXPECT_EQ(sorts, row.sorts);
}

// Writable and name overlap without being the same: "a.b" is both, "a[1]" is writable but no name,
// and "A::N" is a name but not writable. Parentheses count too: "x" is "rwn", while "(a)" is just
// readable.
INSTANTIATE_TEST_SUITE_P(Roots, PackedSortTest,
                         ::testing::Values(SortRow{"x", "rwn"}, SortRow{"a.b", "rwn"}, SortRow{"a[1]", "rw"},
                                           SortRow{"A::N", "rn"}, SortRow{"f()", "rc"}, SortRow{"a.f(x)", "rc"},
                                           SortRow{"[1, 2]", "rl"}, SortRow{"{a: 1}", "r"}, SortRow{"1", "r"},
                                           SortRow{"'s'", "r"}, SortRow{"a + b", "r"}, SortRow{"(a)", "r"},
                                           SortRow{"-a", "r"}, SortRow{"a ? b : c", "r"}),
                         testing_support::NameBy(&SortRow::text));

// --- sorted values ---

struct ValueRow {
    // The helper puts "= " before it, so the text starts at column 3. Reports at the start of the
    // value, and those for an empty text, therefore read "1:3".
    std::string text;  // after "="
    std::string dump;  // "no match" when the rule fails
    std::vector<std::string> reports;
};
void PrintTo(const ValueRow& row, std::ostream* out) { *out << ::testing::PrintToString(row.text); }

// The reports are compared for rows that do not match as well, so a rule that fails must not leave
// a warning behind. An error ends the check at once, because no tree is worth comparing after it.
template <typename Rule>
void expectValue(const ValueRow& row) {
    const auto outcome = pack<after_assign<Rule>>("= " + row.text);
    ASSERT_TRUE(outcome.error.empty()) << outcome.error;
    EXPECT_EQ(outcome.matched ? children(outcome) : "no match", row.dump);
    EXPECT_EQ(reports(outcome), row.reports);
}

// Each rule has a fixture of its own because an instantiation runs its rows through every TEST_P
// of the fixture. With a shared fixture the rows of one rule would also be tried against the
// others.
class ReadableValueTest : public ::testing::TestWithParam<ValueRow> {};
TEST_P(ReadableValueTest, Reads) { expectValue<rt::readable_value>(GetParam()); }
// ";" ends a line just as the line break does: "; x" gets the same placeholder and warning as the
// empty text, and the ";" is not consumed. ")" is no such end, so nothing is presumed there.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadableValueTest,
    ::testing::Values(ValueRow{"x + 1", R"x((operator "+" (identifier "x") (integral 1)))x", {}},
                      ValueRow{"", R"x((identifier "" @synthetic @missing))x", {"4 1:3 Identifier presumed"}},
                      ValueRow{"; x", R"x((identifier "" @synthetic @missing))x", {"4 1:3 Identifier presumed"}},
                      ValueRow{")", "no match", {}}),
    testing_support::NameBy(&ValueRow::text));

class WritableValueTest : public ::testing::TestWithParam<ValueRow> {};
TEST_P(WritableValueTest, Writes) { expectValue<rt::writable_value>(GetParam()); }
INSTANTIATE_TEST_SUITE_P(
    Values, WritableValueTest,
    ::testing::Values(ValueRow{"a.b[1]",
                               R"x((operator "index" @synthetic (operator "." (identifier "a") (identifier "b")) (integral 1) left-bracket=(operator "[") right-bracket=(operator "]")))x",
                               {}},
                      ValueRow{"", R"x((identifier "" @synthetic @missing))x", {"4 1:3 Identifier presumed"}},
                      // Not writable: the tree stays packed for the next statement form to read.
                      ValueRow{"f()", "no match", {}}),
    testing_support::NameBy(&ValueRow::text));

class ListValueTest : public ::testing::TestWithParam<ValueRow> {};
TEST_P(ListValueTest, Lists) { expectValue<rt::list_value>(GetParam()); }
// The placeholder is an identifier and still passes as the list, although the written identifier
// "x" does not. What is accepted at the end of the line is the missing value, not its sort.
INSTANTIATE_TEST_SUITE_P(
    Values, ListValueTest,
    ::testing::Values(ValueRow{"[1]", R"x((operator "[" (integral 1) right-bracket=(operator "]")))x", {}},
                      // One placeholder and one warning at the end of the line.
                      ValueRow{"", R"x((identifier "" @synthetic @missing))x", {"4 1:3 Identifier presumed"}},
                      ValueRow{"x", "no match", {}}),
    testing_support::NameBy(&ValueRow::text));

class CallValueTest : public ::testing::TestWithParam<ValueRow> {};
TEST_P(CallValueTest, Calls) { expectValue<rt::call_value>(GetParam()); }
// "Arguments presumed" is reported where the name starts, not behind it: "A::f" and "x.y" both
// give 1:3. For the empty text both the name and the arguments are placeholders, yet "Call
// presumed" is the one report for them.
INSTANTIATE_TEST_SUITE_P(
    Values, CallValueTest,
    ::testing::Values(
        ValueRow{"f(1)",
                 R"x((operator "call" @synthetic (identifier "f") (operator "arguments" @synthetic (integral 1) left-paren=(operator "(") right-paren=(operator ")"))))x",
                 {}},
        // A name becomes a call without arguments.
        ValueRow{"A::f",
                 R"x((operator "call" @synthetic (operator "::" (identifier "A") (identifier "f")) (operator "arguments" @synthetic @missing (identifier "" @synthetic @missing))))x",
                 {"4 1:3 Arguments presumed"}},
        ValueRow{"x.y",
                 R"x((operator "call" @synthetic (operator "." (identifier "x") (identifier "y")) (operator "arguments" @synthetic @missing (identifier "" @synthetic @missing))))x",
                 {"4 1:3 Arguments presumed"}},
        // At the end of the line the whole call is presumed, once.
        ValueRow{"",
                 R"x((operator "call" @synthetic (identifier "" @synthetic @missing) (operator "arguments" @synthetic @missing (identifier "" @synthetic @missing))))x",
                 {"4 1:3 Call presumed"}}),
    testing_support::NameBy(&ValueRow::text));

// Here a wrong sort raises an error, where writable_value and list_value just do not match. A
// grammar that offers call_value as one of several alternatives therefore has to place it after
// those that may still fit. Column 3 is the start of the value in each text.
TEST(CallValueTest, NeitherCallNorNameIsAnError) {
    for (const char* text : {"= 1 + 2", "= [x]", "= )"}) {
        const auto outcome = pack<after_assign<rt::call_value>>(text);
        EXPECT_EQ(outcome.error, "Call expected") << text;
        EXPECT_EQ(outcome.errorLine, 1u);
        EXPECT_EQ(outcome.errorColumn, 3u);
    }
}

TEST(CallValueTest, PresumedSilentlyInDisabledCode) {
    // The second argument packs the text as disabled code. The tree has to equal that of the
    // "A::f" row above, so the missing arguments are still filled in and just the warning is
    // dropped.
    const auto outcome = pack<after_assign<rt::call_value>>("= A::f", true);
    ASSERT_TRUE(outcome.matched);
    EXPECT_EQ(children(outcome),
              R"x((operator "call" @synthetic (operator "::" (identifier "A") (identifier "f")) (operator "arguments" @synthetic @missing (identifier "" @synthetic @missing))))x");
    EXPECT_TRUE(outcome.diagnostics.empty());
}

// --- names and types ---

struct TypeRow {
    std::string text;
    std::string dump;  // with highlight kinds
    std::vector<std::string> reports;
};
void PrintTo(const TypeRow& row, std::ostream* out) { *out << ::testing::PrintToString(row.text); }

// The rule starts at the first token, so columns count from the text itself, without the shift of
// two that the value rows have. A row has to match: there is no "no match" form here as there is
// for values.
template <typename Rule>
void expectType(const TypeRow& row) {
    const auto outcome = pack<whole_line<Rule>>(row.text);
    ASSERT_TRUE(outcome.error.empty()) << outcome.error;
    ASSERT_TRUE(outcome.matched) << row.text;
    compiler::TokenDumpOptions options;
    options.highlight = true;
    EXPECT_EQ(packer_testing::dumpList(outcome.root->children, options), row.dump);
    EXPECT_EQ(reports(outcome), row.reports);
}

class TypeTest : public ::testing::TestWithParam<TypeRow> {};
TEST_P(TypeTest, TypeNames) { expectType<rt::type>(GetParam()); }
// Without its "]" the index node has no bracket roles: the "[" is kept as a "~" entry and a
// placeholder is added after the children. "list[int" has 8 characters, so the bracket is presumed
// at 1:9. "list[" gets one placeholder and one report, with no separate warning for the element
// type.
INSTANTIATE_TEST_SUITE_P(
    Types, TypeTest,
    ::testing::Values(
        TypeRow{"int", R"x((identifier "int" @hl=11))x", {}},
        TypeRow{"list[int]",
                R"x((operator "index" @synthetic (identifier "list" @hl=11) (identifier "int" @hl=11) left-bracket=(operator "[" @hl=15) right-bracket=(operator "]" @hl=15)))x",
                {}},
        TypeRow{"map[list[int]]",
                R"x((operator "index" @synthetic (identifier "map" @hl=11) (operator "index" @synthetic (identifier "list" @hl=11) (identifier "int" @hl=11) left-bracket=(operator "[" @hl=15) right-bracket=(operator "]" @hl=15)) left-bracket=(operator "[" @hl=15) right-bracket=(operator "]" @hl=15)))x",
                {}},
        TypeRow{"list[int",
                R"x((operator "index" @synthetic (identifier "list" @hl=11) (identifier "int" @hl=11) (identifier "" @synthetic @missing) ~(operator "[" @hl=15)))x",
                {"4 1:9 Right bracket ']' presumed"}},
        TypeRow{"list[",
                R"x((operator "index" @synthetic (identifier "list" @hl=11) (identifier "" @synthetic @missing) ~(operator "[" @hl=15)))x",
                {"4 1:6 Right bracket ']' presumed"}}),
    testing_support::NameBy(&TypeRow::text));

TEST(TypeTest, MissingCloseBeforeANameIsPresumed) {
    // A bracket is presumed in the middle of a line too, at the token that cannot continue the
    // type: "list[int " takes 9 columns, so "x" is at 1:10. That token_identifier still matches
    // shows that "x" was not consumed.
    const auto outcome = pack<pegtl::seq<rt::type, compiler::token_identifier>>("list[int x");
    ASSERT_TRUE(outcome.matched);
    EXPECT_EQ(reports(outcome), (std::vector<std::string>{"4 1:10 Right bracket ']' presumed"}));
}

class TypeOrPresumedTest : public ::testing::TestWithParam<TypeRow> {};
TEST_P(TypeOrPresumedTest, TypeOrPlaceholder) { expectType<rt::type_or_presumed>(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Types, TypeOrPresumedTest,
                         ::testing::Values(TypeRow{"T", R"x((identifier "T" @hl=11))x", {}},
                                           TypeRow{"; T", R"x((identifier "" @synthetic @missing))x", {"4 1:1 Identifier presumed"}}),
                         testing_support::NameBy(&TypeRow::text));

class ClassNameTest : public ::testing::TestWithParam<TypeRow> {};
TEST_P(ClassNameTest, NameOrPlaceholder) { expectType<rt::class_name>(GetParam()); }
// A presumed name leaves the token after it as it was (no entity highlight on the ";").
INSTANTIATE_TEST_SUITE_P(Names, ClassNameTest,
                         ::testing::Values(TypeRow{"Base", R"x((identifier "Base" @hl=11))x", {}},
                                           TypeRow{"; x", R"x((identifier "" @synthetic @missing))x", {"4 1:1 Identifier presumed"}}),
                         testing_support::NameBy(&TypeRow::text));

TEST(ClassNameTest, PresumedNameHighlightsNothing) {
    const auto outcome = pack<whole_line<rt::class_name>>("; x");
    EXPECT_EQ(outcome.source->children.front()->highlightKind, compiler::HighlightKind::Operator);
}

// --- declared types and the deprecated array suffix ---

// A declaration's type, the declared name and its suffixes, then the local node ends.
struct declaration
    : pegtl::seq<rt::declared_type,
                 pegtl::opt<compiler::apply_token<compiler::token_identifier, &compiler::TokenPacker::appendChild>>,
                 rt::array_suffixes, compiler::apply_state<&compiler::TokenPacker::closeParent>, pegtl::at<end_ahead>> {};

TEST(DeclaredTypeTest, LocalAdoptsTypeAndName) {
    // The name is appended after declared_type has finished and still lands in the local node, so
    // declared_type leaves that node open. The closeParent at the end of the declaration rule is
    // what closes it.
    const auto outcome = pack<declaration>("list[int] values");
    ASSERT_TRUE(outcome.matched);
    EXPECT_EQ(children(outcome),
              R"x((local @synthetic (operator "index" @synthetic (identifier "list") (identifier "int") left-bracket=(operator "[") right-bracket=(operator "]")) (identifier "values")))x");
}

TEST(DeclaredTypeTest, TypePresumedAtTheEndOfTheLine) {
    // The name is optional in the declaration rule, so its absence adds neither a second
    // placeholder nor a second warning.
    const auto outcome = pack<pegtl::seq<operator_assign, declaration>>("=");
    ASSERT_TRUE(outcome.matched);
    EXPECT_EQ(children(outcome), R"x((local @synthetic (identifier "" @synthetic @missing)))x");
    EXPECT_EQ(reports(outcome), (std::vector<std::string>{"4 1:2 Identifier presumed"}));
}

TEST(ArraySuffixTest, EachPairBecomesATypedMap) {
    // The level has to be set before pack, which is when the warnings are made. Each pair wraps
    // the type found so far: "int" becomes map[int] at the first "[]" and map[map[int]] at the
    // second. The pairs start at columns 6 and 8, which gives the two reports, and the brackets
    // stay behind the name as "~" entries.
    packer_testing::DiagnosticLevels levels({{ProgramOptions::Array, 4}});
    const auto outcome = pack<declaration>("int x[][]");
    ASSERT_TRUE(outcome.matched);
    EXPECT_EQ(children(outcome),
              R"x((local @synthetic (operator "index" @synthetic (identifier "map" @synthetic) (operator "index" @synthetic (identifier "map" @synthetic) (identifier "int"))) (identifier "x") ~(operator "[") ~(operator "]") ~(operator "[") ~(operator "]")))x");
    EXPECT_EQ(reports(outcome), (std::vector<std::string>{"4 1:6 Arrays are deprecated, use typed maps instead",
                                                          "4 1:8 Arrays are deprecated, use typed maps instead"}));
}

TEST(ArraySuffixTest, RewrittenAlsoWhenTheWarningIsOff) {
    // Level 0 silences the report but must not switch off the rewriting, or the type of a
    // declaration would depend on a warning setting.
    packer_testing::DiagnosticLevels levels({{ProgramOptions::Array, 0}});
    const auto outcome = pack<declaration>("int x[]");
    ASSERT_TRUE(outcome.matched);
    EXPECT_EQ(children(outcome),
              R"x((local @synthetic (operator "index" @synthetic (identifier "map" @synthetic) (identifier "int")) (identifier "x") ~(operator "[") ~(operator "]")))x");
    EXPECT_TRUE(outcome.diagnostics.empty());
}

TEST(ArraySuffixTest, BracketWithContentIsNoSuffix) {
    // The suffix rule matches with no pair at all. It has to give back the "[" it looked at once
    // no "]" follows, so that the rest begins with the whole "[1]".
    const auto outcome = pack<pegtl::seq<rt::declared_type, compiler::token_identifier, rt::array_suffixes>>("int x[1]");
    ASSERT_TRUE(outcome.matched);
    EXPECT_EQ(outcome.rest, R"x((operator "[") (integral 1) (operator "]") (nl @synthetic))x");
}

// --- the shape of a type, looked at without building anything ---

struct ShapeRow {
    std::string text;
    bool shape;
    std::string rest;  // what is left after the shape's tokens
};
void PrintTo(const ShapeRow& row, std::ostream* out) { *out << ::testing::PrintToString(row.text); }

class TypeShapeTest : public ::testing::TestWithParam<ShapeRow> {};

// Runs the shape twice, first under pegtl::at to learn whether it matches, then by itself to see
// how far it reads. The root stays empty both times, as the shape must not build nodes. Rows
// without a shape stop early, so their rest is never compared.
TEST_P(TypeShapeTest, LooksAtRawTokens) {
    const ShapeRow& row = GetParam();
    const auto looked = pack<pegtl::at<rt::type_shape>>(row.text);
    EXPECT_EQ(looked.matched, row.shape);
    EXPECT_TRUE(looked.root->children.empty());
    if (!row.shape) return;
    const auto consumed = pack<rt::type_shape>(row.text);
    EXPECT_EQ(consumed.rest, row.rest);
    EXPECT_TRUE(consumed.root->children.empty());
}

// An open "list[" already counts as a shape, so a type that is still being typed is recognised.
// The first token has to be a name, which rules out "1 x" and "[x]".
INSTANTIATE_TEST_SUITE_P(Shapes, TypeShapeTest,
                         ::testing::Values(ShapeRow{"int x", true, R"x((identifier "x") (nl @synthetic))x"},
                                           ShapeRow{"list[int] x", true, R"x((identifier "x") (nl @synthetic))x"},
                                           ShapeRow{"map[list[int]] x", true, R"x((identifier "x") (nl @synthetic))x"},
                                           ShapeRow{"list[", true, "(nl @synthetic)"},
                                           ShapeRow{"1 x", false, ""}, ShapeRow{"[x]", false, ""}),
                         testing_support::NameBy(&ShapeRow::text));

// --- deeply nested element types end with the nesting limit's error ---

TEST(TypeNestingTest, StopsAtTheNestingLimit) {
    std::string text;
    // Each turn writes t, "[", a backslash and a line break. The backslash continues the line, so
    // the type goes on instead of ending with a presumed "]" as "list[" does, while the line
    // number of an error still tells the depth.
    for (int i = 0; i < 5000; ++i) text += "t[\\\n";
    text += "int";
    // A type nests at each "[", its shape at each name.
    const auto type = pack<whole_line<rt::type>>(text);
    EXPECT_EQ(type.error, "Expression contains too many nested expressions");
    EXPECT_EQ(type.errorLine, 257u);
    EXPECT_EQ(type.errorColumn, 2u);
    // A lookahead does not soften the limit: the error gets out through pegtl::at instead of
    // counting as a mere mismatch.
    const auto shape = pack<pegtl::at<rt::type_shape>>(text);
    EXPECT_EQ(shape.error, "Expression contains too many nested expressions");
    EXPECT_EQ(shape.errorLine, 257u);
    EXPECT_EQ(shape.errorColumn, 1u);
}

}  // namespace
