// Suckers, the colony-health hint, the markers' growing and shrinking, the camera and leaving
// for score, on the real microscope screen template.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "activities/microscope/microbe_egg.h"
#include "activities/microscope/microbe_marker.h"
#include "activities/microscope/microbe_segment.h"
#include "activities/microscope/microbe_sucker.h"
#include "base/shell/input/touch_camera.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/microscope_files.h"
#include "colony_fixture.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

using MicroscopeSuckersAndHints = ColonyFixture;

// The two Advance calls put the clock at 19.5 and then 20.5 seconds, so the first sucker has to
// appear within the one second around the twenty second mark. Each sucker that becomes active
// leaves the inactive list, so the two sizes add up to three throughout.
TEST_F(MicroscopeSuckersAndHints, TheFirstSuckerComesAfterTwentySecondsOfRealTimeFromAPoolOfThree) {
    MicroscopeScreen& screen = OpenColony();
    EXPECT_EQ(screen.inactiveMicrobeSuckers.size(), 3u);
    EXPECT_TRUE(screen.activeMicrobeSuckers.empty());
    game.Advance(19.5);
    EXPECT_TRUE(screen.activeMicrobeSuckers.empty());
    game.Advance(1);
    ASSERT_EQ(screen.activeMicrobeSuckers.size(), 1u);
    EXPECT_EQ(screen.inactiveMicrobeSuckers.size(), 2u);
    MicrobeSucker& sucker = *screen.activeMicrobeSuckers.front();
    EXPECT_TRUE(sucker.gameObject().activeSelf());
    EXPECT_GE(sucker.targetWorldRadius, 10);
    EXPECT_LE(sucker.targetWorldRadius, 20);
    // The spot is random, so the test checks a bound instead of a value: the sucker's centre must
    // lie no further from the dish's centre than the dish's radius.
    const engine::Vector2 at(sucker.transform().position());
    EXPECT_LE(glm::length(at - screen.worldCenter), screen.worldRadius);
    // Never more than three at once.
    for (int i = 0; i < 5; ++i) screen.CreateMicrobeSucker();
    // One sucker was active before the loop, so its five calls ask for six in all. The calls made
    // with the pool empty must leave the list at three.
    EXPECT_EQ(screen.activeMicrobeSuckers.size(), 3u);
}

// The reach is three times the sucker's radius, here 3 * 12.5 = 37.5, and the limit itself is
// outside it: 37.5 finds nothing while 37.4 finds the head. The case at -37.5 shows that distance
// counts, not the sign of x.
TEST_F(MicroscopeSuckersAndHints, AHeadExactlyThreeRadiiAwayIsNotPulled) {
    MicroscopeScreen& screen = OpenColony();
    Microbe& microbe = *Microbes(screen).front();
    // With the head at the origin, the x of each case is the distance between the head and the
    // sucker.
    microbe.head->rb()->setPosition({0, 0});
    engine::Physics2D::SyncTransforms();
    MicrobeSucker* sucker = screen.CreateMicrobeSucker();
    ASSERT_NE(sucker, nullptr);
    struct Case {
        float x;
        bool pulled;
    } cases[] = {{37.5f, false}, {37.4f, true}, {-37.5f, false}, {10, true}};
    for (const Case& c : cases) {
        // One sucker serves all the cases, so each search has to drop what the last one found: the
        // third case expects an empty list right after the second has found the microbe.
        sucker->Regenerate({c.x, 0}, 12.5f);
        sucker->FindMicrobesInRange();
        EXPECT_EQ(sucker->microbesInRange.size(), c.pulled ? 1u : 0u) << c.x;
    }
}

