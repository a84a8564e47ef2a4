/*
 * Keeps the player's id and login type in step across preferences, the account records on disk and
 * the backend client, and runs the device and Facebook logins that change them. Awake restores the
 * identity and records, Start saves them and asks for a login, and Update then polls for
 * everything else: retries, deferred logins, offline amounts and reports. Both kinds of login
 * reply end in HandleAuthentication, which picks between finishing, restarting the scene,
 * downloading and setting up a new account. While isAuthenticating is set, uploads are held off,
 * so the login paths must clear it again. Callbacks that touch the manager hold a weak pointer to
 * lifetime_ and do nothing once it has expired.
 */
#include "activities/online/account_manager.h"

#include <algorithm>

#include "activities/online/offline_tally.h"
#include "activities/online/online_links.h"
#include "activities/online/privacy_manager.h"
#include "activities/online/remote_update_manager.h"
#include "backend/backend_service.h"
#include "base/online_events/log_event_requests.h"
#include "base/shell/constants/scenes.h"
#include "base/shell/managers/singleton_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/guid.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/time.h"
#include "engine/services/json_util.h"
#include "engine/services/push/push_service.h"
#include "engine/services/services.h"

namespace {

using Json = nlohmann::json;

// The empty string counts as blank too, since the search finds nothing in it and returns npos.
bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Awake compares the stored preference with these exact words, so a changed spelling here would
// make saved logins unknown there.
std::string LoginTypeText(LoginType type) {
    switch (type) {
        case LoginType::None:
            return "None";
        case LoginType::Device:
            return "Device";
        case LoginType::Facebook:
            return "Facebook";
    }
    return "None";
}

std::string DateText(engine::DateTime utc) {
    return utc.ToString("s");
}

}  // namespace

std::string AccountManager::CutDisplayName(const std::string& name, size_t maxCodePoints) {
    return backend::BackendService::CleanText(name, maxCodePoints);
}

// The check keeps an instance that is not the manager from taking over the account link.
AccountManager::AccountManager() {
    if (Manager() == this) AmoebaFile::SetAccountLink(this);
}

// The listeners capture this object, so they must not outlive it. The client may already be gone
// at shutdown, hence the null check.
AccountManager::~AccountManager() {
    if (BrickClientManager* client = BrickClientManager::Manager()) {
        client->RemoveListener(authenticatedListener_);
        client->RemoveListener(availabilityListener_);
    }
}

// A backend session alone is not enough: the backend must also be available and a user id must be
// known.
bool AccountManager::isAuthenticated() const {
    BrickClientManager* client = BrickClientManager::Manager();
    return client && client->IsAuthenticated() && client->IsAvailable() && !userId.empty();
}

// True for a blank name or when the ask flag is set, while the forced variant below looks at the
// blank name only. With the name "Ann" and the flag set, this gives true and the forced one false.
// Without a user id both give false.
bool AccountManager::ShouldAskForDisplayName() const {
    return !userId.empty() && (IsBlank(DisplayName) || askDisplayName_);
}

bool AccountManager::ShouldForceAskForDisplayName() const {
    return !userId.empty() && IsBlank(DisplayName);
}

// The flag lives in the field and in the record. Both must change together, or the next
// MirrorRecords would bring the old value back.
void AccountManager::SetShouldAskForDisplayName(bool ask) {
    askDisplayName_ = ask;
    accountInfo_.askDisplayName = ask;
    SaveAccountInfo();
}

