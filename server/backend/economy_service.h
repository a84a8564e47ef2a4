#pragma once
// The backend's economy: the coin balance, free coins, points with their levels and badges, and the
// playground coin settings. Points are counted here from the game's score entries by the points of
// each score id; every level whose threshold the points reach gives the player one badge, whose
// coins are credited once. Free coins are credited for known reasons only, each award within its
// reason's ceiling and every player within a daily ceiling; what lies beyond is logged and not
// credited, and the reply's balance is what was credited, so the game's figure settles.
//
// The settings file's server-side keys (read here and not answered to the game):
//   "startingBalance": n                     coins of a new player
//   "pointsPerScore": {"<score id>": points}  points per unit of each score id
//   "levels": [{"title", "icon", "coins", "threshold"}]  ascending thresholds; level n is entry n
//   "freeCoins": {"ceilings": {"<reason>": n}, "daily": n, "alienGiftsPerDay": n,
//                 "unauthenticatedBatch": n, "unauthenticatedPointsBatch": n,
//                 "unauthenticatedDaily": n}
// "playgroundCoinsSettings" stays with the general settings the game reads; a file without it
// answers the defaults below. (The store's catalogue keys sit beside these.)

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace backend {

class BackendStore;
struct BackendReply;

struct LevelRow {
    std::string title;
    std::string icon;
    int64_t coins = 0;
    int64_t threshold = 0;  // points from which the level is reached
};

struct EconomySettings {
    int64_t startingBalance = 250;
    std::map<std::string, double> pointsPerScore = DefaultPointsPerScore();
    std::vector<LevelRow> levels = DefaultLevels();
    // Free coins: the most one award of a reason may credit, and the most a player gets a day.
    // The mini games' id names join the four reasons of the defaults through the settings file.
    std::map<std::string, int64_t> freeCoinsCeilings = DefaultFreeCoinsCeilings();
    int64_t dailyFreeCoins = 20000;
    // The most a reason may credit a player a day, where it has its own limit: the mini games,
    // whose round ceilings are what a round of the game pays, may credit this many rounds' worth.
    std::map<std::string, int64_t> dailyFreeCoinsByReason;
    static constexpr int64_t miniGameRoundsPerDay = 20;
    // The alien ship's gifts ("Alien Gift"): each at most the largest "awardCoinsMax" of the daily
    // alien's visit kinds in the bonus settings, and this many a day: the schedule sends each of
    // the game's two enclosures one visit a day at most.
    int64_t alienGiftsPerDay = 2;
    // The bonus settings by bonus id (the backend's own): a "BonusPachinko" award is paid once per
    // issued prize table, of a value in it (bonus_prize_awards.h).
    nlohmann::json bonusSettings = nlohmann::json::object();
    // The offline batch ("UnauthenticatedData"): the most coins and points one batch and one day
    // may credit.
    int64_t unauthenticatedBatchCoins = 5000;
    int64_t unauthenticatedBatchPoints = 1000000;
    int64_t unauthenticatedDailyCoins = 20000;
    // The most points one "AddScore" may count.
    int64_t maxPointsPerUpload = 100000;
    static constexpr int64_t maximumCoins = 2147483647;

    static std::map<std::string, double> DefaultPointsPerScore();
    static std::vector<LevelRow> DefaultLevels();
    static std::map<std::string, int64_t> DefaultFreeCoinsCeilings();
    static nlohmann::json DefaultPlaygroundCoinsSettings();

    // Takes this object's keys out of the settings file's object; false with `error` when one is
    // malformed.
    bool Load(nlohmann::json& file, std::string& error);
    // The most one "Playground Coin" award may credit: the coin value of the general settings.
    static int64_t PlaygroundCoinValue(const nlohmann::json& generalSettings);
};

// The economy's events; each runs under the service's lease of a store connection.
class EconomyService {
public:
    using Log = std::function<void(const std::string&)>;
    EconomyService(const EconomySettings& settings, const nlohmann::json& generalSettings, Log log);

    // The economy's events, each reached from the service's table of events by its own key:
    // "FreeCoins", "AddScore", "GetUserBadges", "MarkLevelsNotified" and "AccountDetails".
    BackendReply FreeCoins(BackendStore& store, const std::string& player, const nlohmann::json& request,
                           int64_t now);
    BackendReply AddScore(BackendStore& store, const std::string& player, const nlohmann::json& request,
                          int64_t now);
    BackendReply UserBadges(BackendStore& store, const std::string& player, const nlohmann::json& request);
    BackendReply MarkLevelsNotified(BackendStore& store, const std::string& player,
                                    const nlohmann::json& request);
    BackendReply AccountDetails(BackendStore& store, const std::string& player);

    // The coins a new player starts with (none when the setting is 0 or less).
    int64_t StartingBalance() const { return std::max<int64_t>(0, settings_.startingBalance); }
    // The badges the points reach that the player lacks, awarded with their coins; the number awarded.
    std::optional<int> AwardLevels(BackendStore& store, const std::string& player, int64_t now);
    // The ceiling of one award with this reason (0: the reason is unknown).
    int64_t FreeCoinsCeiling(const std::string& reason) const;
    // A badge as the game reads it ("LevelTitle", "Coins", "IconName", "LevelNo", "Percent",
    // "Date", "Notified"); `awarded` is seconds since the epoch or nothing for the next badge.
    nlohmann::json BadgeObject(int64_t level, std::optional<int64_t> awarded, bool notified,
                               int64_t points) const;
    // The player's highest badge as a badge object, or null.
    nlohmann::json LatestBadge(BackendStore& store, const std::string& player);

    static int64_t Day(int64_t now) { return now / 86400; }

private:
    // Refuses a "BonusPachinko" award that no issued, unpaid prize table holds; an error reply, or
    // nothing when the award may be credited. Inside the caller's transaction.
    std::optional<BackendReply> CheckBonusPachinkoAward(BackendStore& store, const std::string& player,
                                                        int64_t coins);
    // Refuses an "Alien Gift" beyond the day's number of visits and counts the one let through;
    // inside the caller's transaction.
    std::optional<BackendReply> CheckAlienGiftAward(BackendStore& store, const std::string& player,
                                                    int64_t day);
    // The most one alien gift may credit: the largest "awardCoinsMax" of the daily alien's visit
    // kinds (0 when the bonus settings name none).
    int64_t AlienGiftCeiling() const;
    nlohmann::json NextBadge(BackendStore& store, const std::string& player, int64_t points);

    const EconomySettings& settings_;
    const nlohmann::json& generalSettings_;
    Log log_;
};

}  // namespace backend
