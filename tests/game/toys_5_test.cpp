// The boombox and the bobble head in the running game (tools/input_scripts/toys_5.txt): a player
// with coins on the account buys each in the store at the foot of the list and the game puts it
// down in the playground. The player's tap starts the boombox's music, which lights its columns
// and calls every amoeba to dance, and a second tap stops the music and the dance; two taps on the
// bobble head's body send both amoebas to it, one on each side, to jab at its head; the bubble
// blower switched on sends every amoeba after its bubbles, and a finger pops one; the zork swims
// about in its own colour, and the player's tap on it as it passes sends the closest amoeba to
// explore it.
//
// Loading the playground and the store takes as long as the machine needs, so the test waits for
// each screen between the script's steps; the taps on the toys are aimed at where the game put
// them down.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "activities/economy/iap_manager.h"
#include "activities/economy/store/store_items_list.h"
#include "activities/economy/store/store_screen.h"
#include "activities/toys/aquarium/bobblehead/bobble_head_behavior.h"
#include "activities/toys/aquarium/bobblehead/bobble_head_item.h"
#include "activities/toys/aquarium/boombox/boombox_item.h"
#include "activities/toys/aquarium/boombox/dance_behavior.h"
#include "activities/toys/aquarium/bubbleblower/bubble_blower_behavior.h"
#include "activities/toys/aquarium/bubbleblower/bubble_blower_item.h"
#include "activities/toys/aquarium/zork/zork_item.h"
#include "aim_at_items.h"
#include "backend/sql_database.h"
#include "base/shell/screens/dialog_box.h"
#include "buy_from_play.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "game_run/store_rows.h"
#include "game_run/visibility.h"
#include "ledger.h"
#include "online_play.h"
#include "script_steps.h"
#include "startup/launch_payload.h"
#include "visit_again.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/ball_items.h"
#include "world/playground/item_behaviors.h"
#include "world/playground/playground_item_container.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::VisitAgain;

using game_run::Ledger;

std::string TapAt(const engine::Vector3& world) {
    return "down 0 " + game_run::ScriptPoint(world) + "\nwait 3\nup 0\nwait 60\n";
}

using game_run::StoreFilled;

int Dancers(const BoomboxItem& boombox) {
    int dancers = 0;
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (DanceBehavior* dance = amoeba->behaviorManager()->GetActiveBehavior<DanceBehavior>())
            dancers += dance->IsRunning() && dance->musicItem.get() == &boombox &&
                       dance->currentState == DanceBehavior::DanceState::Dance;
    return dancers;
}

std::vector<ZorkItem*> ZorksInPlay() {
    AmoebaPlayground* playground = game_run::PlaygroundInFront();
    Enclosure* enclosure = playground ? playground->GetEnclosure() : nullptr;
    std::vector<ZorkItem*> zorks;
    if (enclosure)
        for (ZorkItem* zork : enclosure->GetItemsInEnclosure<ZorkItem>())
            if (zork->IsInPlaygroundMode() && zork->gameObject().activeInHierarchy()) zorks.push_back(zork);
    return zorks;
}

// Which of the six colours a zork's config string holds; -1 for none.
int ColourOf(const ZorkItem& zork) {
    const std::string config = zork.ownedInstance ? zork.ownedInstance->ConfigString() : std::string();
    for (int i = 0; i < 6; ++i)
        if (config == ZorkItem::SettingsString(ZorkItem::colors[size_t(i)])) return i;
    return -1;
}

