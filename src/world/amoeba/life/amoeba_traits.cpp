/*
 * Turns an age or time span into a short English text in a single unit. An age is the given date
 * minus the date of birth; GetTimeSpanString picks the unit and Pluralize adds the ending.
 */
#include "world/amoeba/life/amoeba_traits.h"

#include <cmath>

#include "engine/core/number_format.h"

std::string AmoebaTraits::GetAgeString(std::optional<engine::DateTime> onDate) const {
    return GetAgeString(traitsRawValues, onDate, false);
}

std::string AmoebaTraits::GetAgeString(const TraitsValues& traitsValues,
                                       std::optional<engine::DateTime> onDate, bool useBirthString) {
    const engine::TimeSpan span = onDate.value_or(engine::DateTime::Now()) - traitsValues.dateOfBirth;
    // Only a span of exactly zero ticks counts; half a second gives "0 seconds".
    if (useBirthString && span.Ticks() == 0) return "birth";
    return GetTimeSpanString(span);
}

std::string AmoebaTraits::GetTimeSpanString(engine::TimeSpan span) {
    // Whole units are counted towards zero, as a span's own day, hour and minute parts are.
    const auto whole = [&span](int64_t unit) { return static_cast<long long>(span.Ticks() / unit); };
    // The largest unit that fits wins and the rest is dropped, so 47 hours read "1 day". Negative
    // spans fail every test and come out in seconds.
    const long long days = whole(engine::TimeSpan::TicksPerDay);
    if (days >= 1) return Pluralize(days, " day");
    const long long hours = whole(engine::TimeSpan::TicksPerHour);
    if (hours >= 1) return Pluralize(hours, " hour");
    const long long minutes = whole(engine::TimeSpan::TicksPerMinute);
    if (minutes < 1) return Pluralize(whole(engine::TimeSpan::TicksPerSecond), " second");
    return Pluralize(minutes, " minute");
}

std::string AmoebaTraits::Pluralize(long long number, std::string_view text) {
    return engine::StringFormat("{0}{1}{2}", static_cast<int64_t>(number), text, number == 1 ? "" : "s");
}
