#pragma once
// The player's identity on the game backend: the login type and backend user id, the automatic
// login (by device, or by the social login once linked) with retries that back off from 0.1 s to
// 60 s, the deferral of a login while the upload queue pushes, the decision after each login, the
// account and launch records, and the reports sent once logged in (account info, social profile,
// start-up registration, push token). Every backend request ends within the client's time-out.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/online_events/brick_client_manager.h"
#include "base/records/account_info.h"
#include "base/records/login_type.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "base/storage/storage_links.h"
#include "engine/core/date_time.h"
#include "engine/core/guid.h"

// Whether Google Play services are there; never on this platform.
class PlayServicesManager {
public:
    enum class PlayServicesAvailability {
        SUCCESS = 0,
        SERVICE_MISSING = 1,
        SERVICE_VERSION_UPDATE_REQUIRED = 2,
        SERVICE_DISABLED = 3,
        SERVICE_INVALID = 9,
        SERVICE_UPDATING = 18
    };
    static inline bool hasTestedGooglePlayServicesAvailability = false;
    static inline int googlePlayServicesAvailability = 1;
    static bool IsPlayServicesAvailable() {
        hasTestedGooglePlayServicesAvailability = true;
        return googlePlayServicesAvailability == 0;
    }
};

class AccountManager : public Singleton<AccountManager>, public AccountLink {
public:
    using AccountInfo = ::AccountInfo;
    using LaunchInfo = ::LaunchInfo;

    static constexpr size_t maxDisplayNameLength = 25;
    static constexpr float loginWhenReadyDuration = 0.1f;
    static constexpr float maxLoginRetryDelay = 60.0f;
    static constexpr float reportRetryDelay = 1.0f;
    static constexpr float maxReportRetryDelay = 300.0f;
    static constexpr float minSecondsBetweenSendAccountInfoAttempts = 1.0f;
    static constexpr const char* optInToEmailsKey = "facebookEmailOptIn";

    // The instance that holds the manager slot is the storage layer's account.
    AccountManager();
    ~AccountManager() override;

    std::string userId;  // the backend user id, may be empty
    std::string DisplayName;
    LoginType loginType = LoginType::None;
    bool isDownloading = false;
    bool isAuthenticating = false;  // a login or log-out is in progress
    float downloadingProgress = 0;  // of a linked account's download, in eighths
    bool hadDownloadingError = false;
    // The versions the backend checks before a link and before a friend's amoebas download.
    int64_t facebookLinkVersionNumber = 1;
    int64_t downloadAmoebasVersionNumber = 1;
    // Directory pages beyond this end a download with an error.
    static constexpr int maxDownloadPages = 10000;

    // ---- Linked-account download and transfer

    // (fbUserID, existingUserID, exists, displayName, success, the reply or null)
    using FacebookAccountExists = std::function<void(const std::string&, const std::string&, bool,
                                                     const std::string&, bool, const BackendEventResponse*)>;
    using PaginatedDownloadCompleted = std::function<void(const std::string& dir, bool error)>;
    using PlayerAmoebaDownloaded =
        std::function<void(bool success, const std::string& playerId, const engine::Guid& amoebaGUID,
                           const engine::Guid& newAmoebaGUID)>;

    // Logs in to the social identity and asks the backend whether it has an account already;
    // changes nothing. The token it obtains serves the login that follows.
    void LoginAndCheckForExistingFacebookAccount(FacebookAccountExists callback);
    // Moves the device account into a linked account the backend has just made, then restarts.
    void NewAccountCreated(const std::string& previousUserId, LoginType previousLoginType);
    // Downloads every mirrored folder of the linked account into a staging folder and moves it into
    // place when all arrived, else returns to the device account; then restarts.
    void DownloadCurrentAccountData();
    // One folder, page by page, into the given user folder. The callback comes exactly once.
    void GetPaginatedDownload(const std::string& dir, const std::string& page,
                              const std::string& overrideUserDirectory, LoginType overrideUserLoginType,
                              int64_t brickId, PaginatedDownloadCompleted callback);
    // One amoeba of another player into the current user folder, under its own GUID or, when not
    // empty, `newAmoebaGUID`. Refused (nothing deleted) for an amoeba of the player's own groups.
    void DownloadPlayerAmoeba(const std::string& playerId, const engine::Guid& amoebaGUID,
                              const engine::Guid& newAmoebaGUID, PlayerAmoebaDownloaded callback);
    // Whether the amoeba is listed in one of the current account's own groups (not a babysitting one).
    static bool IsOwnGroupAmoeba(const engine::Guid& amoeba);

