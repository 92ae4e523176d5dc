// Tests of core::Var: construction, type tests and names, copies, moves and assignment of every
// payload, the shared null value, equality by common type, and indexing.
#include "core/var.h"

#include <gtest/gtest.h>

#include "common/test_objects.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "core/impl/xml_node_props.h"

using core::String;
using core::Var;
namespace cast = core::cast;

namespace {

// Quiet NaN compares unequal even to itself, and the equality table below relies on that for a
// double and, narrowed to float, for a vector component.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Probe = testing_support::ProbeObject;

// Elements of an initializer list are const, so the values are appended from const references and
// cannot be moved out of the braces.
core::List listOf(std::initializer_list<Var> values) {
    core::List list;
    for (const Var& value : values) list.append(value);
    return list;
}

// Sets a colour from one 32-bit number, so a test can compare it with an integer of the same
// digits, such as 0x11223344.
core::Color colour(uint32_t packed) {
    core::Color c;
    c.fromUInt32(packed);
    return c;
}

// Reads the payload as a pointer to a separate block holding the T. The caller must name the type
// the value really holds, since nothing here checks the type code. The result is null once the
// value has been moved from.
template <typename T>
T* blockOf(const Var& value) {
    return *reinterpret_cast<T* const*>(value.payload());
}

// A list sits directly in the payload, so unlike blockOf there is no pointer to follow. The
// reference is good only while the value still holds that list.
const core::List& listIn(const Var& value) { return *reinterpret_cast<const core::List*>(value.payload()); }

// --- construction, type tests and names ---

struct ConstructionCase {
    Var value;
    uint32_t code;
};

class Construction : public testing::TestWithParam<ConstructionCase> {};

// Each type test is compared with a condition on the expected code, so a row checks the tests that
// must say no as well as the ones that must say yes. A UInt8 row, for example, needs
// isUnsignedInteger true but isUInt32 and isBool false.
TEST_P(Construction, SetsTheTypeCodeAndItsTests) {
    const Var& value = GetParam().value;
    const uint32_t code = GetParam().code;
    EXPECT_EQ(value.type(), code);
    // Validity depends on the code alone: a value built from an empty object reference has the
    // code Object and so counts as valid.
    EXPECT_EQ(value.isValid(), code != Var::Null);
    EXPECT_EQ(value.isBool(), code == Var::Bool);
    EXPECT_EQ(value.isUnsignedInteger(),
              code == Var::UInt8 || code == Var::UInt16 || code == Var::UInt32 || code == Var::UInt64);
    EXPECT_EQ(value.isSignedInteger(),
              code == Var::Int8 || code == Var::Int16 || code == Var::Int32 || code == Var::Int64);
    EXPECT_EQ(value.isUInt32(), code == Var::UInt32);
    EXPECT_EQ(value.isUInt64(), code == Var::UInt64);
    EXPECT_EQ(value.isInt64(), code == Var::Int64);
    EXPECT_EQ(value.isObject(), code == Var::Object);
    EXPECT_EQ(value.isString(), code == Var::StringType);
    EXPECT_EQ(value.isList(), code == Var::ListType);
    EXPECT_EQ(value.isMap(), code == Var::MapType);
}

// Type codes repeat in the table, as with 1ul and 1ull, which both give UInt64, so the names are
// numbered to stay unique, as GoogleTest requires. Null has an empty type name, which is no usable
// test name either, so "null" stands in for it.
INSTANTIATE_TEST_SUITE_P(
    Table, Construction,
    testing::Values(
        ConstructionCase{Var(), Var::Null}, ConstructionCase{Var(true), Var::Bool},
        ConstructionCase{Var(uint8_t(1)), Var::UInt8}, ConstructionCase{Var(int8_t(1)), Var::Int8},
        ConstructionCase{Var(uint16_t(1)), Var::UInt16}, ConstructionCase{Var(int16_t(1)), Var::Int16},
        ConstructionCase{Var(1u), Var::UInt32}, ConstructionCase{Var(1), Var::Int32},
        ConstructionCase{Var(1ul), Var::UInt64}, ConstructionCase{Var(1l), Var::Int64},
        ConstructionCase{Var(1ull), Var::UInt64}, ConstructionCase{Var(1ll), Var::Int64},
        ConstructionCase{Var(1.0f), Var::Real32}, ConstructionCase{Var(1.0), Var::Real64},
        ConstructionCase{Var(Var::ObjectRef()), Var::Object}, ConstructionCase{Var(std::string("s")), Var::StringType},
        ConstructionCase{Var("s"), Var::StringType}, ConstructionCase{Var(String("s")), Var::StringType},
        ConstructionCase{Var(core::List()), Var::ListType}, ConstructionCase{Var(core::Map()), Var::MapType},
        ConstructionCase{Var(core::Color()), Var::ColorType}, ConstructionCase{Var(core::Data()), Var::DataType},
        ConstructionCase{Var(core::DateTime()), Var::DateTimeType}, ConstructionCase{Var(core::Mat4()), Var::Mat4Type},
        ConstructionCase{Var(core::Quat()), Var::QuatType}, ConstructionCase{Var(core::Uuid()), Var::UuidType},
        ConstructionCase{Var(core::Vec2()), Var::Vec2Type}, ConstructionCase{Var(core::Vec3()), Var::Vec3Type},
        ConstructionCase{Var(core::Vec4()), Var::Vec4Type}, ConstructionCase{Var(core::Vertex()), Var::VertexType},
        ConstructionCase{Var(core::XMLNode()), Var::XmlNodeType},
        ConstructionCase{Var(core::Transform()), Var::TransformType}),
    testing_support::RepeatsNumbered(testing_support::NameBy([](const ConstructionCase& c) {
        // Several rows build the same type through other constructors.
        return c.code == Var::Null ? String("null") : Var::typeName(c.code);
    })));

TEST(VarNames, EveryCodeHasItsName) {
    // The position in this array is the type code, so the order must follow the codes. The loop
    // runs to kTypeCount, so a new type needs its entry here or the loop would read past the end.
    const char* const expected[] = {"",      "bool",   "uint8", "int8",   "uint16",   "int16",    "uint32",
                                    "int32", "uint64", "int64", "real32", "real64",   "object",   "string",
                                    "list",  "map",    "color", "data",   "datetime", "mat4",     "quat",
                                    "uuid",  "vec2",   "vec3",  "vec4",   "vertex",   "xml_node", "transform"};
    for (uint32_t code = 0; code < Var::kTypeCount; ++code)
        EXPECT_EQ(Var::typeName(code).toStdString(), expected[code]);
    // The names end at code 27, so 28 is the first code outside them. It and the largest 32-bit
    // number both give an empty text instead of an error.
    EXPECT_TRUE(Var::typeName(28).isEmpty());
    EXPECT_TRUE(Var::typeName(0xFFFFFFFFu).isEmpty());
    EXPECT_EQ(&Var::typeName(2), &Var::typeName(2));  // built once
}

// dynamicTypeName writes into the caller's string and returns that same string, which the address
// comparison below confirms. The reference therefore outlives the temporary Var it was asked of.
TEST(VarNames, ValuesAreNamedByTheirType) {
    String out;
    EXPECT_EQ(Var(int8_t(1)).dynamicTypeName(out, false), String("int8"));
    EXPECT_EQ(&Var(int8_t(1)).dynamicTypeName(out, false), &out);
    EXPECT_TRUE(Var().dynamicTypeName(out, false).isEmpty());
    // A null value has an empty name, but a value of type Object with no object in it is named
    // "null". A live object is "baseobj" as long as no lookup is installed.
    EXPECT_EQ(Var(Var::ObjectRef()).dynamicTypeName(out, false), String("null"));
    EXPECT_EQ(Var(Var::ObjectRef(object::make_shared<Probe>())).dynamicTypeName(out, false), String("baseobj"));
}

// Starts as true so that a later false proves that the lookup ran and received the flag given to
// dynamicTypeName.
bool g_lookupFlag = true;
// Follows the same convention as dynamicTypeName: fill the caller's string and return it.
String& probeName(object::BASEOBJ&, String& out, bool flag) {
    g_lookupFlag = flag;
    out = String("Probe");
    return out;
}

TEST(VarNames, ObjectsAreNamedByTheInstalledLookup) {
    const Var object(Var::ObjectRef(object::make_shared<Probe>()));
    // Installing a lookup returns the one it replaces. The setting outlasts this test, so the old
    // lookup is kept here and put back at the end, otherwise later tests would see objects named
    // "Probe".
    const core::ObjectTypeNameLookup previous = core::setObjectTypeNameLookup(&probeName);
    String out;
    EXPECT_EQ(object.dynamicTypeName(out, false), String("Probe"));
    EXPECT_FALSE(g_lookupFlag);
    EXPECT_EQ(Var(Var::ObjectRef()).dynamicTypeName(out, false), String("null"));  // no object: not asked
    // Installing null hands back probeName and turns the lookup off, after which the same object
    // is "baseobj" again.
    EXPECT_EQ(core::setObjectTypeNameLookup(nullptr), &probeName);
    EXPECT_EQ(object.dynamicTypeName(out, false), String("baseobj"));
    core::setObjectTypeNameLookup(previous);
}

// --- copies, moves, assignment and reset ---

TEST(VarCopies, SharedTypesShareAndBlockTypesCopy) {
    const Var text(String("shared"));
    const Var textCopy(text);
    // Equal content pointers show that the copy refers to the same text storage. Comparing the
    // characters would not tell sharing from copying.
    EXPECT_EQ(reinterpret_cast<const String*>(textCopy.payload())->content(),
              reinterpret_cast<const String*>(text.payload())->content());

    const Var list(listOf({Var(1), Var(2)}));
    Var listCopy(list);
    EXPECT_TRUE(listIn(listCopy).sharesContentWith(listIn(list)));

    // A translation of 1, 2, 3 makes this differ from the identity matrix, so a copy that lost its
    // content would not pass as equal.
    const core::Mat4 original = core::Transform(core::Vec3(1, 2, 3), core::Quat(), core::Vec3(1, 1, 1)).toMat4();
    const Var matrix(original);
    Var matrixCopy(matrix);
    // A matrix lives in a block of its own, and copying the value must allocate another. If both
    // values pointed to one block, the write below would change the source too.
    EXPECT_NE(blockOf<core::Mat4>(matrixCopy), blockOf<core::Mat4>(matrix));
    blockOf<core::Mat4>(matrixCopy)->M[0] = 9.0f;  // changing the copy's own block
    EXPECT_EQ(cast::to<core::Mat4>(matrix, true), original);
    EXPECT_EQ(cast::to<core::Mat4>(matrixCopy, true).M[0], 9.0f);
}

TEST(VarCopies, BlocksHaveTheirAlignment) {
    // Braces are needed here: with parentheses, Var matrix(core::Mat4()) would declare a function.
    const Var matrix{core::Mat4()};
    const Var transform{core::Transform()};
    const Var vertex{core::Vertex()};
    // The address modulo 16 must be 0 for matrices and transforms, while a vertex needs only a
    // multiple of 4.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(blockOf<core::Mat4>(matrix)) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(blockOf<core::Transform>(transform)) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(blockOf<core::Vertex>(vertex)) % 4, 0u);
    EXPECT_EQ(cast::to<core::Vertex>(Var(vertex), true), core::Vertex());
}

TEST(VarMoves, TheSourceKeepsItsCodeButNotItsContent) {
    Var text(String("moved"));
    // The move takes the text's storage but leaves the type code, so the source still reports a
    // string whose content pointer is null. Code that looks at a moved-from value must expect this
    // state.
    const Var taken(std::move(text));
    EXPECT_EQ(text.type(), Var::StringType);
    EXPECT_EQ(reinterpret_cast<const String*>(text.payload())->content(), nullptr);
    EXPECT_EQ(cast::to<String>(taken, true), String("moved"));

    Var matrix{core::Mat4()};
    // The address is noted before the move so that the last check can show the block itself
    // changed hands and the matrix was not copied into a new one.
    core::Mat4* block = blockOf<core::Mat4>(matrix);
    const Var matrixTaken(std::move(matrix));
    EXPECT_EQ(matrix.type(), Var::Mat4Type);
    EXPECT_EQ(blockOf<core::Mat4>(matrix), nullptr);
    EXPECT_EQ(blockOf<core::Mat4>(matrixTaken), block);
}

TEST(VarMoves, MoveAssigningABlockTakesTheSourceBlock) {
    Var target{core::Mat4()};
    Var source{core::Transform(core::Vec3(4, 5, 6), core::Quat(), core::Vec3(1, 1, 1)).toMat4()};
    core::Mat4* sourceBlock = blockOf<core::Mat4>(source);
    // The target already owns a block of the same type. After the assignment it holds the source's
    // block, and the source is left with a null pointer under the code Mat4Type.
    target = std::move(source);
    EXPECT_EQ(blockOf<core::Mat4>(target), sourceBlock);
    EXPECT_EQ(source.type(), Var::Mat4Type);
    EXPECT_EQ(blockOf<core::Mat4>(source), nullptr);
    // Element 12 holds the x translation, 4 in the source matrix, so the content arrived together
    // with the block.
    EXPECT_EQ(cast::to<core::Mat4>(target, true).M[12], 4.0f);
    // The source still has the code Mat4Type but no block, so this assignment must cope with a
    // null block when it drops the old content.
    source = Var(int32_t(3));  // a moved-from value can be assigned again
    EXPECT_EQ(source, Var(int32_t(3)));
}

TEST(VarMoves, MoveAssignmentAcrossTypesAndOntoItself) {
    Var value(String("text"));
    Var other(core::Vec3(1, 2, 3));
    // The target changes from a string to a vector, so the old text has to be released under its
    // old type before the new code applies.
    value = std::move(other);
    EXPECT_EQ(value.type(), Var::Vec3Type);
    EXPECT_EQ(cast::to<core::Vec3>(value, true), core::Vec3(1, 2, 3));
    Var& alias = value;
    // The alias names the same object, making this a move onto itself. Emptying the source
    // afterwards would destroy the value, so it must come through unchanged. The copy onto itself
    // below has the same rule.
    value = std::move(alias);
    EXPECT_EQ(cast::to<core::Vec3>(value, true), core::Vec3(1, 2, 3));
    value = static_cast<const Var&>(alias);
    EXPECT_EQ(cast::to<core::Vec3>(value, true), core::Vec3(1, 2, 3));
}

TEST(VarAssignment, FromAValueInsideTheTarget) {
    // The target holds the only reference to the list that holds the source.
    Var value(listOf({Var(String("inner")), Var(listOf({Var(7)}))}));
    // The assignment has to secure the source before it releases the old list. In the other order,
    // freeing the list would destroy the element while it is still being read.
    value = listIn(value)[0];
    EXPECT_EQ(value, Var(String("inner")));

    Var moving(listOf({Var(String("kept"))}));
    // The cast gives a changeable reference to an element inside the target's own list, so the
    // move assignment meets the same hazard as the copy above.
    Var& element = const_cast<core::List&>(listIn(moving))[0];
    moving = std::move(element);
    EXPECT_EQ(moving, Var(String("kept")));

    Var nested(listOf({Var(listOf({Var(7)}))}));
    // Here the source is a bare list two levels inside the target, so the assignment from a list
    // must survive it too. From [[7]] the value becomes [7], and index 0 then gives 7.
    nested = listIn(listIn(nested)[0]);
    ASSERT_TRUE(nested.isList());
    EXPECT_EQ(nested.get(Var(0), true), Var(7));
}

TEST(VarAssignment, ListsAndMapsReplaceTheValue) {
    Var value{core::Mat4()};
    const core::List list = listOf({Var(1)});
    value = list;
    EXPECT_TRUE(value.isList());
    // Assigning a list shares its content with the original instead of copying the elements.
    EXPECT_TRUE(listIn(value).sharesContentWith(list));
    core::Map map;
    map.set("a", Var(2));
    // The sorted flag is set to something other than its default, so the check below shows that it
    // travels with the map as well as the shared content.
    map.sorted = false;
    value = map;
    ASSERT_TRUE(value.isMap());
    const core::Map held = cast::to<core::Map>(value, true);
    EXPECT_FALSE(held.sorted);
    EXPECT_TRUE(held.sharesContentWith(map));
}

TEST(VarReset, ReleasesObjectsAndBecomesNull) {
    // Declared before the value so that it is still alive when the probe, which holds its address,
    // is destroyed.
    std::atomic<int> destroyed{0};
    Var value(Var::ObjectRef(object::make_shared<Probe>(&destroyed)));
    {
        // The copy adds a second reference to the same object. Leaving the block drops that
        // reference, and the counter must still be 0.
        const Var copy(value);
        EXPECT_EQ(copy, value);
    }
    EXPECT_EQ(destroyed.load(), 0);
    // This drops the last reference, so the object is destroyed during the call and not when the
    // value goes out of scope.
    value.reset();
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_EQ(value.type(), Var::Null);
}

// --- the shared null ---

TEST(VarSharedNull, IsOneConstantNullForEveryThread) {
    // The address seen by the main thread is the yardstick: other threads must get the very same
    // object, not one of their own.
    const Var* first = &Var::sharedNull();
    EXPECT_EQ(first->type(), Var::Null);
    std::vector<std::thread> threads;
    std::atomic<int> same{0};
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            for (int n = 0; n < 1000; ++n) {
                // Copying in four threads at once also exercises concurrent reads of the shared
                // value, and the copy must be null as well.
                const Var copy = Var::sharedNull();
                if (&Var::sharedNull() == first && !copy.isValid()) same.fetch_add(1);
            }
        });
    }
    // The threads use locals of this test by reference, so they must finish before the count is
    // read and before those locals go away.
    for (std::thread& thread : threads) thread.join();
    // Four threads with 1000 rounds each give 4000 if no round saw another address or a valid
    // copy.
    EXPECT_EQ(same.load(), 4000);
}

