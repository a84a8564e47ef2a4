/*
 * Pushes and pops recording screens on the manager's two stacks and checks what each screen is
 * told, which ones run or stay visible, and which global settings follow the top. Tests add or
 * change templates first, then call Begin, then Push, since Begin is where the manager reads the
 * templates. The journal holds the calls the screens received, in order, and is cleared just
 * before the step under test. Pushes and pops act at once; frames are run where updates,
 * destruction, preloading or the back key matter.
 */
#include "base/shell/screens/screen_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/shell/screens/screen_banner_ad.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "screen_test_fixture.h"

namespace screens_test {
namespace {

using ::testing::ElementsAre;
using Group = ScreenManager::ScreenGroup;

TEST_F(ScreenTest, DialogOverThePlaygroundLeavesItRunningAndSaysSo) {
    Begin();
    auto* playground = Push<PlaygroundScreen>();
    game.Step();
    // Drops what the playground recorded during its own push, so that only the dialog's effect is
    // left.
    journal.clear();

    auto* dialog = Push<DialogScreen>(false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(manager->GetCurrentScreen(Group::Normal), dialog);
    // The screen below hears that it is leaving before the new one hears that it is entering.
    // Popping keeps the same order with the roles swapped.
    EXPECT_THAT(journal, ElementsAre("Playground leaving 00", "Dialog entering 1"));

    int before = playground->updates;
    game.Step(3);
    EXPECT_TRUE(playground->gameObject().activeSelf());
    EXPECT_EQ(playground->updates, before + 3);

    journal.clear();
    EXPECT_TRUE(manager->PopScreen(Group::Normal, nullptr, false));
    EXPECT_THAT(journal, ElementsAre("Dialog leaving 11", "Playground entering 1"));
    EXPECT_EQ(manager->GetCurrentScreen(Group::Normal), playground);
}

TEST_F(ScreenTest, FullScreenOverAFrozenScreenStopsItsUpdates) {
    Begin();
    auto* home = Push<HomeScreen>();
    game.Step();
    Push<DialogScreen>(true);
    // The frame of the push is left out of the count, which starts once the freeze is in force.
    game.Step();
    int before = home->updates;
    game.Step(2);
    EXPECT_EQ(home->updates, before);
    EXPECT_TRUE(home->gameObject().activeSelf());  // still visible under the dialog
}

TEST_F(ScreenTest, PoppingWalksDownAndRestoresTheCameraOfTheScreenThatHides) {
    Begin();
    camera->orthographicSize = 5;
    auto* home = Push<HomeScreen>();
    game.Step();
    // The size is changed before each push, so the value restored later shows which screen saved
    // it: home has 7, the dialog 9, and the first value of 5 is saved by nobody.
    camera->orthographicSize = 7;
    auto* dialog = Push<DialogScreen>(false);  // home saves size 7
    game.Step();
    camera->orthographicSize = 9;
    Push<FullScreen>();  // the dialog saves 9, but it does not hide what is below
    game.Step();
    EXPECT_FALSE(home->gameObject().activeSelf());
    EXPECT_FALSE(dialog->gameObject().activeSelf());

    camera->orthographicSize = 3;
    journal.clear();
    EXPECT_TRUE(manager->PopScreen(Group::Normal, nullptr, false));
    EXPECT_TRUE(home->gameObject().activeSelf());
    EXPECT_TRUE(dialog->gameObject().activeSelf());
    // The walk down passes the dialog, which leaves what is below it visible, and ends at home,
    // which hides what is below. Home's saved 7 is applied and not the dialog's 9, although the
    // dialog is the new top.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 7.0f);
    // Restoring runs from the bottom up, and only the new top is told that it is entering.
    EXPECT_THAT(journal,
                ElementsAre("Full leaving 11", "Home restore", "Dialog restore", "Dialog entering 0"));
}

TEST_F(ScreenTest, EveryCopiedScreenStepsOncePerFrame) {
    Begin();
    std::vector<DialogScreen*> copies;
    for (int i = 0; i < 40; ++i) copies.push_back(Push<DialogScreen>(false));
    game.Step();
    // The counters are cleared after the first frame, so the check does not depend on how many
    // updates fell into the frame of the push.
    for (auto* copy : copies) copy->updates = 0;
    game.Step(2);
    for (auto* copy : copies) EXPECT_EQ(copy->updates, 2);  // dialogs pushed without freezing the ones below
    auto* home = Push<HomeScreen>(false);
    game.Step();
    home->updates = 0;
    game.Step(3);
    EXPECT_EQ(home->updates, 3);
}

TEST_F(ScreenTest, ForcedCameraSizeIsSetWhenTheScreenIsPushed) {
    // The template is changed before Begin, and the pushed screen is a copy that carries the
    // value. Each number makes TestScreen a type of its own, which keeps this template apart from
    // those of other tests.
    auto& screen = AddTemplate<TestScreen<9>>("Zoomed");
    screen.forceCameraOrthographicSize = 12;
    Begin();
    Push<HomeScreen>();
    Push<TestScreen<9>>();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 12.0f);
}

TEST_F(ScreenTest, TheLastScreenIsNotPoppedUnlessEmptyIsAllowed) {
    Begin();
    auto* home = Push<HomeScreen>();
    int changes = 0;
    manager->onScreenChanged.AddListener([&](ScreenBase*) { ++changes; });
    {
        // The capture ends with this block, so it covers only the refused pop.
        engine::LogCapture log;
        EXPECT_FALSE(manager->PopScreen(Group::Normal, nullptr, false));
        EXPECT_TRUE(log.Contains(
            "Cannot pop a screen in ScreenGroup.Normal when only 0 or 1 screens are available."));
    }
    EXPECT_EQ(manager->GetCurrentScreen(Group::Normal), home);

    // Home asks for 60, so 45 can only survive if popping the last screen leaves the rate alone.
    // With no screen left on top, the change event is not raised either.
    engine::Time::setTargetFrameRate(45);
    EXPECT_TRUE(manager->PopScreen(Group::Normal, nullptr, true));
    EXPECT_EQ(manager->NumActiveScreen(Group::Normal), 0);
    EXPECT_EQ(engine::Time::targetFrameRate(), 45);
    EXPECT_EQ(changes, 0);
}

TEST_F(ScreenTest, PoppingAScreenThatIsNotOnTheStackIsRefused) {
    Begin();
    Push<HomeScreen>();
    Push<FullScreen>();
    auto* lock = Push<LockScreen>(true, Group::ParentalControls);
    engine::LogCapture log;
    // Two screens are on the normal stack, so the rule about the last screen cannot be what
    // refuses this pop. The lock screen is active, but in the other group.
    EXPECT_FALSE(manager->PopScreen(Group::Normal, lock, false));
    EXPECT_TRUE(log.Contains("Trying to pop screen that is not active: "));
    EXPECT_EQ(manager->NumActiveScreen(Group::Normal), 2);
}

TEST_F(ScreenTest, FrameRateFollowsTheTopScreen) {
    Begin();
    Push<HomeScreen>();
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    auto* slow = Push<SlowScreen>();
    EXPECT_EQ(engine::Time::targetFrameRate(), 30);
    EXPECT_EQ(manager->GetCurrentScreen(Group::Normal), slow);
    // No frame runs between the pop and the check: the rate of the uncovered screen is applied
    // within PopScreen.
    manager->PopScreen(Group::Normal, nullptr, false);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
}

TEST_F(ScreenTest, PoppingBelowTheTopTellsNobodyButStillRaisesTheChange) {
    Begin();
    Push<HomeScreen>();
    auto* full = Push<FullScreen>();
    auto* slow = Push<SlowScreen>();
    std::vector<ScreenBase*> changed;
    manager->onScreenChanged.AddListener([&](ScreenBase* top) { changed.push_back(top); });
    // Neither screen uses 10, so reading 30 afterwards proves that the top screen's rate was set
    // again even though the top did not change.
    engine::Time::setTargetFrameRate(10);
    journal.clear();

    EXPECT_TRUE(manager->PopScreen(Group::Normal, full, false));
    // Only the removed screen is told. The slow screen was on top before and after, so it hears
    // nothing about entering.
    EXPECT_THAT(journal, ElementsAre("Full leaving 11"));
    EXPECT_EQ(engine::Time::targetFrameRate(), 30);
    EXPECT_THAT(changed, ElementsAre(slow));
    game.Step();
    EXPECT_EQ(manager->NumActiveScreen(Group::Normal), 2);
}

TEST_F(ScreenTest, ListenersMayLeaveWhileTheChangeIsDelivered) {
    Begin();
    int first = 0, second = 0;
    // Declared ahead of the first listener, which captures it by reference, because the ID is
    // known only once the second listener has been added.
    engine::ui::ListenerId secondId = 0;
    manager->onScreenChanged.AddListener([&](ScreenBase*) {
        ++first;
        manager->onScreenChanged.RemoveListener(secondId);
    });
    secondId = manager->onScreenChanged.AddListener([&](ScreenBase*) { ++second; });
    Push<HomeScreen>();
    Push<FullScreen>();
    EXPECT_EQ(first, 2);
    // Removal counts within the same delivery: the second listener is gone before its turn comes,
    // even on the first push. The second push removes the same ID again, and the first listener is
    // still called.
    EXPECT_EQ(second, 0);
}

TEST_F(ScreenTest, ADestroyedScreenDropsOutOfTheStack) {
    Begin();
    Push<HomeScreen>();
    auto* full = Push<FullScreen>();
    engine::Destroy(full->gameObject());
    // The manager is not told about the destruction, so the count is read after a frame, when the
    // screen has gone.
    game.Step();
    EXPECT_EQ(manager->NumActiveScreen(Group::Normal), 1);
    // Home is now the last screen, so the pop needs the argument that allows an empty stack.
    EXPECT_TRUE(manager->PopScreen(Group::Normal, nullptr, true));
}

TEST_F(ScreenTest, ForcedBackIsPressedEveryFrameWithoutAKey) {
    Begin();
    auto* home = Push<HomeScreen>();
    EXPECT_FALSE(ScreenManager::BackPressed(home));
    manager->StartForceBackPress(Group::Normal, true);
    for (int frame = 0; frame < 3; ++frame) {
        game.Step();
        // Forced back holds on each frame until it is switched off, unlike a real key press, which
        // counts for one frame only.
        EXPECT_TRUE(ScreenManager::BackPressed(home));
    }
    manager->StartForceBackPress(Group::Normal, false);
    EXPECT_FALSE(ScreenManager::BackPressed(home));
}

TEST_F(ScreenTest, DisabledBackReachesOnlyTheOtherGroup) {
    Begin();
    auto* home = Push<HomeScreen>();
    auto* lock = Push<LockScreen>(true, Group::ParentalControls);
    manager->DisableBackPress(Group::Normal, true);
    PressBack();
    EXPECT_FALSE(ScreenManager::BackPressed(home));
    EXPECT_FALSE(ScreenManager::BackPressed(nullptr));  // a null screen counts as Normal
    // One key press is judged for each group by itself, so the lock screen still gets it while the
    // normal group is cut off.
    EXPECT_TRUE(ScreenManager::BackPressed(lock));
    manager->DisableBackPress(Group::Normal, false);
    game.Step();  // the key comes up
    PressBack();
    EXPECT_TRUE(ScreenManager::BackPressed(home));
    game.Step();
    EXPECT_FALSE(ScreenManager::BackPressed(home));
}

TEST_F(ScreenTest, NoScreenIsTopmostInTheStoreDisplayMode) {
    Begin();
    auto* home = Push<HomeScreen>();
    auto* lock = Push<LockScreen>(true, Group::ParentalControls);
    // Both are topmost at the same time, because each is compared only with the screens of its own
    // group.
    EXPECT_TRUE(home->IsTopmostScreen());
    EXPECT_TRUE(lock->IsTopmostScreen());
    InStoreDisplayGate::isInDisplayMode = [] { return true; };
    EXPECT_FALSE(home->IsTopmostScreen());
    EXPECT_FALSE(lock->IsTopmostScreen());
    // Asked with false, the manager looks at the stack alone and leaves the display mode out.
    EXPECT_TRUE(manager->IsTopmostScreen(home, false));
}

TEST_F(ScreenTest, TheTwoGroupsAreSeparateStacks) {
    Begin();
    auto* home = Push<HomeScreen>();
    auto* lock = Push<LockScreen>(true, Group::ParentalControls);
    // The lock screen is pushed as a freezing screen, yet home stays active, since the push
    // affects only its own stack.
    EXPECT_TRUE(home->gameObject().activeSelf());
    EXPECT_EQ(lock->screenGroup, Group::ParentalControls);
    EXPECT_EQ(manager->GetActiveScreen<LockScreen>(Group::ParentalControls), lock);
    EXPECT_EQ(manager->GetActiveScreen<LockScreen>(Group::Normal), nullptr);
    // This lookup takes a base class and finds home through it, while the ones above ask for the
    // screen's own type.
    EXPECT_EQ(manager->GetActiveScreenDerivedFrom<RecordingScreen>(Group::Normal), home);
}

TEST_F(ScreenTest, CanvasesTakeTheStackOrder) {
    auto& full = AddTemplate<TestScreen<8>>("WithCanvas");
    // The canvas is added to the template, so each copy pushed from it brings its own.
    full.gameObject().AddComponent<engine::ui::Canvas>();
    Begin();
    Push<HomeScreen>();
    auto* screen = Push<TestScreen<8>>();
    auto* canvas = screen->GetComponent<engine::ui::Canvas>();
    // Orders count from the bottom of the stack starting at 0, so the second screen gets 1, and
    // its canvas takes the same number.
    EXPECT_EQ(screen->assignedOrder(), 1);
    EXPECT_EQ(canvas->sortingOrder(), 1);
    EXPECT_EQ(canvas->renderMode(), engine::ui::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->worldCamera.get(), camera);
}

TEST_F(ScreenTest, PopToFirstScreenAndDeleteAllBut) {
    Begin();
    auto* home = Push<HomeScreen>();
    Push<FullScreen>();
    Push<SlowScreen>();
    manager->PopToFirstScreen(Group::Normal);
    EXPECT_EQ(manager->NumActiveScreen(Group::Normal), 1);
    EXPECT_TRUE(home->gameObject().activeSelf());

    Push<FullScreen>();
    auto* slow = Push<SlowScreen>();
    journal.clear();
    // Unlike a pop this sends no messages to the screens. Home goes too: being first on the stack
    // does not protect it, only being the one named.
    manager->DeleteAllBut(Group::Normal, slow);
    EXPECT_TRUE(journal.empty());
    game.Step();
    EXPECT_EQ(manager->GetAllActiveScreens(Group::Normal), std::vector<ScreenBase*>{slow});
}

TEST_F(ScreenTest, WithoutScreensToPreloadTheManagerIsLoadedOnItsTurn) {
    Begin();
    // With nothing to preload the work counts as complete from the start, but the manager still
    // reports itself loaded only after CanPreload lets it have its turn.
    EXPECT_FLOAT_EQ(manager->singletonLoadingWeight, 1.0f);
    EXPECT_FLOAT_EQ(manager->singletonLoadingPercentComplete, 100.0f);
    game.Step(2);
    EXPECT_FALSE(manager->isSingletonLoaded);
    manager->CanPreload = true;
    game.Step();
    EXPECT_TRUE(manager->isSingletonLoaded);
}

TEST_F(ScreenTest, PreloadingMakesAtLeastFifteenCopiesAFrameWithinTheBudget) {
    // The same type and name are used forty times, and each template still counts as one copy to
    // make.
    for (int i = 0; i < 40; ++i) AddTemplate<TestScreen<7>>("Preloaded").preload = true;
    // Each reading of the real clock moves it on by 10 ms, so the 50 ms budget runs out at once.
    double now = 0;
    // The clock is set before Begin so that the real time of the machine cannot influence the
    // count.
    engine::Time::SetRealClock([&now] { return now += 0.01; });
    Begin();
    EXPECT_FLOAT_EQ(manager->singletonLoadingWeight, 28.0f);
    EXPECT_FLOAT_EQ(manager->singletonLoadingPercentComplete, 0.0f);
    manager->CanPreload = true;
    game.Step();
    // Fifteen copies, then more until the clock has read 50 ms since the batch began.
    size_t made = manager->preloadingScreens().size();
    EXPECT_EQ(made, 19u);
    EXPECT_EQ(manager->screensLeftToPreload(), 40u - made);
    // With 19 made, 21 of 40 are left, which gives 1 - 0.525, or 47.5 percent.
    EXPECT_FLOAT_EQ(manager->singletonLoadingPercentComplete, (1.0f - float(40u - made) / 40.0f) * 100.0f);
    EXPECT_EQ(manager->NumActiveScreen(Group::Normal), 0);  // copies are not screens on a stack
    // Even at the minimum of fifteen a frame, the remaining 21 copies are done in two frames, so
    // three are enough.
    game.Step(3);
    EXPECT_TRUE(manager->isSingletonLoaded);
    EXPECT_FLOAT_EQ(manager->singletonLoadingPercentComplete, 100.0f);
    for (auto& copy : manager->preloadingScreens()) EXPECT_TRUE(copy->isPreloading);
    // The clock function refers to the local variable, so it has to be taken out before the test
    // ends.
    engine::Time::SetRealClock({});
}

// Unlike a fixed banner this one obeys hiding: while hidden it reports a height of 0. It counts
// the calls that show it, whatever their argument.
class FakeBanner : public ScreenBannerAd {
public:
    float height = 0;
    bool hidden = false;
    int shows = 0;
    float BannerAdHeight() const override { return hidden ? 0.0f : height; }
    bool TemporaryHide() const override { return hidden; }
    void SetTemporaryHide(bool hide) override { hidden = hide; }
    void ShowBannerAd(bool) override { ++shows; }
};

TEST_F(ScreenTest, ScreensThatAllowAdsMakeRoomForTheBanner) {
    FakeBanner banner;
    ScreenLinks::mainBannerAd = [&] { return &banner; };
    auto& withAds = AddTemplate<TestScreen<10>>("WithAds");
    withAds.allowAds = true;
    auto& area = engine::GameObject::Create("Content", &withAds.transform());
    auto& rect = engine::ui::RectTransform::Of(area);
    rect.Stretch();
    withAds.bannerAdAdjustRectTransforms.emplace_back(rect);
    Begin();

    Push<HomeScreen>();  // no ads here
    // A screen that does not allow ads hides the banner when it is pushed, and the next screen
    // that does allow them brings it back.
    EXPECT_TRUE(banner.hidden);
    EXPECT_EQ(banner.shows, 0);
    auto* screen = Push<TestScreen<10>>();
    EXPECT_FALSE(banner.hidden);
    EXPECT_EQ(banner.shows, 1);

    // The copy has a content rectangle of its own. The one named rect belongs to the template and
    // is not what the manager resizes.
    auto* content = screen->bannerAdAdjustRectTransforms[0].get();
    EXPECT_FLOAT_EQ(content->anchorMax().y, 1.0f);
    banner.height = 60;
    manager->AdjustForBannerAds();
    // The height of 60 takes a tenth off the top, and the width is untouched. The call adjusts the
    // pushed screen directly, without a frame.
    EXPECT_FLOAT_EQ(content->anchorMax().y, 0.9f);
    EXPECT_FLOAT_EQ(content->anchorMax().x, 1.0f);
}

TEST_F(ScreenTest, ATemplateThatAllowsAdsWithoutAreasIsReported) {
    AddTemplate<TestScreen<11>>("Careless").allowAds = true;
    // The capture starts before Begin, because the templates are checked there and not when a
    // screen is pushed.
    engine::LogCapture log;
    Begin();
    EXPECT_TRUE(log.Contains("Screen template Careless allows ads"));
    EXPECT_EQ(manager->templatesWithoutBannerAreas(), std::vector<std::string>{"Careless"});
}

TEST_F(ScreenTest, TheReportDoesNotNeedTheLog) {
    AddTemplate<TestScreen<11>>("Careless").allowAds = true;
    engine::Log::SetEnabled(false);
    Begin();
    // The switch is global, so logging is turned on again before the result is checked. The list
    // is filled even though the message itself was suppressed.
    engine::Log::SetEnabled(true);
    EXPECT_EQ(manager->templatesWithoutBannerAreas(), std::vector<std::string>{"Careless"});
}

}  // namespace
}  // namespace screens_test
