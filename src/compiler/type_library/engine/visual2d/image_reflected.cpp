// The declaration of the engine class `image_reflected`: an image with four reflection settings
// (a gap, the lowest and the highest alpha, a scale), each read in place and assigned through the
// engine, and no texts. Scripts make reflected images, so the runner adds the generated
// constructors and destructor.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/engine/visual2d/image_rows.h"

namespace type_library {
namespace {

constexpr TypeDecl kImageReflected{
    .name = "image_reflected",
    .size = 912,
    .alignment = 16,
    .tail = 912,
    .vTableTail = 232,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = image_rows::kReflectionProperties,
};

}  // namespace

constexpr std::span<const TypeDecl> units::image_reflected{&kImageReflected, 1};

}  // namespace type_library
