// Code resolution and the editor links: which files a resolution takes, what its links answer at
// a position (definitions, hovers, completions, references), the token links of the code model
// and the standard library's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/log_capture.h"
#include "common/scoped_setting.h"
#include "compiler/code_model/program_bodies.h"
#include "compiler/code_model/resolve_code_batch.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "compiler/parse_file.h"
#include "compiler/server/server.h"
#include "compiler/type_library/type_library.h"
#include "kestro_program_options.h"
#include "server_test_access.h"
#include "support/threadpool_manager.h"

namespace {

using compiler::ServerTestAccess;
using compiler::referencesAt;
using compiler::TokenPtr;

const std::string kFolder = "/kestro_links_project";

// A class in the start file and methods that use it in three more files. (The process library's
// engine classes have no constructor of their own, so the class is reported as derived from a
// sealed type; the model is built all the same, which is all these tests need.)
const struct ProjectFile {
    const char* name;
    const char* text;
} kFiles[] = {
    {"main.k",
     "define stobj Ball\n"
     "    method bounce(Ball other)\n"
     "    end\n"
     "end\n"
     "method toss(Ball thrown)\n"
     "end\n"},
    {"a.k",
     "method kick(Ball target)\n"
     "    int32 n = 1\n"
     "end\n"},
    {"b.k",
     "method roll(Ball first, Ball second)\n"
     "    int32 m = 2\n"
     "end\n"},
    {"c.k",
     "method spin(Ball one)\n"
     "end\n"},
};

std::string pathOf(const std::string& name) { return kFolder + "/" + name; }
std::string uriOf(const std::string& name) { return compiler::ServerProject::pathToUri(pathOf(name)); }

bool contains(const std::vector<std::string>& texts, const std::string& wanted) {
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

size_t countOf(const std::vector<std::string>& texts, const std::string& wanted) {
    return static_cast<size_t>(std::count(texts.begin(), texts.end(), wanted));
}

// "NAME LINE:COLUMN" of a token, NAME being the file's name within the project folder.
std::string place(const TokenPtr& token) {
    if (!token) return "<none>";
    std::string name = token->fileName();
    if (name.rfind(kFolder + "/", 0) == 0) name = name.substr(kFolder.size() + 1);
    return name + " " + std::to_string(token->position.line()) + ":" + std::to_string(token->position.column);
}

std::vector<std::string> places(const std::vector<TokenPtr>& tokens) {
    std::vector<std::string> result;
    for (const TokenPtr& token : tokens) result.push_back(place(token));
    return result;
}

// A code-model node of no particular kind, for the token links.
class PlainNode : public compiler::code_model::Base<compiler::code_model::NoCodeGenerator> {
public:
    using Base::Base;
    void dump(std::ostream&, const std::string&) const override {}
    void doParse(const compiler::code_model::ResolutionContext&) override {}
};

class EditorLinksTest : public ::testing::Test {
protected:
    EditorLinksTest() {
        server.project().tuning().pool = &pool;
        library.reset();
        server.connectStreams(&input, &output);
    }
    ~EditorLinksTest() override {
        server.project().analysis()->setObjectModel(nullptr);
        library.reset();
    }

    // Parses and files every project file, builds the object model and the root scope as the
    // reparse leaves them. `extra` files join the project.
    void buildProject(const std::vector<ProjectFile>& extra = {}) {
        std::vector<ProjectFile> all(std::begin(kFiles), std::end(kFiles));
        all.insert(all.end(), extra.begin(), extra.end());
        for (const ProjectFile& file : all) {
            const TokenPtr root = compiler::parseFile(pathOf(file.name), file.text);
            ASSERT_TRUE(root) << file.name;
            server.project().analysis()->storeParsedFile(pathOf(file.name), root, true);
            files[pathOf(file.name)] = root;
        }
        auto model = std::make_shared<compiler::ObjectModel>(files, includes, folder, startFile);
        model->build();
        server.project().analysis()->setObjectModel(model);
        server.project().analysis()->setInitMethod(library.findGlobalMethod("___init()"));
        bool success = true;
        compiler::Analysis::TokenLinks rootLinks;
        server.project().analysis()->setInitBody(
            compiler::code_model::makeRootScope(model.get(), success, compiler::code_model::appendTo(rootLinks)));
        server.project().analysis()->fileTokenLinks(rootLinks);
        ASSERT_TRUE(success);
    }

    // As the reparse's build resolves: `___main()` and the open documents, with their links.
    void resolveOpenDocuments() {
        server.project().analysis()->resolve(true, [this](const std::string& path) { return server.project().documents().isOpen(path); });
    }
    void open(const std::string& name, const std::string& text) {
        server.project().openDocument(uriOf(name), text);
    }
    void openProjectFile(const std::string& name) {
        for (const ProjectFile& file : kFiles)
            if (file.name == name) open(name, file.text);
    }

    object_model::MethodPtr globalMethod(const std::string& signature) const {
        return library.findGlobalMethod(signature);
    }
    object_model::MethodPtr classMethod(const std::string& signature) const {
        const auto found = library.projectClasses().find("Ball");
        return found == library.projectClasses().end()
                   ? nullptr
                   : found->second->findMethod(signature, object_model::ChainMode::OwnOnly);
    }
    // The analysis the features ask, and the path the server makes of a document's URI for it.
    const compiler::Analysis& analysis() { return *server.project().analysis(); }
    const std::string& documentPath(const std::string& name) { return server.project().uriToPath(uriOf(name)); }
    TokenPtr tokenAt(const std::string& name, uint64_t line, uint64_t column) {
        return analysis().findTokenAt(documentPath(name), line, column, false);
    }
    decltype(auto) links() { return server.project().analysis()->links(); }

    type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
    support::ThreadPoolManager pool;
    compiler::ObjectModel::FileMap files;
    // No file of these projects includes another.
    const compiler::IncludeTable includes;
    const std::string folder = kFolder;
    const std::string startFile = pathOf("main.k");
    testing_support::LogCapture capture;
    std::istringstream input;
    std::ostringstream output;
    compiler::Server server;
};

TEST_F(EditorLinksTest, OpenDocumentsAndMainAreResolvedFirst) {
    buildProject();
    openProjectFile("a.k");
    openProjectFile("b.k");
    resolveOpenDocuments();

    const std::vector<std::string> log = capture.texts();
    EXPECT_TRUE(contains(log, "Resolving code...")) << ::testing::PrintToString(log);
    EXPECT_TRUE(contains(log, "Collecting links..."));
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.rfind("Resolved files: 2. Definition links: ", 0) == 0;
    })) << ::testing::PrintToString(log);
    EXPECT_EQ(links().resolvedFiles, (std::unordered_set<std::string>{pathOf("a.k"), pathOf("b.k")}));

    // `___main()` and the open documents' methods have bodies, the others not yet.
    EXPECT_TRUE(globalMethod("___main()")->body);
    EXPECT_TRUE(globalMethod("___main()")->has(object_model::MethodAttribute::Generated));
    EXPECT_TRUE(globalMethod("kick(Ball)")->body);
    EXPECT_TRUE(globalMethod("roll(Ball, Ball)")->body);
    EXPECT_FALSE(globalMethod("spin(Ball)")->body);
    EXPECT_FALSE(globalMethod("toss(Ball)")->body);
    EXPECT_FALSE(classMethod("bounce(Ball)")->body);

    // The type names of the resolved headers link to the class; the unresolved ones do not.
    const TokenPtr declaration = tokenAt("main.k", 1, 14);
    ASSERT_EQ(place(declaration), "main.k 1:14");
    const auto kickUse = analysis().lookupDefinitionLink(documentPath("a.k"), 1, 14);
    EXPECT_EQ(place(kickUse.first), "a.k 1:13");
    EXPECT_EQ(kickUse.second, declaration);
    EXPECT_TRUE(analysis().lookupHoverLink(documentPath("a.k"), 1, 13));
    EXPECT_EQ(analysis().lookupDefinitionLink(documentPath("c.k"), 1, 12).first, nullptr);
    EXPECT_EQ(analysis().lookupHoverLink(documentPath("c.k"), 1, 12), nullptr);
    // The nodes of the resolved bodies are linked to their tokens while the bodies live.
    EXPECT_TRUE(std::any_of(links().tokenLinks.begin(), links().tokenLinks.end(), [](const auto& entry) {
        return entry.first->fileName() == pathOf("a.k") && entry.second.lock();
    }));
    EXPECT_FALSE(std::any_of(links().tokenLinks.begin(), links().tokenLinks.end(),
                             [](const auto& entry) { return entry.first->fileName() == pathOf("c.k"); }));
}

