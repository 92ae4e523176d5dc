// Small scripts that use the value types, checked against the real type library through the
// whole front end: parsed, built into an object model, every body resolved. Correct use resolves
// without a report; misuse reports what a user would see in the editor.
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

class ValueTypeScripts : public testing::TestWithParam<ScriptCase> {};

TEST_P(ValueTypeScripts, ResolveWithTheExpectedReports) {
    EXPECT_EQ(testing_support::resolveScript(GetParam().script), GetParam().reports);
}

const ScriptCase kScripts[] = {
    {"String", "string s = \"abc\"\nstring t = s.append(\"d\")\nstring b = t.base_name()\nbool same = s == t\n", {}},
    {"List", "list l\nl.append(1)\nbool has = l.contains(1)\nlist c = l.chop(1)\n", {}},
    {"Map", "map m\nm.append(m)\nvar k = m.first_key()\nvar v = m.get(1)\n", {}},
    {"Vec3", "vec3 a\nvec3 b = a.abs()\nvec3 c = a.cross(b)\nbool z = c.approx_zero()\n", {}},
    {"Mat4", "mat4 m\nm.apply_scale(vec3())\nvec3 t = m.get_translation()\n", {}},
    {"Quat", "quat q\nq.from_euler(vec3())\nreal32 d = q.dot_product(q)\n", {}},
    {"Color", "color c\nuint32 packed = c.rgba()\ncolor g = c.to_gray_scale()\n", {}},
    {"Data", "data d\nd.append(\"x\")\nuint8 first = d.at(0)\n", {}},
    {"Datetime", "datetime t\nt.add_day(2)\n", {}},
    {"Uuid", "uuid u\nbool ok = u.from_string(\"x\")\nbool empty = u.is_empty()\n", {}},
    {"Var", "var v = 1\nbool valid = v.is_valid()\nstring held = v.contains_type()\n", {}},
    {"XmlNode", "xml_node n\nxml_node child = n.append_child()\nstring value = n.attribute_value(\"a\")\n", {}},
    {"OperatorsAndIndexes",
     "vec3 a\nvec3 b = a + a * 2.0\nlist l\nvar first = l[0]\nmap m\nvar e = m[\"k\"]\nstring s = \"a\" + \"b\"\n"
     "bool near = a ~= b\n",
     {}},
    // Misuse: a removed method names its replacement, an unknown one is not found, and an argument
    // that no overload takes leaves the call unresolved.
    {"RemovedStringMethod", "string s = \"abc\"\nstring b = s.basename()\n",
     {"5 2:14 Method 'basename()' is removed in 6.1, use base_name instead"}},
    {"RemovedDatetimeMethod", "datetime t\nt.add_days(2)\n",
     {"5 2:3 Method 'add_days(int32)' is removed in 5.7, use add_day() instead"}},
    {"UnknownMethod", "list l\nl.nonexistent()\n", {"5 2:3 Cannot find method 'nonexistent' [stdlib.k ...  of type `list`]"}},
    {"WrongArgumentType", "vec3 a\nvec3 c = a.cross(1)\n", {"5 2:12 Unresolved method call 'vec3::cross(uint8)' [stdlib.k ...  candidates are: 'vec3::cross(vec3)']"}},
};

INSTANTIATE_TEST_SUITE_P(Library, ValueTypeScripts, testing::ValuesIn(kScripts),
                         testing_support::NameBy(&ScriptCase::name));

}  // namespace
