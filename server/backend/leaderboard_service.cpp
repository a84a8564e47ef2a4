#include "backend/leaderboard_service.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "backend/event_reply.h"

namespace backend {

using Json = nlohmann::json;

namespace {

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

// The fields of a line, separated by `by`.
std::vector<std::string> Split(const std::string& line, char by) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t at; (at = line.find(by, start)) != std::string::npos; start = at + 1)
        fields.push_back(line.substr(start, at - start));
    fields.push_back(line.substr(start));
    return fields;
}

// The rows of a text of rules in their order.
std::vector<std::pair<std::string, MiniGameScoreRule>> RuleRows(const std::string& text) {
    std::vector<std::pair<std::string, MiniGameScoreRule>> rows;
    std::istringstream table(text);
    std::string line;
    std::getline(table, line);  // the header
    while (std::getline(table, line)) {
        const std::vector<std::string> fields = Split(line, '\t');
        if (fields.size() != 6) continue;
        const std::vector<std::string> levels = Split(fields[2], ',');
        // Numbers as the build wrote them, in any locale.
        double perSecond = 0, allowance = 0;
        std::from_chars(fields[3].data(), fields[3].data() + fields[3].size(), perSecond);
        std::from_chars(fields[4].data(), fields[4].data() + fields[4].size(), allowance);
        std::vector<std::pair<std::string, int64_t>> coins;
        for (const std::string& item : Split(fields[5], ',')) {
            const size_t equals = item.find('=');
            const std::string key = equals == std::string::npos ? "" : item.substr(0, equals);
            const std::string number = equals == std::string::npos ? item : item.substr(equals + 1);
            int64_t value = 0;
            std::from_chars(number.data(), number.data() + number.size(), value);
            coins.emplace_back(key, value);
        }
        rows.emplace_back(
            fields[0],
            MiniGameScoreRule{
                fields[1], {levels.begin(), levels.end()}, perSecond, allowance, std::move(coins)});
    }
    return rows;
}

}  // namespace

std::map<std::string, MiniGameScoreRule> LeaderboardService::RulesOfTable(const std::string& table) {
    std::map<std::string, MiniGameScoreRule> rules;
    for (auto& [leaderboard, rule] : RuleRows(table)) rules.emplace(leaderboard, std::move(rule));
    return rules;
}

std::vector<std::string> LeaderboardService::CoinReasonsOfTable(const std::string& table) {
    std::vector<std::string> names;
    for (const auto& [leaderboard, rule] : RuleRows(table))
        if (std::find(names.begin(), names.end(), rule.settingsName) == names.end())
            names.push_back(rule.settingsName);
    return names;
}

const std::map<std::string, MiniGameScoreRule>& LeaderboardService::Rules() {
    static const std::map<std::string, MiniGameScoreRule> rules = RulesOfTable(gameScoreRules);
    return rules;
}

const std::vector<std::string>& LeaderboardService::CoinReasons() {
    static const std::vector<std::string> reasons = CoinReasonsOfTable(gameScoreRules);
    return reasons;
}

int64_t LeaderboardService::RoundCoinLimit(const std::string& settingsName, const Json& miniGameSettings) {
    for (const auto& [leaderboard, rule] : Rules())
        if (rule.settingsName == settingsName) return RoundCoinLimit(rule, miniGameSettings);
    return 0;
}

int64_t LeaderboardService::RoundCoinLimit(const MiniGameScoreRule& rule, const Json& miniGameSettings) {
    static const Json none = Json::object();
    auto found =
        miniGameSettings.is_object() ? miniGameSettings.find(rule.settingsName) : miniGameSettings.end();
    const Json& settings = found != miniGameSettings.end() && found->is_object() ? *found : none;
    const int64_t coinValue = SettingOr(settings, "coinValue", 1);
    int64_t maxCoins = 0;
    for (const auto& [key, coins] : rule.roundCoins)
        maxCoins = std::max(maxCoins, key.empty() ? coins : SettingOr(settings, key.c_str(), coins));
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
    const int64_t coinLimit = RoundCoinLimit(rule->second, miniGameSettings);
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
