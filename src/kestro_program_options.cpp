// The settings singleton, its option tables and the processing of the command line and of the
// configuration file next to the executable.
#include "core/log_source.h"
#include "kestro_program_options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <boost/program_options.hpp>

#include "core/log.h"
#include "core/log_sinks.h"
#include "support/file_utils.h"

namespace po = boost::program_options;

namespace {

// The options library's error for a value that an option does not take, with what it takes.
[[noreturn]] void refuseValue(const std::string& text, const std::string& expected) {
    po::error_with_option_name refused(
        "the argument ('%value%') for option '%canonical_option%' is invalid: expected " + expected);
    refused.set_substitute("value", text);
    boost::throw_exception(refused);
}

}  // namespace

// Where the options library finds the validator of the diagnostic-level options (by argument-
// dependent lookup on the target type). A second occurrence is not an error: the last one wins.
void validate(boost::any& value, const std::vector<std::string>& texts, DiagnosticLevel*, int) {
    const std::string& text = po::validators::get_single_string(texts, true);
    if (!DiagnosticLevel::accepts(text)) refuseValue(text, "quiet, info, warning or error, or the start of one");
    value = boost::any(DiagnosticLevel{text});
}

namespace {

KESTRO_LOG_SOURCE(kSource);
constexpr const char* kProcess = "ProgramOptions::process";
// The standard name of the local machine, for the TCP defaults of the language server and of
// the log outputs.
constexpr const char* kLoopbackHost = "localhost";

ProgramOptions* g_instance = nullptr;

// The module files a script run starts with; built before the singleton, which copies it.
const std::vector<std::string> g_defaultModuleFiles{"start.qzv"};

ProgramOptions g_programOptions;

// --- diagnostic levels ---

constexpr std::array<std::string_view, 9> kLevelWords = {
    "quiet", "shush", "info", "warning", "error", "default quiet", "default info", "default warning", "default error"};

bool isPrefixOf(std::string_view text, std::string_view word) { return word.substr(0, text.size()) == text; }

// Which level legacy mode gives a diagnostic that the user left at its default.
enum class Legacy : uint8_t { Unchanged, Quiet, Error };

struct DiagnosticRow {
    const char* name;
    const char* defaultLevel;  // the level word; the stored default is "default " and the word
    Legacy legacy;
    const char* description;  // the first line; every description ends with kDiagnosticFooter
};

constexpr const char* kDiagnosticFooter = "\nSee --diag--all for valid values.\n";

// In the order of ProgramOptions::Diagnostic, which is the order of declaration and help.
constexpr DiagnosticRow kDiagnostics[] = {
    {"diag-ambiguous-operator-precedence", "warning", Legacy::Unchanged,
     "Control the detection of ambiguous operator precedence."},
    {"diag-array", "warning", Legacy::Quiet,
     "Control the detection of arrays (transitional support for backward compatibility)."},
    {"diag-backward-short-circuit-logic", "warning", Legacy::Unchanged,
     "Control the detection of backward short circuit logic."},
    {"diag-comma-separated-loop", "warning", Legacy::Quiet,
     "Control the detection of comma-separated C-style loop headers (transitional support for backward "
     "compatibility)."},
    {"diag-constant-syntax", "warning", Legacy::Quiet,
     "Control the detection of outdated constant syntax (transitional support for backward compatibility)."},
    {"diag-delayed-call-optional-comma", "warning", Legacy::Quiet,
     "Control the detection of omitted comma in delayed calls with front-in syntax (transitional support for "
     "backward compatibility)."},
    {"diag-forward-reference", "error", Legacy::Error,
     "Control the detection of references to a global varible before it is declared."},
    {"diag-fp-changing-cast", "quiet", Legacy::Unchanged, "Control the detection of integer to floating point casts."},
    {"diag-include_once", "warning", Legacy::Quiet,
     "Control the detection of include_once keyword (transitional support for backward compatibility)."},
    {"diag-lossy-call", "warning", Legacy::Unchanged, "Control the detection of lossy calls."},
    {"diag-lossy-cast", "warning", Legacy::Unchanged, "Control the detection of lossy casts."},
    {"diag-missing-attribute-override", "warning", Legacy::Unchanged,
     "Control the detection of missing method attribute `override`."},
    {"diag-narrowing-numeric-cast", "quiet", Legacy::Unchanged, "Control the detection of narrowing numeric casts."},
    {"diag-non-existent-file", "error", Legacy::Unchanged, "Control the detection of non existent files."},
    {"diag-not-allowed-attribute-override", "error", Legacy::Unchanged,
     "Control the detection of not allowed method attribute `override`."},
    {"diag-not-allowed-attribute-abstract", "error", Legacy::Unchanged,
     "Control the detection of not allowed method attribute `abstract`."},
    {"diag-out-of-project-file", "warning", Legacy::Unchanged, "Control the detection of out of project files."},
    {"diag-overlapping-cases", "error", Legacy::Unchanged,
     "Control the detection of overlapping cases in switch statements."},
    {"diag-possible-event-handler", "quiet", Legacy::Unchanged, "Control the detection of possible event handlers."},
    {"diag-potential-overflow", "warning", Legacy::Unchanged, "Control the detection of potential overflows."},
    {"diag-pre-inc-dec-operator", "warning", Legacy::Quiet,
     "Control the detection of pre-inc/dec-rement operators (transitional support for backward compatibility)."},
    {"diag-procedure-style-call", "warning", Legacy::Quiet,
     "Control the detection of procedure style call (transitional support for backward compatibility)."},
    {"diag-redundant-explicit-cast", "warning", Legacy::Unchanged,
     "Control the detection of redundant explicit casts."},
    {"diag-redundant-explicit-tween-type", "warning", Legacy::Quiet,
     "Control the detection of redundant explicit tween type (transitional support for backward compatibility)."},
    {"diag-restricted-access", "warning", Legacy::Quiet, "Control the detection of the restricted access."},
    {"diag-separate-else-if", "warning", Legacy::Quiet,
     "Control the detection of separate `else` `if` keywords (transitional support for backward compatibility)."},
    {"diag-sign-changing-cast", "quiet", Legacy::Unchanged, "Control the detection of sign-changing casts."},
    {"diag-similar-overloads", "quiet", Legacy::Unchanged, "Control the detection of similar overloads."},
    {"diag-static-call", "warning", Legacy::Quiet,
     "Control the detection of static calls syntax (transitional support for backward compatibility)."},
    {"diag-unreachable", "warning", Legacy::Unchanged, "Control the detection of the unreachable code."},
};
static_assert(std::size(kDiagnostics) == ProgramOptions::DiagnosticCount);

// --- the accepted options ---

// What process keeps for itself instead of in the settings.
struct Requests {
    bool help = false;
    bool version = false;
    bool wtf = false;
    std::string logLevel;
    std::string logFormat;
    std::vector<std::string> logOutputs;
};

enum Group : uint8_t { GenericGroup, LogGroup, CompilerGroup, ServerGroup, HiddenGroup, GroupCount };

// One accepted option. Exactly one target is set, and its type is the option's value type: a
// switch (bool), a number (uint32) within its range, a text, a list of texts or a diagnostic level.
struct OptionRow {
    Group group;
    const char* names;  // "long-name,s" as the options library takes them
    bool Requests::*requestSwitch = nullptr;
    std::string Requests::*requestText = nullptr;
    std::vector<std::string> Requests::*requestList = nullptr;
    bool ProgramOptions::*settingSwitch = nullptr;
    uint32_t ProgramOptions::*settingNumber = nullptr;
    std::string ProgramOptions::*settingText = nullptr;
    int32_t ProgramOptions::*settingLevel = nullptr;  // followed in the help by every diagnostic
    const char* defaultText = nullptr;                // texts; the level word of a level option
    uint32_t defaultNumber = 0;                       // numbers always have a default
    // A number's range, both ends included, and its unit for the message that refuses a value
    // outside it.
    uint32_t minimumNumber = 0;
    uint32_t maximumNumber = 0;
    const char* numberUnit = nullptr;
    // The values a text or a list takes, and what the message that refuses another one says they
    // are; none: any text. A list's values are checked in the configuration file only (on the
    // command line the logger's own check of the outputs warns and ends the start-up).
    bool (*acceptsText)(const std::string& text) = nullptr;
    const char* allowedText = nullptr;
    bool implicitRedirect = false;                    // may stand without a value: default host and port
    const char* description = nullptr;                // null: built at run time (the log outputs)
};

constexpr const char* kLogFormatDescription =
    "Specify log format. Format description is a colon delimited list. Each item of this list can have extra "
    "config info (e.g.: h:tu:l:e:s) optionally separated by a comma (e.g.: h:t,u:l:e:s).\n"
    "Valid keys are:\n"
    "h - \tthread id\n"
    "t - \ttimestamp. Optional config specifies the precision and format:\n"
    "    u - \tin microseconds\n"
    "    f - \tin milliseconds with fractional part up to microseconds\n"
    "    w - \tas world clock up to milliseconds\n"
    "     \tor in milliseconds otherwise.\n"
    "l - \tlog level. Optional config specifies the content:\n"
    "    p  - \tmessage producer only\n"
    "    l  - \tlog level only\n"
    "      \tor classic combination of both.\n"
    "e - \tsource info (filename, line number and function name) from engine level\n"
    "s - \tsource info (filename, line number and function name) from script level.\n";

bool isLogLevel(const std::string& text) { return core::Log::isLevelName(core::String(text)); }

bool isLogOutput(const std::string& text) { return text == "none" || core::Log::isValidOutput(text); }

// Decimal digits alone; a number beyond 64 bits counts as the largest.
bool isWholeNumber(std::string_view text, uint64_t& number) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc::result_out_of_range) number = UINT64_MAX;
    return stop == text.data() + text.size() && (error == std::errc() || error == std::errc::result_out_of_range);
}

