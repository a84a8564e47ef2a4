/*
 * Keeps the server's persistent state in one SQL database, PostgreSQL or SQLite, and turns rows
 * into plain structs. Migrate brings the tables to the newest version and has to succeed before
 * the other queries can count on their columns. Most queries go through Run, which binds the
 * parameters and leaves a failure's text in error_, so that member describes the latest statement
 * only. Begin, Commit and the savepoint calls let the caller join several methods into one
 * transaction, which the methods that write more than one row rely on to undo a half-done change.
 * An optional result is empty when the statement failed; many lookups give the same answer when
 * there is no row, while the insert-once methods answer true or false instead.
 */
#include "backend/backend_store.h"

#include "backend/crypto.h"

#include <algorithm>
#include <unordered_map>

namespace backend {

namespace {

// The tables as the first released server made them; never changed, so that an old database and a
// new one reach the same tables through the upgrades below.
const std::vector<const char*> kFirstTables = {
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
    "CREATE TABLE IF NOT EXISTS daily_coins (player_id TEXT NOT NULL REFERENCES players(id), "
    "day BIGINT NOT NULL, kind TEXT NOT NULL, coins BIGINT NOT NULL, PRIMARY KEY (player_id, day, kind))",
    "CREATE TABLE IF NOT EXISTS badges (player_id TEXT NOT NULL REFERENCES players(id), "
    "level BIGINT NOT NULL, awarded BIGINT NOT NULL, notified BIGINT NOT NULL, PRIMARY KEY (player_id, "
    "level))",
    "CREATE TABLE IF NOT EXISTS babysits (giver TEXT NOT NULL REFERENCES players(id), "
    "receiver TEXT NOT NULL REFERENCES players(id), day BIGINT NOT NULL, PRIMARY KEY (giver, receiver, day))",
    "CREATE TABLE IF NOT EXISTS uploads (upload_id TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES "
    "players(id), content_type TEXT NOT NULL, data TEXT NOT NULL, created BIGINT NOT NULL)",
    // The purchase ledger: one row per bought instance, its GUID unique over all players.
    "CREATE TABLE IF NOT EXISTS purchases (instance_guid TEXT PRIMARY KEY, player_id TEXT NOT NULL "
    "REFERENCES players(id), sku TEXT NOT NULL, cost BIGINT NOT NULL, extra_guids TEXT NOT NULL, "
    "addons TEXT NOT NULL, created BIGINT NOT NULL, receipt TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS purchases_by_player ON purchases (player_id, sku)",
};

// Each upgrade takes the tables one version further; a released upgrade is never changed, a new one
// is added at the end. Version 1 creates the first tables.
const std::vector<std::vector<const char*>> kUpgrades = {
    kFirstTables,
    {
        // Who is online, as every server process sees it.
        "ALTER TABLE players ADD COLUMN last_seen BIGINT NOT NULL DEFAULT 0",
        // The device a session was opened from, so that a new login of the device ends the old.
        "ALTER TABLE sessions ADD COLUMN device_id TEXT NOT NULL DEFAULT ''",
        "CREATE INDEX IF NOT EXISTS sessions_by_player ON sessions (player_id, device_id)",
        // Numbers handed out one by one per player (message ids), safe under concurrent requests.
        "CREATE TABLE IF NOT EXISTS counters (player_id TEXT NOT NULL REFERENCES players(id), "
        "name TEXT NOT NULL, value BIGINT NOT NULL, PRIMARY KEY (player_id, name))",
        "INSERT INTO counters (player_id, name, value) SELECT player_id, 'messages', MAX(message_id) "
        "FROM messages GROUP BY player_id",
        "INSERT INTO counters (player_id, name, value) SELECT player_id, 'live_messages', MAX(message_id) "
        "FROM live_messages GROUP BY player_id",
        // Failed password logins per account and per address, for the limit on attempts.
        "CREATE TABLE IF NOT EXISTS login_failures (limit_key TEXT PRIMARY KEY, window_start BIGINT NOT "
        "NULL, "
        "failures BIGINT NOT NULL)",
    },
    {
        // The mini games' best scores, one per player and leaderboard.
        "CREATE TABLE IF NOT EXISTS leaderboard_scores (leaderboard TEXT NOT NULL, player_id TEXT NOT NULL "
        "REFERENCES players(id), score BIGINT NOT NULL, updated BIGINT NOT NULL, PRIMARY KEY (leaderboard, "
        "player_id))",
        "CREATE INDEX IF NOT EXISTS leaderboard_scores_by_rank ON leaderboard_scores (leaderboard, score "
        "DESC, updated, player_id)",
    },
    {
        // The parental controls of each player: passcode digest, address and a change under way.
        "CREATE TABLE IF NOT EXISTS parental_controls (player_id TEXT PRIMARY KEY REFERENCES players(id), "
        "passcode_hash TEXT NOT NULL, email TEXT NOT NULL, change_key_hash TEXT NOT NULL, "
        "change_key_expires BIGINT NOT NULL, change_key_tries BIGINT NOT NULL, key_requests_window BIGINT "
        "NOT NULL, key_requests BIGINT NOT NULL, wrong_passcodes_window BIGINT NOT NULL, wrong_passcodes "
        "BIGINT NOT NULL, updated BIGINT NOT NULL)",
    },
    {
        // The animated GIF share ids, numbered over all players, with what the game sent along.
        "CREATE TABLE IF NOT EXISTS gif_shares (share_id BIGINT PRIMARY KEY, player_id TEXT NOT NULL "
        "REFERENCES players(id), amoeba_names TEXT NOT NULL, first_launch TEXT NOT NULL, launches BIGINT NOT "
        "NULL, unique_day_launches BIGINT NOT NULL, share_version BIGINT NOT NULL, created BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS gif_shares_by_player ON gif_shares (player_id)",
    },
    {
        // PostgreSQL only (below).
    },
    {
        // PostgreSQL only (below).
    },
};

// The statements of an upgrade that PostgreSQL alone runs, after those above, by the version the
// upgrade leads to.
const std::vector<std::pair<size_t, const char*>> kPostgresUpgrades = {
    // A save's records are checked to be of a player, and the player's row locked, once by the
    // statement that writes them (PutRecords) instead of once for each record by a foreign key:
    // that check was two fifths of the statement's work.
    {6, "ALTER TABLE records DROP CONSTRAINT IF EXISTS records_player_id_fkey"},
    // The animated GIF share ids come from a sequence, which requests of many connections draw
    // from at once, and go on from the highest id given so far.
    {7, "CREATE SEQUENCE IF NOT EXISTS gif_share_ids"},
    {7,
     "SELECT setval('gif_share_ids', GREATEST((SELECT COALESCE(MAX(share_id), 0) FROM gif_shares), 1), "
     "EXISTS (SELECT 1 FROM gif_shares))"},
};

// Any number of server processes may start at once on one PostgreSQL database: the first takes
// this lock and upgrades, the others wait for it and find the tables made.
constexpr int64_t kUpgradeLock = 0x7a696e64656c6f;  // "zindelo"

// A column past the end of the row and an SQL NULL both read as an empty text, so a caller cannot
// tell either from a stored empty text. This is how a player without a social_id gets an empty
// socialId in FindPlayer.
std::string Text(const SqlRow& row, size_t column) {
    return column < row.size() && row[column] ? *row[column] : std::string();
}

// Numbers arrive as text and are parsed here. NULL, an empty text, a text that does not start with
// a number and one beyond 64 bits all give 0, so no exception leaves this function. LastUpload
// depends on the NULL case, because MAX over no rows is NULL.
int64_t Number(const SqlRow& row, size_t column) {
    std::string text = Text(row, column);
    try {
        return text.empty() ? 0 : std::stoll(text);
    } catch (...) {
        return 0;
    }
}

// The texts as a PostgreSQL array value, to be bound as one parameter: each text in double
// quotes, its quotes and backslashes escaped, every other byte as it stands. (A text holding a zero
// byte, which no PostgreSQL text can, leaves the array unclosed: its statement fails.)
std::string TextArray(const std::vector<const std::string*>& texts) {
    // Room for the two braces, and for each text its bytes, two quotes and a comma. For the texts
    // ab and c"d that is 2 + 5 + 6 = 13 bytes. The extra eighth below leaves space for
    // backslashes, so that long texts seldom make the string grow; a wrong estimate would cost
    // time only.
    size_t size = 2;
    for (const std::string* text : texts) size += text->size() + 3;
    std::string array;
    array.reserve(size + size / 8);
    array += '{';
    for (const std::string* text : texts) {
        // The array holds more than its opening brace once a text has been written, so the comma
        // goes before every text but the first. No texts at all give {}, the empty array.
        if (array.size() > 1) array += ',';
        // The quotes are written even where a text would not need them: without them PostgreSQL
        // would read an empty text as a malformed array and the bare word NULL as a null.
        array += '"';
        for (char c : *text) {
            if (c == '"' || c == '\\') array += '\\';
            array += c;
        }
        array += '"';
    }
    array += '}';
    return array;
}

}  // namespace

// Takes sole ownership of the database and runs no statement; the tables are not looked at until
// Migrate is called.
BackendStore::BackendStore(std::unique_ptr<SqlDatabase> database) : db_(std::move(database)) {}

bool BackendStore::Run(const std::string& sql, const std::vector<SqlValue>& params,
                       std::vector<SqlRow>* rows) {
    // The old text is cleared first, so that after a success error_ does not still tell of an
    // earlier statement's failure. Methods that set error_ themselves do so after their last Run
    // for the same reason.
    error_.clear();
    return db_->Exec(sql, params, rows, error_);
}

// Brings the tables to the newest version, or fills error and returns false. It writes to the
// caller's error and not to error_, since it calls the database directly instead of through Run.
// Calling it again on an up-to-date database changes nothing.
bool BackendStore::Migrate(std::string& error) {
    bool postgres = db_->kind() == "postgresql";
    // On SQLite the write transaction is the lock; on PostgreSQL an advisory lock is held by this
    // connection across the upgrades' transactions.
    if (postgres &&
        !db_->Exec("SELECT pg_advisory_lock(" + std::to_string(kUpgradeLock) + ")", {}, nullptr, error))
        return false;
    // The result is kept until the lock has been given back, so that a failed upgrade does not
    // leave other starting processes waiting for as long as this connection lives.
    bool ok = Upgrade(postgres, error);
    std::string ignored;
    // An advisory lock taken this way belongs to the connection and outlives COMMIT and ROLLBACK,
    // so it has to be released by name. A failure here goes to its own text, because error may
    // already hold the reason the upgrade failed.
    if (postgres)
        db_->Exec("SELECT pg_advisory_unlock(" + std::to_string(kUpgradeLock) + ")", {}, nullptr, ignored);
    return ok;
}

// Runs the outstanding upgrades in one transaction, from reading the version to storing the new
// one. Both databases undo table changes on a rollback, so a failure in any step leaves the tables
// and the version as they were, and the next start tries again from there.
bool BackendStore::Upgrade(bool postgres, std::string& error) {
    // Puts the step's name before the database's own message, then rolls back with a separate text
    // so that the message survives. It returns false, which lets each failing check end in one
    // return statement. When BEGIN itself failed there is nothing to roll back, and the outcome of
    // the ROLLBACK is ignored anyway.
    auto fail = [&](const std::string& step) {
        error = step + ": " + error;
        std::string ignored;
        db_->Exec("ROLLBACK", ignored);
        return false;
    };
    // On SQLite a plain BEGIN would take the write lock only at the first write; IMMEDIATE takes
    // it before the version is read, so two processes cannot both read the old version and both
    // upgrade. On PostgreSQL Migrate's advisory lock has already seen to that.
    if (!db_->Exec(postgres ? "BEGIN" : "BEGIN IMMEDIATE", error)) return fail("The tables cannot be locked");
    std::vector<SqlRow> rows;
    if (!db_->Exec("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)", error) ||
        !db_->Exec("SELECT version FROM schema_version", {}, &rows, error))
        return fail("The tables' version cannot be read");
    // A table just created has no row and counts as version 0, so every upgrade runs, beginning
    // with the first tables. The row is then inserted at once, because the UPDATE after each step
    // needs one to change.
    int64_t version = rows.empty() ? 0 : Number(rows[0], 0);
    if (rows.empty() && !db_->Exec("INSERT INTO schema_version (version) VALUES (0)", error))
        return fail("The tables' version cannot be written");
    // A database upgraded by a newer server is refused rather than used: this program does not
    // know what the later upgrades changed. An equal version is fine and leaves the loop below
    // with nothing to do.
    if (version > static_cast<int64_t>(kUpgrades.size())) {
        error = "The database's tables are of version " + std::to_string(version) +
                ", newer than this server knows (" + std::to_string(kUpgrades.size()) + ")";
        std::string ignored;
        db_->Exec("ROLLBACK", ignored);
        return false;
    }
    // The stored version is also the index of the next upgrade, as entry n leads to version n + 1.
    // A database at version 5 runs entries 5 and 6 and ends at 7. Removing or reordering entries
    // would therefore make existing databases skip or repeat statements.
    for (size_t step = static_cast<size_t>(version); step < kUpgrades.size(); ++step) {
        for (const char* statement : kUpgrades[step])
            if (!db_->Exec(statement, error)) return fail("Upgrade to version " + std::to_string(step + 1));
        // The PostgreSQL statements come after the common ones of the same step, since they work
        // on tables those have made: the sequence for version 7 is set from gif_shares, which
        // version 5 creates. On SQLite they are passed over, so there versions 6 and 7 change the
        // version number alone.
        for (const auto& [leadsTo, statement] : kPostgresUpgrades)
            if (postgres && leadsTo == step + 1 && !db_->Exec(statement, error))
                return fail("Upgrade to version " + std::to_string(step + 1));
        if (!db_->Exec("UPDATE schema_version SET version = $1", {static_cast<int64_t>(step + 1)}, nullptr,
                       error))
            return fail("Upgrade to version " + std::to_string(step + 1));
    }
    // Until this succeeds nothing of the upgrade is visible to other connections. A failed commit
    // is reported like a failed step, and the server must not go on as if the tables were new.
    if (!db_->Exec("COMMIT", error)) return fail("The upgraded tables cannot be stored");
    return true;
}

// Passes on the database's own judgement of its last failure, so it should be asked right after
// the failing call, before another statement has had the chance to fail.
bool BackendStore::lastErrorRetryable() const {
    return db_->lastFailureRetryable();
}

bool BackendStore::Begin() {
    // SQLite takes the write lock at once, so that two connections never deadlock on upgrading.
    return Run(db_->kind() == "sqlite" ? "BEGIN IMMEDIATE" : "BEGIN", {});
}
bool BackendStore::Commit() {
    return Run("COMMIT", {});
}
// Goes around Run on purpose: Run would clear error_, and the caller would lose the message of the
// statement that made it roll back. A failure of the ROLLBACK itself is not reported.
void BackendStore::Rollback() {
    std::string ignored;
    db_->Exec("ROLLBACK", ignored);
}
// Marks a point inside an open transaction that a part of the work can be undone to. The name is
// fixed, so a nested use would hide the outer mark until the inner one is released; pair each call
// with one release or one rollback.
bool BackendStore::Savepoint() {
    return Run("SAVEPOINT request", {});
}
bool BackendStore::ReleaseSavepoint() {
    return Run("RELEASE request", {});
}
// ROLLBACK TO undoes the work but leaves the savepoint in place, so it is released as well;
// otherwise marks would pile up over a long transaction. On PostgreSQL this is also what makes a
// transaction usable again after one of its statements has failed.
bool BackendStore::RollbackToSavepoint() {
    return Run("ROLLBACK TO request", {}) && Run("RELEASE request", {});
}

// Columns are read by position, so the SELECT list and the indexes below must be changed together.
// An empty result means either that there is no such player or that the statement failed.
std::optional<PlayerRow> BackendStore::FindPlayer(const std::string& id) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT id, display_name, email_opt_in, coins, social_id, last_seen FROM players WHERE id = $1",
             {id}, &rows) ||
        rows.empty())
        return std::nullopt;
    PlayerRow player;
    player.id = Text(rows[0], 0);
    player.displayName = Text(rows[0], 1);
    player.emailOptIn = Number(rows[0], 2) != 0;
    player.coins = Number(rows[0], 3);
    player.socialId = Text(rows[0], 4);
    player.lastSeen = Number(rows[0], 5);
    return player;
}

