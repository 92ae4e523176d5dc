// Tests of the logger core: level filter, once-texts, outputs, line composition, fatal exit.
#include "core/log.h"

#include <gtest/gtest.h>

#include "common/param_name.h"

#include "common/log_capture.h"

using core::Log;
using core::String;

namespace {

Log::Entry entry(uint32_t level, uint32_t category = Log::ENGINE) {
    static const core::SourceInfo none;
    Log::Entry e;
    e.level = level;
    e.category = category;
    e.engine = &none;
    e.script = &none;
    return e;
}

class LogTest : public ::testing::Test {
protected:
    void TearDown() override {
        Log::instance().setLevel(String("verbose"));
        Log::instance().setDecorators({});
        Log::setStackTracer(nullptr);
        Log::instance().setStackTraces(true);
    }
    testing_support::LogCapture capture;
};

TEST_F(LogTest, BelowMinimumLevelIsDroppedWithoutProducing) {
    Log& log = Log::instance();
    log.setLevel(String("info"));
    bool produced = false;
    EXPECT_FALSE(log.log(entry(Log::DEBUG), [&] {
        produced = true;
        return String("x");
    }, false));
    EXPECT_FALSE(produced);
    EXPECT_EQ(capture.count(), 0u);
    EXPECT_TRUE(log.log(entry(Log::INFO), String("y"), false));
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"y"});
}

struct LevelCase {
    const char* text;
    uint32_t parsed;
    uint32_t minimum;
};

class LogLevelText : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LogLevelText, SetLevel) {
    const LevelCase& c = GetParam();
    EXPECT_EQ(Log::instance().setLevel(String(c.text)), c.parsed);
    EXPECT_EQ(Log::instance().minimumLevel(), c.minimum);
    Log::instance().setLevel(String("verbose"));
}

INSTANTIATE_TEST_SUITE_P(Table, LogLevelText,
                         ::testing::Values(LevelCase{"critical", 6, 5}, LevelCase{"", 1, 1},
                                           LevelCase{"information", 1, 1}, LevelCase{"Warn", 4, 4},
                                           LevelCase{"c", 6, 5}, LevelCase{"ERROR", 5, 5},
                                           LevelCase{"d", 2, 2}, LevelCase{"bogus", 1, 1}), testing_support::RowName());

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
    log.setOutputs({});
    EXPECT_FALSE(log.log(entry(Log::INFO), "lost-once", true));
    // A CRITICAL record with no outputs neither composes a line nor ends the process.
    EXPECT_FALSE(log.log(entry(Log::CRITICAL), "not fatal", false));
    log.addSink("capture2", std::make_unique<testing_support::CapturingSink>());
    EXPECT_FALSE(log.log(entry(Log::INFO), "lost-once", true));
}

TEST_F(LogTest, UnknownOutputIsRejectedButOthersStay) {
    EXPECT_TRUE(Log::isValidOutput("stderr"));
    EXPECT_FALSE(Log::isValidOutput("nowhere"));
    EXPECT_FALSE(Log::instance().setOutputs({"stderr", "nowhere"}));
}

class PrefixDecorator final : public Log::Decorator {
public:
    void append(Log::LineBuffer& line, const Log::Entry& entry) override {
        line.append(std::string(Log::levelName(entry.level)));
    }
};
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
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"WARNING\t\tmsg"});
}

void fakeTracer(Log::LineBuffer& buffer) { buffer.append(std::string("frame0")); }

TEST_F(LogTest, StackTraceOnlyForEngineErrorsAndCritical) {
    Log::setStackTracer(&fakeTracer);
    Log::instance().log(entry(Log::ERROR, Log::COMPILER), "compiler", false);
    Log::instance().log(entry(Log::ERROR, Log::ENGINE), "engine", false);
    EXPECT_EQ(capture.texts(),
              (std::vector<std::string>{"compiler", "engine\n\nNon-intrusive stack:\nframe0"}));
    Log::instance().setSignalContext(&capture);
    Log::instance().log(entry(Log::ERROR, Log::ENGINE), "sig", false);
    Log::instance().clearSignalContext();
    EXPECT_EQ(capture.texts().back(), "sig\n\nNon-intrusive stack using signal context:\nframe0");
}

TEST_F(LogTest, LongMessageGrowsAndReturnsInline) {
    const std::string big(300000, 'x');
    EXPECT_TRUE(Log::instance().log(entry(Log::INFO), String(big), false));
    EXPECT_EQ(capture.texts().back().size(), big.size());
}

TEST(LogLineBuffer, GrowthRoundsTo512AndResets) {
    auto buffer = std::make_unique<Log::LineBuffer>();
    EXPECT_EQ(buffer->capacity(), 262143u);
    const std::string chunk(262143, 'a');
    buffer->append(chunk);
    EXPECT_FALSE(buffer->onHeap());
    buffer->append("b", 1);
    EXPECT_TRUE(buffer->onHeap());
    EXPECT_EQ((buffer->capacity() + 1) % 512, 0u);
    EXPECT_EQ(buffer->length(), 262144u);
    EXPECT_EQ(buffer->c_str()[262144], '\0');
    buffer->appendFormatted("%s-%d", "n", 5);
    EXPECT_EQ(std::string(buffer->c_str() + 262144), "n-5");
    buffer->reset();
    EXPECT_FALSE(buffer->onHeap());
    EXPECT_EQ(buffer->length(), 0u);
}

TEST(LogSingleton, SecondInstanceThrows) {
    try {
        Log second;
        FAIL() << "a second logger was constructed";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Multiple instances of a singleton created");
    }
}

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
    odd.kind = 7;
    EXPECT_EQ(odd.c_str(), nullptr);
    const core::SourceInfo info("src/core/x", 12, "f");
    EXPECT_EQ(info.column, 0u);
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