TEST(ToysInPlay, TheBoomboxBobbleHeadBubbleBlowerAndZorkAreBoughtPutDownAndPlayed) {
    GameRun run;
    ASSERT_TRUE(game_run::StartAfterFirstPondWithCoins(run, 800));

    // The home screen's row into the playground, its store button, the rows to the foot.
    game_run::ScriptSteps script("toys_5.txt", "# The home screen");
    ASSERT_TRUE(script.PlayStep(run));
    ASSERT_TRUE(run.FramesUntil(InPlay, 1200));
    ASSERT_TRUE(script.PlayStep(run));
    ASSERT_TRUE(run.FramesUntil(StoreFilled, 1200));
    ASSERT_TRUE(script.PlayUpTo(run, "# The boombox's row"));
    ASSERT_TRUE(script.BuyAtRows(run, {"Boombox"}));
    ASSERT_TRUE(script.PlayUpTo(run, "# Back to the playground"));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases"),
              std::vector<std::string>{"item_boombox"});
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), 550);

    // Back in the playground the boombox stands in the playground.
    ASSERT_TRUE(script.PlayStep(run));
    ASSERT_TRUE(run.FramesUntil(InPlay, 1200));
    BoomboxItem* boombox = nullptr;
    ASSERT_TRUE(
        run.FramesUntil([&] { return (boombox = game_run::PlacedItem<BoomboxItem>()) != nullptr; }, 300));
    EXPECT_EQ(boombox->musicInfo.size(), 3u);
    EXPECT_EQ(boombox->leftLights.size(), 5u);
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        EXPECT_EQ(amoeba->behaviorManager()->GetBehavior<DanceBehavior>()->boomboxItems.size(), 1u);

    // The tap starts the player's first track, the second of three; the lights light up and
    // every amoeba dances to it.
    const engine::Vector2 boomboxAt = game_run::PixelOf(boombox->transform().position());
    ASSERT_TRUE(script.PlayUpToAimedAt(run, "# A second tap", boomboxAt));
    EXPECT_TRUE(boombox->IsPlaying());
    EXPECT_EQ(boombox->currentMusicIndex, 1);
    EXPECT_GT(boombox->ScaledVolume(), 0.3f);
    EXPECT_EQ(Dancers(*boombox), int(game_run::LiveAmoebas().size()));
    int lit = 0;
    for (const auto& light : boombox->leftLights) lit += light.get()->color.b < 0.2f;
    EXPECT_GE(lit, 2);
    ASSERT_FALSE(run.shots().empty());
    EXPECT_NE(run.shots().back().find("toys5_boombox.png"), std::string::npos);

    // The second tap stops it: nobody dances on.
    ASSERT_TRUE(script.PlayUpToAimedAt(run, "# ---- The bobble head", boomboxAt));
    EXPECT_FALSE(boombox->IsPlaying());
    EXPECT_EQ(Dancers(*boombox), 0);

    // ---- The bobble head: bought at the foot of the store as well.
    ASSERT_TRUE(script.PlayUpTo(run, "# The store again"));
    ASSERT_TRUE(script.PlayStep(run));
    ASSERT_TRUE(run.FramesUntil(StoreFilled, 1200));
    ASSERT_TRUE(script.PlayUpTo(run, "# The bobble head's row"));
    ASSERT_TRUE(script.BuyAtRows(run, {"Bobble Head"}));
    ASSERT_TRUE(script.PlayUpTo(run, "# Back to the playground, where the bobble head"));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY rowid"),
              (std::vector<std::string>{"item_boombox", "item_bobblehead"}));
    ASSERT_TRUE(script.PlayStep(run));
    ASSERT_TRUE(run.FramesUntil(InPlay, 1200));
    BobbleHeadItem* figure = nullptr;
    ASSERT_TRUE(
        run.FramesUntil([&] { return (figure = game_run::PlacedItem<BobbleHeadItem>()) != nullptr; }, 300));
    EXPECT_EQ(figure->objectConfigs.size(), 5u);
    EXPECT_EQ(figure->hitClips.size(), 3u);

    // The taps on its body: each sends an amoeba, and the two take the two sides.
    ASSERT_TRUE(
        script.PlayUpToAimedAt(run, "# The two play", game_run::PixelOf(figure->transform().position())));
    std::vector<int> sides;
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas()) {
        auto* play = amoeba->behaviorManager()->GetActiveBehavior<BobbleHeadBehavior>();
        ASSERT_NE(play, nullptr);
        EXPECT_TRUE(play->IsRunning());
        sides.push_back(figure->AmoebaPositionNumber(*amoeba));
    }
    std::sort(sides.begin(), sides.end());
    EXPECT_EQ(sides, (std::vector<int>{0, 1}));
    // They reach their sides and set themselves to jab at the figure's head.
    ASSERT_TRUE(script.PlayStep(run));
    EXPECT_TRUE(run.FramesUntil(
        [&] {
            for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
                if (auto* play = amoeba->behaviorManager()->GetActiveBehavior<BobbleHeadBehavior>();
                    play && play->currentState != BobbleHeadBehavior::BobbleState::MoveToBobble)
                    return true;
            return false;
        },
        600));
    // The hint that may have come over the playground meanwhile is closed; then the picture.
    game_run::CloseShownHints(run);
    ASSERT_TRUE(script.SkipTo("# The two at the figure"));

    // ---- The bubble blower, bought the same way.
    ASSERT_TRUE(script.PlayUpTo(run, "# The store again"));
    ASSERT_TRUE(script.PlayStep(run));
    ASSERT_TRUE(run.FramesUntil(StoreFilled, 1200));
    ASSERT_TRUE(script.PlayUpTo(run, "# The bubble blower's row"));
    ASSERT_TRUE(script.BuyAtRows(run, {"Bubble Blower"}));
    ASSERT_TRUE(script.PlayUpTo(run, "# Back to the playground, where the bubble blower"));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY rowid"),
              (std::vector<std::string>{"item_boombox", "item_bobblehead", "item_bubbleblower"}));
    ASSERT_TRUE(script.PlayStep(run));
    ASSERT_TRUE(run.FramesUntil(InPlay, 1200));
    BubbleBlowerItem* blower = nullptr;
    ASSERT_TRUE(
        run.FramesUntil([&] { return (blower = game_run::PlacedItem<BubbleBlowerItem>()) != nullptr; }, 300));

    // The tap switches it on: the fish sways, bubbles rise and every amoeba chases them.
    const bool wasOn = blower->IsOn();
    ASSERT_TRUE(script.PlayUpToAimedAt(run, "# The amoebas among the bubbles",
                                       game_run::PixelOf(blower->transform().position())));
    const engine::Vector2 blowerShift = script.shift();
    EXPECT_EQ(blower->IsOn(), !wasOn) << "a tap switches the blower over";
    if (!blower->IsOn()) {
        ASSERT_TRUE(run.Play(TapAt(blower->transform().position())));
    }
    EXPECT_TRUE(blower->IsOn());
    EXPECT_NE(blower->rotation, 180.0f);
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas()) {
        auto* chase = amoeba->behaviorManager()->GetActiveBehavior<BubbleBlowerBehavior>();
        ASSERT_NE(chase, nullptr);
        EXPECT_TRUE(chase->IsRunning());
    }
    ASSERT_TRUE(script.PlayUpTo(run, "# A finger on a bubble"));
    EXPECT_TRUE(run.FramesUntil([&] { return blower->particleSystem.get()->particleCount() >= 3; }, 180));
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas()) EXPECT_TRUE(blower->HasClosestBubble(*amoeba));
    game_run::KeepPictures(run, "toys5_");

    // A finger on a bubble pops it: one fewer, and the pop's touch reaches nothing below.
    ASSERT_TRUE(script.PlayUpToShiftedBy(run, "# ---- The zork", blowerShift));
    const engine::Particle bubble = blower->particleSystem.get()->particles()[0];
    const int before = blower->particleSystem.get()->particleCount();
    ASSERT_TRUE(run.Play("down 0 " + game_run::ScriptPoint(bubble.position) + "\nwait 1\nup 0\nwait 1\n"));
    // The bubbles fly straight: the popped one is the one with its velocity.
    bool gone = true;
    for (const engine::Particle& p : blower->particleSystem.get()->particles())
        if (p.velocity == bubble.velocity) gone = false;
    EXPECT_TRUE(gone);
    EXPECT_LE(blower->particleSystem.get()->particleCount(), before + 1);

    // ---- The zork, bought at the foot of the list.
    ASSERT_TRUE(script.PlayUpTo(run, "# The store again"));
    ASSERT_TRUE(script.PlayStep(run));
    ASSERT_TRUE(run.FramesUntil(StoreFilled, 1200));
    ASSERT_TRUE(script.PlayUpTo(run, "# The zork's row"));
    ASSERT_TRUE(script.BuyAtRows(run, {"Zork"}));
    ASSERT_TRUE(script.PlayUpTo(run, "# Back to the playground, where the zork"));
    EXPECT_EQ(
        Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY rowid"),
        (std::vector<std::string>{"item_boombox", "item_bobblehead", "item_bubbleblower", "item_zork"}));
    ASSERT_TRUE(script.PlayStep(run));
    ASSERT_TRUE(run.FramesUntil(InPlay, 1200));
    ZorkItem* zork = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (zork = game_run::PlacedItem<ZorkItem>()) != nullptr; }, 300));
    EXPECT_EQ(zork->fins.size(), 2u);
    EXPECT_NE(zork->masterEye.get(), nullptr);
    // Its colour, one of the six, is kept in its config string and shown on its body.
    ASSERT_NE(zork->ownedInstance, nullptr);
    const std::string config = zork->ownedInstance->ConfigString();
    const std::vector<std::string> six{"body=1,0,0",     "body=0,1,0",     "body=0.5,0.5,1",
                                       "body=0.5,0.5,0", "body=0,0.5,0.5", "body=0.5,0,0.5"};
    const auto kept = std::find(six.begin(), six.end(), config);
    ASSERT_NE(kept, six.end()) << config;
    const int colour = int(kept - six.begin());
    EXPECT_EQ(zork->body.get()->color, ZorkItem::colors[size_t(colour)]);
    // It swims on its own, forward by forces on its body, between its rests and sleeps.
    EXPECT_TRUE(
        run.FramesUntil([&] { return zork->currentState == ZorkItem::ZorkStates::RandomForward; }, 60 * 30))
        << int(zork->currentState);
    const engine::Vector3 placedAt = zork->transform().position();
    EXPECT_TRUE(
        run.FramesUntil([&] { return glm::length(zork->transform().position() - placedAt) > 0.5f; }, 60 * 30))
        << "it swam";

    // The tap lands on it as it swims by and sends the closest amoeba to explore it; the hints and
    // notices that have come over the playground by then are closed first.
    ASSERT_TRUE(script.SkipTo("# A tap on the zork"));
    ASSERT_TRUE(script.PlayStep(run));
    game_run::CloseShownHints(run);
    ASSERT_TRUE(script.PlayStepAimedAt(run, game_run::PixelOf(zork->transform().position())));
    const auto exploring = [&]() -> AmoebaMaker* {
        for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
            if (auto* explore = amoeba->behaviorManager()->GetActiveBehavior<ExploreZorkBehavior>();
                explore && explore->IsRunning() && explore->targetItem.get() == zork)
                return amoeba;
        return nullptr;
    };
    AmoebaMaker* explorer = exploring();
    ASSERT_NE(explorer, nullptr);
    EXPECT_TRUE(zork->IsInUseByAmoeba(*explorer));
    EXPECT_NE(zork->currentState, ZorkItem::ZorkStates::Sleep);

    // The amoeba comes to explore it while the zork goes on with its day: its head comes beside the
    // zork, and the player sees the zork's body in the colour this run drew for it. The zork swims
    // on as it pleases, and may leave the amoeba behind again.
    const auto besideIt = [&] {
        const engine::Vector3 apart =
            explorer->amoebaController()->head.get()->transform().position() - zork->transform().position();
        return zork->IsInUseByAmoeba(*explorer) && glm::length(engine::Vector2(apart.x, apart.y)) < 30.0f;
    };
    // An explorer the zork swam away from gives up: the player taps it once more.
    bool beside = false;
    for (int taps = 0; taps < 4 && !beside; ++taps) {
        if (taps > 0) {
            game_run::CloseShownHints(run);
            ASSERT_TRUE(run.Play("tap item_zork\nwait 59\n"));
            if (AmoebaMaker* next = exploring()) explorer = next;
        }
        run.FramesUntil([&] { return besideIt() || !zork->IsInUseByAmoeba(*explorer); }, 480);
        beside = besideIt();
    }
    ASSERT_TRUE(beside) << "the explorer is beside it";
    // A hint that came meanwhile is closed first: the player sees the zork. The explorer is beside
    // it, so the picture follows without the script's second tap.
    game_run::CloseShownHints(run);
    EXPECT_TRUE(game_run::Seen(zork->body.get()->gameObject()));
    ASSERT_TRUE(script.SkipTo("# The zork swims on"));
    ASSERT_TRUE(script.PlayToEnd(run));
    EXPECT_NE(run.shots().back().find("toys5_zork.png"), std::string::npos);
    game_run::KeepPictures(run, "toys5_zork");
}

