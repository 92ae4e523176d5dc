// The root declaration: what the registry is built from (the built-in names, aliases, ids,
// global constants and functions, every type declaration and the rendering of "stdlib.k"), and
// the process's registry made from it.
#pragma once

#include <vector>

#include "compiler/type_library/declaration.h"
#include "compiler/type_library/type_library.h"

namespace type_library {

// The engine's declarations as the registry takes them.
const TypeLibraryImpl::EngineDeclarations& engineDeclarations();

// Every type declaration of the declaration units, in the units' list order.
std::vector<const TypeDecl*> typeDeclarations();

}  // namespace type_library
