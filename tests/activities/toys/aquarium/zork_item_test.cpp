// The zork: its colour kept in the config string and read the same under any locale, the draws
// that pick its states, its fins' beat, waking by touch, bumps, jerky swimming, its chases of zork
// balls, aquarium fish and its explorer, and a tap that sends the closest amoeba to explore it.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <map>
#include <string>
#include <vector>

#include "activities/toys/aquarium/aquarium/pet_fish.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/playground/item_behaviors.h"
#include "zork_fixture.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using States = ZorkItem::ZorkStates;

// As a steering aim, infinity stands for coasting: the zork has no angle to push towards.
constexpr float inf = std::numeric_limits<float>::infinity();

// Compares each channel with a tolerance of 1e-6; `what` names the case in the failure message, as
// most callers run in a loop.
void ExpectColor(const Color& got, const Color& want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1e-6f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-6f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-6f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-6f) << what;
}

// ---- The config string

TEST(ZorkSettings, OnlyOneBodyPairOfThreeNumbersIsAColour) {
    struct Case {
        const char* text;
        bool read;
        Color color;
    };
    // Any departure from one body pair with three numbers rejects the whole string; nothing is
    // read in part. With decimal commas, 0,5,0,5,1 falls into five numbers and is refused just as
    // four are. Alpha is not in the string and comes out as 1.
    const Case cases[] = {
        {"body=1,0,0", true, {1, 0, 0, 1}},
        {"body=0,0.5,0.5", true, {0, 0.5f, 0.5f, 1}},
        {"body=0.25,1,0.75", true, {0.25f, 1, 0.75f, 1}},
        {"body=1,0,0;x=1", false, {}},  // a second pair
        {"body=1,0", false, {}},        // two components
        {"body=1,0,0,1", false, {}},    // four
        {"colour=1,0,0", false, {}},    // another key
        {"body=0,5,0,5,1", false, {}},  // decimal commas
        {"body=red,0,0", false, {}},
        {"body=", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        const auto color = ZorkItem::ParseSettings(c.text);
        // This is an ASSERT because the next line dereferences the optional, which must hold a
        // value there.
        ASSERT_EQ(color.has_value(), c.read) << c.text;
        if (c.read) ExpectColor(*color, c.color, c.text);
    }
}

TEST(ZorkSettings, TheSixColoursAreWrittenInShortestFormWithAPoint) {
    const char* written[] = {"body=1,0,0",     "body=0,1,0",     "body=0.5,0.5,1",
                             "body=0.5,0.5,0", "body=0,0.5,0.5", "body=0.5,0,0.5"};
    ASSERT_EQ(ZorkItem::colors.size(), 6u);
    // The shortest form writes 1 and 0.5, not 1.0 or 0.50. Alpha is left out of the string, so
    // each table colour has to be opaque for it to survive being written and read back.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(ZorkItem::SettingsString(ZorkItem::colors[i]), written[i]);
        EXPECT_EQ(ZorkItem::colors[i].a, 1.0f);
    }
}

// A locale whose decimal mark is a comma, as a German device's.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(ZorkSettings, ACommaLocaleChangesNeitherTheWritingNorTheReading) {
    // Streams follow the global C++ locale while functions such as strtod and printf follow the C
    // one, so both are switched. The new locale owns the facet and deletes it with its last copy.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Copied into a string at once, because a later setlocale call may overwrite the text behind
    // the returned pointer.
    const std::string cBefore = std::setlocale(LC_NUMERIC, nullptr);
    // Takes the first of these locales that is installed. With none of them the C locale stays as
    // it was, and the C++ one still has the comma.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    // The results are only collected while the comma is in force and are checked after both
    // locales are restored, so a failed ASSERT cannot leave the comma behind for later tests.
    const std::string text = ZorkItem::SettingsString(ZorkItem::colors[4]);
    const auto color = ZorkItem::ParseSettings("body=0.5,0.25,1");
    const auto comma = ZorkItem::ParseSettings("body=0,5,0,25,1");
    std::setlocale(LC_NUMERIC, cBefore.c_str());
    std::locale::global(before);
    EXPECT_EQ(text, "body=0,0.5,0.5");
    ASSERT_TRUE(color.has_value());
    ExpectColor(*color, {0.5f, 0.25f, 1, 1}, "point");
    EXPECT_FALSE(comma.has_value());
}

