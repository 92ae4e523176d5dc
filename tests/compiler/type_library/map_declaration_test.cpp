// The `map` value type as the library declares it: layout and the property `sorted`, the 86
// methods in registration order with their engine symbols and access, the removed methods and
// their notes, overload order, the quoted texts and the parameter texts, and the class
// documentation.
#include "compiler/type_library/map_declaration.h"

#include <gtest/gtest.h>

#include <boost/property_tree/exceptions.hpp>
#include <boost/property_tree/ptree.hpp>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"
#include "listed_methods.h"

namespace {

using listed_methods::argumentTexts;

using object_model::ClassPtr;
using object_model::MethodPtr;
namespace Attribute = object_model::MethodAttribute;

// One-letter names for the attribute bits, so that a table row stays on one line. They combine
// with `|`, as in `C | O` for a reading `[]`, and 0 stands for a method with none of them. The
// counting test also uses the four together as a mask, so a row that needs a further attribute
// means extending that mask too.
constexpr auto C = Attribute::Constant;
constexpr auto S = Attribute::Static;
constexpr auto R = Attribute::Removed;
constexpr auto O = Attribute::OperatorMethod;

// The same process-wide instance that `expectListed` asks for return types, which is why types can
// be compared by pointer throughout these tests.
type_library::TypeLibraryImpl& library() { return type_library::TypeLibraryImpl::processLibrary(); }
// Looks the class up anew on each call and dereferences the found type directly, so the tests need
// `map` to be registered before they can report anything else.
ClassPtr mapClass() { return library().findType("map")->getClass(); }

using Listed = listed_methods::ListedMethod;

// Every method in registration order: signature text, return type, attributes, whether it is
// private, and the engine's link name (empty for a removed method).
const std::vector<Listed> kListed = {
    {"is_empty()", "bool", C, false, "__ZNK6engine3map8is_emptyEv"},
    {"is_not_empty()", "bool", C, false, "__ZNK6engine3map12is_not_emptyEv"},
    {"length()", "uint32", C, false, "__ZNK6engine3map6lengthEv"},
    {"clear()", "void", 0, false, "__ZN6engine3map5clearEv"},
    {"has_key(int64)", "bool", C, false, "__ZNK6engine3map7has_keyEx"},
    {"has_key(uint64)", "bool", C, false, "__ZNK6engine3map7has_keyEy"},
    {"has_key(string)", "bool", C, false, "__ZNK6engine3map7has_keyERK6string"},
    {"has_key(baseobj)", "bool", C, false, "__ZNK6engine3map7has_keyEP7baseobj"},
    {"has_key(var)", "bool", C, false, "__ZNK6engine3map7has_keyERK3var"},
    {"remove_key(int64)", "bool", 0, false, "__ZN6engine3map10remove_keyEx"},
    {"remove_key(uint64)", "bool", 0, false, "__ZN6engine3map10remove_keyEy"},
    {"remove_key(string)", "bool", 0, false, "__ZN6engine3map10remove_keyERK6string"},
    {"remove_key(baseobj)", "bool", 0, false, "__ZN6engine3map10remove_keyEP7baseobj"},
    {"remove_key(var)", "bool", 0, false, "__ZN6engine3map10remove_keyERK3var"},
    {"[](int64)", "var", C | O, false, "__ZNK6engine3mapixEx"},
    {"[](uint64)", "var", C | O, false, "__ZNK6engine3mapixEy"},
    {"[](string)", "var", C | O, false, "__ZNK6engine3mapixERK6string"},
    {"[](baseobj)", "var", C | O, false, "__ZNK6engine3mapixEP7baseobj"},
    {"[](var)", "var", C | O, false, "__ZNK6engine3mapixERK3var"},
    {"get(int64)", "var", C, false, "__ZNK6engine3map3getEx"},
    {"get(int64, var)", "var", C, false, "__ZNK6engine3map3getExRK3var"},
    {"get(uint64)", "var", C, false, "__ZNK6engine3map3getEy"},
    {"get(uint64, var)", "var", C, false, "__ZNK6engine3map3getEyRK3var"},
    {"get(string)", "var", C, false, "__ZNK6engine3map3getERK6string"},
    {"get(string, var)", "var", C, false, "__ZNK6engine3map3getERK6stringRK3var"},
    {"get(baseobj)", "var", C, false, "__ZNK6engine3map3getEP7baseobj"},
    {"get(baseobj, var)", "var", C, false, "__ZNK6engine3map3getEP7baseobjRK3var"},
    {"get(var)", "var", C, false, "__ZNK6engine3map3getERK3var"},
    {"get(var, var)", "var", C, false, "__ZNK6engine3map3getERK3varRK3var"},
    {"[](int64, var)", "void", O, false, "__ZN6engine3mapixExRK3var"},
    {"[](uint64, var)", "void", O, false, "__ZN6engine3mapixEyRK3var"},
    {"[](string, var)", "void", O, false, "__ZN6engine3mapixERK6stringRK3var"},
    {"[](baseobj, var)", "void", O, false, "__ZN6engine3mapixEP7baseobjRK3var"},
    {"[](var, var)", "void", O, false, "__ZN6engine3mapixERK3varRK3var"},
    {"set(int64, var)", "void", 0, false, "__ZN6engine3map3setExRK3var"},
    {"set(uint64, var)", "void", 0, false, "__ZN6engine3map3setEyRK3var"},
    {"set(string, var)", "void", 0, false, "__ZN6engine3map3setERK6stringRK3var"},
    {"set(baseobj, var)", "void", 0, false, "__ZN6engine3map3setEP7baseobjRK3var"},
    {"set(var, var)", "void", 0, false, "__ZN6engine3map3setERK3varRK3var"},
    {"keys()", "list", C, false, "__ZNK6engine3map4keysEv"},
    {"values()", "list", C, false, "__ZNK6engine3map6valuesEv"},
    {"first_key()", "var", C, false, "__ZNK6engine3map9first_keyEv"},
    {"next_key(var)", "var", C, false, "__ZNK6engine3map8next_keyERK3var"},
    {"previous_key(var)", "var", C, false, "__ZNK6engine3map12previous_keyERK3var"},
    {"last_key()", "var", C, false, "__ZNK6engine3map8last_keyEv"},
    {"json_map(string)", "map", S, false, "__ZN6engine3map8json_mapERK6string"},
    {"csv_map(string)", "map", S, false, "__ZN6engine3map7csv_mapERK6string"},
    {"csv_map(string, bool)", "map", S, false, "__ZN6engine3map7csv_mapERK6stringb"},
    {"csv_map(string, bool, bool)", "map", S, false, "__ZN6engine3map7csv_mapERK6stringbb"},
    {"append(map, bool)", "void", 0, false, "__ZN6engine3map6appendERK3mapb"},
    {"append(map)", "void", 0, false, "__ZN6engine3map6appendERK3map"},
    {"merge(map, bool)", "map", C, false, "__ZNK6engine3map5mergeERK3mapb"},
    {"merge(map)", "map", C, false, "__ZNK6engine3map5mergeERK3map"},
    {"to_json()", "string", C, false, "__ZNK6engine3map7to_jsonEv"},
    {"to_json(int32)", "string", C, false, "__ZNK6engine3map7to_jsonEi"},
    {"to_json(int32, uint32)", "string", C, false, "__ZNK6engine3map7to_jsonEij"},
    {"to_json(int32, uint32, uint32)", "string", C, false, "__ZNK6engine3map7to_jsonEijj"},
    {"to_json(int32, uint32, uint32, uint32)", "string", C, false, "__ZNK6engine3map7to_jsonEijjj"},
    {"to_json(int32, uint32, uint32, uint32, uint32)", "string", C, false, "__ZNK6engine3map7to_jsonEijjjj"},
    {"reset_iterator()", "void", 0, true, "__ZN6engine3map14reset_iteratorEv"},
    {"next_iterator()", "void", 0, true, "__ZN6engine3map13next_iteratorEv"},
    {"is_iterator_valid()", "bool", C, true, "__ZNK6engine3map17is_iterator_validEv"},
    {"key_at_iterator()", "var", C, true, "__ZNK6engine3map15key_at_iteratorEv"},
    {"value_at_iterator()", "var", C, true, "__ZNK6engine3map17value_at_iteratorEv"},
    {"append(var)", "void", R, false, ""},
    {"xml_map()", "map", C | R, false, ""},
    {"___new()", "map", S, true, "__ZN6engine3mapnwEv"},
    {"___delete()", "void", 0, true, "__ZN6engine3mapdlEv"},
    {"+(map)", "map", C | O, false, "__ZNK6engine3mapplERK3map"},
    {"==(map)", "bool", C | O, false, "__ZNK6engine3mapeqERK3map"},
    {"!=(map)", "bool", C | O, false, "__ZNK6engine3mapneERK3map"},
    {"=(map)", "void", O, false, "__ZN6engine3mapaSERK3map"},
    {"___constructor(map)", "void", 0, true, "__ZN6engine3mapC1ERK3map"},
    {"=(list)", "void", O, false, "__ZN6engine3mapaSERK4list"},
    {"___constructor(list)", "void", 0, true, "__ZN6engine3mapC1ERK4list"},
    {"=(var)", "void", O, false, "__ZN6engine3mapaSERK3var"},
    {"___constructor(var)", "void", 0, true, "__ZN6engine3mapC1ERK3var"},
    {"=(string)", "void", O, false, "__ZN6engine3mapaSERK6string"},
    {"___constructor(string)", "void", 0, true, "__ZN6engine3mapC1ERK6string"},
    {"+=(map)", "void", O, false, "__ZN6engine3mappLERK3map"},
    {"~=(map)", "bool", C | O, false, "__ZNK6engine3mapv211approxEqualERK3map"},
    {"!~=(map)", "bool", C | O, false, "__ZNK6engine3mapv214notApproxEqualERK3map"},
    {"___convert bool()", "bool", C, true, "__ZNK6engine3mapcvbEv"},
    {"___constructor()", "void", 0, true, "__ZN6engine3mapC1Ev"},
    {"map()", "map", S, false, "__ZN6engine3map3mapEv"},
    {"___destructor()", "void", 0, true, "__ZN6engine3mapD1Ev"},
};

// Binds the shared lookup to the `map` class. An unknown signature gives an empty pointer, not a
// failure. The signature must match the registered text exactly, including the space after each
// comma: "get(int64, var)" is found, "get(int64,var)" is not.
MethodPtr bySignature(const std::string& signature) { return listed_methods::bySignature(mapClass(), signature); }
// The record at a place (1-based) of the registration order.
MethodPtr atPlace(size_t place) { return bySignature(kListed.at(place - 1).signature); }

// Checks the layout twice: first on the registered class, then on fresh classes declared again
// with a layout tree, once ignoring the tree and three times reading from it. The failing cases
// also pin what a half-finished declaration leaves behind.
TEST(MapDeclaration, LayoutAndTheSortedFieldAreCompiledInOrReadFromTheTree) {
    const ClassPtr map = mapClass();
    // These are the compiled-in numbers. The first case below must arrive at the same ones, so a
    // change of the layout has to be made in both places.
    EXPECT_EQ(map->size, 32u);
    EXPECT_EQ(map->alignment, 8u);
    EXPECT_EQ(map->tailOffset, 0u) << "the tail covers the whole value";
    EXPECT_EQ(map->getType(), library().findType("map"));
    EXPECT_TRUE(map->constants.empty());

    // One run of the declaration: the tree entries to offer, whether the tree is to be used,
    // whether the run must throw, and the state the class must be in afterwards, also after a
    // throw.
    struct Case {
        std::vector<std::pair<const char*, int>> keys;
        bool useTree;
        bool fails;
        uint64_t size, alignment, tailOffset;
        int sortedOffset;  // -1: no property
        // Counts records and not distinct names, so a complete declaration gives 86 and one that
        // stopped before its methods gives 0.
        size_t methods;
        bool documented;
    };
    // The first case offers numbers that differ from the compiled-in ones (40 against 32, 4
    // against 8), so a tree read in spite of `useTree` being false would show. In the second the
    // tail key is a length and the expected value an offset: 40 - 8 = 32. The last one has no
    // alignment key, so size 40 is kept while alignment and tail offset stay 0, which fixes that
    // the size is read first.
    const std::vector<Case> cases = {
        {{{"core::Map.size", 40}, {"core::Map.align", 4}, {"core::Map.tail", 8}, {"core::Map.offset.sorted", 4}},
         false, false, 32, 8, 0, 0, 86, true},
        {{{"core::Map.size", 40}, {"core::Map.align", 8}, {"core::Map.tail", 8}, {"core::Map.offset.sorted", 4}},
         true, false, 40, 8, 32, 4, 86, true},
        // The field's key missing: the numbers stay, nothing else is added.
        {{{"core::Map.size", 40}, {"core::Map.align", 8}, {"core::Map.tail", 8}}, true, true, 40, 8, 32, -1, 0, false},
        {{{"core::Map.size", 40}, {"core::Map.offset.sorted", 4}}, true, true, 40, 0, 0, -1, 0, false},
    };
    // The index goes into the failure messages, since the cases have no names of their own.
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        boost::property_tree::ptree tree;
        // The dot separates levels in a property tree path, so "core::Map.size" becomes the entry
        // `size` below a node `core::Map`, and all the keys of a case end up below that one node.
        // The double colon has no special meaning there.
        for (const auto& [key, value] : c.keys) tree.put(key, value);
        // Each case needs its own class: declaring into the registered `map` would change what the
        // other tests see, and leftovers of one case would hide what the next one failed to set.
        const ClassPtr fresh = listed_methods::freshClass("map_copy", object_model::TypeKind::Map);
        if (c.fails) {
            // A missing key surfaces as the property tree's own exception. It is caught here, so
            // the checks after the branch still run and look at the partly filled class.
            EXPECT_THROW(type_library::declareTypeInto(fresh, type_library::mapTypeDeclaration(), c.useTree, tree),
                         boost::property_tree::ptree_bad_path)
                << i;
        } else {
            type_library::declareTypeInto(fresh, type_library::mapTypeDeclaration(), c.useTree, tree);
        }
        EXPECT_EQ(fresh->size, c.size) << i;
        EXPECT_EQ(fresh->alignment, c.alignment) << i;
        EXPECT_EQ(fresh->tailOffset, c.tailOffset) << i;
        // A case with offset -1 expects no property at all, not a property with some default
        // offset.
        EXPECT_EQ(fresh->properties.size(), c.sortedOffset < 0 ? 0u : 1u) << i;
        // The count is tested again because the expectation above does not stop the test, and `at`
        // would throw if the property were absent.
        if (c.sortedOffset >= 0 && fresh->properties.count("sorted") == 1) {
            // For this field `index` carries the offset inside the value: 4 when the tree supplies
            // it, 0 when the compiled-in layout is used.
            EXPECT_EQ(fresh->properties.at("sorted")->index, static_cast<uint64_t>(c.sortedOffset)) << i;
        }
        EXPECT_EQ(fresh->methodsByName.size(), c.methods) << i;
        // Documentation is present just in the cases that run to the end. In the failing ones it
        // must still be empty, like the methods and the properties.
        EXPECT_EQ(!fresh->documentation.empty(), c.documented) << i;
    }
}

