// Tests of the log format: the decorators that setFormat makes and the fields they write, and
// the clock that stamps records.
#include "core/log_decorators.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

#include "common/log_capture.h"
#include "common/param_name.h"

using core::Log;
using core::SourceInfo;
using core::String;

namespace {

// The defaults feed the expected lines below. A time of 1234567 microseconds is 1234 whole
// milliseconds or 1234.567 with the fraction, and thread 4660 is 1234 in hexadecimal, so "t" and
// "h" happen to write the same digits.
struct Record {
    uint32_t category = Log::SCRIPT;
    uint32_t level = Log::WARNING;
    uint64_t time = 1234567;
    uint32_t thread = 4660;
    SourceInfo engine{"src/core/log", 12, 3, "core::Log::write"};
    SourceInfo script{"a.k", 7, 0, "run"};
};

// Logs the message with the given format and returns the line that reached the outputs.
std::string lineOf(const char* format, const Record& record, const char* message = "msg") {
    // Must exist before the message is logged, because the text is read back from it.
    testing_support::LogCapture capture;
    // The format belongs to the one shared logger, so it is set just for this line and emptied
    // again after logging.
    Log::instance().setFormat(String(format));
    Log::Entry entry;
    entry.category = record.category;
    entry.level = record.level;
    // The entry only points to the locations; the record has to live until log returns.
    entry.engine = &record.engine;
    entry.script = &record.script;
    entry.time = record.time;
    entry.thread = record.thread;
    Log::instance().log(entry, message, false);
    Log::instance().setFormat(String());
    const std::vector<std::string> texts = capture.texts();
    // Any number of lines other than one becomes a text such as "<0 lines>", which matches no
    // expected line and shows the count in the failure.
    return texts.size() == 1 ? texts[0] : "<" + std::to_string(texts.size()) + " lines>";
}

struct FormatCase {
    const char* format;
    const char* line;
};

class LogFormatLine : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LogFormatLine, ComposesTheFieldsInOrder) {
    EXPECT_EQ(lineOf(GetParam().format, Record()), GetParam().line) << "format \"" << GetParam().format << "\"";
}

// Colons separate the items of a format. The first letter picks the decorator and the rest, after
// an optional comma, is its option. Each field is followed by a tab, then comes the message. An
// option that is not one known letter falls back to the default, so "tfx" writes the same as "t";
// "e" and "s" ignore theirs.
INSTANTIATE_TEST_SUITE_P(
    Table, LogFormatLine,
    ::testing::Values(
        FormatCase{"", "msg"},
        // Unknown letters make nothing; only the time stamp is left.
        FormatCase{"x:t", "1234\tmsg"},
        FormatCase{"t", "1234\tmsg"}, FormatCase{"tq", "1234\tmsg"}, FormatCase{"tfx", "1234\tmsg"},
        FormatCase{"tu", "1234567\tmsg"}, FormatCase{"tf", "1234.567\tmsg"}, FormatCase{"t,f", "1234.567\tmsg"},
        FormatCase{"t,", "1234\tmsg"},
        FormatCase{"l", "SCRIPT_WARNING\tmsg"}, FormatCase{"lp", "SCRIPT\tmsg"}, FormatCase{"ll", "WARNING\tmsg"},
        FormatCase{"lpp", "SCRIPT_WARNING\tmsg"}, FormatCase{"l,l", "WARNING\tmsg"},
        FormatCase{"h", "1234\tmsg"}, FormatCase{"hx", "1234\tmsg"},
        FormatCase{"e", "src/core/log:12:3 (core::Log::write)\tmsg"}, FormatCase{"s", "a.k:7 (run)\tmsg"},
        FormatCase{"eq:s,x", "src/core/log:12:3 (core::Log::write)\ta.k:7 (run)\tmsg"},
        // Empty items are skipped; upper-case letters name nothing.
        FormatCase{"::ll::", "WARNING\tmsg"}, FormatCase{"H:T:L", "msg"},
        FormatCase{"ll:ll", "WARNING\tWARNING\tmsg"},
        FormatCase{"tf:lp:ll:e:s",
                   "1234.567\tSCRIPT\tWARNING\tsrc/core/log:12:3 (core::Log::write)\ta.k:7 (run)\tmsg"},
        FormatCase{"h:tu:l:e:s",
                   "1234\t1234567\tSCRIPT_WARNING\tsrc/core/log:12:3 (core::Log::write)\ta.k:7 (run)\tmsg"}),
    testing_support::NameBy(&FormatCase::format));

// Plain "l" leaves out the category for ENGINE alone, giving "ERROR", while "lp" still names it.
// COMPILER keeps its prefix.
TEST(LogFormat, LevelOfEngineRecordsHasNoPrefix) {
    Record record;
    record.category = Log::ENGINE;
    record.level = Log::ERROR;
    EXPECT_EQ(lineOf("l:lp:ll", record), "ERROR\tENGINE\tERROR\tmsg");
    record.category = Log::COMPILER;
    EXPECT_EQ(lineOf("l", record), "COMPILER_ERROR\tmsg");
}