// Locks the rows of the players a transaction is going to change, and fails if one of them does
// not exist. The locks last until the transaction ends, so call this after Begin and before
// reading balances that the changes depend on. On SQLite, Begin has already taken the one write
// lock, so it returns true without looking the players up.
bool BackendStore::LockPlayers(std::vector<std::string> players) {
    if (db_->kind() != "postgresql") return true;
    // Every caller thus locks in the same order. Without it, a request for players B and A could
    // hold B and wait for A while another, for A and B, holds A and waits for B. Duplicates are
    // dropped, which only works on the sorted list and saves a second query for the same row.
    std::sort(players.begin(), players.end());
    players.erase(std::unique(players.begin(), players.end()), players.end());
    for (const std::string& player : players) {
        // Not FOR UPDATE: a save's check that its player is there (FOR KEY SHARE) is not held up.
        std::vector<SqlRow> rows;
        // This mode still shuts out other calls of LockPlayers and updates of the same row, so
        // coins read after it stay as they are until this transaction ends.
        if (!Run("SELECT id FROM players WHERE id = $1 FOR NO KEY UPDATE", {player}, &rows)) return false;
        if (rows.empty()) {
            error_ = "There is no player " + player;
            return false;
        }
    }
    return true;
}

// Moves the time forward only: the last_seen < $2 condition keeps a request that arrives late from
// setting it back, and spares a write when the time is the same. No row changed still counts as
// success. The relaxed commit is kept out of open transactions, because the setting holds for the
// whole transaction and would also relax the commit of whatever else was written in it.
bool BackendStore::SetLastSeen(const std::string& player, int64_t now) {
    // Inside a transaction it is one more write of it, committed as the others are.
    if (db_->kind() != "postgresql" || db_->inTransaction())
        return Run("UPDATE players SET last_seen = $2 WHERE id = $1 AND last_seen < $2", {player, now});
    // A last-seen time lost in a crash of the database costs nothing, so its commit does not wait
    // for the disk: the statement is a transaction of its own and sets that for its own commit
    // alone (the setting is its last condition, so a row it writes has set it).
    return Run(
        "UPDATE players SET last_seen = $2 WHERE id = $1 AND last_seen < $2 "
        "AND set_config('synchronous_commit', 'off', true) = 'off'",
        {player, now});
}

