// The toilet and its bowl: the seat, poo kept in the water or pushed off the rim, the flush and
// its end, a tap that flushes only once the flush sound is over, and edit mode emptying the bowl.

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "poo_fixture.h"

using engine::Vector2;
using engine::Vector3;

namespace care_test {
namespace {

// Builds one toilet at the origin for each test and keeps pointers to it and its bowl. The tests
// place poo relative to the bowl's centre, hand it to the bowl directly, then step or advance the
// game and check the bowl's lists, the poo's body and the collected count. SetUp stops at a
// missing bowl, since the tests use the pointer unchecked.
class ToiletTest : public PooTest {
protected:
    void SetUp() override {
        PooTest::SetUp();
        toilet = &MakeToilet(Vector3(0, 0, 0));
        bowl = toilet->mainBowl.get();
        ASSERT_TRUE(bowl);
        game.Step();
    }
    // Read afresh on each call, so it follows a toilet that has been moved.
    Vector2 Centre() const { return Flat(bowl->transform().position()); }
    // A poo in the bowl's plane at `offset` from its centre.
    PooItem& PooAt(Vector2 offset) {
        PooItem* poo = NewPoo(Vector3(Centre().x + offset.x, Centre().y + offset.y, 0));
        EXPECT_TRUE(poo);
        return *poo;
    }
    // The arguments are swapped on purpose: atan2(x, y) gives 0 for up (0, 1), 90 for right (1, 0)
    // and -90 for left.
    static float Angle(Vector2 v) { return glm::degrees(std::atan2(v.x, v.y)); }  // from up, clockwise

