// The instance declaration `instance Type name ... end`: an object made under a name (a global, a
// local, or a property of the enclosing class) with a block that sets it up. Inside the block the
// empty name is the instance, so `.member = value` writes to it, and members are looked up in
// the instance's class when that class declares members of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "compiler/code_model/statements/any_property_common.h"

namespace compiler::code_model {

template <class G>
class InstanceCommon : public AnyProperty<G> {
public:
    using NodePtr = std::shared_ptr<BaseCommon<G>>;

    enum Kind : uint32_t { Global = 0, Local = 1, Property = 2 };

    InstanceCommon() = default;
    ~InstanceCommon() override;

    // The empty name is the instance; any other name is the parent's answer.
    TypedValuePtr findVariable(const std::string& name) const override;
    // The instance's class: what the block's statements belong to.
    object_model::ClassPtr ownerClass() const override;
    // The constructors of the type's class (root class first), then the block; a global instance
    // counts as defined afterwards.
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;
    // The instance's class when it declares members of its own, else what the parent sees.
    object_model::ClassPtr scopeLookup() const override;

    // The walk of the constructors that making an object of `typeClass` runs: the superclass's
    // first, then the class's own "___constructor()". Each class is entered once per chain of
    // points, so a constructor that makes an instance of its own class ends the walk.
    static bool checkBaseClassForwardReferences(const object_model::ClassPtr& typeClass, ExecutionStack& stack,
                                                DefinedNames& defined);

    uint32_t kind = Local;
    TypedValuePtr variable;  // the declared global or local; empty for the property form
    NodePtr body;
    TypedValuePtr implicitObject;
};

template <class G>
class Instance : public InstanceCommon<G> {
public:
    ~Instance() override;

    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

extern template class InstanceCommon<NoCodeGenerator>;
extern template class Instance<NoCodeGenerator>;

}  // namespace compiler::code_model
