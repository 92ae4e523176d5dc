// compiler::Analysis's preparation of the documents' position tables for edits taken in place,
// ahead of the first edit, on the pool: what an edit takes from a preparation held there, how a
// stop and an edit of another document end one, and that the analysis's end does not wait for one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/held_preparations.h"
#include "compiler/parse_file.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/in_place_edits.h"
#include "compiler/server/analysis/position_index.h"
#include "compiler/token.h"
#include "support/threadpool_manager.h"

namespace {

using compiler::Analysis;
using testing_support::HeldPreparations;

const std::string kText = "int32 x = 1\n  int32 y = (x + 2)\n";

// An analysis of two documents of kText, their tables filled, whose preparations ahead are held
// (on the pool of the test).
struct Documents {
    Documents() {
        analysis->setPreparationHold(HeldPreparations::holdOf(held));
        for (const std::string& path : paths) analysis->storeParsedFile(path, compiler::parseFile(path, kText), true);
    }
    bool prepared(const std::string& path) const { return analysis->positionIndex(path, true)->preparedForEdits(); }
    // A blank typed in the indentation of the second line; false when it was not taken in place.
    bool typeABlank(const std::string& path) {
        const std::string before = "  int32 y = (x + 2)";
        compiler::InPlaceEdits edits(path, analysis->positionIndex(path, true));
        if (edits.addLine(2, kText.find('\n') + 1, before, " " + before) || edits.empty()) return false;
        analysis->applyEdits(edits);
        return true;
    }

    const std::shared_ptr<HeldPreparations> held = std::make_shared<HeldPreparations>();
    std::unique_ptr<Analysis> analysis =
        std::make_unique<Analysis>([](const std::string& path) -> const std::string& { return path; });
    const std::vector<std::string> paths = {"/a.k", "/b.k"};
};

// "line:column text" of every entry and of every token kept beside a line.
std::string tableOf(const compiler::PositionIndex& index) {
    std::string out;
    for (size_t line = 0; line < index.lineCount(); ++line) {
        for (const compiler::PositionIndex::Entry& entry : index.onLine(line))
            out += std::to_string(line) + ":" + std::to_string(entry.column) + " " + entry.token->sourceText + "\n";
        for (const compiler::PositionIndex::Entry& entry : index.keptOnLine(line))
            out += std::to_string(line) + ":" + std::to_string(entry.column) + " kept " + entry.token->sourceText + "\n";
    }
    return out;
}

// An edit of a document whose preparation is held waits for it and takes it; the edit of the
// other document stops that one's preparation and starts it again once it is over.
TEST(EditsPreparedAhead, AnEditTakesItsDocumentsPreparationAndRestartsTheOthers) {
    const support::ThreadPoolManager pool;
    Documents documents;
    documents.analysis->prepareForEditsAhead(documents.paths);
    documents.held->waitUntilReached(2);
    EXPECT_FALSE(documents.prepared("/a.k"));
    ASSERT_TRUE(documents.typeABlank("/a.k"));
    EXPECT_EQ(documents.held->ended(), (HeldPreparations::Ended{.awaited = 1, .stopped = 1}));
    EXPECT_TRUE(documents.prepared("/a.k"));
    EXPECT_FALSE(documents.prepared("/b.k"));
    // b's preparation again, held as before, until b's edit.
    documents.held->waitUntilReached(3);
    ASSERT_TRUE(documents.typeABlank("/b.k"));
    EXPECT_EQ(documents.held->ended().awaited, 2u);
    EXPECT_TRUE(documents.prepared("/b.k"));

    // As a table that prepares itself on its first edit.
    Documents itself;
    ASSERT_TRUE(itself.typeABlank("/a.k"));
    EXPECT_EQ(itself.held->ended(), HeldPreparations::Ended{});
    EXPECT_NE(tableOf(*itself.analysis->positionIndex("/a.k", true)).find("kept"), std::string::npos);
    for (const std::string& path : documents.paths)
        EXPECT_EQ(tableOf(*documents.analysis->positionIndex(path, true)),
                  tableOf(*itself.analysis->positionIndex("/a.k", true)))
            << path;
}

// A stopped preparation hands nothing over: the first edit prepares the table itself.
TEST(EditsPreparedAhead, AStoppedPreparationLeavesTheFirstEditToPrepareTheTable) {
    const support::ThreadPoolManager pool;
    Documents documents;
    documents.analysis->prepareForEditsAhead({"/a.k"});
    documents.held->waitUntilReached(1);
    EXPECT_EQ(documents.analysis->stopPreparingAhead(), std::vector<std::string>{"/a.k"});
    EXPECT_FALSE(documents.prepared("/a.k"));
    ASSERT_TRUE(documents.typeABlank("/a.k"));
    EXPECT_TRUE(documents.prepared("/a.k"));
    EXPECT_EQ(documents.held->ended(), (HeldPreparations::Ended{.awaited = 0, .stopped = 1}));
}

// The analysis's end (a reparse frees the previous one on the pool, the server's end its last)
// stops a held preparation instead of waiting for it, and so does a tree filed again.
TEST(EditsPreparedAhead, TheAnalysisEndAndATreeFiledAgainStopThePreparations) {
    const support::ThreadPoolManager pool;
    Documents documents;
    documents.analysis->prepareForEditsAhead(documents.paths);
    documents.held->waitUntilReached(2);
    documents.analysis->storeParsedFile("/a.k", compiler::parseFile("/a.k", kText), true);
    EXPECT_EQ(documents.held->ended(), (HeldPreparations::Ended{.awaited = 0, .stopped = 2}));
    documents.analysis->prepareForEditsAhead(documents.paths);
    documents.held->waitUntilReached(4);
    documents.analysis.reset();
    EXPECT_EQ(documents.held->ended(), (HeldPreparations::Ended{.awaited = 0, .stopped = 4}));
}

}  // namespace
