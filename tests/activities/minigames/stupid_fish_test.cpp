// Vevidi Zaru's inner rules: the settings record (defaults and the backend's member, refused when
// a coin gap could flood the platform), the nearest platform point for taps beside a box and a
// circle, the barrier's life (rising, standing a second, shrinking, back to its owner), the
// fish's bounce and fins, and the eyelid mesh.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/minigames/mini_game_manager.h"
#include "activities/minigames/stupidfish/ground_barrier.h"
#include "activities/minigames/stupidfish/stupid_fish.h"
#include "activities/minigames/stupidfish/stupid_fish_controller.h"
#include "activities/minigames/stupidfish/stupid_fish_eye.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine_test/headless_engine.h"

namespace {

using StupidFishGame::EyeScript;
using StupidFishGame::GroundBarrier;
using StupidFishGame::StupidFish;
using StupidFishGame::StupidFishController;
using Settings = StupidFishController::StupidFishSettings;
using engine::Vector2;

// Builds a member that ProcessData accepts: four keys for each of four levels plus two, 18 in all.
// settingsVersion is left out, as it is not required. coinValue and maxCoins differ from the
// defaults 1 and 200, so a test can tell a value that was read from one that was not.
nlohmann::json Member() {
    nlohmann::json member = nlohmann::json::object();
    for (int level = 0; level < 4; ++level) {
        const std::string n = "level" + std::to_string(level);
        // A braced list of two numbers becomes a JSON array, the form in which a range's a and b
        // are given.
        member[n + "FirstCoin"] = {2, 3};
        member[n + "StartCoin"] = {1, 1.5};
        member[n + "EndCoin"] = {0.5, 0.75};
        member[n + "EndCoinTime"] = 12;
    }
    member["coinValue"] = 2;
    member["maxCoins"] = 50;
    return member;
}

// Samples both ends of the ranges across the four levels, so that a swapped pair or a row shifted
// to another level shows up.
TEST(StupidFishSettings, TheDefaultsAreTheTablesValues) {
    const Settings s;
    EXPECT_EQ(s.settingsVersion, 0);
    EXPECT_EQ(s.versionCode, 1);
    EXPECT_FLOAT_EQ(s.level0FirstCoin.a, 3);
    EXPECT_FLOAT_EQ(s.level0FirstCoin.b, 4);
    EXPECT_FLOAT_EQ(s.level0StartCoin.b, 2.25f);
    EXPECT_FLOAT_EQ(s.level0EndCoinTime, 30);
    EXPECT_FLOAT_EQ(s.level1FirstCoin.a, 2.25f);
    EXPECT_FLOAT_EQ(s.level1EndCoin.b, 0.9f);
    EXPECT_FLOAT_EQ(s.level2StartCoin.a, 0.7f);
    EXPECT_FLOAT_EQ(s.level2EndCoinTime, 20);
    EXPECT_FLOAT_EQ(s.level3EndCoin.a, 0.1f);
    EXPECT_FLOAT_EQ(s.level3EndCoin.b, 0.2f);
    EXPECT_FLOAT_EQ(s.level3EndCoinTime, 15);
    EXPECT_EQ(s.coinValue, 1);
    EXPECT_EQ(s.maxCoins, 200);
}

TEST(StupidFishSettings, AWholeMemberIsReadInto18Keys) {
    Settings s;
    nlohmann::json member = Member();
    member["settingsVersion"] = 3;
    // Zero is the lowest end time used here, and it must be accepted even though a gap of 0 is
    // refused.
    member["level3EndCoinTime"] = 0;
    ASSERT_TRUE(s.ProcessData(member));
    EXPECT_EQ(s.settingsVersion, 3);
    EXPECT_FLOAT_EQ(s.level2FirstCoin.a, 2);
    EXPECT_FLOAT_EQ(s.level1EndCoin.b, 0.75f);
    EXPECT_FLOAT_EQ(s.level3EndCoinTime, 0) << "an end time of 0 means the end range from the start";
    EXPECT_EQ(s.coinValue, 2);
    EXPECT_EQ(s.maxCoins, 50);
}

// Each case spoils one key of an otherwise good member, so the refusal can come from that key
// alone.
TEST(StupidFishSettings, AMissingOrUnsafeKeyIsRefusedAndKeepsTheKeysAfterIt) {
    struct Case {
        const char* what;
        const char* key;
        nlohmann::json value;  // null: the key is left out
    };
    // In the 0.1 to 0.04 case just the second number is too small, which shows that both ends of a
    // gap are checked. A first coin range is tested with a negative number, and a count of 2.5 is
    // refused instead of being cut to 2.
    const Case cases[] = {
        {"a missing key", "level1StartCoin", nullptr},
        {"a range of one number", "level0FirstCoin", {3}},
        {"a coin gap of 0", "level2EndCoin", {0, 0.2}},
        {"a coin gap under 0.05 s", "level3StartCoin", {0.1, 0.04}},
        {"a negative first coin", "level0FirstCoin", {-1, 2}},
        {"an end time as text", "level0EndCoinTime", "soon"},
        {"a negative coin value", "coinValue", -1},
        {"a negative coin count", "maxCoins", -5},
        {"a fractional coin count", "maxCoins", 2.5},
    };
    for (const Case& c : cases) {
        nlohmann::json member = Member();
        // Null serves as the mark for leaving the key out, so a key that is present with a null
        // value is not covered by this table.
        if (c.value.is_null()) {
            member.erase(c.key);
        } else {
            member[c.key] = c.value;
        }
        Settings s;
        EXPECT_FALSE(s.ProcessData(member)) << c.what;
        // The member says 50, so 200 proves that reading stopped before maxCoins. The cases that
        // spoil maxCoins itself have no later key to look at.
        if (std::string(c.key) != "maxCoins") {
            EXPECT_EQ(s.maxCoins, 200) << c.what << ": later keys not read";
        }
    }
    // The limits themselves are allowed: both ends at 0.05 s pass, where 0.04 fails above, and 0
    // coins pass, where -5 fails.
    Settings edge;
    nlohmann::json member = Member();
    member["level3EndCoin"] = {0.05, 0.05};
    member["maxCoins"] = 0;
    EXPECT_TRUE(edge.ProcessData(member)) << "gaps of exactly 0.05 s and no coins at all are allowed";
}

class StupidFishPieces : public ::testing::Test {
protected:
    engine_test::HeadlessEngine game;
};

// The box is centred on (10, 20) and measures 8 by 6, so it spans x 6 to 14 and y 17 to 23.
TEST_F(StupidFishPieces, ATapBesideABoxLandsOnItsNearestEdgeOrCorner) {
    engine::GameObject& platform = engine::GameObject::Create("Platform");
    platform.transform().setPosition(engine::Vector3(10, 20, 0));
    auto& box = platform.AddComponent<engine::BoxCollider2D>(
        engine::BoxCollider2DDef{.size = Vector2(8, 6), .isTrigger = true});
    game.Step(1);
    struct Case {
        Vector2 tap, expected;
    };
    // Each axis is limited on its own: (15, 24) becomes (14, 23), while (11, 25) keeps its x and
    // drops to y 23. A point inside comes back unchanged and is not pushed out to an edge.
    const Case cases[] = {
        {{15, 24}, {14, 23}},      // beside the upper right corner
        {{5, 16.5f}, {6, 17}},     // beside the lower left corner
        {{11, 25}, {11, 23}},      // above the top edge: same x
        {{3, 19.5f}, {6, 19.5f}},  // left of the left edge: same y
        {{12, 21}, {12, 21}},      // on the platform
    };
    for (const Case& c : cases) {
        const Vector2 got = StupidFishController::FindClosestPositionToCollider(box, c.tap);
        EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << c.tap.x << "," << c.tap.y;
        EXPECT_NEAR(got.y, c.expected.y, 1e-4f) << c.tap.x << "," << c.tap.y;
    }
}

// The platform is scaled by 2 and its collider is off centre, so a method that ignored either the
// scale or the offset would miss the expected points.
TEST_F(StupidFishPieces, ATapBesideACircleLandsOnItsRimTowardsTheTap) {
    engine::GameObject& platform = engine::GameObject::Create("Platform");
    platform.transform().setPosition(engine::Vector3(-4, 2, 0));
    platform.transform().setLocalScale(engine::Vector3(2, 2, 1));
    auto& circle = platform.AddComponent<engine::CircleCollider2D>(
        engine::CircleCollider2DDef{.radius = 1.5f, .offset = Vector2(1, 0), .isTrigger = true});
    game.Step(1);
    // Centre (-4 + 2 × 1, 2) = (-2, 2), radius 1.5 × 2 = 3.
    const Vector2 got = StupidFishController::FindClosestPositionToCollider(circle, Vector2(-2, 10));
    // The tap is straight above the centre, so the nearest point is the top of the rim, at 2 + 3 =
    // 5.
    EXPECT_NEAR(got.x, -2, 1e-4f);
    EXPECT_NEAR(got.y, 5, 1e-4f);
    // The tap is (4, 4) from the centre. Cut to length 3 along the same direction, that is about
    // 2.12 on each axis, giving (0.12, 4.12).
    const Vector2 diagonal = StupidFishController::FindClosestPositionToCollider(circle, Vector2(2, 6));
    EXPECT_NEAR(diagonal.x, -2 + 3 / std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(diagonal.y, 2 + 3 / std::sqrt(2.0f), 1e-4f);
}

// The steps follow one life on the clock at 1/60 s a frame: full size by frame 30 (0.5 s),
// shrinking by frame 63 (1.05 s), inactive by frame 93 (1.55 s).
TEST_F(StupidFishPieces, ABarrierRisesStandsASecondShrinksAndReportsBoth) {
    engine::GameObject& object = engine::GameObject::Create("Barrier");
    // A size other than 1, set before the component is added, shows that the barrier grows back to
    // its object's own scale.
    object.transform().setLocalScale(engine::Vector3(1.2f, 1.2f, 1));
    auto& barrier = object.AddComponent<GroundBarrier>();
    int scalingOut = 0, inactivated = 0;
    barrier.autoScalingOutCallback = [&](GroundBarrier*) { ++scalingOut; };
    barrier.autoInactivatedCallback = [&](GroundBarrier*) { ++inactivated; };
    game.Step(1);
    barrier.Restart(Vector2(3, 4));
    // Restart puts the barrier in place at once but starts it nearly flat, at 0.01 of scale
    // instead of 0.
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 0.01f);
    EXPECT_FLOAT_EQ(object.transform().position().x, 3);
    game.Step(30);
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 1.2f) << "grown in within half a second";
    EXPECT_EQ(scalingOut, 0);
    game.Step(33);
    EXPECT_EQ(scalingOut, 1) << "after 1 s it starts to shrink";
    EXPECT_TRUE(barrier.scalingOut);
    // Starting to shrink and going inactive are separate moments with a callback each: here the
    // first has come and the object is still active.
    EXPECT_TRUE(object.activeSelf());
    game.Step(30);
    EXPECT_EQ(inactivated, 1);
    EXPECT_FALSE(object.activeSelf());
    EXPECT_EQ(scalingOut, 1) << "a barrier whose time ran out does not count again";
}

