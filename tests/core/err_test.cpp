// Tests of the fatal-error machinery: stack traces, fault descriptions and the fault handler,
// termination signals, and the reporting of failed system calls.
#include "core/err.h"

#include <fcntl.h>
#include <poll.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/test_objects.h"
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "common/temp_dir.h"

using core::Log;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// Functions that fault on purpose. Outside the anonymous namespace, so that their stored (not
// demangled) names are predictable in a fault's trace; the sanitizers must not catch the faults
// before the handler does.
namespace errtest {

#define ERRTEST_FAULTING __attribute__((noipa, no_sanitize_address, no_sanitize_undefined))

ERRTEST_FAULTING int* nothing() { return nullptr; }

ERRTEST_FAULTING void writeThrough(int* pointer) {
    *pointer = 1;
    asm volatile("" ::: "memory");
}

ERRTEST_FAULTING int divide(int dividend, int divisor) {
    const int quotient = dividend / divisor;
    asm volatile("" ::: "memory");
    return quotient;
}

// Never set: the recursion below has an end only as far as the compiler can tell.
volatile bool g_stackIsEndless = true;

// Recurses until the stack is used up: each call needs a frame of its own, and the work after
// the call keeps the compiler from turning the recursion into a loop.
ERRTEST_FAULTING int exhaustStack(int depth) {
    if (!g_stackIsEndless) return depth;
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    const int below = exhaustStack(depth + 1);
    asm volatile("" ::: "memory");
    return below + frame[0];
}

ERRTEST_FAULTING void illegalInstruction() { __builtin_trap(); }

}  // namespace errtest

