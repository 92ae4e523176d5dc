// The parse of one file by the server: where its text comes from, how its includes are found and
// followed, and what is filed for a file whose parse fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/diagnostic_levels.h"
#include "compiler/parse_file.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/analysis_builder.h"
#include "compiler/server/project_on_disk.h"
#include "compiler/token.h"

namespace {

using testing_support::ProjectOnDisk;
using Diagnostic = ProgramOptions::Diagnostic;

class ParseOneFile : public ProjectOnDisk {
protected:
    // The path the last parse resolved a directive to, or "(none)".
    std::string includedPath(const compiler::TokenPtr& directive) {
        const std::string* path = server.project().analysis()->includedPath(*directive);
        return path ? *path : "(none)";
    }
};

TEST_F(ParseOneFile, CarriageReturnsLeaveTextsReadFromDiskUnlessTheClientIsVisualStudioCode) {
    struct Case {
        uint32_t visualStudioCode;
        std::string stored;
    };
    const Case cases[] = {{0, "x = 1\ny = 2\n"}, {1, "x = 1\r\ny = 2\r\n"}};
    for (const Case& c : cases) {
        const std::string path = write("crlf" + std::to_string(c.visualStudioCode) + ".k", "x = 1\r\ny = 2\r\n");
        server.session().clientFacts().clientIsVisualStudioCode = c.visualStudioCode;
        parse(path);
        EXPECT_EQ(server.project().documents().fileText(path), c.stored);
        ASSERT_TRUE(server.project().analysis()->projectFiles()[path]) << c.visualStudioCode;
    }
    EXPECT_TRUE(reports().empty());
}

// An emptied document is what the editor holds: it is parsed empty, and the disk is read only
// for a file without a stored text.
TEST_F(ParseOneFile, TextsFromTheEditorWinEvenWhenEmpty) {
    const std::string edited = write("edited.k", "this is not read\n");
    const std::string emptied = write("emptied.k", "z = 3\n");
    const std::string unread = write("unread.k", "w = 4\n");
    Access::storeText(server, edited, "x = 1\n");
    Access::storeText(server, emptied, "");
    parse(edited);
    parse(emptied);
    parse(unread);
    EXPECT_EQ(server.project().documents().fileText(edited), "x = 1\n");
    EXPECT_EQ(server.project().documents().fileText(emptied), "");
    EXPECT_EQ(server.project().documents().fileText(unread), "w = 4\n");
    ASSERT_TRUE(server.project().analysis()->projectFiles()[emptied]);
    EXPECT_TRUE(server.project().analysis()->projectFiles()[emptied]->children.empty() ||
                server.project().analysis()->projectFiles()[emptied]->nextSignificant() == nullptr);
    EXPECT_EQ(logged("Using cached content for \"" + edited + "\""), 1u);
    EXPECT_EQ(logged("Using cached content for \"" + emptied + "\""), 1u);
    EXPECT_EQ(logged("Loading \"" + emptied + "\" from disc"), 0u);
    EXPECT_EQ(logged("Loading \"" + unread + "\" from disc"), 1u);
    EXPECT_TRUE(reports().empty());
}

// A missing file and files that are no regular files (a device would never end, a folder holds
// no text) fail alike: one error at line 0, column 0 of the path, and no entry; each is held as a
// file not read, which the next report of it reads again.
TEST_F(ParseOneFile, AnUnreadableFileIsOneErrorAndLeavesNoEntry) {
    const std::string missing = folder.file("missing.k");
    const std::string directory = folder.make("folder.k");
    for (const std::string& path : {missing, std::string("/dev/zero"), directory}) {
        parse(path);
        EXPECT_EQ(server.project().analysis()->projectFiles().count(path), 0u) << path;
        EXPECT_EQ(server.project().analysis()->failedFiles().count(path), 0u) << path;
        EXPECT_EQ(server.project().documents().fileText(path), "") << path;
        EXPECT_TRUE(server.project().documents().isUnread(path)) << path;
    }
    const auto all = reports();
    ASSERT_EQ(all.size(), 3u);
    std::set<std::string> reported;
    for (const auto& report : all) {
        EXPECT_EQ(report.level, 5);
        EXPECT_EQ(report.line, 0u);
        EXPECT_EQ(report.column, 0u);
        EXPECT_NE(report.message.find(report.path), std::string::npos) << report.message;
        reported.insert(report.path);
    }
    EXPECT_EQ(reported, (std::set<std::string>{missing, "/dev/zero", directory}));
}

// A file beyond the size the server analyses, read from disk or held for the editor, is filed as an
// empty tree that takes no edit in place, with one warning on its first line that gives its size
// and the limit; a file of the limit's size is parsed. (The texts are one comment each, a lexeme
// of any size.)
TEST_F(ParseOneFile, AFileLargerThanTheServerAnalysesIsAnEmptyTreeWithAWarning) {
    constexpr size_t kLimit = compiler::AnalysisBuilder::kLargestAnalysedFile;
    const auto comment = [](size_t size) { return "//" + std::string(size - 2, 'x'); };
    const std::string onDisk = write("disk.k", comment(kLimit + 1));
    const std::string edited = folder.file("edited.k");
    Access::storeText(server, edited, comment(kLimit + 1000));
    const std::string atTheLimit = write("limit.k", comment(kLimit));
    for (const std::string& path : {onDisk, edited, atTheLimit}) parse(path);
    const auto& files = server.project().analysis()->projectFiles();
    for (const std::string& path : {onDisk, edited}) {
        ASSERT_TRUE(files.count(path) && files.at(path)) << path;
        EXPECT_TRUE(files.at(path)->children.empty() && !files.at(path)->next().lock()) << path;
        EXPECT_FALSE(server.project().analysis()->followsText(path)) << path;
    }
    ASSERT_TRUE(files.count(atTheLimit) && files.at(atTheLimit));
    ASSERT_TRUE(files.at(atTheLimit)->next().lock());
    EXPECT_EQ(files.at(atTheLimit)->next().lock()->sourceText.size(), kLimit);
    EXPECT_TRUE(server.project().analysis()->followsText(atTheLimit));
    const auto all = reports();
    ASSERT_EQ(all.size(), 2u);
    for (const auto& report : all) {
        const size_t size = report.path == onDisk ? kLimit + 1 : kLimit + 1000;
        EXPECT_EQ(report.level, 4);
        EXPECT_EQ(std::make_pair(report.line, report.column), std::make_pair(uint64_t(1), uint64_t(1)));
        EXPECT_EQ(report.message, "File not analysed: its " + std::to_string(size) + " bytes exceed the " +
                                      std::to_string(kLimit) +
                                      " bytes that the server analyses in one file (an analysis takes a few "
                                      "hundred bytes of memory per byte of source)");
    }
    EXPECT_NE(all[0].path, all[1].path);
}

// "./" names are found beside the including file, other names in the project root; a file
// included twice, and two files that include each other, are parsed once each.
TEST_F(ParseOneFile, IncludesAreFollowedOncePerFile) {
    const std::string start = write("main.k", "#include \"./lib/a.k\"\n#include \"lib/b.k\"\nx = 1\n");
    const std::string a = write("lib/a.k", "#include \"./b.k\"\n#include \"main.k\"\ny = 2\n");
    const std::string b = write("lib/b.k", "#include \"lib/a.k\"\nz = 3\n");
    setStartFile(start);
    parse(start);
    const auto& files = server.project().analysis()->projectFiles();
    ASSERT_EQ(files.size(), 3u);
    for (const std::string& path : {start, a, b}) {
        ASSERT_TRUE(files.count(path) && files.at(path)) << path;
        EXPECT_EQ(logged("Loading \"" + path + "\" from disc"), 1u) << path;
    }
    // The directive names the canonical path it was resolved to.
    const compiler::TokenPtr include = files.at(start)->children.front();
    ASSERT_TRUE(include->isKeyword(compiler::KeywordId::HashInclude));
    EXPECT_EQ(includedPath(include), a);
    EXPECT_TRUE(reports().empty());
}

// A document the editor has open whose file is not on disk is included by the name it was opened
// under: it is parsed from the editor's text, and nothing is reported missing.
TEST_F(ParseOneFile, AnIncludeOfAnOpenDocumentThatIsNotOnDiskNamesTheDocument) {
    const testing_support::DiagnosticLevels levels(Diagnostic::NonExistentFile, 4);
    const std::string unsaved = folder.file("unsaved.k");
    Access::openText(server, unsaved, "y = 2\n");
    const std::string start = write("main.k", "#include \"unsaved.k\"\n#include \"./unsaved.k\"\nx = 1\n");
    parse(start);
    EXPECT_TRUE(reports().empty());
    const auto& files = server.project().analysis()->projectFiles();
    ASSERT_TRUE(files.count(unsaved) && files.at(unsaved));
    std::vector<std::string> included;
    for (const compiler::TokenPtr& child : files.at(start)->children)
        if (child && child->isKeyword(compiler::KeywordId::HashInclude)) included.push_back(includedPath(child));
    EXPECT_EQ(included, (std::vector<std::string>{unsaved, unsaved}));
    EXPECT_FALSE(std::filesystem::exists(unsaved));
}

TEST_F(ParseOneFile, AMissingIncludeIsReportedWithItsNameAsWritten) {
    const testing_support::DiagnosticLevels levels(Diagnostic::NonExistentFile, 4);
    const std::string start = write("main.k", "#include \"./nope.k\"\nx = 1\n");
    parse(start);
    const auto all = reports();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].path, start);
    EXPECT_EQ(all[0].level, 4);
    EXPECT_EQ(all[0].code, "diag-non-existent-file");
    EXPECT_EQ(all[0].message, "File './nope.k' does not exist");
    EXPECT_EQ(all[0].line, 1u);
    EXPECT_EQ(server.project().analysis()->projectFiles().size(), 1u);
    // The file it names, in a folder that is not there either, is one the project waits for.
    write("folder/main.k", "#include \"./gone/nope.k\"\n");
    parse(folder.file("folder/main.k"));
    EXPECT_TRUE(server.project().documents().isUnread(folder.file("nope.k")));
    EXPECT_TRUE(server.project().documents().isUnread(folder.file("folder/gone/nope.k")));
}

