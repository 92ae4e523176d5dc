// The declaration of the built-in value type `datetime`: a moment in a time zone with its
// calendar fields, locale-aware formatting and parsing, field changes and distances, the methods
// that those replaced, and the operators and conversions, in registration order.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/values/value_members.h"

namespace type_library {
namespace {

// Describes the script type datetime purely as constant data: there is no function body here, only
// strings, rows and one descriptor built at compile time. Documentation strings come first because
// the rows below refer to them by name. The type's own method rows are then joined with shared
// rows for operators and conversions, and kDatetime ties the constants, the joined methods, the
// class text and the memory layout together. The one-element span at the end hands that descriptor
// to the rest of the program, so anything added here becomes visible only once it is reachable
// from kDatetime.
constexpr const char kFormatPatternDoc[] =
    "Converts the datetime to string using the specified pattern.\n"
    "\n"
    "All unquoted ASCII letters of a pattern are pattern letters; the letters and their meanings are those\n"
    "of the date field symbol table of the Unicode Locale Data Markup Language\n"
    "(`UTS #35 <https://unicode.org/reports/tr35/tr35-dates.html#Date_Field_Symbol_Table>`_), see also\n"
    "`Formatting Dates and Times <https://unicode-org.github.io/icu/userguide/format_parse/datetime/>`_.\n"
    "Actual values depend on CLDR and may change.\n"
    "\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| Symbol | Meaning                      | Pattern    | Example                        |\n"
    "+========+==============================+============+================================+\n"
    "| G      | era designator               | G          | AD                             |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| y      | year                         | yyyy       | 1996                           |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| Y      | year of \"Week of Year\"       | Y          | 1997                           |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| u      | extended year                | u          | 4601                           |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| U      | cyclic year name             | U          | jia-zi                         |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| r      | related Gregorian year       | r          | 1996                           |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| Q      | quarter                      | QQQ        | Q2                             |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| q      | stand-alone quarter          | qqqq       | 2nd quarter                    |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| M      | month in year                | MMMM       | September                      |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| L      | stand-alone month in year    | LLL        | Sep                            |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| w      | week of year                 | ww         | 27                             |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| W      | week of month                | W          | 2                              |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| d      | day in month                 | dd         | 02                             |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| D      | day of year                  | D          | 189                            |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| F      | day of week in month         | F          | 2 (2nd Wed in July)            |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| g      | modified julian day          | g          | 2451334                        |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| E      | day of week                  | EEEE       | Tuesday                        |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| e      | local day of week            | ee         | 02                             |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| c      | stand-alone local day of week| cccc       | Tuesday                        |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| a      | AM or PM marker              | a          | PM                             |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| b      | am, pm, noon, midnight       | bbbb       | midnight                       |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| B      | flexible day periods         | BBBB       | at night                       |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| h      | hour in am/pm (1~12)         | h          | 7                              |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| H      | hour in day (0~23)           | H          | 0                              |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| k      | hour in day (1~24)           | k          | 24                             |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| K      | hour in am/pm (0~11)         | K          | 0                              |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| m      | minute in hour               | m          | 4                              |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| s      | second in minute             | s          | 5                              |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| S      | fractional second            | SSS        | 234                            |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| A      | milliseconds in day          | A          | 69540000                       |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| z      | time zone                    | zzzz       | Pacific Standard Time          |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| Z      | time zone (RFC 822)          | Z          | -0800                          |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| O      | localized GMT offset         | OOOO       | GMT-08:00                      |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| v      | generic time zone            | vvvv       | Pacific Time                   |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| V      | time zone id                 | VV         | America/Los_Angeles            |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| X      | ISO 8601 offset, Z for zero  | XXX        | -08:00                         |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "| x      | ISO 8601 offset              | xxx        | -08:00                         |\n"
    "+--------+------------------------------+------------+--------------------------------+\n"
    "\n"
    "Text within single quotes is not interpreted; two single quotes stand for one single quote.";

// The order of calls in the sample is what makes it work. Setting the weekday may move the date by
// up to six days, so day 15 can only land between 9 and 21 and stays in September whatever day
// starts the week. From Monday 2019-09-30, with weeks starting on Monday, choosing Sunday would
// give October 6, and -1 would then select October 27. From the 15th, the Sundays are 1, 8, 15, 22
// and 29, so -1 gives 29 and -2 gives 22. Setting the day after the month also overrides a day
// that the month change had shortened.
constexpr const char kSetDayOfWeekInMonthDoc[] =
    "Works together with :k:meth:`set_day_of_week(day_of_week)<datetime.set_day_of_week>`; together they\n"
    "select, for example, the 3rd Monday or the last Sunday of the month.\n"
    "\n"
    "Negative numbers count from the end: -1 is the last and -2 the second to last day of the week.\n"
    "\n"
    "* first set the day of the week with\n"
    "  :k:meth:`set_day_of_week(day_of_week)<datetime.set_day_of_week>`;\n"
    "* then call this method to say which one of the month is meant.\n"
    "\n"
    "   .. sourcecode:: kestro\n"
    "\n"
    "      datetime d = datetime.now()\n"
    "      d.set_year(2019)\n"
    "      d.set_month(9)\n"
    "      // a day in the middle of the month keeps the shift within the week inside September\n"
    "      d.set_day(15)\n"
    "      d.set_day_of_week(datetime.sunday)\n"
    "      d.set_day_of_week_in_month(-1)\n"
    "      expect_equal(29, d.day())";

// Text for the type as a whole. It carries the common rules of the set, add and distance families,
// whose rows in the method table mostly have no documentation of their own, so a change in how a
// family behaves has to be described here. Adjacent literals are joined without a separator, so
// each line break needs its own \n, and the blank lines and indentation are part of the markup:
// they keep the samples and notes inside their list item.
constexpr const char kClassDoc[] =
    "datetime represents a moment in time in a specified timezone\n"
    "\n"
    "Accessing datetime fields\n"
    "-------------------------\n"
    "\n"
    "   * The getters such as :k:meth:`year()<datetime.year>` or :k:meth:`day()<datetime.day>` return a field.\n"
    "\n"
    "   * ``set_???`` methods modify a field directly. Setting a field can adjust the lower fields:\n"
    "     setting the month to 2 on 2018-01-31 gives 2018-02-28.\n"
    "\n"
    "   * ``add_???`` methods add a signed amount to a field under the calendar's rules; lower fields that\n"
    "     would conflict are adjusted as with the setters. A positive amount always moves forward in\n"
    "     time: adding 1 to the year of 100 BC gives 99 BC.\n"
    "\n"
    "   * ``distance_???`` methods return the difference between this datetime and the target in the\n"
    "     units of their field: positive when this datetime is **before** the target, negative when it is\n"
    "     **after** it. Call them with the largest field of interest first, then with progressively\n"
    "     smaller ones, applying each result with the matching addition before the next call:\n"
    "\n"
    "     .. sourcecode:: kestro\n"
    "\n"
    "        datetime now = datetime.now()\n"
    "        datetime moment = datetime(2030, 1, 1)\n"
    "        int32 years = now.distance_year(moment)\n"
    "        now.add_year(years)\n"
    "        int32 months = now.distance_month(moment)\n"
    "        now.add_month(months)\n"
    "        int32 days = now.distance_day(moment)\n"
    "        if years < 0 or months < 0 or days < 0\n"
    "            print('It happened in the past')\n"
    "        else\n"
    "            print('It will happen in the future')\n"
    "\n"
    "     .. note::\n"
    "\n"
    "        Distances are **asymmetrical**: the distances from a to b need not equal those from b to a\n"
    "        in absolute value. Daylight-saving changes and other calendar irregularities have similar\n"
    "        effects.\n"
    "\n"
    "     .. sourcecode:: kestro\n"
    "\n"
    "        datetime a = datetime(2018, 1, 31)\n"
    "        datetime b = datetime(2018, 2, 28)\n"
    "        expect_equal(0, a.distance_month(b))\n"
    "        expect_equal(-1, b.distance_month(a))\n"
    "\n"
    "     .. note::\n"
    "\n"
    "        Distance is calculated based on the timezone of **this** datetime.";

// The constructors in the local time zone stand for the ones that name the zone.
constexpr const char kDateDoc[] =
    "Creates a datetime of the given date in era AD, with all time fields zero, in the local timezone.\n"
    "\n"
    "(The same as :k:class:`datetime(year, month, day, local_timezone())<datetime>`)";
// Belongs to the row with three integers and a string. It is the only constructor row with four
// arguments: no row takes a date and an hour alone, so a time of day begins with hour and minute
// together. Midnight is meant in the named zone, which means the same date in two zones denotes
// two different moments.
constexpr const char kDateInZoneDoc[] =
    "Creates a datetime of the given date in era AD, with all time fields zero, in the given timezone.";
// Used by the row with five integers. Seconds and milliseconds are the fields left at zero, so
// datetime(2024, 5, 6, 7, 8) stands for 07:08:00.000 local time. The equivalent call in
// parentheses has to list the arguments in the order of the row that names the zone, since readers
// will copy it.
constexpr const char kMinuteDoc[] =
    "Creates a datetime of the given date and time in era AD, with the other time fields zero, in the\n"
    "local timezone.\n"
    "\n"
    "(The same as :k:class:`datetime(year, month, day, hour, minute, local_timezone())<datetime>`)";
// Used by the row with five integers followed by the zone name. That makes six arguments, the same
// number as the local row that goes down to seconds, so the two are told apart only by the type of
// the last one: a string here, an int32 there. The zone therefore stays last and stays a string.
constexpr const char kMinuteInZoneDoc[] =
    "Creates a datetime of the given date and time in era AD, with the other time fields zero, in the\n"
    "given timezone.";
// Used by the row with six integers. Only the milliseconds are left to default, so two values made
// from the same six numbers in the same zone do not differ by a fraction of a second, unlike two
// calls of now(). The local zone is the one that local_timezone() names.
constexpr const char kSecondDoc[] =
    "Creates a datetime of the given date and time in era AD, with zero milliseconds, in the local\n"
    "timezone.\n"
    "\n"
    "(The same as :k:class:`datetime(year, month, day, hour, minute, second, local_timezone())<datetime>`)";
// Used by the row with six integers and a zone name. It has seven arguments, like the local row
// that ends in milliseconds, and again the string in the last place separates them. For example, a
// seventh argument of 250 selects milliseconds in the local zone, while a zone name there leaves
// the milliseconds at zero.
constexpr const char kSecondInZoneDoc[] =
    "Creates a datetime of the given date and time in era AD, with zero milliseconds, in the given\n"
    "timezone.";
// Used by the row with seven integers, the finest resolution the constructors offer. The era is
// still fixed although the text speaks of all fields: no constructor row takes an era, so a date
// before Christ is reached by constructing the value and then calling set_era with datetime.bc.
// The role stands on a line of its own because the call it shows is too long to share one.
constexpr const char kMillisecondDoc[] =
    "Creates a datetime with all fields given, in era AD, in the local timezone.\n"
    "\n"
    "(The same as\n"
    ":k:class:`datetime(year, month, day, hour, minute, second, millisecond, local_timezone())<datetime>`)";
// Used by the longest constructor row, seven integers and a zone name. With eight arguments it
// shares its count with no other constructor row of the table. The constructors have no separate
// error result: as the text of is_valid says, a wrong construction gives an invalid datetime, so a
// caller with unchecked numbers asks is_valid() afterwards.
constexpr const char kMillisecondInZoneDoc[] =
    "Creates a datetime with all fields given, in era AD, in the given timezone.";

// Values are unique only within a group, so a number has meaning only together with the method
// that returns or takes it: 2 is monday, time_full and weekend_onset alike. bc and bce, like ad
// and ce, are two names for one value and must stay equal, because the text of era() presents them
// as the same. Days count from sunday = 1 to saturday = 7 whatever day the locale starts its week
// with; first_day_of_week() reports that choice using these same numbers. The day rows need no
// text, since their names say enough.
constexpr ConstantDecl kDatetimeConstants[] = {
    {"bc", "uint32", ValueDecl::ofUnsigned(0), "Before Christ"},
    {"ad", "uint32", ValueDecl::ofUnsigned(1), "Anno Domini"},
    {"bce", "uint32", ValueDecl::ofUnsigned(0), "Before Common Era"},
    {"ce", "uint32", ValueDecl::ofUnsigned(1), "Common Era"},
    {"am", "uint32", ValueDecl::ofUnsigned(0), "Ante Meridiem"},
    {"pm", "uint32", ValueDecl::ofUnsigned(1), "Post Meridiem"},
    {"sunday", "uint32", ValueDecl::ofUnsigned(1)},
    {"monday", "uint32", ValueDecl::ofUnsigned(2)},
    {"tuesday", "uint32", ValueDecl::ofUnsigned(3)},
    {"wednesday", "uint32", ValueDecl::ofUnsigned(4)},
    {"thursday", "uint32", ValueDecl::ofUnsigned(5)},
    {"friday", "uint32", ValueDecl::ofUnsigned(6)},
    {"saturday", "uint32", ValueDecl::ofUnsigned(7)},
    {"date_time_full", "uint32", ValueDecl::ofUnsigned(0), "The longest locale-aware format for both date and time"},
    {"date_full", "uint32", ValueDecl::ofUnsigned(1), "The longest locale-aware format for date only"},
    {"time_full", "uint32", ValueDecl::ofUnsigned(2), "The longest local-aware format for time only"},
    {"date_time_long", "uint32", ValueDecl::ofUnsigned(3), "A longer locale-aware format for both date and time"},
    {"date_long", "uint32", ValueDecl::ofUnsigned(4), "A longer locale-aware format for date only"},
    {"time_long", "uint32", ValueDecl::ofUnsigned(5), "A longer locale-aware format for time only"},
    {"date_time_medium", "uint32", ValueDecl::ofUnsigned(6), "A medium locale-aware format for both date and time"},
    {"date_medium", "uint32", ValueDecl::ofUnsigned(7), "A medium locale-aware format for date only"},
    {"time_medium", "uint32", ValueDecl::ofUnsigned(8), "A medium locale-aware format for time only"},
    {"date_time_short", "uint32", ValueDecl::ofUnsigned(9),
     "A short and completely numeric locale-aware format for both date and time"},
    {"date_short", "uint32", ValueDecl::ofUnsigned(10),
     "A short and completely numeric locale-aware format for date only"},
    {"time_short", "uint32", ValueDecl::ofUnsigned(11),
     "A short and completely numeric locale-aware format for time only"},
    {"date_time_relative", "uint32", ValueDecl::ofUnsigned(12),
     "A locale-aware format for both date and time which can recognise a\n"
     "limited range of calendar days before or after the current date"},
    {"date_relative", "uint32", ValueDecl::ofUnsigned(13),
     "A locale-aware format for date only which can recognise a\n"
     "limited range of calendar days before or after the current date"},
    {"order_full", "uint32", ValueDecl::ofUnsigned(14),
     "The skeleton for the longest date and/or time formats where {0} is the\n"
     "time placeholder and {1} is the date placeholder"},
    {"order_long", "uint32", ValueDecl::ofUnsigned(15),
     "The skeleton for longer date and/or time formats where {0} is the\n"
     "time placeholder and {1} is the date placeholder"},
    {"order_medium", "uint32", ValueDecl::ofUnsigned(16),
     "The skeleton for medium date and/or time formats where {0} is the\n"
     "time placeholder and {1} is the date placeholder"},
    {"order_short", "uint32", ValueDecl::ofUnsigned(17),
     "The skeleton for short date and/or time formats where {0} is the\n"
     "time placeholder and {1} is the date placeholder"},
    {"weekday", "uint32", ValueDecl::ofUnsigned(0), "A full weekday (no part of the day is included in the weekend)"},
    {"weekend", "uint32", ValueDecl::ofUnsigned(1), "A full weekend day (the entire day is included in the weekend)"},
    {"weekend_onset", "uint32", ValueDecl::ofUnsigned(2),
     "A day that starts as a weekday and transitions to the weekend"},
    {"weekend_cease", "uint32", ValueDecl::ofUnsigned(3),
     "A day that starts as the weekend and transitions to a weekday"},
    {"weekend_invalid", "uint32", ValueDecl::ofUnsigned(4), "Special case for invalid datetime instances"},
};

// Attributes tell how a row is called. kStatic marks rows called on the type, such as the
// constructors, now and parse; kConstant marks calls that leave the value unchanged; rows with
// neither, such as clear, set_timezone and the setters and additions, change the value in place.
// Designated initializers must follow the member order of MethodDecl, so documentation or note
// comes before attributes in a row. In the links, a dot leads to a method called on a value and a
// double colon to a static method or a constant, and a new link has to follow the same form.
constexpr MethodDecl kDatetimeOwnMethods[] = {
    // Construction.
    {.name = "datetime", .result = "datetime", .arguments = {{"string", "timezone"}},
     .documentation = "Creates a datetime of the current date and time in the given timezone.\n\n"
     "(The same as :k:meth:`now(timezone)<datetime::now>`)", .attributes = kStatic},
    {.name = "datetime", .result = "datetime", .arguments = {{"int32", "year"}, {"int32", "month"}, {"int32", "day"}}, .documentation = kDateDoc, .attributes = kStatic},
    {.name = "datetime", .result = "datetime", .arguments = {{"int32", "year"}, {"int32", "month"}, {"int32", "day"}, {"string", "timezone"}},
     .documentation = kDateInZoneDoc, .attributes = kStatic},
    {.name = "datetime", .result = "datetime",
     .arguments = {{"int32", "year"}, {"int32", "month"}, {"int32", "day"}, {"int32", "hour"}, {"int32", "minute"}}, .documentation = kMinuteDoc, .attributes = kStatic},
    {.name = "datetime", .result = "datetime",
     .arguments = {{"int32", "year"}, {"int32", "month"}, {"int32", "day"}, {"int32", "hour"}, {"int32", "minute"},
      {"string", "timezone"}},
     .documentation = kMinuteInZoneDoc, .attributes = kStatic},
    {.name = "datetime", .result = "datetime",
     .arguments = {{"int32", "year"}, {"int32", "month"}, {"int32", "day"}, {"int32", "hour"}, {"int32", "minute"},
      {"int32", "second"}},
     .documentation = kSecondDoc, .attributes = kStatic},
    {.name = "datetime", .result = "datetime",
     .arguments = {{"int32", "year"}, {"int32", "month"}, {"int32", "day"}, {"int32", "hour"}, {"int32", "minute"},
      {"int32", "second"}, {"string", "timezone"}},
     .documentation = kSecondInZoneDoc, .attributes = kStatic},
    {.name = "datetime", .result = "datetime",
     .arguments = {{"int32", "year"}, {"int32", "month"}, {"int32", "day"}, {"int32", "hour"}, {"int32", "minute"},
      {"int32", "second"}, {"int32", "millisecond"}},
     .documentation = kMillisecondDoc, .attributes = kStatic},
    {.name = "datetime", .result = "datetime",
     .arguments = {{"int32", "year"}, {"int32", "month"}, {"int32", "day"}, {"int32", "hour"}, {"int32", "minute"},
      {"int32", "second"}, {"int32", "millisecond"}, {"string", "timezone"}},
     .documentation = kMillisecondInZoneDoc, .attributes = kStatic},
    {.name = "now", .result = "datetime",
     .documentation = "Returns the current date and time in the local timezone.\n\n"
     "(The same as :k:meth:`now(local_timezone())<datetime::now>`)", .attributes = kStatic},
    {.name = "now", .result = "datetime", .arguments = {{"string", "timezone"}}, .documentation = "Returns the current date and time in the given timezone.",
     .attributes = kStatic},
    {.name = "from_unixtime", .result = "datetime", .arguments = {{"int64", "unixtime"}},
     .documentation = "Creates a datetime of the moment given in Unix time, in the local timezone.\n\n"
     "(The same as :k:meth:`from_unixtime(unixtime, local_timezone())<datetime::from_unixtime>`)", .attributes = kStatic},
    {.name = "from_unixtime", .result = "datetime", .arguments = {{"int64", "unixtime"}, {"string", "timezone"}},
     .documentation = "Creates a datetime of the moment given in Unix time, in the given timezone.", .attributes = kStatic},
    // Validity.
    {.name = "to_unixtime", .result = "int64", .documentation = "Returns the number of seconds since 1970-01-01 00:00:00 UTC.", .attributes = kConstant},
    {.name = "is_valid", .result = "bool",
     .documentation = "Returns true if the datetime is valid.\n\n"
     "A wrong construction, a failed parsing or a conversion from another type (such as\n"
     ":k:class:`var<var>`) gives an invalid datetime.", .attributes = kConstant},
    {.name = "clear", .result = "void", .documentation = "Invalidates the datetime instance"},
    // Time zones.
    {.name = "get_all_timezones", .result = "list", .documentation = "Returns a list of strings: the names of all supported timezones.",
     .attributes = kStatic},
    {.name = "local_timezone", .result = "string", .documentation = "Returns the name of the local timezone", .attributes = kStatic},
    {.name = "utc_timezone", .result = "string", .documentation = "Returns the name of the UTC timezone", .attributes = kStatic},
    {.name = "timezone", .result = "string", .documentation = "Returns the name of the timezone of the datetime", .attributes = kConstant},
    {.name = "set_timezone", .result = "bool", .arguments = {{"string", "timezone"}},
     .documentation = "Changes the timezone and adjusts the fields so that the datetime stays the same moment in time"},
    {.name = "timezone_offset", .result = "int32",
     .documentation = "Returns the base offset from UTC in seconds, without the daylight saving time part", .attributes = kConstant},
    {.name = "dst_offset", .result = "int32",
     .documentation = "Returns the daylight saving time part of the offset in seconds, without the base offset", .attributes = kConstant},
    {.name = "is_dst", .result = "bool", .documentation = "Returns true if daylight saving time is in effect", .attributes = kConstant},
    {.name = "utc_offset", .result = "int32",
     .documentation = "Returns the full offset from UTC in seconds, with the daylight saving time part when it is in effect",
     .attributes = kConstant},
    // Weeks, weekends and calendar facts.
    {.name = "is_weekend", .result = "bool", .documentation = "Returns true if the datetime lies in the weekend", .attributes = kConstant},
    {.name = "day_of_week_type", .result = "uint32",
     .documentation = "Returns the day-of-week type of the day of the datetime:\n"
     ":k:const:`datetime.weekday<datetime::weekday>` or :k:const:`datetime.weekend<datetime::weekend>` for a whole\n"
     "day (also when the weekend begins or ends at midnight),\n"
     ":k:const:`datetime.weekend_onset<datetime::weekend_onset>` or\n"
     ":k:const:`datetime.weekend_cease<datetime::weekend_cease>` for a day on which the weekend begins or ends at\n"
     "another time; :k:const:`datetime.weekend_invalid<datetime::weekend_invalid>` for an invalid datetime.\n\n"
     "See also :k:meth:`weekend_transition()<datetime.weekend_transition>`.", .attributes = kConstant},
    {.name = "weekend_transition", .result = "int32",
     .documentation = "Returns, on a :k:const:`datetime.weekend_onset<datetime::weekend_onset>` day, the time at which the weekend\n"
     "begins, on a :k:const:`datetime.weekend_cease<datetime::weekend_cease>` day the time at which it ends, in\n"
     "seconds from midnight; a negative number for any other day type.", .attributes = kConstant},
    {.name = "first_day_of_week", .result = "uint8",
     .documentation = "Returns the first day of the week as a day constant (:k:const:`datetime.sunday<datetime::sunday>`,\n"
     ":k:const:`datetime.monday<datetime::monday>`, ...)", .attributes = kConstant},
    {.name = "minimal_days_in_first_week", .result = "uint8",
     .documentation = "Returns the least number of days of the first week of the year that must lie in the year: 1 when\n"
     "the week that holds the first day of the year counts, 7 when it must be a full week.\n\n"
     "The value depends on the locale.", .attributes = kConstant},
    {.name = "days_in_month", .result = "int32", .documentation = "Returns the number of days of the month of the datetime", .attributes = kConstant},
    {.name = "is_leap_year", .result = "bool",
     .documentation = "Returns true if the year of the datetime is a leap year, taking into account only the onset of the\n"
     "Julian calendar and the Gregorian cutover", .attributes = kConstant},
    // Patterns, formatting and parsing.
    {.name = "default_pattern", .result = "string", .documentation = "Returns the default pattern for conversions to and from strings",
     .attributes = kStatic},
    {.name = "format", .result = "string",
     .documentation = "Converts the datetime to string using the default pattern.\n\n"
     "(The same as :k:meth:`format(default_pattern())<datetime.format>`)", .attributes = kConstant},
    {.name = "format", .result = "string", .arguments = {{"string", "pattern"}}, .documentation = kFormatPatternDoc, .attributes = kConstant},
    {.name = "format", .result = "string", .arguments = {{"uint32", "code"}},
     .documentation = "Converts the datetime to string using one of the locale-aware styles\n"
     ":k:const:`datetime.date_time_full<datetime::date_time_full>` to\n"
     ":k:const:`datetime.date_relative<datetime::date_relative>`.", .attributes = kConstant},
    {.name = "parse", .result = "datetime", .arguments = {{"string", "pattern"}, {"string", "input"}, {"string", "timezone"}},
     .documentation = "Returns the datetime that input denotes under pattern; the timezone applies when pattern and input\n"
     "carry no timezone information.\n\n"
     "Refer to :k:meth:`format<datetime.format>` for patterns.", .attributes = kStatic},
    {.name = "parse", .result = "datetime", .arguments = {{"string", "pattern"}, {"string", "input"}},
     .documentation = "Returns the datetime that input denotes under pattern, in the local timezone.\n\n"
     "(The same as :k:meth:`parse(pattern, input, local_timezone())<datetime::parse>`)\n\n"
     "Refer to :k:meth:`format<datetime.format>` for patterns.", .attributes = kStatic},
    {.name = "parse", .result = "datetime", .arguments = {{"string", "input"}},
     .documentation = "Returns the datetime that input denotes under the default pattern, in the local timezone.\n\n"
     "(The same as :k:meth:`parse(default_pattern(), input)<datetime::parse>`)\n\n"
     "Refer to :k:meth:`format<datetime.format>` for patterns.", .attributes = kStatic},
    {.name = "localize_pattern", .result = "string", .arguments = {{"string", "pattern"}},
     .documentation = "Returns the localized pattern string that describes the format of the given pattern", .attributes = kStatic},
    {.name = "best_pattern", .result = "string", .arguments = {{"string", "pattern"}},
     .documentation = "Returns the best pattern of the locale for the given skeleton; it holds all fields of the skeleton",
     .attributes = kStatic},
    // Field getters.
    {.name = "era", .result = "int32",
     .documentation = "Returns :k:const:`datetime.bc<datetime::bc>` (equal to :k:const:`datetime.bce<datetime::bce>`) or\n"
     ":k:const:`datetime.ad<datetime::ad>` (equal to :k:const:`datetime.ce<datetime::ce>`), or a negative number if\n"
     "datetime is invalid", .attributes = kConstant},
    {.name = "year", .result = "int32", .documentation = "Returns the year (1-based) or a negative number if datetime is invalid", .attributes = kConstant},
    {.name = "month", .result = "int32", .documentation = "Returns the month (1-based) or a negative number if datetime is invalid",
     .attributes = kConstant},
    {.name = "week_of_year", .result = "int32",
     .documentation = "Returns the week number within the year (1-based, weeks as\n"
     ":k:meth:`first_day_of_week()<datetime.first_day_of_week>` and\n"
     ":k:meth:`minimal_days_in_first_week()<datetime.minimal_days_in_first_week>` define them) or a negative\n"
     "number if datetime is invalid", .attributes = kConstant},
    {.name = "week_of_month", .result = "int32",
     .documentation = "Returns the week number within the month (weeks as\n"
     ":k:meth:`first_day_of_week()<datetime.first_day_of_week>` and\n"
     ":k:meth:`minimal_days_in_first_week()<datetime.minimal_days_in_first_week>` define them) or a negative\n"
     "number if datetime is invalid", .attributes = kConstant},
    {.name = "day_of_year", .result = "int32", .documentation = "Returns the day number within the year (1-based)", .attributes = kConstant},
    {.name = "day_of_month", .result = "int32",
     .documentation = "Returns the day number within the month (1-based)\n\nThe same as :k:meth:`day()<datetime.day>`",
     .attributes = kConstant},
    {.name = "day", .result = "int32",
     .documentation = "Returns the day number within the month (1-based)\n\n"
     "The same as :k:meth:`day_of_month()<datetime.day_of_month>`", .attributes = kConstant},
    {.name = "day_of_week", .result = "int32",
     .documentation = "Returns the day of the week as a day constant (:k:const:`datetime.sunday<datetime::sunday>`,\n"
     ":k:const:`datetime.monday<datetime::monday>`, ...)", .attributes = kConstant},
    {.name = "day_of_week_in_month", .result = "int32",
     .documentation = "Returns the ordinal of the weekday within the month (1st Sunday, 3rd Monday and so on)", .attributes = kConstant},
    {.name = "am_pm", .result = "int32",
     .documentation = "Returns :k:const:`datetime.am<datetime::am>` or :k:const:`datetime.pm<datetime::pm>`", .attributes = kConstant},
    {.name = "hour_am_pm", .result = "int32", .documentation = "Returns the hour on the 12-hour clock", .attributes = kConstant},
    {.name = "hour_of_day", .result = "int32",
     .documentation = "Returns the hour on the 24-hour clock\n\nThe same as :k:meth:`hour()<datetime.hour>`", .attributes = kConstant},
    {.name = "hour", .result = "int32",
     .documentation = "Returns the hour on the 24-hour clock\n\nThe same as :k:meth:`hour_of_day()<datetime.hour_of_day>`",
     .attributes = kConstant},
    {.name = "minute", .result = "int32", .documentation = "Returns the minute within the hour", .attributes = kConstant},
    {.name = "second", .result = "int32", .documentation = "Returns the second within the minute", .attributes = kConstant},
    {.name = "millisecond", .result = "int32", .documentation = "Returns the millisecond within the second", .attributes = kConstant},
    // Field setters, additions and distances.
    {.name = "set_era", .result = "void", .arguments = {{"int32", "era"}}},
    {.name = "set_year", .result = "void", .arguments = {{"int32", "year"}}},
    {.name = "set_month", .result = "void", .arguments = {{"int32", "month"}}},
    {.name = "set_week_of_year", .result = "void", .arguments = {{"int32", "week_of_year"}}},
    {.name = "set_week_of_month", .result = "void", .arguments = {{"int32", "week_of_month"}}},
    {.name = "set_day_of_year", .result = "void", .arguments = {{"int32", "day_of_year"}}},
    {.name = "set_day_of_month", .result = "void", .arguments = {{"int32", "day_of_month"}}, .documentation = "The same as :k:meth:`set_day(day)<datetime.set_day>`"},
    {.name = "set_day", .result = "void", .arguments = {{"int32", "day"}}, .documentation = "The same as :k:meth:`set_day_of_month(day)<datetime.set_day_of_month>`"},
    {.name = "set_day_of_week", .result = "void", .arguments = {{"int32", "day_of_week"}}, .documentation = "It may shift the date to the previous or the next month."},
    {.name = "set_day_of_week_in_month", .result = "void", .arguments = {{"int32", "day_of_week_in_month"}}, .documentation = kSetDayOfWeekInMonthDoc},
    {.name = "set_am_pm", .result = "void", .arguments = {{"int32", "am_pm"}}},
    {.name = "set_hour_am_pm", .result = "void", .arguments = {{"int32", "hour_am_pm"}}},
    {.name = "set_hour_of_day", .result = "void", .arguments = {{"int32", "hour_of_day"}}, .documentation = "The same as :k:meth:`set_hour(hour)<datetime.set_hour>`"},
    {.name = "set_hour", .result = "void", .arguments = {{"int32", "hour"}}, .documentation = "The same as :k:meth:`set_hour_of_day(hour)<datetime.set_hour_of_day>`"},
    {.name = "set_minute", .result = "void", .arguments = {{"int32", "minute"}}},
    {.name = "set_second", .result = "void", .arguments = {{"int32", "second"}}},
    {.name = "set_millisecond", .result = "void", .arguments = {{"int32", "millisecond"}}},
    {.name = "add_year", .result = "void", .arguments = {{"int32", "year"}}},
    {.name = "add_month", .result = "void", .arguments = {{"int32", "month"}}},
    {.name = "add_week", .result = "void", .arguments = {{"int32", "day"}}},
    {.name = "add_day", .result = "void", .arguments = {{"int32", "day"}}},
    {.name = "add_hour", .result = "void", .arguments = {{"int32", "hour"}}},
    {.name = "add_minute", .result = "void", .arguments = {{"int32", "minute"}}},
    {.name = "add_second", .result = "void", .arguments = {{"int32", "second"}}},
    {.name = "add_millisecond", .result = "void", .arguments = {{"int32", "millisecond"}}},
    {.name = "distance_year", .result = "int32", .arguments = {{"datetime", "target"}}, .attributes = kConstant},
    {.name = "distance_month", .result = "int32", .arguments = {{"datetime", "target"}}, .attributes = kConstant},
    {.name = "distance_week", .result = "int32", .arguments = {{"datetime", "target"}}, .attributes = kConstant},
    {.name = "distance_day", .result = "int32", .arguments = {{"datetime", "target"}}, .attributes = kConstant},
    {.name = "distance_hour", .result = "int32", .arguments = {{"datetime", "target"}}, .attributes = kConstant},
    {.name = "distance_minute", .result = "int32", .arguments = {{"datetime", "target"}}, .attributes = kConstant},
    {.name = "distance_second", .result = "int32", .arguments = {{"datetime", "target"}}, .attributes = kConstant},
    {.name = "distance_millisecond", .result = "int32", .arguments = {{"datetime", "target"}}, .attributes = kConstant},
    // Removed methods.
    {.name = "roll_year", .result = "void", .arguments = {{"int32", "year"}}, .note = "in 5.14", .attributes = kRemoved},
    {.name = "roll_month", .result = "void", .arguments = {{"int32", "month"}}, .note = "in 5.14", .attributes = kRemoved},
    {.name = "roll_week_of_year", .result = "void", .arguments = {{"int32", "week_of_year"}}, .note = "in 5.14", .attributes = kRemoved},
    {.name = "roll_week_of_month", .result = "void", .arguments = {{"int32", "week_of_month"}}, .note = "in 5.14", .attributes = kRemoved},
    {.name = "roll_day_of_year", .result = "void", .arguments = {{"int32", "day_of_year"}}, .note = "in 5.14", .attributes = kRemoved},
    {.name = "roll_day_of_month", .result = "void", .arguments = {{"int32", "day_of_month"}}, .note = "in 5.14", .attributes = kRemoved},
    {.name = "roll_day", .result = "void", .arguments = {{"int32", "day"}}, .note = "in 5.14", .attributes = kRemoved},
    {.name = "roll_day_of_week", .result = "void", .arguments = {{"int32", "day_of_week"}}, .note = "in 5.14", .attributes = kRemoved},
    {.name = "roll_am_pm", .result = "void", .arguments = {{"int32", "am_pm"}}, .note = "in 5.14", .attributes = kRemoved},
    {.name = "roll_hour_am_pm", .result = "void", .arguments = {{"int32", "hour_am_pm"}}, .note = "in 5.14", .attributes = kRemoved},
    {.name = "roll_hour_of_day", .result = "void", .arguments = {{"int32", "hour_of_day"}}, .note = "in 5.14", .attributes = kRemoved},
    {.name = "roll_hour", .result = "void", .arguments = {{"int32", "hour"}}, .note = "in 5.14", .attributes = kRemoved},
    {.name = "roll_minute", .result = "void", .arguments = {{"int32", "minute"}}, .note = "in 5.14", .attributes = kRemoved},
    {.name = "roll_second", .result = "void", .arguments = {{"int32", "second"}}, .note = "in 5.14", .attributes = kRemoved},
    {.name = "roll_millisecond", .result = "void", .arguments = {{"int32", "millisecond"}}, .note = "in 5.14", .attributes = kRemoved},
    {.name = "distance_era", .result = "int32", .arguments = {{"datetime", "target"}}, .note = "in 5.14", .attributes = kConstant | kRemoved},
    {.name = "distance_week_of_year", .result = "int32", .arguments = {{"datetime", "target"}}, .note = "in 5.14, use :k:meth:`distance_week()<datetime.distance_week>` instead.", .attributes = kConstant | kRemoved},
    {.name = "distance_week_of_month", .result = "int32", .arguments = {{"datetime", "target"}}, .note = "in 5.14, use :k:meth:`distance_week()<datetime.distance_week>` instead.", .attributes = kConstant | kRemoved},
    {.name = "distance_day_of_year", .result = "int32", .arguments = {{"datetime", "target"}}, .note = "in 5.14, use :k:meth:`distance_day()<datetime.distance_day>` instead.", .attributes = kConstant | kRemoved},
    {.name = "distance_day_of_month", .result = "int32", .arguments = {{"datetime", "target"}}, .note = "in 5.14, use :k:meth:`distance_day()<datetime.distance_day>` instead.", .attributes = kConstant | kRemoved},
    {.name = "distance_day_of_week", .result = "int32", .arguments = {{"datetime", "target"}}, .note = "in 5.14, use :k:meth:`distance_day()<datetime.distance_day>` instead.", .attributes = kConstant | kRemoved},
    {.name = "distance_am_pm", .result = "int32", .arguments = {{"datetime", "target"}}, .note = "in 5.14", .attributes = kConstant | kRemoved},
    {.name = "distance_hour_am_pm", .result = "int32", .arguments = {{"datetime", "target"}}, .note = "in 5.14, use :k:meth:`distance_hour()<datetime.distance_hour>` instead.", .attributes = kConstant | kRemoved},
    {.name = "distance_hour_of_day", .result = "int32", .arguments = {{"datetime", "target"}}, .note = "in 5.14, use :k:meth:`distance_hour()<datetime.distance_hour>` instead.", .attributes = kConstant | kRemoved},
    {.name = "now_utc", .result = "datetime", .note = "in 5.7, use :k:meth:`now(timezone)<datetime::now>` with :k:meth:`utc_timezone()<datetime::utc_timezone>` instead.", .attributes = kStatic | kRemoved},
    {.name = "date", .result = "datetime", .arguments = {{"uint16", "year"}, {"uint16", "month"}, {"uint16", "day"}}, .note = "in 5.7, use :code:`datetime(year, month, day, utc_timezone())` instead.", .attributes = kStatic | kRemoved},
    {.name = "date", .result = "datetime", .arguments = {{"uint16", "year"}, {"uint16", "month"}, {"uint16", "day"}, {"uint16", "hours"}, {"uint16", "minutes"}, {"uint16", "seconds"}}, .note = "in 5.7, use :code:`datetime(year, month, day, hours, minutes, seconds, utc_timezone())` instead.", .attributes = kStatic | kRemoved},
    {.name = "date", .result = "datetime", .arguments = {{"uint16", "year"}, {"uint16", "month"}, {"uint16", "day"}, {"uint16", "hours"}, {"uint16", "minutes"}, {"uint16", "seconds"}, {"bool", "localtime"}}, .note = "in 5.7, use :code:`datetime(year, month, day, hours, minutes, seconds, local_timezone())` instead.", .attributes = kStatic | kRemoved},
    {.name = "today", .result = "datetime", .note = "in 5.7, use :k:meth:`now()<datetime::now>` and then set time fields to 0 instead.", .attributes = kStatic | kRemoved},
    {.name = "today_utc", .result = "datetime", .note = "in 5.7, use :code:`now(utc_timezone())` and then set time fields to 0 instead.", .attributes = kStatic | kRemoved},
    {.name = "is_utc", .result = "bool", .note = "in 5.7, use :code:`timezone() == utc_timezone()` instead.", .attributes = kConstant | kRemoved},
    {.name = "is_localtime", .result = "bool", .note = "in 5.7, use :code:`timezone() == local_timezone()` instead.", .attributes = kConstant | kRemoved},
    {.name = "to_utc", .result = "datetime", .note = "in 5.7, use :code:`set_timezone(utc_timezone())` instead.", .attributes = kConstant | kRemoved},
    {.name = "to_localtime", .result = "datetime", .note = "in 5.7, use :code:`set_timezone(local_timezone())` instead.", .attributes = kConstant | kRemoved},
    {.name = "weekday", .result = "uint16", .note = "in 5.7, use :k:meth:`day_of_week()<datetime.day_of_week>` instead.", .attributes = kConstant | kRemoved},
    {.name = "yearday", .result = "uint16", .note = "in 5.7, use :k:meth:`day_of_year()<datetime.day_of_year>` instead.", .attributes = kConstant | kRemoved},
    {.name = "time_t", .result = "int64", .note = "in 5.7, use :k:meth:`to_unixtime()<datetime.to_unixtime>` instead.", .attributes = kConstant | kRemoved},
    {.name = "add_seconds", .result = "void", .arguments = {{"int32", "seconds"}}, .note = "in 5.7, use :k:meth:`add_second()<datetime.add_second>` instead.", .attributes = kRemoved},
    {.name = "add_days", .result = "void", .arguments = {{"int32", "days"}}, .note = "in 5.7, use :k:meth:`add_day()<datetime.add_day>` instead.", .attributes = kRemoved},
    {.name = "add_months", .result = "void", .arguments = {{"int32", "months"}}, .note = "in 5.7, use :k:meth:`add_month()<datetime.add_month>` instead.", .attributes = kRemoved},
    {.name = "add_years", .result = "void", .arguments = {{"int32", "years"}}, .note = "in 5.7, use :k:meth:`add_year()<datetime.add_year>` instead.", .attributes = kRemoved},
    {.name = "seconds_to", .result = "int64", .arguments = {{"datetime", "to"}}, .note = "in 5.7, use :k:meth:`distance_second()<datetime.distance_second>` instead.", .attributes = kConstant | kRemoved},
    {.name = "days_to", .result = "int32", .arguments = {{"datetime", "to"}}, .note = "in 5.7, use :k:meth:`distance_day()<datetime.distance_day>` instead.", .attributes = kConstant | kRemoved},
    // Creation, comparison and ordering, assignment and construction from each source type
    // pairwise, the conversion to bool, the default constructor, the static maker, destruction.
};

// Appends the shared rows to the type's own, in the order that the closing remark of the table
// above lists them. Order matters here because the rows are registered as they stand: a new method
// belongs in kDatetimeOwnMethods, while a new source type for assignment and construction is added
// to the list after "datetime" in kAssignAndConstructEach, which yields its two rows side by side.
// The type name is passed as a template argument to each shared group except the conversion, which
// names its target type instead, and it has to be spelled the same as the name in kDatetime.
constexpr auto kDatetimeMethods = joinRows(kDatetimeOwnMethods, kValueMaking<"datetime">, kEquality<"datetime">,
                                           kOrdering<"datetime">, kAssignAndConstructEach<"datetime", "var", "string">,
                                           kConversion<"bool">, kValueEnd<"datetime">);

// The descriptor that gives the name datetime, used as result and argument type throughout the
// rows, its layout and members. Size, alignment and tail are plain literals describing
// core::DateTime, so a change to the layout of that type has to be repeated here. The tail is
// counted back from the end of the value: 16 - 16 = 0 means it starts at the first byte, whereas a
// tail of 8 would start at offset 8. The size must remain a multiple of the alignment, as 16 is of
// 8, for values to sit side by side in an array.
constexpr TypeDecl kDatetime{
    .name = "datetime",
    .layoutName = "core::DateTime",
    .size = 16,
    .alignment = 8,
    .tail = 16,  // the tail covers the whole value: tail offset 0
    .constants = kDatetimeConstants,
    .methods = kDatetimeMethods,
    .documentation = kClassDoc,
};

}  // namespace

// Gives the rest of the program access to kDatetime, which is itself hidden in the unnamed
// namespace. The span does not copy the descriptor, it only points to it; this works in a constant
// expression because kDatetime has static storage, and for the same reason the pointer stays valid
// for the whole run. The qualified name defines a variable that must already be declared in units.
// The length 1 is written by hand, so declaring a second type in this unit would mean turning
// kDatetime into an array and letting the span cover it.
constexpr std::span<const TypeDecl> units::datetime{&kDatetime, 1};

}  // namespace type_library
