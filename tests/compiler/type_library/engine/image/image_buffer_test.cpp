// The declared `image_buffer`: the drawing state as fields, the pixel format read through the
// engine, the removed properties and methods with their notes, the width and height of its size,
// the overloads kept side by side, the one event in the slot after stobj's, and the constants:
// error codes with all bits set, single-bit barcode formats and their union, and the pixel-program
// opcodes with the gaps of their unused codes.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"
#include "core/var.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr imageBuffer() { return declared("image_buffer"); }

// Takes the full signature, because overloads share their bare name. OwnOnly keeps the base
// classes out of the search, so an inherited method cannot stand in for one that image_buffer
// should declare itself.
object_model::MethodPtr member(const char* signature) {
    return imageBuffer()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

// at() throws on an unknown name, which fails the test. A lookup that fell back to a default of 0
// would let a misspelt name pass the many comparisons with 0 below.
uint32_t constant(const std::string& name) { return imageBuffer()->constants.at(name)->value.toUInt32(); }

// Collects the signatures filed under one bare name, in the order in which the container yields
// equal keys. Callers compare whole vectors, so order and count both matter; an unknown name gives
// an empty vector.
std::vector<std::string> overloads(const char* name) {
    std::vector<std::string> signatures;
    const auto [begin, end] = imageBuffer()->methodsByName.equal_range(name);
    for (auto it = begin; it != end; ++it) signatures.push_back(it->second->getSignature());
    return signatures;
}

// The number is the offset of the field. The three pixel rows have 0 because their values come
// from the getters listed in kMembers and not from a field. Neighbouring rows can be checked
// against each other: size at 272 leaves 8 bytes before stroke_width at 280, and both color rows
// are followed 24 bytes later by the next one, 312 to 336 and 368 to 392.
constexpr PropertyRow kProperties[] = {
    {"size", "vec2", 272, Reach::ReadOnlyField},
    {"stroke_width", "real32", 280, Reach::Field},
    {"stroke_cap", "uint32", 284, Reach::Field},
    {"brush_mode", "uint32", 304, Reach::Field},
    {"brush_color", "color", 312, Reach::Field},
    {"brush_source", "image_buffer", 336, Reach::Field},
    {"brush_point_sample", "bool", 344, Reach::Field},
    {"brush_gradient_end", "color", 368, Reach::Field},
    {"font_filename", "string", 392, Reach::SetField},
    {"font_height", "real32", 408, Reach::Field},
    {"pixel_format", "uint32", 0, Reach::ReadOnlyGetter},
    {"pixel_stride", "uint32", 0, Reach::ReadOnlyGetter},
    {"pixel_depth", "uint32", 0, Reach::ReadOnlyGetter},
};

TEST(ImageBuffer, HoldsItsDrawingStateInFieldsAndReadsItsPixelFormatThroughTheEngine) {
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(imageBuffer(), row);
    // Only the size and the pixel format refuse an assignment; the removed names aside, every
    // other property takes one.
    std::set<std::string> readOnly;
    // Walks the class and not the table, so a read-only property that no row lists is found too.
    // The removed properties are walked as well, which means that none of them may carry the
    // read-only flag.
    for (const auto& [name, property] : imageBuffer()->properties) {
        if (property->readOnly) readOnly.insert(name);
    }
    EXPECT_EQ(readOnly, (std::set<std::string>{"size", "pixel_format", "pixel_stride", "pixel_depth"}));
    EXPECT_EQ(imageBuffer()->properties.at("stroke_width")->documentation,
              "The width of the pen in units when drawing using\n"
              ":k:meth:`draw_path_stroke<image_buffer.draw_path_stroke>`.\n\nDefault: 1.0");
    // The pixel texts keep the space before their first line break.
    EXPECT_TRUE(imageBuffer()->properties.at("pixel_depth")->documentation.starts_with(
        "This is the underlying bytes per pixel of the raw pixel buffer that can be returned by \n"));
}

TEST(ImageBuffer, KeepsItsRemovedPropertiesWithTheirNotes) {
    // The notes of native_width and native_height send the reader to width and height, which are
    // names for the parts of size and not properties of their own; the next test pins that.
    const std::map<std::string, std::string> expected = class_facts::plain({
        {"native", "in 5.13, use :k:prop:`size<image_buffer.size>` instead."},
        {"native_width", "in 5.13, use :k:prop:`width<image_buffer.width>` instead."},
        {"native_height", "in 5.13, use :k:prop:`height<image_buffer.height>` instead."},
    });
    std::map<std::string, std::string> removed;
    for (const auto& [name, property] : imageBuffer()->properties) {
        // An empty removal text marks a property still in use.
        if (property->removalText.empty()) continue;
        removed.emplace(name, property->removalText);
        // A removed property keeps its name and note but describes no storage: its type is void
        // and its index is 0. The type is compared as a record of the library, not by its name.
        EXPECT_EQ(property->getType(), library().findType("void")) << name;
        EXPECT_TRUE(property->accessorOnly) << name;
        EXPECT_EQ(property->index, 0u) << name;
        EXPECT_EQ(property->documentation, "") << name;
    }
    // Comparing the whole map fails both when one of the three names is lost and when a further
    // property is marked as removed without being listed here.
    EXPECT_EQ(removed, expected);
}

TEST(ImageBuffer, NamesTheWidthAndHeightOfItsSizeAndNoPropertySo) {
    // Each name maps to a property and a part of it: width stands for the x of size, so it shares
    // the field at offset 272.
    EXPECT_EQ(imageBuffer()->aliases(),
              (object_model::Class<object_model::Compiler>::FieldAliases{{"width", {"size", "x"}},
                                                                         {"height", {"size", "y"}}}));
    EXPECT_EQ(imageBuffer()->properties.count("width"), 0u);
    EXPECT_EQ(imageBuffer()->properties.count("height"), 0u);
    // Property aliases are a separate table, holding second names for a whole property, as the
    // recognising filters have with image for image_in. image_buffer has none of them.
    EXPECT_TRUE(imageBuffer()->propertyAliases().empty());
}

// A 0 in the fourth column means no attributes. Removed members have an empty symbol and carry
// their note in the last column. The symbols spell out a repeated type each time, such as RK4vec2
// five times in april_tag_pose, where standard Itanium mangling would use a back-reference; a new
// row has to follow the same spelling. The letters after the name are the argument types: i for
// int32, j for uint32, f for real32, h for uint8 and b for bool.
const MemberRow kMembers[] = {
    // The accessors name their properties; the reader is a const member, the font file goes by value.
    {"___font_filename___setter(string)", "void", Visibility::Private, 0,
     "__ZN6engine12image_buffer13font_filenameE6string", ""},
    {"___pixel_format___getter()", "uint32", Visibility::Private, 0, "__ZNK6engine12image_buffer12pixel_formatEv",
     ""},
    {"___pixel_stride___getter()", "uint32", Visibility::Private, 0, "__ZNK6engine12image_buffer12pixel_strideEv",
     ""},
    {"___pixel_depth___getter()", "uint32", Visibility::Private, 0, "__ZNK6engine12image_buffer11pixel_depthEv", ""},
    // The raw image of reset goes by pointer, unlike the data of stamp_custom.
    {"reset(uint32, uint32, uint32, uint32, data)", "bool", Visibility::Public, 0,
     "__ZN6engine12image_buffer5resetEjjjjP4data", ""},
    {"stamp_custom(image_buffer, image_buffer, int32, int32, uint32, uint32, int32, int32, data, data)", "bool",
     Visibility::Public, 0, "__ZN6engine12image_buffer12stamp_customEP12image_bufferP12image_bufferiijjiiRK4dataRK4data",
     ""},
    {"to_texture(streaming_texture)", "bool", Visibility::Public, 0,
     "__ZN6engine12image_buffer10to_textureEP17streaming_texture", ""},
    {"gradient_add_point(color, uint8)", "void", Visibility::Public, 0,
     "__ZN6engine12image_buffer18gradient_add_pointERK5colorh", ""},
    {"april_tag_pose(real32, real32, real32, real32, real32, vec2, vec2, vec2, vec2, vec2, mat4)", "list",
     Visibility::Public, 0,
     "__ZN6engine12image_buffer14april_tag_poseEfffffRK4vec2RK4vec2RK4vec2RK4vec2RK4vec2RK4mat4", ""},
    {"calc_psnr(image_buffer)", "real64", Visibility::Public, 0, "__ZN6engine12image_buffer9calc_psnrEP12image_buffer",
     ""},
    {"detect_segments(image_buffer, int32, real32, bool)", "uint32", Visibility::Public, 0,
     "__ZN6engine12image_buffer15detect_segmentsEP12image_bufferifb", ""},
    // The removed members.
    {"draw_fill()", "bool", Visibility::Public, Attribute::Removed, "", "in 6.7"},
    {"draw_stroke()", "bool", Visibility::Public, Attribute::Removed, "", "in 6.7"},
    {"stamp_qr(string, real32, real32, real32, real32, uint32, uint32)", "bool", Visibility::Public,
     Attribute::Removed, "", "in 6.9, codetype was a redundant parameter"},
    {"prepare_svg(string)", "vec4", Visibility::Public, Attribute::Constant | Attribute::Removed, "",
     "in 6.13.3, use prepare_svg_from_data or prepare_svg_from_file."},
    {"on_error(string, int32)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine12image_buffer8on_errorERK6stringi", ""},
};

TEST(ImageBuffer, DeclaresItsDepartingMembers) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(imageBuffer(), row);
    ASSERT_TRUE(imageBuffer()->vTableGetter);
    // The number before a name in a symbol is its length: image_buffer has 12 characters, and the
    // getter's name adds 7 before it and 7 after it, which makes 26.
    EXPECT_EQ(imageBuffer()->vTableGetter->engineSymbol, "__ZN6engine12image_buffer26___get_image_buffer_vTableEv");
    EXPECT_EQ(imageBuffer()->vTableGetter->visibility, Visibility::Hidden);
    // The property refers to its setter by signature text, so this string must stay equal to the
    // first row of kMembers.
    EXPECT_EQ(imageBuffer()->properties.at("font_filename")->setterSignature, "___font_filename___setter(string)");
}

