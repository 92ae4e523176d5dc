// The semantic tokens of a document: the relative five-number encoding over real analysed
// documents (multi-line tokens split per line, UTF-16 lengths), the tokens that are left out, and
// the request through the server's dispatch (waiting for the reparse, unknown documents, params
// errors), each answer checked against the protocol's meta model.
#include "compiler/server/provider/semantic_tokens.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/golden.h"
#include "compiler/server/analysis/highlight_table.h"
#include "compiler/server/provider/document_requests.h"
#include "compiler/token.h"
#include "support/json/meta_model.h"

namespace {

using compiler::Token;
using compiler::TokenKind;
using compiler::TokenPtr;
using Data = std::vector<uint32_t>;

constexpr const char* kMethod = "textDocument/semanticTokens/full";

class SemanticTokensTest : public testing_support::DocumentRequests {
protected:
    core::Var answerOf(int id) { return DocumentRequests::answerOf(id, "SemanticTokens"); }

    // The data of the answer for the document at `path`.
    Data dataOf(const std::string& path) {
        request(7, kMethod, documentParams(compiler::ServerProject::pathToUri(path)));
        const core::Var answer = answerOf(7);
        support::JSON::LSP::SemanticTokens tokens;
        support::JSON::fromJSON(tokens, member(answer, "result"));
        EXPECT_FALSE(tokens.resultId.has_value());
        return tokens.data;
    }

