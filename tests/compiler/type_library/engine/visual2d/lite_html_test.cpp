// The declared `lite_html`: the content and the base folder assigned through the engine and read
// from their fields, the read-only state, the removed `url`, the six removed element methods that
// keep their parameters, the events in the slots after visobj's with the one slot they leave free,
// and the error and state constants whose values overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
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
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr liteHtml() { return declared("lite_html"); }

// Looks among the methods lite_html declares itself and gives an empty pointer when there is no
// such signature. Tests that go on to read the record through a local pointer assert it first.
object_model::MethodPtr member(const char* signature) {
    return liteHtml()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

TEST(LiteHtml, AssignsItsContentThroughTheEngineAndOnlyReadsItsState) {
    // The offsets follow from the sizes: the two strings lie 16 bytes apart at 736 and 752, dpi
    // follows at 768 and the state 4 bytes later at 772. Three kinds of access meet here: the
    // strings are written through setters, dpi directly, and the state can only be read.
    const class_facts::PropertyRow rows[] = {
        {"text", "string", 736, Reach::SetField},
        {"base_url", "string", 752, Reach::SetField},
        {"dpi", "int32", 768, Reach::Field},
        {"state", "uint32", 772, Reach::ReadOnlyField},
    };
    for (const class_facts::PropertyRow& row : rows) class_facts::expectProperty(liteHtml(), row);
    EXPECT_EQ(liteHtml()->properties.at("text")->documentation, "The content to display in the lite_html object.");
    EXPECT_TRUE(liteHtml()->properties.at("dpi")->documentation.ends_with("Default -1"));

    // The removed url stays in the property map, so that its note can be found, but it has the
    // type void and no field. That is why it is checked here and has no row above.
    const object_model::PropertyPtr url = liteHtml()->properties.at("url");
    EXPECT_EQ(url->removalText, class_facts::plain("in 4.18, use :k:prop:`base_url<lite_html.base_url>` instead."));
    // The same note as on the line before, now spelled out, so that the expected text does not
    // depend on plain() alone.
    EXPECT_EQ(url->removalText, "in 4.18, use base_url instead");
    EXPECT_EQ(url->getType(), library().findType("void"));
    EXPECT_EQ(url->index, 0u);
    EXPECT_TRUE(url->accessorOnly);
}

// The symbols tell how a string is passed: the setters end in E6string, a string by value, while
// load_font ends in ERK6string, a reference to a const string. In the mouse calls ffi stands for
// two floats and an int, matching the two real32 coordinates and the int32 after them.
const MemberRow kMembers[] = {
    {"___text___setter(string)", "void", Visibility::Private, 0, "__ZN6engine9lite_html4textE6string", ""},
    {"___base_url___setter(string)", "void", Visibility::Private, 0, "__ZN6engine9lite_html8base_urlE6string", ""},
    {"load_font(string)", "string", Visibility::Public, 0, "__ZN6engine9lite_html9load_fontERK6string", ""},
    {"get_title()", "string", Visibility::Public, 0, "__ZN6engine9lite_html9get_titleEv", ""},
    {"inject_mouse_wheel(int32)", "void", Visibility::Public, 0, "__ZN6engine9lite_html18inject_mouse_wheelEi", ""},
    {"raise_on_mouse_down(real32, real32, int32)", "void", Visibility::Public, 0,
     "__ZN6engine9lite_html19raise_on_mouse_downEffi", ""},
    {"raise_on_mouse_up(real32, real32, int32)", "void", Visibility::Public, 0,
     "__ZN6engine9lite_html17raise_on_mouse_upEffi", ""},
    {"set_element_id_contents(string, string)", "void", Visibility::Public, Attribute::Removed, "", "in 4.18"},
    {"set_element_id_attribute(string, string, string)", "void", Visibility::Public, Attribute::Removed, "",
     "in 4.18"},
    {"clear_element_id_attribute(string, string)", "void", Visibility::Public, Attribute::Removed, "", "in 4.18"},
    {"get_element_id_attribute(string, string)", "void", Visibility::Public, Attribute::Removed, "", "in 4.18"},
    {"get_element_id_attributes(string)", "void", Visibility::Public, Attribute::Removed, "", "in 4.18"},
    {"calculate_size()", "void", Visibility::Public, Attribute::Removed, "",
     "in 4.4, handle :k:event:`on_progress<lite_html.on_progress>` and "
     ":k:event:`on_complete<lite_html.on_complete>` events and check size there."},
    {"on_progress(string, uint32, uint32)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine9lite_html11on_progressERK6stringjj", ""},
    {"on_input(string, string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine9lite_html8on_inputERK6stringRK6string", ""},
};

TEST(LiteHtml, DeclaresItsMembersWithTheirSymbols) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(liteHtml(), row);
    EXPECT_EQ(liteHtml()->vTableGetter->engineSymbol, "__ZN6engine9lite_html23___get_lite_html_vTableEv");
    // A note with two references: each one shrinks to its display name, the words between them
    // stay, and the final full stop goes.
    EXPECT_EQ(member("calculate_size()")->removalText,
              "in 4.4, handle on_progress and on_complete events and check size there");
}