constexpr uint64_t kMaximumPort = 65535;

// "[<host>][:<port>]": a port, where a colon announces one, from 1 to 65535.
bool isRedirectTarget(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return true;
    uint64_t port = 0;
    return isWholeNumber(std::string_view(text).substr(colon + 1), port) && port >= 1 && port <= kMaximumPort;
}

constexpr OptionRow kOptions[] = {
    {.group = GenericGroup, .names = "help,h", .requestSwitch = &Requests::help,
     .description = "Print this help information.\n"},
    {.group = GenericGroup, .names = "version,V", .requestSwitch = &Requests::version,
     .description = "Print version information.\n"},
    {.group = LogGroup, .names = "log-level,L", .requestText = &Requests::logLevel, .defaultText = "info",
     .acceptsText = &isLogLevel, .allowedText = "error, warning, info, debug or verbose, or the start of one",
     .description = "Filters the message to only those equal or higher than the specified log level.\n"
                    "Valid levels are:\n  error\n  warning\n  info\n  debug\n  verbose\n"},
    {.group = LogGroup, .names = "log-format,F", .requestText = &Requests::logFormat, .defaultText = "tf:lp:ll:e:s",
     .description = kLogFormatDescription},
    {.group = LogGroup, .names = "log-output", .requestList = &Requests::logOutputs, .acceptsText = &isLogOutput,
     .allowedText = "stderr, stdlog, console, file:<filename>, vsdebugger, tcp:[<host>][:<port>], "
                    "tcpstream:[<host>][:<port>], lsp or none"},
    {.group = CompilerGroup, .names = "max-parallel-jobs,j", .settingNumber = &ProgramOptions::maxParallelJobs,
     .defaultNumber = 0, .minimumNumber = 0, .maximumNumber = 1024, .numberUnit = "jobs",
     .description = "Set the limit of simultaneosly executed tasks of the multithreaded parts of compilation.\n"
                    "0 means hardware limit.\n"},
    {.group = CompilerGroup, .names = "legacy-mode", .settingSwitch = &ProgramOptions::legacyMode,
     .description = "Switch off all legacy-related diagnostics for quieter backward compatibility.\n"},
    {.group = CompilerGroup, .names = "diag-all,D", .settingLevel = &ProgramOptions::diagAll, .defaultText = "warning",
     .description = "Set all diagnostics to the specified level.\n"
                    "Valid values for this option are:\n  error\n  warning\n  info\n  quiet\n"},
    {.group = ServerGroup, .names = "record,R", .settingText = &ProgramOptions::record,
     .description = "Record the LSP messages to a file. Use single '#' character in the filename to be replaced "
                    "with a single digit for log rotation.\n"},
    {.group = ServerGroup, .names = "reparsing-cooldown", .settingNumber = &ProgramOptions::reparsingCooldown,
     .defaultNumber = 1000, .minimumNumber = 0, .maximumNumber = 60000, .numberUnit = "milliseconds",
     .description = "The timeout in milliseconds between the last change and the project reparsing.\n"},
    {.group = ServerGroup, .names = "memory-budget", .settingNumber = &ProgramOptions::memoryBudget,
     .defaultNumber = ProgramOptions::kDefaultMemoryBudget, .minimumNumber = ProgramOptions::kMinimumMemoryBudget,
     .maximumNumber = ProgramOptions::kMaximumMemoryBudget, .numberUnit = "MiB",
     .description = "The memory in MiB that the server may take for the analysis of the project. The files "
                    "that do not fit in it (charged in turn: the start file, the open documents, the smallest "
                    "first, then the project's files in the order they are included) are not analysed.\n"},
    {.group = ServerGroup, .names = "lsp-redirect", .settingText = &ProgramOptions::lspRedirect,
     .acceptsText = &isRedirectTarget, .allowedText = "[<host>][:<port>], the port from 1 to 65535",
     .implicitRedirect = true,
     .description = "Redirect LSP connection to the specified host and port using TCP connection.\n"
                    "Valid format is:\n  [<host>][:<port>]\n"},
    {.group = HiddenGroup, .names = "wtf,?", .requestSwitch = &Requests::wtf,
     .description = "What the Functionality?\n"},
    {.group = HiddenGroup, .names = "edit-wait-percent", .settingNumber = &ProgramOptions::editWaitPercent,
     .defaultNumber = 100, .minimumNumber = ProgramOptions::kMinimumEditWaitPercent,
     .maximumNumber = ProgramOptions::kMaximumEditWaitPercent, .numberUnit = "percent",
     .description = "The share of their defaults at which the workspace commands wait for the editor.\n"},
};

