// The server as an editor meets it: the real kestrols is started over pipes and driven through
// LSP on a generated project written to a temporary folder. It measures what a user waits for:
// the time from start-up until the whole project is parsed (the end of the reparse progress),
// from opening a document until its diagnostics arrive, and from an edit that needs a reparse
// until the document's diagnostics arrive again (the reparse cooldown is set to 0, so the figure
// is the server's own work), the answer time of the document requests on the edited document
// (semantic tokens, symbols, folding ranges, formatting), of a hover on a type name (the first,
// which writes the text, and a second one over the same name, which shows the kept text), of
// the references of that type (the first request resolves every file the editor has not opened;
// a later one only reads the links), and the resident memory after them. Memory and page faults
// are taken where a user with a large project meets them: the resident set and the minor faults
// after the first analysis (whose time runs from the settings that name the start file to the
// end of the analysis, the open documents' diagnostics sent), and the peak of the resident set,
// the resident set and the minor faults of the edit's reparse, and the resident set once the
// server has been idle for five seconds after it (with the time of the release of freed memory
// that the server logged meanwhile). Then come the references and the highlights of
// the type right after further edits (each request sent as soon as its edit's reparse is over),
// median and slowest over several edits, and last quick edits sent without waiting for their
// reparses, which run back to back: the peak of the resident set over them and the resident set
// five seconds after. The parse phase of the edit's reparse and of the first one after the idle
// time are read from the server's log. A second benchmark times
// completion requests all over the open document (median and 99th percentile), a third the
// workspace-symbol search over the whole project and library by each form of query, a fourth a
// formatting answer applied as editors apply one, and the last one huge document of 1 to 8 MiB:
// the time to its symbols after the didOpen and the peak of the resident set, then the same after
// its formatting answer came back.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "../../common/generated_project.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A guard against a hung server, not a limit of the measurement.
constexpr int kGuardMilliseconds = 300000;

std::string quoted(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    return buffer.GetString();
}

std::string fileUri(const std::string& path) { return "file://" + path; }

// The generated project on disk: the start file in the folder itself, so that its includes
// ("gen/fileN.k") resolve against the project root.
struct ProjectOnDisk {
    fs::path folder;
    std::string startFile;
    std::string editedFile;
    std::string editedText;
    size_t lines = 0;

    ProjectOnDisk(size_t files, size_t classesPerFile) {
        const bench::GeneratedProject project = bench::generateProject(files, classesPerFile);
        lines = project.lines;
        folder = fs::temp_directory_path() / ("kestro_lsp_bench_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "gen");
        for (const auto& [path, text] : project.files) {
            const fs::path target = path == "gen/main.k" ? folder / "main.k" : folder / path;
            std::ofstream(target, std::ios::binary) << text;
            if (path == "gen/file0.k") {
                editedFile = target.string();
                editedText = text;
            }
        }
        startFile = (folder / "main.k").string();
    }
    ~ProjectOnDisk() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

// The server program: the one built beside the benchmark, or the one that KESTROLS_BENCH_SERVER
// names, so that two builds (before and after a change) can be measured in one run.
const char* serverProgram() {
    const char* chosen = std::getenv("KESTROLS_BENCH_SERVER");
    return chosen && *chosen ? chosen : KESTROLS_PATH;
}

class ServerProcess {
public:
    // `options` go to the server's command line after the reparsing cooldown of 0.
    explicit ServerProcess(const std::vector<std::string>& options = {}) {
        // The server's log (its timings among it) is appended to KESTROLS_BENCH_LOG when that names
        // a file, else to a file of this run's own; timings() reads what this server wrote there.
        const char* log = std::getenv("KESTROLS_BENCH_LOG");
        ownLog = !(log && *log);
        logPath = ownLog ? (fs::temp_directory_path() / ("kestro_lsp_bench_" + std::to_string(::getpid()) + ".log")).string()
                         : std::string(log);
        if (ownLog) fs::remove(logPath);
        std::error_code noFile;
        const auto logSize = fs::file_size(logPath, noFile);
        logStart = noFile ? 0 : logSize;
        int toServer[2], fromServer[2];
        if (::pipe(toServer) != 0 || ::pipe(fromServer) != 0) throw std::runtime_error("pipe");
        pid = ::fork();
        if (pid < 0) throw std::runtime_error("fork");
        if (pid == 0) {
            ::dup2(toServer[0], 0);
            ::dup2(fromServer[1], 1);
            const int logFile = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            ::dup2(logFile >= 0 ? logFile : ::open("/dev/null", O_WRONLY), 2);
            ::close(toServer[1]);
            ::close(fromServer[0]);
            const char* program = serverProgram();
            std::vector<const char*> arguments = {program, "--reparsing-cooldown", "0"};
            for (const std::string& option : options) arguments.push_back(option.c_str());
            arguments.push_back(nullptr);
            ::execv(program, const_cast<char* const*>(arguments.data()));
            ::_exit(127);
        }
        ::close(toServer[0]);
        ::close(fromServer[1]);
        input = toServer[1];
        output = fromServer[0];
    }
    ~ServerProcess() {
        ::close(input);
        ::close(output);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        std::error_code ignored;
        if (ownLog) fs::remove(logPath, ignored);
    }

    // The milliseconds of every timing record "NAME: N ms" that this server has logged so far, in
    // the order written.
    std::vector<double> timings(const std::string& name) const {
        std::ifstream file(logPath, std::ios::binary);
        file.seekg(static_cast<std::streamoff>(logStart));
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::string marker = name + ": ";
        std::vector<double> found;
        for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
            const char* number = text.c_str() + at + marker.size();
            char* end = nullptr;
            const double value = std::strtod(number, &end);
            if (end != number && std::strncmp(end, " ms", 3) == 0) found.push_back(value);
        }
        return found;
    }

    void write(const std::string& body) {
        const std::string message = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        size_t done = 0;
        while (done < message.size()) {
            const ssize_t n = ::write(input, message.data() + done, message.size() - done);
            if (n <= 0) throw std::runtime_error("server input closed");
            done += static_cast<size_t>(n);
        }
    }
    void request(int id, const std::string& method, const std::string& params) {
        write(R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":")" + method + R"(","params":)" +
              params + "}");
    }
    void notify(const std::string& method, const std::string& params) {
        write(R"({"jsonrpc":"2.0","method":")" + method + R"(","params":)" + params + "}");
    }

    // Reads messages until `done` returns true for one; answers the server's own requests on the
    // way (registration, configuration, progress tokens, refreshes).
    void readUntil(const std::function<bool(const rapidjson::Document&)>& done,
                   const std::string& settings) {
        if (!readUntil(done, settings, Clock::now() + std::chrono::milliseconds(kGuardMilliseconds)))
            throw std::runtime_error("no answer");
    }
    // The same up to `until`: false when that time came first.
    bool readUntil(const std::function<bool(const rapidjson::Document&)>& done, const std::string& settings,
                   Clock::time_point until) {
        for (;;) {
            const std::optional<std::string> body = nextBody(until);
            if (!body) return false;
            rapidjson::Document message;
            message.Parse(body->data(), body->size());
            if (message.HasParseError() || !message.IsObject()) throw std::runtime_error("bad message");
            if (message.HasMember("method") && message.HasMember("id")) answer(message, settings);
            if (done(message)) return true;
        }
    }

    // The resident set and its peak in MiB, from /proc.
    std::pair<double, double> memory() const {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        double rss = 0, peak = 0;
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmRSS:", 0) == 0) rss = std::stod(line.substr(6)) / 1024.0;
            if (line.rfind("VmHWM:", 0) == 0) peak = std::stod(line.substr(6)) / 1024.0;
        }
        return {rss, peak};
    }

