// `loop in CONTAINER : KEY, VALUE`: the walk over a string, list, map or data value. The header
// checks that the container can be iterated, that the key's type is one of the container's index
// types and that the value's type is exactly its element type; then the loop is lowered into
// hidden variables and generated nodes (the scheme of one pass), which are built and resolved
// but drive nothing.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "compiler/code_model/statements/loop_common.h"

namespace compiler::code_model {

template <class G>
class ContainerLoopCommon : public Loop<G> {
public:
    using NodePtr = std::shared_ptr<BaseCommon<G>>;
    using ExpressionPtr = std::shared_ptr<Expression<G>>;

    ContainerLoopCommon() = default;
    ~ContainerLoopCommon() override;

    // The container runs out: never an infinite loop.
    bool hasCondition() const override { return true; }
    // The container and the body; the declarations and the generated nodes are not walked.
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;

    // header
    ExpressionPtr container;
    NodePtr keyDeclaration;
    NodePtr valueDeclaration;
    // the lowered loop
    ExpressionPtr resetCall;   // map
    ExpressionPtr lengthCall;  // string, list, data
    ExpressionPtr condition;
    ExpressionPtr keySource;
    ExpressionPtr valueSource;
    NodePtr step;
    TypedValuePtr containerVariable;
    TypedValuePtr indexVariable;
    TypedValuePtr endVariable;
    TypedValuePtr keyVariable;
    TypedValuePtr valueVariable;

private:
    // Builds the generated nodes of the loop over `containerType`.
    void lower(const ResolutionContext& context, const object_model::TypePtr& containerType,
               const TokenPtr& containerToken, const TokenPtr& keyToken, const TokenPtr& valueToken);
    // A name node resolved at once in this loop's scope.
    ExpressionPtr hiddenName(const ResolutionContext& context, const TypedValuePtr& variable, const TokenPtr& token);
    // A call of the container type's own method `signature` on `object`; empty when the class
    // lacks it.
    ExpressionPtr generatedCall(const object_model::TypePtr& containerType, const ExpressionPtr& object,
                                const std::string& signature, std::vector<ExpressionPtr> arguments,
                                const TokenPtr& token);
};

template <class G>
class ContainerLoop : public ContainerLoopCommon<G> {
public:
    ContainerLoop() = default;

    // The header (container, key and value declarations) and the body; never the lowered nodes,
    // which stand on the header's tokens too.
    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

extern template class ContainerLoopCommon<NoCodeGenerator>;
extern template class ContainerLoop<NoCodeGenerator>;

}  // namespace compiler::code_model
