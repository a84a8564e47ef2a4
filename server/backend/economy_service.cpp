/*
 * Moves coins, points and level badges for a player, within limits read from the settings.
 * EconomySettings::Load checks the settings file and takes out the sections it has read. FreeCoins
 * and AddScore each open one store transaction, make all their changes in it and roll back on
 * failure, then read the balance after the commit. The helpers that check prizes and gifts or
 * award levels write through the same store without committing, so they belong inside the caller's
 * transaction. Badges are tied to levels by number, which is the position in the level list
 * counted from 1.
 */
#include "backend/economy_service.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <set>

#include "backend/backend_service.h"
#include "backend/backend_service_parts.h"
#include "backend/backend_store.h"
#include "backend/bonus_prize_awards.h"
#include "backend/event_reply.h"

namespace backend {

namespace {

using Json = nlohmann::json;

using service_parts::UtcText;

// The level numbers of a "1,2,3" list; parts that are not numbers are skipped.
std::set<int64_t> LevelList(const std::string& text) {
    std::set<int64_t> levels;
    size_t start = 0;
    // The loop also runs with start equal to the text's size, which handles an empty last part;
    // the next start lies past the end and stops it. At most 1000 different levels are collected,
    // which bounds the work a request can ask for.
    while (start <= text.size() && levels.size() < 1000) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string part = text.substr(start, comma - start);
        start = comma + 1;
        // Nine digits at most keep std::stoll within range, so it cannot throw on a client's text.
        // "12,x,,7" gives 7 and 12.
        if (part.empty() || part.size() > 9 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        levels.insert(std::stoll(part));
    }
    return levels;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Settings

std::map<std::string, double> EconomySettings::DefaultPointsPerScore() {
    // Points for one unit of each score id; AddScore multiplies them by the entry's multiplier. An
    // id without a rate earns nothing.
    return {{"dailyenclosure", 25}, {"alien", 20},     {"bonusgame", 1},   {"amoeba", 1},
            {"collectcoin", 2},     {"collectpoo", 5}, {"squashinsect", 3}};
}

// Each row is title, icon, coins and threshold. The position is the level number stored with a
// player's badge, so moving or inserting a row changes what badges already held stand for.
// Thresholds must rise, because AwardLevels stops at the first one not reached.
std::vector<LevelRow> EconomySettings::DefaultLevels() {
    return {{"Pond Visitor", "Pond", 25, 100},
            {"Amoeba Sitter", "Droplet", 50, 500},
            {"Amoeba Keeper", "Bubble", 75, 1500},
            {"Puddle Tender", "Puddle", 100, 3000},
            {"Cell Carer", "Cell", 125, 5000},
            {"Blob Buddy", "Blob", 150, 8000},
            {"Goo Guardian", "Goo", 175, 12000},
            {"Slime Scholar", "Slime", 200, 17000},
            {"Protist Pal", "Protist", 250, 23000},
            {"Membrane Master", "Membrane", 300, 30000},
            {"Nucleus Nurturer", "Nucleus", 350, 40000},
            {"Mitochondria Minder", "Mitochondria", 400, 52000},
            {"Cytoplasm Captain", "Cytoplasm", 450, 66000},
            {"Flagella Friend", "Flagella", 500, 82000},
            {"Colony Champion", "Colony", 600, 100000},
            {"Microscope Marvel", "Microscope", 700, 125000},
            {"Petri Professor", "Petri", 800, 155000},
            {"Biome Baron", "Biome", 900, 190000},
            {"Amoeba Admiral", "Admiral", 1000, 230000},
            {"Amoeba Legend", "Legend", 1500, 300000}};
}

std::map<std::string, int64_t> EconomySettings::DefaultFreeCoinsCeilings() {
    // A playground coin's ceiling is the coin value of the general settings (see FreeCoinsCeiling).
    return {{"Playground Coin", 0}, {"Alien Gift", 500}, {"BonusPachinko", 1000}, {"RewardedVideo", 100}};
}

Json EconomySettings::DefaultPlaygroundCoinsSettings() {
    return {{"coinValue", 5}, {"coinPeriod", 40}, {"coin3Period", 60}};
}

int64_t EconomySettings::PlaygroundCoinValue(const Json& generalSettings) {
    auto found = generalSettings.find("playgroundCoinsSettings");
    if (found != generalSettings.end())
        if (auto value = IntOf(*found, "coinValue")) return std::max<int64_t>(0, *value);
    // Used when the section or a whole-number "coinValue" is missing. The result is dereferenced
    // without a check, so the default settings must keep a "coinValue".
    return *IntOf(DefaultPlaygroundCoinsSettings(), "coinValue");
}

// Each section that is found is checked, applied and erased from the file; a missing one leaves
// the current values. On failure the sections before the bad one have already been applied and
// erased, so neither the settings nor the file is as it was before the call.
bool EconomySettings::Load(Json& file, std::string& error) {
    if (auto found = file.find("startingBalance"); found != file.end()) {
        auto value = IntOf(file, "startingBalance");
        if (!value || *value < 0 || *value > maximumCoins) {
            error = "\"startingBalance\" is not a number of coins";
            return false;
        }
        startingBalance = *value;
        file.erase(found);
    }
    if (auto found = file.find("pointsPerScore"); found != file.end()) {
        if (!found->is_object()) {
            error = "\"pointsPerScore\" is not an object";
            return false;
        }
        // The file's list replaces the rates as a whole. A file that names only "amoeba" leaves
        // every other score id without points.
        pointsPerScore.clear();
        for (const auto& [id, points] : found->items()) {
            if (!points.is_number() || points.get<double>() < 0) {
                error = "\"pointsPerScore\" has a value that is not a number of points: " + id;
                return false;
            }
            pointsPerScore[id] = points.get<double>();
        }
        file.erase(found);
    }
    if (auto found = file.find("levels"); found != file.end()) {
        if (!found->is_array()) {
            error = "\"levels\" is not a list";
            return false;
        }
        std::vector<LevelRow> rows;
        for (const Json& level : *found) {
            // A missing number is read as -1, which the check below refuses together with real
            // negative values.
            LevelRow row{StringOf(level, "title"), StringOf(level, "icon"),
                         IntOf(level, "coins").value_or(-1), IntOf(level, "threshold").value_or(-1)};
            // Thresholds must rise strictly: 100 followed by 100 is refused, as the second level
            // would have no span of its own.
            if (row.title.empty() || row.icon.empty() || row.coins < 0 || row.threshold < 0 ||
                (!rows.empty() && row.threshold <= rows.back().threshold)) {
                error = "\"levels\" needs a title, an icon, coins and rising thresholds in every entry";
                return false;
            }
            rows.push_back(row);
        }
        // The rows are gathered apart and moved in at the end, so a bad entry leaves the current
        // levels untouched.
        levels = std::move(rows);
        file.erase(found);
    }
    if (auto found = file.find("freeCoins"); found != file.end()) {
        // Ceilings are merged into the defaults, unlike the rates and levels: reasons the file
        // does not name keep theirs. A value that is not a whole number, or is negative, becomes
        // 0, and FreeCoins refuses a map ceiling of 0 as an unknown reason.
        if (auto ceilings = found->find("ceilings"); found->is_object() && ceilings != found->end()) {
            if (!ceilings->is_object()) {
                error = "\"freeCoins\" has \"ceilings\" that are not an object";
                return false;
            }
            for (const auto& [reason, value] : ceilings->items())
                freeCoinsCeilings[reason] =
                    value.is_number_integer() ? std::max<int64_t>(0, value.get<int64_t>()) : 0;
        }
        dailyFreeCoins = IntOf(*found, "daily").value_or(dailyFreeCoins);
        alienGiftsPerDay = std::max<int64_t>(0, IntOf(*found, "alienGiftsPerDay").value_or(alienGiftsPerDay));
        unauthenticatedBatchCoins = IntOf(*found, "unauthenticatedBatch").value_or(unauthenticatedBatchCoins);
        unauthenticatedBatchPoints =
            IntOf(*found, "unauthenticatedPointsBatch").value_or(unauthenticatedBatchPoints);
        unauthenticatedDailyCoins = IntOf(*found, "unauthenticatedDaily").value_or(unauthenticatedDailyCoins);
        file.erase(found);
    }
    if (!file.contains("playgroundCoinsSettings"))
        file["playgroundCoinsSettings"] = DefaultPlaygroundCoinsSettings();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Events

EconomyService::EconomyService(const EconomySettings& settings, const Json& generalSettings, Log log)
    : settings_(settings), generalSettings_(generalSettings), log_(std::move(log)) {}

// The most coins one request may be credited for the reason; 0 means the reason is not accepted.
// Playground coins are answered from the general settings before the map is read, so their entry
// of 0 in the map does not close them.
int64_t EconomyService::FreeCoinsCeiling(const std::string& reason) const {
    if (reason == "Playground Coin") return EconomySettings::PlaygroundCoinValue(generalSettings_);
    // The visits' own largest award comes first. The ceiling in the map is used only when no visit
    // names an award above 0.
    if (reason == "Alien Gift")
        if (const int64_t visitCeiling = AlienGiftCeiling(); visitCeiling > 0) return visitCeiling;
    auto found = settings_.freeCoinsCeilings.find(reason);
    return found == settings_.freeCoinsCeilings.end() ? 0 : found->second;
}

BackendReply EconomyService::FreeCoins(BackendStore& store, const std::string& player, const Json& request,
                                       int64_t now) {
    const std::string reason = StringOf(request, "Reason");
    auto coins = IntOf(request, "NumberOfCoins");
    if (!coins || *coins <= 0) return EventError("NumberOfCoins", "INVALID");
    const int64_t ceiling = FreeCoinsCeiling(reason);
    if (ceiling <= 0) {
        log_("FreeCoins: refused " + std::to_string(*coins) + " coins for an unknown reason from " + player);
        return EventError("Reason", "UNKNOWN");
    }
    if (!store.Begin()) return EventError("server", "UNAVAILABLE");
    // The day's coins so far, the prizes left and the gifts given are read and then written: the
    // player's row is held until the commit, so that requests sent together are counted in turn.
    if (!store.LockPlayers({player})) {
        store.Rollback();
        return EventError("server", "UNAVAILABLE");
    }
    if (reason == "BonusPachinko") {
        // The claim raises the paid count inside this transaction. If a later step fails, the
        // rollback gives the prize back along with the coins.
        if (auto refused = CheckBonusPachinkoAward(store, player, *coins)) {
            store.Rollback();
            return *refused;
        }
    }
    const int64_t day = Day(now);
    if (reason == "Alien Gift") {
        if (auto refused = CheckAlienGiftAward(store, player, day)) {
            store.Rollback();
            return *refused;
        }
    }
    auto today = store.DailyCoins(player, day, "free");
    if (!today) {
        store.Rollback();
        return EventError("server", "UNAVAILABLE");
    }
    // The request is trimmed to the smallest limit, not refused. Asking for 60 with a ceiling of
    // 100, on a day with 480 of 500 coins used, allows 20.
    int64_t allowed = std::min({*coins, ceiling, settings_.dailyFreeCoins - *today});
    const std::string reasonKind = "free:" + reason;
    // A reason may have a daily limit of its own, counted under "free:" plus the reason. Its coins
    // count towards the shared "free" total as well, so both limits hold at once.
    auto reasonDaily = settings_.dailyFreeCoinsByReason.find(reason);
    if (reasonDaily != settings_.dailyFreeCoinsByReason.end()) {
        auto reasonToday = store.DailyCoins(player, day, reasonKind);
        if (!reasonToday) {
            store.Rollback();
            return EventError("server", "UNAVAILABLE");
        }
        allowed = std::min(allowed, reasonDaily->second - *reasonToday);
    }
    // What is left of the day can be negative, for instance after the limit was lowered, and must
    // not turn into a charge.
    const int64_t credited = std::max<int64_t>(0, allowed);
    if (credited < *coins)
        log_("FreeCoins: " + std::to_string(*coins - credited) + " of " + std::to_string(*coins) +
             " coins for \"" + reason + "\" from " + player +
             " lie beyond the ceilings and are not credited");
    // The steps run in order and stop at the first failure, so the commit is reached only when
    // every write succeeded. A credit of 0 skips the coin writes but still commits, which keeps
    // the prize claim or gift count made above.
    if ((credited > 0 &&
         (!store.AddDailyCoins(player, day, "free", credited) || !store.AdjustCoins(player, credited) ||
          (reasonDaily != settings_.dailyFreeCoinsByReason.end() &&
           !store.AddDailyCoins(player, day, reasonKind, credited)))) ||
        !store.Commit()) {
        store.Rollback();
        return EventError("server", "UPDATE_FAILED");
    }
    auto row = store.FindPlayer(player);
    return Script({{"NewNumberOfCoins", row ? row->coins : 0}});
}

// No value means the award may go ahead; a reply is the refusal to send. Claim reads two counts
// and then writes one, so this relies on the row lock that FreeCoins takes first.
std::optional<BackendReply> EconomyService::CheckBonusPachinkoAward(BackendStore& store,
                                                                    const std::string& player,
                                                                    int64_t coins) {
    const std::string bonusId = BonusPrizeAwards::pachinkoBonusId;
    // Without settings for the bonus the table is null, which Claim refuses because it is not a
    // prize table.
    const nlohmann::json table =
        settings_.bonusSettings.is_object() && settings_.bonusSettings.contains(bonusId)
            ? settings_.bonusSettings[bonusId]
            : nlohmann::json();
    auto claimed = BonusPrizeAwards::Claim(store, player, bonusId, table, coins);
    if (!claimed) return EventError("server", "UNAVAILABLE");
    if (*claimed) return std::nullopt;
    log_("FreeCoins: refused " + std::to_string(coins) + " \"BonusPachinko\" coins from " + player +
         ": no issued prize table left unpaid holds them");
    return EventError("NumberOfCoins", "NOT_AWARDED");
}

// "settingskeys" names the visits, and each name leads to an object with its "awardCoinsMax".
// Visits of 50, 200 and 120 give 200. Names without a matching object are skipped, and 0 means
// that no ceiling was found.
int64_t EconomyService::AlienGiftCeiling() const {
    const Json& bonuses = settings_.bonusSettings;
    auto alien = bonuses.is_object() ? bonuses.find("dailyalien") : bonuses.end();
    if (alien == bonuses.end() || !alien->is_object()) return 0;
    auto keys = alien->find("settingskeys");
    if (keys == alien->end() || !keys->is_array()) return 0;
    int64_t largest = 0;
    for (const Json& key : *keys) {
        if (!key.is_string()) continue;
        auto visit = alien->find(key.get<std::string>());
        if (visit == alien->end() || !visit->is_object()) continue;
        if (auto most = IntOf(*visit, "awardCoinsMax")) largest = std::max(largest, *most);
    }
    return largest;
}

std::optional<BackendReply> EconomyService::CheckAlienGiftAward(BackendStore& store,
                                                                const std::string& player, int64_t day) {
    // This daily counter holds a number of gifts, not coins. Its "count:" prefix keeps it apart
    // from the "free:" counters of coins.
    static const std::string kind = "count:Alien Gift";
    auto given = store.DailyCoins(player, day, kind);
    if (!given) return EventError("server", "UNAVAILABLE");
    // With 3 gifts a day, counts of 0, 1 and 2 pass and 3 is refused; a setting of 0 refuses every
    // gift.
    if (*given >= settings_.alienGiftsPerDay) {
        log_("FreeCoins: refused an \"Alien Gift\" from " + player + ": the day's " +
             std::to_string(settings_.alienGiftsPerDay) + " visits have given theirs");
        return EventError("NumberOfCoins", "NOT_AWARDED");
    }
    // The gift is counted before its coins are credited; a failure later in FreeCoins rolls both
    // back.
    if (!store.AddDailyCoins(player, day, kind, 1)) return EventError("server", "UPDATE_FAILED");
    return std::nullopt;
}

// Gives the player every level that the points reach and returns how many were new. No value means
// a store failure, perhaps after some badges were added, so the caller must roll back.
std::optional<int> EconomyService::AwardLevels(BackendStore& store, const std::string& player, int64_t now) {
    auto points = store.Points(player);
    if (!points) return std::nullopt;
    int awarded = 0;
    for (size_t i = 0; i < settings_.levels.size(); ++i) {
        const LevelRow& level = settings_.levels[i];
        // Thresholds rise, so no later level can be reached either. With the default levels, 1600
        // points pass 100, 500 and 1500 and stop at 3000; a player with no badges gets levels 1 to
        // 3 and 150 coins.
        if (*points < level.threshold) break;
        auto added = store.AddBadge(player, int64_t(i + 1), now);
        if (!added) return std::nullopt;
        // All reached levels are tried at each call, and those already held end here without
        // paying again.
        if (!*added) continue;
        // One badge per level, so its coins are credited exactly once.
        if (level.coins > 0 && !store.AdjustCoins(player, level.coins)) return std::nullopt;
        ++awarded;
    }
    return awarded;
}

Json EconomyService::BadgeObject(int64_t level, std::optional<int64_t> awarded, bool notified,
                                 int64_t points) const {
    // A stored badge can name a level that the current list no longer has; it becomes null instead
    // of reading past the list.
    if (level < 1 || level > int64_t(settings_.levels.size())) return nullptr;
    const LevelRow& row = settings_.levels[size_t(level - 1)];
    Json badge = {{"LevelTitle", row.title},
                  {"Coins", row.coins},
                  {"IconName", row.icon},
                  {"LevelNo", level},
                  {"Notified", notified}};
    if (awarded) {
        badge["Date"] = UtcText(*awarded);
        badge["Percent"] = 100.0;
    } else {
        // Progress is measured from the previous level's threshold. For default level 3, which
        // runs from 500 to 1500, 750 points give 25 percent. The span is kept at 1 or more so the
        // division is always defined.
        const int64_t from = level > 1 ? settings_.levels[size_t(level - 2)].threshold : 0;
        const double span = double(std::max<int64_t>(1, row.threshold - from));
        badge["Percent"] = std::clamp(double(points - from) / span * 100.0, 0.0, 100.0);
    }
    return badge;
}

Json EconomyService::NextBadge(BackendStore& store, const std::string& player, int64_t points) {
    auto badges = store.Badges(player);
    std::set<int64_t> held;
    if (badges)
        for (const BadgeRow& badge : *badges) held.insert(badge.level);
    // The next badge is the lowest level not held, whatever the points say. Null means that every
    // level is held.
    for (size_t i = 0; i < settings_.levels.size(); ++i)
        if (!held.count(int64_t(i + 1))) return BadgeObject(int64_t(i + 1), std::nullopt, false, points);
    return nullptr;
}

Json EconomyService::LatestBadge(BackendStore& store, const std::string& player) {
    auto badges = store.Badges(player);
    if (!badges || badges->empty()) return nullptr;
    // The latest badge is the last row in the order the store returns them, so this depends on
    // that order.
    const BadgeRow& last = badges->back();
    return BadgeObject(last.level, last.awarded, last.notified, 0);
}

BackendReply EconomyService::AddScore(BackendStore& store, const std::string& player, const Json& request,
                                      int64_t now) {
    // Missing points count as 0, so an upload may consist of score entries alone.
    auto points = IntOf(request, "points").value_or(0);
    if (points < 0) return EventError("points", "INVALID");
    double total = double(points);
    if (auto data = request.find("scoreEntries"); data != request.end() && data->is_object()) {
        auto entries = data->find("entries");
        if (entries != data->end() && entries->is_array()) {
            for (const Json& entry : *entries) {
                const std::string id = StringOf(entry, "scoreID");
                auto multiplier = entry.is_object() ? entry.find("scoreMultiplier") : entry.end();
                // Entries that are malformed or have no rate are skipped, and the rest of the
                // upload still counts.
                if (!entry.is_object() || multiplier == entry.end() || !multiplier->is_number()) continue;
                auto rate = settings_.pointsPerScore.find(id);
                const double amount = multiplier->get<double>();
                // Written as !(amount > 0) so that a NaN is dropped too; the second test drops
                // infinity.
                if (rate == settings_.pointsPerScore.end() || !(amount > 0) || !std::isfinite(amount))
                    continue;
                // Fractions are kept until the end and rounded down once. At the default rates, 10
                // points with 3 "collectcoin" and 0.5 "alien" come to 10 + 6 + 10 = 26.
                total += rate->second * amount;
            }
        }
    }
    // The ceiling is applied while the total is still a double, so a huge total is cut down before
    // it becomes an integer.
    int64_t counted = int64_t(std::floor(std::min(total, double(settings_.maxPointsPerUpload))));
    if (total > double(settings_.maxPointsPerUpload))
        log_("AddScore: " + std::to_string(int64_t(total) - counted) + " points from " + player +
             " lie beyond the ceiling and are not counted");
    if (!store.Begin()) return EventError("server", "UNAVAILABLE");
    bool apply = true;
    const std::string requestId = StringOf(request, "requestId");
    if (!requestId.empty()) {
        // The request id is marked in the same transaction as the points. A failed upload
        // therefore loses its mark and can be sent again, while a repeat of a committed one adds
        // no points but still gets a full answer. Uploads without an id are applied each time.
        auto fresh = store.MarkRequestApplied(player, requestId, now);
        if (!fresh) {
            store.Rollback();
            return EventError("server", "UNAVAILABLE");
        }
        apply = *fresh;
    }
    if (apply && counted > 0 && !store.AddPoints(player, counted)) {
        store.Rollback();
        return EventError("server", "UPDATE_FAILED");
    }
    // Levels are checked even when no points were added. AwardLevels fails only by returning no
    // value: an answer of 0 new levels still counts as success here.
    if (!AwardLevels(store, player, now) || !store.Commit()) {
        store.Rollback();
        return EventError("server", "UPDATE_FAILED");
    }
    const int64_t held = store.Points(player).value_or(0);
    Json notNotified = Json::array();
    // Lists every badge not yet marked as notified, not just those from this upload, so a level
    // whose answer was lost is reported again until MarkLevelsNotified marks it.
    if (auto badges = store.Badges(player))
        for (const BadgeRow& badge : *badges)
            if (!badge.notified) notNotified.push_back(BadgeObject(badge.level, badge.awarded, false, held));
    Json result = {{"notnotified", std::move(notNotified)}};
    if (Json next = NextBadge(store, player, held); !next.is_null()) result["nextbadge"] = std::move(next);
    auto row = store.FindPlayer(player);
    return Script({{"result", std::move(result)}, {"NewNumberOfCoins", row ? row->coins : 0}});
}

BackendReply EconomyService::UserBadges(BackendStore& store, const std::string& player, const Json& request) {
    // These are the levels the client already has. With "1,2" sent and levels 1 to 3 held, only
    // level 3 is returned.
    const std::set<int64_t> known = LevelList(StringOf(request, "known"));
    auto badges = store.Badges(player);
    if (!badges) return EventError("server", "UNAVAILABLE");
    const int64_t points = store.Points(player).value_or(0);
    Json list = Json::array();
    for (const BadgeRow& badge : *badges)
        if (!known.count(badge.level))
            list.push_back(BadgeObject(badge.level, badge.awarded, badge.notified, points));
    Json result = {{"userbadges", std::move(list)}};
    if (Json next = NextBadge(store, player, points); !next.is_null()) result["nextbadge"] = std::move(next);
    return Script({{"result", std::move(result)}});
}

BackendReply EconomyService::MarkLevelsNotified(BackendStore& store, const std::string& player,
                                                const Json& request) {
    const std::set<int64_t> levels = LevelList(StringOf(request, "levels"));
    if (!store.Begin()) return EventError("server", "UNAVAILABLE");
    std::string marked;
    for (int64_t level : levels) {
        auto found = store.MarkBadgeNotified(player, level);
        if (!found) {
            store.Rollback();
            return EventError("server", "UPDATE_FAILED");
        }
        // Levels for which the store reports no badge are passed over without an error and left
        // out of the answer. For "3,9,1" with levels 1 and 3 held the reply is "1,3", in rising
        // order because the set is sorted.
        if (!*found) continue;
        if (!marked.empty()) marked += ",";
        marked += std::to_string(level);
    }
    // The marks are kept all together or not at all, so the reply never names a level whose mark
    // was undone.
    if (!store.Commit()) {
        store.Rollback();
        return EventError("server", "UPDATE_FAILED");
    }
    return Script({{"levels", marked}});
}

BackendReply EconomyService::AccountDetails(BackendStore& store, const std::string& player) {
    auto row = store.FindPlayer(player);
    // A missing player and a failed read look the same here, and both are answered as
    // "UNAVAILABLE".
    if (!row) return EventError("server", "UNAVAILABLE");
    return Script({{"displayName", row->displayName}, {"virtualCurrency1", row->coins}});
}

}  // namespace backend
