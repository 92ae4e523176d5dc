// The names that completion offers inside bodies: each body's variables (without the generated
// ones) and a method's arguments (without the implicit object), from the innermost body outwards
// through every body kind, then the globals of `___main()`, the root scope's global instances, and
// last the global methods and type names; all filtered by the typed prefix, in the order of the
// sort groups.
#include "compiler/code_model/statements/visible_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/code_model/statements/if_common.h"
#include "compiler/code_model/statements/local_common.h"
#include "compiler/code_model/statements/loop_common.h"
#include "project_bodies.h"

namespace {

using namespace cm_testing;

const char* const kSource = R"(int32 score = 1
int32 ___counter = 2
method helper(int32 value)
end
method helper(string text)
end
define baseobj Ball
    method bounce(int32 height, int32 __speed, int32 ___raw)
        int32 zeta
        int32 ___hidden
        if height > 0
            int32 alpha
        end
        loop 3
            int32 beta
        end
    end
end
)";

// "LABEL KIND GROUP" of each item, in list order.
std::vector<std::string> itemsOf(const compiler::CompletionList& list) {
    std::vector<std::string> items;
    for (const compiler::CompletionItem& item : list.items) {
        EXPECT_EQ(item.detail, item.label);
        EXPECT_EQ(item.insertText, item.label);
        EXPECT_EQ(item.sortText.substr(2), item.label);
        items.push_back(item.label + " " + std::to_string(item.kind) + " " + item.sortText.substr(0, 1));
    }
    return items;
}

// The items of a list that come before the first global method or type name.
std::vector<std::string> scopeItems(const compiler::CompletionList& list) {
    std::vector<std::string> items = itemsOf(list);
    std::vector<std::string> scoped;
    for (const std::string& item : items) {
        if (item.back() != 'D') break;
        scoped.push_back(item);
    }
    return scoped;
}

class VisibleNames : public ProjectBodies {
protected:
    VisibleNames() {
        project.add("main.k", kSource);
        buildClean();
        // The root scope is the body of `___init()`, which the server's library declares.
        project.library.addGlobalMethod(om_testing::makeMethod("___init", {}));
        bounce = asBody(resolve("Ball", "bounce(int32, int32, int32)"));
        // The engine's global instances stand in the root scope, as the server's root scope holds
        // them.
        if (root) {
            auto instance = std::make_shared<compiler::code_model::TypedValue>();
            instance->name = "system";
            instance->readOnly = true;
            root->addVariable(instance);
        }
    }

    // The nested block of the `if` and the loop of the method's body.
    BodyT* ifBlock() const {
        for (const NodePtr& statement : bounce->statements) {
            if (const auto* node = dynamic_cast<compiler::code_model::IfCommon<G>*>(statement.get()))
                return asBody(node->branches.front().block);
        }
        return nullptr;
    }
    BodyT* loop() const {
        for (const NodePtr& statement : bounce->statements) {
            if (BodyT* body = asBody(statement)) return body;
        }
        return nullptr;
    }

    static compiler::CompletionList complete(const compiler::code_model::Base<G>& node, const std::string& prefix) {
        compiler::CompletionList list;
        node.completeVisibleNames(list, prefix);
        return list;
    }

    BodyT* bounce = nullptr;
};

TEST_F(VisibleNames, FromTheInnermostBodyOutwards) {
    ASSERT_TRUE(bounce && root);
    ASSERT_EQ(outcome, "");
    BodyT* block = ifBlock();
    const auto* loopNode = dynamic_cast<compiler::code_model::LoopCommon<G>*>(loop());
    ASSERT_TRUE(block && loopNode && loopNode->body);
    BodyT* loopBody = loopNode->body.get();

    // Each body's variables in name order without "___" names, the arguments in name order (the
    // implicit object and "___raw" are arguments: the object has no name, "___raw" is offered),
    // the start method's globals, the root's instances.
    const std::vector<std::string> outer = {"zeta 6 D",    "___raw 6 D", "__speed 6 D", "height 6 D",
                                            "score 6 D",   "system 6 D"};
    std::vector<std::string> inBlock = {"alpha 6 D"};
    inBlock.insert(inBlock.end(), outer.begin(), outer.end());
    std::vector<std::string> inLoop = {"beta 6 D"};
    inLoop.insert(inLoop.end(), outer.begin(), outer.end());
    EXPECT_EQ(scopeItems(complete(*block, "")), inBlock);
    EXPECT_EQ(scopeItems(complete(*loopBody, "")), inLoop);
    EXPECT_EQ(scopeItems(complete(*loopNode, "")), outer);
    EXPECT_EQ(scopeItems(complete(*bounce, "")), outer);
    // A statement inside a block asks its block.
    EXPECT_EQ(scopeItems(complete(*dynamic_cast<compiler::code_model::Base<G>*>(block->statements.front().get()), "")),
              inBlock);
    // `___main()` offers its own globals; the root only its instances.
    EXPECT_EQ(scopeItems(complete(*asBody(mainBody()), "")), (std::vector<std::string>{"score 6 D", "system 6 D"}));
    EXPECT_EQ(scopeItems(complete(*asBody(root), "")), (std::vector<std::string>{"system 6 D"}));
}