// Pins `sorted` as a field that is read and written directly: neither read-only nor reached
// through accessors, with no deprecation or removal text.
TEST(MapDeclaration, SortedIsAPlainPublicBoolField) {
    const ClassPtr map = mapClass();
    // An assertion and not an expectation, because the reference taken next is used by the whole
    // rest of the test.
    ASSERT_EQ(map->properties.size(), 1u);
    const auto& sorted = *map->properties.at("sorted");
    EXPECT_EQ(sorted.getType(), library().findType("bool"));
    EXPECT_EQ(sorted.index, 0u);
    EXPECT_FALSE(sorted.readOnly);
    EXPECT_FALSE(sorted.accessorOnly);
    // Both signatures are empty because a plain field has no getter or setter to name. The loop at
    // the end of this test checks the same from the other side, by finding no accessor among the
    // methods.
    EXPECT_TRUE(sorted.setterSignature.empty());
    EXPECT_TRUE(sorted.getterSignature.empty());
    EXPECT_EQ(sorted.visibility, object_model::Visibility::Public);
    EXPECT_FALSE(sorted.isInstance);
    EXPECT_TRUE(sorted.deprecationText.empty());
    EXPECT_TRUE(sorted.removalText.empty());
    // The property does not hand out its owner directly; `lock` must give back the very class it
    // was found in, and would give an empty pointer if that class were gone.
    EXPECT_EQ(sorted.owner.lock(), map);
    // Compared character by character, with markup and line breaks, so any rewording of the
    // declaration has to be repeated here together with the length below.
    EXPECT_EQ(sorted.documentation,
              "When true the order of keys is alphanumeric: from big negative through zero to\nbig positive integers, "
              "then strings in binary order, then objects in instantiation order\n(using :k:prop:`unique_object_number"
              "<baseobj.unique_object_number>`).\n\nWhen false the order of keys is the order of insertion.\n\n"
              "Swithing between them is cheap.");
    EXPECT_EQ(sorted.documentation.size(), 327u);
    // A property with accessors would bring generated methods under such names. None may exist
    // here, and neither may a method that shares the name of the field.
    for (const char* accessor : {"___sorted___getter", "___sorted___setter", "sorted"}) {
        EXPECT_EQ(map->methodsByName.count(accessor), 0u) << accessor;
    }
}

