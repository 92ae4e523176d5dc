// core::Allocate and core::Deallocate: heap storage with an alignment of its own for objects
// that need one (the larger variant payloads, engine objects), and the process-wide switch that
// suspends freeing; core::demangle: readable text for mangled symbol and type names.
#pragma once

#include <cstdint>
#include <string>

namespace core {

// Storage of `size` bytes aligned to `alignment` (raised to at least 8). On failure the record
// "Cannot allocate ..." is logged as CRITICAL, which ends the process; the call returns null
// only when the process goes on after it, or when the allocator failed without an error number.
void* Allocate(uint64_t size, uint64_t alignment);
// Hands storage from Allocate back; null is accepted. Does nothing while freeing is suspended.
void Deallocate(void* pointer);

// While set, Deallocate keeps every block: used when the process is about to end and objects
// may still be released from static destructors in any order.
void setDeallocationSuspended(bool suspended);
bool isDeallocationSuspended();

// The readable form of a mangled symbol or type name: Itanium names first (also with one extra
// leading underscore), then Microsoft-decorated names; any other name comes back unchanged.
// `name` must not be null. Allocates, so it is not for use inside a signal handler.
std::string demangle(const char* name);

}  // namespace core
