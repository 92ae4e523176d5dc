// The logger core: level filter, once-texts, line composition and hand-over to the sinks.
#include "core/log.h"

#include "core/err.h"

#include <utility>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace core {
namespace {

// Set by the constructor and cleared by the destructor, so it is null before the logger exists and
// after it is gone.
Log* g_instance = nullptr;
Log::StackTracer g_stackTracer = nullptr;
// `_exit` ends the process without running atexit handlers or static destructors.
Log::FatalExit g_fatalExit = [](int code) { ::_exit(code); };

// Indexed by level value, so the order must follow the level constants; entry 0 is a filler, since
// 0 means "no level" in levelNamedBy().
constexpr const char* kLevelNames[] = {"", "VERBOSE", "DEBUG", "INFO", "WARNING", "ERROR", "CRITICAL"};
struct CategoryInfo {
    const char* name;
    const char* prefix;
};
constexpr CategoryInfo kCategories[] = {
    {"ENGINE", ""},          {"SCRIPT", "SCRIPT_"},     {"COMPILER", "COMPILER_"},
    {"JAVASCRIPT", "JAVASCRIPT_"}, {"RESOURCE", "RESOURCE_"}, {"DEBUGGER", "DEBUGGER_"},
};

// One buffer serves the outermost records of all threads; write() touches it only while holding
// m_lock. Being a function-local static, it also works for records logged during static
// initialisation.
Log::LineBuffer& lineBuffer() {
    static Log::LineBuffer buffer;
    return buffer;
}

Log::LineBuffer& stackBuffer() {
    static Log::LineBuffer buffer;
    return buffer;
}

// Force the logger into existence during static initialisation, before main.
[[maybe_unused]] Log& g_forceLogger = Log::instance();

}  // namespace

// The pointer is borrowed from the Text and must not be used after the Text is gone or changed.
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

// Rounds the allocation, terminator included, up to a multiple of 512: required 511 gives 512
// bytes, required 512 gives 1024. The capacity leaves out the terminator, so it is one less than
// the allocation.
void Log::LineBuffer::grow(size_t required) {
    const size_t allocation = ((required + 1 + 511) / 512) * 512;
    if (onHeap()) {
        char* grown = static_cast<char*>(std::realloc(m_storage, allocation));
        // A failed realloc leaves the old block valid and still owned by m_storage, so the buffer
        // stays intact when this throws.
        if (grown == nullptr) throw std::bad_alloc();
        m_storage = grown;
    } else {
        char* heap = static_cast<char*>(std::malloc(allocation));
        if (heap == nullptr) throw std::bad_alloc();
        // The inline array cannot be passed to realloc, so its text is copied by hand, the extra
        // byte being the terminator.
        std::memcpy(heap, m_inline, m_length + 1);
        m_storage = heap;
    }
    m_capacity = allocation - 1;
}

// The bytes must not lie in this buffer, because growing can move the storage before they are
// copied.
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
    // The first vsnprintf uses up `args`, so a second pass needs a copy taken beforehand.
    va_copy(copy, args);
    const int needed = std::vsnprintf(m_storage + m_length, m_capacity - m_length + 1, format, args);
    va_end(args);
    if (needed > 0) {
        // The first pass was cut short but returned the full length. With capacity 1023, length
        // 1000 and 40 characters needed, grow(1040) allocates 1536 bytes and the text is formatted
        // again from the same position.
        if (m_length + static_cast<size_t>(needed) > m_capacity) {
            grow(m_length + static_cast<size_t>(needed));
            std::vsnprintf(m_storage + m_length, m_capacity - m_length + 1, format, copy);
        }
        m_length += static_cast<size_t>(needed);
    }
    // After a formatting error (negative result) the length is unchanged, and this cuts off
    // whatever the failed call left behind.
    m_storage[m_length] = 0;
    va_end(copy);
}

// Gives heap storage back instead of keeping it, so one very long line does not hold its memory
// for later ones.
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
    // Only queued here: write() makes the sink when the first record passes the level filter.
    m_pendingOutputs.push_back("stderr");
}

Log::~Log() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_sinks.clear();
    m_openedSinks.clear();
    m_decorators.clear();
    m_onceTexts.clear();
    if (g_instance == this) g_instance = nullptr;
}

// The constructor sets g_instance, so later calls take the first branch. A Log constructed
// elsewhere beforehand is returned as well, and no second one is made.
Log& Log::instance() {
    if (g_instance != nullptr) return *g_instance;
    static Log logger;
    return logger;
}

