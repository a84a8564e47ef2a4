// The purchase ledger of the backend's store.

#include "backend/backend_store.h"

namespace backend {

namespace {

// Records purchases, looks them up by instance guid or by player, and takes their price from the
// player's coins. The charge and the ledger entry are separate statements, and neither AddPurchase
// nor ChargeCoins opens a transaction, so a caller that needs both or neither must hold one around
// the two calls. Lookups tell a failed query (nullopt) from one that found nothing (an empty list
// or a count of 0).
std::string Text(const SqlRow& row, size_t column) {
    return column < row.size() && row[column] ? *row[column] : std::string();
}

int64_t Number(const SqlRow& row, size_t column) {
    const std::string text = Text(row, column);
    try {
        return text.empty() ? 0 : std::stoll(text);
    } catch (...) {
        return 0;
    }
}

// Ends in a space so that a WHERE clause can be appended directly. The column order is the one
// PurchaseRows reads by position.
constexpr const char* kPurchaseColumns =
    "SELECT player_id, instance_guid, sku, cost, extra_guids, addons, created, receipt FROM purchases ";

std::vector<PurchaseRow> PurchaseRows(const std::vector<SqlRow>& rows) {
    std::vector<PurchaseRow> out;
    for (const SqlRow& row : rows)
        out.push_back({Text(row, 0), Text(row, 1), Text(row, 2), Number(row, 3), Text(row, 4), Text(row, 5),
                       Number(row, 6), Text(row, 7)});
    return out;
}

}  // namespace

std::optional<std::vector<PurchaseRow>> BackendStore::FindPurchase(const std::string& instanceGuid) {
    std::vector<SqlRow> rows;
    if (!Run(std::string(kPurchaseColumns) + "WHERE instance_guid = $1", {instanceGuid}, &rows))
        return std::nullopt;
    return PurchaseRows(rows);
}

// The guid settles the order of purchases made at the same time, so repeated calls list them
// alike.
std::optional<std::vector<PurchaseRow>> BackendStore::Purchases(const std::string& player) {
    std::vector<SqlRow> rows;
    if (!Run(std::string(kPurchaseColumns) + "WHERE player_id = $1 ORDER BY created, instance_guid", {player},
             &rows))
        return std::nullopt;
    return PurchaseRows(rows);
}

std::optional<int64_t> BackendStore::PurchaseCount(const std::string& player, const std::string& sku) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT COUNT(*) FROM purchases WHERE player_id = $1 AND sku = $2", {player, sku}, &rows) ||
        rows.empty())
        return std::nullopt;
    return Number(rows[0], 0);
}

bool BackendStore::AddPurchase(const PurchaseRow& row) {
    return Run(
        "INSERT INTO purchases (instance_guid, player_id, sku, cost, extra_guids, addons, created, receipt) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
        {row.instanceGuid, row.player, row.sku, row.cost, row.extraGuids, row.addons, row.time, row.receipt});
}

// The test and the subtraction are one UPDATE, so two charges at once cannot both spend the same
// coins. With 100 coins, an amount of 30 gives true and a balance of 70; an amount of 150 gives
// false, as does an unknown player, and leaves *balance untouched.
std::optional<bool> BackendStore::ChargeCoins(const std::string& player, int64_t amount, int64_t* balance) {
    std::vector<SqlRow> rows;
    if (!Run("UPDATE players SET coins = coins - $2 WHERE id = $1 AND coins >= $2 RETURNING coins",
             {player, amount}, &rows))
        return std::nullopt;
    if (!rows.empty() && balance) *balance = Number(rows[0], 0);
    return !rows.empty();
}

}  // namespace backend
