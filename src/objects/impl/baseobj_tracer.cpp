// The reference tracer of engine objects: the trace lines of reference changes, the registry of
// references taken and not released, and the call site that each line names.
#include <boost/multi_index/composite_key.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index/sequenced_index.hpp>
#include <boost/multi_index_container.hpp>
#include <boost/regex.hpp>
#include <boost/tuple/tuple.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "core/err.h"
#include "core/log.h"
#include "core/log_source.h"
#include "objects/baseobj.h"
#include "objects/baseobj_trace.h"

namespace object {
namespace {

namespace bmi = boost::multi_index;

KESTRO_LOG_SOURCE(kSourceFile, "src/objects/baseobj");
// The stack text a call site is looked for in is cut after this many characters.
constexpr size_t kStackTextLimit = 262143;

struct ByKindAndHolder {};
struct InFilingOrder {};

using TraceEntry = BASEOBJ::TraceEntry;

// Unreleased references and unmatched releases, found by (kind, holder) and reported in the
// order they were filed. Several entries may share a key: one holder can take a reference twice.
using KindAndHolder = bmi::composite_key<TraceEntry, bmi::member<TraceEntry, uint8_t, &TraceEntry::kind>,
                                         bmi::member<TraceEntry, uint64_t, &TraceEntry::holder>>;
using TraceRegistry = bmi::multi_index_container<
    TraceEntry, bmi::indexed_by<bmi::ordered_non_unique<bmi::tag<ByKindAndHolder>, KindAndHolder>,
                                bmi::sequenced<bmi::tag<InFilingOrder>>>>;

// The forms of the three trace lines and the functions that write them.
struct TraceForm {
    const char* format;
    const char* function;           // the frame the call site is looked for below
    const char* qualifiedFunction;  // the engine location of the logged line
};

constexpr TraceForm kTraceForms[] = {
    {"Incref object %1 #%2 addr=%3 ref=%4(%5++%6|%7) ptr=%8%9", "CppIncRef", "object::BASEOBJ::CppIncRef"},
    {"Decref object %1 #%2 addr=%3 ref=%4(%5--%6|%7) ptr=%8%9", "CppDecRef", "object::BASEOBJ::CppDecRef"},
    {"Moveref object %1 #%2 addr=%3 ref=%4(%5|%6) ptr=%7->%8%9", "CppMoveRef", "object::BASEOBJ::CppMoveRef"},
};

// Frames of the reference machinery itself, passed over on the way to the code that changed the
// reference: pointer classes, casts, self-pointer helpers and the hooks.
constexpr const char* kMachineryFrameText = "object::BASEOBJ::shared_from_this<";
constexpr const char* kMachineryFramePatterns[] = {
    R"(^object::BASEOBJ::selfPtrAs(?:Shared|Weak)\b)",
    R"(^object::(?:BASEOBJ::)?(?:Cpp|do)?(?:Inc|Dec|Move)Ref\b)",
    R"(^engine::baseobj::(?:(?:Inc|Dec)Ref|baseobj)\b)",
    R"(^object::(?:shared|weak)_ptr<)",
    R"(::(?:static|dynamic|const|reinterpret)_shared_cast<)",
    R"(^std::(?:__1::)?(?:static|dynamic|const|reinterpret)_pointer_cast<)",
    R"(^object::Kestro(?:Object)?Ptr<)",
};

bool isMachineryFrame(const std::string& frame) {
    static const auto patterns = [] {
        std::array<boost::regex, std::size(kMachineryFramePatterns)> compiled;
        for (size_t i = 0; i < compiled.size(); ++i) compiled[i].assign(kMachineryFramePatterns[i], boost::regex::perl);
        return compiled;
    }();
    if (frame.find(kMachineryFrameText) != std::string::npos) return true;
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const boost::regex& pattern) { return boost::regex_search(frame, pattern); });
}

core::String addressText(const void* address) {
    return core::String::number(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address)),
                                core::String::Hexadecimal, 16, true);
}

uint64_t holderNumber(const void* holder) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(holder)); }

// A location whose texts the entry owns, whatever kind of text the given one has.
core::SourceInfo ownedCopy(const core::SourceInfo& location) {
    const auto own = [](const core::SourceInfo::Text& text) {
        const char* bytes = text.c_str();
        return core::SourceInfo::Text(std::string(bytes != nullptr ? bytes : ""));
    };
    return core::SourceInfo(own(location.file), location.line, location.column, own(location.function));
}

void fileHeldReference(TraceRegistry& registry, const void* holder, const core::SourceInfo& location,
                       const core::String& line) {
    registry.get<InFilingOrder>().push_back(
        TraceEntry{TraceEntry::kHeldReference, holderNumber(holder), ownedCopy(location), line});
}

// A release cancels a reference the same holder took; without one it stays on file itself.
void fileRelease(TraceRegistry& registry, const void* holder, const core::SourceInfo& location,
                 const core::String& line) {
    auto& byKey = registry.get<ByKindAndHolder>();
    const auto taken = byKey.find(boost::make_tuple(TraceEntry::kHeldReference, holderNumber(holder)));
    if (taken != byKey.end()) {
        byKey.erase(taken);
        return;
    }
    registry.get<InFilingOrder>().push_back(
        TraceEntry{TraceEntry::kUnmatchedRelease, holderNumber(holder), ownedCopy(location), line});
}

bool modeIsOn(uint32_t settings) { return (settings & BASEOBJ::ref_tracking_mode_mask) != BASEOBJ::ref_tracking_off; }

}  // namespace

