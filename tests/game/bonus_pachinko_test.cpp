// The bonus pachinko in the running game (tools/input_scripts/bonus_pachinko.txt): the day after
// the first pond the enclosure's daily gift box stands in the playground; a tap on it opens the
// pachinko, which loads its prize table from the backend, drops the ball on the player's tap,
// counts the prize up and raises the balance by it once; the gift is used up. The script then
// leaves for the home screen and opens its Games panel.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/economy/iap_manager.h"
#include "activities/minigames/bonus/bonus_pachinko_screen.h"
#include "activities/online/screens/display_name_screen.h"
#include "aim_at_items.h"
#include "base/online_events/brick_client_manager.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "ledger.h"
#include "online_play.h"
#include "script_steps.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/coin_items.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;

std::vector<GiftItem*> Gifts() {
    AmoebaPlayground* playground = PlaygroundInFront();
    Enclosure* enclosure = playground ? playground->GetEnclosure() : nullptr;
    return enclosure ? enclosure->GetItemsInEnclosure<GiftItem>() : std::vector<GiftItem*>{};
}

bool Shown(const std::string& words) {
    for (engine::ui::Text* text : engine::GameObject::FindObjectsOfType<engine::ui::Text>())
        if (text->text() == words && text->gameObject().activeInHierarchy()) return true;
    return false;
}

BonusPachinkoScreen* Pachinko() {
    ScreenManager* screens = ScreenManager::Manager();
    return screens ? screens->GetActiveScreen<BonusPachinkoScreen>(ScreenManager::ScreenGroup::Normal)
                   : nullptr;
}

