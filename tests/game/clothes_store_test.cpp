// The clothes store in the running game (tools/input_scripts/clothes_store.txt): after the first
// pond, the player opens an amoeba's details screen from the playground and presses Clothes; the
// store opens on its clothes with that amoeba in the centre vial, the top hat's red band is tried
// on and lands in the cart with its cost, the cart is bought with coins on the game's backend and
// confirmed, its picture goes to the backend, whose upload id clothes/clothes.dat keeps; a tap on
// the other amoeba's vial selects it, and back in the playground the amoeba wears the hat, which
// clothes/clothes.dat keeps.
//
// Around that purchase: the buy button of an empty cart, back on the confirmation and a purchase
// without internet buy nothing and keep the cart; a variant pressed while the vial is loading and
// the row of a hat the amoeba already wears do nothing; the Items tab and back keep the open
// variants, the cart and the try-on. A purchase for an amoeba that has left the playground is kept
// unworn, the vials' coins follow the cart, and a hat tried on over a bought one of the same
// group leaves the bought hat on the amoeba when the player leaves the store.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "activities/clothes/clothes_accessory_item.h"
#include "activities/clothes/clothes_confirm_purchase_screen.h"
#include "activities/clothes/clothes_manager.h"
#include "activities/clothes/clothes_screen_organizer.h"
#include "activities/economy/iap_manager.h"
#include "activities/economy/store/store_screen.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/render_module.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/services/device/desktop_device.h"
#include "engine/services/services.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "online_play.h"
#include "script_steps.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/amoeba/life/screens/amoeba_details_screen.h"
#include "world/amoeba/life/screens/amoeba_vial.h"
#include "world/amoeba/life/screens/rotating_coin.h"
#include "world/playground/amoeba_playground.h"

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

bool WearsTheHat(AmoebaMaker& amoeba, const std::string& fullId = "clothes_tophat-red") {
    AmoebaSphere* head = amoeba.amoebaController() ? amoeba.amoebaController()->head.get() : nullptr;
    engine::Transform* hat = head ? head->transform().Find(fullId) : nullptr;
    return hat && hat->gameObject().GetComponent<ClothesAccessoryItem>();
}

// A tap on the vial of that stage entry, where its camera shows it on the screen.
std::string TapOnVial(const AmoebaGroupPresenter::AmoebaInfo& info) {
    const engine::Vector3 at =
        info.camera->WorldToScreenPoint(info.vial->vialCollider->transform().position());
    return "down 0 " + game_run::ScriptPixel(at.x, at.y) + "\nwait 3\nup 0\nwait 1\n";
}

// Whether the vial shows its coin, once its scaling has ended.
bool ShowsCoin(const AmoebaGroupPresenter::AmoebaInfo& info) {
    RotatingCoin* coin = info.vial ? info.vial->rotatingCoin.get() : nullptr;
    return coin && coin->gameObject().activeSelf() && !coin->scaleOut;
}

ClothesConfirmPurchaseScreen* ConfirmationInFront() {
    return dynamic_cast<ClothesConfirmPurchaseScreen*>(game_run::ScreenInFront());
}

AmoebaPlayground* PlaygroundUnderTheStore() {
    ScreenManager* screens = ScreenManager::Manager();
    return screens ? screens->GetActiveScreen<AmoebaPlayground>(ScreenManager::ScreenGroup::Normal) : nullptr;
}

// The device without a network connection, or as it is.
void SetOffline(bool offline) {
    if (engine::DesktopDevice* device = engine::Services::Get().desktopDevice())
        device->ForceReachabilityForTests(offline ? std::optional(engine::NetworkReachability::NotReachable)
                                                  : std::nullopt);
}

// The store open on its clothes from the details screen of the playground's first amoeba, after
// the first pond.
struct ClothesStoreOpen {
    explicit ClothesStoreOpen(GameRun::Settings settings = {}) : run(settings) {}
    GameRun run;
    game_run::ScriptSteps steps{"clothes_store.txt", "# The home screen"};
    ClothesScreenOrganizer* organizer = nullptr;
    AmoebaGroupPresenter* stage = nullptr;
    engine::Guid first;

