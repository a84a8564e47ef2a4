// The players' parental controls, one row each.

#include "backend/backend_store.h"

namespace backend {

namespace {

// Loads and saves a player's parental controls as one whole row. ParentalControls fills a
// ParentalRow that the caller can change and hand to SetParentalControls, which inserts or
// overwrites it in a single statement. Because the save replaces every field, a caller that means
// to change one of them must start from the row it has just read, or the others are lost.
std::string Text(const SqlRow& row, size_t column) {
    return column < row.size() && row[column] ? *row[column] : std::string();
}

// NULL, empty and unreadable columns all become 0, so a caller cannot tell them from a stored 0.
int64_t Number(const SqlRow& row, size_t column) {
    const std::string text = Text(row, column);
    try {
        return text.empty() ? 0 : std::stoll(text);
    } catch (...) {
        return 0;
    }
}

}  // namespace

std::optional<ParentalRow> BackendStore::ParentalControls(const std::string& player) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT passcode_hash, email, change_key_hash, change_key_expires, change_key_tries, "
             "key_requests_window, key_requests, wrong_passcodes_window, wrong_passcodes "
             "FROM parental_controls WHERE player_id = $1",
             {player}, &rows))
        return std::nullopt;
    ParentalRow row;
    // A player without a row gets the default ParentalRow; nullopt is kept for a query that
    // failed.
    if (rows.empty()) return row;
    // The numbers are places in the SELECT list above; a column added in the middle shifts those
    // after it.
    row.passcodeHash = Text(rows[0], 0);
    row.email = Text(rows[0], 1);
    row.changeKeyHash = Text(rows[0], 2);
    row.changeKeyExpires = Number(rows[0], 3);
    row.changeKeyTries = Number(rows[0], 4);
    row.keyRequestsWindowStart = Number(rows[0], 5);
    row.keyRequestsInWindow = Number(rows[0], 6);
    row.wrongPasscodesWindowStart = Number(rows[0], 7);
    row.wrongPasscodesInWindow = Number(rows[0], 8);
    return row;
}

// The word excluded names the values this INSERT offered, so both paths store the same data. A new
// field needs its column, its placeholder, its excluded assignment and its parameter, in matching
// order. The time goes to updated alone, which ParentalControls does not read back.
bool BackendStore::SetParentalControls(const std::string& player, const ParentalRow& row, int64_t now) {
    return Run(
        "INSERT INTO parental_controls (player_id, passcode_hash, email, change_key_hash, "
        "change_key_expires, "
        "change_key_tries, key_requests_window, key_requests, wrong_passcodes_window, wrong_passcodes, "
        "updated) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) ON CONFLICT (player_id) DO UPDATE "
        "SET "
        "passcode_hash = excluded.passcode_hash, email = excluded.email, change_key_hash = "
        "excluded.change_key_hash, change_key_expires = excluded.change_key_expires, change_key_tries = "
        "excluded.change_key_tries, key_requests_window = excluded.key_requests_window, key_requests = "
        "excluded.key_requests, wrong_passcodes_window = excluded.wrong_passcodes_window, wrong_passcodes = "
        "excluded.wrong_passcodes, updated = excluded.updated",
        {player, row.passcodeHash, row.email, row.changeKeyHash, row.changeKeyExpires, row.changeKeyTries,
         row.keyRequestsWindowStart, row.keyRequestsInWindow, row.wrongPasscodesWindowStart,
         row.wrongPasscodesInWindow, now});
}

}  // namespace backend
