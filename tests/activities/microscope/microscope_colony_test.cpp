// The colony's inner rules on the real microscope screen template, without the rest of the game:
// records and their read-back fixes, health and meals, swimming strength, the choice of kinds,
// deaths, food, the flagella's push and drag, config strings and the kinds' draws.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "activities/microscope/flagellum.h"
#include "activities/microscope/microbe.h"
#include "activities/microscope/microbe_egg.h"
#include "activities/microscope/microbe_food.h"
#include "activities/microscope/microbe_kinds.h"
#include "activities/microscope/microbe_segment.h"
#include "activities/microscope/microscope_screen.h"
#include "activities/online/account_manager.h"
#include "activities/parental/parental_controls_manager.h"
#include "base/shell/constants/global_layers.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/microscope_files.h"
#include "colony_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine_test/headless_engine.h"

namespace {

// Adds nothing to the fixture but a name of its own for this suite.
class MicroscopeColony : public ColonyFixture {};

TEST_F(MicroscopeColony, AFirstOpeningSavesTheColonyWithAScoreOfZeroAndOneEgg) {
    MicroscopeScreen& screen = OpenColony(guid);
    EXPECT_TRUE(MicroscopeFiles::LoadMicroscopeData(guid).has_value());
    EXPECT_EQ(screen.scoreText->text(), "Score: 0");
    EXPECT_EQ(screen.eggs.size(), 1u);
    ASSERT_EQ(Microbes(screen).size(), 1u);
    Microbe& microbe = *Microbes(screen).front();
    EXPECT_FALSE(microbe.hasHatched());
    // A new egg starts at 0.75. The small tolerance leaves room for health lost during the frames
    // that opened the screen.
    EXPECT_NEAR(microbe.health(), 0.75f, 0.001f);
    EXPECT_FLOAT_EQ(microbe.totalScale, 0.2f);
    // The palette is filled by this call, so it has to come before the search for the body colour
    // below.
    microbe.SetupLightColors();
    EXPECT_EQ(microbe.colors.size(), 19u);
    bool inPalette = false;
    for (const engine::Color& c : microbe.colors) inPalette = inPalette || c == microbe.bodyColor();
    EXPECT_TRUE(inPalette);
}

// By the first check 7 + 1.5 = 8.5 seconds have passed, short of the ten-second wait, so there is
// still one microbe. By the second it is 12 and the next egg has come.
TEST_F(MicroscopeColony, EggsComeAboutEveryTenSecondsUntilSixteen) {
    MicroscopeScreen& screen = OpenColony(guid);
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(7));
    game.Advance(1.5);
    EXPECT_EQ(Microbes(screen).size(), 1u);
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(2));
    game.Advance(1.5);
    EXPECT_EQ(Microbes(screen).size(), 2u);
    // Thirty rounds of more than eleven seconds each offer far more than the fourteen places left,
    // so stopping at 16 is the work of the limit and not of too little time.
    for (int i = 0; i < 30; ++i) {
        game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(11));
        game.Advance(1.1, 0.1f);
    }
    EXPECT_EQ(Microbes(screen).size(), 16u);
}

TEST_F(MicroscopeColony, ReadBackFixesNegativeCountsScoreAndAZeroVisit) {
    MicroscopeData data(guid);
    data.score = -4;
    data.hatchTutorialCount = -2;
    data.colonyHealthTutorialCount = -1;
    data.lastVisitTime = engine::DateTime::MinValue();
    ASSERT_TRUE(MicroscopeFiles::SaveMicroscopeData(data));
    // Saves are queued, so they are written out before the record is read back.
    AmoebaFile::FlushPendingSaves();
    const auto back = MicroscopeFiles::LoadMicroscopeData(guid);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->score, 0);
    EXPECT_EQ(back->hatchTutorialCount, 0);
    EXPECT_EQ(back->colonyHealthTutorialCount, 0);
    EXPECT_NE(back->lastVisitTime, engine::DateTime::MinValue());
}