    void Open() {
        ASSERT_TRUE(run.StartAfterFirstPond());
        ASSERT_TRUE(steps.PlayUpTo(run, "# The details screen's Clothes button"));
        auto* details = dynamic_cast<AmoebaDetailsScreen*>(game_run::ScreenInFront());
        ASSERT_NE(details, nullptr) << online_play::Stack();
        first = details->amoebaGUID;
        ASSERT_TRUE(run.Play(TapOn(details->changeClothesButton) + "wait 120\n"));
        organizer = Organizer();
        ASSERT_NE(organizer, nullptr) << online_play::Stack();
        stage = organizer->presenter.get();
        ASSERT_TRUE(stage && stage->createdAmoebas);
        ASSERT_EQ(stage->amoebaInfo.size(), 2u);
    }
    // The variants of the top hat, opened from its row.
    void OpenTheTopHat() {
        ClothesListButton* hatRow = RowOf(organizer->clothesTopLevelList.get(), "clothes_tophat");
        ASSERT_NE(hatRow, nullptr);
        ASSERT_TRUE(run.Play(TapOn(hatRow->mainButton) + "wait 30\n"));
        ASSERT_TRUE(
            run.FramesUntil([&] { return RowOf(organizer->clothesVariantsList.get(), "", "blue"); }, 60));
    }
    ClothesInfo::ClothesVariant* Variant(const std::string& id) {
        ClothesListButton* row = RowOf(organizer->clothesVariantsList.get(), "", id);
        return row ? row->Variant() : nullptr;
    }
    // The variant's row tapped, and frames until the cart holds `entries`.
    bool TryOn(const std::string& id, int entries) {
        ClothesListButton* row = RowOf(organizer->clothesVariantsList.get(), "", id);
        if (!row || !run.Play(TapOn(row->mainButton))) return false;
        return run.FramesUntil([&] { return organizer->NumCartItems() == entries; }, 120);
    }
    AmoebaGroupPresenter::AmoebaInfo& Entry(const engine::Guid& guid) { return *stage->GetAmoebaInfo(guid); }
    AmoebaGroupPresenter::AmoebaInfo& Other(const engine::Guid& guid) {
        return *stage->amoebaInfo[stage->amoebaInfo[0]->guid == guid ? 1 : 0];
    }
    std::vector<ClothesInfo::ClothesVariant*> TryOns(const engine::Guid& guid) {
        for (int i = 0; i < int(stage->amoebaInfo.size()); ++i)
            if (stage->amoebaInfo[size_t(i)]->guid == guid) return *stage->GetAllUnboughtVariants(i);
        return {};
    }
    // The buy button, then the confirmation's OK.
    bool BuyAndConfirm() {
        if (!run.Play(TapOn(organizer->buyButton) + "wait 30\n")) return false;
        ClothesConfirmPurchaseScreen* confirm = ConfirmationInFront();
        if (!confirm) return false;
        return run.Play(TapOn(confirm->okButton) + "wait 10\n");
    }
    std::shared_ptr<AmoebaClothes::ClothesInstance> Owned(const std::string& fullId) {
        for (const auto& owned : ClothesManager::Manager()->amoebaClothes.ownedClothesInstances)
            if (owned->FullClothesId() == fullId) return owned;
        return nullptr;
    }
};

TEST(ClothesStore, AnAmoebaTriesOnAHatBuysItAndWearsItInThePlayground) {
    GameRun run;
    ASSERT_TRUE(run.StartAfterFirstPond());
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
    // Each vial's camera draws its own vial with the copy in it, and nothing of the other vial.
    for (const auto& info : stage->amoebaInfo) {
        ASSERT_TRUE(info->camera && info->vial && info->displayAmoeba);
        const std::vector<engine::Renderer*> drawn = engine::RenderModule::Get().DrawingOrder(*info->camera);
        const engine::Transform& copy = info->displayAmoeba->transform();
        const engine::Transform& vial = info->vial->transform();
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                                [&](engine::Renderer* r) { return r->transform().IsChildOf(copy); }));
        EXPECT_TRUE(std::all_of(drawn.begin(), drawn.end(),
                                [&](engine::Renderer* r) { return r->transform().IsChildOf(vial); }));
    }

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