    // Lets the server be for `duration`, taking in what it writes meanwhile (it is read later), so
    // that it never waits for the pipe.
    void idleFor(std::chrono::milliseconds duration) {
        const auto until = Clock::now() + duration;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0) return;
            pollfd entry{output, POLLIN, 0};
            if (::poll(&entry, 1, static_cast<int>(left)) <= 0) continue;
            char chunk[65536];
            const ssize_t n = ::read(output, chunk, sizeof chunk);
            if (n <= 0) throw std::runtime_error("server output closed");
            buffer.append(chunk, static_cast<size_t>(n));
        }
    }

    // Resets the peak of the resident set to the current one, so that a later `memory()` tells
    // the peak of what ran in between.
    void resetPeak() const { std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5"; }

    // The minor page faults so far (the tenth field of /proc/PID/stat, after the command name in
    // parentheses, which may hold blanks).
    double minorFaults() const { return statField(10); }

    // The processor time the server has used so far, in milliseconds: user and system time of
    // all its threads (utime and stime, the fourteenth and fifteenth fields).
    double cpuMilliseconds() const {
        static const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
        return (statField(14) + statField(15)) * 1000.0 / ticksPerSecond;
    }

    // Field `number` of /proc/PID/stat, counted from 1; the command name in parentheses, which
    // may hold blanks, is field 2.
    double statField(int number) const {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const size_t nameEnd = text.rfind(')');
        if (nameEnd == std::string::npos) return 0;
        std::istringstream fields(text.substr(nameEnd + 2));
        std::string field;
        for (int i = 3; i <= number && fields >> field; ++i) {
        }
        return field.empty() ? 0.0 : std::stod(field);
    }

private:
    void answer(const rapidjson::Document& message, const std::string& settings) {
        rapidjson::StringBuffer id;
        rapidjson::Writer<rapidjson::StringBuffer> writer(id);
        message["id"].Accept(writer);
        const std::string method = message["method"].GetString();
        const bool configuration = method == "workspace/configuration";
        const std::string result = configuration ? "[" + settings + "]" : "null";
        if (configuration && !settingsAnswered) settingsAnswered = Clock::now();
        write(R"({"jsonrpc":"2.0","id":)" + std::string(id.GetString()) + R"(,"result":)" + result + "}");
    }

    // The next message's body, or nothing once `deadline` has passed.
    std::optional<std::string> nextBody(Clock::time_point deadline) {
        for (;;) {
            const size_t headerEnd = buffer.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                const size_t lengthAt = buffer.find("Content-Length: ");
                // The number alone: a copy of the rest would copy a large body once per chunk read.
                const size_t length = std::stoul(buffer.substr(lengthAt + 16, headerEnd - lengthAt - 16));
                if (buffer.size() >= headerEnd + 4 + length) {
                    std::string body = buffer.substr(headerEnd + 4, length);
                    buffer.erase(0, headerEnd + 4 + length);
                    return body;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd entry{output, POLLIN, 0};
            if (left <= 0 || ::poll(&entry, 1, static_cast<int>(left)) <= 0) return std::nullopt;
            char chunk[65536];
            const ssize_t n = ::read(output, chunk, sizeof chunk);
            if (n <= 0) throw std::runtime_error("server output closed");
            buffer.append(chunk, static_cast<size_t>(n));
        }
    }

public:
    // When the first settings were sent: the analysis of the project starts with them.
    std::optional<Clock::time_point> settingsAnswered;

private:
    pid_t pid = -1;
    std::string logPath;
    bool ownLog = true;
    uintmax_t logStart = 0;
    int input = -1;
    int output = -1;
    std::string buffer;
};

bool isAnswerTo(const rapidjson::Document& message, int id) {
    return !message.HasMember("method") && message.HasMember("id") && message["id"].IsInt() &&
           message["id"].GetInt() == id;
}

bool isProgressEnd(const rapidjson::Document& message) {
    if (!message.HasMember("method") || std::string(message["method"].GetString()) != "$/progress") return false;
    const auto& value = message["params"]["value"];
    return value.HasMember("kind") && std::string(value["kind"].GetString()) == "end";
}

bool isDiagnosticsOf(const rapidjson::Document& message, const std::string& uri) {
    return message.HasMember("method") &&
           std::string(message["method"].GetString()) == "textDocument/publishDiagnostics" &&
           uri == message["params"]["uri"].GetString();
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The share of requests answered within a time: the value below which `share` of the sorted
// samples lie (nearest rank).
double percentile(std::vector<double> samples, double share) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(samples.size())));
    return samples[std::min(samples.size(), std::max<size_t>(rank, 1)) - 1];
}

// The editor's opening: initialize with the project folder (a client that shows progress and
// takes the settings requests), initialized, then the end of the analysis that the settings'
// start file begins.
void initializeAndWaitForTheAnalysis(ServerProcess& server, const std::string& folder, const std::string& settings) {
    server.request(1, "initialize",
                   R"({"processId":null,"rootUri":)" + quoted(fileUri(folder)) +
                       R"(,"capabilities":{"window":{"workDoneProgress":true},"workspace":{"configuration":true,)"
                       R"("didChangeConfiguration":{"dynamicRegistration":true},)"
                       R"("semanticTokens":{"refreshSupport":true}}}})");
    server.readUntil([](const rapidjson::Document& m) { return m.HasMember("id") && m.HasMember("result"); },
                     settings);
    server.notify("initialized", "{}");
    server.readUntil(isProgressEnd, settings);
}

