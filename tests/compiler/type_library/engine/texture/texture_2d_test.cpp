// The declared `texture_2d`: its loading switches and read-only state as fields after the
// texture_buffer part, its file name read and written through the engine, `async_loading` as a
// second name of the very `async` property, the removed rendering, saving and pixel-reading
// methods with their notes, its two events and the states and error codes that share a value.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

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
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Each use asks for the class again. The pointer comparisons below, which take their two sides
// from separate calls, rely on getting the same class each time.
object_model::ClassPtr texture2d() { return declared("texture_2d"); }

// The two bools occupy 288 and 289, and the `uint32` state follows at 292, the next multiple of
// four. `filename` has no field, so its offset is 0 and it is reached through its two accessors.
constexpr PropertyRow kProperties[] = {
    {"has_mipmaps", "bool", 288, Reach::Field},
    {"async", "bool", 289, Reach::Field},
    {"state", "uint32", 292, Reach::ReadOnlyField},
    {"filename", "string", 0, Reach::Accessors},
};

TEST(Texture2d, HoldsItsSwitchesAfterTheTextureBufferPartAndItsFileInTheEngine) {
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(texture2d(), row);
    EXPECT_EQ(texture2d()->properties.at("filename")->documentation,
              "Supported file types are:\n\n* jpeg, jpg\n* png\n* tga\n* bmp");
    // The alias must hold the same property object as the first name, so type, offset and any
    // later change are shared.
    EXPECT_EQ(texture2d()->propertyAliases().at("async_loading"), texture2d()->properties.at("async"));
    // The lookup by the second name is tried as well, since that is a different path from reading
    // the alias map; 289 is the offset of `async` in the table.
    EXPECT_EQ(texture2d()->findProperty("async_loading")->index, 289u);
}

// Both overloads of `render_from` carry this text, so it is written once and used in two rows.
constexpr const char kRenderFromRemoval[] =
    "in 4.4, use :k:meth:`render_target.render_from()<render_target.render_from>` instead.";

// Overloads are told apart by their full signature, so each has a row of its own, as the two
// `save_as` do. `get_colour` is a separate removed method and not an alias like `async_loading`.
// In the symbols, the `K` of `ZNK` marks the getter as a constant member function, and `on_error`
// takes its text by constant reference (`RK6string`) where the file name setter takes it by value.
const MemberRow kMembers[] = {
    {"___filename___getter()", "string", Visibility::Private, 0, "__ZNK6engine10texture_2d8filenameEv", ""},
    {"___filename___setter(string)", "void", Visibility::Private, 0, "__ZN6engine10texture_2d8filenameE6string", ""},
    {"render_from(visobj)", "bool", Visibility::Public, Attribute::Removed, "", kRenderFromRemoval},
    {"render_from()", "bool", Visibility::Public, Attribute::Removed, "", kRenderFromRemoval},
    {"save_as(string, real32)", "bool", Visibility::Public, Attribute::Removed, "", "in 4.4"},
    {"save_as(string, int32, int32, int32, int32)", "bool", Visibility::Public, Attribute::Removed, "", "in 4.4"},
    {"get_color(int32, int32)", "color", Visibility::Public, Attribute::Removed, "", "in 4.4"},
    {"get_colour(int32, int32)", "color", Visibility::Public, Attribute::Removed, "", "in 4.4"},
    {"multiple_render_from(texture_2d, stobj)", "bool", Visibility::Public, Attribute::Removed, "", "in 4.4"},
    {"on_load()", "void", Visibility::Public, Attribute::EventDeclaration, "__ZN6engine10texture_2d7on_loadEv", ""},
    {"on_error(uint32, string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine10texture_2d8on_errorEjRK6string", ""},
};

TEST(Texture2d, KeepsItsFormerMethodsAsRemovedOnes) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(texture2d(), row);
    EXPECT_EQ(texture2d()->vTableGetter->engineSymbol, "__ZN6engine10texture_2d24___get_texture_2d_vTableEv");
    // This loop goes through the methods of the class and not through the table, so a removed
    // method without a row is held to the same rule: its only text is the removal text.
    for (const auto& [name, method] : texture2d()->methodsByName) {
        if (!method->has(Attribute::Removed)) continue;
        EXPECT_EQ(method->documentation, "") << name;
        EXPECT_EQ(method->deprecationText, "") << name;
    }
}

TEST(Texture2d, RaisesItsEventsInTheSlotsAfterTextureBuffers) {
    // The first slot is where the table of `texture_buffer` ends, 32, and the second lies one
    // eight-byte pointer further, at 40. A virtual method added to `texture_buffer` moves both.
    const std::vector<std::pair<const char*, uint64_t>> slots = {{"on_load()", 32}, {"on_error(uint32, string)", 40}};
    for (const auto& [signature, offset] : slots) {
        const object_model::MethodPtr event = texture2d()->findMethod(signature, object_model::ChainMode::OwnOnly);
        // The event is dereferenced next, so a missing one ends the test.
        ASSERT_TRUE(event) << signature;
        EXPECT_EQ(event->vTableOffset, offset) << signature;
        // These are member events, unlike those of `window`: whatever the global lookup returns
        // for the signature, it must not be this record.
        EXPECT_NE(library().findGlobalEvent(signature), event) << signature;
    }
    EXPECT_EQ(declared("texture_buffer")->vTableTail, 32u);
    const object_model::MethodPtr error =
        texture2d()->findMethod("on_error(uint32, string)", object_model::ChainMode::OwnOnly);
    EXPECT_EQ(error->arguments.at(1).documentation, "A human readable error message.");
    // Only the link to this one constant is searched for, so the rest of the text may be reworded
    // freely.
    EXPECT_NE(error->arguments.at(0).documentation.find(":k:const:`error_unknown<texture_2d::error_unknown>`"),
              std::string::npos);
}

// All constants are read as `uint32` and compared as one map, so an additional, missing or
// renumbered constant fails.
TEST(Texture2d, NumbersItsStatesAndErrorsWithoutASequence) {
    std::map<std::string, uint32_t> constants;
    for (const auto& [name, constant] : texture2d()->constants) constants.emplace(name, constant->value.toUInt32());
    // States and errors are numbered independently: `state_error` and `error_file_not_found` are
    // both 3. The map is keyed by name, so both remain; keyed by value, one would be lost.
    EXPECT_EQ(constants, (std::map<std::string, uint32_t>{{"state_not_loaded", 0},
                                                          {"state_loading", 1},
                                                          {"state_loaded", 2},
                                                          {"state_error", 3},
                                                          {"error_unknown", 8},
                                                          {"error_file_not_found", 3},
                                                          {"error_invalid_format", 6}}));
    // The text is compared literally, including the line break before its last words.
    EXPECT_EQ(texture2d()->constants.at("state_error")->documentation,
              "Some error has occured, see the :k:event:`on_error<texture_2d.on_error>` event\nfor more details.");
    EXPECT_EQ(texture2d()->constants.at("error_unknown")->documentation, "");
}

}  // namespace
