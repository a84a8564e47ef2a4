// Insects in the running game: after three days away the poo that piled up brings insects into
// the enclosure when it opens again (the amoeba monitor asks the insect maker for them), they crawl
// about among the amoebas, and the player's tap on one squashes it with a splatter, a point of
// "squashinsect", and it is gone two seconds later.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/economy/score_manager.h"
#include "activities/toys/insect_maker.h"
#include "activities/toys/wildlife/insect_item.h"
#include "aim_at_items.h"
#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/on_screen_notifications.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "online_play.h"
#include "startup/launch_payload.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/transient_playground_items.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;

std::vector<InsectItem*> LiveInsects() {
    std::vector<InsectItem*> live;
    for (InsectItem* insect : engine::GameObject::FindObjectsOfType<InsectItem>(false))
        if (!insect->IsDead()) live.push_back(insect);
    return live;
}

// An insect pausing in the open view, clear of the side panels, the buttons and the banners at
// its edges, and of the amoebas (a tap there would land on an amoeba).
InsectItem* InsectInOpenView() {
    for (InsectItem* insect : LiveInsects()) {
        const engine::Vector3 at = insect->transform().position();
        const engine::Vector3 seen = engine::Camera::main()->WorldToViewportPoint(at);
        if (!(seen.x > 0.15f && seen.x < 0.85f && seen.y > 0.15f && seen.y < 0.8f && !insect->IsMoving() &&
              !insect->ScalingIn()))
            continue;
        bool clear = true;
        for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
            for (const auto& sphere : amoeba->amoebaController()->spheres())
                if (sphere.get() && glm::distance(engine::Vector2(at),
                                                  engine::Vector2(sphere.get()->transform().position())) <
                                        sphere.get()->Radius() + 2)
                    clear = false;
        if (clear) return insect;
    }
    return nullptr;
}

// The taps on the shown hint's "Hide" button; empty when no hint shows.
std::string HideShownHint() {
    AmoebaPlayground* playground = PlaygroundInFront();
    TutorialPopupPanel* panel = playground ? playground->currentTutorialPanel.get() : nullptr;
    if (!panel) return {};
    for (engine::ui::Button* button : panel->gameObject().GetComponentsInChildren<engine::ui::Button>(false))
        if (DialogBox::LabelOf(button) == "Hide") {
            const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(
                engine::ui::RectTransform::Of(button->gameObject()));
            return "down 0 " + game_run::ScriptPixel(box.x + box.width / 2, box.y + box.height / 2) +
                   "\nwait 3\nup 0\nwait 40\n";
        }
    return {};
}

float SquashPoints() {
    return ScoreManager::Manager()->ScoreWithID("squashinsect");
}

TEST(InsectsInPlay, DaysAwayWithPooLyingBringInsectsAndATapSquashesOne) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFile(game_run::InputScriptPath("first_pond.txt")));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    const engine::Guid enclosureGUID = PlaygroundInFront()->enclosureGUID;
    EXPECT_TRUE(LiveInsects().empty()) << "no insect before the poo piles up";
    run.Frames(2);

    // Three days away: the two amoebas' poo lies about and insects have come to it.
    run.Quit();
    engine::DateTime::ShiftDeviceClock(engine::TimeSpan::FromDays(3));
    run.Start(LaunchPayload::MakeEnclosurePayload(enclosureGUID));
    ASSERT_TRUE(run.FramesUntil(
        [] {
            const std::vector<AmoebaMaker*> amoebas = game_run::LiveAmoebas();
            return amoebas.size() == 2 &&
                   std::all_of(amoebas.begin(), amoebas.end(), [](AmoebaMaker* a) { return a->IsBuilt(); });
        },
        900))
        << online_play::Stack();
    run.Frames(30);
    const size_t insects = LiveInsects().size();
    ASSERT_GE(insects, 1u);
    EXPECT_LE(insects, 8u) << "the pools hold at most five and three";

    // The day's hints go with their Hide buttons.
    for (int hint = 0; hint < 4; ++hint) {
        run.Frames(60);
        const std::string hide = HideShownHint();
        if (hide.empty()) break;
        ASSERT_TRUE(run.Play(hide));
    }

    // A tap on a pausing insect squashes it: the splatter, one point.
    InsectItem* insect = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (insect = InsectInOpenView()) != nullptr; }, 60 * 60))
        << LiveInsects().size() << " insects:" << game_run::Doings();
    const float pointsBefore = SquashPoints();
    ASSERT_TRUE(
        run.Play("down 0 " + game_run::ScriptPoint(insect->transform().position()) + "\nwait 3\nup 0\n"));
    ASSERT_EQ(insect->CurrentState(), InsectItem::InsectState::Squashed);
    ASSERT_NE(insect->squashSprite.get(), nullptr);
    EXPECT_TRUE(insect->squashSprite->enabled());
    EXPECT_FLOAT_EQ(SquashPoints(), pointsBefore + 1);
    EXPECT_EQ(LiveInsects().size(), insects - 1);

    // A second tap on the splatter adds nothing; two seconds on the insect shrinks away.
    ASSERT_TRUE(
        run.Play("down 0 " + game_run::ScriptPoint(insect->transform().position()) + "\nwait 3\nup 0\n"));
    EXPECT_FLOAT_EQ(SquashPoints(), pointsBefore + 1);
    ASSERT_TRUE(run.FramesUntil([&] { return !insect->gameObject().activeInHierarchy(); }, 4 * 60));
}

