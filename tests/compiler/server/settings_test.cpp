// The workspace settings of the editor: compiler and platform selection, the start file and the
// project root that follows from it, and when a settings change asks for a refresh and a reparse.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "compiler/compile_profiles.h"
#include "compiler/server/provider/provider_test_support.h"
#include "compiler/server/server.h"
#include "compiler/server/server_test_access.h"
#include "support/file_utils.h"

namespace {

using compiler::ServerTestAccess;
using testing_support::CapturedOutput;
using testing_support::json;

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        server.connectStreams(&input, &output);
        server.session().clientFacts().clientRefreshesSemanticTokens = true;
    }
    // The selections are process-wide: every test leaves the start selection behind.
    ~SettingsTest() override {
        compiler::selectCompiler("JIT");
        compiler::selectPlatform("");
    }

    void apply(const std::string& settings) { server.project().applySettings(json(settings)); }

    // The "workspace/semanticTokens/refresh" requests sent so far; each must be a bare request
    // with a fresh id whose answer nobody waits for.
    size_t refreshes() const {
        size_t count = 0;
        for (size_t i = 0; i < sent.texts.size(); ++i) {
            const core::Var message = json(sent.texts[i]);
            if (message.get(core::Var("method"), false).toString() != core::String("workspace/semanticTokens/refresh"))
                continue;
            EXPECT_FALSE(message.get(core::Var("params"), false).isValid()) << sent.texts[i];
            ++count;
        }
        EXPECT_EQ(sent.registrations.size(), count);
        for (const CapturedOutput::Registration& registration : sent.registrations) {
            EXPECT_EQ(registration.handler, nullptr);
            EXPECT_EQ(registration.mode, support::JSON::ReplyExpected::None);
            EXPECT_TRUE(std::holds_alternative<core::String>(registration.id));
        }
        return count;
    }

    std::istringstream input;
    std::ostringstream output;
    compiler::Server server;
    // Installed after the server's own output, so that it takes the messages while it lives.
    CapturedOutput sent;
};

// The eleven platform flags in the order of the constants "#win32" ... "#linux_os".
std::string flags(const compiler::PlatformProfile& p) {
    std::string text;
    for (const bool flag : {p.win32, p.osx, p.ios, p.android, p.linux, p.desktop, p.mobile, p.windowsOs, p.unixOs,
                            p.appleOs, p.linuxOs})
        text += flag ? '1' : '0';
    return text;
}

struct PlatformRow {
    const char* setting;  // the value of "platform" as JSON
    const char* flags;    // win32 osx ios android linux desktop mobile windows_os unix_os apple_os linux_os
};

const PlatformRow kPlatforms[] = {
    {R"("win32")", "10000101000"},   {R"("osx")", "01000100110"},     {R"("ios")", "00100010110"},
    {R"("android")", "00010010101"}, {R"("linux")", "10000101000"},   {R"("Win32")", "10000101000"},
    {R"("")", "10000101000"},        {R"("osx ")", "10000101000"},    {"true", "10000101000"},
    {"3", "10000101000"},
};

TEST_F(SettingsTest, PlatformTextsSelectExactRowsOnly) {
    for (const PlatformRow& row : kPlatforms) {
        compiler::selectPlatform("osx");  // a known different start, so every row is a real selection
        apply(std::string(R"({"simulate":{"platform":)") + row.setting + "}}");
        EXPECT_EQ(flags(compiler::platformProfile()), row.flags) << row.setting;
    }
}

struct CompilerRow {
    const char* setting;
    bool jit;
};

const CompilerRow kCompilers[] = {
    {R"("JIT")", true}, {R"("jit")", false}, {R"("")", false}, {R"("AOT")", false},
    {R"(" JIT")", false}, {"1", false}, {"null", false},
};

TEST_F(SettingsTest, OnlyTheExactTextJitSelectsTheJitCompiler) {
    for (const CompilerRow& row : kCompilers) {
        apply(std::string(R"({"simulate":{"compiler":)") + row.setting + "}}");
        EXPECT_EQ(compiler::compilerProfile().jit, row.jit) << row.setting;
        EXPECT_EQ(compiler::compilerProfile().aot, !row.jit) << row.setting;
    }
}

