// The snail: the shell chosen once and kept in the config string, the order in which its target
// is chosen, children following one point behind their master, a master on the objects bar, and
// a snail that looks or is paused.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "snail_fixture.h"
#include "world/amoeba/behaviour/path_finder.h"

namespace {

using engine::Vector3;
using snail_test::SnailTest;

// Counts direct children whose name begins with Shell and which are switched on themselves;
// activeSelf does not ask whether a parent is off.
int ActiveShells(const SnailItem& snail) {
    int active = 0;
    const engine::Transform& item = snail.transform();
    for (int i = 0; i < item.childCount(); ++i) {
        const engine::GameObject& child = item.GetChild(i)->gameObject();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that does not scan the whole name.
        if (child.name().rfind("Shell", 0) == 0 && child.activeSelf()) ++active;
    }
    return active;
}

// The two kinds of bad value differ. Text that is not a whole number becomes shell 0 and is
// written back, which mends the string. A whole number outside 0 to 3 gets a drawn shell for this
// run, and the stored string is left alone.
TEST(SnailShell, TheConfigValueChoosesTheShellAndSaysWhetherToWriteItBack) {
    struct Case {
        const char* config;
        int index;
        bool writeBack;
    };
    // A draw gives 3 of the four shells.
    const Case cases[] = {
        {"", 3, true},                   // no key: a drawn shell, stored
        {"shell=2", 2, false},           // a stored shell is kept, nothing written
        {"colour=1;shell=1", 1, false},  // other keys do not matter
        {"shell=two", 0, true},          // not a number: shell 0, written back
        {"shell=", 0, true},             // empty: not a number either
        {"shell=1.5", 0, true},          // not a whole number
        {"shell=4", 3, false},           // out of range: drawn for this run, not written
        {"shell=-1", 3, false},
    };
    for (const Case& c : cases) {
        const std::string config = c.config;
        // The draw receives the count 4 and returns 3. No row stores a 3, so that index marks a
        // draw and cannot be mistaken for a stored shell or for the fallback 0.
        const SnailItem::ShellChoice choice =
            SnailItem::ChooseShellIndex(&config, 4, [](int n) { return n - 1; });
        EXPECT_EQ(choice.index, c.index) << c.config;
        EXPECT_EQ(choice.writeBack, c.writeBack) << c.config;
    }
}

class SnailItemTest : public SnailTest {};

// The shell of a new snail is random, so the test checks its range and then that the string, the
// index and the visible shell agree.
TEST_F(SnailItemTest, ANewSnailStoresItsDrawnShellAndWearsTheSameOneWhenMadeAgain) {
    const std::string none;
    // The empty string is passed by pointer on purpose: with a null pointer the fixture attaches
    // no owned instance, and there would be nowhere to store the shell.
    SnailItem& first = MakeSnail(SnailItems::SnailTemplate, {0, 0, 0}, &none);
    ASSERT_GE(first.shellIndex, 0);
    ASSERT_LT(first.shellIndex, 4);
    EXPECT_EQ(first.ownedInstance->ConfigString(), "shell=" + std::to_string(first.shellIndex));
    EXPECT_EQ(ActiveShells(first), 1);
    // The list is cut down to the one shell worn, not just the others hidden.
    EXPECT_EQ(first.shells.size(), 1u);

    // The next load reads the stored shell and writes nothing.
    const std::string stored = first.ownedInstance->ConfigString();
    SnailItem& again = MakeSnail(SnailItems::SnailTemplate, {20, 0, 0}, &stored);
    EXPECT_EQ(again.shellIndex, first.shellIndex);
    EXPECT_EQ(again.ownedInstance->ConfigString(), stored);

    // A damaged value wears shell 0 and mends the string; one out of range is left as it is.
    const std::string damaged = "shell=big";
    EXPECT_EQ(MakeSnail(SnailItems::SnailTemplate, {-20, 0, 0}, &damaged).ownedInstance->ConfigString(),
              "shell=0");
    // 12 is a number but not one of the four shells, so one shell is still worn while the string
    // keeps its 12.
    const std::string outOfRange = "shell=12";
    SnailItem& far = MakeSnail(SnailItems::SnailTemplate, {0, 20, 0}, &outOfRange);
    EXPECT_EQ(far.ownedInstance->ConfigString(), "shell=12");
    EXPECT_EQ(ActiveShells(far), 1);
}

TEST_F(SnailItemTest, ATemplateWithoutShellsWearsNoneAndOneHeadSegmentStillTurns) {
    // The capture must exist before the snail is made, since the message about missing shells is
    // logged while it starts.
    engine::LogCapture log;
    // The lambda runs before the snail is activated, so it starts with an empty shell list and a
    // single head segment, as from a template built that way.
    SnailItem& bare = MakeSnail(SnailItems::SnailTemplate, {0, 0, 0}, nullptr, [](SnailItem& s) {
        for (auto& shell : s.shells) shell.get()->gameObject().SetActive(false);
        s.shells.clear();
        s.headSegments.resize(1);
    });
    EXPECT_TRUE(log.Contains("has no shells"));
    EXPECT_EQ(bare.shell.get(), nullptr);
    bare.constantTargetPosition = Vector3(0, 30, 0);
    game.Advance(1.0);
    const float neck = bare.headSegments[0].get()->localEulerAngles().z;
    // With one segment, any share divided by the number of segments less one would be a division
    // by zero; this catches the infinity or NaN it would leave in the angle.
    EXPECT_TRUE(std::isfinite(neck));
    EXPECT_NE(PlaygroundItem::FixEulerAngle(neck), 0.0f);
}

// All the sources of a target are set at once, each leading to a different place, and then removed
// from the strongest down. Each removal must uncover the next one: direction, fixed point,
// looked-at object, master, path.
TEST_F(SnailItemTest, TheTargetIsTheFirstOfDirectionPointLookMasterAndPath) {
    SnailItem& leader = MakeSnail(SnailItems::HabibaSnailTemplate, {20, 0, 0});
    SnailItem& snail = MakeSnail(SnailItems::SnailTemplate, {0, 0, 0});
    // The leader gives a follow position to snails in its own list, so the snail has to be added
    // before it follows.
    leader.childSnails.emplace_back(&snail);
    auto& look = engine::GameObject::Create("Look");
    look.transform().setPosition({0, -25, 0});
    ASSERT_TRUE(snail.hasPathFinder);
    // On a direct path the finder's target is itself the next point to go to, so the last check
    // can expect exactly -30, 10.
    snail.pathFinder()->useDirectPath = true;
    snail.pathFinder()->setTarget({-30, 10, 0});

    const Vector3 here = snail.transform().position();
    snail.constantTargetDirection = Vector3(0, 1, 0);
    snail.constantTargetPosition = Vector3(5, 5, 0);
    snail.StartLookingAt(&look);
    snail.FollowMasterSnail(&leader);
    // A direction becomes a point 100 units along it from where the snail is: from height 0 to
    // height 100. The game is not stepped in this test, so the position read above still holds.
    EXPECT_EQ(snail.CalculateTargetPosition(), here + Vector3(0, 100, 0));
    snail.constantTargetDirection.reset();
    EXPECT_EQ(snail.CalculateTargetPosition(), Vector3(5, 5, 0));
    snail.constantTargetPosition.reset();
    EXPECT_EQ(snail.CalculateTargetPosition(), Vector3(0, -25, 0));
    snail.StopLookingAt(&look);
    EXPECT_EQ(snail.CalculateTargetPosition(), leader.GetChildFollowPosition(&snail));
    snail.ClearMasterSnail(&leader);
    EXPECT_EQ(snail.CalculateTargetPosition(), Vector3(-30, 10, 0));
}

// With the leader at x = 10 and angle zero, the point behind it is 10 + 6 = 16. Both children get
// that same point; they do not queue up one behind the other.
TEST_F(SnailItemTest, ChildrenAimAtOnePointSixUnitsBehindTheirMaster) {
    SnailItem& leader = MakeSnail(SnailItems::HabibaSnailTemplate, {10, 0, 0});
    SnailItem& a = MakeSnail(SnailItems::SnailTemplate, {-20, 20, 0});
    SnailItem& b = MakeSnail(SnailItems::SnailTemplate, {-20, -20, 0});
    // The leader may have crawled while the other snails were made, so it is held still and then
    // its angle and position are set again.
    leader.rb.get()->setBodyType(engine::RigidbodyType2D::Kinematic);
    leader.transform().setEulerAngles({0, 0, 0});
    leader.transform().setPosition({10, 0, 0});
    leader.childSnails = {engine::Ref<SnailItem>(&a), engine::Ref<SnailItem>(&b)};
    // The master heads left; its back is on the right.
    const Vector3 behind(16, 0, 0);
    const Vector3 pa = leader.GetChildFollowPosition(&a), pb = leader.GetChildFollowPosition(&b);
    EXPECT_NEAR(pa.x, behind.x, 1e-4f);
    EXPECT_NEAR(pa.y, behind.y, 1e-4f);
    EXPECT_EQ(pa, pb);
    engine::LogCapture log;
    // A snail that is not in the list, here the leader itself, must cause a log message; the
    // returned point is not checked.
    leader.GetChildFollowPosition(&leader);
    EXPECT_TRUE(log.Contains("Snail not recognized "));
}

TEST_F(SnailItemTest, ASnailPlacedWhileTheMasterIsOnTheBarJoinsItsChildrenButFollowsOnlyInPlay) {
    SnailItem& leader = MakeSnail(SnailItems::HabibaSnailTemplate, {20, 0, 0});
    SnailItem& snail = MakeSnail(SnailItems::SnailTemplate, {-20, 0, 0});
    // The snail may have found the leader when it was placed, so that tie is cut to start without
    // a master.
    snail.ClearMasterSnail(snail.masterSnail.get());
    const float shellZ = leader.shell.get()->localPosition().z;
    const float tailZ = leader.tail.get()->localPosition().z;
    leader.MovePositionOnBar(true);
    // On the bar the shell and the tail move by the same amount, the largest of the three starting
    // depths. If those were 0.5, 0.2 and 0.1, the shell would go to 0 and the tail to -0.3,
    // keeping their distance from each other.
    const float deepest = std::max({leader.initialShellZ, leader.initialTailZ, leader.initialNeckZ});
    EXPECT_FLOAT_EQ(leader.shell.get()->localPosition().z, shellZ - deepest);
    EXPECT_FLOAT_EQ(leader.tail.get()->localPosition().z, tailZ - deepest);

    leader.childSnails.clear();
    // On the bar the newcomer is noted as a child but gets no master yet.
    leader.EnclosureChanged(Enclosure::ChangeListenerType::ItemAdded, &snail);
    ASSERT_EQ(leader.childSnails.size(), 1u);
    EXPECT_EQ(snail.masterSnail.get(), nullptr);

    leader.MovePositionOnBar(false);
    EXPECT_FLOAT_EQ(leader.shell.get()->localPosition().z, leader.initialShellZ);
    // The same event after leaving the bar does set the master, so it is the leader's place that
    // decides, not the event.
    leader.EnclosureChanged(Enclosure::ChangeListenerType::ItemAdded, &snail);
    EXPECT_EQ(snail.masterSnail.get(), &leader);

    // A master that stops leading lets its children go.
    leader.setIsMasterSnail(false);
    EXPECT_EQ(snail.masterSnail.get(), nullptr);
}

// Looking stops the crawling but not the turning, and a pause stops both even while the snail
// looks. The target lies straight above, across the snail's heading, so a snail that can turn has
// to.
TEST_F(SnailItemTest, ALookingSnailStandsButTurnsAndAPausedOneDoesNeither) {
    struct Case {
        bool look, pause;
        bool moves, turns;
    };
    const Case cases[] = {{false, false, true, true}, {true, false, false, true}, {true, true, false, false}};
    // Snails of earlier cases stay in the scene, so each new one is placed 30 units further along.
    float x = -30;
    for (const Case& c : cases) {
        SnailItem& snail = MakeSnail(SnailItems::SnailTemplate, {x, -20, 0});
        x += 30;
        auto& target = engine::GameObject::Create("Target");
        target.transform().setPosition(snail.transform().position() + Vector3(0, 30, 0));
        // Both branches aim at the same point, so a difference in movement comes from looking and
        // not from the target.
        if (c.look)
            snail.StartLookingAt(&target);
        else
            snail.constantTargetPosition = target.transform().position();
        snail.pauseLocomotion = c.pause;
        // Position and angle are read after the pause is set, because the snail was free to move
        // while it was being made.
        const Vector3 from = snail.transform().position();
        const float angle = snail.transform().eulerAngles().z;
        game.Advance(1.5);
        const Vector3 d = snail.transform().position() - from;
        // The raw difference jumps where the angle passes 360: from 350 to 10 it is -340 for a
        // turn of 20. It therefore goes through FixEulerAngle before its size is taken.
        const float turned =
            std::abs(PlaygroundItem::FixEulerAngle(snail.transform().eulerAngles().z - angle));
        // Half a unit here and 5 degrees below leave room for small shifts from the physics, which
        // do not count as crawling or turning.
        EXPECT_EQ(std::hypot(d.x, d.y) > 0.5f, c.moves)
            << c.look << c.pause << " moved " << std::hypot(d.x, d.y);
        EXPECT_EQ(turned > 5, c.turns) << c.look << c.pause << " turned " << turned;
    }
}

}  // namespace
