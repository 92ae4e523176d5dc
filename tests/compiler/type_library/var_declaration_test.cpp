// The `var` value type as the library declares it: layout, the 135 methods in registration order
// (element access, type queries, JSON, the removed `typeof`, the operators, assignment and
// construction from every held type, compound assignments, conversions) with their engine
// symbols, access levels, notes and the quoted texts.
#include "compiler/type_library/var_declaration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/property_tree/exceptions.hpp>
#include <boost/property_tree/ptree.hpp>
#include <set>
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"
#include "listed_methods.h"

namespace {

using ClassT = object_model::Class<object_model::Compiler>;
using object_model::ClassPtr;
using object_model::MethodPtr;
namespace Attribute = object_model::MethodAttribute;

// Short names for the flags keep the table rows below narrow. They combine with |, and a plain 0
// in a row means no attribute at all.
constexpr auto C = Attribute::Constant;
constexpr auto S = Attribute::Static;
constexpr auto O = Attribute::OperatorMethod;
constexpr auto R = Attribute::Removed;

type_library::TypeLibraryImpl& library() { return type_library::TypeLibraryImpl::processLibrary(); }
ClassPtr varClass() { return library().findType("var")->getClass(); }
// Looks up the complete signature text, argument types included, so "-()" and "-(var)" are
// different methods here.
MethodPtr bySignature(const std::string& signature) { return listed_methods::bySignature(varClass(), signature); }

// Checks the layout twice: on the library's own var, then on fresh classes filled from a property
// tree made here, which leaves the shared var untouched.
TEST(VarDeclaration, LayoutFromTheDefaultsOrTheTree) {
    const ClassPtr var = varClass();
    EXPECT_EQ(var->size, 40u);
    EXPECT_EQ(var->alignment, 8u);
    EXPECT_EQ(var->tailOffset, 0u);
    EXPECT_EQ(var->getType(), library().findType("var"));
    EXPECT_TRUE(var->properties.empty());
    EXPECT_TRUE(var->constants.empty());
    EXPECT_TRUE(var->documentation.empty());

    boost::property_tree::ptree tree;
    // The three values differ from the 40, 8 and 0 expected above, so a declaration that ignored
    // the tree could not pass.
    tree.put("core::Var.size", 48);
    tree.put("core::Var.align", 16);
    tree.put("core::Var.tail", 8);
    const auto read = std::make_shared<ClassT>("var_copy", ClassPtr());
    // The new class is given its type first, and only then does declareTypeInto() fill it; the
    // class made for the failing tree follows the same order.
    object_model::Type<object_model::Compiler>::create(read, object_model::TypeKind::Object);
    type_library::declareTypeInto(read, type_library::varTypeDeclaration(), true, tree);
    EXPECT_EQ(read->size, 48u);
    EXPECT_EQ(read->alignment, 16u);
    // The tree gives the size of the tail while the class stores where it starts: 48 - 8 = 40.
    EXPECT_EQ(read->tailOffset, 40u);

    boost::property_tree::ptree wrong;
    // The key exists but its text is not a number, which property_tree reports as ptree_bad_data.
    // A value that cannot be read must therefore raise an error and not fall back to the default
    // of 40.
    wrong.put("core::Var.size", "forty");
    const auto failed = std::make_shared<ClassT>("var_wrong", ClassPtr());
    object_model::Type<object_model::Compiler>::create(failed, object_model::TypeKind::Object);
    EXPECT_THROW(type_library::declareTypeInto(failed, type_library::varTypeDeclaration(), true, wrong),
                 boost::property_tree::ptree_bad_data);
    // The layout has to be read before any method is registered, so that a failed read leaves the
    // class without methods. Registering first would break this check.
    EXPECT_TRUE(failed->methodsByName.empty());
}

using Listed = listed_methods::ListedMethod;

// A held type with the code its engine symbols give it.
struct HeldType {
    // Spelling used in signatures, and the name under which the library finds the type.
    const char* name;
    // Parameter code of the Itanium C++ name mangling: a single letter for a builtin type, RK with
    // a length and name for a const reference, P for a pointer. So real32 is f, list is RK4list
    // and baseobj is P7baseobj.
    const char* code;
};

// The order is part of the expectation: the assignments and constructors must be registered in
// this sequence. It also decides kConverted, which copies positions 1 to 12, bool through baseobj.
// Inserting or moving an entry among the first thirteen changes which conversions the tests
// demand, so the bounds of that slice must be adjusted along with it.
const std::vector<HeldType> kHeld = {
    {"var", "RK3var"},        {"bool", "b"},           {"int8", "a"},          {"uint8", "h"},
    {"int16", "s"},           {"uint16", "t"},         {"int32", "i"},         {"uint32", "j"},
    {"int64", "x"},           {"uint64", "y"},         {"real32", "f"},        {"real64", "d"},
    {"baseobj", "P7baseobj"}, {"string", "RK6string"}, {"list", "RK4list"},    {"map", "RK3map"},
    {"color", "RK5color"},    {"data", "RK4data"},     {"datetime", "RK8datetime"}, {"mat4", "RK4mat4"},
    {"quat", "RK4quat"},      {"transform", "RK9transform"}, {"uuid", "RK4uuid"}, {"vec2", "RK4vec2"},
    {"vec3", "RK4vec3"},      {"vec4", "RK4vec4"},     {"vertex", "RK6vertex"}, {"xml_node", "RK8xml_node"},
};
// The results of the conversions: the numbers, the truth value and objects.
const std::vector<HeldType> kConverted(kHeld.begin() + 1, kHeld.begin() + 13);

// Every method in registration order; the assignment and construction family and the conversions
// are spelled out from the tables above.
std::vector<Listed> listed() {
    static std::vector<std::string> texts;  // the listing keeps pointers into these
    // Filled on the first call and kept for the whole process. Later calls return a copy whose
    // pointers still lead to the literals and to the stored texts.
    static std::vector<Listed> rows;
    if (!rows.empty()) return rows;
    // These 54 rows are written out because their names and symbols follow no common pattern.
    // Operators that C++ lacks use the mangling's vendor form, v, the operand count, then a name
    // with its length: ~= is v211approxEqual, two operands and the 11 letters of approxEqual.
    // Constant methods have __ZNK where the others have __ZN, and the removed typeof has an empty
    // symbol.
    rows = {
        {"--()", "void", O, false, "__ZN6engine3varmmEv"},
        {"++()", "void", O, false, "__ZN6engine3varppEv"},
        {"[](var)", "var", C | O, false, "__ZNK6engine3varixERK3var"},
        {"get(var)", "var", C, false, "__ZNK6engine3var3getERK3var"},
        {"[](var, var)", "void", O, false, "__ZN6engine3varixERK3varRK3var"},
        {"set(var, var)", "void", 0, false, "__ZN6engine3var3setERK3varRK3var"},
        {"clear()", "void", 0, false, "__ZN6engine3var5clearEv"},
        {"get_type_id_of_content()", "uint64", C, true, "__ZNK6engine3var22get_type_id_of_contentEv"},
        {"contains_type()", "string", C, false, "__ZNK6engine3var13contains_typeEv"},
        {"contains_type(bool)", "string", C, false, "__ZNK6engine3var13contains_typeEb"},
        {"content_is_a(uint64)", "bool", C, true, "__ZNK6engine3var12content_is_aEy"},
        {"is_valid()", "bool", C, false, "__ZNK6engine3var8is_validEv"},
        {"can_convert_to(string)", "bool", C, false, "__ZNK6engine3var14can_convert_toERK6string"},
        {"parse_json(string)", "var", S, false, "__ZN6engine3var10parse_jsonERK6string"},
        {"parse_json(string, var)", "var", S, false, "__ZN6engine3var10parse_jsonERK6stringRK3var"},
        {"parse_json(string, var, bool)", "var", S, false, "__ZN6engine3var10parse_jsonERK6stringRK3varb"},
        {"to_json()", "string", C, false, "__ZNK6engine3var7to_jsonEv"},
        {"to_json(int32)", "string", C, false, "__ZNK6engine3var7to_jsonEi"},
        {"to_json(int32, uint32)", "string", C, false, "__ZNK6engine3var7to_jsonEij"},
        {"to_json(int32, uint32, uint32)", "string", C, false, "__ZNK6engine3var7to_jsonEijj"},
        {"to_json(int32, uint32, uint32, uint32)", "string", C, false, "__ZNK6engine3var7to_jsonEijjj"},
        {"to_json(int32, uint32, uint32, uint32, uint32)", "string", C, false, "__ZNK6engine3var7to_jsonEijjjj"},
        {"typeof()", "string", C | R, false, ""},
        {"___new()", "var", S, true, "__ZN6engine3varnwEv"},
        {"___delete()", "void", 0, true, "__ZN6engine3vardlEv"},
        {"-()", "var", C | O, false, "__ZNK6engine3varngEv"},
        {"~()", "var", C | O, false, "__ZNK6engine3varcoEv"},
        {"!()", "bool", C | O, false, "__ZNK6engine3varntEv"},
        {"+(var)", "var", C | O, false, "__ZNK6engine3varplERK3var"},
        {"-(var)", "var", C | O, false, "__ZNK6engine3varmiERK3var"},
        {"*(var)", "var", C | O, false, "__ZNK6engine3varmlERK3var"},
        {"/(var)", "var", C | O, false, "__ZNK6engine3vardvERK3var"},
        {"%(var)", "var", C | O, false, "__ZNK6engine3varrmERK3var"},
        {"|(var)", "var", C | O, false, "__ZNK6engine3varorERK3var"},
        {"&(var)", "var", C | O, false, "__ZNK6engine3varanERK3var"},
        {"^(var)", "var", C | O, false, "__ZNK6engine3vareoERK3var"},
        {"<<(var)", "var", C | O, false, "__ZNK6engine3varlsERK3var"},
        {">>(var)", "var", C | O, false, "__ZNK6engine3varrsERK3var"},
        {"||(var)", "bool", C | O, false, "__ZNK6engine3varooERK3var"},
        {"&&(var)", "bool", C | O, false, "__ZNK6engine3varaaERK3var"},
        {"==(var)", "bool", C | O, false, "__ZNK6engine3vareqERK3var"},
        {"!=(var)", "bool", C | O, false, "__ZNK6engine3varneERK3var"},
        {"&&=(var)", "void", O, false, "__ZN6engine3varv29andAssignERK3var"},
        {"||=(var)", "void", O, false, "__ZN6engine3varv28orAssignERK3var"},
        {"~=(var)", "bool", C | O, false, "__ZNK6engine3varv211approxEqualERK3var"},
        {"!~=(var)", "bool", C | O, false, "__ZNK6engine3varv214notApproxEqualERK3var"},
        {"~<(var)", "bool", C | O, false, "__ZNK6engine3varv210approxLessERK3var"},
        {"<~=(var)", "bool", C | O, false, "__ZNK6engine3varv217lessOrApproxEqualERK3var"},
        {"~>(var)", "bool", C | O, false, "__ZNK6engine3varv213approxGreaterERK3var"},
        {">~=(var)", "bool", C | O, false, "__ZNK6engine3varv220greaterOrApproxEqualERK3var"},
        {"<(var)", "bool", C | O, false, "__ZNK6engine3varltERK3var"},
        {"<=(var)", "bool", C | O, false, "__ZNK6engine3varleERK3var"},
        {">(var)", "bool", C | O, false, "__ZNK6engine3vargtERK3var"},
        {">=(var)", "bool", C | O, false, "__ZNK6engine3vargeERK3var"},
    };
    // Must cover every keep() call below. Each of the 28 held types stores two texts for its
    // assignment and two for its constructor, and each of the 12 conversions stores two, so 112 +
    // 24 = 136. If the vector had to grow, its strings would move, and the pointers already placed
    // in rows to short strings, whose characters lie inside the string object, would dangle.
    texts.reserve(2 * 2 * kHeld.size() + 2 * kConverted.size());
    // Stores the text and returns a pointer to its characters. Nothing is captured because texts
    // is a static variable.
    const auto keep = [](std::string text) { return texts.emplace_back(std::move(text)).c_str(); };
    // Assignment and constructor alternate for each type, so the registration order is =(var),
    // ___constructor(var), =(bool), ___constructor(bool) and so on, not all assignments first.
    for (const HeldType& held : kHeld) {
        // For bool this gives the signature =(bool) and the symbol __ZN6engine3varaSEb, where aS
        // is the code of operator=.
        rows.push_back({keep(std::string("=(") + held.name + ")"), "void", O, false,
                        keep(std::string("__ZN6engine3varaSE") + held.code)});
        // C1 is the code of the complete object constructor, so list gives
        // __ZN6engine3varC1ERK4list.
        rows.push_back({keep(std::string("___constructor(") + held.name + ")"), "void", 0, true,
                        keep(std::string("__ZN6engine3varC1E") + held.code)});
    }
    // Compound assignments take just a var, so they need no row per held type. &&= and ||= are not
    // here, as they are registered earlier, next to the comparison operators.
    const std::vector<Listed> compound = {
        {"+=(var)", "void", O, false, "__ZN6engine3varpLERK3var"},  {"-=(var)", "void", O, false, "__ZN6engine3varmIERK3var"},
        {"*=(var)", "void", O, false, "__ZN6engine3varmLERK3var"},  {"/=(var)", "void", O, false, "__ZN6engine3vardVERK3var"},
        {"%=(var)", "void", O, false, "__ZN6engine3varrMERK3var"},  {"&=(var)", "void", O, false, "__ZN6engine3varaNERK3var"},
        {"|=(var)", "void", O, false, "__ZN6engine3varoRERK3var"},  {"^=(var)", "void", O, false, "__ZN6engine3vareOERK3var"},
        {"<<=(var)", "void", O, false, "__ZN6engine3varlSERK3var"}, {">>=(var)", "void", O, false, "__ZN6engine3varrSERK3var"},
    };
    rows.insert(rows.end(), compound.begin(), compound.end());
    // The code that describes a parameter elsewhere names the target after cv here: bool gives
    // __ZNK6engine3varcvbEv. The return type can point straight at target.name, which is a literal
    // and needs no keep().
    for (const HeldType& target : kConverted) {
        rows.push_back({keep(std::string("___convert ") + target.name + "()"), target.name, C, true,
                        keep(std::string("__ZNK6engine3varcv") + target.code + "Ev")});
    }
    // The default constructor comes after the conversions, far from the other constructors. With
    // these three the total is 54 + 56 + 10 + 12 + 3 = 135.
    const std::vector<Listed> last = {
        {"___constructor()", "void", 0, true, "__ZN6engine3varC1Ev"},
        {"var()", "var", S, false, "__ZN6engine3var3varEv"},
        {"___destructor()", "void", 0, true, "__ZN6engine3varD1Ev"},
    };
    rows.insert(rows.end(), last.begin(), last.end());
    return rows;
}

// Walks the expected rows and the declaration in step, so a method that is right but out of place
// fails as well.
TEST(VarDeclaration, MethodsComeInRegistrationOrderWithTheirEngineSymbols) {
    const std::vector<Listed> expected = listed();
    ASSERT_EQ(expected.size(), 135u);
    const auto& rows = type_library::varTypeDeclaration().methods;
    // Both sizes are asserted before the loop, since row is advanced once per expected entry with
    // no end check of its own.
    ASSERT_EQ(rows.size(), 135u);
    auto row = rows.begin();
    for (const Listed& listedRow : expected) {
        const type_library::MethodDecl& decl = *row++;
        const MethodPtr method = listed_methods::expectListed(listedRow, &decl, varClass(), "var");
        // Without a method the checks below have nothing to read; the loop goes on, so one bad row
        // does not hide the later ones.
        if (!method) continue;
        EXPECT_TRUE(method->deprecationText.empty()) << listedRow.signature;
        // R is set on typeof alone, so it is the one method that must have a removal text, and the
        // other 134 must have none.
        EXPECT_EQ(method->removalText.empty(), !(listedRow.attributes & R)) << listedRow.signature;
        // Operators but the element access, the lifecycle and the family members have unnamed,
        // undocumented arguments.
        const std::string signature = listedRow.signature;
        // Element access is left out because [](var, var) does name its arguments, key and value.
        // The second half of the condition brings in ___constructor and the other lifecycle
        // methods, which do not have the operator attribute.
        if ((method->has(O) && !signature.starts_with("[]")) || signature.starts_with("___")) {
            for (const auto& argument : method->arguments) {
                EXPECT_TRUE(argument.name.empty() && argument.documentation.empty()) << listedRow.signature;
            }
        }
    }
}

// Counts catch an extra or lost overload, and the lists further down catch a changed order within
// one name.
TEST(VarDeclaration, CountsAndOverloadOrder) {
    const ClassPtr var = varClass();
    // The map by name has an entry for each overload, so it counts methods and not names. Equal
    // sizes of both maps mean that no signature hid another: the 12 conversions all have empty
    // argument lists and stay apart because the target is part of their signature.
    EXPECT_EQ(var->methodsByName.size(), 135u);
    EXPECT_EQ(var->methodsBySignature.size(), 135u) << "every signature is distinct, the conversions included";
    std::set<std::string> names;
    // Collapses the overloads to distinct names. The 76 methods beyond 59 are further overloads:
    // 28 of ___constructor, 27 of =, 11 of ___convert, 5 of to_json, 2 of parse_json and one each
    // of [], contains_type and -.
    for (const auto& entry : var->methodsByName) names.insert(entry.first);
    EXPECT_EQ(names.size(), 59u);
    // 29 constructors against 28 assignments, as the default constructor has no matching
    // assignment.
    const std::vector<std::pair<const char*, size_t>> perName = {
        {"___constructor", 29}, {"=", 28}, {"___convert", 12}, {"to_json", 6}, {"parse_json", 3}, {"[]", 2},
        {"contains_type", 2},   {"-", 2},  {"+=", 1},          {"typeof", 1},  {"var", 1},        {"+", 1},
    };
    for (const auto& [name, count] : perName) EXPECT_EQ(var->methodsByName.count(name), count) << name;

    // Returns the signatures stored under one name in the order the map yields them, which the
    // comparisons below require to be the registration order.
    const auto overloads = [&var](const char* name) {
        std::vector<std::string> signatures;
        const auto [first, last] = var->methodsByName.equal_range(name);
        for (auto it = first; it != last; ++it) signatures.push_back(it->second->getSignature());
        return signatures;
    };
    // Overloads with fewer arguments come first, so the unary minus precedes the binary one.
    const std::vector<std::pair<const char*, std::vector<std::string>>> ordered = {
        {"-", {"-()", "-(var)"}},
        {"[]", {"[](var)", "[](var, var)"}},
        {"contains_type", {"contains_type()", "contains_type(bool)"}},
        {"parse_json", {"parse_json(string)", "parse_json(string, var)", "parse_json(string, var, bool)"}},
    };
    for (const auto& [name, signatures] : ordered) EXPECT_EQ(overloads(name), signatures) << name;
    // Construction and assignment in the order of the held types; the default constructor last.
    std::vector<std::string> constructors;
    std::vector<std::string> assignments;
    for (const HeldType& held : kHeld) {
        constructors.push_back(std::string("___constructor(") + held.name + ")");
        assignments.push_back(std::string("=(") + held.name + ")");
    }
    // Added after the loop because the library registers it after the whole family, behind the
    // conversions.
    constructors.push_back("___constructor()");
    EXPECT_EQ(overloads("___constructor"), constructors);
    EXPECT_EQ(overloads("="), assignments);
    std::vector<std::string> conversions;
    for (const HeldType& target : kConverted) conversions.push_back(std::string("___convert ") + target.name + "()");
    EXPECT_EQ(overloads("___convert"), conversions);
    // A var can hold a string or a list without converting into one: those types are made from a
    // var by their own constructors instead. The last entry confirms that += has no overload for a
    // string.
    for (const char* absent : {"___convert string()", "___convert list()", "___convert var()", "+=(string)"}) {
        EXPECT_FALSE(bySignature(absent)) << absent;
    }
}

TEST(VarDeclaration, TheRemovedTypeofNamesItsReplacement) {
    // The records keep the notes as plain text once the library text has shown them.
    library().renderStandardLibrary();
    const MethodPtr removed = bySignature("typeof()");
    ASSERT_TRUE(removed);
    const auto& rows = type_library::varTypeDeclaration().methods;
    // A search by name alone is enough, because typeof has a single overload.
    const auto row = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return std::string(r.name) == "typeof"; });
    // Checked before row is dereferenced in the next line.
    ASSERT_NE(row, rows.end());
    // The declaration row keeps the note as written, with its role markup and closing full stop.
    // The method record below has the link reduced to its visible text, contains_type(), and the
    // full stop dropped. The text starts with "in" so that it can follow the words "is removed" in
    // a report.
    EXPECT_STREQ(row->note, "in 5.18, use :k:meth:`contains_type()<var.contains_type>` instead.");
    // The record keeps the note without its markup.
    EXPECT_EQ(removed->removalText, "in 5.18, use contains_type() instead");
    EXPECT_TRUE(removed->deprecationText.empty());
    // A removed method stays registered so that its use can be reported, but it has no engine
    // function to call.
    EXPECT_TRUE(removed->engineSymbol.empty());
    EXPECT_TRUE(removed->documentation.empty());
}

