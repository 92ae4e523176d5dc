// Shutdown, cancellation and the answers to the server's progress-token requests.
#include "compiler/server/provider/lifecycle.h"

#include "compiler/server/provider/context.h"
#include "compiler/server/provider/provider_records.h"
#include "support/json/lsp_symbols.h"
#include "support/json/messages.h"

namespace compiler::provider {

void Shutdown::process(support::JSON::Exchange& exchange) {
    // The parameters are not read: "shutdown" never fails.
    exchange.setResult(support::JSON::details::nullValue());
}

// Bad parameters of these notifications end in the binder; being notifications, nothing is answered.
void CancelRequest::process(support::JSON::Exchange& exchange, const support::JSON::LSP::CancelParams&) {
    // The params are read only to refuse a cancel whose id is no request id; the request is named
    // by the id as the client wrote it, since that is how the request's own id is kept.
    context->project().cancelWaitingRequest(exchange.writtenText({"params", "id"}));
}

void Window_WorkDoneProgress_Cancel::process(support::JSON::Exchange&,
                                             const support::JSON::LSP::WorkDoneProgressCancelParams& params) {
    context->progress().progressCancelled(params.token);
}

void Window_WorkDoneProgress_Create::process(support::JSON::Exchange& exchange) {
    // The server hands this handler every answer to its create requests, error answers included,
    // so that a refused token still lets the waiting work go on (without progress).
    RequestId id;
    if (!toRequestId(exchange.responseId(), id)) return;
    context->progress().progressAnswered(id, !exchange.responseError().has_value());
}

}  // namespace compiler::provider
