// The store as the player meets it: opened with the playground's store button, its tabs, rows and
// detail area, a toy bought and confirmed and then placed in the playground
// (tools/input_scripts/store.txt), and the store's own rules over the game's backend: the balance
// against the price, the per-playground limit, the egg nest's conditions, the back key under the
// wait panel, and the other ways in (a hint's SKU, a banner's SKU, the details screen's clothes).

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "activities/economy/iap_manager.h"
#include "activities/economy/inventory_manager.h"
#include "activities/economy/store/store_screen.h"
#include "backend/sql_database.h"
#include "base/shell/screens/screen_links.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/services/ads/house_ads.h"
#include "engine/services/services.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "game_run/store_rows.h"
#include "game_run/visibility.h"
#include "ledger.h"
#include "online_play.h"
#include "script_steps.h"
#include "world/amoeba/life/screens/amoeba_screen_links.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"

namespace {

using game_run::GameRun;
using online_play::TapOn;

StoreScreen* StoreInFront() {
    return dynamic_cast<StoreScreen*>(game_run::ScreenInFront());
}

int Balance() {
    IAPManager* iap = IAPManager::Manager();
    return iap ? iap->NumberOfCoins() : -1;
}

StoreButton* Row(StoreItemsList& list, size_t i) {
    return i < list.buttons.size() ? dynamic_cast<StoreButton*>(list.buttons[i].get()) : nullptr;
}

std::string SelectedSKU(StoreItemsList& list) {
    auto* row = dynamic_cast<StoreButton*>(list.SelectedButton());
    return row && row->inventoryItem() ? row->inventoryItem()->sku : std::string("<none>");
}

bool Shown(const engine::Component* component) {
    return component && component->gameObject().activeInHierarchy();
}

using game_run::Ledger;

// The lines of store.txt from the one starting with `from` to the one before `to` (the end when
// empty).
std::string ScriptBetween(const std::string& from, const std::string& to) {
    const std::string whole = engine::Files::ReadAllText(game_run::InputScriptPath("store.txt")).value_or("");
    const size_t start = game_run::InputScriptUpTo("store.txt", from).size();
    const size_t end = to.empty() ? whole.size() : game_run::InputScriptUpTo("store.txt", to).size();
    return start < end ? whole.substr(start, end - start) : std::string();
}

// The store's rows once they are built.
StoreItemsList* FilledDigitalList(GameRun& run) {
    StoreItemsList* list = nullptr;
    EXPECT_TRUE(run.FramesUntil(
        [&] {
            StoreScreen* store = StoreInFront();
            list = store ? store->digitalStoreItemsList.get() : nullptr;
            return list && !list->buttons.empty();
        },
        900))
        << online_play::Stack();
    return list;
}

TEST(Store, TheStoreButtonOpensTheStoreAndABoughtToyArrivesInThePlayground) {
    GameRun run;
    ASSERT_TRUE(run.StartAfterFirstPond());
    engine::LogCapture log;
    // The script up to its first picture: the store opened, and the ball's row chosen.
    const std::string toPicture = game_run::InputScriptUpTo("store.txt", "shot store.png");
    ASSERT_TRUE(game_run::ScriptSteps::PlayAsWhole(run, game_run::ScriptSteps::BeforeLastTap(toPicture)));
    ASSERT_TRUE(run.FramesUntil([] { return game_run::FilledStoreList() != nullptr; }, 600));
    ASSERT_TRUE(game_run::TapStoreRow(run, "Ball"));
    StoreScreen* store = StoreInFront();
    ASSERT_NE(store, nullptr) << online_play::Stack();
    EXPECT_EQ(store->gameObject().name().rfind("StoreScreen", 0), 0u);
    // Items and clothes have tabs; the merchandise shop is closed.
    EXPECT_TRUE(Shown(store->_digitalButton.get()));
    EXPECT_FALSE(store->_digitalButton->interactable()) << "the tab on show";
    EXPECT_TRUE(Shown(store->_clothesButton.get()));
    EXPECT_FALSE(Shown(store->_merchButton.get()));
    EXPECT_TRUE(Shown(store->coinsText.get()));
    EXPECT_FALSE(Shown(store->merchSubTitle.get()));

    // The rows in catalogue order under the "Free Coins!" row, each with its icon.
    StoreItemsList& list = *store->digitalStoreItemsList;
    ASSERT_GT(list.buttons.size(), 10u);
    EXPECT_EQ(Row(list, 0)->text->text(), "Free Coins!");
    EXPECT_EQ(Row(list, 0), list.rewardedVideoButton.get());
    InventoryManager* inventory = InventoryManager::Manager();
    for (size_t i = 1; i < list.buttons.size(); ++i) {
        StoreButton* row = Row(list, i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->inventoryItem(), inventory->inStoreItems[i - 1]);
        EXPECT_TRUE(Shown(row->icon.get())) << row->inventoryItem()->sku;
    }
    EXPECT_TRUE(Shown(Row(list, 0)->icon.get()));

    // The ball chosen: its details with the one the new player owns, its price, the balance.
    ASSERT_EQ(SelectedSKU(list), "item_ball");
    EXPECT_FALSE(Row(list, 2)->mainButton->interactable());
    EXPECT_TRUE(Row(list, 1)->mainButton->interactable());
    EXPECT_EQ(list.detailTitleText->text(), "Ball");
    EXPECT_EQ(list.detailDescriptionText->text(), "A bouncy ball to chase. (You Own: 1)");
    EXPECT_EQ(list.detailPriceText->text(), "50");
    EXPECT_TRUE(Shown(list.buyButton.get()));
    EXPECT_TRUE(Shown(list.detailIcon.get()));
    EXPECT_EQ(store->coinsText->gameObject().GetComponentInChildren<engine::ui::Text>()->text(), "250");
    // The rows take the measure of the detail title.
    EXPECT_GT(store->ListButtonFontSize(), 0);
    EXPECT_NEAR(list.ButtonHeight, store->ListButtonHeight(), 0.01f);

    // The script on: bought and confirmed.
    ASSERT_TRUE(run.Play(ScriptBetween("shot store.png", "# The purchase's notice")));
    ASSERT_TRUE(
        run.FramesUntil([] { return online_play::DialogSaying("Successfully purchased one Ball!"); }, 600))
        << online_play::Stack();
    EXPECT_EQ(Balance(), 200);
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases"),
              std::vector<std::string>{"item_ball"});
    EXPECT_EQ(inventory->GetNumberOfOwnedItemsBySKU("item_ball"), 2);
    // The script's end: the notice closed, back in the playground, where the ball was put down.
    ASSERT_TRUE(run.Play(ScriptBetween("# The purchase's notice", "")));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 600)) << online_play::Stack();
    AmoebaPlayground* playground = game_run::PlaygroundInFront();
    ASSERT_NE(playground, nullptr);
    EXPECT_EQ(playground->GetEnclosure()->CountItemsInEnclosure("item_ball"), 2);
    // A visit of the store without its clothes tab has no clothes to hand over: nothing in it is
    // an error.
    for (const engine::LogCapture::Entry& line : log.entries())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
}

