// Increment and decrement statements: numbers step in place, other types need their class's
// operator method, and a typed element is cast to its element type first.
#include "compiler/code_model/statements/incdec_common.h"

#include "statement_project.h"

namespace {

using namespace cm_testing;
namespace AccessMode = compiler::code_model::AccessMode;
using compiler::code_model::ExplicitCastCommon;
using compiler::code_model::IncDecrementCommon;

class IncrementsAndDecrements : public StatementProject {};

// Gives null when the statement produced no node or one of another kind, so callers assert the
// result before reading it.
std::shared_ptr<IncDecrementCommon<G>> asStep(const NodePtr& node) {
    return std::dynamic_pointer_cast<IncDecrementCommon<G>>(node);
}

TEST_F(IncrementsAndDecrements, StepNumbersOrUseTheOperatorMethod) {
    struct Row {
        const char* statement;
        bool increment;
        const char* targetType;  // the target's effective type
        uint32_t access;
        const char* method;      // the operator method, "" for none
        std::vector<std::string> reports;
    };
    const Row rows[] = {
        {"i++", true, "int32", AccessMode::ReadWrite, "", {}},
        {"r--", false, "real64", AccessMode::ReadWrite, "", {}},
        {"u++", true, "uint8", AccessMode::ReadWrite, "", {}},
        {"o++", true, "Ball", AccessMode::ReadWrite | AccessMode::Cascade, "++()", {}},
        // bool is neither integral nor real, and its class has no such method
        {"b++", true, "", 0, "", {"5 10:9 Cannot use type `bool` / 10 ...   in increment statement"}},
        {"o--", false, "", 0, "", {"5 11:9 Cannot use type `Ball` / 11 ...   in decrement statement"}},
        {"s--", false, "", 0, "", {"5 12:9 Cannot use type `string` / 12 ...   in decrement statement"}},
    };
    std::vector<std::string> statements;
    for (const Row& row : rows) statements.push_back(row.statement);
    buildWith(statements);
    // Only `++` is added to `Ball`, which is why `o++` resolves and `o--` is refused. It has to be
    // there before the loop runs the statements.
    addMethod(project.projectClass("Ball")->getType(), "++", {});
    // False selects the non-permissive mode, in which a refused statement raises; it stays in
    // force for the whole loop.
    const om_testing::projects::Compilation meticulous(false);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.statement);
        bool raised = false;
        const auto node = asStep(run(i, raised));
        EXPECT_EQ(reports(), row.reports);
        EXPECT_EQ(raised, !row.reports.empty());
        // A raising row leaves no step to inspect, so its empty type and zero access are
        // placeholders that are not compared.
        if (raised) continue;
        ASSERT_TRUE(node);
        EXPECT_EQ(node->increment, row.increment);
        EXPECT_EQ(typeName(node->target->type()), row.targetType);
        // Numbers are read and written in place; a step through an operator method adds `Cascade`
        // to the target's access.
        EXPECT_EQ(node->target->access, row.access);
        // The target must point back to the step that now holds it.
        EXPECT_EQ(node->target->parent, node.get());
        EXPECT_EQ(node->operatorMethod ? node->operatorMethod->getSignature() : "", row.method);
    }
}

// The append form cannot be read: a step of it is reported once at the element, in either mode,
// though a typed element's cast sets its access a second time.
TEST_F(IncrementsAndDecrements, AStepOfTheAppendFormIsReportedOnce) {
    struct Row {
        const char* statement;
        bool permissive;
        std::vector<std::string> reports;
    };
    const std::string refused = "Appending operator `[]` cannot be used for a read-modify-write operation";
    const Row rows[] = {
        {"items[]++", true, {"5 6:14 " + refused}},
        {"items[]--", false, {"5 7:14 " + refused}},
        {"plain[]++", true, {"5 8:14 " + refused, "5 8:14 Cannot use type `var` / 8 ...   in increment statement"}},
        {"plain[]--", false, {"5 9:14 " + refused}},
    };
    std::vector<std::string> statements;
    for (const Row& row : rows) statements.push_back(row.statement);
    buildWith(statements);
    addMethod(builtin(object_model::TypeKind::List), "[]", {builtin(object_model::TypeKind::Var)});
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.statement);
        // Built inside the loop, so each row runs under its own mode.
        const om_testing::projects::Compilation mode(row.permissive);
        bool raised = false;
        run(i, raised);
        EXPECT_EQ(reports(), row.reports);
        // Every row has a report, so here the mode alone decides whether the statement raises.
        EXPECT_EQ(raised, !row.permissive);
    }
}

