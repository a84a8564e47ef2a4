// Buying with coins in the real game, over the game's own backend: a second enclosure bought in
// the pond by the first purchase's script (tools/input_scripts/first_purchase.txt), and the
// purchase's rules against the backend's store and ledger (the price asked again and a changed
// price confirmed, the add-ons' GUIDs, one purchase at a time).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../activities/economy/recording_workflow.h"
#include "activities/economy/iap_manager.h"
#include "activities/economy/inventory_manager.h"
#include "activities/economy/store/store_screen.h"
#include "backend/sql_database.h"
#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/input/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "ledger.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/coin_items.h"

#include "aim_at_items.h"
#include "script_steps.h"

namespace {

using game_run::GameRun;

using game_run::Ledger;

std::string Field(const backend::SqlRow& row, size_t column) {
    return column < row.size() && row[column] ? *row[column] : std::string();
}

// The first purchase as make_screenshots plays it: the first pond from 10:00 (UTC) on a fresh
// folder, then 500 coins on the account and the first purchase from 10:05, each run's clock moving
// only with its frames.
TEST(Buying, TheFirstPurchaseCollectsACoinAndBuysASecondEnclosureInThePond) {
    GameRun run;
    run.SetClock(engine::DateTime(2026, 3, 2, 10, 0, 0, 0, engine::DateTimeKind::Utc));
    run.Start();
    ASSERT_TRUE(run.PlayFile(game_run::InputScriptPath("first_pond.txt")));
    run.Quit();
    Ledger(run.dataFolder()).GiveCoins(500);

    run.SetClock(engine::DateTime(2026, 3, 2, 10, 5, 0, 0, engine::DateTimeKind::Utc));
    run.Start();
    // The babies drop their coins where they happen to be: the player taps one where it lies, once
    // it has come to rest, and plays the rest of the script from the store button on.
    const std::string script = "first_purchase.txt";
    const std::string coinStep = "# The playground: the babies";
    ASSERT_TRUE(run.Play(game_run::InputScriptUpTo(script, coinStep)));
    const auto coinAtRest = []() -> CoinItem* {
        if (!game_run::InPlay()) return nullptr;
        for (CoinItem* coin : game_run::PlacedItems<CoinItem>())
            if (coin->currentState == CoinItem::CoinState::Rest) {
                const engine::Vector2 at = game_run::PixelOnItem(*coin);
                if (at.x > 0 && at.y > 0 && at.x < float(engine::Screen::width()) &&
                    at.y < float(engine::Screen::height()))
                    return coin;
            }
        return nullptr;
    };
    ASSERT_TRUE(run.FramesUntil([&] { return coinAtRest() != nullptr; }, 1200)) << game_run::Doings();
    const engine::Vector2 coin = game_run::PixelOnItem(*coinAtRest());
    ASSERT_TRUE(run.Play("down 0 " + game_run::ScriptPixel(coin.x, coin.y) + "\nwait 3\nup 0\nwait 60\n"));
    game_run::ScriptSteps steps(script, coinStep);
    ASSERT_TRUE(steps.SkipTo("# The playground's store button"));
    ASSERT_TRUE(steps.PlayToEnd(run));
    // The script ends in the bought enclosure's store, which shows what is left: the coin's 5.
    auto* store = dynamic_cast<StoreScreen*>(game_run::ScreenInFront());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), 5);
    // Its pictures, after the first pond's four.
    std::vector<std::string> shots;
    for (const std::string& shot : run.shots()) shots.push_back(engine::Files::FileName(shot));
    ASSERT_GE(shots.size(), 4u);
    shots.erase(shots.begin(), shots.begin() + 4);
    EXPECT_EQ(shots, (std::vector<std::string>{"balance_before.png", "prices.png", "question.png",
                                               "bought.png", "balance_after.png"}));
    ASSERT_TRUE(run.Play("key escape\nwait 5\n"));
    ASSERT_TRUE(run.FramesUntil([] { return game_run::InPlay(); }, 600));
    AmoebaPlayground* playground = game_run::PlaygroundInFront();
    ASSERT_NE(playground, nullptr);
    Enclosure* enclosure = playground->GetEnclosure();
    ASSERT_NE(enclosure, nullptr);
    EXPECT_EQ(enclosure->enclosureMetaData.enclosureSKU, "enclosure_meadow");
    EXPECT_EQ(game_run::LiveAmoebas().size(), 2u);

    // The backend counted the coin and charged the enclosure once, recorded under its GUID.
    Ledger ledger(run.dataFolder());
    auto rows = ledger.Rows("SELECT instance_guid, sku, cost FROM purchases");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Field(rows[0], 0), enclosure->enclosureMetaData.enclosureGUID().ToString());
    EXPECT_EQ(Field(rows[0], 1), "enclosure_meadow");
    EXPECT_EQ(Field(rows[0], 2), "500");
    EXPECT_EQ(Field(ledger.Rows("SELECT coins FROM players")[0], 0), "5");

    // Both enclosures are the player's, at this start and the next.
    InventoryManager* inventory = InventoryManager::Manager();
    EXPECT_EQ(inventory->GetAllOwnedEnclosureMetaData(true, true).size(), 2u);
    run.Frames(30);
    run.Quit();
    run.Start();
    ASSERT_TRUE(run.FramesUntil(
        [] { return InventoryManager::Manager() && InventoryManager::Manager()->isSingletonLoaded; }, 600));
    EXPECT_EQ(InventoryManager::Manager()->GetAllOwnedEnclosureMetaData(true, true).size(), 2u);
}