// A file of many includes (as a start file that names every file of the project) has them looked
// up side by side: each still names its own file, and the missing ones are reported in the
// text's order, each on its line.
TEST_F(ParseOneFile, ManyIncludesNameTheirFilesAndReportTheMissingInTheTextsOrder) {
    const testing_support::DiagnosticLevels levels(Diagnostic::NonExistentFile, 4);
    constexpr size_t kIncludes = 600;
    std::string start;
    std::vector<std::string> missing;
    for (size_t index = 0; index < kIncludes; ++index) {
        const std::string name = "part" + std::to_string(index % 7) + "/lib" + std::to_string(index) + ".k";
        if (index % 13 == 5) {
            missing.push_back(name);
        } else {
            write(name, "v" + std::to_string(index) + " = " + std::to_string(index) + "\n");
        }
        start += "#include \"" + name + "\"\n";
    }
    const std::string main = write("main.k", start);
    parse(main);
    const auto all = reports();
    ASSERT_EQ(all.size(), missing.size());
    for (size_t index = 0; index < missing.size(); ++index) {
        EXPECT_EQ(all[index].message, "File '" + missing[index] + "' does not exist");
        EXPECT_EQ(all[index].path, main);
    }
    for (size_t index = 1; index < all.size(); ++index) EXPECT_LT(all[index - 1].line, all[index].line);
    EXPECT_EQ(server.project().analysis()->projectFiles().size(), 1 + kIncludes - missing.size());
    size_t directive = 0;
    for (const compiler::TokenPtr& child : server.project().analysis()->projectFiles().at(main)->children) {
        if (!child || !child->isKeyword(compiler::KeywordId::HashInclude)) continue;
        const std::string name =
            "part" + std::to_string(directive % 7) + "/lib" + std::to_string(directive) + ".k";
        EXPECT_EQ(includedPath(child), directive % 13 != 5 ? folder.file(name) : "(none)") << directive;
        ++directive;
    }
    EXPECT_EQ(directive, kIncludes);
}

