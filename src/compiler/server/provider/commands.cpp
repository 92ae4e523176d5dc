// The workspace commands and the whole-workspace formatting.
#include "compiler/server/provider/commands.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "compiler/server/provider/apply_all.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/provider/context.h"
#include "compiler/server/provider/messaging.h"
#include "core/map.h"
#include "support/autoformat/formatter.h"
#include "support/file_utils.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

namespace {

// Counts the "autoformatAll" runs of the process; its tokens are "autoformattingAll_1", ...
uint64_t autoformatRuns = 0;

// The protocol's error of a request that was understood but cannot be carried out.
constexpr int32_t kRequestFailed = -32803;

}  // namespace

// Each run carries its own token: a second command started before the editor answered the first
// one's token request must not take over, or drop, the first one's progress.
struct Workspace_ExecuteCommand::AutoformatProgressCallbacks final : compiler::ProgressCallbacks {
    AutoformatProgressCallbacks(Workspace_ExecuteCommand* provider, bool openOnly, ProgressToken token)
        : provider(provider), openOnly(openOnly), token(std::move(token)) {}
    void requestFailed() override { runWithoutProgress(); }
    void requestDenied() override { runWithoutProgress(); }
    void requestAccepted() override { provider->runAutoformat(openOnly, token); }

    void runWithoutProgress() {
        provider->context->progress().resetProgressToken(token);
        provider->runAutoformat(openOnly, token);
    }

    Workspace_ExecuteCommand* const provider;  // lives as long as the server
    const bool openOnly;
    ProgressToken token;
};

Workspace_ExecuteCommand::Workspace_ExecuteCommand(Context* context) : MethodProvider(context) {
    commands.emplace("applyAllCodeActions", [this](const LSP::ExecuteCommandParams& params) {
        return applyAllCodeActions(params);
    });
    commands.emplace("autoformatAll", [this](const LSP::ExecuteCommandParams& params) { return autoformatAll(params); });
}

void Workspace_ExecuteCommand::process(support::JSON::Exchange& exchange, const LSP::ExecuteCommandParams& params) {
    const auto command = commands.find(params.command);
    if (command == commands.end()) {
        exchange.setResult(support::JSON::details::nullValue());
    } else if (!context->clientFacts().clientAppliesWorkspaceEdits) {
        exchange.setError(kRequestFailed, core::String("The client does not apply workspace edits"), core::Var());
    } else {
        exchange.setResult(command->second(params));
    }
}

bool Workspace_ExecuteCommand::openOnly(const LSP::ExecuteCommandParams& params) {
    if (!params.arguments || params.arguments->empty()) return true;
    const core::Var& first = params.arguments->front();
    if (!first.isMap()) return true;
    const core::Var value = first.get(core::Var("openOnly"), false);
    return value.isBool() ? value.toBool() : true;
}

core::Var Workspace_ExecuteCommand::applyAllCodeActions(const LSP::ExecuteCommandParams& params) {
    const bool onlyOpen = openOnly(params);
    startAfterAnswer([this, onlyOpen] { std::make_shared<Workspace_ApplyEdit>(context, onlyOpen)->start(); });
    return core::Var(true);
}

core::Var Workspace_ExecuteCommand::autoformatAll(const LSP::ExecuteCommandParams& params) {
    const bool onlyOpen = openOnly(params);
    startAfterAnswer([this, onlyOpen] {
        if (!context->ensureParsed()) return;
        const ProgressToken token = core::String("autoformattingAll_%1").arg(++autoformatRuns).toString();
        context->progress().requestProgress(token, std::make_shared<AutoformatProgressCallbacks>(this, onlyOpen, token));
    });
    return core::Var(true);
}

void Workspace_ExecuteCommand::startAfterAnswer(std::function<void()> start) {
    if (context->clientFacts().clientSupportsWorkDoneProgress) {
        start();
        return;
    }
    // The event runs once this message's answer is written, before the next message is handled.
    context->postEvent([start = std::move(start)] {
        start();
        return false;
    });
}

void Workspace_ExecuteCommand::runAutoformat(bool onlyOpen, const ProgressToken& token) {
    // A change that came while the token was awaited outdated the analysis: the edits must be
    // made from the tokens of the texts they will apply to. None is made from an analysis that
    // a shutdown left unfinished.
    if (!context->ensureParsed()) return;
    context->progress().beginProgress(token, core::String("Autoformatting all"), core::String(), 0, false);
    LSP::WorkspaceEdit edit;
    auto& changes = edit.changes.emplace();
    const core::String root(context->projectRootText());
    // The open documents, or the project's files.
    const std::set<std::string>& projectFiles = context->analysis().projectFileList();
    const std::vector<std::string> files = onlyOpen ? context->documents().openPaths()
                                                    : std::vector<std::string>(projectFiles.begin(), projectFiles.end());
    const size_t total = files.size();
    size_t done = 0;
    // The standard library text, which the editor has open once a definition led there, is the
    // server's rendering and no file of the project: formatting it would move the lines that the
    // definitions of library names lead to.
    DocumentStore& documents = context->documents();
    const std::string library = documents.documentUri("stdlib.k");
    const bool keepCarriageReturns = context->clientFacts().clientIsVisualStudioCode != 0;
    // The formatter reads the file trees of the current analysis and takes no lock: the analysis
    // is the main thread's, which runs this loop to its end, so no change or reparse comes between
    // two files. Only the sending of the edit runs under changeProject.
    for (const std::string& path : files) {
        const core::String relative = fs::FilenameRelative(core::String(path), root);
        const std::string uri = documents.documentUri(path);
        if (uri != library) {
            const std::unique_ptr<Formatter> formatter = Formatter::create(*context, path);
            core::String error;
            if (formatter->format(error)) {
                // The edits apply to the text the server holds for the document, else the file's.
                std::string text;
                if (!documents.sourceText(path, text, keepCarriageReturns)) text.clear();
                std::vector<LSP::TextEdit> edits;
                formatter->textEdits(text, nullptr, edits);
                changes.insert_or_assign(core::String(uri), std::move(edits));
            } else if (!error.isEmpty()) {
                context->messagingProvider()->showMessageRequest(
                    core::String("Cannot autoformat %1:\n%2").arg(relative).arg(error).toString(),
                    messages::MessageWarning, {{core::String("Ok"), [] {}}});
            }
        }
        ++done;
        context->progress().reportProgress(token, relative, uint32_t(done * 100 / total), false);
    }
    context->changeProject([&] {
        // The editor's answer is not looked at. The project is as it was: the editor sends what
        // it applied back as changes, which the change analysis takes as it takes any (an answer
        // that moves blanks only, in place).
        LSP::ApplyWorkspaceEditRequest request(LSP::ApplyWorkspaceEditParams{std::nullopt, std::move(edit)}, nullptr,
                                               ReplyExpected::None);
        support::JSON::sendRequest(request.text, request.id, nullptr, request.replyMode);
        return false;
    });
    context->progress().endProgress(token, core::String());
}

}  // namespace compiler::provider
