// The back key on each of the playground's canvases, pressed as Escape and delivered by a real
// screen manager that holds the playground on its stack; and the frame step waiting while the
// amoebas are still being built.

#include "amoeba_playground_fixture.h"
#include "base/shell/screens/screen_manager.h"
#include "base/shell/screens/screen_templates.h"
#include "engine/input/input_module.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_drawing_templates.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/playground/playground_placement.h"

namespace playground_test {
namespace {

using Group = ScreenManager::ScreenGroup;

// Tests build the playground with Open, or with InPlay when they need it past the first settling,
// then press back and read the canvas, the panels and the exit flag. The manager must be active
// before the playground exists, so SetUp creates it and each test opens its own playground
// afterwards.
class PlaygroundBackKey : public PlaygroundTest {
protected:
    void SetUp() override {
        PlaygroundTest::SetUp();
        managerObject = &engine::GameObject::Create("ScreenManager");
        // Kept inactive while the manager is built on it, so that its components wake together
        // once the setup is done.
        managerObject->SetActive(false);
        ScreenTemplates::Register();
        screens = &ScreenTemplates::BuildScreenManager(*managerObject, {});
        managerObject->SetActive(true);
        game.Step();
    }
    void TearDown() override {
        // The playground goes first, while the manager that holds it still exists. Clearing both
        // pointers keeps the base TearDown from destroying the same object a second time.
        if (playground) engine::DestroyImmediate(playground->gameObject());
        playground = nullptr;
        root = nullptr;
        if (managerObject) engine::DestroyImmediate(*managerObject);
        PlaygroundTest::TearDown();
    }
    // The playground opened on the manager's Normal stack; `firstTutorialDone` keeps the first
    // tutorial and the general hints away.
    AmoebaPlayground& Open(bool firstTutorialDone,
                           const std::function<void(AmoebaPlayground&)>& launch = {}) {
        // Marked before MakePlayground, because that call already steps the frame in which
        // start-up runs.
        if (firstTutorialDone) {
            tutorials->MarkComplete("PlaygroundHomeScreen");
            tutorials->MarkComplete("PlaygroundAlien");
        }
        // allowAds is set ahead of the caller's launch, so a test's own launch fields have the
        // last word.
        AmoebaPlayground& p = MakePlayground([&](AmoebaPlayground& screen) {
            screen.allowAds = false;
            if (launch) launch(screen);
        });
        if (firstTutorialDone) p.generalTutorials.clear();
        EXPECT_EQ(screens->GetCurrentScreen(Group::Normal), &p);
        return p;
    }
    // Finishes the start-up pictures first, since the settling waits for them, and steps one more
    // frame after play has begun.
    AmoebaPlayground& InPlay() {
        AmoebaPlayground& p = Open(true);
        CompleteImages();
        EXPECT_TRUE(StepUntilPlay());
        game.Step();
        return p;
    }
    engine::ScriptedInput& script() { return game.engine().RequireModule<engine::InputModule>().scripted(); }
    void PressBack() {
        script().KeyPress(engine::KeyCode::Escape);
        game.Step(2);
    }
    // The flag marks an exit that was accepted but still waits for its pictures. The playground is
    // alive in that state, so tests can go on inspecting it. Needs a non-null playground.
    bool Exiting() const { return playground->exitPlaygroundWhenOffscreenImagesCompleted; }
    // Without a panel the result is an empty string, so comparing with "" checks that no hint is
    // up.
    std::string Shown() const {
        TutorialPopupPanel* panel = playground->currentTutorialPanel.get();
        return panel ? panel->tutorialEntry : "";
    }