// Sends an edit of the document that needs a reparse and waits for its end: the document's
// diagnostics, then the end of the reparse's progress (the reparse publishes the open documents'
// diagnostics just before its progress ends). Returns the milliseconds that took.
double editAndWaitForTheReparse(ServerProcess& server, const std::string& uri, int version, const std::string& change,
                                const std::string& settings) {
    const auto editStart = Clock::now();
    server.notify("textDocument/didChange", R"({"textDocument":{"uri":)" + quoted(uri) + R"(,"version":)" +
                                                std::to_string(version) + R"(},"contentChanges":[)" + change + "]}");
    bool published = false;
    server.readUntil(
        [&](const rapidjson::Document& m) {
            published = published || isDiagnosticsOf(m, uri);
            return published && isProgressEnd(m);
        },
        settings);
    return millisecondsSince(editStart);
}

// A new first line, and its removal: each change spans lines, so the project is reparsed.
constexpr const char* kInsertFirstLine =
    R"({"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":0}},"text":"int32 extra = 1\n"})";
constexpr const char* kRemoveFirstLine =
    R"({"range":{"start":{"line":0,"character":0},"end":{"line":1,"character":0}},"text":""})";

// Typing in the first method's body of the edited file (its first statement is line 10 of the
// file on disk, below the first line the edit above added): a line put in before that statement
// and taken out again, and a digit of that statement changed and changed back. No declaration
// changes, and none moves along its line.
constexpr const char* kInsertBodyLine =
    R"({"range":{"start":{"line":10,"character":0},"end":{"line":10,"character":0}},"text":"        amount = amount + 2\n"})";
constexpr const char* kRemoveBodyLine =
    R"({"range":{"start":{"line":10,"character":0},"end":{"line":11,"character":0}},"text":""})";
constexpr const char* kChangeBodyDigit =
    R"({"range":{"start":{"line":10,"character":31},"end":{"line":10,"character":32}},"text":"7"})";
constexpr const char* kRestoreBodyDigit =
    R"({"range":{"start":{"line":10,"character":31},"end":{"line":10,"character":32}},"text":"0"})";
constexpr int kBodyEditRounds = 3;

// The first argument of the first method of the edited file retyped and back (`int32` to `int64`
// in its header, line `line` of the file on disk and `line + added` of the document), which
// declares that class's method anew: the range of the type's name, and its text.
std::string retypedArgument(const std::string& text, int line, int added, const char* type) {
    size_t start = 0;
    for (int at = 0; at < line; ++at) start = text.find('\n', start) + 1;
    const size_t column = text.find("(int32 amount", start) + 1 - start;
    const std::string at = std::to_string(line + added);
    return R"({"range":{"start":{"line":)" + at + R"(,"character":)" + std::to_string(column) + R"(},"end":{"line":)" +
           at + R"(,"character":)" + std::to_string(column + 5) + R"(}},"text":")" + type + "\"}";
}