// The mirror image is d - 2(d·n)n. For (s, s) on a wall with normal (0, -1) the product is -s, so
// y goes from s to -s and x is kept.
TEST(StupidFishBounce, TheHeadingIsMirroredAtTheSurfaceUnlessTheTouchLeavesItAsItIs) {
    struct Case {
        const char* what;
        Vector2 forward;
        std::vector<Vector2> normals;
        bool bounces;
        Vector2 heading;
    };
    const float s = std::sqrt(0.5f);
    // Two equal normals act as one wall. No bounce follows where the normals cancel out, where the
    // normal already points along the heading so the fish is moving away, or where there is no
    // contact at all.
    const Case cases[] = {
        {"head on", {1, 0}, {{-1, 0}}, true, {-1, 0}},
        {"at 45 degrees", {s, s}, {{0, -1}}, true, {s, -s}},
        {"two contacts of one wall", {0, 1}, {{0, -1}, {0, -1}}, true, {0, -1}},
        {"opposite normals", {1, 0}, {{-1, 0}, {1, 0}}, false, {}},
        {"hit from behind", {1, 0}, {{1, 0}}, false, {}},
        {"no contact points", {1, 0}, {}, false, {}},
    };
    for (const Case& c : cases) {
        // (9, 9) is no unit heading, so a bounce reported without a heading written would fail the
        // checks below.
        Vector2 heading(9, 9);
        EXPECT_EQ(StupidFish::BounceDirection(c.forward, c.normals, heading), c.bounces) << c.what;
        // Without a bounce the output is not checked, so callers should use the heading only after
        // a true result.
        if (!c.bounces) {
            continue;
        }
        EXPECT_NEAR(heading.x, c.heading.x, 1e-5f) << c.what;
        EXPECT_NEAR(heading.y, c.heading.y, 1e-5f) << c.what;
    }
}

