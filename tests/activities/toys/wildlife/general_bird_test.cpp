// The birds: the nest's bird taking off, sitting and coming home, its dives at insects, the turn
// the shorter way, the stray bird that never lands and hides while away; the wings, the height
// and the shading; the head that grabs and eats an insect only in a dive, and its chirps.

#include "activities/toys/wildlife/general_bird_item.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include <glm/glm.hpp>

#include "activities/toys/wildlife/general_bird_head.h"
#include "engine/render/light.h"
#include "wildlife_fixture.h"

namespace wildlife_test {
namespace {

using engine::Vector2;
using engine::Vector3;
using State = GeneralBirdItem::BirdState;
using Wing = GeneralBirdItem::WingState;

// The helpers set up a bird, and the tests mostly force its state with StartState and read the
// state back, so few of them wait for the bird to choose a plan by itself.
class BirdTest : public WildlifeTest {
protected:
    // The nest is handed over before the single step, so whatever the bird decides in that step is
    // decided with its nest known. Without a nest the setter is not called at all.
    GeneralBirdItem& Bird(const char* templateName = GeneralBirdItem::TemplateName,
                          BirdNestItem* nest = nullptr) {
        GeneralBirdItem& bird = Make<GeneralBirdItem>(templateName);
        if (nest) bird.SetBirdNest(nest);
        game.Step();
        return bird;
    }
    // The bird at `at`, heading along the angle (degrees, 0 up, positive to the left).
    static void Place(GeneralBirdItem& bird, Vector3 at, float heading) {
        // The bird keeps its own z, so the z of `at` is ignored and a placed bird stays at the
        // depth it had.
        bird.transform().setPosition(Vector3(at.x, at.y, bird.transform().position().z));
        bird.transform().setRotation(engine::QuaternionAngleAxis(heading, Vector3(0, 0, 1)));
    }
};

TEST_F(BirdTest, ANestTapMakesASittingBirdTakeOffAndLeavesAHuntingOneAlone) {
    BirdNestItem& nest = Nest(Vector3(0, 0, 0));
    GeneralBirdItem& bird = Bird(GeneralBirdItem::TemplateName, &nest);
    bird.StartState(State::SittingOnNest);
    game.Step();
    bird.NestTapped();
    EXPECT_EQ(bird.CurrentState(), State::TakeOff);

    InsectItem& insect = Insect(Vector3(60, 40, 0));
    // No step runs between setting the target and the tap, so the state compared below can only
    // have been changed by the tap itself.
    bird.StartState(State::Flying);
    bird.Head()->setTargetInsect(&insect);
    bird.NestTapped();
    EXPECT_EQ(bird.CurrentState(), State::Flying);
}

TEST_F(BirdTest, DraggingTheNestMoreThanFiveUnitsEndsSitting) {
    BirdNestItem& nest = Nest(Vector3(10, 10, 0));
    GeneralBirdItem& bird = Bird(GeneralBirdItem::TemplateName, &nest);
    // The two moves straddle the limit of five units. Each round first puts the nest back at (10,
    // 10), so both distances are measured from the same spot.
    for (float moved : {4.5f, 5.5f}) {
        nest.transform().setPosition(Vector3(10, 10, 0));
        bird.StartState(State::SittingOnNest);
        // With at least 45 seconds of sitting left, the few steps below cannot end it by time,
        // which leaves the moved nest as the cause of a take-off.
        ASSERT_GE(bird.CurrentRemain(), 45.0f);
        // One step with the nest at rest comes before the move, so the nest shifts under a bird
        // that is already sitting.
        game.Step();
        nest.transform().setPosition(Vector3(10 + moved, 10, 0));
        game.Step();
        EXPECT_EQ(bird.CurrentState(), moved > 5 ? State::TakeOff : State::SittingOnNest) << moved;
    }
}

TEST_F(BirdTest, PassingOverTheNestTurnsAwayForTwoToThreeSecondsAndBack) {
    BirdNestItem& nest = Nest(Vector3(0, 0, 0));
    GeneralBirdItem& bird = Bird(GeneralBirdItem::TemplateName, &nest);
    // Just past the nest, heading on away from it.
    Place(bird, Vector3(0, 20, 0), 0);
    game.Step();
    // The step before this may have moved or turned the bird, so it is placed again to start
    // GoToNest from exactly 20 units past the nest.
    Place(bird, Vector3(0, 20, 0), 0);
    bird.StartState(State::GoToNest);
    game.Step();
    ASSERT_EQ(bird.CurrentState(), State::FlyAwayFromNest);
    // The step that started the turn away may already have used some of its time, hence the slack
    // at the lower end only.
    EXPECT_GE(bird.CurrentRemain(), 2.0f - 0.05f);
    EXPECT_LE(bird.CurrentRemain(), 3.0f);
    bool back = false;
    // 160 frames of 0.02 seconds make 3.2 seconds, just more than the longest turn away of 3
    // seconds. LandOnNest counts as well, since it is also part of coming home.
    for (int frame = 0; frame < 160 && !back; ++frame) {
        game.Step(1, 0.02f);
        back = bird.CurrentState() == State::GoToNest || bird.CurrentState() == State::LandOnNest;
    }
    EXPECT_TRUE(back);
}

TEST_F(BirdTest, ADiveNeedsTheInsectAheadAndThirtyToSeventyAway) {
    GeneralBirdItem& bird = Bird();
    InsectItem& insect = Insect(Vector3(0, 0, 0));
    struct Case {
        float distance, angle;
        bool dives;
    };
    // The cases sit in pairs on both sides of each limit: 19 and 21 degrees to either side, 29 and
    // 31 units, 69 and 71 units. The exact limits are left untested.
    const Case cases[] = {{50, 0, true}, {50, 19, true}, {50, -19, true}, {50, 21, false}, {50, -21, false},
                          {31, 0, true}, {29, 0, false}, {69, 0, true},   {71, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " at " << c.angle);
        Place(bird, Vector3(0, 0, 0), 0);
        bird.StartState(State::Flying);
        game.Step();
        // Distance and angle are taken from the beak's point on the ground and not from the bird's
        // position, and only after the step, because that step can move the bird.
        const Vector3 from = bird.GroundBeakPos();
        const float a = glm::radians(c.angle);
        // Positive angles lie to the left, as with headings: 50 units at 19 degrees give an offset
        // of about (-16.3, 47.3).
        const Vector3 at = from + Vector3(-std::sin(a), std::cos(a), 0) * c.distance;
        insect.transform().setPosition(Vector3(at.x, at.y, insect.transform().position().z));
        bird.Head()->setTargetInsect(&insect);
        // Flying is started once more because the step above may have changed the state. The
        // direction update is then called directly, so the bird has not moved since the insect was
        // placed.
        bird.StartState(State::Flying);
        bird.UpdateDirectionToTarget();
        EXPECT_EQ(bird.CurrentState() == State::DivingForInsect, c.dives);
    }
}

TEST_F(BirdTest, TurningTakesTheShorterWayAcrossTheHalfTurn) {
    struct Case {
        float rotation, target, turn;
    };
    // From -170 to 170 the plain difference is 340, and taking off a full turn leaves -20. From
    // -90 to 89 it is 179, still under half a turn, so it stays as it is.
    for (const Case& c : {Case{-170, 170, -20}, Case{170, -170, 20}, Case{10, 50, 40}, Case{50, 10, -40},
                          Case{-90, 89, 179}}) {
        EXPECT_FLOAT_EQ(GeneralBirdItem::TurnDelta(c.rotation, c.target), c.turn)
            << c.rotation << " " << c.target;
    }
}

TEST_F(BirdTest, AStrayBirdNeverLandsHidesWhilePausedAndStaysAwayOnceANestComes) {
    GeneralBirdItem& bird = Bird(GeneralBirdItem::StrayTemplateName);
    EXPECT_GE(bird.FlyWithoutNestRemain(), 30.0f - 0.05f);
    EXPECT_LE(bird.FlyWithoutNestRemain(), 45.0f);
    bird.BeginLandOnNest(false);
    EXPECT_NE(bird.CurrentState(), State::GoToNest);
    bird.StartState(State::ExitAndPause);
    // The flight out gets at most 1500 frames, or 30 seconds. The assertion after the loop tells a
    // bird that arrived from one that ran out of time.
    for (int frame = 0; frame < 1500 && bird.CurrentState() != State::Pause; ++frame) game.Step(1, 0.02f);
    ASSERT_EQ(bird.CurrentState(), State::Pause);
    EXPECT_TRUE(bird.IsHidden());
    EXPECT_GE(bird.CurrentRemain(), 240.0f - 0.1f);
    // A bird that is away must not be found by the flyers' lookup, even though its object still
    // exists.
    EXPECT_EQ(flyers->GetSingleFlyingItem<GeneralBirdItem>(), nullptr);
    // A nest added meanwhile keeps it away when its pause is over.
    BirdNestItem& nest = Nest(Vector3(0, 0, 0));
    bird.EnclosureChanged(GeneralBirdItem::ChangeType::ItemAdded, &nest);
    // Cutting the rest to 0.01 seconds lets the next 0.02 second step end a pause that would
    // otherwise last some 240 seconds.
    bird.SetCurrentRemain(0.01f);
    game.Step(2, 0.02f);
    EXPECT_EQ(bird.CurrentState(), State::Pause);
    EXPECT_TRUE(bird.IsHidden());
    // The old pause was all but over, so a rest of 239 seconds or more proves that a new one was
    // started.
    EXPECT_GE(bird.CurrentRemain(), 239.0f);
}

TEST_F(BirdTest, WithoutALightTheColoursStayAndWithOneTheyAreShaded) {
    GeneralBirdItem& plain = Bird();
    auto sprites = plain.gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true);
    std::vector<engine::Color> before;
    for (auto* sprite : sprites) before.push_back(sprite->color);
    Play(1);
    for (size_t i = 0; i < sprites.size(); ++i) EXPECT_EQ(sprites[i]->color, before[i]);