TEST(LogFormat, NumbersOutsideTheTablesWriteEmptyTexts) {
    // Levels above CRITICAL end the process when logged, so the decorators are called directly.
    const SourceInfo none;
    Log::Entry entry;
    entry.engine = &none;
    entry.script = &none;
    // 17 and 9 have no name in the tables, so the lookups must check the range before they index.
    entry.category = 17;
    entry.level = 9;
    // The three options select the three modes: category with level, category alone, level alone.
    for (const char* option : {"", "p", "l"}) {
        core::ErrLevelDecorator decorator;
        decorator.configure(String(option));
        // A new buffer in each round, so the length counts only what this one append wrote.
        auto line = std::make_unique<Log::LineBuffer>();
        decorator.append(*line, entry);
        EXPECT_EQ(line->length(), 0u) << option;
    }
}

struct ThreadCase {
    uint32_t thread;
    const char* text;
};

class LogThreadId : public ::testing::TestWithParam<ThreadCase> {};

TEST_P(LogThreadId, LowerCaseHexadecimal) {
    Record record;
    record.thread = GetParam().thread;
    EXPECT_EQ(lineOf("h", record), std::string(GetParam().text) + "\tmsg");
}

// The id is written without padding or prefix: 10 is "a". Zero is not printed as a number but as a
// text of its own, and the largest value shows that all 32 bits are treated as unsigned.
INSTANTIATE_TEST_SUITE_P(Table, LogThreadId,
                         ::testing::Values(ThreadCase{0, "{Not-any-thread}"}, ThreadCase{4660, "1234"},
                                           ThreadCase{0xABCDEF, "abcdef"}, ThreadCase{0xFFFFFFFFu, "ffffffff"},
                                           ThreadCase{10, "a"}),
                         testing_support::NameBy(&ThreadCase::thread));

TEST(LogThreadId, HexadecimalDoesNotLeakIntoLaterNumbers) {
    // The same decorator writes two lines; the time stamp after it stays decimal.
    testing_support::LogCapture capture;
    Log::instance().setFormat(String("h:tu"));
    const SourceInfo none;
    Log::Entry entry;
    entry.engine = &none;
    entry.script = &none;
    // 255 in both fields tells the bases apart: "ff" as the thread, "255" as the time.
    entry.thread = 255;
    entry.time = 255;
    Log::instance().log(entry, "one", false);
    // Only the thread changes, so the second line reads "10" for 16 while the time stays 255.
    entry.thread = 16;
    Log::instance().log(entry, "two", false);
    Log::instance().setFormat(String());
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"ff\t255\tone", "10\t255\ttwo"}));
}

struct LocationCase {
    SourceInfo location;
    const char* text;
};

class LogLocation : public ::testing::TestWithParam<LocationCase> {};

TEST_P(LogLocation, FileLineColumnFunction) {
    Record record;
    record.engine = GetParam().location;
    EXPECT_EQ(lineOf("e", record), std::string(GetParam().text) + "\tmsg");
}

// A missing part takes its punctuation with it: no line drops the column too, no function drops
// the brackets. Only names with a mangling prefix (_Z, __Z or ?) are decoded. Without that check a
// demangler could read "f" as float and "i" as int.
INSTANTIATE_TEST_SUITE_P(
    Table, LogLocation,
    ::testing::Values(LocationCase{SourceInfo("a.k", 12, 3, "run"), "a.k:12:3 (run)"},
                      // Without a line the column is not written either.
                      LocationCase{SourceInfo("a.k", 0, 3, "run"), "a.k (run)"},
                      LocationCase{SourceInfo("a.k", 12, 0, ""), "a.k:12"},
                      LocationCase{SourceInfo(std::string("b.k"), 5, String("go")), "b.k:5 (go)"},
                      LocationCase{SourceInfo(), ""},
                      // Mangled names are written readable.
                      LocationCase{SourceInfo("src/core/string", 40, "_ZN4core6String3getEj"),
                                   "src/core/string:40 (core::String::get(unsigned int))"},
                      LocationCase{SourceInfo("x", 1, "__ZN4core6String3getEj"), "x:1 (core::String::get(unsigned int))"},
                      LocationCase{SourceInfo("x", 1, "?run@@YAXXZ"), "x:1 (void __cdecl run(void))"},
                      // Script functions whose names read like type codes keep their names.
                      LocationCase{SourceInfo("a.k", 2, "f"), "a.k:2 (f)"},
                      LocationCase{SourceInfo("a.k", 3, "i"), "a.k:3 (i)"},
                      LocationCase{SourceInfo("a.k", 4, "N4core6StringE"), "a.k:4 (N4core6StringE)"}),
    testing_support::NameBy(&LocationCase::text));