constexpr const char* kGroupCaptions[GroupCount] = {"Generic options", "Log options", "Compiler options", "", ""};

// The outputs of the logger when no option names any; also what the logger starts with.
const std::vector<std::string>& defaultOutputs() {
    static const std::vector<std::string> outputs{"stderr"};
    return outputs;
}

std::string joined(const std::vector<std::string>& texts, const char* separator) {
    std::string result;
    for (const std::string& text : texts) {
        if (!result.empty()) result += separator;
        result += text;
    }
    return result;
}

std::string logOutputDescription() {
    return std::string(
               "Specify log output.\nCan be used multiple times.\nValid values are:\n  stderr\n  stdlog\n  console\n"
               "  file:<filename>\n  vsdebugger\n  tcp:[<host>][:<port>]\n  tcpstream:[<host>][:<port>]\n  lsp\n"
               "  none\n\nDefault TCP host is ") +
           kLoopbackHost + ", port is 47222\n\n" + "Default value is:\n  " + joined(defaultOutputs(), ",") + "\n";
}

po::typed_value<DiagnosticLevel>* levelValue(const char* word, int32_t* target) {
    return po::value<DiagnosticLevel>()
        ->default_value(DiagnosticLevel{std::string("default ") + word}, word)
        ->notifier([target](const DiagnosticLevel& level) { *target = DiagnosticLevel::toCode(level.text); });
}

