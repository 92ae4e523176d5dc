// What the property statements share with the instance declaration: the declared type, the name
// and the member of the owner class that the name denotes.
#pragma once

#include <memory>
#include <string>

#include "compiler/code_model/expression_common.h"

namespace compiler::code_model {

template <class G>
class AnyPropertyCommon : public Base<G> {
public:
    AnyPropertyCommon() = default;
    ~AnyPropertyCommon() override;

    object_model::TypePtr type;  // empty when it did not resolve in permissive mode
    std::string name;
    object_model::PropertyPtr member;

protected:
    // Resolves the declared type (first child) and reads the name (second child); an empty name
    // is reported in permissive mode, and checking goes on.
    void resolveTypeAndName(const core::SourceInfo& checker);
    // The member of the owner class that the name denotes, when there is an owner class.
    void findMember();
};

// Adds the editor-link walks.
template <class G>
class AnyProperty : public AnyPropertyCommon<G> {
public:
    ~AnyProperty() override;

    // The written type's links.
    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

extern template class AnyPropertyCommon<NoCodeGenerator>;
extern template class AnyProperty<NoCodeGenerator>;

}  // namespace compiler::code_model
