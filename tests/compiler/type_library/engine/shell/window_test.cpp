// The declared `window`: its fields by form and offset, the removed names, `colour` as a second
// name of `color`, the global instance, the members with their engine symbols (the menu by
// pointer, the setters taking their values by value, the removed operations without one), the 42
// global events in consecutive slots, each registered as the class's own record beside the
// member events of visobj that share their names, and the constants that name the values of the
// properties.
#include <gtest/gtest.h>

#include <map>
#include <set>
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


// The columns are name, type, offset and the way the property is reached. Rows do not follow the
// offsets strictly: `msaa_max_samples` at 880 stands beside `msaa` at 816. The offsets show the
// sizes the layout relies on: a string takes 16 bytes (768 to 784), a `vec2` 8 (824 to 832) and a
// `mat4` 64 (896 to 960), while neighbouring bools lie one byte apart. After the bool at 1040 the
// next `uint64` starts at 1048, a multiple of eight.
constexpr PropertyRow kProperties[] = {
    {"title", "string", 736, Reach::SetField},
    {"color", "color", 752, Reach::SetField},
    {"state", "int32", 756, Reach::ReadOnlyField},
    {"window_orientation", "int32", 760, Reach::ReadOnlyField},
    {"renderer", "string", 768, Reach::Field},
    {"adapter", "string", 784, Reach::ReadOnlyField},
    {"feature_level", "string", 800, Reach::Field},
    {"msaa", "bool", 816, Reach::Field},
    {"msaa_max_samples", "int32", 880, Reach::Field},
    {"high_resolution_textures", "bool", 817, Reach::Field},
    {"mipmapping", "bool", 818, Reach::Field},
    {"frameless", "bool", 819, Reach::SetField},
    {"transparent", "bool", 820, Reach::Field},
    {"stay_on_top", "bool", 821, Reach::SetField},
    {"hide_icon", "bool", 822, Reach::Field},
    {"resizable", "bool", 823, Reach::SetField},
    {"minimum_size", "vec2", 824, Reach::SetField},
    {"maximum_size", "vec2", 832, Reach::SetField},
    {"cursor", "int32", 840, Reach::SetField},
    {"help_label", "string", 848, Reach::Field},
    {"privacy_policy_label", "string", 864, Reach::Field},
    {"dpi", "int32", 884, Reach::ReadOnlyField},
    {"scale_factor", "real32", 888, Reach::ReadOnlyField},
    {"projection_matrix_dirty", "bool", 892, Reach::ReadOnlyField},
    {"view_matrix_dirty", "bool", 893, Reach::ReadOnlyField},
    {"projection_matrix", "mat4", 896, Reach::ReadOnlyField},
    {"view_matrix", "mat4", 960, Reach::ReadOnlyField},
    {"safe_area_position_x", "uint32", 1024, Reach::ReadOnlyField},
    {"safe_area_position_y", "uint32", 1028, Reach::ReadOnlyField},
    {"safe_area_size_width", "uint32", 1032, Reach::ReadOnlyField},
    {"safe_area_size_height", "uint32", 1036, Reach::ReadOnlyField},
    {"allow_default_keys", "bool", 1040, Reach::SetField},
    {"target_frame_duration", "uint64", 1048, Reach::Field},
    {"max_frame_duration", "uint64", 1056, Reach::Field},
    {"console_support", "uint32", 1064, Reach::Field},
};

// The table drives the test: each row is checked against the class by the shared helper, and the
// rows with a setter are counted on the way.
TEST(Window, DeclaresItsFieldsByFormAndOffset) {
    const object_model::ClassPtr window = declared("window");
    size_t setters = 0;
    for (const PropertyRow& row : kProperties) {
        class_facts::expectProperty(window, row);
        // The count is taken from the table and not from the class. It guards against a row whose
        // form is changed by mistake.
        setters += class_facts::hasSetter(row.reach) ? 1 : 0;
    }
    // Nine is also the number of `___..._setter` rows in `kWindowMembers`; a property that gains a
    // setter needs a change in both tables and here.
    EXPECT_EQ(setters, 9u);
    // These eight are expected to have no text at all, so documenting one of them means taking its
    // name out of this list.
    for (const char* undocumented : {"state", "window_orientation", "help_label", "privacy_policy_label",
                                     "projection_matrix_dirty", "view_matrix_dirty", "projection_matrix",
                                     "view_matrix"}) {
        EXPECT_EQ(window->properties.at(undocumented)->documentation, "") << undocumented;
    }
    EXPECT_EQ(window->properties.at("adapter")->documentation, "The name of the graphics adapter.");
}

