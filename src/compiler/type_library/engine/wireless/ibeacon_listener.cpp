// The declaration of the engine class `ibeacon_listener`, which listens for the region transitions
// of any number of iBeacon transmitters, given as a map from proximity UUIDs to payloads, and can
// silence the repeated events of beacons near the edge of reception. Scripts make listeners and
// handle its three events in methods of their own.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The meanings of the error codes, shared by `last_error` and the error event's parameter.
#define KESTRO_IBEACON_LISTENER_ERRORS                                                                            \
    "- :k:const:`error_type_none<ibeacon_listener::error_type_none>`: no error; also after the error state has "   \
    "been left.\n"                                                                                                 \
    "- :k:const:`error_type_unknown_error<ibeacon_listener::error_type_unknown_error>`: an unexplained error.\n"   \
    "- :k:const:`error_type_authorization_denied<ibeacon_listener::error_type_authorization_denied>`: the user "    \
    "denied location access.\n"                                                                                    \
    "- :k:const:`error_type_authorization_undetermined<ibeacon_listener::error_type_authorization_undetermined>`: " \
    "the user has not decided on location access.\n"                                                               \
    "- :k:const:`error_type_out_of_memory<ibeacon_listener::error_type_out_of_memory>`: out of memory.\n"          \
    "- :k:const:`error_type_unsupported<ibeacon_listener::error_type_unsupported>`: region monitoring is not "     \
    "supported."

constexpr const char kIbeaconListenerDoc[] =
    "Listens for the enter and leave events of any number of beacons, each given by its proximity UUID and a "
    "payload, unlike :k:class:`ibeacon<ibeacon>`, which is specialised for one beacon. Proximity UUIDs are "
    "required; payloads may be empty. On iOS a payload must be unique, whatever its UUID.\n\n"
    "Monitoring runs either only while the application is in use, or always: the device then launches the "
    "application when a beacon comes into range.\n\n"
    "Listening\n"
    "---------\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance native_browser browser\n"
    "  end\n\n"
    "  instance ibeacon_listener listener\n"
    "      method on_enter_region(uuid proximity_uuid, uint16 major, uint16 minor, string payload) override\n"
    "          print(\"entered \" + proximity_uuid.to_string() + \" \" + string(major) + \" \" + string(minor))\n"
    "          browser.open(payload)\n"
    "      end\n\n"
    "      method on_leave_region(uuid proximity_uuid, uint16 major, uint16 minor, string payload) override\n"
    "          print(\"left \" + proximity_uuid.to_string() + \" \" + string(major) + \" \" + string(minor))\n"
    "      end\n\n"
    "      method on_error(int32 error_type, string message) override\n"
    "          switch error_type\n"
    "          case ibeacon_listener.error_type_authorization_denied\n"
    "              print(\"location access denied\")\n"
    "          case ibeacon_listener.error_type_authorization_undetermined\n"
    "              print(\"location access undetermined\")\n"
    "          case ibeacon_listener.error_type_unsupported\n"
    "              print(\"region monitoring unsupported\")\n"
    "          else\n"
    "              print(\"error: \" + message)\n"
    "          end\n"
    "      end\n"
    "  end\n\n"
    "Starting\n"
    "--------\n\n"
    "Proximity UUIDs are written in 8-4-4-4-12 hexadecimal form:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  map beacons\n"
    "  beacons.set(\"f7826da6-4fa2-4e98-8024-bc5b71e0893e\", \"https://example.com/entrance\")\n"
    "  beacons.set(\"2f234454-cf6d-4a0f-adf2-f4911ba9ffa6\", \"https://example.com/gallery\")\n"
    "  beacons.set(\"b9407f30-f5f8-466e-aff9-25556b57fe6d\", \"https://example.com/shop\")\n\n"
    "  listener.start_monitoring_in_use_only(beacons)\n"
    "  // or\n"
    "  listener.start_monitoring_always(beacons)\n\n"
    "Stopping\n"
    "--------\n\n"
    ".. sourcecode:: kestro\n\n"
    "  listener.stop()\n\n"
    "Errors\n"
    "------\n\n"
    "A failure sets :k:prop:`state<ibeacon_listener.state>` to :k:const:`error<ibeacon_listener::error>` and "
    ":k:prop:`last_error<ibeacon_listener.last_error>` to one of the ``error_type_`` constants, and raises "
    ":k:event:`on_error<ibeacon_listener::on_error>`.\n\n"
    "Silencing repeated events\n"
    "-------------------------\n\n"
    "Some devices repeat region notifications every few seconds near the edge of reception. Suppress them for a "
    "while from within the enter event:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  method on_enter_region(uuid proximity_uuid, uint16 major, uint16 minor, string payload) override\n"
    "      .silence_beacon_for(proximity_uuid, major, minor, ibeacon_listener.suppress_both, 60)\n"
    "  end\n\n"
    "Caveats\n"
    "-------\n\n"
    "- Events queued before :k:meth:`stop()<ibeacon_listener.stop>` may still arrive.\n"
    "- On iOS the application's Info.plist needs the key NSLocationWhenInUseUsageDescription for monitoring while "
    "in use and NSLocationAlwaysUsageDescription for monitoring always; empty texts are enough.\n\n"
    ".. note::\n\n"
    "  :k:meth:`start_monitoring_always()<ibeacon_listener.start_monitoring_always>` is not properly supported "
    "yet: use :k:meth:`start_monitoring_in_use_only()<ibeacon_listener.start_monitoring_in_use_only>`.";