// Gathers the removed methods by their attribute and compares names and parameter lists as a
// whole, so a method that loses the attribute, gains it or changes its parameters shows up in the
// one comparison at the end.
TEST(LiteHtml, ItsRemovedElementMethodsKeepTheirParametersAndNothingElse) {
    // The parameter names stand in the order of declaration, which the vectors compare as well.
    // calculate_size takes none but must still appear, with an empty list.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"set_element_id_contents", {"id", "contents"}},
        {"set_element_id_attribute", {"id", "name", "value"}},
        {"clear_element_id_attribute", {"id", "name"}},
        {"get_element_id_attribute", {"id", "name"}},
        {"get_element_id_attributes", {"id"}},
        {"calculate_size", {}}};
    // One entry per name: emplace ignores a key that is already there, so a second removed
    // overload of the same name would need a container that keeps both.
    std::map<std::string, std::vector<std::string>> removed;
    for (const auto& [name, method] : liteHtml()->methodsByName) {
        if (!method->has(Attribute::Removed)) continue;
        std::vector<std::string> parameters;
        for (const object_model::Argument& argument : method->arguments) {
            parameters.push_back(argument.name);
            // An argument refers to its type without owning it, so the reference is locked before
            // it is compared with the library's record. A type that no longer existed would give
            // an empty pointer here.
            EXPECT_EQ(argument.type.lock(), library().findType("string")) << name;
            EXPECT_EQ(argument.documentation, "") << name;
        }
        removed.emplace(name, parameters);
        EXPECT_EQ(method->getReturnType(), library().findType("void")) << name;
        EXPECT_EQ(method->documentation, "") << name;
        // A removed method has nothing in the engine to bind to, hence the empty symbol beside the
        // kept parameters.
        EXPECT_EQ(method->engineSymbol, "") << name;
    }
    EXPECT_EQ(removed, expected);
}

// The first event sits in the first slot after visobj's; the next slot is left free, and the
// other four follow it, 8 apart: slots numbered on from visobj's tail would put on_progress at 232.
TEST(LiteHtml, RaisesItsEventsInTheSlotsAfterVisobjsLeavingOneFree) {
    // Listed by rising offset, the order into which the collected slots are sorted before the
    // comparison.
    const std::vector<std::pair<std::string, uint64_t>> expected = {
        {"on_click(string)", 224},
        {"on_progress(string, uint32, uint32)", 240},
        {"on_complete()", 248},
        {"on_input(string, string)", 256},
        {"on_error(uint32, string)", 264}};
    std::vector<std::pair<std::string, uint64_t>> slots;
    for (const auto& [name, method] : liteHtml()->methodsByName) {
        if (!method->has(Attribute::EventDeclaration)) continue;
        slots.emplace_back(method->getSignature(), method->vTableOffset);
        EXPECT_EQ(method->entersScript, 1u) << name;
        // The event declared in the class must be a record of its own, even where a global event
        // has the same signature.
        EXPECT_NE(library().findGlobalEvent(method->getSignature()), method) << name;
    }
    // The walk goes by method name, so the pairs are put in order of their offsets before they are
    // compared with the list above.
    std::sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(slots, expected);
    EXPECT_EQ(declared("visobj")->vTableTail, 224u);
    // The last event sits at 264, so the tail is 264 + 8 = 272. That is 48 bytes, or six slots,
    // past visobj's tail for five events, which accounts for the free one.
    EXPECT_EQ(liteHtml()->vTableTail, 272u);
    // Names the event in question should one ever be placed in the free slot.
    for (const auto& [signature, offset] : slots) EXPECT_NE(offset, 232u) << signature;
}