// A number option: the value is the decimal digits of a number within its range, with the blanks
// around them that the configuration file's parser would strip. Anything else (a sign, a number
// outside the range, no number) is refused with the range and the default, where the options
// library's own conversion would wrap "-1" to the largest uint32.
class BoundedNumber final : public po::typed_value<uint32_t> {
public:
    BoundedNumber(uint32_t* target, const OptionRow& row) : po::typed_value<uint32_t>(target), m_row(row) {}

    void xparse(boost::any& value, const std::vector<std::string>& texts) const override {
        po::validators::check_first_occurrence(value);
        const std::string& text = po::validators::get_single_string(texts);
        const size_t first = text.find_first_not_of(" \t");
        const size_t last = text.find_last_not_of(" \t");
        uint64_t number = 0;
        const bool accepted =
            first != std::string::npos && isWholeNumber(std::string_view(text).substr(first, last + 1 - first), number);
        if (!accepted || number < m_row.minimumNumber || number > m_row.maximumNumber)
            refuseValue(text, "a number of " + std::string(m_row.numberUnit) + " from " +
                                  std::to_string(m_row.minimumNumber) + " to " + std::to_string(m_row.maximumNumber) +
                                  " (default " + std::to_string(m_row.defaultNumber) + ")");
        value = boost::any(static_cast<uint32_t>(number));
    }

private:
    const OptionRow& m_row;
};

// What a text row allows, for the message that refuses another value.
std::string allowedValues(const OptionRow& row) {
    return std::string(row.allowedText) + (row.defaultText ? std::string(" (default ") + row.defaultText + ")" : "");
}

// A text option whose row names the values it takes; given without a value, it takes its implicit
// one.
class CheckedText final : public po::typed_value<std::string> {
public:
    CheckedText(std::string* target, const OptionRow& row) : po::typed_value<std::string>(target), m_row(row) {}

