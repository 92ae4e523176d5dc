// compiler::Server: the resolution of method bodies, forwarded to the current analysis. The
// lookups in the editor links are the analysis's own; nothing on the server forwards to them.
#include <string>

#include "compiler/server/analysis/analysis.h"
#include "compiler/server/server.h"

namespace compiler {

void ServerProject::resolveOne(const std::string& path) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::resolveOne");
    m_analysis->resolveOne(path);
}

void ServerProject::resolvePassive() {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::Server::resolvePassive");
    m_analysis->resolvePassive();
}

}  // namespace compiler