// ---- State draws

TEST(ZorkStates, TheNextStateFollowsTheDrawFromEachState) {
    struct Case {
        States from;
        float r;
        bool movement;
        States next;
    };
    // The rows stand on both sides of each limit. After any movement a draw below 0.97 sits and
    // the rest sleeps; from sitting, below 0.9 moves and the rest sleeps; from sleep, below 0.85
    // sits and the rest moves. The limit itself belongs to the upper side.
    const Case cases[] = {
        {States::RandomForward, 0.0f, false, States::SitAndRotate},
        {States::RandomForward, 0.969f, false, States::SitAndRotate},
        {States::RandomForward, 0.97f, false, States::Sleep},
        {States::ChaseBall, 0.5f, false, States::SitAndRotate},
        {States::ChaseAmoeba, 0.99f, false, States::Sleep},
        {States::ChaseFish, 0.96f, false, States::SitAndRotate},
        {States::SitAndRotate, 0.89f, true, States::SitAndRotate},
        {States::SitAndRotate, 0.9f, false, States::Sleep},
        {States::Sleep, 0.84f, false, States::SitAndRotate},
        {States::Sleep, 0.85f, true, States::SitAndRotate},
    };
    for (const Case& c : cases) {
        States next = States::SitAndRotate;
        // A true result means that some movement follows, which is drawn separately by
        // RandomMovementState. The state in `next` counts only when the result is false, so it is
        // compared only then.
        EXPECT_EQ(ZorkItem::NextIsMovement(c.from, c.r, next), c.movement) << int(c.from) << " " << c.r;
        if (!c.movement) {
            EXPECT_EQ(next, c.next) << int(c.from) << " " << c.r;
        }
    }
}

TEST(ZorkStates, MovementSharesDependOnWhatThereIsToChase) {
    struct Case {
        bool balls, aquariums, users;
        std::map<States, double> shares;
    };
    // A missing target's share passes on. Without balls the fish get 0.17 + 0.17 = 0.34; without
    // aquariums too, the amoeba gets 0.34 + 0.16 = 0.5. With balls alone nothing takes over the
    // later shares, so swimming forward grows to 0.83.
    const Case cases[] = {
        {true,
         true,
         true,
         {{States::ChaseBall, 0.17},
          {States::ChaseFish, 0.17},
          {States::ChaseAmoeba, 0.16},
          {States::RandomForward, 0.5}}},
        {false,
         true,
         true,
         {{States::ChaseFish, 0.34}, {States::ChaseAmoeba, 0.16}, {States::RandomForward, 0.5}}},
        {false, false, true, {{States::ChaseAmoeba, 0.5}, {States::RandomForward, 0.5}}},
        {true, false, false, {{States::ChaseBall, 0.17}, {States::RandomForward, 0.83}}},
        {false, false, false, {{States::RandomForward, 1.0}}},
    };
    // The draws are the midpoints of 100000 equal slices, not random numbers. The measured shares
    // are therefore the same on every run and close enough for the tolerance of 1e-3.
    constexpr int n = 100000;
    for (const Case& c : cases) {
        std::map<States, double> got;
        for (int i = 0; i < n; ++i)
            got[ZorkItem::RandomMovementState((float(i) + 0.5f) / n, c.balls, c.aquariums, c.users)] +=
                1.0 / n;
        // Catches a state drawn although its target is missing. It stands before the loop because
        // got[state] there would insert an entry for a state that was never drawn.
        EXPECT_EQ(got.size(), c.shares.size()) << c.balls << c.aquariums << c.users;
        for (const auto& [state, share] : c.shares)
            EXPECT_NEAR(got[state], share, 1e-3) << int(state) << " " << c.balls << c.aquariums << c.users;
    }
}

