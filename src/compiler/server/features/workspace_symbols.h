// The symbols of the whole program whose names match a query: the classes, methods, properties,
// global functions and constants of the project and of the built-in library, each with its
// declaration's place and a one-line description.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/json/lsp_symbols.h"

namespace core {
class RegexPattern;
}
namespace type_library {
class TypeLibraryImpl;
}
namespace compiler {
class DocumentStore;
}

namespace compiler::features {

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
// all of them for 0. Of an engine class only the public members of a public class are listed, of
// a project class every member that is not hidden.
struct WorkspaceSymbols {
    std::vector<support::JSON::LSP::SymbolInformation> symbols;
    // Searches that the matcher gave up on. After kAbandonedSearchLimit of them the pattern is
    // taken to match nothing more, so that one that backtracks badly on every name still answers
    // within a bound.
    size_t abandoned = 0;
    static constexpr size_t kAbandonedSearchLimit = 32;
};
// Each declaration's file is named by the documents' documentUri.
WorkspaceSymbols findWorkspaceSymbols(const type_library::TypeLibraryImpl& registry, const DocumentStore& documents,
                                      const core::RegexPattern& pattern, uint32_t filter);

// One query's search: its pattern, compiled once, over the registry.
struct WorkspaceSymbolSearch {
    // The regular expression the query stands for; empty when the query searches nothing (an
    // empty query, or one without letters from Visual Studio Code).
    std::string pattern;
    // Why that pattern does not compile, in which case nothing was searched; unset when it does.
    std::optional<std::string> patternError;
    WorkspaceSymbols found;
};
// The search for `query` from Visual Studio Code (`preferredClient`) or another client, with the
// `filter` bits, in the registry that the analysis was built against. Main thread, while no
// resolution task runs.
WorkspaceSymbolSearch workspaceSymbols(const type_library::TypeLibraryImpl& registry, const DocumentStore& documents,
                                       std::string_view query, uint32_t filter, bool preferredClient);

}  // namespace compiler::features
