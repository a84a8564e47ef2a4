#pragma once
// The first screen of a start and the prompts pushed over it, decided from plain facts so the
// rules read in one place: the playground named by a launch payload, else the home screen, else
// the home screen with the pond on top; then, each only when due and each in front of the last,
// the display-name screen, the region or privacy settings, the first-login prompt, the low-memory
// notice and the download-error notice. The rate-app prompt may only follow when none showed.

#include <string>
#include <vector>

#include "engine/core/guid.h"

struct StartupFacts {
    // The launch payload and the inventory.
    std::string firstScreen;
    engine::Guid firstEnclosureToDisplay;
    bool ownsFirstEnclosure = false;  // the inventory holds an owned instance with that GUID
    bool hasEnclosures = false;
    // The account.
    bool shouldAskForDisplayName = false;
    bool displayNameBlank = false;
    bool isSocialLinked = false;
    // The privacy manager.
    bool hasPrivacyManager = false;
    bool isUnknownRegion = false;
    bool isEEA = false;
    bool isPrivacyNotSpecified = false;
    // Preferences and the shop and GIF service.
    bool hasShownFirstLogin = false;
    bool hasShownNotEnoughRAMWarning = false;
    bool merchandiseNotEnoughRAM = false;
    bool gifNotEnoughRAM = false;
    bool errorDownloadingData = false;  // "errordownloading" was not empty
};

class StartupPrompts {
public:
    enum class FirstScreen { Playground, HomeScreen, HomeScreenAndPond };
    enum class Prompt { DisplayName, RegionSettings, PrivacySettings, FirstLogin, LowMemory, DownloadError };

    struct Plan {
        FirstScreen firstScreen = FirstScreen::HomeScreen;
        std::vector<Prompt> prompts;  // in the order they are pushed; the last is in front
        bool displayNameBackButton = true;
        bool privacyShowPendingUpdate = false;
        bool markFirstLoginShown = false;  // linked account: the first-login prompt counts as done
        std::string lowMemoryText;
        // The rate-app prompt may be asked for only when nothing else was shown.
        bool mayAskRateApp() const { return prompts.empty(); }
    };

    static Plan Decide(const StartupFacts& facts);
    static FirstScreen ChooseFirstScreen(const StartupFacts& facts);
    static std::string LowMemoryText(bool merchandise, bool gif);

    static constexpr const char* downloadErrorText =
        "There was an error downloading your data from your linked Facebook account. Your login was "
        "canceled.";
    static constexpr const char* rateAppText =
        "If you enjoy playing Zindelo please take a few seconds to rate it. Thanks for your support!";
};
