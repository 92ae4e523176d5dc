// The workspace commands and the whole-workspace formatting.
#include "compiler/server/provider/commands.h"

#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/provider/apply_all.h"
#include "compiler/server/provider/context.h"
#include "compiler/server/provider/messaging.h"
#include "core/map.h"
#include "support/autoformat/formatter.h"
#include "support/file_utils.h"
#include "support/json/lsp_formatting.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

namespace {

// Counts the "autoformatAll" runs of the process; its tokens are "autoformattingAll_1", ...
uint64_t autoformatRuns = 0;

// The title of the formatting's progress, which also names it when it left files unchanged.
const char* const kAutoformatTitle = "Autoformatting all";

// The protocol's error of a request that was understood but cannot be carried out.
constexpr int32_t kRequestFailed = -32803;

}  // namespace

// Each run carries its own token: a second command started before the editor answered the first
// one's token request must not take over, or drop, the first one's progress. The command's answer
// goes with the work, which runs once (the callbacks of an active token stay until its end).
struct Workspace_ExecuteCommand::AutoformatProgressCallbacks final : compiler::ProgressCallbacks {
    AutoformatProgressCallbacks(Workspace_ExecuteCommand* provider, bool openOnly, ProgressToken token, Answer answer)
        : provider(provider), openOnly(openOnly), token(std::move(token)), answer(std::move(answer)) {}
    void requestFailed() override { runWithoutProgress(); }
    void requestDenied() override { runWithoutProgress(); }
    void requestAccepted() override { provider->runAutoformat(openOnly, token, std::move(answer)); }

    void runWithoutProgress() {
        provider->context->progress().resetProgressToken(token);
        provider->runAutoformat(openOnly, token, std::move(answer));
    }

    Workspace_ExecuteCommand* const provider;  // lives as long as the server
    const bool openOnly;
    ProgressToken token;
    Answer answer;
};

Workspace_ExecuteCommand::Workspace_ExecuteCommand(Context* context) : MethodProvider(context) {
    commands.emplace("applyAllCodeActions", [this](const LSP::ExecuteCommandParams& params, Answer answer) {
        applyAllCodeActions(params, std::move(answer));
    });
    commands.emplace("autoformatAll", [this](const LSP::ExecuteCommandParams& params, Answer answer) {
        autoformatAll(params, std::move(answer));
    });
}

void Workspace_ExecuteCommand::process(support::JSON::Exchange& exchange, const LSP::ExecuteCommandParams& params) {
    const auto command = commands.find(params.command);
    if (command == commands.end()) {
        exchange.setResult(support::JSON::details::nullValue());
    } else if (!context->clientFacts().clientAppliesWorkspaceEdits) {
        exchange.setError(kRequestFailed, core::String("The client does not apply workspace edits"), core::Var());
    } else {
        // The answer is `true`; it goes out once the command's edits have gone out and been
        // answered: an editor then has applied the edit when it hears that the command is done.
        exchange.setResult(core::Var(true));
        command->second(params, std::make_unique<support::JSON::Exchange>(std::move(exchange)));
    }
}

bool Workspace_ExecuteCommand::openOnly(const LSP::ExecuteCommandParams& params) {
    if (!params.arguments || params.arguments->empty()) return true;
    const core::Var& first = params.arguments->front();
    if (!first.isMap()) return true;
    const core::Var value = first.get(core::Var("openOnly"), false);
    return value.isBool() ? value.toBool() : true;
}

void Workspace_ExecuteCommand::applyAllCodeActions(const LSP::ExecuteCommandParams& params, Answer answer) {
    auto command = std::make_shared<Workspace_ApplyEdit>(context, openOnly(params));
    command->answer = std::move(answer);
    command->start();
}

void Workspace_ExecuteCommand::autoformatAll(const LSP::ExecuteCommandParams& params, Answer answer) {
    const bool onlyOpen = openOnly(params);
    // Nothing is made from an analysis that a shutdown left unfinished.
    if (!context->ensureParsed()) return;
    const ProgressToken token = core::String("autoformattingAll_%1").arg(++autoformatRuns).toString();
    context->progress().requestProgress(
        token, std::make_shared<AutoformatProgressCallbacks>(this, onlyOpen, token, std::move(answer)));
}