TEST(Buying, ItemsBoughtInThePlaygroundAreDroppedThereAndTheExpansionGrowsTheWalls) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    Ledger(run.dataFolder()).GiveCoins(2000);
    InventoryManager* inventory = InventoryManager::Manager();
    ASSERT_TRUE(run.FramesUntil([&] { return inventory->IsPopulated(); }, 900));
    Enclosure* enclosure = game_run::PlaygroundInFront()->GetEnclosure();
    EnclosureMaker* walls = enclosure->enclosureMaker();
    ASSERT_NE(walls, nullptr);
    const int balls = enclosure->CountItemsInEnclosure("item_ball");

    RecordingWorkflow ball;
    ASSERT_TRUE(
        inventory->StartBuyItemWorkflow(nullptr, ball, *inventory->GetInventoryItemBySKU("item_ball")));
    ASSERT_TRUE(run.FramesUntil([&] { return !ball.answers.empty(); }, 300));
    ASSERT_NE(ball.bought, nullptr);
    EXPECT_EQ(ball.bought->ContainedInEnclosureGUID(), enclosure->enclosureMetaData.enclosureGUID());
    EXPECT_EQ(enclosure->CountItemsInEnclosure("item_ball"), balls + 1);

    const float width = walls->InnerWidth();
    RecordingWorkflow expansion;
    ASSERT_TRUE(inventory->StartBuyItemWorkflow(nullptr, expansion,
                                                *inventory->GetInventoryItemBySKU("custom_expandenclosure")));
    ASSERT_TRUE(run.FramesUntil([&] { return !expansion.answers.empty(); }, 300));
    run.Frames(2);
    ASSERT_NE(expansion.bought, nullptr);
    EXPECT_GT(walls->InnerWidth(), width);
    EXPECT_EQ(enclosure->CountItemsInEnclosure("custom_expandenclosure"), 0);
    EXPECT_TRUE(inventory->OwnsItemWithSKU("custom_expandenclosure"));
    for (const auto& unplaced : inventory->GetOwnedItemsNotInEnclosure())
        EXPECT_NE(unplaced->sku, "custom_expandenclosure");
}

// A fresh start, logged in with the store list filled, and coins on the account.
class BuyingRules : public ::testing::Test {
protected:
    void SetUp() override {
        run.Start();
        ASSERT_TRUE(run.FramesUntil(
            [] {
                InventoryManager* shop = InventoryManager::Manager();
                return shop && shop->IsPopulated() && IAPManager::Manager();
            },
            900));
        Ledger(run.dataFolder()).GiveCoins(1000);
        inventory = InventoryManager::Manager();
    }
    bool Answered(const RecordingWorkflow& workflow) {
        return run.FramesUntil([&] { return !workflow.answers.empty(); }, 300);
    }
    // The drawing book bought at the price the store showed, `shown` coins; the question in front
    // once the backend's price is in, or null.
    DialogBox* BuyTheBookShownAt(int shown, RecordingWorkflow& workflow) {
        InventoryItem* book = inventory->GetInventoryItemBySKU("item_drawingbook");
        if (!book) return nullptr;
        book->coinsCost = shown;
        EXPECT_TRUE(inventory->StartBuyItemWorkflow(nullptr, workflow, *book));
        run.FramesUntil([&] { return DialogInFront() != nullptr; }, 300);
        return DialogInFront();
    }
    DialogBox* DialogInFront() {
        ScreenManager* screens = ScreenManager::Manager();
        return screens ? dynamic_cast<DialogBox*>(
                             screens->CurrentTopmostScreen(ScreenManager::ScreenGroup::Normal))
                       : nullptr;
    }
    GameRun run;
    InventoryManager* inventory = nullptr;
};

