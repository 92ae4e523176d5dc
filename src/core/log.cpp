// The logger core: level filter, once-texts, line composition and hand-over to the sinks.
#include "core/log.h"

#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace core {
namespace {

Log* g_instance = nullptr;
Log::StackTracer g_stackTracer = nullptr;
Log::FatalExit g_fatalExit = [](int code) { ::_exit(code); };

const std::chrono::steady_clock::time_point g_clockOrigin = std::chrono::steady_clock::now();

constexpr const char* kLevelNames[] = {"", "VERBOSE", "DEBUG", "INFO", "WARNING", "ERROR", "CRITICAL"};
struct CategoryInfo {
    const char* name;
    const char* prefix;
};
constexpr CategoryInfo kCategories[] = {
    {"ENGINE", ""},          {"SCRIPT", "SCRIPT_"},     {"COMPILER", "COMPILER_"},
    {"JAVASCRIPT", "JAVASCRIPT_"}, {"RESOURCE", "RESOURCE_"}, {"DEBUGGER", "DEBUGGER_"},
};

Log::LineBuffer& lineBuffer() {
    static Log::LineBuffer buffer;
    return buffer;
}

Log::LineBuffer& stackBuffer() {
    static Log::LineBuffer buffer;
    return buffer;
}

// Writes each line to standard error, whole, with its own line end.
class StderrSink final : public Log::LogSink {
public:
    void write(uint32_t, const Log::LineBuffer& line) override {
        std::string text(line.c_str(), line.length());
        text += '\n';
        const char* p = text.data();
        size_t left = text.size();
        while (left > 0) {
            const ssize_t n = ::write(STDERR_FILENO, p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
};

struct OutputForm {
    const char* name;
    Log::SinkFactory factory;
};

const std::vector<OutputForm>& outputForms() {
    static const std::vector<OutputForm> forms = {
        {"stderr", [](const std::string&) { return std::make_unique<StderrSink>(); }},
    };
    return forms;
}

// Force the logger into existence during static initialisation, before main.
[[maybe_unused]] Log& g_forceLogger = Log::instance();

}  // namespace

const char* SourceInfo::Text::c_str() const {
    switch (kind) {
        case 0: return staticText;
        case 1: return stdText.c_str();
        case 2: return stringText.data();
        default: return nullptr;
    }
}

// ---- LineBuffer ----

Log::LineBuffer::LineBuffer() : m_storage(m_inline), m_capacity(kInlineSize - 1), m_length(0) { m_inline[0] = 0; }

Log::LineBuffer::~LineBuffer() {
    if (onHeap()) std::free(m_storage);
}

void Log::LineBuffer::grow(size_t required) {
    const size_t allocation = ((required + 1 + 511) / 512) * 512;
    if (onHeap()) {
        char* grown = static_cast<char*>(std::realloc(m_storage, allocation));
        if (grown == nullptr) throw std::bad_alloc();
        m_storage = grown;
    } else {
        char* heap = static_cast<char*>(std::malloc(allocation));
        if (heap == nullptr) throw std::bad_alloc();
        std::memcpy(heap, m_inline, m_length + 1);
        m_storage = heap;
    }
    m_capacity = allocation - 1;
}

void Log::LineBuffer::append(const char* bytes, size_t n) {
    if (m_length + n > m_capacity) grow(m_length + n);
    std::memcpy(m_storage + m_length, bytes, n);
    m_length += n;
    m_storage[m_length] = 0;
}

void Log::LineBuffer::appendFormatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(m_storage + m_length, m_capacity - m_length + 1, format, args);
    va_end(args);
    if (needed > 0) {
        if (m_length + static_cast<size_t>(needed) > m_capacity) {
            grow(m_length + static_cast<size_t>(needed));
            std::vsnprintf(m_storage + m_length, m_capacity - m_length + 1, format, copy);
        }
        m_length += static_cast<size_t>(needed);
    }
    m_storage[m_length] = 0;
    va_end(copy);
}

void Log::LineBuffer::reset() {
    if (onHeap()) std::free(m_storage);
    m_storage = m_inline;
    m_capacity = kInlineSize - 1;
    m_length = 0;
    m_inline[0] = 0;
}

// ---- Log ----

Log::Log() {
    if (g_instance != nullptr) throw std::runtime_error("Multiple instances of a singleton created");
    g_instance = this;
    m_pendingOutputs.push_back("stderr");
}

Log::~Log() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_sinks.clear();
    m_decorators.clear();
    m_onceTexts.clear();
    if (g_instance == this) g_instance = nullptr;
}

Log& Log::instance() {
    if (g_instance != nullptr) return *g_instance;
    static Log logger;
    return logger;
}

Log* Log::instancePointer() { return g_instance; }

bool Log::log(const Entry& entry, const String& text, bool once) {
    if (entry.level < 8) m_levelCounts[entry.level].fetch_add(1, std::memory_order_relaxed);
    if (entry.level < m_minimumLevel) return false;
    return write(entry, text.toStdString(), once);
}

bool Log::log(const Entry& entry, const char* text, bool once) {
    if (entry.level < 8) m_levelCounts[entry.level].fetch_add(1, std::memory_order_relaxed);
    if (entry.level < m_minimumLevel) return false;
    return write(entry, std::string(text != nullptr ? text : ""), once);
}

bool Log::log(const Entry& entry, const std::function<String()>& producer, bool once) {
    if (entry.level < 8) m_levelCounts[entry.level].fetch_add(1, std::memory_order_relaxed);
    if (entry.level < m_minimumLevel) return false;
    return write(entry, producer().toStdString(), once);
}

bool Log::write(const Entry& entry, const std::string& text, bool once) {
    std::unique_lock<std::recursive_mutex> guard(m_lock);
    const bool fatal = entry.level >= CRITICAL;
    if (once && !m_onceTexts.insert(text).second) return false;

    if (m_sinks.empty()) {
        for (const std::string& specification : m_pendingOutputs) {
            if (SinkFactory factory = resolveOutput(specification)) {
                std::unique_ptr<LogSink> sink = factory(specification);
                if (sink) m_sinks.emplace(specification, std::move(sink));
            }
        }
        m_pendingOutputs.clear();
        if (m_sinks.empty()) {
            // Callers of a CRITICAL record (allocation failure, a bad command line) rely on the
            // process ending, whether or not anybody can read the line.
            if (fatal) {
                guard.unlock();
                g_fatalExit(5);
            }
            return false;
        }
    }

    // A record logged while another is being written on this thread (by a sink, say) gets a
    // buffer of its own, so the outer line is not overwritten under it.
    static thread_local int depth = 0;
    struct DepthGuard {
        int& d;
        explicit DepthGuard(int& value) : d(value) { ++d; }
        ~DepthGuard() { --d; }
    } depthGuard(depth);
    std::unique_ptr<LineBuffer> nestedLine;
    std::unique_ptr<LineBuffer> nestedStack;
    if (depth > 1) {
        nestedLine = std::make_unique<LineBuffer>();
        nestedStack = std::make_unique<LineBuffer>();
    }
    LineBuffer& line = nestedLine ? *nestedLine : lineBuffer();
    line.reset();
    for (const auto& decorator : m_decorators) {
        decorator->append(line, entry);
        line.append("\t", 1);
    }
    line.append(text);

    if (m_stackTraces && g_stackTracer != nullptr && (fatal || (entry.level == ERROR && entry.category == ENGINE))) {
        LineBuffer& stack = nestedStack ? *nestedStack : stackBuffer();
        stack.reset();
        g_stackTracer(stack);
        if (stack.length() > 0) {
            line.append(m_signalContext != nullptr ? std::string("\n\nNon-intrusive stack using signal context:\n")
                                                   : std::string("\n\nNon-intrusive stack:\n"));
            line.append(stack.c_str(), stack.length());
        }
        stack.reset();
    }

    if (entry.level >= m_minimumLevel) {
        for (auto& [specification, sink] : m_sinks) sink->write(entry.level, line);
    }
    // A message box for CRITICAL records has no counterpart in a console process here; the
    // line has already reached every output.
    line.reset();
    if (fatal) {
        guard.unlock();
        g_fatalExit(5);
    }
    return true;
}

bool Log::setOutputs(const std::vector<std::string>& specifications) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_sinks.clear();
    m_pendingOutputs.clear();
    bool allKnown = true;
    for (const std::string& specification : specifications) {
        if (isValidOutput(specification)) {
            m_pendingOutputs.push_back(specification);
        } else {
            allKnown = false;
        }
    }
    return allKnown;
}