TEST_F(EditorLinksTest, ResolveOneTakesOneFileOnce) {
    buildProject();
    openProjectFile("a.k");
    resolveOpenDocuments();
    EXPECT_EQ(links().resolvedFiles.size(), 1u);

    server.project().analysis()->resolveOne(pathOf("b.k"));
    EXPECT_EQ(links().resolvedFiles, (std::unordered_set<std::string>{pathOf("a.k"), pathOf("b.k")}));
    EXPECT_TRUE(globalMethod("roll(Ball, Ball)")->body);
    EXPECT_FALSE(globalMethod("spin(Ball)")->body);
    EXPECT_EQ(countOf(capture.texts(), "Resolving code..."), 2u);

    // Already resolved: nothing runs.
    server.project().analysis()->resolveOne(pathOf("b.k"));
    server.project().analysis()->resolveOne(pathOf("a.k"));
    EXPECT_EQ(countOf(capture.texts(), "Resolving code..."), 2u);
}

TEST_F(EditorLinksTest, ReferencesResolveTheRestOnceAndHighlightsStayInTheDocument) {
    buildProject();
    openProjectFile("a.k");
    resolveOpenDocuments();
    EXPECT_FALSE(server.project().analysis()->isPassiveResolved());

    // From the declaration: every use in every file, sorted, without the declaration.
    const std::vector<std::string> everywhere = places(referencesAt(server, uriOf("main.k"), 1, 14, true));
    EXPECT_EQ(everywhere,
              (std::vector<std::string>{"a.k 1:13", "b.k 1:13", "b.k 1:25", "c.k 1:13", "main.k 2:19", "main.k 5:13"}));
    EXPECT_TRUE(server.project().analysis()->isPassiveResolved());
    EXPECT_TRUE(globalMethod("spin(Ball)")->body);
    EXPECT_EQ(links().resolvedFiles.size(), 4u);
    EXPECT_EQ(countOf(capture.texts(), "Resolving code..."), 2u);

    // From a use, in its document: the declaration and the uses there, by line and column.
    EXPECT_EQ(places(referencesAt(server, uriOf("main.k"), 5, 14, false)),
              (std::vector<std::string>{"main.k 1:14", "main.k 2:19", "main.k 5:13"}));
    // The declaration lies elsewhere: only the document's uses.
    EXPECT_EQ(places(referencesAt(server, uriOf("b.k"), 1, 25, false)),
              (std::vector<std::string>{"b.k 1:13", "b.k 1:25"}));
    // A second request resolves nothing more.
    EXPECT_EQ(places(referencesAt(server, uriOf("a.k"), 1, 13, true)), everywhere);
    EXPECT_EQ(countOf(capture.texts(), "Resolving code..."), 2u);
    // Nowhere: no token, no result.
    EXPECT_TRUE(referencesAt(server, uriOf("a.k"), 40, 1, true).empty());
}