TEST(Window, KeepsItsRemovedPropertiesWithTheirTexts) {
    std::map<std::string, std::string> removed;
    // The removed names are gathered from the class, not from a list, so that an unexpected one
    // shows up as a difference in the map.
    for (const auto& [name, property] : declared("window")->properties) {
        if (property->removalText.empty()) continue;
        removed.emplace(name, property->removalText);
        EXPECT_EQ(property->getType(), library().findType("void")) << name;
        // A removed property has no field behind it: it counts as reached by accessors alone, with
        // the type `void` and the offset 0.
        EXPECT_TRUE(property->accessorOnly) << name;
        EXPECT_EQ(property->index, 0u) << name;
    }
    // Map equality covers both the names and their texts, and the order in which the properties
    // were visited does not matter.
    EXPECT_EQ(removed, (std::map<std::string, std::string>{{"culling_margin", "in 3.4"}, {"high_dpi_aware", "in 6.0"}}));
}

TEST(Window, NamesColorAlsoColourAndIsReachedAsTheGlobalWindow) {
    const object_model::ClassPtr window = declared("window");
    const object_model::PropertyPtr color = window->properties.at("color");
    // Both spellings must lead to the same property object, not to two that look alike; a copy
    // could drift apart from the original.
    EXPECT_EQ(window->findProperty("colour"), color);
    EXPECT_EQ(window->propertyAliases().size(), 1u);
    // The second name lives among the aliases only. Code that walks `properties`, like the loops
    // in these tests, thus meets the colour once.
    EXPECT_EQ(window->properties.count("colour"), 0u);
    EXPECT_EQ(color->index, 752u);
    // The setter is named after the first spelling, and since `colour` yields the same property,
    // an assignment through either name ends in this one method.
    EXPECT_EQ(color->setterSignature, "___color___setter(color)");
    EXPECT_EQ(window->singletonName, "window");
    EXPECT_EQ(window->singletonPath, "program.window");
}