TEST_F(SettingsTest, ASelectionChangeRefreshesAndSchedulesOneReparse) {
    const uint64_t before = server.project().status().reparseRequests;
    // Both keys change: still one refresh and one reparse for the whole call.
    apply(R"({"simulate":{"compiler":"AOT","platform":"ios"}})");
    EXPECT_EQ(refreshes(), 1u);
    EXPECT_EQ(server.project().status().reparseRequests, before + 1);
    EXPECT_TRUE(compiler::compilerProfile().aot);
    EXPECT_TRUE(compiler::platformProfile().ios);

    // Only the later key changes: the unchanged earlier one does not hide it.
    apply(R"({"simulate":{"compiler":"AOT","platform":"android"}})");
    EXPECT_EQ(refreshes(), 2u);
    EXPECT_EQ(server.project().status().reparseRequests, before + 2);
    EXPECT_TRUE(compiler::platformProfile().android);
}

TEST_F(SettingsTest, AClientWithoutRefreshSupportGetsNoRefreshButTheReparse) {
    server.session().clientFacts().clientRefreshesSemanticTokens = false;
    const uint64_t before = server.project().status().reparseRequests;
    apply(R"({"simulate":{"platform":"ios"},"root":"/w/a.k"})");
    EXPECT_EQ(refreshes(), 0u);
    EXPECT_TRUE(sent.texts.empty());
    EXPECT_EQ(server.project().status().reparseRequests, before + 1);
    EXPECT_EQ(server.project().buildSettings().project.startFile, "/w/a.k");
}

TEST_F(SettingsTest, SameSettingsTwiceLogAgainAndChangeNothing) {
    server.project().setWorkspaceRoot("/w");
    const std::string settings = R"({"simulate":{"compiler":"jit","platform":"osx"},"root":"main.k"})";
    apply(settings);
    EXPECT_EQ(refreshes(), 1u);
    const uint64_t reparses = server.project().status().reparseRequests;
    server.project().analysis()->projectFileList() = {"/w/main.k", "/w/lib.k"};

    testing_support::LogCapture log;
    apply(settings);
    const std::vector<std::string> expected = {"Compiler set to \"jit\"", "Platform set to \"osx\"",
                                               "Root set to \"/w/main.k\"",
                                               "Project root: \"/w\", start file: \"main.k\""};
    std::vector<std::string> found;
    for (const testing_support::CapturedLine& line : log.lines()) {
        for (const std::string& text : expected)
            if (line.text.find(text) != std::string::npos)
                found.push_back(text + (line.level == core::Log::DEBUG ? " DEBUG" : line.level == core::Log::INFO ? " INFO" : " other"));
    }
    EXPECT_EQ(found, (std::vector<std::string>{expected[0] + " INFO", expected[1] + " INFO", expected[2] + " INFO",
                                               expected[3] + " DEBUG"}));
    EXPECT_EQ(refreshes(), 1u);
    EXPECT_EQ(server.project().status().reparseRequests, reparses);
    // No reparse comes to fill it again: the project keeps its files.
    EXPECT_EQ(server.project().analysis()->projectFileList(), (compiler::PathList{"/w/main.k", "/w/lib.k"}));
    EXPECT_EQ(server.project().buildSettings().project.startFile, "/w/main.k");
}

