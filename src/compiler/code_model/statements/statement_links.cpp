// The editor links of the statements: each walks its children in source order, and the ones
// that the user types over several steps register, at the newline that ends an unfinished line,
// what may come next (the visible names after `if`, `case`, `in` ..., the key and value types of
// a container loop).
#include <set>

#include "compiler/code_model/expressions/call_common.h"
#include "compiler/code_model/node_links.h"
#include "compiler/code_model/statements/any_property_common.h"
#include "compiler/code_model/statements/assign_common.h"
#include "compiler/code_model/statements/body_common.h"
#include "compiler/code_model/statements/c_style_loop_common.h"
#include "compiler/code_model/statements/container_loop_common.h"
#include "compiler/code_model/statements/delayed_call_common.h"
#include "compiler/code_model/statements/direct_call_common.h"
#include "compiler/code_model/statements/if_common.h"
#include "compiler/code_model/statements/incdec_common.h"
#include "compiler/code_model/statements/include_common.h"
#include "compiler/code_model/statements/instance_common.h"
#include "compiler/code_model/statements/local_common.h"
#include "compiler/code_model/statements/loop_common.h"
#include "compiler/code_model/statements/property_with_value_common.h"
#include "compiler/code_model/statements/raise_common.h"
#include "compiler/code_model/statements/return_common.h"
#include "compiler/code_model/statements/switch_common.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"

namespace compiler::code_model {
namespace {

using Node = Base<NoCodeGenerator>;

// The last significant token of the line that `token` stands on, with that line's end.
struct LineTail {
    // The place where completions for the next word are registered; the walks test it for null
    // before they do so.
    TokenPtr end;
    // The walks decide by this token whether the line is unfinished at a point where names can
    // follow.
    TokenPtr last;
};
// For a line that holds only `if`, last is the `if` keyword and a walk offers names at end. For
// `if a`, last is `a`, the keyword test fails and nothing is registered there.
LineTail lineTail(const TokenPtr& token) {
    const TokenPtr end = Token::lineEnd(token);
    return {end, lastSignificantBefore(end)};
}

// Accepts null, so the walks can pass tail.last without a test of their own; the operator test
// below does the same.
bool isKeyword(const TokenPtr& token, uint32_t id) { return token && token->isKeyword(id); }
bool isOperator(const TokenPtr& token, uint32_t id) { return token && token->isOperator(id); }

// What a container of `type` is indexed by (the parameter types of its one-parameter "[]"
// methods; "var" for a map), and what its elements are; both empty for any other type.
std::set<std::string> containerKeyTypes(const object_model::TypePtr& type) {
    std::set<std::string> names;
    if (!type) return names;
    using namespace object_model::TypeKind;
    // A map is answered before the class lookup, so its `[]` methods play no part.
    if (type->kind == Map) return {"var"};
    if (type->kind != String && type->kind != List && type->kind != Data) return names;
    const object_model::ClassPtr typeClass = type->getClass();
    if (!typeClass) return names;
    // One name can have several methods; equal_range yields all overloads of `[]`, or an empty
    // range when there are none.
    const auto [first, last] = typeClass->methodsByName.equal_range("[]");
    for (auto entry = first; entry != last; ++entry) {
        const object_model::MethodPtr& reader = entry->second;
        // An overload with two parameters does not describe a plain key and is passed over, as is
        // an empty entry.
        if (!reader || reader->arguments.size() != 1) continue;
        // The parameter type is held weakly, so one that is gone is skipped. Two overloads with
        // the same type name give one entry, because names is a set.
        if (const object_model::TypePtr parameter = reader->arguments.front().type.lock()) names.insert(parameter->getName());
    }
    return names;
}

std::string containerValueType(const object_model::TypePtr& type) {
    if (!type) return {};
    using namespace object_model::TypeKind;
    switch (type->kind) {
    case String:
        return "uint32";
    case Data:
        return "uint8";
    case List:
    case Map: {
        // A list or map without element types has no element type to offer.
        const object_model::TypePtr element = type->getElementTypes().empty() ? nullptr : type->elementType(0);
        // An empty string means that there is nothing to offer; ContainerLoop tests for it before
        // it registers the name.
        return element ? element->getName() : std::string();
    }
    default:
        return {};
    }
}

}  // namespace

// --- bodies ---

template <class G>
void Body<G>::collectDefinitionLinks(const LinkSink& sink) const {
    for (const auto& statement : this->statements) walkDefinitions(statement, sink);
}

template <class G>
void Body<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    for (const auto& statement : this->statements) walkCompletions(statement, registrar);
}

