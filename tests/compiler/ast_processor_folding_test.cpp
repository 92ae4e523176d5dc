// Constant folding: the operators through the value operators, short-circuit logic, the unary
// operators on every integer width, the walk over declarations and statements, and constant
// references in the object-model mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "common/diagnostic_levels.h"
#include "common/param_name.h"
#include "compiler/ast_processor.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/object_model.h"
#include "fold_test_support.h"
#include "kestro_program_options.h"

namespace {

using namespace fold_testing;
using compiler::AST_Processor;
using compiler::KeywordId;
using compiler::OperatorId;

// The two kinds of failure are kept apart because the folding code throws different exceptions: a
// zero divisor ends in a CompilerFileError, while a result that cannot become a literal ends in a
// CompilerError.
enum class Outcome { Folded, Error, FileError };

// Lets the tests compare names, so that a failure prints "folded" or "CompilerError" instead of a
// bare enum value.
std::string outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Folded: return "folded";
    case Outcome::Error: return "CompilerError";
    case Outcome::FileError: return "CompilerFileError";
    }
    return "?";
}

const std::string kRoot;
const std::string kStart = "main.k";
// Takes the addresses of the two strings above, which must stay defined before it: globals of one
// file are constructed in the order of their definitions.
const AST_Processor::MinimalConstantResolver kResolver(&kRoot, &kStart);

// Folds `node` and tells how the run ended; the diagnostics go to `lines`.
Outcome fold(const TokenPtr& node, std::vector<std::string>& lines, bool full = false,
             const AST_Processor::ConstantResolver* resolver = &kResolver) {
    // Collects the diagnostics of this one run. The capture is local, so the reports must be
    // copied out before the function returns.
    testing_support::DiagnosticCapture capture;
    AST_Processor processor(resolver, full);
    Outcome outcome = Outcome::Folded;
    // Only the two compiler exceptions count as outcomes. Another exception leaves this helper and
    // fails the test that called it.
    try {
        processor.simplifyConstantExpressions(node);
    } catch (const compiler::CompilerError&) {
        outcome = Outcome::Error;
    } catch (const compiler::CompilerFileError&) {
        outcome = Outcome::FileError;
    }
    // Runs after a fold and after an exception alike, since the report is made before the throw.
    // The assignment replaces what an earlier run left in the vector. A line reads, for example,
    // "5 1:5 Division by zero".
    lines = testing_support::reportLines(capture.captured());
    return outcome;
}

using DiagnosticLevel = testing_support::DiagnosticLevels;

// --- binary operators ---

struct BinaryRow {
    uint32_t op;
    core::Var left;
    core::Var right;
    std::string result;  // the dump of the folded node, or the report "LEVEL LINE:COLUMN TEXT"
    // Folded by default, so only the rows that expect a failure name an outcome.
    Outcome outcome = Outcome::Folded;
};

class BinaryFolding : public testing::TestWithParam<BinaryRow> {};

TEST_P(BinaryFolding, FoldsOrReports) {
    const BinaryRow& row = GetParam();
    // The left operand is at column 1, the operator at 5 and the right operand at 9. A report at
    // 1:5 therefore points at the operator and not at one of its operands.
    const TokenPtr node = op(row.op, {lit(row.left, 1), lit(row.right, 9)}, 5);
    // The local keeps the file token alive during the fold, because a token holds its parent only
    // weakly.
    const TokenPtr file = inFile(node);
    std::vector<std::string> lines;
    const Outcome outcome = fold(node, lines);
    EXPECT_EQ(outcomeName(outcome), outcomeName(row.outcome));
    if (row.outcome == Outcome::Folded) {
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(dump(node), row.result);
        // The expression stays reachable as the literal's original.
        const TokenPtr original = node->findRole("original");
        ASSERT_TRUE(original);
        EXPECT_EQ(original->kind, TokenKind::Operator);
        // The original keeps the operator and both operands, so the source form of a folded
        // expression can still be read from the tree.
        EXPECT_EQ(original->id, row.op);
        EXPECT_EQ(original->children.size(), 2u);
        EXPECT_EQ(file->children.front(), node);
    } else {
        // Compares the whole list, so a failure must give exactly one report.
        EXPECT_EQ(lines, std::vector<std::string>{row.result});
        EXPECT_EQ(node->kind, TokenKind::Operator);  // the node is left as it was
    }
}

// Operands of type uint64, which the dump writes without a suffix: "(integral 9)". Other types are
// marked, as in "(integral -5:i32)".
const uint64_t k7 = 7, k2 = 2, k3 = 3, k0 = 0;

