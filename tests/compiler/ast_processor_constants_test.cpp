// Compile-time constants: each constant's value, the platform and compiler rows they read, the
// late constants of the object-model phase, deprecation warnings, unknown constants and the
// replacement of a token by a literal.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "common/param_name.h"
#include "compiler/ast_processor.h"
#include "compiler/compile_profiles.h"
#include "compiler/compiler_errors.h"
#include "compiler/tokenizer.h"
#include "compiler/token.h"
#include "core/list.h"
#include "kestro_program_options.h"

namespace {

using compiler::AST_Processor;
using compiler::KeywordId;
using compiler::Token;
using compiler::TokenKind;
using compiler::TokenPtr;
using testing_support::CapturedDiagnostic;

// Builds the token by hand, without the tokenizer. The spelling, with its leading "#", goes into
// both the value and the source text, so that a token the walk leaves alone still shows it through
// valueText(). The token has no parent until the caller appends it to one.
TokenPtr makeConstant(const std::string& text, uint64_t line = 1, uint64_t column = 1) {
    auto token = std::make_shared<Token>(Token::BareTag{}, TokenKind::CompileTimeConstant, TokenPtr());
    token->value = core::Var(text);
    token->sourceText = text;
    token->position.setLine(line);
    token->position.column = column;
    return token;
}

// The project texts of a test; the resolver reads them like the server's.
struct Project {
    // May be a Windows or a POSIX path and may end in a separator. Rows with no root test the
    // fallbacks of #project.
    std::string root;
    // Absolute or relative to the root. #start_file gives it back as written, "main.k" for
    // instance, while #start_file_path gives "/work/proj/main.k".
    std::string start;
};

// A resolver of the object-model phase: it knows one method of a class.
class MethodResolver final : public AST_Processor::MinimalConstantResolver {
public:
    // The base class receives pointers to the project's two strings, so the tests keep the Project
    // in a named local that is declared before the resolver and lives as long.
    explicit MethodResolver(const Project& project) : MinimalConstantResolver(&project.root, &project.start) {}
    std::string methodName() const override { return "draw"; }
    std::string methodSignature() const override { return "draw(int32 x)"; }
    std::string typeOf(const TokenPtr& token) const override { return "Box@" + std::to_string(token->position.line()); }
};

// What a test looks at after a walk. The file token that was the constant's parent is local to
// resolve(), so tests read the token itself and not its surroundings.
struct Resolved {
    TokenPtr token;  // the token object that held the constant, as the tree now shows it
    std::vector<CapturedDiagnostic> diagnostics;
};

// Resolves one constant placed in a file at `path`, starting the walk at the file token.
Resolved resolve(const std::string& text, const std::string& path, const AST_Processor& processor,
                 uint64_t line = 1) {
    // Must exist before the walk starts, because the warnings are reported while the constants are
    // being resolved.
    testing_support::DiagnosticCapture capture;
    // The path on the file token is the source of #file, #dir and their relatives, and it is also
    // the path that the expected diagnostics name.
    auto file = std::make_shared<Token>(Token::FileTag{}, path);
    // Column 5 is fixed here, and the expected diagnostics of the callers repeat it.
    TokenPtr constant = makeConstant(text, line, 5);
    file->appendChild(constant);
    processor.resolveCTConstants(file);
    // Compares pointers: the walk turns the token object itself into the literal instead of
    // putting a new object in its place. That is why the pointer made above can be returned as the
    // result.
    EXPECT_EQ(file->children.front(), constant) << "the resolved token keeps its place";
    return {constant, capture.captured()};
}

// Leaves the processor's second argument at its default, which is the per-file mode; the
// object-model phase passes true. With the default path, #dir_name gives "src".
Resolved resolvePerFile(const std::string& text, const std::string& path = "/work/proj/src/a.k",
                        const Project& project = {"/work/proj", "/work/proj/main.k"}) {
    // A named local, because the processor is given its address and uses it during the walk.
    const AST_Processor::MinimalConstantResolver resolver(&project.root, &project.start);
    return resolve(text, path, AST_Processor(&resolver));
}

// --- platform and compiler switches ---

struct PlatformRow {
    // Passed to selectPlatform() as written. Case matters: "osx" selects its own row, but "OSX"
    // falls back to the default one.
    const char* setting;
    // The names expected to be true. A name of kPlatformConstants that is missing here is expected
    // to be false, not left unchecked.
    std::vector<std::string> trueConstants;
};

// Each row is checked against the whole list, so a switch that is wrongly true fails as well. For
// "android" four names must be true and the other seven false.
const char* const kPlatformConstants[] = {"#win32",   "#osx",    "#ios",        "#android", "#linux",   "#desktop",
                                          "#mobile", "#windows_os", "#unix_os", "#apple_os", "#linux_os"};

class PlatformConstantsTest : public testing::TestWithParam<PlatformRow> {
protected:
    // The selected platform outlives a test, so it is set back to the default row here. gtest
    // calls TearDown also after a failed ASSERT has ended the test body early.
    void TearDown() override { compiler::selectPlatform(""); }
};

TEST_P(PlatformConstantsTest, BecomeBooleanLiteralsOfTheSelectedRow) {
    const PlatformRow& row = GetParam();
    compiler::selectPlatform(row.setting);
    for (const char* name : kPlatformConstants) {
        const Resolved resolved = resolvePerFile(name);
        // Kind and type are asserted before the value is read, so that a token that stayed
        // unresolved ends the test here instead of being compared as a boolean.
        ASSERT_EQ(resolved.token->kind, TokenKind::BooleanLiteral) << name;
        ASSERT_EQ(resolved.token->value.type(), core::Var::Bool) << name;
        // The row holds std::string and the name is a char pointer, so the search compares text
        // and not addresses.
        const bool expected = std::find(row.trueConstants.begin(), row.trueConstants.end(), name) != row.trueConstants.end();
        EXPECT_EQ(resolved.token->value.toBool(), expected) << row.setting << " " << name;
        EXPECT_TRUE(resolved.diagnostics.empty());
    }
}

// The groups overlap: #unix_os is true for osx, ios and android, #apple_os for osx and ios, and
// #linux_os for android alone.
INSTANTIATE_TEST_SUITE_P(
    Settings, PlatformConstantsTest,
    testing::Values(PlatformRow{"win32", {"#win32", "#desktop", "#windows_os"}},
                    PlatformRow{"osx", {"#osx", "#desktop", "#unix_os", "#apple_os"}},
                    PlatformRow{"ios", {"#ios", "#mobile", "#unix_os", "#apple_os"}},
                    PlatformRow{"android", {"#android", "#mobile", "#unix_os", "#linux_os"}},
                    // Anything else, in any case, selects the default row, that of "win32": #linux is
                    // never true.
                    PlatformRow{"linux", {"#win32", "#desktop", "#windows_os"}},
                    PlatformRow{"OSX", {"#win32", "#desktop", "#windows_os"}},
                    PlatformRow{"Win32", {"#win32", "#desktop", "#windows_os"}},
                    PlatformRow{"", {"#win32", "#desktop", "#windows_os"}}),
    testing_support::NameBy(&PlatformRow::setting));

struct CompilerRow {
    const char* setting;  // null: no setting since the start
    // The expected value of #jit. #aot has no field of its own, because the test expects the
    // opposite value for it.
    bool jit;
};

class CompilerConstantsTest : public testing::TestWithParam<CompilerRow> {
protected:
    // "JIT" gives the same result as a setting that was never touched, so the row with a null
    // setting holds in whatever order the rows run.
    void TearDown() override { compiler::selectCompiler("JIT"); }
};

TEST_P(CompilerConstantsTest, BecomeBooleanLiteralsOfTheSelectedRow) {
    const CompilerRow& row = GetParam();
    // The null row skips the call and reads the selection already in place, which is either the
    // initial one or the one TearDown() put back.
    if (row.setting) compiler::selectCompiler(row.setting);
    const Resolved jit = resolvePerFile("#jit");
    const Resolved aot = resolvePerFile("#aot");
    ASSERT_EQ(jit.token->kind, TokenKind::BooleanLiteral);
    ASSERT_EQ(aot.token->kind, TokenKind::BooleanLiteral);
    EXPECT_EQ(jit.token->value.toBool(), row.jit);
    EXPECT_EQ(aot.token->value.toBool(), !row.jit);
}

// Only the exact spelling "JIT" makes #jit true. "jit" and the empty setting give the same result
// as "AOT", so the fallback here is not the initial setting.
INSTANTIATE_TEST_SUITE_P(Settings, CompilerConstantsTest,
                         testing::Values(CompilerRow{nullptr, true}, CompilerRow{"JIT", true},
                                         CompilerRow{"AOT", false}, CompilerRow{"jit", false},
                                         CompilerRow{"", false}),
                         testing_support::NameBy(&CompilerRow::setting));

// --- line, file and start-file constants ---

TEST(LineConstant, IsTheLineOfItsTokenAsInt64) {
    testing_support::DiagnosticCapture capture;
    const TokenPtr file = compiler::tokenizeFile("a.k", "\n\n\n\n\n\n  x = #line\n");
    ASSERT_TRUE(file);
    // A null resolver is enough for #line, whose value comes from the token's own position.
    AST_Processor(nullptr).resolveCTConstants(file);
    TokenPtr found;
    for (const TokenPtr& child : file->children) {
        // Replacement adds the role "original", so the role marks the resolved token wherever the
        // tokenizer has placed it among the file's children.
        if (child->findRole("original")) found = child;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->kind, TokenKind::IntegralLiteral);
    EXPECT_EQ(found->value.type(), core::Var::Int64);
    EXPECT_EQ(core::cast::to<int64_t>(found->value, false), 7);
    EXPECT_EQ(found->position.line(), 7u);
    EXPECT_TRUE(capture.captured().empty());
}

struct TextRow {
    const char* constant;
    const char* path;  // the file that holds the constant
    Project project;
    // Compared character by character, separators included: for E:\proj\src\a.k, #file keeps the
    // backslashes while #file_path has forward slashes.
    const char* value;
    const char* warning;  // the deprecation warning, or null
};

class TextConstantsTest : public testing::TestWithParam<TextRow> {};

// Covers the constants that give text. A row either names its one deprecation warning or expects
// silence, so an extra diagnostic fails the test too.
TEST_P(TextConstantsTest, BecomeStringLiterals) {
    const TextRow& row = GetParam();
    const Resolved resolved = resolvePerFile(row.constant, row.path, row.project);
    ASSERT_EQ(resolved.token->kind, TokenKind::StringLiteral) << row.constant;
    EXPECT_EQ(resolved.token->valueText(), row.value) << row.constant;
    if (row.warning) {
        // The count is asserted first because the next line reads element 0.
        ASSERT_EQ(resolved.diagnostics.size(), 1u);
        EXPECT_EQ(resolved.diagnostics[0], (CapturedDiagnostic{4, row.path, 1, 5, row.warning}));
    } else {
        EXPECT_TRUE(resolved.diagnostics.empty()) << testing::PrintToString(resolved.diagnostics);
    }
}

const Project kWindowsProject{"E:\\proj", "E:\\proj\\main.k"};
// The start file is relative on purpose, to show which constants return it as written and which
// make it absolute.
const Project kPosixProject{"/work/proj", "main.k"};

// Some values traced: "src/../lib/b.k" is joined to the root and its ".." collapsed, giving
// "/work/proj/lib/b.k". For #project, "/work/My.Game" ends in "My.Game", which becomes "my.game"
// and is cut to "my". The trailing separator of "/work/MyProj/" does not yield an empty name; the
// result is "myproj".
INSTANTIATE_TEST_SUITE_P(
    Constants, TextConstantsTest,
    testing::Values(
        // A Windows file under a Windows root: names split at either separator.
        TextRow{"#file", "E:\\proj\\src\\a.k", kWindowsProject, "E:\\proj\\src\\a.k", nullptr},
        TextRow{"#file_path", "E:\\proj\\src\\a.k", kWindowsProject, "E:/proj/src/a.k", nullptr},
        TextRow{"#file_name", "E:\\proj\\src\\a.k", kWindowsProject, "a.k", nullptr},
        TextRow{"#dir", "E:\\proj\\src\\a.k", kWindowsProject, "E:/proj/src", nullptr},
        TextRow{"#dir_name", "E:\\proj\\src\\a.k", kWindowsProject, "src", nullptr},
        TextRow{"#directory", "E:\\proj\\src\\a.k", kWindowsProject, "E:/proj/src",
                "Compile-time constant #directory is deprecated, use #dir instead"},
        TextRow{"#start_file", "E:\\proj\\src\\a.k", kWindowsProject, "E:\\proj\\main.k", nullptr},
        TextRow{"#start_file_path", "E:\\proj\\src\\a.k", kWindowsProject, "E:/proj/main.k", nullptr},
        TextRow{"#start_dir", "E:\\proj\\src\\a.k", kWindowsProject, "E:/proj", nullptr},
        TextRow{"#start_dir_name", "E:\\proj\\src\\a.k", kWindowsProject, "proj", nullptr},
        // Relative names are made absolute against the project root.
        TextRow{"#file", "src/b.k", kPosixProject, "src/b.k", nullptr},
        TextRow{"#file_path", "src/../lib/b.k", kPosixProject, "/work/proj/lib/b.k", nullptr},
        TextRow{"#dir", "src/b.k", kPosixProject, "/work/proj/src", nullptr},
        TextRow{"#dir_name", "/work/proj/b.k", kPosixProject, "proj", nullptr},
        TextRow{"#start_file", "src/b.k", kPosixProject, "main.k", nullptr},
        TextRow{"#start_file_path", "src/b.k", kPosixProject, "/work/proj/main.k", nullptr},
        TextRow{"#start_dir_name", "src/b.k", kPosixProject, "proj", nullptr},
        // #project names the project root in lower case, cut before its last ".".
        TextRow{"#project", "/work/My.Game/src/b.k", Project{"/work/My.Game", "/work/My.Game/main.k"}, "my",
                "Compile-time constant #project is deprecated, use #start_dir_name instead"},
        TextRow{"#project", "src/b.k", Project{"/work/MyProj/", "main.k"}, "myproj",
                "Compile-time constant #project is deprecated, use #start_dir_name instead"},
        // Without a root: the start file's directory, then the file's own; never the working directory.
        TextRow{"#project", "/x/Lib/b.k", Project{"", "/home/u/Game/main.k"}, "game",
                "Compile-time constant #project is deprecated, use #start_dir_name instead"},
        TextRow{"#project", "/x/Lib/b.k", Project{"", ""}, "lib",
                "Compile-time constant #project is deprecated, use #start_dir_name instead"}),
    testing_support::NameBy(&TextRow::constant, &TextRow::path, &TextRow::value));

TEST(IntrusiveTracingLevel, IsTheSettingAsInt64) {
    ProgramOptions& options = *ProgramOptions::instance();
    const uint32_t saved = options.intrusiveCallStackTracingLevel;
    // The largest 32-bit value shows that the setting is widened as unsigned: 0xFFFFFFFF must
    // become 4294967295 and not -1.
    for (const uint32_t level : {0u, 2u, 0xFFFFFFFFu}) {
        options.intrusiveCallStackTracingLevel = level;
        const Resolved resolved = resolvePerFile("#intrusive_call_stack_tracing_level");
        ASSERT_EQ(resolved.token->kind, TokenKind::IntegralLiteral);
        ASSERT_EQ(resolved.token->value.type(), core::Var::Int64);
        EXPECT_EQ(core::cast::to<int64_t>(resolved.token->value, false), int64_t(level));
    }
    options.intrusiveCallStackTracingLevel = saved;
}

// --- late constants ---

struct LateRow {
    const char* constant;
    const char* value;  // in the object-model phase
    // The deprecation warning expected in the object-model phase, or null for none. The per-file
    // mode must stay silent in either case.
    const char* warning;
};

class LateConstantsTest : public testing::TestWithParam<LateRow> {};

// In the per-file mode a late constant is neither resolved nor treated as unknown. It stays as it
// is, without a diagnostic, so that the later phase, which knows the method and the type, can
// still find it.
TEST_P(LateConstantsTest, StayInThePerFileModeAndResolveInFullMode) {
    const LateRow& row = GetParam();
    // The two modes work on separate tokens, since resolving changes a token in place.
    const Resolved early = resolvePerFile(row.constant);
    EXPECT_EQ(early.token->kind, TokenKind::CompileTimeConstant);
    EXPECT_EQ(early.token->valueText(), row.constant);
    EXPECT_TRUE(early.diagnostics.empty());

    const Project project{"/work/proj", "main.k"};
    const MethodResolver resolver(project);
    const Resolved full = resolve(row.constant, "/work/proj/a.k", AST_Processor(&resolver, true), 12);
    ASSERT_EQ(full.token->kind, TokenKind::StringLiteral);
    EXPECT_EQ(full.token->valueText(), row.value);
    if (row.warning) {
        EXPECT_EQ(full.diagnostics, (std::vector<CapturedDiagnostic>{{4, "/work/proj/a.k", 12, 5, row.warning}}));
    } else {
        EXPECT_TRUE(full.diagnostics.empty());
    }
}

// #method and #method_name both read the resolver's methodName() and give "draw"; only the first
// one warns.
INSTANTIATE_TEST_SUITE_P(Constants, LateConstantsTest,
                         testing::Values(LateRow{"#method", "draw",
                                                 "Compile-time constant #method is deprecated, use #method_name instead"},
                                         LateRow{"#method_name", "draw", nullptr},
                                         LateRow{"#method_signature", "draw(int32 x)", nullptr},
                                         // typeOf is given the constant's own token.
                                         LateRow{"#type_of", "Box@12", nullptr}),
                         testing_support::NameBy(&LateRow::constant));

// The full mode adds the late constants to the early ones and does not replace them, so a constant
// that is first met in that phase is still resolved.
TEST(EarlyConstantsInFullMode, AreResolvedToo) {
    const Project project{"/work/proj", "main.k"};
    const MethodResolver resolver(project);
    const Resolved resolved = resolve("#file_name", "/work/proj/a.k", AST_Processor(&resolver, true));
    ASSERT_EQ(resolved.token->kind, TokenKind::StringLiteral);
    EXPECT_EQ(resolved.token->valueText(), "a.k");
}

// --- the walk ---

TEST(ResolveWalk, KeepsTheFormerTokenAsRoleOriginal) {
    const Resolved resolved = resolvePerFile("#dir_name");
    // The object in the tree has become the literal, so its former state lives on in a second
    // token. That token keeps the old kind and spelling for whoever needs the source form.
    const TokenPtr original = resolved.token->findRole("original");
    ASSERT_TRUE(original);
    EXPECT_EQ(original->kind, TokenKind::CompileTimeConstant);
    EXPECT_EQ(original->valueText(), "#dir_name");
    EXPECT_EQ(resolved.token->position.line(), 1u);
    EXPECT_EQ(resolved.token->position.column, 5u);

    // Resolving again changes nothing: the literal is not looked at.
    testing_support::DiagnosticCapture capture;
    // Here the walk starts at the literal itself. The constant stored under "original" is a role
    // and not a child, so it is not resolved a second time.
    AST_Processor(nullptr).resolveCTConstants(resolved.token);
    EXPECT_EQ(resolved.token->findRole("original"), original);
    EXPECT_EQ(resolved.token->valueText(), "src");
}

// The declaration is skipped as a whole, unknown constants included. The skip depends on the token
// being the keyword, not on its text, and it applies only to declarations met on the way down.
TEST(ResolveWalk, PassesOverMethodDeclarationsBelowTheStart) {
    testing_support::DiagnosticCapture capture;
    auto file = std::make_shared<Token>(Token::FileTag{}, "/work/proj/a.k");
    auto method = std::make_shared<Token>(Token::KeywordTag{}, uint32_t(KeywordId::Method), TokenPtr());
    auto body = std::make_shared<Token>(Token::BareTag{}, TokenKind::Body, TokenPtr());
    // An identifier spelt "method" is not a declaration: the walk goes on below it.
    auto named = std::make_shared<Token>(Token::IdentifierTag{}, "method", TokenPtr());
    const TokenPtr inMethod = makeConstant("#win32");
    // Had the walk entered the method, this token would have raised an error. The silence checked
    // below therefore proves the skip.
    const TokenPtr unknownInMethod = makeConstant("#foo");
    const TokenPtr underName = makeConstant("#line");
    file->appendChild(method);
    method->appendChild(body);
    body->appendChild(inMethod);
    body->appendChild(unknownInMethod);
    file->appendChild(named);
    named->appendChild(underName);

    AST_Processor(nullptr).resolveCTConstants(file);
    EXPECT_EQ(inMethod->kind, TokenKind::CompileTimeConstant);
    EXPECT_EQ(unknownInMethod->kind, TokenKind::CompileTimeConstant);
    EXPECT_EQ(underName->kind, TokenKind::IntegralLiteral);
    EXPECT_TRUE(capture.captured().empty());

    // A walk that starts inside the declaration resolves what is there.
    body->popChild();
    AST_Processor(nullptr).resolveCTConstants(body);
    EXPECT_EQ(inMethod->kind, TokenKind::BooleanLiteral);
}

// Both tokens are spelt "#foo", which the walk would report and throw on if it reached them. No
// exception and no diagnostic thus mean that neither was visited.
TEST(ResolveWalk, VisitsChildrenOnlyNotNoiseOrRoles) {
    testing_support::DiagnosticCapture capture;
    auto file = std::make_shared<Token>(Token::FileTag{}, "a.k");
    const TokenPtr inNoise = makeConstant("#foo");
    const TokenPtr inRole = makeConstant("#foo");
    file->appendNoise(inNoise);
    file->setRole("condition", inRole);
    EXPECT_NO_THROW(AST_Processor(nullptr).resolveCTConstants(file));
    EXPECT_TRUE(capture.captured().empty());
}

// An unknown constant does two things: it is reported as a diagnostic and it throws. What comes
// after it in the file is not looked at.
TEST(ResolveWalk, UnknownConstantIsAnErrorThatStopsTheWalk) {
    testing_support::DiagnosticCapture capture;
    auto file = std::make_shared<Token>(Token::FileTag{}, "/work/proj/a.k");
    const TokenPtr unknown = makeConstant("#foo", 3, 9);
    const TokenPtr after = makeConstant("#line", 4, 1);
    file->appendChild(unknown);
    file->appendChild(after);
    EXPECT_THROW(AST_Processor(nullptr).resolveCTConstants(file), compiler::CompilerError);
    // Level 5 is the error level, and 3:9 is the position of the unknown token itself.
    EXPECT_EQ(capture.captured(), (std::vector<CapturedDiagnostic>{
                                      {5, "/work/proj/a.k", 3, 9, "Unknown compile-time constant '#foo'"}}));
    // #line needs no resolver and would have become an integer, so its unchanged kind shows that
    // the walk had ended.
    EXPECT_EQ(after->kind, TokenKind::CompileTimeConstant);
}

// "#win32" is a known constant, so only the upper case makes this one unknown.
TEST(ResolveWalk, ConstantsAreCaseSensitive) {
    testing_support::DiagnosticCapture capture;
    auto file = std::make_shared<Token>(Token::FileTag{}, "a.k");
    file->appendChild(makeConstant("#WIN32"));
    EXPECT_THROW(AST_Processor(nullptr).resolveCTConstants(file), compiler::CompilerError);
    EXPECT_EQ(capture.messages(), std::vector<std::string>{"Unknown compile-time constant '#WIN32'"});
}

// --- replaceWithLiteral ---

struct LiteralRow {
    core::Var value;
    uint32_t kind;  // the literal's kind; TokenKind::CompileTimeConstant when refused
};

class ReplaceWithLiteralTest : public testing::TestWithParam<LiteralRow> {};

// Calls the replacement directly, without a walk. The spelling "#x" is no obstacle, because only
// the given value decides about the literal.
TEST_P(ReplaceWithLiteralTest, MakesTheLiteralOfTheValuesType) {
    const LiteralRow& row = GetParam();
    auto parent = std::make_shared<Token>(Token::FileTag{}, "a.k");
    const TokenPtr token = makeConstant("#x", 2, 4);
    // A child is added so that the test can follow where the subtree goes when the token changes.
    auto child = std::make_shared<Token>(Token::IdentifierTag{}, "inner", TokenPtr());
    token->appendChild(child);
    parent->appendChild(token);
    const bool accepted = compiler::replaceWithLiteral(token, row.value);
    // In a row, the kind CompileTimeConstant stands for refusal. The check of the kind that
    // follows then also proves that a refused token was left unchanged.
    EXPECT_EQ(accepted, row.kind != TokenKind::CompileTimeConstant);
    EXPECT_EQ(token->kind, row.kind);
    EXPECT_EQ(parent->children.front(), token);
    // A refusal must not leave a half-made change: no "original" role is added and the child stays
    // where it was.
    if (!accepted) {
        EXPECT_FALSE(token->findRole("original"));
        EXPECT_EQ(token->children.size(), 1u);
        return;
    }
    // The exact value type is kept, and the former token keeps its subtree under "original".
    EXPECT_EQ(token->value.type(), row.value.type());
    EXPECT_TRUE(token->value == row.value);
    EXPECT_TRUE(token->children.empty());
    EXPECT_EQ(token->position.line(), 2u);
    EXPECT_EQ(token->position.column, 4u);
    const TokenPtr original = token->findRole("original");
    ASSERT_TRUE(original);
    EXPECT_EQ(original->kind, TokenKind::CompileTimeConstant);
    ASSERT_EQ(original->children.size(), 1u);
    // The very same child object has moved to the original; it was not copied.
    EXPECT_EQ(original->children.front(), child);
}

// Several values lie outside the range of a narrower or differently signed type:
// 18000000000000000000 does not fit int64 and -9000000000 does not fit int32. A conversion on the
// way would therefore show up in the comparison. A null value and a list have no literal form and
// are refused.
INSTANTIATE_TEST_SUITE_P(
    Values, ReplaceWithLiteralTest,
    testing::Values(LiteralRow{core::Var(true), TokenKind::BooleanLiteral},
                    LiteralRow{core::Var(uint8_t(200)), TokenKind::IntegralLiteral},
                    LiteralRow{core::Var(int8_t(-3)), TokenKind::IntegralLiteral},
                    LiteralRow{core::Var(uint16_t(60000)), TokenKind::IntegralLiteral},
                    LiteralRow{core::Var(int16_t(-300)), TokenKind::IntegralLiteral},
                    LiteralRow{core::Var(uint32_t(4000000000u)), TokenKind::IntegralLiteral},
                    LiteralRow{core::Var(int32_t(-5)), TokenKind::IntegralLiteral},
                    LiteralRow{core::Var(uint64_t(18000000000000000000ull)), TokenKind::IntegralLiteral},
                    LiteralRow{core::Var(int64_t(-9000000000)), TokenKind::IntegralLiteral},
                    LiteralRow{core::Var(1.5f), TokenKind::FloatingPointLiteral},
                    LiteralRow{core::Var(-2.25), TokenKind::FloatingPointLiteral},
                    LiteralRow{core::Var("text"), TokenKind::StringLiteral},
                    LiteralRow{core::Var(), TokenKind::CompileTimeConstant},
                    LiteralRow{core::Var(core::List()), TokenKind::CompileTimeConstant}),
    testing_support::NameBy(&LiteralRow::value));

}  // namespace
