#pragma once
// The coin balance. The backend's account holds the real figure; the coin record keeps a local
// copy that every award and spend changes at once, and that the backend's figure replaces whenever
// a reply carries it and every 30 s while logged in (the figure that arrives last wins). Free coins
// are told to the backend with "FreeCoins"; while it cannot be told they wait as unauthenticated
// data in this record and in the points record, and the account manager sends them as one batch.
//
// Balances are added in 64 bits and kept within 0..2,147,483,647; a negative award is refused.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "activities/online/offline_tally.h"
#include "base/online_events/backend_event_response.h"
#include "base/records/coins_info.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "engine/core/guid.h"
#include "engine/core/routine.h"

class IAPManager : public Singleton<IAPManager>, public OfflineCoinsTally {
public:
    using CoinsInfo = ::CoinsInfo;
    using UnauthenticatedInfo = ::UnauthenticatedInfo;

    static constexpr float retrieveCoinsDuration = 30.0f;
    static constexpr int64_t maximumCoins = 2147483647;
    // The files of the first form of the pending amounts, taken over once at start.
    static constexpr const char* oldPendingCoinsFile = "pendingcoins.dat";

    CoinsInfo coinsInfo;
    bool loadingCoins = false;

    // The balance; setting it clamps to 0..maximumCoins and saves the record.
    int32_t NumberOfCoins() const { return coinsInfo.numberOfCoins; }
    void SetNumberOfCoins(int64_t value);
    // Saves the coin record, except while the account manager downloads an account.
    void SaveCoins();

    // (the backend reply, or none when nothing was sent; always true)
    using AwardCallback = std::function<void(const BackendEventResponse*, bool)>;
    // Adds the coins at once and tells the backend ("FreeCoins"), or records them as
    // unauthenticated data when it cannot be told. A negative amount is refused (logged; the
    // callback hears false).
    void AwardFreeCoins(int64_t coins, const std::string& reason, AwardCallback callback = {});
    // Takes the balance from the reply's "NewNumberOfCoins" when it holds one.
    void UpdateNumberOfCoinsFromBackendResponse(const BackendEventResponse& response) override;
    // Asks the backend for the account's balance: one request at a time, only online and logged in.
    void LoadNumberOfCoins() override;

    static void TriggerEarnCoinsAnalytics(int64_t coins, const std::string& reason);
    static void TriggerSpendCoinsAnalytics(int32_t coins, const std::string& reason);

    // ---- Unauthenticated data (the account manager calls these together with ScoreManager's)
    void AddUnauthenticatedData(int64_t coins, int64_t points) override;
    bool HasUnauthenticatedData() const override { return coinsInfo.unauthenticatedInfo.HasData(); }
    // The two amounts narrowed (clamped) to 32 bits and the mark as 1 or 0.
    void GetUnauthenticatedInfo(int32_t& coins, int32_t& points, int32_t& newAccount) const override;
    void NewUnauthenticatedTransactionGUID() override;
    void ResetUnauthenticatedData() override;
    void MarkForNewDeviceAccount(bool newAccount, const engine::Guid& newDeviceGUID) override;
    engine::Guid GetNewDeviceAccountGUID() const override { return coinsInfo.deviceAccountGUID; }
    // The batch as the backend reads it: {"transactionId", "coins", "points", "newDeviceAccount"}.
    static std::string UnauthenticatedDataText(const UnauthenticatedInfo& info);
    std::string UnauthenticatedText() const override {
        return UnauthenticatedDataText(coinsInfo.unauthenticatedInfo);
    }

    // The account-details request: done(reply has errors, the account's first virtual currency).
    using AccountDetailsDone = std::function<void(bool hasErrors, std::optional<int64_t> currency)>;
    using AccountDetailsSender = std::function<void(AccountDetailsDone done)>;
    // Another sender (tests); none goes back to the backend event.
    static void SetAccountDetailsSender(AccountDetailsSender sender);

    static int32_t ClampCoins(int64_t value);

    void Awake() override;

private:
    engine::Routine LoadNumberOfCoinsCoroutine();
    void LoadCoinsRecord();
    void TakeOverOldPendingCoins();

    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};