// Unlike instance(), creates nothing; callers must handle null.
Log* Log::instancePointer() { return g_instance; }

bool Log::log(const Entry& entry, const String& text, bool once) {
    // Counted before the level filter, so countOfLevel() includes records that no sink receives.
    if (entry.level < 8) m_levelCounts[entry.level].fetch_add(1, std::memory_order_relaxed);
    if (entry.level < minimumLevel()) return false;
    return write(entry, text.toStdString(), once);
}

bool Log::log(const Entry& entry, const char* text, bool once) {
    if (entry.level < 8) m_levelCounts[entry.level].fetch_add(1, std::memory_order_relaxed);
    if (entry.level < minimumLevel()) return false;
    return write(entry, std::string(text != nullptr ? text : ""), once);
}

bool Log::log(const Entry& entry, const std::function<String()>& producer, bool once) {
    if (entry.level < 8) m_levelCounts[entry.level].fetch_add(1, std::memory_order_relaxed);
    if (entry.level < minimumLevel()) return false;
    // The producer runs only for records that pass the filter, which saves building costly texts,
    // and it runs before write() takes the lock.
    return write(entry, producer().toStdString(), once);
}

// The mutex is recursive because a sink or decorator may itself log on this thread while a record
// is being written.
bool Log::write(const Entry& entry, const std::string& text, bool once) {
    std::unique_lock<std::recursive_mutex> guard(m_lock);
    const bool fatal = entry.level >= CRITICAL;
    // The text alone is the key: a repeat with `once` is dropped even if its level or category
    // differs. Texts logged without `once` are not remembered.
    if (once && !m_onceTexts.insert(text).second) return false;

    // The sinks of the outputs set last are made by the first record after that. A sink put in
    // place directly (addSink) does not keep them from being made.
    if (!m_pendingOutputs.empty()) {
        for (const std::string& specification : m_pendingOutputs) {
            // Equal specifications give one sink.
            if (m_sinks.count(specification) != 0) continue;
            // A sink already opened for this specification is taken over rather than made again;
            // those left unclaimed are destroyed by the clear() below.
            auto opened = m_openedSinks.find(specification);
            if (opened != m_openedSinks.end()) {
                m_sinks.emplace(specification, std::move(opened->second));
                continue;
            }
            resolveOutput(specification, [this](const std::string& made, const SinkFactory& factory) {
                // A factory may return null, which adds no sink; emplace keeps a sink already
                // present under the same name.
                if (std::unique_ptr<LogSink> sink = factory(made)) m_sinks.emplace(made, std::move(sink));
            });
        }
        m_pendingOutputs.clear();
        m_openedSinks.clear();
    }
    if (m_sinks.empty()) {
        // Callers of a CRITICAL record (allocation failure, a bad command line) rely on the
        // process ending, whether or not anybody can read the line.
        if (fatal) {
            // An exit function installed through setFatalExit() may return, so the lock is
            // released first and the code after the call must stay valid.
            guard.unlock();
            g_fatalExit(5);
        }
        return false;
    }

    // A record logged while another is being written on this thread (by a sink, say) gets a
    // buffer of its own, so the outer line is not overwritten under it.
    static thread_local int depth = 0;
    // Lowers the depth on every way out of write(), exceptions included; otherwise later records
    // on this thread would count as nested for good.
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
    // Each decorator's output ends with a tab: decorators giving "a" and "b" before the text "x"
    // make "a\tb\tx".
    for (const auto& decorator : m_decorators) {
        decorator->append(line, entry);
        line.append("\t", 1);
    }
    line.append(text);

    // A CRITICAL record of any category gets a trace, an ERROR record only in the ENGINE category.
    if (m_stackTraces && g_stackTracer != nullptr && (fatal || (entry.level == ERROR && entry.category == ENGINE))) {
        LineBuffer& stack = nestedStack ? *nestedStack : stackBuffer();
        stack.reset();
        g_stackTracer(stack);
        // A tracer that yields nothing leaves the line without a heading.
        if (stack.length() > 0) {
            line.append(m_signalContext != nullptr ? std::string("\n\nNon-intrusive stack using signal context:\n")
                                                   : std::string("\n\nNon-intrusive stack:\n"));
            line.append(stack.c_str(), stack.length());
        }
        stack.reset();
    }

    // Tested again because setLevel() on another thread may have raised the minimum since log()
    // checked it. The minimum never exceeds ERROR, so CRITICAL records still pass.
    if (entry.level >= minimumLevel()) {
        for (auto& [specification, sink] : m_sinks) sink->write(entry.level, line);
    }
    // Only once every output has the line, so that nothing is lost while the box waits.
    if (fatal && m_messageBox) showFatalMessageBox(line);
    line.reset();
    if (fatal) {
        guard.unlock();
        g_fatalExit(5);
    }
    return true;
}

