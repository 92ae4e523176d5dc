// The declaration of the engine class `lottie_source`: an image buffer that renders a Lottie
// vector animation (a JSON file), plays it, seeks in it, changes the colour and placement of its
// parts by key path and plays its named animations. The file and the render scale are assigned
// through the engine's setters. Scripts make lottie sources, so the runner adds the generated
// constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Fields from 4576, where the image_buffer part ends.
constexpr PropertyDecl kLottieSourceProperties[] = {
    {.name = "filename", .type = "string", .offset = 4576, .flags = PropertyFlag::Setter,
     .documentation = "The name of the Lottie JSON file to play.\n\n"
                      "When a file other than the first one loaded has been loaded successfully, the changes made "
                      "with the property-setting methods (:k:meth:`set_fill_rgb<lottie_source.set_fill_rgb>` to "
                      ":k:meth:`set_angle<lottie_source.set_angle>`) have to be made again; "
                      ":k:prop:`looping<lottie_source.looping>` is not changed; :k:prop:`state<lottie_source.state>` "
                      "becomes :k:const:`stopped<lottie_source::stopped>`; the other properties now describe the "
                      "newly loaded file."},
    {.name = "native_size", .type = "vec2", .offset = 4592, .flags = PropertyFlag::ReadOnly,
     .documentation = "The resolution of the animation, set when a new file is loaded."},
    {.name = "render_scale", .type = "real32", .offset = 4600, .flags = PropertyFlag::Setter,
     .documentation = "Scales the rendering of the animation: the :k:prop:`size<image_buffer.size>` property becomes "
                      ":k:prop:`native_size<lottie_source.native_size>` multiplied by this value, which alters the "
                      "resolution of the animation.\n\nDefault: 1"},
    {.name = "state", .type = "uint32", .offset = 4604, .flags = PropertyFlag::ReadOnly},
    {.name = "looping", .type = "bool", .offset = 4608, .documentation = "Default: False"},
};

// Each row gives the script's name, the property it looks into and the component it picks. For an
// animation of 640 by 360, native_width is native_size.x, 640, and native_height is native_size.y,
// 360. The names need no storage of their own, so they have no offset. Rows with three parts
// belong in memberAliases; an alias for a whole property, such as `image` in qrcode_filter, has
// two parts and goes into propertyAliases.
constexpr AliasDecl kLottieSourceMemberAliases[] = {
    {"native_width", "native_size", "x"},
    {"native_height", "native_size", "y"},
};

// The rows form three groups: playback and time, the eight setters that take a key path first, and
// the named animations. The order of the setters matters to the texts: `filename` refers to the
// run from set_fill_rgb to set_angle, and the class text speaks of eight methods, so a new setter
// must go inside that run and the count must follow. For colours the uint8 type itself keeps the
// range 0 to 255, whereas the range of the angle, a real32, is stated in the text only.
constexpr MethodDecl kLottieSourceMethods[] = {
    {.name = "play", .result = "void", .documentation = "Starts playing the animation from its current position."},
    {.name = "pause", .result = "void", .documentation = "Pauses playback."},
    {.name = "stop", .result = "void",
     .documentation = "Stops playback, seeks back to 0 and displays the first frame (frame 0)."},
    {.name = "seek", .result = "void", .arguments = {{"real64", "ms"}},
     .documentation = "Seeks to the given time in milliseconds, clamped to the length of the animation."},
    {.name = "tell", .result = "real64", .documentation = "Returns the current playing position in milliseconds."},
    {.name = "length", .result = "real64", .documentation = "Returns the length of the animation in milliseconds."},
    // The parts to change are selected by a key path (see the class text).
    {.name = "set_fill_rgb", .result = "void",
     .arguments = {{"string", "keypath"}, {"uint8", "red"}, {"uint8", "green"}, {"uint8", "blue"}},
     .documentation = "Sets the red, green and blue fill values of the parts that the key path selects.\n\n"
                      "Range [0..255]"},
    {.name = "set_fill_alpha", .result = "void", .arguments = {{"string", "keypath"}, {"uint8", "alpha"}},
     .documentation = "Sets the fill alpha of the parts that the key path selects.\n\nRange [0..255]"},
    {.name = "set_stroke_rgb", .result = "void",
     .arguments = {{"string", "keypath"}, {"uint8", "red"}, {"uint8", "green"}, {"uint8", "blue"}},
     .documentation = "Sets the red, green and blue stroke values of the parts that the key path selects.\n\n"
                      "Range [0..255]"},
    {.name = "set_stroke_alpha", .result = "void", .arguments = {{"string", "keypath"}, {"uint8", "alpha"}},
     .documentation = "Sets the stroke alpha of the parts that the key path selects.\n\nRange [0..255]"},
    {.name = "set_stroke_width", .result = "void", .arguments = {{"string", "keypath"}, {"real32", "width"}},
     .documentation = "Sets the stroke width, in pixels, of the parts that the key path selects."},
    {.name = "set_position", .result = "void", .arguments = {{"string", "keypath"}, {"real32", "x"}, {"real32", "y"}},
     .documentation = "Sets a position offset for the parts that the key path selects.\n\n"
                      "Known issue: the change only shows while the animation is playing."},
    {.name = "set_scale", .result = "void", .arguments = {{"string", "keypath"}, {"real32", "x"}, {"real32", "y"}},
     .documentation = "Sets a scale offset for the parts that the key path selects.\n\n"
                      "Known issue: the change only shows while the animation is playing."},
    {.name = "set_angle", .result = "void", .arguments = {{"string", "keypath"}, {"real32", "angle"}},
     .documentation = "Sets an angle offset, in degrees, for the parts that the key path selects.\n\n"
                      "Range [0..360]\n\nKnown issue: the change only shows while the animation is playing."},
    {.name = "enum_animations", .result = "list"},
    {.name = "set_animation", .result = "bool", .arguments = {{"string", "animationName"}}},
};

