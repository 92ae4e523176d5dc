// The declaration of the engine class `skeleton`: the bones of a skinned model, addressed by index,
// and the coordinator of the model's animators. Scripts query the hierarchy, read and set bone
// transforms in local or model space, switch root motion, query animations and preview them; the
// animated time is read (and set) through the engine. Scripts make skeletons, so the runner adds the
// generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Two kinds of row share this table. Rows with an offset are read straight from the object: tempo
// is a four-byte real at 288, so it fills 288 to 291, and is_paused and is_debugging take the
// single bytes 292 and 293. These numbers must agree with the engine's own layout, since a wrong
// one would read a neighbouring field. The two time values carry AccessorOnly and no offset, so
// they are reached by calls and not by an address. animation_seconds has both Getter and Setter
// and can be used to scrub; animation_delta_seconds pairs ReadOnly with a Getter alone, so a
// script cannot assign it.
constexpr PropertyDecl kSkeletonProperties[] = {
    {.name = "tempo", .type = "real32", .offset = 288, .documentation = "Scales animation time by this value."},
    {.name = "is_paused", .type = "bool", .offset = 292, .documentation = "Pauses animation time."},
    {.name = "animation_seconds", .type = "real64",
     .flags = PropertyFlag::AccessorOnly | PropertyFlag::Getter | PropertyFlag::Setter,
     .documentation = "The accumulated time the skeleton has been animated. Pauses with pause and slows with tempo."},
    {.name = "animation_delta_seconds", .type = "real64",
     .flags = PropertyFlag::ReadOnly | PropertyFlag::AccessorOnly | PropertyFlag::Getter,
     .documentation = "The delta seconds used last for the skeleton. Pauses with pause and slows with tempo.\n"
                      "Only valid during the skeleton poll cycle. Will be zero afterwards if paused.\n"
                      "Beware, could be negative if scrubbing backwards."},
    {.name = "is_debugging", .type = "bool", .offset = 293,
     .documentation = "Am I currently being viewed in the :ref:`Model Converter <library-model-converter>`. "
                      ":k:class:`Animators<animator>` with :k:prop:`debug_disabled<animator.debug_disabled>` set true "
                      "will be disabled."},
};

