// The tween statement `target = values in timeouts tween types from start`: moves a persistent
// value (a property of an object, a global variable, or a member of such a value) towards its
// target values. The node resolves what is tweened, types every operand as the engine's tween
// functions take it, and rejects tween types and start offsets for values that cannot change
// gradually.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "compiler/code_model/expression_common.h"

namespace compiler::code_model {

template <class G>
class TweenCommon : public Base<G> {
public:
    using ExpressionPtr = std::shared_ptr<Expression<G>>;

    TweenCommon() = default;
    ~TweenCommon() override;

    // The object, then the target values, timeouts and tween types.
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;

    // Whether values of `type` can only jump, not change gradually; so can a missing type.
    static bool isNonGradual(const object_model::TypePtr& type);

    ExpressionPtr targetExpression;
    TypedValuePtr variable;  // the tweened variable, or the one whose member is tweened
    ExpressionPtr object;    // the object whose property chain is tweened
    object_model::PropertyPtr property;
    object_model::PropertyPtr parentProperty;
    object_model::PropertyPtr grandparentProperty;
    std::vector<ExpressionPtr> targets;
    std::vector<ExpressionPtr> timeouts;
    std::vector<ExpressionPtr> tweenTypes;
    ExpressionPtr from;
    bool nonGradual = false;
    object_model::TypePtr valueType;  // empty when what is tweened has no type

private:
    // Fills the resolution fields from the target's form; `objectProperty` is set when the chain
    // ends at an object, `reported` when the form itself was reported.
    void resolveTarget(const TokenPtr& targetToken, bool& objectProperty, bool& reported);
    void checkPersistence(const TokenPtr& targetToken, bool objectProperty, bool reported) const;
    void addTargetValues(const ResolutionContext& context, const TokenPtr& token);
    void addTimeouts(const ResolutionContext& context, const TokenPtr& token, const TokenPtr& valuesToken);
    void addTweenTypes(const ResolutionContext& context, const TokenPtr& token, const TokenPtr& valuesToken);
    ExpressionPtr tweenType(const ResolutionContext& context, const TokenPtr& token);
};

template <class G>
class Tween : public TweenCommon<G> {
public:
    ~Tween() override;

    // The leading target, the values, timeouts and tween types, then the start offset. Completion
    // also offers the easing names at a tween type written as a bare name, and at the end of the
    // statement's line what the statement still lacks (tween_links.h).
    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;

private:
    void collectLineLinks(const CompletionRegistrar& registrar) const;
};

extern template class TweenCommon<NoCodeGenerator>;
extern template class Tween<NoCodeGenerator>;

}  // namespace compiler::code_model
