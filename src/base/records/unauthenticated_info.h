#pragma once
// Coins and points the game awarded while the backend could not be told, with the device-account
// mark and the GUID of the batch. The coin record and the points record each hold one copy; the
// account manager changes the two together and sends them as one batch.

#include <cstdint>
#include <string_view>

#include "engine/core/guid.h"

struct UnauthenticatedInfo {
    static constexpr std::string_view RecordClassName = "IAPManager+UnauthenticatedInfo";

    int64_t coins = 0;
    int64_t points = 0;
    bool newAccount = false;
    engine::Guid transactionGUID;  // empty until the first amount is added

    // Some coins or points wait, or the new-device mark alone is set.
    bool HasData() const { return coins > 0 || points > 0 || newAccount; }

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("coins", coins);
        v.Field("points", points);
        v.Field("newAccount", newAccount);
        v.Field("transactionGUID", transactionGUID);
    }
};
