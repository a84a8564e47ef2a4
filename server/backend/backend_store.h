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

#include "backend/purchase_service.h"
#include "backend/sql_database.h"

namespace backend {

struct PlayerRow {
    std::string id;
    std::string displayName;
    bool emailOptIn = true;
    int64_t coins = 0;
    std::string socialId;
    int64_t lastSeen = 0;  // seconds since the epoch of the player's last request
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

struct BadgeRow {
    int64_t level = 0;
    int64_t awarded = 0;  // seconds since the epoch
    bool notified = false;
};

struct LiveMessageRow {
    int64_t id = 0;
    std::string data;  // a JSON object as text
};

// A player's parental controls: the passcode's digest and the parent's address as the game sends
// them, and the passcode change under way (the change key's hash, when it ends, the wrong tries
// of it) with the limits on the requests that mail a key or test a passcode.
struct ParentalRow {
    std::string passcodeHash;  // 32 lower-case hexadecimal digits, or empty: none set up
    std::string email;
    std::string changeKeyHash;  // empty: no key outstanding
    int64_t changeKeyExpires = 0;
    int64_t changeKeyTries = 0;
    int64_t keyRequestsWindowStart = 0;
    int64_t keyRequestsInWindow = 0;
    int64_t wrongPasscodesWindowStart = 0;
    int64_t wrongPasscodesInWindow = 0;
};

// One animated GIF share id with what the game sent along.
struct GifShareRow {
    int64_t id = 0;
    std::string player;
    std::string amoebaNames;
    std::string firstLaunch;
    int64_t numberOfLaunches = 0;
    int64_t numberOfUniqueDayLaunches = 0;
    int64_t version = 0;
    int64_t created = 0;  // seconds since the epoch
};

// How often a code was redeemed: by one player and by all.
struct CodeUseCounts {
    int64_t byPlayer = 0;
    int64_t inTotal = 0;
};

class BackendStore {
public:
    explicit BackendStore(std::unique_ptr<SqlDatabase> database);

    // Creates the tables that are missing and upgrades older ones, under a lock of the database,
    // so that several server processes may start on one database at once.
    bool Migrate(std::string& error);
    const std::string& lastError() const { return error_; }
    // Whether the last failure was a deadlock, a serialization failure or a busy database, after
    // which the transaction may be tried again.
    bool lastErrorRetryable() const;
    std::string kind() const { return db_->kind(); }

    bool Begin();
    bool Commit();
    void Rollback();
    // A savepoint inside the open transaction: what follows it is kept by ReleaseSavepoint or
    // undone by RollbackToSavepoint, the rest of the transaction untouched.
    bool Savepoint();
    bool ReleaseSavepoint();
    bool RollbackToSavepoint();
    bool inTransaction() const { return db_->inTransaction(); }

    std::optional<PlayerRow> FindPlayer(const std::string& id);
    // Inside the caller's transaction: the players' rows locked until it ends, so that a request
    // that reads the players' coins, counts or limits and then writes them waits for any other
    // doing the same (several players are locked in the order of their ids, so that two such
    // requests never deadlock). On SQLite the write transaction is such a lock already. False
    // when a player is not there or the store failed.
    bool LockPlayers(std::vector<std::string> players);
    // Moves the player's last-seen time forward to `now`.
    bool SetLastSeen(const std::string& player, int64_t now);
    // The new player's id, empty on failure. Its starting coins are credited with it, entered in
    // the ledger of credited transactions as "start".
    std::string CreatePlayer(const std::string& displayName, int64_t now, int64_t startingCoins = 0);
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

    // `deviceId`: the device of a device login, empty for the other logins.
    bool AddSession(const std::string& tokenHash, const std::string& player, int64_t expires,
                    const std::string& deviceId = {});
    bool DeleteDeviceSessions(const std::string& player, const std::string& deviceId);
    // True when the session existed.
    std::optional<bool> DeleteSession(const std::string& tokenHash);
    // The player of a live session; `lastSeen`, when given, receives the player's stored last-seen
    // time.
    std::optional<std::string> SessionPlayer(const std::string& tokenHash, int64_t now,
                                             int64_t* lastSeen = nullptr);
    bool DeleteExpiredSessions(int64_t now);

