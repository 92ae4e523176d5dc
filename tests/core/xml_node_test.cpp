// Tests of core::XMLNode: sharing, equality without side effects, and the XML text forms.
#include "core/xml_node.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/param_name.h"
#include "core/impl/xml_node_props.h"

using core::String;
using core::XMLNode;

namespace {

// The two bits are 1 and 8, so the value is 9. Rows that use it expect line breaks and indentation
// but no XML declaration.
constexpr uint32_t kVariantFlags = pugi::format_indent | pugi::format_no_declaration;  // 9, as the variant prints

// EXPECT is used because ASSERT cannot return from a function that has a result; a text that fails
// to load marks the test as failed and the document is still returned. pugixml nodes are plain
// handles into their document, so the result is a shared pointer that the handles under test can
// hold on to.
std::shared_ptr<pugi::xml_document> parse(const char* text) {
    auto document = std::make_shared<pugi::xml_document>();
    EXPECT_TRUE(document->load_string(text));
    return document;
}

// Each call builds a record of its own, since the non-const props() creates one for a fresh
// handle. The equality tests need this: two calls with the same node give different records that
// must still compare equal.
XMLNode nodeHandle(const std::shared_ptr<pugi::xml_document>& document, pugi::xml_node node) {
    XMLNode handle;
    handle.props().document = document;
    handle.props().node = node;
    return handle;
}

// The node stays null and isAttribute marks the kind, so comparisons of these handles rest on the
// attribute and not on its element.
XMLNode attributeHandle(const std::shared_ptr<pugi::xml_document>& document, pugi::xml_attribute attribute) {
    XMLNode handle;
    handle.props().document = document;
    handle.props().isAttribute = true;
    handle.props().attribute = attribute;
    return handle;
}

TEST(XMLNode, DefaultHandlesCompareEqualWithoutGainingARecord) {
    XMLNode first;
    XMLNode second;
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first != second);
    // Comparing stored nothing: both still read the one shared empty record.
    EXPECT_EQ(&std::as_const(first).props(), &std::as_const(second).props());
    // std::as_const selects the const props(), which leaves the handle without a record. The plain
    // call would create one, and the check would change the state it inspects.
    EXPECT_FALSE(std::as_const(first).props().document);
    EXPECT_FALSE(std::as_const(first).props().isAttribute);
}

TEST(XMLNode, ConstHandlesCanBeCompared) {
    const XMLNode empty;
    // The lambda holds a non-const handle just long enough to create the record; the const handle
    // outside can no longer do that.
    const XMLNode withRecord = [] {
        XMLNode handle;
        handle.props();  // an empty record of its own
        return handle;
    }();
    // Makes sure that the two sides read different records, so that the equality below has to come
    // from their contents.
    EXPECT_NE(&withRecord.props(), &empty.props());
    EXPECT_TRUE(empty == withRecord);
    EXPECT_TRUE(withRecord == empty);
}

