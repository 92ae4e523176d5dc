// The declaration rows of the built-in value type `color`.
#pragma once

#include "compiler/type_library/declaration.h"

namespace type_library {

// Layout (4 bytes, alignment 1, tail offset 0; with the layout tree the numbers under
// "core::Color"), the channels r, g, b, a with the alias alpha, 149 named colour constants and 28
// methods in registration order. The root declaration runs it once, in the place of the `color`
// slot.
const TypeDecl& colorTypeDeclaration();

}  // namespace type_library
