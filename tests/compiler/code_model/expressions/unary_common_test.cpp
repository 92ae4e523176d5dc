// The unary expression: result types by operator and operand type, operator methods of the
// operand's class, the overflow warning, untyped operands, the write-through of parentheses, the
// forward-reference walk and the dump.
#include "compiler/code_model/expressions/unary_common.h"

#include <gtest/gtest.h>

#include "compiler/code_model/expressions/literal_common.h"
#include "compiler/parse_file.h"
#include "expression_fixture.h"

namespace {

using namespace cm_testing;
using compiler::code_model::Unary;
using compiler::code_model::UnaryCommon;
namespace CastKind = compiler::code_model::CastKind;
namespace AccessMode = compiler::code_model::AccessMode;
using fold_testing::ident;
using fold_testing::op;
using compiler::OperatorId;

using UnaryT = UnaryCommon<G>;

// Such a row is built in permissive mode, so a node still comes back; it simply has no type of its
// own.
constexpr const char* kRaised = "<raised>";  // the check raised a line error
// Must differ from the CastKind values in the table, because the same column holds either one.
constexpr uint32_t kNone = 99;               // the operand got no target type

// Adds operator methods to the class tree, so that operands can be resolved either by the built-in
// rules or by a method of their class.
class UnaryTest : public ExpressionTest {
protected:
    UnaryTest() {
        // Operator methods: on built-in classes, and "-" on Base, found from Derived too.
        lone = library.addClass("Lone");
        // The return types of these three differ from the operand and from the built-in result, so
        // a row's type shows which path was taken: `!` on `string` gives `int32`, while the
        // built-in `!` gives `bool`.
        addMethod("string", "!", {}, type("int32"));
        addMethod("bool", "+", {}, type("int8"));
        addMethod("real64", "~", {}, type("uint16"));
        addMethod("Base", "-", {}, type("Base"));
        // A method without a return type; the table expects the expression to be typed `void`,
        // which is not the same as being untyped.
        addMethod("Other", "~", {}, nullptr);
    }

    // The unary operator on an operand of the named type, through the factory.
    std::shared_ptr<UnaryT> unary(uint32_t id, const std::string& operandType) {
        // The operator is at column 1 and its operand at column 2, which lets the tests tell which
        // of the two a report or a dump line points to.
        auto built = std::dynamic_pointer_cast<UnaryT>(build(op(id, {ident(operandType, 2)}, 1)));
        EXPECT_TRUE(built);
        return built;
    }

