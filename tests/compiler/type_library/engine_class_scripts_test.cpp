// Scripts that stand on the engine's root classes, checked against the real type library through
// the whole front end: script classes derive from the classes made for it, sealed ones refuse a
// subclass, tween and key constants serve where scripts use them, and a class named like a
// built-in one is reported with the text that fits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/param_name.h"
#include "script_reports.h"

namespace {

struct ScriptCase {
    const char* name;
    const char* script;
    // "LEVEL LINE:COLUMN MESSAGE" of each report, in order.
    std::vector<std::string> reports;
};

// The redundant tween type is reported as a warning, as a user's settings have it by default.
const std::vector<std::pair<ProgramOptions::Diagnostic, int32_t>> kLevels = {
    {ProgramOptions::RedundantExplicitTweenType, 4}};

class EngineClassScripts : public testing::TestWithParam<ScriptCase> {};

TEST_P(EngineClassScripts, ResolveWithTheExpectedReports) {
    EXPECT_EQ(testing_support::resolveScript(GetParam().script, kLevels), GetParam().reports);
}

const ScriptCase kScripts[] = {
    // Script classes on the roots that scripts may subclass.
    {"DefineStobj", "define stobj A\nend\n", {}},
    {"DefineObjectAlias", "define object B\nend\n", {}},
    {"DefineBaseobj", "define baseobj C\nend\n", {}},
    {"DefineGroup", "define group G\nend\n", {}},
    {"DefineStyle", "define style S\nend\n", {}},
    {"SubclassOfAScriptClass", "define stobj A\nend\ndefine A B\nend\n", {}},
    {"OverridePreRemove", "define stobj A\n    method pre_remove() override\n    end\nend\n", {}},
    {"MembersThroughTheChain",
     "define group G\n    method f()\n        .add_child(.first_child())\n        string p = .path()\n"
     "        .remove()\n        string t = .type_of()\n    end\nend\n",
     {}},
    // Sealed classes refuse a subclass.
    {"DefineVisobj", "define visobj X\nend\n", {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `visobj`]"}},
    {"DefineKey", "define key K\nend\n", {"5 1:1 Class `K` cannot inherit [stdlib.k ...  from a sealed class `key`]"}},
    // Tween constants by name and by value; none on a string asks for no tween type at all.
    {"TweenByName",
     "define stobj A\n    property real32 level = 0\n    method go()\n        .level = 1.0 in 100 tween ease_in\n"
     "    end\nend\n",
     {}},
    {"TweenByValue",
     "define stobj A\n    property real32 level = 0\n    method go()\n        .level = 1.0 in 100 tween 2\n"
     "    end\nend\n",
     {}},
    {"TweenNoneOnAString",
     "define stobj A\n    property string label = \"\"\n    method go()\n        .label = \"b\" in 100 tween none\n"
     "    end\nend\n",
     {"4 4:35 Redundant tween specification is not allowed for type `string`"}},
    {"TweenNoneOnAGlobalString", "string g = \"x\"\nmethod main()\n    g = \"a\" in 100 tween none\nend\n",
     {"4 3:26 Redundant tween specification is not allowed for type `string`"}},
    {"KeyConstants", "int32 k = key::shift\nbool same = key::left_ctrl == key::right_ctrl\n", {}},
    // A project class named like a built-in one, and one declared twice.
    {"RedeclareEngineClass", "define stobj style\nend\n", {"5 1:1 Class `style` cannot redeclare type `style`"}},
    {"RedeclareProjectClass", "define stobj A\nend\ndefine stobj A\nend\n", {"5 3:1 Class `A` cannot redeclare [1:1 ...  previous declaration]"}},
};

INSTANTIATE_TEST_SUITE_P(Library, EngineClassScripts, testing::ValuesIn(kScripts),
                         testing_support::NameBy(&ScriptCase::name));

}  // namespace
