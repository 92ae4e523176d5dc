// core::Log: the process-wide logger (levels, categories, once-texts, sinks) and core::SourceInfo.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/string.h"

namespace core {

// A location in the server's own code or in a script.
struct SourceInfo {
    // One text of a location: a static zero-terminated text (kind 0), an owned std::string (1)
    // or a core::String (2).
    struct Text {
        uint32_t kind = 0;
        const char* staticText = "";
        std::string stdText;
        String stringText;

        Text() = default;
        Text(const char* text) : kind(0), staticText(text) {}
        Text(std::string text) : kind(1), stdText(std::move(text)) {}
        Text(String text) : kind(2), stringText(std::move(text)) {}

        // The zero-terminated view; null for an unknown kind.
        const char* c_str() const;
    };

    SourceInfo() = default;
    SourceInfo(Text fileText, uint64_t lineNumber, Text functionText)
        : file(std::move(fileText)), line(lineNumber), function(std::move(functionText)) {}
    SourceInfo(Text fileText, uint64_t lineNumber, uint64_t columnNumber, Text functionText)
        : file(std::move(fileText)), line(lineNumber), column(columnNumber), function(std::move(functionText)) {}

    Text file;
    uint64_t line = 0;
    uint64_t column = 0;
    Text function;
};

class Log {
public:
    enum Level : uint32_t { VERBOSE = 1, DEBUG = 2, INFO = 3, WARNING = 4, ERROR = 5, CRITICAL = 6 };
    enum Category : uint32_t { ENGINE = 0, SCRIPT = 1, COMPILER = 2, JAVASCRIPT = 3, RESOURCE = 4, DEBUGGER = 5 };

    struct Entry {
        uint32_t category = ENGINE;
        uint32_t level = INFO;
        const SourceInfo* engine = nullptr;
        const SourceInfo* script = nullptr;
        uint64_t time = 0;
        uint32_t thread = 0;
    };

    // The text of one line while it is composed: inline storage first, heap after growth.
    class LineBuffer {
    public:
        static constexpr size_t kInlineSize = 262144;

        LineBuffer();
        ~LineBuffer();
        LineBuffer(const LineBuffer&) = delete;
        LineBuffer& operator=(const LineBuffer&) = delete;

        void append(const char* bytes, size_t n);
        void append(const std::string& text) { append(text.data(), text.size()); }
        void appendFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));
        void reset();

        const char* c_str() const { return m_storage; }
        size_t length() const { return m_length; }
        size_t capacity() const { return m_capacity; }
        bool onHeap() const { return m_storage != m_inline; }

    private:
        void grow(size_t required);

