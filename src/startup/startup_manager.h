#pragma once
// The start-up manager: once every manager has loaded it shows the first screen and pushes the
// prompts that are due, then fetches the general settings from the backend and hands them to the
// ads, the merchandise shop, the score manager and the GIF service. It also opens the store page
// and the support mail, keeps the intro setting, and reschedules the local reminders whenever the
// playground has loaded an enclosure.

#include <optional>
#include <string>
#include <vector>

#include "base/online_events/backend_event_response.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/guid.h"
#include "engine/core/routine.h"
#include "startup/general_settings_request.h"
#include "startup/launch_payload.h"
#include "startup/reminder_notifications.h"
#include "startup/startup_prompts.h"
#include "startup/support_mail.h"

namespace engine {
struct LocalNotification;
}

class StartupManager : public Singleton<StartupManager> {
public:
    using NotificationInfo = ReminderNotifications::NotificationInfo;
    using NotificationEnclosureInfo = ReminderNotifications::NotificationEnclosureInfo;

    static constexpr const char* TemplateName = "StartupManager";

    StartupManager() = default;
    StartupManager(const StartupManager& other);

    // Template fields.
    bool disable = false;  // no first screen and no prompts (the settings request still runs)
    std::string iOSAppID;  // the other mobile platform's id; not used here
    int firstRateAppDay = 3;
    int daysBetweenRateApp = 3;
    int mbRAMRequiredForRateApp = 700;
    std::string supportEmail = "support@zindelo.example";
    std::string supportSubject = "Zindelo Support";
    // The store's app page; "{0}" is the app identifier. Only http(s) pages are opened.
    std::string appStorePageTemplate = "https://play.google.com/store/apps/details?id={0}";
    std::string androidAppID = "org.zindelo.game";

    ScreenManager::ScreenGroup screenGroup = ScreenManager::ScreenGroup::Normal;
    // Seconds between two general-settings attempts, and before a missing reply counts as an error.
    float generalSettingsReattemptDuration = 10.0f;
    float generalSettingsReplyTimeout = 60.0f;

    // The launch payload as the notification handlers stored it; none when no payload came.
    static inline std::optional<std::string> payload;

    bool ShowIntroOnStartup() const { return showIntroOnStartup_; }
    void SetShowIntroOnStartup(bool show);
    const engine::Guid& FirstEnclosureToDisplay() const { return launch_.firstEnclosureToDisplay; }
    const std::string& firstScreen() const { return launch_.firstScreen; }
    bool isRetrievingGeneralSettings() const { return settings_.isRetrievingGeneralSettings(); }
    bool hasRetrievedGeneralSettings() const { return settings_.finished(); }

    void ShowAmoebaPond();
    void MarkHasShownFirstLogin();
    void LaunchRateApp();
    // Opens the store page of `androidAppID`, or of this app when it is empty.
    bool LaunchAppStorePage(const std::string& otherPlatformAppID, const std::string& appID);
    void ProcessNotificationPayloadString(const std::optional<std::string>& text);

    // Reminders: called by the playground after it has loaded the enclosure `firstEnclosureGuid`.
    void ScheduleAllNotifications(const engine::Guid& firstEnclosureGuid);
    static void EnableNotifications();
    static void DisableNotifications();
    static void DidLaunchWithNotificationEvent(const engine::LocalNotification& notification);
    static void DidReceiveNotificationEvent(const engine::LocalNotification& notification);

    // The support mail.
    void LaunchSupportEmail(bool detailed);
    std::string GetSupportData(bool detailed) const;
    SupportFacts GatherSupportFacts() const;
    static SupportStatus GatherSupportStatus();

    // The steps of the start routine, public so that their rules can be checked one by one.
    StartupFacts GatherStartupFacts() const;
    void DisplayFirstScreen();
    // Shows the log-in prompt when the device login found an unreadable credential; whether it did.
    bool AskToLogInForUnreadableCredential();
    bool AskToRateApp();  // true when the prompt was shown
    void StepGeneralSettings();
    void HandleGeneralSettingsReply(uint64_t attempt, const BackendEventResponse& response);

    void ResetSingleton() override;
    void Awake() override;
    void Start() override;

private:
    engine::Routine BeginRoutine();
    void PushFirstScreen(StartupPrompts::FirstScreen first);
    void PushPrompts(const StartupPrompts::Plan& plan);
    bool BackendReady() const;

    bool showIntroOnStartup_ = true;
    LaunchPayload launch_;
    GeneralSettingsRequest settings_;
    engine::RoutineHandle beginRoutine_;
    // Whether this start began the playground's pictures for a reminder's playground; only those
    // are ended here (the home screen's are its own).
    bool beganPlaygroundPictures_ = false;
    void EndPlaygroundPictures();
};
