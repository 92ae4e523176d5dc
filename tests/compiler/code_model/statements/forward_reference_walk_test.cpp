// The forward-reference walk over whole programs, started by the tests at the `___main()` body:
// the chains of calls, accessors, instances, base classes and inclusions that reach a global
// before its declaration, and the guards that end the walk where methods, accessors and
// constructors reach themselves again.
#include "compiler/code_model/statements/instance_common.h"
#include "compiler/code_model/statements/local_common.h"
#include "project_bodies.h"

namespace {

using namespace cm_testing;
using compiler::code_model::DefinedNames;
using compiler::code_model::ExecutionStack;
using compiler::code_model::NodeKind;

struct WalkRow {
    const char* what;
    const char* text;
    std::vector<std::pair<std::string, std::string>> bodies;
    std::vector<std::string> expected;  // reports, related entries innermost first
};

// Builds the row's program as main.k (with `lib.k` when given), resolves `___main()` and then
// the listed bodies (class and signature), and walks from `___main()`: the walk's answer, then
// its reports.
std::vector<std::string> walk(const WalkRow& row, bool& answer, const char* lib = nullptr) {
    BodyProject program;
    // Real local declarations, so that global names enter the defined names of the walk.
    const NodeMakersGuard realLocals(
        NodeKind::Local, [] { return NodePtr(std::make_shared<compiler::code_model::Local<G>>()); });
    if (lib) program.project.add("lib.k", lib);
    program.project.add("main.k", row.text);
    program.buildClean();
    const NodePtr main = program.mainBody();
    EXPECT_TRUE(main);
    for (const auto& [owner, signature] : row.bodies) {
        EXPECT_TRUE(program.resolve(owner, signature)) << owner << "::" << signature;
    }
    EXPECT_TRUE(program.reports().empty()) << program.reports().front();
    program.project.capture.clear();
    ExecutionStack stack;
    DefinedNames defined;
    answer = main ? main->checkForwardReferences(stack, defined) : false;
    EXPECT_TRUE(stack.empty());
    return program.reports();
}

TEST(ForwardReferenceWalk, ChainsToTheGlobal) {
    const char* lib = nullptr;
    const WalkRow rows[] = {
        {"call before the declaration",
         "m()\nint32 g = 1\nmethod m()\n    int32 x = g\nend\n",
         {{"", "m()"}},
         {"4 4:15 Forward reference / 3 ...  from method 'm()' / 1 ...  from call / 2 ...  to global `int32` 'g'"}},
        {"call after the declaration", "int32 g = 1\nm()\nmethod m()\n    int32 x = g\nend\n", {{"", "m()"}}, {}},
        {"recursive method walked once",
         "m()\nint32 g = 1\nmethod m()\n    m()\n    int32 x = g\nend\n",
         {{"", "m()"}},
         {"4 5:15 Forward reference / 3 ...  from method 'm()' / 1 ...  from call / 2 ...  to global `int32` 'g'"}},
        {"constructor of the instance's class",
         "instance Door door\nend\nint32 g = 1\ndefine baseobj Door\n    int32 x = g\nend\n",
         {{"Door", "___constructor()"}},
         {"4 5:15 Forward reference / 4 ...  from inheritance from class `Door` / 1 ...  from instance of `Door` "
          "'door' / 3 ...  to global `int32` 'g'"}},
        {"constructor of a base class first",
         "instance Door door\nend\nint32 g = 1\ndefine baseobj Panel\n    int32 x = g\nend\ndefine Panel Door\nend\n",
         {{"Panel", "___constructor()"}},
         {"4 5:15 Forward reference / 4 ...  from inheritance from class `Panel` / 7 ...  from inheritance from "
          "class `Door` / 1 ...  from instance of `Door` 'door' / 3 ...  to global `int32` 'g'"}},
        {"a global instance in its own class's constructor",
         "instance Door door\nend\ndefine baseobj Door\n    Door other = door\nend\n",
         {{"Door", "___constructor()"}},
         {"4 4:18 Forward reference / 3 ...  from inheritance from class `Door` / 1 ...  from instance of `Door` "
          "'door' / 1 ...  to global `Door` 'door'"}},
        {"an instance declared after the global is not reached",
         "int32 g = 1\ninstance Door door\nend\ndefine baseobj Door\n    int32 x = g\nend\n",
         {{"Door", "___constructor()"}},
         {}},
    };
    for (const WalkRow& row : rows) {
        SCOPED_TRACE(row.what);
        bool answer = true;
        EXPECT_EQ(walk(row, answer, lib), row.expected);
        EXPECT_EQ(answer, row.expected.empty());
    }
}

// Methods, accessors and constructors that reach themselves again are entered once per chain:
// the walk ends and reports the global once.
TEST(ForwardReferenceWalk, CyclesEnd) {
    const char* lib = nullptr;
    const WalkRow rows[] = {
        {"constructor making an instance of its own class through a call",
         "instance Node root\nend\nint32 g = 1\ndefine baseobj Node\n    grow()\n    int32 x = g\nend\n"
         "method grow()\n    instance Node child\n    end\nend\n",
         {{"Node", "___constructor()"}, {"", "grow()"}},
         {"4 6:15 Forward reference / 4 ...  from inheritance from class `Node` / 1 ...  from instance of `Node` "
          "'root' / 3 ...  to global `int32` 'g'"}},
        {"getter reading its own property",
         "instance Ball ball\nend\nint32 x = ball.weight\nint32 g = 1\ndefine baseobj Ball\n"
         "    property int32 weight\n        getter : getWeight\n    end\n"
         "    method getWeight() returns int32\n        return ball.weight + g\n    end\nend\n",
         {{"Ball", "getWeight()"}},
         {"4 10:30 Forward reference / 9 ...  from method 'Ball::getWeight()' / 6 ...  that is used as getter / "
          "3 ...  of property `int32` 'weight' / 4 ...  to global `int32` 'g'"}},
        {"methods calling each other",
         "a()\nint32 g = 1\nmethod a()\n    b()\nend\nmethod b()\n    a()\n    int32 x = g\nend\n",
         {{"", "a()"}, {"", "b()"}},
         {"4 8:15 Forward reference / 6 ...  from method 'b()' / 4 ...  from call / 3 ...  from method 'a()' / "
          "1 ...  from call / 2 ...  to global `int32` 'g'"}},
    };
    for (const WalkRow& row : rows) {
        SCOPED_TRACE(row.what);
        bool answer = true;
        EXPECT_EQ(walk(row, answer, lib), row.expected);
        EXPECT_FALSE(answer);
    }
}

// A global declared in an included file counts as defined at the directive; reached earlier
// through a call, the chain ends with the inclusion.
TEST(ForwardReferenceWalk, IncludedGlobals) {
    const char* lib = "int32 g = 1\n";
    const WalkRow rows[] = {
        {"read before the inclusion",
         "m()\n#include \"lib.k\"\nmethod m()\n    int32 x = g\nend\n",
         {{"", "m()"}},
         {"4 4:15 Forward reference / 3 ...  from method 'm()' / 1 ...  from call / 1 ...  to global `int32` 'g' / "
          "2 ...  via inclusion of 'lib.k'"}},
        {"read after the inclusion", "#include \"lib.k\"\nm()\nmethod m()\n    int32 x = g\nend\n", {{"", "m()"}}, {}},
        // Brought in at the first directive only: the second one includes nothing.
        {"read before a file included twice",
         "m()\n#include \"lib.k\"\n#include \"lib.k\"\nmethod m()\n    int32 x = g\nend\n",
         {{"", "m()"}},
         {"4 5:15 Forward reference / 4 ...  from method 'm()' / 1 ...  from call / 1 ...  to global `int32` 'g' / "
          "2 ...  via inclusion of 'lib.k'"}},
        {"read between the two inclusions",
         "#include \"lib.k\"\nm()\n#include \"lib.k\"\nmethod m()\n    int32 x = g\nend\n", {{"", "m()"}}, {}},
    };
    for (const WalkRow& row : rows) {
        SCOPED_TRACE(row.what);
        bool answer = true;
        EXPECT_EQ(walk(row, answer, lib), row.expected);
        EXPECT_EQ(answer, row.expected.empty());
    }
}

// A constructor whose body declares an instance of its own class: only the base-class step's own
// guard ends this walk (no call is on the way). Walked directly from the class.
TEST(ForwardReferenceWalk, ConstructorDeclaringItsOwnClass) {
    BodyProject program;
    const NodeMakersGuard realLocals(
        NodeKind::Local, [] { return NodePtr(std::make_shared<compiler::code_model::Local<G>>()); });
    program.project.add("main.k",
                        "int32 g = 1\ndefine baseobj Node\n    int32 size = 1\nend\n"
                        "method grow()\n    instance Node child\n    end\n    int32 x = g\nend\n");
    program.buildClean();
    const NodePtr grow = program.resolve("", "grow()");
    const om_testing::MethodPtr constructor = program.method("Node", "___constructor()");
    ASSERT_TRUE(grow && constructor);
    ASSERT_TRUE(program.reports().empty()) << program.reports().front();
    // The constructor runs the statements of grow(): an instance of Node, then a read of g.
    constructor->body = grow;
    ExecutionStack stack;
    DefinedNames defined;
    EXPECT_FALSE(compiler::code_model::InstanceCommon<G>::checkBaseClassForwardReferences(
        program.project.projectClass("Node"), stack, defined));
    EXPECT_TRUE(stack.empty());
    EXPECT_EQ(program.reports(),
              std::vector<std::string>{"4 8:15 Forward reference / 2 ...  from inheritance from class `Node` / "
                                       "1 ...  to global `int32` 'g'"});
    program.project.capture.clear();
    defined.insert("g");
    EXPECT_TRUE(compiler::code_model::InstanceCommon<G>::checkBaseClassForwardReferences(
        program.project.projectClass("Node"), stack, defined));
    EXPECT_TRUE(program.reports().empty());
    // Without a class there is nothing to walk.
    EXPECT_TRUE(compiler::code_model::InstanceCommon<G>::checkBaseClassForwardReferences(om_testing::ClassPtr(), stack,
                                                                                          defined));
    constructor->body.reset();
}

}  // namespace
