// The return statement: its values typed against the enclosing method's return type; it ends
// its path for the reachability walk.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "compiler/code_model/expression_common.h"

namespace compiler::code_model {

template <class G>
class ReturnCommon : public Base<G> {
public:
    using ExpressionPtr = std::shared_ptr<Expression<G>>;

    ReturnCommon() = default;
    ~ReturnCommon() override;

    void checkReachability(bool& returns, bool& mayReturn, bool& breaks, bool& mayBreak, bool& mayExit) override;
    // A return closes its path: nothing to explain.
    void explainMissingReturn(RelatedList&) const override {}
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;

    std::vector<ExpressionPtr> values;
    object_model::TypePtr expectedType;
};

template <class G>
class Return : public ReturnCommon<G> {
public:
    Return() = default;

    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

extern template class ReturnCommon<NoCodeGenerator>;
extern template class Return<NoCodeGenerator>;

}  // namespace compiler::code_model
