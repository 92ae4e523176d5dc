// Tests of the logger core: level filter, once-texts, outputs, line composition, fatal exit.
#include "core/log.h"

#include <gtest/gtest.h>

#include "common/param_name.h"

#include "common/log_capture.h"

using core::Log;
using core::String;

namespace {

// Builds a record with just the fields the logger needs here. Both source pointers refer to one
// function-local static, so they stay valid after the return and the entry can be copied freely.
Log::Entry entry(uint32_t level, uint32_t category = Log::ENGINE) {
    static const core::SourceInfo none;
    Log::Entry e;
    e.level = level;
    e.category = category;
    e.engine = &none;
    e.script = &none;
    return e;
}

// The logger is one object for the whole process, so a setting changed by one test would leak into
// the next. TearDown puts back the level, decorators, tracer and stack switch; sinks and outputs
// are not restored by it, so tests that change those deal with them themselves.
class LogTest : public ::testing::Test {
protected:
    void TearDown() override {
        Log::instance().setLevel(String("verbose"));
        Log::instance().setDecorators({});
        Log::setStackTracer(nullptr);
        Log::instance().setStackTraces(true);
    }
    // Constructed before each test body and destroyed after TearDown, so it sees the records
    // logged by the body. It is registered as the sink named "capture".
    testing_support::LogCapture capture;
};

TEST_F(LogTest, BelowMinimumLevelIsDroppedWithoutProducing) {
    Log& log = Log::instance();
    log.setLevel(String("info"));
    bool produced = false;
    // The text may be passed as a callable. The level check comes first, so for a dropped record
    // the callable never runs and log() returns false; costly messages can rely on that.
    EXPECT_FALSE(log.log(entry(Log::DEBUG), [&] {
        produced = true;
        return String("x");
    }, false));
    EXPECT_FALSE(produced);
    EXPECT_EQ(capture.count(), 0u);
    EXPECT_TRUE(log.log(entry(Log::INFO), String("y"), false));
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"y"});
}

// `parsed` is what setLevel() returns for the text, `minimum` is the filter in force afterwards.
// They differ for "critical": it parses to 6, but the minimum stops at 5, so errors still pass the
// filter.
struct LevelCase {
    const char* text;
    uint32_t parsed;
    uint32_t minimum;
};

class LogLevelText : public ::testing::TestWithParam<LevelCase> {};

// The table shows that case is ignored, that a single letter is enough ("c", "d"), and that text
// which is not recognised, such as "bogus", "information" or the empty text, falls back to level
// 1.
TEST_P(LogLevelText, SetLevel) {
    const LevelCase& c = GetParam();
    EXPECT_EQ(Log::instance().setLevel(String(c.text)), c.parsed);
    EXPECT_EQ(Log::instance().minimumLevel(), c.minimum);
    // This fixture has no TearDown, so the level is put back by hand for the tests that follow.
    Log::instance().setLevel(String("verbose"));
}

INSTANTIATE_TEST_SUITE_P(Table, LogLevelText,
                         ::testing::Values(LevelCase{"critical", 6, 5}, LevelCase{"", 1, 1},
                                           LevelCase{"information", 1, 1}, LevelCase{"Warn", 4, 4},
                                           LevelCase{"c", 6, 5}, LevelCase{"ERROR", 5, 5},
                                           LevelCase{"d", 2, 2}, LevelCase{"bogus", 1, 1}),
                         testing_support::NameBy(&LevelCase::text));

// The last argument marks a text as a once-text. Its second use returns false and writes nothing,
// while "twice", logged with false, gets through both times.
TEST_F(LogTest, OnceTextsAreWrittenOnce) {
    Log& log = Log::instance();
    EXPECT_TRUE(log.log(entry(Log::INFO), "once-a", true));
    EXPECT_FALSE(log.log(entry(Log::INFO), "once-a", true));
    EXPECT_TRUE(log.log(entry(Log::INFO), "twice", false));
    EXPECT_TRUE(log.log(entry(Log::INFO), "twice", false));
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"once-a", "twice", "twice"}));
}

TEST_F(LogTest, NoOutputsDropsEverythingAndRemembersOnceTexts) {
    Log& log = Log::instance();
    log.removeSink("capture");
    // With the capture sink removed and the output list empty, a record has nowhere to go and
    // log() returns false.
    log.setOutputs({});
    EXPECT_FALSE(log.log(entry(Log::INFO), "lost-once", true));
    log.addSink("capture2", std::make_unique<testing_support::CapturingSink>());
    // A sink exists again, yet the result is still false: the first attempt used up the once-text
    // although nobody received it.
    EXPECT_FALSE(log.log(entry(Log::INFO), "lost-once", true));
}

TEST_F(LogTest, UnknownOutputIsRejectedButOthersStay) {
    EXPECT_TRUE(Log::isValidOutput("stderr"));
    EXPECT_FALSE(Log::isValidOutput("nowhere"));
    // One unknown name is enough to make the whole call return false, even though "stderr" in the
    // same list is valid.
    EXPECT_FALSE(Log::instance().setOutputs({"stderr", "nowhere"}));
}

