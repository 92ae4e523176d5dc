// The editor links of the expressions that name no member: operators, casts, element access,
// plain names (variables and constants) and literals (with the constant they were folded from).
// Each walk visits the children in source order; the sink keeps a token's first definition and
// the registrar its last producer.
#include "compiler/code_model/expressions/binary_common.h"
#include "compiler/code_model/expressions/dotless_common.h"
#include "compiler/code_model/expressions/explicit_cast_common.h"
#include "compiler/code_model/expressions/index_common.h"
#include "compiler/code_model/expressions/literal_common.h"
#include "compiler/code_model/expressions/ternary_common.h"
#include "compiler/code_model/expressions/unary_common.h"
#include "compiler/code_model/node_links.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/hover_generators.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"

namespace compiler::code_model {
namespace {

bool isTypeTest(uint32_t operatorId) {
    return operatorId == OperatorId::NullEqual || operatorId == OperatorId::NullApproxEqual;
}

// The declaration a constant's name links to: the name inside a constant declaration, else the
// declaration token itself.
TokenPtr constantNameToken(const object_model::ConstantPtr& constant) {
    const TokenPtr& declaration = constant->syntaxNode;
    if (TokenPtr name = childAt(declaration, 1)) return name;
    return declaration;
}

// The two sides of a qualified constant written as a name (`Type::NAME`); both empty for any
// other token.
std::pair<TokenPtr, TokenPtr> qualifiedParts(const TokenPtr& token) {
    if (!token || !token->isOperator(OperatorId::ScopeResolution) || token->children.size() != 2) return {};
    return {token->children.front(), token->children.back()};
}

const type_library::TypeLibraryImpl* library() { return type_library::TypeLibraryImpl::instance(); }

}  // namespace

// --- operators ---

template <class G>
void Binary<G>::collectDefinitionLinks(const LinkSink& sink) const {
    walkDefinitions(this->left, sink);
    if (isTypeTest(this->operatorId))
        TypeHoverGenerator::collectLinks(this->rightToken, sink);
    else
        walkDefinitions(this->right, sink);
}

template <class G>
void Binary<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    walkCompletions(this->left, registrar);
    if (isTypeTest(this->operatorId)) {
        if (this->rightToken) registrar(this->rightToken, CompletionProducer(&completeClassNames));
    } else {
        walkCompletions(this->right, registrar);
    }
}

template <class G>
void Unary<G>::collectDefinitionLinks(const LinkSink& sink) const {
    walkDefinitions(this->operand, sink);
}

template <class G>
void Unary<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    walkCompletions(this->operand, registrar);
}

template <class G>
void Ternary<G>::collectDefinitionLinks(const LinkSink& sink) const {
    walkDefinitions(this->condition, sink);
    walkDefinitions(this->trueValue, sink);
    walkDefinitions(this->falseValue, sink);
}

template <class G>
void Ternary<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    walkCompletions(this->condition, registrar);
    walkCompletions(this->trueValue, registrar);
    walkCompletions(this->falseValue, registrar);
}

template <class G>
void Index<G>::collectDefinitionLinks(const LinkSink& sink) const {
    walkDefinitions(this->base, sink);
    walkDefinitions(this->index, sink);
}

template <class G>
void Index<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    walkCompletions(this->base, registrar);
    walkCompletions(this->index, registrar);
}

// --- casts ---

template <class G>
void ExplicitCast<G>::collectDefinitionLinks(const LinkSink& sink) const {
    if (const TokenPtr& typeToken = this->typeToken) {
        const object_model::TypePtr type = library() ? library()->findType(typeToken->valueText()) : nullptr;
        if (type) {
            const TokenPtr declaration = TypeHoverGenerator::declarationOf(*type);
            sink(typeToken, declaration, std::make_shared<TypeHoverGenerator>(typeToken, declaration, type.get()));
        }
    }
    walkDefinitions(this->operand, sink);
}

template <class G>
void ExplicitCast<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    // Written like a call: the name may become a method as well as a type.
    if (this->typeToken) registrar(this->typeToken, CompletionProducer(&completeGlobalNames));
    walkCompletions(this->operand, registrar);
}

// --- plain names ---

template <class G>
void Dotless<G>::collectDefinitionLinks(const LinkSink& sink) const {
    if (this->variable && !this->name.empty()) {
        sink(this->node, this->variable->token,
             std::make_shared<VariableHoverGenerator>(this->node, this->variable->token, this->variable->name,
                                                      this->variable->type));
        return;
    }
    if (!this->constant) return;
    const auto [typeName, constantName] = qualifiedParts(this->node);
    if (!constantName) return;
    if (!typeName->valueText().empty() && !typeName->synthetic) TypeHoverGenerator::collectLinks(typeName, sink);
    const TokenPtr declaration = constantNameToken(this->constant);
    sink(constantName, declaration,
         std::make_shared<ConstantHoverGenerator>(constantName, declaration, this->constant.get()));
}

