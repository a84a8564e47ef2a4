// The playground's insects: their pauses and dashes, the squash by a touch, the shrink back into
// the pool, the amoebas they startle and chase, and the birds' hold and eating.

#include <gtest/gtest.h>

#include <cmath>

#include "insect_fixture.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace insect_test {
namespace {

using State = InsectItem::InsectState;

// Play() advances in steps of 0.02 s, so the timer is followed in three parts: 0.5 s for the
// splatter to grow, 1.3 s more to stay short of the 2 seconds, then a bounded wait for the shrink
// and the return to the pool.
TEST_F(InsectTest, ATouchSquashesOnceWithASplatterAndTheInsectShrinksBackIntoItsPoolTwoSecondsLater) {
    InsectItem& insect = Insect({30, 30, 0});
    ASSERT_EQ(Active(), 1);
    ASSERT_FALSE(insect.IsDead());
    TouchHandler::TouchInfo touch = Touch(insect);
    insect.HandleTouchDown(touch);
    EXPECT_EQ(insect.CurrentState(), State::Squashed);
    EXPECT_TRUE(insect.IsDead());
    ASSERT_NE(insect.squashSprite.get(), nullptr);
    EXPECT_TRUE(insect.squashSprite->enabled());
    // The insect was placed at z 0, so it is the squash that moves it to 1.
    EXPECT_FLOAT_EQ(insect.transform().position().z, 1.0f);
    for (const auto& antenna : insect.Antennae()) EXPECT_FALSE(antenna->enabled());
    // The splatter grows back to its size; a second touch leaves it and the state as they are.
    Play(0.5);
    // These are copies taken once the growth is over. A second squash that started the splatter
    // again would show as a different scale or angle.
    const engine::Vector3 grown = insect.squashSprite->transform().localScale();
    const engine::Vector3 turned = insect.squashSprite->transform().localEulerAngles();
    const float remain = insect.CurrentRemain();
    TouchHandler::TouchInfo again = Touch(insect);
    insect.HandleTouchDown(again);
    EXPECT_EQ(insect.squashSprite->transform().localScale(), grown);
    EXPECT_EQ(insect.squashSprite->transform().localEulerAngles(), turned);
    // No frame runs between the two readings, so the remaining time could differ here only if the
    // second touch had set the timer anew.
    EXPECT_FLOAT_EQ(insect.CurrentRemain(), remain);
    // 2 seconds after the squash it shrinks away and goes back to its pool.
    Play(1.3);
    // 0.5 + 1.3 = 1.8 seconds have gone by, so the insect must still be out of its pool.
    EXPECT_EQ(Active(), 1);
    ASSERT_TRUE(RunUntil([&] { return Active() == 0; }, 120));
    EXPECT_FALSE(insect.gameObject().activeInHierarchy());
}

TEST_F(InsectTest, AnInsectPausesTurnsAndDashesInShortSteps) {
    InsectItem& insect = Insect({0, 0, 0});
    bool moved = false, rotated = false;
    float longestDash = 0, dash = 0;
    // 600 frames at 60 a second are ten seconds, long enough for several rounds of pause, turn and
    // dash.
    for (int frame = 0; frame < 600; ++frame) {
        game.Step();
        if (insect.CurrentState() == State::Rotating) rotated = true;
        if (insect.CurrentState() == State::Moving) {
            moved = true;
            // Adds up consecutive frames of one dash. A frame in any other state sets the sum back
            // to 0, so separate dashes are not added together.
            dash += 1.0f / 60.0f;
            longestDash = std::max(longestDash, dash);
        } else {
            dash = 0;
        }
    }
    EXPECT_TRUE(rotated);
    EXPECT_TRUE(moved);
    // Two frames of 1/60 s are allowed on top of the 0.55 s, about 0.583 s in all, because the
    // test sees the state only once per frame.
    EXPECT_LE(longestDash, 0.55f + 1.0f / 30.0f);
}

TEST_F(InsectTest, HeldStillByABirdTheInsectKeepsTurningButNeverDashes) {
    InsectItem& insect = Insect({0, 0, 0});
    insect.doNotStartMoving = true;
    bool rotated = false;
    for (int frame = 0; frame < 600; ++frame) {
        game.Step();
        ASSERT_NE(insect.CurrentState(), State::Moving) << "frame " << frame;
        if (insect.CurrentState() == State::Rotating) rotated = true;
    }
    // Without this check an insect that had stopped altogether would pass as well.
    EXPECT_TRUE(rotated);
}

TEST_F(InsectTest, ACollisionDuringADashEndsIt) {
    InsectItem& insect = Insect({0, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return insect.IsMoving(); }, 600));
    // The handler is called by hand with an empty collision, so no wall has to be reached, and the
    // state is read before another frame can start something new.
    insect.OnCollisionEnter2D(engine::Collision2D{});
    EXPECT_EQ(insect.CurrentState(), State::Sitting);
}