TEST(ImageBuffer, KeepsItsOverloadsInDeclarationOrder) {
    // The expected order is two, four, then three arguments. It follows neither the argument count
    // nor the alphabet, so sorting the overloads anywhere on the way would show up here.
    EXPECT_EQ(overloads("resize"), (std::vector<std::string>{"resize(int32, int32)",
                                                             "resize(int32, int32, uint32, uint32)",
                                                             "resize(int32, int32, uint32)"}));
    EXPECT_EQ(overloads("read_barcode"), (std::vector<std::string>{"read_barcode()", "read_barcode(uint32)"}));
    EXPECT_EQ(overloads("box_blur"),
              (std::vector<std::string>{"box_blur(uint32)", "box_blur(uint32, uint32)",
                                        "box_blur(int32, int32, uint32, uint32, uint32)",
                                        "box_blur(int32, int32, uint32, uint32, uint32, uint32)"}));
    // For these two names the count alone is pinned, not the signatures or their order.
    EXPECT_EQ(overloads("add_bezier").size(), 2u);
    EXPECT_EQ(overloads("stamp_image").size(), 2u);
    // The current stamp_qr first, the removed one with the redundant code type last.
    EXPECT_EQ(overloads("stamp_qr"),
              (std::vector<std::string>{"stamp_qr(string, real32, real32, real32, real32, uint32)",
                                        "stamp_qr(string, real32, real32, real32, real32, uint32, uint32)"}));
    // The two forms differ by one trailing uint32. kMembers expects the removed flag on the longer
    // one; this line makes sure that the flag has not spread to the form still in use.
    EXPECT_FALSE(member("stamp_qr(string, real32, real32, real32, real32, uint32)")->has(Attribute::Removed));
    EXPECT_EQ(member("resize(int32, int32)")->documentation, "filter_linear is used for both dimensions");
    EXPECT_EQ(member("resize(int32, int32, uint32)")->arguments.at(2).documentation, "One of filter_* values");
}

