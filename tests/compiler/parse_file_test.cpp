// The per-file sequence: tokenizer, pass 1, pass 2 and pass 3 for each inactive branch, with
// grammar errors turned into one diagnostic of the file and compiler errors ending it quietly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <functional>
#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "common/log_capture.h"
#include "common/param_name.h"
#include "compiler/compile_profiles.h"
#include "compiler/parse_file.h"
#include "compiler/token.h"
#include "compiler/token_dump.h"
#include "compiler/token_holders.h"
#include "compiler/token_packer.h"
#include "compiler/tokenizer.h"
#include "kestro_program_options.h"
#include "support/threadpool_manager.h"

namespace {

using compiler::KeywordId;
using compiler::Token;
using compiler::TokenKind;
using compiler::TokenPtr;
using testing_support::CapturedDiagnostic;

struct Parsed {
    TokenPtr file;
    std::vector<CapturedDiagnostic> diagnostics;
};

Parsed parse(const std::string& text, const compiler::ParseOptions& options = {}) {
    testing_support::DiagnosticCapture capture;
    Parsed parsed;
    parsed.file = compiler::parseFile("f.k", text, options);
    parsed.diagnostics = capture.captured();
    // Every tree holds each of its tokens in one place.
    if (parsed.file) {
        EXPECT_EQ(compiler::tokenHolderFaults(*parsed.file), "") << text;
    }
    return parsed;
}

std::vector<TokenPtr> directives(const TokenPtr& file) {
    std::vector<TokenPtr> result;
    for (const TokenPtr& token : file->noise) {
        if (token->kind == TokenKind::Keyword) result.push_back(token);
    }
    return result;
}

class WarningLevels {
public:
    WarningLevels() {
        for (auto id : kIds) {
            m_saved.push_back(ProgramOptions::instance()->diagLevels[id]);
            ProgramOptions::instance()->diagLevels[id] = 4;
        }
    }
    ~WarningLevels() {
        for (size_t i = 0; i < std::size(kIds); ++i) ProgramOptions::instance()->diagLevels[kIds[i]] = m_saved[i];
    }

private:
    static constexpr ProgramOptions::Diagnostic kIds[] = {ProgramOptions::AmbiguousOperatorPrecedence,
                                                         ProgramOptions::Array, ProgramOptions::PreIncDecOperator};
    std::vector<int32_t> m_saved;
};

TEST(ParseFile, AnEmptyFileGivesAnEmptyFileToken) {
    const Parsed parsed = parse("");
    ASSERT_TRUE(parsed.file);
    EXPECT_EQ(parsed.file->kind, TokenKind::File);
    EXPECT_EQ(parsed.file->fileName(), "f.k");
    EXPECT_TRUE(parsed.file->children.empty());
    EXPECT_TRUE(parsed.diagnostics.empty());
}

TEST(ParseFile, StatementsBecomeATree) {
    const Parsed parsed = parse("x = 1 + 2 * 3\n");
    ASSERT_TRUE(parsed.file);
    EXPECT_TRUE(parsed.diagnostics.empty());
    // The expression is packed with its precedence, wherever the statement grammar puts it.
    bool found = false;
    parsed.file->forEach([&](const TokenPtr& token) {
        if (token->kind == TokenKind::Operator && token->text() == "+") {
            compiler::TokenDumpOptions options;
            options.noise = false;
            options.roles = false;
            EXPECT_EQ(compiler::dumpToken(*token, options),
                      "(operator \"+\" (integral 1) (operator \"*\" (integral 2) (integral 3)))");
            found = true;
        }
    });
    EXPECT_TRUE(found);
}

struct ErrorCase {
    const char* source;
    CapturedDiagnostic diagnostic;
};

class ParseFileErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ParseFileErrors, EndTheFileWithOneDiagnostic) {
    const Parsed parsed = parse(GetParam().source);
    EXPECT_FALSE(parsed.file);
    ASSERT_EQ(parsed.diagnostics.size(), 1u);
    EXPECT_EQ(parsed.diagnostics[0], GetParam().diagnostic);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseFileErrors,
    ::testing::Values(
        // The tokenizer.
        ErrorCase{"x = 0x1g\n", {5, "f.k", 1, 8, "Invalid hexadeximal number"}},
        // Pass 1 grammar errors, at the token's line and UTF-16 column.
        ErrorCase{"x = 1\n#end\n", {5, "f.k", 2, 1, "Invalid syntax"}},
        ErrorCase{"#if true\nx = 1\n", {5, "f.k", 2, 6, "Keyword `#end` expected"}},
        ErrorCase{"#if\n#end\n", {5, "f.k", 1, 4, "Readable value expected"}},
        ErrorCase{"\u00e9 = 1\n", {5, "f.k", 1, 1, "Unexpected token"}},
        // Pass 1 condition errors are reported by the packer.
        ErrorCase{"#if DEBUG\n#end\n", {5, "f.k", 1, 5, "Compile-time condition does not evaluate to bool type"}},
        // Pass 2.
        ErrorCase{") x\n", {5, "f.k", 1, 1, "Unexpected statement"}}),
    testing_support::NameBy(&ErrorCase::source));

TEST(ParseFile, InactiveBranchesArePackedByPass3WithoutWarnings) {
    WarningLevels levels;
    const Parsed parsed = parse("#if false\nx = a || b && c\n) stray\nexitloop\nint a[]\n#else\nz = 1\n#end\n");
    EXPECT_TRUE(parsed.diagnostics.empty()) << ::testing::PrintToString(parsed.diagnostics);
    ASSERT_TRUE(parsed.file);
    const auto keywords = directives(parsed.file);
    ASSERT_EQ(keywords.size(), 3u);
    EXPECT_EQ(keywords[0]->id, KeywordId::HashIf);
    // The parked tokens went into one body of the directive.
    ASSERT_EQ(keywords[0]->children.size(), 1u);
    const TokenPtr body = keywords[0]->children.front();
    EXPECT_EQ(body->kind, TokenKind::Body);
    EXPECT_FALSE(body->children.empty());
    // The precedence was restored in the disabled code as well.
    bool rotated = false;
    body->forEach([&](const TokenPtr& token) {
        if (token->kind == TokenKind::Operator && token->text() == "||") {
            rotated = token->children.size() == 2 && token->children.back()->text() == "&&";
        }
    });
    EXPECT_TRUE(rotated);
    // The deprecated array declaration was rewritten there too, only not reported.
    bool typedMap = false;
    body->forEach([&](const TokenPtr& token) {
        typedMap = typedMap || (token->kind == TokenKind::Identifier && token->text() == "map" && token->synthetic);
    });
    EXPECT_TRUE(typedMap);
    // The active branch (#else) holds nothing; its line is in the file.
    EXPECT_TRUE(keywords[1]->children.empty());
    EXPECT_FALSE(parsed.file->children.empty());
}

TEST(ParseFile, ActiveCodeStillWarns) {
    WarningLevels levels;
    const Parsed parsed = parse("x = a || b && c\n");
    ASSERT_TRUE(parsed.file);
    ASSERT_EQ(parsed.diagnostics.size(), 1u);
    EXPECT_EQ(parsed.diagnostics[0].message, "Operator precedence between `||`");
}

TEST(ParseFile, AMisplacedBreakIsReportedAndParsingGoesOn) {
    const Parsed parsed = parse("exitloop\nx = 1\n");
    ASSERT_TRUE(parsed.file);
    ASSERT_EQ(parsed.diagnostics.size(), 1u);
    EXPECT_EQ(parsed.diagnostics[0], (CapturedDiagnostic{5, "f.k", 1, 1, "`exitloop` cannot appear"}));
    bool assignment = false;
    parsed.file->forEach([&](const TokenPtr& token) { assignment = assignment || token->text() == "="; });
    EXPECT_TRUE(assignment);
}