// Makes the player's row and, for a positive start, an entry in the coin ledger, and returns the
// new id, or an empty text on failure. The failure may come after the first insert, so run it in a
// transaction and roll back on an empty result. A new player starts with 0 points and with
// email_opt_in set.
std::string BackendStore::CreatePlayer(const std::string& displayName, int64_t now, int64_t startingCoins) {
    std::string id = RandomHex(12);
    // Balances are kept between 0 and 2147483647, the largest signed 32-bit number, as in
    // AdjustCoins. A start of -5 becomes 0 and one of 3000000000 becomes 2147483647.
    int64_t coins = std::clamp<int64_t>(startingCoins, 0, 2147483647);
    if (!Run("INSERT INTO players (id, display_name, email_opt_in, coins, points, created) "
             "VALUES ($1, $2, 1, $3, 0, $4)",
             {id, displayName, coins, now}))
        return {};
    // A new player has no transaction yet: the start is entered without looking for one.
    if (startingCoins > 0 && !Run("INSERT INTO coin_transactions (player_id, transaction_id, coins, points, "
                                  "received) VALUES ($1, 'start', $2, 0, $3)",
                                  {id, startingCoins, now}))
        return {};
    return id;
}

// The flag is stored as 0 or 1 in a number column, and FindPlayer reads any value other than 0 as
// true. As with the other plain updates here, an unknown player changes no row and is not reported
// as a failure.
bool BackendStore::SetAccountInfo(const std::string& player, const std::string& displayName,
                                  bool emailOptIn) {
    return Run("UPDATE players SET display_name = $2, email_opt_in = $3 WHERE id = $1",
               {player, displayName, int64_t{emailOptIn ? 1 : 0}});
}

