// The declared `io`: the one object reached by its global name, its four global events in their
// slots and in the library's table of global events, the eight launch results, the overloads of
// `open` and `send_mouse_wheel`, the methods with a text of their own, and the ten removed methods
// with their parameters and removal texts.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"
#include "compiler/type_library/engine/input/global_events.h"
#include "core/var.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Checks the declared `io` class against literal tables. Each test fetches the class with
// declared("io") and compares what it holds with rows of signatures, types, engine symbols and
// texts. Members are looked up by full signature with ChainMode::OwnOnly, so an inherited method
// cannot stand in for a missing one. Totals taken over methodsByName back up the tables: a method
// added to or taken from the declaration changes a count here even if no row mentions it. The
// tests share no state of their own beyond this event table, whose rows give signature, vtable
// offset and engine symbol, with offsets eight bytes apart from 32 to 56.
const global_events::EventRow kEvents[] = {
    {"on_capture_image_complete(string)", 32, "__ZN6engine25on_capture_image_completeERK6string"},
    {"on_capture_image_error(string)", 40, "__ZN6engine22on_capture_image_errorERK6string"},
    {"on_webcam_list_available(list)", 48, "__ZN6engine24on_webcam_list_availableERK4list"},
    {"on_webcam_list_denied()", 56, "__ZN6engine21on_webcam_list_deniedEv"},
};

// The object is checked from both sides: the name and path scripts reach it by, and the class
// behind it, which is sealed and has no properties, so everything it offers is a method or a
// constant.
TEST(Io, IsTheOneObjectReachedByItsGlobalName) {
    const object_model::ClassPtr io = declared("io");
    EXPECT_EQ(io->singletonName, "io");
    EXPECT_EQ(io->singletonPath, "system.io");
    EXPECT_TRUE(io->sealed);
    EXPECT_TRUE(io->properties.empty());
    // In a mangled symbol the number before a name is its length: 2 for `io`, 16 for
    // `___get_io_vTable`. Renaming the class would change both numbers as well as the names.
    EXPECT_EQ(io->vTableGetter->engineSymbol, "__ZN6engine2io16___get_io_vTableEv");
}

TEST(Io, RaisesItsEventsInTheGlobalScriptSpace) {
    const object_model::ClassPtr io = declared("io");
    for (const global_events::EventRow& row : kEvents) {
        global_events::expectGlobalEvent(io, row);
        // Looked up again by signature to reach the texts of the event and its arguments. The
        // assertion after it ends the test on a null result, before anything is read through the
        // pointer.
        const object_model::MethodPtr event = io->findMethod(row.signature, object_model::ChainMode::OwnOnly);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->documentation, "") << row.signature;
        for (const object_model::Argument& argument : event->arguments) EXPECT_EQ(argument.documentation, "");
    }
}

// The numbers are spelled out, not derived from the order of the rows, so inserting a result in
// the middle of the declaration shows up as a changed value for the ones after it.
TEST(Io, NamesTheResultsOfLaunchingAsUnsignedConstants) {
    const std::map<std::string, uint32_t> expected = {
        {"open_no_error", 0},
        {"open_error_not_found", 1},
        {"open_error_invalid_args", 2},
        {"open_error_permission_denied", 3},
        {"open_error_protocol_disallowed", 4},
        {"open_error_out_of_memory", 5},
        {"open_error_invalid_executable", 6},
        {"open_error_unknown", 7},
    };
    // Everything the class declares is collected first and compared as a whole at the end. That
    // catches a ninth constant as well as a missing or renumbered one, which a lookup of the eight
    // expected names would not.
    std::map<std::string, uint32_t> results;
    for (const auto& [name, constant] : declared("io")->constants) {
        // The declared type and the kind of the stored value are separate facts, and the final
        // comparison sees only the result of toUInt32, so both are checked here for each constant.
        EXPECT_EQ(constant->getType(), library().findType("uint32")) << name;
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        EXPECT_NE(constant->documentation, "") << name;
        results.emplace(name, constant->value.toUInt32());
    }
    EXPECT_EQ(results, expected);
}

