// The declared `script_js`: its nine fields (five read-only, one written through the engine's
// setter), the members whose engine takes the object by constant reference, the constant and
// static marks, the overloads by number of parameters, the methods that pass control into script
// code, the two events in the slots after stobj's (members, not global events), the debugging
// states and the parameters that carry texts.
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

object_model::ClassPtr scriptJs() { return declared("script_js"); }

object_model::MethodPtr member(const std::string& signature) {
    return scriptJs()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

TEST(ScriptJs, HoldsItsStateInFieldsOfWhichTheOutcomesAreReadOnly) {
    const PropertyRow rows[] = {
        {"module_search_paths", "list", 280, Reach::Field},
        {"debug_port", "uint16", 296, Reach::SetField},
        {"debugging_state", "uint32", 300, Reach::ReadOnlyField},
        {"export_issue_message", "string", 304, Reach::ReadOnlyField},
        {"base_directory", "string", 320, Reach::Field},
        {"enable_old_insecure_api", "bool", 336, Reach::Field},
        {"have_exception", "bool", 337, Reach::ReadOnlyField},
        {"exception_message", "string", 344, Reach::ReadOnlyField},
        {"exception_stack", "string", 360, Reach::ReadOnlyField},
    };
    for (const PropertyRow& row : rows) class_facts::expectProperty(scriptJs(), row);
}

// The object of the inspecting methods goes by constant reference; an instance to export by
// pointer.
const MemberRow kScriptJsDepartures[] = {
    {"has_js_object(baseobj)", "bool", Visibility::Public, Attribute::Constant,
     "__ZNK6engine9script_js13has_js_objectERK7baseobj", ""},
    {"get_js_type_name(baseobj)", "string", Visibility::Public, Attribute::Constant,
     "__ZNK6engine9script_js16get_js_type_nameERK7baseobj", ""},
    {"has_js_property(baseobj, string)", "bool", Visibility::Public, 0,
     "__ZN6engine9script_js15has_js_propertyERK7baseobjRK6string", ""},
    {"get_js_property(baseobj, string)", "var", Visibility::Public, Attribute::Constant,
     "__ZNK6engine9script_js15get_js_propertyERK7baseobjRK6string", ""},
    {"set_js_property(baseobj, string, var)", "bool", Visibility::Public, 0,
     "__ZN6engine9script_js15set_js_propertyERK7baseobjRK6stringRK3var", ""},
    {"set_js_property(baseobj, string, var, bool)", "bool", Visibility::Public, 0,
     "__ZN6engine9script_js15set_js_propertyERK7baseobjRK6stringRK3varb", ""},
    {"has_js_method(baseobj, string)", "bool", Visibility::Public, 0,
     "__ZN6engine9script_js13has_js_methodERK7baseobjRK6string", ""},
    {"call_js(baseobj, string, list)", "var", Visibility::Public, 0,
     "__ZN6engine9script_js7call_jsERK7baseobjRK6stringRK4list", ""},
    {"get_linked_js(baseobj)", "list", Visibility::Public, Attribute::Static,
     "__ZN6engine9script_js13get_linked_jsERK7baseobj", ""},
    {"unlink_js(baseobj)", "bool", Visibility::Public, 0, "__ZN6engine9script_js9unlink_jsERK7baseobj", ""},
    {"export_instance(baseobj, string)", "bool", Visibility::Public, 0,
     "__ZN6engine9script_js15export_instanceEP7baseobjRK6string", ""},
    {"___debug_port___setter(uint16)", "void", Visibility::Private, 0, "__ZN6engine9script_js10debug_portEt", ""},
    {"execute(string, list)", "var", Visibility::Public, 0, "__ZN6engine9script_js7executeERK6stringRK4list", ""},
    {"do_strings(list, list, bool)", "var", Visibility::Public, 0, "__ZN6engine9script_js10do_stringsERK4listRK4listb",
     ""},
    {"unlink_all()", "uint32", Visibility::Public, 0, "__ZN6engine9script_js10unlink_allEv", ""},
};

TEST(ScriptJs, PassesTheObjectOfItsInspectingMethodsByConstantReference) {
    for (const MemberRow& row : kScriptJsDepartures) class_facts::expectMember(scriptJs(), row);
    EXPECT_EQ(scriptJs()->vTableGetter->engineSymbol, "__ZN6engine9script_js23___get_script_js_vTableEv");
}

TEST(ScriptJs, MarksExactlyItsConstantAndStaticMembers) {
    std::set<std::string> constant;
    std::set<std::string> statics;
    for (const auto& [name, method] : scriptJs()->methodsByName) {
        if (method->has(Attribute::Constant)) constant.insert(method->getSignature());
        if (method->has(Attribute::Static) && !method->has(Attribute::Generated)) statics.insert(method->getSignature());
        // Exactly the constant members' symbols are those of const members.
        EXPECT_EQ(method->engineSymbol.starts_with("__ZNK"), method->has(Attribute::Constant)) << name;
    }
    EXPECT_EQ(constant, (std::set<std::string>{"has_js_object(baseobj)", "get_js_type_name(baseobj)",
                                               "get_js_property(baseobj, string)", "get_linked_objects()"}));
    EXPECT_EQ(statics, std::set<std::string>{"get_linked_js(baseobj)"});
}

TEST(ScriptJs, OverloadsByTheNumberOfParameters) {
    const std::map<std::string, std::vector<size_t>> expected = {
        {"export_global_method", {1, 2}}, {"export_class_method", {2, 3}}, {"do_file", {1, 2, 3}},
        {"do_files", {1, 2, 3}},          {"do_string", {1, 2, 3}},        {"do_strings", {1, 2, 3}},
        {"execute", {2, 1}},              {"set_js_property", {3, 4}}};
    for (const auto& [name, counts] : expected) {
        std::vector<size_t> found;
        const auto [begin, end] = scriptJs()->methodsByName.equal_range(name);
        for (auto it = begin; it != end; ++it) found.push_back(it->second->arguments.size());
        EXPECT_EQ(found, counts) << name;
    }
}

TEST(ScriptJs, PassesControlIntoScriptCodeWhereItRunsJavaScript) {
    std::set<std::string> flagged;
    for (const auto& [name, method] : scriptJs()->methodsByName) {
        if (method->entersScript != 0) flagged.insert(name);
    }
    EXPECT_EQ(flagged, (std::set<std::string>{"do_file", "do_files", "do_string", "do_strings", "execute", "call_js",
                                              "___aconstructor", "on_error", "on_debugging_state_changed"}));
}

TEST(ScriptJs, RaisesItsEventsAsMembersInTheSlotsAfterStobjs) {
    const object_model::MethodPtr error = member("on_error(string, string)");
    const object_model::MethodPtr changed = member("on_debugging_state_changed(uint32, uint32)");
    ASSERT_TRUE(error);
    ASSERT_TRUE(changed);
    EXPECT_EQ(error->vTableOffset, 32u);
    EXPECT_EQ(changed->vTableOffset, 40u);
    EXPECT_EQ(scriptJs()->vTableTail, 48u);
    EXPECT_EQ(error->engineSymbol, "__ZN6engine9script_js8on_errorERK6stringRK6string");
    EXPECT_EQ(changed->engineSymbol, "__ZN6engine9script_js26on_debugging_state_changedEjj");
    for (const auto& event : {error, changed}) {
        EXPECT_FALSE(event->has(Attribute::Static));
        EXPECT_NE(library().findGlobalEvent(event->getSignature()), event);
    }
    EXPECT_EQ(changed->documentation, "");
    for (const object_model::Argument& argument : changed->arguments) {
        EXPECT_EQ(argument.documentation, "One of debugging_* constants") << argument.name;
    }
}

TEST(ScriptJs, DocumentsTheParametersOfExportingAndRunning) {
    const std::set<std::string> documented = {
        "method_name_or_signature", "alias", "instantiatable", "filename", "as_module", "filenames", "aliases",
        "code", "codes", "function_name", "args", "or_add", "message", "stack", "old_value", "new_value"};
    for (const auto& [name, method] : scriptJs()->methodsByName) {
        for (const object_model::Argument& argument : method->arguments) {
            EXPECT_EQ(argument.documentation.empty(), documented.count(argument.name) == 0)
                << method->getSignature() << " " << argument.name;
        }
        if (name.starts_with("___")) {
            EXPECT_EQ(method->documentation, "") << method->getSignature();
        }
    }
}

TEST(ScriptJs, NamesItsDebuggingStates) {
    const std::map<std::string, uint32_t> expected = {
        {"debugging_off", 0}, {"debugging_ready", 1}, {"debugging_active", 2}};
    std::map<std::string, uint32_t> states;
    for (const auto& [name, constant] : scriptJs()->constants) {
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        EXPECT_NE(constant->documentation.find("debugging_state"), std::string::npos) << name;
        states.emplace(name, constant->value.toUInt32());
    }
    EXPECT_EQ(states, expected);
}

}  // namespace
