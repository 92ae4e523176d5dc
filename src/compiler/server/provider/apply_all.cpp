// Applying every quick fix of every stored report at once.
#include "compiler/server/provider/apply_all.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/features/quick_fixes.h"
#include "compiler/server/messaging.h"
#include "compiler/server/provider/context.h"
#include "compiler/server/report_store.h"
#include "compiler/server/session.h"
#include "support/file_utils.h"
#include "support/json/lsp_code_action.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

namespace {

// The title of the run's progress, which also names it when it left files unchanged.
const char* const kApplyAllTitle = "Applying all code actions";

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
// The fixes by the path of their reports.
using Collection = std::map<std::string, FileFixes>;

// Collects the fixes of the reports that pass `filter`, as each report was published; `counted`
// runs after each report with its path.
Collection collectFixes(Context& context, const Analysis& analysis, const ReportStore::PathFilter& filter,
                        const std::function<void(const std::string& path)>& counted) {
    const features::QuickFixTable& fixes = features::quickFixes();
    DocumentStore& documents = context.project().documents();
    Collection collection;
    // A path's reports come one after the other, so its text is read once, for its first fix.
    std::optional<std::string> textPath;
    std::string text;
    context.project().reports().forEachReport(filter, [&](const std::string& path, const Report& report) {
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
        counted(path);
    });
    return collection;
}

// The kept fixes of one file. From its last fix to its first, a fix is kept when it ends at or
// before the start of the one kept before it, so the kept fixes never overlap; the edits hold the
// kept fixes from the last to the first.
FileEdits keptFixes(std::string path, const FileFixes& fileFixes) {
    FileEdits kept;
    kept.path = std::move(path);
    const LSP::Position* keptStart = nullptr;
    for (auto fix = fileFixes.rbegin(); fix != fileFixes.rend(); ++fix) {
        if (keptStart != nullptr && before(*keptStart, fix->second.end)) {
            ++kept.skipped;
            continue;
        }
        ++kept.applied;
        keptStart = &fix->first;
        kept.edits.insert(kept.edits.end(), fix->second.edits.begin(), fix->second.edits.end());
    }
    return kept;
}

}  // namespace

ApplyAll::ApplyAll(Context* context, bool openOnly)
    : WorkspaceCommand(context, openOnly, kApplyAllTitle, "applyAllCodeActions", applyAllRuns) {}

std::vector<FileEdits> ApplyAll::make(const ProgressToken& token) {
    const core::String root(context->project().projectRootText());
    Context& host = *context;
    DocumentStore& documents = context->project().documents();
    // The reports inside the bodies of a file the editor has not opened exist only once that file
    // is resolved, which a references request or an earlier open may or may not have done: the
    // every-file form resolves every file first, as references do, so that what it fixes does
    // not depend on what was asked before. The open documents' bodies are always resolved, and
    // the other form reads only their reports.
    const Analysis& analysis = context->project().analysis(openOnly ? Resolution::AsIs : Resolution::EveryFile);
    const ReportStore::PathFilter filter =
        openOnly ? ReportStore::PathFilter([&documents](const std::string& path) { return documents.isOpen(path); })
                 : ReportStore::PathFilter();

    // Collecting: the first half of the progress.
    const uint64_t total = context->project().reports().countReports(filter);
    uint64_t processed = 0;
    const Collection collection = collectFixes(host, analysis, filter, [&](const std::string& path) {
        ++processed;
        host.progress().reportProgress(token, fs::FilenameRelative(core::String(path), root),
                                       uint32_t(processed * 50 / total), false);
    });

    // Assembling: the second half.
    std::vector<FileEdits> files;
    context->project().changeProject([&] {
        const size_t count = collection.size();
        size_t done = 0;
        for (const auto& [path, fileFixes] : collection) {
            files.push_back(keptFixes(documents.uriToPath(path), fileFixes));
            ++done;
            host.progress().reportProgress(token, fs::FilenameRelative(core::String(path), root),
                                           uint32_t(done * 50 / count + 50), false);
        }
        return true;
    });
    return files;
}

std::optional<FileEdits> ApplyAll::remake(const std::string& path) {
    if (!context->project().ensureParsed()) return std::nullopt;
    DocumentStore& documents = context->project().documents();
    // Resolved as for the first edits: a closed file's bodies, which a reparse since left
    // unresolved, hold fixes of the every-file form too.
    const Analysis& analysis = context->project().analysis(openOnly ? Resolution::AsIs : Resolution::EveryFile);
    const Collection collection = collectFixes(
        *context, analysis,
        ReportStore::PathFilter([&documents, &path](const std::string& reported) {
            return documents.uriToPath(reported) == path;
        }),
        [](const std::string&) {});
    if (collection.empty()) return FileEdits{path, {}, 0, 0};
    return keptFixes(path, collection.begin()->second);
}

void ApplyAll::delivered(const EditDelivery::Outcome& outcome) {
    // Edits the editor did not apply tell the user nothing more.
    if (!outcome.accepted) return;
    uint64_t applied = 0;
    uint64_t skipped = 0;
    for (const FileEdits& file : outcome.taken) {
        applied += file.applied;
        skipped += file.skipped;
    }
    const std::shared_ptr<UserQuestions>& messaging = context->session().messaging();
    if (skipped == 0) {
        // Nothing to choose: a message, which no editor holds the user's keys for.
        messages::showMessage(core::String("Magic auto-fixes applied: %1").arg(applied).toString(),
                              messages::MessageInfo);
        return;
    }
    // "Continue" runs the command again, with a token of its own and no answer to give.
    const std::shared_ptr<WorkspaceCommand> self = shared_from_this();
    messaging->showMessageRequest(
        core::String("Magic auto-fixes applied: %1\nskipped: %2").arg(applied).arg(skipped).toString(),
        messages::MessageInfo,
        {{core::String("Enough"), [] {}}, {core::String("Continue"), [self] { self->start(nullptr); }}});
}

}  // namespace compiler::provider
