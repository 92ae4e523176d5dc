// The `list` value type as the library declares it: layout, the 92 methods in registration order
// with their engine symbols and access, overload order, the quoted texts and the parameter texts,
// and the class documentation.
#include "compiler/type_library/list_declaration.h"

#include <gtest/gtest.h>

#include <boost/property_tree/exceptions.hpp>
#include <boost/property_tree/ptree.hpp>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"
#include "listed_methods.h"

namespace {

using listed_methods::argumentTexts;

using object_model::ClassPtr;
using object_model::MethodPtr;
namespace Attribute = object_model::MethodAttribute;

constexpr auto C = Attribute::Constant;
constexpr auto S = Attribute::Static;
constexpr auto O = Attribute::OperatorMethod;

type_library::TypeLibraryImpl& library() { return type_library::TypeLibraryImpl::processLibrary(); }
ClassPtr listClass() { return library().findType("list")->getClass(); }

using Listed = listed_methods::ListedMethod;

// Every method in registration order: signature text, return type, attributes, whether it is
// private, and the engine's link name.
const std::vector<Listed> kListed = {
    {"is_empty()", "bool", C, false, "__ZNK6engine4list8is_emptyEv"},
    {"is_not_empty()", "bool", C, false, "__ZNK6engine4list12is_not_emptyEv"},
    {"length()", "uint32", C, false, "__ZNK6engine4list6lengthEv"},
    {"clear()", "void", 0, false, "__ZN6engine4list5clearEv"},
    {"contains(var)", "bool", C, false, "__ZNK6engine4list8containsERK3var"},
    {"remove(var)", "bool", 0, false, "__ZN6engine4list6removeERK3var"},
    {"remove_all(var)", "uint32", 0, false, "__ZN6engine4list10remove_allERK3var"},
    {"remove_at(int32)", "void", 0, false, "__ZN6engine4list9remove_atEi"},
    {"[](int32)", "var", C | O, false, "__ZNK6engine4listixEi"},
    {"get(int32)", "var", C, false, "__ZNK6engine4list3getEi"},
    {"[](int32, var)", "void", O, false, "__ZN6engine4listixEiRK3var"},
    {"set(int32, var)", "void", 0, false, "__ZN6engine4list3setEiRK3var"},
    {"[](uint32)", "var", C | O, false, "__ZNK6engine4listixEj"},
    {"get(uint32)", "var", C, false, "__ZNK6engine4list3getEj"},
    {"[](uint32, var)", "void", O, false, "__ZN6engine4listixEjRK3var"},
    {"[](var)", "void", O, false, "__ZN6engine4listixERK3var"},
    {"set(uint32, var)", "void", 0, false, "__ZN6engine4list3setEjRK3var"},
    {"append(var)", "void", 0, false, "__ZN6engine4list6appendERK3var"},
    {"append_list(list)", "void", 0, false, "__ZN6engine4list11append_listERK4list"},
    {"append_unique(var)", "void", 0, false, "__ZN6engine4list13append_uniqueERK3var"},
    {"prepend(var)", "void", 0, false, "__ZN6engine4list7prependERK3var"},
    {"prepend_list(list)", "void", 0, false, "__ZN6engine4list12prepend_listERK4list"},
    {"prepend_unique(var)", "void", 0, false, "__ZN6engine4list14prepend_uniqueERK3var"},
    {"take_first()", "var", 0, false, "__ZN6engine4list10take_firstEv"},
    {"take_last()", "var", 0, false, "__ZN6engine4list9take_lastEv"},
    {"first()", "var", C, false, "__ZNK6engine4list5firstEv"},
    {"last()", "var", C, false, "__ZNK6engine4list4lastEv"},
    {"remove_first()", "void", 0, false, "__ZN6engine4list12remove_firstEv"},
    {"remove_last()", "void", 0, false, "__ZN6engine4list11remove_lastEv"},
    {"left(uint32)", "list", C, false, "__ZNK6engine4list4leftEj"},
    {"right(uint32)", "list", C, false, "__ZNK6engine4list5rightEj"},
    {"chop(uint32)", "list", C, false, "__ZNK6engine4list4chopEj"},
    {"mid(int32)", "list", C, false, "__ZNK6engine4list3midEi"},
    {"mid(int32, uint32)", "list", C, false, "__ZNK6engine4list3midEij"},
    {"sublist(int32, int32)", "list", C, false, "__ZNK6engine4list7sublistEii"},
    {"glob(string, bool)", "list", C, false, "__ZNK6engine4list4globERK6stringb"},
    {"glob(string)", "list", C, false, "__ZNK6engine4list4globERK6string"},
    {"glob_regex(string, bool)", "list", C, false, "__ZNK6engine4list10glob_regexERK6stringb"},
    {"glob_regex(string)", "list", C, false, "__ZNK6engine4list10glob_regexERK6string"},
    {"lower_bound(var)", "uint32", C, false, "__ZNK6engine4list11lower_boundERK3var"},
    {"upper_bound(var)", "uint32", C, false, "__ZNK6engine4list11upper_boundERK3var"},
    {"take_at(int32)", "var", 0, false, "__ZN6engine4list7take_atEi"},
    {"insert_at(var, int32)", "void", 0, false, "__ZN6engine4list9insert_atERK3vari"},
    {"insert_list_at(list, int32)", "void", 0, false, "__ZN6engine4list14insert_list_atERK4listi"},
    {"move(int32, int32)", "bool", 0, false, "__ZN6engine4list4moveEii"},
    {"insert_before(var, var)", "void", 0, false, "__ZN6engine4list13insert_beforeERK3varRK3var"},
    {"insert_after(var, var)", "void", 0, false, "__ZN6engine4list12insert_afterERK3varRK3var"},
    {"shuffle()", "void", 0, false, "__ZN6engine4list7shuffleEv"},
    {"shuffled()", "list", C, false, "__ZNK6engine4list8shuffledEv"},
    {"reverse()", "void", 0, false, "__ZN6engine4list7reverseEv"},
    {"reversed()", "list", C, false, "__ZNK6engine4list8reversedEv"},
    {"index_of(var, int32)", "int32", C, false, "__ZNK6engine4list8index_ofERK3vari"},
    {"index_of(var)", "int32", C, false, "__ZNK6engine4list8index_ofERK3var"},
    {"join(string)", "string", C, false, "__ZNK6engine4list4joinERK6string"},
    {"join()", "string", C, false, "__ZNK6engine4list4joinEv"},
    {"parse_csv(string)", "list", S, false, "__ZN6engine4list9parse_csvERK6string"},
    {"parse_csv(string, bool)", "list", S, false, "__ZN6engine4list9parse_csvERK6stringb"},
    {"parse_tsv(string)", "list", S, false, "__ZN6engine4list9parse_tsvERK6string"},
    {"parse_tsv(string, bool)", "list", S, false, "__ZN6engine4list9parse_tsvERK6stringb"},
    {"parse_dsv(string, string)", "list", S, false, "__ZN6engine4list9parse_dsvERK6stringRK6string"},
    {"parse_dsv(string, string, string)", "list", S, false, "__ZN6engine4list9parse_dsvERK6stringRK6stringRK6string"},
    {"parse_dsv(string, string, string, bool)", "list", S, false, "__ZN6engine4list9parse_dsvERK6stringRK6stringRK6stringb"},
    {"generate_csv()", "string", C, false, "__ZNK6engine4list12generate_csvEv"},
    {"generate_csv(bool)", "string", C, false, "__ZNK6engine4list12generate_csvEb"},
    {"generate_tsv()", "string", C, false, "__ZNK6engine4list12generate_tsvEv"},
    {"generate_tsv(bool)", "string", C, false, "__ZNK6engine4list12generate_tsvEb"},
    {"generate_dsv(string)", "string", C, false, "__ZNK6engine4list12generate_dsvERK6string"},
    {"generate_dsv(string, string)", "string", C, false, "__ZNK6engine4list12generate_dsvERK6stringRK6string"},
    {"generate_dsv(string, string, bool)", "string", C, false, "__ZNK6engine4list12generate_dsvERK6stringRK6stringb"},
    {"to_json()", "string", C, false, "__ZNK6engine4list7to_jsonEv"},
    {"to_json(int32)", "string", C, false, "__ZNK6engine4list7to_jsonEi"},
    {"to_json(int32, uint32)", "string", C, false, "__ZNK6engine4list7to_jsonEij"},
    {"to_json(int32, uint32, uint32)", "string", C, false, "__ZNK6engine4list7to_jsonEijj"},
    {"to_json(int32, uint32, uint32, uint32)", "string", C, false, "__ZNK6engine4list7to_jsonEijjj"},
    {"to_json(int32, uint32, uint32, uint32, uint32)", "string", C, false, "__ZNK6engine4list7to_jsonEijjjj"},
    {"___new()", "list", S, true, "__ZN6engine4listnwEv"},
    {"___delete()", "void", 0, true, "__ZN6engine4listdlEv"},
    {"+(list)", "list", C | O, false, "__ZNK6engine4listplERK4list"},
    {"==(list)", "bool", C | O, false, "__ZNK6engine4listeqERK4list"},
    {"!=(list)", "bool", C | O, false, "__ZNK6engine4listneERK4list"},
    {"=(list)", "void", O, false, "__ZN6engine4listaSERK4list"},
    {"___constructor(list)", "void", 0, true, "__ZN6engine4listC1ERK4list"},
    {"+=(list)", "void", O, false, "__ZN6engine4listpLERK4list"},
    {"+=(var)", "void", O, false, "__ZN6engine4listpLERK3var"},
    {"=(var)", "void", O, false, "__ZN6engine4listaSERK3var"},
    {"___constructor(var)", "void", 0, true, "__ZN6engine4listC1ERK3var"},
    {"~=(list)", "bool", C | O, false, "__ZNK6engine4listv211approxEqualERK4list"},
    {"!~=(list)", "bool", C | O, false, "__ZNK6engine4listv214notApproxEqualERK4list"},
    {"___convert bool()", "bool", C, true, "__ZNK6engine4listcvbEv"},
    {"___constructor()", "void", 0, true, "__ZN6engine4listC1Ev"},
    {"list()", "list", S, false, "__ZN6engine4list4listEv"},
    {"___destructor()", "void", 0, true, "__ZN6engine4listD1Ev"},
};

MethodPtr bySignature(const std::string& signature) { return listed_methods::bySignature(listClass(), signature); }
// The record at a place (1-based) of the registration order.
MethodPtr atPlace(size_t place) { return bySignature(kListed.at(place - 1).signature); }

TEST(ListDeclaration, LayoutIsCompiledInOrReadFromTheTree) {
    const ClassPtr list = listClass();
    EXPECT_EQ(list->size, 16u);
    EXPECT_EQ(list->alignment, 8u);
    EXPECT_EQ(list->tailOffset, 0u) << "the tail covers the whole value";
    EXPECT_EQ(list->getType(), library().findType("list"));
    EXPECT_TRUE(list->properties.empty());
    EXPECT_TRUE(list->constants.empty());

    struct Case {
        std::vector<std::pair<const char*, int>> keys;
        bool useTree;
        bool fails;
        uint64_t size, alignment, tailOffset;
        size_t methods;
        bool documented;
    };
    const std::vector<Case> cases = {
        // Without the tree the compiled-in numbers hold whatever the tree says.
        {{{"core::List.size", 24}, {"core::List.align", 4}, {"core::List.tail", 8}}, false, false, 16, 8, 0, 92, true},
        {{{"core::List.size", 24}, {"core::List.align", 8}, {"core::List.tail", 8}}, true, false, 24, 8, 16, 92, true},
        // A missing key stops the declaration after the numbers read so far.
        {{{"core::List.size", 24}, {"core::List.tail", 8}}, true, true, 24, 0, 0, 0, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        boost::property_tree::ptree tree;
        for (const auto& [key, value] : c.keys) tree.put(key, value);
        const ClassPtr fresh = listed_methods::freshClass("list_copy", object_model::TypeKind::List);
        if (c.fails) {
            EXPECT_THROW(type_library::declareTypeInto(fresh, type_library::listTypeDeclaration(), c.useTree, tree),
                         boost::property_tree::ptree_bad_path)
                << i;
        } else {
            type_library::declareTypeInto(fresh, type_library::listTypeDeclaration(), c.useTree, tree);
        }
        EXPECT_EQ(fresh->size, c.size) << i;
        EXPECT_EQ(fresh->alignment, c.alignment) << i;
        EXPECT_EQ(fresh->tailOffset, c.tailOffset) << i;
        EXPECT_EQ(fresh->methodsByName.size(), c.methods) << i;
        EXPECT_EQ(fresh->methodsBySignature.size(), c.methods) << i;
        EXPECT_EQ(!fresh->documentation.empty(), c.documented) << i;
    }
}

TEST(ListDeclaration, MethodsComeInRegistrationOrderWithTheirEngineSymbols) {
    const auto& rows = type_library::listTypeDeclaration().methods;
    ASSERT_EQ(rows.size(), 92u);
    ASSERT_EQ(kListed.size(), 92u);
    auto row = rows.begin();
    for (const Listed& expected : kListed) {
        const type_library::MethodDecl& decl = *row++;
        const MethodPtr method = listed_methods::expectListed(expected, &decl, listClass(), "list");
        if (!method) continue;
        EXPECT_TRUE(method->deprecationText.empty()) << expected.signature;
        EXPECT_TRUE(method->removalText.empty()) << expected.signature;
        EXPECT_FALSE(method->engineSymbol.empty()) << expected.signature;
        EXPECT_EQ(method->engineSymbol.starts_with("__ZNK"), method->has(C)) << expected.signature;
        EXPECT_EQ(method->vTableOffset, 0u) << expected.signature;
    }
}

TEST(ListDeclaration, CountsOfNamesAttributesAndAccess) {
    const ClassPtr list = listClass();
    EXPECT_EQ(list->methodsByName.size(), 92u);
    EXPECT_EQ(list->methodsBySignature.size(), 92u) << "every signature is distinct";
    std::set<std::string> names;
    for (const auto& [name, method] : list->methodsByName) names.insert(name);
    EXPECT_EQ(names.size(), 64u);
    const std::vector<std::pair<const char*, size_t>> perName = {
        {"[]", 5}, {"get", 2}, {"set", 2}, {"mid", 2}, {"glob", 2}, {"glob_regex", 2}, {"index_of", 2},
        {"join", 2}, {"parse_csv", 2}, {"parse_dsv", 3}, {"generate_dsv", 3}, {"to_json", 6},
        {"___constructor", 3}, {"=", 2}, {"+=", 2}, {"___convert", 1}, {"list", 1}, {"<", 0}, {"append", 1},
    };
    for (const auto& [name, count] : perName) EXPECT_EQ(list->methodsByName.count(name), count) << name;

    std::map<object_model::MethodAttributes, size_t> bits;
    size_t privateCount = 0;
    for (const auto& [name, method] : list->methodsByName) {
        for (const auto bit : {C, S, O}) bits[bit] += method->has(bit) ? 1 : 0;
        EXPECT_EQ(method->attributes & ~(C | S | O), 0u) << name << ": no other bit";
        privateCount += method->visibility == object_model::Visibility::Private ? 1 : 0;
    }
    EXPECT_EQ(bits[C], 47u) << "26 element methods, 15 joining, writing and JSON ones, 5 operators, ___convert";
    EXPECT_EQ(bits[S], 9u) << "the seven parse forms, ___new and list()";
    EXPECT_EQ(bits[O], 14u);
    EXPECT_EQ(privateCount, 7u);
}

TEST(ListDeclaration, OverloadsOfANameKeepRegistrationOrder) {
    std::map<std::string, std::vector<std::string>> expected;
    for (const Listed& listed : kListed) {
        const std::string signature = listed.signature;
        expected[signature.substr(0, signature.find_first_of(" ("))].push_back(signature);
    }
    // The spots the lookups of scripts depend on, spelled out.
    EXPECT_EQ(expected["[]"], (std::vector<std::string>{"[](int32)", "[](int32, var)", "[](uint32)",
                                                         "[](uint32, var)", "[](var)"}));
    EXPECT_EQ(expected["___constructor"],
              (std::vector<std::string>{"___constructor(list)", "___constructor(var)", "___constructor()"}));
    EXPECT_EQ(expected["="], (std::vector<std::string>{"=(list)", "=(var)"}));
    EXPECT_EQ(expected["+="], (std::vector<std::string>{"+=(list)", "+=(var)"}));
    const ClassPtr list = listClass();
    for (const auto& [name, signatures] : expected) {
        std::vector<std::string> actual;
        const auto [first, last] = list->methodsByName.equal_range(name);
        for (auto it = first; it != last; ++it) actual.push_back(it->second->getSignature());
        EXPECT_EQ(actual, signatures) << name;
    }
}

TEST(ListDeclaration, QuotedTextsAreExactAndTheOthersPresent) {
    const std::string seeConstants = "\n\nSee :k:const:`string constants <string::json_indent_tab>` for more info.";
    const std::vector<std::pair<size_t, std::string>> exact = {
        {20, "Inserts value to the end of the list if it was not in the list.\n\nTime complexity: linear."},
        {23, "Inserts value at the beginning of the list if it was not in the list.\n\nTime complexity: linear."},
        {30, "Returns the first `length` items from the list as a new list."},
        {31, "Returns the last `length` items from the list as a new list."},
        {32, "Returns a new list without `length` last items."},
        {52, "Returns the index of the first instance of value in the list, or -1 if not found."},
        {53, "Returns the index of the first instance of value in the list, or -1 if not found."},
        {56, "The same as ``parse_csv(values, true)``"},
        {57, "It parses Comma-separated values (csv).\n         \nIt is equivalent to ``parse_dsv(values, \",\", "
             "strict)``"},
        {58, "The same as ``parse_tsv(values, true)``"},
        {59, "It parses Tab-separated values (tsv).\n         \nIt is equivalent to ``parse_dsv(values, \"\t\", "
             "strict)``"},
        {60, "The same as ``parse_dsv(values, field_delimiter, '\\r\\n', true)``"},
        {61, "The same as ``parse_dsv(values, field_delimiter, row_delimiter, true)``"},
        {62, "This function is a generalization of all parse_*sv functions.\n\nThis whole family of functions parses a "
             "rectangular array of values separated by field and row\ndelimiters from text to ``list[list]`` ."},
        {63, "The same as ``generate_csv(true)``"},
        {64, "It generates Comma-separated values (csv).\n\nIt is equivalent to ``generate_dsv(\",\", strict)``"},
        {65, "The same as ``generate_tsv(true)``"},
        {66, "It generates Tab-separated values (tsv).\n\nIt is equivalent to ``generate_dsv(\"\t\", strict)``"},
        {67, "The same as ``generate_dsv(field_delimiter, '\\r\\n', true)``"},
        {68, "The same as ``generate_dsv(field_delimiter, row_delimiter, true)``"},
        {69, "This function is a generalization of all generate_*sv functions.\n\nThis whole family of functions converts "
             "a rectangular array of values stored as ``list[list]`` to a \ntext representation of values separated by "
             "field and row delimiters."},
        {70, "Converts the list to JSON.\n\nThe same as\n:code:`list.to_json(string::json_indent_default_human_readable)`."
             "\n\nNote that the direct conversion of a list to a string is identical to\n:code:`list.to_json(string::"
             "json_indent_default_to_string, string::json_new_lines_default_to_string, string::json_structures_default_"
             "to_string, string::json_spaces_default_to_string)`\n\nSome of those constants are different, so the result "
             "is different.\n\nThe set of :code:`*_default_to_string` constants makes a more compact (but not the most "
             "compact)\nrepresentation suitable for logging but still more or less readable.\n\nThe set of :code:`*_"
             "default_human_readable` constants makes more of a \"vertical\", expanded JSON that\nis significantly "
             "easier to read for humans."},
        {71, "Converts the list to JSON.\n\nThis overload allows to control generation of indents in JSON.\n\nThe same "
             "as\n:code:`list.to_json(indent_size, string::json_new_lines_default_human_readable)`" + seeConstants},
        {72, "Converts the list to JSON.\n\nThis overload allows to control generation of new lines in JSON.\n\nThe same "
             "as\n:code:`list.to_json(indent_size, new_lines, string::json_structures_default_human_readable)`" +
                 seeConstants},
        {73, "Converts the list to JSON.\n\nThis overload allows to control presentation of structures in JSON.\n\nThe "
             "same as\n:code:`list.to_json(indent_size, new_lines, structures, string::json_spaces_default_human_"
             "readable)`" + seeConstants},
        {74, "Converts the list to JSON.\n\nThis overload allows to control filtering map keys (in nested layers) that are "
             "not JSON-compatible.\n\nThe same as\n:code:`list.to_json(indent_size, new_lines, structures, invalid_keys, "
             "string::json_spaces_default_human_readable)`" + seeConstants},
        {75, "Converts the list to JSON.\n\nThis overload allows to control all aspects of JSON generation." +
                 seeConstants},
    };
    for (const auto& [place, text] : exact) EXPECT_EQ(atPlace(place)->documentation, text) << place;

    // Summaries quoted in full, and the paragraphs quoted after them, in order; an example block
    // follows where the summary says so.
    struct Beginning {
        size_t place;
        std::string summary;
        std::vector<std::string> paragraphs;
        bool example;
    };
    const std::vector<Beginning> beginnings = {
        {1, "Returns true if the list contains no items; otherwise returns false.", {}, true},
        {2, "Returns false if the list contains no items; otherwise returns true.", {}, true},
        {3, "Returns the number of items in the list.", {}, true},
        {4, "Removes all items from the list.", {}, true},
        {5, "Returns true if the list contains an item with the specified value.", {"Time complexity: linear."}, true},
        {6, "Removes the first occurrence from the list with the specified value. Returns\ntrue if an item was found and "
            "removed.", {"Worst case time complexity: linear."}, true},
        {7, "Removes all occurrences from the list with the specified value. Returns the\nnumber of items removed.",
         {"Time complexity: linear."}, true},
        {8, "Removes the item at index position i.",
         {"The index can be negative. In this case it is relative to the end of the list."}, true},
        {18, "Inserts value to the end of the list.",
         {"Time complexity: constant.", "If you append a list to a list this method appends the list as one item:",
          "If you want to append elements of a list use :k:meth:`append_list <list.append_list>`"}, true},
        {19, "Appends another list to the end of the list.",
         {"Time complexity: constant.", "If you want to append a list as one item use :k:meth:`append <list.append>`"},
         true},
        {21, "Inserts value at the beginning of the list.",
         {"Time complexity: constant.", "If you prepend a list to a list this method prepends the list as one item:",
          "If you want to prepend elements of a list use :k:meth:`prepend_list <list.prepend_list>`"}, true},
        {22, "Prepends another list to the beginning of the list.",
         {"Time complexity: constant.", "If you want to prepend a list as one item use :k:meth:`prepend <list.prepend>`"},
         true},
        {24, "Removes the first item in the list and returns it.  This function assumes the\nlist is not empty.  To avoid "
             "failure, call is_empty() before calling this\nfunction.", {"Time complexity: constant."}, true},
        {25, "Removes the last item in the list and returns it.  This function assumes the\nlist is not empty.  To avoid "
             "failure, call is_empty() before calling this\nfunction.", {"Time complexity: constant."}, true},
        {26, "Returns the first item in the list.  This function assumes the list is not\nempty.  To avoid failure, call "
             "is_empty() before calling this function.", {}, true},
        {27, "Returns the last item in the list.  This function assumes the list is not empty.\nTo avoid failure, call "
             "is_empty() before calling this function.", {}, true},
        {28, "Removes the first item in the list.  The list must not be empty.  If the list\ncan be empty, call "
             "is_empty() before calling this function.", {}, true},
        {29, "Removes the last item in the list.  The list must not be empty.  If the list can\nbe empty, call "
             "is_empty() before calling this function.", {}, true},
        {33, "Returns a new list whose items are copied from list list, starting at position\npos. All items starting "
             "from pos are copied.", {}, true},
        {34, "Returns a new list whose items are copied from this list, starting at position\n`pos`.",
         {"If `pos+length` is bigger then list size, all items starting from `pos` are\ncopied and the new list will "
          "contain less items then `length`.",
          "Earlier negative lengthes were allowed and even suggested for use, but it's\nnot the case any more."},
         true},
        {35, "Returns a new list whose items are copied from this list, between positions\nfrom_pos and to_pos.",
         {"Any of the position arguments can be negative. In this case they are relative to the end of the list.",
          "If to_pos equals to 0 it means the end of the list."}, true},
        {36, "Returns a new list whose items match the wildcard.  Most useful for lists of strings or filenames.", {},
         true},
        {37, "Returns a new list whose items match the wildcard.  Most useful for lists of strings or filenames.",
         {"The same as ``.glob(wildcard, true)``"}, true},
        {38, "Returns a new list whose items match the regular expression.  Most useful for lists of strings or "
             "filenames.", {}, true},
        {39, "Returns a new list whose items match the regular expression.  Most useful for lists of strings or "
             "filenames.", {"The same as ``.glob_regex(regex, true)``"}, true},
        {40, "Returns index of the first element greater than or equal to value,\nor :k:meth:`length()<list.length>` if "
             "no such element is found.  Assumes list is sorted.", {}, true},
        {41, "Returns index of the first element greater than value,\nor :k:meth:`length()<list.length>` if no such "
             "element is found.  Assumes list is sorted.", {}, true},
        {42, "Removes the nth item in the list and returns it.  This function assumes the\nlist is not empty.  To avoid "
             "failure, call is_empty() before calling this\nfunction.", {}, true},
        {43, "Inserts value before the nth item in the list.  If n is greater than the length\nof the list the element "
             "gets appended to the list.",
         {"Worst case time complexity: linear.", "If you insert a list to a list this method inserts the list as one item:",
          "If you want to insert elements of a list use :k:meth:`insert_list_at <list.insert_list_at>`"}, true},
        {44, "Inserts list before the nth item in the list.  If n is greater than the length\nof the list the element "
             "gets appended to the list.",
         {"Worst case time complexity: linear.",
          "If you want to insert a list as one item use :k:meth:`insert_at <list.insert_at>`"}, true},
        {45, "Moves a value at position 'from' and inserts to just before position 'to'.\nReturns true if successful, "
             "false otherwise.", {}, true},
    };
    for (const Beginning& b : beginnings) {
        const std::string& text = atPlace(b.place)->documentation;
        EXPECT_TRUE(text.starts_with(b.summary + "\n\n")) << b.place;
        size_t at = b.summary.size();
        for (const std::string& paragraph : b.paragraphs) {
            const size_t found = text.find("\n\n" + paragraph, at);
            EXPECT_NE(found, std::string::npos) << b.place << ": " << paragraph;
            if (found != std::string::npos) at = found + paragraph.size();
        }
        EXPECT_EQ(text.find("\n\nexample: ::\n\n ") != std::string::npos, b.example) << b.place;
    }

    // Fifteen element methods and both join forms have no text; every other public method has one.
    const std::set<size_t> undocumented = {9, 10, 11, 12, 13, 14, 15, 16, 17, 46, 47, 48, 49, 50, 51, 54, 55};
    for (size_t place = 1; place <= 92; ++place) {
        const bool documented = place <= 75 && undocumented.count(place) == 0;
        EXPECT_EQ(!atPlace(place)->documentation.empty(), documented) << place;
    }
    // Only the element and editing methods carry examples.
    for (size_t place = 54; place <= 75; ++place) {
        EXPECT_EQ(atPlace(place)->documentation.find("example: ::"), std::string::npos) << place;
    }
}

TEST(ListDeclaration, ParameterNamesAndTexts) {
    const std::string strict = "If set to true additional check is performed: Each row should contain\nthe same number "
                               "of items";
    const std::string fieldDelimiter = "It should contain 1 or 2 ASCII characters which describe a field\nseparator: the "
                                       "first character is the separator itself, the optional second character is the "
                                       "field\npadding";
    const std::string rowDelimiter = "should contain 1 or 2 ASCII characters which describe a row separator:\nIn case of "
                                     "1 character it's the separator itself, in case of 2 characters, the first one is "
                                     "an\noptional row separator prefix (e.g. for row = `\\r\\n` a valid row separators "
                                     "are `\\r\\n` and\n`\\n`)";
    const std::string generated = "Should contain 1 ASCII character: the delimiter itself, no paddings are\ngenerated";
    const std::string generatedSpaced = "Should contain 1 ASCII character: the delimiter itself, no paddings are "
                                        "\ngenerated";
    const std::string generatedRow = "It should contain 1 or 2 ASCII characters for a row separator";
    const std::string indent = "An argument that controls indentations of JSON strucutre levels.\n\nIf the value is "
                               "negative\n(:k:const:`json_indent_tab<string::json_indent_tab>`) the conversion uses tabs "
                               "for indentation, if\npositive it uses the specified amount of spaces (maximum 8) for "
                               "indentation, or no indentation\nat all if it equals to 0 (:k:const:`json_indent_none<"
                               "string::json_indent_none>`).";
    const std::string newLines = "An argument that specifies what to use for line breaks. Use one of\n:k:const:`string::"
                                 "json_new_lines_* <string::json_new_lines_lf>` constants.";
    const std::string structures = "An argument that controls the representation of the list. Use one of\n:k:const:`"
                                   "string::json_structures_as_* <string::json_structures_as_objects>` constants.";
    const std::string invalidKeys = "An argument that specifies which action should be taken when encountering\na map "
                                    "key that is not JSON-compatible. Use\n:k:const:`string::json_invalid_keys_* <string::"
                                    "json_invalid_keys_convert>` constants.";
    const std::string spaces = "A bit field that specifies spaces around array and dictionary\nseparators. Use :k:const:`"
                               "string::json_spaces_* <string::json_spaces_none>`\nconstants.";
    using Texts = std::vector<std::string>;
    const std::vector<std::tuple<size_t, Texts, Texts>> cases = {
        {5, {"value"}, {"value to find"}},
        {6, {"value"}, {"value to remove"}},
        {7, {"value"}, {"value to remove"}},
        {8, {"i"}, {""}},
        {9, {"index"}, {""}},
        {16, {"value"}, {""}},
        {17, {"index", "value"}, {"", ""}},
        {19, {"another"}, {""}},
        {35, {"from_pos", "to_pos"}, {"", ""}},
        {36, {"wildcard", "case_sensitive"}, {"", ""}},
        {38, {"regex", "case_sensitive"}, {"", ""}},
        {43, {"value", "n"}, {"value to insert", ""}},
        {44, {"value", "n"}, {"list to insert", ""}},
        {45, {"from", "to"}, {"", ""}},
        {46, {"value", "before"}, {"value to insert", "insert before this value in the list"}},
        {47, {"value", "after"}, {"value to insert", "insert after this value in the list"}},
        {52, {"value", "from"}, {"", ""}},
        {54, {"joiner"}, {""}},
        {56, {"values"}, {""}},
        {57, {"values", "strict"}, {"", strict}},
        {58, {"values"}, {""}},
        {59, {"values", "strict"}, {"", strict}},
        {60, {"values", "field_delimiter"}, {"", fieldDelimiter}},
        {61, {"values", "field_delimiter", "row_delimiter"}, {"", fieldDelimiter, rowDelimiter}},
        {62, {"values", "field_delimiter", "row_delimiter", "strict"},
         {"", fieldDelimiter, rowDelimiter,
          "If set to true additional check is performed: Each row should contain \nthe same number of items"}},
        {64, {"strict"}, {strict}},
        {66, {"strict"}, {strict}},
        {67, {"field_delimiter"}, {generatedSpaced}},
        {68, {"field_delimiter", "row_delimiter"}, {generated, generatedRow}},
        {69, {"field_delimiter", "row_delimiter", "strict"}, {generated, generatedRow, strict}},
        {71, {"indent_size"}, {indent}},
        {72, {"indent_size", "new_lines"}, {"", newLines}},
        {73, {"indent_size", "new_lines", "structures"}, {"", "", structures}},
        {74, {"indent_size", "new_lines", "structures", "invalid_keys"}, {"", "", "", invalidKeys}},
        {75, {"indent_size", "new_lines", "structures", "invalid_keys", "spaces"}, {"", "", "", "", spaces}},
        {78, {""}, {""}},
        {82, {""}, {""}},
        {84, {""}, {""}},
        {88, {""}, {""}},
    };
    for (const auto& [place, names, texts] : cases) {
        EXPECT_EQ(argumentTexts(atPlace(place), true), names) << place;
        EXPECT_EQ(argumentTexts(atPlace(place), false), texts) << place;
    }
}

TEST(ListDeclaration, ConversionsAndConstructorsResolveBySignature) {
    const ClassPtr list = listClass();
    const auto find = [&](const std::string& signature) {
        return list->findMethod(signature, object_model::ChainMode::OwnOnly);
    };
    const MethodPtr toBool = find("___convert bool()");
    ASSERT_TRUE(toBool);
    EXPECT_EQ(toBool->getReturnType(), library().findType("bool"));
    for (const char* signature : {"___constructor(list)", "___constructor(var)", "___constructor()", "list()"}) {
        EXPECT_TRUE(find(signature)) << signature;
    }
    for (const char* signature : {"___constructor(map)", "___constructor(string)", "___convert string()", "+(var)",
                                  "==(var)", "=(map)"}) {
        EXPECT_FALSE(find(signature)) << signature;
    }
    EXPECT_TRUE(find("list()")->has(S));
    EXPECT_EQ(find("list()")->visibility, object_model::Visibility::Public);
}

TEST(ListDeclaration, ClassDocumentationStatesTheTypesRules) {
    const std::string& text = listClass()->documentation;
    const std::vector<std::string> parts = {
        "The **list** utility type is a generic container class.  It stores lists of\nvalues and provides fast "
        "index-based access as well as fast insertions and\nremovals.",
        "A list uses 0-based indexes. To access the item at a particular index position\nan operator [] or method "
        ":k:meth:`get<list.get>` can be used.",
        "Inserting and removing items at either ends of the list is very fast (constant\ntime in most cases).",
        "Lists are Copy-On-Write, so it's relatively cheap to copy them, pass to and from a method.",
        "Lists can be declared as a literal:\n\n   .. sourcecode:: kestro\n\n      list my_list = [ 1, true, 3.3, "
        "'foo' ]",
        "Lists can have their value specialized:\n\n   .. sourcecode:: kestro\n\n      list[string] list_of_strings\n\n"
        "      list[int] list_of_integers",
        "These specialized lists can be passed to methods and returned as any other type:\n\n   .. sourcecode:: "
        "kestro\n\n      method do_stuff(list[string] arg) returns list[string]\n",
        "They still can contain any values (:code:`var`), but when a value is extracted using index\noperator "
        "(:code:`[]`) then it's cast to the specified type.",
        "The method :k:meth:`get<list.get>` allows to extract value as is.",
        "It is possible to declare multidimensional mixed containers:\n\n   .. sourcecode:: kestro\n\n      "
        "list[map[string]] it_is_a_list_of_maps_of_strings",
        ".. seealso:: :ref:`Containers <containers>` in Kestro language\n\nexample: ::\n\n ",
        "\n\nexample: ::\n\n ",
        "Methods and operators that work on variants may be used.\n\nexample: ::\n\n ",
        ":code:`==`\n\nReturns true if the two lists are equal to each other; otherwise returns false.\nTwo lists are "
        "considered equal if they contain the same values in the same\norder.\n\nexample: ::\n\n ",
        ":code:`!=`\n\nReturns true if the two lists are not equal to each other; otherwise returns\nfalse.  Two lists "
        "are considered equal if they contain the same values in the\nsame order.\n\nexample: ::\n\n ",
        ":code:`+`\n\nReturns a new list that contains all the items in list a, followed by all the\nitems in list "
        "b.\n\nexample: ::\n\n ",
        ":code:`+=`\n\nAppends the items of the list a to this.\n\nexample: ::\n\n ",
        ":code:`+=`\n\nAppends a value to the list.\n\nexample: ::\n\n ",
    };
    EXPECT_TRUE(text.starts_with(parts.front()));
    size_t at = 0;
    for (const std::string& part : parts) {
        const size_t found = text.find(part, at);
        EXPECT_NE(found, std::string::npos) << part;
        if (found != std::string::npos) at = found + part.size();
    }
    EXPECT_EQ(text.size(), 3020u);
    EXPECT_NE(text.back(), '\n');
}

}  // namespace
