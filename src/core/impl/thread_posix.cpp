// Thread identity on POSIX systems: the kernel's thread id, as log records carry it.
#include <sys/syscall.h>
#include <unistd.h>

#include "core/log.h"

namespace core {

uint32_t Log::currentThreadId() { return static_cast<uint32_t>(::syscall(SYS_gettid)); }

}  // namespace core
