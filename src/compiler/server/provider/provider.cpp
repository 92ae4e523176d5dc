// The provider bases and the guarded calls of providers and processors.
#include "compiler/server/provider/provider.h"
#include "core/log_source.h"

#include <exception>
#include <typeinfo>

#include "core/log.h"
#include "core/memory_management.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace {

KESTRO_LOG_SOURCE(kSource);
constexpr int32_t kInternalError = -32603;

// Runs `call`; an escaping exception fails only this message: logged, and the request (if the
// message is one) answered with its text.
template <typename Call>
bool guarded(support::JSON::Exchange& exchange, const char* function, Call&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& failure) {
        const core::String text(failure.what());
        KESTRO_LOG(core::Log::ENGINE, core::Log::ERROR, kSource, function,
                   core::String("Uncaught exception (%1): %2").arg(core::demangle(typeid(failure).name())).arg(text));
        exchange.setError(kInternalError, text, core::Var());
    } catch (...) {
        KESTRO_LOG(core::Log::ENGINE, core::Log::ERROR, kSource, function, core::string::Formatter(core::String("Uncaught exception")));
        exchange.setError(kInternalError, "Uncaught exception", core::Var());
    }
    return false;
}

}  // namespace

Provider::~Provider() = default;

bool processGuarded(support::JSON::ReplyHandler& provider, support::JSON::Exchange& exchange) {
    return guarded(exchange, "compiler::provider::processGuarded", [&] { provider.process(exchange); });
}

bool runGuarded(MessageProcessor& processor, support::JSON::Exchange& exchange) {
    return guarded(exchange, "compiler::provider::runGuarded", [&] { processor.run(exchange); });
}

}  // namespace compiler::provider
