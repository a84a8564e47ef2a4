// The daily alien in the running game (tools/input_scripts/alien_visit.txt): on the enclosure's
// first day the scheduler brings Zuze's ship a little under three minutes after the playground
// opens. It comes in from beyond a wall with its banner, the amoebas set off after it, and the
// player's tap on it gives the visit's one gift (the coins credited, or the item owned), told of
// in the gift popup, before the ship flies out and is gone.
//
// The ship flies where its engines take it, so the script's tap holds for the seeded run on the
// game's fixed clock; the test checks that the ship is where the tap lands.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/economy/iap_manager.h"
#include "activities/economy/inventory_manager.h"
#include "activities/toys/wildlife/alien_ship_item.h"
#include "activities/toys/wildlife/insect_item.h"
#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/on_screen_notifications.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "online_play.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/item_behaviors.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;

AlienShipItem* Ship() {
    for (AlienShipItem* ship : engine::GameObject::FindObjectsOfType<AlienShipItem>(true)) return ship;
    return nullptr;
}

TutorialPopupPanel* ShownPanel() {
    AmoebaPlayground* playground = PlaygroundInFront();
    return playground ? playground->currentTutorialPanel.get() : nullptr;
}

std::string ShownHint() {
    TutorialPopupPanel* panel = ShownPanel();
    return panel ? panel->tutorialEntry : std::string();
}

std::string ShownText() {
    TutorialPopupPanel* panel = ShownPanel();
    InfoMultiLineText* text = panel ? panel->mainText.get() : nullptr;
    return text ? text->GetText() : std::string();
}

// A tap on the shown hint's button with that label; empty when there is none.
std::string TapHintButton(const std::string& label) {
    TutorialPopupPanel* panel = ShownPanel();
    if (!panel) return {};
    for (engine::ui::Button* button : panel->gameObject().GetComponentsInChildren<engine::ui::Button>(false))
        if (DialogBox::LabelOf(button) == label) {
            const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(
                engine::ui::RectTransform::Of(button->gameObject()));
            return "down 0 " + game_run::ScriptPixel(box.x + box.width / 2, box.y + box.height / 2) +
                   "\nwait 3\nup 0\nwait 40\n";
        }
    return {};
}

bool ZuzeBanner() {
    AmoebaPlayground* playground = PlaygroundInFront();
    OnScreenNotifications* banners = playground ? playground->onScreenNotifications.get() : nullptr;
    return banners && banners->HasNotification(OnScreenNotifications::NotificationID::ZuzeArrived, nullptr);
}

// The ship over the open middle of the view, clear of the side panels and the hints.
bool InOpenView(const AlienShipItem& ship) {
    const engine::Vector3 seen = engine::Camera::main()->WorldToViewportPoint(ship.transform().position());
    return seen.x > 0.2f && seen.x < 0.8f && seen.y > 0.15f && seen.y < 0.55f;
}

std::vector<InsectItem*> LiveInsects() {
    std::vector<InsectItem*> live;
    for (InsectItem* insect : engine::GameObject::FindObjectsOfType<InsectItem>(false))
        if (!insect->IsDead()) live.push_back(insect);
    return live;
}

int ChasingShip(const AlienShipItem& ship) {
    int chasing = 0;
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (auto* chase = amoeba->behaviorManager()->GetActiveBehavior<ChaseFlyingBehavior>())
            if (chase->IsChasingItem(&ship)) ++chasing;
    return chasing;
}

