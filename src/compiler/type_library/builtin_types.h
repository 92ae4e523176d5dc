// The declaration rows of the built-in special types, the scalar types and the removed engine
// classes.
#pragma once

#include <span>

#include "compiler/type_library/declaration.h"

namespace type_library {

// __call_stack_point, __charptr, __delayed_call, __voidptr, __vtableptr.
std::span<const TypeDecl> specialTypeDeclarations();
// bool, int8 … int64, uint8 … uint64, real32, real64: size, limit constants, documentation.
std::span<const TypeDecl> scalarTypeDeclarations();
// The eighteen classes the engine no longer has, each with its removal note.
std::span<const TypeDecl> removedClassDeclarations();

}  // namespace type_library