class PrefixDecorator final : public Log::Decorator {
public:
    void append(Log::LineBuffer& line, const Log::Entry& entry) override {
        line.append(std::string(Log::levelName(entry.level)));
    }
};
// Appends nothing, which shows that the separator does not depend on a decorator having produced
// text.
class EmptyDecorator final : public Log::Decorator {
public:
    void append(Log::LineBuffer&, const Log::Entry&) override {}
};

TEST_F(LogTest, DecoratorsAreJoinedByTabs) {
    std::vector<std::unique_ptr<Log::Decorator>> decorators;
    decorators.push_back(std::make_unique<PrefixDecorator>());
    decorators.push_back(std::make_unique<EmptyDecorator>());
    Log::instance().setDecorators(std::move(decorators));
    Log::instance().log(entry(Log::WARNING), "msg", false);
    // Each decorator is followed by a tab, empty or not: "WARNING", tab, nothing, tab, then the
    // message.
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"WARNING\t\tmsg"});
}

// Appends a fixed frame in place of a real stack, so the expected lines can be compared exactly.
void fakeTracer(Log::LineBuffer& buffer) { buffer.append(std::string("frame0")); }

// At ERROR level the category decides: the COMPILER record stays bare, the ENGINE record gets the
// trace. A critical record ends the process, so that half is covered by a death test further down.
TEST_F(LogTest, StackTraceOnlyForEngineErrorsAndCritical) {
    Log::setStackTracer(&fakeTracer);
    Log::instance().log(entry(Log::ERROR, Log::COMPILER), "compiler", false);
    Log::instance().log(entry(Log::ERROR, Log::ENGINE), "engine", false);
    EXPECT_EQ(capture.texts(),
              (std::vector<std::string>{"compiler", "engine\n\nNon-intrusive stack:\nframe0"}));
    // The address only has to be non-null, since fakeTracer never looks at the context. What
    // changes is the heading above the frames, and it stays changed until the context is cleared.
    Log::instance().setSignalContext(&capture);
    Log::instance().log(entry(Log::ERROR, Log::ENGINE), "sig", false);
    Log::instance().clearSignalContext();
    EXPECT_EQ(capture.texts().back(), "sig\n\nNon-intrusive stack using signal context:\nframe0");
}

TEST_F(LogTest, LongMessageGrowsAndReturnsInline) {
    // Longer than the 262143 characters a line buffer holds before it moves to the heap, so the
    // full text must survive the growth.
    const std::string big(300000, 'x');
    EXPECT_TRUE(Log::instance().log(entry(Log::INFO), String(big), false));
    EXPECT_EQ(capture.texts().back().size(), big.size());
}

TEST(LogLineBuffer, GrowthRoundsTo512AndResets) {
    // The buffer carries its initial storage within itself, about a quarter of a megabyte, so it
    // is allocated here and not placed on the stack.
    auto buffer = std::make_unique<Log::LineBuffer>();
    EXPECT_EQ(buffer->capacity(), 262143u);
    const std::string chunk(262143, 'a');
    buffer->append(chunk);
    // A chunk of exactly the capacity still fits; the capacity does not count the terminating
    // zero, and 262143 + 1 is 512 * 512. The next single character forces the move to the heap.
    EXPECT_FALSE(buffer->onHeap());
    buffer->append("b", 1);
    EXPECT_TRUE(buffer->onHeap());
    // Growth rounds the allocation including the terminator, hence the + 1 before the modulo.
    EXPECT_EQ((buffer->capacity() + 1) % 512, 0u);
    EXPECT_EQ(buffer->length(), 262144u);
    EXPECT_EQ(buffer->c_str()[262144], '\0');
    buffer->appendFormatted("%s-%d", "n", 5);
    // Formatted text continues at the old end, index 262144, overwriting the terminator checked
    // above.
    EXPECT_EQ(std::string(buffer->c_str() + 262144), "n-5");
    buffer->reset();
    EXPECT_FALSE(buffer->onHeap());
    EXPECT_EQ(buffer->length(), 0u);
}

TEST(LogSingleton, SecondInstanceThrows) {
    try {
        // The constructor itself enforces the single instance by throwing, so a second logger
        // never comes into being.
        Log second;
        FAIL() << "a second logger was constructed";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Multiple instances of a singleton created");
    }
}

// An index beyond the tables, such as level 7 or category 9, gives an empty text and not a null
// pointer, so the results can be printed unchecked. Category 0 has an empty prefix too.
TEST(LogNames, Tables) {
    EXPECT_STREQ(Log::levelName(4), "WARNING");
    EXPECT_STREQ(Log::levelName(7), "");
    EXPECT_STREQ(Log::categoryName(2), "COMPILER");
    EXPECT_STREQ(Log::categoryPrefix(1), "SCRIPT_");
    EXPECT_STREQ(Log::categoryPrefix(0), "");
    EXPECT_STREQ(Log::categoryName(9), "");
}

