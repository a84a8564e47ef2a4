// The parts of an enclosure that its walls and the playground build, in the real playground after
// the first pond: the floor behind the walls and the fill above them, the bubbles that drift over
// the floor and are remade when the enclosure grows, the food tracker's banner, the store entry
// of the expansion written again when the store fills, a food pellet made by a tap on the floor,
// the slippery material of a dragged item; and the pond's walls on the wall layer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "activities/economy/inventory_manager.h"
#include "base/shell/screens/on_screen_notifications.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game_run/game_run.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/food_capsule_item.h"
#include "world/care/food_item.h"
#include "world/enclosure/amoeba_pond.h"
#include "world/enclosure/bubble_maker.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/enclosure/food_tracker.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/ball_items.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/transient_playground_items.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game_run::GameRun;
using game_run::PlaygroundInFront;

const auto At = game_run::ScriptPoint;

std::string Tap(Vector3 world) {
    return "down 0 " + At(world) + "\nwait 2\nup 0\nwait 2\n";
}

class EnclosureParts : public ::testing::Test {
protected:
    void SetUp() override {
        run.Start();
        ASSERT_TRUE(run.PlayFirstPond());
        playground = PlaygroundInFront();
        walls = playground->GetEnclosureMaker();
        ASSERT_NE(walls, nullptr);
    }

    // A point of the floor that no item, amoeba or wall covers: only the background is under it.
    std::optional<Vector3> FreeFloorPoint() const {
        engine::GameObject* background = walls->GetBackground();
        for (float y = -70.0f; y <= 70.0f; y += 10.0f)
            for (float x = -100.0f; x <= 100.0f; x += 10.0f) {
                const auto found = engine::Physics2D::OverlapPointAll({x, y}, ~0u);
                if (found.size() == 1 && &found.front()->gameObject() == background)
                    return Vector3(x, y, 0.0f);
            }
        return std::nullopt;
    }

    GameRun run;
    AmoebaPlayground* playground = nullptr;
    EnclosureMaker* walls = nullptr;
};

TEST_F(EnclosureParts, TheFloorLiesBehindTheWallsAtTheirOuterSizeAndTheFillOpensAboveThem) {
    engine::GameObject* background = walls->GetBackground();
    ASSERT_NE(background, nullptr);
    auto* floor = background->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(floor->sprite, nullptr);
    // The 240 x 180 enclosure's outer rectangle, 200 behind the walls' plane.
    EXPECT_EQ(background->transform().localScale(), Vector3(250.0f, 190.0f, 1.0f));
    EXPECT_FLOAT_EQ(background->transform().localPosition().z, 200.0f);
    EXPECT_NEAR(floor->bounds().size().x, 250.0f, 0.01f);
    EXPECT_NEAR(floor->bounds().size().y, 190.0f, 0.01f);
    // It only takes touches: a trigger on a layer that meets no other.
    auto* collider = background->GetComponent<engine::Collider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isTrigger());
    EXPECT_EQ(background->layer(), engine::Layers::NameToLayer("Ignore Raycast"));
    EXPECT_TRUE(
        engine::Physics2D::GetIgnoreLayerCollision(background->layer(), engine::Layers::NameToLayer("Wall")));

    // The screens' banner, 50 of the view's 720 pixels, opens that much room above the top wall
    // (the outer rectangle's 190 filling the view's height at the start). A banner of 72 pixels
    // opens more, and the fill covers it across the scroll range.
    EXPECT_NEAR(walls->expandTop(), 50.0f * 190.0f / 720.0f, 0.01f);
    playground->AdjustedForBannerAds(72.0f);
    const float top = walls->expandTop();
    ASSERT_GT(top, 50.0f * 190.0f / 720.0f);
    engine::SpriteRenderer* fill = nullptr;
    for (auto* renderer : walls->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(false))
        if (renderer != floor && !renderer->GetComponent<Bubble>()) fill = renderer;
    ASSERT_NE(fill, nullptr);
    EXPECT_NEAR(fill->bounds().size().x, 250.0f, 0.01f);
    EXPECT_NEAR(fill->bounds().size().y, top, 0.01f);
    EXPECT_NEAR(fill->transform().position().y, (top + 190.0f) / 2.0f, 0.01f);
    playground->AdjustedForBannerAds(0.0f);
    EXPECT_FALSE(fill->gameObject().activeSelf());
}

