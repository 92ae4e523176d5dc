// Container loops in real method bodies: the header checks over string, list, map and data
// containers with their related entries, incomplete headers, the lowering into hidden variables
// and generated nodes, nested loops, the forward-reference walk and the dump.
#include "compiler/code_model/statements/container_loop_common.h"

#include "compiler/code_model/expressions/binary_common.h"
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

    // The body of f with `statements` from line 4 on.
    NodePtr build(const std::string& statements) {
        project.add("main.k", std::string("define baseobj Ball\nend\nmethod f(") + kArguments + ")\n" + statements +
                                  "\nend\n");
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

}  // namespace
