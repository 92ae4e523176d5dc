// The declaration rows of the built-in value type `uuid`.
#pragma once

#include "compiler/type_library/declaration.h"

namespace type_library {

// Layout (16 bytes, alignment 8, tail offset 0; with the layout tree the numbers under
// "core::Uuid"), the two 64-bit halves as fields, ten variant and version constants and 33
// methods in registration order, and the class documentation. The root declaration runs it once,
// in the place of the `uuid` slot.
const TypeDecl& uuidTypeDeclaration();

}  // namespace type_library
