// The declaration of the built-in value type `map`: a shared, copy-on-write map of `var` values
// by integer, text or object key, as rows of the declaration tables in registration order (the
// key families over the five key types, the builders from text, merging and JSON, the iteration
// hooks, the removed methods, then operators and the lifecycle members).
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/values/value_members.h"
#include "compiler/type_library/values/json_texts.h"

namespace type_library {
namespace {

// Describes the script type `map` to the compiler purely as constexpr data: names, signatures,
// attributes and documentation texts, with none of the map's behaviour implemented here. The text
// constants come first because the property and method rows refer to them by name. The type's own
// rows are then joined with shared row families, which are templates taking the type name, and one
// TypeDecl ties the joined table to the properties and the memory layout. The closing span
// publishes that record; everything else stays private to the unnamed namespace. All of it is
// built at compile time, so there is no initialization order to respect at run time.
constexpr const char kIsEmptyDoc[] =
    "Returns true if the map contains no items; otherwise returns false.\n\n"
    "example: ::\n\n map m\n expect_true(m.is_empty())\n m['a'] = 1\n expect_false(m.is_empty())";
// The documentation constants are reStructuredText. Adjacent literals are joined with nothing
// between them, so each line break has to be written out. After `example: ::` the blank line and
// the leading space on each script line are both needed, otherwise the example is no longer a
// literal block and its lines run together as prose.
constexpr const char kIsNotEmptyDoc[] =
    "Returns false if the map contains no items; otherwise returns true.\n\n"
    "example: ::\n\n map m\n expect_false(m.is_not_empty())\n m['a'] = 1\n expect_true(m.is_not_empty())";
// The count is of pairs rather than of keys and values separately, so the literal with 'a' and 'b'
// gives 2. The row that uses this text returns it as uint32.
constexpr const char kLengthDoc[] =
    "Returns the number of (key, value) pairs in the map.\n\n"
    "example: ::\n\n map m = { 'a' : 1, 'b' : 2 }\n expect_equal(2, m.length())";
// The matching row carries no constant attribute, unlike its three neighbours in the size group,
// because clearing changes the map it is called on.
constexpr const char kClearDoc[] =
    "Removes all items from the map.\n\n"
    "example: ::\n\n map m = { 'a' : 1 }\n m.clear()\n expect_true(m.is_empty())";
// Belongs to the int64 overload, hence the negative key, which a uint64 could not hold. The sign
// takes part in the comparison: with only -1 stored, a search for 1 misses.
constexpr const char kHasIntegerKeyDoc[] =
    "Returns true if the map contains an item with the specified key.\n\n"
    "example: ::\n\n map m = { -1 : 'minus one' }\n expect_true(m.has_key(-1))\n expect_false(m.has_key(1))";
// The example stores a plain 7 and searches with 7u. That succeeds because integer keys match by
// value whatever their integer type, so the signed and unsigned overloads look into the same set
// of keys.
constexpr const char kHasUnsignedKeyDoc[] =
    "Returns true if the map contains an item with the specified key.\n\n"
    "example: ::\n\n map m = { 7 : 'seven' }\n expect_true(m.has_key(7u))\n expect_false(m.has_key(8u))";
// Used by the string overload alone; the `baseobj` and `var` overloads of has_key have no text of
// their own. The search for '1' fails simply because 'a' is the only key stored.
constexpr const char kHasStringKeyDoc[] =
    "Returns true if the map contains an item with the specified key\n\n"
    "example: ::\n\n map m = { 'a' : 1 }\n expect_true(m.has_key('a'))\n expect_false(m.has_key('1'))";
// The three remove_key texts share their wording and differ only in the example, so a change to
// the wording belongs in all three. This example calls twice with the same key: the first call
// finds -1 and returns true, the second finds nothing and returns false, so a missing key is an
// ordinary result and not an error.
constexpr const char kRemoveIntegerKeyDoc[] =
    "Removes the (key, value) pair from the map with the specified key. Returns true if the key was found\n"
    "and removed.\n\n"
    "example: ::\n\n map m = { -1 : 'minus one' }\n expect_true(m.remove_key(-1))\n expect_false(m.remove_key(-1))";
// Removing the only pair leaves an empty map. As with the search, a key written as 7 is reached by
// 7u.
constexpr const char kRemoveUnsignedKeyDoc[] =
    "Removes the (key, value) pair from the map with the specified key. Returns true if the key was found\n"
    "and removed.\n\n"
    "example: ::\n\n map m = { 7 : 'seven' }\n expect_true(m.remove_key(7u))\n expect_true(m.is_empty())";
// Only the named pair goes: of 'a' and 'b', one remains, so the length drops from 2 to 1.
constexpr const char kRemoveStringKeyDoc[] =
    "Removes the (key, value) pair from the map with the specified key. Returns true if the key was found\n"
    "and removed.\n\n"
    "example: ::\n\n map m = { 'a' : 1, 'b' : 2 }\n expect_true(m.remove_key('a'))\n expect_equal(1, m.length())";

// Describes an argument, not a method, and is shared by the two csv_map overloads that take
// `use_header`. Losing items follows from keys being unique: a header of a, b, a over the row 1,
// 2, 3 has three columns but only two distinct keys, so that row becomes a map of two entries.
constexpr const char kUseHeaderDoc[] =
    "When set to true the method converts each row from a list to a map (using the very\n"
    "first row as keys) potentially destroying the order of items and losing items if\nkeys are not unique.";

// Attached to the overload with the explicit `keep` argument; the shorter overload stands for
// `keep` being false. With left {'a' : 1} and right {'a' : 2, 'b' : 3}, true gives {'a' : 1, 'b' :
// 3} and false gives {'a' : 2, 'b' : 3}. Key 'b' arrives either way, since `keep` matters only for
// keys present on both sides. Unlike merge, the result replaces the contents of the map the method
// is called on.
constexpr const char kAppendKeepDoc[] =
    "Adds to the map key-value pairs from `another` map.\n\n"
    "If a key already exists the behaviour is controlled by `keep` argument:\n\n"
    "   * if `true` uses the original value\n   * if `false` uses the value from `another` map\n\n"
    "It is the same as:\n\n"
    "   .. sourcecode:: kestro\n\n"
    "      map left, right\n      // ...\n      map left = left.merge(right, keep)\n\n"
    "See :k:meth:`merge() <map.merge>` for details.";
// The two examples use the same inputs to show that `keep` also decides how deep the merge goes.
// With false, both values of 'in_both' are maps, so they are merged in turn: each side's own inner
// key survives, and the inner clash between 3 and 6 goes to the right map's 6. With true, the left
// value of 'in_both' is kept whole, so 'only_in_right2' never appears. The expected result of the
// first example is split over two literals with no line break between them, which keeps it on one
// comment line in the rendered script.
constexpr const char kMergeKeepDoc[] =
    "Merges two maps together the same way as `append` but returns a merged map\n"
    "and keeps the original maps unmodified.\n\n"
    "Example:\n\n"
    "   With :code:`keep == false` :\n\n"
    "   .. sourcecode:: kestro\n\n"
    "      map left  = {'only_in_left'  : 1, 'in_both' : {'only_in_left2'  : 2, 'in_both2' : 3}}\n"
    "      map right = {'only_in_right' : 4, 'in_both' : {'only_in_right2' : 5, 'in_both2' : 6}}\n"
    "      map result = left.merge(right, false)\n"
    "      print(result)\n"
    "      // {'only_in_left' : 1, 'only_in_right' : 4, 'in_both' : {'only_in_left2' : 2, 'only_in_right2' : 5, "
    "'in_both2' : 6}}\n\n"
    "   All levels were merged.\n\n"
    "   With :code:`keep == true` :\n\n"
    "   .. sourcecode:: kestro\n\n"
    "      map left  = {'only_in_left'  : 1, 'in_both' : {'only_in_left2'  : 2, 'in_both2' : 3}}\n"
    "      map right = {'only_in_right' : 4, 'in_both' : {'only_in_right2' : 5, 'in_both2' : 6}}\n"
    "      map result = left.merge(right, true)\n"
    "      print(result)\n"
    "      // {'only_in_left' : 1, 'only_in_right' : 4, 'in_both' : {'only_in_left2'  : 2, 'in_both2' : 3}}\n\n"
    "   :code:`in_both` was not modified at all.\n\n"
    "It is the same as:\n\n"
    "   .. sourcecode:: kestro\n\n"
    "      map left, right\n      // ...\n      map result = left\n      result.append(right, keep)";

// Take the keys 'b', 10, 'a', -2 inserted in that order. With the property true they are walked as
// -2, 10, 'a', 'b'; with it false they come back as 'b', 10, 'a', -2. Strings are ordered by their
// bytes and not by numeric value, so '10' comes before '9', while the integers 9 and 10 keep
// numerical order.
constexpr const char kSortedDoc[] =
    "When true the order of keys is alphanumeric: from big negative through zero to\n"
    "big positive integers, then strings in binary order, then objects in instantiation order\n"
    "(using :k:prop:`unique_object_number<baseobj.unique_object_number>`).\n\n"
    "When false the order of keys is the order of insertion.\n\nSwithing between them is cheap.";

// The text lists eight integer key types, but the method table has rows for int64 and uint64 only,
// the widest of each kind. Both are needed because neither covers the other: -1 has no uint64
// form, and values above 9223372036854775807 do not fit int64. The value type in `map[string]` is
// applied when reading through the index operator, not when storing, so one entry can come back as
// a string from `[]` and in its stored type from get.
constexpr const char kClassDoc[] =
    "Map is a sorted associative container that contains key-value pairs with unique keys.\n\n"
    "The following types can be used as keys in a map:\n\n"
    "   * int8\n   * uint8\n   * int16\n   * uint16\n   * int32\n   * uint32\n   * int64\n   * uint64\n"
    "   * string\n   * any object or any subclass of an object\n\n"
    "   .. note:: Integer :code:`1` and string :code:`\"1\"` are different keys, any integer with the same\n"
    "             value is the same key (e.g.: int8 with value :code:`1` and uint32 with value :code:`1`\n"
    "             is the same key)\n\n"
    "Maps have two modes of ordering (controlled by :k:prop:`sorted <map.sorted>` property):\n\n"
    "   * by insertion and\n   * sorted by keys (default).\n\n"
    "The order of elements by keys when using sorted mode is:\n\n"
    "   * numbers in numerical order,\n   * strings in binary alphabetical order,\n"
    "   * objects in instantiation order.\n\n"
    "Switching between these two modes does not reorganizes the content and has constant time complexity.\n\n"
    "Search, removal, and insertion operations have logarithmic time complexity.\n\n"
    "Maps are Copy-On-Write, so it's relatively cheap to copy them, pass to and from a method.\n\n"
    "Maps can have their value specialized:\n\n"
    "   .. sourcecode:: kestro\n\n"
    "      map[string] map_of_strings\n\n"
    "      map[int] map_of_integers\n\n"
    "These specialized maps can be passed to methods and returned as any other type:\n\n"
    "   .. sourcecode:: kestro\n\n"
    "      method do_stuff(map[string] arg) returns map[string]\n         // ...\n      end\n\n"
    "They still can contain any values (:code:`var`), but when a value is extracted using index\n"
    "operator (:code:`[]`) then it's cast to the specified type.\n\n"
    "The method :k:meth:`get<map.get>` allows to extract value as is.\n\n"
    "It is possible to declare multidimensional mixed containers:\n\n"
    "   .. sourcecode:: kestro\n\n"
    "      map[list[string]] it_is_a_map_of_lists_of_strings\n\n"
    ".. seealso:: :ref:`Containers <containers>` in Kestro language";

// The row places the bool at the very start of the 32-byte value. The offset is a plain number
// that nothing here checks against the engine's own layout, so it has to be changed together with
// that layout.
constexpr PropertyDecl kMapProperties[] = {{.name = "sorted", .type = "bool", .offset = 0, .documentation = kSortedDoc}};

// Overloads are told apart by argument types and count, so the index operator appears twice per
// key type: with a key alone it reads, is constant and returns `var`; with a key and a value it
// writes, returns void and is not constant. The same split separates get from set. Rows that
// change the map must stay without the constant attribute. The initializers are designated, and
// C++ requires them in the order the fields are declared, so a new row has to keep documentation
// and note before attributes, and attributes before visibility. Row order is registration order;
// append new rows with care.
constexpr MethodDecl kMapOwnMethods[] = {
    // Size and emptiness.
    {.name = "is_empty", .result = "bool", .documentation = kIsEmptyDoc, .attributes = kConstant},
    {.name = "is_not_empty", .result = "bool", .documentation = kIsNotEmptyDoc, .attributes = kConstant},
    {.name = "length", .result = "uint32", .documentation = kLengthDoc, .attributes = kConstant},
    {.name = "clear", .result = "void", .documentation = kClearDoc},
    // The key families, each over int64, uint64, string, baseobj and var keys.
    {.name = "has_key", .result = "bool", .arguments = {{"int64", "key", "integer key to find"}}, .documentation = kHasIntegerKeyDoc, .attributes = kConstant},
    {.name = "has_key", .result = "bool", .arguments = {{"uint64", "key", "unsigned integer key to find"}}, .documentation = kHasUnsignedKeyDoc, .attributes = kConstant},
    {.name = "has_key", .result = "bool", .arguments = {{"string", "key", "string key to find"}}, .documentation = kHasStringKeyDoc, .attributes = kConstant},
    {.name = "has_key", .result = "bool", .arguments = {{"baseobj", "key"}}, .attributes = kConstant},
    {.name = "has_key", .result = "bool", .arguments = {{"var", "key"}}, .attributes = kConstant},
    {.name = "remove_key", .result = "bool", .arguments = {{"int64", "key", "integer key to remove"}}, .documentation = kRemoveIntegerKeyDoc},
    {.name = "remove_key", .result = "bool", .arguments = {{"uint64", "key", "unsigned integer key to remove"}}, .documentation = kRemoveUnsignedKeyDoc},
    {.name = "remove_key", .result = "bool", .arguments = {{"string", "key", "string key to remove"}}, .documentation = kRemoveStringKeyDoc},
    {.name = "remove_key", .result = "bool", .arguments = {{"baseobj", "key"}}},
    {.name = "remove_key", .result = "bool", .arguments = {{"var", "key"}}},
    {.name = "[]", .result = "var", .arguments = {{"int64", "key"}}, .attributes = kConstantOperator},
    {.name = "[]", .result = "var", .arguments = {{"uint64", "key"}}, .attributes = kConstantOperator},
    {.name = "[]", .result = "var", .arguments = {{"string", "key"}}, .attributes = kConstantOperator},
    {.name = "[]", .result = "var", .arguments = {{"baseobj", "key"}}, .attributes = kConstantOperator},
    {.name = "[]", .result = "var", .arguments = {{"var", "key"}}, .attributes = kConstantOperator},
    {.name = "get", .result = "var", .arguments = {{"int64", "key"}}, .attributes = kConstant},
    {.name = "get", .result = "var", .arguments = {{"int64", "key"}, {"var", "default_value"}}, .attributes = kConstant},
    {.name = "get", .result = "var", .arguments = {{"uint64", "key"}}, .attributes = kConstant},
    {.name = "get", .result = "var", .arguments = {{"uint64", "key"}, {"var", "default_value"}}, .attributes = kConstant},
    {.name = "get", .result = "var", .arguments = {{"string", "key"}}, .attributes = kConstant},
    {.name = "get", .result = "var", .arguments = {{"string", "key"}, {"var", "default_value"}}, .attributes = kConstant},
    {.name = "get", .result = "var", .arguments = {{"baseobj", "key"}}, .attributes = kConstant},
    {.name = "get", .result = "var", .arguments = {{"baseobj", "key"}, {"var", "default_value"}}, .attributes = kConstant},
    {.name = "get", .result = "var", .arguments = {{"var", "key"}}, .attributes = kConstant},
    {.name = "get", .result = "var", .arguments = {{"var", "key"}, {"var", "default_value"}}, .attributes = kConstant},
    {.name = "[]", .result = "void", .arguments = {{"int64", "key"}, {"var", "value"}}, .attributes = kOperator},
    {.name = "[]", .result = "void", .arguments = {{"uint64", "key"}, {"var", "value"}}, .attributes = kOperator},
    {.name = "[]", .result = "void", .arguments = {{"string", "key"}, {"var", "value"}}, .attributes = kOperator},
    {.name = "[]", .result = "void", .arguments = {{"baseobj", "key"}, {"var", "value"}}, .attributes = kOperator},
    {.name = "[]", .result = "void", .arguments = {{"var", "key"}, {"var", "value"}}, .attributes = kOperator},
    {.name = "set", .result = "void", .arguments = {{"int64", "key"}, {"var", "value"}}},
    {.name = "set", .result = "void", .arguments = {{"uint64", "key"}, {"var", "value"}}},
    {.name = "set", .result = "void", .arguments = {{"string", "key"}, {"var", "value"}}},
    {.name = "set", .result = "void", .arguments = {{"baseobj", "key"}, {"var", "value"}}},
    {.name = "set", .result = "void", .arguments = {{"var", "key"}, {"var", "value"}}},
    // Keys, values and the walk from key to key.
    {.name = "keys", .result = "list", .attributes = kConstant},
    {.name = "values", .result = "list", .attributes = kConstant},
    {.name = "first_key", .result = "var", .attributes = kConstant},
    {.name = "next_key", .result = "var", .arguments = {{"var", "key"}}, .attributes = kConstant},
    {.name = "previous_key", .result = "var", .arguments = {{"var", "key"}}, .attributes = kConstant},
    {.name = "last_key", .result = "var", .attributes = kConstant},
    // Builders from text, joining and JSON.
    {.name = "json_map", .result = "map", .arguments = {{"string", "json"}},
     .documentation = "Calls :k:meth:`var::parse_json() <var::parse_json(string)>` and then converts\n**all** levels to maps.\n\n"
     "This method exists for backward compatibility.", .attributes = kStatic},
    {.name = "csv_map", .result = "map", .arguments = {{"string", "csv"}}, .documentation = "The same as `csv_map(csv, true, true)`", .attributes = kStatic},
    {.name = "csv_map", .result = "map", .arguments = {{"string", "csv"}, {"bool", "use_header", kUseHeaderDoc}},
     .documentation = "The same as `csv_map(csv, use_header, true)`", .attributes = kStatic},
    {.name = "csv_map", .result = "map",
     .arguments = {{"string", "csv"}, {"bool", "use_header", kUseHeaderDoc}, {"bool", "strict", kStrictRowsDoc}},
     .documentation = "Calls :k:meth:`list::parse_csv() <list::parse_csv(string,bool)>` and converts both\n"
     "dimensions to maps (using numbers as keys for rows and either numbers or header entries as column\n"
     "keys depending on :code:`use_header` argument).\n\nThis method exists for backward compatibility.", .attributes = kStatic},
    {.name = "append", .result = "void", .arguments = {{"map", "another"}, {"bool", "keep"}}, .documentation = kAppendKeepDoc},
    {.name = "append", .result = "void", .arguments = {{"map", "another"}},
     .documentation = "A shortcut to append(map, false).\n\nThe same as `a_map += another`\n\n"
     "Note: it will overwrite a value if a key already exists."},
    {.name = "merge", .result = "map", .arguments = {{"map", "another"}, {"bool", "keep"}}, .documentation = kMergeKeepDoc, .attributes = kConstant},
    {.name = "merge", .result = "map", .arguments = {{"map", "another"}}, .documentation = "A shortcut to merge(map, false)", .attributes = kConstant},
    {.name = "to_json", .result = "string", .documentation = KESTRO_TO_JSON_TEXT("map"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size", kIndentDoc}}, .documentation = KESTRO_TO_JSON_INDENT_TEXT("map"),
     .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}},
     .documentation = KESTRO_TO_JSON_NEW_LINES_TEXT("map", "json_structures_default_human_readable"), .attributes = kConstant},
    {.name = "to_json", .result = "string",
     .arguments = {{"int32", "indent_size"},
      {"uint32", "new_lines"},
      {"uint32", "structures", KESTRO_TO_JSON_STRUCTURES_ARGUMENT_TEXT("map")}},
     .documentation = KESTRO_TO_JSON_STRUCTURES_TEXT("map"), .attributes = kConstant},
    {.name = "to_json", .result = "string",
     .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"},
      {"uint32", "invalid_keys", kInvalidKeysDoc}},
     .documentation = KESTRO_TO_JSON_INVALID_KEYS_TEXT("map", " "), .attributes = kConstant},
    {.name = "to_json", .result = "string",
     .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"}, {"uint32", "invalid_keys"},
      {"uint32", "spaces", kSpacesDoc}},
     .documentation = KESTRO_TO_JSON_ALL_TEXT("map"), .attributes = kConstant},
    // The iteration hooks that the language's loops call; scripts do not.
    {.name = "reset_iterator", .result = "void", .visibility = kPrivate},
    {.name = "next_iterator", .result = "void", .visibility = kPrivate},
    {.name = "is_iterator_valid", .result = "bool", .attributes = kConstant, .visibility = kPrivate},
    {.name = "key_at_iterator", .result = "var", .attributes = kConstant, .visibility = kPrivate},
    {.name = "value_at_iterator", .result = "var", .attributes = kConstant, .visibility = kPrivate},
    // Gone from the engine, kept so that calls get their notes.
    {.name = "append", .result = "void", .arguments = {{"var", "value"}}, .note = "in 3.3", .attributes = kRemoved},
    {.name = "xml_map", .result = "map", .note = "in 4.15, use :k:class:`xml_node<xml_node>` utility type instead.",
     .attributes = kConstant | kRemoved},
    // Creation, operators, assignment and construction from each source type, the default
    // constructor, the static maker and destruction.
};