void BM_LspProject(benchmark::State& state) {
    const ProjectOnDisk project(static_cast<size_t>(state.range(0)), static_cast<size_t>(state.range(1)));
    const std::string settings = R"({"root":)" + quoted(project.startFile) + "}";
    const std::string uri = fileUri(project.editedFile);
    double parsed = 0, firstAnalysis = 0, opened = 0, edited = 0, rss = 0, peak = 0;
    double analysedRss = 0, analysisFaults = 0, editRss = 0, editPeak = 0, editFaults = 0, idleRss = 0;
    double editCpu = 0;
    // The body edits: each one's time to its diagnostics, and the processor time of each over it
    // and one idle second after (the free of what it replaced).
    std::vector<double> bodyEdits, bodyEditCpu;
    // The same of the edits of a class's method's header.
    std::vector<double> memberEdits, memberEditCpu;
    // The parse phase of the edit's reparse and of the first reparse after the idle time (which
    // meets whatever the release left), and the release's own time, from the server's log.
    double editParse = 0, nextParse = 0, release = 0;
    const auto lastTiming = [](const ServerProcess& server, const char* name) {
        const std::vector<double> found = server.timings(name);
        return found.empty() ? 0.0 : found.back();
    };
    // The requests at the type right after an edit's reparse, and those edits' own times.
    constexpr int kEditRounds = 5;
    std::vector<double> referencesAfterEdit, highlightAfterEdit, editsAgain;
    // Edits sent one after the other without waiting for their reparses.
    constexpr int kQuickEdits = 16;
    constexpr auto kQuickEditGap = std::chrono::milliseconds(150);
    double quickEdits = 0, quickPeak = 0, quickIdleRss = 0, quickReparses = 0;
    // The document requests timed after the edit's reparse, each answered before the next is sent.
    struct DocumentRequest {
        const char* method;
        const char* counter;
        std::string extraParams;
        double milliseconds = 0;
    };
    std::vector<DocumentRequest> requests = {
        {"textDocument/semanticTokens/full", "semantic_tokens_ms", ""},
        {"textDocument/documentSymbol", "document_symbols_ms", ""},
        {"textDocument/foldingRange", "folding_ranges_ms", ""},
        {"textDocument/formatting", "formatting_ms", R"(,"options":{"tabSize":4,"insertSpaces":true})"},
    };
    // The requests at a position, in this order, each answered before the next is sent.
    struct TimedRequest {
        const char* method;
        const char* counter;
        std::string extraParams;
        double milliseconds = 0;
        size_t results = 0;
    };
    std::vector<TimedRequest> positionRequests = {
        {"textDocument/hover", "hover_first_ms", ""},
        {"textDocument/hover", "hover_again_ms", ""},
        {"textDocument/references", "references_first_ms", R"(,"context":{"includeDeclaration":true})"},
        {"textDocument/references", "references_later_ms", R"(,"context":{"includeDeclaration":true})"},
    };
    for (auto _ : state) {
        const auto start = Clock::now();
        ServerProcess server;
        initializeAndWaitForTheAnalysis(server, project.folder.string(), settings);
        parsed = millisecondsSince(start);
        firstAnalysis = server.settingsAnswered ? millisecondsSince(*server.settingsAnswered) : 0.0;
        analysedRss = server.memory().first;
        analysisFaults = server.minorFaults();

        // The text is the one on disk, which the parse has stored: no reparse, diagnostics at once.
        const auto openStart = Clock::now();
        server.notify("textDocument/didOpen", R"({"textDocument":{"uri":)" + quoted(uri) +
                                                  R"(,"languageId":"kestro","version":1,"text":)" +
                                                  quoted(project.editedText) + "}}");
        server.readUntil([&](const rapidjson::Document& m) { return isDiagnosticsOf(m, uri); }, settings);
        opened = millisecondsSince(openStart);

        // A new line at the top: the change spans lines, so the project is reparsed. The peak of
        // the resident set starts again from here, so that it tells the reparse's own.
        server.resetPeak();
        const double faultsBeforeEdit = server.minorFaults();
        const double cpuBeforeEdit = server.cpuMilliseconds();
        int version = 2;
        edited = editAndWaitForTheReparse(server, uri, version, kInsertFirstLine, settings);
        std::tie(editRss, editPeak) = server.memory();
        editFaults = server.minorFaults() - faultsBeforeEdit;
        editParse = lastTiming(server, "Files parsed");
        // What an idle server holds a while after the edit; the processor time of the edit counts
        // the free of the analysis it replaced and the release of the freed memory too.
        server.idleFor(std::chrono::seconds(5));
        idleRss = server.memory().first;
        editCpu = server.cpuMilliseconds() - cpuBeforeEdit;
        release = lastTiming(server, "Freed memory released");

        bodyEdits.clear();
        bodyEditCpu.clear();
        for (int round = 0; round < kBodyEditRounds; ++round) {
            for (const char* change : {kInsertBodyLine, kRemoveBodyLine, kChangeBodyDigit, kRestoreBodyDigit}) {
                const double cpuBefore = server.cpuMilliseconds();
                bodyEdits.push_back(editAndWaitForTheReparse(server, uri, ++version, change, settings));
                server.idleFor(std::chrono::seconds(1));
                bodyEditCpu.push_back(server.cpuMilliseconds() - cpuBefore);
            }
        }
        // The header below the added first line: the file's line 8 on disk.
        const std::string retype = retypedArgument(project.editedText, 8, 1, "int64");
        const std::string restore = retypedArgument(project.editedText, 8, 1, "int32");
        memberEdits.clear();
        memberEditCpu.clear();
        for (int round = 0; round < kBodyEditRounds; ++round) {
            for (const std::string* change : {&retype, &restore}) {
                const double cpuBefore = server.cpuMilliseconds();
                memberEdits.push_back(editAndWaitForTheReparse(server, uri, ++version, *change, settings));
                server.idleFor(std::chrono::seconds(1));
                memberEditCpu.push_back(server.cpuMilliseconds() - cpuBefore);
            }
        }

        int id = 100;
        for (DocumentRequest& request : requests) {
            const auto requestStart = Clock::now();
            server.request(++id, request.method, R"({"textDocument":{"uri":)" + quoted(uri) + "}" +
                                                     request.extraParams + "}");
            server.readUntil([&](const rapidjson::Document& m) { return isAnswerTo(m, id); }, settings);
            request.milliseconds = millisecondsSince(requestStart);
        }
        // `int32` in the header of the edited file's first method (line 8 of the file on disk), below
        // the added first lines.
        const auto typeAt = [&](int addedLines) {
            return R"({"textDocument":{"uri":)" + quoted(uri) + R"(},"position":{"line":)" +
                   std::to_string(8 + addedLines) + R"(,"character":20})";
        };
        const std::string at = typeAt(1);
        for (TimedRequest& timed : positionRequests) {
            const auto requestStart = Clock::now();
            server.request(++id, timed.method, at + timed.extraParams + "}");
            server.readUntil(
                [&](const rapidjson::Document& m) {
                    if (!isAnswerTo(m, id)) return false;
                    if (!m.HasMember("result") || m["result"].IsNull()) throw std::runtime_error("no answer at the type");
                    if (m["result"].IsArray()) timed.results = m["result"].Size();
                    return true;
                },
                settings);
            timed.milliseconds = millisecondsSince(requestStart);
        }
        std::tie(rss, peak) = server.memory();

        // Each round: an edit, the references as soon as its reparse is over; another edit, the
        // highlights. The edits take the added line away and put it back in turn.
        referencesAfterEdit.clear();
        highlightAfterEdit.clear();
        editsAgain.clear();
        int addedLines = 1;
        const auto requestAfterAnEdit = [&](const char* method, const std::string& extraParams) {
            const bool remove = addedLines == 1;
            editsAgain.push_back(editAndWaitForTheReparse(server, uri, ++version, remove ? kRemoveFirstLine : kInsertFirstLine,
                                                          settings));
            if (editsAgain.size() == 1) nextParse = lastTiming(server, "Files parsed");
            addedLines = remove ? 0 : 1;
            const auto requestStart = Clock::now();
            server.request(++id, method, typeAt(addedLines) + extraParams + "}");
            server.readUntil(
                [&](const rapidjson::Document& m) {
                    if (!isAnswerTo(m, id)) return false;
                    if (!m.HasMember("result") || !m["result"].IsArray() || m["result"].Empty())
                        throw std::runtime_error(std::string("no ") + method + " at the type after an edit");
                    return true;
                },
                settings);
            return millisecondsSince(requestStart);
        };
        for (int round = 0; round < kEditRounds; ++round) {
            referencesAfterEdit.push_back(
                requestAfterAnEdit("textDocument/references", R"(,"context":{"includeDeclaration":true})"));
            highlightAfterEdit.push_back(requestAfterAnEdit("textDocument/documentHighlight", ""));
        }

        // Quick edits, as a user types lines: once the server has settled, an edit every
        // kQuickEditGap without waiting for its reparse, so that the reparses run back to back
        // (each meets the edits that came meanwhile) with no release of freed memory between
        // them; then a request that waits for the last reparse. The peak of the resident set
        // over all of it, and the resident set once the server has been idle for five seconds.
        server.idleFor(std::chrono::seconds(5));
        server.resetPeak();
        const auto quickStart = Clock::now();
        quickReparses = 0;
        const auto countReparses = [&](const rapidjson::Document& m) {
            if (m.HasMember("method") && std::string(m["method"].GetString()) == "$/progress" &&
                std::string(m["params"]["value"]["kind"].GetString()) == "begin")
                ++quickReparses;
            return false;
        };
        for (int edit = 0; edit < kQuickEdits; ++edit) {
            const bool remove = addedLines == 1;
            server.notify("textDocument/didChange", R"({"textDocument":{"uri":)" + quoted(uri) + R"(,"version":)" +
                                                        std::to_string(++version) + R"(},"contentChanges":[)" +
                                                        (remove ? kRemoveFirstLine : kInsertFirstLine) + "]}");
            addedLines = remove ? 0 : 1;
            server.readUntil(countReparses, settings, Clock::now() + kQuickEditGap);
        }
        server.request(++id, "textDocument/documentSymbol", R"({"textDocument":{"uri":)" + quoted(uri) + "}}");
        server.readUntil(
            [&](const rapidjson::Document& m) {
                countReparses(m);
                if (!isAnswerTo(m, id)) return false;
                if (!m.HasMember("result") || !m["result"].IsArray() || m["result"].Empty())
                    throw std::runtime_error("no symbols after the quick edits");
                return true;
            },
            settings);
        quickEdits = millisecondsSince(quickStart);
        quickPeak = server.memory().second;
        server.idleFor(std::chrono::seconds(5));
        quickIdleRss = server.memory().first;
        state.SetIterationTime(millisecondsSince(start) / 1000.0);
    }
    state.counters["lines"] = static_cast<double>(project.lines);
    state.counters["startup_to_parsed_ms"] = parsed;
    state.counters["first_analysis_ms"] = firstAnalysis;
    state.counters["analysed_rss_mib"] = analysedRss;
    state.counters["analysis_minor_faults"] = analysisFaults;
    state.counters["edit_rss_mib"] = editRss;
    state.counters["edit_peak_rss_mib"] = editPeak;
    state.counters["edit_minor_faults"] = editFaults;
    state.counters["edit_rss_5s_mib"] = idleRss;
    state.counters["edit_parse_ms"] = editParse;
    state.counters["release_ms"] = release;
    state.counters["next_parse_ms"] = nextParse;
    state.counters["open_to_diagnostics_ms"] = opened;
    state.counters["edit_to_diagnostics_ms"] = edited;
    state.counters["edit_cpu_ms"] = editCpu;
    state.counters["body_edit_to_diagnostics_p50_ms"] = percentile(bodyEdits, 0.5);
    state.counters["body_edit_to_diagnostics_max_ms"] = percentile(bodyEdits, 1.0);
    state.counters["body_edit_cpu_p50_ms"] = percentile(bodyEditCpu, 0.5);
    state.counters["member_edit_to_diagnostics_p50_ms"] = percentile(memberEdits, 0.5);
    state.counters["member_edit_cpu_p50_ms"] = percentile(memberEditCpu, 0.5);
    for (const DocumentRequest& request : requests) state.counters[request.counter] = request.milliseconds;
    for (const TimedRequest& timed : positionRequests) state.counters[timed.counter] = timed.milliseconds;
    state.counters["references"] = static_cast<double>(positionRequests.back().results);
    state.counters["rss_mib"] = rss;
    state.counters["peak_rss_mib"] = peak;
    state.counters["references_after_edit_p50_ms"] = percentile(referencesAfterEdit, 0.5);
    state.counters["references_after_edit_max_ms"] = percentile(referencesAfterEdit, 1.0);
    state.counters["highlight_after_edit_p50_ms"] = percentile(highlightAfterEdit, 0.5);
    state.counters["highlight_after_edit_max_ms"] = percentile(highlightAfterEdit, 1.0);
    state.counters["edit_again_to_diagnostics_p50_ms"] = percentile(editsAgain, 0.5);
    state.counters["quick_edits_ms"] = quickEdits;
    state.counters["quick_edits_reparses"] = quickReparses;
    state.counters["quick_edits_peak_rss_mib"] = quickPeak;
    state.counters["quick_edits_rss_5s_mib"] = quickIdleRss;
}
// About 10k, 100k, 200k and 400k lines (65 lines per class).
BENCHMARK(BM_LspProject)
    ->Args({20, 8})
    ->Args({100, 15})
    ->Args({200, 15})
    ->Args({400, 15})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Completion as the user types it in the open document of the generated project: after the whole
