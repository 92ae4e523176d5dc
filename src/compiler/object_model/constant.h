// Constants: declared class and global constants and the engine's, with their type and value.
#pragma once

#include <memory>
#include <string>

#include "compiler/object_model/named_item.h"
#include "core/var.h"

namespace compiler {
class ObjectModel;
}

namespace object_model {

template <class C>
class ConstantCommon : public NamedItem<C> {
public:
    ConstantCommon() = default;
    ConstantCommon(const std::string& constantName, uint64_t itemVisibility)
        : NamedItem<C>(constantName, itemVisibility) {}

    std::shared_ptr<Type<C>> getType() const { return type.lock(); }
    // A value is known once it is not null; the constant passes skip those.
    bool hasValue() const { return value.type() != core::Var::Null; }
    void setValue(const core::Var& newValue) { value = newValue; }

    std::weak_ptr<Type<C>> type;
    core::Var value;
    std::weak_ptr<Class<C>> owner;
};

template <class C>
class Constant : public ConstantCommon<C> {
public:
    // From a `constant` declaration: the name is its second child's text.
    explicit Constant(const compiler::TokenPtr& declaration);
    // An engine constant of the type library.
    Constant(const std::string& constantName, const std::shared_ptr<Type<C>>& constantType,
             const core::Var& constantValue, const std::string& documentationText);

    // Checks the declared type: only primitive types and strings may be constants.
    bool resolve(const compiler::ObjectModel& model);

    // Type-name completion and type hovers on the declared type; nothing for an engine constant.
    void addCompletionLinks(const compiler::code_model::CompletionRegistrar& registrar) const;
    void addHoverLinks(const compiler::code_model::LinkSink& sink) const;

    compiler::TokenPtr valueToken;
};

extern template class ConstantCommon<Compiler>;
extern template class Constant<Compiler>;

}  // namespace object_model
