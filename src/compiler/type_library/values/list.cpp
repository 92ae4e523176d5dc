// The declaration of the built-in value type `list`: a shared, copy-on-write sequence of `var`
// values, as rows of the declaration tables in registration order (element access and editing,
// text formats and JSON, then operators and the lifecycle members).
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/values/value_members.h"
#include "compiler/type_library/values/json_texts.h"

namespace type_library {
namespace {

constexpr const char kIsEmptyDoc[] =
    "Returns true if the list contains no items; otherwise returns false.\n\n"
    "example: ::\n\n list l\n expect_true(l.is_empty())\n l.append(1)\n expect_false(l.is_empty())";
constexpr const char kIsNotEmptyDoc[] =
    "Returns false if the list contains no items; otherwise returns true.\n\n"
    "example: ::\n\n list l\n expect_false(l.is_not_empty())\n l.append(1)\n expect_true(l.is_not_empty())";
constexpr const char kLengthDoc[] =
    "Returns the number of items in the list.\n\n"
    "example: ::\n\n list l = [ 1, 2, 3 ]\n expect_equal(3, l.length())";
constexpr const char kClearDoc[] =
    "Removes all items from the list.\n\n"
    "example: ::\n\n list l = [ 1, 2, 3 ]\n l.clear()\n expect_true(l.is_empty())";
constexpr const char kContainsDoc[] =
    "Returns true if the list contains an item with the specified value.\n\nTime complexity: linear.\n\n"
    "example: ::\n\n list l = [ 1, 'two' ]\n expect_true(l.contains('two'))\n expect_false(l.contains(3))";
constexpr const char kRemoveDoc[] =
    "Removes the first occurrence from the list with the specified value. Returns\n"
    "true if an item was found and removed.\n\nWorst case time complexity: linear.\n\n"
    "example: ::\n\n list l = [ 1, 2, 1 ]\n expect_true(l.remove(1))\n expect_equal([ 2, 1 ], l)";
constexpr const char kRemoveAllDoc[] =
    "Removes all occurrences from the list with the specified value. Returns the\n"
    "number of items removed.\n\nTime complexity: linear.\n\n"
    "example: ::\n\n list l = [ 1, 2, 1 ]\n expect_equal(2, l.remove_all(1))\n expect_equal([ 2 ], l)";
constexpr const char kRemoveAtDoc[] =
    "Removes the item at index position i.\n\n"
    "The index can be negative. In this case it is relative to the end of the list.\n\n"
    "example: ::\n\n list l = [ 1, 2, 3 ]\n l.remove_at(-1)\n expect_equal([ 1, 2 ], l)";
constexpr const char kAppendDoc[] =
    "Inserts value to the end of the list.\n\nTime complexity: constant.\n\n"
    "example: ::\n\n list l = [ 1 ]\n l.append(2)\n expect_equal([ 1, 2 ], l)\n\n"
    "If you append a list to a list this method appends the list as one item:\n\n"
    "example: ::\n\n list l = [ 1 ]\n l.append([ 2, 3 ])\n expect_equal(2, l.length())\n\n"
    "If you want to append elements of a list use :k:meth:`append_list <list.append_list>`";
constexpr const char kAppendListDoc[] =
    "Appends another list to the end of the list.\n\nTime complexity: constant.\n\n"
    "example: ::\n\n list l = [ 1 ]\n l.append_list([ 2, 3 ])\n expect_equal([ 1, 2, 3 ], l)\n\n"
    "If you want to append a list as one item use :k:meth:`append <list.append>`";
constexpr const char kPrependDoc[] =
    "Inserts value at the beginning of the list.\n\nTime complexity: constant.\n\n"
    "example: ::\n\n list l = [ 2 ]\n l.prepend(1)\n expect_equal([ 1, 2 ], l)\n\n"
    "If you prepend a list to a list this method prepends the list as one item:\n\n"
    "example: ::\n\n list l = [ 3 ]\n l.prepend([ 1, 2 ])\n expect_equal(2, l.length())\n\n"
    "If you want to prepend elements of a list use :k:meth:`prepend_list <list.prepend_list>`";
constexpr const char kPrependListDoc[] =
    "Prepends another list to the beginning of the list.\n\nTime complexity: constant.\n\n"
    "example: ::\n\n list l = [ 3 ]\n l.prepend_list([ 1, 2 ])\n expect_equal([ 1, 2, 3 ], l)\n\n"
    "If you want to prepend a list as one item use :k:meth:`prepend <list.prepend>`";
constexpr const char kTakeFirstDoc[] =
    "Removes the first item in the list and returns it.  This function assumes the\n"
    "list is not empty.  To avoid failure, call is_empty() before calling this\nfunction.\n\n"
    "Time complexity: constant.\n\n"
    "example: ::\n\n list l = [ 1, 2 ]\n expect_equal(1, l.take_first())\n expect_equal([ 2 ], l)";
constexpr const char kTakeLastDoc[] =
    "Removes the last item in the list and returns it.  This function assumes the\n"
    "list is not empty.  To avoid failure, call is_empty() before calling this\nfunction.\n\n"
    "Time complexity: constant.\n\n"
    "example: ::\n\n list l = [ 1, 2 ]\n expect_equal(2, l.take_last())\n expect_equal([ 1 ], l)";
constexpr const char kFirstDoc[] =
    "Returns the first item in the list.  This function assumes the list is not\n"
    "empty.  To avoid failure, call is_empty() before calling this function.\n\n"
    "example: ::\n\n list l = [ 1, 2 ]\n expect_equal(1, l.first())";
constexpr const char kLastDoc[] =
    "Returns the last item in the list.  This function assumes the list is not empty.\n"
    "To avoid failure, call is_empty() before calling this function.\n\n"
    "example: ::\n\n list l = [ 1, 2 ]\n expect_equal(2, l.last())";
constexpr const char kRemoveFirstDoc[] =
    "Removes the first item in the list.  The list must not be empty.  If the list\n"
    "can be empty, call is_empty() before calling this function.\n\n"
    "example: ::\n\n list l = [ 1, 2 ]\n l.remove_first()\n expect_equal([ 2 ], l)";
constexpr const char kRemoveLastDoc[] =
    "Removes the last item in the list.  The list must not be empty.  If the list can\n"
    "be empty, call is_empty() before calling this function.\n\n"
    "example: ::\n\n list l = [ 1, 2 ]\n l.remove_last()\n expect_equal([ 1 ], l)";
constexpr const char kMidDoc[] =
    "Returns a new list whose items are copied from list list, starting at position\n"
    "pos. All items starting from pos are copied.\n\n"
    "example: ::\n\n list l = [ 1, 2, 3, 4 ]\n expect_equal([ 3, 4 ], l.mid(2))";
constexpr const char kMidLengthDoc[] =
    "Returns a new list whose items are copied from this list, starting at position\n`pos`.\n\n"
    "If `pos+length` is bigger then list size, all items starting from `pos` are\n"
    "copied and the new list will contain less items then `length`.\n\n"
    "Earlier negative lengthes were allowed and even suggested for use, but it's\nnot the case any more.\n\n"
    "example: ::\n\n list l = [ 1, 2, 3, 4 ]\n expect_equal([ 2, 3 ], l.mid(1, 2))\n"
    " expect_equal([ 4 ], l.mid(3, 5))";
constexpr const char kSublistDoc[] =
    "Returns a new list whose items are copied from this list, between positions\nfrom_pos and to_pos.\n\n"
    "Any of the position arguments can be negative. In this case they are relative to the end of the list.\n\n"
    "If to_pos equals to 0 it means the end of the list.\n\n"
    "example: ::\n\n list l = [ 1, 2, 3, 4 ]\n expect_equal([ 2, 3 ], l.sublist(1, 3))\n"
    " expect_equal([ 3, 4 ], l.sublist(-2, 0))";
constexpr const char kGlobCaseDoc[] =
    "Returns a new list whose items match the wildcard.  Most useful for lists of strings or filenames.\n\n"
    "example: ::\n\n list l = [ 'a.png', 'B.PNG', 'c.txt' ]\n"
    " expect_equal([ 'a.png', 'B.PNG' ], l.glob('*.png', false))";
constexpr const char kGlobDoc[] =
    "Returns a new list whose items match the wildcard.  Most useful for lists of strings or filenames.\n\n"
    "example: ::\n\n list l = [ 'a.png', 'B.PNG', 'c.txt' ]\n expect_equal([ 'a.png' ], l.glob('*.png'))\n\n"
    "The same as ``.glob(wildcard, true)``";
constexpr const char kGlobRegexCaseDoc[] =
    "Returns a new list whose items match the regular expression.  Most useful for lists of strings or "
    "filenames.\n\n"
    "example: ::\n\n list l = [ 'a.png', 'B.PNG', 'c.txt' ]\n"
    " expect_equal([ 'a.png', 'B.PNG' ], l.glob_regex('\\\\.png$', false))";
constexpr const char kGlobRegexDoc[] =
    "Returns a new list whose items match the regular expression.  Most useful for lists of strings or "
    "filenames.\n\n"
    "example: ::\n\n list l = [ 'a.png', 'B.PNG', 'c.txt' ]\n"
    " expect_equal([ 'a.png' ], l.glob_regex('\\\\.png$'))\n\n"
    "The same as ``.glob_regex(regex, true)``";
constexpr const char kLowerBoundDoc[] =
    "Returns index of the first element greater than or equal to value,\n"
    "or :k:meth:`length()<list.length>` if no such element is found.  Assumes list is sorted.\n\n"
    "example: ::\n\n list l = [ 1, 3, 3, 5 ]\n expect_equal(1, l.lower_bound(3))\n"
    " expect_equal(4, l.lower_bound(6))";
constexpr const char kUpperBoundDoc[] =
    "Returns index of the first element greater than value,\n"
    "or :k:meth:`length()<list.length>` if no such element is found.  Assumes list is sorted.\n\n"
    "example: ::\n\n list l = [ 1, 3, 3, 5 ]\n expect_equal(3, l.upper_bound(3))\n"
    " expect_equal(4, l.upper_bound(5))";
constexpr const char kTakeAtDoc[] =
    "Removes the nth item in the list and returns it.  This function assumes the\n"
    "list is not empty.  To avoid failure, call is_empty() before calling this\nfunction.\n\n"
    "example: ::\n\n list l = [ 1, 2, 3 ]\n expect_equal(2, l.take_at(1))\n expect_equal([ 1, 3 ], l)";
constexpr const char kInsertAtDoc[] =
    "Inserts value before the nth item in the list.  If n is greater than the length\n"
    "of the list the element gets appended to the list.\n\nWorst case time complexity: linear.\n\n"
    "example: ::\n\n list l = [ 1, 3 ]\n l.insert_at(2, 1)\n expect_equal([ 1, 2, 3 ], l)\n\n"
    "If you insert a list to a list this method inserts the list as one item:\n\n"
    "example: ::\n\n list l = [ 1, 4 ]\n l.insert_at([ 2, 3 ], 1)\n expect_equal(3, l.length())\n\n"
    "If you want to insert elements of a list use :k:meth:`insert_list_at <list.insert_list_at>`";
constexpr const char kInsertListAtDoc[] =
    "Inserts list before the nth item in the list.  If n is greater than the length\n"
    "of the list the element gets appended to the list.\n\nWorst case time complexity: linear.\n\n"
    "example: ::\n\n list l = [ 1, 4 ]\n l.insert_list_at([ 2, 3 ], 1)\n expect_equal([ 1, 2, 3, 4 ], l)\n\n"
    "If you want to insert a list as one item use :k:meth:`insert_at <list.insert_at>`";
constexpr const char kMoveDoc[] =
    "Moves a value at position 'from' and inserts to just before position 'to'.\n"
    "Returns true if successful, false otherwise.\n\n"
    "example: ::\n\n list l = [ 1, 2, 3 ]\n expect_true(l.move(0, 2))\n expect_equal([ 2, 1, 3 ], l)";
constexpr const char kIndexOfDoc[] =
    "Returns the index of the first instance of value in the list, or -1 if not found.";

// The delimiter-separated text families: argument texts.
constexpr const char kStrictRowsSpacedDoc[] =
    "If set to true additional check is performed: Each row should contain \nthe same number of items";
constexpr const char kFieldDelimiterDoc[] =
    "It should contain 1 or 2 ASCII characters which describe a field\n"
    "separator: the first character is the separator itself, the optional second character is the field\npadding";
constexpr const char kRowDelimiterDoc[] =
    "should contain 1 or 2 ASCII characters which describe a row separator:\n"
    "In case of 1 character it's the separator itself, in case of 2 characters, the first one is an\n"
    "optional row separator prefix (e.g. for row = `\\r\\n` a valid row separators are `\\r\\n` and\n`\\n`)";
constexpr const char kGeneratedFieldDelimiterSpacedDoc[] =
    "Should contain 1 ASCII character: the delimiter itself, no paddings are \ngenerated";
constexpr const char kGeneratedFieldDelimiterDoc[] =
    "Should contain 1 ASCII character: the delimiter itself, no paddings are\ngenerated";
constexpr const char kGeneratedRowDelimiterDoc[] = "It should contain 1 or 2 ASCII characters for a row separator";

constexpr const char kClassDoc[] =
    "The **list** utility type is a generic container class.  It stores lists of\n"
    "values and provides fast index-based access as well as fast insertions and\nremovals.\n\n"
    "A list uses 0-based indexes. To access the item at a particular index position\n"
    "an operator [] or method :k:meth:`get<list.get>` can be used.\n\n"
    "Inserting and removing items at either ends of the list is very fast (constant\ntime in most cases).\n\n"
    "Lists are Copy-On-Write, so it's relatively cheap to copy them, pass to and from a method.\n\n"
    "Lists can be declared as a literal:\n\n"
    "   .. sourcecode:: kestro\n\n      list my_list = [ 1, true, 3.3, 'foo' ]\n\n"
    "Lists can have their value specialized:\n\n"
    "   .. sourcecode:: kestro\n\n      list[string] list_of_strings\n\n      list[int] list_of_integers\n\n"
    "These specialized lists can be passed to methods and returned as any other type:\n\n"
    "   .. sourcecode:: kestro\n\n"
    "      method do_stuff(list[string] arg) returns list[string]\n         // ...\n      end\n\n"
    "They still can contain any values (:code:`var`), but when a value is extracted using index\n"
    "operator (:code:`[]`) then it's cast to the specified type.\n\n"
    "The method :k:meth:`get<list.get>` allows to extract value as is.\n\n"
    "It is possible to declare multidimensional mixed containers:\n\n"
    "   .. sourcecode:: kestro\n\n      list[map[string]] it_is_a_list_of_maps_of_strings\n\n"
    ".. seealso:: :ref:`Containers <containers>` in Kestro language\n\n"
    "example: ::\n\n list[string] names\n names.append(42)\n string first = names[0]\n"
    " expect_equal('42', first)\n expect_equal(42, names.get(0))\n expect_equal(1, names.length())\n\n"
    "example: ::\n\n class point\n    int x\n end\n\n list[point] points\n points.append(point.create())\n"
    " points.append(point.create())\n point first = points[0]\n expect_equal(0, first.x)\n"
    " expect_equal(2, points.length())\n\n"
    "Methods and operators that work on variants may be used.\n\n"
    "example: ::\n\n list l = [ 3, 1, 2 ]\n var v = l\n expect_equal(3, v.length())\n"
    " expect_equal('[3, 1, 2]', string(v))\n expect_true(v == l)\n\n"
    ":code:`==`\n\n"
    "Returns true if the two lists are equal to each other; otherwise returns false.\n"
    "Two lists are considered equal if they contain the same values in the same\norder.\n\n"
    "example: ::\n\n list a = [ 1, 2 ]\n list b = [ 1, 2 ]\n expect_true(a == b)\n expect_false(a == [ 2, 1 ])\n\n"
    ":code:`!=`\n\n"
    "Returns true if the two lists are not equal to each other; otherwise returns\n"
    "false.  Two lists are considered equal if they contain the same values in the\nsame order.\n\n"
    "example: ::\n\n list a = [ 1, 2 ]\n list b = [ 2, 1 ]\n expect_true(a != b)\n expect_false(a != [ 1, 2 ])\n\n"
    ":code:`+`\n\n"
    "Returns a new list that contains all the items in list a, followed by all the\nitems in list b.\n\n"
    "example: ::\n\n list a = [ 1, 2 ]\n list b = [ 3 ]\n expect_equal([ 1, 2, 3 ], a + b)\n"
    " expect_equal([ 1, 2 ], a)\n expect_equal([ 3 ], b)\n\n"
    ":code:`+=`\n\n"
    "Appends the items of the list a to this.\n\n"
    "example: ::\n\n list l = [ 1 ]\n list a = [ 2, 3 ]\n l += a\n expect_equal([ 1, 2, 3 ], l)\n\n"
    ":code:`+=`\n\n"
    "Appends a value to the list.\n\n"
    "example: ::\n\n list l = [ 1 ]\n l += 22\n expect_equal([ 1, 22 ], l)\n"
    " expect_equal(2, l.length())";

constexpr MethodDecl kListOwnMethods[] = {
    // Size, membership and removal by value.
    {.name = "is_empty", .result = "bool", .documentation = kIsEmptyDoc, .attributes = kConstant},
    {.name = "is_not_empty", .result = "bool", .documentation = kIsNotEmptyDoc, .attributes = kConstant},
    {.name = "length", .result = "uint32", .documentation = kLengthDoc, .attributes = kConstant},
    {.name = "clear", .result = "void", .documentation = kClearDoc},
    {.name = "contains", .result = "bool", .arguments = {{"var", "value", "value to find"}}, .documentation = kContainsDoc, .attributes = kConstant},
    {.name = "remove", .result = "bool", .arguments = {{"var", "value", "value to remove"}}, .documentation = kRemoveDoc},
    {.name = "remove_all", .result = "uint32", .arguments = {{"var", "value", "value to remove"}}, .documentation = kRemoveAllDoc},
    {.name = "remove_at", .result = "void", .arguments = {{"int32", "i"}}, .documentation = kRemoveAtDoc},
    // Indexed reading and writing, signed then unsigned indices.
    {.name = "[]", .result = "var", .arguments = {{"int32", "index"}}, .attributes = kConstantOperator},
    {.name = "get", .result = "var", .arguments = {{"int32", "index"}}, .attributes = kConstant},
    {.name = "[]", .result = "void", .arguments = {{"int32", "index"}, {"var", "value"}}, .attributes = kOperator},
    {.name = "set", .result = "void", .arguments = {{"int32", "index"}, {"var", "value"}}},
    {.name = "[]", .result = "var", .arguments = {{"uint32", "index"}}, .attributes = kConstantOperator},
    {.name = "get", .result = "var", .arguments = {{"uint32", "index"}}, .attributes = kConstant},
    {.name = "[]", .result = "void", .arguments = {{"uint32", "index"}, {"var", "value"}}, .attributes = kOperator},
    {.name = "[]", .result = "void", .arguments = {{"var", "value"}}, .attributes = kOperator},
    {.name = "set", .result = "void", .arguments = {{"uint32", "index"}, {"var", "value"}}},
    // Both ends.
    {.name = "append", .result = "void", .arguments = {{"var", "value"}}, .documentation = kAppendDoc},
    {.name = "append_list", .result = "void", .arguments = {{"list", "another"}}, .documentation = kAppendListDoc},
    {.name = "append_unique", .result = "void", .arguments = {{"var", "value"}},
     .documentation = "Inserts value to the end of the list if it was not in the list.\n\nTime complexity: linear."},
    {.name = "prepend", .result = "void", .arguments = {{"var", "value"}}, .documentation = kPrependDoc},
    {.name = "prepend_list", .result = "void", .arguments = {{"list", "another"}}, .documentation = kPrependListDoc},
    {.name = "prepend_unique", .result = "void", .arguments = {{"var", "value"}},
     .documentation = "Inserts value at the beginning of the list if it was not in the list.\n\nTime complexity: linear."},
    {.name = "take_first", .result = "var", .documentation = kTakeFirstDoc},
    {.name = "take_last", .result = "var", .documentation = kTakeLastDoc},
    {.name = "first", .result = "var", .documentation = kFirstDoc, .attributes = kConstant},
    {.name = "last", .result = "var", .documentation = kLastDoc, .attributes = kConstant},
    {.name = "remove_first", .result = "void", .documentation = kRemoveFirstDoc},
    {.name = "remove_last", .result = "void", .documentation = kRemoveLastDoc},
    // Sublists and selections.
    {.name = "left", .result = "list", .arguments = {{"uint32", "length"}}, .documentation = "Returns the first `length` items from the list as a new list.",
     .attributes = kConstant},
    {.name = "right", .result = "list", .arguments = {{"uint32", "length"}}, .documentation = "Returns the last `length` items from the list as a new list.",
     .attributes = kConstant},
    {.name = "chop", .result = "list", .arguments = {{"uint32", "length"}}, .documentation = "Returns a new list without `length` last items.", .attributes = kConstant},
    {.name = "mid", .result = "list", .arguments = {{"int32", "pos"}}, .documentation = kMidDoc, .attributes = kConstant},
    {.name = "mid", .result = "list", .arguments = {{"int32", "pos"}, {"uint32", "length"}}, .documentation = kMidLengthDoc, .attributes = kConstant},
    {.name = "sublist", .result = "list", .arguments = {{"int32", "from_pos"}, {"int32", "to_pos"}}, .documentation = kSublistDoc, .attributes = kConstant},
    {.name = "glob", .result = "list", .arguments = {{"string", "wildcard"}, {"bool", "case_sensitive"}}, .documentation = kGlobCaseDoc, .attributes = kConstant},
    {.name = "glob", .result = "list", .arguments = {{"string", "wildcard"}}, .documentation = kGlobDoc, .attributes = kConstant},
    {.name = "glob_regex", .result = "list", .arguments = {{"string", "regex"}, {"bool", "case_sensitive"}}, .documentation = kGlobRegexCaseDoc, .attributes = kConstant},
    {.name = "glob_regex", .result = "list", .arguments = {{"string", "regex"}}, .documentation = kGlobRegexDoc, .attributes = kConstant},
    // Search in a sorted list, positions and reordering.
    {.name = "lower_bound", .result = "uint32", .arguments = {{"var", "value"}}, .documentation = kLowerBoundDoc, .attributes = kConstant},
    {.name = "upper_bound", .result = "uint32", .arguments = {{"var", "value"}}, .documentation = kUpperBoundDoc, .attributes = kConstant},
    {.name = "take_at", .result = "var", .arguments = {{"int32", "n"}}, .documentation = kTakeAtDoc},
    {.name = "insert_at", .result = "void", .arguments = {{"var", "value", "value to insert"}, {"int32", "n"}}, .documentation = kInsertAtDoc},
    {.name = "insert_list_at", .result = "void", .arguments = {{"list", "value", "list to insert"}, {"int32", "n"}}, .documentation = kInsertListAtDoc},
    {.name = "move", .result = "bool", .arguments = {{"int32", "from"}, {"int32", "to"}}, .documentation = kMoveDoc},
    {.name = "insert_before", .result = "void",
     .arguments = {{"var", "value", "value to insert"}, {"var", "before", "insert before this value in the list"}}},
    {.name = "insert_after", .result = "void",
     .arguments = {{"var", "value", "value to insert"}, {"var", "after", "insert after this value in the list"}}},
    {.name = "shuffle", .result = "void"},
    {.name = "shuffled", .result = "list", .attributes = kConstant},
    {.name = "reverse", .result = "void"},
    {.name = "reversed", .result = "list", .attributes = kConstant},
    {.name = "index_of", .result = "int32", .arguments = {{"var", "value"}, {"int32", "from"}}, .documentation = kIndexOfDoc, .attributes = kConstant},
    {.name = "index_of", .result = "int32", .arguments = {{"var", "value"}}, .documentation = kIndexOfDoc, .attributes = kConstant},
    // Joining, delimiter-separated text (a table as list[list]) and JSON.
    {.name = "join", .result = "string", .arguments = {{"string", "joiner"}}, .attributes = kConstant},
    {.name = "join", .result = "string", .attributes = kConstant},
    {.name = "parse_csv", .result = "list", .arguments = {{"string", "values"}}, .documentation = "The same as ``parse_csv(values, true)``", .attributes = kStatic},
    {.name = "parse_csv", .result = "list", .arguments = {{"string", "values"}, {"bool", "strict", kStrictRowsDoc}},
     .documentation = "It parses Comma-separated values (csv).\n         \n"
     "It is equivalent to ``parse_dsv(values, \",\", strict)``", .attributes = kStatic},
    {.name = "parse_tsv", .result = "list", .arguments = {{"string", "values"}}, .documentation = "The same as ``parse_tsv(values, true)``", .attributes = kStatic},
    {.name = "parse_tsv", .result = "list", .arguments = {{"string", "values"}, {"bool", "strict", kStrictRowsDoc}},
     .documentation = "It parses Tab-separated values (tsv).\n         \n"
     "It is equivalent to ``parse_dsv(values, \"\t\", strict)``", .attributes = kStatic},
    {.name = "parse_dsv", .result = "list", .arguments = {{"string", "values"}, {"string", "field_delimiter", kFieldDelimiterDoc}},
     .documentation = "The same as ``parse_dsv(values, field_delimiter, '\\r\\n', true)``", .attributes = kStatic},
    {.name = "parse_dsv", .result = "list",
     .arguments = {{"string", "values"},
      {"string", "field_delimiter", kFieldDelimiterDoc},
      {"string", "row_delimiter", kRowDelimiterDoc}},
     .documentation = "The same as ``parse_dsv(values, field_delimiter, row_delimiter, true)``", .attributes = kStatic},
    {.name = "parse_dsv", .result = "list",
     .arguments = {{"string", "values"},
      {"string", "field_delimiter", kFieldDelimiterDoc},
      {"string", "row_delimiter", kRowDelimiterDoc},
      {"bool", "strict", kStrictRowsSpacedDoc}},
     .documentation = "This function is a generalization of all parse_*sv functions.\n\n"
     "This whole family of functions parses a rectangular array of values separated by field and row\n"
     "delimiters from text to ``list[list]`` .", .attributes = kStatic},
    {.name = "generate_csv", .result = "string", .documentation = "The same as ``generate_csv(true)``", .attributes = kConstant},
    {.name = "generate_csv", .result = "string", .arguments = {{"bool", "strict", kStrictRowsDoc}},
     .documentation = "It generates Comma-separated values (csv).\n\nIt is equivalent to ``generate_dsv(\",\", strict)``",
     .attributes = kConstant},
    {.name = "generate_tsv", .result = "string", .documentation = "The same as ``generate_tsv(true)``", .attributes = kConstant},
    {.name = "generate_tsv", .result = "string", .arguments = {{"bool", "strict", kStrictRowsDoc}},
     .documentation = "It generates Tab-separated values (tsv).\n\nIt is equivalent to ``generate_dsv(\"\t\", strict)``",
     .attributes = kConstant},
    {.name = "generate_dsv", .result = "string", .arguments = {{"string", "field_delimiter", kGeneratedFieldDelimiterSpacedDoc}},
     .documentation = "The same as ``generate_dsv(field_delimiter, '\\r\\n', true)``", .attributes = kConstant},
    {.name = "generate_dsv", .result = "string",
     .arguments = {{"string", "field_delimiter", kGeneratedFieldDelimiterDoc},
      {"string", "row_delimiter", kGeneratedRowDelimiterDoc}},
     .documentation = "The same as ``generate_dsv(field_delimiter, row_delimiter, true)``", .attributes = kConstant},
    {.name = "generate_dsv", .result = "string",
     .arguments = {{"string", "field_delimiter", kGeneratedFieldDelimiterDoc},
      {"string", "row_delimiter", kGeneratedRowDelimiterDoc},
      {"bool", "strict", kStrictRowsDoc}},
     .documentation = "This function is a generalization of all generate_*sv functions.\n\n"
     "This whole family of functions converts a rectangular array of values stored as ``list[list]`` to a \n"
     "text representation of values separated by field and row delimiters.", .attributes = kConstant},
    {.name = "to_json", .result = "string", .documentation = KESTRO_TO_JSON_TEXT("list"), .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size", kIndentDoc}}, .documentation = KESTRO_TO_JSON_INDENT_TEXT("list"),
     .attributes = kConstant},
    {.name = "to_json", .result = "string", .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}},
     .documentation = KESTRO_TO_JSON_NEW_LINES_TEXT("list", "json_structures_default_human_readable"), .attributes = kConstant},
    {.name = "to_json", .result = "string",
     .arguments = {{"int32", "indent_size"},
      {"uint32", "new_lines"},
      {"uint32", "structures", KESTRO_TO_JSON_STRUCTURES_ARGUMENT_TEXT("list")}},
     .documentation = KESTRO_TO_JSON_STRUCTURES_TEXT("list"), .attributes = kConstant},
    {.name = "to_json", .result = "string",
     .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"},
      {"uint32", "invalid_keys", kInvalidKeysDoc}},
     .documentation = KESTRO_TO_JSON_INVALID_KEYS_TEXT("list", " (in nested layers) "), .attributes = kConstant},
    {.name = "to_json", .result = "string",
     .arguments = {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"}, {"uint32", "invalid_keys"},
      {"uint32", "spaces", kSpacesDoc}},
     .documentation = KESTRO_TO_JSON_ALL_TEXT("list"), .attributes = kConstant},
    // Creation, operators, assignment and construction from each source type, the default
    // constructor, the static maker and destruction.
};

constexpr auto kListMethods = joinRows(kListOwnMethods, kValueMaking<"list">,
                                       kOperators<"list", "list", kConstantOperator, "+">, kEquality<"list">,
                                       kAssignAndConstruct<"list">,
                                       kOperatorOver<"+=", "void", kOperator, "list", "var">,
                                       kAssignAndConstruct<"var">, kApproxEquality<"list">, kConversion<"bool">,
                                       kValueEnd<"list">);

constexpr TypeDecl kList{
    .name = "list",
    .size = 16,
    .alignment = 8,
    .tail = 16,  // the tail covers the whole value: tail offset 0
    .methods = kListMethods,
    .documentation = kClassDoc,
};

}  // namespace

constexpr std::span<const TypeDecl> units::list{&kList, 1};

}  // namespace type_library
