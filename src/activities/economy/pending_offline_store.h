#pragma once
// The pending offline data of one economy record (the coin record or the points record), kept in
// a record file of the user folder so that nothing earned offline is lost on a restart. Its text
// form, sent to the backend, is {"transactionId", "coins", "points", "newDeviceAccount"}.
// This is part of the economy managers' minimal forms; the economy subsystem replaces it in place.

#include <string>
#include <tuple>

#include "base/records/pending_offline_data.h"

class PendingOfflineStore {
public:
    explicit PendingOfflineStore(std::string fileName) : fileName_(std::move(fileName)) {}

    void AddUnauthenticatedData(int64_t coins, int64_t points);
    bool HasUnauthenticatedData();
    void ResetUnauthenticatedData();
    // (pending coins, pending points, new-device-account mark 1 or 0)
    std::tuple<int64_t, int64_t, int> GetUnauthenticatedInfo();
    std::string GetNewDeviceAccountGUID();
    void NewUnauthenticatedTransactionGUID();
    void MarkForNewDeviceAccount(bool newAccount, const std::string& guid);
    // Takes what a send carried off the pending amounts (amounts added meanwhile stay).
    void Subtract(int64_t coins, int64_t points);
    std::string PendingDataText();

private:
    PendingOfflineData& Data();
    void Save();

    std::string fileName_;
    PendingOfflineData data_;
    bool loaded_ = false;
};
