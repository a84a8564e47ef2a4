#pragma once
// An amoeba's name and date of birth (traits.dat), and the short English texts of ages and spans.

#include <optional>
#include <string>
#include <string_view>

#include "base/records/traits_values.h"
#include "engine/core/date_time.h"

class AmoebaTraits {
public:
    using TraitsValues = ::TraitsValues;

    TraitsValues traitsRawValues;

    // The age on that date (now when absent), without the birth word.
    std::string GetAgeString(std::optional<engine::DateTime> onDate = std::nullopt) const;
    // "birth" for a span of exactly 0 when asked, else the span text.
    static std::string GetAgeString(const TraitsValues& traitsValues, std::optional<engine::DateTime> onDate,
                                    bool useBirthString);
    // Whole days, else hours, else seconds below a minute, else minutes.
    static std::string GetTimeSpanString(engine::TimeSpan span);
    // "1 day", "2 days", "0 seconds".
    static std::string Pluralize(long long number, std::string_view text);
};
