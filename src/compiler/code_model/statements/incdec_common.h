// The statements x++ and x--: a numeric target steps in place, any other target needs its
// class's "++()" or "--()" method. A typed container element is first cast to its element type.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "compiler/code_model/expression_common.h"

namespace compiler::code_model {

template <class G>
class IncDecrementCommon : public Base<G> {
public:
    IncDecrementCommon() = default;
    ~IncDecrementCommon() override;

    // The target's walk.
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;

    std::shared_ptr<Expression<G>> target;  // a cast around a typed element
    bool increment = false;
    object_model::MethodPtr operatorMethod;  // for a target that is not a number
};

// The node the factory makes; the editor-link walks come here.
template <class G>
class IncDecrement : public IncDecrementCommon<G> {
public:
    ~IncDecrement() override;

    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

extern template class IncDecrementCommon<NoCodeGenerator>;
extern template class IncDecrement<NoCodeGenerator>;

}  // namespace compiler::code_model
