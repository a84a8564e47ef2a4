/*
 * Runs one mini game's scene from creation to exit. Awake links the scene's parts and registers
 * with the catalogue; Start shows the records kept on the device, takes over the main camera and
 * starts a routine that fetches the backend's records until one request succeeds. A finished game
 * comes in through SubmitScore, which stores the score locally first, sends it, and on success
 * reads that leaderboard again. Backend replies all pass through UpdateLeaderboardEntryFromServer,
 * which keeps the level objects and the local data in step. ExitGame gives the camera back before
 * the exit callbacks run.
 */
#include "activities/minigames/mini_game_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>

#include "activities/ads/advertising_banner_ad.h"
#include "activities/minigames/mini_game_controller.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/online/account_manager.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/online_events/brick_client_manager.h"
#include "base/online_events/leaderboard_requests.h"
#include "base/online_events/log_event_requests.h"
#include "base/shell/input/camera_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/services/services.h"
#include "engine/ui/layout_rebuilder.h"

namespace MiniGame {

namespace {

// Tries more digits until the text parses back to the same value: 12.5 gives "1e+01", then "12",
// then "12.5", which matches. Seventeen digits are enough for any finite double; NaN equals
// nothing, so it runs through all the rounds and keeps the last text.
std::string DoubleText(double value) {
    // The shortest text that reads back as the same double.
    char text[64];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

}  // namespace

// ---- Creation and start

void MiniGameManager::Awake() {
    // The checks only log. Code that uses the end screen or wait panel prefab tests for an empty
    // one again and goes on without it.
    const std::string className = "MiniGame.MiniGameManager";
    if (waitPanelPrefab.empty()) engine::Log::Error("Missing waitPanelPrefab on " + className);
    if (leaderboardPrefab.empty()) engine::Log::Error("Missing leaderboardPrefab on " + className);
    if (selectLeaderboardPrefab.empty())
        engine::Log::Error("Missing selectLeaderboardPrefab on " + className);
    if (endScreenPrefab.empty()) engine::Log::Error("Missing endScreenPrefab on " + className);

    // One listener only: the game's camera keeps quiet under the main scene's camera.
    if (engine::Camera* own = camera.get(); own && engine::Camera::main() != own)
        if (auto* listener = own->GetComponent<engine::AudioListener>()) listener->setEnabled(false);

    // The game's display draws in screen space through the game's camera, one plane ahead of it,
    // as the leaderboard panels do: those sort above it.
    if (engine::ui::Canvas* canvas = mainCanvas.get(); canvas && camera.get()) {
        canvas->setRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
        canvas->worldCamera = camera;
        canvas->planeDistance = 1;
    }

    // A key never written reads as 0, so a new player counts as not having seen the tutorial.
    hasSeenTutorial_ = engine::Preferences::GetInt(hasSeenTutorialKey, 0) != 0;
    if (auto* controller = GetComponentInChildren<MiniGameController>(true)) gameController = *controller;

    if (engine::ui::RectTransform* area = contents.get(); area && !endScreenPrefab.empty()) {
        // The end screen is made once, under the contents area, and kept inactive until it is
        // needed. It gets a link to the home screen found in the same area.
        if (engine::GameObject* made = engine::Templates::Instantiate(endScreenPrefab, &area->transform())) {
            made->SetActive(false);
            if (auto* screen = made->GetComponent<MiniGameEndScreen>()) {
                endScreen = *screen;
                if (auto* home = area->GetComponentInChildren<MiniGameHomeScreen>(true))
                    screen->homeScreen = *home;
            }
        }
    }

    // Registration comes last, so the catalogue is handed a manager whose controller and end
    // screen are already linked.
    if (MiniGameInfoManager* catalogue = MiniGameInfoManager::Manager())
        catalogue->RegisterMiniGameManager(this, miniGameId);
}

void MiniGameManager::Start() {
    if (AccountManager::Manager()) {
        // The device's copy fills the records before any backend reply. It sets no rank; that
        // comes only with a reply.
        const auto loaded = AmoebaFile::LoadLocalLeaderboardData(leaderboardGameID);
        if (!loaded) {
            localLeaderboardData = MiniGameLocalLeaderboardData();
        } else {
            localLeaderboardData = *loaded;
            // Entries of levels this game no longer has stay in the file, unread.
            for (const MiniGameLocalLeaderboardData::SingleEntry& entry : localLeaderboardData.entries)
                if (MiniGameLevelInfo* level = GetLevelInfoFromLeaderboardID(entry.leaderboardID)) {
                    // Keeps the low 32 bits: any score in the int32 range, negative ones included,
                    // comes through unchanged, while 4294967301 would become 5.
                    level->userRecord = int32_t(uint32_t(uint64_t(entry.longLeaderboardScore)));
                    level->hasLoadedUserRecord = true;
                }
        }
    }
    if (engine::Camera* main = CameraManager::main()) {
        // The old values must be saved before the lines below overwrite them, since ExitGame
        // writes them back.
        initialMainCameraColor = main->backgroundColor;
        initialMainCameraClearFlags = main->clearFlags;
        initialMainCameraCullingMask = main->cullingMask;
        main->backgroundColor = setMainCameraColor;
        main->clearFlags = setMainCameraClearFlags;
        const int ui = engine::Layers::NameToLayer("UI");
        // The mask has one bit for each layer, so a UI layer numbered 5 gives 32 and the main
        // camera draws that layer alone. Without such a layer the mask is 0 and it draws none.
        main->cullingMask = ui >= 0 ? 1u << unsigned(ui) : 0u;
        // Tells ExitGame that the saved camera values are real; without it, an exit before this
        // point would write values that were never read from the camera.
        cameraTaken_ = true;
    }
    UpdateBannerAdVisibility(false);
    // Started after the local data is loaded, because replies are merged into localLeaderboardData
    // and loading would replace what they had added.
    recordsRoutine_ = StartRoutine(RecordsRoutine());
}

void MiniGameManager::Update() {
    if (requestNewInterstitialInUpdate) {
        // Cleared before the request, so each time the flag is set it leads to one attempt at
        // most. With no advertising manager the wish is dropped, not kept for a later frame.
        requestNewInterstitialInUpdate = false;
        if (AdvertisingManager* ads = AdvertisingManager::Manager())
            ads->RequestNewMiniGameInterstitial(false);
    }
    UpdateBannerAdVisibility(false);
}

void MiniGameManager::OnApplicationFocus(bool focused) {
    if (focused) engine::Time::setTargetFrameRate(60);
}

// ---- Tutorial flag

void MiniGameManager::SetHasSeenTutorial(bool seen) {
    // The member and the preference change together, so this session and the next Awake agree.
    hasSeenTutorial_ = seen;
    engine::Preferences::SetInt(hasSeenTutorialKey, seen ? 1 : 0);
}

// ---- Levels

std::string MiniGameManager::LeaderboardIDForLevel(const MiniGameLevelInfo& level) const {
    // A game ID "Foo" and a level key "easy" give "Foo.levelID.easy". The same text keys the entry
    // in the local file, in the request and in the backend's reply, so changing its form orphans
    // the records already stored.
    return leaderboardGameID + ".levelID." + level.leaderboardKey();
}

// Null for a number out of range, which is logged, and also for an empty slot, which is not. The
// level still belongs to gameLevels, so callers must not delete it.
MiniGameLevelInfo* MiniGameManager::GetLevelInfo(int levelNumber) const {
    if (levelNumber < 0 || levelNumber >= NumberOfLevels()) {
        engine::Log::Error("Invalid level number: " + std::to_string(levelNumber));
        return nullptr;
    }
    return gameLevels[size_t(levelNumber)].get();
}

MiniGameLevelInfo* MiniGameManager::GetLevelInfoFromLeaderboardID(const std::string& leaderboardID) const {
    for (const auto& level : gameLevels)
        if (level && LeaderboardIDForLevel(*level) == leaderboardID) return level.get();
    return nullptr;
}

// Titles are joined with no separator: "Easy" and "Hard" give "EasyHard".
std::string MiniGameManager::ConcatGameLevelsTitleStrings() const {
    std::string titles;
    for (const auto& level : gameLevels)
        if (level) titles += level->title();
    return titles;
}

bool MiniGameManager::GetLeaderboardInfo(int levelNumber, std::string& leaderboardID, std::string& shortTitle,
                                         std::string& longTitle,
                                         std::shared_ptr<engine::Sprite>& sprite) const {
    // Unlike GetLevelInfo, this rejects a bad number without logging, so a caller may count up
    // until it gets false. The output arguments are then left untouched.
    if (levelNumber < 0 || levelNumber >= NumberOfLevels() || !gameLevels[size_t(levelNumber)]) return false;
    const MiniGameLevelInfo& level = *gameLevels[size_t(levelNumber)];
    leaderboardID = LeaderboardIDForLevel(level);
    shortTitle = level.title();
    longTitle = gameName + ": " + level.title();
    sprite = level.icon();
    return true;
}

// ---- Records

engine::Routine MiniGameManager::RecordsRoutine() {
    // The IDs are gathered once, before the first wait; levels added or renamed later are not part
    // of this routine's requests.
    std::vector<std::string> lids;
    for (const auto& level : gameLevels)
        if (level) lids.push_back(LeaderboardIDForLevel(*level));
    // The earliest possible time, so the first attempt has no delay.
    nextAttemptTime_ = engine::DateTime::MinValue();
    // A reply may arrive after the scene is gone. The callback goes through this reference, which
    // then gives null, and not through a captured this.
    engine::Ref<MiniGameManager> self(*this);
    while (!recordsDone_) {
        BrickClientManager* client = BrickClientManager::Manager();
        // Looks again each frame until the client is available and signed in, the network is
        // reachable and no request is under way. After sending, the loop comes back here and idles
        // until the reply clears requestOutstanding_.
        if (requestOutstanding_ || !client || !client->IsAvailable() || !client->IsAuthenticated() ||
            !engine::Services::Get().device().isInternetReachable()) {
            co_await engine::NextFrame();
            continue;
        }
        const engine::DateTime now = engine::DateTime::Now();
        if (now < nextAttemptTime_) {
            // Sleeps only for what is left: if the last failure was 2 seconds ago, 3 of the 5
            // remain. All the conditions are then checked afresh, as the connection may have
            // dropped meanwhile.
            co_await engine::WaitSecondsRealtime{float((nextAttemptTime_ - now).TotalSeconds())};
            continue;
        }
        // Set before sending, so that a reply delivered during the call is not overwritten and the
        // loop left waiting for good.
        requestOutstanding_ = true;
        RetrieveLeaderboardData(lids, [self](const BackendEventResponse& reply) {
            MiniGameManager* manager = self.get();
            if (!manager) return;
            manager->requestOutstanding_ = false;
            if (!reply.HasErrors)
                manager->recordsDone_ = true;
            else
                manager->nextAttemptTime_ = engine::DateTime::Now() + engine::TimeSpan::FromSeconds(5);
        });
    }
}

// Reads the given leaderboards in one request, applies each entry and saves the file once at the
// end. The callback runs on success and on error, even when the manager is gone, so it has to
// check for the manager itself.
void MiniGameManager::RetrieveLeaderboardData(const std::vector<std::string>& lids,
                                              LeaderboardDataCallback callback) {
    engine::Ref<MiniGameManager> self(*this);
    GetLeaderboardEntriesRequest().SetLeaderboards(lids).Send(
        [self, lids, callback](const BackendEventResponse& reply) {
            if (MiniGameManager* manager = self.get()) {
                if (reply.HasErrors) {
                    engine::Log::Error("Error retrieving user's scores");
                } else {
                    for (const std::string& id : lids)
                        manager->ProcessLeaderboardEntriesResponse(id, reply.ScriptData);
                    manager->SaveLocalLeaderboardData();
                }
            }
            if (callback) callback(reply);
        });
}

// A leaderboard missing from the reply leaves its level as it was, so the record from the device
// still shows. An entry that is there but has no usable score counts as 0, and one without a rank
// as -1.
void MiniGameManager::ProcessLeaderboardEntriesResponse(const std::string& leaderboardID,
                                                        const nlohmann::json& data) {
    if (!data.is_object()) return;
    const auto found = data.find(leaderboardID);
    if (found == data.end() || !found->is_object()) return;
    const auto number = [&](const char* key, int64_t absent) {
        const auto member = found->find(key);
        if (member == found->end() || !member->is_number()) return absent;
        // Read as a double, so whole and fractional JSON numbers are both accepted; 12.7 is cut to
        // 12.
        const double value = member->get<double>();
        if (!std::isfinite(value)) return absent;
        return int64_t(value);
    };
    UpdateLeaderboardEntryFromServer(leaderboardID, number("score", 0), number("rank", -1));
}

// Tells whether a score for this level is still among the requests the client holds for sending.
// The event key and levelID compared here must match what SubmitScore sends: for the game ID "Foo"
// the key is "SubmitFooScore".
bool MiniGameManager::ScoreEventPending(const std::string& leaderboardKey) const {
    const BrickClientManager* client = BrickClientManager::Manager();
    if (!client) return false;
    const std::string eventKey = "Submit" + leaderboardGameID + "Score";
    return client->HoldsDurable([&](const nlohmann::json& request) {
        return request.is_object() && request.value("eventKey", std::string()) == eventKey &&
               request.value("levelID", std::string()) == leaderboardKey;
    });
}

void MiniGameManager::UpdateLeaderboardEntryFromServer(const std::string& leaderboardID, int64_t score,
                                                       int64_t rank) {
    MiniGameLevelInfo* level = GetLevelInfoFromLeaderboardID(leaderboardID);
    if (!level) {
        engine::Log::Error("No level info found for leaderboard: " + leaderboardID);
        return;
    }
    // A score the backend has not heard yet is not undone by its older, lower best.
    const bool keepLarger = ScoreEventPending(level->leaderboardKey());
    // With 120 stored here and 90 from the backend, a pending score keeps 120. With none pending
    // 90 replaces it, so the backend can also lower a record.
    const int64_t stored =
        keepLarger ? std::max<int64_t>(score, localLeaderboardData.GetLongScore(leaderboardID)) : score;
    // The level's record is an int and is clamped to that range, while the local data below keeps
    // the full 64-bit value.
    level->userRecord = int32_t(std::clamp<int64_t>(stored, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
    level->rank = int(rank);
    level->hasLoadedUserRecord = true;
    localLeaderboardData.AddScore(leaderboardID, stored, keepLarger);
}

void MiniGameManager::SaveLocalLeaderboardData() {
    if (AccountManager::Manager())
        AmoebaFile::SaveLocalLeaderboardData(localLeaderboardData, leaderboardGameID);
}

// Records a finished game in a fixed order: the level, the local file, analytics, then the
// backend. The early returns come after the save, so a score survives on the device even when it
// cannot be sent.
void MiniGameManager::SubmitScore(int levelNumber, int32_t score, int32_t coins, double duration) {
    MiniGameLevelInfo* level = GetLevelInfo(levelNumber);
    if (!level) return;
    const std::string key = level->leaderboardKey();
    // A lower score leaves the record alone: 80 after a best of 120 still shows 120. The local
    // data follows the same rule through the true passed to AddScore.
    level->userRecord = std::max(level->userRecord, score);
    engine::Log::Info("Trying to submit score " + std::to_string(score) + ", coins " + std::to_string(coins) +
                      ", to " + key);
    const std::string id = LeaderboardIDForLevel(*level);
    localLeaderboardData.AddScore(id, int64_t(score), true);
    SaveLocalLeaderboardData();
    if (leaderboardGameID.empty() || key.empty()) {
        engine::Log::Warning("Missing leaderboard info for submitting score for level " +
                             std::to_string(levelNumber) + ", submission skipped.");
        return;
    }
    const std::map<std::string, engine::AnalyticsValue> parameters{
        {"ParameterItemCategory", analyticsGameID},
        {"ParameterLevel", int64_t(level->levelNumber())},
        {"ParameterScore", int64_t(score)},
        {"ParameterCoins", int64_t(coins)},
        {"ParameterLevelName", key}};
    AmoebaAnalytics::CustomEvent("EventPostScore", &parameters);
    std::optional<LogEventRequest> event = LogEventRequest::ScoreEvent(leaderboardGameID);
    // Without an event nothing is sent, but the local record and the analytics event stand.
    if (!event) return;
    // The score goes out as played, even when it is below the record. The duration is sent as
    // text, in the form DoubleText makes.
    event->SetEventAttribute("levelID", key)
        .SetEventAttribute("score", int64_t(score))
        .SetEventAttribute("coins", int64_t(coins))
        .SetEventAttribute("duration", DoubleText(duration));
    engine::Ref<MiniGameManager> self(*this);
    // The level is captured by its key and ID rather than by pointer, so the reply does not depend
    // on the level still existing.
    event->Send([self, key, id](const BackendEventResponse& reply) {
        if (reply.HasErrors) {
            engine::Log::Error("Error submitting score to " + key + ": " + reply.Errors.dump());
            return;
        }
        engine::Log::Info("Submitted score to " + key);
        // Reads back just this leaderboard, which brings the level's new rank and the backend's
        // own best.
        if (MiniGameManager* manager = self.get()) manager->RetrieveLeaderboardData({id});
    });
}

// ---- Sounds

void MiniGameManager::PlaySoundEffect(const std::shared_ptr<engine::AudioClip>& clip,
                                      const std::vector<engine::Ref<engine::AudioSource>>& audioSources,
                                      float volume) {
    if (!clip || audioSources.empty()) return;
    engine::AudioSource* chosen = nullptr;
    engine::AudioSource* furthest = nullptr;
    // Takes the first idle source. If all are busy, the one furthest into its clip is cut off and
    // reused: at 0.2, 1.5 and 0.9 seconds, the second is chosen.
    for (const engine::Ref<engine::AudioSource>& held : audioSources) {
        engine::AudioSource* source = held.get();
        if (!source) continue;
        if (!source->isPlaying()) {
            chosen = source;
            break;
        }
        if (!furthest || source->time() > furthest->time()) furthest = source;
    }
    if (!chosen) chosen = furthest;
    // When every reference has lost its source, chosen is null here and the overload below does
    // nothing.
    PlaySoundEffect(clip, chosen, volume);
}

void MiniGameManager::PlaySoundEffect(const std::shared_ptr<engine::AudioClip>& clip,
                                      engine::AudioSource* audioSource, float volume) {
    if (!clip || !audioSource) return;
    audioSource->setClip(clip);
    audioSource->setVolume(volume);
    audioSource->Play();
}

void MiniGameManager::PlaySoundEffectWithDelay(
    const std::shared_ptr<engine::AudioClip>& clip, float delay,
    const std::vector<engine::Ref<engine::AudioSource>>& audioSources, float volume) {
    if (!clip || audioSources.empty()) return;
    StartRoutine(DelayedSound(clip, delay, audioSources, volume));
}

void MiniGameManager::PlaySoundEffectWithDelay(const std::shared_ptr<engine::AudioClip>& clip, float delay,
                                               engine::AudioSource* audioSource, float volume) {
    if (!clip || !audioSource) return;
    // The single source is wrapped in a reference, so if it is destroyed during the delay the
    // sound is skipped.
    StartRoutine(DelayedSound(clip, delay, {engine::Ref<engine::AudioSource>(*audioSource)}, volume));
}

// The arguments are taken by value because the routine outlives the call that started it;
// references to the caller's objects could dangle after the wait.
engine::Routine MiniGameManager::DelayedSound(std::shared_ptr<engine::AudioClip> clip, float delay,
                                              std::vector<engine::Ref<engine::AudioSource>> audioSources,
                                              float volume) {
    co_await engine::WaitSeconds{delay};
    // The source is picked after the wait, by what is idle then and not when the sound was asked
    // for.
    PlaySoundEffect(clip, audioSources, volume);
}

// ---- Ads and banner

bool MiniGameManager::LaunchAdIfRequired(AdResultCallback callback) {
    // The return value says whether there was an advertising manager to ask, not whether an ad is
    // showing: it is true also when no ad was due. The outcome itself reaches the callback.
    AdvertisingManager* ads = AdvertisingManager::Manager();
    if (!ads) {
        if (callback) callback(AdvertisingManager::AdShowResult::Failed);
        return false;
    }
    engine::Ref<MiniGameManager> self(*this);
    bool internalAd = false;
    const bool showing =
        ads->ShowMiniGameAdIfRequired(leaderboardGameID, analyticsGameID, internalAd,
                                      [self, callback](AdvertisingManager::AdShowResult result) {
                                          // The game is brought back whatever the result, and
                                          // before the caller's callback, which can then work with
                                          // a visible, active game.
                                          if (MiniGameManager* manager = self.get())
                                              manager->ShowMiniGame(true);
                                          if (callback) callback(result);
                                      });
    if (showing) {
        ads->SetTemporaryHideBannerAd("minigame", true);
        ShowMiniGame(false);
    }
    return true;
}

// Hides or restores the sound, canvas, controller object and camera together. The sound is paused
// rather than stopped, so it goes on from the same place.
void MiniGameManager::ShowMiniGame(bool show) {
    if (auto* sound = GetComponent<engine::AudioSource>()) {
        if (show)
            sound->UnPause();
        else
            sound->Pause();
    }
    if (engine::ui::Canvas* canvas = mainCanvas.get()) canvas->setEnabled(show);
    if (MiniGameController* controller = gameController.get()) controller->gameObject().SetActive(show);
    if (engine::Camera* own = camera.get()) own->setEnabled(show);
}

// Looked up on first need and then kept. While there is no advertising manager, or it gives no
// banner, each call tries again.
AdvertisingBannerAd* MiniGameManager::bannerAd() {
    if (!bannerAd_)
        if (AdvertisingManager* ads = AdvertisingManager::Manager()) bannerAd_ = ads->GetBannerAd("minigame");
    return bannerAd_;
}

void MiniGameManager::UpdateBannerAdVisibility(bool) {
    AdvertisingBannerAd* banner = bannerAd();
    if (!contents.get() || !banner) return;
    // The games show no banner.
    if (banner->DesiredVisible()) banner->ShowBannerAd(false);
    const float height = banner->BannerAdHeight();
    // Lays out again only when the height has changed; this runs every frame, and PadTop forces an
    // immediate layout rebuild.
    if (std::abs(height - bannerAdHeight) > std::numeric_limits<float>::denorm_min()) {
        bannerAdHeight = height;
        PadTop(height);
    }
}

void MiniGameManager::PadTop(float pixels) {
    engine::Camera* own = camera.get();
    // The height is taken from the main camera when there is one, because the game camera's own
    // height may already be reduced by an earlier call.
    float reference = 0;
    if (CameraManager::main())
        reference = float(CameraManager::mainPixelHeight());
    else if (own)
        reference = float(own->pixelHeight());
    // A banner of 100 pixels on a height of 2000 leaves the camera 0.95 of the screen. A height of
    // 0 skips this and avoids the division by zero.
    if (own && reference > 0) own->rect = engine::Rect(0, 0, 1, 1 - pixels / reference);
    if (engine::ui::Canvas* canvas = mainCanvas.get())
        engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(
            engine::ui::RectTransform::Of(canvas->gameObject()));
    // Comes last, so the controller sees the camera's new rectangle and the rebuilt layout.
    if (MiniGameController* controller = gameController.get()) controller->GameCameraChanged(own);
}

// Returns null when there is no canvas, prefab or panel component, so callers must check before
// using the panel.
MiniGameWaitPanel* MiniGameManager::ShowWaitPanel(const std::string& text) {
    engine::ui::Canvas* canvas = mainCanvas.get();
    if (!canvas || waitPanelPrefab.empty()) return nullptr;
    engine::GameObject* made = engine::Templates::Instantiate(waitPanelPrefab, &canvas->transform());
    auto* panel = made ? made->GetComponent<MiniGameWaitPanel>() : nullptr;
    if (!panel) return nullptr;
    if (engine::ui::Text* label = panel->waitText.get()) label->setText(text);
    panel->Animate(true);
    return panel;
}

// ---- Leaving

void MiniGameManager::OnDestroy() {
    // The time scale is global and would outlive the scene. Resetting it here covers a manager
    // destroyed without ExitGame.
    engine::Time::setTimeScale(1.0f);
}

// The full way out: analytics, camera, banner and time scale, then ImmediateExitGame. All of it
// must come before that call, whose callbacks may destroy this manager. ImmediateExitGame on its
// own does not restore the camera.
void MiniGameManager::ExitGame() {
    if (hasExited_) return;
    const std::map<std::string, engine::AnalyticsValue> parameters{
        {"ParameterItemCategory", analyticsGameID}};
    AmoebaAnalytics::CustomEvent("MiniGameExitEvent", &parameters);
    if (engine::Camera* main = CameraManager::main(); main && cameraTaken_) {
        main->backgroundColor = initialMainCameraColor;
        main->clearFlags = initialMainCameraClearFlags;
        main->cullingMask = initialMainCameraCullingMask;
    }
    if (AdvertisingBannerAd* banner = bannerAd()) banner->ShowBannerAd(false);
    engine::Time::setTimeScale(1.0f);
    ImmediateExitGame();
}

void MiniGameManager::ImmediateExitGame() {
    if (hasExited_) return;
    // Set before the callbacks run, so one that calls either exit method again returns at once and
    // the chain runs only once.
    hasExited_ = true;
    // The chain may grow while it runs (it never should); it is copied first. A callback may
    // unload the scene and the manager with it at once: the manager is asked for again after each.
    const std::vector<MiniGameExited> chain = onExit;
    // Copied to a local, as members can no longer be read once a callback has destroyed the
    // manager. Later callbacks then get a null manager but still the right id.
    const MiniGameInfoManager::MiniGameId id = miniGameId;
    const engine::Ref<MiniGameManager> self(*this);
    for (const MiniGameExited& callback : chain)
        if (callback) callback(self.get(), id);
    if (MiniGameManager* alive = self.get()) engine::Destroy(alive->gameObject());
}

}  // namespace MiniGame
