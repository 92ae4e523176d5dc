// The declared `program`, the application object: its global events (the runtime's private three
// among them, and the removed ones, which keep their registration), the accessors that name the
// property, the removed methods with the note of each overload, its properties by form and
// offset, its constants, and its global instance standing for `system.program`.
#include <gtest/gtest.h>

#include <map>
#include <string>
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

// Checks what the type library declares for `program` against tables of expected facts. Each test
// fetches the class through `declared`, and the ones concerned with global registration look the
// same signatures up again through `library()`. Table rows go to the shared `class_facts` helpers,
// while overload counts, slots, removal notes and constants are compared here directly. Tallies
// are local, so no test hands a result to another. The expectations are linked: a new live event,
// for instance, needs an entry in `kEvents` at its declared place, because the slot of each later
// event and the tail of the vTable move by 8.
constexpr object_model::MethodAttributes kEvent = Attribute::EventDeclaration | Attribute::Static;
// A removed event keeps both event flags and gains one more, so a filter on `EventDeclaration`
// still meets it. Only the `Removed` flag separates the two kinds in the slot test below.
constexpr object_model::MethodAttributes kRemovedEvent = kEvent | Attribute::Removed;
constexpr const char kPushRemoved[] = "in 6.11. Push notifications removed. No supporting backend exists.";
constexpr const char kMetroRemoved[] = "in 3.4 because Metro is not supported any more.";

// Each row gives the signature, return type, visibility, flags, engine symbol and removal note. A
// live member has a symbol and an empty note; a removed one has a note and an empty symbol. The
// symbols carry what the signature leaves out: `ZNK` marks a const method, `RK6string` a string by
// constant reference and a bare `6string` one by value. A repeated parameter type is spelled out
// in full again, as in `on_scheduled_alarm`, and a new row has to keep that spelling. The table is
// a selection: `toast` has one row but two overloads.
const MemberRow kProgramMembers[] = {
    // The accessors name the property; the reader is const, the writers take the text by value.
    {"___pid___getter()", "int64", Visibility::Private, 0, "__ZNK6engine7program3pidEv", ""},
    {"___singleton_app_name___setter(string)", "void", Visibility::Private, 0,
     "__ZN6engine7program18singleton_app_nameE6string", ""},
    {"___singleton_app_message___setter(string)", "void", Visibility::Private, 0,
     "__ZN6engine7program21singleton_app_messageE6string", ""},
    // The events are functions of the engine's namespace; the runtime's own three are private.
    {"___init()", "void", Visibility::Private, kEvent, "__ZN6engine7___initEv", ""},
    {"___main()", "void", Visibility::Private, kEvent, "__ZN6engine7___mainEv", ""},
    {"___shutdown()", "void", Visibility::Private, kEvent, "__ZN6engine11___shutdownEv", ""},
    {"on_init()", "void", Visibility::Public, kEvent, "__ZN6engine7on_initEv", ""},
    {"on_scheduled_alarm(string, string, uint32)", "void", Visibility::Public, kEvent,
     "__ZN6engine18on_scheduled_alarmERK6stringRK6stringj", ""},
    {"on_texture_memory_flush(uint32)", "void", Visibility::Public, kEvent, "__ZN6engine23on_texture_memory_flushEj",
     ""},
    {"on_push_notification(string)", "void", Visibility::Public, kRemovedEvent, "", kPushRemoved},
    {"on_notification_press(string, string, uint32)", "void", Visibility::Public, kRemovedEvent, "",
     "in 6.11. Use :k:event:`on_scheduled_alarm<program::on_scheduled_alarm>`"},
    {"on_notification(string, string, uint32)", "void", Visibility::Public, kRemovedEvent, "",
     "in 6.13.5, use :k:event:`on_scheduled_alarm<program::on_scheduled_alarm>`"},
    // Methods of the class, a datetime by constant reference.
    {"clear_scheduled_alarms()", "void", Visibility::Public, 0, "__ZN6engine7program22clear_scheduled_alarmsEv", ""},
    {"schedule_alarm(string, string, string, string, datetime)", "void", Visibility::Public, 0,
     "__ZN6engine7program14schedule_alarmERK6stringRK6stringRK6stringRK6stringRK8datetime", ""},
    {"share_image_to(string, string)", "bool", Visibility::Public, 0,
     "__ZN6engine7program14share_image_toERK6stringRK6string", ""},
    {"notify_later(string, string, string, string, datetime)", "void", Visibility::Public, Attribute::Removed, "",
     "in 6.13.5, renamed to :k:meth:`schedule_alarm<schedule_alarm>`"},
    {"notify_later(string, string, string, datetime)", "void", Visibility::Public, Attribute::Removed, "",
     "in 6.11.4, add :code:`payload` parameter between id and later parameters"},
    {"notify_later(string, string, string, datetime, datetime)", "void", Visibility::Public, Attribute::Removed, "",
     "in 3.4, remove :code:`notification_expiry` parameter"},
    {"cancel_scheduled_notification(string)", "void", Visibility::Public, Attribute::Removed, "",
     "6.13.5. Use :k:meth:`cancel_scheduled_alarm<program::cancel_scheduled_alarm>`"},
    {"toast(string, datetime)", "void", Visibility::Public, Attribute::Removed, "", kMetroRemoved},
    {"share_to(string, string)", "bool", Visibility::Public, Attribute::Removed, "", "in 5.9."},
    // The name of a read-write property and of a removed method.
    {"singleton_app_message(string)", "void", Visibility::Public, Attribute::Removed, "",
     "in 3.4, the process is automated."},
};

