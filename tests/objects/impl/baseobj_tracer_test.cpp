// Tests of the engine objects' reference tracer: trace lines and their counts, the tracking
// modes and filters, the registry of unreleased references, the re-entrancy guard and the call
// site named at the end of each line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <latch>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "common/test_objects.h"
#include "core/err.h"
#include "core/log.h"
#include "objects/baseobj.h"
#include "objects/baseobj_trace.h"

using core::String;
using object::BASEOBJ;
using testing_support::ProbeObject;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Entry = BASEOBJ::TraceEntry;

namespace {

// The low two bits of the settings word select the mode and the filters are separate flags. A
// filter therefore combines with any mode, and `kOff | kScriptFilter` is still off.
constexpr uint32_t kOff = BASEOBJ::ref_tracking_off;
constexpr uint32_t kSummary = BASEOBJ::ref_tracking_summary;
constexpr uint32_t kImmediate = BASEOBJ::ref_tracking_immediate;
constexpr uint32_t kEngineFilter = BASEOBJ::ref_tracking_filter_engine;
constexpr uint32_t kScriptFilter = BASEOBJ::ref_tracking_filter_script;

// Fixed width: 0x7f00 becomes "0x0000000000007f00". "0x", 16 digits and the terminator take 19
// bytes, so the buffer never truncates. The cast makes the argument match %llx, whatever type
// uintptr_t is.
std::string hex(const void* address) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llx",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
    return text;
}

// The part of a trace line before its call site; the call site depends on whether the process
// has a stack tracer, and is either absent or " @ " and a frame.
::testing::AssertionResult isTraceLine(const std::string& text, const std::string& expectedBeforeCallSite) {
    // A text shorter than the expected part fails here too, since compare() clamps the length. The
    // substr() below therefore never starts past the end.
    if (text.compare(0, expectedBeforeCallSite.size(), expectedBeforeCallSite) != 0) {
        return ::testing::AssertionFailure() << "line \"" << text << "\"\n does not start with \""
                                             << expectedBeforeCallSite << "\"";
    }
    const std::string rest = text.substr(expectedBeforeCallSite.size());
    if (!rest.empty() && rest.compare(0, 3, " @ ") != 0) {
        return ::testing::AssertionFailure() << "line \"" << text << "\" ends in \"" << rest << "\", not a call site";
    }
    return ::testing::AssertionSuccess();
}

// Builds the start of a line up to the blank before "ref=", for objects described as `baseobj` ''.
// It reads the object's number, so the object must still be alive at the call.
std::string head(const char* verb, const BASEOBJ* object) {
    return std::string(verb) + " object `baseobj` '' #" + std::to_string(object->unique_object_number) +
           " addr=" + hex(object) + " ";
}

// ---- trace lines ----

enum class Change { Increment, Decrement, Move };

// One row of the table. The "ref=" field reads total(strong|script): the total is the strong count
// after the change plus the script references, and the strong part shows the step taken, as in
// 1++2 or 2--1.
struct LineCase {
    Change change;
    // Counts `root` itself, so it must be at least 1: the test makes `holders - 1` further copies,
    // and a negative number would turn into a huge vector size.
    int holders;          // strong references before the change
    uint64_t script;      // references held by scripts
    const char* counts;   // the "ref=" field the line must show
};

class TraceLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(TraceLine, ShowsTheCountsAndHolders) {
    const LineCase& c = GetParam();
    testing_support::LocatedLogCapture capture;
    auto root = object::make_shared<ProbeObject>();
    const BASEOBJ* raw = root.get();
    // These copies are made before tracking is switched on, so they raise the count without
    // writing lines. That leaves the change under test as the first captured line.
    std::vector<object::shared_ptr<ProbeObject>> others(c.holders - 1, root);
    root->scriptReferences = c.script;
    root->setRefTracking(kImmediate);

    std::string expected;
    const char* function = nullptr;
    switch (c.change) {
        case Change::Increment: {
            // `copy` is released at the end of this case, which writes a Decref line after the
            // expected one. That is why the test asks for at least one line and looks only at the
            // first.
            object::shared_ptr<ProbeObject> copy(root);
            expected = head("Incref", raw) + c.counts + " ptr=" + hex(&copy);
            function = "object::BASEOBJ::CppIncRef";
            break;
        }
        case Change::Decrement:
            // The expectation is built before reset(), because the reset may drop the last strong
            // reference and head() reads the object through `raw`.
            expected = head("Decref", raw) + c.counts + " ptr=" + hex(&root);
            function = "object::BASEOBJ::CppDecRef";
            root.reset();
            break;
        case Change::Move: {
            object::shared_ptr<ProbeObject> target(std::move(root));
            // `root` is empty by now, but its address is still the old holder's name in the trace.
            // The object itself is reached through `raw`.
            expected = head("Moveref", raw) + c.counts + " ptr=" + hex(&root) + "->" + hex(&target);
            function = "object::BASEOBJ::CppMoveRef";
            break;
        }
    }
    const auto lines = capture.lines();
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, core::Log::VERBOSE);
    const std::string location = testing_support::engineLocation("src/objects/baseobj", function);
    // This has to be an ASSERT: the substr() below would throw if the line were shorter than the
    // location.
    ASSERT_THAT(lines[0].text, StartsWith(location));
    EXPECT_TRUE(isTraceLine(lines[0].text.substr(location.size()), expected));
}

