// The playground's hints and banners as the player meets them after the first pond: one thing at
// a time over the view (a banner waits while a hint is open, a hint waits while a banner is on the
// view), each whole and readable when it comes, and a banner names an amoeba by the name it has
// now, when the player renames it while the banner is up or while it waits its turn.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "aim_at_items.h"
#include "base/shell/screens/notification_panel.h"
#include "base/shell/screens/on_screen_notifications.h"
#include "base/ui/popup/info_popup_panel.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/screens/amoeba_details_screen.h"
#include "world/amoeba/life/screens/amoeba_state_panel.h"
#include "world/amoeba/life/screens/change_amoeba_name_screen.h"
#include "world/amoeba/life/screens/game_info_panel.h"
#include "world/playground/amoeba_playground.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;
using Notification = OnScreenNotifications::NotificationID;

TutorialPopupPanel* OpenHint() {
    AmoebaPlayground* playground = PlaygroundInFront();
    return playground ? playground->currentTutorialPanel.get() : nullptr;
}

OnScreenNotifications* Banners() {
    AmoebaPlayground* playground = PlaygroundInFront();
    return playground ? playground->onScreenNotifications.get() : nullptr;
}

// The banner on the view, when one is.
NotificationPanel* BannerOnView() {
    OnScreenNotifications* banners = Banners();
    if (!banners || banners->notifications.empty()) return nullptr;
    return banners->notifications.front()->popupPanel.get();
}

// The line of the banner that reads `text`, when it has one.
const engine::ui::Text* BannerLine(const NotificationPanel& banner, const std::string& text) {
    for (const engine::ui::Text* line : banner.gameObject().GetComponentsInChildren<engine::ui::Text>())
        if (line->text() == text) return line;
    return nullptr;
}

std::string TapOn(engine::GameObject& object) {
    const engine::Rect r = InfoPopupPanel::RectTransformScreenCoords(engine::ui::RectTransform::Of(object));
    return "down 0 " + game_run::ScriptPixel(r.x + r.width * 0.5f, r.y + r.height * 0.5f) +
           "\nwait 3\nup 0\nwait 6\n";
}

// Frames until `done`, at most `maxFrames`, each frame checking that a hint and a banner are never
// on the view together; whether `done` came.
bool FramesOneAtATime(GameRun& run, const std::function<bool()>& done, int maxFrames) {
    return run.FramesUntil(
        [&] {
            EXPECT_FALSE(OpenHint() && BannerOnView())
                << "the hint " << OpenHint()->tutorialEntry << " and the banner "
                << BannerOnView()->titleText() << " are on the view together";
            return done();
        },
        maxFrames);
}

TEST(PlaygroundTutorials, AHintAndABannerComeOneAtATimeEachWholeOnTheView) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    // The record button's hint comes first, and stays until the player hides it.
    ASSERT_TRUE(FramesOneAtATime(
        run, [] { return OpenHint() != nullptr; }, 10 * 60));
    TutorialPopupPanel* hint = OpenHint();
    // A banner is raised meanwhile (the amoebas grow bored, the food runs out): it waits.
    ASSERT_TRUE(FramesOneAtATime(
        run, [] { return Banners() && !Banners()->queuedNotifications.empty(); }, 150 * 60));
    run.Frames(4 * 60);
    ASSERT_EQ(OpenHint(), hint) << "the hint stays";
    EXPECT_EQ(BannerOnView(), nullptr) << "no banner over the open hint";
    EXPECT_TRUE(game_run::Seen(hint->gameObject(), 0.98f)) << "the whole hint shows, its Hide too";
    ASSERT_NE(hint->mainText.get(), nullptr);
    EXPECT_TRUE(game_run::Legible(*hint->mainText->text()));

    // Hidden, the hint makes way for the waiting banner, whole and readable.
    ASSERT_TRUE(run.Play(game_run::TapClosingHint()));
    ASSERT_TRUE(FramesOneAtATime(
        run, [] { return BannerOnView() != nullptr; }, 60));
    NotificationPanel* banner = BannerOnView();
    ASSERT_TRUE(FramesOneAtATime(
        run, [&] { return !banner->IsAnimating(); }, 120));
    const engine::ui::Text* title = BannerLine(*banner, banner->titleText());
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(game_run::Legible(*title));
    EXPECT_TRUE(game_run::Seen(banner->gameObject(), 0.95f));

    // The banners go one after the other and the hints come again between them, never together.
    FramesOneAtATime(
        run, [] { return false; }, 40 * 60);
}

// When the player renames the amoeba: while its growth banner is on the view, or while the banner
// waits its turn behind an open hint.
struct Rename {
    std::string name;
    bool whileWaiting;
};

void PrintTo(const Rename& when, std::ostream* out) {
    *out << when.name;
}

class GrowthBannerAfterARename : public ::testing::TestWithParam<Rename> {};