// The box of a store row, or of the list's view, in view pixels.
engine::Rect BoxOf(const engine::Component& component) {
    return engine::ui::RectTransformUtility::ScreenRect(
        engine::ui::RectTransform::Of(component.gameObject()));
}

// A drag that starts in the gap between two rows moves the list as a drag on a row does, and a
// script's scroll by a row's title brings the list's last row into its view, where a tap by the
// title chooses it.
TEST(Store, ADragFromTheGapBetweenTwoRowsScrollsTheList) {
    GameRun run;
    ASSERT_TRUE(game_run::StartAfterFirstPondWithCoins(run, 250));
    ASSERT_TRUE(run.Play(game_run::InputScriptUpTo("store.txt", "# The store: the ball's row")));
    ASSERT_TRUE(run.FramesUntil([] { return game_run::FilledStoreList() != nullptr; }, 600));
    run.Frames(30);
    StoreItemsList& list = *game_run::FilledStoreList();
    engine::ui::ScrollRect& scroll = *list.optionsList;
    const engine::Rect view = BoxOf(scroll);
    // The first two rows: the gap between them, across the middle of the list.
    const engine::Rect first = BoxOf(*Row(list, 0)), second = BoxOf(*Row(list, 1));
    const float gapTop = first.y, gapBottom = second.y + second.height;
    ASSERT_GE(gapTop - gapBottom, 2.0f) << "the rows touch";
    // The first row below the view.
    StoreButton* below = nullptr;
    for (size_t i = 0; i < list.buttons.size() && !below; ++i)
        if (StoreButton* row = Row(list, i); row && BoxOf(*row).y + BoxOf(*row).height / 2 < view.y)
            below = row;
    ASSERT_NE(below, nullptr) << "the list fits its view";
    const float belowBefore = BoxOf(*below).y;

    const float x = view.x + view.width / 2, from = (gapTop + gapBottom) / 2;
    const float by = view.height / 2;
    std::string drag = "down 0 " + game_run::ScriptPixel(x, from) + "\nwait 3\n";
    for (int step = 1; step <= 10; ++step)
        drag += "move 0 " + game_run::ScriptPixel(x, from + by * float(step) / 10) + "\nwait 2\n";
    drag += "wait 20\nup 0\nwait 40\n";
    ASSERT_TRUE(run.Play(drag));
    // The rows followed the finger, less the few pixels before the drag began.
    EXPECT_NEAR(BoxOf(*below).y - belowBefore, by, 30.0f);
    EXPECT_GT(BoxOf(*below).y + BoxOf(*below).height / 2, view.y) << "the row below came into the view";
    EXPECT_TRUE(game_run::Legible(*below->text));

    // The last row, by its title.
    StoreButton* last = Row(list, list.buttons.size() - 1);
    ASSERT_NE(last, nullptr);
    const std::string title = last->text->text();
    ASSERT_LT(BoxOf(*last).y + BoxOf(*last).height, view.y) << title << " is in view already";
    ASSERT_TRUE(run.Play("scroll " + title + "\nwait 1\ntap " + title + "\nwait 30\n"));
    EXPECT_EQ(list.SelectedButton(), last) << title;
    EXPECT_TRUE(game_run::Legible(*last->text));
    EXPECT_EQ(list.detailTitleText->text(), title);
}

