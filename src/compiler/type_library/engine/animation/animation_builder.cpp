// The declaration of the engine class `animation_builder`: a script instance overrides
// `on_caching_animation` and reads, samples and writes the channels of each animation the engine
// caches. Every channel method is a const member of the engine's builder, the writing ones too;
// the first frames list of a read is the engine's to fill, so it goes by pointer. Scripts make
// builders, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The usual path is get, merge, sample, set: the get methods yield the key frames, `merge_frames`
// joins the frames of two channels, and sampling at the joined list gives values that match by
// index. Frames [0, 10] and [5] merge to [0, 5, 10], and a translation sampled at 5 is then
// halfway between its keys at 0 and 10. The three get rows spell out their symbols because
// `frames` is an output there, "P4list", though the row looks just like the input list of the
// sample rows. Renaming such a method also changes the length before its name, as in
// "10get_scales".
constexpr MethodDecl kAnimationBuilderMethods[] = {
    {.name = "get_schema_filename", .result = "string",
     .documentation = "Returns the filename of the animation schema, you can use it for filtering.",
     .attributes = kConstant},
    {.name = "get_skeleton_filename", .result = "string",
     .documentation = "Returns the filename of the skeleton the animation uses.", .attributes = kConstant},
    {.name = "get_translations", .result = "list", .arguments = {{"string", "bone_name"}, {"list", "frames"}},
     .documentation = "Returns a list of local translations as vec3, stuffing a matching set of frames. Might be "
                      "empty.",
     .attributes = kConstant, .symbol = "__ZNK6engine17animation_builder16get_translationsERK6stringP4list"},
    {.name = "get_rotations", .result = "list", .arguments = {{"string", "bone_name"}, {"list", "frames"}},
     .documentation = "Returns a list of local rotations as quat, stuffing a matching set of frames. Might be empty.",
     .attributes = kConstant, .symbol = "__ZNK6engine17animation_builder13get_rotationsERK6stringP4list"},
    {.name = "get_scales", .result = "list", .arguments = {{"string", "bone_name"}, {"list", "frames"}},
     .documentation = "Returns a list of local scales as vec3, stuffing a matching set of frames. Might be empty.",
     .attributes = kConstant, .symbol = "__ZNK6engine17animation_builder10get_scalesERK6stringP4list"},
    {.name = "get_duration_frames", .result = "real32",
     .documentation = "Returns the duration of the animation in frames.", .attributes = kConstant},
    {.name = "get_fps", .result = "real32", .documentation = "Returns frames per second.", .attributes = kConstant},
    {.name = "sample_translations", .result = "list", .arguments = {{"string", "bone_name"}, {"list", "frames"}},
     .documentation = "Samples the local translations at the specified frames, lerping between samples if required. "
                      "Will use default local pose if no actual samples.",
     .attributes = kConstant},
    {.name = "sample_rotations", .result = "list", .arguments = {{"string", "bone_name"}, {"list", "frames"}},
     .documentation = "Samples the local rotation at the specified frames, slerping between samples if required. "
                      "Will use default local pose if no actual samples.",
     .attributes = kConstant},
    {.name = "sample_scales", .result = "list", .arguments = {{"string", "bone_name"}, {"list", "frames"}},
     .documentation = "Samples the local scale at the specified frames, lerping between samples if required. Will "
                      "use default local pose if no actual samples.",
     .attributes = kConstant},
    {.name = "set_translations", .result = "bool",
     .arguments = {{"string", "bone_name"}, {"list", "positions"}, {"list", "frames"}},
     .documentation = "Sets the local translations at the specified frames.", .attributes = kConstant},
    {.name = "set_rotations", .result = "bool",
     .arguments = {{"string", "bone_name"}, {"list", "rotations"}, {"list", "frames"}},
     .documentation = "Sets the local rotations at the specificed frames.", .attributes = kConstant},
    {.name = "set_scales", .result = "bool",
     .arguments = {{"string", "bone_name"}, {"list", "scales"}, {"list", "frames"}},
     .documentation = "Sets the local scales at the specified frames.", .attributes = kConstant},
    {.name = "animates_translation", .result = "bool", .arguments = {{"string", "bone_name"}},
     .documentation = "Returns true if the animation schema animates translation for this bone.",
     .attributes = kConstant},
    {.name = "animates_rotation", .result = "bool", .arguments = {{"string", "bone_name"}},
     .documentation = "Returns true if the animation schema animates rotation for this bone.",
     .attributes = kConstant},
    {.name = "animates_scale", .result = "bool", .arguments = {{"string", "bone_name"}},
     .documentation = "Returns true if the animation schema animates scale for this bone.", .attributes = kConstant},
    {.name = "get_full_frames", .result = "list",
     .documentation = "Returns a list of all the integer frames, ending in duration, as real32",
     .attributes = kConstant},
    {.name = "merge_frames", .result = "list", .arguments = {{"list", "frames1"}, {"list", "frames2"}},
     .documentation = "Returns a sorted super set of frames1 and frames2.", .attributes = kConstant},
};