// The script signature does not tell how the engine takes a value; only the symbol does.
// `save_to_file(string)` and `___title___setter(string)` both read `string`, yet the first ends in
// `ERK6string`, a constant reference, and the second in `E6string`, a value. `P11native_menu` is a
// pointer. A wrong letter here would name a different function, so symbols must be copied with
// care. Removed rows have an empty symbol and carry the version in the last column instead.
const MemberRow kWindowMembers[] = {
    {"minimize()", "void", Visibility::Public, 0, "__ZN6engine6window8minimizeEv", ""},
    {"maximize()", "void", Visibility::Public, 0, "__ZN6engine6window8maximizeEv", ""},
    {"expand_to_full_screen()", "void", Visibility::Public, 0, "__ZN6engine6window21expand_to_full_screenEv", ""},
    {"shade()", "void", Visibility::Public, 0, "__ZN6engine6window5shadeEv", ""},
    {"restore()", "void", Visibility::Public, 0, "__ZN6engine6window7restoreEv", ""},
    {"move(int32, int32, int32, int32)", "void", Visibility::Public, 0, "__ZN6engine6window4moveEiiii", ""},
    {"bring_window_to_front()", "void", Visibility::Public, 0, "__ZN6engine6window21bring_window_to_frontEv", ""},
    {"save_to_file(string)", "void", Visibility::Public, 0, "__ZN6engine6window12save_to_fileERK6string", ""},
    {"allow_orientations(int32)", "void", Visibility::Public, 0, "__ZN6engine6window18allow_orientationsEi", ""},
    {"dump_dpi_supported_devices(string)", "string", Visibility::Public, 0,
     "__ZN6engine6window26dump_dpi_supported_devicesERK6string", ""},
    {"set_menu(native_menu)", "void", Visibility::Public, 0, "__ZN6engine6window8set_menuEP11native_menu", ""},
    {"close()", "void", Visibility::Public, 0, "__ZN6engine6window5closeEv", ""},
    {"output_data(data)", "uint32", Visibility::Public, 0, "__ZN6engine6window11output_dataERK4data", ""},
    {"set_frame_margins(int32, int32, int32, int32)", "void", Visibility::Public, Attribute::Removed, "", "in 3.3"},
    {"show()", "void", Visibility::Public, Attribute::Removed, "", "in 3.3"},
    {"show_fullscreen()", "void", Visibility::Public, Attribute::Removed, "", "in 3.3"},
    {"hide()", "void", Visibility::Public, Attribute::Removed, "", "in 3.3"},
    {"lower()", "void", Visibility::Public, Attribute::Removed, "", "in 3.3"},
    {"activate()", "void", Visibility::Public, Attribute::Removed, "", "in 3.3"},
    {"___title___setter(string)", "void", Visibility::Private, 0, "__ZN6engine6window5titleE6string", ""},
    {"___color___setter(color)", "void", Visibility::Private, 0, "__ZN6engine6window5colorE5color", ""},
    {"___frameless___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine6window9framelessEb", ""},
    {"___stay_on_top___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine6window11stay_on_topEb", ""},
    {"___resizable___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine6window9resizableEb", ""},
    {"___minimum_size___setter(vec2)", "void", Visibility::Private, 0, "__ZN6engine6window12minimum_sizeE4vec2", ""},
    {"___maximum_size___setter(vec2)", "void", Visibility::Private, 0, "__ZN6engine6window12maximum_sizeE4vec2", ""},
    {"___cursor___setter(int32)", "void", Visibility::Private, 0, "__ZN6engine6window6cursorEi", ""},
    {"___allow_default_keys___setter(bool)", "void", Visibility::Private, 0,
     "__ZN6engine6window18allow_default_keysEb", ""},
};

// Rows are checked one by one against the class. Unlike the test of `tuning`, this one does not
// compare the whole list of methods, so a member added to the class needs its own row to be
// covered.
TEST(Window, DeclaresItsMembersWithTheirSymbols) {
    const object_model::ClassPtr window = declared("window");
    for (const MemberRow& row : kWindowMembers) class_facts::expectMember(window, row);
    EXPECT_EQ(window->vTableGetter->engineSymbol, "__ZN6engine6window20___get_window_vTableEv");
    // No generated constructor or destructor: the engine alone makes the window.
    for (const char* generated : {"___aconstructor", "___bconstructor", "___destructor"}) {
        EXPECT_EQ(window->methodsByName.count(generated), 0u) << generated;
    }
    // Only the parameters of these two carry a text.
    EXPECT_NE(window->findMethod("allow_orientations(int32)", object_model::ChainMode::OwnOnly)->arguments[0].documentation,
              "");
    // The text belongs to the parameter alone; the method itself has none.
    EXPECT_EQ(window->findMethod("allow_orientations(int32)", object_model::ChainMode::OwnOnly)->documentation, "");
    EXPECT_NE(window->findMethod("dump_dpi_supported_devices(string)", object_model::ChainMode::OwnOnly)
                  ->arguments[0]
                  .documentation,
              "");
    // `move` stands for the methods whose parameters have no text, and its first parameter is the
    // one looked at.
    EXPECT_EQ(window->findMethod("move(int32, int32, int32, int32)", object_model::ChainMode::OwnOnly)
                  ->arguments[0]
                  .documentation,
              "");
}

// The parameters are the text between the parentheses, empty for an event without any, so that
// name and parameters together give the signature. The symbols name functions directly in
// `engine`, without a class between, as in `__ZN6engine7on_moveEv`.
struct EventRow {
    const char* name;
    const char* parameters;
    const char* symbol;
};