class FoldEverythingTrue final : public compiler::ConditionFolder {
public:
    TokenPtr fold(const TokenPtr& expression) override {
        return std::make_shared<Token>(Token::LiteralTag{}, true, expression);
    }
};

TEST(ParseFile, TheConditionFolderDecidesBranches) {
    FoldEverythingTrue folder;
    compiler::ParseOptions options;
    options.conditionFolder = &folder;
    const Parsed parsed = parse("#if PLATFORM == \"x\"\ny = 1\n#end\n", options);
    ASSERT_TRUE(parsed.file);
    EXPECT_TRUE(parsed.diagnostics.empty());
    const auto keywords = directives(parsed.file);
    ASSERT_EQ(keywords.size(), 2u);
    EXPECT_TRUE(keywords[0]->children.empty());  // active: nothing parked, nothing for pass 3
    EXPECT_FALSE(parsed.file->children.empty());
}

// The topmost ancestor of a token (through parent links).
TokenPtr topOf(TokenPtr token) {
    while (TokenPtr parent = token->parent.lock()) token = parent;
    return token;
}

TEST(ParseFile, NoTokenOfTheSequenceIsLost) {
    const char* sources[] = {
        "x = 1 // c\n  y = f(a, b)[2]\n",
        "#if false\nint a[] = 1\nelse if x\n#elseif true\ninclude_once \"a.k\"\n#else\nz = {1: 2}\n#end\n",
        ("define Base Thing\n    method go(int a) returns int\n        loop i = 0, i < 3, i++\n            ++i\n"
         "        end\n        return a || b && c\n    end\nend\n"),
        "x = 1 ) stray (\n",
    };
    for (const char* source : sources) {
        const Parsed parsed = parse(source);
        ASSERT_TRUE(parsed.file) << source;
        size_t count = 0;
        for (TokenPtr token = parsed.file->next().lock(); token; token = token->next().lock(), ++count) {
            EXPECT_EQ(topOf(token), parsed.file) << source << " token " << count << ": " << token->text();
        }
        EXPECT_GT(count, 0u);
    }
}

// --- inactive branches that the user is typing, parsed as the language server parses them ---

struct BranchRow {
    const char* fragment;        // the text of the branch
    const char* valid = "x = 2";  // the same with valid code where the fragment is inactive
};

void PrintTo(const BranchRow& row, std::ostream* out) { *out << row.fragment; }

class InactiveBranchFragments : public ::testing::TestWithParam<BranchRow> {};

std::string withBranch(const std::string& fragment) {
    return "int32 x = 1\nmethod f(int32 p) returns int32\n  return p\nend\n#if false\n" + fragment +
           "\n#end\nint32 b = 2\nmethod m()\n  b = 3\nend\n";
}

Parsed parseQuietly(const std::string& text) {
    compiler::ParseOptions options;
    options.quietInactiveBranches = true;
    return parse(text, options);
}

// The lexemes after the last `#end` with their lines counted from it.
std::vector<std::string> lexemesAfterTheBranch(const TokenPtr& file) {
    TokenPtr end;
    for (TokenPtr token = file->next().lock(); token; token = token->next().lock()) {
        if (token->isKeyword(KeywordId::HashEnd)) end = token;
    }
    std::vector<std::string> lexemes;
    for (TokenPtr token = end; token; token = token->next().lock()) {
        lexemes.push_back(std::to_string(token->position.line() - end->position.line()) + ":" +
                          std::to_string(token->position.column) + " " + token->sourceText);
    }
    return lexemes;
}

bool belowADirective(TokenPtr token) {
    for (token = token->parent.lock(); token; token = token->parent.lock()) {
        if (token->isKeyword(KeywordId::HashIf) || token->isKeyword(KeywordId::HashElseif) ||
            token->isKeyword(KeywordId::HashElse) || token->isKeyword(KeywordId::HashEnd))
            return true;
    }
    return false;
}

// Whatever the branch holds, its text stays in the flat sequence and in the tree, below its
// directive, and the file's tree and the lexemes after the branch are those of a valid branch.
TEST_P(InactiveBranchFragments, LeaveTheCodeAfterTheBranchAsAValidBranchDoes) {
    const std::string text = withBranch(GetParam().fragment);
    const Parsed parsed = parseQuietly(text);
    const Parsed valid = parseQuietly(withBranch(GetParam().valid));
    ASSERT_TRUE(parsed.file);
    ASSERT_TRUE(valid.file);
    EXPECT_TRUE(parsed.diagnostics.empty()) << ::testing::PrintToString(parsed.diagnostics);
    std::string spelled;
    for (TokenPtr token = parsed.file->next().lock(); token; token = token->next().lock()) {
        spelled += token->sourceText;
        EXPECT_EQ(topOf(token), parsed.file) << token->text() << " at " << token->position.line();
        const bool inactiveLexeme = token->highlightKind == compiler::HighlightKind::Disabled &&
                                    token->kind != TokenKind::Whitespace && token->kind != TokenKind::NewLine;
        if (inactiveLexeme) {
            EXPECT_TRUE(belowADirective(token)) << token->text() << " at " << token->position.line();
        }
    }
    EXPECT_EQ(spelled, text);
    EXPECT_EQ(lexemesAfterTheBranch(parsed.file), lexemesAfterTheBranch(valid.file));
    compiler::TokenDumpOptions children;
    children.noise = false;
    EXPECT_EQ(compiler::dumpList(parsed.file->children, children), compiler::dumpList(valid.file->children, children));
}

INSTANTIATE_TEST_SUITE_P(
    Table, InactiveBranchFragments,
    ::testing::Values(BranchRow{"x = 2"}, BranchRow{"if x =="}, BranchRow{"x = [1, 2"}, BranchRow{"if )"},
                      BranchRow{"print(x"}, BranchRow{"x = f(1"}, BranchRow{"return )"}, BranchRow{"f(,)"},
                      BranchRow{"x = f(1,\n      2"}, BranchRow{"x = f(1,\r\n  2"}, BranchRow{"if ) // later"},
                      BranchRow{"f(/* none */,)"}, BranchRow{"end"}, BranchRow{"method"}, BranchRow{"define"},
                      BranchRow{"print(x\n#else\nx = 3", "x = 2\n#else\nx = 3"},
                      BranchRow{"#if true\nif )\n#end\nx = f(1", "#if true\nx = 2\n#end\nx = 2"},
                      BranchRow{"print(\"\u00e9\", \"\U0001F600\" // \U0001F3B5"},
                      BranchRow{"x = f(1\n\n\n\nif )"}, BranchRow{"if (a)\n  x = f(\nend"},
                      // A line that ends a block's body after its expression was packed there.
                      BranchRow{"else\n  a / b c"}),
    testing_support::NameBy(&BranchRow::fragment));

// A branch that pass 3 cannot pack keeps its lexemes in their order as the noise of one body of
// its directive, as a line that fits no statement is kept, each still marked as disabled code.
TEST(ParseFile, AnInactiveBranchThatDoesNotPackIsSetAsideAsItIs) {
    const Parsed parsed = parseQuietly("#if false\nx = f(1,\n  g(2)\nif )\n#end\ny = 1\n");
    ASSERT_TRUE(parsed.file);
    const auto keywords = directives(parsed.file);
    ASSERT_EQ(keywords.size(), 2u);
    ASSERT_EQ(keywords[0]->children.size(), 1u);
    const TokenPtr body = keywords[0]->children.front();
    EXPECT_EQ(body->kind, TokenKind::Body);
    EXPECT_TRUE(body->children.empty());
    std::vector<std::string> texts;
    for (const TokenPtr& token : body->noise) {
        texts.push_back(token->sourceText);
        EXPECT_EQ(token->highlightKind, compiler::HighlightKind::Disabled) << token->sourceText;
        EXPECT_TRUE(token->children.empty() && token->roles.empty() && token->noise.empty()) << token->sourceText;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"x", "=", "f", "(", "1", ",", "\n", "g", "(", "2", ")", "\n", "if",
                                               ")", "\n"}));
    // Outside the language server a branch that does not pack ends the file, as any grammar
    // error does.
    const Parsed loud = parse("#if false\nif )\n#end\n");
    EXPECT_FALSE(loud.file);
    EXPECT_EQ(loud.diagnostics.size(), 1u);
}

