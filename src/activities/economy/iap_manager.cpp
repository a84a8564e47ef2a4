/*
 * Keeps the player's coin balance, raises it for awards and brings it into line with the backend.
 * Awake loads and checks the stored record, merges an older pending file and starts a routine that
 * keeps asking for the account's balance. An award counts locally at once, then goes to the
 * backend as an event or, when that can't be done or fails, into the pending amounts. A balance
 * answered by the backend replaces the local one. Each save of the record here is followed by
 * sealing it, and the two must stay paired because loading checks the seal.
 */
#include "activities/economy/iap_manager.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "activities/ads/ads_links.h"
#include "activities/economy/coins_sealer.h"
#include "activities/economy/score_manager.h"
#include "activities/online/account_manager.h"
#include "activities/online/online_links.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/online_events/brick_client_manager.h"
#include "base/online_events/log_event_requests.h"
#include "base/records/pending_offline_data.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/services/json_util.h"
#include "engine/services/services.h"

namespace {

// A function-local static is built on first use, so it doesn't depend on the order of static
// initialisation. While it is empty, LoadNumberOfCoins uses the backend event.
IAPManager::AccountDetailsSender& DetailsSender() {
    static IAPManager::AccountDetailsSender sender;
    return sender;
}

// The backend event that answers the account's balance under "virtualCurrency1".
void SendAccountDetailsEvent(IAPManager::AccountDetailsDone done) {
    // Without a client the failure is reported through done, not swallowed, because the caller's
    // loading flag is cleared only there.
    BrickClientManager* client = BrickClientManager::Manager();
    if (!client) {
        done(true, std::nullopt);
        return;
    }
    client->SendEvent({{"eventKey", "AccountDetails"}}, false, [done](const BackendEventResponse& reply) {
        if (reply.HasErrors) {
            done(true, std::nullopt);
            return;
        }
        done(false, engine::JsonUtil::GetInt(reply.ScriptData, "virtualCurrency1"));
    });
}

// Stays in 64 bits, unlike ClampCoins, so pending sums can be formed before they are limited. A
// negative amount becomes 0.
int64_t ClampPending(int64_t value) {
    return std::clamp<int64_t>(value, 0, IAPManager::maximumCoins);
}

bool CanTellBackend() {
    AccountManager* account = AccountManager::Manager();
    return account && account->isAuthenticated() && engine::Services::Get().device().isInternetReachable();
}

// The account hands the offline coins over, and the ads award a watched video's coins, through
// their links (both are below the economy).
[[maybe_unused]] const bool linked = [] {
    // The manager is looked up when a link is called, not when it is set, because this initialiser
    // runs before any manager needs to exist. The variable itself is there only to make that
    // happen.
    OnlineActivityLinks::coinsTally = []() -> OfflineCoinsTally* { return IAPManager::Manager(); };
    AdsLinks::awardFreeCoins = [](int64_t coins, const std::string& reason) {
        if (IAPManager* iap = IAPManager::Manager()) iap->AwardFreeCoins(coins, reason);
    };
    return true;
}();

}  // namespace

// Limits the value before narrowing it. Cast directly, 4294967301 would typically wrap to 5,
// whereas here it becomes maximumCoins.
int32_t IAPManager::ClampCoins(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, 0, maximumCoins));
}

void IAPManager::SetAccountDetailsSender(AccountDetailsSender sender) {
    DetailsSender() = std::move(sender);
}

void IAPManager::Awake() {
    if (!AwakeSingleton()) return;
    // Has to precede the take-over below, since loading replaces the whole of coinsInfo and would
    // discard amounts merged into it earlier.
    LoadCoinsRecord();
    TakeOverOldPendingCoins();
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
    StartRoutine(LoadNumberOfCoinsCoroutine());
}

