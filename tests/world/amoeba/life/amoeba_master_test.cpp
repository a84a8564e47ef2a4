// The registry: layer pairs, numbers and depths, hiding and showing amoebas, random partners and
// the banners.

#include "world/amoeba/life/scene/amoeba_master.h"

#include "scene_fixture.h"

namespace {

using Id = OnScreenNotifications::NotificationID;

// A pair is one MainBody and one Skeletal layer with the same number. Amoebas take the lowest free
// pair on registering and give it back on leaving.
TEST_F(SceneTest, ThreePairsForThreeAmoebasThenNone) {
    EXPECT_EQ(AmoebaMaster::CountAmoebaLayerPairs(), 3);
    AmoebaStandIn& a = MakeAmoeba();
    AmoebaStandIn& b = MakeAmoeba();
    AmoebaStandIn& c = MakeAmoeba();
    AmoebaStandIn& d = MakeAmoeba();
    EXPECT_EQ(a.amoebaLayerNumber, 0);
    EXPECT_EQ(b.amoebaLayerNumber, 1);
    EXPECT_EQ(c.amoebaLayerNumber, 2);
    // With no pair left the amoeba is still registered, with number 3, but its layer number is -1
    // and so are both of its layers.
    EXPECT_EQ(d.amoebaLayerNumber, -1);
    EXPECT_TRUE(log.Contains("ERROR: All amoeba layers are used! Total number of layers is: 3"));
    // Looking up layer names with the number -1 would log further errors, so the lookup has to be
    // skipped for such an amoeba.
    EXPECT_FALSE(log.Contains("MainBody-1")) << "the one message tells it all";
    EXPECT_EQ(master->allControllers[3]->amoebaMainBodyLayer, -1);
    EXPECT_EQ(master->allControllers[3]->amoebaSkeletalLayer, -1);
    EXPECT_EQ(master->allControllers[1]->amoebaMainBodyLayer, engine::Layers::NameToLayer("MainBody1"));
    EXPECT_EQ(a.amoebaSphereTag, "AmoebaSphere0");
    EXPECT_EQ(d.amoebaNumber, 3);

    master->UnregisterAmoebaController(b);
    // Pair 1, freed by b, goes to the next amoeba that registers; d stays without one, as pairs
    // are handed out only on registering.
    AmoebaStandIn& e = MakeAmoeba();
    EXPECT_EQ(e.amoebaLayerNumber, 1);
    // Numbers are counts: the new amoeba shares number 3 with d.
    EXPECT_EQ(e.amoebaNumber, 3);
    EXPECT_EQ(master->GetAmoebaFromLayer(engine::Layers::NameToLayer("Skeletal2")), &c);
    EXPECT_EQ(master->GetAmoebaFromLayer(engine::Layers::NameToLayer("Wall")), nullptr);

    // The amoeba without a pair leaves without freeing one.
    log.Clear();
    // Trying to free pair -1 would log an out of range error, as pair 5 does in the layer error
    // test.
    master->UnregisterAmoebaController(d);
    EXPECT_FALSE(log.Contains("ERROR"));
}

// All amoebas share pair 0 here, so leaving must not treat the pair as belonging to one of them or
// report it as unused.
TEST_F(SceneTest, WithoutUniqueLayersEveryAmoebaUsesPairZero) {
    master->uniqueAmoebaLayers = false;
    AmoebaStandIn& a = MakeAmoeba();
    AmoebaStandIn& b = MakeAmoeba();
    EXPECT_EQ(a.amoebaLayerNumber, 0);
    EXPECT_EQ(b.amoebaLayerNumber, 0);
    master->UnregisterAmoebaController(a);
    EXPECT_FALSE(log.Contains("ERROR"));
}

// Each amoeba is placed one unit behind the previous one, in order of registration, and
// GetWorldZPosition gives the same depth.
TEST_F(SceneTest, DepthsStepFromTheRegistrysOwnZ) {
    std::vector<float> z;
    for (int i = 0; i < 3; ++i) z.push_back(MakeAmoeba().transform().position().z);
    EXPECT_EQ(z, (std::vector<float>{0, 1, 2}));
    EXPECT_FLOAT_EQ(master->GetWorldZPosition(*master->allControllers[2]->amoebaController), 2);
}

TEST_F(SceneTest, LayerErrorsAreLoggedAndChangeNothing) {
    // Two different errors: 5 lies outside the three pairs 0 to 2, while 1 is a valid pair that
    // nobody has taken.
    master->UnuseAmoebaLayer(5);
    EXPECT_TRUE(log.Contains("ERROR: Amoeba layer (5) out of range. Max is: 2"));
    master->UnuseAmoebaLayer(1);
    EXPECT_TRUE(log.Contains("ERROR: Amoeba layer (1) is not in use in UnuseAmoebaLayer."));
    // The second argument leaves the amoeba unregistered, so each call below has to find no match,
    // log it and carry on; the depth falls back to 0.
    AmoebaStandIn& stray = MakeAmoeba(true, false);
    master->UnregisterAmoebaController(stray);
    EXPECT_TRUE(
        log.Contains("ERROR: AmoebaController has not been registered with RegisterAmoebaController."));
    EXPECT_EQ(master->GetWorldZPosition(stray), 0);
    EXPECT_TRUE(log.Contains("Could not find matching ameobaController"));
    master->InactivateController(stray);
    EXPECT_TRUE(log.Contains("Could not find matching ameobaController in InactivateController"));
    master->ActivateController(stray, {1, 2, 3});
    EXPECT_TRUE(log.Contains("Could not find matching ameobaController in ActivateController"));
}

TEST_F(SceneTest, NoPairDefinedLogsAndGivesMinusOne) {
    // Takes away the layers the fixture defined, before the new registry is created and counts
    // them.
    engine::Layers::ResetToDefaults();
    auto& object = engine::GameObject::Create("Other", &playground->transform());
    AmoebaMaster& bare = object.AddComponent<AmoebaMaster>();
    EXPECT_FALSE(bare.amoebaLayerUsage);
    EXPECT_TRUE(
        log.Contains("ERROR: No amoeba layers exist. Amoeba layers must start with \"MainBody\" and "
                     "\"Skeletal\" followed by as number, starting at 0 and increasing consecutively."));
    // The usage list does not exist at all in this case, so asking for a pair has to check for
    // that before looking through it.
    EXPECT_EQ(bare.UseAvailableAmoebaLayer(), -1);
}

// Records whom it hears about, in order, so a test can see both missing and repeated calls. It
// holds plain pointers and owns no amoeba.
class Listener : public AmoebaMaster::AmoebaActivatedListener {
public:
    void AmoebaActivated(AmoebaLifeLink& amoeba) override { heard.push_back(&amoeba); }
    std::vector<AmoebaLifeLink*> heard;
};

TEST_F(SceneTest, HidingAndShowingAHatchling) {
    AmoebaStandIn& a = MakeAmoeba();
    AmoebaStandIn& hatchling = MakeAmoeba();
    playground->data = {&a, &hatchling};
    Listener first, second;
    master->AddAmoebaActivatedListener(&first);
    // Added twice on purpose: the second time has no effect, as first hears the hatchling once and
    // a single listener is left after second is removed.
    master->AddAmoebaActivatedListener(&first);
    master->AddAmoebaActivatedListener(&second);

    // Hiding moves the controller to the inactive list, takes the amoeba out of the playground's
    // data and rules it out as a partner.
    master->InactivateController(hatchling);
    EXPECT_EQ(master->allControllers.size(), 1u);
    EXPECT_EQ(master->inactiveControllers.size(), 1u);
    EXPECT_EQ(playground->data, std::vector<AmoebaLifeLink*>{&a});
    EXPECT_EQ(master->GetRandomOtherAmoeba(&a, false), nullptr);
    // The object is switched off by the caller here, but ActivateController switches it on again
    // itself.
    hatchling.gameObject().SetActive(false);

    master->ActivateController(hatchling, {4, 5, 99});
    EXPECT_TRUE(hatchling.gameObject().activeSelf());
    // x and y come from the call, but the 99 is ignored: z is the amoeba's depth in the registry,
    // 1 for the second place.
    EXPECT_EQ(hatchling.centeredAt, engine::Vector3(4, 5, 1));
    EXPECT_EQ(first.heard, std::vector<AmoebaLifeLink*>{&hatchling});
    EXPECT_EQ(second.heard, std::vector<AmoebaLifeLink*>{&hatchling});
    EXPECT_EQ(master->allControllers.back()->amoebaController, &hatchling);
    EXPECT_TRUE(master->inactiveControllers.empty());
    master->RemoveAmoebaActivatedListener(&second);
    EXPECT_EQ(master->amoebaActivatedListeners.size(), 1u);
}

// A hidden amoeba keeps its pair while it waits, so unregistering has to search the inactive list
// as well, or pair 1 would stay taken.
TEST_F(SceneTest, UnregisteringAHiddenAmoebaFreesItsPair) {
    MakeAmoeba();
    AmoebaStandIn& hidden = MakeAmoeba();
    master->InactivateController(hidden);
    master->UnregisterAmoebaController(hidden);
    EXPECT_TRUE(master->inactiveControllers.empty());
    EXPECT_FALSE((*master->amoebaLayerUsage)[1]);
    EXPECT_FALSE(log.Contains("has not been registered"));
    EXPECT_EQ(MakeAmoeba().amoebaLayerNumber, 1);
}

TEST_F(SceneTest, RandomOtherAmoebaRotatesFromItsStart) {
    EXPECT_EQ(master->GetRandomOtherAmoeba(nullptr, false), nullptr);
    AmoebaStandIn& a = MakeAmoeba();
    EXPECT_EQ(master->GetRandomOtherAmoeba(&a, false), nullptr);
    AmoebaStandIn& b = MakeAmoeba();
    AmoebaStandIn& c = MakeAmoeba();
    struct Case {
        int start;
        const AmoebaLifeLink* not1;
        bool busyB;
        AmoebaLifeLink* expected;
    };
    // The search walks the list a, b, c from the start index, wraps at the end and takes the first
    // amoeba that fits. From 2 without c it wraps to a; from 1 with b busy and nobody excluded it
    // moves on to c.
    const Case cases[] = {{0, &a, false, &b}, {1, &a, false, &b}, {2, &a, false, &c},
                          {2, &c, false, &a}, {0, &a, true, &c},  {1, nullptr, true, &c}};
    for (const Case& k : cases) {
        // Replaces the random start, so the outcome of each case is fixed.
        master->nextRandomStartForTests = k.start;
        b.highPriority = k.busyB;
        EXPECT_EQ(master->GetRandomOtherAmoeba(k.not1, true), k.expected) << k.start;
    }
    b.highPriority = true;
    master->nextRandomStartForTests = 1;
    EXPECT_EQ(master->GetRandomOtherAmoeba(&a, false), &b);  // the priority check is off
    EXPECT_EQ(master->GetRandomOtherAmoebaController(&a, &b, false), &c);
    // The two exclusions leave only b, which is busy, so with the priority check on there is no
    // partner and the result is null.
    EXPECT_EQ(master->GetRandomOtherAmoeba(&a, &c, true), nullptr);
}

TEST_F(SceneTest, TooHungryNoticesAreThrottledForTwentySeconds) {
    AmoebaStandIn& a = MakeAmoeba();
    AmoebaStandIn& b = MakeAmoeba();
    a.name = "Ann";
    b.name = "Bob";
    game.Step();
    // The 20 s run from this request although it showed nothing. The refused ones at 10 s and 19.9
    // s do not restart them, so the request at 20 s gets through.
    master->ShowTooHungryToPlay();  // nobody hungry: nothing shown, but the next 20 s are blocked
    EXPECT_TRUE(playground->banners.empty());
    a.states.SetStateValue("hun", 0.9f);
    game.Step();
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(10));
    master->ShowTooHungryToPlay();
    EXPECT_TRUE(playground->banners.empty());
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(9.9));
    master->ShowTooHungryToPlay();
    EXPECT_TRUE(playground->banners.empty()) << "19.9 s after the blocked request";
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(0.1));
    master->ShowTooHungryToPlay();
    ASSERT_EQ(playground->banners.size(), 1u);
    EXPECT_EQ(playground->banners[0].id, Id::AmoebaTooHungry);
    // One hungry amoeba is called by its name; with two, the text below becomes the general
    // "Amoebas are".
    EXPECT_EQ(playground->banners[0].extra, "Ann is");
    b.states.SetStateValue("hun", 0.9f);
    game.Step();
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(19.9));
    master->ShowTooHungryToPlay();
    EXPECT_EQ(playground->banners.size(), 1u) << "19.9 s after the notice";
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(0.1));
    master->ShowTooHungryToPlay();
    ASSERT_EQ(playground->banners.size(), 2u);
    EXPECT_EQ(playground->banners[1].extra, "Amoebas are");
}