// Integral division truncates, so 7 / 2 is 3, and 7 >> 2 is 1. The bit rows use 12 (1100) and 10
// (1010): XOR gives 6 (0110) and AND gives 8 (1000). The row 2 - 7 uses int32 and keeps that type,
// giving -5:i32. A float64 with an integer, 1.5 + 2, gives the float64 3.5.
INSTANTIATE_TEST_SUITE_P(
    AllOperators, BinaryFolding,
    testing::Values(
        BinaryRow{OperatorId::Plus, core::Var(k7), core::Var(k2), "(integral 9)"},
        BinaryRow{OperatorId::Minus, core::Var(int32_t(2)), core::Var(int32_t(7)), "(integral -5:i32)"},
        BinaryRow{OperatorId::Multiply, core::Var(k7), core::Var(k3), "(integral 21)"},
        BinaryRow{OperatorId::Divide, core::Var(k7), core::Var(k2), "(integral 3)"},
        BinaryRow{OperatorId::Modulo, core::Var(k7), core::Var(k3), "(integral 1)"},
        BinaryRow{OperatorId::ShiftLeft, core::Var(k3), core::Var(k2), "(integral 12)"},
        BinaryRow{OperatorId::ShiftRight, core::Var(k7), core::Var(k2), "(integral 1)"},
        BinaryRow{OperatorId::BitOr, core::Var(uint64_t(12)), core::Var(k3), "(integral 15)"},
        BinaryRow{OperatorId::BitXor, core::Var(uint64_t(12)), core::Var(uint64_t(10)), "(integral 6)"},
        BinaryRow{OperatorId::BitAnd, core::Var(uint64_t(12)), core::Var(uint64_t(10)), "(integral 8)"},
        BinaryRow{OperatorId::Plus, core::Var(1.5), core::Var(k2), "(float 3.5:f64)"},
        BinaryRow{OperatorId::Equal, core::Var(k7), core::Var(k7), "(bool true)"},
        BinaryRow{OperatorId::NotEqual, core::Var(k7), core::Var(k7), "(bool false)"},
        BinaryRow{OperatorId::Less, core::Var(k2), core::Var(k7), "(bool true)"},
        BinaryRow{OperatorId::LessEqual, core::Var(k7), core::Var(k2), "(bool false)"},
        BinaryRow{OperatorId::Greater, core::Var(k7), core::Var(k2), "(bool true)"},
        BinaryRow{OperatorId::GreaterEqual, core::Var(k2), core::Var(k2), "(bool true)"},
        BinaryRow{OperatorId::ApproxEqual, core::Var(1.0), core::Var(1.0), "(bool true)"},
        BinaryRow{OperatorId::NotApproxEqual, core::Var(1.0), core::Var(2.0), "(bool true)"},
        BinaryRow{OperatorId::ApproxLess, core::Var(1.0), core::Var(2.0), "(bool true)"},
        BinaryRow{OperatorId::LessOrApproxEqual, core::Var(2.0), core::Var(1.0), "(bool false)"},
        BinaryRow{OperatorId::ApproxGreater, core::Var(2.0), core::Var(1.0), "(bool true)"},
        BinaryRow{OperatorId::GreaterOrApproxEqual, core::Var(1.0), core::Var(1.0), "(bool true)"},
        BinaryRow{OperatorId::Equal, core::Var("ab"), core::Var("ab"), "(bool true)"},
        // Zero divisors, integral and real, are refused before the operator runs.
        BinaryRow{OperatorId::Divide, core::Var(k7), core::Var(k0), "5 1:5 Division by zero", Outcome::FileError},
        BinaryRow{OperatorId::Modulo, core::Var(k7), core::Var(k0), "5 1:5 Division by zero", Outcome::FileError},
        BinaryRow{OperatorId::Divide, core::Var(1.0), core::Var(0.0), "5 1:5 Division by zero", Outcome::FileError},
        // An operator that does not apply to the operand types.
        BinaryRow{OperatorId::Minus, core::Var(true), core::Var(k2), "5 1:5 Cannot apply operator - to 'true' and '2'",
                  Outcome::FileError},
        BinaryRow{OperatorId::ShiftLeft, core::Var(true), core::Var(1.5),
                  "5 1:5 Cannot apply operator << to 'true' and '1.5'", Outcome::FileError},
        // The bitwise operators leave an inapplicable pair to the literal substitution.
        BinaryRow{OperatorId::BitOr, core::Var("ab"), core::Var(k2), "5 1:5 Cannot apply operator `|`",
                  Outcome::Error}),
    testing_support::NameBy([](const BinaryRow& row) { return compiler::Token::operatorText(row.op); },
                            &BinaryRow::left, &BinaryRow::right));

TEST(Folding, NestedExpressionsFoldInsideOut) {
    // 2 * 3 + 1
    const TokenPtr times = op(OperatorId::Multiply, {lit(core::Var(k2), 1), lit(core::Var(k3), 5)}, 3);
    // The product is an operand of the sum, so it has to become the literal 6 before the sum can
    // be calculated as 6 + 1 = 7. The fold is started at the outer node only.
    const TokenPtr plus = op(OperatorId::Plus, {times, lit(core::Var(uint64_t(1)), 9)}, 7);
    const TokenPtr file = inFile(plus);
    std::vector<std::string> lines;
    EXPECT_EQ(fold(plus, lines), Outcome::Folded);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(dump(plus), "(integral 7)");
    const TokenPtr original = plus->findRole("original");
    ASSERT_TRUE(original);
    // By the time the sum is kept as the original, its left operand is already folded, so it shows
    // 6 and not the product. The product is one step further, under the "original" of that
    // operand.
    EXPECT_EQ(dump(original), "(operator \"+\" (integral 6) (integral 1))");
    const TokenPtr innerOriginal = original->children.front()->findRole("original");
    ASSERT_TRUE(innerOriginal);
    EXPECT_EQ(dump(innerOriginal), "(operator \"*\" (integral 2) (integral 3))");
}

// A name is no error for the folding: the run ends normally, the outer operator stays and only its
// right operand is replaced, here by 2 + 3 = 5.
TEST(Folding, OperandsThatAreNotLiteralsKeepTheNode) {
    // x + (1 + 2): the right side folds, the node stays.
    const TokenPtr node = op(OperatorId::Plus,
                             {ident("x"), op(OperatorId::Plus, {lit(core::Var(k2)), lit(core::Var(k3))})});
    const TokenPtr file = inFile(node);
    std::vector<std::string> lines;
    EXPECT_EQ(fold(node, lines), Outcome::Folded);
    EXPECT_EQ(dump(node), "(operator \"+\" (identifier \"x\") (integral 5))");
}

