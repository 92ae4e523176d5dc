// Tests of core::Allocate and core::Deallocate (alignment, the fatal report, suspended freeing)
// and of core::demangle.
#include "core/memory_management.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/fatal_exit_recorder.h"
#include "common/log_capture.h"
#include "common/param_name.h"

#if defined(__SANITIZE_ADDRESS__)
// The failure tests ask for impossible blocks on purpose; the sanitizer's allocator must answer
// them like the C library does (an error number) instead of stopping the process.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

namespace {

struct AlignmentCase {
    uint64_t size;
    uint64_t alignment;
    uint64_t served;  // the alignment the block must have at least
};

class AllocateAlignment : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(AllocateAlignment, ServesAtLeastEightBytesAlignment) {
    const AlignmentCase& c = GetParam();
    testing_support::LogCapture capture;
    void* block = core::Allocate(c.size, c.alignment);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.served, 0u);
    std::memset(block, 0xA5, c.size);  // the whole size is usable
    core::Deallocate(block);
    EXPECT_EQ(capture.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, AllocateAlignment,
                         ::testing::Values(AlignmentCase{1, 1, 8}, AlignmentCase{3, 2, 8}, AlignmentCase{64, 4, 8},
                                           AlignmentCase{24, 8, 8}, AlignmentCase{64, 16, 16},
                                           AlignmentCase{100, 64, 64}, AlignmentCase{4096, 4096, 4096}),
                         testing_support::NameBy(&AlignmentCase::size, &AlignmentCase::alignment));

using testing_support::FatalExitRecorder;

struct FailureCase {
    uint64_t size;
    uint64_t alignment;
    int error;  // the C library's error number for the request
};

class AllocateFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AllocateFailure, LogsCriticalRecordNamingTheRequestAndReturnsNull) {
    const FailureCase& c = GetParam();
    testing_support::LogCapture capture;
    FatalExitRecorder exitRecorder;

    EXPECT_EQ(core::Allocate(c.size, c.alignment), nullptr);

    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, core::Log::CRITICAL);
    // The text names the alignment as asked for, before the minimum of 8 applied.
    const std::string expected = "Cannot allocate " + std::to_string(c.size) + " bytes with " +
                                 std::to_string(c.alignment) + " bytes alignment for a new object: Error: #" +
                                 std::to_string(c.error) + ": " + std::strerror(c.error);
    EXPECT_EQ(lines[0].text, expected);
    // The record asked for the end of the process with the fatal exit code.
    EXPECT_EQ(exitRecorder.exitCode(), 5);
}

INSTANTIATE_TEST_SUITE_P(Table, AllocateFailure,
                         ::testing::Values(FailureCase{UINT64_MAX / 2, 1, ENOMEM},  // too large
                                           FailureCase{UINT64_MAX / 2, 16, ENOMEM},
                                           FailureCase{16, 24, EINVAL},  // not a power of two
                                           FailureCase{16, 12, EINVAL}),
                         testing_support::NameBy(&FailureCase::size, &FailureCase::alignment));

TEST(Deallocate, AcceptsNull) {
    testing_support::LogCapture capture;
    core::Deallocate(nullptr);
    EXPECT_EQ(capture.count(), 0u);
}

TEST(Deallocate, KeepsBlocksWhileFreeingIsSuspended) {
    EXPECT_FALSE(core::isDeallocationSuspended());
    auto* block = static_cast<unsigned char*>(core::Allocate(32, 16));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5A, 32);

    core::setDeallocationSuspended(true);
    EXPECT_TRUE(core::isDeallocationSuspended());
    core::Deallocate(block);
    core::Deallocate(block);  // would be a double free if either call had freed the block
    // Still ours: writing and reading it is sound (the sanitizer build checks that).
    block[31] = 0x11;
    EXPECT_EQ(block[0], 0x5A);
    EXPECT_EQ(block[31], 0x11);

    core::setDeallocationSuspended(false);
    EXPECT_FALSE(core::isDeallocationSuspended());
    core::Deallocate(block);  // now freed, once
}

struct DemangleCase {
    const char* name;
    const char* readable;
};

class Demangle : public ::testing::TestWithParam<DemangleCase> {};

TEST_P(Demangle, GivesTheReadableName) {
    EXPECT_EQ(core::demangle(GetParam().name), GetParam().readable);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Demangle,
    ::testing::Values(
        // Itanium names, also with the extra leading underscore some platforms write.
        DemangleCase{"_ZN4core6String3getEj", "core::String::get(unsigned int)"},
        DemangleCase{"__ZN4core6String3getEj", "core::String::get(unsigned int)"},
        DemangleCase{"_ZNK4core6String3getEj", "core::String::get(unsigned int) const"},
        DemangleCase{"__ZN6engine7program14schedule_alarmERK6stringRK6stringRK6stringRK6stringRK8datetime",
                     "engine::program::schedule_alarm(string const&, string const&, string const&, string const&, "
                     "datetime const&)"},
        // Type names as the type information stores them.
        DemangleCase{"N4core6StringE", "core::String"}, DemangleCase{"i", "int"},
        // Microsoft-decorated names.
        DemangleCase{"?get@String@core@@QEBAII@Z",
                     "public: unsigned int __cdecl core::String::get(unsigned int) const"},
        DemangleCase{"??0String@core@@QEAA@PEBD@Z", "public: __cdecl core::String::String(char const *)"},
        DemangleCase{"?x@@3HA", "int x"},
        // Names neither scheme reads come back unchanged, the extra underscore included.
        DemangleCase{"main", "main"}, DemangleCase{"core::String::get", "core::String::get"},
        DemangleCase{"__libc_start_main", "__libc_start_main"}, DemangleCase{"_Z", "_Z"},
        DemangleCase{"__", "__"}, DemangleCase{"", ""}),
    testing_support::NameBy(&DemangleCase::name));

}  // namespace