// --- equality ---

struct EqualityCase {
    Var left;
    Var right;
    bool equal;
};

class Equality : public testing::TestWithParam<EqualityCase> {};

// Both operand orders are compared, so the choice of the common type may not depend on which side
// a value stands on. Inequality must be the exact opposite, also for NaN.
TEST_P(Equality, ComparesInTheCommonType) {
    const EqualityCase& c = GetParam();
    testing_support::LogCapture capture;
    EXPECT_EQ(c.left == c.right, c.equal);
    EXPECT_EQ(c.right == c.left, c.equal);
    EXPECT_EQ(c.left != c.right, !c.equal);
    // Comparing values of unlike types is an ordinary question, so it must not leave a warning in
    // the log.
    EXPECT_EQ(capture.count(), 0u);
}

core::Map mapOf(std::initializer_list<std::pair<int64_t, Var>> entries) {
    core::Map map;
    for (const auto& [key, value] : entries) map.set(key, value);
    return map;
}

// A value of type Object holding no object. It equals null in the table below but has a different
// type code.
Var emptyObject() { return Var(Var::ObjectRef()); }

// Null equals the default of the other type, such as 0, an empty text or an identity matrix. Text
// "5" equals 5 but "5.0" does not. Unsigned 255 equals signed -1 in 8 bits, yet the 64-bit
// counterparts differ. The float 0.1 widens to about 0.10000000149 and misses the double, while
// 0.5 is exact in both. A shorter vector matches a longer one whose extra components are 0. Bool
// stays unequal to colours, vectors, matrices and lists, even where both sides look like zero or
// one.
INSTANTIATE_TEST_SUITE_P(
    Table, Equality,
    testing::Values(
        EqualityCase{Var(), Var(), true}, EqualityCase{Var(), Var(0), true}, EqualityCase{Var(), Var(false), true},
        EqualityCase{Var(), Var(String("")), true}, EqualityCase{Var(), Var(1), false},
        EqualityCase{Var(), Var(core::Mat4()), true}, EqualityCase{Var(), Var(core::Quat()), true},
        EqualityCase{Var(String("5")), Var(5), true}, EqualityCase{Var(String("5.0")), Var(5), false},
        EqualityCase{Var(uint64_t(0xFFFFFFFFFFFFFFFFull)), Var(int64_t(-1)), false},
        EqualityCase{Var(int64_t(5)), Var(uint64_t(5)), true},
        EqualityCase{Var(int8_t(-5)), Var(uint64_t(0xFFFFFFFFFFFFFFFBull)), false},
        EqualityCase{Var(uint64_t(uint64_t(1) << 63)), Var(int64_t(0)), false},
        EqualityCase{Var(kNaN), Var(kNaN), false},
        EqualityCase{Var(core::Vec2(float(kNaN), 0)), Var(core::Vec2(float(kNaN), 0)), false},
        EqualityCase{emptyObject(), Var(), true}, EqualityCase{emptyObject(), emptyObject(), true},
        EqualityCase{Var(true), Var(colour(1)), false}, EqualityCase{Var(false), Var(colour(0)), false},
        EqualityCase{Var(false), Var(core::Mat4()), false}, EqualityCase{Var(false), Var(core::Vec2()), false},
        EqualityCase{Var(true), Var(core::Vec4(1, 1, 1, 1)), false}, EqualityCase{Var(true), Var(7), true},
        EqualityCase{Var(false), Var(0.0), true}, EqualityCase{Var(true), Var(core::List()), false},
        EqualityCase{Var(uint8_t(255)), Var(int8_t(-1)), true}, EqualityCase{Var(0.1f), Var(0.1), false},
        EqualityCase{Var(0.5f), Var(0.5), true},
        EqualityCase{Var(uint32_t(0x11223344u)), Var(colour(0x11223344u)), true},
        EqualityCase{Var(String("ab")), Var(core::Data(String("ab"))), true},
        EqualityCase{Var(core::Mat4()), Var(core::Transform()), true},
        EqualityCase{Var(listOf({Var(1), Var(2)})), Var(listOf({Var(1), Var(2)})), true},
        EqualityCase{Var(listOf({Var(1)})), Var(listOf({Var(2)})), false},
        EqualityCase{Var(listOf({Var(String("a"))})), Var(mapOf({{0, Var(String("a"))}})), true},
        EqualityCase{Var(core::Uuid(1, 2)), Var(core::Uuid(1, 2)), true},
        EqualityCase{Var(core::Uuid(1, 2)), Var(core::Uuid(2, 1)), false},
        EqualityCase{Var(core::Vec2(1, 2)), Var(core::Vec4(1, 2, 0, 0)), true},
        EqualityCase{Var(core::Vec3(2, 2, 2)), Var(2), true},
        EqualityCase{Var(core::Quat()), Var(core::Quat(0, 0, 0, 1)), true},
        EqualityCase{Var(core::Vertex()), Var(core::Vertex()), true},
        EqualityCase{Var(core::XMLNode()), Var(core::XMLNode()), true}, EqualityCase{Var(core::Uuid()), Var(0), false},
        EqualityCase{Var(String("true")), Var(true), true}, EqualityCase{Var(core::Vec2()), Var(core::Mat4()), false}),
    testing_support::NameBy(&EqualityCase::left, &EqualityCase::right));

