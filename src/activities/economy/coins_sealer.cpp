/*
 * Hashes a record together with the installation key, then either stores the result in the
 * companion record or compares it with the hash stored there. Coins and points share the key and
 * the companion, but each has its own hash field and its own acceptance mark.
 */
#include "activities/economy/coins_sealer.h"

#include "base/records/object_hash.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/guid.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"

std::string CoinsSealer::InstallKey() {
    std::string key = engine::Preferences::GetString(installKeyPreference);
    if (key.empty()) {
        key = engine::Guid::NewGuid().ToString();
        // The key is saved before it is first used, since a stored hash can match again only if
        // later runs read the same key.
        engine::Preferences::SetString(installKeyPreference, key);
        engine::Preferences::Save();
    }
    return key;
}

bool CoinsSealer::Check(const std::string& stored, const std::string& computed, const char* acceptedKey) {
    if (!stored.empty()) return stored == computed;
    if (engine::Preferences::GetInt(acceptedKey) != 0) return false;
    engine::Preferences::SetInt(acceptedKey, 1);
    engine::Preferences::Save();
    return true;
}

bool CoinsSealer::CheckCoins(const CoinsInfo& info) {
    std::optional<CoinsSeal> seal = AmoebaFile::LoadCoinsSeal();
    return Check(seal ? seal->coinsHash : std::string(), ObjectHash::CalculateHash(info, InstallKey()),
                 acceptedMissingCoinsPreference);
}

bool CoinsSealer::CheckScore(const ScoreInfo& info) {
    std::optional<CoinsSeal> seal = AmoebaFile::LoadCoinsSeal();
    return Check(seal ? seal->scoreHash : std::string(), ObjectHash::CalculateHash(info, InstallKey()),
                 acceptedMissingScorePreference);
}

void CoinsSealer::SealCoins(const CoinsInfo& info) {
    // The existing companion is loaded first and one field changed, because saving a blank one
    // would wipe the points hash.
    CoinsSeal seal = AmoebaFile::LoadCoinsSeal().value_or(CoinsSeal{});
    seal.coinsHash = ObjectHash::CalculateHash(info, InstallKey());
    AmoebaFile::SaveCoinsSeal(seal);
}

void CoinsSealer::SealScore(const ScoreInfo& info) {
    CoinsSeal seal = AmoebaFile::LoadCoinsSeal().value_or(CoinsSeal{});
    seal.scoreHash = ObjectHash::CalculateHash(info, InstallKey());
    AmoebaFile::SaveCoinsSeal(seal);
}
