// The declaration of the engine class `animation_map`: the sub-object of a model that maps short
// animation keys to animation resources. Its resource file is read and replaced through the
// engine's accessors; the map can be extended, saved, and can make a new animation resource.
// Scripts make maps inside their models, so the runner adds the generated constructors and
// destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The entry gives no offset, unlike the plain fields of the neighbouring classes, because
// AccessorOnly means there is no memory here for a script to load or store directly. Getter and
// Setter give the two directions that exist, so reading and assigning both go through the engine.
// That matters since an assignment has an effect beyond the value: it loads another resource. In
// the match_tempo example of the class documentation, 130 beats per minute assigns dance_fast,
// while exactly 120 assigns dance_slow, because the test is strictly greater. Declared as a plain
// field, the same assignment would only write bytes and load nothing.
constexpr PropertyDecl kAnimationMapProperties[] = {
    {.name = "filename", .type = "string",
     .flags = PropertyFlag::AccessorOnly | PropertyFlag::Getter | PropertyFlag::Setter,
     .documentation = "The filename of the animation_map resource.  Set at runtime to load a different one."},
};

// Each argument is a type, a name and an optional documentation string, as save_as shows by
// leaving the last one out. The order is the order of the call, so swapping two strings would
// still compile in scripts but pass the wrong file. kStatic lets create_and_save_animation be
// called without a map, which is why all its input comes as filenames. It adds nothing to a map: a
// script that wants to play the result must still pass the filename to add_animation with a key.
// Adding two files under "walk" leaves both as candidates, since the second call extends the key.
constexpr MethodDecl kAnimationMapMethods[] = {
    {.name = "save_as", .result = "bool", .arguments = {{"string", "filename"}},
     .documentation = "Saves Animation Map Resource to a specific filename. Returns true on success."},
    {.name = "enum_animation_keys", .result = "list",
     .documentation = "Returns a list of all the animation keys.  Pass these into an :k:class:`animation_player "
                      "<animation_player>`.",
     .attributes = kConstant},
    {.name = "add_animation", .result = "void",
     .arguments = {{"string", "key",
                    "The key to associate the animation with; there can be more than one animation per key."},
                   {"string", "animation_filename", "The filename of the animation resource to add."}},
     .documentation = "Adds a key and an animation for that key.  Adds to existing animations if the key already "
                      "exists."},
    {.name = "create_and_save_animation", .result = "void",
     .arguments = {{"string", "filename", "Where to save the animation to"},
                   {"string", "source_filename", "The source filename for the animation, like an fbx file"},
                   {"string", "schema_filename", "The schema filename for the animation"},
                   {"string", "format_filename", "Optional Skeleton Format filename, can be empty"}},
     .documentation = "Creates a new animation resource and saves it to a file.", .attributes = kStatic},
};