TEST(ToysInPlay, TheDailyEventsZorksAreZorksThatSwimInTheColoursTheyKeep) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    const engine::Guid enclosureGUID = game_run::PlaygroundInFront()->enclosureGUID;
    // The special visitors of the day come a minute or so after the start; at most three a day.
    const auto threeZorks = [] { return ZorksInPlay().size() == 3; };
    for (int day = 0; day < 4 && !threeZorks(); ++day) {
        if (day > 0) {
            engine::DateTime::ShiftDeviceClock(engine::TimeSpan::FromDays(1));
            ASSERT_TRUE(VisitAgain(run, enclosureGUID)) << online_play::Stack();
        }
        run.PassTime(600, 1);
        run.Frames(30);
    }
    ASSERT_TRUE(threeZorks());
    std::map<std::string, int> colours;
    for (ZorkItem* zork : ZorksInPlay()) {
        EXPECT_EQ(zork->container.get()->sku(), "item_zork");
        const int colour = ColourOf(*zork);
        ASSERT_GE(colour, 0) << zork->ownedInstance->ConfigString();
        EXPECT_EQ(zork->body.get()->color, ZorkItem::colors[size_t(colour)]);
        EXPECT_EQ(zork->fins.size(), 2u);
        colours[zork->ownedInstance->guid.ToString()] = colour;
    }
    // The amoebas' zork explorer knows all three.
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        EXPECT_EQ(amoeba->behaviorManager()->GetBehavior<ExploreZorkBehavior>()->allItems.size(), 3u);
    // They swim, sit and sleep on their own: within half a minute each has moved, and turned its
    // body as it goes, away from where it faced.
    std::vector<engine::Vector3> before, facing;
    for (ZorkItem* zork : ZorksInPlay()) {
        before.push_back(zork->transform().position());
        facing.push_back(zork->transform().up());
    }
    std::vector<float> turned(before.size(), 0.0f);
    for (int frame = 0; frame < 1800; ++frame) {
        run.Frames(1);
        const std::vector<ZorkItem*> zorks = ZorksInPlay();
        for (size_t i = 0; i < zorks.size() && i < turned.size(); ++i)
            turned[i] =
                std::max(turned[i], glm::degrees(std::acos(std::clamp(
                                        glm::dot(zorks[i]->transform().up(), facing[i]), -1.0f, 1.0f))));
    }
    const std::vector<ZorkItem*> zorks = ZorksInPlay();
    ASSERT_EQ(zorks.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_GT(glm::length(zorks[i]->transform().position() - before[i]), 2.0f) << i;
        EXPECT_GT(turned[i], 10.0f) << i;
    }

    // The next visit: each comes back in its colour.
    ASSERT_TRUE(VisitAgain(run, enclosureGUID)) << online_play::Stack();
    run.Frames(10);
    ASSERT_EQ(ZorksInPlay().size(), 3u);
    for (ZorkItem* zork : ZorksInPlay()) {
        const int colour = ColourOf(*zork);
        EXPECT_EQ(colour, colours[zork->ownedInstance->guid.ToString()]);
        ASSERT_GE(colour, 0);
        EXPECT_EQ(zork->body.get()->color, ZorkItem::colors[size_t(colour)]);
    }
}

