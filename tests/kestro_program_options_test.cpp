// Tests of the settings singleton: option parsing, the configuration file, diagnostic levels,
// help and version answers and the logger configuration that processing leaves behind.
#include "kestro_program_options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "common/temp_dir.h"
#include "core/log.h"

using core::Log;

namespace {

// Goes in as argv[0]. It must come back unchanged in programPath, while the expected messages and
// the usage text name the program as plain kestrols.
constexpr const char* kProgram = "/opt/kestro/bin/kestrols";

// A sink whose lines outlive it: processing replaces the logger's outputs, which destroys every
// sink, also one that a test put in place to watch the records written before that.
class SharedLinesSink final : public Log::LogSink {
public:
    using Lines = std::vector<testing_support::CapturedLine>;
    // The test keeps the other reference to the vector, so the records can still be read after the
    // logger has destroyed this sink.
    explicit SharedLinesSink(std::shared_ptr<Lines> lines) : m_lines(std::move(lines)) {}
    void write(uint32_t level, const Log::LineBuffer& line) override {
        // The text is copied with its explicit length, so it does not depend on the buffer after
        // the call and would not be cut at a zero byte.
        m_lines->push_back({level, std::string(line.c_str(), line.length())});
    }

private:
    std::shared_ptr<Lines> m_lines;
};

// The options' own temporary folder, so that the expected messages can name it.
class TempDir : public testing_support::TempDir {
public:
    TempDir() : testing_support::TempDir("kestro_options") {}
};

using testing_support::readFile;

// Fetches the singleton at each use. SetUp() rebuilds the object in its old storage, so the
// settings read here are those of the latest construction.
ProgramOptions& settings() { return *ProgramOptions::instance(); }

// Runs processing over the program path and the arguments; the configuration file is read from
// the directory when one is given.
int32_t process(const std::vector<std::string>& args, const std::string& configurationDirectory = "") {
    // The array holds pointers into the caller's strings, which stay alive for the whole call. No
    // null pointer is added at the end, so the count passed below is what bounds the array.
    std::vector<const char*> argv{kProgram};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    return settings().process(static_cast<int32_t>(argv.size()), argv.data(), configurationDirectory);
}

// Sends one INFO record with empty source locations and passes on the logger's answer. In the
// tests below that is false when the level is above INFO or no output is installed, and true when
// an output takes the record.
bool logInfo(const char* text) {
    // Static because the entry stores pointers to it and not copies; one empty location serves
    // both the engine and the script side.
    static const core::SourceInfo none;
    Log::Entry entry;
    entry.level = Log::INFO;
    entry.engine = &none;
    entry.script = &none;
    return Log::instance().log(entry, text, false);
}

class ProgramOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test starts from a freshly constructed singleton, as the process does.
        ProgramOptions* current = ProgramOptions::instance();
        // The order matters: the constructor throws while another instance exists, as
        // SecondInstanceIsRefused shows, so the old object has to be destroyed first. Building the
        // new one in the same storage keeps its address. Tests that call process() more than once
        // call SetUp() in between for the same fresh start.
        current->~ProgramOptions();
        new (current) ProgramOptions();
        // The logger is a separate singleton that rebuilding the options does not reset, so its
        // state is put back by hand.
        restoreLogger();
    }
    void TearDown() override { restoreLogger(); }

    // Replacing the outputs destroys the current sinks, which closes a log file; tests call this
    // before they read such a file. The verbose level also serves as a marker: a test that still
    // finds VERBOSE after process() knows that the configured level, INFO by default, was not
    // applied.
    static void restoreLogger() {
        Log& log = Log::instance();
        log.setOutputs({"stderr"});
        log.setDecorators({});
        log.setLevel(core::String("verbose"));
        log.setMessageBox(false);
        log.setStackTraces(true);
    }

    // Watches the records of the next processing, with their locations in front of the texts.
    std::shared_ptr<SharedLinesSink::Lines> watch() {
        auto lines = std::make_shared<SharedLinesSink::Lines>();
        Log::instance().setOutputs({});
        // Has to follow setOutputs(), which destroys every sink and would take this one with it.
        // With the output list empty, the watching sink is the one place the records go.
        Log::instance().addSink("watch", std::make_unique<SharedLinesSink>(lines));
        std::vector<std::unique_ptr<Log::Decorator>> decorators;
        // Puts the location in front of each text, so a test can tell which function wrote a
        // record by comparing with kProcessLocation or kVersionLocation.
        decorators.push_back(std::make_unique<testing_support::LocationDecorator>());
        Log::instance().setDecorators(std::move(decorators));
        return lines;
    }
};

// The two prefixes differ because process() writes the warnings and the usage text itself, while
// the version banner comes from a helper in an unnamed namespace.
const std::string kProcessLocation =
    testing_support::engineLocation("src/kestro_program_options", "ProgramOptions::process");
const std::string kVersionLocation =
    testing_support::engineLocation("src/kestro_program_options", "`anonymous-namespace'::printVersion");

// ---- the singleton ----

TEST_F(ProgramOptionsTest, ConstructorValues) {
    // process() is not called here, so these are the constructor's values and not the defaults of
    // the options. The two can differ: reparsingCooldown is 0 here and 1000 after a run without
    // arguments.
    const ProgramOptions& s = settings();
    EXPECT_EQ(s.lspRedirectDefaultHost, "localhost");
    EXPECT_EQ(s.lspRedirectDefaultPort, "47220");
    EXPECT_EQ(s.defaultScriptFile, "start.k");
    EXPECT_EQ(s.defaultModuleFiles, std::vector<std::string>{"start.qzv"});
    EXPECT_TRUE(s.compilationPermissive);
    EXPECT_FALSE(s.testingMode);
    EXPECT_EQ(s.coloriseLog, 0);
    EXPECT_EQ(s.intrusiveCallStackTracingLevel, 0u);
    EXPECT_EQ(s.reparsingCooldown, 0u);  // the option's default arrives with processing
}

TEST_F(ProgramOptionsTest, SecondInstanceIsRefused) {
    try {
        // SetUp() has already built the one permitted instance, so this construction has to throw.
        // If it did not, FAIL() would end the test at once.
        ProgramOptions second;
        FAIL() << "a second instance was constructed";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Multiple instances of a singleton created");
    }
    // The failed construction must not take the registration of the existing instance with it.
    EXPECT_NE(ProgramOptions::instance(), nullptr);
}

TEST_F(ProgramOptionsTest, ExecutableDirectoryIsTheRunningBinarysDirectory) {
    const std::string directory = ProgramOptions::executableDirectory();
    ASSERT_FALSE(directory.empty());
    // equivalent() compares the file system entries and not the spelling, so a trailing separator
    // or a symbolic link in the path makes no difference. The link under /proc exists on Linux.
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(directory),
                                            std::filesystem::read_symlink("/proc/self/exe").parent_path()));
}

// ---- accepted options ----

struct FieldCase {
    std::vector<std::string> args;
    uint32_t maxParallelJobs;
    uint32_t reparsingCooldown;
    std::string record;
    std::string lspRedirect;
    bool legacyMode;
    // Rows that leave this out expect the default budget, so the rows for other options can stay
    // short.
    uint32_t memoryBudget = ProgramOptions::kDefaultMemoryBudget;
};