TEST_F(EditorLinksTest, AFailedBodyIsReportedOnceAndItsFileIsResolvedOnce) {
    const char* text = "method broken()\n    loop\n        broken()\n    end\nend\n";
    buildProject({{"bad.k", text}});
    // A meticulous compilation abandons a body with an endless loop.
    const testing_support::ScopedSetting<bool> meticulous(&ProgramOptions::compilationPermissive, false);
    open("bad.k", text);
    resolveOpenDocuments();

    const std::vector<std::string> log = capture.texts();
    EXPECT_TRUE(contains(log, "There were errors during code resolving")) << ::testing::PrintToString(log);
    // The file is resolved all the same, with the links of what was resolved.
    EXPECT_TRUE(contains(log, "Collecting links..."));
    EXPECT_EQ(links().resolvedFiles, (std::unordered_set<std::string>{pathOf("bad.k")}));
    EXPECT_FALSE(globalMethod("broken()")->body);
    EXPECT_TRUE(globalMethod("___main()")->body);
    const auto inBadFile = [](const std::string& path) { return path == pathOf("bad.k"); };
    const uint64_t reported = server.project().reports().countReports(inBadFile);
    EXPECT_GT(reported, 0u);

    // Nothing it reads changes before the next reparse: no later call resolves it again, so its
    // reports are never filed twice.
    server.project().analysis()->resolveOne(pathOf("bad.k"));
    EXPECT_EQ(countOf(capture.texts(), "Resolving code..."), 1u);
    server.project().analysis()->resolvePassive();
    EXPECT_EQ(countOf(capture.texts(), "Resolving code..."), 2u);
    EXPECT_TRUE(globalMethod("spin(Ball)")->body);
    EXPECT_EQ(countOf(capture.texts(), "There were errors during code resolving"), 1u);
    EXPECT_EQ(server.project().reports().countReports(inBadFile), reported);
}

