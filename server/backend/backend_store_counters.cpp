// Reading the players' named counters, which NextNumber counts up.

#include "backend/backend_store.h"

namespace backend {

// Sums the player's rows of one name, so a counter that was never written reads as 0, while a
// failed statement or an unreadable number gives nullopt.
std::optional<int64_t> BackendStore::CounterValue(const std::string& player, const std::string& name) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT COALESCE(SUM(value), 0) FROM counters WHERE player_id = $1 AND name = $2",
             {player, name}, &rows) ||
        rows.empty())
        return std::nullopt;
    if (rows[0].empty() || !rows[0][0] || rows[0][0]->empty()) return 0;
    try {
        return std::stoll(*rows[0][0]);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace backend
