// The poo behaviour: its weight after a poo, the start of a run with and without toilets, the
// off-seat tries, the seat held by another amoeba and poo made on the seat.

#include "world/care/poo_behavior.h"
#include "engine/core/random.h"
#include "poo_fixture.h"
#include "world/amoeba/behaviour/behavior_manager.h"

using engine::Vector3;
using State = PooBehavior::PooState;

namespace care_test {
namespace {

class PooBehaviorTest : public PooTest {
protected:
    PooBehavior& Poo(AmoebaMaker& amoeba) { return Get<PooBehavior>(amoeba); }
    // A run of the amoeba's poo behaviour, carrying the toilet when one is given.
    void Run(AmoebaMaker& amoeba, ToiletItem* toilet) {
        // Without a toilet the cast keeps the null pointer, so the session carries no item and the
        // behaviour chooses by itself.
        auto session = std::make_shared<BehaviorSessionInfo>(false, static_cast<PlaygroundItem*>(toilet));
        RunAlone(Manager(amoeba), Poo(amoeba), session);
    }
    // Both skills are set together because they sway the choice between pooing, flushing and
    // watching, which several tests count.
    static void Skilled(PooBehavior& poo, float level) {
        poo.SetSkillLevel(PooBehavior::pooSkillID, level);
        poo.SetSkillLevel(PooBehavior::flushSkillID, level);
    }
};

TEST_F(PooBehaviorTest, TheWeightRampsUpWithTheSquareOfTheTimeSinceThePoo) {
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(0, 0, 0), 1, {{"str", 0.8f}, {"hun", -0.5f}});
    PooBehavior& poo = Poo(amoeba);
    // The qualified call skips the override and gives the plain weight, so dividing by it below
    // leaves just the multiplier for the time since the last poo.
    const float base = poo.BaseBehavior::GetSelectionWeight();
    ASSERT_GT(base, 0);
    struct Case {
        double since;
        float multiplier;
    };
    // The multiplier is 0.01 + 5.99 * (t / 120) squared, held at 6 from 120 seconds on. At 60
    // seconds that is 0.01 + 0.25 * 5.99 = 1.5075.
    for (const Case c : {Case{0, 0.01f}, Case{60, 0.01f + 0.25f * 5.99f}, Case{119, 0.01f + 0.9834f * 5.99f},
                         Case{120, 6}, Case{600, 6}}) {
        // The time is simulated by moving the last poo into the past, so the game does not have to
        // advance.
        poo.lastPooTime = engine::DateTime::Now() - engine::TimeSpan::FromSeconds(c.since);
        EXPECT_NEAR(poo.GetSelectionWeight() / base, c.multiplier, 2e-3) << c.since;
    }
}

TEST_F(PooBehaviorTest, WithoutAToiletTheAmoebaWagsAndPoosWhereItStands) {
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(0, 0, 0));
    PooBehavior& poo = Poo(amoeba);
    ASSERT_TRUE(poo.allToilets.empty());
    Run(amoeba, nullptr);
    ASSERT_TRUE(poo.IsRunning());
    EXPECT_EQ(poo.currentState, State::WagTail);
    EXPECT_EQ(poo.toilet.get(), nullptr);
    game.Advance(4);
    // How many poos a run makes varies, so the test accepts from 2 to 4 after four seconds.
    EXPECT_GE(ActivePoos(), 2);
    EXPECT_LE(ActivePoos(), 4);
    // Each poo joined the enclosure.
    EXPECT_EQ(enclosure->CountItemsInEnclosure("item_poo"), ActivePoos());
    EXPECT_LT((engine::DateTime::Now() - poo.lastPooTime).TotalSeconds(), 4);
}

