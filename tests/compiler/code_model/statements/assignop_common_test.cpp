// Compound assignments: the built-in rules of the scalar types per operator, the operator methods
// of value types and classes, and the typed-element repair.
#include "compiler/code_model/statements/assignop_common.h"

#include "statement_project.h"

namespace {

using namespace cm_testing;
namespace AccessMode = compiler::code_model::AccessMode;
using compiler::code_model::AssignOpCommon;
using compiler::code_model::ExplicitCastCommon;
namespace Kind = object_model::TypeKind;

class CompoundAssignments : public StatementProject {};

// The append form cannot be read: a compound assignment to it is reported once at the element,
// in either mode, though a typed element's cast sets its access a second time.
TEST_F(CompoundAssignments, AnAssignmentToTheAppendFormIsReportedOnce) {
    struct Row {
        const char* statement;
        bool permissive;
        std::vector<std::string> reports;
    };
    const std::string refused = "Appending operator `[]` cannot be used for a read-modify-write operation";
    const Row rows[] = {
        {"items[] += 1", true, {"5 6:14 " + refused}},
        {"items[] -= 1", false, {"5 7:14 " + refused}},
        {"plain[] *= 2", false, {"5 8:14 " + refused}},
    };
    std::vector<std::string> statements;
    for (const Row& row : rows) statements.push_back(row.statement);
    buildWith(statements);
    addMethod(builtin(Kind::List), "[]", {builtin(Kind::Var)});
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.statement);
        const om_testing::projects::Compilation mode(row.permissive);
        bool raised = false;
        run(i, raised);
        EXPECT_EQ(reports(), row.reports);
    }
}

TEST_F(CompoundAssignments, TypeTheirSidesOrReportPerOperator) {
    struct Row {
        const char* statement;
        const char* rightType;  // the right side's effective type
        uint32_t leftAccess;
        const char* method;     // the operator method, "" for the built-in operation
        bool raised;
        std::vector<std::string> reports;
    };
    const Row rows[] = {
        {"i += 1.5", "int32", AccessMode::ReadWrite, "", false, {}},
        // accepted; the conversion warns on its own
        {"b += 1", "bool", AccessMode::ReadWrite, "", false,
         {"4 7:14 Explicit lossy cast of an integral literal / 0 ...  to type `bool`"}},
        {"b |= 1", "int32", AccessMode::ReadWrite, "", true, {"5 8:9 Cannot use type `bool` / 8 ...   in operator |="}},
        {"f <<= 2", "uint8", AccessMode::ReadWrite, "", true,
         {"5 9:9 Cannot use type `real32` / 9 ...   in operator <<="}},
        // a literal amount has its own smallest type, which converts on to the left side's
        {"i <<= 2", "int32", AccessMode::ReadWrite, "", false, {}},
        // an amount of another type than the left side's converts on to the left side's type
        {"i >>= r", "int32", AccessMode::ReadWrite, "", false,
         {"4 11:15 Implicit narrowing cast / 0 ...  from type `real64` / 0 ...  to type `uint8`"}},
        {"s += \"x\"", "string", AccessMode::ReadWrite | AccessMode::Cascade, "+=(string)", false, {}},
        // a class's operator method is found, and the class is still refused
        {"o += 1", "int32", AccessMode::ReadWrite | AccessMode::Cascade, "+=(int32)", true,
         {"5 13:9 Cannot use type `Ball` / 13 ...   in operator +="}},
        {"i += o", "Ball", AccessMode::ReadWrite, "", true, {"5 14:14 Cannot use type `Ball` / 14 ...   in operator +="}},
        {"r &= o", "Ball", AccessMode::ReadWrite, "", true,
         {"5 15:11 Cannot apply operator &= / 15 ...   to types `real64` / 15 ... and `Ball`"}},
        {"b ||= i", "bool", AccessMode::ReadWrite, "", false, {}},
        {"i &&= b", "bool", AccessMode::ReadWrite, "", true, {"5 17:9 Cannot use type `int32` / 17 ...   in operator &&="}},
        // an amount of the left side's own type keeps the first unsigned type that takes it
        {"i <<= i", "uint8", AccessMode::ReadWrite, "", false,
         {"4 18:15 Implicit narrowing cast / 0 ...  from type `int32` / 0 ...  to type `uint8`"}},
        {"u >>= u", "uint8", AccessMode::ReadWrite, "", false, {}},
    };
    std::vector<std::string> statements;
    for (const Row& row : rows) statements.push_back(row.statement);
    addMethod(builtin(Kind::String), "+=", {builtin(Kind::String)});
    buildWith(statements);
    addMethod(project.projectClass("Ball")->getType(), "+=", {builtin(Kind::Int32)});

    const om_testing::projects::Compilation meticulous(false);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.statement);
        bool raised = false;
        const NodePtr made = run(i, raised);
        EXPECT_EQ(raised, row.raised);
        EXPECT_EQ(reports(), row.reports);
        if (raised) continue;
        const auto node = std::dynamic_pointer_cast<AssignOpCommon<G>>(made);
        ASSERT_TRUE(node);
        EXPECT_EQ(typeName(node->rhs->type()), row.rightType);
        EXPECT_EQ(node->lhs->access, row.leftAccess);
        EXPECT_EQ(node->operatorMethod ? node->operatorMethod->getSignature() : "", row.method);
        EXPECT_EQ(node->lhs->parent, node.get());
        EXPECT_EQ(node->rhs->parent, node.get());
    }
}

