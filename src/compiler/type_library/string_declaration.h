// The declaration rows of the built-in value type `string`.
#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "compiler/type_library/declaration.h"

namespace type_library {

// Layout (16 bytes, alignment 8, tail offset 0), 55 constants and 278 methods in registration
// order, and the class documentation.
const TypeDecl& stringTypeDeclaration();

// Runs the declaration on the class of the `string` slot; the layout numbers come from the tree
// under "core::String" when `useLayoutTree`.
void declareString(bool useLayoutTree, const boost::property_tree::ptree& layoutTree);

}  // namespace type_library
