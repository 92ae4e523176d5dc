// Which provider class serves which protocol method.
#include "compiler/server/provider/registry.h"

#include <string_view>

#include "compiler/server/provider/initialize.h"
#include "compiler/server/provider/lifecycle.h"

namespace compiler::provider {

namespace {

template <typename P>
std::shared_ptr<Provider> make(Server* server) {
    return std::make_shared<P>(server);
}

struct Entry {
    std::string_view method;
    std::shared_ptr<Provider> (*create)(Server*);
};

// The methods this build serves. The document handlers ("textDocument/did*"), the requests that
// need the analysed project ("textDocument/hover", "textDocument/completion", ...) and the
// workspace methods join this table with the analysis; until then the server answers them with
// the state's default error.
constexpr Entry kProviders[] = {
    {"$/cancelRequest", &make<CancelRequest>},
    {"initialize", &make<Initialize>},
    {"initialized", &make<Initialized>},
    {"shutdown", &make<Shutdown>},
    {"window/workDoneProgress/cancel", &make<Window_WorkDoneProgress_Cancel>},
};

}  // namespace

std::shared_ptr<Provider> createProvider(const core::String& method, Server* server) {
    const std::string_view name(method.data(), method.size());
    for (const Entry& entry : kProviders)
        if (entry.method == name) return entry.create(server);
    // "exit" changes the state only; other methods wait for the providers of later work.
    return nullptr;
}

}  // namespace compiler::provider
