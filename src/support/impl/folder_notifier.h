// The operating system's notification of changes in folders, as support::FileWatch uses it: one
// watch per folder, the events read in a form of their own, a wait that another thread can end.
// On Linux this is inotify (impl/folder_notifier_posix.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace support::impl {

// One thing that a watched folder reported.
struct FolderEvent {
    enum class Kind : uint8_t {
        // An entry's content or attributes changed (written in place, closed after a write,
        // permissions or times set).
        EntryChanged,
        // An entry came or went: created, deleted, moved in or out (a file replaced by a rename
        // is one moved in).
        EntryCameOrWent,
        // The watched folder itself went (deleted, moved, its file system unmounted) or the
        // system ended its watch: what the watch id named is no longer seen.
        FolderGone,
        // The system dropped events: anything may have changed.
        Lost,
    };
    int watch = -1;
    Kind kind = Kind::Lost;
    // The entry's name inside the folder (entries only).
    std::string name;
};

class FolderNotifier {
public:
    // Opens the notification; error() tells when the system has none to give.
    FolderNotifier();
    ~FolderNotifier();
    FolderNotifier(const FolderNotifier&) = delete;
    FolderNotifier& operator=(const FolderNotifier&) = delete;

    // 0, or the system's error number when no notification could be opened (none in the kernel,
    // or no more instances for this user).
    int error() const { return m_error; }
    // Watches a folder (not following a link at its end is not asked: a link to a folder is
    // watched as that folder). The watch id (the same for two paths of one folder), or minus the
    // system's error number: ENOENT or ENOTDIR when no folder is there, ENOSPC when the user's
    // watches ran out.
    int add(const std::string& folder);
    // Ends a watch; one that the system ended already is no fault.
    void remove(int watch);
    // Appends the events queued so far, without waiting.
    void readQueued(std::vector<FolderEvent>& events);
    // Waits until events are queued or wake() was called; false after a wake (which it consumes).
    bool wait();
    // Ends a wait, on any thread; a wake before the wait ends the next one.
    void wake();
    // Whether the folder's file system tells this machine of every change of its files: false for
    // a network or user-space file system (NFS, SMB, FUSE, 9P, ...), whose files other machines
    // change unseen, and when the folder cannot be asked.
    static bool hearsEveryChange(const std::string& folder);

private:
    int m_error = 0;
    int m_notify = -1;
    int m_wake = -1;
    int m_poll = -1;
};

}  // namespace support::impl
