// The members of the value types that the standard library text does not show: the private
// special members (making, construction, conversion, destruction), described per type as the
// sets of types a value is made from and converts into, and the colour texts that read the
// colour constants.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/param_name.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"
#include "core/color.h"
#include "core/color_text.h"

namespace {

using object_model::ClassPtr;
using object_model::MethodPtr;
namespace Attribute = object_model::MethodAttribute;

type_library::TypeLibraryImpl& library() { return type_library::TypeLibraryImpl::processLibrary(); }

// Kept as text separated by spaces, so a case can splice it between other names before words()
// splits the whole.
constexpr const char* kScalars = "bool int8 uint8 int16 uint16 int32 uint32 int64 uint64 real32 real64";

struct ValueTypeCase {
    // Name in the library's type map. It also forms the signature of the static maker, as in
    // vec3() for vec3.
    const char* type;
    // The types a value is assigned and constructed from (`=(T)` and `___constructor(T)`).
    std::string madeFrom;
    // The types it converts into (`___convert T()`).
    std::string convertsTo;
};

// GoogleTest finds this overload by argument-dependent lookup, so a parameter is printed as its
// type name and not as raw bytes.
[[maybe_unused]] void PrintTo(const ValueTypeCase& c, std::ostream* out) { *out << c.type; }

// Splits on whitespace and drops order and duplicates. An empty text gives an empty set, which is
// how a case says that its type converts into nothing.
std::set<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::set<std::string> all;
    for (std::string word; in >> word;) all.insert(word);
    return all;
}

// Since words() turns the lists into sets, the order of names in a row is free. A pair that
// converts both ways, such as mat4 and transform, is listed in each row's source types, not as a
// conversion target.
const std::vector<ValueTypeCase> kValueTypes = {
    {"color", "color uint8 uint16 uint32 string var", "uint32"},
    {"data", "data string var", ""},
    {"datetime", "datetime var string", "bool"},
    {"uuid", "uuid var", "bool"},
    {"xml_node", "xml_node var", ""},
    {"list", "list var", "bool"},
    {"map", "map list var string", "bool"},
    {"string",
     std::string("string ") + kScalars +
         " baseobj list map color datetime mat4 quat uuid vec2 vec3 vec4 var vertex xml_node transform",
     kScalars},
    {"var",
     std::string("var ") + kScalars +
         " baseobj string list map color data datetime mat4 quat transform uuid vec2 vec3 vec4 vertex xml_node",
     std::string(kScalars) + " baseobj"},
    {"vec2", "vec2 real32 var", ""},
    {"vec3", "vec2 vec3 real32 var", ""},
    {"vec4", "vec2 vec3 vec4 real32 var", ""},
    {"quat", "quat var", ""},
    {"mat4", "mat4 var transform", ""},
    {"transform", "transform var mat4", ""},
    {"vertex", "vertex var", ""},
};

class ValueTypeMembers : public testing::TestWithParam<ValueTypeCase> {
protected:
    ClassPtr typeClass() const { return library().findType(GetParam().type)->getClass(); }
    // Asks for the class's own methods, so a member found further up a chain does not satisfy a
    // case.
    MethodPtr find(const std::string& signature) const {
        return typeClass()->findMethod(signature, object_model::ChainMode::OwnOnly);
    }
};