// Compares argument names and texts exactly, line breaks and spelling included, so a change to a
// library text has to be repeated here.
TEST(VarDeclaration, ParameterNamesAndTexts) {
    struct ParameterCase {
        const char* signature;
        // Names and texts run parallel, one entry per argument in call order. An empty text means
        // that the argument is undocumented.
        std::vector<std::string> names;
        std::vector<std::string> texts;
    };
    const std::string indent =
        "An argument that controls indentations of JSON strucutre levels.\n\nIf the value is negative\n"
        "(:k:const:`json_indent_tab<string::json_indent_tab>`) the conversion uses tabs for indentation, if\n"
        "positive it uses the specified amount of spaces (maximum 8) for indentation, or no indentation\n"
        "at all if it equals to 0 (:k:const:`json_indent_none<string::json_indent_none>`).";
    const std::string newLines = "An argument that specifies what to use for line breaks. Use one of\n"
                                 ":k:const:`string::json_new_lines_* <string::json_new_lines_lf>` constants.";
    const std::string structures =
        "An argument that controls the representation of the var. Use one of\n"
        ":k:const:`string::json_structures_as_* <string::json_structures_as_objects>` constants.";
    const std::string invalidKeys =
        "An argument that specifies which action should be taken when encountering\na map key that is not "
        "JSON-compatible. Use\n:k:const:`string::json_invalid_keys_* <string::json_invalid_keys_convert>` constants.";
    const std::string spaces = "A bit field that specifies spaces around array and dictionary\nseparators. Use "
                               ":k:const:`string::json_spaces_* <string::json_spaces_none>`\nconstants.";
    const std::string nullValue = "The value to be used when ``null`` is found in JSON";
    // An overload describes just the argument it adds to the shorter one. In to_json(int32,
    // uint32) the text for indent_size is empty and new_lines has one, while indent_size is
    // described at to_json(int32).
    const std::vector<ParameterCase> cases = {
        {"[](var, var)", {"key", "value"}, {"", ""}},
        {"get(var)", {"key"}, {""}},
        {"contains_type(bool)", {"use_real_type"}, {""}},
        {"content_is_a(uint64)", {"type_id"}, {""}},
        {"can_convert_to(string)", {"type"}, {"A target type name"}},
        {"parse_json(string)", {"str"}, {""}},
        {"parse_json(string, var)", {"str", "null_value"}, {"", nullValue}},
        {"parse_json(string, var, bool)",
         {"str", "null_value", "parse_numbers_as_strings"},
         {"", "", "This flag controls whether to parse numbers as strings or numbers."}},
        {"to_json(int32)", {"indent_size"}, {indent}},
        {"to_json(int32, uint32)", {"indent_size", "new_lines"}, {"", newLines}},
        {"to_json(int32, uint32, uint32)", {"indent_size", "new_lines", "structures"}, {"", "", structures}},
        {"to_json(int32, uint32, uint32, uint32)",
         {"indent_size", "new_lines", "structures", "invalid_keys"},
         {"", "", "", invalidKeys}},
        {"to_json(int32, uint32, uint32, uint32, uint32)",
         {"indent_size", "new_lines", "structures", "invalid_keys", "spaces"},
         {"", "", "", "", spaces}},
    };
    for (const ParameterCase& c : cases) {
        std::vector<std::string> names;
        std::vector<std::string> texts;
        // The loop refers into the method's own argument list, which stays alive because the
        // library's class holds the method, not the temporary pointer returned here.
        for (const auto& argument : bySignature(c.signature)->arguments) {
            names.push_back(argument.name);
            texts.push_back(argument.documentation);
        }
        // Whole lists are compared, so a wrong number of arguments fails too, and the signature in
        // the message tells which case it was.
        EXPECT_EQ(names, c.names) << c.signature;
        EXPECT_EQ(texts, c.texts) << c.signature;
    }
}