// Examples of the sums: one holder and three script references, copied, give 2 + 3 = 5,
// "ref=5(1++2|3)". Releasing the only holder beside four script references gives 0 + 4 = 4. A move
// changes no count, so its strong part is a single number: 3 + 2 = 5, "ref=5(3|2)".
INSTANTIATE_TEST_SUITE_P(Table, TraceLine,
                         ::testing::Values(LineCase{Change::Increment, 1, 3, "ref=5(1++2|3)"},
                                           LineCase{Change::Increment, 2, 0, "ref=3(2++3|0)"},
                                           LineCase{Change::Decrement, 2, 0, "ref=1(2--1|0)"},
                                           LineCase{Change::Decrement, 1, 4, "ref=4(1--0|4)"},
                                           LineCase{Change::Move, 1, 0, "ref=1(1|0)"},
                                           LineCase{Change::Move, 3, 2, "ref=5(3|2)"}),
                         testing_support::NameBy(
                             [](const LineCase& c) {
                                 return c.change == Change::Increment   ? "increment"
                                        : c.change == Change::Decrement ? "decrement"
                                                                        : "move";
                             },
                             &LineCase::holders, &LineCase::script));

// An object with a description of its own, made to contain formatter markers.
class Described : public BASEOBJ {
public:
    // If the finished description were used as a format pattern again, %1 and %9 would be taken
    // for placeholders and the text would change.
    String& toString(String& text) const override {
        text = String("`described` 'obj%1%9'");
        return text;
    }
};

TEST(TraceLineText, TheDescriptionIsTakenAsItIs) {
    auto object = object::make_shared<Described>();
    // Summary mode keeps the text in the registry instead of logging it, so the report can be
    // compared without stripping a source location first.
    object->setRefTracking(kSummary);
    object::shared_ptr<Described> copy(object);
    const auto report = object->traceReport();
    ASSERT_EQ(report.size(), 1u);
    EXPECT_TRUE(isTraceLine(report[0].text.toStdString(),
                            "Incref object `described` 'obj%1%9' #" + std::to_string(object->unique_object_number) +
                                " addr=" + hex(object.get()) + " ref=2(1++2|0) ptr=" + hex(&copy)));
}

TEST(TraceLineText, AnObjectWithoutRecordHasNoStrongReference) {
    // The object lives on the stack and no shared pointer ever owned it, so its strong count reads
    // as 0. The hooks are called by hand, and the two ints serve only as distinct holder
    // addresses.
    ProbeObject local;
    local.setRefTracking(kSummary);
    int holder = 0;
    int movedTo = 0;
    local.CppIncRef(&holder);
    local.CppMoveRef(&holder, &movedTo);
    local.CppDecRef(&holder);
    const auto report = local.traceReport();
    ASSERT_EQ(report.size(), 2u);
    // The move re-filed the increment under its new holder; the decrement found nothing to match.
    EXPECT_TRUE(isTraceLine(report[0].text.toStdString(),
                            head("Moveref", &local) + "ref=0(0|0) ptr=" + hex(&holder) + "->" + hex(&movedTo)));
    // "0---1" is the old count 0, the sign "--" and the new count -1. The total is -1 + 0 = -1;
    // the line shows it as it is, without clamping at zero.
    EXPECT_TRUE(isTraceLine(report[1].text.toStdString(),
                            head("Decref", &local) + "ref=-1(0---1|0) ptr=" + hex(&holder)));
}

// ---- modes and filters ----

struct ModeCase {
    // A mode, possibly combined with filter flags. The two numbers that follow are independent:
    // summary files an entry without a line, immediate does both.
    uint32_t settings;
    size_t lines;    // VERBOSE lines of one copy and one move
    size_t entries;  // registry entries they leave
};

class TrackingMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(TrackingMode, DecidesBetweenLinesAndRegistry) {
    const ModeCase& c = GetParam();
    testing_support::LocatedLogCapture capture;
    auto probe = object::make_shared<ProbeObject>();
    probe->setRefTracking(c.settings);
    EXPECT_EQ(probe->refTrackingSettings, c.settings);
    // The tracking state exists exactly when the mode bits are not zero. Filters have no say:
    // summary with the engine filter has a state that stays empty, while off with the script
    // filter has none.
    EXPECT_EQ(probe->trackingState != nullptr, (c.settings & BASEOBJ::ref_tracking_mode_mask) != kOff);
    {
        object::shared_ptr<ProbeObject> copy(probe);
        object::shared_ptr<ProbeObject> moved(std::move(copy));
        // The lines are read while `moved` still holds its reference. Its release at the end of
        // the block would add a third line in immediate mode.
        const auto texts = capture.texts();
        ASSERT_EQ(texts.size(), c.lines);
        if (c.lines == 2) {
            EXPECT_THAT(texts[0], StartsWith(testing_support::engineLocation("src/objects/baseobj",
                                                                             "object::BASEOBJ::CppIncRef") +
                                             "Incref object "));
            EXPECT_THAT(texts[1], StartsWith(testing_support::engineLocation("src/objects/baseobj",
                                                                             "object::BASEOBJ::CppMoveRef") +
                                             "Moveref object "));
        }
        // The copy filed one entry and the move carried it over to `moved`, so two changes leave a
        // single entry, and its holder is the last one.
        const auto report = probe->traceReport();
        ASSERT_EQ(report.size(), c.entries);
        if (c.entries == 1) {
            EXPECT_EQ(report[0].kind, Entry::kHeldReference);
            EXPECT_EQ(report[0].holder, reinterpret_cast<uintptr_t>(&moved));
        }
    }
    // The release matched the reference on file.
    EXPECT_TRUE(probe->traceReport().empty());
}

// With both mode bits set (3) the result is that of summary: an entry but no line. The engine
// filter silences these changes in the log and the registry alike, while the script filter leaves
// them alone, because they come from C++ pointers.
INSTANTIATE_TEST_SUITE_P(Table, TrackingMode,
                         ::testing::Values(ModeCase{kOff, 0, 0}, ModeCase{kSummary, 0, 1}, ModeCase{kImmediate, 2, 1},
                                           ModeCase{3, 0, 1}, ModeCase{kSummary | kEngineFilter, 0, 0},
                                           ModeCase{kImmediate | kEngineFilter, 0, 0},
                                           ModeCase{kImmediate | kScriptFilter, 2, 1},
                                           ModeCase{kSummary | kScriptFilter, 0, 1},
                                           ModeCase{kOff | kScriptFilter, 0, 0}),
                         testing_support::NameBy([](const ModeCase& c) {
                             // Indexed by the mode bits, so the order must follow the values of
                             // the constants: 0 off, 1 summary, 2 immediate, 3 both.
                             static const char* const modes[] = {"off", "summary", "immediate",
                                                                 "summary and immediate"};
                             return std::string(modes[c.settings & 3]) +
                                    (c.settings & kEngineFilter ? " engine filter" : "") +
                                    (c.settings & kScriptFilter ? " script filter" : "");
                         }));

TEST(TrackingSettings, TurningTheModeOffDropsTheRegistry) {
    auto probe = object::make_shared<ProbeObject>();
    int a = 0;
    // `a` serves only as a holder address. The entry filed for it here is the one that has to
    // survive the next two changes of settings.
    probe->setRefTracking(kSummary);
    probe->CppIncRef(&a);
    // Another mode or a filter keeps what is on file.
    probe->setRefTracking(kImmediate | kScriptFilter);
    probe->setRefTracking(kSummary | kEngineFilter);
    probe->CppIncRef(&a);  // filtered out
    // One entry shows two things at once: the switches between modes kept the first reference, and
    // the filtered second one was not filed.
    ASSERT_EQ(probe->traceReport().size(), 1u);

    probe->setRefTracking(kOff);
    EXPECT_EQ(probe->trackingState, nullptr);
    EXPECT_TRUE(probe->traceReport().empty());
    probe->CppIncRef(&a);
    EXPECT_TRUE(probe->traceReport().empty());

    // Tracking starts over with a fresh state. Neither the reference filed before the switch nor
    // the one taken while tracking was off comes back.
    probe->setRefTracking(kSummary);
    ASSERT_NE(probe->trackingState, nullptr);
    EXPECT_TRUE(probe->traceReport().empty());
}

TEST(TrackingSettings, ASettingsWordWrittenDirectlyStillTraces) {
    auto probe = object::make_shared<ProbeObject>();
    // This bypasses setRefTracking(), which otherwise sets up the tracking state. The hook has to
    // cope with a mode that is on while no state has been prepared.
    probe->refTrackingSettings = kSummary;
    int a = 0;
    probe->CppIncRef(&a);
    ASSERT_EQ(probe->traceReport().size(), 1u);
    EXPECT_EQ(probe->traceReport()[0].holder, reinterpret_cast<uintptr_t>(&a));
}

