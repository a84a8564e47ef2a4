// The display-name screen from the home screen's Settings tab: the e-mail switch's label, with
// its note that a Facebook log-on enables it, is read on the screen's ground while the switch
// cannot be used.

#include <gtest/gtest.h>

#include "activities/online/screens/display_name_screen.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "online_play.h"

namespace {

using namespace online_play;

TEST(DisplayNameScreen, TheEmailSwitchsLabelIsReadWhileItCannotBeUsed) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Quit();
    run.Start();
    ASSERT_TRUE(run.FramesUntil([] { return HomeInFront() != nullptr; }, 1800)) << Stack();
    run.Frames(30);
    ASSERT_TRUE(run.Play(TapOn(HomeInFront()->settingsButton)));
    engine::Transform* entry = HomeInFront()->settingsPanel->transform().Find("Display Name");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(entry->gameObject())) + "wait 10\n"));
    auto* screen = dynamic_cast<DisplayNameScreen*>(ScreenInFront());
    ASSERT_NE(screen, nullptr) << Stack();
    EXPECT_FALSE(screen->emailOptIn->interactable());
    EXPECT_EQ(screen->emailOptInText->text(), "Send me news by e-mail (Log on through Facebook to enable)");
    EXPECT_TRUE(game_run::Legible(*screen->emailOptInText));
}

}  // namespace
