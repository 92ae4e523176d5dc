// The server uses both layers beside each other below it, and names the providers' classes.
#include "compiler/token.h"
#include "support/json/record.h"

namespace compiler::provider {
class Provider;
}  // namespace compiler::provider