bool BackendStore::SetSocialProfile(const std::string& player, const std::string& json) {
    return Run("UPDATE players SET social_profile = $2 WHERE id = $1", {player, json});
}

// There is one row per player: the first call inserts it and later ones overwrite all its columns.
// The versions are not compared, so the last call wins even if it carries a lower version.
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

// Checks a device's secret and tells three cases apart: a known device with the right secret gives
// its player, a known one with a wrong secret gives nothing but sets known, and an unknown device
// or a failed statement gives nothing with known false.
std::optional<std::string> BackendStore::DevicePlayer(const std::string& deviceId,
                                                      const std::string& secretHash, bool& known) {
    known = false;
    std::vector<SqlRow> rows;
    if (!Run("SELECT secret_hash, player_id FROM devices WHERE device_id = $1", {deviceId}, &rows) ||
        rows.empty())
        return std::nullopt;
    // Set before the secret is compared. The secret is not part of the WHERE clause for the same
    // reason: the query would then answer alike for a wrong secret and for a device that was never
    // added.
    known = true;
    if (!ConstantTimeEquals(Text(rows[0], 0), secretHash)) return std::nullopt;
    return Text(rows[0], 1);
}

// A plain insert, so adding a device_id a second time fails on the primary key instead of handing
// the device to another player or replacing its secret.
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

// The column is UNIQUE, so this fails if another player already has the same social id. That keeps
// PlayerBySocialId to at most one row.
bool BackendStore::SetSocialId(const std::string& player, const std::string& socialId) {
    return Run("UPDATE players SET social_id = $2 WHERE id = $1", {player, socialId});
}

// The struct is filled by position, so the order of the selected columns has to stay that of
// UserNameRow's members: player, password hash, salt.
std::optional<UserNameRow> BackendStore::FindUserName(const std::string& userName) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT player_id, password_hash, salt FROM user_names WHERE user_name = $1", {userName},
             &rows) ||
        rows.empty())
        return std::nullopt;
    return UserNameRow{Text(rows[0], 0), Text(rows[0], 1), Text(rows[0], 2)};
}

// The user name is the primary key, so of two requests that claim one name at the same time only
// one insert succeeds, and no lookup beforehand is needed for that.
bool BackendStore::AddUserName(const std::string& userName, const UserNameRow& row) {
    return Run("INSERT INTO user_names (user_name, player_id, password_hash, salt) VALUES ($1, $2, $3, $4)",
               {userName, row.playerId, row.passwordHash, row.salt});
}

