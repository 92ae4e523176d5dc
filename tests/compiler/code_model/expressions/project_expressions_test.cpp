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

namespace {

using namespace cm_testing;

// Expressions of each kind written in a method of a project: the type they get and what they
// report, in the scope of the method's arguments.
struct KindRow {
    const char* expression;
    const char* type;     // the effective type, "<none>" when the check left none
    const char* report;   // the first report, "" for none
};

class ExpressionKindsInProject : public ProjectExpressions {};

TEST_F(ExpressionKindsInProject, EachKindTypesItsExpression) {
    const KindRow rows[] = {
        {"n + small", "int32", ""},
        {"n < r", "bool", ""},
        {"!b", "bool", ""},
        {"int8(n)", "int8", ""},
        {"(n)", "int32", ""},
        {"\"text\"", "string", ""},
        {"missin", "<none>", "5 Cannot find variable 'missin' / 2 ...  did you mean: 'missing'?"},
    };
    std::string text = "define baseobj Ball\n    method probe(int8 small, int32 n, real64 r, bool b, string missing)\n";
    for (const KindRow& row : rows) text += std::string("        x = ") + row.expression + "\n";
    text += "    end\nend\n";
    project.add("main.k", text);
    buildClean();
    enter("Ball", "probe(int8, int32, real64, bool, string)");
    for (size_t i = 0; i < std::size(rows); ++i) {
        project.capture.clear();
        bool raised = false;
        const ExpressionPtr checked = check(i, raised);
        ASSERT_TRUE(checked) << rows[i].expression;
        EXPECT_EQ(typeName(checked->type()), rows[i].type) << rows[i].expression;
        std::string first;
        const std::vector<compiler::Diagnostic> diagnostics = project.capture.diagnostics();
        if (!diagnostics.empty()) {
            const compiler::Diagnostic& report = diagnostics.front();
            first = std::to_string(report.level) + " " + report.message.toStdString();
            for (const auto& [place, related] : report.related) {
                first += " / " + std::to_string(place.line) + " " + related.toStdString();
            }
        }
        EXPECT_EQ(first, rows[i].report) << rows[i].expression;
    }
}

}  // namespace

namespace {

using namespace cm_testing;

// Calls and member accesses on an element of a member's container name the container: the
// three expression kinds meet through the factory.
class ContainerElements : public ProjectExpressions {};

TEST_F(ContainerElements, UnknownMembersOfAnElementNameTheContainerProperty) {
    const om_testing::ClassPtr listClass = project.library.builtin(object_model::TypeKind::List)->getClass();
    listClass->addMethod(om_testing::makeMethod("[]", {project.library.builtin(object_model::TypeKind::Int32)},
                                                listClass, object_model::MethodAttribute::Constant,
                                                project.library.builtin(object_model::TypeKind::Var)));
    project.add("main.k", R"(define baseobj Crate
    property list stock
    end
    method probe()
        x = .stock[0].nothing()
        x = .stock[0].size
    end
end
)");
    buildClean();
    enter("Crate", "probe()");
    const std::vector<std::string> expected[] = {
        {"5 5:23 Cannot find method 'nothing' / 0 ...  of type `var` / 2 ...  in container `list` 'stock'"},
        {"5 6:23 Cannot find property '.size' / 0 ...  of type `var` / 2 ...  in container `list` 'stock'"},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        project.capture.clear();
        bool raised = false;
        const ExpressionPtr checked = check(i, raised);
        ASSERT_TRUE(checked) << i;
        EXPECT_FALSE(checked->type()) << i;
        EXPECT_EQ(reports(), expected[i]) << i;
    }
}

}  // namespace
