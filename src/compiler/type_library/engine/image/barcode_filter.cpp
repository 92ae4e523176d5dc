// The declaration of the engine class `barcode_filter`: an image buffer that scans its input image
// for barcodes, optionally flipped first, and raises `on_recognized` with the text of a code. The
// input is also found under the name `image`. Scripts make their own filters, so the runner adds
// the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Fields from 4576, where the image_buffer part ends; the flips are adjacent bytes.
constexpr PropertyDecl kBarcodeFilterProperties[] = {
    {.name = "image_in", .type = "image_buffer", .offset = 4576},
    {.name = "flip_vertical", .type = "bool", .offset = 4584,
     .documentation = "Determines if the image in will be flipped vertically before the barcode scan takes place.\n\n"
                      "The output video will not be altered."},
    {.name = "flip_horizontal", .type = "bool", .offset = 4585,
     .documentation = "Determines if the image in will be flipped horizontally before the barcode scan takes "
                      "place.\n\nThe output video will not be altered."},
};

constexpr AliasDecl kBarcodeFilterPropertyAliases[] = {{"image", "image_in"}};

// The one slot after those of image_buffer.
constexpr MethodDecl kBarcodeFilterEvents[] = {
    {.name = "on_recognized", .result = "void", .arguments = {{"string", "contents"}}, .vTableOffset = 40},
};

constexpr TypeDecl kBarcodeFilter{
    .name = "barcode_filter",
    .size = 4592,
    .alignment = 8,
    .tail = 4592,
    .vTableTail = 48,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kBarcodeFilterProperties,
    .propertyAliases = kBarcodeFilterPropertyAliases,
    .events = kBarcodeFilterEvents,
};

}  // namespace

constexpr std::span<const TypeDecl> units::barcode_filter{&kBarcodeFilter, 1};

}  // namespace type_library
