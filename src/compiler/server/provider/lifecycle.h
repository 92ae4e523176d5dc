// Shutdown, cancellation of waiting requests, and the client's side of work-done progress.
#pragma once

#include "compiler/server/provider/provider.h"

namespace support::JSON::LSP {
struct CancelParams;
struct WorkDoneProgressCancelParams;
}  // namespace support::JSON::LSP

namespace compiler::provider {

// "shutdown": answered with null; the registry then moves the server to the shut-down state.
class Shutdown final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange);
};

// "$/cancelRequest": a request that still waits for the parsed project is answered with -32800.
class CancelRequest final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::CancelParams& params);
};

// "window/workDoneProgress/cancel": the client no longer shows a progress of ours.
class Window_WorkDoneProgress_Cancel final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::WorkDoneProgressCancelParams& params);
};

// The handler of the client's answers to "window/workDoneProgress/create": an answer without
// "error" accepts the token, any other answer refuses it.
class Window_WorkDoneProgress_Create final : public Provider {
public:
    using Provider::Provider;
    void process(support::JSON::Exchange& exchange) override;
    bool takesRefusals() const override { return true; }
};

}  // namespace compiler::provider