TEST_F(VisibleNames, ThenTheGlobalNamesInGroupOrder) {
    ASSERT_TRUE(bounce);
    const compiler::CompletionList list = complete(*ifBlock(), "");
    // After the scopes: the global methods (each name once, the hidden ones of the library left
    // out), then the type names; the groups never go back, so sorting by sort text keeps scopes first.
    compiler::CompletionList globals;
    compiler::completeGlobalNames(globals, "");
    const std::vector<std::string> all = itemsOf(list);
    const std::vector<std::string> global = itemsOf(globals);
    ASSERT_EQ(all.size(), 7 + global.size());
    EXPECT_EQ(std::vector<std::string>(all.begin() + 7, all.end()), global);
    EXPECT_NE(std::find(global.begin(), global.end(), "helper 2 G"), global.end());
    EXPECT_EQ(std::count(global.begin(), global.end(), "helper 2 G"), 1);
    for (const std::string& item : global) EXPECT_NE(item.rfind("___", 0), 0u) << item;
    EXPECT_NE(std::find(global.begin(), global.end(), "Ball 22 H"), global.end());
    std::string groups;
    for (const compiler::CompletionItem& item : list.items) {
        if (groups.empty() || groups.back() != item.sortText[0]) groups += item.sortText[0];
    }
    EXPECT_EQ(groups, "DGH");
}

TEST_F(VisibleNames, TheTypedPrefixFiltersEveryScope) {
    ASSERT_TRUE(bounce);
    struct Row {
        const char* prefix;
        std::vector<std::string> items;  // before the type names of the prefix
    };
    const Row rows[] = {
        {"h", {"height 6 D", "helper 2 G"}},
        {"he", {"height 6 D", "helper 2 G"}},
        {"hel", {"helper 2 G"}},
        {"__", {"___raw 6 D", "__speed 6 D"}},
        {"sc", {"score 6 D"}},
        {"sy", {"system 6 D"}},
        {"Sc", {}},
        {"zetas", {}},
        {"Ba", {}},
    };
    for (const Row& row : rows) {
        compiler::CompletionList types;
        compiler::completeTypeNames(types, row.prefix);
        std::vector<std::string> expected = row.items;
        for (const std::string& type : itemsOf(types)) expected.push_back(type);
        EXPECT_EQ(itemsOf(complete(*ifBlock(), row.prefix)), expected) << row.prefix;
    }
    // The class of the project is among the type names.
    compiler::CompletionList ball;
    compiler::completeTypeNames(ball, "Ball");
    EXPECT_EQ(itemsOf(ball), (std::vector<std::string>{"Ball 22 H"}));
}

// A node without any parent is at the global scope: the global names only.
TEST_F(VisibleNames, WithoutParentOnlyTheGlobalNames) {
    ProbeStatement top;
    compiler::CompletionList globals;
    compiler::completeGlobalNames(globals, "he");
    EXPECT_EQ(itemsOf(complete(top, "he")), itemsOf(globals));
    EXPECT_EQ(itemsOf(globals), (std::vector<std::string>{"helper 2 G"}));
}

// A body's own part, on its own: variables then arguments, no enclosing scope.
TEST_F(VisibleNames, OneBodysOwnNames) {
    ASSERT_TRUE(bounce);
    compiler::CompletionList list;
    compiler::code_model::completeBodyNames(*bounce, list, "");
    EXPECT_EQ(itemsOf(list), (std::vector<std::string>{"zeta 6 D", "___raw 6 D", "__speed 6 D", "height 6 D"}));
}

// A container loop is lowered into hidden variables (the container, its index and end, named with
// "___"): its key and value declarations are offered inside it, the hidden ones never.
class ContainerLoopNames : public testing::Test, public BodyProject {
protected:
    ContainerLoopNames() {
        auto& library = project.library;
        const om_testing::TypePtr int32 = library.builtin(object_model::TypeKind::Int32);
        const om_testing::TypePtr var = library.builtin(object_model::TypeKind::Var);
        const auto declare = [](const om_testing::TypePtr& type, const char* name,
                                std::initializer_list<om_testing::TypePtr> parameters,
                                const om_testing::TypePtr& returns) {
            const om_testing::ClassPtr owner = type->getClass();
            auto method = om_testing::makeMethod(name, {}, owner, 0, returns);
            for (const om_testing::TypePtr& parameter : parameters)
                method->arguments.push_back({parameter, "a" + std::to_string(method->arguments.size()), ""});
            owner->addMethod(method);
            owner->indexMethods();
        };
        // What the lowering of a loop over a list calls: the element reader and the length, and
        // the conversion of the stored var elements.
        declare(library.builtin(object_model::TypeKind::List), "[]", {int32}, var);
        declare(library.builtin(object_model::TypeKind::List), "length", {}, int32);
        declare(var, "___convert", {}, int32);
    }

    NodeMakersGuard realLocals{compiler::code_model::NodeKind::Local,
                               [] { return NodePtr(std::make_shared<compiler::code_model::Local<G>>()); }};
};

TEST_F(ContainerLoopNames, HiddenVariablesAreNeverOffered) {
    project.add("main.k", "method f(list[int32] items)\n    loop in items : int32 k, int32 v\n        int32 w = v\n"
                          "    end\nend\n");
    buildClean();
    BodyT* body = asBody(resolve("", "f(list[int32])"));
    ASSERT_TRUE(body && body->statements.size() == 1u);
    const auto* loop = dynamic_cast<compiler::code_model::LoopCommon<G>*>(body->statements.front().get());
    ASSERT_TRUE(loop && loop->body);
    // The lowering made hidden variables in the loop or its body.
    size_t hidden = 0;
    for (const BodyT* scope : {static_cast<const BodyT*>(loop), static_cast<const BodyT*>(loop->body.get())}) {
        for (const auto& [name, variable] : scope->localVariables) hidden += name.rfind("___", 0) == 0 ? 1 : 0;
    }
    EXPECT_GT(hidden, 0u);
    compiler::CompletionList list;
    loop->body->completeVisibleNames(list, "");
    EXPECT_EQ(scopeItems(list), (std::vector<std::string>{"w 6 D", "k 6 D", "v 6 D", "items 6 D"}));
}

}  // namespace