namespace {

constexpr const char* kAccessViolation =
    "The thread tried to read from or write to a virtual address for which it does not have the appropriate "
    "access. Most likely it is a null-dereference.";
constexpr const char* kStackOverflow = "The thread used up its stack.";
constexpr const char* kIntegerDivision = "The thread tried to divide an integer value by an integer divisor of zero.";
constexpr const char* kSignalContextHeader = "\n\nNon-intrusive stack using signal context:\n";

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The forms of a frame: symbol and offset with or without a source position, the source
// position alone, or the bare program counter, with the module and the offset in its file when
// a fault comes before the symbol and line tables are read.
bool isFrameText(const std::string& line) {
    static const std::regex form(
        R"(^(.+ \+ 0x[0-9a-f]+( @ .+:[0-9]+)?|@ .+:[0-9]+|\?\? @ 0x[0-9a-f]+( \(.+ \+ 0x[0-9a-f]+\))?)$)");
    return std::regex_match(line, form);
}

// ---- Stack traces ----

int g_captureLine = 0;

__attribute__((noinline)) void captureStack(core::StackTracer& tracer, Log::LineBuffer& buffer) {
    g_captureLine = __LINE__ + 1;
    tracer.appendStack(buffer);
    asm volatile("" ::: "memory");  // keeps this frame on the stack (no tail call)
}

__attribute__((noinline)) int captureAtDepth(core::StackTracer& tracer, Log::LineBuffer& buffer, int depth) {
    if (depth == 0) {
        captureStack(tracer, buffer);
        return 0;
    }
    const int below = captureAtDepth(tracer, buffer, depth - 1);
    asm volatile("" ::: "memory");
    return below + 1;
}

TEST(StackTracer, WritesTheCallersWithDemangledNamesAndSourcePositions) {
    core::StackTracer tracer;
    ASSERT_TRUE(tracer.isInitialised());
    auto buffer = std::make_unique<Log::LineBuffer>();
    captureStack(tracer, *buffer);

    const std::vector<std::string> frames = splitLines(buffer->c_str());
    ASSERT_GE(frames.size(), 3u);
    for (const std::string& frame : frames) EXPECT_TRUE(isFrameText(frame)) << frame;
    // The trace begins where it is taken, and names and positions are readable.
    EXPECT_THAT(frames[0], ::testing::StartsWith("core::StackTracer::appendStack(core::Log::LineBuffer&) + 0x"));
    EXPECT_THAT(frames[1],
                AllOf(::testing::StartsWith("(anonymous namespace)::captureStack(core::StackTracer&, "
                                            "core::Log::LineBuffer&) + 0x"),
                      ::testing::EndsWith("err_test.cpp:" + std::to_string(g_captureLine))));
    EXPECT_THAT(buffer->c_str(), HasSubstr("\nmain + 0x"));
    // Frames are separated by line ends, with none after the last.
    EXPECT_NE(buffer->c_str()[buffer->length() - 1], '\n');
}

TEST(StackTracer, CutsDeepStacksAfterTheMaximumNumberOfFrames) {
    core::StackTracer tracer;
    auto buffer = std::make_unique<Log::LineBuffer>();
    captureAtDepth(tracer, *buffer, static_cast<int>(core::StackTracer::kMaximumFrames) + 100);

    const std::vector<std::string> frames = splitLines(buffer->c_str());
    ASSERT_EQ(frames.size(), core::StackTracer::kMaximumFrames);
    EXPECT_THAT(frames.back(), HasSubstr("captureAtDepth"));
    EXPECT_THAT(buffer->c_str(), Not(HasSubstr("\nmain + 0x")));
}

TEST(StackTracer, AppendsToWhatTheBufferHolds) {
    core::StackTracer tracer;
    auto buffer = std::make_unique<Log::LineBuffer>();
    buffer->append(std::string("head|"));
    captureStack(tracer, *buffer);
    EXPECT_THAT(buffer->c_str(), ::testing::StartsWith("head|core::StackTracer::appendStack("));
}

// Records of the logger carry the trace once the process-wide tracer is installed.
class LoggedStack : public ::testing::Test {
protected:
    void SetUp() override { core::createStackTracer(); }
    void TearDown() override { Log::setStackTracer(nullptr); }
    testing_support::LogCapture capture;
};

__attribute__((noinline)) void logEngineError(uint32_t category) {
    core::logMessage(category, Log::ERROR, core::SourceInfo("src/test", 1, "test"), core::SourceInfo(), "failed",
                     false);
    asm volatile("" ::: "memory");
}

TEST_F(LoggedStack, EngineErrorsCarryTheStackOfTheLoggingCode) {
    logEngineError(Log::ENGINE);
    logEngineError(Log::COMPILER);
    const std::vector<std::string> texts = capture.texts();
    ASSERT_EQ(texts.size(), 2u);

    const std::string header = "failed\n\nNon-intrusive stack:\n";
    ASSERT_THAT(texts[0], ::testing::StartsWith(header));
    const std::vector<std::string> frames = splitLines(texts[0].substr(header.size()));
    ASSERT_FALSE(frames.empty());
    for (const std::string& frame : frames) EXPECT_TRUE(isFrameText(frame)) << frame;
    EXPECT_THAT(texts[0], HasSubstr("\n(anonymous namespace)::logEngineError(unsigned int) + 0x"));
    // Errors of other categories get no trace.
    EXPECT_EQ(texts[1], "failed");
}

TEST_F(LoggedStack, ReplacingTheTracerKeepsTracesComing) {
    core::createStackTracer();
    logEngineError(Log::ENGINE);
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_THAT(capture.texts()[0], HasSubstr("\n\nNon-intrusive stack:\ncore::StackTracer::appendStack("));
}

// ---- Fault descriptions ----

struct FaultCase {
    int signalNumber;
    int code;
    bool stackExhausted;
    const char* text;
};

class FaultDescription : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultDescription, NamesTheFault) {
    const FaultCase& c = GetParam();
    EXPECT_STREQ(core::faultDescription(c.signalNumber, c.code, c.stackExhausted), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FaultDescription,
    ::testing::Values(
        FaultCase{SIGSEGV, SEGV_MAPERR, false, kAccessViolation},
        FaultCase{SIGSEGV, SEGV_ACCERR, false, kAccessViolation},
        FaultCase{SIGSEGV, SEGV_MAPERR, true, kStackOverflow},
        FaultCase{SIGSEGV, SEGV_ACCERR, true, kStackOverflow},
        FaultCase{SIGBUS, BUS_ADRALN, false,
                  "The thread tried to read or write data that is misaligned on hardware that does not provide "
                  "alignment."},
        FaultCase{SIGBUS, BUS_ADRERR, false,
                  "The thread tried to access a page that was not present, and the system was unable to load the "
                  "page."},
        FaultCase{SIGILL, ILL_ILLOPN, false, "The thread tried to execute an invalid instruction."},
        FaultCase{SIGILL, ILL_ILLOPC, false, "The thread tried to execute an invalid instruction."},
        FaultCase{SIGILL, ILL_PRVOPC, false,
                  "The thread tried to execute an instruction whose operation is not allowed in the current machine "
                  "mode."},
        FaultCase{SIGFPE, FPE_INTDIV, false, kIntegerDivision},
        // Only a memory fault can mean an exhausted stack.
        FaultCase{SIGFPE, FPE_INTDIV, true, kIntegerDivision},
        FaultCase{SIGFPE, FPE_INTOVF, false,
                  "The result of an integer operation caused a carry out of the most significant bit of the result."},
        FaultCase{SIGFPE, FPE_FLTDIV, false,
                  "The thread tried to divide a floating-point value by a floating-point divisor of zero."},
        FaultCase{SIGFPE, FPE_FLTOVF, false,
                  "The exponent of a floating-point operation is greater than the magnitude allowed by the "
                  "corresponding type."},
        FaultCase{SIGFPE, FPE_FLTUND, false,
                  "The exponent of a floating-point operation is less than the magnitude allowed by the corresponding "
                  "type."},
        FaultCase{SIGFPE, FPE_FLTRES, false,
                  "The result of a floating-point operation cannot be represented exactly as a decimal fraction."},
        FaultCase{SIGFPE, FPE_FLTINV, false, "Invalid floating-point operation."},
        FaultCase{SIGFPE, FPE_FLTSUB, false,
                  "The thread tried to access an array element that is out of bounds and the underlying hardware "
                  "supports bounds checking."},
        // Signals that a process sent, and codes that name no known fault.
        FaultCase{SIGSEGV, SI_USER, false, "Structured exception"},
        FaultCase{SIGSEGV, SI_TKILL, true, "Structured exception"},
        FaultCase{SIGILL, SI_QUEUE, false, "Structured exception"},
        FaultCase{SIGFPE, 99, false, "Structured exception"}, FaultCase{SIGTRAP, 1, false, "Structured exception"}),
    testing_support::NameBy([](const FaultCase& c) {
        return std::string("SIG") + sigabbrev_np(c.signalNumber) + " " + std::to_string(c.code) +
               (c.stackExhausted ? " stack exhausted" : "");
    }));

// ---- The fault handler ----

// Each case runs in a fresh process that installs the handlers and then faults.
class FaultDeathTest : public ::testing::Test {};

TEST_F(FaultDeathTest, NullPointerWriteIsReportedWithTheFaultingStack) {
    EXPECT_EXIT(
        {
            core::installFatalHandlers();
            core::StackTracer::loadSymbolTables();
            errtest::writeThrough(errtest::nothing());
        },
        ::testing::ExitedWithCode(5),
        // The trace starts at the faulting instruction; inside the handler names stay as stored.
        AllOf(HasSubstr(std::string(kAccessViolation) + kSignalContextHeader + "_ZN7errtest12writeThroughEPi + 0x"),
              Not(HasSubstr("errtest::writeThrough"))));
}

TEST_F(FaultDeathTest, IntegerDivisionByZero) {
    EXPECT_EXIT(
        {
            core::installFatalHandlers();
            core::StackTracer::loadSymbolTables();
            errtest::divide(7, 0);
        },
        ::testing::ExitedWithCode(5),
        HasSubstr(std::string(kIntegerDivision) + kSignalContextHeader + "_ZN7errtest6divideEii + 0x"));
}

TEST_F(FaultDeathTest, IllegalInstruction) {
    EXPECT_EXIT(
        {
            core::installFatalHandlers();
            errtest::illegalInstruction();
        },
        ::testing::ExitedWithCode(5), HasSubstr("The thread tried to execute an invalid instruction."));
}

TEST_F(FaultDeathTest, PageBeyondTheEndOfAMappedFile) {
    EXPECT_EXIT(
        {
            core::installFatalHandlers();
            const testing_support::TempDir dir("kestro_err");
            const std::string path = dir.file("empty");
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
            ::unlink(path.c_str());
            // The file is empty, so its first page has nothing to be loaded from.
            auto* page = static_cast<volatile char*>(::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0));
            if (page != MAP_FAILED) (void)page[0];
        },
        ::testing::ExitedWithCode(5),
        HasSubstr("The thread tried to access a page that was not present, and the system was unable to load the "
                  "page."));
}

