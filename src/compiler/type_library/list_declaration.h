// The declaration rows of the built-in value type `list`.
#pragma once

#include "compiler/type_library/declaration.h"

namespace type_library {

// Layout (16 bytes, alignment 8, tail offset 0; with the layout tree the numbers under
// "core::List"), 92 methods in registration order and the class documentation; no properties or
// constants. The root declaration runs it once, in the place of the `list` slot.
const TypeDecl& listTypeDeclaration();

}  // namespace type_library
