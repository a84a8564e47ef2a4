/*
 * Gathers score points in memory, hands them to the backend in batches, and merges the badges that
 * come back into a list sorted by level. Awake loads the saved records and starts the upload
 * routine; from then on Update retries the badge download until it can be sent, while the replies
 * change the badge list and save it. Points pass through accumulatedScore and
 * accumulatedScoreEntries, with pendingScoreChanged_ telling whether the device copy is behind.
 * Coins and points earned without a login take another path: they sit in scoreInfo, which is
 * sealed after every save. Replies can arrive after the manager is gone, so the handlers test a
 * weak pointer to lifetime_ before they touch members.
 */
#include "activities/economy/score_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "activities/economy/coins_sealer.h"
#include "activities/economy/iap_manager.h"
#include "activities/online/account_manager.h"
#include "activities/online/online_links.h"
#include "base/online_events/log_event_requests.h"
#include "base/records/object_hash.h"
#include "base/records/pending_offline_data.h"
#include "base/shell/managers/asset_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/services/json_util.h"
#include "engine/services/services.h"

namespace {

using Json = nlohmann::json;

// An account can be authenticated and authenticating at once, and the argument says whether that
// state counts as logged in. Uploading points passes false and waits; the badge requests pass
// true.
bool IsLoggedIn(bool allowAuthenticating) {
    AccountManager* account = AccountManager::Manager();
    return account && account->isAuthenticated() && (allowAuthenticating || !account->isAuthenticating);
}

bool IsOnline() {
    return engine::Services::Get().device().isInternetReachable();
}

// Keeps a pending amount from 0 to IAPManager::maximumCoins. Points share the coin ceiling.
int64_t ClampPending(int64_t value) {
    return std::clamp<int64_t>(value, 0, IAPManager::maximumCoins);
}

// The id is an input to the playground record's hash, so that hash has to be calculated with the
// same id when the record is saved and when it is checked.
std::string UserId() {
    AccountManager* account = AccountManager::Manager();
    return account ? account->userId : std::string();
}

// The account hands the offline points over through its links (it is below the economy).
[[maybe_unused]] const bool linked = [] {
    // Only the function is stored here, during static initialisation. The manager is looked up at
    // each call, so it need not exist yet when this runs.
    OnlineActivityLinks::pointsTally = []() -> OfflineTally* { return ScoreManager::Manager(); };
    return true;
}();

}  // namespace

// The order of the loads matters. LoadScoreRecord replaces scoreInfo as a whole and may zero its
// amounts, so the old pending points are added after it. The upload routine starts last, once the
// pending points are back in memory.
void ScoreManager::Awake() {
    if (!AwakeSingleton()) return;
    LoadScoreRecord();
    TakeOverOldPendingPoints();
    LoadPendingScore();
    LoadPlaygroundCoins();
    std::optional<UserBadges> badges = AmoebaFile::LoadUserBadges();
    userBadges = badges.value_or(UserBadges{});
    hasNewBadges = userBadges.HasUnnotifiedBadges();
    downloadBadgesWhenReady = true;
    // With a limit of 3 days, a record filled 2 days ago asks only for badges it lacks, while one
    // filled 3 or more days ago is fetched again in full.
    doFullBadgeRefresh =
        (engine::DateTime::Now() - userBadges.lastFullPopulate).TotalDays() >= double(fullBadgeRefreshDays);
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
    StartRoutine(UploadRoutine());
}

void ScoreManager::Update() {
    // The flag stays up while the device is offline or logged out, so the download is tried again
    // each frame; DownloadAllBadges lowers it when it sends.
    if (downloadBadgesWhenReady) DownloadAllBadges();
}

void ScoreManager::OnApplicationPause(bool paused) {
    // A paused app can be ended by the system without OnDestroy being called, so the points are
    // written here as well.
    if (paused && pendingScoreChanged_) SavePendingScore();
}

void ScoreManager::OnDestroy() {
    if (pendingScoreChanged_) SavePendingScore();
}

// ---- Records

