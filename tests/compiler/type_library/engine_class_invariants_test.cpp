// Every declared engine class (baseobj and the classes below it) against the engine's rules, one
// case per class: each engine symbol, read back through the demangler, names the member's owner,
// the member (or the constructor or destructor), the parameter types as the engine passes them and
// the const mark exactly where the record asks for it; events sit in slots of their own inside the
// class's part of the virtual table, fields inside the class's part of the object; accessors and
// the vTable getter are where the properties and the class look for them. A class's own
// departures are in its test under engine/; what every value type keeps is in
// declaration_invariants_test.cpp.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/declaration.h"
#include "compiler/type_library/root_declarations.h"
#include "compiler/type_library/type_library.h"
#include "compiler/type_library/type_slots.h"
#include "core/memory_management.h"

namespace {

using object_model::ClassPtr;
using object_model::MethodPtr;
using type_library::TypeDecl;
namespace Attribute = object_model::MethodAttribute;
namespace ClassFlag = type_library::ClassFlag;

type_library::TypeLibraryImpl& library() { return type_library::TypeLibraryImpl::processLibrary(); }

bool isObject(std::string_view typeName) {
    const object_model::TypePtr type = library().findType(std::string(typeName));
    return type && type->kind == object_model::TypeKind::Object;
}

// How the engine's C++ spells a parameter of a script type: scalars as themselves, the virtual
// table as a pointer to constant words, an object by pointer, any other value by constant
// reference or, where the engine takes it so, by value.
std::string spelled(std::string_view typeName, bool byValue) {
    static const std::map<std::string_view, std::string_view> kScalars = {
        {"bool", "bool"},          {"int8", "signed char"},       {"uint8", "unsigned char"},
        {"int16", "short"},        {"uint16", "unsigned short"},  {"int32", "int"},
        {"uint32", "unsigned int"}, {"int64", "long long"},       {"uint64", "unsigned long long"},
        {"real32", "float"},       {"real64", "double"},          {"__vtableptr", "unsigned long long const*"},
        {"__voidptr", "void const*"}, {"__charptr", "char const*"},
    };
    if (const auto found = kScalars.find(typeName); found != kScalars.end()) return std::string(found->second);
    const std::string qualified = "engine::" + std::string(typeName);
    if (isObject(typeName)) return qualified + "*";
    return byValue ? qualified : qualified + " const&";
}

// The demangled text that the rule gives a method record of `className` (empty for a function of
// the engine's namespace).
std::string expectedDemangled(const object_model::Method<object_model::Compiler>& method, std::string_view className) {
    std::string text = className.empty() ? "engine::" : "engine::" + std::string(className) + "::";
    const std::string& name = method.name;
    const bool getter = name.ends_with("___getter");
    const bool setter = name.ends_with("___setter");
    if (name == "___aconstructor" || name == "___bconstructor") {
        text += className;
    } else if (name == "___destructor" || name == "___cleanup") {
        text += "~" + std::string(className);
    } else if (getter || setter) {
        text += name.substr(3, name.size() - 3 - 9);  // the property's own name
    } else {
        text += name;
    }
    text += "(";
    const bool variadic = method.has(Attribute::Variadic);
    for (size_t i = 0; i < method.arguments.size(); ++i) {
        if (i > 0) text += ", ";
        const object_model::TypePtr type = method.arguments[i].type.lock();
        const std::string name = type ? type->getName() : "<gone>";
        if (variadic && i + 1 == method.arguments.size()) {
            // The repeated values come as a count and a pointer to the first.
            text += "unsigned int, " + (isObject(name) ? "engine::" + name + "**" : "engine::" + name + "*");
        } else {
            text += spelled(name, setter);
        }
    }
    text += ")";
    if (method.has(Attribute::Constant) || getter) text += " const";
    return text;
}

// The parameter types of a demangled text without their spelling ("engine::stobj const&" and
// "engine::stobj*" are both "stobj"), to compare a departure's parameters with its record.
std::vector<std::string> bareParameters(std::string_view demangled) {
    std::vector<std::string> bare;
    const size_t open = demangled.find('(');
    const size_t close = demangled.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close <= open + 1) return bare;
    std::string_view list = demangled.substr(open + 1, close - open - 1);
    while (!list.empty()) {
        const size_t comma = list.find(", ");
        std::string part(list.substr(0, comma));
        for (const std::string_view strip : {" const&", " const*", "*", "&"}) {
            if (part.ends_with(strip)) part.erase(part.size() - strip.size());
        }
        if (part.starts_with("engine::")) part.erase(0, 8);
        bare.push_back(part);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 2);
    }
    return bare;
}

std::vector<std::string> bareParameters(const object_model::Method<object_model::Compiler>& method) {
    std::vector<std::string> bare;
    for (const object_model::Argument& argument : method.arguments) {
        const object_model::TypePtr type = argument.type.lock();
        const std::string name = type ? type->getName() : "<gone>";
        if (method.has(Attribute::Variadic) && &argument == &method.arguments.back()) bare.push_back("unsigned int");
        bare.push_back(std::string(bareParameters("f(" + spelled(name, false) + ")").at(0)));
    }
    return bare;
}

