// The declared `plane`: its two subdivisions as fields after the primitive part, assigned through
// setters whose signatures the properties hold; and no text at all, for the class or any member.
#include <gtest/gtest.h>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Visibility = object_model::Visibility;

// Two int32 fields of four bytes lie back to back: nx at 752, ny at 752 + 4 = 756. A sphere's two
// segment counts take the same two places.
constexpr PropertyRow kProperties[] = {
    {"nx", "int32", 752, Reach::SetField},
    {"ny", "int32", 756, Reach::SetField},
};

// There are setters but no getters here, as the values are read straight from the fields. The
// symbol uses the bare property name (2nxEi, with i for int), not the longer ___nx___setter name
// of the declared method.
const MemberRow kMembers[] = {
    {"___nx___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine5plane2nxEi", ""},
    {"___ny___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine5plane2nyEi", ""},
};

TEST(Plane, AssignsItsSubdivisionsThroughSetters) {
    const object_model::ClassPtr plane = declared("plane");
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(plane, row);
    for (const MemberRow& row : kMembers) class_facts::expectMember(plane, row);
    EXPECT_EQ(plane->vTableGetter->engineSymbol, "__ZN6engine5plane19___get_plane_vTableEv");
}

TEST(Plane, HasNoTextAtAll) {
    const object_model::ClassPtr plane = declared("plane");
    EXPECT_EQ(plane->documentation, "");
    for (const auto& [name, property] : plane->properties) EXPECT_EQ(property->documentation, "") << name;
    // Unlike the loop over the methods of particle, this one does not pass over names with leading
    // underscores, so the generated setters and their arguments must be without a text too.
    for (const auto& [name, method] : plane->methodsByName) {
        EXPECT_EQ(method->documentation, "") << name;
        for (const object_model::Argument& argument : method->arguments) {
            EXPECT_EQ(argument.documentation, "") << name << " " << argument.name;
        }
    }
}

}  // namespace
