// The editor links of calls and member accesses: the method or member a name resolved to (for a
// virtual call, its implementation nearest to the object's class), the class a qualifier names,
// and the completion of the methods and members that may stand at a name, filtered by who may
// see them (MemberContext::lists, the rule of the "did you mean" lists).
#include <set>

#include "compiler/code_model/expressions/call_common.h"
#include "compiler/code_model/expressions/dot_common.h"
#include "compiler/code_model/expressions/member_context.h"
#include "compiler/code_model/node_links.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/hover_generators.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"

namespace compiler::code_model {
namespace {

namespace Attribute = object_model::MethodAttribute;
using ClassT = object_model::Class<object_model::Compiler>;
using Chain = object_model::ClassChain<object_model::Compiler>;

// Whether member completion leaves the method out whoever asks: static, removed, an operator
// method, or deprecated.
bool neverCompletedAsMember(const object_model::MethodPtr& method) {
    return !method || method->has(Attribute::Static | Attribute::Removed | Attribute::OperatorMethod) ||
           !method->deprecationText.empty();
}

// The instance methods of the chain from `start` that `context` may see, each name once; only
// `start`'s own with `firstOnly`.
void addMethodsOfChain(const ClassT* start, const MemberContext& context, bool firstOnly, CompletionList& list,
                       const std::string& prefix, std::set<std::string>& offered) {
    for (const ClassT* walked : Chain::of(start)) {
        for (const auto& [name, method] : walked->methodsByName) {
            if (neverCompletedAsMember(method) || !context.lists(method->visibility, walked)) continue;
            if (offered.insert(name).second)
                CompletionList::add(list, prefix, name, CompletionKind::Method, SortGroup::Method);
        }
        if (firstOnly) break;
    }
}

// Properties or instance members of one class that `context` may see.
void addProperties(const object_model::PropertyMap& properties, const ClassT* owner, const MemberContext& context,
                   CompletionList& list, const std::string& prefix) {
    for (const auto& [name, property] : properties) {
        if (!property || !property->deprecationText.empty() || !property->removalText.empty() ||
            !context.lists(property->visibility, owner)) {
            continue;
        }
        CompletionList::add(list, prefix, name, CompletionKind::Property, SortGroup::Property);
    }
}

object_model::ClassPtr classOf(const object_model::TypePtr& type) {
    return type ? type->getClass() : object_model::ClassPtr();
}

// The token a declaration links to: the name inside a property or constant declaration (its
// second child), else the declaration token itself.
TokenPtr declaredName(const TokenPtr& declaration) {
    if (TokenPtr name = childAt(declaration, 1)) return name;
    return declaration;
}

}  // namespace

// --- calls ---

template <class G>
object_model::TypePtr Call<G>::qualifierType() const {
    if (!this->qualifierToken) return {};
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    const std::string qualifier = this->qualifierToken->valueText();
    if (object_model::TypePtr named = library && !qualifier.empty() ? library->findType(qualifier) : nullptr)
        return named;
    return this->objectType;
}

template <class G>
object_model::MethodPtr Call<G>::linkedMethod() const {
    const object_model::MethodPtr& resolved = this->method;
    if (!resolved || !this->virtualCall || !this->objectType ||
        !resolved->has(Attribute::EventDeclaration | Attribute::Virtual | Attribute::Abstract | Attribute::Override)) {
        return resolved;
    }
    // The implementation that the object's class runs: its own, else the nearest superclass's;
    // the resolved method when the chain holds none under that signature.
    const object_model::ClassPtr objectClass = classOf(this->objectType);
    object_model::MethodPtr nearest =
        objectClass ? objectClass->findMethod(resolved->getSignature(), object_model::ChainMode::DerivedFirst) : nullptr;
    return nearest ? nearest : resolved;
}

template <class G>
void Call<G>::collectDefinitionLinks(const LinkSink& sink) const {
    walkDefinitions(this->object, sink);
    if (this->qualifierToken) {
        if (const object_model::TypePtr named = qualifierType()) {
            const TokenPtr declaration = TypeHoverGenerator::declarationOf(*named);
            sink(this->qualifierToken, declaration,
                 std::make_shared<TypeHoverGenerator>(this->qualifierToken, declaration, named.get()));
        }
    }
    if (const object_model::MethodPtr shown = linkedMethod(); shown && this->nameToken) {
        const TokenPtr declaration = shown->syntaxNode && !shown->syntaxNode->children.empty()
                                         ? shown->syntaxNode->children.front()
                                         : shown->syntaxNode;
        sink(this->nameToken, declaration,
             std::make_shared<MethodHoverGenerator>(this->nameToken, declaration, shown.get()));
    }
    for (const auto& argument : this->arguments) walkDefinitions(argument, sink);
}

template <class G>
void Call<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    const TokenPtr& callee = this->rootToken;
    if (callee && callee->isOperator(OperatorId::Dot)) {
        walkCompletions(this->object, registrar);
        if (this->qualifierToken)
            registrar(this->qualifierToken, whileAlive(*this, [](const Call& call, CompletionList& list,
                                                                 const std::string& prefix) {
                          call.completeClassChain(list, prefix);
                      }));
        const CompletionProducer methods =
            whileAlive(*this, [](const Call& call, CompletionList& list, const std::string& prefix) {
                call.completeMethods(list, prefix);
            });
        // Right behind the "." (no name typed yet) the lookup lands on the operator itself.
        if (!this->qualifierToken) registrar(callee, methods);
        if (this->nameToken) registrar(this->nameToken, methods);
    } else if (callee && callee->isOperator(OperatorId::ScopeResolution)) {
        if (this->qualifierToken) registrar(this->qualifierToken, CompletionProducer(&completeTypeNames));
        const CompletionProducer statics =
            whileAlive(*this, [](const Call& call, CompletionList& list, const std::string& prefix) {
                call.completeStaticMethods(list, prefix);
            });
        registrar(callee, statics);
        if (this->nameToken) registrar(this->nameToken, statics);
    } else {
        // A procedure-style call moved its first argument into the object.
        walkCompletions(this->object, registrar);
        if (this->nameToken) registrar(this->nameToken, CompletionProducer(&completeGlobalNames));
    }
    for (const auto& argument : this->arguments) walkCompletions(argument, registrar);
    // Inside empty parentheses a new word starts: what may be passed.
    const TokenPtr argumentList = this->node && !this->node->children.empty() ? this->node->children.back() : nullptr;
    if (argumentList && argumentList->children.empty()) {
        // Between "()" written together the lookup lands on the left one.
        for (const char* role : {"left-paren", "right-paren"}) {
            if (const TokenPtr paren = argumentList->findRole(role))
                registrar(paren, emptyPrefixVisibleNamesProducer(*this));
        }
    }
}

