// The declaration statement `type a, b = x, y`: local variables in method bodies, global
// variables at the top level of the main body. Initial values are checked and converted before
// the names are declared, so a value cannot see its own statement's variables.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "compiler/code_model/expression_common.h"

namespace compiler::code_model {

template <class G>
class LocalCommon : public Base<G> {
public:
    using ExpressionPtr = std::shared_ptr<Expression<G>>;

    LocalCommon() = default;
    ~LocalCommon() override;

    // The values' walks; in a global scope the declared names count as defined afterwards.
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;

    object_model::TypePtr type;  // empty when it did not resolve in permissive mode
    std::vector<std::string> names;
    std::vector<TypedValuePtr> variables;  // one per name; the first is what a container loop reads
    std::vector<ExpressionPtr> values;      // entry i initialises variable i
    std::vector<bool> defaultValues;        // the value is the type's default value

private:
    // Builds, converts and records one initial value; a failed assignment conversion is
    // remembered in `failed`.
    void addValue(const ResolutionContext& context, const TokenPtr& token, bool& failed);
    void warnIfDeprecated() const;
};

// The node the factory makes; the editor-link walks come here.
template <class G>
class Local : public LocalCommon<G> {
public:
    ~Local() override;

    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
    // Whether a variable name is written: the name tokens decide, since a declaration whose type
    // did not resolve (permissive mode) declares no variable at all.
    bool namesAVariable() const;
};

extern template class LocalCommon<NoCodeGenerator>;
extern template class Local<NoCodeGenerator>;

}  // namespace compiler::code_model
