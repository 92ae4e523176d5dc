// The server's thread rules in code: most of its state belongs to the main thread (the one that
// runs the event loop, or that made the server in a test), and the entry points that touch it
// check the calling thread in builds with thread checks (debug and sanitizer builds).
#pragma once

#include <atomic>
#include <thread>

namespace compiler::server {

class MainThread {
public:
    MainThread() { claim(); }
    // The calling thread is the main thread from now on.
    void claim() { owner.store(std::this_thread::get_id()); }
    bool isCurrent() const { return owner.load() == std::this_thread::get_id(); }
    // Ends the process with a message naming `what` when the calling thread is another.
    void check(const char* what) const;

private:
    std::atomic<std::thread::id> owner;
};

}  // namespace compiler::server

#if !defined(NDEBUG) || defined(KESTRO_THREAD_CHECKS)
#define KESTRO_ASSERT_MAIN_THREAD(mainThread, what) (mainThread).check(what)
#else
#define KESTRO_ASSERT_MAIN_THREAD(mainThread, what) ((void)0)
#endif
