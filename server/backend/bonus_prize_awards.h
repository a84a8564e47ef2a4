#pragma once
// The prize tables of the bonus games (a table is a bonus settings object with a "slots" list of
// {"coins", "color"} entries) and the awards paid from them. The backend issues a bonus's table
// once per player and occurrence: asking again for an occurrence answers the same table without
// issuing another. Each issued table pays one award, and only of a value the table holds, so a
// game that reports more coins, or a second award for one table, is refused.
//
// The counts live among the player's counters: "bonusissued:<id>:<occurrence>" (1 once issued),
// "bonusissued:<id>" (the tables issued) and "bonusawarded:<id>" (the awards paid).

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace backend {

class BackendStore;

struct BonusPrizeAwards {
    // The bonus whose awards come as free coins with the reason "BonusPachinko".
    static constexpr const char* pachinkoBonusId = "bonuspachinko";

    // True when the bonus settings object is a prize table (it has a "slots" list).
    static bool IsPrizeTable(const nlohmann::json& settings);
    // Whether the table holds an entry of exactly that many coins.
    static bool TableHolds(const nlohmann::json& settings, int64_t coins);

    // Counts the table as issued to the player for the occurrence, once (inside the caller's
    // transaction); nothing on a store failure.
    static std::optional<bool> Issue(BackendStore& store, const std::string& player,
                                     const std::string& bonusId, int64_t occurrence);
    // Takes one award of `coins` from the player's issued tables of the bonus (inside the
    // caller's transaction): true when a table was left unpaid and holds the value; nothing on a
    // store failure.
    static std::optional<bool> Claim(BackendStore& store, const std::string& player,
                                     const std::string& bonusId, const nlohmann::json& settings,
                                     int64_t coins);
};

}  // namespace backend
