// The type ids of classes: the class hierarchy under "baseobj" laid out as a low binary tree, so
// that an id read from its leading 1 bit down is the class's path from the root and the is-a
// test needs the two ids only.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/object_model.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"
#include "core/log_source.h"

namespace compiler {
namespace {

KESTRO_LOG_SOURCE(kSource, "src/compiler/object_model/object_model");
// The deepest tree whose prefix ids still leave bit 63 clear.
constexpr int32_t kMaxPrefixHeight = 63;

using ClassPtr = object_model::ClassPtr;
using TypePtr = object_model::TypePtr;
using ClassT = object_model::Class<object_model::Compiler>;
using TypeT = object_model::Type<object_model::Compiler>;

}  // namespace

// A node of the class tree: a class with its subtree, or a join node that only holds two
// subtrees together (it takes up an id that no type receives).
class ObjectModel::TypeIdNode {
public:
    using Ptr = std::shared_ptr<TypeIdNode>;
    // Every class under its superclass (null for a class without one).
    using Subclasses = std::unordered_map<const ClassT*, std::vector<ClassPtr>>;

    // The node of `typeClass` with the nodes of all its subclasses inserted, tallest first.
    static Ptr buildNode(const ClassPtr& typeClass, const Subclasses& subclasses);
    // Frees a tree without recursion.
    static void release(Ptr&& tree);
    // Inserts `x` below `n` on the side that keeps the two sides closest in height; the result
    // takes n's place. Below the top a class node is not entered: a join node pairs it with `x`,
    // so a class's subtree holds its own descendants only.
    static Ptr insert(const Ptr& n, const Ptr& x, bool top);
    // The height `n` would have after inserting `x` below the top.
    static int32_t heightAfterInsert(const Ptr& n, const Ptr& x);

    Ptr left;
    Ptr right;
    ClassPtr typeClass;
    int32_t height = 1;

private:
    // The last answer of heightAfterInsert for an inserted height. It depends on this subtree and
    // on that height only, and an insertion changes only the nodes on its path, which forget it;
    // without it every insertion below a class with thousands of subclasses (every instance is a
    // class of its own below its base) would walk the whole join tree on both sides, each time.
    int32_t predictedFor = -1;
    int32_t predictedHeight = 0;

