// Tests of core::cast::to and the conversion tables: every cell of the conversion matrix, the
// report of a missing conversion and the defaults after it, the conversions that never throw,
// and the common-type table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/golden.h"
#include "common/log_capture.h"
#include "core/impl/xml_node_props.h"
#include "core/var.h"

using core::String;
using core::Var;
namespace cast = core::cast;

namespace {

// Converted during static initialisation of this file: the tables and the shared null are
// constant data, ready whichever translation unit initialises first.
const int32_t kReadEarly = cast::to<int32_t>(Var(std::string("42")), false);
// The comparison runs before main and its result is merely kept here.
// ReadyDuringStaticInitialisation reads it together with kReadEarly once the tests run, so a table
// or null that was filled too late shows up as a wrong stored value.
const bool kSharedNullEarly = Var::sharedNull() == Var();

using Targets = std::tuple<bool, uint8_t, int8_t, uint16_t, int16_t, uint32_t, int32_t, uint64_t, int64_t, float,
                           double, Var::ObjectRef, String, core::List, core::Map, core::Color, core::Data,
                           core::DateTime, core::Mat4, core::Quat, core::Uuid, core::Vec2, core::Vec3, core::Vec4,
                           core::Vertex, core::XMLNode, core::Transform>;

// Calls f once for each type in Targets, in tuple order. The argument is an empty
// std::type_identity<T>, so no T has to be built. Callers pass a lambda with a template parameter
// and get the type back by deduction.
template <typename F>
void forEachTarget(F&& f) {
    // f is called many times, so it is used as an lvalue and not forwarded. Forwarding could let
    // the first call move its state away.
    [&]<size_t... I>(std::index_sequence<I...>) { (f(std::type_identity<std::tuple_element_t<I, Targets>>()), ...); }
    (std::make_index_sequence<std::tuple_size_v<Targets>>());
}

// Which target converts from which source, read from the conversion tables themselves: one row
// per target code, one character per source code, "=" for the target itself, "x" for a
// converter, "." for none. The matrix is reviewed as the golden dump of EveryCellAgreesWithTheMatrix.
const std::vector<std::string>& matrix() {
    // Built on the first call and then shared by the tests through the returned reference, which
    // stays valid because the vector is static.
    static const std::vector<std::string> rows = [] {
        // Rows start as empty strings. Null has code 0 and is not in Targets, so row 0 stays
        // empty.
        std::vector<std::string> out(Var::kTypeCount);
        forEachTarget([&]<typename T>(std::type_identity<T>) {
            const uint32_t target = cast::targetCode<T>();
            const cast::Converter<T>* table = cast::conversionTable<T>();
            for (uint32_t source = 0; source < Var::kTypeCount; ++source) {
                // The missing converter is tested first, so a type that cannot convert from itself
                // shows "." and not "=". The character is appended, not assigned: a type listed
                // twice in Targets would give a row of twice kTypeCount characters, which the size
                // check in EveryCellAgreesWithTheMatrix catches.
                out[target] += table[source] == nullptr ? '.' : source == target ? '=' : 'x';
            }
        });
        return out;
    }();
    return rows;
}

// Takes the target first, the reverse of failureText. The target must be 1 or more, since row 0
// holds no characters to index.
bool convertible(uint32_t target, uint32_t source) { return matrix()[target][source] != '.'; }

// An object with a text of its own, so the object sample has a known string form. toString writes
// into the caller's string and returns that same string.
class Named : public object::BASEOBJ {
public:
    String& toString(String& text) const override {
        text = String("`named` 'n'");
        return text;
    }
};

// A pugi node is a handle into its document and does not keep it alive. The props therefore hold
// the shared document next to the node; without it the node would dangle once this function
// returns. The node is the element a.
core::XMLNode documentNode() {
    auto document = std::make_shared<pugi::xml_document>();
    EXPECT_TRUE(document->load_string("<a><b/></a>"));
    core::XMLNode node;
    node.props().document = document;
    node.props().node = document->first_child();
    return node;
}

// One value of each type, indexed by its type code.
std::vector<Var> samples() {
    core::List list;
    list.append(Var(int32_t(1)));
    core::Map map;
    map.set("k", Var(int32_t(1)));
    core::Color color;
    color.fromUInt32(0x11223344u);
    std::vector<Var> values;
    values.emplace_back();
    values.emplace_back(true);
    values.emplace_back(uint8_t(7));
    values.emplace_back(int8_t(-7));
    values.emplace_back(uint16_t(700));
    values.emplace_back(int16_t(-700));
    values.emplace_back(uint32_t(70000));
    values.emplace_back(int32_t(-70000));
    // Beyond 32 bits, as is the negative value after it, so these two samples need the full 64-bit
    // types.
    values.emplace_back(uint64_t(7000000000ull));
    values.emplace_back(int64_t(-7000000000ll));
    values.emplace_back(1.5f);
    values.emplace_back(2.5);
    values.emplace_back(Var::ObjectRef(object::make_shared<Named>()));
    values.emplace_back(String("12"));
    values.emplace_back(list);
    values.emplace_back(map);
    values.emplace_back(color);
    values.emplace_back(core::Data(String("ab")));
    values.emplace_back(core::DateTime(String("UTC")));
    values.emplace_back(core::Mat4());
    // A unit quaternion: 0.6 squared plus 0.8 squared is 0.36 + 0.64 = 1.
    values.emplace_back(core::Quat(0.0f, 0.0f, 0.6f, 0.8f));
    values.emplace_back(core::Uuid(1, 2));
    values.emplace_back(core::Vec2(1.0f, 2.0f));
    values.emplace_back(core::Vec3(1.0f, 2.0f, 3.0f));
    values.emplace_back(core::Vec4(1.0f, 2.0f, 3.0f, 4.0f));
    values.emplace_back(core::Vertex());
    values.emplace_back(documentNode());
    values.emplace_back(core::Transform());
    // The tests index this vector by type code, so the position of each line above matters. A new
    // type has to be inserted at its code; a swapped or misplaced sample is reported here.
    for (uint32_t code = 0; code < values.size(); ++code) EXPECT_EQ(values[code].type(), code);
    return values;
}

// The defaults of a missing conversion, which are also what null converts to.
void expectDefault(bool v) { EXPECT_FALSE(v); }
// Serves the eight sized integers. bool is integral too, but the plain overload above is preferred
// on an equal match. T(0) keeps both sides of the comparison in the same type.
template <typename T>
requires std::is_integral_v<T>
void expectDefault(T v) { EXPECT_EQ(v, T(0)); }
void expectDefault(float v) { EXPECT_EQ(v, 0.0f); }
void expectDefault(double v) { EXPECT_EQ(v, 0.0); }
void expectDefault(const Var::ObjectRef& v) { EXPECT_FALSE(v); }
// Asks for a null content pointer, which is stricter than an empty string.
void expectDefault(const String& v) { EXPECT_EQ(v.content(), nullptr); }
void expectDefault(const core::List& v) { EXPECT_EQ(v.contentPointer(), nullptr); }
// An empty map is not enough: the default must also carry the sorted flag.
void expectDefault(const core::Map& v) {
    EXPECT_TRUE(v.isEmpty());
    EXPECT_TRUE(v.sorted);
}
void expectDefault(const core::Color& v) { EXPECT_EQ(v.toUInt32(), 0u); }
void expectDefault(const core::Data& v) {
    EXPECT_EQ(v.buffer(), nullptr);
    EXPECT_EQ(v.position(), 0u);
}
void expectDefault(const core::DateTime& v) { EXPECT_FALSE(v.isValid()); }
// The identity matrix: of the indices 0 to 15, i % 5 == 0 picks 0, 5, 10 and 15, the diagonal of a
// 4 by 4 matrix.
void expectDefault(const core::Mat4& v) {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(v.M[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
}
// The default is the identity rotation, with 1 in the last component, not four zeros.
void expectDefault(const core::Quat& v) { EXPECT_EQ(v, core::Quat(0.0f, 0.0f, 0.0f, 1.0f)); }
void expectDefault(const core::Uuid& v) { EXPECT_EQ(v, core::Uuid(0, 0)); }
void expectDefault(const core::Vec2& v) { EXPECT_EQ(v, core::Vec2(0.0f, 0.0f)); }
void expectDefault(const core::Vec3& v) { EXPECT_EQ(v, core::Vec3(0.0f, 0.0f, 0.0f)); }
void expectDefault(const core::Vec4& v) { EXPECT_EQ(v, core::Vec4(0.0f, 0.0f, 0.0f, 0.0f)); }
// A default vertex is not zeroed. Its colour has every bit set, its full bone weight of 255 lies
// on the first entry, and its axes are perpendicular unit vectors: the binormal (0, -1, 0) is the
// cross product of tangent (1, 0, 0) and normal (0, 0, 1).
void expectDefault(const core::Vertex& v) {
    EXPECT_EQ(v.position, core::Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(v.color.toUInt32(), 0xFFFFFFFFu);
    EXPECT_EQ(v.texcoord0, core::Vec2(0.0f, 0.0f));
    EXPECT_EQ(v.normal, core::Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(v.tangent, core::Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(v.binormal, core::Vec3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(v.bone_weights, (std::array<uint8_t, 4>{255, 0, 0, 0}));
    EXPECT_EQ(v.bone_indices, (std::array<uint8_t, 4>{0, 0, 0, 0}));
}
void expectDefault(const core::XMLNode& v) { EXPECT_FALSE(v.props().document); }
// The neutral transform: no translation, identity rotation and a scale of one, since a scale of
// zero would collapse whatever it is applied to.
void expectDefault(const core::Transform& v) {
    EXPECT_EQ(v.translation, core::Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(v.rotation, core::Quat(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(v.scale, core::Vec3(1.0f, 1.0f, 1.0f));
}

// Gives both the expected message and the trace label of a cell. The source comes first:
// failureText(Var::Bool, Var::Int32) is "Cannot convert var(bool) to int32".
std::string failureText(uint32_t source, uint32_t target) {
    return "Cannot convert var(" + Var::typeName(source).toStdString() + ") to " + Var::typeName(target).toStdString();
}

// The matrix as a reviewed dump, and the answer of canConvertTo in every cell.
TEST(ConversionTables, EveryCellAgreesWithTheMatrix) {
    std::string dump = "sources:  ";
    for (uint32_t source = 0; source < Var::kTypeCount; ++source) {
        // One digit per source keeps the header as wide as the rows, so code 13 appears as 3.
        dump += std::to_string(source % 10);
    }
    dump += " (type codes, last digit)\n";
    for (uint32_t target = 1; target < Var::kTypeCount; ++target) {
        std::string name = Var::typeName(target).toStdString();
        // Pads the name to ten columns, the width of the "sources:" heading, so the cells line up
        // below their digits. size() + 1 keeps at least one space after a longer name, at the
        // price of shifting that row.
        name.resize(std::max<size_t>(name.size() + 1, 10), ' ');
        dump += name + matrix()[target] + "\n";
    }
    testing_support::expectGolden("core/var_cast.golden", dump);

    const std::vector<Var> values = samples();
    forEachTarget([&]<typename T>(std::type_identity<T>) {
        const uint32_t target = cast::targetCode<T>();
        for (uint32_t source = 0; source < Var::kTypeCount; ++source) {
            SCOPED_TRACE(failureText(source, target));
            // Links the two views of a conversion: the answer given by a live value must match the
            // cell read from the static table.
            EXPECT_EQ(values[source].canConvertTo(target), convertible(target, source));
        }
        // Null and the type itself convert to every target.
        EXPECT_EQ(matrix()[target][Var::Null], 'x');
        EXPECT_EQ(matrix()[target][target], '=');
    });
    // Every type is a target exactly once.
    EXPECT_EQ(matrix()[Var::Null], "");
    // With the appending in matrix(), a length of exactly kTypeCount proves that the target was
    // visited once. A type left out of Targets would have length 0.
    for (uint32_t target = 1; target < Var::kTypeCount; ++target) EXPECT_EQ(matrix()[target].size(), Var::kTypeCount);
}

TEST(ConversionTables, EveryFilledCellConvertsAndEveryEmptyOneThrowsItsMessage) {
    testing_support::LogCapture capture;
    const std::vector<Var> values = samples();
    forEachTarget([&]<typename T>(std::type_identity<T>) {
        const uint32_t target = cast::targetCode<T>();
        for (uint32_t source = 0; source < Var::kTypeCount; ++source) {
            SCOPED_TRACE(failureText(source, target));
            if (convertible(target, source)) {
                // Checks that a filled cell does not throw for its sample; the converted value is
                // not looked at here.
                EXPECT_NO_THROW(cast::to<T>(values[source], true));
                continue;
            }
            try {
                cast::to<T>(values[source], true);
                ADD_FAILURE() << "no exception";
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(std::string(error.what()), failureText(source, target));
            }
        }
    });
    // A converter may log something of its own, so the count is not required to be zero. What must
    // not appear is the report of a missing conversion, which in throwing mode travels in the
    // exception alone.
    for (const std::string& text : capture.texts()) EXPECT_EQ(text.find("Cannot convert"), std::string::npos) << text;
}

TEST(ConversionTables, CodesOutsideTheTargetsNeverConvert) {
    for (const Var& value : samples()) {
        EXPECT_FALSE(value.canConvertTo(0));
        EXPECT_FALSE(value.canConvertTo(Var::kTypeCount));
        // The largest code guards the bounds check against wrapping: a test that added 1 to the
        // code would arrive at 0.
        EXPECT_FALSE(value.canConvertTo(0xFFFFFFFFu));
    }
}

TEST(ConversionTables, NullConvertsToEveryTargetAsItsDefault) {
    testing_support::LogCapture capture;
    const Var null;
    forEachTarget([&]<typename T>(std::type_identity<T>) {
        SCOPED_TRACE(Var::typeName(cast::targetCode<T>()).toStdString());
        EXPECT_TRUE(null.canConvertTo(cast::targetCode<T>()));
        // The static type of the result selects the expectDefault overload. Throwing mode is on,
        // so a target without a converter from null would fail here and not pass by returning its
        // default.
        expectDefault(cast::to<T>(null, true));
    });
    EXPECT_EQ(capture.count(), 0u);
}

TEST(ConversionTables, AFailedConversionLogsAndGivesTheDefault) {
    const std::vector<Var> values = samples();
    forEachTarget([&]<typename T>(std::type_identity<T>) {
        const uint32_t target = cast::targetCode<T>();
        // Starts after null, which has a converter in each row. The first "." ends the search; for
        // bool as a source and int32 as the target that is already code 1.
        uint32_t source = 1;
        while (convertible(target, source)) ++source;  // every row has an empty cell
        SCOPED_TRACE(failureText(source, target));
        testing_support::LocatedLogCapture capture;
        expectDefault(cast::to<T>(values[source], false));
        // Codes up to Real64 are reported from asPrimitive and the later ones from asClass, so
        // Int32 names the former and StringType the latter.
        const char* function = target <= Var::Real64 ? "core::cast::asPrimitive" : "core::cast::asClass";
        // Guards the reads of element 0 below. A fatal assertion returns from the enclosing
        // function, here the lambda, so the remaining targets are still tested.
        ASSERT_EQ(capture.count(), 1u);
        EXPECT_EQ(capture.lines()[0].level, core::Log::WARNING);
        EXPECT_EQ(capture.texts()[0],
                  testing_support::engineLocation("src/core/var", function) + failureText(source, target));
    });
}

TEST(ConversionTables, BoolToInt32ThrowsOrLogsNamingBothTypes) {
    {
        // The braces end this capture before the next one starts, which keeps the logging half and
        // the throwing half from seeing each other's lines.
        testing_support::LocatedLogCapture capture;
        EXPECT_EQ(cast::to<int32_t>(Var(true), false), 0);
        ASSERT_EQ(capture.count(), 1u);
        EXPECT_EQ(capture.texts()[0], testing_support::engineLocation("src/core/var", "core::cast::asPrimitive") +
                                          "Cannot convert var(bool) to int32");
    }
    testing_support::LogCapture capture;
    EXPECT_THROW(
        {
            try {
                cast::to<int32_t>(Var(true), true);
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "Cannot convert var(bool) to int32");
                // The inner handler checks the text; throwing again lets EXPECT_THROW see the
                // exception, which it would otherwise report as missing.
                throw;
            }
        },
        std::runtime_error);
    EXPECT_EQ(capture.count(), 0u);
}

TEST(ConversionTables, DataHasNoTextForm) {
    const Var data(core::Data(String("ab")));
    testing_support::LocatedLogCapture capture;
    EXPECT_EQ(cast::to<String>(data, false).content(), nullptr);
    EXPECT_TRUE(data.toString().isEmpty());
    EXPECT_TRUE(String(data).isEmpty());
    // One line for each of the three ways to ask for the text: the cast, toString and the String
    // constructor.
    ASSERT_EQ(capture.count(), 3u);
    for (const std::string& text : capture.texts())
        EXPECT_EQ(text, testing_support::engineLocation("src/core/var", "core::cast::asClass") +
                            "Cannot convert var(data) to string");
}

TEST(ConversionTables, ConveniencesNeverThrow) {
    testing_support::LogCapture capture;
    // Braces are needed: with parentheses this would declare a function that returns a Var.
    const Var colour{core::Color()};
    EXPECT_EQ(colour.toInt32(), 0);
    EXPECT_FALSE(colour.toBool());
    EXPECT_EQ(Var(core::Mat4()).toUInt32(), 0u);
    EXPECT_TRUE(Var(core::Data(String("x"))).toString().isEmpty());
    // Each of the four calls above logs once and yields its default. The count is checked again at
    // the end to show that the conversions in between succeeded silently.
    EXPECT_EQ(capture.count(), 4u);
    EXPECT_EQ(Var(String("-5")).toInt32(), -5);
    // The sign is accepted and the value wraps: 2^32 - 5 = 4294967291.
    EXPECT_EQ(Var(String("-5")).toUInt32(), 4294967291u);
    EXPECT_TRUE(Var(String("yes")).toBool());
    EXPECT_EQ(Var(int32_t(12)).toString(), String("12"));
    EXPECT_EQ(capture.count(), 4u);
}

TEST(ConversionTables, OnlyTypesWithATruthTestConvertToBool) {
    const std::vector<Var> values = samples();
    for (uint32_t code : {Var::ColorType, Var::Mat4Type, Var::QuatType, Var::Vec2Type, Var::Vec3Type, Var::Vec4Type,
                          Var::VertexType, Var::TransformType}) {
        EXPECT_FALSE(values[code].canConvertTo(Var::Bool)) << code;
    }
    for (uint32_t target = 1; target < Var::kTypeCount; ++target) {
        // A bool converts to itself and to text, and to no number.
        EXPECT_EQ(values[Var::Bool].canConvertTo(target), target == Var::Bool || target == Var::StringType) << target;
    }
}

TEST(ConversionTables, ReadyDuringStaticInitialisation) {
    EXPECT_EQ(kReadEarly, 42);
    EXPECT_TRUE(kSharedNullEarly);
}

TEST(ConversionToText, StringsAndMessagesTakeTheValuesText) {
    EXPECT_EQ(String(Var(int32_t(-3))), String("-3"));
    EXPECT_EQ(String("a%1b").arg(Var(true)).toString(), String("atrueb"));
    EXPECT_EQ(String("%1/%2").arg(Var(2.5)).arg(Var(uint8_t(9))).toString(), String("2.5/9"));
}

// --- the common-type table ---

bool isNumeric(uint32_t code) { return code >= Var::UInt8 && code <= Var::Real64; }
// Relies on the three vector types having consecutive codes. Quat lies outside this range and is
// not treated as a vector.
bool isVector(uint32_t code) { return code >= Var::Vec2Type && code <= Var::Vec4Type; }

// The common type by its rules, applied in order; bool pairs only with a type that has a truth
// test.
uint32_t commonTypeByRules(uint32_t a, uint32_t b) {
    if (a == Var::Null) return b;
    if (b == Var::Null) return a;
    if (a == b) return a;
    // Comes before the bool rule, so bool with string gives string although a string can be read
    // as a bool.
    if (a == Var::StringType || b == Var::StringType) {
        return (a == Var::DataType || b == Var::DataType) ? Var::DataType : Var::StringType;
    }
    if (a == Var::Bool || b == Var::Bool) {
        const uint32_t other = a == Var::Bool ? b : a;
        // A list has a converter to bool, so the pair gives Bool; a colour has none, so it gives
        // Null.
        return convertible(Var::Bool, other) ? Var::Bool : Var::Null;
    }
    if (isNumeric(a) && isNumeric(b)) {
        if (a >= Var::Real32 || b >= Var::Real32)
            return (a == Var::Real64 || b == Var::Real64) ? Var::Real64 : Var::Real32;
        // Integer codes run in pairs, unsigned then signed, by growing width. UInt16 is 4 and Int8
        // is 3: their widths are 1 and 0, the greater is 1, and the odd code makes the result
        // signed, so 2 + 2 * 1 + 1 = 5, which is Int16.
        const uint32_t width = std::max((a - Var::UInt8) / 2, (b - Var::UInt8) / 2);
        const bool isSigned = (a % 2 == 1) || (b % 2 == 1);
        return Var::UInt8 + 2 * width + (isSigned ? 1 : 0);
    }
    // Two numbers have returned by now, so at least one side is a vector. Vector codes lie above
    // the numeric ones and grow with the dimension, so the greater code is the vector, or the
    // longer of two.
    if ((isNumeric(a) || isVector(a)) && (isNumeric(b) || isVector(b))) return std::max(a, b);
    const auto pair = [&](uint32_t x, uint32_t y) { return (a == x && b == y) || (a == y && b == x); };
    if (pair(Var::UInt32, Var::ColorType)) return Var::ColorType;
    if (pair(Var::ListType, Var::MapType)) return Var::MapType;
    if (pair(Var::Mat4Type, Var::TransformType)) return Var::Mat4Type;
    return Var::Null;
}

TEST(CommonType, FollowsItsRulesAndIsSymmetric) {
    for (uint32_t a = 0; a < Var::kTypeCount; ++a) {
        for (uint32_t b = 0; b < Var::kTypeCount; ++b) {
            EXPECT_EQ(Var::commonType(a, b), commonTypeByRules(a, b)) << a << " " << b;
            EXPECT_EQ(Var::commonType(a, b), Var::commonType(b, a)) << a << " " << b;
        }
    }
}

TEST(CommonType, NamedPairs) {
    struct Case {
        uint32_t a, b, common;
    };
    // The last two rows use codes outside the type range, which the loops of the test above never
    // reach; they must give Null and not read beyond a table.
    const Case cases[] = {
        {Var::UInt8, Var::Int8, Var::Int8},
        {Var::UInt16, Var::Int8, Var::Int16},
        {Var::UInt32, Var::Int16, Var::Int32},
        {Var::UInt64, Var::Int8, Var::Int64},
        {Var::UInt8, Var::UInt16, Var::UInt16},
        {Var::Int64, Var::Real32, Var::Real32},
        {Var::Real32, Var::Real64, Var::Real64},
        {Var::Vec2Type, Var::Vec4Type, Var::Vec4Type},
        {Var::Int32, Var::Vec3Type, Var::Vec3Type},
        {Var::StringType, Var::DataType, Var::DataType},
        {Var::Bool, Var::StringType, Var::StringType},
        {Var::Bool, Var::ListType, Var::Bool},
        {Var::Bool, Var::ColorType, Var::Null},
        {Var::Bool, Var::QuatType, Var::Null},
        {Var::Bool, Var::VertexType, Var::Null},
        {Var::Bool, Var::TransformType, Var::Null},
        {Var::Bool, Var::Mat4Type, Var::Null},
        {Var::Bool, Var::Vec2Type, Var::Null},
        {Var::Bool, Var::Vec3Type, Var::Null},
        {Var::Bool, Var::Vec4Type, Var::Null},
        {Var::Object, Var::Int32, Var::Null},
        {Var::UuidType, Var::UInt64, Var::Null},
        {Var::Null, Var::Null, Var::Null},
        {Var::Null, Var::XmlNodeType, Var::XmlNodeType},
        {Var::kTypeCount, Var::Int32, Var::Null},
        {Var::Int32, 0xFFFFFFFFu, Var::Null},
    };
    for (const Case& c : cases) EXPECT_EQ(Var::commonType(c.a, c.b), c.common) << c.a << " " << c.b;
}

TEST(CommonType, BothOperandsConvertToTheirCommonType) {
    const std::vector<Var> values = samples();
    for (uint32_t a = 0; a < Var::kTypeCount; ++a) {
        for (uint32_t b = 0; b < Var::kTypeCount; ++b) {
            const uint32_t common = Var::commonType(a, b);
            // Null here means that there is no common type. It is not a conversion target, so
            // canConvertTo would answer false and the checks below would fail.
            if (common == Var::Null) continue;
            EXPECT_TRUE(values[a].canConvertTo(common)) << a << " " << b;
            EXPECT_TRUE(values[b].canConvertTo(common)) << a << " " << b;
        }
    }
}

}  // namespace