// --- files being typed: the language server's parse recovers from grammar errors ---

Parsed parseRecovering(const std::string& text) {
    compiler::ParseOptions options;
    options.quietInactiveBranches = true;
    options.recoverFromErrors = true;
    return parse(text, options);
}

// The tree as the later stages read it: each token's kind and text (written or made by the
// parse alike), its children, and whether a block has its `end`.
void shapeOf(const Token& token, std::string& out) {
    compiler::TokenDumpOptions alone;
    alone.children = false;
    alone.noise = false;
    alone.roles = false;
    std::string head = compiler::dumpToken(token, alone);
    // What the parse made up reads as the reference text's written tokens.
    for (const std::string mark : {" @synthetic", " @missing"}) {
        for (size_t at; (at = head.find(mark)) != std::string::npos;) head.erase(at, mark.size());
    }
    head.pop_back();
    out += head;
    if (token.findRole("end")) out += " +end";
    for (const TokenPtr& child : token.children) {
        out += ' ';
        shapeOf(*child, out);
    }
    out += ')';
}

std::string shapeOf(const TokenPtr& file) {
    std::string out;
    for (const TokenPtr& child : file->children) {
        shapeOf(*child, out);
        out += '\n';
    }
    return out;
}

struct TypedRow {
    const char* source;     // a text while it is being typed
    const char* reference;  // the text its tree reads as: the line that does not pack left out, a
                            // missing `end` written, a head that does not pack in its placeholder's
                            // form; empty where no text gives the placeholder (then `shape`)
    std::vector<std::string> reports;  // all of them, "LEVEL LINE:COLUMN TEXT"
    const char* shape = "";            // the tree's shape where there is no reference text
    // The reports of the parse that stops at the first error, where they are no beginning of
    // `reports`: a class head whose names are not typed yet ends before the lines after it,
    // where that parse goes on to the end of the file.
    std::vector<std::string> stopped = {};
};

void PrintTo(const TypedRow& row, std::ostream* out) { *out << ::testing::PrintToString(std::string(row.source)); }

class TypedFiles : public ::testing::TestWithParam<TypedRow> {};