// A microbe stored with health 1.0 whose last meal and whose colony's last visit were a day ago:
// the day counts once, from the meal, and it opens at 0.5.
TEST_F(MicroscopeColony, TimeAwayIsCountedOnceFromTheLastMeal) {
    const engine::DateTime dayAgo = engine::DateTime::Now().AddDays(-1);
    MicroscopeData colony(guid);
    colony.lastVisitTime = dayAgo;
    ASSERT_TRUE(MicroscopeFiles::SaveMicroscopeData(colony));
    MicrobeData microbe = MicrobeData::New();
    microbe.microbeType = "StandardMicrobe";
    microbe.health = 1.0f;
    microbe.lastFoodTime = dayAgo;
    // Marked as hatched, the record opens as a living microbe and not as an egg.
    microbe.hasHatched = true;
    microbe.growthSpeed = 1;
    microbe.lifeSpan = 1.2f;
    ASSERT_TRUE(MicroscopeFiles::SaveMicroscopeMicrobe(guid, microbe));
    // The screen reads the stored records while it opens, so both must have been written out by
    // then.
    AmoebaFile::FlushPendingSaves();
    MicroscopeScreen& screen = OpenColony(guid);
    Microbe* found = nullptr;
    // The microbe is searched for by its guid, since the colony may hold others beside the stored
    // one.
    for (Microbe* m : Microbes(screen))
        if (m->microbeData->microbeGuid == microbe.microbeGuid) found = m;
    ASSERT_NE(found, nullptr);
    // A day costs 0.5 of health. Counting it once from the meal and again from the colony's visit
    // would leave 0.
    EXPECT_NEAR(found->health(), 0.5f, 0.001f);
}

// Hatched a day after it was laid: the stored health has lost the day and the stored date is the
// hatching, so the day is not counted again when the colony opens next.
TEST_F(MicroscopeColony, ASaveWithoutAMealStampsTheMomentOfItsHealth) {
    MicroscopeScreen& screen = OpenColony(guid);
    Microbe& microbe = *Microbes(screen).front();
    game.AdvanceDeviceClock(engine::TimeSpan::FromDays(1));
    // Popping the egg is what saves the record here; the health is brought up to date first.
    screen.eggs.front()->PopEgg();
    AmoebaFile::FlushPendingSaves();
    const auto stored = MicroscopeFiles::LoadMicroscopeMicrobe(guid, microbe.microbeData->microbeGuid);
    ASSERT_TRUE(stored.has_value());
    // The egg's 0.75 less 0.5 for the day.
    EXPECT_NEAR(stored->health, 0.25f, 0.001f);
    // The health stored belongs to this moment, so the date beside it must be this moment too,
    // although nothing was eaten. With the old date, the next opening would take the same day off
    // again.
    EXPECT_NEAR((engine::DateTime::Now() - stored->lastFoodTime).TotalSeconds(), 0, 1.0);
}

TEST_F(MicroscopeColony, MealsRaiseHealthAndGrowthByTheirRules) {
    MicroscopeScreen& screen = OpenColony(guid);
    Microbe& microbe = *Microbes(screen).front();
    EXPECT_FALSE(microbe.EatFood(nullptr, nullptr)) << "a microbe in its egg cannot eat";
    microbe.BeginBirth();
    // A fixed growth speed makes the results below predictable, as each microbe otherwise brings
    // its own.
    microbe.microbeData->growthSpeed = 1.1f;
    microbe.setHealth(0.75f);
    ASSERT_TRUE(microbe.EatFood(nullptr, nullptr));
    EXPECT_FLOAT_EQ(microbe.growthProgress(), 0.1001f);
    EXPECT_NEAR(microbe.health(), 0.95f, 1e-5f);
    struct Case {
        // A meal gives 0.2 of health, or whatever is left up to the cap of 1.1, and growth follows
        // the health gained. From 1.0 only 0.1 fits, so growth rises by 0.1 * 0.6 * 1.1 = 0.066.
        // At the cap nothing is gained and nothing grows, yet the meal is still eaten.
        float health, growthAdded;
    } cases[] = {{0.85f, 0.2f * 0.59999996f * 1.1f}, {1.0f, 0.1f * 0.59999996f * 1.1f}, {1.1f, 0}};
    for (const Case& c : cases) {
        microbe.setHealth(c.health);
        // Progress adds up from case to case, so each one is measured by its own difference.
        const float before = microbe.growthProgress();
        ASSERT_TRUE(microbe.EatFood(nullptr, nullptr));
        EXPECT_NEAR(microbe.growthProgress() - before, c.growthAdded, 1e-5f) << c.health;
        EXPECT_LE(microbe.health(), 1.1f);
    }
}