TEST(Io, KeepsTheOverloadsOfOpenAndOfTheMouseWheelApart) {
    const object_model::ClassPtr io = declared("io");
    // The columns are signature, return type, visibility, attributes, engine symbol and removal
    // text, the last empty for live methods. The mangled name of a member function does not encode
    // its return type, so only the second column records that open(string, string) gives an int32
    // while the other two overloads give a uint32. Parameters do show in the symbol: `i` is one
    // int, `iii` three, `j` an unsigned int, and `RK` a constant reference.
    const MemberRow members[] = {
        {"open(string, list)", "uint32", Visibility::Public, 0, "__ZN6engine2io4openERK6stringRK4list", ""},
        {"open(string)", "uint32", Visibility::Public, 0, "__ZN6engine2io4openERK6string", ""},
        {"open(string, string)", "int32", Visibility::Public, 0, "__ZN6engine2io4openERK6stringRK6string", ""},
        {"send_mouse_wheel(int32)", "void", Visibility::Public, 0, "__ZN6engine2io16send_mouse_wheelEi", ""},
        {"send_mouse_wheel(int32, int32, int32)", "void", Visibility::Public, 0,
         "__ZN6engine2io16send_mouse_wheelEiii", ""},
        {"open_minimized(string, string)", "int32", Visibility::Public, 0,
         "__ZN6engine2io14open_minimizedERK6stringRK6string", ""},
        {"send_app_command(string, string, uint32)", "bool", Visibility::Public, 0,
         "__ZN6engine2io16send_app_commandERK6stringRK6stringj", ""},
        {"file_mtime(string)", "datetime", Visibility::Public, 0, "__ZN6engine2io10file_mtimeERK6string", ""},
        {"file_size(string)", "int64", Visibility::Public, 0, "__ZN6engine2io9file_sizeERK6string", ""},
        // The same work under several names, each a method of its own.
        {"mkdir(string)", "bool", Visibility::Public, 0, "__ZN6engine2io5mkdirERK6string", ""},
        {"make_directory(string)", "bool", Visibility::Public, 0, "__ZN6engine2io14make_directoryERK6string", ""},
        {"rmdir(string)", "bool", Visibility::Public, 0, "__ZN6engine2io5rmdirERK6string", ""},
        {"directory_delete(string)", "bool", Visibility::Public, 0, "__ZN6engine2io16directory_deleteERK6string", ""},
        {"remove_directory(string)", "bool", Visibility::Public, 0, "__ZN6engine2io16remove_directoryERK6string", ""},
    };
    for (const MemberRow& row : members) class_facts::expectMember(io, row);
    // methodsByName is keyed by the bare name with one entry per overload, so the count is the
    // number of overloads. A fourth `open` missing from the table above would fail here.
    EXPECT_EQ(io->methodsByName.count("open"), 3u);
    EXPECT_EQ(io->methodsByName.count("send_mouse_wheel"), 2u);
    // With no aliases at all, pairs such as mkdir and make_directory must be separate methods,
    // each bound to its own symbol in the rows above.
    EXPECT_TRUE(io->aliases().empty());
    // The virtual-key press goes down with its own parameter name.
    const object_model::MethodPtr down = io->findMethod("send_v_key_down(uint32)", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->arguments.at(0).name, "vk");
}

TEST(Io, DocumentsTheMethodsThatHaveATextOfTheirOwn) {
    // Full signatures, because the text belongs to an overload and not to a name: two overloads of
    // `open` are listed, while open(string, string) is left out since it has no text.
    const std::set<std::string> documented = {
        "open(string, list)",
        "open_minimized(string, string)",
        "open(string)",
        "is_executable(string)",
        "is_searchable(string)",
        "is_readable(string)",
        "is_writeable(string)",
        "is_url(string)",
        "is_remote_url(string)",
        "file_cache_remove(string)",
        "drive_unmount(string)",
        "all_drives()",
        "removable_drives()",
        "cdrom_drives()",
        "get_webcam_list()",
        "capture_image()",
        "send_key(uint32)",
        "send_key_down(uint32)",
        "send_key_up(uint32)",
        "send_v_key(uint32)",
        "send_v_key_down(uint32)",
        "send_v_key_up(uint32)",
        "send_mouse_wheel(int32)",
        "send_mouse_wheel(int32, int32, int32)",
        "send_mouse_click(int32, int32)",
        "send_app_command(string, string, uint32)",
        "file_version(string)",
    };
    std::set<std::string> withText;
    size_t live = 0;
    for (const auto& [name, method] : declared("io")->methodsByName) {
        // Events and removed methods are left out of both the count and the set; their empty texts
        // are checked in the tests that cover them.
        if (method->has(Attribute::EventDeclaration) || method->has(Attribute::Removed)) continue;
        ++live;
        if (!method->documentation.empty()) withText.insert(method->getSignature());
    }
    // The set comparison alone would not notice a new method without a text. The total does: 27 of
    // the 51 live methods are documented, and a 52nd fails here either way.
    EXPECT_EQ(live, 51u);
    EXPECT_EQ(withText, documented);
    // A parameter text of an undocumented method, and none on the undocumented `open`.
    const object_model::ClassPtr io = declared("io");
    // A method's text and its parameters' texts are independent. file_md5 is not in the set above,
    // so it has no text itself, yet its parameter has one.
    EXPECT_EQ(io->findMethod("file_md5(string)", object_model::ChainMode::OwnOnly)->arguments.at(0).documentation,
              "The file to digest.");
    for (const object_model::Argument& argument :
         io->findMethod("open(string, string)", object_model::ChainMode::OwnOnly)->arguments) {
        EXPECT_EQ(argument.documentation, "");
    }
}

