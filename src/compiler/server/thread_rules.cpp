// The check behind KESTRO_ASSERT_MAIN_THREAD.
#include "compiler/server/thread_rules.h"

#include <cstdio>
#include <cstdlib>

namespace compiler::server {

void MainThread::check(const char* what) const {
    if (isCurrent()) return;
    // A broken thread rule is a data race waiting to happen: stop at once, where it is seen.
    std::fprintf(stderr, "Thread rule broken: %s called outside the main thread\n", what);
    std::abort();
}

}  // namespace compiler::server