TEST_P(ValueTypeMembers, AreMadeAssignedAndConstructedFromTheirSourceTypes) {
    const std::string type = GetParam().type;
    std::set<std::string> constructedFrom;
    for (const auto& [name, method] : typeClass()->methodsByName) {
        // The argument count keeps the default constructor out of the set; it is looked up by
        // signature further down.
        if (name == "___constructor" && method->arguments.size() == 1) {
            // An argument refers to its type weakly, so the pointer is locked before the name is
            // read.
            constructedFrom.insert(method->arguments.front().type.lock()->getName());
        }
    }
    // Comparing whole sets fails on a constructor that is missing from the class as well as on one
    // that the table does not list.
    EXPECT_EQ(constructedFrom, words(GetParam().madeFrom));
    for (const std::string& from : words(GetParam().madeFrom)) {
        const MethodPtr construct = find("___constructor(" + from + ")");
        const MethodPtr assign = find("=(" + from + ")");
        // Stops the test here, because the following lines dereference both pointers.
        ASSERT_TRUE(construct && assign) << from;
        EXPECT_EQ(construct->visibility, object_model::Visibility::Private) << from;
        EXPECT_EQ(assign->visibility, object_model::Visibility::Public) << from;
        // Equality, not a flag test: an assignment that was also constant or static would fail.
        EXPECT_EQ(assign->attributes, Attribute::OperatorMethod) << from;
        EXPECT_EQ(assign->getReturnType(), library().findType("void")) << from;
    }
    // Making, the default constructor, the static maker and destruction.
    const MethodPtr made = find("___new()");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->attributes, Attribute::Static);
    EXPECT_EQ(made->getReturnType(), library().findType(type));
    for (const char* special : {"___new()", "___delete()", "___constructor()", "___destructor()"}) {
        ASSERT_TRUE(find(special)) << special;
        EXPECT_EQ(find(special)->visibility, object_model::Visibility::Private) << special;
    }
    // Unlike ___new(), which is private, the maker carries the type's own name and is public, so a
    // script can write vec3() as an argument.
    const MethodPtr maker = find(type + "()");
    ASSERT_TRUE(maker);
    EXPECT_EQ(maker->attributes, Attribute::Static);
    EXPECT_EQ(maker->visibility, object_model::Visibility::Public);
    EXPECT_EQ(maker->getReturnType(), library().findType(type));
}

TEST_P(ValueTypeMembers, ConvertIntoTheirTargetTypesOnly) {
    std::set<std::string> convertsTo;
    for (const auto& [name, method] : typeClass()->methodsByName) {
        if (name != "___convert") continue;
        // The target is in the return type, as all conversions share the name ___convert. For
        // color the set becomes {uint32}.
        convertsTo.insert(method->getReturnType()->getName());
        EXPECT_TRUE(method->arguments.empty());
        EXPECT_EQ(method->attributes, Attribute::Constant);
        EXPECT_EQ(method->visibility, object_model::Visibility::Private);
        // The conversion check looks a conversion up by this signature text.
        EXPECT_EQ(find("___convert " + method->getReturnType()->getName() + "()"), method);
    }
    EXPECT_EQ(convertsTo, words(GetParam().convertsTo));
}

INSTANTIATE_TEST_SUITE_P(Library, ValueTypeMembers, testing::ValuesIn(kValueTypes),
                         testing_support::NameBy(&ValueTypeCase::type));

// Guards the table itself: a public utility type added to the library fails here until kValueTypes
// has a row for it.
TEST(ValueTypeMembers, EveryValueTypeHasItsCase) {
    std::set<std::string> listed;
    for (const ValueTypeCase& c : kValueTypes) listed.insert(c.type);
    for (const auto& [name, type] : library().typeMap()) {
        // The class pointer is tested before isPrivate is read, so types without a class are
        // passed over.
        if (type->isUtility && type->typeClass && !type->typeClass->isPrivate) {
            EXPECT_EQ(listed.count(name), 1u) << name;
        }
    }
}

TEST(ColourTexts, ReadTheDeclaredColourConstants) {
    library();
    // Expected values are packed with red in the top byte, then green, blue and alpha: 0xff820078
    // is red 255, green 130, blue 0, alpha 120. Both the color:: and colour:: prefixes are
    // covered.
    const std::vector<std::pair<const char*, uint32_t>> cases = {
        {"color::alice_blue", 0xf0f8ffffu},    {"colour::dark_sea_green", 0x8fbc8bffu},
        {"color::text_selected", 0xff820078u}, {"color::transparent", 0u},
        {"color::grey", 0x808080ffu},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(core::colorFromText(core::String(text)).toUInt32(), expected) << text;
    }
    // Reads the channels one by one, so a packing mistake that toUInt32() made in both directions
    // would still show: 0xf0 is 240 and 0xf8 is 248.
    const core::Color alice = core::colorFromText(core::String("color::alice_blue"));
    EXPECT_EQ(alice.red, 240);
    EXPECT_EQ(alice.green, 248);
    EXPECT_EQ(alice.blue, 255);
    EXPECT_EQ(alice.alpha, 255);
}

}  // namespace