TEST(Program, DeclaresItsDepartingMembers) {
    const object_model::ClassPtr program = declared("program");
    for (const MemberRow& row : kProgramMembers) class_facts::expectMember(program, row);
    // A row can show that one overload exists but not that there are no others, so the totals are
    // checked by name. `methodsByName` holds one entry per overload, which makes the count for
    // `notify_later` 3, one for each of its rows above.
    EXPECT_EQ(program->methodsByName.count("notify_later"), 3u);
    EXPECT_EQ(program->methodsByName.count("notify"), 2u);
    EXPECT_EQ(program->methodsByName.count("toast"), 2u);
    // The property is still assignable although a removed method has the same name. Its setter is
    // found by the decorated signature, so the two do not collide.
    EXPECT_EQ(program->properties.at("singleton_app_message")->setterSignature,
              "___singleton_app_message___setter(string)");
}

// In declaration order, the removed ones among them.
const char* const kEvents[] = {
    "___init",        "___main",           "___shutdown",          "on_init",
    "on_load",        "on_tick",           "on_push_notification", "on_push_registration",
    "on_push_error",  "on_notification_press", "on_scheduled_alarm", "on_notification",
    "on_suspend",     "on_resume",         "on_shutdown",          "on_share_to_error",
    "on_receive_uri", "on_singleton_app_error", "on_singleton_app_message", "on_texture_memory_flush",
};

// Walks the names in declaration order with a running slot and compares each event with it. The
// order of `kEvents` is therefore part of the expectation: swapping two live names fails even
// though the set of events is unchanged.
TEST(Program, GivesEachLiveEventTheNextSlotAndRegistersEveryEventAsAGlobalOne) {
    const object_model::ClassPtr program = declared("program");
    // The events continue the table inherited from `stobj`, so counting starts at its tail. With a
    // tail of 32, `___init` gets 32, `___main` 40, `___shutdown` 48 and `on_init` 56.
    uint64_t slot = declared("stobj")->vTableTail;
    size_t removed = 0;
    for (const char* name : kEvents) {
        SCOPED_TRACE(name);
        // Exactly one entry makes the `find` below unambiguous, and stopping here on a missing
        // name keeps it from dereferencing the end iterator.
        ASSERT_EQ(program->methodsByName.count(name), 1u);
        const object_model::MethodPtr event = program->methodsByName.find(name)->second;
        // The registered record is the class's own member, a removed one too.
        EXPECT_EQ(library().findGlobalEvent(event->getSignature()), event);
        // A removed event takes no slot. The `continue` skips the increment, so the next live
        // event gets the slot that this one would have had.
        if (event->has(Attribute::Removed)) {
            ++removed;
            EXPECT_EQ(event->vTableOffset, 0u);
            EXPECT_EQ(event->entersScript, 0u);
            EXPECT_EQ(event->documentation, "");
            continue;
        }
        // Offsets are in bytes and a slot is 8 bytes wide, hence the step at the end of the loop.
        EXPECT_EQ(event->vTableOffset, slot);
        EXPECT_EQ(event->entersScript, 1u);
        slot += 8;
    }
    // Twenty names less five removed ones leave fifteen live events, which take 15 * 8 = 120 bytes
    // after the tail of `stobj`.
    EXPECT_EQ(removed, 5u);
    // After the last live event `slot` points just past it. Equality with the tail shows that
    // nothing else extends the table, so a live event missing from `kEvents` is caught here if not
    // earlier.
    EXPECT_EQ(slot, program->vTableTail);
}

TEST(Program, KeepsTheRuntimesOwnMethodsApartFromItsPrivateEvents) {
    // The runtime's generated `___init()` and `___shutdown()` are global methods of the same
    // signatures as the private events; each table holds its own record.
    const object_model::ClassPtr program = declared("program");
    for (const char* signature : {"___init()", "___shutdown()"}) {
        SCOPED_TRACE(signature);
        const object_model::MethodPtr runtime = library().findGlobalMethod(signature);
        // The assertion ends the test on a null record, before the lines below dereference it.
        ASSERT_TRUE(runtime);
        EXPECT_TRUE(runtime->has(Attribute::Generated));
        // A method generated for the runtime belongs to no class, whereas the event of the same
        // signature is owned by `program`. The owner is thus a way to tell the two records apart.
        EXPECT_FALSE(runtime->getOwner());
        const object_model::MethodPtr event = library().findGlobalEvent(signature);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->getOwner(), program);
        EXPECT_NE(event, runtime);
    }
    EXPECT_EQ(library().findGlobalEvent("___main()")->getOwner(), program);
}