void ScoreManager::LoadScoreRecord() {
    std::optional<ScoreInfo> loaded = AmoebaFile::LoadScoreInfo();
    scoreInfo = loaded.value_or(ScoreInfo{});
    if (!loaded || CoinsSealer::CheckScore(scoreInfo)) return;
    // Logged before the drop, which sets both amounts to 0.
    engine::Log::Error("ScoreManager: the points record was changed outside the game; its pending " +
                       std::to_string(scoreInfo.unauthenticatedInfo.coins) + " coins and " +
                       std::to_string(scoreInfo.unauthenticatedInfo.points) + " points are dropped");
    DropUnauthenticatedAmounts();
    CoinsSealer::MarkTampered();
}

// Moves the amounts of an older record file into scoreInfo and then deletes that file, so the move
// happens once. Without the old file nothing changes.
void ScoreManager::TakeOverOldPendingPoints() {
    auto old = AmoebaFile::LoadUserInfoRecord<PendingOfflineData>(oldPendingPointsFile);
    if (!old) return;
    UnauthenticatedInfo& info = scoreInfo.unauthenticatedInfo;
    if (info.transactionGUID.IsEmpty()) info.transactionGUID = engine::Guid::NewGuid();
    // The inner clamp turns a negative old amount into 0, so the old file cannot take anything
    // away from the present record; the outer one bounds the sum.
    info.coins = ClampPending(info.coins + ClampPending(old->coins));
    info.points = ClampPending(info.points + ClampPending(old->points));
    if (old->newDeviceAccount > 0) {
        info.newAccount = true;
        // A GUID that cannot be parsed leaves the present device GUID as it is, though the
        // new-account mark is still set.
        if (auto guid = engine::Guid::Parse(old->newDeviceAccountGUID)) scoreInfo.deviceAccountGUID = *guid;
    }
    // Saved before the old file is deleted, so a stop between the two steps does not lose the
    // amounts.
    AmoebaFile::SaveScoreInfo(scoreInfo);
    CoinsSealer::SealScore(scoreInfo);
    engine::Files::DeleteFile(
        AmoebaFile::GetDataFilePath(AmoebaFile::userInfoDirectory, "", oldPendingPointsFile));
}

void ScoreManager::LoadPendingScore() {
    std::optional<PendingScoreInfo> pending = AmoebaFile::LoadPendingScoreInfo();
    if (!pending) return;
    // Restored through the normal add methods, so saved entries join those already gathered under
    // the same id.
    for (const ScoreEntry& entry : pending->scoreEntries)
        AddScoreWithID(entry.scoreID, entry.scoreMultiplier);
    AddScore("pending", pending->score);
    // The add calls raised the flag, but these amounts came from the record, so there is nothing
    // new to write.
    pendingScoreChanged_ = false;
}

void ScoreManager::SavePendingScore() {
    PendingScoreInfo pending;
    pending.scoreEntries = accumulatedScoreEntries;
    pending.score = accumulatedScore;
    AmoebaFile::SavePendingScoreInfo(pending);
    pendingScoreChanged_ = false;
}

// Does nothing while the account is downloading; the methods here that must write regardless save
// the record themselves. Each save of scoreInfo is followed by SealScore, because LoadScoreRecord
// runs CheckScore on what it reads and zeroes the pending amounts when that fails. A new place
// that saves the record has to seal it too.
void ScoreManager::SaveScoreInfo() {
    AccountManager* account = AccountManager::Manager();
    if (account && account->isDownloading) return;
    AmoebaFile::SaveScoreInfo(scoreInfo);
    CoinsSealer::SealScore(scoreInfo);
}

void ScoreManager::SaveUserBadges() {
    AmoebaFile::SaveUserBadges(userBadges);
}

// ---- Gathering and uploading points

void ScoreManager::AddScoreWithID(std::string_view scoreID, float multiplier) {
    // There is one entry per score id, and repeats add up: "amoeba" with 1.5 and then with 2
    // leaves a single entry of 3.5.
    pendingScoreChanged_ = true;
    for (ScoreEntry& entry : accumulatedScoreEntries)
        if (entry.scoreID == scoreID) {
            entry.scoreMultiplier += multiplier;
            return;
        }
    accumulatedScoreEntries.push_back({std::string(scoreID), multiplier});
}