    // A class given no operator methods, so that minus on a class object can be refused. The rows
    // refer to it by name.
    ClassPtr lone;
};

TEST_F(UnaryTest, ResultTypesByOperatorAndOperand) {
    // Refused operators are line errors, so the rows marked kRaised need permissive mode to get a
    // node back.
    const Permissive permissive(true);
    struct Case {
        uint32_t id;
        const char* operand;
        const char* result;      // own type, or kRaised
        uint32_t operandCast;    // the cast kind the operand got, or kNone
        const char* method;      // the operator method's owner, or empty
        std::vector<std::string> reports;
    };
    // Minus on an unsigned operand moves to the next wider signed type: the negative of a `uint8`
    // 255 is -255, which needs `int16`. `uint64` has no wider type, so it narrows to `int64` and
    // warns, since values from 2^63 up do not fit. With an operator method the result is the
    // method's return type and the operand is not cast: `-` on `Derived` finds the method of
    // `Base` and gives `Base`.
    const std::vector<Case> cases = {
        {OperatorId::Not, "int32", "bool", CastKind::Lossy, "", {}},
        {OperatorId::Not, "uint64", "bool", CastKind::Lossy, "", {}},
        {OperatorId::Not, "bool", "bool", kNone, "", {}},
        {OperatorId::Not, "Derived", "bool", CastKind::Lossy, "", {}},
        {OperatorId::Not, "string", "int32", kNone, "string", {}},
        {OperatorId::Not, "real64", kRaised, kNone, "", {"5 : Cannot apply operator ! to type `real64`"}},
        {OperatorId::BitNot, "int16", "int16", kNone, "", {}},
        {OperatorId::BitNot, "uint64", "uint64", kNone, "", {}},
        {OperatorId::BitNot, "real64", "uint16", kNone, "real64", {}},
        {OperatorId::BitNot, "bool", kRaised, kNone, "", {"5 : Cannot apply operator ~ to type `bool`"}},
        {OperatorId::BitNot, "Other", "void", kNone, "Other", {}},
        {OperatorId::LeftParen, "string", "string", kNone, "", {}},
        {OperatorId::LeftParen, "Base", "Base", kNone, "", {}},
        {OperatorId::LeftParen, "real64", "real64", kNone, "", {}},
        {OperatorId::UnaryPlus, "real32", "real32", kNone, "", {}},
        {OperatorId::UnaryPlus, "uint8", "uint8", kNone, "", {}},
        {OperatorId::UnaryPlus, "bool", "int8", kNone, "bool", {}},
        {OperatorId::UnaryPlus, "string", kRaised, kNone, "", {"5 : Cannot apply operator + to type `string`"}},
        {OperatorId::UnaryMinus, "uint8", "int16", CastKind::Widening, "", {}},
        {OperatorId::UnaryMinus, "uint16", "int32", CastKind::Widening, "", {}},
        {OperatorId::UnaryMinus, "uint32", "int64", CastKind::Widening, "", {}},
        {OperatorId::UnaryMinus, "uint64", "int64", CastKind::Narrowing, "",
         {"4 diag-potential-overflow: Applying operator - to type `uint64` can lead to overflowing"}},
        {OperatorId::UnaryMinus, "int8", "int8", kNone, "", {}},
        {OperatorId::UnaryMinus, "int16", "int16", kNone, "", {}},
        {OperatorId::UnaryMinus, "int32", "int32", kNone, "", {}},
        {OperatorId::UnaryMinus, "int64", "int64", kNone, "", {}},
        {OperatorId::UnaryMinus, "real32", "real32", kNone, "", {}},
        {OperatorId::UnaryMinus, "real64", "real64", kNone, "", {}},
        {OperatorId::UnaryMinus, "Derived", "Base", kNone, "Base", {}},
        {OperatorId::UnaryMinus, "Lone", kRaised, kNone, "", {"5 : Cannot apply operator - to type `Lone`"}},
        {OperatorId::UnaryMinus, "bool", kRaised, kNone, "", {"5 : Cannot apply operator - to type `bool`"}},
    };
    for (const Case& c : cases) {
        // Without this, the reports of earlier rows would be compared with the current row's.
        capture.clear();
        const auto node = unary(c.id, c.operand);
        const std::string label = compiler::Token::operatorText(c.id) + " " + c.operand;
        EXPECT_EQ(node->operatorId, c.id) << label;
        EXPECT_EQ(typeName(node->ownType), std::string(c.result) == kRaised ? "<none>" : c.result) << label;
        ASSERT_TRUE(node->operand) << label;
        // The operand keeps its own type even when it is cast; the conversion is recorded beside
        // it, in targetType and castKind.
        EXPECT_EQ(typeName(node->operand->ownType), c.operand) << label;
        if (c.operandCast == kNone) {
            EXPECT_FALSE(node->operand->targetType) << label;
        } else {
            // The operand is converted to the result type itself, so the operator works on the
            // converted value: `uint8` under minus becomes `int16` first.
            EXPECT_EQ(node->operand->targetType, node->ownType) << label;
            EXPECT_EQ(node->operand->castKind, c.operandCast) << label;
        }
        // The owner is the class that declares the method, not the operand's class, so an
        // inherited operator shows up as `Base` for a `Derived` operand. The name stays empty when
        // a built-in rule applied or the operator was refused.
        const std::string owner =
            node->operatorMethod && node->operatorMethod->getOwner() ? node->operatorMethod->getOwner()->name : "";
        EXPECT_EQ(owner, c.method) << label;
        EXPECT_EQ(reports(), c.reports) << label;
    }
}

TEST_F(UnaryTest, OverflowWarningFollowsItsOption) {
    // Level 0 silences the report only; the operand is still narrowed, and the result is `int64`
    // as before.
    const testing_support::DiagnosticLevels silent(ProgramOptions::PotentialOverflow, 0);
    const auto node = unary(OperatorId::UnaryMinus, "uint64");
    EXPECT_EQ(typeName(node->ownType), "int64");
    EXPECT_TRUE(reports().empty());
}

// The warning points at the operator in column 1, not at the operand in column 2, and carries no
// related places.
TEST_F(UnaryTest, OverflowWarningPlaceAndChecker) {
    unary(OperatorId::UnaryMinus, "uint64");
    const auto diagnostics = capture.diagnostics();
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].level, 4u);
    EXPECT_EQ(std::string(diagnostics[0].location.file.c_str()), "f.k");
    EXPECT_EQ(diagnostics[0].location.column, 1u);
    EXPECT_TRUE(diagnostics[0].related.empty());
    EXPECT_EQ(std::string(diagnostics[0].checker.function.c_str()), "doParse");
}