// A poo handed out again by the pool, which had rolled a long way off in its last life, lies where
// the amoeba makes it, behind it, as a new one does.
TEST_F(PooBehaviorTest, AReusedPooLiesWhereTheAmoebaMakesIt) {
    PooItem* before = NewPoo(Vector3(-20, 30, 0));
    ASSERT_TRUE(before);
    // The poo is moved about 53 units from the middle and turned before it goes back to the pool.
    // Had it kept that place when handed out again, the limit of 15 below would catch it.
    before->transform().setPosition(Vector3(35, -40, 0));
    before->transform().setEulerAngles(Vector3(0, 0, 70));
    ASSERT_TRUE(coins->InactivateItem(*before, false));
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(0, 0, 0));
    Run(amoeba, nullptr);
    ASSERT_TRUE(Poo(amoeba).IsRunning());
    game.Advance(4);
    ASSERT_GE(ActivePoos(), 2);
    for (const auto& ref : *coins->GetAllActiveItems<PooItem>()) {
        const Vector3 at = ref.get()->playgroundItem.get()->transform().position();
        EXPECT_LT(glm::length(engine::Vector2(at.x, at.y)), 15.0f) << at.x << ", " << at.y;
    }
}

TEST_F(PooBehaviorTest, AFullPoolMakesOneAttemptAndNoPoo) {
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(0, 0, 0));
    // Twelve active poos fill the pool, so the behaviour's own request for one must be refused.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(NewPoo(Vector3(float(i * 4 - 24), 30, 0)));
    PooBehavior& poo = Poo(amoeba);
    const engine::DateTime before = poo.lastPooTime;
    Run(amoeba, nullptr);
    poo.EnterState(State::Poo);
    EXPECT_EQ(poo.poosRemain, 0);
    // Setting the remaining time to zero makes the state run out on the next step, without waiting
    // for its random length.
    poo.currentRemain = 0;
    game.Step();
    // The count goes from 0 to -1, which shows that the one attempt was used up although no poo
    // came of it.
    EXPECT_EQ(poo.poosRemain, -1);
    EXPECT_EQ(poo.currentState, State::WaitAfterPoo);
    // A failed attempt must not move the time of the last poo, or the weight would drop as if the
    // amoeba had been.
    EXPECT_EQ(poo.lastPooTime, before);
    EXPECT_EQ(ActivePoos(), 12);
}

TEST_F(PooBehaviorTest, TwelvePooAndAnEmptyBowlEndHalfTheRunsAndFlushTheRest) {
    ToiletItem& toilet = MakeToilet(Vector3(30, 30, 0));
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(0, 0, 0));
    PooBehavior& poo = Poo(amoeba);
    ASSERT_EQ(poo.allToilets.size(), 1u);
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(NewPoo(Vector3(float(i * 4 - 24), -30, 0)));
    Skilled(poo, 1);
    int ended = 0, flushed = 0;
    // Chance decides each run. About 100 of 200 should fall on either side, and asking for more
    // than 70 leaves over four standard deviations of room.
    for (int run = 0; run < 200; ++run) {
        Run(amoeba, nullptr);
        if (!poo.IsRunning())
            ++ended;
        else if (poo.currentState == State::MoveToFlush)
            ++flushed;
        // The run is ended before the next one starts, so that each start is a fresh choice.
        Manager(amoeba).EndActiveBehaviors();
    }
    // The sum proves that no run took a third way, such as going to poo with the pool full.
    EXPECT_EQ(ended + flushed, 200);
    EXPECT_GT(ended, 70);
    EXPECT_GT(flushed, 70);
    // With poo in the bowl every run goes to flush.
    PooItem* inBowl = coins->GetClosestItem<PooItem>(Vector3(-24, -30, 0));
    ASSERT_TRUE(inBowl);
    // The poo is moved to the bowl before it is added, so its position agrees with what the bowl
    // counts.
    inBowl->transform().setPosition(toilet.mainBowl->transform().position());
    toilet.mainBowl->AddPoo(*inBowl);
    ASSERT_EQ(toilet.NumberOfPoos(), 1);
    for (int run = 0; run < 50; ++run) {
        Run(amoeba, nullptr);
        EXPECT_TRUE(poo.IsRunning());
        EXPECT_EQ(poo.currentState, State::MoveToFlush);
        Manager(amoeba).EndActiveBehaviors();
    }
}

