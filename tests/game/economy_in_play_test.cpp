// Coins and levels as the player meets them: a playground coin tapped in the new enclosure counts
// on the balance and on the backend's, and points gathered in play reach a level whose badge pops
// up in the playground with its coins credited.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "activities/economy/iap_manager.h"
#include "activities/economy/score_manager.h"
#include "activities/online/account_manager.h"
#include "aim_at_items.h"
#include "base/shell/managers/asset_manager.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game_run/game_run.h"
#include "online_play.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/coin_items.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;

int Balance() {
    IAPManager* iap = IAPManager::Manager();
    return iap ? iap->NumberOfCoins() : -1;
}

bool LoggedIn() {
    AccountManager* account = AccountManager::Manager();
    return account && account->isAuthenticated();
}

CoinItem* CoinInView() {
    for (CoinItem* coin : engine::GameObject::FindObjectsOfType<CoinItem>())
        if (coin->gameObject().activeInHierarchy() && std::abs(coin->transform().position().x) < 1000.0f)
            return coin;
    return nullptr;
}

std::string TapOn(const engine::Vector3& world) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return "";
    const engine::Vector3 seen = camera->WorldToViewportPoint(world);
    return "down 0 " + std::to_string(seen.x) + " " + std::to_string(1.0f - seen.y) + "\nwait 2\nup 0\n";
}

std::string ShownHint() {
    AmoebaPlayground* playground = PlaygroundInFront();
    TutorialPopupPanel* panel = playground ? playground->currentTutorialPanel.get() : nullptr;
    return panel ? panel->tutorialEntry : std::string();
}

TEST(EconomyInPlay, ATappedPlaygroundCoinCountsHereAndOnTheBackend) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ASSERT_TRUE(run.FramesUntil([] { return LoggedIn() && Balance() == 250; }, 600))
        << "the new player's starting balance, fetched at login: " << Balance();
    // Two happy amoebas drop a coin every forty seconds.
    ASSERT_TRUE(run.FramesUntil([] { return CoinInView() != nullptr; }, 50 * 60));
    // A hint that came meanwhile over the playground is hidden first.
    if (const std::string hide = game_run::TapOnHintsHide(); !hide.empty()) {
        ASSERT_TRUE(run.Play(hide));
    }
    EXPECT_EQ(ShownHint(), "");
    ASSERT_NE(CoinInView(), nullptr);
    ASSERT_TRUE(run.Play(TapOn(CoinInView()->transform().position())));
    ASSERT_TRUE(run.FramesUntil([] { return Balance() == 255; }, 300)) << Balance();
    run.Frames(30);
    EXPECT_FALSE(IAPManager::Manager()->HasUnauthenticatedData()) << "told to the backend at once";
    run.Quit();

    // The next start fetches the backend's figure at login: the coin is there.
    run.Start();
    ASSERT_TRUE(run.FramesUntil(LoggedIn, 600));
    run.Frames(120);
    EXPECT_EQ(Balance(), 255);
}

TEST(EconomyInPlay, AReachedLevelPopsUpInThePlaygroundWithItsCoins) {
    GameRun run;
    online_play::WriteLevelWithinTheFirstVisit(run.dataFolder());
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ASSERT_TRUE(run.FramesUntil([] { return LoggedIn() && Balance() == 250; }, 600));
    // The day's first visit and the amoebas' points go up within 15 s; the level's badge comes back.
    ScoreManager* score = ScoreManager::Manager();
    ASSERT_NE(score, nullptr);
    // The player puts away the first hints of the new enclosure with the back key as they come.
    for (int i = 0; i < 80 && ShownHint() != "ReachedNewLevel"; ++i) {
        if (!ShownHint().empty()) {
            ASSERT_TRUE(run.Play("key escape\nwait 2\n"));
        }
        run.Frames(30);
    }
    ASSERT_EQ(ShownHint(), "ReachedNewLevel")
        << "hint in front: " << ShownHint() << ", badges " << score->userBadges.badges.size() << ", new "
        << score->HasReachedNewLevel() << ", shown " << score->NumberOfNewlyNotifiedBadges() << ", entries "
        << score->accumulatedScoreEntries.size() << ", balance " << Balance();
    EXPECT_EQ(score->CurrentLevelTitle(), "Pond Visitor");
    const AssetManager* assets = AssetManager::Manager();
    ASSERT_NE(assets, nullptr);
    ASSERT_NE(score->CurrentLevelBadgeSprite(), nullptr);
    EXPECT_NE(score->CurrentLevelBadgeSprite(), assets->unknownBadge.sprite) << "the level's own picture";
    EXPECT_EQ(score->NextLevelTitle(), "Amoeba Sitter");
    EXPECT_EQ(Balance(), 275) << "the badge's coins, credited by the backend";
    // Shown: the badge is marked as seen, so it does not pop up again.
    EXPECT_EQ(score->NumberOfNewlyNotifiedBadges(), 0);
    EXPECT_FALSE(score->userBadges.HasUnnotifiedBadges());
}

}  // namespace
