// Methods: the editor links of a method's header (type names and the keywords that may end the
// header line in completion; the overridden method and the types in hovers).
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"

namespace object_model {
namespace {

using compiler::CompletionKind::Keyword;
using compiler::TokenKind;
using compiler::TokenPtr;

// A producer that offers fixed keyword texts; the one at ")" ignores the typed prefix, since the
// text it offers starts a new word after the parenthesis.
compiler::CompletionProducer offerKeywords(std::vector<std::string> texts, bool ignorePrefix = false) {
    // The closure owns its texts, so the producer can still be called after this function has
    // returned.
    return [texts = std::move(texts), ignorePrefix](compiler::CompletionList& list, const std::string& prefix) {
        for (const std::string& text : texts) {
            compiler::CompletionList::add(list, ignorePrefix ? std::string() : prefix, text, Keyword,
                                          compiler::SortGroup::Keyword);
        }
    };
}

// The display name of a method's return type, or empty when it returns nothing.
template <class C>
std::string returnTypeName(const Method<C>& method) {
    const std::shared_ptr<Type<C>> returns = method.getReturnType();
    // An empty result stands for both an unset or expired return type and Void, so callers can
    // test the string alone to decide whether a return type is to be offered.
    return returns && returns->kind != TypeKind::Void ? returns->getName() : std::string();
}

}  // namespace

template <class C>
std::shared_ptr<Method<C>> Method<C>::findOverridden() const {
    // The search starts at the superclass, so the method never finds itself as its own override.
    // The key is getSignature(), the name with argument types, because the qualified signature()
    // contains the class name and would differ between levels.
    const std::shared_ptr<Class<C>> ownerClass = this->getOwner();
    if (ownerClass) {
        const std::shared_ptr<Class<C>> base = ownerClass->getSuperclass();
        // With A, B extending A and C extending B all declaring the same signature, the lookup
        // from C's method gives A's, not the nearer one in B. A class without a superclass gives
        // an empty result.
        return base ? base->findMethod(this->getSignature(), ChainMode::BaseFirst) : std::shared_ptr<Method<C>>();
    }
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    return library ? library->findGlobalEvent(this->getSignature()) : std::shared_ptr<Method<C>>();
}

// Works in two passes: the declaration's children get type-name completion, then the tokens up to
// the end of the header line get the keywords that fit what is already written there.
template <class C>
void Method<C>::addCompletionItems(const compiler::code_model::CompletionRegistrar& registrar) const {
    using compiler::KeywordId;
    using compiler::OperatorId;
    const TokenPtr& declaration = this->syntaxNode;
    if (!declaration || this->has(MethodAttribute::Generated) || this->visibility == Visibility::Hidden) return;

    for (const TokenPtr& child : declaration->children) {
        if (!child) continue;
        if (child->isKeyword(KeywordId::Returns)) {
            if (!child->children.empty()) compiler::collectTypeCompletionLinks(child->children.front(), registrar);
        } else if (child && child->isOperator(OperatorId::Arguments) && !child->children.empty()) {
            for (const TokenPtr& argument : child->children) {
                if (!argument) continue;
                if (!argument->children.empty()) {
                    compiler::collectTypeCompletionLinks(argument->children.front(), registrar);
                }
                // The separator takes type completion too, since the next thing written after it
                // is another argument's type.
                if (const TokenPtr comma = argument->findRole("comma")) {
                    compiler::collectTypeCompletionLinks(comma, registrar);
                }
            }
        } else if (child && child->isOperator(OperatorId::Arguments)) {
            // An empty argument list has no argument token to attach to, so the parentheses carry
            // the type completion instead.
            for (const char* role : {"left-paren", "right-paren"}) {
                if (const TokenPtr paren = child->findRole(role)) compiler::collectTypeCompletionLinks(paren, registrar);
            }
        }
    }

    // What may follow at the end of the header line depends on the method that this one overrides.
    const std::shared_ptr<Method<C>> overridden = findOverridden();
    // Empty both when nothing is overridden and when the overridden method returns nothing; the
    // branches below test `overridden` to tell the two apart.
    const std::string overriddenReturns = overridden ? returnTypeName(*overridden) : std::string();
    const uint64_t line = declaration->position.line();
    // Only a NewLine token positioned on the declaration's own line gets past the first check; the
    // last significant token before it selects what is offered.
    for (TokenPtr token = declaration->next().lock(); token && token->position.line() == line;
         token = token->next().lock()) {
        if (token->kind != TokenKind::NewLine) continue;
        const TokenPtr last = token->previousSignificant();
        if (!last) continue;
        std::string text;
        if (last->isKeyword(KeywordId::Returns)) {
            // A method that is not an override may return any type, while an override is offered
            // just the overridden method's return type, or nothing if that has none.
            if (!this->has(MethodAttribute::Override)) {
                registrar(token, compiler::CompletionProducer(&compiler::completeTypeNames));
            } else if (!overriddenReturns.empty()) {
                // The name is copied into the closure because overriddenReturns is local to this
                // call.
                registrar(token, [name = overriddenReturns](compiler::CompletionList& list, const std::string& prefix) {
                    compiler::CompletionList::add(list, prefix, name, compiler::CompletionKind::Struct,
                                                  compiler::SortGroup::TypeName);
                });
            }
        } else if (last->isKeyword(KeywordId::Override) || last->isKeyword(KeywordId::Abstract)) {
            if (!overridden) {
                text = "returns ";
            } else if (!overriddenReturns.empty()) {
                text = "returns " + overriddenReturns;
            }
        } else if (last && last->isOperator(OperatorId::RightParen)) {
            if (!overridden) {
                text = "returns ";
            } else {
                // If the overridden method returns `number`, the offer is "override returns
                // number"; if it returns nothing, plain "override".
                text = overriddenReturns.empty() ? "override" : "override returns " + overriddenReturns;
            }
            // The same text is offered at two places: on the parenthesis with a leading space to
            // separate the words, and on the line end below without it.
            registrar(last, offerKeywords({" " + text}, true));
        } else if (last->kind == TokenKind::Identifier) {
            // Here the offers go on the identifier itself, with its typed prefix passed on; `text`
            // stays empty, so the line end gets none.
            registrar(last, offerKeywords({"override", "returns "}));
        }
        // Still empty after `returns`, after an identifier, and after `override` or `abstract`
        // when the overridden method returns nothing.
        if (!text.empty()) registrar(token, offerKeywords({text}));
    }
}

// Unlike completion, hovers are also given for hidden methods; only generated ones and those
// without a declaration are left out.
template <class C>
void Method<C>::addHoverLinks(const compiler::code_model::LinkSink& sink) const {
    using compiler::KeywordId;
    const TokenPtr& declaration = this->syntaxNode;
    if (!declaration || this->has(MethodAttribute::Generated)) return;

    if (this->has(MethodAttribute::Override)) {
        // An overridden engine method has no declaration in the project to show.
        const std::shared_ptr<Method<C>> overridden = findOverridden();
        if (overridden && overridden->syntaxNode) {
            // The attribute does not prove that the keyword was written: checkMethod also sets it
            // on a method that lacks it. In that case no child matches and no link is made.
            for (const TokenPtr& child : declaration->children) {
                if (!child || !child->isKeyword(KeywordId::Override)) continue;
                sink(child, overridden->syntaxNode,
                     std::make_shared<compiler::MethodHoverGenerator>(child, overridden->syntaxNode, overridden.get()));
                break;
            }
        }
    }
    for (const TokenPtr& child : declaration->children) {
        if (!child) continue;
        if (child->isKeyword(KeywordId::Returns)) {
            if (!child->children.empty()) compiler::TypeHoverGenerator::collectLinks(child->children.front(), sink);
        } else if (child && child->isOperator(compiler::OperatorId::Arguments)) {
            for (const TokenPtr& argument : child->children) {
                if (argument && !argument->children.empty()) {
                    compiler::TypeHoverGenerator::collectLinks(argument->children.front(), sink);
                }
            }
        }
    }
}

// The member bodies are visible only in this source file, while the header declares the class
// instantiation extern, so each member defined here needs its own explicit instantiation for
// callers elsewhere to link.
template std::shared_ptr<Method<Compiler>> Method<Compiler>::findOverridden() const;
template void Method<Compiler>::addCompletionItems(const compiler::code_model::CompletionRegistrar&) const;
template void Method<Compiler>::addHoverLinks(const compiler::code_model::LinkSink&) const;

}  // namespace object_model
