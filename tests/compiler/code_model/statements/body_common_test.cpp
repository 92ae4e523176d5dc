// Bodies inside real projects: scopes, arguments, the statement loop, reachability, missing
// returns, the highlighting of virtual method names and the dump.
#include "project_bodies.h"

#include <tuple>

#include "compiler/code_model/statements/if_common.h"
#include "support/threadpool_manager.h"

namespace {

using namespace cm_testing;
using compiler::code_model::NodeKind;

// A loop break for these tests: ends its path by "exitloop".
class ProbeExit : public compiler::code_model::Base<G> {
public:
    void doParse(const ResolutionContext&) override {}
    void checkReachability(bool&, bool&, bool& breaks, bool& mayBreak, bool& mayExit) override {
        breaks = mayBreak = mayExit = true;
    }
    void dump(std::ostream& out, const std::string& indent) const override { out << indent << "\tExit\n"; }
};

// One method's reports; the outcome of its body first when it raised.
struct ReportRow {
    const char* name;
    const char* text;       // main.k
    const char* signature;  // of a global method
    std::vector<std::string> reports;
};

void checkRows(const std::vector<ReportRow>& rows) {
    for (const ReportRow& row : rows) {
        SCOPED_TRACE(row.name);
        BodyProject body;
        EXPECT_EQ(body.reportsOf(row.text, "", row.signature), row.reports);
    }
}

TEST(BodyReachability, ReturnsIfsAndUnreachableStatements) {
    NodeMakersGuard exits(NodeKind::Loopbreak, [] { return NodePtr(std::make_shared<ProbeExit>()); });
    checkRows({
        {"if, elseif and else all return", R"(method f(int32 a) returns int32
    if a > 1
        return 1
    elseif a < 0
        return 2
    else
        return 3
    end
    f(4)
end
)", "f(int32)", {"4 9:6 Unreachable"}},
        {"if and else return: nothing missing", R"(method f(int32 a) returns int32
    if a > 1
        return 1
    else
        return 3
    end
end
)", "f(int32)", {}},
        {"without else the path stays open", R"(method f(int32 a) returns int32
    if a > 1
        return 1
    elseif a < 0
        return 2
    end
end
)", "f(int32)", {"5 1:1 Method does not return on all paths / 2 This path does not return"}},
        {"an empty body that must return", "method f() returns int32\nend\n", "f()",
         {"5 1:1 Method does not return on all paths"}},
        {"the last plain statement explains", "method f(int32 a) returns int32\n    f(a)\nend\n", "f(int32)",
         {"5 1:1 Method does not return on all paths / 2 This path does not return"}},
        {"one report for two unreachable statements", R"(method f(int32 a)
    return
    f(1)
    f(2)
end
)", "f(int32)", {"4 3:6 Unreachable"}},
        {"return and exitloop are combined apart", R"(method f(int32 a)
    if a > 1
        return
    else
        exitloop
    end
    f(1)
end
)", "f(int32)", {}},
        {"both blocks exit: the rest is unreachable", R"(method f(int32 a)
    if a > 1
        exitloop
    else
        exitloop
    end
    f(1)
end
)", "f(int32)", {"4 7:6 Unreachable"}},
    });
}

TEST(BodyReachability, UnreachableFollowsItsOption) {
    const char* text = "method f()\n    return\n    f()\nend\n";
    {
        BodyProject warned;
        EXPECT_EQ(warned.reportsOf(text, "", "f()"), std::vector<std::string>{"4 3:6 Unreachable"});
        ASSERT_EQ(warned.project.capture.diagnostics().size(), 1u);
        EXPECT_EQ(warned.project.capture.diagnostics()[0].code.toStdString(), "diag-unreachable");
    }
    BodyProject off;
    testing_support::DiagnosticLevels level(ProgramOptions::Unreachable, 0);
    EXPECT_EQ(off.reportsOf(text, "", "f()"), std::vector<std::string>{});
}

TEST(BodyReturn, ValuesAgainstTheReturnType) {
    checkRows({
        {"bare return in a void method", "method f()\n    return\nend\n", "f()", {}},
        {"bare return in an int32 method", "method f() returns int32\n    return\nend\n", "f()",
         {"5 2:5 Expected return value / 0 ...  of type `int32` / 1 ...  as declared"}},
        {"two values in an int32 method", "method f() returns int32\n    return 1, 2\nend\n", "f()",
         {"5 2:5 Expected return value / 0 ...  of type `int32` / 1 ...  as declared"}},
        {"two values in a void method", "method f()\n    return 1, 2\nend\n", "f()",
         {"5 2:5 Unexpected return value / 1 ...  as method returns nothing"}},
        {"one value in a void method", "method f()\n    return 1\nend\n", "f()",
         {"5 2:5 Unexpected return value / 1 ...  as method returns nothing"}},
        {"a failed return still closes its path", "method f() returns int32\n    return 1, 2\n    f()\nend\n", "f()",
         {"5 2:5 Expected return value / 0 ...  of type `int32` / 1 ...  as declared", "4 3:6 Unreachable"}},
        {"one value that converts", "method f(int8 a) returns int32\n    return a\nend\n", "f(int8)", {}},
        // The conversion's own report, not one of the return statement's.
        {"the conversion reports a bad value", "method f() returns int32\n    return \"text\"\nend\n", "f()",
         {"5 2:12 Explicit unrelated cast / 0 ...  from type `string` / 0 ...  to type `int32`"}},
    });
}

TEST(BodyScopes, ShadowingAndSiblingBlocks) {
    checkRows({
        {"a local named like a global", "int32 g = 1\nmethod f()\n    string g\nend\n", "f()",
         {"5 3:12 Variable `string` 'g' shadows / 1 ...  `int32` 'g'"}},
        {"a local named like an argument", "method f(int32 a)\n    int32 a\nend\n", "f(int32)",
         {"5 2:11 Variable `int32` 'a' shadows / 1 ...  `int32` 'a'"}},
        {"a local of an unknown type", "method f(int32 a)\n    nosuch a\nend\n", "f(int32)",
         {"5 2:12 Variable `<undef>` 'a' shadows / 1 ...  `int32` 'a'"}},
        {"two sibling blocks declare one name", R"(method f(int32 a)
    if a > 1
        int32 x
    else
        int32 x
    end
    if a > 2
        int32 x
    end
end
)", "f(int32)", {}},
        {"a block's variable is gone after it", R"(method f(int32 a)
    if a > 1
        int32 x
    elseif a > 0
        f(x)
    end
    f(x)
end
)", "f(int32)",
         {"5 5:11 Cannot find variable 'x'", "5 5:9 Unresolved method call 'f(<undef>)' / 1 ...  candidates are: 'f(int32)'",
          "5 7:7 Cannot find variable 'x'", "5 7:5 Unresolved method call 'f(<undef>)' / 1 ...  candidates are: 'f(int32)'"}},
    });
}

