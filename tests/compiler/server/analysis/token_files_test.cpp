// The file token above each of many tokens: the same answer as Token::fileName for every token of
// parsed files, whatever order the tokens are asked in, and none for a token outside any file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "compiler/parse_file.h"
#include "compiler/server/analysis/token_files.h"
#include "compiler/token.h"

namespace {

using compiler::TokenPtr;

const char* const kFirst =
    "define stobj Ball\n"
    "    property int32 size\n"
    "    end\n"
    "    method bounce(Ball other) returns int32\n"
    "        if other.size > 2\n"
    "            return other.size + 1\n"
    "        end\n"
    "        return 0\n"
    "    end\n"
    "end\n";
const char* const kSecond =
    "method kick(int32 n) returns int32\n"
    "    int32 m = n * 2\n"
    "    return m\n"
    "end\n"
    "int32 shot = kick(3)\n";

// Every token of a tree below `root`, the root first, children before noise and roles.
std::vector<TokenPtr> tokensBelow(const TokenPtr& root) {
    std::vector<TokenPtr> all;
    const std::function<void(const TokenPtr&)> walk = [&](const TokenPtr& token) {
        if (!token) return;
        all.push_back(token);
        for (const TokenPtr& child : token->children) walk(child);
        for (const TokenPtr& item : token->noise) walk(item);
        for (const auto& role : token->roles) walk(role.second);
    };
    walk(root);
    return all;
}

class TokenFilesTest : public ::testing::Test {
protected:
    TokenPtr first = compiler::parseFile("/project/first.k", kFirst);
    TokenPtr second = compiler::parseFile("/project/second.k", kSecond);
};

// In tree order, in reverse, shuffled and with the two files interleaved: each token's own file.
TEST_F(TokenFilesTest, EveryTokenFindsTheFileThatFileNameNames) {
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    std::vector<TokenPtr> tokens = tokensBelow(first);
    const std::vector<TokenPtr> others = tokensBelow(second);
    ASSERT_GT(tokens.size(), 20u);
    ASSERT_GT(others.size(), 20u);
    std::vector<TokenPtr> interleaved;
    for (size_t at = 0; at < std::max(tokens.size(), others.size()); ++at) {
        if (at < tokens.size()) interleaved.push_back(tokens[at]);
        if (at < others.size()) interleaved.push_back(others[at]);
    }
    std::vector<TokenPtr> reversed = interleaved;
    std::reverse(reversed.begin(), reversed.end());
    std::vector<TokenPtr> shuffled = interleaved;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    tokens.insert(tokens.end(), others.begin(), others.end());
    for (const auto* order : {&tokens, &interleaved, &reversed, &shuffled}) {
        compiler::TokenFiles files;
        for (const TokenPtr& token : *order) {
            const compiler::Token* file = files.fileOf(*token);
            ASSERT_TRUE(file) << token->text();
            EXPECT_EQ(file->kind, compiler::TokenKind::File);
            EXPECT_EQ(file->fileName(), token->fileName()) << token->text();
            EXPECT_EQ(file, token->fileName() == "/project/first.k" ? first.get() : second.get());
        }
    }
}

// A token whose parents end before a file has none; the tokens asked about before and after it
// keep their own.
TEST_F(TokenFilesTest, ATokenOutsideEveryFileHasNone) {
    auto holder = std::make_shared<compiler::Token>(compiler::Token::IdentifierTag{}, "holder", TokenPtr());
    auto loose = std::make_shared<compiler::Token>(compiler::Token::IdentifierTag{}, "loose", TokenPtr());
    holder->appendChild(loose);
    const std::vector<TokenPtr> inFirst = tokensBelow(first);
    ASSERT_GT(inFirst.size(), 3u);
    compiler::TokenFiles files;
    EXPECT_EQ(files.fileOf(*inFirst[3]), first.get());
    EXPECT_EQ(files.fileOf(*loose), nullptr);
    EXPECT_EQ(files.fileOf(*holder), nullptr);
    EXPECT_EQ(files.fileOf(*inFirst[2]), first.get());
    // A file token is its own file.
    EXPECT_EQ(files.fileOf(*second), second.get());
    EXPECT_EQ(loose->fileName(), "");
}

}  // namespace