// Stores the token's hash, which is also what SessionPlayer and DeleteSession look up, so the
// caller has to hash a token the same way for all three. The device id lets DeleteDeviceSessions
// find the session later.
bool BackendStore::AddSession(const std::string& tokenHash, const std::string& player, int64_t expires,
                              const std::string& deviceId) {
    return Run("INSERT INTO sessions (token_hash, player_id, expires, device_id) VALUES ($1, $2, $3, $4)",
               {tokenHash, player, expires, deviceId});
}

bool BackendStore::DeleteDeviceSessions(const std::string& player, const std::string& deviceId) {
    return Run("DELETE FROM sessions WHERE player_id = $1 AND device_id = $2", {player, deviceId});
}

// RETURNING yields a row only if one was deleted, so one statement both ends the session and tells
// whether it existed: true for ended, false for no such session, empty for a failure.
std::optional<bool> BackendStore::DeleteSession(const std::string& tokenHash) {
    std::vector<SqlRow> rows;
    if (!Run("DELETE FROM sessions WHERE token_hash = $1 RETURNING token_hash", {tokenHash}, &rows))
        return std::nullopt;
    return !rows.empty();
}

// A session counts while expires is greater than now: one that expires at 1000 is good at 999 and
// no longer at 1000. DeleteExpiredSessions removes it by the opposite condition, so expired
// sessions are refused whether or not they have been cleaned up. The join brings last_seen along
// in the same query, and lastSeen, which may be null, is written only when a session is found.
std::optional<std::string> BackendStore::SessionPlayer(const std::string& tokenHash, int64_t now,
                                                       int64_t* lastSeen) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT s.player_id, p.last_seen FROM sessions s JOIN players p ON p.id = s.player_id "
             "WHERE s.token_hash = $1 AND s.expires > $2",
             {tokenHash, now}, &rows) ||
        rows.empty())
        return std::nullopt;
    if (lastSeen) *lastSeen = Number(rows[0], 1);
    return Text(rows[0], 0);
}

bool BackendStore::DeleteExpiredSessions(int64_t now) {
    return Run("DELETE FROM sessions WHERE expires <= $1", {now});
}

bool BackendStore::PutRecord(const std::string& player, const StoredRecord& record, int64_t now) {
    // A group of one, so that on PostgreSQL its player is checked as any records' are.
    return PutRecords(RecordsToPut(player, {record}, now));
}

// Lays the records out as one flat parameter list: player, time, then directory, guid, file and
// data of each record. For two records that is 10 values, the second record's at indexes 6 to 9.
// PutRecords computes its positions from this layout, so the two must change together. The records
// are taken by value and their texts moved, which avoids copying the data when the caller gives up
// its vector.
BackendStore::RecordsWrite BackendStore::RecordsToPut(const std::string& player,
                                                      std::vector<StoredRecord> records, int64_t now) {
    RecordsWrite write;
    write.count = records.size();
    write.values.reserve(2 + 4 * records.size());
    write.values.insert(write.values.end(), {player, now});
    for (StoredRecord& record : records) {
        write.values.emplace_back(std::move(record.directory));
        write.values.emplace_back(std::move(record.guid));
        write.values.emplace_back(std::move(record.file));
        write.values.emplace_back(std::move(record.data));
    }
    return write;
}

// Inserts or overwrites a group of records in one statement, so that either all are written or
// none. An empty group succeeds without touching the database. Each directory, guid and file
// should occur once in a group: PostgreSQL rejects a statement whose ON CONFLICT clause would
// update the same row twice.
bool BackendStore::PutRecords(const RecordsWrite& write) {
    if (write.count == 0) return true;
    if (db_->kind() == "postgresql") {
        // One text for any number of records, its four columns as arrays, prepared once whatever
        // the number. The player's row is looked up and locked once for the statement (there is no
        // foreign key to check each record); the records written are counted, so that a player
        // that is not there is a failure.
        std::vector<SqlValue> values{write.values[0], write.values[1]};
        // Turns the rows into columns. The value of record i is at 2 + 4 * i + column, so the file
        // (column 2) of record 1 is at index 8. Only pointers are collected, which is enough as
        // write does not change meanwhile. The columns follow in the order of $3 to $6.
        for (size_t column = 0; column < 4; ++column) {
            std::vector<const std::string*> texts;
            texts.reserve(write.count);
            for (size_t i = 0; i < write.count; ++i)
                texts.push_back(&std::get<std::string>(write.values[2 + 4 * i + column]));
            values.emplace_back(TextArray(texts));
        }
        std::vector<SqlRow> rows;
        // unnest walks the four arrays side by side and makes one row of each position, so they
        // must be equally long, which the loop above ensures. A missing player leaves owner empty,
        // and joining with it leaves nothing to insert. The key share lock keeps the player's row
        // from being deleted before the transaction ends.
        if (!Run("WITH owner AS (SELECT id FROM players WHERE id = $1 FOR KEY SHARE), "
                 "written AS (INSERT INTO records (player_id, directory, guid, file, data, updated) "
                 "SELECT owner.id, put.directory, put.guid, put.file, put.data, $2::bigint FROM owner, "
                 "unnest($3::text[], $4::text[], $5::text[], $6::text[]) AS put(directory, guid, file, data) "
                 "ON CONFLICT (player_id, directory, guid, file) DO UPDATE SET data = excluded.data, "
                 "updated = excluded.updated RETURNING 1) "
                 "SELECT COUNT(*) FROM written",
                 values, &rows))
            return false;
        // RETURNING covers inserted and overwritten records alike, so the count equals the group's
        // size whenever the player exists. For three records of an unknown player it is 0, which
        // the database does not regard as an error, so error_ is set here.
        if (rows.empty() || Number(rows[0], 0) != static_cast<int64_t>(write.count)) {
            error_ = "The records' player does not exist";
            return false;
        }
        return true;
    }
    // The statement's text depends on the number of records alone: it is made once per number.
    thread_local std::unordered_map<size_t, std::string> texts;
    // The map belongs to the thread, so no lock is needed. The reference makes a missing entry an
    // empty text, which the next line takes as the sign to build it.
    std::string& sql = texts[write.count];
    if (sql.empty()) {
        sql = "INSERT INTO records (player_id, directory, guid, file, data, updated) VALUES ";
        // $1 and $2, the player and the time, are shared by all the rows, and each record's own
        // values start at $3 and go up by four. Two records give ($1, $3, $4, $5, $6, $2), ($1,
        // $7, $8, $9, $10, $2), with the time last because updated is the last column.
        for (size_t i = 0, at = 3; i < write.count; ++i, at += 4)
            sql += (i ? ", ($1, $" : "($1, $") + std::to_string(at) + ", $" + std::to_string(at + 1) + ", $" +
                   std::to_string(at + 2) + ", $" + std::to_string(at + 3) + ", $2)";
        sql +=
            " ON CONFLICT (player_id, directory, guid, file) DO UPDATE SET data = excluded.data, "
            "updated = excluded.updated";
    }
    return Run(sql, write.values);
}

