// The declaration of the engine class `model`: a 3D model loaded from a model resource or an
// imported file, with its skeleton, its default animation player and map, the load flags of the
// import, the skeleton display modes and the origins of its materials, and the events around its
// animation. Two settings are plain fields after the visobj part; the file, the skeleton and the
// animation objects go through the engine. Its declared methods are in model_methods.h. Scripts
// make models, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/engine/visual3d/model_methods.h"

namespace type_library {
namespace {

// For settings a script can read and write but that have no field of their own here: `filename`
// and `animation_map` use it, and neither row gives an offset. The access itself has an effect
// that a plain store would lack: by their texts, setting `filename` loads the model, and assigning
// `animation_map` again carries a changed file name into the model resource. A row that gets an
// `.offset` describes a field instead, as `async_textures` and `copy_animation` do, and carries
// none of these flags.
constexpr uint32_t kThroughTheEngine = PropertyFlag::AccessorOnly | PropertyFlag::Getter | PropertyFlag::Setter;
// The counterpart for `skeleton` and `animation_player`: it leaves `Setter` out and puts
// `ReadOnly` in, so a script can fetch these objects but not replace them by assignment. The
// skeleton is replaced through the method `set_skeleton` instead. Keep the two bits in step when
// changing a row's access: a property that becomes writable should move to the other set as a
// whole, because adding `Setter` here would leave it marked read-only as well.
constexpr uint32_t kReadThroughTheEngine = PropertyFlag::ReadOnly | PropertyFlag::AccessorOnly | PropertyFlag::Getter;

// The two rows with an offset must match the memory layout of the engine class. `async_textures`
// takes the byte at 736, where `mesh` also puts its first own field, and `copy_animation` follows
// at 744, the next multiple of 8, so the seven bytes between are not described by any row. Both
// offsets lie below the size of 880 given in `kModel`. The designated initializers have to follow
// the member order of `PropertyDecl` (offset, then flags, then documentation), or the row does not
// compile.
constexpr PropertyDecl kModelProperties[] = {
    {.name = "filename", .type = "string", .flags = kThroughTheEngine,
     .documentation = "Setting it loads the model synchronously from that file: usually a model resource "
                      "(\".kmod\") file, or any file with an extension that "
                      ":k:meth:`get_supported_extensions()<model.get_supported_extensions>` returns."},
    {.name = "async_textures", .type = "bool", .offset = 736,
     .documentation = "Default: false\n\nWhen set, the textures of the model load asynchronously, and the model may "
                      "show without them until they arrive. The feature is not ready for release code yet."},
    {.name = "copy_animation", .type = "model", .offset = 744,
     .documentation = "Another model whose skeleton, and so its animation, this model copies; the skeleton of the "
                      "other model must be compatible. It saves the processor cost of animating a model that shows "
                      "exactly the same animation as the other one."},
    {.name = "skeleton", .type = "skeleton", .flags = kReadThroughTheEngine,
     .documentation = "The skeleton object of the model; not null when the model is skinned."},
    {.name = "animation_player", .type = "animation_player", .flags = kReadThroughTheEngine,
     .documentation = "The default animation player; not null when the model has a skeleton."},
    {.name = "animation_map", .type = "animation_map", .flags = kThroughTheEngine,
     .documentation = "The default animation map; not null when the model has a skeleton. After changing the file "
                      "name of the map, assign the map to this property again, so that the change reaches the "
                      "model resource and is saved in its \".kmod\" file."},
};

// The four slots after those of visobj, declared out of slot order.
constexpr MethodDecl kModelEvents[] = {
    {.name = "on_skeleton_assigned", .result = "void",
     .documentation = "Called as soon as a skeleton has been created and assigned: the moment to configure root "
                      "motion and other skeleton state. It is not called from the regular event processing loop "
                      "but at once, because that state must be set before the first frame is processed with it.",
     .vTableOffset = 224},
    {.name = "on_animation_event", .result = "void",
     .arguments = {{"string", "name", "The name of the event"},
                   {"real32", "frame", "The frame it happened on (for subframe precision, if desired)"}},
     .documentation = "An event placed in an animation has been reached.", .vTableOffset = 240},
    {.name = "on_pre_animate", .result = "void",
     .documentation = "Called before all animation: the moment to set the state of the model for animating. Only "
                      "for a model with a skeleton.",
     .vTableOffset = 232},
    {.name = "on_post_animate", .result = "void",
     .documentation = "Called after all animation and inverse kinematics: the moment to react to the animation. "
                      "Only for a model with a skeleton.",
     .vTableOffset = 248},
};

// The load flags are single bits that combine by bitwise or; the material origins carry no text.
constexpr auto flag = int32Constant;
// A second short name beside `flag`, because the origins are unsigned: `set_material_origin` takes
// its `origin` argument as uint32, while `show_skeleton` takes its mode as int32 and the modes are
// therefore made with `flag`. `get_material_origin` is declared with an int32 result, and the
// values 0 to 3 read the same in both types. These calls pass only a name and a value, so the rows
// have no description.
constexpr auto origin = uint32Constant;
// Three sets of numbers share this table, and a value has meaning only within its own set: 1 is
// `calc_tangent_space`, `skeleton_mode_bones` and `mat_overwritten`. The load flags run from 1 to
// 8192, doubling each time, so a sum stays unambiguous: `triangulate` with `gen_smooth_normals` is
// 4 | 8 = 12. A further load flag would need the next free bit, 16384. The skeleton modes and the
// origins count up from 0 and are alternatives, not bits; they must not be combined, although the
// modes are made with `flag` too.
constexpr ConstantDecl kModelConstants[] = {
    flag("calc_tangent_space", 1,
         "Load flag: for a model with normals, calculates tangent and binormal data (useful for normal mapping)."),
    flag("join_identical_vertices", 2, "Load flag: collapses identical vertices together."),
    flag("triangulate", 4,
         "Load flag: triangulates polygons with more than 3 edges; point and line primitives stay as they are."),
    flag("gen_smooth_normals", 8, "Load flag: generates smooth per-vertex normals for meshes that supply no normal "
                                  "data."),
    flag("split_large_meshes", 16,
         "Load flag: splits meshes so that no mesh component has more than 65535 vertices, because index buffers are "
         "16 bits wide. A component may still have more than 65535 triangles."),
    flag("pre_transform_vertices", 32,
         "Load flag, off by default and applied automatically to a model without animations. When given, the "
         "animations are removed and the model is transformed into its default skeletal position, most likely the T "
         "pose."),
    flag("limit_bone_weights", 64,
         "Load flag: at most 4 bones affect a vertex, the limit of hardware skinning in the engine."),
    flag("improve_cache_locality", 128,
         "Load flag: improves the average post-transform vertex cache miss ratio. Slow, but recommended for large "
         "models, because it may shorten the rendering time."),
    flag("remove_redundant_materials", 256,
         "Load flag: merges materials with the same properties. Exporters often repeat a material, and material "
         "names are discarded, so nothing speaks against it."),
    flag("fix_infacing_normals", 512,
         "Load flag: fixes normals that are flipped and point inwards. Not always right, but recommended anyway."),
    flag("find_invalid_data", 1024,
         "Load flag: searches and removes invalid data, such as invalid normals, before they are generated again (if "
         "that is enabled). Use it with caution: all vertex normals are removed when a single one has zero length, "
         "which is common."),
    flag("gen_uv_coords", 2048,
         "Load flag: generates non-UV mappings for texture coordinates. Coordinates are best baked in the modelling "
         "tool; this flag should always be used."),
    flag("optimize_meshes", 4096, "Load flag: reduces the number of draw calls."),
    flag("optimize_graph", 8192, "Load flag: collapses and joins redundant nodes of the scene."),
    flag("skeleton_mode_skin", 0,
         "Skeleton display mode of :k:meth:`show_skeleton()<model.show_skeleton>`: shows the skin and hides the "
         "skeleton."),
    flag("skeleton_mode_bones", 1,
         "Skeleton display mode: an articulated skeleton; end bones get the length and direction of their parent."),
    flag("skeleton_mode_matrices", 2,
         "Skeleton display mode: a three-axis matrix at each bone, the red, green and blue axes standing for x, y "
         "and z."),
    origin("mat_source", 0),
    origin("mat_overwritten", 1),
    origin("mat_additional", 2),
    origin("mat_unknown", 3),
};
// The sum of the three sets: 14 load flags, 3 skeleton modes and 4 material origins. The array
// takes its length from its initializer, so a row dropped or added by accident would otherwise
// compile unnoticed; here it stops the build until the number is changed on purpose. Only the
// count is checked: a wrong value or a doubled name passes.
static_assert(std::size(kModelConstants) == 21);

// The numbers depend on each other and on the tables above. The size 880 is 55 times the alignment
// 16, and `.tail` equals the size, as in `mesh`. The events fill the slots 224, 232, 240 and 248,
// eight bytes apart, so `.vTableTail` is 248 + 8 = 256; a fifth event at 256 would move it to 264.
// In the sample within the text, each `path_index` counts from 0 into its list: texture index 2
// means "character_diffuse.png" and skeleton format index 1 means "character.ksfmt". Reordering a
// sample list therefore means renumbering the indices.
constexpr TypeDecl kModel{
    .name = "model",
    .size = 880,
    .alignment = 16,
    .tail = 880,
    .vTableTail = 256,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kModelProperties,
    .constants = kModelConstants,
    .methods = model_rows::kModelMethods,
    .events = kModelEvents,
    .documentation =
        "Object that represents a 3d model. Is usually imported from an .fbx, .gltf or other file using the "
        ":program:`model converter`.\n\n"
        "If skinned, contains a :k:class:`skeleton <skeleton>`, a default "
        ":k:class:`animation_player <animation_player>` and a default :k:class:`animation_map <animation_map>`\n\n"
        "A model resource file (.kmod) looks like the sample below. The comments describe the members; they are "
        "not allowed in the JSON files themselves.\n\n"
        ".. _model_resource:\n\n"
        ".. code-block:: yaml\n\n"
        "    {\n"
        "        // The version of the resource format.\n"
        "        \"version\": 0,\n"
        "        // The source files: the model file and the skeleton format file.\n"
        "        \"dependencies\": [\n"
        "            \"character.fbx\",\n"
        "            \"character.ksfmt\"\n"
        "        ],\n"
        "        // The resource files: the skeleton, the animation map and the texture images. Required, but may\n"
        "        // be empty.\n"
        "        \"paths\": [\n"
        "            \"character.kskel\",\n"
        "            \"character.kamap\",\n"
        "            \"character_diffuse.png\"\n"
        "        ],\n"
        "        // The source file, as an index into \"dependencies\".\n"
        "        \"source_file\": {\n"
        "            \"path_index\": 0\n"
        "        },\n"
        "        // Optional: the skeleton, as an index into \"paths\".\n"
        "        \"skeleton\": {\n"
        "            \"path_index\": 0\n"
        "        },\n"
        "        // Optional: the skeleton format, which maps one skeleton format (names and rotations) to the\n"
        "        // wanted one, as an index into \"dependencies\".\n"
        "        \"skeleton_format\": {\n"
        "            \"path_index\": 1\n"
        "        },\n"
        "        // Optional: the animation map, as an index into \"paths\".\n"
        "        \"animation_map\": {\n"
        "            \"path_index\": 1\n"
        "        },\n"
        "        // Optional: textures that override the textures named in the source file.\n"
        "        \"textures\": [\n"
        "            {\n"
        "                \"mesh_component\": 0,\n"
        "                \"texture_index\": 0,\n"
        "                \"path_index\": 2\n"
        "            }\n"
        "        ],\n"
        "        // Optional: the load flags. An empty array means the default flags; a non-empty one replaces\n"
        "        // them.\n"
        "        \"load_flags\": []\n"
        "    }\n\n"
        "Skeleton Format Resource\n"
        "------------------------\n\n"
        "A skeleton format resource converts the bone names and transforms of the source animation or model file "
        "into the wanted bone names and transforms, for example to animate the skeleton of one studio with "
        "animations authored for another. These corrections are applied after all "
        ":k:class:`animation_builders <animation_builder>` have been run.\n\n"
        "This correction transform is multiplied by the source animation bone transform, and the result is the "
        "destination bone transform. The correction is a rotation only, without an offset, given either as euler "
        "angles or as a set of axis substitutions. The transform is used for the named bone and all its children "
        "until a descendant specifies a different one.\n\n"
        ".. code-block:: yaml\n\n"
        "    {\n"
        "        \"version\": 0,\n"
        "        \"dependencies\": [],\n"
        "        \"paths\": [],\n"
        "        \"conversions\": [\n"
        "            {\n"
        "                // The name of the bone.\n"
        "                \"bone_name\": \"hips\",\n"
        "                // The name of the bone in the source file.\n"
        "                \"source_name\": \"Hips\",\n"
        "                // Three euler angles in degrees, applied about the bone itself in the engine's\n"
        "                // standard z, y, x order.\n"
        "                \"rotation\": [0, 90, 0],\n"
        "                // Or: where each of the bone's axes goes, from \"X\", \"Y\" and \"Z\", each optionally\n"
        "                // negated with \"-\".\n"
        "                \"transform_axes\": [\"X\", \"-Z\", \"Y\"],\n"
        "                // True when absent; false limits the transform to the bone itself.\n"
        "                \"apply_to_descendants\": true\n"
        "            }\n"
        "        ]\n"
        "    }\n\n"
        "Generic properties\n"
        "------------------\n\n"
        "The :k:prop:`size<visobj.size>` property is set to the native size when a file is loaded, but changing "
        "``size`` does not change how the model is displayed. The native size is the difference between "
        ":k:prop:`model_space_max<visobj.model_space_max>` and :k:prop:`model_space_min<visobj.model_space_min>` "
        "of the mesh, computed from the mesh alone, without any skeleton or animation.",
};

}  // namespace

// This is the way out of the file: `kModel` sits in the unnamed namespace, so other files cannot
// name it and reach it through this span. The definition stands after that namespace closes,
// because a qualified name such as `units::model` can be defined only in a namespace that encloses
// `units`. The span owns nothing; it stays valid because `kModel` has static storage duration. Its
// length of 1 is written by hand and must match the single object behind the pointer. Being
// constexpr, it is ready before any dynamic initialization runs.
constexpr std::span<const TypeDecl> units::model{&kModel, 1};

}  // namespace type_library
