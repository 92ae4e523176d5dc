// Include directives among the start method's statements and raise statements in method bodies:
// their nodes, dumps, reports and walks.
#include "compiler/code_model/statements/include_common.h"
#include "compiler/code_model/statements/raise_common.h"

#include "compiler/code_model/expressions/dotless_common.h"
#include "project_bodies.h"

namespace {

using namespace cm_testing;
using compiler::code_model::DefinedNames;
using compiler::code_model::ExecutionStack;
using IncludeT = compiler::code_model::IncludeCommon<G>;
using RaiseT = compiler::code_model::RaiseCommon<G>;

class IncludeStatements : public ProjectBodies {};

// The includes of the start method's file body, in order.
std::vector<IncludeT*> includesOf(BodyT* file) {
    std::vector<IncludeT*> found;
    if (!file) return found;
    for (const NodePtr& statement : file->statements) {
        if (auto* include = dynamic_cast<IncludeT*>(statement.get())) found.push_back(include);
    }
    return found;
}

// A file included twice is built at its first directive only; its top-level variables are
// globals of the including body, and its top-level return does not end the including path.
TEST_F(IncludeStatements, BodiesGlobalsAndPaths) {
    project.add("lib.k", "int32 shared\nreturn\n");
    project.add("main.k", "#include \"lib.k\"\n#include \"lib.k\"\nint32 after\n");
    buildClean();
    BodyT* main = asBody(mainBody());
    ASSERT_TRUE(main);
    EXPECT_EQ(outcome, "");
    // No "Unreachable" for the statement after the directives.
    EXPECT_TRUE(reports().empty()) << reports().front();
    ASSERT_EQ(main->statements.size(), 1u);
    BodyT* file = asBody(main->statements.front());
    const std::vector<IncludeT*> includes = includesOf(file);
    ASSERT_EQ(includes.size(), 2u);
    ASSERT_TRUE(includes[0]->includedBody);
    EXPECT_FALSE(includes[1]->includedBody);
    const compiler::code_model::TypedValuePtr shared = main->findVariable("shared");
    ASSERT_TRUE(shared);
    EXPECT_TRUE(shared->global);
    EXPECT_EQ(main->localVariables.count("shared"), 1u);

    std::ostringstream first;
    includes[0]->dump(first, "");
    EXPECT_EQ(first.str(),
              "main.k:1:1(0)Include \"lib.k\"\n"
              "lib.k:0:0(0)\t\tFile \"lib.k\"\n"
              "\t\t\tLocal shared\n"
              "lib.k:2:1(0)\t\t\tReturn\n");
    std::ostringstream second;
    includes[1]->dump(second, "\t");
    EXPECT_EQ(second.str(), "main.k:2:1(0)\tInclude \"lib.k\" (included earlier)\n");

    // The walk of a directive without body pushes nothing and answers true.
    ExecutionStack stack = {{includes[0]->node, "outer"}};
    DefinedNames defined;
    EXPECT_TRUE(includes[1]->checkForwardReferences(stack, defined));
    EXPECT_EQ(stack.size(), 1u);
}

// A method whose last statement is a directive is explained at the directive: an include never
// ends a path.
TEST_F(IncludeStatements, NeverEndsAPath) {
    project.add("main.k", "#include \"lib.k\"\n");
    project.add("lib.k", "return\n");
    buildClean();
    BodyT* main = asBody(mainBody());
    ASSERT_TRUE(main);
    const std::vector<IncludeT*> includes = includesOf(asBody(main->statements.front()));
    ASSERT_EQ(includes.size(), 1u);
    bool returns = false, mayReturn = false, breaks = false, mayBreak = false, mayExit = false;
    includes[0]->checkReachability(returns, mayReturn, breaks, mayBreak, mayExit);
    EXPECT_FALSE(returns);
    compiler::RelatedList related;
    includes[0]->explainMissingReturn(related);
    ASSERT_EQ(related.size(), 1u);
    EXPECT_EQ(related.front().first.line, 1u);
    EXPECT_EQ(related.front().second.toStdString(), "This path does not return");
}

// The raise statements of a method's body.
std::vector<RaiseT*> raisesOf(const NodePtr& body) {
    std::vector<RaiseT*> found;
    if (BodyT* block = BodyProject::asBody(body)) {
        for (const NodePtr& statement : block->statements) {
            if (auto* raise = dynamic_cast<RaiseT*>(statement.get())) found.push_back(raise);
        }
    }
    return found;
}

class RaiseStatements : public ProjectBodies {};

const char* const kRaiseProject = R"(define baseobj Ball
end
method f(Ball ball, var a, var b)
    raise ball.bounce(a, b, a)
    raise ball.bounce()
    raise bounce(a)
    raise Ball::bounce()
end
)";

