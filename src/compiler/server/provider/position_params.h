// The document and place that a request at a position asks about, in the analysis's terms: the
// one conversion of the protocol's 0-based position for the features.
#pragma once

#include <cstdint>
#include <string>

#include "compiler/server/analysis/document_store.h"
#include "compiler/server/features/place.h"
#include "compiler/server/provider/context.h"
#include "support/json/lsp_position_requests.h"

namespace compiler::provider {

// The path of the request's document; the reference stays valid while the project root does.
inline const std::string& pathOf(Context& context, const support::JSON::LSP::TextDocumentPositionParams& params) {
    return context.project().documents().uriToPath(params.textDocument.uri.text.toStdString());
}

// The request's position, 1-based (each part plus one).
inline features::Place placeOf(const support::JSON::LSP::TextDocumentPositionParams& params) {
    return features::Place{uint64_t{params.position.line} + 1, uint64_t{params.position.character} + 1};
}

}  // namespace compiler::provider
