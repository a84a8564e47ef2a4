/*
 * Counts time in ticks of 100 nanoseconds since 0001-01-01 and turns those counts into calendar
 * fields, text and back. UtcNow reads the device clock or the system's, and Now adds the local
 * offset for that moment. Adding a span saturates at the ends of int64, and FromTicks then clamps
 * the sum to the dates a DateTime can hold. ToString and ParseExact walk the same format patterns
 * run by run, though ParseExact reads only numeric fields and literals. The replaceable clock, its
 * shift and the fixed offset sit in one ClockState behind its mutex.
 */
#include "engine/core/date_time.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <mutex>

namespace engine {
namespace {

// 719,162 days of 864,000,000,000 ticks each.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

// Entry m - 1 holds the days before month m. The thirteenth entry lets December's length be found
// as days[12] - days[11] and ends the month search in DateFromDays.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

// mutex guards the other fields. With clock null the system's time is used, and shiftTicks is
// added to either.
struct ClockState {
    std::mutex mutex;
    std::shared_ptr<DeviceClock> clock;
    std::optional<int64_t> fixedLocalOffset;  // ticks
    int64_t shiftTicks = 0;
};

ClockState& Clock() {
    static ClockState state;
    return state;
}

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// month must be 1 to 12, which callers test first. February 2024 gives 60 - 31 = 29.
int DaysInMonth(int year, int month) {
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

int64_t DaysFromDate(int year, int month, int day) {
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    // Whole years before this one, with a leap day for each 4th year, less each 100th, plus each
    // 400th. For 1970-01-01, 718,685 + 492 - 19 + 4 = 719,162.
    int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
}

struct CivilDate {
    int year, month, day, dayOfYear;
};

// Walks the 400-, 100-, 4- and 1-year cycles of the Gregorian calendar.
CivilDate DateFromDays(int64_t daysSinceStart) {
    int n = static_cast<int>(daysSinceStart);
    int y400 = n / 146097;
    n -= y400 * 146097;
    // The last day of a 400-year cycle would start a fifth century. Day 146,096 divides to 4, is
    // held at 3, and so comes out as day 366 of year 400.
    int y100 = std::min(n / 36524, 3);
    n -= y100 * 36524;
    int y4 = n / 1461;
    n -= y4 * 1461;
    int y1 = std::min(n / 365, 3);
    n -= y1 * 365;
    CivilDate date{};
    date.year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    date.dayOfYear = n + 1;
    const int* days = IsLeapYear(date.year) ? kDaysToMonth366 : kDaysToMonth365;
    // n counts from 0 here: 59 is March 1 in a common year, but February 29 in a leap year, where
    // days[2] is 60.
    int month = 1;
    while (n >= days[month]) ++month;
    date.month = month;
    date.day = n - days[month - 1] + 1;
    return date;
}

int64_t ClampTicks(int64_t ticks) {
    return std::clamp<int64_t>(ticks, 0, DateTime::MaxTicks);
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    // A sum overflows only when both values have the same sign, so the sign of b tells which end
    // was passed.
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? kInt64Max : kInt64Min;
    return sum;
}

// Rounds to whole milliseconds, halves away from zero, as the platform the game was made for did.
int64_t MillisecondsToTicks(double milliseconds) {
    if (std::isnan(milliseconds)) return 0;
    // 2.5 becomes 3.0 and -2.5 becomes -3.0, while 2.4 becomes 2.9 and is cut to 2.
    double rounded = std::trunc(milliseconds + (milliseconds >= 0 ? 0.5 : -0.5));
    constexpr double kLimit = 9.2e14;  // just inside int64 once multiplied by ticks per millisecond
    // The limits are tested before the cast, since converting a double beyond int64 is undefined.
    // Infinities end here too.
    if (rounded >= kLimit) return kInt64Max;
    if (rounded <= -kLimit) return kInt64Min;
    return static_cast<int64_t>(rounded) * TimeSpan::TicksPerMillisecond;
}

int64_t SystemUtcNowTicks() {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
}

// The offset of local time from UTC at a given UTC moment.
int64_t LocalOffsetAt(int64_t utcTicks) {
    {
        std::lock_guard lock(Clock().mutex);
        if (Clock().fixedLocalOffset) return *Clock().fixedLocalOffset;
    }
    static std::once_flag zoneRead;
    // localtime_r, unlike localtime, need not read the zone settings itself, so they are read once
    // before its first use.
    std::call_once(zoneRead, [] { tzset(); });
    int64_t secondsSinceEpoch =
        utcTicks / TimeSpan::TicksPerSecond - kUnixEpochTicks / TimeSpan::TicksPerSecond;
    std::time_t when = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    if (!localtime_r(&when, &local)) return 0;
    // tm_gmtoff is in seconds east of UTC and includes daylight saving time in force at that
    // moment.
    return int64_t(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
}

// Pads with zeros but never cuts: 7 in two digits gives "07", and 2024 in three stays "2024".
void AppendNumber(std::string& out, int64_t value, int minimumDigits) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minimumDigits) out.append(minimumDigits - digits.size(), '0');
    out += digits;
}

// "ddd"/"MMM" take the three-letter abbreviation, longer runs the full name.
std::string_view NameForRun(std::string_view name, int run) {
    return run == 3 ? name.substr(0, 3) : name;
}

int RunLength(std::string_view format, size_t at) {
    size_t end = at;
    while (end < format.size() && format[end] == format[at]) ++end;
    return static_cast<int>(end - at);
}

// Copies a quoted literal starting at the opening quote; returns the index after the closing one.
size_t AppendQuoted(std::string& out, std::string_view format, size_t at) {
    char quote = format[at];
    size_t i = at + 1;
    while (i < format.size() && format[i] != quote) {
        if (format[i] == '\\' && i + 1 < format.size()) ++i;
        out.push_back(format[i++]);
    }
    // Without a closing quote the rest of the format is literal, and the index stops at its end.
    return std::min(i + 1, format.size());
}

void AppendFraction(std::string& out, int64_t ticks, int digits, bool trimZeros) {
    int64_t fraction = ticks % TimeSpan::TicksPerSecond;
    // Digits beyond those asked for are cut, not rounded. For 5 ms the fraction is 50,000; three
    // digits leave 5, padded to "005".
    for (int i = digits; i < 7; ++i) fraction /= 10;
    std::string text;
    AppendNumber(text, fraction, digits);
    if (trimZeros) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        // An empty "F" fraction takes the separator in front of it along.
        if (text.empty() && !out.empty() && out.back() == '.') out.pop_back();
    }
    out += text;
}

std::optional<std::string_view> StandardPattern(char letter) {
    // The quotes in s and u keep the separators and letters as they stand. Of these patterns
    // ParseExact can read only d, s and u, since the others hold names or 12-hour fields.
    switch (letter) {
        case 'd':
            return "M/d/yyyy";
        case 'D':
            return "dddd, MMMM d, yyyy";
        case 't':
            return "h:mm tt";
        case 'T':
            return "h:mm:ss tt";
        case 'g':
            return "M/d/yyyy h:mm tt";
        case 'G':
            return "M/d/yyyy h:mm:ss tt";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        default:
            return std::nullopt;
    }
}

// Resolves a one-letter standard format; other formats are custom and returned as they are.
std::optional<std::string_view> ExpandFormat(std::string_view format) {
    if (format.empty()) return StandardPattern('G');
    if (format.size() > 1) return format;
    return StandardPattern(format[0]);
}

// Reads between `least` and `most` digits.
std::optional<int> ReadDigits(std::string_view text, size_t& at, int least, int most) {
    int value = 0, count = 0;
    // Takes as many digits as it may, so "112" with a limit of two reads 11 and leaves the 2. `at`
    // may have moved even on failure; ParseExact then gives up.
    while (count < most && at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at++] - '0');
        ++count;
    }
    if (count < least) return std::nullopt;
    return value;
}

