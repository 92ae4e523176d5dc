// The declared `particle`: its file and speed without a field, read and written through the
// engine; its two switches in the first bytes after the visobj part, the later-declared one
// first; the constant and static methods; the symbols of its members and its quoted text.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Looks the class up by name on every call, so no test keeps state that another test could change.
object_model::ClassPtr particle() { return declared("particle"); }

// Each row gives name, type, byte index and how the property is reached. The two accessor rows
// carry index 0 because no field backs them. The switches are one byte each, inherit_rotation at
// 736 and looping at 737, so the rows are not in memory order.
constexpr PropertyRow kProperties[] = {
    {"filename", "string", 0, Reach::Accessors},
    {"speed", "real32", 0, Reach::Accessors},
    {"looping", "bool", 737, Reach::Field},
    {"inherit_rotation", "bool", 736, Reach::Field},
};

TEST(Particle, ReachesItsFileAndSpeedThroughTheEngineAndHoldsItsSwitchesAfterTheVisobjPart) {
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(particle(), row);
    // Ties the 736 of the table to the size of the base: the first own field starts exactly where
    // the visobj part ends. If visobj changes size, the literal indexes in the table have to move
    // with it, while this line holds as long as inherit_rotation stays first.
    EXPECT_EQ(particle()->properties.at("inherit_rotation")->index, declared("visobj")->size);
    // Walks the class's own map rather than the table, so a property added later without a text
    // fails here even if nobody adds a row for it.
    for (const auto& [name, property] : particle()->properties) EXPECT_NE(property->documentation, "") << name;
    EXPECT_TRUE(particle()->properties.at("looping")->documentation.ends_with("Default: false"));
    EXPECT_TRUE(particle()->properties.at("inherit_rotation")->documentation.ends_with("Default: true"));
}

// The symbols follow the Itanium mangling with one more leading underscore, as on macOS. In
// __ZNK6engine8particle9is_pausedEv, K marks a const method, each number is the length of the name
// after it, and v means no parameters. Both getters have that K too, yet their attribute column is
// 0: only is_paused is declared Constant. A string is passed by value to the filename setter
// (E6string) but by const reference to is_supported_extension (ERK6string).
const MemberRow kMembers[] = {
    {"___filename___getter()", "string", Visibility::Private, 0, "__ZNK6engine8particle8filenameEv", ""},
    {"___filename___setter(string)", "void", Visibility::Private, 0, "__ZN6engine8particle8filenameE6string", ""},
    {"___speed___getter()", "real32", Visibility::Private, 0, "__ZNK6engine8particle5speedEv", ""},
    {"___speed___setter(real32)", "void", Visibility::Private, 0, "__ZN6engine8particle5speedEf", ""},
    {"is_paused()", "bool", Visibility::Public, Attribute::Constant, "__ZNK6engine8particle9is_pausedEv", ""},
    {"set_target_location(vec3)", "void", Visibility::Public, 0,
     "__ZN6engine8particle19set_target_locationERK4vec3", ""},
    {"set_random_seed(int32)", "void", Visibility::Public, 0, "__ZN6engine8particle15set_random_seedEi", ""},
    {"get_supported_extensions()", "string", Visibility::Public, Attribute::Static,
     "__ZN6engine8particle24get_supported_extensionsEv", ""},
    {"is_supported_extension(string)", "bool", Visibility::Public, Attribute::Static,
     "__ZN6engine8particle22is_supported_extensionERK6string", ""},
};

TEST(Particle, DeclaresItsMembersWithTheirSymbols) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(particle(), row);
    EXPECT_EQ(particle()->vTableGetter->engineSymbol, "__ZN6engine8particle22___get_particle_vTableEv");
    // The vTable getter is held in its own field and must stay out of the map by name, where it
    // would count as an ordinary method.
    EXPECT_EQ(particle()->methodsByName.count("___get_particle_vTable"), 0u);
}

TEST(Particle, MarksOneMethodConstantAndTwoStaticAndNoOtherDeclaredOne) {
    std::map<std::string, object_model::MethodAttributes> marked;
    for (const auto& [name, method] : particle()->methodsByName) {
        // The property accessors, such as ___speed___getter, start with three underscores. They
        // are passed over, so the checks for a text and for attributes apply to the methods under
        // plain names only.
        if (name.starts_with("___")) continue;
        EXPECT_NE(method->documentation, "") << name;
        const object_model::MethodAttributes attributes = method->attributes;
        if (attributes != 0) marked.emplace(name, attributes);
    }
    // Comparing whole maps fails on a missing mark as well as on an extra one. set_target_location
    // and set_random_seed have attributes 0, were never added, and so must not appear.
    EXPECT_EQ(marked, (std::map<std::string, object_model::MethodAttributes>{
                          {"is_paused", Attribute::Constant},
                          {"get_supported_extensions", Attribute::Static},
                          {"is_supported_extension", Attribute::Static}}));
}

TEST(Particle, QuotesItsText) {
    // The text must match to the character, markup included. Adjacent literals are joined without
    // a separator, so a line of the text ends only where \n is written.
    EXPECT_EQ(particle()->documentation,
              "Loads and displays an Effekseer particle system.\n\nGeneric properties\n------------------\n\n"
              ":k:prop:`Native <visobj.native>` size is ignored.\n"
              "No model space or screen space bounding box will be set.\n"
              "It's too expensive to compute as it changes every frame.\n\n"
              "Note too that particles won't work correctly when drawn through two cameras.\n"
              "This is because billboarding is only computed for one camera.\n"
              "We will work on that as a future feature.");
}

}  // namespace