// Follows one sucker through its scale types: In while it grows, None at full size, Out once
// touched, and then back into the pool.
TEST_F(MicroscopeSuckersAndHints, ATouchedSuckerShrinksAwayIntoThePoolAndItsHintShowsOnce) {
    MicroscopeScreen& screen = OpenColony();
    MicrobeSucker* sucker = screen.CreateMicrobeSucker();
    ASSERT_NE(sucker, nullptr);
    EXPECT_EQ(sucker->scaleType, MicrobeSucker::ScaleType::In);
    game.Step(60);
    EXPECT_EQ(sucker->scaleType, MicrobeSucker::ScaleType::None);
    // The collider's radius is in local units, so it is multiplied by the transform's world scale
    // before it is compared with the target radius.
    const float r = sucker->circleCollider->radius() * sucker->transform().lossyScale().x;
    EXPECT_NEAR(r, sucker->targetWorldRadius, 1e-3f);
    ASSERT_NE(sucker->microbeMarker.get(), nullptr);
    game.Step(2);
    EXPECT_EQ(screen.microscopeData->microbeSuckerTutorialCount, 1);
    EXPECT_EQ(sucker->microbeMarker->textMessage->text(), "Tap to remove microbe suckers.");

    // The touch is built by hand and given straight to the sucker, so no search for what lies
    // under the finger takes part in this test.
    TouchHandler::TouchInfo touch(1, {0, 0}, engine::TouchPhase::Began, &sucker->gameObject(),
                                  TouchHandler::TouchType::PlaygroundItem, sucker->circleCollider.get());
    // The handler returns false although it acts on the touch: shrinking starts, and the touch
    // stays free for others to use.
    EXPECT_FALSE(sucker->HandleTouchDown(touch)) << "the touch is not taken";
    EXPECT_EQ(sucker->scaleType, MicrobeSucker::ScaleType::Out);
    game.Step(60);
    EXPECT_FALSE(sucker->gameObject().activeSelf());
    EXPECT_TRUE(screen.activeMicrobeSuckers.empty());
    EXPECT_EQ(screen.inactiveMicrobeSuckers.size(), 3u);
    // The sucker is already back in the pool at this point. Its marker goes on shrinking without
    // it and gets 90 more steps to disappear.
    game.Step(90);
    EXPECT_EQ(sucker->microbeMarker.get(), nullptr) << "its marker shrank away with it";

    MicrobeSucker* second = screen.CreateMicrobeSucker();
    ASSERT_NE(second, nullptr);
    game.Step(60);
    EXPECT_EQ(second->microbeMarker.get(), nullptr) << "the hint was shown once for the colony";
}

// The hint closes only when both conditions hold. At about 7.5 seconds the danger is over but the
// time is not up, so it stays. At about 10.5 seconds the time is up but the danger is back, so it
// stays. It goes within a second of the danger ending again.
TEST_F(MicroscopeSuckersAndHints, TheColonyHealthHintStaysEightSecondsAndUntilTheColonyIsOutOfDanger) {
    MicroscopeScreen& screen = OpenColony();
    // No new egg falls due during the test, so the colony's health depends on the microbe that the
    // test controls.
    screen.nextEggCreationTime = engine::DateTime::MaxValue();
    game.Advance(1);
    Microbe& microbe = *Microbes(screen).front();
    // Sets the health, marks it as current and recomputes the colony's health at once, so that the
    // hint sees the change on the next step.
    const auto danger = [&](bool on) {
        microbe.setHealth(on ? 0.1f : 0.9f);
        microbe.lastUpdateHealth = engine::DateTime::Now();
        screen.RecalculateColonyHealth();
    };
    danger(true);
    game.Step(1);
    engine::GameObject& hint = *screen.colonyHealthTutorial;
    ASSERT_TRUE(hint.activeSelf());
    EXPECT_EQ(screen.colonyHealthTutorialText->text(),
              "Feed microbes to improve colony health and avoid deaths!");
    EXPECT_EQ(screen.microscopeData->colonyHealthTutorialCount, 1);
    game.Advance(1);
    EXPECT_FLOAT_EQ(hint.transform().localScale().x, 1) << "grown";
    danger(false);
    game.Advance(6.5);
    EXPECT_TRUE(hint.activeSelf()) << "not before eight seconds";
    danger(true);
    game.Advance(3);
    EXPECT_TRUE(hint.activeSelf()) << "not while in danger";
    danger(false);
    game.Advance(1);
    EXPECT_FALSE(hint.activeSelf());
    // Shown once per colony.
    danger(true);
    game.Advance(1);
    EXPECT_FALSE(hint.activeSelf());
}

