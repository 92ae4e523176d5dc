// The declaration of the engine class `sprite`: a 2D visual that plays back Spine skeletal
// animations loaded from an export named by `filename`. Its playback state and looping are fields
// only the engine writes; the skins, animations, slots and attachments are chosen through
// methods, and the class reports the course of an animation through five events. Scripts make
// sprites, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The fields follow the part of visobj; assigning the file name loads the export.
constexpr PropertyDecl kSpriteProperties[] = {
    {.name = "filename", .type = "string", .offset = 736, .flags = PropertyFlag::Setter,
     .documentation =
         "The Spine export to load: either its JSON form (a ``.json`` file) or its binary form (a ``.skel`` "
         "file). The folder of that file must also hold the ``.atlas`` file of the same name and every image "
         "the atlas needs.\n\n"
         "The loader of the binary form checks very little, so corrupt binary data can crash the runtime. "
         "Verify binary data that was downloaded with an MD5 checksum before loading it."},
    {.name = "debug_bones", .type = "bool", .offset = 752},
    {.name = "looping", .type = "bool", .offset = 753, .flags = PropertyFlag::ReadOnly},
    {.name = "tempo", .type = "real32", .offset = 756},
    // Holds one of the state constants, which are unsigned while the field is signed.
    {.name = "state", .type = "int32", .offset = 760, .flags = PropertyFlag::ReadOnly},
    {.name = "start_time", .type = "void", .removal = "in 3.3"},
    {.name = "loop_count", .type = "void", .removal = "in 3.3"},
    {.name = "flip_x", .type = "void", .removal = "in 4.18"},
    {.name = "flip_y", .type = "void", .removal = "in 4.18"},
};

constexpr MethodDecl kSpriteMethods[] = {
    {.name = "play", .result = "bool"},
    {.name = "stop", .result = "bool"},
    {.name = "enum_skins", .result = "list", .attributes = kConstant},
    {.name = "enum_bones", .result = "list", .attributes = kConstant},
    {.name = "enum_animations", .result = "list", .attributes = kConstant},
    {.name = "enum_slots", .result = "list", .attributes = kConstant},
    {.name = "enum_attachments_for_slot", .result = "list", .arguments = {{"string", "slotName"}},
     .attributes = kConstant},
    {.name = "skin", .result = "string", .attributes = kConstant},
    {.name = "set_skin", .result = "bool", .arguments = {{"string", "skinName"}}},
    {.name = "set_animation", .result = "bool", .arguments = {{"string", "animationName"}}},
    {.name = "set_animation", .result = "bool", .arguments = {{"string", "animationName"}, {"bool", "looping"}}},
    {.name = "add_animation", .result = "bool",
     .arguments = {{"string", "animationName"}, {"bool", "looping"}, {"real64", "delay"}}},
    {.name = "set_mix", .result = "bool",
     .arguments = {{"string", "fromAnimationName"}, {"string", "toAnimationName"}, {"int32", "duration", "ms"}}},
    {.name = "set_attachment_for_slot", .result = "bool",
     .arguments = {{"string", "slotName"}, {"string", "attachmentName"}}},
    // Not a const member in the engine, unlike the other queries.
    {.name = "bone_position", .result = "vec2", .arguments = {{"string", "boneName"}}},
    {.name = "animation_length", .result = "uint32", .attributes = kConstant},
    {.name = "animation_time", .result = "uint32", .attributes = kConstant},
    {.name = "set_animation_time", .result = "void", .arguments = {{"uint32", "time", "in ms"}}},
};

// Five slots after those of visobj, 8 apart.
constexpr MethodDecl kSpriteEvents[] = {
    {.name = "on_animation_started", .result = "void", .vTableOffset = 224},
    {.name = "on_animation_completed", .result = "void", .vTableOffset = 232},
    {.name = "on_animation_cycle_completed", .result = "void", .vTableOffset = 240},
    {.name = "on_animation_event", .result = "void",
     .arguments = {{"int32", "int_value"}, {"real32", "float_value"}, {"string", "string_value"}},
     .vTableOffset = 248},
    {.name = "on_error", .result = "void",
     .arguments = {{"uint32", "error_code",
                    "One of the sprite error constants:\n\n"
                    "* :k:const:`error_unknown_format<sprite::error_unknown_format>`\n"
                    "* :k:const:`error_no_skeleton<sprite::error_no_skeleton>`\n"
                    "* :k:const:`error_no_animation<sprite::error_no_animation>`\n"
                    "* :k:const:`error_no_sprite_atlas<sprite::error_no_sprite_atlas>`\n"
                    "* :k:const:`error_image_failed<sprite::error_image_failed>`\n"
                    "* :k:const:`error_unknown_error<sprite::error_unknown_error>`"},
                   {"string", "description"}},
     .vTableOffset = 256},
};

