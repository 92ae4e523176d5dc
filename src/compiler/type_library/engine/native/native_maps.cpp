// The declaration of the engine class `native_maps`: the platform's Google Maps view. A script
// gives it the API key, opens it at a location and zoom level, moves the view at once or with an
// animation, adds and removes markers and routes, asks for the geolocation of addresses and checks
// positions; twelve events report the map's progress, taps, geolocations, routes and errors. The
// map's centre and the device's location are the engine's to change; `lat` and `long` are further
// names of the centre. Scripts make their own maps, so the runner adds the generated constructors
// and destructor.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// A made-up key of the length of a real one, for the examples.
#define KESTRO_EXAMPLE_MAPS_KEY "AIzaMadeUpKeyForTheExampleOnly-00000000"

// --- the class text ---

constexpr const char kNativeMapsDoc[] =
    "Native maps provides a native Google Maps component for iOS and Android projects. Its default features are "
    "geolocation, routes, markers, and zoom, tilt and scroll by touch.\n\n"
    "Care is needed when the Google Maps API keys are generated: the process is documented in "
    "`Get an API key <https://developers.google.com/maps/documentation/android-sdk/get-api-key>`_.\n\n"
    "**Android**\n\n"
    "The API key entries in the Android manifest are required: when the keys are absent or wrong, the operating "
    "system closes the application, and the Android device log shows the details of the exception about the "
    "key. The Android package must be signed with a certificate that matches the bundle identifier and is "
    "associated with the API key. The manifest entry that carries the key:\n\n"
    ".. sourcecode:: xml\n\n"
    "   <meta-data\n"
    "       android:name=\"com.google.android.geo.API_KEY\"\n"
    "       android:value=\"" KESTRO_EXAMPLE_MAPS_KEY "\"/>\n\n"
    "**iOS**\n\n"
    "An API key associated with the application's bundle identifier must be generated. A failure to use it may "
    "be reported only late, when the map fails after working poorly for a while; the log then holds entries "
    "that explain the key failure. The key is set with set_key(), for example "
    "``nm.set_key(\"" KESTRO_EXAMPLE_MAPS_KEY "\")``.\n\n"
    "`The map will fail if the keys were not generated or used correctly.`\n\n"
    "A whole example:\n\n"
    ".. sourcecode:: kestro\n\n"
    "   instance native_maps nm\n"
    "      .x = 0\n"
    "      .y = 165\n"
    "      .width = 639\n"
    "      .height = 765\n"
    "      .show_my_location = true\n"
    "      .api_key = \"" KESTRO_EXAMPLE_MAPS_KEY "\"\n\n"
    "      method on_loading() override\n"
    "      end\n\n"
    "      method on_complete() override\n"
    "         if .is_a_position(-40.353993, 175.614876)\n"
    "            .animate_to(-40.353993, 175.614876, native_maps.zoom_region)\n"
    "         else\n"
    "            print(\"Location -40.353993, 175.614876 is not a position!\")\n"
    "         end\n"
    "      end\n\n"
    "      method on_location_change(real64 lat, real64 lon, real32 zoom) override\n"
    "      end\n\n"
    "      method on_marker_tapped(int32 id) override\n"
    "      end\n\n"
    "      method on_marker_info_window_tapped(int32 id) override\n"
    "      end\n\n"
    "      method on_address_geolocation_response(map matches) override\n"
    "         string address = matches.first_key()\n"
    "         vec2 position = matches[address]\n"
    "         if .is_a_position(position.y, position.x)\n"
    "            .add_marker(1, position.y, position.x, \"Geolocation\", address, true)\n"
    "            .animate_to(position.y, position.x, native_maps::zoom_street)\n"
    "         end\n"
    "      end\n\n"
    "      method on_error(string msg) override\n"
    "         print(\"Map fatal error: \" + msg)\n"
    "      end\n\n"
    "      method on_http_error(string msg) override\n"
    "      end\n\n"
    "      method on_map_click(real64 lat, real64 lon) override\n"
    "      end\n\n"
    "      method on_geolocation_error(string msg, string address) override\n"
    "      end\n\n"
    "      method on_route_success(int32 id) override\n"
    "      end\n\n"
    "      method on_route_error(int32 id, string msg) override\n"
    "      end\n"
    "   end\n\n"
    "   nm.open(system.sensors.gps.latitude, system.sensors.gps.longitude, native_maps::zoom_region)";

// --- properties ---

