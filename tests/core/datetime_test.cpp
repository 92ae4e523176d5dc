// Tests of calendar time: zones, comparison, field arithmetic, formatting and parsing.
#include "core/datetime.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <unicode/timezone.h>

#include "common/log_capture.h"
#include "common/param_name.h"

using core::DateTime;
using core::String;

namespace {

// Names no zone, so the zone passed beside the text decides which instant is meant.
const String kWallClock("uuuu-MM-dd HH:mm:ss.SSS");

// The moment with that wall-clock time in the zone.
DateTime at(const char* wallClock, const char* zone) {
    // The text must fill the whole pattern, milliseconds included. Otherwise parse returns an
    // invalid value, which is why several tests assert isValid() before going on.
    return DateTime::parse(kWallClock, String(wallClock), String(zone));
}

// An invalid value gives an empty string here, so comparing with a full text also fails for a
// value that was never set.
std::string text(const DateTime& value, const String& pattern = DateTime::defaultFormat()) {
    return value.format(pattern).toStdString();
}

// Restores ICU's default zone (UTC in this test program) when a test has changed it.
class DefaultZoneGuard {
public:
    // ICU takes ownership of the zone passed in, so nothing is deleted here. A destructor does the
    // work because a failed ASSERT leaves the test early, and a changed default would then reach
    // later tests.
    ~DefaultZoneGuard() { icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC")); }
};

TEST(DateTime, SameInstantInTwoZonesIsEqualAndALaterOneGreater) {
    testing_support::LogCapture capture;
    const DateTime utc = at("2024-03-01 12:05:09.042", "UTC");
    // Berlin is one hour ahead of UTC on this date, so 13:05 there is the same instant as 12:05 in
    // UTC.
    const DateTime berlin = at("2024-03-01 13:05:09.042", "Europe/Berlin");
    ASSERT_TRUE(utc.isValid());
    ASSERT_TRUE(berlin.isValid());
    EXPECT_TRUE(utc == berlin);
    EXPECT_FALSE(utc < berlin);
    EXPECT_FALSE(berlin < utc);

    DateTime later = berlin;
    // One millisecond is the smallest step the class offers, so this checks that comparison does
    // not round.
    later.addMilliseconds(1);
    EXPECT_FALSE(later == utc);
    EXPECT_TRUE(utc < later);
    EXPECT_FALSE(later < utc);
    // Comparing valid values must not log anything.
    EXPECT_EQ(capture.count(), 0u);
}

TEST(DateTime, ZonesAreNotComparedButInstantsAre) {
    // Built from a zone alone, the value holds the current time in that zone.
    const DateTime now(String("UTC"));
    DateTime copy = now;
    EXPECT_TRUE(copy == now);
    copy.addHours(-1);
    EXPECT_TRUE(copy < now);
    EXPECT_FALSE(now < copy);
}

// One moment told three ways: wall clock in the zone, wall clock in UTC, and the default text with
// offset and zone name.
struct ZoneCase {
    const char* zone;
    const char* wallClock;
    const char* utcWallClock;
    const char* formatted;
};

class DateTimeZoneFormat : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(DateTimeZoneFormat, DefaultPatternShowsOffsetAndZoneId) {
    const ZoneCase& c = GetParam();
    const DateTime local = at(c.wallClock, c.zone);
    ASSERT_TRUE(local.isValid());
    EXPECT_EQ(text(local), c.formatted);
    // Checks the offset through a second route, comparing instants instead of text. The check
    // after it passes "UTC" as the zone, yet the zone written in the text has to win.
    EXPECT_TRUE(local == at(c.utcWallClock, "UTC"));
    // The default text reads back as the same instant, whatever the zone of the reader.
    EXPECT_TRUE(DateTime::parse(DateTime::defaultFormat(), String(c.formatted), String("UTC")) == local);
}

// The rows cover a winter and a summer offset for one zone, an offset that is not a whole number
// of hours, a change of year and a year with a leading zero. Midnight of 1 July in Berlin is 22:00
// of 30 June in UTC, since summer time puts it two hours ahead.
INSTANTIATE_TEST_SUITE_P(
    Zones, DateTimeZoneFormat,
    ::testing::Values(
        ZoneCase{"Europe/Berlin", "2024-03-01 13:05:09.042", "2024-03-01 12:05:09.042",
                 "2024-03-01 13:05:09.042 +01:00 Europe/Berlin"},
        ZoneCase{"Europe/Berlin", "2024-07-01 00:00:00.000", "2024-06-30 22:00:00.000",
                 "2024-07-01 00:00:00.000 +02:00 Europe/Berlin"},
        ZoneCase{"UTC", "0987-01-02 03:04:05.006", "0987-01-02 03:04:05.006", "0987-01-02 03:04:05.006 +00:00 UTC"},
        ZoneCase{"America/New_York", "2024-12-31 19:30:00.999", "2025-01-01 00:30:00.999",
                 "2024-12-31 19:30:00.999 -05:00 America/New_York"},
        ZoneCase{"Asia/Kolkata", "2024-02-29 05:30:00.000", "2024-02-29 00:00:00.000",
                 "2024-02-29 05:30:00.000 +05:30 Asia/Kolkata"}),
    testing_support::NameBy(&ZoneCase::zone, &ZoneCase::wallClock));

TEST(DateTime, UnknownZoneGivesIcuFallbackZone) {
    testing_support::LogCapture capture;
    // ICU answers an unknown name with its "Etc/Unknown" zone at offset zero instead of failing. A
    // misspelt zone therefore yields a valid value and no log record, so isValid() does not reveal
    // it.
    const DateTime value(String("Nowhere/Atlantis"));
    ASSERT_TRUE(value.isValid());
    EXPECT_EQ(text(value, String("VV xxxxx")), "Etc/Unknown +00:00");
    EXPECT_EQ(capture.count(), 0u);
}

TEST(DateTime, InvalidValuesCompareEqualAndUnordered) {
    const DateTime a;
    const DateTime b;
    const DateTime valid(String("UTC"));
    EXPECT_FALSE(a.isValid());
    EXPECT_TRUE(a == b);
    // An invalid value is neither less nor greater than anything. Code that looks only at "<" sees
    // an invalid and a valid value as equivalent; equality is what tells them apart.
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(a == valid);
    EXPECT_FALSE(valid == a);
    EXPECT_FALSE(a < valid);
    EXPECT_FALSE(valid < a);
}

TEST(DateTime, FormattingAnInvalidValueGivesEmptyText) {
    DateTime cleared(String("UTC"));
    cleared.clear();
    EXPECT_FALSE(cleared.isValid());
    // Covers a value that never had a time and one that lost it through clear(). Even a pattern
    // made only of literal text must give nothing for them.
    for (const DateTime& value : {DateTime(), cleared}) {
        for (const char* pattern : {"uuuu-MM-dd HH:mm:ss.SSS xxxxx VV", "'literal'", ""})
            EXPECT_TRUE(value.format(String(pattern)).isEmpty()) << pattern;
    }
}

TEST(DateTime, FormatUsesTheGivenPatternEachCall) {
    const DateTime value = at("2024-03-01 13:05:09.042", "Europe/Berlin");
    EXPECT_EQ(text(value, String("dd.MM.uuuu")), "01.03.2024");
    // Letters in single quotes are copied as they stand, so this "h" is text and not an hour
    // field.
    EXPECT_EQ(text(value, String("HH 'h' mm")), "13 h 05");
    // Going back to the default pattern shows that the custom ones above did not stick.
    EXPECT_EQ(text(value), "2024-03-01 13:05:09.042 +01:00 Europe/Berlin");
}

TEST(DateTime, ParseDateOnlyGivesMidnightInTheZone) {
    // Time fields missing from the pattern come out as zero, not as the current time.
    const DateTime value = DateTime::parse(String("uuuu-MM-dd"), String("2024-03-01"), String("Europe/Berlin"));
    ASSERT_TRUE(value.isValid());
    EXPECT_EQ(text(value), "2024-03-01 00:00:00.000 +01:00 Europe/Berlin");
}

TEST(DateTime, ParseTimeOnlyGivesTodayAtThatTime) {
    const String day("uuuu-MM-dd");
    // The day is read before and after the parse because midnight in Tokyo may pass in between;
    // the parsed date has to match one of the two.
    const std::string before = text(DateTime(String("Asia/Tokyo")), day);
    const DateTime value = DateTime::parse(String("HH:mm"), String("13:07"), String("Asia/Tokyo"));
    const std::string after = text(DateTime(String("Asia/Tokyo")), day);
    ASSERT_TRUE(value.isValid());
    // Seconds and milliseconds, which the pattern lacks, are zero here as well, while the date
    // comes from the current day.
    EXPECT_EQ(text(value, String("HH:mm:ss.SSS VV")), "13:07:00.000 Asia/Tokyo");
    const std::string date = text(value, day);
    EXPECT_TRUE(date == before || date == after) << date;
}

TEST(DateTime, ParseLeavesTextAfterTheMatchAlone) {
    // Parsing ends where the pattern is satisfied, so success does not mean that the whole text
    // was used. A caller that needs that must check it separately.
    const DateTime value = DateTime::parse(String("uuuu-MM-dd"), String("2024-03-01 and more"), String("UTC"));
    ASSERT_TRUE(value.isValid());
    EXPECT_EQ(text(value), "2024-03-01 00:00:00.000 +00:00 UTC");
}

struct MismatchCase {
    const char* pattern;
    const char* text;
};

class DateTimeParseMismatch : public ::testing::TestWithParam<MismatchCase> {};

TEST_P(DateTimeParseMismatch, GivesInvalidWithoutLogRecord) {
    // Text that does not fit is an ordinary result, reported through isValid() alone, so the log
    // must stay empty.
    testing_support::LogCapture capture;
    const DateTime value = DateTime::parse(String(GetParam().pattern), String(GetParam().text), String("UTC"));
    EXPECT_FALSE(value.isValid());
    EXPECT_EQ(capture.count(), 0u);
}

// The last row has a correct date but ends before the time and zone that the pattern still asks
// for, so a partial match counts as a failure.
INSTANTIATE_TEST_SUITE_P(Texts, DateTimeParseMismatch,
                         ::testing::Values(MismatchCase{"uuuu-MM-dd", "yesterday"}, MismatchCase{"uuuu-MM-dd", ""},
                                           MismatchCase{"uuuu-MM-dd", "2024-xx-01"},
                                           MismatchCase{"HH:mm", "ab:07"},
                                           MismatchCase{"uuuu-MM-dd HH:mm:ss.SSS xxxxx VV", "2024-03-01"}),
                         testing_support::NameBy(&MismatchCase::pattern, &MismatchCase::text));

TEST(DateTime, AddingToACopyLeavesTheOriginal) {
    const DateTime original = at("2024-03-01 23:59:59.000", "UTC");
    DateTime copy = original;
    // 1500 ms from 23:59:59.000 carries into the next day, to 00:00:00.500. The original must not
    // move with it, so a copy may not share changeable state.
    copy.addMilliseconds(1500);
    EXPECT_EQ(text(original), "2024-03-01 23:59:59.000 +00:00 UTC");
    EXPECT_EQ(text(copy), "2024-03-02 00:00:00.500 +00:00 UTC");
    EXPECT_TRUE(original < copy);
}

struct AddCase {
    const char* zone;
    const char* start;
    // A pointer to a member function lets one table and one test body serve the four add methods.
    void (DateTime::*add)(int32_t);
    int32_t amount;
    const char* result;
};

class DateTimeAdd : public ::testing::TestWithParam<AddCase> {};

TEST_P(DateTimeAdd, MovesTheInstant) {
    const AddCase& c = GetParam();
    DateTime value = at(c.start, c.zone);
    ASSERT_TRUE(value.isValid());
    (value.*c.add)(c.amount);
    EXPECT_EQ(text(value), c.result);
}

// From 23:00 on 28 February 2024, 25 hours run through the leap day and end at midnight on 1
// March. In Berlin, 01:30 plus one hour lands on 03:30, because the clock jumps from 02:00 to
// 03:00 that night. Adding 0 must change neither time nor offset.
INSTANTIATE_TEST_SUITE_P(
    Fields, DateTimeAdd,
    ::testing::Values(
        AddCase{"UTC", "2024-02-28 23:00:00.000", &DateTime::addHours, 25, "2024-03-01 00:00:00.000 +00:00 UTC"},
        AddCase{"UTC", "2024-01-01 00:00:00.000", &DateTime::addMinutes, -1, "2023-12-31 23:59:00.000 +00:00 UTC"},
        AddCase{"UTC", "2024-01-01 00:00:00.000", &DateTime::addSeconds, 86400, "2024-01-02 00:00:00.000 +00:00 UTC"},
        AddCase{"UTC", "2024-01-01 00:00:00.000", &DateTime::addMilliseconds, -1,
                "2023-12-31 23:59:59.999 +00:00 UTC"},
        // Across the start of summer time an hour of the instant is added, not of the wall clock.
        AddCase{"Europe/Berlin", "2024-03-31 01:30:00.000", &DateTime::addHours, 1,
                "2024-03-31 03:30:00.000 +02:00 Europe/Berlin"},
        AddCase{"Europe/Berlin", "2024-03-31 01:30:00.000", &DateTime::addMinutes, 0,
                "2024-03-31 01:30:00.000 +01:00 Europe/Berlin"}),
    testing_support::NameBy(&AddCase::zone,
                            [](const AddCase& c) {
                                // A member pointer has no readable text of its own, so it is
                                // turned into a word for the test name.
                                return c.add == &DateTime::addHours     ? "hours"
                                       : c.add == &DateTime::addMinutes ? "minutes"
                                       : c.add == &DateTime::addSeconds ? "seconds"
                                                                        : "milliseconds";
                            },
                            &AddCase::amount));

TEST(DateTime, AddingToAnInvalidValueStartsFromNowInTheDefaultZone) {
    // The values on either side bracket the moment at which addHours() reads the clock. After the
    // same hour is added to both, the result must lie between them, limits included.
    DateTime before(String("UTC"));
    DateTime value;
    value.addHours(1);
    DateTime after(String("UTC"));
    ASSERT_TRUE(value.isValid());
    before.addHours(1);
    after.addHours(1);
    EXPECT_FALSE(value < before);
    EXPECT_FALSE(after < value);
    // The zone comes from the process default, as no zone was ever given to this value.
    EXPECT_EQ(text(value, String("VV")), "UTC");
}

TEST(DateTime, ResetTakesTheCurrentDefaultZone) {
    // Declared before the default is changed, so that leaving the test at any point restores it.
    DefaultZoneGuard restore;
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Asia/Tokyo"));
    EXPECT_EQ(DateTime::defaultTimeZone().toStdString(), "Asia/Tokyo");
    DateTime value = at("2024-03-01 00:00:00.000", "UTC");
    // Checks two things: reset() returns a non-null pointer, and the value drops its UTC zone for
    // the current default, Tokyo.
    ASSERT_NE(value.reset(), nullptr);
    EXPECT_EQ(text(value, String("VV xxxxx")), "Asia/Tokyo +09:00");
}

// Holds only while the test program runs with UTC as its default, so a test that changes the
// default has to restore it.
TEST(DateTime, DefaultZoneIsTheProcessDefault) { EXPECT_EQ(DateTime::defaultTimeZone().toStdString(), "UTC"); }

// The field is a plain number, so values outside ICU's range can be passed; the name serves the
// log message.
struct BadFieldCase {
    int32_t field;
    const char* name;
    const char* message;
};

class DateTimeBadField : public ::testing::TestWithParam<BadFieldCase> {};

TEST_P(DateTimeBadField, IsLoggedAndLeavesTheValue) {
    const BadFieldCase& c = GetParam();
    testing_support::LogCapture capture;
    DateTime value = at("2024-03-01 12:00:00.000", "UTC");
    const DateTime copy = value;
    value.addField(c.field, c.name, 5);
    EXPECT_EQ(capture.texts(), std::vector<std::string>{c.message});
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, core::Log::WARNING);
    EXPECT_EQ(text(value), "2024-03-01 12:00:00.000 +00:00 UTC");
    // Checks the instant besides the text, so a refused field may not shift the value at all.
    EXPECT_TRUE(value == copy);

