// A log sink that keeps every line it receives, so tests can assert on WARNING records.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/log.h"

namespace testing_support {

struct CapturedLine {
    uint32_t level;
    std::string text;
};

class CapturingSink final : public core::Log::LogSink {
public:
    void write(uint32_t level, const core::Log::LineBuffer& line) override {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_lines.push_back({level, std::string(line.c_str(), line.length())});
    }
    std::vector<CapturedLine> lines() const {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_lines;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<CapturedLine> m_lines;
};

// Routes the logger to a capturing sink (and nowhere else) for the life of the object.
class LogCapture {
public:
    LogCapture() {
        core::Log::instance().setOutputs({});
        auto sink = std::make_unique<CapturingSink>();
        m_sink = sink.get();
        core::Log::instance().addSink("capture", std::move(sink));
    }
    ~LogCapture() { core::Log::instance().setOutputs({"stderr"}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<CapturedLine> lines() const { return m_sink->lines(); }
    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const auto& line : m_sink->lines()) result.push_back(line.text);
        return result;
    }
    size_t count() const { return m_sink->lines().size(); }

private:
    CapturingSink* m_sink;
};

// Writes where each record comes from in front of its text, as
// "<engine file>|<engine function>|<engine column>|<CATEGORY>|<script file>".
class LocationDecorator final : public core::Log::Decorator {
public:
    void append(core::Log::LineBuffer& line, const core::Log::Entry& entry) override {
        line.append(std::string(entry.engine->file.c_str()) + "|" + entry.engine->function.c_str() + "|" +
                    std::to_string(entry.engine->column) + "|" + core::Log::categoryName(entry.category) + "|" +
                    entry.script->file.c_str());
    }
};

// The prefix that a LocatedLogCapture puts before the text of a value-layer WARNING record
// (column 0, category ENGINE, no script location), followed by the decorator's tab.
inline std::string engineLocation(const std::string& file, const std::string& function) {
    return file + "|" + function + "|0|ENGINE|\t";
}

// A LogCapture whose lines carry their source locations (see LocationDecorator).
class LocatedLogCapture {
public:
    LocatedLogCapture() {
        std::vector<std::unique_ptr<core::Log::Decorator>> decorators;
        decorators.push_back(std::make_unique<LocationDecorator>());
        core::Log::instance().setDecorators(std::move(decorators));
    }
    ~LocatedLogCapture() { core::Log::instance().setDecorators({}); }
    LocatedLogCapture(const LocatedLogCapture&) = delete;
    LocatedLogCapture& operator=(const LocatedLogCapture&) = delete;

    std::vector<CapturedLine> lines() const { return m_capture.lines(); }
    std::vector<std::string> texts() const { return m_capture.texts(); }
    size_t count() const { return m_capture.count(); }

private:
    LogCapture m_capture;
};

}  // namespace testing_support
