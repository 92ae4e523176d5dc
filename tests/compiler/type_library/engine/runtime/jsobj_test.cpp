// The declared `jsobj`: the engine's sealed handle on a JavaScript object below baseobj, with no
// constructors; its sixteen methods, constant but for those that write or call, with their
// symbols, the overloads of setting and enumerating, and the one documented parameter.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

using class_facts::declared;
using class_facts::MemberRow;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// Checks the class record declared as `jsobj`, whose methods form a closed set. `jsobj()` looks
// the record up on each call; a table drives the check of signatures, attributes and symbols, and
// the size of the method map is then tied to the size of that table. The remaining tests sweep
// over the same map for rules that hold across all methods, such as which arguments carry a text
// and that none enters script.
object_model::ClassPtr jsobj() { return declared("jsobj"); }

// Shortens the table rows. The attribute and the symbol have to agree: a constant method has
// `__ZNK`, where the `K` marks a const member function, and the others have `__ZN`. Changing a
// row's attribute therefore means changing its symbol too.
constexpr auto kConstant = Attribute::Constant;

// Three rows have no attribute: both forms of `set_js_property`, and `call_js`. Overloads differ
// only at the end of the symbol, where each `bool` adds a `b`: `enumerate_js_properties` ends in
// `Ev` without parameters, then `Eb`, then `Ebb`. A row must be added here for each new overload,
// since the count below is taken from this table.
const MemberRow kJsobjMembers[] = {
    {"get_js_type_name()", "string", Visibility::Public, kConstant, "__ZNK6engine5jsobj16get_js_type_nameEv", ""},
    {"has_js_property(string)", "bool", Visibility::Public, kConstant,
     "__ZNK6engine5jsobj15has_js_propertyERK6string", ""},
    {"get_js_property(string)", "var", Visibility::Public, kConstant, "__ZNK6engine5jsobj15get_js_propertyERK6string",
     ""},
    {"set_js_property(string, var)", "bool", Visibility::Public, 0,
     "__ZN6engine5jsobj15set_js_propertyERK6stringRK3var", ""},
    {"set_js_property(string, var, bool)", "bool", Visibility::Public, 0,
     "__ZN6engine5jsobj15set_js_propertyERK6stringRK3varb", ""},
    {"enumerate_js_properties()", "list", Visibility::Public, kConstant,
     "__ZNK6engine5jsobj23enumerate_js_propertiesEv", ""},
    {"enumerate_js_properties(bool)", "list", Visibility::Public, kConstant,
     "__ZNK6engine5jsobj23enumerate_js_propertiesEb", ""},
    {"enumerate_js_properties(bool, bool)", "list", Visibility::Public, kConstant,
     "__ZNK6engine5jsobj23enumerate_js_propertiesEbb", ""},
    {"has_js_method(string)", "bool", Visibility::Public, kConstant, "__ZNK6engine5jsobj13has_js_methodERK6string", ""},
    {"call_js(string, list)", "var", Visibility::Public, 0, "__ZN6engine5jsobj7call_jsERK6stringRK4list", ""},
    {"enumerate_js_methods()", "map", Visibility::Public, kConstant, "__ZNK6engine5jsobj20enumerate_js_methodsEv", ""},
    {"enumerate_js_methods(bool)", "map", Visibility::Public, kConstant, "__ZNK6engine5jsobj20enumerate_js_methodsEb",
     ""},
    {"enumerate_js_methods(bool, bool)", "map", Visibility::Public, kConstant,
     "__ZNK6engine5jsobj20enumerate_js_methodsEbb", ""},
    {"is_empty()", "bool", Visibility::Public, kConstant, "__ZNK6engine5jsobj8is_emptyEv", ""},
    {"is_not_empty()", "bool", Visibility::Public, kConstant, "__ZNK6engine5jsobj12is_not_emptyEv", ""},
    {"get_script_js()", "script_js", Visibility::Public, kConstant, "__ZNK6engine5jsobj13get_script_jsEv", ""},
};

TEST(Jsobj, DeclaresItsSixteenMethodsWithTheirSymbols) {
    for (const MemberRow& row : kJsobjMembers) class_facts::expectMember(jsobj(), row);
    // The rows prove that the listed methods exist; the size proves that there are no others.
    // Overloads are separate entries in the map, so the 16 methods stand under 11 different names.
    EXPECT_EQ(jsobj()->methodsByName.size(), std::size(kJsobjMembers));
    EXPECT_EQ(jsobj()->vTableGetter->engineSymbol, "__ZN6engine5jsobj19___get_jsobj_vTableEv");
}

TEST(Jsobj, IsASealedHandleWithoutConstructors) {
    EXPECT_TRUE(jsobj()->sealed);
    // This is the direct superclass, so a class put between `jsobj` and `baseobj` would fail here
    // even though lookups would still reach the base.
    EXPECT_EQ(jsobj()->getSuperclass(), declared("baseobj"));
    // Bare names, because `count` works on the keys of the map and not on signatures. This
    // excludes a constructor with any parameter list.
    for (const char* generated : {"___aconstructor", "___bconstructor", "___destructor"}) {
        EXPECT_EQ(jsobj()->methodsByName.count(generated), 0u) << generated;
    }
    // Zero for all of them; the events of the listener and permission classes have 1 here.
    for (const auto& [name, method] : jsobj()->methodsByName) EXPECT_EQ(method->entersScript, 0u) << name;
}

// Counts entries under one name, which would catch an overload that replaced another instead of
// being added beside it. These three names make up 8 of the 16 methods.
TEST(Jsobj, OverloadsSettingAndEnumerating) {
    const std::map<std::string, size_t> overloads = {
        {"set_js_property", 2}, {"enumerate_js_properties", 3}, {"enumerate_js_methods", 3}};
    for (const auto& [name, count] : overloads) EXPECT_EQ(jsobj()->methodsByName.count(name), count) << name;
}

TEST(Jsobj, DocumentsOnlyTheParameterThatAddsAProperty) {
    for (const auto& [name, method] : jsobj()->methodsByName) {
        for (const object_model::Argument& argument : method->arguments) {
            // Both sides must agree for each argument: one named `or_add` needs a text, and one
            // with any other name must have none. The rule goes by the argument's name, so
            // renaming `or_add` in the declaration fails here.
            EXPECT_EQ(argument.documentation.empty(), argument.name != "or_add") << method->getSignature();
        }
    }
    EXPECT_EQ(jsobj()->findMethod("is_empty()", object_model::ChainMode::OwnOnly)->documentation,
              "True when the handle holds no JavaScript object.");
    // Looks for the cross-reference markup inside the class text, so the wording around it may
    // change while the link to the method has to stay.
    EXPECT_NE(jsobj()->documentation.find(":k:meth:`get_script_js<jsobj.get_script_js>`"), std::string::npos);
}

}  // namespace