template <class G>
void Call<G>::completeMethods(CompletionList& list, const std::string& prefix) const {
    const object_model::ClassPtr objectClass = classOf(this->objectType);
    if (!objectClass) return;
    MemberContext context;
    context.currentClass = this->currentClass;
    context.objectClassToken = this->objectClassToken;
    context.hasObjectType = true;
    context.sameDefinition = this->sameDefinition;
    std::set<std::string> offered;
    addMethodsOfChain(objectClass.get(), context, static_cast<bool>(this->qualifierToken), list, prefix, offered);
}

template <class G>
void Call<G>::completeStaticMethods(CompletionList& list, const std::string& prefix) const {
    const object_model::ClassPtr named = classOf(qualifierType());
    if (!named) return;
    std::set<std::string> offered;
    for (const ClassT* walked : Chain::of(named.get())) {
        for (const auto& [name, method] : walked->methodsByName) {
            if (!method || method->visibility >= object_model::Visibility::Private || !method->has(Attribute::Static) ||
                method->has(Attribute::Removed | Attribute::OperatorMethod) || !method->deprecationText.empty()) {
                continue;
            }
            if (offered.insert(name).second)
                CompletionList::add(list, prefix, name, CompletionKind::Method, SortGroup::Method);
        }
    }
}

template <class G>
void Call<G>::completeClassChain(CompletionList& list, const std::string& prefix) const {
    // The object's own type: after the qualifier's check the call's object type is the named one.
    const object_model::TypePtr ownType = this->object && this->object->ownType ? this->object->ownType : this->objectType;
    const object_model::ClassPtr objectClass = classOf(ownType);
    for (const ClassT* walked : Chain::of(objectClass.get())) {
        const object_model::TypePtr walkedType = walked->getType();
        CompletionList::add(list, prefix, walkedType ? walkedType->getName() : walked->name, CompletionKind::Struct,
                            SortGroup::TypeName);
    }
}

// --- member access ---

