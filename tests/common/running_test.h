// Names the test that was running when its process ends inside it. CTest runs a test program as a
// few processes of many tests each and shows only what a failed process printed; GoogleTest's
// brief output names a test that fails an assertion, but a test that aborts, dies of a fatal
// signal or calls exit() ends the process before anything names it. The reporter writes
//
//   [  ENDED   ] Suite.Test ended the process (signal 6)
//
// to standard error and leaves the ending as it was: the signal's previous handler (the
// default, or a sanitizer's) still runs, the exit code stays, except that exit(0) inside a test
// ends the process with 1: the tests after it never ran, and the process must not pass.
#pragma once

#include <gtest/gtest.h>

namespace testing_support {

// A listener for ::testing::UnitTest::listeners() that records the running test, and installs
// the handlers of SIGABRT, SIGSEGV, SIGBUS, SIGFPE and SIGILL and of exit() that report it. One
// per process.
::testing::TestEventListener* newRunningTestReporter();

}  // namespace testing_support
