// Types: kind names, traits and built-in ids, display names of specialised containers, element
// access, and the id-only questions of widening, is-a and common ancestry.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "library_fixture.h"

namespace {

using namespace om_testing;
namespace Kind = object_model::TypeKind;

// Pins each built-in's id and traits as literal values, so renumbering a kind or changing a flag
// shows up here. The trait letters are compared as one string and must stand in the order in which
// the loop below appends them.
TEST(Type, KindsHaveTheirNamesTraitsAndBuiltinIds) {
    FixtureLibrary library;
    struct Row {
        uint32_t kind;
        const char* name;
        uint64_t id;
        const char* traits;  // P primitive, N numeric, I integral, F floating point, S signed, U utility, V value
    };
    // In these rows every id except void's 0 and baseobj's 1 has its top bit set. Class ids grow
    // from the root's 1 with that bit clear, so the two groups cannot meet.
    const Row rows[] = {
        {Kind::Void, "void", 0, ""},
        {Kind::Bool, "bool", 0x8000000000000001, "PV"},
        {Kind::UInt8, "uint8", 0xb000000000000001, "PNIV"},
        {Kind::Int16, "int16", 0xa000000000000002, "PNISV"},
        {Kind::Int32, "int32", 0xa000000000000004, "PNISV"},
        {Kind::UInt64, "uint64", 0xb000000000000008, "PNIV"},
        {Kind::Real32, "real32", 0x9000000000000004, "PNFSV"},
        {Kind::Real64, "real64", 0x9000000000000008, "PNFSV"},
        {Kind::String, "string", 0xc00000000000000d, "UV"},
        {Kind::Map, "map", 0xc00000000000000f, "UV"},
        {Kind::Transform, "transform", 0xc00000000000001b, "UV"},
        {Kind::Var, "var", 0xc00000000000001c, "UV"},
        {Kind::DelayedCall, "__delayed_call", 0xc00000000000001d, "U"},
        {Kind::CallStackPoint, "__call_stack_point", 0xc00000000000001e, "U"},
        {Kind::CharPtr, "__charptr", 0x800000000000001f, ""},
        {Kind::VTablePtr, "__vtableptr", 0x8000000000000021, ""},
        {Kind::Object, "baseobj", 1, "V"},
    };
    for (const Row& row : rows) {
        const TypePtr type = library.builtin(row.kind);
        // A null type has to end the test here, because the checks that follow dereference it.
        ASSERT_TRUE(type) << row.name;
        EXPECT_EQ(type->kind, row.kind) << row.name;
        EXPECT_EQ(type->getName(), row.name);
        EXPECT_EQ(type->nameLocked(), row.name);
        EXPECT_EQ(type->id, row.id) << row.name;
        std::string traits;
        // Just the first pair spells out its type; the list's type is deduced from it and the bare
        // braces convert to that. An int32 passes P, N, I, S and V and yields "PNISV".
        for (const auto& [flag, letter] : {std::pair{type->isPrimitive, 'P'}, {type->isNumeric, 'N'},
                                           {type->isIntegral, 'I'}, {type->isFloatingPoint, 'F'},
                                           {type->isSigned, 'S'}, {type->isUtility, 'U'}, {type->isValue, 'V'}}) {
            if (flag) traits += letter;
        }
        EXPECT_EQ(traits, row.traits) << row.name;
    }
    // Count is one past the real kinds, and asking for it gives a null type instead of failing.
    EXPECT_FALSE(library.builtin(Kind::Count));
}

// A name shows element types when they differ from those of the generic the type was made from.
// Element names are built the same way, so a list inside a map appears with its own brackets.
TEST(Type, DisplayNamesShowOwnElementTypes) {
    FixtureLibrary library;
    const TypePtr list = library.builtin(Kind::List);
    const TypePtr map = library.builtin(Kind::Map);
    const TypePtr int32 = library.builtin(Kind::Int32);
    const TypePtr string = library.builtin(Kind::String);
    const auto listOfInt = std::make_shared<TypeT>(list, std::vector<TypePtr>{int32});
    // Passes the generic's own element types back in. Nothing differs, so this specialisation
    // counts as having none of its own and is displayed as plain "list".
    const auto listOfVar = std::make_shared<TypeT>(list, list->elementTypes);
    const auto mapOfInt = std::make_shared<TypeT>(map, std::vector<TypePtr>{string, int32});
    const auto nested = std::make_shared<TypeT>(map, std::vector<TypePtr>{string, listOfInt});
    struct Row {
        TypePtr type;
        const char* name;
        bool own;
    };
    const Row rows[] = {{list, "list", false},          {listOfInt, "list[int32]", true},
                        {listOfVar, "list", false},     {mapOfInt, "map[string, int32]", true},
                        {nested, "map[string, list[int32]]", true}};
    for (const Row& row : rows) {
        EXPECT_EQ(row.type->getName(), row.name);
        EXPECT_EQ(row.type->hasOwnElementTypes(), row.own) << row.name;
    }
    // A specialisation shares its generic's kind and class but leaves the class's type link.
    EXPECT_EQ(listOfInt->kind, Kind::List);
    EXPECT_EQ(listOfInt->getClass(), list->getClass());
    EXPECT_EQ(list->getClass()->getType(), list);
    // Unlike getName(), nameLocked() leaves the element types out: "list" here against
    // "list[int32]" above.
    EXPECT_EQ(listOfInt->nameLocked(), "list");
    // A specialisation built directly has id 0, the same number as void, so its id alone cannot
    // tell the two apart.
    EXPECT_EQ(listOfInt->id, 0u);
}

TEST(Type, ElementsAndVoid) {
    FixtureLibrary library;
    const TypePtr list = library.builtin(Kind::List);
    // containsVoid() looks at the elements too: the list itself is not void, but its element is.
    const auto listOfVoid = std::make_shared<TypeT>(list, std::vector<TypePtr>{library.builtin(Kind::Void)});
    const auto listOfInt = std::make_shared<TypeT>(list, std::vector<TypePtr>{library.builtin(Kind::Int32)});
    EXPECT_EQ(listOfInt->elementType(0), library.builtin(Kind::Int32));
    // The list has one element, so index 1 is the first one out of range. The failure line is
    // reached just when nothing was thrown; catching by hand also allows the message to be
    // compared.
    try {
        listOfInt->elementType(1);
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Type element is out of bounds");
    }
    EXPECT_TRUE(library.builtin(Kind::Void)->containsVoid());
    EXPECT_TRUE(listOfVoid->containsVoid());
    EXPECT_FALSE(listOfInt->containsVoid());
    // The library's generic list has element types but no generic: none of its own.
    EXPECT_FALSE(list->hasOwnElementTypes());
}

TEST(Type, CreateLinksTheClassAndSetTypeIdRebinds) {
    FixtureLibrary library;
    const ClassPtr box = library.addClass("Box");
    const TypePtr first = box->getType();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getName(), "Box");
    EXPECT_EQ(first->kind, Kind::Object);
    // A second create() for the same class moves the class's link to the new type. The first type
    // stays alive through the local pointer, which the id checks below rely on.
    const TypePtr second = TypeT::create(box, Kind::Object);
    EXPECT_EQ(box->getType(), second);