// A file with grammar errors keeps a tree: the reports of the parse that stops at the first error
// come first, unchanged; every lexeme stays in the flat sequence and in the tree; and the tree is
// the reference text's, with the lexemes that did not pack set aside as noise.
TEST_P(TypedFiles, KeepATreeAsIfTheBrokenPartWereNotThere) {
    const TypedRow& row = GetParam();
    const Parsed parsed = parseRecovering(row.source);
    ASSERT_TRUE(parsed.file);
    const std::vector<std::string> reports = testing_support::reportLines(parsed.diagnostics);
    EXPECT_EQ(reports, row.reports);
    compiler::ParseOptions stopping;
    stopping.quietInactiveBranches = true;
    const Parsed stopped = parse(row.source, stopping);
    EXPECT_FALSE(stopped.file);
    const std::vector<std::string> first = testing_support::reportLines(stopped.diagnostics);
    if (!row.stopped.empty()) {
        EXPECT_EQ(first, row.stopped);
    } else {
        ASSERT_LE(first.size(), reports.size());
        EXPECT_EQ(first, std::vector<std::string>(reports.begin(), reports.begin() + long(first.size())));
    }
    std::string spelled;
    for (TokenPtr token = parsed.file->next().lock(); token; token = token->next().lock()) {
        spelled += token->sourceText;
        EXPECT_EQ(topOf(token), parsed.file) << token->text() << " at " << token->position.line();
        // A lexeme set aside hangs alone in the noise of the node of its line.
        if (!token->skipped) continue;
        const TokenPtr holder = token->parent.lock();
        ASSERT_TRUE(holder);
        EXPECT_NE(std::find(holder->noise.begin(), holder->noise.end(), token), holder->noise.end());
        EXPECT_TRUE(token->children.empty() && token->noise.empty() && token->roles.empty()) << token->text();
    }
    EXPECT_EQ(spelled, row.source);
    // What the parse put in where the text lacks it stands for no text.
    parsed.file->forEach([](const TokenPtr& token) { EXPECT_TRUE(!token->missing || token->synthetic); });
    if (*row.reference) {
        const Parsed reference = parse(row.reference, stopping);
        ASSERT_TRUE(reference.file) << ::testing::PrintToString(reference.diagnostics);
        EXPECT_EQ(shapeOf(parsed.file), shapeOf(reference.file));
    } else {
        EXPECT_EQ(shapeOf(parsed.file), row.shape);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TypedFiles,
    ::testing::Values(
        // Lines that fit no statement, at the file level and in blocks.
        TypedRow{"x = 1\n)\ny = 2\n", "x = 1\ny = 2\n", {"5 2:1 Unexpected statement"}},
        TypedRow{"end\nx = 1\n", "x = 1\n", {"5 1:1 Unexpected statement"}},
        TypedRow{"else\nelseif x\ncase 1\nx = 1\n", "x = 1\n",
                 {"5 1:1 Unexpected statement", "5 2:1 Unexpected statement", "5 3:1 Unexpected statement"}},
        TypedRow{"#include a\nx = 1\n", "x = 1\n", {"5 1:10 Literal string expected"}},
        TypedRow{"constant int32 X = )\nx = 1\n", "x = 1\n", {"5 1:20 Readable value expected"}},
        TypedRow{"method m()\n  x = 1\nelse\n  y = 2\nend\n", "method m()\n  x = 1\n  y = 2\nend\n",
                 {"5 3:1 Keyword `end` expected"}},
        TypedRow{"if a\n  x = 1\ncase 1\nelse\n  y = 2\nend\n", "if a\n  x = 1\nelse\n  y = 2\nend\n",
                 {"5 3:1 Keyword `end` expected"}},
        TypedRow{"loop\n  x = 1\n  5\n  exitloop\nend\n", "loop\n  x = 1\n  exitloop\nend\n",
                 {"5 3:3 Invalid loop `end` statement"}},
        // Lines before a switch's first clause are the body of a case whose line is missing.
        TypedRow{"switch v\n  x = 1\ncase 1\n  y = 2\nend\n", "", {"5 2:3 Invalid `else` statement"},
                 "(keyword \"switch\" +end (identifier \"v\") (keyword \"case\" (operator \",\") (body (operator \"=\" "
                 "(identifier \"x\") (integral 1)))) (keyword \"case\" (integral 1) (body (operator \"=\" "
                 "(identifier \"y\") (integral 2)))))\n"},
        // Calls and brackets that are being typed: the statement is left out.
        TypedRow{"method m()\n  print(\n  x = 1\nend\n", "method m()\n  x = 1\nend\n",
                 {"4 2:9 Identifier presumed", "5 2:9 Right parentheses ')' or comma ',' expected"}},
        TypedRow{"method m()\n  g_frame_count = clamp(\n  x = 1\nend\n", "method m()\n  x = 1\nend\n",
                 {"4 2:25 Identifier presumed", "5 2:25 Right parentheses ')' or comma ',' expected"}},
        TypedRow{"method m()\n  x = [1, 2 3\n  y = 1\nend\n", "method m()\n  y = 1\nend\n",
                 {"5 2:13 Right bracket ']' or comma ',' expected"}},
        TypedRow{"x = {1: 2 3\ny = 1\n", "y = 1\n", {"5 1:11 Right brace '}' or comma ',' expected"}},
        TypedRow{"x = a[1 2\ny = 1\n", "y = 1\n", {"5 1:9 Right bracket ']' expected"}},
        TypedRow{"x = (1 2\ny = 1\n", "y = 1\n", {"5 1:8 Cannot match struct compiler::expressions_subpass::parens_close"}},
        TypedRow{"x = ! )\ny = 1\n", "y = 1\n", {"5 1:5 Invalid unary expression"}},
        TypedRow{"x = a ? b c\ny = 1\n", "y = 1\n", {"5 1:11 Ternary operator colon ':' expected"}},
        TypedRow{"method m()\n  return )\nend\n", "method m()\nend\n", {"5 2:10 Invalid `return` statement"}},
        TypedRow{"method m()\n  f(,)\n  x = 1\nend\n", "method m()\n  x = 1\nend\n",
                 {"5 2:5 Invalid method arguments"}},
        // Block heads that are being typed: the block keeps its body and its `end`, or the `end`
        // it is missing stands where its error does.
        TypedRow{"method m()\n  if x >\n  y = 1\nend\nmethod n()\nend\n",
                 "method m()\n  if x >\n  y = 1\nend\nend\nmethod n()\nend\n",
                 {"4 2:9 Identifier presumed", "5 5:1 Keyword `end` expected"}},
        TypedRow{"method m()\n  loop\n  y = 1\nend\nmethod n()\nend\n",
                 "method m()\n  loop\n  y = 1\nend\nend\nmethod n()\nend\n", {"5 5:1 Keyword `end` expected"}},
        TypedRow{"method m()\n  if 0 to 5\n    y = 1\n  end\nend\n", "method m()\n  if true\n    y = 1\n  end\nend\n",
                 {"5 2:8 Invalid syntax, new line expected"}},
        TypedRow{"method m()\n  loop in 0 to 5 : int32 i\n    y = i\n  end\nend\n",
                 "method m()\n  loop true\n    y = i\n  end\nend\n",
                 {"4 2:13 Colon ':' presumed", "5 2:13 Loop iterator expected"}},
        TypedRow{"if a\n  x = 1\nelseif f(\n  x = 2\nelse\n  x = 3\nend\n",
                 "if a\n  x = 1\nelseif true\n  x = 2\nelse\n  x = 3\nend\n",
                 {"4 3:10 Identifier presumed", "5 3:10 Right parentheses ')' or comma ',' expected"}},
        TypedRow{"switch f(\ncase 1\n  x = 1\nend\n", "switch\ncase 1\n  x = 1\nend\n",
                 {"4 1:10 Identifier presumed", "5 1:10 Right parentheses ')' or comma ',' expected"}},
        TypedRow{"switch v\ncase 1\n  x = 1\ncase )\n  x = 2\nend\n", "",
                 {"5 4:6 Invalid case values"},
                 "(keyword \"switch\" +end (identifier \"v\") (keyword \"case\" (integral 1) (body (operator \"=\" "
                 "(identifier \"x\") (integral 1)))) (keyword \"case\" (operator \",\") (body (operator \"=\" "
                 "(identifier \"x\") (integral 2)))))\n"},
        TypedRow{"switch v\nelse\n  x = 1\nend\n", "",
                 {"5 1:8 Invalid `switch` statement"},
                 "(keyword \"switch\" +end (identifier \"v\") (keyword \"else\" (body (operator \"=\" (identifier \"x\") "
                 "(integral 1)))))\n"},
        TypedRow{"if a\n  x = 1\nend x\ny = 2\n", "if a\n  x = 1\nend\ny = 2\n",
                 {"5 3:5 Invalid syntax, new line expected"}},
        TypedRow{"scope x\n  y = 1\nend\n", "scope\n  y = 1\nend\n", {"5 1:7 Invalid syntax, new line expected"}},
        TypedRow{"if )\n", "if true\nend\n",
                 {"5 1:4 Readable value expected", "5 1:5 Keyword `end` expected at the end of file"}},
        TypedRow{"if a\n  loop\n    x = 1\nelse\n  y = 2\nend\n", "if a\n  loop\n    x = 1\n  end\nelse\n  y = 2\nend\n",
                 {"5 4:1 Invalid loop `end` statement"}},
        // A loop's `end` whose condition does not pack ends the loop all the same: the method's
        // `return` after it stands where it may.
        TypedRow{"method m()\n  loop\n    x = 1\n  end f(\n  return\nend\n",
                 "method m()\n  loop\n    x = 1\n  end\n  return\nend\n",
                 {"4 4:9 Identifier presumed", "5 4:9 Right parentheses ')' or comma ',' expected"}},
        // Declarations written from the head down, at the end of the file or before another.
        TypedRow{"int32 g = 1\nmethod tally(int32 a)\n  g = a\n", "int32 g = 1\nmethod tally(int32 a)\n  g = a\nend\n",
                 {"5 3:8 Keyword `end` expected at the end of file"}},
        TypedRow{"method a()\nend\nmethod tally(int32 a)\n  g = a\nmethod b()\nend\n",
                 "method a()\nend\nmethod tally(int32 a)\n  g = a\nend\nmethod b()\nend\n",
                 {"5 5:1 Keyword `end` expected"}},
        TypedRow{"method tally(int32 a b)\n  g = a\nend\n", "", {"5 1:8 Invalid `method` statement"},
                 "(keyword \"method\" +end (identifier \"tally\") (operator \"arguments\") (body (operator \"=\" "
                 "(identifier \"g\") (identifier \"a\"))))\n"},
        TypedRow{"method\nx = 1\n", "x = 1\n", {"5 1:7 Method name expected"}},
        TypedRow{"define stobj Player\n  int32 lives = 3\n", "define stobj Player\n  int32 lives = 3\nend\n",
                 {"5 2:18 Keyword `end` expected at the end of file"}},
        TypedRow{"define group \nmethod after()\nend\n", "define group \nend\nmethod after()\nend\n",
                 {"4 1:14 Identifier presumed", "5 2:1 Keyword `end` expected"}, "",
                 {"4 1:14 Identifier presumed", "5 3:4 Keyword `end` expected at the end of file"}},
        TypedRow{"define stobj A\n  int32 x = 1\ndefine stobj B\nend\n",
                 "define stobj A\n  int32 x = 1\nend\ndefine stobj B\nend\n", {"5 3:1 Keyword `end` expected"}},
        TypedRow{"instance stobj hero\n  int32 hp = 1\n", "instance stobj hero\n  int32 hp = 1\nend\n",
                 {"5 2:15 Keyword `end` expected at the end of file"}},
        TypedRow{"instance \nmethod after()\nend\n", "instance \nend\nmethod after()\nend\n",
                 {"4 1:10 Identifier presumed", "5 2:1 Keyword `end` expected"}, "",
                 {"4 1:10 Identifier presumed", "5 3:4 Keyword `end` expected at the end of file"}},
        TypedRow{"define stobj P\n  property int32 lives\n  method hit()\n  end\nend\n",
                 "define stobj P\n  property int32 lives\n  end\n  method hit()\n  end\nend\n",
                 {"5 3:3 Keyword `end` expected"}},
        TypedRow{"define stobj P\n  property int32 lives\n    getter getLives\n  end\nend\n",
                 "define stobj P\n  property int32 lives\n  end\nend\n", {"5 3:12 Colon ':' expected"}},
        // Several at once, in CRLF, and in the branches of compile-time conditions.
        TypedRow{"method a()\n  print(\nend\nmethod b()\n  if x >\nmethod c()\n  x = [1 2\nend\n",
                 "method a()\nend\nmethod b()\n  if x >\n  end\nend\nmethod c()\nend\n",
                 {"4 2:9 Identifier presumed", "5 2:9 Right parentheses ')' or comma ',' expected",
                  "4 5:9 Identifier presumed", "5 6:1 Keyword `end` expected",
                  "5 7:10 Right bracket ']' or comma ',' expected"}},
        TypedRow{"method m()\r\n  print(\r\n  x = 1\r\nmethod n()\r\nend\r\n",
                 "method m()\r\n  x = 1\r\nend\r\nmethod n()\r\nend\r\n",
                 {"4 2:9 Identifier presumed", "5 2:9 Right parentheses ')' or comma ',' expected",
                  "5 4:1 Keyword `end` expected"}},
        TypedRow{"#if true\nmethod m()\n  print(\n  x = 1\nend\n#end\n", "#if true\nmethod m()\n  x = 1\nend\n#end\n",
                 {"4 3:9 Identifier presumed", "5 3:9 Right parentheses ')' or comma ',' expected"}},
        TypedRow{"#if true\nmethod m()\n  x = 1\n#end\n", "#if true\nmethod m()\n  x = 1\nend\n#end\n",
                 {"5 3:8 Keyword `end` expected at the end of file"}},
        TypedRow{"#if false\nmethod m()\n  print(\n#end\nmethod n()\n  x = (1 2\nend\n",
                 "#if false\nx = 2\n#end\nmethod n()\nend\n",
                 {"5 6:10 Cannot match struct compiler::expressions_subpass::parens_close"}},
        // Compile-time conditions that are being typed: a block without its `#end` ends with
        // the file, a condition that does not pack or evaluate holds.
        TypedRow{"#if true\nx = 1\n", "#if true\nx = 1\n#end\n", {"5 2:6 Keyword `#end` expected"}},
        TypedRow{"x = 1\n#end\ny = 2\n", "x = 1\ny = 2\n", {"5 2:1 Invalid syntax"}},
        TypedRow{"#if\nx = 1\n#end\n", "#if true\nx = 1\n#end\n", {"5 1:4 Readable value expected"}},
        TypedRow{"#if #osx &&\nx = 1\n#end\n", "#if true\nx = 1\n#end\n", {"5 1:12 Invalid binary expression"}},
        TypedRow{"#if #foo\nx = 1\n#end\n", "#if true\nx = 1\n#end\n", {"5 1:5 Unknown compile-time constant '#foo'"}},
        TypedRow{"#if a + 1\nx = 1\n#end\n", "#if true\nx = 1\n#end\n",
                 {"5 1:7 Condition cannot be resolved at compile-time"}},
        TypedRow{"#if true junk\nx = 1\n#end\n", "#if true\nx = 1\n#end\n", {"5 1:10 Invalid syntax, new line expected"}},
        // The folded constant of the condition has taken the place of its token.
        TypedRow{"#if #osx junk\nx = 1\n", "#if #osx\nx = 1\n#end\n",
                 {"5 1:10 Invalid syntax, new line expected", "5 2:6 Keyword `#end` expected"}},
        // The `#include` that `include_once` became has taken the place of its token.
        TypedRow{"include_once x\ny = 1\n", "y = 1\n", {"5 1:14 Literal string expected"}},
        TypedRow{"#if false\nx = 1\n#else\ny = 2\n#else\nz = 3\n#end\n",
                 "#if false\nx = 1\n#else\ny = 2\nz = 3\n#end\n", {"5 5:1 Keyword `#end` expected"}},
        // --- the recovery's own faults ---
        // A method whose arguments are written without its name keeps them, its body and its
        // `end`, also in a class, whose later members stay its own.
        TypedRow{"method (int32 a)\n  int32 b = a\nend\nx = 1\n", "", {"5 1:8 Method name expected"},
                 "(keyword \"method\" +end (identifier \"\") (operator \"arguments\" (local (identifier \"int32\") "
                 "(identifier \"a\"))) (body (local (identifier \"int32\") (identifier \"b\") (identifier \"a\"))))\n"
                 "(operator \"=\" (identifier \"x\") (integral 1))\n"},
        TypedRow{"define stobj P\n  method (int32 a) override\n    int32 b = a\n  end\n  int32 c = 1\nend\n", "",
                 {"5 2:10 Method name expected"},
                 "(keyword \"define\" +end (identifier \"stobj\") (identifier \"P\") (body (keyword \"method\" +end "
                 "(identifier \"\") (operator \"arguments\" (local (identifier \"int32\") (identifier \"a\"))) "
                 "(keyword \"override\") (body (local (identifier \"int32\") (identifier \"b\") (identifier \"a\")))) "
                 "(local (identifier \"int32\") (identifier \"c\") (integral 1))))\n"},
        TypedRow{"method (\n  x = 1\nend\n", "", {"5 1:8 Method name expected", "4 1:9 Right parentheses ')' presumed"},
                 "(keyword \"method\" +end (identifier \"\") (operator \"arguments\" (local (identifier \"\"))) (body "
                 "(operator \"=\" (identifier \"x\") (integral 1))))\n"},
        // A loop header undone after its first separator keeps none of it as a role.
        TypedRow{"method m()\n  loop i = 0; i < 3\n    x = 1\n  end\nend\n",
                 "method m()\n  loop true\n    x = 1\n  end\nend\n", {"5 2:20 Semicolon ';' expected"}},
        // A class head whose names are not typed yet takes no declaration after it.
        TypedRow{"method a()\nend\ninstance \nmethod b() override\nend\n",
                 "method a()\nend\ninstance \nend\nmethod b() override\nend\n",
                 {"4 3:10 Identifier presumed", "5 4:1 Keyword `end` expected"}, "",
                 {"4 3:10 Identifier presumed", "5 5:4 Keyword `end` expected at the end of file"}},
        TypedRow{"method a()\nend\ndefine stobj \nmethod b()\nend\n",
                 "method a()\nend\ndefine stobj \nend\nmethod b()\nend\n",
                 {"4 3:14 Identifier presumed", "5 4:1 Keyword `end` expected"}, "",
                 {"4 3:14 Identifier presumed", "5 5:4 Keyword `end` expected at the end of file"}},
        // A declaration whose value is being typed declares its names.
        TypedRow{"method m()\n  int32 a = clamp(\n  a = 2\nend\n", "method m()\n  int32 a\n  a = 2\nend\n",
                 {"4 2:19 Identifier presumed", "5 2:19 Right parentheses ')' or comma ',' expected"}},
        TypedRow{"int32 a, b = 1, f(\nb = 2\n", "int32 a, b\nb = 2\n",
                 {"4 1:19 Identifier presumed", "5 1:19 Right parentheses ')' or comma ',' expected"}},
        // A switch whose clauses are not typed yet ends at its head: the lines after it are the
        // method's, and so is the `end`.
        TypedRow{"method m()\n  switch g_f\n  x = 1\nend\nmethod n()\nend\n",
                 "method m()\n  switch g_f\n  end\n  x = 1\nend\nmethod n()\nend\n",
                 {"5 3:3 Invalid `else` statement"}},
        // A switch whose `end` is typed before its clauses takes that `end` when each block around
        // it has one of its own after it: the lines are the body of a case whose line is missing,
        // and those after the `end` stay the method's.
        TypedRow{"method f()\n  switch g\n    print(g)\n  end\n  int32 k = 1\nend\n", "",
                 {"5 3:5 Invalid `else` statement"},
                 "(keyword \"method\" +end (identifier \"f\") (operator \"arguments\") (body (keyword \"switch\" "
                 "+end (identifier \"g\") (keyword \"case\" (operator \",\") (body (operator \"call\" "
                 "(identifier \"print\") (operator \"arguments\" (identifier \"g\")))))) (local "
                 "(identifier \"int32\") (identifier \"k\") (integral 1))))\n"},
        TypedRow{"switch g\n  print(g)\nend\nint32 k = 1\n", "", {"5 2:3 Invalid `else` statement"},
                 "(keyword \"switch\" +end (identifier \"g\") (keyword \"case\" (operator \",\") (body "
                 "(operator \"call\" (identifier \"print\") (operator \"arguments\" (identifier \"g\"))))))\n"
                 "(local (identifier \"int32\") (identifier \"k\") (integral 1))\n"},
        TypedRow{"method f()\n  if a\n    switch g\n      x = 1\n    end\n  end\nend\n", "",
                 {"5 4:7 Invalid `else` statement"},
                 "(keyword \"method\" +end (identifier \"f\") (operator \"arguments\") (body (keyword \"if\" +end "
                 "(identifier \"a\") (body (keyword \"switch\" +end (identifier \"g\") (keyword \"case\" "
                 "(operator \",\") (body (operator \"=\" (identifier \"x\") (integral 1)))))))))\n"},
        // When a block around it would miss its `end`, the `end` stays the blocks'.
        TypedRow{"method f()\n  if a\n    switch g\n      x = 1\n    end\nend\n",
                 "method f()\n  if a\n    switch g\n    end\n      x = 1\n    end\nend\n",
                 {"5 4:7 Invalid `else` statement"}},
        // A stray directive set aside in the branch before it, whose lines pass 3 sets aside too.
        TypedRow{"#if true\nx = 1\n#else\nmethod f()\n#else\nz = 3\n#end\n", "#if true\nx = 1\n#end\n",
                 {"5 5:1 Keyword `#end` expected"}},
        // Two names presumed at one place: the warning once.
        TypedRow{"instance \n", "instance \nend\n",
                 {"4 1:10 Identifier presumed", "5 1:10 Keyword `end` expected at the end of file"}},
        // Literals being typed: a string, a character literal or a block comment left open runs to
        // the end of the file, which ends the blocks open there; a malformed number is a number.
        TypedRow{"method m()\n  string s = \"hel\n  x = 1\nend\n",
                 "method m()\n  string s = \"hel\n  x = 1\nend\n\"\nend\n",
                 {"5 5:1 Unfinished string", "5 5:1 Keyword `end` expected at the end of file"}},
        TypedRow{"print(\"abc", "", {"5 1:11 Unfinished string", "5 1:11 Right parentheses ')' or comma ',' expected"}},
        TypedRow{"method m()\n  int32 q = 'a", "method m()\n  int32 q = 'a'\nend\n",
                 {"5 2:15 Unfinished string", "5 2:15 Keyword `end` expected at the end of file"}},
        TypedRow{"#include \"src/", "#include \"src/\"\n", {"5 1:15 Unfinished string"}},
        TypedRow{"x = 1\n/* note\ny = 2\n", "x = 1\n", {"5 2:1 Unfinished multiline comment"}},
        TypedRow{"method m()\n  s = \"a\\", "method m()\n  s = \"a\\\\\"\nend\n",
                 {"5 2:10 Invalid escape sequence in string", "5 2:10 Keyword `end` expected at the end of file"}},
        TypedRow{"method m()\n  x = 0x\n  y = 0b\n  z = 012\nend\n", "method m()\n  x = 0\n  y = 0\n  z = 12\nend\n",
                 {"5 2:9 Invalid hexadeximal number", "5 3:9 Invalid binary number", "5 4:8 Invalid decimal number"}},
        TypedRow{"method m()\n  x = 1e\n  y = 1e-\nend\n", "method m()\n  x = 1.0\n  y = 1.0\nend\n",
                 {"5 2:9 Invalid floating point number: exponent part expected",
                  "5 3:9 Invalid floating point number: exponent part expected"}},
        TypedRow{"x = 0x\ny = 1e\nz = \"abc", "x = 0\ny = 1.0\nz = \"abc\"\n",
                 {"5 1:7 Invalid hexadeximal number", "5 2:7 Invalid floating point number: exponent part expected",
                  "5 3:9 Unfinished string"}},
        TypedRow{"#if false\nx = \"abc\n#end\ny = 1\n", "#if false\n#end\n",
                 {"5 5:1 Unfinished string", "5 5:1 Keyword `#end` expected"}},
        TypedRow{"#if false\nx = 0x\n#end\ny = 1\n", "#if false\n#end\ny = 1\n", {"5 2:7 Invalid hexadeximal number"}},
        TypedRow{"method m()\r\n  s = \"hel\r\n  x = 1\r\nend\r\n",
                 "method m()\r\n  s = \"hel\r\n  x = 1\r\nend\r\n\"\r\nend\r\n",
                 {"5 5:1 Unfinished string", "5 5:1 Keyword `end` expected at the end of file"}},
        TypedRow{"x = 1 @\ny = 2\n", "x = 1\ny = 2\n", {"5 1:7 Unexpected token"}},
        TypedRow{"#\nx = 1\n", "x = 1\n", {"5 1:1 Unexpected token"}},
        // What the AST processor cannot take is left out as the statement it stands in.
        TypedRow{"#info\nx = 1\n", "x = 1\n",
                 {"4 1:6 Identifier presumed", "5 1:6 Compile-time constant is not of string type"}},
        TypedRow{"#info 42\nx = 1\n", "x = 1\n", {"5 1:7 Compile-time constant is not of string type"}},
        TypedRow{"x = #foo\ny = 1\n", "y = 1\n", {"5 1:5 Unknown compile-time constant '#foo'"}},
        TypedRow{"if true\n  x = #foo\n  y = 1\nend\n", "if true\n  y = 1\nend\n",
                 {"5 2:7 Unknown compile-time constant '#foo'"}}),
    testing_support::NameBy(&TypedRow::source));

// A statement that the AST processor cannot take is set aside as a line that does not pack is:
// its lexemes are marked skipped, and the statements beside it keep theirs unmarked.
TEST(ParseFile, AStatementTheProcessorCannotTakeIsSkipped) {
    for (const char* text : {"#info 42\nx = 1\n", "x = #foo\ny = 1\n", "#info\nx = 1\n"}) {
        const Parsed parsed = parseRecovering(text);
        ASSERT_TRUE(parsed.file) << text;
        size_t skipped = 0;
        for (TokenPtr token = parsed.file->next().lock(); token; token = token->next().lock()) {
            if (token->kind == compiler::TokenKind::Whitespace || token->kind == compiler::TokenKind::NewLine)
                continue;
            EXPECT_EQ(token->skipped, token->position.line() == 1) << text << ": " << token->text();
            skipped += token->skipped ? 1 : 0;
        }
        EXPECT_GT(skipped, 0u) << text;
    }
}

// The parse fuzzer's seeds, the texts that once broke the parse among them: each, and each of its
// beginnings as it is typed, parsed as the language server parses it, holds every token in one
// place (the helper checks) and reports each finding once.
TEST(ParseFile, EveryBeginningOfTheParseCorpusHoldsEachTokenOnceAndReportsEachFindingOnce) {
    const std::filesystem::path corpus = std::filesystem::path(KESTRO_TEST_DATA_DIR) / ".." / ".." / "fuzz" /
                                         "corpus" / "parse_file";
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ++inputs;
        for (size_t cut = 1; cut <= text.size(); ++cut) {
            const Parsed parsed = parseRecovering(text.substr(0, cut));
            const std::vector<std::string> reports = testing_support::reportLines(parsed.diagnostics);
            const std::set<std::string> distinct(reports.begin(), reports.end());
            EXPECT_EQ(distinct.size(), reports.size())
                << entry.path().filename() << " cut at " << cut << ": " << ::testing::PrintToString(reports);
        }
    }
    EXPECT_GT(inputs, 100u);
}