TEST_F(MicroscopeColony, SwimmingStrengthFollowsHealthAndGrowth) {
    MicroscopeScreen& screen = OpenColony(guid);
    Microbe& microbe = *Microbes(screen).front();
    struct Case {
        float health, growth, forward, turn;
    } cases[] = {{0.25f, 0.05f, 0.38125f, 0.7625f},
                 {0.5f, 0.1f, 1, 1},
                 {0, 0.5f, 0.1f, 0.2f},
                 {1.1f, 0, 0.325f, 0.65f}};
    for (const Case& c : cases) {
        microbe.setHealth(c.health);
        microbe.setGrowthProgress(c.growth);
        EXPECT_NEAR(microbe.ForwardForceMultiplier(), c.forward, 1e-5f) << c.health << " " << c.growth;
        EXPECT_NEAR(microbe.TurnForceMultiplier(), c.turn, 1e-5f) << c.health << " " << c.growth;
    }
}

TEST_F(MicroscopeColony, TargetsLieInTheCircleAndWithinAnArcOfTheLastOne) {
    MicroscopeScreen& screen = OpenColony(guid);
    Microbe& microbe = *Microbes(screen).front();
    microbe.SetTargetParameters({0, 0}, 120, false);
    // Infinity means that there is no last target, so the first one may lie in any direction.
    microbe.lastTargetAngle = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < 200; ++i) {
        const float previous = microbe.lastTargetAngle;
        microbe.NewTarget(false, true);
        const float d = glm::length(microbe.target());
        // Targets keep away from the centre as well: the nearest allowed is a third of the radius,
        // 120 / 3 = 40.
        EXPECT_GE(d, 40 - 1e-3f);
        EXPECT_LE(d, 120 + 1e-3f);
        if (!std::isinf(previous)) {
            // The difference is taken the short way round the circle: 350 and 10 degrees are 340
            // apart by subtraction, but min(340, 20) gives the true turn of 20.
            float turn = std::fmod(std::abs(microbe.lastTargetAngle - previous), 360.0f);
            turn = std::min(turn, 360 - turn);
            EXPECT_LE(turn, 112.5f + 1e-3f);
        }
    }
}

TEST_F(MicroscopeColony, AKindBelowItsMinimumIsForcedAndAKindAtItsLimitIsSkipped) {
    MicroscopeScreen& screen = OpenColony(guid);
    ASSERT_GE(screen.microbePrefabs.size(), 3u);
    Microbe* wanted = screen.microbePrefabs[1].get();
    wanted->desiredMinimum = 2;
    // GetMicrobePrefab only chooses and makes nothing, so the kind stays below its minimum of 2
    // and has to come up on each call, whatever the chances of the others.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(screen.GetMicrobePrefab(), wanted);
    wanted->desiredMinimum = 0;
    // One microbe of the first kind: with a limit of 1 it is never chosen; with 0 it is unlimited.
    Microbe* first = screen.microbePrefabs[0].get();
    // At least one living microbe of the first kind now exists, and that is enough to reach the
    // limit of 1 set next.
    screen.CreateAndLoadMicrobe(*first, nullptr, engine::Vector2(60, 0));
    first->maxAtOnce = 1;
    std::set<Microbe*> chosen;
    for (int i = 0; i < 200; ++i) chosen.insert(screen.GetMicrobePrefab());
    EXPECT_EQ(chosen.count(first), 0u);
    first->maxAtOnce = 0;
    // The set keeps the earlier choices. Only the first kind was missing from it, so its count
    // turns to 1 as soon as the limit is lifted.
    for (int i = 0; i < 400; ++i) chosen.insert(screen.GetMicrobePrefab());
    EXPECT_EQ(chosen.count(first), 1u);
}

