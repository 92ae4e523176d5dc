// Container loops in real method bodies: the header checks over string, list, map and data
// containers with their related entries, incomplete headers, the lowering into hidden variables
// and generated nodes, nested loops, the forward-reference walk and the dump.
#include "compiler/code_model/statements/container_loop_common.h"

#include "compiler/code_model/expressions/binary_common.h"
#include "compiler/code_model/expressions/call_common.h"
#include "compiler/code_model/expressions/dotless_common.h"
#include "compiler/code_model/expressions/index_common.h"
#include "compiler/code_model/statements/assign_common.h"
#include "compiler/code_model/statements/incdec_common.h"
#include "compiler/code_model/statements/local_common.h"
#include "project_bodies.h"

namespace {

using namespace cm_testing;
using compiler::code_model::ContainerLoopCommon;
using compiler::code_model::NodeKind;
using LoopT = ContainerLoopCommon<G>;

// The arguments of f, one container of each kind and a number.
constexpr const char* kArguments = "list[int32] items, string s, data d, map m, int32 n, list plain";
constexpr const char* kSignature = "f(list[int32], string, data, map, int32, list)";

// A project with real local declarations whose container classes declare what the loops use:
// element readers (string by int32 or uint32), lengths, the string's index step and the map's
// iterator methods.
class ContainerProject : public BodyProject {
public:
    ContainerProject() {
        auto& library = project.library;
        const om_testing::TypePtr int32 = library.builtin(object_model::TypeKind::Int32);
        const om_testing::TypePtr uint32 = library.builtin(object_model::TypeKind::UInt32);
        const om_testing::TypePtr uint8 = library.builtin(object_model::TypeKind::UInt8);
        const om_testing::TypePtr var = library.builtin(object_model::TypeKind::Var);
        const om_testing::TypePtr boolean = library.builtin(object_model::TypeKind::Bool);
        const auto declare = [](const om_testing::TypePtr& type,
                                std::vector<std::tuple<const char*, std::vector<om_testing::TypePtr>, om_testing::TypePtr>>
                                    methods) {
            const om_testing::ClassPtr owner = type->getClass();
            for (const auto& [name, parameters, returns] : methods) {
                auto method = om_testing::makeMethod(name, {}, owner, 0, returns);
                for (const om_testing::TypePtr& parameter : parameters) {
                    method->arguments.push_back({parameter, "a" + std::to_string(method->arguments.size()), ""});
                }
                owner->addMethod(method);
            }
            owner->indexMethods();
        };
        declare(library.builtin(object_model::TypeKind::String),
                {{"[]", {int32}, uint32}, {"[]", {uint32}, uint32}, {"length", {}, int32},
                 {"advance_index", {int32}, int32}});
        declare(library.builtin(object_model::TypeKind::List), {{"[]", {int32}, var}, {"length", {}, int32}});
        declare(library.builtin(object_model::TypeKind::Data), {{"[]", {int32}, uint8}, {"length", {}, int32}});
        // the elements of list[int32] are stored as var, which converts to int32
        declare(var, {{"___convert", {}, int32}});
        declare(library.builtin(object_model::TypeKind::Map),
                {{"reset_iterator", {}, {}}, {"is_iterator_valid", {}, boolean}, {"key_at_iterator", {}, var},
                 {"value_at_iterator", {}, var}, {"next_iterator", {}, {}}});
    }

    // The body of f with `statements` from line 4 on; `after` follows the method.
    NodePtr build(const std::string& statements, const std::string& after = "") {
        project.add("main.k", std::string("define baseobj Ball\nend\nmethod f(") + kArguments + ")\n" + statements +
                                  "\nend\n" + after);
        buildClean();
        return resolve("", kSignature);
    }