// Past the nesting limit the parse ends as it does without recovery: a limit is no typing error.
TEST(ParseFile, RecoveringFromErrorsStillStopsAtTheNestingLimit) {
    const Parsed parsed = parseRecovering("x = " + std::string(100000, '(') + "\nmethod m()\n");
    EXPECT_FALSE(parsed.file);
    ASSERT_EQ(parsed.diagnostics.size(), 1u);
    EXPECT_EQ(parsed.diagnostics[0].message, "Expression contains too many nested expressions");
}

// --- the stop of the pool's work: a parse that nobody will read ends within a few thousand
// lexemes, whichever pass runs ---

std::string manyLines(size_t lines) {
    std::string text;
    for (size_t line = 0; line < lines; ++line) text += "x" + std::to_string(line % 97) + " = 1 + 2\n";
    return text;
}

// Also where no arena holds the tokens (an arena looks at the stop with each chunk it takes).
TEST(ParseFile, TheTokenizerStopsWithThePoolsWork) {
    const std::string text = manyLines(50000);
    support::ThreadPoolManager pool;
    pool.requestStop();
    for (const bool recover : {false, true}) {
        EXPECT_THROW(compiler::tokenizeFile("s.k", text, nullptr, recover), compiler::ParseStopped) << recover;
    }
}

