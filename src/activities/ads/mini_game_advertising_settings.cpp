/*
 * Keeps one running total of points that grows as mini games start and end, and compares it with a
 * threshold that rises with each counted ad. The steps belong in order: ShouldShowAd, then
 * ChooseInternalAd for the kind, then CountShownAd, which moves the total and the count together.
 * A pointer from Find lasts only until UpdateSettings adds an entry, as the vector may then move.
 */
#include "activities/ads/mini_game_advertising_settings.h"

#include <algorithm>

SingleMiniGameAdvertisingSettings* MiniGameAdvertisingSettings::Find(std::string_view miniGameName) {
    for (SingleMiniGameAdvertisingSettings& entry : gameSettings)
        if (entry.miniGameName == miniGameName) return &entry;
    return nullptr;
}

void MiniGameAdvertisingSettings::MiniGameStarted(std::string_view name,
                                                  const SingleMiniGameAdvertisingSettings& defaults) {
    const SingleMiniGameAdvertisingSettings* settings = &defaults;
    if (SingleMiniGameAdvertisingSettings* entry = Find(name)) {
        ++entry->numberOfGamesStarted;
        settings = entry;
    }
    numberOfPoints += settings->pointsPerSession;
}

void MiniGameAdvertisingSettings::MiniGameEnded(std::string_view name, double duration,
                                                const SingleMiniGameAdvertisingSettings& defaults) {
    const SingleMiniGameAdvertisingSettings* entry = Find(name);
    const SingleMiniGameAdvertisingSettings& settings = entry ? *entry : defaults;
    duration = std::max(duration, 0.0);
    // At 1 point per second with a cap of 60, 45 seconds earn 45 points and 90 seconds earn 60.
    numberOfPoints += std::min(duration * settings.pointsPerSecond, settings.maxPointsForDuration);
}

void MiniGameAdvertisingSettings::UpdateSettings(const std::string& miniGameName, double pointsPerSession,
                                                 double pointsPerSecond, double maxPointsForDuration) {
    if (SingleMiniGameAdvertisingSettings* entry = Find(miniGameName))
        entry->UpdateSettings(miniGameName, pointsPerSession, pointsPerSecond, maxPointsForDuration);
    else
        gameSettings.emplace_back(miniGameName, pointsPerSession, pointsPerSecond, maxPointsForDuration);
}

bool MiniGameAdvertisingSettings::ShouldShowAd(std::string_view miniGameName) {
    // An entry with no started game blocks the ad whatever the points; a name without an entry
    // goes straight to the points test.
    if (const SingleMiniGameAdvertisingSettings* entry = Find(miniGameName);
        entry && entry->numberOfGamesStarted == 0)
        return false;
    return numberOfPoints >= pointsForFirstAd + double(numberOfAdsShown) * pointsForSubsequentAd;
}

void MiniGameAdvertisingSettings::OnDeserialized() {
    if (pointsForFirstAd < 0) pointsForFirstAd = defaultPointsForFirstAd;
    if (pointsForSubsequentAd < 0) pointsForSubsequentAd = defaultPointsForSubsequentAd;
    if (numberOfPoints < 0) numberOfPoints = 0;
    if (showInternalAdEveryN < 0) showInternalAdEveryN = 0;
    if (numberOfAdsShown < 0) numberOfAdsShown = 1;
    // Relies on the repairs above. With 3 ads shown and both steps at 100, 250 saved points become
    // 300, so the ad due at 400 is at most one step away.
    if (numberOfAdsShown >= 1) numberOfPoints = std::max(numberOfPoints, ThresholdOfLastAd());
}

bool MiniGameAdvertisingSettings::ChooseInternalAd(bool serviceAdReady) const {
    const int64_t every = showInternalAdEveryN;
    // With every at 5 and lastInternalAd at 0, the turn comes at a count of 5, then at 10.
    return (every >= 1 && numberOfAdsShown >= lastInternalAd + every) || !serviceAdReady;
}

void MiniGameAdvertisingSettings::CountShownAd(bool wasInternal) {
    // Must read the count before the increment, as ChooseInternalAd measures from that value.
    lastInternalAd = wasInternal ? numberOfAdsShown : std::min(lastInternalAd, numberOfAdsShown);
    ++numberOfAdsShown;
    if (numberOfAdsShown <= 0) numberOfAdsShown = 1;
    numberOfPoints = ThresholdOfLastAd();
}
