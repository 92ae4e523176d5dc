/*
 * Runs a timing scope while the log is captured and checks what its end writes: one line with the
 * name and the elapsed time, or nothing when the scope is silent or its level is filtered out.
 */
#include "compiler/timing_scope.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "common/log_capture.h"

namespace {

TEST(TimingScope, LogsItsNameAndTheMillisecondsWithFourDecimalsWhenItEnds) {
    testing_support::LogCapture capture;
    double measured = 0;
    {
        compiler::TimingScope scope(core::String("Files parsed"), core::Log::ENGINE, core::Log::INFO,
                                    core::SourceInfo("src/compiler/x", 1, "f"));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        measured = scope.elapsedMilliseconds();
        EXPECT_TRUE(capture.lines().empty()) << "nothing is written while the scope runs";
    }
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, core::Log::INFO);
    // sleep_for blocks for at least the time given, so 2.0 is a firm lower bound; an upper bound
    // would depend on the load of the machine.
    EXPECT_GE(measured, 2.0);
    EXPECT_TRUE(std::regex_match(lines[0].text, std::regex(R"(Files parsed: [0-9]+\.[0-9]{4} ms)"))) << lines[0].text;
}

TEST(TimingScope, ASilentScopeOrALevelBelowTheFilterWritesNothing) {
    testing_support::LogCapture capture;
    {
        compiler::TimingScope scope(core::String("quiet"), core::Log::ENGINE, core::Log::INFO, core::SourceInfo());
        scope.setSilent(true);
    }
    core::Log::instance().setLevel(core::String("warning"));
    { compiler::TimingScope scope(core::String("filtered"), core::Log::ENGINE, core::Log::INFO, core::SourceInfo()); }
    // The log instance is shared by the whole process, so the warning filter set above would
    // otherwise stay in force for tests that run later.
    core::Log::instance().setLevel(core::String("verbose"));
    EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
