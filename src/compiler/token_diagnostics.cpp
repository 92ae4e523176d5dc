// The diagnostics helpers that take tokens: the places of tokens and the reports made at them.
// Apart from the collector (diagnostics.cpp), so that the collector, which the tokens report
// into, lies below them.
#include "compiler/diagnostics.h"

#include "compiler/token.h"
#include "kestro_program_options.h"

namespace compiler::code_model {

core::SourceInfo SourceLocation::fromToken(const Token& token, const std::string& documentPath) {
    return core::SourceInfo(documentPath, token.position.line(), token.position.column, "");
}

core::SourceInfo SourceLocation::fromNode(const Token& token) {
    return core::SourceInfo(token.fileName(), token.position.line(), token.position.column, "");
}

core::SourceInfo SourceLocation::fromNode(const std::shared_ptr<Token>& token) {
    return token ? fromNode(*token) : core::SourceInfo();
}

void reportAt(uint32_t level, const core::String& code, const core::SourceInfo& checker, const Token& at,
              const core::String& message, const Token* relatedAt, const core::String& relatedMessage) {
    RelatedList related;
    if (relatedAt) related.emplace_back(SourceLocation::fromNode(*relatedAt), relatedMessage);
    report(level, code, checker, SourceLocation::fromNode(at), message, std::move(related));
}

void reportOptional(DiagnosticSetting (ProgramOptions::*setting)() const, const core::SourceInfo& checker,
                    const Token& at, const core::String& message, const Token* relatedAt,
                    const core::String& relatedMessage) {
    RelatedList related;
    if (relatedAt) related.emplace_back(SourceLocation::fromNode(*relatedAt), relatedMessage);
    reportIfEnabled(setting, checker, SourceLocation::fromNode(at), message, std::move(related));
}

}  // namespace compiler::code_model
