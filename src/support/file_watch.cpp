// support::FileWatch: the files to look after, the folders they are watched through and what the
// notification of those folders reported (see file_watch.h).
#include "support/file_watch.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

#include "support/impl/folder_notifier.h"

namespace support {

namespace {

std::string parentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return path;
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string childOf(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Visits the runs of a sorted list of files that lie in one folder: the folder, and the run's
// first and last index (past it). The files of a folder stand together, so a folder is made once
// a run, not once a file.
template <class Visit>
void forEachFolderOfFiles(const std::vector<std::string>& files, Visit visit) {
    for (size_t begin = 0; begin < files.size();) {
        const size_t slash = files[begin].rfind('/');
        const std::string_view folder(files[begin].data(), slash == std::string::npos ? files[begin].size() : slash);
        size_t end = begin + 1;
        while (end < files.size() && files[end].size() > folder.size() && files[end][folder.size()] == '/' &&
               files[end].compare(0, folder.size(), folder) == 0 &&
               files[end].find('/', folder.size() + 1) == std::string::npos)
            ++end;
        visit(parentOf(files[begin]), begin, end);
        begin = end;
    }
}

// What every path below `path` begins with.
std::string belowPrefix(const std::string& path) { return path == "/" ? path : path + "/"; }

// Visits the files of a sorted list that are `path` or lie below it: `path` itself, then the run
// that begins with its prefix (names such as "path-x" sort between the two).
template <class Visit>
void forEachFileAtOrBelow(const std::vector<std::string>& files, const std::string& path, Visit visit) {
    const auto exact = std::lower_bound(files.begin(), files.end(), path);
    if (exact != files.end() && *exact == path) visit(*exact);
    const std::string prefix = belowPrefix(path);
    for (auto below = std::lower_bound(files.begin(), files.end(), prefix);
         below != files.end() && below->compare(0, prefix.size(), prefix) == 0; ++below) {
        if (*below != path) visit(*below);
    }
}

// The same over the keys of a map of folders.
template <class Folders, class Visit>
void forEachFolderAtOrBelow(Folders& folders, const std::string& path, Visit visit) {
    if (const auto exact = folders.find(path); exact != folders.end()) visit(exact->first);
    const std::string prefix = belowPrefix(path);
    for (auto below = folders.lower_bound(prefix);
         below != folders.end() && below->first.compare(0, prefix.size(), prefix) == 0; ++below) {
        if (below->first != path) visit(below->first);
    }
}

}  // namespace

FileWatch::FileWatch(std::function<void()> reported, size_t folderLimit)
    : m_reported(std::move(reported)), m_limit(folderLimit), m_notifier(std::make_unique<impl::FolderNotifier>()) {
    if (m_notifier->error() == 0) m_thread = std::thread([this] { run(); });
}

FileWatch::~FileWatch() {
    if (m_thread.joinable()) {
        m_notifier->wake();
        m_thread.join();
    }
}

int FileWatch::unavailable() const { return m_notifier->error(); }

bool FileWatch::belowTop(const std::string& folder) const {
    if (m_top.empty()) return false;
    if (m_top == "/") return true;
    return folder.compare(0, m_top.size(), m_top) == 0 && (folder.size() == m_top.size() || folder[m_top.size()] == '/');
}

FileWatch::Folder FileWatch::open(const std::string& folder) {
    Folder entry;
    if (m_notifier->error() != 0) {
        entry.state = FolderState::Refused;
        return entry;
    }
    if (m_watchedCount >= m_limit) {
        entry.state = FolderState::OutOfWatches;
        return entry;
    }
    const int watch = m_notifier->add(folder);
    if (watch == -ENOENT || watch == -ENOTDIR) {
        entry.state = FolderState::Missing;
    } else if (watch == -ENOSPC) {
        entry.state = FolderState::OutOfWatches;
    } else if (watch < 0) {
        entry.state = FolderState::Refused;
    } else if (!impl::FolderNotifier::hearsEveryChange(folder)) {
        if (m_byWatch.count(watch) == 0) m_notifier->remove(watch);
        entry.state = FolderState::Silent;
    } else {
        m_byWatch[watch].push_back(folder);
        ++m_watchedCount;
        entry.state = FolderState::Watched;
        entry.watch = watch;
    }
    return entry;
}

void FileWatch::release(const std::string& folder, Folder& entry) {
    if (entry.state == FolderState::Watched) {
        const auto shared = m_byWatch.find(entry.watch);
        if (shared != m_byWatch.end()) {
            std::erase(shared->second, folder);
            if (shared->second.empty()) {
                m_notifier->remove(entry.watch);
                m_byWatch.erase(shared);
            }
        }
        --m_watchedCount;
    }
    entry = Folder{};
}

void FileWatch::enter(const std::string& folder, std::map<std::string, Folder>& folders) {
    if (folders.count(folder) != 0) return;
    // Ancestors first: when the watches run out, the folders cut off are the deepest.
    if (belowTop(folder) && folder != m_top) enter(parentOf(folder), folders);
    Folder entry;
    const auto known = m_folders.find(folder);
    if (&folders != &m_folders && known != m_folders.end() && known->second.state == FolderState::Watched)
        entry = std::exchange(known->second, Folder{});  // the watch moves over, still counted
    else
        entry = open(folder);
    const bool missing = entry.state == FolderState::Missing;
    folders.emplace(folder, entry);
    // A file outside the top is seen through the nearest folder above it that exists.
    if (!belowTop(folder) && missing && parentOf(folder) != folder) enter(parentOf(folder), folders);
}

bool FileWatch::coversFilesOf(const std::string& folder, std::unordered_map<std::string, bool>& memo) const {
    if (const auto known = memo.find(folder); known != memo.end()) return known->second;
    bool covered = false;
    const auto entry = m_folders.find(folder);
    if (entry != m_folders.end()) {
        const FolderState state = entry->second.state;
        const bool seen = state == FolderState::Watched || state == FolderState::Missing;
        if (seen && belowTop(folder))
            covered = folder == m_top ? state == FolderState::Watched : coversFilesOf(parentOf(folder), memo);
        else if (seen)
            covered = state == FolderState::Watched ||
                      (parentOf(folder) != folder && coversFilesOf(parentOf(folder), memo));
    }
    memo.emplace(folder, covered);
    return covered;
}

std::vector<std::string> FileWatch::watch(std::vector<std::string> files, const std::string& top) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Which of the files looked after so far a watch covered.
    std::vector<bool> coveredBefore(m_files.size(), false);
    {
        std::unordered_map<std::string, bool> memo;
        forEachFolderOfFiles(m_files, [&](const std::string& folder, size_t begin, size_t end) {
            if (coversFilesOf(folder, memo)) std::fill(coveredBefore.begin() + begin, coveredBefore.begin() + end, true);
        });
    }
    const std::vector<std::string> previous = std::exchange(m_files, std::move(files));
    if (top != m_top) coveredBefore.assign(previous.size(), false);
    m_top = top;
    // The folders no file needs any more let go of their watches first, so that the limit serves
    // the ones needed (a folder outside the top only looked through to its parent is let go too).
    std::set<std::string> needed;
    forEachFolderOfFiles(m_files, [&](const std::string& parent, size_t, size_t) {
        for (std::string folder = parent; needed.insert(folder).second && belowTop(folder) && folder != m_top;)
            folder = parentOf(folder);
    });
    for (auto& [path, entry] : m_folders)
        if (needed.count(path) == 0) release(path, entry);
    std::map<std::string, Folder> folders;
    for (const std::string& folder : needed) enter(folder, folders);
    for (auto& [path, entry] : m_folders) release(path, entry);
    m_folders = std::move(folders);

