#pragma once
// Coins or points the game awarded while the backend was out of reach, waiting to be sent, with
// the transaction id of the next send and the mark of a new device account.

#include <cstdint>
#include <string>
#include <string_view>

struct PendingOfflineData {
    static constexpr std::string_view RecordClassName = "PendingOfflineData";

    int32_t versionCode = 1;
    int64_t coins = 0;
    int64_t points = 0;
    int32_t newDeviceAccount = 0;
    std::string newDeviceAccountGUID;
    std::string transactionGUID;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("coins", coins);
        v.Field("points", points);
        v.Field("newDeviceAccount", newDeviceAccount);
        v.Field("newDeviceAccountGUID", newDeviceAccountGUID);
        v.Field("transactionGUID", transactionGUID);
    }
};
