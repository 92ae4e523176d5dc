// The project reparse: which files are parsed and counted, what the editor is sent (file list,
// diagnostics, progress), the state it leaves, and how it lives through failures.
#include <gtest/gtest.h>

#include <boost/thread/thread.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/gate.h"
#include "common/log_capture.h"
#include "common/temp_dir.h"
#include "common/max_parallel_jobs.h"
#include "common/resident_memory.h"
#include "compiler/code_model/base_common.h"
#include "kestro_program_options.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/hover_generators.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/server/analysis/editor_link_tables.h"
#include "compiler/server/analysis/parsed_file.h"
#include "compiler/server/project_on_disk.h"
#include "compiler/token.h"
#include "compiler/token_arena.h"
#include "compiler/type_library/type_library.h"
#include "core/log.h"
#include "support/threadpool_manager.h"

namespace {

using compiler::ServerTestAccess;
using testing_support::ProjectOnDisk;

// A change of one file's text on disk, and whether the next reparse carries the model over.
struct CarryCase {
    const char* name;
    std::string path, text;
    bool carried;
    // Whether the change's undo is carried too, when it is not as the change.
    std::optional<bool> undone = std::nullopt;
    // The case of the change's undo.
    CarryCase undo() const {
        CarryCase back = *this;
        back.carried = undone.value_or(carried);
        return back;
    }
};

// Diagnostics raised to warnings while it lives: the checks that are off by default report too.
struct RaisedLevels {
    std::vector<std::pair<ProgramOptions::Diagnostic, int32_t>> saved;
    explicit RaisedLevels(std::initializer_list<ProgramOptions::Diagnostic> ids) {
        for (const ProgramOptions::Diagnostic id : ids) {
            saved.emplace_back(id, ProgramOptions::instance()->diagLevels[id]);
            ProgramOptions::instance()->diagLevels[id] = 4;
        }
    }
    ~RaisedLevels() {
        for (const auto& [id, level] : saved) ProgramOptions::instance()->diagLevels[id] = level;
    }
};

class Reparse : public ProjectOnDisk {
protected:
    void open(const std::string& path, const std::string& text) {
        Access::openText(server, path, text);
    }
    // The publications of a path with an empty list and with at least one diagnostic.
    size_t emptyPublications(const std::string& path) const {
        return written(R"("diagnostics":[],"uri":")" + compiler::ServerProject::pathToUri(path) + "\"}");
    }
    // Every project file gets a text of the same shape that no parse kept (its last digit
    // changed, its stamp a second later), so that the next reparse parses it afresh and the old
    // trees go with the old analysis (an unchanged file's parse would be kept and shared).
    void renewTexts() {
        for (const auto& [path, file] : server.project().analysis()->projectFiles()) {
            std::ifstream in(path, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            in.close();
            const size_t digit = text.find_last_of("0123456789");
            ASSERT_NE(digit, std::string::npos) << path;
            text[digit] = char('0' + (text[digit] - '0' + 1) % 10);
            const auto modified = std::filesystem::last_write_time(path);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
            std::filesystem::last_write_time(path, modified + std::chrono::seconds(1));
        }
    }
    // The parse's value of each file of the current analysis, which goes with the file's tree:
    // made on the heap, unlike a reference to the tree it holds nothing of the tree's arena, and
    // nothing is written into the parse for it.
    std::vector<std::weak_ptr<const compiler::ParsedFile>> probeTrees() {
        std::vector<std::weak_ptr<const compiler::ParsedFile>> probes;
        for (const auto& [path, file] : server.project().analysis()->projectFiles()) {
            const std::shared_ptr<const compiler::ParsedFile> value = server.project().analysis()->parsedFile(path);
            EXPECT_TRUE(value && value->tree() == file) << path;
            probes.push_back(value);
        }
        return probes;
    }
    // A text on disk with a stamp of its own, so that the next reparse reads it.
    void rewrite(const std::string& path, const std::string& text) {
        const auto modified = std::filesystem::last_write_time(path);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        std::filesystem::last_write_time(path, modified + std::chrono::seconds(++m_stamp));
    }
    static std::string replaced(std::string text, const std::string& what, const std::string& with) {
        const size_t at = text.find(what);
        EXPECT_NE(at, std::string::npos) << what;
        return text.replace(at, what.size(), with);
    }
    // Whether a token stands in the tree that its file has in the current analysis.
    bool inCurrentTree(const compiler::TokenPtr& token) {
        if (!token) return true;
        compiler::TokenPtr root = token;
        while (const compiler::TokenPtr parent = root->parent.lock()) root = parent;
        const auto& files = server.project().analysis()->projectFiles();
        const auto file = files.find(token->fileName());
        return file != files.end() && file->second == root;
    }
    // The model's stand-ins: each by the place of the token it stands in for, with its kind and
    // text, in the order of their places.
    std::string standIns() {
        std::vector<std::string> lines;
        const auto model = server.project().analysis()->objectModel();
        if (!model) return std::string();
        for (const auto& [token, standIn] : model->rewrites()) {
            if (!token || !standIn) continue;
            lines.push_back("stand-in " + token->fileName() + ":" + std::to_string(token->position.line()) + ":" +
                            std::to_string(token->position.column) + " " + std::to_string(int(standIn->kind)) + " " +
                            standIn->valueText() + "\n");
        }
        std::sort(lines.begin(), lines.end());
        std::string all;
        for (const std::string& line : lines) all += line;
        return all;
    }
    // The declaration that the analysis finds for each token of every project file's tree (what
    // the outline shows) and where each directive's name leads, by the token's place, and the
    // sizes of the declaration tables: a carry of the model files what a build files.
    std::string declarations() {
        const auto analysis = server.project().analysis();
        std::string all;
        std::vector<compiler::TokenPtr> pending;
        for (const auto& [path, file] : analysis->projectFiles()) {
            pending.assign(1, file);
            while (!pending.empty()) {
                const compiler::TokenPtr token = pending.back();
                pending.pop_back();
                if (!token) continue;
                for (const compiler::TokenPtr& child : token->children) pending.push_back(child);
                const std::string place = path + ":" + std::to_string(token->position.line()) + ":" +
                                          std::to_string(token->position.column);
                if (const auto method = analysis->lookupMethodDeclaration(token)) {
                    const auto owner = method->owner.lock();
                    all += "declares " + place + " " + method->getSignature() + " of " + (owner ? owner->name : "-") + "\n";
                }
                if (const auto constant = analysis->lookupConstantDeclaration(token))
                    all += "declares " + place + " constant " + constant->name + "\n";
                // A directive's name leads to the tree its file has now, and its hover names it.
                if (!token->isKeyword(compiler::KeywordId::HashInclude)) continue;
                const compiler::TokenPtr name = compiler::ObjectModel::fileNameOf(*token);
                const auto& links = analysis->links();
                const auto declared = links.declarationOfUse.find(name);
                const auto hover = links.hoverLinks.find(name);
                const auto* file = hover == links.hoverLinks.end()
                                       ? nullptr
                                       : dynamic_cast<const compiler::FilenameHoverGenerator*>(hover->second.get());
                all += "include " + place + " " +
                       (declared == links.declarationOfUse.end() || !declared->second
                            ? std::string("-")
                            : declared->second->fileName() + (inCurrentTree(declared->second) ? "" : " (old tree)")) +
                       " hover " + (file ? file->path + (inCurrentTree(file->declarationToken) ? "" : " (old tree)") : "-") + "\n";
            }
        }
        const auto& tables = analysis->links().declarations;
        return all + "declaration tables " + std::to_string(tables.methods.size()) + " " +
               std::to_string(tables.constants.size()) + " " + (tables.distinct ? "distinct" : "shared") + "\n";
    }
    // Each path's reports in their order (the paths come in the store's order, which is none).
    std::string reportsByPath() {
        std::map<std::string, std::string> byPath;
        for (const auto& report : reports()) {
            std::ostringstream text;
            text << report.line << ':' << report.column << ' ' << report.level << ' ' << report.code << ' '
                 << report.message << '\n';
            byPath[report.path] += text.str();
        }
        std::string all;
        for (const auto& [path, text] : byPath) all += path + "\n" + text;
        return all;
    }
    // The next reparse, which carries the model over when `c` says so; what `shown` tells of it
    // must be what a build over the same parses makes. Gives what it told.
    template <class Shown>
    std::string carryAndCompare(const CarryCase& c, const char* step, const Shown& shown) {
        const size_t carriedBefore = logged("Object model carried over");
        const size_t declarationsBefore = logged("Declarations carried over");
        server.project().reparseProjectNow();
        EXPECT_EQ(logged("Object model carried over") - carriedBefore, c.carried ? 1u : 0u) << c.name << step;
        EXPECT_EQ(logged("Declarations carried over") - declarationsBefore, c.carried ? 1u : 0u) << c.name << step;
        const std::string afterTheChange = shown();
        server.project().analysis()->objectModel()->keepNoLonger();
        server.project().reparseProjectNow();
        EXPECT_EQ(afterTheChange, shown()) << c.name << step;
        return afterTheChange;
    }
    size_t filledPublications(const std::string& path) const {
        return written(R"(publishDiagnostics","params":{"diagnostics":[{)") == 0
                   ? 0
                   : written(R"(,"uri":")" + compiler::ServerProject::pathToUri(path) + "\"}") - emptyPublications(path);
    }

private:
    int m_stamp = 0;
};

TEST_F(Reparse, CountsProjectFilesOutOfProjectFilesAndFailures) {
    const std::string start = write("main.k", "#include \"a.k\"\n#include \"b.k\"\nint32 x = 1\n");
    const std::string a = write("a.k", "int32 y = 2\n");
    write("b.k", "int32 z = 3\n");
    setStartFile(start);
    open(a, "int32 y = 4\n");  // open and reached from the start file: a project file
    const testing_support::TempDir elsewhere("kestro_elsewhere");
    const std::string outside = elsewhere.file("doc.k");
    open(outside, "w = 5\n");
    server.project().reparseProjectNow();
    EXPECT_EQ(logged("Files in project: 3, out of project: 1, failed parsing: 0"), 1u);
    EXPECT_EQ(logged("Out-of-project file: " + outside), 1u);
    EXPECT_EQ(logged("Out-of-project file: " + a), 0u);
    EXPECT_EQ(server.project().analysis()->projectFileList().size(), 3u);
    EXPECT_EQ(server.project().analysis()->projectFileList().count(outside), 0u);
    EXPECT_TRUE(server.project().status().parsed);
    ASSERT_TRUE(server.project().analysis()->objectModel());
    // Both kinds of files are indexed for position lookups.
    EXPECT_TRUE(server.project().analysis()->findTokenAt(server.project().uriToPath(compiler::ServerProject::pathToUri(a)), 1, 1, false));
    EXPECT_TRUE(server.project().analysis()->findTokenAt(server.project().uriToPath(compiler::ServerProject::pathToUri(outside)), 1, 1, false));
    // Every open document is published, an empty list when it has no reports.
    EXPECT_EQ(emptyPublications(a), 1u);
    EXPECT_EQ(emptyPublications(outside), 1u);
}

TEST_F(Reparse, TheFileListIsPublishedWhenItChanges) {
    const std::string start = write("main.k", "x = 1\n");
    setStartFile(start);
    server.project().reparseProjectNow();
    server.project().reparseProjectNow();
    EXPECT_EQ(written("workspace/filelistChanged"), 1u);
    EXPECT_EQ(written(R"("filelist":[")" + compiler::ServerProject::pathToUri(start) + R"("])"), 1u);
    EXPECT_EQ(logged("Project file list changed"), 1u);
    EXPECT_EQ(logged("Project file list did not change"), 1u);
    // Another start file: the list changes again.
    const std::string other = write("other.k", "y = 2\n");
    setStartFile(other);
    server.project().reparseProjectNow();
    EXPECT_EQ(written("workspace/filelistChanged"), 2u);
    EXPECT_EQ(written(R"("filelist":[")" + compiler::ServerProject::pathToUri(other) + R"("])"), 1u);
}

// Before the first "root" setting nothing is parsed: the list stays empty and is not published.
TEST_F(Reparse, WithoutAStartFileNothingIsParsed) {
    server.project().reparseProjectNow();
    EXPECT_EQ(logged("No start file specified"), 1u);
    EXPECT_EQ(written("workspace/filelistChanged"), 0u);
    EXPECT_TRUE(server.project().analysis()->projectFileList().empty());
    EXPECT_TRUE(server.project().status().parsed);
}

TEST_F(Reparse, VisualStudioCodeGetsNoFileList) {
    setStartFile(write("main.k", "x = 1\n"));
    server.session().clientFacts().clientIsVisualStudioCode = 1;
    server.project().reparseProjectNow();
    EXPECT_EQ(written("workspace/filelistChanged"), 0u);
    EXPECT_EQ(logged("Updating project file list..."), 0u);
}

TEST_F(Reparse, AMissingStartFileIsAnErrorOfThatFile) {
    const std::string start = folder.file("missing.k");
    setStartFile(start);
    server.project().reparseProjectNow();
    const auto all = reports();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].path, start);
    EXPECT_EQ(all[0].level, 5);
    EXPECT_EQ(logged("Files in project: 0, out of project: 0, failed parsing: 0"), 1u);
    // Not open, so only its errors are published.
    EXPECT_EQ(filledPublications(start), 1u);
}

// A project file that fails to parse is parsed once per reparse, open or not: its errors are
// filed and published once, it is no out-of-project file, and its lookups keep a partial tree
// where the tokenizer completed.
struct FailingFileCase {
    const char* name;
    const char* text;
    const char* error;  // the start of the one error reported for the file
    bool partialTree;
};

// A grammar error leaves the file its tree, but past the nesting limit the packer stops.
const std::string kTooDeep = "int32 x = 1\ny = " + std::string(300, '(') + "\n";

const FailingFileCase kFailingFiles[] = {
    {"tokenizer", "int32 x = 1\n/* unfinished\n", "Unfinished multiline comment", false},
    {"packer", kTooDeep.c_str(), "Expression contains too many nested expressions", true},
    {"message directive", "int32 x = 1\n#error \"stop\"\n", "Custom script error", false},
};

TEST_F(Reparse, AFailedProjectFileIsParsedOnceWhetherOpenOrNot) {
    for (const FailingFileCase& c : kFailingFiles) {
        SCOPED_TRACE(c.name);
        // The failing file is the open start file, and an open file that two others include.
        const std::string start = write("main.k", c.text);
        const std::string broken = write("broken.k", c.text);
        const std::string root = write("root.k", "#include \"a.k\"\n#include \"b.k\"\n");
        write("a.k", "#include \"broken.k\"\n");
        write("b.k", "#include \"broken.k\"\n");
        for (const auto& [first, failing] : {std::pair{start, start}, std::pair{root, broken}}) {
            setStartFile(first);
            open(failing, c.text);
            server.project().reparseProjectNow();
            std::vector<testing_support::StoredReport> errors;
            for (const auto& report : reports())
                if (report.path == failing) errors.push_back(report);
            ASSERT_EQ(errors.size(), 1u) << failing;
            EXPECT_EQ(errors[0].message.rfind(c.error, 0), 0u) << errors[0].message;
            EXPECT_EQ(logged("Out-of-project file: " + failing), 0u);
            EXPECT_EQ(server.project().analysis()->failedFiles().count(failing), c.partialTree ? 1u : 0u);
            EXPECT_EQ(filledPublications(failing), 1u);
            Access::forgetDocuments(server);
            output.str("");
        }
    }
}

// A constant whose value cannot be computed is a diagnostic; the object model is built without its
// value and the reparse goes on to its end.
TEST_F(Reparse, AnErrorOfTheObjectModelIsADiagnostic) {
    const std::string start = write("main.k", "constant int32 BAD = 1 / 0\n");
    setStartFile(start);
    open(start, "constant int32 BAD = 1 / 0\n");
    server.project().reparseProjectNow();
    bool reported = false;
    for (const auto& report : reports()) reported = reported || (report.path == start && report.level == 5);
    EXPECT_TRUE(reported);
    EXPECT_EQ(logged("Object model built:"), 1u);  // the build's time: it ended normally
    EXPECT_TRUE(server.project().analysis()->objectModel());
    EXPECT_EQ(filledPublications(start), 1u);
    for (const auto& line : capture.lines()) EXPECT_LT(line.level, core::Log::CRITICAL) << line.text;
    // The next reparse starts from a clean state.
    open(start, "constant int32 GOOD = 1\n");
    server.project().reparseProjectNow();
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(emptyPublications(start), 1u);
}

TEST_F(Reparse, ReportsProgressOnAnActiveToken) {
    setStartFile(write("main.k", "x = 1\n"));
    server.session().clientFacts().clientSupportsWorkDoneProgress = true;
    // The reparse's event asks for its token, which the client takes.
    server.project().tuning().reparsingCooldown = 0;
    server.project().reparseProjectLater(1);
    server.project().reparseEvent();
    ASSERT_TRUE(server.project().status().reparseRequestPending);
    Access::activateProgress(server, server.project().status().reparseToken);
    server.project().reparseProjectNow();
    const std::string all = output.str();
    const size_t begin = all.find(R"("kind":"begin")");
    const size_t report = all.find(R"("message":"Building object model")");
    const size_t end = all.find(R"("message":"Project parsed")");
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(report, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LT(begin, report);
    EXPECT_LT(report, end);
    EXPECT_EQ(written(R"("title":"Parsing project")"), 1u);
    // The token has ended: a second reparse sends no progress.
    server.project().reparseProjectNow();
    EXPECT_EQ(written("$/progress"), 5u);
}

TEST_F(Reparse, TheRootScopeKnowsTheGlobalInstancesReadOnly) {
    setStartFile(write("main.k", "x = 1\n"));
    server.project().reparseProjectNow();
    const auto& root = server.project().analysis()->initBody();
    ASSERT_TRUE(root);
    size_t known = 0;
    for (const char* name : {"system", "io", "program", "window"}) {
        const auto type = type_library::TypeLibraryImpl::instance()->findType(name);
        const auto variable = root->findVariable(name);
        EXPECT_EQ(static_cast<bool>(variable), static_cast<bool>(type)) << name;
        if (!variable) continue;
        ++known;
        EXPECT_TRUE(variable->readOnly) << name;
        EXPECT_EQ(variable->type, type) << name;
    }
    EXPECT_GT(known, 0u);
}

// Freeing the previous analysis runs on the pool; a failure there is logged and changes nothing
// for the reparses that follow.
TEST_F(Reparse, AFailureWhileFreeingTheOldStateIsAnErrorRecord) {
    setStartFile(write("main.k", "x = 1\n"));
    server.project().tuning().oldStateFreed = [] { throw std::runtime_error("freeing failed"); };
    server.project().reparseProjectNow();
    server.project().reparseProjectNow();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (logged("freeing failed") < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(logged("freeing failed"), 2u);
    for (const auto& line : capture.lines()) {
        if (line.text.find("freeing failed") != std::string::npos) {
            EXPECT_EQ(line.level, core::Log::ERROR);
        }
    }
    EXPECT_EQ(logged("Parsing errored with a failed thread"), 0u);
    EXPECT_EQ(logged("Files in project: 1, out of project: 0, failed parsing: 0"), 2u);
}

// The previous analysis is freed on the pool beside the new parse, and completely: when the free
// is over the parse has begun, and once the reparse is over no tree of the old analysis is left
// (the trees of changed files that the project's parse cache still held go when their new parse
// looks them up), and the arenas alive hold what the new analysis of texts of the same shape
// holds (as much as the old one did), none of the old one's chunks left over or waiting in the
// store.
TEST_F(Reparse, TheOldAnalysisIsFreedCompletelyBesideTheNewParse) {
    const std::string start = write("main.k", "#include \"a.k\"\nint32 x = 1\n");
    write("a.k", "int32 y = 2\n");
    setStartFile(start);
    const size_t others = compiler::TokenArena::liveChunkBytes();
    server.project().reparseProjectNow();
    server.project().waitForOldStateFree();
    const size_t analysisChunks = compiler::TokenArena::liveChunkBytes() - others;
    ASSERT_GT(analysisChunks, 0u);
    std::vector<std::weak_ptr<const compiler::ParsedFile>> oldTrees = probeTrees();
    ASSERT_EQ(oldTrees.size(), 2u);
    bool parsingAtFree = false;
    server.project().tuning().oldStateFreed = [&] {
        // The main thread parses as soon as it has handed the old analysis over.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (logged("Parsing files...") < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        parsingAtFree = logged("Parsing files...") == 2;
    };
    renewTexts();
    server.project().reparseProjectNow();
    server.project().waitForOldStateFree();
    EXPECT_TRUE(parsingAtFree);
    for (const auto& tree : oldTrees) EXPECT_TRUE(tree.expired());
    EXPECT_EQ(compiler::TokenArena::liveChunkBytes() - others, analysisChunks);
    EXPECT_EQ(compiler::TokenArena::storedChunkBytes(), 0u);
    EXPECT_EQ(server.project().analysis()->projectFiles().size(), 2u);
    EXPECT_EQ(logged("Files in project: 2, out of project: 0, failed parsing: 0"), 2u);
}

// What the old analysis held in blocks that pool threads made (its trees' lists, its position
// tables, its bodies) stays with those threads when the free lets go of it: the allocator keeps a
// freed block for the thread that made it and keeps freed pages committed for a while, so beside
// the parse, which takes fresh memory meanwhile, the process would hold both. Once the free is
// over, the pool threads hand their heaps over and the freed part leaves the resident set.
TEST_F(Reparse, WhatPoolThreadsMadeOfTheOldAnalysisLeavesTheResidentSetWithItsFree) {
    if (!testing_support::kResidentSetMeasurable) GTEST_SKIP() << "the sanitizers' allocators keep freed memory";
    setStartFile(write("main.k", "int32 x = 1\n"));
    server.project().reparseProjectNow();
    server.project().waitForOldStateFree();
    compiler::Token& file = *server.project().analysis()->projectFiles().begin()->second;
    // About 48 MiB of heap tokens made on a pool thread, below the file's tree; one in 4096 lives
    // on, as what else the thread made lies beside the tree's blocks, so no segment of the thread
    // is left empty.
    std::vector<compiler::TokenPtr> living;
    testing_support::Gate made;
    pool.submit(
        [&] {
            const compiler::TokenPtr holder = compiler::makeToken(nullptr, compiler::Token::IdentifierTag{},
                                                                  std::string("holder"), compiler::TokenPtr());
            for (int i = 0; i < 200000; ++i) {
                holder->appendChild(compiler::makeToken(nullptr, compiler::Token::IdentifierTag{},
                                                        std::string("made on the pool"), compiler::TokenPtr()));
                if (i % 4096 == 0) living.push_back(holder->children.back());
            }
            file.appendChild(holder);
            made.open();
        },
        false);
    ASSERT_TRUE(made.waitPatiently());
    const double held = testing_support::residentMiB();
    renewTexts();
    server.project().reparseProjectNow();
    server.project().waitForOldStateFree();
    // The pool threads hand their heaps over between their tasks, each on its own thread, with
    // nothing to tell when the last is done: the figure is read until it has dropped, for as long
    // as a loaded machine may take to run them.
    double freed = held;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (held - freed < 24.0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        freed = testing_support::residentMiB();
    }
    EXPECT_GT(held - freed, 24.0) << "with the tokens " << held << " MiB, after the free " << freed << " MiB";
    for (const compiler::TokenPtr& token : living) EXPECT_EQ(token->valueText(), "made on the pool");
    EXPECT_EQ(logged("Files in project: 1, out of project: 0, failed parsing: 0"), 2u);
}

// With max-parallel-jobs at 1 the free and the position tables run as one part each, and one
// file is parsed at a time: the reparse still frees every old tree and indexes every file.
TEST_F(Reparse, OnePartWhenTheOptionAllowsOneJob) {
    std::optional<testing_support::MaxParallelJobs> oneJob(std::in_place, 1);
    const std::string start = write("main.k", "#include \"a.k\"\n#include \"b.k\"\nint32 x = 1\n");
    write("a.k", "int32 y = 2\n");
    write("b.k", "int32 z = 3\n");
    setStartFile(start);
    server.project().reparseProjectNow();
    const std::vector<std::weak_ptr<const compiler::ParsedFile>> oldTrees = probeTrees();
    renewTexts();
    server.project().reparseProjectNow();
    server.project().waitForOldStateFree();
    oneJob.reset();
    EXPECT_EQ(oldTrees.size(), 3u);
    for (const auto& tree : oldTrees) EXPECT_TRUE(tree.expired());
    for (const auto& [path, file] : server.project().analysis()->projectFiles()) {
        SCOPED_TRACE(path);
        const compiler::PositionIndex* const all = server.project().analysis()->positionIndex(path, true);
        ASSERT_NE(all, nullptr);
        EXPECT_FALSE(all->empty());
    }
    EXPECT_EQ(server.project().analysis()->projectFiles().size(), 3u);
}

// With two jobs, both of the parse's slots are taken by files whose arenas wait for the chunks
// that the free beside them stores, while the free runs its parts on other pool threads: the
// parse goes on as the free goes, and both end, the free completely.
// The editor's end of the connection, which asks the pool's work to stop (as a shutdown read by
// the server does) once the server has sent the project's file list: a reparse sends it when its
// files are parsed, before it builds the model.
class StopAtTheFileList final : public std::stringbuf {
public:
    explicit StopAtTheFileList(support::ThreadPoolManager& threads) : pool(threads) {}

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        const std::streamsize written = std::stringbuf::xsputn(text, count);
        if (str().find("workspace/filelistChanged") != std::string::npos) pool.requestStop();
        return written;
    }

private:
    support::ThreadPoolManager& pool;
};

// The free of the analysis before does not look at the stop, and a reparse that comes right after
// another (as the disk check that the end of one arms starts one) waits for it: a stop during
// that wait ends the reparse at once, as a stop during its parse does, the free still running.
TEST_F(Reparse, AStopWhileTheReparseWaitsForTheFreeBeforeEndsIt) {
    setStartFile(write("main.k", "int32 x = 1\n"));
    server.project().reparseProjectNow();
    ASSERT_TRUE(server.project().waitForOldStateFree());
    // The gates live as long as the hook, which every later free (the fixture's own included)
    // calls again: by then they are all open.
    struct Gates {
        testing_support::Gate freeing, release, freed, returned;
    };
    const auto gates = std::make_shared<Gates>();
    testing_support::Gate& freeing = gates->freeing;
    testing_support::Gate& release = gates->release;
    testing_support::Gate& freed = gates->freed;
    testing_support::Gate& returned = gates->returned;
    server.project().tuning().oldStateFreed = [gates] {
        gates->freeing.open();
        gates->release.wait();
        gates->freed.open();
    };
    // Its free of the first analysis holds on until released.
    server.project().reparseProjectNow();
    ASSERT_TRUE(freeing.waitPatiently());
    // The next reparse waits for that free when the work is asked to stop; a reparse that waited
    // on regardless returns only once the free is released, when the patience is over.
    std::thread stopper([&] {
        while (logged("Clearing old state...") < 3 && !returned.isOpen()) std::this_thread::yield();
        pool.requestStop();
        if (!returned.waitPatiently()) release.open();
    });
    server.project().reparseProjectNow();
    const bool releasedFirst = release.isOpen();
    returned.open();
    release.open();
    stopper.join();
    ASSERT_TRUE(freed.waitPatiently());
    EXPECT_FALSE(releasedFirst);
    EXPECT_EQ(logged("Parsing project stopped: shutting down"), 1u);
    EXPECT_EQ(logged("Project reparsed"), 2u);
    EXPECT_FALSE(server.project().status().parsed);
}

// A stop during the build leaves the analysis unfinished: nothing is published or reported from
// it, it is not current, and no reparse starts after it.
TEST_F(Reparse, AStopDuringTheBuildLeavesTheAnalysisUnpublishedAndNotCurrent) {
    const std::string text = "int32 x = 1\nmethod f() returns int32\n    return x + missing\nend\n";
    const std::string start = write("main.k", text);
    setStartFile(start);
    open(start, text);
    StopAtTheFileList editor(pool);
    std::ostream stream(&editor);
    server.connectStreams(&input, &stream);
    server.project().reparseProjectNow();
    EXPECT_EQ(logged("Parsing project stopped: shutting down"), 1u);
    EXPECT_EQ(logged("Project reparsed"), 0u);
    EXPECT_FALSE(server.project().status().parsed);
    EXPECT_FALSE(server.project().analysis()->objectModel());
    EXPECT_NE(editor.str().find("workspace/filelistChanged"), std::string::npos);
    EXPECT_EQ(editor.str().find("publishDiagnostics"), std::string::npos);
    EXPECT_TRUE(reports().empty());
    server.project().reparseProjectNow();
    EXPECT_EQ(logged("Not parsing project: shutting down"), 1u);
    EXPECT_EQ(logged("Parsing project..."), 1u);
    server.connectStreams(&input, &output);
}

TEST_F(Reparse, TwoJobsParseBesideTheFreeInParts) {
    const testing_support::MaxParallelJobs twoJobs(2);
    constexpr int kFiles = 16;
    std::string includes;
    for (int file = 0; file < kFiles; ++file) {
        const std::string name = "f" + std::to_string(file) + ".k";
        includes += "#include \"" + name + "\"\n";
        std::string text;
        for (int line = 0; line < 1500; ++line)
            text += "int32 v" + std::to_string(file) + "_" + std::to_string(line) + " = " + std::to_string(line) + "\n";
        write(name, text);
    }
    setStartFile(write("main.k", includes + "int32 x = 1\n"));
    const size_t others = compiler::TokenArena::liveChunkBytes();
    server.project().reparseProjectNow();
    server.project().waitForOldStateFree();
    const size_t analysisChunks = compiler::TokenArena::liveChunkBytes() - others;
    const std::vector<std::weak_ptr<const compiler::ParsedFile>> oldTrees = probeTrees();
    ASSERT_EQ(oldTrees.size(), size_t{kFiles} + 1);
    renewTexts();
    server.project().reparseProjectNow();
    server.project().waitForOldStateFree();
    for (const auto& tree : oldTrees) EXPECT_TRUE(tree.expired());
    EXPECT_EQ(compiler::TokenArena::liveChunkBytes() - others, analysisChunks);
    EXPECT_EQ(compiler::TokenArena::storedChunkBytes(), 0u);
    const std::string counts = "Files in project: " + std::to_string(kFiles + 1) + ", out of project: 0, failed parsing: 0";
    EXPECT_EQ(logged(counts), 2u);
}
}  // namespace

namespace {

// The runtime's own global methods (`___init()`, `___main()` made from the top-level statements,
// `___shutdown()`) carry the compiler's attributes; no reparse reports them, the first or a later.
TEST_F(Reparse, TheRuntimeMethodsAreNeverReported) {
    const std::string start = write("main.k", "int32 x = 1\nmethod f() returns int32\n    return x\nend\n");
    setStartFile(start);
    open(start, "int32 x = 1\nmethod f() returns int32\n    return x\nend\n");
    server.project().reparseProjectNow();
    server.project().reparseProjectNow();
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(emptyPublications(start), 2u);
}

// The pool's shutdown interrupts the free of an old analysis that is still on. That is no fault:
// its record is no error, which would also read the stack's symbols from the debug information
// while the shutdown waits.
TEST(OldAnalysisFree, AnInterruptionByThePoolsShutdownIsNoError) {
    testing_support::LocatedLogCapture capture;
    std::optional<support::ThreadPoolManager> pool(std::in_place);
    testing_support::TempDir folder("kestro_project");
    std::istringstream input;
    std::ostringstream output;
    compiler::Server server;
    server.project().tuning().pool = &*pool;
    server.connectStreams(&input, &output);
    folder.write("main.k", "int32 x = 1\n");
    server.project().setRoot(folder.file("main.k"));
    server.project().reparseProjectNow();
    server.project().waitForOldStateFree();
    testing_support::Gate freeing;
    bool interruptionSeen = false;
    server.project().tuning().oldStateFreed = [&] {
        freeing.open();
        const auto deadline = std::chrono::steady_clock::now() + testing_support::kPatience;
        while (!boost::this_thread::interruption_requested() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        interruptionSeen = boost::this_thread::interruption_requested();
    };
    server.project().reparseProjectNow();
    ASSERT_TRUE(freeing.waitPatiently());
    server.project().tuning().pool = nullptr;
    pool.reset();
    EXPECT_TRUE(interruptionSeen);
    // Other tasks may still be booking their ends (the free's parts), and are interrupted as well.
    const std::string freeInterrupted = "|compiler::ServerProject::reparseProjectNow::Old::onThreadInterrupted|";
    size_t interrupted = 0;
    for (const testing_support::CapturedLine& line : capture.lines()) {
        EXPECT_LT(line.level, core::Log::ERROR) << line.text;
        if (line.text.find(freeInterrupted) != std::string::npos && line.text.ends_with("\tThread interrupted"))
            ++interrupted;
    }
    EXPECT_EQ(interrupted, 1u);
}


// A change inside method bodies that declare nothing carries the object model over to the new
// parses; any other change builds it anew. Either way the reports and the model's items are what
// a build over the same parses makes, and the items stand in the current trees.
TEST_F(Reparse, ABodyChangeCarriesTheModelOverAsABuildWouldMakeIt) {
    const std::string shapes =
        "constant int32 LIMIT = 3\n"
        "define baseobj Shape\n"
        "    property int32 size = ::LIMIT\n"
        "    method area() returns int32\n"
        "        string where = #method_name\n"
        "        return .size * 2\n"
        "    end\n"
        "end\n"
        "define Shape Shape\n"
        "end\n";
    const std::string balls =
        "#include \"b.k\"\n"
        "define Shape Ball\n"
        "    method spin(int32 n) returns int32\n"
        "        return .area() + n\n"
        "    end\n"
        "end\n"
        "Ball g_ball\n"
        "instance Ball g_own\n"
        "    property int32 extra = 1\n"
        "end\n"
        "int32 g_x = g_ball.spin(::LIMIT)\n"
        "int32 g_x = 2\n";
    const std::string start = write("main.k", "#include \"a.k\"\nmethod run()\n    g_x = g_ball.spin(1)\nend\n");
    const std::string a = write("a.k", balls);
    const std::string b = write("b.k", shapes);
    setStartFile(start);
    // Open documents outside the project, whose paths lie before and among the project's: the
    // carry passes them by.
    const std::string before = write("0.k", "int32 g_before = 1\n");
    const std::string among = write("a2.k", "int32 g_among = 1\n");
    open(before, "int32 g_before = 2\n");
    open(among, "int32 g_among = 2\n");
    // Each path's reports in their order, the model's stand-ins, then the project's types.
    const auto shown = [this] {
        std::string all = reportsByPath() + standIns() + declarations();
        // And the project's types: their names (an instance class's is made of its line) and ids.
        for (const auto& [name, type] : type_library::TypeLibraryImpl::processLibrary().types()) {
            if (type && type->typeClass && type->typeClass->syntaxNode && !type->typeClass->syntaxNode->builtIn)
                all += name + " " + type->getName() + " " + std::to_string(type->id) + "\n";
        }
        return all;
    };
    // Whether each item of the project's classes stands in the tree its file has now.
    const auto itemsInCurrentTrees = [this] {
        const auto inTree = [this](const compiler::TokenPtr& token) { return inCurrentTree(token); };
        bool all = true;
        for (const auto& [path, declared] : type_library::TypeLibraryImpl::processLibrary().fileClasses()) {
            all = inTree(declared->syntaxNode) && all;
            for (const auto& [name, method] : declared->methodsByName) all = inTree(method->syntaxNode) && all;
            for (const auto& [name, property] : declared->properties) all = inTree(property->syntaxNode) && all;
            for (const auto& [name, constant] : declared->constants) all = inTree(constant->syntaxNode) && all;
        }
        return all;
    };
    const CarryCase cases[] = {
        {"a literal in a body", b, replaced(shapes, ".size * 2", ".size * 3"), true},
        {"a name in a body that resolves to nothing", b, replaced(shapes, ".size * 2", ".size * gone"), true},
        {"a call in a body of the including file", a, replaced(balls, ".area() + n", ".area() - n"), true},
        {"a property's value", b, replaced(shapes, "size = ::LIMIT", "size = 4     "), true},
        {"a line added in a body", b, replaced(shapes, "        return .size * 2\n", "        int32 k = 1\n        return .size * k\n"),
         true},
        {"a body's line taken out", b, replaced(shapes, "        string where = #method_name\n", ""), true},
        {"a line added above an instance with members of its own", a,
         replaced(balls, "        return .area() + n\n", "        n = n + 1\n        return .area() + n\n"), true},
        {"a global added above an instance with members of its own", a,
         replaced(balls, "Ball g_ball\n", "int32 g_first = 1\nBall g_ball\n"), true},
        {"a global's type changed below an instance with members of its own", a,
         replaced(balls, "int32 g_x = 2\n", "int64 g_x = 2\n"), true},
        // No class below declares a method of either name.
        {"a method renamed", b, replaced(shapes, "method area()", "method aria()"), true},
        {"a property's name", b, replaced(shapes, "property int32 size", "property int32 sizes"), true},
    };
    server.project().reparseProjectNow();
    for (const CarryCase& c : cases) {
        rewrite(c.path, c.text);
        const size_t carriedBefore = logged("Object model carried over");
        const size_t declarationsBefore = logged("Declarations carried over");
        server.project().reparseProjectNow();
        EXPECT_EQ(logged("Object model carried over") - carriedBefore, c.carried ? 1u : 0u) << c.name;
        EXPECT_EQ(logged("Declarations carried over") - declarationsBefore, c.carried ? 1u : 0u) << c.name;
        const std::string afterTheChange = shown();
        EXPECT_TRUE(itemsInCurrentTrees()) << c.name;
        // The same parses (the cache keeps them), the model built anew.
        server.project().analysis()->objectModel()->keepNoLonger();
        server.project().reparseProjectNow();
        EXPECT_EQ(logged("Object model carried over") - carriedBefore, c.carried ? 1u : 0u) << c.name;
        EXPECT_EQ(afterTheChange, shown()) << c.name;
        EXPECT_NE(afterTheChange.find("Class `Shape` cannot redeclare"), std::string::npos) << c.name;
        EXPECT_NE(afterTheChange.find("___Ball___"), std::string::npos) << c.name;
        for (const std::string& outside : {before, among}) {
            EXPECT_EQ(server.project().analysis()->parsedFiles().count(outside), 1u) << c.name;
            EXPECT_EQ(server.project().analysis()->projectFileList().count(outside), 0u) << c.name;
        }
        rewrite(c.path, c.path == a ? balls : shapes);
        server.project().reparseProjectNow();
    }
}
}  // namespace

namespace {

// A global method of a file's root that changed is declared anew in the kept model, where a build
// over the new parses files it; a change that a build would report, or that the build's reports are
// about, builds the model anew. Either way the reports (the open start file's calls among them) and
// the registry's global methods, in their orders, are what a build over the same parses makes.
TEST_F(Reparse, AGlobalMethodDeclaredAnewIsFiledAsABuildFilesIt) {
    // The checks that are off by default report here, as each check of a global method must be
    // made again for one declared anew.
    const RaisedLevels levels({ProgramOptions::SimilarOverloads, ProgramOptions::NotAllowedAttributeOverride});
    const std::string items =
        "#include \"c.k\"\n"
        "define baseobj Item\n"
        "    property int32 size = 1\n"
        "end\n"
        "method lookup(int32 n) returns int32\n"
        "    return n\n"
        "end\n"
        "method spare() returns int32\n"
        "    return 2\n"
        "end\n"
        "int32 g_count = lookup(2)\n"
        "string g_where = #method_name\n"
        "constant int32 BASE = 2\n";
    const std::string others =
        "method other() returns int32\n"
        "    return 3\n"
        "end\n"
        "method spare(int32 k) returns int32\n"
        "    return k\n"
        "end\n"
        "method listed(list[int32] all) returns int32\n"
        "    return 0\n"
        "end\n"
        "constant int32 SCALED = ::BASE * 3\n";
    const std::string run =
        "#include \"a.k\"\n#include \"b.k\"\nmethod run()\n    int32 v = lookup(1) + other() + spare(2) + g_first + g_c\nend\n";
    const std::string start = write("main.k", run);
    const std::string a = write("a.k", items);
    const std::string b = write("b.k", others);
    // A body whose constant passes report: the carries keep the report where the build filed it.
    write("c.k", "int32 g_c = 7\nmethod warned()\n    string m = #method\nend\n");
    setStartFile(start);
    open(start, run);
    // The reports by path in their order, then the project's global methods: by name, by file and
    // by signature, each in its map's order.
    const auto shown = [this] {
        std::string all = reportsByPath() + standIns() + declarations();
        const type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
        const auto place = [](const object_model::MethodPtr& method) {
            return method->getSignature() + " " + method->syntaxNode->fileName() + ":" +
                   std::to_string(method->syntaxNode->position.line()) + "\n";
        };
        const auto own = [](const object_model::MethodPtr& method) {
            return method->syntaxNode && !method->syntaxNode->builtIn && !method->syntaxNode->synthetic;
        };
        for (const auto& [name, method] : library.globalFunctions())
            if (own(method)) all += "name " + name + " " + place(method);
        for (const auto& [file, method] : library.fileMethods())
            if (own(method)) all += "file " + place(method);
        for (const auto& [signature, method] : library.globalMethods())
            if (own(method)) all += "signature " + signature + " " + place(method);
        // The project's constants, their types and the values the build folded.
        for (const auto& [name, constant] : library.globalConstants()) {
            if (!constant->syntaxNode || constant->syntaxNode->builtIn) continue;
            const auto type = constant->getType();
            all += "constant " + name + " " + (type ? type->getName() : "-") + " " + constant->value.toString().toStdString() +
                   " " + constant->syntaxNode->fileName() + ":" + std::to_string(constant->syntaxNode->position.line()) + "\n";
        }
        for (const auto& [file, constant] : library.fileConstants())
            if (constant->syntaxNode && !constant->syntaxNode->builtIn) all += "constant file " + constant->name + "\n";
        return all;
    };
    // Whether every global method of the project stands in the tree its file has now.
    const auto methodsInCurrentTrees = [this] {
        bool all = true;
        for (const auto& [path, method] : type_library::TypeLibraryImpl::processLibrary().fileMethods()) {
            if (!method->syntaxNode || method->syntaxNode->builtIn || method->syntaxNode->synthetic) continue;
            all = inCurrentTree(method->syntaxNode) && method->syntaxNode->fileName() == path && all;
        }
        return all;
    };
    const CarryCase cases[] = {
        {"an argument added, which the open file's call misses", a, replaced(items, "(int32 n)", "(int32 n, int32 m)"),
         true},
        {"a method renamed, which the open file's call misses", a, replaced(items, "method lookup(", "method look("), true},
        {"a method renamed into a name of a later file", a, replaced(items, "method spare()", "method other(int32 z)"),
         true},
        {"a method renamed into a name of an earlier file", b,
         replaced(others, "method other()", "method lookup(int32 p, int32 q)"), true},
        {"a return type, an argument's name and the body", a,
         replaced(items, "(int32 n) returns int32\n    return n\n", "(int32 k) returns int64\n    return k * 2\n"), true},
        {"a body's lines grown, moving the next method", b,
         replaced(others, "    return 3\n", "    int32 three = 3\n    return three\n"), true},
        {"the next method's lines grown too", b,
         replaced(replaced(others, "    return 3\n", "    int32 three = 3\n    return three\n"), "(int32 k)", "(int64 k)"),
         true},
        {"a duplicate signature made", a, replaced(items, "method spare()", "method spare(int32 q)"), false},
        {"a similar overload made", b, replaced(others, "method other()", "method lookup(real32 x)"), false},
        {"a type that does not resolve", a, replaced(items, "returns int32\n    return n", "returns Missing\n    return n"),
         false},
        {"a reserved name", a, replaced(items, "method spare()", "method ___spare()"), false},
        {"an attribute that needs an event", a, replaced(items, "method spare() returns int32", "method spare() override returns int32"), false},
        {"a container in the old signature", b, replaced(others, "(list[int32] all)", "(int32 all)"), false},
        {"a declaration in the body", a,
         replaced(items, "    return 2\n", "    instance baseobj k\n    end\n    return 2\n"), false},
        {"a global's type changed", a, replaced(items, "int32 g_count", "int64 g_count"), true},
        {"a global's type that its compile-time value does not fit", a, replaced(items, "string g_where", "int32 g_where"),
         true},
        {"a compile-time constant of another value", a, replaced(items, "#method_name", "#method_signature"), true},
        {"a global's type and a method's arguments", a,
         replaced(replaced(items, "int32 g_count", "int64 g_count"), "(int32 n)", "(int64 n)"), true},
        // The parse sets a statement with an unknown compile-time constant aside: it went.
        {"a compile-time constant that does not exist", a, replaced(items, "#method_name", "#method_nonsense"), true},
        {"a global added above the others, moving every line", a, replaced(items, "define baseobj Item", "int32 g_first = 3\ndefine baseobj Item"), true},
        {"globals added between methods, one of a compile-time value", b,
         replaced(others, "method spare(", "int32 g_mid = 1\nstring g_named = #method_signature\nmethod spare("), true},
        {"a global taken out", a, replaced(items, "int32 g_count = lookup(2)\n", ""), true},
        {"a global added with a compile-time constant that does not exist", a, items + "string g_odd = #nonsense\n",
         true},
        {"a global added and a method changed", a, "int32 g_first = 3\n" + replaced(items, "(int32 n)", "(int64 n)"),
         false},
        {"a statement that comes to declare", a,
         replaced(items, "int32 g_count = lookup(2)\n", "if true\n    instance baseobj k\n    end\nend\n"), false},
        {"a constant's value that another file folds", a, replaced(items, "BASE = 2", "BASE = 5"), true},
        {"a constant's type", a, replaced(items, "int32 BASE = 2", "int64 BASE = 2"), true},
        {"a constant renamed that another file folds", a, replaced(items, "BASE = 2", "BASIS = 2"), false},
        {"a constant that folds another's, of another value", b, replaced(others, "::BASE * 3", "::BASE * 4"), true},
        {"a constant renamed that nothing folds", b, replaced(others, "SCALED =", "SCALING ="), true},
        {"a constant of a type it cannot have", a, replaced(items, "int32 BASE = 2", "Item BASE = 2"), false},
        {"a constant renamed to another's name", b, replaced(others, "SCALED =", "BASE ="), false},
        {"a constant and a method", a, replaced(replaced(items, "BASE = 2", "BASE = 7"), "(int32 n)", "(int64 n)"), true},
        {"a global method added", a, items + "method added(int32 q) returns int32\n    return q\nend\n", true},
        {"a global method added under the name of an earlier file's", b,
         replaced(others, "method spare(", "method lookup(real64 x, real64 y) returns int32\n    return 1\nend\nmethod spare("),
         true},
        {"a global method added before another of its name in its file", a,
         replaced(items, "method spare()", "method spare(string w) returns int32\n    return 1\nend\nmethod spare()"), true},
        {"a global method added that is similar to an overload", a,
         replaced(items, "method spare()", "method spare(int64 w) returns int32\n    return 1\nend\nmethod spare()"), false},
        {"a global method taken out that the open file calls", b,
         replaced(others, "method other() returns int32\n    return 3\nend\n", ""), true},
        {"a global method added that repeats another's signature", a,
         items + "method other() returns int32\n    return 4\nend\n", false},
        {"a constant added that folds another", b, others + "constant int32 EXTRA = ::BASE + 1\n", true},
        // The fold takes the constants in the order of their names.
        {"a constant added that folds one folded after it", b, others + "constant int32 EXTRA = ::SCALED + 1\n", false},
        {"a constant taken out that another folds", a, replaced(items, "constant int32 BASE = 2\n", ""), false},
        {"a constant taken out and a global method in its place", b,
         replaced(others, "constant int32 SCALED = ::BASE * 3\n", "method late() returns int32\n    return 1\nend\n"),
         true},
        // What came and went is one stretch, from the renamed method to the constant: it holds the
        // method whose signature names a container.
        {"a constant taken out and a method renamed far from it", b,
         replaced(replaced(others, "constant int32 SCALED = ::BASE * 3\n", ""), "method other()", "method other2()"),
         false},
        {"a class's property changed beside a method", a,
         replaced(replaced(items, "size = 1", "size = 2"), "(int32 n)", "(int64 n)"), true},
        {"a class's base changed beside a method", a,
         replaced(replaced(items, "define baseobj Item", "define stobj Item"), "(int32 n)", "(int64 n)"), false},
    };
    server.project().reparseProjectNow();
    // Each change and its undo, carried or built, and then built again from the same parses.
    const auto reparseAndCompare = [&](const CarryCase& c, const char* step) {
        const std::string afterTheChange = carryAndCompare(c, step, shown);
        EXPECT_TRUE(methodsInCurrentTrees()) << c.name << step;
        EXPECT_NE(afterTheChange.find("name spare"), std::string::npos) << c.name << step;
        EXPECT_NE(afterTheChange.find("#method is deprecated"), std::string::npos) << c.name << step;
    };
    for (const CarryCase& c : cases) {
        rewrite(c.path, c.text);
        reparseAndCompare(c, " (the change)");
        rewrite(c.path, c.path == a ? items : others);
        reparseAndCompare(c, " (its undo)");
    }
}

}  // namespace

namespace {

// A method of a class's block that changed, came or went is filed anew in its class in the kept
// model, where a build over the new parses files it, when what the build reads of it elsewhere
// stays as it was; otherwise the model is built anew. Either way the reports (the open start
// file's calls among them), the stand-ins and each project class's methods (by name and by
// signature, in their orders, with their attributes) and abstract mark are what a build over the
// same parses makes.
TEST_F(Reparse, AClassMethodDeclaredAnewIsFiledAsABuildFilesIt) {
    const RaisedLevels levels({ProgramOptions::SimilarOverloads, ProgramOptions::NotAllowedAttributeOverride});
    const std::string shapes =
        "define baseobj Shape\n"
        "    property int32 size = 1\n"
        "    method area() returns int32\n"
        "        return .size\n"
        "    end\n"
        "    method grow(int32 by)\n"
        "        .size = .size + by\n"
        "    end\n"
        "end\n"
        "define baseobj Plain\n"
        "    method touch() abstract\n"
        "    end\n"
        "end\n";
    const std::string balls =
        "#include \"b.k\"\n"
        "define Shape Ball\n"
        "    property int32 radius\n"
        "        getter : radiusOf\n"
        "    end\n"
        "    property int32 speed = 3\n"
        "    constant int32 OWN = 2\n"
        "    method radiusOf() returns int32\n"
        "        return 2\n"
        "    end\n"
        "    method spin(int32 n) returns int32\n"
        "        return .area() + n\n"
        "    end\n"
        "    method roll() returns int32\n"
        "        return 3\n"
        "    end\n"
        "    method roll(string how) returns int32\n"
        "        return 4\n"
        "    end\n"
        "    method grow(int32 by) override\n"
        "        .size = .size + by * 2\n"
        "    end\n"
        "    method listed(list[int32] all) returns int32\n"
        "        return 0\n"
        "    end\n"
        "end\n"
        "define Ball Bouncy\n"
        "    property int32 bounce = 1\n"
        "    constant int32 DEEP = 3\n"
        "    method jump(int32 h) returns int32\n"
        "        return h\n"
        "    end\n"
        "    method hop() returns int32\n"
        "        return 5\n"
        "    end\n"
        "end\n"
        "define Plain Leaf\n"
        "    method leaf() returns int32\n"
        "        string where = #method_name\n"
        "        return 6\n"
        "    end\n"
        "end\n"
        "define Plain Middle\n"
        "    method mid()\n"
        "    end\n"
        "end\n"
        "define Middle Low\n"
        "end\n"
        "instance Ball g_own\n"
        "    method own() returns int32\n"
        "        return 7\n"
        "    end\n"
        "end\n";
    const std::string run =
        "#include \"a.k\"\nmethod run()\n    Ball b\n    Leaf l\n    int32 v = b.spin(1) + b.roll() + b.roll(\"x\") + l.leaf()\nend\n";
    const std::string start = write("main.k", run);
    const std::string a = write("a.k", balls);
    const std::string b = write("b.k", shapes);
    setStartFile(start);
    open(start, run);
    const auto shown = [this] {
        std::string all = reportsByPath() + standIns() + declarations();
        for (const auto& [path, declared] : type_library::TypeLibraryImpl::processLibrary().fileClasses()) {
            if (!declared->syntaxNode || declared->syntaxNode->builtIn) continue;
            all += "class " + declared->name + (declared->abstract ? " abstract" : "") + "\n";
            for (const auto& [name, method] : declared->methodsByName) {
                const auto owner = method->owner.lock();
                all += "  name " + name + " " + method->getSignature() + " " + std::to_string(method->attributes) + " " +
                       (owner ? owner->name : "-") + " " + std::to_string(method->syntaxNode->position.line()) + "\n";
            }
            for (const auto& [signature, method] : declared->methodsBySignature) all += "  signature " + signature + "\n";
            // The statements its constructor lists, by their lines.
            if (declared->constructorBody) {
                all += "  constructor";
                for (const auto& statement : declared->constructorBody->children)
                    all += " " + std::to_string(statement->position.line());
                all += "\n";
            }
            for (const auto& [name, constant] : declared->constants) {
                const auto type = constant->getType();
                all += "  constant " + name + " " + (type ? type->getName() : "-") + " " +
                       constant->value.toString().toStdString() + "\n";
            }
            for (const auto& [name, property] : declared->properties) {
                const auto type = property->getType();
                all += "  property " + name + " " + (type ? type->getName() : "-") + " " + property->getterSignature + "\n";
            }
        }
        return all;
    };
    // Whether every method of the project's classes stands in the tree its file has now.
    const auto methodsInCurrentTrees = [this] {
        bool all = true;
        for (const auto& [path, declared] : type_library::TypeLibraryImpl::processLibrary().fileClasses()) {
            for (const auto& [name, method] : declared->methodsByName) all = inCurrentTree(method->syntaxNode) && all;
        }
        return all;
    };
    const CarryCase cases[] = {
        {"an argument added in a class with none below", a, replaced(balls, "method leaf()", "method leaf(int32 k)"), true},
        {"a method renamed in a class with one below", a, replaced(balls, "method roll() returns", "method rock() returns"),
         true},
        // The class below's method of that name overrides it then.
        {"a method renamed into a signature the class below declares", a,
         replaced(balls, "method roll() returns", "method hop() returns"), false},
        {"a method renamed into a name the class below declares, of another signature", a,
         replaced(balls, "method roll() returns", "method hop(int32 k) returns"), true},
        {"a method renamed into one the class below declares a similar overload of", a,
         replaced(balls, "method roll() returns", "method jump(real32 h) returns"), false},
        {"a return type and the body", a,
         replaced(balls, "roll() returns int32\n        return 3\n", "roll() returns int64\n        return 3 * 2\n"), true},
        {"a method added that overrides the base's", a,
         replaced(balls, "    method roll() returns", "    method area() override returns int32\n        return 9\n    end\n    method roll() returns"),
         true, false},
        {"a method added before another of its name", a,
         replaced(balls, "    method roll() returns", "    method roll(int32 k) returns int32\n        return k\n    end\n    method roll() returns"),
         true},
        {"a method added after the others of its name", a,
         replaced(balls, "    method grow(int32 by) override", "    method roll(real32 k) returns int32\n        return 1\n    end\n    method grow(int32 by) override"),
         true},
        {"a method taken out that the open file calls", a,
         replaced(balls, "    method roll(string how) returns int32\n        return 4\n    end\n", ""), true},
        {"a method taken out that overrides the base's", a,
         replaced(balls, "    method grow(int32 by) override\n        .size = .size + by * 2\n    end\n", ""), false, true},
        {"the abstract method of the base overridden", a,
         replaced(balls, "        return 6\n    end\n", "        return 6\n    end\n    method touch() override\n    end\n"), true, false},
        // Which of the classes below are abstract follows from it.
        {"the abstract method of the base overridden in a class with one below", a,
         replaced(balls, "method mid()", "method touch() override"), false},
        {"a method made abstract", a, replaced(balls, "method roll() returns int32", "method roll() abstract returns int32"),
         false},
        {"the getter's method renamed", a, replaced(balls, "method radiusOf()", "method radiusGot()"), false},
        {"a method added under the getter's name", a,
         replaced(balls, "    method spin(", "    method radiusOf(int32 k) returns int32\n        return k\n    end\n    method spin("),
         false},
        {"a duplicate signature made", a, replaced(balls, "method roll(string how)", "method roll()"), false},
        // Not similar to an overload of its own class, only to one that it inherits.
        {"an overload of an own method added", a,
         replaced(balls, "    method roll() returns", "    method spin(int64 n) returns int32\n        return 1\n    end\n    method roll() returns"),
         true},
        {"a similar overload made", a,
         replaced(balls, "    method roll() returns", "    method grow(real32 by)\n    end\n    method roll() returns"), false},
        {"a reserved name", a, replaced(balls, "method roll() returns", "method ___roll() returns"), false},
        {"an override of nothing", a, replaced(balls, "method roll() returns", "method roll() override returns"), false},
        {"a container in the old signature", a, replaced(balls, "(list[int32] all)", "(int32 all)"), false},
        {"a declaration in the body", a,
         replaced(balls, "        return 3\n", "        instance baseobj k\n        end\n        return 3\n"), false},
        {"a method of an instance", a, replaced(balls, "method own()", "method own(int32 k)"), false},
        {"a method and a property of its class", a,
         replaced(replaced(balls, "method leaf()", "method leaf(int32 k)"), "int32 radius", "int64 radius"), false},
        {"a property's value", a, replaced(balls, "speed = 3", "speed = 4"), true},
        {"a property renamed", a, replaced(balls, "int32 speed", "int32 pace"), true},
        {"a property retyped", a, replaced(balls, "int32 speed = 3", "int64 speed = 3"), true},
        {"a property added with a compile-time value", a,
         replaced(balls, "    property int32 speed", "    property string where = #method_name\n    property int32 speed"), true},
        {"a property taken out", a, replaced(balls, "    property int32 speed = 3\n", ""), true},
        {"a property added to a class that sets nothing", a,
         replaced(balls, "define Plain Leaf\n", "define Plain Leaf\n    property int32 own = 1\n"), false},
        {"a property renamed into the base's", a, replaced(balls, "int32 speed", "int32 size"), false},
        {"a property renamed into one a class below declares", a, replaced(balls, "int32 speed", "int32 bounce"), false},
        // A method's signature registered that container before.
        {"a property of a container that the build registered", a, replaced(balls, "int32 speed = 3", "list[int32] speed"),
         true, false},
        {"a property of a container that the build did not register", a, replaced(balls, "int32 speed = 3", "list[int64] speed"),
         false},
        {"a getter that does not suit", a, replaced(balls, "getter : radiusOf", "getter : spin"), false},
        {"a method in a property's place", a,
         replaced(balls, "    property int32 speed = 3\n", "    method speed() returns int32\n        return 3\n    end\n"), true},
        {"a class's constant's value", a, replaced(balls, "OWN = 2", "OWN = 5"), true},
        {"a class's constant renamed and retyped", a, replaced(balls, "int32 OWN", "int64 MINE"), true},
        {"a class's constant added", a, replaced(balls, "    constant int32 OWN", "    constant string NAMED = \"n\"\n    constant int32 OWN"),
         true},
        {"a class's constant taken out", a, replaced(balls, "    constant int32 OWN = 2\n", ""), true},
        {"a class's constant of a type it cannot have", a, replaced(balls, "int32 OWN = 2", "Ball OWN = 2"), false},
        // The classes below read a class's constants only through the fold.
        {"a class's constant renamed into another member's name of a class below", a, replaced(balls, "int32 OWN", "int32 hop"),
         true},
        {"a class's constant renamed into a constant of a class below", a, replaced(balls, "int32 OWN", "int32 DEEP"), true},
        {"a property renamed into a method's name of a class below", a, replaced(balls, "int32 speed", "int32 hop"), true},
        {"a method of the base class with classes below that declare none of its name", b,
         replaced(shapes, "method area() returns int32", "method area(int32 k) returns int32"), true},
        {"a method of the base class with a class below that declares one of its name", b,
         replaced(shapes, "method grow(int32 by)", "method grow(int64 by)"), false},
        // The same signature: the override below marks the new method `virtual`.
        {"an argument renamed of a method that a class below overrides", b,
         replaced(shapes, "grow(int32 by)\n        .size = .size + by\n", "grow(int32 amount)\n        .size = .size + amount\n"),
         true},
        {"a method that a class below overrides and one it does not, changed", b,
         replaced(replaced(shapes, "grow(int32 by)\n        .size = .size + by\n", "grow(int32 amount)\n        .size = .size + amount\n"),
                  "method area() returns int32", "method area(int32 k) returns int32"),
         true},
    };
    server.project().reparseProjectNow();
    const auto reparseAndCompare = [&](const CarryCase& c, const char* step) {
        const std::string afterTheChange = carryAndCompare(c, step, shown);
        EXPECT_TRUE(methodsInCurrentTrees()) << c.name << step;
        EXPECT_NE(afterTheChange.find("class Leaf"), std::string::npos) << c.name << step;
        EXPECT_NE(afterTheChange.find("stand-in"), std::string::npos) << c.name << step;
    };
    for (const CarryCase& c : cases) {
        rewrite(c.path, c.text);
        reparseAndCompare(c, " (the change)");
        rewrite(c.path, c.path == a ? balls : shapes);
        reparseAndCompare(c.undo(), " (its undo)");
    }
}

}  // namespace

namespace {

// A carry holds the old and the new trees of the changed files at once: a change of a large file
// that is much of the project builds the model anew (the old model then goes beside the parse); a
// change of a small file is carried, however small a part of the project it is.
TEST_F(Reparse, AChangeOfMuchOfALargeProjectBuildsTheModelAnew) {
    std::string large;
    for (int n = 0; n < 3000; ++n)
        large += "method m" + std::to_string(n) + "(int32 v) returns int32\n    int32 w = v + 1\n    return w\nend\n";
    const std::string small = "method tiny() returns int32\n    return 1\nend\n";
    const std::string start = write("main.k", "#include \"large.k\"\n#include \"small.k\"\n");
    const std::string largePath = write("large.k", large);
    const std::string smallPath = write("small.k", small);
    setStartFile(start);
    server.project().reparseProjectNow();
    std::string largeChanged = large;
    largeChanged.replace(largeChanged.find("v + 1"), 5, "v + 2");
    const CarryCase cases[] = {
        {"a body of the large file", largePath, largeChanged, false},
        {"a body of the small file", smallPath, "method tiny() returns int32\n    return 2\nend\n", true},
    };
    for (const CarryCase& c : cases) {
        rewrite(c.path, c.text);
        const size_t carriedBefore = logged("Object model carried over");
        server.project().reparseProjectNow();
        EXPECT_EQ(logged("Object model carried over") - carriedBefore, c.carried ? 1u : 0u) << c.name;
    }
}

}  // namespace

namespace {

// The bodies resolved and the items linked are those of the open files, however few of the
// project's they are: each file's global constant, global method and class, with a report in
// each body, so a file that is walked shows both, and one that is not, none. `openSets` names the
// files open at each reparse by their numbers, or (-1 to -3) the files at the first to the third
// quarter of the project's paths in order, where the walks over the registry's keys part them.
class OpenFilesResolved : public Reparse {
protected:
    void resolvedAmong(int files, const std::vector<std::vector<int>>& openSets) {
        std::string includes;
        std::vector<std::string> paths, texts;
        for (int n = 0; n < files; ++n) {
            const std::string name = "f" + std::to_string(n);
            texts.push_back("constant int32 K" + std::to_string(n) + " = 1\n" + "method g" + std::to_string(n) +
                            "() returns int32\n    return missing_a\nend\n" + "define baseobj C" + std::to_string(n) +
                            "\n    method m() returns int32\n        return missing_b\n    end\nend\n");
            paths.push_back(write(name + ".k", texts.back()));
            includes += "#include \"" + name + ".k\"\n";
        }
        const std::string start = write("main.k", includes);
        setStartFile(start);
        std::vector<std::string> ordered = paths;
        ordered.push_back(start);
        std::sort(ordered.begin(), ordered.end());
        for (std::vector<int> open : openSets) {
            for (int& n : open) {
                if (n >= 0) continue;
                const std::string& quarter = ordered[ordered.size() * size_t(-n) / 4];
                n = int(std::find(paths.begin(), paths.end(), quarter) - paths.begin());
                ASSERT_LT(n, files) << "the start file stands at a quarter";
            }
            for (const int n : open) Reparse::open(paths[n], texts[n]);
            const size_t resolvedBefore = logged("Resolved files: " + std::to_string(open.size()) + ".");
            server.project().reparseProjectNow();
            EXPECT_EQ(logged("Resolved files: " + std::to_string(open.size()) + ".") - resolvedBefore, 1u) << open.size();
            std::map<std::string, size_t> reported;
            for (const auto& report : reports()) ++reported[report.path];
            std::map<std::string, size_t> expected;
            for (const int n : open) expected[paths[n]] = 2;
            EXPECT_EQ(reported, expected) << open.size();
            // The items' headers have hovers in the files walked alone.
            const auto analysis = server.project().analysis();
            std::map<std::string, size_t> hovered;
            for (const auto& [path, file] : analysis->projectFiles()) {
                std::vector<compiler::TokenPtr> pending{file};
                while (!pending.empty()) {
                    const compiler::TokenPtr token = pending.back();
                    pending.pop_back();
                    if (!token) continue;
                    for (const compiler::TokenPtr& child : token->children) pending.push_back(child);
                    if (analysis->links().hoverLinks.count(token) != 0) ++hovered[path];
                }
            }
            for (int n = 0; n < files; ++n) {
                const bool walked = std::find(open.begin(), open.end(), n) != open.end();
                EXPECT_EQ(hovered[paths[n]] != 0, walked) << paths[n];
            }
            Access::forgetDocuments(server);
        }
    }
};

// Two open files are looked up among the many keys, four are met in a walk over them.
TEST_F(OpenFilesResolved, AmongManyOrAmongFew) { resolvedAmong(40, {{7, 23}, {3, 13, 23, 39}}); }

// A project large enough that its keys are judged in stretches: the files at the stretches' bounds,
// and the first and the last.
TEST_F(OpenFilesResolved, InEveryStretchOfTheKeys) { resolvedAmong(4400, {{-1, -2, -3}, {0, 4399}, {1, 2200, 4398}}); }

}  // namespace
