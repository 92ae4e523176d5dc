// The expression rules of the token packer in both modes: the trees they build (precedence,
// associativity, unary, ternary, members, calls, indexes, groups, lists, maps, constants), the
// grammar errors of the strict mode, the recoveries of the permissive one and the bound on
// nesting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tao/pegtl/rules.hpp>

#include "common/param_name.h"
#include "compiler/impl/packer_expressions.h"
#include "compiler/packer_expression_support.h"
#include "compiler/parse_file.h"

namespace {

using compiler::Meticulous;
using compiler::Permissive;
// The trees and reports of the tree and recovery tables, one section per case.
const std::string kGolden = "compiler/packer_expression.golden";

using packer_testing::goldenCase;
using packer_testing::pack;
using packer_testing::reports;
using packer_testing::tree;

// One expression followed by the end of its line or statement.
template <typename Mode>
struct expression_line
    : tao::pegtl::seq<compiler::expressions_subpass::expression<Mode>,
                      tao::pegtl::at<compiler::expressions_subpass::line_end_ahead>> {};

// The tree of each text is in the golden file.
struct TreeRow {
    std::string text;
};
void PrintTo(const TreeRow& row, std::ostream* out) { *out << ::testing::PrintToString(row.text); }

// --- well-formed expressions: both modes build the same tree ---

class ExpressionTreeTest : public ::testing::TestWithParam<TreeRow> {};

TEST_P(ExpressionTreeTest, BothModesBuildTheTree) {
    const TreeRow& row = GetParam();
    testing_support::expectGolden(kGolden, goldenCase<expression_line<Meticulous>>(row.text));
    const auto permissive = pack<expression_line<Permissive>>(row.text);
    EXPECT_TRUE(permissive.matched);
    EXPECT_EQ(packer_testing::dumpList(permissive.root->children), tree<expression_line<Meticulous>>(row.text));
    EXPECT_TRUE(permissive.diagnostics.empty()) << ::testing::PrintToString(reports(permissive));
}

INSTANTIATE_TEST_SUITE_P(
    Operators, ExpressionTreeTest,
    ::testing::Values(
        TreeRow{"a + b * c"},
        TreeRow{"a * b + c"},
        TreeRow{"a - b - c"},
        TreeRow{"a + b + c + d"},
        TreeRow{"a || b && c"},
        // A group is never rotated into.
        TreeRow{"(a || b) && c"},
        TreeRow{"a == b == c"},
        // "+" and "-" before an operand are the unary operators; between operands the binary ones.
        TreeRow{"-1 < x"},
        TreeRow{"a - -b"},
        TreeRow{"+a"},
        TreeRow{"!a && ~b"},
        TreeRow{"a ? b : c"},
        // The ternary takes the whole expression before it; its branches are whole expressions.
        TreeRow{"a || b ? c + 1 : d ? e : f"}),
    testing_support::NameBy(&TreeRow::text));

INSTANTIATE_TEST_SUITE_P(
    Values, ExpressionTreeTest,
    ::testing::Values(
        TreeRow{"'s' + 2.5"},
        TreeRow{"a.b.c"},
        TreeRow{".m"},
        TreeRow{"::N"},
        TreeRow{"A::N"},
        TreeRow{"f()"},
        TreeRow{"f(1, 2, 3)"},
        // A call wraps the member access before it.
        TreeRow{"a.b(c)"},
        TreeRow{"A::f()"},
        TreeRow{".::f()"},
        TreeRow{"x.f(1)[0].y"},
        TreeRow{"a[i]"},
        TreeRow{"x[]"},
        // Several indexes nest pairwise.
        TreeRow{"a[i, j, k]"},
        TreeRow{"[1, 2]"},
        TreeRow{"[]"},
        TreeRow{"{a: 1, 'b': c + 1}"},
        TreeRow{"{}"},
        TreeRow{"(1 + 2) * 3"}),
    testing_support::NameBy(&TreeRow::text));

// --- highlight kinds: variables, members, constants, entity and function names ---

TEST(ExpressionHighlightTest, NamesAreHighlightedByTheirRole) {
    compiler::TokenDumpOptions options;
    options.highlight = true;
    options.roles = false;
    // Class::NAME: the class is an entity name (11), the constant a user-defined constant (10).
    EXPECT_EQ(tree<expression_line<Meticulous>>("A::N + ::G", options),
              R"x((operator "+" @hl=15 (operator "::" @hl=15 (identifier "A" @hl=11) (identifier "N" @hl=10)) (operator "::" @hl=15 (identifier "" @synthetic) (identifier "G" @hl=10))))x");
    // A member is 27, a called name a function name (12), a plain identifier a variable (25).
    EXPECT_EQ(tree<expression_line<Permissive>>("a.b + f(x)", options),
              R"x((operator "+" @hl=15 (operator "." @hl=15 (identifier "a" @hl=25) (identifier "b" @hl=27)) (operator "call" @synthetic (identifier "f" @hl=12) (operator "arguments" @synthetic (identifier "x" @hl=25)))))x");
}

// --- the precedence warning ---

struct WarningRow {
    std::string text;
    std::vector<std::string> messages;  // "LINE:COLUMN MESSAGE | LINE:COLUMN RELATED"
};
void PrintTo(const WarningRow& row, std::ostream* out) { *out << ::testing::PrintToString(row.text); }

class PrecedenceWarningTest : public ::testing::TestWithParam<WarningRow> {};

TEST_P(PrecedenceWarningTest, WarnsAboutConfusingMixtures) {
    const WarningRow& row = GetParam();
    packer_testing::DiagnosticLevels levels({{ProgramOptions::AmbiguousOperatorPrecedence, 4}});
    const auto outcome = pack<expression_line<Permissive>>(row.text);
    ASSERT_TRUE(outcome.matched);
    std::vector<std::string> messages;
    for (const auto& diagnostic : outcome.raw) {
        EXPECT_EQ(diagnostic.level, 4u);
        EXPECT_EQ(diagnostic.code.toStdString(), "diag-ambiguous-operator-precedence");
        std::string line = std::to_string(diagnostic.location.line) + ":" + std::to_string(diagnostic.location.column) +
                           " " + diagnostic.message.toStdString();
        for (const auto& [where, text] : diagnostic.related) {
            line += " | " + std::to_string(where.line) + ":" + std::to_string(where.column) + " " + text.toStdString();
        }
        messages.push_back(line);
    }
    EXPECT_EQ(messages, row.messages);
}

INSTANTIATE_TEST_SUITE_P(
    Mixtures, PrecedenceWarningTest,
    ::testing::Values(
        WarningRow{"a || b && c",
                   {"1:3 Operator precedence between `||` | 1:8 ...  and `&&` can be confusing. Consider using parentheses"}},
        WarningRow{"a & b << c",
                   {"1:3 Operator precedence between `&` | 1:7 ...  and `<<` can be confusing. Consider using parentheses"}},
        WarningRow{"a << b >> c",
                   {"1:3 Operator precedence between `<<` | 1:8 ...  and `>>` can be confusing. Consider using parentheses"}},
        WarningRow{"a == b == c",
                   {"1:3 Operator precedence between `==` | 1:8 ...  and `==` can be confusing. Consider using parentheses"}},
        WarningRow{"a < b < c",
                   {"1:3 Operator precedence between `<` | 1:7 ...  and `<` can be confusing. Consider using parentheses"}},
        WarningRow{"(a || b) && c", {}}, WarningRow{"a && b == c", {}}, WarningRow{"a + b * c", {}},
        WarningRow{"a || b || c", {}}, WarningRow{"a & b & c", {}}),
    testing_support::NameBy(&WarningRow::text));

// Inactive code is rewritten all the same, but nobody is told about it.
TEST(PrecedenceWarningTest, RotatesSilentlyInDisabledCode) {
    packer_testing::DiagnosticLevels levels({{ProgramOptions::AmbiguousOperatorPrecedence, 4}});
    const auto outcome = pack<expression_line<Permissive>>("a || b && c", true);
    ASSERT_TRUE(outcome.matched);
    EXPECT_EQ(packer_testing::dumpList(outcome.root->children),
              R"x((operator "||" (identifier "a") (operator "&&" (identifier "b") (identifier "c"))))x");
    EXPECT_TRUE(outcome.diagnostics.empty());
}

// --- grammar errors ---

struct ErrorRow {
    std::string text;
    std::string message;
    uint64_t line;
    uint64_t column;
};
void PrintTo(const ErrorRow& row, std::ostream* out) { *out << ::testing::PrintToString(row.text); }

template <typename Mode>
void expectError(const ErrorRow& row) {
    const auto outcome = pack<expression_line<Mode>>(row.text);
    EXPECT_EQ(outcome.error, row.message);
    EXPECT_EQ(outcome.errorLine, row.line);
    EXPECT_EQ(outcome.errorColumn, row.column);
}

class MeticulousErrorTest : public ::testing::TestWithParam<ErrorRow> {};
TEST_P(MeticulousErrorTest, RaisesAtTheRequiredRule) { expectError<Meticulous>(GetParam()); }

// The strict mode never presumes: every missing token is a grammar error.
INSTANTIATE_TEST_SUITE_P(
    Strict, MeticulousErrorTest,
    ::testing::Values(ErrorRow{"a ? b", "Ternary operator colon ':' expected", 1, 6},
                      ErrorRow{"a ? b c", "Ternary operator colon ':' expected", 1, 7},
                      ErrorRow{"a ?", "Expression expected", 1, 4},
                      ErrorRow{"a ? b :", "Expression expected", 1, 8},
                      ErrorRow{"(1 + 2", "Right parentheses ')' expected", 1, 7},
                      ErrorRow{"()", "Invalid group", 1, 2},
                      ErrorRow{"[1, 2", "Right bracket ']' or comma ',' expected", 1, 6},
                      ErrorRow{"[1 2]", "Right bracket ']' or comma ',' expected", 1, 4},
                      ErrorRow{"[1,]", "Expression expected", 1, 4},
                      ErrorRow{"[", "Invalid list", 1, 2},
                      ErrorRow{"{a: 1, b}", "Colon-separated key-value pair expected", 1, 8},
                      ErrorRow{"{a}", "Invalid map", 1, 2},
                      ErrorRow{"{", "Invalid map", 1, 2},
                      ErrorRow{"{a: 1 b}", "Right brace '}' or comma ',' expected", 1, 7},
                      ErrorRow{"x[", "Invalid index", 1, 3},
                      ErrorRow{"x[1", "Right bracket ']' expected", 1, 4},
                      ErrorRow{"f(1, 2", "Right parentheses ')' or comma ',' expected", 1, 7},
                      ErrorRow{"f(1,)", "Expression expected", 1, 5},
                      ErrorRow{"f(,)", "Invalid method arguments", 1, 3},
                      ErrorRow{"Class::", "Fully-qualified method name expected", 1, 8},
                      ErrorRow{"Class::f::g", "Arguments expected", 1, 12},
                      ErrorRow{"x.A::f", "Arguments expected", 1, 7},
                      ErrorRow{".::", "Anonymous call expected", 1, 4},
                      ErrorRow{".::f", "Arguments expected", 1, 5},
                      ErrorRow{".", "Method name expected", 1, 2},
                      ErrorRow{". 1", "Method name expected", 1, 3},
                      ErrorRow{"x.", "Identifier expected", 1, 3},
                      ErrorRow{"a +", "Invalid binary expression", 1, 4},
                      ErrorRow{"! )", "Invalid unary expression", 1, 1},
                      // An error at a later line reports that line.
                      ErrorRow{"\n\n  x.", "Identifier expected", 3, 5}),
    testing_support::NameBy(&ErrorRow::text));

class PermissiveErrorTest : public ::testing::TestWithParam<ErrorRow> {};
TEST_P(PermissiveErrorTest, RaisesWhereNothingCanBePresumed) { expectError<Permissive>(GetParam()); }

// Only where the line or the statement does not end is a missing token an error.
INSTANTIATE_TEST_SUITE_P(
    Recovering, PermissiveErrorTest,
    ::testing::Values(ErrorRow{"a ? b c", "Ternary operator colon ':' expected", 1, 7},
                      ErrorRow{"a ? b : )", "Expression expected", 1, 9},
                      ErrorRow{"a ? )", "Expression expected", 1, 5},
                      ErrorRow{"(a + b c", "Cannot match struct compiler::expressions_subpass::parens_close", 1, 8},
                      ErrorRow{"()", "Invalid group", 1, 2},
                      ErrorRow{"f(a", "Right parentheses ')' or comma ',' expected", 1, 4},
                      ErrorRow{"f(,)", "Invalid method arguments", 1, 3},
                      ErrorRow{"x[)", "Invalid index", 1, 3},
                      ErrorRow{"x[1", "Right bracket ']' expected", 1, 4},
                      ErrorRow{"[)", "Invalid list", 1, 2},
                      ErrorRow{"[1 2]", "Right bracket ']' or comma ',' expected", 1, 4},
                      ErrorRow{"{)", "Invalid map", 1, 2},
                      ErrorRow{"{a: 1 b}", "Right brace '}' or comma ',' expected", 1, 7},
                      ErrorRow{"a + )", "Invalid binary expression", 1, 5},
                      ErrorRow{"- )", "Invalid unary expression", 1, 1},
                      ErrorRow{".::", "Anonymous call expected", 1, 4},
                      ErrorRow{".::f", "Anonymous call expected", 1, 4}),
    testing_support::NameBy(&ErrorRow::text));

// A syntax error that neither mode can recover from carries the same text in a compile-time
// condition (strict) and in a statement (recovering), through the whole per-file parse.
class BothModesErrorTest : public ::testing::TestWithParam<ErrorRow> {};

TEST_P(BothModesErrorTest, SameTextInConditionAndStatement) {
    const ErrorRow& row = GetParam();
    for (const std::string prefix : {"#if ", "x = "}) {
        testing_support::DiagnosticCapture capture;
        EXPECT_FALSE(compiler::parseFile("m.k", prefix + row.text + "\n#if false\n#end\n"));
        EXPECT_EQ(capture.captured(),
                  (std::vector<testing_support::CapturedDiagnostic>{{5, "m.k", row.line, row.column + prefix.size(), row.message}}))
            << prefix;
    }
}

INSTANTIATE_TEST_SUITE_P(Shared, BothModesErrorTest,
                         ::testing::Values(ErrorRow{"{)", "Invalid map", 1, 2}, ErrorRow{"[)", "Invalid list", 1, 2},
                                           ErrorRow{"()", "Invalid group", 1, 2},
                                           ErrorRow{"f(,)", "Invalid method arguments", 1, 3},
                                           ErrorRow{"x[)", "Invalid index", 1, 3},
                                           ErrorRow{"a + )", "Invalid binary expression", 1, 5},
                                           ErrorRow{"! )", "Invalid unary expression", 1, 1},
                                           ErrorRow{"a ? b c", "Ternary operator colon ':' expected", 1, 7},
                                           ErrorRow{"x[1 2]", "Right bracket ']' expected", 1, 5},
                                           ErrorRow{"f(1 2)", "Right parentheses ')' or comma ',' expected", 1, 5},
                                           ErrorRow{".::1", "Anonymous call expected", 1, 4}),
                         testing_support::NameBy(&ErrorRow::text));

// --- recoveries of the permissive mode ---

// The tree and the reports ("LEVEL LINE:COLUMN MESSAGE") of each text are in the golden file.
struct RecoveryRow {
    std::string text;
};
void PrintTo(const RecoveryRow& row, std::ostream* out) { *out << ::testing::PrintToString(row.text); }

class RecoveryTest : public ::testing::TestWithParam<RecoveryRow> {};

TEST_P(RecoveryTest, PresumesAndWarns) {
    testing_support::expectGolden(kGolden, goldenCase<expression_line<Permissive>>(GetParam().text));
}

// In parked inactive code the same trees come out without a single warning.
TEST_P(RecoveryTest, PresumesSilentlyInDisabledCode) {
    const RecoveryRow& row = GetParam();
    const auto outcome = pack<expression_line<Permissive>>(row.text, true);
    ASSERT_TRUE(outcome.matched) << outcome.error;
    EXPECT_EQ(packer_testing::dumpList(outcome.root->children), tree<expression_line<Permissive>>(row.text));
    EXPECT_TRUE(outcome.diagnostics.empty()) << ::testing::PrintToString(reports(outcome));
}

INSTANTIATE_TEST_SUITE_P(
    Presumed, RecoveryTest,
    ::testing::Values(
        RecoveryRow{"a ? b"},
        RecoveryRow{"a ? b; c"},
        RecoveryRow{"(a + b"},
        RecoveryRow{"[1, 2"},
        RecoveryRow{"[1, 2,]"},
        RecoveryRow{"["},
        RecoveryRow{"{a: 1, b}"},
        RecoveryRow{"{a: 1,}"},
        RecoveryRow{"{a:}"},
        RecoveryRow{"{"},
        RecoveryRow{"f(a,)"},
        RecoveryRow{"x."},
        RecoveryRow{"."},
        RecoveryRow{"a +"},
        RecoveryRow{"!"},
        RecoveryRow{"::N"},
        // A qualified method name without "(" becomes a call.
        RecoveryRow{"Class::"},
        RecoveryRow{"x.A::f"}),
    testing_support::NameBy(&RecoveryRow::text));

// --- the constant references' texts ---

TEST(ExpressionRuleTextTest, ConstantReferencesNameTheirRuleAndMode) {
    using namespace compiler::expressions_subpass;
    EXPECT_EQ(compiler::ErrorControl<global_constant<Meticulous>>::message(),
              "Cannot match struct compiler::expressions_subpass::global_constant<struct compiler::Meticulous>");
    EXPECT_EQ(compiler::ErrorControl<global_constant<Permissive>>::message(),
              "Cannot match struct compiler::expressions_subpass::global_constant<struct compiler::Permissive>");
    EXPECT_EQ(compiler::ErrorControl<class_constant<Meticulous>>::message(),
              "Cannot match struct compiler::expressions_subpass::class_constant<struct compiler::Meticulous>");
    EXPECT_EQ(compiler::ErrorControl<class_constant<Permissive>>::message(),
              "Cannot match struct compiler::expressions_subpass::class_constant<struct compiler::Permissive>");
    // The conditional expression's rest is raised only after its own required parts.
    EXPECT_EQ(compiler::ErrorControl<ternary_else<Permissive>>::message(), "Invalid ternary expression");
}

// --- packed expressions of pass 1 ---

TEST(PackedExpressionTest, StrictInstancePacksOnceAndReturnsToTheFirstToken) {
    using compiler::expressions_subpass::packed_expression;
    // The rule matches, leaves the input where it was and links the first token.
    const auto outcome = pack<packed_expression<Meticulous>>("-x + 1 y");
    ASSERT_TRUE(outcome.matched);
    const auto& input = outcome.source->children;
    EXPECT_EQ(outcome.rest, R"x((operator "-" unary) (identifier "x") (operator "+") (integral 1) (identifier "y") (nl @synthetic))x");
    ASSERT_EQ(outcome.root->children.size(), 1u);
    const compiler::TokenPtr first = input.front();
    EXPECT_EQ(first->construct.node(), outcome.root->children.back());
    EXPECT_EQ(first->construct.node()->text(), "+");
    EXPECT_EQ(first->construct.end(), *std::next(input.begin(), 4));  // y
}

TEST(PackedExpressionTest, StrictInstanceFailsWithoutOperand) {
    using compiler::expressions_subpass::packed_expression;
    const auto outcome = pack<packed_expression<Meticulous>>(") x");
    EXPECT_FALSE(outcome.matched);
    EXPECT_TRUE(outcome.error.empty());
    EXPECT_TRUE(outcome.root->children.empty());
    EXPECT_FALSE(outcome.source->children.front()->construct.hasNode());
}

// --- deep nesting ends with the nesting limit's error, not with the stack ---

struct NestingRow {
    std::string opening;  // repeated, each copy on a source line of its own (continued lines)
    int count;
    bool permissive;
    uint64_t line;  // where the operand of level 257 begins
    uint64_t column;
};
void PrintTo(const NestingRow& row, std::ostream* out) { *out << row.opening << (row.permissive ? " permissive" : ""); }

class ExpressionNestingTest : public ::testing::TestWithParam<NestingRow> {};

TEST_P(ExpressionNestingTest, StopsAtTheNestingLimit) {
    const NestingRow& row = GetParam();
    // Line continuations keep one statement line while every opening starts a source line.
    std::string text;
    for (int i = 0; i < row.count; ++i) text += row.opening + "\\\n";
    text += "a";
    const auto outcome = row.permissive ? pack<expression_line<Permissive>>(text) : pack<expression_line<Meticulous>>(text);
    EXPECT_EQ(outcome.error, "Expression contains too many nested expressions");
    EXPECT_EQ(outcome.errorLine, row.line);
    EXPECT_EQ(outcome.errorColumn, row.column);
}

INSTANTIATE_TEST_SUITE_P(Openings, ExpressionNestingTest,
                         ::testing::Values(NestingRow{"(", 100000, false, 257, 1}, NestingRow{"(", 100000, true, 257, 1},
                                           NestingRow{"[", 5000, false, 257, 1}, NestingRow{"[", 5000, true, 257, 1},
                                           NestingRow{"-", 5000, false, 257, 1}, NestingRow{"!", 5000, true, 257, 1},
                                           NestingRow{"f(", 5000, false, 257, 1}, NestingRow{"x[", 5000, true, 257, 1},
                                           // The key of the 256th map is the operand of level 257.
                                           NestingRow{"{a:", 5000, true, 256, 2}, NestingRow{"x ? ", 5000, true, 257, 1},
                                           // The middle operand of the 256th conditional.
                                           NestingRow{"x ? y : ", 5000, false, 256, 5}),
                         testing_support::NameBy(&NestingRow::opening, &NestingRow::count,
                                                 testing_support::Flag(&NestingRow::permissive, "permissive")));

TEST(ExpressionNestingTest, OneLineOfOpeningParentheses) {
    const std::string text = std::string(100000, '(') + "a";
    for (const auto& outcome : {pack<expression_line<Meticulous>>(text), pack<expression_line<Permissive>>(text)}) {
        EXPECT_EQ(outcome.error, "Expression contains too many nested expressions");
        EXPECT_EQ(outcome.errorLine, 1u);
        EXPECT_EQ(outcome.errorColumn, 257u);
    }
}

TEST(ExpressionNestingTest, TheLimitIsTheOperandAtLevel257) {
    const auto nested = [](int depth) {
        std::string text(static_cast<size_t>(depth), '(');
        return text + "a" + std::string(static_cast<size_t>(depth), ')');
    };
    // 255 groups and the innermost operand make 256 levels.
    EXPECT_TRUE(pack<expression_line<Meticulous>>(nested(255)).matched);
    EXPECT_EQ(pack<expression_line<Meticulous>>(nested(256)).error, "Expression contains too many nested expressions");
}

}  // namespace
