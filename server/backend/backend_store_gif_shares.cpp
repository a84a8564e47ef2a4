// The animated GIF share ids, one row each.

#include "backend/backend_store.h"

namespace backend {

// Stores GIF shares under ids that the database picks and lists a player's shares in the order of
// those ids. The insert and the choice of its id are one statement, and RETURNING carries the id
// back, so the id in the caller's row is not looked at. AddGifShare gives nullopt when it has no
// readable id to return, whereas GifShares is lenient with columns and fails only when its query
// does.
std::optional<int64_t> BackendStore::AddGifShare(const GifShareRow& row) {
    // PostgreSQL draws the id from its sequence, which any number of requests may do at once. SQLite
    // reads the highest and writes one more in one statement, under its one writer's lock.
    const std::string id = db_->kind() == "postgresql"
                               ? "nextval('gif_share_ids')"
                               : "(SELECT COALESCE(MAX(share_id), 0) + 1 FROM gif_shares)";
    std::vector<SqlRow> rows;
    // Only id is joined into the SQL text, and it is one of the two literals above; the row's
    // values travel as parameters.
    if (!Run("INSERT INTO gif_shares (share_id, player_id, amoeba_names, first_launch, launches, "
             "unique_day_launches, share_version, created) VALUES (" +
                 id + ", $1, $2, $3, $4, $5, $6, $7) RETURNING share_id",
             {row.player, row.amoebaNames, row.firstLaunch, row.numberOfLaunches,
              row.numberOfUniqueDayLaunches, row.version, row.created},
             &rows) ||
        rows.empty() || rows[0].empty() || !rows[0][0])
        return std::nullopt;
    try {
        return std::stoll(*rows[0][0]);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::vector<GifShareRow>> BackendStore::GifShares(const std::string& player) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT share_id, amoeba_names, first_launch, launches, unique_day_launches, share_version, "
             "created "
             "FROM gif_shares WHERE player_id = $1 ORDER BY share_id",
             {player}, &rows))
        return std::nullopt;
    // The index is the column's place in the SELECT list, so that list and the reads below must
    // change together. A NULL or absent column becomes empty text, which number then turns into 0.
    auto text = [](const SqlRow& r, size_t i) { return i < r.size() && r[i] ? *r[i] : std::string(); };
    auto number = [&](const SqlRow& r, size_t i) {
        try {
            const std::string t = text(r, i);
            return t.empty() ? int64_t(0) : int64_t(std::stoll(t));
        } catch (...) {
            return int64_t(0);
        }
    };
    std::vector<GifShareRow> shares;
    for (const SqlRow& r : rows) {
        GifShareRow share;
        share.id = number(r, 0);
        share.player = player;
        share.amoebaNames = text(r, 1);
        share.firstLaunch = text(r, 2);
        share.numberOfLaunches = number(r, 3);
        share.numberOfUniqueDayLaunches = number(r, 4);
        share.version = number(r, 5);
        share.created = number(r, 6);
        shares.push_back(std::move(share));
    }
    return shares;
}

}  // namespace backend
