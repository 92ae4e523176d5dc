// The declaration of the engine class `native_image`: an image drawn by the platform, which unlike
// the engine's own image can lie over other native controls. Its one property names the file;
// scripts make their own images, so the runner adds the generated constructors and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The one text field after the native_control part: reads take it, assignments go through the
// engine.
constexpr PropertyDecl kNativeImageProperties[] = {
    {.name = "filename", .type = "string", .offset = 752, .flags = PropertyFlag::Setter},
};

// No events of its own: the virtual table ends where native_control's does.
constexpr TypeDecl kNativeImage{
    .name = "native_image",
    .size = 784,
    .alignment = 16,
    .tail = 784,
    .vTableTail = 224,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kNativeImageProperties,
    .documentation = "A native image that can be placed over top of other native controls such as "
                     ":k:class:`native_webcam <native_webcam>`, unlike :k:class:`image <image>` class.",
};

}  // namespace

constexpr std::span<const TypeDecl> units::native_image{&kNativeImage, 1};

}  // namespace type_library
