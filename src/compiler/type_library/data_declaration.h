// The declaration rows of the built-in value type `data`.
#pragma once

#include "compiler/type_library/declaration.h"

namespace type_library {

// Layout (24 bytes, alignment 8, tail offset 0; with the layout tree the numbers under
// "core::Data"), 23 value-kind constants and 201 methods in registration order (40 of them
// removed accessors). The root declaration runs it once, in the place of the `data` slot.
const TypeDecl& dataTypeDeclaration();

}  // namespace type_library
