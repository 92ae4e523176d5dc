// The editor's session, beside the project below the providers. It may not name a provider, even
// by a forward declaration.
#pragma once

#include "compiler/token.h"

namespace compiler {

namespace provider {
class Provider;
}  // namespace provider

class Session {
public:
    provider::Provider* asker = nullptr;
};

}  // namespace compiler
