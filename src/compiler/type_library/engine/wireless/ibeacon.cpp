// The declaration of the engine class `ibeacon`, one specific iBeacon transmitter identified by its
// proximity UUID, major and minor values and payload: a script derives a class of its own, sets the
// identity, starts monitoring and handles the two region transitions of that beacon and its
// errors. Scripts make the objects; three of the writable properties go through the engine's
// setters, the proximity UUID's taking its value by value as every engine setter does.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The meanings of the error codes after the first, shared by `last_error` and the error event's
// parameter.
#define KESTRO_IBEACON_ERRORS                                                                                  \
    "- :k:const:`error_type_unknown_error<ibeacon::error_type_unknown_error>`: an unexplained error.\n"        \
    "- :k:const:`error_type_authorization_denied<ibeacon::error_type_authorization_denied>`: the user denied "  \
    "location access.\n"                                                                                       \
    "- :k:const:`error_type_authorization_undetermined<ibeacon::error_type_authorization_undetermined>`: the " \
    "location authorization is undetermined."

constexpr const char kIbeaconDoc[] =
    "A custom implementation of one beacon, with finer behaviour than :k:class:`ibeacon_listener<ibeacon_listener>`. "
    "On iOS an application can monitor at most 20 regions at a time.\n\n"
    "A beacon is identified by its proximity UUID, major and minor value, and payload; on iOS the payload must be "
    "unique. The device notifies the application when the beacon is within range, ideally about 70 m, and a script "
    "answers with :k:event:`on_enter_region<ibeacon::on_enter_region>` and "
    ":k:event:`on_leave_region<ibeacon::on_leave_region>`. Region detection is relaxed: some seconds may pass "
    "after a boundary is crossed. To follow all beacons of one proximity UUID, "
    ":k:class:`ibeacon_listener<ibeacon_listener>` is the better choice.\n\n"
    "Monitoring runs either only while the application is in use, or always: the device then launches the "
    "application when the beacon comes into range.\n\n"
    "A beacon class\n"
    "--------------\n\n"
    ".. sourcecode:: kestro\n\n"
    "  define ibeacon labelled_beacon\n"
    "      property string label = \"\"\n\n"
    "      method on_enter_region() override\n"
    "          print(\"entered \" + .label)\n"
    "      end\n\n"
    "      method on_leave_region() override\n"
    "          print(\"left \" + .label)\n"
    "      end\n\n"
    "      method on_error(int32 error_type, string message) override\n"
    "          switch error_type\n"
    "          case ibeacon.error_type_malformed_ibeacon_id\n"
    "              print(\"malformed beacon identifier\")\n"
    "          case ibeacon.error_type_authorization_denied\n"
    "              print(\"location access denied\")\n"
    "          case ibeacon.error_type_authorization_undetermined\n"
    "              print(\"location authorization undetermined\")\n"
    "          else\n"
    "              print(\"error: \" + message)\n"
    "          end\n"
    "      end\n"
    "  end\n\n"
    "Two beacons\n"
    "-----------\n\n"
    "Proximity UUIDs are written in 8-4-4-4-12 hexadecimal form:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance labelled_beacon entrance\n"
    "      .label = \"entrance\"\n"
    "      .major = 1\n"
    "      .minor = 7\n"
    "      .payload = \"entrance.example.com\"\n"
    "  end\n\n"
    "  instance labelled_beacon shop\n"
    "      .label = \"shop\"\n"
    "      .major = 0x00A1\n"
    "      .minor = 0x0B02\n"
    "      .payload = \"shop.example.com\"\n"
    "  end\n\n"
    "  list beacons\n\n"
    "  method main()\n"
    "      uuid id\n"
    "      id.from_string(\"f7826da6-4fa2-4e98-8024-bc5b71e0893e\")\n"
    "      entrance.proximity_uuid = id\n"
    "      id.from_string(\"b9407f30-f5f8-466e-aff9-25556b57fe6d\")\n"
    "      shop.proximity_uuid = id\n"
    "      beacons = [entrance, shop]\n"
    "  end\n\n"
    "Starting and stopping\n"
    "---------------------\n\n"
    ".. sourcecode:: kestro\n\n"
    "  loop in beacons : uint32 i, labelled_beacon beacon\n"
    "      beacon.start_monitoring_in_use_only()\n"
    "  end\n\n"
    "  loop in beacons : uint32 i, labelled_beacon beacon\n"
    "      beacon.start_monitoring_always()\n"
    "  end\n\n"
    "  loop in beacons : uint32 i, labelled_beacon beacon\n"
    "      beacon.stop()\n"
    "  end\n\n"
    "Silencing repeated events\n"
    "-------------------------\n\n"
    "Some devices repeat region notifications every few seconds near the edge of reception. Suppress both events "
    "for a while from within the enter event:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  method on_enter_region() override\n"
    "      .silence_beacon_for(ibeacon.suppress_both, 60)\n"
    "  end\n\n"
    "Caveats\n"
    "-------\n\n"
    "- Events queued before :k:meth:`stop()<ibeacon.stop>` may still arrive.\n"
    "- On iOS the application's Info.plist needs the key NSLocationWhenInUseUsageDescription for monitoring while "
    "in use and NSLocationAlwaysUsageDescription for monitoring always; empty texts are enough.\n\n"
    ".. note::\n\n"
    "  :k:meth:`start_monitoring_always()<ibeacon.start_monitoring_always>` is not properly supported yet: use "
    ":k:meth:`start_monitoring_in_use_only()<ibeacon.start_monitoring_in_use_only>`.";