TEST(BodyArguments, ImplicitObjectAndHiddenNames) {
    checkRows({
        {"an argument named like a global", "int32 x = 1\nmethod f(int32 x)\n    f(1)\nend\n", "f(int32)",
         {"CompilerLineError", "5 2:16 Argument `int32` 'x' / 1 ...  shadows `int32` 'x'"}},
        {"two arguments of one name", "method f(int32 a, string a)\n    f(1, \"\")\nend\n", "f(int32, string)",
         {"CompilerLineError", "5 1:26 Argument `string` 'a' / 1 ...  shadows `int32` 'a'"}},
    });
}

// An argument typed without its name yet is reported where the name goes, and the body is checked
// with the other arguments (the name's place is no variable: the type's name is none either).
TEST(BodyArguments, AnArgumentWithoutItsName) {
    checkRows({
        {"after another", "method f(int32 a, int32 )\n    a = int32 + q\nend\n", "f(int32, int32)",
         {"5 1:25 Incomplete argument", "5 2:9 Cannot find variable 'int32'", "5 2:17 Cannot find variable 'q'"}},
        {"alone", "method g(int32)\n    b = q\nend\n", "g(int32)",
         {"5 1:15 Incomplete argument", "5 2:5 Cannot find variable 'b'", "5 2:9 Cannot find variable 'q'"}},
    });
}