TEST(AlienVisit, TheDailyAlienComesGivesOneGiftAtATapAndLeaves) {
    GameRun run;
    ASSERT_TRUE(run.StartAfterFirstPond());

    game_run::ScriptSteps script("alien_visit.txt", "# The home screen");
    ASSERT_TRUE(script.PlayStep(run));
    ASSERT_TRUE(run.FramesUntil(InPlay, 1200)) << online_play::Stack();
    AlienShipItem* ship = Ship();
    ASSERT_NE(ship, nullptr) << "the scheduler makes the ship when the playground opens";
    EXPECT_FALSE(ship->IsRunning());
    EXPECT_FALSE(ship->gameObject().activeSelf());
    const int coinsBefore = IAPManager::Manager()->NumberOfCoins();

    // Past the alien's time the ship comes in from beyond a wall, with its banner and its sound.
    engine::LogCapture log;
    ASSERT_TRUE(script.PlayStep(run));
    ASSERT_TRUE(run.FramesUntil([&] { return ship->IsRunning(); }, 900));
    EXPECT_TRUE(ship->gameObject().activeInHierarchy());
    const engine::AudioSource* hum = ship->gameObject().GetComponentInChildren<engine::AudioSource>();
    ASSERT_NE(hum, nullptr);
    EXPECT_TRUE(hum->isPlaying());
    EXPECT_FALSE(log.Contains("cannot play"));
    EXPECT_FALSE(ship->IsLeaving());
    EXPECT_TRUE(ZuzeBanner());
    // The hints of the day go with their Hide buttons, while the ship flies over the enclosure.
    for (int hint = 0; hint < 4; ++hint) {
        if (!run.FramesUntil([] { return !ShownHint().empty(); }, 120)) break;
        run.Frames(60);  // the popup settles in place
        const std::string hide = TapHintButton("Hide");
        if (hide.empty()) break;
        ASSERT_TRUE(run.Play(hide));
    }
    ASSERT_TRUE(run.FramesUntil([&] { return InOpenView(*ship); }, 20 * 60));
    ASSERT_FALSE(ship->IsLeaving());
    // The clock's jump past the alien's time was more than the two minutes the insect maker
    // waits: one insect came with it and walks about under the ship.
    EXPECT_EQ(LiveInsects().size(), 1u);
    ASSERT_TRUE(run.Play("shot alien_visit_ship.png\n"));

    // The tap gives the one gift and sends the ship away; the nearest amoeba goes after it.
    ASSERT_TRUE(
        run.Play("down 0 " + game_run::ScriptPoint(ship->transform().position()) + "\nwait 3\nup 0\n"));
    EXPECT_TRUE(ship->HasAwardedThisSession());
    EXPECT_TRUE(ship->IsLeaving());
    EXPECT_GE(ChasingShip(*ship), 1);
    EXPECT_FALSE(ZuzeBanner()) << "the banner goes with the gift";
    if (ship->GiftWasItem()) {
        EXPECT_TRUE(InventoryManager::Manager()->OwnsItemWithSKU(ship->GiftSKU())) << ship->GiftSKU();
    } else {
        EXPECT_GE(ship->GiftCoins(), 100);
        EXPECT_LE(ship->GiftCoins(), 500);
        EXPECT_EQ(ship->GiftCoins() % 10, 0) << "paid in tens";
        EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), coinsBefore + ship->GiftCoins());
    }
    // The gift's popup: Zuze's words and the gift's picture.
    ASSERT_TRUE(run.FramesUntil([] { return ShownHint() == "PlaygroundAlienGift"; }, 8 * 60)) << ShownHint();
    EXPECT_EQ(ShownText(), ship->GetGiftString());
    EXPECT_EQ(ShownText().rfind("Zuze has given you ", 0), 0u) << ShownText();
    ASSERT_TRUE(run.Play("wait 30\nshot alien_visit_gift.png\n"));

    // A second tap while it leaves gives nothing more; the ship flies out and is gone.
    const int coinsAfter = IAPManager::Manager()->NumberOfCoins();
    const std::string gift = ship->GetGiftString();
    const std::string ok = TapHintButton("OK");
    ASSERT_FALSE(ok.empty());
    ASSERT_TRUE(run.Play(ok));
    if (ship->IsRunning() && InOpenView(*ship)) {
        ASSERT_TRUE(
            run.Play("down 0 " + game_run::ScriptPoint(ship->transform().position()) + "\nwait 3\nup 0\n"));
    }
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), coinsAfter);
    EXPECT_EQ(ship->GetGiftString(), gift);
    EXPECT_TRUE(run.FramesUntil([&] { return !ship->IsRunning(); }, 20 * 60));
    EXPECT_FALSE(ship->gameObject().activeSelf());
    game_run::KeepPictures(run, "alien_visit");
}

}  // namespace