bool Log::isValidOutput(const std::string& specification) { return static_cast<bool>(resolveOutput(specification)); }

Log::SinkFactory Log::resolveOutput(const std::string& specification) {
    for (const OutputForm& form : outputForms()) {
        if (specification == form.name) return form.factory;
    }
    return {};
}

uint32_t Log::levelFromString(const String& text) {
    // Both sides lower-cased under the process locale, so "Warn" and "WARNING" meet.
    const std::string wanted = text.toLower().toStdString();
    for (uint32_t level = VERBOSE; level <= CRITICAL; ++level) {
        const std::string name = String(kLevelNames[level]).toLower().toStdString();
        if (name.compare(0, wanted.size(), wanted) == 0 && wanted.size() <= name.size()) return level;
    }
    return VERBOSE;
}

uint32_t Log::setLevel(const String& text) {
    const uint32_t level = levelFromString(text);
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_minimumLevel = level < ERROR ? level : static_cast<uint32_t>(ERROR);
    return level;
}

void Log::setDecorators(std::vector<std::unique_ptr<Decorator>> decorators) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_decorators = std::move(decorators);
}

void Log::setMessageBox(bool on) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_messageBox = on;
}

void Log::setStackTraces(bool on) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_stackTraces = on;
}

void Log::setStackTracer(StackTracer tracer) { g_stackTracer = tracer; }