    // Makes another account the current one; every save still on its way to the old account's
    // folder reaches the disk first.
    void SwitchAccount(std::string newUserId, LoginType newLoginType);

    // Mirrors of the launch and account records for their readers.
    int64_t NumberOfLaunches = 0;
    int64_t NumberOfUniqueDayLaunches = 0;
    int64_t LastRateAppUniqueDay = -1;  // negative: never asked
    bool DoNotAskRateApp = false;

    // The rate-app prompt's fields; each write saves the account record.
    void SetLastRateAppUniqueDay(int64_t day);
    void SetDoNotAskRateApp(bool doNotAsk);

    // Logged in to an available backend with a user id.
    bool isAuthenticated() const;
    bool IsSocialLinked() const { return loginType == LoginType::Facebook; }
    // The device login found this device's credential but could not read it: no new player is
    // made in its place, and the player is asked to log in.
    bool deviceCredentialUnreadable() const { return deviceCredentialUnreadable_; }
    static bool IsDeviceOrNoneLogin(LoginType type) {
        return type == LoginType::None || type == LoginType::Device;
    }
    // The display name is blank after trimming (or the account asks again). An account without a
    // backend user id has no name to ask for.
    bool ShouldAskForDisplayName() const;
    bool ShouldForceAskForDisplayName() const;
    void SetShouldAskForDisplayName(bool ask);
    std::string FirstWordOfDisplayName() const;
    void SetDisplayName(const std::string& displayName, bool sendToServerIfChanged);
    void SetEmailOptIn(bool optIn, bool sendToServerIfChanged);
    bool EmailOptIn() const;
    // Whether a linked player is still to be asked about e-mails: neither asked yet nor opted in.
    bool ShouldAskForEmailOptIn() const {
        return loginType == LoginType::Facebook && !accountInfo_.hasAskedEmailOptIn &&
               !accountInfo_.emailOptIn;
    }
    void SetShouldAskForEmailOptIn(bool ask);
    void SetEmailOptInFromResponseIfRequired(const nlohmann::json& scriptData);
    void SendSocialProfile();
    void SaveAccountInfo();
    const AccountInfo& accountInfo() const { return accountInfo_; }
    const LaunchInfo& launchInfo() const { return launchInfo_; }

    // The display name cut to `maxCodePoints` code points, never inside one, with invalid UTF-8
    // replaced by U+FFFD.
    static std::string CutDisplayName(const std::string& name, size_t maxCodePoints = maxDisplayNameLength);

    // Pending offline data: coins and points earned while the backend was out of reach, on the
    // coin record and on the points record.
    void AddUnauthenticatedData(int64_t coins, int64_t points);
    bool HasUnauthenticatedData() const;
    void ResetAllUnauthenticatedData();
    // At start-up: a device account whose folder has neither data nor the valid mark is new.
    void CheckForNewDeviceAccount();
    void MarkForNewDeviceAccount(bool newAccount);
    bool sendingUnauthenticatedData() const { return sendingUnauthenticatedData_; }
    static void InitializeFacebook() {}
    void SubscribePushTopic(bool) {}
    // Once the game has fully loaded: with Play services, the push service's token (kept for the
    // registration) and messages (ignored) are listened to.
    void InitializePush();
    bool hasInitializedPush() const { return hasInitializedPush_; }
    const std::string& pushToken() const { return pushToken_; }
    bool hasSentPushRegistration() const { return hasSentPushRegistration_; }
    bool RequestFacebookLogin();
    bool RequestFacebookLogout(bool force);
    void ResetToDefaultUnauthenticatedDeviceSettings();
    void ClearLoginPreferencesOnly();
    void RewriteLoginPreferences();

