// The declaration rows of the built-in value type `map`.
#pragma once

#include "compiler/type_library/declaration.h"

namespace type_library {

// Layout (32 bytes, alignment 8, tail offset 0; with the layout tree the numbers under
// "core::Map"), the property `sorted`, 86 methods in registration order (two of them removed) and
// the class documentation. The root declaration runs it once, in the place of the `map` slot.
const TypeDecl& mapTypeDeclaration();

}  // namespace type_library