// project is parsed and the document is open, one request at the start, the middle and the end of
// every word and one past the end of every line, each answered before the next is sent. Reports the median, the 99th percentile and the slowest answer time, the requests
// that offered something and the mean number of items they offered.
void BM_LspCompletion(benchmark::State& state) {
    const ProjectOnDisk project(static_cast<size_t>(state.range(0)), static_cast<size_t>(state.range(1)));
    const std::string settings = R"({"root":)" + quoted(project.startFile) + "}";
    const std::string uri = fileUri(project.editedFile);
    struct Place {
        size_t line;
        size_t character;
    };
    std::vector<Place> places;
    {
        const auto isWordCharacter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        size_t line = 0;
        size_t start = 0;
        while (start < project.editedText.size()) {
            size_t end = project.editedText.find('\n', start);
            if (end == std::string::npos) end = project.editedText.size();
            for (size_t at = start; at < end;) {
                if (!isWordCharacter(project.editedText[at])) {
                    ++at;
                    continue;
                }
                size_t wordEnd = at;
                while (wordEnd < end && isWordCharacter(project.editedText[wordEnd])) ++wordEnd;
                for (const size_t column : {at, at + (wordEnd - at) / 2, wordEnd})
                    places.push_back({line, column - start});
                at = wordEnd;
            }
            places.push_back({line, end - start + 1});
            start = end + 1;
            ++line;
        }
    }
    std::vector<double> milliseconds;
    size_t offering = 0, items = 0;
    for (auto _ : state) {
        milliseconds.clear();
        offering = items = 0;
        const auto start = Clock::now();
        ServerProcess server;
        initializeAndWaitForTheAnalysis(server, project.folder.string(), settings);
        server.notify("textDocument/didOpen", R"({"textDocument":{"uri":)" + quoted(uri) +
                                                  R"(,"languageId":"kestro","version":1,"text":)" +
                                                  quoted(project.editedText) + "}}");
        server.readUntil([&](const rapidjson::Document& m) { return isDiagnosticsOf(m, uri); }, settings);
        int id = 100;
        for (const Place& place : places) {
            const auto requestStart = Clock::now();
            server.request(++id, "textDocument/completion",
                           R"({"textDocument":{"uri":)" + quoted(uri) + R"(},"position":{"line":)" +
                               std::to_string(place.line) + R"(,"character":)" + std::to_string(place.character) +
                               "}}");
            server.readUntil(
                [&](const rapidjson::Document& m) {
                    if (!isAnswerTo(m, id)) return false;
                    if (!m.HasMember("result")) throw std::runtime_error("completion failed");
                    if (m["result"].IsArray()) {
                        ++offering;
                        items += m["result"].Size();
                    }
                    return true;
                },
                settings);
            milliseconds.push_back(millisecondsSince(requestStart));
        }
        state.SetIterationTime(millisecondsSince(start) / 1000.0);
    }
    state.counters["lines"] = static_cast<double>(project.lines);
    state.counters["requests"] = static_cast<double>(milliseconds.size());
    state.counters["completion_p50_ms"] = percentile(milliseconds, 0.5);
    state.counters["completion_p99_ms"] = percentile(milliseconds, 0.99);
    state.counters["completion_max_ms"] = percentile(milliseconds, 1.0);
    state.counters["offering"] = static_cast<double>(offering);
    state.counters["items_per_answer"] = offering ? static_cast<double>(items) / static_cast<double>(offering) : 0.0;
}
// About 100k lines.
BENCHMARK(BM_LspCompletion)->Args({100, 20})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// "Go to symbol in workspace" on the parsed project: each query form several times (a
// subsequence, a literal, a wildcard, a regular expression, one that matches nothing, one that
// matches nearly everything), each request answered before the next is sent. A request compiles
// its pattern once and tests it against every class, member, function and constant of the project
// and the library. Reports the median and the slowest answer time of each form and of all, and
// the symbols each form answers with.
void BM_LspWorkspaceSymbols(benchmark::State& state) {
    const ProjectOnDisk project(static_cast<size_t>(state.range(0)), static_cast<size_t>(state.range(1)));
    const std::string settings = R"({"root":)" + quoted(project.startFile) + "}";
    struct Form {
        const char* name;
        const char* query;
        std::vector<double> milliseconds;
        size_t symbols = 0;
    };
    std::vector<Form> forms = {
        {"subsequence", "Cls17.lbl", {}},
        {"literal", "'step2_19", {}},
        {"wildcard", "label1?9*", {}},
        {"regex", "/^step[0-3]_1[0-9]$", {}},
        {"nothing", "/^no_such_name$", {}},
        {"almost_all", "/[a-z]", {}},
    };
    constexpr int kRounds = 5;
    std::vector<double> all;
    for (auto _ : state) {
        all.clear();
        for (Form& form : forms) form.milliseconds.clear();
        const auto start = Clock::now();
        ServerProcess server;
        initializeAndWaitForTheAnalysis(server, project.folder.string(), settings);
        int id = 100;
        for (int round = 0; round < kRounds; ++round) {
            for (Form& form : forms) {
                const auto requestStart = Clock::now();
                server.request(++id, "workspace/symbol", R"({"query":)" + quoted(form.query) + "}");
                server.readUntil(
                    [&](const rapidjson::Document& m) {
                        if (!isAnswerTo(m, id)) return false;
                        if (!m.HasMember("result")) throw std::runtime_error("workspace/symbol failed");
                        form.symbols = m["result"].IsArray() ? m["result"].Size() : 0;
                        return true;
                    },
                    settings);
                form.milliseconds.push_back(millisecondsSince(requestStart));
                all.push_back(form.milliseconds.back());
            }
        }
        state.SetIterationTime(millisecondsSince(start) / 1000.0);
    }
    state.counters["lines"] = static_cast<double>(project.lines);
    state.counters["requests"] = static_cast<double>(all.size());
    state.counters["symbol_p50_ms"] = percentile(all, 0.5);
    state.counters["symbol_max_ms"] = percentile(all, 1.0);
    for (const Form& form : forms) {
        state.counters[std::string(form.name) + "_p50_ms"] = percentile(form.milliseconds, 0.5);
        state.counters[std::string(form.name) + "_symbols"] = static_cast<double>(form.symbols);
    }
}
// About 100k lines.
BENCHMARK(BM_LspWorkspaceSymbols)->Args({100, 20})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A formatting answer applied as editors apply one: a document of the generated project whose
// layout is spoiled (every line lost its indentation, every third line has its blanks around "="
// doubled; with the second argument 1 it also ends in an empty line, which the answer takes
// away), open in the server, is formatted, and the answer goes back to the server as Visual
// Studio Code's client sends it (one didChange, one change per edit, from the last edit to the
// first so that each range holds in the text the ones before it left) or as Neovim and eglot send
// it (the whole new text); then a hover on a type name, which waits for whatever the change asked
// for. Each form runs in a server of its own. Reports the time from the didChange to the hover's
// answer for both forms, the edits, and the reparses each form started.
std::string misformatted(const std::string& text) {
    std::string spoiled;
    size_t line = 0;
    for (size_t start = 0; start < text.size(); ++line) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string content = text.substr(start, end - start);
        content.erase(0, content.find_first_not_of(" \t"));
        if (line % 3 == 0) {
            for (size_t at = content.find(" = "); at != std::string::npos; at = content.find(" = ", at + 5))
                content.replace(at, 3, "  =  ");
        }
        spoiled += content;
        start = end;
    }
    return spoiled;
}

