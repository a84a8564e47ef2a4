/*
 * Checks which way-point a PathFinder picks between an origin object and a target, and when a
 * request makes it search again. Tests place boxes as obstacles, build a finder with MakeFinder
 * and usually step the game before asking. RecalculatePath forces a search, while
 * CalculatedPathPoint may answer from the last one. A best score of 150 marks a clear straight
 * line, and a change in raycastCount shows that a search took place.
 */
#include "world/amoeba/behaviour/path_finder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "behaviour_fixture.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace behaviour_test {
namespace {

class PathFinderTest : public BehaviourTest {
protected:
    // The mover both carries the finder and serves as its origin, so moving finder.gameObject()
    // later moves the start of the path. Padding is fixed at 2 because the expected detour point
    // is worked out from it.
    PathFinder& MakeFinder(engine::Vector3 origin, engine::Vector3 target) {
        auto& mover = engine::GameObject::Create("Mover");
        mover.transform().setPosition(origin);
        PathFinder& finder = mover.AddComponent<PathFinder>();
        finder.padding = 2;
        finder.setOriginObject(&mover);
        finder.setTarget(target);
        return finder;
    }
};

TEST_F(PathFinderTest, AClearLineScores150AndIsTheTarget) {
    PathFinder& finder = MakeFinder({0, 0, 0}, {20, 0, 0});
    game.Step();
    const engine::Vector3 point = finder.CalculatedPathPoint();
    EXPECT_FLOAT_EQ(point.x, 20.0f);
    EXPECT_TRUE(finder.CalculatedPathPointIsTarget());
    // When the straight line is clear, the target is the sole candidate and no corners are tried.
    ASSERT_EQ(finder.pathTargets().size(), 1u);
    EXPECT_FLOAT_EQ(finder.pathTargets()[0].score, 150.0f);
}

TEST_F(PathFinderTest, OneBoxGivesTheClearDetourNearestTheTargetPaddingPastItsCorner) {
    engine::GameObject& box = MakeBox({10, 0, 0}, {4, 4});
    PathFinder& finder = MakeFinder({0, 0, 0}, {20, 0, 0});
    game.Step();
    const engine::Vector3 point = finder.RecalculatePath();
    // Padding 2 out from the far upper corner, along the diagonal from the box's centre.
    const engine::Vector2 corner = box.GetComponent<engine::BoxCollider2D>()->bounds().max;
    // Padding 2 along a 45 degree diagonal is 2/√2, about 1.41, in x and in y. From the corner at
    // about (12, 2) the way-point is therefore about (13.41, 3.41).
    const float d = 2.0f / std::sqrt(2.0f);
    // The corner is read from the collider's bounds and may be off by a little, hence the wider
    // tolerance here; the way-point is then compared with the real corner to 1e-3.
    EXPECT_NEAR(corner.x, 12.0f, 0.02f);
    EXPECT_NEAR(point.x, corner.x + d, 1e-3f);
    EXPECT_NEAR(point.y, corner.y + d, 1e-3f);
    EXPECT_FALSE(finder.CalculatedPathPointIsTarget());
    EXPECT_FLOAT_EQ(finder.currentBestScore(), 99.0f);
    // Three near corners at depth 0, each tested at depth 1.
    int depthZero = 0;
    // A score of 0 singles out the depth 0 candidates in the list.
    for (const auto& candidate : finder.pathTargets())
        if (candidate.score == 0) ++depthZero;
    EXPECT_EQ(depthZero, 3);
}

TEST_F(PathFinderTest, IgnoredObjectsAndTheTargetObjectDoNotBlock) {
    struct Case {
        const char* name;
        bool clear;
    };
    for (const Case& c : {Case{"target object", true}, Case{"ignored", true}, Case{"child of ignored", true},
                          Case{"grandchild of ignored", false}}) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        auto& parent = engine::GameObject::Create("Parent");
        auto& middle = engine::GameObject::Create("Middle", &parent.transform());
        // The hierarchy is Parent, then Middle. A box under Parent is a direct child and is
        // ignored; one under Middle is a level deeper and still blocks, so ignoring children
        // doesn't reach further down.
        engine::Transform* boxParent = name == "child of ignored"        ? &parent.transform()
                                       : name == "grandchild of ignored" ? &middle.transform()
                                                                         : nullptr;
        engine::GameObject& box = MakeBox({10, 40, 0}, {4, 4}, boxParent);
        box.transform().setPosition({10, 40, 0});
        PathFinder& finder = MakeFinder({0, 40, 0}, {20, 40, 0});
        // The target object also supplies the target position, so here the line ends at the box's
        // own centre and must not count as blocked by it.
        if (name == "target object") finder.setTargetObject(&box);
        if (name == "ignored") finder.AddIgnoreTarget(&box);
        // The search for "child" matches "grandchild of ignored" as well, so both cases make the
        // same call and differ only in the depth of the box.
        if (name.find("child") != std::string::npos) finder.AddIgnoreChildrenOf(&parent);
        game.Step();
        finder.RecalculatePath();
        EXPECT_EQ(finder.currentBestScore() == 150.0f, c.clear);
        // All cases use the same spot, so a box left over would block the next one. The step lets
        // the destruction finish before the loop goes on.
        engine::Destroy(parent);
        engine::Destroy(box);
        engine::Destroy(finder.gameObject());
        game.Step();
    }
}