TEST_F(MicroscopeColony, WhenEveryKindIsAtItsLimitNoEggIsMade) {
    MicroscopeScreen& screen = OpenColony(guid);
    float x = -80;
    for (const auto& ref : screen.microbePrefabs) {
        // One microbe of each kind, spread out along a row, brings each of them up to the limit of
        // 1.
        screen.CreateAndLoadMicrobe(*ref, nullptr, engine::Vector2(x, 40));
        x += 40;
        ref->maxAtOnce = 1;
    }
    const size_t before = Microbes(screen).size();
    EXPECT_EQ(screen.GetMicrobePrefab(), nullptr);
    // The wait is declared over, so the lack of a kind to choose is the only thing left that can
    // stop the egg.
    screen.nextEggCreationTime = engine::DateTime::MinValue();
    screen.CreateNewEggIfRequired();
    EXPECT_EQ(Microbes(screen).size(), before);
    EXPECT_EQ(screen.eggs.size(), 1u);
    // The time is moved on although no egg was made, so the colony tries again after the wait and
    // not at every call.
    EXPECT_GT(screen.nextEggCreationTime, engine::DateTime::Now()) << "the ten-second wait still runs";
}

TEST_F(MicroscopeColony, InDangerTheLeastHealthyHatchedMicrobeOldEnoughDies) {
    MicroscopeScreen& screen = OpenColony(guid);
    for (int i = 0; i < 3; ++i) {
        // An egg that is overdue is made by the next call; three rounds bring the colony from one
        // microbe to four.
        screen.nextEggCreationTime = engine::DateTime::MinValue();
        screen.CreateNewEggIfRequired();
    }
    std::vector<Microbe*> all = Microbes(screen);
    ASSERT_EQ(all.size(), 4u);
    for (Microbe* m : all) m->BeginBirth();
    // All four are old enough to die after this. One is made young again below.
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(31));
    all[0]->setHealth(0.2f);
    all[1]->setHealth(0.1f);
    all[2]->setHealth(0.05f);
    all[2]->microbeData->dateOfBirth = engine::DateTime::Now();  // too young
    all[3]->setHealth(0.4f);
    // The third has the lowest health, 0.05, but is too young, so the choice falls on 0.1 before
    // 0.2 and 0.4.
    EXPECT_EQ(screen.ChooseMicrobeToDie(), all[1]);
    // No egg may come during the passes, since a fresh, healthy microbe would raise the colony's
    // health.
    screen.nextEggCreationTime = engine::DateTime::MaxValue();
    int deaths = 0;
    const int passes = 400;
    // One pass does not have to bring a death, so many are allowed, and the loop ends with the
    // first one.
    for (int pass = 0; pass < passes && !all[1]->isDead(); ++pass) {
        // The healths count as just brought up to date, so elapsed time takes nothing off them and
        // their order stays as set above.
        for (Microbe* m : all) m->lastUpdateHealth = engine::DateTime::Now();
        screen.MonitorColonyPass();
        // The four healths average (0.2 + 0.1 + 0.05 + 0.4) / 4 = 0.1875, which keeps the colony
        // below the danger limit of 0.25.
        ASSERT_LT(screen.colonyHealth, 0.25f);
        if (all[1]->isDead()) ++deaths;
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(all[0]->isDead());
    EXPECT_FALSE(all[2]->isDead());
}

TEST_F(MicroscopeColony, WithDeathsDisabledNoneDieAndTheDeadReviveAtOpening) {
    // The setting has to be in force before the colony opens, because the dead record is revived
    // while it is loaded.
    auto& parental = engine::GameObject::Create("Parental").AddComponent<ParentalControlsManager>();
    parental.SetPasscode("123456");
    parental.setParentalControlsEmail("parent@example.com");
    parental.setDisableMicrobeDeaths(true);
    MicrobeData dead = MicrobeData::New();
    dead.microbeType = "StandardMicrobe";
    dead.hasHatched = true;
    dead.isDead = true;
    ASSERT_TRUE(MicroscopeFiles::SaveMicroscopeMicrobe(guid, dead));
    AmoebaFile::FlushPendingSaves();
    MicroscopeScreen& screen = OpenColony(guid);
    for (Microbe* m : Microbes(screen)) {
        EXPECT_FALSE(m->isDead());
        // While deaths are disabled the setter itself ignores a death, so no other path can bring
        // one in through it.
        m->setIsDead(true);
        EXPECT_FALSE(m->isDead());
    }
}