// ---- the registry ----

class Registry : public ::testing::Test {
protected:
    // SetUp() runs after the members are initialised, so `probe` took its own reference before
    // tracking began. Each test therefore starts with an empty registry, and `probe` is a holder
    // the registry does not know.
    void SetUp() override { probe->setRefTracking(kSummary); }

    // Kind and holder of each entry, in report order.
    std::vector<std::pair<uint8_t, uintptr_t>> keys() const {
        std::vector<std::pair<uint8_t, uintptr_t>> result;
        for (const Entry& entry : raw->traceReport()) result.emplace_back(entry.kind, entry.holder);
        return result;
    }
    static uintptr_t at(const void* holder) { return reinterpret_cast<uintptr_t>(holder); }

    object::shared_ptr<ProbeObject> probe = object::make_shared<ProbeObject>();
    // Must be declared after `probe`, from which it is initialised. It owns nothing, so it is
    // valid only while some pointer still holds the object.
    ProbeObject* raw = probe.get();  // stays while some test moves `probe` away
    // Only the addresses matter, as four distinct holders. The values are never read.
    int a = 0, b = 0, c = 0, z = 0;
};

using Keys = std::vector<std::pair<uint8_t, uintptr_t>>;

// Entries are not merged by holder: two references of `a` are two entries, and each release takes
// away one of them.
TEST_F(Registry, TheSameHolderTakingTwiceAndReleasingOnceKeepsOneReference) {
    probe->CppIncRef(&a);
    probe->CppIncRef(&a);
    probe->CppDecRef(&a);
    EXPECT_EQ(keys(), (Keys{{Entry::kHeldReference, at(&a)}}));
    EXPECT_THAT(probe->traceReport()[0].text.toStdString(), StartsWith("Incref object "));
    probe->CppDecRef(&a);
    EXPECT_TRUE(keys().empty());
}

TEST_F(Registry, AReleaseWithoutRecordedReferenceStays) {
    // Nothing is on file for `a`, so the release becomes an entry of its own kind instead of being
    // dropped.
    probe->CppDecRef(&a);
    const auto report = probe->traceReport();
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].kind, Entry::kUnmatchedRelease);
    EXPECT_EQ(report[0].holder, at(&a));
    EXPECT_THAT(report[0].text.toStdString(), StartsWith("Decref object "));
    // A later reference of the same holder is not cancelled by it, only by a later release.
    probe->CppIncRef(&a);
    EXPECT_EQ(keys(), (Keys{{Entry::kUnmatchedRelease, at(&a)}, {Entry::kHeldReference, at(&a)}}));
    // Of the two entries with this holder, the release cancels the held reference. The earlier
    // unmatched release stays on file.
    probe->CppDecRef(&a);
    EXPECT_EQ(keys(), (Keys{{Entry::kUnmatchedRelease, at(&a)}}));
}

TEST_F(Registry, EntriesAreReportedInFilingOrder) {
    probe->CppIncRef(&a);
    probe->CppIncRef(&b);
    probe->CppDecRef(&z);
    probe->CppIncRef(&c);
    probe->CppDecRef(&b);
    // The order a, z, c is neither that of the addresses, as `z` is declared last, nor grouped by
    // kind. Removing `b` from the middle leaves the others in their places.
    EXPECT_EQ(keys(), (Keys{{Entry::kHeldReference, at(&a)},
                            {Entry::kUnmatchedRelease, at(&z)},
                            {Entry::kHeldReference, at(&c)}}));
}

TEST_F(Registry, EntriesOwnTheirTextsAndCarryNoScriptLocation) {
    probe->CppIncRef(&a);
    // The entry is copied out because the report is a temporary that ends with this statement.
    // at() throws on an empty report, where operator[] would be undefined.
    const Entry entry = probe->traceReport().at(0);
    EXPECT_EQ(entry.location.file.kind, 1u);
    EXPECT_EQ(entry.location.function.kind, 1u);
    // The change came from C++ code, so there is no script position to record: both texts are
    // empty and the line is 0.
    EXPECT_STREQ(entry.location.file.c_str(), "");
    EXPECT_STREQ(entry.location.function.c_str(), "");
    EXPECT_EQ(entry.location.line, 0u);
}

TEST_F(Registry, ACopyAndItsReleaseLeaveNothing) {
    { object::shared_ptr<ProbeObject> copy(probe); }
    EXPECT_TRUE(keys().empty());
}

