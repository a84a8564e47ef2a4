#pragma once
// The keys of the device's key-value preference store that the whole game shares.

#include <string_view>

struct GlobalPreferences {
    static constexpr std::string_view AlwaysSkipIntro = "skipintro";               // int, 1 = skip the intro
    static constexpr std::string_view HasShownFirstLogin = "shownfirstlogin";      // int, 1 = prompt done
    static constexpr std::string_view HasShownNotEnoughRAMWarning = "ramwarning";  // int, 1 = shown
    static constexpr std::string_view ErrorDownloadingData = "errordownloading";   // user id or cleared
    static constexpr std::string_view LoginType = "logintype";
    static constexpr std::string_view LoginUserId = "loginuserid";
    static constexpr std::string_view LastEnclosureDisplayed = "lastenclosuredisplayed";  // GUID text
    static constexpr std::string_view MicroscopeMusicOn = "micromusic";                   // int, default 1

    // Older storage of launch and rate-app facts: read once into the records, then deleted.
    static constexpr std::string_view NumberOfLaunches = "numlaunches";
    static constexpr std::string_view NumberOfUniqueDayLaunches = "numdaylaunches";
    static constexpr std::string_view LastLaunchDate = "lastlaunch";
    static constexpr std::string_view LastRateAppUniqueDay = "lastrateappday";  // int, default -1
    static constexpr std::string_view DoNotAskRateApp = "noaskrateapp";

    static constexpr std::string_view EmptyDeviceAccountHandled = "devicehandled";  // not used by the game
};
