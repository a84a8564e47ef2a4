#pragma once
// The mini games' leaderboards. Six score events, "Submit" + game + "Score" with "levelID",
// "score", "coins" and "duration", keep each player's best score per leaderboard
// "<game>.levelID.<levelID>" after checking the round against what the game can give: a known
// level, score and coins not below 0, a finite duration of under a day, at most the coins a round
// of the game pays (twice its round's coins x coinValue) and, where the game scores by time, no more
// than that time allows. A refused round answers an error, which the game's durable queue takes as
// delivered, and is not listed.
//
// Two reads (POST, with the session's token):
//   /v1/leaderboard/data     {"leaderboardShortCode", "entryCount", "social", "dontErrorOnNotSocial"}
//                            -> {"data": [{"rank", "userName", "userId", "scriptData": {"score"}}]},
//                            best first; social: the player and the player's friends only
//   /v1/leaderboard/entries  {"leaderboards": [ids], "social"}
//                            -> {"scriptData": {id: {"score", "rank"}}} for each id the player is on

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/backend_store.h"

namespace backend {

struct BackendReply;

// What one game's round may score.
struct MiniGameScoreRule {
    // The game whose member of the mini-game settings holds the coin keys.
    std::string settingsName;
    // The level ids its scenes give their levels.
    std::set<std::string> levels;
    // score <= duration x scorePerSecond + scoreAllowance; no limit when scorePerSecond < 0.
    double scorePerSecond = -1;
    double scoreAllowance = 0;
    // The coins of one round: the largest of these settings' keys, each read with its default (a
    // key left empty is a fixed number of coins).
    std::vector<std::pair<std::string, int64_t>> roundCoins;
};

class LeaderboardService {
public:
    // By leaderboard game id ("StupidFish", "StupidFish2", ...), read from the games' rules.
    static const std::map<std::string, MiniGameScoreRule>& Rules();
    // The mini-game names the games' coin awards give as their reason, each with its settings:
    // the settings names of the rules.
    static const std::vector<std::string>& CoinReasons();
    // The text of the games' score rules, built into the server: a header, then "Leaderboard",
    // "SettingsName", "Levels" (comma-separated), "ScorePerSecond", "ScoreAllowance" and
    // "RoundCoins" (comma-separated keys with their defaults, "maxCoins=200", or fixed numbers) a
    // row.
    static const char* const gameScoreRules;
    // The rules of such a text, by leaderboard game id; a row of other columns counts not.
    static std::map<std::string, MiniGameScoreRule> RulesOfTable(const std::string& table);
    // Their settings names, each once, in the order of the rows.
    static std::vector<std::string> CoinReasonsOfTable(const std::string& table);
    // The most coins one round of the game (by its settings name) may pay: twice its round's coins x
    // coinValue, from its member of the mini-game settings or the defaults of its rules; none for a
    // game without rules.
    static int64_t RoundCoinLimit(const std::string& settingsName, const nlohmann::json& miniGameSettings);
    static int64_t RoundCoinLimit(const MiniGameScoreRule& rule, const nlohmann::json& miniGameSettings);
    // Rows shown at most by one read.
    static constexpr int maxEntryCount = 100;

    using Log = std::function<void(const std::string&)>;
    // The score events; nothing when the key is none of them.
    static std::optional<BackendReply> Submit(BackendStore& store, const nlohmann::json& miniGameSettings,
                                              const std::string& player, const std::string& eventKey,
                                              const nlohmann::json& request, int64_t now, const Log& log);
    // `among`: the players of a friends-only read (the player included); none for all players.
    static BackendReply Data(BackendStore& store, const std::string& player, const nlohmann::json& request,
                             const std::optional<std::set<std::string>>& among);
    static BackendReply Entries(BackendStore& store, const std::string& player, const nlohmann::json& request,
                                const std::optional<std::set<std::string>>& among);
};

}  // namespace backend
