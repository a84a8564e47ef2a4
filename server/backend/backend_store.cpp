#include "backend/backend_store.h"

#include "backend/crypto.h"

#include <algorithm>

namespace backend {

namespace {

const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS players (id TEXT PRIMARY KEY, display_name TEXT NOT NULL, "
    "email_opt_in BIGINT NOT NULL, coins BIGINT NOT NULL, points BIGINT NOT NULL, created BIGINT NOT NULL, "
    "social_id TEXT UNIQUE, social_profile TEXT, push_os TEXT, push_id TEXT)",
    "CREATE TABLE IF NOT EXISTS devices (device_id TEXT PRIMARY KEY, secret_hash TEXT NOT NULL, "
    "player_id TEXT NOT NULL REFERENCES players(id))",
    "CREATE TABLE IF NOT EXISTS user_names (user_name TEXT PRIMARY KEY, player_id TEXT NOT NULL "
    "REFERENCES players(id), password_hash TEXT NOT NULL, salt TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL "
    "REFERENCES players(id), expires BIGINT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions (expires)",
    "CREATE TABLE IF NOT EXISTS records (player_id TEXT NOT NULL REFERENCES players(id), "
    "directory TEXT NOT NULL, guid TEXT NOT NULL, file TEXT NOT NULL, data TEXT NOT NULL, "
    "updated BIGINT NOT NULL, PRIMARY KEY (player_id, directory, guid, file))",
    "CREATE TABLE IF NOT EXISTS applied_requests (player_id TEXT NOT NULL REFERENCES players(id), "
    "request_id TEXT NOT NULL, applied BIGINT NOT NULL, PRIMARY KEY (player_id, request_id))",
    "CREATE TABLE IF NOT EXISTS startups (player_id TEXT NOT NULL REFERENCES players(id), "
    "data TEXT NOT NULL, received BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS coin_transactions (player_id TEXT NOT NULL REFERENCES players(id), "
    "transaction_id TEXT NOT NULL, coins BIGINT NOT NULL, points BIGINT NOT NULL, received BIGINT NOT NULL, "
    "PRIMARY KEY (player_id, transaction_id))",
    "CREATE TABLE IF NOT EXISTS privacy_settings (player_id TEXT PRIMARY KEY REFERENCES players(id), "
    "version BIGINT NOT NULL, level BIGINT NOT NULL, message TEXT NOT NULL, region TEXT NOT NULL, "
    "updated BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS messages (player_id TEXT NOT NULL REFERENCES players(id), "
    "message_id BIGINT NOT NULL, sender TEXT NOT NULL, subject TEXT NOT NULL, body TEXT NOT NULL, "
    "icon TEXT NOT NULL, sent BIGINT NOT NULL, is_read BIGINT NOT NULL, PRIMARY KEY (player_id, message_id))",
    "CREATE TABLE IF NOT EXISTS live_messages (player_id TEXT NOT NULL REFERENCES players(id), "
    "message_id BIGINT NOT NULL, data TEXT NOT NULL, created BIGINT NOT NULL, "
    "PRIMARY KEY (player_id, message_id))",
    "CREATE TABLE IF NOT EXISTS transfers (from_player TEXT PRIMARY KEY REFERENCES players(id), "
    "to_player TEXT NOT NULL REFERENCES players(id), coins BIGINT NOT NULL, points BIGINT NOT NULL, "
    "moved BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS uploads (upload_id TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES "
    "players(id), content_type TEXT NOT NULL, data TEXT NOT NULL, created BIGINT NOT NULL)",
};

std::string Text(const SqlRow& row, size_t column) {
    return column < row.size() && row[column] ? *row[column] : std::string();
}

int64_t Number(const SqlRow& row, size_t column) {
    std::string text = Text(row, column);
    try {
        return text.empty() ? 0 : std::stoll(text);
    } catch (...) {
        return 0;
    }
}

}  // namespace

BackendStore::BackendStore(std::unique_ptr<SqlDatabase> database) : db_(std::move(database)) {}

bool BackendStore::Run(const std::string& sql, const std::vector<SqlValue>& params,
                       std::vector<SqlRow>* rows) {
    error_.clear();
    return db_->Exec(sql, params, rows, error_);
}

bool BackendStore::Migrate(std::string& error) {
    for (const char* statement : kSchema)
        if (!db_->Exec(statement, error)) return false;
    return true;
}

bool BackendStore::Begin() {
    // SQLite takes the write lock at once, so that two connections never deadlock on upgrading.
    return Run(db_->kind() == "sqlite" ? "BEGIN IMMEDIATE" : "BEGIN", {});
}
bool BackendStore::Commit() {
    return Run("COMMIT", {});
}
void BackendStore::Rollback() {
    std::string ignored;
    db_->Exec("ROLLBACK", ignored);
}

std::optional<PlayerRow> BackendStore::FindPlayer(const std::string& id) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT id, display_name, email_opt_in, coins, social_id FROM players WHERE id = $1", {id},
             &rows) ||
        rows.empty())
        return std::nullopt;
    PlayerRow player;
    player.id = Text(rows[0], 0);
    player.displayName = Text(rows[0], 1);
    player.emailOptIn = Number(rows[0], 2) != 0;
    player.coins = Number(rows[0], 3);
    player.socialId = Text(rows[0], 4);
    return player;
}

