// The declaration of the built-in value type `xml_node`: a handle on a node or an attribute of an
// XML document (or on nothing), with the document library's parse and output flags and node kinds
// as constants, and the queries, navigation, editing and text methods in registration order.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/values/value_members.h"

namespace type_library {
namespace {

constexpr auto U = ValueDecl::ofUnsigned;

// The closing paragraphs that many flag texts share.
#define KESTRO_OFF "\n\nThis flag is off by default."
#define KESTRO_ON "\n\nThis flag is on by default."
#define KESTRO_ROOT_ONLY "\n\nOnly valid when generating from a root node."
#define KESTRO_SUCCESS "\n\nReturns whether the operation was successful."

constexpr const char kParseMinimalDoc[] =
    "Minimal parsing mode (equivalent to turning all other flags off). Only elements and PCDATA\n"
    "sections are added to the DOM tree, no text conversions are performed.";
constexpr const char kParseWsPcdataDoc[] =
    "This flag determines if plain character data (node_pcdata) that consist only of whitespace are\n"
    "added to the DOM tree.\n"
    "\n"
    "This flag is off by default; turning it on usually results in slower parsing and more memory\n"
    "consumption.";
constexpr const char kParseWsPcdataSingleDoc[] =
    "This flag determines if plain character data (node_pcdata) that is the only child of the parent\n"
    "node and that consists only of whitespace is added to the DOM tree.\n"
    "\n"
    "This flag is off by default; turning it on may result in slower parsing and more memory consumption.";
constexpr const char kParseEmbedPcdataDoc[] =
    "This flag determines if plain character data is be stored in the parent element's value. This\n"
    "significantly changes the structure of the document; this flag is only recommended for parsing\n"
    "documents with many PCDATA nodes in memory-constrained environments." KESTRO_OFF;
constexpr const char kParseDefaultDoc[] =
    "The default parsing mode.\n"
    "\n"
    "Elements, PCDATA and CDATA sections are added to the DOM tree, character/reference entities are\n"
    "expanded, End-of-Line characters are normalized, attribute values are normalized using CDATA\n"
    "normalization rules.\n"
    "\n"
    "The same as `parse_cdata | parse_escapes | parse_wconv_attribute | parse_eol`.";
constexpr const char kParseFullDoc[] =
    "The full parsing mode.\n"
    "\n"
    "Nodes of all types are added to the DOM tree, character/reference entities are expanded,\n"
    "End-of-Line characters are normalized, attribute values are normalized using CDATA normalization\n"
    "rules.\n"
    "\n"
    "The same as `parse_default | parse_pi | parse_comments | parse_declaration | parse_doctype`.";
constexpr const char kGenerateDefaultDoc[] =
    "The default set of formatting flags.\n"
    "\n"
    "Nodes are indented depending on their depth in DOM tree, a default declaration is output if\n"
    "document has none.\n"
    "\n"
    "The same as `generate_indent`.";


constexpr const char kNameDoc[] =
    "Returns the name of the node if it has one.\n"
    "\n"
    "The following types of nodes have name:\n"
    "\n"
    "   * type_attribute\n"
    "   * type_declaration\n"
    "   * type_element\n"
    "   * type_pi";
constexpr const char kValueDoc[] =
    "Returns the value of the node if it has one.\n"
    "\n"
    "The following types of nodes can have value:\n"
    "\n"
    "   * type_attribute\n"
    "   * type_cdata\n"
    "   * type_comment\n"
    "   * type_doctype\n"
    "   * type_element\n"
    "   * type_pcdata\n"
    "   * type_pi";
#define KESTRO_ELEMENT_DOC(VERB, NAME, WHERE)                                                   \
    VERB " a new element (tag) " WHERE "\n\nThe same as `" NAME "(type_element)`." KESTRO_SUCCESS
#define KESTRO_MOVE_DOC(WHAT)                                                                   \
    "Moves the node `moved` " WHAT KESTRO_SUCCESS                                              \
    "\n\nIt's not allowed to move nodes between documents."                                    \
    "\n\nIt's OK to move a removed node if it belonged to the same document."
#define KESTRO_PARSED "\n\nReturns the root node of the document or an empty node if it failed."
#define KESTRO_GENERATE_FLAGS "\n\nFlags is one or any OR-ed combination of generate_* constants."
constexpr const char kLastParseErrorOffsetDoc[] =
    "Returns the offset in characters to the position where an error happened during\n"
    "the last call to :k:meth:`xml_node::parse_xml() <xml_node::parse_xml>` or 0 if the parsing was successful.\n"
    "\n"
    "Note that the value of 0 does not mean that the parsing was successful. To determine this use\n"
    ":k:meth:`xml_node.is_valid() <xml_node.is_valid>`";
constexpr const char kLastParseErrorMessageDoc[] =
    "Returns the error message describing what went wrong during the last call to\n"
    ":k:meth:`xml_node::parse_xml() <xml_node::parse_xml>` or an empty string if the parsing was successful.";

// The constant values are those of the XML library's parse options and output format bits; the
// node kinds are its node types, with the attribute handle as one kind more.
constexpr ConstantDecl kXmlNodeConstants[] = {
    {"parse_minimal", "uint32", U(0), kParseMinimalDoc},
    {"parse_pi", "uint32", U(0x1),
     "This flag determines if processing instructions (node_pi) are added to the DOM tree." KESTRO_OFF},
    {"parse_comments", "uint32", U(0x2),
     "This flag determines if comments (node_comment) are added to the DOM tree." KESTRO_OFF},
    {"parse_cdata", "uint32", U(0x4),
     "This flag determines if CDATA sections (node_cdata) are added to the DOM tree." KESTRO_ON},
    {"parse_ws_pcdata", "uint32", U(0x8), kParseWsPcdataDoc},
    {"parse_escapes", "uint32", U(0x10),
     "This flag determines if character and entity references are expanded during parsing." KESTRO_ON},
    {"parse_eol", "uint32", U(0x20),
     "This flag determines if EOL characters are normalized (converted to #xA) during parsing." KESTRO_ON},
    {"parse_wconv_attribute", "uint32", U(0x40),
     "This flag determines if attribute values are normalized using CDATA normalization rules during\n"
     "parsing." KESTRO_ON},
    {"parse_wnorm_attribute", "uint32", U(0x80),
     "This flag determines if attribute values are normalized using NMTOKENS normalization rules during\n"
     "parsing." KESTRO_OFF},
    {"parse_declaration", "uint32", U(0x100),
     "This flag determines if document declaration (node_declaration) is added to the DOM tree." KESTRO_OFF},
    {"parse_doctype", "uint32", U(0x200),
     "This flag determines if document type declaration (node_doctype) is added to the DOM tree." KESTRO_OFF},
    {"parse_ws_pcdata_single", "uint32", U(0x400), kParseWsPcdataSingleDoc},
    {"parse_trim_pcdata", "uint32", U(0x800),
     "This flag determines if leading and trailing whitespace is to be removed from plain character data."
     KESTRO_OFF},
    {"parse_fragment", "uint32", U(0x1000),
     "This flag determines if plain character data that does not have a parent node is added to the DOM\n"
     "tree, and if an empty document is a valid document." KESTRO_OFF},
    {"parse_embed_pcdata", "uint32", U(0x2000), kParseEmbedPcdataDoc},
    {"parse_default", "uint32", U(0x74), kParseDefaultDoc},
    {"parse_full", "uint32", U(0x377), kParseFullDoc},
    {"generate_minimal", "uint32", U(0), "Minimal generation mode (equivalent to turning all other flags off)."},
    {"generate_indent", "uint32", U(0x1),
     "Indent the nodes that are written to output stream with as many indentation strings as deep the\n"
     "node is in DOM tree." KESTRO_ON},
    {"generate_bom", "uint32", U(0x2), "Write encoding-specific BOM to the output stream." KESTRO_ROOT_ONLY KESTRO_OFF},
    {"generate_raw", "uint32", U(0x4), "Use raw output mode (no indentation and no line breaks are written)." KESTRO_OFF},
    {"generate_no_declaration", "uint32", U(0x8),
     "Omit default XML declaration even if there is no declaration in the document." KESTRO_ROOT_ONLY KESTRO_OFF},
    {"generate_no_escapes", "uint32", U(0x10), "Don't escape attribute values and PCDATA contents." KESTRO_OFF},
    // The library's bit 0x20 (writing a file in text mode) has no flag here.
    {"generate_indent_attributes", "uint32", U(0x40),
     "Write every attribute on a new line with appropriate indentation." KESTRO_OFF},
    {"generate_no_empty_element_tags", "uint32", U(0x80),
     "Don't output empty element tags, instead writing an explicit start and end tag even if there are\n"
     "no children." KESTRO_OFF},
    {"generate_default", "uint32", U(0x1), kGenerateDefaultDoc},
    {"type_null", "uint32", U(0), "Empty (null) node handle"},
    {"type_document", "uint32", U(1), "A document tree's absolute root"},
    {"type_element", "uint32", U(2), "Element tag, i.e. `<node/>`"},
    {"type_pcdata", "uint32", U(3), "Plain character data, i.e. `text`"},
    {"type_cdata", "uint32", U(4), "Character data, i.e. `<![CDATA[text]]>`"},
    {"type_comment", "uint32", U(5), "Comment tag, i.e. `<!-- text -->`"},
    {"type_pi", "uint32", U(6), "Processing instruction, i.e. `<?name?>`"},
    {"type_declaration", "uint32", U(7), "Document declaration, i.e. `<?xml version=\"1.0\"?>`"},
    {"type_doctype", "uint32", U(8), "Document type declaration, i.e. `<!DOCTYPE doc>`"},
    {"type_attribute", "uint32", U(9), "Tag attribute, i.e. `name=\"value\"`"},
};

constexpr MethodDecl kXmlNodeOwnMethods[] = {
    // Queries on the handle.
    {.name = "is_empty", .result = "bool", .documentation = "Returns `true` if the node is empty or `false` if it points to an item in a document.", .attributes = kConstant},
    {.name = "is_not_empty", .result = "bool", .documentation = "Returns `false` if the node is empty or `true` if it points to an item in a document.", .attributes = kConstant},
    {.name = "is_valid", .result = "bool", .documentation = "Returns false if the node is empty or does not belong to a document.", .attributes = kConstant},
    {.name = "type", .result = "uint32", .documentation = "Returns one of type_* constants.", .attributes = kConstant},
    {.name = "name", .result = "string", .documentation = kNameDoc, .attributes = kConstant},
    {.name = "value", .result = "string", .documentation = kValueDoc, .attributes = kConstant},
    {.name = "children", .result = "list", .documentation = "Returns a list with all the node's children.", .attributes = kConstant},
    {.name = "children", .result = "list", .arguments = {{"string", "name"}}, .documentation = "Returns a list with all the node's children with the specified name.", .attributes = kConstant},
    {.name = "attributes", .result = "map", .documentation = "Returns a list with all the node's attributes as a map.", .attributes = kConstant},
    {.name = "type_name", .result = "string", .arguments = {{"uint32", "type"}}, .documentation = "Returns a verbose string explaining the xml_node type", .attributes = kStatic},
    {.name = "set_name", .result = "bool", .arguments = {{"string", "str"}}, .documentation = "Sets the new name.\n\nReturns false if the node cannot have a name."},
    {.name = "set_value", .result = "bool", .arguments = {{"string", "str"}}, .documentation = "Sets the new value.\n\nReturns false if the node cannot have a value."},
    // Lookups by name and navigation.
    {.name = "child", .result = "xml_node", .arguments = {{"string", "child_name"}}, .documentation = "Returns the first child with the specified name if it has children.", .attributes = kConstant},
    {.name = "next_sibling", .result = "xml_node", .arguments = {{"string", "child_name"}}, .documentation = "Returns the next sibling with the specified name.", .attributes = kConstant},
    {.name = "previous_sibling", .result = "xml_node", .arguments = {{"string", "child_name"}}, .documentation = "Returns the previous sibling with the specified name.", .attributes = kConstant},
    {.name = "next_namesake", .result = "xml_node", .documentation = "Returns the next sibling with the same name.", .attributes = kConstant},
    {.name = "previous_namesake", .result = "xml_node", .documentation = "Returns the previous sibling with the same name.", .attributes = kConstant},
    {.name = "attribute", .result = "xml_node", .arguments = {{"string", "attribute_name"}}, .documentation = "Returns an attribute with the specified name.", .attributes = kConstant},
    {.name = "attribute_value", .result = "string", .arguments = {{"string", "attribute_name"}}, .documentation = "Returns the value of the attribute with the specified name if it exist or an empty string.", .attributes = kConstant},
    {.name = "has_children", .result = "bool", .documentation = "Returns whether the node has children.", .attributes = kConstant},
    {.name = "has_attributes", .result = "bool", .documentation = "Returns whether the node has attributes.", .attributes = kConstant},
    {.name = "has_next_sibling", .result = "bool", .documentation = "Returns whether the node has next sibling.", .attributes = kConstant},
    {.name = "has_previous_sibling", .result = "bool", .documentation = "Returns whether the node has previous sibling.", .attributes = kConstant},
    {.name = "first_child", .result = "xml_node", .documentation = "Returns node's first child if it has one.", .attributes = kConstant},
    {.name = "last_child", .result = "xml_node", .documentation = "Returns node's last child if it has one.", .attributes = kConstant},
    {.name = "first_attribute", .result = "xml_node", .documentation = "Returns node's first attribute if it has attributes.", .attributes = kConstant},
    {.name = "last_attribute", .result = "xml_node", .documentation = "Returns node's last attribute if it has attributes.", .attributes = kConstant},
    {.name = "next_sibling", .result = "xml_node", .documentation = "Returns the next sibling.", .attributes = kConstant},
    {.name = "previous_sibling", .result = "xml_node", .documentation = "Returns the previous sibling.", .attributes = kConstant},
    {.name = "parent", .result = "xml_node", .documentation = "Returns the node's parent node unless it's the root.", .attributes = kConstant},
    {.name = "document", .result = "xml_node", .documentation = "Returns the document node if the node belongs to a document.", .attributes = kConstant},
    // Repointing the handle itself.
    {.name = "move_to_first_child", .result = "bool", .documentation = "Changes the node to point to its first child if it has one." KESTRO_SUCCESS},
    {.name = "move_to_last_child", .result = "bool", .documentation = "Changes the node to point to its last child if it has one." KESTRO_SUCCESS},
    {.name = "move_to_first_attribute", .result = "bool", .documentation = "Changes the node to point to its first attribute if it has one." KESTRO_SUCCESS},
    {.name = "move_to_last_attribute", .result = "bool", .documentation = "Changes the node to point to its last attribute if it has one." KESTRO_SUCCESS},
    {.name = "move_to_next_sibling", .result = "bool", .documentation = "Changes the node to point to its next sibling if it has one." KESTRO_SUCCESS},
    {.name = "move_to_previous_sibling", .result = "bool", .documentation = "Changes the node to point to its previous sibling if it has one." KESTRO_SUCCESS},
    {.name = "move_to_next_namesake", .result = "bool", .documentation = "Changes the node to point to its next sibling with the same name if it has one." KESTRO_SUCCESS},
    {.name = "move_to_previous_namesake", .result = "bool", .documentation = "Changes the node to point to its previous sibling with the same name if it has one." KESTRO_SUCCESS},
    {.name = "move_to_parent", .result = "bool", .documentation = "Changes the node to point to its parent if it has one." KESTRO_SUCCESS},
    {.name = "move_to_document", .result = "bool", .documentation = "Changes the node to point to the document if it belongs to any." KESTRO_SUCCESS},
    // XPath.
    {.name = "select_node", .result = "xml_node", .arguments = {{"string", "xpath"}}, .documentation = "Returns a first node which corresponds to the given XPath request.", .attributes = kConstant},
    {.name = "select_nodes", .result = "list", .arguments = {{"string", "xpath"}}, .documentation = "Returns a list of all nodes which correspond to the given XPath request.", .attributes = kConstant},
    // Editing: attributes, children by kind or as elements, moves, removal.
    {.name = "append_attribute", .result = "xml_node", .arguments = {{"string", "name"}, {"string", "value"}}, .documentation = "Appends a name-value pair as an attribute to the node's attributes list if it can have an attribute.\n\nShould be called on a node pointing to an element (i.e. tag)."},
    {.name = "prepend_attribute", .result = "xml_node", .arguments = {{"string", "name"}, {"string", "value"}}, .documentation = "Prepends a name-value pair as an attribute to the node's attributes list if it can have an attribute.\n\nShould be called on a node pointing to an element (i.e. tag)."},
    {.name = "insert_attribute_after", .result = "xml_node", .arguments = {{"string", "name"}, {"string", "value"}}, .documentation = "Inserts a name-value pair as an attribute to the node's after the current node.\n\nShould be called on a node pointing to an attribute."},
    {.name = "insert_attribute_before", .result = "xml_node", .arguments = {{"string", "name"}, {"string", "value"}}, .documentation = "Inserts a name-value pair as an attribute to the node's before the current node.\n\nShould be called on a node pointing to an attribute."},
    {.name = "append_child", .result = "xml_node", .arguments = {{"uint32", "type"}}, .documentation = "Appends a new node with the specified type to the node's children list." KESTRO_SUCCESS},
    {.name = "append_child", .result = "xml_node", .documentation = KESTRO_ELEMENT_DOC("Appends", "append_child", "to the node's children list.")},
    {.name = "prepend_child", .result = "xml_node", .arguments = {{"uint32", "type"}}, .documentation = "Prepends a new node with the specified type to the node's children list." KESTRO_SUCCESS},
    {.name = "prepend_child", .result = "xml_node", .documentation = KESTRO_ELEMENT_DOC("Prepends", "prepend_child", "to the node's children list.")},
    {.name = "insert_child_after", .result = "xml_node", .arguments = {{"uint32", "type"}}, .documentation = "Insert a new node with the specified type to be the next sibling of the node." KESTRO_SUCCESS},
    {.name = "insert_child_after", .result = "xml_node", .documentation = KESTRO_ELEMENT_DOC("Insert", "insert_child_after", "to be the next sibling of the node.")},
    {.name = "insert_child_before", .result = "xml_node", .arguments = {{"uint32", "type"}}, .documentation = "Insert a new node with the specified type to be the previous sibling of the node." KESTRO_SUCCESS},
    {.name = "insert_child_before", .result = "xml_node", .documentation = KESTRO_ELEMENT_DOC("Insert", "insert_child_before", "to be the previous sibling of the node.")},
    // The engine takes the moved node by pointer.
    {.name = "append_move", .result = "bool", .arguments = {{"xml_node", "moved"}}, .documentation = KESTRO_MOVE_DOC("to the beginning of the node's children list."), .symbol = "__ZN6engine8xml_node11append_moveEP8xml_node"},
    {.name = "prepend_move", .result = "bool", .arguments = {{"xml_node", "moved"}}, .documentation = KESTRO_MOVE_DOC("to the end of the node's children list."), .symbol = "__ZN6engine8xml_node12prepend_moveEP8xml_node"},
    {.name = "insert_move_after", .result = "bool", .arguments = {{"xml_node", "moved"}}, .documentation = KESTRO_MOVE_DOC("to be the next sibling of the node."), .symbol = "__ZN6engine8xml_node17insert_move_afterEP8xml_node"},
    {.name = "insert_move_before", .result = "bool", .arguments = {{"xml_node", "moved"}}, .documentation = KESTRO_MOVE_DOC("to be the previous sibling of the node."), .symbol = "__ZN6engine8xml_node18insert_move_beforeEP8xml_node"},
    {.name = "remove_node", .result = "bool", .documentation = "Removes the node from the document." KESTRO_SUCCESS},
    // XML text in and out.
    {.name = "parse_xml", .result = "xml_node", .arguments = {{"string", "xml"}, {"uint32", "flags"}}, .documentation = "Parses the `xml` string with flags `flags` (one or any OR-ed combination of parse_* constants)." KESTRO_PARSED, .attributes = kStatic},
    {.name = "parse_xml", .result = "xml_node", .arguments = {{"string", "xml"}}, .documentation = "Parses the `xml` string with default flags.\n\nThe same as `parse_xml(xml, parse_default)`" KESTRO_PARSED, .attributes = kStatic},
    {.name = "generate_xml", .result = "string", .arguments = {{"string", "indent"}, {"uint32", "flags"}}, .documentation = "Returns the XML generated using given indent and flags." KESTRO_GENERATE_FLAGS, .attributes = kConstant},
    {.name = "generate_xml", .result = "string", .arguments = {{"string", "indent"}}, .documentation = "Returns the XML generated using given indent and default flags.\n\nThe same as `generate_xml(indent, generate_default)`" KESTRO_GENERATE_FLAGS, .attributes = kConstant},
    {.name = "generate_xml", .result = "string", .arguments = {{"uint32", "flags"}}, .documentation = "Returns the XML generated using given flags and default indent.\n\nThe same as `generate_xml('\t', flags)`", .attributes = kConstant},
    {.name = "generate_xml", .result = "string", .documentation = "Returns the XML generated using the default indent and flags.\n\nThe same as `generate_xml('\t', generate_default)`", .attributes = kConstant},
    {.name = "last_parse_error_offset", .result = "uint64", .documentation = kLastParseErrorOffsetDoc, .attributes = kConstant},
    {.name = "last_parse_error_message", .result = "string", .documentation = kLastParseErrorMessageDoc, .attributes = kConstant},
    {.name = "xml_node_type_name", .result = "string", .note = "in 5.18, use :k:meth:`xml_node::type_name()<xml_node::type_name>` instead.", .attributes = kRemoved},
    // Creation, comparison, assignment and construction, the static maker, destruction.
};

constexpr auto kXmlNodeMethods = joinRows(kXmlNodeOwnMethods, kValueMaking<"xml_node">, kEquality<"xml_node">,
                                          kAssignAndConstructEach<"xml_node", "var">, kValueEnd<"xml_node">);

constexpr TypeDecl kXmlNode{
    .name = "xml_node",
    .layoutName = "core::XMLNode",
    .size = 16,
    .alignment = 8,
    .tail = 16,
    .constants = kXmlNodeConstants,
    .methods = kXmlNodeMethods,
};

#undef KESTRO_OFF
#undef KESTRO_ON
#undef KESTRO_ROOT_ONLY
#undef KESTRO_SUCCESS
#undef KESTRO_ELEMENT_DOC
#undef KESTRO_MOVE_DOC
#undef KESTRO_PARSED
#undef KESTRO_GENERATE_FLAGS

}  // namespace

constexpr std::span<const TypeDecl> units::xml_node{&kXmlNode, 1};

}  // namespace type_library