TEST_F(InsectTest, AnInsectWithoutChirpsNeverChirps) {
    InsectItem& insect = Insect({0, 0, 0});
    insect.chirpAudio.clear();
    // With equal ends the separation is 0.1 s, so the 300 frames (5 s) would hold dozens of chirps
    // if the missing clips did not prevent them. Regenerate() follows both changes so that the
    // insect starts over with them in place.
    insect.chirpTimeSeparation = {0.1f, 0.1f};
    insect.Regenerate();
    for (int frame = 0; frame < 300; ++frame) {
        game.Step();
        ASSERT_LE(insect.ChirpRemain(), 0.0f);
        ASSERT_FLOAT_EQ(insect.ShakeWingsDeltaAngle(), 0.0f);
    }
}

TEST_F(InsectTest, NearAnAmoebaTheInsectChasesItPausingOneFrameBetweenDashes) {
    AmoebaMaker& amoeba = Amoeba({0, 0, 0});
    game.Step(5);
    // At 25 units the insect stands within the 40 at which it startles an amoeba.
    InsectItem& insect = Insect({25, 0, 0});
    // The next pause startles the amoeba and starts the chase.
    ASSERT_TRUE(RunUntil([&] { return insect.ChasingAmoeba() != nullptr; }, 600));
    EXPECT_EQ(insect.ChasingAmoeba(), &amoeba);
    // A chase is given 10 to 20 seconds. The half second below the minimum leaves room for time
    // already counted down when the wait above notices the chase.
    EXPECT_GE(insect.ChaseAmoebaRemain(), 10.0f - 0.5f);
    EXPECT_LE(insect.ChaseAmoebaRemain(), 20.0f);
    // Every pause of the chase is one frame long.
    int sitting = 0, longestSit = 0;
    // The loop stops with the chase, since the pauses after it may again be longer than one frame.
    for (int frame = 0; frame < 180 && insect.ChasingAmoeba(); ++frame) {
        game.Step();
        sitting = insect.CurrentState() == State::Sitting ? sitting + 1 : 0;
        longestSit = std::max(longestSit, sitting);
    }
    EXPECT_LE(longestSit, 1);
}

// Two amoebas within 40 units: the first registered is startled; the second only when it is
// nearer to the insect than the first.
TEST_F(InsectTest, OfTwoAmoebasNearAnInsectTheSecondIsStartledOnlyWhenNearerThanTheFirst) {
    struct Case {
        float first, second;
        bool secondStartled;
    };
    // The amoebas stand on different axes with the insect at the origin, so the numbers are their
    // distances from it: in the first case 15 is nearer than 30 and the second is startled too, in
    // the other case it is not.
    const Case cases[] = {{30, 15, true}, {15, 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << c.first << ", second " << c.second);
        AmoebaMaker& first = Amoeba({-c.first, 0, 0});
        AmoebaMaker& second = Amoeba({0, c.second, 0});
        game.Step(5);
        InsectItem& insect = Insect({0, 0, 0});
        // An insect that dashed about would change the distances the case depends on.
        insect.doNotStartMoving = true;
        ASSERT_TRUE(RunUntil([&] { return Startled(first); }, 300));
        // Read with no further frame after the first was startled, so both decisions have to fall
        // in the same frame.
        EXPECT_EQ(Startled(second), c.secondStartled);
        // Amoebas left over from this case would be registered ahead of the next pair and take the
        // place of its first, and a leftover insect could startle the new ones.
        engine::DestroyImmediate(first.gameObject());
        engine::DestroyImmediate(second.gameObject());
        coins->InactivateAllItems<MpomopoplInsectItem>(false);
        game.Step(2);
    }
}

TEST_F(InsectTest, ABirdSquashesWithoutASplatterAndEatsThePiecesOnceTheyHaveScattered) {
    InsectItem& insect = Insect({10, 10, 0});
    insect.SquashInsect(false);
    EXPECT_FALSE(insect.squashSprite->enabled());
    insect.StartEating();
    // An infinite remainder keeps the shrink timer from sending the insect back to its pool while
    // the bird is still eating.
    EXPECT_TRUE(std::isinf(insect.CurrentRemain()));
    // The pieces are still scattering: eating waits for them.
    EXPECT_FALSE(insect.ContinueEating({40, 40, 0}));
    for (const auto& piece : insect.Squashers()) EXPECT_FALSE(piece->SquashComplete());
    // Eaten well past the 2 seconds: the shrink timer is stopped, the pieces fly to the beak.
    bool eaten = false;
    // ContinueEating() is called once per frame until it reports the end, and not again after
    // that, because the insect is then back in its pool.
    for (int frame = 0; frame < 600 && !eaten; ++frame) {
        game.Step();
        eaten = insect.ContinueEating({40, 40, 0});
    }
    EXPECT_TRUE(eaten);
    EXPECT_EQ(Active(), 0);
}

