// The declared `serial_port`: the line parameters written through the engine's setters named after
// the properties and read from their fields, the port name read-only; the methods; the seven events
// as members of the class, not global events; the texts that mark what Android's USB-serial
// implementation supports or ignores; and four groups of unsigned codes, each counted from 0.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/type_library/engine/class_facts.h"
#include "compiler/type_library/engine/wireless/codes.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Verifies the declared serial_port class: settable line parameters, methods, member events,
// platform notes and numeric codes. port() supplies the class and own() finds one of its methods
// by full signature. The tests feed literal rows to the class_facts helpers, then inspect slots,
// texts and constants themselves. A change to the declaration therefore usually has to be repeated
// in a row here, and for a marked member in the set of marked names too.
object_model::ClassPtr port() { return declared("serial_port"); }

// The signature must include the parameter types, as in on_error(int32, string), since the bare
// name is not what is searched for. Callers that go on to use several parts of the result assert
// it first.
object_model::MethodPtr own(const char* signature) {
    return port()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

TEST(SerialPort, WritesItsLineParametersThroughTheEnginesSetters) {
    // The five settable parameters lie next to each other in steps of four bytes, from baud_rate
    // at 288 to character_size at 304. Changing the width of one would move those after it, and
    // their rows with it.
    const PropertyRow rows[] = {
        {"port_name", "string", 272, Reach::ReadOnlyField}, {"baud_rate", "uint32", 288, Reach::SetField},
        {"flow_control", "int32", 292, Reach::SetField},    {"parity", "int32", 296, Reach::SetField},
        {"stop_bits", "int32", 300, Reach::SetField},       {"character_size", "uint32", 304, Reach::SetField},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(port(), row);
    // The script name and the engine name differ: ___baud_rate___setter(uint32) is bound to the
    // engine function baud_rate, written 9baud_rate in the symbol. The final letter follows the
    // property's type, j for uint32 and i for int32, so a property's type and its setter's symbol
    // have to change together.
    const MemberRow setters[] = {
        {"___baud_rate___setter(uint32)", "void", Visibility::Private, 0, "__ZN6engine11serial_port9baud_rateEj", ""},
        {"___flow_control___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine11serial_port12flow_controlEi",
         ""},
        {"___parity___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine11serial_port6parityEi", ""},
        {"___stop_bits___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine11serial_port9stop_bitsEi", ""},
        {"___character_size___setter(uint32)", "void", Visibility::Private, 0,
         "__ZN6engine11serial_port14character_sizeEj", ""},
    };
    for (const MemberRow& row : setters) class_facts::expectMember(port(), row);
    EXPECT_EQ(port()->properties.at("character_size")->documentation, "Minimum is 5, maximum is 8");
    EXPECT_EQ(port()->properties.at("baud_rate")->documentation, "");
}

// These are the plain calls, with attribute value 0 and no removal note. The events carry an
// attribute of their own and are listed in the test that also follows their slots.
const MemberRow kMembers[] = {
    {"open(string)", "void", Visibility::Public, 0, "__ZN6engine11serial_port4openERK6string", ""},
    {"close()", "void", Visibility::Public, 0, "__ZN6engine11serial_port5closeEv", ""},
    {"is_opened()", "bool", Visibility::Public, 0, "__ZN6engine11serial_port9is_openedEv", ""},
    {"write(data)", "void", Visibility::Public, 0, "__ZN6engine11serial_port5writeERK4data", ""},
    {"set_rts(bool)", "void", Visibility::Public, 0, "__ZN6engine11serial_port7set_rtsEb", ""},
    {"set_dtr(bool)", "void", Visibility::Public, 0, "__ZN6engine11serial_port7set_dtrEb", ""},
};

TEST(SerialPort, OpensWritesAndSwitchesTheLinesByMethods) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(port(), row);
    EXPECT_EQ(port()->vTableGetter->engineSymbol, "__ZN6engine11serial_port25___get_serial_port_vTableEv");
    // Unlike nfc and nfc_device, this class is left open for derivation. That suits its events,
    // which are members a derived class can take over.
    EXPECT_FALSE(port()->sealed);
}

TEST(SerialPort, HasItsEventsAsMembersInConsecutiveSlots) {
    const MemberRow events[] = {
        {"on_opened()", "void", Visibility::Public, Attribute::EventDeclaration, "__ZN6engine11serial_port9on_openedEv",
         ""},
        {"on_closed()", "void", Visibility::Public, Attribute::EventDeclaration, "__ZN6engine11serial_port9on_closedEv",
         ""},
        {"on_read(data)", "void", Visibility::Public, Attribute::EventDeclaration,
         "__ZN6engine11serial_port7on_readERK4data", ""},
        {"on_written(uint32)", "void", Visibility::Public, Attribute::EventDeclaration,
         "__ZN6engine11serial_port10on_writtenEj", ""},
        {"on_error(int32, string)", "void", Visibility::Public, Attribute::EventDeclaration,
         "__ZN6engine11serial_port8on_errorEiRK6string", ""},
        {"on_cts_changed(bool)", "void", Visibility::Public, Attribute::EventDeclaration,
         "__ZN6engine11serial_port14on_cts_changedEb", ""},
        {"on_dsr_changed(bool)", "void", Visibility::Public, Attribute::EventDeclaration,
         "__ZN6engine11serial_port14on_dsr_changedEb", ""},
    };
    // Slots start at 32 and advance by eight bytes, so the order of the rows is part of the test.
    // The seventh event, on_dsr_changed, must land at 32 + 6 * 8 = 80. An event inserted in the
    // middle shifts the expected slot of those below it.
    uint64_t slot = 32;
    for (const MemberRow& row : events) {
        class_facts::expectMember(port(), row);
        const object_model::MethodPtr event = own(row.signature);
        // Stops the test here when the event is missing, since the next lines dereference it.
        ASSERT_TRUE(event);
        EXPECT_EQ(event->vTableOffset, slot) << row.signature;
        // The check passes both when no global event has this signature and when another class
        // declares one. It fails only if the lookup returns this very method.
        EXPECT_NE(library().findGlobalEvent(row.signature), event) << row.signature;
        slot += 8;
    }
    EXPECT_EQ(own("on_error(int32, string)")->arguments.at(0).documentation, "One of error_type_* constants");
    EXPECT_EQ(own("on_error(int32, string)")->arguments.at(1).documentation, "");
}

TEST(SerialPort, MarksWhatTheAndroidUsbSerialImplementationSupportsOrIgnores) {
    // The marked names are gathered from the class and compared as whole sets. Marking one more
    // member, or dropping a mark, fails until the expected set is updated, which a check of single
    // names would miss.
    std::set<std::string> androidOnly;
    std::set<std::string> unused;
    // Texts are matched in full, so a mark followed by further words would not be collected. The
    // key is the bare method name, which is why the sets hold set_rts rather than set_rts(bool).
    for (const auto& [name, method] : port()->methodsByName) {
        if (method->documentation == "Android USB-serial only") androidOnly.insert(name);
        if (method->documentation == "Unused by Android USB-serial") unused.insert(name);
    }
    for (const auto& [name, constant] : port()->constants) {
        if (constant->documentation == "Android USB-serial only") androidOnly.insert(name);
    }
    // Four names come from the methods and five from the constants; both loops fill the same set.
    EXPECT_EQ(androidOnly,
              (std::set<std::string>{"set_rts", "set_dtr", "on_cts_changed", "on_dsr_changed",
                                     "error_type_break_interrupt", "error_type_framing_error",
                                     "error_type_overrun_error", "error_type_parity_error", "flow_control_dsr_dtr"}));
    EXPECT_EQ(unused, std::set<std::string>{"on_written"});
    // Properties are not visited by the loops above, so the mark on port_name is checked by
    // itself.
    EXPECT_EQ(port()->properties.at("port_name")->documentation, "Unused by Android USB-serial");
    // Only the beginning and the end of the class text are pinned. The part between them can
    // change without touching this test.
    EXPECT_TRUE(
        port()->documentation.starts_with("On Android the serial port is implemented using the following "
                                          "library:\n\n"));
    EXPECT_TRUE(port()->documentation.ends_with(
        "Connecting USB-C phone to USB-C device should just work with a regular USB-C cable.\n"
        "Connecting to an older device with micro USB will require an OTG cable."));
}

TEST(SerialPort, CountsEachGroupOfCodesFromZero) {
    // Numbers repeat between the groups: 0 is error_type_open_failed, flow_control_none,
    // parity_none and stop_bits_one. The name is therefore the key, and a number means something
    // only together with the property or argument it belongs to.
    const std::map<std::string, int64_t> expected = {
        {"error_type_open_failed", 0},
        {"error_type_write_failed", 1},
        {"error_type_read_failed", 2},
        {"error_type_close_failed", 3},
        {"error_type_break_interrupt", 4},
        {"error_type_framing_error", 5},
        {"error_type_overrun_error", 6},
        {"error_type_parity_error", 7},
        {"flow_control_none", 0},
        {"flow_control_xon_xoff", 1},
        {"flow_control_rts_cts", 2},
        {"flow_control_dsr_dtr", 3},
        {"parity_none", 0},
        {"parity_odd", 1},
        {"parity_even", 2},
        {"stop_bits_one", 0},
        {"stop_bits_one_point_five", 1},
        {"stop_bits_two", 2},
    };
    // The constants are uint32 although flow_control, parity and stop_bits are int32 properties.
    // The two types are declared separately and must not be aligned here by habit.
    EXPECT_EQ(wireless_codes::codesOf(port(), "uint32"), expected);
}

}  // namespace
