// The clothes store in the running game (tools/input_scripts/clothes_store.txt): after the first
// pond, the player opens an amoeba's details screen from the playground and presses Clothes; the
// store opens on its clothes with that amoeba in the centre vial, the top hat's red band is tried
// on and lands in the cart with its cost, the cart is bought with coins on the game's backend and
// confirmed, its picture goes to the backend, whose upload id clothes/clothes.dat keeps; a tap on
// the other amoeba's vial selects it, and back in the playground the amoeba wears the hat, which
// clothes/clothes.dat keeps.

#include <gtest/gtest.h>

#include <string>

#include "activities/clothes/clothes_accessory_item.h"
#include "activities/clothes/clothes_manager.h"
#include "activities/clothes/clothes_screen_organizer.h"
#include "activities/economy/iap_manager.h"
#include "activities/economy/store/store_screen.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "online_play.h"
#include "script_steps.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/screens/amoeba_details_screen.h"
#include "world/amoeba/life/screens/amoeba_vial.h"

namespace {

using game_run::GameRun;
using online_play::TapOn;

StoreScreen* StoreInFront() {
    return dynamic_cast<StoreScreen*>(game_run::ScreenInFront());
}

ClothesScreenOrganizer* Organizer() {
    StoreScreen* store = StoreInFront();
    return store ? store->clothesScreenOrganizer.get() : nullptr;
}

// The row of the list showing that item (or that variant of it).
ClothesListButton* RowOf(GeneralList* list, const std::string& clothesId, const std::string& variantId = "") {
    if (!list) return nullptr;
    for (const auto& button : list->buttons) {
        auto* row = dynamic_cast<ClothesListButton*>(button.get());
        if (!row) continue;
        if (variantId.empty() && row->Clothes() && row->Clothes()->clothesId == clothesId) return row;
        if (!variantId.empty() && row->Variant() && row->Variant()->variantId == variantId) return row;
    }
    return nullptr;
}

bool WearsTheHat(AmoebaMaker& amoeba) {
    AmoebaSphere* head = amoeba.amoebaController() ? amoeba.amoebaController()->head.get() : nullptr;
    engine::Transform* hat = head ? head->transform().Find("clothes_tophat-red") : nullptr;
    return hat && hat->gameObject().GetComponent<ClothesAccessoryItem>();
}

TEST(ClothesStore, AnAmoebaTriesOnAHatBuysItAndWearsItInThePlayground) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    run.Quit();

    run.Start();
    game_run::ScriptSteps steps("clothes_store.txt", "# The home screen");
    ASSERT_TRUE(steps.PlayUpTo(run, "# The details screen's Clothes button"));
    auto* details = dynamic_cast<AmoebaDetailsScreen*>(game_run::ScreenInFront());
    ASSERT_NE(details, nullptr) << online_play::Stack();
    const engine::Guid guid = details->amoebaGUID;
    ASSERT_FALSE(guid.IsEmpty());

    // The store on its clothes: the details screen's amoeba in the centre vial, both amoebas shown.
    ASSERT_TRUE(steps.PlayStep(run));
    ClothesScreenOrganizer* organizer = Organizer();
    ASSERT_NE(organizer, nullptr) << "the Clothes button " << TapOn(details->changeClothesButton)
                                  << " screens: " << online_play::Stack();
    EXPECT_EQ(StoreInFront()->currentStoreCategory(), StoreScreen::StoreCategory::Clothes);
    AmoebaGroupPresenter* stage = organizer->presenter.get();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(stage->createdAmoebas);
    EXPECT_EQ(stage->amoebaInfo.size(), 2u);
    ASSERT_NE(stage->SelectedAmoeba(), nullptr);
    EXPECT_EQ(stage->SelectedAmoeba()->guid, guid);
    // The selected amoeba's vial stands in the centre slot, the other one's in the first.
    const int selected = stage->SelectedAmoebaIndex();
    ASSERT_GE(selected, 0);
    EXPECT_EQ(stage->vialPositions[size_t(selected)].get(),
              stage->initialVialPositions[size_t(stage->CenterVialIndex())].get());
    EXPECT_EQ(stage->vialPositions[size_t(1 - selected)].get(), stage->initialVialPositions[0].get());
    EXPECT_EQ(organizer->CurrentCostString(), "Empty");
    EXPECT_FALSE(organizer->buyButton->interactable());

    // The top hat's variants.
    ClothesListButton* hatRow = RowOf(organizer->clothesTopLevelList.get(), "clothes_tophat");
    ASSERT_NE(hatRow, nullptr);
    ASSERT_TRUE(steps.PlayStep(run));
    ASSERT_TRUE(organizer->showingVariantsList) << "the top hat's row " << TapOn(hatRow->mainButton);
    ASSERT_TRUE(run.FramesUntil([&] { return RowOf(organizer->clothesVariantsList.get(), "", "red"); }, 60));

