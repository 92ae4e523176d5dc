// The declaration tables of the private runtime hooks (positions 169 to 300) and of the test
// support functions (positions 301 to 353): counts, order, signatures, engine symbols, texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/type_library/global_functions.h"
#include "table_rows.h"

namespace {

using namespace table_rows;

using type_library::ArgumentDecl;
using type_library::MethodDecl;

// Positions are one-based numbers that run on from one table to the next: the runtime hooks take
// 169 to 300 and the test support functions 301 to 353, so 185 rows in all, 132 and 53. Every test
// below addresses rows by these numbers. A row inserted or dropped in the middle shifts all later
// rows, and the literal positions in the tests have to shift with it.
constexpr int kFirstHookPosition = 169;
constexpr int kFirstTestSupportPosition = 301;
constexpr int kLastPosition = 353;



// One name per argument, in declaration order, an unnamed argument giving an empty view. An index
// into the result is therefore also an index into row.arguments, which the tween tests use to get
// from a name to its type. The views own nothing; they point into the text of the declarations.
std::vector<std::string_view> argumentNames(const MethodDecl& row) {
    std::vector<std::string_view> names;
    for (const ArgumentDecl& argument : row.arguments) names.emplace_back(argument.name);
    return names;
}



// Positions 169 to 353 in declaration order.
const std::vector<MethodDecl>& allRows() {
    // The rows are copied once, on the first call, hooks before test support functions; at() turns
    // a position into an index on the strength of that order. The vector is not changed
    // afterwards, so references to its rows stay valid across tests.
    static const std::vector<MethodDecl> rows = [] {
        std::vector<MethodDecl> out;
        for (const MethodDecl& row : type_library::runtimeHookFunctions()) out.push_back(row);
        for (const MethodDecl& row : type_library::testSupportFunctions()) out.push_back(row);
        return out;
    }();
    return rows;
}

// Position 169 is index 0 and position 353 is index 184. A position outside the range throws
// std::out_of_range from the vector's at(): one below 169 gives a negative difference, which the
// cast turns into a huge index.
const MethodDecl& at(int position) { return allRows().at(static_cast<size_t>(position - kFirstHookPosition)); }

// Overloads come back in ascending order, so front() is the one declared first; an unknown name
// gives an empty vector. The comparison is exact: "___tween_in" does not match
// "___tween_in_color".
std::vector<int> positionsOf(std::string_view name) {
    std::vector<int> positions;
    for (int p = kFirstHookPosition; p <= kLastPosition; ++p) {
        if (at(p).name == name) positions.push_back(p);
    }
    return positions;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

// Which group of functions a row belongs to, judged from its name alone.
std::string_view groupOf(const MethodDecl& row) {
    // The order of the checks decides the group. The tween, debug and approx hooks also begin with
    // three underscores, so they must be picked out before the line that calls the rest traps. The
    // approx names are searched for inside the text because some have words in front, as in
    // "___less_or_approx_equal".
    const std::string_view name = row.name;
    if (startsWith(name, "___tween_in") || startsWith(name, "___end_tween")) return "tween";
    if (startsWith(name, "___debug_")) return "debug";
    if (startsWith(name, "___") && name.find("approx_") != std::string_view::npos) return "approx";
    if (startsWith(name, "___")) return "traps";
    // This check takes the whole row, not the name, and stands before the simulation check:
    // "simulate" has no trailing underscore, so without it that removed function would fall
    // through to "testing". click_menu needs its own mention below, as it lacks the common prefix.
    if (isRemoved(row)) return "removed simulation";
    if (startsWith(name, "simulate_") || name == "click_menu") return "simulation";
    return "testing";
}

// The seven runs cover 169 to 353 without gap or overlap, so every row is checked against exactly
// one group. The hook runs hold 4 + 107 + 12 + 9 = 132 rows and the test support runs 15 + 7 + 31
// = 53.
TEST(RuntimeHookTables, EachGroupFillsItsOwnRunOfPositions) {
    struct Run {
        std::string_view group;
        int first;
        int last;
    };
    const Run runs[] = {
        {"traps", 169, 172},      {"tween", 173, 279},      {"approx", 280, 291},
        {"debug", 292, 300},      {"testing", 301, 315},    {"simulation", 316, 322},
        {"removed simulation", 323, 353},
    };
    // Both tables are counted separately, since a row missing from one and an extra one in the
    // other would leave the total at 185. These are assertions that stop the test, because with a
    // wrong count the positions below would name other rows or make at() throw.
    ASSERT_EQ(type_library::runtimeHookFunctions().size(), 132u);
    ASSERT_EQ(type_library::testSupportFunctions().size(), 53u);
    ASSERT_EQ(allRows().size(), static_cast<size_t>(kLastPosition - kFirstHookPosition + 1));
    EXPECT_EQ(at(kFirstTestSupportPosition).name, std::string_view("test_summary"));
    for (const Run& run : runs) {
        for (int p = run.first; p <= run.last; ++p) EXPECT_EQ(groupOf(at(p)), run.group) << "position " << p;
    }
}

// The underscore check works in both directions: each hook must have the prefix, and no test
// support function may have it. Visibility, script entry, virtual table offset and attributes must
// hold the same neutral values in every row.
TEST(RuntimeHookTables, HooksArePrivateByNameAndEverythingElseIsLeftToTheDefaults) {
    for (int p = kFirstHookPosition; p <= kLastPosition; ++p) {
        const MethodDecl& row = at(p);
        // The runner derives the private level from the three underscores.
        EXPECT_EQ(startsWith(row.name, "___"), p < kFirstTestSupportPosition) << row.name;
        EXPECT_EQ(row.visibility, -1) << row.name;
        EXPECT_EQ(row.entersScript, 0) << row.name;
        EXPECT_EQ(row.vTableOffset, 0u) << row.name;
        // Removed is masked out because the rows from 323 on may carry it; any other attribute
        // bit, on any row, fails.
        EXPECT_EQ(row.attributes & ~object_model::MethodAttribute::Removed, 0u) << row.name;
        if (p < kFirstTestSupportPosition) {
            EXPECT_STREQ(row.documentation, "") << row.name;
            EXPECT_STREQ(row.note, "") << row.name;
        }
    }
}

// The signature text is the name with the parameter types, such as "___tween_in(__voidptr, bool,
// uint64)". Argument names and the result type are not part of it, so two overloads that differ
// only in those would collide here. insert() reports false in second for a text already seen.
TEST(RuntimeHookTables, SignatureTextsAreUnique) {
    std::set<std::string> seen;
    for (const MethodDecl& row : allRows()) EXPECT_TRUE(seen.insert(signatureText(row)).second) << signatureText(row);
}

TEST(RuntimeHookTables, RemovedRowsCarryOnlyTheirNote) {
    int removed = 0;
    for (int p = kFirstHookPosition; p <= kLastPosition; ++p) {
        const MethodDecl& row = at(p);
        EXPECT_FALSE(isVariadic(row)) << row.name;
        // Removed rows must start at 323 or later, and the count at the end must be 31. As 323 to
        // 353 is exactly 31 positions, the two checks together prove that every one of them is
        // removed and that no live row sits among them.
        if (isRemoved(row)) {
            ++removed;
            EXPECT_GE(p, 323) << row.name;
            EXPECT_TRUE(startsWith(row.note, "in ")) << row.name;
            EXPECT_STREQ(row.documentation, "") << row.name;
            EXPECT_EQ(row.symbol, nullptr) << row.name;
            for (const ArgumentDecl& argument : row.arguments) EXPECT_STREQ(argument.documentation, "") << row.name;
        } else {
            // Neither a removal nor a deprecation among these rows.
            EXPECT_STREQ(row.note, "") << row.name;
            // A live row needs a symbol even when its own symbol field is null: position 169 gives
            // none, yet effectiveSymbol yields the text listed for it in the next test.
            EXPECT_FALSE(effectiveSymbol(row).empty()) << row.name;
        }
    }
    EXPECT_EQ(removed, 31);
}

// Every engine symbol the declarations give, by position; the ones a tween family gives as its
// example and the sixteen where the end value is taken by constant reference included.
TEST(RuntimeHookTables, EngineSymbolsByPosition) {
    struct Expected {
        int position;
        std::string_view symbol;
    };
    // The symbols are Itanium C++ mangled names, with each identifier preceded by its length. In
    // position 174, "6engine" and "11___tween_in" are the namespace and the function, E closes the
    // qualified name, and "PKvby" lists the parameters: const void*, bool, and y for the 64-bit
    // duration. Renaming a function therefore changes its number as well as its text.
    const Expected expected[] = {
        {169, "__ZN6engine24___schedule_delayed_callEyP14__delayed_call"},
        {170, "__ZN6engine13___get_systemEv"},
        {171, "__ZN6engine28___event_is_not_handled_trapERK6stringRK6string"},
        {172, "__ZN6engine24___null_dereference_trapERK6stringRK6stringb"},
        {173, "__ZN6engine12___end_tweenEPKv"},
        {174, "__ZN6engine11___tween_inEPKvby"},
        {175, "__ZN6engine11___tween_inEPKvayj"},
        {215, "__ZN6engine11___tween_inEPKvRK6stringy"},
        {233, "__ZN6engine11___tween_inEPKvRK4quatyjyddd"},
        {250, "__ZN6engine18___end_tween_colorEPKvRK6string"},
        {255, "__ZN6engine17___tween_in_colorEPKvRK6stringRKhyj"},
        {256, "__ZN6engine17___tween_in_colorEPKvRK6stringRKhyjddd"},
        {257, "__ZN6engine17___tween_in_colorEPKvRK6stringRKhyjy"},
        {258, "__ZN6engine17___tween_in_colorEPKvRK6stringRKhyjyddd"},
        {259, "__ZN6engine21___tween_in_transformEPKvRK6stringRK4vec3yj"},
        {263, "__ZN6engine16___tween_in_vec2EPKvRK6stringRKfyj"},
        {264, "__ZN6engine16___tween_in_vec2EPKvRK6stringRKfyjddd"},
        {265, "__ZN6engine16___tween_in_vec2EPKvRK6stringRKfyjy"},
        {266, "__ZN6engine16___tween_in_vec2EPKvRK6stringRKfyjyddd"},
        {267, "__ZN6engine16___tween_in_vec3EPKvRK6stringRKfyj"},
        {268, "__ZN6engine16___tween_in_vec3EPKvRK6stringRKfyjddd"},
        {269, "__ZN6engine16___tween_in_vec3EPKvRK6stringRKfyjy"},
        {270, "__ZN6engine16___tween_in_vec3EPKvRK6stringRKfyjyddd"},
        {271, "__ZN6engine16___tween_in_vec4EPKvRK6stringRKfyj"},
        {272, "__ZN6engine16___tween_in_vec4EPKvRK6stringRKfyjddd"},
        {273, "__ZN6engine16___tween_in_vec4EPKvRK6stringRKfyjy"},
        {274, "__ZN6engine16___tween_in_vec4EPKvRK6stringRKfyjyddd"},
        {275, "__ZN6engine22___end_tween_transformEPKvRK6stringRK6string"},
        {278, "__ZN6engine21___tween_in_transformEPKvRK6stringRK6stringfyjy"},
        {280, "__ZN6engine15___approx_equalEff"},
        {281, "__ZN6engine19___not_approx_equalEff"},
        {282, "__ZN6engine14___approx_lessEff"},
        {283, "__ZN6engine23___less_or_approx_equalEff"},
        {284, "__ZN6engine17___approx_greaterEff"},
        {285, "__ZN6engine26___greater_or_approx_equalEff"},
        {286, "__ZN6engine15___approx_equalEdd"},
        {287, "__ZN6engine19___not_approx_equalEdd"},
        {288, "__ZN6engine14___approx_lessEdd"},
        {289, "__ZN6engine23___less_or_approx_equalEdd"},
        {290, "__ZN6engine17___approx_greaterEdd"},
        {291, "__ZN6engine26___greater_or_approx_equalEdd"},
        {292, "__ZN6engine21___debug_enter_methodEv"},
        {293, "__ZN6engine20___debug_exit_methodEv"},
        {294, "__ZN6engine20___debug_enter_scopeEv"},
        {295, "__ZN6engine19___debug_exit_scopeEv"},
        {296, "__ZN6engine13___debug_stepEv"},
        {297, "__ZN6engine19___debug_global_varEPKvyRK6stringb"},
        {298, "__ZN6engine18___debug_local_varEPKvyRK6stringb"},
        {299, "__ZN6engine12___debug_argEPKvyRK6stringb"},
        {300, "__ZN6engine21___debug_return_valueEPKvy"},
        {301, "__ZN6engine12test_summaryEv"},
        {302, "__ZN6engine4failEv"},
        {303, "__ZN6engine4passEv"},
        {304, "__ZN6engine19expect_approx_equalEddd"},
        {305, "__ZN6engine19expect_approx_equalERK3varRK3var"},
        {306, "__ZN6engine12expect_equalERK3varRK3var"},
        {307, "__ZN6engine11expect_trueEb"},
        {308, "__ZN6engine12expect_falseEb"},
        {309, "__ZN6engine23enable_output_recordingEv"},
        {310, "__ZN6engine21reset_output_recorderEv"},
        {311, "__ZN6engine13expect_outputERK6string"},
        {312, "__ZN6engine19expect_output_regexERK6string"},
        {313, "__ZN6engine13disable_clockEv"},
        {314, "__ZN6engine4tickEf"},
        {315, "__ZN6engine11reset_clockEv"},
        {316, "__ZN6engine19simulate_mouse_moveEffi"},
        {317, "__ZN6engine19simulate_mouse_downEffi"},
        {318, "__ZN6engine17simulate_mouse_upEffi"},
        {319, "__ZN6engine17simulate_key_downEii"},
        {320, "__ZN6engine15simulate_key_upEii"},
        {321, "__ZN6engine18simulate_key_pressEiij"},
        {322, "__ZN6engine10click_menuEj"},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(effectiveSymbol(at(e.position)), e.symbol) << "position " << e.position;
    }
    // Removed functions have nothing to link to, so the effective symbol must be empty instead of
    // one built from the name.
    for (int p = 323; p <= kLastPosition; ++p) EXPECT_EQ(effectiveSymbol(at(p)), "") << "position " << p;
}

// Most rows leave symbol null and have it derived from name and parameter types. This test pins
// the exceptions from both sides: a given symbol must differ from the derived one, and the set of
// rows giving one must be exactly the 17 positions listed.
TEST(RuntimeHookTables, OnlyTheScalarReferenceAndObjectTweensGiveTheirSymbol) {
    std::vector<int> explicitSymbols;
    for (int p = kFirstHookPosition; p <= kLastPosition; ++p) {
        const MethodDecl& row = at(p);
        if (!row.symbol) continue;
        explicitSymbols.push_back(p);
        // A given symbol is one the rule would get wrong.
        EXPECT_NE(row.symbol, type_library::engineSymbol("", row.name, parameterTypes(row), false)) << p;
    }
    // The object end value too: the engine takes it by reference, where the rule passes an object
    // by pointer.
    std::vector<int> expected = {225, 255, 256, 257, 258};
    for (int p = 263; p <= 274; ++p) expected.push_back(p);
    // The order is compared too. The scan collects positions in ascending order, so an addition to
    // the expected list has to go in at its sorted place.
    EXPECT_EQ(explicitSymbols, expected);
}

// The runs of four variants: after `tween_type` nothing, the curve parameters, a start point, or both.
TEST(RuntimeHookTables, TweenVariantsFollowTheirOrder) {
    // The index is the variant, shared with symbolEnds: entry i of both describes the family's row
    // at offset i. In the mangled endings y is the uint64 duration, j the uint32 tween type, a
    // second y the start point and ddd the three real64 curve parameters. Variant 3 therefore ends
    // in "yjyddd".
    const std::vector<std::vector<std::string_view>> variantTails = {
        {},
        {"amplitude", "period", "overshoot"},
        {"from_timepoint"},
        {"from_timepoint", "amplitude", "period", "overshoot"},
    };
    const std::vector<std::string_view> symbolEnds = {"yj", "yjddd", "yjy", "yjyddd"};
    int families = 0;
    for (int p = 173; p <= 279; ++p) {
        const std::vector<std::string_view> names = argumentNames(at(p));
        const auto tweenType = std::find(names.begin(), names.end(), "tween_type");
        // Rows without a tween type, such as the ___end_tween helpers and the tweens given only a
        // duration, belong to no family and are passed over one at a time.
        if (tweenType == names.end()) continue;
        // The first row of a family sits where the previous family (or none) ended.
        ++families;
        for (size_t variant = 0; variant < 4; ++variant) {
            const MethodDecl& row = at(p + static_cast<int>(variant));
            const std::vector<std::string_view> rowNames = argumentNames(row);
            const auto rowTweenType = std::find(rowNames.begin(), rowNames.end(), "tween_type");
            ASSERT_NE(rowTweenType, rowNames.end()) << p + variant;
            EXPECT_EQ(std::vector<std::string_view>(rowTweenType + 1, rowNames.end()), variantTails[variant])
                << "position " << p + variant;
            // The names are read backwards from tween_type because the number of arguments before
            // end_value varies: ___tween_in has only ptr there, while the second
            // ___tween_in_transform family has ptr and two strings.
            EXPECT_EQ(*(rowTweenType - 1), "duration") << p + variant;
            EXPECT_EQ(*(rowTweenType - 2), "end_value") << p + variant;
            EXPECT_TRUE(effectiveSymbol(row).ends_with(symbolEnds[variant])) << effectiveSymbol(row);
            // The distance from the start of the names to two before tween_type is the index of
            // end_value. For position 279 tween_type is argument 5, so the type read is that of
            // argument 3, real32. The same is done for the family's first row, and the two types
            // must agree.
            EXPECT_EQ(row.arguments.begin()[rowTweenType - 2 - rowNames.begin()].type,
                      std::string_view(at(p).arguments.begin()[tweenType - 2 - names.begin()].type))
                << "one end value type per family, position " << p + variant;
        }
        // Together with the loop's own increment this moves four rows on, from 175 to 179 for
        // example. Without it the second row of a family would be taken for the start of a new
        // one, and its variants would not match the expected tails.
        p += 3;
    }
    // Sixteen families are plain ___tween_in, one for each end value type. The other six are
    // color, vec2, vec3, vec4 and the two transform families.
    EXPECT_EQ(families, 22);
}

TEST(RuntimeHookTables, TweenHelperShapes) {
    int withFour = 0;
    int withThree = 0;
    std::set<std::string_view> fourTypes;
    std::set<std::string_view> threeTypes;
    for (int p = 173; p <= 279; ++p) {
        const MethodDecl& row = at(p);
        EXPECT_STREQ(row.result, "void") << p;
        EXPECT_EQ(argumentNames(row).front(), "ptr") << p;
        EXPECT_STREQ(row.arguments.begin()->type, "__voidptr") << p;
        // Only the exact name counts from here on, so the color, vector and transform helpers stay
        // out of the totals. Among these rows four arguments mean the first variant of a family,
        // and three mean a tween with a duration but no tween type.
        if (std::string_view(row.name) != "___tween_in") continue;
        if (row.arguments.size() == 4) {
            ++withFour;
            fourTypes.insert(row.arguments.begin()[1].type);
        }
        if (row.arguments.size() == 3) {
            ++withThree;
            threeTypes.insert(row.arguments.begin()[1].type);
            EXPECT_EQ(argumentNames(row), (std::vector<std::string_view>{"ptr", "end_value", "duration"}));
            // No tween type: the end value's code is followed by the duration's alone.
            const std::string_view endValue = row.arguments.begin()[1].type;
            // For bool the code is "b", which gives the ending "EPKvby" of position 174. baseobj
            // is spelled out by hand because the general rule would encode an object as a pointer,
            // while this function takes a constant reference.
            const std::string endValueCode =
                endValue == "baseobj" ? "RK7baseobj" : type_library::engineTypeCode(endValue);
            EXPECT_TRUE(effectiveSymbol(row).ends_with("EPKv" + endValueCode + "y")) << effectiveSymbol(row);
        }
    }
    EXPECT_EQ(withFour, 16);
    // As many distinct types as rows: no end value type has two overloads with the same number of
    // arguments.
    EXPECT_EQ(fourTypes.size(), 16u);
    EXPECT_EQ(withThree, 12);
    EXPECT_EQ(threeTypes.size(), 12u);

    EXPECT_EQ(positionsOf("___end_tween_transform"), (std::vector<int>{251, 275}));
    EXPECT_EQ(positionsOf("___tween_in_transform"), (std::vector<int>{259, 260, 261, 262, 276, 277, 278, 279}));
    // The two transform families are told apart by their third argument. The first takes a vec3
    // end value there; the second takes another string, and its real32 end value follows as the
    // fourth.
    EXPECT_STREQ(at(259).arguments.begin()[2].type, "vec3");
    EXPECT_STREQ(at(276).arguments.begin()[2].type, "string");
    EXPECT_TRUE(effectiveSymbol(at(174)).ends_with("by"));
    EXPECT_STREQ(at(225).arguments.begin()[1].type, "baseobj");
    EXPECT_TRUE(effectiveSymbol(at(225)).ends_with("RK7baseobjy"));
    EXPECT_EQ(signatureText(at(174)), "___tween_in(__voidptr, bool, uint64)");
    EXPECT_EQ(signatureText(at(279)),
              "___tween_in_transform(__voidptr, string, string, real32, uint64, uint32, uint64, real64, real64, "
              "real64)");
    // quat tweens only as a whole value.
    int quatRows = 0;
    for (int p = 173; p <= 279; ++p) {
        for (const ArgumentDecl& argument : at(p).arguments) quatRows += std::string_view(argument.type) == "quat";
        EXPECT_EQ(std::string_view(at(p).name).find("quat"), std::string_view::npos);
    }
    // Four arguments are the four variants of a single family, whose last row is position 233. A
    // quat tween with only a duration would make it five.
    EXPECT_EQ(quatRows, 4);
}

TEST(RuntimeHookTables, OnlyTheCurveParametersAreDocumented) {
    std::map<std::string_view, int> documented;
    // Counts how often each argument name has a non-empty documentation text among the hooks.
    // Names without any never enter the map, so a text added to from_timepoint, for example, would
    // fail the comparison as an extra key.
    for (int p = kFirstHookPosition; p < kFirstTestSupportPosition; ++p) {
        for (const ArgumentDecl& argument : at(p).arguments) {
            if (*argument.documentation) ++documented[argument.name];
        }
    }
    // The numbers follow from the 22 tween families: tween_type is in all four variants, 22 * 4 =
    // 88, and the curve parameters are in two of them, 22 * 2 = 44. A new family raises them by 4
    // and 2.
    const std::map<std::string_view, int> expected = {
        {"tween_type", 88}, {"amplitude", 44}, {"period", 44}, {"overshoot", 44}};
    EXPECT_EQ(documented, expected);
    // Position 175 is a first variant, with tween_type as argument 3 after ptr, end_value and
    // duration. Position 176 is the second variant of the same family, where amplitude, period and
    // overshoot follow as arguments 4 to 6.
    EXPECT_STREQ(at(175).arguments.begin()[3].documentation, "Any of the tweener constants");
    EXPECT_TRUE(std::string_view(at(176).arguments.begin()[6].documentation).ends_with("Default value is 1.70158."));
}

TEST(RuntimeHookTables, SchedulerAndTraps) {
    // The delayed call parameter is declared without a name, and it must stay an empty string, not
    // a missing argument: the signature still counts its type.
    EXPECT_STREQ(at(169).arguments.begin()[1].name, "");
    EXPECT_EQ(signatureText(at(169)), "___schedule_delayed_call(uint64, __delayed_call)");
    EXPECT_EQ(at(170).arguments.size(), 0u);
    EXPECT_STREQ(at(170).result, "system");
    EXPECT_EQ(argumentNames(at(172)), (std::vector<std::string_view>{"class_name", "method_or_property", "is_method"}));
}

// The code model binds ~= !~= ~< <~= ~> >~= on numbers to these exact signature texts.
TEST(RuntimeHookTables, ApproximateComparisonHooksAreFoundBySignature) {
    const char* const names[] = {"___approx_equal",          "___not_approx_equal", "___approx_less",
                                 "___less_or_approx_equal",  "___approx_greater",   "___greater_or_approx_equal"};
    std::map<std::string, int> positionOfSignature;
    for (int p = kFirstHookPosition; p <= kLastPosition; ++p) positionOfSignature[signatureText(at(p))] = p;
    for (const char* name : names) {
        for (const std::string_view type : {"real32", "real64"}) {
            const std::string signature = std::string(name) + "(" + std::string(type) + ", " + std::string(type) + ")";
            // This has to stop the test, because operator[] below would insert a missing signature
            // with position 0, and at(0) lies outside the table and throws.
            ASSERT_TRUE(positionOfSignature.contains(signature)) << signature;
            const MethodDecl& row = at(positionOfSignature[signature]);
            EXPECT_STREQ(row.result, "bool") << signature;
            EXPECT_EQ(argumentNames(row), (std::vector<std::string_view>{"a", "b"})) << signature;
        }
        const std::vector<int> positions = positionsOf(name);
        ASSERT_EQ(positions.size(), 2u) << name;
        EXPECT_STREQ(at(positions[0]).arguments.begin()->type, "real32") << name;
        // The six real32 hooks come first, then the six real64 ones in the same order, so the two
        // overloads of a name are six apart: ___approx_equal is at 280 and 286.
        EXPECT_EQ(positions[1] - positions[0], 6) << name;
    }
}

TEST(RuntimeHookTables, DebuggerHooks) {
    for (int p = 292; p <= 300; ++p) {
        EXPECT_EQ(positionsOf(at(p).name).size(), 1u) << at(p).name;
        // The five hooks from 292 to 296 take no arguments, which shows in the symbol as the
        // ending "Ev", an empty parameter list. Those from 297 on all take arguments, and the two
        // checks keep declaration and symbol in step.
        EXPECT_EQ(at(p).arguments.size() == 0, p <= 296) << at(p).name;
        EXPECT_EQ(effectiveSymbol(at(p)).ends_with("Ev"), p <= 296) << at(p).name;
    }
    EXPECT_EQ(argumentNames(at(300)), (std::vector<std::string_view>{"address", "type_id"}));
    // The global, local and argument hooks must share one parameter list, in names and in types.
    // The return value hook has only the first two of these parameters, address and type_id.
    for (const int p : {298, 299}) {
        EXPECT_EQ(argumentNames(at(p)), argumentNames(at(297)));
        EXPECT_EQ(parameterTypes(at(p)), parameterTypes(at(297)));
    }
    EXPECT_EQ(argumentNames(at(297)), (std::vector<std::string_view>{"address", "type_id", "name", "read_only"}));
}

TEST(TestSupportTables, AssertionsRecordingAndClock) {
    for (int p = 301; p <= 322; ++p) {
        EXPECT_STRNE(at(p).documentation, "") << at(p).name;
        EXPECT_STREQ(at(p).result, "void") << at(p).name;
    }
    EXPECT_EQ(positionsOf("expect_approx_equal"), (std::vector<int>{304, 305}));
    EXPECT_EQ(parameterTypes(at(304)), (std::vector<std::string_view>{"real64", "real64", "real64"}));
    EXPECT_EQ(parameterTypes(at(305)), (std::vector<std::string_view>{"var", "var"}));
    EXPECT_STREQ(at(304).documentation, at(305).documentation);
    for (int p = 301; p <= 315; ++p) {
        // expect_approx_equal is the one name with two overloads here, one for real64 with a third
        // real64 parameter and one for two var values.
        const size_t expectedOverloads = std::string_view(at(p).name) == "expect_approx_equal" ? 2 : 1;
        EXPECT_EQ(positionsOf(at(p).name).size(), expectedOverloads) << at(p).name;
    }
    // tick alone documents its parameter.
    for (int p = 301; p <= kLastPosition; ++p) {
        for (const ArgumentDecl& argument : at(p).arguments) {
            EXPECT_EQ(*argument.documentation != '\0', std::string_view(at(p).name) == "tick") << at(p).name;
        }
    }
    EXPECT_TRUE(std::string_view(at(314).arguments.begin()->documentation).ends_with("the\nevent loop with"));
    EXPECT_EQ(argumentNames(at(307)), (std::vector<std::string_view>{"expression"}));
    EXPECT_EQ(argumentNames(at(308)), (std::vector<std::string_view>{"expression"}));
    // The quoted escapes are kept: a double quote and line breaks.
    EXPECT_NE(std::string_view(at(309).documentation).find("via \"err\".\nThis"), std::string_view::npos);
    const std::string_view clockLine =
        "Used exclusivily for regression tests, this method will cause the_Quorvel.clock\n";
    // disable_clock, tick and reset_clock open with the same sentence. It is compared character by
    // character, line break included, so a change of wording has to be made in all three rows and
    // here together.
    for (int p = 313; p <= 315; ++p) EXPECT_TRUE(std::string_view(at(p).documentation).starts_with(clockLine)) << p;
}

TEST(TestSupportTables, InputSimulation) {
    EXPECT_EQ(positionsOf("simulate_key_press"), (std::vector<int>{321}));
    EXPECT_STREQ(at(321).arguments.begin()[2].type, "uint32");
    EXPECT_STREQ(at(321).arguments.begin()[2].name, "unicode");
    EXPECT_EQ(std::string_view(at(321).documentation).find("unicode"), std::string_view::npos);

    // Counts per name, so that an overload lost from the removed functions is noticed by name and
    // not only through the total of 31. These seven names make up 19 of those rows.
    const std::map<std::string_view, size_t> overloads = {
        {"queue_key_down", 5}, {"queue_key_up", 5}, {"queue_key_press", 3}, {"queue_key_presses", 3},
        {"queue_delay", 1},    {"clear_simulation_list", 1}, {"simulate", 1}};
    for (const auto& [name, count] : overloads) EXPECT_EQ(positionsOf(name).size(), count) << name;
    for (const char* name : {"simulate", "clear_simulation_list"}) {
        const MethodDecl& row = at(positionsOf(name).front());
        EXPECT_EQ(row.arguments.size(), 0u);
        EXPECT_TRUE(isRemoved(row));
        EXPECT_STREQ(row.note, "in 5.18, simulation is real-time now.");
    }
    // Coordinates: int32 in the oldest queue calls, real32 since.
    for (int p = 316; p <= kLastPosition; ++p) {
        const std::string_view name = at(p).name;
        if (name.find("mouse") == std::string_view::npos) continue;
        // The scan starts at 316, so the live simulate_mouse_ functions are held to real32 along
        // with the removed queue calls. Only names beginning with one of these two prefixes may
        // have int32 coordinates, and the coordinates are always the first two parameters.
        const bool integral = name.starts_with("queue_mouse_click") || name.starts_with("queue_mouse_double_click");
        EXPECT_EQ(parameterTypes(at(p))[0], integral ? "int32" : "real32") << name;
        EXPECT_EQ(parameterTypes(at(p))[1], integral ? "int32" : "real32") << name;
    }
    EXPECT_EQ(argumentNames(at(332))[0], "str_to_type");
    EXPECT_EQ(argumentNames(at(333))[0], "");
    EXPECT_EQ(argumentNames(at(334))[0], "");
    EXPECT_STREQ(at(323).note, "in 3.3");
}

// One note per removed name; a note that points to a current function names one that exists.
TEST(TestSupportTables, RemovalNotesPointToTheirReplacements) {
    std::map<std::string_view, std::string_view> noteOfName;
    for (int p = 323; p <= kLastPosition; ++p) {
        // emplace leaves an existing entry alone, so the map keeps the note of a name's first
        // overload and each later overload is compared with that one.
        const auto [it, inserted] = noteOfName.emplace(at(p).name, at(p).note);
        EXPECT_EQ(it->second, std::string_view(at(p).note)) << at(p).name;
        const std::string_view note = at(p).note;
        // A note without a link, such as the plain "in 3.3" of position 323, names no replacement
        // and has nothing further to check.
        const size_t link = note.find("<test_support.");
        if (link == std::string_view::npos) continue;
        const size_t start = link + std::string_view("<test_support.").size();
        // Takes the text between the link's opening and the next '>':
        // "<test_support.simulate_key_down>" gives "simulate_key_down". The target must then be
        // exactly one declared function that is not itself removed.
        const std::string_view target = note.substr(start, note.find('>', start) - start);
        ASSERT_EQ(positionsOf(target).size(), 1u) << target;
        EXPECT_FALSE(isRemoved(at(positionsOf(target).front()))) << target;
        // queue_key_presses shares the note of queue_key_press.
        const std::string_view name = at(p).name;
        // substr(9) drops "simulate_" from the target, so a link to simulate_key_down is accepted
        // only on a name beginning with "queue_key_down". Testing for a prefix, not equality, is
        // what lets the plural queue_key_presses point to simulate_key_press.
        EXPECT_TRUE(std::string(name).starts_with("queue_" + std::string(target.substr(9)))) << name;
    }
    EXPECT_EQ(noteOfName.size(), 13u);
}

}  // namespace