    // The files covered now that were not before, walking both sorted lists side by side.
    std::vector<std::string> fresh;
    std::unordered_map<std::string, bool> memo;
    size_t old = 0;
    forEachFolderOfFiles(m_files, [&](const std::string& folder, size_t begin, size_t end) {
        if (!coversFilesOf(folder, memo)) return;
        for (size_t index = begin; index < end; ++index) {
            const std::string& file = m_files[index];
            while (old < previous.size() && previous[old] < file) ++old;
            if (old == previous.size() || previous[old] != file || !coveredBefore[old]) fresh.push_back(file);
        }
    });
    return fresh;
}

std::vector<std::string> FileWatch::add(const std::string& file) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto place = std::lower_bound(m_files.begin(), m_files.end(), file);
    if (place != m_files.end() && *place == file) return {};
    m_files.insert(place, file);
    const std::string folder = parentOf(file);
    enter(folder, m_folders);
    std::unordered_map<std::string, bool> memo;
    if (!coversFilesOf(folder, memo)) return {};
    return {file};
}

bool FileWatch::has(const std::string& file) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::binary_search(m_files.begin(), m_files.end(), file);
}

bool FileWatch::everyFolderWatched() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::all_of(m_folders.begin(), m_folders.end(),
                       [](const auto& folder) { return folder.second.state == FolderState::Watched; });
}