    engine::GameObject* managerObject = nullptr;
    ScreenManager* screens = nullptr;
};

// The pictures are left unfinished at first, which keeps the settling running during both the key
// press and the close call.
TEST_F(PlaygroundBackKey, OnTheSettleCanvasItDoesNothingAndClosingWaitsForTheSettling) {
    AmoebaPlayground& p = Open(true);
    ASSERT_EQ(p.currentCanvas, AmoebaPlayground::Canvases::SettlePlacement);
    // Rules out that the press has no effect merely because another screen is on top.
    ASSERT_TRUE(p.IsTopmostScreen());
    PressBack();
    EXPECT_EQ(p.currentCanvas, AmoebaPlayground::Canvases::SettlePlacement);
    EXPECT_TRUE(p.IsInEditMode());
    EXPECT_FALSE(Exiting());
    p.OnCloseButtonPressed();
    EXPECT_FALSE(Exiting());
    CompleteImages();
    EXPECT_TRUE(StepUntilPlay());
    // The close call made during the settling was dropped, not stored: reaching play does not
    // start an exit.
    EXPECT_FALSE(Exiting());
}

// The legend and the following are both switched on before the first press, so the test fixes
// their order: each press undoes one layer and leaves the next untouched.
TEST_F(PlaygroundBackKey, OnThePlayCanvasItClosesTheLegendThenEndsFollowingThenClosesThePlayground) {
    AmoebaPlayground& p = InPlay();
    ASSERT_EQ(p.currentCanvas, AmoebaPlayground::Canvases::Playground);
    ASSERT_EQ(Shown(), "");
    p.OnStatusHelpButtonPressed();
    ASSERT_NE(p.statusLegendPanel.get(), nullptr);
    p.OnFollowButtonPressed(0);
    ASSERT_TRUE(p.IsFollowingAnything());

    PressBack();
    EXPECT_EQ(p.statusLegendPanel.get(), nullptr);
    EXPECT_TRUE(p.IsFollowingAnything());
    EXPECT_FALSE(Exiting());

    PressBack();
    EXPECT_FALSE(p.IsFollowingAnything());
    EXPECT_EQ(p.currentCanvas, AmoebaPlayground::Canvases::Playground);
    EXPECT_FALSE(Exiting());

    // With nothing left to undo, the press starts the exit. The exit's pictures are not completed
    // here, so the playground stays alive on the settle canvas and can still be examined.
    PressBack();
    EXPECT_EQ(p.currentCanvas, AmoebaPlayground::Canvases::SettlePlacement);
    EXPECT_TRUE(Exiting());
}

TEST_F(PlaygroundBackKey, OnTheCaptureCanvasItReturnsToPlay) {
    AmoebaPlayground& p = InPlay();
    p.OnSocialButtonPressed();
    ASSERT_EQ(p.currentCanvas, AmoebaPlayground::Canvases::Capture);
    PressBack();
    EXPECT_EQ(p.currentCanvas, AmoebaPlayground::Canvases::Playground);
    EXPECT_FALSE(Exiting());
}

TEST_F(PlaygroundBackKey, OnTheEditCanvasItStartsTheFinalSettlingBackToPlay) {
    AmoebaPlayground& p = InPlay();
    p.OnEditButtonPressed();
    ASSERT_EQ(p.currentCanvas, AmoebaPlayground::Canvases::EditMode);
    ASSERT_TRUE(p.IsInEditMode());
    // The hint comes up in a frame of edit mode, not in the button call, so a frame has to run
    // before it is looked for.
    game.Step();
    // The edit mode's own hint, shown at its first frame, takes the first press.
    ASSERT_NE(p.GetPlacement()->tutorialPopup.get(), nullptr);
    PressBack();
    EXPECT_EQ(p.GetPlacement()->tutorialPopup.get(), nullptr);
    EXPECT_EQ(p.currentCanvas, AmoebaPlayground::Canvases::EditMode);
    PressBack();
    EXPECT_NE(p.currentCanvas, AmoebaPlayground::Canvases::EditMode);
    EXPECT_FALSE(Exiting());
    EXPECT_TRUE(StepUntilPlay());
    EXPECT_EQ(p.currentCanvas, AmoebaPlayground::Canvases::Playground);
}

TEST_F(PlaygroundBackKey, OnTheFirstTutorialItStepsBackAndOnItsFirstStepClosesThePlayground) {
    AmoebaPlayground& p = Open(false);
    // Open clears the general hints only when the first tutorial is done, so here they are removed
    // by hand. Otherwise they could mix with the steps being checked.
    p.generalTutorials.clear();
    CompleteImages();
    ASSERT_TRUE(StepUntilPlay());
    game.Step();
    ASSERT_EQ(Shown(), "PlaygroundEdit");
    // Moves the tutorial on from its first step, PlaygroundEdit, to PlaygroundShop, so that the
    // first press has a step to go back to.
    ASSERT_TRUE(p.ShowInitialTutorialStep(true));
    ASSERT_EQ(Shown(), "PlaygroundShop");
    game.Step(60);  // the popup has come in
    PressBack();
    EXPECT_EQ(Shown(), "PlaygroundEdit");
    EXPECT_FALSE(Exiting());
    game.Step(60);
    PressBack();
    EXPECT_TRUE(Exiting());
}

// Amoebas whose bodies never get built (their sphere template is missing), so that they never
// report ready to display.
constexpr const char* heldAmoeba = "HeldAmoebaRoot";

// Registered under its own name, which leaves the ordinary amoeba template as it was. A test
// selects it by setting amoebaPrefab in its launch function.
void RegisterHeldAmoeba() {
    engine::Templates::Register(heldAmoeba, [](engine::GameObject& root) {
        root.AddComponent<AmoebaController>();
        auto& maker = root.AddComponent<AmoebaMaker>();
        maker.amoebaSpherePrefab = "NoSphereTemplate";
        maker.amoebaAnchorPrefab = AmoebaTemplates::Anchor;
        maker.eyePrefab = AmoebaTemplates::Eye;
        root.AddComponent<BehaviorManager>();
        root.AddComponent<PathFinder>();
        root.AddComponent<AmoebaMeshWrapper>();
        AmoebaDrawingTemplates::DressRoot(root);
        root.SetActive(false);
    });
}

TEST_F(PlaygroundBackKey, WhileTheAmoebasBuildOnlyTheFirstStepsRun) {
    RegisterHeldAmoeba();
    AmoebaPlayground& p = Open(false, [](AmoebaPlayground& screen) { screen.amoebaPrefab = heldAmoeba; });
    p.generalTutorials.clear();
    // Amoebas still being built already count as live, which is why the list can be used below to
    // remove them.
    ASSERT_EQ(p.LiveAmoebas().size(), 2u);
    CompleteImages();
    // The upload group stays open, the settling never ends, no hint shows and the back key and
    // the close button do nothing, however long the amoebas take.
    for (int i = 0; i < 5; ++i) {
        // The pictures are complete by now, so in these five rounds of a second each the unbuilt
        // amoebas are what holds the frame step back.
        game.Advance(1.0);
        PressBack();
        p.OnCloseButtonPressed();
    }
    EXPECT_FALSE(p.amoebasReady);
    // A normal start goes on with "resume", "close group" and "push High"; here the record must
    // stop after the first two calls.
    const std::vector<std::string> open = {"stop", "group High"};
    EXPECT_EQ(calls, open);
    EXPECT_TRUE(p.IsInEditMode());
    EXPECT_EQ(p.currentCanvas, AmoebaPlayground::Canvases::SettlePlacement);
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(Exiting());

    // Once none is left building, the step goes on: the group closes and is pushed, play begins.
    for (AmoebaMaker* amoeba : p.LiveAmoebas()) engine::DestroyImmediate(amoeba->gameObject());
    game.Step();
    EXPECT_TRUE(p.amoebasReady);
    EXPECT_EQ(Count("close group"), 1);
    EXPECT_EQ(Count("push High"), 1);
    EXPECT_TRUE(StepUntilPlay());
    EXPECT_FALSE(Exiting());
}

}  // namespace
}  // namespace playground_test