// The microbe's health is left at 0.1 and far fewer than eight seconds pass, so the tap has to
// override both conditions that otherwise keep the hint open. The exit request must also be
// cleared again once it has been served.
TEST_F(MicroscopeSuckersAndHints, ATapClosesTheColonyHealthHintAtOnce) {
    MicroscopeScreen& screen = OpenColony();
    game.Advance(1);
    Microbe& microbe = *Microbes(screen).front();
    microbe.setHealth(0.1f);
    screen.RecalculateColonyHealth();
    game.Step(1);
    ASSERT_TRUE(screen.colonyHealthTutorial->activeSelf());
    screen.OnColonyHealthTutorialPressed();
    game.Advance(0.6);
    EXPECT_FALSE(screen.colonyHealthTutorial->activeSelf());
    EXPECT_FALSE(screen.requestColonyHealthTutorialExit);
}

TEST_F(MicroscopeSuckersAndHints, AHintBubbleGrowsInAndShrinksAwayAndAGoneMicrobesMarkerShrinksAway) {
    MicroscopeScreen& screen = OpenColony();
    // With a count of 1 the baby hint passes as already shown, so hatching does not put another
    // text into the bubble being watched.
    screen.microscopeData->babyTutorialCount = 1;
    game.Advance(1);
    Microbe& microbe = *Microbes(screen).front();
    // The test holds its own Ref so that it can still follow the marker after the microbe is gone.
    // The Ref reads as null once the marker has been removed.
    engine::Ref<MicrobeMarker> marker = microbe.microbeMarker;
    ASSERT_NE(marker.get(), nullptr);
    engine::ui::Text& bubble = *marker->textMessage;
    ASSERT_TRUE(bubble.gameObject().activeSelf());
    EXPECT_EQ(bubble.text(), "Tap an egg to hatch a microbe!");
    screen.eggs.front()->PopEgg();
    // Two steps are enough to start the shrinking but not to finish it: the bubble must still be
    // active and already smaller than full size.
    game.Step(2);
    EXPECT_TRUE(bubble.gameObject().activeSelf());
    EXPECT_LT(bubble.transform().localScale().x, 1) << "the hatch hint shrinks away once hatched";
    game.Advance(1);
    EXPECT_FALSE(bubble.gameObject().activeSelf());
    marker->ShowText("Again");
    game.Step(1);
    EXPECT_LT(bubble.transform().localScale().x, 0.5f) << "a bubble grows in from small";
    game.Advance(1);
    EXPECT_FLOAT_EQ(bubble.transform().localScale().x, 1);

    microbe.setIsDead(true);
    game.Step(2);
    ASSERT_TRUE(marker->touchCollider->gameObject().activeSelf());
    // From here on only the marker is read, not the microbe, because the marker has to outlive it
    // for as long as it takes to shrink.
    microbe.DoImmediateDeath();
    game.Step(3);
    ASSERT_NE(marker.get(), nullptr);
    EXPECT_LT(marker->transform().localScale().x, 1);
    game.Advance(1.5);
    EXPECT_EQ(marker.get(), nullptr) << "the marker is removed once shrunk";
}

