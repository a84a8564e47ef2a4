// The playground's hints (order, spacing, general delays, the first tutorial), its following
// camera, points and tuning buttons.

#include "amoeba_playground_fixture.h"
#include "engine/core/date_time.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/care/poo_item.h"
#include "world/playground/transient_playground_items.h"

using engine::TimeSpan;
using engine::Vector3;

namespace playground_test {
namespace {

// Shared steps for the hint tests: InPlay brings a playground to play mode, Shown reads the id of
// the hint on screen, with an empty string for no panel, and Dismiss closes it. The tests set
// flags on the playground directly, step the game and compare Shown with the id they expect.
class PlaygroundHints : public PlaygroundTest {
protected:
    // A playground in play mode with the first tutorial done and no general hints, so that only
    // the flags a test sets show.
    AmoebaPlayground& InPlay() {
        // Both marks are in place before the playground is made. With PlaygroundHomeScreen
        // complete, PrepareInitialTutorial queues no steps unless an amoeba comes from the pond,
        // so no first tutorial takes up the panel.
        tutorials->MarkComplete("PlaygroundHomeScreen");
        tutorials->MarkComplete("PlaygroundAlien");
        AmoebaPlayground& p = MakePlayground();
        // A fresh playground already holds general hints such as PlaygroundInteractable, so the
        // list can be emptied only after it is made.
        p.generalTutorials.clear();
        CompleteImages();
        // This is an EXPECT because gtest's ASSERT macros return without a value, which a function
        // returning a reference can't do.
        EXPECT_TRUE(StepUntilPlay());
        return p;
    }
    std::string Shown() const {
        TutorialPopupPanel* panel = playground->currentTutorialPanel.get();
        return panel ? panel->tutorialEntry : "";
    }
    // Dismisses the shown hint as its hide button would.
    void Dismiss() {
        // The time of the last hint is set here by hand, since the five second spacing is counted
        // from it. With no panel shown, the call just runs a frame.
        if (TutorialPopupPanel* panel = playground->currentTutorialPanel.get()) {
            playground->HandleTutorialPanel(*panel, true);
            tutorials->SetLastTutorialTimeToCurrent();
        }
        game.Step();
    }
};

// The flags are raised in the reverse of the order in which the hints appear, so the order seen
// comes from the rules and not from the calls.
TEST_F(PlaygroundHints, FlagsShowInRuleOrderAndTheLaterRulesKeepFiveSecondsFromADismissal) {
    AmoebaPlayground& p = InPlay();
    // Six seconds pass with no flag up, so the spacing can't be what holds back the first hint.
    game.Advance(6.0);
    p.ShowButterflyTutorialWhenReady();
    p.ShowZorksTutorialWhenReady();
    p.ShowBuyMoreAmoebasTutorialWhenReady();
    game.Step();
    EXPECT_EQ(Shown(), "PlaygroundBuyMoreAmoebas");
    Dismiss();
    EXPECT_EQ(Shown(), "");
    // At 4.5 seconds after the dismissal the next hint is still held back; one more second makes
    // 5.5 and lets it through.
    game.Advance(4.5);
    EXPECT_EQ(Shown(), "");
    game.Advance(1.0);
    EXPECT_EQ(Shown(), "PlaygroundZorks");
    Dismiss();
    game.Advance(5.5);
    EXPECT_EQ(Shown(), "PlaygroundButterfly");
    // The flag is down once its hint shows, so one request doesn't bring the same hint twice.
    EXPECT_FALSE(p.butterflyTutorialWhenReady);
}

TEST_F(PlaygroundHints, TheAlienGiftComesBeforeTheThankYouWhileAShipIsThere) {
    AmoebaPlayground& p = InPlay();
    p.ShowAlienGiftTutorialWhenReady();
    p.showRegisterBabysitSuccessfulWhenReady = true;
    game.Step();
    // No ship: the gift hint waits and the thank-you shows.
    EXPECT_EQ(Shown(), "PlaygroundRegisterBabysit");
    // A hint that can't show yet keeps its flag, which is how it gets its turn once the ship
    // arrives.
    EXPECT_TRUE(p.alienGiftTutorialWhenReady);
    Dismiss();
    // The ship is a plain test image; what counts for the rule is that alienShip is set.
    auto& ship = engine::GameObject::Create("Ship", &p.transform());
    p.alienShip = ship.AddComponent<TestImageMaker>();
    // A single frame after the dismissal is enough here, so this hint isn't subject to the five
    // second spacing of the later rules.
    game.Step();
    EXPECT_EQ(Shown(), "PlaygroundAlienGift");
}

TEST_F(PlaygroundHints, GeneralHintsComeAtZeroTwentyFortyFiveAndFiftyFiveSeconds) {
    AmoebaPlayground& p = InPlay();
    p.generalTutorials = {{"PlaygroundInteractable", 0},
                          {"PlaygroundBuyManyItems", 0},
                          {"PlaygroundMiniGames", 0},
                          {"PlaygroundGoodInteraction", 0},
                          {"PlaygroundZorks", 0}};
    // The list was swapped by hand, so the count is reset and the due time worked out again from
    // it; otherwise the schedule would still be the one from before the swap.
    p.numberOfGeneralTutorialsShown = 0;
    p.UpdateNextGeneralTutorialTime();
    // The first hint has a delay of 0, and 5.5 seconds also clear the five second spacing.
    game.Advance(5.5);
    EXPECT_EQ(Shown(), "PlaygroundInteractable");
    // The next one waits 20 seconds from the first, whatever the spacing allows.
    Dismiss();
    game.Advance(6.0);
    EXPECT_EQ(Shown(), "");
    // With the 6 seconds above, the clock is now 26 seconds past the dismissal, beyond the 20
    // second delay. The jump moves the clock, and the step that follows lets the scheduler notice
    // it.
    game.AdvanceDeviceClock(TimeSpan::FromSeconds(20));
    game.Step();
    EXPECT_EQ(Shown(), "PlaygroundBuyManyItems");
    // Indexed by the number of general hints already shown. Counts 3 and 4 give the same 55
    // seconds.
    const double delays[] = {0, 20, 45, 55, 55};
    for (int shown = 0; shown < 5; ++shown) {
        p.numberOfGeneralTutorialsShown = shown;
        p.UpdateNextGeneralTutorialTime();
        // The delay runs from the moment UpdateNextGeneralTutorialTime is called: with 2 hints
        // shown, the next is due 45 seconds from now.
        EXPECT_NEAR((p.nextGeneralTutorialTime - engine::DateTime::Now()).TotalSeconds(), delays[shown],
                    1e-3);
    }
}

TEST_F(PlaygroundHints, TheGifReminderIsNeverKeptOnDayZeroNorWhileTheGifHintIsPending) {
    // Recording is allowed, so a missing reminder can't be put down to recording being switched
    // off.
    PlaygroundLinks::allowGifRecordings = [] { return true; };
    AmoebaPlayground& p = MakePlayground();
    // Searches the list as it stands after MakePlayground; play mode isn't needed, because the
    // hints are chosen before it.
    auto has = [&p](const char* id) {
        for (const auto& info : p.generalTutorials)
            if (info.tutorialId == id) return true;
        return false;
    };
    EXPECT_FALSE(has("PlaygroundGIFRecordingReminder"));
    // Proves that the list was filled at all. On an empty list the check above would pass for the
    // wrong reason.
    EXPECT_TRUE(has("PlaygroundInteractable"));
    // Rewarded videos that pay nothing drop the free coins hint.
    EXPECT_FALSE(has("PlaygroundFreeCoins"));
}

TEST_F(PlaygroundHints, TheFoodHintNeedsHungerOfFourTenths) {
    AmoebaPlayground& p = InPlay();
    // All amoebas start just below the limit, so the later change to one of them is what turns the
    // answer.
    for (AmoebaMaker* amoeba : p.LiveAmoebas()) amoeba->stateDynamics->SetStateValue("hun", 0.39f);
    EXPECT_FALSE(p.CanShowGeneralTutorialImmediately("PlaygroundFood"));
    // One hungry amoeba is enough, and the limit itself counts: 0.39 fails and 0.4 passes.
    p.LiveAmoebas()[1]->stateDynamics->SetStateValue("hun", 0.4f);
    EXPECT_TRUE(p.CanShowGeneralTutorialImmediately("PlaygroundFood"));
    EXPECT_TRUE(p.CanShowGeneralTutorialImmediately("PlaygroundGoodInteraction"));
    EXPECT_FALSE(p.CanShowGeneralTutorialImmediately("PlaygroundPoo"));
}

TEST_F(PlaygroundHints, ThePooHintNeedsSixPooOnTheGround) {
    AmoebaPlayground& p = InPlay();
    auto* ground = p.GetComponentInChildren<TransientPlaygroundItems>(true);
    ASSERT_NE(ground, nullptr);
    // Poo that is already lying there is cleared, so that the number of active items equals the
    // loop's count from the first round on.
    ground->InactivateAllItems<PooItem>(false);
    for (int count = 1; count <= 6; ++count) {
        // The x position grows with the count, so no two are put in the same place.
        ASSERT_NE(ground->NewItem<PooItem>(Vector3(float(count), -20, 0), false, true), nullptr) << count;
        ASSERT_EQ(ground->NumberOfActiveItems<PooItem>(false), count);
        // The answer has to stay false for 1 to 5 and turn true at exactly 6.
        EXPECT_EQ(p.CanShowGeneralTutorialImmediately("PlaygroundPoo"), count >= 6) << count << " poo";
    }
}

TEST_F(PlaygroundHints, TheFirstTutorialKeepsTheNewOwnerStepOnlyFromThePond) {
    // One way of arriving at the playground, and the steps expected in order. No steps means that
    // the tutorial isn't due.
    struct Case {
        const char* what;
        bool fromPond, homeComplete;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"first visit",
         false,
         false,
         {"PlaygroundEdit", "PlaygroundShop", "PlaygroundPictures", "PlaygroundHomeScreen"}},
        {"from the pond",
         true,
         false,
         {"PlaygroundNewOwner", "PlaygroundEdit", "PlaygroundShop", "PlaygroundPictures",
          "PlaygroundHomeScreen"}},
        {"from the pond, done before", true, true, {"PlaygroundNewOwner"}},
        {"done before", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new playground for each case keeps the inherit info of one case out of the next.
        AmoebaPlayground p;
        // The tutorial records outlive the playground of a case, so the mark is set or removed
        // explicitly each time.
        if (c.homeComplete)
            tutorials->MarkComplete("PlaygroundHomeScreen");
        else
            tutorials->MarkIncomplete("PlaygroundHomeScreen");
        // Inherit info is what tells the code that an amoeba came from the pond. It has to be
        // there before PrepareInitialTutorial, which picks the steps.
        if (c.fromPond) p.AddInheritInfo(Genes(Gender::Male), Named("Alf"));
        p.PrepareInitialTutorial();
        EXPECT_EQ(p.initialTutorialOrder, c.steps);
        // The flag follows the list: it is up with even one step and stays down with none.
        EXPECT_EQ(p.initialTutorialWhenReady, !c.steps.empty());
    }
}

TEST_F(PlaygroundHints, TheFirstTutorialStepsForwardAndBackAndItsEndMarksTheHomeScreenDone) {
    // InPlay is no use here, since it marks this tutorial as done.
    AmoebaPlayground& p = MakePlayground();
    p.generalTutorials.clear();
    CompleteImages();
    ASSERT_TRUE(StepUntilPlay());
    // The scheduler runs from the frame after the settling.
    EXPECT_EQ(Shown(), "");
    game.Step();
    EXPECT_EQ(Shown(), "PlaygroundEdit");
    // True steps forward and false steps back. The result says whether a step is still on screen.
    EXPECT_TRUE(p.ShowInitialTutorialStep(true));
    EXPECT_EQ(Shown(), "PlaygroundShop");
    EXPECT_TRUE(p.ShowInitialTutorialStep(false));
    EXPECT_EQ(Shown(), "PlaygroundEdit");
    // Going back from the first step stays on it and still returns true.
    EXPECT_TRUE(p.ShowInitialTutorialStep(false));
    EXPECT_EQ(Shown(), "PlaygroundEdit");
    // Three steps forward from PlaygroundEdit pass PlaygroundShop and PlaygroundPictures and end
    // on PlaygroundHomeScreen, the last one.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(p.ShowInitialTutorialStep(true));
    EXPECT_EQ(Shown(), "PlaygroundHomeScreen");
    // Going past the last step returns false, takes the panel away and marks the tutorial
    // complete.
    EXPECT_FALSE(p.ShowInitialTutorialStep(true));
    EXPECT_EQ(Shown(), "");
    EXPECT_TRUE(tutorials->IsComplete("PlaygroundHomeScreen"));
}

TEST_F(PlaygroundHints, TheNewOwnerStepWithOneAmoebaNamesItAndLeavesTheSecondEmpty) {
    AmoebaPlayground& p =
        MakePlayground([](AmoebaPlayground& pg) { pg.AddInheritInfo(Genes(Gender::Male), Named("Alf")); });
    CompleteImages();
    ASSERT_TRUE(StepUntilPlay());
    game.Step();
    EXPECT_EQ(Shown(), "PlaygroundNewOwner");
    EXPECT_EQ(p.LiveAmoebas().size(), 2u);
    // Cuts the list to one amoeba, so the tutorial has to cope without a second one to name.
    p.amoebas.resize(1);
    // The panel from the run with two amoebas has to go first, or Shown would report that one and
    // the last check would prove nothing.
    p.DestroyCurrentTutorialPanel();
    p.ShowNewAmoebasTutorial();
    EXPECT_EQ(Shown(), "PlaygroundNewOwner");
}

TEST_F(PlaygroundHints, AnItemHintWaitsForItsItemAndLeavesTheQueueWhenDismissed) {
    // Gives the three possible answers: a text, an empty text and no text at all. An item is
    // queued only for the first kind.
    PlaygroundLinks::itemTutorialText = [](const std::string& sku) -> std::optional<std::string> {
        if (sku == "item_ball") return std::string("Balls bounce.");
        if (sku == "item_plain") return std::string();
        return std::nullopt;
    };
    AmoebaPlayground& p = InPlay();
    p.AddTutorialSKU("item_plain");
    p.AddTutorialSKU("item_unknown");
    p.AddTutorialSKU("item_ball");
    p.AddTutorialSKU("item_ball");
    // Four calls leave one entry: the empty and the unknown item are refused, and the repeated
    // ball isn't added again.
    EXPECT_EQ(p.tutorialSKUs, std::vector<std::string>{"item_ball"});
    game.Step();
    EXPECT_EQ(Shown(), "PlaygroundItem");
    Dismiss();
    EXPECT_TRUE(p.tutorialSKUs.empty());
}

// ---- Following, points, tuning buttons

TEST_F(PlaygroundHints, TheFollowButtonTogglesAndAnotherAmoebaTakesOver) {
    AmoebaPlayground& p = InPlay();
    p.OnFollowButtonPressed(0);
    // The camera follows the transform of the amoeba's last anchor sphere, not the amoeba's own.
    EXPECT_TRUE(p.IsFollowing(&p.LiveAmoebas()[0]->anchorSpheres.back()->transform()));
    p.OnFollowButtonPressed(1);
    EXPECT_TRUE(p.IsFollowing(&p.LiveAmoebas()[1]->anchorSpheres.back()->transform()));
    // Pressing the button of the amoeba already followed stops the following, and the bottom
    // padding goes back to zero.
    p.OnFollowButtonPressed(1);
    EXPECT_FALSE(p.IsFollowingAnything());
    EXPECT_EQ(p.CurrentBottomPadding(), 0.0f);
    // An index beyond the live amoebas is ignored and doesn't start anything.
    p.OnFollowButtonPressed(5);
    EXPECT_FALSE(p.IsFollowingAnything());
}

TEST_F(PlaygroundHints, PointsComeForTheBestStateAndNoneForTheWorst) {
    AmoebaPlayground& p = InPlay();
    AmoebaMaker& amoeba = *p.LiveAmoebas()[0];
    // Mood runs the opposite way to the other three values: a high mood is good, while the others
    // are best at 0.
    auto set = [&](float mood, float rest) {
        amoeba.stateDynamics->SetStateValue("moo", mood);
        for (const char* key : {"str", "bor", "hun"}) amoeba.stateDynamics->SetStateValue(key, rest);
    };
    set(1, 0);
    // The second argument is the full reward: the best state earns all 5 and the worst earns 0.
    EXPECT_FLOAT_EQ(AmoebaPlayground::CalculatePointsForAmoeba(amoeba, 5), 5.0f);
    set(0, 1);
    EXPECT_FLOAT_EQ(AmoebaPlayground::CalculatePointsForAmoeba(amoeba, 5), 0.0f);
}

TEST_F(PlaygroundHints, PointsAccrueOnlyWithinThirtySecondsOfATouch) {
    AmoebaPlayground& p = InPlay();
    for (AmoebaMaker* amoeba : p.LiveAmoebas()) {
        amoeba->stateDynamics->SetStateValue("moo", 1);
        for (const char* key : {"str", "bor", "hun"}) amoeba->stateDynamics->SetStateValue(key, 0);
    }
    TouchCamera* camera = p.touchCamera.get();
    ASSERT_NE(camera, nullptr);
    struct Case {
        double sinceTouch;
        int scores;
    };
    // The two cases lie half a second on either side of the limit, so the test doesn't depend on
    // the exact moment of 30 seconds.
    for (const Case& c : {Case{29.5, 1}, Case{30.5, 0}}) {
        SCOPED_TRACE(c.sinceTouch);
        // Scores from earlier frames or the earlier case would spoil the count.
        scores.clear();
        // The touch time is taken first and the clock moved after it, so the difference is exactly
        // the case's time.
        camera->SetLastTouchTimeToNow();
        game.AdvanceDeviceClock(TimeSpan::FromSeconds(c.sinceTouch));
        p.AccumulatePointsOnce();
        ASSERT_EQ(ScoreCount("amoeba"), c.scores);
        if (c.scores) {
            // All amoebas are in their best state, and together they bring 10 points in a single
            // entry.
            EXPECT_NEAR(scores[0].second, 10.0, 1e-4);
        }
    }
}

TEST_F(PlaygroundHints, TheTuningButtonsNeedAnAmoeba) {
    AmoebaPlayground& p = InPlay();
    // The new value is worked out from the first amoeba and given to all of them, so they end up
    // equal whatever the others had.
    p.LiveAmoebas()[0]->genetics->geneticsRawValues.pudginess = 0.1f;
    p.OnPudginessButtonPressed();
    for (AmoebaMaker* amoeba : p.LiveAmoebas())
        EXPECT_EQ(amoeba->genetics->geneticsRawValues.pudginess, 0.5f);
    // Hunger works the same way: the first amoeba goes from -0.2 to the next setting, 0, and the
    // check reads it from the second.
    p.LiveAmoebas()[0]->stateDynamics->SetStateValue("hun", -0.2f);
    p.OnHungerButtonPressed();
    EXPECT_EQ(p.LiveAmoebas()[1]->stateDynamics->GetStateValue("hun", false), 0.0f);
    // With no first amoeba to read from, the buttons must do nothing. Getting to the end without a
    // crash is the check.
    p.amoebas.clear();
    p.OnPudginessButtonPressed();
    p.OnOvereatButtonPressed();
    p.OnHungerButtonPressed();
    SUCCEED();
}

}  // namespace
}  // namespace playground_test