TEST_F(EditorLinksTest, WithoutAnObjectModelNothingIsResolved) {
    open("a.k", kFiles[1].text);
    resolveOpenDocuments();
    server.project().analysis()->resolvePassive();
    EXPECT_FALSE(contains(capture.texts(), "Resolving code..."));
    EXPECT_TRUE(links().resolvedFiles.empty());
}

TEST_F(EditorLinksTest, ACursorJustBehindANameFindsTheName) {
    buildProject();
    // `kick` is followed by "(" without a space.
    const TokenPtr kick = tokenAt("a.k", 1, 8);
    const TokenPtr paren = tokenAt("a.k", 1, 12);
    ASSERT_EQ(kick->text(), "kick");
    ASSERT_EQ(paren->text(), "(");
    const auto generator =
        std::make_shared<compiler::MethodHoverGenerator>(kick, kick, globalMethod("kick(Ball)").get());
    links().addHoverLink(kick, kick, generator);

    for (const uint64_t column : {8, 10, 12}) {
        EXPECT_EQ(analysis().lookupDefinitionLink(documentPath("a.k"), 1, column).first, kick) << column;
        EXPECT_EQ(analysis().lookupHoverLink(documentPath("a.k"), 1, column), generator) << column;
    }
    // Inside "(Ball": neither the parenthesis nor its predecessor ends there.
    EXPECT_EQ(analysis().lookupDefinitionLink(documentPath("a.k"), 1, 13).first, nullptr);
    EXPECT_EQ(analysis().lookupHoverLink(documentPath("a.k"), 1, 13), nullptr);
    // Before the name: the keyword is not linked.
    EXPECT_EQ(analysis().lookupDefinitionLink(documentPath("a.k"), 1, 2).first, nullptr);
}

TEST_F(EditorLinksTest, AUseLinkedTwiceKeepsItsFirstDeclarationAndLastHover) {
    buildProject();
    const TokenPtr use = tokenAt("c.k", 1, 13);
    const TokenPtr first = tokenAt("main.k", 1, 14);
    const TokenPtr second = tokenAt("main.k", 5, 8);
    ASSERT_TRUE(use && first && second);
    const auto early = std::make_shared<compiler::MethodHoverGenerator>(use, first, nullptr);
    const auto late = std::make_shared<compiler::MethodHoverGenerator>(use, second, nullptr);
    links().addHoverLink(use, first, early);
    links().addHoverLink(use, second, late);

    EXPECT_EQ(analysis().lookupDefinitionLink(documentPath("c.k"), 1, 13).second, first);
    EXPECT_EQ(analysis().lookupHoverLink(documentPath("c.k"), 1, 13), late);
    server.project().analysis()->setPassiveResolved(true);
    EXPECT_EQ(places(referencesAt(server, uriOf("main.k"), 1, 14, true)), (std::vector<std::string>{"c.k 1:13"}));
    EXPECT_TRUE(referencesAt(server, uriOf("main.k"), 5, 8, true).empty());
}

