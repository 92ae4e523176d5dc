// Test entry point: pins the process-wide settings that results must not depend on, keeps the
// temporary files of the run in a folder of their own, and names a test that ends the process.
#include <gtest/gtest.h>
#include <unicode/timezone.h>

#include "common/running_test.h"
#include "common/temp_dir.h"

int main(int argc, char** argv) {
    // Results must never depend on the machine's zone.
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
    // Death tests re-run their test in a fresh process: the logger, the locale and the signal
    // handlers are process-wide, and the forked style would inherit threads it cannot use.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::InitGoogleTest(&argc, argv);
    const bool deathTestChild = !GTEST_FLAG_GET(internal_run_death_test).empty();
    // Every file and folder a test makes in the temporary folder goes when the process ends.
    const testing_support::TempRoot temporaryFiles(deathTestChild);
    // A test that ends the process names itself (CTest runs many tests in one process); a death
    // test's child is meant to end inside its test.
    if (!deathTestChild) {
        ::testing::UnitTest::GetInstance()->listeners().Append(testing_support::newRunningTestReporter());
    }
    const int result = RUN_ALL_TESTS();
    return result;
}