TEST_F(SceneTest, ABadStateMustLastFiveSeconds) {
    AmoebaStandIn& a = MakeAmoeba();
    AmoebaStandIn& b = MakeAmoeba();
    ASSERT_TRUE(master->isInPlayground);
    // Dirt is frozen for both, so it cannot drift into a second warning while the mood is being
    // timed.
    a.states.FreezeState("drt");
    b.states.FreezeState("drt");
    a.states.SetStateValue("moo", 0.1f);
    game.Advance(4.0, 0.1f);
    EXPECT_TRUE(playground->banners.empty());
    // 4.0 s are too short, and 1.2 s more pass the 5 s mark with some slack for the steps.
    game.Advance(1.2, 0.1f);
    ASSERT_EQ(playground->banners.size(), 1u);
    EXPECT_EQ(playground->banners[0].id, Id::AmoebaIsBad);
    EXPECT_EQ(playground->banners[0].extra, "sad");
    // Quiet for 120 s, even with a second bad state.
    b.states.UnfreezeState("drt");
    b.states.SetStateValue("drt", 0.95f);
    b.states.FreezeState("drt");
    // 110 s lie within the quiet time of 120 s and the next 20 s lead past it. The bad states last
    // throughout, so the warning follows without a new change.
    game.Advance(110, 0.5f);
    EXPECT_EQ(playground->banners.size(), 1u);
    game.Advance(20, 0.5f);
    ASSERT_EQ(playground->banners.size(), 2u);
    // One banner covers both states: the text joins them, though the id is that of the dirt.
    EXPECT_EQ(playground->banners[1].id, Id::AmoebaIsDirty);
    EXPECT_EQ(playground->banners[1].extra, "sad & dirty");
}

TEST_F(SceneTest, WarningsRunOnUnscaledTimeAndNeverOutsideThePlayground) {
    AmoebaStandIn& a = MakeAmoeba();
    a.states.SetStateValue("moo", 0.1f);
    // With the scale at 0 scaled time stands still, so a banner can appear only if the 5 s are
    // counted in unscaled time.
    engine::Time::setTimeScale(0);
    game.Advance(5.5, 0.1f);
    // The scale is global to the engine, so it is put back for whatever runs next.
    engine::Time::setTimeScale(1);
    EXPECT_EQ(playground->banners.size(), 1u);

    // Created without a parent, unlike the registry placed under the playground in the test
    // without layers, so it finds itself outside one.
    auto& lone = engine::GameObject::Create("Pond");
    AmoebaMaster& pond = lone.AddComponent<AmoebaMaster>();
    EXPECT_FALSE(pond.isInPlayground);
}

}  // namespace
