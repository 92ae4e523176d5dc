// Binary expressions: operand type pairs by operator with their result and operand types, the
// commutative swap and the common-type attempt with operator methods of value types, mixed-sign
// comparisons, the approximate comparisons' library functions, the type tests, the failure
// reports, untyped operands, writes, the forward-reference walk and the dump.
#include "compiler/code_model/expressions/binary_common.h"

#include <sstream>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/token.h"
#include "expression_test_support.h"

namespace {

using namespace expr_testing;
using compiler::OperatorId;
using fold_testing::ident;
using fold_testing::op;
using BinaryT = compiler::code_model::BinaryCommon<G>;

// Each row: the operator and operand names, then the result type, the operands' effective types
// (left and right as they stand after the check), the method that performs it and the reports.
struct Case {
    uint32_t operatorId;
    const char* left;
    const char* right;
    const char* result;
    const char* leftType;
    const char* rightType;
    const char* method;
    std::vector<std::string> reports;
};

void expectCase(const Case& row, const BinaryT& made, const std::vector<std::string>& reports) {
    const auto name = [](const TypePtr& type) { return type ? type->getName() : std::string("<none>"); };
    EXPECT_EQ(name(made.ownType), row.result);
    EXPECT_EQ(name(made.left ? made.left->type() : TypePtr()), row.leftType);
    EXPECT_EQ(name(made.right ? made.right->type() : TypePtr()), row.rightType);
    EXPECT_EQ(made.operatorMethod ? made.operatorMethod->getSignature() : std::string(), row.method);
    EXPECT_EQ(reports, row.reports);
}

class Binaries : public ExpressionFixture {
protected:
    Binaries() {
        const TypePtr real32 = type("real32");
        const TypePtr real64 = type("real64");
        static constexpr const char* kApprox[] = {"___approx_equal", "___not_approx_equal", "___approx_less",
                                                  "___less_or_approx_equal", "___approx_greater",
                                                  "___greater_or_approx_equal"};
        for (const char* name : kApprox) {
            for (const TypePtr& precision : {real32, real64}) {
                library.addGlobalMethod(om_testing::makeMethod(name, {precision, precision}, ClassPtr(), 0,
                                                               type("bool")));
            }
        }
        library.indexGlobalMethods();
        // A vector scales by a number; var compares with var.
        addMethods("vec3", {{"*", {real32}, type("vec3")}});
        addConstruction("var", {"baseobj", "Base", "Derived", "int32"});
        addMethods("var", {{"==", {type("var")}, type("bool")}, {"get_type_id_of_content", {}, type("uint64")},
                           {"content_is_a", {type("uint64")}, type("bool")}});
        addMethods("baseobj", {{"get_type_id", {}, type("uint64")}, {"is_a", {type("uint64")}, type("bool")}});
    }

    // left OP right with the operator at column 5, the left operand at 1 and the right at 9.
    std::shared_ptr<BinaryT> binary(uint32_t operatorId, const std::string& leftName, const TokenPtr& rightToken) {
        const ExpressionPtr built = build(op(operatorId, {ident(leftName, 1), rightToken}, 5));
        auto made = std::dynamic_pointer_cast<BinaryT>(built);
        EXPECT_TRUE(made);
        return made;
    }
    std::shared_ptr<BinaryT> binary(uint32_t operatorId, const std::string& leftName, const std::string& rightName) {
        return binary(operatorId, leftName, ident(rightName, 9));
    }

    // The row's expression, built with fresh reports and checked against the row.
    std::shared_ptr<BinaryT> checkCase(const Case& row) {
        capture.clear();
        const auto made = binary(row.operatorId, row.left, row.right);
        if (made) expectCase(row, *made, reports());
        return made;
    }
    static std::string rowName(const Case& row) {
        return std::string(row.left) + " " + compiler::Token::operatorText(row.operatorId) + " " + row.right;
    }

    static std::string operandName(const ExpressionPtr& operand) {
        return operand && operand->node ? operand->node->valueText() : "";
    }