TEST_F(CompoundAssignments, PermissiveModeKeepsTheNodeOfARefusedStatement) {
    buildWith({"b |= 1", "i += o", "i += missing", "items += 1"});
    bool raised = false;
    const auto refused = std::dynamic_pointer_cast<AssignOpCommon<G>>(run(0, raised));
    ASSERT_TRUE(refused);
    EXPECT_FALSE(raised);
    EXPECT_EQ(reports(), std::vector<std::string>{"5 6:9 Cannot use type `bool` / 6 ...   in operator |="});
    // the refused right side keeps its own type, without target
    const auto wrongRight = std::dynamic_pointer_cast<AssignOpCommon<G>>(run(1, raised));
    ASSERT_TRUE(wrongRight);
    EXPECT_EQ(typeName(wrongRight->rhs->type()), "Ball");
    // an undeclared right side stops the check without a report of its own
    const auto untyped = std::dynamic_pointer_cast<AssignOpCommon<G>>(run(2, raised));
    ASSERT_TRUE(untyped);
    EXPECT_EQ(reports(), std::vector<std::string>{"5 8:14 Cannot find variable 'missing'"});
    EXPECT_FALSE(untyped->rhs->targetType);
    // a value type without the operator method: the lookup reports
    ASSERT_TRUE(run(3, raised));
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_NE(reports()[0].find("+="), std::string::npos) << reports()[0];
}

TEST_F(CompoundAssignments, CastATypedElementToItsElementType) {
    buildWith({"items[0] += 2", "plain[0] += 2"});
    const om_testing::projects::Compilation meticulous(false);
    bool raised = false;
    const auto typed = std::dynamic_pointer_cast<AssignOpCommon<G>>(run(0, raised));
    ASSERT_TRUE(typed) << testing::PrintToString(reports());
    const auto cast = std::dynamic_pointer_cast<ExplicitCastCommon<G>>(typed->lhs);
    ASSERT_TRUE(cast);
    EXPECT_EQ(typeName(cast->type()), "int32");
    EXPECT_EQ(cast->access, AccessMode::ReadWrite);
    EXPECT_EQ(cast->parent, typed.get());
    ASSERT_TRUE(cast->operand);
    EXPECT_TRUE(cast->operand->isIndex());
    EXPECT_EQ(cast->operand->parent, cast.get());
    EXPECT_EQ(typeName(typed->rhs->type()), "int32");
    // an element of an unspecialised list is not cast: it stays a var, whose class has no
    // operator method for the step (permissive mode keeps the node)
    const om_testing::projects::Compilation permissive(true);
    const auto untyped = std::dynamic_pointer_cast<AssignOpCommon<G>>(run(1, raised));
    ASSERT_TRUE(untyped);
    EXPECT_TRUE(untyped->lhs->isIndex());
    EXPECT_EQ(reports(), std::vector<std::string>{"5 7:18 Unresolved call to 'var::+=(uint8)'"});
}

TEST_F(CompoundAssignments, DumpTheOperatorTheSidesAndTheMethod) {
    addMethod(builtin(Kind::String), "+=", {builtin(Kind::String)});
    buildWith({"s += \"x\"", "i -= 2"});
    bool raised = false;
    const std::string withMethod = dumpOf(run(0, raised));
    const std::string builtIn = dumpOf(run(1, raised));
    EXPECT_EQ(withMethod.substr(0, withMethod.find('\n')), "main.k:6:11(0)\tAssign +=");
    EXPECT_NE(withMethod.find("\n:0:0(0)\tcall string::+=(string)\n"), std::string::npos) << withMethod;
    // the sides are dumped one tab deeper
    EXPECT_NE(withMethod.find("main.k:6:9(0)\t\t"), std::string::npos) << withMethod;
    EXPECT_EQ(builtIn.substr(0, builtIn.find('\n')), "main.k:7:11(0)\tAssign -=");
    EXPECT_EQ(builtIn.find("call"), std::string::npos) << builtIn;
}

}  // namespace
