// Test entry point: pins the process-wide settings that results must not depend on.
#include <gtest/gtest.h>
#include <unicode/timezone.h>

int main(int argc, char** argv) {
    // Results must never depend on the machine's zone.
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