// A synthetic token and a token of no file stand nowhere in a document: never listed. The
// declaration joins the references when asked for and the position names a symbol.
TEST_F(EditorLinksTest, ReferencesListPlacesInDocumentsOnly) {
    buildProject();
    server.project().analysis()->setPassiveResolved(true);
    const TokenPtr declaration = tokenAt("main.k", 1, 14);
    const TokenPtr use = tokenAt("c.k", 1, 13);
    ASSERT_TRUE(declaration && use);
    auto synthetic = std::make_shared<compiler::Token>(compiler::Token::BareTag{}, compiler::TokenKind::Identifier, use);
    synthetic->synthetic = true;
    synthetic->position.column = 30;  // a place of its own in c.k
    // The model's own tokens name their parse parents without being among their children.
    synthetic->parent = use->parent;
    ASSERT_EQ(synthetic->fileName(), pathOf("c.k"));
    const TokenPtr fileless = compiler::parseFile("", "Ball\n")->children.front();
    ASSERT_TRUE(fileless->fileName().empty());
    for (const TokenPtr& token : {use, synthetic, fileless})
        links().addHoverLink(token, declaration, std::make_shared<compiler::TypeHoverGenerator>(token, declaration, nullptr));

    EXPECT_EQ(places(referencesAt(server, uriOf("main.k"), 1, 14, true)), (std::vector<std::string>{"c.k 1:13"}));
    EXPECT_EQ(places(referencesAt(server, uriOf("main.k"), 1, 14, true, true)),
              (std::vector<std::string>{"c.k 1:13", "main.k 1:14"}));
    EXPECT_EQ(places(referencesAt(server, uriOf("c.k"), 1, 13, true, true)),
              (std::vector<std::string>{"c.k 1:13", "main.k 1:14"}));
    EXPECT_EQ(places(referencesAt(server, uriOf("c.k"), 1, 13, false)), (std::vector<std::string>{"c.k 1:13"}));
    // A token that neither links nor is linked to: no declaration to add.
    EXPECT_TRUE(referencesAt(server, uriOf("c.k"), 1, 1, true, true).empty());
    EXPECT_EQ(places(referencesAt(server, uriOf("c.k"), 1, 1, false)), (std::vector<std::string>{"c.k 1:1"}));
}

// Completion positions on "foo(bar)", "foobar." and "foo  (bar)", each token with a producer that
// names itself and the prefix it was given.
struct CompletionCase {
    uint64_t line;
    uint64_t column;
    std::vector<std::string> labels;
};

const CompletionCase kCompletions[] = {
    {1, 4, {"foo|foo"}},        // right after the identifier, before "("
    {1, 2, {"foo|f"}},          // inside it
    {1, 1, {"foo|"}},           // at its start
    {2, 4, {"foobar|foo"}},     // in the middle of a longer name
    {2, 7, {"foobar|foobar"}},  // at the end of the name, before "."
    {2, 8, {".|"}},             // right after the full stop
    {3, 5, {}},                 // two columns behind the name, a space between
    {3, 6, {"(|"}},             // at the parenthesis after the spaces
    {9, 1, {}},                 // no such line
};

TEST_F(EditorLinksTest, CompletionTakesThePrefixBeforeTheCursor) {
    const std::string text = "foo(bar)\nfoobar.\nfoo  (bar)\n";
    const TokenPtr root = compiler::parseFile(pathOf("d.k"), text);
    ASSERT_TRUE(root);
    server.project().analysis()->storeParsedFile(pathOf("d.k"), root, true);
    for (const auto& [line, column] : {std::pair{1, 1}, {1, 4}, {2, 1}, {2, 7}, {3, 1}, {3, 6}}) {
        const TokenPtr token = tokenAt("d.k", line, column);
        ASSERT_TRUE(token) << line << ":" << column;
        const std::string name = token->text();
        links().addCompletionLink(token, [name](compiler::CompletionList& list, const std::string& prefix) {
            list.items.push_back({name + "|" + prefix, 0, "", "", "", ""});
        });
    }
    for (const CompletionCase& c : kCompletions) {
        std::vector<std::string> labels;
        for (const compiler::CompletionItem& item : analysis().completeAt(documentPath("d.k"), c.line, c.column).items)
            labels.push_back(item.label);
        EXPECT_EQ(labels, c.labels) << c.line << ":" << c.column;
    }
}

