// The hummingbird feeder and its hummingbirds: the kinds kept in the config string, the six
// feeding places and how they spread, the stray bird that keeps away from feeders, the feeder's
// own birds, arrival, the wing poses and the pitch of a still bird.

#include "activities/toys/wildlife/hummingbird_item.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "activities/economy/inventory_manager.h"
#include "activities/toys/wildlife/general_bird_head.h"
#include "activities/toys/wildlife/general_bird_item.h"
#include "activities/toys/wildlife/hummingbird_feeder_item.h"
#include "engine/core/log.h"
#include "wildlife_fixture.h"

namespace wildlife_test {
namespace {

using engine::Vector2;
using engine::Vector3;
using State = HummingBirdItem::BirdState;

// Feeders are put together by hand here, with their config string and their place in the
// enclosure, so a test decides what a feeder knows before its first step.
class HummingBirdTest : public WildlifeTest {
protected:
    // The config string is filled in before the instance is handed over, and both come before the
    // first step, so the feeder starts with its stored kinds. With `start` false no step is run,
    // which lets a test change the feeder's fields first.
    HummingBirdFeederItem& Feeder(Vector3 at, const std::string& configString = "", bool start = true) {
        engine::GameObject* root =
            engine::Templates::Instantiate(HummingBirdFeederItem::SKU, &enclosure->transform());
        EXPECT_NE(root, nullptr);
        root->transform().setPosition(at);
        auto* feeder = root->GetComponentInChildren<HummingBirdFeederItem>(true);
        auto instance = std::make_shared<SingleOwnedItemInstance>(engine::DateTime::Now(), 0, engine::Guid(),
                                                                  HummingBirdFeederItem::SKU);
        instance->configString = configString;
        feeder->SetOwnedInstance(instance);
        enclosure->SetIsInEnclosure(true, *feeder);
        // The listeners are told by hand, after the feeder has been marked as inside, so a bird
        // that reacts to the news can already find it in the enclosure.
        enclosure->NotifyChangeListeners(Enclosure::ChangeListenerType::ItemAdded, feeder);
        if (start) game.Step();
        return *feeder;
    }
    HummingBirdItem& Stray() {
        HummingBirdItem& bird = Make<HummingBirdItem>(HummingBirdItem::TemplateName);
        game.Step();
        return bird;
    }
    // A bird of the feeder's own kind at `at`, seeking a place.
    HummingBirdItem& Visitor(Vector3 at) {
        HummingBirdItem& bird = Stray();
        // Only x and y are taken from `at`; the bird keeps its own z.
        bird.transform().setPosition(Vector3(at.x, at.y, bird.transform().position().z));
        return bird;
    }
};

TEST_F(HummingBirdTest, ANewFeederDrawsTwoKindsAndABadKeyIsDrawnAgainAlone) {
    HummingBirdFeederItem& fresh = Feeder(Vector3(0, 0, 0));
    ASSERT_EQ(fresh.BirdTypes().size(), 2u);
    // The string is read back after the start, so the comparison shows that the drawn kinds were
    // also stored under their keys.
    const std::string stored = fresh.ownedInstance->ConfigString();
    EXPECT_EQ(PlaygroundItem::GetConfigStringValue(&stored, "birdtype0"),
              std::to_string(fresh.BirdTypes()[0]));
    EXPECT_EQ(PlaygroundItem::GetConfigStringValue(&stored, "birdtype1"),
              std::to_string(fresh.BirdTypes()[1]));
    EXPECT_EQ(fresh.Birds().size(), 2u);

    // Kinds run from 0 to 2, so 7 is out of range and x is no number. Only the second key is bad
    // in both strings, and the good 2 in the first must survive the new draw.
    for (const char* bad : {"birdtype0=2;birdtype1=7", "birdtype0=2;birdtype1=x"}) {
        HummingBirdFeederItem& kept = Feeder(Vector3(0, 0, 0), bad);
        ASSERT_EQ(kept.BirdTypes().size(), 2u);
        EXPECT_EQ(kept.BirdTypes()[0], 2) << bad;
        EXPECT_GE(kept.BirdTypes()[1], 0);
        EXPECT_LT(kept.BirdTypes()[1], 3);
        const std::string now = kept.ownedInstance->ConfigString();
        EXPECT_EQ(PlaygroundItem::GetConfigStringValue(&now, "birdtype0"), "2");
        EXPECT_EQ(PlaygroundItem::GetConfigStringValue(&now, "birdtype1"),
                  std::to_string(kept.BirdTypes()[1]));
    }
}

TEST_F(HummingBirdTest, ASeventhBirdIsRefusedAndPicksAnotherPlan) {
    HummingBirdFeederItem& feeder = Feeder(Vector3(0, 0, 0));
    std::vector<HummingBirdItem*> birds;
    for (int i = 0; i < 7; ++i) birds.push_back(&Stray());
    // The birds stand in a row 30 units above the feeder, at x from -9 to 9 in steps of 3, so each
    // one comes from a different angle.
    for (int i = 0; i < 7; ++i) birds[size_t(i)]->transform().setPosition(Vector3(float(i) * 3 - 9, 30, 0));
    // Six registrations fill the feeder, and the seventh must be turned down without disturbing
    // the places already given.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(feeder.RegisterBirdForFeeding(*birds[size_t(i)])) << i;
    EXPECT_FALSE(feeder.RegisterBirdForFeeding(*birds[6]));
    // Sorted by their angle.
    for (size_t i = 1; i < feeder.Places().size(); ++i)
        EXPECT_LE(feeder.Places()[i - 1].feedingAngle, feeder.Places()[i].feedingAngle);
    // The seventh asked by a tap goes elsewhere.
    birds[6]->StartState(State::HoverAtRandomTarget);
    birds[6]->StartUsingFeeder(feeder);
    // Either new plan is accepted. What counts is that the refused bird does not keep the full
    // feeder as the one it uses.
    EXPECT_NE(birds[6]->UsingFeeder(), &feeder);
    EXPECT_TRUE(birds[6]->CurrentState() == State::MoveToRandomTarget ||
                birds[6]->CurrentState() == State::MoveToFeedingTarget);
}

TEST_F(HummingBirdTest, ABirdOnTheCentreFeedsFromTheLeftAndTheAngleRuleIsKept) {
    HummingBirdFeederItem& feeder = Feeder(Vector3(0, 0, 0));
    // A bird exactly on the feeding point gives no direction to work from, so a fixed one is used:
    // it faces right, along (1, 0, 0), from the left side, which is 90 degrees.
    HummingBirdItem& bird = Visitor(feeder.FeedingPoint());
    ASSERT_TRUE(feeder.RegisterBirdForFeeding(bird));
    EXPECT_EQ(feeder.Places()[0].feedingDirection, Vector3(1, 0, 0));
    EXPECT_FLOAT_EQ(feeder.Places()[0].feedingAngle, 90.0f);

    engine::GameObject& object = engine::GameObject::Create("Feeder");
    // The object is inactive while the component is added, so the field can be set before the
    // component wakes. Activating it then brings 61 down to 60, the widest angle at which six
    // birds fit into 360 degrees.
    object.SetActive(false);
    auto& wide = object.AddComponent<HummingBirdFeederItem>();
    wide.minAngleBetweenBirds = 61;
    object.SetActive(true);
    EXPECT_FLOAT_EQ(wide.minAngleBetweenBirds, 60.0f);
}

TEST_F(HummingBirdTest, ArrivingBirdsSpreadTheirNeighboursBySixtyDegreesASide) {
    HummingBirdFeederItem& feeder = Feeder(Vector3(0, 0, 0));
    const Vector3 centre = feeder.FeedingPoint();
    // Birds standing above the flower at 0, 10 and 350 degrees.
    auto at = [&](float angle) {
        const float a = glm::radians(angle);
        return centre + Vector3(-std::sin(a), std::cos(a), 0) * 30.0f;
    };
    HummingBirdItem& arriving = Stray();
    HummingBirdItem& left = Stray();
    HummingBirdItem& right = Stray();
    arriving.transform().setPosition(at(0));
    left.transform().setPosition(at(10));
    right.transform().setPosition(at(350));
    for (HummingBirdItem* bird : {&arriving, &left, &right})
        ASSERT_TRUE(feeder.RegisterBirdForFeeding(*bird));
    float a = 0;
    ASSERT_TRUE(feeder.GetFeedingAngle(arriving, a));
    EXPECT_NEAR(a, 0, 0.01f);
    // Reaching the prepare position is what pushes the neighbours apart. The arriving bird is at
    // 0, so the one at 10 goes to 60 and the one at 350 goes to 300, which is 60 on the other
    // side.
    ASSERT_TRUE(feeder.ReachedPreparePosition(arriving));
    feeder.GetFeedingAngle(left, a);
    EXPECT_NEAR(a, 60, 0.01f);
    feeder.GetFeedingAngle(right, a);
    EXPECT_NEAR(a, 300, 0.01f);
}

TEST_F(HummingBirdTest, AStrayLeavesForAFeederStaysHiddenAndReturnsWhenTheLastGoes) {
    HummingBirdItem& stray = Stray();
    EXPECT_TRUE(stray.IsShown());
    HummingBirdFeederItem& feeder = Feeder(Vector3(0, 0, 0));
    game.Step();
    EXPECT_EQ(stray.CurrentState(), State::ExitAndPause);
    // At most 600 frames, or 12 seconds, are given for leaving; the assertion below catches a bird
    // that did not make it.
    for (int frame = 0; frame < 600 && stray.CurrentState() != State::Pause; ++frame) game.Step(1, 0.02f);
    ASSERT_EQ(stray.CurrentState(), State::Pause);
    EXPECT_FALSE(stray.IsShown());
    // Its pause over, it pauses again while a feeder stands.
    stray.SetCurrentRemain(0.01f);
    game.Step(2, 0.02f);
    EXPECT_EQ(stray.CurrentState(), State::Pause);
    const float before = stray.CurrentRemain();
    // The feeder is taken out of the enclosure before the listeners hear of it, so a bird that
    // looks for remaining feeders at the news finds none.
    enclosure->SetIsInEnclosure(false, feeder);
    enclosure->NotifyChangeListeners(Enclosure::ChangeListenerType::ItemRemoved, &feeder);
    // Losing the last feeder lengthens the running pause by 100 seconds and does not end it. No
    // step runs in between, so the difference can be checked closely.
    EXPECT_NEAR(stray.CurrentRemain(), before + 100, 0.01f);
    stray.SetCurrentRemain(0.01f);
    game.Step(2, 0.02f);
    EXPECT_EQ(stray.CurrentState(), State::MoveToRandomTarget);
    EXPECT_TRUE(stray.IsShown());
}

TEST_F(HummingBirdTest, AFeedersBirdsFirstComeFiveToTenSecondsAfterStartAndTheBarSendsThemAway) {
    HummingBirdFeederItem& feeder = Feeder(Vector3(0, 0, 0));
    ASSERT_EQ(feeder.Birds().size(), 2u);
    std::vector<HummingBirdItem*> own;
    // The pointers are copied out because moving the feeder to the bar empties its list, while the
    // birds themselves live on until they have flown off.
    for (const auto& ref : feeder.Birds()) own.push_back(ref.get());
    game.Step();
    for (HummingBirdItem* bird : own) {
        EXPECT_EQ(bird->CurrentState(), State::Pause);
        // The steps already run have used a little of the pause, hence the slack below 5 seconds.
        EXPECT_GE(bird->CurrentRemain(), 5.0f - 0.1f);
        EXPECT_LE(bird->CurrentRemain(), 10.0f);
        EXPECT_FALSE(bird->IsShown());
    }
    // The bar sends a paused bird out from the border with a chirp, and away for good.
    const int chirps = own[0]->ChirpsPlayed();
    feeder.MovePositionOnBar(true);
    EXPECT_TRUE(feeder.Birds().empty());
    EXPECT_EQ(own[0]->CurrentState(), State::ExitAndDie);
    EXPECT_TRUE(own[0]->IsShown());
    EXPECT_EQ(own[0]->ChirpsPlayed(), chirps + 1);
    // The reference turns null once the bird is destroyed, whereas the plain pointer in `own`
    // would be left dangling and must not be used after that.
    engine::Ref<HummingBirdItem> gone(own[0]);
    for (int frame = 0; frame < 600 && gone.get(); ++frame) game.Step(1, 0.02f);
    EXPECT_EQ(gone.get(), nullptr);
}

TEST_F(HummingBirdTest, ArrivalIsWithinTwoUnits) {
    HummingBirdItem& bird = Stray();
    const Vector3 at = bird.transform().position();
    Vector2 direction;
    float force = 0;
    // The targets lie 1.5 and 2.5 units away, on both sides of the limit of 2. No step is run, so
    // the bird stays where `at` was read.
    bird.SetTargetPosition(at + Vector3(1.5f, 0, 0));
    EXPECT_TRUE(bird.CalculateMoveDirection(direction, force));
    EXPECT_EQ(force, 0.0f);
    bird.SetTargetPosition(at + Vector3(2.5f, 0, 0));
    EXPECT_FALSE(bird.CalculateMoveDirection(direction, force));
    EXPECT_EQ(direction, Vector2(1, 0));
    // Mass 1, drag 5: a draw of 100 to 120 times both.
    EXPECT_GE(force, 500.0f);
    EXPECT_LE(force, 600.0f);
}

TEST_F(HummingBirdTest, TheWingsRunThroughFourPosesAndAStillBirdPitchesToMinusThirty) {
    HummingBirdItem& bird = Stray();
    bird.StartState(State::Pause);
    // This bird is made without a template and is never stepped, so only the calls below move its
    // wings and the poses can be counted from the first.
    engine::GameObject& object = engine::GameObject::Create("Bird");
    auto& wings = object.AddComponent<HummingBirdItem>();
    // The fifth value repeats the first, which shows that the cycle closes after four poses.
    const float expected[] = {-55, -0.0f, 55, 0.0f, -55};
    for (float e : expected) {
        wings.FlapWings();
        EXPECT_FLOAT_EQ(wings.WingAngle(), e);
    }
    EXPECT_TRUE(std::signbit(-0.0f));
    wings.FlapWings();
    // The float comparison in the loop treats -0 and 0 as equal and cannot tell the two level
    // poses apart. A true -0 is not less than 0 either, so this pose has to be a tiny negative
    // number.
    EXPECT_LT(wings.WingAngle(), 0);  // −0 after −55
    EXPECT_GT(wings.WingAngle(), -1e-30f);

    HummingBirdItem& still = Stray();
    still.MaintainHoverPosition(true);
    // The pitch is approached over time, so the bird gets three seconds before it must be within
    // half a degree of -30.
    Play(3);
    EXPECT_NEAR(still.BodyPitch(), -30.0f, 0.5f);
}

}  // namespace
}  // namespace wildlife_test

