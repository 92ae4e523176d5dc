#include <gtest/gtest.h>

#include <string>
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

TEST(EngineSymbol, LayoutMemberNamesAreLowerCamelCase) {
    EXPECT_EQ(type_library::layoutMemberName("line_and_column"), "lineAndColumn");
    EXPECT_EQ(type_library::layoutMemberName("on_accelerometer_enabling"), "onAccelerometerEnabling");
    EXPECT_EQ(type_library::layoutMemberName("pre_remove"), "preRemove");
    EXPECT_EQ(type_library::layoutMemberName("___init"), "___init");
    EXPECT_EQ(type_library::layoutMemberName("file"), "file");
}

}  // namespace
