#pragma once
// The root component of a mini game's scene. It names the game for analytics, leaderboards and
// the tutorial flag, takes the shared main camera over while the game runs, makes the game's end
// screen, registers the running game with the catalogue, holds the levels with the player's
// records (from the device, then from the backend), submits scores and leaves the game.
//
// It also serves the game's controller during play: a pool rule for sound players (immediate and
// delayed), the ad hook that runs before each round, hiding the whole game around a full-screen
// ad, the banner's padding of the game camera, and a wait panel.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/ads/advertising_manager.h"
#include "activities/minigames/mini_game_info_manager.h"
#include "activities/minigames/mini_game_level_info.h"
#include "base/online_events/backend_event_response.h"
#include "base/records/mini_game_local_leaderboard_data.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

class AdvertisingBannerAd;

namespace MiniGame {

class MiniGameController;
class MiniGameEndScreen;
class MiniGameLeaderboard;
class MiniGameSelectLeaderboard;
class MiniGameWaitPanel;

class MiniGameManager : public engine::Component {
public:
    using MiniGameExited = MiniGameInfoManager::MiniGameExited;
    using LeaderboardCallback = std::function<void(MiniGameLeaderboard*)>;
    using SelectLeaderboardCallback = std::function<void(MiniGameSelectLeaderboard*)>;
    using LeaderboardDataCallback = std::function<void(const BackendEventResponse&)>;
    using AdResultCallback = std::function<void(AdvertisingManager::AdShowResult)>;

    // Area of the game's dialogs: the end screen is made in it and the home screen found in it.
    engine::Ref<engine::ui::RectTransform> contents;
    // Templates (by name) of the leaderboard panels, the end screen and the wait panel.
    std::string leaderboardPrefab;
    std::string selectLeaderboardPrefab;
    std::string endScreenPrefab;
    std::string waitPanelPrefab;
    engine::Ref<MiniGameEndScreen> endScreen;
    engine::Ref<MiniGameController> gameController;

    std::string gameName = "<Mini Game>";
    MiniGameInfoManager::MiniGameId miniGameId = MiniGameInfoManager::MiniGameId::None;
    // The "ParameterItemCategory" of all of the game's analytics events.
    std::string analyticsGameID = "<AnalyticsGameID>";
    // Prefix of the leaderboard ids, part of the score event's name and name of the record file.
    std::string leaderboardGameID = "<LeaderboardGameID>";
    std::string hasSeenTutorialKey = "<MiniGame.seentutorial>";
    // The game's own camera.
    engine::Ref<engine::Camera> camera;
    // Called in order when the game exits; starts with one callback that does nothing.
    std::vector<MiniGameExited> onExit{[](MiniGameManager*, MiniGameInfoManager::MiniGameId) {}};
    // The levels; the index is the level number.
    std::vector<std::shared_ptr<MiniGameLevelInfo>> gameLevels;
    MiniGameLocalLeaderboardData localLeaderboardData;

    // What the main camera shows while the game runs, and what it showed before.
    engine::Color setMainCameraColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::CameraClearFlags setMainCameraClearFlags = engine::CameraClearFlags::SolidColor;
    engine::Color initialMainCameraColor;
    engine::CameraClearFlags initialMainCameraClearFlags = engine::CameraClearFlags::SolidColor;
    unsigned initialMainCameraCullingMask = 0xffffffffu;

    // The game's UI canvas.
    engine::Ref<engine::ui::Canvas> mainCanvas;
    // The banner height last applied as camera padding, in pixels.
    float bannerAdHeight = 0.0f;
    bool requestNewInterstitialInUpdate = true;

    // Templates of the two leaderboard panels, made as the manager's children on first use and
    // then reused (see mini_game_manager_leaderboards.cpp).
    MiniGameLeaderboard* leaderboard = nullptr;
    MiniGameSelectLeaderboard* selectLeaderboard = nullptr;

    bool HasSeenTutorial() const { return hasSeenTutorial_; }
    // Stored at once in the preferences under hasSeenTutorialKey.
    void SetHasSeenTutorial(bool seen);

