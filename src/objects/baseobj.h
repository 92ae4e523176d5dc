// object::BASEOBJ, the reference-counted base of engine objects, and the references to it:
// object::shared_ptr (strong) and object::weak_ptr, both through a control record allocated
// apart from the object.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/memory_management.h"
#include "core/string.h"

namespace object {

class BASEOBJ;

// The counts of one engine object. It outlives the object while weak references remain.
struct ControlRecord {
    BASEOBJ* object = nullptr;  // null once the object has been destroyed
    // Strong references minus one: 0 means one holder, so the release that finds 0 is the last.
    std::atomic<uint32_t> strongCount{0};
    // While the object lives: the number of weak references. When the last strong reference
    // goes it gives up one, so from then on it is the weak references minus one and the release
    // that finds 0 frees the record.
    std::atomic<uint32_t> weakCount{0};

    // Records are counted while allocated, so that leak checks can see each freed exactly once.
    static void* operator new(std::size_t size);
    static void operator delete(void* record) noexcept;
    static uint64_t liveCount();
};

// Hooks of every strong reference change; they feed the object's reference tracer and change
// no count or pointer. `holder` is the address of the object::shared_ptr concerned.
// After a holder took a strong reference (the count is already raised).
void doIncRef(const void* holder, BASEOBJ* object);
// Before a holder gives a strong reference up (it is still counted).
void doDecRef(const void* holder, BASEOBJ* object);
// References moving between two holders: `firstObject` leaves `first` for `second`,
// `secondObject` leaves `second` for `first`; either may be null.
void doMoveRef(const void* first, const void* second, BASEOBJ* firstObject, BASEOBJ* secondObject);

namespace detail {
// Gives up one weak reference on `record` (not null); the release that finds 0 frees it.
void releaseWeak(ControlRecord* record) noexcept;
// Gives a freshly constructed object its control record (strong count for one holder); on
// failure the object is destroyed and its storage freed before the exception leaves.
ControlRecord* attachRecord(BASEOBJ* object);
}  // namespace detail

class BASEOBJ {
public:
    // The object's script function table: 8-byte entries, the events at offsets 8, 16 and 24.
    struct VTable {
        const void* reserved = nullptr;                  // the entry before the events; unused here
        void (*___destructor)(BASEOBJ* self) = nullptr;  // destroys the object (not its storage)
        void (*___cleanup)(BASEOBJ* self) = nullptr;
        void (*preRemove)(BASEOBJ* self) = nullptr;
    };

    // Reference-tracking settings: the mode in bits 0 and 1, the filter in bits 2 and 3.
    enum RefTracking : uint32_t {
        ref_tracking_off = 0,
        ref_tracking_summary = 1,
        ref_tracking_immediate = 2,
        ref_tracking_mode_mask = 3,
        ref_tracking_filter_none = 0,
        ref_tracking_filter_engine = 4,
        ref_tracking_filter_script = 8,
    };

    // What the reference tracer keeps per object while a tracking mode is on: the re-entrancy
    // depth and the registry of references taken and not yet released.
    struct TrackingState;
    // One entry of that registry; defined in objects/baseobj_trace.h, which readers of the
    // registry include.
    struct TraceEntry;

    BASEOBJ();
    virtual ~BASEOBJ();
    BASEOBJ(const BASEOBJ&) = delete;
    BASEOBJ& operator=(const BASEOBJ&) = delete;

    // Fills `text` with the object's description and returns it: the class name in grave accents
    // and the object's name in apostrophes.
    virtual core::String& toString(core::String& text) const;

    // Runs when the last strong reference on `record` is gone: the object's own destructor
    // entry, then its storage goes back to core::Deallocate. The record stays for the caller.
    static void destroy(ControlRecord* record);

    // The table of objects made in C++: its destructor entry runs the C++ destructor.
    static const VTable nativeVTable;

    // The reference tracer's entry points, called by the hooks.
    void CppIncRef(const void* holder);
    void CppDecRef(const void* holder);
    void CppMoveRef(const void* from, const void* to);

    // Replaces the reference-tracking settings (mode and filter bits). Turning a mode on gives
    // the object a tracking state with an empty registry; turning the mode off drops the state
    // and everything its registry held. A change of mode or filter alone keeps the registry.
    void setRefTracking(uint32_t settings);
    // The registry's entries in the order they were filed: the references still held and the
    // releases that matched no recorded reference. Empty while tracking is off.
    std::vector<TraceEntry> traceReport() const;

    // The call-site suffix of a trace line made in `functionName` (CppIncRef, CppDecRef or
    // CppMoveRef): " @ " and the first frame of the current stack below that function that does
    // not belong to the reference machinery; empty when there is none or no stack can be had.
    static core::String callSiteText(const char* functionName);
    // The same over a stack already written as text, one frame a line.
    static core::String callSiteInStack(const std::string& stack, const char* functionName);

