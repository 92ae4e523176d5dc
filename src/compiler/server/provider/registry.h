// Which provider class serves which protocol method.
#pragma once

#include <memory>

#include "core/string.h"

namespace compiler {
class Server;
}

namespace compiler::provider {

class Provider;

// A new provider object serving `method`, made for `server`; empty when this build has no
// provider for the method (the server then leaves the method out of its registry, so it gets the
// state's default error). "exit" has no provider: its state change is all it does.
std::shared_ptr<Provider> createProvider(const core::String& method, Server* server);

}  // namespace compiler::provider
