// The declaration rows of the built-in math value types: vec2, vec3, vec4, quat, mat4, transform
// and vertex. Each gives its layout (tail offset 0; with the layout tree the numbers under
// "core::Vec2", "core::Mat4" and so on), its fields, its methods in registration order and its
// class documentation. The root declaration runs each once, in the place of its type's slot.
#pragma once

#include "compiler/type_library/declaration.h"

namespace type_library {

const TypeDecl& vec2TypeDeclaration();
const TypeDecl& vec3TypeDeclaration();
const TypeDecl& vec4TypeDeclaration();
const TypeDecl& quatTypeDeclaration();
// The sixteen elements m0 to m15 (column-major) and `translation`, reached through accessors.
const TypeDecl& mat4TypeDeclaration();
const TypeDecl& transformTypeDeclaration();
// The fields, eight accessor-only bone properties, the further name "uv0" and the aliases of
// the position's and the texture coordinate's components.
const TypeDecl& vertexTypeDeclaration();

}  // namespace type_library