    library.setTypeId(first, 0x40);
    // Both types claim the same id, and the later call wins the lookup.
    library.setTypeId(second, 0x40);
    EXPECT_EQ(library.findTypeById(0x40), second);
    EXPECT_EQ(first->id, 0x40u);  // the type that lost its entry keeps its id
}

// A conversion counts when the target holds every value of the source exactly, and a type is
// narrower than itself. Int16 fits the 24-bit significand of real32, but int32 does not: 16777217
// would be rounded. In the same way uint32 fits the 53 bits of real64 and int64 does not.
TEST(Type, NumbersWidenOnlyWithoutLoss) {
    struct Row {
        uint32_t from, to;
        bool narrower;
    };
    const Row rows[] = {
        {Kind::Int8, Kind::Int16, true},    {Kind::UInt8, Kind::Int16, true},   {Kind::Int16, Kind::Real32, true},
        {Kind::UInt32, Kind::Real64, true}, {Kind::Int32, Kind::Int32, true},   {Kind::UInt8, Kind::Int8, false},
        {Kind::Int32, Kind::Real32, false}, {Kind::Int64, Kind::Real64, false}, {Kind::Int16, Kind::UInt16, false},
        {Kind::Real32, Kind::Int64, false}, {Kind::Bool, Kind::Int8, false},    {Kind::String, Kind::String, true},
        {Kind::String, Kind::Var, false},   {Kind::Object, Kind::Int32, false}, {Kind::Int32, Kind::Object, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(TypeT::isNarrower(object_model::builtinTypeId(row.from), object_model::builtinTypeId(row.to)),
                  row.narrower)
            << row.from << " -> " << row.to;
    }
}

// The tree root(1) -> a(2) -> {a1(4), a2(5)}, root -> b(3), with prefix ids.
TEST(Type, PrefixIdsAnswerIsAAndCommonAncestorByBits) {
    // The rule is a process-wide switch, so the rows make sense just while prefix ids are on. A
    // test that turns them off has to turn them back on.
    ASSERT_TRUE(TypeT::prefixIds());
    struct Row {
        uint64_t a, b;
        bool isA;
        uint64_t common;
    };
    // The common ancestor is the longest run of leading bits that both ids share. For 4 (100) and
    // 5 (101) that is 10, so 2; for 5 (101) and 3 (11) it is 1, the root.
    const Row rows[] = {
        {4, 2, true, 2}, {4, 1, true, 1}, {4, 4, true, 4}, {2, 4, false, 2},
        {4, 5, false, 2}, {4, 3, false, 1}, {5, 3, false, 1}, {1, 3, false, 1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(TypeT::isNarrower(row.a, row.b), row.isA) << row.a << " is-a " << row.b;
        EXPECT_EQ(TypeT::commonTypeOf(row.a, row.b), row.common) << row.a << " with " << row.b;
    }
    // A class and a number have no ancestor in common, and the answer is 0.
    EXPECT_EQ(TypeT::commonTypeOf(4, object_model::builtinTypeId(Kind::Int32)), 0u);
}

TEST(Type, SequentialIdsWalkTheClassChains) {
    FixtureLibrary library;
    const ClassPtr a = library.addClass("A", ClassPtr(), 2);
    const ClassPtr a1 = library.addClass("A1", a, 3);
    const ClassPtr a2 = library.addClass("A2", a, 4);
    const ClassPtr b = library.addClass("B", ClassPtr(), 5);
    // From here to the switch back the checks are all EXPECT: a fatal assertion would return early
    // and leave the sequential rule on for later tests.
    TypeT::setPrefixIds(false);
    EXPECT_TRUE(TypeT::isNarrower(3, 2));
    EXPECT_TRUE(TypeT::isNarrower(3, 1));
    EXPECT_FALSE(TypeT::isNarrower(3, 4));
    EXPECT_FALSE(TypeT::isNarrower(2, 3));
    // By bits, 3 (11) and 4 (100) would meet at 1. The answer 2 therefore comes from the
    // superclass links, where A1 and A2 both derive from A.
    EXPECT_EQ(TypeT::commonTypeOf(3, 4), 2u);
    EXPECT_EQ(TypeT::commonTypeOf(3, 5), 1u);
    EXPECT_EQ(TypeT::commonTypeOf(3, 2), 2u);
    EXPECT_EQ(library.commonType(a1->getType(), a2->getType()), a->getType());
    TypeT::setPrefixIds(true);
    // Back to prefix ids, the same numbers mean other things: 3 is no longer below 2.
    EXPECT_FALSE(TypeT::isNarrower(3, 2));
    EXPECT_TRUE(b->getType());
}

TEST(Type, CommonTypeOfOperands) {
    FixtureLibrary library;
    const TypePtr int8 = library.builtin(Kind::Int8);
    const TypePtr int32 = library.builtin(Kind::Int32);
    const TypePtr var = library.builtin(Kind::Var);
    const TypePtr string = library.builtin(Kind::String);
    // The ids are set by hand and must follow the prefix rule, each one starting with its base's
    // bits: A is 10, A1 is 100 and B is 11.
    const ClassPtr a = library.addClass("A", ClassPtr(), 2);
    const ClassPtr a1 = library.addClass("A1", a, 4);
    const ClassPtr b = library.addClass("B", ClassPtr(), 3);
    EXPECT_EQ(library.commonType(int8, int32), int32);
    // Var takes in the other operand on either side, although isNarrower() does not call a string
    // narrower than var.
    EXPECT_EQ(library.commonType(var, int32), var);
    EXPECT_EQ(library.commonType(string, var), var);
    // Value types meet where the variant brings them: a text and a number as text.
    EXPECT_EQ(library.commonType(string, int32), string);
    EXPECT_EQ(library.commonType(a1->getType(), b->getType()), library.root->getType());
    // An inner node of the tree without a class gives way to the nearest id above it.
    const ClassPtr deep = library.addClass("Deep", a1, 0x11);  // 1 0 0 0 1: below the empty node 8
    // 10001 and 10000 share 1000, which is 8, and no class has that id. Dropping one more bit
    // gives 4, the id of A1.
    const ClassPtr other = library.addClass("Other", a1, 0x10);
    EXPECT_EQ(library.commonType(deep->getType(), other->getType()), a1->getType());
}

}  // namespace