TEST(ImageBuffer, NamesItsArgumentsAsTheEngineDoes) {
    const object_model::MethodPtr blobs =
        member("detect_blobs(color, int32, int32, int32, real32, int32, int32, uint32)");
    ASSERT_TRUE(blobs);
    EXPECT_EQ(blobs->arguments.at(0).name, "color");
    // The method holds its return type through a weak reference, so lock() is needed to reach it,
    // and the result must be the very record that the library finds for list.
    EXPECT_EQ(blobs->returnType.lock(), library().findType("list"));
    // The capital S is part of the declared name.
    EXPECT_EQ(member("reset(uint32, uint32, uint32, uint32, data)")->arguments.at(2).name, "Stride");
    // The methods without a text of their own; the blend mode of an image stamp has one.
    for (const char* bare : {"dash_add(real32, real32)", "resize(int32, int32, uint32, uint32)",
                             "to_texture(streaming_texture)", "stamp_image(image_buffer, real32, real32, uint32, bool)",
                             "get_histogram(uint32, uint32, uint32, uint32)"}) {
        EXPECT_EQ(member(bare)->documentation, "") << bare;
    }
    EXPECT_EQ(member("stamp_image(image_buffer, real32, real32, uint32, bool)")->arguments.at(3).documentation,
              "One of brush_blend_mode_* constants");
    // The types are part of the lookup key, so these checks fail if the coordinates become int32.
    // crop below is the opposite case and takes signed ones.
    for (const char* unsignedCoordinates : {"get_pixel(uint32, uint32)", "set_pixel(uint32, uint32, color)"}) {
        EXPECT_TRUE(member(unsignedCoordinates)) << unsignedCoordinates;
    }
    EXPECT_TRUE(member("crop(int32, int32, int32, int32)"));
}