// The zork ball, bought in the store and put down in a playground where the day's zorks swim, is
// a ball of its own look: a zork chases it, swimming at it, both seen.
TEST(ToysInPlay, AZorkChasesTheZorkBallBoughtForIt) {
    GameRun run;
    ASSERT_TRUE(game_run::StartAfterFirstPondWithCoins(run, 80));
    online_play::IntoTheEnclosure(run);
    ASSERT_TRUE(InPlay());
    const engine::Guid enclosureGUID = game_run::PlaygroundInFront()->enclosureGUID;
    for (int day = 0; day < 4 && ZorksInPlay().empty(); ++day) {
        if (day > 0) {
            engine::DateTime::ShiftDeviceClock(engine::TimeSpan::FromDays(1));
            ASSERT_TRUE(VisitAgain(run, enclosureGUID)) << online_play::Stack();
        }
        run.PassTime(600, 1);
        run.Frames(30);
    }
    ASSERT_FALSE(ZorksInPlay().empty());

    // The store from the playground's store button; the zork ball's row: buy, yes, OK; back.
    ASSERT_TRUE(game_run::BuyFromThePlayground(run, "Zork Ball"));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY rowid"),
              (std::vector<std::string>{"item_zorkball"}));
    BallItem* ball = nullptr;
    ASSERT_TRUE(run.FramesUntil(
        [&] {
            for (BallItem* item : engine::GameObject::FindObjectsOfType<BallItem>(false))
                if (item->IsInPlaygroundMode() && item->container.get() &&
                    item->container.get()->sku() == "item_zorkball")
                    ball = item;
            return ball != nullptr;
        },
        300));
    for (ZorkItem* zork : ZorksInPlay()) {
        ASSERT_EQ(zork->zorkBalls.size(), 1u);
        EXPECT_EQ(zork->zorkBalls[0].get(), ball);
    }
    game_run::CloseShownHints(run);

    // The zorks swim upwards and along, never backwards, so they keep to the top of the pond, under
    // the playground's top panel, and the game put the ball down up there too. The player picks up
    // a zork that is awake and carries it down into the open middle of the view, then picks up the
    // ball and carries it to the zork until the zork takes to chasing it; and holds the ball a
    // little above it, where the zork swims at it. The zork and its ball are seen clear of the
    // panels. A chase lasts a second or a few; one that ends before it is seen is tried again.
    const auto inOpen = [](const engine::Vector3& at) {
        const engine::Vector3 view = engine::Camera::main()->WorldToViewportPoint(at);
        return view.x > 0.15f && view.x < 0.8f && view.y > 0.2f && view.y < 0.75f;
    };
    const auto chasing = [&](const ZorkItem* zork) {
        return zork->currentState == ZorkItem::ZorkStates::ChaseBall && zork->chaseBall.get() == ball;
    };
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    const auto carry = [&](const engine::Vector2& from, const engine::Vector2& to) {
        std::string drag = "down 0 " + game_run::ScriptPixel(from.x, from.y) + "\nwait 3\n";
        for (int step = 1; step <= 10; ++step) {
            const engine::Vector2 at = from + (to - from) * (float(step) / 10);
            drag += "move 0 " + game_run::ScriptPixel(at.x, at.y) + "\nwait 2\n";
        }
        return drag;
    };
    bool seen = false;
    std::string tried;
    for (int tries = 0; tries < 8 && !seen; ++tries) {
        ZorkItem* target = nullptr;
        const auto awake = [&] {
            for (ZorkItem* zork : ZorksInPlay())
                if (zork->currentState != ZorkItem::ZorkStates::Sleep) target = zork;
            return target != nullptr;
        };
        ASSERT_TRUE(game_run::FramesUntilTidying(run, awake, 60 * 120, {ball}));
        game_run::CloseShownHints(run);
        const engine::Vector2 middle(w * (0.4f + 0.05f * float(tries % 4)), h * 0.4f);
        ASSERT_TRUE(
            run.Play(carry(game_run::PixelOf(target->transform().position()), middle) + "up 0\nwait 2\n"));
        ASSERT_TRUE(run.Play(carry(game_run::PixelOf(ball->transform().position()),
                                   game_run::PixelOf(target->transform().position()))));
        ZorkItem* chaser = nullptr;
        for (int step = 0; step < 60 && !chaser; ++step) {
            const engine::Vector2 at = game_run::PixelOf(target->transform().position());
            ASSERT_TRUE(run.Play("move 0 " + game_run::ScriptPixel(at.x, at.y) + "\nwait 2\n"));
            for (ZorkItem* zork : ZorksInPlay())
                if (chasing(zork)) chaser = zork;
        }
        if (!chaser) {
            tried += " no chase;";
        } else {
            int led = 0;
            for (int step = 0; step < 60 && chasing(chaser) && !seen; ++step) {
                const engine::Vector2 zork = game_run::PixelOf(chaser->transform().position());
                const engine::Vector2 above = zork + engine::Vector2(0, 0.06f * h);
                ASSERT_TRUE(run.Play("move 0 " + game_run::ScriptPixel(above.x, above.y) + "\nwait 2\n"));
                led += 3;
                if (chasing(chaser) && inOpen(chaser->transform().position()) &&
                    inOpen(ball->transform().position())) {
                    // The picture of the chase is kept only when both are seen in it.
                    ASSERT_TRUE(run.Play("shot toys5_zorkball.png\n"));
                    seen = game_run::Seen(chaser->gameObject()) && game_run::Seen(ball->gameObject());
                }
            }
            tried += " a chase of " + std::to_string(led) + " frames;";
        }
        ASSERT_TRUE(run.Play("up 0\nwait 30\n"));
    }
    EXPECT_TRUE(seen) << "a zork chasing the ball in open view:" << tried;
    if (seen) game_run::KeepPictures(run, "toys5_zorkball");
}

}  // namespace
