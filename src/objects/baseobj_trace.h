// The entries of an engine object's reference-trace registry, as object::BASEOBJ::traceReport
// hands them out.
#pragma once

#include <cstdint>

#include "core/log.h"
#include "core/string.h"
#include "objects/baseobj.h"

namespace object {

struct BASEOBJ::TraceEntry {
    static constexpr uint8_t kUnmatchedRelease = 0;  // a release with no recorded reference to match
    static constexpr uint8_t kHeldReference = 1;     // a reference taken and not released since

    uint8_t kind = kHeldReference;
    uint64_t holder = 0;          // address of the object::shared_ptr that took or gave up the reference
    core::SourceInfo location;    // its texts are owned copies
    core::String text;            // the whole trace line
};

}  // namespace object
