// The public global function table: its runs, the attribute and note invariants, every engine
// symbol by position, and the details of single rows that calls, hovers and the standard
// library text depend on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/type_library/global_functions.h"
#include "table_rows.h"

namespace {

using namespace table_rows;

using type_library::MethodDecl;
namespace Attribute = object_model::MethodAttribute;

constexpr int kRowCount = 168;

std::span<const MethodDecl> rows() { return type_library::publicGlobalFunctions(); }
// Rows are addressed by their 1-based position in declaration order.
const MethodDecl& at(int position) { return rows()[static_cast<size_t>(position - 1)]; }





std::vector<int> positionsOf(std::string_view name) {
    std::vector<int> positions;
    for (int position = 1; position <= kRowCount; ++position) {
        if (at(position).name == name) positions.push_back(position);
    }
    return positions;
}

std::vector<int> positionsWhere(bool (*predicate)(const MethodDecl&)) {
    std::vector<int> positions;
    for (int position = 1; position <= kRowCount; ++position) {
        if (predicate(at(position))) positions.push_back(position);
    }
    return positions;
}

std::vector<int> range(int first, int last) {
    std::vector<int> positions;
    for (int position = first; position <= last; ++position) positions.push_back(position);
    return positions;
}

std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::string_view> kNumericTypes = {"uint8", "uint16", "uint32", "uint64", "int8",
                                                     "int16", "int32",  "int64",  "real32", "real64"};

TEST(PublicGlobalFunctions, RunsStartAndEndAtTheirPositions) {
    struct Run {
        int first;
        int last;
        std::string_view firstName;
        std::string_view lastName;
    };
    // Scalar math and time; generic arithmetic; platform services; output and removed functions.
    const Run runs[] = {
        {1, 58, "ceil", "frame_delta_time"},
        {59, 110, "abs", "abs_diff"},
        {111, 141, "is_online", "get_child_types"},
        {142, 168, "list", "dump_created_objects"},
    };
    ASSERT_EQ(rows().size(), size_t(kRowCount));
    int covered = 0;
    for (const Run& run : runs) {
        EXPECT_EQ(at(run.first).name, run.firstName) << run.first;
        EXPECT_EQ(at(run.last).name, run.lastName) << run.last;
        covered += run.last - run.first + 1;
    }
    EXPECT_EQ(covered, kRowCount);
    EXPECT_EQ(runs[0].last - runs[0].first + 1, 58);
    EXPECT_EQ(runs[1].last - runs[1].first + 1, 52);
    EXPECT_EQ(runs[2].last - runs[2].first + 1, 31);
    EXPECT_EQ(runs[3].last - runs[3].first + 1, 27);
    // The boundary between the first two runs: abs goes on from real64 to int8.
    EXPECT_EQ(parameterTypes(at(58)), std::vector<std::string_view>{});
    EXPECT_EQ(parameterTypes(at(59)), std::vector<std::string_view>{"int8"});
    EXPECT_EQ(parameterTypes(at(110)), std::vector<std::string_view>({"real64", "real64"}));
}

TEST(PublicGlobalFunctions, SignatureTextsAreUnique) {
    std::set<std::string> seen;
    for (const MethodDecl& row : rows()) {
        EXPECT_TRUE(seen.insert(signatureText(row)).second) << signatureText(row);
        EXPECT_FALSE(std::string_view(row.name).empty());
    }
    EXPECT_EQ(signatureText(at(54)), "rand()");
    EXPECT_EQ(signatureText(at(55)), "rand(real64)");
    EXPECT_EQ(signatureText(at(143)), "print(var ... )");
}

TEST(PublicGlobalFunctions, AttributeSetsSitAtTheirPositions) {
    const std::vector<int> variadic = concat(range(67, 87), range(142, 148));
    EXPECT_EQ(positionsWhere(isVariadic), variadic);
    EXPECT_EQ(positionsWhere(isRemoved), range(149, 168));
    for (int position = 1; position <= kRowCount; ++position) {
        const MethodDecl& row = at(position);
        // Only these two bits are the table's own; the runner adds the rest.
        EXPECT_EQ(row.attributes & ~(Attribute::Variadic | Attribute::Removed), 0u) << position;
        EXPECT_FALSE(isVariadic(row) && isRemoved(row)) << position;
        if (isVariadic(row)) {
            EXPECT_EQ(row.arguments.size(), 1u) << position;
        }
    }
}

TEST(PublicGlobalFunctions, NotesDocumentationAndSymbolsFollowTheRowKind) {
    for (int position = 1; position <= kRowCount; ++position) {
        const MethodDecl& row = at(position);
        const std::string_view note = row.note;
        EXPECT_EQ(row.symbol, nullptr) << position << ": no row of this table is an exception to the rule";
        if (isRemoved(row)) {
            EXPECT_TRUE(note.starts_with("in ")) << position;
            EXPECT_TRUE(std::string_view(row.documentation).empty()) << position;
            for (const auto& argument : row.arguments) EXPECT_TRUE(std::string_view(argument.documentation).empty());
        } else if (!note.empty()) {
            // A deprecation note, which also reads on after "is deprecated ".
            EXPECT_TRUE(note.starts_with("in ")) << position;
        }
    }
    // Exactly two rows are deprecated, and both keep their symbols.
    const std::vector<int> deprecated = positionsWhere(
        [](const MethodDecl& row) { return !isRemoved(row) && !std::string_view(row.note).empty(); });
    EXPECT_EQ(deprecated, (std::vector<int>{127, 142}));
    EXPECT_EQ(effectiveSymbol(at(127)), "__ZN6engine10dump_stackEv");
    EXPECT_STREQ(at(127).note, "in 5.18, use :k:meth:`call_stack()<globals.call_stack>` instead.");
    EXPECT_STREQ(at(142).note, "in 5.18, use literal list ( :code:`[...]` ) instead.");
}

TEST(PublicGlobalFunctions, VisibilityAndMarkerByteKeepTheirDefaultsButForInstantiate) {
    for (int position = 1; position <= kRowCount; ++position) {
        const MethodDecl& row = at(position);
        // Public by the runner's default: no name here begins with three underscores.
        EXPECT_EQ(row.visibility, -1) << position;
        EXPECT_FALSE(std::string_view(row.name).starts_with("___")) << position;
        EXPECT_EQ(row.vTableOffset, 0u) << position;
    }
    EXPECT_EQ(positionsWhere([](const MethodDecl& row) { return row.entersScript != 0; }),
              (std::vector<int>{122, 123}));
    EXPECT_EQ(at(122).entersScript, 1);
    EXPECT_EQ(at(123).entersScript, 1);
}

TEST(PublicGlobalFunctions, EngineSymbolsByPosition) {
    struct SymbolCase {
        int position;
        const char* symbol;  // empty for a removed function
    };
    const SymbolCase cases[] = {
    {1, "__ZN6engine4ceilEf"}, {2, "__ZN6engine4ceilEd"}, {3, "__ZN6engine5floorEf"}, {4, "__ZN6engine5floorEd"},
    {5, "__ZN6engine11is_infinityEf"}, {6, "__ZN6engine11is_infinityEd"}, {7, "__ZN6engine6is_nanEf"},
    {8, "__ZN6engine6is_nanEd"}, {9, "__ZN6engine3absEf"}, {10, "__ZN6engine3absEd"}, {11, "__ZN6engine4acosEf"},
    {12, "__ZN6engine4acosEd"}, {13, "__ZN6engine4asinEf"}, {14, "__ZN6engine4asinEd"}, {15, "__ZN6engine4atanEf"},
    {16, "__ZN6engine4atanEd"}, {17, "__ZN6engine5atan2Eff"}, {18, "__ZN6engine5atan2Edd"},
    {19, "__ZN6engine3cosEf"}, {20, "__ZN6engine3cosEd"}, {21, "__ZN6engine3expEf"}, {22, "__ZN6engine3expEd"},
    {23, "__ZN6engine3logEf"}, {24, "__ZN6engine3logEd"}, {25, "__ZN6engine2lnEf"}, {26, "__ZN6engine2lnEd"},
    {27, "__ZN6engine3powEff"}, {28, "__ZN6engine3powEdd"}, {29, "__ZN6engine3sinEf"}, {30, "__ZN6engine3sinEd"},
    {31, "__ZN6engine4sqrtEf"}, {32, "__ZN6engine4sqrtEd"}, {33, "__ZN6engine7squaredEf"},
    {34, "__ZN6engine7squaredEd"}, {35, "__ZN6engine3tanEf"}, {36, "__ZN6engine3tanEd"},
    {37, "__ZN6engine10to_degreesEf"}, {38, "__ZN6engine10to_degreesEd"}, {39, "__ZN6engine10to_radiansEf"},
    {40, "__ZN6engine10to_radiansEd"}, {41, "__ZN6engine4signEf"}, {42, "__ZN6engine4signEd"},
    {43, "__ZN6engine4sinhEf"}, {44, "__ZN6engine4sinhEd"}, {45, "__ZN6engine4coshEf"}, {46, "__ZN6engine4coshEd"},
    {47, "__ZN6engine4tanhEf"}, {48, "__ZN6engine4tanhEd"}, {49, "__ZN6engine6lobyteEt"},
    {50, "__ZN6engine6hibyteEt"}, {51, "__ZN6engine6lowordEj"}, {52, "__ZN6engine6hiwordEj"},
    {53, "__ZN6engine5srandEj"}, {54, "__ZN6engine4randEv"}, {55, "__ZN6engine4randEd"},
    {56, "__ZN6engine6uptimeEv"}, {57, "__ZN6engine16frame_start_timeEv"}, {58, "__ZN6engine16frame_delta_timeEv"},
    {59, "__ZN6engine3absEa"}, {60, "__ZN6engine3absEs"}, {61, "__ZN6engine3absEi"}, {62, "__ZN6engine3absEx"},
    {63, "__ZN6engine4signEa"}, {64, "__ZN6engine4signEs"}, {65, "__ZN6engine4signEi"}, {66, "__ZN6engine4signEx"},
    {67, "__ZN6engine3maxEjPh"}, {68, "__ZN6engine3maxEjPt"}, {69, "__ZN6engine3maxEjPj"},
    {70, "__ZN6engine3maxEjPy"}, {71, "__ZN6engine3maxEjPa"}, {72, "__ZN6engine3maxEjPs"},
    {73, "__ZN6engine3maxEjPi"}, {74, "__ZN6engine3maxEjPx"}, {75, "__ZN6engine3maxEjPf"},
    {76, "__ZN6engine3maxEjPd"}, {77, "__ZN6engine3minEjPh"}, {78, "__ZN6engine3minEjPt"},
    {79, "__ZN6engine3minEjPj"}, {80, "__ZN6engine3minEjPy"}, {81, "__ZN6engine3minEjPa"},
    {82, "__ZN6engine3minEjPs"}, {83, "__ZN6engine3minEjPi"}, {84, "__ZN6engine3minEjPx"},
    {85, "__ZN6engine3minEjPf"}, {86, "__ZN6engine3minEjPd"}, {87, "__ZN6engine3sumEjPd"},
    {88, "__ZN6engine5clampEhhh"}, {89, "__ZN6engine5clampEttt"}, {90, "__ZN6engine5clampEjjj"},
    {91, "__ZN6engine5clampEyyy"}, {92, "__ZN6engine5clampEaaa"}, {93, "__ZN6engine5clampEsss"},
    {94, "__ZN6engine5clampEiii"}, {95, "__ZN6engine5clampExxx"}, {96, "__ZN6engine5clampEfff"},
    {97, "__ZN6engine5clampEddd"}, {98, "__ZN6engine5clampERK4vec2RK4vec2RK4vec2"},
    {99, "__ZN6engine5clampERK4vec3RK4vec3RK4vec3"}, {100, "__ZN6engine5clampERK4vec4RK4vec4RK4vec4"},
    {101, "__ZN6engine8abs_diffEhh"}, {102, "__ZN6engine8abs_diffEtt"}, {103, "__ZN6engine8abs_diffEjj"},
    {104, "__ZN6engine8abs_diffEyy"}, {105, "__ZN6engine8abs_diffEaa"}, {106, "__ZN6engine8abs_diffEss"},
    {107, "__ZN6engine8abs_diffEii"}, {108, "__ZN6engine8abs_diffExx"}, {109, "__ZN6engine8abs_diffEff"},
    {110, "__ZN6engine8abs_diffEdd"}, {111, "__ZN6engine9is_onlineEv"},
    {112, "__ZN6engine14registry_writeERK6stringRK6string"}, {113, "__ZN6engine14registry_writeERK6stringi"},
    {114, "__ZN6engine13registry_readERK6string"}, {115, "__ZN6engine13registry_enumERK6string"},
    {116, "__ZN6engine15registry_deleteERK6string"}, {117, "__ZN6engine3hitERK4vec2"}, {118, "__ZN6engine3hitEff"},
    {119, "__ZN6engine11create_guidEv"}, {120, "__ZN6engine14from_clipboardEv"},
    {121, "__ZN6engine12to_clipboardERK6string"}, {122, "__ZN6engine11instantiateERK6string"},
    {123, "__ZN6engine11instantiateERK6stringRK6string"}, {124, "__ZN6engine20last_delayed_call_idEv"},
    {125, "__ZN6engine19cancel_delayed_callEy"}, {126, "__ZN6engine23reschedule_delayed_callEyy"},
    {127, "__ZN6engine10dump_stackEv"}, {128, "__ZN6engine10call_stackEb"}, {129, "__ZN6engine10call_stackEv"},
    {130, "__ZN6engine14call_stack_topEv"}, {131, "__ZN6engine19call_stack_top_fileEv"},
    {132, "__ZN6engine21call_stack_top_methodEv"}, {133, "__ZN6engine19call_stack_top_lineEv"},
    {134, "__ZN6engine21call_stack_top_columnEv"}, {135, "__ZN6engine9is_a_typeERK6string"},
    {136, "__ZN6engine7type_idERK6string"}, {137, "__ZN6engine12is_a_type_idEy"}, {138, "__ZN6engine9type_nameEy"},
    {139, "__ZN6engine4is_aEyy"}, {140, "__ZN6engine26find_common_object_type_idEyy"},
    {141, "__ZN6engine15get_child_typesERK6string"}, {142, "__ZN6engine4listEjP3var"},
    {143, "__ZN6engine5printEjP3var"}, {144, "__ZN6engine7printlnEjP3var"},
    {145, "__ZN6engine13print_warningEjP3var"}, {146, "__ZN6engine15println_warningEjP3var"},
    {147, "__ZN6engine11print_errorEjP3var"}, {148, "__ZN6engine13println_errorEjP3var"}, {149, ""}, {150, ""},
    {151, ""}, {152, ""}, {153, ""}, {154, ""}, {155, ""}, {156, ""}, {157, ""}, {158, ""}, {159, ""}, {160, ""},
    {161, ""}, {162, ""}, {163, ""}, {164, ""}, {165, ""}, {166, ""}, {167, ""}, {168, ""},
    };
    ASSERT_EQ(std::size(cases), size_t(kRowCount));
    for (const SymbolCase& c : cases) {
        EXPECT_EQ(effectiveSymbol(at(c.position)), c.symbol) << c.position << " " << at(c.position).name;
    }
}

TEST(PublicGlobalFunctions, ScalarMathComesInRealPairs) {
    for (int position = 1; position <= 48; position += 2) {
        const MethodDecl& single = at(position);
        const MethodDecl& twin = at(position + 1);
        EXPECT_STREQ(single.name, twin.name) << position;
        const std::string_view name = single.name;
        // Only the two tests answer with bool; the rest return their parameter type.
        const bool test = name == "is_infinity" || name == "is_nan";
        for (const auto& [row, type] : {std::pair{&single, "real32"}, std::pair{&twin, "real64"}}) {
            EXPECT_STREQ(row->result, test ? "bool" : type) << name;
            for (const auto& argument : row->arguments) EXPECT_STREQ(argument.type, type) << name;
        }
        EXPECT_STREQ(single.documentation, twin.documentation) << name;
    }
    EXPECT_EQ(at(17).arguments.begin()[0].name, std::string_view("y"));
    EXPECT_EQ(at(17).arguments.begin()[1].name, std::string_view("x"));
    EXPECT_EQ(at(28).arguments.begin()[1].name, std::string_view("power"));
    EXPECT_TRUE(std::string_view(at(11).documentation).ends_with("to avoid returning :code:`nan`."));
}

TEST(PublicGlobalFunctions, OnlyThreeParametersCarryDocumentation) {
    std::vector<std::pair<int, std::string>> documented;
    for (int position = 1; position <= kRowCount; ++position) {
        for (const auto& argument : at(position).arguments) {
            if (*argument.documentation != '\0') documented.emplace_back(position, argument.name);
        }
    }
    const std::vector<std::pair<int, std::string>> expected = {{23, "v"}, {123, "name"}, {128, "intrusive"}};
    EXPECT_EQ(documented, expected);
    EXPECT_STREQ(at(23).arguments.begin()[0].documentation, "Log base 10");
    EXPECT_STREQ(at(123).arguments.begin()[1].documentation, "Can be an empty string");
    EXPECT_TRUE(std::string_view(at(128).arguments.begin()[0].documentation).ends_with("stack unwinding (false)."));
}

TEST(PublicGlobalFunctions, ByteWordRandomAndTimeFunctions) {
    struct Case {
        int position;
        std::string_view name;
        std::string_view parameter;  // empty: none
        std::string_view result;
    };
    const Case cases[] = {
        {49, "lobyte", "uint16", "uint8"}, {50, "hibyte", "uint16", "uint8"},
        {51, "loword", "uint32", "uint16"}, {52, "hiword", "uint32", "uint16"},
        {53, "srand", "uint32", "void"}, {54, "rand", "", "real64"},
        {55, "rand", "real64", "real64"}, {56, "uptime", "", "real64"},
        {57, "frame_start_time", "", "real64"}, {58, "frame_delta_time", "", "real64"},
    };
    for (const Case& c : cases) {
        const MethodDecl& row = at(c.position);
        EXPECT_EQ(row.name, c.name) << c.position;
        EXPECT_EQ(row.result, c.result) << c.position;
        const auto types = parameterTypes(row);
        EXPECT_EQ(types, c.parameter.empty() ? std::vector<std::string_view>{} : std::vector{c.parameter});
    }
    EXPECT_NE(std::string_view(at(56).documentation).find("changed from uint64 to real64 in 4.21 \"Corvane\"."),
              std::string_view::npos);
    EXPECT_TRUE(std::string_view(at(57).documentation)
                    .ends_with("\n\n.. note::\n\n   This value is used for tweens and timers."));
}

TEST(PublicGlobalFunctions, AbsAndSignTakeRealsThenSignedIntegers) {
    const std::vector<std::string_view> order = {"real32", "real64", "int8", "int16", "int32", "int64"};
    for (const std::string_view name : {"abs", "sign"}) {
        std::vector<std::string_view> types;
        for (const int position : positionsOf(name)) {
            const MethodDecl& row = at(position);
            ASSERT_EQ(row.arguments.size(), 1u);
            EXPECT_EQ(row.result, std::string_view(row.arguments.begin()->type)) << name << " keeps its type";
            types.push_back(row.arguments.begin()->type);
        }
        EXPECT_EQ(types, order) << name;
    }
}

TEST(PublicGlobalFunctions, GenericArithmeticKeepsOneTypePerOverload) {
    for (int position = 59; position <= 110; ++position) {
        const MethodDecl& row = at(position);
        for (const auto& argument : row.arguments) {
            EXPECT_STREQ(argument.type, row.result) << position;
            EXPECT_STREQ(argument.documentation, "") << position;
        }
        EXPECT_STREQ(row.note, "") << position;
    }
    for (const std::string_view name : {"max", "min"}) {
        std::vector<std::string_view> types;
        for (const int position : positionsOf(name)) {
            EXPECT_TRUE(isVariadic(at(position)));
            EXPECT_STREQ(at(position).arguments.begin()->name, "v");
            types.push_back(at(position).result);
        }
        EXPECT_EQ(types, kNumericTypes) << name;
    }
    ASSERT_EQ(positionsOf("sum"), std::vector<int>{87});
    EXPECT_EQ(signatureText(at(87)), "sum(real64 ... )");
}

TEST(PublicGlobalFunctions, ClampAndAbsDiffShareTheirTextsByKind) {
    const std::vector<int> clamp = positionsOf("clamp");
    ASSERT_EQ(clamp, range(88, 100));
    const std::vector<int> absDiff = positionsOf("abs_diff");
    ASSERT_EQ(absDiff, range(101, 110));
    for (const std::vector<int>* family : {&clamp, &absDiff}) {
        const auto text = [&](size_t i) { return std::string_view(at((*family)[i]).documentation); };
        for (size_t i = 1; i < 8; ++i) EXPECT_EQ(text(i), text(0)) << "integer overloads share one text";
        EXPECT_NE(text(8), text(0));
        EXPECT_NE(text(9), text(8));
        EXPECT_TRUE(text(8).starts_with(text(0)));
        EXPECT_TRUE(text(8).ends_with(":k:const:`NaN<real32::nan>` or :k:const:`Inf<real32::inf>`."));
        EXPECT_TRUE(text(9).ends_with(":k:const:`NaN<real64::nan>` or :k:const:`Inf<real64::inf>`."));
        std::vector<std::string_view> types;
        for (const int position : *family) types.push_back(at(position).result);
        types.resize(kNumericTypes.size());
        EXPECT_EQ(types, kNumericTypes);
    }
    // The vector overloads: one text naming the real32 constants, bounds in the plural.
    for (const int position : {98, 99, 100}) {
        EXPECT_STREQ(at(position).documentation, at(98).documentation);
        EXPECT_STREQ(at(position).arguments.begin()[1].name, "min_values");
        EXPECT_STREQ(at(position).arguments.begin()[2].name, "max_values");
    }
    EXPECT_TRUE(
        std::string_view(at(100).documentation).ends_with("NaN<real32::nan>` or\n:k:const:`Inf<real32::inf>`."));
    EXPECT_EQ(signatureText(at(100)), "clamp(vec4, vec4, vec4)");
    EXPECT_STREQ(at(100).result, "vec4");
    EXPECT_STREQ(at(88).arguments.begin()[1].name, "min_value");
    EXPECT_STREQ(at(101).arguments.begin()[1].name, "b");
}

TEST(PublicGlobalFunctions, PlatformOverloadsOfOneNameStandInOrder) {
    struct Pair {
        std::string_view name;
        std::string_view first;
        std::string_view second;
    };
    const Pair pairs[] = {
        {"registry_write", "registry_write(string, string)", "registry_write(string, int32)"},
        {"hit", "hit(vec2)", "hit(real32, real32)"},
        {"instantiate", "instantiate(string)", "instantiate(string, string)"},
        {"call_stack", "call_stack(bool)", "call_stack()"},
    };
    for (const Pair& pair : pairs) {
        const std::vector<int> positions = positionsOf(pair.name);
        ASSERT_EQ(positions.size(), 2u) << pair.name;
        EXPECT_EQ(signatureText(at(positions[0])), pair.first);
        EXPECT_EQ(signatureText(at(positions[1])), pair.second);
    }
    EXPECT_STREQ(at(122).result, "baseobj");
    EXPECT_STREQ(at(123).result, "stobj");
    EXPECT_STREQ(at(120).documentation, at(121).documentation);
    EXPECT_STREQ(at(120).documentation, "Implemented on Windows (GUI only) and OS X only");
    // dump_stack is deprecated, not removed; call_stack, its replacement, has no note.
    EXPECT_FALSE(isRemoved(at(127)));
    EXPECT_STREQ(at(127).documentation, "");
    EXPECT_STREQ(at(129).note, "");
    for (const int position : range(111, 141)) {
        if (at(position).arguments.size() == 0) {
            EXPECT_TRUE(effectiveSymbol(at(position)).ends_with("Ev")) << position;
        }
    }
}

TEST(PublicGlobalFunctions, RegistryReadTextKeepsEveryCharacter) {
    const std::string_view text = at(114).documentation;
    EXPECT_STREQ(at(114).name, "registry_read");
    EXPECT_NE(text.find(" * HKLM\\\\SOFTWARE\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\CommonFilesDir\n"),
              std::string_view::npos);
    EXPECT_NE(text.find(" * Hive \\\\ Key \\\\ Name\n"), std::string_view::npos);
    EXPECT_NE(text.find("string reg_key = \"HKLM\\\\SOFTWARE"), std::string_view::npos);
    EXPECT_NE(text.find("CommonFilesDir\n\n\nIf you want"), std::string_view::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\\'), 2 * 5 * 3 + 2 * 2);
    EXPECT_TRUE(text.ends_with(" * HKU\n\nWin32 Only."));
}

TEST(PublicGlobalFunctions, OutputFunctionsAreVariadicOverVar) {
    for (const int position : range(142, 148)) {
        const MethodDecl& row = at(position);
        EXPECT_EQ(positionsOf(row.name), std::vector<int>{position});
        ASSERT_EQ(row.arguments.size(), 1u);
        EXPECT_STREQ(row.arguments.begin()->type, "var");
        EXPECT_STREQ(row.arguments.begin()->name, position == 142 ? "values" : "strings");
        EXPECT_STREQ(row.result, position == 142 ? "list" : "void");
        EXPECT_TRUE(effectiveSymbol(row).ends_with("EjP3var")) << position;
        const std::string_view text = row.documentation;
        if (position == 142) continue;
        const bool concatenated = std::string_view(row.name).starts_with("println");
        EXPECT_TRUE(text.starts_with(concatenated ? "Prints concatenated list" : "Prints comma-separated list"));
        // Only print_error has a full stop after its log level.
        EXPECT_EQ(text.find("log level.") != std::string_view::npos, position == 147) << position;
    }
    EXPECT_STREQ(at(142).documentation, "");
}

TEST(PublicGlobalFunctions, RemovedFunctionsKeepTheirDeclarations) {
    for (const int position : range(149, 168)) {
        EXPECT_EQ(positionsOf(at(position).name), std::vector<int>{position});
    }
    // Parameters declared without a name.
    for (const auto& [position, type] : {std::pair{158, "string"}, std::pair{160, "string"},
                                         std::pair{161, "string"}, std::pair{162, "bool"}}) {
        ASSERT_EQ(at(position).arguments.size(), 1u);
        EXPECT_STREQ(at(position).arguments.begin()->name, "") << position;
        EXPECT_STREQ(at(position).arguments.begin()->type, type) << position;
    }
    EXPECT_STREQ(at(167).arguments.begin()->name, "clearOutData");
    EXPECT_STREQ(at(168).arguments.begin()->name, "clearOutData");
    // Shared notes, and the one removal in 3.3.
    std::vector<int> in34;
    std::vector<int> in518;
    std::vector<int> in33;
    for (const int position : range(149, 168)) {
        const std::string_view note = at(position).note;
        if (note == "in 3.4") in34.push_back(position);
        if (note == "in 5.18") in518.push_back(position);
        if (note.starts_with("in 3.3")) in33.push_back(position);
    }
    EXPECT_EQ(in34, (std::vector<int>{150, 152, 153, 154}));
    EXPECT_EQ(in518, concat({158}, range(163, 168)));
    EXPECT_EQ(in33, std::vector<int>{151});
    EXPECT_STREQ(at(151).result, "var");
    EXPECT_EQ(signatureText(at(156)), "number(real64, int32)");
    EXPECT_STREQ(at(156).note, "in 5.18, use :k:meth:`string::from_number()<string::from_number>` instead.");
    EXPECT_STREQ(at(149).note, "in 4.21, renamed to :k:meth:`uptime()<globals.uptime>`.");
    EXPECT_STREQ(at(155).note,
                 "in 5.18, use :k:meth:`uptime()<globals.uptime>` or "
                 ":k:prop:`system.metrics.frame_count<metrics.frame_count>` instead.");
}

}  // namespace