    // The red band tried on: one cart entry of 60 coins, the centre vial's coin shown.
    ClothesListButton* redRow = RowOf(organizer->clothesVariantsList.get(), "", "red");
    ASSERT_TRUE(steps.PlayStep(run));
    ASSERT_EQ(organizer->NumCartItems(), 1) << "the red band's row " << TapOn(redRow->mainButton);
    EXPECT_EQ(organizer->CurrentCostString(), "60");
    EXPECT_TRUE(organizer->buyButton->interactable());
    ASSERT_EQ(organizer->clothesCartButtons[0]->owningAmoeba(), stage->SelectedAmoeba());
    EXPECT_TRUE(stage->CanModifyAmoeba(stage->SelectedAmoeba()));

    // Bought and confirmed on the backend.
    const std::string buy = TapOn(organizer->buyButton);
    ASSERT_TRUE(steps.PlayStep(run));
    DialogBox* notice = online_play::AwaitDialog(run, "Successfully purchased your item!");
    ASSERT_NE(notice, nullptr) << "buy " << buy;
    EXPECT_EQ(notice->messageText->text(), "Successfully purchased your item!");
    EXPECT_EQ(organizer->NumCartItems(), 0);
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), 250 - 60);
    ASSERT_TRUE(steps.PlayStep(run));
    EXPECT_EQ(online_play::DialogSaying("Successfully"), nullptr) << "OK " << TapOn(notice->buttonYes);
    EXPECT_EQ(organizer->CurrentCostString(), "Empty");

    // A tap on the side vial, where it stands on the screen, selects its amoeba: its vial glides
    // into the centre slot and the lists follow it.
    AmoebaGroupPresenter::AmoebaInfo& side = *stage->amoebaInfo[size_t(1 - selected)];
    ASSERT_TRUE(side.vial && side.camera && side.displayAmoeba);
    const engine::Vector3 sideAt =
        side.camera->WorldToScreenPoint(side.vial->vialCollider->transform().position());
    ASSERT_TRUE(run.Play("down 0 " + game_run::ScriptPixel(sideAt.x, sideAt.y) + "\nwait 3\nup 0\nwait 1\n"));
    EXPECT_EQ(stage->SelectedAmoeba(), side.displayAmoeba.get())
        << "the side vial at " << sideAt.x << ", " << sideAt.y;
    EXPECT_EQ(organizer->currentAmoeba.get(), side.displayAmoeba.get());
    EXPECT_EQ(stage->vialPositions[size_t(1 - selected)].get(),
              stage->initialVialPositions[size_t(stage->CenterVialIndex())].get());
    run.Frames(60);
    const engine::Vector3 centreAt =
        side.camera->WorldToScreenPoint(side.vial->vialCollider->transform().position());
    const engine::Rect centreSlot = engine::ui::RectTransformUtility::ScreenRect(
        *stage->initialVialPositions[size_t(stage->CenterVialIndex())]);
    EXPECT_TRUE(centreSlot.Contains({centreAt.x, centreAt.y}))
        << "glided to " << centreAt.x << ", " << centreAt.y;

    // The record keeps the hat on that amoeba.
    std::optional<AmoebaClothes> saved = AmoebaFile::LoadAmoebaClothesFromDisk<AmoebaClothes>();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->ownedClothesInstances.size(), 1u);
    EXPECT_EQ(saved->ownedClothesInstances[0]->FullClothesId(), "clothes_tophat-red");
    EXPECT_EQ(saved->ownedClothesInstances[0]->amoebaGUID, guid);

    // The hat's picture goes to the game's backend at once; the id it is stored under is pushed
    // back and kept in clothes.dat.
    const std::shared_ptr<AmoebaClothes::ClothesInstance> bought =
        ClothesManager::Manager()->amoebaClothes.ownedClothesInstances.at(0);
    ASSERT_TRUE(online_play::Until(
        run, [&] { return !bought->clothesUploadId.empty(); }, 3000))
        << "the upload-complete message";
    AmoebaFile::FlushPendingSaves();
    saved = AmoebaFile::LoadAmoebaClothesFromDisk<AmoebaClothes>();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ownedClothesInstances.at(0)->clothesUploadId, bought->clothesUploadId);

    // Back in the playground the amoeba wears it.
    const std::string back = TapOn(StoreInFront()->backButton);
    ASSERT_TRUE(steps.PlayToEnd(run));
    game_run::KeepPictures(run, "clothes_store_");
    ASSERT_TRUE(game_run::InPlay()) << "back " << back << " screens: " << online_play::Stack();
    AmoebaMaker* dressed = nullptr;
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (amoeba->guid == guid) dressed = amoeba;
    ASSERT_NE(dressed, nullptr);
    EXPECT_TRUE(WearsTheHat(*dressed));
}

}  // namespace
