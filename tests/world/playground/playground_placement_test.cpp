// The placement controller over real physics: modes, settling, the bar's contents, automatic
// placement and the placement items' bodies.

#include <cmath>

#include "../enclosure/enclosure_scene_fixture.h"
#include "base/shell/input/camera_manager.h"
#include "base/ui/popup/info_popup_templates.h"
#include "base/ui/tutorial/tutorial_manager.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/ui/ui_module.h"

using engine::Guid;
using engine::Vector3;

namespace {

// Fixture for the placement tests. Scene() has to run before a test uses the placement controller
// or the enclosure; tests that touch the screen call WithScreen() before it.
class Placement : public EnclosureSceneTest {
protected:
    Enclosure& Scene() {
        Enclosure& home = MakeScene();
        // The basic enclosure comes with items of its own, among them two beds and one ball.
        // Several tests take that ball as the last entry of the item list.
        home.CreateInitialEnclosure("enclosure_basic", Guid());
        // Automatic placement keeps new items off anything on these three layers: playground
        // items, walls and items being placed. Each layer number becomes one bit of the mask.
        placement->placeAvoidLayerMask = (1u << GlobalLayers::PlaygroundItemLayer()) | (1u << wallLayer) |
                                         (1u << engine::Layers::NameToLayer(GlobalLayers::PlacementItem));
        return home;
    }
    // A bought ball added to the enclosure, waiting to be placed.
    PlaygroundItemContainer* NewBall(bool removable = true) {
        // Returns null when the enclosure refuses the ball. Otherwise the ball is owned, stands at
        // the origin and waits for automatic placement to give it a real position.
        EnclosureInventory::Instance ball;
        inventory.AddItem("item_ball", Guid(), ball);
        EnclosureItem* entry = enclosure->AddPlaygroundItem(ball, Vector3(0, 0, 0), false);
        if (!entry) return nullptr;
        entry->requiresPlacement = true;
        PlaygroundItemContainer* container = Enclosure::ItemContainer(*entry);
        container->removable = removable;
        // The placement entry may exist before removable is changed above, so its own flag has to
        // be set to match.
        if (auto placed = placement->EntryOf(*container)) placed->cannotPlaceOnBar = !removable;
        return container;
    }
    // Looks the entry up anew on each call. A pointer kept while items are added, removed or
    // placed may no longer point to the same entry.
    EnclosureItem* EntryOf(PlaygroundItemContainer* container) { return enclosure->FindEntry(*container); }
    // Calls the controller's fixed update directly, so its countdown advances by exactly n steps
    // while the physics world itself does not move.
    void PhysicsSteps(int n) {
        for (int i = 0; i < n; ++i) placement->FixedUpdate();
    }
    // A screen of 800 x 600 pixels and a main camera that shows the whole enclosure, for the tests
    // that touch the bar and the items.
    void WithScreen() {
        engine::Screen::Reset();
        // A failed assertion here leaves only this helper, not the test. screenOpen is then still
        // false, so TearDown does not close a device that was never opened.
        ASSERT_TRUE(engine::RenderDevice::OpenHeadless(800, 600));
        screenOpen = true;
        engine::Screen::SetResolution(800, 600);
        engine::ui::UiModule::Get();
        auto& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.setTag("MainCamera");
        cameraObject.transform().setPosition({0, 0, -100});
        mainCamera = &cameraObject.AddComponent<engine::Camera>();
        // The orthographic size is half the visible height: 300 world units over 600 pixels, or 2
        // pixels per unit. The view is 400 units wide, enough for the enclosure of 240 x 180, and
        // the world origin falls on pixel (400, 300).
        mainCamera->orthographicSize = 150.0f;
        cameraObject.AddComponent<CameraManager>();
    }
    // Drops the depth, since touches are given in screen pixels only.
    engine::Vector2 OnMainScreen(const Vector3& world) const {
        const Vector3 p = mainCamera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    void TearDown() override {
        // Settling runs time at five times its speed, and the scale is global, so it is put back
        // before the next test. The scene is then taken down while the render device is still
        // open; the device and the screen state follow.
        engine::Time::setTimeScale(1.0f);
        EnclosureSceneTest::TearDown();
        if (screenOpen) {
            engine::RenderDevice::Close();
            engine::Screen::Reset();
            CameraManager::Reset();
        }
    }
    bool screenOpen = false;
    engine::Camera* mainCamera = nullptr;
};

TEST_F(Placement, EditAgainEndsAfterTheCountdownAndEditNeverEndsByItself) {
    Scene();
    // A negative time means editing without an end, so ten fixed steps do not finish it.
    placement->SetupForPlacement(-1.0f);
    EXPECT_FALSE(placement->playgroundMode());
    PhysicsSteps(10);
    EXPECT_FALSE(placement->HasFinishedSettlingPlacement());
    // Settling after an edit speeds time up to 5 and ends by counting fixed steps: two are not
    // enough, the third finishes it.
    placement->BeginSettlingPlacement(true, -1.0f);
    EXPECT_EQ(engine::Time::timeScale(), 5.0f);
    PhysicsSteps(2);
    EXPECT_FALSE(placement->HasFinishedSettlingPlacement());
    PhysicsSteps(1);
    EXPECT_TRUE(placement->HasFinishedSettlingPlacement());
    // Going back to play restores normal time and clears the finished state, so the next edit does
    // not start out as already settled.
    placement->SetupForPlayground();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(placement->playgroundMode());
    EXPECT_FALSE(placement->HasFinishedSettlingPlacement());
}

TEST_F(Placement, SettlingAfterLoadingEndsWhenTheTimeIsUp) {
    Scene();
    // A positive time skips editing and starts settling at once, as after loading.
    placement->SetupForPlacement(1.0f);
    EXPECT_TRUE(placement->IsSettling());
    // The 50 physics steps of the second, then the countdown.
    game.Advance(0.25);
    // Either state is accepted, because the final countdown may still be running when the time
    // given to the test is used up.
    EXPECT_TRUE(placement->HasFinishedSettlingPlacement() || placement->StateIsGoodToFinishSettling());
}

TEST_F(Placement, TheBarHoldsEachFreeOwnedItemOnceAndIsClearedOnPlay) {
    Scene();
    EnclosureInventory::Instance spare;
    // Owned but in no enclosure, so this ball is free and belongs on the bar. The ball already in
    // the enclosure must not show up there.
    inventory.AddItem("item_ball", Guid(), spare);
    placement->SetupForPlacement(-1.0f);
    ASSERT_EQ(placement->onBarItems.size(), 1u);
    // Filling the bar again must not add the same owned item twice.
    placement->PopulateBar();
    EXPECT_EQ(placement->onBarItems.size(), 1u);
    auto onBar = std::dynamic_pointer_cast<PlaygroundPlacementItem>(placement->onBarItems.front());
    // An engine reference reads as null once its object is destroyed, which is how the test sees
    // below that the bar's copy is gone. A plain pointer would dangle.
    engine::Ref<engine::GameObject> barObject(&onBar->ItemContainer()->gameObject());
    placement->SetupForPlayground();
    EXPECT_TRUE(placement->onBarItems.empty());
    EXPECT_EQ(barObject.get(), nullptr);
    // Clearing the bar destroys only the object shown on it. The player still owns the instance,
    // and the ball inside the enclosure is still counted.
    EXPECT_TRUE(inventory.GetOwnedInstanceByGUID(spare->guid));
    EXPECT_EQ(enclosure->CountItemsInEnclosure("item_ball"), 1);
}

TEST_F(Placement, AMovedItemIsReportedModifiedOnceAtPlay) {
    Scene();
    placement->SetupForPlacement(-1.0f);
    PlaygroundItemContainer* ball = Enclosure::ItemContainer(enclosure->enclosureMetaData.items.back());
    auto entry = placement->EntryOf(*ball);
    ASSERT_TRUE(entry);
    const std::string file = ball->ownedInstance()->guid.ToString() + ".dat";
    // Onto the bar and back inside: the count falls to 0 and returns to 1. The round trip leaves
    // the item marked as modified, although it ends up in the same enclosure.
    placement->DropEntry(entry, Vector3(0, -200, 0), true);
    EXPECT_EQ(enclosure->CountItemsInEnclosure("item_ball"), 0);
    placement->DropEntry(entry, Vector3(0, 0, 0), false);
    EXPECT_EQ(enclosure->CountItemsInEnclosure("item_ball"), 1);
    // Saves caused by the setup and the drops are written out and forgotten here, so the count
    // below covers only what going to play reports.
    AmoebaFile::FlushPendingSaves();
    uploads.entries.clear();
    placement->SetupForPlayground();
    AmoebaFile::FlushPendingSaves();
    EXPECT_EQ(CountUploads(file), 1);
    EXPECT_EQ(LastUpload(file)->priority, UploadPriority::Medium);
    // A second edit without any move must not report the item again. The uploads are not cleared
    // in between, so the count has to stay at 1.
    placement->SetupForPlacement(-1.0f);
    placement->SetupForPlayground();
    AmoebaFile::FlushPendingSaves();
    EXPECT_EQ(CountUploads(file), 1);
}

TEST_F(Placement, AnItemDroppedBeyondTheWallsEndsInside) {
    Scene();
    EnclosureInventory::Instance spare;
    inventory.AddItem("item_ball", Guid(), spare);
    placement->SetupForPlacement(-1.0f);
    auto entry = std::dynamic_pointer_cast<PlaygroundPlacementItem>(placement->onBarItems.front());
    // (500, 400) lies far outside the inner area, which reaches 120 to each side and 90 up and
    // down. The drop has to pull the item back within it and record the enclosure on the owned
    // instance.
    placement->DropEntry(entry, Vector3(500, 400, 0), false);
    const Vector3 at = entry->ItemContainer()->transform().position();
    EXPECT_LE(std::abs(at.x), 120.0f);
    EXPECT_LE(std::abs(at.y), 90.0f);
    EXPECT_EQ(spare->ContainedInEnclosureGUID(), enclosure->enclosureMetaData.enclosureGUID());
}

// The text depends on how many items failed and whether the sku is known. One known item is named
// and its sku returned; one unknown item gets a general text; two or more get the plural text,
// even when both have the same sku. In the last two cases the sku is emptied, so no value from an
// earlier call remains.
TEST_F(Placement, TheThreeMessages) {
    Scene();
    std::string sku;
    placement->failedPlacementSKUs = {"item_ball"};
    EXPECT_EQ(
        placement->GetFailedPlacementsString(sku),
        "There wasn't enough room to place your new Ball in the playground. Instead it has been placed in "
        "your inventory.");
    EXPECT_EQ(sku, "item_ball");
    placement->failedPlacementSKUs = {"item_unknown"};
    EXPECT_EQ(
        placement->GetFailedPlacementsString(sku),
        "There wasn't enough room to place one of your new items in the playground. Instead it has been "
        "placed in your inventory.");
    EXPECT_EQ(sku, "");
    placement->failedPlacementSKUs = {"item_ball", "item_ball"};
    EXPECT_EQ(
        placement->GetFailedPlacementsString(sku),
        "There wasn't enough room in your playground to position some of your items. They have been placed "
        "in your inventory instead.");
    EXPECT_EQ(sku, "");
}

TEST_F(Placement, GridPositionsRunFromTheLowCornerWithThePadding) {
    Scene();
    std::optional<Vector3> unused;
    placement->PlaceItemsRequiringPlacement(unused, false);  // reads the inner area
    const engine::Vector2 size{10, 10};
    // The inset of 35 is half the item's size, 5, plus a padding of 30, so the first point is
    // (-85, -55). The grid has 30 columns and 30 rows: index 29 ends the first row and 899 is the
    // opposite corner.
    EXPECT_EQ(placement->GetGridPlacementPosition(size, 0), Vector3(-120 + 35, -90 + 35, 0));
    EXPECT_EQ(placement->GetGridPlacementPosition(size, 29), Vector3(120 - 35, -90 + 35, 0));
    EXPECT_EQ(placement->GetGridPlacementPosition(size, 899), Vector3(120 - 35, 90 - 35, 0));
    // Fractions outside 0 to 1 are clamped, so -1 gives the left edge and 2 the top edge.
    EXPECT_EQ(placement->GetFracPosition(size, -1.0f, 2.0f), Vector3(-120 + 35, 90 - 35, 0));
}

// The item list is copied before the loop because removing items changes the list being walked.
TEST_F(Placement, AFreeItemLandsOnTheGridPointOfItsStartIndex) {
    Scene();
    // Nothing else in the way: the model's items are taken out.
    for (const auto& entry : std::vector<EnclosureItem>(enclosure->enclosureMetaData.items))
        enclosure->RemovePlaygroundItem(*Enclosure::ItemContainer(entry), true, false, false);
    PlaygroundItemContainer* ball = NewBall();
    ASSERT_TRUE(ball);
    engine::Random::InitState(31);
    const int start = engine::Random::Range(0, 900);
    // Seeding again with the same value makes the placement draw the index that was just read into
    // start. This works only while that draw is the first one placement makes, over the same range
    // of 900 grid points.
    engine::Random::InitState(31);
    std::optional<Vector3> last;
    ASSERT_TRUE(placement->PlaceItemsRequiringPlacement(last, false));
    // A ball takes a box of 12 x 12, and the grid position depends on that size because half of it
    // is part of the inset.
    const Vector3 expected = placement->GetGridPlacementPosition({12.0f, 12.0f}, start);
    const Vector3 at = ball->GetPlaygroundItemPosition();
    EXPECT_NEAR(at.x, expected.x, 0.01f);
    EXPECT_NEAR(at.y, expected.y, 0.01f);
    ASSERT_TRUE(last);
    EXPECT_NEAR(last->x, expected.x, 0.01f);
    // Its container ends active again, and so does the item.
    EXPECT_TRUE(ball->playgroundItem.get()->gameObject().activeSelf());
}

TEST_F(Placement, PlacedItemsNeitherOverlapNorTouchAndFlagsAreCleared) {
    Scene();
    std::vector<PlaygroundItemContainer*> balls;
    // All ten balls start at the same point, so each placement has to take the balls already
    // placed into account.
    for (int i = 0; i < 10; ++i) balls.push_back(NewBall());
    std::optional<Vector3> last;
    EXPECT_TRUE(placement->PlaceItemsRequiringPlacement(last, true));
    ASSERT_TRUE(last);
    for (size_t i = 0; i < balls.size(); ++i) {
        EXPECT_FALSE(EntryOf(balls[i])->requiresPlacement);
        const Vector3 a = balls[i]->GetPlaygroundItemPosition();
        // Half a ball, 6, plus the padding of 30 leaves 84 of the 120 units to each side, and 54
        // of the 90 up and down. The 0.01 allows for rounding.
        EXPECT_LE(std::abs(a.x), 120.0f - 6 - 30 + 0.01f);
        EXPECT_LE(std::abs(a.y), 90.0f - 6 - 30 + 0.01f);
        for (size_t j = i + 1; j < balls.size(); ++j) {
            const Vector3 b = balls[j]->GetPlaygroundItemPosition();
            // Boxes of 12 that do not touch: more than 12 apart on some axis.
            EXPECT_TRUE(std::abs(a.x - b.x) > 12.0f || std::abs(a.y - b.y) > 12.0f) << i << " " << j;
        }
    }
}

TEST_F(Placement, TheBoundaryIsInsideAndJustOutsideNeedsPlacement) {
    Scene();
    PlaygroundItemContainer* ball = Enclosure::ItemContainer(enclosure->enclosureMetaData.items.back());
    EnclosureItem* entry = EntryOf(ball);
    // Exactly on the corner of the inner area still counts as inside: nothing is moved, and last
    // stays empty.
    entry->position = Float3(120.0f, -90.0f, 0.0f);
    std::optional<Vector3> last;
    placement->PlaceItemsRequiringPlacement(last, false);
    EXPECT_FALSE(last);
    EXPECT_FALSE(log.Contains("Item was out of bounds"));
    entry = EntryOf(ball);
    // One hundredth beyond the edge is enough. The item is logged as out of bounds, given a new
    // position and left without the requiresPlacement flag.
    entry->position = Float3(120.01f, 0.0f, 0.0f);
    placement->PlaceItemsRequiringPlacement(last, false);
    EXPECT_TRUE(last);
    EXPECT_TRUE(log.Contains("Item was out of bounds: item_ball, position: "));
    EXPECT_FALSE(EntryOf(ball)->requiresPlacement);
}

TEST_F(Placement, AFullEnclosureSendsRemovableItemsOutAndPlacesTheOthersAnyway) {
    Scene();
    auto& cover = engine::GameObject::Create("Cover", &enclosure->transform());
    cover.setLayer(GlobalLayers::PlaygroundItemLayer());
    // The cover lies on an avoided layer and is larger than the enclosure, so no grid point is
    // free and every automatic placement has to fall back.
    cover.AddComponent<engine::BoxCollider2D>().setSize({1000, 1000});
    PlaygroundItemContainer* fixed = NewBall(false);
    std::optional<Vector3> last;
    // An item that may not be removed cannot go to the inventory. It is put at a random position
    // instead, and the call still reports success.
    EXPECT_TRUE(placement->PlaceItemsRequiringPlacement(last, true));
    EXPECT_TRUE(log.Contains("Failed to place non-removable item item_ball, placing randomly at "));
    EXPECT_TRUE(EntryOf(fixed));

    PlaygroundItemContainer* removable = NewBall(true);
    // Read before placement, because the failed item's container leaves the enclosure in the call
    // below.
    const Guid guid = removable->ownedInstance()->guid;
    const int before = enclosure->CountItemsInEnclosure("item_ball");
    EXPECT_FALSE(placement->PlaceItemsRequiringPlacement(last, true));
    EXPECT_TRUE(log.Contains("Failed to place item item_ball"));
    EXPECT_TRUE(log.Contains("Had failure while finding positions for items"));
    EXPECT_EQ(enclosure->CountItemsInEnclosure("item_ball"), before - 1);
    // The sku is kept so that the player can be told about it, while the list of failures to work
    // through is empty again. The instance itself stays in the inventory.
    EXPECT_EQ(placement->failedPlacementSKUs, (std::vector<std::string>{"item_ball"}));
    EXPECT_TRUE(inventory.GetOwnedInstanceByGUID(guid));
    EXPECT_TRUE(placement->failedPlacements.empty());
}

// Mass 50 is the first that starts frozen; 49 is dynamic from the start. Each update during
// placement lowers the mass, so the heavy body is released by the first one.
TEST_F(Placement, HeavyBodiesStayFrozenUntilLightEnough) {
    Scene();
    struct Case {
        float mass;
        bool dynamicAtOnce;
    };
    for (const Case& c : {Case{50.0f, false}, Case{49.0f, true}}) {
        PlaygroundItemContainer* ball = NewBall();
        engine::Rigidbody2D* body = ball->playgroundItem.get()->rb.get();
        body->setMass(c.mass);
        auto entry = placement->EntryOf(*ball);
        // The mass was changed after the entry was made, so the entry's remembered mass has to be
        // changed as well. Otherwise play would restore the old one.
        entry->initialMass = c.mass;
        entry->SetupForPlacement();
        EXPECT_EQ(body->bodyType() == engine::RigidbodyType2D::Dynamic, c.dynamicAtOnce) << c.mass;
        EXPECT_EQ(body->constraints() == engine::RigidbodyConstraints2D::FreezeAll, !c.dynamicAtOnce)
            << c.mass;
        entry->UpdateMassDuringPlacement();
        EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Dynamic) << c.mass;
        // Ten more updates are enough to reach the floor of 0.001, below which the mass does not
        // fall. Returning to play then restores the initial mass in full.
        for (int i = 0; i < 10; ++i) entry->UpdateMassDuringPlacement();
        EXPECT_FLOAT_EQ(body->mass(), 0.001f);
        entry->SetupForPlayground();
        EXPECT_FLOAT_EQ(body->mass(), c.mass);
    }
}

TEST_F(Placement, TheBedsAreTheStartPositionsInEntryOrder) {
    Scene();
    const auto beds = placement->GetStartPositions();
    ASSERT_EQ(beds.size(), 2u);
    EXPECT_LT(beds[0]->transform().position().x, beds[1]->transform().position().x);
    // With no hint open there is nothing for the back key to close, so it is left unhandled.
    EXPECT_FALSE(placement->HandleBack());
}

TEST_F(Placement, AnItemLiftedOffTheBarTakesItsNaturalScaleAgain) {
    WithScreen();
    Scene();
    EnclosureInventory::Instance spare;
    inventory.AddItem("item_ball", Guid(), spare);
    placement->SetupForPlacement(-1.0f);
    game.Step();
    PlaygroundItemContainer* modelBall = Enclosure::ItemContainer(enclosure->enclosureMetaData.items.back());
    // Taken from the ball standing in the enclosure, which has the same sku and has never been
    // scaled to fit the bar.
    const Vector3 natural = modelBall->transform().localScale();
    auto entry = std::dynamic_pointer_cast<PlaygroundPlacementItem>(placement->onBarItems.front());
    PlaygroundItemContainer* container = entry->ItemContainer();
    EXPECT_NE(container->transform().localScale(), natural) << "fitted to its cell on the bar";
    placement->DropEntry(entry, Vector3(0, 0, 0), false);
    game.Step();
    EXPECT_FALSE(entry->isInBar);
    // The natural scale has to be remembered apart from the current one. If it were read from the
    // item while on the bar, each trip there would make the ball keep the size of its cell.
    EXPECT_EQ(entry->naturalLocalScale, natural);
    EXPECT_EQ(container->transform().localScale(), natural);
    // Back onto the bar and off again: the same natural scale.
    placement->DropEntry(entry, Vector3(0, -200, 0), true);
    game.Step();
    placement->DropEntry(entry, Vector3(10, 10, 0), false);
    game.Step();
    EXPECT_EQ(container->transform().localScale(), natural);
}

TEST_F(Placement, AnItemThatMayNotLeaveTheEnclosureShowsTheMarkOverTheStrip) {
    WithScreen();
    Scene();
    PlaygroundItemContainer* fixed = NewBall(false);
    placement->SetupForPlacement(-1.0f);
    game.Step();
    auto entry = placement->EntryOf(*fixed);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->cannotPlaceOnBar);
    engine::GameObject& mark = placement->cannotPlaceOnBarObject->gameObject();
    // The depth is kept and only x and y change, so the ball is under the touch at the centre of
    // the screen.
    fixed->transform().setPosition({0, 0, fixed->transform().position().z});
    // The transform was set by hand. Without this the colliders would still be at the old place,
    // and the touch could miss the ball.
    engine::Physics2D::SyncTransforms();
    placement->HandleTouch(engine::TouchPhase::Began, 3, OnMainScreen({0, 0, 0}));
    ASSERT_EQ(placement->draggingItems.size(), 1u);
    // Pixel (400, 20) is at the middle of the lower edge, over the strip. The mark shows only
    // during the drag and goes away when the finger is lifted.
    placement->HandleTouch(engine::TouchPhase::Moved, 3, {400.0f, 20.0f});
    EXPECT_TRUE(mark.activeSelf());
    EXPECT_FALSE(entry->isInBar);
    placement->HandleTouch(engine::TouchPhase::Ended, 3, {400.0f, 20.0f});
    EXPECT_FALSE(mark.activeSelf());
    EXPECT_EQ(enclosure->FindEntry(*fixed) != nullptr, true) << "still in the enclosure";
    // Dropped onto the bar directly, it stays in the enclosure too.
    placement->DropEntry(entry, Vector3(0, -200, 0), true);
    EXPECT_FALSE(entry->isInBar);
}