// The start file the project has, in each spelling an editor may send it: no change, so neither a
// refresh nor a reparse, and the project keeps its files for the commands that walk them.
TEST_F(SettingsTest, TheSameStartFileInAnySpellingKeepsTheProject) {
    server.project().setWorkspaceRoot("/w");
    apply(R"({"root":"file:///w/sub/main.k"})");
    const compiler::PathList files = {"/w/sub/main.k", "/w/sub/lib.k"};
    server.project().analysis()->projectFileList() = files;
    const uint64_t reparses = server.project().status().reparseRequests;
    for (const char* root : {"file:///w/sub/main.k", "file://localhost/w/sub/m%61in.k", "/w/sub/main.k",
                             "/w/sub/./main.k", "sub/main.k"}) {
        EXPECT_FALSE(server.project().setRoot(root)) << root;
        apply(std::string(R"({"root":")") + root + "\"}");
        EXPECT_EQ(server.project().buildSettings().project.startFile, "/w/sub/main.k") << root;
        EXPECT_EQ(server.project().analysis()->projectFileList(), files) << root;
    }
    EXPECT_EQ(refreshes(), 1u);
    EXPECT_EQ(server.project().status().reparseRequests, reparses);
    // Another start file is a new project: its files are not known before its reparse.
    EXPECT_TRUE(server.project().setRoot("lib.k"));
    EXPECT_TRUE(server.project().analysis()->projectFileList().empty());
}

// Editors send the whole section again whenever any setting changes: the relative value sent
// before still names the start file it named, in a subfolder though it is.
TEST_F(SettingsTest, TheSameRelativeValueAgainIsTheSameStartFile) {
    server.project().setWorkspaceRoot("/w");
    apply(R"({"root":"sub/main.k"})");
    EXPECT_EQ(server.project().buildSettings().project.startFile, "/w/sub/main.k");
    const compiler::PathList files = {"/w/sub/main.k"};
    server.project().analysis()->projectFileList() = files;
    const uint64_t reparses = server.project().status().reparseRequests;
    apply(R"({"root":"sub/main.k","simulate":{"platform":"ios"}})");
    EXPECT_EQ(server.project().buildSettings().project.startFile, "/w/sub/main.k");
    EXPECT_EQ(server.project().projectRootText(), "/w/sub");
    EXPECT_EQ(server.project().analysis()->projectFileList(), files);
    // Only the platform changed.
    EXPECT_EQ(server.project().status().reparseRequests, reparses + 1);
    EXPECT_EQ(refreshes(), 2u);
}

TEST_F(SettingsTest, ANewStartFileAloneRefreshesAndSchedulesAReparse) {
    server.project().setWorkspaceRoot("/w");
    EXPECT_EQ(server.project().buildSettings().project.startFile, "");  // nothing to parse before the first "root"
    const uint64_t before = server.project().status().reparseRequests;
    apply(R"({"root":"/w/a.k"})");
    EXPECT_EQ(refreshes(), 1u);
    EXPECT_EQ(server.project().status().reparseRequests, before + 1);
    EXPECT_EQ(server.project().buildSettings().project.startFile, "/w/a.k");
    // The same file named as a URI is no change.
    apply(R"({"root":"file:///w/a.k"})");
    EXPECT_EQ(refreshes(), 1u);
    EXPECT_EQ(server.project().status().reparseRequests, before + 1);
}

struct RootRow {
    const char* root;       // the "root" text
    const char* startFile;  // generic full path
    const char* directory;  // the project root afterwards
    const char* name;       // the start file's name
};

// Each row as read with the workspace folder "/w", whatever start file came before.
const RootRow kRoots[] = {
    {"sub/dir/main.k", "/w/sub/dir/main.k", "/w/sub/dir", "main.k"},
    {"main.k", "/w/main.k", "/w", "main.k"},
    {"", "/w/", "/w", "."},  // the folder itself, no regular file
    {"sub\\\\win\\\\main.k", "/w/sub/win/main.k", "/w/sub/win", "main.k"},
    {"./a/../b.k", "/w/b.k", "/w", "b.k"},
    {"/abs/p/m.k", "/abs/p/m.k", "/abs/p", "m.k"},
    {"file:///w/a%20b/m%23.k", "/w/a b/m#.k", "/w/a b", "m#.k"},
    {"file:///c%3A/proj/s.k", "c:/proj/s.k", "c:/proj", "s.k"},
    {"file://localhost/srv/x.k", "/srv/x.k", "/srv", "x.k"},
};

TEST(SettingsRoot, RootTextsAsUrisAndPaths) {
    for (const RootRow& row : kRoots) {
        compiler::Server server;
        std::istringstream input;
        std::ostringstream output;
        server.connectStreams(&input, &output);
        server.project().setWorkspaceRoot("/w");
        EXPECT_TRUE(server.project().setRoot(json(std::string("\"") + row.root + "\"").toString().toStdString())) << row.root;
        EXPECT_EQ(server.project().buildSettings().project.startFile, row.startFile) << row.root;
        EXPECT_EQ(server.project().projectRootText(), row.directory) << row.root;
        EXPECT_EQ(server.project().buildSettings().project.root, row.directory) << row.root;
        EXPECT_EQ(server.project().buildSettings().project.startFileName, row.name) << row.root;
    }
}

// A relative start file names a file of the workspace folder whatever start file came before (one
// in a subfolder, here): every row as from the workspace folder. Relative document URIs follow
// the project root.
TEST_F(SettingsTest, RelativeRootsResolveAgainstTheWorkspaceFolder) {
    server.project().setWorkspaceRoot("/w");
    EXPECT_EQ(server.project().uriToPath("lib/x.k"), "/w/lib/x.k");
    EXPECT_TRUE(server.project().setRoot("tools/tool.k"));
    EXPECT_EQ(server.project().projectRootText(), "/w/tools");
    EXPECT_EQ(server.project().uriToPath("lib/x.k"), "/w/tools/lib/x.k");
    for (const RootRow& row : kRoots) {
        EXPECT_TRUE(server.project().setRoot(json(std::string("\"") + row.root + "\"").toString().toStdString())) << row.root;
        EXPECT_EQ(server.project().buildSettings().project.startFile, row.startFile) << row.root;
        EXPECT_EQ(server.project().projectRootText(), row.directory) << row.root;
        EXPECT_TRUE(server.project().setRoot("tools/tool.k")) << row.root;
        EXPECT_EQ(server.project().buildSettings().project.startFile, "/w/tools/tool.k") << row.root;
    }
}

TEST_F(SettingsTest, WithoutWorkspaceFolderRelativeRootsFollowTheWorkingDirectory) {
    EXPECT_TRUE(server.project().setRoot("m.k"));
    EXPECT_EQ(server.project().buildSettings().project.startFile, fs::CurrentDirectory().toStdString() + "/m.k");
    EXPECT_EQ(server.project().projectRootText(), fs::CurrentDirectory().toStdString());
}

TEST_F(SettingsTest, KeysAtTheWrongLevelAndEmptySimulateChangeNothing) {
    server.project().setWorkspaceRoot("/w");
    const uint64_t before = server.project().status().reparseRequests;
    for (const char* settings : {R"({"simulate":{}})", R"({"simulate":5})", R"({"simulate":null})",
                                 R"({"compiler":"AOT","platform":"ios"})", R"({"simulate":{"root":"/w/x.k"}})",
                                 R"({"Root":"/w/x.k","other":1})"}) {
        apply(settings);
        EXPECT_TRUE(compiler::compilerProfile().jit) << settings;
        EXPECT_TRUE(compiler::platformProfile().win32) << settings;
        EXPECT_TRUE(compiler::platformProfile().windowsOs) << settings;
        EXPECT_EQ(server.project().buildSettings().project.startFile, "") << settings;
    }
    EXPECT_EQ(refreshes(), 0u);
    EXPECT_EQ(server.project().status().reparseRequests, before);
}

TEST_F(SettingsTest, SettingsThatAreNoMapAreIgnoredWithoutARecord) {
    server.project().setWorkspaceRoot("/w");
    const uint64_t before = server.project().status().reparseRequests;
    testing_support::LogCapture log;
    for (const char* settings : {"null", "[]", R"([{"root":"/w/x.k"}])", R"("root")", "7", "true"})
        apply(settings);
    EXPECT_EQ(log.count(), 0u);
    EXPECT_EQ(refreshes(), 0u);
    EXPECT_EQ(server.project().status().reparseRequests, before);
    EXPECT_EQ(server.project().buildSettings().project.startFile, "");
}

TEST_F(SettingsTest, TheWorkspaceRootLeavesStartFileAndFileListAlone) {
    server.project().setWorkspaceRoot("/w");
    server.project().setRoot("sub/a.k");
    server.project().analysis()->projectFileList() = {"/w/sub/a.k"};
    const uint64_t before = server.project().status().reparseRequests;
    testing_support::LogCapture log;
    server.project().setWorkspaceRoot("/other root");
    EXPECT_EQ(server.project().projectRootText(), "/other root");
    EXPECT_EQ(server.project().buildSettings().project.startFile, "/w/sub/a.k");
    EXPECT_EQ(server.project().buildSettings().project.startFileName, "a.k");
    EXPECT_EQ(server.project().analysis()->projectFileList().size(), 1u);
    server.project().setWorkspaceRoot("");
    EXPECT_EQ(server.project().projectRootText(), "");
    EXPECT_EQ(server.project().buildSettings().project.root, "");
    EXPECT_EQ(log.count(), 0u);
    EXPECT_EQ(server.project().status().reparseRequests, before);
}

}  // namespace
