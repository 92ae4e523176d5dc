// The declaration of the built-in value type `map`: a shared, copy-on-write map of `var` values
// by integer, text or object key, as rows of the declaration tables in registration order (the
// key families over the five key types, the builders from text, merging and JSON, the iteration
// hooks, the removed methods, then operators and the lifecycle members).
#include "compiler/type_library/map_declaration.h"

#include "compiler/object_model/items.h"
#include "compiler/type_library/container_texts.h"

namespace type_library {
namespace {

// Describes the script type `map` to the compiler as one compile-time constant and carries out no
// map operation itself. The texts come first as plain character arrays, the table kMap points to
// them from its rows, and mapTypeDeclaration hands the table out by reference. Method rows are
// positional: name, result type, arguments, text, removal note, flags, then engine symbol and
// access where needed. A row with flags but no text or note therefore still needs both empty
// strings before the flags. Overloads share a name and differ only in their arguments, so a new
// row must not repeat an existing argument list.
constexpr const char kIsEmptyDoc[] =
    "Returns true if the map contains no items; otherwise returns false.\n\n"
    "example: ::\n\n map m\n expect_true(m.is_empty())\n m['a'] = 1\n expect_false(m.is_empty())";
// The mirror image of is_empty: the same two steps with the expectations swapped, so an empty map
// gives false and one assignment under 'a' gives true. Change the two texts together.
constexpr const char kIsNotEmptyDoc[] =
    "Returns false if the map contains no items; otherwise returns true.\n\n"
    "example: ::\n\n map m\n expect_false(m.is_not_empty())\n m['a'] = 1\n expect_true(m.is_not_empty())";
// A pair counts once, so the two entries of the example give 2, not 4. The row returns uint32,
// which rules out a negative count as a signal for anything special.
constexpr const char kLengthDoc[] =
    "Returns the number of (key, value) pairs in the map.\n\n"
    "example: ::\n\n map m = { 'a' : 1, 'b' : 2 }\n expect_equal(2, m.length())";
// The example starts from a filled map because the check on an empty one would pass even without
// the call. The row stops after this text and so has no kConstant flag, since the method changes
// the map.
constexpr const char kClearDoc[] =
    "Removes all items from the map.\n\n"
    "example: ::\n\n map m = { 'a' : 1 }\n m.clear()\n expect_true(m.is_empty())";
// Belongs to the int64 overload, and -1 shows why that one exists: uint64 cannot hold it. The sign
// is part of the key, so 1 is not found.
constexpr const char kHasIntegerKeyDoc[] =
    "Returns true if the map contains an item with the specified key.\n\n"
    "example: ::\n\n map m = { -1 : 'minus one' }\n expect_true(m.has_key(-1))\n expect_false(m.has_key(1))";
// Belongs to the uint64 overload, which the suffix in 7u stands for. The entry itself is written
// with a plain 7 and is still found, because integers of equal value are one key whatever their
// type.
constexpr const char kHasUnsignedKeyDoc[] =
    "Returns true if the map contains an item with the specified key.\n\n"
    "example: ::\n\n map m = { 7 : 'seven' }\n expect_true(m.has_key(7u))\n expect_false(m.has_key(8u))";
// The map holds 1 as a value under 'a', yet asking for '1' gives false: only keys are searched. An
// integer key 1 would not match either, since text and integer keys are distinct. The baseobj and
// var overloads carry no text.
constexpr const char kHasStringKeyDoc[] =
    "Returns true if the map contains an item with the specified key\n\n"
    "example: ::\n\n map m = { 'a' : 1 }\n expect_true(m.has_key('a'))\n expect_false(m.has_key('1'))";
// A missing key is not an error, it only makes the result false. The second call shows this, so a
// script needs no has_key check before it removes something.
constexpr const char kRemoveIntegerKeyDoc[] =
    "Removes the (key, value) pair from the map with the specified key. Returns true if the key was found\n"
    "and removed.\n\n"
    "example: ::\n\n map m = { -1 : 'minus one' }\n expect_true(m.remove_key(-1))\n expect_false(m.remove_key(-1))";
// The entry stored under 7 is removed through 7u, again because equal integers are one key. It was
// the only entry, so the map is empty afterwards.
constexpr const char kRemoveUnsignedKeyDoc[] =
    "Removes the (key, value) pair from the map with the specified key. Returns true if the key was found\n"
    "and removed.\n\n"
    "example: ::\n\n map m = { 7 : 'seven' }\n expect_true(m.remove_key(7u))\n expect_true(m.is_empty())";
// Starts with two entries so that the remaining length of 1 proves that 'b' survived. The rows for
// baseobj and var keys end after their arguments and have no text to keep in step with this one.
constexpr const char kRemoveStringKeyDoc[] =
    "Removes the (key, value) pair from the map with the specified key. Returns true if the key was found\n"
    "and removed.\n\n"
    "example: ::\n\n map m = { 'a' : 1, 'b' : 2 }\n expect_true(m.remove_key('a'))\n expect_equal(1, m.length())";

// Shared by the two csv_map overloads that take `use_header`; the one with only `csv` behaves as
// if it were true. The loss of items comes from map keys being unique: under a header `a,a` the
// row `1,2` has two values for the key 'a' and can keep just one. With false the columns are keyed
// by number and both values stay.
constexpr const char kUseHeaderDoc[] =
    "When set to true the method converts each row from a list to a map (using the very\n"
    "first row as keys) potentially destroying the order of items and losing items if\nkeys are not unique.";

// `keep` matters only for keys that both maps have. Appending {'a' : 2, 'b' : 3} to {'a' : 1}
// gives 'a' the value 1 with true and 2 with false, while 'b' becomes 3 either way. The overload
// without `keep` stands for false, so it overwrites.
constexpr const char kAppendKeepDoc[] =
    "Adds to the map key-value pairs from `another` map.\n\n"
    "If a key already exists the behaviour is controlled by `keep` argument:\n\n"
    "   * if `true` uses the original value\n   * if `false` uses the value from `another` map\n\n"
    "It is the same as:\n\n"
    "   .. sourcecode:: kestro\n\n"
    "      map left, right\n      // ...\n      map left = left.merge(right, keep)\n\n"
    "See :k:meth:`merge() <map.merge>` for details.";
// The example uses a nested map because `keep` also decides whether nested maps are merged. With
// false, 'in_both' is merged one level down and ends with three entries, 'in_both2' taking 6 from
// the right. With true, the left 'in_both' stays whole, so even 'only_in_right2', which clashes
// with nothing, is left out. The printed result is split over two literals with no line break
// between them; adding one would cut the comment line of the rendered sample in two.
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

// Keys inserted as 'b', 10, -2 are walked as -2, 10, 'b' when this is true and as 'b', 10, -2 when
// it is false. Strings compare by their bytes, so '10' comes before '9', although the integer 9
// comes before 10. The class text describes the same order and has to agree with this one.
constexpr const char kSortedDoc[] =
    "When true the order of keys is alphanumeric: from big negative through zero to\n"
    "big positive integers, then strings in binary order, then objects in instantiation order\n"
    "(using :k:prop:`unique_object_number<baseobj.unique_object_number>`).\n\n"
    "When false the order of keys is the order of insertion.\n\nSwithing between them is cheap.";

// The narrow integer types listed as keys have no rows of their own in kMap, where integer keys
// appear only as int64 and uint64. That fits the note that an integer key is known by its value
// and not by its width. The value type in map[string] acts on reading with `[]` only: the map
// still accepts any `var`, and `get` returns it uncast, which is why both kinds of row return
// `var`.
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

// The designators must stay in the member order of TypeDecl, as C++20 requires. Size 32 less tail
// 32 gives the tail offset 0, so a new size needs a new tail as well. `[]` appears in two
// families: reading takes a key, returns `var` and is constant, while writing takes a key and a
// value, returns void and is not. Each `get` has a second form with a default value. The removed
// `append` takes a `var` and stands beside the living ones that take a `map`, so the arguments
// alone tell them apart. Removed rows carry their note in the fifth place.
constexpr TypeDecl kMap{
    .name = "map",
    .layoutName = "core::Map",
    .size = 32,
    .alignment = 8,
    .tail = 32,  // the tail covers the whole value: tail offset 0
    .properties = {{"sorted", "bool", 0, 0, kSortedDoc}},
    .methods = {
        // Size and emptiness.
        {"is_empty", "bool", {}, kIsEmptyDoc, "", kConstant},
        {"is_not_empty", "bool", {}, kIsNotEmptyDoc, "", kConstant},
        {"length", "uint32", {}, kLengthDoc, "", kConstant},
        {"clear", "void", {}, kClearDoc},
        // The key families, each over int64, uint64, string, baseobj and var keys.
        {"has_key", "bool", {{"int64", "key", "integer key to find"}}, kHasIntegerKeyDoc, "", kConstant},
        {"has_key", "bool", {{"uint64", "key", "unsigned integer key to find"}}, kHasUnsignedKeyDoc, "", kConstant},
        {"has_key", "bool", {{"string", "key", "string key to find"}}, kHasStringKeyDoc, "", kConstant},
        {"has_key", "bool", {{"baseobj", "key"}}, "", "", kConstant},
        {"has_key", "bool", {{"var", "key"}}, "", "", kConstant},
        {"remove_key", "bool", {{"int64", "key", "integer key to remove"}}, kRemoveIntegerKeyDoc},
        {"remove_key", "bool", {{"uint64", "key", "unsigned integer key to remove"}}, kRemoveUnsignedKeyDoc},
        {"remove_key", "bool", {{"string", "key", "string key to remove"}}, kRemoveStringKeyDoc},
        {"remove_key", "bool", {{"baseobj", "key"}}},
        {"remove_key", "bool", {{"var", "key"}}},
        {"[]", "var", {{"int64", "key"}}, "", "", kConstant | kOperator},
        {"[]", "var", {{"uint64", "key"}}, "", "", kConstant | kOperator},
        {"[]", "var", {{"string", "key"}}, "", "", kConstant | kOperator},
        {"[]", "var", {{"baseobj", "key"}}, "", "", kConstant | kOperator},
        {"[]", "var", {{"var", "key"}}, "", "", kConstant | kOperator},
        {"get", "var", {{"int64", "key"}}, "", "", kConstant},
        {"get", "var", {{"int64", "key"}, {"var", "default_value"}}, "", "", kConstant},
        {"get", "var", {{"uint64", "key"}}, "", "", kConstant},
        {"get", "var", {{"uint64", "key"}, {"var", "default_value"}}, "", "", kConstant},
        {"get", "var", {{"string", "key"}}, "", "", kConstant},
        {"get", "var", {{"string", "key"}, {"var", "default_value"}}, "", "", kConstant},
        {"get", "var", {{"baseobj", "key"}}, "", "", kConstant},
        {"get", "var", {{"baseobj", "key"}, {"var", "default_value"}}, "", "", kConstant},
        {"get", "var", {{"var", "key"}}, "", "", kConstant},
        {"get", "var", {{"var", "key"}, {"var", "default_value"}}, "", "", kConstant},
        {"[]", "void", {{"int64", "key"}, {"var", "value"}}, "", "", kOperator},
        {"[]", "void", {{"uint64", "key"}, {"var", "value"}}, "", "", kOperator},
        {"[]", "void", {{"string", "key"}, {"var", "value"}}, "", "", kOperator},
        {"[]", "void", {{"baseobj", "key"}, {"var", "value"}}, "", "", kOperator},
        {"[]", "void", {{"var", "key"}, {"var", "value"}}, "", "", kOperator},
        {"set", "void", {{"int64", "key"}, {"var", "value"}}},
        {"set", "void", {{"uint64", "key"}, {"var", "value"}}},
        {"set", "void", {{"string", "key"}, {"var", "value"}}},
        {"set", "void", {{"baseobj", "key"}, {"var", "value"}}},
        {"set", "void", {{"var", "key"}, {"var", "value"}}},
        // Keys, values and the walk from key to key.
        {"keys", "list", {}, "", "", kConstant},
        {"values", "list", {}, "", "", kConstant},
        {"first_key", "var", {}, "", "", kConstant},
        {"next_key", "var", {{"var", "key"}}, "", "", kConstant},
        {"previous_key", "var", {{"var", "key"}}, "", "", kConstant},
        {"last_key", "var", {}, "", "", kConstant},
        // Builders from text, joining and JSON.
        {"json_map", "map", {{"string", "json"}},
         "Calls :k:meth:`var::parse_json() <var::parse_json(string)>` and then converts\n**all** levels to maps.\n\n"
         "This method exists for backward compatibility.",
         "", kStatic},
        {"csv_map", "map", {{"string", "csv"}}, "The same as `csv_map(csv, true, true)`", "", kStatic},
        {"csv_map", "map", {{"string", "csv"}, {"bool", "use_header", kUseHeaderDoc}},
         "The same as `csv_map(csv, use_header, true)`", "", kStatic},
        {"csv_map", "map",
         {{"string", "csv"}, {"bool", "use_header", kUseHeaderDoc}, {"bool", "strict", kStrictRowsDoc}},
         "Calls :k:meth:`list::parse_csv() <list::parse_csv(string,bool)>` and converts both\n"
         "dimensions to maps (using numbers as keys for rows and either numbers or header entries as column\n"
         "keys depending on :code:`use_header` argument).\n\nThis method exists for backward compatibility.",
         "", kStatic},
        {"append", "void", {{"map", "another"}, {"bool", "keep"}}, kAppendKeepDoc},
        {"append", "void", {{"map", "another"}},
         "A shortcut to append(map, false).\n\nThe same as `a_map += another`\n\n"
         "Note: it will overwrite a value if a key already exists."},
        {"merge", "map", {{"map", "another"}, {"bool", "keep"}}, kMergeKeepDoc, "", kConstant},
        {"merge", "map", {{"map", "another"}}, "A shortcut to merge(map, false)", "", kConstant},
        {"to_json", "string", {}, KESTRO_TO_JSON_TEXT("map"), "", kConstant},
        {"to_json", "string", {{"int32", "indent_size", kIndentDoc}}, KESTRO_TO_JSON_INDENT_TEXT("map"), "",
         kConstant},
        {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}},
         KESTRO_TO_JSON_NEW_LINES_TEXT("map", "json_structures_default_human_readable"), "", kConstant},
        {"to_json", "string",
         {{"int32", "indent_size"},
          {"uint32", "new_lines"},
          {"uint32", "structures", KESTRO_TO_JSON_STRUCTURES_ARGUMENT_TEXT("map")}},
         KESTRO_TO_JSON_STRUCTURES_TEXT("map"), "", kConstant},
        {"to_json", "string",
         {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"},
          {"uint32", "invalid_keys", kInvalidKeysDoc}},
         KESTRO_TO_JSON_INVALID_KEYS_TEXT("map", " "), "", kConstant},
        {"to_json", "string",
         {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"}, {"uint32", "invalid_keys"},
          {"uint32", "spaces", kSpacesDoc}},
         KESTRO_TO_JSON_ALL_TEXT("map"), "", kConstant},
        // The iteration hooks that the language's loops call; scripts do not.
        {"reset_iterator", "void", {}, "", "", 0, nullptr, kPrivate},
        {"next_iterator", "void", {}, "", "", 0, nullptr, kPrivate},
        {"is_iterator_valid", "bool", {}, "", "", kConstant, nullptr, kPrivate},
        {"key_at_iterator", "var", {}, "", "", kConstant, nullptr, kPrivate},
        {"value_at_iterator", "var", {}, "", "", kConstant, nullptr, kPrivate},
        // Gone from the engine, kept so that calls get their notes.
        {"append", "void", {{"var", "value"}}, "", "in 3.3", kRemoved},
        {"xml_map", "map", {}, "", "in 4.15, use :k:class:`xml_node<xml_node>` utility type instead.",
         kConstant | kRemoved},
        // Creation, operators, assignment and construction from each source type, the default
        // constructor, the static maker and destruction.
        {"___new", "map", {}, "", "", kStatic},
        {"___delete", "void"},
        {"+", "map", {{"map"}}, "", "", kConstant | kOperator},
        {"==", "bool", {{"map"}}, "", "", kConstant | kOperator},
        {"!=", "bool", {{"map"}}, "", "", kConstant | kOperator},
        {"=", "void", {{"map"}}, "", "", kOperator},
        {"___constructor", "void", {{"map"}}},
        {"=", "void", {{"list"}}, "", "", kOperator},
        {"___constructor", "void", {{"list"}}},
        {"=", "void", {{"var"}}, "", "", kOperator},
        {"___constructor", "void", {{"var"}}},
        {"=", "void", {{"string"}}, "", "", kOperator},
        {"___constructor", "void", {{"string"}}},
        {"+=", "void", {{"map"}}, "", "", kOperator},
        {"~=", "bool", {{"map"}}, "", "", kConstant | kOperator},
        {"!~=", "bool", {{"map"}}, "", "", kConstant | kOperator},
        {"___convert", "bool", {}, "", "", kConstant},
        {"___constructor", "void"},
        {"map", "map", {}, "", "", kStatic},
        {"___destructor", "void"},
    },
    .documentation = kClassDoc,
};

}  // namespace

// Returns the same object on each call. It is a constant with static storage, so the reference
// stays valid for the whole run, there is nothing to free, and a call during static initialization
// already sees the full table.
const TypeDecl& mapTypeDeclaration() { return kMap; }

}  // namespace type_library
