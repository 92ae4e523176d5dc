// "workspace/executeCommand" and the whole-workspace commands it runs: "applyAllCodeActions"
// (apply_all.h) and "autoformatAll". Both work under a work-done progress that they ask the
// editor for (an editor without work-done progress has the work run at once) and hand what they
// make to an edit delivery (edit_delivery.h), which sends it before the command's answer `true`
// and sees to it that no edit is applied to a text it was not made from. The server never
// writes the files itself.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compiler/server/provider/edit_delivery.h"
#include "compiler/server/provider/provider.h"
#include "compiler/server/server_ids.h"
#include "core/string.h"
#include "core/var.h"
#include "support/autoformat/settings.h"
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
    // Formats the open documents (or every project file) and delivers their edits, reporting
    // under `token` (an unset token reports nothing); `answer` goes out once the edits are
    // answered. Schedules a reparse.
    void runAutoformat(bool openOnly, const ProgressToken& token, Answer answer);

    // The commands' one argument: {"openOnly": bool} as the first element of the arguments; any
    // other shape keeps the default, true (the documents open in the editor only).
    static bool openOnly(const support::JSON::LSP::ExecuteCommandParams& params);

    // The edits that format one file, made on the text the server holds for it, with the options
    // of the editor's last formatting request, or before any with the file's own indentation
    // where no settings file sets one; none for a file the formatter does not know, and none
    // with `error` set for one whose settings cannot be read.
    static std::optional<FileEdits> formatFile(Context& context, const std::string& path, core::String& error);

private:
    struct AutoformatProgressCallbacks;

    std::unordered_map<core::String, Command, StringHash> commands;
};

// The indentation a text uses, as formatter settings: tabs or spaces (with the step of its
// spaces) by what most of its indented lines begin with; none for a text without indented lines.
support::Autoformat::SettingsLayer::Ptr ownIndentation(std::string_view text);

// Tells the user which files `work` (the title of a command's progress) left unchanged, when
// there are any: their edits could not be applied to the texts they were made from.
void reportUnchanged(Context& context, const core::String& work, const std::vector<std::string>& unchanged);

}  // namespace compiler::provider
