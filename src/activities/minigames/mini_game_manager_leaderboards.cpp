// The manager's leaderboard panels, made from its templates as its own children on first use.

#include "activities/minigames/mini_game_leaderboards.h"
#include "activities/minigames/mini_game_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"

namespace MiniGame {

namespace {

// The instance becomes a child of the manager. One without the wanted component is destroyed
// again, so a failed launch leaves no stray child behind, and the caller gets null.
template <class Panel>
Panel* MakePanel(MiniGameManager& manager, const std::string& templateName) {
    engine::GameObject* made = engine::Templates::Instantiate(templateName, &manager.transform());
    Panel* panel = made ? made->GetComponent<Panel>() : nullptr;
    if (!panel) {
        engine::Log::Error("The template " + templateName + " makes no leaderboard panel for " +
                           manager.gameName);
        if (made) engine::Destroy(*made);
    }
    return panel;
}

}  // namespace

void MiniGameManager::LaunchLeaderboard(int levelNumber, LeaderboardCallback callback) {
    if (!leaderboard) {
        leaderboard = MakePanel<MiniGameLeaderboard>(*this, leaderboardPrefab);
        // The member stays null after a failure, so the next launch tries the template again.
        if (!leaderboard) return;
        // Added only when the panel is made. The panel is reused, so adding on each launch would
        // pile up callbacks on onClose.
        if (callback) leaderboard->onClose.push_back(std::move(callback));
    }
    std::string id, shortTitle, longTitle;
    std::shared_ptr<engine::Sprite> sprite;
    GetLeaderboardInfo(levelNumber, id, shortTitle, longTitle, sprite);
    leaderboard->SetLeaderboardInfo(id, shortTitle, longTitle);
    leaderboard->Show();
}

void MiniGameManager::LaunchLeaderboards(SelectLeaderboardCallback callback) {
    if (!selectLeaderboard) {
        selectLeaderboard = MakePanel<MiniGameSelectLeaderboard>(*this, selectLeaderboardPrefab);
        if (!selectLeaderboard) return;
        if (callback) selectLeaderboard->onClose.push_back(std::move(callback));
    }
    // A reused panel still holds the rows of the last launch, which would otherwise be listed
    // twice.
    selectLeaderboard->RemoveAllEntries();
    selectLeaderboard->SetTitle(gameName, "Leaderboards");
    std::string id, shortTitle, longTitle;
    std::shared_ptr<engine::Sprite> sprite;
    // Level numbers are tried from 0 until one lies outside the levels: with three levels, 0 to 2
    // add rows and 3 ends the loop. Without levels the list opens empty.
    for (int level = 0; GetLeaderboardInfo(level, id, shortTitle, longTitle, sprite); ++level)
        selectLeaderboard->AddEntry(id, shortTitle, longTitle, sprite);
    selectLeaderboard->Show();
}

}  // namespace MiniGame