std::vector<std::string> FileWatch::filesCovered(bool covered) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::unordered_map<std::string, bool> memo;
    std::vector<std::string> files;
    forEachFolderOfFiles(m_files, [&](const std::string& folder, size_t begin, size_t end) {
        if (coversFilesOf(folder, memo) == covered) files.insert(files.end(), m_files.begin() + begin, m_files.begin() + end);
    });
    return files;
}

FileWatch::Changes FileWatch::take() {
    std::lock_guard<std::mutex> lock(m_mutex);
    readQueued();
    Changes changes;
    changes.files.assign(m_pending.begin(), m_pending.end());
    m_pending.clear();
    changes.everything = std::exchange(m_everything, false);
    changes.coverageChanged = std::exchange(m_coverageChanged, false);
    m_notified = false;
    return changes;
}

FileWatch::Counts FileWatch::counts() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    Counts counts;
    for (const auto& [path, entry] : m_folders) {
        switch (entry.state) {
        case FolderState::Watched: ++counts.watched; break;
        case FolderState::OutOfWatches: ++counts.outOfWatches; break;
        case FolderState::Silent: ++counts.silent; break;
        case FolderState::Refused: ++counts.refused; break;
        case FolderState::Missing: break;
        }
    }
    return counts;
}

void FileWatch::readQueued() {
    std::vector<impl::FolderEvent> events;
    m_notifier->readQueued(events);
    for (const impl::FolderEvent& event : events) file(event);
}

void FileWatch::file(const impl::FolderEvent& event) {
    using Kind = impl::FolderEvent::Kind;
    if (event.kind == Kind::Lost) {
        m_everything = true;
        return;
    }
    const auto found = m_byWatch.find(event.watch);
    if (found == m_byWatch.end()) return;  // a watch let go of since
    const std::vector<std::string> folders = found->second;
    for (const std::string& folder : folders) {
        if (event.kind == Kind::FolderGone) {
            watchAgainAtOrBelow(folder);
            report(folder);
            continue;
        }
        const std::string entry = childOf(folder, event.name);
        if (event.kind == Kind::EntryCameOrWent) {
            // A folder (or a link to one) that files are watched through: its name names another now.
            bool watchedThrough = false;
            forEachFolderAtOrBelow(m_folders, entry, [&](const std::string&) { watchedThrough = true; });
            if (watchedThrough) watchAgainAtOrBelow(entry);
        }
        report(entry);
    }
}

void FileWatch::watchAgainAtOrBelow(const std::string& path) {
    std::vector<std::string> folders;
    forEachFolderAtOrBelow(m_folders, path, [&](const std::string& folder) { folders.push_back(folder); });
    for (const std::string& folder : folders) {
        Folder& entry = m_folders[folder];
        release(folder, entry);
        entry = open(folder);
    }
    m_coverageChanged = true;
}

void FileWatch::report(const std::string& path) {
    forEachFileAtOrBelow(m_files, path, [&](const std::string& file) { m_pending.insert(file); });
}

void FileWatch::run() {
    while (m_notifier->wait()) {
        bool notify = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            readQueued();
            if ((!m_pending.empty() || m_everything || m_coverageChanged) && !m_notified) m_notified = notify = true;
        }
        if (notify) m_reported();
    }
}

}  // namespace support