TEST(Folding, TheFirstErrorEndsTheRunAndEarlierFoldsStay) {
    // (1 + 2, 1 / 0, 3 * 3): the comma list is folded child by child until the division fails.
    const TokenPtr first = op(OperatorId::Plus, {lit(core::Var(uint64_t(1))), lit(core::Var(k2))});
    // Kept in its own variable, like the first child, so that the test can inspect it after the
    // run has failed.
    const TokenPtr third = op(OperatorId::Multiply, {lit(core::Var(k3)), lit(core::Var(k3))});
    const TokenPtr node =
        op(OperatorId::Comma,
           {first, op(OperatorId::Divide, {lit(core::Var(uint64_t(1))), lit(core::Var(k0))}, 4), third});
    const TokenPtr file = inFile(node);
    std::vector<std::string> lines;
    // The exception leaves the walk at the second child. The report is at 1:4, the column given to
    // the division.
    EXPECT_EQ(fold(node, lines), Outcome::FileError);
    EXPECT_EQ(lines, std::vector<std::string>{"5 1:4 Division by zero"});
    // The run is not undone on failure: 1 + 2 has already become 3 and stays so. Code that catches
    // the exception must expect a partly folded tree.
    EXPECT_EQ(dump(first), "(integral 3)");
    // The product of two literals would have folded to 9 if the walk had reached it.
    EXPECT_EQ(third->kind, TokenKind::Operator);
}

// --- short-circuit logic ---

enum class Side { True, False, Name };

// The side's name in the names of the cases.
const char* sideName(Side side) {
    switch (side) {
    case Side::True: return "true";
    case Side::False: return "false";
    case Side::Name: break;
    }
    return "name";
}

// Makes a new token on each call, since folding changes tokens in place. Name stands for an
// operand whose truth is not known while compiling.
TokenPtr sideToken(Side side) {
    switch (side) {
    case Side::True: return lit(core::Var(true));
    case Side::False: return lit(core::Var(false));
    case Side::Name: return ident("x");
    }
    // Reached only by a value outside the enumeration, as each enumerator returns above.
    return TokenPtr();
}

struct ShortCircuitRow {
    uint32_t op;
    Side left;
    Side right;
    std::string result;  // dump of the node afterwards
    // True where the literal on the right decides the result although the left side is a name: x
    // && false and x || true.
    bool warns;
};

class ShortCircuit : public testing::TestWithParam<ShortCircuitRow> {};

// Each row ends in Folded, including the ones that keep the operator, because an undecided
// expression is not an error.
TEST_P(ShortCircuit, FoldsWhatIsDecided) {
    const ShortCircuitRow& row = GetParam();
    // Sets the level of the warning before the fold. The 4 is the same number that the expected
    // line "4 1:3 ..." begins with.
    DiagnosticLevel level(ProgramOptions::BackwardShortCircuitLogic, 4);
    const TokenPtr node = op(row.op, {sideToken(row.left), sideToken(row.right)}, 3);
    const TokenPtr file = inFile(node);
    std::vector<std::string> lines;
    EXPECT_EQ(fold(node, lines), Outcome::Folded);
    EXPECT_EQ(dump(node), row.result);
    // The warning is placed at column 3, the operator's. Rows without a warning compare with an
    // empty list, so an unexpected report fails as well.
    const std::vector<std::string> expected =
        row.warns ? std::vector<std::string>{"4 1:3 Backward short-circuit logic"} : std::vector<std::string>{};
    EXPECT_EQ(lines, expected);
}

// The two expressions that stay although one side is a literal: x && true and x || false depend on
// x alone, yet they are not reduced to the bare name.
const std::string kAnd = "(operator \"&&\" (identifier \"x\") (bool true))";
const std::string kOrFalse = "(operator \"||\" (identifier \"x\") (bool false))";

// A literal on the left that decides the result settles it at once: false && x is false. Two
// literals are calculated without a warning, even where the right one decides, as in true &&
// false. In true && x the left side decides nothing, so the operator stays.
INSTANTIATE_TEST_SUITE_P(
    Table, ShortCircuit,
    testing::Values(ShortCircuitRow{OperatorId::LogicalAnd, Side::False, Side::Name, "(bool false)", false},
                    ShortCircuitRow{OperatorId::LogicalAnd, Side::True, Side::False, "(bool false)", false},
                    ShortCircuitRow{OperatorId::LogicalAnd, Side::Name, Side::False, "(bool false)", true},
                    ShortCircuitRow{OperatorId::LogicalAnd, Side::True, Side::True, "(bool true)", false},
                    ShortCircuitRow{OperatorId::LogicalAnd, Side::Name, Side::True, kAnd, false},
                    ShortCircuitRow{OperatorId::LogicalAnd, Side::True, Side::Name,
                                    "(operator \"&&\" (bool true) (identifier \"x\"))", false},
                    ShortCircuitRow{OperatorId::LogicalOr, Side::True, Side::Name, "(bool true)", false},
                    ShortCircuitRow{OperatorId::LogicalOr, Side::False, Side::True, "(bool true)", false},
                    ShortCircuitRow{OperatorId::LogicalOr, Side::Name, Side::True, "(bool true)", true},
                    ShortCircuitRow{OperatorId::LogicalOr, Side::False, Side::False, "(bool false)", false},
                    ShortCircuitRow{OperatorId::LogicalOr, Side::Name, Side::False, kOrFalse, false}),
    testing_support::NameBy([](const ShortCircuitRow& row) { return compiler::Token::operatorText(row.op); },
                            [](const ShortCircuitRow& row) { return sideName(row.left); },
                            [](const ShortCircuitRow& row) { return sideName(row.right); }));