TEST(ClothesStore, WhatMustNotBuyBuysNothingAndTheTabsKeepTheClothesPart) {
    ClothesStoreOpen store;
    ASSERT_NO_FATAL_FAILURE(store.Open());
    GameRun& run = store.run;
    ClothesScreenOrganizer* organizer = store.organizer;
    AmoebaGroupPresenter* stage = store.stage;
    const int64_t coins = IAPManager::Manager()->NumberOfCoins();

    // The buy button of an empty cart, tapped and pressed: no confirmation.
    ASSERT_EQ(organizer->NumCartItems(), 0);
    ASSERT_TRUE(run.Play(TapOn(organizer->buyButton) + "wait 10\n"));
    organizer->OnBuyButtonPressed();
    run.Frames(10);
    EXPECT_EQ(StoreInFront(), game_run::ScreenInFront()) << online_play::Stack();

    ASSERT_NO_FATAL_FAILURE(store.OpenTheTopHat());
    ASSERT_TRUE(store.TryOn("red", 1));
    AmoebaGroupPresenter::AmoebaInfo& selected = store.Entry(store.first);
    ClothesInfo::ClothesVariant* red = store.Variant("red");
    ClothesInfo::ClothesVariant* blue = store.Variant("blue");
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(store.TryOns(store.first), std::vector<ClothesInfo::ClothesVariant*>{red});

    // The blue band loading on the selected vial, as a press on its row starts it: a press on the
    // red band's row meanwhile changes nothing, and the vial stays covered until cancelled.
    ASSERT_TRUE(stage->StartedLoadingVariant(selected.displayAmoeba.get(), blue));
    AmoebaVial* vial = selected.vial.get();
    ASSERT_TRUE(vial->blockingOverlay->gameObject().activeSelf());
    ASSERT_TRUE(
        run.Play(TapOn(RowOf(organizer->clothesVariantsList.get(), "", "red")->mainButton) + "wait 30\n"));
    EXPECT_EQ(selected.loadingVariant, blue);
    EXPECT_TRUE(vial->blockingOverlay->gameObject().activeSelf()) << "still loading the blue band";
    EXPECT_EQ(organizer->NumCartItems(), 1);
    EXPECT_EQ(store.TryOns(store.first), std::vector<ClothesInfo::ClothesVariant*>{red});
    vial->cancelButton->onClick.Invoke();
    run.Frames(2);
    EXPECT_TRUE(stage->CanModifyAmoeba(selected.displayAmoeba.get()));
    EXPECT_FALSE(vial->blockingOverlay->gameObject().activeSelf());

    // The Items tab and back: the top hat's variants still open, the same cart entry, the try-on
    // still on the selected amoeba.
    ClothesCartButton* entry = organizer->clothesCartButtons[0].get();
    ASSERT_TRUE(run.Play(TapOn(StoreInFront()->_digitalButton) + "wait 20\n"));
    ASSERT_EQ(StoreInFront()->currentStoreCategory(), StoreScreen::StoreCategory::Digital);
    EXPECT_FALSE(organizer->gameObject().activeInHierarchy());
    ASSERT_TRUE(run.Play(TapOn(StoreInFront()->_clothesButton) + "wait 20\n"));
    ASSERT_EQ(StoreInFront()->currentStoreCategory(), StoreScreen::StoreCategory::Clothes);
    EXPECT_TRUE(organizer->showingVariantsList);
    EXPECT_TRUE(organizer->clothesVariantsList->gameObject().activeInHierarchy());
    EXPECT_FALSE(organizer->clothesTopLevelList->gameObject().activeInHierarchy());
    EXPECT_EQ(store.Variant("red"), red);
    ASSERT_EQ(organizer->NumCartItems(), 1);
    EXPECT_EQ(organizer->clothesCartButtons[0].get(), entry);
    EXPECT_EQ(organizer->CurrentCostString(), "60");
    EXPECT_EQ(stage->SelectedAmoeba(), selected.displayAmoeba.get());
    EXPECT_EQ(store.TryOns(store.first), std::vector<ClothesInfo::ClothesVariant*>{red});
    EXPECT_TRUE(ShowsCoin(selected));

    // The confirmation left with its back button, then with the device's back key: nothing bought.
    for (const char* leave : {"button", "key"}) {
        SCOPED_TRACE(leave);
        ASSERT_TRUE(run.Play(TapOn(organizer->buyButton) + "wait 30\n"));
        ClothesConfirmPurchaseScreen* confirm = ConfirmationInFront();
        ASSERT_NE(confirm, nullptr) << online_play::Stack();
        EXPECT_EQ(confirm->buttons.size(), 1u);
        ASSERT_TRUE(run.Play(std::string(leave) == "key" ? "key escape\nwait 30\n"
                                                         : TapOn(confirm->backButton) + "wait 30\n"));
        EXPECT_EQ(StoreInFront(), game_run::ScreenInFront()) << online_play::Stack();
        EXPECT_EQ(organizer->NumCartItems(), 1);
        EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), coins);
        EXPECT_TRUE(ClothesManager::Manager()->amoebaClothes.ownedClothesInstances.empty());
    }

    // Without internet: the player is told, the cart stays.
    SetOffline(true);
    ASSERT_TRUE(store.BuyAndConfirm()) << online_play::Stack();
    DialogBox* offline = online_play::AwaitDialog(run, "Please connect to the Internet and try again.");
    SetOffline(false);
    ASSERT_NE(offline, nullptr);
    ASSERT_TRUE(run.Play(TapOn(offline->buttonYes) + "wait 10\n"));
    EXPECT_EQ(organizer->NumCartItems(), 1);
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), coins);
    EXPECT_TRUE(ClothesManager::Manager()->amoebaClothes.ownedClothesInstances.empty());
    EXPECT_EQ(store.TryOns(store.first), std::vector<ClothesInfo::ClothesVariant*>{red});

    // Bought: the inventory's row of the hat the selected amoeba wears does nothing, tapped or
    // pressed.
    ASSERT_TRUE(store.BuyAndConfirm());
    DialogBox* bought = online_play::AwaitDialog(run, "Successfully purchased your item!");
    ASSERT_NE(bought, nullptr);
    ASSERT_TRUE(run.Play(TapOn(bought->buttonYes) + "wait 10\n"));
    EXPECT_FALSE(ShowsCoin(selected));
    ClothesInventoryList* inventory = organizer->clothesInventoryList.get();
    ASSERT_EQ(inventory->buttons.size(), 1u);
    auto* worn = dynamic_cast<ClothesInventoryListButton*>(inventory->buttons[0].get());
    ASSERT_NE(worn, nullptr);
    ASSERT_EQ(worn->owningAmoebaGUID(), store.first);
    EXPECT_FALSE(worn->mainButton->interactable());
    const auto hat = store.Owned("clothes_tophat-red");
    ASSERT_NE(hat, nullptr);
    ASSERT_TRUE(run.Play(TapOn(worn->mainButton) + "wait 10\n"));
    organizer->OnInventoryButtonPressed(worn);
    run.Frames(2);
    EXPECT_EQ(hat->amoebaGUID, store.first);
    ASSERT_EQ(selected.currentClothes.size(), 1u);
    EXPECT_EQ(selected.currentClothes[0], hat);
    EXPECT_TRUE(store.Other(store.first).currentClothes.empty());
    EXPECT_EQ(organizer->NumCartItems(), 0);
}

