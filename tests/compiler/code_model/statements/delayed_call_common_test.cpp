// Delayed calls in real method bodies (the delay typed as uint64, the call checked as any call,
// the dump), and the forward-reference walk through delayed calls, loops and switches.
#include "compiler/code_model/statements/delayed_call_common.h"

#include "compiler/code_model/statements/local_common.h"
#include "project_bodies.h"

namespace {

using namespace cm_testing;
using compiler::code_model::DefinedNames;
using compiler::code_model::ExecutionStack;
using compiler::code_model::NodeKind;

// Compiles tiny programs, or hands a token tree straight to the parser, and compares the resulting
// reports, dump or walk answer with exact expected values. A method's body is turned into nodes
// when the test resolves it, and the checks then read what the project has captured. A report
// reads as severity (4 warning, 5 error), line:column and message, with related entries after
// slashes, each led by its own line. The tests that build whole programs use the fixture with real
// local declarations, while the broken tree needs only the plain one.
class RealLocals : public BodyProject {
public:
    NodeMakersGuard realLocals{NodeKind::Local,
                               [] { return NodePtr(std::make_shared<compiler::code_model::Local<G>>()); }};
};

TEST(DelayedCall, DelayAndCall) {
    struct Row {
        const char* name;
        const char* statement;  // in `method f(int32 a, string s, real64 r)`, line 2
        std::vector<std::string> reports;
    };
    const Row rows[] = {
        {"a number of milliseconds", "in 5, f(a, s, r)", {}},
        // the conversion is implicit: a narrowing one is warned about
        {"an int32 delay converts", "in a, f(a, s, r)",
         {"4 2:8 Implicit narrowing cast / 0 ...  from type `int32` / 0 ...  to type `uint64`"}},
        {"a string delay does not", "in s, f(a, s, r)",
         {"5 2:8 Implicit unrelated cast / 0 ...  from type `string` / 0 ...  to type `uint64`"}},
        {"the call is checked", "in 5, f(a)",
         {"5 2:11 Unresolved method call 'f(int32)' / 1 ...  candidates are: 'f(int32, string, real64)'"}},
        // a delayed call ends no path
        {"the statement after it", "in 5, f(a, s, r)\n    f(a, s, r)", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh project for each row keeps one row's methods and reports out of the next.
        RealLocals project;
        const std::string text = std::string("method f(int32 a, string s, real64 r)\n    ") + row.statement + "\nend\n";
        // The whole list is compared, so an empty one also rules out warnings; for the last row it
        // shows that the second `f(a, s, r)` is not taken as unreachable.
        EXPECT_EQ(project.reportsOf(text, "", "f(int32, string, real64)"), row.reports);
    }
}

TEST(DelayedCall, MissingReturnAndDump) {
    RealLocals project;
    project.project.add("main.k", "method f(int32 a) returns int32\n    in 5, f(1)\nend\n");
    project.buildClean();
    // The missing return is an error, yet resolving still hands back a body, which is what allows
    // the dump below.
    const NodePtr body = project.resolve("", "f(int32)");
    EXPECT_EQ(project.reports(),
              std::vector<std::string>{"5 1:1 Method does not return on all paths / 2 This path does not return"});
    // The delay's literal itself becomes `uint64`, with no cast node around it, while the argument
    // 1 stays `int32`. The call's node is placed at its parenthesis, column 12, not at its name.
    EXPECT_EQ(BodyProject::dump(body), R"(main.k:1:1(0)	Body method f(int32) returns int32
main.k:1:16(0)		argument `int32` a
main.k:2:5(0)		In
main.k:2:8(0)			Literal `uint64` 5
main.k:2:12(0)			Call f(int32)
main.k:2:13(0)				Literal `int32` 1
)");
}

// A token tree whose second part is not a call abandons the body.
TEST(DelayedCall, BrokenTree) {
    BodyProject project;
    const auto model = std::make_shared<compiler::Token>(compiler::Token::BareTag{}, compiler::TokenKind::Body, nullptr);
    const auto in = std::make_shared<compiler::Token>(compiler::Token::KeywordTag{}, compiler::KeywordId::In, model);
    // The first child is a valid delay and the second a bare identifier where a call is required,
    // so parsing gets past the delay before it fails.
    in->appendChild(std::make_shared<compiler::Token>(compiler::Token::LiteralTag{}, uint64_t(5), model));
    in->appendChild(std::make_shared<compiler::Token>(compiler::Token::IdentifierTag{}, "later", model));
    auto node = std::make_shared<compiler::code_model::DelayedCall<G>>();
    bool abandoned = false;
    try {
        NodeT::parse(node, ResolutionContext(), in, nullptr);
    } catch (const compiler::CompilerError&) {
        abandoned = true;
    }
    EXPECT_TRUE(abandoned);
    // These tokens were made without a position, hence 0:0.
    EXPECT_EQ(project.reports(), std::vector<std::string>{"5 0:0 AST is broken (delayed call)"});
    // The node is left half filled: the delay was stored before the second part was rejected, and
    // the call stays null.
    EXPECT_TRUE(node->delay);
    EXPECT_FALSE(node->call);
}

// A global read before its declaration is found wherever it stands in the statement; with the
// global defined the walk passes.
TEST(BlockForwardReferences, EveryPartIsWalked) {
    struct Row {
        const char* name;
        const char* statements;  // the body of `f(int32 a)`, from line 5
        bool walked;             // whether the walk meets the global
    };
    const Row rows[] = {
        {"a delay", "in g, h()", true},
        {"a delayed call's argument", "in 1, k(g)", true},
        {"not the delayed method's body", "in 1, h()", false},
        {"but a plain call's", "h()", true},
        {"a loop's init", "loop int32 i = g; i < 3; i++\n    end", true},
        {"a loop's condition", "loop a < g\n    end", true},
        {"a loop's step", "loop int32 i = 0; i < 3; i += g\n    end", true},
        {"a loop's body", "loop a < 2\n        k(g)\n    end", true},
        {"a loop's post-condition", "loop\n    end a < g", true},
        {"a switched value", "switch g\n    case 1\n    end", true},
        {"a case value", "switch a\n    case g\n    end", true},
        {"a range bound", "switch a\n    case 1 .. g\n    end", true},
        {"a case block", "switch a\n    case 1\n        k(g)\n    end", true},
        {"the default block", "switch a\n    case 1\n    else\n        k(g)\n    end", true},
        {"a switch without the global", "switch a\n    case 1\n    end", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RealLocals project;
        project.project.add("main.k", std::string("method h()\n    k(g)\nend\nmethod f(int32 a)\n    ") +
                                          row.statements + "\nend\nmethod k(int32 x)\nend\nint32 g = 1\n");
        project.buildClean();
        // `h` is resolved as well because its body reads `g`: the plain call `h()` must reach that
        // read, while `in 1, h()` must not.
        ASSERT_TRUE(project.resolve("", "h()"));
        const NodePtr body = project.resolve("", "f(int32)");
        ASSERT_TRUE(body);
        // Only errors fail the row here; a warning from resolving the body is tolerated.
        for (const std::string& line : project.reports()) EXPECT_NE(line.substr(0, 2), "5 ") << line;
        // Dropping what resolving reported lets the count below cover the walk alone.
        project.project.capture.clear();
        ExecutionStack stack;
        DefinedNames defined;
        // The walk answers true when it finds nothing, so the expectation is the negation of
        // `walked`.
        EXPECT_EQ(body->checkForwardReferences(stack, defined), !row.walked);
        EXPECT_EQ(project.reports().size(), row.walked ? 1u : 0u);
        // Whatever the walk pushes it must also pop, even when it fails, and the second walk
        // reuses this stack.
        EXPECT_TRUE(stack.empty());
        project.project.capture.clear();
        // The second walk differs only in that `g` is defined, which ties the earlier failure to
        // that one name.
        defined.insert("g");
        EXPECT_TRUE(body->checkForwardReferences(stack, defined));
        EXPECT_EQ(project.reports(), std::vector<std::string>{});
    }
}

}  // namespace
