/*
 * Decides whether code at one place may be offered a class member, from the member's visibility
 * and the class being walked. Call setImplicitObject before setObjectType, because the latter
 * compares the object's class with the context token the former stores. The lists method then only
 * reads that state.
 */
#include "compiler/code_model/expressions/member_context.h"

#include <iterator>

#include "compiler/object_model/class.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"

namespace compiler::code_model {

// Visibility is the table index, so the rows must keep the order of its codes: 2 gives "private";
// 4 or more gives empty texts.
RestrictedWording restrictedWording(uint64_t visibility) {
    static constexpr RestrictedWording kWordings[] = {
        {"", ""},
        {"protected", " in the current context"},
        {"private", " in the current context"},
        {"hidden", ""},
    };
    return visibility < std::size(kWordings) ? kWordings[visibility] : RestrictedWording{"", ""};
}

void MemberContext::setImplicitObject(const TypedValuePtr& implicitObject) {
    currentClass = implicitObject && implicitObject->type ? implicitObject->type->getClass() : object_model::ClassPtr();
    contextToken = implicitObject ? implicitObject->token : TokenPtr();
}

void MemberContext::setObjectType(const object_model::TypePtr& objectType) {
    hasObjectType = static_cast<bool>(objectType);
    const object_model::ClassPtr objectClass = objectType ? objectType->getClass() : object_model::ClassPtr();
    objectClassToken = objectClass ? objectClass->syntaxNode : TokenPtr();
    // Tested both ways, so nesting in either direction counts.
    sameDefinition = liesInside(contextToken, objectClassToken) || liesInside(objectClassToken, contextToken);
}

bool MemberContext::lists(uint64_t visibility, const ClassT* walked) const {
    const bool known = currentClass && walked && hasObjectType;
    switch (visibility) {
    case object_model::Visibility::Public:
        return true;
    case object_model::Visibility::Protected: {
        if (!known) return false;
        const ClassT* above = currentClass->superclass.get();
        // The climb starts at the superclass, so walking currentClass itself passes only through
        // sameDefinition.
        return (above && (above == walked || above->descendsFrom(walked))) || sameDefinition;
    }
    case object_model::Visibility::Private:
        return known && (currentClass.get() == walked ||
                         (sameDefinition && walked->syntaxNode && walked->syntaxNode == objectClassToken));
    default:
        return false;
    }
}

bool MemberContext::liesInside(const TokenPtr& inner, const TokenPtr& outer) {
    if (!inner || !outer) return false;
    if (inner == outer) return true;
    // The match is tested before the stop, so an enclosing Define can itself be the outer token.
    for (TokenPtr step = inner->parent.lock(); step; step = step->parent.lock()) {
        if (step == outer) return true;
        if (step->isKeyword(KeywordId::Define) || step->kind == TokenKind::File) return false;
    }
    return false;
}

bool MemberContext::inSameFile(const TokenPtr& first, const TokenPtr& second) {
    return first && second && first->fileName() == second->fileName();
}

}  // namespace compiler::code_model