class ProgramOptionsFields : public ProgramOptionsTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(ProgramOptionsFields, Parsed) {
    const FieldCase& c = GetParam();
    std::vector<std::string> args = c.args;
    // Added so that a run in the test writes no log to stderr. It can follow whatever a row gives,
    // because --log-output may be repeated, unlike options such as --log-level.
    args.insert(args.end(), {"--log-output", "none"});
    ASSERT_EQ(process(args), 0);
    const ProgramOptions& s = settings();
    EXPECT_EQ(s.programPath, kProgram);
    EXPECT_EQ(s.maxParallelJobs, c.maxParallelJobs);
    EXPECT_EQ(s.reparsingCooldown, c.reparsingCooldown);
    EXPECT_EQ(s.record, c.record);
    EXPECT_EQ(s.lspRedirect, c.lspRedirect);
    EXPECT_EQ(s.legacyMode, c.legacyMode);
    EXPECT_EQ(s.memoryBudget, c.memoryBudget);
    // No row changes this setting, legacy mode included, so it must keep the constructor's value.
    EXPECT_TRUE(s.compilationPermissive);
}

// A prefix is taken when one option fits it: --rep can only mean --reparsing-cooldown, since
// --record parts from it at the third letter, while --re fits both and is refused further down.
// The bare --lsp-redirect takes an implied value made of the default host and port,
// localhost:47220, but a value that is given is stored as written, so :5000 gets no host filled
// in.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgramOptionsFields,
    ::testing::Values(FieldCase{{}, 0, 1000, "", "", false},
                      FieldCase{{"--rep", "500"}, 0, 500, "", "", false},  // an unambiguous prefix
                      FieldCase{{"--reparsing-cooldown=20"}, 0, 20, "", "", false},
                      FieldCase{{"-j", "4"}, 4, 1000, "", "", false}, FieldCase{{"-j7"}, 7, 1000, "", "", false},
                      FieldCase{{"/j", "3"}, 3, 1000, "", "", false},
                      FieldCase{{"--max-parallel-jobs", "12"}, 12, 1000, "", "", false},
                      FieldCase{{"-R", "lsp#.txt"}, 0, 1000, "lsp#.txt", "", false},
                      FieldCase{{"--record=a b.txt"}, 0, 1000, "a b.txt", "", false},
                      FieldCase{{"--lsp-redirect"}, 0, 1000, "", "localhost:47220", false},
                      FieldCase{{"--lsp-redirect=:5000"}, 0, 1000, "", ":5000", false},
                      FieldCase{{"--lsp-redirect=example.org"}, 0, 1000, "", "example.org", false},
                      FieldCase{{"--legacy-mode"}, 0, 1000, "", "", true},
                      FieldCase{{"--memory-budget", "512"}, 0, 1000, "", "", false, 512},
                      FieldCase{{"--memory-budget=100000"}, 0, 1000, "", "", false, 100000},
                      FieldCase{{"--legacy-mode", "-j", "2", "-R", "r.txt"}, 2, 1000, "r.txt", "", true}),
    testing_support::NameBy(&FieldCase::args));

// ---- diagnostic levels ----

struct LevelTextCase {
    const char* text;
    bool accepted;
    // Plain levels are quiet 0, info 3, warning 4 and error 5. The default forms add 1000 to mark
    // a fallback: "default info" is 1000 + 3 = 1003, and "default" alone counts as "default
    // error", 1005.
    int32_t code;  // of an accepted text
};

class DiagnosticLevelText : public ::testing::TestWithParam<LevelTextCase> {};

TEST_P(DiagnosticLevelText, ValidatedAndParsed) {
    const LevelTextCase& c = GetParam();
    EXPECT_EQ(DiagnosticLevel::accepts(c.text), c.accepted);
    // toCode() is asked only about texts that accepts() has let through; the table makes no
    // promise about its result for others.
    if (c.accepted) {
        EXPECT_EQ(DiagnosticLevel::toCode(c.text), c.code);
    }
}

// The start of a level word is enough, but it has to match in case and from the first character,
// so "Error" and " error" are refused. The empty text is accepted and means error. After "default"
// a blank has to follow, which is why "defaultwarning" is refused.
INSTANTIATE_TEST_SUITE_P(Table, DiagnosticLevelText,
                         ::testing::Values(LevelTextCase{"", true, 5}, LevelTextCase{"e", true, 5},
                                           LevelTextCase{"error", true, 5}, LevelTextCase{"w", true, 4},
                                           LevelTextCase{"warn", true, 4}, LevelTextCase{"i", true, 3},
                                           LevelTextCase{"info", true, 3}, LevelTextCase{"q", true, 0},
                                           LevelTextCase{"quiet", true, 0}, LevelTextCase{"s", true, 0},
                                           LevelTextCase{"shush", true, 0}, LevelTextCase{"d", true, 1005},
                                           LevelTextCase{"default", true, 1005},
                                           LevelTextCase{"default ", true, 1005},
                                           LevelTextCase{"default w", true, 1005},
                                           LevelTextCase{"default quiet", true, 1000},
                                           LevelTextCase{"default info", true, 1003},
                                           LevelTextCase{"default warning", true, 1004},
                                           LevelTextCase{"default error", true, 1005},
                                           LevelTextCase{"loud", false, 0}, LevelTextCase{"Error", false, 0},
                                           LevelTextCase{"errors", false, 0}, LevelTextCase{" error", false, 0},
                                           LevelTextCase{"default loud", false, 0},
                                           LevelTextCase{"defaultwarning", false, 0}),
                         testing_support::NameBy(&LevelTextCase::text));

TEST_F(ProgramOptionsTest, EveryGetterNamesItsOwnOption) {
    using Getter = DiagnosticSetting (ProgramOptions::*)() const;
    // Pairs each getter with the option name it must report. The names are compared exactly as
    // written, including the underscore in diag-include_once.
    const std::pair<Getter, const char*> getters[] = {
        {&ProgramOptions::diagAmbiguousOperatorPrecedence, "diag-ambiguous-operator-precedence"},
        {&ProgramOptions::diagArray, "diag-array"},
        {&ProgramOptions::diagBackwardShortCircuitLogic, "diag-backward-short-circuit-logic"},
        {&ProgramOptions::diagCommaSeparatedLoop, "diag-comma-separated-loop"},
        {&ProgramOptions::diagConstantSyntax, "diag-constant-syntax"},
        {&ProgramOptions::diagDelayedCallOptionalComma, "diag-delayed-call-optional-comma"},
        {&ProgramOptions::diagForwardReference, "diag-forward-reference"},
        {&ProgramOptions::diagFpChangingCast, "diag-fp-changing-cast"},
        {&ProgramOptions::diagIncludeOnce, "diag-include_once"},
        {&ProgramOptions::diagLossyCall, "diag-lossy-call"},
        {&ProgramOptions::diagLossyCast, "diag-lossy-cast"},
        {&ProgramOptions::diagMissingAttributeOverride, "diag-missing-attribute-override"},
        {&ProgramOptions::diagNarrowingNumericCast, "diag-narrowing-numeric-cast"},
        {&ProgramOptions::diagNonExistentFile, "diag-non-existent-file"},
        {&ProgramOptions::diagNotAllowedAttributeOverride, "diag-not-allowed-attribute-override"},
        {&ProgramOptions::diagNotAllowedAttributeAbstract, "diag-not-allowed-attribute-abstract"},
        {&ProgramOptions::diagOutOfProjectFile, "diag-out-of-project-file"},
        {&ProgramOptions::diagOverlappingCases, "diag-overlapping-cases"},
        {&ProgramOptions::diagPossibleEventHandler, "diag-possible-event-handler"},
        {&ProgramOptions::diagPotentialOverflow, "diag-potential-overflow"},
        {&ProgramOptions::diagPreIncDecOperator, "diag-pre-inc-dec-operator"},
        {&ProgramOptions::diagProcedureStyleCall, "diag-procedure-style-call"},
        {&ProgramOptions::diagRedundantExplicitCast, "diag-redundant-explicit-cast"},
        {&ProgramOptions::diagRedundantExplicitTweenType, "diag-redundant-explicit-tween-type"},
        {&ProgramOptions::diagRestrictedAccess, "diag-restricted-access"},
        {&ProgramOptions::diagSeparateElseIf, "diag-separate-else-if"},
        {&ProgramOptions::diagSignChangingCast, "diag-sign-changing-cast"},
        {&ProgramOptions::diagSimilarOverloads, "diag-similar-overloads"},
        {&ProgramOptions::diagStaticCall, "diag-static-call"},
        {&ProgramOptions::diagUnreachable, "diag-unreachable"},
    };
    // Ties the table to the count in the class: a diagnostic added there without a row here stops
    // the build instead of going untested.
    static_assert(std::size(getters) == ProgramOptions::DiagnosticCount);
    // An explicit level for one option shows in its getter only: each getter reads its own field.
    for (const auto& [getter, name] : getters) {
        SCOPED_TRACE(name);
        // One option gets info, level 3, and --diag-all sets the others to quiet, level 0. A
        // getter that read a neighbour's field would show 0 for its own option and 3 for the wrong
        // one.
        ASSERT_EQ(process({std::string("--") + name + "=info", "--diag-all=quiet", "--log-output", "none"}), 0);
        EXPECT_EQ((settings().*getter)().name.toStdString(), name);
        int32_t informational = 0;
        // Counts the getters that report level 3. The sum has to be 1: a second getter reading the
        // same field would make it 2.
        for (const auto& other : getters) informational += (settings().*other.first)().level == 3 ? 1 : 0;
        EXPECT_EQ((settings().*getter)().level, 3);
        EXPECT_EQ(informational, 1);
        // The next round needs a fresh object; otherwise process() would run on top of the levels
        // that this round left behind.
        SetUp();
    }
}