// A protocol position (line, character).
using Position = std::pair<int, int>;

Position positionOf(const rapidjson::Value& position) {
    return {position["line"].GetInt(), position["character"].GetInt()};
}

// The byte offset of a protocol position in an ASCII text.
size_t asciiOffset(const std::string& text, Position position) {
    size_t at = 0;
    for (int line = position.first; line > 0 && at < text.size(); --line) {
        const size_t newline = text.find('\n', at);
        at = newline == std::string::npos ? text.size() : newline + 1;
    }
    const size_t end = std::min(text.find('\n', at), text.size());
    return std::min(at + size_t(position.second), end);
}

// One edit of a formatting answer: its range and text as the answer has them, and the ranged
// change that sends it back.
struct AnswerEdit {
    Position start;
    Position end;
    std::string text;
    std::string change;
};

// Asks for the formatting of `document` (request `id`) and returns its edits by their start, the
// answer's order kept at one start.
std::vector<AnswerEdit> formattingEdits(ServerProcess& server, int id, const std::string& document,
                                        const std::string& settings) {
    server.request(id, "textDocument/formatting", document + R"(,"options":{"tabSize":4,"insertSpaces":true}})");
    std::vector<AnswerEdit> edits;
    server.readUntil(
        [&](const rapidjson::Document& m) {
            if (!isAnswerTo(m, id)) return false;
            if (!m.HasMember("result") || !m["result"].IsArray()) throw std::runtime_error("no formatting");
            for (const auto& edit : m["result"].GetArray()) {
                rapidjson::StringBuffer range;
                rapidjson::Writer<rapidjson::StringBuffer> writer(range);
                edit["range"].Accept(writer);
                const std::string text = edit["newText"].GetString();
                edits.push_back({positionOf(edit["range"]["start"]), positionOf(edit["range"]["end"]), text,
                                 R"({"range":)" + std::string(range.GetString()) + R"(,"text":)" + quoted(text) + "}"});
            }
            return true;
        },
        settings);
    std::stable_sort(edits.begin(), edits.end(),
                     [](const AnswerEdit& a, const AnswerEdit& b) { return a.start < b.start; });
    return edits;
}

// The content changes of one didChange that send `edits` back as Visual Studio Code's client
// does: one change per edit, from the last edit to the first, so that each range holds in the
// text the ones before it left.
std::string rangedChanges(const std::vector<AnswerEdit>& edits) {
    std::string changes;
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
        changes += (changes.empty() ? std::string() : std::string(",")) + edit->change;
    return changes;
}