// ---- The zork in the playground

class ZorkItemTest : public zork_test::ZorkTest {
protected:
    // Adds the item behaviours to the templates of the base fixture; the tap test needs them to
    // find an ExploreZorkBehavior running.
    void RegisterTemplates() override {
        zork_test::ZorkTest::RegisterTemplates();
        ItemBehaviors::Register();
    }
    // Returns a callback for MakeZork's `prepare`, which runs before the zork starts, so its very
    // first state is drawn from r as well. Each draw then gives the same r: 0.9 starts a zork
    // asleep, while 0.1 or 0.3 sets it swimming forward when there is nothing to chase.
    static std::function<void(ZorkItem&)> Draws(float r) {
        return [r](ZorkItem& z) { z.drawUnit = [r] { return r; }; };
    }
    // Calls the zork's handler directly: Began is a touch down, any other phase counts as a
    // finished tap.
    static void Touch(ZorkItem& zork, engine::TouchPhase phase) {
        TouchHandler::TouchInfo info(0, Vector2(640, 360), phase, &zork.gameObject(),
                                     TouchHandler::TouchType::PlaygroundItem, nullptr);
        if (phase == engine::TouchPhase::Began)
            zork.HandleTouchDown(info);
        else
            zork.HandleSingleTap(info);
    }
    // A hand-made collision with a single contact, so the normal is exact and the zork need not
    // really hit anything. contactCount has to agree with the one contact filled in.
    static engine::Collision2D Bump(engine::Collider2D& other, Vector2 normal) {
        engine::Collision2D c;
        c.otherColliderRef = &other;
        c.contacts[0].normal = normal;
        c.contactCount = 1;
        return c;
    }
    static std::vector<engine::SpriteRenderer*> FinSprites(ZorkItem& zork) {
        std::vector<engine::SpriteRenderer*> sprites;
        for (const auto& fin : zork.fins)
            sprites.push_back(fin.get()->gameObject().GetComponentInChildren<engine::SpriteRenderer>(true));
        return sprites;
    }
};

TEST_F(ZorkItemTest, ARedStringGivesARedBodyDarkerFinsAtThreeQuartersOpacityAndRedEyelids) {
    const std::string red = "body=1,0,0";
    ZorkItem& zork = MakeZork({}, &red);
    ExpectColor(zork.body.get()->color, {1, 0, 0, 1}, "body");
    ASSERT_EQ(zork.fins.size(), 2u);
    // Each fin channel is three quarters of the body's, so red 1 becomes 0.75, and the opacity is
    // 0.75 as well.
    for (engine::SpriteRenderer* fin : FinSprites(zork)) ExpectColor(fin->color, {0.75f, 0, 0, 0.75f}, "fin");
    ASSERT_EQ(zork.eyes.size(), 1u);
    EXPECT_EQ(zork.masterEye.get(), zork.eyes[0].get());
    ExpectColor(zork.eyes[0].get()->baseEyelidColor, {1, 0, 0, 1}, "eyelid");
    // A readable string must be kept as it is, not replaced by a newly drawn colour.
    EXPECT_EQ(zork.ownedInstance->ConfigString(), red);
}

