// Calendar time on ICU: construction in a zone, comparison, field arithmetic, text by pattern.
#include "core/datetime.h"
#include "core/log_source.h"

#include <mutex>

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "core/log.h"

namespace core {
namespace {

KESTRO_LOG_SOURCE(kSourceFile);

static_assert(UCAL_HOUR_OF_DAY == 11 && UCAL_MINUTE == 12 && UCAL_SECOND == 13 && UCAL_MILLISECOND == 14,
              "the time-of-day field numbers are ICU's");

icu::UnicodeString toUnicode(const String& text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

String toUtf8(const icu::UnicodeString& text) {
    std::string bytes;
    text.toUTF8String(bytes);
    return String(std::move(bytes));
}

// A calendar for the current time in the zone with that ID, in the default locale; empty with
// the failure in `status`.
std::shared_ptr<icu::GregorianCalendar> makeCalendar(const String& timeZoneId, UErrorCode& status) {
    // The calendar adopts the zone, also when its construction fails (or the zone is null).
    auto calendar =
        std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone(toUnicode(timeZoneId)), status);
    if (U_FAILURE(status)) return {};
    return std::shared_ptr<icu::GregorianCalendar>(std::move(calendar));
}

// One ICU format object shared by every caller. Each call applies its own pattern to it, so it is
// only used under its lock. Nothing may be logged while the lock is held: the logger's time
// stamps are formatted through the same object.
struct SharedDateFormat {
    std::mutex lock;
    std::unique_ptr<icu::SimpleDateFormat> object;

    // The object, made on first use; after a failed creation the next call tries again.
    icu::SimpleDateFormat* get(UErrorCode& status) {
        if (!object) {
            auto created = std::make_unique<icu::SimpleDateFormat>(status);
            if (U_FAILURE(status)) return nullptr;
            object = std::move(created);
        }
        return object.get();
    }
};

// Never destroyed, so that records logged while the process ends can still be time-stamped.
SharedDateFormat& formatObject() {
    static SharedDateFormat* const shared = new SharedDateFormat;
    return *shared;
}

SharedDateFormat& parseObject() {
    static SharedDateFormat* const shared = new SharedDateFormat;
    return *shared;
}

struct TimeField {
    int32_t field;
    const char* name;
};
constexpr TimeField kHourOfDay{UCAL_HOUR_OF_DAY, "hour of day"};
constexpr TimeField kMinute{UCAL_MINUTE, "minute"};
constexpr TimeField kSecond{UCAL_SECOND, "second"};
constexpr TimeField kMillisecond{UCAL_MILLISECOND, "millisecond"};

}  // namespace

DateTime::DateTime(const String& timeZoneId) {
    UErrorCode status = U_ZERO_ERROR;
    m_calendar = makeCalendar(timeZoneId, status);
    if (U_FAILURE(status)) {
        KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, "core::DateTime::DateTime",
                   String("Cannot create datetime: %1").arg(u_errorName(status)));
    }
}

icu::GregorianCalendar* DateTime::reset() {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(status);
    if (U_FAILURE(status)) {
        m_calendar.reset();
        KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, "core::DateTime::reset",
                   String("Cannot create datetime: %1").arg(u_errorName(status)));
        return nullptr;
    }
    m_calendar = std::move(calendar);
    return m_calendar.get();
}

bool DateTime::operator==(const DateTime& other) const {
    if (!m_calendar || !other.m_calendar) return !m_calendar && !other.m_calendar;
    UErrorCode status = U_ZERO_ERROR;
    const bool equal = m_calendar->equals(*other.m_calendar, status);
    if (U_FAILURE(status)) {
        KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, "core::DateTime::operator ==",
                   String("Cannot compare datetimes: %1").arg(u_errorName(status)));
        return false;
    }
    return equal;
}

bool DateTime::operator<(const DateTime& other) const {
    if (!m_calendar || !other.m_calendar) return false;
    UErrorCode status = U_ZERO_ERROR;
    const bool before = m_calendar->before(*other.m_calendar, status);
    if (U_FAILURE(status)) {
        KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, "core::DateTime::operator <",
                   String("Cannot compare datetimes: %1").arg(u_errorName(status)));
        return false;
    }
    return before;
}