// Walks the declaration rows and the expected listing side by side. `expectListed` compares just
// the name with the row, so it is the symbol that tells overloads apart: swapping the rows of
// has_key(int64) and has_key(uint64) leaves the names equal, but the symbols ending in `Ex` and
// `Ey` no longer match.
TEST(MapDeclaration, MethodsComeInRegistrationOrderWithTheirEngineSymbols) {
    const auto& rows = type_library::mapTypeDeclaration().methods;
    // Both sizes are asserted before the walk, because the row iterator is advanced once per
    // listed method and has no end check of its own.
    ASSERT_EQ(rows.size(), 86u);
    ASSERT_EQ(kListed.size(), 86u);
    auto row = rows.begin();
    for (const Listed& expected : kListed) {
        // The row is advanced before anything can skip the rest of the loop body, so a missing
        // record costs one failure and does not shift the methods after it.
        const type_library::MethodDecl& decl = *row++;
        const MethodPtr method = listed_methods::expectListed(expected, &decl, mapClass(), "map");
        if (!method) continue;
        EXPECT_TRUE(method->deprecationText.empty()) << expected.signature;
        // An empty symbol and the removed attribute go together in both directions: a removed
        // method must not name a symbol, and a method that is still there must have one.
        EXPECT_EQ(method->engineSymbol.empty(), method->has(R)) << expected.signature;
        if (!method->has(R)) {
            // In the Itanium C++ mangling a `K` right after `_ZN` marks a const member function;
            // the further underscore in front is the one some platforms add to C symbols. So
            // keys() has `__ZNK` and clear() has `__ZN`. Static methods have no `K` either, which
            // fits since none of them is marked constant.
            EXPECT_EQ(method->engineSymbol.starts_with("__ZNK"), method->has(C)) << expected.signature;
        }
        EXPECT_EQ(method->vTableOffset, 0u) << expected.signature;
    }
}