    const Permissive permissive{true};
};


TEST_F(Binaries, BuiltInOperationsByOperandTypes) {
    const testing_support::DiagnosticLevels warnings(4, {});
    const std::string cannotApply = "5 1:5 Cannot apply operator ";
    const std::vector<Case> cases = {
        // arithmetic at the common type; the narrower operand widens without a word
        {OperatorId::Plus, "int32", "int32", "int32", "int32", "int32", "", {}},
        {OperatorId::Multiply, "int8", "int32", "int32", "int32", "int32", "", {}},
        {OperatorId::Divide, "uint16", "real64", "real64", "real64", "real64", "", {}},
        {OperatorId::Modulo, "uint8", "uint32", "uint32", "uint32", "uint32", "", {}},
        // comparisons give bool
        {OperatorId::Less, "int32", "real64", "bool", "real64", "real64", "", {}},
        {OperatorId::GreaterEqual, "uint8", "uint8", "bool", "uint8", "uint8", "", {}},
        {OperatorId::Equal, "bool", "bool", "bool", "bool", "bool", "", {}},
        {OperatorId::NotEqual, "real32", "int16", "bool", "real32", "real32", "", {}},
        // bit operations only on integers
        {OperatorId::ShiftLeft, "int32", "uint8", "int32", "int32", "int32", "", {}},
        {OperatorId::BitAnd, "uint64", "uint64", "uint64", "uint64", "uint64", "", {}},
        // (the common-type attempt has converted both operands implicitly before the failure)
        {OperatorId::BitOr, "real32", "int32", "<none>", "real32", "real32", "",
         {"4 1:9 Implicit fp-changing cast | 0:0 ...  from type `int32` | 0:0 ...  to type `real32`",
          "5 1:1 Cannot use type `real32` | 1:5 ...   in operator |"}},
        {OperatorId::ShiftRight, "int32", "real64", "<none>", "real64", "real64", "",
         {"5 1:9 Cannot use type `real64` | 1:5 ...   in operator >>"}},
        {OperatorId::BitXor, "real32", "real64", "<none>", "real64", "real64", "",
         {cannotApply + "^ | 1:1 ...   to types `real32` | 1:9 ...   and `real64`"}},
        // logic: every operand is made a flag explicitly, so no lossy warning
        {OperatorId::LogicalAnd, "int32", "real32", "bool", "bool", "bool", "", {}},
        {OperatorId::LogicalOr, "bool", "bool", "bool", "bool", "bool", "", {}},
        {OperatorId::LogicalOr, "Derived", "int8", "bool", "bool", "bool", "", {}},
        // approximate comparisons need a real and run through library functions; mixed
        // precisions compare at real32, which narrows the real64 side implicitly
        {OperatorId::ApproxEqual, "real32", "real64", "bool", "real32", "real32", "___approx_equal(real32, real32)",
         {"4 1:9 Implicit narrowing cast | 0:0 ...  from type `real64` | 0:0 ...  to type `real32`"}},
        {OperatorId::NotApproxEqual, "real64", "real32", "bool", "real32", "real32",
         "___not_approx_equal(real32, real32)",
         {"4 1:1 Implicit narrowing cast | 0:0 ...  from type `real64` | 0:0 ...  to type `real32`"}},
        {OperatorId::ApproxLess, "int32", "real64", "bool", "real64", "real64", "___approx_less(real64, real64)", {}},
        {OperatorId::LessOrApproxEqual, "real32", "real32", "bool", "real32", "real32",
         "___less_or_approx_equal(real32, real32)", {}},
        {OperatorId::ApproxGreater, "real64", "real64", "bool", "real64", "real64",
         "___approx_greater(real64, real64)", {}},
        {OperatorId::GreaterOrApproxEqual, "real64", "uint8", "bool", "real64", "real64",
         "___greater_or_approx_equal(real64, real64)", {}},
        {OperatorId::ApproxEqual, "int32", "int32", "<none>", "int32", "int32", "",
         {cannotApply + "~= | 1:1 ...   to types `int32` | 1:9 ...   and `int32`"}},
        // objects: neither operand usable, or one of them
        {OperatorId::Plus, "Derived", "Sibling", "<none>", "Derived", "Sibling", "",
         {cannotApply + "+ | 1:1 ...   to types `Derived` | 1:9 ...   and `Sibling`"}},
        {OperatorId::Minus, "int32", "Base", "<none>", "int32", "Base", "",
         {"5 1:9 Cannot use type `Base` | 1:5 ...   in operator -"}},
        {OperatorId::Less, "Base", "real32", "<none>", "Base", "real32", "",
         {"5 1:1 Cannot use type `Base` | 1:5 ...   in operator <"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(rowName(row));
        const auto made = checkCase(row);
        ASSERT_TRUE(made);
        EXPECT_FALSE(made->mixedSignComparison);
        EXPECT_FALSE(made->staticTypeTest);
    }
}

TEST_F(Binaries, ObjectEqualityComparesAtTheCommonType) {
    const std::vector<Case> cases = {
        // identity of objects at their common class
        {OperatorId::Equal, "Derived", "Base", "bool", "Base", "Base", "", {}},
        {OperatorId::NotEqual, "Derived", "Sibling", "bool", "baseobj", "baseobj", "", {}},
        // a var side compares through var's own operator
        {OperatorId::Equal, "Derived", "var", "bool", "var", "var", "==(var)", {}},
        // no common type: the operand rules decide
        {OperatorId::Equal, "Base", "int32", "<none>", "Base", "int32", "",
         {"5 1:1 Cannot use type `Base` | 1:5 ...   in operator =="}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(rowName(row));
        ASSERT_TRUE(checkCase(row));
    }
    // The object side is converted explicitly: a downcast would be refused if it were implicit.
    const auto made = binary(OperatorId::Equal, "Derived", "Base");
    EXPECT_EQ(made->left->castKind, compiler::code_model::CastKind::Static);
}

TEST_F(Binaries, MixedSignComparisonsCompareTheSignedSideAsInt64) {
    struct MixedCase {
        uint32_t operatorId;
        const char* left;
        const char* right;
        uint32_t comparedAs;     // the operator after normalising
        const char* signedSide;  // now on the left, as int64
    };
    const MixedCase cases[] = {
        {OperatorId::Less, "int32", "uint64", OperatorId::Less, "int32"},
        {OperatorId::Equal, "int8", "uint64", OperatorId::Equal, "int8"},
        {OperatorId::Less, "uint64", "int32", OperatorId::Greater, "int32"},
        {OperatorId::Greater, "uint64", "int16", OperatorId::Less, "int16"},
        {OperatorId::LessEqual, "uint64", "int64", OperatorId::GreaterEqual, "int64"},
        {OperatorId::GreaterEqual, "uint64", "int8", OperatorId::LessEqual, "int8"},
        {OperatorId::NotEqual, "uint64", "int32", OperatorId::NotEqual, "int32"},
    };
    for (const MixedCase& row : cases) {
        SCOPED_TRACE(std::string(row.left) + " " + compiler::Token::operatorText(row.operatorId) + " " + row.right);
        const auto made = binary(row.operatorId, row.left, row.right);
        ASSERT_TRUE(made);
        EXPECT_TRUE(made->mixedSignComparison);
        EXPECT_EQ(nameOf(made->ownType), "bool");
        EXPECT_EQ(made->operatorId, row.comparedAs);
        EXPECT_EQ(operandName(made->left), row.signedSide);
        EXPECT_EQ(nameOf(made->left->type()), "int64");
        EXPECT_EQ(nameOf(made->right->type()), "uint64");
    }
    // Arithmetic is not a comparison: no normalising.
    const auto sum = binary(OperatorId::Plus, "int32", "uint64");
    EXPECT_FALSE(sum->mixedSignComparison);
    EXPECT_TRUE(capture.diagnostics().empty()) << testing::PrintToString(reports());
}

TEST_F(Binaries, CommutativeOperandsSwapToReachAnOperatorMethod) {
    // 2 * v: the number cannot scale a vector, the vector's own operator can after the swap.
    const auto scaled = binary(OperatorId::Multiply, "int32", "vec3");
    ASSERT_TRUE(scaled);
    EXPECT_EQ(nameOf(scaled->ownType), "vec3");
    ASSERT_TRUE(scaled->operatorMethod);
    EXPECT_EQ(scaled->operatorMethod->getSignature(), "*(real32)");
    EXPECT_EQ(operandName(scaled->left), "vec3");
    EXPECT_EQ(operandName(scaled->right), "int32");
    EXPECT_EQ(nameOf(scaled->right->type()), "real32");
    // The vector on the left finds the method at once.
    const auto direct = binary(OperatorId::Multiply, "vec3", "int32");
    ASSERT_TRUE(direct->operatorMethod);
    EXPECT_EQ(operandName(direct->left), "vec3");
    // Division does not commute: the common-type attempt tries to make the number a vector,
    // and that conversion is refused.
    const auto divided = binary(OperatorId::Divide, "int32", "vec3");
    EXPECT_FALSE(divided->ownType);
    EXPECT_FALSE(divided->operatorMethod);
    EXPECT_EQ(operandName(divided->left), "int32");
    EXPECT_EQ(reports(), std::vector<std::string>{
                             "5 1:1 Implicit unrelated cast | 0:0 ...  from type `int32` | 0:0 ...  to type `vec3`"});
}

TEST_F(Binaries, StringAdditionNeverSwapsAndFallsBackToTheCommonType) {
    // Without an operator method, the common type decides and neither side is a number.
    addConstruction("string", {"int32"});
    const auto bare = binary(OperatorId::Plus, "string", "int32");
    EXPECT_FALSE(bare->ownType);
    EXPECT_EQ(operandName(bare->left), "string");
    EXPECT_EQ(reports(), std::vector<std::string>{"5 1:1 Cannot use type `string` | 1:5 ...   in operator +"});

    // With "+(string)" on string, the number on the right is made a string for it.
    addMethods("string", {{"+", {type("string")}, type("string")}});
    capture.clear();
    const auto joined = binary(OperatorId::Plus, "string", "int32");
    EXPECT_EQ(nameOf(joined->ownType), "string");
    ASSERT_TRUE(joined->operatorMethod);
    EXPECT_EQ(joined->operatorMethod->getSignature(), "+(string)");
    EXPECT_EQ(nameOf(joined->right->type()), "string");
    // The number on the left is never swapped behind the string: the common type takes it there.
    const auto prefixed = binary(OperatorId::Plus, "int32", "string");
    EXPECT_EQ(nameOf(prefixed->ownType), "string");
    EXPECT_EQ(operandName(prefixed->left), "int32");
    EXPECT_EQ(nameOf(prefixed->left->type()), "string");
    EXPECT_TRUE(capture.diagnostics().empty()) << testing::PrintToString(reports());
}

TEST_F(Binaries, TypeTests) {
    struct TestCase {
        uint32_t operatorId;
        const char* left;
        const char* tested;
        bool decided;     // at check time
        bool result;      // when decided
        const char* method;
        const char* leftType;
    };
    const TestCase cases[] = {
        {OperatorId::NullEqual, "Derived", "Base", false, false, "get_type_id()", "baseobj"},
        {OperatorId::NullEqual, "Base", "Derived", false, false, "get_type_id()", "baseobj"},
        {OperatorId::NullEqual, "Derived", "Derived", false, false, "get_type_id()", "baseobj"},
        {OperatorId::NullEqual, "Derived", "Sibling", true, false, "", "Derived"},
        {OperatorId::NullEqual, "var", "Derived", false, false, "get_type_id_of_content()", "var"},
        {OperatorId::NullEqual, "var", "var", true, true, "", "var"},
        {OperatorId::NullEqual, "int32", "int32", true, true, "", "int32"},
        {OperatorId::NullEqual, "int32", "int64", true, false, "", "int32"},
        {OperatorId::NullApproxEqual, "Base", "Derived", false, false, "is_a(uint64)", "baseobj"},
        {OperatorId::NullApproxEqual, "Derived", "Base", true, true, "", "Derived"},
        {OperatorId::NullApproxEqual, "Derived", "Derived", true, true, "", "Derived"},
        {OperatorId::NullApproxEqual, "Sibling", "Derived", true, false, "", "Sibling"},
        {OperatorId::NullApproxEqual, "var", "int32", false, false, "content_is_a(uint64)", "var"},
        {OperatorId::NullApproxEqual, "var", "var", true, true, "", "var"},
        {OperatorId::NullApproxEqual, "int8", "int32", true, true, "", "int8"},
        {OperatorId::NullApproxEqual, "int32", "int8", true, false, "", "int32"},
    };
    for (const TestCase& row : cases) {
        SCOPED_TRACE(std::string(row.left) + " " + compiler::Token::operatorText(row.operatorId) + " " + row.tested);
        const TokenPtr tested = ident(row.tested, 9);
        const auto made = binary(row.operatorId, row.left, tested);
        ASSERT_TRUE(made);
        EXPECT_EQ(nameOf(made->ownType), "bool");
        EXPECT_EQ(nameOf(made->testedType), row.tested);
        EXPECT_FALSE(made->right);
        EXPECT_EQ(made->rightToken, tested);
        EXPECT_EQ(highlights.shownAs(tested), compiler::HighlightKind::EntityName);
        EXPECT_EQ(made->staticTypeTest, row.decided);
        EXPECT_EQ(made->staticTypeTestResult, row.result);
        EXPECT_EQ(made->operatorMethod ? made->operatorMethod->getSignature() : std::string(), row.method);
        EXPECT_EQ(nameOf(made->left->type()), row.leftType);
    }
    EXPECT_TRUE(capture.diagnostics().empty()) << testing::PrintToString(reports());
}

TEST_F(Binaries, TypeTestErrors) {
    struct ErrorCase {
        const char* left;
        TokenPtr tested;
        std::string report;
    };
    const ErrorCase cases[] = {
        {"nothing", ident("int32", 9), "5 1:1 Unknown type"},
        {"int32", fold_testing::lit(core::Var(int32_t(5)), 9), "5 1:9 Literal meta type expected"},
        {"int32", ident("Nope", 9), "5 1:9 `Nope` is not a type"},
    };
    for (const ErrorCase& row : cases) {
        SCOPED_TRACE(row.report);
        capture.clear();
        const auto made = binary(OperatorId::NullEqual, row.left, row.tested);
        ASSERT_TRUE(made);
        EXPECT_FALSE(made->ownType);
        EXPECT_FALSE(made->testedType);
        EXPECT_EQ(reports(), std::vector<std::string>{row.report});
    }
}

TEST_F(Binaries, AnUntypedOperandLeavesTheExpressionUntypedWithoutReports) {
    for (const auto& [left, right] : {std::pair{"nothing", "int32"}, std::pair{"int32", "nothing"},
                                      std::pair{"nothing", "nothing"}}) {
        const auto made = binary(OperatorId::Plus, left, right);
        ASSERT_TRUE(made);
        EXPECT_FALSE(made->ownType);
        EXPECT_FALSE(made->left->targetType);
        EXPECT_FALSE(made->right->targetType);
    }
    EXPECT_TRUE(capture.diagnostics().empty()) << testing::PrintToString(reports());
}

TEST_F(Binaries, FailuresRaiseLineErrorsInMeticulousMode) {
    const Permissive meticulous(false);
    EXPECT_THROW(build(op(OperatorId::Plus, {ident("Base", 1), ident("int32", 9)}, 5)), compiler::CompilerLineError);
    EXPECT_THROW(build(op(OperatorId::NullEqual, {ident("int32", 1), ident("Nope", 9)}, 5)),
                 compiler::CompilerLineError);
    EXPECT_EQ(capture.diagnostics().size(), 2u);
}

TEST_F(Binaries, IsNeverWriteable) {
    const auto made = binary(OperatorId::Plus, "int32", "int32");
    made->setAccess(compiler::code_model::AccessMode::Read);
    EXPECT_TRUE(capture.diagnostics().empty());
    for (const uint32_t mode : {compiler::code_model::AccessMode::Write, compiler::code_model::AccessMode::ReadWrite}) {
        capture.clear();
        EXPECT_THROW(made->setAccess(mode), compiler::CompilerLineError);
        EXPECT_EQ(reports(), std::vector<std::string>{"5 1:5 Expression is not writeable"});
    }
}

TEST_F(Binaries, ForwardReferencesWalkBothOperands) {
    struct WalkCase {
        bool left;
        bool right;
    };
    for (const WalkCase row : {WalkCase{true, true}, WalkCase{false, true}, WalkCase{true, false}}) {
        const auto made = binary(OperatorId::Plus, "int32", "int32");
        auto* left = dynamic_cast<NamedOperand*>(made->left.get());
        auto* right = dynamic_cast<NamedOperand*>(made->right.get());
        ASSERT_TRUE(left && right);
        left->forwardAnswer = row.left;
        right->forwardAnswer = row.right;
        compiler::code_model::ExecutionStack stack;
        compiler::code_model::DefinedNames defined;
        EXPECT_EQ(made->checkForwardReferences(stack, defined), row.left && row.right);
        EXPECT_EQ(left->forwardChecks, 1);
        EXPECT_EQ(right->forwardChecks, 1);
    }
    // A type test has no right operand to walk.
    const auto test = binary(OperatorId::NullEqual, "int32", ident("int32", 9));
    compiler::code_model::ExecutionStack stack;
    compiler::code_model::DefinedNames defined;
    EXPECT_TRUE(test->checkForwardReferences(stack, defined));
}

TEST_F(Binaries, Dump) {
    std::ostringstream plain;
    binary(OperatorId::Plus, "int8", "int32")->dump(plain, "");
    EXPECT_EQ(plain.str(),
              "f.k:1:5(0)\tBinary + `int32`\n"
              "\t\tint8 `int8 -> widening cast -> int32`\n"
              "\t\tint32 `int32`\n");
    std::ostringstream called;
    binary(OperatorId::Multiply, "vec3", "real32")->dump(called, ">");
    EXPECT_EQ(called.str(),
              "f.k:1:5(0)>\tBinary * `vec3`\n"
              "f.k:1:5(0)>\t\tCall vec3::*(real32)\n"
              ">\t\t\tvec3 `vec3`\n"
              ">\t\t\treal32 `real32`\n");
}

}  // namespace
