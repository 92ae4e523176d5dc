// The declaration of the engine class `mesh`: a visual 3D object whose geometry a script builds
// from vertices, triangle by triangle and quad by quad, with normals and tangents that the engine
// can compute for it. Polygons went from the engine; their methods stay declared as removed ones
// so that scripts still calling them learn why they fail.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr uint32_t kSetter = PropertyFlag::Setter;

// Two one-byte switches where the visobj part ends.
constexpr PropertyDecl kMeshProperties[] = {
    {.name = "calculate_normals", .type = "bool", .offset = 736, .flags = kSetter,
     .documentation = "When true, the normals of the mesh are computed automatically; they override any normals "
                      "given in the vertex data.\n\nDefault: False"},
    {.name = "calculate_tangents", .type = "bool", .offset = 737, .flags = kSetter,
     .documentation = "When true, the tangents and binormals of the mesh are computed automatically; they "
                      "override any given in the vertex data.\n\nDefault: False"},
};

constexpr const char kNoPolygons[] = "in 5.20 because there are no polygons any more.";
constexpr auto kRemovedVariadic = kRemoved | kVariadic;

constexpr MethodDecl kMeshMethods[] = {
    {.name = "clear", .result = "void",
     .documentation = "Removes the whole contents of the mesh: ::\n\n"
                      " shape.clear()\n"
                      " expect_equal(0, shape.triangles_length())\n"
                      " expect_equal(0, shape.quads_length())\n"
                      " expect_equal(0, shape.polygons_length())"},
    {.name = "clear_triangles", .result = "void",
     .documentation = "Removes all triangles of the mesh: ::\n\n"
                      " shape.clear_triangles()\n"
                      " expect_equal(0, shape.triangles_length())"},
    {.name = "clear_quads", .result = "void",
     .documentation = "Removes all quads of the mesh: ::\n\n"
                      " shape.clear_quads()\n"
                      " expect_equal(0, shape.quads_length())"},
    {.name = "triangles_length", .result = "uint32", .documentation = "The number of triangles in the mesh."},
    {.name = "quads_length", .result = "uint32", .documentation = "The number of quads in the mesh."},
    {.name = "add_triangle", .result = "int32", .arguments = {{"vertex", "v0"}, {"vertex", "v1"}, {"vertex", "v2"}}},
    {.name = "update_triangle", .result = "bool",
     .arguments = {{"uint32", "index"}, {"vertex", "v0"}, {"vertex", "v1"}, {"vertex", "v2"}}},
    {.name = "remove_triangle", .result = "bool", .arguments = {{"uint32", "index"}}},
    {.name = "add_quad", .result = "int32",
     .arguments = {{"vertex", "v0"}, {"vertex", "v1"}, {"vertex", "v2"}, {"vertex", "v3"}}},
    {.name = "update_quad", .result = "bool",
     .arguments = {{"uint32", "index"}, {"vertex", "v0"}, {"vertex", "v1"}, {"vertex", "v2"}, {"vertex", "v3"}}},
    {.name = "remove_quad", .result = "bool", .arguments = {{"uint32", "index"}}},
    // The polygon methods of earlier versions.
    {.name = "clear_polygons", .result = "void", .note = kNoPolygons, .attributes = kRemoved},
    {.name = "polygons_length", .result = "void", .note = kNoPolygons, .attributes = kRemoved},
    {.name = "add_polygon", .result = "void", .arguments = {{"vertex", "v"}}, .note = kNoPolygons,
     .attributes = kRemovedVariadic},
    {.name = "update_polygon", .result = "void", .arguments = {{"uint32", "index"}, {"vertex", "v"}},
     .note = kNoPolygons, .attributes = kRemovedVariadic},
    {.name = "remove_polygon", .result = "void", .arguments = {{"uint32", "index"}}, .note = kNoPolygons,
     .attributes = kRemoved},
};

constexpr TypeDecl kMesh{
    .name = "mesh",
    .size = 800,
    .alignment = 16,
    .tail = 800,
    .vTableTail = 224,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kMeshProperties,
    .methods = kMeshMethods,
};

}  // namespace

constexpr std::span<const TypeDecl> units::mesh{&kMesh, 1};

}  // namespace type_library