// Only the space character separates words. For "  Ann Lee" start is 2 and end is 5, so three
// characters, "Ann", are returned. A name that is empty or all spaces comes back unchanged.
std::string AccountManager::FirstWordOfDisplayName() const {
    size_t start = DisplayName.find_first_not_of(' ');
    if (start == std::string::npos) return DisplayName;
    size_t end = DisplayName.find(' ', start);
    return DisplayName.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void AccountManager::SetLastRateAppUniqueDay(int64_t day) {
    LastRateAppUniqueDay = day;
    accountInfo_.lastRateAppUniqueDay = day;
    SaveAccountInfo();
}

void AccountManager::SetDoNotAskRateApp(bool doNotAsk) {
    DoNotAskRateApp = doNotAsk;
    accountInfo_.doNotAskRateApp = doNotAsk;
    SaveAccountInfo();
}

void AccountManager::SaveAccountInfo() {
    AmoebaFile::SaveAccountInfo(accountInfo_);
}

// Copies one way, from the records to the fields other code reads, after each load. A field
// changed without its record is lost at the next load, which is why the setters write both.
void AccountManager::MirrorRecords() {
    DisplayName = accountInfo_.displayName;
    askDisplayName_ = accountInfo_.askDisplayName;
    LastRateAppUniqueDay = accountInfo_.lastRateAppUniqueDay;
    DoNotAskRateApp = accountInfo_.doNotAskRateApp;
    NumberOfLaunches = launchInfo_.numberOfLaunches;
    NumberOfUniqueDayLaunches = launchInfo_.numberOfUniqueDayLaunches;
}

// The new name is cut first and then compared with the stored one, so the comparison must stay
// ahead of the assignment. With "Ann" stored, sending "Bob" leaves the name marked unsent, while a
// name that came from the server (second argument false) is marked as sent and is not echoed back.
void AccountManager::SetDisplayName(const std::string& displayName, bool sendToServerIfChanged) {
    std::string cut = CutDisplayName(displayName);
    accountInfo_.hasSentDisplayName = !sendToServerIfChanged || cut == accountInfo_.displayName;
    // Moves the next attempt to now, so SendReports need not wait out the interval left from an
    // earlier send.
    if (!accountInfo_.hasSentDisplayName) nextSendAccountInfoAttempt_ = engine::DateTime::Now();
    accountInfo_.displayName = cut;
    DisplayName = cut;
    SaveAccountInfo();
}

bool AccountManager::EmailOptIn() const {
    return loginType == LoginType::Facebook && accountInfo_.emailOptIn;
}

// The choice only counts for Facebook logins. For the others it is forced to false and marked as
// both sent and asked, so neither a report nor a question stays pending.
void AccountManager::SetEmailOptIn(bool optIn, bool sendToServerIfChanged) {
    if (loginType != LoginType::Facebook) {
        accountInfo_.emailOptIn = false;
        accountInfo_.hasSentEmailOptIn = true;
        accountInfo_.hasAskedEmailOptIn = true;
    } else if (sendToServerIfChanged) {
        if (optIn != accountInfo_.emailOptIn) {
            // A changed choice also clears the profile's sent flag, so the social profile goes out
            // again along with the account info.
            accountInfo_.hasSentSocialProfileInfo = false;
            accountInfo_.hasSentEmailOptIn = false;
            nextSendAccountInfoAttempt_ = engine::DateTime::Now();
        }
        accountInfo_.emailOptIn = optIn;
    } else {
        // The sent flags stay untouched here, because a value taken from a server reply must not
        // be reported back as a local change.
        accountInfo_.emailOptIn = optIn;
    }
    SaveAccountInfo();
}

void AccountManager::SetShouldAskForEmailOptIn(bool ask) {
    accountInfo_.hasAskedEmailOptIn = !ask;
    SaveAccountInfo();
}

// The server's value is taken only when the local choice has already been sent. Otherwise a reply
// would overwrite a choice still waiting to go out.
void AccountManager::SetEmailOptInFromResponseIfRequired(const Json& scriptData) {
    auto optIn = engine::JsonUtil::GetBool(scriptData, optInToEmailsKey);
    if (optIn && accountInfo_.hasSentEmailOptIn) SetEmailOptIn(*optIn, false);
}

// Sends nothing itself. Clearing the flag makes SendReports upload the profile once its own
// conditions hold.
void AccountManager::SendSocialProfile() {
    accountInfo_.hasSentSocialProfileInfo = false;
    SaveAccountInfo();
}

void AccountManager::SetUserId(const std::string& id) {
    // Saves still on their way to the old account's folder reach the disk first.
    if (id != userId) AmoebaFile::FlushPendingSaves();
    // Empty ids are never remembered, so the last real account survives a logout: going from "A"
    // to "" to "B" still leaves "A" here. The next login passes it on as previousPlayerId.
    if (id != userId && !userId.empty()) previousUsedPlayerId = userId;
    userId = id;
    engine::Preferences::SetString("loginuserid", id);
    engine::Preferences::Save();
    // The durable requests made from now on are this account's.
    if (BrickClientManager* client = BrickClientManager::Manager()) client->SetAccountPlayer(id);
}

// The flush must come before the type changes, for the same reason as in SetUserId.
void AccountManager::SetLoginType(LoginType type) {
    if (type != loginType) AmoebaFile::FlushPendingSaves();
    loginType = type;
    engine::Preferences::SetString("logintype", LoginTypeText(type));
    engine::Preferences::Save();
}

// The upload queue is told at the same time, so no new push starts while the account may be
// changing. A path that sets this and never clears it would leave pushes disabled.
void AccountManager::SetAuthenticating(bool authenticating) {
    isAuthenticating = authenticating;
    if (RemoteUpdateManager* queue = RemoteUpdateManager::Manager())
        queue->DisableFuturePushes(authenticating);
}

// The id and type in memory stay as they are. If Awake runs on these values, the empty id makes it
// fall back to a device login. RewriteLoginPreferences undoes this from memory.
void AccountManager::ClearLoginPreferencesOnly() {
    engine::Preferences::SetString("loginuserid", "");
    engine::Preferences::SetString("logintype", "None");
    engine::Preferences::Save();
}

void AccountManager::RewriteLoginPreferences() {
    engine::Preferences::SetString("loginuserid", userId);
    engine::Preferences::SetString("logintype", LoginTypeText(loginType));
    engine::Preferences::Save();
}

// Replaces the whole record with that of the current account, or with defaults when none can be
// loaded, so the id and login type must be set first. Unsaved changes to the old record are lost.
// The result is not saved here.
void AccountManager::LoadAccountInfo() {
    if (auto loaded = AmoebaFile::LoadAccountInfo()) {
        accountInfo_ = *loaded;
        // Records of version 1 or lower have the email choice and social profile marked unsent, so
        // both go out again. Raising the version keeps this from repeating once the record is
        // saved.
        if (accountInfo_.versionCode <= 1) {
            accountInfo_.hasSentEmailOptIn = false;
            accountInfo_.hasSentSocialProfileInfo = false;
            accountInfo_.versionCode = 2;
        }
    } else {
        accountInfo_ = AccountInfo{};
    }
    // Values under the old preference keys win over the record, and each key is deleted once read,
    // so the move happens a single time.
    if (engine::Preferences::HasKey("lastrateappday")) {
        accountInfo_.lastRateAppUniqueDay = engine::Preferences::GetInt("lastrateappday", -1);
        engine::Preferences::DeleteKey("lastrateappday");
    }
    if (engine::Preferences::HasKey("noaskrateapp")) {
        accountInfo_.doNotAskRateApp = engine::Preferences::GetInt("noaskrateapp", 0) != 0;
        engine::Preferences::DeleteKey("noaskrateapp");
    }
    MirrorRecords();
}

// Must run once per launch, as each call adds one to the count. Setting hasLaunchInfo_ lets Start
// skip a second call after Awake. The counts stay in memory until Start saves them.
void AccountManager::LoadAndCountLaunch() {
    auto loaded = AmoebaFile::LoadLaunchInfo();
    hasLaunchInfo_ = true;
    launchInfo_ = loaded ? *loaded : LaunchInfo{};
    // The minimum date stands for a first launch that was never recorded.
    if (launchInfo_.firstLaunch == engine::DateTime::MinValue())
        launchInfo_.firstLaunch = engine::DateTime::Now();
    // The old counters replace the loaded ones before this launch is added, so an old value of 7
    // becomes 8 below.
    if (engine::Preferences::HasKey("numlaunches")) {
        launchInfo_.numberOfLaunches = engine::Preferences::GetInt("numlaunches");
        engine::Preferences::DeleteKey("numlaunches");
    }
    if (engine::Preferences::HasKey("numdaylaunches")) {
        launchInfo_.numberOfUniqueDayLaunches = engine::Preferences::GetInt("numdaylaunches");
        engine::Preferences::DeleteKey("numdaylaunches");
    }
    if (engine::Preferences::HasKey("lastlaunch")) {
        std::string text = engine::Preferences::GetString("lastlaunch");
        if (auto parsed = engine::DateTime::ParseExact(text, "s")) {
            // The single old date fills both fields. It has to be in place before the day
            // comparison below, which reads lastLaunch.
            launchInfo_.firstLaunch = *parsed;
            launchInfo_.lastLaunch = *parsed;
        } else {
            engine::Log::Warning("AccountManager: the old last-launch date could not be read: " + text);
        }
        // The key goes even when the date could not be read, so the warning does not return at
        // each launch.
        engine::Preferences::DeleteKey("lastlaunch");
    }
    launchInfo_.numberOfLaunches += 1;
    engine::DateTime now = engine::DateTime::Now();
    // Calendar days are compared, not elapsed hours: launches at 23:59 and 00:01 count as two
    // days, while two launches on the same date count as one. The comparison must come before
    // lastLaunch is overwritten.
    if (now.Date() > launchInfo_.lastLaunch.Date()) launchInfo_.numberOfUniqueDayLaunches += 1;
    launchInfo_.lastLaunch = now;
    MirrorRecords();
}

void AccountManager::Awake() {
    if (!AwakeSingleton()) return;
    AmoebaFile::SetAccountLink(this);
    // Nothing loads in the background here, so the loading state is reported as complete at once.
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
    isDownloading = false;
    std::string typeText = engine::Preferences::GetString("logintype");
    std::string idText = engine::Preferences::GetString("loginuserid");
    userId = idText;
    fbAuthToken_.clear();
    loginType = LoginType::Device;
    // The stored type is used only together with a stored id. "Facebook" with an empty id still
    // starts as a device login, and so does an unknown word, which is logged.
    if (!typeText.empty() && !idText.empty()) {
        if (typeText == "Facebook")
            loginType = LoginType::Facebook;
        else if (typeText == "None")
            loginType = LoginType::None;
        else if (typeText != "Device")
            engine::Log::Error("AccountManager: unknown login type \"" + typeText +
                               "\", logging in by device");
    }
    // The id and login type are settled above because the account record depends on them. The
    // launch count mirrors a still empty account record, which LoadAccountInfo then corrects.
    LoadAndCountLaunch();
    LoadAccountInfo();
}

// Writes back what Awake loaded, including the moved old preferences and the new launch count. The
// login itself is only requested: Update starts it when the backend and network are ready.
void AccountManager::Start() {
    SingletonBehaviour::Start();
    started_ = true;
    loginWhenReady_ = true;
    if (!hasLaunchInfo_) LoadAndCountLaunch();
    AmoebaFile::SaveLaunchInfo(launchInfo_);
    SaveAccountInfo();
    if (BrickClientManager* client = BrickClientManager::Manager()) {
        client->SetAccountPlayer(userId);
        std::weak_ptr<int> life = lifetime_;
        authenticatedListener_ = client->AddAuthenticatedListener([this, life](const std::string&) {
            if (life.expired()) return;
            if (OfflineCoinsTally* iap = OnlineActivityLinks::CoinsTally()) iap->LoadNumberOfCoins();
            LoadAccountInfo();
            // Cleared after the load, since the load replaces the whole record and would bring the
            // old flags back.
            accountInfo_.hasSentPushServiceID = false;
            accountInfo_.hasSentSocialProfileInfo = false;
        });
        availabilityListener_ = client->AddAvailabilityListener([](bool available) {
            engine::Log::Info(std::string("AccountManager: the backend is ") +
                              (available ? "available" : "unavailable"));
        });
    }
}

// Waits the current delay, then doubles it for the next failure up to the limit. With a delay of 5
// s at time 100, the next attempt is at 105 and the delay becomes 10.
void AccountManager::PutOffRetry(double& nextAttempt, float& retry) const {
    nextAttempt = NowSeconds() + static_cast<double>(retry);
    retry = std::min(maxReportRetryDelay, retry * 2.0f);
}

// The report timers and the work check share this clock. The account info attempt uses a DateTime
// instead, so the two must not be mixed.
double AccountManager::NowSeconds() const {
    return engine::Time::realtimeSinceStartup();
}

void AccountManager::InitializePush() {
    // Set before the Play Services check, so a device without them is not tried again on each
    // Update.
    hasInitializedPush_ = true;
    if (!PlayServicesManager::IsPlayServicesAvailable()) return;
    engine::PushService& push = engine::Services::Get().push();
    std::weak_ptr<int> life = lifetime_;
    // The token is only stored here. SendReports registers it later, when consent, network and
    // session allow.
    pushTokenSubscription_ = push.tokenReceived.Subscribe([this, life](const std::string& token) {
        if (!life.expired()) pushToken_ = token;
    });
    pushMessageSubscription_ = push.messageReceived.Subscribe([](const std::string&) {});
}

// The order matters: offline amounts first, then a due login, then work waiting for the upload
// queue, then a deferred login, and reports last. The two early returns skip the rest after a step
// that may have changed the account or begun a scene restart.
void AccountManager::Update() {
    if (!started_) return;
    if (!hasInitializedPush_)
        if (SingletonManager* loader = SingletonManager::Manager(); loader && loader->hasFullyLoaded())
            InitializePush();
    BrickClientManager* client = BrickClientManager::Manager();
    bool online = engine::Services::Get().device().isInternetReachable();
    // The in-flight flag keeps the same amounts from being sent twice while the first reply is
    // awaited.
    if (HasUnauthenticatedData() && client && client->IsAuthenticated() && !sendingUnauthenticatedData_ &&
        !isAuthenticating && online)
        SendUnauthenticatedData();
    if (loginWhenReadyRemain_ > 0) loginWhenReadyRemain_ -= engine::Time::unscaledDeltaTime();
    // The login functions clear loginWhenReady_, so one request starts one login. With login type
    // None nothing starts and the request stays set.
    if (loginWhenReady_ && !isAuthenticating && client && client->IsAvailable() && online &&
        loginWhenReadyRemain_ <= 0) {
        if (loginType == LoginType::Facebook)
            DoFacebookLogin();
        else if (loginType == LoginType::Device)
            DoDeviceLogin();
    }
    RemoteUpdateManager* queue = RemoteUpdateManager::Manager();
    // A move or download waits, looking every 0.1 s, until the upload queue has ended its push.
    if (waitingWork_ != AccountWork::None && NowSeconds() >= nextWorkCheck_) {
        if (queue && queue->pushingToServer()) {
            nextWorkCheck_ = NowSeconds() + 0.1;
        } else {
            AccountWork work = waitingWork_;
            // Cleared before the call, so the work runs once and a new wait set during the call is
            // not wiped out.
            waitingWork_ = AccountWork::None;
            if (work == AccountWork::MoveDevice)
                FinishTransferWhenQueueIdle();
            else
                StartAccountDownloadWhenQueueIdle();
            return;
        }
    }
    if (loginTypeAfterRemoteUpdateManager_ != LoginType::None && queue && !queue->pushingToServer()) {
        LoginType deferred = loginTypeAfterRemoteUpdateManager_;
        loginTypeAfterRemoteUpdateManager_ = LoginType::None;
        // Only a change from Facebook to a device login takes the other branch. It drops to an
        // empty device identity and reloads the scene rather than logging in on top of the old
        // account's state. Passing false leaves the authenticating mark set, and with it the hold
        // on uploads.
        if (IsDeviceOrNoneLogin(loginType) || deferred == LoginType::Facebook) {
            DoImmediateLogin(deferred);
        } else {
            ResetToDefaultUnauthenticatedDeviceSettings();
            RestartMainScene(false);
            return;
        }
    }
    SendReports();
}

// ---------------------------------------------------------------------------------------------
// Logins

void AccountManager::ReattemptLoginAfterDelay() {
    // Update starts the retry, using whatever login type is current then. The wait is the present
    // delay, which doubles afterwards up to its limit. A successful login puts it back to
    // loginWhenReadyDuration.
    loginWhenReadyRemain_ = loginRetryDelay_;
    loginWhenReady_ = true;
    loginRetryDelay_ = std::min(maxLoginRetryDelay, loginRetryDelay_ * 2.0f);
}

// The mark is set first so that no new push begins. If one is still running, the login is parked
// and Update starts it when the queue has ended, so an upload is not cut across by a change of
// account.
void AccountManager::DoDeviceLogin() {
    SetAuthenticating(true);
    loginWhenReady_ = false;
    RemoteUpdateManager* queue = RemoteUpdateManager::Manager();
    if (queue && queue->pushingToServer())
        loginTypeAfterRemoteUpdateManager_ = LoginType::Device;
    else
        DoImmediateDeviceLogin();
}

void AccountManager::DoFacebookLogin() {
    SetAuthenticating(true);
    loginWhenReady_ = false;
    RemoteUpdateManager* queue = RemoteUpdateManager::Manager();
    if (queue && queue->pushingToServer())
        loginTypeAfterRemoteUpdateManager_ = LoginType::Facebook;
    else
        DoImmediateFacebookLogin();
}

void AccountManager::DoImmediateLogin(LoginType type) {
    if (type == LoginType::Facebook)
        DoImmediateFacebookLogin();
    else if (type == LoginType::Device)
        DoImmediateDeviceLogin();
}

// True means the login was started or parked, not that it succeeded. It is refused while another
// is running or parked.
bool AccountManager::RequestFacebookLogin() {
    if (isAuthenticating || loginTypeAfterRemoteUpdateManager_ != LoginType::None) return false;
    DoFacebookLogin();
    return true;
}

// Logging out means moving to a device login, and force skips the check for a login in progress.
bool AccountManager::RequestFacebookLogout(bool force) {
    if (!force && (isAuthenticating || loginTypeAfterRemoteUpdateManager_ != LoginType::None)) return false;
    SetAuthenticating(true);
    loginWhenReady_ = false;
    RemoteUpdateManager* queue = RemoteUpdateManager::Manager();
    // A Facebook player is parked even when the queue is idle. Update then sees Facebook as the
    // current type and Device as the parked one, and takes the branch that resets the identity and
    // restarts the scene.
    if (loginType == LoginType::Facebook || (queue && queue->pushingToServer()))
        loginTypeAfterRemoteUpdateManager_ = LoginType::Device;
    else
        DoImmediateDeviceLogin();
    return true;
}

// The record is loaded last so that it is the one belonging to the empty device identity, not to
// the account being left.
void AccountManager::ResetToDefaultUnauthenticatedDeviceSettings() {
    fbAuthToken_.clear();
    SetUserId("");
    SetLoginType(LoginType::Device);
    LoadAccountInfo();
}

void AccountManager::DoImmediateDeviceLogin() {
    engine::SocialLogin& social = engine::Services::Get().socialLogin();
    if (social.isLoggedIn()) social.LogOut();
    loginWhenReady_ = false;
    SetAuthenticating(true);
    loginTypeAfterRemoteUpdateManager_ = LoginType::None;
    BrickClientManager* client = BrickClientManager::Manager();
    if (!client) {
        // The mark must be cleared before a retry, because Update starts no login while it is set.
        SetAuthenticating(false);
        ReattemptLoginAfterDelay();
        return;
    }
    std::weak_ptr<int> life = lifetime_;
    client->DeviceAuthentication(accountInfo_.displayName, {{"previousPlayerId", previousUsedPlayerId}},
                                 [this, life](const AuthenticationResponse& reply) {
                                     if (life.expired()) return;
                                     SetAuthenticating(false);
                                     if (reply.HasErrors) {
                                         engine::Log::Error("AccountManager: device login failed: " +
                                                            engine::JsonUtil::ToText(reply.Errors));
                                         // Remembers that the stored device credential could not
                                         // be read. The retry still follows, and a successful
                                         // device login clears the mark.
                                         if (engine::JsonUtil::StringOr(reply.Errors, "authentication", "") ==
                                             BrickClientManager::deviceCredentialUnreadable)
                                             deviceCredentialUnreadable_ = true;
                                         ReattemptLoginAfterDelay();
                                         return;
                                     }
                                     loginRetryDelay_ = loginWhenReadyDuration;
                                     deviceCredentialUnreadable_ = false;
                                     // The old identity is kept before the setters overwrite it,
                                     // as HandleAuthentication decides by comparing old and new.
                                     std::string previousUserId = userId;
                                     LoginType previousLoginType = loginType;
                                     bool changed = reply.UserId != userId;
                                     SetLoginType(LoginType::Device);
                                     SetUserId(reply.UserId);
                                     fbAuthToken_.clear();
                                     // Loaded after the id and type are set, so the checks below
                                     // read the new account's record.
                                     LoadAccountInfo();
                                     SetEmailOptInFromResponseIfRequired(reply.ScriptData);
                                     // The server's name is taken only if no local name is waiting
                                     // to be sent, otherwise the reply would undo the player's
                                     // change.
                                     if (accountInfo_.hasSentDisplayName)
                                         SetDisplayName(reply.DisplayName, false);
                                     HandleAuthentication(previousUserId, previousLoginType, changed,
                                                          reply.NewPlayer, "");
                                 });
}

void AccountManager::DoImmediateFacebookLogin() {
    loginTypeAfterRemoteUpdateManager_ = LoginType::None;
    loginWhenReady_ = false;
    SetAuthenticating(true);
    engine::SocialLogin& social = engine::Services::Get().socialLogin();
    std::weak_ptr<int> life = lifetime_;
    if (!social.isInitialized()) {
        social.Init([this, life] {
            // Goes back to DoFacebookLogin and not to this method, so the upload queue is checked
            // again after the wait for initialisation.
            if (!life.expired()) DoFacebookLogin();
        });
        return;
    }
    social.ActivateApp();
    if (auto token = social.currentAccessToken(); token && social.isLoggedIn())
        fbAuthToken_ = token->tokenString;
    if (!fbAuthToken_.empty()) {
        // A token that was already held may no longer be accepted. Passing true makes a failed
        // connect clear it and run the login again, while a token just obtained below goes with
        // false and a failure there leads to the delayed retry.
        FacebookConnect(true);
        return;
    }
    social.LogInWithReadPermissions({"public_profile", "email", "user_friends"},
                                    [this, life](const engine::SocialLoginResult& result) {
                                        if (life.expired()) return;
                                        if (result.ok && result.accessToken) {
                                            fbAuthToken_ = result.accessToken->tokenString;
                                            FacebookConnect(false);
                                            return;
                                        }
                                        // Must come first, since an unforced logout request is
                                        // refused while authenticating. A cancelled or failed
                                        // Facebook login thus falls back to a device login.
                                        SetAuthenticating(false);
                                        RequestFacebookLogout(false);
                                    });
}

void AccountManager::FacebookConnect(bool loginFirstIfFailed) {
    BrickClientManager* client = BrickClientManager::Manager();
    if (!client) {
        SetAuthenticating(false);
        ReattemptLoginAfterDelay();
        return;
    }
    std::weak_ptr<int> life = lifetime_;
    client->SocialConnect(fbAuthToken_, true, true, {{"previousPlayerId", previousUsedPlayerId}},
                          [this, life, loginFirstIfFailed](const AuthenticationResponse& reply) {
                              if (life.expired()) return;
                              if (reply.HasErrors && loginFirstIfFailed) {
                                  fbAuthToken_.clear();
                                  DoImmediateFacebookLogin();
                                  return;
                              }
                              HandleConnectReply(reply);
                          });
}

// On success the authenticating mark stays set and HandleAuthentication's outcome deals with it.
// On failure it is cleared here and the delayed retry is armed.
void AccountManager::HandleConnectReply(const AuthenticationResponse& reply) {
    if (reply.HasErrors) {
        engine::Log::Error("AccountManager: social login failed: " + engine::JsonUtil::ToText(reply.Errors));
        SetAuthenticating(false);
        ReattemptLoginAfterDelay();
        return;
    }
    loginRetryDelay_ = loginWhenReadyDuration;
    std::string previousUserId = userId;
    LoginType previousLoginType = loginType;
    bool changed = reply.UserId != userId;
    SetUserId(reply.UserId);
    SetLoginType(LoginType::Facebook);
    LoadAccountInfo();
    if (accountInfo_.hasSentDisplayName) SetDisplayName(reply.DisplayName, false);
    SetEmailOptInFromResponseIfRequired(reply.ScriptData);
    // The server's name is passed on only for a new player and is empty otherwise.
    HandleAuthentication(previousUserId, previousLoginType, changed, reply.NewPlayer,
                         reply.NewPlayer ? reply.DisplayName : std::string());
}

// Moves between device and None logins simply finish, even if the id changed. Leaving Facebook for
// another id restarts the scene. Arriving at another Facebook id sets up a new account, restarts
// on data already on disk, or downloads it. An unchanged Facebook id downloads only if its folder
// has no data. What is left finishes normally.
void AccountManager::HandleAuthentication(const std::string& previousUserId, LoginType previousLoginType,
                                          bool userIdChanged, bool newAccountCreated,
                                          const std::string& newDisplayName) {
    // A reply that reaches an instance which is no longer the manager must not restart scenes or
    // start downloads.
    if (Manager() != this) return;
    bool folderHasData = AmoebaFile::HasValidOrExistingAccountDirectory("", loginType);
    if (IsDeviceOrNoneLogin(previousLoginType) && IsDeviceOrNoneLogin(loginType)) return FinishLogin();
    if (loginType == LoginType::Device && userIdChanged) return RestartMainScene(true);
    if (loginType == LoginType::Facebook && userIdChanged) {
        if (newAccountCreated) {
            if (!IsBlank(newDisplayName) && accountInfo_.hasSentDisplayName)
                SetDisplayName(newDisplayName, false);
            // A new Facebook account gets the name question even when the server supplied a name.
            SetShouldAskForDisplayName(true);
            return NewAccountCreated(previousUserId, previousLoginType);
        }
        if (folderHasData) return RestartMainScene(true);
        return DownloadCurrentAccountData();
    }
    if (loginType == LoginType::Facebook && !newAccountCreated && !folderHasData)
        return DownloadCurrentAccountData();
    FinishLogin();
}

// The mark is cleared first because it disables pushes, and the push that follows would otherwise
// come while they are still held off.
void AccountManager::FinishLogin() {
    SetAuthenticating(false);
    if (RemoteUpdateManager* queue = RemoteUpdateManager::Manager()) queue->PushToServer(UploadPriority::Low);
}

// A callback in restartMainScene, if set, takes the place of the normal scene load. With
// clearAuthenticating false, uploads stay held off across the restart.
void AccountManager::RestartMainScene(bool clearAuthenticating) {
    if (restartMainScene)
        restartMainScene();
    else
        SingletonManager::LoadScene(Scenes::MainScene);
    if (clearAuthenticating) SetAuthenticating(false);
}

void AccountManager::ResetSingleton() {
    SingletonBehaviour::ResetSingleton();
    // A persistent manager keeps its subscriptions and its client session through a reset.
    if (isPersistent) return;
    // The same two conditions under which InitializePush subscribed, so only subscriptions that
    // were made are removed.
    if (hasInitializedPush_ && PlayServicesManager::IsPlayServicesAvailable()) {
        engine::PushService& push = engine::Services::Get().push();
        push.tokenReceived.Unsubscribe(pushTokenSubscription_);
        push.messageReceived.Unsubscribe(pushMessageSubscription_);
    }
    if (BrickClientManager* client = BrickClientManager::Manager()) {
        client->RemoveListener(authenticatedListener_);
        client->RemoveListener(availabilityListener_);
        client->Reset();
    }
}

// ---------------------------------------------------------------------------------------------
// Reports

void AccountManager::SendReports() {
    // Runs from Update and sends nothing without a full session. Each report has its own in-flight
    // or done flag and its own next attempt time, so a failure of one does not hold back the
    // others.
    BrickClientManager* client = BrickClientManager::Manager();
    if (!client || !isAuthenticated()) return;
    double now = NowSeconds();
    std::weak_ptr<int> life = lifetime_;
    engine::DeviceInfo& device = engine::Services::Get().device();
    PrivacyManager* privacy = PrivacyManager::Manager();

    // Account info, at most once a second.
    if (!sendingAccountInfo_ && accountInfo_.RequiresAccountInfoUpdate() && !isAuthenticating &&
        engine::DateTime::Now() >= nextSendAccountInfoAttempt_) {
        // The flag and the next time are both set before sending. A failed send leaves the record
        // unsent, and a later Update tries again after the interval.
        sendingAccountInfo_ = true;
        nextSendAccountInfoAttempt_ =
            engine::DateTime::Now().AddSeconds(minSecondsBetweenSendAccountInfoAttempts);
        LogEventRequest_UpdateAccountInfo request;
        request.Set_displayName(accountInfo_.displayName)
            .Set_facebookEmailOptIn(accountInfo_.emailOptIn ? 1 : 0);
        request.Send([this, life](const BackendEventResponse& reply) {
            if (life.expired()) return;
            sendingAccountInfo_ = false;
            if (reply.HasErrors) {
                engine::Log::Error("AccountManager: account info not sent: " +
                                   engine::JsonUtil::ToText(reply.Errors));
                return;
            }
            // Marked as sent before the reply's value is read, because
            // SetEmailOptInFromResponseIfRequired ignores that value while a local choice counts
            // as unsent.
            accountInfo_.hasSentEmailOptIn = true;
            SetEmailOptInFromResponseIfRequired(reply.ScriptData);
            accountInfo_.hasSentDisplayName = true;
            accountInfo_.hasSentEmailOptIn = true;
            SaveAccountInfo();
        });
    }

    // Push registration, only with consent and a token.
    bool pushAllowed = !privacy || privacy->PrivacyAllowsPushNotifications();
    // Without a privacy manager push counts as allowed, whereas the social profile below is then
    // held back.
    if (!hasSentPushRegistration_ && !isSendingPushRegistration_ && !isDownloading && !pushToken_.empty() &&
        pushAllowed && device.isInternetReachable() && now >= nextPushAttempt_) {
        isSendingPushRegistration_ = true;
        client->PushRegistration("ANDROID", pushToken_, [this, life](const BackendEventResponse& reply) {
            if (life.expired()) return;
            isSendingPushRegistration_ = false;
            if (reply.HasErrors) {
                engine::Log::Error("AccountManager: push registration failed: " +
                                   engine::JsonUtil::ToText(reply.Errors));
                PutOffRetry(nextPushAttempt_, pushRetry_);
                return;
            }
            hasSentPushRegistration_ = true;
        });
    }

    // The social profile, only while the privacy choice allows storing it.
    bool profileAllowed = privacy && privacy->PrivacyAllowsSocialInfoStorage();
    engine::SocialLogin& social = engine::Services::Get().socialLogin();
    if (!isSendingSocialProfileInfo_ && !accountInfo_.hasSentSocialProfileInfo &&
        loginType == LoginType::Facebook && social.isInitialized() && !isDownloading && profileAllowed &&
        now >= nextSocialProfileAttempt_) {
        // Stays set across both steps, the profile query and the upload, so each way out of the
        // two callbacks has to clear it.
        isSendingSocialProfileInfo_ = true;
        social.GraphRequest(
            "/me?fields=email,cover,name,first_name,last_name,locale,picture,timezone,updated_time,verified",
            [this, life](const engine::SocialGraphResult& result) {
                if (life.expired()) return;
                auto profile = result.ok ? engine::JsonUtil::Parse(result.rawResult) : std::nullopt;
                BrickClientManager* current = BrickClientManager::Manager();
                // A failed query, text that is not a JSON object and a missing client are handled
                // alike: the attempt is put off with a growing delay.
                if (!profile || !profile->is_object() || !current) {
                    isSendingSocialProfileInfo_ = false;
                    PutOffRetry(nextSocialProfileAttempt_, socialProfileRetry_);
                    return;
                }
                LogEventRequest_UpdateSocialProfileInformation request;
                request.Set_socialInfo(*profile);
                request.Send([this, life](const BackendEventResponse& reply) {
                    if (life.expired()) return;
                    isSendingSocialProfileInfo_ = false;
                    if (reply.HasErrors) {
                        engine::Log::Error("AccountManager: social profile not sent: " +
                                           engine::JsonUtil::ToText(reply.Errors));
                        PutOffRetry(nextSocialProfileAttempt_, socialProfileRetry_);
                        return;
                    }
                    // Back to the base delay, as SendSocialProfile or a changed email choice can
                    // ask for another upload later.
                    socialProfileRetry_ = reportRetryDelay;
                    accountInfo_.hasSentSocialProfileInfo = true;
                    SaveAccountInfo();
                });
            });
    }

    // The start-up registration, once per manager.
    if (!hasRegisteredStartup_ && now >= nextStartupAttempt_) {
        // Serves as both the in-flight and the done mark: set before sending, and cleared only by
        // an error, which also puts off the next attempt.
        hasRegisteredStartup_ = true;
        std::string model = device.deviceModel(), os = device.operatingSystem();
        LogEventRequest_RegisterStartup request;
        request.Set_version(device.appVersion())
            .Set_platform("Android")
            .Set_date(DateText(engine::DateTime::UtcNow()))
            .Set_numberOfLaunches(launchInfo_.numberOfLaunches)
            .Set_numberOfUniqueDayLaunches(launchInfo_.numberOfUniqueDayLaunches)
            .Set_device(model.empty() ? "empty" : model)
            .Set_memory(device.systemMemorySizeMB())
            .Set_os(os.empty() ? "empty" : os);
        request.Send([this, life](const BackendEventResponse& reply) {
            if (life.expired() || !reply.HasErrors) return;
            engine::Log::Error("AccountManager: start-up not registered: " +
                               engine::JsonUtil::ToText(reply.Errors));
            hasRegisteredStartup_ = false;
            PutOffRetry(nextStartupAttempt_, startupRetry_);
        });
    }
}

// Changes the identity in memory and in the client only. Unlike SetUserId and SetLoginType it
// leaves the preferences and previousUsedPlayerId alone, and it does not reload the account
// record, so a caller needing those must see to them. The flush comes first so that pending saves
// go to the old account.
void AccountManager::SwitchAccount(std::string newUserId, LoginType newLoginType) {
    AmoebaFile::FlushPendingSaves();
    userId = std::move(newUserId);
    loginType = newLoginType;
    if (BrickClientManager* client = BrickClientManager::Manager()) client->SetAccountPlayer(userId);
}

// ---------------------------------------------------------------------------------------------
// Pending offline data

void AccountManager::AddUnauthenticatedData(int64_t coins, int64_t points) {
    // Both tallies receive both amounts, and a missing one is skipped. Amounts may be negative:
    // that is how sent data is taken off again.
    if (OfflineCoinsTally* iap = OnlineActivityLinks::CoinsTally())
        iap->AddUnauthenticatedData(coins, points);
    if (OfflineTally* score = OnlineActivityLinks::PointsTally())
        score->AddUnauthenticatedData(coins, points);
}

bool AccountManager::HasUnauthenticatedData() const {
    OfflineCoinsTally* iap = OnlineActivityLinks::CoinsTally();
    OfflineTally* score = OnlineActivityLinks::PointsTally();
    return (iap && iap->HasUnauthenticatedData()) || (score && score->HasUnauthenticatedData());
}

void AccountManager::ResetAllUnauthenticatedData() {
    if (OfflineCoinsTally* iap = OnlineActivityLinks::CoinsTally()) iap->ResetUnauthenticatedData();
    if (OfflineTally* score = OnlineActivityLinks::PointsTally()) score->ResetUnauthenticatedData();
}

void AccountManager::CheckForNewDeviceAccount() {
    if (loginType != LoginType::Facebook && !AmoebaFile::HasValidOrExistingAccountDirectory("", loginType))
        MarkForNewDeviceAccount(true);
}

// One new id is drawn and given to both tallies, so their records carry the same one. Passing
// false hands over an empty id along with the cleared mark.
void AccountManager::MarkForNewDeviceAccount(bool newAccount) {
    engine::Guid guid = newAccount ? engine::Guid::NewGuid() : engine::Guid();
    if (OfflineTally* score = OnlineActivityLinks::PointsTally())
        score->MarkForNewDeviceAccount(newAccount, guid);
    if (OfflineCoinsTally* iap = OnlineActivityLinks::CoinsTally())
        iap->MarkForNewDeviceAccount(newAccount, guid);
}

void AccountManager::SendUnauthenticatedData() {
    OfflineCoinsTally* iap = OnlineActivityLinks::CoinsTally();
    OfflineTally* score = OnlineActivityLinks::PointsTally();
    BrickClientManager* client = BrickClientManager::Manager();
    if (!iap || !client) return;
    int32_t coins = 0, points = 0, mark = 0;
    iap->GetUnauthenticatedInfo(coins, points, mark);
    // A set mark is enough to send even when there are no coins or points.
    if (coins <= 0 && points <= 0 && mark == 0) return;
    engine::Guid guid = iap->GetNewDeviceAccountGUID();
    // The id is sent only for a marked account that is not on Facebook. In the other cases the
    // text is empty.
    std::string deviceAccountGUID =
        loginType != LoginType::Facebook && mark != 0 && !guid.IsEmpty() ? guid.ToString() : "";
    // What each record carried off, so that amounts added while the event is in flight stay.
    const int64_t sentCoins = coins, sentPoints = points;
    int32_t scoreCoins = 0, scorePoints = 0, scoreMark = 0;
    std::string dataB;
    if (score) {
        score->GetUnauthenticatedInfo(scoreCoins, scorePoints, scoreMark);
        dataB = score->UnauthenticatedText();
    }
    // Set before sending, so Update does not send the same amounts again before the reply arrives.
    sendingUnauthenticatedData_ = true;
    LogEventRequest_UnauthenticatedData request;
    request.Set_dataA(iap->UnauthenticatedText()).Set_dataB(dataB).Set_deviceAccountGUID(deviceAccountGUID);
    std::weak_ptr<int> life = lifetime_;
    request.Send(
        [this, life, sentCoins, sentPoints, scoreCoins, scorePoints](const BackendEventResponse& reply) {
            if (life.expired()) return;
            sendingUnauthenticatedData_ = false;
            if (reply.HasErrors) {
                engine::Log::Error("AccountManager: offline coins and points not sent: " +
                                   engine::JsonUtil::ToText(reply.Errors));
                // Nothing has been taken off yet, so the amounts stay in the tallies for another
                // attempt.
                return;
            }
            OfflineCoinsTally* iapNow = OnlineActivityLinks::CoinsTally();
            OfflineTally* scoreNow = OnlineActivityLinks::PointsTally();
            if (!iapNow || !scoreNow) return;
            // What remains in the tallies belongs to a new transaction, so both get a new id
            // before the sent part is taken off.
            iapNow->NewUnauthenticatedTransactionGUID();
            scoreNow->NewUnauthenticatedTransactionGUID();
            // Subtracts what was sent instead of resetting to zero. If 30 coins were sent and 5
            // more were earned meanwhile, the tally goes from 35 to 5.
            iapNow->AddUnauthenticatedData(-sentCoins, -sentPoints);
            scoreNow->AddUnauthenticatedData(-int64_t(scoreCoins), -int64_t(scorePoints));
            MarkForNewDeviceAccount(false);
            iapNow->UpdateNumberOfCoinsFromBackendResponse(reply);
            BrickClientManager* clientNow = BrickClientManager::Manager();
            // Amounts added during the request are sent straight away in a further one.
            if (HasUnauthenticatedData() && clientNow && clientNow->IsAuthenticated())
                SendUnauthenticatedData();
        });
}
