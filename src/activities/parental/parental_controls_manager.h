#pragma once
// The parental controls: the parents' settings for the whole game and their enforcement. It keeps
// the settings (pc.dat) and today's counted play (pcdur.dat), works out when play must stop (the
// next lock time) and when it may resume (the next play time), counts the time the game is really
// played, and puts the lock screen above everything when the allowed play is used up. The passcode
// is kept as a salted slow hash; the backend holds the passcode's digest and the parent's address.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "activities/parental/parental_controls_countdown.h"
#include "activities/parental/parental_controls_lock_screen.h"
#include "activities/parental/parental_controls_records.h"
#include "base/online_events/backend_event_response.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"

class ParentalControlsManager : public Singleton<ParentalControlsManager> {
public:
    using ParentalControlsSettings = ::ParentalControlsSettings;
    using ParentalControlsDaySettings = ::ParentalControlsDaySettings;
    using ParentalControlsPlayTime = ::ParentalControlsPlayTime;
    using TodaysPlayDuration = ::TodaysPlayDuration;

    static constexpr double maxMinutesOutsideOfAppToCountToPlaytime = 1;
    static constexpr double secondsBetweenRetrievalAttempts = 15;
    static constexpr ScreenManager::ScreenGroup lockScreenGroup =
        ScreenManager::ScreenGroup::ParentalControls;
    static constexpr ScreenManager::ScreenGroup playScreenGroup = ScreenManager::ScreenGroup::Normal;
    static constexpr const char* parentalControlsServerErrorMessageKey = "pcerrormessage";
    static constexpr int lockScreenOrder = 16383;
    // Wrong passcode entries in a row before the keypad makes the parent wait, the first wait,
    // and the longest; each further wrong entry doubles the wait.
    static constexpr int freeWrongPasscodeEntries = 4;
    static constexpr double firstPasscodeWaitSeconds = 30;
    static constexpr double longestPasscodeWaitSeconds = 15 * 60;

    int parentalControlsVersion = 1;
    // Rounds of the passcode's slow hash on this device.
    int passcodeHashIterations = 100000;
    ParentalControlsSettings settings;
    TodaysPlayDuration todaysPlayDuration;
    ParentalControlsPasscodeAttempts passcodeAttempts;
    bool hasPerformedInitialLockTest = false;
    engine::Ref<ParentalControlsCountdown> lockCountdown;
    engine::Ref<ParentalControlsLockScreen> lockScreen;
    bool saveSettingsPaused = false;
    bool hasRetrievedParentalControls = false;
    bool retrievingParentalControls = false;
    bool hadErrorWhileRetrievingParentalControls = false;
    engine::DateTime nextRetrievalAttempt;

    // ---- State
    bool RequiresSetup() const { return settings.passcodeVerifier.empty() || settings.email.empty(); }
    bool ParentalControlsEnabled() const { return !RequiresSetup() && settings.parentalControlsEnabled; }
    bool IsLocked() const { return bool(lockScreen); }
    bool ShouldLimitPlayTime() const { return ParentalControlsEnabled() && settings.limitPlayTime; }
    bool ShouldDisableSettings() const { return ParentalControlsEnabled(); }
    bool ShouldDisableRealWorldPurchases() const {
        return ParentalControlsEnabled() && settings.disableRealWorldPurchases;
    }
    bool ShouldDisableLogOnOrOff() const { return ParentalControlsEnabled() && settings.disableLogOnOrOff; }
    bool ShouldDisableInsectSquashing() const {
        return ParentalControlsEnabled() && settings.disableInsectSquashing;
    }
    bool ShouldDisableRewardedVideos() const {
        return ParentalControlsEnabled() && settings.disableRewardedVideos;
    }
    bool ShouldDisableSocialSharing() const {
        return ParentalControlsEnabled() && settings.disableSocialSharing;
    }
    bool ShouldDisableMiniGames() const { return ParentalControlsEnabled() && settings.disableMiniGames; }
    bool ShouldDisableMicrobeDeaths() const {
        return ParentalControlsEnabled() && settings.disableMicrobeDeaths;
    }

    // A switch of the running manager as a link answers it: false while there is no manager.
    using Switch = bool (ParentalControlsManager::*)() const;
    static bool Asks(Switch which) {
        const ParentalControlsManager* parental = Manager();
        return parental && (parental->*which)();
    }
    static std::function<bool()> AskLink(Switch which) {
        return [which] { return Asks(which); };
    }

    engine::DateTime NextLockTime() const { return nextLockTime_; }
    void setNextLockTime(engine::DateTime value) { nextLockTime_ = value; }
    engine::DateTime NextPlayTime() const { return nextPlayTime_; }
    void setNextPlayTime(engine::DateTime value) { nextPlayTime_ = value; }
    engine::DateTime lastActivePlayTime() const { return lastActivePlayTime_; }
    void setLastActivePlayTime(engine::DateTime value) { lastActivePlayTime_ = value; }
    std::optional<engine::DateTime> TemporaryPlayTimeEnd() const { return temporaryPlayTimeEnd_; }
    void setTemporaryPlayTimeEnd(std::optional<engine::DateTime> value) { temporaryPlayTimeEnd_ = value; }
    bool IsInTemporaryPlayTime() const;
    bool HasImmediatePlayTime() const;
    double TotalRegularPlayDurationToday() const;
    double TotalTemporaryPlayDurationToday() const;
    double TotalRegularAndTemporaryDurationToday() const;