icu::GregorianCalendar* DateTime::writableCalendar(UErrorCode& status) {
    if (!m_calendar) return reset();
    if (m_calendar.use_count() > 1) {
        std::shared_ptr<icu::GregorianCalendar> own(m_calendar->clone());
        if (!own) {
            status = U_MEMORY_ALLOCATION_ERROR;
            return nullptr;
        }
        m_calendar = std::move(own);
    }
    return m_calendar.get();
}

void DateTime::addField(int32_t field, const char* fieldName, int32_t amount) {
    UErrorCode status = U_ZERO_ERROR;
    // ICU reads the field array without a bounds check, so a field number out of range is
    // refused here before the calendar is touched.
    if (field < 0 || field >= UCAL_FIELD_COUNT) {
        status = U_ILLEGAL_ARGUMENT_ERROR;
    } else if (icu::GregorianCalendar* calendar = writableCalendar(status)) {
        const auto icuField = static_cast<UCalendarDateFields>(field);
        // Reading a field makes the calendar compute its fields before the addition.
        calendar->get(icuField, status);
        calendar->add(icuField, amount, status);
    }
    if (U_FAILURE(status)) {
        KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, "core::DateTime::addField",
                   String("Cannot add field '%1': %2").arg(fieldName).arg(u_errorName(status)));
    }
}

void DateTime::addHours(int32_t amount) { addField(kHourOfDay.field, kHourOfDay.name, amount); }
void DateTime::addMinutes(int32_t amount) { addField(kMinute.field, kMinute.name, amount); }
void DateTime::addSeconds(int32_t amount) { addField(kSecond.field, kSecond.name, amount); }
void DateTime::addMilliseconds(int32_t amount) { addField(kMillisecond.field, kMillisecond.name, amount); }

void DateTime::setField(int32_t field, int32_t value) {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar* calendar = writableCalendar(status);
    if (!calendar) return;
    const auto icuField = static_cast<UCalendarDateFields>(field);
    calendar->get(icuField, status);
    calendar->set(icuField, value);
}

String DateTime::format(const String& pattern) const {
    if (!m_calendar) return String();
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text;
    {
        SharedDateFormat& shared = formatObject();
        std::lock_guard<std::mutex> guard(shared.lock);
        if (icu::SimpleDateFormat* formatter = shared.get(status)) {
            formatter->applyPattern(toUnicode(pattern));
            icu::FieldPosition position;
            // Zone fields come from the calendar's own zone.
            formatter->format(*m_calendar, text, position);
        }
    }
    if (U_FAILURE(status)) {
        KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, "core::DateTime::format",
                   String("Cannot format datetime: %1").arg(u_errorName(status)));
        return String();
    }
    return toUtf8(text);
}

const String& DateTime::defaultFormat() {
    // Never destroyed, like the format objects, for records logged while the process ends.
    static const String* const pattern = new String("uuuu-MM-dd HH:mm:ss.SSS xxxxx VV");
    return *pattern;
}

DateTime DateTime::parse(const String& pattern, const String& text, const String& timeZoneId) {
    DateTime result;
    UErrorCode status = U_ZERO_ERROR;
    result.m_calendar = makeCalendar(timeZoneId, status);
    if (result.m_calendar) {
        // Today's date at midnight in that zone: the values of the fields the pattern lacks.
        for (const TimeField& timeField : {kHourOfDay, kMinute, kSecond, kMillisecond})
            result.setField(timeField.field, 0);

        bool matched = false;
        {
            SharedDateFormat& shared = parseObject();
            std::lock_guard<std::mutex> guard(shared.lock);
            if (icu::SimpleDateFormat* parser = shared.get(status)) {
                parser->applyPattern(toUnicode(pattern));
                icu::ParsePosition position(0);
                parser->parse(toUnicode(text), *result.m_calendar, position);
                matched = position.getErrorIndex() < 0;
            }
        }
        // Settles the instant while the calendar is still private to this call, so that later
        // readers of shared copies never make ICU recompute it.
        if (matched) result.m_calendar->getTime(status);
        if (!matched || U_FAILURE(status)) result.clear();
    }
    if (U_FAILURE(status)) {
        KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, "core::DateTime::parse",
                   String("Cannot parse datetime: %1").arg(u_errorName(status)));
    }
    return result;
}

String DateTime::defaultTimeZone() {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    if (!zone) return String();
    icu::UnicodeString id;
    zone->getID(id);
    return toUtf8(id);
}

}  // namespace core
