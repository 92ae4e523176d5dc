// The declaration of the built-in value type `list`: a shared, copy-on-write sequence of `var`
// values, as rows of the declaration tables in registration order (element access and editing,
// text formats and JSON, then operators and the lifecycle members).
#include "compiler/type_library/list_declaration.h"

#include "compiler/object_model/items.h"
#include "compiler/type_library/container_texts.h"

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

constexpr TypeDecl kList{
    .name = "list",
    .layoutName = "core::List",
    .size = 16,
    .alignment = 8,
    .tail = 16,  // the tail covers the whole value: tail offset 0
    .methods = {
        // Size, membership and removal by value.
        {"is_empty", "bool", {}, kIsEmptyDoc, "", kConstant},
        {"is_not_empty", "bool", {}, kIsNotEmptyDoc, "", kConstant},
        {"length", "uint32", {}, kLengthDoc, "", kConstant},
        {"clear", "void", {}, kClearDoc},
        {"contains", "bool", {{"var", "value", "value to find"}}, kContainsDoc, "", kConstant},
        {"remove", "bool", {{"var", "value", "value to remove"}}, kRemoveDoc},
        {"remove_all", "uint32", {{"var", "value", "value to remove"}}, kRemoveAllDoc},
        {"remove_at", "void", {{"int32", "i"}}, kRemoveAtDoc},
        // Indexed reading and writing, signed then unsigned indices.
        {"[]", "var", {{"int32", "index"}}, "", "", kConstant | kOperator},
        {"get", "var", {{"int32", "index"}}, "", "", kConstant},
        {"[]", "void", {{"int32", "index"}, {"var", "value"}}, "", "", kOperator},
        {"set", "void", {{"int32", "index"}, {"var", "value"}}},
        {"[]", "var", {{"uint32", "index"}}, "", "", kConstant | kOperator},
        {"get", "var", {{"uint32", "index"}}, "", "", kConstant},
        {"[]", "void", {{"uint32", "index"}, {"var", "value"}}, "", "", kOperator},
        {"[]", "void", {{"var", "value"}}, "", "", kOperator},
        {"set", "void", {{"uint32", "index"}, {"var", "value"}}},
        // Both ends.
        {"append", "void", {{"var", "value"}}, kAppendDoc},
        {"append_list", "void", {{"list", "another"}}, kAppendListDoc},
        {"append_unique", "void", {{"var", "value"}},
         "Inserts value to the end of the list if it was not in the list.\n\nTime complexity: linear."},
        {"prepend", "void", {{"var", "value"}}, kPrependDoc},
        {"prepend_list", "void", {{"list", "another"}}, kPrependListDoc},
        {"prepend_unique", "void", {{"var", "value"}},
         "Inserts value at the beginning of the list if it was not in the list.\n\nTime complexity: linear."},
        {"take_first", "var", {}, kTakeFirstDoc},
        {"take_last", "var", {}, kTakeLastDoc},
        {"first", "var", {}, kFirstDoc, "", kConstant},
        {"last", "var", {}, kLastDoc, "", kConstant},
        {"remove_first", "void", {}, kRemoveFirstDoc},
        {"remove_last", "void", {}, kRemoveLastDoc},
        // Sublists and selections.
        {"left", "list", {{"uint32", "length"}}, "Returns the first `length` items from the list as a new list.", "",
         kConstant},
        {"right", "list", {{"uint32", "length"}}, "Returns the last `length` items from the list as a new list.", "",
         kConstant},
        {"chop", "list", {{"uint32", "length"}}, "Returns a new list without `length` last items.", "", kConstant},
        {"mid", "list", {{"int32", "pos"}}, kMidDoc, "", kConstant},
        {"mid", "list", {{"int32", "pos"}, {"uint32", "length"}}, kMidLengthDoc, "", kConstant},
        {"sublist", "list", {{"int32", "from_pos"}, {"int32", "to_pos"}}, kSublistDoc, "", kConstant},
        {"glob", "list", {{"string", "wildcard"}, {"bool", "case_sensitive"}}, kGlobCaseDoc, "", kConstant},
        {"glob", "list", {{"string", "wildcard"}}, kGlobDoc, "", kConstant},
        {"glob_regex", "list", {{"string", "regex"}, {"bool", "case_sensitive"}}, kGlobRegexCaseDoc, "", kConstant},
        {"glob_regex", "list", {{"string", "regex"}}, kGlobRegexDoc, "", kConstant},
        // Search in a sorted list, positions and reordering.
        {"lower_bound", "uint32", {{"var", "value"}}, kLowerBoundDoc, "", kConstant},
        {"upper_bound", "uint32", {{"var", "value"}}, kUpperBoundDoc, "", kConstant},
        {"take_at", "var", {{"int32", "n"}}, kTakeAtDoc},
        {"insert_at", "void", {{"var", "value", "value to insert"}, {"int32", "n"}}, kInsertAtDoc},
        {"insert_list_at", "void", {{"list", "value", "list to insert"}, {"int32", "n"}}, kInsertListAtDoc},
        {"move", "bool", {{"int32", "from"}, {"int32", "to"}}, kMoveDoc},
        {"insert_before", "void",
         {{"var", "value", "value to insert"}, {"var", "before", "insert before this value in the list"}}},
        {"insert_after", "void",
         {{"var", "value", "value to insert"}, {"var", "after", "insert after this value in the list"}}},
        {"shuffle", "void"},
        {"shuffled", "list", {}, "", "", kConstant},
        {"reverse", "void"},
        {"reversed", "list", {}, "", "", kConstant},
        {"index_of", "int32", {{"var", "value"}, {"int32", "from"}}, kIndexOfDoc, "", kConstant},
        {"index_of", "int32", {{"var", "value"}}, kIndexOfDoc, "", kConstant},
        // Joining, delimiter-separated text (a table as list[list]) and JSON.
        {"join", "string", {{"string", "joiner"}}, "", "", kConstant},
        {"join", "string", {}, "", "", kConstant},
        {"parse_csv", "list", {{"string", "values"}}, "The same as ``parse_csv(values, true)``", "", kStatic},
        {"parse_csv", "list", {{"string", "values"}, {"bool", "strict", kStrictRowsDoc}},
         "It parses Comma-separated values (csv).\n         \n"
         "It is equivalent to ``parse_dsv(values, \",\", strict)``",
         "", kStatic},
        {"parse_tsv", "list", {{"string", "values"}}, "The same as ``parse_tsv(values, true)``", "", kStatic},
        {"parse_tsv", "list", {{"string", "values"}, {"bool", "strict", kStrictRowsDoc}},
         "It parses Tab-separated values (tsv).\n         \n"
         "It is equivalent to ``parse_dsv(values, \"\t\", strict)``",
         "", kStatic},
        {"parse_dsv", "list", {{"string", "values"}, {"string", "field_delimiter", kFieldDelimiterDoc}},
         "The same as ``parse_dsv(values, field_delimiter, '\\r\\n', true)``", "", kStatic},
        {"parse_dsv", "list",
         {{"string", "values"},
          {"string", "field_delimiter", kFieldDelimiterDoc},
          {"string", "row_delimiter", kRowDelimiterDoc}},
         "The same as ``parse_dsv(values, field_delimiter, row_delimiter, true)``", "", kStatic},
        {"parse_dsv", "list",
         {{"string", "values"},
          {"string", "field_delimiter", kFieldDelimiterDoc},
          {"string", "row_delimiter", kRowDelimiterDoc},
          {"bool", "strict", kStrictRowsSpacedDoc}},
         "This function is a generalization of all parse_*sv functions.\n\n"
         "This whole family of functions parses a rectangular array of values separated by field and row\n"
         "delimiters from text to ``list[list]`` .",
         "", kStatic},
        {"generate_csv", "string", {}, "The same as ``generate_csv(true)``", "", kConstant},
        {"generate_csv", "string", {{"bool", "strict", kStrictRowsDoc}},
         "It generates Comma-separated values (csv).\n\nIt is equivalent to ``generate_dsv(\",\", strict)``", "",
         kConstant},
        {"generate_tsv", "string", {}, "The same as ``generate_tsv(true)``", "", kConstant},
        {"generate_tsv", "string", {{"bool", "strict", kStrictRowsDoc}},
         "It generates Tab-separated values (tsv).\n\nIt is equivalent to ``generate_dsv(\"\t\", strict)``", "",
         kConstant},
        {"generate_dsv", "string", {{"string", "field_delimiter", kGeneratedFieldDelimiterSpacedDoc}},
         "The same as ``generate_dsv(field_delimiter, '\\r\\n', true)``", "", kConstant},
        {"generate_dsv", "string",
         {{"string", "field_delimiter", kGeneratedFieldDelimiterDoc},
          {"string", "row_delimiter", kGeneratedRowDelimiterDoc}},
         "The same as ``generate_dsv(field_delimiter, row_delimiter, true)``", "", kConstant},
        {"generate_dsv", "string",
         {{"string", "field_delimiter", kGeneratedFieldDelimiterDoc},
          {"string", "row_delimiter", kGeneratedRowDelimiterDoc},
          {"bool", "strict", kStrictRowsDoc}},
         "This function is a generalization of all generate_*sv functions.\n\n"
         "This whole family of functions converts a rectangular array of values stored as ``list[list]`` to a \n"
         "text representation of values separated by field and row delimiters.",
         "", kConstant},
        {"to_json", "string", {}, KESTRO_TO_JSON_TEXT("list"), "", kConstant},
        {"to_json", "string", {{"int32", "indent_size", kIndentDoc}}, KESTRO_TO_JSON_INDENT_TEXT("list"), "",
         kConstant},
        {"to_json", "string", {{"int32", "indent_size"}, {"uint32", "new_lines", kNewLinesDoc}},
         KESTRO_TO_JSON_NEW_LINES_TEXT("list", "json_structures_default_human_readable"), "", kConstant},
        {"to_json", "string",
         {{"int32", "indent_size"},
          {"uint32", "new_lines"},
          {"uint32", "structures", KESTRO_TO_JSON_STRUCTURES_ARGUMENT_TEXT("list")}},
         KESTRO_TO_JSON_STRUCTURES_TEXT("list"), "", kConstant},
        {"to_json", "string",
         {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"},
          {"uint32", "invalid_keys", kInvalidKeysDoc}},
         KESTRO_TO_JSON_INVALID_KEYS_TEXT("list", " (in nested layers) "), "", kConstant},
        {"to_json", "string",
         {{"int32", "indent_size"}, {"uint32", "new_lines"}, {"uint32", "structures"}, {"uint32", "invalid_keys"},
          {"uint32", "spaces", kSpacesDoc}},
         KESTRO_TO_JSON_ALL_TEXT("list"), "", kConstant},
        // Creation, operators, assignment and construction from each source type, the default
        // constructor, the static maker and destruction.
        {"___new", "list", {}, "", "", kStatic},
        {"___delete", "void"},
        {"+", "list", {{"list"}}, "", "", kConstant | kOperator},
        {"==", "bool", {{"list"}}, "", "", kConstant | kOperator},
        {"!=", "bool", {{"list"}}, "", "", kConstant | kOperator},
        {"=", "void", {{"list"}}, "", "", kOperator},
        {"___constructor", "void", {{"list"}}},
        {"+=", "void", {{"list"}}, "", "", kOperator},
        {"+=", "void", {{"var"}}, "", "", kOperator},
        {"=", "void", {{"var"}}, "", "", kOperator},
        {"___constructor", "void", {{"var"}}},
        {"~=", "bool", {{"list"}}, "", "", kConstant | kOperator},
        {"!~=", "bool", {{"list"}}, "", "", kConstant | kOperator},
        {"___convert", "bool", {}, "", "", kConstant},
        {"___constructor", "void"},
        {"list", "list", {}, "", "", kStatic},
        {"___destructor", "void"},
    },
    .documentation = kClassDoc,
};

}  // namespace

const TypeDecl& listTypeDeclaration() { return kList; }

}  // namespace type_library
