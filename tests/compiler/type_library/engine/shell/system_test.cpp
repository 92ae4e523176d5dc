// The declared `system`, the application shell's object: its global events and their slots, the
// one method that takes its vector by pointer, the removed methods, the accessors that name the
// property, the properties by form (sub-objects, fields, fields with setters, no field), the
// removed properties with their notes, the further names and the member aliases of the geometry,
// and its global instance.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Checks what the type library declares for `system`, combining samples with totals. Tables give
// the exact facts of selected members and properties, and loops over the whole class then count
// accessors, sub-objects, fields and removed properties, so that an addition outside the tables is
// noticed too. The events are compared both as members of the class and as entries of the global
// registry in `library()`. A change to the declaration may therefore need a new row, a new total
// or both.
constexpr object_model::MethodAttributes kEvent = Attribute::EventDeclaration | Attribute::Static;

// The parameter part of a symbol shows how a value is passed, which the signature does not.
// `P4vec4` is a pointer to the vector, `RK6string` a constant reference and `4vec2` a value, while
// `bbb` and `iii` are three bools and three 32-bit integers. Methods of the class have `6system`
// in the symbol; the events do not, since they are functions of the namespace. Removed rows have
// no symbol and carry their note instead.
const MemberRow kSystemMembers[] = {
    // The engine writes the bounding box into the caller's vector.
    {"system_tray_icon_bounding_box(vec4)", "bool", Visibility::Public, 0,
     "__ZN6engine6system29system_tray_icon_bounding_boxEP4vec4", ""},
    {"font_family_exists(string)", "bool", Visibility::Public, 0, "__ZN6engine6system18font_family_existsERK6string",
     ""},
    {"set_suspend_state(bool, bool, bool)", "bool", Visibility::Public, 0, "__ZN6engine6system17set_suspend_stateEbbb",
     ""},
    {"quit()", "void", Visibility::Public, 0, "__ZN6engine6system4quitEv", ""},
    {"on_quit()", "void", Visibility::Public, kEvent, "__ZN6engine7on_quitEv", ""},
    {"on_systray_click(int32, int32, int32)", "void", Visibility::Public, kEvent, "__ZN6engine16on_systray_clickEiii",
     ""},
    {"dx11_default_effect()", "string", Visibility::Public, Attribute::Removed, "", "in 6.0"},
    {"disable_screen_saver()", "void", Visibility::Public, Attribute::Removed, "",
     "in 3.3, use :k:prop:`system.allow_screen_saver<system.allow_screen_saver>` instead."},
    {"desktop_devices()", "map", Visibility::Public, Attribute::Removed, "",
     "in 3.3, use :k:meth:`system.get_desktops<system.get_desktops>` instead."},
    {"suspend_gsa(bool)", "void", Visibility::Public, Attribute::Removed, "", "in 3.3"},
    // The accessors name the property; readers are const, writers take the value by value.
    {"___log_format___setter(string)", "void", Visibility::Private, 0, "__ZN6engine6system10log_formatE6string", ""},
    {"___log_output___getter()", "list", Visibility::Private, 0, "__ZNK6engine6system10log_outputEv", ""},
    {"___log_output___setter(list)", "void", Visibility::Private, 0, "__ZN6engine6system10log_outputE4list", ""},
    {"___default_ref_tracking___setter(uint32)", "void", Visibility::Private, 0,
     "__ZN6engine6system20default_ref_trackingEj", ""},
    {"___cursor_position___setter(vec2)", "void", Visibility::Private, 0, "__ZN6engine6system15cursor_positionE4vec2",
     ""},
    {"___env___getter()", "map", Visibility::Private, 0, "__ZNK6engine6system3envEv", ""},
};

TEST(System, DeclaresItsDepartingMembers) {
    const object_model::ClassPtr system = declared("system");
    for (const MemberRow& row : kSystemMembers) class_facts::expectMember(system, row);
    // Control passes into scripts from the events and from `quit`, which runs on_quit.
    std::vector<std::string> entering;
    // Accessors are recognised by the ending of their name. Each getter and each setter counts
    // once, so a property such as `log_output`, which has both, adds two to the total.
    size_t accessors = 0;
    for (const auto& [name, method] : system->methodsByName) {
        // Events are left out because their flag is checked in the slot test. What remains are
        // ordinary methods that can lead into a script.
        if (method->entersScript != 0 && !method->has(Attribute::EventDeclaration)) entering.push_back(name);
        if (name.ends_with("___getter") || name.ends_with("___setter")) {
            ++accessors;
            EXPECT_EQ(method->visibility, Visibility::Private) << name;
        }
    }
    // Comparing the whole list means that a second method with the flag fails, and so does `quit`
    // losing it.
    EXPECT_EQ(entering, std::vector<std::string>{"quit"});
    EXPECT_EQ(accessors, 24u);
}

