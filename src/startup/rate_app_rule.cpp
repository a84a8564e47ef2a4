/*
 * Compares launch days with a due day: with the defaults, a prompt on day 3 makes day 6 the next.
 */
#include "startup/rate_app_rule.h"

bool RateAppRule::IsDue(const RateAppFacts& facts) const {
    if (!facts.internetReachable || facts.doNotAskRateApp) return false;
    if (facts.systemMemoryMB <= mbRAMRequiredForRateApp) return false;
    int64_t dueDay =
        facts.lastRateAppUniqueDay < 0 ? firstRateAppDay : facts.lastRateAppUniqueDay + daysBetweenRateApp;
    return facts.numberOfUniqueDayLaunches >= dueDay;
}
