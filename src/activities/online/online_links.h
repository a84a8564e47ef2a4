#pragma once
// How the online screens reach parts above them; the start-up fills the links. An empty link reads
// as "that part is absent".

#include <functional>
#include <utility>

class OfflineCoinsTally;
class OfflineTally;

struct OnlineLinks {
    // Opens this game's page in the platform's store.
    static inline std::function<void()> launchAppStorePage;

    static void Clear() { launchAppStorePage = {}; }
};

// What the online layer asks of the activities above it. Each of them fills its own links in its
// own source as the program loads, so they are set wherever that part is in the program; every
// answer looks up its manager at the call and reads as "absent" without one. An empty link reads
// as "that part is not in the program".
struct OnlineActivityLinks {
    // The economy: the coins' and the points' offline tallies (offline_tally.h), or null.
    static inline std::function<OfflineCoinsTally*()> coinsTally;
    static inline std::function<OfflineTally*()> pointsTally;
    // The ads: a changed privacy choice makes every ad anew.
    static inline std::function<void()> recreateAllAds;
    // The parental controls: whether they are on, whether they hold logging on and off, and the
    // passcode request that runs `granted` once the right passcode is entered.
    static inline std::function<bool()> parentalControlsEnabled;
    static inline std::function<bool()> shouldDisableLogOnOrOff;
    static inline std::function<void(std::function<void()> granted)> requestPasscode;

    static OfflineCoinsTally* CoinsTally() { return coinsTally ? coinsTally() : nullptr; }
    static OfflineTally* PointsTally() { return pointsTally ? pointsTally() : nullptr; }
    static void RecreateAllAds() {
        if (recreateAllAds) recreateAllAds();
    }
    static bool ParentalControlsEnabled() { return parentalControlsEnabled && parentalControlsEnabled(); }
    static bool ShouldDisableLogOnOrOff() { return shouldDisableLogOnOrOff && shouldDisableLogOnOrOff(); }
    static void RequestPasscode(std::function<void()> granted) {
        if (requestPasscode) requestPasscode(std::move(granted));
    }
};
