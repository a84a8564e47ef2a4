/*
 * Keeps the player's region and privacy type, answers the gates computed from them and passes
 * changes on to analytics, ads, the push topic and the backend. Awake loads and repairs the stored
 * record, and the first Update puts it through SetPrivacyInfo, which applies a type, saves it and
 * marks it for sending. Update then checks whether a marked record can go out: that takes a
 * connection, a due time and a logged-in account. A failed reply marks the record again with a
 * later time.
 */
#include "activities/online/privacy_manager.h"

#include <algorithm>

#include "activities/online/account_manager.h"
#include "activities/online/online_links.h"
#include "activities/online/screens/privacy_settings_screen.h"
#include "activities/online/screens/region_settings_screen.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/online_events/log_event_requests.h"
#include "base/shell/screens/dialog_box.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/log.h"
#include "engine/services/services.h"

void PrivacyManager::Awake() {
    if (!AwakeSingleton()) return;
    // The hook looks up the manager at each call instead of capturing this one, and without a
    // manager analytics counts as not allowed.
    AmoebaAnalytics::privacyAllowsAnalytics = [] {
        PrivacyManager* privacy = Manager();
        return privacy && privacy->PrivacyAllowsAnalytics();
    };
    std::sort(regions.begin(), regions.end());
    if (auto loaded = AmoebaFile::LoadPrivacySettings<PrivacySettings>()) {
        privacySettings = *loaded;
        RepairAfterLoad(privacySettings);
    } else {
        privacySettings = PrivacySettings();
    }
    hasPrivacySettings = true;
    // Analytics follows the stored choice from the start, before the first frame re-applies it.
    AmoebaAnalytics::EnableBasedOnPrivacySettings();
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}

void PrivacyManager::Start() {
    SingletonBehaviour::Start();
}

void PrivacyManager::Update() {
    // The stored type is handed back to itself, so SetPrivacyInfo sees no change of type and does
    // not rebuild the ads at launch.
    if (!firstFrameDone_) {
        firstFrameDone_ = true;
        // Re-applies the gates and marks the settings for sending once after every launch.
        SetPrivacyInfo(privacySettings.privacyType, privacySettings.privacyMessage);
    }
    SendPrivacySettingsIfRequired();
}

std::string PrivacyManager::GetDescriptivePrivacyType(PrivacyType privacyType) {
    switch (privacyType) {
        case PrivacyType::Personalized:
            return "Personalized";
        case PrivacyType::NonPersonalized:
            return "Non-Personalized";
        case PrivacyType::Essential:
            return "Essential Only";
        default:
            return "Not Specified";
    }
}

bool PrivacyManager::IsKnownPrivacyType(PrivacyType privacyType) {
    return privacyType == PrivacyType::None || privacyType == PrivacyType::Personalized ||
           privacyType == PrivacyType::NonPersonalized || privacyType == PrivacyType::Essential;
}

bool PrivacyManager::IsKnownRegion(const std::string& region) const {
    return !region.empty() && std::find(regions.begin(), regions.end(), region) != regions.end();
}

// Stricter than the push gate below: with region "Europe" and NonPersonalized this answers false
// while push notifications are allowed. With "India" both are true whatever the type.
bool PrivacyManager::PrivacyAllowsSocialInfoStorage() const {
    if (!IsEEAOrUnknown()) return true;
    return UserPrivacyType() == PrivacyType::Personalized;
}

bool PrivacyManager::PrivacyAllowsPushNotifications() const {
    if (!IsEEAOrUnknown()) return true;
    return UserPrivacyType() == PrivacyType::Personalized ||
           UserPrivacyType() == PrivacyType::NonPersonalized;
}

// None and Essential both answer true, so a player who has not chosen yet is treated like one who
// allows only the essentials.
bool PrivacyManager::PrivacyTypeRequiresInternalAds() const {
    return UserPrivacyType() != PrivacyType::Personalized &&
           UserPrivacyType() != PrivacyType::NonPersonalized;
}

// None counts as non-personalised; Essential answers false, as PrivacyTypeRequiresInternalAds
// already rules network ads out for it.
bool PrivacyManager::PrivacyRequiresNonPersonalizedAds() const {
    return UserPrivacyType() == PrivacyType::None || UserPrivacyType() == PrivacyType::NonPersonalized;
}

// An unknown type falls back to None and is marked for sending again. An unknown region becomes
// empty, which the gates read as unknown, so the type decides. A retry time stored by an earlier
// run is dropped, so it cannot delay a send after launch.
void PrivacyManager::RepairAfterLoad(PrivacySettings& record) const {
    if (!IsKnownPrivacyType(record.privacyType)) {
        record.privacyType = PrivacyType::None;
        record.requiresSendPrivacyType = true;
    }
    if (!IsKnownRegion(record.region)) record.region.clear();
    record.nextSendAttempt = engine::DateTime::MinValue();
}

void PrivacyManager::SetPrivacyInfo(PrivacyType privacyType, const std::string& privacyMessage) {
    // Must be read before the type is overwritten: in Europe a change from Essential to
    // Personalized goes from false to true, and only that step asks for the social profile to be
    // sent again.
    bool allowedSocialBefore = PrivacyAllowsSocialInfoStorage();
    const bool typeChanged = privacyType != privacySettings.privacyType;
    privacySettings.privacyMessage = privacyMessage;
    privacySettings.privacyType = privacyType;
    if (typeChanged) OnlineActivityLinks::RecreateAllAds();
    AmoebaAnalytics::EnableBasedOnPrivacySettings();
    // The push service here registers no token on its own at start-up, so there is no automatic
    // registration to follow the allowance.
    bool pushAllowed = PrivacyAllowsPushNotifications();
    if (AccountManager* account = AccountManager::Manager()) account->SubscribePushTopic(pushAllowed);
    privacySettings.requiresSendPrivacyType = true;
    privacySettings.nextSendAttempt = engine::DateTime::Now();
    hasPrivacySettings = true;
    SavePrivacySettings();
    if (PrivacyAllowsSocialInfoStorage() && !allowedSocialBefore)
        resendSocialProfileAfterPrivacyUpdate = true;
}