template <class G>
object_model::TypePtr Dot<G>::memberType() const {
    const DotCommon<G>* at = this;
    while (at->viaAlias && at->object_ && at->object_->isDot()) at = static_cast<const DotCommon<G>*>(at->object_.get());
    return at->objectType_;
}

template <class G>
void Dot<G>::collectDefinitionLinks(const LinkSink& sink) const {
    if (this->object_)
        walkDefinitions(this->object_, sink);
    else
        TypeHoverGenerator::collectLinks(this->objectToken, sink);
    if (!this->memberToken) return;

    TokenPtr declaration;
    std::shared_ptr<HoverGenerator> generator;
    if (this->property_ && !this->viaAlias) {
        // A member access that the rewrite of an alias made: the alias's own node links it.
        if (this->objectGiven) return;
        declaration = declaredName(this->property_->syntaxNode);
    } else if (this->property_ && this->viaAlias) {
        const std::string alias = childAt(this->node, 1) ? childAt(this->node, 1)->valueText() : std::string();
        const object_model::ClassPtr memberClass = classOf(memberType());
        for (const ClassT* walked : Chain::of(memberClass.get())) {
            if ((declaration = walked->lookupMember(alias))) break;
        }
        declaration = declaredName(declaration);
    } else if (this->constant) {
        declaration = declaredName(this->constant->syntaxNode);
        generator = std::make_shared<ConstantHoverGenerator>(this->memberToken, declaration, this->constant.get());
    } else {
        return;
    }
    if (!generator)
        generator = std::make_shared<PropertyHoverGenerator>(this->memberToken, declaration, this->property_.get());
    sink(this->memberToken, declaration, generator);
}

template <class G>
void Dot<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    if (this->constant && !this->object_) {
        // `Type.NAME`: the type name is completed as any name; nothing is offered at NAME.
        if (this->objectToken) registrar(this->objectToken, visibleNamesProducer(*this));
        return;
    }
    walkCompletions(this->object_, registrar);
    const CompletionProducer members =
        whileAlive(*this, [](const Dot& dot, CompletionList& list, const std::string& prefix) {
            dot.completeMembers(list, prefix);
        });
    // Right behind the "." (no name typed yet) the lookup lands on the operator itself; the
    // rewrite of an alias shares the token with the alias's own node, which registers last.
    if (this->node && this->node->isOperator(OperatorId::Dot)) registrar(this->node, members);
    if (this->memberToken) registrar(this->memberToken, members);
}

template <class G>
void Dot<G>::completeMembers(CompletionList& list, const std::string& prefix) const {
    const object_model::TypePtr type = memberType();
    const object_model::ClassPtr memberClass = classOf(type);
    if (!memberClass) return;
    // The access was checked against the property it found (if any); completion asks about the
    // whole class of the member type.
    MemberContext context = this->context;
    context.setObjectType(type);
    std::set<std::string> offeredMethods;
    for (const ClassT* walked : Chain::of(memberClass.get())) {
        addMethodsOfChain(walked, context, true, list, prefix, offeredMethods);
        addProperties(walked->properties, walked, context, list, prefix);
        addProperties(walked->propertyAliases(), walked, context, list, prefix);
        for (const auto& [name, target] : walked->aliases())
            CompletionList::add(list, prefix, name, CompletionKind::Property, SortGroup::Property);
    }
}

#define KESTRO_LINK_WALKS(Class)                                                                          \
    template void Class<NoCodeGenerator>::collectDefinitionLinks(const LinkSink&) const;              \
    template void Class<NoCodeGenerator>::collectCompletionLinks(const CompletionRegistrar&) const;
KESTRO_LINK_WALKS(Call)
KESTRO_LINK_WALKS(Dot)
#undef KESTRO_LINK_WALKS
template object_model::TypePtr Call<NoCodeGenerator>::qualifierType() const;
template object_model::MethodPtr Call<NoCodeGenerator>::linkedMethod() const;
template void Call<NoCodeGenerator>::completeMethods(CompletionList&, const std::string&) const;
template void Call<NoCodeGenerator>::completeStaticMethods(CompletionList&, const std::string&) const;
template void Call<NoCodeGenerator>::completeClassChain(CompletionList&, const std::string&) const;
template object_model::TypePtr Dot<NoCodeGenerator>::memberType() const;
template void Dot<NoCodeGenerator>::completeMembers(CompletionList&, const std::string&) const;

}  // namespace compiler::code_model
