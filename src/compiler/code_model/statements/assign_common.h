// The assignment a = b and its multiple form a, b, c = x, y, z: every target is written, every
// value converts to its target's type, and a right side shorter than the left is filled in with
// copies of its last value.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "compiler/code_model/statements/assignop_common.h"

namespace compiler::code_model {

template <class G>
class AssignCommon : public AssignOp<G> {
public:
    using ExpressionPtr = std::shared_ptr<Expression<G>>;

    AssignCommon() = default;
    // An assignment of parts that the caller has already built and checked (a generated step of
    // a loop): nothing is checked here, and the node is not parsed.
    AssignCommon(const ExpressionPtr& target, const ExpressionPtr& value, const TokenPtr& token,
                 BaseCommon<G>* parentNode);
    ~AssignCommon() override;

    // Every target's walk, then every value's; all run.
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;

    std::vector<ExpressionPtr> targets;
    std::vector<TokenPtr> valueTokens;  // the token each value was built from
    std::vector<ExpressionPtr> values;  // entry i is assigned to target i

private:
    // Builds one written value, unless there are as many values as targets already.
    void addValue(const ResolutionContext& context, const TokenPtr& token);
    // Converts value i to what target i takes; a line error is left to the caller.
    void convert(size_t i);
};

// The node the factory makes; the editor-link walks come here.
template <class G>
class Assign : public AssignCommon<G> {
public:
    Assign() = default;
    Assign(const typename AssignCommon<G>::ExpressionPtr& target, const typename AssignCommon<G>::ExpressionPtr& value,
           const TokenPtr& token, BaseCommon<G>* parentNode)
        : AssignCommon<G>(target, value, token, parentNode) {}
    ~Assign() override;

    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

extern template class AssignCommon<NoCodeGenerator>;
extern template class Assign<NoCodeGenerator>;

}  // namespace compiler::code_model
