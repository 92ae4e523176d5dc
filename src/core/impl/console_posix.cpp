// The terminal on POSIX systems: the controlling terminal stands for the parent's console, and
// terminal modes (termios) are what a ConsoleRestorer saves and puts back.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <mutex>

#include "core/impl/console.h"
#include "core/log_sinks.h"

namespace core {
namespace console {

bool isTerminal(int descriptor) { return ::isatty(descriptor) == 1; }

bool attachParentConsole() {
    const int descriptor = ::open(deviceName(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return false;
    ::close(descriptor);
    return true;
}

const char* deviceName() { return "/dev/tty"; }

}  // namespace console

namespace {

// Saves the mode of a terminal descriptor; -1 and no mode when it is not a terminal.
void saveMode(int descriptor, int& savedDescriptor, std::unique_ptr<termios>& savedMode) {
    auto mode = std::make_unique<termios>();
    if (::tcgetattr(descriptor, mode.get()) != 0) return;
    savedDescriptor = descriptor;
    savedMode = std::move(mode);
}

struct SharedRestorer {
    std::mutex mutex;
    std::weak_ptr<ConsoleRestorer> instance;
};

SharedRestorer& sharedRestorer() {
    static SharedRestorer shared;
    return shared;
}
[[maybe_unused]] SharedRestorer& g_forceSharedRestorer = sharedRestorer();

}  // namespace

ConsoleRestorer::ConsoleRestorer() {
    saveMode(STDIN_FILENO, m_input, m_inputMode);
    saveMode(STDOUT_FILENO, m_output, m_outputMode);
}

ConsoleRestorer::~ConsoleRestorer() {
    if (m_inputMode) ::tcsetattr(m_input, TCSANOW, m_inputMode.get());
    if (m_outputMode) ::tcsetattr(m_output, TCSANOW, m_outputMode.get());
}

std::shared_ptr<ConsoleRestorer> ConsoleRestorer::shared() {
    SharedRestorer& state = sharedRestorer();
    std::lock_guard<std::mutex> guard(state.mutex);
    if (std::shared_ptr<ConsoleRestorer> alive = state.instance.lock()) return alive;
    auto created = std::make_shared<ConsoleRestorer>();
    state.instance = created;
    return created;
}

}  // namespace core
