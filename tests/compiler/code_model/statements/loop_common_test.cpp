// Loops in real method bodies: the infinite-loop check, what a loop passes on to the
// reachability walk and the missing-return check, loop breaks, post-conditions, the C-style
// loop's header scope and the dumps.
#include "compiler/code_model/statements/c_style_loop_common.h"
#include "compiler/code_model/statements/local_common.h"
#include "compiler/code_model/statements/loopbreak_common.h"
#include "project_bodies.h"

namespace {

using namespace cm_testing;
using compiler::code_model::NodeKind;

// A project whose local declarations are the real ones.
class LoopProject : public BodyProject {
public:
    NodeMakersGuard realLocals{NodeKind::Local,
                               [] { return NodePtr(std::make_shared<compiler::code_model::Local<G>>()); }};
};

struct Row {
    const char* name;
    const char* text;       // main.k
    const char* signature;  // of a global method
    std::vector<std::string> reports;
};

void checkRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoopProject body;
        EXPECT_EQ(body.reportsOf(row.text, "", row.signature), row.reports);
    }
}

TEST(LoopReachability, WaysOutOfALoop) {
    checkRows({
        {"bare loop: infinite, the next statement is still reachable",
         "method f()\n    loop\n        f()\n    end\n    f()\nend\n", "f()", {"5 2:5 Infinite loop"}},
        {"only nextloop: still infinite, the statement after it unreachable",
         "method f()\n    loop\n        nextloop\n        f()\n    end\nend\n", "f()",
         {"4 4:10 Unreachable", "5 2:5 Infinite loop"}},
        {"exitloop inside an if", R"(method f(int32 a)
    loop
        if a > 1
            exitloop
        end
    end
    f(a)
end
)", "f(int32)", {}},
        {"a return anywhere in the body", "method f()\n    loop\n        f()\n        return\n    end\nend\n", "f()",
         {}},
        {"exitloop of a nested loop ends both", R"(method f(int32 a)
    loop
        loop
            exitloop
        end
    end
end
)", "f(int32)", {}},
        {"nextloop of a nested loop ends neither", R"(method f(int32 a)
    loop
        loop
            nextloop
        end
    end
end
)", "f(int32)", {"5 3:9 Infinite loop", "5 2:5 Infinite loop"}},
        {"a post-condition sees the body's variables",
         "method f()\n    loop\n        int32 x = 1\n    end x > 2\nend\n", "f()", {}},
        {"a pre-condition", "method f(int32 a)\n    loop a > 2\n        f(a)\n    end\nend\n", "f(int32)", {}},
        {"a loop after exitloop is unreachable, the loop after that loop is not", R"(method f()
    loop
        exitloop
        f()
    end
    f()
end
)", "f()", {"4 4:10 Unreachable"}},
        {"a loop that always returns closes no path",
         "method f() returns int32\n    loop\n        return 1\n    end\nend\n", "f()",
         {"5 1:1 Method does not return on all paths"}},
        {"the return in a loop still makes the rest reachable", R"(method f(int32 a) returns int32
    loop
        return 1
    end
    return 2
end
)", "f(int32)", {}},
    });
}

TEST(LoopReachability, MeticulousModeAbandonsTheBody) {
    const om_testing::projects::Compilation meticulous(false);
    checkRows({
        {"infinite loop", "method f()\n    loop\n        f()\n    end\nend\n", "f()",
         {"CompilerError", "5 2:5 Infinite loop"}},
        {"a finite one", "method f()\n    loop\n        exitloop\n    end\nend\n", "f()", {}},
    });
}

TEST(CStyleLoop, HeaderScopeAndConditions) {
    checkRows({
        {"the init variable is seen by the header and the body",
         "method f()\n    loop int32 i = 0; i < 3; i++\n        f()\n    end\nend\n", "f()", {}},
        {"and not after the loop", "method f()\n    loop int32 i = 0; i < 3; i++\n    end\n    i++\nend\n", "f()",
         {"5 4:5 Cannot find variable 'i'"}},
        {"the body's variables are not seen by the iteration",
         "method f()\n    loop int32 i = 0; i < 3; k++\n        int32 k\n    end\nend\n", "f()",
         {"5 2:30 Cannot find variable 'k'"}},
        {"a header without a condition is infinite",
         "method f()\n    loop int32 i = 0; ; i++\n        f()\n    end\nend\n", "f()", {"5 2:5 Infinite loop"}},
        {"a condition that does not convert to bool",
         "method f(string s)\n    loop s\n        exitloop\n    end\nend\n", "f(string)",
         {"5 2:10 Explicit unrelated cast / 0 ...  from type `string` / 0 ...  to type `bool`"}},
        {"an init variable shadowing an argument",
         "method f(int32 i)\n    loop int32 i = 0; i < 3; i++\n    end\nend\n", "f(int32)",
         {"5 2:16 Variable `int32` 'i' shadows / 1 ...  `int32` 'i'"}},
    });
}

TEST(LoopDump, HeaderPartsBodyAndPostCondition) {
    LoopProject project;
    project.project.add("main.k", R"(method f(int32 a)
    loop int32 i = 0; i < a; i++
        nextloop
    end
    loop a > 1
        exitloop
    end a < 0
end
)");
    project.buildClean();
    EXPECT_EQ(BodyProject::dump(project.resolve("", "f(int32)")), R"(main.k:1:1(0)	Body method f(int32)
main.k:1:16(0)		argument `int32` a
main.k:2:5(0)		C-style loop
main.k:2:5(0)			init:
main.k:2:10(0)				Local `int32`
main.k:2:10(0)					lhs:
main.k:2:10(0)						i
main.k:2:10(0)					rhs:
main.k:2:20(0)						=default
main.k:2:5(0)			pre-condition:
main.k:2:25(0)				Binary < `bool`
main.k:2:23(0)					Dotless read-only `int32` i
main.k:2:27(0)					Dotless read-only `int32` a
main.k:2:5(0)			loop body
main.k:2:5(0)				Body
main.k:3:9(0)					Nextloop
main.k:2:5(0)			iteration:
main.k:2:31(0)				Increment
main.k:2:30(0)					Dotless read-modify-write `int32` i
main.k:5:5(0)		C-style loop
main.k:5:5(0)			pre-condition:
main.k:5:12(0)				Binary > `bool`
main.k:5:10(0)					Dotless read-only `int32` a
main.k:5:14(0)					Literal `int32` 1
main.k:5:5(0)			loop body
main.k:5:5(0)				Body
main.k:6:9(0)					Exitloop
main.k:5:5(0)			post-condition:
main.k:7:11(0)				Binary < `bool`
main.k:7:9(0)					Dotless read-only `int32` a
main.k:7:13(0)					Literal `int32` 0
)");
    EXPECT_EQ(project.reports(), std::vector<std::string>{});
}

}  // namespace
