/*
 * Reports itself loaded in Awake and keeps a running total per score identifier, which reads as 0
 * for one never credited.
 */
#include "economy/score_manager.h"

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
    // The map's transparent comparator finds a string_view directly, so a key string is built only
    // for a first credit.
    if (it == scores_.end()) it = scores_.emplace(std::string(scoreID), 0).first;
    it->second += amount;
}

int ScoreManager::ScoreWithID(std::string_view scoreID) const {
    auto it = scores_.find(scoreID);
    return it == scores_.end() ? 0 : it->second;
}