// A record that doesn't exist yet starts from defaults and passes the check. Otherwise a failed
// coin seal or a changed points record is enough, each by itself, to drop the balance and both
// pending amounts.
void IAPManager::LoadCoinsRecord() {
    std::optional<CoinsInfo> loaded = AmoebaFile::LoadCoinsInfo();
    coinsInfo = loaded.value_or(CoinsInfo{});
    const bool trusted = !loaded || CoinsSealer::CheckCoins(coinsInfo);
    const bool pointsTampered = CoinsSealer::TakeTampered();
    if (trusted && !pointsTampered) return;
    engine::Log::Error(std::string("IAPManager: the ") + (trusted ? "points" : "coin") +
                       " record was changed outside the game; the balance of " +
                       std::to_string(coinsInfo.numberOfCoins) + " and pending " +
                       std::to_string(coinsInfo.unauthenticatedInfo.coins) + " coins and " +
                       std::to_string(coinsInfo.unauthenticatedInfo.points) + " points are dropped");
    // Only the amounts go. The batch id, the new-account mark and the device account's id stay in
    // the record.
    coinsInfo.numberOfCoins = 0;
    coinsInfo.unauthenticatedInfo.coins = 0;
    coinsInfo.unauthenticatedInfo.points = 0;
    if (ScoreManager* score = ScoreManager::Manager()) score->DropUnauthenticatedAmounts();
    AmoebaFile::SaveCoinsInfo(coinsInfo);
    CoinsSealer::SealCoins(coinsInfo);
}

void IAPManager::TakeOverOldPendingCoins() {
    auto old = AmoebaFile::LoadUserInfoRecord<PendingOfflineData>(oldPendingCoinsFile);
    if (!old) return;
    UnauthenticatedInfo& info = coinsInfo.unauthenticatedInfo;
    if (info.transactionGUID.IsEmpty()) info.transactionGUID = engine::Guid::NewGuid();
    // The old amount is limited before it is added and the sum again afterwards. With 30 pending,
    // an old value of -20 counts as 0 and leaves 30.
    info.coins = ClampPending(info.coins + ClampPending(old->coins));
    info.points = ClampPending(info.points + ClampPending(old->points));
    if (old->newDeviceAccount > 0) {
        info.newAccount = true;
        if (auto guid = engine::Guid::Parse(old->newDeviceAccountGUID)) coinsInfo.deviceAccountGUID = *guid;
    }
    AmoebaFile::SaveCoinsInfo(coinsInfo);
    CoinsSealer::SealCoins(coinsInfo);
    // Deleted only after the merged record is saved, so the amounts aren't missing from both files
    // in between. Removing it also keeps the next start from adding them again.
    engine::Files::DeleteFile(
        AmoebaFile::GetDataFilePath(AmoebaFile::userInfoDirectory, "", oldPendingCoinsFile));
}

void IAPManager::SetNumberOfCoins(int64_t value) {
    coinsInfo.numberOfCoins = ClampCoins(value);
    SaveCoins();
}

void IAPManager::SaveCoins() {
    AccountManager* account = AccountManager::Manager();
    // While the account is downloading only the write is skipped. The changed values stay in
    // memory for a later save.
    if (account && account->isDownloading) return;
    AmoebaFile::SaveCoinsInfo(coinsInfo);
    CoinsSealer::SealCoins(coinsInfo);
}