// The centre, the device's location and the state are the engine's; the zoom and the web key are
// written in place, the other two through the engine.
constexpr PropertyDecl kNativeMapsProperties[] = {
    {.name = "state", .type = "int32", .offset = 752, .flags = PropertyFlag::ReadOnly,
     .documentation = "See state constants."},
    {.name = "latitude", .type = "real64", .offset = 760, .flags = PropertyFlag::ReadOnly,
     .documentation = "The current latitude of the map center."},
    {.name = "longitude", .type = "real64", .offset = 768, .flags = PropertyFlag::ReadOnly,
     .documentation = "The current longitude of the map center."},
    {.name = "zoom", .type = "real32", .offset = 776,
     .documentation = "The current zoom level of the map.\nThis is always >= zoom_minimum and <= zoom_maximum."},
    {.name = "show_my_location", .type = "bool", .offset = 780, .flags = PropertyFlag::Setter,
     .documentation = "When true, the map draws the dot that marks the device's own location, with its accuracy "
                      "circle."},
    {.name = "my_latitude", .type = "real64", .offset = 784, .flags = PropertyFlag::ReadOnly,
     .documentation = "The latitude of \"my location\", the point whose dot show_my_location shows.\n\n"
                      "The default is a value out of the valid range, so that it can be told apart from any valid "
                      "value, zero included. Check it with is_a_position() before use, for example "
                      "``nm.is_a_position(nm.my_latitude, nm.my_longitude)``."},
    {.name = "my_longitude", .type = "real64", .offset = 792, .flags = PropertyFlag::ReadOnly,
     .documentation = "The longitude of \"my location\", the point whose dot show_my_location shows.\n\n"
                      "The default is a value out of the valid range, so that it can be told apart from any valid "
                      "value, zero included. Check it with is_a_position() before use, for example "
                      "``nm.is_a_position(nm.my_latitude, nm.my_longitude)``."},
    {.name = "api_key", .type = "string", .offset = 800, .flags = PropertyFlag::Setter,
     .documentation = "iOS API key for being able to use Google Maps.\n\n"
                      "On Android the key must be entered in the application's Android manifest:\n\n"
                      ".. sourcecode:: xml\n\n"
                      "   <meta-data\n"
                      "       android:name=\"com.google.android.geo.API_KEY\"\n"
                      "       android:value=\"" KESTRO_EXAMPLE_MAPS_KEY "\"/>\n\n"
                      "Setting the property on Android only warns when the key is missing from the manifest; "
                      "otherwise it has no effect."},
    {.name = "web_api_key", .type = "string", .offset = 816, .documentation = "Web API key for retrieving routes."},
};

constexpr AliasDecl kNativeMapsPropertyAliases[] = {
    {"lat", "latitude"},
    {"long", "longitude"},
};

// --- constants ---

struct Real32ConstantMaker {
    constexpr ConstantDecl operator()(const char* name, double value, const char* documentation) const {
        return {name, "real32", ValueDecl::ofReal(value), documentation};
    }
};

constexpr auto code = int32Constant;
constexpr Real32ConstantMaker zoom;

// The states are not in value order: the error state came before the loading states.
constexpr ConstantDecl kNativeMapsConstants[] = {
    code("state_unknown", 0, "Initial value of the state property when just created."),
    code("state_loading", 2,
         "The value of the state property when open(...) had been called, no response received from Google Map "
         "Service yet."),
    code("state_loaded", 3,
         "The value of the state property once at least one response has been received from Google Map Services: "
         "the object is then ready for use. Do not poll for this state; implement on_complete() instead."),
    code("state_error", 1, "The value of the state property when a (likely) unrecoverable error has occurred."),
    code("route_driving", 0, "Used to request a route for driving."),
    code("route_walking", 1, "Used to request a route for walking."),
    code("route_cycling", 2, "Used to request a route for cycling."),
    code("route_transit", 3, "Used to request a route using bus/train, etc."),
    zoom("zoom_street", 15.0, "Arbitrary zoom of map view for best viewing of streets."),
    zoom("zoom_city", 13.0, "Arbitrary zoom of map view for best viewing of a typical New Zealand city."),
    zoom("zoom_region", 11.0, "Arbitrary zoom of map view for best viewing of a typical New Zealand province."),
    zoom("zoom_nation", 5.5, "Arbitrary zoom of map view for best viewing of an average sized country."),
    zoom("zoom_minimum", 0.0, "Smallest allowed value for zoom."),
    zoom("zoom_maximum", 19.0, "Largest allowed value for zoom."),
};

// --- methods ---

constexpr const char kRouteTypeDoc[] = "This must be route_driving, route_walking, route_cycling or route_transit.";

