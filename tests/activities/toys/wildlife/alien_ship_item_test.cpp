// The alien ship's visit over the walled enclosure: where it comes in, how long it stays, the
// amoebas it sends chasing, the one gift per visit at a touch, edit mode holding the visit still,
// and the ship outside a playground.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "activities/economy/inventory_item.h"
#include "activities/economy/inventory_manager.h"
#include "alien_ship_fixture.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/playground/item_behaviors.h"

namespace alien_test {
namespace {

// Brings the z angle into the range above -180 and up to 180, so that it can be compared with
// signed headings. Adding 360 before fmod keeps a negative angle positive: -90 becomes 270 and
// returns as -90, while 180 stays 180.
float Heading(const AlienShipItem& ship) {
    float z = std::fmod(ship.transform().eulerAngles().z + 360.0f, 360.0f);
    return z > 180.0f ? z - 360.0f : z;
}

TEST_F(AlienShipTest, EachVisitStartsBeyondOneWallHeadingIn) {
    AlienShipItem& ship = MakeShip();
    game.Step();
    const engine::Vector2 low = Low(), high = High();
    ASSERT_LT(low.x, high.x);
    // The padding is the touch area's size: 30 units across.
    const float p = 30;
    struct Side {
        const char* name;
        float heading;
        bool (*at)(engine::Vector3 at, engine::Vector2 low, engine::Vector2 high, float p);
    };
    // A heading of 0 points up and positive angles turn to the left, so a ship beyond the left
    // wall faces right with -90. Each check pins the coordinate across the wall to the padded line
    // and lets the other lie anywhere along the padded length.
    const Side sides[] = {
        {"left", -90,
         [](engine::Vector3 at, engine::Vector2 lo, engine::Vector2 hi, float pad) {
             return std::abs(at.x - (lo.x - pad)) < 0.01f && at.y >= lo.y - pad && at.y <= hi.y + pad;
         }},
        {"right", 90,
         [](engine::Vector3 at, engine::Vector2 lo, engine::Vector2 hi, float pad) {
             return std::abs(at.x - (hi.x + pad)) < 0.01f && at.y >= lo.y - pad && at.y <= hi.y + pad;
         }},
        {"top", 180,
         [](engine::Vector3 at, engine::Vector2 lo, engine::Vector2 hi, float pad) {
             return std::abs(at.y - (hi.y + pad)) < 0.01f && at.x >= lo.x - pad && at.x <= hi.x + pad;
         }},
        {"bottom", 0,
         [](engine::Vector3 at, engine::Vector2 lo, engine::Vector2 hi, float pad) {
             return std::abs(at.y - (lo.y - pad)) < 0.01f && at.x >= lo.x - pad && at.x <= hi.x + pad;
         }},
    };
    std::set<int> seen;
    // The side changes from visit to visit, so the loop runs until all four have been seen, with
    // 40 visits as the cap. If the sides were equally likely, 40 visits would miss one about 4
    // times in 100,000.
    for (int visit = 0; visit < 40 && seen.size() < 4; ++visit) {
        ship.RestartAlien();
        EXPECT_TRUE(ship.IsRunning());
        EXPECT_TRUE(ship.gameObject().activeSelf());
        const engine::Vector3 at = ship.transform().position();
        int matched = -1;
        for (int s = 0; s < 4; ++s)
            if (sides[s].at(at, low, high, p)) matched = s;
        // The index is used on the table just below, so a position that fits no side has to stop
        // the test here.
        ASSERT_GE(matched, 0) << at.x << ", " << at.y;
        EXPECT_NEAR(Heading(ship), sides[matched].heading, 0.01f) << sides[matched].name;
        seen.insert(matched);
        // Ends the visit without the flight out, so that the next RestartAlien does not find the
        // ship still running.
        ship.ImmediateEnd();
        EXPECT_FALSE(ship.gameObject().activeSelf());
    }
    EXPECT_EQ(seen.size(), 4u) << "every side comes up";
}

TEST_F(AlienShipTest, AVisitWeavesOverTheEnclosureForThirtySecondsThenLeavesAndFades) {
    AlienShipItem& ship = MakeShip();
    game.Step();
    ship.RestartAlien();
    EXPECT_TRUE(flyers->HasItems()) << "the amoebas' chase can see it";
    std::set<int> turns;
    bool cameInside = false;
    // Played one second at a time, 29 seconds stay within the 30 second visit, so the ship must
    // not be leaving at any check. The 1.2 seconds after the loop bring the total to 30.2, just
    // past the limit.
    for (int t = 0; t < 29; ++t) {
        Play(1);
        const engine::Vector3 at = ship.transform().position();
        if (at.x > Low().x && at.x < High().x && at.y > Low().y && at.y < High().y) cameInside = true;
        turns.insert(ship.TorqueTarget() > 0 ? 1 : -1);
        ASSERT_FALSE(ship.IsLeaving()) << t;
    }
    EXPECT_TRUE(cameInside);
    EXPECT_EQ(turns.size(), 2u) << "it turns both ways";
    Play(1.2);
    EXPECT_TRUE(ship.IsLeaving());
    EXPECT_TRUE(ship.IsRunning());
    // Out past the walls it fades for half a second and is gone.
    for (int t = 0; t < 60 && ship.IsRunning(); ++t) Play(0.5);
    // The wait above gives up after 30 seconds of play, so a ship that fails to get out is
    // reported here and does not hang the test.
    EXPECT_FALSE(ship.IsRunning());
    EXPECT_FALSE(ship.gameObject().activeSelf());
    EXPECT_FALSE(flyers->HasItems());
    const engine::Vector3 at = ship.transform().position();
    EXPECT_TRUE(at.x < Low().x || at.x > High().x || at.y < Low().y || at.y > High().y);
}

TEST_F(AlienShipTest, TheFirstTouchGivesTheVisitsOneGiftAndSendsTheShipAway) {
    AlienShipItem& ship = MakeShip();
    game.Step();
    ship.RestartAlien();
    Play(3);
    EXPECT_EQ(ship.GetGiftString(), "") << "nothing before the gift";
    TouchHandler::TouchInfo first = Touch(ship);
    EXPECT_TRUE(ship.HandleTouchDown(first));
    EXPECT_TRUE(ship.HasAwardedThisSession());
    EXPECT_TRUE(ship.IsLeaving());
    // Without a catalogue the gift is coins: the Part's 100 to 500, in tens.
    const int given = ship.GiftCoins();
    EXPECT_GE(given, 100);
    EXPECT_LE(given, 500);
    EXPECT_EQ(given % 10, 0);
    EXPECT_FALSE(ship.GiftWasItem());
    EXPECT_NE(ship.GetGiftString().find("Zuze has given you"), std::string::npos);

    // A second touch, leaving, gives nothing more.
    Play(0.5);
    TouchHandler::TouchInfo second = Touch(ship);
    // The touch is still accepted while the ship leaves, so the return value does not tell whether
    // a gift was given. That is why the coin count is compared as well.
    EXPECT_TRUE(ship.HandleTouchDown(second));
    EXPECT_EQ(ship.GiftCoins(), given);
    for (int t = 0; t < 60 && ship.IsRunning(); ++t) Play(0.5);
    EXPECT_FALSE(ship.IsRunning());

    // The next visit has a gift of its own to give.
    ship.RestartAlien();
    EXPECT_FALSE(ship.HasAwardedThisSession());
    EXPECT_EQ(ship.GetGiftString(), "");
    EXPECT_FALSE(ship.IsLeaving());
}

TEST_F(AlienShipTest, EditModeHidesTheShipAndHoldsItsVisitStill) {
    AlienShipItem& ship = MakeShip();
    game.Step();
    ship.RestartAlien();
    Play(5);
    const float remain = ship.LeaveRemain();
    const engine::Vector3 at = ship.transform().position();
    playground->setEditMode(true);
    // These 40 seconds outlast the 25 or so left of the visit, so a countdown that kept running
    // would have reached zero and sent the ship away.
    Play(40);
    EXPECT_FLOAT_EQ(ship.LeaveRemain(), remain);
    EXPECT_FALSE(ship.IsLeaving());
    EXPECT_FALSE(ship.transform().GetChild(0)->gameObject().activeSelf()) << "its parts are hidden";
    const engine::Vector3 held = ship.transform().position();
    // The ship may coast on a little once its engines cut out, so the check bounds the drift at 20
    // units and does not ask for a dead stop.
    EXPECT_LT(std::hypot(held.x - at.x, held.y - at.y), 20.0f) << "its engines stop";
    playground->setEditMode(false);
    EXPECT_TRUE(ship.transform().GetChild(0)->gameObject().activeSelf());
    Play(2);
    // The countdown goes on from where it was held, here from about 25 to about 23. It is neither
    // set back to 30 nor charged for the time spent in edit mode.
    EXPECT_NEAR(ship.LeaveRemain(), remain - 2, 0.1f);
}

TEST_F(AlienShipTest, AVisitStartedInEditModeStaysHiddenUntilPlayReturns) {
    AlienShipItem& ship = MakeShip();
    game.Step();
    playground->setEditMode(true);
    ship.RestartAlien();
    // The root is switched on for the visit while edit mode hides what hangs below it, so hidden
    // parts do not mean that no visit is under way.
    EXPECT_TRUE(ship.gameObject().activeSelf());
    EXPECT_FALSE(ship.transform().GetChild(0)->gameObject().activeSelf());
    Play(1);
    EXPECT_FLOAT_EQ(ship.LeaveRemain(), 30.0f);
    playground->setEditMode(false);
    EXPECT_TRUE(ship.transform().GetChild(0)->gameObject().activeSelf());
}

TEST_F(AlienShipTest, AmoebasWithoutAnUrgentBehaviourChaseTheShipWhenItComes) {
    AmoebaMaker& free = Amoeba({-20, 0, 0});
    AmoebaMaker& busy = Amoeba({20, 0, 0});
    AlienShipItem& ship = MakeShip();
    game.Step();
    // The two amoebas are set up to differ in one respect: this one is held in a high priority
    // behaviour, while the other has its active behaviours ended and is open to the chase.
    auto& urgent = Get<behaviour_test::EscapeProbe>(busy);
    urgent.highPriority = true;
    RunAlone(Manager(busy), urgent);
    Manager(free).EndActiveBehaviors();
    game.Step();
    ship.RestartAlien();
    game.Step();
    auto* chase = Manager(free).GetActiveBehavior<ChaseFlyingBehavior>();
    ASSERT_NE(chase, nullptr);
    EXPECT_TRUE(chase->IsChasingItem(&ship));
    EXPECT_EQ(Manager(busy).GetActiveBehavior<ChaseFlyingBehavior>(), nullptr);
    EXPECT_TRUE(Manager(busy).IsActiveBehaviorOfType(typeid(behaviour_test::EscapeProbe)));
}

TEST_F(AlienShipTest, LoadParametersTakesAValidSetAndOtherwiseTheTemplatesValues) {
    AlienShipItem& ship = MakeShip();
    AlienParameters visit;
    visit.awardItemProbability = 0.5f;
    visit.awardCoinsAverage = 40;
    visit.awardCoinsMin = 20;
    visit.awardCoinsMax = 60;
    visit.awardCoinsStdDev = 5;
    visit.awardFoodProbability = 0.25f;
    visit.isValid = true;
    ship.LoadParameters(&visit);
    EXPECT_EQ(ship.CurrentParameters().awardCoinsAverage, 40);
    EXPECT_FLOAT_EQ(ship.CurrentParameters().awardFoodProbability, 0.25f);
    AlienParameters broken = visit;
    broken.isValid = false;
    for (const AlienParameters* fallback : std::vector<const AlienParameters*>{&broken, nullptr}) {
        // The valid set is loaded again on each pass so that the fallback has other values to
        // replace. Without this the null pass would start from the template's values left by the
        // broken set, and would succeed even if null changed nothing.
        ship.LoadParameters(&visit);
        ship.LoadParameters(fallback);
        const AlienParameters& p = ship.CurrentParameters();
        EXPECT_FLOAT_EQ(p.awardItemProbability, 0.02f);
        EXPECT_FLOAT_EQ(p.awardFoodProbability, 0.15f);
        EXPECT_EQ(p.awardCoinsAverage, 250);
        EXPECT_FLOAT_EQ(p.awardCoinsStdDev, 100.0f);
        EXPECT_EQ(p.awardCoinsMin, 100);
        EXPECT_EQ(p.awardCoinsMax, 500);
    }
    // The visit's bounds hold for its coins.
    ship.LoadParameters(&visit);
    ship.gameObject().SetActive(true);
    game.Step();
    ship.RestartAlien();
    // The set gives toys a probability of 0.5, yet there is no catalogue to draw from, so the gift
    // is coins and falls within 20 to 60. An item gift would leave the coin count at -1 and fail
    // the lower bound.
    ship.GiveAward();
    EXPECT_GE(ship.GiftCoins(), 20);
    EXPECT_LE(ship.GiftCoins(), 60);
}

TEST_F(AlienShipTest, AToyGiftIsDrawnFromTheCataloguesToysByPrice) {
    // The catalogue is filled and priced before MakeShip, because the award lists are checked
    // straight after that call with no step in between.
    auto& catalogue = master->gameObject().AddComponent<InventoryManager>();
    catalogue.PopulateAvailable(
        "SKU\tMaxPerEnclosure\tBackendTag\tStoreCategory\tCategory\tTitle\tExtraGUIDs\tShowInStore\tStoreIcon"
        "\t"
        "AltTutorialIcon\tDescription\tTutorial\n"
        "item_zork\t\tSTOREITEM\tDigital\tToys\tZork\t\tY\t\t\t\t\n"
        "item_foodapple\t\tSTOREITEM\tDigital\tFood\tApple\t\tY\t\t\t\t\n");
    catalogue.GetInventoryItemBySKU("item_zork")->coinsCost = 200;
    catalogue.GetInventoryItemBySKU("item_foodapple")->coinsCost = 20;
    AlienShipItem& ship = MakeShip();
    // Only the catalogue's SKUs take part, weighted by price; the others are logged.
    ASSERT_EQ(ship.AwardItemsInfo().size(), 1u);
    EXPECT_EQ(ship.AwardItemsInfo()[0].sku, "item_zork");
    EXPECT_FLOAT_EQ(ship.AwardItemsInfo()[0].awardWeight, 200.0f);
    ASSERT_EQ(ship.AwardFoodItemsInfo().size(), 1u);
    EXPECT_TRUE(Logged("Alien award with name item_ball does not exist"));

    AlienParameters toys;
    // A probability of 1 makes the toy certain. With the coin bounds and the average all at 100, a
    // coin gift would read 100 and could not be mistaken for the -1 expected below.
    toys.awardItemProbability = 1;
    toys.awardCoinsMin = toys.awardCoinsMax = toys.awardCoinsAverage = 100;
    toys.isValid = true;
    ship.LoadParameters(&toys);
    ship.gameObject().SetActive(true);
    game.Step();
    ship.RestartAlien();
    ship.GiveAward();
    EXPECT_TRUE(ship.GiftWasItem());
    EXPECT_EQ(ship.GiftSKU(), "item_zork");
    EXPECT_EQ(ship.GiftCoins(), -1);
    // Searching backwards from position 0 tests the start of the text alone. The ending varies,
    // since a toy that found no room adds a note about the inventory.
    EXPECT_EQ(ship.GetGiftString().rfind("Zuze has given you a Zork!", 0), 0u) << ship.GetGiftString();
}

TEST_F(AlienShipTest, ADoubleStartOrAStartBeforeTheWallsAreKnownIsLoggedAndStillRuns) {
    AlienShipItem& ship = MakeShip();
    game.Step();
    ship.RestartAlien();
    ship.RestartAlien();
    EXPECT_TRUE(Logged("RestartAlien called while alien is already running!"));
    EXPECT_TRUE(ship.IsRunning());

    auto& loose = engine::GameObject::Create("Away");
    // This ship hangs under an object away from the enclosure and gets no step before it is used,
    // so it does not know the size of the walls. Leaving too early and starting too early are both
    // logged, and the start still sets it running.
    AlienShipItem& stray = MakeShip(&loose.transform());
    stray.StartLeaving();
    EXPECT_TRUE(Logged("Alien trying to leave before starting to run."));
    stray.RestartAlien();
    EXPECT_TRUE(Logged("Alien started before retrieving enclosure size!"));
    EXPECT_TRUE(stray.IsRunning());
}

TEST_F(AlienShipTest, OutsideAPlaygroundTheShipOnlyLeansItsPilotWithTheSpin) {
    auto& away = engine::GameObject::Create("MiniGame");
    AlienShipItem& ship = MakeShip(&away.transform());
    ship.gameObject().SetActive(true);
    game.Step();
    EXPECT_FALSE(ship.isInPlayground);
    EXPECT_FALSE(ship.IsRunning());
    Play(2);
    EXPECT_FALSE(ship.IsRunning()) << "no visit starts by itself";
    ship.StartPlayerControlled();
    // A spin of 600 degrees a second or more leans the head fully, to 55 degrees.
    for (int i = 0; i < 120; ++i) {
        // The spin is set again before each step so that it cannot die down while the head turns.
        // 900 is above the 600 at which the lean is full, so the result also tests the limit: the
        // head stops at 55.
        ship.rb()->setAngularVelocity(900);
        game.Step();
    }
    engine::Transform* head = ship.alienHead.get();
    ASSERT_NE(head, nullptr);
    float lean = std::fmod(head->localEulerAngles().z + 360.0f, 360.0f);
    if (lean > 180) lean -= 360;
    EXPECT_NEAR(lean, 55.0f, 1.0f);
}

}  // namespace
}  // namespace alien_test