TEST_F(UnaryTest, UntypedOperandLeavesTheNodeUntypedSilently) {
    // Clearing between operators is not needed, because none of them may report anything; the
    // check after the loop covers them all.
    for (const uint32_t id : {OperatorId::Not, OperatorId::BitNot, OperatorId::LeftParen, OperatorId::UnaryMinus}) {
        const auto node = unary(id, "nothing");
        EXPECT_FALSE(node->ownType);
        EXPECT_FALSE(node->operatorMethod);
    }
    EXPECT_TRUE(reports().empty());
}

// The same refusal is only recorded in permissive mode and thrown in the other. The block ends the
// first mode before the second is set.
TEST_F(UnaryTest, CannotApplyIsALineError) {
    {
        const Permissive permissive(true);
        EXPECT_NO_THROW(unary(OperatorId::UnaryPlus, "string"));
    }
    const Permissive meticulous(false);
    EXPECT_THROW(unary(OperatorId::UnaryPlus, "string"), compiler::CompilerLineError);
}

TEST_F(UnaryTest, UnknownOperatorAbandonsTheBody) {
    // The node is made by hand and parsed directly, because the factory turns a `?` token into a
    // conditional expression and would never bring it to the unary check.
    auto node = std::make_shared<Unary<G>>();
    const TokenPtr token = op(OperatorId::Question, {ident("int32", 2)}, 1);
    files.push_back(fold_testing::inFile(token));
    EXPECT_THROW(NodeT::parse(node, ResolutionContext(), token, nullptr), compiler::CompilerError);
    EXPECT_EQ(reports(), std::vector<std::string>{"5 : Unknown operator ?"});
}

// Parentheses are transparent to writes, while the other operators produce a new value that has no
// place to be stored. Both modes are run because the refusal has to throw in permissive mode as
// well.
TEST_F(UnaryTest, ParenthesesWriteThroughOtherOperatorsRefuse) {
    for (const bool permissive : {true, false}) {
        const Permissive mode(permissive);
        capture.clear();
        const auto parenthesised = unary(OperatorId::LeftParen, "int32");
        // The fixture's operand logs each access it is given, in order. The unchanged log after
        // the later read shows that nothing more was forwarded.
        const auto& operand = static_cast<TypedName&>(*parenthesised->operand);
        parenthesised->setAccess(AccessMode::Write);
        EXPECT_EQ(operand.accessModes, "1 7 ") << "read when built, then read-modify-write with cascade";
        parenthesised->setAccess(AccessMode::Read);
        EXPECT_EQ(operand.accessModes, "1 7 ") << "a read passes nothing on";
        EXPECT_TRUE(reports().empty());

        // Reading is accepted without a report, so the single report expected below comes from the
        // refused write.
        for (const uint32_t id : {OperatorId::UnaryMinus, OperatorId::Not, OperatorId::BitNot, OperatorId::UnaryPlus}) {
            capture.clear();
            const auto node = unary(id, "int32");
            EXPECT_NO_THROW(node->setAccess(AccessMode::Read));
            EXPECT_THROW(node->setAccess(AccessMode::ReadWrite), compiler::CompilerLineError);
            EXPECT_EQ(reports(), std::vector<std::string>{"5 : Expression is not writeable"});
        }
    }
}

