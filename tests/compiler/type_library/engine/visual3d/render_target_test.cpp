// The declared `render_target`: its two switches as fields written through the engine right after
// the texture_buffer part, the overloads of render_from and save_as in their order under their
// names, the two spellings of get_color declared apart, the engine symbols of its members and the
// texts it quotes.
#include <gtest/gtest.h>

#include <string>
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
namespace Visibility = object_model::Visibility;

object_model::ClassPtr renderTarget() { return declared("render_target"); }

// Each switch is a one-byte bool, so msaa follows bind_depth directly, at 288 + 1 = 289.
constexpr PropertyRow kProperties[] = {
    {"bind_depth", "bool", 288, Reach::SetField},
    {"msaa", "bool", 289, Reach::SetField},
};

TEST(RenderTarget, HoldsItsSwitchesRightAfterTheTextureBufferPart) {
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(renderTarget(), row);
    // The first own field must begin exactly where the base ends, which makes 288 the size of
    // texture_buffer.
    EXPECT_EQ(renderTarget()->properties.at("bind_depth")->index, declared("texture_buffer")->size);
    // The class must end its vTable where its base does, so deriving from texture_buffer leaves
    // this value as it was.
    EXPECT_EQ(renderTarget()->vTableTail, declared("texture_buffer")->vTableTail);
    for (const char* name : {"bind_depth", "msaa"}) {
        const std::string& documentation = renderTarget()->properties.at(name)->documentation;
        // The capital F matters, since the comparison is exact: particle's looping ends in
        // "Default: false" instead. Only the ending is compared, so the whole text is printed on
        // failure.
        EXPECT_TRUE(documentation.ends_with("Default: False")) << name << ": " << documentation;
    }
}

// Overloads share a name and differ only in their parameters, so each row is keyed by the full
// signature. The symbols show the same difference at their end: render_from takes P6visobj, a
// pointer, or v, nothing; save_as takes a string reference followed by f, one float, or by iiii,
// four ints. The two spellings of the colour getter have separate symbols, 9get_color and
// 10get_colour.
const MemberRow kMembers[] = {
    {"___bind_depth___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine13render_target10bind_depthEb", ""},
    {"___msaa___setter(bool)", "void", Visibility::Private, 0, "__ZN6engine13render_target4msaaEb", ""},
    {"render_from(visobj)", "bool", Visibility::Public, 0, "__ZN6engine13render_target11render_fromEP6visobj", ""},
    {"render_from()", "bool", Visibility::Public, 0, "__ZN6engine13render_target11render_fromEv", ""},
    {"save_as(string, real32)", "bool", Visibility::Public, 0, "__ZN6engine13render_target7save_asERK6stringf", ""},
    {"save_as(string, int32, int32, int32, int32)", "bool", Visibility::Public, 0,
     "__ZN6engine13render_target7save_asERK6stringiiii", ""},
    {"get_color(int32, int32)", "color", Visibility::Public, 0, "__ZN6engine13render_target9get_colorEii", ""},
    {"get_colour(int32, int32)", "color", Visibility::Public, 0, "__ZN6engine13render_target10get_colourEii", ""},
    {"clear()", "void", Visibility::Public, 0, "__ZN6engine13render_target5clearEv", ""},
};

TEST(RenderTarget, DeclaresItsMembersWithTheirSymbols) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(renderTarget(), row);
    EXPECT_EQ(renderTarget()->vTableGetter->engineSymbol,
              "__ZN6engine13render_target27___get_render_target_vTableEv");
    // The getter is reached through its own field only, so looking it up by name must find
    // nothing.
    EXPECT_EQ(renderTarget()->methodsByName.count("___get_render_target_vTable"), 0u);
}

// The signatures found under a name, in the order the class holds them.
std::vector<std::string> overloads(const char* name) {
    std::vector<std::string> signatures;
    // A name the class lacks gives an empty range and so an empty vector, which then fails the
    // caller's comparison instead of crashing. The iterators are used after the temporary class
    // pointer is gone, so they rely on the class being kept alive elsewhere.
    const auto [begin, end] = renderTarget()->methodsByName.equal_range(name);
    for (auto it = begin; it != end; ++it) signatures.push_back(it->second->getSignature());
    return signatures;
}

TEST(RenderTarget, KeepsItsOverloadsInTheirOrderAndBothColourSpellingsApart) {
    // Vectors compare element by element, so swapping the two overloads fails the test even though
    // both are still declared.
    EXPECT_EQ(overloads("render_from"), (std::vector<std::string>{"render_from(visobj)", "render_from()"}));
    EXPECT_EQ(overloads("save_as"),
              (std::vector<std::string>{"save_as(string, real32)", "save_as(string, int32, int32, int32, int32)"}));
    EXPECT_EQ(overloads("get_color"), (std::vector<std::string>{"get_color(int32, int32)"}));
    EXPECT_EQ(overloads("get_colour"), (std::vector<std::string>{"get_colour(int32, int32)"}));
    // The full signature is needed to pick one method, and OwnOnly keeps the lookup to the class
    // itself, so an inherited method cannot stand in for a missing one.
    const object_model::MethodPtr color =
        renderTarget()->findMethod("get_color(int32, int32)", object_model::ChainMode::OwnOnly);
    const object_model::MethodPtr colour =
        renderTarget()->findMethod("get_colour(int32, int32)", object_model::ChainMode::OwnOnly);
    // ASSERT ends the test on a null pointer; with EXPECT it would run on and dereference it
    // below.
    ASSERT_TRUE(color);
    ASSERT_TRUE(colour);
    // Compares the pointers, not the contents: the spellings must be two method records, not one
    // record entered under two names.
    EXPECT_NE(color, colour);
    EXPECT_EQ(color->arguments.at(0).name, "x");
    EXPECT_EQ(colour->arguments.at(1).name, "y");
}

TEST(RenderTarget, QuotesItsTexts) {
    EXPECT_EQ(renderTarget()->documentation,
              "Render_target is used to draw content into a\n:k:class:`texture_buffer <texture_buffer>` via hardware "
              "accelerated\nrendering.\n\nThe render_from capabilities have been removed from\n"
              ":k:class:`texture_2d <texture_2d>` for clarity and performance.");
    const object_model::MethodPtr save =
        renderTarget()->findMethod("save_as(string, real32)", object_model::ChainMode::OwnOnly);
    // Here the arguments carry texts and the method has none. For render_from(visobj) below it is
    // the other way round, so a text attached to the wrong one of the two is noticed.
    ASSERT_TRUE(save);
    EXPECT_EQ(save->arguments.at(0).documentation, "Name of file to save image as");
    EXPECT_EQ(save->arguments.at(1).documentation,
              "The same as in :k:meth:`image_buffer.save_as <image_buffer.save_as>`");
    EXPECT_EQ(save->documentation, "");
    const object_model::MethodPtr from =
        renderTarget()->findMethod("render_from(visobj)", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(from);
    EXPECT_EQ(from->arguments.at(0).documentation, "");
    EXPECT_NE(from->documentation, "");
}

}  // namespace
