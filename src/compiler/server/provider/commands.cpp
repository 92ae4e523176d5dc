// The workspace commands' dispatch.
#include "compiler/server/provider/commands.h"

#include <memory>
#include <utility>

#include "compiler/server/provider/apply_all.h"
#include "compiler/server/provider/context.h"
#include "compiler/server/provider/format_all.h"
#include "core/map.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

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
    } else if (!context->session().clientFacts().clientAppliesWorkspaceEdits) {
        exchange.setError(RequestFailed, core::String("The client does not apply workspace edits"), core::Var());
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
    std::make_shared<ApplyAll>(context, openOnly(params))->start(std::move(answer));
}

void Workspace_ExecuteCommand::autoformatAll(const LSP::ExecuteCommandParams& params, Answer answer) {
    // Nothing is made from an analysis that a shutdown left unfinished; the formatting reads the
    // tokens of the texts the editor has sent.
    if (!context->project().ensureParsed()) {
        WorkspaceCommand::refuse(std::move(answer));
        return;
    }
    std::make_shared<FormatAll>(context, openOnly(params))->start(std::move(answer));
}

}  // namespace compiler::provider