// Totals that the row-by-row test does not show directly. Adding or removing one method usually
// changes several of these numbers, so they have to be updated together.
TEST(MapDeclaration, CountsOfNamesAttributesAndAccess) {
    const ClassPtr map = mapClass();
    // The container by name holds one entry per overload and the one by signature one entry per
    // signature. Equal sizes mean that no method replaced another with the same signature.
    EXPECT_EQ(map->methodsByName.size(), 86u);
    EXPECT_EQ(map->methodsBySignature.size(), 86u) << "every signature is distinct";
    std::set<std::string> names;
    for (const auto& [name, method] : map->methodsByName) names.insert(name);
    // The 39 names and the 86 methods agree through the overloads: the eleven overloaded names
    // bring 4 + 4 + 9 + 9 + 4 + 2 + 2 + 1 + 5 + 4 + 3 = 47 further methods, and 39 + 47 = 86.
    EXPECT_EQ(names.size(), 39u);
    // The row with 0 is deliberate: maps can be compared for equality, but no `<` is declared for
    // them.
    const std::vector<std::pair<const char*, size_t>> perName = {
        {"has_key", 5}, {"remove_key", 5}, {"[]", 10}, {"get", 10}, {"set", 5}, {"csv_map", 3}, {"append", 3},
        {"merge", 2}, {"to_json", 6}, {"___constructor", 5}, {"=", 4}, {"+=", 1}, {"___convert", 1}, {"map", 1},
        {"next_key", 1}, {"xml_map", 1}, {"<", 0},
    };
    for (const auto& [name, count] : perName) EXPECT_EQ(map->methodsByName.count(name), count) << name;

    std::map<object_model::MethodAttributes, size_t> bits;
    std::vector<std::string> privateNames;
    for (const auto& [name, method] : map->methodsByName) {
        // A method with two attributes is counted once under each, so the four totals do not add
        // up to 86. A reading `[]`, for instance, counts both as constant and as operator.
        for (const auto bit : {C, S, R, O}) bits[bit] += method->has(bit) ? 1 : 0;
        // Clears the four known bits and expects nothing to remain, so an attribute that has no
        // counter here cannot slip in unnoticed.
        EXPECT_EQ(method->attributes & ~(C | S | R | O), 0u) << name << ": no other bit";
        if (method->visibility == object_model::Visibility::Private) privateNames.push_back(name);
        // Checked apart from the collecting above, so that a third kind of access is reported and
        // not silently taken for public.
        EXPECT_TRUE(method->visibility == object_model::Visibility::Private ||
                    method->visibility == object_model::Visibility::Public)
            << name;
    }
    // is_empty, is_not_empty and length, has_key 5, reading [] 5, get 10, keys to last_key 6, merge 2,
    // to_json 6, iteration 3, xml_map, five operators and ___convert.
    EXPECT_EQ(bits[C], 47u);
    // ___new is the private one among the six; the other five can be called on the type from
    // outside.
    EXPECT_EQ(bits[S], 6u) << "json_map, three csv_map, ___new and map()";
    EXPECT_EQ(bits[R], 2u);
    // Ten forms of `[]`, four of `=`, and one each of +, ==, !=, +=, ~= and !~= make 20. The
    // conversion to bool, the constructors and the destructor do not carry the bit.
    EXPECT_EQ(bits[O], 20u);
    // Sorting makes the comparison independent of the order in which the container yields its
    // entries. Repeated names are kept, so the list also fixes that all five constructors are
    // private.
    std::sort(privateNames.begin(), privateNames.end());
    EXPECT_EQ(privateNames,
              (std::vector<std::string>{"___constructor", "___constructor", "___constructor", "___constructor",
                                        "___constructor", "___convert", "___delete", "___destructor", "___new",
                                        "is_iterator_valid", "key_at_iterator", "next_iterator", "reset_iterator",
                                        "value_at_iterator"}));
}