    void xparse(boost::any& value, const std::vector<std::string>& texts) const override {
        po::validators::check_first_occurrence(value);
        if (texts.size() == 1 && !m_row.acceptsText(texts.front())) refuseValue(texts.front(), allowedValues(m_row));
        po::typed_value<std::string>::xparse(value, texts);
    }

private:
    const OptionRow& m_row;
};

// The value semantic of one row, bound to its target.
po::value_semantic* semanticOf(const OptionRow& row, ProgramOptions& options, Requests& requests) {
    if (row.requestSwitch) return po::bool_switch(&(requests.*row.requestSwitch));
    if (row.settingSwitch) return po::bool_switch(&(options.*row.settingSwitch));
    if (row.settingNumber)
        return (new BoundedNumber(&(options.*row.settingNumber), row))->default_value(row.defaultNumber);
    if (row.settingLevel) return levelValue(row.defaultText, &(options.*row.settingLevel));
    if (row.requestList) {
        return po::value<std::vector<std::string>>(&(requests.*row.requestList))
            ->composing()
            ->default_value(defaultOutputs(), joined(defaultOutputs(), ","));
    }
    std::string* text = row.requestText ? &(requests.*row.requestText) : &(options.*row.settingText);
    po::typed_value<std::string>* value =
        row.acceptsText ? new CheckedText(text, row) : po::value<std::string>(text);
    if (row.defaultText) value->default_value(row.defaultText);
    if (row.implicitRedirect)
        value->implicit_value(options.lspRedirectDefaultHost + ":" + options.lspRedirectDefaultPort);
    return value;
}

struct OptionSets {
    std::array<po::options_description, GroupCount> groups{
        po::options_description(kGroupCaptions[0]), po::options_description(kGroupCaptions[1]),
        po::options_description(kGroupCaptions[2]), po::options_description(kGroupCaptions[3]),
        po::options_description(kGroupCaptions[4])};
    po::options_description printed;  // what the help shows and the configuration file accepts
    po::options_description parsed;   // the command line: the printed set and the hidden group
};

void buildOptionSets(OptionSets& sets, ProgramOptions& options, Requests& requests) {
    for (const OptionRow& row : kOptions) {
        const std::string description = row.description ? std::string(row.description) : logOutputDescription();
        sets.groups[row.group].add_options()(row.names, semanticOf(row, options, requests), description.c_str());
        if (!row.settingLevel) continue;
        for (uint32_t i = 0; i < ProgramOptions::DiagnosticCount; ++i) {
            const std::string text = std::string(kDiagnostics[i].description) + kDiagnosticFooter;
            sets.groups[row.group].add_options()(kDiagnostics[i].name,
                                                 levelValue(kDiagnostics[i].defaultLevel, &options.diagLevels[i]),
                                                 text.c_str());
        }
    }
    for (uint32_t group = GenericGroup; group <= ServerGroup; ++group) sets.printed.add(sets.groups[group]);
    sets.parsed.add(sets.printed).add(sets.groups[HiddenGroup]);
}

void logFromProcess(uint32_t level, uint64_t line, const core::String& text) {
    core::logMessage(core::Log::ENGINE, level, core::SourceInfo(kSource, line, kProcess), core::SourceInfo(), text,
                     false);
}

// --- the configuration file ---

// The largest configuration file that is read: its options take a few hundred bytes.
constexpr size_t kMaximumConfigurationSize = size_t(1) << 20;

// The configuration file's text; `problem` tells why a file that is there was not read (a missing
// file is no error).
struct ConfigurationText {
    std::string text;
    std::string problem;
};

ConfigurationText readConfiguration(const std::string& path) {
    ConfigurationText result;
    // Asked before the file is opened: opening a pipe waits for a writer, and a device is no file
    // of settings whatever it reads like.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) result.problem = std::strerror(errno);
        return result;
    }
    const auto regularFile = [](const struct stat& found) { return S_ISREG(found.st_mode); };
    if (!regularFile(status)) {
        result.problem = "it is not a regular file";
        return result;
    }
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        result.problem = std::strerror(errno);
        return result;
    }
    // What was opened is what was asked about, or the file was replaced meanwhile.
    if (::fstat(descriptor, &status) != 0 || !regularFile(status)) result.problem = "it is not a regular file";
    // A file that grows while it is read is read up to the limit and one byte.
    char chunk[65536];
    while (result.problem.empty() && result.text.size() <= kMaximumConfigurationSize) {
        const ssize_t length = ::read(descriptor, chunk, sizeof chunk);
        if (length < 0 && errno == EINTR) continue;
        if (length < 0) result.problem = std::strerror(errno);
        if (length <= 0) break;
        result.text.append(chunk, static_cast<size_t>(length));
    }
    ::close(descriptor);
    if (result.problem.empty() && result.text.size() > kMaximumConfigurationSize)
        result.problem = "it is larger than 1 MiB";
    if (result.text.rfind("\xEF\xBB\xBF", 0) == 0) {
        result.text.erase(0, 3);  // the byte-order mark of UTF-8, which some editors write
    } else if (result.text.rfind("\xFF\xFE", 0) == 0 || result.text.rfind("\xFE\xFF", 0) == 0) {
        if (result.problem.empty()) result.problem = "it is UTF-16 text; save it as UTF-8";
    } else if (result.problem.empty() && result.text.find('\0') != std::string::npos) {
        result.problem = "it is not text";
    }
    if (!result.problem.empty()) result.text.clear();
    return result;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
}

