// TEMPORARY: stands in for the resolution of the open documents until that part is merged; it
// resolves nothing. Tests must not depend on its behaviour.
#include "compiler/server/server.h"

namespace compiler {

void Server::resolveOpenDocuments() {}

}  // namespace compiler