// Two separately made probes are unequal, so identity counts and not content. A live object also
// equals true, because it is compared as a bool with that operand.
TEST(VarEqualityOfObjects, SameObjectOnly) {
    const Var::ObjectRef first = object::make_shared<Probe>();
    const Var::ObjectRef second = object::make_shared<Probe>();
    EXPECT_EQ(Var(first), Var(first));
    EXPECT_NE(Var(first), Var(second));
    EXPECT_NE(Var(first), Var());
    EXPECT_EQ(Var(first), Var(true));
}

TEST(VarEqualityOfDates, SameInstant) {
    const core::DateTime now(String("UTC"));
    // Starting from a copy leaves the added second as the sole difference. Two separate readings
    // of the clock could differ by themselves.
    core::DateTime later = now;
    later.addSeconds(1);
    EXPECT_EQ(Var(now), Var(now));
    EXPECT_NE(Var(now), Var(later));
}

TEST(VarEquality, AFailedConversionComparesTheDefault) {
    // object and int32 have no common type, so nothing is converted and nothing is logged.
    testing_support::LogCapture capture;
    // The table has an empty object equal to null, but equality does not carry over to the number
    // 0, although null equals 0 as well.
    EXPECT_NE(emptyObject(), Var(0));
    EXPECT_EQ(capture.count(), 0u);
}

