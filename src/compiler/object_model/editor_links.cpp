// Editor links: completion items, the hover generators' texts kept once, the type-expression
// walkers and the type-name producers.
#include "compiler/object_model/editor_links.h"

#include "compiler/object_model/class.h"
#include "compiler/object_model/hover_generators.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"

namespace compiler {

void CompletionList::add(CompletionList& list, const std::string& prefix, const std::string& label, uint32_t kind,
                         const char* group) {
    if (!prefix.empty() && label.compare(0, prefix.size(), prefix) != 0) return;
    // An item whose name is not typed yet (a method head being written) has nothing to offer.
    if (label.empty()) return;
    list.items.push_back(CompletionItem{label, kind, label, std::string(), group + label, label});
}

const core::String& HoverGenerator::text(HoverTextWriter& writer, uint64_t places) {
    if (markdown.isEmpty() || markdownPlaces != places) {
        markdown = generate(writer);
        markdownPlaces = places;
    }
    return markdown;
}

core::String MethodHoverGenerator::generate(HoverTextWriter& writer) const { return writer.write(*this); }

core::String TypeHoverGenerator::generate(HoverTextWriter& writer) const { return writer.write(*this); }

void TypeHoverGenerator::collectLinks(const TokenPtr& typeExpression, const code_model::LinkSink& sink) {
    if (!typeExpression) return;
    if (typeExpression->kind != TokenKind::Identifier) {
        for (const TokenPtr& child : typeExpression->children) collectLinks(child, sink);
        return;
    }
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    const object_model::TypePtr type = library ? library->findType(typeExpression->valueText()) : object_model::TypePtr();
    if (!type) return;
    const TokenPtr declaration = declarationOf(*type);
    sink(typeExpression, declaration, std::make_shared<TypeHoverGenerator>(typeExpression, declaration, type.get()));
}

TokenPtr TypeHoverGenerator::declarationOf(const object_model::Type<object_model::Compiler>& described) {
    const object_model::ClassPtr typeClass = described.getClass();
    TokenPtr declaration = typeClass ? typeClass->syntaxNode : TokenPtr();
    // A project class is shown at its name: the last of the identifiers that open its declaration
    // (`define Base Name`).
    if (declaration && !declaration->builtIn && !typeClass->engine) {
        TokenPtr name;
        for (const TokenPtr& child : declaration->children) {
            if (!child || child->kind != TokenKind::Identifier) break;
            name = child;
        }
        if (name) declaration = name;
    }
    return declaration;
}

void collectTypeCompletionLinks(const TokenPtr& token, const code_model::CompletionRegistrar& registrar) {
    TokenPtr at = token;
    while (at && at->isOperator(OperatorId::Index) && !at->children.empty()) {
        collectTypeCompletionLinks(at->children.back(), registrar);
        at = at->children.front();
    }
    if (at) registrar(at, CompletionProducer(&completeTypeNames));
}

void completeTypeNamesIf(CompletionList& list, const std::string& prefix,
                         const std::function<bool(const object_model::TypePtr&)>& predicate) {
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    if (!library) return;
    library->forEachType([&](const std::string& name, const object_model::TypePtr& type) {
        if (!type || !predicate(type) || type->getGeneric()) return;
        if (const object_model::ClassPtr typeClass = type->getClass()) {
            if (typeClass->visibility >= object_model::Visibility::Private || typeClass->isPrivate ||
                !typeClass->removalText.empty() || !typeClass->deprecationText.empty()) {
                return;
            }
        }
        CompletionList::add(list, prefix, name, CompletionKind::Struct, SortGroup::TypeName);
    });
}

void completeTypeNames(CompletionList& list, const std::string& prefix) {
    completeTypeNamesIf(list, prefix, [](const object_model::TypePtr&) { return true; });
}

void completeClassNames(CompletionList& list, const std::string& prefix) {
    completeTypeNamesIf(list, prefix,
                        [](const object_model::TypePtr& type) { return type->kind == object_model::TypeKind::Object; });
}

void completeGlobalNames(CompletionList& list, const std::string& prefix) {
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    if (!library) return;
    // The global methods change only while a reparse builds the object model, which never runs
    // beside a completion request, so the map is read without the registry's lock. Overloads
    // sit side by side under their name: one item for all of them.
    const std::string* previous = nullptr;
    for (const auto& [name, method] : library->globalFunctions()) {
        if (!method || method->visibility >= object_model::Visibility::Private ||
            method->has(object_model::MethodAttribute::Removed) || !method->deprecationText.empty()) {
            continue;
        }
        if (previous && *previous == name) continue;
        previous = &name;
        CompletionList::add(list, prefix, name, CompletionKind::Method, SortGroup::Method);
    }
    completeTypeNames(list, prefix);
}

}  // namespace compiler
