// The folding ranges of a document: include runs, block statements and branches from the token
// tree, comment runs and block comments from the flat sequence, runs that reach the end of their
// list or of the document, and the request through the server's dispatch.
#include "compiler/server/provider/folding_ranges.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/golden.h"
#include "common/param_name.h"
#include "core/list.h"
#include "compiler/server/provider/document_requests.h"
#include "support/json/meta_model.h"

namespace {

namespace LSP = support::JSON::LSP;

constexpr const char* kMethod = "textDocument/foldingRange";

const char* kindName(const support::JSON::Optional<LSP::FoldingRangeKind>& kind) {
    if (!kind) return "<no kind>";
    switch (*kind) {
    case LSP::FoldingRangeKind::Comment: return "comment";
    case LSP::FoldingRangeKind::Imports: return "imports";
    case LSP::FoldingRangeKind::Region: return "region";
    }
    return "<bad kind>";
}

class FoldingRangesTest : public testing_support::DocumentRequests {
protected:
    core::Var answerOf(int id) { return DocumentRequests::answerOf(id, "FoldingRange"); }

    // The ranges answered for the document at `path`.
    std::vector<LSP::FoldingRange> rangesOf(const std::string& path) {
        request(9, kMethod, documentParams(compiler::ServerProject::pathToUri(path)));
        std::vector<LSP::FoldingRange> ranges;
        support::JSON::fromJSON(ranges, member(answerOf(9), "result"));
        for (const LSP::FoldingRange& range : ranges) {
            EXPECT_FALSE(range.startCharacter || range.endCharacter || range.collapsedText);
            EXPECT_TRUE(range.kind.has_value());
        }
        return ranges;
    }