template <class G>
void LoopBody<G>::collectDefinitionLinks(const LinkSink& sink) const {
    // The qualified call runs the base version directly. Without `Body<G>::` it would dispatch
    // back to this override and recurse without end. The post-condition is walked after the
    // statements, as it stands behind them.
    Body<G>::collectDefinitionLinks(sink);
    walkDefinitions(this->postCondition, sink);
}

template <class G>
void LoopBody<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    Body<G>::collectCompletionLinks(registrar);
    walkCompletions(this->postCondition, registrar);
}

template <class G>
void Loop<G>::collectDefinitionLinks(const LinkSink& sink) const {
    // Covers the body alone. The loops with a header walk their own parts first and then call
    // this, so a new header part belongs in the derived class, before that call.
    walkDefinitions(this->body, sink);
}

template <class G>
void Loop<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    walkCompletions(this->body, registrar);
}

template <class G>
void CStyleLoop<G>::collectDefinitionLinks(const LinkSink& sink) const {
    walkDefinitions(this->init, sink);
    walkDefinitions(this->condition, sink);
    walkDefinitions(this->step, sink);
    Loop<G>::collectDefinitionLinks(sink);
}

template <class G>
void CStyleLoop<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    walkCompletions(this->init, registrar);
    walkCompletions(this->condition, registrar);
    walkCompletions(this->step, registrar);
    const TokenPtr& token = this->node;
    // Either separator can be absent while the line is being typed, so each is tested on its own
    // below.
    const TokenPtr first = token ? token->findRole("first-separator") : nullptr;
    const TokenPtr second = token ? token->findRole("second-separator") : nullptr;
    // A separator that was found implies a non-null token, which is why the next step can
    // dereference it unchecked.
    if (first) {
        // Right after `loop` comes the first separator when the initialiser is left out.
        const bool noInitialiser = token->nextSignificant() == first;
        // For `loop ; i < 3` the flag is true and the visible names are offered while the prefix
        // is empty; for `loop int i = 0; i < 3` it is false and this producer adds nothing. The
        // flag is captured by value, so the lambda does not depend on this call's locals.
        registrar(first, whileAlive(*this, [noInitialiser](const CStyleLoop& loop, CompletionList& list,
                                                           const std::string& prefix) {
                      if (noInitialiser && prefix.empty()) loop.completeVisibleNames(list, prefix);
                  }));
    }
    if (second) registrar(second, emptyPrefixVisibleNamesProducer(*this));
    const LineTail tail = lineTail(token);
    // `loop` or `loop int i = 0;` followed by the newline still needs an expression or a
    // declaration, so names are offered at the line end. A line that ends in `i < 3` has `3` as
    // its last token and registers nothing here.
    if (tail.end && (isKeyword(tail.last, KeywordId::Loop) || isOperator(tail.last, OperatorId::Semicolon)))
        registrar(tail.end, visibleNamesProducer(*this));
    Loop<G>::collectCompletionLinks(registrar);
}

template <class G>
void ContainerLoop<G>::collectDefinitionLinks(const LinkSink& sink) const {
    walkDefinitions(this->container, sink);
    walkDefinitions(this->keyDeclaration, sink);
    walkDefinitions(this->valueDeclaration, sink);
    Loop<G>::collectDefinitionLinks(sink);
}