// Groups the listing by name and compares each group with what the class yields for that name. A
// few groups are also written out in full, so that a reordering of the listing itself does not go
// unnoticed.
TEST(MapDeclaration, OverloadsOfANameKeepRegistrationOrder) {
    std::map<std::string, std::vector<std::string>> expected;
    for (const Listed& listed : kListed) {
        const std::string signature = listed.signature;
        // The name ends at the first space or parenthesis, whichever comes first. "get(int64,
        // var)" is cut at the parenthesis and gives "get"; "___convert bool()" is cut at the space
        // and gives "___convert", as the record is named.
        expected[signature.substr(0, signature.find_first_of(" ("))].push_back(signature);
    }
    EXPECT_EQ(expected["___constructor"],
              (std::vector<std::string>{"___constructor(map)", "___constructor(list)", "___constructor(var)",
                                        "___constructor(string)", "___constructor()"}));
    EXPECT_EQ(expected["="], (std::vector<std::string>{"=(map)", "=(list)", "=(var)", "=(string)"}));
    // append(var) comes last although it shares the name: it is registered with the removed
    // methods at place 65, well after the two live forms at 50 and 51.
    EXPECT_EQ(expected["append"], (std::vector<std::string>{"append(map, bool)", "append(map)", "append(var)"}));
    EXPECT_EQ(expected["get"], (std::vector<std::string>{"get(int64)", "get(int64, var)", "get(uint64)",
                                                          "get(uint64, var)", "get(string)", "get(string, var)",
                                                          "get(baseobj)", "get(baseobj, var)", "get(var)",
                                                          "get(var, var)"}));
    EXPECT_EQ(expected["has_key"], (std::vector<std::string>{"has_key(int64)", "has_key(uint64)", "has_key(string)",
                                                              "has_key(baseobj)", "has_key(var)"}));
    const ClassPtr map = mapClass();
    for (const auto& [name, signatures] : expected) {
        std::vector<std::string> actual;
        // The range holds the records of one name in the order the container keeps them, which has
        // to be the order of registration. Comparing whole vectors also catches an overload too
        // many or too few.
        const auto [first, last] = map->methodsByName.equal_range(name);
        for (auto it = first; it != last; ++it) actual.push_back(it->second->getSignature());
        EXPECT_EQ(actual, signatures) << name;
    }
    // The reading [] overloads (one argument) before the writing ones; reading ones constant.
    const auto [first, last] = map->methodsByName.equal_range("[]");
    // Counts across the ten `[]` records: indexes 0 to 4 are places 15 to 19 of the listing and
    // take a key, indexes 5 to 9 are places 30 to 34 and take a key and a value. The get overloads
    // registered in between do not disturb this.
    size_t index = 0;
    for (auto it = first; it != last; ++it, ++index) {
        EXPECT_EQ(it->second->arguments.size(), index < 5 ? 1u : 2u) << index;
        EXPECT_EQ(it->second->has(C), index < 5) << index;
    }
}

TEST(MapDeclaration, RemovedMethodsCarryOnlyTheirNote) {
    // The records keep the notes as plain text once the library text has shown them.
    library().renderStandardLibrary();
    // Place, the note exactly as the row has it, and the beginning of the text in the record. For
    // xml_map the two differ: the row keeps the reference markup, while in the rendered record the
    // reference has shrunk to the bare name `xml_node`.
    const std::vector<std::tuple<size_t, const char*, const char*>> removed = {
        {65, "in 3.3", "in 3.3"},
        {66, "in 4.15, use :k:class:`xml_node<xml_node>` utility type instead.", "in 4.15, use xml_node utility type"},
    };
    const auto& rows = type_library::mapTypeDeclaration().methods;
    for (const auto& [place, note, plainStart] : removed) {
        // Places count from 1 and rows from 0, hence the subtraction; `atPlace` does the same for
        // the listing.
        EXPECT_STREQ((rows.begin() + (place - 1))->note, note) << place;
        const MethodPtr method = atPlace(place);
        EXPECT_TRUE(method->has(R)) << place;
        // Just the beginning is compared, so the part of the note after "utility type" is not
        // fixed for the record, though it is for the row.
        EXPECT_TRUE(method->removalText.starts_with(plainStart)) << place << ": " << method->removalText;
        EXPECT_TRUE(method->deprecationText.empty()) << place;
        EXPECT_TRUE(method->documentation.empty()) << place;
        EXPECT_EQ(method->engineSymbol, "") << place;
        EXPECT_EQ(method->visibility, object_model::Visibility::Public) << place;
    }
    // A removed method still has its parameters: the name `value` is kept, with an empty text
    // beside it.
    EXPECT_EQ(argumentTexts(atPlace(65), true), std::vector<std::string>{"value"});
    EXPECT_EQ(argumentTexts(atPlace(65), false), std::vector<std::string>{""});
    // The reverse check over the whole listing: the two removed places have the attribute and a
    // removal text, and the other 84 have neither.
    for (size_t place = 1; place <= 86; ++place) {
        EXPECT_EQ(atPlace(place)->has(R), place == 65 || place == 66) << place;
        EXPECT_EQ(atPlace(place)->removalText.empty(), !(place == 65 || place == 66)) << place;
    }
}

