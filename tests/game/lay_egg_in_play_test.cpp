// Laying an egg in the real playground: the first pond's babies grow for a week to nine spheres,
// the player buys an egg nest and food in the store, the amoebas eat, and a tap on the nest sends
// an amoeba to lay; a finger on it while it strains makes it lay an egg into the nest, seen there.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/economy/store/store_items_list.h"
#include "activities/economy/store/store_screen.h"
#include "aim_at_items.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/rect.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "game_run/store_rows.h"
#include "game_run/visibility.h"
#include "ledger.h"
#include "online_play.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/care/egg_item.h"
#include "world/care/egg_nest_item.h"
#include "world/care/lay_egg_behavior.h"
#include "world/playground/amoeba_playground.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;

// The hints that came over the playground closed, each once it has slid in onto the view.
void CloseHints(GameRun& run) {
    for (int i = 0; i < 6; ++i) {
        run.Frames(40);
        const std::string tap = game_run::TapClosingHint();
        if (tap.empty() || !run.Play(tap + "wait 60\n")) return;
    }
}

// The player taps away insects and poo for at most `maxFrames`, closing first any hint that comes
// meanwhile (an insect swarm's, say): a hint over the playground takes the taps meant for what lies
// under it. Whether nothing is left to tidy.
bool TidyClosingHints(GameRun& run, int maxFrames) {
    const int end = int(engine::Time::frameCount()) + maxFrames;
    while (game_run::SomethingToTidy()) {
        const int left = end - int(engine::Time::frameCount());
        if (left <= 0) return false;
        CloseHints(run);
        game_run::FramesUntilTidying(
            run, [] { return !game_run::SomethingToTidy() || !game_run::TapClosingHint().empty(); },
            std::min(left, 60 * 10));
    }
    return true;
}

bool StoreFilled() {
    auto* store = dynamic_cast<StoreScreen*>(game_run::ScreenInFront());
    StoreItemsList* list = store ? store->digitalStoreItemsList.get() : nullptr;
    return list && !list->buttons.empty();
}

// The store from the playground's store button, the row titled `name`: buy, yes, OK; back.
::testing::AssertionResult Buy(GameRun& run, const std::string& name) {
    CloseHints(run);
    if (!run.Play("down 0 0.935 0.2853\nwait 3\nup 0\nwait 120\n") || !run.FramesUntil(StoreFilled, 1200))
        return ::testing::AssertionFailure() << "the store does not open";
    if (::testing::AssertionResult tapped = game_run::TapStoreRow(run, name); !tapped) return tapped;
    if (!run.Play("down 0 0.86 0.8575\nwait 3\nup 0\nwait 30\n"
                  "down 0 0.7016 0.608\nwait 3\nup 0\nwait 120\n"
                  "down 0 0.7016 0.608\nwait 3\nup 0\nwait 30\n"
                  "down 0 0.90 0.135\nwait 3\nup 0\nwait 120\n") ||
        !run.FramesUntil(InPlay, 1200))
        return ::testing::AssertionFailure() << "buying " << name << " does not return to play";
    return ::testing::AssertionSuccess();
}

LayEggBehavior* Laying() {
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (BehaviorManager* manager = amoeba->behaviorManager())
            if (LayEggBehavior* lay = manager->GetActiveBehavior<LayEggBehavior>(); lay && lay->IsRunning())
                return lay;
    return nullptr;
}

// Where the player puts a finger on the straining amoeba: on its head, unless the nest's help card
// (which the tap on the nest opened beside it) lies over the head, since a finger there would open
// the card's details screen; then on the sphere that lies farthest from the card.
engine::Vector3 PettingSpot(AmoebaMaker& amoeba, EggNestItem& nest) {
    AmoebaController* controller = amoeba.amoebaController();
    const engine::Vector3 head = controller->head->transform().position();
    engine::GameObject* card = nest.helpCanvas.get();
    engine::ui::Button* details =
        card && card->activeInHierarchy() ? card->GetComponentInChildren<engine::ui::Button>(false) : nullptr;
    if (!details) return head;
    const engine::Rect over =
        engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(details->gameObject()));
    const auto onView = [](const engine::Vector3& world) {
        const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(world);
        return engine::Vector2(at.x, at.y);
    };
    if (!over.Contains(onView(head))) return head;
    engine::Vector3 best = head;
    float farthest = -1;
    for (AmoebaSphere* sphere : controller->LiveSpheres()) {
        const engine::Vector3 at = sphere->transform().position();
        const float away = glm::length(onView(at) - over.center());
        if (!over.Contains(onView(at)) && away > farthest) {
            farthest = away;
            best = at;
        }
    }
    return best;
}

float Hunger() {
    float sum = 0;
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (AmoebaStateDynamics* states = amoeba->StateDynamics()) sum += states->GetStateValue("hun", true);
    return sum;
}