void BM_LspFormattingApplied(benchmark::State& state) {
    const bench::GeneratedProject project = bench::generateProject(1, static_cast<size_t>(state.range(0)));
    std::string original;
    for (const auto& [path, text] : project.files)
        if (path == "gen/file0.k") original = text;
    const std::string text = misformatted(original) + (state.range(1) != 0 ? "\n" : "");
    const fs::path folder = fs::temp_directory_path() / ("kestro_format_bench_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string file = (folder / "main.k").string();
    std::ofstream(file, std::ios::binary) << text;
    const std::string settings = R"({"root":)" + quoted(file) + "}";
    const std::string uri = fileUri(file);
    const std::string document = R"({"textDocument":{"uri":)" + quoted(uri) + "}";
    size_t lines = 0, editCount = 0;
    for (const char c : text) lines += c == '\n';
    struct Form {
        const char* name;
        bool ranged;
        double milliseconds = 0;
        double reparses = 0;
    };
    std::vector<Form> forms = {{"ranged", true}, {"whole", false}};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (Form& form : forms) {
            ServerProcess server;
            initializeAndWaitForTheAnalysis(server, folder.string(), settings);
            server.notify("textDocument/didOpen", R"({"textDocument":{"uri":)" + quoted(uri) +
                                                      R"(,"languageId":"kestro","version":1,"text":)" + quoted(text) +
                                                      "}}");
            server.readUntil([&](const rapidjson::Document& m) { return isDiagnosticsOf(m, uri); }, settings);
            const std::vector<AnswerEdit> edits = formattingEdits(server, 2, document, settings);
            editCount = edits.size();
            // The text the edits make.
            const std::string formatted = [&] {
                std::string result;
                size_t at = 0;
                for (const AnswerEdit& edit : edits) {
                    const size_t begin = asciiOffset(text, edit.start);
                    result.append(text, at, begin - at);
                    result += edit.text;
                    at = asciiOffset(text, edit.end);
                }
                return result.append(text, at, std::string::npos);
            }();
            const std::string changes = form.ranged ? rangedChanges(edits) : R"({"text":)" + quoted(formatted) + "}";
            // The type of the first method's first argument.
            const size_t name = formatted.find("(int32 amount");
            if (name == std::string::npos) throw std::runtime_error("no type to hover in the formatted text");
            const size_t lineStart = formatted.rfind('\n', name) + 1;
            const std::string hover = document + R"(,"position":{"line":)" +
                                      std::to_string(std::count(formatted.begin(), formatted.begin() + ptrdiff_t(name), '\n')) +
                                      R"(,"character":)" + std::to_string(name + 1 - lineStart) + "}}";
            const auto changeStart = Clock::now();
            server.notify("textDocument/didChange",
                          R"({"textDocument":{"uri":)" + quoted(uri) + R"(,"version":2},"contentChanges":[)" + changes + "]}");
            server.request(3, "textDocument/hover", hover);
            int begun = 0;
            server.readUntil(
                [&](const rapidjson::Document& m) {
                    if (m.HasMember("method") && std::string(m["method"].GetString()) == "$/progress" &&
                        std::string(m["params"]["value"]["kind"].GetString()) == "begin")
                        ++begun;
                    if (!isAnswerTo(m, 3)) return false;
                    if (!m.HasMember("result") || m["result"].IsNull()) throw std::runtime_error("no hover after the edits");
                    return true;
                },
                settings);
            form.milliseconds = millisecondsSince(changeStart);
            form.reparses = begun;
        }
        state.SetIterationTime(millisecondsSince(start) / 1000.0);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["edits"] = static_cast<double>(editCount);
    for (const Form& form : forms) {
        state.counters[std::string(form.name) + "_ms"] = form.milliseconds;
        state.counters[std::string(form.name) + "_reparses"] = form.reparses;
    }
}
// About 1k, 2k, 4k and 8k lines (65 lines per class), each without and with an empty last line.
BENCHMARK(BM_LspFormattingApplied)
    ->ArgsProduct({{15, 31, 62, 123}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// One huge document as an editor opens it: generated code of `state.range(1)` MiB, the start file
// of its folder, whose file on disk is still empty, so that everything from the parse on is timed.
// Two shapes (`state.range(0)`): four-line methods that lost their indentation, and one line that
// holds a list literal of numbers without blanks after the commas. Reports the time from the
// didOpen to the answer of its symbols (`open_to_symbols_ms`) and the peak of the resident set
// up to then (`open_peak_rss_mib`), whether it was analysed (`analysed`: no warning that it is
// too large), then its formatting answer (`edits`, `formatting_ms`) sent back as Visual Studio
// Code's client sends it, up to the answer of its symbols (`formatted_to_symbols_ms`), with the
// peak over that (`formatted_peak_rss_mib`).
std::string hugeDocument(int64_t shape, size_t bytes) {
    std::string text;
    if (shape == 0) {
        for (size_t number = 0;; ++number) {
            const std::string method = "method step" + std::to_string(number) +
                                       "(int32 amount) returns int32\nint32 total = amount * 2\nreturn total + " +
                                       std::to_string(number) + "\nend\n";
            if (text.size() + method.size() > bytes) return text;
            text += method;
        }
    }
    text = "list values = [0";
    for (size_t number = 1;; ++number) {
        const std::string element = "," + std::to_string(number);
        if (text.size() + element.size() + 2 > bytes) return text + "]\n";
        text += element;
    }
}

void BM_LspHugeDocument(benchmark::State& state) {
    const std::string text = hugeDocument(state.range(0), static_cast<size_t>(state.range(1)) << 20);
    const fs::path folder = fs::temp_directory_path() / ("kestro_huge_bench_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string file = (folder / "main.k").string();
    std::ofstream(file, std::ios::binary) << "";
    const std::string settings = R"({"root":)" + quoted(file) + "}";
    const std::string uri = fileUri(file);
    const std::string document = R"({"textDocument":{"uri":)" + quoted(uri) + "}";
    double opened = 0, openPeak = 0, analysed = 0, symbols = 0, editCount = 0, formatting = 0, formatted = 0,
           formattedPeak = 0;
    // Requests the symbols (request `id`) and waits for them; notes whether the document's
    // diagnostics on the way say that it is too large.
    const auto symbolsOf = [&](ServerProcess& server, int id) {
        server.request(id, "textDocument/documentSymbol", document + "}");
        server.readUntil(
            [&](const rapidjson::Document& m) {
                if (isDiagnosticsOf(m, uri)) {
                    for (const auto& diagnostic : m["params"]["diagnostics"].GetArray())
                        if (std::strncmp(diagnostic["message"].GetString(), "File not analysed", 17) == 0) analysed = 0;
                }
                if (!isAnswerTo(m, id)) return false;
                if (!m.HasMember("result")) throw std::runtime_error("no symbols");
                symbols = m["result"].IsArray() ? m["result"].Size() : 0;
                return true;
            },
            settings);
    };
    for (auto _ : state) {
        const auto start = Clock::now();
        ServerProcess server;
        initializeAndWaitForTheAnalysis(server, folder.string(), settings);
        server.resetPeak();
        analysed = 1;
        const auto openStart = Clock::now();
        server.notify("textDocument/didOpen", R"({"textDocument":{"uri":)" + quoted(uri) +
                                                  R"(,"languageId":"kestro","version":1,"text":)" + quoted(text) + "}}");
        symbolsOf(server, 2);
        opened = millisecondsSince(openStart);
        openPeak = server.memory().second;

        const auto formattingStart = Clock::now();
        const std::vector<AnswerEdit> edits = formattingEdits(server, 3, document, settings);
        formatting = millisecondsSince(formattingStart);
        editCount = static_cast<double>(edits.size());
        server.resetPeak();
        const auto changeStart = Clock::now();
        if (!edits.empty())
            server.notify("textDocument/didChange", R"({"textDocument":{"uri":)" + quoted(uri) +
                                                        R"(,"version":2},"contentChanges":[)" + rangedChanges(edits) + "]}");
        symbolsOf(server, 4);
        formatted = millisecondsSince(changeStart);
        formattedPeak = server.memory().second;
        state.SetIterationTime(millisecondsSince(start) / 1000.0);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["analysed"] = analysed;
    state.counters["open_to_symbols_ms"] = opened;
    state.counters["open_peak_rss_mib"] = openPeak;
    state.counters["symbols"] = symbols;
    state.counters["edits"] = editCount;
    state.counters["formatting_ms"] = formatting;
    state.counters["formatted_to_symbols_ms"] = formatted;
    state.counters["formatted_peak_rss_mib"] = formattedPeak;
}
// Methods, then one line, of 1, 2, 4 and 8 MiB.
BENCHMARK(BM_LspHugeDocument)
    ->ArgsProduct({{0, 1}, {1, 2, 4, 8}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A checkout, as `git checkout` makes one in a large project: `changed` of the `files` small files
// (a class and a global method each, 100 a folder, all included by the start file) are written
// anew on disk at once, each global method now taking an argument. The start file, open in the
// editor, calls each changed file's method without one, so that each change is one more error
// there. The server finds the change itself (the client watches nothing). Measures the time from
// the writes until the start file's diagnostics tell every new error (`checkout_to_diagnostics_ms`)
// and the processor time the server spent until it was idle again (`checkout_cpu_ms`), with the
// resident set after the first analysis and after the checkout.
std::string checkoutFile(size_t number, bool changed) {
    const std::string name = std::to_string(number);
    return "define baseobj Item" + name + "\n" +
           "    property int32 size = " + name + "\n" +
           "    method grown(int32 by) returns int32\n" +
           "        return .size + by\n" +
           "    end\n" +
           "end\n" +
           "method lookup" + name + (changed ? "(int32 extra)" : "()") + " returns int32\n" +
           "    return " + (changed ? "extra" : name) + "\n" +
           "end\n";
}

void BM_LspCheckout(benchmark::State& state) {
    const size_t files = static_cast<size_t>(state.range(0));
    const size_t changed = static_cast<size_t>(state.range(1));
    const fs::path folder = fs::temp_directory_path() / ("kestro_checkout_bench_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const auto pathOf = [&](size_t number) {
        return folder / ("part" + std::to_string(number / 100)) / ("item" + std::to_string(number) + ".k");
    };
    // The files changed, spread over the project.
    std::vector<size_t> numbers;
    for (size_t index = 0; index < changed; ++index) numbers.push_back(index * (files / changed));
    std::string start;
    for (size_t number = 0; number < files; ++number) {
        if (number % 100 == 0) fs::create_directories(pathOf(number).parent_path());
        start += "#include \"" + fs::relative(pathOf(number), folder).string() + "\"\n";
    }
    start += "method run()\n    int32 value = 0\n";
    for (const size_t number : numbers) start += "    value = lookup" + std::to_string(number) + "()\n";
    start += "end\n";
    const std::string startFile = (folder / "main.k").string();
    std::ofstream(startFile, std::ios::binary) << start;
    const std::string settings = R"({"root":)" + quoted(startFile) + "}";
    const std::string uri = fileUri(startFile);
    double firstAnalysis = 0, analysedRss = 0, checkout = 0, checkoutCpu = 0, checkoutRss = 0, checkoutPeak = 0;
    for (auto _ : state) {
        for (size_t number = 0; number < files; ++number)
            std::ofstream(pathOf(number), std::ios::binary) << checkoutFile(number, false);
        const auto begin = Clock::now();
        // The default budget leaves some of the 100,000 files out: every file is analysed here.
        ServerProcess server({"--memory-budget", "8192"});
        initializeAndWaitForTheAnalysis(server, folder.string(), settings);
        firstAnalysis = server.settingsAnswered ? millisecondsSince(*server.settingsAnswered) : 0.0;
        server.notify("textDocument/didOpen", R"({"textDocument":{"uri":)" + quoted(uri) +
                                                  R"(,"languageId":"kestro","version":1,"text":)" + quoted(std::as_const(start)) + "}}");
        server.readUntil([&](const rapidjson::Document& m) { return isDiagnosticsOf(m, uri); }, settings);
        analysedRss = server.memory().first;
        // The first analysis's own work settles first, so that the checkout's processor time is its own.
        server.idleFor(std::chrono::seconds(5));
        server.resetPeak();
        const double cpuBefore = server.cpuMilliseconds();
        const auto checkoutStart = Clock::now();
        for (const size_t number : numbers) std::ofstream(pathOf(number), std::ios::binary) << checkoutFile(number, true);
        server.readUntil(
            [&](const rapidjson::Document& m) {
                if (!isDiagnosticsOf(m, uri)) return false;
                size_t errors = 0;
                for (const auto& diagnostic : m["params"]["diagnostics"].GetArray())
                    errors += diagnostic.HasMember("severity") && diagnostic["severity"].GetInt() == 1;
                return errors >= changed;
            },
            settings);
        checkout = millisecondsSince(checkoutStart);
        checkoutPeak = server.memory().second;
        server.idleFor(std::chrono::seconds(5));
        checkoutCpu = server.cpuMilliseconds() - cpuBefore;
        checkoutRss = server.memory().first;
        state.SetIterationTime(millisecondsSince(begin) / 1000.0);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    state.counters["files"] = static_cast<double>(files);
    state.counters["first_analysis_ms"] = firstAnalysis;
    state.counters["analysed_rss_mib"] = analysedRss;
    state.counters["checkout_to_diagnostics_ms"] = checkout;
    state.counters["checkout_cpu_ms"] = checkoutCpu;
    state.counters["checkout_rss_5s_mib"] = checkoutRss;
    state.counters["checkout_peak_rss_mib"] = checkoutPeak;
}
// 100 of 2,000 and of 100,000 files.
BENCHMARK(BM_LspCheckout)
    ->Args({2000, 100})
    ->Args({100000, 100})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