// Only bone_index and set_bone_matrix spell out a symbol, because the engine takes their string
// and matrix by pointer: the P in P6string and P4mat4 says so, and the number before each name is
// its length, as in 10bone_index. The K in ZNK marks a const member and goes with kConstant on
// bone_index; set_bone_matrix has neither, so attribute and symbol must change together. Failure
// values differ by row: a failed bone lookup gives uint::max, 4294967295, to be tested before it
// is used as an index, an unknown animation length gives -1, and the preview fractions give 0,
// which is also a valid position.
constexpr MethodDecl kSkeletonMethods[] = {
    // The resource.
    {.name = "get_filename", .result = "string", .documentation = "Returns the filename of the skeleton resource.",
     .attributes = kConstant},
    {.name = "get_descriptor", .result = "string",
     .documentation = "Returns the descriptor of the skeleton resource, usually a filename or saying its inlined.",
     .attributes = kConstant},
    {.name = "is_inlined_resource", .result = "bool", .documentation = "Returns if the resource is inlined or not.",
     .attributes = kConstant},
    // The bone hierarchy; a name is passed to the engine by pointer.
    {.name = "num_bones", .result = "uint32", .documentation = "Return the number of bones."},
    {.name = "bone_name", .result = "string", .arguments = {{"uint32", "index"}}, .attributes = kConstant},
    {.name = "bone_index", .result = "uint32", .arguments = {{"string", "name"}},
     .documentation = "Return the bone index for this bone name, or uint::max if not found.", .attributes = kConstant,
     .symbol = "__ZNK6engine8skeleton10bone_indexEP6string"},
    {.name = "bone_parent", .result = "uint32", .arguments = {{"uint32", "child"}},
     .documentation = "Return the bone index for the parent of this bone, or uint::max if not found.",
     .attributes = kConstant},
    {.name = "bone_children", .result = "list", .arguments = {{"uint32", "parent"}},
     .documentation = "Returns a list of child bone indices for this parent bone.", .attributes = kConstant},
    // The bone transforms; the model-space matrix is passed to the engine by pointer.
    {.name = "get_bone_matrix", .result = "mat4", .arguments = {{"uint32", "bone_index"}},
     .documentation = "Return the model space matrix for this bone."},
    {.name = "set_bone_matrix", .result = "void", .arguments = {{"uint32", "bone_index"}, {"mat4", "matrix"}},
     .documentation = "Sets the model space matrix for this bone. It works by back-computing a local matrix for the "
                      "bone and setting that and the actual model space matrix.",
     .symbol = "__ZN6engine8skeleton15set_bone_matrixEjP4mat4"},
    {.name = "get_local_rotation", .result = "quat", .arguments = {{"uint32", "bone_index"}},
     .documentation = "Returns the local space (relative to its parent) rotation quaternion."
                      " We separate these methods because they are stored in SIMD SOA and are expensive to get/set.",
     .attributes = kConstant},
    {.name = "set_local_rotation", .result = "void", .arguments = {{"uint32", "bone_index"}, {"quat", "rotation"}},
     .documentation = "Sets the local space (relative to its parent) rotation quaternion."
                      " We separate these methods because they are stored in SIMD SOA and are expensive to get/set."},
    {.name = "get_local_translation", .result = "vec3", .arguments = {{"uint32", "bone_index"}},
     .documentation = "Returns the local space (relative to its parent) translation vec3."
                      " We separate these methods because they are stored in SIMD SOA and are expensive to get/set.",
     .attributes = kConstant},
    {.name = "set_local_translation", .result = "void",
     .arguments = {{"uint32", "bone_index"}, {"vec3", "translation"}},
     .documentation = "Sets the local space (relative to its parent) translation vec3."
                      " We separate these methods because they are stored in SIMD SOA and are expensive to get/set."},
    {.name = "get_local_scale", .result = "vec3", .arguments = {{"uint32", "bone_index"}},
     .documentation = "Returns the local space (relative to its parent) scale vec3."
                      " We separate these methods because they are stored in SIMD SOA and are expensive to get/set.",
     .attributes = kConstant},
    {.name = "set_local_scale", .result = "void", .arguments = {{"uint32", "bone_index"}, {"vec3", "scale"}},
     .documentation = "Sets the local space (relative to its parent) scale vec3."
                      " We separate these methods because they are stored in SIMD SOA and are expensive to get/set."},
    {.name = "set_local_transform", .result = "void", .arguments = {{"uint32", "bone_index"}, {"transform", "xfm"}},
     .documentation = "Sets the local space (relative to its parent) transform."},
    {.name = "get_local_transform", .result = "transform", .arguments = {{"uint32", "bone_index"}},
     .documentation = "Returns the local space (relative to its parent) transform.", .attributes = kConstant},
    // The default pose and the constraint.
    {.name = "get_default_pose", .result = "mat4", .arguments = {{"uint32", "bone_index"}},
     .documentation = "Returns the model space default pose matrix.", .attributes = kConstant},
    {.name = "get_local_default_pose_translation", .result = "vec3", .arguments = {{"uint32", "bone_index"}},
     .documentation = "Returns the local (i.e., relative to its parent bone) default pose translation of this bone.",
     .attributes = kConstant},
    {.name = "get_local_default_pose", .result = "mat4", .arguments = {{"uint32", "bone_index"}},
     .documentation = "Returns the local (i.e., relative to its parent bone) default pose of this bone.",
     .attributes = kConstant},
    {.name = "set_constraint", .result = "void", .arguments = {{"uint32", "bone_index"}, {"bool", "model_space"}},
     .documentation = "Sets the bone to be either model space or local space constrained, keeps existing local or "
                      "model space transform/matrix."},
    // Debugging and root motion.
    {.name = "bone_size", .result = "real32", .arguments = {{"uint32", "index"}},
     .documentation = "Return a bone diameter given the index, for debugging.", .attributes = kConstant},
    {.name = "get_animation_debugging", .result = "list",
     .documentation = "Returns a debugging list for all the animation state.", .attributes = kConstant},
    {.name = "enable_root_motion", .result = "void", .arguments = {{"bool", "enable"}},
     .documentation = "Enable or disable root motion. Root motion means the character can walk itself around, "
                      "following its root bone."},
    {.name = "reset_root_motion", .result = "void",
     .documentation = "If root motion is enabled, resets it, to get a new reading on how the base should be offset."},
    {.name = "is_root_motion_enabled", .result = "bool",
     .documentation = "Returns whether root motion is enabled or not.", .attributes = kConstant},
    // Animations and files.
    {.name = "enum_animation_keys", .result = "list",
     .documentation = "Returns a list of all the animation keys across all the :k:class:`animation_maps "
                      "<animation_map>`.",
     .attributes = kConstant},
    {.name = "get_animation_length", .result = "real32", .arguments = {{"string", "name"}},
     .documentation = "Queries a skeleton for the length of an animation (IN SECONDS) from all child\n"
                      ":k:class:`animation_maps <animation_map>` by name.\n"
                      "\n"
                      "If there is no matching animation name -1 is returned.\n"
                      "\n"
                      "Note: A singular animation name can be bound to multiple animation files\n"
                      "and there is a system which returns random animations of the same name. This\n"
                      "function is only really useful for animation names which have only one animation\n"
                      "loaded.",
     .attributes = kConstant},
    {.name = "save_as", .result = "bool", .arguments = {{"string", "filename"}},
     .documentation = "Saves out the current skeleton to this filename.\n"
                      "This is good for example when first importing a new model, since it needs a skeleton.\n"
                      "\n"
                      "Note that this does NOT make the model use the new skeleton.\n"
                      "You'll have to follow up with a load to make it actually use that skeleton."},
    {.name = "get_supported_extensions", .result = "string",
     .arguments = {{"bool", "include_native", "Include the native extensions ``.kskel``"},
                   {"bool", "include_import", "Include the import extensions ``.fbx``, etc"}},
     .documentation = "Returns a semicolon separated list of supported skeleton file format extensions,\n"
                      "suitable for use in a file choosing dialog.",
     .attributes = kStatic},
    // Previewing animations in the model converter.
    {.name = "set_preview_animation", .result = "list",
     .arguments = {{"string", "animation_name", "The animation keyname"}},
     .documentation = "Previews this animation by name, overriding :k:class:`Animators <animator>` with "
                      ":k:prop:`debug_previewable <animator.debug_previewable>` set false. Pass in empty to stop it. "
                      "Returns list of [frame duration, fps, filename]"},
    {.name = "get_preview_animation", .result = "string",
     .documentation = "Returns the name of the current preview animation or empty if none.", .attributes = kConstant},
    {.name = "set_preview_animation_fraction", .result = "void", .arguments = {{"real32", "frame"}},
     .documentation = "Sets the fractional position of the preview animation, if present, should be between 0 and 1."},
    {.name = "get_preview_animation_fraction", .result = "real32",
     .documentation = "Returns the current fractional position of the preview animation. Returns zero if none.",
     .attributes = kConstant},
    {.name = "get_preview_animation_synchronization_fraction", .result = "real32",
     .documentation = "Returns the current synchronization (uses synchronization track) fractional position of the "
                      "preview animation. Returns zero if none.",
     .attributes = kConstant},
    {.name = "enum_preview_animations", .result = "list",
     .documentation = "Returns a list of all supported preview animation names. Only used by model converter",
     .attributes = kConstant},
    // Removed: the model-space matrix under its old name, and the bind pose, which the default pose replaced.
    {.name = "bone_matrix", .result = "mat4", .arguments = {{"uint32", "bone_index"}},
     .note = "in 6.3, use :k:meth:`get_bone_matrix<skeleton.get_bone_matrix>` instead", .attributes = kRemoved},
    {.name = "get_bind_pose", .result = "mat4", .arguments = {{"uint32", "bone_index"}},
     .note = "in 6.6, use :k:meth:`get_default_pose<skeleton.get_default_pose>` instead",
     .attributes = kConstant | kRemoved},
    {.name = "get_local_bind_pose_translation", .result = "vec3", .arguments = {{"uint32", "bone_index"}},
     .note = "in 6.6, use :k:meth:`get_local_default_pose_translation<skeleton.get_local_default_pose_translation>` "
             "instead",
     .attributes = kConstant | kRemoved},
};

