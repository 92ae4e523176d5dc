// The handshake: "initialize" and "initialized".
#pragma once

#include <cstdint>

#include "compiler/server/provider/provider.h"
#include "core/string.h"

namespace support::JSON::LSP {
struct InitializeParams;
}

namespace compiler::provider {

// Reads the client's parameters, records what the server needs to know about the client (which
// editor, work-done progress, semantic tokens, semantic highlighting), chooses the workspace folder
// and answers with the server's capabilities and name.
class Initialize final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::InitializeParams& params);

    // The server's version text: number, channel, code name and build, joined by hyphens.
    static const core::String& versionText();
    // The TextMate scope of a highlight kind (0 to 28); empty outside that range. The scope of a
    // token in the semantic-highlighting notification is its index in this list.
    static core::String textMateScope(uint32_t highlightKind);
};

// "initialized": the client is ready. Accepts the notification with or without parameters.
class Initialized final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange);
};

}  // namespace compiler::provider