    // The entries of a document as text, one per line: the absolute zero-based position, length,
    // type and modifier names decoded, then the five numbers as sent.
    std::string decoded(const Data& data) {
        std::ostringstream out;
        uint32_t line = 0;
        uint32_t start = 0;
        for (size_t at = 0; at + 5 <= data.size(); at += 5) {
            line += data[at];
            start = data[at] == 0 ? start + data[at + 1] : data[at + 1];
            out << line << ":" << start << " len " << data[at + 2] << " "
                << server.session().legend().semanticTokenTypes.at(data[at + 3]).toStdString();
            for (const auto& [bit, name] : server.session().legend().semanticTokenModifiers)
                if (data[at + 4] & (1u << bit)) out << " +" << name.toStdString();
            out << "  |";
            for (size_t i = 0; i < 5; ++i) out << " " << data[at + i];
            out << "\n";
        }
        if (data.size() % 5 != 0) out << "trailing numbers: " << data.size() % 5 << "\n";
        return out.str();
    }
};

// The file token and the hand-made lexemes of a document in the flat sequence; keeps every token
// alive. Each lexeme is (kind, text, line, column, highlight kind).
struct Lexeme {
    uint32_t kind;
    std::string text;
    uint64_t line;
    uint64_t column;
    uint16_t highlight;
};

std::vector<TokenPtr> handMade(const std::string& path, const std::vector<Lexeme>& lexemes) {
    std::vector<TokenPtr> tokens{std::make_shared<Token>(Token::FileTag{}, path)};
    for (const Lexeme& lexeme : lexemes) {
        const std::string buffer = std::string(lexeme.column - 1, ' ') + lexeme.text;
        auto token = std::make_shared<Token>(lexeme.kind, buffer.data(), buffer.data() + lexeme.column - 1,
                                             buffer.data() + buffer.size(), lexeme.line, lexeme.column - 1,
                                             lexeme.column - 1, 0, path);
        token->highlightKind = lexeme.highlight;
        tokens.back()->setNext(token);
        tokens.front()->appendChild(token);
        tokens.push_back(token);
    }
    return tokens;
}

TEST_F(SemanticTokensTest, ADocumentOfWhitespaceOnlyHasNoEntries) {
    const std::string path = analyse("main.k", "   \n\n\t\n");
    ASSERT_TRUE(compiler::findFileOf(server, compiler::ServerProject::pathToUri(path)));
    EXPECT_EQ(dataOf(path), Data{});
}

// Tokens of an unknown highlight kind (which the source cannot leave once analysed) are not sent.
TEST_F(SemanticTokensTest, TokensOfKindZeroAndWhitespaceAreLeftOut) {
    const std::string path = folder.file("hand.k");
    const std::vector<TokenPtr> tokens = handMade(path, {{TokenKind::Whitespace, "  ", 1, 1, 1},
                                                         {TokenKind::Identifier, "abc", 1, 3, 0},
                                                         {TokenKind::Identifier, "de", 2, 1, 0}});
    server.project().analysis()->projectFiles()[path] = tokens.front();
    server.project().markCurrent(true);
    EXPECT_EQ(dataOf(path), Data{});
    // Beside them a known kind is sent, relative to the document's start.
    const std::vector<TokenPtr> mixed = handMade(path, {{TokenKind::Identifier, "abc", 1, 3, 0},
                                                        {TokenKind::Identifier, "de", 2, 4, 26}});
    server.project().analysis()->projectFiles()[path] = mixed.front();
    EXPECT_EQ(dataOf(path), (Data{1, 3, 2, 12, 65536}));
}

TEST_F(SemanticTokensTest, TwoKeywordsOnTheFirstLine) {
    const std::string path = analyse("main.k", "if    if\nend\nend\n");
    const Data data = dataOf(path);
    ASSERT_GE(data.size(), 10u);
    EXPECT_EQ(Data(data.begin(), data.begin() + 10), (Data{0, 0, 2, 4, 0, 0, 6, 2, 4, 0}));
}

TEST_F(SemanticTokensTest, ABlockCommentGivesOneEntryPerLine) {
    const std::string path = analyse("main.k",
                                     "// a\n"
                                     "\n"
                                     "    /*34567890\n"
                                     "abcd\n"
                                     "*/   x = 1\n");
    const Data data = dataOf(path);
    ASSERT_GE(data.size(), 25u) << decoded(data);
    EXPECT_EQ(Data(data.begin(), data.begin() + 20),
              (Data{0, 0, 4, 1, 8, 2, 4, 10, 1, 4, 1, 0, 4, 1, 4, 1, 0, 2, 1, 4}))
        << decoded(data);
    // The token after it on line 5 at column 6: relative to the comment's last line.
    EXPECT_EQ(data[20], 0u);
    EXPECT_EQ(data[21], 5u);
    EXPECT_EQ(data[22], 1u);
}

TEST_F(SemanticTokensTest, ACharacterOutsideTheBasicPlaneCountsTwoUnits) {
    // The two quotes, "a", the emoji (4 bytes, 2 UTF-16 units) and "b".
    const std::string path = analyse("main.k", "string s = \"a\xF0\x9F\x98\x80" "b\"\n");
    const Data data = dataOf(path);
    bool found = false;
    for (size_t at = 0; at + 5 <= data.size(); at += 5) {
        if (data[at + 3] != 10) continue;
        found = true;
        EXPECT_EQ(data[at + 2], 6u) << decoded(data);
        EXPECT_EQ(data[at + 4], 1024u) << decoded(data);
    }
    EXPECT_TRUE(found) << decoded(data);
}

// The analysis marks an overriding method's name only where a base method exists, which the type
// library of these tests does not declare: the token is made by hand.
TEST_F(SemanticTokensTest, AVirtualFunctionNameAtItsDeclaration) {
    const std::string path = folder.file("hand.k");
    const std::vector<TokenPtr> tokens = handMade(path, {{TokenKind::Identifier, "method", 2, 5, 14},
                                                         {TokenKind::Identifier, "bounce", 2, 12, 13}});
    server.project().analysis()->projectFiles()[path] = tokens.front();
    server.project().markCurrent(true);
    EXPECT_EQ(dataOf(path), (Data{1, 4, 6, 4, 0, 0, 7, 6, 3, 16385}));
}

// The counting pass reserves exactly the numbers that the encoding pass writes, pieces included.
TEST_F(SemanticTokensTest, TheAnswerIsReservedOnce) {
    const std::string path = analyse("main.k", "/* a\nb\nc */ x = 1\nstring s = \"d\ne\"\n");
    const TokenPtr file = compiler::findFileOf(server, compiler::ServerProject::pathToUri(path));
    ASSERT_TRUE(file);
    const Data data = compiler::provider::encodeSemanticTokens(*file, server.session().legend().kindToTokenType,
                                                               server.session().legend().kindToTokenModifiers,
                                                               compiler::HighlightTable());
    EXPECT_EQ(data.size(), 5u * 11u) << decoded(data);
    EXPECT_EQ(data.capacity(), data.size());
}

// Every highlight kind that has a type gets the legend's type and modifiers; kinds 0 and 1 and
// kinds beyond the table get no entry.
TEST_F(SemanticTokensTest, EveryHighlightKindMapsThroughTheLegend) {
    std::vector<Lexeme> lexemes;
    for (uint16_t kind = 0; kind <= compiler::HighlightKind::kCount; ++kind)
        lexemes.push_back({TokenKind::Identifier, "x", kind + 1u, 1, kind});
    const std::vector<TokenPtr> tokens = handMade("/k.k", lexemes);
    const Data data = compiler::provider::encodeSemanticTokens(*tokens.front(), server.session().legend().kindToTokenType,
                                                               server.session().legend().kindToTokenModifiers,
                                                               compiler::HighlightTable());
    testing_support::expectGolden("lsp/semantic_tokens.golden", decoded(data));
}

TEST_F(SemanticTokensTest, EncodesAnAnalysedDocument) {
    const std::string source =
        "// Notes over several lines\n"
        "constant int32 LIMIT = 0x1F\n"
        "string banner = \"first line\n"
        "second \xF0\x9F\x8E\xB5 line\"\n"
        "/* a block comment\n"
        "   over three\n"
        "   lines */ float ratio = 0.5\n"
        "method play(int32 times) returns int32\n"
        "    int32 count = times + LIMIT  /* one line */\n"
        "    return count\n"
        "end\n";
    const Data data = dataOf(analyse("main.k", source));
    testing_support::expectGolden("lsp/semantic_tokens.golden", testing_support::quotedSource(source) + decoded(data));
}

// No entry covers a line break, which a client without multi-line tokens cannot show: the line
// breaks of an inactive branch, marked disabled (14) with it, give none, and a line continuation
// gives one for its backslash.
TEST_F(SemanticTokensTest, NoEntryCoversALineBreak) {
    const std::vector<TokenPtr> tokens = handMade("/k.k", {{TokenKind::Identifier, "x", 1, 1, 19},
                                                           {TokenKind::NewLine, "\n", 1, 2, 19},
                                                           {TokenKind::Identifier, "y", 2, 1, 19},
                                                           {TokenKind::Whitespace, "\\\r\n", 2, 2, 19},
                                                           {TokenKind::NewLine, "\r\n", 3, 1, 19}});
    const Data data = compiler::provider::encodeSemanticTokens(*tokens.front(), server.session().legend().kindToTokenType,
                                                               server.session().legend().kindToTokenModifiers,
                                                               compiler::HighlightTable());
    EXPECT_EQ(data, (Data{0, 0, 1, 14, 0, 1, 0, 1, 14, 0, 0, 1, 1, 14, 0})) << decoded(data);
    EXPECT_EQ(data.capacity(), data.size());
}

// Every entry of an analysed document with inactive branches lies inside its line.
TEST_F(SemanticTokensTest, TheEntriesOfAnInactiveBranchStayInsideTheirLines) {
    const std::string source = "#if false\nx = 1 \\\n    + 2\n#else\r\ny = 2\r\n#end\n#if true\n#else\nz\n#end\n";
    std::vector<size_t> lengths;
    std::istringstream in(source);
    for (std::string line; std::getline(in, line);) lengths.push_back(line.size() - (line.ends_with('\r') ? 1 : 0));
    const Data data = dataOf(analyse("main.k", source));
    uint32_t line = 0;
    uint32_t start = 0;
    size_t disabled = 0;
    for (size_t at = 0; at + 5 <= data.size(); at += 5) {
        line += data[at];
        start = data[at] == 0 ? start + data[at + 1] : data[at + 1];
        ASSERT_LT(line, lengths.size()) << decoded(data);
        EXPECT_LE(start + data[at + 2], lengths[line]) << "line " << line << "\n" << decoded(data);
        disabled += data[at + 3] == 14 ? 1 : 0;
    }
    // "x = 1 \" (7 with its blanks), "    + 2" (4) and "z".
    EXPECT_EQ(disabled, 12u) << decoded(data);
}

TEST_F(SemanticTokensTest, ARequestBeforeTheAnalysisWaitsForIt) {
    const core::Var answer = answerAfterTheAnalysis(3, kMethod, "SemanticTokens", "if x\nend\n");
    EXPECT_EQ(text(member(member(answer, "result"), "data")), "[0,0,2,4,0,0,3,1,12,32768,1,0,3,4,0]");
}

TEST_F(SemanticTokensTest, AnUnknownDocumentAnswersEmptyData) {
    analyse("main.k", "x = 1\n");
    request(4, kMethod, documentParams("file:///nowhere/else.k"));
    EXPECT_EQ(text(member(answerOf(4), "result")), R"({"data":[]})");
}

TEST_F(SemanticTokensTest, ParamsErrorsAreAnsweredAtOnce) { expectParamsErrorsAnsweredAtOnce(kMethod); }

}  // namespace
