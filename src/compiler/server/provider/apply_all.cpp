// Applying every quick fix of every stored report at once.
#include "compiler/server/provider/apply_all.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "compiler/server/analysis/document_store.h"
#include "compiler/server/features/quick_fixes.h"
#include "compiler/server/provider/context.h"
#include "compiler/server/provider/messaging.h"
#include "compiler/server/report_store.h"
#include "support/file_utils.h"
#include "support/json/lsp_code_action.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

namespace {

// Counts the runs of the process, "Continue" included; the tokens are "applyAllCodeActions_1", ...
uint64_t applyAllRuns = 0;

bool before(const LSP::Position& a, const LSP::Position& b) {
    return std::tie(a.line, a.character) < std::tie(b.line, b.character);
}

struct PositionLess {
    bool operator()(const LSP::Position& a, const LSP::Position& b) const { return before(a, b); }
};

// One fix of a file: where its edits end (they start at its key) and the edits.
struct CollectedFix {
    LSP::Position end;
    features::QuickFixEdits edits;
};
// Per file, the fixes by the start of their edits: at most one fix per start.
using FileFixes = std::map<LSP::Position, CollectedFix, PositionLess>;

}  // namespace

struct Workspace_ApplyEdit::ProgressCallbacks final : compiler::ProgressCallbacks {
    explicit ProgressCallbacks(std::shared_ptr<Workspace_ApplyEdit> command) : command(std::move(command)) {}
    void requestFailed() override { runWithoutProgress(); }
    void requestDenied() override { runWithoutProgress(); }
    void requestAccepted() override { command->run(); }

    void runWithoutProgress() {
        command->context->progress().resetProgressToken(command->token);
        command->run();
    }

    const std::shared_ptr<Workspace_ApplyEdit> command;
};

void Workspace_ApplyEdit::start() {
    token = core::String("applyAllCodeActions_%1").arg(++applyAllRuns).toString();
    context->progress().requestProgress(
        token, std::make_shared<ProgressCallbacks>(std::static_pointer_cast<Workspace_ApplyEdit>(shared_from_this())));
}

void Workspace_ApplyEdit::run() {
    // No fix is made from an analysis that a shutdown left unfinished.
    if (!context->ensureParsed()) return;
    context->progress().beginProgress(token, core::String("Applying all code actions"), core::String(), 0, false);
    applied = 0;
    skipped = 0;
    const core::String root(context->projectRootText());
    const features::QuickFixTable& fixes = features::quickFixes();
    Context& host = *context;
    DocumentStore& documents = context->documents();
    // The reports inside the bodies of a file the editor has not opened exist only once that file
    // is resolved, which a references request or an earlier open may or may not have done: the
    // every-file form resolves every file first, as references do, so that what it fixes does
    // not depend on what was asked before. The open documents' bodies are always resolved, and
    // the other form reads only their reports.
    const Analysis& analysis = context->analysis(openOnly ? Resolution::AsIs : Resolution::EveryFile);
    const ReportStore::PathFilter filter =
        openOnly ? ReportStore::PathFilter([&documents](const std::string& path) { return documents.isOpen(path); })
                 : ReportStore::PathFilter();

    // Collecting: the first half of the progress. The fixes see each report as it was published.
    // A path's reports come one after the other, so its text is read once, for its first fix.
    std::map<std::string, FileFixes> collection;
    const uint64_t total = context->reports().countReports(filter);
    uint64_t processed = 0;
    std::optional<std::string> textPath;
    std::string text;
    context->reports().forEachReport(filter, [&](const std::string& path, const Report& report) {
        const auto fix = fixes.find(report.code);
        if (fix != fixes.end()) {
            const std::string& document = documents.uriToPath(path);
            if (textPath != document) {
                text = documents.fileText(document);
                textPath = document;
            }
            features::QuickFixEdits edits =
                fix->second(analysis, document, text, publishedDiagnostic(report, analysis, documents));
            if (!edits.empty()) {
                LSP::Position start = edits.front().range.start;
                LSP::Position end = edits.front().range.end;
                for (const LSP::TextEdit& edit : edits) {
                    if (before(edit.range.start, start)) start = edit.range.start;
                    if (before(end, edit.range.end)) end = edit.range.end;
                }
                // A fix with the start of one already taken is dropped, and not counted.
                collection[path].emplace(start, CollectedFix{end, std::move(edits)});
            }
        }
        ++processed;
        host.progress().reportProgress(token, fs::FilenameRelative(core::String(path), root),
                            uint32_t(processed * 50 / total), false);
    });

    // Assembling: the second half. From the last fix of a file to its first, a fix is kept when
    // it ends at or before the start of the one kept before it, so the kept fixes never overlap.
    LSP::WorkspaceEdit edit;
    auto& changes = edit.changes.emplace();
    context->changeProject([&] {
        const size_t files = collection.size();
        size_t done = 0;
        for (const auto& [path, fileFixes] : collection) {
            features::QuickFixEdits edits;
            const LSP::Position* keptStart = nullptr;
            for (auto fix = fileFixes.rbegin(); fix != fileFixes.rend(); ++fix) {
                if (keptStart != nullptr && before(*keptStart, fix->second.end)) {
                    ++skipped;
                    continue;
                }
                ++applied;
                keptStart = &fix->first;
                edits.insert(edits.end(), fix->second.edits.begin(), fix->second.edits.end());
            }
            changes.insert_or_assign(core::String(documents.documentUri(path)), std::move(edits));
            ++done;
            host.progress().reportProgress(token, fs::FilenameRelative(core::String(path), root),
                                uint32_t(done * 50 / files + 50), false);
        }
        return true;
    });
    context->progress().endProgress(token, core::String());

    LSP::ApplyWorkspaceEditRequest request(LSP::ApplyWorkspaceEditParams{std::nullopt, std::move(edit)},
                                           shared_from_this(), ReplyExpected::Once);
    support::JSON::sendRequest(request.text, request.id, request.replyHandler, request.replyMode);
}

void Workspace_ApplyEdit::process(support::JSON::Exchange& exchange) {
    LSP::ApplyWorkspaceEditResult result;
    // An answer that does not read, or edits the editor did not apply, tell the user nothing.
    if (!support::JSON::getParams(exchange, result) || !result.applied) return;
    const std::shared_ptr<Messaging>& messaging = context->messagingProvider();
    if (skipped == 0) {
        messaging->showMessageRequest(core::String("Magic auto-fixes applied: %1").arg(applied).toString(),
                                      messages::MessageInfo, {{core::String("Ok"), [] {}}});
        return;
    }
    auto self = std::static_pointer_cast<Workspace_ApplyEdit>(shared_from_this());
    messaging->showMessageRequest(
        core::String("Magic auto-fixes applied: %1\nskipped: %2").arg(applied).arg(skipped).toString(),
        messages::MessageInfo,
        {{core::String("Enough"), [] {}}, {core::String("Continue"), [self] { self->start(); }}});
}

}  // namespace compiler::provider
