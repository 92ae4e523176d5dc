// The shared producers of the code-model nodes: they hold their node weakly (an expired node adds
// nothing, a live one is not kept alive by them), the empty-prefix form, the name producers of
// the container loop, and the token helpers of the line rules.
#include "compiler/code_model/node_links.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using compiler::CompletionList;
using compiler::CompletionProducer;
using compiler::Token;
using compiler::TokenKind;
using compiler::TokenPtr;
using namespace compiler::code_model;

// A node whose visible names are its own name.
class NamedNode : public Base<NoCodeGenerator> {
public:
    explicit NamedNode(std::string shown) : name(std::move(shown)) {}
    void dump(std::ostream&, const std::string&) const override {}
    void doParse(const ResolutionContext&) override {}
    void completeVisibleNames(CompletionList& list, const std::string& prefix) const override {
        CompletionList::add(list, prefix, name, compiler::CompletionKind::Variable, compiler::SortGroup::Variable);
    }
    std::string name;
};

std::vector<std::string> run(const CompletionProducer& producer, const std::string& prefix) {
    CompletionList list;
    producer(list, prefix);
    std::vector<std::string> labels;
    for (const compiler::CompletionItem& item : list.items) labels.push_back(item.sortText);
    return labels;
}

TEST(NodeLinks, ProducersHoldTheirNodeWeakly) {
    auto node = std::make_shared<NamedNode>("count");
    const std::weak_ptr<NamedNode> watched = node;
    const CompletionProducer visible = visibleNamesProducer(*node);
    const CompletionProducer fresh = emptyPrefixVisibleNamesProducer(*node);

    EXPECT_EQ(run(visible, ""), (std::vector<std::string>{"D count"}));
    EXPECT_EQ(run(visible, "co"), (std::vector<std::string>{"D count"}));
    EXPECT_TRUE(run(visible, "x").empty());
    EXPECT_EQ(run(fresh, ""), (std::vector<std::string>{"D count"}));
    // A word being typed is not where a new one starts.
    EXPECT_TRUE(run(fresh, "co").empty());

    // The producers do not keep the node: a body resolved again frees its old nodes.
    node.reset();
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(run(visible, "").empty());
    EXPECT_TRUE(run(fresh, "").empty());
}

TEST(NodeLinks, ANodeWithoutOwnerGivesAProducerThatAddsNothing) {
    const NamedNode unowned("loose");
    EXPECT_TRUE(run(visibleNamesProducer(unowned), "").empty());
}

TEST(NodeLinks, NameProducersOfferTypeNamesInSetOrder) {
    const CompletionProducer names = nameSetProducer({"uint32", "int32", "int64"});
    EXPECT_EQ(run(names, ""), (std::vector<std::string>{"H int32", "H int64", "H uint32"}));
    EXPECT_EQ(run(names, "int"), (std::vector<std::string>{"H int32", "H int64"}));
    CompletionList list;
    singleNameProducer("uint8")(list, "");
    ASSERT_EQ(list.items.size(), 1u);
    const compiler::CompletionItem& item = list.items.front();
    EXPECT_EQ((std::vector<std::string>{item.label, item.detail, item.insertText, item.sortText}),
              (std::vector<std::string>{"uint8", "uint8", "uint8", "H uint8"}));
    EXPECT_EQ(item.kind, compiler::CompletionKind::Struct);
    EXPECT_TRUE(run(singleNameProducer("uint8"), "x").empty());
}

TEST(NodeLinks, LiesBelowFollowsParentLinks) {
    const auto bare = [](uint32_t kind) { return std::make_shared<Token>(Token::BareTag{}, kind, TokenPtr()); };
    const TokenPtr top = bare(TokenKind::Body);
    const TokenPtr middle = bare(TokenKind::Local);
    const TokenPtr leaf = bare(TokenKind::Local);
    top->appendChild(middle);
    middle->appendChild(leaf);
    EXPECT_TRUE(isOrLiesBelow(leaf, top));
    EXPECT_TRUE(isOrLiesBelow(leaf, leaf));
    EXPECT_FALSE(isOrLiesBelow(top, leaf));
    EXPECT_FALSE(isOrLiesBelow(leaf, nullptr));
    EXPECT_FALSE(isOrLiesBelow(nullptr, top));
    EXPECT_EQ(lastSignificantBefore(nullptr), nullptr);
}

}  // namespace