TEST_P(GrowthBannerAfterARename, AGrowthBannerNamesTheAmoebaByTheNameItHasNow) {
    const Rename& when = GetParam();
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    AmoebaPlayground* playground = PlaygroundInFront();
    AmoebaMaker& amoeba = *playground->LiveAmoebas().at(0);
    const std::string oldName = amoeba.traits->traitsRawValues.name;
    ASSERT_NE(oldName, "Bubbles");

    const auto growthBanner = [&](const std::shared_ptr<OnScreenNotifications::Notification>& banner) {
        return banner->notificationID == Notification::AmoebaGrowthSpurt &&
               banner->amoebaParam.get() == static_cast<engine::Component*>(&amoeba);
    };
    const auto growing = [&] {
        OnScreenNotifications* banners = Banners();
        return BannerOnView() && growthBanner(banners->notifications.front()) &&
               banners->notifications.front()->title == oldName + " has grown!";
    };
    const auto waiting = [&] {
        OnScreenNotifications* banners = Banners();
        if (!OpenHint() || !banners) return false;
        for (const auto& banner : banners->queuedNotifications)
            if (growthBanner(banner)) return true;
        return false;
    };
    if (when.whileWaiting) {
        // The player leaves the first hint open: the amoeba grows meanwhile, and its banner waits.
        ASSERT_TRUE(run.FramesUntil([] { return OpenHint() != nullptr; }, 10 * 60));
        ASSERT_TRUE(run.FramesUntil(waiting, 200 * 60)) << "the amoeba grows in its first minutes";
    } else {
        // The player hides each hint as it comes, until the amoeba's growth banner is on the view.
        for (int second = 0; second < 200 && !growing(); ++second) {
            if (OpenHint()) {
                ASSERT_TRUE(run.Play(game_run::TapClosingHint()));
            }
            run.FramesUntil(growing, 60);
        }
        ASSERT_TRUE(growing()) << "the amoeba grows in its first minutes";
    }

    // The amoeba is renamed from its panel, its details and the name screen.
    AmoebaStatePanel* side = playground->gameStateInfoPanel->amoebaStatePanels[0].get();
    ASSERT_TRUE(run.Play(TapOn(side->gameObject())));
    auto* details = dynamic_cast<AmoebaDetailsScreen*>(game_run::ScreenInFront());
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(run.Play(TapOn(details->changeNameButton->gameObject())));
    auto* rename = dynamic_cast<ChangeAmoebaNameScreen*>(game_run::ScreenInFront());
    ASSERT_NE(rename, nullptr);
    std::string typing = TapOn(rename->nameInput->gameObject()) + "key end\nwait 2\n";
    for (size_t i = 0; i < oldName.size(); ++i) typing += "key backspace\nwait 2\n";
    typing += "text Bubbles\nwait 2\n";
    ASSERT_TRUE(run.Play(typing + TapOn(rename->okButton->gameObject())));
    ASSERT_TRUE(run.Play(TapOn(details->backButton->gameObject())));
    ASSERT_TRUE(run.FramesUntil(InPlay, 300));
    ASSERT_EQ(amoeba.traits->traitsRawValues.name, "Bubbles");

    // The banner opens, or opens again, reading the new name, whole and readable, and no banner
    // reads the old one; the player hides each hint that comes meanwhile once it shows (a notice
    // such as a new level's has an OK instead).
    const auto closingLabel = [] {
        for (engine::ui::Button* button :
             OpenHint()->gameObject().GetComponentsInChildren<engine::ui::Button>(false))
            if (DialogBox::LabelOf(button) == "Hide") return std::string("Hide");
        return std::string("OK");
    };
    const auto renamed = [&] {
        NotificationPanel* banner = BannerOnView();
        EXPECT_FALSE(banner && banner->titleText() == oldName + " has grown!") << "the old name on the view";
        return banner && !banner->IsAnimating() && banner->titleText() == "Bubbles has grown!";
    };
    for (int second = 0; second < 120 && !renamed(); ++second) {
        if (OpenHint()) {
            ASSERT_TRUE(game_run::TapHintButtonWhenSeen(run, closingLabel(), 60));
        }
        run.FramesUntil(renamed, 60);
    }
    ASSERT_TRUE(renamed());
    NotificationPanel* banner = BannerOnView();
    const engine::ui::Text* title = BannerLine(*banner, "Bubbles has grown!");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(game_run::Legible(*title));
    EXPECT_EQ(BannerLine(*banner, oldName + " has grown!"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(OnScreenNotifications, GrowthBannerAfterARename,
                         ::testing::Values(Rename{"WhileOnTheView", false},
                                           Rename{"WhileWaitingBehindAHint", true}),
                         [](const ::testing::TestParamInfo<Rename>& each) { return each.param.name; });

}  // namespace