// In slot order. The dropped file's name and the input data are taken by value.
constexpr EventRow kEvents[] = {
    {"on_activate", "", "__ZN6engine11on_activateEv"},
    {"on_deactivate", "", "__ZN6engine13on_deactivateEv"},
    {"on_restore", "", "__ZN6engine10on_restoreEv"},
    {"on_fullscreen", "", "__ZN6engine13on_fullscreenEv"},
    {"on_maximize", "", "__ZN6engine11on_maximizeEv"},
    {"on_minimize", "", "__ZN6engine11on_minimizeEv"},
    {"on_move", "", "__ZN6engine7on_moveEv"},
    {"on_resize", "", "__ZN6engine9on_resizeEv"},
    {"on_key_down", "int32, int32", "__ZN6engine11on_key_downEii"},
    {"on_key_up", "int32, int32", "__ZN6engine9on_key_upEii"},
    {"on_key_press", "int32, int32, uint32", "__ZN6engine12on_key_pressEiij"},
    {"on_mouse_enter", "real32, real32, int32", "__ZN6engine14on_mouse_enterEffi"},
    {"on_mouse_move", "real32, real32, int32", "__ZN6engine13on_mouse_moveEffi"},
    {"on_mouse_leave", "", "__ZN6engine14on_mouse_leaveEv"},
    {"on_mouse_down", "real32, real32, int32", "__ZN6engine13on_mouse_downEffi"},
    {"on_mouse_up", "real32, real32, int32", "__ZN6engine11on_mouse_upEffi"},
    {"on_mouse_hwheel", "real32, real32, int32, int32", "__ZN6engine15on_mouse_hwheelEffii"},
    {"on_mouse_wheel", "real32, real32, int32, int32", "__ZN6engine14on_mouse_wheelEffii"},
    {"on_touch_down", "real32, real32, int32", "__ZN6engine13on_touch_downEffi"},
    {"on_touch_move", "real32, real32, int32", "__ZN6engine13on_touch_moveEffi"},
    {"on_touch_up", "real32, real32, int32", "__ZN6engine11on_touch_upEffi"},
    {"on_touch_cancel", "real32, real32, int32", "__ZN6engine15on_touch_cancelEffi"},
    {"on_pen_hover", "real32, real32, real32", "__ZN6engine12on_pen_hoverEfff"},
    {"on_pen_down", "real32, real32, real32", "__ZN6engine11on_pen_downEfff"},
    {"on_pen_move", "real32, real32, real32", "__ZN6engine11on_pen_moveEfff"},
    {"on_pen_up", "real32, real32", "__ZN6engine9on_pen_upEff"},
    {"on_rotate_gesture", "real32, real32, real32", "__ZN6engine17on_rotate_gestureEfff"},
    {"on_zoom_gesture", "real32, real32, real32", "__ZN6engine15on_zoom_gestureEfff"},
    {"on_view_fullscreen_landscape", "", "__ZN6engine28on_view_fullscreen_landscapeEv"},
    {"on_view_fullscreen_portrait", "", "__ZN6engine27on_view_fullscreen_portraitEv"},
    {"on_view_filled", "", "__ZN6engine14on_view_filledEv"},
    {"on_view_snapped", "", "__ZN6engine15on_view_snappedEv"},
    {"on_help", "", "__ZN6engine7on_helpEv"},
    {"on_privacy_policy", "", "__ZN6engine17on_privacy_policyEv"},
    {"on_show", "", "__ZN6engine7on_showEv"},
    {"on_hide", "", "__ZN6engine7on_hideEv"},
    {"on_drop_file", "string", "__ZN6engine12on_drop_fileE6string"},
    {"on_orientation_change", "int32", "__ZN6engine21on_orientation_changeEi"},
    {"on_menu_activate", "", "__ZN6engine16on_menu_activateEv"},
    {"on_menu_deactivate", "", "__ZN6engine18on_menu_deactivateEv"},
    {"on_input", "data", "__ZN6engine8on_inputE4data"},
    {"on_input_stream_closed", "", "__ZN6engine22on_input_stream_closedEv"},
};

