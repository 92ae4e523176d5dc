// The node base's forwarding defaults: scope questions, reachability and the link walks that the
// leaf classes override; the cast-kind and node-kind texts. The factories are node_factories.cpp.
#include "compiler/code_model/base_common.h"

#include <ostream>

#include "compiler/object_model/method.h"
#include "compiler/token.h"
#include "kestro_program_options.h"

namespace compiler::code_model {
namespace {

constexpr const char* kCastKindTexts[CastKind::Count] = {
    "incompatible cast", "lossy cast",   "extract-and-dynamic cast ", "dynamic cast",
    "extract cast ",     "convert cast ", "construct cast ",          "narrowing cast",
    "lossless-construct cast ", "widening cast", "static cast",       "perfect cast",
};

constexpr const char* kNodeKindNames[static_cast<size_t>(NodeKind::Count)] = {
    "None",      "Assign",    "AssignOp",      "IncDecrement", "DirectCall", "Include",
    "Loopbreak", "If",        "DelayedCall",   "Instance",     "ContainerLoop", "CStyleLoop",
    "PropertyWithoutValue", "PropertyWithValue", "Raise", "Return", "Switch", "Tween",
    "Body",      "Local",     "Literal",       "Dotless",      "Ternary",    "Unary",
    "Binary",    "ExplicitCast", "Call",       "Dot",          "Index",
};

}  // namespace

const char* castKindText(uint32_t kind) { return kind < CastKind::Count ? kCastKindTexts[kind] : ""; }

uint32_t castKindRank(uint32_t kind) {
    if (kind == CastKind::Incompatible) return 0;
    if (kind <= CastKind::Construct) return 1;
    if (kind <= CastKind::LosslessConstruct) return 2;
    if (kind <= CastKind::Static) return 3;
    return 4;
}

const char* nodeKindName(NodeKind kind) {
    const auto index = static_cast<size_t>(kind);
    return index < static_cast<size_t>(NodeKind::Count) ? kNodeKindNames[index] : "";
}

void reportIfEnabledWithTwoRelated(const DiagnosticSetting& setting, const core::SourceInfo& checker,
                                   const core::SourceInfo& location, const core::String& message,
                                   core::SourceInfo firstLocation, core::string::Formatter first,
                                   core::SourceInfo secondLocation, core::string::Formatter second) {
    if (setting.level <= 0) return;
    reportWithTwoRelatedTo(diagnosticCollector(), static_cast<uint32_t>(setting.level), setting.name, checker,
                           location, message, std::move(firstLocation), std::move(first),
                           std::move(secondLocation), std::move(second));
}

TokenLinkSink appendTo(TokenLinks& links) {
    return [&links](const TokenPtr& token, const std::shared_ptr<BaseCommon<NoCodeGenerator>>& node) {
        links.emplace_back(token, node);
    };
}

HighlightSink appendTo(HighlightOverrides& overrides) {
    return [&overrides](HighlightOverride override) { overrides.push_back(std::move(override)); };
}

void highlight(const ResolutionContext& context, const TokenPtr& token, uint16_t kind, bool keepsDisabled) {
    if (token && context && context->highlights) context->highlights({token, kind, keepsDisabled});
}


// --- node base ---

template <class G>
BaseCommon<G>::~BaseCommon() = default;

template <class G>
bool BaseCommon<G>::isGlobalScope() const {
    return parent ? parent->isGlobalScope() : false;
}

template <class G>
void BaseCommon<G>::addVariable(const TypedValuePtr& variable) {
    if (parent) parent->addVariable(variable);
}

template <class G>
TypedValuePtr BaseCommon<G>::findVariable(const std::string& name) const {
    return parent ? parent->findVariable(name) : TypedValuePtr();
}

template <class G>
void BaseCommon<G>::forEachVariable(const VariableCallback& callback) const {
    if (parent) parent->forEachVariable(callback);
}

template <class G>
typename BaseCommon<G>::MethodT* BaseCommon<G>::enclosingMethod() const {
    return parent ? parent->enclosingMethod() : nullptr;
}

template <class G>
object_model::ClassPtr BaseCommon<G>::ownerClass() const {
    return parent ? parent->ownerClass() : object_model::ClassPtr();
}

template <class G>
bool BaseCommon<G>::isMethodBody() const {
    return parent ? parent->isMethodBody() : false;
}

template <class G>
object_model::ClassPtr BaseCommon<G>::memberScope() const {
    if (object_model::ClassPtr scope = scopeLookup()) return scope;
    return ownerClass();
}

template <class G>
void BaseCommon<G>::checkReachability(bool&, bool&, bool&, bool&, bool&) {}

template <class G>
void BaseCommon<G>::explainMissingReturn(RelatedList& related) const {
    related.emplace_back(location(), core::String("This path does not return"));
}

template <class G>
bool BaseCommon<G>::checkForwardReferences(ExecutionStack&, DefinedNames&) {
    return true;
}

template <class G>
object_model::ClassPtr BaseCommon<G>::scopeLookup() const {
    return parent ? parent->scopeLookup() : object_model::ClassPtr();
}

template <class G>
core::SourceInfo BaseCommon<G>::location() const {
    return SourceLocation::fromNode(node);
}

template <class G>
void Base<G>::collectDefinitionLinks(const LinkSink&) const {}

template <class G>
void Base<G>::collectCompletionLinks(const CompletionRegistrar&) const {}

template <class G>
void Base<G>::collectVisibleNames(const typename BaseCommon<G>::VariableCallback& callback) const {
    if (const auto* enclosing = dynamic_cast<const Base<G>*>(this->parent)) enclosing->collectVisibleNames(callback);
}

template <class G>
void Base<G>::completeVisibleNames(CompletionList& list, const std::string& prefix) const {
    // Every node class derives from Base, so only the top of the tree answers the global scope.
    if (const auto* enclosing = dynamic_cast<const Base<G>*>(this->parent))
        enclosing->completeVisibleNames(list, prefix);
    else
        completeGlobalNames(list, prefix);
}

template class BaseCommon<NoCodeGenerator>;
template class Base<NoCodeGenerator>;
template struct NodeMakers<NoCodeGenerator>;

}  // namespace compiler::code_model
