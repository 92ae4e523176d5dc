// The declaration of the built-in value type `string`: its layout, its constants (number bases
// and formats, text-boundary rules, JSON output options) and its methods, operators and
// conversions, as rows of the declaration tables in registration order.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/values/value_members.h"

namespace type_library {
namespace {

// Attached to the type itself through `kString.documentation`. The list of modifying members is
// repeated in `kClearDoc`, `kSetOperatorDoc` and `kSetDoc`, where each names the other three, so a
// further modifying method means changing all four texts. The adjacent literals join into one
// string, which is why each line carries its own line break.
constexpr const char kClassDoc[] =
    "This implementation of String class uses Copy-On-Write shared storage.\n"
    "Copies of a string share one content until one of them is modified; the content is stored as UTF-8 text.\n"
    "\n"
    ".. attention::\n"
    "\n"
    "   Every index and every length counts bytes, not Unicode codepoints. Only an index that points at\n"
    "   the first byte of a UTF-8 character is valid. Use :k:meth:`get_index()<string.get_index>`,\n"
    "   :k:meth:`get_next_index()<string.get_next_index>` and\n"
    "   :k:meth:`get_range_length()<string.get_range_length>` to move an index to a valid position;\n"
    "   most methods make their indexes valid themselves.\n"
    "\n"
    "Lengths are unsigned. Indexes are signed, and a negative index counts from the end of the string.\n"
    "What the index 0 means depends on the method: the beginning or the end of the string.\n"
    "\n"
    ".. note::\n"
    "\n"
    "   Almost every method leaves the string unchanged and returns a changed copy. The exceptions are\n"
    "   :k:meth:`clear()<string.clear>`, :k:meth:`set()<string.set>`, the setting\n"
    "   :k:meth:`operator []<string.operator_brackets(int32,uint32)>` and\n"
    "   :k:meth:`operator +=<string.operator +=>`.\n"
    "\n"
    "A conversion from text to an integer detects the base from a prefix: \"0b\" or \"0B\" for base 2,\n"
    "\"0o\" or \"0O\" for base 8, \"0x\" or \"0X\" for base 16, anything else is base 10. A leading 0 alone\n"
    "does not mean base 8.\n"
    "\n"
    "Indexes that a method returns are valid positions already, so they can be passed to other\n"
    "methods unchanged; every length it returns counts bytes, too.";

// Describes the `args` of the variadic `format`; the list form has no such text. The type of the
// first element decides how the second is read, because the numbers overlap: 2 is both `base2` and
// `scientific`. Example for an integer: [5, string::base2, 8] pads the digits 101 to eight places
// and then puts the prefix in front, giving 0b00000101, as the padding length counts neither
// prefix nor sign.
constexpr const char kArgsDoc[] =
    "If an argument is NOT a list it is converted to a string\n"
    "\n"
    "If an argument is a list, the behaviour depends on the type of its first element. An empty list\n"
    "prints a warning.\n"
    "\n"
    "If the first element is a number, integral or floating point, the rest of the list holds optional\n"
    "arguments that describe how the number is formatted.\n"
    "\n"
    "For an integer the optional elements are, in order:\n"
    "\n"
    "* a uint32 base: one of :k:const:`base2<string::base2>`, :k:const:`base8<string::base8>`,\n"
    "  :k:const:`base10<string::base10>`, :k:const:`base16<string::base16>`,\n"
    "  :k:const:`binary<string::binary>`, :k:const:`octal<string::octal>`,\n"
    "  :k:const:`decimal<string::decimal>`, :k:const:`hexadecimal<string::hexadecimal>` or\n"
    "  :k:const:`hex<string::hex>`; decimal by default;\n"
    "* a uint64 padding length: when not zero, the result without the base prefix and the sign is at\n"
    "  least that long, padded with leading zeroes; 0 by default;\n"
    "* a bool base prefix: when false, the prefix (\"0b\", \"0o\" or \"0x\"; decimal has none) is left out;\n"
    "  true by default.\n"
    "\n"
    "For a floating-point number the optional elements are, in order:\n"
    "\n"
    "* a uint32 format: one of :k:const:`default_fp<string::default_fp>`,\n"
    "  :k:const:`fixed<string::fixed>` (the former 'f' designator),\n"
    "  :k:const:`scientific<string::scientific>` or :k:const:`exponential<string::exponential>` (the\n"
    "  former 'e'); default_fp by default;\n"
    "* a uint64 precision: digits10 of real32 or real64 by default. The value 0 can yield different\n"
    "  results on different platforms.";
// The sample value checks by hand: 0xbc = 188 and 188 * 65536 = 12320768, 0x614e = 24910, and the
// sum is 12345678. The argument is 64 bits wide, so the result has at most 16 digits. `format`
// with a base, a padding length and the prefix switch covers the cases where a fixed width is
// needed.
constexpr const char kToHexDoc[] =
    "Converts 64-bit unsigned integer number to a string as a hexadecimal representation.\n"
    "Digits are lower case, with no base prefix and no leading zeroes.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " expect_equal('bc614e', string.to_hex(12345678))";
// The two words are a fixed pair that `to_bool` reads back: "false" is one of the words it treats
// as false, and "true" falls under its general rule. Changing either word here would break that
// round trip.
constexpr const char kFromBoolDoc[] =
    "Creates the string \"true\" or \"false\" depending on the argument value.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " expect_equal('true', string.from_bool(true))\n"
    " expect_equal('false', string.from_bool(false))";
// There is no list of words for true: 'on' and 'YES' come out true because they match none of the
// false cases, and so does 'empty', which is a word and not an empty string. '-1' is true because
// its number is not 0. A new word for false would silently change the result for scripts that
// already use it.
constexpr const char kToBoolDoc[] =
    "Returns false if the string is \"false\", \"off\", \"no\", empty,\n"
    "or its value converted to an integer is 0 or converted to a double is 0.0;\n"
    "otherwise returns true.\n"
    "\n"
    "Case does not matter.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " expect_false(''.to_bool())\n"
    " expect_false('fALSe'.to_bool())\n"
    " expect_false('OFF'.to_bool())\n"
    " expect_false('no'.to_bool())\n"
    " expect_false('0'.to_bool())\n"
    " expect_true('value'.to_bool())\n"
    " expect_true('empty'.to_bool())\n"
    " expect_true('True'.to_bool())\n"
    " expect_true('on'.to_bool())\n"
    " expect_true('YES'.to_bool())\n"
    " expect_true('1'.to_bool())\n"
    " expect_true('-1'.to_bool())";
// The example walks through four states: a new string, an assigned empty one, one with content and
// a cleared one. The first, second and fourth count as empty, so a string that was never assigned
// needs no separate test. The operator `!` in `kStringNot` answers the same question.
constexpr const char kIsEmptyDoc[] =
    "Returns true if the string has no characters; otherwise returns false.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_true(s.is_empty())\n"
    " expect_false(s.is_not_empty())\n"
    " s = ''\n"
    " expect_true(s.is_empty())\n"
    " expect_false(s.is_not_empty())\n"
    " s = 'abc'\n"
    " expect_false(s.is_empty())\n"
    " expect_true(s.is_not_empty())\n"
    " s.clear()\n"
    " expect_true(s.is_empty())\n"
    " expect_false(s.is_not_empty())";
// The example is the same as in `kIsEmptyDoc`, since the two methods give opposite answers in each
// of its states. Keep both blocks alike when one is edited.
constexpr const char kIsNotEmptyDoc[] =
    "Returns false if the string has no characters; otherwise returns true.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_true(s.is_empty())\n"
    " expect_false(s.is_not_empty())\n"
    " s = ''\n"
    " expect_true(s.is_empty())\n"
    " expect_false(s.is_not_empty())\n"
    " s = 'abc'\n"
    " expect_false(s.is_empty())\n"
    " expect_true(s.is_not_empty())\n"
    " s.clear()\n"
    " expect_true(s.is_empty())\n"
    " expect_false(s.is_not_empty())";
// For 'aのz' the length is 1 + 3 + 1 = 5, while `count_codepoints()` gives 3. The byte count is the
// one that fits the index methods: it is the position just after the last character, and the loop
// in `kAdvanceIndexDoc` stops on it.
constexpr const char kLengthDoc[] =
    "Returns the length of the string in bytes.\n"
    "\n"
    ".. note::\n"
    "\n"
    "   It has constant O(1) time complexity.\n"
    "\n"
    ".. attention::\n"
    "\n"
    "   The result is not the number of characters or Unicode codepoints; use\n"
    "   :k:meth:`count_codepoints()<string.count_codepoints>` for the number of codepoints.\n"
    "\n"
    ".. admonition:: See also\n"
    "\n"
    "   :k:meth:`is_empty()<string.is_empty>`, :k:meth:`count_codepoints()<string.count_codepoints>`";
// The matching row has no `kConstant` and a void result, which is how the table shows a method
// that works on the string itself. The list of the other modifying members must agree with the one
// in `kClassDoc`.
constexpr const char kClearDoc[] =
    "Clears the string\n"
    "\n"
    ".. attention::\n"
    "\n"
    "   This method modifies the string content.\n"
    "\n"
    ".. note::\n"
    "\n"
    "   This is one of the few methods that modify the string instead of returning a modified copy;\n"
    "   the others are :k:meth:`set()<string.set>`, the setting :k:meth:`operator []<string.operator_brackets(int32,uint32)>` and :k:meth:`operator +=<string.operator +=>`.";
constexpr const char kCountCodepointsDoc[] =
    "Returns the number of Unicode codepoints in the string.\n"
    "\n"
    ".. note::\n"
    "\n"
    "   The count takes linear O(n) time when it was not requested since the last modification of\n"
    "   the string; the result is cached, so later calls take constant O(1) time until the string is\n"
    "   modified.\n"
    "\n"
    ".. attention::\n"
    "\n"
    "   This method is of little use in practice: all other methods use indexes and lengths in bytes,\n"
    "   not codepoints, and codepoints do not correspond one-to-one to glyphs, since diacritical marks\n"
    "   are often separate codepoints that form a glyph only with the main character.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'є\u0301'\n"
    " expect_equal(2, s.count_codepoints())";
// In the example the index runs 0, 1, 2, 3 and the loop ends when it equals the length. The test
// with != works because advancing past the last character lands exactly on the length. A delta of
// 0 does not move to another character but pulls an index in the middle of one back to its start.
constexpr const char kAdvanceIndexDoc[] =
    "Advances index forward (positive delta) or\n"
    "backwards (negative delta) by delta number of codepoints.\n"
    "\n"
    "If base_index points into the middle of a long character (surrogate pair),\n"
    "advance_index(base_index, 0) returns the index of the first item in the pair.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'abc'\n"
    " int32 i = 0\n"
    " while i != s.length()\n"
    "     uint32 c = s.at(i)\n"
    "     i = s.advance_index(i, 1)";
// The short form for a plain forward walk; its example differs from that of the two-argument form
// just in the missing delta. A backward walk needs the longer form with a negative delta.
constexpr const char kAdvanceIndex1Doc[] =
    "The same as advance_index(index, 1)\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'abc'\n"
    " int32 i = 0\n"
    " while i != s.length()\n"
    "     uint32 c = s.at(i)\n"
    "     i = s.advance_index(i)";
// In 'aのz' the bytes are a at 0, の at 1 to 3 and z at 4, so the length is 5. Index 2 lies inside の
// and moves back to 1. Index -2 first becomes 5 - 2 = 3, also inside の, and ends at 1 too. The
// end-relative step comes before the adjustment.
constexpr const char kGetIndexDoc[] =
    "Adjusts the requested index to the beginning of\n"
    "codepoint if it points to a byte in the middle of a multibyte codepoint.\n"
    "\n"
    "It treats negative indexes as relative from the end of the string.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'abcd'\n"
    " expect_equal(1, s.get_index(1))\n"
    " expect_equal(3, s.get_index(-1))\n"
    " s = 'aのz'\n"
    " expect_equal(1, s.get_index(2))\n"
    " expect_equal(1, s.get_index(-2))";
// The counterpart of `get_index()` that rounds up. With の at bytes 1 to 3, index 2 moves on to 4,
// and -2 becomes 3 and then 4 as well. An index already at the start of a character stays put, so
// calling it again does not step further; `advance_index()` is the one for moving on.
constexpr const char kGetNextIndexDoc[] =
    "Adjusts the requested index to the beginning of the NEXT\n"
    "codepoint if it points to a byte in the middle of a multibyte codepoint.\n"
    "If it's already at the start of a multibyte codepoint, just returns that.\n"
    "\n"
    "It treats negative indexes as relative from the end of the string.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'abcd'\n"
    " expect_equal(1, s.get_next_index(1))\n"
    " expect_equal(3, s.get_next_index(-1))\n"
    " s = 'aのz'\n"
    " expect_equal(4, s.get_next_index(2))\n"
    " expect_equal(4, s.get_next_index(-2))";
// The start is rounded down and the end up, so a range that cuts into a character grows to hold
// all of it. For 'aのz' with 2 and -2 the start goes from 2 to 1 and the end from 3 to 4, giving 4
// - 1 = 3, the bytes of の. The result type is unsigned, so a reversed range gives 0 instead of a
// negative distance.
constexpr const char kGetRangeLengthDoc[] =
    "Returns distance from from_position to to_position\n"
    "adjusting to codepoint boundaries.\n"
    "\n"
    "from_position is adjusted as :k:meth:`get_index()<string.get_index>` does and to_position as\n"
    ":k:meth:`get_next_index()<string.get_next_index>` does; negative positions are relative from the\n"
    "end of the string. Returns 0 when to_position lies before from_position.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'abcd'\n"
    " expect_equal(2, s.get_range_length(1, -1))\n"
    " s = 'aのz'\n"
    " expect_equal(3, s.get_range_length(1, -1))\n"
    " expect_equal(3, s.get_range_length(2, -2))";
// Shared by the int32 and the uint32 form of `get`. The rule on negative values is kept out of
// this text and stands with the int32 argument, because it has no meaning for the unsigned one. In
// 'aのz' the indexes 1, 2 and 3 all give the codepoint of の.
constexpr const char kGetDoc[] =
    "Returns a codepoint at given index.\n"
    "\n"
    "The index can point to the middle of a codepoint.";
// Shared by the two setting forms of `[]`, one with a signed and one with an unsigned index. A
// setter differs from the reading `[]` by its second argument, the codepoint, and by `kOperator`
// in place of `kConstantOperator`.
constexpr const char kSetOperatorDoc[] =
    "The same as :k:meth:`set()<string.set>`.\n"
    "\n"
    ".. note::\n"
    "\n"
    "   This can change the string length and indexes after the modification point.\n"
    "\n"
    ".. attention::\n"
    "\n"
    "   This method modifies the string content.\n"
    "\n"
    ".. note::\n"
    "\n"
    "   This is one of the few methods that modify the string instead of returning a modified copy;\n"
    "   the others are :k:meth:`clear()<string.clear>`, :k:meth:`set()<string.set>` and :k:meth:`operator +=<string.operator +=>`.";
// Replacing の by b at index 1 of 'aのz' shrinks the string from 5 bytes to 3 and moves z from index
// 4 to 2. An index or a length taken before the call must therefore be worked out again, unless
// both codepoints take the same number of bytes.
constexpr const char kSetDoc[] =
    "Replaces a codepoint at given index with a new one.\n"
    "\n"
    ".. note::\n"
    "\n"
    "   This can change the string length and indexes after the modification point.\n"
    "\n"
    ".. attention::\n"
    "\n"
    "   This method modifies the string content.\n"
    "\n"
    ".. note::\n"
    "\n"
    "   This is one of the few methods that modify the string instead of returning a modified copy;\n"
    "   the others are :k:meth:`clear()<string.clear>`, the setting :k:meth:`operator []<string.operator_brackets(int32,uint32)>` and :k:meth:`operator +=<string.operator +=>`.";
// The sign is all that is promised, so a caller compares the result with 0 and not with 1 or -1.
// In the example b comes before z and after a when case is ignored, and 'BcD' equals 'bcd' just in
// that mode. The form with one argument is case-sensitive.
constexpr const char kCompareDoc[] =
    "Compares two srting.\n"
    "\n"
    "Returns:\n"
    "\n"
    "* a negative integer when the string comes earlier than the other string in dictionary order;\n"
    "* zero when both take the same place;\n"
    "* a positive integer when the other string comes earlier.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'bcd'\n"
    " expect_true(s.compare('zZz', false) < 0)\n"
    " expect_true(s.compare('AaAaA', false) > 0)\n"
    " expect_equal(0, s.compare('BcD', false))\n"
    " expect_true(s.compare('BcD', true) != 0)";
// The six checks pair three needles with both modes: 'ab' is found either way, while 'Ab' and
// 'BCD' are found just when case is ignored. The second argument is `case_sensitive`, so false is
// the looser search; the short form passes true.
constexpr const char kContainsDoc[] =
    "Checks whether the string contains another string as a part of itself.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'abcde'\n"
    " expect_true(s.contains('ab', true))\n"
    " expect_true(s.contains('ab', false))\n"
    " expect_false(s.contains('Ab', true))\n"
    " expect_true(s.contains('Ab', false))\n"
    " expect_false(s.contains('BCD', true))\n"
    " expect_true(s.contains('BCD', false))";
// The same string and needles as in `kContainsDoc`, which shows the difference: 'BCD' is part of
// 'abcde' when case is ignored, but it begins at index 1, so both of its checks are false here.
constexpr const char kStartsWithDoc[] =
    "Checks whether the string starts with another string.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'abcde'\n"
    " expect_true(s.starts_with('ab', true))\n"
    " expect_true(s.starts_with('ab', false))\n"
    " expect_false(s.starts_with('Ab', true))\n"
    " expect_true(s.starts_with('Ab', false))\n"
    " expect_false(s.starts_with('BCD', true))\n"
    " expect_false(s.starts_with('BCD', false))";
// 'BCD' fails in both modes because it covers bytes 1 to 3 of 'abcde' and an e still follows. A
// match has to reach the last byte of the string.
constexpr const char kEndsWithDoc[] =
    "Checks whether the string ends with another string.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'abcde'\n"
    " expect_true(s.ends_with('de', true))\n"
    " expect_true(s.ends_with('de', false))\n"
    " expect_false(s.ends_with('De', true))\n"
    " expect_true(s.ends_with('De', false))\n"
    " expect_false(s.ends_with('BCD', true))\n"
    " expect_false(s.ends_with('BCD', false))";
// Shared by both longer `instr` forms and by the `instrrev` form that takes a range. In the 12
// bytes of 'Whats up doc' a value of -5 means 12 - 5 = 7.
constexpr const char kLeftIndexDoc[] =
    "The leftmost position of the range to search in (inclusive).\n"
    "\n"
    "Negative values are relative to the end.\n"
    "\n"
    "Zero value means the beginning of the string.";
// Zero means the opposite of what it means for the left index, so the pair 0, 0 covers the whole
// string and is not an empty range. Being exclusive, a right index of 7 lets the search read bytes
// up to 6.
constexpr const char kRightIndexDoc[] =
    "The rightmost position of the range to search in (exclusive).\n"
    "\n"
    "Negative values are relative to the end.\n"
    "\n"
    "Zero value means the end of the string.";
// 'Whats up doc' has 12 bytes and 'up' lies at 6 and 7. Starting at 7, or at -5 which is also 7,
// misses the u; ending at 7 misses the p. The range 6 to 8 just holds the word. A match must lie
// wholly inside the range, and the result is an index in the whole string, not one counted from
// the left index. The last check fails because 'UP' is compared with its case.
constexpr const char kInstrDoc[] =
    "Searches a string left to right and returns the index of the first occurance of the string from the starting positon.\n"
    "\n"
    "Returns -1 if the string is not found.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'Whats up doc'\n"
    " expect_equal(-1, instr(s, 'UP', 7, 0, false))\n"
    " // Can also be used as a method of a string object\n"
    " expect_equal(-1, s.instr('UP', -5, 0, false))\n"
    " expect_equal(-1, s.instr('UP', 0, 7, false))\n"
    " expect_equal(-1, s.instr('UP', 0, -5, false))\n"
    " expect_equal(6, s.instr('UP', 6, 8, false))\n"
    " expect_equal(6, s.instr('UP', 0, 0, false))\n"
    " expect_equal(-1, s.instr('UP', 0, 0, true))";
// The right index is fixed to 0, the end of the string. The third argument is the case switch here
// but the right index in the four-argument form, so adding or dropping an argument in a call
// changes the meaning of that position.
constexpr const char kInstr3Doc[] =
    "The same as haystack.instr(needle, start_pos, 0, case_sensitive)\n"
    "\n"
    "This overloaded function exists only for backward compatibility.\n"
    "\n"
    "Not recommended to use.";
// The results equal those of `instr` because 'up' occurs once in the sample. The two differ when
// the needle repeats: for 'ab' in 'abab' over the whole string `instr` gives 0 and `instrrev`
// gives 2. The direction changes neither the meaning of the two bounds nor the way the result is
// counted, which is still from the beginning.
constexpr const char kInstrrevDoc[] =
    "Returns the index of the last occurence of a substring in\n"
    "the given index range or -1 if substring is not found.\n"
    "\n"
    "Does the same as :k:meth:`instr()<string.instr>` but searches right to left.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'Whats up doc'\n"
    " expect_equal(-1, instrrev(s, 'UP', 7, 0, false))\n"
    " // Can also be used as a method of a string object\n"
    " expect_equal(-1, s.instrrev('UP', -5, 0, false))\n"
    " expect_equal(-1, s.instrrev('UP', 0, 7, false))\n"
    " expect_equal(-1, s.instrrev('UP', 0, -5, false))\n"
    " expect_equal(6, s.instrrev('UP', 6, 8, false))\n"
    " expect_equal(6, s.instrrev('UP', 0, 0, false))\n"
    " expect_equal(-1, s.instrrev('UP', 0, 0, true))";
// Belongs to the three-argument `instrrev`; the form with both bounds uses `kLeftIndexDoc`, which
// also says that the bound is inclusive. Keep the rules for negative and zero values the same in
// both.
constexpr const char kInstrrevLeftIndexDoc[] =
    "The leftmost position of the range to search in.\n"
    "\n"
    "Negative values are relative to the end.\n"
    "\n"
    "Zero value means the beginning of the string.";
// Although the search runs from right to left, the position passed here is the left bound, and the
// right one is fixed to the end of the string. So it limits how far back the search goes, not
// where it begins.
constexpr const char kInstrrev3Doc[] =
    "The same as haystack.instrrev(needle, start_pos, 0, case_sensitive)\n"
    "\n"
    "This overloaded function exists only for backward compatibility.\n"
    "\n"
    "Not recommended to use.";
// Shared by the replace methods and by the regex methods that take a range, so a change here shows
// in eight rows. The four-argument `replace` uses it without an end index.
constexpr const char kStartIndexDoc[] =
    "The position to start searching from.\n"
    "\n"
    "Negative values are relative to the end.\n"
    "\n"
    "Zero value means the beginning of the string.";
// Shared by seven rows, those that take a start and an end index. The end is exclusive: for the 5
// bytes of 'STart' a value of -2 means 3, and the t at index 4 stays out, as an example of
// `replace_last` shows. Zero stands for the end, so 0, 0 is the whole string.
constexpr const char kEndIndexDoc[] =
    "The position to stop searching at.\n"
    "\n"
    "Negative values are relative to the end.\n"
    "\n"
    "Zero value means the end of the string.";
// The pattern '[aeiou](.)' first matches at the a, index 2, and takes the t after it, so the whole
// match is [2, 4] and the marked part [3, 4]. Without the parentheses there is one range. The 'up'
// further on would match as well but is not reported, so finding more matches needs another call
// with a later start index. Each second number is exclusive, so end minus start is the length in
// bytes.
constexpr const char kFindRegexDoc[] =
    "Returns list of matched substring indexes.\n"
    "\n"
    "The result is a list of ranges; each range is a list of the start index and the index after the\n"
    "end. result[0] is the whole match, each further range one marked subexpression. Only the first\n"
    "match in the range is described.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'Whats up doc'\n"
    " expect_equal([[2, 4]], s.find_regex('at'))\n"
    " expect_equal([[2, 4], [3, 4]], s.find_regex('[aeiou](.)'))\n"
    " expect_equal([[2, 4]], s.find_regex('[aeiou].'))\n"
    "\n"
    "Boost::regex with PERL syntax is used under the hood.\n"
    "\n"
    "https://www.boost.org/doc/libs/1_57_0/libs/regex/doc/html/boost_regex/syntax/perl_syntax.html";
// A match anywhere in the range is enough, in contrast to `match_regex()`. The short form passes
// 0, 0 and true, so it searches the whole string and respects case.
constexpr const char kContainsRegexDoc[] =
    "Checks whether the string contains a substring matching the regex.";
// The pattern 'at' is contained in 'Whats up doc' but does not match it as a whole, so
// `contains_regex()` gives true and this method false. There is no index range among the
// arguments, since the match covers the whole string.
constexpr const char kMatchRegexDoc[] =
    "Checks whether the whole string matches the regex.\n"
    "\n"
    "Does not require string anchoring (^ and $).\n"
    "\n"
    "Effectively the same as string.contains_regex('^' + your_regex + '$', case_sensitive)";
// The pattern passes through the conversion that `wildcard_to_regex()` describes and then through
// a whole-string match. 'st*t' becomes 'st.*t' and matches 'start'; 'st?' becomes 'st.' and does
// not, because two bytes are left over. To find a part of a string the wildcard needs a star on
// both sides.
constexpr const char kMatchWildcardDoc[] =
    "Checks whether the string matches the wildcard.\n"
    "\n"
    "Wildcards are simple regular expressions: \"?\" stands for one character and \"*\" for zero or more\n"
    "characters. The wildcard is converted to a regular expression and\n"
    ":k:meth:`match_regex()<string.match_regex>` is applied, so a wildcard must cover the whole string.";
// The argument goes in front, so 'st' and 'art' give 'start'. The second check of the example is
// there to show that `s` keeps its old content, so a call whose result is not used has no effect.
constexpr const char kPrependDoc[] =
    "Prepends the value of string with ``str`` and returns the\n"
    "resulting string.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'art'\n"
    " expect_equal('start', s.prepend('st'))\n"
    " expect_equal('art', s)";
// The result has to be assigned to keep it, because `s` still holds 'star' afterwards. The
// operator += is the way to add to the string itself.
constexpr const char kAppendDoc[] =
    "Appends ``str`` to the value of string and returns the\n"
    "resulting string.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'star'\n"
    " expect_equal('start', s.append('t'))\n"
    " expect_equal('star', s)";
// Shared by both forms of `insert`. Zero is the beginning here, unlike in the end indexes, where
// it means the end; adding at the very end is what `append()` is for.
constexpr const char kIndexDoc[] =
    "Position to insert to.\n"
    "\n"
    "Negative values are relative to the end.\n"
    "\n"
    "Zero value means the beginning of the string.";
// 'stat' is split at byte 3 into 'sta' and 't', and the r goes between them. The type of the
// second argument selects the overload: a number is taken as a codepoint, which is why the example
// passes ord('r') and not the text 'r'.
constexpr const char kInsertDoc[] =
    "Inserts the Unicode code point ``codepoint`` to the given position of the value of\n"
    "the string and returns the resulting string.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    "string s = 'stat'\n"
    "expect_equal('start', s.insert(3, ord('r')))\n"
    "expect_equal('stat', s)";
// 'st' is split at byte 1, and 'tar' goes between the two letters: s, tar, t. The form with a
// codepoint inserts one character, while this one takes text of any length.
constexpr const char kInsert2Doc[] =
    "Insert ``str`` to the given position of the value of\n"
    "the string and returns the resulting string.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'st'\n"
    " expect_equal('start', s.insert(1,'tar'))\n"
    " expect_equal('st', s)";
// In 'STart' the T is at 1 and the t at 4. Ignoring case, the first hit is 1; respecting it, 4.
// With a start index of 2 the T is out of range, so the hit is 4 again even though case is
// ignored.
constexpr const char kReplaceFirstDoc[] =
    "Searches for the first occurence of the string ``before``\n"
    "between indexes ``start_index`` and ``end_index`` and replaces it with string\n"
    "``after``, returns the resulting modified string.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'STart'\n"
    " expect_equal('S[woop]art', s.replace_first('t', '[woop]', 0, 0, false))\n"
    " expect_equal('STar[woop]', s.replace_first('t', '[woop]', 0, 0, true))\n"
    " expect_equal('STar[woop]', s.replace_first('t', '[woop]', 2, 0, false))\n"
    " expect_equal('STart', s)";
// With T at 1 and t at 4, the last hit is 4 when case is ignored. In the third check the end index
// -2 becomes 5 - 2 = 3, so the t is out of range and the T at 1 is replaced. The needle is 'T' in
// the second check because with case respected 't' would hit index 4.
constexpr const char kReplaceLastDoc[] =
    "Searches for the last occurence of the string ``before``\n"
    "between indexes ``start_index`` and ``end_index`` and replaces it with string\n"
    "``after``, returns the resulting modified string.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'STart'\n"
    " expect_equal('STar[woop]', s.replace_last('t', '[woop]', 0, 0, false))\n"
    " expect_equal('S[woop]art', s.replace_last('T', '[woop]', 0, 0, true))\n"
    " expect_equal('S[woop]art', s.replace_last('t', '[woop]', 0, -2, false))\n"
    " expect_equal('STart', s)";
// Replaces both hits, at 1 and at 4, when case is ignored over the whole string. Respecting case,
// or starting at index 2, leaves just the one at 4. The text outside the range is still part of
// the result: the 'ST' before index 2 is kept.
constexpr const char kReplaceDoc[] =
    "Searches for the string ``before`` between indexes\n"
    "``start_index`` and ``end_index`` and replaces all it's occurences it with\n"
    "string ``after``, returns the resulting modified string.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'STart'\n"
    " expect_equal('S[woop]ar[woop]', s.replace('t', '[woop]', 0, 0, false))\n"
    " expect_equal('STar[woop]', s.replace('t', '[woop]', 0, 0, true))\n"
    " expect_equal('STar[woop]', s.replace('t', '[woop]', 2, 0, false))\n"
    " expect_equal('STart', s)";
// The end index is fixed to 0, the end of the string. The fourth argument is the case switch here
// and the end index in the full form, so the two calls are easy to mix up.
constexpr const char kReplace4Doc[] =
    "The same as string.replace(before, after, start_index, 0, case_sensitive)\n"
    "\n"
    "This overloaded function exists only for backward compatibility.\n"
    "\n"
    "Not recommended to use.";
// Used by `replace_substr` alone. The count of bytes to replace is a separate unsigned argument,
// so just the start can be given relative to the end.
constexpr const char kReplaceSubstrIndexDoc[] =
    "The position of the first char to be replaced.\n"
    "\n"
    "Negative values are relative to the end.\n"
    "\n"
    "Zero value means the beginning of the string.";
// Works by position and not by content. From 'start' the bytes 2 and 3, 'ar', are taken out and
// '[woop]' is put in, giving 5 - 2 + 6 = 9 bytes. The new text need not have the length of the
// part it replaces.
constexpr const char kReplaceSubstrDoc[] =
    "Replaces ``length`` bytes starting at position ``index``\n"
    "with ``new_string`` and returns the resulting\n"
    "modified string.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'start'\n"
    " expect_equal('st[woop]t', s.replace_substr(2, 2,'[woop]'))\n"
    " expect_equal('start', s)";
// The regex counterpart of `replace_first()`, with the same range and case arguments in the same
// order. Later matches in the range stay as they are; `replace_regex()` is the method that takes
// them all.
constexpr const char kReplaceFirstRegexDoc[] =
    "Searches for the first substring mathing the regex ``match``\n"
    "between indexes ``start_index`` and ``end_index`` and replaces it with string\n"
    "``after``, returns the resulting modified string.";
// The defaults spelled out here mean the whole string, with case respected. Kept as a text of its
// own because the row for `replace_regex` needs the same sentence with the other method name.
constexpr const char kReplaceFirstRegex2Doc[] =
    "The same as string.replace_first_regex(match, after, 0, 0, true)";
// Differs from `kReplaceFirstRegexDoc` in that all matches in the range are replaced. It stands to
// `replace()` as `replace_first_regex()` stands to `replace_first()`.
constexpr const char kReplaceRegexDoc[] =
    "Searches for all substrings mathing the regex ``match``\n"
    "between indexes ``start_index`` and ``end_index`` and replaces them with\n"
    "string ``after``, returns the resulting modified string.";
// The argument is the number of bytes to drop and not the number to keep: for 'start' and 3, 5 - 3
// = 2 bytes remain. `left()` takes the number to keep. Together chop(3) and right(3) give back the
// whole string, 'st' and 'art'.
constexpr const char kChopDoc[] =
    "Returns the string except ``length`` last bytes.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'start'\n"
    " expect_equal('st', s.chop(3))\n"
    " expect_equal('start', s)";
// The argument is the number of bytes to keep. left(3) and mid(3) split a string at the same
// place: 'sta' and 'rt' for 'start'. As the count is in bytes, a number taken from `get_index()`
// keeps the cut on a character boundary.
constexpr const char kLeftDoc[] =
    "Returns the ``length`` first bytes.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'start'\n"
    " expect_equal('sta', s.left(3))\n"
    " expect_equal('start', s)";
// Counts from the end: for 'start' and 3 the result begins at byte 5 - 3 = 2. The argument is
// unsigned, so it is a length and not an end-relative index.
constexpr const char kRightDoc[] =
    "Returns the ``length`` last bytes.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'start'\n"
    " expect_equal('art', s.right(3))\n"
    " expect_equal('start', s)";
// The number is both the count of bytes to skip and the index of the first byte kept: bytes 3 and
// 4 of 'start' are 'rt'. The index is unsigned, unlike that of `substr()`, so it cannot count from
// the end.
constexpr const char kMidDoc[] =
    "Returns the string without its ``start_index`` first bytes.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'start'\n"
    " expect_equal('rt', s.mid(3))\n"
    " expect_equal('start', s)";
// The second number is a length. mid(1, 3) takes bytes 1, 2 and 3, which `substr()` would write as
// substr(1, 4), because its second number is an end index.
constexpr const char kMid2Doc[] =
    "Returns a ``length`` bytes starting from ``start_index``.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'start'\n"
    " expect_equal('tar', s.mid(1, 3))\n"
    " expect_equal('start', s)";
// The inclusive bound of `substr`. A negative value is turned into a position first: -4 in the 5
// bytes of 'start' is 1.
constexpr const char kSubstrStartIndexDoc[] =
    "The position of the first character in the substring.\n"
    "\n"
    "Negative values are relative to the end.\n"
    "\n"
    "Zero value means the beginning of the string.";
// The exclusive bound of `substr`. For 'start' the value 0 stands for 5 and -2 for 3, so a last
// byte can be left out with -1 but an empty result cannot be asked for with 0.
constexpr const char kSubstrEndIndexDoc[] =
    "The position of the first character after the substring.\n"
    "\n"
    "Negative values are relative to the end.\n"
    "\n"
    "Zero value means the end of the string.";
// With 'start', 5 bytes long: 1 to 3 takes bytes 1 and 2, 'ta'; 2 to -2 is 2 to 3, 'a'; -4 to 4 is
// 1 to 4, 'tar'. The two bounds are worked out separately, so a positive and a negative one can be
// mixed in one call.
constexpr const char kSubstrDoc[] =
    "Similarly to mid() returns a substring, but instead of\n"
    "specifying range length it expects the end index.\n"
    "\n"
    "The end index is the first byte after the substring; both indexes count from the end when\n"
    "negative, and an end index of zero means the end of the string.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'start'\n"
    " expect_equal('ta', s.substr(1, 3))\n"
    " expect_equal('a', s.substr(2, -2))\n"
    " expect_equal('tar', s.substr(-4, 4))\n"
    " expect_equal('start', s)";
// Used by `remove` alone. It follows the same rules as `kReplaceSubstrIndexDoc`, since both
// methods take a signed start and an unsigned count of bytes.
constexpr const char kRemoveIndexDoc[] =
    "The position of the first char to be removed.\n"
    "\n"
    "Negative values are relative to the end.\n"
    "\n"
    "Zero value means the beginning of the string.";
// From 'STart' the bytes 1 to 3, 'Tar', go and 'St' is left. The second argument is a count and
// not an end index. The effect is that of `replace_substr()` with an empty new string.
constexpr const char kRemoveDoc[] =
    "Returns the string with ``length`` bytes starting at ``index`` removed.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'STart'\n"
    " expect_equal('St', s.remove(1, 3))\n"
    " expect_equal('STart', s)";
// The count is the total number of copies in the result, not the number added: 3 gives 3 * 5 = 15
// bytes from 'start'.
constexpr const char kRepeatDoc[] =
    "Returns the string repeated ``repeat_count`` times.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'start'\n"
    " expect_equal('startstartstart', s.repeat(3))\n"
    " expect_equal('start', s)";
// The width is that of the whole result, and its sign picks the side: 10 puts the fill in front
// and -10 behind. 'start' has 5, so 5 are missing. A longer pad text is repeated and then cut
// where it meets the string: of '<-]<-]' the first five are used in front, and of '[->[->' the
// last five behind.
constexpr const char kPadDoc[] =
    "Returns padded string\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'start'\n"
    " expect_equal('~~~~~start', s.pad(10, '~'))\n"
    " expect_equal('start~~~~~', s.pad(-10, '~'))\n"
    " expect_equal('<-]<-start', s.pad(10, '<-]'))\n"
    " expect_equal('start->[->', s.pad(-10, '[->'))\n"
    " expect_equal('start', s)";
// Composition can change both the byte and the codepoint count: e followed by U+0301 takes 3 bytes
// and two codepoints, and its NFC form é takes 2 bytes and one. Indexes taken from the original
// string therefore need not fit the result. Two texts that look alike but are composed differently
// can be compared after this step.
constexpr const char kNormalizedDoc[] =
    "Returns NFC-normalized string.\n"
    "\n"
    "https://unicode.org/reports/tr15/#Norm_Forms";
// The same text goes on both sides, so wrap('~') equals wrap('~', '~'). Nothing is mirrored: for
// brackets the form with two arguments is needed.
constexpr const char kWrapDoc[] =
    "Returns the string wrapped in ``wrapper`` strings.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'start'\n"
    " expect_equal('~start~', s.wrap('~'))\n"
    " expect_equal('start', s)";
// The two sides are independent and may differ in length. The result is as long as the string and
// both additions together, 5 + 1 + 1 = 7 bytes in the example.
constexpr const char kWrap2Doc[] =
    "Returns the string wrapped in ``open`` and ``close`` strings.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'start'\n"
    " expect_equal('[start]', s.wrap('[', ']'))\n"
    " expect_equal('start', s)";
// Letters that are lower case already stay as they are, as the s and the last t of 'sTARt' show.
// For a mere comparison without case, the comparing methods have their own switch and need no
// converted copy.
constexpr const char kLowerDoc[] =
    "Returns the string converted to lowercase.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'sTARt'\n"
    " expect_equal('start', s.lower())\n"
    " expect_equal('sTARt', s)";
// The case change cannot be undone from the result: 'sTARt' and 'start' both give 'START'. Keep
// the original when its spelling is needed later.
constexpr const char kUpperDoc[] =
    "Returns the string converted to uppercase.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 'sTARt'\n"
    " expect_equal('START', s.upper())\n"
    " expect_equal('sTARt', s)";
// Takes the two blanks off each side of the sample, from 9 bytes to 5. It gives what `ltrim()` and
// `rtrim()` give one after the other. Blanks between words are not at either end and stay.
constexpr const char kTrimDoc[] =
    "Returns the string with both beginning and end trimmed.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = '  start  '\n"
    " expect_equal('start', s.trim())\n"
    " expect_equal('  start  ', s)";
// Removes from the front alone: the sample goes from 9 bytes to 7 and keeps its two trailing
// blanks. Indexes into the original no longer fit the result, because the text moves forward.
constexpr const char kLtrimDoc[] =
    "Returns the string trimmed from the beginning.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = '  start  '\n"
    " expect_equal('start  ', s.ltrim())\n"
    " expect_equal('  start  ', s)";
// Removes from the end alone, so the leading blanks stay and positions in the remaining text are
// the same as before.
constexpr const char kRtrimDoc[] =
    "Returns the string trimmed from the end.\n"
    "\n"
    "Example:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = '  start  '\n"
    " expect_equal('  start', s.rtrim())\n"
    " expect_equal('  start  ', s)";
// The backslashes pass through two readers. Four in this literal are two in the documentation, and
// the script literal shown there turns those two into the one that `c_encode()` writes. In the
// sample я is U+044F and gets the four-digit form, 😈 is U+1F608, above 0xffff, and gets the
// eight-digit form. The line of five backquotes is markup for one literal backquote, so it must
// not be shortened.
constexpr const char kCEncodeDoc[] =
    "Converts the string to a c-encoded string.\n"
    "\n"
    "* Escapes:\n"
    "\n"
    "  * new lines as ``\\n``\n"
    "  * tabs as ``\\t``\n"
    "  * carriage returns as ``\\r``\n"
    "  * alerts as ``\\a``\n"
    "  * vertical tabs as ``\\v``\n"
    "  * backslashes as ``\\\\``\n"
    "  * form feeds as ``\\f``\n"
    "  * zero characters as ``\\0``\n"
    "  * ``'``\n"
    "  * ``\"``\n"
    "  * `````\n"
    "\n"
    "* Code points from 0x80 to 0xffff inclusive are written as ``\\uXXXX``\n"
    "* Code points from 0x10000 on are written as ``\\UXXXXXXXX``\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " expect_equal('z\\\\`\\\\u044f\\\\U0001f608', 'z`я😈'.c_encode())";
// The sample is the one from `kCEncodeDoc` read the other way, so edit both together. The limit in
// the note comes from the result type: a string holds UTF-8 text, while the encoded form can
// describe other bytes, for which the `data` type is the right target.
constexpr const char kCDecodeDoc[] =
    "Decodes a c-encoded string.\n"
    "\n"
    ".. note::\n"
    "\n"
    "   Data is lost when the encoded text holds data that does not form a valid UTF-8 sequence, or\n"
    "   holds a zero character. Use :k:meth:`data::from_c_encoding <data::from_c_encoding>` for such\n"
    "   data.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " expect_equal('z`я😈', 'z\\\\`\\\\u044f\\\\U0001f608'.c_decode())";
// The rules of the encoding are documented with the `data` method, so this text just points there.
// Its counterpart `url_decode()` does more than percent decoding, because it also reads a plus
// sign as a blank.
constexpr const char kUrlEncodeDoc[] =
    "The same as :k:meth:`to_percent_encoding <data.to_percent_encoding>`.";
// The order of the steps matters: the plus signs are replaced before the percent decoding.
// 'a+b%2Bc' becomes 'a%20b%2Bc' and then 'a b+c'. The other way round, the plus that came out of
// %2B would be turned into a blank too.
constexpr const char kUrlDecodeDoc[] =
    "Equivalent to\n"
    "``string(data::from_percent_encoding(str.replace('+', '%20')))``\n"
    "(see :k:class:`string<string>`, :k:meth:`from_percent_encoding<data::from_percent_encoding>` and\n"
    ":k:meth:`replace<string.replace>`).\n"
    "\n"
    "It replaces every \"+\" with \"%20\", decodes the result from percent encoding and converts it to a\n"
    "string, writing all data that cannot be represented as UTF-8 as \"\\xXX\".";
// The ampersand is on the list because it starts the other four replacements; left as it is, text
// that already holds '&lt;' could not be told from an encoded '<'. It also means that encoding
// twice changes the text twice: '<' becomes '&lt;' and then '&amp;lt;'.
constexpr const char kXmlEncodeDoc[] =
    "Returns a string where xml-specific characters are encoded in an xml way:\n"
    "\n"
    "& -> &amp;\n"
    "< -> &lt;\n"
    "> -> &gt;\n"
    "\" -> &quot;\n"
    "' -> &apos;";
// The five pairs are those of `kXmlEncodeDoc` with the sides exchanged, so the two lists must be
// changed together. One call takes back one encoding: '&amp;lt;' goes back to '&lt;' and not to
// '<'.
constexpr const char kXmlDecodeDoc[] =
    "Performs a reversing modification to :k:meth:`xml_encode<string.xml_encode>`:\n"
    "\n"
    "&amp;   ->  &\n"
    "&lt;    ->  <\n"
    "&gt;    ->  >\n"
    "&quot;  ->  \"\n"
    "&apos;  ->  '";
// Makes a text match itself when it is used as a pattern. The sample holds six of the listed
// symbols, . * + $ ( and ), so the result is six bytes longer. `quote()` is declared as another
// name for this method. The backslashes are doubled for C++ and again for the script literal.
constexpr const char kEscapeRegexDoc[] =
    "Returns the string with regex-specific symbols prepended\n"
    "with a backslash.\n"
    "\n"
    "The symbols are: . * ? + | ^ $ \\ ( ) [ ] { }\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 's.*t+a$r(t)'\n"
    " expect_equal('s\\\\.\\\\*t\\\\+a\\\\$r\\\\(t\\\\)', s.escape_regex())\n"
    " expect_equal('s.*t+a$r(t)', s)";
// Undoes `escape_regex()` and uses the same list of symbols, so a symbol added to one belongs in
// the other as well. The sample loses six backslashes. `unquote()` is declared as another name for
// it.
constexpr const char kUnescapeRegexDoc[] =
    "Returns the string where backslashes before regex-specific\n"
    "symbols are removed.\n"
    "\n"
    "The symbols are: . * ? + | ^ $ \\ ( ) [ ] { }\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 's\\\\.\\\\*t\\\\+a\\\\$r\\\\(t\\\\)'\n"
    " expect_equal('s.*t+a$r(t)', s.unescape_regex())\n"
    " expect_equal('s\\\\.\\\\*t\\\\+a\\\\$r\\\\(t\\\\)', s)";
// The short list is the difference from `escape_regex()`: in the same sample just the $ gets a
// backslash, while the dot, star, plus and parentheses stay as they are. The result is therefore
// still an active pattern as far as those symbols go.
constexpr const char kEscapeRegexMatchDoc[] =
    "Returns the string with some regex-specific symbols\n"
    "prepended with a backslash.\n"
    "\n"
    "The symbols are: $ \\\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s = 's.*t+a$r(t)'\n"
    " expect_equal('s.*t+a\\\\$r(t)', s.escape_regex_match())\n"
    " expect_equal('s.*t+a$r(t)', s)";
// The dot in the text and the dot that comes from a wildcard are treated differently: 'a.b*'
// becomes 'a\.b.*', where the first dot matches itself and the second matches anything. Replacing
// the star before escaping would spoil the inserted dot. `match_wildcard()` relies on this
// conversion.
constexpr const char kWildcardToRegexDoc[] =
    "Converts wildcard string to a regex by escaping all regex-specfic characters\n"
    "and replacing ``*`` with ``.*`` and ``?`` with ``.``";
// The three switches in the equivalent call are include empty parts, respect case and omit
// separators. 'a,,b' split at a comma gives 'a', '' and 'b'. An empty string gives a list with one
// empty element, so the result has at least one entry, and its size is the number of separators
// found plus one.
constexpr const char kSplitDoc[] =
    "Splits the string into substrings wherever sep occurs, and returns the list of\n"
    "those strings.\n"
    "\n"
    "If the separator occurs nowhere in the string, the result is a list holding the whole string,\n"
    "even when the string is empty.\n"
    "\n"
    ".. note::\n"
    "\n"
    "   The separator is matched case-sensitively, and empty entries stay in the list.\n"
    "\n"
    "It is equivalent to:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " str.split(separator, true, true, true)";
// Just the first switch differs from `split()`: with include empty parts off, 'a,,b' gives 'a' and
// 'b'. An empty string gives an empty list here, so code that reads the first element has to check
// the size. The positions in the list no longer tell which field a part came from.
constexpr const char kSplitOmittingEmptyPartsDoc[] =
    "Splits the string into substrings wherever sep occurs, and returns the list of\n"
    "those strings.\n"
    "\n"
    "If the separator occurs nowhere in the string, the result is a list holding the whole string, or\n"
    "an empty list when the string is empty.\n"
    "\n"
    ".. note::\n"
    "\n"
    "   The separator is matched case-sensitively, and empty entries are left out of the list.\n"
    "\n"
    "It is equivalent to:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " str.split(separator, false, true, true)";
// Just the last switch differs from `split()`: 'a,b' gives 'a', ',' and 'b'. Empty parts are kept
// as well, so joining the list restores the original string.
constexpr const char kDsplitDoc[] =
    "Same as split, but includes separators in the result list.\n"
    "\n"
    "It is equivalent to:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " str.split(separator, true, true, false)";
// It exists in the four-argument form alone, so its three switches must be given in a call; they
// have the order used by the generalized `split`. A separator meant as plain text has to go
// through `escape_regex()` first.
constexpr const char kSplitRegexDoc[] =
    "Same as split, but treats the separator as a regular expression.";
constexpr const char kSplitByCharacterDoc[] =
    "Splits the string on the character boundaries.\n"
    "\n"
    "A letter followed by combining marks is one element.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_equal(0, s.split_by_character().size())\n"
    " s = '\"AЇBのCўa\u0304\u0331Ї\" or 42 shouldn\\'t be called\\ra\u00a0proper\\tword. Isn\\'t it right?'\n"
    " expect_equal(67, s.split_by_character().size())";
// Nine examples apply one word_* constant each to the same sentence, so the counts can be
// compared. They do not simply add up: `word_none` and `word_any` give 15 each, while
// `word_default`, whose value 31 joins both, gives 29. A changed sentence therefore means
// measuring all the counts again, here and in the other split texts that use it.
constexpr const char kSplitByWordDoc[] =
    "Splits the string on the word boundaries using specified rule type.\n"
    "\n"
    "Kana detection seems to need a CJK dictionary compiled into the ICU data.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_equal(0, s.split_by_word(string::word_none).size())\n"
    " s = '\"AЇBのCўa\u0304\u0331Ї\" or 42 shouldn\\'t be called\\ra\u00a0proper\\tword. Isn\\'t it right?'\n"
    " expect_equal(15, s.split_by_word(string::word_none).size())\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_equal(0, s.split_by_word(string::word_number).size())\n"
    " s = '\"AЇBのCўa\u0304\u0331Ї\" or 42 shouldn\\'t be called\\ra\u00a0proper\\tword. Isn\\'t it right?'\n"
    " expect_equal(2, s.split_by_word(string::word_number).size())\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_equal(0, s.split_by_word(string::word_letter).size())\n"
    " s = '\"AЇBのCўa\u0304\u0331Ї\" or 42 shouldn\\'t be called\\ra\u00a0proper\\tword. Isn\\'t it right?'\n"
    " expect_equal(13, s.split_by_word(string::word_letter).size())\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_equal(0, s.split_by_word(string::word_kana).size())\n"
    " s = '\"AЇBのCўa\u0304\u0331Ї\" or 42 shouldn\\'t be called\\ra\u00a0proper\\tword. Isn\\'t it right?'\n"
    " expect_equal(1, s.split_by_word(string::word_kana).size())\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_equal(0, s.split_by_word(string::word_ideo).size())\n"
    " s = '\"AЇBのCўa\u0304\u0331Ї\" or 42 shouldn\\'t be called\\ra\u00a0proper\\tword. Isn\\'t it right?'\n"
    " expect_equal(2, s.split_by_word(string::word_ideo).size())\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_equal(0, s.split_by_word(string::word_any).size())\n"
    " s = '\"AЇBのCўa\u0304\u0331Ї\" or 42 shouldn\\'t be called\\ra\u00a0proper\\tword. Isn\\'t it right?'\n"
    " expect_equal(15, s.split_by_word(string::word_any).size())\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_equal(0, s.split_by_word(string::word_letters).size())\n"
    " s = '\"AЇBのCўa\u0304\u0331Ї\" or 42 shouldn\\'t be called\\ra\u00a0proper\\tword. Isn\\'t it right?'\n"
    " expect_equal(14, s.split_by_word(string::word_letters).size())\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_equal(0, s.split_by_word(string::word_kana_ideo).size())\n"
    " s = '\"AЇBのCўa\u0304\u0331Ї\" or 42 shouldn\\'t be called\\ra\u00a0proper\\tword. Isn\\'t it right?'\n"
    " expect_equal(2, s.split_by_word(string::word_kana_ideo).size())\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_equal(0, s.split_by_word(string::word_default).size())\n"
    " s = '\"AЇBのCўa\u0304\u0331Ї\" or 42 shouldn\\'t be called\\ra\u00a0proper\\tword. Isn\\'t it right?'\n"
    " expect_equal(29, s.split_by_word(string::word_default).size())";
// Repeats the last example of `kSplitByWordDoc` without the argument, with the same count of 29.
// The default takes in the pieces that are not words, such as blanks and punctuation, so a caller
// who wants just words passes `word_any`.
constexpr const char kSplitByWord0Doc[] =
    "Splits the string on the word boundaries using word_default rule type.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_equal(0, s.split_by_word().size())\n"
    " s = '\"AЇBのCўa\u0304\u0331Ї\" or 42 shouldn\\'t be called\\ra\u00a0proper\\tword. Isn\\'t it right?'\n"
    " expect_equal(29, s.split_by_word().size())";
// The rules select which kind of break counts. `line_any` and `line_default` are both 3, the sum
// of soft 1 and hard 2, so their counts of 13 have to agree. A soft break is a place where a line
// may be wrapped, which is why a sentence with a single carriage return still gives 12 parts for
// `line_soft`.
constexpr const char kSplitByLineDoc[] =
    "Splits the string on the line boundaries using specified rule type.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_equal(0, s.split_by_line(string::line_soft).size())\n"
    " s = '\"AЇBのCўa\u0304\u0331Ї\" or 42 shouldn\\'t be called\\ra\u00a0proper\\tword. Isn\\'t it right?'\n"
    " expect_equal(12, s.split_by_line(string::line_soft).size())\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_equal(0, s.split_by_line(string::line_hard).size())\n"
    " s = '\"AЇBのCўa\u0304\u0331Ї\" or 42 shouldn\\'t be called\\ra\u00a0proper\\tword. Isn\\'t it right?'\n"
    " expect_equal(2, s.split_by_line(string::line_hard).size())\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_equal(0, s.split_by_line(string::line_any).size())\n"
    " s = '\"AЇBのCўa\u0304\u0331Ї\" or 42 shouldn\\'t be called\\ra\u00a0proper\\tword. Isn\\'t it right?'\n"
    " expect_equal(13, s.split_by_line(string::line_any).size())\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_equal(0, s.split_by_line(string::line_default).size())\n"
    " s = '\"AЇBのCўa\u0304\u0331Ї\" or 42 shouldn\\'t be called\\ra\u00a0proper\\tword. Isn\\'t it right?'\n"
    " expect_equal(13, s.split_by_line(string::line_default).size())";
// The default includes the soft breaks, so the result is 13 possible wrapping pieces and not the
// lines as a reader sees them. For lines that end at CR or LF, `line_hard` is passed to the other
// form.
constexpr const char kSplitByLine0Doc[] =
    "Splits the string on the line boundaries using line_default rule type.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_equal(0, s.split_by_line().size())\n"
    " s = '\"AЇBのCўa\u0304\u0331Ї\" or 42 shouldn\\'t be called\\ra\u00a0proper\\tword. Isn\\'t it right?'\n"
    " expect_equal(13, s.split_by_line().size())";
// `sentence_any` and `sentence_default` are both 3, the sum of term 1 and sep 2, so their counts
// of 3 have to agree. The sample has a carriage return in the middle and ends with a question
// mark, so it has sentences of both kinds.
constexpr const char kSplitBySentenceDoc[] =
    "Splits the string on the sentence boundaries using specified rule type.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_equal(0, s.split_by_sentence(string::sentence_term).size())\n"
    " s = '\"AЇBのCўa\u0304\u0331Ї\" or 42 shouldn\\'t be called\\ra\u00a0proper\\tword. Isn\\'t it right?'\n"
    " expect_equal(2, s.split_by_sentence(string::sentence_term).size())\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_equal(0, s.split_by_sentence(string::sentence_sep).size())\n"
    " s = '\"AЇBのCўa\u0304\u0331Ї\" or 42 shouldn\\'t be called\\ra\u00a0proper\\tword. Isn\\'t it right?'\n"
    " expect_equal(2, s.split_by_sentence(string::sentence_sep).size())\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_equal(0, s.split_by_sentence(string::sentence_any).size())\n"
    " s = '\"AЇBのCўa\u0304\u0331Ї\" or 42 shouldn\\'t be called\\ra\u00a0proper\\tword. Isn\\'t it right?'\n"
    " expect_equal(3, s.split_by_sentence(string::sentence_any).size())\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_equal(0, s.split_by_sentence(string::sentence_default).size())\n"
    " s = '\"AЇBのCўa\u0304\u0331Ї\" or 42 shouldn\\'t be called\\ra\u00a0proper\\tword. Isn\\'t it right?'\n"
    " expect_equal(3, s.split_by_sentence(string::sentence_default).size())";
// The same count as the last example of `kSplitBySentenceDoc`, because the call without an
// argument uses `sentence_default`. Both kinds of sentence end are then taken.
constexpr const char kSplitBySentence0Doc[] =
    "Splits the string on the sentence boundaries using sentence_default rule type.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " string s\n"
    " expect_equal(0, s.split_by_sentence().size())\n"
    " s = '\"AЇBのCўa\u0304\u0331Ї\" or 42 shouldn\\'t be called\\ra\u00a0proper\\tword. Isn\\'t it right?'\n"
    " expect_equal(3, s.split_by_sentence().size())";
// The reverse of `ord()`: the number that `ord()` gives for a one-character string leads back to
// that string. One codepoint can take from 1 to 4 bytes in UTF-8, so the length of the result is
// not always 1. The method is static, since it needs no string to start from.
constexpr const char kChrDoc[] =
    "Returns a string with a single codepoint which code is ``char_code``.";
// Reads the first codepoint, not the first byte: 'я' gives 0x44f, which is 1103, although it takes
// two bytes. The example of `insert()` uses it to turn a letter into the number that the codepoint
// argument expects.
constexpr const char kOrdDoc[] =
    "Returns a unicode code point number of the codepoint at index 0 ( ``str[0]`` ).";
// A write error comes back as false, so the result has to be checked before the file is relied on.
// The string is the content, and the argument is the file name. The reading counterpart
// `load_string()` is static and gives a string, so it has no such success flag.
constexpr const char kSaveStringDoc[] =
    "Writes the string content into a file. Returns true on success;\n"
    "false if an error occurs writing the file.";
// Takes the same argument and reports errors in the same way as `save_string()`; the difference is
// that the content goes to the end of the file, so repeated calls collect their output.
constexpr const char kAppendStringToFileDoc[] =
    "Appends the string content into a file. Returns true on success;\n"
    "false if an error occurs writing the file.";
// The result is what `root_name()` and `extension()` give together: 'filename' and '.ext'. For an
// Android content address the name comes from the fname part of the query where there is one, and
// otherwise from the last part of the path. The three texts use the same sample paths, so keep
// them alike.
constexpr const char kBaseNameDoc[] =
    "The filename, including extension with the folders removed.\n"
    "\n"
    " c:/basename/subdir/filename.ext -> filename.ext\n"
    "\n"
    "*Android.*\n"
    "\n"
    " c:/basename/subdir/filename.ext -> filename.ext\n"
    " content://<uri>/<id>?fname=filename.ext -> filename.ext\n"
    " content://<uri>/filename.ext -> filename.ext\n"
    " <relative path indicating APK asset>/filename.ext -> filename.ext";
// The same paths as in `kBaseNameDoc`, with '.ext' missing from each result. To change the
// extension of a file name, the new one goes after this result together with its dot.
constexpr const char kRootNameDoc[] =
    "The filename, with no extension with the folders removed.\n"
    "\n"
    " c:/basename/subdir/filename.ext -> filename\n"
    "\n"
    "*Android.*\n"
    "\n"
    " c:/basename/subdir/filename.ext -> filename\n"
    " content://<uri>/<id>?fname=filename.ext -> filename\n"
    " content://<uri>/filename.ext -> filename\n"
    " <relative path indicating APK asset>/filename.ext -> filename";
// The result has no slash at the end, so a slash has to be added before joining it with a file
// name: 'c:/basename/subdir', '/' and the base name give back the full path.
constexpr const char kDirNameDoc[] =
    "The name of the directory the filename is in.\n"
    "\n"
    "c:/basename/subdir/filename.ext -> c:/basename/subdir";
// The dot is part of the result, so a comparison has to be made with '.ext' and not with 'ext'.
// Because of the dot, root name and extension can be joined without adding anything.
constexpr const char kExtensionDoc[] =
    "The extension of the filename.\n"
    "\n"
    " c:/basename/subdir/filename.ext -> .ext\n"
    "\n"
    "*Android.*\n"
    "\n"
    " c:/basename/subdir/filename.ext -> .ext\n"
    " content://<uri>/<id>?fname=filename.ext -> .ext\n"
    " content://<uri>/filename.ext -> .ext\n"
    " <relative path indicating APK asset>/filename.ext -> .ext";
// The words about the examples above refer to the texts of `base_name`, `root_name`, `dir_name`
// and `extension`, whose rows stand just before this one. Moving the row would leave the sentence
// without its sample. No base directory is passed, in contrast to `absolute_path()`.
constexpr const char kFullPathDoc[] =
    "Returns the full path of the filename, given a relative path.  Using the file\n"
    "from the examples above\n"
    "\n"
    "filename.ext -> c:/basename/subdir/filename.ext";
// In the first example './' is dropped and 'baz/../' cancels itself out, leaving 'foo/bar.k'. With
// an empty base the result stays relative, so the method can be used just to tidy a path. In the
// second the '..' takes away 'subdir' from the base, and 'foo/bar.k' is added to 'c:/basename'.
constexpr const char kAbsolutePathDoc[] =
    "Returns the absolute path by concatenating self with a base directory, resolving ./ and ../.\n"
    "\n"
    "A path that is already absolute comes back unchanged.\n"
    "\n"
    " 'foo/./baz/../bar.k'.absolute_path('') -> foo/bar.k\n"
    " '../foo/bar.k'.absolute_path('c:/basename/subdir') -> c:/basename/foo/bar.k";
// In the first example the base is a leading part of the path, so it is cut off together with the
// slash after it. An empty result has two readings, an empty path or an error such as mixing a
// path with a drive and one without, so a caller who must tell them apart checks the path first.
constexpr const char kRelativePathDoc[] =
    "Returns the path relative to a base.\n"
    "\n"
    " 'c:/basedir/subdir/foo/bar.k'.relative_path('c:/basedir/subdir') -> 'foo/bar.k'\n"
    " 'c:/basedir/subdir/foo/bar.k'.relative_path('c:/otherdir/subdir') -> '../../foo/bar.k'\n"
    "\n"
    "Self and base must both be absolute or both be relative, and both must have a drive or neither.\n"
    "As an exception, when base is absolute and self is relative, self is first made absolute from the\n"
    "current directory. An empty base gives back the path unchanged; an empty path gives an empty\n"
    "result. An error gives the empty string.";
// Works on a copy, so the cleaned name has to be taken from the result. Different names can become
// the same one, because distinct symbols all turn into the same underscore; a caller who needs
// unique names checks for that afterwards.
constexpr const char kReplaceIllegalFilenameSymbolsDoc[] =
    "Replaces illegal path symbols with underscore, returning the new path.";
// Static, because it tests one codepoint passed as a number and no string. By this rule a
// codepoint outside ASCII gives true. For a whole name there is
// `filename_contains_illegal_character()` among the string's own methods.
constexpr const char kIsLegalFilenameCharacterDoc[] =
    "Returns true if this codepoint is a legal filename character.  Only some ascii ones are not.";
// The note of the removed `ereg_replace`. It names two successors because they differ in whether
// all matches or just the first is replaced, which the person changing an old script has to
// choose.
constexpr const char kEregReplaceRemoval[] =
    "in 4.12, use :k:meth:`replace_regex()<string.replace_regex>` or :k:meth:`replace_first_regex()<string.replace_first_regex>` instead.";
// The note of the removed `ereg`, whose result was a bool. Of the three successors `match_regex()`
// and `contains_regex()` also give a bool, for the whole string and for a part of it, while
// `find_regex()` gives the positions as a list.
constexpr const char kEregRemoval[] =
    "in 4.12, use :k:meth:`find_regex()<string.find_regex>`, :k:meth:`match_regex()<string.match_regex>` or :k:meth:`contains_regex()<string.contains_regex>` instead.";
// The note of the removed `at`. The link to `operator []` names the argument type int32, because
// the operator has several overloads and this is the reading one with a signed index, as `at` had.
constexpr const char kAtRemoval[] =
    "in 5.18, use :k:meth:`get()<string.get>` or :k:meth:`operator []<string.operator_brackets(int32)>` instead.";
// The note of the removed `replace_at`. Moving to a successor is more than a new name: the old row
// has a string as its result, while `set()` and the setting `[]` have none and modify the string
// itself. A script that needs the original must copy it first.
constexpr const char kReplaceAtRemoval[] =
    "in 5.18, use :k:meth:`set()<string.set>` or :k:meth:`operator []<string.operator_brackets(int32,uint32)>` instead.";
// Describes `word_letter`, the single bit 4. The exclusions hold because kana and ideographic
// words have bits of their own, 8 and 16; the constant with the plural name joins all three.
constexpr const char kWordLetterDoc[] =
    "Word that contains letters, excluding kana and ideographic characters";
// Describes `word_letters`, the sum 4 + 8 + 16 = 28. The number bit 2 is missing, and adding it
// gives `word_any`, 30. The name differs from `word_letter` by one letter, so take care which of
// the two is meant.
constexpr const char kWordLettersDoc[] =
    "Any word, excluding numbers but including letters, kana and ideograms";
// Describes bit 1 of the sentence rules. A line end after the terminator does not move the
// sentence to the other kind: the terminator decides.
constexpr const char kSentenceTermDoc[] =
    "The sentence was terminated with a sentence terminator like \".\", \"!\" possible followed by hard separator like CR, LF, PS";
// Describes bit 2 of the sentence rules. End of input counts as a separator here, so a last piece
// of text without a full stop belongs to this kind and is lost when `sentence_term` alone is asked
// for.
constexpr const char kSentenceSepDoc[] =
    "The sentence does not contain terminator like \".\", \"!\" but ended with hard separator like CR, LF, PS or end of input";
// The constant is 4294967295, the largest uint32. The `indent_size` argument of `to_json` is an
// int32, where the same bits read as -1, so the value cannot be confused with a number of blanks.
// Tabs and a blank count therefore share one argument and cannot be combined.
constexpr const char kJsonIndentTabDoc[] =
    "Use tabs for indents.\n"
    "\n"
    ".. note::\n"
    "\n"
    "   Indent size and style are ignored when new lines are set to\n"
    "   :k:const:`json_new_lines_none<string::json_new_lines_none>`, since that would give badly formed\n"
    "   output. With an indent of 2 and\n"
    "   :k:const:`json_spaces_default_human_readable<string::json_spaces_default_human_readable>`\n"
    "   the result is\n"
    "\n"
    "   .. sourcecode:: json\n"
    "\n"
    "      {\"key\": [\"value1\", \"value2\"]}\n"
    "\n"
    "   and not a line padded with indent blanks.";
// The constant is 0, so it reads as an indent of no blanks. Line breaks are a separate setting:
// with this one alone the members still stand on lines of their own, just without anything in
// front of them.
constexpr const char kJsonIndentNoneDoc[] =
    "Do not insert indents at all.\n"
    "\n"
    "Useful for a more compact JSON. The most compact JSON comes with\n"
    ":k:const:`json_new_lines_none<string::json_new_lines_none>` and\n"
    ":k:const:`json_spaces_none<string::json_spaces_none>` together.";
// An alias, so its row must carry the value of `json_indent_tab`, 4294967295. If the default
// changes, this text and the number in the table have to change together.
constexpr const char kJsonIndentDefaultHumanReadableDoc[] =
    "The same as\n"
    ":k:const:`json_indent_tab<string::json_indent_tab>`.";
// An alias for the value 0. The default for conversion to a string thus differs from the
// human-readable one, which uses tabs.
constexpr const char kJsonIndentDefaultToStringDoc[] =
    "The same as\n"
    ":k:const:`json_indent_none<string::json_indent_none>`.";
// The constant is 0. The four backslashes in this literal become two in the documentation text,
// inside its inline code markup. The three settings for new lines are the numbers 0, 1 and 2 and
// stand for one choice, so they are not meant to be added.
constexpr const char kJsonNewLinesLfDoc[] =
    "Use Unix line ending (lf, line feed, :code:`\\\\n`) for new lines in\n"
    ":code:`to_json` methods";
// The constant is 1. It changes the characters of the line break and nothing about where breaks
// are put, so the output differs from that of `json_new_lines_lf` by one more byte for each line
// break.
constexpr const char kJsonNewLinesCrlfDoc[] =
    "Use Windows line ending (cr+lf, carriage return + line feed,\n"
    ":code:`\\\\r\\\\n`) for new lines in :code:`to_json` methods";
// The constant is 2. It takes precedence over the indent settings, since without line breaks there
// is no line start to indent. It is also the condition under which `json_spaces_after_array` has
// an effect.
constexpr const char kJsonNewLinesNoneDoc[] =
    "Do not generate line breaks in :code:`to_json` methods.\n"
    "\n"
    ".. note::\n"
    "\n"
    "   Indent size and style are then ignored, so the result is\n"
    "\n"
    "   .. sourcecode:: json\n"
    "\n"
    "      {\"key\": [\"value1\", \"value2\"]}\n"
    "\n"
    "Useful for a more compact JSON. The most compact JSON comes with\n"
    ":k:const:`json_indent_none<string::json_indent_none>` and\n"
    ":k:const:`json_spaces_none<string::json_spaces_none>` together.";
// An alias with the value 0, on each platform the same, so the default output does not switch to
// the Windows line ending by itself.
constexpr const char kJsonNewLinesDefaultHumanReadableDoc[] =
    "The same as\n"
    ":k:const:`json_new_lines_lf<string::json_new_lines_lf>`.";
// An alias with the value 2. Because it turns the line breaks off, the default conversion to a
// string gives one line.
constexpr const char kJsonNewLinesDefaultToStringDoc[] =
    "The same as\n"
    ":k:const:`json_new_lines_none<string::json_new_lines_none>`.";
// The constant is 0. In the sample the field names of the vec2 become keys, and the indent of 4
// puts four blanks before each member. The `\\n` stays an escape in the documentation, so the
// script literal, not this one, turns it into a line break. The sample and the lists match those
// of `kJsonStructuresAsArraysDoc`; edit both together.
constexpr const char kJsonStructuresAsObjectsDoc[] =
    "Generate some built-in utility types as objects in :code:`to_json`\n"
    "methods, namely:\n"
    "\n"
    "* :k:meth:`quat.to_json<quat.to_json>`\n"
    "* :k:meth:`vec2.to_json<vec2.to_json>`\n"
    "* :k:meth:`vec3.to_json<vec3.to_json>`\n"
    "* :k:meth:`vec4.to_json<vec4.to_json>`\n"
    "\n"
    "This also holds when such a value is in a :k:class:`map<map>`, a :k:class:`list<list>` or a\n"
    ":k:class:`var<var>`, or is part of a :k:class:`transform<transform>` or a\n"
    ":k:class:`vertex<vertex>`.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " expect_equal('{\\n    \"x\": 1.2,\\n    \"y\": 3.4\\n}', vec2(1.2, 3.4).to_json(4, string::json_new_lines_lf, string::json_structures_as_objects))";
// The constant is 1. The same vec2 as in the text for objects now gives its two numbers without
// names, so a reader has to know the order of the fields: 1.2 is x and 3.4 is y. The indent and
// the line breaks apply as before.
constexpr const char kJsonStructuresAsArraysDoc[] =
    "Generate some built-in utility types as arrays in :code:`to_json`\n"
    "methods, namely:\n"
    "\n"
    "* :k:meth:`quat.to_json<quat.to_json>`\n"
    "* :k:meth:`vec2.to_json<vec2.to_json>`\n"
    "* :k:meth:`vec3.to_json<vec3.to_json>`\n"
    "* :k:meth:`vec4.to_json<vec4.to_json>`\n"
    "\n"
    "This also holds when such a value is in a :k:class:`map<map>`, a :k:class:`list<list>` or a\n"
    ":k:class:`var<var>`, or is part of a :k:class:`transform<transform>` or a\n"
    ":k:class:`vertex<vertex>`.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " expect_equal('[\\n    1.2,\\n    3.4\\n]', vec2(1.2, 3.4).to_json(4, string::json_new_lines_lf, string::json_structures_as_arrays))";
// Used for two constants, the human-readable default and the default for conversion to a string,
// which are both 0. If one of these defaults changes, it needs a text of its own.
constexpr const char kJsonStructuresDefaultHumanReadableDoc[] =
    "The same as\n"
    ":k:const:`json_structures_as_objects<string::json_structures_as_objects>`.";
// The constant is 0. The sample map holds both the number 0 and the text '0', which would become
// the same JSON key. The text keeps its place, so the result has "0" with 'text' and the entry
// 'zero' is lost. The five entries of the map thus give four members.
constexpr const char kJsonInvalidKeysConvertDoc[] =
    "Convert map keys that are not JSON-compatible to strings in\n"
    ":code:`to_json` methods.\n"
    "\n"
    "In a conflict the key that was a string from the start wins: the number 0 is left out because it\n"
    "conflicts with the key \"0\", the number 1 becomes \"1\", null becomes \"null\", and an object key and\n"
    "an object value become the object's text form.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " map m = [0: 'zero', '0': 'text', 1: 'one', null: 'null', window: window]\n"
    " print(m.to_json(4, string::json_new_lines_lf, string::json_structures_as_objects, string::json_invalid_keys_convert))";
// The constant is 1. The sample map is the one from `kJsonInvalidKeysConvertDoc`: of its five
// entries four are dropped. There is no sign in the output that something is missing, so this
// choice suits maps whose other keys do not matter.
constexpr const char kJsonInvalidKeysSkipDoc[] =
    "Omit map keys that are not JSON-compatible in :code:`to_json` methods.\n"
    "\n"
    "Only the member \"0\": \"text\" is left; the numbers 0 and 1, the null key and the object key are\n"
    "left out.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " map m = [0: 'zero', '0': 'text', 1: 'one', null: 'null', window: window]\n"
    " print(m.to_json(4, string::json_new_lines_lf, string::json_structures_as_objects, string::json_invalid_keys_skip))";
// The constant is 2. With the same sample map the number 0 and the text "0" can both appear,
// because one is unquoted and the other quoted. The output is for reading and not for a JSON
// parser when such keys occur.
constexpr const char kJsonInvalidKeysKeepDoc[] =
    "Keep all map keys as they are in :code:`to_json` methods which may\n"
    "produce non JSON-compatible result.\n"
    "\n"
    ".. note::\n"
    "\n"
    "   As a side effect, values that are objects are not converted to strings either.\n"
    "\n"
    "Every key is written unchanged, unquoted where it is not a string.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    " map m = [0: 'zero', '0': 'text', 1: 'one', null: 'null', window: window]\n"
    " print(m.to_json(4, string::json_new_lines_lf, string::json_structures_as_objects, string::json_invalid_keys_keep))";
// An alias with the value 0. The human-readable default therefore gives string keys, in contrast
// to the default for conversion to a string.
constexpr const char kJsonInvalidKeysDefaultHumanReadableDoc[] =
    "The same as\n"
    ":k:const:`json_invalid_keys_convert<string::json_invalid_keys_convert>`.";
// An alias with the value 2. As a map turned into a string keeps its keys as they are, that text
// need not be valid JSON; a caller who needs valid JSON chooses converting or skipping.
constexpr const char kJsonInvalidKeysDefaultToStringDoc[] =
    "The same as\n"
    ":k:const:`json_invalid_keys_keep<string::json_invalid_keys_keep>`.";
// The constant is 0, which means that none of the blank flags 1, 2 and 4 is set. Indents and line
// breaks are not affected, so the shortest output needs all three settings turned off.
constexpr const char kJsonSpacesNoneDoc[] =
    "Use it for a more compact JSON.\n"
    "\n"
    "With an indent of 2 and human-readable line breaks there is no blank after the colon. With\n"
    ":k:const:`json_indent_none<string::json_indent_none>` and\n"
    ":k:const:`json_new_lines_none<string::json_new_lines_none>` as well it gives the most compact JSON:\n"
    "\n"
    ".. sourcecode:: json\n"
    "\n"
    "   {\"key\":[\"value1\",\"value2\"]}";
// The flag 1. Alone it puts a blank before the colon and none after it; together with flag 2, as 1
// + 2 = 3, the colon has a blank on both sides.
constexpr const char kJsonSpacesBeforeDictionaryDoc[] =
    "As in\n"
    "\n"
    ".. sourcecode:: json\n"
    "\n"
    "   {\"key\" :[\"value1\",\"value2\"]}\n"
    "\n"
    "This flag usually makes sense together with\n"
    ":k:const:`json_spaces_after_dictionary<string::json_spaces_after_dictionary>`, which gives\n"
    "{\"key\" : [\"value1\",\"value2\"]}.";
// The flag 2, the usual blank after a colon. It is part of both default combinations, so the
// default output has it, while the flag for the blank before the colon is not in them.
constexpr const char kJsonSpacesAfterDictionaryDoc[] =
    "As in\n"
    "\n"
    ".. sourcecode:: json\n"
    "\n"
    "   {\"key\": [\"value1\",\"value2\"]}\n"
    "\n"
    "It can be combined with\n"
    ":k:const:`json_spaces_before_dictionary<string::json_spaces_before_dictionary>`.";
// The flag 4. Together with flag 2 it makes up the default value 6. Leaving it set when line
// breaks are on does no harm, since it is then simply not used.
constexpr const char kJsonSpacesAfterArrayDoc[] =
    "As in\n"
    "\n"
    ".. sourcecode:: json\n"
    "\n"
    "   {\"key\":[\"value1\", \"value2\"]}\n"
    "\n"
    "It takes effect only when new lines are set to\n"
    ":k:const:`json_new_lines_none<string::json_new_lines_none>`, since otherwise a line break follows\n"
    "the comma at once.";
// The value 7 is 1 + 2 + 4, so all three flags are set. A further flag for blanks would have to be
// added to this sum to keep the name true.
constexpr const char kJsonSpacesEverywhereDoc[] =
    "For the most sparse JSON.\n"
    "\n"
    "With an indent of 2 and human-readable line breaks there are blanks on both sides of the colon.\n"
    ":k:const:`json_spaces_after_array<string::json_spaces_after_array>` is only used when new lines\n"
    "are set to :k:const:`json_new_lines_none<string::json_new_lines_none>`.";
// The value 6 is 2 + 4: a blank after the colon and one after the comma, but none before the
// colon. The comma flag shows its effect in the second form described, the one without line
// breaks; in the first the comma is followed by a line break.
constexpr const char kJsonSpacesDefaultHumanReadableDoc[] =
    "A combination of\n"
    ":k:const:`json_spaces_after_dictionary<string::json_spaces_after_dictionary>`\n"
    "and :k:const:`json_spaces_after_array<string::json_spaces_after_array>`.\n"
    "\n"
    "With an indent of 2 and\n"
    ":k:const:`json_new_lines_default_human_readable<string::json_new_lines_default_human_readable>`\n"
    "it gives one member per line with a blank after the colon. Which is a good human-readable JSON.\n"
    "\n"
    "With :k:const:`json_indent_none<string::json_indent_none>` and\n"
    ":k:const:`json_new_lines_none<string::json_new_lines_none>` it gives\n"
    "\n"
    ".. sourcecode:: json\n"
    "\n"
    "   {\"key\": [\"value1\", \"value2\"]}\n"
    "\n"
    "like all default conversions to :k:class:`string<string>`.";
// The value is 6 as well, so the two defaults for blanks are equal, unlike the defaults for
// indents and new lines. Each has its own text, because the human-readable one also explains the
// layouts.
constexpr const char kJsonSpacesDefaultToStringDoc[] =
    "A combination of\n"
    ":k:const:`json_spaces_after_dictionary<string::json_spaces_after_dictionary>`\n"
    "and :k:const:`json_spaces_after_array<string::json_spaces_after_array>`.";

// Two kinds of numbers stand side by side. The word, line, sentence and JSON blank settings are
// bits that add up: `word_any` is 2 + 4 + 8 + 16 = 30, and `word_default` adds `word_none`, 1, to
// reach 31. The new line, structure and key settings are plain choices. The sums and the aliases
// are written as numbers, so a changed bit or default must be carried into each row built on it.
// Rows without a text are synonyms or explained in `kArgsDoc`.
constexpr ConstantDecl kStringConstants[] = {
    {"base2", "uint32", ValueDecl::ofUnsigned(2)},
    {"binary", "uint32", ValueDecl::ofUnsigned(2)},
    {"base8", "uint32", ValueDecl::ofUnsigned(8)},
    {"octal", "uint32", ValueDecl::ofUnsigned(8)},
    {"base10", "uint32", ValueDecl::ofUnsigned(10)},
    {"decimal", "uint32", ValueDecl::ofUnsigned(10)},
    {"base16", "uint32", ValueDecl::ofUnsigned(16)},
    {"hexadecimal", "uint32", ValueDecl::ofUnsigned(16)},
    {"hex", "uint32", ValueDecl::ofUnsigned(16)},
    {"default_fp", "uint32", ValueDecl::ofUnsigned(0)},
    {"fixed", "uint32", ValueDecl::ofUnsigned(1)},
    {"scientific", "uint32", ValueDecl::ofUnsigned(2)},
    {"exponential", "uint32", ValueDecl::ofUnsigned(2)},
    {"word_none", "uint32", ValueDecl::ofUnsigned(1), "Not a word, like white space or punctuation mark"},
    {"word_number", "uint32", ValueDecl::ofUnsigned(2), "Word that appear to be a number"},
    {"word_letter", "uint32", ValueDecl::ofUnsigned(4), kWordLetterDoc},
    {"word_kana", "uint32", ValueDecl::ofUnsigned(8), "Word that contains kana characters"},
    {"word_ideo", "uint32", ValueDecl::ofUnsigned(16), "Word that contains ideographic characters"},
    {"word_any", "uint32", ValueDecl::ofUnsigned(30), "Any word including numbers"},
    {"word_letters", "uint32", ValueDecl::ofUnsigned(28), kWordLettersDoc},
    {"word_kana_ideo", "uint32", ValueDecl::ofUnsigned(24), "Word that includes kana or ideographic characters"},
    {"word_default", "uint32", ValueDecl::ofUnsigned(31), "All other word_* values together"},
    {"line_soft", "uint32", ValueDecl::ofUnsigned(1), "Soft line break: optional but not required"},
    {"line_hard", "uint32", ValueDecl::ofUnsigned(2), "Hard line break: like break is required (as per CR/LF)"},
    {"line_any", "uint32", ValueDecl::ofUnsigned(3), "Soft or Hard line break"},
    {"line_default", "uint32", ValueDecl::ofUnsigned(3), "All other line_* values together"},
    {"sentence_term", "uint32", ValueDecl::ofUnsigned(1), kSentenceTermDoc},
    {"sentence_sep", "uint32", ValueDecl::ofUnsigned(2), kSentenceSepDoc},
    {"sentence_any", "uint32", ValueDecl::ofUnsigned(3), "Either first or second sentence break type"},
    {"sentence_default", "uint32", ValueDecl::ofUnsigned(3), "All other sentence_* values together"},
    {"json_indent_tab", "uint32", ValueDecl::ofUnsigned(4294967295), kJsonIndentTabDoc},
    {"json_indent_none", "uint32", ValueDecl::ofUnsigned(0), kJsonIndentNoneDoc},
    {"json_indent_default_human_readable", "uint32", ValueDecl::ofUnsigned(4294967295), kJsonIndentDefaultHumanReadableDoc},
    {"json_indent_default_to_string", "uint32", ValueDecl::ofUnsigned(0), kJsonIndentDefaultToStringDoc},
    {"json_new_lines_lf", "uint32", ValueDecl::ofUnsigned(0), kJsonNewLinesLfDoc},
    {"json_new_lines_crlf", "uint32", ValueDecl::ofUnsigned(1), kJsonNewLinesCrlfDoc},
    {"json_new_lines_none", "uint32", ValueDecl::ofUnsigned(2), kJsonNewLinesNoneDoc},
    {"json_new_lines_default_human_readable", "uint32", ValueDecl::ofUnsigned(0), kJsonNewLinesDefaultHumanReadableDoc},
    {"json_new_lines_default_to_string", "uint32", ValueDecl::ofUnsigned(2), kJsonNewLinesDefaultToStringDoc},
    {"json_structures_as_objects", "uint32", ValueDecl::ofUnsigned(0), kJsonStructuresAsObjectsDoc},
    {"json_structures_as_arrays", "uint32", ValueDecl::ofUnsigned(1), kJsonStructuresAsArraysDoc},
    {"json_structures_default_human_readable", "uint32", ValueDecl::ofUnsigned(0), kJsonStructuresDefaultHumanReadableDoc},
    {"json_structures_default_to_string", "uint32", ValueDecl::ofUnsigned(0), kJsonStructuresDefaultHumanReadableDoc},
    {"json_invalid_keys_convert", "uint32", ValueDecl::ofUnsigned(0), kJsonInvalidKeysConvertDoc},
    {"json_invalid_keys_skip", "uint32", ValueDecl::ofUnsigned(1), kJsonInvalidKeysSkipDoc},
    {"json_invalid_keys_keep", "uint32", ValueDecl::ofUnsigned(2), kJsonInvalidKeysKeepDoc},
    {"json_invalid_keys_default_human_readable", "uint32", ValueDecl::ofUnsigned(0), kJsonInvalidKeysDefaultHumanReadableDoc},
    {"json_invalid_keys_default_to_string", "uint32", ValueDecl::ofUnsigned(2), kJsonInvalidKeysDefaultToStringDoc},
    {"json_spaces_none", "uint32", ValueDecl::ofUnsigned(0), kJsonSpacesNoneDoc},
    {"json_spaces_before_dictionary", "uint32", ValueDecl::ofUnsigned(1), kJsonSpacesBeforeDictionaryDoc},
    {"json_spaces_after_dictionary", "uint32", ValueDecl::ofUnsigned(2), kJsonSpacesAfterDictionaryDoc},
    {"json_spaces_after_array", "uint32", ValueDecl::ofUnsigned(4), kJsonSpacesAfterArrayDoc},
    {"json_spaces_everywhere", "uint32", ValueDecl::ofUnsigned(7), kJsonSpacesEverywhereDoc},
    {"json_spaces_default_human_readable", "uint32", ValueDecl::ofUnsigned(6), kJsonSpacesDefaultHumanReadableDoc},
    {"json_spaces_default_to_string", "uint32", ValueDecl::ofUnsigned(6), kJsonSpacesDefaultToStringDoc},
};

// A row without attributes is a method that may change the string: `clear` and `set` have none,
// while the reading methods have `kConstant`. Overloads repeat the name, and the order of rows is
// the registration order. Shorter forms spell out the defaults they stand for, mostly 0, 0 and
// true, so a changed default means changed texts. Removed methods keep their old arguments and
// result next to the note and carry `kRemoved`. `FromLiteral` is marked private and takes both a
// byte length and a codepoint count, since the two differ for text outside ASCII.
constexpr MethodDecl kStringOwnMethods[] = {
    // Making, formatting and converting; the variadic form of a name before its list twin.
    {.name = "FromLiteral", .result = "void", .arguments = {{"string", "placement"}, {"__charptr", "literal"}, {"int32", "length"}, {"uint32", "codepoint_count"}}, .attributes = kStatic, .visibility = kPrivate},
    {.name = "format", .result = "string", .arguments = {{"string", "format"}, {"var", "args", kArgsDoc}}, .documentation = "Formats a string", .attributes = kStatic | kVariadic},
    {.name = "format", .result = "string", .arguments = {{"string", "format"}, {"list", "args"}}, .documentation = "A non-vararg version.", .attributes = kStatic},
    {.name = "concat", .result = "string", .arguments = {{"var", "strings"}}, .documentation = "Concatenates strings", .attributes = kStatic | kVariadic},
    {.name = "concat", .result = "string", .arguments = {{"list", "strings"}}, .documentation = "A non-vararg version.", .attributes = kStatic},
    {.name = "to_hex", .result = "string", .arguments = {{"uint64", "data"}}, .documentation = kToHexDoc, .attributes = kStatic},
    {.name = "from_number", .result = "string", .arguments = {{"real32", "value"}, {"uint32", "decimal_places"}}, .attributes = kStatic},
    {.name = "from_number", .result = "string", .arguments = {{"real64", "value"}, {"uint32", "decimal_places"}}, .attributes = kStatic},
    {.name = "from_bool", .result = "string", .arguments = {{"bool", "value"}}, .documentation = kFromBoolDoc, .attributes = kStatic},
    {.name = "to_bool", .result = "bool", .documentation = kToBoolDoc, .attributes = kConstant},
    {.name = "is_empty", .result = "bool", .documentation = kIsEmptyDoc, .attributes = kConstant},
    {.name = "is_not_empty", .result = "bool", .documentation = kIsNotEmptyDoc, .attributes = kConstant},
    {.name = "length", .result = "uint32", .documentation = kLengthDoc, .attributes = kConstant},
    {.name = "clear", .result = "void", .documentation = kClearDoc},
    {.name = "count_codepoints", .result = "uint32", .documentation = kCountCodepointsDoc, .attributes = kConstant},
    // Index arithmetic on byte positions and codepoint access, each `[]` just before its named twin.
    {.name = "advance_index", .result = "int32", .arguments = {{"int32", "base_index"}, {"int32", "delta"}}, .documentation = kAdvanceIndexDoc, .attributes = kConstant},
    {.name = "advance_index", .result = "int32", .arguments = {{"int32", "base_index"}}, .documentation = kAdvanceIndex1Doc, .attributes = kConstant},
    {.name = "get_index", .result = "uint32", .arguments = {{"int32", "index"}}, .documentation = kGetIndexDoc, .attributes = kConstant},
    {.name = "get_next_index", .result = "uint32", .arguments = {{"int32", "index"}}, .documentation = kGetNextIndexDoc, .attributes = kConstant},
    {.name = "get_range_length", .result = "uint32", .arguments = {{"int32", "from_position"}, {"int32", "to_position"}}, .documentation = kGetRangeLengthDoc, .attributes = kConstant},
    {.name = "[]", .result = "uint32", .arguments = {{"int32", "index", "Negative values are relative from the end of the string."}}, .documentation = "The same as :k:meth:`get()<string.get>`.", .attributes = kConstantOperator},
    {.name = "get", .result = "uint32", .arguments = {{"int32", "index", "Negative values are relative from the end of the string."}}, .documentation = kGetDoc, .attributes = kConstant},
    {.name = "[]", .result = "void", .arguments = {{"int32", "index", "Negative values are relative from the end of the string."}, {"uint32", "codepoint"}}, .documentation = kSetOperatorDoc, .attributes = kOperator},
    {.name = "set", .result = "void", .arguments = {{"int32", "index", "Negative values are relative from the end of the string."}, {"uint32", "codepoint"}}, .documentation = kSetDoc},
    {.name = "[]", .result = "uint32", .arguments = {{"uint32", "index"}}, .documentation = "The same as :k:meth:`get()<string.get>`.", .attributes = kConstantOperator},
    {.name = "get", .result = "uint32", .arguments = {{"uint32", "index"}}, .documentation = kGetDoc, .attributes = kConstant},
    {.name = "[]", .result = "void", .arguments = {{"uint32", "index"}, {"uint32", "codepoint"}}, .documentation = kSetOperatorDoc, .attributes = kOperator},
    {.name = "set", .result = "void", .arguments = {{"uint32", "index"}, {"uint32", "codepoint"}}, .documentation = kSetDoc},
    // Comparison and search: the full form of each name first, then its shorter forms.
    {.name = "compare", .result = "int32", .arguments = {{"string", "another"}, {"bool", "case_sensitive"}}, .documentation = kCompareDoc, .attributes = kConstant},
    {.name = "compare", .result = "int32", .arguments = {{"string", "another"}}, .documentation = "The same as string.compare(another, true)", .attributes = kConstant},
    {.name = "contains", .result = "bool", .arguments = {{"string", "another"}, {"bool", "case_sensitive"}}, .documentation = kContainsDoc, .attributes = kConstant},
    {.name = "contains", .result = "bool", .arguments = {{"string", "another"}}, .documentation = "The same as string.contains(another, true)", .attributes = kConstant},
    {.name = "starts_with", .result = "bool", .arguments = {{"string", "another"}, {"bool", "case_sensitive"}}, .documentation = kStartsWithDoc, .attributes = kConstant},
    {.name = "starts_with", .result = "bool", .arguments = {{"string", "another"}}, .documentation = "The same as string.starts_with(another, true)", .attributes = kConstant},
    {.name = "ends_with", .result = "bool", .arguments = {{"string", "another"}, {"bool", "case_sensitive"}}, .documentation = kEndsWithDoc, .attributes = kConstant},
    {.name = "ends_with", .result = "bool", .arguments = {{"string", "another"}}, .documentation = "The same as string.ends_with(another, true)", .attributes = kConstant},
    {.name = "instr", .result = "int32", .arguments = {{"string", "search_string", "The string to search for."}, {"int32", "left_index", kLeftIndexDoc}, {"int32", "right_index", kRightIndexDoc}, {"bool", "case_sensitive", "Defines if the search is case sensitive."}}, .documentation = kInstrDoc, .attributes = kConstant},
    {.name = "instr", .result = "int32", .arguments = {{"string", "needle"}, {"int32", "left_index", kLeftIndexDoc}, {"bool", "case_sensitive", "Defines if the search is case sensitive."}}, .documentation = kInstr3Doc, .attributes = kConstant},
    {.name = "instr", .result = "int32", .arguments = {{"string", "needle"}}, .documentation = "The same as haystack.instr(needle, 0, 0, true)", .attributes = kConstant},
    {.name = "instrrev", .result = "int32", .arguments = {{"string", "needle"}, {"int32", "left_index", kLeftIndexDoc}, {"int32", "right_index", kRightIndexDoc}, {"bool", "case_sensitive"}}, .documentation = kInstrrevDoc, .attributes = kConstant},
    {.name = "instrrev", .result = "int32", .arguments = {{"string", "needle"}, {"int32", "left_index", kInstrrevLeftIndexDoc}, {"bool", "case_sensitive"}}, .documentation = kInstrrev3Doc, .attributes = kConstant},
    {.name = "instrrev", .result = "int32", .arguments = {{"string", "needle"}}, .documentation = "The same as haystack.instrrev(needle, 0, 0, true)", .attributes = kConstant},
    {.name = "find_regex", .result = "list", .arguments = {{"string", "match"}, {"int32", "start_index", kStartIndexDoc}, {"int32", "end_index", kEndIndexDoc}, {"bool", "case_sensitive"}}, .documentation = kFindRegexDoc, .attributes = kConstant},
    {.name = "find_regex", .result = "list", .arguments = {{"string", "match"}}, .documentation = "The same as string.find_regex(regex, 0, 0, true)", .attributes = kConstant},
    {.name = "contains_regex", .result = "bool", .arguments = {{"string", "match"}, {"int32", "start_index", kStartIndexDoc}, {"int32", "end_index", kEndIndexDoc}, {"bool", "case_sensitive"}}, .documentation = kContainsRegexDoc, .attributes = kConstant},
    {.name = "contains_regex", .result = "bool", .arguments = {{"string", "match"}}, .documentation = "The same as string.contains_regex(regex, 0, 0, true)", .attributes = kConstant},
    {.name = "match_regex", .result = "bool", .arguments = {{"string", "match"}, {"bool", "case_sensitive"}}, .documentation = kMatchRegexDoc, .attributes = kConstant},
    {.name = "match_regex", .result = "bool", .arguments = {{"string", "match"}}, .documentation = "The same as string.match_regex(regex, true)", .attributes = kConstant},
    {.name = "match_wildcard", .result = "bool", .arguments = {{"string", "wildcard"}, {"bool", "case_sensitive"}}, .documentation = kMatchWildcardDoc, .attributes = kConstant},
    {.name = "match_wildcard", .result = "bool", .arguments = {{"string", "wildcard"}}, .documentation = "The same as string.match_wildcard(wildcard, true)", .attributes = kConstant},
    // Insertion and replacement; none changes the string itself.
    {.name = "prepend", .result = "string", .arguments = {{"string", "str"}}, .documentation = kPrependDoc, .attributes = kConstant},
    {.name = "append", .result = "string", .arguments = {{"string", "str"}}, .documentation = kAppendDoc, .attributes = kConstant},
    {.name = "insert", .result = "string", .arguments = {{"int32", "index", kIndexDoc}, {"uint32", "codepoint"}}, .documentation = kInsertDoc, .attributes = kConstant},
    {.name = "insert", .result = "string", .arguments = {{"int32", "index", kIndexDoc}, {"string", "str"}}, .documentation = kInsert2Doc, .attributes = kConstant},
    {.name = "replace_first", .result = "string", .arguments = {{"string", "before"}, {"string", "after"}, {"int32", "start_index", kStartIndexDoc}, {"int32", "end_index", kEndIndexDoc}, {"bool", "case_sensitive"}}, .documentation = kReplaceFirstDoc, .attributes = kConstant},
    {.name = "replace_first", .result = "string", .arguments = {{"string", "before"}, {"string", "after"}}, .documentation = "The same as string.replace_first(before, after, 0, 0, true)", .attributes = kConstant},
    {.name = "replace_last", .result = "string", .arguments = {{"string", "before"}, {"string", "after"}, {"int32", "start_index", kStartIndexDoc}, {"int32", "end_index", kEndIndexDoc}, {"bool", "case_sensitive"}}, .documentation = kReplaceLastDoc, .attributes = kConstant},
    {.name = "replace_last", .result = "string", .arguments = {{"string", "before"}, {"string", "after"}}, .documentation = "The same as string.replace_last(before, after, 0, 0, true)", .attributes = kConstant},
    {.name = "replace", .result = "string", .arguments = {{"string", "before"}, {"string", "after"}, {"int32", "start_index", kStartIndexDoc}, {"int32", "end_index", kEndIndexDoc}, {"bool", "case_sensitive"}}, .documentation = kReplaceDoc, .attributes = kConstant},
    {.name = "replace", .result = "string", .arguments = {{"string", "before"}, {"string", "after"}, {"int32", "start_index", kStartIndexDoc}, {"bool", "case_sensitive"}}, .documentation = kReplace4Doc, .attributes = kConstant},
    {.name = "replace", .result = "string", .arguments = {{"string", "before"}, {"string", "after"}}, .documentation = "The same as string.replace(before, after, 0, 0, true)", .attributes = kConstant},
    {.name = "replace_substr", .result = "string", .arguments = {{"int32", "index", kReplaceSubstrIndexDoc}, {"uint32", "length"}, {"string", "new_string"}}, .documentation = kReplaceSubstrDoc, .attributes = kConstant},
    {.name = "replace_first_regex", .result = "string", .arguments = {{"string", "match"}, {"string", "after"}, {"int32", "start_index", kStartIndexDoc}, {"int32", "end_index", kEndIndexDoc}, {"bool", "case_sensitive"}}, .documentation = kReplaceFirstRegexDoc, .attributes = kConstant},
    {.name = "replace_first_regex", .result = "string", .arguments = {{"string", "match"}, {"string", "after"}}, .documentation = kReplaceFirstRegex2Doc, .attributes = kConstant},
    {.name = "replace_regex", .result = "string", .arguments = {{"string", "match"}, {"string", "after"}, {"int32", "start_index", kStartIndexDoc}, {"int32", "end_index", kEndIndexDoc}, {"bool", "case_sensitive"}}, .documentation = kReplaceRegexDoc, .attributes = kConstant},
    {.name = "replace_regex", .result = "string", .arguments = {{"string", "match"}, {"string", "after"}}, .documentation = "The same as string.replace_regex(match, after, 0, 0, true)", .attributes = kConstant},
    // Substrings, padding, normalization, case and trimming.
    {.name = "chop", .result = "string", .arguments = {{"uint32", "length"}}, .documentation = kChopDoc, .attributes = kConstant},
    {.name = "left", .result = "string", .arguments = {{"uint32", "length"}}, .documentation = kLeftDoc, .attributes = kConstant},
    {.name = "right", .result = "string", .arguments = {{"uint32", "length"}}, .documentation = kRightDoc, .attributes = kConstant},
    {.name = "mid", .result = "string", .arguments = {{"uint32", "start_index"}}, .documentation = kMidDoc, .attributes = kConstant},
    {.name = "mid", .result = "string", .arguments = {{"uint32", "start_index"}, {"uint32", "length"}}, .documentation = kMid2Doc, .attributes = kConstant},
    {.name = "substr", .result = "string", .arguments = {{"int32", "start_index", kSubstrStartIndexDoc}, {"int32", "end_index", kSubstrEndIndexDoc}}, .documentation = kSubstrDoc, .attributes = kConstant},
    {.name = "remove", .result = "string", .arguments = {{"int32", "index", kRemoveIndexDoc}, {"uint32", "length"}}, .documentation = kRemoveDoc, .attributes = kConstant},
    {.name = "repeat", .result = "string", .arguments = {{"uint32", "repeat_count"}}, .documentation = kRepeatDoc, .attributes = kConstant},
    {.name = "pad", .result = "string", .arguments = {{"int32", "field_width", "if negative, the result string is padded from the right"}, {"string", "pad", "if empty, the a single space is used"}}, .documentation = kPadDoc, .attributes = kConstant},
    {.name = "normalized", .result = "string", .documentation = kNormalizedDoc, .attributes = kConstant},
    {.name = "wrap", .result = "string", .arguments = {{"string", "wrapper"}}, .documentation = kWrapDoc, .attributes = kConstant},
    {.name = "wrap", .result = "string", .arguments = {{"string", "open"}, {"string", "close"}}, .documentation = kWrap2Doc, .attributes = kConstant},
    {.name = "lower", .result = "string", .documentation = kLowerDoc, .attributes = kConstant},
    {.name = "upper", .result = "string", .documentation = kUpperDoc, .attributes = kConstant},
    {.name = "trim", .result = "string", .documentation = kTrimDoc, .attributes = kConstant},
    {.name = "ltrim", .result = "string", .documentation = kLtrimDoc, .attributes = kConstant},
    {.name = "rtrim", .result = "string", .documentation = kRtrimDoc, .attributes = kConstant},
    // Escaping and encoding.
    {.name = "quote", .result = "string", .documentation = "The same as escape_regex()", .attributes = kConstant},
    {.name = "unquote", .result = "string", .documentation = "The same as unescape_regex()", .attributes = kConstant},
    {.name = "c_encode", .result = "string", .documentation = kCEncodeDoc, .attributes = kConstant},
    {.name = "c_decode", .result = "string", .documentation = kCDecodeDoc, .attributes = kConstant},
    {.name = "url_encode", .result = "string", .documentation = kUrlEncodeDoc, .attributes = kConstant},
    {.name = "url_decode", .result = "string", .documentation = kUrlDecodeDoc, .attributes = kConstant},
    {.name = "xml_encode", .result = "string", .documentation = kXmlEncodeDoc, .attributes = kConstant},
    {.name = "xml_decode", .result = "string", .documentation = kXmlDecodeDoc, .attributes = kConstant},
    {.name = "escape_regex", .result = "string", .documentation = kEscapeRegexDoc, .attributes = kConstant},
    {.name = "unescape_regex", .result = "string", .documentation = kUnescapeRegexDoc, .attributes = kConstant},
    {.name = "escape_regex_match", .result = "string", .documentation = kEscapeRegexMatchDoc, .attributes = kConstant},
    {.name = "wildcard_to_regex", .result = "string", .documentation = kWildcardToRegexDoc, .attributes = kConstant},
    // Splitting at separators, patterns and text boundaries; the form with a rule type first.
    {.name = "split", .result = "list", .arguments = {{"string", "separator"}}, .documentation = kSplitDoc, .attributes = kConstant},
    {.name = "split_omitting_empty_parts", .result = "list", .arguments = {{"string", "separator"}}, .documentation = kSplitOmittingEmptyPartsDoc, .attributes = kConstant},
    {.name = "dsplit", .result = "list", .arguments = {{"string", "separator"}}, .documentation = kDsplitDoc, .attributes = kConstant},
    {.name = "split", .result = "list", .arguments = {{"string", "separator"}, {"bool", "include_empty_parts"}, {"bool", "case_sensitive"}, {"bool", "omit_separators"}}, .documentation = "Generalized version of all split functions", .attributes = kConstant},
    {.name = "split_regex", .result = "list", .arguments = {{"string", "separator"}, {"bool", "include_empty_parts"}, {"bool", "case_sensitive"}, {"bool", "omit_separators"}}, .documentation = kSplitRegexDoc, .attributes = kConstant},
    {.name = "split_by_character", .result = "list", .documentation = kSplitByCharacterDoc, .attributes = kConstant},
    {.name = "split_by_word", .result = "list", .arguments = {{"uint32", "rule_type", "One of word_* constants"}}, .documentation = kSplitByWordDoc, .attributes = kConstant},
    {.name = "split_by_word", .result = "list", .documentation = kSplitByWord0Doc, .attributes = kConstant},
    {.name = "split_by_line", .result = "list", .arguments = {{"uint32", "rule_type", "One of line_* constants"}}, .documentation = kSplitByLineDoc, .attributes = kConstant},
    {.name = "split_by_line", .result = "list", .documentation = kSplitByLine0Doc, .attributes = kConstant},
    {.name = "split_by_sentence", .result = "list", .arguments = {{"uint32", "rule_type", "One of sentence_* constants"}}, .documentation = kSplitBySentenceDoc, .attributes = kConstant},
    {.name = "split_by_sentence", .result = "list", .documentation = kSplitBySentence0Doc, .attributes = kConstant},
    // Codepoints, hashing, whole files and file paths.
    {.name = "chr", .result = "string", .arguments = {{"uint32", "char_code"}}, .documentation = kChrDoc, .attributes = kStatic},
    {.name = "ord", .result = "uint32", .documentation = kOrdDoc, .attributes = kConstant},
    {.name = "md5", .result = "string", .documentation = "Returns a MD5 hash sum of the string.", .attributes = kConstant},
    {.name = "save_string", .result = "bool", .arguments = {{"string", "filename"}}, .documentation = kSaveStringDoc, .attributes = kConstant},
    {.name = "append_string_to_file", .result = "bool", .arguments = {{"string", "filename"}}, .documentation = kAppendStringToFileDoc, .attributes = kConstant},
    {.name = "load_string", .result = "string", .arguments = {{"string", "filename"}}, .documentation = "Loads the contents of a file into a string.", .attributes = kStatic},
    {.name = "lorem_ipsum", .result = "string", .attributes = kStatic},
    {.name = "base_name", .result = "string", .documentation = kBaseNameDoc, .attributes = kConstant},
    {.name = "root_name", .result = "string", .documentation = kRootNameDoc, .attributes = kConstant},
    {.name = "dir_name", .result = "string", .documentation = kDirNameDoc, .attributes = kConstant},
    {.name = "extension", .result = "string", .documentation = kExtensionDoc, .attributes = kConstant},
    {.name = "full_path", .result = "string", .documentation = kFullPathDoc, .attributes = kConstant},
    {.name = "absolute_path", .result = "string", .arguments = {{"string", "baseDir"}}, .documentation = kAbsolutePathDoc, .attributes = kConstant},
    {.name = "relative_path", .result = "string", .arguments = {{"string", "base"}}, .documentation = kRelativePathDoc, .attributes = kConstant},
    {.name = "replace_illegal_filename_symbols", .result = "string", .documentation = kReplaceIllegalFilenameSymbolsDoc, .attributes = kConstant},
    {.name = "is_legal_filename_character", .result = "bool", .arguments = {{"uint32", "codepoint"}}, .documentation = kIsLegalFilenameCharacterDoc, .attributes = kStatic},
    {.name = "filename_contains_illegal_character", .result = "bool", .documentation = "Returns true if symbols with underscore.", .attributes = kConstant},
    // Methods the engine no longer has: declared so that old scripts get the note.
    {.name = "basename", .result = "string", .note = "in 6.1, use :k:meth:`base_name<string.base_name>` instead.", .attributes = kConstant | kRemoved},
    {.name = "rootname", .result = "string", .note = "in 6.1, use :k:meth:`root_name<string.root_name>` instead.", .attributes = kConstant | kRemoved},
    {.name = "dirname", .result = "string", .note = "in 6.1, use :k:meth:`dir_name<string.dir_name>` instead.", .attributes = kConstant | kRemoved},
    {.name = "fullpath", .result = "string", .note = "in 6.1, use :k:meth:`full_path<string.full_path>` instead.", .attributes = kConstant | kRemoved},
    {.name = "json", .result = "map", .note = "in 3.3, use :k:meth:`json_map()<map::json_map>` instead.", .attributes = kConstant | kRemoved},
    {.name = "csv", .result = "map", .arguments = {{"bool", "trim_spaces"}}, .note = "in 3.3, use :k:meth:`csv_map()<map::csv_map>` instead.", .attributes = kConstant | kRemoved},
    {.name = "csv", .result = "map", .arguments = {{"bool", "trim_spaces"}, {"string", "delimiters"}, {"bool", "has_header"}}, .note = "in 3.3, use :k:meth:`csv_map()<map::csv_map>` instead.", .attributes = kConstant | kRemoved},
    {.name = "ereg_replace", .result = "string", .arguments = {{"string", "match"}, {"string", "replace"}, {"bool", "case_sensitive"}}, .note = kEregReplaceRemoval, .attributes = kConstant | kRemoved},
    {.name = "ereg", .result = "bool", .arguments = {{"string", "match"}}, .note = kEregRemoval, .attributes = kConstant | kRemoved},
    {.name = "crc32", .result = "uint32", .note = "in 4.12 after being unimplemented for a long time.", .attributes = kConstant | kRemoved},
    {.name = "levenshtein", .result = "int32", .arguments = {{"string", "s2"}, {"int32", "cost_insert"}, {"int32", "cost_replace"}, {"int32", "cost_delete"}}, .note = "in 4.12 after being unimplemented for a long time.", .attributes = kConstant | kRemoved},
    {.name = "levenshtein", .result = "int32", .arguments = {{"string", "s2"}}, .note = "in 4.12 after being unimplemented for a long time.", .attributes = kConstant | kRemoved},
    {.name = "soundex", .result = "string", .note = "in 4.12 after being unimplemented for a long time.", .attributes = kConstant | kRemoved},
    {.name = "encrypt", .result = "string", .arguments = {{"string", "key"}}, .note = "in 4.12 after being unimplemented for a long time.", .attributes = kConstant | kRemoved},
    {.name = "decrypt", .result = "string", .arguments = {{"string", "key"}}, .note = "in 4.12 after being unimplemented for a long time.", .attributes = kConstant | kRemoved},
    {.name = "at", .result = "uint32", .arguments = {{"int32", "index"}}, .note = kAtRemoval, .attributes = kConstant | kRemoved},
    {.name = "replace_at", .result = "string", .arguments = {{"int32", "index"}, {"uint32", "codepoint"}}, .note = kReplaceAtRemoval, .attributes = kRemoved},
    // Allocation, negation and the ordinary and approximate comparisons.
};

// The logical not: whether the string is empty.
constexpr MethodDecl kStringNot[] = {{.name = "!", .result = "bool", .attributes = kConstantOperator}};
// The members that take an object: the engine takes it by constant reference, which the symbol
// rule (a pointer) does not produce.
constexpr MethodDecl kStringConcatObject[] = {
    {.name = "+", .result = "string", .arguments = {{"baseobj"}}, .attributes = kConstantOperator, .symbol = "__ZNK6engine6stringplERK7baseobj"},
};
// In the symbol `pL` stands for += and `RK7baseobj` for a reference to a constant baseobj. The K
// that follows `__ZN` in the symbol of + is missing here, because this operator modifies the
// string and is no constant method. The attribute `kOperator` and the void result say the same, so
// the three must be kept in agreement.
constexpr MethodDecl kStringAppendObject[] = {
    {.name = "+=", .result = "void", .arguments = {{"baseobj"}}, .attributes = kOperator, .symbol = "__ZN6engine6stringpLERK7baseobj"},
};
// Assignment and construction are separate entry points: `aS` stands for operator= and `C1` for
// the constructor, and both take the object by constant reference. The first replaces the content
// of an existing string, the second fills a new one, so a type that can be turned into a string
// needs both rows. The constructor row has no operator attribute.
constexpr MethodDecl kStringAssignObject[] = {
    {.name = "=", .result = "void", .arguments = {{"baseobj"}}, .attributes = kOperator, .symbol = "__ZN6engine6stringaSERK7baseobj"},
    {.name = "___constructor", .result = "void", .arguments = {{"baseobj"}}, .symbol = "__ZN6engine6stringC1ERK7baseobj"},
};

// The rows for objects cannot come from the families, so they are spliced in between them. For
// that reason the type lists of +, += and assignment are cut in two at the same place: 12 basic
// types before `baseobj` and 14 further ones after it. A type that is added to one of the three
// groups belongs in the others at the same position. `kConversions` lists the basic types without
// string itself, since these are the values a string can be converted to. Moving an argument
// changes the registration order.
constexpr auto kStringMethods = joinRows(
    kStringOwnMethods, kValueMaking<"string">, kStringNot, kEquality<"string">, kOrdering<"string">,
    kApproxEquality<"string">, kApproxOrdering<"string">,
    kOperatorOver<"+", "string", kConstantOperator, "string", "bool", "int8", "uint8", "int16", "uint16", "int32", "uint32",
                  "int64", "uint64", "real32", "real64">,
    kStringConcatObject,
    kOperatorOver<"+", "string", kConstantOperator, "list", "map", "color", "datetime", "mat4", "quat", "uuid", "vec2", "vec3",
                  "vec4", "var", "vertex", "xml_node", "transform">,
    kOperatorOver<"+=", "void", kOperator, "string", "bool", "int8", "uint8", "int16", "uint16", "int32", "uint32", "int64",
                  "uint64", "real32", "real64">,
    kStringAppendObject,
    kOperatorOver<"+=", "void", kOperator, "list", "map", "color", "datetime", "mat4", "quat", "uuid", "vec2", "vec3", "vec4",
                  "var", "vertex", "xml_node", "transform">,
    kAssignAndConstructEach<"string", "bool", "int8", "uint8", "int16", "uint16", "int32", "uint32", "int64", "uint64",
                            "real32", "real64">,
    kStringAssignObject,
    kAssignAndConstructEach<"list", "map", "color", "datetime", "mat4", "quat", "uuid", "vec2", "vec3", "vec4", "var",
                            "vertex", "xml_node", "transform">,
    kConversions<"bool", "int8", "uint8", "int16", "uint16", "int32", "uint32", "int64", "uint64", "real32", "real64">,
    kValueEnd<"string">);

// There is no list of properties, so scripts see the string through its methods and constants and
// not through fields. The alignment of 8 is twice that of `quat`, although both values take 16
// bytes. The constants here are the ones that the method texts name with a `string::` prefix.
constexpr TypeDecl kString{
    .name = "string",
    .size = 16,
    .alignment = 8,
    .tail = 16,  // the tail covers the whole value: tail offset 0
    .constants = kStringConstants,
    .methods = kStringMethods,
    .documentation = kClassDoc,
};

}  // namespace

// Gives other units access to `kString`, which has internal linkage. The span holds a pointer and
// a count and copies nothing, so the table has to be a static object as it is here. The count of 1
// belongs to the single TypeDecl it points at.
constexpr std::span<const TypeDecl> units::string{&kString, 1};

}  // namespace type_library
