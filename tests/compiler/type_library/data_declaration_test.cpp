// The `data` value type as the library declares it: layout, the value-kind constants, the 201
// methods in registration order (buffer, stream, keyed hashes, removed accessors, operators)
// with their engine symbols, removal notes and a sample of their texts.
#include "compiler/type_library/data_declaration.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"
#include "core/var.h"

namespace {

using object_model::ClassPtr;
using object_model::MethodPtr;
namespace Attribute = object_model::MethodAttribute;

// These aliases keep the rows of the method tables short. The flags combine with |, so C | O marks
// a constant operator, and a row that names no flag holds 0, an instance method that is neither
// constant, static, removed nor an operator.
constexpr auto C = Attribute::Constant;
constexpr auto S = Attribute::Static;
constexpr auto R = Attribute::Removed;
constexpr auto O = Attribute::OperatorMethod;

type_library::TypeLibraryImpl& library() { return type_library::TypeLibraryImpl::processLibrary(); }
// The class is looked up by name on each call and nothing is kept between tests, so a test can run
// alone or in any order. The tests only read what they get here.
ClassPtr dataClass() { return library().findType("data")->getClass(); }

// The order is part of the expectation, because listed() turns this list into rows four times:
// read, read _le, write and write _le. bool, int8 and uint8 are left out since they have no _le
// form; listed() writes their rows separately. With 20 types, the four groups give 80 rows.
const std::vector<std::string> kStreamTypes = {"int16",  "uint16", "int32",  "uint32", "int64", "uint64", "real32",
                                               "real64", "data",   "string", "color",  "vec2",  "vec3",   "vec4",
                                               "mat4",   "quat",   "transform", "var", "list",  "map"};
// These are the types of the removed get_ and put_ methods. Compared with the stream types, bool,
// int8 and uint8 are added at the front and transform, var, list and map are missing: 20 + 3 - 4 =
// 19 types, in the order the rows must have.
const std::vector<std::string> kAccessorTypes = {"bool",   "int8",   "uint8", "int16",  "uint16", "int32", "uint32",
                                                 "int64",  "uint64", "real32", "real64", "data",  "string", "color",
                                                 "vec2",   "vec3",   "vec4",  "mat4",   "quat"};

// Every method in registration order: signature text, result, attributes and whether it is
// private; the stream and removed groups are spelled out from their type lists.
struct Listed {
    // The lookup key in methodsBySignature: the method name, then the parameter types in
    // parentheses, separated by a comma and one space. It must match to the character, as in
    // "mid(uint32, uint32)", or the lookup finds nothing.
    std::string signature;
    // A type name as findType() takes it. "void" is looked up the same way as the other names.
    std::string result;
    // Compared for equality with the whole attribute set of the method, so a surplus flag fails
    // the test just as a missing one does.
    object_model::MethodAttributes attributes = 0;
    bool isPrivate = false;
};

// Builds the expected table from literal rows and from loops over the type lists. The position of
// a row counts, because the order test walks this table and the declaration side by side. The sum
// is 52 literal rows, 41 for the reads, 44 for the writes, 6 keyed hashes, encode_to_string(), 40
// removed accessors and 17 closing rows, which makes 201.
std::vector<Listed> listed() {
    std::vector<Listed> rows = {
        {"is_empty()", "bool", C}, {"is_not_empty()", "bool", C}, {"clear()", "void"}, {"length()", "uint32", C},
        {"uint8_at(uint32)", "uint8", C}, {"[](uint32)", "uint8", C | O}, {"[](uint32, uint8)", "void", O},
        {"at(uint32)", "uint8", C}, {"append(uint8)", "void"}, {"append(string)", "void"}, {"append(data)", "void"},
        {"capacity()", "uint32", C}, {"reserve(uint32)", "void"}, {"resize(uint32)", "void"},
        {"starts_with(data)", "bool", C}, {"starts_with(string)", "bool", C}, {"ends_with(data)", "bool", C},
        {"ends_with(string)", "bool", C}, {"left(uint32)", "data", C}, {"mid(uint32)", "data", C},
        {"mid(uint32, uint32)", "data", C}, {"right(uint32)", "data", C}, {"compress()", "void"},
        {"uncompress()", "void"}, {"compressed()", "data", C}, {"uncompressed()", "data", C},
        {"base64_encode()", "string", C}, {"base64_decode(string)", "data", S}, {"to_hex()", "string", C},
        {"from_hex(string)", "data", S}, {"to_percent_encoding()", "string", C},
        {"from_percent_encoding(string)", "data", S}, {"from_c_encoding(string)", "data", S},
        {"md5()", "string", C}, {"sha1()", "string", C}, {"sha224()", "string", C}, {"sha256()", "string", C},
        {"sha384()", "string", C}, {"sha512()", "string", C}, {"save_data(string)", "bool", C},
        {"append_data_to_file(string)", "bool", C}, {"load_data(string)", "data", S},
        {"load_data(string, int32, int32)", "data", S},
        {"tell()", "uint32"}, {"seek(uint32)", "uint32"}, {"seek_to_start()", "void"}, {"seek_to_end()", "uint32"},
        {"advance(int32)", "uint32"}, {"at_end_of_stream()", "bool"},
        {"read_bool()", "bool"}, {"read_int8()", "int8"}, {"read_uint8()", "uint8"},
    };
    for (const std::string& type : kStreamTypes) rows.push_back({"read_" + type + "()", type});
    // The _le rows form a block of their own after the plain ones. Merging this loop with the one
    // above would alternate read_int16 and read_int16_le and break the expected order.
    for (const std::string& type : kStreamTypes) rows.push_back({"read_" + type + "_le()", type});
    rows.push_back({"read_bytes(uint32)", "data"});
    // The braced list holds character pointers, and the loop variable turns each into a
    // std::string. Without that conversion "write_" + type would add two pointers and not compile.
    // For int8 the row becomes "write_int8(int8)" with result void.
    for (const std::string type : {"bool", "int8", "uint8"}) rows.push_back({"write_" + type + "(" + type + ")", "void"});
    for (const std::string& type : kStreamTypes) rows.push_back({"write_" + type + "(" + type + ")", "void"});
    for (const std::string& type : kStreamTypes) rows.push_back({"write_" + type + "_le(" + type + ")", "void"});
    rows.push_back({"write_bytes(data)", "void"});
    // The keyed hashes return data, while the plain md5() to sha512() rows above return string.
    // Their order follows the plain hashes.
    for (const std::string hash : {"md5", "sha1", "sha224", "sha256", "sha384", "sha512"}) {
        rows.push_back({"hmac_" + hash + "(data)", "data", C});
    }
    rows.push_back({"encode_to_string()", "string", C});
    // The removed getters carry R alone, without C, although they return a value. Since attributes
    // are compared exactly, adding C here would fail the test.
    for (const std::string& type : kAccessorTypes) rows.push_back({"get_" + type + "()", type, R});
    rows.push_back({"get_bytes(uint32)", "data", R});
    for (const std::string& type : kAccessorTypes) rows.push_back({"put_" + type + "(" + type + ")", "void", R});
    rows.push_back({"put_bytes(data)", "void", R});
    // The closing group holds the lifecycle methods, the operators and the static data(). The rows
    // whose names begin with three underscores are private, while operators and data() stay
    // public. Assignment from data, string and var is followed by the constructor with the same
    // parameter, except that the three += rows stand between the string pair and the var pair.
    const std::vector<Listed> boilerplate = {
        {"___new()", "data", S, true},      {"___delete()", "void", 0, true},   {"+(data)", "data", C | O},
        {"==(data)", "bool", C | O},        {"!=(data)", "bool", C | O},        {"=(data)", "void", O},
        {"___constructor(data)", "void", 0, true}, {"=(string)", "void", O},
        {"___constructor(string)", "void", 0, true}, {"+=(data)", "void", O}, {"+=(uint8)", "void", O},
        {"+=(string)", "void", O},          {"=(var)", "void", O},              {"___constructor(var)", "void", 0, true},
        {"___constructor()", "void", 0, true}, {"data()", "data", S},       {"___destructor()", "void", 0, true},
    };
    rows.insert(rows.end(), boilerplate.begin(), boilerplate.end());
    return rows;
}

// Returns an empty MethodPtr for an unregistered signature, which lets the order test report the
// missing signature by name. The other callers dereference the result at once, so they must pass a
// signature that is registered.
MethodPtr bySignature(const std::string& signature) {
    const ClassPtr data = dataClass();
    const auto found = data->methodsBySignature.find(signature);
    return found == data->methodsBySignature.end() ? MethodPtr() : found->second;
}

TEST(DataDeclaration, LayoutAndValueKindConstants) {
    const ClassPtr data = dataClass();
    EXPECT_EQ(data->size, 24u);
    EXPECT_EQ(data->alignment, 8u);
    EXPECT_EQ(data->tailOffset, 0u);
    EXPECT_TRUE(data->properties.empty());
    EXPECT_TRUE(data->documentation.empty());
    // The names and numbers in declaration order. The numbering has holes, so the values are
    // written out and cannot be derived from the position: var_type_string is the thirteenth entry
    // but has the value 13, not 12.
    const std::vector<std::pair<const char*, uint32_t>> values = {
        {"var_type_none", 0},   {"var_type_bool", 1},    {"var_type_uint8", 2},   {"var_type_uint16", 3},
        {"var_type_uint32", 4}, {"var_type_uint64", 5},  {"var_type_int8", 6},    {"var_type_int16", 7},
        {"var_type_int32", 8},  {"var_type_int64", 9},   {"var_type_real32", 10}, {"var_type_real64", 11},
        {"var_type_string", 13}, {"var_type_list", 14},  {"var_type_map", 15},    {"var_type_color", 16},
        {"var_type_data", 17},  {"var_type_mat4", 19},   {"var_type_quat", 20},   {"var_type_vec2", 22},
        {"var_type_vec3", 23},  {"var_type_vec4", 24},   {"var_type_transform", 27},
    };
    ASSERT_EQ(data->constants.size(), 23u);
    // Order is checked against the declaration, whereas type, value and text are read from the
    // class in the library. A constant must therefore agree in both places.
    const auto& rows = type_library::dataTypeDeclaration().constants;
    auto row = rows.begin();
    std::set<uint64_t> seen;
    for (const auto& [name, value] : values) {
        EXPECT_STREQ(row++->name, name) << "declaration order";
        const auto& constant = *data->constants.at(name);
        EXPECT_EQ(constant.getType(), library().findType("uint32")) << name;
        // The stored kind is tested apart from the number, because the next check converts to 64
        // bits and would accept an equal value held in another integer width.
        EXPECT_TRUE(constant.value.isUInt32()) << name;
        EXPECT_EQ(core::cast::to<uint64_t>(constant.value, false), value) << name;
        EXPECT_TRUE(constant.documentation.empty()) << name;
        seen.insert(value);
    }
    // The set was filled from the expected table, so this loop guards the table itself: an entry
    // added later with one of these numbers fails here. Values run from 0 to 27, and 28 numbers
    // less the 5 gaps leave the 23 constants.
    for (const uint64_t gap : {12u, 18u, 21u, 25u, 26u}) EXPECT_EQ(seen.count(gap), 0u) << gap;
}

TEST(DataDeclaration, MethodsComeInRegistrationOrderWithTheRulesSymbols) {
    const std::vector<Listed> expected = listed();
    // Both sizes are asserted before the walk begins. ASSERT leaves the test at once, so the
    // iterator over the declaration cannot run past its end when the two lists differ in length.
    ASSERT_EQ(expected.size(), 201u);
    const auto& rows = type_library::dataTypeDeclaration().methods;
    ASSERT_EQ(rows.size(), 201u);
    auto row = rows.begin();
    for (const Listed& listedRow : expected) {
        const type_library::MethodDecl& decl = *row++;
        // The declaration row comes from its position and the registered method from its
        // signature. If two neighbouring rows of different names were swapped in the declaration,
        // the lookup would still succeed, but the name comparison below would fail for both.
        const MethodPtr method = bySignature(listedRow.signature);
        ASSERT_TRUE(method) << listedRow.signature;
        EXPECT_STREQ(decl.name, method->name.c_str()) << listedRow.signature << ": declaration order";
        EXPECT_EQ(method->getReturnType(), library().findType(listedRow.result)) << listedRow.signature;
        EXPECT_EQ(method->attributes, listedRow.attributes) << listedRow.signature;
        EXPECT_EQ(method->visibility, listedRow.isPrivate ? object_model::Visibility::Private
                                                          : object_model::Visibility::Public)
            << listedRow.signature;
        // The symbol is computed from the row at this position, which also pins the order of
        // overloads. append(uint8) and append(string) share a name, so a swap passes the name
        // check, yet their parameter types give different symbols.
        EXPECT_EQ(method->engineSymbol, type_library::engineSymbolOf(decl, "data")) << listedRow.signature;
        // This holds in both directions: a removed method must have no symbol, and a method that
        // is not removed must have one.
        EXPECT_EQ(method->engineSymbol.empty(), method->has(R)) << listedRow.signature;
        EXPECT_TRUE(method->deprecationText.empty()) << listedRow.signature;
        for (const auto& argument : method->arguments) EXPECT_TRUE(argument.documentation.empty()) << listedRow.signature;
    }
    const ClassPtr data = dataClass();
    // The name index counts overloads separately, so its size equals the number of methods and not
    // the number of different names.
    EXPECT_EQ(data->methodsByName.size(), 201u);
    EXPECT_EQ(data->methodsBySignature.size(), 201u) << "every signature is distinct";
    // Counts per name, with zeros for names that must not exist. read_var_le is there because var
    // is a stream type, while bool and raw bytes have no _le variant.
    const std::vector<std::pair<const char*, size_t>> perName = {
        {"=", 3}, {"___constructor", 4}, {"+=", 3}, {"[]", 2}, {"append", 3}, {"load_data", 2}, {"read_var_le", 1},
        {"read_bool_le", 0}, {"write_bytes_le", 0}, {"___convert", 0}, {"<", 0},
    };
    for (const auto& [name, count] : perName) EXPECT_EQ(data->methodsByName.count(name), count) << name;
}

TEST(DataDeclaration, EngineSymbolsSpelledOut) {
    // Fixed strings check the symbol rule independently, since the order test compares against the
    // result of engineSymbolOf() itself. The form is Itanium C++ mangling with an additional
    // leading underscore. K after N marks a constant method, names carry their length, and ix, pl,
    // pL and aS stand for [], +, += and =. In "[](uint32, uint8)" the ending Ejh means unsigned
    // int and unsigned char. Static methods look like ordinary non-constant ones, and get_int32()
    // is empty because it is removed.
    const std::vector<std::pair<const char*, const char*>> symbols = {
        {"is_empty()", "__ZNK6engine4data8is_emptyEv"},
        {"clear()", "__ZN6engine4data5clearEv"},
        {"[](uint32)", "__ZNK6engine4dataixEj"},
        {"[](uint32, uint8)", "__ZN6engine4dataixEjh"},
        {"base64_decode(string)", "__ZN6engine4data13base64_decodeERK6string"},
        {"load_data(string, int32, int32)", "__ZN6engine4data9load_dataERK6stringii"},
        {"tell()", "__ZN6engine4data4tellEv"},
        {"advance(int32)", "__ZN6engine4data7advanceEi"},
        {"write_int64_le(int64)", "__ZN6engine4data14write_int64_leEx"},
        {"write_color(color)", "__ZN6engine4data11write_colorERK5color"},
        {"write_bytes(data)", "__ZN6engine4data11write_bytesERK4data"},
        {"hmac_sha256(data)", "__ZNK6engine4data11hmac_sha256ERK4data"},
        {"encode_to_string()", "__ZNK6engine4data16encode_to_stringEv"},
        {"get_int32()", ""},
        {"+(data)", "__ZNK6engine4dataplERK4data"},
        {"+=(uint8)", "__ZN6engine4datapLEh"},
        {"+=(string)", "__ZN6engine4datapLERK6string"},
        {"=(var)", "__ZN6engine4dataaSERK3var"},
        {"data()", "__ZN6engine4data4dataEv"},
        {"___destructor()", "__ZN6engine4dataD1Ev"},
    };
    for (const auto& [signature, symbol] : symbols) EXPECT_EQ(bySignature(signature)->engineSymbol, symbol) << signature;
}

TEST(DataDeclaration, RemovedAccessorsNameTheirReplacements) {
    const auto& rows = type_library::dataTypeDeclaration().methods;
    size_t removed = 0;
    for (const type_library::MethodDecl& row : rows) {
        const std::string name = row.name;
        // A method that is still available must have no note, so a note left on the wrong row is
        // caught as well.
        if (!(row.attributes & R)) {
            EXPECT_STREQ(row.note, "") << name;
            continue;
        }
        ++removed;
        // Both prefixes are four characters long, so one substr(4) serves for both. get_int32
        // becomes read_int32, and put_bytes becomes write_bytes.
        const std::string replacement = (name.starts_with("get_") ? "read_" : "write_") + name.substr(4);
        // Wrapping the note in std::string makes EXPECT_EQ compare the characters; with two
        // character pointers it would compare addresses.
        EXPECT_EQ(std::string(row.note),
                  "in 4.18, use :k:meth:`" + replacement + "()<data." + replacement + ">` instead.")
            << name;
        // Exactly one method may have the replacement's name, so the note points to a method that
        // exists and has no overloads.
        EXPECT_EQ(dataClass()->methodsByName.count(replacement), 1u) << replacement;
        EXPECT_STREQ(row.documentation, "") << name;
    }
    // Counting guards against a loop that finds no removed rows and passes without checking
    // anything: 19 getters, 19 setters, get_bytes and put_bytes.
    EXPECT_EQ(removed, 40u);
    const MethodPtr getBool = bySignature("get_bool()");
    // The notes above were read from the declaration. This checks that the text also arrives in
    // the registered method, as removalText.
    EXPECT_TRUE(getBool->removalText.starts_with("in 4.18")) << getBool->removalText;
    std::vector<std::string> names;
    for (const auto& argument : bySignature("put_color(color)")->arguments) names.push_back(argument.name);
    EXPECT_EQ(names, std::vector<std::string>{"data"});
}

TEST(DataDeclaration, QuotedTextsAreExactAndTheOthersPresentOrEmpty) {
    const auto text = [](const char* signature) { return bySignature(signature)->documentation; };
    const std::vector<std::pair<const char*, const char*>> exact = {
        {"tell()", "Returns the position for reading and writing methods"},
        {"advance(int32)", "Shifts the position for reading and writing methods by the specified amount of bytes (Can be "
                           "negative)"},
        {"read_bool()", "Reads bool as a byte (0 means false, everything else - true)"},
        {"write_bool(bool)", "Writes bool (0 for false, 1 for true)"},
        {"read_int32()", "Reads int32 (int) as big-endian"},
        {"read_real64_le()", "Reads real64 (double) as little-endian"},
        {"write_uint64(uint64)", "Writes uint64 as big-endian"},
        {"read_string()", "Reads the string length (as 32bit big-endian uint), then reads the string itself"},
        {"write_data_le(data)", "Writes the data length (as 32bit little-endian uint), then the data itself."},
        {"read_map()", "Reads the map length (as 32bit big-endian uint), then reads the map content itself as pairs of vars"},
        {"read_mat4_le()", "Reads mat4 as 16 little-endian floats"},
        {"write_transform(transform)", "Writes transform as vec3 translation, quat rotation, vec3 scale all big-endian floats"},
        {"read_bytes(uint32)", "Reads \"length\" amount of bytes"},
        {"write_bytes(data)", "Just writes the data content."},
        {"write_color(color)", "Writes R-G-B-A quadruplet as big-endian floats [0.0 .. 1.0].\n\nIf you do not want to waste "
                               "space then convert color to uint32 and write it as uint32.\n\nJust make sure you read it "
                               "back the same way."},
        {"write_color_le(color)", "Writes R-G-B-A quadruplet as little-endian floats [0.0 .. 1.0]\n\nIf you do not want to "
                                  "waste space then convert color to uint32 and write it as uint32.\n\nJust make sure you "
                                  "read it back the same way."},
        {"sha384()", "Returns a SHA2-384 hash sum of the data object."},
        {"encode_to_string()", "Converts the data to string keeping UTF-8 encoded sequences, and applying\nC-encoding "
                               "(:code:`\\xXX`) to bytes that do not comply with UTF-8 or are in range 0x00 .. 0x1f "
                               "except\nof 0x09 (tab), 0x0a (lf), and 0x0d (cr), or is 0x5c (backslash) or 0x7f (del)"},
    };
    for (const auto& [signature, expected] : exact) EXPECT_EQ(text(signature), expected) << signature;
    // The two forms of the var methods share one text, unlike int32 or mat4, whose texts name the
    // byte order.
    EXPECT_EQ(text("read_var_le()"), text("read_var()"));
    EXPECT_EQ(text("write_var_le(var)"), text("write_var(var)"));

    // For these longer texts the start is enough, so wording further on can change without
    // touching the test.
    const std::vector<std::pair<const char*, const char*>> beginnings = {
        {"is_empty()", "Returns true if the data object has size 0; otherwise returns false."},
        {"length()", "Returns the number of bytes in the data object."},
        {"uint8_at(uint32)", "Returns the uint8 at index position i in the data object.\n\ni must be a valid index "
                             "position in the data array (i.e., 0 <= i < length())."},
        {"[](uint32, uint8)", "Modifies the uint8 at index position i in the data object."},
        {"base64_encode()", "Returns a copy of the data object, encoded as Base64."},
        {"md5()", "Returns a MD5 hash sum of the data object."},
        {"save_data(string)", "Saves the contents of a data object to a binary file."},
        {"load_data(string, int32, int32)", "Loads a portion of a binary file into a data object."},
    };
    for (const auto& [signature, start] : beginnings) EXPECT_TRUE(text(signature).starts_with(start)) << signature;
    // Each of the two texts must show its own spelling of the access, which catches one text being
    // copied to the other method.
    EXPECT_NE(text("at(uint32)").find("d3.at(0)"), std::string::npos);
    EXPECT_NE(text("[](uint32)").find("d3[0]"), std::string::npos);

    // Public methods that have no text although no general rule below exempts them. Entries are
    // full signatures, so overloads are listed one by one. A method that gains a text has to leave
    // this set, because the check below also fails on unexpected text.
    const std::set<std::string> undocumented = {
        "clear()", "append(uint8)", "append(string)", "append(data)", "capacity()", "reserve(uint32)",
        "resize(uint32)", "starts_with(data)", "starts_with(string)", "ends_with(data)", "ends_with(string)",
        "left(uint32)", "mid(uint32)", "mid(uint32, uint32)", "right(uint32)", "from_hex(string)"};
    for (const Listed& row : listed()) {
        // A text is expected unless the method is private, removed, an operator, data(), a keyed
        // hash or in the set above. The index operators are the exception among operators:
        // "[](uint32)" has O, so expectText is false, but indexOperator is true and a text is
        // required. "+(data)" fails both tests and must have none.
        const bool expectText = !row.isPrivate && !(row.attributes & (R | O)) && row.signature != "data()" &&
                                !row.signature.starts_with("hmac_") && undocumented.count(row.signature) == 0;
        const bool indexOperator = row.signature.starts_with("[]");
        EXPECT_EQ(!text(row.signature.c_str()).empty(), expectText || indexOperator) << row.signature;
    }
}

}  // namespace
