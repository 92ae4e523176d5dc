// The declaration rows of the built-in value type `xml_node`.
#pragma once

#include "compiler/type_library/declaration.h"

namespace type_library {

// Layout (16 bytes, alignment 8, tail offset 0; with the layout tree the numbers under
// "core::XMLNode"), 36 constants (parse flags, generation flags, node kinds) and 80 methods in
// registration order, one of them removed; no class documentation. The root declaration runs it
// once, in the place of the `xml_node` slot.
const TypeDecl& xmlNodeTypeDeclaration();

}  // namespace type_library