TEST(BonusPachinko, TheDailyGiftOpensThePachinkoWhosePrizeRaisesTheBalanceOnce) {
    GameRun run;
    ASSERT_TRUE(
        run.StartAfterFirstPond([&] { engine::DateTime::ShiftDeviceClock(engine::TimeSpan::FromDays(1)); }));
    game_run::ScriptSteps steps("bonus_pachinko.txt", "# The home screen");
    ASSERT_TRUE(steps.PlayUpTo(run, "# The gift box"));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    ASSERT_EQ(Gifts().size(), 1u) << "the daily gift box stands in the playground";
    const engine::Ref<GiftItem> gift(Gifts().front());
    const int before = IAPManager::Manager()->NumberOfCoins();

    // The tap aimed at the box where it stands.
    ASSERT_TRUE(steps.PlayStepAimedAt(run, game_run::PixelOnItem(*gift)));
    engine::Ref<BonusPachinkoScreen> screen(Pachinko());
    ASSERT_TRUE(screen.get()) << "the gift's tap opens the pachinko";
    EXPECT_EQ(screen->bonusOccurrenceNumber, 1);
    ASSERT_TRUE(run.FramesUntil([&] { return screen->successfulLoad; }, 120)) << "the prize table comes";
    const BonusPachinko& board = *screen->pachinko;
    ASSERT_EQ(board.NumSlots(), 9);
    std::vector<int> prizes;
    for (int slot = 0; slot < board.NumSlots(); ++slot) prizes.push_back(board.GetCoinsInSlot(slot));
    EXPECT_EQ(prizes, (std::vector<int>{10, 25, 50, 100, 1000, 100, 50, 25, 10}));
    EXPECT_FALSE(board.HasReleased());
    EXPECT_TRUE(gift.get()) << "the gift stays until the ball falls";

    // The tap on the board, then the frames of the script's wait until its picture: the fireworks
    // are looked at as they burst over the slot the ball lands in, whenever that is.
    ASSERT_TRUE(run.Play("down 0 0.5 0.45\nwait 3\nup 0\n"));
    ASSERT_TRUE(screen.get());
    ASSERT_TRUE(board.HasReleased()) << "the tap on the board drops the ball";
    int waited = 0;
    ASSERT_TRUE(run.FramesUntil([&] { return ++waited && board.IsFinished(); }, 298))
        << "the ball has landed";
    run.Frames(3);
    waited += 3;
    EXPECT_FALSE(gift.get()) << "the gift is used up";
    ASSERT_TRUE(board.fireworksSystem.get());
    EXPECT_GT(board.finalAnimationElapsed, 0.0f);
    EXPECT_GT(board.fireworksSystem->particleCount(), 0) << "fireworks over the winning slot";
    if (waited < 298) run.Frames(298 - waited);
    ASSERT_TRUE(run.Play("shot pachinko.png\n"));
    ASSERT_TRUE(steps.SkipTo("# The prize counted up"));
    // The prize reads whole (no part of the board drawn over it).
    EXPECT_TRUE(game_run::Legible(*screen->coinsWonLabel));
    const int prize = board.CoinsWon();
    EXPECT_EQ(screen->coinsWon, prize);
    EXPECT_TRUE(screen->coinsAwarded);
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), before + prize) << "the balance rose by the prize";
    std::printf("The ball landed in slot %d for %d coins\n", screen->pachinko->ball->Slot(), prize);

    ASSERT_TRUE(steps.PlayStep(run));
    EXPECT_EQ(screen.get(), nullptr) << "OK closes the pachinko";
    // Timed as the whole script: the Games tab is tapped once the home screen is there.
    ASSERT_TRUE(steps.PlayToEndAsWhole(run));
    run.Frames(2);
    EXPECT_TRUE(Shown("Vevidi Zaru") && Shown("Doduvavere")) << "the Games panel is open";

    game_run::KeepPictures(run, "pachinko");
    game_run::KeepPictures(run, "games");
    run.Quit();
    // One prize table issued for the gift, and one award paid from it.
    game_run::Ledger ledger(run.dataFolder());
    EXPECT_EQ(ledger.Column("SELECT value FROM counters WHERE name = 'bonusissued:bonuspachinko'"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(ledger.Column("SELECT value FROM counters WHERE name = 'bonusawarded:bonuspachinko'"),
              std::vector<std::string>{"1"});
}

// Prizes of 0 and 1,000 coins, from a backend whose table holds only that prize: 0 shows the
// label without counting and changes no balance; 1,000 counts up by at least one a frame to
// "1,000" and raises the balance by exactly that.
TEST(BonusPachinko, PrizesOfNoneAndAThousandCoinsAreCountedAndPaidAsTheyAre) {
    for (const int prize : {0, 1000}) {
        SCOPED_TRACE(prize);
        GameRun run;
        ASSERT_TRUE(run.StartAfterFirstPond([&] {
            const nlohmann::json slot = {{"coins", prize}, {"color", "#E3B341"}};
            std::ofstream(std::filesystem::path(run.dataFolder()) / "backend_settings.json")
                << nlohmann::json{{"bonusSettings", {{"bonuspachinko", {{"slots", {slot, slot}}}}}}}.dump();
            engine::DateTime::ShiftDeviceClock(engine::TimeSpan::FromDays(1));
        }));
        game_run::ScriptSteps steps("bonus_pachinko.txt", "# The home screen");
        ASSERT_TRUE(steps.PlayUpTo(run, "# The gift box"));
        ASSERT_TRUE(run.FramesUntil(InPlay, 600));
        const int before = IAPManager::Manager()->NumberOfCoins();
        ASSERT_EQ(Gifts().size(), 1u);
        ASSERT_TRUE(steps.PlayStepAimedAt(run, game_run::PixelOnItem(*Gifts().front())));
        engine::Ref<BonusPachinkoScreen> screen(Pachinko());
        ASSERT_TRUE(screen.get());
        ASSERT_TRUE(run.FramesUntil([&] { return screen->successfulLoad; }, 120));
        ASSERT_TRUE(run.Play("down 0 0.5 0.45\nwait 3\nup 0\n"));
        ASSERT_TRUE(run.FramesUntil([&] { return screen->coinsWon >= 0; }, 600)) << "the ball lands";
        EXPECT_EQ(screen->coinsWon, prize);
        EXPECT_TRUE(screen->coinsAwarded);
        EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), before + prize);
        const engine::ui::Text& label = *screen->coinsWonLabel;
        EXPECT_TRUE(label.gameObject().activeInHierarchy());
        int shown = screen->coinsWonLabelValue, frames = 0;
        while (screen->coinsWonLabelValue < prize && frames < 2000) {
            run.Frames(1);
            ++frames;
            EXPECT_GE(screen->coinsWonLabelValue, shown + 1) << "at least one a frame";
            shown = screen->coinsWonLabelValue;
        }
        EXPECT_EQ(screen->coinsWonLabelValue, prize);
        EXPECT_EQ(label.text(), prize == 0 ? "0" : "1,000");
        if (prize == 1000) {
            EXPECT_GT(frames, 500) << "about 100 coins a second";
        }
        run.Quit();
        // The backend paid the table once; a prize of 0 is no award at all.
        EXPECT_EQ(game_run::Ledger(run.dataFolder())
                      .Column("SELECT value FROM counters WHERE name = 'bonusawarded:bonuspachinko'"),
                  prize == 0 ? std::vector<std::string>{} : std::vector<std::string>{"1"});
    }
}