// The size is a multiple of the alignment, 42 times 16 being 672, and the tail equals the size. No
// events are declared, so the virtual table ends at 32. In the text, a skeleton bone marked local
// gives its position relative to its parent, while the others are read in model space:
// spine_programmatic has z 0.1 under spine_01 at 1.05, so it stands at 1.15, between spine_01 and
// spine_02 at 1.25. Each example needs the double colon, the blank line and the indentation to
// stay a literal block, and a heading's underline must be at least as long as its title.
constexpr TypeDecl kSkeleton{
    .name = "skeleton",
    .size = 672,
    .alignment = 16,
    .tail = 672,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kSkeletonProperties,
    .methods = kSkeletonMethods,
    .documentation =
        "Represents the bones inside a skinned :k:class:`model <model>`.  The bones are addressed by index, and "
        "their names map to indices.\n"
        "The skeleton also coordinates and runs all the :k:class:`animators <animator>` of the model.\n"
        "Read the local space or model space transform of a bone by its index.\n\n"
        "A skeleton references a skeleton resource: a file of its own, with the extension ``.kskel``, or one inlined "
        "in the model resource.\n\n"
        ".. _skeleton_resource:\n\n"
        "Skeleton resource\n"
        "-----------------\n\n"
        "The skeleton resource holds the invariant data of a skeleton: its default pose and its hierarchy.  It is the "
        "basis of the\n"
        "animation system.  By default it is inlined in the model, but the "
        ":ref:`Model Converter <library-model-converter>` can export it\n"
        "as an external file, for example to share one skeleton between several models.  The file can be edited by "
        "hand,\n"
        "to add procedural bones or to remove bones that are not animated; the animations that this affects then "
        "re-cache\n"
        "themselves, by their time stamps.\n\n"
        "The skeleton file of a demo project, with a programmatic bone inserted between two spine bones, whose pose "
        "is local\n"
        "to its parent: ::\n\n"
        "  {\n"
        "      \"version\": 1,\n"
        "      \"dependencies\": [],\n"
        "      \"paths\": [],\n"
        "      \"bones\": [\n"
        "          { \"name\": \"root\", \"parent\": \"\",\n"
        "            \"position\": [0, 0, 0], \"quaternion\": [0, 0, 0, 1], \"scale\": [1, 1, 1] },\n"
        "          { \"name\": \"pelvis\", \"parent\": \"root\",\n"
        "            \"position\": [0, 0, 0.95], \"quaternion\": [0, 0, 0, 1], \"scale\": [1, 1, 1] },\n"
        "          { \"name\": \"spine_01\", \"parent\": \"pelvis\",\n"
        "            \"position\": [0, 0, 1.05], \"quaternion\": [0, 0, 0, 1], \"scale\": [1, 1, 1] },\n"
        "          { \"name\": \"spine_programmatic\", \"parent\": \"spine_01\", \"local\": true,\n"
        "            \"position\": [0, 0, 0.1], \"quaternion\": [0, 0, 0, 1], \"scale\": [1, 1, 1] },\n"
        "          { \"name\": \"spine_02\", \"parent\": \"spine_programmatic\",\n"
        "            \"position\": [0, 0, 1.25], \"quaternion\": [0, 0, 0, 1], \"scale\": [1, 1, 1] }\n"
        "      ]\n"
        "  }\n\n"
        "Default pose and bind pose\n"
        "--------------------------\n\n"
        "Skeleton resources hold the default pose; model resources hold the bind pose.\n\n"
        "* The default pose is the pose of the skeleton when no animator poses it.\n"
        "* The bind pose is the pose in which the mesh of the model was bound to the skeleton.\n\n"
        "Model space and local space constraints\n"
        "---------------------------------------\n\n"
        "Model space transforms are set and read only as a full :k:class:`mat4 <mat4>`, since they may contain skew; "
        "local space\n"
        "transforms as a :k:class:`transform <transform>`, a :k:class:`quat <quat>` and :k:class:`vec3 <vec3>` "
        "values.\n"
        "Setting a bone's transform in one space constrains the bone to that representation: a bone constrained in "
        "model space\n"
        "stays in place when its parents move, a bone constrained in local space moves with them.  This lets "
        "inverse-kinematics\n"
        "animators work together without storage of their own.  "
        ":k:meth:`set_constraint<skeleton.set_constraint>` changes the constraint of a bone\n"
        "without changing its transform.\n\n"
        ".. _animation_schema_resource:\n\n"
        "Animation schema resource\n"
        "-------------------------\n\n"
        "Animation schemas exist only as resources, and every animation resource points at one.  A schema selects "
        "the bones, and the\n"
        "degrees of freedom (translation, rotation, scale) of each, that an animation animates.  So animations can "
        "be shared between\n"
        "characters of different bone lengths, and extra bones, such as hair, stay unanimated.  A schema points at a "
        "model resource,\n"
        "from which it learns the hierarchy of the skeleton.  Bones may carry fractional weights.  Schemas are created "
        "in the\n"
        ":ref:`Model Converter <library-model-converter>`, and may be edited by hand.\n\n"
        "A schema of the demo project that animates only the rotation of the jaw bone: ::\n\n"
        "  {\n"
        "      \"version\": 1,\n"
        "      \"dependencies\": [],\n"
        "      \"model\": \"models/hero.kmodel\",\n"
        "      \"bones\": [\n"
        "          { \"name\": \"jaw\", \"rotation\": 1 }\n"
        "      ]\n"
        "  }\n\n"
        "A schema of the demo project that animates the root and the pelvis fully, the user-added ball bone by its "
        "translation only,\n"
        "and the spine bones by their rotation: ::\n\n"
        "  {\n"
        "      \"version\": 1,\n"
        "      \"dependencies\": [],\n"
        "      \"model\": \"models/hero.kmodel\",\n"
        "      \"bones\": [\n"
        "          { \"name\": \"root\", \"translation\": 1, \"rotation\": 1, \"scale\": 1 },\n"
        "          { \"name\": \"pelvis\", \"translation\": 1, \"rotation\": 1, \"scale\": 1 },\n"
        "          { \"name\": \"ball\", \"translation\": 1 },\n"
        "          { \"name\": \"spine_01\", \"rotation\": 1 },\n"
        "          { \"name\": \"spine_02\", \"rotation\": 1 },\n"
        "          { \"name\": \"spine_03\", \"rotation\": 1 }\n"
        "      ]\n"
        "  }",
};

}  // namespace

// This definition has to stand outside the unnamed namespace, since a member of units can only be
// defined in a namespace that encloses units. The tables and kSkeleton have internal linkage, so
// this span is the way other translation units reach them. It holds a pointer and a count and owns
// nothing; that works because kSkeleton has static storage and outlives every reader. The count is
// the number of classes, not of methods or properties. With a second class, the declarations would
// have to become an array, because a count of 2 over the single object would read past its end.
constexpr std::span<const TypeDecl> units::skeleton{&kSkeleton, 1};

}  // namespace type_library
