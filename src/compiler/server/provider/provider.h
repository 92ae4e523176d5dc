// The bases of the language server's method handlers and of the request processors that wait
// for the analysed project.
#pragma once

#include <memory>

#include <boost/noncopyable.hpp>

#include "compiler/server/project_facade.h"
#include "support/json/request_id.h"


namespace compiler::provider {

class Context;

// One handler per protocol method, and per kind of answer that the server waits for. A provider
// that sends requests of its own hands itself to the reply table as a shared pointer, hence the
// shared ownership. Providers keep no state between messages unless their class says otherwise.
class Provider : public support::JSON::ReplyHandler,
                 public std::enable_shared_from_this<Provider>,
                 private boost::noncopyable {
public:
    // The server's context (context.h) outlives every provider; the pointer never changes.
    explicit Provider(Context* context) : context(context) {}
    virtual ~Provider();

    // Handles one incoming message on the main thread. Results and errors go into the exchange,
    // which answers a request exactly once when it is destroyed.
    void process(support::JSON::Exchange& exchange) override = 0;

protected:
    Context* const context;
};

// The base of a method's provider as the binder table (registry.h) holds it: the provider receives
// its method's params already decoded, through process(exchange, params), or process(exchange) for
// a method that reads none. Decoding faults never reach it.
class MethodProvider : private boost::noncopyable {
public:
    // The server's context (context.h) outlives every provider; the pointer never changes.
    explicit MethodProvider(Context* context) : context(context) {}

protected:
    Context* const context;
};

// The deferred part of a request that needs the parsed project (project_facade.h).
using MessageProcessor = compiler::MessageProcessor;

// Call a provider or a processor so that an unexpected exception only fails this one message:
// the request is answered with -32603 and the exception's text, a WARNING record is written, and
// the server goes on with the next message. True when the call returned normally.
bool processGuarded(support::JSON::ReplyHandler& provider, support::JSON::Exchange& exchange);
bool runGuarded(MessageProcessor& processor, support::JSON::Exchange& exchange);

}  // namespace compiler::provider
