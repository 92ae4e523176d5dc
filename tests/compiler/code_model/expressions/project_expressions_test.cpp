// The project fixture itself: a method's scope declares the implicit object and the arguments,
// and the expressions of its body are checked in that scope.
#include "project_expressions.h"

namespace {

using namespace cm_testing;

class ProjectExpressionsTest : public ProjectExpressions {};

TEST_F(ProjectExpressionsTest, MethodScopeDeclaresImplicitObjectAndArguments) {
    project.add("main.k", R"(define baseobj Ball
    method bounce(int32 height, string label) returns int32
        x = height + 1
        y = label
        z = missing
    end
end
method tally(int32 count)
    x = count
end
)");
    buildClean();

    enter("Ball", "bounce(int32, string)");
    ASSERT_EQ(scope.variables.size(), 3u);
    EXPECT_EQ(scope.variables[0]->name, "");
    EXPECT_EQ(scope.variables[0]->type, project.projectClass("Ball")->getType());
    EXPECT_EQ(scope.variables[0]->token, current->syntaxNode);
    bool raised = false;
    const ExpressionPtr sum = check(0, raised);
    ASSERT_TRUE(sum);
    EXPECT_EQ(typeName(sum->type()), "int32");
    const ExpressionPtr label = check(1, raised);
    ASSERT_TRUE(label);
    EXPECT_EQ(typeName(label->type()), "string");
    // Permissive compilation keeps the half-checked node; meticulous compilation raises.
    const ExpressionPtr missing = check(2, raised);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(raised);
    EXPECT_FALSE(missing->type());
    {
        om_testing::projects::Compilation meticulous(false);
        EXPECT_FALSE(check(2, raised));
        EXPECT_TRUE(raised);
    }
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[0], "5 5:13 Cannot find variable 'missing'");

    // A global method has no implicit object.
    enter("", "tally(int32)");
    ASSERT_EQ(scope.variables.size(), 1u);
    EXPECT_EQ(scope.variables[0]->name, "count");
}

}  // namespace
