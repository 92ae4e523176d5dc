// Member access: object.member, and the leading-dot forms .member (a member of the object whose
// method is checked) and .self (that object itself). The member resolves against the class of
// the object's type in a fixed order: a class constant written Type.NAME (old syntax), a field
// alias (rewritten into a second member access), a property or property alias, a class constant
// reached through an object. Writes to constants, .self and read-only properties are rejected;
// the forward-reference walk follows the getter and setter of the property.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "compiler/code_model/expression_common.h"
#include "compiler/code_model/expressions/member_context.h"

namespace compiler::code_model {

template <class G> class Literal;

template <class G>
class DotCommon : public LValue<G> {
public:
    using ExpressionPtr = std::shared_ptr<Expression<G>>;

    DotCommon() = default;
    ~DotCommon() override;

    // The object's walk, then the walk of the getter (read) and setter (write) bodies.
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;
    bool isDot() const override { return true; }
    bool isMemberAccessContext() const override { return true; }
    // Rejects writes to a constant, .self and a read-only property; a written member of a
    // utility value writes the value back into its object.
    void applyAccess() override;
    object_model::PropertyPtr memberProperty() const override { return property_; }

    ExpressionPtr object() const { return object_; }
    object_model::TypePtr objectType() const { return objectType_; }
    object_model::PropertyPtr property() const { return property_; }

    TokenPtr objectToken;
    TokenPtr memberToken;
    // Empty when the object side named a type whose class constant the member is.
    ExpressionPtr object_;
    // The object's own type (not its target type), or the type the object side named.
    object_model::TypePtr objectType_;
    object_model::ClassPtr objectClass;
    // After a field alias rewrite: the alias's field name.
    std::string memberName;
    // For a property alias: the aliased property.
    object_model::PropertyPtr property_;
    // `.member`; cleared when the property belongs to an engine class, whose read-only
    // properties stay protected even from inside a subclass.
    bool implicitObject = false;
    bool isSelf = false;
    // The object came from the node's creator (an alias rewrite), not from the object token.
    bool objectGiven = false;
    bool viaAlias = false;
    object_model::ConstantPtr constant;
    // The constant's value as a literal node on the member token (never parsed).
    std::shared_ptr<Literal<G>> constantValue;
    // Who accesses the member: the current class, the declaration of the method being checked,
    // and (only once a property was found) the object class's declaration and whether the two
    // lie one inside the other.
    MemberContext context;

private:
    void resolveObject(const ResolutionContext& resolution);
    void resolveMember(const ResolutionContext& resolution);
    void rewriteAlias(const ResolutionContext& resolution, const std::string& propertyName);
    void checkProperty();
    void checkVisibility();
    void takeConstant(const ResolutionContext& resolution);
    [[noreturn]] void reportMissingMember();
    // The entry naming the container when the object is an element of a member or a variable.
    void addContainerEntry(RelatedList& related) const;
    bool accessorDefined(const std::string& signature, const char* word, ExecutionStack& stack,
                         DefinedNames& defined);
};

// The member-access node the factories make; the editor-link walkers belong here.
template <class G>
class Dot : public DotCommon<G> {
public:
    Dot() = default;
    ~Dot() override;

    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;

    // Methods, properties, instance members and aliases of the member class chain.
    void completeMembers(CompletionList& list, const std::string& prefix) const;
    // The type whose class lists the members: the object type, or for a member reached through
    // an alias the object type of the first member access of the rewrite that was not.
    object_model::TypePtr memberType() const;
};

extern template class DotCommon<NoCodeGenerator>;
extern template class Dot<NoCodeGenerator>;

}  // namespace compiler::code_model
