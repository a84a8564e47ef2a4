#pragma once
// The catalogue of the mini games, a manager of the main scene: each game's server-tunable
// settings (checked on the device at start-up, asked of the backend once a run and cached), the
// launch of a game's scene on top of the main scene, and its unloading when the game exits, after
// which the launcher's callback runs.
//
// A launch is refused while another game loads or runs, and for a game whose scene the build does
// not have. A scene that cannot be loaded, takes over 30 s to load or holds no MiniGameManager
// ends the launch cleanly: the scene is unloaded, the overlay hidden, the main banner shown again
// and the launcher's callback called, so the home screen comes back. Leaving a game always sets the time
// scale back to 1.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/minigames/mini_game_list.h"
#include "activities/minigames/mini_game_settings.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace MiniGame {

class MiniGameManager;

class MiniGameInfoManager : public Singleton<MiniGameInfoManager> {
public:
    using MiniGameId = MiniGame::MiniGameId;
    // The launcher's callback: the game's manager (gone already, or null when the game never ran)
    // and the game's id.
    using MiniGameExited = std::function<void(MiniGameManager*, MiniGameId)>;

    struct MiniGameInfo {
        MiniGameId gameId = MiniGameId::None;
        std::string sceneName;
        std::string gameName;
        bool portrait = false;
        engine::Ref<MiniGameManager> miniGameManager;
        bool isLoading = false;
        int64_t settingsVersion = 0;
        MiniGameExited onExit;
    };

    std::vector<MiniGameInfo> miniGames;
    bool isRetrievingSettings = false;
    engine::DateTime nextSettingsRetrievalTime = engine::DateTime::MinValue();
    float secondsBetweenFailedSettingsRetrievals = 10.0f;
    // A scene still loading after this many seconds is given up.
    float sceneLoadTimeout = 30.0f;

    // The game's name in the list: the key of its settings, its file name and its award reason.
    static std::string IdName(MiniGameId id);

    // False when the catalogue has no such game, the build has no scene of that name, or while a
    // game loads or runs.
    bool LaunchMiniGame(MiniGameId gameId, MiniGameExited onExit);
    void RegisterMiniGameManager(MiniGameManager* manager, MiniGameId gameId);
    void MiniGameEnded(MiniGameManager* manager, MiniGameId gameId);
    void ForceEndMiniGames();
    MiniGameInfo* GetMiniGameInfo(MiniGameId gameId);
    int64_t GetMiniGameSettingsVersion(MiniGameId gameId);
    // The oldest cached settings this build accepts; 0 for a game not in the list.
    static int64_t GetMiniGameInternalSettingsVersion(MiniGameId gameId);
    // A new settings object of the game's class, with its defaults; null for a game not in the list.
    static std::unique_ptr<MiniGameSettings> GetMiniGameBlankSettings(MiniGameId gameId);
    // The game's cached settings when the file holds a record of its class; null otherwise.
    static std::unique_ptr<MiniGameSettings> LoadMiniGameSettings(MiniGameId gameId);

    void ValidateAndProcessSettingsFiles();
    void RetrieveSettingsIfRequired();
    // The settings reply's handling (the request's callback).
    void ProcessSettingsReply(bool hasErrors, const nlohmann::json& errors, const nlohmann::json& scriptData);

    // The catalogue of the games in the list, in its order.
    static void BuildTemplate(engine::GameObject& root);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine LaunchRoutine(MiniGameId gameId);
    engine::Routine UnloadRoutine(MiniGameId gameId, engine::Ref<MiniGameManager> manager);
    // Ends a launch that could not bring its game up: unloaded, overlay hidden, banner back, the
    // launcher called.
    engine::Routine AbandonLaunch(MiniGameId gameId);
    bool AnyGameLoadingOrRunning() const;
    static void ShowMainBanner(bool show);
};

// The list's name for a game's number, "None" for a number it does not hold.
std::string MiniGameIdName(int gameId);

}  // namespace MiniGame
