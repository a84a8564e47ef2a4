#pragma once
// The player's world region and privacy type: which outside services the game may use (ads,
// analytics, push, animated GIF sharing, storing the social profile), the report of the choice to
// the backend, and the dialog that offers to change the choice when a feature is refused.

#include <string>
#include <vector>

#include "base/records/privacy_settings.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "base/shell/screens/screen_manager.h"

class PrivacyManager : public Singleton<PrivacyManager> {
public:
    using PrivacyType = ::PrivacyType;
    using PrivacySettings = ::PrivacySettings;

    static constexpr const char* EEARegion = "Europe";
    static constexpr const char* NorthAmerica = "North America";

    // The address of the privacy policy web page.
    std::string privacyURL = "https://zindelo.example/privacy";
    int32_t privacySettingsVersion = 1;
    std::vector<std::string> regions = {"Africa",        "Middle East",     "India",
                                        "Asia Pacific",  "Oceania",         "Europe",
                                        "North America", "Central America", "South America"};
    ScreenManager::ScreenGroup screenGroup = ScreenManager::ScreenGroup::Normal;
    float secondsBetweenAttempts = 10.0f;
    PrivacySettings privacySettings;
    bool hasPrivacySettings = false;  // a record exists (loaded or made)
    bool resendSocialProfileAfterPrivacyUpdate = false;

    PrivacyType UserPrivacyType() const { return privacySettings.privacyType; }
    const std::string& UserPrivacyMessage() const { return privacySettings.privacyMessage; }
    const std::string& Region() const { return privacySettings.region; }
    std::string RegionOrUnknown() const { return IsUnknownRegion() ? "Unknown" : Region(); }
    std::string DescriptivePrivacyType() const { return GetDescriptivePrivacyType(UserPrivacyType()); }
    static std::string GetDescriptivePrivacyType(PrivacyType privacyType);
    static bool IsKnownPrivacyType(PrivacyType privacyType);

    bool IsEEA() const { return Region() == EEARegion; }
    bool IsUnknownRegion() const { return !IsKnownRegion(Region()); }
    bool IsEEAOrUnknown() const { return IsEEA() || IsUnknownRegion(); }
    bool IsPrivacyNotSpecified() const { return UserPrivacyType() == PrivacyType::None; }
    bool UserHasSpecifiedPrivacyType() const { return hasPrivacySettings && !IsPrivacyNotSpecified(); }
    bool IsKnownRegion(const std::string& region) const;

    // The gates: a known region other than Europe opens all but the ad gate; in Europe or an
    // unknown region the type decides.
    bool PrivacyAllowsSocialInfoStorage() const;
    bool PrivacyAllowsPushNotifications() const;
    bool PrivacyAllowsRewardedVideos() const { return PrivacyAllowsPushNotifications(); }
    bool PrivacyAllowsAnalytics() const { return PrivacyAllowsPushNotifications(); }
    bool PrivacyAllowsGif() const { return PrivacyAllowsPushNotifications(); }
    // The type alone, in every region: no network ads without a personalised or non-personalised choice.
    bool PrivacyTypeRequiresInternalAds() const;
    // Network ad requests are marked non-personalised.
    bool PrivacyRequiresNonPersonalizedAds() const;

    void SetPrivacyInfo(PrivacyType privacyType, const std::string& privacyMessage);
    // True when the caller must now ask for the privacy type (the region is Europe).
    bool SetRegion(const std::string& region);
    bool SavePrivacySettings();
    void ShowPrivacyChangeRequiredDialog(const std::string& privacyMessage, const std::string& regionMessage);
    void ShowChangeSettingsScreen();
    void LaunchPrivacyWebPage();

    // Brings a loaded record into range: unknown types and regions, the send time.
    void RepairAfterLoad(PrivacySettings& record) const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SendPrivacySettingsIfRequired();
    bool firstFrameDone_ = false;
};