TEST(MapDeclaration, QuotedTextsAreExactAndTheOthersPresent) {
    // Shared ending of the to_json texts at places 55 to 59, the overloads that take arguments.
    // The overload without arguments, at place 54, does not have it.
    const std::string seeConstants = "\n\nSee :k:const:`string constants <string::json_indent_tab>` for more info.";
    // Texts compared in full, markup included. Place 52 is left out of this run because its long
    // example is checked in pieces further down.
    const std::vector<std::pair<size_t, std::string>> exact = {
        {46, "Calls :k:meth:`var::parse_json() <var::parse_json(string)>` and then converts\n**all** levels to maps.\n\n"
             "This method exists for backward compatibility."},
        {47, "The same as `csv_map(csv, true, true)`"},
        {48, "The same as `csv_map(csv, use_header, true)`"},
        {49, "Calls :k:meth:`list::parse_csv() <list::parse_csv(string,bool)>` and converts both\ndimensions to maps "
             "(using numbers as keys for rows and either numbers or header entries as column\nkeys depending on "
             ":code:`use_header` argument).\n\nThis method exists for backward compatibility."},
        {50, "Adds to the map key-value pairs from `another` map.\n\nIf a key already exists the behaviour is controlled "
             "by `keep` argument:\n\n   * if `true` uses the original value\n   * if `false` uses the value from "
             "`another` map\n\nIt is the same as:\n\n   .. sourcecode:: kestro\n\n      map left, right\n      // ...\n"
             "      map left = left.merge(right, keep)\n\nSee :k:meth:`merge() <map.merge>` for details."},
        {51, "A shortcut to append(map, false).\n\nThe same as `a_map += another`\n\nNote: it will overwrite a value if "
             "a key already exists."},
        {53, "A shortcut to merge(map, false)"},
        {54, "Converts the map to JSON.\n\nThe same as\n:code:`map.to_json(string::json_indent_default_human_readable)`."
             "\n\nNote that the direct conversion of a map to a string is identical to\n:code:`map.to_json(string::"
             "json_indent_default_to_string, string::json_new_lines_default_to_string, string::json_structures_default_"
             "to_string, string::json_spaces_default_to_string)`\n\nSome of those constants are different, so the result "
             "is different.\n\nThe set of :code:`*_default_to_string` constants makes a more compact (but not the most "
             "compact)\nrepresentation suitable for logging but still more or less readable.\n\nThe set of :code:`*_"
             "default_human_readable` constants makes more of a \"vertical\", expanded JSON that\nis significantly "
             "easier to read for humans."},
        {55, "Converts the map to JSON.\n\nThis overload allows to control generation of indents in JSON.\n\nThe same "
             "as\n:code:`map.to_json(indent_size, string::json_new_lines_default_human_readable)`" + seeConstants},
        {56, "Converts the map to JSON.\n\nThis overload allows to control generation of new lines in JSON.\n\nThe same "
             "as\n:code:`map.to_json(indent_size, new_lines, string::json_structures_default_human_readable)`" +
                 seeConstants},
        {57, "Converts the map to JSON.\n\nThis overload allows to control presentation of structures in JSON.\n\nThe "
             "same as\n:code:`map.to_json(indent_size, new_lines, structures, string::json_spaces_default_human_"
             "readable)`" + seeConstants},
        {58, "Converts the map to JSON.\n\nThis overload allows to control filtering map keys that are not "
             "JSON-compatible.\n\nThe same as\n:code:`map.to_json(indent_size, new_lines, structures, invalid_keys, "
             "string::json_spaces_default_human_readable)`" + seeConstants},
        {59, "Converts the map to JSON.\n\nThis overload allows to control all aspects of JSON generation." +
                 seeConstants},
    };
    for (const auto& [place, text] : exact) EXPECT_EQ(atPlace(place)->documentation, text) << place;

    const std::string removeSummary = "Removes the (key, value) pair from the map with the specified key. Returns true "
                                      "if the key was found\nand removed.";
    // Here the summary is fixed but the example after it is not. The example marker is appended
    // directly to the summary, so the last character counts: place 7 has no full stop where places
    // 5 and 6 have one.
    const std::vector<std::pair<size_t, std::string>> withExample = {
        {1, "Returns true if the map contains no items; otherwise returns false."},
        {2, "Returns false if the map contains no items; otherwise returns true."},
        {3, "Returns the number of (key, value) pairs in the map."},
        {4, "Removes all items from the map."},
        {5, "Returns true if the map contains an item with the specified key."},
        {6, "Returns true if the map contains an item with the specified key."},
        {7, "Returns true if the map contains an item with the specified key"},
        {10, removeSummary},
        {11, removeSummary},
        {12, removeSummary},
    };
    for (const auto& [place, summary] : withExample) {
        // The space at the end of the expected prefix requires the example to be indented, which
        // is what makes it a literal block after the double colon.
        EXPECT_TRUE(atPlace(place)->documentation.starts_with(summary + "\n\nexample: ::\n\n ")) << place;
    }
    const std::string merge = atPlace(52)->documentation;
    EXPECT_TRUE(merge.starts_with("Merges two maps together the same way as `append` but returns a merged map\nand "
                                  "keeps the original maps unmodified.\n\nExample:\n\n   With :code:`keep == false` :"
                                  "\n\n   .. sourcecode:: kestro\n\n      map left  = {'only_in_left'  : 1,"));
    // Start of the next search. It moves to each part that is found, so the parts must appear in
    // this order; a part that is missing leaves it unchanged and the later ones are still looked
    // for from the last good position.
    size_t at = 0;
    for (const char* part : {"      map result = left.merge(right, false)\n      print(result)\n",
                             "\n\n   All levels were merged.\n\n   With :code:`keep == true` :\n\n",
                             "      // {'only_in_left' : 1, 'only_in_right' : 4, 'in_both' : {'only_in_left2'  : 2, "
                             "'in_both2' : 3}}\n\n   :code:`in_both` was not modified at all.\n\nIt is the same as:"}) {
        const size_t found = merge.find(part, at);
        EXPECT_NE(found, std::string::npos) << part;
        if (found != std::string::npos) at = found;
    }
    // Also fixes that the text stops right after the example, without a trailing line break.
    EXPECT_TRUE(merge.ends_with("      map result = left\n      result.append(right, keep)"));

    // Texts: rows 1 to 7, 10 to 12 and 46 to 59; none elsewhere.
    for (size_t place = 1; place <= 86; ++place) {
        // The condition covers 7 + 3 + 14 = 24 places, which are the 13 exact texts, the 10 with
        // an example and merge at place 52. The has_key and remove_key overloads for objects and
        // `var` are thus expected to have no text.
        const bool documented = place <= 7 || (place >= 10 && place <= 12) || (place >= 46 && place <= 59);
        EXPECT_EQ(!atPlace(place)->documentation.empty(), documented) << place;
    }
}

