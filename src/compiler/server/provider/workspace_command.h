// compiler::provider::WorkspaceCommand: the one flow of the commands that edit many files at once
// ("autoformatAll", format_all.h; "applyAllCodeActions", apply_all.h). A run asks the editor for a
// work-done progress token (an editor without work-done progress has the work run at once), makes
// the files' edits under that progress, hands them to an edit delivery (edit_delivery.h), which
// sends them before the command's answer `true` and sees to it that no edit is applied to a text
// it was not made from, and tells the user how it ended: the files it left unchanged, then what
// the command itself reports. The server never writes the files itself.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compiler/server/provider/edit_delivery.h"
#include "compiler/server/server_ids.h"

namespace support::JSON {
class Exchange;
}  // namespace support::JSON

namespace compiler::provider {

class Context;

// One command call, held by its start, the progress callbacks, the delivery of its edits and
// whatever the command's report may start again. Main thread.
class WorkspaceCommand : public std::enable_shared_from_this<WorkspaceCommand> {
public:
    // The command's exchange, its result `true` already set: it goes out once the first edit
    // requests are answered (null for a run that answers nothing).
    using Answer = std::unique_ptr<support::JSON::Exchange>;

    virtual ~WorkspaceCommand();

    // Asks the editor for the run's progress token ("NAME_N", N counting the runs of the command
    // in the process from 1) and runs once it answers, or at once without progress support.
    void start(Answer answer);
    // Answers the command -32803 "Shutting down" (a null answer stays null): once the work is to
    // stop nothing is made, and the result `true` would tell the editor that edits were.
    static void refuse(Answer answer);

protected:
    // `title` names the run's progress and the files it left unchanged; `tokenName` and `runs`
    // (the command's count of runs, process-wide) make its tokens.
    WorkspaceCommand(Context* context, bool openOnly, const char* title, const char* tokenName, uint64_t& runs);

    // The files' edits of one run, made on the texts the server holds, the project current; the
    // progress of `token` reports on the way (an unset token reports nothing). May throw
    // compiler::ParseStopped once the pool's work is to stop: the run then sends nothing more and
    // the command is refused.
    virtual std::vector<FileEdits> make(const ProgressToken& token) = 0;
    // One file's edits again, on the text the server holds now.
    virtual std::optional<FileEdits> remake(const std::string& path) = 0;
    // The delivery ended; the files left unchanged have been named to the user.
    virtual void delivered(const EditDelivery::Outcome& outcome);

    Context* const context;
    // The documents open in the editor only, or every file.
    const bool openOnly;

private:
    struct ProgressCallbacks;
    void run(Answer answer);
    // Tells the user which files the run left unchanged, when there are any: their edits could
    // not be applied to the texts they were made from. A message that asks for nothing: it comes
    // while the user may still be typing.
    void reportUnchanged(const std::vector<std::string>& unchanged) const;
    // The files' names relative to the project's root, a line each.
    core::String fileNames(const std::vector<std::string>& paths) const;

    const char* const title;
    const char* const tokenName;
    uint64_t& runs;
    // The progress token of the current run (reset when the editor refused it).
    ProgressToken token = int32_t(0);
};

}  // namespace compiler::provider