TEST(System, GivesItsEventsTheSlotsFrom32AndRegistersThemAsGlobalOnes) {
    // The request to quit comes first but has the slot after quitting itself.
    const std::vector<std::pair<const char*, uint64_t>> slots = {
        {"on_quit_requested", 40},    {"on_quit", 32},
        {"on_locale_change", 48},     {"on_display_change", 56},
        {"on_systray_click", 64},     {"on_global_mouse_move", 72},
        {"on_global_mouse_down", 80}, {"on_global_mouse_up", 88},
        {"on_global_mouse_wheel", 96}, {"on_global_key_down", 104},
        {"on_global_key_up", 112},
    };
    const object_model::ClassPtr system = declared("system");
    for (const auto& [name, slot] : slots) {
        SCOPED_TRACE(name);
        ASSERT_EQ(system->methodsByName.count(name), 1u);
        const object_model::MethodPtr event = system->methodsByName.find(name)->second;
        EXPECT_EQ(event->vTableOffset, slot);
        // Equality on the full set of flags also rules out `Removed`, so all the events listed
        // here are live.
        EXPECT_EQ(event->attributes, kEvent);
        EXPECT_EQ(event->entersScript, 1u);
        // The lookup goes by full signature, and the registry has to return the same record that
        // the class holds, not an equal copy.
        EXPECT_EQ(library().findGlobalEvent(event->getSignature()), event);
        // Holds for each argument of these events, whatever their number; an event without
        // arguments passes with no check made. The argument refers to its type weakly, so it has
        // to be locked before the comparison.
        for (const auto& argument : event->arguments) EXPECT_EQ(argument.type.lock(), library().findType("int32"));
    }
    EXPECT_EQ(system->vTableTail, 120u);
    // A global event matches by its parameters too.
    EXPECT_FALSE(library().findGlobalEvent("on_quit_requested(int32)"));
}


// A selection that covers the different forms. Offset 0 goes with the forms that have no field,
// such as `log_output`, reached through accessors, and `env`, which can only be read. `SetField`
// combines both: `cursor_position` has a field at 424 and a setter,
// `___cursor_position___setter(vec2)`.
constexpr PropertyRow kProperties[] = {
    {"program", "program", 272, Reach::ReadOnlyInstance},
    {"advertising", "advertising", 352, Reach::ReadOnlyInstance},
    {"log_format", "string", 376, Reach::SetField},
    {"log_output", "list", 0, Reach::Accessors},
    {"show_sql", "bool", 410, Reach::Field},
    {"default_ref_tracking", "uint32", 0, Reach::Accessors},
    {"cursor_position", "vec2", 424, Reach::SetField},
    {"desktop_size", "vec2", 440, Reach::ReadOnlyField},
    {"debug_color", "color", 472, Reach::Field},
    {"path_program_files_x86", "string", 720, Reach::ReadOnlyField},
    {"os", "string", 880, Reach::ReadOnlyField},
    {"proxy_port", "uint16", 912, Reach::Field},
    {"need_dx11_redist", "bool", 1024, Reach::ReadOnlyField},
    {"battery_percentage", "real32", 1032, Reach::ReadOnlyField},
    {"system_tray_icon_filename", "string", 1040, Reach::SetField},
    {"inhibit_suspend", "bool", 0, Reach::Accessors},
    {"env", "map", 0, Reach::ReadOnlyGetter},
};

TEST(System, DeclaresItsPropertiesByFormAndOffset) {
    const object_model::ClassPtr system = declared("system");
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(system, row);
    // Eleven sub-objects; every other current property but six has a field.
    size_t subObjects = 0;
    // The two totals overlap: a property that is a sub-object and also has a field adds to both.
    // They must not be summed to get the number of properties.
    size_t withField = 0;
    for (const auto& [name, property] : system->properties) {
        // Removed properties stay in the same map, so they have to be skipped for the totals to
        // describe the current ones only.
        if (!property->removalText.empty()) continue;
        subObjects += property->isInstance ? 1 : 0;
        withField += property->accessorOnly ? 0 : 1;
    }
    EXPECT_EQ(subObjects, 11u);
    EXPECT_EQ(withField, 80u);
    EXPECT_EQ(system->properties.at("physical_screen_size")->documentation,
              "Implemented for OSX only.  Returns the physical size of the screen in mm.");
    EXPECT_EQ(system->properties.at("proxy_port")->documentation, "");
}