TEST_F(Registry, AMoveRefilesTheReferenceUnderItsNewHolder) {
    object::shared_ptr<ProbeObject> copy(probe);
    object::shared_ptr<ProbeObject> moved(std::move(copy));
    const auto report = probe->traceReport();
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].kind, Entry::kHeldReference);
    EXPECT_EQ(report[0].holder, at(&moved));
    // The counts are those of `probe` and the one reference that moved, 2 in all. The move neither
    // raised nor lowered them, and the entry's text is now that of the move, not of the original
    // copy.
    EXPECT_TRUE(isTraceLine(report[0].text.toStdString(), head("Moveref", probe.get()) + "ref=2(2|0) ptr=" +
                                                              hex(&copy) + "->" + hex(&moved)));
    moved.reset();
    EXPECT_TRUE(keys().empty());
}

TEST_F(Registry, AMoveFromAnUntrackedHolderLeavesItsUnmatchedRelease) {
    // `probe` took its reference before tracking began.
    object::shared_ptr<ProbeObject> keep(probe);
    // No entry exists for `probe` that could be filed anew. The move is then recorded as its two
    // halves: a reference held by the target and an unmatched release by the source.
    object::shared_ptr<ProbeObject> moved(std::move(probe));
    EXPECT_EQ(keys(), (Keys{{Entry::kHeldReference, at(&keep)},
                                   {Entry::kHeldReference, at(&moved)},
                                   {Entry::kUnmatchedRelease, at(&probe)}}));
    // The release finds the entry that the move filed for `moved`. The unmatched half under
    // `probe` has no partner and stays.
    moved.reset();
    EXPECT_EQ(keys(), (Keys{{Entry::kHeldReference, at(&keep)}, {Entry::kUnmatchedRelease, at(&probe)}}));
}

TEST_F(Registry, AssigningOverATrackedReferenceLeavesNothingOfIt) {
    object::shared_ptr<ProbeObject> target(probe);
    auto other = object::make_shared<ProbeObject>();
    object::shared_ptr<ProbeObject> keep(probe);
    // `other` points to an object that is not tracked, so the only traces here concern the
    // reference that `target` gives up. It is matched even though it is released from another
    // address than the one it was filed under.
    target = std::move(other);  // the old reference of `target` leaves through a temporary holder
    EXPECT_EQ(keys(), (Keys{{Entry::kHeldReference, at(&keep)}}));
    target = keep;  // a copy through a temporary, moved in
    // The entry stands under `target`, not under the temporary, because the move out of the
    // temporary filed it anew.
    EXPECT_EQ(keys(), (Keys{{Entry::kHeldReference, at(&keep)}, {Entry::kHeldReference, at(&target)}}));
}

// ---- re-entrancy ----

// An object whose description takes references of its own: to itself (a change that tracing
// causes, which must pass untraced) and to another object (traced on its own account).
class SelfReferencing : public BASEOBJ {
public:
    String& toString(String& text) const override {
        // Lets the tests see how often the tracer asked for a description. A trace that re-entered
        // itself would count more than once.
        ++descriptions;
        // The copy is made and released within this statement, which changes the count of the very
        // object being traced. Without the guard, each of these changes would ask for a
        // description again, without end.
        if (self != nullptr) object::shared_ptr<SelfReferencing> copy(*self);
        if (other != nullptr) object::shared_ptr<ProbeObject> copy(*other);
        // toString() is const while changing the settings is not. The cast is valid because the
        // object itself was not created const.
        if (switchOffWhileDescribed) const_cast<SelfReferencing*>(this)->setRefTracking(kOff);
        text = String("`selfreferencing` ''");
        return text;
    }

    // Points to the test's own shared_ptr and holds no reference, so it adds nothing to the
    // counts. The same goes for `other`; both must be null or point to living pointers whenever
    // the object is described.
    object::shared_ptr<SelfReferencing>* self = nullptr;
    object::shared_ptr<ProbeObject>* other = nullptr;
    bool switchOffWhileDescribed = false;
    mutable int descriptions = 0;
};

