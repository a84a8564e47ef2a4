/*
 * Keeps the coins, points and new-account mark earned offline in one record, read from its file on
 * first use. Every method reaches the record through Data(), so no caller has to load it first,
 * and the methods that change it end in Save(), which writes the whole record back. The
 * transaction GUID lives in the same record and changes only when a new one is asked for.
 */
#include "activities/economy/pending_offline_store.h"

#include <nlohmann/json.hpp>

#include "base/storage/amoeba_file.h"
#include "engine/core/guid.h"

PendingOfflineData& PendingOfflineStore::Data() {
    if (!loaded_) {
        // Set before the load, so a missing record is looked for once and data_ then keeps its
        // defaults.
        loaded_ = true;
        if (auto loaded = AmoebaFile::LoadUserInfoRecord<PendingOfflineData>(fileName_)) data_ = *loaded;
        if (data_.transactionGUID.empty()) data_.transactionGUID = engine::Guid::NewGuid().ToString();
    }
    return data_;
}

void PendingOfflineStore::Save() {
    // Going through Data() matters here: a save before any read loads the file first instead of
    // overwriting it with blank data.
    AmoebaFile::SaveUserInfoRecord(Data(), fileName_, UploadPriority::Never);
}

void PendingOfflineStore::AddUnauthenticatedData(int64_t coins, int64_t points) {
    Data().coins += coins;
    Data().points += points;
    Save();
}

bool PendingOfflineStore::HasUnauthenticatedData() {
    return Data().coins > 0 || Data().points > 0 || Data().newDeviceAccount > 0;
}

// The transaction GUID stays as it is; NewUnauthenticatedTransactionGUID replaces it separately.
void PendingOfflineStore::ResetUnauthenticatedData() {
    Data().coins = 0;
    Data().points = 0;
    Data().newDeviceAccount = 0;
    Data().newDeviceAccountGUID.clear();
    Save();
}

std::tuple<int64_t, int64_t, int> PendingOfflineStore::GetUnauthenticatedInfo() {
    return {Data().coins, Data().points, Data().newDeviceAccount > 0 ? 1 : 0};
}

std::string PendingOfflineStore::GetNewDeviceAccountGUID() {
    return Data().newDeviceAccountGUID;
}

void PendingOfflineStore::NewUnauthenticatedTransactionGUID() {
    Data().transactionGUID = engine::Guid::NewGuid().ToString();
    Save();
}

void PendingOfflineStore::MarkForNewDeviceAccount(bool newAccount, const std::string& guid) {
    if (newAccount) {
        Data().newDeviceAccount = 1;
        Data().newDeviceAccountGUID = guid;
        // Marking a new account drops the amounts still pending, while removing the mark leaves
        // them alone.
        Data().coins = 0;
        Data().points = 0;
    } else {
        Data().newDeviceAccount = 0;
        Data().newDeviceAccountGUID.clear();
    }
    Save();
}

void PendingOfflineStore::Subtract(int64_t coins, int64_t points) {
    // Stops at zero: with 50 coins pending, taking off 80 leaves 0, not -30.
    Data().coins = std::max<int64_t>(0, Data().coins - coins);
    Data().points = std::max<int64_t>(0, Data().points - points);
    Save();
}

std::string PendingOfflineStore::PendingDataText() {
    nlohmann::json text = {{"transactionId", Data().transactionGUID},
                           {"coins", Data().coins},
                           {"points", Data().points},
                           {"newDeviceAccount", Data().newDeviceAccount}};
    return text.dump();
}
