// The `uuid` value type as the library declares it: layout and the two halves, the variant and
// version constants, the 33 methods in registration order with their engine symbols, and the
// quoted documentation texts.
#include "compiler/type_library/uuid_declaration.h"

#include <gtest/gtest.h>

#include <boost/property_tree/exceptions.hpp>
#include <boost/property_tree/ptree.hpp>
#include <set>
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"
#include "listed_methods.h"
#include "core/var.h"

namespace {

using ClassT = object_model::Class<object_model::Compiler>;
using object_model::ClassPtr;
using object_model::MethodPtr;
namespace Attribute = object_model::MethodAttribute;

// Short names keep the method table below readable. The flags combine with |, so a comparison
// operator is C | O, and 0 stands for a method that is not constant, static or an operator.
constexpr auto C = Attribute::Constant;
constexpr auto S = Attribute::Static;
constexpr auto O = Attribute::OperatorMethod;

type_library::TypeLibraryImpl& library() { return type_library::TypeLibraryImpl::processLibrary(); }
// The class as the library registered it. Tests that compare against the declaration rows use this
// together with uuidTypeDeclaration(), so both ends of the registration are checked.
ClassPtr uuidClass() { return library().findType("uuid")->getClass(); }

TEST(UuidDeclaration, LayoutAndTheTwoHalves) {
    const ClassPtr uuid = uuidClass();
    EXPECT_EQ(uuid->size, 16u);
    EXPECT_EQ(uuid->alignment, 8u);
    EXPECT_EQ(uuid->tailOffset, 0u);
    EXPECT_EQ(uuid->getType(), library().findType("uuid"));
    ASSERT_EQ(uuid->properties.size(), 2u);
    EXPECT_TRUE(uuid->propertyAliases().empty());
    // The low half comes first in memory: least at bytes 0 to 7, most at 8 to 15, which fills the
    // size of 16. This is the reverse of the argument order of set(uint64, uint64), so the two
    // must not be confused.
    const std::vector<std::pair<const char*, uint64_t>> halves = {{"most_significant_bits", 8},
                                                                  {"least_significant_bits", 0}};
    for (const auto& [name, offset] : halves) {
        const auto& property = uuid->properties.at(name);
        EXPECT_EQ(property->getType(), library().findType("uint64")) << name;
        // For a property, index holds its byte offset in the value, not its position in the
        // declaration.
        EXPECT_EQ(property->index, offset) << name;
        EXPECT_FALSE(property->readOnly) << name;
        EXPECT_TRUE(property->documentation.empty()) << name;
        EXPECT_EQ(property->getOwner(), uuid) << name;
    }

    // The layout tree names the fields in the engine's spelling.
    boost::property_tree::ptree tree;
    // These numbers differ on purpose from the registered layout (size 16, alignment 8, tail 0,
    // offsets 8 and 0). A declaration that ignored the tree and kept those values would fail the
    // checks below. Each dot in a key opens a nested level of the tree, while the colons are plain
    // characters.
    tree.put("core::Uuid.size", 32);
    tree.put("core::Uuid.align", 4);
    tree.put("core::Uuid.tail", 16);
    // The tree key is camel case but the property is looked up as most_significant_bits, so this
    // also proves the mapping between the two spellings. The halves are swapped as well: here the
    // most significant one sits at 0.
    tree.put("core::Uuid.offset.mostSignificantBits", 0);
    tree.put("core::Uuid.offset.leastSignificantBits", 16);
    // A class of its own receives the declaration, so the odd layout never lands in the library's
    // uuid that the other tests read.
    const auto fresh = std::make_shared<ClassT>("uuid_copy", ClassPtr());
    object_model::Type<object_model::Compiler>::create(fresh, object_model::TypeKind::Object);
    type_library::declareTypeInto(fresh, type_library::uuidTypeDeclaration(), true, tree);
    EXPECT_EQ(fresh->size, 32u);
    EXPECT_EQ(fresh->alignment, 4u);
    EXPECT_EQ(fresh->tailOffset, 16u);
    EXPECT_EQ(fresh->properties.at("most_significant_bits")->index, 0u);
    EXPECT_EQ(fresh->properties.at("least_significant_bits")->index, 16u);

    boost::property_tree::ptree partial;
    // Only the alignment is present. The exception must be ptree_bad_path, which property_tree
    // raises for a missing key, so a layout without a size is refused instead of being replaced by
    // a default.
    partial.put("core::Uuid.align", 8);
    // A second new class is needed because fresh already holds a complete declaration.
    const auto other = std::make_shared<ClassT>("uuid_other", ClassPtr());
    object_model::Type<object_model::Compiler>::create(other, object_model::TypeKind::Object);
    EXPECT_THROW(type_library::declareTypeInto(other, type_library::uuidTypeDeclaration(), true, partial),
                 boost::property_tree::ptree_bad_path)
        << "no size in the tree";
}

TEST(UuidDeclaration, VariantAndVersionConstants) {
    // The order here matters, since the loop walks this list in step with the declaration rows.
    // There are four variant values, 0 to 3, and six version values, 0 to 5, so the same number
    // occurs in both families.
    const std::vector<std::pair<const char*, uint32_t>> values = {
        {"variant_ncs", 0},        {"variant_rfc_4122", 1},       {"variant_microsoft", 2},
        {"variant_future", 3},     {"version_unknown", 0},        {"version_time_based", 1},
        {"version_dce_security", 2}, {"version_name_based_md5", 3}, {"version_random_number_based", 4},
        {"version_name_based_sha1", 5},
    };
    const ClassPtr uuid = uuidClass();
    ASSERT_EQ(uuid->constants.size(), 10u);
    const auto& rows = type_library::uuidTypeDeclaration().constants;
    // Stopping here on a wrong count keeps row++ in the loop within the declaration: ten values
    // use up exactly ten rows.
    ASSERT_EQ(rows.size(), 10u);
    auto row = rows.begin();
    for (const auto& [name, value] : values) {
        EXPECT_STREQ(row++->name, name) << "declaration order";
        const auto& constant = *uuid->constants.at(name);
        EXPECT_EQ(constant.getType(), library().findType("uint32")) << name;
        // The constant holds its owner weakly. An expired owner would lock to null and fail the
        // comparison.
        EXPECT_EQ(constant.owner.lock(), uuid) << name;
        // The stored type is checked before the cast, because the widened uint64 result would no
        // longer show that the value was kept as a uint32.
        EXPECT_TRUE(constant.value.isUInt32()) << name;
        EXPECT_EQ(core::cast::to<uint64_t>(constant.value, false), value) << name;
        EXPECT_TRUE(constant.documentation.empty()) << name;
    }
    // Both constants are 0, yet they must be separate objects. Sharing one by value would give two
    // names a single identity.
    EXPECT_NE(uuid->constants.at("variant_ncs"), uuid->constants.at("version_unknown"));
}

using Listed = listed_methods::ListedMethod;

// Columns are signature, return type, flags, a boolean that is true for exactly the names starting
// with three underscores, and the engine symbol. The symbols use Itanium mangling with an extra
// leading underscore: ZNK marks a const method, so it goes with C, and each name carries its
// length, as in 8is_empty. Arguments are encoded too: yy is the two uint64 of set and t the uint16
// of from_gatt_short_int. The return type is not part of the symbol, hence its own column. Rows
// must stay in registration order.
const std::vector<Listed> kListed = {
    {"set(uint64, uint64)", "void", 0, false, "__ZN6engine4uuid3setEyy"},
    {"is_empty()", "bool", C, false, "__ZNK6engine4uuid8is_emptyEv"},
    {"is_not_empty()", "bool", C, false, "__ZNK6engine4uuid12is_not_emptyEv"},
    {"is_valid()", "bool", C, false, "__ZNK6engine4uuid8is_validEv"},
    {"clear()", "void", 0, false, "__ZN6engine4uuid5clearEv"},
    {"is_gatt()", "bool", C, false, "__ZNK6engine4uuid7is_gattEv"},
    {"from_string(string)", "bool", 0, false, "__ZN6engine4uuid11from_stringERK6string"},
    {"to_string()", "string", C, false, "__ZNK6engine4uuid9to_stringEv"},
    {"from_gatt_short_string(string)", "bool", 0, false, "__ZN6engine4uuid22from_gatt_short_stringERK6string"},
    {"from_gatt_short_int(uint16)", "void", 0, false, "__ZN6engine4uuid19from_gatt_short_intEt"},
    {"to_gatt_short_string()", "string", C, false, "__ZNK6engine4uuid20to_gatt_short_stringEv"},
    {"to_gatt_short_int()", "uint16", C, false, "__ZNK6engine4uuid17to_gatt_short_intEv"},
    {"variant()", "uint32", C, false, "__ZNK6engine4uuid7variantEv"},
    {"version()", "uint32", C, false, "__ZNK6engine4uuid7versionEv"},
    {"timestamp()", "uint64", C, false, "__ZNK6engine4uuid9timestampEv"},
    {"clockseq()", "uint16", C, false, "__ZNK6engine4uuid8clockseqEv"},
    {"node()", "uint64", C, false, "__ZNK6engine4uuid4nodeEv"},
    {"___new()", "uuid", S, true, "__ZN6engine4uuidnwEv"},
    {"___delete()", "void", 0, true, "__ZN6engine4uuiddlEv"},
    {"==(uuid)", "bool", C | O, false, "__ZNK6engine4uuideqERK4uuid"},
    {"!=(uuid)", "bool", C | O, false, "__ZNK6engine4uuidneERK4uuid"},
    {"<(uuid)", "bool", C | O, false, "__ZNK6engine4uuidltERK4uuid"},
    {"<=(uuid)", "bool", C | O, false, "__ZNK6engine4uuidleERK4uuid"},
    {">(uuid)", "bool", C | O, false, "__ZNK6engine4uuidgtERK4uuid"},
    {">=(uuid)", "bool", C | O, false, "__ZNK6engine4uuidgeERK4uuid"},
    {"=(uuid)", "void", O, false, "__ZN6engine4uuidaSERK4uuid"},
    {"___constructor(uuid)", "void", 0, true, "__ZN6engine4uuidC1ERK4uuid"},
    {"=(var)", "void", O, false, "__ZN6engine4uuidaSERK3var"},
    {"___constructor(var)", "void", 0, true, "__ZN6engine4uuidC1ERK3var"},
    {"___convert bool()", "bool", C, true, "__ZNK6engine4uuidcvbEv"},
    {"___constructor()", "void", 0, true, "__ZN6engine4uuidC1Ev"},
    {"uuid()", "uuid", S, false, "__ZN6engine4uuid4uuidEv"},
    {"___destructor()", "void", 0, true, "__ZN6engine4uuidD1Ev"},
};

// Looks in the registered class, not in the declaration rows. The result tests false when no
// method has that signature, which the check for absent overloads relies on.
MethodPtr bySignature(const std::string& signature) { return listed_methods::bySignature(uuidClass(), signature); }

TEST(UuidDeclaration, MethodsComeInRegistrationOrderWithTheirEngineSymbols) {
    const auto& rows = type_library::uuidTypeDeclaration().methods;
    // Both counts are asserted before the walk, so the row iterator cannot run past the end of the
    // declaration.
    ASSERT_EQ(rows.size(), 33u);
    ASSERT_EQ(kListed.size(), 33u);
    auto row = rows.begin();
    for (const Listed& expected : kListed) {
        // The iterator advances before anything can skip the rest of the body. A method that is
        // not found therefore does not shift the pairing of the rows after it.
        const type_library::MethodDecl& decl = *row++;
        const MethodPtr method = listed_methods::expectListed(expected, &decl, uuidClass(), "uuid");
        // Without a method there is nothing more to inspect, but the loop goes on so that one run
        // reports every bad row.
        if (!method) continue;
        EXPECT_TRUE(method->removalText.empty() && method->deprecationText.empty()) << expected.signature;
        for (const auto& argument : method->arguments) EXPECT_TRUE(argument.documentation.empty()) << expected.signature;
    }
}

TEST(UuidDeclaration, CountsOverloadsAndParameterNames) {
    const ClassPtr uuid = uuidClass();
    // This map keeps one entry per overload. Its 33 entries cover 30 distinct names, because "="
    // occurs twice and ___constructor three times.
    EXPECT_EQ(uuid->methodsByName.size(), 33u);
    EXPECT_EQ(uuid->methodsBySignature.size(), 33u) << "every signature is distinct";
    EXPECT_EQ(uuid->methodsByName.count("="), 2u);
    EXPECT_EQ(uuid->methodsByName.count("___constructor"), 3u);
    // A string is accepted through from_string, not through a constructor or an assignment of its
    // own. The overloads that do exist take a uuid or a var.
    for (const char* absent : {"___constructor(string)", "=(string)", "+(uuid)", "___convert uint32()"}) {
        EXPECT_FALSE(bySignature(absent)) << absent;
    }
    // An empty name means the argument was declared without one, as for the operators and the
    // copying constructor. Comparing whole vectors also fixes the number and order of the
    // arguments.
    const std::vector<std::pair<const char*, std::vector<std::string>>> named = {
        {"set(uint64, uint64)", {"most_significant_bits", "least_significant_bits"}},
        {"from_string(string)", {"uuid_string"}},
        {"from_gatt_short_string(string)", {"uuid_string"}},
        {"from_gatt_short_int(uint16)", {"short_uuid"}},
        {"==(uuid)", {""}},
        {"=(var)", {""}},
        {"___constructor(uuid)", {""}},
    };
    for (const auto& [signature, names] : named) {
        std::vector<std::string> actual;
        for (const auto& argument : bySignature(signature)->arguments) actual.push_back(argument.name);
        EXPECT_EQ(actual, names) << signature;
    }
}

TEST(UuidDeclaration, QuotedTextsAreExactAndOnlyTheFieldReadersHaveOne) {
    EXPECT_EQ(bySignature("variant()")->documentation,
              "One of the :k:const:`uuid::variant_*<uuid::variant_ncs>` constants.");
    EXPECT_EQ(bySignature("version()")->documentation,
              "One of the :k:const:`uuid::version_*<uuid::version_unknown>` constants.\n\n"
              "Only valid if variant is :k:const:`uuid::variant_rfc_4122<uuid::variant_rfc_4122>` .");
    // Each width is expected twice in its text. For timestamp() it must open with "The 60-bit
    // unsigned value that " and close with "generated 60-bit value."
    const std::vector<std::pair<const char*, const char*>> fields = {
        {"timestamp()", "60-bit"}, {"clockseq()", "14-bit"}, {"node()", "48-bit"}};
    for (const auto& [signature, width] : fields) {
        const std::string& text = bySignature(signature)->documentation;
        EXPECT_TRUE(text.starts_with(std::string("The ") + width + " unsigned value that ")) << signature;
        // The space before the full stop and the blank lines around the sentence are part of the
        // exact text, so tidying them in the declaration breaks this match.
        EXPECT_NE(text.find("\n\nOnly valid if version is :k:const:`uuid::version_time_based<uuid::version_time_based>` "
                            ".\n\n"),
                  std::string::npos)
            << signature;
        EXPECT_TRUE(text.ends_with("If version is :k:const:`uuid::version_random_number_based<uuid::version_random_"
                                   "number_based>`\nthen this value is a randomly or pseudo-randomly generated " +
                                   std::string(width) + " value."))
            << signature;
    }
    const std::set<std::string> documented = {"variant()", "version()", "timestamp()", "clockseq()", "node()"};
    // The equality works in both directions: a listed reader that loses its text fails, and so
    // does any other method that gains one. For clear() both sides are false. Documenting another
    // method means adding its signature to the set above.
    for (const Listed& listed : kListed) {
        EXPECT_EQ(!bySignature(listed.signature)->documentation.empty(), documented.count(listed.signature) == 1)
            << listed.signature;
    }
}

TEST(UuidDeclaration, ClassDocumentationHasItsElevenExamples) {
    const std::string& text = uuidClass()->documentation;
    EXPECT_TRUE(text.starts_with("This class provides the ability to work consistently with"));
    EXPECT_NE(text.find("rfc4122"), std::string::npos) << "the link to the RFC text";
    EXPECT_NE(text.find("GATT UUIDs in their 128-bit and 16-bit forms"), std::string::npos);
    size_t at = 0;
    // Each heading must stand between blank lines and be followed directly by its code block, so
    // the same words in running prose do not count.
    for (const char* heading :
         {"Creation:", "Test for empty.", "Set from string.", "Assignment from one to another.", "Inequality.",
          "Equality.", "Less than/equal to Greater than/equal to.", "Clearing.",
          "Initialise from uint64 most_significant_bits and uint64 least_significant_bits.",
          "Get a UUID formatted string.", "Test, assign and check GATTiness."}) {
        const size_t found = text.find(std::string("\n\n") + heading + "\n\n.. sourcecode:: kestro\n\n", at);
        // This has to stop the test, because the next search starts from found. With npos, found +
        // 1 would wrap to 0 and restart at the top, losing the order check.
        ASSERT_NE(found, std::string::npos) << heading << " in order";
        // Starting one character past the match forces the next heading to come later in the text.
        at = found + 1;
    }
    // These fragments may appear anywhere and in any order. '180f' and 0x180f are the string and
    // integer spellings of one short value, matching the two from_gatt_short methods.
    for (const char* part : {"Correct:", "Incorrect:", "'18'", "'180f'", "0x180f", "from_string"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
}

}  // namespace