template <class G>
void ContainerLoop<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    walkCompletions(this->container, registrar);
    // By default the type names are offered at the first child of each declaration, where its type
    // stands. The tests of the line end below move that place to the newline when the declaration
    // has yet to be typed.
    TokenPtr key = Token::firstChild(this->keyDeclaration ? this->keyDeclaration->node : nullptr);
    TokenPtr value = Token::firstChild(this->valueDeclaration ? this->valueDeclaration->node : nullptr);
    const LineTail tail = lineTail(this->node);
    const TokenPtr inToken = childAt(this->node, 0);
    // The parent tells the loop's own colon and comma from those inside an expression: a comma
    // between call arguments has another parent than the `in` node.
    const TokenPtr lastParent = tail.last ? tail.last->parent.lock() : nullptr;
    if (tail.end && isKeyword(tail.last, KeywordId::In)) {
        registrar(tail.end, visibleNamesProducer(*this));
    } else if (tail.end && isOperator(tail.last, OperatorId::Colon) && lastParent && lastParent == inToken) {
        key = tail.end;
    } else if (tail.end && isOperator(tail.last, OperatorId::Comma) && lastParent && lastParent == inToken) {
        value = tail.end;
    }
    // The type suggestions depend on the container's type; while that is unknown, neither key nor
    // value gets any.
    const object_model::TypePtr containerType = this->container ? this->container->type() : nullptr;
    if (key && containerType) {
        // The set can be empty even for a known type, for example an integer, and then no producer
        // is registered.
        std::set<std::string> names = containerKeyTypes(containerType);
        if (!names.empty()) registrar(key, nameSetProducer(std::move(names)));
    }
    if (value && containerType) {
        // Over a string the value is offered as `uint32`, over data as `uint8`, and over a list as
        // the name of its element type.
        std::string name = containerValueType(containerType);
        if (!name.empty()) registrar(value, singleNameProducer(std::move(name)));
    }
    Loop<G>::collectCompletionLinks(registrar);
}

// --- single statements ---

template <class G>
void DirectCall<G>::collectDefinitionLinks(const LinkSink& sink) const {
    walkDefinitions(this->call, sink);
}

template <class G>
void DirectCall<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    walkCompletions(this->call, registrar);
}

template <class G>
void DelayedCall<G>::collectDefinitionLinks(const LinkSink& sink) const {
    walkDefinitions(this->delay, sink);
    walkDefinitions(this->call, sink);
}

template <class G>
void DelayedCall<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    walkCompletions(this->delay, registrar);
    walkCompletions(this->call, registrar);
    const LineTail tail = lineTail(this->node);
    if (!tail.end || !tail.last) return;
    // Names are offered after a bare `in` and also while the line ends inside the delay
    // expression, as in `in 10`. Once the line ends in the call, this registers nothing.
    if (isKeyword(tail.last, KeywordId::In) || (this->delay && isOrLiesBelow(tail.last, this->delay->node)))
        registrar(tail.end, visibleNamesProducer(*this));
}

template <class G>
void IncDecrement<G>::collectDefinitionLinks(const LinkSink& sink) const {
    walkDefinitions(this->target, sink);
}

template <class G>
void IncDecrement<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    walkCompletions(this->target, registrar);
}

template <class G>
void If<G>::collectDefinitionLinks(const LinkSink& sink) const {
    for (const auto& branch : this->branches) {
        walkDefinitions(branch.condition, sink);
        walkDefinitions(branch.block, sink);
    }
    walkDefinitions(this->elseBlock, sink);
}

template <class G>
void If<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    // Only the first branch opens with `if`; the later ones open with `elseif`. The flag picks the
    // keyword that the line end is compared with.
    bool first = true;
    for (const auto& branch : this->branches) {
        walkCompletions(branch.condition, registrar);
        walkCompletions(branch.block, registrar);
        // Measured from the clause's own token, so each branch is tested on the line where it
        // starts and not on that of the whole statement.
        const LineTail tail = lineTail(branch.clause);
        if (tail.end && isKeyword(tail.last, first ? KeywordId::If : KeywordId::Elseif))
            registrar(tail.end, visibleNamesProducer(*this));
        first = false;
    }
    walkCompletions(this->elseBlock, registrar);
}

template <class G>
void Include<G>::collectDefinitionLinks(const LinkSink& sink) const {
    walkDefinitions(this->includedBody, sink);
}