// The option controls only the report and not the folding: x && false becomes false at level 0 as
// well. At 3 and 5 the diagnostic takes over the level of the option. Level 5 does not turn it
// into an exception here, since the call below has no handler and the test would fail.
TEST(Folding, TheBackwardShortCircuitWarningFollowsItsOption) {
    for (const int32_t optionLevel : {0, 3, 5}) {
        DiagnosticLevel level(ProgramOptions::BackwardShortCircuitLogic, optionLevel);
        const TokenPtr node = op(OperatorId::LogicalAnd, {ident("x"), lit(core::Var(false))}, 3);
        const TokenPtr file = inFile(node);
        // A new capture in each round, so the count of diagnostics belongs to one level only.
        testing_support::DiagnosticCapture capture;
        AST_Processor(&kResolver).simplifyConstantExpressions(node);
        EXPECT_EQ(dump(node), "(bool false)") << optionLevel;
        // Uses the full diagnostics instead of the text lines from fold(), because the code of the
        // warning is checked too.
        const auto diagnostics = capture.diagnostics();
        if (optionLevel == 0) {
            EXPECT_TRUE(diagnostics.empty());
            // Nothing was reported at level 0, so the checks on element 0 below must not run.
            continue;
        }
        ASSERT_EQ(diagnostics.size(), 1u) << optionLevel;
        EXPECT_EQ(diagnostics[0].level, static_cast<uint32_t>(optionLevel));
        // The code stays the same whatever level the option gives the diagnostic.
        EXPECT_EQ(diagnostics[0].code.toStdString(), "diag-backward-short-circuit-logic");
    }
}

// --- unary operators ---

struct UnaryRow {
    uint32_t op;
    core::Var operand;
    std::string result;  // dump of the node afterwards (with noise), or the one report
    // Folded unless the row says otherwise, as in BinaryRow.
    Outcome outcome = Outcome::Folded;
};

class UnaryFolding : public testing::TestWithParam<UnaryRow> {};

TEST_P(UnaryFolding, FoldsOrReports) {
    const UnaryRow& row = GetParam();
    // The operator is at column 1 and its operand at 2. Reports about an unsuitable operand point
    // at 1:2, while a result that cannot become a literal is reported at the operator, 1:1.
    const TokenPtr node = op(row.op, {lit(row.operand, 2)}, 1);
    const TokenPtr file = inFile(node);
    std::vector<std::string> lines;
    EXPECT_EQ(outcomeName(fold(node, lines)), outcomeName(row.outcome));
    if (row.outcome == Outcome::Folded) {
        EXPECT_TRUE(lines.empty());
        // The noise is dumped only for the unary plus, which leaves its operator token behind as
        // noise of the operand: "(integral 5 ~(operator "+" unary))".
        EXPECT_EQ(dump(node, row.op == OperatorId::UnaryPlus), row.result);
    } else {
        EXPECT_EQ(lines, std::vector<std::string>{row.result});
    }
}

// 9223372036854775808, one more than the largest int64. Its negation is exactly the smallest
// int64, so it is the last uint64 value that can be negated.
constexpr uint64_t kTwoTo63 = uint64_t(1) << 63;

