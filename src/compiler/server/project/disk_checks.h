// compiler::DiskChecks: the server's own watch of the files it read from disk, for a client that
// watches none. The system's notification of changes in their folders (support::FileWatch) says
// which files to check; the files it does not cover are checked a slice at a time on the pool; a
// file that changed has its text go and a reparse scheduled, as the client's report of it would.
// The project owns one and tells it when the analysis is current and when a reparse ends; it runs
// on the main thread, but for the timer's checks on the pool and the notification's own thread,
// which only posts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace support {
class FileWatch;
}  // namespace support

namespace core {
class OwnerThread;
}  // namespace core

namespace compiler {

class DocumentStore;
class ProjectHost;

class DiskChecks {
public:
    // When the server watches the files it read from disk itself, for a client that watches none,
    // the system's notification of changes in their folders tells it what changed; the files that
    // no notification covers (none in the system, no watch left, a network file system) it looks
    // at in turn: how long an idle server waits between two looks (milliseconds), and how many
    // files one look takes at most (one stat each, about 2 µs), so that the looks cost a few
    // milliseconds of a pool thread a second whatever the project's size. A checkout of a project
    // of up to slice files not covered shows within a look and the reparse's cooldown.
    static constexpr uint64_t quiet = 250;
    static constexpr size_t slice = 256;
    // The environment variable that limits the folders the server watches (a number; without it,
    // as many as the system allows): 0 has every file looked at in turn, as tests force it.
    static constexpr const char* watchLimitVariable = "KESTROLS_TEST_WATCH_LIMIT";
    // The limit that the variable sets; none without it (or with a text that is no number).
    static size_t watchLimitOfEnvironment();

    // What the checks ask of the project: whether it is idle (the analysis current and no reparse
    // waiting for its token), and a change made under its locks, which schedules a reparse when it
    // returns true. The project's root, the wait between two looks and the watch limit are read at
    // each use.
    struct Owner {
        std::function<bool()> idle;
        std::function<void(const std::function<bool()>& change)> change;
        const std::string& rootText;
        const uint64_t& delay;
        const size_t& watchLimit;
    };

    DiskChecks(ProjectHost& host, DocumentStore& documents, core::OwnerThread& mainThread, Owner owner);
    ~DiskChecks();
    DiskChecks(const DiskChecks&) = delete;
    DiskChecks& operator=(const DiskChecks&) = delete;

    // The client watches no files: from now on the server checks them itself, for good.
    void watchInServer();
    // The same checks until the client's first report of a file in the project's folder or of one
    // the store holds (clientReported).
    void watchUntilClientReports();
    void clientReported(const std::string& path);

    // While the project is idle: the notification's watches follow the files the store holds, what
    // it reported is checked, and a timer checks on the pool the files covered anew (at once) and a
    // slice of those it does not cover (after the delay), unless one sleeps already.
    void arm();
    // A reparse is scheduled or starts (it reads what changed): the sleeping check is stopped.
    void stop();
    // A build ended: the watches follow the store's files at the next look (all of them again
    // unless every folder has its watch under the same root: then the paths that came).
    void followBuild() { m_followsBuild = true; }
    // At an open, close or save of a document: at once, on the main thread, unless a reparse is
    // due: what the notification reported, the files covered anew, and every file it does not
    // cover.
    void checkNow();
    // The notification ends (its thread and descriptors go): the server stops.
    void end();

    // Whether the server checks, how many checks it armed, and whether one sleeps.
    bool checks() const { return m_checks; }
    uint64_t armed() const { return m_armed; }
    bool sleeps() const { return bool(m_stop); }

private:
    // The event that an idle check posts once it has looked (`changed`: the files that changed):
    // what changed goes, unless a reparse was scheduled meanwhile or the check was replaced.
    void checked(uint64_t check, const std::vector<std::string>& changed);
    // The event that the notification posts when it reported changes: looked at at once while the
    // project is idle; otherwise they wait for the end of the reparse due.
    void reported();
    // The watches follow the store: all its files after a build (the running server's watch made
    // first), the files read since otherwise.
    void followStore();
    // What the notification reported, taken: the coverage and the files to check once updated;
    // the files it names. Empty without a watch.
    std::vector<std::string> takeReported();
    // The texts of the files that changed of `paths` go, under the project's locks; a reparse is
    // scheduled when any did, after the log record "Files changed on disk".
    void forgetChanged(const std::vector<std::string>& paths);

    ProjectHost& m_host;
    DocumentStore& m_documents;
    core::OwnerThread& m_mainThread;
    Owner m_owner;
    // Whether the server checks, and whether only until the client's first report.
    bool m_checks = false;
    bool m_untilClientReports = false;
    // The number of the last check armed and what stops its timer (empty while none sleeps).
    uint64_t m_armed = 0;
    std::function<void()> m_stop;
    // The notification of changes in the files' folders: made by the running host once it checks,
    // gone when it no longer does; whether it is to take all the store's files again (a build
    // ended) and the count of texts read from disk that it has; the files it does not cover, where
    // the next slice of them begins, and the files covered anew that wait for their one look.
    std::unique_ptr<support::FileWatch> m_watch;
    // The root the watches last followed all the store's files under (empty: none yet). After a
    // build under the same root, while every folder has its watch, they take the paths that came
    // among the store's (DocumentStore::takeDiskCheckChanges) instead of all of them again, and
    // keep those that left.
    std::string m_watchedTop;
    bool m_followsBuild = true;
    uint64_t m_readsWatched = 0;
    std::vector<std::string> m_unwatched;
    size_t m_unwatchedNext = 0;
    std::vector<std::string> m_coveredUnchecked;
};

}  // namespace compiler