// --- the cases: one per declared engine class ---

struct EngineClass {
    const TypeDecl* declaration;
};

[[maybe_unused]] void PrintTo(const EngineClass& engineClass, std::ostream* out) {
    *out << engineClass.declaration->name;
}

std::vector<EngineClass> engineClasses() {
    std::vector<EngineClass> all;
    const ClassPtr root = type_library::slotClass("baseobj");
    for (const TypeDecl* declaration : type_library::typeDeclarations()) {
        for (ClassPtr walk = type_library::slotClass(declaration->name); walk; walk = walk->getSuperclass()) {
            if (walk == root) {
                all.push_back({declaration});
                break;
            }
        }
    }
    return all;
}

class EngineClasses : public testing::TestWithParam<EngineClass> {
protected:
    const TypeDecl& row() const { return *GetParam().declaration; }
    ClassPtr declared() const { return library().findType(row().name)->getClass(); }
    bool globalEvents() const { return (row().flags & ClassFlag::GlobalEvents) != 0; }
};

TEST_P(EngineClasses, SymbolsReadBackAsTheirRecords) {
    const ClassPtr own = declared();
    for (const auto& [name, method] : own->methodsByName) {
        SCOPED_TRACE(method->getSignature());
        EXPECT_EQ(method->getOwner(), own);
        if (method->has(Attribute::Removed)) {
            EXPECT_EQ(method->engineSymbol, "");
            continue;
        }
        const bool global = globalEvents() && method->has(Attribute::EventDeclaration);
        const std::string expected = expectedDemangled(*method, global ? std::string_view() : row().name);
        const std::string demangled = core::demangle(method->engineSymbol.substr(1).c_str());
        if (demangled == expected) continue;
        // A departure the class's row gives: still the member of its owner, of the same
        // parameter types and const mark, only passed otherwise.
        EXPECT_EQ(demangled.substr(0, demangled.find('(')), expected.substr(0, expected.find('('))) << demangled;
        EXPECT_EQ(bareParameters(demangled), bareParameters(*method)) << demangled;
        EXPECT_EQ(demangled.ends_with(" const"), expected.ends_with(" const")) << demangled;
    }
}

TEST_P(EngineClasses, EventsHaveSlotsOfTheirOwnInTheClassPart) {
    const ClassPtr own = declared();
    const ClassPtr base = own->getSuperclass();
    const uint64_t first = base ? base->vTableTail : 0;
    std::set<uint64_t> slots;
    for (const auto& [name, method] : own->methodsByName) {
        if (!method->has(Attribute::EventDeclaration)) {
            EXPECT_EQ(method->vTableOffset, 0u) << method->getSignature();
            continue;
        }
        SCOPED_TRACE(method->getSignature());
        EXPECT_EQ(method->has(Attribute::Static), globalEvents());
        if (method->has(Attribute::Removed)) {
            EXPECT_EQ(method->vTableOffset, 0u);
            EXPECT_EQ(method->entersScript, 0u);
        } else {
            EXPECT_EQ(method->entersScript, 1u);
            EXPECT_GE(method->vTableOffset, first);
            EXPECT_LT(method->vTableOffset, own->vTableTail);
            EXPECT_EQ(method->vTableOffset % 8, 0u);
            EXPECT_TRUE(slots.insert(method->vTableOffset).second) << "a slot given twice";
        }
        if (globalEvents()) {
            EXPECT_EQ(library().findGlobalEvent(method->getSignature()), method) << "not registered";
        }
    }
    if (base) {
        EXPECT_GE(own->vTableTail, base->vTableTail);
    }
}

TEST_P(EngineClasses, FieldsLieInTheClassPart) {
    const ClassPtr own = declared();
    const ClassPtr base = own->getSuperclass();
    const uint64_t first = base ? base->size : 0;
    EXPECT_GE(own->size, first);
    for (const auto& [name, property] : own->properties) {
        if (property->accessorOnly || !property->removalText.empty()) {
            EXPECT_EQ(property->index, 0u) << name;
            continue;
        }
        EXPECT_GE(property->index, first) << name;
        EXPECT_LT(property->index, own->size) << name;
    }
}

TEST_P(EngineClasses, AccessorsAndTheVTableGetterAreWhereTheyAreLookedFor) {
    const ClassPtr own = declared();
    for (const auto& [name, property] : own->properties) {
        for (const std::string& signature : {property->getterSignature, property->setterSignature}) {
            if (signature.empty()) continue;
            const MethodPtr accessor = own->findMethod(signature, object_model::ChainMode::OwnOnly);
            ASSERT_TRUE(accessor) << name << ": " << signature;
            EXPECT_EQ(accessor->visibility, object_model::Visibility::Private) << signature;
        }
    }
    if (row().flags & ClassFlag::VTableGetter) {
        ASSERT_TRUE(own->vTableGetter);
        EXPECT_EQ(own->vTableGetter->name, "___get_" + own->name + "_vTable");
        EXPECT_EQ(own->vTableGetter->visibility, object_model::Visibility::Hidden);
        EXPECT_FALSE(own->vTableGetter->getOwner());
        EXPECT_EQ(own->vTableGetter->attributes, Attribute::Generated | Attribute::DoNotTrace);
        EXPECT_EQ(core::demangle(own->vTableGetter->engineSymbol.substr(1).c_str()),
                  "engine::" + own->name + "::" + own->vTableGetter->name + "()");
        EXPECT_FALSE(own->findMethod(own->vTableGetter->name + "()", object_model::ChainMode::OwnOnly));
    }
}

