// The root declaration: the built-in type names, aliases and ids, the global constants and
// functions, and one declaration call per type, in the order that every class follows its
// superclasses; the process's registry is made from them.
#include "compiler/type_library/root_declarations.h"

#include <boost/property_tree/ptree.hpp>
#include <numbers>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/global_functions.h"
#include "compiler/type_library/stdlib_text.h"
#include "compiler/type_library/type_slots.h"
#include "core/color_text.h"
#include "core/var.h"

namespace type_library {
namespace {

struct AliasRow {
    const char* alias;
    const char* type;
};

// Further names of built-in types; "object" stands for stobj, not for the root baseobj.
constexpr AliasRow kAliases[] = {
    {"int", "int32"},   {"uint", "uint32"},    {"float", "real32"}, {"real", "real32"}, {"double", "real64"},
    {"colour", "color"}, {"variant", "var"}, {"vert", "vertex"},  {"object", "stobj"},
};

struct IdRow {
    const char* type;
    uint64_t id;
};

// The ids of the built-in types that are not classes: the top four bits give the group (0x8
// bool and pointers, 0x9 reals, 0xA signed and 0xB unsigned integers, 0xC value and special
// types), the low bits the width in bytes of a number or else the kind.
constexpr IdRow kTypeIds[] = {
    {"void", 0},
    {"__call_stack_point", 0xC00000000000001E},
    {"__charptr", 0x800000000000001F},
    {"__delayed_call", 0xC00000000000001D},
    {"__voidptr", 0x8000000000000020},
    {"__vtableptr", 0x8000000000000021},
    {"bool", 0x8000000000000001},
    {"int8", 0xA000000000000001},
    {"int16", 0xA000000000000002},
    {"int32", 0xA000000000000004},
    {"int64", 0xA000000000000008},
    {"uint8", 0xB000000000000001},
    {"uint16", 0xB000000000000002},
    {"uint32", 0xB000000000000004},
    {"uint64", 0xB000000000000008},
    {"real32", 0x9000000000000004},
    {"real64", 0x9000000000000008},
    {"color", 0xC000000000000010},
    {"data", 0xC000000000000011},
    {"datetime", 0xC000000000000012},
    {"mat4", 0xC000000000000013},
    {"quat", 0xC000000000000014},
    {"transform", 0xC00000000000001B},
    {"string", 0xC00000000000000D},
    {"uuid", 0xC000000000000015},
    {"var", 0xC00000000000001C},
    {"vec2", 0xC000000000000016},
    {"vec3", 0xC000000000000017},
    {"vec4", 0xC000000000000018},
    {"vertex", 0xC000000000000019},
    {"xml_node", 0xC00000000000001A},
    {"list", 0xC00000000000000E},
    {"map", 0xC00000000000000F},
};

constexpr ConstantDecl kGlobalConstants[] = {
    {"pi", "real64", ValueDecl::ofReal(std::numbers::pi), "Value of pi."},
    {"radians_to_degrees", "real64", ValueDecl::ofReal(180.0 / std::numbers::pi),
     "Multiply vector or scalar radians by this to convert to degrees."},
    {"degrees_to_radians", "real64", ValueDecl::ofReal(std::numbers::pi / 180.0),
     "Multiply vector or scalar degrees by this to convert to radians."},
    {"axis_x", "uint32", ValueDecl::ofUnsigned(0),
     "Aliases to 0, is the index of the X axis, use to make script more obvious."},
    {"axis_y", "uint32", ValueDecl::ofUnsigned(1),
     "Aliases to 1, is index of the Y axis, use to make script more obvious."},
    {"axis_z", "uint32", ValueDecl::ofUnsigned(2),
     "Aliases to 2, is the index of the Z axis, use to make script more obvious."},
    {"element_x", "uint32", ValueDecl::ofUnsigned(0),
     "Aliases to 0, is the index of the X element of a vec3, use to make script more obvious."},
    {"element_y", "uint32", ValueDecl::ofUnsigned(1),
     "Aliases to 1, is index of the Y element of a vec3, use to make script more obvious."},
    {"element_z", "uint32", ValueDecl::ofUnsigned(2),
     "Aliases to 2, is the index of the Z element of a vec3, use to make script more obvious."},
    {"gravity", "real32", ValueDecl::ofReal(9.80665f), "Acceleration of gravity on Earth in m/s\\ :sup:`2`."},
};

// The declaration of each type that has one so far; the others are declared by name only. A name
// declared twice keeps its first declaration (the declaration tests refuse a second).
std::unordered_map<std::string_view, const TypeDecl*> declarationsByName() {
    std::unordered_map<std::string_view, const TypeDecl*> byName;
    for (const TypeDecl* declaration : typeDeclarations()) byName.emplace(declaration->name, declaration);
    return byName;
}

TypeLibraryImpl::EngineEntries engineEntries() {
    TypeLibraryImpl::EngineEntries entries;
    // Type names, then the aliases and every type name in the name map (an alias would win over
    // an equal type name; the built-in ones have none in common).
    for (const TypeSlot& slot : typeSlots()) entries.types.emplace(slot.name, slot.type);
    for (const AliasRow& row : kAliases) entries.names.emplace(row.alias, slotType(row.type));
    for (const auto& entry : entries.types) entries.names.insert(entry);

    for (const IdRow& row : kTypeIds) entries.ids.emplace_back(slotType(row.type), row.id);

    for (const ConstantDecl& row : kGlobalConstants) {
        const object_model::TypePtr& type = slotType(row.type);
        entries.constants.emplace(row.name, std::make_shared<object_model::Constant<object_model::Compiler>>(
                                                row.name, type, makeConstantValue(row.value, type->kind),
                                                row.documentation));
    }

    // The global functions in declaration order: the overloads of a name keep it.
    for (const auto run : {publicGlobalFunctions(), runtimeHookFunctions(), testSupportFunctions()}) {
        for (const MethodDecl& row : run) entries.functions.emplace(row.name, makeGlobalFunction(row));
    }
    return entries;
}

// The colour type's constants for reading colour texts ("color::red"): the values are the
// declared constants' own.
core::ColorConstants colorConstants() {
    core::ColorConstants table;
    for (const auto& [name, constant] : slotClass("color")->constants) {
        table.emplace(name, std::shared_ptr<const core::Var>(constant, &constant->value));
    }
    return table;
}

// One declaration per type but void, superclasses first (the property check of a class looks
// its names up through the chain), with the numbers written in the rows: no layout tree; then
// colour texts can name the colour constants.
void declareEngineTypes() {
    const auto declarations = declarationsByName();
    const boost::property_tree::ptree noLayoutTree;
    for (const TypeSlot& slot : typeSlots()) {
        if (slot.name == "void") continue;
        if (const auto found = declarations.find(slot.name); found != declarations.end()) {
            declareType(*found->second, false, noLayoutTree);
        }
    }
    core::setColorConstantProvider(&colorConstants);
}

}  // namespace

std::vector<const TypeDecl*> typeDeclarations() {
    std::vector<const TypeDecl*> all;
#define KESTRO_TAKE_UNIT(name) \
    for (const TypeDecl& declaration : units::name) all.push_back(&declaration);
    KESTRO_DECLARATION_UNITS(KESTRO_TAKE_UNIT)
#undef KESTRO_TAKE_UNIT
    return all;
}

const TypeLibraryImpl::EngineDeclarations& engineDeclarations() {
    static constexpr TypeLibraryImpl::EngineDeclarations kDeclarations{&engineEntries, &declareEngineTypes,
                                                                       &renderEngineStdLib};
    return kDeclarations;
}

TypeLibraryImpl& TypeLibraryImpl::processLibrary() {
    static TypeLibraryImpl library(engineDeclarations());
    return library;
}

}  // namespace type_library
