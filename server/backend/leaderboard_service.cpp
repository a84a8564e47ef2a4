#include "backend/leaderboard_service.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "backend/event_reply.h"

namespace backend {

using Json = nlohmann::json;

namespace {

const std::set<std::string> kLevels = {"easy", "medium", "hard", "expert"};
// Veri vad Uveduz has a fifth level, one for each of its figures.
const std::set<std::string> kFigureLevels = {"easy", "medium", "hard", "expert", "master"};

// A round's length: the game writes it as decimal text; a number is taken too.
std::optional<double> DurationOf(const Json& request) {
    auto found = request.find("duration");
    if (found == request.end()) return std::nullopt;
    if (found->is_number()) return found->get<double>();
    if (!found->is_string()) return std::nullopt;
    const std::string text = found->get<std::string>();
    if (text.empty() || text.size() > 64) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

int64_t SettingOr(const Json& settings, const char* key, int64_t fallback) {
    return std::max<int64_t>(0, IntOf(settings, key).value_or(fallback));
}

int64_t Rank(BackendStore& store, const std::string& leaderboard, const BackendStore::LeaderboardRow& row,
             const std::optional<std::vector<BackendStore::LeaderboardRow>>& among) {
    if (!among) {
        auto ahead = store.ScoresAhead(leaderboard, row);
        return ahead ? *ahead + 1 : -1;
    }
    int64_t ahead = 0;
    for (const auto& other : *among)
        if (other.score > row.score ||
            (other.score == row.score &&
             (other.updated < row.updated || (other.updated == row.updated && other.player < row.player))))
            ++ahead;
    return ahead + 1;
}

// The friends-only rows of one leaderboard, best first.
std::optional<std::vector<BackendStore::LeaderboardRow>> AmongRows(BackendStore& store,
                                                                   const std::string& leaderboard,
                                                                   const std::set<std::string>& players) {
    std::vector<BackendStore::LeaderboardRow> rows;
    for (const std::string& id : players) {
        auto found = store.PlayerScore(leaderboard, id);
        if (!found) return std::nullopt;
        rows.insert(rows.end(), found->begin(), found->end());
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.updated != b.updated) return a.updated < b.updated;
        return a.player < b.player;
    });
    return rows;
}

}  // namespace

namespace {

// Doduvavere scores the points of the items destroyed, and its schedules make at most about 32
// points of items a second (level 0 at full pace: a grid of 18 every 1.5 s and an animal every
// 0.15 s, a mega snail of 3 among each five) and about 60 before the round's first second (the
// schedules' head start); a laser destroys only items already made.
MiniGameScoreRule DoduvavereRule() {
    return {"Doduvavere", kLevels, 40, 60};
}

// Zorev Oderudidu scores a point per item captured, and its largest field holds 30 items: a round
// scores at most that, however long it ran.
MiniGameScoreRule AlienOrganizerRule() {
    return {"AlienOrganizer", kLevels, 0, 30};
}

// Dovora Rarezava scores a point per insect squashed, and every squash takes a tap: a round scores
// at most 10 taps a second of its length, and 2 more for a tap on two insects lying on each other.
MiniGameScoreRule InsectSquasherRule() {
    return {"InsectSquasher", kLevels, 10, 2};
}

}  // namespace

const std::map<std::string, MiniGameScoreRule>& LeaderboardService::Rules() {
    // Vevidi Zaru scores a point for each two seconds survived. Veri vad Uveduz scores a point per
    // 300 units of height, and its figure climbs at most 100 units a second: a point per three
    // seconds, taken as one per two, and three for the view's start above the figure.
    static const std::map<std::string, MiniGameScoreRule> rules = {
        {"AlienOrganizer", AlienOrganizerRule()},
        {"VeriVadUveduz", {"VeriVadUveduz", kFigureLevels, 0.5, 3}},
        {"InsectSquasher", InsectSquasherRule()},
        {"StupidFish", {"StupidFish", kLevels, 0.5, 1}},
        {"StupidFish2", {"StupidFish", kLevels, 0.5, 1}},
        {"Doduvavere", DoduvavereRule()},
    };
    return rules;
}

const std::vector<std::string>& LeaderboardService::CoinReasons() {
    static const std::vector<std::string> reasons = {"StupidFish", "VeriVadUveduz", "InsectSquasher",
                                                     "AlienOrganizer", "Doduvavere"};
    return reasons;
}

int64_t LeaderboardService::RoundCoinLimit(const std::string& settingsName, const Json& miniGameSettings) {
    static const Json none = Json::object();
    auto found = miniGameSettings.is_object() ? miniGameSettings.find(settingsName) : miniGameSettings.end();
    const Json& settings = found != miniGameSettings.end() && found->is_object() ? *found : none;
    const int64_t coinValue = SettingOr(settings, "coinValue", 1);
    int64_t maxCoins = 0;
    if (settingsName == "AlienOrganizer") {
        // Its fields hold a number of coins each; the tutorial's is never sent.
        maxCoins = std::max({SettingOr(settings, "level0Coins", 60), SettingOr(settings, "level1Coins", 70),
                             SettingOr(settings, "level2Coins", 30), int64_t(30)});
    } else {
        maxCoins = SettingOr(settings, "maxCoins", settingsName == "VeriVadUveduz" ? 100 : 200);
    }
    // Kept far from overflow: the settings may hold any number.
    maxCoins = std::min<int64_t>(maxCoins, 1000000);
    return 2 * maxCoins * std::min<int64_t>(coinValue, 1000000);
}

