// The bobble head: the parts in their order, a tap on the body that pushes the limbs once and
// giggles, parts grabbed and turned towards the finger and let go, giggles that never overlap or
// repeat, the loud phases that redraw the push directions, the sides and the points the amoebas
// steer to.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bobble_head_fixture.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace {

using engine::Vector3;

class BobbleHeadItemTest : public bobble_test::BobbleHeadTest {
protected:
    // Counts the item's uniform draws, each answered with `value`.
    void CountDraws(BobbleHeadItem& figure, float value = 0.3f) {
        draws = 0;
        figure.randomValue = [this, value] {
            ++draws;
            return value;
        };
    }
    int draws = 0;
};

TEST_F(BobbleHeadItemTest, TheFiveMovablePartsAreTheLimbsThenTheHead) {
    BobbleHeadItem& figure = MakeFigure();
    ASSERT_EQ(figure.objectConfigs.size(), 5u);
    engine::Rigidbody2D* order[] = {figure.leftArm.get(), figure.rightArm.get(), figure.leftLeg.get(),
                                    figure.rightLeg.get(), figure.head.get()};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(figure.objectConfigs[i].rb.get(), order[i]) << i;
        EXPECT_EQ(figure.objectConfigs[i].flipRotations, i < 4) << i;
        EXPECT_TRUE(figure.objectConfigs[i].canDrag) << i;
        EXPECT_EQ(figure.objectConfigs[i].draggingTouchId(), -1000) << i;
    }
    EXPECT_FALSE(figure.draggable);
}

TEST_F(BobbleHeadItemTest, ATapOnTheBodyGivesExactlyOnePushOfLevelOneAndAGiggleAlsoWithoutAMeter) {
    BobbleHeadItem& figure = MakeFigure({0, 0, 0}, &TwoGiggles);
    figure.audioProcessor = {};
    CountDraws(figure);
    engine::Collider2D* body = figure.gameObject().GetComponent<engine::BoxCollider2D>();
    TouchHandler::TouchInfo tap = Touch(figure, 0, body);
    figure.HandleTouchDown(tap);
    EXPECT_TRUE(figure.addImmediateLimbForce);
    EXPECT_TRUE(figure.audioSource.get()->isPlaying()) << "a giggle";
    EXPECT_EQ(draws, 1) << "the giggle's draw";
    game.Step();
    // The loud phase's four directions and one draw per limb push; then nothing while the giggle
    // plays without a meter.
    EXPECT_EQ(draws, 9);
    EXPECT_FALSE(figure.addImmediateLimbForce);
    EXPECT_GT(std::abs(figure.leftArm.get()->velocity().x) + std::abs(figure.leftArm.get()->velocity().y),
              0.1f);
    game.Step(5);
    EXPECT_EQ(draws, 9);
}