    NodeMakersGuard realLocals{NodeKind::Local,
                               [] { return NodePtr(std::make_shared<compiler::code_model::Local<G>>()); }};
};

// What the loop body reports when it is checked.
constexpr const char* kBodyChecked = "5 5:9 Cannot find method 'nothing'";

std::shared_ptr<LoopT> loopOf(const NodePtr& body, size_t index = 0) {
    const auto* asBody = BodyProject::asBody(body);
    if (!asBody || asBody->statements.size() <= index) return {};
    return std::dynamic_pointer_cast<LoopT>(asBody->statements[index]);
}

TEST(ContainerLoop, HeaderChecks) {
    struct Row {
        const char* name;
        const char* header;  // after `loop in `, line 4; the body calls an unknown method on line 5
        std::vector<std::string> reports;
    };
    const Row rows[] = {
        {"a list of int32", "items : int32 k, int32 v", {kBodyChecked}},
        // the body is not checked after a key or value error
        {"an int64 value", "items : int32 k, int64 v",
         {"5 4:30 Cannot use value 'v' / 0 ...  of type `int64` / 4 ...  to iterate over a container / 0 ...  of "
          "type `list[int32]`, / 0 ...  type `int32` is expected"}},
        {"no conversion, not even to var", "items : int32 k, var v",
         {"5 4:30 Cannot use value 'v' / 0 ...  of type `var` / 4 ...  to iterate over a container / 0 ...  of "
          "type `list[int32]`, / 0 ...  type `int32` is expected"}},
        {"a list of var", "plain : int32 k, var v", {kBodyChecked}},
        {"a string", "s : uint32 k, uint32 v", {kBodyChecked}},
        {"a string's key", "s : int64 k, uint32 v",
         {"5 4:17 Cannot use key 'k' / 0 ...  of type `int64` / 4 ...  to iterate over a container / 0 ...  of type "
          "`string`, / 0 ...  type `int32` or / 0 ...  type `uint32` is expected"}},
        {"a data value", "d : int32 k, uint8 v", {kBodyChecked}},
        {"a data value's type", "d : int32 k, int32 v",
         {"5 4:26 Cannot use value 'v' / 0 ...  of type `int32` / 4 ...  to iterate over a container / 0 ...  of "
          "type `data`, / 0 ...  type `uint8` is expected"}},
        {"a map", "m : var k, string v", {kBodyChecked}},
        {"a map's key", "m : int32 k, string v",
         {"5 4:17 Cannot use key 'k' / 0 ...  of type `int32` / 4 ...  to iterate over a container / 0 ...  of type "
          "`map`, / 0 ...  type `var` is expected"}},
        // permissive mode goes on to the key check, against no accepted type
        {"a number", "n : int32 k, int32 v",
         {"5 4:13 Cannot iterate over an expression / 0 ...  of type `int32`",
          "5 4:17 Cannot use key 'k' / 0 ...  of type `int32` / 4 ...  to iterate over a container / 0 ...  of type "
          "`int32`,"}},
        {"an unknown container", "x : int32 k, int32 v",
         {"5 4:13 Cannot find variable 'x'", "5 4:13 Incomplete container", kBodyChecked}},
        {"an unknown key type", "items : thing k, int32 v",
         {"5 4:21 Cannot resolve type `thing` / 0 ...  did you mean: `string`?", "5 4:21 Incomplete key",
          kBodyChecked}},
        {"an unknown value type", "items : int32 k, thing v",
         {"5 4:30 Cannot resolve type `thing` / 0 ...  did you mean: `string`?", "5 4:30 Incomplete value",
          kBodyChecked}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ContainerProject project;
        project.build(std::string("    loop in ") + row.header + "\n        nothing()\n    end");
        EXPECT_EQ(project.reports(), row.reports);
        EXPECT_EQ(project.outcome, "");
    }
}

using compiler::code_model::TypedValuePtr;
using ExpressionPtr = std::shared_ptr<compiler::code_model::Expression<G>>;

// A hidden name without its number: "___index_12" reads "___index".
std::string hiddenPrefix(const std::string& name) { return name.substr(0, name.rfind('_')); }

// The number of a hidden name.
std::string hiddenNumber(const TypedValuePtr& variable) {
    return variable ? variable->name.substr(variable->name.rfind('_') + 1) : "<none>";
}

// How a generated expression reads: a name resolved to its hidden variable, a call's method, an
// element read, or "?" for anything else.
std::string readOf(const ExpressionPtr& node) {
    using namespace compiler::code_model;
    if (!node) return "<none>";
    if (const auto* name = dynamic_cast<const DotlessCommon<G>*>(node.get())) {
        return name->variable && name->variable->name == name->name ? hiddenPrefix(name->name) : "<unresolved>";
    }
    if (const auto* call = dynamic_cast<const CallCommon<G>*>(node.get())) {
        std::string text = call->method ? call->method->signature() : "<no method>";
        for (const ExpressionPtr& argument : call->arguments) text += " " + readOf(argument);
        return text;
    }
    if (const auto* test = dynamic_cast<const BinaryCommon<G>*>(node.get())) {
        return readOf(test->left) + (test->operatorId == compiler::OperatorId::NotEqual ? " != " : " ? ") +
               readOf(test->right);
    }
    if (const auto* element = dynamic_cast<const IndexCommon<G>*>(node.get())) {
        return readOf(element->base) + "[" + readOf(element->index) + "]";
    }
    return "?";
}

std::string typeOf(const ExpressionPtr& node) {
    return node && node->type() ? node->type()->getName() : std::string("<untyped>");
}

// The generated parts of a lowered loop, one line each.
std::vector<std::string> lowering(const LoopT& loop) {
    using namespace compiler::code_model;
    std::vector<std::string> lines;
    if (loop.resetCall) lines.push_back("reset " + readOf(loop.resetCall));
    if (loop.lengthCall) lines.push_back("length " + readOf(loop.lengthCall) + " as " + typeOf(loop.lengthCall));
    lines.push_back("condition " + readOf(loop.condition) + " `" + typeOf(loop.condition) + "`");
    lines.push_back("key " + readOf(loop.keySource));
    lines.push_back("value " + readOf(loop.valueSource) + " `" + typeOf(loop.valueSource) + "`");
    if (const auto call = std::dynamic_pointer_cast<Expression<G>>(loop.step)) {
        lines.push_back("step " + readOf(call));
    } else if (const auto* increment = dynamic_cast<const IncDecrementCommon<G>*>(loop.step.get())) {
        lines.push_back(std::string("step ") + (increment->increment ? "++" : "--") + readOf(increment->target));
    } else if (const auto* assign = dynamic_cast<const AssignCommon<G>*>(loop.step.get())) {
        lines.push_back("step " + readOf(assign->targets.front()) + " = " + readOf(assign->values.front()));
    } else {
        lines.push_back("step <none>");
    }
    return lines;
}

TEST(ContainerLoop, Lowering) {
    struct Row {
        const char* header;  // after `loop in `
        std::vector<std::string> lowered;
        const char* containerType;
        const char* indexType;  // of the hidden index and end, empty for none
    };
    const Row rows[] = {
        {"items : int32 k, int32 v",
         {"length list::length() as int32", "condition ___index != ___end `bool`", "key ___index",
          "value ___container[___index] `int32`", "step ++___index"},
         "list[int32]", "int32"},
        {"s : uint32 k, uint32 v",
         {"length string::length() as uint32", "condition ___index != ___end `bool`", "key ___index",
          "value ___container[___index] `uint32`", "step ___index = string::advance_index(int32) ___index"},
         "string", "uint32"},
        {"d : int32 k, uint8 v",
         {"length data::length() as int32", "condition ___index != ___end `bool`", "key ___index",
          "value ___container[___index] `uint8`", "step ++___index"},
         "data", "int32"},
        {"m : var k, string v",
         {"reset map::reset_iterator()", "condition map::is_iterator_valid() `bool`", "key map::key_at_iterator()",
          "value map::value_at_iterator() `var`", "step map::next_iterator()"},
         "map", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.header);
        ContainerProject project;
        const NodePtr body = project.build(std::string("    loop in ") + row.header + "\n    end");
        EXPECT_EQ(project.reports(), std::vector<std::string>{});
        const auto loop = loopOf(body);
        ASSERT_TRUE(loop);
        EXPECT_EQ(lowering(*loop), row.lowered);
        ASSERT_TRUE(loop->containerVariable);
        EXPECT_EQ(hiddenPrefix(loop->containerVariable->name), "___container");
        EXPECT_EQ(loop->containerVariable->type->getName(), row.containerType);
        // the hidden variables are declared in the loop's scope, under one number
        EXPECT_EQ(loop->findVariable(loop->containerVariable->name), loop->containerVariable);
        if (*row.indexType) {
            ASSERT_TRUE(loop->indexVariable && loop->endVariable);
            EXPECT_EQ(loop->indexVariable->type->getName(), row.indexType);
            EXPECT_EQ(loop->endVariable->type->getName(), row.indexType);
            EXPECT_EQ(hiddenNumber(loop->indexVariable), hiddenNumber(loop->endVariable));
            EXPECT_EQ(hiddenNumber(loop->indexVariable), hiddenNumber(loop->containerVariable));
            EXPECT_EQ(loop->findVariable(loop->indexVariable->name), loop->indexVariable);
        } else {
            EXPECT_FALSE(loop->indexVariable || loop->endVariable);
        }
        // never an infinite loop, and the body's names stay inside
        EXPECT_EQ(loop->body->parent, loop.get());
    }
}

TEST(ContainerLoop, NestedLoopsGetTheirOwnNames) {
    ContainerProject project;
    const NodePtr body = project.build("    loop in items : int32 k, int32 v\n        loop in s : uint32 i, uint32 c\n"
                                       "        end\n    end");
    EXPECT_EQ(project.reports(), std::vector<std::string>{});
    const auto outer = loopOf(body);
    ASSERT_TRUE(outer && outer->body && outer->body->statements.size() == 1u);
    const auto inner = std::dynamic_pointer_cast<LoopT>(outer->body->statements.front());
    ASSERT_TRUE(inner && inner->indexVariable && outer->indexVariable);
    EXPECT_NE(hiddenNumber(outer->indexVariable), hiddenNumber(inner->indexVariable));
    EXPECT_NE(outer->endVariable->name, inner->endVariable->name);
    // the outer container is named after its body was parsed: with the inner loop's number
    EXPECT_EQ(hiddenNumber(outer->containerVariable), hiddenNumber(inner->containerVariable));
    EXPECT_EQ(inner->findVariable(outer->indexVariable->name), outer->indexVariable);
}

TEST(ContainerLoop, HeadersThatStopTheLoop) {
    {
        // a list type without element types: the body is abandoned, nothing escapes
        ContainerProject project;
        project.project.library.builtin(object_model::TypeKind::List)->elementTypes.clear();
        EXPECT_FALSE(project.build("    loop in plain : int32 k, var v\n    end"));
        EXPECT_EQ(project.outcome, "CompilerError");
        EXPECT_EQ(project.reports(), std::vector<std::string>{"5 4:13 Type element is out of bounds"});
    }
    {
        // meticulous mode leaves the statement out
        const om_testing::projects::Compilation meticulous(false);
        ContainerProject project;
        const NodePtr body = project.build("    loop in n : int32 k, int32 v\n    end\n    f(items, s, d, m, n, plain)");
        EXPECT_EQ(project.outcome, "");
        EXPECT_EQ(project.reports(), std::vector<std::string>{"5 4:13 Cannot iterate over an expression / 0 ...  of type `int32`"});
        ASSERT_TRUE(BodyProject::asBody(body));
        EXPECT_EQ(BodyProject::asBody(body)->statements.size(), 1u);
    }
    {
        // a loop stopped by its key has no body and no lowering; its walk counts the body as free
        ContainerProject project;
        const NodePtr body = project.build("    loop in items : int64 k, int32 v\n        f(items, s, d, m, g, plain)\n    end",
                                           "int32 g = 1\n");
        const auto loop = loopOf(body);
        ASSERT_TRUE(loop);
        EXPECT_FALSE(loop->body);
        EXPECT_FALSE(loop->containerVariable || loop->condition || loop->step);
        compiler::code_model::ExecutionStack stack;
        compiler::code_model::DefinedNames defined;
        EXPECT_TRUE(body->checkForwardReferences(stack, defined));
    }
    {
        // the container is walked
        ContainerProject project;
        const NodePtr body = project.build("    loop in g : int32 k, int32 v\n    end", "list[int32] g\n");
        EXPECT_EQ(project.reports(), std::vector<std::string>{});
        compiler::code_model::ExecutionStack stack;
        compiler::code_model::DefinedNames defined;
        EXPECT_FALSE(body->checkForwardReferences(stack, defined));
        defined.insert("g");
        EXPECT_TRUE(body->checkForwardReferences(stack, defined));
    }
}

TEST(ContainerLoop, Dump) {
    ContainerProject project;
    const NodePtr body = project.build("    loop in items : int32 k, int32 v\n        exitloop\n    end");
    // neither the declarations nor the generated nodes are printed
    EXPECT_EQ(BodyProject::dump(body), R"(main.k:3:1(0)	Body method f(list[int32], string, data, map, int32, list)
main.k:3:22(0)		argument `list[int32]` items
main.k:3:36(0)		argument `string` s
main.k:3:44(0)		argument `data` d
main.k:3:51(0)		argument `map` m
main.k:3:60(0)		argument `int32` n
main.k:3:68(0)		argument `list` plain
main.k:4:5(0)		Container loop
main.k:4:5(0)			container:
main.k:4:13(0)				Dotless read-only `list[int32]` items
main.k:4:5(0)			loop body
main.k:4:5(0)				Body
main.k:5:9(0)					Exitloop
)");
}

}  // namespace
