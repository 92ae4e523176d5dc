// The declaration of the engine class `native_webcam`: the platform's own camera view on mobile
// devices, with a preview that is started, stopped and mirrored, a capture into a file, still
// images, the camera's index, three events (completion, a read barcode, an error) and four error
// constants. Whether it previews or captures is the engine's to say. Scripts make their own views,
// so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr const char kNativeWebcamDoc[] =
    "Provides a wrapper to a native camera view on mobile devices (Android and iOS; not implemented on Windows or "
    "OSX).\n\n"
    "The native view is the most efficient path to stream the camera to the screen, with a responsive video "
    "preview. In exchange the engine has no access to the video data and cannot place elements over the video.\n\n"
    "When :k:meth:`capture_image()<native_webcam.capture_image>` is called, an image of the maximum resolution is "
    "captured by whatever method the native camera decides is necessary. This is the most efficient way to build "
    "a custom still-photo capture application, although in many cases the native platform interface for still "
    "photos, reached through :k:meth:`io.capture_image()<io.capture_image>`, is the better choice.\n\n"
    "To render the video data together with other engine elements, use the class "
    ":k:class:`webcam_source<webcam_source>` instead. Limited composition is possible with the class "
    ":k:class:`native_image<native_image>`.\n\n"
    "**Permissions handling.**\n\n"
    "Permission to use the camera and audio must be obtained first, through the "
    ":k:class:`permissions<permissions>` object and its events:\n\n"
    ".. sourcecode:: kestro\n\n"
    "   instance native_webcam the_native_webcam\n"
    "   end\n\n"
    "   permissions asked = system.permissions\n"
    "   if asked.is_camera_permission_granted() && asked.is_audio_permission_granted()\n"
    "      the_native_webcam.start_preview()\n"
    "   elseif asked.is_camera_permission_required() || asked.is_audio_permission_required()\n"
    "      if asked.is_camera_permission_required()\n"
    "         asked.check_camera_permission()\n"
    "      end\n"
    "      if asked.is_audio_permission_required()\n"
    "         asked.check_audio_permission()\n"
    "      end\n"
    "   else\n"
    "      print(\"The user has previously denied permission to the camera and/or microphone\")\n"
    "   end\n\n"
    "   method on_camera_permission_granted() override\n"
    "      if system.permissions.is_audio_permission_granted()\n"
    "         the_native_webcam.start_preview()\n"
    "      end\n"
    "   end\n\n"
    "   method on_audio_permission_granted() override\n"
    "      if system.permissions.is_camera_permission_granted()\n"
    "         the_native_webcam.start_preview()\n"
    "      end\n"
    "   end";

// Fields after the native_control part: the index in place, the mirroring through the engine, the
// two states only read.
constexpr PropertyDecl kNativeWebcamProperties[] = {
    {.name = "index", .type = "int32", .offset = 752},
    {.name = "preview_mirroring", .type = "bool", .offset = 756, .flags = PropertyFlag::Setter},
    {.name = "capturing", .type = "bool", .offset = 757, .flags = PropertyFlag::ReadOnly},
    {.name = "previewing", .type = "bool", .offset = 758, .flags = PropertyFlag::ReadOnly},
};

constexpr MethodDecl kNativeWebcamMethods[] = {
    {.name = "start_preview", .result = "bool"},
    {.name = "stop_preview", .result = "bool"},
    {.name = "start_capture", .result = "bool", .arguments = {{"string", "filename"}}},
    {.name = "stop_capture", .result = "bool"},
    {.name = "capture_image", .result = "bool", .arguments = {{"string", "filename"}},
     .documentation = "Captures a still image at the highest resolution the native camera supports, to the "
                      "specified filename."},
};

// One slot each, from the end of the native_control table.
constexpr MethodDecl kNativeWebcamEvents[] = {
    {.name = "on_complete", .result = "void", .vTableOffset = 224},
    {.name = "on_barcode", .result = "void", .arguments = {{"string", "type"}, {"string", "value"}},
     .vTableOffset = 232},
    {.name = "on_error", .result = "void", .arguments = {{"string", "message"}}, .vTableOffset = 240},
};

constexpr auto condition = int32Constant;
constexpr ConstantDecl kNativeWebcamConstants[] = {
    condition("no_error", 0),
    condition("unplugged", 1),
    condition("access_denied", 2),
    condition("unknown_error", 3),
};

constexpr TypeDecl kNativeWebcam{
    .name = "native_webcam",
    .size = 768,
    .alignment = 16,
    .tail = 768,
    .vTableTail = 248,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kNativeWebcamProperties,
    .constants = kNativeWebcamConstants,
    .methods = kNativeWebcamMethods,
    .events = kNativeWebcamEvents,
    .documentation = kNativeWebcamDoc,
};

}  // namespace

constexpr std::span<const TypeDecl> units::native_webcam{&kNativeWebcam, 1};

}  // namespace type_library