TEST(XMLNode, ComparingOneHandleFromManyThreadsWritesNothing) {
    const XMLNode shared;
    const XMLNode other;
    std::atomic<int> equal{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                // Relaxed ordering is enough for the counter, because the joins below put every
                // addition before the load. With 8 threads of 2000 rounds the sum must be 16000,
                // so a single comparison that came out false would show.
                if (shared == other) equal.fetch_add(1, std::memory_order_relaxed);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(equal.load(), 8 * 2000);
    EXPECT_EQ(&shared.props(), &other.props());
}

TEST(XMLNode, RecordAccessCreatesTheRecordOnce) {
    XMLNode handle;
    XMLNode::INTERNAL_PROPS& record = handle.props();
    // A second call that made a new record would return another address here, and the reference
    // taken above would no longer name the handle's record.
    EXPECT_EQ(&handle.props(), &record);
    EXPECT_FALSE(record.document);
    EXPECT_FALSE(record.isAttribute);
    EXPECT_TRUE(record.node.empty());
    EXPECT_TRUE(record.attribute.empty());
}

TEST(XMLNode, CopiesShareTheRecordAndCompareEqual) {
    const auto document = parse("<a><b x='1'/><b x='2'/></a>");
    const XMLNode original = nodeHandle(document, document->child("a").first_child());
    const XMLNode copy = original;
    EXPECT_EQ(&copy.props(), &original.props());
    EXPECT_TRUE(copy == original);
}

TEST(XMLNode, EqualityComparesDocumentKindNodeAndAttribute) {
    const auto document = parse("<a><b x='1'/><b x='2'/></a>");
    const auto otherDocument = parse("<a><b x='1'/><b x='2'/></a>");
    // The two b elements differ in nothing but x, and otherDocument holds the same text, so the
    // checks below treat equality as identity of the handles and not as likeness of content.
    pugi::xml_node first = document->child("a").first_child();
    pugi::xml_node second = first.next_sibling();

    // Separate records designating the same node are equal.
    EXPECT_TRUE(nodeHandle(document, first) == nodeHandle(document, first));
    EXPECT_FALSE(nodeHandle(document, first) == nodeHandle(document, second));
    // Same node handle, other document pointer.
    EXPECT_FALSE(nodeHandle(document, first) == nodeHandle(otherDocument, first));
    EXPECT_TRUE(attributeHandle(document, first.attribute("x")) == attributeHandle(document, first.attribute("x")));
    EXPECT_FALSE(attributeHandle(document, first.attribute("x")) == attributeHandle(document, second.attribute("x")));
    // The kind takes part even where both handles are otherwise null.
    XMLNode attributeKind;
    attributeKind.props().isAttribute = true;
    EXPECT_FALSE(attributeKind == XMLNode());
    // A document-backed handle is not equal to an empty one.
    EXPECT_FALSE(nodeHandle(document, first) == XMLNode());
}

struct EmptyTextCase {
    const char* indent;
    uint32_t flags;
};

class XMLNodeEmptyText : public ::testing::TestWithParam<EmptyTextCase> {};

TEST_P(XMLNodeEmptyText, HandleWithoutDocumentHasEmptyText) {
    const EmptyTextCase& c = GetParam();
    XMLNode noRecord;
    EXPECT_TRUE(noRecord.toString(String(c.indent), c.flags).isEmpty());
    XMLNode noDocument;
    noDocument.props().node = pugi::xml_node();
    EXPECT_TRUE(noDocument.toString(String(c.indent), c.flags).isEmpty());
    // A node without its document prints nothing either.
    const auto document = parse("<a/>");
    XMLNode orphan;
    // The local document keeps the node alive, so the empty text comes from the handle's missing
    // document pointer and not from a dead node.
    orphan.props().node = document->child("a");
    EXPECT_TRUE(orphan.toString(String(c.indent), c.flags).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, XMLNodeEmptyText,
                         ::testing::Values(EmptyTextCase{"\t", kVariantFlags}, EmptyTextCase{"", 0},
                                           EmptyTextCase{"  ", pugi::format_default | pugi::format_no_escapes}),
                         testing_support::NameBy(&EmptyTextCase::indent, &EmptyTextCase::flags));

struct AttributeCase {
    const char* name;
    const char* value;
    uint32_t flags;
    const char* expected;
};

class XMLNodeAttributeText : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(XMLNodeAttributeText, WritesNameEqualsAndQuotedValue) {
    const AttributeCase& c = GetParam();
    // The attribute is built by calls and not parsed: pugixml's default parsing turns a tab or
    // newline in an attribute value into a space, and an empty name could not be parsed at all.
    auto document = std::make_shared<pugi::xml_document>();
    pugi::xml_node element = document->append_child("e");
    pugi::xml_attribute attribute = element.append_attribute(c.name);
    attribute.set_value(c.value);
    EXPECT_EQ(attributeHandle(document, attribute).toString(String("\t"), c.flags).toStdString(), c.expected);
}

// A control byte is written as its decimal code: 0x1f is 31 and gives &#31;, 0x01 is padded to
// &#01;, and the newline, 10, gives &#10;. In the literal, \x01 ends before the y because y is no
// hex digit; a letter from a to f there would become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Table, XMLNodeAttributeText,
    ::testing::Values(AttributeCase{"id", "plain", kVariantFlags, "id=\"plain\""},
                      AttributeCase{"q", "a&b<c>d\"e'f", kVariantFlags, "q=\"a&amp;b&lt;c&gt;d&quot;e'f\""},
                      // Control bytes as two-digit references; the tab stays.
                      AttributeCase{"c", "x\x01y\ty\nz\rw\x1f", kVariantFlags, "c=\"x&#01;y\ty&#10;z&#13;w&#31;\""},
                      AttributeCase{"raw", "a&b<\"\n", kVariantFlags | pugi::format_no_escapes, "raw=\"a&b<\"\n\""},
                      AttributeCase{"", "v", kVariantFlags, ":anonymous=\"v\""},
                      AttributeCase{"u", "caf\xc3\xa9", 0, "u=\"caf\xc3\xa9\""}),
    testing_support::NameBy(&AttributeCase::name));

TEST(XMLNode, NullAttributeWithDocumentWritesAnonymousEmptyValue) {
    const auto document = parse("<a/>");
    EXPECT_EQ(attributeHandle(document, pugi::xml_attribute()).toString(String("\t"), kVariantFlags).toStdString(),
              ":anonymous=\"\"");
}

struct NodeCase {
    const char* indent;
    uint32_t flags;
    const char* expected;
};

// Parsing turns the entity into a plain ampersand and, with pugixml's default options, leaves the
// declaration out of the tree. A declaration in an expected text is therefore made while printing,
// and the entity comes back through escaping, which is why format_no_escapes shows a bare
// ampersand.
const char* const kDocumentText = "<?xml version=\"1.0\"?><root a=\"1\"><item>x &amp; y</item><empty/></root>";

class XMLNodeRootText : public ::testing::TestWithParam<NodeCase> {};

TEST_P(XMLNodeRootText, WritesTheWholeDocument) {
    const NodeCase& c = GetParam();
    const auto document = parse(kDocumentText);
    // root() gives the document node, not the element named root, so this print can include a
    // declaration.
    EXPECT_EQ(nodeHandle(document, document->root()).toString(String(c.indent), c.flags).toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, XMLNodeRootText,
    ::testing::Values(
        // The variant's flags never write the declaration.
        NodeCase{"\t", kVariantFlags, "<root a=\"1\">\n\t<item>x &amp; y</item>\n\t<empty />\n</root>\n"},
        NodeCase{"  ", pugi::format_indent,
                 "<?xml version=\"1.0\"?>\n<root a=\"1\">\n  <item>x &amp; y</item>\n  <empty />\n</root>\n"},
        // Raw output has no space before "/>".
        NodeCase{"\t", pugi::format_raw | pugi::format_no_declaration, "<root a=\"1\"><item>x &amp; y</item><empty/></root>"},
        NodeCase{"\t", pugi::format_raw | pugi::format_no_declaration | pugi::format_no_escapes,
                 "<root a=\"1\"><item>x & y</item><empty/></root>"}),
    testing_support::NameBy(&NodeCase::indent, &NodeCase::flags));

class XMLNodeElementText : public ::testing::TestWithParam<NodeCase> {};

TEST_P(XMLNodeElementText, WritesTheNodeAlone) {
    const NodeCase& c = GetParam();
    const auto document = parse(kDocumentText);
    const XMLNode handle = nodeHandle(document, document->child("root"));
    EXPECT_EQ(handle.toString(String(c.indent), c.flags).toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, XMLNodeElementText,
    ::testing::Values(
        NodeCase{"\t", kVariantFlags, "<root a=\"1\">\n\t<item>x &amp; y</item>\n\t<empty />\n</root>\n"},
        // A node print never writes a declaration, whatever the flags.
        NodeCase{"--", pugi::format_indent, "<root a=\"1\">\n--<item>x &amp; y</item>\n--<empty />\n</root>\n"},
        NodeCase{"\t", pugi::format_raw, "<root a=\"1\"><item>x &amp; y</item><empty/></root>"}),
    testing_support::NameBy(&NodeCase::indent, &NodeCase::flags));

TEST(XMLNode, NestedNodeIsWrittenFromDepthZero) {
    const auto document = parse(kDocumentText);
    const XMLNode item = nodeHandle(document, document->child("root").child("item"));
    EXPECT_EQ(item.toString(String("\t"), kVariantFlags).toStdString(), "<item>x &amp; y</item>\n");
}

TEST(XMLNode, DocumentLivesAsLongAsAHandle) {
    // Declared outside the block so that it outlives the local pointer. After the block the
    // handle's record is what still owns the tree, and the print below reads through it.
    XMLNode handle;
    {
        const auto document = parse("<keep>me</keep>");
        handle = nodeHandle(document, document->child("keep"));
    }
    EXPECT_EQ(handle.toString(String("\t"), kVariantFlags).toStdString(), "<keep>me</keep>\n");
}

}  // namespace