// A character outside the Basic Multilingual Plane counts two columns: the prefix of a name
// behind one is still cut where the cursor stands. Line 1 is `x = "😀" + abcd`: "abcd" spans
// columns 12 to 15, the string 5 to 8.
const CompletionCase kWideCompletions[] = {
    {1, 12, {"12|"}},      // at the start of the name
    {1, 14, {"12|ab"}},    // in its middle
    {1, 16, {"12|abcd"}},  // right behind its end, before the line end
    {1, 11, {"10|"}},      // right behind the operator, before the blank
    {1, 7, {"5|"}},        // between the halves of the wide character: the string, no prefix
    {1, 9, {"5|"}},        // right behind the string
    {1, 17, {}},           // past the line end
};

TEST_F(EditorLinksTest, CompletionCountsWideCharactersAsTwoColumns) {
    const TokenPtr root = compiler::parseFile(pathOf("w.k"), "x = \"\U0001F600\" + abcd\n");
    ASSERT_TRUE(root);
    server.project().analysis()->storeParsedFile(pathOf("w.k"), root, true);
    for (const uint64_t column : {1, 3, 5, 10, 12}) {
        const TokenPtr token = tokenAt("w.k", 1, column);
        ASSERT_TRUE(token && token->position.column == column) << column;
        // Each producer names the column of its token and the prefix it was given.
        const std::string name = std::to_string(column);
        links().addCompletionLink(token, [name](compiler::CompletionList& list, const std::string& prefix) {
            list.items.push_back({name + "|" + prefix, 0, "", "", "", ""});
        });
    }
    ASSERT_EQ(tokenAt("w.k", 1, 12)->position.utf16Length, 4u);
    ASSERT_EQ(tokenAt("w.k", 1, 5)->position.utf16Length, 4u);
    for (const CompletionCase& c : kWideCompletions) {
        std::vector<std::string> labels;
        for (const compiler::CompletionItem& item : analysis().completeAt(documentPath("w.k"), c.line, c.column).items)
            labels.push_back(item.label);
        EXPECT_EQ(labels, c.labels) << c.line << ":" << c.column;
    }
}

// A producer runs while the completion lookup holds the link lock. One that needs the node of a
// token (and one that reports a node) goes through the token-link table on that same thread: it
// must be answered under the lock already held, never wait for it. The lookup runs on a thread of
// the test's own, watched, so that a hang fails the run instead of stopping it.
TEST_F(EditorLinksTest, AProducerThatUsesTheTokenLinksDoesNotWaitForItself) {
    buildProject();
    openProjectFile("a.k");
    resolveOpenDocuments();
    // A node of the body of `kick`, on the line `int32 n = 1`.
    TokenPtr linked;
    {
        for (const auto& [token, node] : links().tokenLinks) {
            if (token->fileName() == pathOf("a.k") && token->position.line() == 2 && !token->synthetic &&
                node.lock() && (!linked || token->position.column < linked->position.column))
                linked = token;
        }
    }
    ASSERT_TRUE(linked);
    const TokenPtr asked = tokenAt("a.k", 2, linked->position.column);
    ASSERT_EQ(asked, linked);
    const TokenPtr reported = std::make_shared<compiler::Token>(compiler::Token::FileTag{}, "x");
    using Walked = compiler::code_model::Base<compiler::code_model::NoCodeGenerator>;
    links().addCompletionLink(linked, [this, linked, reported](compiler::CompletionList& list,
                                                               const std::string& prefix) {
        const auto node = analysis().lookupTokenLink(linked);
        server.project().analysis()->fileTokenLinks({{reported, node}});
        if (const auto* walked = dynamic_cast<const Walked*>(node.get())) walked->completeVisibleNames(list, prefix);
    });

    // A watchdog ends the run when the lookup waits for itself (nothing could end that wait).
    std::mutex finishedMutex;
    std::condition_variable finishedChanged;
    bool finished = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(finishedMutex);
        if (!finishedChanged.wait_for(lock, std::chrono::minutes(1), [&] { return finished; })) {
            std::fprintf(stderr, "the completion lookup deadlocked\n");
            std::abort();
        }
    });
    const compiler::CompletionList answer = analysis().completeAt(documentPath("a.k"), 2, linked->position.column);
    {
        std::lock_guard<std::mutex> lock(finishedMutex);
        finished = true;
    }
    finishedChanged.notify_one();
    watchdog.join();
    std::vector<std::string> labels;
    for (const compiler::CompletionItem& item : answer.items) labels.push_back(item.sortText);
    // The local and the argument of `kick`, then the global names.
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 2),
              (std::vector<std::string>{"D n", "D target"}));
    EXPECT_TRUE(contains(labels, "G kick")) << ::testing::PrintToString(labels);
    EXPECT_TRUE(contains(labels, "H Ball"));
    // The node reported from the producer is in the table.
    EXPECT_EQ(analysis().lookupTokenLink(reported), analysis().lookupTokenLink(linked));
}

