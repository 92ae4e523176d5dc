// "workspace/executeCommand" and the whole-workspace commands it runs: "applyAllCodeActions"
// (apply_all.h) and "autoformatAll" (format_all.h), both one flow (workspace_command.h): a
// work-done progress that they ask the editor for, and their edits handed to an edit delivery,
// which sends them before the command's answer `true`. The server never writes the files itself.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "compiler/server/provider/provider.h"
#include "compiler/server/server_ids.h"
#include "core/string.h"
#include "support/json/lsp_code_action.h"

namespace compiler::provider {

class Workspace_ExecuteCommand final : public MethodProvider {
public:
    // A command gets its parameters and the request's exchange, its result `true` already set:
    // the answer goes out when the command lets go of it, once its edits have been answered.
    using Answer = std::unique_ptr<support::JSON::Exchange>;
    using Command = std::function<void(const support::JSON::LSP::ExecuteCommandParams& params, Answer answer)>;

    explicit Workspace_ExecuteCommand(Context* context);

    // Runs the named command; an unknown command is answered null. A client that does not apply
    // workspace edits cannot take what the commands make: their request is answered with an
    // error and nothing runs.
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::ExecuteCommandParams& params);

    // The commands.
    void applyAllCodeActions(const support::JSON::LSP::ExecuteCommandParams& params, Answer answer);
    void autoformatAll(const support::JSON::LSP::ExecuteCommandParams& params, Answer answer);

    // The commands' one argument: {"openOnly": bool} as the first element of the arguments; any
    // other shape keeps the default, true (the documents open in the editor only).
    static bool openOnly(const support::JSON::LSP::ExecuteCommandParams& params);

private:
    std::unordered_map<core::String, Command, StringHash> commands;
};

}  // namespace compiler::provider
