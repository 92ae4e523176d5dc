// Test entry point: pins the process-wide settings that results must not depend on, and keeps
// the temporary files of the run in a folder of their own.
#include <gtest/gtest.h>
#include <unicode/timezone.h>

#include "common/temp_dir.h"

int main(int argc, char** argv) {
    // Results must never depend on the machine's zone.
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
    // Death tests re-run their test in a fresh process: the logger, the locale and the signal
    // handlers are process-wide, and the forked style would inherit threads it cannot use.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::InitGoogleTest(&argc, argv);
    // Every file and folder a test makes in the temporary folder goes when the process ends.
    const testing_support::TempRoot temporaryFiles(!GTEST_FLAG_GET(internal_run_death_test).empty());
    const int result = RUN_ALL_TESTS();
    return result;
}
