// The declaration of the engine class `native_fullscreen_video`: a video file played full screen
// by the platform, on Android and iOS. It has the file name as a plain field, `play`, and the events
// of an error and of the end of playback. Scripts make their own videos, so the runner adds the
// generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The one field after the native_control part, read and written in place.
constexpr PropertyDecl kNativeFullscreenVideoProperties[] = {
    {.name = "filename", .type = "string", .offset = 752},
};

constexpr MethodDecl kNativeFullscreenVideoMethods[] = {
    {.name = "play", .result = "void"},
};

// One slot each, from the end of the native_control table: the error first.
constexpr MethodDecl kNativeFullscreenVideoEvents[] = {
    {.name = "on_error", .result = "void", .arguments = {{"string", "message"}}, .vTableOffset = 224},
    {.name = "on_complete", .result = "void", .documentation = "iOS only for now", .vTableOffset = 232},
};

constexpr TypeDecl kNativeFullscreenVideo{
    .name = "native_fullscreen_video",
    .size = 784,
    .alignment = 16,
    .tail = 784,
    .vTableTail = 240,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kNativeFullscreenVideoProperties,
    .methods = kNativeFullscreenVideoMethods,
    .events = kNativeFullscreenVideoEvents,
    .documentation = "Plays video fullscreen. Implemented on Android and iOS only.",
};

}  // namespace

constexpr std::span<const TypeDecl> units::native_fullscreen_video{&kNativeFullscreenVideo, 1};

}  // namespace type_library