TEST_F(ZorkItemTest, AMissingOrMalformedStringIsReplacedByAColourOfTheTableShownAtOnce) {
    float x = -20;
    for (const char* config : {"", "body=1,0,0;x=1", "body=1,0", "colour=1,0,0", "body=1;0;0"}) {
        const std::string text = config;
        ZorkItem& zork = MakeZork({x, 20, 0}, &text);
        // Each zork stands 12 units to the right of the one before, as all of them stay in the
        // playground until the test ends.
        x += 12;
        const std::string written = zork.ownedInstance->ConfigString();
        bool fromTable = false;
        // The draw is not fixed here, so any colour of the table will do. The body is compared
        // with the very entry that was written, which shows that the saved and the visible colour
        // come from one draw.
        for (const Color& c : ZorkItem::colors)
            if (written == ZorkItem::SettingsString(c)) {
                fromTable = true;
                ExpectColor(zork.body.get()->color, c, config);
            }
        EXPECT_TRUE(fromTable) << config << " -> " << written;
    }
    // The fifth colour's draw writes the Part's example string.
    const std::string none;
    // The draw scales to an index: 4.5 / 6 times 6 is 4.5, which is cut to 4, the fifth colour.
    // Aiming at the middle of its slot keeps rounding from reaching a neighbour.
    ZorkItem& fifth = MakeZork({0, -20, 0}, &none, Draws(4.5f / 6));
    EXPECT_EQ(fifth.ownedInstance->ConfigString(), "body=0,0.5,0.5");
}

TEST_F(ZorkItemTest, ASleepingZorkShutsItsEyeAndStillsItsFinsAndATouchWakesIt) {
    ZorkItem& zork = MakeZork({}, nullptr, Draws(0.9f));
    ASSERT_EQ(zork.currentState, States::Sleep);
    EXPECT_TRUE(zork.masterEye.get()->IsForceClosed());
    for (const auto& fin : zork.fins) {
        EXPECT_FALSE(fin.get()->isFlapping);
        const engine::Quaternion q = fin.get()->transform().localRotation();
        const engine::Quaternion rest = fin.get()->initialRotation;
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(q, rest)), 1.0f, 1e-5f);
    }
    // There is no step after the touch: state, eye, fins and drag must all have changed by the
    // time the handler returns.
    Touch(zork, engine::TouchPhase::Began);
    EXPECT_EQ(zork.currentState, States::SitAndRotate);
    EXPECT_FALSE(zork.masterEye.get()->IsForceClosed());
    EXPECT_TRUE(zork.IsDragging());
    for (const auto& fin : zork.fins) EXPECT_TRUE(fin.get()->isFlapping);

    // Any other zork only starts a drag.
    ZorkItem& swimmer = MakeZork({20, 0, 0}, nullptr, Draws(0.1f));
    // The precondition matters: had this zork started asleep, the touch would wake it and the
    // check of an unchanged state would mean nothing.
    ASSERT_EQ(swimmer.currentState, States::RandomForward);
    Touch(swimmer, engine::TouchPhase::Began);
    EXPECT_EQ(swimmer.currentState, States::RandomForward);
    EXPECT_TRUE(swimmer.IsDragging());
}

TEST_F(ZorkItemTest, BumpsTurnAForwardSwimmerThreeTimesInFourAndWakeASleeperButNotABallChaser) {
    // The box only lends a real collider to the collisions made below; the zorks are set down away
    // from it.
    engine::GameObject& wall = MakeBox({40, 0, 0}, {2, 20});
    auto& other = *wall.GetComponent<engine::BoxCollider2D>();
    struct Case {
        States state;
        float draw;
        float angle;  // the steering aim after the bump
        States after;
    };
    // The normal points left, away from a wall on the right: 90 degrees anticlockwise from the
    // world's up; a draw below 0.75 turns.
    const Case cases[] = {
        {States::RandomForward, 0.74f, 90, States::RandomForward},
        {States::RandomForward, 0.75f, 5, States::RandomForward},
        {States::ChaseBall, 0.0f, 5, States::ChaseBall},
        {States::SitAndRotate, 0.0f, 5, States::SitAndRotate},
        {States::Sleep, 0.0f, 0, States::SitAndRotate},
    };
    float x = -40;
    for (const Case& c : cases) {
        ZorkItem& zork = MakeZork({x, -30, 0}, nullptr, Draws(0.1f));
        x += 15;
        zork.StartState(c.state);
        // Set only after StartState, so that the case's draw decides the bump and not the way the
        // state begins.
        zork.drawUnit = [&] { return c.draw; };
        // The 5 is a marker: a zork that ignores the bump keeps it, one that turns gets 90 from
        // the contact normal.
        zork.forceTargetAngle = 5;
        zork.OnCollisionEnter2D(Bump(other, Vector2(-1, 0)));
        EXPECT_EQ(zork.currentState, c.after) << int(c.state) << " " << c.draw;
        // For the sleeper only the change of state is checked; waking starts a new state, so the
        // marker says nothing there.
        if (c.state != States::Sleep) {
            EXPECT_NEAR(zork.forceTargetAngle, c.angle, 1e-3f) << int(c.state) << " " << c.draw;
        }
    }
}