// The result type follows the value: uint32 7 gives -7 as int32, but 3000000000 gives -3000000000,
// which is below the int32 minimum of -2147483648 and becomes int64. Negating the int32 minimum
// gives 2147483648, also int64. An int64 has no wider type to go to, so negating its minimum is an
// error.
INSTANTIATE_TEST_SUITE_P(
    EveryWidth, UnaryFolding,
    testing::Values(
        // Negation works from the operand's value; 32 bits and less give int32 when it fits.
        UnaryRow{OperatorId::UnaryMinus, core::Var(uint8_t(200)), "(integral -200:i32)"},
        UnaryRow{OperatorId::UnaryMinus, core::Var(int8_t(-128)), "(integral 128:i32)"},
        UnaryRow{OperatorId::UnaryMinus, core::Var(uint16_t(40000)), "(integral -40000:i32)"},
        UnaryRow{OperatorId::UnaryMinus, core::Var(int16_t(-300)), "(integral 300:i32)"},
        UnaryRow{OperatorId::UnaryMinus, core::Var(uint32_t(7)), "(integral -7:i32)"},
        UnaryRow{OperatorId::UnaryMinus, core::Var(uint32_t(3000000000u)), "(integral -3000000000:i64)"},
        UnaryRow{OperatorId::UnaryMinus, core::Var(int32_t(5)), "(integral -5:i32)"},
        UnaryRow{OperatorId::UnaryMinus, core::Var(std::numeric_limits<int32_t>::min()), "(integral 2147483648:i64)"},
        UnaryRow{OperatorId::UnaryMinus, core::Var(uint64_t(5)), "(integral -5:i64)"},
        UnaryRow{OperatorId::UnaryMinus, core::Var(kTwoTo63), "(integral -9223372036854775808:i64)"},
        UnaryRow{OperatorId::UnaryMinus, core::Var(kTwoTo63 + 1),
                 "5 1:2 Value '9223372036854775809' is to big to be cast to type `int64`", Outcome::FileError},
        UnaryRow{OperatorId::UnaryMinus, core::Var(int64_t(-7)), "(integral 7:i64)"},
        UnaryRow{OperatorId::UnaryMinus, core::Var(std::numeric_limits<int64_t>::min()),
                 "5 1:2 Value '-9223372036854775808' is to big to be cast to type `int64`", Outcome::FileError},
        UnaryRow{OperatorId::UnaryMinus, core::Var(1.5f), "(float -1.5:f32)"},
        UnaryRow{OperatorId::UnaryMinus, core::Var(2.5), "(float -2.5:f64)"},
        UnaryRow{OperatorId::UnaryMinus, core::Var("s\n"),
                 "5 1:2 Cannot apply unary operator - to a string literal 's\\n'", Outcome::FileError},
        UnaryRow{OperatorId::UnaryMinus, core::Var(true),
                 "5 1:2 Cannot apply unary operator - to a boolean literal 'true'", Outcome::FileError},
        UnaryRow{OperatorId::UnaryMinus, core::Var(), "5 1:2 Cannot apply unary operator - to a null literal",
                 Outcome::FileError},
        UnaryRow{OperatorId::UnaryPlus, core::Var(uint64_t(5)), "(integral 5 ~(operator \"+\" unary))"},
        UnaryRow{OperatorId::UnaryPlus, core::Var("s"), "5 1:2 Cannot apply unary operator + to a string literal 's'",
                 Outcome::FileError},
        UnaryRow{OperatorId::UnaryPlus, core::Var(false),
                 "5 1:2 Cannot apply unary operator + to a boolean literal 'false'", Outcome::FileError},
        UnaryRow{OperatorId::UnaryPlus, core::Var(), "5 1:2 Cannot apply unary operator + to a null literal",
                 Outcome::FileError},
        UnaryRow{OperatorId::Not, core::Var(), "(bool true)"},
        UnaryRow{OperatorId::Not, core::Var(uint64_t(0)), "(bool true)"},
        UnaryRow{OperatorId::Not, core::Var(2.5), "(bool false)"},
        UnaryRow{OperatorId::Not, core::Var(true), "(bool false)"},
        UnaryRow{OperatorId::BitNot, core::Var(int32_t(0)), "(integral -1:i32)"},
        UnaryRow{OperatorId::BitNot, core::Var("s"), "5 1:1 Cannot apply operator `~`", Outcome::Error},
        UnaryRow{OperatorId::LeftParen, core::Var(uint64_t(5)), "(integral 5)"},
        // A null value cannot become a literal again.
        UnaryRow{OperatorId::LeftParen, core::Var(), "5 1:1 Cannot apply operator `(`", Outcome::Error}),
    testing_support::NameBy([](const UnaryRow& row) { return compiler::Token::operatorText(row.op); },
                            &UnaryRow::operand));

// The test does not fix which texts count as true. It only demands that the folded result is the
// opposite of what the general conversion of the same text to bool gives, so the two cannot drift
// apart.
TEST(Folding, NotOfAStringFollowsTheTextConversion) {
    for (const char* text : {"", "true", "0", "abc"}) {
        const TokenPtr node = op(OperatorId::Not, {lit(core::Var(text))});
        const TokenPtr file = inFile(node);
        std::vector<std::string> lines;
        EXPECT_EQ(fold(node, lines), Outcome::Folded);
        // Asserted first, so that the value is read as a truth only if the node did become a
        // boolean.
        ASSERT_EQ(node->kind, TokenKind::BooleanLiteral) << text;
        EXPECT_EQ(core::cast::to<bool>(node->value, false), !core::cast::to<bool>(core::Var(text), false)) << text;
    }
}

TEST(Folding, UnaryMinusOfAFoldedMinimumOverflows) {
    // -(-9223372036854775808): the inner fold gives the smallest int64, the outer one has no result.
    const TokenPtr inner = op(OperatorId::UnaryMinus, {lit(core::Var(kTwoTo63), 3)}, 2);
    // The literal is at column 3, the inner minus at 2 and the outer one at 1. The expected 1:2 is
    // the position of the inner node, which it keeps after it has become a literal.
    const TokenPtr outer = op(OperatorId::UnaryMinus, {inner}, 1);
    const TokenPtr file = inFile(outer);
    std::vector<std::string> lines;
    EXPECT_EQ(fold(outer, lines), Outcome::FileError);
    EXPECT_EQ(lines,
              std::vector<std::string>{"5 1:2 Value '-9223372036854775808' is to big to be cast to type `int64`"});
}

// The operand is not a literal, but the plus is removed all the same: the node takes over the
// identity of the name, and the operator survives only as noise.
TEST(Folding, UnaryPlusOfANameBecomesTheName) {
    const TokenPtr node = op(OperatorId::UnaryPlus, {ident("x", 2)}, 1);
    const TokenPtr file = inFile(node);
    std::vector<std::string> lines;
    EXPECT_EQ(fold(node, lines), Outcome::Folded);
    EXPECT_EQ(dump(node, true), "(identifier \"x\" ~(operator \"+\" unary))");
    // The node is changed in place, so the file's child is still the same object and pointers to
    // it remain usable.
    EXPECT_EQ(file->children.front(), node);
    // The noise token must name the changed node as its parent. The link is weak, hence the
    // lock().
    EXPECT_EQ(node->noise.front()->parent.lock(), node);
}

// Both parts are walked and 1 + 1 becomes 2, but the condition does not select a branch, even when
// it is the literal true. The "?" and ":" operators stay in the tree.
TEST(Folding, TheTernaryIsNotEvaluated) {
    // true ? 1 + 1 : 2
    const TokenPtr node =
        op(OperatorId::Question,
           {lit(core::Var(true)),
            op(OperatorId::Colon, {op(OperatorId::Plus, {lit(core::Var(uint64_t(1))), lit(core::Var(uint64_t(1)))}),
                                   lit(core::Var(k2))})});
    const TokenPtr file = inFile(node);
    std::vector<std::string> lines;
    EXPECT_EQ(fold(node, lines), Outcome::Folded);
    EXPECT_EQ(dump(node), "(operator \"?\" (bool true) (operator \":\" (integral 2) (integral 2)))");
}