// The callback's flag is false only for a refused negative award. It is true even when the backend
// answers with errors, because the coins have been counted locally by then. The reply pointer is
// null when no request was sent.
void IAPManager::AwardFreeCoins(int64_t coins, const std::string& reason, AwardCallback callback) {
    if (coins < 0) {
        engine::Log::Error("IAPManager: refused a negative award of " + std::to_string(coins) +
                           " coins for " + reason);
        if (callback) callback(nullptr, false);
        return;
    }
    SetNumberOfCoins(int64_t(coinsInfo.numberOfCoins) + coins);
    TriggerEarnCoinsAnalytics(coins, reason);
    AccountManager* account = AccountManager::Manager();
    // An award joins pending data that is already waiting, even when online. Sent alone, with 40
    // coins still pending, it could bring back a balance that lacks those 40 and overwrite the
    // local one.
    if (!CanTellBackend() || (account && account->HasUnauthenticatedData())) {
        if (account)
            account->AddUnauthenticatedData(coins, 0);
        else
            AddUnauthenticatedData(coins, 0);
        if (callback) callback(nullptr, true);
        return;
    }
    // The reply may come after this manager has gone. The weak pointer tells the handler whether
    // it may still use this, while the account route and the callback work without it.
    std::weak_ptr<int> life = lifetime_;
    LogEventRequest_FreeCoins request;
    request.Set_Reason(reason).Set_NumberOfCoins(coins);
    request.Send([this, life, coins, callback](const BackendEventResponse& reply) {
        if (reply.HasErrors) {
            engine::Log::Error("Award coins error: " + engine::JsonUtil::ToText(reply.Errors));
            // The balance already includes these coins, so a failed send adds them only to the
            // pending amounts and not to the balance again.
            if (AccountManager* accountNow = AccountManager::Manager())
                accountNow->AddUnauthenticatedData(coins, 0);
            else if (!life.expired())
                AddUnauthenticatedData(coins, 0);
        } else if (!life.expired()) {
            UpdateNumberOfCoinsFromBackendResponse(reply);
        }
        if (callback) callback(&reply, true);
    });
}

// A reply without an integer under this key leaves the balance as it is. Otherwise the number
// replaces it: a local 125 and an answer of 130 give 130.
void IAPManager::UpdateNumberOfCoinsFromBackendResponse(const BackendEventResponse& response) {
    auto found = response.ScriptData.find("NewNumberOfCoins");
    if (found == response.ScriptData.end() || !found->is_number_integer()) return;
    // Parsed text gives positive numbers as unsigned; any past the signed range is simply large.
    const bool huge = found->is_number_unsigned() && found->get<uint64_t>() > uint64_t(maximumCoins);
    // Without the huge case, 18446744073709551615 would be read as -1 and clamped to a balance of
    // 0.
    SetNumberOfCoins(huge ? maximumCoins : found->get<int64_t>());
}

void IAPManager::LoadNumberOfCoins() {
    AccountManager* account = AccountManager::Manager();
    if (loadingCoins || !engine::Services::Get().device().isInternetReachable() || !account ||
        !account->isAuthenticated() || account->isAuthenticating)
        return;
    // Set before sending because done can run within the call, as it does when there is no client.
    // Set afterwards, the flag would stay on and stop all later loads.
    loadingCoins = true;
    std::weak_ptr<int> life = lifetime_;
    auto done = [this, life](bool hasErrors, std::optional<int64_t> currency) {
        if (life.expired()) return;
        // Cleared before the error test, so a failed request can be tried again on the routine's
        // next round.
        loadingCoins = false;
        if (hasErrors) {
            engine::Log::Info("Error getting account details");
            return;
        }
        SetNumberOfCoins(currency.value_or(0));
    };
    if (DetailsSender())
        DetailsSender()(done);
    else
        SendAccountDetailsEvent(done);
}

engine::Routine IAPManager::LoadNumberOfCoinsCoroutine() {
    for (;;) {
        // The wait comes first, so the first request goes out one full duration after Awake.
        co_await engine::WaitSecondsRealtime{retrieveCoinsDuration};
        LoadNumberOfCoins();
    }
}

void IAPManager::TriggerEarnCoinsAnalytics(int64_t coins, const std::string& reason) {
    const std::map<std::string, engine::AnalyticsValue> data{{"ParameterItemId", reason},
                                                             {"ParameterValue", coins}};
    AmoebaAnalytics::CustomEvent("EventEarnVirtualCurrency", &data);
}