// The one property has no offset, so nothing in this file cross-checks the size: 376, which is 47
// times the alignment of 8, must be kept equal to that of the engine class. A vTableTail of 32 is
// four slots of 8 bytes; animation_script_ik, with events at 32 and 40, has 48. In the
// documentation, path_indices count from zero, so "walk" with [0, 1] gives walk_01 and walk_02,
// and "run" with [2] gives run_01. The remap_skeleton example turns a source vector (1, 2, 3) into
// (1, 3, -2): source axis 0, then axis 2, then axis 1 negated.
constexpr TypeDecl kAnimationMap{
    .name = "animation_map",
    .size = 376,
    .alignment = 8,
    .tail = 376,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kAnimationMapProperties,
    .methods = kAnimationMapMethods,
    .documentation =
        "An animation map is a sub-object of a :k:class:`model <model>`.  It is defined by an animation map resource "
        "(``.kamap``),\n"
        "which maps short key names to one or more animation resource paths.  Several maps can share an animation "
        "without using extra memory.\n\n"
        "Clients ask for a key, such as \"walk\", and get one of the matching animations, in random jukebox order.  "
        "This separates\n"
        "the logic, which knows the keys, from the assets, which the map names.\n\n"
        "A model may hold several animation maps; the :k:class:`skeleton <skeleton>` asks all of them.\n"
        "A skinned character gets one by default, the :k:prop:`animation_map<model.animation_map>` of its model.  "
        "You can instance more\n"
        "inside a model by setting :k:prop:`filename<animation_map.filename>`: ::\n\n"
        "  instance model hero\n"
        "      instance animation_map extra_animations\n"
        "          .filename = \"animations/extra.kamap\".absolute_path(#dir)\n"
        "      end\n"
        "  end\n\n"
        "Scripts do not use animation maps directly: their main client is the "
        ":k:class:`animation_player <animation_player>`,\n"
        "which plays the animations of the keys it is given.\n\n"
        "Keeping the animations in resources keeps them out of memory until they are needed.  For example, to make "
        "a character\n"
        "dance to the tempo of the music, swap its dance animations by setting "
        ":k:prop:`filename<animation_map.filename>`: ::\n\n"
        "  method match_tempo(real32 beats_per_minute)\n"
        "      if beats_per_minute > 120\n"
        "          hero.extra_animations.filename = \"animations/dance_fast.kamap\".absolute_path(#dir)\n"
        "      else\n"
        "          hero.extra_animations.filename = \"animations/dance_slow.kamap\".absolute_path(#dir)\n"
        "      end\n"
        "  end\n\n"
        "An animation map resource lists the paths of its animations and, for each key, the indices of its paths: "
        "::\n\n"
        "  {\n"
        "      \"version\": 1,\n"
        "      \"dependencies\": [],\n"
        "      \"paths\": [\n"
        "          \"walk_01.kanim\",\n"
        "          \"walk_02.kanim\",\n"
        "          \"run_01.kanim\"\n"
        "      ],\n"
        "      \"map\": [\n"
        "          { \"key\": \"walk\", \"path_indices\": [0, 1] },\n"
        "          { \"key\": \"run\", \"path_indices\": [2] }\n"
        "      ]\n"
        "  }\n\n"
        "Animation resources\n"
        "-------------------\n\n"
        "An animation resource (``.kanim``) holds the key frames of the translations, rotations and scales of the "
        "bones,\n"
        "for the bones and the degrees of freedom that its animation schema resource chooses.\n"
        "Animation resources exist only as resources, and are used only through animation maps.\n\n"
        "An animation resource takes its source animation from its source file by its \"source_name\"; without one, "
        "by the\n"
        "file name of the resource; failing that, it takes the longest animation of the source file and logs a "
        "warning.\n\n"
        "Events\n"
        "~~~~~~\n\n"
        "An animation can hold events, each a frame and a key name.  When the animation reaches the frame, the key "
        "name is\n"
        "sent to the model's :k:event:`on_animation_event<model::on_animation_event>` event.  A model that plays a "
        "sound for a key: ::\n\n"
        "  instance model hero\n"
        "      instance audio footstep\n"
        "          .filename = \"footstep.wav\"\n"
        "      end\n"
        "      method on_animation_event(string name, real32 frame) override\n"
        "          if name == \"footstep\"\n"
        "              bool playing = .footstep.play()\n"
        "          end\n"
        "      end\n"
        "  end\n\n"
        "An example\n"
        "~~~~~~~~~~\n\n"
        "::\n\n"
        "  {\n"
        "      \"source_file\": \"source/walk.fbx\",\n"
        "      \"schema_file\": \"schemas/fullbody\",\n"
        "      \"skeleton_format\": \"\",\n"
        "      \"source_name\": \"walk\",\n"
        "      \"fps\": 30,\n"
        "      \"looping\": true,\n"
        "      \"additive\": false,\n"
        "      \"additive_reference_frame\": 0,\n"
        "      \"max_duration\": 0,\n"
        "      \"root_angle_correction\": [0, 0, 0],\n"
        "      \"events\": [\n"
        "          { \"frame\": 12, \"key\": \"footstep\" },\n"
        "          { \"frame\": 27, \"key\": \"footstep\" }\n"
        "      ],\n"
        "      \"remap_skeleton\": [\n"
        "          { \"index\": 0, \"sign\": 1 },\n"
        "          { \"index\": 2, \"sign\": 1 },\n"
        "          { \"index\": 1, \"sign\": -1 }\n"
        "      ]\n"
        "  }\n\n"
        "\"remap_skeleton\" maps the axes of the source onto the axes of the destination: each entry gives, for one "
        "destination axis,\n"
        "the index of the source axis and its sign.\n\n"
        "The members\n"
        "~~~~~~~~~~~\n\n"
        "* \"looping\": the animation loops perfectly, its last frame leading back into its first.\n"
        "* \"additive\": the animation is added to the pose rather than replacing it.\n"
        "* \"additive_reference_frame\": the frame that an additive animation is relative to.\n"
        "* \"max_duration\": the maximum duration of the animation, in frames.\n"
        "* \"root_angle_correction\": a correction of the root's rotation, as Euler angles in degrees.\n"
        "* \"synchronization_track\": optional, a list of pairs of a frame and a fraction.  The "
        ":k:class:`animation_player <animation_player>`\n"
        "  and the :k:class:`animation_blendspace <animation_blendspace>` use it, together with the "
        ":k:prop:`synchronize<animator.synchronize>` flag\n"
        "  of :k:class:`animator <animator>`, to keep blended looping animations in step, and to mark an end point "
        "before the end of the data.",
};

}  // namespace

// The qualified name defines a variable that must already be declared in the units namespace, so
// renaming it here means renaming that declaration too. kAnimationMap sits in an unnamed namespace
// and can't be named from other source files; this span is how they reach it. It owns nothing and
// only points at the declaration, which stays valid because a constexpr variable at namespace
// scope lives for the whole program. The count of 1 goes with the address of a single object. To
// declare a second class in this unit, put both in an array and let the span cover that.
constexpr std::span<const TypeDecl> units::animation_map{&kAnimationMap, 1};

}  // namespace type_library