struct LevelCase {
    std::vector<std::string> args;
    // The four options are chosen for their different behaviour. Lossy cast and array both default
    // to warning, but legacy mode silences array alone; forward reference defaults to error and fp
    // changing cast to quiet.
    int32_t lossyCast;
    int32_t array;
    int32_t forwardReference;
    int32_t fpChangingCast;
};

class DiagnosticResolution : public ProgramOptionsTest, public ::testing::WithParamInterface<LevelCase> {};

// The getters are read after process() has combined the option's own value, legacy mode,
// --diag-all and the built-in default, so the levels compared here are final ones from 0 to 5 and
// no longer carry the 1000 of a default form.
TEST_P(DiagnosticResolution, EffectiveLevels) {
    const LevelCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--log-output", "none"});
    ASSERT_EQ(process(args), 0);
    EXPECT_EQ(settings().diagLossyCast().level, c.lossyCast);
    EXPECT_EQ(settings().diagArray().level, c.array);
    EXPECT_EQ(settings().diagForwardReference().level, c.forwardReference);
    EXPECT_EQ(settings().diagFpChangingCast().level, c.fpChangingCast);
}

// The precedence is the option's own level, then legacy mode, then --diag-all, then the default. A
// default form replaces just the last of these: "default warning" is 1004 and gives 4 by itself,
// but beside --diag-all=error the result is 5. With --diag-all=info and legacy mode, lossy cast
// becomes 3, array 0 and forward reference 5, because legacy mode sets the latter two.
INSTANTIATE_TEST_SUITE_P(
    Table, DiagnosticResolution,
    ::testing::Values(
        // Every option keeps its own default.
        LevelCase{{}, 4, 4, 5, 0},
        // An explicit diag-all replaces every default.
        LevelCase{{"--diag-all=info"}, 3, 3, 3, 3}, LevelCase{{"-D", "e"}, 5, 5, 5, 5},
        // Legacy mode overrides its own options even against diag-all.
        LevelCase{{"--diag-all=info", "--legacy-mode"}, 3, 0, 5, 3}, LevelCase{{"--legacy-mode"}, 4, 0, 5, 0},
        // An explicit level for one option always wins.
        LevelCase{{"--diag-lossy-cast=quiet", "--diag-all=error"}, 0, 5, 5, 5},
        LevelCase{{"--legacy-mode", "--diag-array=info"}, 4, 3, 5, 0},
        // Abbreviations and the default forms.
        LevelCase{{"--diag-lossy-cast=w", "--diag-array=i", "--diag-forward-reference=s", "--diag-fp-changing-cast=e"},
                  4, 3, 0, 5},
        LevelCase{{"--diag-lossy-cast", ""}, 5, 4, 5, 0}, LevelCase{{"--diag-lossy-cast=default"}, 5, 4, 5, 0},
        LevelCase{{"--diag-array=default warning", "--diag-all=error"}, 5, 5, 5, 5},
        LevelCase{{"--diag-array=default info"}, 4, 3, 5, 0},
        // A diagnostic level may be given twice in one source: the later value counts.
        LevelCase{{"--diag-array=info", "--diag-array=q"}, 4, 0, 5, 0}),
    testing_support::NameBy(&LevelCase::args));

// ---- rejected command lines ----

struct RejectedCase {
    std::vector<std::string> args;
    // As a pattern it needs its parentheses escaped, which the rows do with a doubled backslash.
    const char* reason;  // a pattern for the options library's text
};

class RejectedCommandLine : public ProgramOptionsTest, public ::testing::WithParamInterface<RejectedCase> {};

// EXPECT_EXIT runs the statement in a child process, so the exit ends the child and this process
// keeps its singleton and logger. Both the exit code and the text on the child's stderr have to
// match.
TEST_P(RejectedCommandLine, EndsTheProcessWithFive) {
    const RejectedCase& c = GetParam();
    EXPECT_EXIT(process(c.args), ::testing::ExitedWithCode(5),
                std::string("Cannot parse command line: ") + c.reason +
                    "\nConsider reading some help info:\nkestrols --help");
}

// Repetition is counted per option and not per spelling: -L after --log-level is a second use and
// is refused. The diagnostic options are the exception, since DiagnosticResolution accepts one
// given twice. The messages name the long option even where the short one was typed, as in the row
// with -j.
INSTANTIATE_TEST_SUITE_P(
    Table, RejectedCommandLine,
    ::testing::Values(
        RejectedCase{{"--foo"}, "unrecognised option '--foo'"},
        RejectedCase{{"--re", "5"}, "option '--re' is ambiguous and matches '--record', and '--reparsing-cooldown'"},
        RejectedCase{{"start.k"}, "too many positional options have been specified on the command line"},
        RejectedCase{{"--testing-mode"}, "unrecognised option '--testing-mode'"},
        RejectedCase{{"--renderer=auto"}, "unrecognised option '--renderer=auto'"},
        RejectedCase{{"--colorise-log", "dark"}, "unrecognised option '--colorise-log'"},
        RejectedCase{{"--print-stdlib=x"}, "unrecognised option '--print-stdlib=x'"},
        RejectedCase{{"--log-level", "info", "-L", "debug"}, "option '--log-level' cannot be specified more than once"},
        RejectedCase{{"--legacy-mode", "--legacy-mode"}, "option '--legacy-mode' cannot be specified more than once"},
        RejectedCase{{"-j", "1", "-j", "2"}, "option '--max-parallel-jobs' cannot be specified more than once"},
        RejectedCase{{"--diag-array=loud"}, "the argument \\('loud'\\) for option '--diag-array' is invalid: expected "
                                            "quiet, info, warning or error, or the start of one"},
        RejectedCase{{"--diag-array=Error"}, "the argument \\('Error'\\) for option '--diag-array' is invalid: "
                                             "expected quiet, info, warning or error, or the start of one"},
        RejectedCase{{"-j", "many"}, "the argument \\('many'\\) for option '--max-parallel-jobs' is invalid: expected "
                                     "a number of jobs from 0 to 1024 \\(default 0\\)"},
        RejectedCase{{"--reparsing-cooldown"}, "the required argument for option '--reparsing-cooldown' is missing"},
        RejectedCase{{"--legacy-mode=yes"}, "option '--legacy-mode' does not take any arguments"}),
    testing_support::NameBy(&RejectedCase::args));