TEST(MapDeclaration, ParameterNamesAndTexts) {
    const std::string useHeader = "When set to true the method converts each row from a list to a map (using the very\n"
                                  "first row as keys) potentially destroying the order of items and losing items if\n"
                                  "keys are not unique.";
    const std::string strict = "If set to true additional check is performed: Each row should contain\nthe same number "
                               "of items";
    // Wording of the map's own for this argument. It is the reason why place 57 is checked here by
    // its full text and missing from the comparison with the list below.
    const std::string structures = "An argument that controls the representation of the map. Use one of\n:k:const:`"
                                   "string::json_structures_as_* <string::json_structures_as_objects>` constants.";
    using Texts = std::vector<std::string>;
    // Place, argument names and argument texts. A list holding one empty string means one argument
    // without a name or text, which is not the same as no arguments: places 73, 75, 79 and 80 are
    // three constructors and `+=`, each with a single unnamed parameter.
    const std::vector<std::tuple<size_t, Texts, Texts>> cases = {
        {5, {"key"}, {"integer key to find"}},
        {6, {"key"}, {"unsigned integer key to find"}},
        {7, {"key"}, {"string key to find"}},
        {8, {"key"}, {""}},
        {9, {"key"}, {""}},
        {10, {"key"}, {"integer key to remove"}},
        {11, {"key"}, {"unsigned integer key to remove"}},
        {12, {"key"}, {"string key to remove"}},
        {13, {"key"}, {""}},
        {14, {"key"}, {""}},
        {18, {"key"}, {""}},
        {27, {"key", "default_value"}, {"", ""}},
        {33, {"key", "value"}, {"", ""}},
        {39, {"key", "value"}, {"", ""}},
        {43, {"key"}, {""}},
        {44, {"key"}, {""}},
        {46, {"json"}, {""}},
        {47, {"csv"}, {""}},
        {48, {"csv", "use_header"}, {"", useHeader}},
        {49, {"csv", "use_header", "strict"}, {"", useHeader, strict}},
        {50, {"another", "keep"}, {"", ""}},
        {53, {"another"}, {""}},
        {57, {"indent_size", "new_lines", "structures"}, {"", "", structures}},
        {73, {""}, {""}},
        {75, {""}, {""}},
        {79, {""}, {""}},
        {80, {""}, {""}},
    };
    for (const auto& [place, names, texts] : cases) {
        EXPECT_EQ(argumentTexts(atPlace(place), true), names) << place;
        EXPECT_EQ(argumentTexts(atPlace(place), false), texts) << place;
    }
    // The JSON argument texts are the list's, word for word, but for the one naming the type.
    const ClassPtr list = library().findType("list")->getClass();
    // Pairs a place in the map's listing with the signature of the same overload in the list type.
    // Changing one of these texts in one type alone fails here.
    for (const auto& [mapPlace, listSignature] : std::vector<std::pair<size_t, const char*>>{
             {55, "to_json(int32)"}, {56, "to_json(int32, uint32)"}, {58, "to_json(int32, uint32, uint32, uint32)"},
             {59, "to_json(int32, uint32, uint32, uint32, uint32)"}}) {
        // Throws if the list has no such overload, which ends the test there and then.
        const MethodPtr listMethod = list->methodsBySignature.at(listSignature);
        EXPECT_EQ(argumentTexts(atPlace(mapPlace), false), argumentTexts(listMethod, false)) << mapPlace;
        // Without this, two methods that both lost their texts would still compare equal. It looks
        // at the last argument, the one that sets an overload apart from the shorter one before
        // it.
        EXPECT_FALSE(argumentTexts(atPlace(mapPlace), false).back().empty()) << mapPlace;
    }
}