void IAPManager::TriggerSpendCoinsAnalytics(int32_t coins, const std::string& reason) {
    // Widened to int64_t so that spending is reported with the same number type as earning.
    const std::map<std::string, engine::AnalyticsValue> data{{"ParameterItemId", reason},
                                                             {"ParameterValue", int64_t(coins)}};
    AmoebaAnalytics::CustomEvent("EventSpendVirtualCurrency", &data);
}

// ---- Unauthenticated data

void IAPManager::AddUnauthenticatedData(int64_t coins, int64_t points) {
    UnauthenticatedInfo& info = coinsInfo.unauthenticatedInfo;
    if (info.transactionGUID.IsEmpty()) {
        // The points record's batch, when it has one, names this one too.
        ScoreManager* score = ScoreManager::Manager();
        const engine::Guid pointsGUID =
            score ? score->scoreInfo.unauthenticatedInfo.transactionGUID : engine::Guid();
        info.transactionGUID = pointsGUID.IsEmpty() ? engine::Guid::NewGuid() : pointsGUID;
    }
    // The addend is limited before the sum to keep it from overflowing. A negative one takes
    // pending coins away but not below zero: 30 pending and -50 give 0.
    info.coins = ClampPending(info.coins + std::clamp<int64_t>(coins, -maximumCoins, maximumCoins));
    info.points = ClampPending(info.points + std::clamp<int64_t>(points, -maximumCoins, maximumCoins));
    // Written directly, not through SaveCoins, so pending amounts reach the disk even during an
    // account download.
    AmoebaFile::SaveCoinsInfo(coinsInfo);
    CoinsSealer::SealCoins(coinsInfo);
}

void IAPManager::GetUnauthenticatedInfo(int32_t& coins, int32_t& points, int32_t& newAccount) const {
    const UnauthenticatedInfo& info = coinsInfo.unauthenticatedInfo;
    coins = ClampCoins(info.coins);
    points = ClampCoins(info.points);
    newAccount = info.newAccount ? 1 : 0;
}

// Changes the id in memory only. It reaches the file with the next save.
void IAPManager::NewUnauthenticatedTransactionGUID() {
    coinsInfo.unauthenticatedInfo.transactionGUID = engine::Guid::NewGuid();
}

// Resets the batch id and the new-account mark along with the amounts, but leaves the coin balance
// alone.
void IAPManager::ResetUnauthenticatedData() {
    coinsInfo.unauthenticatedInfo = UnauthenticatedInfo{};
    SaveCoins();
}

// Setting the mark starts the new device account from zero, dropping the balance and the pending
// amounts. Neither branch touches the batch id.
void IAPManager::MarkForNewDeviceAccount(bool newAccount, const engine::Guid& newDeviceGUID) {
    UnauthenticatedInfo& info = coinsInfo.unauthenticatedInfo;
    info.newAccount = newAccount;
    // Clearing the mark after an accepted batch keeps what was gathered while it was on its way.
    if (newAccount) {
        info.coins = 0;
        info.points = 0;
        coinsInfo.numberOfCoins = 0;
        coinsInfo.deviceAccountGUID = newDeviceGUID;
    } else {
        coinsInfo.deviceAccountGUID = engine::Guid();
    }
    SaveCoins();
}

// Builds the batch as JSON, limiting the amounts to the coin range and writing an empty id as an
// empty string. The library sorts the keys, so 40 coins without an id give
// {"coins":40,"newDeviceAccount":0,"points":0,"transactionId":""}.
std::string IAPManager::UnauthenticatedDataText(const UnauthenticatedInfo& info) {
    const std::string guid = info.transactionGUID.IsEmpty() ? std::string() : info.transactionGUID.ToString();
    const nlohmann::json text = {{"transactionId", guid},
                                 {"coins", ClampCoins(info.coins)},
                                 {"points", ClampCoins(info.points)},
                                 {"newDeviceAccount", info.newAccount ? 1 : 0}};
    return text.dump();
}
