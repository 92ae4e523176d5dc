// The declaration rows of the built-in value type `datetime`.
#pragma once

#include "compiler/type_library/declaration.h"

namespace type_library {

// Layout (16 bytes, alignment 8, tail offset 0; with the layout tree the numbers under
// "core::DateTime"), 36 constants and 152 methods in registration order (43 of them removed), and
// the class documentation. The root declaration runs it once, in the place of the `datetime`
// slot.
const TypeDecl& datetimeTypeDeclaration();

}  // namespace type_library