// Goes through the class's own lookup by signature instead of the container, for the methods that
// are found by a composed name.
TEST(MapDeclaration, ConversionsAndConstructorsResolveBySignature) {
    const ClassPtr map = mapClass();
    const auto find = [&](const std::string& signature) {
        // Restricts the search to methods of `map` itself, so a hit cannot come from another class
        // in the chain, and the misses expected below say something about this class alone.
        return map->findMethod(signature, object_model::ChainMode::OwnOnly);
    };
    // Asserted because the next check dereferences the result.
    ASSERT_TRUE(find("___convert bool()"));
    EXPECT_EQ(find("___convert bool()")->getReturnType(), library().findType("bool"));
    // Each of the four source types needs both forms, the constructor and the assignment; the
    // composed names are, for instance, "___constructor(list)" and "=(list)".
    for (const char* type : {"map", "list", "var", "string"}) {
        EXPECT_TRUE(find(std::string("___constructor(") + type + ")")) << type;
        EXPECT_TRUE(find(std::string("=(") + type + ")")) << type;
    }
    // Three signatures that must not resolve, and json_map(string) as the counterexample that
    // must, so a lookup that finds nothing at all cannot pass. A list can be assigned to a map,
    // but `+=` is declared for another map alone.
    for (const char* signature : {"___constructor(baseobj)", "___convert list()", "+=(list)", "json_map(string)"}) {
        EXPECT_EQ(!!find(signature), std::string(signature) == "json_map(string)") << signature;
    }
    for (const char* signature : {"json_map(string)", "csv_map(string)", "map()"}) {
        EXPECT_TRUE(find(signature)->has(S)) << signature;
        EXPECT_EQ(find(signature)->visibility, object_model::Visibility::Public) << signature;
    }
    // Static like map(), but private: the two differ in access, and both return a `map`.
    EXPECT_TRUE(find("___new()")->has(S));
    EXPECT_EQ(find("___new()")->visibility, object_model::Visibility::Private);
}

TEST(MapDeclaration, ClassDocumentationIsQuotedInFull) {
    // One entry per paragraph, without the blank lines between them. Leading spaces belong to the
    // text, since the markup reads nesting from the indentation, and single line breaks inside an
    // entry stay within that paragraph.
    const std::vector<std::string> paragraphs = {
        "Map is a sorted associative container that contains key-value pairs with unique keys.",
        "The following types can be used as keys in a map:",
        "   * int8\n   * uint8\n   * int16\n   * uint16\n   * int32\n   * uint32\n   * int64\n   * uint64\n   * string\n"
        "   * any object or any subclass of an object",
        "   .. note:: Integer :code:`1` and string :code:`\"1\"` are different keys, any integer with the same\n"
        "             value is the same key (e.g.: int8 with value :code:`1` and uint32 with value :code:`1`\n"
        "             is the same key)",
        "Maps have two modes of ordering (controlled by :k:prop:`sorted <map.sorted>` property):",
        "   * by insertion and\n   * sorted by keys (default).",
        "The order of elements by keys when using sorted mode is:",
        "   * numbers in numerical order,\n   * strings in binary alphabetical order,\n   * objects in instantiation "
        "order.",
        "Switching between these two modes does not reorganizes the content and has constant time complexity.",
        "Search, removal, and insertion operations have logarithmic time complexity.",
        "Maps are Copy-On-Write, so it's relatively cheap to copy them, pass to and from a method.",
        "Maps can have their value specialized:",
        "   .. sourcecode:: kestro",
        "      map[string] map_of_strings",
        "      map[int] map_of_integers",
        "These specialized maps can be passed to methods and returned as any other type:",
        "   .. sourcecode:: kestro",
        "      method do_stuff(map[string] arg) returns map[string]\n         // ...\n      end",
        "They still can contain any values (:code:`var`), but when a value is extracted using index\noperator "
        "(:code:`[]`) then it's cast to the specified type.",
        "The method :k:meth:`get<map.get>` allows to extract value as is.",
        "It is possible to declare multidimensional mixed containers:",
        "   .. sourcecode:: kestro",
        "      map[list[string]] it_is_a_map_of_lists_of_strings",
        ".. seealso:: :ref:`Containers <containers>` in Kestro language",
    };
    // Guards the literal above: with a comma missing, two neighbouring strings would be joined
    // into one entry without any error, and the count would drop to 23.
    ASSERT_EQ(paragraphs.size(), 24u);
    std::string expected;
    // The separator goes before each paragraph but the first, so the result neither begins nor
    // ends with a blank line.
    for (const std::string& paragraph : paragraphs) expected += (expected.empty() ? "" : "\n\n") + paragraph;
    EXPECT_EQ(mapClass()->documentation, expected);
    // The length includes the 23 separators of two characters each, 46 in all, and has to be
    // updated with any change to the text.
    EXPECT_EQ(mapClass()->documentation.size(), 1855u);
}

}  // namespace