// An include whose name is left open (its closing quote not typed yet) holds the rest of the file:
// it names no file, even one whose name the rest spells; nothing is reported or waited for but the
// open string.
TEST_F(ParseOneFile, AnIncludeWhoseNameIsLeftOpenNamesNoFile) {
    const testing_support::DiagnosticLevels levels(Diagnostic::NonExistentFile, 5);
    write("lib.k", "y = 2\n");
    for (const std::string text : {"#include \"lib.k", "x = 1\n#include \"./lib.k", "#include \"nope\nx = 1\n"}) {
        SCOPED_TRACE(text);
        server.project().reports().takeAll();
        server.project().analysis()->projectFiles().clear();
        Access::forgetDocuments(server);
        const std::string start = write("main.k", text);
        parse(start);
        const auto all = reports();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].message, "Unfinished string");
        EXPECT_EQ(server.project().analysis()->projectFiles().size(), 1u);
        EXPECT_FALSE(server.project().documents().isUnread(folder.file("nope\nx = 1\n")));
    }
}

// An include outside the project folder is followed unless its option makes it an error. A
// sibling folder whose name begins with the root's name is outside too.
TEST_F(ParseOneFile, IncludesOutsideTheProjectFolderAreFollowedUnlessThatIsAnError) {
    const testing_support::TempDir outside("kestro_project_outside");
    const std::string sibling = folder.path() + "2";
    std::filesystem::create_directories(sibling);
    outside.write("lib.k", "y = 2\n");
    std::ofstream(sibling + "/lib.k") << "z = 3\n";
    struct Case {
        int32_t level;
        bool followed;
    };
    for (const Case& c : {Case{4, true}, Case{5, false}}) {
        const testing_support::DiagnosticLevels levels(Diagnostic::OutOfProjectFile, c.level);
        server.project().reports().takeAll();
        server.project().analysis()->projectFiles().clear();
        const std::string start =
            write("main.k", "#include \"" + outside.file("lib.k") + "\"\n#include \"" + sibling + "/lib.k\"\n");
        Access::forgetDocuments(server);
        parse(start);
        const auto all = reports();
        ASSERT_EQ(all.size(), 2u) << c.level;
        EXPECT_EQ(all[0].message, "File '" + outside.file("lib.k") + "' is outside of the project folder '" +
                                      folder.path() + "'");
        EXPECT_EQ(all[1].message, "File '" + sibling + "/lib.k' is outside of the project folder '" + folder.path() + "'");
        for (const auto& report : all) {
            EXPECT_EQ(report.level, c.level);
            EXPECT_EQ(report.code, "diag-out-of-project-file");
        }
        EXPECT_EQ(server.project().analysis()->projectFiles().count(outside.file("lib.k")), c.followed ? 1u : 0u) << c.level;
        EXPECT_EQ(server.project().analysis()->projectFiles().count(sibling + "/lib.k"), c.followed ? 1u : 0u) << c.level;
    }
    std::filesystem::remove_all(sibling);
}