// The texts of the parameters the silencing forms and the events share.
constexpr const char kFoundBeaconDoc[] = "The proximity UUID of the found beacon.";
constexpr const char kMajorDoc[] = "The 16 bits of the major value.";
constexpr const char kMinorDoc[] = "The 16 bits of the minor value.";
constexpr const char kSuppressDoc[] =
    "One of :k:const:`suppress_enter<ibeacon_listener::suppress_enter>`, "
    ":k:const:`suppress_leave<ibeacon_listener::suppress_leave>` or "
    ":k:const:`suppress_both<ibeacon_listener::suppress_both>`.";
constexpr const char kUnsuppressDoc[] =
    "The events suppressed before: one of :k:const:`suppress_enter<ibeacon_listener::suppress_enter>`, "
    ":k:const:`suppress_leave<ibeacon_listener::suppress_leave>` or "
    ":k:const:`suppress_both<ibeacon_listener::suppress_both>`.";
constexpr const char kSecondsDoc[] = "How many seconds enter and leave events stay suppressed.";
constexpr const char kPayloadDoc[] = "The payload associated with the proximity UUID.";

// Each start form and each silencing form comes twice: the start forms with the map and without it,
// the silencing forms for a proximity UUID and for a proximity UUID and major value.
constexpr MethodDecl kIbeaconListenerMethods[] = {
    {.name = "start_monitoring_always", .result = "void", .arguments = {{"map", "proximity_uuid_payloads"}},
     .documentation = ".. attention::\n\n"
                      "  Not fully implemented yet: the engine warns so.\n\n"
                      "Requests region events for every beacon whose proximity UUID is in the map, sets "
                      ":k:prop:`proximity_uuid_payloads<ibeacon_listener.proximity_uuid_payloads>`, and keeps "
                      "monitoring while the application is not running."},
    {.name = "start_monitoring_in_use_only", .result = "void", .arguments = {{"map", "proximity_uuid_payloads"}},
     .documentation = "Requests region events for every beacon whose proximity UUID is in the map and sets "
                      ":k:prop:`proximity_uuid_payloads<ibeacon_listener.proximity_uuid_payloads>`. Monitoring "
                      "stops when the application is not running."},
    {.name = "start_monitoring_always", .result = "void",
     .documentation = "Requests region events for the proximity UUIDs already in "
                      ":k:prop:`proximity_uuid_payloads<ibeacon_listener.proximity_uuid_payloads>`, continuing while "
                      "the application is not running. It does nothing yet."},
    {.name = "start_monitoring_in_use_only", .result = "void",
     .documentation = "Requests region events for the proximity UUIDs already in "
                      ":k:prop:`proximity_uuid_payloads<ibeacon_listener.proximity_uuid_payloads>`. Monitoring stops "
                      "when the application is not running."},
    {.name = "add_proximity_uuid", .result = "void", .arguments = {{"uuid", "proximity_uuid"}, {"string", "payload"}},
     .documentation = "Adds the proximity UUID to the monitored ones."},
    {.name = "remove_proximity_uuid", .result = "void",
     .arguments = {{"uuid", "proximity_uuid"}, {"string", "payload"}},
     .documentation = "Removes the proximity UUID from the monitored ones."},
    {.name = "clear", .result = "void", .documentation = "Removes all proximity UUIDs and payloads."},
    {.name = "stop", .result = "void",
     .documentation = "Asks the device to stop raising region transition events for this listener."},
    {.name = "silence_beacons_for", .result = "void",
     .arguments = {{"uuid", "proximity_uuid", kFoundBeaconDoc}, {"uint32", "events_suppressed", kSuppressDoc},
                   {"int32", "seconds", kSecondsDoc}},
     .documentation = "Suppresses the enter and/or leave events of all beacons with this proximity UUID until the "
                      "given seconds have passed.\n\n"
                      "Near the edge of a beacon's range, roughly 70 m, notifications may repeat about every ten "
                      "seconds."},
    {.name = "unsilence_beacons_for", .result = "void",
     .arguments = {{"uuid", "proximity_uuid", "The proximity UUID of the silenced beacon or beacons."},
                   {"uint32", "events_suppressed", kUnsuppressDoc}},
     .documentation = "Lifts the suppression of the given events for the beacons with this proximity UUID."},
    {.name = "silence_beacons_for", .result = "void",
     .arguments = {{"uuid", "proximity_uuid", kFoundBeaconDoc}, {"uint16", "major", kMajorDoc},
                   {"uint32", "events_suppressed", kSuppressDoc}, {"int32", "seconds", kSecondsDoc}},
     .documentation = "As the three-parameter form, for the beacons with this proximity UUID and major value."},
    {.name = "unsilence_beacons_for", .result = "void",
     .arguments = {{"uuid", "proximity_uuid", "The proximity UUID of the silenced beacon or beacons."},
                   {"uint16", "major", kMajorDoc}, {"uint32", "events_suppressed", kUnsuppressDoc}},
     .documentation = "Lifts the suppression for the beacons with this proximity UUID and major value."},
    {.name = "silence_beacon_for", .result = "void",
     .arguments = {{"uuid", "proximity_uuid", kFoundBeaconDoc}, {"uint16", "major", kMajorDoc},
                   {"uint16", "minor", kMinorDoc}, {"uint32", "events_suppressed", kSuppressDoc},
                   {"int32", "seconds", kSecondsDoc}},
     .documentation = "As :k:meth:`silence_beacons_for()<ibeacon_listener.silence_beacons_for>`, for exactly one "
                      "beacon, identified by its proximity UUID, major and minor value."},
    {.name = "unsilence_beacon_for", .result = "void",
     .arguments = {{"uuid", "proximity_uuid", "The proximity UUID of the silenced beacon."},
                   {"uint16", "major", kMajorDoc}, {"uint16", "minor", kMinorDoc},
                   {"uint32", "events_suppressed", kUnsuppressDoc}},
     .documentation = "Lifts the suppression for that one beacon."},
};

