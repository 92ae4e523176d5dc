// The watcher of the source files on disk and the changes the client reports of them.
#include "compiler/server/provider/watched_files.h"

#include <cstdint>
#include <string>

#include "compiler/server/analysis/document_store.h"
#include "compiler/server/messaging.h"
#include "compiler/server/provider/context.h"
#include "support/json/lsp_workspace.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

namespace {

constexpr uint32_t kCreated = 1;

}  // namespace

void watchSourceFiles(Context* context) {
    if (!context->clientFacts().clientRegistersWatchedFiles) return;
    LSP::DidChangeWatchedFilesRegistrationOptions options;
    options.watchers.push_back(LSP::FileSystemWatcher{core::String("**/*.k")});
    // No handler: the answer, accepted or refused, changes nothing (an error answer is logged).
    messages::send(messages::registerCapability(core::String("workspace/didChangeWatchedFiles"),
                                                support::JSON::toJSON(options), nullptr, ReplyExpected::None));
}

void Workspace_DidChangeWatchedFiles::process(support::JSON::Exchange&,
                                              const LSP::DidChangeWatchedFilesParams& params) {
    DocumentStore& documents = context->documents();
    context->changeProject([&] {
        bool reparse = false;
        for (const LSP::FileEvent& change : params.changes) {
            const std::string& path = documents.uriToPath(change.uri.text.toStdString());
            if (documents.isStandardLibrary(path) || documents.isOpen(path)) continue;
            if (documents.forgetDiskText(path) || change.type == kCreated) reparse = true;
        }
        return reparse;
    });
}

}  // namespace compiler::provider
