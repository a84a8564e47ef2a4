#pragma once
// The base of each mini game's controller. It sits below the game's manager and gives every game
// the same frame: the manager, the current level, the hooks of a round, the sounds through the
// manager's pool, the reports that pace mini-game ads, the analytics of a round's start, the coin
// award, a pool of coins, the life markers and a time formatter.
//
// The order of a round (one game of one level, from the countdown to the end screen), which every
// game's controller follows:
//  1. Set-up, at creation: this base creation, LoadSettings<the game's settings class>(), and a
//     subscription to the tutorial's completion, on which the game sets the manager's
//     HasSeenTutorial and starts a round of the current level.
//  2. RestartGame(levelNumber), from the home screen's level buttons and the end screen's retry
//     button: a round still running first reports its length (RegisterMiniGameEnded); then the
//     base RestartGame, StopCountdown and the level.
//  3. Without HasSeenTutorial: the game pauses, folds its menu away and starts its tutorial; the
//     round waits for the tutorial's completion (step 1).
//  4. Otherwise at once LaunchAdIfRequired(callback); the callback, whatever the ad's result,
//     calls SendGameStartedAnalytics and enters the counting-down state: RegisterMiniGameStarted,
//     the countdown's StartCountdown, the menu opened, the game's field reset.
//  5. CountdownFinished: the game plays, with the coin pool, the life markers and the sounds.
//  6. The end: RegisterMiniGameEnded(seconds played), StopCountdown, the game's end sound,
//     AwardCoins(coins of the round), the end screen's SetDataAndShow (a new record when the score
//     beats the level's userRecord before this round is submitted), and last, when the score or the
//     coins are at least 1, the manager's SubmitScore(level, score, coins, seconds played).

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "activities/ads/advertising_manager.h"
#include "activities/minigames/mini_game_info_manager.h"
#include "activities/minigames/mini_game_level_info.h"
#include "activities/minigames/mini_game_settings.h"
#include "base/storage/amoeba_file.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "world/playground/mini_game_audio.h"

namespace MiniGame {

class MiniGameCoin;
class MiniGameCountdown;
class MiniGameLifeMarker;
class MiniGameManager;

class MiniGameController : public MiniGameAudio {
public:
    using MiniGameSettings = MiniGame::MiniGameSettings;

    // The life-marker template (by name) and the rectangle that holds the markers.
    std::string lifeMarkerPrefab;
    engine::Ref<engine::ui::RectTransform> lifeMarkerContainer;
    engine::Ref<MiniGameManager> gameManagerRef;
    MiniGameManager* gameManager() const { return gameManagerRef.get(); }
    MiniGameLevelInfo* currentLevelInfo = nullptr;
    std::vector<engine::Ref<MiniGameLifeMarker>> lifeMarkers;
    std::vector<engine::Ref<engine::AudioSource>> audioSources;
    // The coin pool: coins in play in the order they were taken, spare coins used last first.
    std::vector<engine::Ref<MiniGameCoin>> activeCoinItems;
    std::vector<engine::Ref<MiniGameCoin>> inactiveCoinItems;
    std::array<engine::Collider2D*, 5> coinTouchResults{};

    // ---- Hooks of a round
    // The countdown has shown its last word.
    virtual void CountdownFinished(MiniGameCountdown* countdown);
    // Starts a new round of a level; the base takes the level when the number is 0 or more.
    virtual void RestartGame(int levelNumber);
    virtual MiniGameLifeMarker* CreateLifeMarker();
    // The manager changed the game camera's viewport.
    virtual void GameCameraChanged(engine::Camera* gameCamera);

    // ---- Sounds, ads, analytics and coins
    void PlaySoundEffect(const std::shared_ptr<engine::AudioClip>& clip, float volume) override;
    void PlaySoundEffectWithDelay(const std::shared_ptr<engine::AudioClip>& clip, float delay, float volume);
    bool LaunchAdIfRequired(std::function<void(AdvertisingManager::AdShowResult)> callback);
    void RegisterMiniGameStarted();
    void RegisterMiniGameEnded(double duration);
    void SendGameStartedAnalytics();
    // Fewer than 1 coin changes nothing; otherwise the balance rises at once, with the game's id
    // name as the reason, and the coins count for the points of collecting coins.
    void AwardCoins(int coins);

    // ---- The coin pool
    MiniGameCoin* ScaleInCoin(const std::string& coinPrefab, engine::Transform* parent, engine::Vector3 pos);
    void OnCoinScaleOutComplete(MiniGameCoin* coin);
    bool MoveCoinToInactivePool(MiniGameCoin* coin);
    void InactivateAllCoins();
    void ScaleOutAllCoins();
    MiniGameCoin* GetActiveCoinWithCollider(const engine::Collider2D* collider) const;
    // The coins under a touch start leaving, each counted once; the count.
    int ScaleOutOverlappingCoins(engine::Vector3 worldPos, unsigned coinLayerMask, const std::string& coinTag,
                                 const std::shared_ptr<engine::AudioClip>& collectCoinAudio);

    // ---- Life markers
    void UpdateLifeMarkers(int count);

    // ---- Settings: the game's cached settings when they are of its class and hold a valid hash,
    // otherwise its defaults (and the cached file goes).
    template <class Settings>
    Settings LoadSettings() const;

    // "d.hh:mm:ss.t" from a day, "h:mm:ss.t" from an hour, "m:ss.t" from a minute, else "s.t";
    // tenths cut, not rounded, from the span rounded to whole milliseconds.
    static std::string TimeString(engine::TimeSpan span);

    void Awake() override;
    static bool AccountManagerExists();

private:
    MiniGameInfoManager::MiniGameId GameId() const;
};

template <class Settings>
Settings MiniGameController::LoadSettings() const {
    const std::string name = MiniGameInfoManager::IdName(GameId());
    const bool account = AccountManagerExists();
    if (account) {
        if (std::unique_ptr<MiniGameSettings> loaded = MiniGameInfoManager::LoadMiniGameSettings(GameId()))
            if (auto* typed = dynamic_cast<Settings*>(loaded.get()); typed && typed->IsValidHash())
                return *typed;
        AmoebaFile::DeleteMiniGameSettings(name);
    }
    return Settings();
}

}  // namespace MiniGame