std::string BackendStore::CreatePlayer(const std::string& displayName, int64_t now) {
    std::string id = RandomHex(12);
    if (!Run("INSERT INTO players (id, display_name, email_opt_in, coins, points, created) "
             "VALUES ($1, $2, 1, 0, 0, $3)",
             {id, displayName, now}))
        return {};
    return id;
}

bool BackendStore::SetAccountInfo(const std::string& player, const std::string& displayName,
                                  bool emailOptIn) {
    return Run("UPDATE players SET display_name = $2, email_opt_in = $3 WHERE id = $1",
               {player, displayName, int64_t{emailOptIn ? 1 : 0}});
}

bool BackendStore::SetSocialProfile(const std::string& player, const std::string& json) {
    return Run("UPDATE players SET social_profile = $2 WHERE id = $1", {player, json});
}

bool BackendStore::SetPrivacySettings(const std::string& player, const PrivacyRow& row, int64_t now) {
    return Run(
        "INSERT INTO privacy_settings (player_id, version, level, message, region, updated) "
        "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (player_id) DO UPDATE SET "
        "version = excluded.version, level = excluded.level, message = excluded.message, "
        "region = excluded.region, updated = excluded.updated",
        {player, row.version, row.level, row.message, row.region, now});
}

std::optional<PrivacyRow> BackendStore::FindPrivacySettings(const std::string& player) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT version, level, message, region FROM privacy_settings WHERE player_id = $1", {player},
             &rows) ||
        rows.empty())
        return std::nullopt;
    PrivacyRow row;
    row.version = Number(rows[0], 0);
    row.level = Number(rows[0], 1);
    row.message = Text(rows[0], 2);
    row.region = Text(rows[0], 3);
    return row;
}

bool BackendStore::SetPush(const std::string& player, const std::string& deviceOS,
                           const std::string& pushId) {
    return Run("UPDATE players SET push_os = $2, push_id = $3 WHERE id = $1", {player, deviceOS, pushId});
}

std::optional<std::string> BackendStore::DevicePlayer(const std::string& deviceId,
                                                      const std::string& secretHash, bool& known) {
    known = false;
    std::vector<SqlRow> rows;
    if (!Run("SELECT secret_hash, player_id FROM devices WHERE device_id = $1", {deviceId}, &rows) ||
        rows.empty())
        return std::nullopt;
    known = true;
    if (!ConstantTimeEquals(Text(rows[0], 0), secretHash)) return std::nullopt;
    return Text(rows[0], 1);
}

bool BackendStore::AddDevice(const std::string& deviceId, const std::string& secretHash,
                             const std::string& player) {
    return Run("INSERT INTO devices (device_id, secret_hash, player_id) VALUES ($1, $2, $3)",
               {deviceId, secretHash, player});
}