TEST_F(ZorkItemTest, JerkySwimmingCoastsEveryOtherIntervalAndPushesToTheNegativeSide) {
    // 0.1: RandomForward, and jerky.
    ZorkItem& zork = MakeZork({}, nullptr, Draws(0.1f));
    // The side of an aim depends on the aim before it, so a known 0 is set before the state is
    // started again.
    zork.forceTargetAngle = 0;
    zork.StartState(States::RandomForward);
    ASSERT_TRUE(zork.jerkyRandomForward);
    // The first entry is the aim chosen by StartState; each NewTargetAngle call adds the next.
    std::vector<float> aims{zork.forceTargetAngle};
    for (int i = 0; i < 5; ++i) {
        zork.NewTargetAngle();
        aims.push_back(zork.forceTargetAngle);
        EXPECT_GE(zork.newTargetAngleRemain, 0.1f);
        EXPECT_LE(zork.newTargetAngleRemain, 0.6f);
    }
    for (size_t i = 0; i < aims.size(); ++i) {
        // Even entries coast and odd ones push, beginning with a coast. The pushes never change
        // sides: infinity is not negative, and as in smooth swimming such an aim is followed by a
        // negative one, here from -20 to 0.
        if (i % 2 == 0) {
            EXPECT_EQ(aims[i], inf) << i;
        } else {
            EXPECT_LE(aims[i], 0) << i;
            EXPECT_GE(aims[i], -20) << i;
        }
    }

    // Coasting pushes nothing; a push drives it forward.
    zork.currentRemain = 100;
    // With 100 on both timers neither the state nor the aim changes by itself, so the aims set by
    // hand last through the steps.
    zork.forceTargetAngle = inf;
    zork.newTargetAngleRemain = 100;
    engine::Rigidbody2D& body = *zork.rb.get();
    // Clears the speed gained from earlier pushes, which would otherwise hide whether coasting
    // adds any.
    body.setVelocity(Vector2(0, 0));
    game.Step(10);
    EXPECT_LT(std::hypot(body.velocity().x, body.velocity().y), 1e-3f);
    // An aim of 0 is straight ahead. The zork has not been turned, so its own up is the world's +y
    // and the movement shows in y.
    zork.forceTargetAngle = 0;
    const Vector3 start = zork.transform().position();
    game.Step(50);
    const Vector3 moved = zork.transform().position() - start;
    EXPECT_GT(moved.y, 3.0f) << "it swims along its up";
}

TEST_F(ZorkItemTest, SmoothSwimmingAlternatesSidesFromZeroOnwards) {
    // 0.3: RandomForward; 0.3 is not below 0.25, so smooth.
    ZorkItem& zork = MakeZork({}, nullptr, Draws(0.3f));
    ASSERT_EQ(zork.currentState, States::RandomForward);
    zork.forceTargetAngle = 0;
    zork.StartState(States::RandomForward);
    ASSERT_FALSE(zork.jerkyRandomForward);
    EXPECT_LE(zork.forceTargetAngle, 0) << "from 0 the first is negative";
    for (int i = 0; i < 4; ++i) {
        const float before = zork.forceTargetAngle;
        zork.NewTargetAngle();
        // Zero counts as the positive side. After -12, say, the next aim lies from 0 to 20, and
        // the one after that is below 0 again.
        EXPECT_EQ(zork.forceTargetAngle >= 0, before < 0);
        EXPECT_LE(std::abs(zork.forceTargetAngle), 20);
        // Smooth intervals run from 0.5 to 1.5, longer than the 0.1 to 0.6 between jerky strokes.
        EXPECT_GE(zork.newTargetAngleRemain, 0.5f);
        EXPECT_LE(zork.newTargetAngleRemain, 1.5f);
    }
}

