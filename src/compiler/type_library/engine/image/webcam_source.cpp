// The declaration of the engine class `webcam_source`: an image buffer that delivers the video of
// a selected camera, to be shown through a `display_2d` or composited with other elements, and
// that captures still images. Its own `on_error` (one string) stands beside the two-argument one
// it inherits from image_buffer. Scripts make webcam sources, so the runner adds the generated
// constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Fields from 4576, where the image_buffer part ends; the camera permission went to the
// permissions object.
constexpr PropertyDecl kWebcamSourceProperties[] = {
    {.name = "requested_size", .type = "vec2", .offset = 4576,
     .documentation = "The requested width and height. The final size may differ: the source picks the native "
                      "resolution of the camera closest to the requested width and height, which need not match "
                      "the request exactly."},
    {.name = "state", .type = "int32", .offset = 4584, .flags = PropertyFlag::ReadOnly},
    {.name = "index", .type = "int32", .offset = 4588,
     .documentation = "Windows and Linux: the optional index of the device to use, examined when "
                      ":k:meth:`play()<webcam_source.play>` is called; either ``index`` or "
                      ":k:prop:`device_name<webcam_source.device_name>` has to be set.\n\n"
                      "OS X, iOS and Android: a read-only property that holds the index of the webcam device."},
    {.name = "device_name", .type = "string", .offset = 4592,
     .documentation = "Windows and Linux: the optional name of the device to use, examined when "
                      ":k:meth:`play()<webcam_source.play>` is called; either :k:prop:`index<webcam_source.index>` "
                      "or ``device_name`` has to be set. On Linux it is either one of the strings that "
                      "``io.get_webcam_list()`` returns or a device name such as \"/dev/video0\".\n\n"
                      "OS X and iOS: a read-only property that holds the name of the webcam device.\n\n"
                      "Android: not used."},
    {.name = "camera_permission", .type = "void",
     .removal = "in 5.15, use the :k:class:`permissions<permissions>` object to determine camera permission "
                "granted/unknown/denied instead."},
};

// Both names reach into the request, not into the result. If a script asks for 1000 by 700 and the
// closest native resolution is 1280 by 720, the size delivered is read from the inherited width
// and height once on_load has been raised, while these aliases name the x and y of requested_size.
// Keep that difference in mind when code needs the dimensions of the frames.
constexpr AliasDecl kWebcamSourceMemberAliases[] = {
    {"requested_width", "requested_size", "x"},
    {"requested_height", "requested_size", "y"},
};

// The first three methods return void, so a failure is reported only through on_error, never by
// the call itself. The working order is play, then capture_image, then a wait for on_capture_image
// or on_error, and only then stop. The texts of stop, capture_image and on_capture_image all state
// this rule, so a change to it has to be made in all three. The row for `update` keeps its name
// and result and is marked by its attribute, whereas the removed property camera_permission uses
// the `removal` text and the type void.
constexpr MethodDecl kWebcamSourceMethods[] = {
    {.name = "play", .result = "void",
     .documentation = "Starts the webcam. Call it only once the camera is available. If the webcam cannot be "
                      "played, :k:event:`on_error<webcam_source.on_error>` is raised."},
    {.name = "stop", .result = "void",
     .documentation = "Stops the webcam. Call it only once the camera is available. If the webcam cannot be "
                      "stopped, :k:event:`on_error<webcam_source.on_error>` is raised.\n\n"
                      "After :k:meth:`capture_image()<webcam_source.capture_image>` do not call it until "
                      ":k:event:`on_error<webcam_source.on_error>` or "
                      ":k:event:`on_capture_image<webcam_source.on_capture_image>` has been raised."},
    {.name = "capture_image", .result = "void",
     .documentation = "Captures a still image from the camera; the capture is complete when "
                      ":k:event:`on_capture_image<webcam_source.on_capture_image>` is raised.\n\n"
                      "On Android, iOS and OSX the image has the maximum resolution of the camera; on Windows and "
                      "Linux it has the resolution of the video preview.\n\n"
                      "Capturing needs a playing source: call :k:meth:`play()<webcam_source.play>` first, and do "
                      "not call :k:meth:`stop()<webcam_source.stop>` until :k:event:`on_error<webcam_source.on_error>` "
                      "or ``on_capture_image`` has been raised.\n\n"
                      "To take a single picture, use the device's own camera interface through "
                      "``io.capture_image`` instead.\n\n"
                      ".. warning::\n\n"
                      "   The :k:meth:`save_as<image_buffer.save_as>` method inherited from image_buffer is not "
                      "thread safe and corrupts image files if it is used here.\n\n"
                      "On Linux, several calls before ``on_capture_image`` store one file only: a call only sets a "
                      "flag, so that the last available frame (or the next one, if none has arrived since "
                      "``play()``) is stored."},
    {.name = "update", .result = "bool", .note = "in 5.1", .attributes = kRemoved},
};

