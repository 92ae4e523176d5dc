// The declared `camera`: its fields from the end of the visobj part with the matrices on a 16-byte
// boundary, which of them the engine writes through a setter, which only it writes, the British
// name of the ambient colour as the very same property, the setters with their by-value symbols,
// and the unsigned constants of `type`; the class and the matrices carry no text.
#include <gtest/gtest.h>

#include <map>
#include <string>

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
namespace Visibility = object_model::Visibility;

// Shorthand for the lookup by name; the tests below share no other state, so each can run alone
// and in any order.
object_model::ClassPtr camera() { return declared("camera"); }

// Each row gives name, type, byte offset and the way the property is reached. The rows are a
// selection, so not each gap is padding. Where neighbours are both listed the sizes add up: eye at
// 740 plus 12 bytes for a vec3 gives 752, frustum_near. The matrices take 64 bytes each: 832 + 64
// = 896 and 896 + 64 = 960; 832 is 52 times 16.
constexpr PropertyRow kProperties[] = {
    {"type", "uint32", 736, Reach::Field},
    {"eye", "vec3", 740, Reach::SetField},
    {"frustum_near", "real32", 752, Reach::SetField},
    {"ambient_color", "color", 760, Reach::SetField},
    {"look_at", "vec3", 776, Reach::SetField},
    {"screen_bl", "vec3", 792, Reach::Field},
    {"screen_br", "vec3", 816, Reach::Field},
    {"projection_matrix", "mat4", 832, Reach::SetField},
    {"view_matrix", "mat4", 896, Reach::SetField},
    {"world_to_camera_matrix", "mat4", 960, Reach::ReadOnlyField},
};

// The rows are absolute offsets, so growth of the inherited part would shift all of them; the
// check of 736, which is also the offset of `type`, shows that cause directly.
TEST(Camera, LaysItsFieldsAfterTheVisobjPartWithTheMatricesOnSixteenBytes) {
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(camera(), row);
    EXPECT_EQ(declared("visobj")->size, 736u);
    // The last matrix ends 16 bytes before the end of the object.
    EXPECT_EQ(camera()->properties.at("world_to_camera_matrix")->index + 64, 1024u);
}

// The comparisons are between property pointers, not contents, so a second record with equal
// fields would fail. The alias must be absent from `properties`, otherwise a walk over that map
// would meet the colour twice. The setter signature keeps the main name, whichever name the lookup
// used.
TEST(Camera, KnowsTheAmbientColourByItsBritishNameAsTheSameProperty) {
    const object_model::PropertyPtr color = camera()->properties.at("ambient_color");
    EXPECT_EQ(camera()->propertyAliases().at("ambient_colour"), color);
    EXPECT_EQ(camera()->findProperty("ambient_colour"), color);
    EXPECT_EQ(color->setterSignature, "___ambient_color___setter(color)");
    EXPECT_EQ(camera()->properties.count("ambient_colour"), 0u);
}

// The symbols tell how an argument is passed, which the signatures do not. In
// `__ZN6engine6camera12frustum_nearEf` each name follows its length and the final f is a float.
// `E4vec3` is a vec3 by value; a constant reference would read `ERK4vec3`. The zero in the
// attribute column means no marks at all.
const MemberRow kMembers[] = {
    {"___eye___setter(vec3)", "void", Visibility::Private, 0, "__ZN6engine6camera3eyeE4vec3", ""},
    {"___frustum_near___setter(real32)", "void", Visibility::Private, 0, "__ZN6engine6camera12frustum_nearEf", ""},
    {"___ambient_color___setter(color)", "void", Visibility::Private, 0,
     "__ZN6engine6camera13ambient_colorE5color", ""},
    {"___projection_matrix___setter(mat4)", "void", Visibility::Private, 0,
     "__ZN6engine6camera17projection_matrixE4mat4", ""},
};

// Four setters are checked in full and the rest by count. The property table marks six properties
// as set through a setter, so the total of nine also takes in fields which that table leaves out.
TEST(Camera, AssignsNineFieldsThroughSettersThatTakeTheValue) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(camera(), row);
    EXPECT_EQ(camera()->vTableGetter->engineSymbol, "__ZN6engine6camera20___get_camera_vTableEv");
    // The vTable getter is kept in its own member of the class, so neither the lookup by signature
    // nor the map by name may return it.
    EXPECT_FALSE(camera()->findMethod("___get_camera_vTable()", object_model::ChainMode::OwnOnly));
    EXPECT_EQ(camera()->methodsByName.count("___get_camera_vTable"), 0u);
    size_t setters = 0;
    for (const auto& [name, method] : camera()->methodsByName) {
        EXPECT_EQ(method->documentation, "") << name;
        // Any getter is an error here, because these properties are read straight from their
        // fields. The name is reported so that the offending entry can be found.
        if (name.ends_with("___getter")) ADD_FAILURE() << name;
        if (name.ends_with("___setter")) ++setters;
    }
    EXPECT_EQ(setters, 9u);
}

// Equal sizes together with a successful lookup of each expected name mean that the two sets of
// constants are the same; an additional constant fails at the size check before any value is
// compared.
TEST(Camera, NamesTheWaysOfObtainingTheMatricesWithUnsignedConstants) {
    const std::map<std::string, uint32_t> expected = {
        {"look_at_based", 0}, {"orientation_based", 1}, {"generic", 2}, {"custom", 3}};
    ASSERT_EQ(camera()->constants.size(), expected.size());
    for (const auto& [name, value] : expected) {
        const object_model::ConstantPtr constant = camera()->constants.at(name);
        // The stored type is checked apart from the number, since a signed 2 and an unsigned 2
        // would give the same value. It has to agree with the `type` property, which is uint32.
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        EXPECT_EQ(constant->value.toUInt32(), value) << name;
        EXPECT_EQ(constant->documentation, "") << name;
    }
    EXPECT_EQ(camera()->properties.at("type")->getType(), library().findType("uint32"));
}

TEST(Camera, DocumentsAllButTheClassAndTheTwoMatricesScriptsProvide) {
    EXPECT_EQ(camera()->documentation, "");
    for (const char* name : {"projection_matrix", "view_matrix"}) {
        EXPECT_EQ(camera()->properties.at(name)->documentation, "") << name;
    }
    // The loop above names two properties that must stay without text; this count notices a text
    // lost or gained on any other property.
    size_t documented = 0;
    for (const auto& [name, property] : camera()->properties) documented += property->documentation.empty() ? 0 : 1;
    EXPECT_EQ(documented, 12u);
    const std::string& type = camera()->properties.at("type")->documentation;
    // Only the beginning and the end of this long text are fixed, so the description of the modes
    // in between can change without failing here.
    EXPECT_TRUE(type.starts_with("Defines how the view and projection matrix is calculated:")) << type;
    EXPECT_TRUE(type.ends_with("No calculation takes place, script must provide both the view and projection matrix."))
        << type;
    EXPECT_NE(camera()->properties.at("look_at")->documentation.find("Note this is *not* the look_at vector."),
              std::string::npos);
    EXPECT_NE(camera()->properties.at("world_to_camera_matrix")->documentation.find(
                  "populated with the unscaled view matrix."),
              std::string::npos);
}

}  // namespace
