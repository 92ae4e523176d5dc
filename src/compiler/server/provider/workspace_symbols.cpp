// The workspace symbols' adapter: the query, the filter and the client's kind in, the symbols
// out; the search's troubles are logged here, each as one WARNING.
#include "compiler/server/provider/workspace_symbols.h"

#include <memory>
#include <utility>

#include "compiler/type_library/type_library.h"
#include "compiler/server/provider/context.h"
#include "core/log.h"
#include "core/log_source.h"
#include "core/string.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

namespace {

KESTRO_LOG_SOURCE(kSource);
constexpr const char* kFunction = "compiler::provider::Workspace_Symbol_MessageProcessor::run";

}  // namespace

// The processor takes its own copy of the params, since `params` is only a reference here and the
// answer may be made after this call has returned.
void Workspace_Symbol::process(support::JSON::Exchange& exchange, const LSP::WorkspaceSymbolParams& params) {
    context->project().whenParsed(exchange, std::make_unique<Workspace_Symbol_MessageProcessor>(context, params));
}

Workspace_Symbol_MessageProcessor::Workspace_Symbol_MessageProcessor(Context* context,
                                                                     LSP::WorkspaceSymbolParams params)
    : context(context), params(std::move(params)) {}

void Workspace_Symbol_MessageProcessor::run(support::JSON::Exchange& exchange) {
    // Null is set before anything can return, so each early exit below answers null without
    // setting a result of its own.
    exchange.setResult(support::JSON::details::nullValue());
    const std::string query = params.query.toStdString();
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    if (query.empty() || !library) return;
    // A request without a filter searches with 0, just as one that sends 0 does. The documents are
    // read here, when the deferred answer runs, not when the request came.
    const features::WorkspaceSymbolSearch search =
        features::workspaceSymbols(*library, context->project().documents(), query, params.filter.value_or(0),
                                   context->session().clientFacts().clientIsVisualStudioCode == 1);
    // The warning names both the query as typed and the pattern made from it, since the fault is
    // reported against the pattern.
    if (search.patternError) {
        KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource, kFunction,
                   core::String("Workspace symbols: the query \"%1\" gives no valid regular expression \"%2\": %3")
                       .arg(query)
                       .arg(search.pattern)
                       .arg(*search.patternError));
        return;
    }
    const features::WorkspaceSymbols& found = search.found;
    // Names given up on do not end the request: the symbols that did match are still sent below.
    // The text's %3 stays empty until the count reaches kAbandonedSearchLimit.
    if (found.abandoned > 0) {
        KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource, kFunction,
                   core::String("Workspace symbols: the regular expression \"%1\" was too complex to match %2 "
                                "name(s)%3")
                       .arg(search.pattern)
                       .arg(uint64_t(found.abandoned))
                       .arg(found.abandoned >= features::WorkspaceSymbols::kAbandonedSearchLimit
                                ? "; the search stopped there"
                                : ""));
    }
    // No match keeps the null set at the start, so the client gets null and not an empty array.
    if (found.symbols.empty()) return;
    exchange.setResult(support::JSON::toJSON(found.symbols));
}

}  // namespace compiler::provider
