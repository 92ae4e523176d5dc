// The declared `lottie_source`: the file and the render scale assigned through the engine's
// setters while keeping their fields, the read-only native size and state, the native width and
// height as components (where image_buffer keeps removed properties of those names), the key-path
// methods, its own one-string `on_error` beside image_buffer's, and its states.
#include <gtest/gtest.h>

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

namespace {

using class_facts::declared;
using class_facts::library;
using class_facts::MemberRow;
using class_facts::PropertyRow;
using class_facts::Reach;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

object_model::ClassPtr lottieSource() { return declared("lottie_source"); }

object_model::MethodPtr member(const char* signature) {
    return lottieSource()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

constexpr PropertyRow kProperties[] = {
    {"filename", "string", 4576, Reach::SetField},     {"native_size", "vec2", 4592, Reach::ReadOnlyField},
    {"render_scale", "real32", 4600, Reach::SetField}, {"state", "uint32", 4604, Reach::ReadOnlyField},
    {"looping", "bool", 4608, Reach::Field},
};

TEST(LottieSource, AssignsItsFileAndRenderScaleThroughTheEngine) {
    for (const PropertyRow& row : kProperties) class_facts::expectProperty(lottieSource(), row);
    class_facts::expectMember(lottieSource(), {"___filename___setter(string)", "void", Visibility::Private, 0,
                                               "__ZN6engine13lottie_source8filenameE6string", ""});
    class_facts::expectMember(lottieSource(), {"___render_scale___setter(real32)", "void", Visibility::Private, 0,
                                               "__ZN6engine13lottie_source12render_scaleEf", ""});
    const object_model::MethodPtr setter = member("___render_scale___setter(real32)");
    ASSERT_TRUE(setter);
    EXPECT_EQ(setter->arguments.at(0).name, "value");
    EXPECT_EQ(setter->arguments.at(0).documentation, "");
    EXPECT_EQ(lottieSource()->properties.at("looping")->documentation, "Default: False");
    EXPECT_EQ(lottieSource()->properties.at("state")->documentation, "");
}

TEST(LottieSource, NamesTheComponentsOfItsNativeSizeBeforeTheRemovedNamesOfImageBuffer) {
    EXPECT_EQ(lottieSource()->aliases(),
              (object_model::Class<object_model::Compiler>::FieldAliases{{"native_width", {"native_size", "x"}},
                                                                         {"native_height", {"native_size", "y"}}}));
    // The class's own component is found before the base's removed property of that name.
    const auto [property, field] = lottieSource()->findPropertyOrAlias("native_width", false);
    ASSERT_TRUE(property);
    EXPECT_EQ(property, lottieSource()->properties.at("native_size"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->getType(), library().findType("real32"));
    EXPECT_NE(declared("image_buffer")->properties.at("native_width")->removalText, "");
}

const MemberRow kMembers[] = {
    {"seek(real64)", "void", Visibility::Public, 0, "__ZN6engine13lottie_source4seekEd", ""},
    {"tell()", "real64", Visibility::Public, 0, "__ZN6engine13lottie_source4tellEv", ""},
    {"set_fill_rgb(string, uint8, uint8, uint8)", "void", Visibility::Public, 0,
     "__ZN6engine13lottie_source12set_fill_rgbERK6stringhhh", ""},
    {"set_stroke_alpha(string, uint8)", "void", Visibility::Public, 0,
     "__ZN6engine13lottie_source16set_stroke_alphaERK6stringh", ""},
    {"set_position(string, real32, real32)", "void", Visibility::Public, 0,
     "__ZN6engine13lottie_source12set_positionERK6stringff", ""},
    {"enum_animations()", "list", Visibility::Public, 0, "__ZN6engine13lottie_source15enum_animationsEv", ""},
    {"set_animation(string)", "bool", Visibility::Public, 0, "__ZN6engine13lottie_source13set_animationERK6string",
     ""},
    {"on_error(string)", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine13lottie_source8on_errorERK6string", ""},
    {"on_complete()", "void", Visibility::Public, Attribute::EventDeclaration,
     "__ZN6engine13lottie_source11on_completeEv", ""},
};

TEST(LottieSource, DeclaresItsMembersWithTheirSymbols) {
    for (const MemberRow& row : kMembers) class_facts::expectMember(lottieSource(), row);
    EXPECT_EQ(lottieSource()->vTableGetter->engineSymbol,
              "__ZN6engine13lottie_source27___get_lottie_source_vTableEv");
    EXPECT_EQ(member("set_animation(string)")->arguments.at(0).name, "animationName");
    EXPECT_EQ(member("on_update()")->documentation, "Fired when the lottie_source updates its contents.");
    for (const auto& [name, method] : lottieSource()->methodsByName) {
        for (const object_model::Argument& argument : method->arguments) {
            EXPECT_EQ(argument.documentation, "") << name << " " << argument.name;
        }
    }
}

TEST(LottieSource, HasItsOwnErrorEventBesideTheOneOfImageBuffer) {
    const std::vector<std::pair<const char*, uint64_t>> slots = {
        {"on_error(string)", 40}, {"on_update()", 48}, {"on_complete()", 56}};
    for (const auto& [signature, offset] : slots) {
        const object_model::MethodPtr event = member(signature);
        ASSERT_TRUE(event) << signature;
        EXPECT_EQ(event->vTableOffset, offset) << signature;
        EXPECT_NE(library().findGlobalEvent(signature), event) << signature;
    }
    const object_model::MethodPtr inherited =
        lottieSource()->findMethod("on_error(string, int32)", object_model::ChainMode::DerivedFirst);
    ASSERT_TRUE(inherited);
    EXPECT_EQ(inherited->getOwner(), declared("image_buffer"));
}

TEST(LottieSource, NumbersItsStates) {
    std::map<std::string, uint32_t> constants;
    for (const auto& [name, constant] : lottieSource()->constants) constants.emplace(name, constant->value.toUInt32());
    EXPECT_EQ(constants, (std::map<std::string, uint32_t>{{"unknown", 0}, {"playing", 1}, {"stopped", 2}, {"error", 3}}));
}

TEST(LottieSource, GivesTheKeyPathRulesInItsText) {
    const std::string& text = lottieSource()->documentation;
    EXPECT_NE(text.find("* Wildcard * match any single content name in its position in the keypath.\n"),
              std::string::npos);
    EXPECT_NE(text.find("* Globstar ** match zero or more layers.\n"), std::string::npos);
    EXPECT_NE(text.find("\"**.head.**\", 255, 128, 0"), std::string::npos);
}

}  // namespace
