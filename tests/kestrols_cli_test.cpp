// Runs the built kestrols executable with command lines and configuration files, and checks what
// it writes and the exit code it ends with.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/param_name.h"
#include "common/temp_dir.h"

namespace {

namespace stdfs = std::filesystem;

// A private directory holding its own copy of the executable, so that the configuration file
// next to it belongs to the test alone.
class Sandbox {
public:
    Sandbox() : m_dir("kestrols_cli") {
        std::error_code error;
        stdfs::create_hard_link(KESTROLS_EXECUTABLE, executable(), error);
        if (error) stdfs::copy_file(KESTROLS_EXECUTABLE, executable());
    }

    const std::string& dir() const { return m_dir.path(); }
    std::string executable() const { return m_dir.file("kestrols"); }
    void write(const std::string& name, const std::string& text) const { m_dir.write(name, text); }

private:
    testing_support::TempDir m_dir;
};

using testing_support::readFile;

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the sandbox's executable with the arguments: by its full path, or by its bare name found
// through PATH. Standard input is empty; the run is bounded in time.
Outcome run(const Sandbox& sandbox, const std::vector<std::string>& args, bool bareName) {
    const std::string outPath = sandbox.dir() + "/stdout.txt";
    const std::string errPath = sandbox.dir() + "/stderr.txt";
    std::vector<std::string> words{bareName ? "kestrols" : sandbox.executable()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string path = "PATH=" + sandbox.dir();

    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // Run from elsewhere, so that nothing is found relative to the current directory.
        if (::chdir("/") != 0) ::_exit(126);
        if (bareName) {
            ::putenv(const_cast<char*>(path.c_str()));
            ::execvp("kestrols", argv.data());
        } else {
            ::execv(argv[0], argv.data());
        }
        ::_exit(127);
    }
    Outcome outcome;
    if (child < 0) return outcome;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.out = readFile(outPath);
    outcome.err = readFile(errPath);
    return outcome;
}

constexpr const char* kBanner = "Kestro Language Server\nVersion 6.14.0.22053-dev \"Tamsvik\" ";
constexpr const char* kUsage =
    "Usage:\nkestrols [ options ... ] [ <script file> [ <qzv files> ... ] ]\n\nDefault script file name is 'start.k'\n";

struct CliCase {
    const char* config;  // the text of kestro.cfg next to the executable; null: no file
    std::vector<std::string> args;
    bool bareName;
    int exitCode;
    std::vector<std::string> present;  // in this order on standard error
    std::vector<std::string> absent;   // nowhere on standard error
    const char* link = nullptr;        // kestro.cfg is a symbolic link to this path
    bool fifo = false;                 // kestro.cfg is a named pipe that nothing writes to
};

class KestrolsCommandLine : public ::testing::TestWithParam<CliCase> {};

TEST_P(KestrolsCommandLine, OutputAndExitCode) {
    const CliCase& c = GetParam();
    Sandbox sandbox;
    if (c.config) sandbox.write("kestro.cfg", c.config);
    if (c.link) stdfs::create_symlink(c.link, sandbox.dir() + "/kestro.cfg");
    if (c.fifo) {
        ASSERT_EQ(::mkfifo((sandbox.dir() + "/kestro.cfg").c_str(), 0600), 0);
    }
    const Outcome outcome = run(sandbox, c.args, c.bareName);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
    EXPECT_EQ(outcome.out, "");  // standard output belongs to the language protocol
    size_t at = 0;
    for (std::string piece : c.present) {
        const size_t pos = piece.find("%DIR%");
        if (pos != std::string::npos) piece.replace(pos, 5, sandbox.dir());
        const size_t found = outcome.err.find(piece, at);
        ASSERT_NE(found, std::string::npos) << "missing: " << piece << "\nin:\n" << outcome.err;
        at = found + piece.size();
    }
    for (const std::string& piece : c.absent)
        EXPECT_EQ(outcome.err.find(piece), std::string::npos) << "unexpected: " << piece << "\nin:\n" << outcome.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KestrolsCommandLine,
    ::testing::Values(
        // Answers: exit code 0, nothing but the answer.
        CliCase{nullptr, {"--version"}, false, 0, {kBanner, "\nOfficial build\n\nBuilt on "}, {"Usage:", "PID = "}},
        CliCase{nullptr, {"--help"}, false, 0, {kUsage, "Generic options:", "Log options:", "Compiler options:",
                                                "--diag-unreachable arg (=warning)", "--lsp-redirect"},
                {"Kestro Language Server", "wtf"}},
        CliCase{nullptr, {"-hV"}, false, 0, {kBanner, kUsage}, {}},
        CliCase{nullptr, {"/?"}, false, 0, {kUsage}, {kBanner}},
        // Going on: the banner through the default outputs and format; the PID only when verbose.
        CliCase{nullptr, {}, false, 0, {"\tENGINE\tINFO\tsrc/kestro_program_options:", kBanner}, {"PID = "}},
        CliCase{nullptr, {"--log-level", "verbose"}, false, 0, {"\tENGINE\tVERBOSE\t", "PID = ", kBanner}, {}},
        CliCase{nullptr, {"-L", "error"}, false, 0, {}, {kBanner}},
        // A word that names no level is refused with the words that do.
        CliCase{nullptr, {"-L", "loud"}, false, 5,
                {"Cannot parse command line: the argument ('loud') for option '--log-level' is invalid: expected "
                 "error, warning, info, debug or verbose, or the start of one (default info)\n"},
                {kBanner, "Non-intrusive stack"}},
        CliCase{nullptr, {"--log-format", "ll"}, false, 0, {std::string("INFO\t") + kBanner}, {"ENGINE"}},
        CliCase{nullptr, {"--log-output", "none"}, false, 0, {}, {kBanner}},
        // Rejected command lines: a fatal record without a stack trace, exit code 5; the format is
        // not applied yet, so the line is the message alone.
        CliCase{nullptr, {"--foo"}, false, 5,
                {"Cannot parse command line: unrecognised option '--foo'\nConsider reading some help info:\n"
                 "kestrols --help\n"},
                {"Non-intrusive stack", kBanner, "CRITICAL"}},
        CliCase{nullptr, {"start.k"}, false, 5, {"Cannot parse command line: "}, {"Non-intrusive stack"}},
        CliCase{nullptr, {"--re", "3"}, false, 5, {"Cannot parse command line: option '--re' is ambiguous"}, {}},
        // A number outside its option's range: the option, the range and the default.
        CliCase{nullptr, {"--reparsing-cooldown", "-1"}, false, 5,
                {"Cannot parse command line: the argument ('-1') for option '--reparsing-cooldown' is invalid: "
                 "expected a number of milliseconds from 0 to 60000 (default 1000)\n"},
                {kBanner, "Non-intrusive stack"}},
        CliCase{nullptr, {"--reparsing-cooldown=4294967295"}, false, 5,
                {"for option '--reparsing-cooldown' is invalid: expected a number of milliseconds from 0 to 60000"},
                {kBanner}},
        CliCase{nullptr, {"--edit-wait-percent", "1"}, false, 5,
                {"Cannot parse command line: the argument ('1') for option '--edit-wait-percent' is invalid: "
                 "expected a number of percent from 20 to 1000 (default 100)\n"},
                {kBanner}},
        CliCase{nullptr, {"--edit-wait-percent", "20"}, false, 0, {kBanner}, {}},
        // An invalid log output: a warning and exit code 1.
        CliCase{nullptr, {"--log-output", "bogus"}, false, 1, {"Invalid log output 'bogus'\n"}, {kBanner}},
        // The configuration file next to the executable; the command line takes precedence.
        CliCase{"log-level=error\n", {}, false, 0, {}, {kBanner}},
        CliCase{"log-level=debug\n", {"--log-level", "error"}, false, 0, {}, {kBanner}},
        CliCase{"log-level=error\n", {"-L", "info"}, false, 0, {kBanner}, {}},
        CliCase{"log-format=ll\n", {}, false, 0, {std::string("INFO\t") + kBanner}, {"ENGINE"}},
        // A configuration file's line that cannot be taken: told with the file, the line, the
        // option and what it takes, once, without a stack; the start-up goes on with the default.
        CliCase{"wtf=1\n", {}, false, 0,
                {"Line 1 of config file \"%DIR%/kestro.cfg\" ignored: unrecognised option 'wtf' (kestrols --help "
                 "lists the options)\n",
                 kBanner},
                {"Non-intrusive stack", "CRITICAL", ".cpp", "Cannot parse"}},
        // The file is read before the version is answered.
        CliCase{"log-level=info\nlog-level=error\n", {"--version"}, false, 0,
                {"Line 2 of config file \"%DIR%/kestro.cfg\" ignored: option 'log-level' is given on line 1 already",
                 kBanner},
                {"Non-intrusive stack"}},
        CliCase{"log-level=bogus\n", {}, false, 0,
                {"\tENGINE\tWARNING\tsrc/kestro_program_options:",
                 "Line 1 of config file \"%DIR%/kestro.cfg\" ignored: the argument ('bogus') for option 'log-level' "
                 "is invalid: expected error, warning, info, debug or verbose, or the start of one (default info)\n",
                 kBanner},
                {"Non-intrusive stack", "CRITICAL", ".cpp"}},
        // Told also where the command line gives the option, and where the file's level hides warnings.
        CliCase{"memory-budget=64\n", {}, false, 0,
                {"Line 1 of config file \"%DIR%/kestro.cfg\" ignored: the argument ('64') for option 'memory-budget' "
                 "is invalid: expected a number of MiB from 96 to 1048576 (default 2048)\n",
                 kBanner},
                {"Non-intrusive stack", "CRITICAL", ".cpp"}},
        CliCase{"memory-budget=64\n", {"--memory-budget", "512"}, false, 0,
                {"Line 1 of config file \"%DIR%/kestro.cfg\" ignored: the argument ('64') for option 'memory-budget' "
                 "is invalid: expected a number of MiB from 96 to 1048576 (default 2048)\n",
                 kBanner},
                {"Non-intrusive stack", "CRITICAL", ".cpp"}},
        CliCase{"reparsing-cooldown=-1\nlog-level=error\n", {}, false, 0,
                {"Line 1 of config file \"%DIR%/kestro.cfg\" ignored: the argument ('-1') for option "
                 "'reparsing-cooldown' is invalid: expected a number of milliseconds from 0 to 60000 (default 1000)\n"},
                {"Non-intrusive stack", kBanner}},
        CliCase{"[server]\nlog-level=error\n", {}, false, 0,
                {"Line 1 of config file \"%DIR%/kestro.cfg\" ignored: '[server]' is a section header, and the options "
                 "stand in none\n"},
                {kBanner}},
        CliCase{"\xEF\xBB\xBFlog-level=error\n", {}, false, 0, {}, {kBanner, "config file"}},
        CliCase{"\xFF\xFEl\0", {}, false, 0,
                {"Config file \"%DIR%/kestro.cfg\" not read: it is UTF-16 text; save it as UTF-8\n", kBanner}, {}},
        // What is no regular file is not opened: neither a pipe without a writer nor a device.
        CliCase{nullptr, {}, false, 0,
                {"Config file \"%DIR%/kestro.cfg\" not read: it is not a regular file\n", kBanner}, {},
                nullptr, true},
        CliCase{nullptr, {}, false, 0,
                {"Config file \"%DIR%/kestro.cfg\" not read: it is not a regular file\n", kBanner}, {}, "/dev/zero"},
        // Started by a bare name through PATH, the program still finds its configuration file.
        CliCase{"log-level=error\n", {}, true, 0, {}, {kBanner}},
        CliCase{"bogus=1\n", {}, true, 0,
                {"Line 1 of config file \"%DIR%/kestro.cfg\" ignored: unrecognised option 'bogus'"}, {}},
        CliCase{nullptr, {"--help"}, true, 0, {kUsage}, {}}),
    testing_support::NameBy(&CliCase::config, &CliCase::args, testing_support::Flag(&CliCase::bareName, "bare name"),
                            &CliCase::link, testing_support::Flag(&CliCase::fifo, "fifo")));

}  // namespace
