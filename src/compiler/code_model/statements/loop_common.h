// What the two loop forms share: a loop is a scope of its own for the variables of its header,
// owns a nested loop body for its statements with an optional post-condition, and reports a loop
// that has no way to end.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "compiler/code_model/expression_common.h"
#include "compiler/code_model/statements/body_common.h"

namespace compiler::code_model {

// The statements of a loop, a scope below the loop, and the condition written after its `end`.
template <class G>
class LoopBodyCommon : public Body<G> {
public:
    using ExpressionPtr = std::shared_ptr<Expression<G>>;

    LoopBodyCommon() = default;
    ~LoopBodyCommon() override;

    // A post-condition is a way out of the loop.
    void checkReachability(bool& returns, bool& mayReturn, bool& breaks, bool& mayBreak, bool& mayExit) override;
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    // The statements, then the post-condition, which sees the names they declare.
    void doParse(const ResolutionContext& context) override;

    TokenPtr postConditionToken;
    ExpressionPtr postCondition;
};

template <class G>
class LoopBody : public LoopBodyCommon<G> {
public:
    LoopBody() = default;

    // As a body, then the post-condition.
    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

template <class G>
class LoopCommon : public Body<G> {
public:
    LoopCommon() = default;
    ~LoopCommon() override;

    // A loop never ends the path it stands on; what its body may do (return, break, exit) is
    // passed on. A loop without any way to end is reported.
    void checkReachability(bool& returns, bool& mayReturn, bool& breaks, bool& mayBreak, bool& mayExit) override;
    // Builds the loop body; the derived loops call it last, after their header.
    void doParse(const ResolutionContext& context) override;
    // Whether the loop stops by a condition of its own.
    virtual bool hasCondition() const = 0;

    TokenPtr bodyToken;
    TokenPtr postConditionToken;
    std::shared_ptr<LoopBody<G>> body;
};

// The common base of the C-style loop and the container loop; never created itself.
template <class G>
class Loop : public LoopCommon<G> {
public:
    Loop() = default;

    // The loop body's walks (a loop's own statement list stays empty).
    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

extern template class LoopBodyCommon<NoCodeGenerator>;
extern template class LoopBody<NoCodeGenerator>;
extern template class LoopCommon<NoCodeGenerator>;
extern template class Loop<NoCodeGenerator>;

}  // namespace compiler::code_model