// ---- the configuration file ----

struct ConfigCase {
    std::vector<std::string> args;
    const char* file;
    uint32_t reparsingCooldown;
    bool legacyMode;
    int32_t lossyCast;
    int32_t array;
    // The level that the logger ends up with, which shows that a value from the file is not just
    // parsed but applied.
    uint32_t minimumLevel;
};

class ConfigurationFile : public ProgramOptionsTest, public ::testing::WithParamInterface<ConfigCase> {};

// The file must be named kestro.cfg and lie in the directory handed to process(); without that
// argument the helper passes an empty directory.
TEST_P(ConfigurationFile, CombinedWithTheCommandLine) {
    const ConfigCase& c = GetParam();
    TempDir dir;
    dir.write("kestro.cfg", c.file);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--log-output", "none"});
    ASSERT_EQ(process(args, dir.path()), 0);
    EXPECT_EQ(settings().reparsingCooldown, c.reparsingCooldown);
    EXPECT_EQ(settings().legacyMode, c.legacyMode);
    EXPECT_EQ(settings().diagLossyCast().level, c.lossyCast);
    EXPECT_EQ(settings().diagArray().level, c.array);
    EXPECT_EQ(Log::instance().minimumLevel(), c.minimumLevel);
}

// The same option in both sources is no repetition error: the command line wins. The sources are
// merged before the levels are worked out, so in the last row -D quiet from the command line gives
// array 0, while the file's own level for lossy cast still gives 5. In the second row array is 0
// because the file turns legacy mode on.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigurationFile,
    ::testing::Values(
        ConfigCase{{}, "", 1000, false, 4, 4, Log::INFO},
        ConfigCase{{}, "# settings\nreparsing-cooldown = 250\nlegacy-mode=true\n", 250, true, 4, 0, Log::INFO},
        // A value on the command line is final.
        ConfigCase{{"--reparsing-cooldown", "100"}, "reparsing-cooldown=250\n", 100, false, 4, 4, Log::INFO},
        ConfigCase{{}, "log-level=debug\n", 1000, false, 4, 4, Log::DEBUG},
        ConfigCase{{"--log-level", "error"}, "log-level=debug\n", 1000, false, 4, 4, Log::ERROR},
        ConfigCase{{"--diag-array=quiet"}, "diag-array=error\n", 1000, false, 4, 0, Log::INFO},
        // In the file as on the command line: diag-all fills defaults, the later of two wins.
        ConfigCase{{}, "diag-all=info\ndiag-lossy-cast=quiet\n", 1000, false, 0, 3, Log::INFO},
        ConfigCase{{}, "diag-array=info\ndiag-array=error\n", 1000, false, 4, 5, Log::INFO},
        ConfigCase{{"-D", "quiet"}, "diag-lossy-cast=error\n", 1000, false, 5, 0, Log::INFO}),
    testing_support::NameBy(&ConfigCase::args, &ConfigCase::file));

TEST_F(ProgramOptionsTest, MissingOrUnreadableConfigurationIsIgnored) {
    TempDir dir;
    EXPECT_EQ(process({"--log-output", "none"}, dir.path()), 0);  // no file at all
    // Starts again from a fresh object, so that the second half does not see the values of the
    // first.
    SetUp();
    // A directory with the expected name exists but cannot be read as a file. Start-up must still
    // succeed and apply the command line, which -j 3 shows.
    std::filesystem::create_directory(dir.file("kestro.cfg"));  // a name that is no readable file
    EXPECT_EQ(process({"--log-output", "none", "-j", "3"}, dir.path()), 0);
    EXPECT_EQ(settings().maxParallelJobs, 3u);
}

// ---- the configuration file's problems ----

// What the reading of a configuration file tells, with "%F" for the file's path; the start-up goes
// on with the lines that could be taken.
struct ConfigProblemCase {
    std::vector<std::string> args;
    std::string file;
    std::vector<std::string> problems;
    // These defaults are the values that hold when the file contributes nothing, so a row with a
    // refused line needs to name just the message.
    uint32_t reparsingCooldown = 1000;
    uint32_t memoryBudget = ProgramOptions::kDefaultMemoryBudget;
    uint32_t minimumLevel = Log::INFO;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. PrintToString()
// escapes the control bytes, which the texts below contain.
void PrintTo(const ConfigProblemCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.file); }

class ConfigurationProblems : public ProgramOptionsTest, public ::testing::WithParamInterface<ConfigProblemCase> {};

std::vector<std::string> withPath(const std::vector<std::string>& texts, const std::string& path) {
    std::vector<std::string> result;
    // Taken by value so that the placeholder can be replaced in a copy. At most one "%F" is
    // replaced in each text, and a text without one passes through unchanged.
    for (std::string text : texts) {
        const size_t at = text.find("%F");
        if (at != std::string::npos) text.replace(at, 2, path);
        result.push_back(text);
    }
    return result;
}

TEST_P(ConfigurationProblems, ToldOnceEachAndTheStartUpGoesOn) {
    const ConfigProblemCase& c = GetParam();
    TempDir dir;
    dir.write("kestro.cfg", c.file);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--log-output", "none"});
    ASSERT_EQ(process(args, dir.path()), 0);
    // Compares the whole list, so an extra message, a repeated one or a change of order fails as
    // well as a missing one.
    EXPECT_EQ(settings().configurationProblems, withPath(c.problems, dir.file("kestro.cfg")));
    EXPECT_EQ(settings().reparsingCooldown, c.reparsingCooldown);
    EXPECT_EQ(settings().memoryBudget, c.memoryBudget);
    EXPECT_EQ(Log::instance().minimumLevel(), c.minimumLevel);
}

