// support::impl::FolderNotifier on Linux: inotify, read without blocking, and a wait in
// epoll_wait on the inotify descriptor and an eventfd that wakes it. The wait is epoll's, not
// poll's: a thread of this process in poll is the input reader waiting for the editor, and that is
// what the end-to-end tests look for in the kernel's view of the process.
#include "support/impl/folder_notifier.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace support::impl {

namespace {

// The entry events and the folder's own, for every watch.
constexpr uint32_t kEntryChanged = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB;
constexpr uint32_t kEntryCameOrWent = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;
constexpr uint32_t kWatched = kEntryChanged | kEntryCameOrWent | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR |
                              IN_EXCL_UNLINK;

// File systems whose files change elsewhere without a word to this kernel: network and cluster
// file systems, user-space ones (sshfs and the like), the shares of virtual machines and
// containers' hosts (statfs's f_type).
constexpr unsigned long kSilentFileSystems[] = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x65735546,  // FUSE
    0x01021997,  // 9P (WSL's Windows drives, QEMU shares)
    0x6A656A63,  // virtiofs
    0x786F4256,  // VirtualBox shared folders
    0x7C7C6673,  // Parallels shared folders
    0x73757245,  // Coda
    0x5346414F,  // AFS
    0x00C36400,  // Ceph
    0x0BD00BD0,  // Lustre
    0x01161970,  // GFS2
    0x564C,      // NCP
};

}  // namespace

FolderNotifier::FolderNotifier() {
    m_notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_notify < 0) {
        m_error = errno;
        return;
    }
    m_wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_poll = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event notify{};
    notify.events = EPOLLIN;
    notify.data.fd = m_notify;
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.fd = m_wake;
    if (m_wake < 0 || m_poll < 0 || ::epoll_ctl(m_poll, EPOLL_CTL_ADD, m_notify, &notify) != 0 ||
        ::epoll_ctl(m_poll, EPOLL_CTL_ADD, m_wake, &wake) != 0)
        m_error = errno;
}

FolderNotifier::~FolderNotifier() {
    for (const int descriptor : {m_poll, m_wake, m_notify})
        if (descriptor >= 0) ::close(descriptor);
}

int FolderNotifier::add(const std::string& folder) {
    if (m_error != 0) return -m_error;
    const int watch = ::inotify_add_watch(m_notify, folder.c_str(), kWatched);
    return watch >= 0 ? watch : -errno;
}

void FolderNotifier::remove(int watch) {
    if (m_error == 0) ::inotify_rm_watch(m_notify, watch);
}

void FolderNotifier::readQueued(std::vector<FolderEvent>& events) {
    if (m_error != 0) return;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t length = ::read(m_notify, buffer, sizeof buffer);
        if (length <= 0) {
            if (length < 0 && errno == EINTR) continue;
            return;  // EAGAIN: nothing more queued
        }
        for (ssize_t at = 0; at < length;) {
            const auto* raw = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + raw->len);
            FolderEvent event;
            event.watch = raw->wd;
            if ((raw->mask & IN_Q_OVERFLOW) != 0) {
                event.kind = FolderEvent::Kind::Lost;
            } else if ((raw->mask & kFolderGone) != 0) {
                event.kind = FolderEvent::Kind::FolderGone;
            } else if ((raw->mask & (kEntryChanged | kEntryCameOrWent)) != 0 && raw->len != 0) {
                event.kind = (raw->mask & kEntryCameOrWent) != 0 ? FolderEvent::Kind::EntryCameOrWent
                                                                 : FolderEvent::Kind::EntryChanged;
                event.name.assign(raw->name, ::strnlen(raw->name, raw->len));
            } else {
                continue;
            }
            events.push_back(std::move(event));
        }
    }
}

bool FolderNotifier::wait() {
    if (m_error != 0) return false;
    for (;;) {
        epoll_event ready[2];
        const int count = ::epoll_wait(m_poll, ready, 2, -1);
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bool woken = false;
        for (int index = 0; index < count; ++index) woken = woken || ready[index].data.fd == m_wake;
        if (woken) {
            uint64_t wakes = 0;
            [[maybe_unused]] const ssize_t read = ::read(m_wake, &wakes, sizeof wakes);
            return false;
        }
        if (count > 0) return true;
    }
}

void FolderNotifier::wake() {
    if (m_wake < 0) return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
}

bool FolderNotifier::hearsEveryChange(const std::string& folder) {
    struct statfs system{};
    if (::statfs(folder.c_str(), &system) != 0) return false;
    const auto type = static_cast<unsigned long>(system.f_type);
    return std::find(std::begin(kSilentFileSystems), std::end(kSilentFileSystems), type) ==
           std::end(kSilentFileSystems);
}

}  // namespace support::impl