// --- indexing ---

std::string varLocation() { return testing_support::engineLocation("src/core/var", "core::Var::get"); }

// Positions count bytes, not characters. The text has the bytes C3 A9 74 C3 A9, so 't' is at 2
// although it is the second character, and position 0 decodes two bytes into the code point 0xE9.
TEST(VarIndexing, StringsGiveCodePoints) {
    const Var text(String("\xC3\xA9t\xC3\xA9"));
    const Var first = text.get(Var(0), true);
    EXPECT_EQ(first.type(), Var::UInt32);
    EXPECT_EQ(first, Var(uint32_t(0xE9)));
    EXPECT_EQ(text.get(Var(2), true), Var(uint32_t('t')));
    // Keys of other types are converted to a position first: the text "2" gives 2, 2.7 is cut to 2
    // and not rounded to 3, and null gives 0.
    EXPECT_EQ(text.get(Var(String("2")), true), Var(uint32_t('t')));
    EXPECT_EQ(text.get(Var(2.7), true), Var(uint32_t('t')));
    EXPECT_EQ(text.get(Var(), true), Var(uint32_t(0xE9)));
}

TEST(VarIndexing, StringPositionOutOfBoundsIsReportedByTheString) {
    testing_support::LogCapture capture;
    // Position 5 lies beyond the two bytes. The result compares equal to 0 and exactly one entry
    // is logged.
    const Var result = Var(String("ab")).get(Var(5), false);
    EXPECT_EQ(result, Var(uint32_t(0)));
    EXPECT_EQ(capture.count(), 1u);
}

