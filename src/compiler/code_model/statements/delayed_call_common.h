// `in DELAY, CALL`: a method call made after a delay. The delay is typed as an unsigned 64-bit
// value and the call is checked as an ordinary call.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "compiler/code_model/expressions/call_common.h"

namespace compiler::code_model {

template <class G>
class DelayedCallCommon : public Base<G> {
public:
    using ExpressionPtr = std::shared_ptr<Expression<G>>;

    DelayedCallCommon() = default;
    ~DelayedCallCommon() override;

    // The delay and the call's object and arguments; not the called method's body, which runs
    // later, outside the walk's order of definitions.
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;

    // The call's object expression and arguments only.
    static bool checkCallForwardReferences(CallCommon<G>& call, ExecutionStack& stack, DefinedNames& defined);

    ExpressionPtr delay;
    std::shared_ptr<Call<G>> call;
};

template <class G>
class DelayedCall : public DelayedCallCommon<G> {
public:
    DelayedCall() = default;

    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

extern template class DelayedCallCommon<NoCodeGenerator>;
extern template class DelayedCall<NoCodeGenerator>;

}  // namespace compiler::code_model