TEST(Io, KeepsItsRemovedMethodsWithTheirParametersAndRemovalTexts) {
    const char* const metro = "in 5.18 because Metro is not supported any more.";
    // A removed method keeps its signature, return type and visibility but has an empty engine
    // symbol. The last column is the removal text, which begins with the version, as in "in 4.17",
    // and may go on to name a replacement.
    const MemberRow removed[] = {
        {"open_dialog(string, string, string)", "string", Visibility::Public, Attribute::Removed, "", "in 4.17"},
        {"save_as_dialog(string, string, string)", "string", Visibility::Public, Attribute::Removed, "", "in 4.17"},
        {"enum_webcams()", "list", Visibility::Public, Attribute::Removed, "",
         "in 5.9, use :code:`request_webcam_list_async` and provide the event handling methods "
         ":k:event:`on_webcam_list_available<io::on_webcam_list_available>` and "
         ":k:event:`on_webcam_list_denied<io::on_webcam_list_denied>`."},
        {"get_files_from_library(string)", "list", Visibility::Public, Attribute::Removed, "", metro},
        {"get_directories_from_library(string)", "list", Visibility::Public, Attribute::Removed, "", metro},
        {"check_rw_permissions()", "void", Visibility::Public, Attribute::Removed, "",
         "in 5.15, use :k:meth:`permissions.check_rw_permissions()<permissions.check_rw_permissions>` instead."},
        {"is_rw_permission_required(string)", "bool", Visibility::Public, Attribute::Removed, "",
         "in 5.15, use :k:meth:`permissions.is_rw_permission_required()<permissions.is_rw_permission_required>` "
         "instead."},
        {"is_rw_permission_granted()", "bool", Visibility::Public, Attribute::Removed, "",
         "in 5.15, use :k:meth:`permissions.is_rw_permission_granted()<permissions.is_rw_permission_granted>` "
         "instead."},
        {"request_webcam_list_async()", "void", Visibility::Public, Attribute::Removed, "",
         "in 5.15, use :k:meth:`get_webcam_list()<io.get_webcam_list>` instead."},
        {"make_library_directory(string, string)", "string", Visibility::Public, Attribute::Removed, "", metro},
    };
    const object_model::ClassPtr io = declared("io");
    for (const MemberRow& row : removed) {
        class_facts::expectMember(io, row);
        const object_model::MethodPtr method = io->findMethod(row.signature, object_model::ChainMode::OwnOnly);
        ASSERT_TRUE(method);
        // The guidance for a removed method stands in its removal text alone; its documentation
        // and that of its parameters stay empty.
        EXPECT_EQ(method->documentation, "") << row.signature;
        for (const object_model::Argument& argument : method->arguments) EXPECT_EQ(argument.documentation, "");
    }
    // The rows prove that the ten listed methods are marked as removed. Counting the mark over the
    // whole class proves that no other method carries it, so removing one more method needs a new
    // row here.
    size_t count = 0;
    for (const auto& [name, method] : io->methodsByName) count += method->has(Attribute::Removed) ? 1 : 0;
    EXPECT_EQ(count, std::size(removed));
}

}  // namespace
