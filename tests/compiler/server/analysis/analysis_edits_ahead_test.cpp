// compiler::Analysis's preparation of the documents' position tables for edits taken in place,
// ahead of the first edit, on the pool: what an edit takes from a preparation held there, how a
// stop and an edit of another document end one, and that the analysis's end does not wait for one.
#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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
    // A blank typed in the indentation of the second line (one more each time); false when it was
    // not taken in place.
    bool typeABlank(const std::string& path) {
        std::string& before = secondLines[path];
        if (before.empty()) before = "  int32 y = (x + 2)";
        compiler::InPlaceEdits edits(path, analysis->positionIndex(path, true));
        if (edits.addLine(2, kText.find('\n') + 1, before, " " + before) || edits.empty()) return false;
        analysis->applyEdits(edits);
        before = " " + before;
        return true;
    }

    const std::shared_ptr<HeldPreparations> held = std::make_shared<HeldPreparations>();
    std::unique_ptr<Analysis> analysis =
        std::make_unique<Analysis>([](const std::string& path) -> const std::string& { return path; });
    const std::vector<std::string> paths = {"/a.k", "/b.k"};
    std::map<std::string, std::string> secondLines;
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
    support::ThreadPoolManager pool;
    Documents documents;
    documents.analysis->prepareForEditsAhead(&pool, documents.paths);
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

// A gate that the pool's tasks wait at until it opens; counts the tasks that reached it and left.
class Gate {
public:
    void pass() {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_reached;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
        ++m_left;
        m_changed.notify_all();
    }
    void waitUntilReached(size_t count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_reached >= count; });
    }
    void open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    size_t left() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_left;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_reached = 0;
    size_t m_left = 0;
    bool m_open = false;
};

// A key that comes while the preparation is still queued on the pool (held before it starts):
// the edit prepares the table itself and is taken right, and the task, once it runs, makes and
// hands over nothing.
TEST(EditsPreparedAhead, AnEditBeforeThePreparationStartsPreparesTheTableItself) {
    std::optional<support::ThreadPoolManager> pool;
    pool.emplace();
    const auto gate = std::make_shared<Gate>();
    Documents documents;
    documents.analysis->setPreparationStartHold([gate] { gate->pass(); });
    documents.analysis->prepareForEditsAhead(&*pool, {"/a.k"});
    gate->waitUntilReached(1);
    EXPECT_FALSE(documents.prepared("/a.k"));
    ASSERT_TRUE(documents.typeABlank("/a.k"));
    EXPECT_TRUE(documents.prepared("/a.k"));
    gate->open();
    // Another key while the task ends, then the pool's end, which waits for the task.
    ASSERT_TRUE(documents.typeABlank("/a.k"));
    pool.reset();
    EXPECT_EQ(gate->left(), 1u);
    EXPECT_EQ(documents.held->ended(), HeldPreparations::Ended{});

    // As a table that prepares itself on its first edit, without a pool.
    Documents itself;
    ASSERT_TRUE(itself.typeABlank("/a.k"));
    ASSERT_TRUE(itself.typeABlank("/a.k"));
    EXPECT_NE(tableOf(*itself.analysis->positionIndex("/a.k", true)).find("kept"), std::string::npos);
    EXPECT_EQ(tableOf(*documents.analysis->positionIndex("/a.k", true)),
              tableOf(*itself.analysis->positionIndex("/a.k", true)));
    EXPECT_EQ(tableOf(*documents.analysis->positionIndex("/a.k", false)),
              tableOf(*itself.analysis->positionIndex("/a.k", false)));
}

// A stopped preparation hands nothing over: the first edit prepares the table itself.
TEST(EditsPreparedAhead, AStoppedPreparationLeavesTheFirstEditToPrepareTheTable) {
    support::ThreadPoolManager pool;
    Documents documents;
    documents.analysis->prepareForEditsAhead(&pool, {"/a.k"});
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
    support::ThreadPoolManager pool;
    Documents documents;
    documents.analysis->prepareForEditsAhead(&pool, documents.paths);
    documents.held->waitUntilReached(2);
    documents.analysis->storeParsedFile("/a.k", compiler::parseFile("/a.k", kText), true);
    EXPECT_EQ(documents.held->ended(), (HeldPreparations::Ended{.awaited = 0, .stopped = 2}));
    documents.analysis->prepareForEditsAhead(&pool, documents.paths);
    documents.held->waitUntilReached(4);
    documents.analysis.reset();
    EXPECT_EQ(documents.held->ended(), (HeldPreparations::Ended{.awaited = 0, .stopped = 4}));
}

}  // namespace