// Opened while the backend cannot be reached, the pachinko waits on its loading panel and asks
// for its table by itself once the login comes; skipped before the drop, it keeps the gift and
// pays nothing.
TEST(BonusPachinko, OfflineItWaitsForTheBackendAndASkipKeepsTheGift) {
    GameRun run;
    ASSERT_TRUE(run.StartAfterFirstPond([&] {
        engine::DateTime::ShiftDeviceClock(engine::TimeSpan::FromDays(1));
        BrickClientManager::offline = true;
    }));
    game_run::ScriptSteps steps("bonus_pachinko.txt", "# The home screen");
    ASSERT_TRUE(steps.PlayUpTo(run, "# The gift box"));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    ASSERT_EQ(Gifts().size(), 1u);
    const engine::Ref<GiftItem> gift(Gifts().front());
    const int before = IAPManager::Manager()->NumberOfCoins();
    ASSERT_TRUE(steps.PlayStepAimedAt(run, game_run::PixelOnItem(*gift)));
    engine::Ref<BonusPachinkoScreen> screen(Pachinko());
    ASSERT_TRUE(screen.get());
    run.Frames(120);
    EXPECT_FALSE(screen->successfulLoad);
    EXPECT_TRUE(screen->loadWhenReady) << "it waits for the network and the login";
    EXPECT_TRUE(screen->loadingPanel->gameObject().activeInHierarchy());
    EXPECT_FALSE(screen->errorPanel->activeInHierarchy());

    BrickClientManager::offline = false;
    ASSERT_TRUE(run.FramesUntil([&] { return screen->successfulLoad; }, 3600))
        << "the table comes without a tap";
    EXPECT_FALSE(screen->loadingPanel->gameObject().activeInHierarchy());
    EXPECT_FALSE(screen->pachinko->HasReleased());

    // The press on the button is the button's: the ball stays up while it is held.
    const std::string tap = online_play::TapOn(screen->nextButton);
    const size_t up = tap.find("up 0");
    ASSERT_TRUE(run.Play(tap.substr(0, up)));
    EXPECT_FALSE(screen->pachinko->HasReleased()) << "a press on the Skip button drops no ball";
    ASSERT_TRUE(run.Play(tap.substr(up) + "wait 5\n"));
    EXPECT_EQ(screen.get(), nullptr) << "Skip closes the pachinko";
    EXPECT_TRUE(gift.get()) << "the gift stays for another go";
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), before) << "no award";
    run.Quit();
    EXPECT_TRUE(game_run::Ledger(run.dataFolder())
                    .Column("SELECT value FROM counters WHERE name = 'bonusawarded:bonuspachinko'")
                    .empty());
}

}  // namespace