    // "START-END KIND" per range (zero-based lines), joined by ", ".
    static std::string summary(const std::vector<LSP::FoldingRange>& ranges) {
        std::string all;
        for (const LSP::FoldingRange& range : ranges) {
            if (!all.empty()) all += ", ";
            all += std::to_string(range.startLine) + "-" + std::to_string(range.endLine) + " " + kindName(range.kind);
        }
        return all;
    }
};

struct FoldCase {
    const char* name;
    const char* source;
    const char* ranges;  // summary() of the answer
};

class FoldingCases : public FoldingRangesTest, public ::testing::WithParamInterface<FoldCase> {};

TEST_P(FoldingCases, FoldsTheDocument) {
    write("a.k", "int32 a = 1\n");
    write("b.k", "int32 b = 2\n");
    write("c.k", "int32 c = 3\n");
    EXPECT_EQ(summary(rangesOf(analyse("main.k", GetParam().source))), GetParam().ranges) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, FoldingCases,
    ::testing::Values(
        FoldCase{"ThreeIncludesBeforeAMethod",
                 "#include \"a.k\"\n#include \"b.k\"\n#include \"c.k\"\n\nmethod m()\nend\n",
                 "4-5 region, 0-2 imports"},
        FoldCase{"OneIncludeFoldsNothing", "#include \"a.k\"\nmethod m()\nend\n", "1-2 region"},
        // A run that reaches the end of the file's list folds like one that a keyword ends.
        FoldCase{"IncludesAtTheEndOfTheFile", "int32 x = 1\n#include \"a.k\"\n#include \"b.k\"\n", "1-2 imports"},
        FoldCase{"OneIncludeAtTheEndOfTheFile", "int32 x = 1\n#include \"a.k\"\n", ""},
        // Non-keyword statements do not end a run. (The analysis moves the methods of the file
        // ahead of its other statements, so the run ends with their list.)
        FoldCase{"IncludesAroundAStatement", "#include \"a.k\"\nint32 x = 1\n#include \"b.k\"\nmethod m()\nend\n",
                 "3-4 region, 0-2 imports"},
        FoldCase{"AKeywordEndsTheRun", "#include \"a.k\"\n#include \"b.k\"\nif x\nend\n#include \"c.k\"\n",
                 "0-1 imports, 2-3 region"},
        // ... and the end of a nested list closes the run inside it.
        FoldCase{"IncludesAtTheEndOfADirectiveBlock",
                 "#if true\n#include \"a.k\"\n#include \"b.k\"\n#end\nint32 x = 1\n", "1-2 imports"},
        FoldCase{"AMethodUpToItsEnd", "\n\n\n\n\n\n\n\n\nmethod m()\n    int32 x = 1\n\n\n\n\n\n\n\n\nend\n",
                 "9-19 region"},
        FoldCase{"IfWithElseBeforeTheEnd", "if a\n    x = 1\n    x = 2\nelse\n    x = 3\nend\n",
                 "0-5 region, 3-4 region"},
        FoldCase{"ABranchEndsBeforeTheNextBranch",
                 "if a\n    x = 1\nelseif b\n    x = 2\nelse\n    x = 3\nend\n",
                 "0-6 region, 2-3 region, 4-5 region"},
        FoldCase{"SwitchCases", "switch v\ncase 1\n    x = 1\ncase 2\n    x = 2\nelse\n    x = 3\nend\n",
                 "0-7 region, 1-2 region, 3-4 region, 5-6 region"},
        FoldCase{"ALoopUpToItsLastChild", "loop x < 10\n    x += 1\nend\n", "0-2 region"},
        FoldCase{"AScopeUpToItsEnd", "scope\n    int32 y = 1\nend\n", "0-2 region"},
        // The file token carries line 1 but stands before the first line's comment.
        FoldCase{"LineCommentsFromTheFirstLine", "// a\n// b\nx = 1\n", "0-1 comment"},
        FoldCase{"ABlockCommentOnTheFirstLines", "/* a\nb\nc */\nx = 1\n", "0-2 comment"},
        FoldCase{"TwoLineCommentsBeforeCode", "x = 1\n\n// a\n// b\nx = 2\n", "2-3 comment"},
        FoldCase{"ABlankLineKeepsTheRun", "x = 1\n\n// a\n\n// b\nx = 2\n", "2-4 comment"},
        FoldCase{"OneLineCommentFoldsNothing", "x = 1\n// a\nx = 2\n", ""},
        // A comment behind code on its line ends a run and starts none.
        FoldCase{"ACommentBehindCode", "// a\n// b\nx = 1 // c\n// d\nx = 2\n", "0-1 comment"},
        FoldCase{"LineCommentsAtTheEndOfTheDocument", "x = 1\n// a\n// b\n", "1-2 comment"},
        FoldCase{"OneLineCommentAtTheEndOfTheDocument", "x = 1\n// a\n", ""},
        FoldCase{"ABlockCommentAloneOnItsLines", "x = 1\n\n\n\n/* a\nb\nc\nd */\nx = 2\n", "4-7 comment"},
        FoldCase{"ABlockCommentFollowedByCodeOnItsLastLine", "x = 1\n\n\n\n/* a\nb\nc\nd */ x = 2\n",
                 "4-6 comment"},
        FoldCase{"ATwoLineBlockCommentFollowedByCode", "x = 1\n\n\n\n/* a\nb */ x = 2\n", ""},
        FoldCase{"ABlockCommentAfterCodeOnItsFirstLine", "x = 1 /* a\nb\nc */\n", "0-1 comment"},
        FoldCase{"ABlockCommentAtTheEndOfTheDocument", "x = 1\n/* a\nb */", "1-2 comment"},
        FoldCase{"ABlockCommentEndsALineCommentRun", "// a\n// b\n/* c\nd */\n", "0-1 comment, 2-3 comment"},
        FoldCase{"NothingToFold", "x = 1\n", ""},
        // Outside its statement the packer leaves a branch's value beside it on its line: the
        // branch folds nothing (its end would be the line before its start, on the first line
        // the unsigned -1).
        FoldCase{"ALoneCase", "case 1", ""},
        FoldCase{"ALoneCaseAndALineBreak", "case 1\n", ""},
        // A branch that its statement does not take is set aside and folds nothing; a block
        // without its `end` folds up to its last line, and so does its last branch.
        FoldCase{"ACaseThatNoSwitchTakes", "if x\ncase 1\nelse\nend\n", "0-3 region, 2-2 region"},
        FoldCase{"CasesWithoutTheSwitchsEnd", "switch x\ncase 1\ncase 2\n    x = 2\n",
                 "0-3 region, 1-1 region, 2-3 region"}),
    testing_support::NameBy(&FoldCase::name));

TEST_F(FoldingRangesTest, FoldsADocumentOfEveryKind) {
    write("a.k", "int32 a = 1\n");
    write("b.k", "int32 b = 2\n");
    const std::string source =
        "// The player and its moves,\n"
        "// kept together.\n"
        "#include \"a.k\"\n"
        "#include \"b.k\"\n"
        "\n"
        "/* A class\n"
        "   with one property\n"
        "   and one method. */\n"
        "define stobj Player\n"
        "    property int32 lives\n"
        "        getter : getLives\n"
        "    end\n"
        "    method move(int32 steps)\n"
        "        if steps > 10\n"
        "            steps = 10\n"
        "        elseif steps < 0\n"
        "            steps = 0\n"
        "        else\n"
        "            steps += 1\n"
        "        end\n"
        "        switch steps\n"
        "        case 1\n"
        "            steps = 2\n"
        "        else\n"
        "            steps = 3\n"
        "        end\n"
        "        loop steps < 100\n"
        "            steps += 1\n"
        "        end\n"
        "        scope\n"
        "            int32 left = steps /* not\n"
        "            alone */ + 1\n"
        "        end\n"
        "    end\n"
        "end\n"
        "// Last words\n"
        "// of the file.\n";
    const std::string path = analyse("main.k", source);
    std::vector<std::string> lines;
    std::istringstream in(source);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::ostringstream out;
    out << testing_support::quotedSource(source);
    for (const LSP::FoldingRange& range : rangesOf(path)) {
        out << range.startLine << "-" << range.endLine << " " << kindName(range.kind) << "  | ";
        out << (range.startLine < lines.size() ? lines[range.startLine] : "<past the end>") << "\n";
    }
    testing_support::expectGolden("lsp/folding_ranges.golden", out.str());
}

// The analysis hangs the statements of an included file under the `#include` of the including
// one; their lines are the other document's and fold nothing in this one, but in their own.
TEST_F(FoldingRangesTest, TheStatementsOfAnIncludedFileFoldInTheirOwnDocumentOnly) {
    const std::string included = write("a.k", "\n\n\nif x\n    y = 1\nend\nmethod f()\nend\n");
    const std::string path = analyse("main.k", "#include \"a.k\"\nx = 1\nif x\nend\n");
    EXPECT_EQ(summary(rangesOf(path)), "2-3 region");
    // The included document keeps its methods in its own tree; its statements are found where
    // the analysis moved them, also those of a file that it includes in turn.
    EXPECT_EQ(summary(rangesOf(included)), "6-7 region, 3-5 region");
}

TEST_F(FoldingRangesTest, StatementsOfAFileIncludedTwoLevelsDownFoldInItsDocument) {
    const std::string inner = write("inner.k", "// a\n// b\nif y\n    y = 2\nend\n#include \"a.k\"\n#include \"b.k\"\n");
    write("a.k", "int32 a = 1\n");
    write("b.k", "int32 b = 1\n");
    write("outer.k", "#include \"inner.k\"\nif x\nend\n");
    const std::string path = analyse("main.k", "#include \"outer.k\"\nint32 x = 1\nint32 y = 1\n");
    EXPECT_EQ(summary(rangesOf(path)), "");
    EXPECT_EQ(summary(rangesOf(inner)), "2-4 region, 5-6 imports, 0-1 comment");
}

// A range that would reach past the document's last line folds nothing: an `if` whose `end`, in
// a tree made by hand, stands beyond the flat sequence "if x\n".
TEST_F(FoldingRangesTest, ARangePastTheLastLineIsDropped) {
    const std::string path = folder.file("hand.k");
    const auto lexeme = [&path](uint32_t kind, const std::string& text, uint64_t line, uint64_t column) {
        const std::string buffer = std::string(column - 1, ' ') + text;
        return std::make_shared<compiler::Token>(kind, buffer.data(), buffer.data() + column - 1,
                                                 buffer.data() + buffer.size(), line, column - 1, column - 1, 0, path);
    };
    for (const auto& [endLine, ranges] : {std::pair{2u, "0-1 region"}, {3u, ""}, {9u, ""}}) {
        const auto file = std::make_shared<compiler::Token>(compiler::Token::FileTag{}, path);
        const auto keyword = lexeme(compiler::TokenKind::Identifier, "if", 1, 1);
        keyword->kind = compiler::TokenKind::Keyword;
        keyword->id = compiler::KeywordId::If;
        const auto name = lexeme(compiler::TokenKind::Identifier, "x", 1, 4);
        const auto lineBreak = lexeme(compiler::TokenKind::NewLine, "\n", 1, 5);
        file->setNext(keyword);
        keyword->setNext(name);
        name->setNext(lineBreak);
        file->appendChild(keyword);
        keyword->setRole("end", lexeme(compiler::TokenKind::Identifier, "end", endLine, 1));
        server.project().analysis()->projectFiles()[path] = file;
        server.project().markCurrent(true);
        // The document has two lines: "if x" and the empty one after its line break.
        EXPECT_EQ(summary(rangesOf(path)), ranges) << "end on line " << endLine;
    }
}

TEST_F(FoldingRangesTest, ARequestBeforeTheAnalysisWaitsForIt) {
    const core::Var answer = answerAfterTheAnalysis(3, kMethod, "FoldingRange", "if x\nend\n");
    EXPECT_EQ(text(member(answer, "result")), R"([{"endLine":1,"kind":"region","startLine":0}])");
}

TEST_F(FoldingRangesTest, AnUnknownDocumentAnswersAnEmptyArray) {
    analyse("main.k", "if x\nend\n");
    request(4, kMethod, documentParams("file:///nowhere/else.k"));
    EXPECT_EQ(text(member(answerOf(4), "result")), "[]");
}

TEST_F(FoldingRangesTest, ParamsErrorsAreAnsweredAtOnce) { expectParamsErrorsAnsweredAtOnce(kMethod); }

}  // namespace