TEST(VarDeclaration, QuotedTextsAreExactAndTheRestEmpty) {
    // Shared ending of the five to_json overloads that take arguments; to_json() itself ends
    // differently.
    const std::string see = "\n\nSee :k:const:`string constants <string::json_indent_tab>` for more info.";
    // Also serves as the list of documented methods at the end of the test, so a newly documented
    // method needs an entry here.
    const std::vector<std::pair<const char*, std::string>> exact = {
        {"clear()", "Clears the content."},
        {"contains_type()", "Returns the type of the content, for objects it returns the name of the last\ndefine of "
                            "the object. (The same as .contains_type(false))"},
        {"contains_type(bool)", "Returns the type of the content, for objects it returns the name of the last\ndefine "
                                "of the object if use_real_type is false or the real type name of the object otherwise ."},
        {"is_valid()", "Returns true if the var contains a value."},
        {"can_convert_to(string)", "Checks whether a var content can be cast to another type."},
        {"parse_json(string)", "A shortcut overload to ``parse_json(str, null, false)``"},
        {"parse_json(string, var)", "A shortcut overload to ``parse_json(str, null_value, false)``"},
        {"to_json()",
         "Converts the var to JSON.\n\nThe same as\n:code:`var.to_json(string::json_indent_default_human_readable)`."
         "\n\nNote that the direct conversion of a var to a string is identical to\n:code:`var.to_json(string::json_"
         "indent_default_to_string, string::json_new_lines_default_to_string, string::json_structures_default_to_"
         "string, string::json_spaces_default_to_string)`\n\nSome of those constants are different, so the result is "
         "different.\n\nThe set of :code:`*_default_to_string` constants makes a more compact (but not the most "
         "compact)\nrepresentation suitable for logging but still more or less readable.\n\nThe set of "
         ":code:`*_default_human_readable` constants makes more of a \"vertical\", expanded JSON that\nis "
         "significantly easier to read for humans."},
        {"to_json(int32)", "Converts the var to JSON.\n\nThis overload allows to control generation of indents in "
                           "JSON.\n\nThe same as\n:code:`var.to_json(indent_size, string::json_new_lines_default_"
                           "human_readable)`" + see},
        {"to_json(int32, uint32)",
         "Converts the var to JSON.\n\nThis overload allows to control generation of new lines in JSON.\n\nThe same "
         "as\n:code:`var.to_json(indent_size, new_lines, string::json_structures_default_human_readable)`" + see},
        {"to_json(int32, uint32, uint32)",
         "Converts the var to JSON.\n\nThis overload allows to control presentation of structures in JSON.\n\nThe "
         "same as\n:code:`var.to_json(indent_size, new_lines, structures, string::json_spaces_default_human_"
         "readable)`" + see},
        {"to_json(int32, uint32, uint32, uint32)",
         "Converts the var to JSON.\n\nThis overload allows to control filtering map keys (in nested layers) that are "
         "not JSON-compatible.\n\nThe same as\n:code:`var.to_json(indent_size, new_lines, structures, invalid_keys, "
         "string::json_spaces_default_human_readable)`" + see},
        {"to_json(int32, uint32, uint32, uint32, uint32)",
         "Converts the var to JSON.\n\nThis overload allows to control all aspects of JSON generation." + see},
    };
    for (const auto& [signature, text] : exact) EXPECT_EQ(bySignature(signature)->documentation, text) << signature;

    // The full parser's text: its summary, the validity paragraph, then the branch block that ends it.
    const std::string& parser = bySignature("parse_json(string, var, bool)")->documentation;
    // The long text is checked in pieces: a fixed beginning, the branch headings in order, and a
    // fixed ending. The comments inside the branches may be reworded without touching the test.
    EXPECT_TRUE(parser.starts_with(
        "The returned value can be an empty var if JSON is broken or the content of JSON mapped to Kestro\ntypes: "
        "list, map, string, null object, bool, or any primitive numericals.\n\nTo check the vailidity of parsing use "
        ":k:meth:`.is_valid() <var.is_valid>` or\n:k:meth:`.contains_type() <var.contains_type>` :\n\n"
        "   .. sourcecode:: none\n\n      switch parsed_json_in_a_var.contains_type()\n"))
        << parser;
    size_t at = 0;
    for (const char* branch : {"\n      case 'list'\n         //", "\n      case 'map'\n         //",
                               "\n      else\n         //", "\n      case ''\n         //"}) {
        // Searching from the last hit, not from the start, makes the order count: a map branch
        // placed before the list branch would not be found.
        const size_t found = parser.find(branch, at);
        // npos must end the test here, because the next line would turn it into 0 and restart the
        // search from the beginning.
        ASSERT_NE(found, std::string::npos) << branch << " in order";
        at = found + 1;
    }
    // Nothing may follow the code block, not even a line break.
    EXPECT_TRUE(parser.ends_with("\n      end")) << parser;

    std::set<std::string> documented;
    for (const auto& [signature, text] : exact) documented.insert(signature);
    // Added by hand, as its text is checked in pieces above and is not in exact. That makes 14
    // documented methods.
    documented.insert("parse_json(string, var, bool)");
    for (const Listed& row : listed()) {
        // Works in both directions: a listed method that lost its text fails, and so does one of
        // the other 121 that gained a text without an entry above.
        EXPECT_EQ(!bySignature(row.signature)->documentation.empty(), documented.count(row.signature) == 1)
            << row.signature;
    }
}

// Follows the types behind the signatures: the texts may look right while an argument or result is
// bound to another type record.
TEST(VarDeclaration, EveryHeldTypeConvertsIntoAVariant) {
    // The conversion check looks a construction up by its signature text in the target's class.
    for (const HeldType& held : kHeld) {
        const MethodPtr constructor = bySignature(std::string("___constructor(") + held.name + ")");
        ASSERT_TRUE(constructor) << held.name;
        // Asserted first, because front() on an empty argument list is undefined.
        ASSERT_EQ(constructor->arguments.size(), 1u);
        EXPECT_EQ(constructor->arguments.front().type.lock(), library().findType(held.name)) << held.name;
    }
    for (const HeldType& target : kConverted) {
        // The signature is built from the target's name, so this confirms that the return type is
        // the library's own record of that name.
        EXPECT_EQ(bySignature(std::string("___convert ") + target.name + "()")->getReturnType(),
                  library().findType(target.name))
            << target.name;
    }
}

}  // namespace
