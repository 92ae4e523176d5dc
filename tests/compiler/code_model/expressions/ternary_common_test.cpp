// The conditional expression: the common type of its values, the conversions of the condition
// and the values, the missing common type, untyped values, refused writes, the
// forward-reference walk and the dump.
#include "compiler/code_model/expressions/ternary_common.h"

#include <gtest/gtest.h>

#include "expression_fixture.h"

namespace {

using namespace cm_testing;
using compiler::code_model::TernaryCommon;
namespace CastKind = compiler::code_model::CastKind;
namespace AccessMode = compiler::code_model::AccessMode;
using fold_testing::ident;
using fold_testing::op;
using compiler::OperatorId;

using TernaryT = TernaryCommon<G>;

// Stands in for a cast kind in the expected columns, so it has to differ from the CastKind values
// used there.
constexpr uint32_t kNone = 99;  // no target type was set

class TernaryTest : public ExpressionTest {
protected:
    // Builds `condition ? whenTrue : whenFalse` through the factory. Each operand is an identifier
    // spelled as the type it should get, and "nothing" gives an untyped one. The operator sits at
    // column 3 and the operands at 1, 5 and 9, which the location and dump tests rely on.
    std::shared_ptr<TernaryT> ternary(const std::string& condition, const std::string& whenTrue,
                                      const std::string& whenFalse) {
        auto built = std::dynamic_pointer_cast<TernaryT>(
            build(op(OperatorId::Question, {ident(condition, 1), ident(whenTrue, 5), ident(whenFalse, 9)}, 3)));
        EXPECT_TRUE(built);
        return built;
    }