TEST_F(EnclosureParts, BubblesDriftOverTheFloorAndAreRemadeWhenTheEnclosureGrows) {
    auto* maker = walls->GetComponent<BubbleMaker>();
    ASSERT_NE(maker, nullptr);
    // 250 x 190 with the margins: 15 normal bubbles and 7 small ones.
    ASSERT_EQ(maker->bubbles.size(), 22u);
    std::vector<Vector3> before;
    for (const auto& ref : maker->bubbles) {
        Bubble* bubble = ref.get();
        ASSERT_NE(bubble, nullptr);
        ASSERT_NE(bubble->GetComponent<engine::SpriteRenderer>(), nullptr);
        EXPECT_FLOAT_EQ(bubble->transform().position().z, -15.0f);
        EXPECT_TRUE(bubble->started);
        before.push_back(bubble->transform().position());
    }
    run.Frames(60);
    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        const Bubble& bubble = *maker->bubbles[i].get();
        const Vector3 p = bubble.transform().position();
        if (std::hypot(p.x - before[i].x, p.y - before[i].y) > 0.01f) ++moved;
    }
    EXPECT_EQ(moved, 22);

    // A tap blows the bubbles away from it.
    const Vector3 home = maker->bubbles[0].get()->transform().position();
    ASSERT_TRUE(run.Play("down 0 " + At(home + Vector3(3.0f, 0.0f, 0.0f)) + "\nwait 2\nup 0\n"));
    EXPECT_GT(maker->bubbles[0].get()->disperseRemain, 0.0f);
    EXPECT_LT(maker->bubbles[0].get()->disperseDelta.x, 0.0f);

    // Grown to 280 x 220 (290 x 230 with the margins): 22 normal and 11 small, all new.
    const Bubble* old = maker->bubbles[0].get();
    walls->ExpandEnclosure(280.0f, 220.0f);
    run.Frames(2);
    ASSERT_EQ(maker->bubbles.size(), 33u);
    for (const auto& ref : maker->bubbles) EXPECT_NE(ref.get(), old);
    EXPECT_EQ(walls->GetBackground()->transform().localScale(), Vector3(290.0f, 230.0f, 1.0f));
}

TEST_F(EnclosureParts, TheFoodTrackerWarnsWithoutFoodAndTakesTheBannerAwayWhenFoodComes) {
    auto* tracker = engine::GameObject::FindObjectOfType<FoodTracker>();
    ASSERT_NE(tracker, nullptr);
    OnScreenNotifications* banners = playground->onScreenNotifications.get();
    ASSERT_NE(banners, nullptr);
    // The first enclosure holds no food: it was warned of, and the next warning waits.
    EXPECT_TRUE(tracker->allFoodItems.empty());
    EXPECT_GT(tracker->timeUntilNextWarning, 0.0f);
    EXPECT_LE(tracker->timeUntilNextWarning, 90.0f);

    PlaygroundItemContainer* apple =
        playground->AddAndPlaceNewPlaygroundItem("item_foodapple", {30.0f, -20.0f, 0.0f});
    ASSERT_NE(apple, nullptr);
    run.Frames(1);
    ASSERT_EQ(tracker->allFoodItems.size(), 1u);
    EXPECT_EQ(static_cast<PlaygroundItem*>(tracker->allFoodItems[0].get()), apple->playgroundItem.get());
    EXPECT_FALSE(banners->HasNotification(OnScreenNotifications::NotificationID::NoFood, nullptr));

    // The last food gone: the warning comes on the next frame, not 90 seconds later.
    playground->GetEnclosure()->RemovePlaygroundItem(*apple, true, true, true);
    run.Frames(1);
    EXPECT_TRUE(tracker->allFoodItems.empty());
    EXPECT_TRUE(banners->HasNotification(OnScreenNotifications::NotificationID::NoFood, nullptr));
    EXPECT_GT(tracker->timeUntilNextWarning, 89.0f);
}

TEST_F(EnclosureParts, TheExpansionEntryIsWrittenAgainWhenTheStoreFills) {
    InventoryManager* inventory = InventoryManager::Manager();
    ASSERT_NE(inventory, nullptr);
    EXPECT_TRUE(inventory->HasPopulatedListener(*walls));
    EnclosureInventory::StoreEntry* entry = inventory->GetStoreEntry("custom_expandenclosure");
    ASSERT_NE(entry, nullptr);
    // A filling of the store brings the catalogue's text back; the walls write their sizes in.
    entry->description = entry->originalDescription;
    inventory->TellPopulatedListeners(true);
    EXPECT_EQ(entry->description,
              "Grow your enclosure from 2,400 x 1,800 \u00b5m to 2,800 x 2,200 \u00b5m: Small.");
    EXPECT_TRUE(entry->showInStore);

    // Leaving the playground, its walls stop listening.
    const EnclosureMaker* gone = walls;
    // The playground leaves once its amoebas' portraits are made, a few frames after the key; a
    // hint in front (the GIF record button's) is closed by the key first.
    ASSERT_TRUE(run.Play("key escape\n"));
    if (!run.FramesUntil([] { return PlaygroundInFront() == nullptr; }, 120)) {
        ASSERT_TRUE(run.Play("key escape\n"));
    }
    ASSERT_TRUE(run.FramesUntil([] { return PlaygroundInFront() == nullptr; }, 120));
    run.Frames(2);
    EXPECT_FALSE(inventory->HasPopulatedListener(*gone));
}