TEST(LiteHtml, DocumentsItsEventsAndTheirParameters) {
    EXPECT_EQ(member("on_input(string, string)")->documentation, "Never called.");
    // An event documented as never called still occupies its slot. Dropping it would leave 256
    // empty or move on_error away from 264.
    EXPECT_EQ(member("on_input(string, string)")->vTableOffset, 256u);
    const object_model::MethodPtr error = member("on_error(uint32, string)");
    // Stops the test before the record's texts and arguments are read through an empty pointer.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->documentation,
              "Error events on lite_html objects are not fatal.  The lite_html object will\n"
              "continue to render everything it can and there is not error\n"
              ":k:prop:`state<lite_html.state>`.");
    EXPECT_TRUE(error->arguments.at(0).documentation.starts_with("One of the lite_html error constants:"));
    EXPECT_EQ(error->arguments.at(1).documentation, "Provides additional detail.");
    const object_model::MethodPtr progress = member("on_progress(string, uint32, uint32)");
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->arguments.at(0).documentation, "The url of the image which has finished loading.");
    EXPECT_EQ(progress->arguments.at(1).documentation, "How many images have successfully loaded.");
    EXPECT_EQ(progress->arguments.at(2).documentation, "How many images are expected to load.");
    // The coordinates of a simulated mouse press are "on" the object, those of a move or release "for" it.
    EXPECT_EQ(member("raise_on_mouse_down(real32, real32, int32)")->arguments.at(0).documentation,
              "Local x coordinate on the lite_html object.");
    EXPECT_EQ(member("raise_on_mouse_up(real32, real32, int32)")->arguments.at(1).documentation,
              "Local y coordinate for the lite_html object.");
    // Some members and parameters have no text at all. This is checked too, so that an invented
    // text does not slip in.
    EXPECT_EQ(member("raise_on_mouse_move(real32, real32, int32)")->arguments.at(2).documentation, "");
    EXPECT_EQ(member("get_title()")->documentation, "");
    EXPECT_EQ(member("inject_mouse_wheel(int32)")->documentation, "");
}

TEST(LiteHtml, ItsErrorsAndStatesOverlapAndAreFoundByName) {
    // The names have to be the keys because the values repeat: 0, 1 and 2 each belong to one error
    // and one state, and only 3 is used once.
    const std::map<std::string, uint32_t> expected = {{"error_none", 0},     {"error_image_failed", 1},
                                                      {"error_url_join", 2}, {"error_type_unknown", 3},
                                                      {"not_set", 0},        {"loading", 1},
                                                      {"loaded", 2}};
    std::map<std::string, uint32_t> constants;
    for (const auto& [name, constant] : liteHtml()->constants) {
        EXPECT_EQ(constant->getType(), library().findType("uint32")) << name;
        // The declared type of a constant and the type of the value it holds are recorded
        // separately, so both are checked to be unsigned before the value is read.
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        // Compares two truth values, so it works both ways: the two names listed must have no
        // text, and each other constant must have one.
        EXPECT_EQ(constant->documentation.empty(), name == "error_none" || name == "error_type_unknown") << name;
        constants.emplace(name, constant->value.toUInt32());
    }
    EXPECT_EQ(constants, expected);
    // Two names with the value 1 must each lead to their own constant, which a lookup by value
    // could not tell apart.
    EXPECT_EQ(liteHtml()->findConstant("loading")->value.toUInt32(),
              liteHtml()->findConstant("error_image_failed")->value.toUInt32());
    EXPECT_EQ(liteHtml()->constants.at("not_set")->documentation,
              "No :k:prop:`text<lite_html.text>` has been set, nothing is rendered.");
}

}  // namespace