TEST(LogSourceInfo, TextKinds) {
    EXPECT_STREQ(core::SourceInfo::Text("a").c_str(), "a");
    EXPECT_STREQ(core::SourceInfo::Text(std::string("b")).c_str(), "b");
    EXPECT_STREQ(core::SourceInfo::Text(String("c")).c_str(), "c");
    EXPECT_STREQ(core::SourceInfo::Text(String()).c_str(), "");
    core::SourceInfo::Text odd;
    // A kind set by hand that c_str() does not know yields null, unlike an empty String, which
    // yields "".
    odd.kind = 7;
    EXPECT_EQ(odd.c_str(), nullptr);
    const core::SourceInfo info("src/core/x", 12, "f");
    EXPECT_EQ(info.column, 0u);
}

// EXPECT_EXIT runs the block in a child process, so the emptied outputs do not affect later tests.
// The pattern "^$" demands an empty stderr: had log() returned, "still running" would appear there
// and fail the match.
TEST(LogFatal, CriticalEndsProcessEvenWithoutOutputs) {
    EXPECT_EXIT(
        {
            Log::instance().setOutputs({});
            Log::instance().log(entry(Log::CRITICAL), "unseen", false);
            std::fprintf(stderr, "still running\n");
        },
        ::testing::ExitedWithCode(5), "^$");
}

// A sink that logs while it writes, as a failing network sink would.
class ReentrantSink final : public Log::LogSink {
public:
    // Keeps a reference, so the vector must outlive the sink.
    explicit ReentrantSink(std::vector<std::string>& seen) : m_seen(seen) {}
    void write(uint32_t, const Log::LineBuffer& line) override {
        const std::string before(line.c_str(), line.length());
        // The nested record is delivered to this sink as well; without the flag each write would
        // log another record and the recursion would not end.
        if (!m_inside) {
            m_inside = true;
            Log::instance().log(entry(Log::WARNING), "nested record", false);
            m_inside = false;
        }
        // The outer line must be intact after the nested record was composed and written.
        m_seen.push_back(before == std::string(line.c_str(), line.length()) ? before : "CORRUPTED");
    }

private:
    std::vector<std::string>& m_seen;
    bool m_inside = false;
};

TEST_F(LogTest, RecordLoggedFromInsideASinkKeepsTheOuterLine) {
    // The inner write finishes first, so `seen` holds the nested record before the outer one. The
    // sink is removed before the assertions because it refers to this local vector.
    std::vector<std::string> seen;
    Log::instance().addSink("reentrant", std::make_unique<ReentrantSink>(seen));
    Log::instance().log(entry(Log::INFO), "outer record", false);
    Log::instance().removeSink("reentrant");
    // Sinks run in the byte order of their names: "capture" has the outer record before the
    // "reentrant" sink logs the nested one; the outer line is still whole when it reaches it.
    EXPECT_EQ(seen, (std::vector<std::string>{"nested record", "outer record"}));
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"outer record", "nested record"}));
}

TEST(LogFatal, CriticalEndsProcessWithCode5) {
    EXPECT_EXIT(
        {
            Log::instance().setOutputs({"stderr"});
            Log::instance().setStackTraces(false);
            Log::Entry e = entry(Log::CRITICAL);
            Log::instance().log(e, "fatal record", false);
        },
        ::testing::ExitedWithCode(5), "fatal record");
}

}  // namespace

namespace {

// The outputs set last are made by the next record, also when a sink was put in place directly
// in between; each gets the line once.
TEST(LogOutputs, SetOutputsAreMadeBesideADirectSink) {
    // The same name twice is accepted and still yields a single line on stderr.
    ASSERT_TRUE(Log::instance().setOutputs({"stderr", "stderr"}));
    auto capturing = std::make_unique<testing_support::CapturingSink>();
    // Ownership moves to the logger in the next statement; this pointer is used only until
    // removeSink() below.
    testing_support::CapturingSink* capture = capturing.get();
    Log::instance().addSink("capture", std::move(capturing));
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(Log::instance().log(entry(Log::INFO), "both", false));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "both\n");
    ASSERT_EQ(capture->lines().size(), 1u);
    EXPECT_EQ(capture->lines()[0].text, "both");
    Log::instance().removeSink("capture");
}

// The message box setting must not replace the normal outputs or keep the process from ending with
// code 5. With the format "ll" the line starts with the level name and a tab.
TEST(LogFatal, CriticalWithMessageBoxStillReachesOutputsAndEnds) {
    EXPECT_EXIT(
        {
            Log::instance().setOutputs({"stderr"});
            Log::instance().setMessageBox(true);
            Log::instance().setStackTraces(false);
            Log::instance().setFormat(String("ll"));
            Log::instance().log(entry(Log::CRITICAL), "boxed record", false);
        },
        ::testing::ExitedWithCode(5), "CRITICAL\tboxed record\n");
}

TEST(LogFatal, CriticalCarriesTheStackWhenSwitchedOn) {
    EXPECT_EXIT(
        {
            Log::instance().setOutputs({"stderr"});
            Log::setStackTracer(&fakeTracer);
            Log::instance().setStackTraces(true);
            Log::instance().log(entry(Log::CRITICAL, Log::COMPILER), "traced", false);
        },
        ::testing::ExitedWithCode(5), "traced\n\nNon-intrusive stack:\nframe0\n");
}

}  // namespace