// The first pond played, then a start with `coins` on the account, in the playground.
class StoreRules : public ::testing::Test {
protected:
    void SetUp() override {
        run.Start();
        ASSERT_TRUE(run.PlayFirstPond());
        run.Frames(60);
        run.Quit();
    }
    void StartWithCoins(int coins) {
        Ledger(run.dataFolder()).GiveCoins(coins);
        run.Start();
        online_play::IntoTheEnclosure(run);
        ASSERT_TRUE(run.FramesUntil([&] { return Balance() == coins; }, 600)) << Balance();
    }
    // The store opened on an item, as the playground's hints open it.
    StoreItemsList* OpenStoreOn(const std::string& sku) {
        AmoebaPlayground* playground = game_run::PlaygroundInFront();
        EXPECT_NE(playground, nullptr);
        if (!playground) return nullptr;
        playground->ShowStoreScreen(sku);
        StoreItemsList* list = FilledDigitalList(run);
        run.Frames(5);
        if (list) {
            EXPECT_EQ(SelectedSKU(*list), sku)
                << list->HasSKU(sku) << " [" << list->SelectSKUWhenPopulated() << "]";
        }
        return list;
    }
    // The store's buy presses in the analytics log: the SKU and whether the balance sufficed, under
    // the analytics service's own names for the item id and success parameters.
    std::vector<std::string> BuyPressEvents() {
        std::vector<std::string> presses;
        const std::string log = AnalyticsLog();
        for (size_t at = 0; at < log.size();) {
            const size_t end = std::min(log.find('\n', at), log.size());
            const nlohmann::json line = nlohmann::json::parse(log.substr(at, end - at), nullptr, false);
            at = end + 1;
            if (!line.is_object() || line.value("event", "") != "StoreBuyDigitalItemPress") continue;
            const nlohmann::json params = line.value("params", nlohmann::json::object());
            presses.push_back(params.value("item_id", "?") + " " +
                              std::to_string(params.value("success", -1)));
        }
        return presses;
    }
    std::string AnalyticsLog() {
        return engine::Files::ReadAllText(run.dataFolder() + "/analytics.jsonl").value_or("");
    }
    GameRun run;
};