bool BackendStore::DeleteRecord(const std::string& player, const std::string& directory,
                                const std::string& guid, const std::string& file) {
    return Run("DELETE FROM records WHERE player_id = $1 AND directory = $2 AND guid = $3 AND file = $4",
               {player, directory, guid, file});
}

// Reads a directory in pages. The caller passes the guid and file of the last record it got, and
// the page starts right after it: with (a, 1), (a, 2), (b, 1) and a limit of 2, the second call
// passes a and 2 and gets (b, 1). The condition must match the ORDER BY, or records would be
// skipped or repeated. Unlike with an offset, records deleted between two calls do not shift the
// pages.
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

// The insert is itself the test for a repeated request: true means it is new, false that it was
// applied before. Run it in the transaction that holds the request's effects, so that a rollback
// also forgets the mark and a retry is carried out. Of two copies arriving together, the second
// waits for the first on the primary key.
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

// Books a transaction once per player and id. The ledger row goes in first and decides: if it is
// already there, the result is false and the balance is untouched. A failure of the second
// statement leaves the ledger row behind in the open transaction, so the caller has to roll back
// on an empty result, or the retry would be taken for a repeat.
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
    // The balance is computed inside the statement from the row's current value, so concurrent
    // changes add up. It is held between 0 and 2147483647: 2147483600 + 100 gives 2147483647, and
    // 50 - 80 gives 0. The ledger keeps the amount as it was passed in, and points have no such
    // bounds.
    if (!Run("UPDATE players SET coins = CASE WHEN coins + $2 > 2147483647 THEN 2147483647 "
             "WHEN coins + $2 < 0 THEN 0 ELSE coins + $2 END, points = points + $3 WHERE id = $1",
             {player, coins, points}))
        return std::nullopt;
    return true;
}

// Changes the balance within the same bounds as CreditTransaction but without a ledger row, so a
// repeated call counts again. A delta may be negative; what goes below 0 is dropped without a
// failure, so a caller that needs the full price paid has to check the balance first, under
// LockPlayers.
bool BackendStore::AdjustCoins(const std::string& player, int64_t delta) {
    return Run(
        "UPDATE players SET coins = CASE WHEN coins + $2 > 2147483647 THEN 2147483647 "
        "WHEN coins + $2 < 0 THEN 0 ELSE coins + $2 END WHERE id = $1",
        {player, delta});
}

bool BackendStore::AddPoints(const std::string& player, int64_t delta) {
    return Run("UPDATE players SET points = points + $2 WHERE id = $1", {player, delta});
}

// A day and kind without a row count as 0, while an empty result is kept for a failed statement,
// so a caller does not mistake a failure for an unused allowance.
std::optional<int64_t> BackendStore::DailyCoins(const std::string& player, int64_t day,
                                                const std::string& kind) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT coins FROM daily_coins WHERE player_id = $1 AND day = $2 AND kind = $3",
             {player, day, kind}, &rows))
        return std::nullopt;
    return rows.empty() ? 0 : Number(rows[0], 0);
}

// Adds to the day's sum: 30 and then 20 leave one row with 50. In the update daily_coins.coins is
// the stored value and excluded.coins the new one. No limit is applied here; the caller compares
// with DailyCoins beforehand.
bool BackendStore::AddDailyCoins(const std::string& player, int64_t day, const std::string& kind,
                                 int64_t coins) {
    return Run(
        "INSERT INTO daily_coins (player_id, day, kind, coins) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (player_id, day, kind) DO UPDATE SET coins = daily_coins.coins + excluded.coins",
        {player, day, kind, coins});
}

// True only the first time a player gets the level, so a reward tied to that answer is given once.
// The original award time stays when the level is added again.
std::optional<bool> BackendStore::AddBadge(const std::string& player, int64_t level, int64_t now) {
    std::vector<SqlRow> rows;
    if (!Run("INSERT INTO badges (player_id, level, awarded, notified) VALUES ($1, $2, $3, 0) "
             "ON CONFLICT (player_id, level) DO NOTHING RETURNING level",
             {player, level, now}, &rows))
        return std::nullopt;
    return !rows.empty();
}

std::optional<std::vector<BadgeRow>> BackendStore::Badges(const std::string& player) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT level, awarded, notified FROM badges WHERE player_id = $1 ORDER BY level", {player},
             &rows))
        return std::nullopt;
    std::vector<BadgeRow> badges;
    for (const SqlRow& row : rows) badges.push_back({Number(row, 0), Number(row, 1), Number(row, 2) != 0});
    return badges;
}

