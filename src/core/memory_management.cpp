// Aligned allocation over the C library's posix_memalign, with the fatal report on failure, and
// symbol demangling over LLVM's demanglers.
#include "core/log_source.h"
#include "core/memory_management.h"

#include <llvm/Demangle/Demangle.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "core/log.h"

namespace {
KESTRO_LOG_SOURCE(kSource);
}  // namespace

namespace core {
namespace {

constexpr uint64_t kMinimumAlignment = 8;

std::atomic<bool> g_deallocationSuspended{false};

// The C library's text for an error number; strerror itself may share one buffer between
// threads, so the reentrant form is used.
String errorText(int error) {
    char buffer[256] = {};
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
    return String(::strerror_r(error, buffer, sizeof buffer));
#else
    if (::strerror_r(error, buffer, sizeof buffer) != 0) return String();
    return String(buffer);
#endif
}

}  // namespace

void* Allocate(uint64_t size, uint64_t alignment) {
    void* storage = nullptr;
    // posix_memalign reports its error number as its result (ENOMEM, or EINVAL for an alignment
    // that is not a power of two) rather than through errno.
    const int error = ::posix_memalign(&storage, static_cast<size_t>(std::max(alignment, kMinimumAlignment)),
                                       static_cast<size_t>(size));
    if (error == 0) return storage;

    KESTRO_LOG(Log::ENGINE, Log::CRITICAL, kSource, "core::Allocate",
               String("Cannot allocate %1 bytes with %2 bytes alignment for a new object: Error: #%3: %4")
                   .arg(size)
                   .arg(alignment)
                   .arg(static_cast<int32_t>(error))
                   .arg(errorText(error)));
    return nullptr;
}

void Deallocate(void* pointer) {
    if (g_deallocationSuspended.load(std::memory_order_relaxed)) return;
    std::free(pointer);
}

void setDeallocationSuspended(bool suspended) { g_deallocationSuspended.store(suspended, std::memory_order_relaxed); }

bool isDeallocationSuspended() { return g_deallocationSuspended.load(std::memory_order_relaxed); }

namespace {

// Takes over a demangler's heap result: copies it into the answer and frees it.
bool takeDemangled(char* result, std::string& out) {
    if (result == nullptr) return false;
    out.assign(result);
    std::free(result);
    return true;
}

}  // namespace

std::string demangle(const char* name) {
    // Some platforms write Itanium names with one more leading underscore ("__Z..."); reading
    // them without it gives the usual form.
    const char* itaniumName = (name[0] == '_' && name[1] == '_') ? name + 1 : name;
    std::string readable;
    int status = 0;
    if (takeDemangled(llvm::itaniumDemangle(itaniumName, nullptr, nullptr, &status), readable) &&
        status == llvm::demangle_success)
        return readable;
    status = 0;
    if (takeDemangled(llvm::microsoftDemangle(name, nullptr, nullptr, nullptr, &status), readable) &&
        status == llvm::demangle_success)
        return readable;
    return std::string(name);
}

}  // namespace core
