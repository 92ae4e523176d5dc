// The math value types as the library declares them: layout, fields, every method in
// registration order with its engine symbol, overload sets, notes and a sample of their texts.
#include "compiler/type_library/math_declarations.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"
#include "listed_methods.h"

namespace {

using ClassT = object_model::Class<object_model::Compiler>;
using object_model::ClassPtr;
using object_model::MethodPtr;
namespace Attribute = object_model::MethodAttribute;

// Short names for the attribute bits keep the list rows readable and let them be joined with |, as
// in C | O for a constant operator; 0 means that none is set. They have to share one type, because
// the attribute count further down loops over them as a braced list. In the lists a row marked S
// carries no second bit. Private visibility is not one of these bits and has its own column.
constexpr auto C = Attribute::Constant;
constexpr auto S = Attribute::Static;
// A removed method is still a registered one: it keeps its place in the order and counts towards
// the totals, but its row has an empty link name because no engine function stands behind it.
constexpr auto R = Attribute::Removed;
// Goes with names that are spelled as symbols. The methods named ___new, ___delete, ___constructor
// and ___destructor do not carry it, although their link names use the operator and constructor
// codes.
constexpr auto O = Attribute::OperatorMethod;

// The tests share the library returned here and only read from it. A test that needs different
// layout numbers builds a class of its own instead, so the order in which the tests run does not
// matter.
type_library::TypeLibraryImpl& library() { return type_library::TypeLibraryImpl::processLibrary(); }
// The name must be one that the library registers, since the result of findType is dereferenced
// straight away. Callers pass type names written out in this file.
ClassPtr classOf(const std::string& name) { return library().findType(name)->getClass(); }

// Every method in registration order: its signature text, return type, attributes, whether it is
// private, and the engine's link name (empty for a removed method).
using Listed = listed_methods::ListedMethod;

// Link names follow the Itanium C++ mangling with one more underscore in front. Names carry their
// length, so 4vec23dot reads as four letters "vec2" and then three letters "dot", not as "vec23".
// ZNK marks a const method and goes with C, while ZN goes with static and changing ones. After the
// E come the parameters: RK4vec2 is a const reference, f a float, i an int, j an unsigned int, v
// none. The approximate comparisons have no standard code and use the vendor form: v2 for two
// operands, then the length 11 and approxEqual.
const std::vector<Listed> kVec2Listed = {
    {"dot(vec2)", "real32", C, false, "__ZNK6engine4vec23dotERK4vec2"},
    {"dot_product(vec2)", "real32", C, false, "__ZNK6engine4vec211dot_productERK4vec2"},
    {"distance(vec2)", "real32", C, false, "__ZNK6engine4vec28distanceERK4vec2"},
    {"distance_squared(vec2)", "real32", C, false, "__ZNK6engine4vec216distance_squaredERK4vec2"},
    {"max(vec2, vec2)", "vec2", S, false, "__ZN6engine4vec23maxERK4vec2RK4vec2"},
    {"min(vec2, vec2)", "vec2", S, false, "__ZN6engine4vec23minERK4vec2RK4vec2"},
    {"normalize()", "void", 0, false, "__ZN6engine4vec29normalizeEv"},
    {"normalized()", "vec2", C, false, "__ZNK6engine4vec210normalizedEv"},
    {"length()", "real32", C, false, "__ZNK6engine4vec26lengthEv"},
    {"length_squared()", "real32", C, false, "__ZNK6engine4vec214length_squaredEv"},
    {"lerp(real32, vec2, vec2)", "vec2", S, false, "__ZN6engine4vec24lerpEfRK4vec2RK4vec2"},
    {"vec2(real32, real32)", "vec2", S, false, "__ZN6engine4vec24vec2Eff"},
    {"approx_zero()", "bool", C, false, "__ZNK6engine4vec211approx_zeroEv"},
    {"to_json()", "string", C, false, "__ZNK6engine4vec27to_jsonEv"},
    {"to_json(int32)", "string", C, false, "__ZNK6engine4vec27to_jsonEi"},
    {"to_json(int32, uint32)", "string", C, false, "__ZNK6engine4vec27to_jsonEij"},
    {"to_json(int32, uint32, uint32)", "string", C, false, "__ZNK6engine4vec27to_jsonEijj"},
    {"to_json(int32, uint32, uint32, uint32)", "string", C, false, "__ZNK6engine4vec27to_jsonEijjj"},
    {"is_zero()", "bool", C | R, false, ""},
    {"is_non_zero()", "bool", C | R, false, ""},
    {"___new()", "vec2", S, true, "__ZN6engine4vec2nwEv"},
    {"___delete()", "void", 0, true, "__ZN6engine4vec2dlEv"},
    {"-()", "vec2", C | O, false, "__ZNK6engine4vec2ngEv"},
    {"+(vec2)", "vec2", C | O, false, "__ZNK6engine4vec2plERK4vec2"},
    {"-(vec2)", "vec2", C | O, false, "__ZNK6engine4vec2miERK4vec2"},
    {"*(vec2)", "vec2", C | O, false, "__ZNK6engine4vec2mlERK4vec2"},
    {"/(vec2)", "vec2", C | O, false, "__ZNK6engine4vec2dvERK4vec2"},
    {"%(vec2)", "vec2", C | O, false, "__ZNK6engine4vec2rmERK4vec2"},
    {"+(real32)", "vec2", C | O, false, "__ZNK6engine4vec2plEf"},
    {"-(real32)", "vec2", C | O, false, "__ZNK6engine4vec2miEf"},
    {"*(real32)", "vec2", C | O, false, "__ZNK6engine4vec2mlEf"},
    {"/(real32)", "vec2", C | O, false, "__ZNK6engine4vec2dvEf"},
    {"%(real32)", "vec2", C | O, false, "__ZNK6engine4vec2rmEf"},
    {"==(vec2)", "bool", C | O, false, "__ZNK6engine4vec2eqERK4vec2"},
    {"!=(vec2)", "bool", C | O, false, "__ZNK6engine4vec2neERK4vec2"},
    {"=(vec2)", "void", O, false, "__ZN6engine4vec2aSERK4vec2"},
    {"___constructor(vec2)", "void", 0, true, "__ZN6engine4vec2C1ERK4vec2"},
    {"=(real32)", "void", O, false, "__ZN6engine4vec2aSEf"},
    {"___constructor(real32)", "void", 0, true, "__ZN6engine4vec2C1Ef"},
    {"+=(vec2)", "void", O, false, "__ZN6engine4vec2pLERK4vec2"},
    {"-=(vec2)", "void", O, false, "__ZN6engine4vec2mIERK4vec2"},
    {"*=(vec2)", "void", O, false, "__ZN6engine4vec2mLERK4vec2"},
    {"/=(vec2)", "void", O, false, "__ZN6engine4vec2dVERK4vec2"},
    {"%=(vec2)", "void", O, false, "__ZN6engine4vec2rMERK4vec2"},
    {"+=(real32)", "void", O, false, "__ZN6engine4vec2pLEf"},
    {"-=(real32)", "void", O, false, "__ZN6engine4vec2mIEf"},
    {"*=(real32)", "void", O, false, "__ZN6engine4vec2mLEf"},
    {"/=(real32)", "void", O, false, "__ZN6engine4vec2dVEf"},
    {"%=(real32)", "void", O, false, "__ZN6engine4vec2rMEf"},
    {"=(var)", "void", O, false, "__ZN6engine4vec2aSERK3var"},
    {"___constructor(var)", "void", 0, true, "__ZN6engine4vec2C1ERK3var"},
    {"~=(vec2)", "bool", C | O, false, "__ZNK6engine4vec2v211approxEqualERK4vec2"},
    {"!~=(vec2)", "bool", C | O, false, "__ZNK6engine4vec2v214notApproxEqualERK4vec2"},
    {"___constructor()", "void", 0, true, "__ZN6engine4vec2C1Ev"},
    {"vec2()", "vec2", S, false, "__ZN6engine4vec24vec2Ev"},
    {"___destructor()", "void", 0, true, "__ZN6engine4vec2D1Ev"},
};

// The order matters, not just the content: the rows are paired one by one with the declaration
// table, so a row put in the wrong place disturbs those after it. Parameter types that occur twice
// are written out twice, as in lerp's fRK4vec3RK4vec3, where a C++ compiler would shorten the
// second one to a substitution; a symbol copied from compiled code would therefore not match.
// Assignment and construction from vec2 come before those from vec3. Watch the lengths when adding
// a row: 4vec310normalized is "vec3" followed by the ten letters of "normalized".
const std::vector<Listed> kVec3Listed = {
    {"abs()", "vec3", C, false, "__ZNK6engine4vec33absEv"},
    {"dot(vec3)", "real32", C, false, "__ZNK6engine4vec33dotERK4vec3"},
    {"dot_product(vec3)", "real32", C, false, "__ZNK6engine4vec311dot_productERK4vec3"},
    {"distance(vec3)", "real32", C, false, "__ZNK6engine4vec38distanceERK4vec3"},
    {"distance_squared(vec3)", "real32", C, false, "__ZNK6engine4vec316distance_squaredERK4vec3"},
    {"get_element(uint32)", "real32", C, false, "__ZNK6engine4vec311get_elementEj"},
    {"max(vec3, vec3)", "vec3", S, false, "__ZN6engine4vec33maxERK4vec3RK4vec3"},
    {"min(vec3, vec3)", "vec3", S, false, "__ZN6engine4vec33minERK4vec3RK4vec3"},
    {"normalize()", "void", 0, false, "__ZN6engine4vec39normalizeEv"},
    {"normalized()", "vec3", C, false, "__ZNK6engine4vec310normalizedEv"},
    {"normalize_degrees()", "void", 0, false, "__ZN6engine4vec317normalize_degreesEv"},
    {"length()", "real32", C, false, "__ZNK6engine4vec36lengthEv"},
    {"length_squared()", "real32", C, false, "__ZNK6engine4vec314length_squaredEv"},
    {"cross(vec3)", "vec3", C, false, "__ZNK6engine4vec35crossERK4vec3"},
    {"cross_product(vec3)", "vec3", C, false, "__ZNK6engine4vec313cross_productERK4vec3"},
    {"lerp(real32, vec3, vec3)", "vec3", S, false, "__ZN6engine4vec34lerpEfRK4vec3RK4vec3"},
    {"vec3(real32, real32, real32)", "vec3", S, false, "__ZN6engine4vec34vec3Efff"},
    {"radians_to_matrix()", "mat4", C, false, "__ZNK6engine4vec317radians_to_matrixEv"},
    {"radians_to_matrix(vec3)", "mat4", C, false, "__ZNK6engine4vec317radians_to_matrixERK4vec3"},
    {"degrees_to_matrix()", "mat4", C, false, "__ZNK6engine4vec317degrees_to_matrixEv"},
    {"degrees_to_matrix(vec3)", "mat4", C, false, "__ZNK6engine4vec317degrees_to_matrixERK4vec3"},
    {"radians_to_quat()", "quat", C, false, "__ZNK6engine4vec315radians_to_quatEv"},
    {"degrees_to_quat()", "quat", C, false, "__ZNK6engine4vec315degrees_to_quatEv"},
    {"approx_zero()", "bool", C, false, "__ZNK6engine4vec311approx_zeroEv"},
    {"xy()", "vec2", C, false, "__ZNK6engine4vec32xyEv"},
    {"yx()", "vec2", C, false, "__ZNK6engine4vec32yxEv"},
    {"xz()", "vec2", C, false, "__ZNK6engine4vec32xzEv"},
    {"zx()", "vec2", C, false, "__ZNK6engine4vec32zxEv"},
    {"yz()", "vec2", C, false, "__ZNK6engine4vec32yzEv"},
    {"zy()", "vec2", C, false, "__ZNK6engine4vec32zyEv"},
    {"to_json()", "string", C, false, "__ZNK6engine4vec37to_jsonEv"},
    {"to_json(int32)", "string", C, false, "__ZNK6engine4vec37to_jsonEi"},
    {"to_json(int32, uint32)", "string", C, false, "__ZNK6engine4vec37to_jsonEij"},
    {"to_json(int32, uint32, uint32)", "string", C, false, "__ZNK6engine4vec37to_jsonEijj"},
    {"to_json(int32, uint32, uint32, uint32)", "string", C, false, "__ZNK6engine4vec37to_jsonEijjj"},
    {"is_zero()", "bool", C | R, false, ""},
    {"is_non_zero()", "bool", C | R, false, ""},
    {"___new()", "vec3", S, true, "__ZN6engine4vec3nwEv"},
    {"___delete()", "void", 0, true, "__ZN6engine4vec3dlEv"},
    {"-()", "vec3", C | O, false, "__ZNK6engine4vec3ngEv"},
    {"+(vec3)", "vec3", C | O, false, "__ZNK6engine4vec3plERK4vec3"},
    {"-(vec3)", "vec3", C | O, false, "__ZNK6engine4vec3miERK4vec3"},
    {"*(vec3)", "vec3", C | O, false, "__ZNK6engine4vec3mlERK4vec3"},
    {"/(vec3)", "vec3", C | O, false, "__ZNK6engine4vec3dvERK4vec3"},
    {"%(vec3)", "vec3", C | O, false, "__ZNK6engine4vec3rmERK4vec3"},
    {"+(real32)", "vec3", C | O, false, "__ZNK6engine4vec3plEf"},
    {"-(real32)", "vec3", C | O, false, "__ZNK6engine4vec3miEf"},
    {"*(real32)", "vec3", C | O, false, "__ZNK6engine4vec3mlEf"},
    {"/(real32)", "vec3", C | O, false, "__ZNK6engine4vec3dvEf"},
    {"%(real32)", "vec3", C | O, false, "__ZNK6engine4vec3rmEf"},
    {"==(vec3)", "bool", C | O, false, "__ZNK6engine4vec3eqERK4vec3"},
    {"!=(vec3)", "bool", C | O, false, "__ZNK6engine4vec3neERK4vec3"},
    {"=(vec2)", "void", O, false, "__ZN6engine4vec3aSERK4vec2"},
    {"___constructor(vec2)", "void", 0, true, "__ZN6engine4vec3C1ERK4vec2"},
    {"=(vec3)", "void", O, false, "__ZN6engine4vec3aSERK4vec3"},
    {"___constructor(vec3)", "void", 0, true, "__ZN6engine4vec3C1ERK4vec3"},
    {"=(real32)", "void", O, false, "__ZN6engine4vec3aSEf"},
    {"___constructor(real32)", "void", 0, true, "__ZN6engine4vec3C1Ef"},
    {"+=(vec3)", "void", O, false, "__ZN6engine4vec3pLERK4vec3"},
    {"-=(vec3)", "void", O, false, "__ZN6engine4vec3mIERK4vec3"},
    {"*=(vec3)", "void", O, false, "__ZN6engine4vec3mLERK4vec3"},
    {"/=(vec3)", "void", O, false, "__ZN6engine4vec3dVERK4vec3"},
    {"%=(vec3)", "void", O, false, "__ZN6engine4vec3rMERK4vec3"},
    {"+=(real32)", "void", O, false, "__ZN6engine4vec3pLEf"},
    {"-=(real32)", "void", O, false, "__ZN6engine4vec3mIEf"},
    {"*=(real32)", "void", O, false, "__ZN6engine4vec3mLEf"},
    {"/=(real32)", "void", O, false, "__ZN6engine4vec3dVEf"},
    {"%=(real32)", "void", O, false, "__ZN6engine4vec3rMEf"},
    {"=(var)", "void", O, false, "__ZN6engine4vec3aSERK3var"},
    {"___constructor(var)", "void", 0, true, "__ZN6engine4vec3C1ERK3var"},
    {"~=(vec3)", "bool", C | O, false, "__ZNK6engine4vec3v211approxEqualERK4vec3"},
    {"!~=(vec3)", "bool", C | O, false, "__ZNK6engine4vec3v214notApproxEqualERK4vec3"},
    {"___constructor()", "void", 0, true, "__ZN6engine4vec3C1Ev"},
    {"vec3()", "vec3", S, false, "__ZN6engine4vec34vec3Ev"},
    {"___destructor()", "void", 0, true, "__ZN6engine4vec3D1Ev"},
};

// The component pickers cover each ordered choice without repetition: 4 x 3 = 12 pairs returning
// vec2 and 4 x 3 x 2 = 24 triples returning vec3. Forms that repeat a component or reorder all
// four are not declared. Unlike vec2 and vec3, this type has no max or min. Assignments come in
// five kinds, from vec2, vec3, vec4, real32 and var, and each is followed directly by the
// constructor that takes the same argument.
const std::vector<Listed> kVec4Listed = {
    {"dot(vec4)", "real32", C, false, "__ZNK6engine4vec43dotERK4vec4"},
    {"dot_product(vec4)", "real32", C, false, "__ZNK6engine4vec411dot_productERK4vec4"},
    {"distance(vec4)", "real32", C, false, "__ZNK6engine4vec48distanceERK4vec4"},
    {"distance_squared(vec4)", "real32", C, false, "__ZNK6engine4vec416distance_squaredERK4vec4"},
    {"normalize()", "void", 0, false, "__ZN6engine4vec49normalizeEv"},
    {"normalized()", "vec4", C, false, "__ZNK6engine4vec410normalizedEv"},
    {"length()", "real32", C, false, "__ZNK6engine4vec46lengthEv"},
    {"length_squared()", "real32", C, false, "__ZNK6engine4vec414length_squaredEv"},
    {"lerp(real32, vec4, vec4)", "vec4", S, false, "__ZN6engine4vec44lerpEfRK4vec4RK4vec4"},
    {"vec4(real32, real32, real32, real32)", "vec4", S, false, "__ZN6engine4vec44vec4Effff"},
    {"approx_zero()", "bool", C, false, "__ZNK6engine4vec411approx_zeroEv"},
    {"xy()", "vec2", C, false, "__ZNK6engine4vec42xyEv"},
    {"yx()", "vec2", C, false, "__ZNK6engine4vec42yxEv"},
    {"xz()", "vec2", C, false, "__ZNK6engine4vec42xzEv"},
    {"zx()", "vec2", C, false, "__ZNK6engine4vec42zxEv"},
    {"xw()", "vec2", C, false, "__ZNK6engine4vec42xwEv"},
    {"wx()", "vec2", C, false, "__ZNK6engine4vec42wxEv"},
    {"yz()", "vec2", C, false, "__ZNK6engine4vec42yzEv"},
    {"zy()", "vec2", C, false, "__ZNK6engine4vec42zyEv"},
    {"yw()", "vec2", C, false, "__ZNK6engine4vec42ywEv"},
    {"wy()", "vec2", C, false, "__ZNK6engine4vec42wyEv"},
    {"zw()", "vec2", C, false, "__ZNK6engine4vec42zwEv"},
    {"wz()", "vec2", C, false, "__ZNK6engine4vec42wzEv"},
    {"xyz()", "vec3", C, false, "__ZNK6engine4vec43xyzEv"},
    {"xzy()", "vec3", C, false, "__ZNK6engine4vec43xzyEv"},
    {"yxz()", "vec3", C, false, "__ZNK6engine4vec43yxzEv"},
    {"yzx()", "vec3", C, false, "__ZNK6engine4vec43yzxEv"},
    {"zxy()", "vec3", C, false, "__ZNK6engine4vec43zxyEv"},
    {"zyx()", "vec3", C, false, "__ZNK6engine4vec43zyxEv"},
    {"xyw()", "vec3", C, false, "__ZNK6engine4vec43xywEv"},
    {"xwy()", "vec3", C, false, "__ZNK6engine4vec43xwyEv"},
    {"yxw()", "vec3", C, false, "__ZNK6engine4vec43yxwEv"},
    {"ywx()", "vec3", C, false, "__ZNK6engine4vec43ywxEv"},
    {"wxy()", "vec3", C, false, "__ZNK6engine4vec43wxyEv"},
    {"wyx()", "vec3", C, false, "__ZNK6engine4vec43wyxEv"},
    {"xzw()", "vec3", C, false, "__ZNK6engine4vec43xzwEv"},
    {"xwz()", "vec3", C, false, "__ZNK6engine4vec43xwzEv"},
    {"zxw()", "vec3", C, false, "__ZNK6engine4vec43zxwEv"},
    {"zwx()", "vec3", C, false, "__ZNK6engine4vec43zwxEv"},
    {"wxz()", "vec3", C, false, "__ZNK6engine4vec43wxzEv"},
    {"wzx()", "vec3", C, false, "__ZNK6engine4vec43wzxEv"},
    {"yzw()", "vec3", C, false, "__ZNK6engine4vec43yzwEv"},
    {"ywz()", "vec3", C, false, "__ZNK6engine4vec43ywzEv"},
    {"zyw()", "vec3", C, false, "__ZNK6engine4vec43zywEv"},
    {"zwy()", "vec3", C, false, "__ZNK6engine4vec43zwyEv"},
    {"wyz()", "vec3", C, false, "__ZNK6engine4vec43wyzEv"},
    {"wzy()", "vec3", C, false, "__ZNK6engine4vec43wzyEv"},
    {"to_json()", "string", C, false, "__ZNK6engine4vec47to_jsonEv"},
    {"to_json(int32)", "string", C, false, "__ZNK6engine4vec47to_jsonEi"},
    {"to_json(int32, uint32)", "string", C, false, "__ZNK6engine4vec47to_jsonEij"},
    {"to_json(int32, uint32, uint32)", "string", C, false, "__ZNK6engine4vec47to_jsonEijj"},
    {"to_json(int32, uint32, uint32, uint32)", "string", C, false, "__ZNK6engine4vec47to_jsonEijjj"},
    {"is_zero()", "bool", C | R, false, ""},
    {"is_non_zero()", "bool", C | R, false, ""},
    {"___new()", "vec4", S, true, "__ZN6engine4vec4nwEv"},
    {"___delete()", "void", 0, true, "__ZN6engine4vec4dlEv"},
    {"-()", "vec4", C | O, false, "__ZNK6engine4vec4ngEv"},
    {"+(vec4)", "vec4", C | O, false, "__ZNK6engine4vec4plERK4vec4"},
    {"-(vec4)", "vec4", C | O, false, "__ZNK6engine4vec4miERK4vec4"},
    {"*(vec4)", "vec4", C | O, false, "__ZNK6engine4vec4mlERK4vec4"},
    {"/(vec4)", "vec4", C | O, false, "__ZNK6engine4vec4dvERK4vec4"},
    {"%(vec4)", "vec4", C | O, false, "__ZNK6engine4vec4rmERK4vec4"},
    {"+(real32)", "vec4", C | O, false, "__ZNK6engine4vec4plEf"},
    {"-(real32)", "vec4", C | O, false, "__ZNK6engine4vec4miEf"},
    {"*(real32)", "vec4", C | O, false, "__ZNK6engine4vec4mlEf"},
    {"/(real32)", "vec4", C | O, false, "__ZNK6engine4vec4dvEf"},
    {"%(real32)", "vec4", C | O, false, "__ZNK6engine4vec4rmEf"},
    {"==(vec4)", "bool", C | O, false, "__ZNK6engine4vec4eqERK4vec4"},
    {"!=(vec4)", "bool", C | O, false, "__ZNK6engine4vec4neERK4vec4"},
    {"=(vec2)", "void", O, false, "__ZN6engine4vec4aSERK4vec2"},
    {"___constructor(vec2)", "void", 0, true, "__ZN6engine4vec4C1ERK4vec2"},
    {"=(vec3)", "void", O, false, "__ZN6engine4vec4aSERK4vec3"},
    {"___constructor(vec3)", "void", 0, true, "__ZN6engine4vec4C1ERK4vec3"},
    {"=(vec4)", "void", O, false, "__ZN6engine4vec4aSERK4vec4"},
    {"___constructor(vec4)", "void", 0, true, "__ZN6engine4vec4C1ERK4vec4"},
    {"=(real32)", "void", O, false, "__ZN6engine4vec4aSEf"},
    {"___constructor(real32)", "void", 0, true, "__ZN6engine4vec4C1Ef"},
    {"+=(vec4)", "void", O, false, "__ZN6engine4vec4pLERK4vec4"},
    {"-=(vec4)", "void", O, false, "__ZN6engine4vec4mIERK4vec4"},
    {"*=(vec4)", "void", O, false, "__ZN6engine4vec4mLERK4vec4"},
    {"/=(vec4)", "void", O, false, "__ZN6engine4vec4dVERK4vec4"},
    {"%=(vec4)", "void", O, false, "__ZN6engine4vec4rMERK4vec4"},
    {"+=(real32)", "void", O, false, "__ZN6engine4vec4pLEf"},
    {"-=(real32)", "void", O, false, "__ZN6engine4vec4mIEf"},
    {"*=(real32)", "void", O, false, "__ZN6engine4vec4mLEf"},
    {"/=(real32)", "void", O, false, "__ZN6engine4vec4dVEf"},
    {"%=(real32)", "void", O, false, "__ZN6engine4vec4rMEf"},
    {"=(var)", "void", O, false, "__ZN6engine4vec4aSERK3var"},
    {"___constructor(var)", "void", 0, true, "__ZN6engine4vec4C1ERK3var"},
    {"~=(vec4)", "bool", C | O, false, "__ZNK6engine4vec4v211approxEqualERK4vec4"},
    {"!~=(vec4)", "bool", C | O, false, "__ZNK6engine4vec4v214notApproxEqualERK4vec4"},
    {"___constructor()", "void", 0, true, "__ZN6engine4vec4C1Ev"},
    {"vec4()", "vec4", S, false, "__ZN6engine4vec44vec4Ev"},
    {"___destructor()", "void", 0, true, "__ZN6engine4vec4D1Ev"},
};

// Constness has to be taken from the row, not from what the name suggests: is_equivalent and
// dot_product have no C here and their symbols start with ZN, whereas dot_product on the vectors
// is constant. The text rotate_vector(vec3) hides that the engine takes a pointer, seen as P4vec3
// in the symbol, while multiply(vec3) takes a const reference and returns its result. The two *
// overloads are far apart, with *(quat) first and *(vec3) after the var rows, and that order is
// what the overload check expects.
const std::vector<Listed> kQuatListed = {
    {"is_equivalent(quat)", "bool", 0, false, "__ZN6engine4quat13is_equivalentERK4quat"},
    {"dot_product(quat)", "real32", 0, false, "__ZN6engine4quat11dot_productERK4quat"},
    {"get_unit_axis(uint32)", "vec3", C, false, "__ZNK6engine4quat13get_unit_axisEj"},
    {"normalize()", "void", 0, false, "__ZN6engine4quat9normalizeEv"},
    {"normalized()", "quat", C, false, "__ZNK6engine4quat10normalizedEv"},
    {"to_euler()", "vec3", C, false, "__ZNK6engine4quat8to_eulerEv"},
    {"from_euler(vec3)", "void", 0, false, "__ZN6engine4quat10from_eulerERK4vec3"},
    {"from_axis_angle(vec3, real32)", "void", 0, false, "__ZN6engine4quat15from_axis_angleERK4vec3f"},
    {"quat(real32, real32, real32, real32)", "quat", S, false, "__ZN6engine4quat4quatEffff"},
    {"rotate_vector(vec3)", "void", C, false, "__ZNK6engine4quat13rotate_vectorEP4vec3"},
    {"multiply(vec3)", "vec3", C, false, "__ZNK6engine4quat8multiplyERK4vec3"},
    {"inverse_multiply(vec3)", "vec3", C, false, "__ZNK6engine4quat16inverse_multiplyERK4vec3"},
    {"inverse_multiply(quat)", "quat", C, false, "__ZNK6engine4quat16inverse_multiplyERK4quat"},
    {"inverted()", "quat", C, false, "__ZNK6engine4quat8invertedEv"},
    {"to_matrix()", "mat4", C, false, "__ZNK6engine4quat9to_matrixEv"},
    {"to_matrix(vec3)", "mat4", C, false, "__ZNK6engine4quat9to_matrixERK4vec3"},
    {"from_matrix(mat4)", "void", 0, false, "__ZN6engine4quat11from_matrixERK4mat4"},
    {"get_identity()", "quat", S, false, "__ZN6engine4quat12get_identityEv"},
    {"lerp(real32, quat, quat)", "quat", S, false, "__ZN6engine4quat4lerpEfRK4quatRK4quat"},
    {"slerp(real32, quat, quat)", "quat", S, false, "__ZN6engine4quat5slerpEfRK4quatRK4quat"},
    {"to_json()", "string", C, false, "__ZNK6engine4quat7to_jsonEv"},
    {"to_json(int32)", "string", C, false, "__ZNK6engine4quat7to_jsonEi"},
    {"to_json(int32, uint32)", "string", C, false, "__ZNK6engine4quat7to_jsonEij"},
    {"to_json(int32, uint32, uint32)", "string", C, false, "__ZNK6engine4quat7to_jsonEijj"},
    {"to_json(int32, uint32, uint32, uint32)", "string", C, false, "__ZNK6engine4quat7to_jsonEijjj"},
    {"transform_vector(vec3)", "void", C | R, false, ""},
    {"get_matrix()", "mat4", C | R, false, ""},
    {"from_axis_angle(real32, real32, real32, real32)", "void", R, false, ""},
    {"from_axis_angle(vec4)", "void", R, false, ""},
    {"___new()", "quat", S, true, "__ZN6engine4quatnwEv"},
    {"___delete()", "void", 0, true, "__ZN6engine4quatdlEv"},
    {"-()", "quat", C | O, false, "__ZNK6engine4quatngEv"},
    {"+(quat)", "quat", C | O, false, "__ZNK6engine4quatplERK4quat"},
    {"-(quat)", "quat", C | O, false, "__ZNK6engine4quatmiERK4quat"},
    {"*(quat)", "quat", C | O, false, "__ZNK6engine4quatmlERK4quat"},
    {"==(quat)", "bool", C | O, false, "__ZNK6engine4quateqERK4quat"},
    {"!=(quat)", "bool", C | O, false, "__ZNK6engine4quatneERK4quat"},
    {"=(quat)", "void", O, false, "__ZN6engine4quataSERK4quat"},
    {"___constructor(quat)", "void", 0, true, "__ZN6engine4quatC1ERK4quat"},
    {"+=(quat)", "void", O, false, "__ZN6engine4quatpLERK4quat"},
    {"-=(quat)", "void", O, false, "__ZN6engine4quatmIERK4quat"},
    {"=(var)", "void", O, false, "__ZN6engine4quataSERK3var"},
    {"___constructor(var)", "void", 0, true, "__ZN6engine4quatC1ERK3var"},
    {"~=(quat)", "bool", C | O, false, "__ZNK6engine4quatv211approxEqualERK4quat"},
    {"!~=(quat)", "bool", C | O, false, "__ZNK6engine4quatv214notApproxEqualERK4quat"},
    {"*(vec3)", "vec3", C | O, false, "__ZNK6engine4quatmlERK4vec3"},
    {"___constructor()", "void", 0, true, "__ZN6engine4quatC1Ev"},
    {"quat()", "quat", S, false, "__ZN6engine4quat4quatEv"},
    {"___destructor()", "void", 0, true, "__ZN6engine4quatD1Ev"},
};

// Methods that return void or bool and take P4vec3 or P4mat4 in the symbol, such as
// transform_vector and invert, receive a pointer, though the signature text looks the same as for
// a const reference. The last two rows are the accessors of the translation property. Both are
// private and have no attribute, even though the getter's symbol is a const one (ZNK), so C cannot
// be worked out from the symbol for them. In the symbols both are called just translation and
// differ by their parameters.
const std::vector<Listed> kMat4Listed = {
    {"invert(mat4)", "bool", C, false, "__ZNK6engine4mat46invertEP4mat4"},
    {"inverted()", "mat4", C, false, "__ZNK6engine4mat48invertedEv"},
    {"transform_vector(vec3)", "void", C, false, "__ZNK6engine4mat416transform_vectorEP4vec3"},
    {"multiply(vec3)", "vec3", C, false, "__ZNK6engine4mat48multiplyERK4vec3"},
    {"inverse_transform_vector(vec3)", "void", C, false, "__ZNK6engine4mat424inverse_transform_vectorEP4vec3"},
    {"translate_vector(vec3)", "void", C, false, "__ZNK6engine4mat416translate_vectorEP4vec3"},
    {"inverse_translate_vector(vec3)", "void", C, false, "__ZNK6engine4mat424inverse_translate_vectorEP4vec3"},
    {"rotate_vector(vec3)", "void", C, false, "__ZNK6engine4mat413rotate_vectorEP4vec3"},
    {"inverse_rotate_vector(vec3)", "void", C, false, "__ZNK6engine4mat421inverse_rotate_vectorEP4vec3"},
    {"get_translation()", "vec3", C, false, "__ZNK6engine4mat415get_translationEv"},
    {"get_scale()", "vec3", C, false, "__ZNK6engine4mat49get_scaleEv"},
    {"set_scale(vec3)", "void", 0, false, "__ZN6engine4mat49set_scaleERK4vec3"},
    {"apply_scale(vec3)", "void", 0, false, "__ZN6engine4mat411apply_scaleERK4vec3"},
    {"get_unit_axis(uint32)", "vec3", C, false, "__ZNK6engine4mat413get_unit_axisEj"},
    {"set_unit_axis(uint32, vec3)", "void", 0, false, "__ZN6engine4mat413set_unit_axisEjRK4vec3"},
    {"set_translation(vec3)", "void", 0, false, "__ZN6engine4mat415set_translationERK4vec3"},
    {"get_rotation_degrees()", "vec3", C, false, "__ZNK6engine4mat420get_rotation_degreesEv"},
    {"get_rotation_radians()", "vec3", C, false, "__ZNK6engine4mat420get_rotation_radiansEv"},
    {"set_rotation_degrees(vec3)", "void", 0, false, "__ZN6engine4mat420set_rotation_degreesERK4vec3"},
    {"set_rotation_radians(vec3)", "void", 0, false, "__ZN6engine4mat420set_rotation_radiansERK4vec3"},
    {"set_rotation_quat(quat)", "void", 0, false, "__ZN6engine4mat417set_rotation_quatERK4quat"},
    {"to_quat()", "quat", C, false, "__ZNK6engine4mat47to_quatEv"},
    {"to_transform()", "transform", C, false, "__ZNK6engine4mat412to_transformEv"},
    {"get_identity()", "mat4", S, false, "__ZN6engine4mat412get_identityEv"},
    {"to_json()", "string", C, false, "__ZNK6engine4mat47to_jsonEv"},
    {"to_json(int32)", "string", C, false, "__ZNK6engine4mat47to_jsonEi"},
    {"to_json(int32, uint32)", "string", C, false, "__ZNK6engine4mat47to_jsonEij"},
    {"to_json(int32, uint32, uint32)", "string", C, false, "__ZNK6engine4mat47to_jsonEijj"},
    {"___new()", "mat4", S, true, "__ZN6engine4mat4nwEv"},
    {"___delete()", "void", 0, true, "__ZN6engine4mat4dlEv"},
    {"-()", "mat4", C | O, false, "__ZNK6engine4mat4ngEv"},
    {"+(mat4)", "mat4", C | O, false, "__ZNK6engine4mat4plERK4mat4"},
    {"-(mat4)", "mat4", C | O, false, "__ZNK6engine4mat4miERK4mat4"},
    {"*(mat4)", "mat4", C | O, false, "__ZNK6engine4mat4mlERK4mat4"},
    {"==(mat4)", "bool", C | O, false, "__ZNK6engine4mat4eqERK4mat4"},
    {"!=(mat4)", "bool", C | O, false, "__ZNK6engine4mat4neERK4mat4"},
    {"=(mat4)", "void", O, false, "__ZN6engine4mat4aSERK4mat4"},
    {"___constructor(mat4)", "void", 0, true, "__ZN6engine4mat4C1ERK4mat4"},
    {"+=(mat4)", "void", O, false, "__ZN6engine4mat4pLERK4mat4"},
    {"-=(mat4)", "void", O, false, "__ZN6engine4mat4mIERK4mat4"},
    {"*=(mat4)", "void", O, false, "__ZN6engine4mat4mLERK4mat4"},
    {"=(var)", "void", O, false, "__ZN6engine4mat4aSERK3var"},
    {"___constructor(var)", "void", 0, true, "__ZN6engine4mat4C1ERK3var"},
    {"~=(mat4)", "bool", C | O, false, "__ZNK6engine4mat4v211approxEqualERK4mat4"},
    {"!~=(mat4)", "bool", C | O, false, "__ZNK6engine4mat4v214notApproxEqualERK4mat4"},
    {"=(transform)", "void", O, false, "__ZN6engine4mat4aSERK9transform"},
    {"___constructor(transform)", "void", 0, true, "__ZN6engine4mat4C1ERK9transform"},
    {"___constructor()", "void", 0, true, "__ZN6engine4mat4C1Ev"},
    {"mat4()", "mat4", S, false, "__ZN6engine4mat44mat4Ev"},
    {"___destructor()", "void", 0, true, "__ZN6engine4mat4D1Ev"},
    {"___translation___getter()", "vec3", 0, true, "__ZNK6engine4mat411translationEv"},
    {"___translation___setter(vec3)", "void", 0, true, "__ZN6engine4mat411translationERK4vec3"},
};

// Static makers bear the type's own name, which gives the doubled 9transform9transform in their
// symbols. The three overloads of that name are not neighbours: the two with arguments open the
// list and the one without comes next to last, yet together they form one overload set in this
// order. The type has no unary minus and no arithmetic besides *. It has no accessor rows either,
// because translation, rotation and scale are plain fields here, unlike translation on mat4.
const std::vector<Listed> kTransformListed = {
    {"transform(vec3, quat, vec3)", "transform", S, false, "__ZN6engine9transform9transformERK4vec3RK4quatRK4vec3"},
    {"transform(vec3, quat)", "transform", S, false, "__ZN6engine9transform9transformERK4vec3RK4quat"},
    {"multiply(vec3)", "vec3", C, false, "__ZNK6engine9transform8multiplyERK4vec3"},
    {"inverse_multiply(vec3)", "vec3", C, false, "__ZNK6engine9transform16inverse_multiplyERK4vec3"},
    {"inverse_multiply(transform)", "transform", C, false, "__ZNK6engine9transform16inverse_multiplyERK9transform"},
    {"inverted()", "transform", C, false, "__ZNK6engine9transform8invertedEv"},
    {"to_matrix()", "mat4", C, false, "__ZNK6engine9transform9to_matrixEv"},
    {"lerp(real32, transform, transform)", "transform", S, false, "__ZN6engine9transform4lerpEfRK9transformRK9transform"},
    {"slerp(real32, transform, transform)", "transform", S, false, "__ZN6engine9transform5slerpEfRK9transformRK9transform"},
    {"to_json()", "string", C, false, "__ZNK6engine9transform7to_jsonEv"},
    {"to_json(int32)", "string", C, false, "__ZNK6engine9transform7to_jsonEi"},
    {"to_json(int32, uint32)", "string", C, false, "__ZNK6engine9transform7to_jsonEij"},
    {"to_json(int32, uint32, uint32)", "string", C, false, "__ZNK6engine9transform7to_jsonEijj"},
    {"to_json(int32, uint32, uint32, uint32)", "string", C, false, "__ZNK6engine9transform7to_jsonEijjj"},
    {"___new()", "transform", S, true, "__ZN6engine9transformnwEv"},
    {"___delete()", "void", 0, true, "__ZN6engine9transformdlEv"},
    {"*(transform)", "transform", C | O, false, "__ZNK6engine9transformmlERK9transform"},
    {"==(transform)", "bool", C | O, false, "__ZNK6engine9transformeqERK9transform"},
    {"!=(transform)", "bool", C | O, false, "__ZNK6engine9transformneERK9transform"},
    {"=(transform)", "void", O, false, "__ZN6engine9transformaSERK9transform"},
    {"___constructor(transform)", "void", 0, true, "__ZN6engine9transformC1ERK9transform"},
    {"=(var)", "void", O, false, "__ZN6engine9transformaSERK3var"},
    {"___constructor(var)", "void", 0, true, "__ZN6engine9transformC1ERK3var"},
    {"~=(transform)", "bool", C | O, false, "__ZNK6engine9transformv211approxEqualERK9transform"},
    {"!~=(transform)", "bool", C | O, false, "__ZNK6engine9transformv214notApproxEqualERK9transform"},
    {"=(mat4)", "void", O, false, "__ZN6engine9transformaSERK4mat4"},
    {"___constructor(mat4)", "void", 0, true, "__ZN6engine9transformC1ERK4mat4"},
    {"___constructor()", "void", 0, true, "__ZN6engine9transformC1Ev"},
    {"transform()", "transform", S, false, "__ZN6engine9transform9transformEv"},
    {"___destructor()", "void", 0, true, "__ZN6engine9transformD1Ev"},
};

// The first 18 rows are the declared methods; the other 16 come from eight uint8 properties, a
// getter and then a setter for each, weights before indices. The h that ends a setter's symbol is
// the code for unsigned char. As with mat4, a getter has a const symbol but no constant attribute,
// so these rows add to the private count and not to the constant one.
const std::vector<Listed> kVertexListed = {
    {"to_json()", "string", C, false, "__ZNK6engine6vertex7to_jsonEv"},
    {"to_json(int32)", "string", C, false, "__ZNK6engine6vertex7to_jsonEi"},
    {"to_json(int32, uint32)", "string", C, false, "__ZNK6engine6vertex7to_jsonEij"},
    {"to_json(int32, uint32, uint32)", "string", C, false, "__ZNK6engine6vertex7to_jsonEijj"},
    {"to_json(int32, uint32, uint32, uint32)", "string", C, false, "__ZNK6engine6vertex7to_jsonEijjj"},
    {"___new()", "vertex", S, true, "__ZN6engine6vertexnwEv"},
    {"___delete()", "void", 0, true, "__ZN6engine6vertexdlEv"},
    {"==(vertex)", "bool", C | O, false, "__ZNK6engine6vertexeqERK6vertex"},
    {"!=(vertex)", "bool", C | O, false, "__ZNK6engine6vertexneERK6vertex"},
    {"=(vertex)", "void", O, false, "__ZN6engine6vertexaSERK6vertex"},
    {"___constructor(vertex)", "void", 0, true, "__ZN6engine6vertexC1ERK6vertex"},
    {"=(var)", "void", O, false, "__ZN6engine6vertexaSERK3var"},
    {"___constructor(var)", "void", 0, true, "__ZN6engine6vertexC1ERK3var"},
    {"~=(vertex)", "bool", C | O, false, "__ZNK6engine6vertexv211approxEqualERK6vertex"},
    {"!~=(vertex)", "bool", C | O, false, "__ZNK6engine6vertexv214notApproxEqualERK6vertex"},
    {"___constructor()", "void", 0, true, "__ZN6engine6vertexC1Ev"},
    {"vertex()", "vertex", S, false, "__ZN6engine6vertex6vertexEv"},
    {"___destructor()", "void", 0, true, "__ZN6engine6vertexD1Ev"},
    {"___bone_weight0___getter()", "uint8", 0, true, "__ZNK6engine6vertex12bone_weight0Ev"},
    {"___bone_weight0___setter(uint8)", "void", 0, true, "__ZN6engine6vertex12bone_weight0Eh"},
    {"___bone_weight1___getter()", "uint8", 0, true, "__ZNK6engine6vertex12bone_weight1Ev"},
    {"___bone_weight1___setter(uint8)", "void", 0, true, "__ZN6engine6vertex12bone_weight1Eh"},
    {"___bone_weight2___getter()", "uint8", 0, true, "__ZNK6engine6vertex12bone_weight2Ev"},
    {"___bone_weight2___setter(uint8)", "void", 0, true, "__ZN6engine6vertex12bone_weight2Eh"},
    {"___bone_weight3___getter()", "uint8", 0, true, "__ZNK6engine6vertex12bone_weight3Ev"},
    {"___bone_weight3___setter(uint8)", "void", 0, true, "__ZN6engine6vertex12bone_weight3Eh"},
    {"___bone_index0___getter()", "uint8", 0, true, "__ZNK6engine6vertex11bone_index0Ev"},
    {"___bone_index0___setter(uint8)", "void", 0, true, "__ZN6engine6vertex11bone_index0Eh"},
    {"___bone_index1___getter()", "uint8", 0, true, "__ZNK6engine6vertex11bone_index1Ev"},
    {"___bone_index1___setter(uint8)", "void", 0, true, "__ZN6engine6vertex11bone_index1Eh"},
    {"___bone_index2___getter()", "uint8", 0, true, "__ZNK6engine6vertex11bone_index2Ev"},
    {"___bone_index2___setter(uint8)", "void", 0, true, "__ZN6engine6vertex11bone_index2Eh"},
    {"___bone_index3___getter()", "uint8", 0, true, "__ZNK6engine6vertex11bone_index3Ev"},
    {"___bone_index3___setter(uint8)", "void", 0, true, "__ZN6engine6vertex11bone_index3Eh"},
};
// One row per type, tying three views of it together: the declaration table, the list written out
// above and the totals expected after registration.
struct TypeCase {
    const char* name;
    // A function, not the table itself, so the declaration is fetched when a test asks for it and
    // not while this file's constants are being set up.
    const type_library::TypeDecl& (*declaration)();
    const std::vector<Listed>* listed;
    // Counts what the class holds in the end, accessors included. For mat4 and vertex it is
    // therefore larger than the number of rows in the declaration: 52 against 50, and 34 against
    // 18.
    size_t methods;
    // Number of different method names, with overloads folded together. For vec2 the 56 methods
    // give 35 names, for example because five of them are called to_json and four ___constructor.
    size_t names;
    size_t properties;
};

// The totals are written by hand and not taken from the lists, so a row lost from a list shows up
// even if the declaration lost the same one. Anyone adding a method has to change the list, the
// totals here and often the attribute counts further down.
const std::vector<TypeCase> kTypes = {
    {"vec2", type_library::vec2TypeDeclaration, &kVec2Listed, 56, 35, 2},
    {"vec3", type_library::vec3TypeDeclaration, &kVec3Listed, 75, 50, 3},
    {"vec4", type_library::vec4TypeDeclaration, &kVec4Listed, 94, 69, 4},
    {"quat", type_library::quatTypeDeclaration, &kQuatListed, 49, 35, 4},
    {"mat4", type_library::mat4TypeDeclaration, &kMat4Listed, 52, 43, 17},
    {"transform", type_library::transformTypeDeclaration, &kTransformListed, 30, 18, 3},
    {"vertex", type_library::vertexTypeDeclaration, &kVertexListed, 34, 27, 14},
};

using listed_methods::bySignature;

// Walks the expected list and the declaration table side by side and looks at the registered
// method for each pair. Afterwards it regroups the same list by name to check the overload sets.
// The other tests depend on this order: the one for removed members finds a table row by its
// position in the list.
TEST(MathDeclarations, MethodsComeInRegistrationOrderWithTheirEngineSymbols) {
    for (const TypeCase& type : kTypes) {
        SCOPED_TRACE(type.name);
        const ClassPtr owner = classOf(type.name);
        // First the list is held against its own total, then the class. A mismatch ends the whole
        // test here, so types later in kTypes are not looked at until it is resolved; it also
        // avoids a flood of failures from rows that no longer line up.
        ASSERT_EQ(type.listed->size(), type.methods);
        ASSERT_EQ(owner->methodsByName.size(), type.methods);
        // Counting by name alone would miss a clash: two records with the same signature still
        // count as two there, but share one key here, and this number would fall below the other.
        EXPECT_EQ(owner->methodsBySignature.size(), type.methods) << "every signature is distinct";
        const auto& rows = type.declaration().methods;
        auto row = rows.begin();
        // The table position moves on before the method is examined, so a method that cannot be
        // found does not shift the pairs after it. Once the table is used up, declared is null: on
        // vertex this happens from the 19th entry, the getter of bone_weight0.
        for (const Listed& expected : *type.listed) {
            // Accessor methods come from the properties, after the table's rows.
            const type_library::MethodDecl* declared = row != rows.end() ? &*row++ : nullptr;
            // Compares a single method with its list entry and hands it back for the checks below.
            // The result can be null, in which case the rest of this round is skipped, because
            // those checks would dereference it.
            const MethodPtr method = listed_methods::expectListed(expected, declared, owner, type.name);
            if (!method) continue;
            // Works in both directions: a removed method must say so in its removal text, and a
            // method that is still there must not have such a text.
            EXPECT_EQ(method->has(R), !method->removalText.empty()) << expected.signature;
            EXPECT_TRUE(method->deprecationText.empty()) << expected.signature;
        }
        // Catches a table with more rows than the list has entries. The loop runs over the list,
        // so surplus rows would otherwise go unnoticed.
        EXPECT_EQ(row, rows.end());
        // Overloads of a name keep registration order.
        std::map<std::string, std::vector<std::string>> expectedSets;
        // Splits each signature at its opening bracket to get the name. For vec2, "-()", "-(vec2)"
        // and "-(real32)" all land under "-", in this order, so unary and binary minus belong to
        // the same overload set.
        for (const Listed& listed : *type.listed) {
            const std::string signature = listed.signature;
            expectedSets[signature.substr(0, signature.find('('))].push_back(signature);
        }
        // Checks the folding against the hand-written total before the sets are compared. A
        // mistyped name in a list would add a key here.
        EXPECT_EQ(expectedSets.size(), type.names);
        for (const auto& [name, signatures] : expectedSets) {
            std::vector<std::string> actual;
            // The overloads are gathered in the order the class yields them and compared as
            // vectors, so two overloads that changed places fail just like a missing one.
            // Comparing sets would not show that.
            const auto [first, last] = owner->methodsByName.equal_range(name);
            for (auto it = first; it != last; ++it) actual.push_back(it->second->getSignature());
            EXPECT_EQ(actual, signatures) << name;
        }
    }
}

// Complements the row-by-row test with plain numbers. They include names that must be absent,
// which a list of existing methods cannot state, and totals for each attribute.
TEST(MathDeclarations, OverloadSetsAndAttributeCounts) {
    struct Count {
        const char* type;
        const char* name;
        size_t count;
    };
    // A pattern helps when changing these: on the types listed here each assignment has a
    // constructor with the same argument, and a default constructor comes on top. So vec3 has 4
    // and 5, vec4 has 5 and 6. Removed overloads count as well, which is why from_axis_angle on
    // quat is 3 with a single live one. Zeros pin what is left out on purpose of the tables, such
    // as "xx" on vec3 or "*=" on quat.
    const std::vector<Count> counts = {
        {"vec2", "to_json", 5}, {"vec2", "vec2", 2}, {"vec2", "-", 3}, {"vec2", "=", 3}, {"vec2", "___constructor", 4},
        {"vec2", "%=", 2}, {"vec3", "radians_to_matrix", 2}, {"vec3", "=", 4}, {"vec3", "___constructor", 5},
        {"vec3", "xx", 0}, {"vec4", "=", 5}, {"vec4", "___constructor", 6}, {"vec4", "vec4", 2}, {"vec4", "xyzw", 0},
        {"vec4", "min", 0}, {"quat", "from_axis_angle", 3}, {"quat", "*", 2}, {"quat", "___constructor", 3},
        {"quat", "*=", 0}, {"mat4", "to_json", 4}, {"mat4", "-", 2}, {"mat4", "=", 3}, {"mat4", "___constructor", 4},
        {"mat4", "/", 0}, {"transform", "transform", 3}, {"transform", "-", 0}, {"vertex", "to_json", 5},
        {"vertex", "=", 2}, {"vertex", "___constructor", 3}, {"vertex", "+", 0},
    };
    // Asking for the count of an unknown name gives 0 instead of an error, so present and absent
    // names can go through the same check.
    for (const auto& [type, name, count] : counts) {
        EXPECT_EQ(classOf(type)->methodsByName.count(name), count) << type << " " << name;
    }

    // Per type: constant, static, removed, operator and private records.
    struct Bits {
        const char* type;
        // The groups overlap, so their sum says nothing about the number of methods: "+(vec2)"
        // counts as constant and as operator. On vec2 the 7 private ones are ___new, ___delete,
        // four constructors and the destructor.
        size_t constant, statics, removed, operators, privates;
    };
    // For vertex, 22 private methods are 6 of that basic kind plus the 16 accessors. For mat4, 9
    // are 7 plus the getter and setter of translation. Adding an accessor property therefore
    // raises the private figure by two and leaves the others alone.
    const std::vector<Bits> bits = {
        {"vec2", 30, 6, 2, 28, 7},   {"vec3", 46, 6, 2, 29, 8},    {"vec4", 66, 4, 2, 30, 9},
        {"quat", 26, 6, 4, 13, 6},   {"mat4", 28, 3, 0, 14, 9},    {"transform", 15, 6, 0, 8, 7},
        {"vertex", 9, 2, 0, 6, 22},
    };
    for (const Bits& expected : bits) {
        // Keyed by the attribute bit. Each bit gets an entry on the first method even if that
        // method lacks it, so a type without removed methods is compared as 0.
        std::map<object_model::MethodAttributes, size_t> found;
        // Kept apart from the map because visibility is a field of the method and not one of its
        // attribute bits.
        size_t privates = 0;
        for (const auto& [name, method] : classOf(expected.type)->methodsByName) {
            // Each bit is tested by itself, so a method with two attributes raises two counters.
            for (const auto bit : {C, S, R, O}) found[bit] += method->has(bit) ? 1 : 0;
            privates += method->visibility == object_model::Visibility::Private ? 1 : 0;
            // Operator symbols carry the operator attribute, and no other name does.
            const bool symbolName = !name.empty() && std::string("+-*/%=!~<>[").find(name[0]) != std::string::npos;
            // The first character is enough to decide: "!~=" begins with a symbol,
            // "___constructor" with an underscore. A tilde at the front can only mean the
            // approximate comparison, because the destructor is registered as ___destructor and
            // not in the C++ spelling.
            EXPECT_EQ(method->has(O), symbolName) << expected.type << " " << name;
        }
        EXPECT_EQ(found[C], expected.constant) << expected.type;
        EXPECT_EQ(found[S], expected.statics) << expected.type;
        EXPECT_EQ(found[R], expected.removed) << expected.type;
        EXPECT_EQ(found[O], expected.operators) << expected.type;
        EXPECT_EQ(privates, expected.privates) << expected.type;
    }
}

// Checks the sizes and offsets that apply to the registered types. The field lists are samples,
// since vec4 names x and w and mat4 three of its sixteen elements; they are chosen so that the
// first and last offsets are covered.
TEST(MathDeclarations, LayoutAndFields) {
    struct Field {
        const char* name;
        const char* type;
        uint64_t offset;
        // True for properties reached through a getter and setter pair instead of a place in
        // memory. It decides below which signatures are expected.
        bool accessors;
    };
    struct Layout {
        const char* type;
        uint64_t size, alignment;
        std::vector<Field> fields;
    };
    // The offsets show the padding. In transform a vec3 takes 12 bytes but the next field starts
    // 16 later, and scale ends at 32 + 12 = 44, rounded up to 48 by the alignment of 16. In vertex
    // the fields are packed: binormal ends at 48 + 12 = 60, and the size of 68 leaves 8 bytes, as
    // many as there are uint8 accessor properties. Those report offset 0, as does translation on
    // mat4.
    const std::vector<Layout> layouts = {
        {"vec2", 8, 4, {{"x", "real32", 0, false}, {"y", "real32", 4, false}}},
        {"vec3", 12, 4, {{"x", "real32", 0, false}, {"y", "real32", 4, false}, {"z", "real32", 8, false}}},
        {"vec4", 16, 4, {{"x", "real32", 0, false}, {"w", "real32", 12, false}}},
        {"quat", 16, 4, {{"x", "real32", 0, false}, {"z", "real32", 8, false}, {"w", "real32", 12, false}}},
        {"mat4", 64, 16, {{"m0", "real32", 0, false}, {"m7", "real32", 28, false}, {"m15", "real32", 60, false},
                          {"translation", "vec3", 0, true}}},
        {"transform", 48, 16, {{"translation", "vec3", 0, false}, {"rotation", "quat", 16, false},
                               {"scale", "vec3", 32, false}}},
        {"vertex", 68, 4, {{"position", "vec3", 0, false}, {"color", "color", 12, false},
                           {"texcoord0", "vec2", 16, false}, {"normal", "vec3", 24, false},
                           {"tangent", "vec3", 36, false}, {"binormal", "vec3", 48, false},
                           {"bone_weight0", "uint8", 0, true}, {"bone_index3", "uint8", 0, true}}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.type);
        const ClassPtr owner = classOf(layout.type);
        EXPECT_EQ(owner->size, layout.size);
        EXPECT_EQ(owner->alignment, layout.alignment);
        // Zero as long as the layout gives no separate tail number. The test with a layout tree
        // shows the other case.
        EXPECT_EQ(owner->tailOffset, 0u);
        // The link has to hold both ways: the type leads to its class, and the class must lead
        // back to that same type object and not to an equal-looking one.
        EXPECT_EQ(owner->getType(), library().findType(layout.type));
        for (const Field& field : layout.fields) {
            // Stops the test before the lookup in the next line, which throws for a missing key.
            ASSERT_TRUE(owner->properties.count(field.name)) << field.name;
            const auto& property = *owner->properties.at(field.name);
            EXPECT_EQ(property.getType(), library().findType(field.type)) << field.name;
            // For a plain field, index is the byte offset. An accessor property has 0 here, the
            // same as a field at the very start, so index alone cannot tell x on vec2 from
            // translation on mat4; the accessorOnly check settles that.
            EXPECT_EQ(property.index, field.offset) << field.name;
            EXPECT_FALSE(property.readOnly) << field.name;
            EXPECT_EQ(property.accessorOnly, field.accessors) << field.name;
            EXPECT_EQ(property.getOwner(), owner) << field.name;
            // Builds the name that the accessor methods are registered under, for example
            // "___translation___getter()" and "___translation___setter(vec3)". A plain field must
            // have both strings empty. The same pattern appears in the lists for mat4 and vertex,
            // so a change of the naming scheme has to reach all of these places.
            const std::string getter = field.accessors ? "___" + std::string(field.name) + "___getter()" : "";
            const std::string setter =
                field.accessors ? "___" + std::string(field.name) + "___setter(" + field.type + ")" : "";
            EXPECT_EQ(property.getterSignature, getter) << field.name;
            EXPECT_EQ(property.setterSignature, setter) << field.name;
            EXPECT_TRUE(property.documentation.empty()) << field.name;
            if (field.accessors) {
                // The property refers to its accessors by text only, so it is not enough that the
                // strings are right: methods with exactly these signatures must exist on the same
                // class.
                EXPECT_TRUE(bySignature(owner, getter)) << getter;
                EXPECT_TRUE(bySignature(owner, setter)) << setter;
            }
        }
    }
    EXPECT_EQ(classOf("vec2")->documentation, "");
    EXPECT_EQ(classOf("vertex")->documentation, "");
}

// Feeds made-up layout numbers into the declarations and checks that they replace the built-in
// ones. The values differ from the real layout on purpose; with a size of 64 or an M offset of 0
// the test could not tell whether the tree was read.
TEST(MathDeclarations, LayoutTreeNumbersAndTheElementArray) {
    boost::property_tree::ptree tree;
    // A dot separates levels in a property tree path and the double colon does not, so this stores
    // "size" below a node called "core::Mat4". The offsets sit one level deeper, below "offset".
    tree.put("core::Mat4.size", 80);
    tree.put("core::Mat4.align", 16);
    tree.put("core::Mat4.tail", 72);
    tree.put("core::Mat4.offset.M", 16);
    // A separate class object keeps the altered numbers away from the shared library. Its name is
    // mat4_copy while the tree uses core::Mat4, so the numbers are evidently looked up by a name
    // from the declaration and not by that of the class being filled.
    const auto fresh = std::make_shared<ClassT>("mat4_copy", ClassPtr());
    object_model::Type<object_model::Compiler>::create(fresh, object_model::TypeKind::Object);
    type_library::declareTypeInto(fresh, type_library::mat4TypeDeclaration(), true, tree);
    EXPECT_EQ(fresh->size, 80u);
    // The size minus the tail number from the tree: 80 - 72 = 8.
    EXPECT_EQ(fresh->tailOffset, 8u);
    // The sixteen elements share a single key, M, and are placed from its offset in steps of four
    // bytes: m0 at 16 and m15 at 16 + 15 x 4 = 76.
    EXPECT_EQ(fresh->properties.at("m0")->index, 16u);
    EXPECT_EQ(fresh->properties.at("m15")->index, 76u);
    // Stays 0 although the elements have moved by 16, since an accessor property does not take
    // part in the layout.
    EXPECT_EQ(fresh->properties.at("translation")->index, 0u) << "no field, no key";
    // Same total as for the registered mat4, accessors included: filling a class from the table
    // does not depend on the name of that class.
    EXPECT_EQ(fresh->methodsByName.size(), 52u);

    boost::property_tree::ptree vertex;
    // Each offset is the built-in one plus 4, such as 12 to 16 for color and 48 to 52 for
    // binormal, and the size grows from 68 to 72 to match. Keys with a dot, like offset.color, end
    // up one level deeper once they are joined to the prefix.
    for (const auto& [key, value] : std::vector<std::pair<const char*, int>>{
             {"size", 72}, {"align", 4}, {"tail", 72}, {"offset.position", 4}, {"offset.color", 16},
             {"offset.texcoord0", 20}, {"offset.normal", 28}, {"offset.tangent", 40}, {"offset.binormal", 52}}) {
        vertex.put(std::string("core::Vertex.") + key, value);
    }
    const auto other = std::make_shared<ClassT>("vertex_copy", ClassPtr());
    object_model::Type<object_model::Compiler>::create(other, object_model::TypeKind::Object);
    type_library::declareTypeInto(other, type_library::vertexTypeDeclaration(), true, vertex);
    // Moved from the built-in 16 to 20, which shows that a field with its own key takes its offset
    // from there. On mat4 the elements had to share one.
    EXPECT_EQ(other->properties.at("texcoord0")->index, 20u);
    EXPECT_EQ(other->properties.at("bone_weight2")->index, 0u);
}

// Tells two kinds of second name apart. One stands for a whole property, the other for a component
// inside a property, and neither kind may show up as a property of its own.
TEST(MathDeclarations, VertexFurtherNamesAndAliases) {
    const ClassPtr vertex = classOf("vertex");
    ASSERT_EQ(vertex->propertyAliases().size(), 1u);
    // Compares the pointers, so an equal copy would fail. With one shared record, whatever is
    // changed on texcoord0 is seen through uv0 too.
    EXPECT_EQ(vertex->propertyAliases().at("uv0"), vertex->properties.at("texcoord0")) << "the very record";
    EXPECT_EQ(vertex->properties.count("uv0"), 0u);
    // Each entry leads from a short name to a field and a member of that field's type: "v" on a
    // vertex means texcoord0 and then y of that vec2. The whole map is compared, so a surplus
    // short name fails as well as a missing one.
    const std::map<std::string, ClassT::FieldAlias> expected = {
        {"x", {"position", "x"}}, {"y", {"position", "y"}}, {"z", {"position", "z"}},
        {"u", {"texcoord0", "x"}}, {"v", {"texcoord0", "y"}},
    };
    EXPECT_EQ(vertex->aliases(), expected);
    // The table's rows come first; the accessors of the bone fields close the method list.
    EXPECT_STREQ(type_library::vertexTypeDeclaration().methods.begin()->name, "to_json");
    // These six types have neither kind, so an alias that slipped into a shared part of the
    // declarations would be noticed here.
    for (const char* type : {"vec2", "vec3", "vec4", "quat", "mat4", "transform"}) {
        EXPECT_TRUE(classOf(type)->aliases().empty()) << type;
        EXPECT_TRUE(classOf(type)->propertyAliases().empty()) << type;
    }
}

// Pins a sample of the documentation: some texts in full, longer ones by their beginning, and the
// argument texts of to_json by a rule that holds for each type in kTypes.
TEST(MathDeclarations, QuotedTextsAreExactAndTheOthersPresent) {
    struct Text {
        const char* type;
        const char* signature;
        const char* documentation;
    };
    // Texts are compared character by character, including line breaks, spelling and markup, so an
    // edit in the declarations must be repeated here exactly. The sample takes in texts that
    // differ between types only by the type name, like those of to_json. The last three entries
    // expect an empty text, which pins that these methods have no documentation.
    const std::vector<Text> exact = {
        {"vec2", "max(vec2, vec2)", "Return component-wise maximum of the two vectors."},
        {"vec2", "approx_zero()", "Returns true if both x and y values are approximately equal to zero."},
        {"vec3", "get_element(uint32)", "Returns the element at this location, x,y,z. (use ::element_x/y/z)"},
        {"vec3", "zy()", "Constructs a vec2 out of z and y components."},
        {"vec4", "wzy()", "Constructs a vec3 out of w, z and y components."},
        {"vec4", "to_json(int32, uint32, uint32, uint32)",
         "Converts the vec4 to JSON.\n\nThis overload allows to control all aspects of JSON generation.\n\n"
         "See :k:const:`string constants <string::json_indent_tab>` for more info."},
        {"quat", "dot_product(quat)", "Returns the dot product of the two quaternions.\nAssumes the two quaternions are "
                                      "normalized."},
        {"mat4", "to_json(int32, uint32)",
         "Converts the mat4 to JSON.\n\nThis overload allows to control generation of new lines in JSON.\n\nThe same "
         "as\n:code:`mat4.to_json(indent_size, new_lines, string::json_spaces_default_human_readable)`\n\nSee "
         ":k:const:`string constants <string::json_indent_tab>` for more info."},
        {"mat4", "set_rotation_degrees(vec3)",
         "Set the rotation of the matrix in degrees.\n\nAssumes a vec3 of euler angles XYZ in degrees which are applied "
         "in the ZYX order.\n\nThe 4th row and column of the matrix is not modified."},
        {"transform", "transform(vec3, quat)", "Scale-less version of constructor, commonly used."},
        {"vertex", "to_json(int32)",
         "Converts the vertex to JSON.\n\nThis overload allows to control generation of indents in JSON.\n\nThe same "
         "as\n:code:`vertex.to_json(indent_size, string::json_new_lines_default_human_readable)`\n\nSee "
         ":k:const:`string constants <string::json_indent_tab>` for more info."},
        {"quat", "to_json()",
         "Converts the quat to JSON.\n\n"
         "The same as\n:code:`quat.to_json(string::json_indent_default_human_readable)`.\n\n"
         "Note that the direct conversion of a quat to a string is identical to\n:code:`quat.to_json(string::json_indent_default_to_string, string::json_new_lines_default_to_string, string::json_structures_default_to_string, string::json_spaces_default_to_string)`\n\n"
         "Some of those constants are different, so the result is different.\n\n"
         "The set of :code:`*_default_to_string` constants makes a more compact (but not the most compact)\nrepresentation suitable for logging but still more or less readable.\n\n"
         "The set of :code:`*_default_human_readable` constants makes more of a \"vertical\", expanded JSON that\nis significantly easier to read for humans."},
        {"transform", "to_json(int32, uint32, uint32)",
         "Converts the transform to JSON.\n\n"
         "This overload allows to control presentation of structures in JSON.\n\n"
         "The same as\n:code:`transform.to_json(indent_size, new_lines, structures, string::json_spaces_default_human_readable)`\n\n"
         "See :k:const:`string constants <string::json_indent_tab>` for more info."},
        {"vec2", "to_json(int32, uint32)",
         "Converts the vec2 to JSON.\n\n"
         "This overload allows to control generation of new lines in JSON.\n\n"
         "The same as\n:code:`vec2.to_json(indent_size, new_lines, string::json_structures_default_human_readable)`\n\n"
         "See :k:const:`string constants <string::json_indent_tab>` for more info."},
        {"vec2", "normalize()", ""},
        {"mat4", "invert(mat4)", ""},
        {"transform", "transform(vec3, quat, vec3)", ""},
    };
    for (const Text& text : exact) {
        const MethodPtr method = bySignature(classOf(text.type), text.signature);
        // The next line dereferences the method, so a signature that is not found has to end the
        // test here. The type and signature in the message tell which entry it was.
        ASSERT_TRUE(method) << text.type << " " << text.signature;
        EXPECT_EQ(method->documentation, text.documentation) << text.type << " " << text.signature;
    }
    const MethodPtr toEuler = bySignature(classOf("quat"), "to_euler()");
    // Only the opening sentence is fixed, so the rest of these longer texts can change without
    // touching the test.
    EXPECT_TRUE(toEuler->documentation.starts_with("Puts the euler angles of the quaternion into the supplied vec3."));
    EXPECT_TRUE(classOf("mat4")->documentation.starts_with("Matricies in Kestro are stored in Column-major order."));
    // One row of the table in the text. In column-major order a row takes every fourth element, so
    // the first row reads m0, m4, m8, m12, while m0 to m3 form the first column.
    EXPECT_NE(classOf("mat4")->documentation.find("| m0 | m4 | m8  | m12 |"), std::string::npos);
    EXPECT_TRUE(classOf("transform")->documentation.starts_with(
        "This class holds local transform information as a translation, rotation and scale."));
    for (const char* type : {"vec2", "vec3", "vec4", "quat", "vertex"}) EXPECT_EQ(classOf(type)->documentation, "");

    // Argument texts: each on the first overload that has its argument, the structures text
    // naming the type.
    for (const TypeCase& type : kTypes) {
        // Both tables are indexed first by overload and then by argument. Overload n has n
        // arguments, because to_json is registered from the shortest form to the longest and gains
        // one argument each time; the index checks below rest on that.
        std::vector<std::vector<std::string>> texts;
        std::vector<std::vector<std::string>> names;
        const auto [first, last] = classOf(type.name)->methodsByName.equal_range("to_json");
        for (auto it = first; it != last; ++it) {
            texts.emplace_back();
            names.emplace_back();
            for (const auto& argument : it->second->arguments) {
                texts.back().push_back(argument.documentation);
                names.back().push_back(argument.name);
            }
        }
        // Turned into a string so that the letters are compared; == on two plain C strings would
        // compare addresses.
        const bool matrix = std::string(type.name) == "mat4";
        // Must come before the checks that use fixed positions such as texts[2][1], which would
        // read past the end if an overload were missing.
        ASSERT_EQ(texts.size(), matrix ? 4u : 5u) << type.name;
        // A mat4 has no choice of structures, so its longest form has three arguments and spaces
        // takes the third place instead of the fourth. That is the reason for its four overloads
        // where the other types have five.
        const std::vector<std::string> longest =
            matrix ? std::vector<std::string>{"indent_size", "new_lines", "spaces"}
                   : std::vector<std::string>{"indent_size", "new_lines", "structures", "spaces"};
        EXPECT_EQ(names.back(), longest) << type.name;
        // An argument is described where it first appears, which is always the last place of its
        // overload. The inner loop covers the places before that: for the overload with three
        // arguments it expects index 0 and 1 to be empty and leaves index 2 to the checks below.
        for (size_t overload = 1; overload < texts.size(); ++overload) {
            for (size_t index = 0; index + 1 < overload; ++index) EXPECT_EQ(texts[overload][index], "") << type.name;
        }
        EXPECT_TRUE(texts[1][0].starts_with("An argument that controls indentations of JSON strucutre levels.\n\n"));
        EXPECT_EQ(texts[2][1], "An argument that specifies what to use for line breaks. Use one of\n"
                               ":k:const:`string::json_new_lines_* <string::json_new_lines_lf>` constants.");
        // Read from the end because the position varies: it is texts[4][3] for most types but
        // texts[3][2] for mat4.
        EXPECT_EQ(texts.back().back(), "A bit field that specifies spaces around array and dictionary\nseparators. Use "
                                       ":k:const:`string::json_spaces_* <string::json_spaces_none>`\nconstants.");
        // On mat4 the same position holds the text about spaces, so this check would compare the
        // wrong argument there.
        if (!matrix) {
            EXPECT_EQ(texts[3][2], "An argument that controls the representation of the " + std::string(type.name) +
                                       ". Use one of\n:k:const:`string::json_structures_as_* "
                                       "<string::json_structures_as_objects>` constants.");
        }
    }
}

// Follows the note of a removed method from its table row to the registered record. The record
// must keep the removal text while the engine symbol and the documentation stay empty.
TEST(MathDeclarations, RemovedMembersCarryOnlyTheirNote) {
    struct Removed {
        const char* type;
        const char* signature;
        const char* note;
    };
    // Covers eight of the ten removed methods that the attribute counts add up to; is_non_zero on
    // vec3 and is_zero on vec4 are left to the general checks. Both removed overloads of
    // from_axis_angle point to the one that takes a vec3, which still exists, so the signature is
    // needed to tell them apart.
    const std::vector<Removed> removed = {
        {"vec2", "is_zero()", "6.6, use :k:meth:`approx_zero()<vec2.approx_zero>` method instead."},
        {"vec2", "is_non_zero()", "6.6, use :k:meth:`!approx_zero()<vec2.approx_zero>` method instead."},
        {"vec3", "is_zero()", "6.6, use :k:meth:`approx_zero()<vec3.approx_zero>` method instead."},
        {"vec4", "is_non_zero()", "6.6, use :k:meth:`!approx_zero()<vec4.approx_zero>` method instead."},
        {"quat", "transform_vector(vec3)", "6.0, use :k:meth:`rotate_vector()<quat.rotate_vector>` method instead."},
        {"quat", "get_matrix()", "6.3, use :k:meth:`to_matrix()<quat.to_matrix>` method instead."},
        {"quat", "from_axis_angle(real32, real32, real32, real32)",
         "6.3, use :k:meth:`from_axis_angle()<quat.from_axis_angle>` method that takes vec3 instead."},
        {"quat", "from_axis_angle(vec4)",
         "6.3, use :k:meth:`from_axis_angle()<quat.from_axis_angle>` method that takes vec3 instead."},
    };
    for (const Removed& expected : removed) {
        // Stays null if the type name in the row matches no entry of kTypes, which the check after
        // the loop reports before the pointer is used.
        const TypeCase* type = nullptr;
        for (const TypeCase& candidate : kTypes) {
            if (std::string(candidate.name) == expected.type) type = &candidate;
        }
        ASSERT_TRUE(type);
        const auto& rows = type->declaration().methods;
        size_t place = 0;
        // Looks up the position in the written list and uses it as an index into the declaration
        // table. That works because both have the same order, as the first test checks. For
        // is_zero() on vec2 the search stops at index 18, after thirteen other methods and the
        // five to_json forms.
        while (place < type->listed->size() && std::string((*type->listed)[place].signature) != expected.signature) {
            ++place;
        }
        // Also covers a signature that was not found: place then equals the length of the list,
        // which is never below the number of table rows. An accessor would be turned down too, as
        // it lies beyond the rows.
        ASSERT_LT(place, rows.size()) << expected.signature;
        // The table row carries the complete note, so the full wording is compared here and not on
        // the registered method.
        EXPECT_STREQ((rows.begin() + place)->note, expected.note) << expected.signature;
        const MethodPtr method = bySignature(classOf(expected.type), expected.signature);
        ASSERT_TRUE(method) << expected.signature;
        EXPECT_TRUE(method->has(R)) << expected.signature;
        // The first three characters of the note are the version, "6.6" for is_zero(). Just this
        // beginning is required of the registered text, so the wording that follows may differ
        // from the note.
        EXPECT_TRUE(method->removalText.starts_with(std::string(expected.note).substr(0, 3))) << expected.signature;
        // Matches the empty link name of these rows in the lists: a removed method leads to no
        // engine function, and its note is not repeated as documentation.
        EXPECT_TRUE(method->engineSymbol.empty()) << expected.signature;
        EXPECT_TRUE(method->documentation.empty()) << expected.signature;
    }
}

}  // namespace