// Names that are still being typed: permissive compilation reports and skips them, meticulous
// compilation looks the empty name up like any other and meets the implicit object.
TEST(BodyArguments, IncompleteNames) {
    struct Row {
        bool permissive;
        std::vector<std::string> reports;
        std::vector<std::string> arguments;
        const char* outcome;
    };
    const Row rows[] = {
        {true, {"5 2:25 Incomplete argument", "5 3:9 Incomplete variable"}, {" Ball", "label string"}, ""},
        {false, {"5 2:25 Argument `int32` '' / 1 ...  shadows `Ball` ''"}, {}, "CompilerLineError"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.permissive ? "permissive" : "meticulous");
        om_testing::projects::Compilation mode(row.permissive);
        BodyProject project;
        project.project.add("main.k", "define baseobj Ball\n    method bounce(int32 n, string label)\n        return\n    end\nend\n");
        project.buildClean();
        const om_testing::MethodPtr bounce = project.method("Ball", "bounce(int32, string)");
        ASSERT_TRUE(bounce);
        bounce->arguments[0].name.clear();
        BodyT* body = BodyProject::asBody(project.resolve("Ball", "bounce(int32, string)"));
        EXPECT_EQ(project.outcome, row.outcome);
        if (body) {
            // A declaration without a name is not declared.
            auto nameless = std::make_shared<compiler::code_model::TypedValue>();
            nameless->token = body->statements.front()->node;
            body->addVariable(nameless);
            EXPECT_TRUE(body->localVariables.empty());
        }
        EXPECT_EQ(project.reports(), row.reports);
        std::vector<std::string> arguments;
        if (body) {
            for (const TypedValuePtr& argument : body->argumentList) arguments.push_back(argument->name + " " + typeName(argument->type));
        }
        EXPECT_EQ(arguments, row.arguments);
    }
}

// The arguments each kind of method declares, in order: name (empty for the implicit object)
// and type.
TEST_F(ProjectBodies, ArgumentListsOfMethodKinds) {
    project.add("main.k", R"(define baseobj Ball
    method bounce(int32 height)
    end
    method make(string label)
    end
end
method tally(int32 count, bool fast)
end
)");
    buildClean();
    // Script methods cannot say `static`; the generated ones and the engine's are.
    method("Ball", "make(string)")->attributes |= object_model::MethodAttribute::Static;
    struct Row {
        const char* owner;
        const char* signature;
        std::vector<std::string> arguments;
    };
    const Row rows[] = {
        {"Ball", "bounce(int32)", {" Ball", "height int32"}},
        {"Ball", "make(string)", {"label string"}},
        {"", "tally(int32, bool)", {"count int32", "fast bool"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.signature);
        BodyT* body = asBody(resolve(row.owner, row.signature));
        ASSERT_TRUE(body);
        std::vector<std::string> arguments;
        for (const TypedValuePtr& argument : body->argumentList) {
            arguments.push_back(argument->name + " " + typeName(argument->type));
            EXPECT_FALSE(argument->global);
            EXPECT_EQ(body->findVariable(argument->name), argument);
        }
        EXPECT_EQ(arguments, row.arguments);
        EXPECT_TRUE(body->isMethodBody());
        EXPECT_EQ(body->enclosingMethod(), method(row.owner, row.signature).get());
        EXPECT_EQ(body->ownerClass(), std::string(row.owner).empty() ? om_testing::ClassPtr() : project.projectClass(row.owner));
    }
    EXPECT_TRUE(reports().empty()) << reports().front();
}

// The class body's statements are the body of its constructor, and only that body is marked.
TEST_F(ProjectBodies, ConstructorBodies) {
    project.add("main.k", "define baseobj Ball\n    tally(1)\nend\nmethod tally(int32 count)\nend\n");
    buildClean();
    for (const auto& [owner, signature, constructor] :
         {std::tuple{"Ball", "___constructor()", true}, std::tuple{"", "tally(int32)", false}}) {
        SCOPED_TRACE(signature);
        BodyT* body = asBody(resolve(owner, signature));
        ASSERT_TRUE(body);
        EXPECT_EQ(body->isConstructor, constructor);
        EXPECT_EQ(body->statements.size(), constructor ? 1u : 0u);
    }
    EXPECT_TRUE(reports().empty()) << reports().front();
}

// Top-level declarations of `___main()` are the globals; nested blocks and other methods are not
// global scopes.
TEST_F(ProjectBodies, GlobalScopeOfTheStartMethod) {
    project.add("main.k", R"(int32 g = 1
if g > 0
    int32 inner
end
method f()
    int32 local
    if local > 0
        int32 nested
    end
end
)");
    buildClean();
    BodyT* main = asBody(mainBody());
    BodyT* f = asBody(resolve("", "f()"));
    ASSERT_TRUE(main && f);
    EXPECT_EQ(outcome, "");
    EXPECT_TRUE(reports().empty()) << reports().front();
    EXPECT_TRUE(main->isGlobalScope());
    EXPECT_FALSE(f->isGlobalScope());
    // The file token's block hands its declarations to the start method's body.
    ASSERT_EQ(main->statements.size(), 1u);
    EXPECT_TRUE(main->statements.front()->isGlobalScope());
    const TypedValuePtr g = main->findVariable("g");
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->global);
    EXPECT_EQ(f->findVariable("g"), g);
    EXPECT_FALSE(f->findVariable("local")->global);
    EXPECT_FALSE(main->findVariable("inner"));
    EXPECT_FALSE(f->findVariable("nested"));
    // Nested blocks: found through the if statements' blocks.
    std::vector<std::string> flags;
    for (BodyT* body : {main, f}) {
        const NodePtr& last = body == main ? asBody(main->statements.front())->statements.back() : body->statements.back();
        const auto* ifNode = dynamic_cast<compiler::code_model::IfCommon<G>*>(last.get());
        ASSERT_TRUE(ifNode);
        BodyT* block = asBody(ifNode->branches.front().block);
        ASSERT_TRUE(block);
        EXPECT_FALSE(block->isGlobalScope());
        EXPECT_FALSE(block->isMethodBody());
        EXPECT_EQ(block->enclosingMethod(), body->method);
        for (const auto& [name, variable] : block->localVariables) flags.push_back(name + (variable->global ? " global" : ""));
    }
    EXPECT_EQ(flags, (std::vector<std::string>{"inner", "nested"}));
    std::vector<std::string> visible;
    f->forEachVariable([&](const TypedValuePtr& variable) { visible.push_back(variable->name); });
    EXPECT_EQ(visible, (std::vector<std::string>{"local", "g"}));
}

