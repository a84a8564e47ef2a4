#pragma once
// The coins and points earned while the backend could not be told (logged out or offline), as the
// account manager hands them over in one batch once logged in. The coin balance and the points
// each keep such a tally in their record; the account reaches them through OnlineActivityLinks.

#include <cstdint>
#include <string>

#include "base/online_events/backend_event_response.h"
#include "engine/core/guid.h"

class OfflineTally {
public:
    virtual ~OfflineTally() = default;

    virtual void AddUnauthenticatedData(int64_t coins, int64_t points) = 0;
    virtual bool HasUnauthenticatedData() const = 0;
    // The two amounts narrowed (clamped) to 32 bits and the new-device mark as 1 or 0.
    virtual void GetUnauthenticatedInfo(int32_t& coins, int32_t& points, int32_t& newAccount) const = 0;
    virtual void NewUnauthenticatedTransactionGUID() = 0;
    virtual void ResetUnauthenticatedData() = 0;
    virtual void MarkForNewDeviceAccount(bool newAccount, const engine::Guid& newDeviceGUID) = 0;
    virtual engine::Guid GetNewDeviceAccountGUID() const = 0;
    // The tally as the backend reads it: {"transactionId", "coins", "points", "newDeviceAccount"}.
    virtual std::string UnauthenticatedText() const = 0;
};

// The coins' tally also keeps the balance, which follows the account.
class OfflineCoinsTally : public OfflineTally {
public:
    // Asks the backend for the account's balance.
    virtual void LoadNumberOfCoins() = 0;
    // Takes the balance from a reply that carries one.
    virtual void UpdateNumberOfCoinsFromBackendResponse(const BackendEventResponse& response) = 0;
};