support::Autoformat::SettingsLayer::Ptr ownIndentation(std::string_view text) {
    size_t tabs = 0;
    size_t spaces = 0;
    uint64_t step = 0;
    uint64_t narrowest = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const size_t width = line.find_first_not_of(" \t");
        // Blank lines, and lines that begin with no blank, tell nothing.
        if (width == std::string_view::npos || width == 0 || line[width] == '\r') continue;
        if (line[0] == '\t') {
            ++tabs;
        } else if (line.find('\t', 0) >= width) {
            ++spaces;
            step = std::gcd(step, uint64_t(width));
            narrowest = narrowest == 0 ? width : std::min<uint64_t>(narrowest, width);
        }
    }
    if (tabs == 0 && spaces == 0) return nullptr;
    support::Autoformat::Settings settings;
    if (spaces > tabs) {
        settings.indents = support::Autoformat::Indents::UseSpaces;
        // Lines aligned at odd columns leave no common step: the narrowest indentation is one.
        settings.indent_size = uint32_t(step > 1 ? step : narrowest);
    } else {
        settings.indents = support::Autoformat::Indents::UseTabs;
    }
    return std::make_shared<const support::Autoformat::SettingsLayer>(
        nullptr, support::Autoformat::SettingsLayer::Kind::Base, "<Document Indentation>", std::move(settings));
}

std::optional<FileEdits> Workspace_ExecuteCommand::formatFile(Context& context, const std::string& path,
                                                              core::String& error) {
    DocumentStore& documents = context.documents();
    // The edits apply to the text the server holds for the document, else the file's.
    std::string text;
    if (!documents.sourceText(path, text, context.clientFacts().clientIsVisualStudioCode != 0)) text.clear();
    const LSP::FormattingOptions* options = context.lastFormattingOptions();
    const std::unique_ptr<Formatter> formatter =
        Formatter::create(context, path, options != nullptr ? nullptr : ownIndentation(text));
    if (!formatter->format(error, options)) return std::nullopt;
    FileEdits made;
    made.path = path;
    formatter->textEdits(text, nullptr, made.edits);
    return made;
}

void Workspace_ExecuteCommand::runAutoformat(bool onlyOpen, const ProgressToken& token, Answer answer) {
    // A change that came while the token was awaited outdated the analysis: the edits must be
    // made from the tokens of the texts they will apply to.
    if (!context->ensureParsed()) return;
    context->progress().beginProgress(token, core::String(kAutoformatTitle), core::String(), 0, false);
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
    std::vector<FileEdits> made;
    // The formatter reads the file trees of the current analysis and takes no lock: the analysis
    // is the main thread's, which runs this loop to its end, so no change or reparse comes between
    // two files. Only the sending of the edits runs under changeProject.
    for (const std::string& path : files) {
        const core::String relative = fs::FilenameRelative(core::String(path), root);
        if (documents.documentUri(path) != library) {
            core::String error;
            if (std::optional<FileEdits> edits = formatFile(*context, path, error)) {
                made.push_back(std::move(*edits));
            } else if (!error.isEmpty()) {
                context->messagingProvider()->showMessageRequest(
                    core::String("Cannot autoformat %1:\n%2").arg(relative).arg(error).toString(),
                    messages::MessageWarning, {{core::String("Ok"), [] {}}});
            }
        }
        ++done;
        context->progress().reportProgress(token, relative, uint32_t(done * 100 / total), false);
    }
    Context* const host = context;
    context->changeProject([&] {
        // The project is as it was: the editor sends what it applied back as changes, which the
        // change analysis takes as it takes any (an answer that moves blanks only, in place).
        EditDelivery::start(
            host, std::move(answer), std::move(made),
            [host](const std::string& path) -> std::optional<FileEdits> {
                if (!host->ensureParsed()) return std::nullopt;
                core::String error;
                return formatFile(*host, path, error);
            },
            [host](const EditDelivery::Outcome& outcome) {
                reportUnchanged(*host, core::String(kAutoformatTitle), outcome.unchanged);
            });
        return false;
    });
    context->progress().endProgress(token, core::String());
}

void reportUnchanged(Context& context, const core::String& work, const std::vector<std::string>& unchanged) {
    if (unchanged.empty()) return;
    const core::String root(context.projectRootText());
    core::String names;
    for (const std::string& path : unchanged) {
        if (!names.isEmpty()) names = names + core::String("\n");
        names = names + fs::FilenameRelative(core::String(path), root);
    }
    context.messagingProvider()->showMessageRequest(
        core::String("%1 left these files unchanged, since they changed while their edits were on the way or the "
                     "editor refused them; run it again to change them:\n%2")
            .arg(work)
            .arg(names)
            .toString(),
        messages::MessageWarning, {{core::String("Ok"), [] {}}});
}

}  // namespace compiler::provider
