// The declaration of the engine class `native_video`: a video file played in a native control.
// The file name and the looping flag are assigned through the engine, the state is the engine's;
// four events and four state constants follow loading and playback. The controls of earlier
// versions and `stop` survive as removed names. Scripts make their own videos, so the runner adds
// the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The life cycle of a video, told by its state.
constexpr const char kStateDoc[] =
    "Initial state is :code:`off`.\n\n"
    "Loading is asynchronous: when :k:prop:`filename<native_video.filename>` is changed the state is "
    ":k:const:`loading<native_video::loading>` and :k:event:`on_loading<native_video::on_loading>` fires.\n\n"
    "When the media is loaded the state goes to :k:const:`stopped<native_video::stopped>` and "
    ":k:event:`on_load<native_video::on_load>` fires.\n\n"
    "When the media cannot be loaded the state goes back to :k:const:`off<native_video::off>` and "
    ":k:event:`on_error<native_video::on_error>` fires.\n\n"
    "While playing, when ``filename`` is set to false on media reached the end, the state changes from "
    ":k:const:`playing<native_video::playing>` to :k:const:`stopped<native_video::stopped>` and "
    ":k:event:`on_complete<native_video::on_complete>` fires.\n\n"
    "Setting ``filename`` to an empty string unloads the media and changes the state to "
    ":k:const:`off<native_video::off>`.";

// Fields after the native_control part: the name and the flag assigned through the engine, the
// state only read.
constexpr PropertyDecl kNativeVideoProperties[] = {
    {.name = "filename", .type = "string", .offset = 752, .flags = PropertyFlag::Setter},
    {.name = "looping", .type = "bool", .offset = 768, .flags = PropertyFlag::Setter},
    {.name = "state", .type = "uint32", .offset = 772, .flags = PropertyFlag::ReadOnly, .documentation = kStateDoc},
    {.name = "show_controls", .type = "void", .removal = "in 4.7 as totally broken"},
};

constexpr MethodDecl kNativeVideoMethods[] = {
    {.name = "length", .result = "uint32"},
    {.name = "play", .result = "bool"},
    {.name = "rewind", .result = "bool"},
    {.name = "pause", .result = "bool"},
    {.name = "tell", .result = "uint32"},
    {.name = "seek", .result = "bool", .arguments = {{"uint32", "ms", "Number of ms into the video file to seek to"}}},
    // The note opens with a blank, as the engine has it.
    {.name = "stop", .result = "bool", .note = " in 4.7, use :k:meth:`pause()<native_video.pause>` instead.",
     .attributes = kRemoved},
};

// One slot each, from the end of the native_control table.
constexpr MethodDecl kNativeVideoEvents[] = {
    {.name = "on_complete", .result = "void", .vTableOffset = 224},
    {.name = "on_load", .result = "void", .vTableOffset = 232},
    {.name = "on_loading", .result = "void", .vTableOffset = 240},
    {.name = "on_error", .result = "void", .arguments = {{"string", "message"}}, .vTableOffset = 248},
};

// The values of `state`.
constexpr auto state = uint32Constant;
constexpr ConstantDecl kNativeVideoConstants[] = {
    state("off", 0),
    state("loading", 1),
    state("stopped", 2),
    state("playing", 3),
};

constexpr TypeDecl kNativeVideo{
    .name = "native_video",
    .size = 784,
    .alignment = 16,
    .tail = 784,
    .vTableTail = 256,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kNativeVideoProperties,
    .constants = kNativeVideoConstants,
    .methods = kNativeVideoMethods,
    .events = kNativeVideoEvents,
};

}  // namespace

constexpr std::span<const TypeDecl> units::native_video{&kNativeVideo, 1};

}  // namespace type_library
