// The property statement with an initial value: the value converts to the declared type.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "compiler/code_model/statements/any_property_common.h"

namespace compiler::code_model {

template <class G>
class PropertyWithValueCommon : public AnyProperty<G> {
public:
    PropertyWithValueCommon() = default;
    ~PropertyWithValueCommon() override;

    // The value's walk.
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;

    std::shared_ptr<Expression<G>> value;
    bool isDefault = false;  // the value is the declared type's default value
};

// The node the factory makes; the editor-link walks come here.
template <class G>
class PropertyWithValue : public PropertyWithValueCommon<G> {
public:
    ~PropertyWithValue() override;

    // As any property, then the value.
    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

extern template class PropertyWithValueCommon<NoCodeGenerator>;
extern template class PropertyWithValue<NoCodeGenerator>;

}  // namespace compiler::code_model