// The stop is asked for as pass 1 folds the condition at the file's start: pass 1 ends there,
// before the many lines after it, which it passes on without making a node.
class StopWhenFolding final : public compiler::ConditionFolder {
public:
    explicit StopWhenFolding(support::ThreadPoolManager& pool) : m_pool(pool) {}
    TokenPtr fold(const TokenPtr& expression) override {
        m_pool.requestStop();
        return std::make_shared<Token>(Token::LiteralTag{}, true, expression);
    }

private:
    support::ThreadPoolManager& m_pool;
};

TEST(ParseFile, PassOneStopsWithThePoolsWork) {
    support::ThreadPoolManager pool;
    StopWhenFolding folder(pool);
    compiler::ParseOptions options;
    options.conditionFolder = &folder;
    options.recoverFromErrors = true;
    int stage = 0;
    options.stage = &stage;
    EXPECT_THROW(compiler::parseFile("s.k", "#if true\n#end\n" + manyLines(50000), options), compiler::ParseStopped);
    // The tokenizer had ended; pass 1 had not.
    EXPECT_EQ(stage, 1);
}

TEST(ParseFile, TheASTProcessorsWalkStopsWithThePoolsWork) {
    const TokenPtr file = compiler::parseFile("s.k", manyLines(50000));
    ASSERT_TRUE(file);
    support::ThreadPoolManager pool;
    pool.requestStop();
    EXPECT_THROW(compiler::AST_Processor(nullptr).checkFile(file), compiler::ParseStopped);
}

