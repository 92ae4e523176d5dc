// core::DateTime: a moment in a time zone, held as one shared ICU Gregorian calendar.
#pragma once

#include <cstdint>
#include <memory>

#include <unicode/utypes.h>

#include "core/string.h"

U_NAMESPACE_BEGIN
class GregorianCalendar;
U_NAMESPACE_END

namespace core {

// Copies share the calendar; every change first gives the DateTime a private clone, so a change
// is never seen through another copy. An empty DateTime (no calendar) is invalid. Nothing here
// throws: ICU failures are logged as warnings and leave an invalid or unchanged value.
class DateTime {
public:
    // Invalid.
    DateTime() = default;
    // The current time in the zone with that ID; an ID that ICU does not know gives ICU's
    // fallback zone (Etc/Unknown).
    explicit DateTime(const String& timeZoneId);

    DateTime(const DateTime&) = default;
    DateTime(DateTime&&) noexcept = default;
    DateTime& operator=(const DateTime&) = default;
    DateTime& operator=(DateTime&&) noexcept = default;
    ~DateTime() = default;

    bool isValid() const { return m_calendar != nullptr; }
    void clear() { m_calendar.reset(); }
    // Replaces the calendar by one for the current time in the default zone; null on failure
    // (the DateTime is then invalid).
    icu::GregorianCalendar* reset();

    // Two invalid values are equal; otherwise the instants are compared, not the zones.
    bool operator==(const DateTime& other) const;
    // False when either value is invalid.
    bool operator<(const DateTime& other) const;

    // Adds the amount to an ICU calendar field (UCalendarDateFields); `fieldName` names the
    // field in messages. An invalid DateTime first becomes the current time in the default zone.
    void addField(int32_t field, const char* fieldName, int32_t amount);
    void addHours(int32_t amount);
    void addMinutes(int32_t amount);
    void addSeconds(int32_t amount);
    void addMilliseconds(int32_t amount);

    // The text of the moment in its own zone, by an ICU date pattern; empty for an invalid value.
    String format(const String& pattern) const;
    // "uuuu-MM-dd HH:mm:ss.SSS xxxxx VV".
    static const String& defaultFormat();
    // Reads the text by the pattern in the given zone; fields the pattern lacks keep today's
    // date at midnight. Invalid when the text does not match.
    static DateTime parse(const String& pattern, const String& text, const String& timeZoneId);
    // The ID of the process's default time zone.
    static String defaultTimeZone();

private:
    // Makes the calendar private before a change: a new one for an invalid value, a clone for a
    // shared one. Null when that fails; `status` then holds the reason if it was not logged.
    icu::GregorianCalendar* writableCalendar(UErrorCode& status);
    void setField(int32_t field, int32_t value);

    std::shared_ptr<icu::GregorianCalendar> m_calendar;
};

}  // namespace core
