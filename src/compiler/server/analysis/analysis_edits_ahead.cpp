// compiler::Analysis: the position tables of the open documents prepared for edits taken in place
// ahead of the editor's first keystroke, one pool task per document, and the hand-over of what a
// task made to the first edit of its document.
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "compiler/object_model/object_model.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/token.h"
#include "core/log.h"
#include "core/log_source.h"
#include "support/threadpool_manager.h"

namespace compiler {

namespace {

KESTRO_LOG_SOURCE(kSource);

}  // namespace

// What the analysis and the task of one path share. The state and the result change under the
// lock, a leaf: nothing is taken under it and no callback runs there. The tree and the table are
// read by the task only while it runs, and the analysis changes neither before it has ended.
struct Analysis::PreparationAhead {
    enum class State { Queued, Running, Over };

    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Queued;
    // An edit of the path waits for the task.
    bool awaited = false;
    std::atomic<bool> stop{false};
    PositionIndex::Preparation result;

    // Blocks until an edit waits or the task is to stop; true for the edit.
    bool untilAwaited() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return awaited || stop.load(); });
        return awaited;
    }
    // What a stopped task made goes before the analysis hears that it is over: its tokens are
    // let go of while the tree is alive.
    void finish(PositionIndex::Preparation&& made) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (stop.load()) {
                lock.unlock();
                made = PositionIndex::Preparation();
                lock.lock();
            } else {
                result = std::move(made);
            }
            state = State::Over;
        }
        changed.notify_all();
    }
};

void Analysis::prepareForEditsAhead(support::ThreadPoolManager* pool, const std::vector<std::string>& paths) {
    m_preparationPool = pool;
    if (!pool || support::ThreadPoolManager::stopRequested()) return;
    for (const std::string& path : paths) {
        const auto file = m_projectFiles.find(path);
        const PositionIndex* const all = positionIndex(path, true);
        if (file == m_projectFiles.end() || !file->second || !all || all->preparedForEdits() ||
            m_preparationsAhead.count(path) != 0 || !followsText(path))
            continue;
        auto ahead = std::make_shared<PreparationAhead>();
        // Plain pointers: while the task runs the analysis keeps all three (it stops or awaits the
        // task before it lets go of either), and one that never started reads neither.
        Token* const tree = file->second.get();
        const PositionIndex* const table = all;
        const PlacedTokens standIns = m_objectModel ? m_objectModel->placedTokens() : PlacedTokens();
        PreparationHold hold = m_preparationHold;
        PreparationStartHold startHold = m_preparationStartHold;
        const auto work = [ahead, tree, table, standIns, hold, startHold] {
            if (startHold) startHold();
            {
                std::lock_guard<std::mutex> lock(ahead->mutex);
                if (ahead->stop.load()) return;
                ahead->state = PreparationAhead::State::Running;
            }
            PositionIndex::Preparation made;
            try {
                made = table->preparedApart(tree->shared_from_this(), &ahead->stop, standIns);
                if (hold) hold([&ahead] { return ahead->untilAwaited(); });
            } catch (const std::exception& error) {
                // The first edit prepares the table itself.
                made = PositionIndex::Preparation();
                core::logMessage(core::Log::ENGINE, core::Log::WARNING,
                                 core::SourceInfo(kSource, __LINE__, "compiler::Analysis::prepareForEditsAhead"),
                                 core::SourceInfo(), core::String(error.what()), false);
            }
            ahead->finish(std::move(made));
        };
        // Over once the pool is done with the task, whether it ran or not.
        const auto over = [ahead] {
            {
                std::lock_guard<std::mutex> lock(ahead->mutex);
                ahead->state = PreparationAhead::State::Over;
            }
            ahead->changed.notify_all();
        };
        m_preparationsAhead.emplace(path, ahead);
        try {
            pool->enqueue(std::make_shared<support::ThreadPoolManager::SimpleTask>(work, over, false));
        } catch (const std::exception&) {
            // No thread for it: the first edit prepares the table itself.
            m_preparationsAhead.erase(path);
        }
    }
}

std::vector<std::string> Analysis::stopPreparingAhead(const std::string& except) {
    std::vector<std::string> stopped;
    for (auto entry = m_preparationsAhead.begin(); entry != m_preparationsAhead.end();) {
        if (entry->first == except) {
            ++entry;
            continue;
        }
        PreparationAhead& ahead = *entry->second;
        // The pool may hold the shared part beyond the analysis: what a task made goes here.
        PositionIndex::Preparation made;
        {
            std::unique_lock<std::mutex> lock(ahead.mutex);
            ahead.stop.store(true);
            ahead.changed.notify_all();
            ahead.changed.wait(lock, [&ahead] { return ahead.state != PreparationAhead::State::Running; });
            made = std::move(ahead.result);
        }
        stopped.push_back(entry->first);
        entry = m_preparationsAhead.erase(entry);
    }
    return stopped;
}

void Analysis::awaitPreparationsAhead() {
    for (auto& entry : m_preparationsAhead) {
        PreparationAhead& ahead = *entry.second;
        std::unique_lock<std::mutex> lock(ahead.mutex);
        ahead.changed.wait(lock, [&ahead] { return ahead.state == PreparationAhead::State::Over; });
    }
}

void Analysis::takePreparationAhead(const std::string& path, PositionIndex& all) {
    const auto found = m_preparationsAhead.find(path);
    if (found == m_preparationsAhead.end()) return;
    const std::shared_ptr<PreparationAhead> ahead = std::move(found->second);
    m_preparationsAhead.erase(found);
    std::unique_lock<std::mutex> lock(ahead->mutex);
    if (ahead->state == PreparationAhead::State::Queued) {
        // Not started: it never will, and the edit prepares the table itself.
        ahead->stop.store(true);
        return;
    }
    ahead->awaited = true;
    ahead->changed.notify_all();
    ahead->changed.wait(lock, [&ahead] { return ahead->state == PreparationAhead::State::Over; });
    if (ahead->result.complete()) all.adopt(ahead->result);
}

}  // namespace compiler