    static int32_t heightOf(const Ptr& node) { return node ? node->height : 0; }
    static int32_t predicted(const Ptr& child, const Ptr& x) { return child ? heightAfterInsert(child, x) : x->height; }
};

ObjectModel::TypeIdNode::Ptr ObjectModel::TypeIdNode::buildNode(const ClassPtr& typeClass,
                                                                 const Subclasses& subclasses) {
    // Subclasses before their class, with an explicit stack: a chain of classes is as deep as the
    // project declares it. A class's entry is taken up again once the nodes of its subclasses
    // stand above it on the stack of finished nodes.
    struct Pending {
        const ClassPtr* typeClass;
        bool expanded;
    };
    std::vector<Pending> pending{{&typeClass, false}};
    std::vector<Ptr> finished;
    while (!pending.empty()) {
        const Pending entry = pending.back();
        const auto found = subclasses.find(entry.typeClass->get());
        const size_t count = found == subclasses.end() ? 0 : found->second.size();
        if (!entry.expanded && count) {
            pending.back().expanded = true;
            // Pushed last first, so that their nodes finish in the subclasses' order.
            for (auto subclass = found->second.rbegin(); subclass != found->second.rend(); ++subclass) {
                pending.push_back({&*subclass, false});
            }
            continue;
        }
        pending.pop_back();
        auto node = std::make_shared<TypeIdNode>();
        node->typeClass = *entry.typeClass;
        std::vector<Ptr> children(std::make_move_iterator(finished.end() - static_cast<std::ptrdiff_t>(count)),
                                  std::make_move_iterator(finished.end()));
        finished.resize(finished.size() - count);
        // Equal heights go in name order, so that every build of the same project gives the same ids.
        std::sort(children.begin(), children.end(), [](const Ptr& a, const Ptr& b) {
            if (a->height != b->height) return a->height > b->height;
            return a->typeClass->name < b->typeClass->name;
        });
        for (const Ptr& child : children) node = insert(node, child, true);
        finished.push_back(std::move(node));
    }
    return finished.back();
}

void ObjectModel::TypeIdNode::release(Ptr&& tree) {
    // Each node's subtrees are taken out before it goes, so no node is freed inside another's
    // destructor: the tree is as tall as the project's deepest chain.
    std::vector<Ptr> pending;
    pending.push_back(std::move(tree));
    while (!pending.empty()) {
        Ptr node = std::move(pending.back());
        pending.pop_back();
        if (node.use_count() != 1) continue;
        if (node->left) pending.push_back(std::move(node->left));
        if (node->right) pending.push_back(std::move(node->right));
    }
}

ObjectModel::TypeIdNode::Ptr ObjectModel::TypeIdNode::insert(const Ptr& n, const Ptr& x, bool top) {
    if (n->typeClass && !top) {
        auto join = std::make_shared<TypeIdNode>();
        join->left = n;
        join->right = x;
        join->height = std::max(n->height, x->height) + 1;
        return join;
    }
    const int32_t leftHeight = heightOf(n->left);
    const int32_t rightHeight = heightOf(n->right);
    const int32_t leftAfter = predicted(n->left, x);
    const int32_t rightAfter = predicted(n->right, x);
    n->predictedFor = -1;
    if (std::abs(leftAfter - rightHeight) > std::abs(rightAfter - leftHeight)) {
        n->right = n->right ? insert(n->right, x, false) : x;
        n->height = std::max(leftHeight, rightAfter) + 1;
    } else {
        n->left = n->left ? insert(n->left, x, false) : x;
        n->height = std::max(leftAfter, rightHeight) + 1;
    }
    return n;
}

int32_t ObjectModel::TypeIdNode::heightAfterInsert(const Ptr& n, const Ptr& x) {
    if (n->typeClass) return std::max(n->height, x->height) + 1;
    if (n->predictedFor == x->height) return n->predictedHeight;
    const int32_t leftHeight = heightOf(n->left);
    const int32_t rightHeight = heightOf(n->right);
    n->predictedHeight =
        1 + std::min(std::max(leftHeight, predicted(n->right, x)), std::max(predicted(n->left, x), rightHeight));
    n->predictedFor = x->height;
    return n->predictedHeight;
}

void ObjectModel::generateTypeIds() {
    type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    if (!library) return;

    const TypePtr rootType = library->findType("baseobj");
    if (!rootType || !rootType->typeClass) return;
    const ClassPtr& rootClass = rootType->typeClass;

    const auto& projectClasses = library->projectClasses();
    std::unordered_map<const ClassT*, TypePtr> typeOfClass;
    TypeIdNode::Subclasses subclasses;
    for (const auto& [typeName, type] : library->typeMap()) {
        if (!type || type->kind != object_model::TypeKind::Object || !type->typeClass) continue;
        const ClassPtr& typeClass = type->typeClass;
        if (!typeOfClass.emplace(typeClass.get(), type).second) continue;  // a class under a second name
        // The root is where every path starts, whatever it names as superclass: the descent from
        // it then meets each class once, and a declared cycle (never reachable from the root)
        // stays outside the tree.
        if (typeClass == rootClass) continue;
        // A project class without a base (an instance of a type that did not resolve) is numbered
        // below the root, so that no class of the project keeps the id of void.
        const bool rootless = !typeClass->superclass && projectClasses.count(typeClass->name) != 0;
        subclasses[rootless ? rootClass.get() : typeClass->superclass.get()].push_back(typeClass);
    }

    TypeIdNode::Ptr root = TypeIdNode::buildNode(rootClass, subclasses);

    const bool prefix = root->height <= kMaxPrefixHeight;
    TypeT::setPrefixIds(prefix);
    if (!prefix) {
        reportDiagnostic(4, core::SourceInfo(kSource, __LINE__, "compiler::ObjectModel::generateTypeIds"),
                         core::SourceInfo(), "Class hierarchy is too deep, switching to the classic `is-a` algorithm");
    }

    // Pre-order (node, left subtree, right subtree) with an explicit stack: in sequential
    // numbering a tall hierarchy is exactly the case, and its depth follows the user's classes.
    std::vector<std::pair<const TypeIdNode*, uint64_t>> pending{{root.get(), 1}};
    uint64_t nextNumber = 1;
    while (!pending.empty()) {
        const auto [node, prefixId] = pending.back();
        pending.pop_back();
        if (node->typeClass) {
            const uint64_t id = prefix ? prefixId : nextNumber++;
            if (const auto found = typeOfClass.find(node->typeClass.get()); found != typeOfClass.end()) {
                library->setTypeId(found->second, id);
            }
        }
        if (node->right) pending.emplace_back(node->right.get(), prefix ? prefixId * 2 + 1 : 0);
        if (node->left) pending.emplace_back(node->left.get(), prefix ? prefixId * 2 : 0);
    }
    TypeIdNode::release(std::move(root));
}

}  // namespace compiler
