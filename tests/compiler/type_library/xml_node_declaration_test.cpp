// The `xml_node` value type as the library declares it: layout, the parse, generation and
// node-kind constants with their texts, the 80 methods in registration order with their engine
// symbols, the removed method, and the quoted documentation texts.
#include "compiler/type_library/xml_node_declaration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/property_tree/exceptions.hpp>
#include <boost/property_tree/ptree.hpp>
#include <set>
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"
#include "core/var.h"
#include "listed_methods.h"

namespace {

using object_model::ClassPtr;
using object_model::MethodPtr;
namespace Attribute = object_model::MethodAttribute;

// These short names take their bits from the object model, so the tables below follow it if a bit
// changes. They are joined with | where a method has several, as in C | O for the comparison
// operators, and tested with &. A plain 0 in a table means none of the four applies.
constexpr auto C = Attribute::Constant;
constexpr auto S = Attribute::Static;
constexpr auto O = Attribute::OperatorMethod;
constexpr auto R = Attribute::Removed;

// Tests call this again for each lookup and compare the type pointers from separate calls, so
// repeated calls have to hand out the same type objects.
type_library::TypeLibraryImpl& library() { return type_library::TypeLibraryImpl::processLibrary(); }
// The class is reached through its registered type name, which ties the checks that use it to what
// the library registers rather than to the declaration rows alone.
ClassPtr xmlClass() { return library().findType("xml_node")->getClass(); }
// The key is the whole signature with its parameter types, so it picks one overload: `children()`
// and `children(string)` are different keys. Parameter types are separated by a comma and one
// space, and a key spelled otherwise would not match.
MethodPtr bySignature(const std::string& signature) { return listed_methods::bySignature(xmlClass(), signature); }

// Checks three sources of layout in turn: the class the library registered, a new class filled
// from a complete property tree, and a new class filled from a tree that lacks one key. The last
// shows how much of the class has been written when the read fails.
TEST(XmlNodeDeclaration, LayoutFromTheDefaultsOrTheTree) {
    const ClassPtr xml = xmlClass();
    // These are the values the registered class has without the tree built further down: 16 bytes
    // aligned to 8, with a tail offset of 0. The tree case uses another size and tail, so the two
    // sources can be told apart.
    EXPECT_EQ(xml->size, 16u);
    EXPECT_EQ(xml->alignment, 8u);
    EXPECT_EQ(xml->tailOffset, 0u);
    // The link between type and class runs both ways: the type gives the class, and the class must
    // lead back to that very type object, not merely to one of the same name.
    EXPECT_EQ(xml->getType(), library().findType("xml_node"));
    EXPECT_TRUE(xml->properties.empty());
    EXPECT_TRUE(xml->documentation.empty());

    boost::property_tree::ptree tree;
    // The dot is the path separator of ptree, so this creates a node `core::XMLNode` with a child
    // `size`. The colons are part of the node name and do not split the path.
    tree.put("core::XMLNode.size", 24);
    tree.put("core::XMLNode.align", 8);
    tree.put("core::XMLNode.tail", 8);
    // A separate class receives the declaration, so the registered xml_node keeps its layout for
    // the other tests. Its name also differs from the `core::XMLNode` tree key, which shows that
    // the layout is found without help from the class name.
    const ClassPtr read = listed_methods::freshClass("xml_node_copy", object_model::TypeKind::Object);
    type_library::declareTypeInto(read, type_library::xmlNodeTypeDeclaration(), true, tree);
    EXPECT_EQ(read->size, 24u);
    EXPECT_EQ(read->alignment, 8u);
    // The tree stores the length of the tail, while the class stores where the tail begins. With
    // size 24 and tail 8 the offset is 24 - 8 = 16.
    EXPECT_EQ(read->tailOffset, 16u);
    // The layout source has no effect on the members: the copy gets the same 80 methods that the
    // registered class has.
    EXPECT_EQ(read->methodsBySignature.size(), 80u);

    // Without the alignment the size stays stored and nothing further is declared.
    boost::property_tree::ptree partial;
    // Size and tail are present and only `align` is absent, so the exception expected below can
    // come from no other key of the three.
    partial.put("core::XMLNode.size", 32);
    partial.put("core::XMLNode.tail", 32);
    // The failing read gets its own new class too. It starts with no members, so the empty
    // containers checked afterwards show that the declaration stopped before adding any.
    const ClassPtr failed = listed_methods::freshClass("xml_node_partial", object_model::TypeKind::Object);
    EXPECT_THROW(type_library::declareTypeInto(failed, type_library::xmlNodeTypeDeclaration(), true, partial),
                 boost::property_tree::ptree_bad_path);
    // The size is stored before the alignment is read, so it survives the exception. There is no
    // rollback, and a caller that catches the exception holds a class with a size but no constants
    // or methods.
    EXPECT_EQ(failed->size, 32u);
    EXPECT_TRUE(failed->constants.empty());
    EXPECT_TRUE(failed->methodsByName.empty());
}

// OFF and ON have to be macros that expand to string literals, because the table joins them to the
// preceding literal by adjacency. A std::string constant could not be placed there. They start
// with a blank line, which is part of the expected text, and are undefined after the table to keep
// such short names out of the rest of the code.
#define OFF "\n\nThis flag is off by default."
#define ON "\n\nThis flag is on by default."

// One expected constant. The name is also the lookup key in the class, and the text has to match
// to the last character, including the line breaks inside it.
struct ConstantCase {
    const char* name;
    uint32_t value;
    std::string text;
};

// Every constant in declaration order, with its value and its whole text.
const std::vector<ConstantCase> kConstants = {
    {"parse_minimal", 0,
     "Minimal parsing mode (equivalent to turning all other flags off). Only elements and PCDATA\nsections are added "
     "to the DOM tree, no text conversions are performed."},
    {"parse_pi", 1, "This flag determines if processing instructions (node_pi) are added to the DOM tree." OFF},
    {"parse_comments", 2, "This flag determines if comments (node_comment) are added to the DOM tree." OFF},
    {"parse_cdata", 4, "This flag determines if CDATA sections (node_cdata) are added to the DOM tree." ON},
    {"parse_ws_pcdata", 8,
     "This flag determines if plain character data (node_pcdata) that consist only of whitespace are\nadded to the "
     "DOM tree.\n\nThis flag is off by default; turning it on usually results in slower parsing and more "
     "memory\nconsumption."},
    {"parse_escapes", 16, "This flag determines if character and entity references are expanded during parsing." ON},
    {"parse_eol", 32, "This flag determines if EOL characters are normalized (converted to #xA) during parsing." ON},
    {"parse_wconv_attribute", 64,
     "This flag determines if attribute values are normalized using CDATA normalization rules during\nparsing." ON},
    {"parse_wnorm_attribute", 128,
     "This flag determines if attribute values are normalized using NMTOKENS normalization rules during\nparsing." OFF},
    {"parse_declaration", 256,
     "This flag determines if document declaration (node_declaration) is added to the DOM tree." OFF},
    {"parse_doctype", 512,
     "This flag determines if document type declaration (node_doctype) is added to the DOM tree." OFF},
    {"parse_ws_pcdata_single", 1024,
     "This flag determines if plain character data (node_pcdata) that is the only child of the parent\nnode and that "
     "consists only of whitespace is added to the DOM tree.\n\nThis flag is off by default; turning it on may result "
     "in slower parsing and more memory consumption."},
    {"parse_trim_pcdata", 2048,
     "This flag determines if leading and trailing whitespace is to be removed from plain character data." OFF},
    {"parse_fragment", 4096,
     "This flag determines if plain character data that does not have a parent node is added to the DOM\ntree, and "
     "if an empty document is a valid document." OFF},
    {"parse_embed_pcdata", 8192,
     "This flag determines if plain character data is be stored in the parent element's value. This\nsignificantly "
     "changes the structure of the document; this flag is only recommended for parsing\ndocuments with many PCDATA "
     "nodes in memory-constrained environments." OFF},
    {"parse_default", 116,
     "The default parsing mode.\n\nElements, PCDATA and CDATA sections are added to the DOM tree, character/reference "
     "entities are\nexpanded, End-of-Line characters are normalized, attribute values are normalized using "
     "CDATA\nnormalization rules.\n\nThe same as `parse_cdata | parse_escapes | parse_wconv_attribute | parse_eol`."},
    {"parse_full", 887,
     "The full parsing mode.\n\nNodes of all types are added to the DOM tree, character/reference entities are "
     "expanded,\nEnd-of-Line characters are normalized, attribute values are normalized using CDATA "
     "normalization\nrules.\n\nThe same as `parse_default | parse_pi | parse_comments | parse_declaration | "
     "parse_doctype`."},
    {"generate_minimal", 0, "Minimal generation mode (equivalent to turning all other flags off)."},
    {"generate_indent", 1,
     "Indent the nodes that are written to output stream with as many indentation strings as deep the\nnode is in "
     "DOM tree." ON},
    {"generate_bom", 2, "Write encoding-specific BOM to the output stream.\n\nOnly valid when generating from a root node." OFF},
    {"generate_raw", 4, "Use raw output mode (no indentation and no line breaks are written)." OFF},
    {"generate_no_declaration", 8,
     "Omit default XML declaration even if there is no declaration in the document.\n\nOnly valid when generating "
     "from a root node." OFF},
    {"generate_no_escapes", 16, "Don't escape attribute values and PCDATA contents." OFF},
    {"generate_indent_attributes", 64, "Write every attribute on a new line with appropriate indentation." OFF},
    {"generate_no_empty_element_tags", 128,
     "Don't output empty element tags, instead writing an explicit start and end tag even if there are\nno children." OFF},
    {"generate_default", 1,
     "The default set of formatting flags.\n\nNodes are indented depending on their depth in DOM tree, a default "
     "declaration is output if\ndocument has none.\n\nThe same as `generate_indent`."},
    {"type_null", 0, "Empty (null) node handle"},
    {"type_document", 1, "A document tree's absolute root"},
    {"type_element", 2, "Element tag, i.e. `<node/>`"},
    {"type_pcdata", 3, "Plain character data, i.e. `text`"},
    {"type_cdata", 4, "Character data, i.e. `<![CDATA[text]]>`"},
    {"type_comment", 5, "Comment tag, i.e. `<!-- text -->`"},
    {"type_pi", 6, "Processing instruction, i.e. `<?name?>`"},
    {"type_declaration", 7, "Document declaration, i.e. `<?xml version=\"1.0\"?>`"},
    {"type_doctype", 8, "Document type declaration, i.e. `<!DOCTYPE doc>`"},
    {"type_attribute", 9, "Tag attribute, i.e. `name=\"value\"`"},
};

#undef OFF
#undef ON

// Compares the expected table with two views of the constants: the declaration rows, which give
// the order, and the class members, which are fetched by name and give type, owner, value and
// text. Afterwards the combined flags are rebuilt from their parts.
TEST(XmlNodeDeclaration, ConstantsInOrderWithTheirValuesAndTexts) {
    const ClassPtr xml = xmlClass();
    // The three counts are assertions that end the test, because the loop steps through the rows
    // beside the expected table without an end check of its own. A shorter row list would
    // otherwise be read past its end.
    ASSERT_EQ(kConstants.size(), 36u);
    // Constants are kept by name, not by value. For example `parse_minimal`, `generate_minimal`
    // and `type_null` are all 0, and `generate_default` repeats the 1 of `generate_indent`.
    ASSERT_EQ(xml->constants.size(), 36u) << "equal values under distinct names all stay";
    const auto& rows = type_library::xmlNodeTypeDeclaration().constants;
    ASSERT_EQ(rows.size(), 36u);
    auto row = rows.begin();
    for (const ConstantCase& expected : kConstants) {
        // The row advances once for each expected entry, so a constant inserted or moved in the
        // declaration shows up as a name mismatch at that position and at those after it until the
        // lists line up again.
        EXPECT_STREQ(row++->name, expected.name) << "declaration order";
        const auto& constant = *xml->constants.at(expected.name);
        EXPECT_EQ(constant.getType(), library().findType("uint32")) << expected.name;
        // The owner has to be locked before it can be compared, so the constant does not keep its
        // class alive by itself. An owner that was never set would give null here and fail.
        EXPECT_EQ(constant.owner.lock(), xml) << expected.name;
        // The stored kind is checked apart from the number, since the conversion on the next line
        // yields the same result for a small signed value as for an unsigned one.
        EXPECT_TRUE(constant.value.isUInt32()) << expected.name << ": not a signed number";
        EXPECT_EQ(core::cast::to<uint64_t>(constant.value, false), expected.value) << expected.name;
        EXPECT_EQ(constant.documentation, expected.text) << expected.name;
    }
    // Reads the stored value instead of the expected table, so the relations below hold for the
    // library itself and not just for the numbers written in this test.
    const auto value = [&xml](const char* name) { return core::cast::to<uint64_t>(xml->constants.at(name)->value, false); };
    // The documentation promises this combination, so value and text have to change together. In
    // numbers: 4 | 16 | 64 | 32 = 116.
    EXPECT_EQ(value("parse_default"),
              value("parse_cdata") | value("parse_escapes") | value("parse_wconv_attribute") | value("parse_eol"));
    // Full mode builds on the default mode: 116 | 1 | 2 | 256 | 512 = 887. The bits do not
    // overlap, so the sum is the same. The whitespace, trimming, fragment and embedding flags are
    // not part of it, nor is `parse_wnorm_attribute`.
    EXPECT_EQ(value("parse_full"), value("parse_default") | value("parse_pi") | value("parse_comments") |
                                       value("parse_declaration") | value("parse_doctype"));
    EXPECT_EQ(value("generate_default"), value("generate_indent"));
    // The node kinds are consecutive numbers and not bits, from `type_null` at 0 to
    // `type_attribute` at 9. They must not be combined with | as the parse and generate flags are.
    EXPECT_EQ(value("type_attribute"), value("type_doctype") + 1);
    // The generation flags leave out the bit 32.
    uint64_t generation = 0;
    for (const ConstantCase& expected : kConstants) {
        // The prefix picks out one family, because the parse flags reuse the same low bits with
        // other meanings. `generate_minimal` adds nothing and `generate_default` adds a bit that
        // `generate_indent` has already set.
        if (std::string(expected.name).starts_with("generate_")) generation |= expected.value;
    }
    // The flags give 1 + 2 + 4 + 8 + 16 + 64 + 128 = 223, which is 0xDF. A new generation flag
    // with the value 32 would turn this into 0xFF and fail here.
    EXPECT_EQ(generation, 0xDFu);
}

using Listed = listed_methods::ListedMethod;

// Expected methods in registration order: signature, return type, attribute bits, whether the
// method is private, and engine symbol. The symbols follow Itanium mangling: in
// `__ZNK6engine8xml_node8childrenERK6string` the K after N marks a const method, each number is
// the length of the name after it, and RK6string is a const reference to string. Constant methods
// therefore have ZNK, and static or modifying ones ZN. Return types are not encoded in these
// symbols, so the second column is their only record here. A new method needs its entry at the
// matching position.
const std::vector<Listed> kListed = {
    {"is_empty()", "bool", C, false, "__ZNK6engine8xml_node8is_emptyEv"},
    {"is_not_empty()", "bool", C, false, "__ZNK6engine8xml_node12is_not_emptyEv"},
    {"is_valid()", "bool", C, false, "__ZNK6engine8xml_node8is_validEv"},
    {"type()", "uint32", C, false, "__ZNK6engine8xml_node4typeEv"},
    {"name()", "string", C, false, "__ZNK6engine8xml_node4nameEv"},
    {"value()", "string", C, false, "__ZNK6engine8xml_node5valueEv"},
    {"children()", "list", C, false, "__ZNK6engine8xml_node8childrenEv"},
    {"children(string)", "list", C, false, "__ZNK6engine8xml_node8childrenERK6string"},
    {"attributes()", "map", C, false, "__ZNK6engine8xml_node10attributesEv"},
    {"type_name(uint32)", "string", S, false, "__ZN6engine8xml_node9type_nameEj"},
    {"set_name(string)", "bool", 0, false, "__ZN6engine8xml_node8set_nameERK6string"},
    {"set_value(string)", "bool", 0, false, "__ZN6engine8xml_node9set_valueERK6string"},
    {"child(string)", "xml_node", C, false, "__ZNK6engine8xml_node5childERK6string"},
    {"next_sibling(string)", "xml_node", C, false, "__ZNK6engine8xml_node12next_siblingERK6string"},
    {"previous_sibling(string)", "xml_node", C, false, "__ZNK6engine8xml_node16previous_siblingERK6string"},
    {"next_namesake()", "xml_node", C, false, "__ZNK6engine8xml_node13next_namesakeEv"},
    {"previous_namesake()", "xml_node", C, false, "__ZNK6engine8xml_node17previous_namesakeEv"},
    {"attribute(string)", "xml_node", C, false, "__ZNK6engine8xml_node9attributeERK6string"},
    {"attribute_value(string)", "string", C, false, "__ZNK6engine8xml_node15attribute_valueERK6string"},
    {"has_children()", "bool", C, false, "__ZNK6engine8xml_node12has_childrenEv"},
    {"has_attributes()", "bool", C, false, "__ZNK6engine8xml_node14has_attributesEv"},
    {"has_next_sibling()", "bool", C, false, "__ZNK6engine8xml_node16has_next_siblingEv"},
    {"has_previous_sibling()", "bool", C, false, "__ZNK6engine8xml_node20has_previous_siblingEv"},
    {"first_child()", "xml_node", C, false, "__ZNK6engine8xml_node11first_childEv"},
    {"last_child()", "xml_node", C, false, "__ZNK6engine8xml_node10last_childEv"},
    {"first_attribute()", "xml_node", C, false, "__ZNK6engine8xml_node15first_attributeEv"},
    {"last_attribute()", "xml_node", C, false, "__ZNK6engine8xml_node14last_attributeEv"},
    {"next_sibling()", "xml_node", C, false, "__ZNK6engine8xml_node12next_siblingEv"},
    {"previous_sibling()", "xml_node", C, false, "__ZNK6engine8xml_node16previous_siblingEv"},
    {"parent()", "xml_node", C, false, "__ZNK6engine8xml_node6parentEv"},
    {"document()", "xml_node", C, false, "__ZNK6engine8xml_node8documentEv"},
    {"move_to_first_child()", "bool", 0, false, "__ZN6engine8xml_node19move_to_first_childEv"},
    {"move_to_last_child()", "bool", 0, false, "__ZN6engine8xml_node18move_to_last_childEv"},
    {"move_to_first_attribute()", "bool", 0, false, "__ZN6engine8xml_node23move_to_first_attributeEv"},
    {"move_to_last_attribute()", "bool", 0, false, "__ZN6engine8xml_node22move_to_last_attributeEv"},
    {"move_to_next_sibling()", "bool", 0, false, "__ZN6engine8xml_node20move_to_next_siblingEv"},
    {"move_to_previous_sibling()", "bool", 0, false, "__ZN6engine8xml_node24move_to_previous_siblingEv"},
    {"move_to_next_namesake()", "bool", 0, false, "__ZN6engine8xml_node21move_to_next_namesakeEv"},
    {"move_to_previous_namesake()", "bool", 0, false, "__ZN6engine8xml_node25move_to_previous_namesakeEv"},
    {"move_to_parent()", "bool", 0, false, "__ZN6engine8xml_node14move_to_parentEv"},
    {"move_to_document()", "bool", 0, false, "__ZN6engine8xml_node16move_to_documentEv"},
    {"select_node(string)", "xml_node", C, false, "__ZNK6engine8xml_node11select_nodeERK6string"},
    {"select_nodes(string)", "list", C, false, "__ZNK6engine8xml_node12select_nodesERK6string"},
    {"append_attribute(string, string)", "xml_node", 0, false, "__ZN6engine8xml_node16append_attributeERK6stringRK6string"},
    {"prepend_attribute(string, string)", "xml_node", 0, false,
     "__ZN6engine8xml_node17prepend_attributeERK6stringRK6string"},
    {"insert_attribute_after(string, string)", "xml_node", 0, false,
     "__ZN6engine8xml_node22insert_attribute_afterERK6stringRK6string"},
    {"insert_attribute_before(string, string)", "xml_node", 0, false,
     "__ZN6engine8xml_node23insert_attribute_beforeERK6stringRK6string"},
    {"append_child(uint32)", "xml_node", 0, false, "__ZN6engine8xml_node12append_childEj"},
    {"append_child()", "xml_node", 0, false, "__ZN6engine8xml_node12append_childEv"},
    {"prepend_child(uint32)", "xml_node", 0, false, "__ZN6engine8xml_node13prepend_childEj"},
    {"prepend_child()", "xml_node", 0, false, "__ZN6engine8xml_node13prepend_childEv"},
    {"insert_child_after(uint32)", "xml_node", 0, false, "__ZN6engine8xml_node18insert_child_afterEj"},
    {"insert_child_after()", "xml_node", 0, false, "__ZN6engine8xml_node18insert_child_afterEv"},
    {"insert_child_before(uint32)", "xml_node", 0, false, "__ZN6engine8xml_node19insert_child_beforeEj"},
    {"insert_child_before()", "xml_node", 0, false, "__ZN6engine8xml_node19insert_child_beforeEv"},
    {"append_move(xml_node)", "bool", 0, false, "__ZN6engine8xml_node11append_moveEP8xml_node"},
    {"prepend_move(xml_node)", "bool", 0, false, "__ZN6engine8xml_node12prepend_moveEP8xml_node"},
    {"insert_move_after(xml_node)", "bool", 0, false, "__ZN6engine8xml_node17insert_move_afterEP8xml_node"},
    {"insert_move_before(xml_node)", "bool", 0, false, "__ZN6engine8xml_node18insert_move_beforeEP8xml_node"},
    {"remove_node()", "bool", 0, false, "__ZN6engine8xml_node11remove_nodeEv"},
    {"parse_xml(string, uint32)", "xml_node", S, false, "__ZN6engine8xml_node9parse_xmlERK6stringj"},
    {"parse_xml(string)", "xml_node", S, false, "__ZN6engine8xml_node9parse_xmlERK6string"},
    {"generate_xml(string, uint32)", "string", C, false, "__ZNK6engine8xml_node12generate_xmlERK6stringj"},
    {"generate_xml(string)", "string", C, false, "__ZNK6engine8xml_node12generate_xmlERK6string"},
    {"generate_xml(uint32)", "string", C, false, "__ZNK6engine8xml_node12generate_xmlEj"},
    {"generate_xml()", "string", C, false, "__ZNK6engine8xml_node12generate_xmlEv"},
    {"last_parse_error_offset()", "uint64", C, false, "__ZNK6engine8xml_node23last_parse_error_offsetEv"},
    {"last_parse_error_message()", "string", C, false, "__ZNK6engine8xml_node24last_parse_error_messageEv"},
    {"xml_node_type_name()", "string", R, false, ""},
    {"___new()", "xml_node", S, true, "__ZN6engine8xml_nodenwEv"},
    {"___delete()", "void", 0, true, "__ZN6engine8xml_nodedlEv"},
    {"==(xml_node)", "bool", C | O, false, "__ZNK6engine8xml_nodeeqERK8xml_node"},
    {"!=(xml_node)", "bool", C | O, false, "__ZNK6engine8xml_nodeneERK8xml_node"},
    {"=(xml_node)", "void", O, false, "__ZN6engine8xml_nodeaSERK8xml_node"},
    {"___constructor(xml_node)", "void", 0, true, "__ZN6engine8xml_nodeC1ERK8xml_node"},
    {"=(var)", "void", O, false, "__ZN6engine8xml_nodeaSERK3var"},
    {"___constructor(var)", "void", 0, true, "__ZN6engine8xml_nodeC1ERK3var"},
    {"___constructor()", "void", 0, true, "__ZN6engine8xml_nodeC1Ev"},
    {"xml_node()", "xml_node", S, false, "__ZN6engine8xml_node8xml_nodeEv"},
    {"___destructor()", "void", 0, true, "__ZN6engine8xml_nodeD1Ev"},
};

// Walks the declaration rows and the expected table side by side, and hands each pair to the
// shared helper together with the class, so one call covers the declared row and the registered
// method.
TEST(XmlNodeDeclaration, MethodsComeInRegistrationOrderWithTheirEngineSymbols) {
    const auto& rows = type_library::xmlNodeTypeDeclaration().methods;
    // Both sizes are asserted before the walk, since the row iterator is dereferenced for each
    // expected entry without comparing it to the end.
    ASSERT_EQ(rows.size(), 80u);
    ASSERT_EQ(kListed.size(), 80u);
    auto row = rows.begin();
    for (const Listed& expected : kListed) {
        // The row is taken and advanced before anything can skip the rest of the loop body. That
        // keeps later entries paired with their own rows even when one method is not found.
        const type_library::MethodDecl& decl = *row++;
        const MethodPtr method = listed_methods::expectListed(expected, &decl, xmlClass(), "xml_node");
        // Without a method there is nothing to dereference below, so the walk goes on with the
        // next entry and still reports on the rest of the table.
        if (!method) continue;
        EXPECT_TRUE(method->deprecationText.empty()) << expected.signature;
        // The comparison works in both directions: a removed method must have a removal text, and
        // a method without the R bit must not. In the table only `xml_node_type_name()` carries
        // that bit.
        EXPECT_EQ(method->removalText.empty(), !(expected.attributes & R)) << expected.signature;
        // Parameters carry names but no texts of their own. Where a parameter is explained, as
        // `flags` is for `parse_xml(string, uint32)`, the explanation is in the method's
        // documentation.
        for (const auto& argument : method->arguments) EXPECT_TRUE(argument.documentation.empty()) << expected.signature;
    }
}

// Covers what the method walk does not spell out: that both indexes hold the full set, that
// overloads stay in order within one name, and how parameters are named.
TEST(XmlNodeDeclaration, CountsOverloadOrderAndParameterNames) {
    const ClassPtr xml = xmlClass();
    // The index by name has an entry for each overload, not for each name, so it reaches the same
    // 80 as the index by signature. Two methods with equal signatures would make the second index
    // smaller.
    EXPECT_EQ(xml->methodsByName.size(), 80u);
    EXPECT_EQ(xml->methodsBySignature.size(), 80u) << "every signature is distinct";
    // Overloads of one name keep their declaration order.
    const std::vector<std::pair<const char*, std::vector<std::string>>> overloads = {
        {"children", {"children()", "children(string)"}},
        {"next_sibling", {"next_sibling(string)", "next_sibling()"}},
        {"previous_sibling", {"previous_sibling(string)", "previous_sibling()"}},
        {"append_child", {"append_child(uint32)", "append_child()"}},
        {"insert_child_before", {"insert_child_before(uint32)", "insert_child_before()"}},
        {"parse_xml", {"parse_xml(string, uint32)", "parse_xml(string)"}},
        {"generate_xml", {"generate_xml(string, uint32)", "generate_xml(string)", "generate_xml(uint32)", "generate_xml()"}},
        {"=", {"=(xml_node)", "=(var)"}},
        {"___constructor", {"___constructor(xml_node)", "___constructor(var)", "___constructor()"}},
    };
    for (const auto& [name, signatures] : overloads) {
        std::vector<std::string> actual;
        // The range for one name must give the overloads as they were declared. That order need
        // not run from short to long: `children()` comes before `children(string)`, but
        // `next_sibling(string)` comes before `next_sibling()`.
        const auto [first, last] = xml->methodsByName.equal_range(name);
        for (auto it = first; it != last; ++it) actual.push_back(it->second->getSignature());
        EXPECT_EQ(actual, signatures) << name;
    }
    // No conversion method is registered under this name. A `var` reaches the type through
    // `=(var)` and `___constructor(var)` instead.
    EXPECT_EQ(xml->methodsByName.count("___convert"), 0u);
    // Parameter names do not appear in a signature, so renaming one would pass the signature
    // checks and has to be caught here. An entry of {""} is a list with one empty string: the
    // operator or constructor has one parameter, and that parameter has no name. It is not the
    // same as having no parameters.
    const std::vector<std::pair<const char*, std::vector<std::string>>> named = {
        {"children(string)", {"name"}},
        {"type_name(uint32)", {"type"}},
        {"set_name(string)", {"str"}},
        {"set_value(string)", {"str"}},
        {"child(string)", {"child_name"}},
        {"next_sibling(string)", {"child_name"}},
        {"previous_sibling(string)", {"child_name"}},
        {"attribute(string)", {"attribute_name"}},
        {"attribute_value(string)", {"attribute_name"}},
        {"select_node(string)", {"xpath"}},
        {"select_nodes(string)", {"xpath"}},
        {"insert_attribute_before(string, string)", {"name", "value"}},
        {"prepend_child(uint32)", {"type"}},
        {"insert_move_after(xml_node)", {"moved"}},
        {"parse_xml(string, uint32)", {"xml", "flags"}},
        {"generate_xml(string, uint32)", {"indent", "flags"}},
        {"generate_xml(uint32)", {"flags"}},
        {"==(xml_node)", {""}},
        {"=(var)", {""}},
        {"___constructor(xml_node)", {""}},
    };
    // Whole lists are compared, so a missing, extra or swapped parameter fails as well as a wrong
    // name.
    for (const auto& [signature, names] : named) {
        std::vector<std::string> actual;
        for (const auto& argument : bySignature(signature)->arguments) actual.push_back(argument.name);
        EXPECT_EQ(actual, names) << signature;
    }
}

// Follows one removal note from the declaration row, where it still has its markup, to the method
// record, where it is plain text, and then checks that the replacement it names exists as a static
// method.
TEST(XmlNodeDeclaration, TheRemovedTypeNameQueryNamesItsReplacement) {
    // The records keep the notes as plain text once the library text has shown them.
    library().renderStandardLibrary();
    // The lookup comes after the rendering call above, because the exact text compared below is
    // the one the record holds after rendering. The method walk checks only whether that text is
    // empty, so it does not need this step.
    const MethodPtr removed = bySignature("xml_node_type_name()");
    ASSERT_TRUE(removed);
    const auto& rows = type_library::xmlNodeTypeDeclaration().methods;
    // Searching by name alone is enough because this name has a single overload. The row name is
    // wrapped in a std::string so that the characters are compared and not two pointers.
    const auto row =
        std::find_if(rows.begin(), rows.end(), [](const auto& r) { return std::string(r.name) == "xml_node_type_name"; });
    // This has to be an assertion that stops the test, since the next check dereferences the row.
    ASSERT_NE(row, rows.end());
    EXPECT_STREQ(row->note, "in 5.18, use :k:meth:`xml_node::type_name()<xml_node::type_name>` instead.");
    // The record keeps the note without its markup.
    EXPECT_EQ(removed->removalText, "in 5.18, use xml_node::type_name() instead");
    size_t noted = 0;
    // Rows without a note hold an empty string and not a null pointer, which is what allows the
    // first character to be read directly. The comparison yields 0 or 1 and is added to the count.
    for (const auto& other : rows) noted += other.note[0] != '\0';
    EXPECT_EQ(noted, 1u) << "no other method has a note";
    EXPECT_TRUE(removed->deprecationText.empty());
    EXPECT_TRUE(removed->documentation.empty());
    // A removed method stays registered, so its old name can still be looked up and answered with
    // the note, but it has no engine function behind it. The empty symbol matches its entry in the
    // method table.
    EXPECT_TRUE(removed->engineSymbol.empty());
    // The note writes the replacement with `::`, which fits a method called on the type and not on
    // a node. The replacement takes the node kind as its argument.
    EXPECT_TRUE(bySignature("type_name(uint32)")->has(S));
}

// Compares a selection of documentation texts character by character, then uses the method table
// to check for all 80 methods whether a text is present at all.
TEST(XmlNodeDeclaration, QuotedTextsAreExact) {
    // The shared endings are std::string objects, so they can be appended with +. Adjacent
    // literals in an entry are joined first, and the ending is added to the result. Each ending
    // begins with its own blank line, so an entry must not add another.
    const std::string success = "\n\nReturns whether the operation was successful.";
    // The move methods put the success sentence before the two rules about documents, so this
    // ending is built on the previous one and has to be declared after it.
    const std::string moveTail = success +
                                 "\n\nIt's not allowed to move nodes between documents.\n\nIt's OK to move a removed "
                                 "node if it belonged to the same document.";
    const std::string parsed = "\n\nReturns the root node of the document or an empty node if it failed.";
    // This ending belongs to the two `generate_xml` overloads that take an indent string. The
    // texts of `generate_xml(uint32)` and `generate_xml()` stop after the equivalent call and do
    // not have it.
    const std::string flags = "\n\nFlags is one or any OR-ed combination of generate_* constants.";
    const std::vector<std::pair<const char*, std::string>> exact = {
        {"is_empty()", "Returns `true` if the node is empty or `false` if it points to an item in a document."},
        {"type()", "Returns one of type_* constants."},
        {"name()", "Returns the name of the node if it has one.\n\nThe following types of nodes have name:\n\n"
                   "   * type_attribute\n   * type_declaration\n   * type_element\n   * type_pi"},
        {"value()", "Returns the value of the node if it has one.\n\nThe following types of nodes can have value:\n\n"
                    "   * type_attribute\n   * type_cdata\n   * type_comment\n   * type_doctype\n   * type_element\n"
                    "   * type_pcdata\n   * type_pi"},
        {"attributes()", "Returns a list with all the node's attributes as a map."},
        {"type_name(uint32)", "Returns a verbose string explaining the xml_node type"},
        {"set_name(string)", "Sets the new name.\n\nReturns false if the node cannot have a name."},
        {"set_value(string)", "Sets the new value.\n\nReturns false if the node cannot have a value."},
        {"attribute_value(string)",
         "Returns the value of the attribute with the specified name if it exist or an empty string."},
        {"document()", "Returns the document node if the node belongs to a document."},
        {"move_to_previous_namesake()",
         "Changes the node to point to its previous sibling with the same name if it has one." + success},
        {"move_to_document()", "Changes the node to point to the document if it belongs to any." + success},
        {"select_nodes(string)", "Returns a list of all nodes which correspond to the given XPath request."},
        {"append_attribute(string, string)",
         "Appends a name-value pair as an attribute to the node's attributes list if it can have an attribute.\n\n"
         "Should be called on a node pointing to an element (i.e. tag)."},
        {"insert_attribute_before(string, string)",
         "Inserts a name-value pair as an attribute to the node's before the current node.\n\nShould be called on a "
         "node pointing to an attribute."},
        {"append_child(uint32)", "Appends a new node with the specified type to the node's children list." + success},
        {"insert_child_after()", "Insert a new element (tag) to be the next sibling of the node.\n\nThe same as "
                                 "`insert_child_after(type_element)`." + success},
        {"prepend_child()", "Prepends a new element (tag) to the node's children list.\n\nThe same as "
                            "`prepend_child(type_element)`." + success},
        {"append_move(xml_node)", "Moves the node `moved` to the beginning of the node's children list." + moveTail},
        {"insert_move_before(xml_node)", "Moves the node `moved` to be the previous sibling of the node." + moveTail},
        {"remove_node()", "Removes the node from the document." + success},
        {"parse_xml(string, uint32)",
         "Parses the `xml` string with flags `flags` (one or any OR-ed combination of parse_* constants)." + parsed},
        {"parse_xml(string)",
         "Parses the `xml` string with default flags.\n\nThe same as `parse_xml(xml, parse_default)`" + parsed},
        {"generate_xml(string, uint32)", "Returns the XML generated using given indent and flags." + flags},
        {"generate_xml(string)", "Returns the XML generated using given indent and default flags.\n\nThe same as "
                                 "`generate_xml(indent, generate_default)`" + flags},
        {"generate_xml(uint32)",
         "Returns the XML generated using given flags and default indent.\n\nThe same as `generate_xml('\t', flags)`"},
        {"generate_xml()", "Returns the XML generated using the default indent and flags.\n\nThe same as "
                           "`generate_xml('\t', generate_default)`"},
        {"last_parse_error_offset()",
         "Returns the offset in characters to the position where an error happened during\nthe last call to "
         ":k:meth:`xml_node::parse_xml() <xml_node::parse_xml>` or 0 if the parsing was successful.\n\nNote that the "
         "value of 0 does not mean that the parsing was successful. To determine this use\n:k:meth:`xml_node.is_valid() "
         "<xml_node.is_valid>`"},
        {"last_parse_error_message()",
         "Returns the error message describing what went wrong during the last call to\n:k:meth:`xml_node::parse_xml() "
         "<xml_node::parse_xml>` or an empty string if the parsing was successful."},
    };
    // Unlike the removal text, documentation keeps its markup, so the `:k:meth:` links in the
    // parse error entries are expected as written. The '\t' in two of the `generate_xml` texts is
    // a real tab character between the quotes, not a backslash followed by a letter.
    for (const auto& [signature, text] : exact) EXPECT_EQ(bySignature(signature)->documentation, text) << signature;
    // The lifecycle, operators, the static maker and the removed query have none; every other
    // method has a text.
    for (const Listed& listed : kListed) {
        const std::string signature = listed.signature;
        // The table gives 6 private methods, 4 operators, the removed query and `xml_node()`,
        // which makes 12 without a text and leaves 68 that need one. `xml_node()` is compared by
        // signature because it is an ordinary public static method that none of the bits would
        // single out.
        const bool undocumented = listed.isPrivate || (listed.attributes & (O | R)) || signature == "xml_node()";
        // Emptiness is compared with the expected flag, so the check fails both for a public
        // method that lacks a text and for a lifecycle method that has gained one.
        EXPECT_EQ(bySignature(signature)->documentation.empty(), undocumented) << signature;
    }
}

}  // namespace