// --- the walk over statements and declarations ---

TokenPtr onePlusOne() { return op(OperatorId::Plus, {lit(core::Var(uint64_t(1))), lit(core::Var(uint64_t(1)))}); }

// One construct and the tree expected after folding it. The sum 1 + 1 serves as a probe: where the
// walk has been it reads "(integral 2)", and elsewhere the operator is still there.
struct WalkRow {
    std::string name;
    // A function and not a ready token, because folding changes the tree in place and each run
    // needs a new one. Lambdas without captures convert to this pointer type.
    TokenPtr (*build)();
    // True for the object-model mode and false for the per-file mode. It changes what happens to a
    // method's body.
    bool full;
    std::string result;
};

class FoldingWalk : public testing::TestWithParam<WalkRow> {};

// A child that is skipped is not an error, so each row must end in Folded without a report. Only
// the dump tells which children were visited.
TEST_P(FoldingWalk, VisitsWhatTheConstructAllows) {
    const WalkRow& row = GetParam();
    const TokenPtr node = row.build();
    const TokenPtr file = inFile(node);
    std::vector<std::string> lines;
    EXPECT_EQ(fold(node, lines, row.full), Outcome::Folded) << row.name;
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(dump(node), row.result) << row.name;
}

// Joined into the method rows with +, which is why these are std::string objects and not plain
// literals.
const std::string kBody2 = "(body (integral 2))";
const std::string kBodyUnfolded = "(body (operator \"+\" (integral 1) (integral 1)))";

// Which child is folded depends on its position. A local declaration needs three children, type,
// name and value; with two there is no value, so the second stays as it is. In a property the
// second child is folded as a value but skipped as a body. A method's body is folded per file and
// left alone in full mode.
INSTANTIATE_TEST_SUITE_P(
    Constructs, FoldingWalk,
    testing::Values(
        WalkRow{"body", [] { return bare(TokenKind::Body, {onePlusOne()}); }, false, kBody2},
        WalkRow{"local with a value",
                [] { return bare(TokenKind::Local, {ident("int"), ident("a"), onePlusOne()}); }, false,
                "(local (identifier \"int\") (identifier \"a\") (integral 2))"},
        WalkRow{"local without a value", [] { return bare(TokenKind::Local, {ident("int"), onePlusOne()}); }, false,
                "(local (identifier \"int\") (operator \"+\" (integral 1) (integral 1)))"},
        WalkRow{"if", [] { return keyword(KeywordId::If, {onePlusOne()}); }, false, "(keyword \"if\" (integral 2))"},
        WalkRow{"define skips type and name",
                [] { return keyword(KeywordId::Define, {onePlusOne(), onePlusOne(), onePlusOne()}); }, false,
                "(keyword \"define\" (operator \"+\" (integral 1) (integral 1)) "
                "(operator \"+\" (integral 1) (integral 1)) (integral 2))"},
        WalkRow{"tween skips the target",
                [] { return keyword(KeywordId::Tween, {onePlusOne(), onePlusOne()}); }, false,
                "(keyword \"tween\" (operator \"+\" (integral 1) (integral 1)) (integral 2))"},
        WalkRow{"loop in folds the collection only",
                [] {
                    // Three equal sums in three places show which child the walk takes. Only the
                    // second child becomes 2; the one inside "in" and the last child keep their
                    // operators. In a loop without "in", both children are folded.
                    return keyword(KeywordId::Loop,
                                   {keyword(KeywordId::In, {onePlusOne()}), onePlusOne(), onePlusOne()});
                },
                false,
                "(keyword \"loop\" (keyword \"in\" (operator \"+\" (integral 1) (integral 1))) (integral 2) "
                "(operator \"+\" (integral 1) (integral 1)))"},
        WalkRow{"loop", [] { return keyword(KeywordId::Loop, {onePlusOne(), onePlusOne()}); }, false,
                "(keyword \"loop\" (integral 2) (integral 2))"},
        WalkRow{"method body per file",
                [] { return keyword(KeywordId::Method, {ident("m"), bare(TokenKind::Body, {onePlusOne()})}); }, false,
                "(keyword \"method\" (identifier \"m\") " + kBody2 + ")"},
        WalkRow{"method body in full mode",
                [] { return keyword(KeywordId::Method, {ident("m"), bare(TokenKind::Body, {onePlusOne()})}); }, true,
                "(keyword \"method\" (identifier \"m\") " + kBodyUnfolded + ")"},
        WalkRow{"property value", [] { return keyword(KeywordId::Property, {ident("p"), onePlusOne()}); }, false,
                "(keyword \"property\" (identifier \"p\") (integral 2))"},
        WalkRow{"property body",
                [] { return keyword(KeywordId::Property, {ident("p"), bare(TokenKind::Body, {onePlusOne()})}); }, false,
                "(keyword \"property\" (identifier \"p\") " + kBodyUnfolded + ")"},
        WalkRow{"constant",
                [] { return keyword(KeywordId::Constant, {ident("int"), ident("A"), onePlusOne()}); }, false,
                "(keyword \"constant\" (identifier \"int\") (identifier \"A\") (integral 2))"},
        WalkRow{"other keywords stop", [] { return keyword(KeywordId::Exitloop, {onePlusOne()}); }, false,
                "(keyword \"exitloop\" (operator \"+\" (integral 1) (integral 1)))"},
        WalkRow{"member access folds the object side",
                [] { return op(OperatorId::Dot, {onePlusOne(), onePlusOne()}); }, false,
                "(operator \".\" (integral 2) (operator \"+\" (integral 1) (integral 1)))"},
        WalkRow{"assignment folds both sides", [] { return op(OperatorId::Assign, {ident("a"), onePlusOne()}); }, false,
                "(operator \"=\" (identifier \"a\") (integral 2))"},
        WalkRow{"call folds callee and arguments",
                [] {
                    // The callee is a member access, so the rule for the dot holds inside the call
                    // too: its object side becomes 2 and the name after the dot stays. The
                    // arguments are folded as well.
                    return op(OperatorId::Call,
                              {op(OperatorId::Dot, {onePlusOne(), ident("f")}),
                               op(OperatorId::Arguments, {onePlusOne()})});
                },
                false,
                "(operator \"call\" (operator \".\" (integral 2) (identifier \"f\")) "
                "(operator \"arguments\" (integral 2)))"},
        WalkRow{"increment stops", [] { return op(OperatorId::Increment, {onePlusOne()}); }, false,
                "(operator \"++\" (operator \"+\" (integral 1) (integral 1)))"}),
    testing_support::NameBy(&WalkRow::name, testing_support::Flag(&WalkRow::full, "full")));