TEST_F(PathFinderTest, ADirectPathCastsNothing) {
    MakeBox({10, 0, 0}, {4, 4});
    PathFinder& finder = MakeFinder({0, 0, 0}, {20, 0, 0});
    auto& goal = engine::GameObject::Create("Goal");
    goal.transform().setPosition({25, 1, 0});
    // The box on the line would force a detour in a normal search. In direct mode the goal's
    // position (25, 1) comes back as it is, replacing the earlier target (20, 0), without a single
    // raycast.
    finder.useDirectPath = true;
    finder.setTargetObject(&goal);
    game.Step();
    const engine::Vector3 point = finder.CalculatedPathPoint();
    EXPECT_FLOAT_EQ(point.x, 25.0f);
    EXPECT_FLOAT_EQ(point.y, 1.0f);
    EXPECT_EQ(finder.raycastCount(), 0);
}

TEST_F(PathFinderTest, SmallTargetMovesKeepTheSearchAndARequestWithoutOriginGivesTheTarget) {
    PathFinder& finder = MakeFinder({0, 0, 0}, {20, 0, 0});
    // A long update interval, and a mover 50 units from its way-point, rule out the other reasons
    // to search, so that only the target's move can cause one.
    finder.updateDuration = 100;
    auto& mover = finder.gameObject();
    mover.transform().setPosition({-30, 0, 0});
    game.Step();
    finder.CalculatedPathPoint();
    const int casts = finder.raycastCount();
    finder.setTarget({20.05f, 0, 0});
    finder.CalculatedPathPoint();
    EXPECT_EQ(finder.raycastCount(), casts);
    // A move of 0.05 kept the old search; this one is 0.25 from the first target and 0.2 from the
    // last. The line is clear, so the new search costs exactly one cast.
    finder.setTarget({20.25f, 0, 0});
    finder.CalculatedPathPoint();
    EXPECT_EQ(finder.raycastCount(), casts + 1);

    // No origin object is set here, so there is nothing to search from and the target is handed
    // back.
    PathFinder& orphan = engine::GameObject::Create("Orphan").AddComponent<PathFinder>();
    orphan.setTarget({7, 8, 0});
    const engine::Vector3 point = orphan.CalculatedPathPoint();
    EXPECT_FLOAT_EQ(point.x, 7.0f);
    EXPECT_FLOAT_EQ(point.y, 8.0f);
}

TEST_F(PathFinderTest, AMoverWithinSixUnitsOfItsWayPointSearchesAgainAtEveryRequest) {
    PathFinder& finder = MakeFinder({0, 0, 0}, {20, 0, 0});
    finder.updateDuration = 100;
    game.Step();
    finder.CalculatedPathPoint();
    const int casts = finder.raycastCount();
    struct Case {
        float distance;  // from the way-point at (20, 0), in x and y
        bool searches;
    };
    for (Case c : {Case{6.1f, false}, Case{5.9f, true}, Case{4.0f, true}}) {
        // Counted afresh for each case, because earlier searches have already raised the total.
        const int before = finder.raycastCount();
        // The z of 3 proves that depth is left out: at 5.9 the full distance would be √(5.9² +
        // 3²), about 6.6, which is over six, yet a search is expected.
        finder.gameObject().transform().setPosition({20.0f - c.distance, 0, 3});
        const engine::Vector3 point = finder.CalculatedPathPoint();
        EXPECT_FLOAT_EQ(point.x, 20.0f);
        EXPECT_EQ(finder.raycastCount() > before, c.searches) << c.distance;
    }
    EXPECT_GT(finder.raycastCount(), casts);
}

TEST_F(PathFinderTest, AnAmoebasOwnBodyNeverBlocksItsPathAlsoInTheFrameTheFinderIsAdded) {
    AmoebaMaker& maker = MakeAmoebaWith(4);
    AmoebaController& controller = *maker.amoebaController();
    AmoebaSphere* head = controller.head.get();
    AmoebaSphere* tail = controller.tail.get();
    ASSERT_TRUE(head && tail);
    const engine::Vector3 h = head->transform().position(), t = tail->transform().position();
    // Four times the head-to-tail offset, so the straight line from the head runs through the tail
    // and ends well beyond it. Were the amoeba's own spheres obstacles, the score would fall short
    // of 150.
    const engine::Vector3 behind = h + (t - h) * 4.0f;

    PathFinder& own = *maker.pathFinder();
    own.setTarget(behind);
    own.RecalculatePath();
    EXPECT_FLOAT_EQ(own.currentBestScore(), 150.0f);

    auto& extra = engine::GameObject::Create("Extra finder", &maker.transform());
    // The game isn't stepped between adding this finder and searching with it, so whatever keeps
    // the body from blocking must be in place at once and not wait for a later frame.
    PathFinder& fresh = extra.AddComponent<PathFinder>();
    fresh.setOriginObject(&head->gameObject());
    fresh.setTarget(behind);
    fresh.RecalculatePath();
    EXPECT_FLOAT_EQ(fresh.currentBestScore(), 150.0f) << "the mask holds from the first search";
}

}  // namespace
}  // namespace behaviour_test
