// The completion producers that code-model nodes register for their tokens, and the helpers of
// their link walks. A producer outlives the resolve that made it (the server keeps it until the
// next one), while a body may be resolved again meanwhile and free its nodes: so a producer holds
// its node weakly and adds nothing once the node is gone. It never holds it strongly either, which
// would keep a whole old analysis alive. Producers read only the nodes and the object model, never
// the server's tables.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "compiler/code_model/base_common.h"

namespace compiler::code_model {

// A producer that calls `action(node, list, prefix)` while `node` lives. A node that no shared
// pointer owns (never the case for a node the factories made) gives a producer that adds nothing.
template <class Node, class Action>
CompletionProducer whileAlive(const Node& node, Action action) {
    std::weak_ptr<const BaseCommon<NoCodeGenerator>> weak = node.weak_from_this();
    return [weak = std::move(weak), action = std::move(action)](CompletionList& list, const std::string& prefix) {
        if (const auto locked = weak.lock()) action(static_cast<const Node&>(*locked), list, prefix);
    };
}

// The names visible at the node (its completeVisibleNames) with the typed prefix.
CompletionProducer visibleNamesProducer(const Base<NoCodeGenerator>& node);
// The names visible at the node, only when nothing is typed (at a bracket or separator that
// starts a new word).
CompletionProducer emptyPrefixVisibleNamesProducer(const Base<NoCodeGenerator>& node);
// Each name of the set in set order, as type names (kind 22, group "H ").
CompletionProducer nameSetProducer(std::set<std::string> names);
// One name, as a type name.
CompletionProducer singleNameProducer(std::string name);

// Walks a child with the same sink or registrar; an absent child (or one that is no `Base`)
// is skipped.
template <class Child>
void walkDefinitions(const std::shared_ptr<Child>& child, const LinkSink& sink) {
    if (const auto* node = dynamic_cast<const Base<NoCodeGenerator>*>(child.get())) node->collectDefinitionLinks(sink);
}
template <class Child>
void walkCompletions(const std::shared_ptr<Child>& child, const CompletionRegistrar& registrar) {
    if (const auto* node = dynamic_cast<const Base<NoCodeGenerator>*>(child.get()))
        node->collectCompletionLinks(registrar);
}

// Whether `token` is `ancestor` or lies below it by the parent links.
bool isOrLiesBelow(const TokenPtr& token, const TokenPtr& ancestor);
// The last token before the end of the line that is neither comment nor whitespace, for the
// line rules of statements that are still being typed; empty without a line end.
TokenPtr lastSignificantBefore(const TokenPtr& lineEnd);

}  // namespace compiler::code_model
