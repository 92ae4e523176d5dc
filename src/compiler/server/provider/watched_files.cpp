// The watcher of the source files on disk and the changes the client reports of them.
#include "compiler/server/provider/watched_files.h"

#include <cstdint>
#include <memory>
#include <string>

#include "compiler/server/analysis/document_store.h"
#include "compiler/server/messaging.h"
#include "compiler/server/provider/context.h"
#include "support/json/lsp_workspace.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

namespace {

constexpr uint32_t kCreated = 1;

// The client's answer to the watcher's registration: a refusal leaves the files to the server.
class WatcherRegistration final : public Provider {
public:
    using Provider::Provider;
    void process(support::JSON::Exchange& exchange) override {
        if (exchange.responseError()) context->project().watchFilesInServer();
    }
    bool takesRefusals() const override { return true; }
};

}  // namespace

void watchSourceFiles(Context* context) {
    if (!context->session().clientFacts().clientRegistersWatchedFiles) {
        context->project().watchFilesInServer();
        return;
    }
    // A watcher declared is not yet one that reports: the server looks itself until it does.
    context->project().watchFilesUntilClientReports();
    LSP::DidChangeWatchedFilesRegistrationOptions options;
    options.watchers.push_back(LSP::FileSystemWatcher{core::String("**/*.k")});
    // An error answer is logged, and the server watches the files itself.
    messages::send(messages::registerCapability(core::String("workspace/didChangeWatchedFiles"),
                                                support::JSON::toJSON(options),
                                                std::make_shared<WatcherRegistration>(context), ReplyExpected::Once));
}

void Workspace_DidChangeWatchedFiles::process(support::JSON::Exchange&,
                                              const LSP::DidChangeWatchedFilesParams& params) {
    DocumentStore& documents = context->project().documents();
    // The reports show that the client's watcher works.
    for (const LSP::FileEvent& change : params.changes)
        context->project().clientReportedFile(documents.uriToPath(change.uri.text.toStdString()));
    context->project().changeProject([&] {
        bool reparse = false;
        for (const LSP::FileEvent& change : params.changes) {
            const std::string& path = documents.uriToPath(change.uri.text.toStdString());
            // A name that an include reached through a link: it may name another file now.
            if (documents.forgetLinkedName(path)) reparse = true;
            if (documents.isStandardLibrary(path) || documents.isOpen(path)) continue;
            // A text read from the file goes, and a file that could not be read is tried again,
            // whatever the kind of the report: a permission given back, or a folder replaced by
            // the file, is reported "changed".
            if (documents.update(path, DocumentStore::DiskChange{}).changed || change.type == kCreated)
                reparse = true;
        }
        return reparse;
    });
}

}  // namespace compiler::provider
