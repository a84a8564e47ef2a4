// The mini games' best scores: one row per leaderboard and player.

#include "backend/backend_store.h"

namespace backend {

namespace {

// Keeps each player's best score on a leaderboard and ranks the players by it. SubmitBestScore
// decides in the database whether a score counts, TopScores and PlayerScore return rows of one
// shape through Rows, and ScoresAhead takes such a row and counts those that beat it. TopScores
// and ScoresAhead must keep the same order (higher score, then earlier time, then smaller player
// id), or a player's rank and place in the list would disagree.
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

// Columns are taken by position, so a SELECT read through here must give player id, display name,
// score and time in that order.
std::vector<BackendStore::LeaderboardRow> Rows(const std::vector<SqlRow>& rows) {
    std::vector<BackendStore::LeaderboardRow> out;
    for (const SqlRow& row : rows)
        out.push_back({Text(row, 0), Text(row, 1), Number(row, 2), Number(row, 3)});
    return out;
}

}  // namespace

std::optional<bool> BackendStore::SubmitBestScore(const std::string& player, const std::string& leaderboard,
                                                  int64_t score, int64_t now) {
    std::vector<SqlRow> rows;
    if (!Run(
            "INSERT INTO leaderboard_scores (leaderboard, player_id, score, updated) VALUES ($1, $2, $3, $4) "
            "ON CONFLICT (leaderboard, player_id) DO UPDATE SET score = excluded.score, updated = "
            "excluded.updated WHERE excluded.score > leaderboard_scores.score RETURNING score",
            {leaderboard, player, score, now}, &rows))
        return std::nullopt;
    // RETURNING yields a row only if one was inserted or raised: over a stored 50, a 60 gives
    // true, while a second 50 gives false and keeps the old time, and with it the player's place
    // among ties.
    return !rows.empty();
}

std::optional<std::vector<BackendStore::LeaderboardRow>> BackendStore::TopScores(
    const std::string& leaderboard, int limit) {
    std::vector<SqlRow> rows;
    if (!Run(
            "SELECT s.player_id, p.display_name, s.score, s.updated FROM leaderboard_scores s JOIN players p "
            "ON p.id = s.player_id WHERE s.leaderboard = $1 ORDER BY s.score DESC, s.updated, s.player_id "
            "LIMIT $2",
            {leaderboard, int64_t(limit)}, &rows))
        return std::nullopt;
    return Rows(rows);
}

std::optional<std::vector<BackendStore::LeaderboardRow>> BackendStore::PlayerScore(
    const std::string& leaderboard, const std::string& player) {
    std::vector<SqlRow> rows;
    if (!Run(
            "SELECT s.player_id, p.display_name, s.score, s.updated FROM leaderboard_scores s JOIN players p "
            "ON p.id = s.player_id WHERE s.leaderboard = $1 AND s.player_id = $2",
            {leaderboard, player}, &rows))
        return std::nullopt;
    return Rows(rows);
}

// The comparisons are strict, so the row itself is not counted: with scores 90, 80 and 80, the
// later 80 has 2 ahead.
std::optional<int64_t> BackendStore::ScoresAhead(const std::string& leaderboard, const LeaderboardRow& row) {
    std::vector<SqlRow> rows;
    if (!Run("SELECT COUNT(*) FROM leaderboard_scores WHERE leaderboard = $1 AND (score > $2 OR (score = $2 "
             "AND (updated < $3 OR (updated = $3 AND player_id < $4))))",
             {leaderboard, row.score, row.updated, row.player}, &rows) ||
        rows.empty())
        return std::nullopt;
    return Number(rows[0], 0);
}

}  // namespace backend
