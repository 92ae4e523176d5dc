// "textDocument/documentSymbol": the outline of one document (global variables, constants,
// classes, instances, methods and properties, nested as the source nests them), read from the
// document's tokens in order and the server's declaration tables, not from the code model.
#pragma once

#include <memory>
#include <vector>

#include "compiler/server/provider/provider.h"
#include "compiler/token.h"
#include "support/json/lsp_symbols.h"

namespace compiler::provider {

// Reads the params and defers the outline until the project is parsed.
class TextDocument_DocumentSymbol final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::DocumentSymbolParams& params);
};

class TextDocument_DocumentSymbol_MessageProcessor final : public MessageProcessor {
public:
    using SymbolList = support::JSON::Array<support::JSON::LSP::DocumentSymbol>;

    TextDocument_DocumentSymbol_MessageProcessor(Context* context, support::JSON::LSP::DocumentSymbolParams params);

    // Answers the outline, or null when the document is unknown or lists nothing.
    void run(support::JSON::Exchange& exchange) override;

    // Appends a symbol to `list`: its range is the range token's whole subtree, its selection
    // range the name token; its name the name token's text for "Visual Studio Code", otherwise
    // the detail text (the other clients show the detail as the name).
    support::JSON::LSP::DocumentSymbol& addSymbol(SymbolList& list, support::JSON::LSP::SymbolKind kind,
                                                  const TokenPtr& rangeToken, const TokenPtr& nameToken,
                                                  const core::String& detail);
    // Opens the scope of a keyword that has an `end`: until that `end`, new symbols go into
    // `children`, or nowhere when it is null (the body of a method, a property or a block).
    void pushScope(const TokenPtr& keyword, SymbolList* children);

private:
    struct SymbolScope {
        TokenPtr end;            // empty for the bottom entry
        SymbolList* children;    // null when the scope lists nothing
    };

    // Looks at one significant token while the top scope lists symbols.
    void visit(const TokenPtr& token);
    void visitKeyword(const TokenPtr& keyword, SymbolList& list);

    Context* const context;
    const support::JSON::LSP::DocumentSymbolParams params;
    // Only the top entry's list is ever appended to, so the lists of the entries below it (held
    // inside the symbols of their parents' lists) stay where they are.
    std::vector<SymbolScope> scopes;
};

}  // namespace compiler::provider