// The fin moves 900 degrees a second, and what runs past the limit is folded back instead of cut
// off: 60 + 20 = 80 is 10 over 70, so the angle ends at 60 and the direction flips.
TEST(StupidFishFins, TheFinAngleIsReflectedAt70Degrees) {
    float angle = 60, direction = 1;
    StupidFish::FlapStep(angle, direction, 20.0f / 900.0f, 70);  // 20 degrees: 10 past the end
    EXPECT_NEAR(angle, 60, 1e-3f);
    EXPECT_EQ(direction, -1);
    angle = -65;
    // The same at the other end, now moving down: -65 - 15 = -80 is 10 past -70, which gives -60
    // and an upward direction.
    StupidFish::FlapStep(angle, direction, 15.0f / 900.0f, 70);
    EXPECT_NEAR(angle, -60, 1e-3f);
    EXPECT_EQ(direction, 1);
}

class StupidFishEye : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& object = engine::GameObject::Create("Eye");
        eye = &object.AddComponent<EyeScript>();
        // One frame runs before the test touches the eye, so that the new component is past its
        // start.
        game.Step(1);
    }
    engine_test::HeadlessEngine game;
    EyeScript* eye = nullptr;
};

TEST_F(StupidFishEye, TheLidsVertexCountFollowsItsHeight) {
    struct Case {
        float height;
        size_t vertices;
    };
    const Case cases[] = {{0, 0}, {0.5f, 12}, {0.999f, 25}, {0.05f, 4}, {0.7f, 16}};
    for (const Case& c : cases) {
        // Cleared by hand so that the counts belong to this height alone.
        eye->eyelidVertices.clear();
        eye->eyelidTriangles.clear();
        eye->CreateEyelidMesh(c.height, true);
        EXPECT_EQ(eye->eyelidVertices.size(), c.vertices) << c.height;
        // A shape of n vertices takes n - 2 triangles of three indices, so 12 vertices give 30.
        // Zero is handled apart because 0 - 2 would wrap around in an unsigned type.
        EXPECT_EQ(eye->eyelidTriangles.size(), c.vertices == 0 ? 0 : 3 * (c.vertices - 2)) << c.height;
    }
}