TEST_F(InsectTest, TheTwoKindsComeFromTheirOwnPoolsUpToFiveAndThree) {
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(coins->NewItem<MpomopoplInsectItem>({0, 0, 0}, false, true), nullptr);
    // A full pool gives null instead of taking back an insect in play. The kinds are counted
    // apart: with all five of the first out, three of the second can still be had.
    EXPECT_EQ(coins->NewItem<MpomopoplInsectItem>({0, 0, 0}, false, true), nullptr);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(coins->NewItem<ImpapopoplInsectItem>({0, 0, 0}, false, true), nullptr);
    EXPECT_EQ(coins->NewItem<ImpapopoplInsectItem>({0, 0, 0}, false, true), nullptr);
    EXPECT_EQ(coins->GetItemData<MpomopoplInsectItem>()->sku, "item_mpomopoplinsect");
    EXPECT_EQ(coins->GetItemData<ImpapopoplInsectItem>()->sku, "item_impapopoplinsect");
}

// ---- Turning

TEST_F(InsectTest, AnObjectTurnsTowardTheTargetWithinItsLimits) {
    // Angles count counter-clockwise from straight up, so a target at {1, 0, 0} lies at -90.
    // Limits of 0 and 0 mean none; with -60..60 the same target is held at -60.
    struct Case {
        float start;
        engine::Vector3 target;
        float minAngle, maxAngle;
        float settles;  // the local z angle it comes to
    };
    const Case cases[] = {
        {0, {1, 0, 0}, 0, 0, -90},     // clockwise, no limit
        {0, {-1, 0, 0}, 0, 0, 90},     // counter-clockwise
        {0, {1, 0, 0}, -60, 60, -60},  // held at the head's limit
        {30, {0, 1, 0}, -60, 60, 0},   // back to straight ahead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "start " << c.start << ", limits " << c.minAngle << ".." << c.maxAngle);
        auto& object = engine::GameObject::Create("Turned");
        object.transform().setLocalEulerAngles({0, 0, c.start});
        bool aligned = false;
        for (int frame = 0; frame < 300 && !aligned; ++frame)
            aligned =
                InsectItem::AlignObject(object.transform(), c.target, 15, c.minAngle, c.maxAngle, 1.0f / 60);
        // An object held at its limit also counts as aligned, although it does not face the
        // target. Otherwise the third case would run through its 300 frames and fail here.
        EXPECT_TRUE(aligned);
        // FixEulerAngle() brings the reading into the signed range of the table, where a turn to
        // the right is -90 and not 270.
        EXPECT_NEAR(PlaygroundItem::FixEulerAngle(object.transform().localEulerAngles().z), c.settles, 0.01f);
        engine::DestroyImmediate(object);
    }
}

// ---- Squash pieces

TEST_F(InsectTest, UnsquashingAPieceRestoresItsExactRestingPose) {
    InsectItem& insect = Insect({0, 0, 0});
    ASSERT_FALSE(insect.Squashers().empty());
    InsectSquasher& piece = *insect.Squashers().front();
    // The resting pose is copied before the squash and compared without tolerance afterwards. A
    // pooled insect is used again, so even a small error per squash could add up.
    const engine::Vector3 position = piece.transform().localPosition();
    const engine::Vector3 scale = piece.transform().localScale();
    const engine::Vector3 angles = piece.transform().localEulerAngles();
    piece.StartSquash();
    Play(0.5);
    // Makes sure the piece has really left its place; otherwise the comparisons below would prove
    // nothing.
    EXPECT_NE(piece.transform().localPosition(), position);
    piece.Unsquash();
    EXPECT_EQ(piece.transform().localPosition(), position);
    EXPECT_EQ(piece.transform().localScale(), scale);
    EXPECT_EQ(piece.transform().localEulerAngles(), angles);
}

TEST_F(InsectTest, AnEatenPieceKeepsFlyingToTheBeakThroughItsDelayAndShrinksAfterwards) {
    InsectItem& insect = Insect({0, 0, 0});
    insect.SquashInsect(false);
    insect.StartEating();
    InsectSquasher& piece = *insect.Squashers().front();
    ASSERT_TRUE(RunUntil([&] { return piece.SquashComplete(); }, 300));
    // Equal ends fix the delay at half a second. It is set before the piece starts eating, so that
    // this start already finds it.
    piece.SetEatScaleDelayDuration({0.5f, 0.5f});
    piece.StartEating();
    const engine::Vector3 beak(20, 20, 0);
    const engine::Vector3 scale = piece.transform().localScale();
    float before =
        std::hypot(piece.transform().position().x - beak.x, piece.transform().position().y - beak.y);
    // 25 frames are about 0.42 s, inside the delay of 0.5 s: the piece has to come nearer while
    // its scale stays exactly the same.
    for (int frame = 0; frame < 25; ++frame) {
        game.Step();
        EXPECT_FALSE(piece.ContinueEating(beak));
        const engine::Vector3 at = piece.transform().position();
        const float now = std::hypot(at.x - beak.x, at.y - beak.y);
        // The small allowance lets a piece that has reached the beak rest there. The distance is
        // taken in the plane, without z.
        EXPECT_LT(now, before + 1e-4f);
        before = now;
        EXPECT_EQ(piece.transform().localScale(), scale) << "frame " << frame;
    }
    ASSERT_TRUE(RunUntil([&] { return piece.ContinueEating(beak); }, 120));
    EXPECT_LT(piece.transform().localScale().x, scale.x);
}

}  // namespace
}  // namespace insect_test