TEST_F(BobbleHeadItemTest, AKinematicPartCountsAsTheBodyAndAHeldPartTurnsToTheFinger) {
    BobbleHeadItem& figure = MakeFigure();
    figure.leftArm.get()->setBodyType(engine::RigidbodyType2D::Kinematic);
    figure.objectConfigs[0] = BobbleHeadItem::ObjectConfig(*figure.leftArm.get(), true);
    EXPECT_FALSE(figure.objectConfigs[0].canDrag);
    auto* armCollider = figure.leftArm.get()->gameObject().GetComponent<engine::Collider2D>();
    TouchHandler::TouchInfo onArm = Touch(figure, 0, armCollider);
    figure.HandleTouchDown(onArm);
    EXPECT_TRUE(figure.addImmediateLimbForce);
    EXPECT_EQ(figure.objectConfigs[0].draggingTouchId(), -1000);
    game.Step();

    // The head is held by finger 3 and made heavy; the finger up to its right turns it clockwise.
    auto* headCollider = figure.head.get()->gameObject().GetComponent<engine::Collider2D>();
    TouchHandler::TouchInfo onHead = Touch(figure, 3, headCollider);
    figure.HandleTouchDown(onHead);
    EXPECT_FALSE(figure.addImmediateLimbForce);
    EXPECT_EQ(figure.objectConfigs[4].draggingTouchId(), 3);
    EXPECT_FLOAT_EQ(figure.head.get()->mass(), 5.0f);
    // A finger up to the right turns it clockwise, one up to the left the other way (the neck's
    // hinge holds it within its swing).
    for (const float side : {1.0f, -1.0f}) {
        onHead.touchPosition = Screen(figure.head.get()->transform().position() +
                                      Vector3(side * 20 * 0.34202f, 20 * 0.93969f, 0));
        figure.HandleTouchMove(onHead);
        game.Step(3);
        EXPECT_LT(figure.head.get()->rotation() * side, -2.0f) << side;
    }
    // A touch-up of -1000 lets every held part go.
    TouchHandler::TouchInfo blank = Touch(figure, -1000, nullptr);
    figure.HandleTouchUp(blank);
    EXPECT_EQ(figure.objectConfigs[4].draggingTouchId(), -1000);
    EXPECT_FLOAT_EQ(figure.head.get()->mass(), figure.objectConfigs[4].initialMass);
}

TEST_F(BobbleHeadItemTest, TheAngleTowardsTheFingerIsSignedFromThePartsReferenceDirection) {
    struct Case {
        engine::Vector2 d;
        bool flip;
        float degrees;
    };
    const Case cases[] = {{{0, 1}, false, 0}, {{1, 0}, false, -90}, {{-1, 0}, false, 90}, {{0, -1}, true, 0},
                          {{1, 0}, true, 90}, {{-1, 0}, true, -90}, {{0, -1}, false, 180}};
    for (const Case& c : cases)
        EXPECT_NEAR(std::abs(BobbleHeadItem::ObjectConfig::AngleTowards(c.d, c.flip)), std::abs(c.degrees),
                    1e-3f);
    for (const Case& c : cases)
        if (std::abs(c.degrees) != 180.0f) {
            EXPECT_NEAR(BobbleHeadItem::ObjectConfig::AngleTowards(c.d, c.flip), c.degrees, 1e-3f)
                << c.d.x << "," << c.d.y << " " << c.flip;
        }
}

TEST_F(BobbleHeadItemTest, AGiggleNeverStartsOverAnotherAndNeverRepeatsTheLastClip) {
    BobbleHeadItem& figure = MakeFigure({0, 0, 0}, &TwoGiggles);
    figure.randomValue = [] { return 0.0f; };  // always the first clip, but for the repeat rule
    std::vector<int> played;
    for (int i = 0; i < 4; ++i) {
        figure.PlayRandomHitClip();
        played.push_back(figure.lastGiggleClip);
        figure.PlayRandomHitClip();  // over the playing one: nothing
        EXPECT_EQ(figure.lastGiggleClip, played.back());
        figure.audioSource.get()->Stop();
    }
    EXPECT_EQ(played, (std::vector<int>{0, 1, 0, 1}));
    // Without clips nothing plays.
    figure.hitClips.clear();
    figure.PlayRandomHitClip();
    EXPECT_FALSE(figure.audioSource.get()->isPlaying());
}

TEST_F(BobbleHeadItemTest, PushDirectionsAreDrawnOnlyWhenTheLevelRisesAboveTwoTenths) {
    BobbleHeadItem& figure = MakeFigure();
    figure.audioSource.get()->setVolume(1);
    figure.randomValue = [] { return 0.3f; };  // a draw below 0.5: inwards
    struct Phase {
        float level;
        bool redrawn;
    };
    // A marker multiplier is replaced only where a loud phase begins.
    const Phase phases[] = {{0.5f, true}, {0.5f, false}, {0.1f, false}, {0.5f, true}};
    for (const Phase& p : phases) {
        figure.audioSource.get()->Stop();
        figure.audioSource.get()->setClip(Steady(p.level));
        figure.audioSource.get()->Play();
        figure.leftLegMul = 7;
        game.Step(30);
        EXPECT_FLOAT_EQ(figure.leftLegMul, p.redrawn ? -1.0f : 7.0f) << p.level;
        EXPECT_EQ(figure.wasAboveThreshold, p.level > 0.2f) << p.level;
    }
}

