/*
 * Steps an eye component through engine frames and checks its blink timing, eyelid mesh, lid tilt,
 * pupil and glide. A loose eye is built inactive, configured and then activated; tests change its
 * fields or override levels and usually step the game before reading the result, because frames
 * carry the changes to the lid and pupil. A second fixture takes its eyes from a whole amoeba,
 * whose states "str" and "moo" supply the anger and sadness that a loose eye lacks.
 */
#include "world/amoeba/body/eye_script.h"

#include <gtest/gtest.h>

#include <cmath>

#include "body_test_fixture.h"
#include "world/amoeba/body/amoeba_drawing_templates.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"

namespace body_test {
namespace {

// An eye of no amoeba (a pet fish's, say), dressed like the amoeba's.
class LooseEye : public ::testing::Test {
protected:
    // The object stays inactive while the component is added and its fields are set, so the eye's
    // activation and first frame already see the final values.
    EyeScript& MakeEye(float upperOpen = 0.2f, float lowerOpen = 0.0f, float scale = 2) {
        auto& go = engine::GameObject::Create("Eye");
        go.SetActive(false);
        go.transform().setLocalScale(engine::Vector3(scale, scale, 1));
        auto& eye = go.AddComponent<EyeScript>();
        AmoebaDrawingTemplates::DressEye(go);
        eye.upperEyelidOpenHeight = upperOpen;
        eye.lowerEyelidOpenHeight = lowerOpen;
        // Equal bounds leave no spread in the open time, so the first blink comes at a known
        // moment.
        eye.minOpenDuration = eye.maxOpenDuration = 0.5f;
        go.SetActive(true);
        // One tiny frame lets the eye start up while using almost none of its 0.5 seconds open.
        game.Step(1, 0.0001f);
        return eye;
    }
    // The lid's turn against the eye, degrees about +z in [0, 360).
    static float LidTilt(EyeScript& eye) {
        engine::Transform* lid = &eye.eyelidRenderer->transform();
        // Multiplying by the inverse of the eye's rotation takes out any turn of the eye itself. A
        // tilt of -35 degrees reads as 325.
        return engine::EulerFromQuaternion(lid->rotation() * glm::inverse(eye.transform().rotation())).z;
    }
    engine_test::HeadlessEngine game;
};

TEST_F(LooseEye, TheScleraIsHalfALocalUnitAcross) {
    EyeScript& eye = MakeEye();
    EXPECT_NEAR(eye.ScleraWorldRadius(), 0.5f * 2, 1e-4f);
    // The eye has no parent, and this radius includes its own scale, so it is 0.5 × 2 = 1 like the
    // world radius.
    EXPECT_FLOAT_EQ(eye.ScleraLocalRadius(), 1);
    EXPECT_TRUE(eye.IsMasterEye());
    EXPECT_NE(eye.eyelidMesh(), nullptr);
}

TEST_F(LooseEye, BlinkPhasesFollowTheirDurations) {
    EyeScript& eye = MakeEye();
    using A = EyeScript::EyelidAction;
    std::vector<std::pair<A, double>> changes;
    A last = eye.eyelidAction;
    double t = 0;
    // The expected changes fall at about 0.5, 0.55, 0.558 and 0.608 seconds, so 0.7 takes in one
    // whole blink and ends well before the next. A change is noticed at the end of its frame,
    // hence the tolerance of three frames.
    while (t < 0.7) {
        game.Step(1, 0.001f);
        t += 0.001;
        if (eye.eyelidAction != last) {
            changes.push_back({eye.eyelidAction, t});
            last = eye.eyelidAction;
        }
    }
    ASSERT_GE(changes.size(), 4u);
    EXPECT_EQ(changes[0].first, A::closing);
    EXPECT_NEAR(changes[0].second, 0.5, 0.003);
    EXPECT_EQ(changes[1].first, A::remainClosed);
    EXPECT_NEAR(changes[1].second - changes[0].second, 0.05, 0.003);
    EXPECT_EQ(changes[2].first, A::opening);
    EXPECT_NEAR(changes[2].second - changes[1].second, 0.008, 0.003);
    EXPECT_EQ(changes[3].first, A::open);
    EXPECT_NEAR(changes[3].second - changes[2].second, 0.05, 0.003);
}

struct LidCase {
    float height;
    size_t vertices;
};

class LidShapes : public LooseEye, public ::testing::WithParamInterface<LidCase> {};

TEST_P(LidShapes, VertexCountFollowsTheSweep) {
    EyeScript& eye = MakeEye();
    eye.CreateEyelids(GetParam().height, 0);
    EXPECT_EQ(eye.eyelidVertices().size(), GetParam().vertices);
    // The same height gives the same count for a lower lid alone. The count is not doubled, so
    // each call replaces the vertices of the one before.
    eye.CreateEyelids(0, GetParam().height);
    EXPECT_EQ(eye.eyelidVertices().size(), GetParam().vertices);
    for (const auto& v : eye.eyelidVertices()) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

// The partial lids agree with one vertex per 15 degrees of arc, rounded up: height 0.25 sweeps 2 ×
// acos(1 - 0.5) = 120 degrees, giving 8. Height 1 is the full circle with 25, 1.5 is treated like
// 1, and zero or less yields no vertices.
INSTANTIATE_TEST_SUITE_P(Heights, LidShapes,
                         ::testing::Values(LidCase{0.5f, 12}, LidCase{0.25f, 8}, LidCase{0.7f, 16},
                                           LidCase{0.3f, 9}, LidCase{0.05f, 4}, LidCase{1.0f, 25},
                                           LidCase{1.5f, 25}, LidCase{0.0f, 0}, LidCase{-0.2f, 0}));

TEST_F(LooseEye, TheChordOfALidLiesAtItsHeight) {
    EyeScript& eye = MakeEye();
    eye.CreateEyelids(0.25f, 0);
    const auto& v = eye.eyelidVertices();
    // The first and last vertices are the two ends of the arc, so both lie on the chord, here at
    // 0.52 × 0.5 = 0.26.
    EXPECT_NEAR(v.front().y, 0.52f * (1 - 2 * 0.25f), 1e-5f);
    EXPECT_NEAR(v.back().y, 0.52f * (1 - 2 * 0.25f), 1e-5f);
}

TEST_F(LooseEye, AngerOverrideLiftsAndTiltsTheUpperLid) {
    EyeScript& eye = MakeEye(0.2f, 0.0f);
    eye.SetOverrideLevels(1, 0);
    game.Step(1, 0.001f);
    // Upper lid at 0.2 + 0.3: a half disc of 12 vertices.
    EXPECT_EQ(eye.eyelidVertices().size(), 12u);
    EXPECT_NEAR(LidTilt(eye), 360 - 35, 1e-3f);
    eye.isLeftEye = true;
    game.Step(1, 0.001f);
    EXPECT_NEAR(LidTilt(eye), 35, 1e-3f);
    eye.SetOverrideLevels(0, 1);
    game.Step(1, 0.001f);
    EXPECT_NEAR(LidTilt(eye), 360 - 35, 1e-3f);  // sadness tilts the other way, mirrored again
    // Negative levels switch the overrides off, so the eye falls back to its amoeba's emotions,
    // and this one has none.
    eye.SetOverrideLevels(-1, -1);
    game.Step(1, 0.001f);
    // A level lid may read just above 0 or just below 360. The shift maps 359.999 to -0.001, so
    // both pass.
    EXPECT_NEAR(std::fmod(LidTilt(eye) + 180, 360) - 180, 0, 1e-3f);  // no amoeba: no emotion
}

TEST_F(LooseEye, ForceCloseHalfwayThroughOpeningClosesInHalfTheTime) {
    EyeScript& eye = MakeEye();
    eye.eyelidAction = EyeScript::EyelidAction::opening;
    // Opening takes 0.05 seconds, so 0.025 remaining means the lid is half open and needs only
    // half of the equally long closing.
    eye.eyelidActionRemain = 0.025f;
    eye.ForceClose(true);
    EXPECT_EQ(eye.eyelidAction, EyeScript::EyelidAction::closing);
    EXPECT_NEAR(eye.eyelidActionRemain, 0.025f, 1e-6f);
    // Far longer than the 0.025 seconds of closing and the usual 0.008 shut, so a lid that was not
    // held would have begun to open again.
    game.Advance(0.2, 0.005f);
    EXPECT_EQ(eye.eyelidAction, EyeScript::EyelidAction::remainClosed);  // held shut
    eye.ForceClose(false);
    game.Step(1, 0.005f);
    EXPECT_EQ(eye.eyelidAction, EyeScript::EyelidAction::opening);
}

TEST_F(LooseEye, AnEyeThatIsNotMasterIgnoresForceClose) {
    EyeScript& master = MakeEye();
    auto& go = engine::GameObject::Create("Other");
    go.SetActive(false);
    auto& other = go.AddComponent<EyeScript>();
    AmoebaDrawingTemplates::DressEye(go);
    // Set before activation, so the eye is a follower from its first frame.
    other.masterEye = &master;
    go.SetActive(true);
    game.Step(1, 0.001f);
    EXPECT_FALSE(other.IsMasterEye());
    other.ForceClose(true);
    EXPECT_FALSE(other.IsForceClosed());
    EXPECT_EQ(other.eyelidAction, EyeScript::EyelidAction::open);
    // It shows the master's lid mesh.
    EXPECT_EQ(other.eyelidRenderer->GetComponent<engine::MeshFilter>()->sharedMesh.get(),
              master.eyelidMesh());
}

TEST_F(LooseEye, ThePupilLooksButStaysInsideTheSclera) {
    EyeScript& eye = MakeEye();
    eye.SetLookDirection(engine::Vector3(100, 0, 0));
    game.Advance(2.0, 0.02f);
    const engine::Vector3 p = eye.pupilRenderer->transform().localPosition();
    // The look target is far outside the eye, so the pupil stops at the limit of 0.2. That limit
    // is in the eye's local units and is not doubled by its scale of 2.
    EXPECT_NEAR(p.x, 0.5f - 0.25f - 0.05f, 1e-4f);
    EXPECT_NEAR(p.y, 0, 1e-4f);
}

TEST_F(LooseEye, AGlideTakesHalfASecond) {
    EyeScript& eye = MakeEye();
    eye.BeginAnimateToPositionAndScale(engine::Vector3(1, 2, 0), 4);
    // Half of the glide from scale 2 to scale 4, hence about 3.
    game.Advance(0.25, 0.05f);
    EXPECT_NEAR(eye.transform().localScale().x, 3, 0.05f);
    // The total is now 0.55 seconds, past the end, where the target must be met exactly and not
    // just approached.
    game.Advance(0.3, 0.05f);
    EXPECT_FLOAT_EQ(eye.transform().localScale().x, 4);
    EXPECT_EQ(eye.transform().localPosition(), engine::Vector3(1, 2, 0));
}

// Eyes of an amoeba: emotions from its states.
class AmoebaEyes : public BodyTest {
protected:
    static float LidTilt(EyeScript& eye) {
        engine::Transform* lid = &eye.eyelidRenderer->transform();
        return engine::EulerFromQuaternion(lid->rotation() * glm::inverse(eye.transform().rotation())).z;
    }
};

TEST_F(AmoebaEyes, StressAndMoodTiltTheLids) {
    AmoebaMaker& maker = MakeAmoeba();
    ASSERT_EQ(maker.amoebaEyes.size(), 2u);
    EyeScript& eye = *maker.amoebaEyes[0];
    EXPECT_TRUE(eye.isAmoebaEye);
    maker.stateDynamics->SetStateValue("str", 1);
    maker.stateDynamics->SetStateValue("moo", 1);
    game.Step();
    EXPECT_FLOAT_EQ(eye.AngerLevel(), 1);
    EXPECT_FLOAT_EQ(eye.SadLevel(), 0);
    // The tilt is mirrored between the eyes, and the test does not assume which side the first one
    // is on.
    EXPECT_NEAR(LidTilt(eye), eye.isLeftEye ? 35 : 325, 1e-2f);
    maker.stateDynamics->SetStateValue("str", 0);
    maker.stateDynamics->SetStateValue("moo", 0);
    game.Step();
    EXPECT_FLOAT_EQ(eye.SadLevel(), 1);
    EXPECT_NEAR(LidTilt(eye), eye.isLeftEye ? 325 : 35, 1e-2f);
    // Zero is a real override that hides the states; it takes a negative level to let them through
    // again. The levels answer at once, without a frame, unlike the tilt of the lid.
    eye.SetOverrideLevels(0, 0);
    EXPECT_FLOAT_EQ(eye.AngerLevel(), 0);
    EXPECT_FLOAT_EQ(eye.SadLevel(), 0);
    eye.SetOverrideLevels(-1, -1);
    EXPECT_FLOAT_EQ(eye.SadLevel(), 1);
    maker.stateDynamics->SetStateValue("moo", 0.25f);
    EXPECT_NEAR(eye.SadLevel(), 0.75f, 1e-5f);  // 1 − (1 − 2 × 0.25)²
}

TEST_F(AmoebaEyes, AZeroLookDriftsBackToTheCentre) {
    AmoebaMaker& maker = MakeAmoeba();
    EyeScript* masterEye = nullptr;
    for (auto& ref : maker.amoebaEyes)
        if (ref->IsMasterEye()) masterEye = ref.get();
    ASSERT_NE(masterEye, nullptr);
    engine::Transform& pupil = masterEye->pupilRenderer->transform();
    pupil.setLocalPosition(engine::Vector3(0.2f, 0, 0));
    game.Step(1, 0.05f);
    // The pupil moves 0.05 in a frame of 0.05 seconds, which is one local unit per second towards
    // the centre.
    EXPECT_NEAR(pupil.localPosition().x, 0.15f, 1e-4f);
    // The tolerance admits both 0.15 and 0.2, so the follower may have copied the pupil before or
    // after the master moved it in this frame.
    for (auto& ref : maker.amoebaEyes)  // the other eye copies the master's pupil
        EXPECT_NEAR(ref->pupilRenderer->transform().localPosition().x, ref.get() == masterEye ? 0.15f : 0.2f,
                    0.06f);
}

}  // namespace
}  // namespace body_test
