#pragma once
// When to ask the player to rate the app: on days with a launch, first when their number reaches
// firstRateAppDay, then every daysBetweenRateApp launch days after the last prompt, never after
// the player rated or refused, never offline and never on a device with little memory.

#include <cstdint>

struct RateAppFacts {
    bool internetReachable = false;
    bool doNotAskRateApp = false;
    int systemMemoryMB = 0;
    int64_t numberOfUniqueDayLaunches = 0;
    int64_t lastRateAppUniqueDay = -1;  // negative: never asked
};

class RateAppRule {
public:
    int firstRateAppDay = 3;
    int daysBetweenRateApp = 3;
    int mbRAMRequiredForRateApp = 700;

    bool IsDue(const RateAppFacts& facts) const;
};