constexpr MethodDecl kNativeMapsMethods[] = {
    {.name = "set_key", .result = "void", .arguments = {{"string", "key"}},
     .note = "in 5.17, use :k:prop:`native_maps.api_key<native_maps.api_key>` instead.", .attributes = kRemoved},
    {.name = "open", .result = "void",
     .arguments = {{"real64", "latitude", "Latitude to open map at"},
                   {"real64", "longitude", "Longitude to open map at"},
                   {"real32", "zoom", "Zoom level to display the map at"}},
     .documentation = "Open the map at the given start location and zoom level.\n\n"
                      "It must be called after set_key() and before any other operation on the map. on_complete() "
                      "is raised when the map is ready."},
    {.name = "add_marker", .result = "void",
     .arguments = {{"int32", "marker_id"}, {"real64", "latitude"}, {"real64", "longitude"}, {"string", "title"},
                   {"string", "text"}, {"bool", "show_info"}},
     .documentation = "Add a default marker with the given title and text at the given location.\n\n"
                      "The latitude, longitude and title form the unique key of the marker.\n\n"
                      "For example: ``nm.add_marker(0, 36.8699, 174.7776, \"Newmarket\", "
                      "\"Located in Auckland New Zealand\", false)``"},
    {.name = "add_marker", .result = "void",
     .arguments = {{"int32", "marker_id"}, {"real64", "latitude"}, {"real64", "longitude"}, {"string", "title"},
                   {"string", "text"}, {"color", "color"}, {"bool", "show_info"}},
     .documentation = "Add a default marker in the given colour at the given location.\n\n"
                      "The integer id is the unique key of the marker.\n\n"
                      "For example: ``nm.add_marker(0, 36.8699, 174.7776, \"Newmarket\", "
                      "\"Located in Auckland New Zealand\", color.alice_blue, false)``"},
    {.name = "add_marker", .result = "void",
     .arguments = {{"int32", "marker_id"}, {"real64", "latitude"}, {"real64", "longitude"}, {"string", "title"},
                   {"string", "text"}, {"string", "filename"}, {"bool", "show_info"}},
     .documentation = "Add a custom marker that shows the given image at the given location.\n\n"
                      "The integer id is the unique key of the marker.\n\n"
                      "For example: ``nm.add_marker(0, 36.8699, 174.7776, \"Newmarket\", "
                      "\"Located in Auckland New Zealand\", \"bottle-spiced.png\", false)``"},
    {.name = "remove_marker", .result = "void", .arguments = {{"int32", "marker_id"}},
     .documentation = "Remove the marker identified by integer id from the map."},
    {.name = "add_route", .result = "void",
     .arguments = {{"int32", "route_id"}, {"real64", "start_latitude"}, {"real64", "start_longitude"},
                   {"real64", "end_latitude"}, {"real64", "end_longitude"}, {"int32", "route_type", kRouteTypeDoc}},
     .documentation = "Add a route of the given route type between the start and end locations, drawn with the "
                      "default colour and line weight.\n\n"
                      "The route_id is an integer unique key.\n\n"
                      "For example: ``nm.add_route(0, nm.my_latitude, nm.my_longitude, 36.8699, 174.7776, "
                      "native_maps.route_driving)``"},
    {.name = "add_route", .result = "void",
     .arguments = {{"int32", "route_id"}, {"real64", "start_latitude"}, {"real64", "start_longitude"},
                   {"real64", "end_latitude"}, {"real64", "end_longitude"}, {"int32", "route_type", kRouteTypeDoc},
                   {"color", "line_color"}, {"real32", "line_weight"}},
     .documentation = "Add a route of the given route type between the start and end locations, drawn with the "
                      "given line colour and line weight.\n\n"
                      "The route_id is an integer unique key.\n\n"
                      "For example: ``nm.add_route(0, nm.my_latitude, nm.my_longitude, 36.8699, 174.7776, "
                      "native_maps.route_driving, colour.alice_blue, 5.0)``"},
    {.name = "remove_route", .result = "void", .arguments = {{"int32", "route_id"}},
     .documentation = "Remove the route identified by start and end locations and route type\nfrom the map.\n\n"
                      "The route_id is an integer unique key."},
    {.name = "animate_to", .result = "void",
     .arguments = {{"real64", "latitude"}, {"real64", "longitude"}, {"real32", "zoom"}},
     .documentation = "Make the new location the map center and animate the transition to the new\nlocation and "
                      "zoom level."},
    {.name = "go_to", .result = "void",
     .arguments = {{"real64", "latitude"}, {"real64", "longitude"}, {"real32", "zoom"}},
     .documentation = "Make new location the map center at the specified zoom level immediately."},
    {.name = "send_address_geolocation_request", .result = "bool", .arguments = {{"string", "address"}},
     .documentation = "Send an async request for the geolocation (lat/lon) of the given full or partial address.\n"
                      "A map of matches is returned by raising on_address_geolocation_response. Up to 50 requests\n"
                      "may be queued at once. These will be handled in a FIFO manner.\n\n"
                      "If the size of the queue exceeds the maximum allowed (50) false is returned.\n\n"
                      "If geolocation is not supported on device, false is also returned. is_geolocation_supported\n"
                      "should be called before making any attempts to use geolocation."},
    {.name = "clear", .result = "void",
     .documentation = "Remove all markers and routes from the map, clear all outstanding geolocation requests."},
    {.name = "is_geolocation_supported", .result = "bool",
     .documentation = "If geolocation is not supported on device, false is returned. is_geolocation_supported()\n"
                      "should be called before making any attempts to use geolocation."},
    {.name = "is_a_position", .result = "bool", .arguments = {{"real64", "latitude"}, {"real64", "longitude"}},
     .documentation = "Call this to check if the given latitude and longitude constitute a valid geographical\n"
                      "coordinates.\n\n"
                      "Google supports latitudes in the range -85 to +85 and longitudes in the range -180 to +180.\n\n"
                      "These should be used to determine if lat, lon, my_latitude or my_longitude are valid\n"
                      "before use also."},
};