std::optional<BackendReply> LeaderboardService::Submit(BackendStore& store, const Json& miniGameSettings,
                                                       const std::string& player, const std::string& eventKey,
                                                       const Json& request, int64_t now, const Log& log) {
    const std::string prefix = "Submit", suffix = "Score";
    if (eventKey.size() <= prefix.size() + suffix.size() || eventKey.rfind(prefix, 0) != 0 ||
        eventKey.compare(eventKey.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    const std::string game = eventKey.substr(prefix.size(), eventKey.size() - prefix.size() - suffix.size());
    auto rule = Rules().find(game);
    if (rule == Rules().end()) return std::nullopt;

    auto refuse = [&](const char* field, const std::string& why) {
        log(eventKey + ": refused a round of " + player + ": " + why);
        return EventError(field, "INVALID");
    };
    const std::string level = StringOf(request, "levelID");
    if (!rule->second.levels.count(level)) return refuse("levelID", "the level \"" + level + "\" is unknown");
    auto score = IntOf(request, "score");
    if (!score || *score < 0) return refuse("score", "the score is not a whole number of 0 or more");
    auto coins = IntOf(request, "coins");
    if (!coins || *coins < 0) return refuse("coins", "the coins are not a whole number of 0 or more");
    auto duration = DurationOf(request);
    if (!duration || !std::isfinite(*duration) || *duration < 0 || *duration >= 86400)
        return refuse("duration", "the round's length is not a time of under a day");
    const int64_t coinLimit = RoundCoinLimit(rule->second.settingsName, miniGameSettings);
    if (*coins > coinLimit)
        return refuse("coins",
                      std::to_string(*coins) + " coins lie above a round's " + std::to_string(coinLimit));
    if (rule->second.scorePerSecond >= 0 &&
        double(*score) > *duration * rule->second.scorePerSecond + rule->second.scoreAllowance)
        return refuse("score",
                      "the score " + std::to_string(*score) + " lies above what the round's time allows");

    const std::string leaderboard = game + ".levelID." + level;
    const std::string requestId = StringOf(request, "requestId");
    if (!store.Begin()) return EventError("server", "UNAVAILABLE");
    bool apply = true;
    if (!requestId.empty()) {
        auto fresh = store.MarkRequestApplied(player, requestId, now);
        if (!fresh) {
            store.Rollback();
            return EventError("server", "UNAVAILABLE");
        }
        apply = *fresh;
    }
    if ((apply && !store.SubmitBestScore(player, leaderboard, *score, now)) || !store.Commit()) {
        store.Rollback();
        return EventError("server", "UPDATE_FAILED");
    }
    auto best = store.PlayerScore(leaderboard, player);
    Json data = {{"leaderboardID", leaderboard}};
    if (best && !best->empty()) data["score"] = best->front().score;
    return Script(std::move(data));
}

BackendReply LeaderboardService::Data(BackendStore& store, const std::string& player, const Json& request,
                                      const std::optional<std::set<std::string>>& among) {
    (void)player;
    const std::string leaderboard = StringOf(request, "leaderboardShortCode");
    if (leaderboard.empty() || leaderboard.size() > 256) return EventError("leaderboardShortCode", "INVALID");
    const int count =
        int(std::clamp<int64_t>(IntOf(request, "entryCount").value_or(maxEntryCount), 1, maxEntryCount));
    std::optional<std::vector<BackendStore::LeaderboardRow>> rows =
        among ? AmongRows(store, leaderboard, *among) : store.TopScores(leaderboard, count);
    if (!rows) return EventError("server", "UNAVAILABLE");
    if (int(rows->size()) > count) rows->resize(size_t(count));
    Json list = Json::array();
    int64_t rank = 0;
    for (const auto& row : *rows)
        list.push_back({{"rank", ++rank},
                        {"userName", row.displayName},
                        {"userId", row.player},
                        {"scriptData", {{"score", row.score}}}});
    BackendReply reply;
    reply.body = {{"data", std::move(list)}};
    return reply;
}

BackendReply LeaderboardService::Entries(BackendStore& store, const std::string& player, const Json& request,
                                         const std::optional<std::set<std::string>>& among) {
    auto ids = request.find("leaderboards");
    if (ids == request.end() || !ids->is_array() || ids->size() > size_t(maxEntryCount))
        return EventError("leaderboards", "INVALID");
    Json data = Json::object();
    for (const Json& id : *ids) {
        if (!id.is_string() || id.get<std::string>().size() > 256)
            return EventError("leaderboards", "INVALID");
        const std::string leaderboard = id.get<std::string>();
        auto mine = store.PlayerScore(leaderboard, player);
        if (!mine) return EventError("server", "UNAVAILABLE");
        if (mine->empty()) continue;
        std::optional<std::vector<BackendStore::LeaderboardRow>> rows;
        if (among) {
            rows = AmongRows(store, leaderboard, *among);
            if (!rows) return EventError("server", "UNAVAILABLE");
        }
        const int64_t rank = Rank(store, leaderboard, mine->front(), rows);
        if (rank < 1) return EventError("server", "UNAVAILABLE");
        data[leaderboard] = {{"score", mine->front().score}, {"rank", rank}};
    }
    return Script(std::move(data));
}

}  // namespace backend
