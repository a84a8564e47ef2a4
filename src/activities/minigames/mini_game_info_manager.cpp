/*
 * Takes a mini game from launch to exit and keeps its settings file current, with one MiniGameInfo
 * record per game as the shared state. LaunchMiniGame stores the callback and starts
 * LaunchRoutine, which loads the scene and hooks MiniGameEnded to the game's manager; a failed
 * load goes to AbandonLaunch instead. The manager must have been set through
 * RegisterMiniGameManager by the time the game exits, or MiniGameEnded ignores the exit.
 * UnloadRoutine then removes the scene and runs the callback. Beside this, Awake checks the
 * settings files, Update polls until a request can go out, and ProcessSettingsReply writes the
 * answer to disk.
 */
#include "activities/minigames/mini_game_info_manager.h"

#include <exception>

#include "activities/minigames/mini_game_manager.h"
#include "activities/online/account_manager.h"
#include "activities/parental/parental_controls_manager.h"
#include "activities/parental/parental_links.h"
#include "base/online_events/log_event_requests.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/screens/overlay_canvas.h"
#include "base/shell/screens/screen_banner_ad.h"
#include "base/shell/screens/screen_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/services/services.h"

namespace MiniGame {

namespace {

using MiniGameId = MiniGameInfoManager::MiniGameId;

// Does nothing while there is no overlay canvas, so the routines below can call it without a check
// of their own.
void ShowOverlay(bool show, const std::string& title = {}, const std::string& subTitle = {},
                 bool dots = false) {
    if (OverlayCanvas* overlay = OverlayCanvas::Manager())
        overlay->ShowOverlay(show, title, subTitle, dots, true);
}

void ShowBlankOverlay() {
    if (OverlayCanvas* overlay = OverlayCanvas::Manager()) overlay->ShowBlankOverlay(true);
}

// The parental controls' lock screen ends the mini games through its link (it is below them).
[[maybe_unused]] const bool linked = [] {
    // Runs during static initialisation; the bool exists only to give this assignment a place to
    // happen. The catalogue is looked up when the hook is called, not here, since none exists yet.
    ParentalLinks::forceEndMiniGames = [] {
        if (MiniGameInfoManager* games = MiniGameInfoManager::Manager()) games->ForceEndMiniGames();
    };
    return true;
}();

}  // namespace

std::string MiniGameIdName(int gameId) {
    return MiniGameInfoManager::IdName(MiniGameId(gameId));
}

std::string MiniGameInfoManager::IdName(MiniGameId id) {
    return MiniGameList::NameOf(id);
}

// Fills the catalogue from the static list. Only the descriptive fields are copied; the settings
// version stays 0 until Awake validates the files.
void MiniGameInfoManager::BuildTemplate(engine::GameObject& root) {
    auto& manager = root.AddComponent<MiniGameInfoManager>();
    for (const MiniGameEntry& entry : MiniGameList::Entries()) {
        MiniGameInfo info;
        info.gameId = entry.id;
        info.sceneName = entry.sceneName;
        info.gameName = entry.title;
        info.portrait = entry.portrait;
        manager.miniGames.push_back(std::move(info));
    }
}

void MiniGameInfoManager::Awake() {
    // A duplicate instance stops here, before it can touch the settings files.
    if (!AwakeSingleton()) return;
    ValidateAndProcessSettingsFiles();
    isSingletonLoaded = true;
    singletonLoadingWeight = 1.0f;
    singletonLoadingPercentComplete = 0.0f;
}

void MiniGameInfoManager::Start() {
    RetrieveSettingsIfRequired();
}

void MiniGameInfoManager::Update() {
    // Polled each frame because the network or the login may come later than Start; the early
    // returns inside keep the usual call cheap.
    RetrieveSettingsIfRequired();
}

void MiniGameInfoManager::OnDestroy() {
    SingletonBehaviour::OnDestroy();
}

// ---- Settings

int64_t MiniGameInfoManager::GetMiniGameInternalSettingsVersion(MiniGameId gameId) {
    const MiniGameEntry* entry = MiniGameList::Find(gameId);
    return entry ? entry->internalSettingsVersion : 0;
}

std::unique_ptr<MiniGameSettings> MiniGameInfoManager::GetMiniGameBlankSettings(MiniGameId gameId) {
    const MiniGameEntry* entry = MiniGameList::Find(gameId);
    return entry && entry->blankSettings ? entry->blankSettings() : nullptr;
}

std::unique_ptr<MiniGameSettings> MiniGameInfoManager::LoadMiniGameSettings(MiniGameId gameId) {
    const MiniGameEntry* entry = MiniGameList::Find(gameId);
    return entry && entry->loadSettings ? entry->loadSettings(entry->name) : nullptr;
}

// The pointer leads into the miniGames vector, so it holds only while that vector is not resized.
// The routines below look the record up again after their waits instead of trusting an old
// pointer.
MiniGameInfoManager::MiniGameInfo* MiniGameInfoManager::GetMiniGameInfo(MiniGameId gameId) {
    for (MiniGameInfo& info : miniGames)
        if (info.gameId == gameId) return &info;
    return nullptr;
}

int64_t MiniGameInfoManager::GetMiniGameSettingsVersion(MiniGameId gameId) {
    const MiniGameInfo* info = GetMiniGameInfo(gameId);
    return info ? info->settingsVersion : 0;
}

// Decides which settings version each game reports to the backend. With an internal version of 5,
// a cached file of version 7 with a valid hash gives 7; a file of version 4, a bad hash or no file
// gives 5, and the cached file is deleted.
void MiniGameInfoManager::ValidateAndProcessSettingsFiles() {
    for (MiniGameInfo& info : miniGames) {
        const int64_t internalVersion = GetMiniGameInternalSettingsVersion(info.gameId);
        const std::string name = IdName(info.gameId);
        const std::unique_ptr<MiniGameSettings> loaded = LoadMiniGameSettings(info.gameId);
        if (loaded && loaded->settingsVersion >= internalVersion && loaded->IsValidHash()) {
            info.settingsVersion = loaded->settingsVersion;
            engine::Log::Error("Properly validated hash for mini game settings " + name);
            continue;
        }
        info.settingsVersion = internalVersion;
        AmoebaFile::DeleteMiniGameSettings(name);
        if (loaded) engine::Log::Error("Invalid hash for mini game settings " + name + ", file deleted");
    }
}

void MiniGameInfoManager::RetrieveSettingsIfRequired() {
    if (!engine::Services::Get().device().isInternetReachable()) return;
    AccountManager* account = AccountManager::Manager();
    if (!account || !account->isAuthenticated()) return;
    // The time check spaces out attempts, the flag keeps a second request from starting while one
    // is open.
    if (engine::DateTime::Now() < nextSettingsRetrievalTime || isRetrievingSettings) return;
    isRetrievingSettings = true;
    // MaxValue blocks further requests for the rest of the run; only the error branch of
    // ProcessSettingsReply brings the time back to a near one. Both fields are set before Send, so
    // a reply handled during that call would not be overwritten.
    nextSettingsRetrievalTime = engine::DateTime::MaxValue();
    LogEventRequest_GetMiniGameSettings request;
    for (const MiniGameEntry& entry : MiniGameList::Entries())
        request.SetSettingsVersion(entry.name, GetMiniGameSettingsVersion(entry.id));
    // The reply may arrive after this object is destroyed, so the callback holds a Ref and tests
    // it rather than capturing this.
    engine::Ref<MiniGameInfoManager> self(*this);
    request.Send([self](const BackendEventResponse& response) {
        if (MiniGameInfoManager* manager = self.get())
            manager->ProcessSettingsReply(response.HasErrors, response.Errors, response.ScriptData);
    });
}

void MiniGameInfoManager::ProcessSettingsReply(bool hasErrors, const nlohmann::json& errors,
                                               const nlohmann::json& scriptData) {
    isRetrievingSettings = false;
    if (hasErrors) {
        engine::Log::Error("Error retrieving mini game settings: " + errors.dump());
        // Makes the polling in Update try again, after 10 seconds by default. A reply without
        // errors never gets here, even when its content turns out unusable, so it is not asked for
        // again.
        nextSettingsRetrievalTime =
            engine::DateTime::Now().AddSeconds(double(secondsBetweenFailedSettingsRetrievals));
        return;
    }
    // The try surrounds the whole loop: an exception from one game's data also skips the games
    // after it, while those already saved keep their new files.
    try {
        const auto found = scriptData.is_object() ? scriptData.find("miniGameSettings") : scriptData.end();
        if (!scriptData.is_object() || found == scriptData.end() || !found->is_object()) {
            engine::Log::Error("miniGameSettings key not set in server response");
            return;
        }
        for (const MiniGameInfo& info : miniGames) {
            const std::string name = IdName(info.gameId);
            const auto member = found->find(name);
            // A game missing from the reply keeps its cached file.
            if (member == found->end()) continue;
            std::unique_ptr<MiniGameSettings> settings = GetMiniGameBlankSettings(info.gameId);
            if (!settings) {
                engine::Log::Error("No settings object created for mini game " + name);
                continue;
            }
            // Save runs only when ProcessData accepted the data, so rejected data does not replace
            // the cached file. The record's settingsVersion is not changed here; it is read from
            // the file when the files are next validated.
            if (settings->ProcessData(*member) && settings->Save(name))
                engine::Log::Error("Saved mini game settings: " + name);
            else
                engine::Log::Error("Error processing mini game settings: " + name);
        }
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Error processing mini games settings: ") + error.what());
    }
}

// ---- Launching and leaving

bool MiniGameInfoManager::AnyGameLoadingOrRunning() const {
    // Three marks are needed because none covers the whole life of a game. onExit is set before
    // LaunchRoutine sets isLoading, and it still stands during the unloading, when miniGameManager
    // is already null.
    for (const MiniGameInfo& info : miniGames)
        if (info.isLoading || info.miniGameManager || info.onExit) return true;
    return false;
}

void MiniGameInfoManager::ShowMainBanner(bool show) {
    ScreenManager* screens = ScreenManager::Manager();
    if (ScreenBannerAd* banner = screens ? screens->mainBannerAd() : nullptr) banner->ShowBannerAd(show);
}

// On false nothing has changed and onExit will not be called, so the caller has to handle the
// refusal itself. After true, the callback reports both a normal exit and an abandoned launch.
bool MiniGameInfoManager::LaunchMiniGame(MiniGameId gameId, MiniGameExited onExit) {
    MiniGameInfo* info = GetMiniGameInfo(gameId);
    if (!info) return false;
    // The parents' switch holds for every way in, not only for the home screen's buttons.
    ParentalControlsManager* parental = ParentalControlsManager::Manager();
    if (parental && parental->ShouldDisableMiniGames()) {
        engine::Log::Error("Mini games are switched off by the parental controls; " + IdName(gameId) +
                           " is not launched");
        return false;
    }
    // A game whose scene this build does not have is refused at once, so the launcher can say so.
    if (!engine::SceneManager::IsRegistered(info->sceneName)) {
        engine::Log::Error("The mini game scene " + info->sceneName + " does not exist");
        return false;
    }
    if (AnyGameLoadingOrRunning()) {
        engine::Log::Error("A mini game is loading or running already; " + IdName(gameId) +
                           " is not launched");
        return false;
    }
    // Held until the game has gone again (an empty callback still marks the launch).
    info->onExit = onExit ? std::move(onExit) : [](MiniGameManager*, MiniGameId) {};
    ShowBlankOverlay();
    ShowMainBanner(false);
    StartRoutine(LaunchRoutine(gameId));
    return true;
}

engine::Routine MiniGameInfoManager::LaunchRoutine(MiniGameId gameId) {
    MiniGameInfo* info = GetMiniGameInfo(gameId);
    if (!info) co_return;
    info->isLoading = true;
    if (info->portrait) {
        // Both sizes are read before the turn, because the wait below recognises the new
        // orientation by a changed width.
        const int width = CameraManager::screenWidth();
        const int height = CameraManager::screenHeight();
        co_await engine::NextFrame();
        engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
        // On a square screen the width never changes, so a fixed pause stands in for the check.
        if (width == height) {
            co_await engine::WaitSecondsRealtime{0.3f};
        } else {
            // Waits at most about two seconds for the turn, then goes on regardless. Unscaled time
            // is counted so that a time scale of 0 cannot stretch the wait.
            float budget = 2.0f;
            while (CameraManager::screenWidth() == width && budget >= 0.0f) {
                co_await engine::NextFrame();
                budget -= engine::Time::unscaledDeltaTime();
            }
        }
        co_await engine::NextFrame();
    }
    info = GetMiniGameInfo(gameId);
    ShowOverlay(true, "Loading", info->gameName, true);
    const std::string sceneName = info->sceneName;
    if (!engine::SceneManager::IsRegistered(sceneName)) {
        engine::Log::Error("The mini game scene " + sceneName + " does not exist");
        co_await AbandonLaunch(gameId);
        co_return;
    }
    std::shared_ptr<engine::AsyncOperation> loading =
        engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
    if (!loading) {
        engine::Log::Error("The mini game scene " + sceneName + " could not be loaded");
        co_await AbandonLaunch(gameId);
        co_return;
    }
    // The scene is held back from activation until its progress reaches 0.9 in the loop below.
    loading->allowSceneActivation = false;
    float waited = 0.0f;
    for (;;) {
        // Completion is tested before the timeout, so a scene that finishes in the frame where the
        // limit is passed still counts as loaded. The extra frame comes before its objects are
        // searched.
        if (loading->isDone()) {
            co_await engine::NextFrame();
            break;
        }
        if (loading->progress() >= 0.9f) loading->allowSceneActivation = true;
        if (waited > sceneLoadTimeout) {
            engine::Log::Error("The mini game scene " + sceneName + " took too long to load");
            co_await AbandonLaunch(gameId);
            co_return;
        }
        co_await engine::NextFrame();
        waited += engine::Time::unscaledDeltaTime();
    }
    // Takes the first manager found, going through the scene's root objects in order. It is used
    // only to hook the exit; the record's miniGameManager is filled by RegisterMiniGameManager.
    MiniGameManager* manager = nullptr;
    if (engine::Scene* scene = engine::SceneManager::GetSceneByName(sceneName))
        for (engine::GameObject* root : scene->GetRootGameObjects()) {
            manager = root->GetComponentInChildren<MiniGameManager>(true);
            if (manager) break;
        }
    if (!manager) {
        engine::Log::Error("Mini game scene must have a MiniGame.MiniGameManager!");
        co_await AbandonLaunch(gameId);
        co_return;
    }
    // The game's manager keeps this callback, so it holds the catalogue by Ref and does nothing
    // once the catalogue is gone.
    engine::Ref<MiniGameInfoManager> self(*this);
    manager->onExit.push_back([self](MiniGameManager* ended, MiniGameId id) {
        if (MiniGameInfoManager* catalogue = self.get()) catalogue->MiniGameEnded(ended, id);
    });
    co_await engine::NextFrame();
    ShowOverlay(false);
    // Cleared last: until now ForceEndMiniGames passes this game over.
    if ((info = GetMiniGameInfo(gameId))) info->isLoading = false;
}

// Undoes whatever the launch had done by the point of failure. The record is reset before the
// callback runs, so a launch from inside the callback is not refused as busy.
engine::Routine MiniGameInfoManager::AbandonLaunch(MiniGameId gameId) {
    MiniGameInfo* info = GetMiniGameInfo(gameId);
    if (!info) co_return;
    const std::string sceneName = info->sceneName;
    // From here an exit reported by this game's manager no longer matches, so MiniGameEnded cannot
    // start a second clean-up.
    info->miniGameManager = nullptr;
    if (engine::Scene* scene = engine::SceneManager::GetSceneByName(sceneName); scene && scene->isLoaded()) {
        engine::SceneManager::UnloadScene(sceneName);
        co_await engine::NextFrame();
    }
    engine::Time::setTimeScale(1.0f);
    if (engine::Screen::orientation() != engine::ScreenOrientation::LandscapeLeft && info->portrait)
        engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    ShowOverlay(false);
    ShowMainBanner(true);
    info = GetMiniGameInfo(gameId);
    if (!info) co_return;
    info->isLoading = false;
    // Moved out and then set to null explicitly, since a moved-from std::function is not
    // guaranteed to be empty and AnyGameLoadingOrRunning reads it.
    MiniGameExited onExit = std::move(info->onExit);
    info->onExit = nullptr;
    if (onExit) onExit(nullptr, gameId);
}

void MiniGameInfoManager::RegisterMiniGameManager(MiniGameManager* manager, MiniGameId gameId) {
    if (MiniGameInfo* info = GetMiniGameInfo(gameId)) info->miniGameManager = manager;
}

void MiniGameInfoManager::MiniGameEnded(MiniGameManager* manager, MiniGameId gameId) {
    // A wrong id is only logged; the record is still looked up by the id that was passed in.
    if (manager && gameId != manager->miniGameId)
        engine::Log::Error("MiniGameManager for mini game object " + manager->gameObject().name() +
                           " has game Id " + IdName(manager->miniGameId) + ", but " + IdName(gameId) +
                           " expected");
    MiniGameInfo* info = GetMiniGameInfo(gameId);
    if (!info) {
        ShowBlankOverlay();
        engine::Log::Error("Could not unload mini game with scene game Id: " + IdName(gameId));
        return;
    }
    // Only the running game ends; a second call, or one for a game that is not running, does nothing.
    if (!info->miniGameManager || info->miniGameManager.get() != manager) return;
    ShowBlankOverlay();
    // Clearing the manager before the routine starts makes a repeated exit call return at the
    // check above. The stored onExit still blocks new launches until the scene is gone.
    info->miniGameManager = nullptr;
    // A game may exit while paused, and the time scale is shared with the main scene.
    engine::Time::setTimeScale(1.0f);
    StartRoutine(UnloadRoutine(gameId, engine::Ref<MiniGameManager>(manager)));
}

// Turns the screen back, unloads the scene, waits until it is gone and only then calls the
// launcher. The blank overlay from MiniGameEnded covers these steps.
engine::Routine MiniGameInfoManager::UnloadRoutine(MiniGameId gameId, engine::Ref<MiniGameManager> manager) {
    MiniGameInfo* info = GetMiniGameInfo(gameId);
    if (!info) co_return;
    const std::string sceneName = info->sceneName;
    if (engine::Screen::orientation() != engine::ScreenOrientation::LandscapeLeft) {
        co_await engine::NextFrame();
        co_await engine::NextFrame();
        engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    }
    engine::SceneManager::UnloadScene(sceneName);
    // The scene is looked up by name in each pass because the pointer may no longer be valid after
    // a frame. The loop has no time limit.
    for (engine::Scene* scene = engine::SceneManager::GetSceneByName(sceneName); scene && scene->isLoaded();
         scene = engine::SceneManager::GetSceneByName(sceneName))
        co_await engine::NextFrame();
    // Comes after the scene has gone, as assets its objects still referred to would count as used.
    engine::Resources::UnloadUnusedAssets();
    co_await engine::NextFrame();
    info = GetMiniGameInfo(gameId);
    if (!info) co_return;
    MiniGameExited onExit = std::move(info->onExit);
    info->onExit = nullptr;
    // The Ref yields null if the manager went with its scene, so the callback must be ready for a
    // null manager here as well.
    if (onExit) onExit(manager.get(), gameId);
    co_await engine::NextFrame();
    ShowOverlay(false);
    ShowMainBanner(true);
}

void MiniGameInfoManager::ForceEndMiniGames() {
    for (MiniGameInfo& info : miniGames) {
        // Games without a registered manager and games still loading are skipped.
        if (!info.miniGameManager || info.isLoading) continue;
        engine::Time::setTimeScale(1.0f);
        if (MiniGameManager* manager = info.miniGameManager.get()) manager->ExitGame();
        info.miniGameManager = nullptr;
    }
}

}  // namespace MiniGame