TEST(ClothesStore, APurchaseForAnAmoebaGoneIsKeptAndLeavingKeepsTheBoughtHatOverATryOn) {
    ClothesStoreOpen store;
    ASSERT_NO_FATAL_FAILURE(store.Open());
    GameRun& run = store.run;
    ClothesScreenOrganizer* organizer = store.organizer;
    AmoebaGroupPresenter* stage = store.stage;
    AmoebaGroupPresenter::AmoebaInfo& first = store.Entry(store.first);
    AmoebaGroupPresenter::AmoebaInfo& second = store.Other(store.first);
    const engine::Guid secondGuid = second.guid;

    // The red band on the first amoeba, the blue band on the second: a coin on each vial.
    ASSERT_NO_FATAL_FAILURE(store.OpenTheTopHat());
    ASSERT_TRUE(store.TryOn("red", 1));
    run.Frames(30);
    EXPECT_TRUE(ShowsCoin(first));
    EXPECT_FALSE(ShowsCoin(second));
    ASSERT_TRUE(run.Play(TapOnVial(second)));
    ASSERT_EQ(stage->SelectedAmoeba(), second.displayAmoeba.get());
    run.Frames(60);
    ASSERT_TRUE(store.TryOn("blue", 2));
    EXPECT_EQ(organizer->CurrentCostString(), "120");
    run.Frames(30);
    EXPECT_TRUE(ShowsCoin(first));
    EXPECT_TRUE(ShowsCoin(second));

    // The second amoeba leaves the playground before the purchase: its hat is paid for and kept,
    // worn by nobody.
    AmoebaPlayground* playground = PlaygroundUnderTheStore();
    ASSERT_NE(playground, nullptr);
    AmoebaMaker* leaving = playground->GetAmoebaWithGUID(secondGuid);
    ASSERT_TRUE(leaving && leaving->amoebaMaster() && leaving->amoebaController());
    leaving->amoebaMaster()->InactivateController(*leaving->amoebaController());
    ASSERT_EQ(playground->GetAmoebaWithGUID(secondGuid), nullptr);
    ASSERT_TRUE(store.BuyAndConfirm()) << online_play::Stack();
    DialogBox* bought = online_play::AwaitDialog(run, "Successfully purchased your items!");
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), 250 - 120);
    const auto red = store.Owned("clothes_tophat-red");
    const auto blue = store.Owned("clothes_tophat-blue");
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(red->amoebaGUID, store.first);
    EXPECT_TRUE(blue->amoebaGUID.IsEmpty());
    AmoebaFile::FlushPendingSaves();
    std::optional<AmoebaClothes> saved = AmoebaFile::LoadAmoebaClothesFromDisk<AmoebaClothes>();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ownedClothesInstances.size(), 2u);
    ASSERT_TRUE(run.Play(TapOn(bought->buttonYes) + "wait 30\n"));
    EXPECT_FALSE(ShowsCoin(first));
    EXPECT_FALSE(ShowsCoin(second));

    // Back on the first amoeba, the blue band tried over its bought red one: the red band is set
    // aside, and only the first vial shows a coin.
    ASSERT_TRUE(run.Play(TapOnVial(first)));
    ASSERT_EQ(stage->SelectedAmoeba(), first.displayAmoeba.get());
    run.Frames(60);
    ASSERT_TRUE(store.TryOn("blue", 1));
    EXPECT_TRUE(red->amoebaGUID.IsEmpty()) << "set aside by the try-on";
    run.Frames(30);
    EXPECT_TRUE(ShowsCoin(first));
    EXPECT_FALSE(ShowsCoin(second));

    // Leaving the store, the unbought try-on let go: the amoeba wears its red band in the
    // playground, and clothes.dat keeps it on it.
    ASSERT_TRUE(run.Play(TapOn(StoreInFront()->backButton) + "wait 20\n"));
    DialogBox* leave = dynamic_cast<DialogBox*>(game_run::ScreenInFront());
    ASSERT_NE(leave, nullptr) << online_play::Stack();
    ASSERT_TRUE(run.Play(TapOn(leave->buttonYes) + "wait 30\n"));
    auto* details = dynamic_cast<AmoebaDetailsScreen*>(game_run::ScreenInFront());
    ASSERT_NE(details, nullptr) << online_play::Stack();
    ASSERT_TRUE(run.Play(TapOn(details->backButton) + "wait 90\n"));
    ASSERT_TRUE(game_run::InPlay()) << online_play::Stack();
    EXPECT_EQ(red->amoebaGUID, store.first);
    AmoebaMaker* dressed = playground->GetAmoebaWithGUID(store.first);
    ASSERT_NE(dressed, nullptr);
    EXPECT_TRUE(WearsTheHat(*dressed, "clothes_tophat-red"));
    EXPECT_FALSE(WearsTheHat(*dressed, "clothes_tophat-blue"));
    AmoebaFile::FlushPendingSaves();
    saved = AmoebaFile::LoadAmoebaClothesFromDisk<AmoebaClothes>();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->ownedClothesInstances.size(), 2u);
    for (const auto& owned : saved->ownedClothesInstances) {
        SCOPED_TRACE(owned->FullClothesId());
        EXPECT_EQ(owned->amoebaGUID,
                  owned->FullClothesId() == "clothes_tophat-red" ? store.first : engine::Guid());
    }
}