    bool PutRecord(const std::string& player, const StoredRecord& record, int64_t now);
    // Several records in one statement: their values are gathered first (`RecordsToPut`, which
    // needs no connection), so that the thread that writes only binds them.
    struct RecordsWrite {
        size_t count = 0;
        std::vector<SqlValue> values;
    };
    static RecordsWrite RecordsToPut(const std::string& player, std::vector<StoredRecord> records,
                                     int64_t now);
    bool PutRecords(const RecordsWrite& write);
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

    // The economy: the balance moved and kept within 0..2,147,483,647, points added, the coins a
    // player was credited on one day for one kind of award, and the badges by level.
    bool AdjustCoins(const std::string& player, int64_t delta);
    bool AddPoints(const std::string& player, int64_t delta);
    std::optional<int64_t> DailyCoins(const std::string& player, int64_t day, const std::string& kind);
    bool AddDailyCoins(const std::string& player, int64_t day, const std::string& kind, int64_t coins);
    // True when the badge is new.
    std::optional<bool> AddBadge(const std::string& player, int64_t level, int64_t now);
    // Ascending by level.
    std::optional<std::vector<BadgeRow>> Badges(const std::string& player);
    // True when the player holds that badge.
    std::optional<bool> MarkBadgeNotified(const std::string& player, int64_t level);
    // Babysitting visits, one per babysitter, owner and day: true when the visit is new.
    std::optional<bool> AddBabysit(const std::string& giver, const std::string& receiver, int64_t day);
    // The visits of a day the player gave (as babysitter) or received (as owner).
    std::optional<int64_t> BabysitsGiven(const std::string& giver, int64_t day);
    std::optional<int64_t> BabysitsReceived(const std::string& receiver, int64_t day);
    std::optional<bool> BabysitVisited(const std::string& giver, const std::string& receiver, int64_t day);
    // The players whose records hold an amoeba of that GUID.
    std::optional<std::vector<std::string>> AmoebaHolders(const std::string& amoebaGuid);

    // All of the player's records of one folder (and, when given, one GUID folder), each with the
    // time it was last stored.
    std::optional<std::vector<StoredRecord>> Records(const std::string& player, const std::string& directory,
                                                     const std::optional<std::string>& guid = std::nullopt);
    // The newest time any of the player's records was stored; 0 for none.
    std::optional<int64_t> LastUpload(const std::string& player, const std::string& directory,
                                      const std::string& guid);

    // The next of the player's numbers of that name, from 1; inside the caller's transaction.
    std::optional<int64_t> NextNumber(const std::string& player, const std::string& name);
    // The counter's value now, 0 when it was never counted (backend_store_counters.cpp).
    std::optional<int64_t> CounterValue(const std::string& player, const std::string& name);
    // The inbox: messages are numbered per player from 1.
    std::optional<int64_t> AddMessage(const std::string& player, const MessageRow& message);
    std::optional<std::vector<MessageRow>> UnreadMessages(const std::string& player);
    bool MarkMessageRead(const std::string& player, int64_t id);
    // Live messages wait here until the player's game has acknowledged them: a poll whose answer
    // went nowhere (the game restarted, the connection broke) loses none.
    std::optional<int64_t> AddLiveMessage(const std::string& player, const std::string& data, int64_t now);
    std::optional<std::vector<LiveMessageRow>> LiveMessages(const std::string& player);
    bool AcknowledgeLiveMessages(const std::string& player, const std::vector<int64_t>& ids);
    std::optional<std::vector<std::string>> PlayersWithLiveMessages();

    // Failed password logins under one key ("account:NAME", "address:IP") in the window that began
    // at `windowStart`.
    struct LoginFailures {
        int64_t windowStart = 0;
        int64_t failures = 0;
    };
    std::optional<LoginFailures> FindLoginFailures(const std::string& key);
    // Counts one more failure in the key's window, or starts a new window when the old one is
    // `windowSeconds` old; the counts after it.
    std::optional<LoginFailures> AddLoginFailure(const std::string& key, int64_t now, int64_t windowSeconds);
    // Takes back one counted failure (an attempt that turned out right).
    bool ForgetLoginFailure(const std::string& key);
    bool DeleteOldLoginFailures(int64_t before);

