/*
 * Starts a MoveObjectBehavior on an amoeba and checks where it aims, when it pushes the item and
 * what ends its run. A test first calls MakeAmoebaAndBehaviour, which sets the amoeba, the
 * behaviour and the head position h, then places items relative to h and starts a session through
 * Run. After that it either steps the game or calls HandleSphereCollision and FixedUpdate
 * directly, and reads the outcome from the behaviour's own members.
 */
#include "world/playground/move_object_behavior.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "base/shell/constants/global_layers.h"
#include "behaviour_fixture.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/body/amoeba_sphere.h"

using engine::Vector2;
using engine::Vector3;

namespace {

class MoveObjectTest : public behaviour_test::BehaviourTest {
protected:
    // The run is ended while the behaviour and the manager it was built with both exist; only then
    // is the behaviour freed, and the base fixture comes last. The null check covers a test that
    // never got as far as creating them.
    void TearDown() override {
        if (move && amoeba) Manager(*amoeba).EndActiveBehaviors();
        move.reset();
        behaviour_test::BehaviourTest::TearDown();
    }
    // Has to come before MakeItem positions and Run: h stays zero and both pointers stay null
    // until this has run.
    void MakeAmoebaAndBehaviour() {
        amoeba = &MakeAmoebaWith(1);
        move = std::make_unique<MoveObjectBehavior>(Manager(*amoeba));
        head = amoeba->amoebaController()->head.get();
        h = head->transform().position();
        // Depth is dropped so that offsets added to h put items in the plane z = 0, whatever z the
        // head has.
        h.z = 0;
    }
    // An item with a round body (or none), under the enclosure.
    PlaygroundItem& MakeItem(const char* name, Vector3 at, bool withBody) {
        auto& go = engine::GameObject::Create(name, &enclosure->transform());
        // Kept inactive until the collider, the body and item.rb are in place, so that nothing
        // triggered by activation meets a half-built item.
        go.SetActive(false);
        go.transform().setPosition(at);
        if (withBody) {
            auto& body = go.AddComponent<engine::Rigidbody2D>();
            // With no gravity, sideways or vertical speed can only come from pushes, which the
            // push test relies on when it expects v.y to stay near 0.
            body.setGravityScale(0);
            body.setMass(2);
        }
        go.AddComponent<engine::CircleCollider2D>().setRadius(1);
        auto& item = go.AddComponent<PlaygroundItem>();
        if (withBody) item.rb = go.GetComponent<engine::Rigidbody2D>();
        go.SetActive(true);
        return item;
    }
    // Takes pointers so that a test can pass null for a missing item or target. Each call builds a
    // new session, so one behaviour can be run several times in a test.
    void Run(PlaygroundItem* item, engine::GameObject* target) {
        auto session = std::make_shared<BehaviorSessionInfo>(false, item, target);
        RunAlone(Manager(*amoeba), *move, session);
    }
    // Stands in for a physics contact: only the other collider is filled in, and the remaining
    // fields keep their defaults.
    static engine::Collision2D Hit(engine::Collider2D& other) {
        engine::Collision2D c;
        c.otherColliderRef = &other;
        return c;
    }