TEST_F(FaultDeathTest, ExhaustedStackIsReportedAndTheTraceIsCut) {
    EXPECT_EXIT(
        {
            core::installFatalHandlers();
            errtest::exhaustStack(0);
        },
        ::testing::ExitedWithCode(5), HasSubstr(std::string(kStackOverflow) + kSignalContextHeader));

    // The trace of an endless recursion holds exactly the maximum number of frames.
    EXPECT_EXIT(
        {
            core::installFatalHandlers();
            core::StackTracer::loadSymbolTables();
            errtest::exhaustStack(0);
        },
        ::testing::ExitedWithCode(5), ::testing::Truly([](const std::string& output) {
            const size_t start = output.find(kSignalContextHeader);
            if (start == std::string::npos) return false;
            const std::vector<std::string> frames =
                splitLines(output.substr(start + std::strlen(kSignalContextHeader)));
            return frames.size() == core::StackTracer::kMaximumFrames &&
                   frames.back().rfind("_ZN7errtest12exhaustStackEi + 0x", 0) == 0;
        }));
}

TEST_F(FaultDeathTest, ExhaustedStackOfAnotherThreadWithItsOwnFaultStack) {
    EXPECT_EXIT(
        {
            core::installFatalHandlers();
            std::thread worker([] {
                core::installStructuredExceptionTranslator();
                errtest::exhaustStack(0);
            });
            worker.join();
        },
        ::testing::ExitedWithCode(5), HasSubstr(kStackOverflow));
}