TEST_F(BuyingRules, AChangedPriceIsAskedAndNoCancels) {
    // The store showed 100 coins; the backend now asks 120.
    RecordingWorkflow workflow;
    DialogBox* dialog = BuyTheBookShownAt(100, workflow);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->messageText->text(),
              "The cost of the item you are trying to purchase has changed from 100 coins to 120 coins.\n\n"
              "Would you like to continue with the purchase?");
    // Meanwhile another purchase is refused at once.
    RecordingWorkflow second;
    EXPECT_FALSE(
        inventory->StartBuyItemWorkflow(nullptr, second, *inventory->GetInventoryItemBySKU("item_ball")));
    ASSERT_EQ(second.answers.size(), 1u);
    EXPECT_EQ(second.answers[0],
              "failed item_ball: A previous purchase has not yet completed. Please wait and try again.");

    dialog->buttonCancel->onClick.Invoke();
    ASSERT_EQ(workflow.answers.size(), 1u);
    EXPECT_EQ(workflow.answers[0], "cancelled item_drawingbook");
    EXPECT_EQ(inventory->buyItemInProgress, nullptr);
    EXPECT_TRUE(Ledger(run.dataFolder()).Rows("SELECT sku FROM purchases").empty());
}

TEST_F(BuyingRules, APriceThatDroppedWhileThePurchaseWaitedIsAskedToo) {
    // The store showed 140 coins; the backend now asks 120, less than the player agreed to.
    RecordingWorkflow workflow;
    DialogBox* dialog = BuyTheBookShownAt(140, workflow);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->messageText->text(),
              "The cost of the item you are trying to purchase has changed from 140 coins to 120 coins.\n\n"
              "Would you like to continue with the purchase?");
    EXPECT_TRUE(workflow.answers.empty());
    EXPECT_TRUE(Ledger(run.dataFolder()).Rows("SELECT sku FROM purchases").empty());
}

TEST_F(BuyingRules, TheExtraGuidsGoWithThePurchase) {
    struct Case {
        const char* sku;
        int extra;
    };
    for (const Case& c : {Case{"item_ball", 2}, Case{"item_soap", 0}}) {
        SCOPED_TRACE(c.sku);
        InventoryItem* item = inventory->GetInventoryItemBySKU(c.sku);
        ASSERT_NE(item, nullptr);
        item->purchaseExtraGUIDs = c.extra;
        RecordingWorkflow workflow;
        ASSERT_TRUE(inventory->StartBuyItemWorkflow(nullptr, workflow, *item));
        ASSERT_TRUE(Answered(workflow));
        EXPECT_EQ(workflow.answers[0],
                  std::string("succeeded ") + c.sku + ": Successfully purchased one " + item->title + "!");
        ASSERT_NE(workflow.bought, nullptr);
        auto rows = Ledger(run.dataFolder())
                        .Rows("SELECT extra_guids FROM purchases WHERE instance_guid = '" +
                              workflow.bought->guid.ToString() + "'");
        ASSERT_EQ(rows.size(), 1u);
        const std::string extras = Field(rows[0], 0);
        if (c.extra == 0) {
            EXPECT_EQ(extras, "");
        } else {
            ASSERT_EQ(extras.size(), 36u * 2 + 1);
            EXPECT_EQ(extras[36], ',');
        }
        // Without an open playground the bought item is owned and waits unplaced.
        EXPECT_TRUE(workflow.bought->ContainedInEnclosureGUID().IsEmpty());
        EXPECT_EQ(inventory->GetOwnedInstanceByGUID(workflow.bought->guid), workflow.bought);
    }
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), 1000 - 50 - 75);
}

TEST_F(BuyingRules, TheBackendsRefusalIsThePlayersReason) {
    InventoryItem* meadow = inventory->GetInventoryItemBySKU("enclosure_meadow");
    ASSERT_NE(meadow, nullptr);
    RecordingWorkflow first, second, third;
    ASSERT_TRUE(inventory->StartBuyItemWorkflow(nullptr, first, *meadow));
    ASSERT_TRUE(Answered(first));
    ASSERT_TRUE(inventory->StartBuyItemWorkflow(nullptr, second, *meadow));
    ASSERT_TRUE(Answered(second));
    // 1000 coins buy two at 500; the third is more than the account holds.
    ASSERT_TRUE(inventory->StartBuyItemWorkflow(nullptr, third, *meadow));
    ASSERT_TRUE(Answered(third));
    EXPECT_EQ(third.answers[0],
              "failed enclosure_meadow: Your purchase was canceled due to insufficient funds.");
    EXPECT_EQ(Ledger(run.dataFolder()).Rows("SELECT sku FROM purchases").size(), 2u);
    // A bought enclosure is neither placed nor shown: the pond builds it.
    EXPECT_TRUE(first.bought->ContainedInEnclosureGUID().IsEmpty());
    EXPECT_TRUE(inventory->GetOwnedItemsNotInEnclosure().empty());
}

}  // namespace
