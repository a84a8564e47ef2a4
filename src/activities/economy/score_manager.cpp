#include "activities/economy/score_manager.h"

#include <algorithm>
#include <cctype>

#include "base/shell/managers/asset_manager.h"

void ScoreManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}

float ScoreManager::PlaygroundCoinsPeriod(int numberOfAmoebas) const {
    return numberOfAmoebas < playgroundCoinsManyAmoebas ? playgroundCoinsPeriodFewAmoebas
                                                        : playgroundCoinsPeriodManyAmoebas;
}

void ScoreManager::AddScoreWithID(std::string_view scoreID, int amount) {
    auto it = scores_.find(scoreID);
    if (it == scores_.end()) it = scores_.emplace(std::string(scoreID), 0).first;
    it->second += amount;
}

int ScoreManager::ScoreWithID(std::string_view scoreID) const {
    auto it = scores_.find(scoreID);
    return it == scores_.end() ? 0 : it->second;
}

int ScoreManager::NewlyNotifiedBadgesCoins() const {
    int coins = 0;
    for (const BadgeInfo& badge : newlyNotifiedBadges) coins += badge.coins;
    return coins;
}

std::shared_ptr<engine::Sprite> ScoreManager::BadgeInfo::BadgeSprite(bool unknownBadgeIfNotAwarded) const {
    const AssetManager* assets = AssetManager::Manager();
    if (!assets) return nullptr;
    if (!awarded && unknownBadgeIfNotAwarded) return assets->unknownBadge.sprite;
    std::string name = "badge-";
    for (char c : iconName)
        if (c != ' ') name += char(std::tolower(static_cast<unsigned char>(c)));
    return assets->GetBadgeIcon(name);
}