// The constant becomes the int64 literal 1 during the same walk, before the comparison looks at
// its operands, so one run is enough to reach true.
TEST(Folding, CompileTimeConstantsAreResolvedOnTheWay) {
    // #line == 1, with the constant on line 1.
    const TokenPtr node = op(OperatorId::Equal, {ctConstant("#line", 1), lit(core::Var(int64_t(1)))}, 7);
    const TokenPtr file = inFile(node);
    std::vector<std::string> lines;
    EXPECT_EQ(fold(node, lines), Outcome::Folded);
    EXPECT_EQ(dump(node), "(bool true)");
}

// The error is reported at level 5, but the run goes on and ends normally. Folded therefore does
// not mean that no errors were reported. The constant is still no literal, so the sum keeps its
// operator.
TEST(Folding, ALateConstantInThePerFileModeIsReportedWithoutException) {
    const TokenPtr node = op(OperatorId::Plus, {ctConstant("#method_name", 3), lit(core::Var("x"))}, 1);
    const TokenPtr file = inFile(node);
    std::vector<std::string> lines;
    EXPECT_EQ(fold(node, lines), Outcome::Folded);
    EXPECT_EQ(lines, std::vector<std::string>{"5 1:3 Unresolved compile-time constant '#method_name'"});
    EXPECT_EQ(node->kind, TokenKind::Operator);
}

// --- constant references (object-model mode) ---

// The constants are the resolver's: the object model's resolver finds them in the installed
// library, the per-file one knows none even while a library is installed.
class ConstantReferences : public testing::Test {
protected:
    // Fills the library that the tests look names up in: two classes, one deriving from the other,
    // a primitive type and a constant that belongs to no class.
    ConstantReferences() {
        const object_model::ClassPtr shape = library.addClass("Shape");
        shape->constants["SIDES"] = valued("SIDES", core::Var(int32_t(4)));
        // The second argument makes Shape the base class, so that Box::SIDES can only be found by
        // looking further up than Box.
        const object_model::ClassPtr box = library.addClass("Box", shape);
        box->constants["SIZE"] = valued("SIZE", core::Var(int32_t(3)));
        // Unlike the constants made with valued(), this one gets a name but no value. A lookup
        // finds it and then fails with "cannot be calculated" instead of "not found".
        auto pending = std::make_shared<om_testing::ConstantT>(compiler::TokenPtr());
        pending->name = "LATER";
        box->constants["LATER"] = pending;
        // A type name that exists but is no class. A reference through it is refused with the same
        // message as an unknown name.
        library.addPrimitive("int");
        library.addConstant("LIMIT", valued("LIMIT", core::Var("max")));
    }

    // TYPE::NAME at columns 1 (type), 5 (::) and 7 (name).
    static TokenPtr reference(const std::string& type, const std::string& name) {
        // Each part has a column of its own, so a report shows which part it blames: 1 for the
        // type, 5 for the operator and 7 for the name.
        return op(OperatorId::ScopeResolution, {ident(type, 1), ident(name, 7)}, 5);
    }

    // gtest makes a new fixture object for each test, so each test starts with the library as the
    // constructor fills it.
    MapTypeLibrary library;
    const compiler::ObjectModel::FullConstantResolver resolver{&kRoot, &kStart};
};

// The mode decides, not the form of the expression: per file the reference is kept without an
// error for the later phase, and in full mode it becomes the literal of the constant's value.
TEST_F(ConstantReferences, FoldOnlyInTheObjectModelMode) {
    struct Row {
        std::string type, name, result;
    };
    const Row rows[] = {
        {"Box", "SIZE", "(integral 3:i32)"},
        {"Box", "SIDES", "(integral 4:i32)"},  // found in the base class
        {"", "LIMIT", "(string \"max\")"},
    };
    for (const Row& row : rows) {
        // The reference is built twice, since folding one in place would leave nothing for the
        // second run.
        const TokenPtr perFile = reference(row.type, row.name);
        const TokenPtr full = reference(row.type, row.name);
        // Holds both file tokens until the end of the round, because the nodes refer to their
        // parents only weakly.
        const TokenPtr files[] = {inFile(perFile), inFile(full)};
        std::vector<std::string> lines;
        EXPECT_EQ(fold(perFile, lines, false), Outcome::Folded);
        EXPECT_EQ(perFile->kind, TokenKind::Operator) << row.name;
        EXPECT_EQ(fold(full, lines, true, &resolver), Outcome::Folded);
        EXPECT_TRUE(lines.empty());
        // The literal keeps the type of the constant: an int32 value shows up as 3:i32 and a text
        // as a string literal.
        EXPECT_EQ(dump(full), row.result);
    }
}