    ToiletItem* toilet = nullptr;
    ToiletMainBowl* bowl = nullptr;
};

TEST_F(ToiletTest, APooOnTheCentreIsPushedOutToTheRight) {
    PooItem& poo = PooAt({0, 0});
    // A poo exactly on the centre has no direction to be pushed in, so this covers the fallback:
    // straight right, to the distance where bowl and poo just touch.
    EXPECT_FALSE(bowl->DoExcludePoo(poo, true));
    game.Step();
    const Vector2 d = Flat(poo.transform().position()) - Centre();
    const float R = bowl->BowlRadius() + bowl->PooRadius(poo);
    EXPECT_NEAR(d.x, R, 1e-2);
    EXPECT_NEAR(d.y, 0, 1e-2);
    // Either answer will do: the bowl reports the poo clear, or it lies within 0.01 of the
    // touching distance, where rounding may tip the result.
    EXPECT_TRUE(bowl->DoExcludePoo(poo, false) || static_cast<double>(std::abs(glm::length(d) - R)) < 1e-2);
}

// Targets nearer to up than 30 degrees are moved to 30 on the poo's own side, so 0.1 becomes 30
// and -0.1 becomes -30. From 30 outwards the angle is kept: 31 stays 31.
TEST_F(ToiletTest, RimPooIsNeverPushedAcrossTheSectorAroundUp) {
    struct Case {
        float angle;     // of the poo, degrees clockwise from the bowl's up
        float outAngle;  // of the push target
    };
    const Case cases[] = {{0.1f, 30}, {-0.1f, -30}, {20, 30}, {-29, -30}, {31, 31}, {-60, -60}, {180, 180}};
    for (const Case& c : cases) {
        const float r = glm::radians(c.angle);
        // Half a unit inside the rim the poo's centre is over the bowl, yet the poo does not count
        // as inside.
        PooItem& poo = PooAt(Vector2(std::sin(r), std::cos(r)) * (bowl->BowlRadius() - 0.5f));
        ASSERT_FALSE(bowl->PooShouldBeInside(poo));
        bowl->DoExcludePoo(poo, true);
        // No frame is stepped in this loop, so the target is read from the rigid body rather than
        // the transform.
        const Vector2 d = poo.rb->position() - Centre();
        const float got = Angle(d);
        // remainder wraps the difference, so -180 measured against 180 gives 0 instead of 360.
        EXPECT_NEAR(std::remainder(got - c.outAngle, 360.0f), 0, 0.05f) << c.angle;
        poo.RemovePoo();
    }
}

TEST_F(ToiletTest, RimPooIsExcludedAndPushedClearThenForgotten) {
    PooItem& poo = PooAt({bowl->BowlRadius() - 0.5f, 0});
    // AddPoo sorts by position: a rim poo goes on the excluded list, unclaimed and uncounted. The
    // push then happens over the following frames.
    bowl->AddPoo(poo);
    EXPECT_TRUE(bowl->IsExcluded(poo));
    EXPECT_FALSE(poo.isIgnored);
    EXPECT_EQ(bowl->NumberOfPoos(), 0);
    game.Step(240);
    EXPECT_FALSE(bowl->IsExcluded(poo));
    EXPECT_GT(glm::length(Flat(poo.transform().position()) - Centre()),
              bowl->BowlRadius() + bowl->PooRadius(poo));
}

TEST_F(ToiletTest, PooInsideFloatsClaimedAndDraggingItOutFreesIt) {
    PooItem& poo = PooAt({1, -2});
    // Saved before AddPoo, because the poo must get this depth back when it is released.
    const float depth = poo.transform().position().z;
    bowl->AddPoo(poo);
    ASSERT_TRUE(bowl->IsContained(poo));
    EXPECT_TRUE(poo.isIgnored);
    EXPECT_EQ(toilet->NumberOfPoos(), 1);
    ASSERT_TRUE(bowl->containedPoo.front()->joint.get());
    EXPECT_TRUE(bowl->containedPoo.front()->joint->maxDistanceOnly());
    // The limit is on the poo's centre, so the poo's own radius is taken off to keep all of it
    // within the rim.
    EXPECT_LE(bowl->containedPoo.front()->joint->distance(), bowl->BowlRadius() - bowl->PooRadius(poo));
    game.Step(120);
    EXPECT_TRUE(bowl->PooShouldBeInside(poo));
    // Taken out of the water by the player and dropped outside: unclaimed, its depth back.
    bowl->RemoveContainedPoo(poo);
    EXPECT_FALSE(poo.isIgnored);
    EXPECT_FLOAT_EQ(poo.transform().position().z, depth);
    EXPECT_TRUE(poo.collider->enabled());
    EXPECT_FALSE(poo.rb->isKinematic());
    // The records are reused.
    EXPECT_EQ(bowl->unusedContainedPoo.size(), 1u);
    // The poo has not moved since its release, so it is claimed again, and the one spare record is
    // taken instead of a new one being made.
    bowl->AddPoo(poo);
    EXPECT_TRUE(bowl->unusedContainedPoo.empty());
}

TEST_F(ToiletTest, TheFlushsEndRemovesAndScoresEachPoo) {
    std::vector<PooItem*> poos;
    for (const Vector2 at : {Vector2(2, -2), Vector2(-3, -1), Vector2(0, -4)}) {
        poos.push_back(&PooAt(at));
        bowl->AddPoo(*poos.back());
    }
    ASSERT_EQ(bowl->NumberOfPoos(), 3);
    // Starting the flush moves the records from the contained list to the flushing list and takes
    // the poos out of physics: kinematic, with colliders off.
    bowl->StartFlush();
    EXPECT_TRUE(bowl->IsFlushing());
    EXPECT_EQ(bowl->flushingPoo.size(), 3u);
    EXPECT_TRUE(bowl->containedPoo.empty());
    for (const auto& record : bowl->flushingPoo) {
        EXPECT_FLOAT_EQ(record->flushFracSpeed, 0.5f);
        EXPECT_TRUE(record->poo->rb->isKinematic());
        EXPECT_FALSE(record->poo->collider->enabled());
    }
    // A second start changes nothing.
    const float elapsed = bowl->flushElapsed;
    bowl->StartFlush();
    EXPECT_EQ(bowl->flushElapsed, elapsed);
    // The flush lasts about 5.2 seconds: still running at 5.1, over at 5.3.
    game.Advance(5.1);
    EXPECT_TRUE(bowl->IsFlushing());
    game.Advance(0.2);
    EXPECT_FALSE(bowl->IsFlushing());
    EXPECT_EQ(bowl->NumberOfPoos(), 0);
    EXPECT_EQ(collected, 3);
    EXPECT_EQ(ActivePoos(), 0);
    // Further frames must not score the same poos again.
    game.Step(5);
    EXPECT_EQ(collected, 3);
}

TEST_F(ToiletTest, PooThatJoinsALateFlushIsDrawnInFaster) {
    PooItem& early = PooAt({2, -3});
    bowl->AddPoo(early);
    bowl->StartFlush();
    game.Advance(2.6);
    ASSERT_TRUE(bowl->IsFlushing());
    PooItem& late = PooAt({-2, -3});
    // Taken before AddPoo, with no frame in between, so it is the progress the late record is
    // given. At about 2.6 of 5.2 seconds w is 0.5, and the speed is 0.5 + 0.5 * 4.5 = 2.75.
    const float w = bowl->flushElapsed / 5.2f;
    bowl->AddPoo(late);
    ASSERT_TRUE(bowl->IsFlushingPoo(late));
    EXPECT_TRUE(late.isIgnored);
    const auto& record = *bowl->flushingPoo.back();
    EXPECT_EQ(record.poo.get(), &late);
    EXPECT_NEAR(record.flushFracSpeed, 0.5f + w * 4.5f, 1e-4);
    EXPECT_GT(record.flushFracSpeed, 2.7f);
}

TEST_F(ToiletTest, APooOnTheDrainGoesThroughInItsFirstFlushFrame) {
    const Vector2 drain = Flat(bowl->flushDrain->position()) - Centre();
    PooItem& poo = PooAt(drain);
    bowl->AddPoo(poo);
    bowl->StartFlush();
    ASSERT_EQ(bowl->flushingPoo.size(), 1u);
    // The starting fraction is 0 because the poo has no distance left to travel to the drain.
    EXPECT_FLOAT_EQ(bowl->flushingPoo.front()->initialFlushFrac, 0);
    game.Step();
    ASSERT_EQ(bowl->flushingPoo.size(), 1u);
    EXPECT_TRUE(bowl->flushingPoo.front()->movingThroughDrain);
    // One second is well short of the flush's end, so this poo is scored by passing through the
    // drain.
    game.Advance(1);
    EXPECT_EQ(collected, 1);
}

TEST_F(ToiletTest, ATapFlushesOnlyWhenTheFlushSoundIsOver) {
    toilet->flushAudio = engine::AudioClip::Create("flush", 48000, 1, 48000);
    PooItem& poo = PooAt({1, -1});
    bowl->AddPoo(poo);
    toilet->FlushToilet();
    ASSERT_TRUE(bowl->IsFlushing());
    // Without playback the sound counts as over at once, and the refusal below could not be
    // tested.
    if (!toilet->audioSource->isPlaying()) GTEST_SKIP() << "no audio playback here";
    // Ends the flush but leaves the sound playing, so only the sound can hold back the second tap.
    bowl->StopFlush();
    toilet->FlushToilet();
    EXPECT_FALSE(bowl->IsFlushing());
}

TEST_F(ToiletTest, EditModeEmptiesTheBowlAndFreesTheSeat) {
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(30, 30, 0));
    ASSERT_TRUE(toilet->SitAmoeba(amoeba));
    EXPECT_GE(bowl->collisionLayer, 0);
    EXPECT_EQ(bowl->gameObject().layer(), bowl->collisionLayer);
    PooItem& inside = PooAt({0, -2});
    PooItem& rim = PooAt({0, -(bowl->BowlRadius() - 0.5f)});
    bowl->AddPoo(inside);
    bowl->AddPoo(rim);
    // Poo added while someone sits takes the bowl's current layer, so the layer must be set before
    // AddPoo.
    EXPECT_EQ(inside.gameObject().layer(), bowl->collisionLayer);
    toilet->SetupForPlacement();
    // Both are collected, the rim poo too, although it is not counted among the bowl's contents.
    EXPECT_EQ(collected, 2);
    EXPECT_EQ(ActivePoos(), 0);
    EXPECT_FALSE(toilet->IsSittingAmoeba(amoeba));
    EXPECT_EQ(bowl->collisionLayer, -1);
    EXPECT_EQ(bowl->gameObject().layer(), bowl->DefaultCollisionLayer());
}

TEST_F(ToiletTest, TheSeatIsHeldUntilItsAmoebaIsClearOfTheBowl) {
    AmoebaMaker& first = MakeAmoebaAt(Vector3(0, -4, 0));
    AmoebaMaker& second = MakeAmoebaAt(Vector3(30, 30, 0));
    ASSERT_TRUE(toilet->RegisterForFutureSitting(first));
    // A reservation keeps others off the seat but claims no collision layer yet; -1 means none is
    // held.
    EXPECT_EQ(bowl->collisionLayer, -1);
    EXPECT_FALSE(toilet->CanSitOnBowl(second));
    EXPECT_FALSE(toilet->RegisterForFutureSitting(second));
    EXPECT_FALSE(toilet->SitAmoeba(second));
    ASSERT_TRUE(toilet->SitAmoeba(first));
    // Only asks to leave. The amoeba at (0, -4) is still over the bowl, so the seat stays taken
    // until a later frame finds it clear.
    toilet->UnsitCurrentAmoebaWhenReady(first);
    // Still on the bowl: nobody may sit, the leaving amoeba included.
    game.Step();
    EXPECT_TRUE(toilet->IsSittingAmoeba(first));
    EXPECT_FALSE(toilet->CanSitOnBowl(first));
    EXPECT_FALSE(toilet->CanSitOnBowl(second));
    // Clear of the rim by 1.5 tail radii (the toilet is moved away).
    toilet->container->transform().setPosition(Vector3(40, 40, 0));
    game.Step();
    EXPECT_FALSE(toilet->IsSittingAmoeba(first));
    EXPECT_TRUE(toilet->SitAmoeba(second));
}

TEST_F(ToiletTest, PositionsForTheSeatFollowTheBowl) {
    AmoebaMaker& one = MakeAmoebaAt(Vector3(30, 30, 0));
    AmoebaSphere* tail = one.amoebaController()->tail.get();
    // An amoeba of one sphere has no tail, so its head stands in for it.
    if (!tail) tail = one.amoebaController()->head.get();
    const Vector3 at = toilet->PooTailPosition(one);
    // A one-sphere amoeba's tail sits one tail radius inside the rim, straight down.
    EXPECT_NEAR(at.x, Centre().x, 1e-4);
    EXPECT_NEAR(at.y, Centre().y - (bowl->BowlRadius() - tail->Radius()), 1e-4);
    EXPECT_NEAR(toilet->PrepareToPooAxis(one).y, -1, 1e-5);
    const engine::Bounds bounds = toilet->GetBounds();
    EXPECT_GT(bounds.size().x, 0);
    EXPECT_GT(bounds.size().y, 0);
}

}  // namespace
}  // namespace care_test