namespace wildlife_test {
namespace {

TEST_F(HummingBirdTest, ATapCallsTheHummingbirdsWhichFlyInAndFeedAtTheFlower) {
    HummingBirdFeederItem& feeder = Feeder(Vector3(0, 0, 0));
    HummingBirdItem& bird = Stray();
    // The stray leaves for the feeder; one of the feeder's own birds comes in its stead.
    HummingBirdItem& own = *feeder.Birds()[0].get();
    // The feeder's own bird would otherwise stay hidden for 5 to 10 seconds; the short rest brings
    // it out within the next steps.
    own.SetCurrentRemain(0.01f);
    game.Step(2, 0.02f);
    ASSERT_TRUE(own.IsShown());
    TouchHandler::TouchInfo tap(1, {0.0f, 0.0f}, engine::TouchPhase::Began, &feeder.gameObject(),
                                TouchHandler::TouchType::PlaygroundItem, nullptr);
    feeder.HandleSingleTap(tap);
    EXPECT_EQ(own.UsingFeeder(), &feeder);
    EXPECT_EQ(own.CurrentState(), State::MoveToFeedingTarget);
    // The stray was sent away when the feeder came, so the tap must not call it.
    EXPECT_NE(bird.UsingFeeder(), &feeder);
    bool fed = false;
    for (int frame = 0; frame < 500 && !fed; ++frame) {
        game.Step(1, 0.02f);
        fed = own.CurrentState() == State::Feed;
    }
    ASSERT_TRUE(fed);
    Play(0.5);
    // Feeding may already be over after half a second, and the beak is only expected near the
    // flower while it lasts.
    if (own.CurrentState() == State::Feed) {
        const Vector3 beak = own.beak->position();
        EXPECT_LT(glm::length(Vector2(beak - feeder.GetFeedingCenterPosition())), 8.0f);
    }
}

TEST_F(HummingBirdTest, AnEmptyTemplateOrClipListMakesAndPlaysNothingAndSaysSo) {
    // The capture is made first, so it is already listening when each of the three messages is
    // logged.
    engine::LogCapture log;
    // The feeder is left without a step so that its templates can be cleared before it has made
    // any birds.
    HummingBirdFeederItem& feeder = Feeder(Vector3(0, 0, 0), "", false);
    feeder.hummingBirdPrefabs.clear();
    game.Step(2);
    // Birds are asked for once more by hand after the steps, and still none may appear.
    feeder.CreateAllBirdsIfRequired();
    EXPECT_TRUE(feeder.Birds().empty());
    EXPECT_TRUE(log.Contains("no hummingbird templates"));

    HummingBirdItem& bird = Stray();
    bird.chirpClips.clear();
    bird.PlayRandomChirp();
    EXPECT_TRUE(log.Contains("HummingBirdItem has no chirp clips"));

    GeneralBirdItem& stray = Make<GeneralBirdItem>(GeneralBirdItem::StrayTemplateName);
    game.Step();
    ASSERT_NE(stray.Head(), nullptr);
    stray.Head()->birdClips.clear();
    stray.Head()->PlayRandomAudioClip();
    EXPECT_TRUE(log.Contains("GeneralBirdHead has no chirp clips"));
}

}  // namespace
}  // namespace wildlife_test