TEST_F(MicroscopeColony, TwentyStoredRecordsMakeSixteenAndDeleteFour) {
    std::vector<engine::Guid> guids;
    for (int i = 0; i < 20; ++i) {
        MicrobeData data = MicrobeData::New();
        data.microbeType = "StandardMicrobe";
        data.hasHatched = true;
        guids.push_back(data.microbeGuid);
        ASSERT_TRUE(MicroscopeFiles::SaveMicroscopeMicrobe(guid, data));
    }
    // All twenty records must be on disk before the opening, or fewer than the limit might be
    // found.
    AmoebaFile::FlushPendingSaves();
    MicroscopeScreen& screen = OpenColony(guid);
    EXPECT_EQ(Microbes(screen).size(), 16u);
    // The second flush lets the deletions reach the disk. The surplus records are really removed
    // there, not just left out of the colony.
    AmoebaFile::FlushPendingSaves();
    EXPECT_EQ(AmoebaFile::LoadAllMicroscopeMicrobes<MicrobeData>(guid).size(), 16u);
}

TEST_F(MicroscopeColony, ATapOnTheRimMakesNoFoodAndTheEleventhShrinksTheOldest) {
    MicroscopeScreen& screen = OpenColony(guid);
    EXPECT_EQ(screen.FeedAt({140, 0}), nullptr);
    EXPECT_EQ(screen.FeedAt({0, -140}), nullptr);
    std::vector<MicrobeFood*> foods;
    // The ten meals run from x = -100 to 80 along y = -60. The outermost lies about 117 from the
    // centre, still inside the rim.
    for (int i = 0; i < 10; ++i) foods.push_back(screen.FeedAt({-100.0f + 20.0f * float(i), -60}));
    for (MicrobeFood* food : foods) ASSERT_NE(food, nullptr);
    ASSERT_NE(screen.FeedAt({0, 60}), nullptr);
    // The eleventh is made at once and the oldest only starts to shrink, so for a moment the list
    // holds eleven.
    EXPECT_EQ(screen.activeMicrobeFood.size(), 11u);
    EXPECT_TRUE(foods[0]->forceScaleOut);
    EXPECT_FALSE(foods[1]->forceScaleOut);
    // Once the shrinking is over the oldest has left the list, which is back at ten.
    game.Advance(1.1);
    EXPECT_FALSE(foods[0]->gameObject().activeSelf()) << "gone within a second";
    EXPECT_EQ(screen.activeMicrobeFood.size(), 10u);
}

TEST_F(MicroscopeColony, TheFarterOfTwoFoodsIsChosenAboutTwoTimesInFive) {
    MicroscopeScreen& screen = OpenColony(guid);
    MicrobeFood* near = screen.FeedAt({10, 0});
    MicrobeFood* far = screen.FeedAt({50, 0});
    screen.FeedAt({-100, -100});
    int farChosen = 0;
    const int draws = 2000;
    for (int i = 0; i < draws; ++i) {
        MicrobeFood* chosen = screen.GetFoodInRange({0, 0, 0}, 80);
        ASSERT_TRUE(chosen == near || chosen == far);
        if (chosen == far) ++farChosen;
    }
    // Over 2000 draws a share of 0.4 has a standard deviation of about 0.011, so 0.05 leaves more
    // than four of them.
    EXPECT_NEAR(double(farChosen) / draws, 0.4, 0.05);
    EXPECT_EQ(screen.GetFoodInRange({0, 0, 0}, 30), near);
    EXPECT_EQ(screen.GetFoodInRange({0, 0, 0}, 10), nullptr) << "exactly at the distance is out of range";
}