// The one slot after those of stobj.
constexpr MethodDecl kAnimationBuilderEvents[] = {
    {.name = "on_caching_animation", .result = "void",
     .arguments = {{"string", "filename", "The filename of the animation"}},
     .documentation = "Override this event to procedurally manipulate the animation before its cached.",
     .vTableOffset = 32},
};

// The table's end, 40, is the event's slot at 32 plus one 8-byte pointer, so another event would
// start at 40 and move the end to 48. The example merges the frames first because its loop uses
// one index for three lists, which works only when all were sampled at the same frames. With an
// unrotated root at (1, 0, 0) and a pelvis at (0.1, 0.2, 0.9), the root becomes (1.1, 0.2, 0) and
// the pelvis (0, 0, 0.9). Their sum is unchanged, so the pelvis stays in place while the root
// takes over the horizontal motion.
constexpr TypeDecl kAnimationBuilder{
    .name = "animation_builder",
    .size = 288,
    .alignment = 8,
    .tail = 288,
    .vTableTail = 40,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .methods = kAnimationBuilderMethods,
    .events = kAnimationBuilderEvents,
    .documentation =
        "Procedurally modifies animations while they are being cached, for example to reduce foot skate,\n"
        "or to fill pure data animation channels from other sources.\n"
        "Instance one and override :k:event:`on_caching_animation<animation_builder::on_caching_animation>`: the "
        "engine calls it for each animation it caches.\n"
        "The call comes after the skeleton format conversion has been applied, so the handler works in a consistent "
        "skeleton space.\n\n"
        ".. note::\n"
        "   Using animation builders needs a cache-all script file in the build folder: it includes all the animation "
        "builders\n"
        "   and calls ``system.resources.cache_all()`` at its end.  Run it with the command-line option that caches "
        "everything.\n\n"
        ".. note::\n"
        "   The builder must be instanced before models, animation maps or anything else that loads animation "
        "resources.\n\n"
        "A builder that bakes the root motion out of the full-body and upper-body animations.\n"
        "The pelvis keeps only its height (z, as the root has z up); the rest of its translation is rotated into the "
        "root's space\n"
        "and added to the root's translation: ::\n\n"
        "  instance animation_builder root_motion_baker\n"
        "      method on_caching_animation(string filename) override\n"
        "          string schema = .get_schema_filename()\n"
        "          if !schema.contains(\"fullbody\") && !schema.contains(\"upperbody\")\n"
        "              return\n"
        "          end\n"
        "          list root_frames\n"
        "          list pelvis_frames\n"
        "          list root_keys = .get_translations(\"root\", root_frames)\n"
        "          list pelvis_keys = .get_translations(\"pelvis\", pelvis_frames)\n"
        "          list frames = .merge_frames(root_frames, pelvis_frames)\n"
        "          list root_translations = .sample_translations(\"root\", frames)\n"
        "          list root_rotations = .sample_rotations(\"root\", frames)\n"
        "          list pelvis_translations = .sample_translations(\"pelvis\", frames)\n"
        "          loop in pelvis_translations : int32 i, var value\n"
        "              vec3 pelvis = value\n"
        "              quat root_rotation = root_rotations[i]\n"
        "              vec3 root = root_translations[i]\n"
        "              root_translations[i] = root + root_rotation * vec3(pelvis.x, pelvis.y, 0)\n"
        "              pelvis_translations[i] = vec3(0, 0, pelvis.z)\n"
        "          end\n"
        "          bool root_set = .set_translations(\"root\", root_translations, frames)\n"
        "          bool pelvis_set = .set_translations(\"pelvis\", pelvis_translations, frames)\n"
        "      end\n"
        "  end",
};

}  // namespace

// Being constexpr, the span and the tables behind it are fixed at compile time, so a reader
// doesn't depend on the order in which source files are initialized at start-up. The 1 counts
// classes: new method or event rows are reached through the descriptor and leave it as it is.
constexpr std::span<const TypeDecl> units::animation_builder{&kAnimationBuilder, 1};

}  // namespace type_library