TEST(System, KeepsItsRemovedPropertiesWithTheirNotes) {
    // Seven of the seventeen removed properties, with their notes in full. The loop below checks
    // the common traits of all of them, and the total guards those whose wording is not listed.
    const std::map<std::string, std::string> notes = {
        {"locale_info", "Removed in 6.2, no replacement."},
        {"locale", "Removed in 6.2, no replacement."},
        {"path_doc", "in 5.9"},
        {"show_frames_per_second", "in 3.3, use :k:prop:`program.metrics.fps<metrics.fps>` instead."},
        {"default_style", "in 4.2, use :k:prop:`program.default_style<program.default_style>` instead."},
        {"version", "in 4.2, use :k:prop:`program.engine_version_*<program.engine_version_major>` instead."},
        {"js_debugger_port",
         "in 6.1, because debugging port is unique per :k:class:`script_js<script_js>` instance."},
    };
    const object_model::ClassPtr system = declared("system");
    size_t removed = 0;
    for (const auto& [name, property] : system->properties) {
        if (property->removalText.empty()) continue;
        ++removed;
        // The name and the note are what a removed property keeps. It has type `void`, offset 0
        // and no documentation, so any explanation has to be in the removal text.
        EXPECT_EQ(property->getType(), library().findType("void")) << name;
        EXPECT_EQ(property->index, 0u) << name;
        EXPECT_EQ(property->documentation, "") << name;
    }
    EXPECT_EQ(removed, 17u);
    for (const auto& [name, note] : notes) {
        // `at` throws for a name that is not there, so a property that vanished altogether fails
        // the test too. The notes are passed through `plain` because they are written with markup.
        EXPECT_EQ(system->properties.at(name)->removalText, class_facts::plain(note)) << name;
    }
}

TEST(System, NamesThreePropertiesAgainAndTheComponentsOfItsGeometry) {
    const object_model::ClassPtr system = declared("system");
    const std::map<std::string, std::string> further = {
        {"debug_colour", "debug_color"}, {"path_desktop", "path_my_desktop"}, {"operating_system", "os"}};
    // The size is compared first, since the loop only looks up the three known names and would not
    // notice a fourth.
    ASSERT_EQ(system->propertyAliases().size(), further.size());
    for (const auto& [alias, name] : further) {
        // The very record of the property.
        EXPECT_EQ(system->findProperty(alias), system->properties.at(name)) << alias;
    }
    using Target = std::pair<std::string, std::string>;
    // An alias leads to a property and one component of its vector. Sizes are vectors as well, so
    // a width is the `x` and a height the `y`: `desktop_width` stands for the `x` of
    // `desktop_size`. The whole map is compared, so each of the fourteen entries has to be present
    // and no other.
    const std::map<std::string, Target> aliases = {
        {"progress_bar_x", {"progress_bar_position", "x"}}, {"progress_bar_y", {"progress_bar_position", "y"}},
        {"cursor_x", {"cursor_position", "x"}},             {"cursor_y", {"cursor_position", "y"}},
        {"desktop_x", {"desktop_position", "x"}},           {"desktop_y", {"desktop_position", "y"}},
        {"desktop_width", {"desktop_size", "x"}},           {"desktop_height", {"desktop_size", "y"}},
        {"workarea_x", {"workarea_position", "x"}},         {"workarea_y", {"workarea_position", "y"}},
        {"workarea_width", {"workarea_size", "x"}},         {"workarea_height", {"workarea_size", "y"}},
        {"physical_screen_width", {"physical_screen_size", "x"}},
        {"physical_screen_height", {"physical_screen_size", "y"}},
    };
    EXPECT_EQ(system->aliases(), aliases);
}

TEST(System, IsTheGlobalSystemOfItsOwnName) {
    const object_model::ClassPtr system = declared("system");
    EXPECT_EQ(system->singletonName, "system");
    // The path is empty because `system` is reached by its own name, unlike `program`, whose path
    // leads through `system`.
    EXPECT_EQ(system->singletonPath, "");
    EXPECT_EQ(system->documentation, "");
    // The vTable getter is held apart from the methods.
    ASSERT_TRUE(system->vTableGetter);
    EXPECT_EQ(system->vTableGetter->engineSymbol, "__ZN6engine6system20___get_system_vTableEv");
    // Code that walks `methodsByName` does not meet the getter, so it also stays out of the counts
    // made above.
    EXPECT_EQ(system->methodsByName.count("___get_system_vTable"), 0u);
}

}  // namespace
