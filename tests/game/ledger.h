#pragma once
// The game's own backend database in a run's data folder, read and set as the whole-game tests
// check purchases and give the player's account its coins.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/sql_database.h"
#include "game_run/game_run.h"

namespace game_run {

struct Ledger {
    explicit Ledger(const std::string& dataFolder) {
        std::string error;
        db = backend::SqlDatabase::OpenSqlite(dataFolder + "/backend.sqlite", error);
        EXPECT_TRUE(db) << error;
    }
    std::vector<backend::SqlRow> Rows(const std::string& sql) {
        std::vector<backend::SqlRow> rows;
        std::string error;
        EXPECT_TRUE(db && db->Exec(sql, {}, &rows, error)) << error;
        return rows;
    }
    // The first column of each row, empty for a null.
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> values;
        for (const auto& row : Rows(sql)) values.push_back(!row.empty() && row[0] ? *row[0] : std::string());
        return values;
    }
    // The player's account holds exactly these coins, as earning them would leave it.
    void GiveCoins(int64_t coins) { Rows("UPDATE players SET coins = " + std::to_string(coins)); }
    std::unique_ptr<backend::SqlDatabase> db;
};

// The start of a player who has been through the first pond and earned `coins`: the game played
// to the first pond's end, quit, the coins set on the account and the game started again on the
// same data folder, on its home screen. False when the first pond did not play to its end.
inline bool StartAfterFirstPondWithCoins(GameRun& run, int64_t coins) {
    return run.StartAfterFirstPond([&] { Ledger(run.dataFolder()).GiveCoins(coins); });
}

}  // namespace game_run