TEST_F(EditorLinksTest, CompletionOfTypeNamesInAResolvedHeader) {
    buildProject();
    openProjectFile("c.k");
    resolveOpenDocuments();
    // "Ball" of `spin(Ball one)` offers the type names that begin with what is typed.
    std::vector<std::string> labels;
    for (const compiler::CompletionItem& item : analysis().completeAt(documentPath("c.k"), 1, 15).items)
        labels.push_back(item.label);
    EXPECT_TRUE(contains(labels, "Ball")) << ::testing::PrintToString(labels);
    for (const std::string& label : labels) EXPECT_EQ(label.rfind("Ba", 0), 0u) << label;
}

TEST_F(EditorLinksTest, ReferencesInsideTheStandardLibraryUseItsLines) {
    buildProject();
    server.project().analysis()->setPassiveResolved(true);
    // A line of the standard library with a declaration, linked from a use in the project.
    const TokenPtr& stdlib = library.stdLibToken();
    ASSERT_TRUE(stdlib && !stdlib->children.empty());
    TokenPtr declaration;
    for (const TokenPtr& child : stdlib->children)
        if (child && child->position.line() > 1) {
            declaration = child;
            break;
        }
    ASSERT_TRUE(declaration);
    const uint64_t line = declaration->position.line();
    const TokenPtr atLine = compiler::Analysis::stdlibTokenAtLine(line);
    ASSERT_TRUE(atLine);
    EXPECT_EQ(atLine->position.line(), line);
    EXPECT_EQ(atLine->fileName(), "stdlib.k");
    EXPECT_EQ(compiler::Analysis::stdlibTokenAtLine(line), atLine);  // built once
    EXPECT_EQ(compiler::Analysis::stdlibTokenAtLine(1000000000), nullptr);

    const TokenPtr use = tokenAt("c.k", 1, 13);
    links().addHoverLink(use, atLine, std::make_shared<compiler::MethodHoverGenerator>(use, atLine, nullptr));
    const std::string stdlibUri = compiler::ServerProject::pathToUri("stdlib.k");
    EXPECT_EQ(places(referencesAt(server, stdlibUri, line, 1, true)), (std::vector<std::string>{"c.k 1:13"}));
    // Highlights in the standard library find its own token there.
    const std::vector<TokenPtr> highlights = referencesAt(server, stdlibUri, line, 1, false);
    ASSERT_EQ(highlights.size(), 1u);
    EXPECT_EQ(highlights.front(), atLine);

    // A file of the project that happens to have that name is not the standard library.
    server.project().setWorkspaceRoot(core::String(kFolder));
    EXPECT_TRUE(referencesAt(server, compiler::ServerProject::pathToUri(kFolder + "/stdlib.k"), line, 1, true).empty());
}

