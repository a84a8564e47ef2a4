/*
 * Keeps two running counts per player and bonus, tables issued and awards paid, and lets an award
 * through only while the paid count is below the issued one. Issue raises the first count and
 * Claim the second. Both write through the store they are handed, so the caller's transaction
 * decides whether the counts stay.
 */
#include "backend/bonus_prize_awards.h"

#include "backend/backend_store.h"

namespace backend {

namespace {

std::string IssuedCounter(const std::string& bonusId) {
    return "bonusissued:" + bonusId;
}

std::string AwardedCounter(const std::string& bonusId) {
    return "bonusawarded:" + bonusId;
}

}  // namespace

bool BonusPrizeAwards::IsPrizeTable(const nlohmann::json& settings) {
    return settings.is_object() && settings.contains("slots") && settings["slots"].is_array();
}

bool BonusPrizeAwards::TableHolds(const nlohmann::json& settings, int64_t coins) {
    if (!IsPrizeTable(settings)) return false;
    for (const nlohmann::json& entry : settings["slots"])
        if (entry.is_object() && entry.contains("coins") && entry["coins"].is_number_integer() &&
            entry["coins"].get<int64_t>() == coins)
            return true;
    return false;
}

std::optional<bool> BonusPrizeAwards::Issue(BackendStore& store, const std::string& player,
                                            const std::string& bonusId, int64_t occurrence) {
    auto times = store.NextNumber(player, IssuedCounter(bonusId) + ":" + std::to_string(occurrence));
    if (!times) return std::nullopt;
    // The first call for an occurrence gets 1 and goes on to raise the total. A repeat gets 2 or
    // more and leaves the total alone, so asking again earns no second award.
    if (*times > 1) return false;
    if (!store.NextNumber(player, IssuedCounter(bonusId))) return std::nullopt;
    return true;
}

std::optional<bool> BonusPrizeAwards::Claim(BackendStore& store, const std::string& player,
                                            const std::string& bonusId, const nlohmann::json& settings,
                                            int64_t coins) {
    if (!TableHolds(settings, coins)) return false;
    auto issued = store.CounterValue(player, IssuedCounter(bonusId));
    auto awarded = store.CounterValue(player, AwardedCounter(bonusId));
    if (!issued || !awarded) return std::nullopt;
    // With 2 tables issued and 1 paid the claim passes and the paid count becomes 2; the next
    // claim is refused.
    if (*awarded >= *issued) return false;
    if (!store.NextNumber(player, AwardedCounter(bonusId))) return std::nullopt;
    return true;
}

}  // namespace backend
