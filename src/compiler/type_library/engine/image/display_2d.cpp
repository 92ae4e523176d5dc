// The declaration of the engine class `display_2d`: a visual object that shows an image buffer on
// screen, its main-memory pixels turned into a texture. The image is connected through the one
// property, assigned through the engine's setter. Scripts make displays, so the runner adds the
// generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The field lies where the visobj part ends.
constexpr PropertyDecl kDisplay2dProperties[] = {
    {.name = "image_in", .type = "image_buffer", .offset = 736, .flags = PropertyFlag::Setter},
};

constexpr TypeDecl kDisplay2d{
    .name = "display_2d",
    .size = 800,
    .alignment = 16,
    .tail = 800,
    .vTableTail = 224,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kDisplay2dProperties,
    .documentation =
        "Shows an object based on :k:class:`image_buffer<image_buffer>` on screen: the display handles converting "
        "the image buffer's main-memory buffer to a texture, which has 0 - 1 UV coordinates.\n\n"
        "The input sources that can be shown on a display_2d are:\n\n"
        "* :k:class:`image_source<image_source>`\n"
        "* :k:class:`webcam_source<webcam_source>`\n"
        "* :k:class:`barcode_filter<barcode_filter>`\n"
        "* :k:class:`qrcode_filter<qrcode_filter>`\n\n"
        "A display_2d whose size is zero takes the size of the image shown through "
        ":k:prop:`image_in<display_2d.image_in>`.\n\n"
        ".. sourcecode:: kestro\n\n"
        "   instance webcam_source camera\n"
        "      .requested_width = 1920\n"
        "      .requested_height = 1080\n"
        "      .play()\n"
        "   end\n\n"
        "   instance display_2d display\n"
        "      .image_in = camera\n"
        "   end",
};

}  // namespace

constexpr std::span<const TypeDecl> units::display_2d{&kDisplay2d, 1};

}  // namespace type_library