// A root reached through a link still contains the files named through that link.
TEST_F(ParseOneFile, ALinkedRootStillContainsItsFiles) {
    const testing_support::DiagnosticLevels levels(Diagnostic::OutOfProjectFile, 4);
    const testing_support::TempDir links("kestro_links");
    const std::string linked = links.path() + "/project";
    std::filesystem::create_directory_symlink(folder.path(), linked);
    write("lib.k", "y = 2\n");
    server.project().setWorkspaceRoot(core::String(linked));
    parse(write("main.k", "#include \"lib.k\"\n"));
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(server.project().analysis()->projectFiles().count(folder.file("lib.k")), 1u);
}

// The includes of one file share the look-up of their folders; each still takes the path that
// the file system resolves its name to: through a linked folder, to a linked file's target, and
// with a ".." behind a link (which climbs from where the link leads, not from the link).
TEST_F(ParseOneFile, EachIncludeTakesTheFileSystemsPathWhateverItsFolderShares) {
    struct Case {
        std::string written;
        std::string target;  // relative to the project's folder
    };
    folder.make("real");
    folder.make("real/sub");
    folder.make("other");
    write("real/a.k", "a = 1\n");
    write("real/b.k", "b = 2\n");
    write("b.k", "wrong = 0\n");
    write("other/c.k", "c = 3\n");
    std::filesystem::create_directory_symlink(folder.file("real"), folder.file("linked"));
    std::filesystem::create_directory_symlink(folder.file("real/sub"), folder.file("deep"));
    std::filesystem::create_symlink(folder.file("other/c.k"), folder.file("real/c.k"));
    const Case cases[] = {
        {"real/a.k", "real/a.k"},          {"linked/a.k", "real/a.k"},   {"linked/b.k", "real/b.k"},
        {"linked/sub/../b.k", "real/b.k"}, {"deep/../b.k", "real/b.k"},  {"real/c.k", "other/c.k"},
        {"linked/c.k", "other/c.k"},       {"real/./a.k", "real/a.k"},
    };
    std::string start;
    for (const Case& c : cases) start += "#include \"" + c.written + "\"\n";
    parse(write("main.k", start));
    EXPECT_TRUE(reports().empty());
    const compiler::TokenPtr main = server.project().analysis()->projectFiles().at(folder.file("main.k"));
    ASSERT_TRUE(main);
    std::vector<std::string> included;
    for (const compiler::TokenPtr& child : main->children)
        if (child && child->isKeyword(compiler::KeywordId::HashInclude)) included.push_back(includedPath(child));
    ASSERT_EQ(included.size(), std::size(cases));
    for (size_t index = 0; index < included.size(); ++index) {
        const std::string expected = std::filesystem::canonical(folder.file(cases[index].target)).string();
        EXPECT_EQ(included[index], expected) << cases[index].written;
        EXPECT_EQ(server.project().analysis()->projectFiles().count(expected), 1u) << cases[index].written;
    }
    EXPECT_EQ(server.project().analysis()->projectFiles().count(folder.file("b.k")), 0u);
}