// The order of the arguments is the registration order, so the families cannot be regrouped for
// neatness. Own rows lead and the family holding destruction closes the table. Plain `+` is a
// constant operator returning a new `map`, while `+=` returns void and changes its left side,
// which is why they are separate families with different attributes. Assignment and construction
// are generated together for each of the four source types, so adding a source there adds both.
// The table's type is left to `auto` because it comes from joinRows.
constexpr auto kMapMethods = joinRows(kMapOwnMethods, kValueMaking<"map">,
                                      kOperators<"map", "map", kConstantOperator, "+">, kEquality<"map">,
                                      kAssignAndConstructEach<"map", "list", "var", "string">,
                                      kOperators<"void", "map", kOperator, "+=">, kApproxEquality<"map">,
                                      kConversion<"bool">, kValueEnd<"map">);

// Size, alignment and tail are given in bytes. The tail is counted back from the end, so its
// offset is size minus tail, here 32 - 32 = 0; changing the size alone would move that offset. The
// size is a multiple of the alignment, as C++ requires of an object type, so values can lie next
// to each other in an array without padding.
constexpr TypeDecl kMap{
    .name = "map",
    .size = 32,
    .alignment = 8,
    .tail = 32,  // the tail covers the whole value: tail offset 0
    .properties = kMapProperties,
    .methods = kMapMethods,
    .documentation = kClassDoc,
};

}  // namespace

// This stands after the unnamed namespace closes because a qualified name can be defined only from
// a namespace that encloses its own. The span does not own the record, it points at kMap, which
// has static storage and therefore outlives every user. The count of 1 matches that single object;
// publishing a second type would need an array.
constexpr std::span<const TypeDecl> units::map{&kMap, 1};

}  // namespace type_library