TEST_F(ZorkItemTest, ABackwardPushIsTurnedToTheNearerSide) {
    ZorkItem& zork = MakeZork({}, nullptr, Draws(0.9f));
    struct Case {
        float zRotation;
        Vector2 in, out;
    };
    // A push with a part against the zork's up is replaced by a full sideways unit vector, not
    // just stripped of that part: (-0.6, -0.8) becomes (-1, 0), not (-0.6, 0). Turned by 90, the
    // up is (-1, 0), so (0.8, 0.6) points backwards and its y picks the side (0, 1).
    const Case cases[] = {
        {0, {0.6f, 0.8f}, {0.6f, 0.8f}},  // ahead: kept
        {0, {1, 0}, {1, 0}},              // square to up: kept
        {0, {-0.6f, -0.8f}, {-1, 0}},     // back and left: left
        {0, {0.6f, -0.8f}, {1, 0}},       // back and right: right
        {0, {0, -1}, {1, 0}},             // straight back: the clockwise side
        {90, {0.8f, 0.6f}, {0, 1}},       // facing left, pushed back and up: up
        {90, {0.8f, -0.6f}, {0, -1}},
    };
    for (const Case& c : cases) {
        zork.transform().setRotation(engine::QuaternionFromEuler(Vector3(0, 0, c.zRotation)));
        const Vector2 out = zork.FixMoveDirection(c.in);
        EXPECT_NEAR(out.x, c.out.x, 1e-4f) << c.zRotation << " " << c.in.x << "," << c.in.y;
        EXPECT_NEAR(out.y, c.out.y, 1e-4f) << c.zRotation << " " << c.in.x << "," << c.in.y;
    }
}

TEST_F(ZorkItemTest, MovementStatesComeFromTheZorkBallsAquariumsAndExplorersThereAre) {
    ZorkItem& zork = MakeZork({0, -40, 0}, nullptr, Draws(0.9f));
    // Goes straight to the choice of movement with a fixed draw, leaving out the draw between
    // moving, sitting and sleeping.
    const auto state = [&](float r) {
        zork.drawUnit = [r] { return r; };
        zork.StartRandomMovementState();
        return zork.currentState;
    };
    // The three draws lie in the shares that balls (below 0.17), fish (below 0.34) and the amoeba
    // (below 0.5) take once all are present. With nothing to chase each of them must fall through
    // to swimming forward.
    EXPECT_EQ(state(0.1f), States::RandomForward);
    EXPECT_EQ(state(0.3f), States::RandomForward);
    EXPECT_EQ(state(0.45f), States::RandomForward);

    // A plain ball is no zork ball.
    MakeBall("item_ball", {30, -40, 0});
    EXPECT_TRUE(zork.zorkBalls.empty());
    EXPECT_EQ(state(0.1f), States::RandomForward);
    BallItem& ball = MakeBall("item_zorkball", {-30, -40, 0});
    ASSERT_EQ(zork.zorkBalls.size(), 1u);
    EXPECT_EQ(state(0.1f), States::ChaseBall);
    EXPECT_EQ(zork.chaseBall.get(), &ball);

    FishAquariumItem& aquarium = MakeAquarium("", {0, 20, 0});
    ASSERT_EQ(zork.aquariumItems.size(), 1u);
    EXPECT_EQ(state(0.3f), States::ChaseFish);
    ASSERT_NE(zork.chaseFish.get(), nullptr);
    EXPECT_EQ(zork.chaseFish.get()->Aquarium(), &aquarium);

    AmoebaMaker& amoeba = MakeAmoebaAt({40, -40, 0});
    EXPECT_EQ(state(0.45f), States::RandomForward) << "nobody explores it yet";
    zork.AddInUse(amoeba);
    EXPECT_EQ(state(0.45f), States::ChaseAmoeba);
    EXPECT_EQ(zork.chaseAmoeba.get(), &amoeba);
    // 0.5 is the first draw past the chases, so even with every target present the zork swims
    // forward.
    EXPECT_EQ(state(0.5f), States::RandomForward);
}

