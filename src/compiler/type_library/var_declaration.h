// The declaration rows of the built-in value type `var`.
#pragma once

#include "compiler/type_library/declaration.h"

namespace type_library {

// Layout (40 bytes, alignment 8, tail offset 0; with the layout tree the numbers under
// "core::Var") and 135 methods in registration order: element access, type queries, JSON, the
// removed `typeof`, the operators, assignment and construction from every held type, compound
// assignments and the conversions; no class documentation. The root declaration runs it once, in
// the place of the `var` slot.
const TypeDecl& varTypeDeclaration();

}  // namespace type_library