    // leaderboardGameID + ".levelID." + the level's key.
    std::string LeaderboardIDForLevel(const MiniGameLevelInfo& level) const;
    // The level at that index; logs and gives null outside the levels.
    MiniGameLevelInfo* GetLevelInfo(int levelNumber) const;
    int NumberOfLevels() const { return int(gameLevels.size()); }
    MiniGameLevelInfo* GetLevelInfoFromLeaderboardID(const std::string& leaderboardID) const;
    // The titles of all levels in order, joined with nothing between them.
    std::string ConcatGameLevelsTitleStrings() const;
    // False, the outputs untouched, outside the levels.
    bool GetLeaderboardInfo(int levelNumber, std::string& leaderboardID, std::string& shortTitle,
                            std::string& longTitle, std::shared_ptr<engine::Sprite>& sprite) const;

    // The end of a round: the local best, then the score event and the analytics event.
    void SubmitScore(int levelNumber, int32_t score, int32_t coins, double duration);
    // The player's own entries in the named leaderboards, into the levels and the record file.
    void RetrieveLeaderboardData(const std::vector<std::string>& lids, LeaderboardDataCallback callback = {});
    void ProcessLeaderboardEntriesResponse(const std::string& leaderboardID, const nlohmann::json& data);
    // The backend's value replaces the stored one, even a lower one, unless a score event of that
    // level is still waiting in the backend client's queue: then the larger of the two stays.
    void UpdateLeaderboardEntryFromServer(const std::string& leaderboardID, int64_t score, int64_t rank);
    void SaveLocalLeaderboardData();
    bool recordsRoutineRunning() const { return recordsRoutine_.IsRunning(); }

    // Opens one level's leaderboard; the callback hears the panel close (given on first use only).
    void LaunchLeaderboard(int levelNumber, LeaderboardCallback callback = {});
    // Opens the list of the game's level leaderboards.
    void LaunchLeaderboards(SelectLeaderboardCallback callback = {});

    // The sound pool: the first idle player, else the one furthest into its clip.
    static void PlaySoundEffect(const std::shared_ptr<engine::AudioClip>& clip,
                                const std::vector<engine::Ref<engine::AudioSource>>& audioSources,
                                float volume);
    static void PlaySoundEffect(const std::shared_ptr<engine::AudioClip>& clip,
                                engine::AudioSource* audioSource, float volume);
    // The same after `delay` seconds of the scaled clock; the player is chosen then.
    void PlaySoundEffectWithDelay(const std::shared_ptr<engine::AudioClip>& clip, float delay,
                                  const std::vector<engine::Ref<engine::AudioSource>>& audioSources,
                                  float volume);
    void PlaySoundEffectWithDelay(const std::shared_ptr<engine::AudioClip>& clip, float delay,
                                  engine::AudioSource* audioSource, float volume);

    // Runs before each round: shows a mini-game ad when one is due; the callback hears the result
    // (at once with Failed when none is shown). False without an advertising service.
    bool LaunchAdIfRequired(AdResultCallback callback);
    // Hides or shows the whole game around a full-screen ad.
    void ShowMiniGame(bool show);
    // The "minigame" banner, cached once found.
    AdvertisingBannerAd* bannerAd();
    void UpdateBannerAdVisibility(bool force);
    // Leaves the top `pixels` of the view to the banner.
    void PadTop(float pixels);
    // A wait panel in the game's canvas, slid in; the caller slides it out.
    MiniGameWaitPanel* ShowWaitPanel(const std::string& text);

    // Leaves the game: analytics, the main camera and the banner back, the time scale back to 1,
    // then ImmediateExitGame.
    virtual void ExitGame();
    // Calls the exit chain once and destroys the manager's object.
    void ImmediateExitGame();
    bool hasExited() const { return hasExited_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    // A game destroyed without leaving (its scene unloaded under it) still gives the time scale back.
    void OnDestroy() override;

private:
    engine::Routine RecordsRoutine();
    engine::Routine DelayedSound(std::shared_ptr<engine::AudioClip> clip, float delay,
                                 std::vector<engine::Ref<engine::AudioSource>> audioSources, float volume);
    // A durable score event of this level is still in the backend client's queue.
    bool ScoreEventPending(const std::string& leaderboardKey) const;

    bool hasExited_ = false;
    bool hasSeenTutorial_ = false;
    bool cameraTaken_ = false;
    bool requestOutstanding_ = false;
    bool recordsDone_ = false;
    engine::DateTime nextAttemptTime_ = engine::DateTime::MinValue();
    engine::RoutineHandle recordsRoutine_;
    AdvertisingBannerAd* bannerAd_ = nullptr;
};

}  // namespace MiniGame