    void Awake() override;
    void Start() override;
    void Update() override;
    void ResetSingleton() override;

    std::string CurrentUserId() const override { return userId; }
    LoginType CurrentLoginType() const override { return loginType; }

    // The last non-empty user id replaced during this run of the app.
    static inline std::string previousUsedPlayerId;
    // How long the next login waits; doubles after each failure up to 60 s.
    float loginRetryDelay() const { return loginRetryDelay_; }
    bool loginWhenReady() const { return loginWhenReady_; }
    LoginType deferredLogin() const { return loginTypeAfterRemoteUpdateManager_; }
    // Restarts the main scene; a test may watch it instead.
    static inline std::function<void()> restartMainScene;

private:
    void SetUserId(const std::string& id);
    void SetLoginType(LoginType type);
    void LoadAccountInfo();
    void LoadAndCountLaunch();
    void MirrorRecords();
    void DoDeviceLogin();
    void DoFacebookLogin();
    void DoImmediateLogin(LoginType type);
    void DoImmediateDeviceLogin();
    void DoImmediateFacebookLogin();
    void FacebookConnect(bool loginFirstIfFailed);
    void HandleConnectReply(const AuthenticationResponse& reply);
    void ReattemptLoginAfterDelay();
    void HandleAuthentication(const std::string& previousUserId, LoginType previousLoginType,
                              bool userIdChanged, bool newAccountCreated, const std::string& newDisplayName);
    void FinishLogin();
    void RestartMainScene(bool clearAuthenticating);
    void SetAuthenticating(bool authenticating);
    void SendReports();
    void SendUnauthenticatedData();
    double NowSeconds() const;
    // After a failed report: the next try waits retry seconds, and the wait doubles up to the longest.
    void PutOffRetry(double& nextAttempt, float& retry) const;

    struct PaginatedDownload;
    void RequestPage(std::shared_ptr<PaginatedDownload> download, const std::string& page);
    void FinishTransferWhenQueueIdle();
    void StartAccountDownloadWhenQueueIdle();
    void OnDirectoryDone(const std::string& dir, bool error);
    void FinishAccountDownload();

    // A move or download waiting for the upload queue to end its push.
    enum class AccountWork { None, MoveDevice, Download };
    AccountWork waitingWork_ = AccountWork::None;
    double nextWorkCheck_ = 0;
    std::string workPreviousUserId_;
    LoginType workPreviousLoginType_ = LoginType::None;
    // The account download's shared state.
    std::string initialDisplayName_;
    std::string overrideUserDirectory_;
    LoginType overrideUserLoginType_ = LoginType::Facebook;
    int downloadStarting_ = 0;
    int downloadRemaining_ = 0;
    bool hadDownloadError_ = false;

    AccountInfo accountInfo_;
    LaunchInfo launchInfo_;
    bool hasLaunchInfo_ = false;
    bool askDisplayName_ = false;
    bool started_ = false;
    bool loginWhenReady_ = false;
    float loginWhenReadyRemain_ = -1.0f;
    float loginRetryDelay_ = loginWhenReadyDuration;
    bool deviceCredentialUnreadable_ = false;
    LoginType loginTypeAfterRemoteUpdateManager_ = LoginType::None;
    std::string fbAuthToken_;
    int authenticatedListener_ = 0;
    int availabilityListener_ = 0;

    bool sendingAccountInfo_ = false;
    engine::DateTime nextSendAccountInfoAttempt_;
    bool isSendingSocialProfileInfo_ = false;
    double nextSocialProfileAttempt_ = 0;
    float socialProfileRetry_ = reportRetryDelay;
    bool hasRegisteredStartup_ = false;
    double nextStartupAttempt_ = 0;
    float startupRetry_ = reportRetryDelay;
    bool hasSentPushRegistration_ = false;
    bool isSendingPushRegistration_ = false;
    double nextPushAttempt_ = 0;
    float pushRetry_ = reportRetryDelay;
    std::string pushToken_;
    bool hasInitializedPush_ = false;
    int pushTokenSubscription_ = 0;
    int pushMessageSubscription_ = 0;
    bool sendingUnauthenticatedData_ = false;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};