void ScoreManager::AddScore(std::string_view, int32_t deltaScore) {
    if (deltaScore == 0) return;
    pendingScoreChanged_ = true;
    // Added in 64 bits and then limited, so 2147483000 plus 1000 stops at 2147483647 instead of
    // overflowing. The lower end is held in the same way.
    const int64_t sum = int64_t(accumulatedScore) + deltaScore;
    accumulatedScore = int32_t(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

float ScoreManager::ScoreWithID(std::string_view scoreID) const {
    for (const ScoreEntry& entry : accumulatedScoreEntries)
        if (entry.scoreID == scoreID) return entry.scoreMultiplier;
    return 0.0f;
}

engine::Routine ScoreManager::UploadRoutine() {
    for (;;) {
        // The upload goes first. When it hands the points over, it also writes the emptied record
        // and lowers the flag, so the save below serves changes that were not handed over.
        UploadAccumulatedScoreIfPossible();
        if (pendingScoreChanged_) SavePendingScore();
        co_await engine::WaitSecondsRealtime{uploadAccumulatedScoreDuration};
    }
}

void ScoreManager::UploadAccumulatedScoreIfPossible() {
    if (!IsLoggedIn(false)) return;
    // A sum of zero or less with no entries is not sent. It is set to 0, so a sum of -5 does not
    // reduce the points gathered next.
    if (accumulatedScore < 1 && accumulatedScoreEntries.empty()) {
        accumulatedScore = 0;
        return;
    }
    // The amounts are taken out and the members emptied before sending, so points gathered while
    // the request is under way belong to the next batch and are not sent twice.
    const int64_t points = accumulatedScore;
    accumulatedScore = 0;
    Json entries = Json::array();
    for (const ScoreEntry& entry : accumulatedScoreEntries)
        entries.push_back({{"scoreID", entry.scoreID}, {"scoreMultiplier", entry.scoreMultiplier}});
    const size_t sentEntries = accumulatedScoreEntries.size();
    accumulatedScoreEntries.clear();
    // Handed to the durable request: the device copy is no longer needed.
    SavePendingScore();
    // The weak pointer expires when the manager is destroyed. The error branch below uses captured
    // values only and may log before the test; whatever touches members has to come after it.
    std::weak_ptr<int> life = lifetime_;
    LogEventRequest_AddScore request;
    request.Set_points(points).Set_scoreEntries(Json{{"entries", std::move(entries)}});
    request.Send([this, life, points, sentEntries](const BackendEventResponse& reply) {
        if (reply.HasErrors) {
            engine::Log::Error("ScoreManager: uploading " + std::to_string(points) +
                               " points failed: " + engine::JsonUtil::ToText(reply.Errors) + "; " +
                               std::to_string(sentEntries) + " entries dropped");
            return;
        }
        if (life.expired()) return;
        ReadUploadReply(reply);
    });
}

void ScoreManager::ReadUploadReply(const BackendEventResponse& reply) {
    // The badges and the balance are read independently, so a reply without a "result" object
    // still updates the coins. A result without a usable "nextbadge" clears the next badge.
    if (const Json* result = engine::JsonUtil::GetObject(reply.ScriptData, "result")) {
        AddBadgesFromServer(*result, "notnotified");
        SetNextBadgeFromServer(*result, "nextbadge", true);
    }
    if (IAPManager* iap = IAPManager::Manager()) iap->UpdateNumberOfCoinsFromBackendResponse(reply);
}

// ---- Badges

void ScoreManager::DownloadAllBadges() {
    if (!IsOnline() || !IsLoggedIn(true)) return;
    // Lowered before sending, otherwise Update would send another request on the next frame.
    downloadBadgesWhenReady = false;
    const bool full = doFullBadgeRefresh;
    // The level numbers already owned, joined by commas: levels 1, 2 and 5 give "1,2,5". A full
    // refresh sends none.
    std::string known;
    if (!full)
        for (const BadgeInfo& badge : userBadges.badges) {
            if (!known.empty()) known += ",";
            known += std::to_string(badge.levelNumber);
        }
    std::weak_ptr<int> life = lifetime_;
    LogEventRequest_GetUserBadges request;
    request.Set_known(known);
    request.Send([this, life, full](const BackendEventResponse& reply) {
        if (reply.HasErrors) {
            engine::Log::Error("Error retrieving all badges: " + engine::JsonUtil::ToText(reply.Errors));
            return;
        }
        if (life.expired()) return;
        const Json* result = engine::JsonUtil::GetObject(reply.ScriptData, "result");
        if (!result) return;
        hasNewBadges = false;
        // The old list is dropped only now that a usable result is here, so a failed full refresh
        // leaves the saved badges as they were.
        if (full) userBadges.badges.clear();
        AddBadgesFromServer(*result, "userbadges");
        SetNextBadgeFromServer(*result, "nextbadge", true);
        userBadges.lastFullPopulate = engine::DateTime::Now();
        SaveUserBadges();
    });
}

bool ScoreManager::AddBadgesFromServer(const Json& result, const char* key) {
    const Json* list = engine::JsonUtil::GetArray(result, key);
    if (!list) return false;
    bool merged = false;
    // An element that is not an object or does not pass ProcessData is skipped alone, and the rest
    // are still merged. The record is saved once after the loop, and only if something was merged.
    for (const Json& data : *list) {
        if (!data.is_object()) continue;
        BadgeInfo badge;
        if (!badge.ProcessData(data)) continue;
        AddBadgeInfo(std::move(badge));
        merged = true;
    }
    if (merged) SaveUserBadges();
    return merged;
}

// Keeps the list ascending with one badge per level, which the early exit of the loop relies on.
// With levels 1, 3 and 5 held, a 4 goes in before the 5, a 3 replaces the old 3, and a 6 is
// appended.
void ScoreManager::AddBadgeInfo(BadgeInfo badge) {
    if (!badge.notified) hasNewBadges = true;
    std::vector<BadgeInfo>& badges = userBadges.badges;
    for (auto it = badges.begin(); it != badges.end(); ++it) {
        if (it->levelNumber == badge.levelNumber) {
            // Both copies must say notified. The backend may have marked a level that the player
            // has not been shown yet; the stored false then survives the merge until
            // ClearNewlyNotifiedBadgesList sets it.
            badge.notified = badge.notified && it->notified;
            *it = std::move(badge);
            return;
        }
        if (it->levelNumber > badge.levelNumber) {
            badges.insert(it, std::move(badge));
            return;
        }
    }
    badges.push_back(std::move(badge));
}

// A badge that fails ProcessData counts as missing. What happens then depends on clearIfNotSet:
// true erases the stored next badge, false keeps it.
void ScoreManager::SetNextBadgeFromServer(const Json& result, const char* key, bool clearIfNotSet) {
    if (const Json* data = engine::JsonUtil::GetObject(result, key)) {
        BadgeInfo badge;
        if (badge.ProcessData(*data)) {
            userBadges.nextBadge = std::move(badge);
            SaveUserBadges();
            return;
        }
    }
    if (!clearIfNotSet) return;
    userBadges.nextBadge.reset();
    SaveUserBadges();
}

// Returns false, without calling the callback, when nothing is sent: offline, logged out, no
// unnotified badge, a request still under way, or a batch not yet cleared with
// ClearNewlyNotifiedBadgesList.
bool ScoreManager::MarkAllLevelsNotified(std::function<void(bool)> callback) {
    if (!newNotifiedBadges.empty() || markingLevelsNotifiedWithServer || !IsOnline() || !IsLoggedIn(true))
        return false;
    std::string levels;
    for (const BadgeInfo& badge : userBadges.badges)
        if (!badge.notified) {
            if (!levels.empty()) levels += ",";
            levels += std::to_string(badge.levelNumber);
        }
    if (levels.empty()) return false;
    // Raised before sending, so that a second call is refused while the reply is awaited; the
    // handler lowers it before looking at errors.
    markingLevelsNotifiedWithServer = true;
    std::weak_ptr<int> life = lifetime_;
    LogEventRequest_MarkLevelsNotified request;
    request.Set_levels(levels);
    request.Send([this, life, callback](const BackendEventResponse& reply) {
        if (life.expired()) return;
        markingLevelsNotifiedWithServer = false;
        if (reply.HasErrors) {
            engine::Log::Error("Error marking levels as notified with server: " +
                               engine::JsonUtil::ToText(reply.Errors));
            if (callback) callback(false);
            return;
        }
        std::optional<std::string> marked = engine::JsonUtil::GetString(reply.ScriptData, "levels");
        if (!marked) return;
        bool found = false;
        size_t start = 0;
        // Splits the list at commas and skips what is not a whole number: "3,,7x,9" gives 3 and 9,
        // since strtol stops at the x. After the last part, start is one past the size and the
        // loop ends.
        while (start <= marked->size()) {
            size_t comma = marked->find(',', start);
            if (comma == std::string::npos) comma = marked->size();
            const std::string part = marked->substr(start, comma - start);
            start = comma + 1;
            if (part.empty()) continue;
            char* end = nullptr;
            const long level = std::strtol(part.c_str(), &end, 10);
            if (!end || *end != '\0') continue;
            auto badge = std::find_if(userBadges.badges.begin(), userBadges.badges.end(),
                                      [level](const BadgeInfo& b) { return b.levelNumber == level; });
            if (badge == userBadges.badges.end()) continue;
            // Removing an earlier copy first keeps one entry per level even if the reply names a
            // level twice. The entry is a copy; the badge in userBadges keeps its own notified
            // flag.
            std::erase_if(newNotifiedBadges, [level](const BadgeInfo& b) { return b.levelNumber == level; });
            newNotifiedBadges.push_back(*badge);
            found = true;
        }
        if (found) {
            hasNewBadges = userBadges.HasUnnotifiedBadges();
            // The reply may name the levels in another order. Sorting puts the highest level at
            // the back, where LastNewlyNotifiedBadge takes it from.
            std::stable_sort(
                newNotifiedBadges.begin(), newNotifiedBadges.end(),
                [](const BadgeInfo& a, const BadgeInfo& b) { return a.levelNumber < b.levelNumber; });
            SaveUserBadges();
        }
        if (callback) callback(true);
    });
    return true;
}

int ScoreManager::NewlyNotifiedBadgesCoins() const {
    // Summed in 64 bits, then limited to 0 up to maximumCoins before it is narrowed to int.
    int64_t coins = 0;
    for (const BadgeInfo& badge : newNotifiedBadges) coins += badge.coins;
    return int(std::clamp<int64_t>(coins, 0, IAPManager::maximumCoins));
}

// Ends a batch once it has been shown. The coins are reported first because they are summed from
// the list that is emptied below; the owned badges are matched by level number, as the list holds
// copies.
void ScoreManager::ClearNewlyNotifiedBadgesList() {
    IAPManager::TriggerEarnCoinsAnalytics(NewlyNotifiedBadgesCoins(), "Badges");
    for (const BadgeInfo& shown : newNotifiedBadges)
        for (BadgeInfo& badge : userBadges.badges)
            if (badge.levelNumber == shown.levelNumber) badge.notified = true;
    newNotifiedBadges.clear();
    SaveUserBadges();
}

std::string ScoreManager::CurrentLevelTitle() const {
    const BadgeInfo* last = userBadges.LatestBadge();
    return last ? last->levelTitle : std::string("Beginner");
}

int ScoreManager::CurrentLevelNumber() const {
    const BadgeInfo* last = userBadges.LatestBadge();
    return last ? last->levelNumber : 0;
}

// Without an owned badge this falls back to the "not available" picture, and to null when there is
// no asset manager either.
std::shared_ptr<engine::Sprite> ScoreManager::CurrentLevelBadgeSprite() const {
    if (const BadgeInfo* last = userBadges.LatestBadge()) return last->BadgeSprite(true);
    const AssetManager* assets = AssetManager::Manager();
    return assets ? assets->notAvailableBadge.sprite : nullptr;
}

std::string ScoreManager::NextLevelTitle() const {
    return userBadges.nextBadge ? userBadges.nextBadge->levelTitle : std::string();
}

int ScoreManager::NextLevelNumber() const {
    // Minus one cannot be mistaken for the 0 that CurrentLevelNumber returns when no badge is
    // owned.
    return userBadges.nextBadge ? userBadges.nextBadge->levelNumber : -1;
}

// ---- Playground coins

float ScoreManager::PlaygroundCoinsPeriod(int numAmoebas) const {
    // Up to 2 amoebas use coinPeriod; 3 or more use coin3Period.
    return numAmoebas < 3 ? playgroundCoinsInfo.coinPeriod : playgroundCoinsInfo.coin3Period;
}

ScoreManager::PlaygroundCoinsInfo ScoreManager::TrustedPlaygroundCoinsInfo(
    const std::optional<PlaygroundCoinsInfo>& loaded, const std::string& userId) {
    // Written as !(x > 0) so that a period that is not a number fails too; x <= 0 would let it
    // through. One failed test replaces the whole record with the defaults, not just the bad
    // field.
    if (!loaded || loaded->hash.empty() || !(loaded->coinPeriod > 0) || !(loaded->coin3Period > 0) ||
        loaded->hash != ObjectHash::CalculateHash(*loaded, userId))
        return PlaygroundCoinsInfo{};
    return *loaded;
}

void ScoreManager::LoadPlaygroundCoins() {
    playgroundCoinsInfo = TrustedPlaygroundCoinsInfo(AmoebaFile::LoadPlaygroundCoinsInfo(), UserId());
}

void ScoreManager::ProcessPlaygroundCoinValueInfo(const BackendEventResponse& reply) {
    if (reply.HasErrors) return;
    if (!reply.ScriptData.is_object()) {
        engine::Log::Error("Exception processing coin value info from server: the reply has no script data");
        return;
    }
    const Json* settings = engine::JsonUtil::GetObject(reply.ScriptData, "playgroundCoinsSettings");
    if (!settings) return;
    std::optional<int64_t> value = engine::JsonUtil::GetInt(*settings, "coinValue");
    std::optional<double> period = engine::JsonUtil::GetDouble(*settings, "coinPeriod");
    std::optional<double> period3 = engine::JsonUtil::GetDouble(*settings, "coin3Period");
    // All three values are needed; a partial reply changes nothing.
    if (!value || !period || !period3) return;
    const int32_t coinValue = int32_t(std::clamp<int64_t>(*value, 0, IAPManager::maximumCoins));
    // Periods within 0.01 count as unchanged, so the difference between the reply's double and the
    // stored float does not cause a write: 30.005 against 30 is the same, 30.02 is not.
    if (coinValue == playgroundCoinsInfo.coinValue &&
        std::fabs(*period - double(playgroundCoinsInfo.coinPeriod)) <= 0.01 &&
        std::fabs(*period3 - double(playgroundCoinsInfo.coin3Period)) <= 0.01)
        return;
    playgroundCoinsInfo.coinValue = coinValue;
    // A period of zero or less becomes the default, because TrustedPlaygroundCoinsInfo would
    // refuse the saved record at the next start.
    playgroundCoinsInfo.coinPeriod = *period > 0 ? float(*period) : PlaygroundCoinsInfo::defaultCoinPeriod;
    playgroundCoinsInfo.coin3Period =
        *period3 > 0 ? float(*period3) : PlaygroundCoinsInfo::defaultCoin3Period;
    // Calculated after the three values are set, since it has to match them when the record is
    // loaded again.
    playgroundCoinsInfo.hash = ObjectHash::CalculateHash(playgroundCoinsInfo, UserId());
    AmoebaFile::SavePlaygroundCoinsInfo(playgroundCoinsInfo);
}

// ---- Unauthenticated data

void ScoreManager::AddUnauthenticatedData(int64_t coins, int64_t points) {
    UnauthenticatedInfo& info = scoreInfo.unauthenticatedInfo;
    // The batch goes under the coin record's GUID, so that both copies name one batch.
    if (info.transactionGUID.IsEmpty()) info.transactionGUID = BatchGUID();
    // The change is limited before it is added, so a huge argument cannot overflow the sum. It may
    // be negative, but the total stops at 0: 30 held and -50 added leaves 0.
    info.coins = ClampPending(
        info.coins + std::clamp<int64_t>(coins, -IAPManager::maximumCoins, IAPManager::maximumCoins));
    info.points = ClampPending(
        info.points + std::clamp<int64_t>(points, -IAPManager::maximumCoins, IAPManager::maximumCoins));
    AmoebaFile::SaveScoreInfo(scoreInfo);
    CoinsSealer::SealScore(scoreInfo);
}

void ScoreManager::GetUnauthenticatedInfo(int32_t& coins, int32_t& points, int32_t& newAccount) const {
    const UnauthenticatedInfo& info = scoreInfo.unauthenticatedInfo;
    coins = IAPManager::ClampCoins(info.coins);
    points = IAPManager::ClampCoins(info.points);
    newAccount = info.newAccount ? 1 : 0;
}

void ScoreManager::NewUnauthenticatedTransactionGUID() {
    // The account manager draws the coin record's first; this copy follows it.
    IAPManager* iap = IAPManager::Manager();
    const engine::Guid coinsGUID = iap ? iap->coinsInfo.unauthenticatedInfo.transactionGUID : engine::Guid();
    // Equal GUIDs mean that the coin record has not moved on, and copying would keep the old
    // batch. With A here and B there, B is taken; with A in both, or none there, a new one is
    // drawn. The record is not saved here.
    scoreInfo.unauthenticatedInfo.transactionGUID =
        coinsGUID.IsEmpty() || coinsGUID == scoreInfo.unauthenticatedInfo.transactionGUID
            ? engine::Guid::NewGuid()
            : coinsGUID;
}

engine::Guid ScoreManager::BatchGUID() const {
    IAPManager* iap = IAPManager::Manager();
    const engine::Guid coinsGUID = iap ? iap->coinsInfo.unauthenticatedInfo.transactionGUID : engine::Guid();
    // Unlike NewUnauthenticatedTransactionGUID, this takes the coin record's GUID without
    // comparing it, as it joins the current batch instead of starting the next.
    return coinsGUID.IsEmpty() ? engine::Guid::NewGuid() : coinsGUID;
}

void ScoreManager::ResetUnauthenticatedData() {
    // Replaces the whole block, with its batch GUID and new-account mark; deviceAccountGUID lies
    // outside it and stays.
    scoreInfo.unauthenticatedInfo = UnauthenticatedInfo{};
    SaveScoreInfo();
}

void ScoreManager::DropUnauthenticatedAmounts() {
    // Only the amounts go; the batch GUID and the new-account mark stay.
    scoreInfo.unauthenticatedInfo.coins = 0;
    scoreInfo.unauthenticatedInfo.points = 0;
    AmoebaFile::SaveScoreInfo(scoreInfo);
    CoinsSealer::SealScore(scoreInfo);
}

std::string ScoreManager::UnauthenticatedText() const {
    return IAPManager::UnauthenticatedDataText(scoreInfo.unauthenticatedInfo);
}

void ScoreManager::MarkForNewDeviceAccount(bool newAccount, const engine::Guid& newDeviceGUID) {
    UnauthenticatedInfo& info = scoreInfo.unauthenticatedInfo;
    info.newAccount = newAccount;
    // A new account starts without the pending amounts and badges held so far. Setting
    // lastFullPopulate to the earliest date makes the next Awake choose a full refresh, unless a
    // download sets it anew before then. Taking the mark off clears the device GUID but leaves
    // amounts and badges alone.
    if (newAccount) {
        info.coins = 0;
        info.points = 0;
        userBadges.badges.clear();
        userBadges.lastFullPopulate = engine::DateTime::MinValue();
        userBadges.nextBadge.reset();
        scoreInfo.deviceAccountGUID = newDeviceGUID;
    } else {
        scoreInfo.deviceAccountGUID = engine::Guid();
    }
    SaveUserBadges();
    AmoebaFile::SaveScoreInfo(scoreInfo);
    CoinsSealer::SealScore(scoreInfo);
}