const std::string kUtf16Problem = "Config file \"%F\" not read: it is UTF-16 text; save it as UTF-8";
std::string lineIgnored(int line, const std::string& why) {
    return "Line " + std::to_string(line) + " of config file \"%F\" ignored: " + why;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConfigurationProblems,
    ::testing::Values(
        // A byte-order mark of UTF-8 is no part of the first line; line ends of either kind.
        ConfigProblemCase{{}, "\xEF\xBB\xBFreparsing-cooldown=250\r\nlog-level=debug\r\n", {}, 250, 2048, Log::DEBUG},
        ConfigProblemCase{{}, std::string("\xFF\xFEr\0=\0\n\0", 8), {kUtf16Problem}},
        ConfigProblemCase{{}, std::string("\xFE\xFF\0r\0=\0\n", 8), {kUtf16Problem}},
        ConfigProblemCase{{}, std::string("log-level=debug\n\0\0", 18),
                          {"Config file \"%F\" not read: it is not text"}},
        // A section header is left out, and the lines after it are read as options.
        ConfigProblemCase{{}, "[server]\nreparsing-cooldown=250\n",
                          {lineIgnored(1, "'[server]' is a section header, and the options stand in none")}, 250},
        ConfigProblemCase{{}, "log-level=bogus\n",
                          {lineIgnored(1, "the argument ('bogus') for option 'log-level' is invalid: expected error, "
                                          "warning, info, debug or verbose, or the start of one (default info)")}},
        ConfigProblemCase{{}, "log-level=Warn\n", {}, 1000, 2048, Log::WARNING},
        // A bad value is told whatever the command line gives.
        ConfigProblemCase{{}, "memory-budget=64\n",
                          {lineIgnored(1, "the argument ('64') for option 'memory-budget' is invalid: expected a "
                                          "number of MiB from 96 to 1048576 (default 2048)")}},
        ConfigProblemCase{{"--memory-budget", "512"}, "memory-budget=64\n",
                          {lineIgnored(1, "the argument ('64') for option 'memory-budget' is invalid: expected a "
                                          "number of MiB from 96 to 1048576 (default 2048)")},
                          1000, 512},
        ConfigProblemCase{{}, "reparsing-cooldown=-1\n",
                          {lineIgnored(1, "the argument ('-1') for option 'reparsing-cooldown' is invalid: expected a "
                                          "number of milliseconds from 0 to 60000 (default 1000)")}},
        ConfigProblemCase{{}, "colour=dark\n",
                          {lineIgnored(1, "unrecognised option 'colour' (kestrols --help lists the options)")}},
        // The hidden options exist on the command line only.
        ConfigProblemCase{{}, "wtf=1\n",
                          {lineIgnored(1, "unrecognised option 'wtf' (kestrols --help lists the options)")}},
        ConfigProblemCase{{}, "edit-wait-percent=20\n",
                          {lineIgnored(1, "unrecognised option 'edit-wait-percent' (kestrols --help lists the "
                                          "options)")}},
        ConfigProblemCase{{}, "testing-mode=1\n",
                          {lineIgnored(1, "unrecognised option 'testing-mode' (kestrols --help lists the options)")}},
        ConfigProblemCase{{}, "  # a comment\nlog-level\n", {lineIgnored(2, "'log-level' is no <option>=<value>")}},
        // An option that a source gives once: its second line is left out; a line left out does
        // not count as its first.
        ConfigProblemCase{{}, "log-level=info\nlog-level=debug\n",
                          {lineIgnored(2, "option 'log-level' is given on line 1 already")}},
        ConfigProblemCase{{}, "log-level=loud\nlog-level=debug\n",
                          {lineIgnored(1, "the argument ('loud') for option 'log-level' is invalid: expected error, "
                                          "warning, info, debug or verbose, or the start of one (default info)")},
                          1000, 2048, Log::DEBUG},
        ConfigProblemCase{{}, "diag-array=loud\n",
                          {lineIgnored(1, "the argument ('loud') for option 'diag-array' is invalid: expected quiet, "
                                          "info, warning or error, or the start of one")}},
        ConfigProblemCase{{}, "legacy-mode=maybe\n",
                          {lineIgnored(1, "the argument ('maybe') for option 'legacy-mode' is invalid. Valid choices "
                                          "are 'on|off', 'yes|no', '1|0' and 'true|false'")}},
        ConfigProblemCase{{}, "log-output=bogus\n",
                          {lineIgnored(1, "the argument ('bogus') for option 'log-output' is invalid: expected stderr, "
                                          "stdlog, console, file:<filename>, vsdebugger, tcp:[<host>][:<port>], "
                                          "tcpstream:[<host>][:<port>], lsp or none")}},
        ConfigProblemCase{{}, "lsp-redirect=localhost:99999\n",
                          {lineIgnored(1, "the argument ('localhost:99999') for option 'lsp-redirect' is invalid: "
                                          "expected [<host>][:<port>], the port from 1 to 65535")}},
        // Every bad line once, in the order of the file; the good ones are taken.
        ConfigProblemCase{{}, "a\n[x]\nreparsing-cooldown=abc\nreparsing-cooldown = 20\nmemory-budget= 4294967295 \n",
                          {lineIgnored(1, "'a' is no <option>=<value>"),
                           lineIgnored(2, "'[x]' is a section header, and the options stand in none"),
                           lineIgnored(3, "the argument ('abc') for option 'reparsing-cooldown' is invalid: expected a "
                                          "number of milliseconds from 0 to 60000 (default 1000)"),
                           lineIgnored(5, "the argument ('4294967295') for option 'memory-budget' is invalid: expected "
                                          "a number of MiB from 96 to 1048576 (default 2048)")},
                          20}),
    testing_support::NameBy(&ConfigProblemCase::args, &ConfigProblemCase::file));

TEST_F(ProgramOptionsTest, ConfigurationProblemsAreToldAlsoWhenTheVersionIsAsked) {
    TempDir dir;
    dir.write("kestro.cfg", "bogus=1\n");
    // Has to come before process(), because the records are written during that call.
    auto lines = watch();
    EXPECT_EQ(process({"--version"}, dir.path()), -2);
    const std::string told = "Line 1 of config file \"" + dir.file("kestro.cfg") +
                             "\" ignored: unrecognised option 'bogus' (kestrols --help lists the options)";
    EXPECT_EQ(settings().configurationProblems, std::vector<std::string>{told});
    // Two records and no more: the warning about the file comes first, then the banner. Asking for
    // the version ends processing early with -2 but does not hide the problem.
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ((*lines)[0].level, Log::WARNING);
    EXPECT_EQ((*lines)[0].text, kProcessLocation + told);
    // rfind() with position 0 can match only at the start, so the result 0 means that the text
    // begins with this prefix. The rest of the banner changes with the build.
    EXPECT_EQ((*lines)[1].text.rfind(kVersionLocation + "Kestro Language Server\n", 0), 0u);
}

TEST_F(ProgramOptionsTest, ConfigurationProblemsReachTheConfiguredOutputOnceWithoutAStack) {
    TempDir dir;
    const std::string log = dir.file("log.txt");
    dir.write("kestro.cfg", "memory-budget=x\nlog-level=bogus\n");
    // The command line gives a valid budget although the file's value is bad, and the bad line is
    // still reported. The run itself succeeds.
    ASSERT_EQ(process({"--log-output", "file:" + log, "--memory-budget", "512"}, dir.path()), 0);
    // Closes the log file, so that the text read next is complete.
    restoreLogger();
    const std::string text = readFile(log);
    for (const char* told : {"ignored: the argument ('x') for option 'memory-budget' is invalid",
                             "ignored: the argument ('bogus') for option 'log-level' is invalid"}) {
        const size_t at = text.find(told);
        ASSERT_NE(at, std::string::npos) << text;
        // Looks for a second copy from just behind the start of the first; finding none shows that
        // each problem was logged once.
        EXPECT_EQ(text.find(told, at + 1), std::string::npos) << text;
    }
    // These checks separate a plain warning from an internal error: the record carries the WARNING
    // level and a source location without a file extension, and the log holds neither a critical
    // record nor a stack.
    EXPECT_NE(text.find("\tENGINE\tWARNING\tsrc/kestro_program_options:"), std::string::npos) << text;
    EXPECT_EQ(text.find("CRITICAL"), std::string::npos) << text;
    EXPECT_EQ(text.find("stack"), std::string::npos) << text;
    EXPECT_EQ(text.find(".cpp"), std::string::npos) << text;
}

// A configuration file that is no regular text file of settings is not read, with one message.
struct UnreadCase {
    const char* name;
    // A plain function pointer, which the lambdas in the table convert to because they capture
    // nothing. It receives the path that process() will look for and creates the object there.
    void (*make)(const std::string& path);
    const char* why;
};

// Opening a fifo for reading normally waits for a writer, and /dev/zero never ends, so reading
// either like an ordinary file would hang the test. The link also shows that the kind is judged by
// the target and not by the link itself. The last entry is 1048576 + 1 bytes, one over the limit.
const UnreadCase kUnreadFiles[] = {
    {"fifo", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "it is not a regular file"},
    {"link to /dev/zero", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
     "it is not a regular file"},
    {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }, "it is not a regular file"},
    {"larger than 1 MiB",
     [](const std::string& path) { std::ofstream(path) << std::string((1 << 20) + 1, '#'); },
     "it is larger than 1 MiB"},
};

class UnreadConfiguration : public ProgramOptionsTest, public ::testing::WithParamInterface<UnreadCase> {};