TEST(ReentrantTrace, ChangesCausedByTheTraceOfTheSameObjectAreNotTraced) {
    testing_support::LogCapture capture;
    auto object = object::make_shared<SelfReferencing>();
    auto other = object::make_shared<ProbeObject>();
    object->self = &object;
    object->other = &other;
    object->setRefTracking(kImmediate);
    other->setRefTracking(kImmediate);

    object::shared_ptr<SelfReferencing> copy(object);
    // One description for one traced change: the copy and release made inside toString() did not
    // start further traces of this object.
    EXPECT_EQ(object->descriptions, 1);
    const auto texts = capture.texts();
    // The other object's copy and release during the description are traced; the description's
    // own copy of this object is not.
    ASSERT_EQ(texts.size(), 3u);
    // The line of the outer change comes last, because it can only be written once its description
    // is complete. The nested lines of the other object are written in the meantime.
    EXPECT_THAT(texts[0], StartsWith("Incref object `baseobj` ''"));
    EXPECT_THAT(texts[1], StartsWith("Decref object `baseobj` ''"));
    EXPECT_THAT(texts[2], StartsWith("Incref object `selfreferencing` ''"));
    // The counts are read before the description takes its own copy.
    EXPECT_THAT(texts[2], HasSubstr("ref=2(1++2|0)"));
    // Only `copy` is on file. The description's own short-lived holder left neither a reference
    // nor an unmatched release.
    const auto report = object->traceReport();
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].holder, reinterpret_cast<uintptr_t>(&copy));
    EXPECT_TRUE(other->traceReport().empty());

    // The guard is down again: the next change of this object is traced.
    object->self = nullptr;
    // Also needed for the end of the test: `other` is destroyed before `object`, whose last
    // release is traced and would otherwise describe itself through a dangling pointer.
    object->other = nullptr;
    { object::shared_ptr<SelfReferencing> second(object); }
    // The three lines from before plus the Incref and the Decref of `second`.
    EXPECT_EQ(capture.count(), 5u);
}

TEST(ReentrantTrace, TurningTrackingOffDuringATraceDropsTheStateAfterIt) {
    testing_support::LogCapture capture;
    auto object = object::make_shared<SelfReferencing>();
    object->switchOffWhileDescribed = true;
    object->setRefTracking(kImmediate);
    // The mode is switched off in the middle of this trace, while the description is being made.
    // The trace still writes its line, and the state goes only afterwards.
    object::shared_ptr<SelfReferencing> copy(object);
    EXPECT_EQ(capture.count(), 1u);  // the trace under way finishes
    EXPECT_EQ(object->refTrackingSettings, kOff);
    EXPECT_EQ(object->trackingState, nullptr);
    // The change under way is not left on file either, as the registry went with the state.
    EXPECT_TRUE(object->traceReport().empty());
}

// ---- call sites ----

struct StackCase {
    // The stack holds one frame per line, innermost first. `function` is the bare name of a hook,
    // and `callSite` is " @ " with the whole chosen frame, or empty if there is none.
    const char* stack;
    const char* function;
    const char* callSite;
};

class CallSiteInStack : public ::testing::TestWithParam<StackCase> {};

TEST_P(CallSiteInStack, IsTheFirstFrameOutsideTheReferenceMachinery) {
    const StackCase& c = GetParam();
    // The search first finds the frame of object::BASEOBJ::<function> and then takes the next
    // frame that is not reference machinery. Whatever lies above the hook, such as the stack
    // tracer itself, needs no pattern of its own.
    EXPECT_EQ(BASEOBJ::callSiteInStack(c.stack, c.function).toStdString(), c.callSite);
}