    // The cast kind counts only when a target type is set, so an operand without one reads as
    // kNone whatever its castKind field holds.
    static uint32_t castOf(const ExpressionPtr& operand) { return operand->targetType ? operand->castKind : kNone; }
};

TEST_F(TernaryTest, CommonTypeAndConversions) {
    // With permissive compilation the rows that report an error still give a node to inspect; in
    // the other mode building `list` against `int32` would throw.
    const Permissive permissive(true);
    struct Case {
        const char* condition;
        const char* whenTrue;
        const char* whenFalse;
        const char* type;  // the node's own type
        uint32_t conditionCast, trueCast, falseCast;
        std::vector<std::string> reports;
    };
    // Only the operand whose type differs from the common type is converted: `int32` against
    // `real64` gives `real64`, so the true value is widened and the false value stays as it is.
    // `Derived` against `Other` meets in `Base`, a third type, so both values get a static cast.
    // The condition is converted to bool on its own and has no part in the common type.
    const std::vector<Case> cases = {
        {"bool", "int32", "int32", "int32", kNone, kNone, kNone, {}},
        {"bool", "int32", "real64", "real64", kNone, CastKind::Widening, kNone, {}},
        {"bool", "string", "int32", "string", kNone, kNone, CastKind::Construct, {}},
        {"bool", "Derived", "Other", "Base", kNone, CastKind::Static, CastKind::Static, {}},
        {"bool", "int32", "var", "var", kNone, CastKind::LosslessConstruct, kNone, {}},
        {"int32", "int8", "int8", "int8", CastKind::Lossy, kNone, kNone,
         {"4 diag-lossy-cast: Implicit lossy cast"}},
        {"Base", "uint8", "uint8", "uint8", CastKind::Lossy, kNone, kNone, {}},
        {"bool", "list", "int32", "void", kNone, kNone, kNone,
         {"5 : Cannot find common type for types `list` and `int32`"}},
        // a value that cannot reach the common type raises its conversion error there
        {"bool", "string", "real64", "string", kNone, kNone, kNone, {"5 : Implicit unrelated cast"}},
    };
    for (const Case& c : cases) {
        // Reports pile up in the capture, so it is emptied to compare each row with its own
        // reports alone.
        capture.clear();
        const auto node = ternary(c.condition, c.whenTrue, c.whenFalse);
        const std::string label = std::string(c.condition) + " ? " + c.whenTrue + " : " + c.whenFalse;
        EXPECT_EQ(typeName(node->ownType), c.type) << label;
        EXPECT_EQ(castOf(node->condition), c.conditionCast) << label;
        EXPECT_EQ(castOf(node->trueValue), c.trueCast) << label;
        EXPECT_EQ(castOf(node->falseValue), c.falseCast) << label;
        if (node->condition->targetType) {
            EXPECT_EQ(node->condition->targetType, type("bool")) << label;
        }
        if (node->trueValue->targetType) {
            EXPECT_EQ(node->trueValue->targetType, node->ownType) << label;
        }
        if (node->falseValue->targetType) {
            EXPECT_EQ(node->falseValue->targetType, node->ownType) << label;
        }
        // The conversions must not leave an operand detached: all three still point back to the
        // conditional node as their parent.
        for (const auto& operand : {node->condition, node->trueValue, node->falseValue}) {
            EXPECT_EQ(operand->parent, node.get()) << label;
        }
        EXPECT_EQ(reports(), c.reports) << label;
    }
}

// The error is placed at the `?` operator, column 3, and not at either value. The inner block ends
// the permissive mode before the second mode is set, where the same expression throws while it is
// being built.
TEST_F(TernaryTest, MissingCommonTypeIsALineErrorAtTheNode) {
    {
        const Permissive permissive(true);
        ternary("bool", "list", "int32");
        const auto diagnostics = capture.diagnostics();
        ASSERT_EQ(diagnostics.size(), 1u);
        EXPECT_EQ(diagnostics[0].location.column, 3u);
        EXPECT_EQ(std::string(diagnostics[0].checker.function.c_str()), "doParse");
    }
    const Permissive meticulous(false);
    EXPECT_THROW(ternary("bool", "list", "int32"), compiler::CompilerLineError);
}

// One untyped value, on either side, is enough to leave the node without a type. Nothing clears
// the capture between the builds, so the last check covers all three of them.
TEST_F(TernaryTest, UntypedValueLeavesTheNodeUntypedSilently) {
    for (const auto& [whenTrue, whenFalse] : {std::pair{"nothing", "int32"}, std::pair{"int32", "nothing"}}) {
        const auto node = ternary("bool", whenTrue, whenFalse);
        EXPECT_FALSE(node->ownType);
        EXPECT_FALSE(node->condition->targetType);
    }
    // An untyped condition does not stop the node.
    const auto node = ternary("nothing", "int32", "int32");
    EXPECT_EQ(typeName(node->ownType), "int32");
    EXPECT_TRUE(reports().empty());
}

// Unlike a missing common type, a refused write throws in permissive mode too. The node must be
// built before the write is tried, since building it is expected to report nothing.
TEST_F(TernaryTest, WritesAreRefused) {
    for (const bool permissive : {true, false}) {
        const Permissive mode(permissive);
        capture.clear();
        const auto node = ternary("bool", "int32", "int32");
        EXPECT_NO_THROW(node->setAccess(AccessMode::Read));
        EXPECT_TRUE(reports().empty());
        for (const uint32_t access : {uint32_t(AccessMode::Write), uint32_t(AccessMode::ReadWrite | AccessMode::Cascade)}) {
            capture.clear();
            EXPECT_THROW(node->setAccess(access), compiler::CompilerLineError);
            EXPECT_EQ(reports(), std::vector<std::string>{"5 : Expression is not writeable"});
        }
    }
}

// The operands are identifiers, so their type names double as the names looked up in `defined`.
// Leaving out `int32` fails the middle operand, yet the third is still recorded. The second call
// reuses the same stack, which is why its size is checked before that call.
TEST_F(TernaryTest, ForwardReferencesWalkAllThreeOperands) {
    const auto node = ternary("bool", "int32", "real64");
    compiler::code_model::ExecutionStack stack;
    compiler::code_model::DefinedNames defined{"bool", "real64"};
    EXPECT_FALSE(node->checkForwardReferences(stack, defined)) << "the true value is not defined";
    ASSERT_EQ(stack.size(), 3u) << "the walk goes on after a failing operand";
    EXPECT_EQ(stack[0].text, "bool");
    EXPECT_EQ(stack[2].text, "real64");
    defined.insert("int32");
    EXPECT_TRUE(node->checkForwardReferences(stack, defined));
}

// The node's line carries the operator's column and the common type; a conversion is shown on the
// operand that gets it, here the true value going from `int32` to `real64`.
TEST_F(TernaryTest, Dump) {
    EXPECT_EQ(dumped(*ternary("bool", "int32", "real64")),
              "f.k:1:3(0)\tTernary `real64`\n"
              "f.k:1:1(0)\t\tName `bool`\n"
              "f.k:1:5(0)\t\tName `int32 -> widening cast -> real64`\n"
              "f.k:1:9(0)\t\tName `real64`\n");
}

}  // namespace