// A field the format leaves out keeps its value here, so "HH:mm" alone gives a time on 0001-01-01.
struct ParsedFields {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, fraction = 0;
};

struct NumericSpecifier {
    int* field;
    int least, most;  // digits
};

// The field a run of one specifier letter fills, for the forms ParseExact reads.
std::optional<NumericSpecifier> NumericField(char c, int run, ParsedFields& f) {
    // Years need exactly four digits, and fractions exactly as many as the run has letters.
    if (c == 'y') return run == 4 ? std::optional(NumericSpecifier{&f.year, 4, 4}) : std::nullopt;
    if (c == 'f') return run <= 7 ? std::optional(NumericSpecifier{&f.fraction, run, run}) : std::nullopt;
    // For the rest, one letter takes one or two digits and a pair demands two: "d" reads 7 and 17,
    // "dd" needs 07.
    if (run > 2) return std::nullopt;
    switch (c) {
        case 'M':
            return NumericSpecifier{&f.month, run, 2};
        case 'd':
            return NumericSpecifier{&f.day, run, 2};
        case 'H':
            return NumericSpecifier{&f.hour, run, 2};
        case 'm':
            return NumericSpecifier{&f.minute, run, 2};
        case 's':
            return NumericSpecifier{&f.second, run, 2};
        default:
            return std::nullopt;
    }
}

}  // namespace

