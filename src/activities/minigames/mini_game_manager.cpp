#include "activities/minigames/mini_game_manager.h"

#include "activities/online/account_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace MiniGame {

void MiniGameManager::Awake() {
    if (MiniGameInfoManager* catalogue = MiniGameInfoManager::Manager())
        catalogue->RegisterMiniGameManager(this, miniGameId);
}

void MiniGameManager::Start() {
    if (!AccountManager::Manager()) return;
    const auto loaded = AmoebaFile::LoadLocalLeaderboardData(leaderboardGameID);
    if (!loaded) {
        localLeaderboardData = MiniGameLocalLeaderboardData();
        return;
    }
    localLeaderboardData = *loaded;
    // Entries of levels this game no longer has stay in the file, unread.
    for (const MiniGameLocalLeaderboardData::SingleEntry& entry : localLeaderboardData.entries)
        if (MiniGameLevelInfo* level = GetLevelInfoFromLeaderboardID(entry.leaderboardID)) {
            level->userRecord = int32_t(uint32_t(uint64_t(entry.longLeaderboardScore)));
            level->hasLoadedUserRecord = true;
        }
}

std::string MiniGameManager::LeaderboardIDForLevel(const MiniGameLevelInfo& level) const {
    return leaderboardGameID + ".levelID." + level.leaderboardKey();
}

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

std::string MiniGameManager::ConcatGameLevelsTitleStrings() const {
    std::string titles;
    for (const auto& level : gameLevels)
        if (level) titles += level->title();
    return titles;
}

void MiniGameManager::SaveLocalLeaderboardData() {
    if (AccountManager::Manager())
        AmoebaFile::SaveLocalLeaderboardData(localLeaderboardData, leaderboardGameID);
}

void MiniGameManager::OnDestroy() {
    engine::Time::setTimeScale(1.0f);
}

void MiniGameManager::ExitGame() {
    engine::Time::setTimeScale(1.0f);
    ImmediateExitGame();
}

void MiniGameManager::ImmediateExitGame() {
    if (hasExited_) return;
    hasExited_ = true;
    // The chain may grow while it runs (it never should); it is copied first.
    const std::vector<MiniGameExited> chain = onExit;
    for (const MiniGameExited& callback : chain)
        if (callback) callback(this, miniGameId);
    engine::Destroy(gameObject());
}

}  // namespace MiniGame
