// The `#include` directive among a body's statements: the included file's top-level statements
// are built and checked in place, so its declarations take effect where the directive stands. A
// directive of a file that was included earlier carries no content and includes nothing.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "compiler/code_model/base_common.h"

namespace compiler::code_model {

template <class G>
class IncludeCommon : public Base<G> {
public:
    using NodePtr = std::shared_ptr<BaseCommon<G>>;

    IncludeCommon() = default;
    ~IncludeCommon() override;

    // The included body's walk under an inclusion point; true without an included body.
    bool checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) override;
    void dump(std::ostream& out, const std::string& indent) const override;
    void doParse(const ResolutionContext& context) override;

    NodePtr includedBody;  // empty when the file was included earlier
};

template <class G>
class Include : public IncludeCommon<G> {
public:
    ~Include() override;

    // The included body's walks (the server links the file name itself).
    void collectDefinitionLinks(const LinkSink& sink) const override;
    void collectCompletionLinks(const CompletionRegistrar& registrar) const override;
};

extern template class IncludeCommon<NoCodeGenerator>;
extern template class Include<NoCodeGenerator>;

}  // namespace compiler::code_model