// The recorded entry refers to the operand's token, not to the operator's. After `defined` is
// emptied the same walk fails, which shows that the result depends on the operand's name alone.
TEST_F(UnaryTest, ForwardReferencesAreTheOperands) {
    const auto node = unary(OperatorId::UnaryMinus, "int32");
    compiler::code_model::ExecutionStack stack;
    compiler::code_model::DefinedNames defined{"int32"};
    EXPECT_TRUE(node->checkForwardReferences(stack, defined));
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack[0].token, node->operand->node);
    defined.clear();
    EXPECT_FALSE(node->checkForwardReferences(stack, defined));
}

TEST_F(UnaryTest, MinusOnALiteralOfParsedText) {
    // A minus that the processor does not fold: the literal takes the signed type by its value.
    const TokenPtr file = compiler::parseFile("t.k", "x = [-300, -(7)]\n");
    ASSERT_TRUE(file);
    // The file's first child is the assignment, and the last child of that is its value, the
    // bracketed list.
    const TokenPtr bracket = file->children.front()->children.back();
    const auto list = std::dynamic_pointer_cast<compiler::code_model::LiteralCommon<G>>(build(bracket));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->elements.size(), 2u);
    // An element that is still a unary node shows that the minus reached the check unfolded.
    const auto minus = std::dynamic_pointer_cast<UnaryT>(list->elements[0]);
    ASSERT_TRUE(minus);
    // `int32` is also what the table gives for minus on `uint16`. Here the literal 300 takes that
    // type directly, so its cast is Perfect and not Widening.
    EXPECT_EQ(typeName(minus->ownType), "int32");
    EXPECT_EQ(minus->operand->ownType, type("int32")) << "300 fits int32 and takes it";
    EXPECT_EQ(minus->operand->castKind, CastKind::Perfect);
    const auto nested = std::dynamic_pointer_cast<UnaryT>(list->elements[1]);
    ASSERT_TRUE(nested);
    // The parentheses keep the literal from adapting: 7 stays `uint8`, the parenthesised node is
    // `uint8` too, and that node, not the literal, is widened to `int16` for the minus.
    EXPECT_EQ(typeName(nested->ownType), "int16");
    const auto parenthesised = std::dynamic_pointer_cast<UnaryT>(nested->operand);
    ASSERT_TRUE(parenthesised);
    EXPECT_EQ(parenthesised->operatorId, OperatorId::LeftParen);
    EXPECT_EQ(typeName(parenthesised->operand->ownType), "uint8");
    EXPECT_EQ(parenthesised->targetType, type("int16"));
    EXPECT_EQ(parenthesised->castKind, CastKind::Widening);
    EXPECT_TRUE(reports().empty());
}

// Covers both forms: a built-in operator shows the cast on its operand, while an operator method
// adds a `call` line between the node and the operand.
TEST_F(UnaryTest, Dumps) {
    EXPECT_EQ(dumped(*unary(OperatorId::UnaryMinus, "uint8")),
              "f.k:1:1(0)\tUnary - `int16`\n"
              "f.k:1:2(0)\t\tName `uint8 -> widening cast -> int16`\n");
    const auto withMethod = unary(OperatorId::Not, "string");
    std::string description;
    // The method's own dump supplies the expected text, so this test does not depend on its exact
    // format. Looking for `!` makes sure that the text does describe the operator method.
    withMethod->operatorMethod->dump(description, true, true, false, true, true);
    EXPECT_NE(description.find("!"), std::string::npos) << description;
    EXPECT_EQ(dumped(*withMethod), "f.k:1:1(0)\tUnary ! `int32`\n"
                                   ":0:0(0)\tcall " + description + "\n"
                                   "f.k:1:2(0)\t\tName `string`\n");
}

}  // namespace