bool SwarmWarning() {
    AmoebaPlayground* playground = PlaygroundInFront();
    OnScreenNotifications* banners = playground ? playground->onScreenNotifications.get() : nullptr;
    return banners &&
           banners->HasNotification(OnScreenNotifications::NotificationID::InsectSwarmWarning, nullptr);
}

std::string ShownHint() {
    AmoebaPlayground* playground = PlaygroundInFront();
    TutorialPopupPanel* panel = playground ? playground->currentTutorialPanel.get() : nullptr;
    return panel ? panel->tutorialEntry : std::string();
}

int InsectsInPools() {
    AmoebaPlayground* playground = PlaygroundInFront();
    auto* pools = playground ? playground->GetComponentInChildren<TransientPlaygroundItems>(true) : nullptr;
    return pools ? pools->NumberOfActiveItems<InsectItem>(true) : 0;
}

// A tap on the button of the dialog in front (the yes button, else the cancel one); empty when no
// dialog shows.
std::string TapDialogButton() {
    auto* dialog = dynamic_cast<DialogBox*>(game_run::ScreenInFront());
    if (!dialog) return {};
    engine::ui::Button* button = dialog->buttonYes.get();
    if (!button || !button->gameObject().activeInHierarchy()) button = dialog->buttonCancel.get();
    if (!button) return {};
    const engine::Rect box =
        engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(button->gameObject()));
    return "down 0 " + game_run::ScriptPixel(box.x + box.width / 2, box.y + box.height / 2) +
           "\nwait 3\nup 0\nwait 40\n";
}

TEST(InsectsInPlay, InPlayAnInsectComesEveryTwoMinutes) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ASSERT_EQ(InsectsInPools(), 0);
    ASSERT_LT(PlaygroundInFront()->NumberOfActivePoos(), 8) << "no poo to bring them sooner";
    // Two minutes after the playground opened, a second of the clock a frame: one insect then,
    // not before.
    InsectMaker* maker = PlaygroundInFront()->GetComponentInChildren<InsectMaker>(true);
    ASSERT_NE(maker, nullptr);
    const double due = (maker->nextInsectTime - engine::DateTime::UtcNow()).TotalSeconds();
    EXPECT_GT(due, 0);
    EXPECT_LE(due, 120);
    run.PassTime(due - 5, 1);
    EXPECT_EQ(InsectsInPools(), 0);
    run.PassTime(10, 1);
    EXPECT_EQ(InsectsInPools(), 1);
    run.PassTime(125, 1);
    EXPECT_EQ(InsectsInPools(), 2);
    EXPECT_EQ(LiveInsects().size(), 2u);
}

TEST(InsectsInPlay, DaysOfPooBringTheSwarmWarningThenASwarmAndItsHint) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    const engine::Guid enclosureGUID = PlaygroundInFront()->enclosureGUID;
    run.Frames(2);
    run.Quit();
    // Two long absences: each leaves up to four poos for each of the two amoebas.
    for (int absence = 0; absence < 2; ++absence) {
        engine::DateTime::ShiftDeviceClock(engine::TimeSpan::FromDays(6));
        run.Start(LaunchPayload::MakeEnclosurePayload(enclosureGUID));
        // A prompt of the start (such as the rating prompt) goes with its button.
        run.Frames(400);
        if (const std::string tap = TapDialogButton(); !tap.empty()) {
            ASSERT_TRUE(run.Play(tap));
        }
        ASSERT_TRUE(run.FramesUntil(
            [] {
                const std::vector<AmoebaMaker*> amoebas = game_run::LiveAmoebas();
                return amoebas.size() == 2 && std::all_of(amoebas.begin(), amoebas.end(),
                                                          [](AmoebaMaker* a) { return a->IsBuilt(); });
            },
            900))
            << online_play::Stack();
        if (absence == 0) {
            EXPECT_FALSE(SwarmWarning()) << "fewer than ten poos";
            run.Frames(2);
            run.Quit();
        }
    }
    // The poo of both lies about: the warning comes with the first count.
    ASSERT_GE(PlaygroundInFront()->NumberOfActivePoos(), 10);
    ASSERT_TRUE(run.FramesUntil(SwarmWarning, 6 * 60));
    // Twenty seconds on with the poo uncleaned, the swarm fills both pools: five and three.
    ASSERT_TRUE(run.FramesUntil([] { return InsectsInPools() == 8; }, 25 * 60)) << InsectsInPools();
    EXPECT_EQ(LiveInsects().size(), 8u);
    // The swarm's hint comes among the day's hints.
    bool swarmHint = false;
    for (int hint = 0; hint < 6 && !swarmHint; ++hint) {
        if (!run.FramesUntil([] { return !ShownHint().empty(); }, 10 * 60)) break;
        swarmHint = ShownHint() == "PlaygroundInsectSwarm";
        run.Frames(60);
        const std::string hide = HideShownHint();
        if (hide.empty()) break;
        ASSERT_TRUE(run.Play(hide));
    }
    EXPECT_TRUE(swarmHint);
}

}  // namespace
