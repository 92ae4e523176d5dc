// The flow of the commands that edit many files at once (see workspace_command.h).
#include "compiler/server/provider/workspace_command.h"

#include <utility>

#include "compiler/compiler_errors.h"
#include "compiler/server/messaging.h"
#include "compiler/server/provider/context.h"
#include "support/file_utils.h"
#include "support/threadpool_manager.h"
#include "support/json/messages.h"

namespace compiler::provider {

// Each run carries its own token: a second command started before the editor answered the first
// one's token request must not take over, or drop, the first one's progress. The command's answer
// goes with the work, which runs once (the callbacks of an active token stay until its end).
struct WorkspaceCommand::ProgressCallbacks final : compiler::ProgressCallbacks {
    ProgressCallbacks(std::shared_ptr<WorkspaceCommand> command, Answer answer)
        : command(std::move(command)), answer(std::move(answer)) {}
    void requestFailed() override { runWithoutProgress(); }
    void requestDenied() override { runWithoutProgress(); }
    void requestAccepted() override { command->run(std::move(answer)); }

    void runWithoutProgress() {
        command->context->progress().resetProgressToken(command->token);
        command->run(std::move(answer));
    }

    const std::shared_ptr<WorkspaceCommand> command;
    Answer answer;
};

WorkspaceCommand::WorkspaceCommand(Context* context, bool openOnly, const char* title, const char* tokenName,
                                   uint64_t& runs)
    : context(context), openOnly(openOnly), title(title), tokenName(tokenName), runs(runs) {}

WorkspaceCommand::~WorkspaceCommand() = default;

void WorkspaceCommand::start(Answer answer) {
    token = core::String("%1_%2").arg(tokenName).arg(++runs).toString();
    context->progress().requestProgress(token, std::make_shared<ProgressCallbacks>(shared_from_this(), std::move(answer)));
}

void WorkspaceCommand::run(Answer answer) {
    // Nothing is made from an analysis that a shutdown left unfinished. A change that came while
    // the token was awaited outdated the analysis: the edits are made from the tokens of the texts
    // they will apply to.
    // The editor may write meanwhile (a file opened, a line typed): what it writes is read while
    // the edits are made, so that it is handled before they go out.
    const ReadingAhead readingAhead(*context);
    if (!context->project().ensureParsed()) {
        refuse(std::move(answer));
        return;
    }
    context->progress().beginProgress(token, core::String(title), core::String(), 0, false);
    std::vector<FileEdits> files;
    bool stopped = false;
    try {
        files = make(token);
    } catch (const ParseStopped&) {
        stopped = true;
    }
    context->progress().endProgress(token, core::String());
    // A shutdown read while the edits were made: nothing goes out but the refusal (the result
    // `true` would tell the editor that edits were made), and the shutdown is answered next.
    if (stopped || support::ThreadPoolManager::stopRequested()) {
        refuse(std::move(answer));
        return;
    }
    // The editor applies the edits and sends them back as changes, which the change analysis takes
    // as it takes any: the server's texts stay as they are until then.
    const std::shared_ptr<WorkspaceCommand> self = shared_from_this();
    EditDelivery::start(
        context, std::move(answer), std::move(files), [self](const std::string& path) { return self->remake(path); },
        [self](const EditDelivery::Outcome& outcome) {
            self->reportUnchanged(outcome.unchanged);
            self->delivered(outcome);
        });
}

void WorkspaceCommand::refuse(Answer answer) {
    if (answer) answer->setError(RequestFailed, core::String("Shutting down"));
}

void WorkspaceCommand::delivered(const EditDelivery::Outcome&) {}

core::String WorkspaceCommand::fileNames(const std::vector<std::string>& paths) const {
    const core::String root(context->project().projectRootText());
    core::String names;
    for (const std::string& path : paths) {
        if (!names.isEmpty()) names = names + core::String("\n");
        names = names + fs::FilenameRelative(core::String(path), root);
    }
    return names;
}

void WorkspaceCommand::reportUnchanged(const std::vector<std::string>& unchanged) const {
    if (unchanged.empty()) return;
    messages::showMessage(core::String("%1 left these files unchanged, since they changed while their edits were on "
                                       "the way or the editor refused them; run it again to change them:\n%2")
                              .arg(title)
                              .arg(fileNames(unchanged))
                              .toString(),
                          messages::MessageWarning);
}

}  // namespace compiler::provider