// True if the player has the badge, even when it was marked before, and false if there is no such
// badge. The answer therefore does not tell whether this call was the first to mark it.
std::optional<bool> BackendStore::MarkBadgeNotified(const std::string& player, int64_t level) {
    std::vector<SqlRow> rows;
    if (!Run("UPDATE badges SET notified = 1 WHERE player_id = $1 AND level = $2 RETURNING level",
             {player, level}, &rows))
        return std::nullopt;
    return !rows.empty();
}

// A giver counts once per receiver and day: the first call gives true, a repeat on the same day
// false. Because of this primary key, the counts below are numbers of different receivers and
// different givers, not of visits.
std::optional<bool> BackendStore::AddBabysit(const std::string& giver, const std::string& receiver,
                                             int64_t day) {
    std::vector<SqlRow> rows;
    if (!Run("INSERT INTO babysits (giver, receiver, day) VALUES ($1, $2, $3) "
             "ON CONFLICT (giver, receiver, day) DO NOTHING RETURNING day",
             {giver, receiver, day}, &rows))
        return std::nullopt;
    return !rows.empty();
}

std::optional<int64_t> BackendStore::BabysitsGiven(const std::string& giver, int64_t day) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT COUNT(*) FROM babysits WHERE giver = $1 AND day = $2", {giver, day}, &rows) ||
        rows.empty())
        return std::nullopt;
    return Number(rows[0], 0);
}

std::optional<int64_t> BackendStore::BabysitsReceived(const std::string& receiver, int64_t day) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT COUNT(*) FROM babysits WHERE receiver = $1 AND day = $2", {receiver, day}, &rows) ||
        rows.empty())
        return std::nullopt;
    return Number(rows[0], 0);
}

std::optional<bool> BackendStore::BabysitVisited(const std::string& giver, const std::string& receiver,
                                                 int64_t day) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT day FROM babysits WHERE giver = $1 AND receiver = $2 AND day = $3",
             {giver, receiver, day}, &rows))
        return std::nullopt;
    return !rows.empty();
}

// Looks across all players for records of this guid in the amoebas directory. A guid can have
// several files, hence DISTINCT, which names each player once.
std::optional<std::vector<std::string>> BackendStore::AmoebaHolders(const std::string& amoebaGuid) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT DISTINCT player_id FROM records WHERE directory = 'amoebas' AND guid = $1 ORDER BY "
             "player_id",
             {amoebaGuid}, &rows))
        return std::nullopt;
    std::vector<std::string> players;
    for (const SqlRow& row : rows) players.push_back(Text(row, 0));
    return players;
}

// With a guid it reads that guid's files, without one the whole directory at once; RecordsPage is
// the way to read in portions. No match gives an empty vector, which differs from the empty
// optional of a failure.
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

// MAX without GROUP BY always gives one row, holding NULL when nothing matches, and Number makes
// that 0. So 0 means nothing is stored under the guid, and an empty result means the query failed.
std::optional<int64_t> BackendStore::LastUpload(const std::string& player, const std::string& directory,
                                                const std::string& guid) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT MAX(updated) FROM records WHERE player_id = $1 AND directory = $2 AND guid = $3",
             {player, directory, guid}, &rows) ||
        rows.empty())
        return std::nullopt;
    return Number(rows[0], 0);
}

// The first number of a name is 1, and each call after that gives one more. A rolled back
// transaction also takes its number back. The counters started by the second upgrade go on from
// the highest id stored then: with messages up to 7, the next is 8.
std::optional<int64_t> BackendStore::NextNumber(const std::string& player, const std::string& name) {
    // The counter's row is locked until the transaction ends, so two requests never get one number.
    std::vector<SqlRow> rows;
    if (!Run("INSERT INTO counters (player_id, name, value) VALUES ($1, $2, 1) ON CONFLICT (player_id, name) "
             "DO UPDATE SET value = counters.value + 1 RETURNING value",
             {player, name}, &rows) ||
        rows.empty())
        return std::nullopt;
    return Number(rows[0], 0);
}

// The id comes from the player's own messages counter, so two players can both have a message 1,
// and an id means something only together with its player. The message starts out unread.
std::optional<int64_t> BackendStore::AddMessage(const std::string& player, const MessageRow& message) {
    auto id = NextNumber(player, "messages");
    if (!id ||
        !Run("INSERT INTO messages (player_id, message_id, sender, subject, body, icon, sent, is_read) "
             "VALUES ($1, $2, $3, $4, $5, $6, $7, 0)",
             {player, *id, message.from, message.subject, message.body, message.icon, message.sent}))
        return std::nullopt;
    return id;
}

// Oldest first, as the ids grow with each message. The query returns unread messages only, so the
// last member is set to false without reading the column.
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

// Uses a counter of its own. The highest stored id would not do in its place, since acknowledged
// messages are deleted: after 1 and 2 are gone the next is still 3, and a late acknowledgement of
// 2 cannot hit a new message.
std::optional<int64_t> BackendStore::AddLiveMessage(const std::string& player, const std::string& data,
                                                    int64_t now) {
    auto id = NextNumber(player, "live_messages");
    if (!id ||
        !Run("INSERT INTO live_messages (player_id, message_id, data, created) VALUES ($1, $2, $3, $4)",
             {player, *id, data, now}))
        return std::nullopt;
    return id;
}

std::optional<std::vector<std::string>> BackendStore::PlayersWithLiveMessages() {
    std::vector<SqlRow> rows;
    if (!Run("SELECT DISTINCT player_id FROM live_messages", {}, &rows)) return std::nullopt;
    std::vector<std::string> players;
    for (const SqlRow& row : rows) players.push_back(Text(row, 0));
    return players;
}

// A key without a row gives a default LoginFailures, and an empty result means the query failed.
// The row is returned as stored even if its window has passed, so the caller has to check the
// window's start before it holds the count against anyone.
std::optional<BackendStore::LoginFailures> BackendStore::FindLoginFailures(const std::string& key) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT window_start, failures FROM login_failures WHERE limit_key = $1", {key}, &rows))
        return std::nullopt;
    if (rows.empty()) return LoginFailures{};
    return LoginFailures{Number(rows[0], 0), Number(rows[0], 1)};
}

