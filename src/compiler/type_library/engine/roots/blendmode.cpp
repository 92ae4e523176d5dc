// The declaration of the engine class `blendmode`: the names of the blend modes of visible
// objects. It only holds constants, so it is sealed and adds nothing to the layout of its base;
// the class and its constants carry no documentation.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr auto mode = uint32Constant;

// Two modes are spelt both "color" and "colour".
constexpr ConstantDecl kBlendmodeConstants[] = {
    mode("none", 0),           mode("normal", 1),          mode("interpolation", 2), mode("additive", 3),
    mode("alpha_modulate", 4), mode("stamp", 5),           mode("multiply", 6),      mode("screen", 7),
    mode("lighten", 8),        mode("darken", 9),          mode("soft_dodge", 10),   mode("soft_burn", 11),
    mode("color_dodge", 12),   mode("colour_dodge", 12),   mode("color_burn", 13),   mode("colour_burn", 13),
    mode("warm_burn", 14),     mode("heavy_burn", 15),     mode("super_burn", 16),   mode("inverse_burn", 17),
    mode("difference", 18),    mode("exclusion", 19),      mode("plasma", 20),       mode("eraser", 21),
    mode("alpha_overlay", 22), mode("normal_premult", 23),
};

constexpr TypeDecl kBlendmode{
    .name = "blendmode",
    .size = 136,
    .alignment = 8,
    .tail = 136,
    .vTableTail = 32,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed,
    .constants = kBlendmodeConstants,
};

}  // namespace

constexpr std::span<const TypeDecl> units::blendmode{&kBlendmode, 1};

}  // namespace type_library
