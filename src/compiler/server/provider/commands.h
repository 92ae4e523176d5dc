// "workspace/executeCommand" and the whole-workspace commands it runs: "applyAllCodeActions"
// (apply_all.h) and "autoformatAll". Both answer `true` at once and then work under a work-done
// progress that they ask the editor for (an editor without work-done progress has the work run
// right after the answer); the work ends in one "workspace/applyEdit" request that carries every
// edit. The server never writes the files itself.
#pragma once

#include <functional>
#include <unordered_map>

#include "compiler/server/provider/provider.h"
#include "compiler/server/server_ids.h"
#include "core/string.h"
#include "core/var.h"
#include "support/json/lsp_code_action.h"

namespace compiler::provider {

class Workspace_ExecuteCommand final : public MethodProvider {
public:
    using Command = std::function<core::Var(const support::JSON::LSP::ExecuteCommandParams& params)>;

    explicit Workspace_ExecuteCommand(Context* context);

    // Runs the named command and answers what it returns; an unknown command is answered null. A
    // client that does not apply workspace edits cannot take what the commands make: their request
    // is answered with an error and nothing runs.
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::ExecuteCommandParams& params);

    // The commands. Both return `true`.
    core::Var applyAllCodeActions(const support::JSON::LSP::ExecuteCommandParams& params);
    core::Var autoformatAll(const support::JSON::LSP::ExecuteCommandParams& params);
    // Formats the open documents (or every project file) and sends their edits, reporting under
    // `token` (an unset token reports nothing). Schedules a reparse.
    void runAutoformat(bool openOnly, const ProgressToken& token);

    // The commands' one argument: {"openOnly": bool} as the first element of the arguments; any
    // other shape keeps the default, true (the documents open in the editor only).
    static bool openOnly(const support::JSON::LSP::ExecuteCommandParams& params);

private:
    struct AutoformatProgressCallbacks;
    // Starts a command's work. With work-done progress it starts now: it waits for the editor's
    // answer to its token request anyway. Without, the work runs at once, and it starts right
    // after the command's own answer instead of sending its questions and its edit request
    // (which can be large) ahead of that answer: an editor that reads more of the server's
    // output while it handles the edit request then finds nothing queued behind it.
    void startAfterAnswer(std::function<void()> start);

    std::unordered_map<core::String, Command, StringHash> commands;
};

}  // namespace compiler::provider