TEST_F(ParseOneFile, AnOutOfProjectDocumentFollowsNoInclude) {
    const testing_support::DiagnosticLevels levels(Diagnostic::NonExistentFile, 5);
    write("lib.k", "y = 2\n");
    const std::string document = write("doc.k", "#include \"lib.k\"\n#include \"nope.k\"\n");
    parse(document, false);
    EXPECT_EQ(server.project().analysis()->projectFiles().size(), 1u);
    EXPECT_TRUE(reports().empty());
}

// A file whose statement pass fails keeps the tree of the pass before for lookups; its report is
// filed once. The tokenizer reads a file whatever it reports, so such a file keeps its tree.
TEST_F(ParseOneFile, AFailedParseKeepsThePartialTreeOfTheLastCompletePass) {
    // Past the nesting limit packing ends even while it recovers from grammar errors.
    const std::string packing = write("packing.k", "x = 1\ny = " + std::string(300, '(') + "\n");
    const std::string tokenizing = write("tokenizing.k", "x = \"open\n");
    parse(packing);
    parse(tokenizing);
    EXPECT_EQ(server.project().analysis()->projectFiles().count(packing), 0u);
    ASSERT_EQ(server.project().analysis()->projectFiles().count(tokenizing), 1u);
    EXPECT_TRUE(server.project().analysis()->projectFiles().at(tokenizing));
    ASSERT_EQ(server.project().analysis()->failedFiles().count(packing), 1u);
    const compiler::TokenPtr partial = server.project().analysis()->failedFiles().at(packing);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->kind, compiler::TokenKind::File);
    EXPECT_FALSE(partial->children.empty());
    EXPECT_EQ(server.project().analysis()->failedFiles().count(tokenizing), 0u);
    size_t packingReports = 0, tokenizingReports = 0;
    for (const auto& report : reports()) {
        EXPECT_EQ(report.level, 5);
        packingReports += report.path == packing;
        tokenizingReports += report.path == tokenizing;
    }
    EXPECT_EQ(packingReports, 1u);
    EXPECT_EQ(tokenizingReports, 1u);
}

// Remaking a partial tree files nothing: whatever its passes find was filed by the first run.
TEST_F(ParseOneFile, RemakingAPartialTreeFilesNoReport) {
    const std::string broken = "x = \"open\n";
    EXPECT_FALSE(compiler::parseFile("first.k", broken));
    EXPECT_EQ(reports().size(), 1u);
    EXPECT_FALSE(compiler::rebuildPartialTree("again.k", broken, 1, {}));
    const compiler::TokenPtr tokens = compiler::rebuildPartialTree("tokens.k", "x = 1\nend\n", 1, {});
    const compiler::TokenPtr packed = compiler::rebuildPartialTree("packed.k", "x = 1\nend\n", 2, {});
    ASSERT_TRUE(tokens);
    ASSERT_TRUE(packed);
    EXPECT_NE(tokens, packed);
    EXPECT_FALSE(compiler::rebuildPartialTree("none.k", "x = 1\n", 3, {}));
    EXPECT_EQ(reports().size(), 1u);
}

// Code that is compiled out has no findings, however broken it is.
TEST_F(ParseOneFile, ErrorsInInactiveBranchesAreNotReported) {
    const std::string path = write("branches.k", "#if false\nx = = )\nend end\n#else\ny = 1\n#end\nz = 2\n");
    parse(path);
    EXPECT_TRUE(server.project().analysis()->projectFiles()[path]);
    EXPECT_TRUE(reports().empty());
}

}  // namespace
