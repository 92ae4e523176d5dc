// The declared `native_maps`: its nine fields by form and offset, `lat` and `long` as further
// names of the read-only centre, the state, route and zoom constants (the states out of value
// order, the zoom levels as real32 values), the members with the engine symbols their engine
// functions have (the three marker and two route overloads, the removed key setter), and the twelve
// events in consecutive slots after native_control's.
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
#include "core/var.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Finds a member by its full signature among those native_maps declares itself, so an inherited
// one doesn't count. The result can be empty, which is why callers assert it before they use it,
// unless an earlier step in the same test has already done so.
object_model::MethodPtr member(const char* signature) {
    return declared("native_maps")->findMethod(signature, object_model::ChainMode::OwnOnly);
}

// The offsets follow the alignment of each type. The int32 at 752 ends at 756, but the real64
// after it starts at 760; the bool at 780 is likewise followed by a real64 at 784. `api_key` at
// 800 takes 16 bytes, which puts `web_api_key` at 816. A changed type or order shifts the rows
// below it.
constexpr PropertyRow kProperties[] = {
    {"state", "int32", 752, Reach::ReadOnlyField},
    {"latitude", "real64", 760, Reach::ReadOnlyField},
    {"longitude", "real64", 768, Reach::ReadOnlyField},
    {"zoom", "real32", 776, Reach::Field},
    {"show_my_location", "bool", 780, Reach::SetField},
    {"my_latitude", "real64", 784, Reach::ReadOnlyField},
    {"my_longitude", "real64", 792, Reach::ReadOnlyField},
    {"api_key", "string", 800, Reach::SetField},
    {"web_api_key", "string", 816, Reach::Field},
};

TEST(NativeMaps, DeclaresItsFieldsByFormAndOffset) {
    const object_model::ClassPtr maps = declared("native_maps");
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(maps, row);
    EXPECT_EQ(maps->properties.at("zoom")->documentation,
              "The current zoom level of the map.\nThis is always >= zoom_minimum and <= zoom_maximum.");
    EXPECT_EQ(maps->properties.at("state")->documentation, "See state constants.");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The rest of the text may change without failing it.
    EXPECT_EQ(maps->properties.at("api_key")->documentation.rfind("iOS API key for being able to use Google Maps.", 0),
              0u);
}

// An alias is a second way to the same property object, not a copy. The checks compare pointers,
// so `lat` shares the type, offset and read-only flag of `latitude`.
TEST(NativeMaps, NamesTheReadOnlyCentreLatAndLong) {
    const object_model::ClassPtr maps = declared("native_maps");
    // The count covers the aliases of this class alone. `background`, looked up at the end,
    // resolves through the base and is not one of the two.
    EXPECT_EQ(maps->propertyAliases().size(), 2u);
    EXPECT_EQ(maps->findProperty("lat"), maps->properties.at("latitude"));
    EXPECT_EQ(maps->findProperty("long"), maps->properties.at("longitude"));
    EXPECT_TRUE(maps->findProperty("lat")->readOnly);
    // Aliases are kept apart from the property map: a direct lookup in `properties` misses `lat`,
    // and only `findProperty` resolves it.
    EXPECT_EQ(maps->properties.count("lat"), 0u);
    // The base's names stay reachable.
    EXPECT_EQ(maps->findProperty("background"), declared("native_control")->properties.at("background_color"));
}

