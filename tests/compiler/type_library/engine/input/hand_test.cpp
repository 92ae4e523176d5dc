// The declared `hand`: thirteen fields from the end of the stobj part, all read-only but the
// engagement, documented only where they depend on the depth camera's settings or name numbers,
// and the generated constructors and destructor of a class whose objects scripts make.
#include <gtest/gtest.h>

#include <iterator>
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
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

TEST(Hand, ReadsItsValuesFromFieldsAndLetsScriptsSetTheEngagementOnly) {
    struct Field {
        const char* name;
        const char* type;
        uint64_t offset;
        bool documented;
    };
    const Field fields[] = {
        {"id", "int32", 272, false},
        {"position", "vec3", 276, false},
        {"screen_position", "vec3", 288, false},
        {"adaptive_position", "vec3", 300, true},
        {"palm_direction", "vec3", 312, false},
        {"palm_normal", "vec3", 324, false},
        {"velocity", "vec3", 336, false},
        {"wrist_position", "vec3", 348, false},
        {"wrist_screen_position", "vec2", 360, false},
        {"radius", "real32", 368, false},
        {"openness", "real32", 372, true},
        {"body_side", "int32", 376, true},
        {"engagement", "int32", 380, true},
    };
    const object_model::ClassPtr hand = declared("hand");
    ASSERT_EQ(hand->properties.size(), std::size(fields));
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        const object_model::PropertyPtr property = hand->properties.at(field.name);
        EXPECT_EQ(property->getType(), library().findType(field.type));
        EXPECT_EQ(property->index, field.offset);
        EXPECT_EQ(property->readOnly, std::string(field.name) != "engagement");
        EXPECT_FALSE(property->accessorOnly);
        EXPECT_EQ(property->setterSignature, "");
        EXPECT_EQ(property->documentation != "", field.documented);
    }
    EXPECT_EQ(hand->properties.at("openness")->documentation, "How open the hand is, from 0 for closed to 1 for open.");
    // The numbers the texts name are no constants of the class.
    EXPECT_TRUE(hand->constants.empty());
    EXPECT_EQ(hand->documentation, "");
}

}  // namespace
