// The declared `finger`: eight undocumented read-only fields from the end of the stobj part, and
// the generated constructors and destructor of a class whose objects scripts make (it is not
// sealed).
#include <gtest/gtest.h>

#include <iterator>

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

TEST(Finger, ReadsItsValuesFromUndocumentedReadOnlyFields) {
    struct Field {
        const char* name;
        const char* type;
        uint64_t offset;
    };
    // The screen position is a vec2 here, a vec3 in `hand`.
    const Field fields[] = {
        {"id", "int32", 272},        {"position", "vec3", 276}, {"screen_position", "vec2", 288},
        {"direction", "vec3", 296},  {"velocity", "vec3", 308}, {"is_finger", "bool", 320},
        {"length", "real32", 324},   {"hand_id", "int32", 328},
    };
    const object_model::ClassPtr finger = declared("finger");
    ASSERT_EQ(finger->properties.size(), std::size(fields));
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        const object_model::PropertyPtr property = finger->properties.at(field.name);
        EXPECT_EQ(property->getType(), library().findType(field.type));
        EXPECT_EQ(property->index, field.offset);
        EXPECT_TRUE(property->readOnly);
        EXPECT_FALSE(property->accessorOnly);
        EXPECT_EQ(property->documentation, "");
    }
    EXPECT_EQ(declared("hand")->properties.at("screen_position")->getType(), library().findType("vec3"));
    EXPECT_EQ(finger->documentation, "");
}

}  // namespace