void Log::setFatalExit(FatalExit exitFunction) { g_fatalExit = exitFunction; }

void Log::setSignalContext(const void* context) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_signalContext = context;
}

void Log::clearSignalContext() { setSignalContext(nullptr); }

void Log::addSink(const std::string& specification, std::unique_ptr<LogSink> sink) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_sinks[specification] = std::move(sink);
}

void Log::removeSink(const std::string& specification) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_sinks.erase(specification);
}

uint64_t Log::countOfLevel(uint32_t level) const {
    return level < 8 ? m_levelCounts[level].load(std::memory_order_relaxed) : 0;
}

uint64_t Log::currentTime() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - g_clockOrigin)
            .count());
}

const char* Log::levelName(uint32_t level) { return level >= VERBOSE && level <= CRITICAL ? kLevelNames[level] : ""; }

const char* Log::categoryName(uint32_t category) { return category <= DEBUGGER ? kCategories[category].name : ""; }

const char* Log::categoryPrefix(uint32_t category) {
    return category <= DEBUGGER ? kCategories[category].prefix : "";
}

Log::Entry Log::makeEntry(uint32_t category, uint32_t level, const SourceInfo& engine, const SourceInfo& script) {
    Entry entry;
    entry.category = category;
    entry.level = level;
    entry.engine = &engine;
    entry.script = &script;
    entry.time = currentTime();
    entry.thread = currentThreadId();
    return entry;
}

void Log::logFormatted(uint32_t category, uint32_t level, const SourceInfo& engine, const SourceInfo& script,
                       const string::Formatter& message, bool once) {
    const Entry entry = makeEntry(category, level, engine, script);
    const String text = message.toString();
    if (Log* logger = instancePointer()) logger->log(entry, text, once);
}

void logMessage(uint32_t category, uint32_t level, const SourceInfo& engine, const SourceInfo& script,
                const String& text, bool once) {
    const Log::Entry entry = Log::makeEntry(category, level, engine, script);
    if (Log* logger = Log::instancePointer()) logger->log(entry, text, once);
}

void logMessage(uint32_t category, uint32_t level, const SourceInfo& engine, const SourceInfo& script,
                const char* text, bool once) {
    logMessage(category, level, engine, script, String(text), once);
}

}  // namespace core