std::optional<std::string> BackendStore::PlayerBySocialId(const std::string& socialId) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT id FROM players WHERE social_id = $1", {socialId}, &rows) || rows.empty())
        return std::nullopt;
    return Text(rows[0], 0);
}

bool BackendStore::SetSocialId(const std::string& player, const std::string& socialId) {
    return Run("UPDATE players SET social_id = $2 WHERE id = $1", {player, socialId});
}

std::optional<UserNameRow> BackendStore::FindUserName(const std::string& userName) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT player_id, password_hash, salt FROM user_names WHERE user_name = $1", {userName},
             &rows) ||
        rows.empty())
        return std::nullopt;
    return UserNameRow{Text(rows[0], 0), Text(rows[0], 1), Text(rows[0], 2)};
}

bool BackendStore::AddUserName(const std::string& userName, const UserNameRow& row) {
    return Run("INSERT INTO user_names (user_name, player_id, password_hash, salt) VALUES ($1, $2, $3, $4)",
               {userName, row.playerId, row.passwordHash, row.salt});
}

bool BackendStore::AddSession(const std::string& tokenHash, const std::string& player, int64_t expires) {
    return Run("INSERT INTO sessions (token_hash, player_id, expires) VALUES ($1, $2, $3)",
               {tokenHash, player, expires});
}

std::optional<std::string> BackendStore::SessionPlayer(const std::string& tokenHash, int64_t now) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT player_id FROM sessions WHERE token_hash = $1 AND expires > $2", {tokenHash, now},
             &rows) ||
        rows.empty())
        return std::nullopt;
    return Text(rows[0], 0);
}

bool BackendStore::DeleteExpiredSessions(int64_t now) {
    return Run("DELETE FROM sessions WHERE expires <= $1", {now});
}

bool BackendStore::PutRecord(const std::string& player, const StoredRecord& record, int64_t now) {
    return Run(
        "INSERT INTO records (player_id, directory, guid, file, data, updated) "
        "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (player_id, directory, guid, file) "
        "DO UPDATE SET data = excluded.data, updated = excluded.updated",
        {player, record.directory, record.guid, record.file, record.data, now});
}

bool BackendStore::PutRecords(const std::string& player, const std::vector<StoredRecord>& records,
                              int64_t now) {
    if (records.empty()) return true;
    std::string sql = "INSERT INTO records (player_id, directory, guid, file, data, updated) VALUES ";
    std::vector<SqlValue> params{player, now};
    for (size_t i = 0; i < records.size(); ++i) {
        size_t at = params.size() + 1;
        sql += (i ? ", ($1, $" : "($1, $") + std::to_string(at) + ", $" + std::to_string(at + 1) + ", $" +
               std::to_string(at + 2) + ", $" + std::to_string(at + 3) + ", $2)";
        params.insert(params.end(),
                      {records[i].directory, records[i].guid, records[i].file, records[i].data});
    }
    sql +=
        " ON CONFLICT (player_id, directory, guid, file) DO UPDATE SET data = excluded.data, "
        "updated = excluded.updated";
    return Run(sql, params);
}

bool BackendStore::DeleteRecord(const std::string& player, const std::string& directory,
                                const std::string& guid, const std::string& file) {
    return Run("DELETE FROM records WHERE player_id = $1 AND directory = $2 AND guid = $3 AND file = $4",
               {player, directory, guid, file});
}

std::optional<std::vector<StoredRecord>> BackendStore::RecordsPage(const std::string& player,
                                                                   const std::string& directory,
                                                                   const std::string& afterGuid,
                                                                   const std::string& afterFile, int limit) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT guid, file, data FROM records WHERE player_id = $1 AND directory = $2 "
             "AND (guid > $3 OR (guid = $3 AND file > $4)) ORDER BY guid, file LIMIT $5",
             {player, directory, afterGuid, afterFile, int64_t{limit}}, &rows))
        return std::nullopt;
    std::vector<StoredRecord> records;
    for (const SqlRow& row : rows) records.push_back({directory, Text(row, 0), Text(row, 1), Text(row, 2)});
    return records;
}

