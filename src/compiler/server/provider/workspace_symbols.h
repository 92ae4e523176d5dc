// "workspace/symbol": the classes, methods, properties, global functions and constants of the
// project and of the built-in library whose names (or signatures, or qualified names) match the
// user's query, each with its declaration's place and a one-line description.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/server/provider/provider.h"
#include "support/json/lsp_symbols.h"

namespace core {
class RegexPattern;
}
namespace type_library {
class TypeLibraryImpl;
}

namespace compiler::provider {

// Reads the params and defers the answer until the project is parsed.
class Workspace_Symbol final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::WorkspaceSymbolParams& params);
};

// The matching symbols in category order, or null when the query is empty, nothing matches or
// the query's regular expression does not compile (one WARNING). The query's pattern is compiled
// once per request.
class Workspace_Symbol_MessageProcessor final : public MessageProcessor {
public:
    Workspace_Symbol_MessageProcessor(Context* context, support::JSON::LSP::WorkspaceSymbolParams params);
    void run(support::JSON::Exchange& exchange) override;

private:
    Context* const context;
    const support::JSON::LSP::WorkspaceSymbolParams params;
};

// The regular expression that a query stands for. For Visual Studio Code (`preferredClient`) the
// query's letters and underscores in order, anything between them (empty when it has none). For
// other clients by the first character: a quote, double quote or backtick searches the rest
// literally (without a closing quote of the same kind), "/" takes the rest as a regular
// expression, a query with "*" or "?" is a wildcard, any other is searched as a subsequence of
// its characters (each UTF-8 sequence one character), where "." stands for "::".
std::string workspaceSymbolPattern(std::string_view query, bool preferredClient);

// The registry's symbols whose texts contain a match of `pattern`, in this order: classes,
// methods, properties (with instance members and aliases), global functions, constants (global,
// then of classes); only the categories whose bit is set in `filter` (bit n for symbol kind n),
// all of them for 0. Runs on the main thread while no resolution task runs.
struct WorkspaceSymbols {
    std::vector<support::JSON::LSP::SymbolInformation> symbols;
    // Searches that the matcher gave up on. After kAbandonedSearchLimit of them the pattern is
    // taken to match nothing more, so that one that backtracks badly on every name still answers
    // within a bound.
    size_t abandoned = 0;
    static constexpr size_t kAbandonedSearchLimit = 32;
};
WorkspaceSymbols findWorkspaceSymbols(const type_library::TypeLibraryImpl& library, const core::RegexPattern& pattern,
                                      uint32_t filter);

}  // namespace compiler::provider
