// The merchandise designer and the cart in the running game, on the folder the first pond leaves:
// nothing of the game opens them while the shop's gate stays shut, so the test opens them where
// the store would. The T-shirt designer lists the player's two babies with their names, starts
// with Black and Medium, makes the first baby's portrait off screen and keeps it in the user
// root's merchandise/amoebaimages; the walk ends in the not-available message, and the close button
// and the back key leave. The cart opens empty from the store's cart button.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/economy/merchandise/cart_screen.h"
#include "activities/economy/merchandise/merchandise_amoeba_general_screen.h"
#include "activities/economy/merchandise/merchandise_amoeba_list_entry.h"
#include "activities/economy/shopify_manager.h"
#include "activities/economy/store/store_screen.h"
#include "base/shell/screens/screen_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/background_writer.h"
#include "engine/core/files.h"
#include "game_run/game_run.h"
#include "online_play.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_traits.h"

namespace {

using game_run::GameRun;
using Lists = MerchandiseAmoebaGeneralScreen::OptionsList;
using online_play::TapOn;

template <class T>
T* InFront() {
    return dynamic_cast<T*>(game_run::ScreenInFront());
}

TEST(Merchandise, TheTShirtDesignerShowsThePlayersBabiesAndTheStoreOpensTheEmptyCart) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    std::vector<std::string> babies;
    std::vector<engine::Guid> guids;
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas()) {
        babies.push_back(amoeba->traits->traitsRawValues.name);
        guids.push_back(amoeba->guid);
    }
    ASSERT_EQ(babies.size(), 2u);
    EXPECT_FALSE(ShopifyManager::AllowShopify()) << "the shop's gate stays shut";

    ScreenManager* screens = ScreenManager::Manager();
    ASSERT_NE(screens, nullptr);
    ASSERT_NE(
        screens->CreateActiveScreen<MerchandiseAmoebaTShirtScreen>(ScreenManager::ScreenGroup::Normal, true),
        nullptr);
    run.Frames(2);
    auto* shirt = InFront<MerchandiseAmoebaTShirtScreen>();
    ASSERT_NE(shirt, nullptr);
    ASSERT_NE(shirt->AmoebasGroup(), nullptr);
    std::vector<std::string> listed;
    for (const auto& entry : shirt->AmoebasGroup()->entries) listed.push_back(entry ? entry->GetTitle() : "");
    std::vector<std::string> sortedListed = listed, sortedBabies = babies;
    std::sort(sortedListed.begin(), sortedListed.end());
    std::sort(sortedBabies.begin(), sortedBabies.end());
    EXPECT_EQ(sortedListed, sortedBabies);
    EXPECT_EQ(shirt->GetSelectedEntryInList(Lists::Colors)->GetTitle(), "Black");
    EXPECT_EQ(shirt->GetSelectedEntryInList(Lists::Sizes)->GetTitle(), "Medium");

    auto* first = dynamic_cast<MerchandiseAmoebaListEntry*>(shirt->AmoebasGroup()->GetFirstEntry());
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(run.FramesUntil([first] { return first->SuccessfullyLoaded; }, 60)) << "the portrait is made";
    run.Frames(2);
    EXPECT_TRUE(shirt->previewAmoebaImage->gameObject().activeInHierarchy());
    const std::string portrait = AmoebaFile::GetMerchandiseAmoebaImagePath(first->amoebaGUID().ToString());
    EXPECT_EQ(portrait.rfind(run.dataFolder(), 0), 0u) << "in the run's own data folder";
    EXPECT_NE(portrait.find("/merchandise/amoebaimages/" + first->amoebaGUID().ToString() + ".png"),
              std::string::npos);
    // Its file is encoded and written on the writer's thread.
    engine::BackgroundWriter::Shared().Wait();
    EXPECT_TRUE(engine::Files::FileExists(portrait));
    EXPECT_EQ(shirt->optionsSummary->text(), "Amoeba: " + first->GetTitle() + "\nColor: Black\nSize: Medium");

    // Played with touches: to the colours, to the sizes, then "Add To Cart".
    ASSERT_TRUE(run.Play(TapOn(shirt->nextButton)));
    EXPECT_EQ(shirt->currentListID, "colors");
    ASSERT_TRUE(run.Play(TapOn(shirt->nextButton)));
    EXPECT_EQ(shirt->currentListID, "sizes");
    ASSERT_TRUE(run.Play(TapOn(shirt->nextButton)));
    ASSERT_NE(online_play::DialogSaying("Unfortunately the item you selected is currently not available."),
              nullptr)
        << online_play::Stack();
    ASSERT_TRUE(run.Play("key escape\nwait 3\n"));
    EXPECT_EQ(InFront<MerchandiseAmoebaTShirtScreen>(), shirt);
    ASSERT_TRUE(run.Play(TapOn(shirt->closeButton)));
    EXPECT_EQ(InFront<MerchandiseAmoebaTShirtScreen>(), nullptr);
    EXPECT_TRUE(game_run::InPlay()) << online_play::Stack();

    // The store's cart button (hidden while the shop is shut) opens the cart, empty.
    auto* store = screens->CreateActiveScreen<StoreScreen>(ScreenManager::ScreenGroup::Normal, true);
    ASSERT_NE(store, nullptr);
    run.Frames(5);
    EXPECT_FALSE(store->cartButton->gameObject().activeInHierarchy()) << "hidden while the shop is shut";
    store->OnViewCartButtonPressed();
    run.Frames(2);
    auto* cart = InFront<CartScreen>();
    ASSERT_NE(cart, nullptr) << online_play::Stack();
    EXPECT_EQ(cart->totalPrice->text(), "Empty");
    EXPECT_FALSE(cart->checkoutButton->gameObject().activeInHierarchy());
    ASSERT_TRUE(run.Play("key escape\nwait 3\n"));
    EXPECT_EQ(InFront<CartScreen>(), nullptr);
    EXPECT_EQ(InFront<StoreScreen>(), store);
}

}  // namespace