// Permissive compilation keeps a statement whose check failed; meticulous compilation leaves it
// out and goes on with the next one.
TEST(BodyStatements, LineErrorsInBothModes) {
    const char* text = "method f()\n    nosuch()\n    f()\nend\n";
    for (const bool permissive : {true, false}) {
        SCOPED_TRACE(permissive ? "permissive" : "meticulous");
        om_testing::projects::Compilation mode(permissive);
        BodyProject project;
        EXPECT_EQ(project.reportsOf(text, "", "f()"), std::vector<std::string>{"5 2:5 Cannot find method 'nosuch'"});
        BodyT* body = BodyProject::asBody(
            project.project.main() ? compiler::code_model::sharedBodyNode(project.method("", "f()")->body) : NodePtr());
        ASSERT_TRUE(body);
        EXPECT_EQ(body->statements.size(), permissive ? 2u : 1u);
    }
}

// A missing return abandons the body in meticulous mode only; a virtual method's name is
// highlighted even when its body reports errors.
TEST(BodyStatements, MissingReturnAndVirtualNames) {
    for (const bool permissive : {true, false}) {
        SCOPED_TRACE(permissive ? "permissive" : "meticulous");
        om_testing::projects::Compilation mode(permissive);
        BodyProject project;
        project.project.add("main.k", "define baseobj Ball\n    method spin()\n    end\nend\n");
        project.buildClean();
        // The attributes and the return type that a virtual declaration returning int32 has.
        const om_testing::MethodPtr spin = project.method("Ball", "spin()");
        ASSERT_TRUE(spin);
        spin->attributes |= object_model::MethodAttribute::Virtual;
        spin->returnType = project.project.library.type("int32");
        project.resolve("Ball", "spin()");
        EXPECT_EQ(project.reports(), std::vector<std::string>{"5 2:5 Method does not return on all paths"});
        EXPECT_EQ(project.outcome, permissive ? "" : "CompilerError");
        EXPECT_EQ(spin->body != nullptr, permissive);
        EXPECT_EQ(project.highlights.shownAs(spin->syntaxNode->children.front()),
                  permissive ? compiler::HighlightKind::VirtualFunctionName : compiler::HighlightKind::FunctionName);
    }
}

