// The log format: the decorators of the leading fields of a line and Log::setFormat, which
// builds them from format items such as "tf:lp:ll:e:s".
#include "core/log_decorators.h"

#include <cstring>
#include <memory>
#include <string>

#include "core/memory_management.h"

namespace core {
namespace {

// The date and time at which the logger's clock counts from; taken during static
// initialisation beside the clock's own origin.
const DateTime& wallClockOriginValue() {
    static const DateTime origin(DateTime::defaultTimeZone());
    return origin;
}
[[maybe_unused]] const DateTime& g_forceWallClockOrigin = wallClockOriginValue();

// Function names in locations are demangled only when they have the form of a mangled symbol
// (Itanium "_Z", also with an extra leading underscore, or Microsoft "?"): the demangler also
// reads bare type codes, and a script function named "f" or "i" must not turn into a type name.
std::string readableFunctionName(const char* function) {
    const bool mangled = std::strncmp(function, "_Z", 2) == 0 || std::strncmp(function, "__Z", 3) == 0 ||
                         function[0] == '?';
    return mangled ? demangle(function) : std::string(function);
}

// The single-character option that selects a mode, or 0 when the option is anything else.
char singleOption(const String& option) { return option.size() == 1 ? option.data()[0] : 0; }

std::unique_ptr<Log::Decorator> makeDecorator(char letter) {
    switch (letter) {
        case 'h': return std::make_unique<TIDDecorator>();
        case 't': return std::make_unique<TimingDecorator>();
        case 'l': return std::make_unique<ErrLevelDecorator>();
        case 'e': return std::make_unique<EngineFileFunctionLineDecorator>();
        case 's': return std::make_unique<ScriptFileFunctionLineDecorator>();
        default: return nullptr;
    }
}

}  // namespace

void Log::Decorator::configure(const String&) {}

void Log::setFormat(const String& format) {
    std::vector<std::unique_ptr<Decorator>> decorators;
    const std::string text = format.toStdString();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(':', start);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(start, end - start);
        start = end + 1;
        if (item.empty()) continue;
        std::unique_ptr<Decorator> decorator = makeDecorator(item[0]);
        if (!decorator) continue;
        // "t,f" means the same as "tf": one comma may stand between the letter and its option.
        const size_t optionStart = item.size() > 1 && item[1] == ',' ? 2 : 1;
        if (optionStart < item.size()) decorator->configure(String(item.substr(optionStart)));
        decorators.push_back(std::move(decorator));
    }
    setDecorators(std::move(decorators));
}

// ---- TIDDecorator ----

TIDDecorator::BufferBuf::int_type TIDDecorator::BufferBuf::overflow(int_type character) {
    if (traits_type::eq_int_type(character, traits_type::eof())) return traits_type::not_eof(character);
    if (m_line != nullptr) {
        const char byte = traits_type::to_char_type(character);
        m_line->append(&byte, 1);
    }
    return character;
}

std::streamsize TIDDecorator::BufferBuf::xsputn(const char* bytes, std::streamsize count) {
    if (m_line != nullptr && count > 0) m_line->append(bytes, static_cast<size_t>(count));
    return count;
}

TIDDecorator::TIDDecorator() : m_stream(&m_buffer) {}

void TIDDecorator::append(Log::LineBuffer& line, const Log::Entry& entry) {
    if (entry.thread == 0) {
        line.append("{Not-any-thread}", 16);
        return;
    }
    m_buffer.setTarget(&line);
    const std::ios_base::fmtflags saved = m_stream.flags();
    m_stream << std::hex << std::nouppercase << std::noshowbase << entry.thread;
    m_stream.flags(saved);
    m_buffer.setTarget(nullptr);
}

// ---- TimingDecorator ----

const DateTime& TimingDecorator::wallClockOrigin() { return wallClockOriginValue(); }

void TimingDecorator::configure(const String& option) {
    switch (singleOption(option)) {
        case 'f': m_mode = FRACTIONAL; break;
        case 'u': m_mode = MICROSECONDS; break;
        case 'w': m_mode = WALL_CLOCK; break;
        default: m_mode = MILLISECONDS; break;
    }
}

void TimingDecorator::append(Log::LineBuffer& line, const Log::Entry& entry) {
    const unsigned long long time = entry.time;
    switch (m_mode) {
        case FRACTIONAL:
            // Whole and fractional parts from integers: exact, and "." whatever the locale.
            line.appendFormatted("%llu.%03llu", time / 1000, time % 1000);
            break;
        case MICROSECONDS:
            line.appendFormatted("%llu", time);
            break;
        case WALL_CLOCK: {
            const uint64_t ms = time / 1000;
            const uint64_t s = ms / 1000;
            const uint64_t m = s / 60;
            const uint64_t h = m / 60;
            DateTime stamp = wallClockOrigin();
            stamp.addMilliseconds(static_cast<int32_t>(ms % 1000));
            if (s != 0) stamp.addSeconds(static_cast<int32_t>(s % 60));
            if (m != 0) stamp.addMinutes(static_cast<int32_t>(m % 60));
            if (h != 0) stamp.addHours(static_cast<int32_t>(h));
            line.append(stamp.format(DateTime::defaultFormat()).toStdString());
            break;
        }
        default:
            line.appendFormatted("%llu", time / 1000);
            break;
    }
}

// ---- ErrLevelDecorator ----

void ErrLevelDecorator::configure(const String& option) {
    switch (singleOption(option)) {
        case 'p': m_mode = PRODUCER; break;
        case 'l': m_mode = LEVEL; break;
        default: m_mode = PREFIXED_LEVEL; break;
    }
}

void ErrLevelDecorator::append(Log::LineBuffer& line, const Log::Entry& entry) {
    switch (m_mode) {
        case PRODUCER:
            line.appendFormatted("%s", Log::categoryName(entry.category));
            break;
        case LEVEL:
            line.appendFormatted("%s", Log::levelName(entry.level));
            break;
        default:
            line.appendFormatted("%s%s", Log::categoryPrefix(entry.category), Log::levelName(entry.level));
            break;
    }
}

// ---- Locations ----

void FileFunctionLineDecorator::appendLocation(Log::LineBuffer& line, const SourceInfo& location) {
    if (const char* file = location.file.c_str()) line.appendFormatted("%s", file);
    if (location.line != 0) {
        line.appendFormatted(":%llu", static_cast<unsigned long long>(location.line));
        if (location.column != 0) line.appendFormatted(":%llu", static_cast<unsigned long long>(location.column));
    }
    const char* function = location.function.c_str();
    if (function != nullptr && function[0] != 0) line.appendFormatted(" (%s)", readableFunctionName(function).c_str());
}

void EngineFileFunctionLineDecorator::append(Log::LineBuffer& line, const Log::Entry& entry) {
    if (entry.engine != nullptr) appendLocation(line, *entry.engine);
}

void ScriptFileFunctionLineDecorator::append(Log::LineBuffer& line, const Log::Entry& entry) {
    if (entry.script != nullptr) appendLocation(line, *entry.script);
}

}  // namespace core
