#pragma once
// The player's region and chosen privacy type, which decide the privacy prompts at start.
// This is the minimal form that keeps start-up and loading running; the online subsystem's
// manager replaces it in place.

#include <string>
#include <vector>

#include "shell/managers/singleton_behaviour.h"

class PrivacyManager : public Singleton<PrivacyManager> {
public:
    enum class PrivacyType { None = 0, Limited = 1, Full = 2 };

    // The regions the manager knows; a region outside them asks the player at start.
    std::vector<std::string> regions = {"Europe", "Other"};
    std::string region = "Other";
    PrivacyType privacyType = PrivacyType::None;

    bool IsUnknownRegion() const;
    bool IsEEA() const { return region == "Europe"; }
    bool IsPrivacyNotSpecified() const { return privacyType == PrivacyType::None; }

    // The consent gates: a known region outside Europe opens both; in Europe or an unknown region
    // the type decides (Full: both, Limited: push notifications only, None: neither).
    bool PrivacyAllowsSocialInfoStorage() const {
        return (!IsEEA() && !IsUnknownRegion()) || privacyType == PrivacyType::Full;
    }
    bool PrivacyAllowsPushNotifications() const {
        return (!IsEEA() && !IsUnknownRegion()) || privacyType != PrivacyType::None;
    }

    void Awake() override;
};