    // A refused field number does not bring an invalid value to life either.
    DateTime invalid;
    // Restricted to numbers outside ICU's range. The zone offset is a real field that is refused
    // only when it is added to, and what an invalid value becomes in that case is not asserted
    // here.
    if (c.field < 0 || c.field >= UCAL_FIELD_COUNT) {
        invalid.addField(c.field, c.name, 5);
        EXPECT_FALSE(invalid.isValid());
    }
}

// UCAL_FIELD_COUNT is one past the last field and -1 is one before the first, so both edges of the
// range are covered, besides a number far outside it.
INSTANTIATE_TEST_SUITE_P(
    Fields, DateTimeBadField,
    ::testing::Values(BadFieldCase{UCAL_ZONE_OFFSET, "zone offset", "Cannot add field 'zone offset': U_ILLEGAL_ARGUMENT_ERROR"},
                      BadFieldCase{-1, "minus one", "Cannot add field 'minus one': U_ILLEGAL_ARGUMENT_ERROR"},
                      BadFieldCase{UCAL_FIELD_COUNT, "count", "Cannot add field 'count': U_ILLEGAL_ARGUMENT_ERROR"},
                      BadFieldCase{1000000, "huge", "Cannot add field 'huge': U_ILLEGAL_ARGUMENT_ERROR"}),
    testing_support::NameBy(&BadFieldCase::name));

// The shared format and parse objects take a new pattern on every call; concurrent callers
// with different patterns must still each get the text of their own pattern.
TEST(DateTime, ConcurrentFormatAndParseKeepTheirPatterns) {
    const DateTime value = at("2024-03-01 13:05:09.042", "Europe/Berlin");
    constexpr int kThreads = 6;
    constexpr int kRounds = 300;
    // Sized up front, with one element for each thread, so threads write to separate integers and
    // need no lock.
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop variable changes while threads
        // run. The other captures are references to locals, which stay alive because the threads
        // are joined before the function ends.
        threads.emplace_back([&, t] {
            // Each thread formats its own copy, as the logger does.
            DateTime mine = value;
            // Adding 0 leaves the instant alone but still runs the modifying path on this thread's
            // copy.
            mine.addMilliseconds(0);
            for (int i = 0; i < kRounds; ++i) {
                // Even threads format and odd ones parse, each switching between two patterns in
                // every round, so a pattern left by another thread would give a wrong text or
                // instant.
                if (t % 2 == 0) {
                    if (mine.format(String("dd.MM.uuuu")).toStdString() != "01.03.2024") ++failures[t];
                    if (mine.format(DateTime::defaultFormat()).toStdString() !=
                        "2024-03-01 13:05:09.042 +01:00 Europe/Berlin")
                        ++failures[t];
                } else {
                    const DateTime parsed =
                        DateTime::parse(String("dd.MM.uuuu HH:mm"), String("01.03.2024 13:05"), String("UTC"));
                    // The pattern has no seconds, so they must read as zero. The wall-clock text
                    // alone is compared, without the zone.
                    if (!parsed.isValid() || parsed.format(kWallClock).toStdString() != "2024-03-01 13:05:00.000")
                        ++failures[t];
                    // 12:05:09.042 in UTC is the instant of the Berlin value, which every thread
                    // may read because it is const.
                    if (!(DateTime::parse(kWallClock, String("2024-03-01 12:05:09.042"), String("UTC")) == value))
                        ++failures[t];
                }
            }
        });
    }
    // Joining first makes the threads' counts visible here, and the checks then run on the main
    // thread.
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