const OptionRow* rowNamed(const std::string& name) {
    for (const OptionRow& row : kOptions) {
        const std::string_view names(row.names);
        if (names.substr(0, names.find(',')) == name) return &row;
    }
    return nullptr;
}

// Why an option does not take a value from the configuration file; empty when it does.
std::string valueRefusal(const po::option_description& option, const std::string& name, const std::string& value) {
    try {
        boost::any parsed;
        option.semantic()->parse(parsed, {value}, false);
    } catch (po::error_with_option_name& error) {
        error.set_option_name(name);
        return error.what();
    } catch (const std::exception& error) {
        return error.what();
    }
    const OptionRow* row = rowNamed(name);
    if (row && row->acceptsText && !row->acceptsText(value))
        return "the argument ('" + value + "') for option '" + name + "' is invalid: expected " + allowedValues(*row);
    return {};
}

// Stores the lines of the configuration file that its options take, with the syntax of the
// options library's parser ("name = value", "#" starting a comment). Every other line is left out
// and told in `problems` with the file, its number and why: a section header (no option stands in
// a section; the lines after it are read as if it were not there), a line without "=", an option
// that the file does not take, a value that the option does not take, and the second line of an
// option that a source gives once. A line is judged on its own, also when the command line gives
// its option and its value does not count.
void takeConfiguration(const std::string& path, const std::string& text, const po::options_description& printed,
                       const core::String& programName, po::variables_map& values,
                       std::vector<std::string>& problems) {
    po::parsed_options taken(&printed);
    std::map<std::string, size_t> givenOn;  // the options given once, with the line that gave each
    size_t number = 0;
    for (size_t start = 0; start < text.size(); ++number) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = trimmed(text.substr(start, std::min(text.find('#', start), end) - start));
        start = end + 1;
        std::string refusal;
        const size_t equals = line.find('=');
        if (line.empty()) continue;
        if (line.front() == '[') {
            refusal = "'" + line + "' is a section header, and the options stand in none";
        } else if (equals == std::string::npos) {
            refusal = "'" + line + "' is no <option>=<value>";
        } else {
            const std::string name = trimmed(line.substr(0, equals));
            const po::option_description* option = printed.find_nothrow(name, false, false, false);
            if (option == nullptr) {
                refusal = "unrecognised option '" + name + "' (" + programName.toStdString() +
                          " --help lists the options)";
            } else {
                const std::string value = trimmed(line.substr(equals + 1));
                // A list collects its lines, and of a diagnostic level the last line counts.
                const bool repeatable = option->semantic()->is_composing() ||
                                        dynamic_cast<const po::typed_value<DiagnosticLevel>*>(option->semantic().get());
                const auto earlier = givenOn.find(name);
                if (!repeatable && earlier != givenOn.end())
                    refusal = "option '" + name + "' is given on line " + std::to_string(earlier->second + 1) +
                              " already";
                else
                    refusal = valueRefusal(*option, name, value);
                if (refusal.empty()) {
                    if (!repeatable) givenOn.emplace(name, number);
                    po::option entry(name, {value});
                    entry.original_tokens = {name, value};
                    taken.options.push_back(std::move(entry));
                }
            }
        }
        if (!refusal.empty())
            problems.push_back(core::String("Line %1 of config file \"%2\" ignored: %3")
                                   .arg(static_cast<uint32_t>(number + 1))
                                   .arg(path)
                                   .arg(refusal)
                                   .toString()
                                   .toStdString());
    }
    try {
        po::store(taken, values);
    } catch (const std::exception& error) {
        problems.push_back(
            core::String("Config file \"%1\" ignored: %2").arg(path).arg(error.what()).toString().toStdString());
    }
}