TEST_F(MicroscopeColony, FlagellaPushAndDragAlongTheirLength) {
    auto& object = engine::GameObject::Create("Body");
    Flagellum& flagellum = object.AddComponent<Flagellum>();
    FlagellumMotor& motor = object.AddComponent<FlagellumMotor>();
    flagellum.motor = &motor;
    flagellum.startingSegments = 9;
    flagellum.motorFractionAtOneLength = 0.6f;
    flagellum.forwardForceMultiplier = 28000;
    struct Case {
        // The push grows evenly from 0.6 at one segment to the whole at the starting nine: five
        // segments give 0.6 + 0.4 * 4 / 8 = 0.8, that is 22400 of 28000.
        int length;
        float push;
    } cases[] = {{1, 0.6f * 28000}, {5, 0.8f * 28000}, {9, 28000}};
    std::vector<engine::GameObject*> made;
    for (const Case& c : cases) {
        flagellum.segments.clear();
        for (int i = 0; i < c.length; ++i) {
            auto& s = engine::GameObject::Create("Segment");
            s.AddComponent<engine::Rigidbody2D>();
            flagellum.segments.emplace_back(&s.AddComponent<MicrobeSegment>());
        }
        flagellum.UpdateMotorForce();
        EXPECT_NEAR(motor.forwardForceMultiplier, c.push, 0.5f) << c.length;
    }
    // With a full length of one segment there is no range between one and full to spread the push
    // over, so the whole push applies.
    flagellum.startingSegments = 1;
    flagellum.UpdateMotorForce();
    EXPECT_FLOAT_EQ(motor.forwardForceMultiplier, 28000);

    const auto drags = [&](int n) {
        // Shrinking drops segments from the tip. The lengths must be asked for in falling order,
        // since growing the list again would add empty references that the loop below could not
        // read.
        flagellum.segments.resize(size_t(n));
        flagellum.ApplyDrag();
        std::vector<float> out;
        for (const auto& ref : flagellum.segments) out.push_back(ref->rb()->drag());
        return out;
    };
    flagellum.segments.clear();
    for (int i = 0; i < 7; ++i) {
        auto& s = engine::GameObject::Create("Segment");
        s.AddComponent<engine::Rigidbody2D>();
        flagellum.segments.emplace_back(&s.AddComponent<MicrobeSegment>());
    }
    // The drag is counted back from the tip: 25, 20, 15, 10 and 5 for the last five segments and 1
    // for those nearer the body.
    EXPECT_EQ(drags(7), (std::vector<float>{1, 1, 5, 10, 15, 20, 25}));
    // After the cut the third segment is the tip and takes 25 in place of its former 5, so the
    // drag is worked out anew from the current length.
    EXPECT_EQ(drags(3), (std::vector<float>{15, 20, 25}));
}

TEST_F(MicroscopeColony, TheBeatIsATriangleWaveBetweenTheAmplitudes) {
    auto& object = engine::GameObject::Create("Tail");
    FlagellumMotor& motor = object.AddComponent<FlagellumMotor>();
    motor.maxTailAngle = 45;
    motor.targetTailAngle = 45;
    motor.currentTailAngle = 40;
    // 40 + 9 would pass the amplitude, so the angle stops at 45, the surplus of 4 is dropped and
    // the target turns to the other side.
    motor.AdvanceBeat(9);
    EXPECT_FLOAT_EQ(motor.currentTailAngle, 45);
    EXPECT_FLOAT_EQ(motor.targetTailAngle, -45);
    motor.AdvanceBeat(50);
    EXPECT_FLOAT_EQ(motor.currentTailAngle, -5);
    // From -5 a step of 50 would reach -55; it is held at -45 and the target turns back.
    motor.AdvanceBeat(50);
    EXPECT_FLOAT_EQ(motor.currentTailAngle, -45);
    EXPECT_FLOAT_EQ(motor.targetTailAngle, 45);
}