template <class G>
void Include<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    walkCompletions(this->includedBody, registrar);
}

template <class G>
void AnyProperty<G>::collectDefinitionLinks(const LinkSink& sink) const {
    // The first child of a property node is its type. Properties without a value have no walks of
    // their own and use these two as they are.
    TypeHoverGenerator::collectLinks(Token::firstChild(this->node), sink);
}

template <class G>
void AnyProperty<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    if (const TokenPtr type = Token::firstChild(this->node)) collectTypeCompletionLinks(type, registrar);
}

template <class G>
void PropertyWithValue<G>::collectDefinitionLinks(const LinkSink& sink) const {
    // The qualified call handles the type first; the value stands behind it in the source.
    AnyProperty<G>::collectDefinitionLinks(sink);
    walkDefinitions(this->value, sink);
}

template <class G>
void PropertyWithValue<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    AnyProperty<G>::collectCompletionLinks(registrar);
    walkCompletions(this->value, registrar);
}

template <class G>
void Instance<G>::collectDefinitionLinks(const LinkSink& sink) const {
    AnyProperty<G>::collectDefinitionLinks(sink);
    walkDefinitions(this->body, sink);
}

template <class G>
void Instance<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    // The type stands in a holder of its own: the class name is offered at the name itself.
    TokenPtr type = Token::firstChild(this->node);
    // Goes down one level at most: a first child that is an identifier, or has no children, is
    // used as it is; any other gives way to its own first child.
    if (type && type->kind != TokenKind::Identifier && !type->children.empty()) type = Token::firstChild(type);
    // Class names alone are registered here, so this walk does not call the AnyProperty one as the
    // definition walk does.
    if (type) registrar(type, CompletionProducer(&completeClassNames));
    walkCompletions(this->body, registrar);
}

// Tells a declaration from a lone word. In `int a, b` the second child is a comma node with two
// children, so the answer is true; with no second child, or one with empty text, it is false.
template <class G>
bool Local<G>::namesAVariable() const {
    const TokenPtr names = childAt(this->node, 1);
    if (!names) return false;
    if (names->isOperator(OperatorId::Comma)) return !names->children.empty();
    return !names->valueText().empty();
}

template <class G>
void Local<G>::collectDefinitionLinks(const LinkSink& sink) const {
    TypeHoverGenerator::collectLinks(Token::firstChild(this->node), sink);
    for (const auto& value : this->values) walkDefinitions(value, sink);
}

template <class G>
void Local<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    if (const TokenPtr type = Token::firstChild(this->node)) {
        // Without a variable name the supposed type may be the start of any statement, such as a
        // call on a local, so visible names are offered in place of types.
        if (namesAVariable())
            collectTypeCompletionLinks(type, registrar);
        else
            registrar(type, visibleNamesProducer(*this));
    }
    for (const auto& value : this->values) walkCompletions(value, registrar);
}

template <class G>
void Raise<G>::collectDefinitionLinks(const LinkSink& sink) const {
    // After a rejected bare name in permissive mode, object holds that name and arguments is
    // empty, so the name still gets its links.
    walkDefinitions(this->object, sink);
    for (const auto& argument : this->arguments) walkDefinitions(argument, sink);
}

template <class G>
void Raise<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    walkCompletions(this->object, registrar);
    for (const auto& argument : this->arguments) walkCompletions(argument, registrar);
}

template <class G>
void Return<G>::collectDefinitionLinks(const LinkSink& sink) const {
    // doParse has already flattened the comma node, so one loop covers both a single value and a
    // list.
    for (const auto& value : this->values) walkDefinitions(value, sink);
}

template <class G>
void Return<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    for (const auto& value : this->values) walkCompletions(value, registrar);
}

template <class G>
void Switch<G>::collectDefinitionLinks(const LinkSink& sink) const {
    walkDefinitions(this->value, sink);
    for (const auto& clause : this->cases) {
        for (const auto& caseValue : clause.values) {
            walkDefinitions(caseValue.value, sink);
            walkDefinitions(caseValue.lowerBound, sink);
            walkDefinitions(caseValue.upperBound, sink);
        }
        walkDefinitions(clause.block, sink);
    }
    walkDefinitions(this->defaultBlock, sink);
}

