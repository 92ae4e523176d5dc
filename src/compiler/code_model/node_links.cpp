// The shared completion producers of the code-model nodes and the helpers of their link walks.
#include "compiler/code_model/node_links.h"

#include "compiler/token.h"

namespace compiler::code_model {

using Node = Base<NoCodeGenerator>;

// Builds the closures that add completion names when asked, either from a node held through
// whileAlive or from names stored in the closure, and answers position questions by following
// token links.
CompletionProducer visibleNamesProducer(const Node& node) {
    return whileAlive(node, [](const Node& alive, CompletionList& list, const std::string& prefix) {
        alive.completeVisibleNames(list, prefix);
    });
}

CompletionProducer emptyPrefixVisibleNamesProducer(const Node& node) {
    return whileAlive(node, [](const Node& alive, CompletionList& list, const std::string& prefix) {
        if (prefix.empty()) alive.completeVisibleNames(list, prefix);
    });
}

CompletionProducer nameSetProducer(std::set<std::string> names) {
    // The names are moved into the closure, so this producer depends on no node and needs no
    // liveness check.
    return [names = std::move(names)](CompletionList& list, const std::string& prefix) {
        for (const std::string& name : names) CompletionList::add(list, prefix, name, CompletionKind::Struct, SortGroup::TypeName);
    };
}

CompletionProducer singleNameProducer(std::string name) {
    return [name = std::move(name)](CompletionList& list, const std::string& prefix) {
        CompletionList::add(list, prefix, name, CompletionKind::Struct, SortGroup::TypeName);
    };
}

bool isOrLiesBelow(const TokenPtr& token, const TokenPtr& ancestor) {
    if (!ancestor) return false;
    // The parent link is weak: at the root, or once the parent is freed, lock gives null and the
    // walk ends with false.
    for (TokenPtr step = token; step; step = step->parent.lock()) {
        if (step == ancestor) return true;
    }
    return false;
}

TokenPtr lastSignificantBefore(const TokenPtr& lineEnd) { return lineEnd ? lineEnd->previousSignificant() : TokenPtr(); }

}  // namespace compiler::code_model