// The store's vials at rest: a copy left alone for a second holds still (its body out of the
// simulation, its spheres where they were) and its picture is not drawn again, while the coin of
// a vial with a cart entry spins over the picture, drawn with the interface. A try-on wakes the
// copy and its picture is drawn anew, until it holds still again.
TEST(ClothesStore, TheVialsHoldStillWhileTheirCoinSpinsOverThePicture) {
    GameRun::Settings settings;
    settings.drawEveryFrame = true;
    ClothesStoreOpen store(settings);
    ASSERT_NO_FATAL_FAILURE(store.Open());
    GameRun& run = store.run;
    ASSERT_NO_FATAL_FAILURE(store.OpenTheTopHat());
    ASSERT_TRUE(store.TryOn("red", 1));
    AmoebaGroupPresenter::AmoebaInfo& selected = store.Entry(store.first);
    auto still = [](const AmoebaGroupPresenter::AmoebaInfo& info) {
        AmoebaController* controller = info.displayAmoeba ? info.displayAmoeba->amoebaController() : nullptr;
        if (!controller || controller->LiveSpheres().empty()) return false;
        for (AmoebaSphere* sphere : controller->LiveSpheres())
            if (!sphere->rb || sphere->rb->simulated() || sphere->isActiveAndEnabled()) return false;
        return true;
    };
    auto pictureStamp = [](const AmoebaGroupPresenter::AmoebaInfo& info) {
        return info.camera->targetTexture->changeStamp();
    };

    // Half a second after the try-on the copy still moves; a second and a half after it, both
    // copies hold still and their pictures stay as they are.
    run.Frames(30);
    EXPECT_FALSE(still(selected));
    run.Frames(60);
    for (const auto& info : store.stage->amoebaInfo) {
        ASSERT_TRUE(info->camera && info->camera->targetTexture);
        EXPECT_TRUE(still(*info));
    }
    const engine::Vector3 head =
        selected.displayAmoeba->amoebaController()->LiveSpheres()[0]->transform().position();
    std::vector<uint64_t> stamps;
    for (const auto& info : store.stage->amoebaInfo) stamps.push_back(pictureStamp(*info));
    run.Frames(30);
    for (size_t i = 0; i < stamps.size(); ++i)
        EXPECT_EQ(pictureStamp(*store.stage->amoebaInfo[i]), stamps[i]);
    EXPECT_EQ(selected.displayAmoeba->amoebaController()->LiveSpheres()[0]->transform().position(), head);

    // The selected vial's coin spins over the kept picture: the vial's camera leaves it out, and
    // the screen shows it in gold where the camera sees it.
    ASSERT_TRUE(ShowsCoin(selected));
    RotatingCoin* coin = selected.vial->rotatingCoin.get();
    const std::vector<engine::Renderer*> drawn = engine::RenderModule::Get().DrawingOrder(*selected.camera);
    EXPECT_TRUE(std::none_of(drawn.begin(), drawn.end(), [&](engine::Renderer* r) {
        return r->transform().IsChildOf(coin->transform());
    }));
    const engine::Quaternion turned = coin->transform().rotation();
    run.Frames(1);
    EXPECT_NE(coin->transform().rotation(), turned) << "the coin spins";
    engine::ui::RawImage* view = nullptr;
    for (size_t i = 0; i < store.stage->amoebaInfo.size(); ++i)
        if (store.stage->amoebaInfo[i].get() == &selected) view = store.stage->cameraViews.at(i).get();
    ASSERT_NE(view, nullptr);
    const engine::Camera& camera = *selected.camera;
    const engine::Vector3 seen = camera.WorldToScreenPoint(coin->transform().position());
    const engine::Rect onScreen =
        engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(view->gameObject()));
    const float u = (seen.x / float(camera.targetWidth()) - view->uvRect.x) / view->uvRect.width;
    const float v = (seen.y / float(camera.targetHeight()) - view->uvRect.y) / view->uvRect.height;
    const auto frame = engine::RenderModule::Get().CaptureFrame(engine::TextureFormat::RGBA32);
    ASSERT_TRUE(frame);
    // Gold around the coin's centre, whichever way it is turned: its faces, its inner disc, its rim.
    const int cx = int(onScreen.x + u * onScreen.width), cy = int(onScreen.y + v * onScreen.height);
    int gold = 0;
    for (int y = cy - 8; y <= cy + 8; ++y)
        for (int x = cx - 8; x <= cx + 8; ++x) {
            const engine::Color32 c = frame->GetPixel(x, y).ToColor32();
            if (c.r >= 190 && c.g >= 130 && c.b <= 120) ++gold;
        }
    EXPECT_GE(gold, 20) << "around " << cx << ", " << cy;

    // The blue band tried on instead: the copy moves again and its picture is drawn anew, then it
    // holds still again.
    const uint64_t before = pictureStamp(selected);
    ClothesInfo::ClothesVariant* blue = store.Variant("blue");
    ASSERT_NE(blue, nullptr);
    ASSERT_TRUE(run.Play(TapOn(RowOf(store.organizer->clothesVariantsList.get(), "", "blue")->mainButton)));
    ASSERT_TRUE(run.FramesUntil(
        [&] { return store.TryOns(store.first) == std::vector<ClothesInfo::ClothesVariant*>{blue}; }, 120));
    run.Frames(2);
    EXPECT_FALSE(still(selected));
    EXPECT_NE(pictureStamp(selected), before);
    run.Frames(90);
    EXPECT_TRUE(still(selected));
}