TEST_F(StoreRules, TheBalanceMustCoverThePriceAndTheLimitPerPlaygroundHolds) {
    // 299 coins against the toilet's 300: a notice, nothing bought.
    StartWithCoins(299);
    StoreItemsList* list = OpenStoreOn("item_toilet");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(run.Play(TapOn(list->buyButton)));
    DialogBox* notice = online_play::AwaitDialog(run, "You do not have enough coins");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->messageText->text(), "You do not have enough coins to buy a Toilet.");
    EXPECT_EQ(BuyPressEvents(), std::vector<std::string>{"item_toilet 0"}) << AnalyticsLog();
    ASSERT_TRUE(run.Play(TapOn(notice->buttonYes)));
    EXPECT_TRUE(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases").empty());
    run.Quit();

    // Exactly 300: the question, and yes buys it. The back key does nothing while it is bought.
    StartWithCoins(300);
    list = OpenStoreOn("item_toilet");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(run.Play(TapOn(list->buyButton)));
    DialogBox* ask = online_play::AwaitDialog(run, "Buy ");
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->messageText->text(), "Buy Toilet for 300 coins?");
    EXPECT_EQ(BuyPressEvents(), (std::vector<std::string>{"item_toilet 0", "item_toilet 1"}));
    ask->buttonYes->onClick.Invoke();
    StoreScreen* store = nullptr;
    for (ScreenBase* screen :
         ScreenManager::Manager()->GetAllActiveScreens(ScreenManager::ScreenGroup::Normal))
        if (auto* found = dynamic_cast<StoreScreen*>(screen)) store = found;
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->IsWaitPanelVisible());
    EXPECT_EQ(store->waitPanel->messageText->text(), "Purchasing...");
    ASSERT_TRUE(run.Play("key escape\nwait 1\n"));
    DialogBox* done = online_play::AwaitDialog(run, "Successfully purchased one Toilet!");
    ASSERT_NE(done, nullptr);
    EXPECT_FALSE(store->IsWaitPanelVisible());
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases"),
              std::vector<std::string>{"item_toilet"});
    EXPECT_EQ(Balance(), 0);
    ASSERT_TRUE(run.Play(TapOn(done->buttonYes)));
    ASSERT_EQ(StoreInFront(), store) << "the back key was ignored under the wait panel";

    // One toilet is the most a playground takes.
    ASSERT_TRUE(run.Play(TapOn(list->buyButton)));
    DialogBox* limit = online_play::AwaitDialog(run, "You have reached the maximum");
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->messageText->text(),
              "You have reached the maximum of 1 for this item in the current playground, please try "
              "purchasing another item.");
    ASSERT_TRUE(run.Play(TapOn(limit->buttonYes)));

    // The new babies are too young for an egg nest.
    ASSERT_TRUE(run.Play(TapOn(store->backButton)));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 300));
    list = OpenStoreOn("item_eggnest");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(run.Play(TapOn(list->buyButton)));
    DialogBox* young = online_play::AwaitDialog(run, "Your amoebas aren't old enough to lay eggs");
    ASSERT_NE(young, nullptr);
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT count(*) FROM purchases"),
              std::vector<std::string>{"1"});
}

TEST_F(StoreRules, TheFreeCoinsRowOffersAVideoAndTheBackKeyLeaves) {
    StartWithCoins(100);
    AmoebaPlayground* playground = game_run::PlaygroundInFront();
    ASSERT_NE(playground, nullptr);
    ASSERT_TRUE(run.Play(TapOn(*playground->storeButton)));
    StoreItemsList* list = FilledDigitalList(run);
    ASSERT_NE(list, nullptr);
    run.Frames(5);
    // Opened without a SKU: the first row, the rewarded video's, with the backend's reward.
    EXPECT_EQ(list->SelectedButton(), list->rewardedVideoButton.get());
    EXPECT_TRUE(Shown(list->rewardedVideoPanel.get()));
    EXPECT_FALSE(Shown(list->detailPanel.get()));
    EXPECT_FALSE(Shown(list->buyButton.get()));
    EXPECT_EQ(list->rewardedVideoText->text(), "Watch a video to earn 10 coins!");
    engine::ui::Button* watch =
        list->rewardedVideoPanel->gameObject().GetComponentInChildren<engine::ui::Button>();
    ASSERT_NE(watch, nullptr);
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(watch->gameObject()))));
    // The ads service's video plays over the store and closes at its end.
    engine::HouseAds* ads = engine::Services::Get().houseAds();
    ASSERT_TRUE(run.FramesUntil([&] { return ads->isShowingFullScreen(); }, 60)) << online_play::Stack();
    ASSERT_TRUE(run.FramesUntil([&] { return !ads->isShowingFullScreen(); }, 60 * 8));
    run.Frames(5);
    ASSERT_TRUE(run.Play("key escape\nwait 3\n"));
    EXPECT_TRUE(run.FramesUntil(game_run::InPlay, 300)) << online_play::Stack();
}