TEST_F(EditorLinksTest, TheServerLinksTokensToNodesWhileTheyExist) {
    const TokenPtr token = compiler::parseFile(pathOf("e.k"), "int32 x = 1\n");
    std::shared_ptr<PlainNode> node = std::make_shared<PlainNode>(token, nullptr);
    const auto other = std::make_shared<PlainNode>(token, nullptr);
    // The first node of a token stays, within one list and across lists.
    server.project().analysis()->fileTokenLinks({{token, node}, {token, other}});
    server.project().analysis()->fileTokenLinks({{token, other}});
    EXPECT_EQ(analysis().lookupTokenLink(token), node);
    node.reset();
    EXPECT_EQ(analysis().lookupTokenLink(token), nullptr);  // expired
    EXPECT_EQ(analysis().lookupTokenLink(std::make_shared<compiler::Token>(compiler::Token::FileTag{}, "x")), nullptr);
}

// The resolution files the nodes its bodies made, on the pool or on this thread, each under the
// token it was made from; the root scope is filed as the reparse makes it.
TEST_F(EditorLinksTest, TheResolutionFilesTheNodesItsBodiesMade) {
    buildProject();
    openProjectFile("a.k");
    openProjectFile("b.k");
    resolveOpenDocuments();
    const auto bodyOf = [&](const object_model::MethodPtr& method) {
        EXPECT_TRUE(method && method->body);
        return method ? compiler::code_model::sharedBodyNode(method->body) : nullptr;
    };
    const std::shared_ptr<compiler::Analysis::Node> root = server.project().analysis()->initBody();
    ASSERT_TRUE(root);
    EXPECT_EQ(analysis().lookupTokenLink(root->node), root);
    for (const char* signature : {"___main()", "kick(Ball)", "roll(Ball, Ball)"}) {
        SCOPED_TRACE(signature);
        const auto body = bodyOf(globalMethod(signature));
        ASSERT_TRUE(body);
        EXPECT_EQ(analysis().lookupTokenLink(body->node), body);
    }
    // Every node of the resolved files is filed under its own token, the locals among them.
    size_t nodes = 0;
    std::vector<std::string> locals;
    {
        for (const auto& [token, node] : links().tokenLinks) {
            const auto alive = node.lock();
            if (!alive || (token->fileName() != pathOf("a.k") && token->fileName() != pathOf("b.k"))) continue;
            ++nodes;
            EXPECT_EQ(alive->node, token);
            if (token->kind == compiler::TokenKind::Local) locals.push_back(place(token));
        }
    }
    EXPECT_GE(nodes, 6u);
    std::sort(locals.begin(), locals.end());
    EXPECT_EQ(locals.size(), 2u) << ::testing::PrintToString(locals);
    // The unresolved bodies made nothing.
    EXPECT_FALSE(globalMethod("spin(Ball)")->body);
}

// One body that throws what no body should is a failed body with an ERROR record; the other
// bodies are still resolved.
TEST_F(EditorLinksTest, AnUnexpectedExceptionFailsOneBodyOnly) {
    buildProject();
    std::atomic<int> resolved{0};
    compiler::ResolveCodeBatch batch(
        [&resolved](const compiler::ObjectModel*, const object_model::MethodPtr& method, const std::shared_ptr<void>&) {
            if (method->name == "roll") throw std::runtime_error("unexpected");
            ++resolved;
        });
    for (const char* signature : {"kick(Ball)", "roll(Ball, Ball)", "spin(Ball)", "toss(Ball)"})
        batch.add(server.project().analysis()->objectModel().get(), globalMethod(signature), nullptr);
    EXPECT_FALSE(batch.submitAndWait());
    EXPECT_EQ(resolved.load(), 3);
    size_t errors = 0;
    for (const testing_support::CapturedLine& line : capture.lines()) {
        if (line.level == core::Log::ERROR && line.text.find("unexpected") != std::string::npos &&
            line.text.find("roll") != std::string::npos)
            ++errors;
    }
    EXPECT_EQ(errors, 1u);
}

}  // namespace
