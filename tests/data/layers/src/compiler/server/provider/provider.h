// A provider header.
#pragma once

#include "compiler/server/session.h"

namespace compiler::provider {

class Provider {
public:
    virtual ~Provider() = default;
};

}  // namespace compiler::provider