TEST(VarIndexing, ListsGiveCopiesOfTheirElements) {
    const Var list(listOf({Var(String("a")), Var(String("b")), Var(String("c"))}));
    EXPECT_EQ(list.get(Var(String("1")), true), Var(String("b")));
    // A negative index counts from the end, so -1 in a list of three gives the element at 2. Text
    // and unsigned 64-bit keys work as indexes as well.
    EXPECT_EQ(list.get(Var(-1), true), Var(String("c")));
    EXPECT_EQ(list.get(Var(uint64_t(0)), true), Var(String("a")));
    testing_support::LogCapture capture;
    // Index 3 is one past the last element, which gives null and one log entry when exceptions are
    // not asked for.
    EXPECT_FALSE(list.get(Var(3), false).isValid());
    EXPECT_EQ(capture.count(), 1u);
}

TEST(VarIndexing, MapsLookTheKeyUp) {
    core::Map map;
    map.set("k", Var(5));
    map.set(int64_t(-2), Var(6));
    const Var value(map);
    EXPECT_EQ(value.get(Var(String("k")), true), Var(5));
    // The key was stored as a 64-bit integer and is found with an 8-bit one, so integer keys match
    // by value and not by width.
    EXPECT_EQ(value.get(Var(int8_t(-2)), true), Var(6));
    // A missing key is not an error: even with exceptions asked for, the result is simply null.
    EXPECT_FALSE(value.get(Var(String("missing")), true).isValid());
}