TEST_F(BobbleHeadItemTest, SidesGoNearerFirstTieRightSecondOppositeThirdNone) {
    BobbleHeadItem& figure = MakeFigure();
    const Vector3 left = figure.PrepareHeadPosition(0), right = figure.PrepareHeadPosition(1);
    EXPECT_LT(left.x, right.x);
    struct Case {
        float firstX;
        int firstSide;
    };
    AmoebaMaker& first = MakeAmoebaAt({-40, -30, 0});
    AmoebaMaker& second = MakeAmoebaAt({40, 30, 0});
    AmoebaMaker& third = MakeAmoebaAt({-40, 30, 0});
    for (const Case c : {Case{-40, 0}, Case{40, 1}, Case{0, 1}}) {
        // The first head where the case wants it; on the figure's axis the distances tie.
        AmoebaSphere* head = first.amoebaController()->head.get();
        const Vector3 at =
            c.firstX == 0 ? (left + right) * 0.5f : Vector3(c.firstX, figure.HeadCenter().y, 0);
        head->transform().setPosition(at);
        figure.AddInUse(first);
        figure.AddInUse(second);
        figure.AddInUse(third);
        EXPECT_EQ(figure.AmoebaPositionNumber(first), c.firstSide) << c.firstX;
        EXPECT_EQ(figure.AmoebaPositionNumber(second), 1 - c.firstSide) << c.firstX;
        EXPECT_EQ(figure.AmoebaPositionNumber(third), -1) << c.firstX;
        EXPECT_EQ(figure.BobbleForAmoeba(third), nullptr);
        EXPECT_NEAR(figure.PrepareHeadPosition(third).x, right.x, 1e-3f);
        for (AmoebaMaker* a : {&first, &second, &third}) figure.RemoveInUse(*a);
        EXPECT_TRUE(figure.bobbleAmoebas.empty());
    }
}

TEST_F(BobbleHeadItemTest, ThePointsLieOutwardsOfTheHeadByTheRoughHalfWidth) {
    BobbleHeadItem& figure = MakeFigure({5, 2, 0});
    const Vector3 centre = figure.HeadCenter();
    // The template's rough outline is 26 wide: 13 out, 1 more to prepare, 15 more to approach.
    EXPECT_NEAR(figure.RoughHalfWidth(), 13.0f, 1e-3f);
    EXPECT_NEAR(figure.PrepareHeadPosition(0).x, centre.x - 14, 1e-3f);
    EXPECT_NEAR(figure.PrepareHeadPosition(1).x, centre.x + 14, 1e-3f);
    EXPECT_NEAR(figure.ApproachPosition(0).x, centre.x - 28, 1e-3f);
    EXPECT_NEAR(figure.ApproachPosition(1).x, centre.x + 28, 1e-3f);
    EXPECT_NEAR(figure.PokePosition(0).x, centre.x, 1e-3f);
    EXPECT_NEAR(figure.PokePosition(1).y, centre.y, 1e-3f);
    EXPECT_NEAR(centre.x, 5.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 2 + 11.5f, 1e-3f);
}

TEST_F(BobbleHeadItemTest, EditModePutsThePartsBack) {
    BobbleHeadItem& figure = MakeFigure();
    const Vector3 headAt = figure.head.get()->transform().localPosition();
    figure.head.get()->transform().setLocalPosition(headAt + Vector3(4, 2, 0));
    figure.SetupForPlacement();
    EXPECT_NEAR(figure.head.get()->transform().localPosition().x, headAt.x, 1e-4f);
    EXPECT_NEAR(figure.head.get()->transform().localPosition().y, headAt.y, 1e-4f);
}

}  // namespace