TEST(ImageBuffer, RaisesItsErrorInTheSlotAfterStobjsAndNotGlobally) {
    const object_model::MethodPtr event = member("on_error(string, int32)");
    ASSERT_TRUE(event);
    // A slot is 8 bytes wide and a class's tail is the offset of its next free slot. The
    // image_source test pins the tail of image_buffer at 40, so on_error sits at 32, where stobj's
    // slots end.
    EXPECT_EQ(event->vTableOffset, declared("stobj")->vTableTail);
    EXPECT_EQ(event->vTableOffset + 8, imageBuffer()->vTableTail);
    EXPECT_EQ(event->arguments.at(0).documentation, "A brief description of the error.");
    EXPECT_EQ(event->arguments.at(1).documentation, "One of the error code `constants`_.");
    EXPECT_EQ(event->documentation, "");
    // Compares records, not signatures: a global event with the same signature may exist, as long
    // as it is not this one.
    EXPECT_NE(library().findGlobalEvent("on_error(string, int32)"), event);
}

TEST(ImageBuffer, NumbersItsErrorsFromAllBitsSetAndItsBarcodeFormatsAsBits) {
    EXPECT_EQ(constant("error_unknown"), 0xFFFFFFFFu);
    // The value alone would not tell an unsigned constant from a signed -1 with the same 32 bits,
    // so the stored type is checked too.
    EXPECT_EQ(imageBuffer()->constants.at("error_unknown")->value.type(), core::Var::UInt32);
    EXPECT_EQ(constant("error_none"), 0u);
    EXPECT_EQ(constant("error_exception"), 7u);
    uint32_t all = 0;
    size_t formats = 0;
    for (const auto& [name, value] : imageBuffer()->constants) {
        // The union has the bits of all the formats, so it would fail both checks below; it is
        // compared with the collected bits after the loop.
        if (!name.starts_with("barcode_format_") || name == "barcode_format_all") continue;
        const uint32_t bits = value->value.toUInt32();
        // Subtracting 1 and masking clears the lowest set bit: 8 & 7 is 0, while 12 & 11 leaves 8.
        // A value of 0 would pass here too, but the checks after the loop rule it out.
        EXPECT_EQ(bits & (bits - 1), 0u) << name << " has one bit";
        EXPECT_EQ(all & bits, 0u) << name << " has a bit of its own";
        all |= bits;
        ++formats;
    }
    EXPECT_EQ(formats, 17u);
    EXPECT_EQ(constant("barcode_format_all"), all);
    // Seventeen formats that fill exactly the 17 low bits, 0x1FFFF, leave no room for a format of
    // 0 or for a gap. The highest bit, 1 << 16, is the 65536 checked below.
    EXPECT_EQ(all, 0x1FFFFu);
    EXPECT_EQ(constant("barcode_format_upc_ean_extension"), 65536u);
}

TEST(ImageBuffer, RepeatsValuesAcrossItsFamilies) {
    // Each family starts its own count, so a value does not identify a constant by itself; 0 alone
    // has at least these nine names.
    for (const char* zero : {"stroke_cap_butt", "stroke_join_miter", "brush_mode_uniform", "brush_blend_mode_none",
                             "none", "error_none", "scale_filter_nearest", "vm_noop", "blob_none"}) {
        EXPECT_EQ(constant(zero), 0u) << zero;
    }
    EXPECT_EQ(constant("scale_filter_lanzcos"), 3u);
    EXPECT_EQ(constant("stroke_join_miter_revert"), 1u);
    EXPECT_EQ(constant("brush_blend_mode_invert_rgb"), 27u);
    EXPECT_EQ(constant("argb"), 9u);
    // Compares the two constants with each other, so this line holds no number to update.
    EXPECT_EQ(constant("blob_color"), constant("vm_samp"));
    EXPECT_EQ(constant("blob_feather"), 2u);
    // 57 of the 88 enumerations carry no text; of the opcodes and blob modes only vm_halt.
    size_t undocumentedEnumerations = 0;
    std::vector<std::string> undocumentedOpcodes;
    for (const auto& [name, value] : imageBuffer()->constants) {
        EXPECT_EQ(value->getType(), library().findType("uint32")) << name;
        const bool program = name.starts_with("vm_") || name.starts_with("blob_");
        // The type check above runs before this skip and so covers documented constants as well;
        // the rest of the loop sorts the ones without a text.
        if (!value->documentation.empty()) continue;
        if (program) {
            undocumentedOpcodes.push_back(name);
        } else {
            ++undocumentedEnumerations;
        }
    }
    EXPECT_EQ(undocumentedEnumerations, 57u);
    EXPECT_EQ(undocumentedOpcodes, std::vector<std::string>{"vm_halt"});
}

