// TEMPORARY stand-ins so that the scheduling and the change analysis link before the project
// reparse and the code resolution are merged; deleted at that merge. Not working features.
#include "compiler/server/server.h"

namespace compiler {

// Stand-in: the real reparse rebuilds the analysis; this one only marks it current.
void Server::reparseProjectNow() { parsed = true; }

}  // namespace compiler