template <class G>
void Switch<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    walkCompletions(this->value, registrar);
    // Applies only while the line stops at the `switch` keyword. The tail is scoped to this
    // condition, apart from the one computed for each case below.
    if (const LineTail tail = lineTail(this->node); tail.end && isKeyword(tail.last, KeywordId::Switch))
        registrar(tail.end, visibleNamesProducer(*this));
    for (const auto& clause : this->cases) {
        for (const auto& caseValue : clause.values) {
            walkCompletions(caseValue.value, registrar);
            walkCompletions(caseValue.lowerBound, registrar);
            walkCompletions(caseValue.upperBound, registrar);
        }
        const LineTail tail = lineTail(clause.token);
        // After `case`, `case 1,` and `case 1..` another value must follow, so names are offered
        // at the newline. `case 1` ends in `1` and registers nothing.
        if (tail.end && (isKeyword(tail.last, KeywordId::Case) || isOperator(tail.last, OperatorId::Comma) ||
                         isOperator(tail.last, OperatorId::DotDot))) {
            registrar(tail.end, visibleNamesProducer(*this));
        }
        walkCompletions(clause.block, registrar);
    }
    walkCompletions(this->defaultBlock, registrar);
}

template <class G>
void Assign<G>::collectDefinitionLinks(const LinkSink& sink) const {
    // All targets come before all values, which for `a, b = c, d` gives the source order a, b, c,
    // d.
    for (const auto& target : this->targets) walkDefinitions(target, sink);
    for (const auto& value : this->values) walkDefinitions(value, sink);
}

template <class G>
void Assign<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    for (const auto& target : this->targets) walkCompletions(target, registrar);
    for (const auto& value : this->values) walkCompletions(value, registrar);
}

template <class G>
void AssignOp<G>::collectDefinitionLinks(const LinkSink& sink) const {
    walkDefinitions(this->lhs, sink);
    walkDefinitions(this->rhs, sink);
}

template <class G>
void AssignOp<G>::collectCompletionLinks(const CompletionRegistrar& registrar) const {
    walkCompletions(this->lhs, registrar);
    walkCompletions(this->rhs, registrar);
}

// The headers declare these classes as extern templates, and the sources that instantiate them do
// not see the bodies above. Each pair of walks is therefore instantiated by name here; leaving a
// class out leads to undefined symbols at link time.
#define KESTRO_LINK_WALKS(Class)                                                                          \
    template void Class<NoCodeGenerator>::collectDefinitionLinks(const LinkSink&) const;              \
    template void Class<NoCodeGenerator>::collectCompletionLinks(const CompletionRegistrar&) const;
// A class that gains its own pair of walks in this file needs a line here. One that inherits them,
// like PropertyWithoutValue, does not.
KESTRO_LINK_WALKS(Body)
KESTRO_LINK_WALKS(LoopBody)
KESTRO_LINK_WALKS(Loop)
KESTRO_LINK_WALKS(CStyleLoop)
KESTRO_LINK_WALKS(ContainerLoop)
KESTRO_LINK_WALKS(DirectCall)
KESTRO_LINK_WALKS(DelayedCall)
KESTRO_LINK_WALKS(IncDecrement)
KESTRO_LINK_WALKS(If)
KESTRO_LINK_WALKS(Include)
KESTRO_LINK_WALKS(AnyProperty)
KESTRO_LINK_WALKS(PropertyWithValue)
KESTRO_LINK_WALKS(Instance)
KESTRO_LINK_WALKS(Local)
KESTRO_LINK_WALKS(Raise)
KESTRO_LINK_WALKS(Return)
KESTRO_LINK_WALKS(Switch)
KESTRO_LINK_WALKS(Assign)
KESTRO_LINK_WALKS(AssignOp)
#undef KESTRO_LINK_WALKS
template bool Local<NoCodeGenerator>::namesAVariable() const;

}  // namespace compiler::code_model
