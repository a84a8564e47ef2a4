#pragma once
// What the ads ask of the tiers above them: the platform store's page of an advertised app.

#include <functional>
#include <string>

struct AdsLinks {
    // Opens the store page of the app named by `androidAppID` (the game itself when empty).
    static inline std::function<void(const std::string& iOSAppID, const std::string& androidAppID)>
        launchAppStorePage;
    static void LaunchAppStorePage(const std::string& iOSAppID, const std::string& androidAppID) {
        if (launchAppStorePage) launchAppStorePage(iOSAppID, androidAppID);
    }
};
