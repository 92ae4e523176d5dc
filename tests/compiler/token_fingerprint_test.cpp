// The digests of a parse's tokens: no difference for tokens left alone, one for each kind of write a
// later step could make into them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "compiler/parse_file.h"
#include "compiler/token.h"
#include "compiler/token_fingerprint.h"

namespace {

using compiler::Token;
using compiler::TokenKind;
using compiler::TokenPtr;

constexpr const char* kText =
    "#include \"other.k\"\n"
    "constant int32 LIMIT = 2 * 3\n"
    "define stobj Tower\n"
    "    property int32 height = LIMIT\n"
    "    method grow(int32 by) returns int32\n"
    "        .height = .height + by\n"
    "        return .height\n"
    "    end\n"
    "end\n"
    "count = 4\n";

// A diagnostic from the parser fails the test, since the digests are meant to describe a parse
// without complaints. The expectations do not stop the function, so a failed parse still returns
// its null pointer.
TokenPtr parse() {
    testing_support::DiagnosticCapture quiet;
    TokenPtr file = compiler::parseFile("f.k", kText);
    EXPECT_TRUE(file);
    for (const auto& diagnostic : quiet.captured()) ADD_FAILURE() << diagnostic.message;
    return file;
}

// The tokens of the flat chain after the file token, in their order.
std::vector<TokenPtr> chain(const TokenPtr& file) {
    std::vector<TokenPtr> tokens;
    // The links are weak, so each is locked before use and the walk stops at the first empty one.
    // The file token itself is not in the result.
    for (TokenPtr token = file->nextToken.lock(); token; token = token->nextToken.lock()) tokens.push_back(token);
    return tokens;
}

// The first token of the chain whose source text is `text`.
TokenPtr lexeme(const TokenPtr& file, const std::string& text) {
    // The comparison is with the whole text, and the first match wins where a word such as LIMIT
    // occurs twice. A text that is not found gives null, which the writes below would dereference.
    for (const TokenPtr& token : chain(file))
        if (token->sourceText == text) return token;
    ADD_FAILURE() << "no lexeme " << text;
    return nullptr;
}

TEST(TokenTreeDigests, ShowNoDifferenceForTokensLeftAlone) {
    const TokenPtr file = parse();
    const std::vector<compiler::TokenDigest> first = compiler::tokenTreeDigests(*file);
    // The chain leaves out the file token, so digests that cover the whole tree must be more in
    // number than the chain's tokens.
    EXPECT_GT(first.size(), chain(file).size());
    EXPECT_EQ(compiler::firstDigestDifference(first, *file), "");
    // The second comparison shows that the first one changed neither the tokens nor the stored
    // digests.
    EXPECT_EQ(compiler::firstDigestDifference(first, *file), "");
}

struct Write {
    const char* name;
    std::function<void(const TokenPtr& file)> apply;
};

class TokenTreeDigestsWrites : public ::testing::TestWithParam<Write> {};

TEST_P(TokenTreeDigestsWrites, ShowADifference) {
    // Each case parses anew, because the writes damage the tree and must not be seen by the next
    // case. The digests have to be taken before the write.
    const TokenPtr file = parse();
    const std::vector<compiler::TokenDigest> asParsed = compiler::tokenTreeDigests(*file);
    GetParam().apply(file);
    EXPECT_NE(compiler::firstDigestDifference(asParsed, *file), "");
}

// Each entry changes one thing directly in the token's fields, past the methods that would keep
// parents and links in step, so that a single difference has to be enough. The names become test
// names, so they must be unique and made of letters and digits.
const Write kWrites[] = {
    {"Value", [](const TokenPtr& file) { lexeme(file, "4")->value = core::Var(int64_t(5)); }},
    {"SourceText", [](const TokenPtr& file) { lexeme(file, "count")->sourceText = "counts"; }},
    {"HighlightKind", [](const TokenPtr& file) { lexeme(file, "count")->highlightKind = 3; }},
    {"Flag", [](const TokenPtr& file) { lexeme(file, "count")->synthetic = true; }},
    {"Line", [](const TokenPtr& file) { lexeme(file, "count")->position.setLine(40); }},
    {"Column", [](const TokenPtr& file) { lexeme(file, "count")->position.column += 1; }},
    {"ChildAppended",
     [](const TokenPtr& file) { file->children.push_back(std::make_shared<Token>(Token::BareTag{}, TokenKind::Body, file)); }},
    {"ChildTakenOut", [](const TokenPtr& file) { file->children.erase(file->children.begin()); }},
    {"ChildrenReordered",
     [](const TokenPtr& file) { std::swap(file->children[0], file->children[file->children.size() - 1]); }},
    {"ParentChanged", [](const TokenPtr& file) { file->children.back()->parent = file->children.front(); }},
    {"ParentDropped", [](const TokenPtr& file) { file->children.back()->parent.reset(); }},
    {"Role", [](const TokenPtr& file) { file->children.front()->roles["original"] = lexeme(file, "count"); }},
    {"Noise", [](const TokenPtr& file) { file->noise.push_back(lexeme(file, "count")); }},
    {"ChainLink",
     [](const TokenPtr& file) {
         // Token 2 now skips token 3. Children, parents and texts stay as they were, so just the
         // link itself can give this away.
         const std::vector<TokenPtr> tokens = chain(file);
         tokens[2]->nextToken = tokens[4];
     }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, TokenTreeDigestsWrites, ::testing::ValuesIn(kWrites),
                         [](const ::testing::TestParamInfo<Write>& info) { return std::string(info.param.name); });

}  // namespace