struct IndexErrorCase {
    Var container;
    Var key;
    const char* messageTemplate;  // %1: the key's short text
};

class IndexErrors : public testing::TestWithParam<IndexErrorCase> {};

// The same failure is seen three ways. getImpl returns the message in its second argument, get
// with false logs it as a warning with the source location in front, and get with true throws it
// without a location.
TEST_P(IndexErrors, LogOrThrowAndGiveNull) {
    const IndexErrorCase& c = GetParam();
    const std::string message = String(c.messageTemplate).arg(c.key.toSummaryString(true)).toString().toStdString();
    // Starts with other text so that the comparison shows the message replaces it instead of being
    // appended.
    String error(String("previous"));
    EXPECT_FALSE(c.container.getImpl(c.key, error).isValid());
    EXPECT_EQ(error.toStdString(), message);
    {
        // The inner block ends this capture before the next one begins, so the entry logged here
        // is not counted with the throwing call.
        testing_support::LocatedLogCapture capture;
        EXPECT_FALSE(c.container.get(c.key, false).isValid());
        // Stops the test if the count is wrong, because the next lines read the first entry.
        ASSERT_EQ(capture.count(), 1u);
        EXPECT_EQ(capture.lines()[0].level, core::Log::WARNING);
        EXPECT_EQ(capture.texts()[0], varLocation() + message);
    }
    testing_support::LogCapture capture;
    try {
        c.container.get(c.key, true);
        // Reached only if get returns normally, which would otherwise let the test pass without
        // checking the message.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), message);
    }
    // An error that is thrown must not be logged too.
    EXPECT_EQ(capture.count(), 0u);
}

// A bool does not work as a list index although integers and numeric text do. A number, null and a
// matrix cannot be indexed at all, so their message does not mention the key.
INSTANTIATE_TEST_SUITE_P(Table, IndexErrors,
                         testing::Values(IndexErrorCase{Var(listOf({Var(1)})), Var(true),
                                                        "Key %1 cannot be used as an index of a list"},
                                         IndexErrorCase{Var(String("abc")), Var(core::Vec2()),
                                                        "Key %1 cannot be used as an index of a string"},
                                         IndexErrorCase{Var(int32_t(4)), Var(0), "Var content is not indexable"},
                                         IndexErrorCase{Var(), Var(0), "Var content is not indexable"},
                                         IndexErrorCase{Var(core::Mat4()), Var(0), "Var content is not indexable"}),
                         testing_support::NameBy(&IndexErrorCase::container, &IndexErrorCase::key));

// A successful lookup clears old text, so a caller may reuse one string and take an empty text to
// mean success.
TEST(VarIndexing, SuccessEmptiesTheErrorText) {
    String error("stale");
    EXPECT_EQ(Var(listOf({Var(1)})).getImpl(Var(0), error), Var(1));
    EXPECT_TRUE(error.isEmpty());
}

}  // namespace
