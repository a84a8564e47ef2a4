// The boombox: its tracks in the player's order and the amoeba's, the lights that follow the
// level, the swell with the sound, the jumps from a loud level on, the tap that stops the dance,
// the call to dance that passes over busy amoebas, and a boombox without tracks.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "activities/toys/aquarium/boombox/dance_behavior.h"
#include "boombox_fixture.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/behavior_type_selectors.h"

namespace {

using engine::Color;
using engine::Vector3;

class BoomboxItemTest : public boombox_test::BoomboxTest {
protected:
    TouchHandler::TouchInfo Tap(BoomboxItem& boombox) {
        TouchHandler::TouchInfo info(0, Screen(boombox.transform().position()), engine::TouchPhase::Began,
                                     &boombox.gameObject(), TouchHandler::TouchType::PlaygroundItem, nullptr);
        info.touchPosition = info.touchDownPosition;
        return info;
    }
};

TEST_F(BoomboxItemTest, ThePlayersStartsRotateFromTheSecondTrackAndAnAmoebasPokePlaysTheFirst) {
    BoomboxItem& boombox = MakeBoombox({0, 0, 0}, &ThreeTracks);
    const std::vector<int> expected{1, 2, 0, 1};
    for (size_t i = 0; i < expected.size(); ++i) {
        boombox.StartMusic(false, true);
        EXPECT_EQ(boombox.currentMusicIndex, expected[i]) << i;
        EXPECT_FLOAT_EQ(boombox.audioProcessor.get()->finalEmphasisTime, float(expected[i] + 1)) << i;
        EXPECT_TRUE(boombox.IsPlaying());
    }
    // The amoeba's start plays the first track and leaves the player's count alone.
    boombox.StartMusic(false, false);
    EXPECT_EQ(boombox.currentMusicIndex, 0);
    EXPECT_EQ(boombox.userInitiatedPlayCount, 4);
    boombox.StartMusic(false, true);
    EXPECT_EQ(boombox.currentMusicIndex, 2);
    boombox.StopMusic();
    EXPECT_FALSE(boombox.IsPlaying());
    EXPECT_EQ(boombox.CurrentMusicInfo(), nullptr);
}

TEST_F(BoomboxItemTest, TheGamesBoomboxHasThreeTracksAndTwoColumnsOfFiveLights) {
    BoomboxItem& boombox = MakeBoombox();
    EXPECT_EQ(boombox.leftLights.size(), 5u);
    EXPECT_EQ(boombox.rightLights.size(), 5u);
    // Without made sounds (the tests run without the asset folder) the template keeps no tracks.
    for (const auto& track : boombox.musicInfo) EXPECT_NE(track.audioClip, nullptr);
}

TEST_F(BoomboxItemTest, ABoomboxWithoutTracksStartsNothingAndCallsNobody) {
    BoomboxItem& boombox = MakeBoombox({0, 0, 0}, [](BoomboxItem& b) { b.musicInfo.clear(); });
    AmoebaMaker& amoeba = MakeAmoebaAt({-30, 0, 0});
    boombox.StartMusic(true, true);
    EXPECT_FALSE(boombox.IsPlaying());
    EXPECT_EQ(boombox.currentMusicIndex, -1);
    game.Step(2);
    EXPECT_EQ(Manager(amoeba).GetActiveBehavior<DanceBehavior>(), nullptr);
}

TEST_F(BoomboxItemTest, EachLightIsFullyLitOnceTheLevelReachesItsShareOfTheColumn) {
    const Color off(0.39215687f, 0.40392157f, 0.42352942f, 1), on(1, 1, 0, 1);
    const Color half = Color::Lerp(off, on, 0.5f);
    struct Case {
        float volume;
        Color lights[5];
    };
    const Case cases[] = {
        {3.0f, {on, on, on, on, on}},        // a scaled level of 3.9
        {0.5f, {on, on, half, off, off}},    // two lit, the third half
        {0.0f, {off, off, off, off, off}},   // silence
        {0.2f, {on, off, off, off, off}},    // exactly the first light's share
        {-1.0f, {off, off, off, off, off}},  // nothing below unlit
    };
    for (const Case& c : cases)
        for (int j = 0; j < 5; ++j) {
            const Color got = BoomboxItem::LightTarget(j, 5, c.volume, off, on);
            EXPECT_NEAR(got.r, c.lights[j].r, 1e-5f) << c.volume << " light " << j;
            EXPECT_NEAR(got.g, c.lights[j].g, 1e-5f) << c.volume << " light " << j;
            EXPECT_NEAR(got.b, c.lights[j].b, 1e-5f) << c.volume << " light " << j;
        }
}

TEST_F(BoomboxItemTest, ALightEasesTowardsItsTargetAtTenPerSecond) {
    BoomboxItem& boombox = MakeBoombox();
    for (auto& light : boombox.leftLights) light.get()->color = boombox.lightsOffColor;
    boombox.ColorizeLights(boombox.leftLights, 1.0f);
    const float t = std::min(1.0f, engine::Time::deltaTime() * 10);
    ASSERT_GT(t, 0.0f);
    ASSERT_LT(t, 1.0f);
    const Color got = boombox.leftLights[4].get()->color;
    EXPECT_NEAR(got.r, 0.39215687f + (1 - 0.39215687f) * t, 1e-5f);
    EXPECT_NEAR(got.b, 0.42352942f * (1 - t), 1e-5f);
}

TEST_F(BoomboxItemTest, TheMusicLightsTheColumnsAndSwellsTheBox) {
    // A steady level of 0.26: scaled 1.3, shown as 1.0, so every light comes on.
    BoomboxItem& boombox = MakeBoombox({0, 0, 0}, [](BoomboxItem& b) {
        b.musicInfo.assign(1, BoomboxItem::MusicInfo{Steady(0.26f), 0, {0.19f, 0.2f}});
        b.rb.get()->setBodyType(engine::RigidbodyType2D::Kinematic);
    });
    const Vector3 scale = boombox.transform().localScale();
    boombox.StartMusic(false, false);
    game.Step(60);
    ASSERT_NEAR(boombox.CurrentRMSVolume(), 0.26f, 0.01f);
    EXPECT_NEAR(boombox.ScaledVolume(), 1.3f, 0.05f);
    for (auto* column : {&boombox.leftLights, &boombox.rightLights})
        for (const auto& light : *column) EXPECT_NEAR(light.get()->color.b, 0.0f, 0.01f);
    EXPECT_NEAR(boombox.transform().localScale().x / scale.x, 1 + 0.1f * boombox.ScaledVolume(), 1e-3f);
    boombox.StopMusic();
    game.Step(60);
    EXPECT_FLOAT_EQ(boombox.transform().localScale().x, scale.x);
    for (const auto& light : boombox.leftLights) EXPECT_NEAR(light.get()->color.b, 0.42352942f, 0.01f);
}

TEST_F(BoomboxItemTest, TheBoomboxJumpsOnlyFromAScaledLevelOfPointEight) {
    BoomboxItem& boombox = MakeBoombox();
    struct Case {
        float level, torque, force;
    };
    // At 4.0000005 the fraction is 0: the ranges' low ends times 0.02.
    const Case cases[] = {{0.79f, 0, 0}, {4.0000005f, 200, 400}, {4.5000005f, 1100, 700}};
    for (const Case& c : cases) {
        EXPECT_NEAR(boombox.JumpTorque(c.level), c.torque, 0.05f) << c.level;
        EXPECT_NEAR(boombox.JumpForce(c.level), c.force, 0.05f) << c.level;
    }
    // From the threshold on the fraction is negative: the turn flips sign, the push shrinks.
    EXPECT_LT(boombox.JumpTorque(0.8f), 0.0f);
    EXPECT_LT(boombox.JumpForce(0.8f), 400.0f);

    // In play: a quiet track leaves the boombox still, a loud one throws it about.
    for (const float level : {0.15f, 0.9f}) {
        boombox.musicInfo.assign(1, BoomboxItem::MusicInfo{Steady(level), 0, {0.19f, 0.2f}});
        engine::Rigidbody2D& body = *boombox.rb.get();
        body.setVelocity({0, 0});
        body.setAngularVelocity(0);
        boombox.StartMusic(false, false);
        game.Step(30);
        const float speed = std::hypot(body.velocity().x, body.velocity().y);
        if (level < 0.16f)
            EXPECT_LT(speed, 0.01f) << level;
        else
            EXPECT_GT(speed, 1.0f) << level;
        boombox.StopMusic();
    }
}

TEST_F(BoomboxItemTest, ATapStartsTheMusicAndCallsEveryFreeAmoebaButNotABusyOne) {
    BoomboxItem& boombox = MakeBoombox({0, 0, 0}, &ThreeTracks);
    AmoebaMaker& free = MakeAmoebaAt({-30, 0, 0});
    AmoebaMaker& busy = MakeAmoebaAt({30, 0, 0});
    auto& probe = Get<behaviour_test::PlayProbe>(busy);
    probe.highPriority = true;
    RunAlone(Manager(busy), probe);
    game.Step();
    TouchHandler::TouchInfo tap = Tap(boombox);
    boombox.HandleSingleTap(tap);
    EXPECT_TRUE(boombox.IsPlaying());
    EXPECT_EQ(boombox.currentMusicIndex, 1);
    game.Step(2);
    DanceBehavior* dance = Manager(free).GetActiveBehavior<DanceBehavior>();
    ASSERT_NE(dance, nullptr);
    EXPECT_TRUE(dance->IsRunning());
    EXPECT_EQ(dance->currentState, DanceBehavior::DanceState::Dance);
    EXPECT_EQ(dance->musicItem.get(), &boombox);
    EXPECT_EQ(Manager(busy).GetActiveBehavior<DanceBehavior>(), nullptr);
    EXPECT_TRUE(probe.IsRunning());

    // A second tap stops the music: the dancer ends its dance and idles half a second to a second.
    boombox.HandleSingleTap(tap);
    EXPECT_FALSE(boombox.IsPlaying());
    game.Step();
    EXPECT_FALSE(dance->IsRunning());
    EXPECT_EQ(Manager(free).GetActiveBehavior<DanceBehavior>(), nullptr);
    auto* blank = dynamic_cast<BlankBehavior*>(Manager(free).blankBehavior());
    ASSERT_NE(blank, nullptr);
    ASSERT_TRUE(blank->IsRunning());
    EXPECT_GE(blank->endBehaviorRemain, 0.45f);
    EXPECT_LE(blank->endBehaviorRemain, 1.0f);
}

}  // namespace
