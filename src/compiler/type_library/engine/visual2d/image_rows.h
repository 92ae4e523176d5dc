// The rows that several subclasses of `image` declare alike, each again as members of its own:
// the four reflection settings of `image_reflected` and `image_rect_reflected`, and the cropping
// settings with their crop-mode constants of `image_rect` and `image_rect_reflected`. The engine
// symbols of the setters name the declaring class, so the runner computes them per class.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compiler/type_library/declaration.h"

namespace type_library::image_rows {

// The fields of a subclass of `image` begin where the image part ends.
inline constexpr uint64_t kImageEnd = 896;

// Written through the engine's setter, read in place.
inline constexpr uint32_t kSetField = PropertyFlag::Setter;

// A gap, the lowest and the highest alpha (a byte each) and the scale of the reflection.
inline constexpr PropertyDecl kReflectionProperties[] = {
    {.name = "gap", .type = "int32", .offset = kImageEnd, .flags = kSetField},
    {.name = "min_alpha", .type = "uint8", .offset = kImageEnd + 4, .flags = kSetField},
    {.name = "max_alpha", .type = "uint8", .offset = kImageEnd + 5, .flags = kSetField},
    {.name = "reflection_scale", .type = "real32", .offset = kImageEnd + 8, .flags = kSetField},
};
// The part the reflection fields take, padding included.
inline constexpr uint64_t kReflectionPart = 12;

// The values `crop_mode` takes.
inline constexpr ConstantDecl kCropModes[] = {
    int32Constant("crop_fill", 0),
    int32Constant("crop_fit", 1),
    int32Constant("crop_stretch", 2),
};

// --- the cropping settings, whose crop-mode text names the class that declares them ---

// `align_x`, `align_y` and `crop_mode` of the class `Class`, four bytes each from `First`.
template <TypeName Class, uint64_t First>
struct CropSettings {
    static constexpr std::string_view kClass = Class.text;
    static constexpr std::array<std::string_view, 11> kModeDocumentation{
        "Sets the cropping mode, one of the class's constants:\n\n"
        "* :k:const:`crop_fill<", kClass, "::crop_fill>`: the image fills the width and height of the object "
        "while keeping its aspect ratio; :k:prop:`align_x<", kClass, ".align_x>` and :k:prop:`align_y<", kClass,
        ".align_y>` move its centre point.\n"
        "* :k:const:`crop_fit<", kClass, "::crop_fit>`: the whole image is shown within the object's x, y, width "
        "and height while keeping its aspect ratio, which leaves gaps at the sides.\n"
        "* :k:const:`crop_stretch<", kClass, "::crop_stretch>`: the image behaves as an :k:class:`image<image>` "
        "does."};
    static constexpr PropertyDecl kRows[] = {
        {.name = "align_x", .type = "real32", .offset = First, .flags = kSetField,
         .documentation = "Horizontal alignment used for cropping the image."},
        {.name = "align_y", .type = "real32", .offset = First + 4, .flags = kSetField,
         .documentation = "Vertical alignment used for cropping the image."},
        {.name = "crop_mode", .type = "int32", .offset = First + 8, .flags = kSetField,
         .documentation = kJoined<kModeDocumentation>.data()},
    };
};

}  // namespace type_library::image_rows
