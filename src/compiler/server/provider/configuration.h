// The editor's workspace settings under the section "kestro": the registration for their changes,
// the question for their current value once the registration is answered, and every later change.
// Each path hands the section's value to the server's applySettings.
#pragma once

#include "compiler/server/provider/provider.h"
#include "core/string.h"

namespace support::JSON::LSP {
struct DidChangeConfigurationParams;
}

namespace compiler::provider {

// The configuration section the server reads: "kestro".
const core::String& configurationSection();

// On "initialized": "client/registerCapability" for "workspace/didChangeConfiguration" of the
// section when the client registers it dynamically (the answer goes to
// Workspace_DidChangeConfiguration_RegisterCapability), else "workspace/configuration" at once,
// declared or not: clients answer it that do not declare it, and the change notifications alone
// may never come.
void askForSettings(Context* context);

// The client's answer to the registration, accepted or refused: asks for the section's current
// value with "workspace/configuration", since a client that refuses the registration still
// answers the question, and without it the start file would never come. The registration stays
// in the reply table, so every answer under its id asks again.
class Workspace_DidChangeConfiguration_RegisterCapability final : public Provider {
public:
    using Provider::Provider;
    void process(support::JSON::Exchange& exchange) override;
    bool takesRefusals() const override { return true; }
};

// The client's answer to "workspace/configuration": an array of values, one per item asked for;
// the first is the section's value and is applied. A result that is no array, or an empty one,
// applies nothing.
class Workspace_Configuration final : public Provider {
public:
    using Provider::Provider;
    void process(support::JSON::Exchange& exchange) override;
};

// "workspace/didChangeConfiguration": the member "kestro" of the new settings is applied (null
// when it is missing, which changes nothing).
class Workspace_DidChangeConfiguration final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::DidChangeConfigurationParams& params);
};

}  // namespace compiler::provider
