// support::FileWatch: which of a set of files may have changed on disk (written in place,
// replaced by a rename, created, deleted, a folder above them renamed or removed), as the
// operating system's change notification of their folders tells (impl/folder_notifier.h), read on
// a thread of its own. Files whose folders it cannot watch (no notification, no watch left, a file
// system that hears of no change made elsewhere) it names as uncovered: the caller looks at those
// itself.
//
// Thread rule: the calls are for one thread at a time (the server's main thread); the watch's own
// thread shares the state with them under the watch's lock and calls `reported` outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace support {

namespace impl {
class FolderNotifier;
struct FolderEvent;
}  // namespace impl

class FileWatch {
public:
    // `reported` runs on the watch's thread when changes come to wait for a take, once until the
    // next take. At most `folderLimit` folders are watched (0 leaves every file uncovered).
    explicit FileWatch(std::function<void()> reported,
                       size_t folderLimit = std::numeric_limits<size_t>::max());
    // The thread ends and the watches go.
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // 0, or the system's error number when it gives no notification at all.
    int unavailable() const;

    // The files to look after from now on: absolute, normal paths, sorted, without repeats. A file
    // below `top` is watched through its folder and every folder above it up to `top`, so that a
    // folder renamed on the way counts; a file elsewhere through its folder, or the nearest folder
    // above it that exists. Gives the files that a watch covers now and did not before: they may
    // have changed before it began, and the caller looks at them once.
    std::vector<std::string> watch(std::vector<std::string> files, const std::string& top);
    // One more file, kept among the others; the same answer for it alone.
    std::vector<std::string> add(const std::string& file);
    // The files that no watch covers (a folder of theirs cannot be watched), in order: the caller
    // looks at them itself.
    std::vector<std::string> uncovered() const { return filesCovered(false); }
    // The files that the watches cover, in order.
    std::vector<std::string> covered() const { return filesCovered(true); }
    // Whether the file is one to look after; whether every folder of theirs has its watch (none
    // missing, refused, silent or beyond the limit), so that watching the same files again would
    // change nothing.
    bool has(const std::string& file) const;
    bool everyFolderWatched() const;

    // What the notification reported since the last take, read up to this call (a change made
    // before the call is in it): the files it may concern (an entry that changed, came or went,
    // and every file below a folder that came, went or moved), in order. `everything` when the
    // system dropped events; `coverageChanged` when a folder watched again (it came, went or moved)
    // changed which files are covered.
    struct Changes {
        std::vector<std::string> files;
        bool everything = false;
        bool coverageChanged = false;
    };
    Changes take();

    // The folders watched and those that cannot be (by why), for the log.
    struct Counts {
        size_t watched = 0;
        size_t outOfWatches = 0;
        size_t silent = 0;
        size_t refused = 0;
    };
    Counts counts() const;

private:
    enum class FolderState : uint8_t {
        Watched,
        // No folder there: nothing to watch; its coming shows in the folder above.
        Missing,
        // The limit, or the user's watches, ran out.
        OutOfWatches,
        // A file system that hears of no change made elsewhere.
        Silent,
        // Any other refusal (no permission), and no notification at all.
        Refused,
    };
    struct Folder {
        FolderState state = FolderState::Missing;
        int watch = -1;
    };

    // Under the lock: the state of a folder, watched when it can be.
    Folder open(const std::string& folder);
    // Under the lock: the folder's watch goes (the system's too once no folder shares it).
    void release(const std::string& folder, Folder& entry);
    // Under the lock: the folders a file is watched through enter `folders` (reusing the watches
    // of m_folders), ancestors first.
    void enter(const std::string& folder, std::map<std::string, Folder>& folders);
    // Under the lock: whether a watch covers the files of `folder`, remembered in `memo`.
    bool coversFilesOf(const std::string& folder, std::unordered_map<std::string, bool>& memo) const;
    bool belowTop(const std::string& folder) const;
    std::vector<std::string> filesCovered(bool covered) const;
    // Under the lock: reads what the system queued and files it.
    void readQueued();
    void file(const impl::FolderEvent& event);
    // Under the lock: the folder and those below it are watched anew (their paths may name others now).
    void watchAgainAtOrBelow(const std::string& path);
    // Under the lock: the files at or below `path` wait for the take.
    void report(const std::string& path);
    void run();

    std::function<void()> m_reported;
    size_t m_limit;
    std::unique_ptr<impl::FolderNotifier> m_notifier;

    mutable std::mutex m_mutex;
    std::vector<std::string> m_files;
    std::string m_top;
    // Every folder a file is watched through, in path order (a folder's subfolders follow it).
    std::map<std::string, Folder> m_folders;
    // The folders of each watch id (two paths of one folder share it).
    std::unordered_map<int, std::vector<std::string>> m_byWatch;
    size_t m_watchedCount = 0;
    std::set<std::string> m_pending;
    bool m_everything = false;
    bool m_coverageChanged = false;
    bool m_notified = false;

    std::thread m_thread;
};

}  // namespace support
