// object::BASEOBJ: creation numbers, the destroy step, the release protocol of the control
// record and the reference hooks. The tracer behind the hooks is in impl/baseobj_tracer.cpp.
#include "objects/baseobj.h"

namespace object {
namespace {

std::atomic<uint64_t> g_lastObjectNumber{0};
std::atomic<uint64_t> g_liveRecords{0};

void destroyNative(BASEOBJ* self) { self->~BASEOBJ(); }

}  // namespace

// ---- control record ----

void* ControlRecord::operator new(std::size_t size) {
    void* record = ::operator new(size);
    g_liveRecords.fetch_add(1, std::memory_order_relaxed);
    return record;
}

void ControlRecord::operator delete(void* record) noexcept {
    if (record == nullptr) return;
    g_liveRecords.fetch_sub(1, std::memory_order_relaxed);
    ::operator delete(record);
}

uint64_t ControlRecord::liveCount() { return g_liveRecords.load(std::memory_order_relaxed); }

namespace detail {

void releaseWeak(ControlRecord* record) noexcept {
    // One read-modify-write decides: whoever finds 0 holds the record's last share. Reading the
    // count first and decrementing afterwards would let the last strong and the last weak release
    // both see a share left over (neither frees) or both take the last one (freed twice).
    if (record->weakCount.fetch_sub(1, std::memory_order_acq_rel) == 0) delete record;
}

ControlRecord* attachRecord(BASEOBJ* object) {
    ControlRecord* record = nullptr;
    try {
        record = new ControlRecord;
    } catch (...) {
        void* storage = dynamic_cast<void*>(object);
        object->___vTable->___destructor(object);
        core::Deallocate(storage);
        throw;
    }
    record->object = object;
    object->controlRecord = record;
    return record;
}

}  // namespace detail

template <>
void shared_ptr<BASEOBJ>::releaseStrong(const void* holder, ControlRecord* record) noexcept {
    doDecRef(holder, record->object);
    if (record->strongCount.fetch_sub(1, std::memory_order_acq_rel) != 0) return;
    BASEOBJ::destroy(record);
    // The strong side's share of the record: with no weak reference the count is 0 and the
    // record goes at once; otherwise the last weak reference frees it.
    detail::releaseWeak(record);
}

// ---- hooks ----

void doIncRef(const void* holder, BASEOBJ* object) {
    if (object != nullptr) object->CppIncRef(holder);
}

void doDecRef(const void* holder, BASEOBJ* object) {
    if (object != nullptr) object->CppDecRef(holder);
}

void doMoveRef(const void* first, const void* second, BASEOBJ* firstObject, BASEOBJ* secondObject) {
    if (firstObject != nullptr) firstObject->CppMoveRef(first, second);
    if (secondObject != nullptr) secondObject->CppMoveRef(second, first);
}

// ---- BASEOBJ ----

const BASEOBJ::VTable BASEOBJ::nativeVTable = {nullptr, &destroyNative, nullptr, nullptr};

BASEOBJ::BASEOBJ() : unique_object_number(g_lastObjectNumber.fetch_add(1, std::memory_order_relaxed) + 1) {}

BASEOBJ::~BASEOBJ() { dropTrackingState(); }

core::String& BASEOBJ::toString(core::String& text) const {
    // The base object has no name of its own.
    text = core::String("`baseobj` ''");
    return text;
}

void BASEOBJ::destroy(ControlRecord* record) {
    BASEOBJ* object = record->object;
    if (object == nullptr) return;
    // The record no longer designates an object, whatever the destructor does next.
    record->object = nullptr;
    object->controlRecord = nullptr;
    // The storage began at the most derived object, which need not be where BASEOBJ lies.
    void* storage = dynamic_cast<void*>(object);
    object->___vTable->___destructor(object);
    core::Deallocate(storage);
}

}  // namespace object
