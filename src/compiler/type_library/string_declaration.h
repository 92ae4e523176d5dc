// The declaration rows of the built-in value type `string`.
#pragma once

#include "compiler/type_library/declaration.h"

namespace type_library {

// Layout (16 bytes, alignment 8, tail offset 0; with the layout tree the numbers under
// "core::String"), 55 constants and 278 methods in registration order, and the class
// documentation. The root declaration runs it once, in the place of the `string` slot.
const TypeDecl& stringTypeDeclaration();

}  // namespace type_library