TEST_F(IncrementsAndDecrements, ASubclassFindsTheOperatorMethodOfItsBase) {
    buildWith({"Pebble q", "q++"});
    addMethod(project.projectClass("Ball")->getType(), "++", {});
    // Only `q++` is run, not the declaration before it, so `q` is put into the scope by hand, and
    // this must happen before the run.
    auto pebble = std::make_shared<compiler::code_model::TypedValue>();
    pebble->name = "q";
    pebble->token = statements()[1];
    pebble->type = project.projectClass("Pebble")->getType();
    scope.variables.push_back(pebble);
    const om_testing::projects::Compilation meticulous(false);
    bool raised = false;
    const auto node = asStep(run(1, raised));
    ASSERT_TRUE(node) << testing::PrintToString(reports());
    ASSERT_TRUE(node->operatorMethod);
    // `Pebble` was given no `++` of its own, so the owner shows that the lookup climbed to the
    // base class.
    EXPECT_EQ(node->operatorMethod->getOwner(), project.projectClass("Ball"));
}

TEST_F(IncrementsAndDecrements, CastATypedElementBeforeTheStep) {
    buildWith({"items[0]++", "missing--"});
    bool raised = false;
    {
        // The mode ends with this block, so `missing--` below runs outside it and its error does
        // not raise.
        const om_testing::projects::Compilation meticulous(false);
        const auto node = asStep(run(0, raised));
        ASSERT_TRUE(node) << testing::PrintToString(reports());
        // The cast takes the place of the element as the step's target and keeps the index
        // expression as its operand, giving a parent chain of index, cast, step.
        const auto cast = std::dynamic_pointer_cast<ExplicitCastCommon<G>>(node->target);
        ASSERT_TRUE(cast);
        EXPECT_EQ(typeName(cast->type()), "int32");
        EXPECT_EQ(cast->access, AccessMode::ReadWrite);
        EXPECT_EQ(cast->parent, node.get());
        ASSERT_TRUE(cast->operand);
        EXPECT_TRUE(cast->operand->isIndex());
        EXPECT_EQ(cast->operand->parent, cast.get());
        // After the cast the target is an `int32`, which steps in place without a method.
        EXPECT_FALSE(node->operatorMethod);
    }
    // an unresolved name has reported itself; the statement adds nothing
    const auto unresolved = asStep(run(1, raised));
    // The step node is still built although its target names no variable.
    ASSERT_TRUE(unresolved);
    EXPECT_FALSE(raised);
    EXPECT_EQ(reports(), std::vector<std::string>{"5 7:9 Cannot find variable 'missing'"});
}

TEST_F(IncrementsAndDecrements, DumpTheStepAndItsTarget) {
    buildWith({"i++", "r--"});
    bool raised = false;
    const std::string increment = dumpOf(run(0, raised));
    const std::string decrement = dumpOf(run(1, raised));
    // Only the first line is compared, newline included. The step is placed at its operator,
    // column 10, one past the one-letter variable.
    EXPECT_EQ(increment.substr(0, increment.find('\n') + 1), "main.k:6:10(0)\tIncrement\n");
    EXPECT_EQ(decrement.substr(0, decrement.find('\n') + 1), "main.k:7:10(0)\tDecrement\n");
    // the target one tab deeper
    EXPECT_EQ(increment.find("main.k:6:9(0)\t\t", increment.find('\n')), increment.find('\n') + 1) << increment;
}

}  // namespace