        char m_inline[kInlineSize];
        char* m_storage;
        size_t m_capacity;
        size_t m_length;
    };

    // Appends one field of a line (time stamp, level, location, ...) for an entry.
    class Decorator {
    public:
        virtual ~Decorator() = default;
        // Takes the rest of the format item after its letter ("f" of "tf"); ignored by default.
        virtual void configure(const String& option);
        virtual void append(LineBuffer& line, const Entry& entry) = 0;
    };

    // One output: receives each composed line (without a line end of its own).
    class LogSink {
    public:
        virtual ~LogSink() = default;
        virtual void write(uint32_t level, const LineBuffer& line) = 0;
    };

    // Makes the sink of a specification; null when its target cannot be reached (the factory
    // has then said why on standard error, since the logger cannot be used for it).
    using SinkFactory = std::function<std::unique_ptr<LogSink>(const std::string& specification)>;
    using OutputCallback = std::function<void(const std::string& specification, const SinkFactory& factory)>;
    // Writes the frames of the current stack into the buffer; installed by the stack tracer.
    using StackTracer = void (*)(LineBuffer& buffer);
    // Ends the process after a CRITICAL record; replaceable so that tests can observe it.
    using FatalExit = void (*)(int exitCode);

    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    static Log& instance();
    static Log* instancePointer();

    bool log(const Entry& entry, const String& text, bool once);
    bool log(const Entry& entry, const char* text, bool once);
    bool log(const Entry& entry, const std::function<String()>& producer, bool once);
    bool write(const Entry& entry, const std::string& text, bool once);

    // Replaces all outputs. False when a specification has no known form, or names a file or a
    // TCP server that cannot be opened or reached; the other outputs of the list still apply.
    bool setOutputs(const std::vector<std::string>& specifications);
    static bool isValidOutput(const std::string& specification);
    // When the specification has a known form, calls back with it and the factory of its sink
    // and returns true; otherwise returns false.
    static bool resolveOutput(const std::string& specification, const OutputCallback& callback);

    uint32_t setLevel(const String& text);
    // The level a text names (any case, the start of a name will do); VERBOSE for any other text.
    static uint32_t levelFromString(const String& text);
    // Whether a text names a level: not empty, and the start of a level's name in any case.
    static bool isLevelName(const String& text);
    uint32_t minimumLevel() const { return m_minimumLevel.load(std::memory_order_relaxed); }

    // Replaces the decorators by those that the format names ("tf:lp:ll:e:s" and the like).
    void setFormat(const String& format);
    void setDecorators(std::vector<std::unique_ptr<Decorator>> decorators);
    void setMessageBox(bool on);
    void setStackTraces(bool on);
    static void setStackTracer(StackTracer tracer);
    // Gives the function installed before, so that a scope can put it back.
    static FatalExit setFatalExit(FatalExit exitFunction);
    void setSignalContext(const void* context);
    void clearSignalContext();

    // Puts a sink in place directly under the given specification, beside those made from the
    // outputs; used by embedders and tests that need to see the lines.
    void addSink(const std::string& specification, std::unique_ptr<LogSink> sink);
    void removeSink(const std::string& specification);

    uint64_t countOfLevel(uint32_t level) const;

    static uint64_t currentTime();
    static uint32_t currentThreadId();
    static const char* levelName(uint32_t level);
    static const char* categoryName(uint32_t category);
    static const char* categoryPrefix(uint32_t category);

    static void logFormatted(uint32_t category, uint32_t level, const SourceInfo& engine, const SourceInfo& script,
                             const string::Formatter& message, bool once);

private:
    static Entry makeEntry(uint32_t category, uint32_t level, const SourceInfo& engine, const SourceInfo& script);
    friend void logMessage(uint32_t, uint32_t, const SourceInfo&, const SourceInfo&, const String&, bool);

    bool m_messageBox = false;
    bool m_stackTraces = true;
    std::atomic<uint32_t> m_minimumLevel{VERBOSE};
    std::vector<std::unique_ptr<Decorator>> m_decorators;
    std::vector<std::string> m_pendingOutputs;
    // Sinks of pending outputs whose targets were opened when the outputs were set, so that a
    // file or server that cannot be reached makes setOutputs fail.
    std::map<std::string, std::unique_ptr<LogSink>> m_openedSinks;
    std::map<std::string, std::unique_ptr<LogSink>> m_sinks;
    mutable std::recursive_mutex m_lock;
    std::unordered_set<std::string> m_onceTexts;
    std::atomic<uint64_t> m_levelCounts[8] = {};
    const void* m_signalContext = nullptr;
};

void logMessage(uint32_t category, uint32_t level, const SourceInfo& engine, const SourceInfo& script,
                const String& text, bool once);
void logMessage(uint32_t category, uint32_t level, const SourceInfo& engine, const SourceInfo& script,
                const char* text, bool once);

}  // namespace core

// Logs a formatted message from the server's own code; `file` is the source file as the
// value layer names it (for example "src/core/string"), `function` the qualified name.
#define KESTRO_LOG(category, level, file, function, message)                                             \
    ::core::Log::logFormatted((category), (level), ::core::SourceInfo((file), __LINE__, (function)), \
                              ::core::SourceInfo(), (message), false)