TEST_F(Placement, TheEditorHintShowsOnceAboveTheStripAndTheBackKeyClosesItFirst) {
    WithScreen();
    InfoPopupTemplates::Options options;
    options.loadSprites = false;
    InfoPopupTemplates::Register(options);
    auto& tutorialObject = engine::GameObject::Create("TutorialManager");
    // Kept inactive until loading from the asset folder is switched off, since the manager would
    // read that setting when it wakes.
    tutorialObject.SetActive(false);
    TutorialManager& tutorials = tutorialObject.AddComponent<TutorialManager>();
    tutorials.loadFromAssetFolder = false;
    tutorialObject.SetActive(true);
    Scene();
    placement->SetupForPlacement(-1.0f);
    EXPECT_TRUE(placement->editorTutorialWhenReady);
    // Entering edit mode only notes that the hint is wanted; it is created on a later update.
    // Showing it already marks it as complete, even if the player does not close it.
    game.Step();
    TutorialPopupPanel* hint = placement->tutorialPopup.get();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->tutorialEntry, "EditorDrag");
    EXPECT_TRUE(tutorials.IsComplete("EditorDrag"));
    EXPECT_FALSE(placement->editorTutorialWhenReady);
    // Hidden and shown with the strip.
    placement->ShowBarWithAnimation(false);
    EXPECT_FALSE(hint->gameObject().activeSelf());
    placement->ShowBarWithAnimation(true);
    EXPECT_TRUE(hint->gameObject().activeSelf());
    // The first press closes the hint and is used up by that. The second finds nothing to close
    // and is passed on.
    EXPECT_TRUE(placement->HandleBack());
    EXPECT_EQ(placement->tutorialPopup.get(), nullptr);
    EXPECT_FALSE(placement->HandleBack());
    placement->SetupForPlayground();
    placement->SetupForPlacement(-1.0f);
    EXPECT_FALSE(placement->editorTutorialWhenReady) << "the hint is complete";
    // Destroyed before the fixture is torn down, so no tutorial manager remains for later tests.
    engine::DestroyImmediate(tutorialObject);
}