// The three slots after those of image_buffer.
constexpr MethodDecl kLottieSourceEvents[] = {
    {.name = "on_error", .result = "void", .arguments = {{"string", "error"}}, .vTableOffset = 40},
    {.name = "on_update", .result = "void", .documentation = "Fired when the lottie_source updates its contents.",
     .vTableOffset = 48},
    {.name = "on_complete", .result = "void", .documentation = "Fired when the lottie_source playback is complete.",
     .vTableOffset = 56},
};

// A shorthand for the rows below; the uint32 it produces matches the type of the `state` property,
// which these constants are compared with. The name lies in the unnamed namespace, so
// webcam_source.cpp can define its own `value`. Compiling both sources as a single translation
// unit would make that a redefinition.
constexpr auto value = uint32Constant;
// These are the values of `state`; zero means unknown. Here `error` is a state and not a reason:
// the reason arrives as the string of on_error, so there is no list of error codes as in
// image_source. The numbers belong to this class alone: playing and stopped are 1 and 2 in
// webcam_source as well, but `error` is 3 here and 6 there. The text of `filename` links to
// `stopped` by name, so a renamed row has to be renamed there too.
constexpr ConstantDecl kLottieSourceConstants[] = {
    value("unknown", 0), value("playing", 1), value("stopped", 2), value("error", 3),
};

// The fields follow one another without gaps: the string takes 4576 to 4592, the vec2 ends at
// 4600, render_scale at 4604 and state at 4608, where the one-byte `looping` lies. Rounding 4609
// up to the alignment would give 4616, yet the size is 4624, so the size cannot be worked out from
// the property table alone. The event table can be checked: slots 40, 48 and 56, then the end at
// 64. In the text, each heading's underline must be at least as long as its title, as
// reStructuredText requires.
constexpr TypeDecl kLottieSource{
    .name = "lottie_source",
    .size = 4624,
    .alignment = 8,
    .tail = 4624,
    .vTableTail = 64,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kLottieSourceProperties,
    .memberAliases = kLottieSourceMemberAliases,
    .constants = kLottieSourceConstants,
    .methods = kLottieSourceMethods,
    .events = kLottieSourceEvents,
    .documentation =
        "A lottie_source renders a Lottie vector animation (a JSON file) into an image buffer; see "
        ":k:class:`image_buffer<image_buffer>` for how such a buffer is displayed.\n\n"
        "The class is implemented with the rlottie library; its project page lists the animation features that are "
        "supported.\n\n"
        "Setting properties\n"
        "------------------\n\n"
        "The colour and the placement of any part of the animation can be changed at run time with eight methods: "
        ":k:meth:`set_fill_rgb<lottie_source.set_fill_rgb>`, :k:meth:`set_fill_alpha<lottie_source.set_fill_alpha>`, "
        ":k:meth:`set_stroke_rgb<lottie_source.set_stroke_rgb>`, "
        ":k:meth:`set_stroke_alpha<lottie_source.set_stroke_alpha>`, "
        ":k:meth:`set_stroke_width<lottie_source.set_stroke_width>`, "
        ":k:meth:`set_position<lottie_source.set_position>`, :k:meth:`set_scale<lottie_source.set_scale>` and "
        ":k:meth:`set_angle<lottie_source.set_angle>`. Each takes a key path as its first parameter, which selects "
        "the part or the parts of the animation to change.\n\n"
        "A key path is a list of names, joined by dots, that follows the hierarchy of the contents of the animation "
        "as it was authored; it selects one content or a set of contents. An element is either the name of a "
        "content or a wildcard:\n\n"
        "* Wildcard * match any single content name in its position in the keypath.\n"
        "* Globstar ** match zero or more layers.\n\n"
        "The names are those of the layers in the JSON file of the animation: the \"nm\" property of each layer. "
        "This sets the fill of a part named \"head\", wherever it lies, to red 255, green 128 and blue 0:\n\n"
        ".. sourcecode:: kestro\n\n"
        "   lottie.set_fill_rgb(\"**.head.**\", 255, 128, 0)\n\n"
        "Named animations\n"
        "----------------\n\n"
        "After :k:prop:`filename<lottie_source.filename>` is set, every operation "
        "(:k:meth:`seek<lottie_source.seek>`, :k:meth:`tell<lottie_source.tell>`, "
        ":k:meth:`length<lottie_source.length>`, :k:meth:`play<lottie_source.play>` and the others) applies to the "
        "whole animation file. Ranges of frames in the file can be reached and played by name: "
        ":k:meth:`enum_animations<lottie_source.enum_animations>` returns the list of the named animations, and "
        "after :k:meth:`set_animation<lottie_source.set_animation>` has chosen one, ``seek(0)`` goes to its start, "
        "``length()`` returns its length and ``play()`` plays it to its end.\n\n"
        "Known issues\n"
        "------------\n\n"
        "Because of issues in the rendering library, changes of colour and alpha always take effect, while changes "
        "of position, scale and angle only show while the animation is playing.",
};

}  // namespace

// The count must match what the pointer refers to: kLottieSource is a single object, so any count
// above 1 would let a reader run past it. To declare a second class in this unit, turn the object
// into an array and build the span from that. The definition must follow kLottieSource, since a
// constexpr initializer can only use what is already declared. The object has static storage, so
// the view stays valid for the whole run of the program.
constexpr std::span<const TypeDecl> units::lottie_source{&kLottieSource, 1};

}  // namespace type_library