bool PrivacyManager::SetRegion(const std::string& region) {
    std::string chosen = IsKnownRegion(region) ? region : std::string();
    engine::Log::Info("Region changed to " + chosen);
    privacySettings.region = chosen;
    // For Europe the stored type is kept and the record is not marked for sending here; the mark
    // comes with SetPrivacyInfo once a type is set.
    if (chosen == EEARegion) {
        // The region alone may close the analytics gate until a type is chosen.
        AmoebaAnalytics::EnableBasedOnPrivacySettings();
        SavePrivacySettings();
        return true;
    }
    SetPrivacyInfo(PrivacyType::Personalized, std::string());
    return false;
}

bool PrivacyManager::SavePrivacySettings() {
    if (!AmoebaFile::SavePrivacySettings(privacySettings)) {
        engine::Log::Warning("PrivacyManager: the privacy settings could not be saved");
        return false;
    }
    return true;
}

void PrivacyManager::SendPrivacySettingsIfRequired() {
    if (!engine::Services::Get().device().isInternetReachable()) return;
    if (!privacySettings.requiresSendPrivacyType) return;
    if (engine::DateTime::Now() < privacySettings.nextSendAttempt) return;
    AccountManager* account = AccountManager::Manager();
    if (!account || !account->isAuthenticated()) return;
    if (!hasPrivacySettings) return;

    // Update comes through here each frame, so with the flag still set the same settings would be
    // sent again and again until the reply arrived.
    privacySettings.requiresSendPrivacyType = false;  // in memory only until the reply
    auto self = engine::RefTo(this);
    LogEventRequest_SetUserPrivacySettings()
        .Set_privacySettingsVersion(privacySettingsVersion)
        .Set_privacyLevel(static_cast<int64_t>(privacySettings.privacyType))
        .Set_privacyMessage(privacySettings.privacyMessage)
        .Set_privacyRegion(privacySettings.region)
        .Send([self](const BackendEventResponse& reply) {
            // The reply may come after the manager is gone; the reference then yields null and the
            // reply is ignored.
            PrivacyManager* manager = self.get();
            if (!manager) return;
            PrivacySettings& settings = manager->privacySettings;
            if (reply.HasErrors) {
                engine::Log::Warning(
                    "Error sending privacy type to server: " +
                    reply.Errors.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
                settings.requiresSendPrivacyType = true;
                // With the default of 10 seconds, a failure at 12:00:00 lets the next attempt
                // start at 12:00:10 at the earliest.
                settings.nextSendAttempt =
                    engine::DateTime::Now().AddSeconds(manager->secondsBetweenAttempts);
                manager->SavePrivacySettings();
                return;
            }
            AccountManager* accounts = AccountManager::Manager();
            if (accounts) accounts->SetEmailOptInFromResponseIfRequired(reply.ScriptData);
            settings.nextSendAttempt = engine::DateTime::MinValue();
            settings.requiresSendPrivacyType = false;
            manager->SavePrivacySettings();
            // The profile goes out only after the backend has accepted the privacy settings.
            // Without an account manager the flag stays set for a later reply.
            if (manager->resendSocialProfileAfterPrivacyUpdate && accounts) {
                manager->resendSocialProfileAfterPrivacyUpdate = false;
                accounts->SendSocialProfile();
            }
        });
}

// Any region but Europe, the unknown one included, gets the region message.
// ShowChangeSettingsScreen makes the same split, so the text fits the screen the button opens.
void PrivacyManager::ShowPrivacyChangeRequiredDialog(const std::string& privacyMessage,
                                                     const std::string& regionMessage) {
    ScreenManager* screens = ScreenManager::Manager();
    if (!screens) return;
    DialogBox* dialog = screens->CreateDialogBox(screenGroup, this, IsEEA() ? privacyMessage : regionMessage,
                                                 "Change", "Cancel", true);
    if (!dialog) return;
    if (auto* change = dialog->buttonYes.get()) {
        auto self = engine::RefTo(this);
        change->onClick.AddListener([self] {
            PrivacyManager* manager = self.get();
            if (!manager) return;
            // With parental controls on, the settings open only after the passcode.
            if (OnlineActivityLinks::ParentalControlsEnabled()) {
                // The passcode may be entered much later, so the manager is looked up afresh when
                // the request is granted.
                OnlineActivityLinks::RequestPasscode([self] {
                    if (PrivacyManager* again = self.get()) again->ShowChangeSettingsScreen();
                });
                return;
            }
            manager->ShowChangeSettingsScreen();
        });
    }
}

void PrivacyManager::ShowChangeSettingsScreen() {
    ScreenManager* screens = ScreenManager::Manager();
    if (!screens) return;
    if (IsEEA())
        screens->CreateActiveScreen<PrivacySettingsScreen>(screenGroup, true);
    else
        screens->CreateActiveScreen<RegionSettingsScreen>(screenGroup, true);
}

void PrivacyManager::LaunchPrivacyWebPage() {
    if (!engine::Services::Get().device().OpenUrl(privacyURL))
        engine::Log::Warning("PrivacyManager: the privacy policy page could not be opened");
}