// Deep nesting ends with the nesting error instead of exhausting the stack.
TEST(ParseFile, DeeplyNestedSourceIsAnErrorNotACrash) {
    const std::string parens = "x = " + std::string(100000, '(') + "\n";
    std::string ifsText;
    for (int i = 0; i < 100000; ++i) ifsText += "if x\n";
    const std::string ifs = ifsText;
    std::string unaryText = "x = ";
    for (int i = 0; i < 100000; ++i) unaryText += "- ";
    const std::string unary = unaryText + "1\n";
    for (const std::string* source : {&parens, &ifs, &unary}) {
        const Parsed parsed = parse(*source);
        EXPECT_FALSE(parsed.file);
        ASSERT_EQ(parsed.diagnostics.size(), 1u);
        EXPECT_EQ(parsed.diagnostics[0].message, "Expression contains too many nested expressions");
        EXPECT_EQ(parsed.diagnostics[0].level, 5u);
    }
}

// --- compile-time conditions evaluated by the AST processor ---

// Whether an identifier of that name is in the file's tree (children only: parked branches and
// directives are in the noise).
bool inTree(const TokenPtr& token, const std::string& name) {
    if (token->kind == TokenKind::Identifier && token->text() == name) return true;
    for (const TokenPtr& child : token->children) {
        if (inTree(child, name)) return true;
    }
    return false;
}

// Selects the compiler and platform rows for the life of the object, then the start-up rows.
class Profiles {
public:
    Profiles(const char* compilerName, const char* platformName) {
        compiler::selectCompiler(compilerName);
        compiler::selectPlatform(platformName);
    }
    ~Profiles() {
        compiler::selectCompiler("JIT");
        compiler::selectPlatform("");
    }
};

struct ConditionRow {
    const char* condition;
    const char* compilerName;
    const char* platformName;
    bool taken;  // whether the #if branch is active (otherwise the #else branch is)
};

class ParseFileConditions : public ::testing::TestWithParam<ConditionRow> {};

TEST_P(ParseFileConditions, AreFoldedByTheProcessor) {
    const ConditionRow& row = GetParam();
    const Profiles profiles(row.compilerName, row.platformName);
    const Parsed parsed = parse(std::string("#if ") + row.condition + "\nyes = 1\n#else\nno = 1\n#end\n");
    ASSERT_TRUE(parsed.file) << ::testing::PrintToString(parsed.diagnostics);
    EXPECT_TRUE(parsed.diagnostics.empty()) << ::testing::PrintToString(parsed.diagnostics);
    EXPECT_EQ(inTree(parsed.file, "yes"), row.taken) << row.condition;
    EXPECT_EQ(inTree(parsed.file, "no"), !row.taken) << row.condition;
    // The condition stays under the directive as a literal that keeps what it replaced.
    const TokenPtr condition = directives(parsed.file).at(0)->findRole("condition");
    ASSERT_TRUE(condition);
    EXPECT_TRUE(condition->isLiteral());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseFileConditions,
    ::testing::Values(ConditionRow{"#jit", "JIT", "", true}, ConditionRow{"#jit", "AOT", "", false},
                      ConditionRow{"#aot", "jit", "", true}, ConditionRow{"#osx && #desktop", "JIT", "osx", true},
                      ConditionRow{"#osx && #desktop", "JIT", "win32", false},
                      ConditionRow{"#linux", "JIT", "linux", false}, ConditionRow{"!#win32", "JIT", "", false},
                      ConditionRow{"#win32", "JIT", "linux", true},
                      ConditionRow{"1 + 1 == 2", "JIT", "", true}, ConditionRow{"2 * 3 == 7", "JIT", "", false},
                      ConditionRow{"\"x\"", "JIT", "", true}, ConditionRow{"\"\"", "JIT", "", false},
                      ConditionRow{"#line == 1", "JIT", "", true},
                      ConditionRow{"#file_name == \"f.k\"", "JIT", "", true}),
    testing_support::NameBy(&ConditionRow::condition, &ConditionRow::compilerName, &ConditionRow::platformName));

class ParseFileConditionErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ParseFileConditionErrors, EndTheFile) {
    const Parsed parsed = parse(GetParam().source);
    EXPECT_FALSE(parsed.file);
    ASSERT_FALSE(parsed.diagnostics.empty());
    EXPECT_EQ(parsed.diagnostics.back(), GetParam().diagnostic) << ::testing::PrintToString(parsed.diagnostics);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseFileConditionErrors,
    ::testing::Values(
        ErrorCase{"#if #foo\nx = 1\n#end\n", {5, "f.k", 1, 5, "Unknown compile-time constant '#foo'"}},
        ErrorCase{"#if 1 / 0\nx = 1\n#end\n", {5, "f.k", 1, 7, "Division by zero"}},
        ErrorCase{"#if a + 1\nx = 1\n#end\n", {5, "f.k", 1, 7, "Condition cannot be resolved at compile-time"}},
        // A constant of the object-model phase cannot decide a condition.
        ErrorCase{"#if #method_name\nx = 1\n#end\n",
                  {5, "f.k", 1, 5, "Compile-time condition does not evaluate to bool type"}}),
    testing_support::NameBy(&ErrorCase::source));

TEST(ParseFile, ALateConstantInAConditionIsReportedAsUnresolvedFirst) {
    const Parsed parsed = parse("#if #method_name\nx = 1\n#end\n");
    EXPECT_EQ(testing_support::reportLines(parsed.diagnostics),
              (std::vector<std::string>{"5 1:5 Unresolved compile-time constant '#method_name'",
                                        "5 1:5 Compile-time condition does not evaluate to bool type"}));
}

// --- the AST processor at the end of the sequence ---

// The first token found by a depth-first walk over the children that satisfies `predicate`.
TokenPtr findInTree(const TokenPtr& token, const std::function<bool(const TokenPtr&)>& predicate) {
    if (predicate(token)) return token;
    for (const TokenPtr& child : token->children) {
        if (TokenPtr found = findInTree(child, predicate)) return found;
    }
    return TokenPtr();
}

std::string dumpAssignment(const TokenPtr& file) {
    const TokenPtr assignment =
        findInTree(file, [](const TokenPtr& token) { return token->kind == TokenKind::Operator && token->text() == "="; });
    if (!assignment) return "no assignment";
    compiler::TokenDumpOptions options;
    options.noise = false;
    return compiler::dumpToken(*assignment, options);
}

TEST(ParseFile, ResolvesCompileTimeConstantsOfTheFile) {
    const std::string root = "/work/Game";
    const std::string start = "/work/Game/main.k";
    const compiler::AST_Processor::MinimalConstantResolver resolver(&root, &start);
    compiler::ParseOptions options;
    options.constantResolver = &resolver;
    struct Row {
        const char* source;
        const char* assignment;
    };
    const Row rows[] = {
        {"x = #file_name\n", "(operator \"=\" (identifier \"x\") (string \"f.k\" @synthetic original=(constant \"#file_name\")))"},
        {"x = #file_path\n",
         "(operator \"=\" (identifier \"x\") (string \"/work/Game/src/f.k\" @synthetic original=(constant \"#file_path\")))"},
        {"x = #start_dir_name\n",
         "(operator \"=\" (identifier \"x\") (string \"Game\" @synthetic original=(constant \"#start_dir_name\")))"},
        {"\n\nx = #line\n", "(operator \"=\" (identifier \"x\") (integral 3:i64 @synthetic original=(constant \"#line\")))"},
        // The start-up platform row: that of "win32".
        {"x = #windows_os\n", "(operator \"=\" (identifier \"x\") (bool true @synthetic original=(constant \"#windows_os\")))"},
        {"x = #win32\n", "(operator \"=\" (identifier \"x\") (bool true @synthetic original=(constant \"#win32\")))"},
    };
    for (const Row& row : rows) {
        testing_support::DiagnosticCapture capture;
        const TokenPtr file = compiler::parseFile("src/f.k", row.source, options);
        ASSERT_TRUE(file) << row.source;
        EXPECT_EQ(dumpAssignment(file), row.assignment);
        EXPECT_EQ(capture.count(), 0u);
    }
}

TEST(ParseFile, LeavesConstantsInsideMethodsAndLateConstantsAlone) {
    const Parsed parsed = parse("method m()\n  x = #line\n  y = #method_name\nend\nz = #method_name\n");
    ASSERT_TRUE(parsed.file);
    EXPECT_TRUE(parsed.diagnostics.empty()) << ::testing::PrintToString(parsed.diagnostics);
    const TokenPtr method = findInTree(parsed.file, [](const TokenPtr& token) { return token->isKeyword(KeywordId::Method); });
    ASSERT_TRUE(method);
    EXPECT_TRUE(findInTree(method, [](const TokenPtr& token) {
        return token->kind == TokenKind::CompileTimeConstant && token->valueText() == "#line";
    }));
    EXPECT_TRUE(findInTree(parsed.file, [](const TokenPtr& token) {
        return token->kind == TokenKind::CompileTimeConstant && token->valueText() == "#method_name" &&
               !token->parent.lock()->parent.lock()->isKeyword(KeywordId::Method);
    }));
}

TEST(ParseFile, ReportsTheMessageDirectives) {
    struct Row {
        const char* source;
        bool kept;  // whether the file survives
        std::vector<std::string> reports;
    };
    const Row rows[] = {
        {"#info \"Hello\"\nx = 1\n", true, {"3 1:1 Custom script info: \"Hello\""}},
        {"x = 1\n#warning #file_name\n", true, {"4 2:1 Custom script warning: \"f.k\""}},
        {"#error \"stop\"\n", true, {"5 1:1 Custom script error: \"stop\""}},
        {"#error 42\n", false, {"5 1:8 Compile-time constant is not of string type"}},
        // An unknown constant stops the file before the directives are reported.
        {"#info \"a\"\nx = #foo\n", false, {"5 2:5 Unknown compile-time constant '#foo'"}},
    };
    for (const Row& row : rows) {
        const Parsed parsed = parse(row.source);
        EXPECT_EQ(bool(parsed.file), row.kept) << row.source;
        EXPECT_EQ(testing_support::reportLines(parsed.diagnostics), row.reports) << row.source;
        if (!parsed.file) continue;
        // The directive left the tree for its parent's noise.
        EXPECT_FALSE(findInTree(parsed.file, [](const TokenPtr& token) { return token->kind == TokenKind::Keyword; }));
        bool inNoise = false;
        for (const TokenPtr& token : parsed.file->noise) inNoise = inNoise || token->kind == TokenKind::Keyword;
        EXPECT_TRUE(inNoise) << row.source;
    }
}

std::string nestedIfs(size_t depth, const std::string& inner) {
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += "if x\n";
    text += inner;
    for (size_t i = 0; i < depth; ++i) text += "end\n";
    return text;
}

TEST(ParseFile, TheDepthCheckComesBeforeTheConstants) {
    // Each `if` block is two tree levels, an assignment one more and a unary minus one more: with
    // 126 blocks the constant of "y = -#foo" is at level 255, with 127 blocks that of "y = #foo"
    // is at level 256, one too deep.
    {
        testing_support::LogCapture log;
        const Parsed parsed = parse(nestedIfs(126, "y = -#foo\n"));
        EXPECT_FALSE(parsed.file);
        EXPECT_EQ(testing_support::reportLines(parsed.diagnostics),
                  std::vector<std::string>{"5 127:6 Unknown compile-time constant '#foo'"});
        EXPECT_EQ(log.count(), 0u);
    }
    {
        testing_support::LogCapture log;
        const Parsed parsed = parse(nestedIfs(127, "y = #foo\n"));
        EXPECT_FALSE(parsed.file);
        // Only the log record: no diagnostic, and the constants were never looked at.
        EXPECT_TRUE(parsed.diagnostics.empty()) << ::testing::PrintToString(parsed.diagnostics);
        EXPECT_EQ(log.texts(), std::vector<std::string>{"Expression contains too many nested expressions"});
    }
}

}  // namespace