// "2024-05-01 13:45:07" from the compiler's __DATE__ ("May  1 2024") and __TIME__.
std::string buildDateTime() {
    static constexpr const char* kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const std::string_view date = __DATE__;
    const size_t month = std::string_view(kMonths).find(date.substr(0, 3)) / 3 + 1;
    std::string day(date.substr(4, 2));
    if (day[0] == ' ') day[0] = '0';
    return std::string(date.substr(7, 4)) + "-" + (month < 10 ? "0" : "") + std::to_string(month) + "-" + day + " " +
           __TIME__;
}

#ifndef KESTRO_BUILD_REVISION
#define KESTRO_BUILD_REVISION "unknown"
#endif

}  // namespace

const char* ProgramOptions::buildRevision() { return KESTRO_BUILD_REVISION; }

namespace {

const std::string& versionBanner() {
    static const std::string banner = std::string("Kestro Language Server\n") + "Version " +
                                      ProgramOptions::versionNumber() + " \"" + ProgramOptions::releaseName() +
                                      "\" " + ProgramOptions::buildRevision() + "\n" +
                                      "Official build\n" + "\n" + "Built on " + buildDateTime() + "\n" + "\n";
    return banner;
}

void printVersion() {
    core::logMessage(core::Log::ENGINE, core::Log::INFO,
                     core::SourceInfo(kSource, __LINE__, "`anonymous-namespace'::printVersion"), core::SourceInfo(),
                     versionBanner().c_str(), false);
}

}  // namespace

// --- DiagnosticLevel ---

bool DiagnosticLevel::accepts(const std::string& text) {
    return std::any_of(kLevelWords.begin(), kLevelWords.end(),
                       [&text](std::string_view word) { return isPrefixOf(text, word); });
}

int32_t DiagnosticLevel::toCode(const std::string& text) {
    if (isPrefixOf(text, "error")) return ERROR;
    if (isPrefixOf(text, "warning")) return WARNING;
    if (isPrefixOf(text, "info")) return INFO;
    if (isPrefixOf(text, "quiet") || isPrefixOf(text, "shush")) return QUIET;
    if (text == "default quiet") return DEFAULT_OFFSET + QUIET;
    if (text == "default info") return DEFAULT_OFFSET + INFO;
    if (text == "default warning") return DEFAULT_OFFSET + WARNING;
    return DEFAULT_OFFSET + ERROR;
}

// --- ProgramOptions ---

ProgramOptions::ProgramOptions()
    : lspRedirectDefaultHost(kLoopbackHost),
      lspRedirectDefaultPort("47220"),
      defaultScriptFile("start.k"),
      defaultModuleFiles(g_defaultModuleFiles) {
    if (g_instance) throw std::runtime_error("Multiple instances of a singleton created");
    g_instance = this;
}

ProgramOptions::~ProgramOptions() {
    if (g_instance == this) g_instance = nullptr;
}

ProgramOptions* ProgramOptions::instance() { return g_instance; }

bool ProgramOptions::permissive() { return g_instance ? g_instance->compilationPermissive : true; }

bool ProgramOptions::legacy() { return g_instance && g_instance->legacyMode; }

std::string ProgramOptions::executableDirectory() {
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return {};
        if (static_cast<size_t>(length) < path.size()) {
            path.resize(static_cast<size_t>(length));
            break;
        }
        path.resize(path.size() * 2);
    }
    return fs::FilenameDir(core::String(path)).toStdString();
}

const char* ProgramOptions::diagnosticName(Diagnostic id) {
    return id < DiagnosticCount ? kDiagnostics[id].name : "";
}

DiagnosticSetting ProgramOptions::diagnostic(Diagnostic id) const {
    // The analysers ask at every check; the names are made once and then only shared.
    static const std::array<core::String, DiagnosticCount> names = [] {
        std::array<core::String, DiagnosticCount> texts;
        for (uint32_t i = 0; i < DiagnosticCount; ++i) texts[i] = core::String(kDiagnostics[i].name);
        return texts;
    }();
    if (id >= DiagnosticCount) return {};
    return {DiagnosticLevel::effective(diagLevels[id]), names[id]};
}

void ProgramOptions::resolveDiagnosticDefaults() {
    for (uint32_t i = 0; i < DiagnosticCount; ++i) {
        int32_t source = diagAll;
        if (legacyMode && kDiagnostics[i].legacy != Legacy::Unchanged)
            source = kDiagnostics[i].legacy == Legacy::Quiet ? DiagnosticLevel::QUIET : DiagnosticLevel::ERROR;
        if (diagLevels[i] >= DiagnosticLevel::DEFAULT_THRESHOLD && source < DiagnosticLevel::DEFAULT_THRESHOLD)
            diagLevels[i] = source;
    }
}

