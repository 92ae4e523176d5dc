// State that belongs to one thread: its owner records the thread, and the entry points that touch
// the state check the caller in builds with thread checks (debug builds and the sanitizer builds,
// which define KESTRO_THREAD_CHECKS). Light on purpose: widely included headers use it.
#pragma once

#include <atomic>

namespace core {

class OwnerThread {
public:
    // The constructing thread owns the state until another claims it.
    OwnerThread() { claim(); }
    OwnerThread(const OwnerThread&) = delete;
    OwnerThread& operator=(const OwnerThread&) = delete;

    // The calling thread owns the state from now on.
    void claim();
    bool isCurrent() const;
    // Ends the process with a message naming `what` when the caller is not the owner: a broken
    // thread rule is a data race waiting to happen, so it stops where it is seen.
    void check(const char* what) const;

private:
    // The address of an object of the owner's own (thread-local): distinct among the threads that
    // run at once, which is all a check of the caller needs, and cheaper than a thread id.
    std::atomic<const void*> owner{nullptr};
};

}  // namespace core

#if !defined(NDEBUG) || defined(KESTRO_THREAD_CHECKS)
#define KESTRO_THREAD_CHECKS_ACTIVE 1
#define KESTRO_ASSERT_OWNER_THREAD(ownerThread, what) (ownerThread).check(what)
#else
#define KESTRO_THREAD_CHECKS_ACTIVE 0
#define KESTRO_ASSERT_OWNER_THREAD(ownerThread, what) ((void)0)
#endif