// The list must hold exactly one message. The option from the command line still takes effect, and
// an option that nobody sets keeps its default.
TEST_P(UnreadConfiguration, ToldOnceAndTheDefaultsHold) {
    TempDir dir;
    GetParam().make(dir.file("kestro.cfg"));
    ASSERT_EQ(process({"--log-output", "none", "-j", "3"}, dir.path()), 0);
    EXPECT_EQ(settings().configurationProblems,
              std::vector<std::string>{"Config file \"" + dir.file("kestro.cfg") + "\" not read: " + GetParam().why});
    EXPECT_EQ(settings().maxParallelJobs, 3u);
    EXPECT_EQ(settings().reparsingCooldown, 1000u);
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadConfiguration, ::testing::ValuesIn(kUnreadFiles),
                         testing_support::NameBy(&UnreadCase::name));

TEST_F(ProgramOptionsTest, ALargeFileWithinTheLimitIsRead) {
    TempDir dir;
    // The comment line has 1048576 - 24 = 1048552 characters and the rest adds 22, so the file is
    // 1048574 bytes, 2 under the limit. The option stands at the very end, which shows that the
    // whole file is read. The temporary stream closes at the end of the statement, before
    // process() opens the file.
    std::ofstream(dir.file("kestro.cfg")) << std::string((1 << 20) - 24, '#') << "\nreparsing-cooldown=5\n";
    ASSERT_EQ(process({"--log-output", "none"}, dir.path()), 0);
    EXPECT_EQ(settings().configurationProblems, std::vector<std::string>{});
    EXPECT_EQ(settings().reparsingCooldown, 5u);
}

// ---- the values of the number options ----

// A value of a number option: one within the option's range is taken, blanks around it included;
// anything else is refused with the option, the range and the default. On the command line the
// refusal ends the process; in the configuration file the line is left out and the default holds.
struct NumberValueCase {
    const char* option;
    // A pointer to member lets one test body read whichever setting the row is about.
    uint32_t ProgramOptions::*field;
    const char* range;  // "a number of MiB from 96 to 1048576 (default 2048)"
    uint32_t defaultValue;
    const char* text;
    bool taken;
    uint32_t value = 0;  // taken
    bool inFile = true;  // the configuration file takes the option
};

// Names a failing parameter by its option and value in quotes, so that blanks and an empty value
// can be seen.
void PrintTo(const NumberValueCase& c, std::ostream* out) { *out << c.option << " \"" << c.text << '"'; }

// Builds the table by joining each value with the data of its option, so that the field, the range
// text and the default are written once per option. The result holds pointers to string literals,
// which outlive the function.
std::vector<NumberValueCase> numberValues() {
    struct Option {
        const char* name;
        uint32_t ProgramOptions::*field;
        const char* range;
        uint32_t defaultValue;
        bool inFile;
    };
    const Option budget{"memory-budget", &ProgramOptions::memoryBudget,
                        "a number of MiB from 96 to 1048576 (default 2048)", 2048, true};
    const Option cooldown{"reparsing-cooldown", &ProgramOptions::reparsingCooldown,
                          "a number of milliseconds from 0 to 60000 (default 1000)", 1000, true};
    const Option jobs{"max-parallel-jobs", &ProgramOptions::maxParallelJobs,
                      "a number of jobs from 0 to 1024 (default 0)", 0, true};
    const Option share{"edit-wait-percent", &ProgramOptions::editWaitPercent,
                       "a number of percent from 20 to 1000 (default 100)", 100, false};
    // The rows cover both ends of a range and their neighbours: for the budget, 96 and 1048576 are
    // taken, 95 and 1048577 refused. Others watch for wrap-around: read as 32-bit unsigned
    // numbers, 4294967296 would become 0 and -1 would become 4294967295. Signs, units and
    // exponents are refused as well.
    const struct {
        const Option& option;
        const char* text;
        // A 64-bit signed type keeps the marker -1 apart from any 32-bit value that can be taken.
        int64_t taken;  // -1: refused
    } values[] = {
        {budget, "2048", 2048}, {budget, "96", 96}, {budget, "1048576", 1048576}, {budget, " 128", 128},
        {budget, "512 ", 512}, {budget, "\t256", 256}, {budget, "-1", -1}, {budget, "0", -1}, {budget, "64", -1},
        {budget, "95", -1}, {budget, "1048577", -1}, {budget, "4294967295", -1}, {budget, "4294967296", -1},
        {budget, "99999999999999999999999", -1}, {budget, "+512", -1}, {budget, "512MiB", -1}, {budget, "1e3", -1},
        {budget, "abc", -1}, {budget, "", -1},
        {cooldown, "0", 0}, {cooldown, "60000", 60000}, {cooldown, " 300 ", 300}, {cooldown, "60001", -1},
        {cooldown, "-1", -1}, {cooldown, "4294967295", -1}, {cooldown, "1s", -1}, {cooldown, "", -1},
        {jobs, "0", 0}, {jobs, "1024", 1024}, {jobs, " 8", 8}, {jobs, "1025", -1}, {jobs, "-1", -1},
        {jobs, "4294967295", -1}, {jobs, "many", -1},
        {share, "20", 20}, {share, "1000", 1000}, {share, " 50 ", 50}, {share, "19", -1}, {share, "1", -1},
        {share, "1001", -1}, {share, "-1", -1}, {share, "4294967295", -1}, {share, "x", -1},
    };
    std::vector<NumberValueCase> cases;
    // For a refused row the marker -1 turns into 4294967295 in the cast. That does no harm,
    // because the value is compared only where taken is true.
    for (const auto& v : values)
        cases.push_back({v.option.name, v.option.field, v.option.range, v.option.defaultValue, v.text, v.taken >= 0,
                         static_cast<uint32_t>(v.taken), v.option.inFile});
    return cases;
}

class NumberOptionValue : public ProgramOptionsTest, public ::testing::WithParamInterface<NumberValueCase> {
protected:
    // The options library leaves an empty value out of its text.
    static std::string refusal(const std::string& option) {
        const NumberValueCase& c = GetParam();
        // The first character decides whether there is a value to quote. For "64" the text is "the
        // argument ('64') for option ...", for an empty value "the argument for option ...".
        return std::string("the argument ") + (*c.text ? std::string("('") + c.text + "') " : "") + "for option '" +
               option + "' is invalid: expected " + c.range;
    }
    // Escapes what has a meaning in a regular expression, so that the message is matched
    // literally: "(default 2048)" becomes "\(default 2048\)". Unescaped, the parentheses would
    // form a group and the ones in the message would not match.
    static std::string pattern(const std::string& text) {
        std::string result;
        for (const char c : text)
            result += std::string(std::strchr("()[]{}.*+?^$|\\", c) ? "\\" : "") + c;
        return result;
    }
};

TEST_P(NumberOptionValue, OnTheCommandLine) {
    const NumberValueCase& c = GetParam();
    // Option and value are separate arguments, so a value such as "-1" has to be read as the
    // option's value and not as another option. The expected refusal names it as the argument.
    const std::vector<std::string> args{std::string("--") + c.option, c.text};
    if (!c.taken) {
        // The exit happens in the child process of the death test, so the parent goes on and has
        // to return here before the part for values that are taken.
        EXPECT_EXIT(process(args), ::testing::ExitedWithCode(5),
                    "Cannot parse command line: " + pattern(refusal(std::string("--") + c.option)) +
                        "\nConsider reading some help info:\nkestrols --help");
        return;
    }
    ASSERT_EQ(process({std::string("--") + c.option, c.text, "--log-output", "none"}), 0);
    EXPECT_EQ(settings().*c.field, c.value);
}