TEST_F(StupidFishEye, OpenHeightsOf0GiveNoGeometryAndClosedLidsMeetAtTheChord) {
    eye->CreateEyelids(0, 0);
    EXPECT_TRUE(eye->eyelidVertices.empty());
    EXPECT_TRUE(eye->eyelidTriangles.empty());
    // The two heights add up to 1, which closes the eye, so both lids must end on the same line.
    eye->CreateEyelids(0.7f, 0.3f);
    ASSERT_FALSE(eye->eyelidVertices.empty());
    // The chord lies at -0.208, below the eye's middle. The upper lid's vertices come first in the
    // list and the lower lid's last, which is why front and back are compared with it.
    const float chord = -0.4f * 0.52f;
    const engine::Vector3 upperFirst = eye->eyelidVertices.front();
    const engine::Vector3 lowerLast = eye->eyelidVertices.back();
    EXPECT_NEAR(upperFirst.y, chord, 1e-4f);
    EXPECT_NEAR(lowerLast.y, chord, 1e-4f);
}

TEST_F(StupidFishEye, ForceCloseWhileOpeningTurnsTheLidBackFromWhereItIs) {
    eye->eyelidAction = EyeScript::EyelidAction::opening;
    // 0.01 s left at 80% open implies a full movement of 0.05 s. Turned round at the same height,
    // the lid is 20% closed and has 80% of 0.05 s, 0.04 s, still to go; restarting from the full
    // time would make it jump.
    eye->eyelidActionRemain = 0.01f;  // 80% open
    eye->ForceClose(true);
    EXPECT_EQ(eye->eyelidAction, EyeScript::EyelidAction::closing);
    EXPECT_NEAR(eye->eyelidActionRemain, 0.04f, 1e-6f) << "20% closed: the same lid height";
    // Ten frames are about 0.17 s, well beyond the 0.04 s left, so the lid has arrived and is
    // being held.
    game.Step(10);
    EXPECT_EQ(eye->eyelidAction, EyeScript::EyelidAction::remainClosed) << "held closed";
    eye->ForceClose(false);
    // Letting go must end the hold within two frames.
    game.Step(2);
    EXPECT_NE(eye->eyelidAction, EyeScript::EyelidAction::remainClosed);
}

}  // namespace