    const std::string& ParentalControlsEmail() const { return settings.email; }
    void setParentalControlsEmail(const std::string& value);
    // The stored digest field; it stays empty now that the passcode is kept as a slow hash.
    const std::string& ParentalControlsPasscodeHash() const { return settings.passcodeHash; }
    bool HasPasscode() const { return !settings.passcodeVerifier.empty(); }
    bool HasRetrievedParentalControls() const { return hasRetrievedParentalControls; }
    bool HadErrorWhileRetrievingParentalControls() const { return hadErrorWhileRetrievingParentalControls; }

    // ---- Raw switches of the settings record; each write saves.
    bool limitPlayTime() const { return settings.limitPlayTime; }
    void setLimitPlayTime(bool value) { SetSwitch(settings.limitPlayTime, value); }
    bool disableRealWorldPurchases() const { return settings.disableRealWorldPurchases; }
    void setDisableRealWorldPurchases(bool value) { SetSwitch(settings.disableRealWorldPurchases, value); }
    bool disableLogOnOrOff() const { return settings.disableLogOnOrOff; }
    void setDisableLogOnOrOff(bool value) { SetSwitch(settings.disableLogOnOrOff, value); }
    bool parentalControlsEnabledFlag() const { return settings.parentalControlsEnabled; }
    void setParentalControlsEnabledFlag(bool value) { SetSwitch(settings.parentalControlsEnabled, value); }
    bool disableInsectSquashing() const { return settings.disableInsectSquashing; }
    void setDisableInsectSquashing(bool value) { SetSwitch(settings.disableInsectSquashing, value); }
    bool disableRewardedVideos() const { return settings.disableRewardedVideos; }
    void setDisableRewardedVideos(bool value) { SetSwitch(settings.disableRewardedVideos, value); }
    bool disableSocialSharing() const { return settings.disableSocialSharing; }
    void setDisableSocialSharing(bool value) { SetSwitch(settings.disableSocialSharing, value); }
    bool disableMiniGames() const { return settings.disableMiniGames; }
    void setDisableMiniGames(bool value) { SetSwitch(settings.disableMiniGames, value); }
    bool disableMicrobeDeaths() const { return settings.disableMicrobeDeaths; }
    void setDisableMicrobeDeaths(bool value) { SetSwitch(settings.disableMicrobeDeaths, value); }

    // ---- Week editing, each with dayOfWeek 0 (Sunday) to 6.
    ParentalControlsDaySettings& GetDaySettings(int dayOfWeek);
    std::vector<std::shared_ptr<ParentalControlsPlayTime>>& GetPlayTimes(int dayOfWeek);
    void AddPlayTime(int dayOfWeek, engine::DateTime startTime, engine::DateTime endTime, bool save);
    bool RemovePlayTime(int dayOfWeek, const std::shared_ptr<ParentalControlsPlayTime>& playTime, bool save);
    void RemoveAllPlayTimes(int dayOfWeek, bool save);
    double GetMaxPlayTime(int dayOfWeek);
    void SetMaxPlayTime(int dayOfWeek, double maxPlayTime, bool save);

    void SaveSettings();
    void PauseSaveSettings() { saveSettingsPaused = true; }
    void ResumeSaveSettings() { saveSettingsPaused = false; }

    // ---- Temporary play time, counting and the lock
    void AddTemporaryPlayTime(engine::TimeSpan extraTime);
    void ClearTemporaryPlayTime(bool lockIfRequired);
    void RecalculateAllTimes(bool lockIfRequired);
    void PerformLockTestImmediately();
    void StartLock();
    void EndLock();
    void UpdateCountdownToLockUI();
    void CalculateNextLockTime();
    void CalculateNextPlayTime();
    bool ResetPlayDurationIfRequired(bool lockIfRequired);
    bool UpdateAndSavePlayDuration();
    double GetPlayDurationsSinceLastActiveTime(double& regularPlayTime, double& temporaryPlayTime) const;

    // ---- Passcode and backend
    // The lower-case MD5 digest of the passcode's UTF-8 bytes; empty for an empty passcode.
    static std::string PasscodeHash(const std::string& passcode);
    // Whether the entry is the stored passcode. Counts wrong entries: from the fifth in a row the
    // keypad waits (PasscodeEntryWaitSeconds), also across restarts.
    bool ValidatePasscode(const std::string& passcode);
    // Seconds the keypad still waits after wrong entries; 0 when it takes entries.
    double PasscodeEntryWaitSeconds() const;
    // Stores a passcode typed on the keypad and ends any wait after wrong entries.
    void SetPasscode(const std::string& passcode);
    // Stores the passcode from its digest, as the backend hands it over.
    void SetPasscodeFromHash(const std::string& passcodeHash);
    void RetrieveParentalControlsIfRequired();
    bool ProcessParentalControlsFromServer(const BackendEventResponse& response);
    static bool GetResponseResults(const BackendEventResponse& response, std::string& successMessage,
                                   std::string& errorMessage);

    // Asks for the passcode on the unlock screen, then runs the action; the action never runs
    // without the right passcode. PasscodeEntered runs the waiting action.
    void RequestPasscode(std::function<void()> onPasscodeValid);
    void PasscodeEntered();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void ResetSingleton() override;
    void OnApplicationFocus(bool focused) override;

private:
    void SetSwitch(bool& field, bool value);
    bool VerifyDigest(const std::string& digest) const;
    std::string MakeVerifier(const std::string& digest) const;
    void SavePasscodeAttempts();
    void FirstFrame();
    bool SettingsScreenOpen() const;

    bool firstFrameDone_ = false;
    std::optional<engine::DateTime> temporaryPlayTimeEnd_;
    engine::DateTime lastActivePlayTime_;
    engine::DateTime nextLockTime_;
    engine::DateTime nextPlayTime_;
    std::function<void()> pendingAction_;
};