// There are three outcomes: an option that the file does not know is reported as unrecognised, a
// good value is stored without a message, and a bad one is reported while the default holds. In
// each of them process() returns 0, whereas the command line ends the process on a bad value.
TEST_P(NumberOptionValue, InTheConfigurationFile) {
    const NumberValueCase& c = GetParam();
    TempDir dir;
    dir.write("kestro.cfg", std::string(c.option) + "=" + c.text + "\n");
    ASSERT_EQ(process({"--log-output", "none"}, dir.path()), 0);
    const std::string line = "Line 1 of config file \"" + dir.file("kestro.cfg") + "\" ignored: ";
    // Comes first because it does not depend on the value: edit-wait-percent=50 is left out of the
    // file just like edit-wait-percent=19, although 50 is within the range.
    if (!c.inFile) {
        EXPECT_EQ(settings().configurationProblems,
                  std::vector<std::string>{line + "unrecognised option '" + c.option +
                                           "' (kestrols --help lists the options)"});
        EXPECT_EQ(settings().*c.field, c.defaultValue);
    } else if (c.taken) {
        EXPECT_EQ(settings().configurationProblems, std::vector<std::string>{});
        EXPECT_EQ(settings().*c.field, c.value);
    } else {
        // The file's parser strips the blanks around a value before the option sees it.
        EXPECT_EQ(settings().configurationProblems, std::vector<std::string>{line + refusal(c.option)});
        EXPECT_EQ(settings().*c.field, c.defaultValue);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NumberOptionValue, ::testing::ValuesIn(numberValues()),
                         testing_support::NameBy(&NumberValueCase::option, &NumberValueCase::text));

// ---- the values of the text options ----

struct TextValueCase {
    std::vector<std::string> args;
    const char* refusal;  // a pattern for the start of the options library's text; null: taken
};

class TextOptionValue : public ProgramOptionsTest, public ::testing::WithParamInterface<TextValueCase> {};

TEST_P(TextOptionValue, TakenOrRefusedWithWhatTheOptionTakes) {
    const TextValueCase& c = GetParam();
    if (c.refusal) {
        // EXPECT_EXIT searches for the pattern within the output, so a row may stop before the end
        // of the message.
        EXPECT_EXIT(process(c.args), ::testing::ExitedWithCode(5),
                    std::string("Cannot parse command line: ") + c.refusal);
        return;
    }
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--log-output", "none"});
    EXPECT_EQ(process(args), 0);
}

// The ports 1 and 65535 are taken, 0 and 65536 refused. A colon promises a port, so "localhost:"
// is refused, and a blank before the number is not skipped. Log levels ignore case, as "VERB"
// shows, unlike the diagnostic levels, where "Error" is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, TextOptionValue,
    ::testing::Values(
        TextValueCase{{"-L", "loud"}, "the argument \\('loud'\\) for option '--log-level' is invalid: expected error, "
                                      "warning, info, debug or verbose, or the start of one \\(default info\\)"},
        TextValueCase{{"-L", ""}, "the argument for option '--log-level' is invalid: expected error"},
        TextValueCase{{"-L", "VERB"}, nullptr}, TextValueCase{{"--log-level", "e"}, nullptr},
        TextValueCase{{"--lsp-redirect=:0"}, "the argument \\(':0'\\) for option '--lsp-redirect' is invalid: "
                                             "expected \\[<host>\\]\\[:<port>\\], the port from 1 to 65535"},
        TextValueCase{{"--lsp-redirect=localhost:65536"},
                      "the argument \\('localhost:65536'\\) for option '--lsp-redirect' is invalid"},
        TextValueCase{{"--lsp-redirect=localhost:"},
                      "the argument \\('localhost:'\\) for option '--lsp-redirect' is invalid"},
        TextValueCase{{"--lsp-redirect=:-1"}, "the argument \\(':-1'\\) for option '--lsp-redirect' is invalid"},
        TextValueCase{{"--lsp-redirect=: 80"}, "the argument \\(': 80'\\) for option '--lsp-redirect' is invalid"},
        TextValueCase{{"--lsp-redirect=example.org:1"}, nullptr},
        TextValueCase{{"--lsp-redirect=:65535"}, nullptr}),
    testing_support::NameBy(&TextValueCase::args));

// ---- help and version ----

struct AnswerCase {
    std::vector<std::string> args;
    // The two flags say which answers are expected, and both can be set in one row.
    bool banner;
    bool usage;
};

class HelpAndVersion : public ProgramOptionsTest, public ::testing::WithParamInterface<AnswerCase> {};

// Both requests end processing with -2 before the outputs are replaced, so the watching sink still
// receives the answers.
TEST_P(HelpAndVersion, AnsweredThroughTheInitialLogger) {
    const AnswerCase& c = GetParam();
    auto lines = watch();
    EXPECT_EQ(process(c.args), -2);
    std::vector<std::string> expected;
    // The banner is expected ahead of the usage text whatever the order of the options; "-hV" asks
    // for help first and still gets the banner first.
    if (c.banner) expected.push_back(kVersionLocation + "Kestro Language Server\n");
    if (c.usage) expected.push_back(kProcessLocation + "Usage:\nkestrols [ options ... ]");
    ASSERT_EQ(lines->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*lines)[i].level, Log::INFO);
        // Compares the beginning alone, since the banner and the usage text both go on after it.
        // VersionBanner and UsageText check the rest.
        EXPECT_EQ((*lines)[i].text.rfind(expected[i], 0), 0u) << (*lines)[i].text;
    }
    // The logger keeps its settings: nothing was applied.
    EXPECT_EQ(Log::instance().minimumLevel(), Log::VERBOSE);
}

// The last row also gives -L error, yet the level must stay at VERBOSE, which shows that a request
// for help or version keeps the other options from being applied. "-hV" shows that short options
// can be joined.
INSTANTIATE_TEST_SUITE_P(Table, HelpAndVersion,
                         ::testing::Values(AnswerCase{{"--version"}, true, false}, AnswerCase{{"-V"}, true, false},
                                           AnswerCase{{"--help"}, false, true}, AnswerCase{{"/h"}, false, true},
                                           AnswerCase{{"-?"}, false, true}, AnswerCase{{"/?"}, false, true},
                                           AnswerCase{{"--wtf"}, false, true}, AnswerCase{{"-hV"}, true, true},
                                           AnswerCase{{"--version", "--help", "-L", "error"}, true, true}),
                         testing_support::NameBy(&AnswerCase::args));

TEST_F(ProgramOptionsTest, VersionBanner) {
    auto lines = watch();
    ASSERT_EQ(process({"--version"}), -2);
    ASSERT_EQ(lines->size(), 1u);
    // Cuts off the location that the decorator from watch() put in front, so that the pattern
    // describes the banner alone.
    const std::string banner = lines->front().text.substr(kVersionLocation.size());
    // Lines: product, version with the build's revision, build kind, blank, build time, blank.
    const std::string pattern =
        "Kestro Language Server\nVersion 6\\.14\\.0\\.22053-dev \"Tamsvik\" [0-9a-z]+\nOfficial build\n\n"
        "Built on [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\n\n";
    // A full match, so that nothing may stand before or after the described lines. The revision
    // and the build time vary and are matched by their form.
    EXPECT_TRUE(::testing::internal::RE::FullMatch(banner, ::testing::internal::RE(pattern))) << banner;
}