// The states and the error codes are two families whose values overlap.
constexpr auto value = uint32Constant;
constexpr ConstantDecl kSpriteConstants[] = {
    value("state_not_loaded", 0,
          "The initial state of the sprite object.  If a serious error occurs the state\n"
          "will return to not_loaded.\n"
          "In this state nothing will be rendered."),
    value("state_no_animation_set", 1,
          "The filename has been set and loaded correctly.  You must set an animation via\n"
          ":k:meth:`set_animation<sprite.set_animation>` before you can begin playback.\n"
          "In this state nothing will be rendered."),
    value("state_ready", 2,
          "After :k:const:`state_no_animation_set<sprite::state_no_animation_set>` the state\n"
          "will be state_ready if a valid animation was selected.  In this state the sprite\n"
          "will be rendered."),
    value("state_playing", 3,
          "From state ready/playing/stopped calling :k:meth:`play()<sprite.play>` will\n"
          "move to state_playing."),
    value("state_stopped", 4,
          "If :k:prop:`looping<sprite.looping>` is false the state will transition from\n"
          ":k:const:`state_playing<sprite::state_playing>` when the animation finishes."),
    value("error_unknown_format", 1, "The extension to the filename loaded was not json or skel."),
    value("error_no_skeleton", 2,
          "An error occurred opening the json or skel file.  Check that the version of the\n"
          "runtime used to export the spine files matches the runtime supported by Kestro."),
    value("error_no_animation", 3, "There are no animations available."),
    value("error_no_sprite_atlas", 4,
          "The matching filename.atlas file was either not found or encountered an error\n"
          "while loading."),
    value("error_image_failed", 5,
          "A required image could not be loaded.  This is not considered a fatal error\n"
          "for sprite and Kestro will continue to render the animation without the\n"
          "image in question."),
    value("error_unknown_error", 6,
          "An unknown error occurred.  See the accompanying error message for more information."),
    value("error_unsupported_version", 7,
          "Spine animation was not exported as version 3.8 which is the only supported version."),
};

constexpr TypeDecl kSprite{
    .name = "sprite",
    .size = 832,
    .alignment = 16,
    .tail = 832,
    .vTableTail = 264,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kSpriteProperties,
    .constants = kSpriteConstants,
    .methods = kSpriteMethods,
    .events = kSpriteEvents,
    .documentation =
        "A sprite plays back animations made with Spine, the skeletal animation editor, which is "
        "downloaded from its maker's website.\n\n"
        "Loading\n"
        "-------\n\n"
        "A sprite needs the skeleton file, its atlas and every image the atlas names, all stored next to the "
        "skeleton file, for example ``skeleton.json``, ``skeleton.atlas`` and ``skeleton.png``. Setting "
        ":k:prop:`filename<sprite.filename>` to the ``.json`` file, or to the binary ``.skel`` file instead, "
        "loads the export, after which :k:prop:`state<sprite.state>` is "
        ":k:const:`state_no_animation_set<sprite::state_no_animation_set>`. If loading fails, "
        ":k:event:`on_error<sprite.on_error>` is raised and ``state`` is "
        ":k:const:`state_not_loaded<sprite::state_not_loaded>`.\n\n"
        ".. attention::\n\n"
        "   Spine versions are handled by the Spine editor, not by the runtime. Loading an export of an "
        "unsupported version may crash. The supported version is 3.5.xx. The JSON format tolerates minor "
        "format changes better than the binary one.\n\n"
        "Positioning\n"
        "-----------\n\n"
        "Spine's Y axis points up, while the engine's 2D Y axis points down: the engine flips the animation "
        "vertically. The Spine origin is arbitrary and lies at (0,0) of the sprite instance, so it has to be "
        "adjusted.\n\n"
        "The :k:class:`visobj<visobj>` properties ``width`` and ``height`` mean nothing on a sprite and "
        "changing them has no effect; :k:prop:`scale<visobj.scale>` changes its size. "
        ":k:meth:`tl()<visobj.tl>` and :k:meth:`br()<visobj.br>` give the top-left and the bottom-right corner "
        "of the bounding box of the last rendered frame, in the object's local coordinates, not those of the "
        "frame about to be rendered.\n\n"
        "Playback\n"
        "--------\n\n"
        "- A new instance is in :k:const:`state_not_loaded<sprite::state_not_loaded>`.\n"
        "- Setting :k:prop:`filename<sprite.filename>` moves it to "
        ":k:const:`state_no_animation_set<sprite::state_no_animation_set>`.\n"
        "- :k:meth:`set_animation<sprite.set_animation>` moves it to "
        ":k:const:`state_ready<sprite::state_ready>`.\n"
        "- :k:meth:`play()<sprite.play>` moves it to :k:const:`state_playing<sprite::state_playing>`.\n"
        "- The end of the animation moves it to :k:const:`state_stopped<sprite::state_stopped>`.\n\n"
        "Attachments, skins and the blending of animations are untested and undocumented.\n\n"
        "Example\n"
        "-------\n\n"
        ".. sourcecode:: kestro\n\n"
        "  instance sprite hero\n"
        "     .filename = \"demo/skeleton.json\"\n"
        "     .origin = vec3(-.native_width / 2, -.native_height, 0)\n"
        "  end\n\n"
        "  list animations = hero.enum_animations()\n"
        "  string first = animations[0]\n"
        "  bool ready = hero.set_animation(first, true)\n"
        "  bool playing = hero.play()\n",
};

}  // namespace

constexpr std::span<const TypeDecl> units::sprite{&kSprite, 1};

}  // namespace type_library