// The three slots after those of image_buffer.
constexpr MethodDecl kWebcamSourceEvents[] = {
    {.name = "on_load", .result = "void",
     .documentation = "Raised when the first frame is ready after :k:meth:`play()<webcam_source.play>`. From then "
                      "on the width and height properties hold the actual size of the closest resolution found.",
     .vTableOffset = 40},
    {.name = "on_error", .result = "void", .arguments = {{"string", "error"}}, .vTableOffset = 48},
    {.name = "on_capture_image", .result = "void",
     .arguments = {{"string", "filename", "Filename is the path the captured image was written to on the device."}},
     .documentation = "Raised when a capture is complete. After :k:meth:`capture_image()<webcam_source.capture_image>` "
                      "do not call :k:meth:`stop()<webcam_source.stop>` until "
                      ":k:event:`on_error<webcam_source.on_error>` or ``on_capture_image`` has been raised.",
     .vTableOffset = 56},
};

// The states, then the error codes; the two families share values.
constexpr auto value = uint32Constant;
// A number alone does not identify a name: 0 is unknown and no_error, 1 is playing and unplugged,
// 3 is closed and unknown_error. Code that turns a value back into a name must therefore know
// whether it holds a state or an error code, and a check that demands unique values would reject
// this table. The states are not contiguous either, as 5 is unused between opening and error, so
// they cannot serve as indexes into a dense array of six. Names, by contrast, are unique within
// the table.
constexpr ConstantDecl kWebcamSourceConstants[] = {
    value("unknown", 0), value("playing", 1), value("stopped", 2), value("closed", 3), value("opening", 4),
    value("error", 6),
    value("no_error", 0), value("unplugged", 1), value("unknown_error", 3),
};

// The vec2 takes 4576 to 4584, two int32 fields follow, and the string at 4592 takes 16 bytes, as
// in lottie_source, and ends at 4608. The size is 4616, so eight more bytes belong to the object
// without a property describing them. The three events fill the slots 40, 48 and 56 and the table
// ends at 64; on_error has its own slot at 48 and so does not replace the inherited one. The
// sample in the text needs its blank line and three-space indent to stay inside the sourcecode
// block.
constexpr TypeDecl kWebcamSource{
    .name = "webcam_source",
    .size = 4616,
    .alignment = 8,
    .tail = 4616,
    .vTableTail = 64,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kWebcamSourceProperties,
    .memberAliases = kWebcamSourceMemberAliases,
    .constants = kWebcamSourceConstants,
    .methods = kWebcamSourceMethods,
    .events = kWebcamSourceEvents,
    .documentation =
        "A webcam_source delivers the video stream of a selected camera as an :k:class:`image_buffer<image_buffer>`. "
        "The stream can be connected to the :k:prop:`image_in<display_2d.image_in>` property of a "
        ":k:class:`display_2d<display_2d>` to be shown, and composited with other elements.\n\n"
        "Showing camera video this way is much less efficient than the :k:class:`native_webcam<native_webcam>` "
        "class, but it gives full flexibility. Limiting :k:prop:`requested_size<webcam_source.requested_size>` to a "
        "small resolution improves the performance of the preview.\n\n"
        "Still images are taken with :k:meth:`capture_image<webcam_source.capture_image>`.\n\n"
        "Permissions\n"
        "-----------\n\n"
        "The script must obtain permission to use the camera through the :k:class:`permissions<permissions>` "
        "object and respond to its events:\n\n"
        ".. sourcecode:: kestro\n\n"
        "   instance webcam_source camera\n"
        "   end\n\n"
        "   if system.permissions.is_camera_permission_granted()\n"
        "      camera.play()\n"
        "   elseif system.permissions.is_camera_permission_required()\n"
        "      system.permissions.check_camera_permission()\n"
        "   else\n"
        "      print(\"The user has previously denied permission\")\n"
        "   end\n\n"
        "   method on_camera_permission_granted() override\n"
        "      camera.play()\n"
        "   end\n\n"
        "   method on_camera_permission_denied() override\n"
        "      print(\"The user denied permission\")\n"
        "   end",
};

}  // namespace

// Only this span has a name outside the file's unnamed namespace; the tables are reached through
// it, by way of the pointers in kWebcamSource. For that reason the tables can be renamed or split
// freely, while the name in `units` must match its earlier declaration.
constexpr std::span<const TypeDecl> units::webcam_source{&kWebcamSource, 1};

}  // namespace type_library