TEST(LayEggInPlay, ANineSphereAmoebaPettedWhileItStrainsLaysAnEggIntoTheNest) {
    engine::LogCapture log;
    GameRun run;
    ASSERT_TRUE(game_run::StartAfterFirstPondWithCoins(run, 3000));
    online_play::IntoTheEnclosure(run);
    ASSERT_TRUE(InPlay());
    // A week in the playground, half an hour a frame: the babies have nine spheres or more.
    run.PassTime(7 * 86400.0, 1800);
    run.Frames(60);
    ASSERT_EQ(game_run::LiveAmoebas().size(), 2u);
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas()) ASSERT_GE(amoeba->numberOfSpheres(), 9);

    // The week brought insects and poo, which the player taps away: an amoeba busy avoiding
    // insects eats nothing. A hungry amoeba does not lay: food first, eaten, then the nest.
    ASSERT_TRUE(TidyClosingHints(run, 60 * 60));
    const float hungry = Hunger();
    for (const char* food : {"Pizza", "Pizza", "Hot Dog"}) {
        ASSERT_TRUE(Buy(run, food));
        game_run::FramesUntilTidying(
            run, [] { return false; }, 600);
    }
    EXPECT_TRUE(game_run::FramesUntilTidying(
        run, [&] { return Hunger() < hungry - 0.2f; }, 60 * 120))
        << "the amoebas do not eat";
    ASSERT_TRUE(Buy(run, "Egg Nest"));
    EggNestItem* nest = nullptr;
    ASSERT_TRUE(
        run.FramesUntil([&] { return (nest = game_run::PlacedItem<EggNestItem>()) != nullptr; }, 300));
    CloseHints(run);

    // A tap on the nest sends an amoeba to lay; while it strains, a finger rests on it. Its skill
    // grows with every second it tries, and once complete, the petted strain lays the egg.
    EggItem* egg = nullptr;
    LayEggBehavior* layer = nullptr;
    const auto laid = [&] { return (egg = game_run::PlacedItem<EggItem>()) != nullptr; };
    for (int attempt = 0; attempt < 100 && !laid(); ++attempt) {
        if (!Laying()) {
            CloseHints(run);
            ASSERT_TRUE(run.Play("wheel -100\nwait 10\n"));
            ASSERT_TRUE(game_run::TidyOnce(run));
            ASSERT_TRUE(run.Play("down 0 " + game_run::ScriptPoint(nest->transform().position()) +
                                 "\nwait 2\nup 0\nwait 10\n"));
        }
        LayEggBehavior* lay = nullptr;
        const auto straining = [&] {
            lay = Laying();
            return lay && lay->currentState == LayEggBehavior::LayState::StrainToLay;
        };
        if (!run.FramesUntil([&] { return straining() || laid(); }, 60 * 20)) continue;
        if (laid()) break;
        // A hint that came meanwhile (the amoebas hungry again, say) is closed first: a finger
        // put down on its button, over the amoeba, would take the player to the store.
        game_run::CloseShownHints(run);
        // So is a banner: the player waits for it to go.
        run.FramesUntil([] { return !game_run::BannerShown(); }, 60 * 8);
        if (!straining()) continue;
        AmoebaMaker* amoeba = lay->amoebaMaker();
        layer = lay;
        ASSERT_TRUE(run.Play("down 1 " + game_run::ScriptPoint(PettingSpot(*amoeba, *nest)) + "\nwait 2\n"));
        run.FramesUntil([&] { return !straining(); }, 60 * 8);
        ASSERT_TRUE(run.Play("up 1\nwait 2\n"));
        ASSERT_TRUE(InPlay()) << "the finger on the amoeba opened a screen over the playground";
        run.FramesUntil([&] { return laid() || !Laying(); }, 60 * 4);
    }
    ASSERT_NE(egg, nullptr) << "no egg after a hundred tries";
    // The amoeba that laid knows its egg, and goes on to care for it (or to roll it into the nest).
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->layedEgg.get(), egg);
    // Pushed out of the amoeba, the egg may roll past the nest, and an amoeba caring for it may push
    // it out again; an amoeba rolls it in. The player waits for that, and taps an egg that still
    // lies outside now and then: the tap sends the nearest amoeba to roll it into its nest.
    const auto intoTheNest = [&]() -> ::testing::AssertionResult {
        for (int wait = 0; wait < 8 && !egg->eggInNest(); ++wait) {
            if (game_run::FramesUntilTidying(
                    run, [&] { return egg->eggInNest() || !game_run::TapClosingHint().empty(); }, 60 * 20))
                CloseHints(run);
            if (egg->eggInNest()) break;
            if (!run.Play("down 0 " + game_run::ScriptPoint(egg->transform().position()) +
                          "\nwait 2\nup 0\nwait 10\n") ||
                !InPlay())
                return ::testing::AssertionFailure()
                       << "the tap on the egg opened a screen over the playground";
        }
        return ::testing::AssertionSuccess();
    };
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(intoTheNest());
        run.Frames(120);
        // The nest's help card, which the last tap on the nest opened, closes by itself a few
        // seconds on; the player looks at the nest once it has gone.
        run.FramesUntil(
            [&] {
                engine::GameObject* card = nest->helpCanvas.get();
                return !card || !card->activeInHierarchy();
            },
            60 * 10);
        // So does a hint that came meanwhile (the egg's own, say): the player closes it.
        game_run::CloseShownHints(run);
        // An amoeba that cares for the egg may sit on it a while: the player waits for it to get
        // off.
        for (int look = 0; look < 60 && egg->eggInNest() && !game_run::Seen(egg->gameObject()); ++look) {
            run.Frames(30);
            CloseHints(run);
        }
        if (egg->eggInNest()) break;
    }
    EXPECT_TRUE(egg->eggInNest());
    EXPECT_EQ(nest->eggItem(), egg);
    EXPECT_TRUE(game_run::Seen(egg->gameObject()));
    // Every item that came meanwhile (poo, food, the nest, the egg) measured itself at each
    // settling.
    for (const engine::LogCapture::Entry& line : log.entries()) {
        EXPECT_EQ(line.message.find("must have a renderer or collider"), std::string::npos) << line.message;
        EXPECT_NE(line.message, "Could not calcalate size");
    }
}

}  // namespace
