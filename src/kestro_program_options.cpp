// The settings singleton, its option tables and the processing of the command line and of the
// configuration file next to the executable.
#include "core/log_source.h"
#include "kestro_program_options.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <boost/program_options.hpp>

#include "core/log.h"
#include "core/log_sinks.h"
#include "support/file_utils.h"

namespace po = boost::program_options;

// Where the options library finds the validator of the diagnostic-level options (by argument-
// dependent lookup on the target type). A second occurrence is not an error: the last one wins.
void validate(boost::any& value, const std::vector<std::string>& texts, DiagnosticLevel*, int) {
    const std::string& text = po::validators::get_single_string(texts, true);
    if (!DiagnosticLevel::accepts(text)) boost::throw_exception(po::invalid_option_value(text));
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
// switch (bool), a number (uint32), a text, a list of texts or a diagnostic level.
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
    // outside it; a maximum of 0: any uint32.
    uint32_t minimumNumber = 0;
    uint32_t maximumNumber = 0;
    const char* numberUnit = nullptr;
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

constexpr OptionRow kOptions[] = {
    {.group = GenericGroup, .names = "help,h", .requestSwitch = &Requests::help,
     .description = "Print this help information.\n"},
    {.group = GenericGroup, .names = "version,V", .requestSwitch = &Requests::version,
     .description = "Print version information.\n"},
    {.group = LogGroup, .names = "log-level,L", .requestText = &Requests::logLevel, .defaultText = "info",
     .description = "Filters the message to only those equal or higher than the specified log level.\n"
                    "Valid levels are:\n  error\n  warning\n  info\n  debug\n  verbose\n"},
    {.group = LogGroup, .names = "log-format,F", .requestText = &Requests::logFormat, .defaultText = "tf:lp:ll:e:s",
     .description = kLogFormatDescription},
    {.group = LogGroup, .names = "log-output", .requestList = &Requests::logOutputs},
    {.group = CompilerGroup, .names = "max-parallel-jobs,j", .settingNumber = &ProgramOptions::maxParallelJobs,
     .defaultNumber = 0,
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
     .defaultNumber = 1000,
     .description = "The timeout in milliseconds between the last change and the project reparsing.\n"},
    {.group = ServerGroup, .names = "memory-budget", .settingNumber = &ProgramOptions::memoryBudget,
     .defaultNumber = ProgramOptions::kDefaultMemoryBudget, .minimumNumber = ProgramOptions::kMinimumMemoryBudget,
     .maximumNumber = ProgramOptions::kMaximumMemoryBudget, .numberUnit = "MiB",
     .description = "The memory in MiB that the server may take for the analysis of the project. The files "
                    "that do not fit in it (charged in turn: the start file, the open documents, the smallest "
                    "first, then the project's files in the order they are included) are not analysed.\n"},
    {.group = ServerGroup, .names = "lsp-redirect", .settingText = &ProgramOptions::lspRedirect,
     .implicitRedirect = true,
     .description = "Redirect LSP connection to the specified host and port using TCP connection.\n"
                    "Valid format is:\n  [<host>][:<port>]\n"},
    {.group = HiddenGroup, .names = "wtf,?", .requestSwitch = &Requests::wtf,
     .description = "What the Functionality?\n"},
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

// A number option with a range: the value is the decimal digits of a number within it, with the
// blanks around them that the configuration file's parser would strip. Anything else (a sign, a
// number outside the range, no number) is refused with the range and the default, where the
// options library's own conversion would wrap "-1" to the largest uint32.
class BoundedNumber final : public po::typed_value<uint32_t> {
public:
    BoundedNumber(uint32_t* target, const OptionRow& row) : po::typed_value<uint32_t>(target), m_row(row) {}

    void xparse(boost::any& value, const std::vector<std::string>& texts) const override {
        const std::string& text = po::validators::get_single_string(texts);
        const size_t first = text.find_first_not_of(" \t");
        const size_t last = text.find_last_not_of(" \t");
        uint64_t number = 0;
        bool accepted = first != std::string::npos;
        if (accepted) {
            const char* begin = text.data() + first;
            const char* end = text.data() + last + 1;
            accepted = *begin >= '0' && *begin <= '9';
            const auto [stop, error] = std::from_chars(begin, end, number);
            // Too many digits for 64 bits is beyond the range too.
            accepted = accepted && stop == end && (error == std::errc() || error == std::errc::result_out_of_range);
            if (error == std::errc::result_out_of_range) number = UINT64_MAX;
        }
        if (!accepted || number < m_row.minimumNumber || number > m_row.maximumNumber) {
            po::error_with_option_name refused("the argument ('%value%') for option '%canonical_option%' is invalid: "
                                               "expected a number of " +
                                               std::string(m_row.numberUnit) + " from " +
                                               std::to_string(m_row.minimumNumber) + " to " +
                                               std::to_string(m_row.maximumNumber) + " (default " +
                                               std::to_string(m_row.defaultNumber) + ")");
            refused.set_substitute("value", text);
            boost::throw_exception(refused);
        }
        value = boost::any(static_cast<uint32_t>(number));
    }

private:
    const OptionRow& m_row;
};

// The value semantic of one row, bound to its target.
po::value_semantic* semanticOf(const OptionRow& row, ProgramOptions& options, Requests& requests) {
    if (row.requestSwitch) return po::bool_switch(&(requests.*row.requestSwitch));
    if (row.settingSwitch) return po::bool_switch(&(options.*row.settingSwitch));
    if (row.settingNumber && row.maximumNumber != 0)
        return (new BoundedNumber(&(options.*row.settingNumber), row))->default_value(row.defaultNumber);
    if (row.settingNumber) return po::value<uint32_t>(&(options.*row.settingNumber))->default_value(row.defaultNumber);
    if (row.settingLevel) return levelValue(row.defaultText, &(options.*row.settingLevel));
    if (row.requestList) {
        return po::value<std::vector<std::string>>(&(requests.*row.requestList))
            ->composing()
            ->default_value(defaultOutputs(), joined(defaultOutputs(), ","));
    }
    std::string* text = row.requestText ? &(requests.*row.requestText) : &(options.*row.settingText);
    auto* value = po::value<std::string>(text);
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
    if (!configurationDirectory.empty()) {
        const core::String path = core::String("%1/kestro.cfg").arg(configurationDirectory).toString();
        try {
            po::store(po::parse_config_file(path.data(), sets.printed, false), values);
        } catch (const po::reading_file&) {
            // A missing or unreadable configuration file is no error.
        } catch (const std::exception& error) {
            log.setMessageBox(false);
            logFromProcess(
                core::Log::CRITICAL, __LINE__,
                core::String("Cannot parse config file \"%1\": %2\nConsider reading some help info:\n%3 --help")
                    .arg(path)
                    .arg(error.what())
                    .arg(programName)
                    .toString());
            return 5;
        }
    }

    po::notify(values);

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
    if (!log.setOutputs(outputs)) return 1;

    log.setMessageBox(!testingMode);
    log.setFormat(core::String(requests.logFormat));
    log.setLevel(core::String(requests.logLevel));

    logFromProcess(core::Log::VERBOSE, __LINE__, core::String("PID = ") + core::String::number(::getpid()));
    if (!testingMode) printVersion();
    return 0;
}