TEST_F(ConstantReferences, ThePerFileResolverKnowsNoConstants) {
    struct Row {
        // May be null. The processor then gives the same reports as with the per-file resolver,
        // which knows no constants.
        const AST_Processor::ConstantResolver* resolver;
        std::string type, name, report;
    };
    // With a class name the lookup already fails at the type, column 1. Without one there is no
    // type to blame, so the report is about the constant, at column 5.
    const Row rows[] = {
        {&kResolver, "Box", "SIZE", "5 1:1 Invalid type `Box`"},
        {&kResolver, "", "LIMIT", "5 1:5 Constant `::LIMIT` not found"},
        {nullptr, "Box", "SIZE", "5 1:1 Invalid type `Box`"},
        {nullptr, "", "LIMIT", "5 1:5 Constant `::LIMIT` not found"},
    };
    for (const Row& row : rows) {
        // Two pairs of rows share the same names and differ only in the resolver, so the trace has
        // to say which of them failed.
        SCOPED_TRACE(row.type + "::" + row.name + (row.resolver ? "" : " without a resolver"));
        const TokenPtr node = reference(row.type, row.name);
        const TokenPtr file = inFile(node);
        std::vector<std::string> lines;
        // Full mode is needed here: in the per-file mode the reference would be skipped and no
        // lookup would take place.
        EXPECT_EQ(fold(node, lines, true, row.resolver), Outcome::Error);
        EXPECT_EQ(lines, std::vector<std::string>{row.report});
        EXPECT_EQ(node->kind, TokenKind::Operator);
    }
}

// Three stages can fail, in this order: the type is not a class, the class or the library lacks
// the name, or the constant is there but has no value. Each stage has its own message, and only
// the first one is placed at the type.
TEST_F(ConstantReferences, LookupFailuresEndTheRun) {
    struct Row {
        std::string type, name, report;
    };
    const Row rows[] = {
        {"Nothing", "SIZE", "5 1:1 Invalid type `Nothing`"},
        {"int", "SIZE", "5 1:1 Invalid type `int`"},
        {"Box", "WIDTH", "5 1:5 Constant `Box::WIDTH` not found"},
        {"", "WIDTH", "5 1:5 Constant `::WIDTH` not found"},
        {"Box", "LATER", "5 1:5 The value of constant `Box::LATER` cannot be calculated"},
    };
    for (const Row& row : rows) {
        const TokenPtr node = reference(row.type, row.name);
        const TokenPtr file = inFile(node);
        testing_support::DiagnosticCapture capture;
        // Calls the processor directly and not through fold(), because the related notes checked
        // below are missing from the text lines that fold() returns.
        EXPECT_THROW(AST_Processor(&resolver, true).simplifyConstantExpressions(node), compiler::CompilerError);
        EXPECT_EQ(testing_support::reportLines(capture.captured()), std::vector<std::string>{row.report});
        // Only a failure at the type carries a second note. It points to the constant's name at
        // column 7, so the reader learns which reference needed the type.
        if (row.report.find("Invalid type") != std::string::npos) {
            const auto diagnostics = capture.diagnostics();
            ASSERT_EQ(diagnostics.size(), 1u);
            // The sizes are asserted because the lines below read the first elements.
            ASSERT_EQ(diagnostics[0].related.size(), 1u);
            EXPECT_EQ(diagnostics[0].related[0].second.toStdString(), "... of constant '" + row.name + "'");
            EXPECT_EQ(diagnostics[0].related[0].first.column, 7u);
        }
    }
}

// The right operand is the literal 2 and not a name, so no lookup is tried, even in full mode with
// a resolver that knows Box. The node stays and nothing is reported.
TEST_F(ConstantReferences, OperandsOtherThanNamesAreLeftAlone) {
    const TokenPtr node = op(OperatorId::ScopeResolution, {ident("Box"), lit(core::Var(k2))});
    const TokenPtr file = inFile(node);
    std::vector<std::string> lines;
    EXPECT_EQ(fold(node, lines, true, &resolver), Outcome::Folded);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(node->kind, TokenKind::Operator);
}

TEST(LiteralToBool, LiteralsHaveATruthOtherTokensNone) {
    struct Row {
        TokenPtr token;
        // The expected return value: whether the token has a truth at all, not what that truth is.
        bool known;
        // The expected content of the output argument. It starts as true, so in rows with an
        // unknown truth the value true means that it was not written to.
        bool truth;
    };
    // A zero of either number kind and null are false. A name and an operator have no truth, even
    // an operator without operands.
    const Row rows[] = {
        {lit(core::Var(uint64_t(2))), true, true}, {lit(core::Var(uint64_t(0))), true, false},
        {lit(core::Var(0.0)), true, false},         {lit(core::Var(true)), true, true},
        {nullLit(), true, false},                   {ident("x"), false, true},
        {op(OperatorId::Plus, {}), false, true},
    };
    for (const Row& row : rows) {
        bool result = true;  // left unchanged when the token has no truth value
        EXPECT_EQ(AST_Processor::literalToBool(row.token, result), row.known) << dump(row.token);
        EXPECT_EQ(result, row.truth) << dump(row.token);
    }
}

}  // namespace