TEST_F(ZorkItemTest, ChasesReachTwoHundredFiftyUnitsAndEndAtTheNextStepWithoutATarget) {
    ZorkItem& zork = MakeZork({0, 0, 0}, nullptr, Draws(0.9f));
    BallItem& far = MakeBall("item_zorkball", {0, 251, 0});
    zork.StartState(States::ChaseBall);
    // The chase begins even when no ball is in reach: the state is entered with an empty target,
    // and it is the following Move that gives it up.
    EXPECT_EQ(zork.chaseBall.get(), nullptr) << "251 units is too far";
    // Move is called directly, so one steering step can be judged without physics shifting the
    // zork or the ball.
    zork.Move(0.02f);
    EXPECT_NE(zork.currentState, States::ChaseBall);

    // At 249 this ball is just within reach, while the one at 251 is still listed and must be
    // passed over.
    BallItem& near = MakeBall("item_zorkball", {0, 249, 0});
    zork.StartState(States::ChaseBall);
    EXPECT_EQ(zork.chaseBall.get(), &near);
    zork.Move(0.02f);
    EXPECT_EQ(zork.currentState, States::ChaseBall);
    // The chased ball leaves the enclosure: forgotten at once, the chase ends at the next step.
    enclosure->NotifyChangeListeners(Enclosure::ChangeListenerType::ItemRemoved, &near);
    EXPECT_EQ(zork.chaseBall.get(), nullptr);
    // The far ball stays listed although it cannot be chased: the distance is tested when a chase
    // starts, not when a ball is added.
    EXPECT_EQ(zork.zorkBalls.size(), 1u);
    EXPECT_EQ(zork.zorkBalls[0].get(), &far);
    zork.Move(0.02f);
    EXPECT_NE(zork.currentState, States::ChaseBall);
}

TEST_F(ZorkItemTest, AnAquariumWithoutFishOrOneRemovedLeavesNothingToChase) {
    ZorkItem& zork = MakeZork({0, -40, 0}, nullptr, Draws(0.9f));
    FishAquariumItem& aquarium = MakeAquarium("", {0, 20, 0});
    zork.StartState(States::ChaseFish);
    ASSERT_NE(zork.chaseFish.get(), nullptr);
    // Removed: the fish is forgotten.
    enclosure->NotifyChangeListeners(Enclosure::ChangeListenerType::ItemRemoved, &aquarium);
    // Losing the aquarium must also drop the fish chosen from it, although that fish itself was
    // not reported as removed.
    EXPECT_EQ(zork.chaseFish.get(), nullptr);
    EXPECT_TRUE(zork.aquariumItems.empty());
    zork.Move(0.02f);
    EXPECT_NE(zork.currentState, States::ChaseFish);

    // Back, but empty: the chase finds no fish and ends at the next step.
    enclosure->NotifyChangeListeners(Enclosure::ChangeListenerType::ItemAdded, &aquarium);
    // Emptied after the aquarium is listed again, so the chase has an aquarium to look in but no
    // fish to find there.
    aquarium.petFish.clear();
    zork.StartState(States::ChaseFish);
    EXPECT_EQ(zork.chaseFish.get(), nullptr);
    zork.Move(0.02f);
    EXPECT_NE(zork.currentState, States::ChaseFish);
}

