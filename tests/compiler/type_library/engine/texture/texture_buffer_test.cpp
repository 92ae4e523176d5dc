// The declared `texture_buffer`: its format as a field, its size read and written through the
// engine (no field), the width and height as components of the size, and the format values.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::Reach;
namespace Visibility = object_model::Visibility;

// The class is looked up anew at each use, so a test needs no set-up of its own.
object_model::ClassPtr textureBuffer() { return declared("texture_buffer"); }

// The two properties show the two forms: `format` lies at offset 272 and is read directly, while
// `size` has the offset 0 because it has no field and goes through the accessors checked below.
TEST(TextureBuffer, KeepsItsFormatInAFieldAndItsSizeInTheEngine) {
    class_facts::expectProperty(textureBuffer(), {"format", "uint32", 272, Reach::Field});
    class_facts::expectProperty(textureBuffer(), {"size", "vec2", 0, Reach::Accessors});
    EXPECT_EQ(textureBuffer()->properties.at("size")->documentation,
              "Size of the texture.  Will be rounded to integer on assignment, so you will only get integer values "
              "on read.");
    EXPECT_EQ(textureBuffer()->properties.at("format")->documentation, "");
    // The getter is a constant member function, as `ZNK` shows, and the setter takes the `vec2` by
    // value, `E4vec2`. Both are private, so a script reaches them through the property.
    const MemberRow accessors[] = {
        {"___size___getter()", "vec2", Visibility::Private, 0, "__ZNK6engine14texture_buffer4sizeEv", ""},
        {"___size___setter(vec2)", "void", Visibility::Private, 0, "__ZN6engine14texture_buffer4sizeE4vec2", ""},
    };
    for (const MemberRow& row : accessors) class_facts::expectMember(textureBuffer(), row);
    EXPECT_EQ(textureBuffer()->vTableGetter->engineSymbol,
              "__ZN6engine14texture_buffer28___get_texture_buffer_vTableEv");
}

TEST(TextureBuffer, NamesTheComponentsOfItsSize) {
    // Each name maps to a property and one of its components: `width` is `size.x` and `height` is
    // `size.y`. The whole map is compared, so a third alias would fail.
    EXPECT_EQ(textureBuffer()->aliases(),
              (object_model::Class<object_model::Compiler>::FieldAliases{{"width", {"size", "x"}},
                                                                         {"height", {"size", "y"}}}));
    // The component names are not properties, so a walk over `properties` yields the size but not
    // its parts.
    EXPECT_EQ(textureBuffer()->properties.count("width"), 0u);
    const auto [property, field] = textureBuffer()->findPropertyOrAlias("height", false);
    // The second half of the result is the component that the alias stands for. It has to be set
    // before its type is read; that type is `real32`, not the `vec2` of the whole size.
    ASSERT_TRUE(field);
    EXPECT_EQ(field->getType(), library().findType("real32"));
}

TEST(TextureBuffer, NumbersItsFormats) {
    std::map<std::string, uint32_t> constants;
    // The loop checks the type and the empty documentation of each constant the class has, then
    // collects the values for a single comparison.
    for (const auto& [name, constant] : textureBuffer()->constants) {
        EXPECT_EQ(constant->getType(), library().findType("uint32")) << name;
        EXPECT_EQ(constant->documentation, "") << name;
        constants.emplace(name, constant->value.toUInt32());
    }
    // The five values run from 0 to 4 without a gap; a new format has to be added here, or the
    // maps differ.
    EXPECT_EQ(constants, (std::map<std::string, uint32_t>{
                             {"rgb_unorm", 0}, {"rgba_unorm", 1}, {"r_float", 2}, {"rg_float", 3}, {"rgba_float", 4}}));
    // A derived class reaches them.
    EXPECT_EQ(declared("texture_2d")->findConstant("rgba_float"), textureBuffer()->constants.at("rgba_float"));
}

}  // namespace