// The classes' properties shadow nothing of their superclasses, so building the library reported
// nothing for them (checking again reports the same findings).
TEST_P(EngineClasses, PropertiesShadowNothing) { EXPECT_TRUE(declared()->checkProperties()); }

INSTANTIATE_TEST_SUITE_P(Library, EngineClasses, testing::ValuesIn(engineClasses()),
                         [](const testing::TestParamInfo<EngineClass>& info) {
                             return std::string(info.param.declaration->name);
                         });

// The sweep covers the classes every script class stands on, and no removed class (which stands
// outside the class tree).
TEST(EngineClassSweep, CoversTheDeclaredEngineClasses) {
    std::set<std::string> covered;
    for (const EngineClass& engineClass : engineClasses()) covered.insert(engineClass.declaration->name);
    for (const char* name : {"baseobj", "stobj", "visobj", "group", "style", "modifier", "blendmode", "key", "tween",
                             "accelerometer", "compass", "gps", "sensors", "finger", "hand", "io", "timer",
                             "tuning", "window", "program", "system", "metrics", "open_vr", "realsense_camera",
                             "email", "network_name_resolver", "http", "tcp_base", "tcp_client", "tcp_server",
                             "tcp_socket", "udp", "websocket", "protocol", "oauth", "native_control",
                             "native_browser", "native_image", "native_maps", "native_text_edit", "native_menu_item",
                             "native_menu", "file_dialog", "native_video", "native_fullscreen_video", "native_webcam",
                             "database", "database_sqlite", "external_function", "logger", "log_listener", "jsobj",
                             "script_js", "permissions", "process", "resources", "resource_listener",
                             "check_recache_guard", "qzvfile", "animator", "animator_ik", "animation_player",
                             "animation_blendspace", "animation_group", "animation_selector", "animation_attachment",
                             "animation_lookat", "animation_elbow", "animation_knees_pelvis", "animation_twist",
                             "animation_two_joint", "animation_script_ik", "animation_builder", "animation_map",
                             "animation_timeline", "skeleton", "audio", "audio_3d", "audio_recorder",
                             "streaming_audio_common", "streaming_audio", "streaming_audio_3d", "image_buffer",
                             "barcode_filter", "display_2d", "image_source", "qrcode_filter", "webcam_source",
                             "lottie_source", "texture_buffer", "texture_2d", "uniform", "uniform_float",
                             "uniform_float2", "uniform_float3", "uniform_float4", "uniform_matrix",
                             "uniform_texture", "bluetooth_common", "bluetooth_device_common", "ble", "ble_device",
                             "ble_service", "ble_characteristic", "btc", "btc_device", "btc_socket",
                             "ibeacon_listener", "ibeacon", "advertising", "nfc", "nfc_device", "serial_port",
                             "wifi", "primitive", "line", "quad", "box", "sphere", "capsule", "plane", "axes",
                             "image", "image_rect", "image_reflected", "image_rect_reflected", "image_slicer",
                             "sprite", "lite_html", "effect", "camera", "light", "mesh", "material", "model",
                             "render_target", "streaming_texture", "particle", "sky_dome", "path_2d", "shape", "text",
                             "text_edit"}) {
        EXPECT_EQ(covered.count(name), 1u) << name;
    }
    EXPECT_EQ(covered.count("file_open_dialog"), 0u);
}

// Every engine class of the slot list has its declaration: no class that scripts can name is left
// with only its name and superclass. The removed classes stand outside the tree and keep their note.
TEST(EngineClassSweep, LeavesNoSlotABareClass) {
    std::set<std::string_view> declaredNames;
    for (const TypeDecl* declaration : type_library::typeDeclarations()) declaredNames.insert(declaration->name);
    const ClassPtr root = type_library::slotClass("baseobj");
    size_t engineSlots = 0;
    for (const type_library::TypeSlot& slot : type_library::typeSlots()) {
        const ClassPtr own = slot.type->getClass();
        bool belowRoot = false;
        for (ClassPtr walk = own; walk && !belowRoot; walk = walk->getSuperclass()) belowRoot = walk == root;
        if (!belowRoot) continue;
        ++engineSlots;
        EXPECT_EQ(declaredNames.count(slot.name), 1u) << slot.name;
        // A bare class was never filled: it has no layout.
        EXPECT_GT(library().findType(std::string(slot.name))->getClass()->size, 0u) << slot.name;
    }
    EXPECT_EQ(engineSlots, engineClasses().size());
}

}  // namespace