    // The light is made before the second bird, so it is already there when that bird takes its
    // first step.
    auto& lamp = engine::GameObject::Create("Light", &playground->transform());
    lamp.AddComponent<engine::Light>();
    GeneralBirdItem& shaded = Bird();
    Play(0.5);
    for (auto* sprite : shaded.bird->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        // Equal red and green show that the shade brings no tint between these two; blue is not
        // compared.
        EXPECT_EQ(sprite->color.r, sprite->color.g);
        EXPECT_GE(sprite->color.r, 0.7f);
        EXPECT_LE(sprite->color.r, 1.0f);
    }
}

TEST_F(BirdTest, AfterAGlideAFullDownAndUpStrokeComeBeforeTheNext) {
    // Without a nest or insects it only flies, for 30 seconds at least.
    GeneralBirdItem& bird = Bird(GeneralBirdItem::StrayTemplateName);
    std::vector<Wing> seen;
    int glides = 0;
    // 1450 frames are 29 seconds, which stays below the shortest flight of 30, so the state must
    // be Flying in every one of them.
    for (int frame = 0; frame < 1450; ++frame) {
        game.Step(1, 0.02f);
        ASSERT_EQ(bird.CurrentState(), State::Flying);
        // Only changes are recorded, so a pose held over many frames takes up one entry.
        if (seen.empty() || seen.back() != bird.CurrentWingState()) seen.push_back(bird.CurrentWingState());
    }
    for (size_t i = 0; i < seen.size(); ++i) {
        if (seen[i] != Wing::FlapGlide) continue;
        ++glides;
        std::set<Wing> between;
        size_t j = i + 1;
        for (; j < seen.size() && seen[j] != Wing::FlapGlide; ++j) between.insert(seen[j]);
        // A glide with no later glide is skipped, because the end of the run may have cut its
        // strokes short.
        if (j == seen.size()) break;
        for (Wing w : {Wing::FlapDown, Wing::FlapDownStill, Wing::FlapUp, Wing::FlapUpStill})
            EXPECT_TRUE(between.count(w)) << i << " " << int(w);
    }
    // Two glides are the least that give one complete span between them; with fewer, the stroke
    // check above would never have run.
    EXPECT_GE(glides, 2);
}

TEST_F(BirdTest, TheGroundBeakPointLiesUnderTheBeakAtDiveHeightAndOffsetAtCruise) {
    GeneralBirdItem& bird = Bird();
    for (float height : {0.2f, 1.0f}) {
        bird.SetHeight(height);
        game.Step();
        const Vector3 beak = bird.Head()->BeakCentre();
        // The offset grows from the dive height of 0.2: there it is zero, and at height 1.0 it is
        // 0.8 of shadowOffset.
        const Vector3 offset = bird.shadowOffset * (height - 0.2f);
        EXPECT_NEAR(bird.GroundBeakPos().x, beak.x + offset.x, 1e-3f) << height;
        EXPECT_NEAR(bird.GroundBeakPos().y, beak.y + offset.y, 1e-3f) << height;
    }
    // With a shadowOffset near zero the loop above would pass even if height were ignored, so the
    // offset must be of a real size.
    EXPECT_GT(glm::length(Vector2(bird.shadowOffset.x, bird.shadowOffset.y)), 1.0f);
}

TEST_F(BirdTest, ADivingBirdHoldsItsWingsAndGrabsOnlyInTheDive) {
    GeneralBirdItem& bird = Bird();
    Place(bird, Vector3(0, 0, 0), 0);
    game.Step();
    InsectItem& insect = Insect(bird.Head()->BeakCentre());
    GeneralBirdHead& head = *bird.Head();
    head.setTargetInsect(&insect);
    // The bird moves with each step, so the insect has to be put back under the beak before the
    // next one. It keeps its own z.
    auto holdAtBeak = [&] {
        const Vector3 at = head.BeakCentre();
        insect.transform().setPosition(Vector3(at.x, at.y, insect.transform().position().z));
    };
    bird.StartState(State::Flying);
    for (int frame = 0; frame < 10; ++frame) {
        holdAtBeak();
        game.Step(1, 0.02f);
    }
    EXPECT_FALSE(head.IsEatingInsect());

    bird.StartState(State::DivingForInsect);
    // The pose is noted as the dive begins, and up to 40 frames later it must be the same, with
    // flap and yaw at fixed angles.
    const Wing wing = bird.CurrentWingState();
    holdAtBeak();
    game.Step(1, 0.02f);
    ASSERT_TRUE(head.IsEatingInsect());
    for (int frame = 0; frame < 40 && bird.CurrentState() == State::DivingForInsect; ++frame)
        game.Step(1, 0.02f);
    EXPECT_EQ(bird.CurrentWingState(), wing);
    EXPECT_FLOAT_EQ(bird.CurrentWingFlapAngle(), -20.0f);
    EXPECT_FLOAT_EQ(bird.CurrentWingYawAngle(), 35.0f);
    // Eaten piece by piece, the insect goes back to its pool.
    for (int frame = 0; frame < 600 && head.targetInsect(); ++frame) game.Step(1, 0.02f);
    EXPECT_EQ(head.targetInsect(), nullptr);
    EXPECT_FALSE(insect.gameObject().activeInHierarchy());
    EXPECT_EQ(coins->NumberOfActiveItems<MpomopoplInsectItem>(false), 0);
}

TEST_F(BirdTest, ChirpsComeInGroupsOfOneToThreeAndStopWhileSitting) {
    GeneralBirdItem& bird = Bird();
    GeneralBirdHead& head = *bird.Head();
    std::set<int> groupSizes;
    int group = 1;
    for (int call = 0; call < 400; ++call) {
        // This is read before the call, because the call draws the next gap and may change the
        // count.
        const bool rapid = head.RapidAudioCount() > 0;
        head.CalculateNextAudioClip();
        const float gap = head.TimeUntilNextAudio();
        if (rapid) {
            EXPECT_GE(gap, 0.55f);
            EXPECT_LE(gap, 0.7f);
            ++group;
        } else {
            EXPECT_GE(gap, 5.0f);
            EXPECT_LE(gap, 20.0f);
            // A long gap closes a group: gaps of 0.6, 0.65 and 12 seconds make a group of three.
            // The first call is left out, as no group has been counted before it.
            if (call > 0) groupSizes.insert(group);
            group = 1;
        }
    }
    EXPECT_EQ(groupSizes, (std::set<int>{1, 2, 3}));

    BirdNestItem& nest = Nest(Vector3(0, 0, 0));
    bird.SetBirdNest(&nest);
    bird.StartState(State::SittingOnNest);
    // With 1000 seconds of sitting left, the bird cannot take off during the 30 seconds below.
    // Those exceed the longest gap of 20 seconds, so a bird free to chirp would have done so.
    bird.SetCurrentRemain(1000);
    const int before = head.ChirpsPlayed();
    Play(30);
    EXPECT_EQ(head.ChirpsPlayed(), before);
    bird.StartState(State::Flying);
    Play(45);
    EXPECT_GT(head.ChirpsPlayed(), before);
}

TEST_F(BirdTest, ANestBirdFliesInFromTheBorderAndSitsInItsNest) {
    BirdNestItem& nest = Nest(Vector3(0, 0, 0));
    GeneralBirdItem& bird = Bird(GeneralBirdItem::TemplateName, &nest);
    EXPECT_TRUE(bird.IsWithinExitLimits());
    bool sat = false;
    // The whole way in and the landing get at most 3000 frames, or 60 seconds.
    for (int frame = 0; frame < 3000 && !sat; ++frame) {
        game.Step(1, 0.02f);
        sat = bird.CurrentState() == State::SittingOnNest;
    }
    EXPECT_TRUE(sat);
    Play(2);
    // The distance is taken from the `bird` part and not from the item's root, and in two
    // dimensions, so depth does not count.
    EXPECT_LT(glm::length(Vector2(bird.bird->position()) - Vector2(nest.transform().position())), 6.0f);
}

}  // namespace
}  // namespace wildlife_test