TEST(NativeMaps, HoldsItsStateRouteAndZoomConstants) {
    const object_model::ClassPtr maps = declared("native_maps");
    // States and routes both count from 0 to 3, so a value alone doesn't identify a constant. The
    // expectations are keyed by name for that reason.
    const std::map<std::string, int32_t> integers = {
        {"state_unknown", 0}, {"state_error", 1},   {"state_loading", 2},  {"state_loaded", 3},
        {"route_driving", 0}, {"route_walking", 1}, {"route_cycling", 2}, {"route_transit", 3}};
    const std::map<std::string, float> zooms = {{"zoom_street", 15.0f}, {"zoom_city", 13.0f},
                                                {"zoom_region", 11.0f}, {"zoom_nation", 5.5f},
                                                {"zoom_minimum", 0.0f}, {"zoom_maximum", 19.0f}};
    // Eight integers and six zoom levels make fourteen. Since the loops look up only expected
    // names, this count is what catches an extra constant. A missing name would make `at` throw
    // and fail the test.
    ASSERT_EQ(maps->constants.size(), integers.size() + zooms.size());
    for (const auto& [name, value] : integers) {
        const object_model::ConstantPtr constant = maps->constants.at(name);
        // The declared type and the type tag of the stored value are separate facts, so both are
        // checked. A constant declared int32 but holding another kind of number would pass the
        // first and fail the second.
        EXPECT_EQ(constant->getType(), library().findType("int32")) << name;
        EXPECT_EQ(constant->value.type(), core::Var::Int32) << name;
        EXPECT_EQ(constant->value.toInt32(), value) << name;
    }
    for (const auto& [name, value] : zooms) {
        const object_model::ConstantPtr constant = maps->constants.at(name);
        EXPECT_EQ(constant->getType(), library().findType("real32")) << name;
        EXPECT_EQ(constant->value.type(), core::Var::Real32) << name;
        // The expected float is wrapped in a Var so that both sides are compared as Vars, with no
        // conversion of the stored value. The line above has already fixed its kind as Real32.
        EXPECT_EQ(constant->value, core::Var(value)) << name;
    }
    EXPECT_EQ(maps->constants.at("state_error")->documentation,
              "The value of the state property when a (likely) unrecoverable error has occurred.");
}

// The argument codes in a symbol follow the signature: int32 is `i`, real64 `d`, real32 `f`, bool
// `b`. So `open(real64, real64, real32)` ends in `Eddf`. Strings arrive as `RK6string`, by const
// reference, except in the `api_key` setter, which takes `6string` by value. A repeated type is
// written out again in full. The removed `set_key` has no symbol and carries its note in the last
// column. Only three of the events stand here; the slot test covers all twelve.
const MemberRow kNativeMapsMembers[] = {
    {"set_key(string)", "void", Visibility::Public, Attribute::Removed, "",
     "in 5.17, use :k:prop:`native_maps.api_key<native_maps.api_key>` instead."},
    {"open(real64, real64, real32)", "void", Visibility::Public, 0, "__ZN6engine11native_maps4openEddf", ""},
    {"add_marker(int32, real64, real64, string, string, bool)", "void", Visibility::Public, 0,
     "__ZN6engine11native_maps10add_markerEiddRK6stringRK6stringb", ""},
    {"add_marker(int32, real64, real64, string, string, color, bool)", "void", Visibility::Public, 0,
     "__ZN6engine11native_maps10add_markerEiddRK6stringRK6stringRK5colorb", ""},
    {"add_marker(int32, real64, real64, string, string, string, bool)", "void", Visibility::Public, 0,
     "__ZN6engine11native_maps10add_markerEiddRK6stringRK6stringRK6stringb", ""},
    {"add_route(int32, real64, real64, real64, real64, int32)", "void", Visibility::Public, 0,
     "__ZN6engine11native_maps9add_routeEiddddi", ""},
    {"add_route(int32, real64, real64, real64, real64, int32, color, real32)", "void", Visibility::Public, 0,
     "__ZN6engine11native_maps9add_routeEiddddiRK5colorf", ""},
    {"send_address_geolocation_request(string)", "bool", Visibility::Public, 0,
     "__ZN6engine11native_maps32send_address_geolocation_requestERK6string", ""},
    {"is_geolocation_supported()", "bool", Visibility::Public, 0,
     "__ZN6engine11native_maps24is_geolocation_supportedEv", ""},
    {"is_a_position(real64, real64)", "bool", Visibility::Public, 0, "__ZN6engine11native_maps13is_a_positionEdd", ""},
    {"___show_my_location___setter(bool)", "void", Visibility::Private, 0,
     "__ZN6engine11native_maps16show_my_locationEb", ""},
    {"___api_key___setter(string)", "void", Visibility::Private, 0, "__ZN6engine11native_maps7api_keyE6string", ""},
    {"on_address_geolocation_response(map)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine11native_maps31on_address_geolocation_responseERK3map", ""},
    {"on_geolocation_error(string, string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine11native_maps20on_geolocation_errorERK6stringRK6string", ""},
    {"on_route_error(int32, string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine11native_maps14on_route_errorEiRK6string", ""},
};

