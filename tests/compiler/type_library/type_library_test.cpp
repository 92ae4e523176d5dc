/*
 * Pins down the contents and behaviour of the engine's built-in type registry: names, aliases,
 * ids, class chains, constants, layouts, global functions and their symbols. The tests reach it
 * through library(), one registry shared by the whole process, so whatever a test registers or
 * changes stays visible to the tests after it until reset() is called. Tests that write to the
 * registry therefore end with a reset, and some check that the reset gives back the declared
 * state. The later tests let reader threads look entries up while others register new ones, then
 * check that visitors may call back into the registry and that build steps belong to the owner
 * thread.
 */
#include "compiler/type_library/type_library.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/root_declarations.h"
#include "compiler/type_library/type_slots.h"
#include "core/color_text.h"
#include "core/var.h"
#include "script_reports.h"

namespace {

using object_model::ClassPtr;
using object_model::TypePtr;
namespace Kind = object_model::TypeKind;
namespace Attribute = object_model::MethodAttribute;

// The process's one library (declared at most once per test program).
type_library::TypeLibraryImpl& library() { return type_library::TypeLibraryImpl::processLibrary(); }

// These four turn a Var into a plain C++ number, so that the expectations compare numbers and not
// variants. The kind the Var holds is lost on the way, which is why the tests check value.type()
// separately where the kind matters.
double toReal64(const core::Var& value) { return core::cast::to<double>(value, false); }
float toReal32(const core::Var& value) { return core::cast::to<float>(value, false); }
int64_t toInt64(const core::Var& value) { return core::cast::to<int64_t>(value, false); }
uint64_t toUInt64(const core::Var& value) { return core::cast::to<uint64_t>(value, false); }

// Resolves aliases as well as names and gives a null pointer for a name that isn't registered.
// typeClass dereferences the result directly, so it may only be called with a registered name.
TypePtr type(const std::string& name) { return library().findType(name); }
ClassPtr typeClass(const std::string& name) { return type(name)->getClass(); }

// Returns the keys in the container's own iteration order. The expected lists are compared element
// by element, so they have to be written in that order too.
std::vector<std::string> keys(const auto& map) {
    std::vector<std::string> names;
    for (const auto& entry : map) names.push_back(entry.first);
    return names;
}

// The two sizes differ by the aliases: 203 names in types() less 194 in typeMap() leaves 9, the
// number of alias pairs listed in the next test. A new built-in type changes both numbers, a new
// alias only the first.
TEST(TypeLibrary, RegistersEveryBuiltInNameAliasIdAndConstant) {
    EXPECT_EQ(library().typeMap().size(), 194u);
    EXPECT_EQ(library().types().size(), 203u);
    EXPECT_EQ(library().typeIds().size(), 33u);
    EXPECT_EQ(library().globalConstants().size(), 10u);
    EXPECT_EQ(type_library::TypeLibraryImpl::instance(), &library());
    EXPECT_EQ(library().typeMap().count("int"), 0u) << "aliases stay out of the type map";
}

TEST(TypeLibrary, AliasesLeadToTheSameTypeAsTheirNames) {
    const std::vector<std::pair<std::string, std::string>> aliases = {
        {"int", "int32"},    {"uint", "uint32"},   {"float", "real32"}, {"real", "real32"}, {"double", "real64"},
        {"colour", "color"}, {"variant", "var"},   {"vert", "vertex"},  {"object", "stobj"},
    };
    for (const auto& [alias, name] : aliases) {
        // Stops at an unknown alias first, because two failed lookups would both be null and
        // compare equal on the next line.
        ASSERT_TRUE(type(alias)) << alias;
        EXPECT_EQ(type(alias), type(name)) << alias;
    }
    // "object" is the one alias whose wording might suggest the root of the hierarchy, yet it
    // leads to stobj, a class below baseobj.
    EXPECT_NE(type("object"), type("baseobj"));
    // The last digit of these ids is the width in bytes and the leading digit the group: int32 is
    // 4 bytes in group 0xA, real32 is 4 bytes in group 0x9.
    EXPECT_EQ(type("int32"), library().findTypeById(0xA000000000000004));
    EXPECT_EQ(type("real"), library().findTypeById(0x9000000000000004));
}

TEST(TypeLibrary, BuiltInIdsFollowGroupAndWidthOrKind) {
    const std::vector<std::pair<std::string, uint64_t>> ids = {
        {"void", 0},
        {"bool", 0x8000000000000001},
        {"__charptr", 0x800000000000001F},
        {"__vtableptr", 0x8000000000000021},
        {"int8", 0xA000000000000001},
        {"uint64", 0xB000000000000008},
        {"real64", 0x9000000000000008},
        {"string", 0xC00000000000000D},
        {"transform", 0xC00000000000001B},
        {"xml_node", 0xC00000000000001A},
        {"__delayed_call", 0xC00000000000001D},
        {"list", 0xC00000000000000E},
        {"map", 0xC00000000000000F},
    };
    // Checks both directions, since the id is kept in the type and the type is also filed under
    // the id. For void this means that a lookup of id 0 finds a type and is no miss.
    for (const auto& [name, id] : ids) {
        EXPECT_EQ(type(name)->id, id) << name;
        EXPECT_EQ(library().findTypeById(id), type(name)) << name;
    }
    // Class ids come from the object model (0, the id of void, until a project is built, which
    // depends on the order of this process's tests): never one of the other built-in ids.
    for (const auto& [name, id] : ids) {
        // void has to be left out: before a build stobj has the id 0 as well, so the comparison
        // would fail for a valid state.
        if (id == 0) continue;
        EXPECT_NE(type("stobj")->id, id) << name;
    }
    EXPECT_EQ(library().getBuiltinType(Kind::Void), type("void"));
    EXPECT_EQ(library().getBuiltinType(Kind::Transform), type("transform"));
}

TEST(TypeLibrary, NamesIterateInByteOrder) {
    std::vector<std::string> names;
    library().forEachType([&](const std::string& name, const TypePtr&) { names.push_back(name); });
    ASSERT_EQ(names.size(), 203u);
    // std::string compares by byte value. An underscore (0x5F) sorts before the lower-case letters
    // (from 0x61), so "__vtableptr" comes before "accelerometer", and a name that is a prefix of
    // another comes first, as "fmod_audio" does.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    const auto position = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_LT(position("__vtableptr"), position("accelerometer"));
    EXPECT_LT(position("fmod_audio"), position("fmod_audio_3d"));
    // An empty visitor isn't skipped quietly: calling an empty std::function throws, and the
    // exception reaches the caller.
    EXPECT_THROW(library().forEachType({}), std::bad_function_call);
}

TEST(TypeLibrary, SlotsLinkClassesToSuperclassesAndTypes) {
    // Walks from the direct superclass up to the root. The class itself is not in the list, so a
    // class without a superclass would give an empty one.
    const auto chain = [](const std::string& name) {
        std::vector<std::string> names;
        for (ClassPtr at = typeClass(name)->getSuperclass(); at; at = at->getSuperclass()) names.push_back(at->name);
        return names;
    };
    EXPECT_EQ(chain("box"), (std::vector<std::string>{"primitive", "visobj", "stobj", "baseobj"}));
    EXPECT_EQ(chain("text_edit"), (std::vector<std::string>{"text", "visobj", "stobj", "baseobj"}));
    EXPECT_EQ(chain("animation_attachment"), (std::vector<std::string>{"animator_ik", "animator", "stobj", "baseobj"}));
    // Having no superclass is not special to baseobj: scalars, var, raw pointers and removed
    // classes also have a class record that stands alone.
    for (const char* rootless : {"baseobj", "texture", "webcam", "int32", "var", "__voidptr"}) {
        EXPECT_FALSE(typeClass(rootless)->getSuperclass()) << rootless;
    }
    // Both containers carry exactly one element type, var, when written without one. For map this
    // is also a single entry, not a pair for key and value.
    for (const char* container : {"list", "map"}) {
        ASSERT_EQ(type(container)->getElementTypes().size(), 1u);
        EXPECT_EQ(type(container)->getElementTypes()[0], type("var"));
    }
    EXPECT_TRUE(type("vec2")->getElementTypes().empty());
    size_t underscored = 0;
    size_t classes = 0;
    // Goes over the slot table itself and not a list of names, so a type added there is checked
    // without touching this test. Name, class and type must agree in both directions: slot to type
    // to class, and class back to type.
    for (const type_library::TypeSlot& slot : type_library::typeSlots()) {
        const ClassPtr slotClass = slot.type->getClass();
        EXPECT_EQ(slotClass->name, slot.name);
        EXPECT_EQ(slotClass->getType(), slot.type) << slot.name;
        // Visibility follows from the name alone: 2 with two leading underscores, 0 without. A
        // type that breaks this naming rule fails here.
        EXPECT_EQ(slotClass->visibility, slot.name.starts_with("__") ? 2u : 0u) << slot.name;
        // Adds a bool as 0 or 1. The five counted are __charptr, __voidptr, __vtableptr,
        // __delayed_call and __call_stack_point.
        underscored += slot.name.starts_with("__");
        classes += slot.type->kind == Kind::Object;
    }
    EXPECT_EQ(underscored, 5u);
    EXPECT_EQ(classes, 161u);
    // slotType knows real names only and throws on a miss, whereas findType("int") follows the
    // alias to int32.
    EXPECT_THROW(type_library::slotType("int"), std::out_of_range) << "aliases have no slot";
}

// The value is held as a double for each kind of constant. Nothing is lost by this, as a double
// represents every uint32 and every real32 exactly.
struct ConstantCase {
    const char* name;
    const char* type;
    double value;
};

TEST(TypeLibrary, GlobalConstants) {
    EXPECT_EQ(keys(library().globalConstants()),
              (std::vector<std::string>{"axis_x", "axis_y", "axis_z", "degrees_to_radians", "element_x", "element_y",
                                        "element_z", "gravity", "pi", "radians_to_degrees"}));
    // The values are compared exactly, without a tolerance. gravity is a real32, so the expected
    // number is the float nearest to 9.80665 widened to a double, 9.806650161743164; writing
    // 9.80665 here would fail.
    const std::vector<ConstantCase> cases = {
        {"pi", "real64", 3.141592653589793},       {"radians_to_degrees", "real64", 57.29577951308232},
        {"degrees_to_radians", "real64", 0.017453292519943295}, {"axis_x", "uint32", 0},
        {"axis_y", "uint32", 1},                   {"element_z", "uint32", 2},
        {"gravity", "real32", 9.806650161743164},
    };
    for (const ConstantCase& c : cases) {
        const object_model::ConstantPtr constant = library().findConstant(c.name);
        ASSERT_TRUE(constant) << c.name;
        EXPECT_EQ(constant->getType(), type(c.type)) << c.name;
        // The Var's own kind must match the declared type's kind. A pi stored as a real32 but
        // declared as real64 would be caught here even if its value still looked plausible.
        EXPECT_EQ(constant->value.type(), type(c.type)->kind) << c.name;
        EXPECT_EQ(toReal64(constant->value), c.value) << c.name;
        // The owner is a weak pointer to the class that holds the constant. It is unset for a
        // global constant, while the constants of a scalar class point back to their class.
        EXPECT_TRUE(constant->owner.expired()) << c.name;
    }
    EXPECT_EQ(library().findConstant("gravity")->documentation, "Acceleration of gravity on Earth in m/s\\ :sup:`2`.");
    // Compares the records, not their values: the two names must not share one constant object.
    // The line after shows that lookups are case-sensitive.
    EXPECT_NE(library().findConstant("axis_x"), library().findConstant("element_x"));
    EXPECT_FALSE(library().findConstant("PI"));
}

// The size is in bytes, and the constant names must be sorted, because they are compared with the
// keys of the class's constants in iteration order.
struct ScalarCase {
    const char* name;
    uint64_t size;
    std::vector<std::string> constants;
};

TEST(TypeLibrary, ScalarTypesHaveSizesAndLimitConstants) {
    const std::vector<std::string> integer = {"digits", "is_exact", "is_integer", "is_signed", "max", "min"};
    const std::vector<std::string> real = {"digits",     "digits10", "inf", "is_exact", "is_integer",
                                           "is_signed",  "max",      "min", "nan"};
    // There are three sets: integers have six limits, reals add digits10, inf and nan to make
    // nine, and bool has four, as it has no min or max.
    const std::vector<ScalarCase> cases = {
        {"bool", 1, {"digits", "is_exact", "is_integer", "is_signed"}},
        {"int8", 1, integer},   {"int16", 2, integer},  {"int32", 4, integer}, {"int64", 8, integer},
        {"uint8", 1, integer},  {"uint16", 2, integer}, {"uint32", 4, integer}, {"uint64", 8, integer},
        {"real32", 4, real},    {"real64", 8, real},
    };
    for (const ScalarCase& c : cases) {
        const ClassPtr scalar = typeClass(c.name);
        EXPECT_EQ(scalar->size, c.size) << c.name;
        EXPECT_EQ(scalar->alignment, 0u) << c.name;
        EXPECT_EQ(scalar->tailOffset, 0u) << c.name;
        EXPECT_EQ(keys(scalar->constants), c.constants) << c.name;
        for (const auto& [name, constant] : scalar->constants) {
            EXPECT_TRUE(constant->documentation.empty()) << c.name << "." << name;
            // The back link from constant to class must lead to this very class object, which a
            // constant shared between two scalar classes could not satisfy.
            EXPECT_EQ(constant->owner.lock(), scalar) << c.name << "." << name;
            EXPECT_EQ(constant->value.type(), constant->getType()->kind) << c.name << "." << name;
        }
        // Reads as "documentation is empty exactly when the type isn't bool". The name is wrapped
        // in a std::string because comparing two char pointers would compare addresses.
        EXPECT_EQ(scalar->documentation.empty(), std::string(c.name) != "bool") << c.name;
    }
    // Pins the length of the text rather than the text, so any edit of bool's documentation that
    // changes its length needs this number updated.
    EXPECT_EQ(typeClass("bool")->documentation.size(), 168u);
    EXPECT_FALSE(typeClass("bool")->findConstant("max"));
}

TEST(TypeLibrary, ScalarLimitsHoldTheirExactValues) {
    const auto constant = [](const char* typeName, const char* name) {
        return typeClass(typeName)->constants.at(name)->value;
    };
    // min and max are stored in the scalar's own kind, here Int8, but digits is an Int32 whatever
    // the type, as the check on uint64 further down shows.
    EXPECT_EQ(constant("int8", "max").type(), core::Var::Int8);
    EXPECT_EQ(toInt64(constant("int8", "max")), 127);
    EXPECT_EQ(toInt64(constant("int8", "min")), -128);
    EXPECT_EQ(toInt64(constant("int16", "min")), -32768);
    EXPECT_EQ(toInt64(constant("int64", "min")), INT64_MIN);
    EXPECT_EQ(constant("uint32", "min").type(), core::Var::UInt32);
    EXPECT_EQ(toUInt64(constant("uint32", "max")), 0xFFFFFFFFu);
    EXPECT_EQ(toUInt64(constant("uint64", "max")), UINT64_MAX);
    EXPECT_EQ(toInt64(constant("uint64", "digits")), 64);
    EXPECT_EQ(constant("uint64", "digits").type(), core::Var::Int32);
    EXPECT_EQ(toInt64(constant("bool", "digits")), 1);
    // digits counts the bits of the significand for reals, 24 for real32, whereas for uint64 it is
    // the full 64 bits. digits10 counts decimal digits.
    EXPECT_EQ(toInt64(constant("real32", "digits")), 24);
    EXPECT_EQ(toInt64(constant("real64", "digits10")), 15);
    for (const char* name : {"real32", "real64"}) EXPECT_TRUE(constant(name, "is_signed").toBool()) << name;
    for (const char* name : {"bool", "uint8", "uint16", "uint32", "uint64"}) {
        EXPECT_FALSE(constant(name, "is_signed").toBool()) << name;
    }

    // Compares bit patterns, because NaN is unequal to itself and EXPECT_EQ on the floats would
    // always fail for it. The pattern also fixes which NaN it is: 0x7FC00000 has all exponent bits
    // and the top fraction bit set, a quiet NaN.
    const auto bits32 = [&](const char* name) { return std::bit_cast<uint32_t>(toReal32(constant("real32", name))); };
    const auto bits64 = [&](const char* name) { return std::bit_cast<uint64_t>(toReal64(constant("real64", name))); };
    EXPECT_EQ(constant("real32", "max").type(), core::Var::Real32);
    EXPECT_EQ(bits32("inf"), 0x7F800000u);
    EXPECT_EQ(bits32("nan"), 0x7FC00000u);
    EXPECT_EQ(bits32("max"), 0x7F7FFFFFu);
    // min is the most negative finite value, not the smallest positive one that
    // std::numeric_limits<float>::min() gives: 0xFF7FFFFF is max, 0x7F7FFFFF, with the sign bit
    // set. The same holds for real64 below.
    EXPECT_EQ(bits32("min"), 0xFF7FFFFFu);
    EXPECT_EQ(bits64("inf"), 0x7FF0000000000000u);
    EXPECT_EQ(bits64("nan"), 0x7FF8000000000000u);
    EXPECT_EQ(bits64("max"), 0x7FEFFFFFFFFFFFFFu);
    EXPECT_EQ(bits64("min"), 0xFFEFFFFFFFFFFFFFu);
    EXPECT_TRUE(std::isnan(toReal64(constant("real64", "nan"))));
}

TEST(TypeLibrary, SpecialTypesArePrivateWithTheirLayoutAndMembers) {
    const ClassPtr point = typeClass("__call_stack_point");
    const ClassPtr delayed = typeClass("__delayed_call");
    EXPECT_EQ(point->size, 32u);
    EXPECT_EQ(point->alignment, 8u);
    EXPECT_EQ(point->tailOffset, 0u);
    EXPECT_EQ(delayed->size, 48u);
    EXPECT_TRUE(point->isPrivate && point->sealed);
    EXPECT_TRUE(delayed->isPrivate && delayed->sealed);
    for (const char* pointer : {"__charptr", "__voidptr", "__vtableptr"}) {
        const ClassPtr pointerClass = typeClass(pointer);
        EXPECT_EQ(pointerClass->size, 8u) << pointer;
        EXPECT_EQ(pointerClass->alignment, 0u) << pointer;
        EXPECT_TRUE(pointerClass->isPrivate) << pointer;
        EXPECT_FALSE(pointerClass->sealed) << pointer;
        EXPECT_TRUE(pointerClass->properties.empty() && pointerClass->methodsByName.empty()) << pointer;
    }
    EXPECT_EQ(typeClass("__voidptr")->documentation,
              "A pointer to raw memory or a function. Used in delayed calls and call stack.");

    // The fields add up: the embedded call-stack point ends where the delayed call does.
    const auto field = [](const ClassPtr& owner, const char* name) { return owner->properties.at(name); };
    // A property's index acts as a byte offset here. next is an 8-byte field at the end of a
    // 32-byte class, so it must start at 24.
    EXPECT_EQ(field(point, "next")->index + 8, point->size);
    EXPECT_EQ(field(delayed, "call_stack_point")->getType(), type("__call_stack_point"));
    // The embedded point takes 32 of the 48 bytes and ends the class, so it must start at 16.
    // Changing the size of __call_stack_point means changing that of __delayed_call as well.
    EXPECT_EQ(field(delayed, "call_stack_point")->index + point->size, delayed->size);
    EXPECT_EQ(field(point, "line_and_column")->getType(), type("uint64"));
    EXPECT_EQ(field(point, "file")->getOwner(), point);

    const auto head = point->findMethod("___register_stack_trace_head(__voidptr)", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(head);
    // The symbol follows the Itanium mangling, where each name is preceded by its length: 18 for
    // __call_stack_point, 28 for the method. The parameter is spelled PKv, a const void pointer,
    // so __voidptr in the signature stands for that in the symbol.
    EXPECT_EQ(head->engineSymbol, "__ZN6engine18__call_stack_point28___register_stack_trace_headEPKv");
    // An equality and not a bit test, so the method must have no other attribute besides Static.
    EXPECT_EQ(head->attributes, Attribute::Static);
    EXPECT_EQ(head->visibility, 0u);
    EXPECT_EQ(head->documentation, "Storage-based tracing");
    EXPECT_EQ(head->arguments.at(0).name, "head");
    EXPECT_EQ(point->methodsByName.size(), 5u);
    const auto allocate = delayed->findMethod("Allocate(uint64, uint64)", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(allocate);
    // The two uint64 parameters appear as "yy", unsigned long long in the mangling. The return
    // type is not part of such a symbol, hence the separate check below.
    EXPECT_EQ(allocate->engineSymbol, "__ZN6engine14__delayed_call8AllocateEyy");
    EXPECT_EQ(allocate->getReturnType(), type("__delayed_call"));
}

// A removed class stays in the type map, so looking up its name still succeeds and leads to the
// removal text. It has no size, superclass or methods, and code that takes a type from the
// registry has to expect such empty classes.
TEST(TypeLibrary, RemovedClassesCarryOnlyTheirNote) {
    for (const char* name : {"texture", "fingerprint_scanner", "http2", "locale_info", "webcam"}) {
        const ClassPtr removed = typeClass(name);
        EXPECT_FALSE(removed->removalText.empty()) << name;
        EXPECT_EQ(removed->size, 0u) << name;
        EXPECT_FALSE(removed->getSuperclass()) << name;
        EXPECT_TRUE(removed->methodsByName.empty()) << name;
        EXPECT_EQ(library().typeMap().count(name), 1u) << name;
    }
    EXPECT_EQ(typeClass("fingerprint_scanner")->removalText, "in 5.14");
}

TEST(TypeLibrary, RuntimeMethodsAreAddedAfterTheDeclarations) {
    for (const char* name : {"___init", "___shutdown"}) {
        const auto [first, last] = library().globalFunctions().equal_range(name);
        // The range must not be empty before its first entry is read; for a missing name both
        // iterators are equal and first can't be dereferenced.
        ASSERT_NE(first, last) << name;
        const object_model::MethodPtr method = first->second;
        EXPECT_EQ(method->visibility, 3u);
        // The generated pair differs from the declared functions in visibility (3) and in
        // attributes, which is why the loop over all global functions skips these two names.
        EXPECT_EQ(method->attributes, Attribute::Override | Attribute::Generated | Attribute::DoNotTrace);
        EXPECT_EQ(method->getReturnType(), type("void"));
        EXPECT_TRUE(method->arguments.empty());
        EXPECT_EQ(library().findGlobalMethod(std::string(name) + "()"), method);
    }
}

TEST(TypeLibrary, ASecondRegistryIsRefused) {
    // Taking the shared registry first guarantees that one exists. If this test ran alone without
    // that line, the object made below would be the first and would not be refused.
    type_library::TypeLibraryImpl& first = library();
    try {
        type_library::TypeLibraryImpl second(type_library::engineDeclarations());
        FAIL() << "a second registry was made";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Multiple instances of a singleton created");
    }
    // The failed constructor must not have replaced or cleared the registered instance on its way
    // out.
    EXPECT_EQ(type_library::TypeLibraryImpl::instance(), &first);
}

TEST(TypeLibrary, ResetDropsWhatAReparseAddedAndKeepsTheEngine) {
    type_library::TypeLibraryImpl& registry = library();
    // Taken before anything is added, so the check after the reset compares with the state this
    // test found.
    const size_t functions = registry.globalFunctions().size();

    auto project = std::make_shared<object_model::Class<object_model::Compiler>>("Player", typeClass("stobj"));
    registry.addType(object_model::Type<object_model::Compiler>::create(project, Kind::Object));
    // A project class named like an engine class keeps the engine's entries, yet is filed.
    auto clash = std::make_shared<object_model::Class<object_model::Compiler>>("box", typeClass("stobj"));
    registry.addType(object_model::Type<object_model::Compiler>::create(clash, Kind::Object));
    // The name still leads to the engine's type, while the project's class of the same name is
    // kept apart in projectClasses(). Both Player and this box are filed in fileClasses(), which
    // gives the count of 2.
    EXPECT_EQ(registry.findType("box"), type_library::slotType("box"));
    EXPECT_EQ(registry.projectClasses().at("box"), clash) << "engine classes are not project classes";
    EXPECT_EQ(registry.fileClasses().count(""), 2u);

    auto taken = std::make_shared<object_model::Constant<object_model::Compiler>>("pi", type("real32"),
                                                                                 core::Var(1.0f), "");
    // A taken name is refused without replacing the entry: the returned iterator points to the
    // engine's pi and inserted is false. The refused constant is nevertheless filed in
    // fileConstants().
    const auto [entry, inserted] = registry.addConstant("pi", taken);
    EXPECT_FALSE(inserted);
    EXPECT_NE(entry->second, taken);
    EXPECT_EQ(registry.fileConstants().count(""), 1u);
    registry.addTypeName("list[int32]", type("list"));
    const uint64_t stobjId = type("stobj")->id;
    // Overwrites the id of an engine type, as numbering classes does. The reset has to undo this
    // in two places: the id stored in the type, and the entry that leads from 3 to it.
    registry.setTypeId(type("stobj"), 3);
    // Asks the name index for matches at distance 0, that is, for the exact name. The index is
    // fetched anew at each call, so the helper sees the state after an addition or a reset; the
    // local variable keeps it in hand while it is searched.
    const auto named = [&registry](const std::string& name) {
        const auto methods = registry.globalMethodNames();
        return !methods->names.nearest(name, 0).entries.empty();
    };
    // Asking before the method is added makes the registry produce its name index once. The check
    // after the addition can then tell whether an index already handed out is brought up to date.
    EXPECT_FALSE(named("player_step"));
    registry.addGlobalMethod(std::make_shared<object_model::Method<object_model::Compiler>>(
        "player_step", "", type("void"), std::vector<object_model::Argument>(), ClassPtr(), 0, 0, 0, "", "", false, 0));
    EXPECT_TRUE(named("player_step")) << "the names are filed again after a method was added";

    registry.reset();
    EXPECT_FALSE(named("player_step"));
    EXPECT_EQ(type("stobj")->id, stobjId) << "the engine type's own id again";
    EXPECT_FALSE(registry.findType("Player"));
    EXPECT_EQ(registry.projectClasses().count("Player"), 0u);
    EXPECT_FALSE(registry.findType("list[int32]"));
    EXPECT_FALSE(registry.findTypeById(3));
    EXPECT_TRUE(registry.fileClasses().empty());
    EXPECT_TRUE(registry.fileConstants().empty());
    EXPECT_EQ(registry.findType("box"), type_library::slotType("box"));
    EXPECT_EQ(registry.globalFunctions().size(), functions);
    EXPECT_EQ(registry.types().size(), 203u);
}

// What a project's build writes on the engine's own items, as the build writes it: an overridden
// event marked `virtual`, a generated instance class name counted on its engine base, the class
// ids numbered for the project. The reset gives each back, so the next analysis sees the engine as
// the first one did; a description text made meanwhile is made again.
TEST(TypeLibrary, ResetGivesTheEngineItemsBackWhatABuildWroteOnThem) {
    type_library::TypeLibraryImpl& registry = library();
    const object_model::MethodPtr event = typeClass("visobj")->findMethod("on_focus()", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(event);
    const object_model::MethodAttributes declared = event->attributes;
    // Reading the text before the change lets a kept text go stale, so the next expectation shows
    // that setAttributes causes it to be made again, and the one after the reset shows the same
    // for the way back.
    const std::string text = event->getSymbolText();
    const ClassPtr sprite = typeClass("sprite");
    const uint64_t counter = sprite->generatedNameCounter;
    const uint64_t spriteId = type("sprite")->id;
    const bool prefixIds = object_model::Type<object_model::Compiler>::prefixIds();

    event->setAttributes(declared | Attribute::Virtual);
    EXPECT_EQ(event->getSymbolText(), "visobj::on_focus() event_declaration virtual");
    ++sprite->generatedNameCounter;
    registry.setTypeId(type("sprite"), 0x5b);
    // A setting of the type class as a whole, not of one type. It is flipped rather than set to a
    // fixed value, so the reset has something to undo whichever way it stood.
    object_model::Type<object_model::Compiler>::setPrefixIds(!prefixIds);

    registry.reset();
    EXPECT_EQ(event->attributes, declared);
    EXPECT_EQ(event->getSymbolText(), text);
    EXPECT_EQ(sprite->generatedNameCounter, counter);
    EXPECT_EQ(type("sprite")->id, spriteId);
    EXPECT_EQ(object_model::Type<object_model::Compiler>::prefixIds(), prefixIds);
}

// The same through a script's whole analysis, which resets the library before and after.
TEST(TypeLibrary, AScriptThatOverridesAnEngineEventLeavesTheEngineAsDeclared) {
    const object_model::MethodPtr event = typeClass("visobj")->findMethod("on_focus()", object_model::ChainMode::OwnOnly);
    ASSERT_TRUE(event);
    // Ball overrides an event declared on visobj, which marks that event, and the instance with a
    // method of its own needs a generated class name counted on sprite. The empty list says that
    // the script gave no reports, so the analysis wasn't cut short by an error.
    EXPECT_EQ(testing_support::resolveScript("define sprite Ball\n"
                                             "    method on_focus() override\n"
                                             "    end\n"
                                             "end\n"
                                             "instance sprite held\n"
                                             "    method own()\n"
                                             "    end\n"
                                             "end\n"),
              std::vector<std::string>());
    // Exact equality: a Virtual bit left over from the override would show here.
    EXPECT_EQ(event->attributes, Attribute::EventDeclaration);
    EXPECT_EQ(typeClass("sprite")->generatedNameCounter, 0u);
}

// var wins on either side, and of two integers the wider is taken. A class and a number have
// nothing in common, which is answered with the type void and not with a null pointer.
TEST(TypeLibrary, CommonTypeOfVarAndOfUnrelatedClasses) {
    EXPECT_EQ(library().commonType(type("var"), type("int32")), type("var"));
    EXPECT_EQ(library().commonType(type("string"), type("var")), type("var"));
    EXPECT_EQ(library().commonType(type("int8"), type("int32")), type("int32"));
    EXPECT_EQ(library().commonType(type("stobj"), type("int32")), type("void"));
}

}  // namespace

namespace {

TEST(TypeLibrary, ColourTextsReadTheColourTypesConstants) {
    library();
    // Setting a provider returns the one before it, so it is read by swapping in null and is put
    // back at once. Between the two calls no provider is installed, and any failing check must
    // come after the second.
    const core::ColorConstantProvider provider = core::setColorConstantProvider(nullptr);
    core::setColorConstantProvider(provider);
    ASSERT_NE(provider, nullptr) << "the library installs the provider once the colour type is declared";
    const core::ColorConstants table = provider();
    const ClassPtr color = typeClass("color");
    ASSERT_EQ(table.size(), color->constants.size());
    for (const auto& [name, constant] : color->constants) {
        // Compares addresses: the table points at the Var inside each declared constant and holds
        // no copies. With the sizes equal as checked above, finding every name also proves that
        // the table has no extra ones.
        EXPECT_EQ(table.at(name).get(), &constant->value) << name << ": the declared value itself";
    }
}

}  // namespace

namespace {

TEST(TypeLibrary, GlobalFunctionsAreRegisteredInDeclarationOrder) {
    const object_model::MethodMultimap& functions = library().globalFunctions();
    EXPECT_EQ(functions.size(), 355u) << "353 declared, then ___init and ___shutdown";
    std::vector<std::string> absTypes;
    // A multimap keeps entries with equal keys in the order they were inserted, so this range
    // shows the overloads as they were declared: the two reals, then the integers by width.
    const auto [first, last] = functions.equal_range("abs");
    for (auto entry = first; entry != last; ++entry) absTypes.push_back(entry->second->arguments.at(0).type.lock()->getName());
    EXPECT_EQ(absTypes, (std::vector<std::string>{"real32", "real64", "int8", "int16", "int32", "int64"}));

    size_t privateCount = 0;
    for (const auto& [name, method] : functions) {
        EXPECT_TRUE(method->owner.expired()) << name;
        EXPECT_TRUE(method->getReturnType()) << name;
        if (name == "___init" || name == "___shutdown") continue;
        EXPECT_TRUE(method->has(Attribute::GlobalEngineMethod)) << name;
        // Functions count as private with three leading underscores, where types need only two.
        EXPECT_EQ(method->visibility, name.starts_with("___") ? 2u : 0u) << name;
        privateCount += method->visibility == 2;
        // Holds in both directions: a removed function has no engine symbol, and every other
        // declared one must have it.
        EXPECT_EQ(method->engineSymbol.empty(), method->has(Attribute::Removed)) << name;
    }
    EXPECT_EQ(privateCount, 132u);
}

TEST(TypeLibrary, GlobalFunctionRecordsCarryTheirNotesAndSymbols) {
    // Uses EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
    // can't stand in a lambda that returns a method.
    const auto only = [](const std::string& name) {
        const auto [first, last] = library().globalFunctions().equal_range(name);
        EXPECT_EQ(std::distance(first, last), 1) << name;
        return first->second;
    };
    const object_model::MethodPtr print = only("print");
    EXPECT_EQ(print->getSignature(), "print(var ... )");
    // The script signature shows var followed by dots, but the symbol ends in "jP3var", an
    // unsigned int and a pointer to var. The symbol of a variadic function can't be derived from
    // its written parameter list alone.
    EXPECT_EQ(print->engineSymbol, "__ZN6engine5printEjP3var");
    const object_model::MethodPtr list = only("list");
    EXPECT_TRUE(list->has(Attribute::Variadic));
    EXPECT_EQ(list->engineSymbol, "__ZN6engine4listEjP3var");
    EXPECT_FALSE(list->deprecationText.empty());
    const object_model::MethodPtr instantiate = library().globalFunctions().find("instantiate")->second;
    EXPECT_EQ(instantiate->entersScript, 1u);
    EXPECT_EQ(only("___get_system")->getReturnType(), type("system"));
    const object_model::MethodPtr removed = only("fuptime");
    EXPECT_TRUE(removed->has(Attribute::Removed));
    // A removed function keeps only its removal text. Its deprecation and documentation texts are
    // empty, in contrast to the deprecated but still callable list above.
    EXPECT_TRUE(removed->deprecationText.empty());
    EXPECT_TRUE(removed->documentation.empty());
    EXPECT_TRUE(removed->removalText.starts_with("in 4.21, renamed to "));
}

TEST(TypeLibrary, EverySignatureIsUniqueAndTheComparisonHooksResolve) {
    type_library::TypeLibraryImpl& registry = library();
    std::vector<std::string> duplicates;
    // Files the functions by signature and calls back for each one whose signature is already
    // taken, with the newcomer first and the entry that stays second.
    registry.indexGlobalMethods([&](const object_model::MethodPtr& added, const object_model::MethodPtr&) {
        duplicates.push_back(added->getSignature());
    });
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty vector.
    EXPECT_TRUE(duplicates.empty()) << duplicates.front();
    // Six names with two real types make twelve signatures that must exist with exactly this
    // spelling, including the ", " between the parameters. Renaming a hook or changing how
    // signatures are written breaks these lookups.
    for (const char* name : {"___approx_equal", "___not_approx_equal", "___approx_less", "___less_or_approx_equal",
                             "___approx_greater", "___greater_or_approx_equal"}) {
        for (const char* real : {"real32", "real64"}) {
            const std::string signature = std::string(name) + "(" + real + ", " + real + ")";
            const object_model::MethodPtr hook = registry.findGlobalMethod(signature);
            ASSERT_TRUE(hook) << signature;
            EXPECT_EQ(hook->getReturnType(), type("bool")) << signature;
        }
    }
    EXPECT_FALSE(registry.findGlobalMethod("___approx_equal(int32, int32)")) << "a miss finds nothing, silently";
    registry.reset();
}

}  // namespace

namespace {

struct CommonCase {
    const char* left;
    const char* right;
    const char* expected;  // null: no type
};

TEST(TypeLibrary, CommonTypeFollowsTheVariantsConversions) {
    const std::vector<CommonCase> cases = {
        {"var", "box", "var"},       {"int32", "var", "var"},     {"int8", "int32", "int32"},
        {"int32", "int32", "int32"}, {"stobj", "int32", "void"},  {"int32", "stobj", "void"},
    };
    // Both orders of a pair appear in the table, such as stobj with int32 and int32 with stobj,
    // because the answer must not depend on which operand comes first.
    for (const CommonCase& c : cases) {
        const TypePtr common = library().commonType(type(c.left), type(c.right));
        EXPECT_EQ(common, c.expected ? type(c.expected) : TypePtr()) << c.left << " " << c.right;
    }
    // Whatever the variant answers for two value kinds is the registry's answer.
    for (const char* left : {"int32", "real32", "uint64", "string", "bool", "vec2"}) {
        for (const char* right : {"int64", "real64", "string", "uint8", "vec3"}) {
            // The variant answers with a kind code and getBuiltinType turns that into a type. The
            // 30 pairs have no expected values of their own, so a change to the variant's rules
            // doesn't break this loop as long as the registry follows it.
            const uint32_t code = core::Var::commonType(type(left)->kind, type(right)->kind);
            EXPECT_EQ(library().commonType(type(left), type(right)), library().getBuiltinType(code))
                << left << " " << right;
        }
    }
    // Two classes without a common base (no ids yet): no type.
    EXPECT_FALSE(library().commonType(type("box"), type("texture")));
}

}  // namespace

namespace {

TEST(TypeLibrary, SetTypeIdReplacesTheTypeOfAnIdAndClassIdsComeLater) {
    type_library::TypeLibraryImpl& registry = library();
    // Needs a registry whose classes haven't been numbered; with an id left over from a build,
    // this lookup would succeed.
    EXPECT_FALSE(registry.getBuiltinType(Kind::Object)) << "the root class has no id before a build";
    registry.setTypeId(type("baseobj"), 1);
    EXPECT_EQ(registry.getBuiltinType(Kind::Object), type("baseobj"));
    // The last type given an id takes it over: the lookup of 1 moves from baseobj to stobj without
    // an error, so the registry itself doesn't keep ids unique.
    registry.setTypeId(type("stobj"), 1);
    EXPECT_EQ(registry.findTypeById(1), type("stobj"));
    EXPECT_EQ(type("stobj")->id, 1u);
    registry.reset();
    EXPECT_FALSE(registry.findTypeById(1));
    // Leaves both classes with 0, the id that class types have until a build numbers them,
    // whatever ran before.
    type("stobj")->id = 0;
    type("baseobj")->id = 0;
}

}  // namespace

namespace {

// --- threads: lookups from any thread while names, ids and globals are registered ---

using TypeT = object_model::Type<object_model::Compiler>;
using MethodT = object_model::Method<object_model::Compiler>;
using ConstantT = object_model::Constant<object_model::Compiler>;

// What the registering threads add, made before they start so that every thread only reads it.
struct Probes {
    // Fills parallel vectors, where index i means the same probe in each. For i = 7 these are
    // "list[probe7]", id 0x100007, "probe7_limit" and "probe7_run" with the signature
    // "probe7_run(int32)". Nothing is filed in the registry here, so the first lookups by the
    // readers miss.
    explicit Probes(size_t count) {
        const ClassPtr base = typeClass("stobj");
        for (size_t i = 0; i < count; ++i) {
            const std::string tag = "probe" + std::to_string(i);
            // A container instantiation, as body resolution makes one for a written `list[...]`.
            auto element = TypeT::create(std::make_shared<object_model::Class<object_model::Compiler>>(tag, base),
                                         Kind::Object);
            containerNames.push_back("list[" + tag + "]");
            containers.push_back(std::make_shared<TypeT>(type("list"), std::vector<TypePtr>{element}));
            classes.push_back(element);
            ids.push_back(0x100000 + i);
            constantNames.push_back(tag + "_limit");
            constants.push_back(
                std::make_shared<ConstantT>(constantNames.back(), type("int32"), core::Var(int32_t(i)), ""));
            functionNames.push_back(tag + "_run");
            functions.push_back(std::make_shared<MethodT>(
                functionNames.back(), "", type("void"),
                std::vector<object_model::Argument>{{type("int32"), "value", ""}}, ClassPtr(), 0, 0, 0, "", "", false,
                0));
            // Must match what the method's own getSignature() gives, since the readers look the
            // function up by this text. Changing the parameter above means changing it here.
            signatures.push_back(functionNames.back() + "(int32)");
        }
    }
    size_t size() const { return containers.size(); }

    std::vector<std::string> containerNames;
    std::vector<TypePtr> containers;
    std::vector<TypePtr> classes;
    std::vector<uint64_t> ids;
    std::vector<std::string> constantNames;
    std::vector<object_model::ConstantPtr> constants;
    std::vector<std::string> functionNames;
    std::vector<object_model::MethodPtr> functions;
    std::vector<std::string> signatures;
};

// Turns no type away, so nearestTypeNames selects by distance alone.
bool anyType(const TypeT&) { return true; }

// One reader: every lookup either misses (not registered yet) or finds exactly what was
// registered, and nothing seen once goes away; the engine's own entries never change. The first
// fault is kept; `complete` also wants every probe found.
class Reader {
public:
    // Keeps a reference, so the probes must outlive the reader. One byte per probe remembers which
    // lookups have succeeded so far.
    explicit Reader(const Probes& probes) : m_probes(probes), m_seen(probes.size(), 0) {}

    void round(bool complete) {
        const type_library::TypeLibraryImpl& registry = library();
        for (size_t i = 0; i < m_probes.size(); ++i) {
            const TypePtr container = registry.findType(m_probes.containerNames[i]);
            // Each kind of lookup has its own bit (1, 2, 4, 8, 16, 32), as the parts of one probe
            // are registered at different moments and by different threads.
            check(i, 1, container != nullptr, container == m_probes.containers[i], complete, "container name");
            const TypePtr byId = registry.findTypeById(m_probes.ids[i]);
            // The id is stored in the type before the type is filed under it.
            check(i, 2, byId != nullptr, byId == m_probes.classes[i] && byId->id == m_probes.ids[i], complete, "type id");
            const object_model::ConstantPtr constant = registry.findConstant(m_probes.constantNames[i]);
            check(i, 4, constant != nullptr, constant == m_probes.constants[i], complete, "constant");
            const object_model::MethodPtr method = registry.findGlobalMethod(m_probes.signatures[i]);
            check(i, 8, method != nullptr, method == m_probes.functions[i], complete, "global method");
            const object_model::MethodCandidates candidates = registry.findMethodCandidates(m_probes.functionNames[i]);
            // Exactly one candidate is expected, under the full signature. A half-filed function,
            // present by name but with a wrong key or method, counts as a fault and not as a miss.
            const bool one = candidates.size() == 1 && candidates.begin()->first == m_probes.signatures[i] &&
                             candidates.begin()->second == m_probes.functions[i];
            check(i, 16, !candidates.empty(), one, complete, "method candidates");
            // The only name one edit away: the answer kept for the question learns of the name.
            const object_model::TypeMap nearest = registry.nearestTypeNames(m_probes.containerNames[i] + "~", 1, anyType);
            // The question for probe1 is "list[probe1]~": dropping the last character gives the
            // wanted name, while "list[probe10]" and "list[probe2]" are two edits away. With a
            // limit of 1 the answer is therefore either empty or this single entry.
            const bool alone = nearest.size() == 1 && nearest.begin()->first == m_probes.containerNames[i] &&
                               nearest.begin()->second == m_probes.containers[i];
            check(i, 32, !nearest.empty(), alone, complete, "nearest type name");
        }
        // The engine's entries, looked up between the registrations.
        if (registry.findType("int") != m_int32 || registry.findTypeById(m_int32->id) != m_int32 ||
            registry.getBuiltinType(Kind::Int32) != m_int32 || registry.commonType(type("int8"), m_int32) != m_int32 ||
            registry.findConstant("pi") != m_pi || registry.findGlobalMethod("abs(int32)") != m_abs ||
            registry.findMethodCandidates("abs").size() != 6) {
            // The conditions above cover an alias, an id, a kind, a common type, a constant, a
            // signature and the six overloads of abs. None of them may fail even for a moment
            // during the registrations.
            fail("an engine entry changed");
        }
        ++rounds;
    }

    std::string fault;
    size_t rounds = 0;

private:
    // A hit must be the registered object itself. A miss is fine until the first hit; after that,
    // or in a complete round, it is a fault. If a constant was found in one round and is gone in
    // the next, its bit 4 is still set and the miss is reported.
    void check(size_t index, uint8_t bit, bool found, bool exact, bool complete, const char* what) {
        if (found && !exact) fail(what, index, ": another entry");
        if (!found && (complete || (m_seen[index] & bit))) fail(what, index, ": missing");
        if (found) m_seen[index] |= bit;
    }
    void fail(const char* what, size_t index, const char* how) {
        // Later faults are often consequences of the first, so only the first is kept. An empty
        // text means that no round found anything wrong.
        if (fault.empty()) fault = std::string(what) + " " + std::to_string(index) + how;
    }
    void fail(const char* text) {
        if (fault.empty()) fault = text;
    }

    const Probes& m_probes;
    std::vector<uint8_t> m_seen;
    // These three are looked up when the reader is built, on the building thread. m_abs is found
    // by signature, so the functions must have been indexed by then.
    const TypePtr m_int32 = type("int32");
    const object_model::ConstantPtr m_pi = library().findConstant("pi");
    const object_model::MethodPtr m_abs = library().findGlobalMethod("abs(int32)");
};

TEST(TypeLibraryThreads, LookupsStayConsistentWhileNamesIdsAndGlobalsAreRegistered) {
    type_library::TypeLibraryImpl& registry = library();
    // The engine's functions by signature, as every build files them.
    registry.indexGlobalMethods();
    ASSERT_TRUE(registry.findGlobalMethod("abs(int32)"));
    const Probes probes(100);
    // The vector has its final size before any thread starts and isn't changed afterwards, because
    // the threads hold pointers to its elements.
    std::vector<Reader> readers(4, Reader(probes));
    // The registrations start once every reader has looked everything up once, so they overlap.
    std::atomic<size_t> reading{0};
    std::atomic<bool> registered{false};
    // Waits until all four readers have finished a first round. Both registering sides use it, so
    // neither gets ahead while the readers are still starting.
    const auto whenReading = [&] {
        while (reading.load() < readers.size()) std::this_thread::yield();
    };
    std::vector<std::thread> threads;
    for (Reader& reader : readers) {
        // Copies the address of this thread's reader into the lambda; the rest is captured by
        // reference and must live until the threads are joined.
        threads.emplace_back([&, looking = &reader] {
            looking->round(false);
            ++reading;
            while (!registered.load()) {
                looking->round(false);
                std::this_thread::yield();
            }
            // Runs only after registered is set, when nothing is left to add, so from here on a
            // miss is a fault.
            looking->round(true);
        });
    }
    // A pool task registering the container types it met, as body resolution does.
    std::thread resolving([&] {
        whenReading();
        for (size_t i = 0; i < probes.size(); ++i) registry.addTypeName(probes.containerNames[i], probes.containers[i]);
    });
    // The owner thread's build steps, each safe against the lookups under the lock.
    whenReading();
    for (size_t i = 0; i < probes.size(); ++i) {
        // The id, constant and function of a probe are added here while the other thread adds the
        // container names, so two writers overlap with each other as well as with the readers.
        registry.setTypeId(probes.classes[i], probes.ids[i]);
        registry.addConstant(probes.constantNames[i], probes.constants[i]);
        registry.addGlobalMethod(probes.functions[i]);
    }
    // Must come before the flag is set. Otherwise a reader could start its complete round while
    // container names are still missing and report a false fault.
    resolving.join();
    registered = true;
    // Joining also makes fault and rounds, which are plain members written by the threads, ready
    // to be read below.
    for (std::thread& thread : threads) thread.join();

    for (const Reader& reader : readers) {
        EXPECT_EQ(reader.fault, "");
        EXPECT_GE(reader.rounds, 2u) << "a round before the registrations and one after";
    }
    EXPECT_EQ(registry.findType(probes.containerNames.back()), probes.containers.back());
    registry.reset();
    EXPECT_FALSE(registry.findType(probes.containerNames.front()));
    EXPECT_FALSE(registry.findTypeById(probes.ids.front()));
    EXPECT_FALSE(registry.findConstant(probes.constantNames.front()));
    EXPECT_TRUE(registry.findMethodCandidates(probes.functionNames.front()).empty());
    // The next reparse files as many names again, others.
    for (size_t i = 0; i < probes.size(); ++i) registry.addTypeName("other" + std::to_string(i), type("int32"));
    // The same question as before the reset, asked with 100 other names registered. An answer kept
    // from the earlier state would still give the old container.
    EXPECT_TRUE(registry.nearestTypeNames(probes.containerNames.front() + "~", 1, anyType).empty())
        << "the answers of the reparse before are gone";
    registry.reset();
}

TEST(TypeLibraryThreads, VisitorsAndCallbacksMayUseTheRegistry) {
    type_library::TypeLibraryImpl& registry = library();
    // The visitor sees the names as they were at the call, and may register and look up.
    size_t visited = 0;
    registry.forEachType([&](const std::string& name, const TypePtr& visitedType) {
        EXPECT_EQ(registry.findType(name), visitedType) << name;
        // Registers during the first visit only. This shows that the registry can be written to
        // from within the visitor, without waiting for itself and without disturbing the walk.
        if (visited++ == 0) registry.addTypeName("list[visited]", type("list"));
    });
    EXPECT_EQ(visited, 203u) << "the name registered during the visit is not visited";
    EXPECT_EQ(registry.findType("list[visited]"), type("list"));

    // A second global function of a taken signature: the duplicate's callback may look up both.
    registry.indexGlobalMethods();
    const object_model::MethodPtr existing = registry.findGlobalMethod("abs(int32)");
    ASSERT_TRUE(existing);
    const auto twin = std::make_shared<MethodT>("abs", "", type("int32"),
                                                std::vector<object_model::Argument>{{type("int32"), "value", ""}},
                                                ClassPtr(), 0, 0, 0, "", "", false, 0);
    // Files the function under its name only. The clash of signatures is therefore not noticed
    // here but at the next indexGlobalMethods.
    registry.addGlobalMethodByName(twin);
    size_t duplicates = 0;
    registry.indexGlobalMethods([&](const object_model::MethodPtr& added, const object_model::MethodPtr& kept) {
        ++duplicates;
        EXPECT_EQ(added, twin);
        EXPECT_EQ(kept, existing);
        // The lookup runs inside the callback, so the registry has to allow calls from there, and
        // it already shows the outcome: the engine's function keeps the signature.
        EXPECT_EQ(registry.findGlobalMethod(added->getSignature()), existing) << "the first of a signature stays";
    });
    // The engine's own functions have unique signatures, so the twin accounts for the only call.
    EXPECT_EQ(duplicates, 1u);
    registry.reset();
    EXPECT_FALSE(registry.findType("list[visited]"));
}

TEST(TypeLibraryThreads, BuildStepsOffTheOwnerThreadStopDebugBuilds) {
    type_library::TypeLibraryImpl& registry = library();
    const auto stray = TypeT::create(std::make_shared<object_model::Class<object_model::Compiler>>("stray", ClassPtr()),
                                     Kind::Object);
    // Builds without thread checks just register it.
#if KESTRO_THREAD_CHECKS_ACTIVE
    EXPECT_DEATH(std::thread([&] { registry.setTypeId(stray, 0x200000); }).join(), "owner thread");
    // types() only reads, yet it is bound to the owner thread like the writing steps. EXPECT_DEATH
    // runs the statement in a child process and looks for the text in its error output, so this
    // process carries on unharmed.
    EXPECT_DEATH(std::thread([&] { (void)registry.types(); }).join(), "owner thread");
#else
    // The thread is joined at once, so the registration doesn't overlap with anything on the
    // test's own thread.
    std::thread([&] { registry.setTypeId(stray, 0x200000); }).join();
    std::thread([&] { (void)registry.types(); }).join();
#endif
    registry.reset();
    // Holds in both kinds of build: either the id was registered and the reset dropped it, or the
    // attempt happened only in the child process.
    EXPECT_FALSE(registry.findTypeById(0x200000));
}

}  // namespace
