#pragma once
// Dates and times as the game's records keep them: 100 ns ticks since 0001-01-01 00:00:00 with a
// kind (unspecified, UTC, local). Arithmetic saturates at MinValue/MaxValue instead of failing.
// "Now" comes from an injectable device clock, so a test can jump days; the local time zone is
// the system's (a test can pin its offset). Texts use fixed English names whatever the locale.

#include <atomic>
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A signed length of time in ticks.
class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    static constexpr TimeSpan Zero() { return TimeSpan(); }
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    // Rounded to the nearest millisecond (halves away from zero), saturating; NaN gives Zero.
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);

    constexpr int64_t Ticks() const { return ticks_; }
    double TotalDays() const;
    double TotalHours() const;
    double TotalMinutes() const;
    double TotalSeconds() const;
    double TotalMilliseconds() const;

    // Saturate at the int64 range.
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator-() const;

    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t ticks_ = 0;
};

// The device's wall clock, read by DateTime::UtcNow().
class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    virtual int64_t UtcNowTicks() = 0;
};

class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;  // MinValue
    // An impossible date or time (month 13, 30 February, hour 24, ...) logs an error and gives MinValue.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks, DateTimeKind::Unspecified); }
    // Ticks outside 0..MaxTicks are clamped.
    static DateTime FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime Now();     // local
    static DateTime UtcNow();  // UTC
    static DateTime Today();   // local midnight of Now()

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }

    // An unspecified time counts as local for ToUniversalTime and as UTC for ToLocalTime.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    engine::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    DateTime Date() const;  // midnight of the same day, same kind

    // All saturate at MinValue/MaxValue; double amounts are rounded to the nearest millisecond.
    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }

    // Compare the ticks only; the kind plays no part.
    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

    // Custom formats: d dd ddd dddd, M MM MMM MMMM(+), y yy yyy yyyy(+), h hh (12-hour), H HH, m mm,
    // s ss, f..fffffff and F..FFFFFFF (fractions), t tt (AM/PM), 'quoted' and "quoted" literals,
    // \x for one literal character; every other character is copied. One-letter standard formats:
    // d D t T g G s u (as in US English). ToString() is "G".
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

    // Reads exactly `format` (a standard "s"/"u" or a custom format made of yyyy, MM, dd, HH, mm, ss,
    // their one-letter forms, f.. and literals); nothing when the text does not match or the date
    // does not exist.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view format,
                                              DateTimeKind kind = DateTimeKind::Unspecified);

    // The clock behind UtcNow/Now/Today; null or Reset goes back to the system clock.
    static void SetDeviceClock(std::shared_ptr<DeviceClock> clock);
    // Moves the device's time forward (or back) by `by` on top of whatever clock is set, as if the
    // player had been away that long: input scripts and whole-game tests skip hours this way.
    // Reset takes the shift away too.
    static void ShiftDeviceClock(TimeSpan by);
    // How far ShiftDeviceClock has moved the device's time in all, since the last reset.
    static TimeSpan DeviceClockShift();
    static void ResetDeviceClock();
    // Tests only: a fixed offset of local time from UTC instead of the system's time zone.
    static void SetLocalOffsetForTests(std::optional<TimeSpan> offset);

private:
    constexpr DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// A device clock that only moves when told to; for tests and replays. A time of unspecified kind
// is taken as UTC here.
class ManualDeviceClock : public DeviceClock {
public:
    explicit ManualDeviceClock(DateTime utcNow) : ticks_(UtcTicks(utcNow)) {}
    int64_t UtcNowTicks() override { return ticks_.load(); }
    void Set(DateTime utcNow) { ticks_.store(UtcTicks(utcNow)); }
    void Advance(TimeSpan by) { ticks_.store(DateTime::FromTicks(ticks_.load()).Add(by).Ticks()); }

private:
    static int64_t UtcTicks(DateTime t) {
        return t.Kind() == DateTimeKind::Local ? t.ToUniversalTime().Ticks() : t.Ticks();
    }

    std::atomic<int64_t> ticks_;
};

}  // namespace engine