template <class G>
void Dotless<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    registrar(this->node, visibleNamesProducer(*this));
    // A constant written `Type::NAME` offers what a folded one offers: type names at the type,
    // the type's constants at the name.
    if (const auto [typeName, constantName] = qualifiedParts(this->node); constantName) {
        const std::string written = typeName->valueText();
        if (!written.empty() && !typeName->synthetic) registrar(typeName, CompletionProducer(&completeTypeNames));
        const CompletionProducer constants = [written](CompletionList& list, const std::string& prefix) {
            Literal<G>::completeConstants(written, list, prefix);
        };
        // Right behind the "::" the lookup lands on the operator, the node's own token.
        registrar(this->node, constants);
        registrar(constantName, constants);
    }
    // A name that error recovery made up: the user is still typing at the end of the line. The
    // empty name in front of a leading dot is the implicit object, written on purpose.
    const TokenPtr holder = this->node ? this->node->parent.lock() : TokenPtr();
    const bool implicitObject = holder && holder->isOperator(OperatorId::Dot) && Token::firstChild(holder) == this->node;
    if (this->name.empty() && !implicitObject) {
        if (const TokenPtr end = this->lineEnd()) registrar(end, visibleNamesProducer(*this));
    }
}

// --- literals ---

template <class G>
void Literal<G>::collectDefinitionLinks(const LinkSink& sink) const {
    for (const auto* list : {&this->keys, &this->elements}) {
        for (const auto& element : *list) walkDefinitions(element, sink);
    }
    const auto [typeToken, nameToken] = qualifiedParts(this->node ? this->node->findRole("original") : TokenPtr());
    if (!nameToken) return;
    std::string typeName = typeToken->valueText();
    if (!typeName.empty() && !typeToken->synthetic) {
        TypeHoverGenerator::collectLinks(typeToken, sink);
        // An alias is looked up under the name the constants are registered with.
        if (const object_model::TypePtr type = library() ? library()->findType(typeName) : nullptr)
            typeName = type->getName();
    }
    const object_model::ConstantPtr constant =
        library() ? library()->findConstant(typeName + "::" + nameToken->valueText()) : nullptr;
    if (!constant) return;
    sink(nameToken, constant->syntaxNode,
         std::make_shared<ConstantHoverGenerator>(nameToken, constant->syntaxNode, constant.get()));
}

template <class G>
void Literal<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    for (const auto* list : {&this->keys, &this->elements}) {
        for (const auto& element : *list) walkCompletions(element, registrar);
    }
    const auto [typeToken, nameToken] = qualifiedParts(this->node ? this->node->findRole("original") : TokenPtr());
    if (!nameToken) return;
    if (typeToken->synthetic) {
        // Written bare: the name is completed like any other name.
        registrar(nameToken, visibleNamesProducer(*this));
        return;
    }
    registrar(typeToken, CompletionProducer(&completeTypeNames));
    registrar(nameToken, [typeName = typeToken->valueText()](CompletionList& list, const std::string& prefix) {
        completeConstants(typeName, list, prefix);
    });
}

template <class G>
void Literal<G>::completeConstants(const std::string& typeName, CompletionList& list, const std::string& prefix) {
    const type_library::TypeLibraryImpl* installed = library();
    if (!installed) return;
    if (typeName.empty()) {
        for (const auto& [name, constant] : installed->globalConstants()) {
            if (constant) CompletionList::add(list, prefix, name, CompletionKind::EnumMember, SortGroup::Constant);
        }
        return;
    }
    const object_model::TypePtr type = installed->findType(typeName);
    const object_model::ClassPtr typeClass = type ? type->getClass() : nullptr;
    if (!typeClass) return;
    for (const auto& [name, constant] : typeClass->constants) {
        if (constant) CompletionList::add(list, prefix, name, CompletionKind::EnumMember, SortGroup::Constant);
    }
}

#define KESTRO_LINK_WALKS(Class)                                                                          \
    template void Class<NoCodeGenerator>::collectDefinitionLinks(const LinkSink&) const;              \
    template void Class<NoCodeGenerator>::collectCompletionLinks(const CompletionRegistrar&) const;
KESTRO_LINK_WALKS(Binary)
KESTRO_LINK_WALKS(Unary)
KESTRO_LINK_WALKS(Ternary)
KESTRO_LINK_WALKS(Index)
KESTRO_LINK_WALKS(ExplicitCast)
KESTRO_LINK_WALKS(Dotless)
KESTRO_LINK_WALKS(Literal)
#undef KESTRO_LINK_WALKS
template void Literal<NoCodeGenerator>::completeConstants(const std::string&, CompletionList&, const std::string&);

}  // namespace compiler::code_model