// Counts a failure and returns the window as it then stands, in one statement, so that attempts
// made at once are all counted. $3 is the latest start of a window that is over: at 1000 with a
// window of 600 seconds it is 400, so a window begun at 400 restarts at 1000 with 1 failure, and
// one begun at 401 gets one more. Both CASE expressions see the row as it was before the update,
// so they agree.
std::optional<BackendStore::LoginFailures> BackendStore::AddLoginFailure(const std::string& key, int64_t now,
                                                                         int64_t windowSeconds) {
    // A window that has passed starts again at this failure.
    std::vector<SqlRow> rows;
    if (!Run("INSERT INTO login_failures (limit_key, window_start, failures) VALUES ($1, $2, 1) "
             "ON CONFLICT (limit_key) DO UPDATE SET "
             "failures = CASE WHEN login_failures.window_start <= CAST($3 AS BIGINT) THEN 1 "
             "ELSE login_failures.failures + 1 END, "
             "window_start = CASE WHEN login_failures.window_start <= CAST($3 AS BIGINT) THEN CAST($2 AS "
             "BIGINT) "
             "ELSE login_failures.window_start END RETURNING window_start, failures",
             {key, now, now - windowSeconds}, &rows) ||
        rows.empty())
        return std::nullopt;
    return LoginFailures{Number(rows[0], 0), Number(rows[0], 1)};
}

// Takes back one counted failure and leaves the window's start alone. The failures > 0 condition
// keeps the count from going below 0, and a key without a row is no failure.
bool BackendStore::ForgetLoginFailure(const std::string& key) {
    return Run("UPDATE login_failures SET failures = failures - 1 WHERE limit_key = $1 AND failures > 0",
               {key});
}

// For clean-up. The time passed should lie at least one window back, since deleting a row whose
// window still runs would reset its count.
bool BackendStore::DeleteOldLoginFailures(int64_t before) {
    return Run("DELETE FROM login_failures WHERE window_start < $1", {before});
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

// Deletes the messages one by one and stops at the first failure; those already deleted stay so
// unless the caller rolls back. An id that is not there is no failure, so an acknowledgement can
// be repeated. The player is part of the condition because ids repeat between players.
bool BackendStore::AcknowledgeLiveMessages(const std::string& player, const std::vector<int64_t>& ids) {
    for (int64_t id : ids)
        if (!Run("DELETE FROM live_messages WHERE player_id = $1 AND message_id = $2", {player, id}))
            return false;
    return true;
}

// Moves one player's coins, points, badges and uploads to another, once for each source player
// whatever the target. False means it was done before or that the source does not exist. The
// statements belong together, so call it in a transaction and roll back on an empty result.
std::optional<bool> BackendStore::TransferOnce(const std::string& fromPlayer, const std::string& toPlayer,
                                               int64_t now) {
    std::vector<SqlRow> rows;
    // The transfer row is written first, as from_player is its primary key and a second transfer
    // stops there. The SELECT copies the balances into it, and RETURNING hands back just those
    // amounts for the updates below. The casts give PostgreSQL the types of parameters that stand
    // alone in a select list.
    if (!Run("INSERT INTO transfers (from_player, to_player, coins, points, moved) "
             "SELECT id, CAST($2 AS TEXT), coins, points, CAST($3 AS BIGINT) FROM players WHERE id = $1 "
             "ON CONFLICT (from_player) DO NOTHING RETURNING coins, points",
             {fromPlayer, toPlayer, now}, &rows))
        return std::nullopt;
    if (rows.empty()) return false;
    int64_t coins = Number(rows[0], 0), points = Number(rows[0], 1);
    // The source loses the copied amounts instead of being set to 0: if 500 coins were copied and
    // 20 came in meanwhile, the 20 remain with it. Badges are copied before they are deleted, and
    // a level the target already has keeps the target's own row.
    if (!Run("UPDATE players SET coins = coins + $2, points = points + $3 WHERE id = $1",
             {toPlayer, coins, points}) ||
        !Run("UPDATE players SET coins = coins - $2, points = points - $3 WHERE id = $1",
             {fromPlayer, coins, points}) ||
        // The levels its points reached go with them (their coins were credited once already),
        // and so do the pictures it posted (its bought clothes).
        !Run("INSERT INTO badges (player_id, level, awarded, notified) "
             "SELECT CAST($2 AS TEXT), level, awarded, notified FROM badges WHERE player_id = $1 "
             "ON CONFLICT (player_id, level) DO NOTHING",
             {fromPlayer, toPlayer}) ||
        !Run("DELETE FROM badges WHERE player_id = $1", {fromPlayer}) ||
        !Run("UPDATE uploads SET player_id = $2 WHERE player_id = $1", {fromPlayer, toPlayer}))
        return std::nullopt;
    return true;
}

std::optional<int64_t> BackendStore::Points(const std::string& player) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT points FROM players WHERE id = $1", {player}, &rows) || rows.empty())
        return std::nullopt;
    return Number(rows[0], 0);
}

// The data column is text, so the bytes are passed and stored as hexadecimal digits. FindUpload
// hands the same text back, and its reader has to decode it.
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

// The player is part of the condition, so only the upload's present owner can delete it; after
// TransferOnce that is the player it was moved to. False does not tell a missing upload from one
// that belongs to someone else.
std::optional<bool> BackendStore::DeletePlayerUpload(const std::string& uploadId, const std::string& player) {
    std::vector<SqlRow> rows;
    if (!Run("DELETE FROM uploads WHERE upload_id = $1 AND player_id = $2 RETURNING upload_id",
             {uploadId, player}, &rows))
        return std::nullopt;
    return !rows.empty();
}

}  // namespace backend