TEST_F(FaultDeathTest, SignalSentByAProcessIsNoKnownFault) {
    EXPECT_EXIT(
        {
            core::installFatalHandlers();
            ::raise(SIGSEGV);
        },
        ::testing::ExitedWithCode(5), HasSubstr("Structured exception\n\nNon-intrusive stack using signal context:\n"));
}

TEST_F(FaultDeathTest, EndsTheProcessEvenWithoutLogOutputs) {
    EXPECT_EXIT(
        {
            core::installFatalHandlers();
            Log::instance().setOutputs({});
            errtest::writeThrough(errtest::nothing());
        },
        ::testing::ExitedWithCode(5), Not(HasSubstr(kAccessViolation)));
}

// Breakpoints belong to debuggers: the handlers leave them alone.
TEST_F(FaultDeathTest, BreakpointIsNotHandled) {
    EXPECT_EXIT(
        {
            core::installFatalHandlers();
            ::raise(SIGTRAP);
        },
        ::testing::KilledBySignal(SIGTRAP), Not(HasSubstr("Structured exception")));
}

// A log output that faults while writing: the fault's own record then faults again.
class FaultingSink final : public Log::LogSink {
public:
    void write(uint32_t, const Log::LineBuffer&) override { errtest::writeThrough(errtest::nothing()); }
};

TEST_F(FaultDeathTest, FaultWhileReportingAFaultStillEndsTheProcess) {
    EXPECT_EXIT(
        {
            core::installFatalHandlers();
            Log::instance().addSink("a-faulting-output", std::make_unique<FaultingSink>());
            core::logMessage(Log::ENGINE, Log::INFO, core::SourceInfo(), core::SourceInfo(), "hello", false);
        },
        ::testing::ExitedWithCode(5), HasSubstr(std::string(kAccessViolation) + "\n"));
}

// ---- Symbol and line tables ----

// A frame of a fault's trace written before the tables are read.
struct AddressFrame {
    uintptr_t address = 0;
    std::string module;
    uintptr_t offset = 0;
};

bool parseAddressFrame(const std::string& line, AddressFrame& frame) {
    static const std::regex form(R"(^\?\? @ 0x([0-9a-f]+) \((.+) \+ 0x([0-9a-f]+)\)$)");
    std::smatch match;
    if (!std::regex_match(line, match, form)) return false;
    frame.address = std::stoull(match[1].str(), nullptr, 16);
    frame.module = match[2].str();
    frame.offset = std::stoull(match[3].str(), nullptr, 16);
    return true;
}

