// The check behind KESTRO_ASSERT_OWNER_THREAD.
#include "core/owner_thread.h"

#include <cstdio>
#include <cstdlib>

namespace core {

namespace {

const void* callingThread() {
    // Only the address of tag matters. It has to be thread_local: a plain static would give every
    // thread the same address.
    thread_local char tag = 0;
    return &tag;
}

}  // namespace

void OwnerThread::claim() { owner.store(callingThread()); }

bool OwnerThread::isCurrent() const { return owner.load() == callingThread(); }

void OwnerThread::check(const char* what) const {
    if (isCurrent()) return;
    std::fprintf(stderr, "Thread rule broken: %s called outside its owner thread\n", what);
    // abort need not flush stdio streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

}  // namespace core