TEST_F(ProjectBodies, DumpOfAMethodBody) {
    project.add("main.k", R"(define baseobj Ball
    method bounce(int32 height) returns int32
        int32 x
        if height > x
            tally(1)
            return 1
        else
            int32(x)
        end
        return 2
    end
end
method tally(int32 count)
end
)");
    buildClean();
    // The call statements write only their calls' lines; `int32(x)` on a line of its own is a
    // call, not a cast.
    EXPECT_EQ(dump(resolve("Ball", "bounce(int32)")), R"(main.k:2:5(0)	Body method Ball::bounce(int32) returns int32
main.k:1:1(0)		argument `Ball` <undef>
main.k:2:25(0)		argument `int32` height
main.k:3:15(0)		variable `int32` x
		Local x
main.k:4:9(0)		If
main.k:4:19(0)			Binary > `bool`
main.k:4:12(0)				Dotless read-only `int32` height
main.k:4:21(0)				Dotless read-only `int32` x
main.k:4:9(0)			Body
main.k:5:18(0)				Call tally(int32)
main.k:5:19(0)					Literal `int32` 1
main.k:6:13(0)				Return
main.k:6:20(0)					Literal `int32` 1
main.k:7:9(0)		Else
main.k:7:9(0)			Body
main.k:8:18(0)				Call <undef>
main.k:8:19(0)					Dotless read-only `int32` x
main.k:10:9(0)		Return
main.k:10:16(0)			Literal `int32` 2
)");
    EXPECT_EQ(reports(), std::vector<std::string>{"5 8:13 Cannot find method 'int32' / 0 ...  did you mean: `int32`?"});
}

// The whole program's bodies as the server resolves them: the start method first with the
// global-scope flag, then one pool task per other method below it. An argument that hides a
// global is reported, its body is not built, and nothing reaches the pool.
TEST_F(ProjectBodies, ProgramBodiesInTheirScopeChain) {
    support::ThreadPoolManager pool;
    project.add("main.k", R"(int32 g = 1
define baseobj Ball
    method bounce(int32 height) returns int32
        return height + g
    end
end
method hide(int32 g)
    hide(g)
end
method tally(int32 count)
    tally(count)
end
)");
    buildClean();
    const compiler::code_model::ProgramBodies bodies = compiler::code_model::resolveProgramBodies(project.model.get());
    EXPECT_FALSE(bodies.success);
    ASSERT_TRUE(bodies.main);
    EXPECT_EQ(bodies.main, project.main()->body);
    EXPECT_TRUE(bodies.main->isGlobalScope());
    EXPECT_TRUE(asBody(bodies.main)->findVariable("g")->global);
    EXPECT_EQ(reports(), std::vector<std::string>{"5 7:19 Argument `int32` 'g' / 1 ...  shadows `int32` 'g'"});
    EXPECT_FALSE(method("", "hide(int32)")->body);
    for (const auto& [owner, signature] : {std::pair{"Ball", "bounce(int32)"}, std::pair{"", "tally(int32)"}}) {
        SCOPED_TRACE(signature);
        const NodePtr body = compiler::code_model::sharedBodyNode(method(owner, signature)->body);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->parent, bodies.main.get());
        EXPECT_FALSE(body->isGlobalScope());
    }
    core::String failure;
    EXPECT_FALSE(pool.getFirstFailure(failure)) << failure.toStdString();
}

}  // namespace

// A body holds its class through the implicit object's type, and the class holds the method that
// holds the body: the library releases the project's bodies when it drops the project, so the
// classes and bodies of one reparse do not outlive it.
TEST_F(ProjectBodies, DroppingTheProjectReleasesItsBodies) {
    project.add("main.k", "define baseobj Ball\n    method bounce(int32 height)\n        tally(height)\n    end\nend\n"
                          "method tally(int32 count)\nend\n");
    buildClean();
    std::vector<std::weak_ptr<compiler::code_model::BaseCommon<G>>> bodies;
    for (const auto& [owner, signature] : {std::pair{"Ball", "bounce(int32)"}, std::pair{"", "tally(int32)"}}) {
        bodies.push_back(resolve(owner, signature));
        EXPECT_FALSE(bodies.back().expired()) << signature;
    }
    project.library.reset();
    for (const auto& body : bodies) EXPECT_TRUE(body.expired());
    EXPECT_EQ(reports(), std::vector<std::string>{});
}