TEST(LogLocation, ScriptDecoratorWritesTheScriptLocation) {
    Record record;
    // An empty location still has its place in the line: the field is empty but its tab is
    // written, so the line starts with a tab and later columns do not shift.
    record.script = SourceInfo();
    EXPECT_EQ(lineOf("s:e", record), "\tsrc/core/log:12:3 (core::Log::write)\tmsg");
}

TEST(LogWallClock, CountsFromTheOriginWithCalendarCarries) {
    const core::DateTime& origin = core::TimingDecorator::wallClockOrigin();
    // Everything below is computed from the origin, so an invalid one ends the test here.
    ASSERT_TRUE(origin.isValid());
    Record record;
    record.time = 90061500000ull;  // 25 hours, 1 minute, 1.5 seconds
    // addMilliseconds changes its object, so the sum is made on a copy and the origin stays
    // available for comparison.
    core::DateTime expected = origin;
    // The same span in milliseconds: 90061500000 microseconds divided by 1000.
    expected.addMilliseconds(90061500);
    const std::string stamp = expected.format(core::DateTime::defaultFormat()).toStdString();
    EXPECT_EQ(lineOf("tw", record), stamp + "\tmsg");
    EXPECT_EQ(lineOf("t,w", record), stamp + "\tmsg");
    // More than 24 hours must change the day of the month, which shows that the carry goes past
    // the hours.
    EXPECT_NE(expected.format(String("dd")), origin.format(String("dd")));
    // Checks the shape apart from the value: date, time with three decimals, offset from UTC and a
    // zone name without spaces.
    EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} [+-]\d\d:\d\d \S+)")))
        << stamp;
    // The origin itself is never moved by a stamp.
    record.time = 0;
    // At time 0 the stamp is the origin itself; had the earlier stamp been added to the shared
    // object, this would be 25 hours late.
    EXPECT_EQ(lineOf("tw", record), origin.format(core::DateTime::defaultFormat()).toStdString() + "\tmsg");
}

TEST(LogFormat, ConfigureSelectsModesOnlyForSingleLetters) {
    struct ModeCase {
        const char* option;
        uint32_t timing;
        uint32_t level;
    };
    // Each option goes to both decorators, and a letter known to one means the default mode 0 to
    // the other: "l" gives level mode 2 but timing mode 0. Two letters, upper case and an empty
    // option give 0 in both.
    const ModeCase cases[] = {{"f", 1, 0}, {"u", 2, 0}, {"w", 3, 0}, {"p", 0, 1}, {"l", 0, 2},
                              {"ff", 0, 0}, {"F", 0, 0}, {"", 0, 0}, {"x", 0, 0}};
    for (const ModeCase& c : cases) {
        core::TimingDecorator timing;
        core::ErrLevelDecorator level;
        timing.configure(String(c.option));
        level.configure(String(c.option));
        EXPECT_EQ(timing.mode(), c.timing) << c.option;
        EXPECT_EQ(level.mode(), c.level) << c.option;
    }
    // A later option replaces an earlier mode.
    core::TimingDecorator timing;
    // "u" sets mode 2, and the unknown "q" then puts back 0 rather than keeping the 2.
    timing.configure(String("u"));
    timing.configure(String("q"));
    EXPECT_EQ(timing.mode(), 0u);
}

TEST(LogClock, MicrosecondsSinceTheOrigin) {
    const uint64_t before = Log::currentTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const uint64_t after = Log::currentTime();
    // sleep_for does not return early, so at least 20000 microseconds pass. A clock in
    // milliseconds would give about 20 and fail here; one in nanoseconds would reach 20000000 and
    // fail the next check. The wide upper limit leaves room for a busy machine.
    EXPECT_GE(after - before, 20000u);
    EXPECT_LT(after - before, 20000000u);
}

TEST(LogClock, RecordsCarryTimeAndThreadOfTheCaller) {
    testing_support::LogCapture capture;
    Log::instance().setFormat(String("h:tu"));
    // The two readings enclose the log call, so the stamp made inside it has to lie between them.
    const uint64_t before = Log::currentTime();
    KESTRO_LOG(Log::ENGINE, Log::INFO, "src/core/log", "core::Log::write", String("stamped %1").arg(1));
    const uint64_t after = Log::currentTime();
    Log::instance().setFormat(String());
    ASSERT_EQ(capture.count(), 1u);
    const std::string line = capture.texts()[0];
    char expectedThread[16];
    // The kernel's thread id in lower-case hexadecimal, the same form as the "h" field.
    std::snprintf(expectedThread, sizeof expectedThread, "%x", static_cast<unsigned>(::syscall(SYS_gettid)));
    const size_t tab = line.find('\t');
    // Without a tab the positions used below would be meaningless, so the test stops here.
    ASSERT_NE(tab, std::string::npos);
    EXPECT_EQ(line.substr(0, tab), expectedThread);
    // stoull stops at the tab that ends the time field, so the message after it does no harm.
    const uint64_t stamp = std::stoull(line.substr(tab + 1));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    EXPECT_EQ(line.substr(line.rfind('\t') + 1), "stamped 1");
}

}  // namespace
