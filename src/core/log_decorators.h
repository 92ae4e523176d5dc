// The decorators that write the leading fields of a log line (thread id, time stamp, producer
// and level, source locations), as Log::setFormat makes them from the log format.
#pragma once

#include <cstdint>
#include <ostream>
#include <streambuf>

#include "core/datetime.h"
#include "core/log.h"

namespace core {

// The logging thread's id in lower-case hexadecimal; "{Not-any-thread}" for thread id 0.
class TIDDecorator final : public Log::Decorator {
public:
    // A stream buffer that appends whatever the stream writes to a line buffer.
    class BufferBuf final : public std::basic_streambuf<char> {
    public:
        void setTarget(Log::LineBuffer* line) { m_line = line; }

    protected:
        int_type overflow(int_type character) override;
        std::streamsize xsputn(const char* bytes, std::streamsize count) override;

    private:
        Log::LineBuffer* m_line = nullptr;
    };

    TIDDecorator();
    void append(Log::LineBuffer& line, const Log::Entry& entry) override;

private:
    BufferBuf m_buffer;
    std::ostream m_stream;
};

// The record's time stamp: whole milliseconds (mode 0), milliseconds with three decimals
// (option "f", mode 1), microseconds ("u", 2) or the wall-clock date and time ("w", 3).
class TimingDecorator final : public Log::Decorator {
public:
    enum Mode : uint32_t { MILLISECONDS = 0, FRACTIONAL = 1, MICROSECONDS = 2, WALL_CLOCK = 3 };

    void configure(const String& option) override;
    void append(Log::LineBuffer& line, const Log::Entry& entry) override;
    uint32_t mode() const { return m_mode; }

    // The date and time at which the process's clock started; wall-clock stamps count from it.
    static const DateTime& wallClockOrigin();

private:
    uint32_t m_mode = MILLISECONDS;
};

// The category prefix and level name ("COMPILER_ERROR", mode 0), the category name alone
// (option "p", mode 1) or the level name alone ("l", mode 2).
class ErrLevelDecorator final : public Log::Decorator {
public:
    enum Mode : uint32_t { PREFIXED_LEVEL = 0, PRODUCER = 1, LEVEL = 2 };

    void configure(const String& option) override;
    void append(Log::LineBuffer& line, const Log::Entry& entry) override;
    uint32_t mode() const { return m_mode; }

private:
    uint32_t m_mode = PREFIXED_LEVEL;
};

// Writes a location as "file:line:column (function)", leaving out what it does not have.
class FileFunctionLineDecorator : public Log::Decorator {
protected:
    static void appendLocation(Log::LineBuffer& line, const SourceInfo& location);
};

// The location in the server's own code that logged the record.
class EngineFileFunctionLineDecorator final : public FileFunctionLineDecorator {
public:
    void append(Log::LineBuffer& line, const Log::Entry& entry) override;
};

// The script location that the record is about.
class ScriptFileFunctionLineDecorator final : public FileFunctionLineDecorator {
public:
    void append(Log::LineBuffer& line, const Log::Entry& entry) override;
};

}  // namespace core
