// Checking of instance declarations: the declared variable or class member, the implicit object
// of the block, the block itself, and the constructors in the forward-reference walk.
#include "compiler/code_model/statements/instance_common.h"

#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/code_model/statements/statement_support.h"
#include "compiler/code_model/statements/walk_points.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "compiler/token.h"

namespace compiler::code_model {

template <class G>
InstanceCommon<G>::~InstanceCommon() = default;

template <class G>
Instance<G>::~Instance() = default;

template <class G>
TypedValuePtr InstanceCommon<G>::findVariable(const std::string& name) const {
    if (name.empty()) return implicitObject;
    return BaseCommon<G>::findVariable(name);
}

template <class G>
object_model::ClassPtr InstanceCommon<G>::ownerClass() const {
    return this->type ? this->type->getClass() : object_model::ClassPtr();
}

template <class G>
object_model::ClassPtr InstanceCommon<G>::scopeLookup() const {
    const object_model::TypePtr instanceType = implicitObject ? implicitObject->type : object_model::TypePtr();
    const object_model::ClassPtr instanceClass = instanceType ? instanceType->getClass() : object_model::ClassPtr();
    if (instanceClass && instanceClass->hasOwnMembers) return instanceClass;
    return this->parent ? this->parent->memberScope() : BaseCommon<G>::scopeLookup();
}

template <class G>
bool InstanceCommon<G>::checkBaseClassForwardReferences(const object_model::ClassPtr& typeClass,
                                                        ExecutionStack& stack, DefinedNames& defined) {
    if (!typeClass || alreadyWalked(stack, typeClass->syntaxNode)) return true;
    const PushedPoints pushed(stack, {{typeClass->syntaxNode, "from inheritance from class `" + typeClass->name + "`"}});
    const bool baseDefined = checkBaseClassForwardReferences(typeClass->getSuperclass(), stack, defined);
    const object_model::MethodPtr constructor =
        typeClass->findMethod("___constructor()", object_model::ChainMode::OwnOnly);
    const bool ownDefined =
        constructor && constructor->body ? bodyNode(constructor->body)->checkForwardReferences(stack, defined) : true;
    return baseDefined && ownDefined;
}

template <class G>
bool InstanceCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    bool result = true;
    if (implicitObject && implicitObject->type && !alreadyWalked(stack, this->node)) {
        const PushedPoints pushed(
            stack, {{this->node, "from instance of `" + implicitObject->type->getName() + "` '" + this->name + "'"}});
        result = checkBaseClassForwardReferences(implicitObject->type->getClass(), stack, defined);
        if (body) result = body->checkForwardReferences(stack, defined) && result;
    }
    if (kind == Global) defined.insert(this->name);
    return result;
}

template <class G>
void InstanceCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    static const char* const kKindTexts[] = {"Instance & Global ", "Instance & Local ", "Instance & Property "};
    writeDumpPosition(out, this->node.get());
    out << indent << '\t' << kKindTexts[kind <= Property ? kind : Local] << '`' << typeText(this->type) << "` "
        << (this->name.empty() ? std::string("<undef>") : this->name) << '\n';
    if (body) body->dump(out, indent + '\t');
}

namespace {

// The token that names the instance's type to the check: the type expression's first part, or
// for a plain name the class that the model's build finally gave the instance, in a token at the
// type's place that points up to it (no token holds it as a child). Empty when the build did not
// name the instance.
TokenPtr instanceClassToken(const TokenPtr& typeToken, const ObjectModel::InstanceFacts* facts) {
    if (!typeToken) return TokenPtr();
    if (!typeToken->children.empty()) return childAt(typeToken, 0);
    if (!facts || !facts->named) return TokenPtr();
    const TokenPtr named = object_model::makeIdentifierToken(facts->className, typeToken);
    named->parent = typeToken;
    return named;
}

}  // namespace

template <class G>
void InstanceCommon<G>::doParse(const ResolutionContext& context) {
    const ObjectModel* const model = context ? context->model : nullptr;
    const ObjectModel::InstanceFacts* const facts = model ? model->instanceFacts(*this->node) : nullptr;
    this->type = ObjectModel().resolveDeclaredType(instanceClassToken(childAt(this->node, 0), facts), true);
    const TokenPtr nameToken = childAt(this->node, 1);
    this->name = nameToken ? nameToken->valueText() : std::string();
    const bool member = facts && facts->member;
    if (!member) {
        variable = std::make_shared<TypedValue>();
        variable->name = this->name;
        variable->token = nameToken;
        variable->type = this->type;
        this->addVariable(variable);
        kind = this->isGlobalScope() ? Global : Local;
        if (kind == Global) highlight(context, nameToken, HighlightKind::GlobalVariable, true);
    } else {
        kind = Property;
        // The parent's owner: this node's own answers the instance's class.
        const object_model::ClassPtr owner = this->parent ? this->parent->ownerClass() : object_model::ClassPtr();
        if (owner) this->member = owner->findProperty(this->name);
        highlight(context, nameToken, HighlightKind::MemberVariable, true);
    }
    implicitObject = std::make_shared<TypedValue>();
    implicitObject->token = this->node;
    implicitObject->type = this->type;
    // A missing or foreign third child is reported as a broken tree by the body factory.
    body = BaseCommon<G>::body(context, childAt(this->node, 2), this);
}

template class InstanceCommon<NoCodeGenerator>;
template class Instance<NoCodeGenerator>;

}  // namespace compiler::code_model