// Member events, handled by the listener's own methods; the slots follow the order of declaration.
constexpr MethodDecl kIbeaconListenerEvents[] = {
    {.name = "on_enter_region", .result = "void",
     .arguments = {{"uuid", "proximity_uuid", kFoundBeaconDoc}, {"uint16", "major", kMajorDoc},
                   {"uint16", "minor", kMinorDoc}, {"string", "payload", kPayloadDoc}},
     .documentation = "The device detected the entry into a beacon's region; not raised when already inside. An "
                      "event suppressed by silencing is discarded, not delayed.",
     .vTableOffset = 32},
    {.name = "on_leave_region", .result = "void",
     .arguments = {{"uuid", "proximity_uuid", "The proximity UUID of the beacon."}, {"uint16", "major", kMajorDoc},
                   {"uint16", "minor", kMinorDoc}, {"string", "payload", kPayloadDoc}},
     .documentation = "The device detected leaving a beacon's region; not raised when already outside. An event "
                      "suppressed by silencing is discarded, not delayed.",
     .vTableOffset = 40},
    {.name = "on_error", .result = "void",
     .arguments = {{"int32", "error_type", KESTRO_IBEACON_LISTENER_ERRORS},
                   {"string", "message", "An optional message, possibly an empty string."}},
     .vTableOffset = 48},
};

constexpr PropertyDecl kIbeaconListenerProperties[] = {
    {.name = "state", .type = "int32", .offset = 272, .flags = PropertyFlag::ReadOnly,
     .documentation = ":k:const:`unknown<ibeacon_listener::unknown>` until a start or stop call; "
                      ":k:const:`monitoring<ibeacon_listener::monitoring>` once a start method was called; "
                      ":k:const:`error<ibeacon_listener::error>` after a failure, which also raises "
                      ":k:event:`on_error<ibeacon_listener::on_error>`."},
    {.name = "last_error", .type = "int32", .offset = 276, .flags = PropertyFlag::ReadOnly,
     .documentation = "The last error while :k:prop:`state<ibeacon_listener.state>` is "
                      ":k:const:`error<ibeacon_listener::error>`:\n\n" KESTRO_IBEACON_LISTENER_ERRORS},
    {.name = "proximity_uuid_payloads", .type = "map", .offset = 280, .flags = PropertyFlag::ReadOnly,
     .documentation = "The monitored proximity UUIDs, which are required, with their payloads, which may be empty. "
                      "It is read-only so that nothing is added after monitoring began: stop, then start again "
                      "with a new map."},
};

constexpr auto code = uint32Constant;

// The states (not numbered in declaration order), the error types and the suppression bits.
constexpr ConstantDecl kIbeaconListenerConstants[] = {
    code("unknown", 0),
    code("monitoring", 2),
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

#undef KESTRO_IBEACON_LISTENER_ERRORS

constexpr TypeDecl kIbeaconListener{
    .name = "ibeacon_listener",
    .size = 320,
    .alignment = 8,
    .tail = 320,
    .vTableTail = 56,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kIbeaconListenerProperties,
    .constants = kIbeaconListenerConstants,
    .methods = kIbeaconListenerMethods,
    .events = kIbeaconListenerEvents,
    .documentation = kIbeaconListenerDoc,
};

}  // namespace

constexpr std::span<const TypeDecl> units::ibeacon_listener{&kIbeaconListener, 1};

}  // namespace type_library