constexpr MethodDecl kIbeaconMethods[] = {
    {.name = "start_monitoring_always", .result = "void",
     .documentation = ".. attention::\n\n"
                      "  Not fully implemented yet: the engine warns so.\n\n"
                      "Requests region events for any beacon whose proximity UUID, major and minor value match "
                      "this object's, continuing while the application is not running."},
    {.name = "start_monitoring_in_use_only", .result = "void",
     .documentation = "Requests region events for any beacon whose proximity UUID, major and minor value match "
                      "this object's. Monitoring stops when the application is not running."},
    {.name = "stop", .result = "void",
     .documentation = "Asks the device to stop raising region transition events for this object."},
    {.name = "silence_beacon_for", .result = "void",
     .arguments = {{"uint32", "events_suppressed",
                    "One of :k:const:`suppress_enter<ibeacon::suppress_enter>`, "
                    ":k:const:`suppress_leave<ibeacon::suppress_leave>` or "
                    ":k:const:`suppress_both<ibeacon::suppress_both>`."},
                   {"uint32", "seconds", "How many seconds enter and leave events stay suppressed."}},
     .documentation = "Suppresses the enter and/or leave events until the given seconds have passed.\n\n"
                      "Near the edge of a beacon's range, roughly 70 m, notifications may repeat about every ten "
                      "seconds."},
    {.name = "unsilence_beacon_for", .result = "void",
     .arguments = {{"uint32", "events_suppressed",
                    "The events suppressed before: one of :k:const:`suppress_enter<ibeacon::suppress_enter>`, "
                    ":k:const:`suppress_leave<ibeacon::suppress_leave>` or "
                    ":k:const:`suppress_both<ibeacon::suppress_both>`."}},
     .documentation = "Resumes the given enter and/or leave events for the beacon."},
};

// Member events, handled by the script class's own methods; the slots follow the order of
// declaration.
constexpr MethodDecl kIbeaconEvents[] = {
    {.name = "on_enter_region", .result = "void",
     .documentation = "The device detected the entry into this beacon's region; not raised when already inside.",
     .vTableOffset = 32},
    {.name = "on_leave_region", .result = "void",
     .documentation = "The device detected leaving this beacon's region; not raised when already outside.",
     .vTableOffset = 40},
    {.name = "on_error", .result = "void",
     .arguments = {{"int32", "error_type", KESTRO_IBEACON_ERRORS}, {"string", "message"}}, .vTableOffset = 48},
};

// The identity goes through the engine's setters, the payload straight into its field.
constexpr PropertyDecl kIbeaconProperties[] = {
    {.name = "state", .type = "int32", .offset = 272, .flags = PropertyFlag::ReadOnly,
     .documentation = ":k:const:`unknown<ibeacon::unknown>` before any start or stop; a waiting state, for which "
                      "no constant is declared, until the first enter event; "
                      ":k:const:`out_of_region<ibeacon::out_of_region>` or :k:const:`in_region<ibeacon::in_region>` "
                      "once the device knows; :k:const:`error<ibeacon::error>` after a failure, which raises "
                      ":k:event:`on_error<ibeacon::on_error>`."},
    {.name = "last_error", .type = "int32", .offset = 276, .flags = PropertyFlag::ReadOnly,
     .documentation = "The last error while :k:prop:`state<ibeacon.state>` is :k:const:`error<ibeacon::error>`:\n\n"
                      "- :k:const:`error_type_none<ibeacon::error_type_none>`: none; also after the error state has "
                      "ended.\n" KESTRO_IBEACON_ERRORS},
    {.name = "proximity_uuid", .type = "uuid", .offset = 280, .flags = PropertyFlag::Setter,
     .documentation = "The beacon's 128-bit proximity UUID, written in 8-4-4-4-12 hexadecimal notation."},
    {.name = "major", .type = "uint16", .offset = 296, .flags = PropertyFlag::Setter,
     .documentation = "A 16-bit, manufacturer-specific value, written as four hexadecimal digits, that usually "
                      "ranks above :k:prop:`minor<ibeacon.minor>`, such as a retailer or a store."},
    {.name = "minor", .type = "uint16", .offset = 298, .flags = PropertyFlag::Setter,
     .documentation = "A 16-bit, manufacturer-specific value subordinate to :k:prop:`major<ibeacon.major>`."},
    {.name = "payload", .type = "string", .offset = 304,
     .documentation = "Whatever the script wants delivered as the payload when a region transition discovers the "
                      "beacon."},
};

constexpr auto code = uint32Constant;

// The states (no state is 2), the error types and the suppression bits of ibeacon_listener.
constexpr ConstantDecl kIbeaconConstants[] = {
    code("unknown", 0),
    code("out_of_region", 3),
    code("in_region", 4),
    code("error", 1),
    code("error_type_none", 0),
    code("error_type_authorization_undetermined", 1),
    code("error_type_authorization_denied", 2),
    code("error_type_malformed_ibeacon_id", 3),
    code("error_type_out_of_memory", 4),
    code("error_type_unsupported", 5),
    code("error_type_unknown_error", 6),
    code("suppress_none", 0x0),
    code("suppress_enter", 0x1),
    code("suppress_leave", 0x2),
    code("suppress_both", 0x3),
};

#undef KESTRO_IBEACON_ERRORS

constexpr TypeDecl kIbeacon{
    .name = "ibeacon",
    .size = 328,
    .alignment = 8,
    .tail = 328,
    .vTableTail = 56,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kIbeaconProperties,
    .constants = kIbeaconConstants,
    .methods = kIbeaconMethods,
    .events = kIbeaconEvents,
    .documentation = kIbeaconDoc,
};

}  // namespace

constexpr std::span<const TypeDecl> units::ibeacon{&kIbeacon, 1};

}  // namespace type_library