    // Moves the device player's coins and points to the other player once per device player; true
    // when moved now, false when that device player was moved before.
    std::optional<bool> TransferOnce(const std::string& fromPlayer, const std::string& toPlayer, int64_t now);
    std::optional<int64_t> Points(const std::string& player);

    // A new animated GIF share id, higher than any so far over all players (on PostgreSQL from a
    // sequence, so that requests at once never take one id), stored with
    // the row's fields (backend_store_gif_shares.cpp).
    std::optional<int64_t> AddGifShare(const GifShareRow& row);
    // The player's share ids, lowest first.
    std::optional<std::vector<GifShareRow>> GifShares(const std::string& player);

    // Uploaded pictures, kept as hexadecimal text.
    bool AddUpload(const std::string& uploadId, const std::string& player, const std::string& contentType,
                   const std::string& bytesHex, int64_t now);
    struct UploadRow {
        std::string player;
        std::string contentType;
        std::string bytesHex;
    };
    std::optional<UploadRow> FindUpload(const std::string& uploadId);
    // Deletes the upload when it is the player's: true when deleted, false when it is unknown or
    // someone else's, none when the store failed.
    std::optional<bool> DeletePlayerUpload(const std::string& uploadId, const std::string& player);

    // The purchase ledger (backend_store_purchases.cpp).
    // The purchase recorded under that instance GUID, of whichever player (none or one row).
    std::optional<std::vector<PurchaseRow>> FindPurchase(const std::string& instanceGuid);
    // The player's own purchases, oldest first.
    std::optional<std::vector<PurchaseRow>> Purchases(const std::string& player);
    std::optional<int64_t> PurchaseCount(const std::string& player, const std::string& sku);
    bool AddPurchase(const PurchaseRow& row);
    // Takes the amount off the player's coins when they have that many (the new balance in
    // `balance`); false when they have not.
    std::optional<bool> ChargeCoins(const std::string& player, int64_t amount, int64_t* balance = nullptr);

    // The mini games' leaderboards (backend_store_leaderboards.cpp): each player's best score per
    // leaderboard, ranked by score, the earlier of equal scores first.
    struct LeaderboardRow {
        std::string player;
        std::string displayName;
        int64_t score = 0;
        int64_t updated = 0;  // when the score was reached, seconds since the epoch
    };
    // Keeps the score when it beats the player's best (or is the first); true when kept.
    std::optional<bool> SubmitBestScore(const std::string& player, const std::string& leaderboard,
                                        int64_t score, int64_t now);
    std::optional<std::vector<LeaderboardRow>> TopScores(const std::string& leaderboard, int limit);
    // The player's row, or an empty list when the player has none.
    std::optional<std::vector<LeaderboardRow>> PlayerScore(const std::string& leaderboard,
                                                           const std::string& player);
    // How many rows of the leaderboard rank above that one.
    std::optional<int64_t> ScoresAhead(const std::string& leaderboard, const LeaderboardRow& row);

    // Redeemed codes (backend_store_codes.cpp), inside the caller's transaction: the uses so far,
    // with the code locked against other players' redemptions until the transaction ends, and
    // one more use by the player.
    std::optional<CodeUseCounts> LockCodeUses(const std::string& player, const std::string& code);
    bool AddCodeUse(const std::string& player, const std::string& code);

    // Parental controls (backend_store_parental.cpp): the player's row, an empty one when the
    // player has none; and the row written whole.
    std::optional<ParentalRow> ParentalControls(const std::string& player);
    bool SetParentalControls(const std::string& player, const ParentalRow& row, int64_t now);

private:
    bool Upgrade(bool postgres, std::string& error);
    bool Run(const std::string& sql, const std::vector<SqlValue>& params,
             std::vector<SqlRow>* rows = nullptr);

    std::unique_ptr<SqlDatabase> db_;
    std::string error_;
};

}  // namespace backend
