// Test entry point: pins the process-wide settings that results must not depend on.
#include <gtest/gtest.h>
#include <unicode/timezone.h>

int main(int argc, char** argv) {
    // Results must never depend on the machine's zone.
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
    // Death tests re-run their test in a fresh process: the logger, the locale and the signal
    // handlers are process-wide, and the forked style would inherit threads it cannot use.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
