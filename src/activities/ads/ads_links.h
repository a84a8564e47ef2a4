#pragma once
// What the ads ask of the tiers above them: the platform store's page of an advertised app (filled
// by the start-up), and the coins of a watched rewarded video (filled by the economy's coin balance
// as the program loads; its answer looks up the balance at the call).

#include <cstdint>
#include <functional>
#include <string>

struct AdsLinks {
    // Opens the store page of the app named by `androidAppID` (the game itself when empty).
    static inline std::function<void(const std::string& iOSAppID, const std::string& androidAppID)>
        launchAppStorePage;
    static void LaunchAppStorePage(const std::string& iOSAppID, const std::string& androidAppID) {
        if (launchAppStorePage) launchAppStorePage(iOSAppID, androidAppID);
    }
    // Awards free coins, told to the backend with the reason.
    static inline std::function<void(int64_t coins, const std::string& reason)> awardFreeCoins;
    static void AwardFreeCoins(int64_t coins, const std::string& reason) {
        if (awardFreeCoins) awardFreeCoins(coins, reason);
    }
};