// A selection of the properties with their byte offsets in the object. `pid` has offset 0 because
// it is read through `___pid___getter()` and has no field. The steps from 328 to 344 to 360 show
// that a string field takes 16 bytes, so a field inserted ahead of them would shift all the
// offsets after it.
constexpr PropertyRow kProperties[] = {
    {"exe", "string", 272, Reach::ReadOnlyField},
    {"args", "list", 304, Reach::ReadOnlyField},
    {"pid", "int64", 0, Reach::ReadOnlyGetter},
    {"metrics", "metrics", 320, Reach::ReadOnlyInstance},
    {"singleton_app_name", "string", 328, Reach::SetField},
    {"singleton_app_message", "string", 344, Reach::SetField},
    {"default_style", "style", 360, Reach::Instance},
    {"release_build", "bool", 368, Reach::ReadOnlyField},
    // The engine's texts do not follow the order of the properties.
    {"engine_version_release_marker", "string", 392, Reach::ReadOnlyField},
    {"engine_version_codename", "string", 408, Reach::ReadOnlyField},
    {"app_version_rev_num", "uint32", 500, Reach::ReadOnlyField},
    {"window", "window", 584, Reach::ReadOnlyInstance},
};

TEST(Program, DeclaresItsPropertiesByFormAndOffset) {
    const object_model::ClassPtr program = declared("program");
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(program, row);
    // The last field ends where the object does.
    EXPECT_EQ(program->properties.at("window")->index + 8, program->size);
}

TEST(Program, KeepsItsRemovedPropertiesWithTheirTexts) {
    const std::map<std::string, std::string> expected = {
        {"is_compiled", "in 5.18, use :code:`#aot` or :code:`#jit` instead."},
        {"singleton_app_raise_event", "in 3.4, the process is automated."},
        {"profiling", "in 6.1. Use program.metrics.profiling instead"},
        {"profiling_results", "in 6.1. See program.metrics.profiling"},
    };
    // Collects whatever has a removal text instead of looking up the four names, so that an
    // unexpected fifth removed property shows up in the comparison as well as a missing one.
    std::map<std::string, std::string> removed;
    for (const auto& [name, property] : declared("program")->properties) {
        if (property->removalText.empty()) continue;
        removed.emplace(name, property->removalText);
        // A removed property keeps its name and note but no usable type or place: its type is
        // `void` and its offset 0.
        EXPECT_EQ(property->getType(), library().findType("void")) << name;
        EXPECT_EQ(property->index, 0u) << name;
    }
    // The expected notes still contain markup such as `:code:`, so they go through `plain` before
    // they are compared with the stored texts.
    EXPECT_EQ(removed, class_facts::plain(expected));
}

TEST(Program, NamesTheOriginsOfAnAlarmAndTheCausesOfAFlush) {
    // Two families that each start at 0; an alarm raised through its notification is 16, not 1.
    const std::map<std::string, uint32_t> expected = {
        {"on_scheduled_alarm_when_running", 0}, {"on_scheduled_alarm_by_notification", 16},
        {"texture_flush_script", 0},            {"texture_flush_texture_manager", 1},
        {"texture_flush_os", 2},
    };
    // Gathers all constants of the class, so an additional one fails the final comparison just as
    // a wrong value does.
    std::map<std::string, uint32_t> constants;
    for (const auto& [name, constant] : declared("program")->constants) {
        // The stored type is checked separately because the map keeps only the converted number
        // and would not show it.
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        EXPECT_EQ(constant->documentation, "") << name;
        constants.emplace(name, constant->value.toUInt32());
    }
    EXPECT_EQ(constants, expected);
}

TEST(Program, IsTheGlobalProgramThatStandsForTheProgramOfSystem) {
    const object_model::ClassPtr program = declared("program");
    EXPECT_EQ(program->singletonName, "program");
    // The path names the property of `system` that the global instance stands for. The next check
    // confirms that `system` really has a `program` property and that its type is this class.
    EXPECT_EQ(program->singletonPath, "system.program");
    EXPECT_EQ(declared("system")->properties.at("program")->getType(), library().findType("program"));
    // The class has no text of its own; its members carry theirs.
    EXPECT_EQ(program->documentation, "");
    EXPECT_EQ(program->methodsByName.find("on_share_to_error")->second->documentation,
              "Delivered when a share to error occurs.");
    // Only the presence of a text is required here, so its wording can change without touching
    // this test.
    EXPECT_NE(program->methodsByName.find("on_init")->second->documentation, "");
}

}  // namespace
