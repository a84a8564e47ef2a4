/*
 * Carries what the mini games share in a round: taking the level, launching the ad, reporting
 * start and end, paying coins, and keeping coins and life markers on screen. Awake has to run
 * first, since it finds the manager and the audio sources that the other methods use; where the
 * manager is missing, a call does less or passes on a failure. Coins go round between two lists:
 * ScaleInCoin moves a spare one to the active list, a touch starts its scale-out, and the coin's
 * completion callback brings it back to the spares.
 */
#include "activities/minigames/mini_game_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "activities/economy/iap_manager.h"
#include "activities/economy/score_manager.h"
#include "activities/minigames/mini_game_manager.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "activities/online/account_manager.h"
#include "base/analytics/amoeba_analytics.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/physics/physics2d.h"

namespace MiniGame {

void MiniGameController::Awake() {
    if (auto* manager = GetComponentInParent<MiniGameManager>(true))
        gameManagerRef = *manager;
    else
        engine::Log::Error("No MiniGameManager found!");
    // Cleared first, so that a second Awake does not list the sources twice.
    audioSources.clear();
    for (engine::AudioSource* source : gameObject().GetComponents<engine::AudioSource>()) {
        source->setPlayOnAwake(false);
        audioSources.emplace_back(*source);
    }
    if (audioSources.empty()) engine::Log::Error("No MiniGameController audio sources found!");
}

bool MiniGameController::AccountManagerExists() {
    return AccountManager::Manager() != nullptr;
}

// Gives None until a manager is known. LoadSettings and AwardCoins turn the result into a name, so
// Awake has to come before them.
MiniGameInfoManager::MiniGameId MiniGameController::GameId() const {
    MiniGameManager* manager = gameManager();
    return manager ? manager->miniGameId : MiniGameInfoManager::MiniGameId::None;
}

// ---- Hooks

void MiniGameController::CountdownFinished(MiniGameCountdown*) {}

void MiniGameController::RestartGame(int levelNumber) {
    // A negative number keeps the level already held: the end screen's retry passes -1 when it was
    // shown without a level. For 0 or more the manager's answer is stored as it comes, null
    // included, which is why SendGameStartedAnalytics tests it.
    if (levelNumber < 0) return;
    if (MiniGameManager* manager = gameManager()) currentLevelInfo = manager->GetLevelInfo(levelNumber);
}

// Gives null when the container, the template name or the marker component is missing. The new
// marker is not listed here; UpdateLifeMarkers does that.
MiniGameLifeMarker* MiniGameController::CreateLifeMarker() {
    engine::ui::RectTransform* container = lifeMarkerContainer.get();
    if (!container || lifeMarkerPrefab.empty()) return nullptr;
    engine::GameObject* made = engine::Templates::Instantiate(lifeMarkerPrefab, &container->transform());
    return made ? made->GetComponent<MiniGameLifeMarker>() : nullptr;
}

void MiniGameController::GameCameraChanged(engine::Camera*) {}

// ---- Sounds, ads, analytics, coins

void MiniGameController::PlaySoundEffect(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    MiniGameManager::PlaySoundEffect(clip, audioSources, volume);
}

void MiniGameController::PlaySoundEffectWithDelay(const std::shared_ptr<engine::AudioClip>& clip, float delay,
                                                  float volume) {
    if (MiniGameManager* manager = gameManager())
        manager->PlaySoundEffectWithDelay(clip, delay, audioSources, volume);
}

bool MiniGameController::LaunchAdIfRequired(std::function<void(AdvertisingManager::AdShowResult)> callback) {
    MiniGameManager* manager = gameManager();
    if (!manager) {
        // The callback moves the round on to its countdown, so it runs even without a manager;
        // dropping it would leave the round waiting. The false returned here therefore comes after
        // the callback has run.
        if (callback) callback(AdvertisingManager::AdShowResult::Failed);
        return false;
    }
    return manager->LaunchAdIfRequired(std::move(callback));
}

void MiniGameController::RegisterMiniGameStarted() {
    AdvertisingManager* ads = AdvertisingManager::Manager();
    MiniGameManager* manager = gameManager();
    if (ads && manager) ads->MiniGameStarted(manager->leaderboardGameID);
}

void MiniGameController::RegisterMiniGameEnded(double duration) {
    AdvertisingManager* ads = AdvertisingManager::Manager();
    MiniGameManager* manager = gameManager();
    if (ads && manager) ads->MiniGameEnded(manager->leaderboardGameID, duration);
}

void MiniGameController::SendGameStartedAnalytics() {
    MiniGameManager* manager = gameManager();
    std::map<std::string, engine::AnalyticsValue> parameters{
        {"ParameterItemCategory", manager ? manager->analyticsGameID : std::string()}};
    // The level is the one RestartGame took, so this call has to follow it. Without a level the
    // event still goes out, with the category alone.
    if (currentLevelInfo) {
        parameters["ParameterLevel"] = int64_t(currentLevelInfo->levelNumber());
        parameters["ParameterLevelName"] = currentLevelInfo->leaderboardKey();
    }
    AmoebaAnalytics::CustomEvent("EventLevelStart", &parameters);
}

void MiniGameController::AwardCoins(int coins) {
    if (coins < 1) return;
    if (IAPManager* iap = IAPManager::Manager())
        iap->AwardFreeCoins(coins, MiniGameInfoManager::IdName(GameId()));
    // Independent of the balance above: a missing IAPManager does not hold back the score.
    if (ScoreManager* scores = ScoreManager::Manager()) scores->AddScoreWithID("collectcoin", float(coins));
}

// ---- Coin pool

MiniGameCoin* MiniGameController::ScaleInCoin(const std::string& coinPrefab, engine::Transform* parent,
                                              engine::Vector3 pos) {
    MiniGameCoin* coin = nullptr;
    // A spare whose coin was destroyed reads as null and is dropped, and the search goes on from
    // the back. With one live spare followed by two destroyed ones, both dead entries go and the
    // live coin is reused.
    while (!inactiveCoinItems.empty() && !coin) {
        coin = inactiveCoinItems.back().get();
        inactiveCoinItems.pop_back();
    }
    if (!coin) {
        // The template name and the parent are used only for a new coin; a spare is taken whatever
        // it was made from.
        engine::GameObject* made = engine::Templates::Instantiate(coinPrefab, parent);
        coin = made ? made->GetComponent<MiniGameCoin>() : nullptr;
        if (!coin) return nullptr;
        engine::Ref<MiniGameController> self(*this);
        // Subscribed once, when the coin is made, and kept through its reuses; subscribing at each
        // taking would report one scale-out several times. The captured reference lets a coin
        // outlive the controller.
        coin->onScaleOutComplete.push_back([self](MiniGameCoin* done) {
            if (MiniGameController* controller = self.get()) controller->OnCoinScaleOutComplete(done);
        });
    }
    activeCoinItems.emplace_back(*coin);
    // Placed before it is switched on, so that a spare coin does not come up at its old place.
    coin->transform().setPosition(pos);
    coin->gameObject().SetActive(true);
    coin->BeginScalingIn();
    return coin;
}

void MiniGameController::OnCoinScaleOutComplete(MiniGameCoin* coin) {
    MoveCoinToInactivePool(coin);
}

bool MiniGameController::MoveCoinToInactivePool(MiniGameCoin* coin) {
    const auto found =
        std::find_if(activeCoinItems.begin(), activeCoinItems.end(),
                     [coin](const engine::Ref<MiniGameCoin>& held) { return held.get() == coin; });
    // Null is ruled out separately because it would match an active entry whose coin was
    // destroyed. A coin that is already spare is not found, so it cannot be pooled twice and
    // handed out to two callers.
    if (!coin || found == activeCoinItems.end()) return false;
    activeCoinItems.erase(found);
    inactiveCoinItems.emplace_back(*coin);
    return true;
}

// Pools the coins at once instead of waiting for their completion callbacks. Entries whose coin is
// gone are not carried over.
void MiniGameController::InactivateAllCoins() {
    for (const engine::Ref<MiniGameCoin>& held : activeCoinItems)
        if (MiniGameCoin* coin = held.get()) {
            coin->gameObject().SetActive(false);
            inactiveCoinItems.push_back(held);
        }
    activeCoinItems.clear();
}

// The coins stay listed as active until their callbacks run. A callback must not run inside this
// loop, since it erases from the vector being walked.
void MiniGameController::ScaleOutAllCoins() {
    for (const engine::Ref<MiniGameCoin>& held : activeCoinItems)
        if (MiniGameCoin* coin = held.get()) coin->BeginScalingOut();
}

MiniGameCoin* MiniGameController::GetActiveCoinWithCollider(const engine::Collider2D* collider) const {
    for (const engine::Ref<MiniGameCoin>& held : activeCoinItems)
        if (MiniGameCoin* coin = held.get(); coin && coin->IsColliderIfPartOfCoin(collider)) return coin;
    return nullptr;
}

int MiniGameController::ScaleOutOverlappingCoins(engine::Vector3 worldPos, unsigned coinLayerMask,
                                                 const std::string& coinTag,
                                                 const std::shared_ptr<engine::AudioClip>& collectCoinAudio) {
    // Coins are often triggers; the touch finds them too.
    engine::ContactFilter2D filter = engine::ContactFilter2D::NoFilter();
    filter.SetLayerMask(coinLayerMask);
    // The result array has room for 5 colliders, which bounds what one touch can collect.
    const int found = engine::Physics2D::OverlapPoint(engine::Vector2(worldPos.x, worldPos.y), filter,
                                                      std::span<engine::Collider2D*>(coinTouchResults));
    int count = 0;
    for (int i = 0; i < found; ++i) {
        engine::Collider2D* collider = coinTouchResults[size_t(i)];
        if (!collider || !collider->gameObject().CompareTag(coinTag)) continue;
        MiniGameCoin* coin = GetActiveCoinWithCollider(collider);
        // A coin remains in the active list while it scales out, so this test keeps a second
        // touch, or a second collider of the same coin, from counting it again.
        if (!coin || coin->scalingOut()) continue;
        PlaySoundEffect(collectCoinAudio, 1.0f);
        coin->BeginScalingOut();
        ++count;
    }
    return count;
}

// ---- Life markers

void MiniGameController::UpdateLifeMarkers(int count) {
    if (!lifeMarkerContainer.get() || lifeMarkerPrefab.empty()) return;
    count = std::max(count, 0);
    // Markers destroyed elsewhere are dropped first, so that the size compared with the count is
    // that of the live ones.
    lifeMarkers.erase(std::remove_if(lifeMarkers.begin(), lifeMarkers.end(),
                                     [](const engine::Ref<MiniGameLifeMarker>& held) { return !held.get(); }),
                      lifeMarkers.end());
    while (int(lifeMarkers.size()) < count) {
        MiniGameLifeMarker* marker = CreateLifeMarker();
        // Without this exit a marker that cannot be made would keep the loop running for ever.
        if (!marker) break;
        lifeMarkers.emplace_back(*marker);
    }
    while (int(lifeMarkers.size()) > count) {
        // The marker leaves the list at once while its zoom-out runs on. Going from 3 lives to 1
        // sends off the last two added, and a new marker can be made before they are gone.
        if (MiniGameLifeMarker* marker = lifeMarkers.back().get()) marker->ZoomOutAndDestroy();
        lifeMarkers.pop_back();
    }
}

// ---- Time

std::string MiniGameController::TimeString(engine::TimeSpan span) {
    // Whole milliseconds first: 5.1 s held as 5.0999999 s still shows 5.1.
    const long long totalMs =
        std::llround(double(span.Ticks()) / double(engine::TimeSpan::TicksPerMillisecond));
    const bool negative = totalMs < 0;
    // The sign is held apart, since division and remainder of a negative number would put a minus
    // in every part.
    const long long ms = std::llabs(totalMs);
    // Each part is the remainder within the next larger unit. 3725480 ms gives 4 tenths, 5
    // seconds, 2 minutes and 1 hour, printed as "1:02:05.4".
    const long long tenths = (ms % 1000) / 100;
    const long long seconds = (ms / 1000) % 60;
    const long long minutes = (ms / 60000) % 60;
    const long long hours = (ms / 3600000) % 24;
    const long long days = ms / 86400000;
    char text[64];
    const char* sign = negative ? "-" : "";
    if (days >= 1)
        std::snprintf(text, sizeof text, "%s%lld.%02lld:%02lld:%02lld.%lld", sign, days, hours, minutes,
                      seconds, tenths);
    else if (ms >= 3600000)
        std::snprintf(text, sizeof text, "%s%lld:%02lld:%02lld.%lld", sign, hours, minutes, seconds, tenths);
    else if (ms >= 60000)
        std::snprintf(text, sizeof text, "%s%lld:%02lld.%lld", sign, minutes, seconds, tenths);
    else
        std::snprintf(text, sizeof text, "%s%lld.%lld", sign, seconds, tenths);
    return text;
}

}  // namespace MiniGame
