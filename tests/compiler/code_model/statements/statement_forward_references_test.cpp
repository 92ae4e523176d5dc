// The forward-reference walk through the statements: every child is walked, a global used before
// its declaration makes the result false, and a defined global does not.
#include "statement_project.h"

namespace {

using namespace cm_testing;
using compiler::code_model::DefinedNames;
using compiler::code_model::ExecutionStack;

class StatementForwardReferences : public StatementProject {};

TEST_F(StatementForwardReferences, WalkEveryChildOfTheStatement) {
    const char* const statements[] = {
        "i = g",          // a value
        "g = 1",          // a target
        "i, r = 1, g",    // a later value of several
        "i += g",         // the right side of a compound assignment
        "g -= 1",         // its left side
        "int32 a = g",    // an initial value
        "g++",            // the stepped target
    };
    buildWith(std::vector<std::string>(std::begin(statements), std::end(statements)));
    auto global = std::make_shared<compiler::code_model::TypedValue>();
    global->name = "g";
    global->token = this->statements().front();
    global->type = builtin(object_model::TypeKind::Int32);
    global->global = true;
    scope.variables.push_back(global);
    const size_t declared = scope.variables.size();
    for (size_t i = 0; i < std::size(statements); ++i) {
        SCOPED_TRACE(statements[i]);
        scope.variables.resize(declared);
        bool raised = false;
        const NodePtr node = run(i, raised);
        ASSERT_TRUE(node) << testing::PrintToString(reports());
        ASSERT_TRUE(reports().empty()) << reports().front();
        ExecutionStack stack;
        DefinedNames defined;
        EXPECT_FALSE(node->checkForwardReferences(stack, defined));
        const std::vector<std::string> lines = reports();
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        EXPECT_NE(lines[0].find("Forward reference"), std::string::npos) << lines[0];
        EXPECT_TRUE(stack.empty());
        project.capture.clear();
        defined.insert("g");
        EXPECT_TRUE(node->checkForwardReferences(stack, defined));
        EXPECT_TRUE(reports().empty()) << reports().front();
    }
}

}  // namespace
