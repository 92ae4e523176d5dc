// Providers reach the server through the editor's session; they may name their own layer's
// classes and the session's by forward declaration.
#include "compiler/server/session.h"

namespace compiler {
class Session;
namespace provider {
class Provider;
}  // namespace provider
}  // namespace compiler