    // Field order and widths are published to scripts (table at 8, number at 16, flag at 24).
    const VTable* ___vTable = &nativeVTable;
    uint64_t unique_object_number;  // given at construction, growing in order of creation
    uint32_t cleaned = 0;
    uint32_t refTrackingSettings = ref_tracking_off;
    mutable std::recursive_mutex objectLock;  // taken by the tracer, for the whole of each hook
    TrackingState* trackingState = nullptr;   // present while tracking is on
    ControlRecord* controlRecord = nullptr;   // set when the object is made through make_shared
    uint64_t scriptReferences = 0;            // references held by scripts, apart from the pointers

private:
    enum class TraceKind { Increment, Decrement, Move };
    // Traces one reference change when tracking is on; called under objectLock.
    void trace(TraceKind kind, const void* from, const void* to);
    void dropTrackingState() noexcept;
};

template <typename T>
class weak_ptr;

// A strong reference: one pointer to the control record, null when empty.
template <typename T>
class shared_ptr {
public:
    using element_type = T;

    shared_ptr() noexcept = default;
    shared_ptr(std::nullptr_t) noexcept {}

    shared_ptr(const shared_ptr& source) noexcept : m_record(source.m_record) { takeCopy(); }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    shared_ptr(const shared_ptr<U>& source) noexcept : m_record(source.m_record) {
        takeCopy();
    }

    shared_ptr(shared_ptr&& source) noexcept : m_record(source.m_record) { takeMove(&source, source.m_record); }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    shared_ptr(shared_ptr<U>&& source) noexcept : m_record(source.m_record) {
        takeMove(&source, source.m_record);
    }

    ~shared_ptr() {
        if (m_record != nullptr) shared_ptr<BASEOBJ>::releaseStrong(this, m_record);
    }

    // The target takes the source's reference with its counts unchanged; its old reference is
    // released last, through a temporary holder, once the target already holds the new one.
    shared_ptr& operator=(shared_ptr&& source) noexcept {
        shared_ptr moved(std::move(source));
        doMoveRef(&moved, this, moved.object(), object());
        std::swap(moved.m_record, m_record);
        return *this;
    }
    shared_ptr& operator=(const shared_ptr& source) noexcept { return *this = shared_ptr(source); }
    shared_ptr& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }

    void reset() noexcept {
        if (ControlRecord* record = std::exchange(m_record, nullptr)) shared_ptr<BASEOBJ>::releaseStrong(this, record);
    }

    T* get() const noexcept { return static_cast<T*>(object()); }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }
    // Set only with a record that still holds an object.
    explicit operator bool() const noexcept { return object() != nullptr; }

private:
    template <typename>
    friend class shared_ptr;
    template <typename>
    friend class weak_ptr;
    template <typename U, typename... Args>
    friend shared_ptr<U> make_shared(Args&&... args);

    explicit shared_ptr(ControlRecord* adopted) noexcept : m_record(adopted) {}

    // Gives up the strong reference of `holder` on `record` (not null), destroying the object and
    // freeing the record as the counts say. Defined once, for shared_ptr<BASEOBJ>, and shared by
    // every instantiation; being a member of the pointer class, its frame in a stack trace reads
    // as pointer machinery, which the tracer's call sites pass over.
    static void releaseStrong(const void* holder, ControlRecord* record) noexcept;

    BASEOBJ* object() const noexcept { return m_record != nullptr ? m_record->object : nullptr; }

    void takeCopy() noexcept {
        if (m_record == nullptr) return;
        m_record->strongCount.fetch_add(1, std::memory_order_relaxed);
        doIncRef(this, m_record->object);
    }
    template <typename Source>
    void takeMove(Source* source, ControlRecord* record) noexcept {
        if (record != nullptr) doMoveRef(this, source, nullptr, record->object);
        source->m_record = nullptr;
    }

    ControlRecord* m_record = nullptr;
};

template <>
void shared_ptr<BASEOBJ>::releaseStrong(const void* holder, ControlRecord* record) noexcept;

// A weak reference: keeps the control record, not the object.
template <typename T>
class weak_ptr {
public:
    weak_ptr() noexcept = default;
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    weak_ptr(const shared_ptr<U>& strong) noexcept : m_record(strong.m_record) {
        take();
    }
    weak_ptr(const weak_ptr& other) noexcept : m_record(other.m_record) { take(); }
    weak_ptr(weak_ptr&& other) noexcept : m_record(std::exchange(other.m_record, nullptr)) {}
    weak_ptr& operator=(weak_ptr other) noexcept {
        std::swap(m_record, other.m_record);
        return *this;
    }
    ~weak_ptr() { reset(); }

    void reset() noexcept {
        if (ControlRecord* record = std::exchange(m_record, nullptr)) detail::releaseWeak(record);
    }

private:
    void take() noexcept {
        if (m_record != nullptr) m_record->weakCount.fetch_add(1, std::memory_order_relaxed);
    }

    ControlRecord* m_record = nullptr;
};

// Makes an engine object in storage from core::Allocate, with its control record, and returns
// the first strong reference to it; empty when the storage could not be had.
template <typename T, typename... Args>
shared_ptr<T> make_shared(Args&&... args) {
    static_assert(std::is_base_of_v<BASEOBJ, T>, "engine objects derive from object::BASEOBJ");
    void* storage = core::Allocate(sizeof(T), alignof(T));
    if (storage == nullptr) return shared_ptr<T>();
    T* made = nullptr;
    try {
        made = ::new (storage) T(std::forward<Args>(args)...);
    } catch (...) {
        core::Deallocate(storage);
        throw;
    }
    return shared_ptr<T>(detail::attachRecord(made));
}

}  // namespace object