// The ordinary playground's single tap does nothing; scenes of pellet-eating amoebas switch on the
// setting that makes a tap on the floor drop a pellet there.
TEST_F(EnclosureParts, ATapOnTheFloorMakesAPelletOnlyWhereTheSceneAsksForIt) {
    auto* pools = playground->GetComponentInChildren<TransientPlaygroundItems>(true);
    ASSERT_NE(pools, nullptr);
    const int before = pools->NumberOfActiveItems<FoodCapsuleItem>(false);
    EXPECT_EQ(before, 0);
    const std::optional<Vector3> spot = FreeFloorPoint();
    ASSERT_TRUE(spot.has_value());
    ASSERT_TRUE(run.Play(Tap(*spot)));
    EXPECT_EQ(pools->NumberOfActiveItems<FoodCapsuleItem>(false), 0);

    playground->tapAddsFood = true;
    AmoebaMaker* amoeba = playground->LiveAmoebas().at(0);
    ASSERT_TRUE(run.Play(Tap(amoeba->amoebaController()->head.get()->transform().position())));
    EXPECT_EQ(pools->NumberOfActiveItems<FoodCapsuleItem>(false), 0);

    ASSERT_TRUE(run.Play(Tap(*spot)));
    ASSERT_EQ(pools->NumberOfActiveItems<FoodCapsuleItem>(false), 1);
    PlaygroundItem* pellet = pools->GetAllActiveItems<FoodCapsuleItem>()->back().get()->playgroundItem.get();
    ASSERT_NE(pellet, nullptr);
    EXPECT_NEAR(pellet->transform().position().x, spot->x, 2.0f);
    EXPECT_NEAR(pellet->transform().position().y, spot->y, 2.0f);
    // It is one of the enclosure's items, kept with it.
    const auto inEnclosure = playground->GetEnclosure()->GetItemsInEnclosure<FoodCapsuleItem>();
    EXPECT_NE(std::find(inEnclosure.begin(), inEnclosure.end(), pellet), inEnclosure.end());
}

TEST_F(EnclosureParts, ADraggedItemTakesTheSlipperyMaterialAndGetsItsOwnBack) {
    auto* ball = engine::GameObject::FindObjectOfType<BallItem>();
    ASSERT_NE(ball, nullptr);
    auto* collider = ball->GetComponent<engine::Collider2D>();
    ASSERT_NE(collider, nullptr);
    const engine::PhysicsMaterial2D own = collider->sharedMaterial();
    ASSERT_NE(own.friction, 0.0f);

    const Vector3 start = ball->transform().position();
    ASSERT_TRUE(run.Play("down 0 " + At(start) + "\nwait 5\nmove 0 " + At(start + Vector3(5.0f, 0.0f, 0.0f)) +
                         "\nwait 5\n"));
    ASSERT_TRUE(ball->IsDragging());
    EXPECT_EQ(collider->sharedMaterial().friction, 0.0f);
    EXPECT_EQ(collider->sharedMaterial().bounciness, 0.0f);

    ASSERT_TRUE(run.Play("up 0\nwait 2\n"));
    EXPECT_FALSE(ball->IsDragging());
    EXPECT_EQ(collider->sharedMaterial().friction, own.friction);
    EXPECT_EQ(collider->sharedMaterial().bounciness, own.bounciness);
}

// The first pond's script up to the pond itself.
std::string UpToThePond() {
    return game_run::InputScriptUpTo("first_pond.txt", "# The pond, before any touch.");
}

TEST(PondWalls, ThePondsWallsStandOnTheWallLayer) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.Play(UpToThePond()));
    ASSERT_TRUE(
        run.FramesUntil([] { return dynamic_cast<AmoebaPond*>(game_run::ScreenInFront()) != nullptr; }, 600));
    auto* pond = dynamic_cast<AmoebaPond*>(game_run::ScreenInFront());
    auto* walls = pond->GetComponentInChildren<EnclosureMaker>(true);
    ASSERT_NE(walls, nullptr);
    ASSERT_EQ(walls->WallColliders().size(), 4u);
    const int wallLayer = engine::Layers::NameToLayer("Wall");
    ASSERT_GE(wallLayer, 0);
    for (const auto& ref : walls->WallColliders()) {
        ASSERT_NE(ref.get(), nullptr);
        EXPECT_EQ(ref.get()->gameObject().layer(), wallLayer);
    }
    // So a baby let go on a wall is kept inside: a point on the top wall moves in.
    const Vector3 inside = walls->GetWorldPositionWithinWalls({0.0f, 26.0f, 0.0f}, 3.0f);
    EXPECT_LT(inside.y, 26.0f);
    for (engine::Collider2D* found : engine::Physics2D::OverlapCircleAll({inside.x, inside.y}, 3.0f, ~0u))
        for (const auto& ref : walls->WallColliders()) EXPECT_NE(found, ref.get());
}

}  // namespace
