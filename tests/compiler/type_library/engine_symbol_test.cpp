#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "compiler/type_library/declaration.h"

namespace {

struct SymbolCase {
    std::string_view className;
    std::string_view name;
    std::vector<std::string_view> parameters;
    bool variadic;
    std::string_view expected;
};

TEST(EngineSymbol, FollowsTheRuleForGlobalFunctionsAndMembers) {
    const std::vector<SymbolCase> cases = {
        {"", "ceil", {"real32"}, false, "__ZN6engine4ceilEf"},
        {"", "rand", {}, false, "__ZN6engine4randEv"},
        {"", "clamp", {"real32", "real32", "real32"}, false, "__ZN6engine5clampEfff"},
        {"", "registry_write", {"string", "string"}, false, "__ZN6engine14registry_writeERK6stringRK6string"},
        {"", "print", {"var"}, true, "__ZN6engine5printEjP3var"},
        {"", "max", {"uint8"}, true, "__ZN6engine3maxEjPh"},
        {"", "sum", {"real64"}, true, "__ZN6engine3sumEjPd"},
        {"", "___schedule_delayed_call", {"uint64", "__delayed_call"}, false,
         "__ZN6engine24___schedule_delayed_callEyP14__delayed_call"},
        {"__call_stack_point", "___register_stack_trace_head", {"__voidptr"}, false,
         "__ZN6engine18__call_stack_point28___register_stack_trace_headEPKv"},
        {"__delayed_call", "Allocate", {"uint64", "uint64"}, false, "__ZN6engine14__delayed_call8AllocateEyy"},
        {"", "f", {"vec2", "bool", "int8", "int16", "uint16", "int64"}, false, "__ZN6engine1fERK4vec2bastx"},
    };
    for (const SymbolCase& c : cases) {
        EXPECT_EQ(type_library::engineSymbol(c.className, c.name, c.parameters, c.variadic), c.expected) << c.name;
    }
}

// Constant members carry the const mark; operators and the special members of value types go by
// their codes, a conversion by "cv" and its result's code; a placement and an engine object (of
// baseobj or a class below it, removed classes included) are pointers.
TEST(EngineSymbol, ConstantMarkOperatorCodesAndPointers) {
    struct MemberCase {
        std::string_view name;
        std::vector<std::string_view> parameters;
        bool variadic;
        bool constant;
        std::string_view result;
        std::string_view expected;
    };
    const std::vector<MemberCase> cases = {
        {"instr", {"string", "int32", "int32", "bool"}, false, true, "int32", "__ZNK6engine6string5instrERK6stringiib"},
        {"FromLiteral", {"*string", "__charptr", "int32", "uint32"}, false, false, "void",
         "__ZN6engine6string11FromLiteralEP6stringPKcij"},
        {"string", {}, false, false, "string", "__ZN6engine6string6stringEv"},
        {"format", {"string", "var"}, true, false, "string", "__ZN6engine6string6formatERK6stringjP3var"},
        {"[]", {"int32", "uint32"}, false, false, "void", "__ZN6engine6stringixEij"},
        {"!", {}, false, true, "bool", "__ZNK6engine6stringntEv"},
        {"<=", {"string"}, false, true, "bool", "__ZNK6engine6stringleERK6string"},
        {"+", {"color"}, false, true, "string", "__ZNK6engine6stringplERK5color"},
        {"+=", {"xml_node"}, false, false, "void", "__ZN6engine6stringpLERK8xml_node"},
        // An object goes by pointer; a row whose engine function takes it by reference gives its symbol.
        {"=", {"baseobj"}, false, false, "void", "__ZN6engine6stringaSEP7baseobj"},
        {"___convert", {}, false, true, "baseobj", "__ZNK6engine6stringcvP7baseobjEv"},
        {"~=", {"string"}, false, true, "bool", "__ZNK6engine6stringv211approxEqualERK6string"},
        {">~=", {"string"}, false, true, "bool", "__ZNK6engine6stringv220greaterOrApproxEqualERK6string"},
        {"___new", {}, false, false, "string", "__ZN6engine6stringnwEv"},
        {"___delete", {}, false, false, "void", "__ZN6engine6stringdlEv"},
        {"___constructor", {"transform"}, false, false, "void", "__ZN6engine6stringC1ERK9transform"},
        {"___destructor", {}, false, false, "void", "__ZN6engine6stringD1Ev"},
        {"___convert", {}, false, true, "int64", "__ZNK6engine6stringcvxEv"},
        {"___convert", {}, false, true, "real32", "__ZNK6engine6stringcvfEv"},
    };
    for (const MemberCase& c : cases) {
        EXPECT_EQ(type_library::engineSymbol("string", c.name, c.parameters, c.variadic, c.constant, c.result), c.expected)
            << c.expected;
    }
    const std::vector<std::pair<std::string_view, std::string_view>> codes = {
        {"*vec3", "P4vec3"},    {"__charptr", "PKc"},    {"baseobj", "P7baseobj"}, {"stobj", "P5stobj"},
        {"file_open_dialog", "P16file_open_dialog"},       {"var", "RK3var"},        {"list", "RK4list"},
        {"map", "RK3map"},      {"xml_node", "RK8xml_node"}, {"int64", "x"},       {"uint64", "y"},
    };
    for (const auto& [type, code] : codes) EXPECT_EQ(type_library::engineTypeCode(type), code) << type;
}

// The engine object's own constructors and destructors go by the ABI's variant codes, its virtual
// table by a pointer to constant words; a value the engine takes by value by its name alone.
TEST(EngineSymbol, EngineObjectCodes) {
    const std::vector<SymbolCase> cases = {
        {"stobj", "___aconstructor", {"stobj", "string"}, false, "__ZN6engine5stobjC3EP5stobjRK6string"},
        {"stobj", "___bconstructor", {"uint64", "uint64", "stobj", "__vtableptr", "string"}, false,
         "__ZN6engine5stobjC2EyyP5stobjPKyRK6string"},
        {"baseobj", "___aconstructor", {}, false, "__ZN6engine7baseobjC3Ev"},
        {"baseobj", "___bconstructor", {"uint64", "uint64", "__vtableptr"}, false, "__ZN6engine7baseobjC2EyyPKy"},
        {"baseobj", "___destructor", {}, false, "__ZN6engine7baseobjD1Ev"},
        {"baseobj", "___cleanup", {}, false, "__ZN6engine7baseobjD2Ev"},
        {"", "on_accelerometer_update", {"real64", "real64", "real64"}, false,
         "__ZN6engine23on_accelerometer_updateEddd"},
    };
    for (const SymbolCase& c : cases) {
        EXPECT_EQ(type_library::engineSymbol(c.className, c.name, c.parameters, c.variadic), c.expected) << c.expected;
    }
    const std::vector<std::pair<std::string_view, std::string_view>> valueCodes = {
        {"string", "6string"}, {"color", "5color"}, {"vec3", "4vec3"}, {"list", "4list"},
        {"stobj", "P5stobj"},  {"int32", "i"},      {"bool", "b"},     {"real32", "f"},
    };
    for (const auto& [type, code] : valueCodes) EXPECT_EQ(type_library::engineValueCode(type), code) << type;
}

// The arithmetic operators and compound assignments go by their codes; "-" without an operand is
// the negation.
TEST(EngineSymbol, ArithmeticCodesAndNegation) {
    struct ArithmeticCase {
        std::string_view name;
        std::vector<std::string_view> parameters;
        bool constant;
        std::string_view expected;
    };
    const std::vector<ArithmeticCase> cases = {
        {"-", {}, true, "__ZNK6engine4vec3ngEv"},          {"-", {"vec3"}, true, "__ZNK6engine4vec3miERK4vec3"},
        {"*", {"real32"}, true, "__ZNK6engine4vec3mlEf"},  {"/", {"vec3"}, true, "__ZNK6engine4vec3dvERK4vec3"},
        {"%", {"real32"}, true, "__ZNK6engine4vec3rmEf"},  {"-=", {"vec3"}, false, "__ZN6engine4vec3mIERK4vec3"},
        {"*=", {"real32"}, false, "__ZN6engine4vec3mLEf"}, {"/=", {"real32"}, false, "__ZN6engine4vec3dVEf"},
        {"%=", {"vec3"}, false, "__ZN6engine4vec3rMERK4vec3"},
    };
    for (const ArithmeticCase& c : cases) {
        EXPECT_EQ(type_library::engineSymbol("vec3", c.name, c.parameters, false, c.constant), c.expected) << c.expected;
    }
}

// The bitwise and logical operators, their compound assignments, the steps and the complement go
// by their codes; the logical assignments, which the ABI lacks, by the vendor form.
TEST(EngineSymbol, BitwiseLogicalAndStepCodes) {
    struct OperatorCase {
        std::string_view name;
        std::vector<std::string_view> parameters;
        bool constant;
        std::string_view expected;
    };
    const std::vector<OperatorCase> cases = {
        {"--", {}, false, "__ZN6engine3varmmEv"},          {"++", {}, false, "__ZN6engine3varppEv"},
        {"~", {}, true, "__ZNK6engine3varcoEv"},           {"|", {"var"}, true, "__ZNK6engine3varorERK3var"},
        {"&", {"var"}, true, "__ZNK6engine3varanERK3var"}, {"^", {"var"}, true, "__ZNK6engine3vareoERK3var"},
        {"<<", {"var"}, true, "__ZNK6engine3varlsERK3var"}, {">>", {"var"}, true, "__ZNK6engine3varrsERK3var"},
        {"||", {"var"}, true, "__ZNK6engine3varooERK3var"}, {"&&", {"var"}, true, "__ZNK6engine3varaaERK3var"},
        {"&=", {"var"}, false, "__ZN6engine3varaNERK3var"}, {"|=", {"var"}, false, "__ZN6engine3varoRERK3var"},
        {"^=", {"var"}, false, "__ZN6engine3vareOERK3var"}, {"<<=", {"var"}, false, "__ZN6engine3varlSERK3var"},
        {">>=", {"var"}, false, "__ZN6engine3varrSERK3var"},
        {"&&=", {"var"}, false, "__ZN6engine3varv29andAssignERK3var"},
        {"||=", {"var"}, false, "__ZN6engine3varv28orAssignERK3var"},
    };
    for (const OperatorCase& c : cases) {
        EXPECT_EQ(type_library::engineSymbol("var", c.name, c.parameters, false, c.constant), c.expected) << c.expected;
    }
}

// A row's symbol: none when removed, its own when given, else the rule's with the row's const
// mark and its placement parameter.
TEST(EngineSymbol, RowsGetTheRulesSymbolUnlessRemovedOrGiven) {
    namespace Attribute = object_model::MethodAttribute;
    const type_library::MethodDecl literal{
        .name = "FromLiteral",
        .result = "void",
        .arguments = {{"string", "placement"}, {"__charptr", "literal"}, {"int32", "length"}},
        .attributes = Attribute::Static};
    EXPECT_EQ(type_library::engineSymbolOf(literal, "string"), "__ZN6engine6string11FromLiteralEP6stringPKci");
    const type_library::MethodDecl length{.name = "length", .result = "uint32", .attributes = Attribute::Constant};
    EXPECT_EQ(type_library::engineSymbolOf(length, "string"), "__ZNK6engine6string6lengthEv");
    const type_library::MethodDecl removed{
        .name = "crc32", .result = "uint32", .note = "in 4.12", .attributes = Attribute::Constant | Attribute::Removed};
    EXPECT_EQ(type_library::engineSymbolOf(removed, "string"), "");
    const type_library::MethodDecl given{
        .name = "odd", .result = "void", .attributes = Attribute::Constant, .symbol = "__ZN6engine3oddEv"};
    EXPECT_EQ(type_library::engineSymbolOf(given, "string"), "__ZN6engine3oddEv");
}

}  // namespace