// The rows show where a pattern may match. shared_from_this and the casts count anywhere in a
// frame, so even Foo::helper(...) with such an argument is passed over. object::shared_ptr counts
// only at the start, so user::object::shared_ptr is a caller. The frame is copied whole, including
// an " @ caller.cpp:12" of its own.
INSTANTIATE_TEST_SUITE_P(
    Table, CallSiteInStack,
    ::testing::Values(
        // The documented shape: hooks and pointer frames below the tracer are passed over.
        StackCase{"core::StackTracer::appendStack(core::Log::LineBuffer&) + 0x1d @ err_posix.cpp:448\n"
                  "object::BASEOBJ::callSiteText(char const*) + 0x44\n"
                  "object::BASEOBJ::CppIncRef(void const*) + 0x21\n"
                  "object::doIncRef(void const*, object::BASEOBJ*) + 0x9\n"
                  "object::shared_ptr<baseobj::BASEOBJ>::shared_ptr("
                  "object::shared_ptr<baseobj::BASEOBJ> const&) + 0x30\n"
                  "baseobj::BASEOBJ::preRemove + 0x2e\n"
                  "main + 0x10",
                  "CppIncRef", " @ baseobj::BASEOBJ::preRemove + 0x2e"},
        // Every kind of machinery frame, then the caller.
        StackCase{"object::BASEOBJ::CppDecRef(void const*) + 0x1\n"
                  "object::BASEOBJ::shared_from_this<Foo>() + 0x1\n"
                  "Foo::helper(object::BASEOBJ::shared_from_this<Foo>) + 0x1\n"
                  "object::BASEOBJ::selfPtrAsShared<Foo>() + 0x1\n"
                  "object::BASEOBJ::selfPtrAsWeak() + 0x1\n"
                  "object::CppDecRef + 0x1\n"
                  "object::doMoveRef(void const*, void const*) + 0x1\n"
                  "object::IncRef + 0x1\n"
                  "object::BASEOBJ::MoveRef + 0x1\n"
                  "engine::baseobj::IncRef(void*) + 0x1\n"
                  "engine::baseobj::DecRef + 0x1\n"
                  "engine::baseobj::baseobj() + 0x1\n"
                  "object::shared_ptr<Foo>::reset() + 0x1\n"
                  "object::weak_ptr<Foo>::lock() const + 0x1\n"
                  "object::dynamic_shared_cast<Foo, Bar>(object::shared_ptr<Bar> const&) + 0x1\n"
                  "x::reinterpret_shared_cast<Foo>() + 0x1\n"
                  "std::static_pointer_cast<Foo>() + 0x1\n"
                  "std::__1::const_pointer_cast<Foo>() + 0x1\n"
                  "object::KestroPtr<Foo>::operator=(Foo*) + 0x1\n"
                  "object::KestroObjectPtr<Foo>::get() const + 0x1\n"
                  "(anonymous namespace)::caller() + 0x3 @ caller.cpp:12",
                  "CppDecRef", " @ (anonymous namespace)::caller() + 0x3 @ caller.cpp:12"},
        // Near misses of the patterns are ordinary frames.
        StackCase{"object::BASEOBJ::CppMoveRef(void const*, void const*) + 0x1\n"
                  "engine::baseobj::IncRefs() + 0x1",
                  "CppMoveRef", " @ engine::baseobj::IncRefs() + 0x1"},
        StackCase{"object::BASEOBJ::CppMoveRef(void const*, void const*) + 0x1\n"
                  "object::BASEOBJ::selfPtrAsSharedCopy() + 0x1",
                  "CppMoveRef", " @ object::BASEOBJ::selfPtrAsSharedCopy() + 0x1"},
        StackCase{"object::BASEOBJ::CppIncRef(void const*) + 0x1\nstd::__2::static_pointer_cast<Foo>() + 0x1",
                  "CppIncRef", " @ std::__2::static_pointer_cast<Foo>() + 0x1"},
        StackCase{"object::BASEOBJ::CppIncRef(void const*) + 0x1\nuser::object::shared_ptr<Foo>::get() + 0x1",
                  "CppIncRef", " @ user::object::shared_ptr<Foo>::get() + 0x1"},
        StackCase{"object::BASEOBJ::CppIncRef(void const*) + 0x1\n?? @ 0x7f0012345678", "CppIncRef",
                  " @ ?? @ 0x7f0012345678"},
        // Only the first frame of the function counts.
        StackCase{"object::BASEOBJ::CppIncRef(void const*) + 0x1\nfirst() + 0x1\n"
                  "object::BASEOBJ::CppIncRef(void const*) + 0x1\nsecond() + 0x1",
                  "CppIncRef", " @ first() + 0x1"},
        // No frame of the function: nothing; the name must be a whole word at the start of a frame.
        StackCase{"object::BASEOBJ::CppIncRef(void const*) + 0x1\ncaller() + 0x1", "CppDecRef", ""},
        StackCase{"object::BASEOBJ::CppIncRefs() + 0x1\ncaller() + 0x1", "CppIncRef", ""},
        StackCase{" object::BASEOBJ::CppIncRef(void const*) + 0x1\ncaller() + 0x1", "CppIncRef", ""},
        StackCase{"user::object::BASEOBJ::CppIncRef() + 0x1\ncaller() + 0x1", "CppIncRef", ""},
        // Nothing after the function, or nothing but machinery.
        StackCase{"caller() + 0x1\nobject::BASEOBJ::CppIncRef(void const*) + 0x1", "CppIncRef", ""},
        StackCase{"object::BASEOBJ::CppIncRef(void const*) + 0x1\n"
                  "object::doIncRef(void const*, object::BASEOBJ*) + 0x1\n"
                  "object::shared_ptr<Foo>::shared_ptr(object::shared_ptr<Foo> const&) + 0x1",
                  "CppIncRef", ""},
        StackCase{"", "CppIncRef", ""}),
    testing_support::RepeatsNumbered(
        // Rows whose function has no call site differ only in the stack: numbered.
        testing_support::NameBy(&StackCase::function, &StackCase::callSite)));

// Stack traces of the process' tracer name these functions.
class RealStack : public ::testing::Test {
protected:
    void SetUp() override { core::createStackTracer(); }
    // The tracer is global to the process. Removing it keeps later tests from running with it, and
    // TearDown() also runs when a test has failed.
    void TearDown() override { core::Log::setStackTracer(nullptr); }
};

