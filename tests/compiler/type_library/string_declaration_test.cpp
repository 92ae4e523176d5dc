// The `string` value type as the library declares it: layout, constants, the 278 methods in
// registration order with their engine symbols, notes and a sample of their texts.
#include "compiler/type_library/string_declaration.h"

#include <gtest/gtest.h>

#include <boost/property_tree/exceptions.hpp>
#include <boost/property_tree/ptree.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"
#include "listed_methods.h"
#include "core/var.h"

namespace {

using listed_methods::argumentTexts;

using ClassT = object_model::Class<object_model::Compiler>;
using object_model::ClassPtr;
using object_model::MethodPtr;
namespace Attribute = object_model::MethodAttribute;

// Short names for the attribute bits, so that a table row stays on one line. They combine with |:
// `C | O` marks a constant operator and `S | V` a static method with variable arguments. The same
// five names are the bits tallied in the counting test.
constexpr auto C = Attribute::Constant;
constexpr auto S = Attribute::Static;
constexpr auto V = Attribute::Variadic;
constexpr auto R = Attribute::Removed;
constexpr auto O = Attribute::OperatorMethod;

// One library object serves all the tests here, so what one test does to it is seen by those that
// run after it. Rendering the library text in the removal test is such a change; the layout test
// works on classes of its own instead.
type_library::TypeLibraryImpl& library() { return type_library::TypeLibraryImpl::processLibrary(); }
// Goes from the registered type to its class on each call. The way back, from the class to the
// type of that name, is checked in the layout test.
ClassPtr stringClass() { return library().findType("string")->getClass(); }

// Every method in registration order: its signature text, return type, attributes, whether it is
// private, and the engine's link name (empty for a removed method).
using Listed = listed_methods::ListedMethod;

// The position of a row is data too. Other tests name methods by their 1-based place, so a row
// added or moved here shifts each later number in those tests: `length()` is place 13, the removed
// block runs from 125 to 141, and the operand forms of `+`, `+=` and `=` begin at 157, 184 and
// 211. The symbols follow Itanium mangling with an extra leading underscore. `__ZNK` goes with
// rows marked C, while plain `__ZN` goes with static and modifying ones. In `v211approxEqual` the
// 2 is the operand count and 11 the length of the name.
const std::vector<Listed> kListed = {
    {"FromLiteral(string, __charptr, int32, uint32)", "void", S, true, "__ZN6engine6string11FromLiteralEP6stringPKcij"},
    {"format(string, var ... )", "string", S | V, false, "__ZN6engine6string6formatERK6stringjP3var"},
    {"format(string, list)", "string", S, false, "__ZN6engine6string6formatERK6stringRK4list"},
    {"concat(var ... )", "string", S | V, false, "__ZN6engine6string6concatEjP3var"},
    {"concat(list)", "string", S, false, "__ZN6engine6string6concatERK4list"},
    {"to_hex(uint64)", "string", S, false, "__ZN6engine6string6to_hexEy"},
    {"from_number(real32, uint32)", "string", S, false, "__ZN6engine6string11from_numberEfj"},
    {"from_number(real64, uint32)", "string", S, false, "__ZN6engine6string11from_numberEdj"},
    {"from_bool(bool)", "string", S, false, "__ZN6engine6string9from_boolEb"},
    {"to_bool()", "bool", C, false, "__ZNK6engine6string7to_boolEv"},
    {"is_empty()", "bool", C, false, "__ZNK6engine6string8is_emptyEv"},
    {"is_not_empty()", "bool", C, false, "__ZNK6engine6string12is_not_emptyEv"},
    {"length()", "uint32", C, false, "__ZNK6engine6string6lengthEv"},
    {"clear()", "void", 0, false, "__ZN6engine6string5clearEv"},
    {"count_codepoints()", "uint32", C, false, "__ZNK6engine6string16count_codepointsEv"},
    {"advance_index(int32, int32)", "int32", C, false, "__ZNK6engine6string13advance_indexEii"},
    {"advance_index(int32)", "int32", C, false, "__ZNK6engine6string13advance_indexEi"},
    {"get_index(int32)", "uint32", C, false, "__ZNK6engine6string9get_indexEi"},
    {"get_next_index(int32)", "uint32", C, false, "__ZNK6engine6string14get_next_indexEi"},
    {"get_range_length(int32, int32)", "uint32", C, false, "__ZNK6engine6string16get_range_lengthEii"},
    {"[](int32)", "uint32", C | O, false, "__ZNK6engine6stringixEi"},
    {"get(int32)", "uint32", C, false, "__ZNK6engine6string3getEi"},
    {"[](int32, uint32)", "void", O, false, "__ZN6engine6stringixEij"},
    {"set(int32, uint32)", "void", 0, false, "__ZN6engine6string3setEij"},
    {"[](uint32)", "uint32", C | O, false, "__ZNK6engine6stringixEj"},
    {"get(uint32)", "uint32", C, false, "__ZNK6engine6string3getEj"},
    {"[](uint32, uint32)", "void", O, false, "__ZN6engine6stringixEjj"},
    {"set(uint32, uint32)", "void", 0, false, "__ZN6engine6string3setEjj"},
    {"compare(string, bool)", "int32", C, false, "__ZNK6engine6string7compareERK6stringb"},
    {"compare(string)", "int32", C, false, "__ZNK6engine6string7compareERK6string"},
    {"contains(string, bool)", "bool", C, false, "__ZNK6engine6string8containsERK6stringb"},
    {"contains(string)", "bool", C, false, "__ZNK6engine6string8containsERK6string"},
    {"starts_with(string, bool)", "bool", C, false, "__ZNK6engine6string11starts_withERK6stringb"},
    {"starts_with(string)", "bool", C, false, "__ZNK6engine6string11starts_withERK6string"},
    {"ends_with(string, bool)", "bool", C, false, "__ZNK6engine6string9ends_withERK6stringb"},
    {"ends_with(string)", "bool", C, false, "__ZNK6engine6string9ends_withERK6string"},
    {"instr(string, int32, int32, bool)", "int32", C, false, "__ZNK6engine6string5instrERK6stringiib"},
    {"instr(string, int32, bool)", "int32", C, false, "__ZNK6engine6string5instrERK6stringib"},
    {"instr(string)", "int32", C, false, "__ZNK6engine6string5instrERK6string"},
    {"instrrev(string, int32, int32, bool)", "int32", C, false, "__ZNK6engine6string8instrrevERK6stringiib"},
    {"instrrev(string, int32, bool)", "int32", C, false, "__ZNK6engine6string8instrrevERK6stringib"},
    {"instrrev(string)", "int32", C, false, "__ZNK6engine6string8instrrevERK6string"},
    {"find_regex(string, int32, int32, bool)", "list", C, false, "__ZNK6engine6string10find_regexERK6stringiib"},
    {"find_regex(string)", "list", C, false, "__ZNK6engine6string10find_regexERK6string"},
    {"contains_regex(string, int32, int32, bool)", "bool", C, false, "__ZNK6engine6string14contains_regexERK6stringiib"},
    {"contains_regex(string)", "bool", C, false, "__ZNK6engine6string14contains_regexERK6string"},
    {"match_regex(string, bool)", "bool", C, false, "__ZNK6engine6string11match_regexERK6stringb"},
    {"match_regex(string)", "bool", C, false, "__ZNK6engine6string11match_regexERK6string"},
    {"match_wildcard(string, bool)", "bool", C, false, "__ZNK6engine6string14match_wildcardERK6stringb"},
    {"match_wildcard(string)", "bool", C, false, "__ZNK6engine6string14match_wildcardERK6string"},
    {"prepend(string)", "string", C, false, "__ZNK6engine6string7prependERK6string"},
    {"append(string)", "string", C, false, "__ZNK6engine6string6appendERK6string"},
    {"insert(int32, uint32)", "string", C, false, "__ZNK6engine6string6insertEij"},
    {"insert(int32, string)", "string", C, false, "__ZNK6engine6string6insertEiRK6string"},
    {"replace_first(string, string, int32, int32, bool)", "string", C, false, "__ZNK6engine6string13replace_firstERK6stringRK6stringiib"},
    {"replace_first(string, string)", "string", C, false, "__ZNK6engine6string13replace_firstERK6stringRK6string"},
    {"replace_last(string, string, int32, int32, bool)", "string", C, false, "__ZNK6engine6string12replace_lastERK6stringRK6stringiib"},
    {"replace_last(string, string)", "string", C, false, "__ZNK6engine6string12replace_lastERK6stringRK6string"},
    {"replace(string, string, int32, int32, bool)", "string", C, false, "__ZNK6engine6string7replaceERK6stringRK6stringiib"},
    {"replace(string, string, int32, bool)", "string", C, false, "__ZNK6engine6string7replaceERK6stringRK6stringib"},
    {"replace(string, string)", "string", C, false, "__ZNK6engine6string7replaceERK6stringRK6string"},
    {"replace_substr(int32, uint32, string)", "string", C, false, "__ZNK6engine6string14replace_substrEijRK6string"},
    {"replace_first_regex(string, string, int32, int32, bool)", "string", C, false, "__ZNK6engine6string19replace_first_regexERK6stringRK6stringiib"},
    {"replace_first_regex(string, string)", "string", C, false, "__ZNK6engine6string19replace_first_regexERK6stringRK6string"},
    {"replace_regex(string, string, int32, int32, bool)", "string", C, false, "__ZNK6engine6string13replace_regexERK6stringRK6stringiib"},
    {"replace_regex(string, string)", "string", C, false, "__ZNK6engine6string13replace_regexERK6stringRK6string"},
    {"chop(uint32)", "string", C, false, "__ZNK6engine6string4chopEj"},
    {"left(uint32)", "string", C, false, "__ZNK6engine6string4leftEj"},
    {"right(uint32)", "string", C, false, "__ZNK6engine6string5rightEj"},
    {"mid(uint32)", "string", C, false, "__ZNK6engine6string3midEj"},
    {"mid(uint32, uint32)", "string", C, false, "__ZNK6engine6string3midEjj"},
    {"substr(int32, int32)", "string", C, false, "__ZNK6engine6string6substrEii"},
    {"remove(int32, uint32)", "string", C, false, "__ZNK6engine6string6removeEij"},
    {"repeat(uint32)", "string", C, false, "__ZNK6engine6string6repeatEj"},
    {"pad(int32, string)", "string", C, false, "__ZNK6engine6string3padEiRK6string"},
    {"normalized()", "string", C, false, "__ZNK6engine6string10normalizedEv"},
    {"wrap(string)", "string", C, false, "__ZNK6engine6string4wrapERK6string"},
    {"wrap(string, string)", "string", C, false, "__ZNK6engine6string4wrapERK6stringRK6string"},
    {"lower()", "string", C, false, "__ZNK6engine6string5lowerEv"},
    {"upper()", "string", C, false, "__ZNK6engine6string5upperEv"},
    {"trim()", "string", C, false, "__ZNK6engine6string4trimEv"},
    {"ltrim()", "string", C, false, "__ZNK6engine6string5ltrimEv"},
    {"rtrim()", "string", C, false, "__ZNK6engine6string5rtrimEv"},
    {"quote()", "string", C, false, "__ZNK6engine6string5quoteEv"},
    {"unquote()", "string", C, false, "__ZNK6engine6string7unquoteEv"},
    {"c_encode()", "string", C, false, "__ZNK6engine6string8c_encodeEv"},
    {"c_decode()", "string", C, false, "__ZNK6engine6string8c_decodeEv"},
    {"url_encode()", "string", C, false, "__ZNK6engine6string10url_encodeEv"},
    {"url_decode()", "string", C, false, "__ZNK6engine6string10url_decodeEv"},
    {"xml_encode()", "string", C, false, "__ZNK6engine6string10xml_encodeEv"},
    {"xml_decode()", "string", C, false, "__ZNK6engine6string10xml_decodeEv"},
    {"escape_regex()", "string", C, false, "__ZNK6engine6string12escape_regexEv"},
    {"unescape_regex()", "string", C, false, "__ZNK6engine6string14unescape_regexEv"},
    {"escape_regex_match()", "string", C, false, "__ZNK6engine6string18escape_regex_matchEv"},
    {"wildcard_to_regex()", "string", C, false, "__ZNK6engine6string17wildcard_to_regexEv"},
    {"split(string)", "list", C, false, "__ZNK6engine6string5splitERK6string"},
    {"split_omitting_empty_parts(string)", "list", C, false, "__ZNK6engine6string26split_omitting_empty_partsERK6string"},
    {"dsplit(string)", "list", C, false, "__ZNK6engine6string6dsplitERK6string"},
    {"split(string, bool, bool, bool)", "list", C, false, "__ZNK6engine6string5splitERK6stringbbb"},
    {"split_regex(string, bool, bool, bool)", "list", C, false, "__ZNK6engine6string11split_regexERK6stringbbb"},
    {"split_by_character()", "list", C, false, "__ZNK6engine6string18split_by_characterEv"},
    {"split_by_word(uint32)", "list", C, false, "__ZNK6engine6string13split_by_wordEj"},
    {"split_by_word()", "list", C, false, "__ZNK6engine6string13split_by_wordEv"},
    {"split_by_line(uint32)", "list", C, false, "__ZNK6engine6string13split_by_lineEj"},
    {"split_by_line()", "list", C, false, "__ZNK6engine6string13split_by_lineEv"},
    {"split_by_sentence(uint32)", "list", C, false, "__ZNK6engine6string17split_by_sentenceEj"},
    {"split_by_sentence()", "list", C, false, "__ZNK6engine6string17split_by_sentenceEv"},
    {"chr(uint32)", "string", S, false, "__ZN6engine6string3chrEj"},
    {"ord()", "uint32", C, false, "__ZNK6engine6string3ordEv"},
    {"md5()", "string", C, false, "__ZNK6engine6string3md5Ev"},
    {"save_string(string)", "bool", C, false, "__ZNK6engine6string11save_stringERK6string"},
    {"append_string_to_file(string)", "bool", C, false, "__ZNK6engine6string21append_string_to_fileERK6string"},
    {"load_string(string)", "string", S, false, "__ZN6engine6string11load_stringERK6string"},
    {"lorem_ipsum()", "string", S, false, "__ZN6engine6string11lorem_ipsumEv"},
    {"base_name()", "string", C, false, "__ZNK6engine6string9base_nameEv"},
    {"root_name()", "string", C, false, "__ZNK6engine6string9root_nameEv"},
    {"dir_name()", "string", C, false, "__ZNK6engine6string8dir_nameEv"},
    {"extension()", "string", C, false, "__ZNK6engine6string9extensionEv"},
    {"full_path()", "string", C, false, "__ZNK6engine6string9full_pathEv"},
    {"absolute_path(string)", "string", C, false, "__ZNK6engine6string13absolute_pathERK6string"},
    {"relative_path(string)", "string", C, false, "__ZNK6engine6string13relative_pathERK6string"},
    {"replace_illegal_filename_symbols()", "string", C, false, "__ZNK6engine6string32replace_illegal_filename_symbolsEv"},
    {"is_legal_filename_character(uint32)", "bool", S, false, "__ZN6engine6string27is_legal_filename_characterEj"},
    {"filename_contains_illegal_character()", "bool", C, false, "__ZNK6engine6string35filename_contains_illegal_characterEv"},
    {"basename()", "string", C | R, false, ""},
    {"rootname()", "string", C | R, false, ""},
    {"dirname()", "string", C | R, false, ""},
    {"fullpath()", "string", C | R, false, ""},
    {"json()", "map", C | R, false, ""},
    {"csv(bool)", "map", C | R, false, ""},
    {"csv(bool, string, bool)", "map", C | R, false, ""},
    {"ereg_replace(string, string, bool)", "string", C | R, false, ""},
    {"ereg(string)", "bool", C | R, false, ""},
    {"crc32()", "uint32", C | R, false, ""},
    {"levenshtein(string, int32, int32, int32)", "int32", C | R, false, ""},
    {"levenshtein(string)", "int32", C | R, false, ""},
    {"soundex()", "string", C | R, false, ""},
    {"encrypt(string)", "string", C | R, false, ""},
    {"decrypt(string)", "string", C | R, false, ""},
    {"at(int32)", "uint32", C | R, false, ""},
    {"replace_at(int32, uint32)", "string", R, false, ""},
    {"___new()", "string", S, true, "__ZN6engine6stringnwEv"},
    {"___delete()", "void", 0, true, "__ZN6engine6stringdlEv"},
    {"!()", "bool", C | O, false, "__ZNK6engine6stringntEv"},
    {"==(string)", "bool", C | O, false, "__ZNK6engine6stringeqERK6string"},
    {"!=(string)", "bool", C | O, false, "__ZNK6engine6stringneERK6string"},
    {"<(string)", "bool", C | O, false, "__ZNK6engine6stringltERK6string"},
    {"<=(string)", "bool", C | O, false, "__ZNK6engine6stringleERK6string"},
    {">(string)", "bool", C | O, false, "__ZNK6engine6stringgtERK6string"},
    {">=(string)", "bool", C | O, false, "__ZNK6engine6stringgeERK6string"},
    {"~=(string)", "bool", C | O, false, "__ZNK6engine6stringv211approxEqualERK6string"},
    {"!~=(string)", "bool", C | O, false, "__ZNK6engine6stringv214notApproxEqualERK6string"},
    {"~<(string)", "bool", C | O, false, "__ZNK6engine6stringv210approxLessERK6string"},
    {"<~=(string)", "bool", C | O, false, "__ZNK6engine6stringv217lessOrApproxEqualERK6string"},
    {"~>(string)", "bool", C | O, false, "__ZNK6engine6stringv213approxGreaterERK6string"},
    {">~=(string)", "bool", C | O, false, "__ZNK6engine6stringv220greaterOrApproxEqualERK6string"},
    {"+(string)", "string", C | O, false, "__ZNK6engine6stringplERK6string"},
    {"+(bool)", "string", C | O, false, "__ZNK6engine6stringplEb"},
    {"+(int8)", "string", C | O, false, "__ZNK6engine6stringplEa"},
    {"+(uint8)", "string", C | O, false, "__ZNK6engine6stringplEh"},
    {"+(int16)", "string", C | O, false, "__ZNK6engine6stringplEs"},
    {"+(uint16)", "string", C | O, false, "__ZNK6engine6stringplEt"},
    {"+(int32)", "string", C | O, false, "__ZNK6engine6stringplEi"},
    {"+(uint32)", "string", C | O, false, "__ZNK6engine6stringplEj"},
    {"+(int64)", "string", C | O, false, "__ZNK6engine6stringplEx"},
    {"+(uint64)", "string", C | O, false, "__ZNK6engine6stringplEy"},
    {"+(real32)", "string", C | O, false, "__ZNK6engine6stringplEf"},
    {"+(real64)", "string", C | O, false, "__ZNK6engine6stringplEd"},
    {"+(baseobj)", "string", C | O, false, "__ZNK6engine6stringplERK7baseobj"},
    {"+(list)", "string", C | O, false, "__ZNK6engine6stringplERK4list"},
    {"+(map)", "string", C | O, false, "__ZNK6engine6stringplERK3map"},
    {"+(color)", "string", C | O, false, "__ZNK6engine6stringplERK5color"},
    {"+(datetime)", "string", C | O, false, "__ZNK6engine6stringplERK8datetime"},
    {"+(mat4)", "string", C | O, false, "__ZNK6engine6stringplERK4mat4"},
    {"+(quat)", "string", C | O, false, "__ZNK6engine6stringplERK4quat"},
    {"+(uuid)", "string", C | O, false, "__ZNK6engine6stringplERK4uuid"},
    {"+(vec2)", "string", C | O, false, "__ZNK6engine6stringplERK4vec2"},
    {"+(vec3)", "string", C | O, false, "__ZNK6engine6stringplERK4vec3"},
    {"+(vec4)", "string", C | O, false, "__ZNK6engine6stringplERK4vec4"},
    {"+(var)", "string", C | O, false, "__ZNK6engine6stringplERK3var"},
    {"+(vertex)", "string", C | O, false, "__ZNK6engine6stringplERK6vertex"},
    {"+(xml_node)", "string", C | O, false, "__ZNK6engine6stringplERK8xml_node"},
    {"+(transform)", "string", C | O, false, "__ZNK6engine6stringplERK9transform"},
    {"+=(string)", "void", O, false, "__ZN6engine6stringpLERK6string"},
    {"+=(bool)", "void", O, false, "__ZN6engine6stringpLEb"},
    {"+=(int8)", "void", O, false, "__ZN6engine6stringpLEa"},
    {"+=(uint8)", "void", O, false, "__ZN6engine6stringpLEh"},
    {"+=(int16)", "void", O, false, "__ZN6engine6stringpLEs"},
    {"+=(uint16)", "void", O, false, "__ZN6engine6stringpLEt"},
    {"+=(int32)", "void", O, false, "__ZN6engine6stringpLEi"},
    {"+=(uint32)", "void", O, false, "__ZN6engine6stringpLEj"},
    {"+=(int64)", "void", O, false, "__ZN6engine6stringpLEx"},
    {"+=(uint64)", "void", O, false, "__ZN6engine6stringpLEy"},
    {"+=(real32)", "void", O, false, "__ZN6engine6stringpLEf"},
    {"+=(real64)", "void", O, false, "__ZN6engine6stringpLEd"},
    {"+=(baseobj)", "void", O, false, "__ZN6engine6stringpLERK7baseobj"},
    {"+=(list)", "void", O, false, "__ZN6engine6stringpLERK4list"},
    {"+=(map)", "void", O, false, "__ZN6engine6stringpLERK3map"},
    {"+=(color)", "void", O, false, "__ZN6engine6stringpLERK5color"},
    {"+=(datetime)", "void", O, false, "__ZN6engine6stringpLERK8datetime"},
    {"+=(mat4)", "void", O, false, "__ZN6engine6stringpLERK4mat4"},
    {"+=(quat)", "void", O, false, "__ZN6engine6stringpLERK4quat"},
    {"+=(uuid)", "void", O, false, "__ZN6engine6stringpLERK4uuid"},
    {"+=(vec2)", "void", O, false, "__ZN6engine6stringpLERK4vec2"},
    {"+=(vec3)", "void", O, false, "__ZN6engine6stringpLERK4vec3"},
    {"+=(vec4)", "void", O, false, "__ZN6engine6stringpLERK4vec4"},
    {"+=(var)", "void", O, false, "__ZN6engine6stringpLERK3var"},
    {"+=(vertex)", "void", O, false, "__ZN6engine6stringpLERK6vertex"},
    {"+=(xml_node)", "void", O, false, "__ZN6engine6stringpLERK8xml_node"},
    {"+=(transform)", "void", O, false, "__ZN6engine6stringpLERK9transform"},
    {"=(string)", "void", O, false, "__ZN6engine6stringaSERK6string"},
    {"___constructor(string)", "void", 0, true, "__ZN6engine6stringC1ERK6string"},
    {"=(bool)", "void", O, false, "__ZN6engine6stringaSEb"},
    {"___constructor(bool)", "void", 0, true, "__ZN6engine6stringC1Eb"},
    {"=(int8)", "void", O, false, "__ZN6engine6stringaSEa"},
    {"___constructor(int8)", "void", 0, true, "__ZN6engine6stringC1Ea"},
    {"=(uint8)", "void", O, false, "__ZN6engine6stringaSEh"},
    {"___constructor(uint8)", "void", 0, true, "__ZN6engine6stringC1Eh"},
    {"=(int16)", "void", O, false, "__ZN6engine6stringaSEs"},
    {"___constructor(int16)", "void", 0, true, "__ZN6engine6stringC1Es"},
    {"=(uint16)", "void", O, false, "__ZN6engine6stringaSEt"},
    {"___constructor(uint16)", "void", 0, true, "__ZN6engine6stringC1Et"},
    {"=(int32)", "void", O, false, "__ZN6engine6stringaSEi"},
    {"___constructor(int32)", "void", 0, true, "__ZN6engine6stringC1Ei"},
    {"=(uint32)", "void", O, false, "__ZN6engine6stringaSEj"},
    {"___constructor(uint32)", "void", 0, true, "__ZN6engine6stringC1Ej"},
    {"=(int64)", "void", O, false, "__ZN6engine6stringaSEx"},
    {"___constructor(int64)", "void", 0, true, "__ZN6engine6stringC1Ex"},
    {"=(uint64)", "void", O, false, "__ZN6engine6stringaSEy"},
    {"___constructor(uint64)", "void", 0, true, "__ZN6engine6stringC1Ey"},
    {"=(real32)", "void", O, false, "__ZN6engine6stringaSEf"},
    {"___constructor(real32)", "void", 0, true, "__ZN6engine6stringC1Ef"},
    {"=(real64)", "void", O, false, "__ZN6engine6stringaSEd"},
    {"___constructor(real64)", "void", 0, true, "__ZN6engine6stringC1Ed"},
    {"=(baseobj)", "void", O, false, "__ZN6engine6stringaSERK7baseobj"},
    {"___constructor(baseobj)", "void", 0, true, "__ZN6engine6stringC1ERK7baseobj"},
    {"=(list)", "void", O, false, "__ZN6engine6stringaSERK4list"},
    {"___constructor(list)", "void", 0, true, "__ZN6engine6stringC1ERK4list"},
    {"=(map)", "void", O, false, "__ZN6engine6stringaSERK3map"},
    {"___constructor(map)", "void", 0, true, "__ZN6engine6stringC1ERK3map"},
    {"=(color)", "void", O, false, "__ZN6engine6stringaSERK5color"},
    {"___constructor(color)", "void", 0, true, "__ZN6engine6stringC1ERK5color"},
    {"=(datetime)", "void", O, false, "__ZN6engine6stringaSERK8datetime"},
    {"___constructor(datetime)", "void", 0, true, "__ZN6engine6stringC1ERK8datetime"},
    {"=(mat4)", "void", O, false, "__ZN6engine6stringaSERK4mat4"},
    {"___constructor(mat4)", "void", 0, true, "__ZN6engine6stringC1ERK4mat4"},
    {"=(quat)", "void", O, false, "__ZN6engine6stringaSERK4quat"},
    {"___constructor(quat)", "void", 0, true, "__ZN6engine6stringC1ERK4quat"},
    {"=(uuid)", "void", O, false, "__ZN6engine6stringaSERK4uuid"},
    {"___constructor(uuid)", "void", 0, true, "__ZN6engine6stringC1ERK4uuid"},
    {"=(vec2)", "void", O, false, "__ZN6engine6stringaSERK4vec2"},
    {"___constructor(vec2)", "void", 0, true, "__ZN6engine6stringC1ERK4vec2"},
    {"=(vec3)", "void", O, false, "__ZN6engine6stringaSERK4vec3"},
    {"___constructor(vec3)", "void", 0, true, "__ZN6engine6stringC1ERK4vec3"},
    {"=(vec4)", "void", O, false, "__ZN6engine6stringaSERK4vec4"},
    {"___constructor(vec4)", "void", 0, true, "__ZN6engine6stringC1ERK4vec4"},
    {"=(var)", "void", O, false, "__ZN6engine6stringaSERK3var"},
    {"___constructor(var)", "void", 0, true, "__ZN6engine6stringC1ERK3var"},
    {"=(vertex)", "void", O, false, "__ZN6engine6stringaSERK6vertex"},
    {"___constructor(vertex)", "void", 0, true, "__ZN6engine6stringC1ERK6vertex"},
    {"=(xml_node)", "void", O, false, "__ZN6engine6stringaSERK8xml_node"},
    {"___constructor(xml_node)", "void", 0, true, "__ZN6engine6stringC1ERK8xml_node"},
    {"=(transform)", "void", O, false, "__ZN6engine6stringaSERK9transform"},
    {"___constructor(transform)", "void", 0, true, "__ZN6engine6stringC1ERK9transform"},
    {"___convert bool()", "bool", C, true, "__ZNK6engine6stringcvbEv"},
    {"___convert int8()", "int8", C, true, "__ZNK6engine6stringcvaEv"},
    {"___convert uint8()", "uint8", C, true, "__ZNK6engine6stringcvhEv"},
    {"___convert int16()", "int16", C, true, "__ZNK6engine6stringcvsEv"},
    {"___convert uint16()", "uint16", C, true, "__ZNK6engine6stringcvtEv"},
    {"___convert int32()", "int32", C, true, "__ZNK6engine6stringcviEv"},
    {"___convert uint32()", "uint32", C, true, "__ZNK6engine6stringcvjEv"},
    {"___convert int64()", "int64", C, true, "__ZNK6engine6stringcvxEv"},
    {"___convert uint64()", "uint64", C, true, "__ZNK6engine6stringcvyEv"},
    {"___convert real32()", "real32", C, true, "__ZNK6engine6stringcvfEv"},
    {"___convert real64()", "real64", C, true, "__ZNK6engine6stringcvdEv"},
    {"___constructor()", "void", 0, true, "__ZN6engine6stringC1Ev"},
    {"string()", "string", S, false, "__ZN6engine6string6stringEv"},
    {"___destructor()", "void", 0, true, "__ZN6engine6stringD1Ev"},
};

// Binds the shared lookup helper to the string class. The full signature is the key because names
// repeat: `instr` alone would fit three methods, while `instr(string)` fits one.
MethodPtr bySignature(const std::string& signature) { return listed_methods::bySignature(stringClass(), signature); }

// The record at a place (1-based) of the registration order.
MethodPtr atPlace(size_t place) { return bySignature(kListed.at(place - 1).signature); }

// The layout can come from two sources. The library's own class shows the compiled-in numbers, and
// two throwaway classes show what happens when a property tree supplies them, first in full and
// then in part.
TEST(StringDeclaration, LayoutIsCompiledInOrReadFromTheTree) {
    const ClassPtr string = stringClass();
    EXPECT_EQ(string->size, 16u);
    EXPECT_EQ(string->alignment, 8u);
    // A tail offset is what remains of the size once the tail is taken off. Zero here therefore
    // means a tail of 16 bytes in a value of 16.
    EXPECT_EQ(string->tailOffset, 0u) << "the tail covers the whole value";
    // The class must lead back to the same type object that the library hands out, not merely to
    // one of the same name.
    EXPECT_EQ(string->getType(), library().findType("string"));

    // The tree's numbers, on a class of the test's own.
    boost::property_tree::ptree tree;
    // The dot is the path separator of a property tree, so these keys lie under one node named
    // `core::String`; the colons are an ordinary part of that name. The size of 24 differs from
    // the compiled-in 16 on purpose of the check below: a reader that ignored the tree would be
    // caught.
    tree.put("core::String.size", 24);
    tree.put("core::String.align", 8);
    tree.put("core::String.tail", 8);
    // A class under another name and with no parent, so the tree's numbers never touch the class
    // that the other tests read from the library.
    const auto fresh = std::make_shared<ClassT>("string_copy", ClassPtr());
    // The class gets its type before the declaration is applied, and the second class below goes
    // through the same two steps in the same order. The result is not kept here.
    object_model::Type<object_model::Compiler>::create(fresh, object_model::TypeKind::Object);
    // This is the same declaration that the `string` class is compared with elsewhere, so only the
    // source of the layout differs between the two classes.
    type_library::declareTypeInto(fresh, type_library::stringTypeDeclaration(), true, tree);
    EXPECT_EQ(fresh->size, 24u);
    EXPECT_EQ(fresh->alignment, 8u);
    // The tree gives a tail of 8 bytes in a size of 24, so the tail starts at 24 - 8 = 16. Unlike
    // the compiled-in case, the offset is not zero, which shows that the tail is read from the
    // tree as well.
    EXPECT_EQ(fresh->tailOffset, 16u);
    // Taking the layout from the tree must not cost any methods: the copy gets as many as the
    // library's own class.
    EXPECT_EQ(fresh->methodsByName.size(), 278u);

    // A tree with a size but no alignment and no tail. The missing keys must raise an error; they
    // are not filled in from the compiled-in numbers, since mixing 24 from the tree with values
    // meant for a size of 16 would give a layout that belongs to neither.
    boost::property_tree::ptree partial;
    partial.put("core::String.size", 24);
    const auto other = std::make_shared<ClassT>("string_other", ClassPtr());
    object_model::Type<object_model::Compiler>::create(other, object_model::TypeKind::Object);
    // `ptree_bad_path` is what a property tree throws when a required key is absent. A key that is
    // present but doesn't convert would raise a different exception type and fail this check.
    EXPECT_THROW(type_library::declareTypeInto(other, type_library::stringTypeDeclaration(), true, partial),
                 boost::property_tree::ptree_bad_path);
}

// The declaration rows show the order and the class shows the finished records. The class is
// searched by name, so order can be checked on the rows only.
TEST(StringDeclaration, ConstantsHoldTheirUnsignedValuesInDeclarationOrder) {
    // The value is unsigned because the largest entry, 4294967295, doesn't fit in a signed 32-bit
    // number.
    struct Value {
        const char* name;
        uint32_t value;
    };
    // Values repeat, so a number doesn't identify a constant: `base2` and `binary` are both 2. The
    // groups for words, lines, sentences and spaces are bit masks whose combined entries are sums.
    // `word_letters` is 4 + 8 + 16 = 28, `word_any` adds 2 for 30, and `word_default` adds 1 for
    // 31. In the same way `json_spaces_everywhere` is 1 + 2 + 4 = 7, and both space defaults are 2
    // + 4 = 6. A change to a single bit must be carried into each sum that contains it.
    const std::vector<Value> values = {
    {"base2", 2u}, {"binary", 2u}, {"base8", 8u},
    {"octal", 8u}, {"base10", 10u}, {"decimal", 10u},
    {"base16", 16u}, {"hexadecimal", 16u}, {"hex", 16u},
    {"default_fp", 0u}, {"fixed", 1u}, {"scientific", 2u},
    {"exponential", 2u}, {"word_none", 1u}, {"word_number", 2u},
    {"word_letter", 4u}, {"word_kana", 8u}, {"word_ideo", 16u},
    {"word_any", 30u}, {"word_letters", 28u}, {"word_kana_ideo", 24u},
    {"word_default", 31u}, {"line_soft", 1u}, {"line_hard", 2u},
    {"line_any", 3u}, {"line_default", 3u}, {"sentence_term", 1u},
    {"sentence_sep", 2u}, {"sentence_any", 3u}, {"sentence_default", 3u},
    {"json_indent_tab", 4294967295u}, {"json_indent_none", 0u}, {"json_indent_default_human_readable", 4294967295u},
    {"json_indent_default_to_string", 0u}, {"json_new_lines_lf", 0u}, {"json_new_lines_crlf", 1u},
    {"json_new_lines_none", 2u}, {"json_new_lines_default_human_readable", 0u}, {"json_new_lines_default_to_string", 2u},
    {"json_structures_as_objects", 0u}, {"json_structures_as_arrays", 1u}, {"json_structures_default_human_readable", 0u},
    {"json_structures_default_to_string", 0u}, {"json_invalid_keys_convert", 0u}, {"json_invalid_keys_skip", 1u},
    {"json_invalid_keys_keep", 2u}, {"json_invalid_keys_default_human_readable", 0u}, {"json_invalid_keys_default_to_string", 2u},
    {"json_spaces_none", 0u}, {"json_spaces_before_dictionary", 1u}, {"json_spaces_after_dictionary", 2u},
    {"json_spaces_after_array", 4u}, {"json_spaces_everywhere", 7u}, {"json_spaces_default_human_readable", 6u},
    {"json_spaces_default_to_string", 6u},
    };
    const ClassPtr string = stringClass();
    // The three sizes are asserted, not just expected, because the loop below steps through two
    // lists at once and must not run past the end of the shorter one. A new constant needs a row
    // in the table above and a new number in all three checks.
    ASSERT_EQ(string->constants.size(), 55u);
    ASSERT_EQ(values.size(), 55u);
    const auto& rows = type_library::stringTypeDeclaration().constants;
    ASSERT_EQ(rows.size(), 55u);
    // Moves in step with the expected values, one row for each turn of the loop.
    auto row = rows.begin();
    for (const Value& expected : values) {
        // Compares the characters, as both sides are C strings and `EXPECT_EQ` would compare their
        // addresses. The macro evaluates each argument once, so the increment inside it moves on
        // by exactly one row. A swapped pair of rows shows up here even though the lookups by name
        // that follow would still succeed.
        EXPECT_STREQ(row++->name, expected.name) << "declaration order";
        const auto found = string->constants.find(expected.name);
        // Must stop the test on failure, because the next line reads through the iterator.
        ASSERT_NE(found, string->constants.end()) << expected.name;
        const auto& constant = *found->second;
        EXPECT_EQ(constant.getType(), library().findType("uint32")) << expected.name;
        // The constant refers to its class through a weak pointer, so it has to be locked before
        // the comparison. Class and constant therefore don't keep each other alive.
        EXPECT_EQ(constant.owner.lock(), string) << expected.name;
        // The declared type and the kind of the stored value are separate facts. A small value
        // such as 2 kept as a signed number would still pass the comparison of values below, and
        // only this line would catch it.
        EXPECT_TRUE(constant.value.isUInt32()) << expected.name;
        // Reads into 64 bits, so that 4294967295 arrives as that positive number and can't be
        // mistaken for -1.
        EXPECT_EQ(core::cast::to<uint64_t>(constant.value, false), expected.value) << expected.name;
    }
    // Repeats the check for the largest value by name and with the number written out, so it holds
    // even if the entry in the table above is edited.
    EXPECT_EQ(core::cast::to<uint64_t>(string->constants.at("json_indent_tab")->value, false), 4294967295u);
}

// Three cases are told apart: constants with no text, constants with a text of their own, and
// pairs of defaults whose texts agree wholly or in their opening part.
TEST(StringDeclaration, ConstantTextsAreQuotedSharedOrEmpty) {
    const ClassPtr string = stringClass();
    // Returns a copy of the text, so results can be joined and compared freely. `at` throws for an
    // unknown name, which makes a misspelled constant fail the test instead of passing as an empty
    // text.
    const auto text = [&](const char* name) { return string->constants.at(name)->documentation; };
    for (const char* name : {"base2", "binary", "base8", "octal", "base10", "decimal", "base16", "hexadecimal", "hex",
                             "default_fp", "fixed", "scientific", "exponential"}) {
        // These are the first thirteen constants of the declaration, the number bases and the
        // number formats. An empty text is the expected state here, so adding documentation to one
        // of them means taking its name out of this list.
        EXPECT_EQ(text(name), "") << name;
    }
    // Texts compared in full, line breaks included. Backslashes are doubled for C++, so the four
    // before `n` in `json_new_lines_lf` stand for two in the text itself. Short forms for markup
    // are kept as they are: the documentation field holds the raw text with its `:k:const:`
    // references.
    const std::vector<std::pair<const char*, const char*>> exact = {
        {"word_none", "Not a word, like white space or punctuation mark"},
        {"word_letters", "Any word, excluding numbers but including letters, kana and ideograms"},
        {"word_default", "All other word_* values together"},
        {"line_hard", "Hard line break: like break is required (as per CR/LF)"},
        {"sentence_term", "The sentence was terminated with a sentence terminator like \".\", \"!\" possible followed by "
                          "hard separator like CR, LF, PS"},
        {"sentence_any", "Either first or second sentence break type"},
        {"json_indent_default_human_readable", "The same as\n:k:const:`json_indent_tab<string::json_indent_tab>`."},
        {"json_new_lines_default_to_string", "The same as\n:k:const:`json_new_lines_none<string::json_new_lines_none>`."},
        {"json_new_lines_lf", "Use Unix line ending (lf, line feed, :code:`\\\\n`) for new lines in\n:code:`to_json` methods"},
        {"json_new_lines_crlf",
         "Use Windows line ending (cr+lf, carriage return + line feed,\n:code:`\\\\r\\\\n`) for new lines in :code:`to_json` "
         "methods"},
        {"json_spaces_default_to_string",
         "A combination of\n:k:const:`json_spaces_after_dictionary<string::json_spaces_after_dictionary>`\nand "
         ":k:const:`json_spaces_after_array<string::json_spaces_after_array>`."},
    };
    // The name is added to the message because several texts begin alike and a failed comparison
    // wouldn't show which constant it came from.
    for (const auto& [name, expected] : exact) EXPECT_EQ(text(name), expected) << name;

    // For long texts only the opening is pinned down, so later paragraphs can change without
    // touching this test. Some entries stop in mid-sentence or right after a line break, and that
    // break is part of what is compared.
    const std::vector<std::pair<const char*, const char*>> beginnings = {
        {"json_indent_tab", "Use tabs for indents."},
        {"json_indent_none", "Do not insert indents at all."},
        {"json_new_lines_none", "Do not generate line breaks in :code:`to_json` methods."},
        {"json_structures_as_objects", "Generate some built-in utility types as objects in :code:`to_json`\nmethods, namely:"},
        {"json_invalid_keys_skip", "Omit map keys that are not JSON-compatible in :code:`to_json` methods."},
        {"json_spaces_everywhere", "For the most sparse JSON."},
        {"json_spaces_default_human_readable", "A combination of\n"},
    };
    for (const auto& [name, start] : beginnings) EXPECT_TRUE(text(name).starts_with(start)) << name;
    // Both constants have the value 0 and share one text in full.
    EXPECT_EQ(text("json_structures_default_human_readable"), text("json_structures_default_to_string"));
    // These two have the same value, 6, but their texts differ, so equal values don't imply a
    // shared text.
    EXPECT_NE(text("json_spaces_default_human_readable"), text("json_spaces_default_to_string"));
    // The longer text is the shorter one, a blank line, and then more. The shorter one is compared
    // in full above, so this pins the first part of the longer text too. An edit to the common
    // part has to be made in both.
    EXPECT_TRUE(text("json_spaces_default_human_readable").starts_with(text("json_spaces_default_to_string") + "\n\n"));
}

// Checks each listed method against its declaration row and against the method registered in the
// class.
TEST(StringDeclaration, MethodsComeInRegistrationOrderWithTheirEngineSymbols) {
    const auto& rows = type_library::stringTypeDeclaration().methods;
    // Both lengths are asserted before the walk, since the row iterator advances without an end
    // check of its own.
    ASSERT_EQ(rows.size(), 278u);
    ASSERT_EQ(kListed.size(), 278u);
    auto row = rows.begin();
    for (const Listed& expected : kListed) {
        // Rows are paired by position alone. One row left out or inserted on either side would set
        // each later pair off by one, so with many failures at once the first is the one to look
        // at.
        const type_library::MethodDecl& decl = *row++;
        // The shared helper receives the expected row, the declaration row and the class. It can
        // come back without a method, in which case the loop simply goes on to the next row, so
        // one failure doesn't hide the others.
        const MethodPtr method = listed_methods::expectListed(expected, &decl, stringClass(), "string");
        if (!method) continue;
    }
}

// Totals guard against changes that checks of single methods don't reveal, such as an extra
// overload or an attribute lost in passing. Adding a method usually means changing several of
// these numbers together.
TEST(StringDeclaration, CountsOfNamesAttributesAndAccess) {
    const ClassPtr string = stringClass();
    EXPECT_TRUE(string->properties.empty()) << "a string exposes no fields";
    EXPECT_EQ(string->methodsByName.size(), 278u);
    // This index has one entry for each signature. Two methods with equal name and parameter types
    // would fall together and leave fewer than 278, even if their return types differed.
    EXPECT_EQ(string->methodsBySignature.size(), 278u) << "every signature is distinct";
    // The index by name has an entry for each overload; the set folds these together, so 278
    // methods come down to 127 names.
    std::set<std::string> names;
    for (const auto& [name, method] : string->methodsByName) names.insert(name);
    EXPECT_EQ(names.size(), 127u);
    // The operand operators `+`, `+=` and `=` each take the same 27 types. `___constructor` has
    // those 27 and the form without arguments, hence 28. `___convert` has eight integer types, two
    // real types and `bool`, hence 11. `[]` has a reading and a writing form, each for a signed
    // and an unsigned index, hence 4. Supporting one more operand type would raise the first four
    // counts by one each.
    const std::vector<std::pair<const char*, size_t>> perName = {
        {"+", 27}, {"+=", 27}, {"=", 27}, {"___constructor", 28}, {"___convert", 11}, {"[]", 4},
        {"instr", 3}, {"replace", 3}, {"split", 2}, {"csv", 2}, {"==", 1}, {"chr", 1},
    };
    for (const auto& [name, count] : perName) EXPECT_EQ(string->methodsByName.count(name), count) << name;

    // Entries start at zero when first used, so no setup is needed. The key is the attribute bit
    // itself.
    std::map<object_model::MethodAttributes, size_t> bits;
    size_t privateCount = 0;
    for (const auto& [name, method] : string->methodsByName) {
        // A method counts once for each bit it has, so the totals overlap and add up to more than
        // 278. `==(string)`, for example, is counted both as constant and as operator.
        for (const auto bit : {C, S, V, R, O}) bits[bit] += method->has(bit) ? 1 : 0;
        privateCount += method->visibility == object_model::Visibility::Private ? 1 : 0;
    }
    // The other 105 are the 15 static methods, the 27 `+=` and 27 `=` operators, the 28
    // constructors, and eight more: `clear()`, the two writing `[]` forms, the two `set` forms,
    // `replace_at`, `___delete()` and `___destructor()`.
    EXPECT_EQ(bits[C], 173u);
    // Nine makers and formatters at the head of the table, then `chr`, `load_string`,
    // `lorem_ipsum`, `is_legal_filename_character`, `___new()` and `string()`.
    EXPECT_EQ(bits[S], 15u);
    EXPECT_EQ(bits[V], 2u);
    // One unbroken run in the table, places 125 to 141.
    EXPECT_EQ(bits[R], 17u);
    // Made up of 3 times 27 operand operators, 12 comparisons, 4 index forms and `!`: 81 + 12 + 4
    // + 1 = 98. Constructors and conversions are not marked as operators.
    EXPECT_EQ(bits[O], 98u);
    // The 28 constructors, the 11 conversions, `___new()`, `___delete()`, `___destructor()` and
    // `FromLiteral`: 28 + 11 + 4 = 43. The static `string()` is public and not among them.
    EXPECT_EQ(privateCount, 43u);
}

// Order among overloads matters on its own, apart from the order of the whole table, because a
// lookup by name yields its candidates as a sequence. This test compares that sequence for each
// name.
TEST(StringDeclaration, OverloadsOfANameKeepRegistrationOrder) {
    std::map<std::string, std::vector<std::string>> expected;
    for (const Listed& listed : kListed) {
        const std::string signature = listed.signature;
        // The name ends at the first space or opening bracket, whichever comes first. `get(int32)`
        // gives `get` and `[](int32)` gives `[]`. The space is needed for conversions: `___convert
        // bool()` has to give `___convert`, as all eleven are registered under that one name.
        const size_t end = signature.find_first_of(" (");
        // Appending while walking the table from top to bottom leaves each name with its
        // signatures in registration order.
        expected[signature.substr(0, end)].push_back(signature);
    }
    const ClassPtr string = stringClass();
    for (const auto& [name, signatures] : expected) {
        std::vector<std::string> actual;
        // The range holds the overloads of one name. The comparison relies on the index keeping
        // equal keys in the order they were inserted, as a `std::multimap` does; a hashed
        // container would give no such promise. For an unknown name the range is empty and the
        // comparison fails.
        const auto [first, last] = string->methodsByName.equal_range(name);
        for (auto it = first; it != last; ++it) actual.push_back(it->second->getSignature());
        // Compares whole lists, so a missing, extra or swapped overload of a listed name is
        // reported with both sequences. Names that are in the class but not in the table aren't
        // visited here; the total of 278 covers those.
        EXPECT_EQ(actual, signatures) << name;
    }
}

TEST(StringDeclaration, QuotedTextsAreExactAndTheOthersPresent) {
    // Keyed by place in the registration order, counted from 1. Overloads have separate texts: 21
    // is `[](int32)`, which only points to `get()`, while 22 is `get(int32)` and holds the real
    // description. The wording is compared letter for letter, spelling included, so a correction
    // in the declaration has to be repeated here.
    const std::vector<std::pair<size_t, const char*>> exact = {
        {2, "Formats a string"},
        {3, "A non-vararg version."},
        {21, "The same as :k:meth:`get()<string.get>`."},
        {22, "Returns a codepoint at given index.\n\nThe index can point to the middle of a codepoint."},
        {30, "The same as string.compare(another, true)"},
        {38, "The same as haystack.instr(needle, start_pos, 0, case_sensitive)\n\nThis overloaded function exists only "
             "for backward compatibility.\n\nNot recommended to use."},
        {47, "Checks whether the whole string matches the regex.\n\nDoes not require string anchoring (^ and $).\n\n"
             "Effectively the same as string.contains_regex('^' + your_regex + '$', case_sensitive)"},
        {51, "Prepends the value of string with ``str`` and returns the\nresulting string.\n\nExample:\n\n"
             ".. sourcecode:: kestro\n\n string s = 'art'\n expect_equal('start', s.prepend('st'))\n expect_equal('art', s)"},
        {64, "The same as string.replace_first_regex(match, after, 0, 0, true)"},
        {67, "Returns the string except ``length`` last bytes.\n\nExample:\n\n.. sourcecode:: kestro\n\n string s = "
             "'start'\n expect_equal('st', s.chop(3))\n expect_equal('start', s)"},
        {84, "The same as escape_regex()"},
        {90, "Returns a string where xml-specific characters are encoded in an xml way:\n\n& -> &amp;\n< -> &lt;\n"
             "> -> &gt;\n\" -> &quot;\n' -> &apos;"},
        {95, "Converts wildcard string to a regex by escaping all regex-specfic characters\nand replacing ``*`` with "
             "``.*`` and ``?`` with ``.``"},
        {99, "Generalized version of all split functions"},
        {108, "Returns a string with a single codepoint which code is ``char_code``."},
        {111, "Writes the string content into a file. Returns true on success;\nfalse if an error occurs writing the file."},
        {124, "Returns true if symbols with underscore."},
    };
    // The place is added to the message, since the text alone doesn't tell which overload failed.
    for (const auto& [place, text] : exact) EXPECT_EQ(atPlace(place)->documentation, text) << place;

    // Only the opening words are fixed for these longer texts. The entry for 115 also includes the
    // blank line after its first sentence, so its first paragraph is complete.
    const std::vector<std::pair<size_t, const char*>> beginnings = {
        {6, "Converts 64-bit unsigned integer number to a string as a hexadecimal representation."},
        {13, "Returns the length of the string in bytes."},
        {16, "Advances index forward (positive delta) or\nbackwards (negative delta) by delta number of codepoints."},
        {29, "Compares two srting."},
        {43, "Returns list of matched substring indexes."},
        {72, "Similarly to mid() returns a substring, but instead of\nspecifying range length it expects the end index."},
        {86, "Converts the string to a c-encoded string."},
        {96, "Splits the string into substrings wherever sep occurs, and returns the list of\nthose strings."},
        {115, "The filename, including extension with the folders removed.\n\n"},
    };
    for (const auto& [place, start] : beginnings) EXPECT_TRUE(atPlace(place)->documentation.starts_with(start)) << place;

    // Every method up to the removed ones has a text but the literal maker, the number makers and
    // lorem_ipsum; from the removed ones on none has.
    const std::set<size_t> undocumented = {1, 7, 8, 114};
    // Goes over the whole table, so a method that gains a text is noticed as well as one that
    // loses it. By the rule below 124 - 4 = 120 methods have a text and 158 have none.
    for (size_t place = 1; place <= 278; ++place) {
        const bool documented = place <= 124 && undocumented.count(place) == 0;
        EXPECT_EQ(!atPlace(place)->documentation.empty(), documented) << place;
        // Removal and deprecation are kept in separate fields. The removed methods at 125 to 141
        // pass this check too, as their message is stored as a removal text.
        EXPECT_TRUE(atPlace(place)->deprecationText.empty()) << place;
    }
    // Ties one place number to a name. If rows are shifted, this fails with a readable name where
    // the loop above would only report numbers.
    EXPECT_EQ(atPlace(114)->name, "lorem_ipsum");
}

// Parameter names and parameter descriptions come from the same helper: with `false` it yields the
// descriptions, with `true` the names, in both cases one entry for each parameter in order.
TEST(StringDeclaration, ParameterNamesAndTexts) {
    const std::string fromEnd = "Negative values are relative to the end.\n\n";
    // Each entry is a place counted from 1, a parameter index counted from 0, and the text. So
    // `{41, 1}` is the second parameter of `instrrev(string, int32, bool)`, and `{40, 2}` is the
    // third of the longer form. For a backward search zero means the end of the string on the
    // right side and the beginning on the left.
    const std::vector<std::tuple<size_t, size_t, const char*>> exact = {
        {21, 0, "Negative values are relative from the end of the string."},
        {24, 0, "Negative values are relative from the end of the string."},
        {37, 0, "The string to search for."},
        {41, 1, "The leftmost position of the range to search in.\n\nNegative values are relative to the end.\n\n"
                "Zero value means the beginning of the string."},
        {40, 2, "The rightmost position of the range to search in (exclusive).\n\nNegative values are relative to the "
                "end.\n\nZero value means the end of the string."},
        {53, 0, "Position to insert to.\n\nNegative values are relative to the end.\n\nZero value means the beginning of "
                "the string."},
        {75, 0, "if negative, the result string is padded from the right"},
        {75, 1, "if empty, the a single space is used"},
        {102, 0, "One of word_* constants"},
        {106, 0, "One of sentence_* constants"},
    };
    for (const auto& [place, index, text] : exact) {
        // `at` throws if the method has fewer parameters than the index requires, so a shortened
        // signature fails the test instead of reading past the list.
        EXPECT_EQ(argumentTexts(atPlace(place), false).at(index), text) << place << " " << index;
    }
    // The second parameter of the first `format` is its variable part. It is described as a single
    // parameter, however many values a caller passes.
    EXPECT_TRUE(argumentTexts(atPlace(2), false).at(1).starts_with("If an argument is NOT a list it is converted to a "
                                                                   "string\n\n"));
    // The unsigned index forms carry no text; operands of operators have neither name nor text.
    for (const size_t place : {25, 26, 27, 28, 157, 184, 211, 212, 264}) {
        // Places 25 to 28 are `[]`, `get`, `[]` and `set` with an unsigned index; their signed
        // counterparts at 21 to 24 do have texts, as the first entries above show. The others are
        // the string forms of `+`, `+=`, `=` and the constructor, and the constructor for
        // `transform`.
        for (const std::string& text : argumentTexts(atPlace(place), false)) EXPECT_EQ(text, "") << place;
    }
    for (const size_t place : {145, 157, 183, 210, 211, 264}) {
        // Expects a list with exactly one empty name, not an empty list: the parameter exists but
        // is unnamed. The places are `==` and the ends of the operand runs: 157 and 183 for `+`,
        // 210 for the last `+=`, and 211 and 264 for the assignments and constructors.
        EXPECT_EQ(argumentTexts(atPlace(place), true), std::vector<std::string>{""}) << place;
    }
    // The braced list stands in parentheses because the preprocessor would otherwise split the
    // macro's arguments at its commas. The first parameter is named `placement`; the signature
    // shows it as a plain `string`, while the engine symbol takes a pointer there.
    EXPECT_EQ(argumentTexts(atPlace(1), true),
              (std::vector<std::string>{"placement", "literal", "length", "codepoint_count"}));
    // The four names belong to the full form of `instr`. Names are part of what is checked even
    // though signatures contain types only, so renaming a parameter leaves the lookup working and
    // fails here.
    EXPECT_EQ(argumentTexts(atPlace(37), true),
              (std::vector<std::string>{"search_string", "left_index", "right_index", "case_sensitive"}));
    // The two path methods name their one parameter differently, `baseDir` for `absolute_path` and
    // `base` for `relative_path`. With a single element there is no comma, so no extra parentheses
    // are needed.
    EXPECT_EQ(argumentTexts(atPlace(120), true), std::vector<std::string>{"baseDir"});
    EXPECT_EQ(argumentTexts(atPlace(121), true), std::vector<std::string>{"base"});
    EXPECT_EQ(argumentTexts(atPlace(75), true), (std::vector<std::string>{"field_width", "pad"}));
}

// A removed method stays in the declaration with its signature, so that a use of it can still be
// found and answered with the note. It has a removal text but no engine symbol.
TEST(StringDeclaration, RemovedMethodsCarryOnlyTheirNote) {
    // One sentence shared by the six methods at places 134 to 139, for which no replacement is
    // named.
    const std::string unimplemented = "in 4.12 after being unimplemented for a long time.";
    // The notes as the declaration writes them, with references in markup and a full stop at the
    // end. Places 126 and 127 are not listed; they are covered by the walk over all places below.
    const std::vector<std::pair<size_t, std::string>> notes = {
        {125, "in 6.1, use :k:meth:`base_name<string.base_name>` instead."},
        {128, "in 6.1, use :k:meth:`full_path<string.full_path>` instead."},
        {129, "in 3.3, use :k:meth:`json_map()<map::json_map>` instead."},
        {130, "in 3.3, use :k:meth:`csv_map()<map::csv_map>` instead."},
        {131, "in 3.3, use :k:meth:`csv_map()<map::csv_map>` instead."},
        {132, "in 4.12, use :k:meth:`replace_regex()<string.replace_regex>` or "
              ":k:meth:`replace_first_regex()<string.replace_first_regex>` instead."},
        {133, "in 4.12, use :k:meth:`find_regex()<string.find_regex>`, :k:meth:`match_regex()<string.match_regex>` or "
              ":k:meth:`contains_regex()<string.contains_regex>` instead."},
        {134, unimplemented}, {135, unimplemented}, {136, unimplemented},
        {137, unimplemented}, {138, unimplemented}, {139, unimplemented},
        {140, "in 5.18, use :k:meth:`get()<string.get>` or :k:meth:`operator []<string.operator_brackets(int32)>` "
              "instead."},
        {141, "in 5.18, use :k:meth:`set()<string.set>` or :k:meth:`operator []<string.operator_brackets(int32,uint32)>` "
              "instead."},
    };
    // The rows carry the notes as written; the records keep them as plain text once the library
    // text has shown them.
    library().renderStandardLibrary();
    // Read after the library text was rendered. The declaration rows must still hold the marked-up
    // form at that point, while the method records have moved on to plain text.
    const auto& rows = type_library::stringTypeDeclaration().methods;
    for (const auto& [place, note] : notes) {
        // Places count from 1 and iterator offsets from 0, hence the subtraction: place 125 is the
        // row at offset 124.
        EXPECT_EQ((rows.begin() + (place - 1))->note, note) << place;
        EXPECT_TRUE(atPlace(place)->removalText.starts_with(note.substr(0, note.find_first_of(", ")))) << place;
    }
    // Shows the conversion in full. A reference keeps only its visible part, so
    // `get()<string.get>` becomes `get()` and the signature inside the target of `operator []`
    // disappears, and the final full stop is dropped.
    EXPECT_EQ(atPlace(140)->removalText, "in 5.18, use get() or operator [] instead");
    // The same conversion with three references in one note. The words and commas between them
    // stay as they were.
    EXPECT_EQ(atPlace(133)->removalText, "in 4.12, use find_regex(), match_regex() or contains_regex() instead");
    for (size_t place = 1; place <= 278; ++place) {
        const MethodPtr method = atPlace(place);
        // The same range of 17 places has to satisfy both checks that follow: the attribute and
        // the removal text go together, and neither may appear on a method outside the range.
        const bool removed = place >= 125 && place <= 141;
        EXPECT_EQ(method->has(R), removed) << place;
        EXPECT_EQ(method->removalText.empty(), !removed) << place;
        if (removed) {
            // There is nothing to link to for a removed method, which is why these rows have an
            // empty string as their last entry.
            EXPECT_EQ(method->engineSymbol, "") << place;
        }
    }
    // The only one of the 17 removed methods without the constant attribute; its row has R alone
    // where the others have `C | R`.
    EXPECT_FALSE(atPlace(141)->has(C)) << "replace_at changed the string";
}

// Looks methods up by their exact signature text, both those that must exist and those that must
// not.
TEST(StringDeclaration, ConversionsAndConstructorsResolveBySignature) {
    const ClassPtr string = stringClass();
    // The lookup is given the mode that limits it to the class itself, so a hit shows that the
    // string declaration provides the method.
    const auto find = [&](const std::string& signature) {
        return string->findMethod(signature, object_model::ChainMode::OwnOnly);
    };
    // These are all eleven conversions of the declaration. The target type is part of the
    // signature, after a space, since a conversion has no parameters by which its overloads could
    // differ.
    for (const char* type : {"bool", "int8", "uint8", "int16", "uint16", "int32", "uint32", "int64", "uint64", "real32",
                             "real64"}) {
        const MethodPtr convert = find(std::string("___convert ") + type + "()");
        // Has to stop the test, as the next line reads through the pointer.
        ASSERT_TRUE(convert) << type;
        // Compares type objects, so the type in the signature text and the real return type can't
        // drift apart.
        EXPECT_EQ(convert->getReturnType(), library().findType(type));
    }
    // There is no conversion from a string back to these types, although `var`, `list` and
    // `baseobj` can be turned into a string through a constructor. The relation runs one way.
    for (const char* type : {"var", "list", "string", "void", "baseobj", "data"}) {
        EXPECT_FALSE(find(std::string("___convert ") + type + "()")) << type;
    }
    // A choice of operand types from different parts of the table. For each of them, construction,
    // assignment and joining have to come together.
    for (const char* type : {"baseobj", "xml_node", "var", "color", "transform"}) {
        EXPECT_TRUE(find(std::string("___constructor(") + type + ")")) << type;
        EXPECT_TRUE(find(std::string("=(") + type + ")")) << type;
        EXPECT_TRUE(find(std::string("+(") + type + ")")) << type;
    }
    // The type `data` is not among the 27 operand types. The last entry shows that comparison has
    // a string form only: a lookup for `int32` finds nothing, since the signature has to match
    // exactly and no operand is converted.
    for (const char* signature : {"___constructor(data)", "+(data)", "+=(data)", "==(int32)"}) {
        EXPECT_FALSE(find(signature)) << signature;
    }
    // Forms without parameters. `string()` and `___constructor()` are two methods with separate
    // symbols: the first is static and returns a string, the second is private and returns
    // nothing.
    for (const char* signature : {"___new()", "___delete()", "___destructor()", "___constructor()", "string()", "!()"}) {
        EXPECT_TRUE(find(signature)) << signature;
    }
}

TEST(StringDeclaration, ClassDocumentationStatesTheTypesRules) {
    // Refers to the text inside the class. The class pointer itself is a temporary, so the
    // reference stays good because the library goes on holding the class.
    const std::string& text = stringClass()->documentation;
    EXPECT_TRUE(text.starts_with("This implementation of String class uses Copy-On-Write shared storage."));
    // Counts bytes of the whole text. Any edit changes this number, even one that keeps each of
    // the fragments checked below, so an unplanned change is noticed.
    EXPECT_EQ(text.size(), 1442u);
    // Fragments that the text must keep: the two kinds of notice box, the words on encoding and
    // bytes, references to methods, and the prefixes of number literals. Their order and number of
    // occurrences are not checked.
    for (const char* part : {".. attention::", ".. note::", "UTF-8", "bytes", ":k:meth:`get_index()<string.get_index>`",
                             ":k:meth:`clear()<string.clear>`", "operator_brackets(int32,uint32)", "0x", "0O"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    // The text stops without a closing line break, so the byte count above includes none at the
    // end.
    EXPECT_NE(text.back(), '\n');
}

}  // namespace
