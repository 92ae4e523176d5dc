// The declaration of the engine class `qrcode_filter`: an image buffer that scans its input image
// for QR codes, optionally flipped first, and raises `on_recognized` with the contents of a code.
// The input is also found under the name `image`. Scripts make their own filters, so the runner
// adds the generated constructors and destructor; the class and most members carry no text.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Fields from 4576, where the image_buffer part ends; the flips are adjacent bytes.
constexpr PropertyDecl kQrcodeFilterProperties[] = {
    {.name = "image_in", .type = "image_buffer", .offset = 4576},
    {.name = "flip_vertical", .type = "bool", .offset = 4584,
     .documentation = "Determines if the image in will be flipped vertically before the qr scan takes place.\n\n"
                      "The output video will not be altered."},
    {.name = "flip_horizontal", .type = "bool", .offset = 4585,
     .documentation = "Determines if the image in will be flipped horizontally before the qr scan takes place.\n\n"
                      "The output video will not be altered."},
};

constexpr AliasDecl kQrcodeFilterPropertyAliases[] = {{"image", "image_in"}};

// The one slot after those of image_buffer.
constexpr MethodDecl kQrcodeFilterEvents[] = {
    {.name = "on_recognized", .result = "void", .arguments = {{"string", "contents"}}, .vTableOffset = 40},
};

constexpr TypeDecl kQrcodeFilter{
    .name = "qrcode_filter",
    .size = 4592,
    .alignment = 8,
    .tail = 4592,
    .vTableTail = 48,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kQrcodeFilterProperties,
    .propertyAliases = kQrcodeFilterPropertyAliases,
    .events = kQrcodeFilterEvents,
};

}  // namespace

constexpr std::span<const TypeDecl> units::qrcode_filter{&kQrcodeFilter, 1};

}  // namespace type_library