int32_t ProgramOptions::process(int32_t argc, const char* const* argv) {
    // The configuration file lies next to the executable. The program path cannot tell where
    // that is when the program was started by a bare name, so ask the system first.
    std::string directory = executableDirectory();
    if (directory.empty() && argc > 0 && argv[0]) directory = fs::FilenameDir(core::String(argv[0])).toStdString();
    return process(argc, argv, directory);
}

int32_t ProgramOptions::process(int32_t argc, const char* const* argv, const std::string& configurationDirectory) {
    core::Log& log = core::Log::instance();
    programPath = argc > 0 && argv[0] ? argv[0] : "";
    const core::String programName = fs::FilenameBase(core::String(programPath));

    Requests requests;
    OptionSets sets;
    buildOptionSets(sets, *this, requests);

    po::variables_map values;
    try {
        // Declaring no positional arguments makes any argument that is not an option an error.
        const po::positional_options_description noPositionals;
        po::store(po::command_line_parser(argc, argv)
                      .options(sets.parsed)
                      .positional(noPositionals)
                      .style(po::command_line_style::default_style | po::command_line_style::allow_slash_for_short)
                      .run(),
                  values);
    } catch (const std::exception& error) {
        log.setMessageBox(false);
        log.setStackTraces(false);
        logFromProcess(core::Log::CRITICAL, __LINE__,
                       core::String("Cannot parse command line: %1\nConsider reading some help info:\n%2 --help")
                           .arg(error.what())
                           .arg(programName)
                           .toString());
        return 5;  // only reached when the logger has no output to end the process through
    }

    // Without a known directory there is no file to read: the bare "/kestro.cfg" would be a
    // different file altogether.
    configurationProblems.clear();
    if (!configurationDirectory.empty()) {
        const std::string path = core::String("%1/kestro.cfg").arg(configurationDirectory).toString().toStdString();
        const ConfigurationText file = readConfiguration(path);
        if (!file.problem.empty())
            configurationProblems.push_back(
                core::String("Config file \"%1\" not read: %2").arg(path).arg(file.problem).toString().toStdString());
        takeConfiguration(path, file.text, sets.printed, programName, values, configurationProblems);
    }
    // Told once, through the logger as it is when processing ends.
    const auto tellConfigurationProblems = [this] {
        for (const std::string& problem : configurationProblems)
            logFromProcess(core::Log::WARNING, __LINE__, core::String(problem));
    };

    po::notify(values);

    if (requests.version || requests.help || requests.wtf) tellConfigurationProblems();
    if (requests.version) {
        printVersion();
        if (!requests.help && !requests.wtf) return -2;
    }
    if (requests.help || requests.wtf) {
        std::ostringstream usage;
        usage << "Usage:\n"
              << programName.toStdString()
              << " [ options ... ] [ <script file> [ <qzv files> ... ] ]\n\nDefault script file name is 'start.k'\n"
              << sets.printed << "\n";
        logFromProcess(core::Log::INFO, __LINE__, core::String(usage.str()));
        return -2;
    }

    resolveDiagnosticDefaults();

    std::vector<std::string>& outputs = requests.logOutputs;
    std::sort(outputs.begin(), outputs.end());
    outputs.erase(std::unique(outputs.begin(), outputs.end()), outputs.end());
    if (outputs.size() == 1 && outputs.front() == "none") outputs.clear();
    for (const std::string& output : outputs) {
        if (!core::Log::isValidOutput(output))
            logFromProcess(core::Log::WARNING, __LINE__, core::String("Invalid log output '" + output + "'\n"));
    }
    core::OutputStreamLogSink::setStandardErrorColourMode(static_cast<uint32_t>(coloriseLog));
    if (!log.setOutputs(outputs)) {
        tellConfigurationProblems();
        return 1;
    }

    log.setMessageBox(!testingMode);
    log.setFormat(core::String(requests.logFormat));
    // Before the level, which the file may set to hide warnings.
    tellConfigurationProblems();
    log.setLevel(core::String(requests.logLevel));

    logFromProcess(core::Log::VERBOSE, __LINE__, core::String("PID = ") + core::String::number(::getpid()));
    if (!testingMode) printVersion();
    return 0;
}