TEST_F(Placement, TheBarCameraIsOnOnlyInEditMode) {
    Scene();
    engine::GameObject& barCamera = placement->objectsBarCamera->gameObject();
    EXPECT_FALSE(barCamera.activeSelf());
    // Settling is a kind of placement too, but the player cannot edit during it, so the bar's
    // camera stays off. It comes on only for the open-ended edit started with a negative time.
    placement->SetupForPlacement(1.0f);
    EXPECT_FALSE(barCamera.activeSelf()) << "settling leaves it off";
    placement->SetupForPlayground();
    placement->SetupForPlacement(-1.0f);
    EXPECT_TRUE(barCamera.activeSelf());
    EXPECT_TRUE(placement->BarInteractable());
    placement->SetupForPlayground();
    EXPECT_FALSE(barCamera.activeSelf());
    EXPECT_FALSE(placement->BarInteractable());
}

TEST_F(Placement, AnItemPushedDuringPlacementStaysWherePhysicsLeftIt) {
    Scene();
    PlaygroundItemContainer* ball = Enclosure::ItemContainer(enclosure->enclosureMetaData.items.back());
    placement->SetupForPlacement(-1.0f);
    PlaygroundItem* item = ball->playgroundItem.get();
    ASSERT_EQ(item->transform().parent(), &ball->transform());
    // The body is the item's own: a push moves the item inside its container.
    const Vector3 pushed = item->transform().position() + Vector3(20, -10, 0);
    // Moves the body and not the container, as a collision would, so the item is no longer at its
    // container's centre.
    item->rb.get()->setPosition({pushed.x, pushed.y});
    game.Step();
    // Read after the step, so that any correction physics makes to the pushed position is part of
    // what must be kept. Returning to play must not snap the item back to its container.
    const Vector3 before = item->transform().position();
    placement->SetupForPlayground();
    EXPECT_NEAR(item->transform().position().x, before.x, 0.01f);
    EXPECT_NEAR(item->transform().position().y, before.y, 0.01f);
}

TEST_F(Placement, LosingTheFocusEndsEveryDrag) {
    WithScreen();
    Scene();
    placement->SetupForPlacement(-1.0f);
    game.Step();
    PlaygroundItemContainer* ball = Enclosure::ItemContainer(enclosure->enclosureMetaData.items.back());
    const Vector3 at = ball->playgroundItem.get()->transform().position();
    placement->HandleTouch(engine::TouchPhase::Began, 9, OnMainScreen(at));
    ASSERT_EQ(placement->draggingItems.size(), 1u);
    // The end of a touch may never arrive once the application has lost focus, so the drag must be
    // dropped here, together with the item's own tracking flag. Otherwise the item would stay
    // stuck to a finger that is gone.
    placement->OnApplicationFocus(false);
    EXPECT_TRUE(placement->draggingItems.empty());
    EXPECT_FALSE(placement->EntryOf(*ball)->isTrackingTouch);
}

}  // namespace
