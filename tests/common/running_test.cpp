// The reporter of the test that ends its process (see running_test.h).
#include "common/running_test.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace testing_support {
namespace {

constexpr int kSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction g_previous[std::size(kSignals)];

// The running test's full name, empty between tests. Fixed storage, as a signal handler reads it.
char g_running[1024];

// Only async-signal-safe calls from here on: the handlers below use them.
void writeText(const char* text) {
    size_t length = std::strlen(text);
    while (length > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, length);
        if (written <= 0) return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void report(const char* how) {
    if (g_running[0] == '\0') return;
    writeText("\n[  ENDED   ] ");
    writeText(g_running);
    writeText(" ended the process (");
    writeText(how);
    writeText(")\n");
    g_running[0] = '\0';
}

void onSignal(int signal, siginfo_t* info, void*) {
    // "signal N", written without the C library's formatting.
    char how[16] = "signal ";
    size_t at = 7;
    if (signal >= 10) how[at++] = static_cast<char>('0' + signal / 10 % 10);
    how[at++] = static_cast<char>('0' + signal % 10);
    how[at] = '\0';
    report(how);
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        if (kSignals[i] == signal) ::sigaction(signal, &g_previous[i], nullptr);
    }
    // A fault happens again when the handler returns, now in the previous handler and with its
    // true context; a sent signal (abort, kill) is sent again.
    if (info == nullptr || info->si_code <= 0) ::raise(signal);
}

// exit() inside a test: reported, and a failure even when the code is 0, since the tests after it
// in this process never ran.
void onExit(int status, void*) {
    if (g_running[0] == '\0') return;
    report(status == 0 ? "exit 0, made 1" : "exit");
    if (status == 0) ::_exit(1);
}

class Reporter final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& info) override {
        const std::string name = std::string(info.test_suite_name()) + "." + info.name();
        const size_t length = std::min(name.size(), sizeof g_running - 1);
        std::memcpy(g_running, name.data(), length);
        g_running[length] = '\0';
    }
    void OnTestEnd(const ::testing::TestInfo&) override { g_running[0] = '\0'; }
};

}  // namespace

::testing::TestEventListener* newRunningTestReporter() {
    struct sigaction action {};
    action.sa_sigaction = onSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &g_previous[i]);
    ::on_exit(onExit, nullptr);
    return new Reporter;
}

}  // namespace testing_support