TEST_F(ZorkItemTest, ASittingZorkTurnsToFaceTheAmoebaExploringIt) {
    ZorkItem& zork = MakeZork({0, 0, 0}, nullptr, Draws(0.9f));
    AmoebaMaker& amoeba = MakeAmoebaAt({35, 0, 0});
    amoeba.amoebaController()->paused = true;
    zork.AddInUse(amoeba);
    zork.StartState(States::SitAndRotate);
    // Long enough that the sitting state does not end during the 200 steps below.
    zork.currentRemain = 100;
    // The angle between the zork's up and the line to the amoeba's head, with its sign dropped, so
    // 0 means facing it from either side.
    const auto off = [&] {
        const Vector3 to =
            amoeba.amoebaController()->head.get()->transform().position() - zork.transform().position();
        return std::abs(ZorkItem::SignedAngle(zork.Up(), Vector2(to.x, to.y)));
    };
    // The amoeba is straight to the right of a zork facing up, hence 90; the margin of 10 allows
    // for a head that is off the body's middle.
    EXPECT_NEAR(off(), 90, 10);
    game.Step(200);
    EXPECT_LT(off(), 15);
}

TEST_F(ZorkItemTest, ATapSendsTheClosestAmoebaToExploreTheZork) {
    ZorkItem& zork = MakeZork({0, 0, 0}, nullptr, Draws(0.9f));
    AmoebaMaker& near = MakeAmoebaAt({20, 0, 0});
    MakeAmoebaAt({-45, 30, 0});
    game.Step(2);
    // Ended makes the helper call HandleSingleTap. The near amoeba is 20 units away and the other
    // about 54.
    Touch(zork, engine::TouchPhase::Ended);
    game.Step(2);
    auto* explore = near.behaviorManager()->GetActiveBehavior<ExploreZorkBehavior>();
    ASSERT_NE(explore, nullptr);
    EXPECT_EQ(explore->targetItem.get(), &zork);
    // The test never calls AddInUse itself here, so the entry must come from the behaviour that
    // the tap started.
    EXPECT_TRUE(zork.IsInUseByAmoeba(near));
    // An amoeba that already explores it may not start again.
    EXPECT_FALSE(zork.ActivateBehavior(near, true));
}

// ---- Fins

TEST_F(ZorkItemTest, TheFinSwingsToSeventyEachWayAndBeatsInTwoHundredEightyOverTwelveHundredSeconds) {
    // The fin stands alone and the game is not stepped, so the time it flaps is exactly what the
    // test passes in.
    auto& object = engine::GameObject::Create("Fin");
    ZorkFin& fin = object.AddComponent<ZorkFin>();
    struct Step {
        float dt, angle, direction;
    };
    // 1200 degrees a second: 60 ms is 72 degrees.
    const Step steps[] = {
        {0.05f, 60, 1},        // up to 60
        {0.0166667f, 60, -1},  // 80 reflected to 60, now down
        {0.1f, -60, -1},       // down 120
        {0.025f, -50, 1},      // -90 reflected to -50
    };
    for (const Step& s : steps) {
        // What goes past 70 is folded back and the direction flips. From 60, the 20 degrees of the
        // second step reach 80, 10 too far, which gives 70 - 10 = 60. From -60, 30 more reach -90,
        // which gives -50 on the way up.
        fin.Flap(s.dt);
        EXPECT_NEAR(fin.flapFinAngle, s.angle, 1e-2f);
        EXPECT_EQ(fin.flapFinAngleDirection, s.direction);
    }
    ZorkFin& fresh = engine::GameObject::Create("Fin").AddComponent<ZorkFin>();
    // A whole beat is 70 up, 140 down and 70 up, 280 degrees in all. In 28 steps of 10 degrees the
    // fin must be back at 0 and rising, just as it started.
    for (int i = 0; i < 28; ++i) fresh.Flap(280.0f / 1200.0f / 28);
    EXPECT_NEAR(fresh.flapFinAngle, 0, 1e-2f);
    EXPECT_EQ(fresh.flapFinAngleDirection, 1);
}

}  // namespace
