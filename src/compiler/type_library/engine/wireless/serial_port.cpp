// The declaration of the engine class `serial_port`, one serial line: opened by port name, its line
// parameters set through the engine's setters, `data` written to it, the RTS and DTR lines switched,
// and events for opening, closing, data read and written, errors and the CTS and DSR lines. Scripts
// make the objects and handle the events in methods of their own.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr const char kSerialPortDoc[] =
    "On Android the serial port is implemented using the following library:\n\n"
    "`https://github.com/mik3y/usb-serial-for-android <https://github.com/mik3y/usb-serial-for-android>`_\n\n"
    "Which supports the following chipsets:\n\n"
    "`CP210X devices <https://www.silabs.com/interface/usb-bridges/classic>`_ Default: 9600,8,1,None,flow off\n\n"
    "`CDC devices <https://www.usb.org/document-library/class-definitions-communication-devices-12>`_ "
    "Default 115200,8,1,None,flow off\n\n"
    "`FTDI devices <https://ftdichip.com/product-category/products/ic/>`_ Default: 9600,8,1,None,flow off\n\n"
    "`PL2303 devices <https://www.prolific.com.tw>`_ Default 9600,8,1,None,flow off\n\n"
    "`CH34x devices <https://www.wch-ic.com/products/CH340.html>`_ Default 9600,8,1,None,flow off\n\n"
    "`CP2130 SPI-USB <https://www.silabs.com/interface/usb-bridges/classic/device.cp2130>`_\n\n"
    "Connecting USB-C phone to USB-C device should just work with a regular USB-C cable.\n"
    "Connecting to an older device with micro USB will require an OTG cable.";

// What only the Android USB-serial implementation supports, and what it ignores.
constexpr const char kAndroidOnly[] = "Android USB-serial only";
constexpr const char kUnusedOnAndroid[] = "Unused by Android USB-serial";

constexpr MethodDecl kSerialPortMethods[] = {
    {.name = "open", .result = "void", .arguments = {{"string", "serial_port_name"}}},
    {.name = "close", .result = "void"},
    {.name = "is_opened", .result = "bool"},
    {.name = "write", .result = "void", .arguments = {{"data", "buffer"}}},
    {.name = "set_rts", .result = "void", .arguments = {{"bool", "state"}}, .documentation = kAndroidOnly},
    {.name = "set_dtr", .result = "void", .arguments = {{"bool", "state"}}, .documentation = kAndroidOnly},
};

// Member events; the slots follow the order of declaration.
constexpr MethodDecl kSerialPortEvents[] = {
    {.name = "on_opened", .result = "void", .vTableOffset = 32},
    {.name = "on_closed", .result = "void", .vTableOffset = 40},
    {.name = "on_read", .result = "void", .arguments = {{"data", "buffer"}}, .vTableOffset = 48},
    {.name = "on_written", .result = "void", .arguments = {{"uint32", "bytes"}}, .documentation = kUnusedOnAndroid,
     .vTableOffset = 56},
    {.name = "on_error", .result = "void",
     .arguments = {{"int32", "type", "One of error_type_* constants"}, {"string", "message"}}, .vTableOffset = 64},
    {.name = "on_cts_changed", .result = "void", .arguments = {{"bool", "state"}}, .documentation = kAndroidOnly,
     .vTableOffset = 72},
    {.name = "on_dsr_changed", .result = "void", .arguments = {{"bool", "state"}}, .documentation = kAndroidOnly,
     .vTableOffset = 80},
};

// The line parameters are written through the engine's setters and read from their fields.
constexpr PropertyDecl kSerialPortProperties[] = {
    {.name = "port_name", .type = "string", .offset = 272, .flags = PropertyFlag::ReadOnly,
     .documentation = kUnusedOnAndroid},
    {.name = "baud_rate", .type = "uint32", .offset = 288, .flags = PropertyFlag::Setter},
    {.name = "flow_control", .type = "int32", .offset = 292, .flags = PropertyFlag::Setter,
     .documentation = "One of flow_control_* constants"},
    {.name = "parity", .type = "int32", .offset = 296, .flags = PropertyFlag::Setter,
     .documentation = "One of parity_* constants"},
    {.name = "stop_bits", .type = "int32", .offset = 300, .flags = PropertyFlag::Setter,
     .documentation = "One of stop_bits_* constants"},
    {.name = "character_size", .type = "uint32", .offset = 304, .flags = PropertyFlag::Setter,
     .documentation = "Minimum is 5, maximum is 8"},
};

constexpr auto code = uint32Constant;

// Four groups, each counted from 0: the stop bits are codes, not bit counts.
constexpr ConstantDecl kSerialPortConstants[] = {
    code("error_type_open_failed", 0),
    code("error_type_write_failed", 1),
    code("error_type_read_failed", 2),
    code("error_type_close_failed", 3),
    code("error_type_break_interrupt", 4, kAndroidOnly),
    code("error_type_framing_error", 5, kAndroidOnly),
    code("error_type_overrun_error", 6, kAndroidOnly),
    code("error_type_parity_error", 7, kAndroidOnly),
    code("flow_control_none", 0),
    code("flow_control_xon_xoff", 1),
    code("flow_control_rts_cts", 2),
    code("flow_control_dsr_dtr", 3, kAndroidOnly),
    code("parity_none", 0),
    code("parity_odd", 1),
    code("parity_even", 2),
    code("stop_bits_one", 0),
    code("stop_bits_one_point_five", 1),
    code("stop_bits_two", 2),
};

constexpr TypeDecl kSerialPort{
    .name = "serial_port",
    .size = 320,
    .alignment = 8,
    .tail = 320,
    .vTableTail = 88,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kSerialPortProperties,
    .constants = kSerialPortConstants,
    .methods = kSerialPortMethods,
    .events = kSerialPortEvents,
    .documentation = kSerialPortDoc,
};

}  // namespace

constexpr std::span<const TypeDecl> units::serial_port{&kSerialPort, 1};

}  // namespace type_library