// Two hints whose targets lie side by side below the view are kept low on it, the one at the foot,
// the other going up from there until the two stand apart, with room between them.
TEST_F(MicroscopeSuckersAndHints, TwoHintsWhoseTargetsLieBelowTheViewStandApart) {
    MicroscopeScreen& screen = OpenColony();
    std::vector<MicrobeMarker*> markers;
    for (const float x : {-20.0f, 20.0f}) {
        auto& target = engine::GameObject::Create("Target", &screen.transform());
        target.transform().setPosition({x, -400, 0});
        auto& collider = target.AddComponent<engine::CircleCollider2D>();
        collider.setRadius(5);
        // A trigger takes part in overlap queries without pushing other bodies, so the two targets
        // stay where they were put.
        collider.setIsTrigger(true);
        MicrobeMarker* marker = screen.CreateMicrobeMarker(collider);
        ASSERT_NE(marker, nullptr);
        marker->ShowText(x < 0 ? "Tap to remove microbe suckers." : "Rings indicate microbe is unhealthy!");
        markers.push_back(marker);
    }
    game.Step(10);
    // Anchors are fractions of the parent's size, so 0.5 is half way up.
    const auto& a = engine::ui::RectTransform::Of(markers[0]->textMessage->gameObject());
    const auto& b = engine::ui::RectTransform::Of(markers[1]->textMessage->gameObject());
    EXPECT_LT(std::max(a.anchorMax().y, b.anchorMax().y), 0.5f) << "both low on the view";
    // Two boxes meet when they overlap on both axes. The vertical comparison adds 0.005, so a gap
    // that is too narrow counts as meeting: with one top at 0.100 and the other bottom at 0.103,
    // 0.103 < 0.105 still holds.
    const bool meet = a.anchorMin().x < b.anchorMax().x && b.anchorMin().x < a.anchorMax().x &&
                      a.anchorMin().y < b.anchorMax().y + 0.005f &&
                      b.anchorMin().y < a.anchorMax().y + 0.005f;
    EXPECT_FALSE(meet) << a.anchorMin().y << " to " << a.anchorMax().y << " and " << b.anchorMin().y << " to "
                       << b.anchorMax().y;
}

TEST_F(MicroscopeSuckersAndHints, TheCameraShowsTheWholeDishWithoutABanner) {
    MicroscopeScreen& screen = OpenColony();
    ASSERT_NE(screen.touchCamera.get(), nullptr);
    screen.ResetCamera(true);
    const engine::Camera& camera = *screen.microscopeCamera;
    EXPECT_GE(camera.orthographicSize, 140);
    EXPECT_NEAR(camera.transform().position().x, 0, 1e-3f);
    EXPECT_NEAR(camera.transform().position().y, 0, 1e-3f);
    // The upper limit of the view is the one recorded at the start, so nothing has been taken off
    // it for a banner.
    EXPECT_FLOAT_EQ(screen.touchCamera->maxVisibleY, screen.initialMaxVisibleY);
}

// A grown, healthy microbe swims out of the dish by itself: the score goes up by one and is
// saved, and the microbe's record is gone.
TEST_F(MicroscopeSuckersAndHints, AGrownHealthyMicrobeLeavesTheDishForScore) {
    MicroscopeScreen& screen = OpenColony();
    Microbe& microbe = *Microbes(screen).front();
    // Copied now because the microbe no longer exists when its record is looked up at the end.
    const engine::Guid microbeGuid = microbe.microbeData->microbeGuid;
    screen.eggs.front()->PopEgg();
    screen.nextEggCreationTime = engine::DateTime::MaxValue();
    game.Advance(1);
    microbe.microbeData->lifeSpan = 1;
    microbe.setGrowthProgress(1);
    // Growth is already complete, so health alone decides. The values 0.49 and 0.51 lie just on
    // either side of the 0.5 that leaving needs.
    microbe.setHealth(0.49f);
    game.Step(2);
    EXPECT_FALSE(microbe.isLeaving) << "leaving needs health 0.5";
    microbe.setHealth(0.51f);
    game.Step(2);
    ASSERT_TRUE(microbe.isLeaving);
    // The Ref turns false when the microbe is destroyed, which ends the loop below. The loop stops
    // after 120 * 0.5 = 60 seconds at the latest, so a microbe that never gets out fails the test
    // instead of hanging it.
    engine::Ref<Microbe> ref(&microbe);
    for (int i = 0; i < 120 && ref; ++i) game.Advance(0.5);
    ASSERT_FALSE(ref) << "it swam out";
    EXPECT_EQ(screen.microscopeData->score, 1);
    EXPECT_EQ(screen.scoreText->text(), "Score: 1");
    // Saves may still be waiting to be written, so they are flushed before the files are read
    // back.
    AmoebaFile::FlushPendingSaves();
    EXPECT_EQ(MicroscopeFiles::LoadMicroscopeData(guid)->score, 1);
    EXPECT_FALSE(MicroscopeFiles::LoadMicroscopeMicrobe(guid, microbeGuid).has_value());
}

}  // namespace