// Kept out of line so that the function has a frame of its own to be named. `copy` is built
// directly in the caller's variable, so returning it adds no Moveref line; the test relies on
// that.
__attribute__((noinline)) object::shared_ptr<ProbeObject> copyHere(const object::shared_ptr<ProbeObject>& source) {
    object::shared_ptr<ProbeObject> copy(source);
    // Work after the last call keeps that call from becoming a tail call, which would remove this
    // function's frame from the stack.
    asm volatile("" ::: "memory");
    return copy;
}

__attribute__((noinline)) void moveHere(object::shared_ptr<ProbeObject>& from, object::shared_ptr<ProbeObject>& to) {
    // The assignment passes the reference through a temporary holder, so this one statement writes
    // two Moveref lines. This is why moveHere appears twice in the expected list.
    to = std::move(from);
    asm volatile("" ::: "memory");
}

__attribute__((noinline)) void releaseHere(object::shared_ptr<ProbeObject>& reference) {
    reference.reset();
    asm volatile("" ::: "memory");
}

TEST_F(RealStack, TheCallSiteIsTheCodeThatChangedTheReference) {
    testing_support::LogCapture capture;
    auto probe = object::make_shared<ProbeObject>();
    probe->setRefTracking(kImmediate);
    object::shared_ptr<ProbeObject> copy = copyHere(probe);
    object::shared_ptr<ProbeObject> target;
    moveHere(copy, target);
    releaseHere(target);

    struct Expected {
        const char* verb;
        const char* callSite;
    };
    // The functions are named up to the opening parenthesis only, since the spelling of the
    // parameters and the offset depend on the build.
    const Expected expected[] = {
        {"Incref", " @ (anonymous namespace)::copyHere("},
        {"Moveref", " @ (anonymous namespace)::moveHere("},
        {"Moveref", " @ (anonymous namespace)::moveHere("},
        {"Decref", " @ (anonymous namespace)::releaseHere("},
    };
    const auto texts = capture.texts();
    // Must stop the test on a mismatch, because the loop indexes `expected` by the number of
    // captured lines.
    ASSERT_EQ(texts.size(), std::size(expected));
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_THAT(texts[i], StartsWith(std::string(expected[i].verb) + " object ")) << i;
        // The first " @ " begins the call site; the part of the line before it contains none. A
        // frame may bring a second one, followed by its file and line.
        const size_t at = texts[i].find(" @ ");
        ASSERT_NE(at, std::string::npos) << texts[i];
        EXPECT_THAT(texts[i].substr(at), StartsWith(expected[i].callSite)) << texts[i];
        EXPECT_THAT(texts[i].substr(at), HasSubstr(" + 0x")) << texts[i];
    }
    EXPECT_TRUE(probe->traceReport().empty());
}

TEST_F(RealStack, OutsideTheTracerThereIsNoCallSite) {
    // A tracer is installed, but the call comes straight from the test. There is no CppIncRef
    // frame on the stack to search from, so the result is empty.
    EXPECT_EQ(BASEOBJ::callSiteText("CppIncRef").toStdString(), "");
}

// ---- threads ----

TEST(TracingThreads, EveryPairIsMatchedWhenManyThreadsChangeReferences) {
    testing_support::LogCapture capture;
    auto root = object::make_shared<ProbeObject>();
    root->setRefTracking(kImmediate);
    constexpr int kThreads = 8, kRounds = 60;
    // Holds all threads back until the last has arrived, so that their changes overlap as much as
    // possible.
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            for (int i = 0; i < kRounds; ++i) {
                // Each round writes three lines: Incref for the copy, Moveref, and Decref when
                // `moved` goes. The emptied `copy` releases nothing.
                object::shared_ptr<ProbeObject> copy(root);
                object::shared_ptr<ProbeObject> moved(std::move(copy));
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_TRUE(root->traceReport().empty());
    // 8 threads times 60 rounds times 3 lines is 1440. The exact number also shows that the guard
    // stops only re-entry: a thread that skipped its trace because another was tracing the same
    // object would lower the count.
    EXPECT_EQ(capture.count(), static_cast<size_t>(kThreads * kRounds * 3));
    // No trace was left half done: the guard lets the next change through.
    { object::shared_ptr<ProbeObject> last(root); }
    EXPECT_EQ(capture.count(), static_cast<size_t>(kThreads * kRounds * 3 + 2));
    // The stored count is that of the holders beyond the first: with `root` alone it is 0, where a
    // trace line would show 1.
    EXPECT_EQ(root->controlRecord->strongCount.load(), 0u);
}

}  // namespace
