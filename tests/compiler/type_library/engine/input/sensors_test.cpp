// The declared `sensors`: the sealed container of the three sensor objects, each a read-only
// instance of its class at its field, and the three queries whether the device has a sensor.
#include <gtest/gtest.h>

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
namespace Visibility = object_model::Visibility;

TEST(Sensors, ContainsEachSensorObjectAsAReadOnlyInstance) {
    struct Member {
        const char* name;
        uint64_t offset;
    };
    const Member members[] = {{"gps", 272}, {"accelerometer", 280}, {"compass", 288}};
    const object_model::ClassPtr sensors = declared("sensors");
    for (const Member& member : members) {
        SCOPED_TRACE(member.name);
        const object_model::PropertyPtr property = sensors->properties.at(member.name);
        // Of the class of the same name, so member access goes on into it.
        EXPECT_EQ(property->getType(), library().findType(member.name));
        EXPECT_EQ(property->getType()->getClass(), declared(member.name));
        EXPECT_EQ(property->index, member.offset);
        EXPECT_TRUE(property->readOnly);
        EXPECT_TRUE(property->isInstance);
        EXPECT_FALSE(property->accessorOnly);
        EXPECT_EQ(property->documentation, ":k:class:`" + std::string(member.name) + "<" + member.name + ">`");
    }
}

TEST(Sensors, AsksWhetherTheDeviceHasEachSensor) {
    const object_model::ClassPtr sensors = declared("sensors");
    const MemberRow members[] = {
        {"has_gps()", "bool", Visibility::Public, 0, "__ZN6engine7sensors7has_gpsEv", ""},
        {"has_accelerometer()", "bool", Visibility::Public, 0, "__ZN6engine7sensors17has_accelerometerEv", ""},
        {"has_compass()", "bool", Visibility::Public, 0, "__ZN6engine7sensors11has_compassEv", ""},
    };
    for (const MemberRow& row : members) {
        class_facts::expectMember(sensors, row);
        EXPECT_NE(sensors->findMethod(row.signature, object_model::ChainMode::OwnOnly)->documentation, "");
    }
    EXPECT_EQ(sensors->vTableGetter->engineSymbol, "__ZN6engine7sensors21___get_sensors_vTableEv");
    EXPECT_TRUE(sensors->sealed);
    EXPECT_EQ(sensors->documentation, "");
    EXPECT_EQ(sensors->singletonName, "");
}

}  // namespace