// What the list rows show: every item row of the clothes part its preview, the body skins' in
// their own colours on the white rows, and every variant row of the top hat its picture.
TEST(ClothesStore, EveryItemAndVariantRowShowsItsPicture) {
    ClothesStoreOpen store;
    ASSERT_NO_FATAL_FAILURE(store.Open());
    GameRun& run = store.run;
    run.Frames(30);
    int rows = 0;
    for (const auto& button : store.organizer->clothesTopLevelList->buttons) {
        auto* row = dynamic_cast<ClothesListButton*>(button.get());
        if (!row || !row->gameObject().activeInHierarchy() || !row->Clothes()) continue;
        // Rows scrolled out of the list's view are not drawn.
        const engine::Rect box =
            engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(row->gameObject()));
        if (box.y < 0 || box.y + box.height > 720) continue;
        ++rows;
        SCOPED_TRACE(row->Clothes()->clothesName);
        ASSERT_TRUE(row->icon->gameObject().activeInHierarchy());
        EXPECT_TRUE(game_run::Seen(row->icon->gameObject()));
    }
    EXPECT_GE(rows, 3);

    ASSERT_NO_FATAL_FAILURE(store.OpenTheTopHat());
    run.Frames(30);
    for (const char* id : {"red", "blue"}) {
        ClothesListButton* row = RowOf(store.organizer->clothesVariantsList.get(), "", id);
        ASSERT_NE(row, nullptr) << id;
        SCOPED_TRACE(row->Variant()->variantName);
        ASSERT_TRUE(row->icon->gameObject().activeInHierarchy());
        EXPECT_TRUE(game_run::Seen(row->icon->gameObject()));
        EXPECT_TRUE(game_run::Legible(*row->text));
    }
}

}  // namespace