TEST_F(PooBehaviorTest, ARunOfItsOwnFlushesFirstOnlyWithThreePooInTheBowl) {
    ToiletItem& toilet = MakeToilet(Vector3(30, 30, 0));
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(0, 0, 0));
    PooBehavior& poo = Poo(amoeba);
    Skilled(poo, 1);
    // Poos stay in the bowl from one turn to the next, so the same toilet is tested with 1, 2 and
    // then 3.
    for (int inBowl = 1; inBowl <= 3; ++inBowl) {
        PooItem* made = NewPoo(Vector3(float(inBowl * 4), -30, 0));
        ASSERT_TRUE(made);
        made->transform().setPosition(toilet.mainBowl->transform().position());
        toilet.mainBowl->AddPoo(*made);
        ASSERT_EQ(toilet.NumberOfPoos(), inBowl);
        int flushed = 0, pooed = 0;
        for (int run = 0; run < 40; ++run) {
            Run(amoeba, nullptr);
            ASSERT_TRUE(poo.IsRunning());
            // The session carries no toilet, so this counts as a run of the amoeba's own; the
            // threshold of three is tested for that kind.
            ASSERT_FALSE(poo.initiatedExternally);
            if (poo.currentState == State::MoveToFlush) ++flushed;
            if (poo.currentState == State::MoveToPoo) ++pooed;
            Manager(amoeba).EndActiveBehaviors();
        }
        // Whichever way the draw goes, a run here ends up in one of these two states.
        EXPECT_EQ(flushed + pooed, 40) << inBowl << " in the bowl";
        if (inBowl < 3) {
            EXPECT_EQ(flushed, 0) << inBowl << " in the bowl";
        } else {
            // A skilled amoeba flushes first seven runs in ten.
            EXPECT_GT(flushed, 18);
            EXPECT_GT(pooed, 4);
        }
    }
}

TEST_F(PooBehaviorTest, ARunStartedWithTheToiletGoesToPooUnlessANoviceWatches) {
    ToiletItem& toilet = MakeToilet(Vector3(30, 30, 0));
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(0, 0, 0));
    PooBehavior& poo = Poo(amoeba);
    Skilled(poo, 1);
    Run(amoeba, &toilet);
    // Handing the toilet over in the session is what marks the run as started from outside.
    EXPECT_TRUE(poo.initiatedExternally);
    EXPECT_EQ(poo.currentState, State::MoveToPoo);
    Manager(amoeba).EndActiveBehaviors();
    // A novice whose draws both pass watches first.
    Skilled(poo, 0);
    Run(amoeba, &toilet);
    EXPECT_EQ(poo.currentState, State::MoveToWatchToilet);
}

TEST_F(PooBehaviorTest, OffSeatBackingIsTriedAtMostThreeTimes) {
    ToiletItem& toilet = MakeToilet(Vector3(30, 30, 0));
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(0, 0, 0));
    PooBehavior& poo = Poo(amoeba);
    Skilled(poo, 1);
    int forwardAfterTwo = 0;
    for (int round = 0; round < 40; ++round) {
        for (const int tries : {2, 3}) {
            Run(amoeba, &toilet);
            // The counter is set one short because entering the state adds one, as the assertion
            // after it confirms.
            poo.numBackupToPooWithoutSitting = tries - 1;
            poo.EnterState(State::BackupToPooWithoutSitting);
            ASSERT_EQ(poo.numBackupToPooWithoutSitting, tries);
            poo.currentRemain = 0;
            game.Step();
            if (tries == 3) {
                // After the third try the amoeba no longer goes forward for another; it wags or
                // poos where it is.
                EXPECT_NE(poo.currentState, State::ForwardToPooWithoutSitting);
                EXPECT_TRUE(poo.currentState == State::WagTail || poo.currentState == State::Poo);
            } else if (poo.currentState == State::ForwardToPooWithoutSitting) {
                ++forwardAfterTwo;
            }
            Manager(amoeba).EndActiveBehaviors();
        }
    }
    // After the second try another round is still allowed but left to chance, so the test asks for
    // more than half of the 40.
    EXPECT_GT(forwardAfterTwo, 20);
}

