// The settings of mimalloc, compiled into each program that links it (see kestro_allocator in
// cmake/Dependencies.cmake). By default it hands freed pages back to the system after 25 ms, so
// a reparse, which frees one tree of several hundred megabytes and builds the next, takes a page
// fault for every page again; that doubled the parse time. Freed memory now stays for a few
// seconds, long enough for the next parse. The MIMALLOC_* environment variables still override.
#include <mimalloc.h>

#include <cstdlib>

namespace {

constexpr long kKeepFreedPagesMs = 5000;

// mimalloc reads its options when it starts, before any initializer of ours runs, so a default
// set now would come too late; an option is set unless its variable is.
void setUnlessGiven(mi_option_t option, const char* variable, long value) {
    if (std::getenv(variable) == nullptr) mi_option_set(option, value);
}

const bool configured = [] {
    setUnlessGiven(mi_option_decommit_delay, "MIMALLOC_DECOMMIT_DELAY", kKeepFreedPagesMs);
    setUnlessGiven(mi_option_segment_decommit_delay, "MIMALLOC_SEGMENT_DECOMMIT_DELAY", kKeepFreedPagesMs);
    return true;
}();

}  // namespace