// The expected slot is carried along from row to row, so the order of `kEvents` is part of what is
// tested. The 42 events take 336 bytes, from 224 up to the end of the table at 560. `on_key_down`,
// the ninth row, is thus expected at 224 + 8 * 8 = 288. Swapping two rows, or adding an event
// anywhere but at the end, changes the offsets expected for those behind it.
TEST(Window, RegistersEachEventAsTheGlobalEventOfItsSignature) {
    const object_model::ClassPtr window = declared("window");
    // The events of the window begin where the table of `visobj` ends, so a virtual method added
    // there shifts them all.
    uint64_t slot = declared("visobj")->vTableTail;
    // The start is also pinned as a number. Without this line a longer table of `visobj` would
    // move the expected and the declared slots together and go unnoticed.
    EXPECT_EQ(slot, 224u);
    for (const EventRow& row : kEvents) {
        // This gives, for example, `on_key_up(int32, int32)`, and `on_move()` for an empty
        // parameter text. Parameters are separated by a comma and one space, as in the signatures
        // looked up elsewhere.
        const std::string signature = std::string(row.name) + "(" + row.parameters + ")";
        SCOPED_TRACE(signature);
        const object_model::MethodPtr event = window->findMethod(signature, object_model::ChainMode::OwnOnly);
        // The lines below dereference the event, so a missing one has to end the test here.
        ASSERT_TRUE(event);
        EXPECT_EQ(event->getReturnType(), library().findType("void"));
        // The flags are compared as a whole and not bit by bit, so a further attribute on an event
        // fails too.
        EXPECT_EQ(event->attributes, Attribute::EventDeclaration | Attribute::Static);
        EXPECT_EQ(event->visibility, Visibility::Public);
        // Events are marked as entering script, whereas the methods of `tuning` are expected to
        // have 0 here.
        EXPECT_EQ(event->entersScript, 1u);
        EXPECT_EQ(event->engineSymbol, row.symbol);
        EXPECT_EQ(event->vTableOffset, slot);
        EXPECT_EQ(event->deprecationText, "");
        EXPECT_EQ(event->removalText, "");
        // This compares the objects, not their contents: the global lookup must return the very
        // record that the class holds.
        EXPECT_EQ(library().findGlobalEvent(signature), event);
        // Each slot is one eight-byte pointer.
        slot += 8;
    }
    // After the last row the running slot must equal the end of the window's own table. A virtual
    // event that the class declares but `kEvents` lacks would leave the two apart.
    EXPECT_EQ(slot, window->vTableTail);
    size_t registered = 0;
    // This is the opposite direction of the loop above: it starts from the global events and
    // counts those owned by the window. Filtering by owner keeps global events of other classes,
    // if there are any, out of the count.
    for (const auto& [signature, event] : library().globalEvents()) registered += event->getOwner() == window ? 1 : 0;
    EXPECT_EQ(registered, 42u);
}

