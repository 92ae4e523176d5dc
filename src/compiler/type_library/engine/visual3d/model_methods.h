// The declared methods of the engine class `model` (model.cpp): saving it as a model resource,
// its skeleton and skeleton format, its materials and textures, the bones its vertices were
// skinned to at import time, its mesh, primitive and vertex counts, the supported file extensions
// and the skeleton display. They stand before the generated members in the class's method list.
#pragma once

#include "compiler/type_library/declaration.h"

namespace type_library::model_rows {

// `inline` lets several files include this header and still share one array. A name is no unique
// key here: `num_primitives` and `num_vertices` each appear twice, told apart by the `mesh_index`
// argument. Two kinds of bone index occur: the `skinned_` methods take import-time indices,
// `skeletal_vert_count` takes a skeleton index, and `skeleton_bone_from_skinned_bone` leads from
// the first to the second. Failure results differ by method: with 3 materials,
// `find_material_index` gives 3 for an unknown name, `add_material` gives -1 on an empty model,
// and `skinned_bone_index` gives 4294967295. `skinned_bone_index` alone spells out its symbol,
// which must follow any change of its signature.
inline constexpr MethodDecl kModelMethods[] = {
    // The resource file and the skeleton.
    {.name = "save_as", .result = "bool", .arguments = {{"string", "filename"}},
     .documentation = "Saves the model. Saving is supported only in the model resource format, a runtime format in "
                      "which all data is appended in one binary data object and compressed; it loads fast because "
                      "the meshes need no post-processing. The file name must end in \".kmod\"."},
    {.name = "set_skeleton", .result = "bool", .arguments = {{"string", "filename"}},
     .documentation = "Loads a new skeleton from a \".kskel\" file, or imports one from an \".fbx\" or similar "
                      "file. After an import the skeleton should be saved as well, so that it can be edited as a "
                      "resource."},
    {.name = "set_skeleton_format", .result = "void", .arguments = {{"string", "filename"}},
     .documentation = "Loads and sets the skeleton format resource (\".ksfmt\") of the given file name."},
    {.name = "get_skeleton_format", .result = "string",
     .documentation = "The file name of the skeleton format resource (\".ksfmt\")."},
    {.name = "create_and_save_schema", .result = "void", .arguments = {{"string", "filename"}},
     .documentation = "Creates a new skeleton schema from the existing skeleton and saves it to the file: a "
                      "starting point for new schemas.",
     .attributes = kConstant},
    // Meshes and materials.
    {.name = "num_meshes", .result = "uint32",
     .documentation = "The number of mesh components of the model.",
     .attributes = kConstant},
    {.name = "num_materials", .result = "uint32",
     .documentation = "The number of material components of the model.",
     .attributes = kConstant},
    {.name = "get_material_index", .result = "uint32", .arguments = {{"uint32", "mesh_index"}},
     .documentation = "The index of the material that the mesh uses.",
     .attributes = kConstant},
    {.name = "set_material_index", .result = "void",
     .arguments = {{"uint32", "mesh_index"}, {"uint32", "material_index"}},
     .documentation = "Sets the index of the material that the mesh uses, when both indices are in range."},
    {.name = "find_material_index", .result = "uint32", .arguments = {{"string", "material_name"}},
     .documentation = "The index of the material with that name, or :k:meth:`num_materials()<model.num_materials>` "
                      "when there is none.",
     .attributes = kConstant},
    {.name = "overwrite_material_index", .result = "void",
     .arguments = {{"uint32", "mesh_index"}, {"bool", "overwrite"}},
     .documentation = "True marks the material of the mesh as overwritten from the native source, so that it is "
                      "saved into the resource file on saving; false reloads the material from the source file on "
                      "disk. For tools only."},
    {.name = "is_material_index_overwritten", .result = "bool", .arguments = {{"uint32", "mesh_index"}},
     .documentation = "Whether the material of the mesh is overwritten from the native source. For tools only.",
     .attributes = kConstant},
    {.name = "set_material_origin", .result = "void",
     .arguments = {{"uint32", "material_index"}, {"uint32", "origin"}},
     .documentation = "Sets how the material is treated from now on. From :k:const:`mat_additional<model::"
                      "mat_additional>` to :k:const:`mat_source<model::mat_source>` deletes the material; from "
                      "``mat_source`` to :k:const:`mat_overwritten<model::mat_overwritten>` saves it into the "
                      "resource file, overriding the source file; from ``mat_overwritten`` to ``mat_source`` "
                      "restores it from the source file."},
    {.name = "get_material_origin", .result = "int32", .arguments = {{"uint32", "material_index"}},
     .documentation = "The origin of the material: :k:const:`mat_source<model::mat_source>`, "
                      ":k:const:`mat_overwritten<model::mat_overwritten>` or "
                      ":k:const:`mat_additional<model::mat_additional>`; "
                      ":k:const:`mat_unknown<model::mat_unknown>` for an index out of range.",
     .attributes = kConstant},
    {.name = "add_material", .result = "int32",
     .documentation = "Adds a material marked :k:const:`mat_additional<model::mat_additional>`, which is saved into "
                      "the resource file, and returns its index; -1 when the model is empty."},
    {.name = "get_material_name", .result = "string", .arguments = {{"uint32", "material_index"}},
     .documentation = "The name of the material.",
     .attributes = kConstant},
    {.name = "restore_materials_from_source", .result = "void",
     .documentation = "Removes all overwritten and additional materials and reloads the model. For tools only."},
    {.name = "get_material_filename", .result = "string", .arguments = {{"uint32", "material_index"}},
     .documentation = "The file name of the material; empty for a material that is inlined.",
     .attributes = kConstant},
    {.name = "set_material_filename", .result = "void",
     .arguments = {{"uint32", "material_index"}, {"string", "filename"}},
     .documentation = "Sets the file name of the material and loads the material from that file. With an empty "
                      "file name the current material is copied and inlined."},
    // Textures and colours.
    {.name = "get_texture_filename", .result = "string",
     .arguments = {{"uint32", "material_index"}, {"uint32", "texture_index"}},
     .documentation = "The file name of the texture; the empty string when an index is out of bounds.",
     .attributes = kConstant},
    {.name = "get_diffuse_color", .result = "color", .arguments = {{"uint32", "material_index"}},
     .documentation = "The diffuse colour of the material; black when the index is out of bounds.",
     .attributes = kConstant},
    {.name = "set_texture", .result = "void",
     .arguments = {{"uint32", "material_index"}, {"uint32", "texture_index"}, {"string", "filename"}},
     .documentation = "Changes the file name of the texture of the given material and texture index."},
    {.name = "save_material_as", .result = "bool",
     .arguments = {{"uint32", "material_index"}, {"string", "filename"}},
     .documentation = "Saves the material of the given index to the file; true when it was saved."},
    {.name = "set_diffuse_color", .result = "void", .arguments = {{"uint32", "material_index"}, {"color", "color"}},
     .documentation = "Sets the diffuse colour of the material."},
    // File types.
    {.name = "get_supported_extensions", .result = "string",
     .arguments = {{"bool", "include_resource", "Include the resource extension \".kmod\"."},
                   {"bool", "include_import", "Include the import extensions, such as \".fbx\" and \".km\"."}},
     .documentation = "The supported model file extensions as one text, separated by semicolons, as a file "
                      "choosing dialog takes it, for example \"*.km;*.kma;*.3ds;*.gltf\".",
     .attributes = kStatic},
    {.name = "get_resource_extension", .result = "string",
     .documentation = "The file name extension of the model resource: \".kmod\".",
     .attributes = kStatic},
    {.name = "show_skeleton", .result = "void",
     .arguments = {{"int32", "mode", "The skeleton_mode constant, see above."}},
     .documentation = "Shows or hides a skeleton display for the model: "
                      ":k:const:`skeleton_mode_skin<model::skeleton_mode_skin>` shows the skin only, "
                      ":k:const:`skeleton_mode_bones<model::skeleton_mode_bones>` articulated bones and "
                      ":k:const:`skeleton_mode_matrices<model::skeleton_mode_matrices>` a matrix at each bone, "
                      "whose red, green and blue axes stand for x, y and z."},
    // The bones the vertices were skinned to at import time.
    {.name = "num_skinned_bones", .result = "uint32",
     .documentation = "The number of skinned bones: the bones that the vertices were skinned to at import time, "
                      "not the bones of the skeleton.",
     .attributes = kConstant},
    {.name = "skinned_bone_name", .result = "string", .arguments = {{"uint32", "index"}}, .attributes = kConstant},
    // The engine takes the name by pointer.
    {.name = "skinned_bone_index", .result = "uint32", .arguments = {{"string", "name"}},
     .documentation = "The index of the skinned bone with that name, or the largest uint32 value when there is "
                      "none.",
     .attributes = kConstant,
     .symbol = "__ZNK6engine5model18skinned_bone_indexEP6string"},
    {.name = "skinned_bone_parent", .result = "uint32", .arguments = {{"uint32", "child"}},
     .documentation = "The index of the parent of the skinned bone, or the largest uint32 value when it has none.",
     .attributes = kConstant},
    {.name = "skinned_bone_children", .result = "list", .arguments = {{"uint32", "parent"}},
     .documentation = "The list of the indices of the children of the skinned bone.",
     .attributes = kConstant},
    {.name = "skinned_bind_pose", .result = "mat4", .arguments = {{"uint32", "index"}},
     .documentation = "The bind pose matrix of the skinned bone, in model space.",
     .attributes = kConstant},
    {.name = "skinned_vert_count", .result = "uint32", .arguments = {{"uint32", "index"}},
     .documentation = "The number of vertices skinned to this skinned bone. Not a fast operation.",
     .attributes = kConstant},
    {.name = "skeletal_vert_count", .result = "uint32", .arguments = {{"uint32", "skeletal_index"}},
     .documentation = "The number of vertices skinned to this bone of the skeleton. Not a fast operation.",
     .attributes = kConstant},
    {.name = "skeleton_bone_from_skinned_bone", .result = "uint32", .arguments = {{"uint32", "index"}},
     .documentation = "The index of the skeleton bone for a skinned bone index. The two differ where the vertices "
                      "were reskinned around bones that the skeleton lacks.",
     .attributes = kConstant},
    // Counts of the whole model, and of one mesh.
    {.name = "num_primitives", .result = "uint32",
     .documentation = "The total number of primitives: usually triangles, but possibly a mix of points, lines or "
                      "patch lists.",
     .attributes = kConstant},
    {.name = "num_primitives", .result = "uint32", .arguments = {{"uint32", "mesh_index"}},
     .documentation = "The number of primitives of one mesh.",
     .attributes = kConstant},
    {.name = "num_vertices", .result = "uint32",
     .documentation = "The total number of vertices.",
     .attributes = kConstant},
    {.name = "num_vertices", .result = "uint32", .arguments = {{"uint32", "mesh_index"}},
     .documentation = "The number of vertices of one mesh.",
     .attributes = kConstant},
    {.name = "enum_textures", .result = "list",
     .note = "in 6.7, use :k:meth:`get_texture_filename <model.get_texture_filename>` instead",
     .attributes = kConstant | kRemoved},
};
// Counts rows, not names: the 41 rows hold 39 different names, since both overloads of
// `num_primitives` and of `num_vertices` count, and so does the removed `enum_textures`. By the
// groups of the table the sum is 5 + 14 + 5 + 3 + 9 + 5. When a method is retired in the way of
// `enum_textures`, by adding `kRemoved` and a note, its row stays and the number does not change;
// only adding or deleting a row changes it. The check stands in the header, so it is made in each
// file that includes it, and it says nothing about the contents of a row.
static_assert(std::size(kModelMethods) == 41);

}  // namespace type_library::model_rows