TEST_F(MicroscopeColony, ConfigStringsRoundTripAndBadNumbersFallBack) {
    auto& object = engine::GameObject::Create("Body");
    Flagellum& flagellum = object.AddComponent<Flagellum>();
    flagellum.flagellumConfigKey = "K";
    flagellum.startingSegments = 6;
    flagellum.segmentRadius = 1.2f;
    flagellum.flagellumBaseScale = 1;
    flagellum.maxTailAngle = 45;
    flagellum.tailAngleSpeed = 450;
    flagellum.forwardForceMultiplier = 28000;
    std::string text = "v=1";
    // The entry is added to what the text already holds, with a semicolon in front.
    flagellum.AppendConfigString(text);
    EXPECT_EQ(text, "v=1;K=ss:6,sr:1.2,fb:1,ta:45,ts:450,ff:28000");

    Flagellum& other = engine::GameObject::Create("Other").AddComponent<Flagellum>();
    other.flagellumConfigKey = "K";
    // An entry under another flagellum's key is turned down, so each flagellum picks out its own.
    EXPECT_FALSE(other.ParseConfigString("L", "ss:3"));
    ASSERT_TRUE(other.ParseConfigString("K", "ss:6,sr:1.2,fb:1,ta:45,ts:450,ff:28000"));
    EXPECT_EQ(other.startingSegments, 6);
    EXPECT_FLOAT_EQ(other.segmentRadius, 1.2f);
    EXPECT_FLOAT_EQ(other.forwardForceMultiplier, 28000);
    // A number that does not parse is 0, but a radius or base scale keeps its value.
    ASSERT_TRUE(other.ParseConfigString("K", "ss:x,sr:0,fb:nan,ta:,ts:1e40"));
    EXPECT_EQ(other.startingSegments, 0);
    // "sr:0" parses without trouble and is passed over all the same: zero itself is no usable
    // radius, so the 1.2 read before stays.
    EXPECT_FLOAT_EQ(other.segmentRadius, 1.2f);
    EXPECT_FLOAT_EQ(other.flagellumBaseScale, 1);
    // An empty value counts as a number that does not parse.
    EXPECT_FLOAT_EQ(other.maxTailAngle, 0);

    // Empty pieces are skipped and the later of two equal keys wins. "b=2=3" splits into three
    // parts and is dropped whole, while "c=" is kept with an empty value.
    const auto map = Microbe::DictionaryFromConfigString(";a=1;;b=2=3;a=4;c=", ';', '=');
    EXPECT_EQ(map, (std::map<std::string, std::string>{{"a", "4"}, {"c", ""}}));
}

TEST_F(MicroscopeColony, AStoredShapeComesBackAndAnEmptyOneIsDrawnAnewWithTheSameGuid) {
    MicroscopeScreen& screen = OpenColony(guid);
    Microbe& microbe = *Microbes(screen).front();
    MicrobeData record = *microbe.microbeData;
    record.hasHatched = true;
    ASSERT_FALSE(record.configString.empty());
    Microbe* again = screen.CreateMicrobeFromData(&record, engine::Vector2(0, 0));
    ASSERT_NE(again, nullptr);
    game.Step(1);
    std::string text;
    again->AppendConfigString(text);
    EXPECT_EQ(text, record.configString);
    // Without a stored shape there is nothing to restore, so the kind draws a new one, but the
    // microbe must stay the same individual in the files.
    record.configString.clear();
    record.microbeGuid = engine::Guid::NewGuid();
    Microbe* redrawn = screen.CreateMicrobeFromData(&record, engine::Vector2(30, 0));
    ASSERT_NE(redrawn, nullptr);
    EXPECT_EQ(redrawn->microbeData->microbeGuid, record.microbeGuid);
    // The birth date comes out as MaxValue although the record was marked as hatched.
    EXPECT_EQ(redrawn->microbeData->dateOfBirth, engine::DateTime::MaxValue());
}

TEST_F(MicroscopeColony, KindsDrawTheirTailsFromTheirRanges) {
    MicroscopeScreen& screen = OpenColony(guid);
    std::set<int> mini, longTails;
    // Two hundred draws from at most five lengths make a missing one practically impossible, so
    // the sets below can be compared exactly, with both ends of each range included.
    for (int i = 0; i < 200; ++i) {
        for (const auto& ref : screen.microbePrefabs) {
            if (auto* m = dynamic_cast<MiniMicrobe*>(ref.get()))
                mini.insert(m->tailLengthRange.RandomValueInRange());
            if (auto* l = dynamic_cast<LongMicrobe*>(ref.get()))
                longTails.insert(l->tailLengthRange.RandomValueInRange());
        }
    }
    EXPECT_EQ(mini, (std::set<int>{3, 4}));
    EXPECT_EQ(longTails, (std::set<int>{5, 6, 7, 8, 9}));
}

}  // namespace