TEST_F(FaultDeathTest, BeforeTheTablesAreReadFramesNameTheModuleAndTheOffsetInIt) {
    EXPECT_EXIT(
        {
            core::installFatalHandlers(core::SymbolTables::OnFirstTrace);
            std::fprintf(stderr, "function at 0x%llx\n",
                         static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&errtest::writeThrough)));
            errtest::writeThrough(errtest::nothing());
        },
        ::testing::ExitedWithCode(5), ::testing::Truly([](const std::string& output) {
            unsigned long long function = 0;
            const size_t at = output.find("function at 0x");
            if (at == std::string::npos || std::sscanf(output.c_str() + at, "function at 0x%llx", &function) != 1) {
                return false;
            }
            const size_t start = output.find(std::string(kAccessViolation) + kSignalContextHeader);
            if (start == std::string::npos) return false;
            const std::vector<std::string> lines = splitLines(
                output.substr(start + std::strlen(kAccessViolation) + std::strlen(kSignalContextHeader)));
            std::vector<AddressFrame> frames;
            for (const std::string& line : lines) {
                AddressFrame frame;
                if (!parseAddressFrame(line, frame)) break;
                frames.push_back(frame);
            }
            if (frames.size() < 3 || frames.size() != lines.size()) return false;
            // The trace starts at the faulting instruction, a few bytes into the function, in this
            // program; every frame of a module lies at one load bias (a whole page) from its place
            // in the file.
            const AddressFrame& first = frames[0];
            if (first.address < function || first.address >= function + 64) return false;
            if (first.module.size() < 18 || first.module.substr(first.module.size() - 18) != "/kestro_core_tests") {
                return false;
            }
            bool inTheCLibrary = false;
            for (const AddressFrame& frame : frames) {
                const uintptr_t bias = frame.address - frame.offset;
                if (bias % 4096 != 0) return false;
                if (frame.module == first.module && bias != first.address - first.offset) return false;
                inTheCLibrary = inTheCLibrary || frame.module.find("libc.so") != std::string::npos;
            }
            return inTheCLibrary;
        }));
}

// No trace asks for the tables: the thread started with the tracer, or later, reads them.
TEST_F(FaultDeathTest, TablesReadInTheBackgroundNameTheFaultsFunctions) {
    for (const bool startedLater : {false, true}) {
        EXPECT_EXIT(
            {
                core::installFatalHandlers(startedLater ? core::SymbolTables::OnFirstTrace
                                                        : core::SymbolTables::InBackground);
                if (startedLater) core::StackTracer::readSymbolTablesInBackground();
                for (int i = 0; i < 6000 && !core::StackTracer::symbolTablesReady(); ++i) ::usleep(10 * 1000);
                errtest::writeThrough(errtest::nothing());
            },
            ::testing::ExitedWithCode(5),
            HasSubstr(std::string(kAccessViolation) + kSignalContextHeader + "_ZN7errtest12writeThroughEPi + 0x"))
            << startedLater;
    }
}

// A trace outside a fault handler never goes without names: it reads the tables itself or waits
// for the thread that reads them, also right after start-up.
TEST_F(FaultDeathTest, EngineErrorsRightAfterStartUpCarryNamedFrames) {
    for (const core::SymbolTables when : {core::SymbolTables::InBackground, core::SymbolTables::OnFirstTrace}) {
        EXPECT_EXIT(
            {
                core::installFatalHandlers(when);
                logEngineError(Log::ENGINE);
                std::exit(core::StackTracer::symbolTablesReady() ? 3 : 4);
            },
            ::testing::ExitedWithCode(3), HasSubstr("\n(anonymous namespace)::logEngineError(unsigned int) + 0x"))
            << static_cast<int>(when);
    }
}

TEST_F(FaultDeathTest, TablesForTheFirstTraceAreNotReadBeforeIt) {
    EXPECT_EXIT(
        {
            core::installFatalHandlers(core::SymbolTables::OnFirstTrace);
            ::usleep(100 * 1000);
            std::exit(core::StackTracer::symbolTablesReady() ? 4 : 3);
        },
        ::testing::ExitedWithCode(3), "");
}