TEST(NativeMaps, DeclaresItsMembersWithTheirSymbols) {
    const object_model::ClassPtr maps = declared("native_maps");
    for (const MemberRow& row : kNativeMapsMembers) class_facts::expectMember(maps, row);
    EXPECT_EQ(maps->vTableGetter->engineSymbol, "__ZN6engine11native_maps25___get_native_maps_vTableEv");
    // A removed method can still be found by its signature. Its note belongs to the removal text,
    // so the documentation stays empty.
    const object_model::MethodPtr setKey = member("set_key(string)");
    ASSERT_TRUE(setKey);
    EXPECT_EQ(setKey->documentation, "");
    // The marker overloads keep their order under their one name.
    std::vector<std::string> markers;
    // The map is keyed by the bare name, so one key covers all overloads. They are collected into
    // a vector, not a set, so that a changed order fails as well as a missing or added overload.
    const auto [first, last] = maps->methodsByName.equal_range("add_marker");
    for (auto it = first; it != last; ++it) markers.push_back(it->second->getSignature());
    EXPECT_EQ(markers, (std::vector<std::string>{"add_marker(int32, real64, real64, string, string, bool)",
                                                 "add_marker(int32, real64, real64, string, string, color, bool)",
                                                 "add_marker(int32, real64, real64, string, string, string, bool)"}));
    const object_model::MethodPtr open = member("open(real64, real64, real32)");
    ASSERT_TRUE(open);
    // Arguments count from 0, so index 2 is the real32 zoom after the two real64 coordinates.
    EXPECT_EQ(open->arguments.at(2).documentation, "Zoom level to display the map at");
}

// The order of the list is the expected table order. Moving an event in the declaration shifts the
// slots of those between its old and new place, and the list has to change with it.
TEST(NativeMaps, HasItsTwelveEventsInConsecutiveSlotsAfterNativeControls) {
    const std::vector<const char*> inSlotOrder = {
        "on_loading()", "on_complete()", "on_location_change(real64, real64, real32)", "on_marker_tapped(int32)",
        "on_marker_info_window_tapped(int32)", "on_address_geolocation_response(map)", "on_error(string)",
        "on_http_error(string)", "on_map_click(real64, real64)", "on_geolocation_error(string, string)",
        "on_route_success(int32)", "on_route_error(int32, string)"};
    const object_model::ClassPtr maps = declared("native_maps");
    // Starting from the base's tail instead of a fixed number keeps the test valid when
    // native_control gains or loses a slot. With a tail of 224, `on_loading()` is expected at 224,
    // `on_complete()` at 232 and `on_route_error(int32, string)`, the twelfth, at 312.
    uint64_t slot = declared("native_control")->vTableTail;
    for (const char* signature : inSlotOrder) {
        const object_model::MethodPtr event = member(signature);
        ASSERT_TRUE(event) << signature;
        EXPECT_EQ(event->vTableOffset, slot) << signature;
        EXPECT_EQ(event->getReturnType(), library().findType("void")) << signature;
        // The global lookup may find nothing or a different event of the same signature. What it
        // must not return is this class's own method.
        EXPECT_NE(library().findGlobalEvent(signature), event) << signature;
        slot += 8;
    }
    // After the loop the counter stands one slot past the last event. Equality with the class's
    // tail shows that no further slot follows the twelve.
    EXPECT_EQ(slot, maps->vTableTail);
    EXPECT_EQ(member("on_route_success(int32)")->documentation, "");
    EXPECT_NE(member("on_address_geolocation_response(map)")->arguments.at(0).documentation, "");
}

}  // namespace