std::optional<int64_t> BackendStore::RecordCount(const std::string& player) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT COUNT(*) FROM records WHERE player_id = $1", {player}, &rows) || rows.empty())
        return std::nullopt;
    return Number(rows[0], 0);
}

std::optional<bool> BackendStore::MarkRequestApplied(const std::string& player, const std::string& requestId,
                                                     int64_t now) {
    std::vector<SqlRow> rows;
    if (!Run("INSERT INTO applied_requests (player_id, request_id, applied) VALUES ($1, $2, $3) "
             "ON CONFLICT (player_id, request_id) DO NOTHING RETURNING request_id",
             {player, requestId, now}, &rows))
        return std::nullopt;
    return !rows.empty();
}

bool BackendStore::AddStartup(const std::string& player, const std::string& json, int64_t now) {
    return Run("INSERT INTO startups (player_id, data, received) VALUES ($1, $2, $3)", {player, json, now});
}

std::optional<int64_t> BackendStore::StartupCount(const std::string& player) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT COUNT(*) FROM startups WHERE player_id = $1", {player}, &rows) || rows.empty())
        return std::nullopt;
    return Number(rows[0], 0);
}

std::optional<bool> BackendStore::CreditTransaction(const std::string& player,
                                                    const std::string& transactionId, int64_t coins,
                                                    int64_t points, int64_t now) {
    std::vector<SqlRow> rows;
    if (!Run("INSERT INTO coin_transactions (player_id, transaction_id, coins, points, received) "
             "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (player_id, transaction_id) DO NOTHING "
             "RETURNING transaction_id",
             {player, transactionId, coins, points, now}, &rows))
        return std::nullopt;
    if (rows.empty()) return false;
    if (!Run("UPDATE players SET coins = coins + $2, points = points + $3 WHERE id = $1",
             {player, coins, points}))
        return std::nullopt;
    return true;
}

std::optional<std::vector<StoredRecord>> BackendStore::Records(const std::string& player,
                                                               const std::string& directory,
                                                               const std::optional<std::string>& guid) {
    std::vector<SqlRow> rows;
    bool ok =
        guid ? Run("SELECT guid, file, data, updated FROM records WHERE player_id = $1 AND directory = $2 "
                   "AND guid = $3 ORDER BY guid, file",
                   {player, directory, *guid}, &rows)
             : Run("SELECT guid, file, data, updated FROM records WHERE player_id = $1 AND directory = $2 "
                   "ORDER BY guid, file",
                   {player, directory}, &rows);
    if (!ok) return std::nullopt;
    std::vector<StoredRecord> records;
    for (const SqlRow& row : rows) records.push_back({directory, Text(row, 0), Text(row, 1), Text(row, 2)});
    return records;
}

std::optional<int64_t> BackendStore::LastUpload(const std::string& player, const std::string& directory,
                                                const std::string& guid) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT MAX(updated) FROM records WHERE player_id = $1 AND directory = $2 AND guid = $3",
             {player, directory, guid}, &rows) ||
        rows.empty())
        return std::nullopt;
    return Number(rows[0], 0);
}

std::optional<int64_t> BackendStore::AddMessage(const std::string& player, const MessageRow& message) {
    std::vector<SqlRow> rows;
    if (!Run("INSERT INTO messages (player_id, message_id, sender, subject, body, icon, sent, is_read) "
             "SELECT CAST($1 AS TEXT), COALESCE(MAX(message_id), 0) + 1, CAST($2 AS TEXT), CAST($3 AS TEXT), "
             "CAST($4 AS TEXT), CAST($5 AS TEXT), CAST($6 AS BIGINT), 0 FROM messages "
             "WHERE player_id = $1 RETURNING message_id",
             {player, message.from, message.subject, message.body, message.icon, message.sent}, &rows) ||
        rows.empty())
        return std::nullopt;
    return Number(rows[0], 0);
}