    AmoebaMaker* amoeba = nullptr;
    AmoebaSphere* head = nullptr;
    Vector3 h{0.0f};
    std::unique_ptr<MoveObjectBehavior> move;
};

// Three ways to be incomplete: no target, a target object without a PlaygroundItem, and no item.
// The same behaviour is reused, so each refused run must also leave it ready for the next.
TEST_F(MoveObjectTest, MissingItemsEndTheRunAtOnce) {
    MakeAmoebaAndBehaviour();
    PlaygroundItem& item = MakeItem("Egg", h + Vector3(10, 0, 0), true);
    auto& plain = engine::GameObject::Create("Plain", &enclosure->transform());
    Run(&item, nullptr);
    EXPECT_FALSE(move->IsRunning());
    Run(&item, &plain);
    EXPECT_FALSE(move->IsRunning());
    Run(nullptr, &MakeItem("Nest", h + Vector3(30, 0, 0), false).gameObject());
    EXPECT_FALSE(move->IsRunning());
}

// Head at 0, item at 10 and nest at 40 lie in this order on one line, so pushing from the head's
// side already moves the item towards the nest and no detour is needed.
TEST_F(MoveObjectTest, FromBehindTheHeadAimsAtTheItem) {
    MakeAmoebaAndBehaviour();
    PlaygroundItem& item = MakeItem("Egg", h + Vector3(10, 0, 0), true);
    PlaygroundItem& nest = MakeItem("Nest", h + Vector3(40, 0, 0), false);
    Run(&item, &nest.gameObject());
    ASSERT_TRUE(move->IsRunning());
    const Vector3 target = move->GetCurrentMoveTarget();
    EXPECT_NEAR(target.x, h.x + 10, 1e-3f);
    EXPECT_NEAR(target.y, h.y, 1e-3f);
    ASSERT_NE(move->pathFinder.get(), nullptr);
    // The behaviour's path finder plans the item's way to the nest, not the amoeba's way to the
    // item.
    EXPECT_EQ(move->pathFinder->OriginObject(), &item.gameObject());
    EXPECT_EQ(move->pathFinder->TargetObject(), &nest.gameObject());
}

TEST_F(MoveObjectTest, OnTheTargetsSideTheHeadGoesToAFreeSidePoint) {
    MakeAmoebaAndBehaviour();
    // Push towards -x, the head on that side: the side points are 10 above and below the item.
    PlaygroundItem& item = MakeItem("Egg", h + Vector3(10, 0, 0), true);
    PlaygroundItem& nest = MakeItem("Nest", h + Vector3(-20, 0, 0), false);
    Run(&item, &nest.gameObject());
    ASSERT_TRUE(move->IsRunning());
    const Vector3 i = h + Vector3(10, 0, 0);
    const Vector3 below = i + Vector3(0, -10, 0), above = i + Vector3(0, 10, 0);
    // Compares x and y only, so a difference in depth doesn't matter.
    const auto near = [](Vector3 a, Vector3 b) {
        return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
    };
    // Both free and as near: not the first (below) unless strictly nearer.
    EXPECT_TRUE(near(move->GetCurrentMoveTarget(), above));
    // The box covers the upper side point; after a step the choice falls on the lower one.
    engine::GameObject& box = MakeBox(above, {2, 2});
    game.Step();
    EXPECT_TRUE(near(move->GetCurrentMoveTarget(), below)) << "the taken point is skipped";
    // Only the layer changes, the box stays where it was. As a wall it no longer diverts the head
    // to the other side point but makes it aim at the item itself.
    box.setLayer(engine::Layers::NameToLayer(GlobalLayers::Wall));
    game.Step();
    EXPECT_TRUE(near(move->GetCurrentMoveTarget(), Vector3(i.x, i.y, 0))) << "a wall sends it straight";
}

TEST_F(MoveObjectTest, AHeadBumpElsewhereAimsStraightForAFifthOfASecond) {
    MakeAmoebaAndBehaviour();
    PlaygroundItem& item = MakeItem("Egg", h + Vector3(10, 0, 0), true);
    PlaygroundItem& nest = MakeItem("Nest", h + Vector3(-20, 0, 0), false);
    Run(&item, &nest.gameObject());
    // Placed 30 above the head, away from both item and nest, so the bump is with neither. The
    // layout is that of the side-point test, so aiming at the item shows that the timer overrides
    // the detour.
    engine::GameObject& box = MakeBox(h + Vector3(0, 30, 0), {2, 2});
    move->HandleSphereCollision(*head, Hit(*box.GetComponent<engine::Collider2D>()), true, true);
    EXPECT_FLOAT_EQ(move->directToTargetRemain, 0.2f);
    const Vector3 t = move->GetCurrentMoveTarget();
    EXPECT_NEAR(t.x, h.x + 10, 1e-3f);
    EXPECT_NEAR(t.y, h.y, 1e-3f);
}

TEST_F(MoveObjectTest, ATouchPushesTheItemForFiveHundredthsOfASecond) {
    MakeAmoebaAndBehaviour();
    PlaygroundItem& item = MakeItem("Egg", h + Vector3(25, 0, 0), true);
    PlaygroundItem& nest = MakeItem("Nest", h + Vector3(55, 0, 0), false);
    Run(&item, &nest.gameObject());
    engine::Rigidbody2D& body = *item.rb.get();
    move->HandleSphereCollision(*head, Hit(*item.GetComponent<engine::Collider2D>()), true, true);
    EXPECT_FLOAT_EQ(move->addForceRemain, 0.05f);
    int pushes = 0;
    for (int step = 0; step < 6; ++step) {
        // Read before the call, because FixedUpdate itself runs the timer down. The values go
        // 0.05, 0.03, 0.01 and then below zero, which makes three pushing steps; the other three
        // passes show that it stops.
        const bool pushing = move->addForceRemain > 0;
        move->FixedUpdate();
        if (pushing) ++pushes;
    }
    EXPECT_EQ(pushes, 3) << "0.05 s of 0.02 s steps";
    // The loop ran only the behaviour's FixedUpdate. The game has to step for physics to turn the
    // pushes into a velocity.
    game.Step(3);
    const Vector2 v = body.velocity();
    EXPECT_GT(v.x, 0) << "towards the way-point";
    EXPECT_NEAR(v.y, 0, 1e-3f);
}

TEST_F(MoveObjectTest, TheAmoebasPathFinderIgnoresTheItemOnlyDuringTheRun) {
    MakeAmoebaAndBehaviour();
    PlaygroundItem& item = MakeItem("Egg", h + Vector3(15, 0, 0), true);
    // With radius 4 the item spans x from 11 to 19, squarely across the line from the head to the
    // point at 30.
    item.GetComponent<engine::CircleCollider2D>()->setRadius(4);
    PlaygroundItem& nest = MakeItem("Nest", h + Vector3(-30, 0, 0), false);
    PathFinder& own = *amoeba->pathFinder();
    // True when the amoeba's own finder gets a straight line to a point beyond the item, that is,
    // when its way-point is the target itself and no detour.
    const auto clearToBehindTheItem = [&] {
        own.setTarget(h + Vector3(30, 0, 0));
        own.RecalculatePath();
        return own.CalculatedPathPointIsTarget();
    };
    game.Step();
    EXPECT_FALSE(clearToBehindTheItem());
    Run(&item, &nest.gameObject());
    ASSERT_TRUE(move->IsRunning());
    EXPECT_TRUE(clearToBehindTheItem());
    Manager(*amoeba).EndActiveBehaviors();
    // Checked without a step in between: the item must block again as soon as the run ends.
    EXPECT_FALSE(clearToBehindTheItem());
    // The finder component on the item is looked up only after a step, which gives a deferred
    // removal time to happen.
    game.Step();
    EXPECT_EQ(item.GetComponent<PathFinder>(), nullptr) << "the item's path finder is gone";
}

TEST_F(MoveObjectTest, ADestroyedTargetEndsTheRunNextFrame) {
    MakeAmoebaAndBehaviour();
    PlaygroundItem& item = MakeItem("Egg", h + Vector3(10, 0, 0), true);
    PlaygroundItem& nest = MakeItem("Nest", h + Vector3(40, 0, 0), false);
    Run(&item, &nest.gameObject());
    ASSERT_TRUE(move->IsRunning());
    // Destruction may be deferred, so two steps are allowed: one for the nest to go and one for
    // the behaviour to notice.
    engine::Destroy(nest.gameObject());
    game.Step(2);
    EXPECT_FALSE(move->IsRunning());
}

TEST_F(MoveObjectTest, AnItemThatComesNoCloserEndsTheRunAfterFifteenSeconds) {
    MakeAmoebaAndBehaviour();
    // Made without a body, so item.rb stays unset and the item can't be moved; its distance to the
    // nest stays at 30 for the whole run.
    PlaygroundItem& stuck = MakeItem("Rock", h + Vector3(10, 0, 0), false);
    PlaygroundItem& nest = MakeItem("Nest", h + Vector3(40, 0, 0), false);
    Run(&stuck, &nest.gameObject());
    ASSERT_TRUE(move->IsRunning());
    // The two advances bracket the limit: 14.5 s is still inside it, and 14.5 + 0.7 = 15.2 s is
    // past it.
    game.Advance(14.5);
    EXPECT_TRUE(move->IsRunning());
    game.Advance(0.7);
    EXPECT_FALSE(move->IsRunning());
}

}  // namespace