TEST(ImageBuffer, LeavesTheUnusedCodesOfItsPixelProgramsFree) {
    std::set<uint32_t> codes;
    size_t opcodes = 0;
    for (const auto& [name, value] : imageBuffer()->constants) {
        if (!name.starts_with("vm_")) continue;
        codes.insert(value->value.toUInt32());
        ++opcodes;
    }
    EXPECT_EQ(opcodes, 84u);
    // A set drops duplicates, so 84 names with 84 distinct codes means that no two opcodes share
    // one.
    EXPECT_EQ(codes.size(), 84u) << "one opcode per code";
    // The free codes are these 5, the 4 from 12 to 15 and the 163 from 92 to 254. That makes 172,
    // and with the 84 opcodes it fills the 256 values of a byte.
    std::set<uint32_t> unused = {2, 50, 73, 84, 90};
    for (uint32_t code = 12; code <= 15; ++code) unused.insert(code);
    for (uint32_t code = 92; code <= 254; ++code) unused.insert(code);
    // Both counts are 0 or 1, so being unequal means that a code is in exactly one of the sets.
    // Code 3 gives 1 and 0 and passes. A new opcode on code 12 would give 1 and 1 and fail until
    // 12 is taken out of the unused set, and a dropped opcode would give 0 and 0.
    for (uint32_t code = 0; code <= 255; ++code) EXPECT_NE(codes.count(code), unused.count(code)) << code;
    EXPECT_EQ(constant("vm_halt"), 255u);
    // The codes from here to vm_bezierspline stand next to the gaps: 3 follows 2, 51 follows 50,
    // 74 follows 73, 83 and 85 enclose 84, and 91 is the last before the long gap. An opcode
    // shifted into a gap is thus reported by name.
    EXPECT_EQ(constant("vm_sampgrey"), 3u);
    EXPECT_EQ(constant("vm_floor"), 51u);
    EXPECT_EQ(constant("vm_jmp"), 74u);
    EXPECT_EQ(constant("vm_jmplong"), 83u);
    EXPECT_EQ(constant("vm_lut"), 85u);
    EXPECT_EQ(constant("vm_bezierspline"), 91u);
    // The mixes have the channel form first; elsewhere the whole-register form is lower.
    EXPECT_LT(constant("vm_cmixa8"), constant("vm_mixa8"));
    EXPECT_LT(constant("vm_cmixa"), constant("vm_mixa"));
    EXPECT_LT(constant("vm_add"), constant("vm_cadd"));
    EXPECT_LT(constant("vm_floor"), constant("vm_cfloor"));
    EXPECT_EQ(imageBuffer()->constants.at("vm_rcompd")->documentation,
              "register compute distance(reg,channel, reg_value) compute distance to a point from current pixel "
              "to\nreg_value(RG) into reg/channel");
}

TEST(ImageBuffer, NamesTheImageProcessingClassesInItsText) {
    const std::string& text = imageBuffer()->documentation;
    for (const char* derived : {"image_source", "webcam_source", "lottie_source", "barcode_filter", "qrcode_filter"}) {
        // Asks for the link form alone, with no bullet or line break around it, so the classes may
        // be named anywhere in the text.
        EXPECT_NE(text.find(":k:class:`" + std::string(derived) + "<" + derived + ">`"), std::string::npos) << derived;
    }
    EXPECT_NE(text.find(":k:prop:`image_in<display_2d.image_in>`"), std::string::npos);
    // Pins the very end of the text: the underline is its last character run, with no line break
    // after it.
    EXPECT_TRUE(text.ends_with("Pixels\n------")) << "a heading without a body";
}

}  // namespace
