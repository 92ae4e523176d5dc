// Definition, references and highlights: the features' tokens turned into protocol locations.
#include "compiler/server/provider/navigation.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "compiler/server/analysis/document_store.h"
#include "compiler/server/features/navigation.h"
#include "compiler/server/provider/context.h"
#include "compiler/server/provider/position_params.h"
#include "support/json/text_edits.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

namespace {

// The URI of a file as its tokens name it ("stdlib.k": the standard library text).
LSP::DocumentUri uriOfFile(Context& context, const std::string& file) {
    // The conversion goes through the document store, so the name a token carries and the URI sent
    // to the client are matched in one place.
    return LSP::DocumentUri{core::String(context.project().documents().documentUri(file))};
}

}  // namespace

// Nothing is looked up here. The request is wrapped in a processor and handed to the project
// together with the exchange, and the answer is written by the processor's run. The processor
// keeps its own copy of the params, so it does not depend on the reference given here.
void TextDocument_Definition::process(support::JSON::Exchange& exchange, const LSP::DefinitionParams& params) {
    context->project().whenParsed(exchange, std::make_unique<TextDocument_Definition_MessageProcessor>(context, params));
}

void TextDocument_References::process(support::JSON::Exchange& exchange, const LSP::ReferenceParams& params) {
    context->project().whenParsed(exchange, std::make_unique<TextDocument_References_MessageProcessor>(context, params));
}

void TextDocument_DocumentHighlight::process(support::JSON::Exchange& exchange,
                                             const LSP::DocumentHighlightParams& params) {
    context->project().whenParsed(exchange, std::make_unique<TextDocument_DocumentHighlight_MessageProcessor>(context, params));
}

TextDocument_Definition_MessageProcessor::TextDocument_Definition_MessageProcessor(Context* context,
                                                                                   LSP::DefinitionParams params)
    : context(context), params(std::move(params)) {}

void TextDocument_Definition_MessageProcessor::run(support::JSON::Exchange& exchange) {
    const std::optional<features::Definition> found =
        features::definition(context->project().analysis(), pathOf(*context, params), placeOf(params));
    if (!found) {
        exchange.setResult(support::JSON::details::nullValue());
        return;
    }
    LSP::LocationLink link;
    // This range covers the name the user asked from, not the target, and its form depends on
    // whether the client is Visual Studio Code.
    link.originSelectionRange = rangeForClient(context->session().clientFacts().clientIsVisualStudioCode, found->use);
    link.targetUri = uriOfFile(*context, found->file);
    // A whole file (the declaration of an included file's name) is shown from its start.
    link.targetRange =
        found->declaration->kind == TokenKind::File ? LSP::Range{} : rangeOfToken(found->declaration, false);
    // The protocol requires the selection range to lie inside the target range; equal ranges
    // satisfy that, also for a whole file, where both are 0:0 to 0:0.
    link.targetSelectionRange = link.targetRange;
    exchange.setResult(support::JSON::toJSON(std::vector<LSP::LocationLink>{std::move(link)}));
}

TextDocument_References_MessageProcessor::TextDocument_References_MessageProcessor(Context* context,
                                                                                   LSP::ReferenceParams params)
    : context(context), params(std::move(params)) {}

// Uses may stand in any file of the project, so the analysis is asked for with every file
// resolved. The feature also receives the standard library's path and the client's choice about
// including the declaration.
void TextDocument_References_MessageProcessor::run(support::JSON::Exchange& exchange) {
    const std::string& path = pathOf(*context, params);
    const std::vector<features::Reference> found =
        features::references(context->project().analysis(Resolution::EveryFile), path, placeOf(params),
                             params.context.includeDeclaration, context->project().documents().standardLibraryPath());
    if (found.empty()) {
        exchange.setResult(support::JSON::details::nullValue());
        return;
    }
    // The places come file by file, each with its file token: each file's URI is made once.
    std::vector<LSP::Location> locations;
    locations.reserve(found.size());
    const Token* file = nullptr;
    LSP::DocumentUri uri;
    // Tokens are compared by address, and the URI is rebuilt just when the file token changes:
    // places in files A, A, B cost two conversions, not three. The grouping matters for speed
    // alone, since an order of A, B, A would still give each place its right URI, with three
    // conversions.
    for (size_t at = 0; at < found.size(); ++at) {
        if (at == 0 || found[at].file != file) {
            file = found[at].file;
            uri = uriOfFile(*context, file->fileName());
        }
        locations.push_back(LSP::Location{uri, rangeOfToken(found[at].token, false)});
    }
    exchange.setResult(support::JSON::toJSON(locations));
}

TextDocument_DocumentHighlight_MessageProcessor::TextDocument_DocumentHighlight_MessageProcessor(
    Context* context, LSP::DocumentHighlightParams params)
    : context(context), params(std::move(params)) {}

// Works like the references request but for one document, so the places are sent as bare ranges
// without a URI, and the file token of a place is not read.
void TextDocument_DocumentHighlight_MessageProcessor::run(support::JSON::Exchange& exchange) {
    const std::string& path = pathOf(*context, params);
    const std::vector<features::Reference> found =
        features::documentHighlights(context->project().analysis(Resolution::EveryFile), path, placeOf(params),
                                     context->project().documents().standardLibraryPath());
    if (found.empty()) {
        exchange.setResult(support::JSON::details::nullValue());
        return;
    }
    std::vector<LSP::DocumentHighlight> highlights;
    highlights.reserve(found.size());
    // The empty second member leaves the highlight's kind unset.
    for (const features::Reference& each : found)
        highlights.push_back(LSP::DocumentHighlight{rangeOfToken(each.token, false), {}});
    exchange.setResult(support::JSON::toJSON(highlights));
}

}  // namespace compiler::provider