std::optional<std::vector<MessageRow>> BackendStore::UnreadMessages(const std::string& player) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT message_id, sender, subject, body, icon, sent FROM messages WHERE player_id = $1 "
             "AND is_read = 0 ORDER BY message_id",
             {player}, &rows))
        return std::nullopt;
    std::vector<MessageRow> messages;
    for (const SqlRow& row : rows)
        messages.push_back(
            {Number(row, 0), Text(row, 1), Text(row, 2), Text(row, 3), Text(row, 4), Number(row, 5), false});
    return messages;
}

bool BackendStore::MarkMessageRead(const std::string& player, int64_t id) {
    return Run("UPDATE messages SET is_read = 1 WHERE player_id = $1 AND message_id = $2", {player, id});
}

std::optional<int64_t> BackendStore::AddLiveMessage(const std::string& player, const std::string& data,
                                                    int64_t now) {
    std::vector<SqlRow> rows;
    if (!Run(
            "INSERT INTO live_messages (player_id, message_id, data, created) "
            "SELECT CAST($1 AS TEXT), COALESCE(MAX(message_id), 0) + 1, CAST($2 AS TEXT), CAST($3 AS BIGINT) "
            "FROM live_messages WHERE player_id = $1 RETURNING message_id",
            {player, data, now}, &rows) ||
        rows.empty())
        return std::nullopt;
    return Number(rows[0], 0);
}

std::optional<std::vector<LiveMessageRow>> BackendStore::LiveMessages(const std::string& player) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT message_id, data FROM live_messages WHERE player_id = $1 ORDER BY message_id", {player},
             &rows))
        return std::nullopt;
    std::vector<LiveMessageRow> messages;
    for (const SqlRow& row : rows) messages.push_back({Number(row, 0), Text(row, 1)});
    return messages;
}

bool BackendStore::AcknowledgeLiveMessages(const std::string& player, const std::vector<int64_t>& ids) {
    for (int64_t id : ids)
        if (!Run("DELETE FROM live_messages WHERE player_id = $1 AND message_id = $2", {player, id}))
            return false;
    return true;
}

std::optional<bool> BackendStore::TransferOnce(const std::string& fromPlayer, const std::string& toPlayer,
                                               int64_t now) {
    std::vector<SqlRow> rows;
    if (!Run("INSERT INTO transfers (from_player, to_player, coins, points, moved) "
             "SELECT id, CAST($2 AS TEXT), coins, points, CAST($3 AS BIGINT) FROM players WHERE id = $1 "
             "ON CONFLICT (from_player) DO NOTHING RETURNING coins, points",
             {fromPlayer, toPlayer, now}, &rows))
        return std::nullopt;
    if (rows.empty()) return false;
    int64_t coins = Number(rows[0], 0), points = Number(rows[0], 1);
    if (!Run("UPDATE players SET coins = coins + $2, points = points + $3 WHERE id = $1",
             {toPlayer, coins, points}) ||
        !Run("UPDATE players SET coins = coins - $2, points = points - $3 WHERE id = $1",
             {fromPlayer, coins, points}))
        return std::nullopt;
    return true;
}

std::optional<int64_t> BackendStore::Points(const std::string& player) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT points FROM players WHERE id = $1", {player}, &rows) || rows.empty())
        return std::nullopt;
    return Number(rows[0], 0);
}

bool BackendStore::AddUpload(const std::string& uploadId, const std::string& player,
                             const std::string& contentType, const std::string& bytesHex, int64_t now) {
    return Run(
        "INSERT INTO uploads (upload_id, player_id, content_type, data, created) VALUES ($1, $2, $3, $4, $5)",
        {uploadId, player, contentType, bytesHex, now});
}

std::optional<BackendStore::UploadRow> BackendStore::FindUpload(const std::string& uploadId) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT player_id, content_type, data FROM uploads WHERE upload_id = $1", {uploadId}, &rows) ||
        rows.empty())
        return std::nullopt;
    return UploadRow{Text(rows[0], 0), Text(rows[0], 1), Text(rows[0], 2)};
}

}  // namespace backend