TEST_F(StoreRules, OtherWaysInSelectLaterAndShowTheClothesTab) {
    run.Start();
    // A banner's SKU that no row holds, before the rows exist: the first row once they do.
    ASSERT_TRUE(run.FramesUntil([] { return online_play::HomeInFront() != nullptr; }, 600));
    ASSERT_TRUE(ScreenLinks::launchStore);
    ScreenLinks::launchStore("item_nothing");
    StoreItemsList* list = FilledDigitalList(run);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->SelectedButton(), list->buttons.front().get());
    EXPECT_TRUE(list->SelectSKUWhenPopulated().empty());
    ASSERT_TRUE(run.Play(TapOn(StoreInFront()->backButton)));
    ASSERT_NE(online_play::HomeInFront(), nullptr) << online_play::Stack();

    // The home screen's Shop button stays hidden while the merchandise shop is closed; what it
    // opens is the store with the merchandise only: no tab buttons, the subtitle instead of the
    // balance, and the lists risen to the top of the detail area.
    AmoebaHomeScreen* home = online_play::HomeInFront();
    ASSERT_TRUE(home->merchandiseButton);
    EXPECT_FALSE(home->merchandiseButton->activeInHierarchy());
    ASSERT_TRUE(AmoebaScreenLinks::openMerchandiseStore);
    AmoebaScreenLinks::openMerchandiseStore(*home);
    run.Frames(3);
    StoreScreen* shop = StoreInFront();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->currentStoreCategory(), InventoryItem::StoreCategory::Merchandise);
    for (const auto* tab : {shop->_digitalButton.get(), shop->_merchButton.get(), shop->_clothesButton.get()})
        EXPECT_FALSE(Shown(tab));
    EXPECT_TRUE(Shown(shop->merchSubTitle.get()));
    EXPECT_FALSE(Shown(shop->coinsText.get()));
    EXPECT_FLOAT_EQ(shop->_digitalListContainer->anchorMax().y, shop->detailPanel->anchorMax().y);
    EXPECT_FLOAT_EQ(shop->_clothesListContainer->anchorMax().y, shop->detailPanel->anchorMax().y);
    EXPECT_GT(shop->detailPanel->anchorMax().y, shop->initialMainListAnchorMax);
    ASSERT_TRUE(run.Play("key escape\nwait 3\n"));
    ASSERT_NE(online_play::HomeInFront(), nullptr) << online_play::Stack();

    // The details screen's clothes button: the clothes tab, set before the store starts.
    ASSERT_TRUE(AmoebaScreenLinks::openClothesStore);
    AmoebaScreenLinks::openClothesStore(*online_play::HomeInFront(), nullptr);
    run.Frames(3);
    StoreScreen* store = StoreInFront();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->currentStoreCategory(), InventoryItem::StoreCategory::Clothes);
    EXPECT_TRUE(Shown(store->_clothesListContainer.get()));
    EXPECT_FALSE(Shown(store->_digitalListContainer.get()));
    EXPECT_FALSE(store->_clothesButton->interactable());
    EXPECT_TRUE(store->_digitalButton->interactable());
    // Its tab button brings the items back.
    ASSERT_TRUE(run.Play(TapOn(store->_digitalButton)));
    EXPECT_EQ(store->currentStoreCategory(), InventoryItem::StoreCategory::Digital);
    EXPECT_TRUE(Shown(store->_digitalListContainer.get()));
}

}  // namespace
