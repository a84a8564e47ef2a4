#include "activities/minigames/mini_game_controller.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace MiniGame {

std::string MiniGameController::TimeString(engine::TimeSpan span) {
    // Whole milliseconds first: 5.1 s held as 5.0999999 s still shows 5.1.
    const long long totalMs =
        std::llround(double(span.Ticks()) / double(engine::TimeSpan::TicksPerMillisecond));
    const bool negative = totalMs < 0;
    const long long ms = std::llabs(totalMs);
    const long long tenths = (ms % 1000) / 100;
    const long long seconds = (ms / 1000) % 60;
    const long long minutes = (ms / 60000) % 60;
    const long long hours = (ms / 3600000) % 24;
    const long long days = ms / 86400000;
    char text[64];
    const char* sign = negative ? "-" : "";
    if (days >= 1)
        std::snprintf(text, sizeof text, "%s%lld.%02lld:%02lld:%02lld.%lld", sign, days, hours, minutes,
                      seconds, tenths);
    else if (ms >= 3600000)
        std::snprintf(text, sizeof text, "%s%lld:%02lld:%02lld.%lld", sign, hours, minutes, seconds, tenths);
    else if (ms >= 60000)
        std::snprintf(text, sizeof text, "%s%lld:%02lld.%lld", sign, minutes, seconds, tenths);
    else
        std::snprintf(text, sizeof text, "%s%lld.%lld", sign, seconds, tenths);
    return text;
}

}  // namespace MiniGame
