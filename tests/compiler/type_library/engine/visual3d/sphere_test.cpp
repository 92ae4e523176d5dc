// The declared `sphere`: its two segment counts as fields after the primitive part, assigned
// through setters; its former radii and subdivisions as removed properties whose notes name what
// replaced them (its `nx` is removed where a plane's is live); and no text of its own.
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
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Visibility = object_model::Visibility;

// The latitudes come first here, at 752, and the longitudes at 756. In sky_dome the longitudes
// come first, so the order cannot be carried over between the two classes.
constexpr PropertyRow kProperties[] = {
    {"num_lats", "int32", 752, Reach::SetField},
    {"num_longs", "int32", 756, Reach::SetField},
};

const MemberRow kMembers[] = {
    {"___num_lats___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine6sphere8num_latsEi", ""},
    {"___num_longs___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine6sphere9num_longsEi", ""},
};

TEST(Sphere, HoldsItsSegmentCountsAfterThePrimitivePart) {
    const object_model::ClassPtr sphere = declared("sphere");
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(sphere, row);
    for (const MemberRow& row : kMembers) class_facts::expectMember(sphere, row);
    // The first text is compared in full, the second only for the sentence with its default. find
    // returns npos when that sentence is absent, so anything else means it was found.
    EXPECT_EQ(sphere->properties.at("num_lats")->documentation,
              "The number of latitudinal segments of the sphere. The default is 16.");
    EXPECT_NE(sphere->properties.at("num_longs")->documentation.find("The default is 16."), std::string::npos);
    EXPECT_EQ(sphere->vTableGetter->engineSymbol, "__ZN6engine6sphere20___get_sphere_vTableEv");
}

TEST(Sphere, KeepsItsFormerRadiiAndSubdivisionsAsRemovedProperties) {
    // The notes are reduced to plain text right away, so the comparison below can use them as they
    // are. nx was replaced by num_lats and ny by num_longs.
    const std::map<std::string, std::string> notes = class_facts::plain({
        {"x_radius", "in 3.3, use :k:prop:`width<visobj.width>` instead."},
        {"y_radius", "in 3.3, use :k:prop:`height<visobj.height>` instead."},
        {"z_radius", "in 3.3, use :k:prop:`depth<visobj.depth>` instead."},
        {"nx", "in 6.4, use :k:prop:`num_lats<sphere.num_lats>` instead."},
        {"ny", "in 6.4, use :k:prop:`num_longs<sphere.num_longs>` instead."},
    });
    std::map<std::string, std::string> removed;
    for (const auto& [name, property] : declared("sphere")->properties) {
        // Skips live properties, which have no removal note; num_lats and num_longs do not reach
        // the checks below.
        if (property->removalText.empty()) continue;
        EXPECT_EQ(property->getType(), library().findType("void")) << name;
        EXPECT_TRUE(property->accessorOnly) << name;
        EXPECT_EQ(property->index, 0u) << name;
        EXPECT_EQ(property->documentation, "") << name;
        removed.emplace(name, property->removalText);
    }
    EXPECT_EQ(removed, notes);
    // The comparison above takes its expected text from plain, so this literal also pins what
    // plain makes of a note: the link markup shrinks to num_lats and the final full stop goes.
    EXPECT_EQ(removed.at("nx"), "in 6.4, use num_lats instead");
}

TEST(Sphere, RemovedTheNamesThatAPlaneStillHas) {
    // A removed name is still found: the lookup returns its record, with a note and type void,
    // rather than null. Code that looks up a property therefore has to check removalText before
    // treating it as usable.
    const object_model::PropertyPtr sphereNx = declared("sphere")->findProperty("nx");
    const object_model::PropertyPtr planeNx = declared("plane")->findProperty("nx");
    ASSERT_TRUE(sphereNx);
    ASSERT_TRUE(planeNx);
    EXPECT_NE(sphereNx->removalText, "");
    EXPECT_EQ(sphereNx->getType(), library().findType("void"));
    // The same name on a plane is live: it has an empty note, a real type and a setter signature.
    // Removal belongs to one class's record, not to the name across all shapes.
    EXPECT_EQ(planeNx->removalText, "");
    EXPECT_EQ(planeNx->getType(), library().findType("int32"));
    EXPECT_EQ(planeNx->setterSignature, "___nx___setter(int32)");
}

TEST(Sphere, HasNoTextOfItsOwn) { EXPECT_EQ(declared("sphere")->documentation, ""); }

}  // namespace