TEST_F(ProgramOptionsTest, UsageText) {
    auto lines = watch();
    ASSERT_EQ(process({"--help"}), -2);
    ASSERT_EQ(lines->size(), 1u);
    const std::string usage = lines->front().text.substr(kProcessLocation.size());
    // The opening must match exactly, blank lines included; the position 0 keeps rfind() from
    // searching further on.
    EXPECT_EQ(usage.rfind("Usage:\nkestrols [ options ... ] [ <script file> [ <qzv files> ... ] ]\n\n"
                          "Default script file name is 'start.k'\n\nGeneric options:\n",
                          0),
              0u)
        << usage;
    EXPECT_EQ(usage.substr(usage.size() - 2), "\n\n");
    // The groups in their order, each option of a group once, the hidden switch nowhere.
    size_t at = 0;
    for (const char* piece : {"-h [ --help ]", "-V [ --version ]", "Log options:", "-L [ --log-level ] arg (=info)",
                              "-F [ --log-format ] arg (=tf:lp:ll:e:s)", "--log-output arg (=stderr)",
                              "Default TCP host is localhost, port is", "Compiler options:",
                              "-j [ --max-parallel-jobs ] arg (=0)", "--legacy-mode",
                              "-D [ --diag-all ] arg (=warning)",
                              "--diag-ambiguous-operator-precedence arg (=warning)", "--diag-array arg (=warning)",
                              "--diag-forward-reference arg (=error)", "--diag-fp-changing-cast arg (=quiet)",
                              "--diag-unreachable arg (=warning)", "See --diag--all for valid values.",
                              "-R [ --record ] arg", "--reparsing-cooldown arg (=1000)", "--memory-budget arg (=2048)",
                              "--lsp-redirect [=arg(=localhost:47220)]"}) {
        // Each search starts where the previous piece was found, so a piece that stands earlier in
        // the text than its predecessor is not found and the order is checked along with the
        // presence.
        const size_t found = usage.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece;
        at = found;
    }
    EXPECT_EQ(usage.find("wtf"), std::string::npos);
    EXPECT_EQ(usage.find("What the Functionality"), std::string::npos);
}

// ---- the logger's configuration ----

TEST_F(ProgramOptionsTest, DefaultsFormatLevelAndBanner) {
    TempDir dir;
    const std::string file = dir.file("log.txt");
    // No level or format is given, so this run shows the defaults in a real file: INFO and
    // tab-separated columns.
    ASSERT_EQ(process({"--log-output", "file:" + file}), 0);
    EXPECT_EQ(Log::instance().minimumLevel(), Log::INFO);
    EXPECT_TRUE(logInfo("after start-up"));
    restoreLogger();  // closes the file
    const std::string text = readFile(file);
    // The PID record is below the info level; the banner goes to the configured output.
    EXPECT_EQ(text.find("PID = "), std::string::npos) << text;
    EXPECT_NE(text.find("\tENGINE\tINFO\tsrc/kestro_program_options:"), std::string::npos) << text;
    EXPECT_NE(text.find("Kestro Language Server\nVersion 6.14.0.22053-dev"), std::string::npos) << text;
    // The two columns between the level and the text are the engine and script locations.
    // logInfo() leaves both empty, so three tabs follow each other.
    EXPECT_NE(text.find("\tENGINE\tINFO\t\t\tafter start-up"), std::string::npos) << text;
}

TEST_F(ProgramOptionsTest, VerboseLevelShowsTheProcessId) {
    TempDir dir;
    const std::string file = dir.file("log.txt");
    // The format ll leaves just the level in front of the text, which makes the start of the
    // record predictable. Processing runs inside the test process, so getpid() gives the number to
    // look for.
    ASSERT_EQ(process({"--log-output", "file:" + file, "-L", "verbose", "-F", "ll"}), 0);
    restoreLogger();
    const std::string text = readFile(file);
    EXPECT_NE(text.find("VERBOSE\tPID = " + std::to_string(::getpid()) + "\n"), std::string::npos) << text;
}

TEST_F(ProgramOptionsTest, OutputsOfBothSourcesAreCollected) {
    TempDir dir;
    dir.write("kestro.cfg", "log-output=file:" + dir.file("from-file.txt") + "\n");
    // Unlike an option such as --log-level, where the command line replaces the file's value, the
    // outputs of the two sources add up.
    ASSERT_EQ(process({"--log-output", "file:" + dir.file("from-command-line.txt"), "-L", "error"}, dir.path()), 0);
    EXPECT_TRUE(logInfo("x") == false);  // below the level: nowhere
    // An ERROR record passes the level set by -L error, and one call must reach both files.
    core::logMessage(Log::ENGINE, Log::ERROR, core::SourceInfo(), core::SourceInfo(), "reaches both", false);
    restoreLogger();
    EXPECT_NE(readFile(dir.file("from-file.txt")).find("reaches both"), std::string::npos);
    EXPECT_NE(readFile(dir.file("from-command-line.txt")).find("reaches both"), std::string::npos);
}

TEST_F(ProgramOptionsTest, NoneAloneLeavesNoOutput) {
    // The repeated value counts once, so this is still "none" alone and is accepted with result 0.
    // Beside a different output it would be reported as invalid.
    ASSERT_EQ(process({"--log-output", "none", "--log-output", "none"}), 0);
    EXPECT_FALSE(logInfo("nowhere"));
}

TEST_F(ProgramOptionsTest, InvalidOutputLeavesTheValidOnesInstalled) {
    TempDir dir;
    const std::string file = dir.file("log.txt");
    // "none" beside another output stays in the list, where it names no output.
    ASSERT_EQ(process({"--log-output", "none", "--log-output", "file:" + file, "-L", "error", "-F", "ll"}), 1);
    // Result 1 means that processing stopped after the outputs: the file is installed, but -L
    // error is not in force. That is why the INFO record below is accepted.
    EXPECT_EQ(Log::instance().minimumLevel(), Log::VERBOSE);
    EXPECT_TRUE(logInfo("somewhere"));
    restoreLogger();
    // Neither the level nor the format was applied.
    EXPECT_EQ(readFile(file), "somewhere\n");
}

struct InvalidOutputCase {
    std::vector<std::string> args;
    // The rejected values in the order in which they are reported, which need not be the order on
    // the command line.
    std::vector<std::string> warnings;
};

class InvalidOutputs : public ProgramOptionsTest, public ::testing::WithParamInterface<InvalidOutputCase> {};

TEST_P(InvalidOutputs, WarnedThroughTheInitialOutputsAndResultOne) {
    const InvalidOutputCase& c = GetParam();
    auto lines = watch();
    EXPECT_EQ(process(c.args), 1);
    // A fatal check, because the loop below indexes the records by the number of expected
    // warnings.
    ASSERT_EQ(lines->size(), c.warnings.size());
    for (size_t i = 0; i < c.warnings.size(); ++i) {
        EXPECT_EQ((*lines)[i].level, Log::WARNING);
        EXPECT_EQ((*lines)[i].text, kProcessLocation + "Invalid log output '" + c.warnings[i] + "'\n");
    }
    // The format and the level are not applied.
    EXPECT_EQ(Log::instance().minimumLevel(), Log::VERBOSE);
}

// In the second row the values are sorted to aa, stderr, zz; stderr is valid and gets no warning,
// and the second zz is not reported again. "file" is refused because the form needs a file name
// after a colon.
INSTANTIATE_TEST_SUITE_P(
    Table, InvalidOutputs,
    ::testing::Values(InvalidOutputCase{{"--log-output", "bogus"}, {"bogus"}},
                      // Sorted, and a repeated value is reported once.
                      InvalidOutputCase{{"--log-output", "zz", "--log-output", "stderr", "--log-output", "aa",
                                         "--log-output", "zz", "-L", "error"},
                                        {"aa", "zz"}},
                      InvalidOutputCase{{"--log-output", "none", "--log-output", "stderr"}, {"none"}},
                      InvalidOutputCase{{"--log-output", "file"}, {"file"}}),
    testing_support::NameBy(&InvalidOutputCase::args));

}  // namespace