// The factories for longer units pass through here, so their results are whole milliseconds:
// FromSeconds(0.0004) gives zero.
TimeSpan TimeSpan::FromMilliseconds(double value) {
    return TimeSpan(MillisecondsToTicks(value));
}
TimeSpan TimeSpan::FromSeconds(double value) {
    return FromMilliseconds(value * 1000.0);
}
TimeSpan TimeSpan::FromMinutes(double value) {
    return FromMilliseconds(value * 60'000.0);
}
TimeSpan TimeSpan::FromHours(double value) {
    return FromMilliseconds(value * 3'600'000.0);
}
TimeSpan TimeSpan::FromDays(double value) {
    return FromMilliseconds(value * 86'400'000.0);
}

double TimeSpan::TotalDays() const {
    return static_cast<double>(ticks_) / static_cast<double>(TicksPerDay);
}
double TimeSpan::TotalHours() const {
    return static_cast<double>(ticks_) / static_cast<double>(TicksPerHour);
}
double TimeSpan::TotalMinutes() const {
    return static_cast<double>(ticks_) / static_cast<double>(TicksPerMinute);
}
double TimeSpan::TotalSeconds() const {
    return static_cast<double>(ticks_) / static_cast<double>(TicksPerSecond);
}
double TimeSpan::TotalMilliseconds() const {
    return static_cast<double>(ticks_) / static_cast<double>(TicksPerMillisecond);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    return TimeSpan(SaturatingAdd(ticks_, other.ticks_));
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    return *this + -other;
}

// The lowest int64 has no positive counterpart, so its negation is held at the highest value.
// Subtraction relies on this.
TimeSpan TimeSpan::operator-() const {
    return TimeSpan(ticks_ == kInt64Min ? kInt64Max : -ticks_);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    // The month is tested before the day, whose limit depends on it: day 29 passes for February
    // 2024 and fails for February 2023.
    bool valid = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                 day <= DaysInMonth(std::clamp(year, 1, 9999), std::clamp(month, 1, 12)) && hour >= 0 &&
                 hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 && millisecond >= 0 &&
                 millisecond < 1000;
    if (!valid) {
        Log::Error("Invalid date or time " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                   std::to_string(day) + " " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                   std::to_string(second) + "." + std::to_string(millisecond) + "; using the minimum date");
        return;
    }
    ticks_ = DaysFromDate(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
             minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
             millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::FromTicks(int64_t ticks, DateTimeKind kind) {
    return DateTime(ClampTicks(ticks), kind);
}

DateTime DateTime::UtcNow() {
    std::shared_ptr<DeviceClock> clock;
    int64_t shift = 0;
    {
        // The clock is copied out so that it stays alive and can be asked after the mutex is
        // released, even if SetDeviceClock replaces it on another thread meanwhile.
        std::lock_guard lock(Clock().mutex);
        clock = Clock().clock;
        shift = Clock().shiftTicks;
    }
    return FromTicks((clock ? clock->UtcNowTicks() : SystemUtcNowTicks()) + shift, DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::Today() {
    return Now().Date();
}

DateTime DateTime::ToLocalTime() const {
    // A kind other than Local is taken as UTC.
    if (kind_ == DateTimeKind::Local) return *this;
    return FromTicks(SaturatingAdd(ticks_, LocalOffsetAt(ticks_)), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // The offset belongs to the UTC moment we are looking for: guess with the local ticks, then
    // correct once, which settles every zone whose rules change by less than a day.
    int64_t guess = SaturatingAdd(ticks_, -LocalOffsetAt(ticks_));
    // Where the offset goes from +1 to +2 hours at 01:00 UTC, local 01:30 that day is first read
    // with +2, giving 23:30 the day before. The offset there is +1, so the second step gives 00:30
    // UTC, which is right.
    int64_t utc = SaturatingAdd(ticks_, -LocalOffsetAt(guess));
    return FromTicks(utc, DateTimeKind::Utc);
}

int DateTime::Year() const {
    return DateFromDays(ticks_ / TimeSpan::TicksPerDay).year;
}
int DateTime::Month() const {
    return DateFromDays(ticks_ / TimeSpan::TicksPerDay).month;
}
int DateTime::Day() const {
    return DateFromDays(ticks_ / TimeSpan::TicksPerDay).day;
}
int DateTime::DayOfYear() const {
    return DateFromDays(ticks_ / TimeSpan::TicksPerDay).dayOfYear;
}
int DateTime::Hour() const {
    return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24);
}
int DateTime::Minute() const {
    return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60);
}
int DateTime::Second() const {
    return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000);
}

// 0001-01-01 was a Monday.
engine::DayOfWeek DateTime::DayOfWeek() const {
    // Sunday is 0 as in kDayNames, so day 0 needs the + 1 to be Monday. For 1970-01-01, 719,163 %
    // 7 = 4, a Thursday.
    return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const {
    return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::Add(TimeSpan span) const {
    return AddTicks(span.Ticks());
}
DateTime DateTime::AddTicks(int64_t ticks) const {
    return FromTicks(SaturatingAdd(ticks_, ticks), kind_);
}

DateTime DateTime::AddMilliseconds(double value) const {
    if (std::isnan(value)) return *this;
    return AddTicks(MillisecondsToTicks(value));
}
DateTime DateTime::AddSeconds(double value) const {
    return AddMilliseconds(value * 1000.0);
}
DateTime DateTime::AddMinutes(double value) const {
    return AddMilliseconds(value * 60'000.0);
}
DateTime DateTime::AddHours(double value) const {
    return AddMilliseconds(value * 3'600'000.0);
}
DateTime DateTime::AddDays(double value) const {
    // A day counts as 24 hours whatever the kind; no change of the local offset is looked at.
    return AddMilliseconds(value * 86'400'000.0);
}

std::string DateTime::ToString() const {
    return ToString("G");
}

std::string DateTime::ToString(std::string_view requested) const {
    auto format = ExpandFormat(requested);
    if (!format) {
        Log::Error("Unknown date format \"" + std::string(requested) + "\"");
        return {};
    }
    CivilDate date = DateFromDays(ticks_ / TimeSpan::TicksPerDay);
    int hour = Hour();
    std::string out;
    for (size_t i = 0; i < format->size();) {
        char c = (*format)[i];
        int run = RunLength(*format, i);
        switch (c) {
            case 'd':
                // On the 7th, a Sunday, runs of one to four letters give "7", "07", "Sun" and
                // "Sunday".
                if (run <= 2)
                    AppendNumber(out, date.day, run);
                else
                    out += NameForRun(kDayNames[static_cast<int>(DayOfWeek())], run);
                break;
            case 'M':
                if (run <= 2)
                    AppendNumber(out, date.month, run);
                else
                    out += NameForRun(kMonthNames[date.month - 1], run);
                break;
            case 'y':
                // 2005 gives "5" for y, "05" for yy and "2005" for yyyy.
                AppendNumber(out, run <= 2 ? date.year % 100 : date.year, run);
                break;
            case 'h':
                // Hours 0 and 12 both show as 12, and 13 as 1. Padding stops at two digits however
                // long the run.
                AppendNumber(out, hour % 12 == 0 ? 12 : hour % 12, std::min(run, 2));
                break;
            case 'H':
                AppendNumber(out, hour, std::min(run, 2));
                break;
            case 'm':
                AppendNumber(out, Minute(), std::min(run, 2));
                break;
            case 's':
                AppendNumber(out, Second(), std::min(run, 2));
                break;
            case 'f':
            case 'F':
                AppendFraction(out, ticks_, std::min(run, 7), c == 'F');
                break;
            case 't':
                out += std::string_view(hour < 12 ? "AM" : "PM").substr(0, run == 1 ? 1 : 2);
                break;
            case '\'':
            case '"':
                // i is already past the literal, so the step by run at the end of the loop is
                // skipped.
                i = AppendQuoted(out, *format, i);
                continue;
            case '\\':
                // A backslash at the very end adds nothing.
                if (i + 1 < format->size()) out.push_back((*format)[i + 1]);
                i += 2;
                continue;
            case '%':
                ++i;
                continue;  // "%d" is the one-letter custom format "d"
            default:
                out.push_back(c);
                ++i;
                continue;
        }
        i += run;
    }
    return out;
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view requested,
                                             DateTimeKind kind) {
    auto format = ExpandFormat(requested);
    if (!format) return std::nullopt;
    ParsedFields fields;
    int fractionDigits = 0;
    size_t at = 0;
    for (size_t i = 0; i < format->size();) {
        char c = (*format)[i];
        int run = RunLength(*format, i);
        if (auto number = NumericField(c, run, fields)) {
            auto value = ReadDigits(text, at, number->least, number->most);
            if (!value) return std::nullopt;
            *number->field = *value;
            if (c == 'f') fractionDigits = run;
            i += run;
        } else if (c == '\'' || c == '"') {
            std::string literal;
            i = AppendQuoted(literal, *format, i);
            // `at` grows only by matched characters, so it never passes the end of text, as substr
            // requires.
            if (text.substr(at, literal.size()) != literal) return std::nullopt;
            at += literal.size();
        } else {
            // Steps on to the escaped character, which is compared below. c is still the
            // backslash, so an escaped letter isn't refused like a bare one.
            if (c == '\\' && ++i == format->size()) return std::nullopt;
            if (c != '\\' && std::isalpha(static_cast<unsigned char>(c)))
                return std::nullopt;  // not parsed here
            if (at >= text.size() || text[at] != (*format)[i]) return std::nullopt;
            ++at;
            ++i;
        }
    }
    if (at != text.size()) return std::nullopt;
    const ParsedFields& f = fields;
    // Digits can't give a negative value, and four of them can't pass year 9999, so those limits
    // aren't tested.
    bool valid = f.year >= 1 && f.month >= 1 && f.month <= 12 && f.day >= 1 &&
                 f.day <= DaysInMonth(f.year, f.month) && f.hour < 24 && f.minute < 60 && f.second < 60;
    if (!valid) return std::nullopt;
    int64_t fractionTicks = f.fraction;
    // Scales the digits to ticks: "025" for fff is 25, times 10 four times, or 250,000 ticks,
    // which is 25 ms.
    for (int k = fractionDigits; k < 7; ++k) fractionTicks *= 10;
    int64_t ticks = DaysFromDate(f.year, f.month, f.day) * TimeSpan::TicksPerDay +
                    f.hour * TimeSpan::TicksPerHour + f.minute * TimeSpan::TicksPerMinute +
                    f.second * TimeSpan::TicksPerSecond + fractionTicks;
    return DateTime(ticks, kind);
}

void DateTime::SetDeviceClock(std::shared_ptr<DeviceClock> clock) {
    std::lock_guard lock(Clock().mutex);
    // A null clock brings the system's time back; the shift stays as it was.
    Clock().clock = std::move(clock);
}

void DateTime::ShiftDeviceClock(TimeSpan by) {
    std::lock_guard lock(Clock().mutex);
    // Shifts add up: two of one hour move the clock by two.
    Clock().shiftTicks += by.Ticks();
}

TimeSpan DateTime::DeviceClockShift() {
    std::lock_guard lock(Clock().mutex);
    return TimeSpan::FromTicks(Clock().shiftTicks);
}

void DateTime::ResetDeviceClock() {
    std::lock_guard lock(Clock().mutex);
    // The fixed local offset is not touched here.
    Clock().clock = nullptr;
    Clock().shiftTicks = 0;
}

void DateTime::SetLocalOffsetForTests(std::optional<TimeSpan> offset) {
    std::lock_guard lock(Clock().mutex);
    if (offset)
        Clock().fixedLocalOffset = offset->Ticks();
    else
        Clock().fixedLocalOffset.reset();
}

}  // namespace engine
