// Which provider serves which protocol method, and when: one table of {method, params record and
// provider, the server states that serve it, the state it moves the server to}, from which the
// server builds its registry (Server::buildRegistry). The binder decodes a method's params before
// its provider sees them, and answers their faults in one place: -32600 "Params are missing" when
// absent, -32602 with the reader's text (the key path of the bad member included) when they do
// not read.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

#include "compiler/server/provider/provider.h"
#include "core/string.h"
#include "support/json/messages.h"

namespace compiler::provider {

// The params record of a method that reads none ("shutdown", "initialized"): its provider runs
// whatever the message carries.
struct NoParams {};

// A method's provider P behind the binder: the params are read as Params first, and P's
// process(exchange, params) runs only with params that read (P's process(exchange) for NoParams).
template <typename Params, typename P>
class Bound final : public Provider {
public:
    explicit Bound(Context* context) : Provider(context), m_handler(context) {}

    void process(support::JSON::Exchange& exchange) override {
        if constexpr (std::is_same_v<Params, NoParams>) {
            m_handler.process(exchange);
        } else {
            Params params{};
            // On failure the error answer is already set on the exchange.
            if (!support::JSON::getParams(exchange, params)) return;
            m_handler.process(exchange, params);
        }
    }

private:
    P m_handler;
};

// One method of the table. `states` holds bit s for each server state s (Context::State) in which
// the method is served; a method whose `nextState` is not kStays moves the server there once its
// provider has returned, in every one of those states. `create` is empty for a method that only
// changes the state ("exit").
inline constexpr uint32_t kStays = 0xFFFFFFFFu;
struct MethodRow {
    std::string_view method;
    std::shared_ptr<Provider> (*create)(Context*);
    uint32_t states;
    uint32_t nextState;

    constexpr bool servedIn(uint32_t state) const { return state < 32 && ((states >> state) & 1u) != 0; }
};

// Every method this build knows, one row each.
std::span<const MethodRow> methodTable();

// A new provider object serving `method`, made for `context`; empty when this build has no
// provider for the method (the server then leaves the method out of its registry, so it gets the
// state's default error). "exit" has no provider: its state change is all it does.
std::shared_ptr<Provider> createProvider(const core::String& method, Context* context);

}  // namespace compiler::provider
