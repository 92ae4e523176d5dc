// The chain that brings the editor's "kestro" settings to the server: register for changes (only
// with a client that registers them dynamically), ask for the current value once the client has
// answered the registration (at once without it), and apply every change notified afterwards.
#include "compiler/server/provider/configuration.h"

#include <memory>
#include <utility>

#include "compiler/server/messaging.h"
#include "compiler/server/provider/context.h"
#include "support/json/lsp_formatting.h"
#include "support/json/lsp_workspace.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

namespace {

const core::String& didChangeConfigurationMethod() {
    static const core::String text("workspace/didChangeConfiguration");
    return text;
}

LSP::ConfigurationItem sectionItem() {
    LSP::ConfigurationItem item;
    item.section = configurationSection();
    return item;
}

void registerForConfigurationChanges(Context* context) {
    // The handler stays registered after the answer (Many): the registration is made once per
    // run, and its handler lives as long as the reply table.
    messages::send(messages::registerCapability(
        didChangeConfigurationMethod(), support::JSON::toJSON(sectionItem()),
        std::make_shared<Workspace_DidChangeConfiguration_RegisterCapability>(context), ReplyExpected::Many));
}

void requestSettings(Context* context) {
    LSP::ConfigurationParams params;
    params.items.push_back(sectionItem());
    messages::send(messages::request(core::String("workspace/configuration"), support::JSON::toJSON(params),
                                     std::make_shared<Workspace_Configuration>(context), ReplyExpected::Once));
}

}  // namespace

void askForSettings(Context* context) {
    // The question goes to every client: some answer it without declaring it (Neovim 0.7), and
    // without it they would never send the start file; one that cannot answers an error.
    if (context->session().clientFacts().clientRegistersConfigurationChanges)
        registerForConfigurationChanges(context);
    else
        requestSettings(context);
}

const core::String& configurationSection() {
    static const core::String text("kestro");
    return text;
}

void Workspace_DidChangeConfiguration_RegisterCapability::process(support::JSON::Exchange&) {
    // The answer's content does not matter: accepted or refused, the current value is asked for.
    requestSettings(context);
}

void Workspace_Configuration::process(support::JSON::Exchange& exchange) {
    support::JSON::Array<core::Var> values;
    // A fault stored by the reader answers nothing: this is an answer, not a request.
    if (!support::JSON::getParams(exchange, values)) return;
    if (!values.empty()) context->project().applySettings(values.front());
}

void Workspace_DidChangeConfiguration::process(support::JSON::Exchange&,
                                               const LSP::DidChangeConfigurationParams& params) {
    // A "settings" value that is no object logs that it cannot be indexed and gives null.
    context->project().applySettings(params.settings.get(core::Var(configurationSection()), false));
}

}  // namespace compiler::provider
