// The uses of redeemed codes: a count per player and code, kept among the players' counters.

#include <functional>

#include "backend/backend_store.h"

namespace backend {

namespace {

int64_t Number(const SqlRow& row, size_t column) {
    if (column >= row.size() || !row[column] || row[column]->empty()) return 0;
    try {
        return std::stoll(*row[column]);
    } catch (...) {
        return 0;
    }
}

std::string CounterName(const std::string& code) {
    return "code:" + code;
}

}  // namespace

std::optional<CodeUseCounts> BackendStore::LockCodeUses(const std::string& player, const std::string& code) {
    // Players redeeming one code at once each wait for the other's transaction, so that its total
    // is never passed (SQLite's write transaction is such a lock already).
    if (db_->kind() == "postgresql") {
        const int64_t key = static_cast<int64_t>(std::hash<std::string>{}(CounterName(code)) >> 1);
        if (!Run("SELECT pg_advisory_xact_lock($1)", {key})) return std::nullopt;
    }
    std::vector<SqlRow> rows;
    if (!Run("SELECT COALESCE(SUM(value), 0), COALESCE(SUM(CASE WHEN player_id = $2 THEN value ELSE 0 END), "
             "0) "
             "FROM counters WHERE name = $1",
             {CounterName(code), player}, &rows) ||
        rows.empty())
        return std::nullopt;
    return CodeUseCounts{Number(rows[0], 1), Number(rows[0], 0)};
}

bool BackendStore::AddCodeUse(const std::string& player, const std::string& code) {
    return NextNumber(player, CounterName(code)).has_value();
}

}  // namespace backend