TEST_F(PooBehaviorTest, TheSeatIsRefusedToASecondAmoeba) {
    ToiletItem& toilet = MakeToilet(Vector3(30, 30, 0));
    AmoebaMaker& first = MakeAmoebaAt(Vector3(0, 0, 0));
    AmoebaMaker& second = MakeAmoebaAt(Vector3(-20, 0, 0));
    // The first amoeba only books the seat, and that is enough to keep the second off it.
    ASSERT_TRUE(toilet.RegisterForFutureSitting(first));
    PooBehavior& poo = Poo(second);
    Skilled(poo, 1);
    Run(second, &toilet);
    poo.EnterState(State::SpinToPoo);
    // Spinning makes no sense without the seat, so the run ends with a log message, whereas
    // backing up below has another state to turn to.
    EXPECT_FALSE(poo.IsRunning());
    EXPECT_TRUE(Logged("PooState.SpinToPoo attempted but amoeba can not sit on bowl"));
    // Backing on falls back to the off-seat variant.
    Run(second, &toilet);
    poo.EnterState(State::BackupToPoo);
    EXPECT_EQ(poo.currentState, State::BackupToPooWithoutSitting);
    // The fallback counts as the first off-seat try, so it uses up one of the three.
    EXPECT_EQ(poo.numBackupToPooWithoutSitting, 1);
    // The second amoeba's failed runs must not take the booking away from the first.
    EXPECT_TRUE(toilet.IsSittingAmoeba(first));
    EXPECT_FALSE(poo.IsHighPriority());
}

TEST_F(PooBehaviorTest, PooMadeOnTheSeatLandsInTheWater) {
    ToiletItem& toilet = MakeToilet(Vector3(0, 0, 0));
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(0, -20, 0));
    PooBehavior& poo = Poo(amoeba);
    Skilled(poo, 1);
    Run(amoeba, &toilet);
    // The amoeba is seated by hand before the state is entered, because the state looks at the
    // seat to decide how to poo.
    ASSERT_TRUE(toilet.SitAmoeba(amoeba));
    poo.EnterState(State::Poo);
    EXPECT_TRUE(poo.IsHighPriority());
    // A run on the seat makes a larger number than the single attempt seen with a full pool.
    EXPECT_GE(poo.poosRemain, 3);
    EXPECT_LE(poo.poosRemain, 5);
    // The tail is held on the seat while pooing.
    game.Step(3);
    PooItem* made = nullptr;
    poo.currentRemain = 0;
    game.Step();
    made = coins->GetClosestItem<PooItem>(toilet.mainBowl->transform().position());
    ASSERT_TRUE(made);
    // Both answers are accepted, since the bowl may have taken the poo in or set it aside; either
    // way the bowl knows about it.
    EXPECT_TRUE(toilet.mainBowl->IsContained(*made) || toilet.mainBowl->IsExcluded(*made));
    EXPECT_EQ(made->expelAmoeba(), &amoeba);
    // Ending the run gives the seat back once the amoeba is clear.
    Manager(amoeba).EndActiveBehaviors();
    // The seat is not freed at once. The bowl keeps a note to do so later, so the amoeba is not
    // dropped from it while still on it.
    EXPECT_TRUE(toilet.mainBowl->resetSittingAmoebaWhenReady);
}

TEST_F(PooBehaviorTest, ARemovedToiletLeavesTheListAndANewOneJoins) {
    AmoebaMaker& amoeba = MakeAmoebaAt(Vector3(0, 0, 0));
    PooBehavior& poo = Poo(amoeba);
    ToiletItem& toilet = MakeToilet(Vector3(30, 30, 0));
    // The behaviour was there before the toilet, so the list must have grown by itself when the
    // toilet was made.
    ASSERT_EQ(poo.allToilets.size(), 1u);
    // The notice is sent by hand while the toilet still exists, which shows that the notice alone
    // takes it off the list.
    poo.EnclosureChanged(Enclosure::ChangeListenerType::ItemRemoved, &toilet);
    EXPECT_TRUE(poo.allToilets.empty());
}

}  // namespace
}  // namespace care_test