// --- events ---

// One slot each, from the end of the native_control table.
constexpr MethodDecl kNativeMapsEvents[] = {
    {.name = "on_loading", .result = "void",
     .documentation = "Raised when open(...) has been called and a request sent to Google Map Services.",
     .vTableOffset = 224},
    {.name = "on_complete", .result = "void",
     .documentation = "Raised when the first response has been received from Google Map Services and the map is "
                      "ready.",
     .vTableOffset = 232},
    {.name = "on_location_change", .result = "void",
     .arguments = {{"real64", "latitude"}, {"real64", "longitude"}, {"real32", "zoom"}},
     .documentation = "Raised when the center location of the map has changed.", .vTableOffset = 240},
    {.name = "on_marker_tapped", .result = "void", .arguments = {{"int32", "marker_id"}},
     .documentation = "Raised when a marker is tapped. Markers are uniquely identified by marker id.",
     .vTableOffset = 248},
    {.name = "on_marker_info_window_tapped", .result = "void", .arguments = {{"int32", "marker_id"}},
     .documentation = "Raised when a marker info window is tapped. Markers are uniquely identified by integer id.\n"
                      "The marker whose details are passed is the one whose info window was touched.",
     .vTableOffset = 256},
    {.name = "on_address_geolocation_response", .result = "void",
     .arguments = {{"map", "matches",
                    "The matches for the address requested by send_address_geolocation_request(): each matched "
                    "address string is mapped to a vec2 that gives the position of that match, with the longitude "
                    "in x and the latitude in y."}},
     .vTableOffset = 264},
    {.name = "on_error", .result = "void", .arguments = {{"string", "error_msg"}},
     .documentation = "Indicates a failure has occurred that cannot be recovered from by a retry. E.g.\n"
                      "Invalid configuration of the manifest xml or invalid API key, etc.",
     .vTableOffset = 272},
    {.name = "on_http_error", .result = "void", .arguments = {{"string", "error_msg"}},
     .documentation = "Indicates a temporary http error state such as a timeout or disconnection. Typically a\n"
                      "situation that will likely resolve itself with a retry of the operation.",
     .vTableOffset = 280},
    {.name = "on_map_click", .result = "void", .arguments = {{"real64", "latitude"}, {"real64", "longitude"}},
     .documentation = "When a user touches the map, the latitude and longitude corresponding to the touch\n"
                      "are given to you.",
     .vTableOffset = 288},
    {.name = "on_geolocation_error", .result = "void",
     .arguments = {{"string", "error_msg"}, {"string", "offending_address"}},
     .documentation = "Geolocation failed for the reason given in error_msg when geolocation was attempted\n"
                      "for the offending_address.",
     .vTableOffset = 296},
    {.name = "on_route_success", .result = "void", .arguments = {{"int32", "route_id"}}, .vTableOffset = 304},
    {.name = "on_route_error", .result = "void", .arguments = {{"int32", "route_id"}, {"string", "error_msg"}},
     .vTableOffset = 312},
};

#undef KESTRO_EXAMPLE_MAPS_KEY

constexpr TypeDecl kNativeMaps{
    .name = "native_maps",
    .size = 848,
    .alignment = 16,
    .tail = 848,
    .vTableTail = 320,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kNativeMapsProperties,
    .propertyAliases = kNativeMapsPropertyAliases,
    .constants = kNativeMapsConstants,
    .methods = kNativeMapsMethods,
    .events = kNativeMapsEvents,
    .documentation = kNativeMapsDoc,
};

}  // namespace

constexpr std::span<const TypeDecl> units::native_maps{&kNativeMaps, 1};

}  // namespace type_library
