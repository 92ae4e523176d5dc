// The raise statement `raise object.method(arguments)`: raises a generic method of an object.
// The method is not looked up; the object is typed as the root object class and every argument
// as `var`.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "compiler/code_model/expression_common.h"

namespace compiler::code_model {

template <class G>
class RaiseCommon : public Base<G> {
public:
    using ExpressionPtr = std::shared_ptr<Expression<G>>;

    RaiseCommon() = default;
    ~RaiseCommon() override;

    // The object's walk, then the arguments'.
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;

    ExpressionPtr object;    // empty when the callee was rejected before it was built
    std::string methodName;  // empty while the name is still being typed
    std::vector<ExpressionPtr> arguments;
};

template <class G>
class Raise : public RaiseCommon<G> {
public:
    ~Raise() override;

    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

extern template class RaiseCommon<NoCodeGenerator>;
extern template class Raise<NoCodeGenerator>;

}  // namespace compiler::code_model