// The same signature exists twice, once as a static global event of the window and once as a
// member event of `visobj`. The test keeps the two records apart and fixes which one each lookup
// finds.
TEST(Window, HasItsOwnStaticEventsBesideTheMemberEventsOfVisobj) {
    const object_model::ClassPtr window = declared("window");
    const object_model::ClassPtr visobj = declared("visobj");
    // `OwnOnly` confines each of the two lookups to the class it is asked of; otherwise the
    // window's lookup could not be told from one that went on to another class.
    const object_model::MethodPtr own = window->findMethod("on_key_down(int32, int32)", object_model::ChainMode::OwnOnly);
    const object_model::MethodPtr inherited =
        visobj->findMethod("on_key_down(int32, int32)", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(own);
    ASSERT_TRUE(inherited);
    EXPECT_NE(own, inherited);
    // The class name in the symbol makes the difference: the window's event is
    // `__ZN6engine11on_key_downEii`, without `6visobj`.
    EXPECT_EQ(inherited->engineSymbol, "__ZN6engine6visobj11on_key_downEii");
    EXPECT_FALSE(inherited->has(Attribute::Static));
    // Searching the whole chain from the derived end, the window's event hides the one of
    // `visobj`.
    EXPECT_EQ(window->findMethod("on_key_down(int32, int32)", object_model::ChainMode::DerivedFirst), own);
    EXPECT_EQ(library().findGlobalEvent("on_key_down(int32, int32)"), own);
}

TEST(Window, DocumentsTheParametersOfItsEvents) {
    const object_model::ClassPtr window = declared("window");
    // The lambda's deduced return type drops any reference, so each call hands back a copy of the
    // arguments that lives no longer than the statement using it.
    const auto argumentsOf = [&window](const char* signature) {
        return window->findMethod(signature, object_model::ChainMode::OwnOnly)->arguments;
    };
    // The buttons' modifier flags name the button that raised the event.
    const std::string heldDown = argumentsOf("on_mouse_move(real32, real32, int32)")[2].documentation;
    // The text is kept as a string of its own, because the copied arguments it comes from are gone
    // at the end of the statement. Index 2 is the `int32` after the two coordinates.
    const std::string withButton = argumentsOf("on_mouse_down(real32, real32, int32)")[2].documentation;
    EXPECT_NE(heldDown, withButton);
    EXPECT_EQ(argumentsOf("on_mouse_up(real32, real32, int32)")[2].documentation, withButton);
    // The flags do not stand at a fixed position: here they are the second parameter, for the
    // mouse events the third, even where a fourth follows as for the wheel.
    EXPECT_EQ(argumentsOf("on_key_down(int32, int32)")[1].documentation, heldDown);
    EXPECT_EQ(argumentsOf("on_mouse_wheel(real32, real32, int32, int32)")[2].documentation, heldDown);
    // The wording is spelled out only once; the comparisons above tie the key and wheel events to
    // it.
    EXPECT_EQ(heldDown,
              "The modifier flags: a sum of the :k:class:`modifier<modifier>` constants for the modifiers and mouse "
              "buttons held down at the moment.");
    // Positions, fingers, pens, the file name and the data carry none.
    for (const char* signature : {"on_touch_down(real32, real32, int32)", "on_pen_down(real32, real32, real32)",
                                  "on_pen_hover(real32, real32, real32)", "on_drop_file(string)", "on_input(data)"}) {
        // Looping directly over the returned copy is fine, since a range-based loop keeps its
        // range alive until it ends.
        for (const object_model::Argument& argument : argumentsOf(signature)) {
            EXPECT_EQ(argument.documentation, "") << signature << " " << argument.name;
        }
    }
    EXPECT_NE(argumentsOf("on_orientation_change(int32)")[0].documentation, "");
    EXPECT_EQ(argumentsOf("on_orientation_change(int32)")[0].name, "new_orientation");
}

// Being never raised is stated in the documentation only. In the declaration these events look
// like the rest: they are found by signature, registered globally and carry no removal text.
TEST(Window, DeclaresTheEventsNeverRaisedLikeTheOthers) {
    const object_model::ClassPtr window = declared("window");
    // A set keeps equal texts once, so comparing it with a set of one text shows that all eight
    // events share exactly that wording.
    std::set<std::string> texts;
    for (const char* name : {"on_view_fullscreen_landscape", "on_view_fullscreen_portrait", "on_view_filled",
                             "on_view_snapped", "on_help", "on_privacy_policy", "on_show", "on_hide"}) {
        // None of these events takes parameters, so the empty parentheses complete the signature.
        const object_model::MethodPtr event = window->findMethod(std::string(name) + "()", object_model::ChainMode::OwnOnly);
        ASSERT_TRUE(event) << name;
        EXPECT_TRUE(library().findGlobalEvent(event->getSignature())) << name;
        EXPECT_EQ(event->removalText, "") << name;
        texts.insert(event->documentation);
    }
    EXPECT_EQ(texts, std::set<std::string>{"Never raised. This event is under review and likely to be removed soon."});
}

TEST(Window, NamesTheValuesOfItsPropertiesByConstants) {
    const object_model::ClassPtr window = declared("window");
    // A name that is not declared makes `at` throw and ends the test, so no check below works on a
    // missing constant.
    const auto constant = [&window](const char* name) { return window->constants.at(name); };
    // The cursor shapes from 0 to 21 without a gap.
    std::set<int32_t> cursors;
    // The shapes are picked by the prefix of their names, so a new `cursor_` constant enters the
    // checks by itself and has to keep the range closed.
    for (const auto& [name, declaredConstant] : window->constants) {
        if (!name.starts_with("cursor_")) continue;
        EXPECT_EQ(declaredConstant->value.type(), core::Var::Int32) << name;
        cursors.insert(declaredConstant->value.toInt32());
    }
    // The three checks belong together: 22 different integers, the smallest 0 and the largest 21,
    // leave no number out. Constants sharing a value would count once.
    EXPECT_EQ(cursors.size(), 22u);
    EXPECT_EQ(*cursors.begin(), 0);
    EXPECT_EQ(*cursors.rbegin(), 21);
    EXPECT_EQ(constant("cursor_drag_link")->value.toInt32(), 21);
    // The orientations are single bits, all of them together, and none.
    int32_t flags = 0;
    for (const char* single : {"orientation_portrait", "orientation_reverse_portrait", "orientation_reverse_landscape",
                               "orientation_landscape"}) {
        // The values are joined with a bitwise or, not added, so a bit used twice would be missing
        // from the result and not carry into the next one.
        flags |= constant(single)->value.toInt32();
    }
    // 15 is 1 + 2 + 4 + 8. With one bit for each of the four orientations, it is reached only if
    // no two share a bit.
    EXPECT_EQ(flags, 15);
    // The combined constant is compared with the computed flags, so it must cover precisely the
    // four orientations above.
    EXPECT_EQ(constant("orientation_all")->value.toInt32(), flags);
    EXPECT_EQ(constant("orientation_unknown")->value.toInt32(), 0);
    EXPECT_EQ(constant("orientation_unknown")->documentation, "");
    // Renderers and feature levels are texts.
    for (const auto& [name, text] : std::map<std::string, std::string>{{"none", "none"},
                                                                        {"vulkan", "vulkan"},
                                                                        {"opengl", "opengl"},
                                                                        {"directx11", "directx11"},
                                                                        {"directx_feature_level_11_0", "11.0"},
                                                                        {"directx_feature_level_10_0", "10.0"},
                                                                        {"directx_feature_level_9_1", "9.1"}}) {
        // Two types are checked: the one the value holds at run time here, and the declared type
        // on the next line. The lambda takes a `const char*`, hence `c_str()`.
        EXPECT_EQ(constant(name.c_str())->value.type(), core::Var::StringType) << name;
        EXPECT_EQ(constant(name.c_str())->getType(), library().findType("string")) << name;
        EXPECT_EQ(constant(name.c_str())->value.toString().toStdString(), text) << name;
        EXPECT_EQ(constant(name.c_str())->documentation, "") << name;
    }
    // The states are uint32, the property they name int32; console support is uint32 on both sides.
    EXPECT_EQ(constant("state_fullscreen")->value.type(), core::Var::UInt32);
    EXPECT_EQ(constant("state_fullscreen")->value.toUInt32(), 3u);
    EXPECT_EQ(window->properties.at("state")->getType(), library().findType("int32"));
    // Constant and property are compared with the same library type, so that the two sides cannot
    // differ in sign as they do for the state.
    EXPECT_EQ(constant("console_support_input_and_output")->getType(), library().findType("uint32"));
    EXPECT_EQ(window->properties.at("console_support")->getType(), library().findType("uint32"));
    EXPECT_EQ(constant("cursor_arrow")->documentation, "The standard arrow.");
}

}  // namespace
