// A call whose result is not used, written as a statement: everything is the call expression's,
// built on the statement's own token.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "compiler/code_model/expression_common.h"

namespace compiler::code_model {

template <class G> class Call;

template <class G>
class DirectCallCommon : public Base<G> {
public:
    DirectCallCommon() = default;
    ~DirectCallCommon() override;

    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    // The call's own dump: the statement writes no line.
    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;

    std::shared_ptr<Call<G>> call;
};

template <class G>
class DirectCall : public DirectCallCommon<G> {
public:
    DirectCall() = default;

    // Both walks are the call expression's: the statement has no token of its own to link.
    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

extern template class DirectCallCommon<NoCodeGenerator>;
extern template class DirectCall<NoCodeGenerator>;

}  // namespace compiler::code_model
