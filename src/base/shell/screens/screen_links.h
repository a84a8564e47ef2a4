#pragma once
// How the screens, dialogs and banners reach subsystems that sit above the shell (the ads, the
// account, the start-up manager's support mail, the store and the amoebas' names). The layers that own those
// parts fill the links when they start; an empty link reads as "that part is absent", which is how the
// screens behave before it exists.

#include <functional>
#include <string>

namespace engine {
class Component;
}

class ScreenBannerAd;

struct ScreenLinks {
    // The banner ad registered as "main", or null; asked again every time, never kept.
    static inline std::function<ScreenBannerAd*()> mainBannerAd;
    // Opens a support e-mail; the flag says whether the game fills in the player's problem.
    static inline std::function<void(bool)> launchSupportEmail;
    // The account is authenticated / a login or log-out is in progress.
    static inline std::function<bool()> isAuthenticated;
    static inline std::function<bool()> isAuthenticating;
    // Pushes the store in the Normal group (disabling the screens below) and selects the item.
    static inline std::function<void(const std::string& itemToSelect)> launchStore;
    // The name an amoeba goes by (its traits record); empty when unknown.
    static inline std::function<std::string(engine::Component& amoeba)> amoebaName;

    static void Clear() {
        mainBannerAd = {};
        launchSupportEmail = {};
        isAuthenticated = {};
        isAuthenticating = {};
        launchStore = {};
        amoebaName = {};
    }
};
