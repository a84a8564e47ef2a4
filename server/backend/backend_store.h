#pragma once
// The backend's tables over one SQL connection (SQLite or PostgreSQL, the same statements):
// players, device credentials, user names, sessions, the records of each player by folder, GUID
// folder and file, applied durable requests, start-ups, coin transactions and profiles. Secrets
// arrive here hashed; nothing in the store is ever logged. Not thread-safe: the service serialises
// its calls.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/sql_database.h"

namespace backend {

struct PlayerRow {
    std::string id;
    std::string displayName;
    bool emailOptIn = true;
    int64_t coins = 0;
    std::string socialId;
};

struct StoredRecord {
    std::string directory;
    std::string guid;
    std::string file;
    std::string data;  // the record's cloud copy as JSON text
};

struct UserNameRow {
    std::string playerId;
    std::string passwordHash;
    std::string salt;
};

struct PrivacyRow {
    int64_t version = 1;
    int64_t level = 0;  // 0, 1, 10 or 20
    std::string message;
    std::string region;  // one of the nine region names, or empty
};

struct MessageRow {
    int64_t id = 0;
    std::string from;
    std::string subject;
    std::string body;
    std::string icon;
    int64_t sent = 0;  // seconds since the epoch
    bool read = false;
};

struct LiveMessageRow {
    int64_t id = 0;
    std::string data;  // a JSON object as text
};

class BackendStore {
public:
    explicit BackendStore(std::unique_ptr<SqlDatabase> database);

    // Creates the tables that are missing.
    bool Migrate(std::string& error);
    const std::string& lastError() const { return error_; }
    std::string kind() const { return db_->kind(); }

    bool Begin();
    bool Commit();
    void Rollback();

    std::optional<PlayerRow> FindPlayer(const std::string& id);
    // The new player's id, empty on failure.
    std::string CreatePlayer(const std::string& displayName, int64_t now);
    bool SetAccountInfo(const std::string& player, const std::string& displayName, bool emailOptIn);
    bool SetSocialProfile(const std::string& player, const std::string& json);
    // The player's privacy choice as last reported; replaced whole.
    bool SetPrivacySettings(const std::string& player, const PrivacyRow& row, int64_t now);
    std::optional<PrivacyRow> FindPrivacySettings(const std::string& player);
    bool SetPush(const std::string& player, const std::string& deviceOS, const std::string& pushId);

    // The device's player when the device is known and its secret's hash matches; `known` tells
    // whether the device exists at all.
    std::optional<std::string> DevicePlayer(const std::string& deviceId, const std::string& secretHash,
                                            bool& known);
    bool AddDevice(const std::string& deviceId, const std::string& secretHash, const std::string& player);

    std::optional<std::string> PlayerBySocialId(const std::string& socialId);
    bool SetSocialId(const std::string& player, const std::string& socialId);

    std::optional<UserNameRow> FindUserName(const std::string& userName);
    bool AddUserName(const std::string& userName, const UserNameRow& row);

    bool AddSession(const std::string& tokenHash, const std::string& player, int64_t expires);
    std::optional<std::string> SessionPlayer(const std::string& tokenHash, int64_t now);
    bool DeleteExpiredSessions(int64_t now);

    bool PutRecord(const std::string& player, const StoredRecord& record, int64_t now);
    // Several records in one statement.
    bool PutRecords(const std::string& player, const std::vector<StoredRecord>& records, int64_t now);
    bool DeleteRecord(const std::string& player, const std::string& directory, const std::string& guid,
                      const std::string& file);
    // The player's records of one folder ordered by GUID folder and file, after the given key,
    // at most `limit`; nothing (with lastError) on failure.
    std::optional<std::vector<StoredRecord>> RecordsPage(const std::string& player,
                                                         const std::string& directory,
                                                         const std::string& afterGuid,
                                                         const std::string& afterFile, int limit);
    std::optional<int64_t> RecordCount(const std::string& player);

    // True the first time a request id is seen for the player; false when it was applied before.
    std::optional<bool> MarkRequestApplied(const std::string& player, const std::string& requestId,
                                           int64_t now);
    bool AddStartup(const std::string& player, const std::string& json, int64_t now);
    std::optional<int64_t> StartupCount(const std::string& player);
    // Credits the coins once per transaction id; true when credited now.
    std::optional<bool> CreditTransaction(const std::string& player, const std::string& transactionId,
                                          int64_t coins, int64_t points, int64_t now);

    // All of the player's records of one folder (and, when given, one GUID folder), each with the
    // time it was last stored.
    std::optional<std::vector<StoredRecord>> Records(const std::string& player, const std::string& directory,
                                                     const std::optional<std::string>& guid = std::nullopt);
    // The newest time any of the player's records was stored; 0 for none.
    std::optional<int64_t> LastUpload(const std::string& player, const std::string& directory,
                                      const std::string& guid);

    // The inbox: messages are numbered per player from 1.
    std::optional<int64_t> AddMessage(const std::string& player, const MessageRow& message);
    std::optional<std::vector<MessageRow>> UnreadMessages(const std::string& player);
    bool MarkMessageRead(const std::string& player, int64_t id);
    // Live messages wait here until the player's game has acknowledged them: a poll whose answer
    // went nowhere (the game restarted, the connection broke) loses none.
    std::optional<int64_t> AddLiveMessage(const std::string& player, const std::string& data, int64_t now);
    std::optional<std::vector<LiveMessageRow>> LiveMessages(const std::string& player);
    bool AcknowledgeLiveMessages(const std::string& player, const std::vector<int64_t>& ids);

    // Moves the device player's coins and points to the other player once per device player; true
    // when moved now, false when that device player was moved before.
    std::optional<bool> TransferOnce(const std::string& fromPlayer, const std::string& toPlayer, int64_t now);
    std::optional<int64_t> Points(const std::string& player);

    // Uploaded pictures, kept as hexadecimal text.
    bool AddUpload(const std::string& uploadId, const std::string& player, const std::string& contentType,
                   const std::string& bytesHex, int64_t now);
    struct UploadRow {
        std::string player;
        std::string contentType;
        std::string bytesHex;
    };
    std::optional<UploadRow> FindUpload(const std::string& uploadId);

private:
    bool Run(const std::string& sql, const std::vector<SqlValue>& params,
             std::vector<SqlRow>* rows = nullptr);

    std::unique_ptr<SqlDatabase> db_;
    std::string error_;
};

}  // namespace backend