// The reading thread never holds the process back: it ends with it, also halfway.
TEST_F(FaultDeathTest, TheProcessExitsWhileTheTablesAreRead) {
    EXPECT_EXIT(
        {
            core::installFatalHandlers();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

// A child forked while its parent's thread reads the tables has no such thread, and the
// dynamic loader's lock may be held for ever: its traces name modules and offsets, without
// waiting.
TEST_F(FaultDeathTest, AChildForkedWhileTheTablesAreReadNeverWaitsForThem) {
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer's allocator takes no care of a fork: the reading thread may hold its
    // lock at that moment, and the child's first allocation then waits for ever.
    GTEST_SKIP() << "the address sanitizer's allocator may be locked in a forked child";
#endif
    EXPECT_EXIT(
        {
            core::installFatalHandlers();
            const pid_t child = ::fork();
            if (child == 0) {
                ::alarm(60);
                auto* buffer = new Log::LineBuffer;
                core::StackTracer::appendCurrent(*buffer);
                const std::vector<std::string> frames = splitLines(buffer->c_str());
                AddressFrame frame;
                const bool addresses = frames.size() >= 3 && parseAddressFrame(frames[0], frame) &&
                                       parseAddressFrame(frames.back(), frame);
                ::_exit(addresses && !core::StackTracer::loadSymbolTables() ? 3 : 4);
            }
            int status = 0;
            if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) std::exit(5);
            // The parent's own thread still finishes reading.
            std::exit(WEXITSTATUS(status) == 3 && core::StackTracer::loadSymbolTables() ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
}

// ---- Termination signals ----

struct ConsoleCase {
    int signalNumber;
    const char* message;
};

class ConsoleSignalDeathTest : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleSignalDeathTest, LogsTheWarningAndExitsWithFive) {
    const ConsoleCase& c = GetParam();
    EXPECT_EXIT(
        {
            core::installFatalHandlers();
            ::kill(::getpid(), c.signalNumber);
            // The watcher thread ends the process; give it ample time.
            for (int i = 0; i < 200; ++i) ::usleep(50 * 1000);
        },
        ::testing::ExitedWithCode(5), HasSubstr(std::string(c.message) + "\n"));
}

INSTANTIATE_TEST_SUITE_P(Table, ConsoleSignalDeathTest,
                         ::testing::Values(ConsoleCase{SIGINT, "Control-C signal."},
                                           ConsoleCase{SIGQUIT, "Control-Break signal."},
                                           ConsoleCase{SIGHUP, "Close signal."},
                                           ConsoleCase{SIGTERM, "Shutdown signal."}),
                         testing_support::NameBy(
                             [](const ConsoleCase& c) { return std::string("SIG") + sigabbrev_np(c.signalNumber); }));

TEST(HandleConsoleCtrl, LeavesOtherSignalsAlone) {
    testing_support::LogCapture capture;
    for (const int signalNumber : {SIGUSR1, SIGCHLD, SIGTRAP, 0, 1000}) {
        EXPECT_FALSE(core::HandleConsoleCtrl(static_cast<uint32_t>(signalNumber))) << signalNumber;
        EXPECT_FALSE(core::logConsoleSignal(static_cast<uint32_t>(signalNumber))) << signalNumber;
    }
    EXPECT_EQ(capture.count(), 0u);
}

namespace {

// Says so on stderr when the exit-time handlers run it.
struct ExitHandlerWitness {
    ~ExitHandlerWitness() { std::fputs("exit handlers ran\n", stderr); }
};

// The receiver's side of the tests: the signals it was handed, through a pipe that the test reads.
int g_receivedPipe[2] = {-1, -1};
void receiveSignal(uint32_t signalNumber) {
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_receivedPipe[1], &number, 1);
}

// The next signal number the receiver was handed; 0 when none comes within a minute.
int nextReceived() {
    pollfd readable{g_receivedPipe[0], POLLIN, 0};
    unsigned char number = 0;
    if (::poll(&readable, 1, 60 * 1000) != 1 || ::read(g_receivedPipe[0], &number, 1) != 1) return 0;
    return number;
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

}  // namespace

// Other threads may still use what the exit-time handlers and static destructors free: the
// process ends without running them.
TEST(ConsoleSignalExitDeathTest, RunsNoExitHandlers) {
    EXPECT_EXIT(
        {
            static ExitHandlerWitness witness;
            core::installFatalHandlers();
            ::kill(::getpid(), SIGTERM);
            for (int i = 0; i < 200; ++i) ::usleep(50 * 1000);
        },
        ::testing::ExitedWithCode(5), AllOf(HasSubstr("Shutdown signal.\n"), Not(HasSubstr("exit handlers ran"))));
}

// While a receiver is installed, a signal goes to it and ends nothing, and logs nothing: the
// receiver's program logs it and ends itself. Once it is taken away, the next signal ends the
// process as before.
TEST(ConsoleSignalExitDeathTest, AReceiverHearsOfTheSignalInPlaceOfTheExit) {
    EXPECT_EXIT(
        {
            core::installFatalHandlers();
            if (::pipe(g_receivedPipe) != 0) std::_Exit(3);
            core::setConsoleStopReceiver(&receiveSignal);
            ::kill(::getpid(), SIGTERM);
            if (nextReceived() != SIGTERM) std::_Exit(4);
            ::kill(::getpid(), SIGINT);
            if (nextReceived() != SIGINT) std::_Exit(4);
            core::setConsoleStopReceiver(nullptr);
            ::kill(::getpid(), SIGTERM);
            for (int i = 0; i < 200; ++i) ::usleep(50 * 1000);
        },
        ::testing::ExitedWithCode(5),
        AllOf(::testing::Truly([](const std::string& err) { return occurrences(err, "Shutdown signal.\n") == 1; }),
              Not(HasSubstr("Control-C signal."))));
}

TEST(LogConsoleSignal, LogsTheSignalsWarningAtTheHandler) {
    testing_support::LocatedLogCapture capture;
    EXPECT_TRUE(core::logConsoleSignal(SIGTERM));
    EXPECT_TRUE(core::logConsoleSignal(SIGHUP));
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    const std::string location = testing_support::engineLocation("src/core/impl/err_posix", "core::HandleConsoleCtrl");
    EXPECT_EQ(lines[0].level, Log::WARNING);
    EXPECT_EQ(lines[0].text, location + "Shutdown signal.");
    EXPECT_EQ(lines[1].text, location + "Close signal.");
}

// ---- Failed system calls ----

struct SystemErrorCase {
    uint32_t level;
    uint32_t code;
    const char* call;
    const char* text;
};

class ReportSystemError : public ::testing::TestWithParam<SystemErrorCase> {};

TEST_P(ReportSystemError, LogsTheCallTheCodeAndTheSystemText) {
    const SystemErrorCase& c = GetParam();
    testing_support::LocatedLogCapture capture;
    core::reportSystemError(c.level, c.code, core::SourceInfo("src/support/file_utils", 12, "fs::Open"), c.call);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, c.level);
    EXPECT_EQ(lines[0].text, testing_support::engineLocation("src/support/file_utils", "fs::Open") + c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReportSystemError,
    ::testing::Values(
        SystemErrorCase{Log::WARNING, ENOENT, "open", "open failed with error 2: No such file or directory"},
        SystemErrorCase{Log::INFO, EACCES, "mkdir", "mkdir failed with error 13: Permission denied"},
        SystemErrorCase{Log::WARNING, 123456, "ioctl", "ioctl failed with error 123456: Error 123456"}),
    testing_support::NameBy(&SystemErrorCase::call));

struct ErrorTextCase {
    uint32_t code;
    const char* text;
};

class SystemErrorText : public ::testing::TestWithParam<ErrorTextCase> {};

TEST_P(SystemErrorText, IsTheSystemsTextOrTheNumber) {
    EXPECT_EQ(core::systemErrorText(GetParam().code).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, SystemErrorText,
                         ::testing::Values(ErrorTextCase{ENOENT, "No such file or directory"},
                                           ErrorTextCase{EINTR, "Interrupted system call"},
                                           ErrorTextCase{ENOMEM, "Cannot allocate memory"},
                                           // Numbers the system has no text for.
                                           ErrorTextCase{4000, "Error 4000"},
                                           ErrorTextCase{0xFFFFFFFFu, "Error 4294967295"}),
                         testing_support::NameBy(&ErrorTextCase::text));

}  // namespace