struct BASEOBJ::TrackingState {
    // Above 0 while a trace of this object runs; the reference changes the trace itself causes
    // on the same thread find it raised and pass untraced.
    uint64_t depth = 0;
    TraceRegistry registry;
};

void BASEOBJ::CppIncRef(const void* holder) {
    std::lock_guard<std::recursive_mutex> guard(objectLock);
    trace(TraceKind::Increment, nullptr, holder);
}

void BASEOBJ::CppDecRef(const void* holder) {
    std::lock_guard<std::recursive_mutex> guard(objectLock);
    trace(TraceKind::Decrement, holder, nullptr);
}

void BASEOBJ::CppMoveRef(const void* from, const void* to) {
    std::lock_guard<std::recursive_mutex> guard(objectLock);
    trace(TraceKind::Move, from, to);
}

void BASEOBJ::trace(TraceKind kind, const void* from, const void* to) {
    const uint32_t settings = refTrackingSettings;
    if (!modeIsOn(settings) || (settings & ref_tracking_filter_engine) != 0) return;
    // The settings word may have been written without setRefTracking.
    if (trackingState == nullptr) trackingState = new TrackingState;
    TrackingState& state = *trackingState;
    if (state.depth++ != 0) {
        --state.depth;
        return;
    }
    // Leaving the trace, also by an exception: a mode turned off meanwhile (from inside the
    // trace, say by the description) takes the state with it only now that nothing uses it.
    struct Leave {
        BASEOBJ& self;
        ~Leave() {
            if (--self.trackingState->depth == 0 && !modeIsOn(self.refTrackingSettings)) self.dropTrackingState();
        }
    } leave{*this};

    const int32_t strong = controlRecord != nullptr
                               ? static_cast<int32_t>(controlRecord->strongCount.load(std::memory_order_relaxed) + 1u)
                               : 0;
    const uint64_t script = scriptReferences;
    // Totals may be negative for an object without a record; they are shown signed.
    const int64_t total = static_cast<int64_t>(script) + strong;

    const TraceForm& form = kTraceForms[static_cast<size_t>(kind)];
    core::String description;
    toString(description);
    core::string::Formatter line{core::String(form.format)};
    line.arg(description).arg(unique_object_number).arg(addressText(this));
    switch (kind) {
        case TraceKind::Increment:
            line.arg(total).arg(strong - 1).arg(strong).arg(script).arg(addressText(to));
            break;
        case TraceKind::Decrement:
            line.arg(total - 1).arg(strong).arg(strong - 1).arg(script).arg(addressText(from));
            break;
        case TraceKind::Move:
            line.arg(total).arg(strong).arg(script).arg(addressText(from)).arg(addressText(to));
            break;
    }
    line.arg(callSiteText(form.function));
    const core::String text = line.toString();

    if ((settings & ref_tracking_mode_mask) == ref_tracking_immediate) {
        core::logMessage(core::Log::ENGINE, core::Log::VERBOSE,
                         core::SourceInfo(kSourceFile, __LINE__, form.qualifiedFunction), core::SourceInfo(), text,
                         false);
    }

    // No script location is known to the hooks.
    const core::SourceInfo location;
    switch (kind) {
        case TraceKind::Increment:
            fileHeldReference(state.registry, to, location, text);
            break;
        case TraceKind::Decrement:
            fileRelease(state.registry, from, location, text);
            break;
        case TraceKind::Move:
            fileHeldReference(state.registry, to, location, text);
            fileRelease(state.registry, from, location, text);
            break;
    }
}

void BASEOBJ::setRefTracking(uint32_t settings) {
    std::lock_guard<std::recursive_mutex> guard(objectLock);
    refTrackingSettings = settings;
    if (modeIsOn(settings)) {
        if (trackingState == nullptr) trackingState = new TrackingState;
    } else if (trackingState != nullptr && trackingState->depth == 0) {
        // Within a trace of this object the state goes when that trace ends.
        dropTrackingState();
    }
}

std::vector<BASEOBJ::TraceEntry> BASEOBJ::traceReport() const {
    std::lock_guard<std::recursive_mutex> guard(objectLock);
    if (trackingState == nullptr) return {};
    const auto& inOrder = trackingState->registry.get<InFilingOrder>();
    return std::vector<TraceEntry>(inOrder.begin(), inOrder.end());
}

void BASEOBJ::dropTrackingState() noexcept {
    delete trackingState;
    trackingState = nullptr;
}

core::String BASEOBJ::callSiteText(const char* functionName) {
    // One buffer per thread that traces, made on its first trace: a stack can be long, and the
    // buffer's inline storage is too large for the stack of a pool thread.
    thread_local std::unique_ptr<core::Log::LineBuffer> buffer;
    if (!buffer) buffer = std::make_unique<core::Log::LineBuffer>();
    buffer->reset();
    core::StackTracer::appendCurrent(*buffer);
    const std::string stack(buffer->c_str(), std::min(buffer->length(), kStackTextLimit));
    buffer->reset();
    return callSiteInStack(stack, functionName);
}

core::String BASEOBJ::callSiteInStack(const std::string& stack, const char* functionName) {
    const boost::regex tracer("^object::BASEOBJ::" + core::string::escapeRegex(functionName) + "\\b",
                              boost::regex::perl);
    bool belowTracer = false;
    size_t start = 0;
    while (start <= stack.size()) {
        size_t end = stack.find('\n', start);
        if (end == std::string::npos) end = stack.size();
        const std::string frame = stack.substr(start, end - start);
        if (!belowTracer) {
            belowTracer = boost::regex_search(frame, tracer);
        } else if (!isMachineryFrame(frame)) {
            return core::String(" @ " + frame);
        }
        start = end + 1;
    }
    return core::String();
}

}  // namespace object
