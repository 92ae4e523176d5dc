// The declaration of the engine class `light`: a light for what its camera renders. Its colour,
// direction, attenuation and falloff are plain fields after the visobj part, assigned in place;
// the colour is also known by its British name. The class text gives a table of attenuation
// values for a range of distances.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// From 736, where the visobj part ends, without gaps; the size rounds up to the alignment.
constexpr PropertyDecl kLightProperties[] = {
    {.name = "diffuse_color", .type = "vec3", .offset = 736,
     .documentation = "The colour and intensity of the light, in lux for physically based rendering. For "
                      "traditional Blinn-Phong rendering set it within the range 0 to 1.\n\n"
                      "Default: 100,100,100"},
    {.name = "direction", .type = "vec3", .offset = 748},
    {.name = "constant_attenuation", .type = "real32", .offset = 760},
    {.name = "linear_attenuation", .type = "real32", .offset = 764},
    {.name = "quadratic_attenuation", .type = "real32", .offset = 768},
    {.name = "falloff_angle", .type = "real32", .offset = 772},
    {.name = "falloff_exponent", .type = "real32", .offset = 776},
};

constexpr AliasDecl kLightPropertyAliases[] = {{"diffuse_colour", "diffuse_color"}};

constexpr TypeDecl kLight{
    .name = "light",
    .size = 784,
    .alignment = 16,
    .tail = 784,
    .vTableTail = 224,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kLightProperties,
    .propertyAliases = kLightPropertyAliases,
    .documentation =
        "Lights within a :k:class:`camera<camera>` are passed to each shader in scene-tree order. Only the first "
        "3 lights are passed to shaders.\n\n"
        "For the uniform bindings in shaders see :k:class:`effect<effect>`.\n\n"
        "NOTE: the LightPosition values are set from the .x/y/z properties of the light.\n\n"
        "Light Attenuation\n"
        "#################\n\n"
        "A good set of default attenuation values, as given on the `Ogre wiki page on point light attenuation "
        "<http://www.ogre3d.org/tikiwiki/tiki-index.php?page=-Point+Light+Attenuation>`_:\n\n"
        "========  ========  ======  =========\n"
        "Distance  Constant  Linear  Quadratic\n"
        "========  ========  ======  =========\n"
        "7         1.0       0.7     1.8\n"
        "13        1.0       0.35    0.44\n"
        "20        1.0       0.22    0.20\n"
        "32        1.0       0.14    0.07\n"
        "50        1.0       0.09    0.032\n"
        "65        1.0       0.07    0.017\n"
        "100       1.0       0.045   0.0075\n"
        "160       1.0       0.027   0.0028\n"
        "200       1.0       0.022   0.0019\n"
        "325       1.0       0.014   0.0007\n"
        "600       1.0       0.007   0.0002\n"
        "3250      1.0       0.0014  0.000007\n"
        "========  ========  ======  =========",
};

}  // namespace

constexpr std::span<const TypeDecl> units::light{&kLight, 1};

}  // namespace type_library