TEST(RaiseStatementForms, BothModes) {
    struct Row {
        const char* what;
        bool permissive;
        std::vector<std::string> reports;
        std::vector<std::string> kept;  // "METHOD ARGUMENTS" of the statements kept
    };
    const Row rows[] = {
        // the plain name is kept as the object, which names no variable
        {"permissive", true,
         {"5 6:5 Can only raise a generic object method", "5 6:11 Cannot find variable 'bounce'",
          "5 7:5 Can only raise a generic object method"},
         {"bounce 3", "bounce 0", "<undef> 0", "<undef> 0"}},
        // the plain name is left out as well
        {"meticulous", false,
         {"5 6:5 Can only raise a generic object method", "5 7:5 Can only raise a generic object method"},
         {"bounce 3", "bounce 0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        om_testing::projects::Compilation mode(row.permissive);
        BodyProject program;
        EXPECT_EQ(program.reportsOf(kRaiseProject, "", "f(Ball, var, var)"), row.reports);
        const NodePtr body = compiler::code_model::sharedBodyNode(program.method("", "f(Ball, var, var)")->body);
        std::vector<std::string> kept;
        for (RaiseT* raise : raisesOf(body)) {
            kept.push_back((raise->methodName.empty() ? "<undef>" : raise->methodName) + " " +
                           std::to_string(raise->arguments.size()));
        }
        EXPECT_EQ(kept, row.kept);
        const std::vector<RaiseT*> raises = raisesOf(body);
        ASSERT_GE(raises.size(), 2u);
        ASSERT_TRUE(raises[0]->object);
        EXPECT_EQ(raises[0]->object->type()->getName(), "baseobj");
        for (const auto& argument : raises[0]->arguments) EXPECT_EQ(argument->type()->getName(), "var");
        if (row.permissive) {
            // The plain name is kept as the object; the `::` callee was rejected before it.
            ASSERT_TRUE(raises[2]->object);
            EXPECT_TRUE(raises[2]->object->isDotless());
            EXPECT_FALSE(raises[3]->object);
            std::ostringstream out;
            raises[3]->dump(out, "");
            EXPECT_EQ(out.str(), "main.k:7:5(0)\tRaise <undef>\n");
        }
    }
}

TEST_F(RaiseStatements, DumpAndWalk) {
    project.add("main.k", kRaiseProject);
    buildClean();
    const std::vector<RaiseT*> raises = raisesOf(resolve("", "f(Ball, var, var)"));
    ASSERT_EQ(raises.size(), 4u);
    std::ostringstream out;
    raises[0]->dump(out, "");
    EXPECT_EQ(out.str(),
              "main.k:4:5(0)\tRaise bounce\n"
              "main.k:4:11(0)\t\tDotless read-only `Ball -> static cast -> baseobj` ball\n"
              "main.k:4:23(0)\t\tDotless read-only `var` a\n"
              "main.k:4:26(0)\t\tDotless read-only `var` b\n"
              "main.k:4:29(0)\t\tDotless read-only `var` a\n");
    // The walk reaches the object and every argument: a global among them is judged.
    auto global = std::make_shared<compiler::code_model::TypedValue>();
    global->name = "ball";
    global->global = true;
    auto* object = dynamic_cast<compiler::code_model::DotlessCommon<G>*>(raises[0]->object.get());
    ASSERT_TRUE(object);
    object->variable = global;
    ExecutionStack stack;
    DefinedNames defined;
    project.capture.clear();
    EXPECT_FALSE(raises[0]->checkForwardReferences(stack, defined));
    EXPECT_EQ(reports().size(), 1u);
    defined.insert("ball");
    EXPECT_TRUE(raises[0]->checkForwardReferences(stack, defined));
    EXPECT_TRUE(raises[3]->checkForwardReferences(stack, defined));
}

// A name still being typed after the dot: reported in permissive mode, the arguments are built.
TEST_F(RaiseStatements, IncompleteName) {
    project.add("main.k", kRaiseProject);
    buildClean();
    std::vector<TokenPtr> found;
    om_testing::projects::collect(
        project.files.at("main.k"), [](const TokenPtr& token) { return token->isKeyword(compiler::KeywordId::Raise); },
        found);
    ASSERT_EQ(found.size(), 4u);
    const TokenPtr callee = compiler::childAt(compiler::childAt(found[0], 0), 0);
    ASSERT_TRUE(callee);
    callee->children.back()->value = core::Var(std::string());
    const std::vector<RaiseT*> raises = raisesOf(resolve("", "f(Ball, var, var)"));
    ASSERT_EQ(raises.size(), 4u);
    EXPECT_EQ(reports().front(), "5 4:16 Incomplete raise");
    EXPECT_TRUE(raises[0]->methodName.empty());
    EXPECT_EQ(raises[0]->arguments.size(), 3u);
}

}  // namespace

