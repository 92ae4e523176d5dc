// The loop with an init statement, a pre-condition and an iteration statement, each optional;
// a header with only a condition is a while loop and a bare `loop` has no header.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "compiler/code_model/statements/loop_common.h"

namespace compiler::code_model {

template <class G>
class CStyleLoopCommon : public Loop<G> {
public:
    using NodePtr = std::shared_ptr<BaseCommon<G>>;
    using ExpressionPtr = std::shared_ptr<Expression<G>>;

    CStyleLoopCommon() = default;
    ~CStyleLoopCommon() override;

    bool hasCondition() const override { return condition != nullptr; }
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    // The iteration part is printed after the body, where it runs.
    void dump(std::ostream& out, const std::string& indent) const override;
    // The header parts in source order, all before the body: the init statement declares into
    // the loop's scope, so the condition, the iteration and the body see its variable.
    void doParse(const ResolutionContext& context) override;

    NodePtr init;
    ExpressionPtr condition;
    NodePtr step;
};

template <class G>
class CStyleLoop : public CStyleLoopCommon<G> {
public:
    CStyleLoop() = default;

    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

extern template class CStyleLoopCommon<NoCodeGenerator>;
extern template class CStyleLoop<NoCodeGenerator>;

}  // namespace compiler::code_model
