// The declaration of the engine class `wifi`, the device's Wi-Fi module: its state, scanning for
// networks, background always-on scanning, and the global events of each network found, the end of
// a scan and a denied location permission. The one object is the engine's (`system.wifi`), so the
// class is sealed. Switching Wi-Fi on and off is gone and stays as two removed methods.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Adjacent string literals are joined with nothing between them, so each line break and blank line
// in the finished text has to be written as \n. The two leading spaces matter too: they keep the
// attention text and the manifest lines inside their directives, and a line without them would end
// the block. The three permissions here are not enough for scan results. Those also need the
// location permissions described at on_wifi_scan_results_denied, so a script that scans lists five
// in its manifest.
constexpr const char kWifiDoc[] =
    ".. attention::\n\n"
    "  Currently only implemented for Android.\n\n"
    "The Wi-Fi module of the device, accessed through the global :k:class:`system<system>` object as "
    ":code:`system.wifi`.\n\n"
    "On Android a script that uses Wi-Fi at all needs all three of these permissions in the application's manifest "
    "file:\n\n"
    ".. sourcecode:: xml\n\n"
    "  <uses-permission android:name=\"android.permission.ACCESS_NETWORK_STATE\" />\n"
    "  <uses-permission android:name=\"android.permission.ACCESS_WIFI_STATE\" />\n"
    "  <uses-permission android:name=\"android.permission.CHANGE_WIFI_STATE\" />";

// Shared by the rows of enable and disable, which pair it with kRemoved, so both names give the
// same reason. The text starts in mid-sentence, like the removal texts in nfc_device.cpp; keep
// that form when editing it.
constexpr const char kSwitchingRemoved[] = "in 5.17 because Android Q removes the ability to turn Wifi on/off.";

// A scan delivers its networks through events, and the bool of start_scan only tells whether it
// could begin. By its text, state enabling (4) with always-on scanning off gives false at once,
// just as disabled (1) does, while disabled with always-on scanning on does not. A script that
// waits for on_wifi_scan_complete must therefore check the result first. Links in these texts use
// wifi:: for constants and events but wifi. for methods. They are plain strings, so a renamed
// member has to be changed there by hand.
constexpr MethodDecl kWifiMethods[] = {
    {.name = "get_state", .result = "uint32",
     .documentation = "Returns the current state of the wifi module.\n\n"
                      "- :k:const:`unknown<wifi::unknown>`\n"
                      "- :k:const:`disabled<wifi::disabled>`\n"
                      "- :k:const:`disabling<wifi::disabling>`\n"
                      "- :k:const:`enabled<wifi::enabled>`\n"
                      "- :k:const:`enabling<wifi::enabling>`"},
    {.name = "enable", .result = "bool", .note = kSwitchingRemoved, .attributes = kRemoved},
    {.name = "disable", .result = "bool", .note = kSwitchingRemoved, .attributes = kRemoved},
    {.name = "start_scan", .result = "bool",
     .documentation =
         "Starts a scan for Wi-Fi data. When the scan is complete, the networks found are sent through "
         ":k:event:`on_wifi_scan_result<wifi::on_wifi_scan_result>` events. It does not scan continually.\n\n"
         "When the state is not :k:const:`enabled<wifi::enabled>` and always-on scanning is not enabled either, "
         "it returns false at once, because the scan cannot complete."},
    {.name = "always_on_scanning_enabled", .result = "bool",
     .documentation = "Asks the system whether background always-on scanning is enabled. As of Android 4.3 the "
                      "system can still scan for Wi-Fi networks, for better location data, when the user has "
                      "turned Wi-Fi off."},
    {.name = "request_always_on_scanning", .result = "void",
     .documentation = "When :k:meth:`always_on_scanning_enabled()<wifi.always_on_scanning_enabled>` returns false, "
                      "asks the user to enable that feature. This opens a popup dialog over the application."},
};

// Global events; the slots follow the order of declaration.
constexpr MethodDecl kWifiEvents[] = {
    {.name = "on_wifi_scan_result", .result = "void",
     .arguments = {{"string", "ssid", "The network name."},
                   {"string", "mac", "The address of the access point."},
                   {"int32", "frequency",
                    "The primary 20 MHz frequency, in MHz, of the channel over which the client is\n"
                    "communicating with the access point."},
                   {"int32", "rssi", "The detected signal level in dBm."},
                   {"string", "capabilities",
                    "Describes the authentication, key management and encryption schemes\n"
                    "that the access point supports."},
                   {"uint64", "age", "Time in ms from when this result was seen."}},
     .vTableOffset = 32},
    {.name = "on_wifi_scan_complete", .result = "void",
     .documentation = "Note: if both wifi and always on scanning are disabled, this will NOT fire.",
     .vTableOffset = 40},
    {.name = "on_wifi_scan_results_denied", .result = "void",
     .documentation = "Scan results require ACCESS_COARSE_LOCATION or ACCESS_FINE_LOCATION permission. If denied by "
                      "the user, this event is raised.\n\n"
                      "The application's manifest file must also hold both permissions:\n\n"
                      ".. sourcecode:: xml\n\n"
                      "  <uses-permission android:name=\"android.permission.ACCESS_FINE_LOCATION\" />\n"
                      "  <uses-permission android:name=\"android.permission.ACCESS_COARSE_LOCATION\" />",
     .vTableOffset = 48},
};

// Unsigned, to match the uint32 that get_state returns; nfc.cpp binds the same short name to
// int32Constant because its state property is an int32. The unnamed namespace keeps the two apart.
constexpr auto state = uint32Constant;

// The numbers are particular to this class. Enabled is 3 here but 5 in nfc.cpp, where 3 means
// disabled, so a value must not be carried from one class to the other. They also differ from
// Android's own WifiManager states, where 0 is disabling and 4 is unknown. Compare for equality
// rather than by size: a test for 3 or more would also accept enabling (4), when the module is not
// yet on.
constexpr ConstantDecl kWifiConstants[] = {
    state("unknown", 0), state("disabled", 1), state("disabling", 2), state("enabled", 3), state("enabling", 4),
};

// There is no properties member because the state is read by calling get_state, so that member
// keeps its default. The vTableTail follows from the events: three slots of 8 bytes from 32 end at
// 56. A fourth event would take slot 56 and move the tail to 64. Designated initializers must stay
// in the order in which TypeDecl declares its members.
constexpr TypeDecl kWifi{
    .name = "wifi",
    .size = 280,
    .alignment = 8,
    .tail = 280,
    .vTableTail = 56,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed | ClassFlag::GlobalEvents,
    .constants = kWifiConstants,
    .methods = kWifiMethods,
    .events = kWifiEvents,
    .documentation = kWifiDoc,
};

}  // namespace

// Defined outside the unnamed namespace, since kWifi itself has internal linkage and cannot be
// named from another source file. The span owns nothing; it points at kWifi, which has static
// storage and so lasts as long as the program. The count of 1 is written by hand and has to match
// the number of declarations behind the pointer.
constexpr std::span<const TypeDecl> units::wifi{&kWifi, 1};

}  // namespace type_library