namespace {

// The level whose name the text begins, or 0 for none. Both sides lower-cased under the process
// locale, so "Warn" and "WARNING" meet; the empty text begins every name.
uint32_t levelNamedBy(const String& text) {
    // Any beginning of a name will do: "inf" gives INFO, while "warnings" is longer than the name
    // and gives 0.
    const std::string wanted = text.toLower().toStdString();
    for (uint32_t level = Log::VERBOSE; level <= Log::CRITICAL; ++level) {
        const std::string name = String(kLevelNames[level]).toLower().toStdString();
        if (name.compare(0, wanted.size(), wanted) == 0 && wanted.size() <= name.size()) return level;
    }
    return 0;
}

}  // namespace

// Unrecognised text gives VERBOSE, the level that lets most through; isLevelName() tells such text
// from a real name.
uint32_t Log::levelFromString(const String& text) {
    const uint32_t level = levelNamedBy(text);
    return level != 0 ? level : static_cast<uint32_t>(VERBOSE);
}

// Empty text is excluded first, since levelNamedBy() would match it to VERBOSE.
bool Log::isLevelName(const String& text) { return !text.isEmpty() && levelNamedBy(text) != 0; }

uint32_t Log::setLevel(const String& text) {
    const uint32_t level = levelFromString(text);
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The stored minimum is capped at ERROR, so errors cannot be filtered out: "critical" stores
    // ERROR, yet the caller gets CRITICAL back.
    m_minimumLevel.store(level < ERROR ? level : static_cast<uint32_t>(ERROR), std::memory_order_relaxed);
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

// Null turns traces off, as write() checks the pointer before calling it.
void Log::setStackTracer(StackTracer tracer) { g_stackTracer = tracer; }

// Returns the previous function so that the caller can put it back.
Log::FatalExit Log::setFatalExit(FatalExit exitFunction) { return std::exchange(g_fatalExit, exitFunction); }

void Log::setSignalContext(const void* context) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // write() only tests this pointer for null, to choose the heading above the stack trace.
    m_signalContext = context;
}

void Log::clearSignalContext() { setSignalContext(nullptr); }

void Log::addSink(const std::string& specification, std::unique_ptr<LogSink> sink) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Replaces and destroys a sink already under this specification. The new one must not be null,
    // since write() calls every sink without a check.
    m_sinks[specification] = std::move(sink);
}

void Log::removeSink(const std::string& specification) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_sinks.erase(specification);
}

uint64_t Log::countOfLevel(uint32_t level) const {
    return level < 8 ? m_levelCounts[level].load(std::memory_order_relaxed) : 0;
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
    // The entry keeps only the addresses, so both SourceInfo objects must outlive it.
    entry.engine = &engine;
    entry.script = &script;
    entry.time = currentTime();
    // Taken here, so makeEntry() has to run on the thread that logs.
    entry.thread = currentThreadId();
    return entry;
}

void Log::logFormatted(uint32_t category, uint32_t level, const SourceInfo& engine, const SourceInfo& script,
                       const string::Formatter& message, bool once) {
    const Entry entry = makeEntry(category, level, engine, script);
    // The message is formatted before log() applies the level filter, so a suppressed record still
    // costs the formatting.
    const String text = message.toString();
    if (Log* logger = instancePointer()) logger->log(entry, text, once);
}

void logMessage(uint32_t category, uint32_t level, const SourceInfo& engine, const SourceInfo& script,
                const String& text, bool once) {
    const Log::Entry entry = Log::makeEntry(category, level, engine, script);
    // With no logger, before its construction or after its destruction, the message is silently
    // dropped.
    if (Log* logger = Log::instancePointer()) logger->log(entry, text, once);
}

void logMessage(uint32_t category, uint32_t level, const SourceInfo& engine, const SourceInfo& script,
                const char* text, bool once) {
    logMessage(category, level, engine, script, String(text), once);
}

}  // namespace core
