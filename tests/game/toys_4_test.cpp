// The six toys of the fourth set in the running game (tools/input_scripts/toys_4.txt): a player with
// coins on the account buys the pachinko board, the punching bag and the rotating cube and gate in
// one trip to the store, then a snail and the spinning ride on two more, and the game puts each
// down in the playground. A touch on the board calls an amoeba and drops the ball, which the amoeba
// waits for below the board; the bag pulled aside is punched by the nearest amoeba; a tap on the
// cube steps its way of turning, saves it and sends an amoeba to explore it; a tap on the snail
// calls an amoeba, which plays with it while the snail looks back; two taps on the ride send both
// amoebas into its seats, it spins, and both get out again. The daily events' snails are the same
// snails: Habiba leads, the mini snail follows, and each keeps the shell it was given.
//
// Each touch of the script on a toy aims itself at where the toy stands, and is checked, just before
// it is played, to land on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "activities/toys/activity/pachinko/pachinko_ball_item.h"
#include "activities/toys/activity/pachinko/pachinko_behavior.h"
#include "activities/toys/activity/pachinko/pachinko_item.h"
#include "activities/toys/aquarium/punchingbag/punching_bag_behavior.h"
#include "activities/toys/aquarium/punchingbag/punching_bag_item.h"
#include "activities/toys/aquarium/ride/spinning_ride_behavior.h"
#include "activities/toys/aquarium/ride/spinning_ride_item.h"
#include "activities/toys/aquarium/rotating/rotating_cube_item.h"
#include "activities/toys/aquarium/rotating/rotating_gate_item.h"
#include "activities/toys/aquarium/snail/snail_behavior.h"
#include "activities/toys/aquarium/snail/snail_item.h"
#include "aim_at_items.h"
#include "base/records/rotating_toy_records.h"
#include "base/shell/screens/dialog_box.h"
#include "base/storage/amoeba_file.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "game_run/store_rows.h"
#include "game_run/visibility.h"
#include "ledger.h"
#include "online_play.h"
#include "script_steps.h"
#include "startup/input_script.h"
#include "visit_again.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_event_manager.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/item_behaviors.h"
#include "world/playground/playground_item_container.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::Ledger;
using game_run::PlaygroundInFront;
using game_run::VisitAgain;

const std::string kScript = "toys_4.txt";

std::string WholeScript() {
    return engine::Files::ReadAllText(game_run::InputScriptPath(kScript)).value_or("");
}

// The lines of the script from the one starting with `from` to the one before `to` (the end when
// empty).
std::string ScriptBetween(const std::string& from, const std::string& to) {
    const std::string whole = WholeScript();
    const size_t start = from.empty() ? 0 : game_run::InputScriptUpTo(kScript, from).size();
    const size_t end = to.empty() ? whole.size() : game_run::InputScriptUpTo(kScript, to).size();
    return start < end ? whole.substr(start, end - start) : std::string();
}

// The section as the script has it.
bool PlaySection(GameRun& run, const std::string& from, const std::string& to) {
    const std::string section = ScriptBetween(from, to);
    if (section.empty() || !run.Play(section)) return false;
    run.Frames(std::max(0, game_run::ScriptSteps::ClosingWait(section) - 1));
    return true;
}

// Where the first touch of the section after the line starting with `marker` lands when it plays
// now: its `down` moved by the section's `aim NAME X Y`, by as far as what it names stands from
// (X, Y), in view pixels (origin at the lower left).
engine::Vector2 AimedTouch(const std::string& marker) {
    const std::string section = ScriptBetween(marker, "");
    const std::optional<engine::Vector2> first = game_run::FirstTouch(section);
    const size_t aim = game_run::ScriptSteps::FirstLineStarting(section, "aim ");
    EXPECT_TRUE(first.has_value()) << marker;
    EXPECT_LT(aim, game_run::ScriptSteps::FirstLineStarting(section, "down ")) << marker << " aims first";
    if (!first || aim == std::string::npos) return engine::Vector2(0.0f);
    std::string line = section.substr(aim + 4, section.find('\n', aim) - aim - 4);
    const size_t yAt = line.rfind(' '), xAt = line.rfind(' ', yAt - 1);
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    const engine::Vector2 expected(std::stof(line.substr(xAt + 1)) * w,
                                   (1 - std::stof(line.substr(yAt + 1))) * h);
    const std::optional<engine::Vector2> stands = InputScript::Locate(line.substr(0, xAt), int(w), int(h));
    EXPECT_TRUE(stands.has_value()) << line.substr(0, xAt) << " is on the view";
    return stands ? *first + (*stands - expected) : *first;
}

// The entry of the hint shown over the playground; empty for none.
std::string ShownHint() {
    AmoebaPlayground* playground = PlaygroundInFront();
    TutorialPopupPanel* panel = playground ? playground->currentTutorialPanel.get() : nullptr;
    return panel ? panel->tutorialEntry : std::string();
}

// Whether a touch at `pixel` lands on one of the item's own colliders, with no hint over the
// playground to take it.
::testing::AssertionResult TouchLandsOn(const PlaygroundItem& item, engine::Vector2 pixel) {
    if (!ShownHint().empty()) {
        ::testing::AssertionResult covered = ::testing::AssertionFailure();
        covered << "the hint " << ShownHint() << " covers the playground; its buttons:";
        for (engine::ui::Button* button : PlaygroundInFront()
                                              ->currentTutorialPanel->gameObject()
                                              .GetComponentsInChildren<engine::ui::Button>(false)) {
            const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(
                engine::ui::RectTransform::Of(button->gameObject()));
            covered << " \"" << DialogBox::LabelOf(button) << "\" at "
                    << game_run::ScriptPixel(box.x + box.width / 2, box.y + box.height / 2);
        }
        return covered;
    }
    const engine::Vector3 point = engine::Camera::main()->ScreenToWorldPoint(engine::Vector3(pixel, 0));
    for (engine::Collider2D* collider : engine::Physics2D::OverlapPointAll(engine::Vector2(point))) {
        if (!collider) continue;
        const engine::GameObject& obj = collider->gameObject();
        if (item.OwnsObject(obj) || obj.transform().IsChildOf(item.transform()))
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the touch at " << game_run::ScriptPoint(point) << " misses the toy at "
           << game_run::ScriptPoint(item.transform().position());
}

template <class Behavior>
Behavior* RunningBehavior() {
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (BehaviorManager* manager = amoeba->behaviorManager())
            if (Behavior* b = manager->GetActiveBehavior<Behavior>(); b && b->IsRunning()) return b;
    return nullptr;
}

std::vector<SnailItem*> SnailsInPlay() {
    AmoebaPlayground* playground = PlaygroundInFront();
    Enclosure* enclosure = playground ? playground->GetEnclosure() : nullptr;
    std::vector<SnailItem*> snails;
    if (enclosure)
        for (SnailItem* snail : enclosure->GetItemsInEnclosure<SnailItem>())
            if (snail->IsInPlaygroundMode() && snail->gameObject().activeInHierarchy())
                snails.push_back(snail);
    return snails;
}

std::string SkuOf(PlaygroundItem& item) {
    PlaygroundItemContainer* box = item.container.get();
    return box ? box->sku() : std::string();
}

engine::GameObject& HeadOf(AmoebaMaker& amoeba) {
    return amoeba.amoebaController()->head.get()->gameObject();
}

// Whether the amoeba is escaping, backing or lunging out of a tight spot.
bool Escaping(AmoebaMaker* amoeba) {
    BehaviorManager* manager = amoeba->behaviorManager();
    const auto& escapes = manager->allBehaviors(BehaviorManager::BehaviorTypes::escape);
    for (const auto& session : manager->GetActiveBehaviorsArray())
        if (session && session->behavior &&
            std::find(escapes.begin(), escapes.end(), session->behavior) != escapes.end())
            return true;
    return false;
}

TEST(SixToysInPlay, TheToysAreBoughtPutDownAndUsed) {
    GameRun run;
    ASSERT_TRUE(game_run::StartAfterFirstPondWithCoins(run, 1200));

    // ---- Bought in the store and standing in the playground: the script scrolls to the rows and
    // taps each by its title, as it plays alone.
    game_run::ScriptSteps script(kScript, "# The home screen");
    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# The pachinko board: its row"));
    ASSERT_NE(game_run::FilledStoreList(), nullptr) << online_play::Stack();
    for (const auto& [name, next] : {std::pair{"Pachinko", "# The punching bag: its row"},
                                     {"Punching Bag", "# The rotating cube: its row"},
                                     {"Rotating Cube", "# The rotating gate: its row"},
                                     {"Rotating Gate", "# Back to the playground"}}) {
        ASSERT_TRUE(script.BuyAtRows(run, {name}, true));
        ASSERT_TRUE(game_run::RowChosen(name)) << name;
        ASSERT_TRUE(script.PlayUpToAsWhole(run, next)) << name;  // bought, yes, OK
    }
    ASSERT_TRUE(PlaySection(run, "# Back to the playground", "# The pachinko board in play"));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY rowid"),
              (std::vector<std::string>{"item_pachinko", "item_pokerbag", "item_rotatingcube",
                                        "item_rotatinggate"}));
    PachinkoItem* board = game_run::PlacedItem<PachinkoItem>();
    PunchingBagItem* bag = game_run::PlacedItem<PunchingBagItem>();
    RotatingCubeItem* cube = game_run::PlacedItem<RotatingCubeItem>();
    RotatingGateItem* gate = game_run::PlacedItem<RotatingGateItem>();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(bag, nullptr);
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(gate, nullptr);
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas()) {
        EXPECT_EQ(amoeba->behaviorManager()->GetBehavior<PachinkoBehavior>()->allPachinkoItems.size(), 1u);
        EXPECT_EQ(amoeba->behaviorManager()->GetBehavior<PunchingBagBehavior>()->pokeItems.size(), 1u);
    }
    // Off until an amoeba plays at it (one may have come to it by itself).
    EXPECT_TRUE(!board->IsOn() || board->IsInUse()) << game_run::Doings();

    // ---- The pachinko board: the touch calls an amoeba and drops the ball inside the board. The
    // hints that came meanwhile are closed first: one over the playground takes the touches.
    ASSERT_TRUE(game_run::CloseShownHintsAtRest(run));
    const engine::Vector2 boardTop = game_run::PixelOf(board->transform().TransformPoint(
        engine::Vector3((board->innerBottomLeft.x + board->innerTopRight.x) / 2,
                        board->innerTopRight.y - 2 * board->ballRadius, 0)));
    const engine::Vector2 onBoard = AimedTouch("# The pachinko board in play");
    EXPECT_TRUE(TouchLandsOn(*board, onBoard));
    EXPECT_LT(glm::length(onBoard - boardTop), 2.0f) << "at the top of the board";
    ASSERT_TRUE(PlaySection(run, "# The pachinko board in play", "# The amoeba comes"));
    PachinkoBehavior* player = RunningBehavior<PachinkoBehavior>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->pachinkoItem.get(), board);
    EXPECT_TRUE(board->IsOn());
    EXPECT_TRUE(board->IsBallShown());
    EXPECT_TRUE(board->ball.get()->BallIsInside());
    // Within two seconds it stands below the board and waits there in one of its moods.
    const int comes =
        game_run::ScriptSteps::ClosingWait(ScriptBetween("# The amoeba comes", "# The ball dropped again"));
    ASSERT_TRUE(run.FramesUntil([&] { return player->hasArrived; }, comes)) << game_run::Doings();
    ASSERT_TRUE(player->IsRunning());
    EXPECT_NE(player->currentState, PachinkoBehavior::State::Approach);
    EXPECT_GE(player->useRemain, 0.0f) << "the use time runs from the arrival";
    // The ball dropped again as it arrives falls through the pins while the amoeba waits. It is
    // dropped among the pins halfway down the board: the amoeba's five seconds at the board run
    // from its arrival, and only a catch two seconds before their end sees the ball come back. It
    // is let go a ball's radius right of the middle, so that it does not come to rest balanced on
    // the middle pin below.
    const engine::Vector3 amongPins(
        (board->innerBottomLeft.x + board->innerTopRight.x) / 2 + board->ballRadius,
        (board->innerBottomLeft.y + board->innerTopRight.y) / 2, 0);
    const engine::Vector2 onPins = game_run::PixelOf(board->transform().TransformPoint(amongPins));
    const engine::Vector2 dropAt = AimedTouch("# The ball dropped again");
    EXPECT_TRUE(TouchLandsOn(*board, dropAt));
    EXPECT_LT(glm::length(dropAt - onPins), 2.0f) << "among the pins";
    // How hungry each amoeba is before the drop: the other amoeba may have come to the board too,
    // and its head may catch the ball moments after it is let go.
    std::vector<std::pair<AmoebaMaker*, float>> hunger;
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        hunger.emplace_back(amoeba, amoeba->stateDynamics->GetStateValue("hun"));
    ASSERT_TRUE(PlaySection(run, "# The ball dropped again", "# The punching bag in play"));
    EXPECT_TRUE(player->IsRunning());
    EXPECT_TRUE(board->IsBallShown());
    EXPECT_TRUE(board->ball.get()->BallIsInside());
    EXPECT_LT(board->transform().InverseTransformPoint(board->ball.get()->transform().position()).y,
              amongPins.y)
        << "falling";
    // An amoeba at the board catches it with its head: it is less hungry at once and keeps still;
    // the ball is back at the top of the board two seconds later.
    ASSERT_TRUE(run.FramesUntil([&] { return !board->IsBallShown(); }, 60 * 10));
    const std::string doings = game_run::Doings();
    AmoebaMaker* catcher = nullptr;
    for (auto& [amoeba, before] : hunger) {
        auto* pachinko = amoeba->behaviorManager()->GetActiveBehavior<PachinkoBehavior>();
        if (pachinko && pachinko->IsRunning() &&
            pachinko->currentState == PachinkoBehavior::State::WaitMotionless) {
            catcher = amoeba;
            EXPECT_LT(amoeba->stateDynamics->GetStateValue("hun"), before);
        }
    }
    EXPECT_NE(catcher, nullptr) << doings << "\n the board is " << (board->IsOn() ? "on" : "off");
    int hidden = 0;
    ASSERT_TRUE(run.FramesUntil([&] { return ++hidden && board->IsBallShown(); }, 150));
    EXPECT_GE(hidden, 115) << "back after 2 s";
    EXPECT_GT(board->transform().InverseTransformPoint(board->ball.get()->transform().position()).y, 9.0f);

    // ---- The punching bag: pulled aside, it calls the closest amoeba, which comes to punch it.
    // It hangs where it stands, give or take the nudges of amoebas that brushed it.
    ASSERT_TRUE(game_run::CloseShownHintsAtRest(run));
    const engine::Vector3 hangsAt = bag->transform().position();
    EXPECT_TRUE(TouchLandsOn(*bag, AimedTouch("# The punching bag in play")));
    ASSERT_TRUE(PlaySection(run, "# The punching bag in play", "# The amoeba strikes the bag"));
    PunchingBagBehavior* puncher = RunningBehavior<PunchingBagBehavior>();
    ASSERT_NE(puncher, nullptr);
    EXPECT_EQ(puncher->currentItem.get(), bag);
    EXPECT_LT(glm::length(bag->springJoint.get()->connectedAnchor() - engine::Vector2(hangsAt)), 0.5f);
    ASSERT_TRUE(PlaySection(run, "# The amoeba strikes the bag", "# The rotating cube tapped"));
    EXPECT_TRUE(puncher->hasFirstHit) << "the head has struck the bag";
    EXPECT_LT(glm::length(engine::Vector2(bag->transform().position() - hangsAt)), 40.0f);

    // ---- The rotating cube: a tap steps it to its fast clockwise turning, saved with the placed
    // item on this device, and the closest amoeba comes to explore it.
    ASSERT_NE(cube->ownedInstance, nullptr);
    ASSERT_TRUE(game_run::CloseShownHintsAtRest(run));
    EXPECT_TRUE(TouchLandsOn(*cube, AimedTouch("# The rotating cube tapped")));
    ASSERT_TRUE(PlaySection(run, "# The rotating cube tapped", "# The amoeba at the turning cube"));
    EXPECT_EQ(cube->stateInfo.rotateType, RotatingCubeItem::RotateType::FastClockwise);
    EXPECT_FLOAT_EQ(cube->hingeJoint.get()->motor().motorSpeed, 160.0f);
    AmoebaFile::FlushPendingSaves();
    const auto saved = AmoebaFile::LoadPlaygroundItemState(cube->ownedInstance->guid);
    ASSERT_TRUE(saved.has_value());
    ASSERT_NE(std::any_cast<RotatingCubeStateInfo>(&*saved), nullptr);
    EXPECT_EQ(std::any_cast<RotatingCubeStateInfo>(&*saved)->rotateType,
              RotatingCubeItem::RotateType::FastClockwise);
    // The explorer is the amoeba exploring the cube (the other may explore something else).
    ExploreItemBehavior* explorer = nullptr;
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (auto* b = amoeba->behaviorManager()->GetActiveBehavior<ExploreItemBehavior>();
            b && b->IsRunning() && b->currentSessionInfo() &&
            b->currentSessionInfo()->parameters.playgroundItemParam.get() == cube)
            explorer = b;
    ASSERT_NE(explorer, nullptr) << game_run::Doings();
    ASSERT_TRUE(PlaySection(run, "# The amoeba at the turning cube", "# ---- The snail"));
    EXPECT_NE(cube->transform().eulerAngles().z, 0.0f) << "turning on its hinge";
    EXPECT_EQ(run.shots().size(), 4u + 3u) << "the first pond's pictures and the three toys'";

    // ---- The snail: bought, standing in the playground with the shell it was given. Snails the
    // daily events bring may crawl about as well: the bought one is the one the ledger holds.
    ASSERT_TRUE(game_run::ScriptSteps::PlayAsWhole(run, ScriptBetween("# ---- The snail", "# Buy, yes")));
    ASSERT_TRUE(game_run::RowChosen("Snail"));
    ASSERT_TRUE(PlaySection(run, "# Buy, yes, OK", "# A tap on the snail"));
    ASSERT_TRUE(InPlay());
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY rowid"),
              (std::vector<std::string>{"item_pachinko", "item_pokerbag", "item_rotatingcube",
                                        "item_rotatinggate", "item_snail"}));
    const std::vector<std::string> boughtSnail =
        Ledger(run.dataFolder()).Column("SELECT instance_guid FROM purchases WHERE sku = 'item_snail'");
    ASSERT_EQ(boughtSnail.size(), 1u);
    SnailItem* bought = nullptr;
    for (SnailItem* snail : SnailsInPlay())
        if (snail->ownedInstance && snail->ownedInstance->guid.ToString() == boughtSnail.front())
            bought = snail;
    ASSERT_NE(bought, nullptr);
    SnailItem& snail = *bought;
    EXPECT_EQ(SkuOf(snail), "item_snail");
    EXPECT_EQ(snail.ownedInstance->buyCost, 120);
    EXPECT_FALSE(snail.isMasterSnail());
    ASSERT_GE(snail.shellIndex, 0);
    EXPECT_EQ(snail.ownedInstance->ConfigString(), "shell=" + std::to_string(snail.shellIndex));
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas()) {
        const auto& known = amoeba->behaviorManager()->GetBehavior<SnailBehavior>()->allSnails;
        EXPECT_EQ(known.size(), SnailsInPlay().size());
        EXPECT_TRUE(
            std::any_of(known.begin(), known.end(), [&](const auto& s) { return s.get() == &snail; }));
    }

    // The tap calls an amoeba, which bobs its head at the snail while the snail looks back.
    ASSERT_TRUE(game_run::CloseShownHintsAtRest(run));
    EXPECT_TRUE(TouchLandsOn(snail, AimedTouch("# A tap on the snail")));
    ASSERT_TRUE(PlaySection(run, "# A tap on the snail", "# ---- The spinning ride"));
    SnailBehavior* snailPlayer = nullptr;
    AmoebaMaker* playing = nullptr;
    const auto findPlayer = [&] {
        snailPlayer = nullptr;
        playing = nullptr;
        for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
            if (auto* b = amoeba->behaviorManager()->GetActiveBehavior<SnailBehavior>();
                b && b->IsRunning() && b->currentSnail.get() == &snail) {
                snailPlayer = b;
                playing = amoeba;
            }
    };
    findPlayer();
    // It has crawled over and plays there, moving from one way of playing to another at random:
    // among them it bobs its head at the snail, and the snail looks back at most of its moves.
    // When its play ends before both are seen (it may end while the script's picture is taken),
    // the player taps the snail again.
    bool bobbed = false, lookedBack = false;
    for (int tap = 0; tap < 5 && !(bobbed && lookedBack); ++tap) {
        if (tap > 0 || !snailPlayer) {
            ASSERT_TRUE(game_run::CloseShownHintsAtRest(run));
            const engine::Vector2 again = game_run::PixelOnItem(snail);
            ASSERT_TRUE(TouchLandsOn(snail, again));
            ASSERT_TRUE(
                run.Play("down 0 " + game_run::ScriptPixel(again.x, again.y) + "\nwait 3\nup 0\nwait 10\n"));
            findPlayer();
            ASSERT_NE(snailPlayer, nullptr) << game_run::Doings();
        }
        run.FramesUntil(
            [&] {
                if (!snailPlayer->IsRunning()) return true;
                bobbed = bobbed || snailPlayer->currentState == SnailBehavior::SnailState::BobAtSnail;
                lookedBack = lookedBack || snail.lookAtObject.get() == &HeadOf(*playing);
                return bobbed && lookedBack;
            },
            60 * 45);
    }
    EXPECT_TRUE(bobbed) << "the amoeba bobs its head at the snail" << game_run::Doings();
    EXPECT_TRUE(lookedBack) << "the snail looks back";
    ASSERT_TRUE(snailPlayer->IsRunning()) << game_run::Doings();
    EXPECT_FLOAT_EQ(snailPlayer->awardUnitsPerSecondGoodMultiplier, 2.5f) << "the player called it";

    // ---- The ride: bought and standing in the playground. Back there, the hints and notices that
    // have come by now (the new level the amoebas' play has reached, the day's snail visitors)
    // are closed with their buttons.
    game_run::CloseShownHints(run);
    const std::string trip = ScriptBetween("# ---- The spinning ride", "# The notice of the new level");
    const size_t buy = trip.find("\n# Buy, yes, OK") + 1;
    ASSERT_TRUE(game_run::ScriptSteps::PlayAsWhole(run, trip.substr(0, buy)));
    ASSERT_TRUE(game_run::RowChosen("Spinning Ride"));
    const std::string buying = trip.substr(buy);
    ASSERT_TRUE(run.Play(buying));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY rowid"),
              (std::vector<std::string>{"item_pachinko", "item_pokerbag", "item_rotatingcube",
                                        "item_rotatinggate", "item_snail", "item_spinningride"}));
    // When the game finds no room for it, it says so and keeps the ride in the inventory: the
    // player puts it down from edit mode's objects bar where the view shows room.
    SpinningRideItem* ride = nullptr;
    if (!run.FramesUntil([&] { return (ride = game_run::PlacedItem<SpinningRideItem>()) != nullptr; }, 300)) {
        ASSERT_TRUE(game_run::PutDownFromTheBar(run, "item_spinningride"));
    }
    ASSERT_TRUE(
        run.FramesUntil([&] { return (ride = game_run::PlacedItem<SpinningRideItem>()) != nullptr; }, 300))
        << online_play::Stack();
    EXPECT_EQ(ride->lights.size(), 12u);
    ASSERT_NE(ride->audioSource.get(), nullptr);
    ASSERT_NE(ride->audioSource.get()->clip(), nullptr);
    EXPECT_NEAR(ride->audioSource.get()->clip()->length(), 19.5f, 1.0f);
    game_run::CloseShownHints(run);
    EXPECT_EQ(ShownHint(), "");

    // Two taps send both amoebas into its seats; it spins with its lights chasing round. The ride
    // takes riders only at rest, with both seats free.
    // An amoeba that went for a ride by itself meanwhile is let out first.
    const auto atRestAndFree = [&] {
        return ride->currentState == SpinningRideItem::RideState::Stationary &&
               std::none_of(ride->ridingAmoebas.begin(), ride->ridingAmoebas.end(),
                            [](const auto& seat) { return seat.HoldsAmoeba(); });
    };
    // A notice or hint that came while the player waited for the ride is closed first. A tap that
    // finds the other amoeba busy (wriggling out of a tight spot, which no tap calls off) sends
    // nobody, and an amoeba that comes at the ride from the side away from its seat may press
    // against the ride's rim and give up: while the ride stands with a seat free, the player taps
    // it again where no amoeba lies over it, once the amoeba is free, within the script's wait,
    // and squashes the insects that come meanwhile (one near an amoeba sends it off avoiding it)
    // and taps the poos away that bring them. When the ride turns with one rider all the same,
    // the player waits for it to end and both to be free, and taps twice again.
    const auto bothSeated = [&] {
        return std::all_of(ride->ridingAmoebas.begin(), ride->ridingAmoebas.end(),
                           [](const auto& seat) { return seat.amoeba() != nullptr; });
    };
    const auto clearTapOnRide = [&]() -> std::optional<engine::Vector2> {
        engine::CircleCollider2D* rim = ride->mainCollider.get();
        if (!rim) return std::nullopt;
        const engine::Bounds2D box = rim->bounds();
        for (float fy = 0.2f; fy <= 0.8f; fy += 0.1f)
            for (float fx = 0.2f; fx <= 0.8f; fx += 0.1f) {
                const engine::Vector3 at(box.min.x + fx * box.size().x, box.min.y + fy * box.size().y, 0);
                const engine::Vector2 pixel = game_run::PixelOf(at);
                if (game_run::ClearOfAmoebas(at) && TouchLandsOn(*ride, pixel)) return pixel;
            }
        return std::nullopt;
    };
    const std::string twoTaps = ScriptBetween("# Two taps on the ride", "# While the ride turns");
    const size_t closingWait = twoTaps.rfind("wait ");
    ASSERT_NE(closingWait, std::string::npos);
    for (int turn = 0; turn < 3 && !(turn > 0 && bothSeated()); ++turn) {
        EXPECT_TRUE(run.FramesUntil(atRestAndFree, 60 * 40)) << int(ride->currentState) << game_run::Doings();
        EXPECT_EQ(ride->currentState, SpinningRideItem::RideState::Stationary);
        for (const auto& seat : ride->ridingAmoebas) EXPECT_FALSE(seat.HoldsAmoeba());
        game_run::FramesUntilTidying(run,
                                     [] {
                                         const std::vector<AmoebaMaker*> amoebas = game_run::LiveAmoebas();
                                         return std::none_of(amoebas.begin(), amoebas.end(), Escaping);
                                     },
                                     60 * 20, {ride});
        ASSERT_TRUE(game_run::CloseShownHintsAtRest(run));
        EXPECT_TRUE(TouchLandsOn(*ride, AimedTouch("# Two taps on the ride")));
        ASSERT_TRUE(run.Play(twoTaps.substr(0, closingWait)));
        const int64_t waitEnds = engine::Time::frameCount() + game_run::ScriptSteps::ClosingWait(twoTaps) - 1;
        while (engine::Time::frameCount() < waitEnds) {
            const std::vector<AmoebaMaker*> amoebas = game_run::LiveAmoebas();
            const bool unsent = std::any_of(amoebas.begin(), amoebas.end(), [](AmoebaMaker* amoeba) {
                auto* b = amoeba->behaviorManager()->GetActiveBehavior<SpinningRideBehavior>();
                return !(b && b->IsRunning()) && !Escaping(amoeba);
            });
            if (game_run::SomethingToTidy({ride}).has_value() && ShownHint().empty()) {
                ASSERT_TRUE(game_run::TidyOnce(run, {ride}));
                continue;
            }
            const std::optional<engine::Vector2> again = clearTapOnRide();
            if (unsent && again && ShownHint().empty() && ride->CanRegisterAmoebaForRiding(nullptr)) {
                ASSERT_TRUE(run.Play("down 0 " + game_run::ScriptPixel(again->x, again->y) +
                                     "\nwait 3\nup 0\nwait 30\n"));
                continue;
            }
            run.Frames(int(std::min<int64_t>(10, waitEnds - engine::Time::frameCount())));
        }
    }
    // The snails the day's events have brought by now (Habiba, the mini snail, as the day has
    // them) crawl about with the bought one; a hint that came meanwhile is hidden before the
    // picture, which is taken as late in the turn as the script takes it.
    auto* events = PlaygroundInFront()->GetComponentInChildren<EnclosureEventManager>(true);
    ASSERT_NE(events, nullptr);
    const size_t brought = events->GetAllEnclosureEvents("habibasnail").size() +
                           events->GetAllEnclosureEvents("minisnail").size();
    EXPECT_EQ(SnailsInPlay().size(), 1u + brought);
    ASSERT_TRUE(run.Play(ScriptBetween("# While the ride turns", "")));
    EXPECT_EQ(ShownHint(), "");
    ASSERT_TRUE(ride->IsTurning()) << int(ride->currentState) << game_run::Doings();
    std::vector<AmoebaMaker*> riders;
    for (const auto& seat : ride->ridingAmoebas) {
        ASSERT_NE(seat.amoeba(), nullptr);
        EXPECT_TRUE(seat.readyToRide);
        EXPECT_TRUE(seat.doorClosed);
        riders.push_back(seat.amoeba());
        auto* b = seat.amoeba()->behaviorManager()->GetActiveBehavior<SpinningRideBehavior>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->currentState, SpinningRideBehavior::RideState::Riding);
    }
    EXPECT_NE(riders[0], riders[1]);
    // Both riders are seen in their seats as the ride turns, drawn over its floor.
    for (AmoebaMaker* rider : riders) EXPECT_TRUE(game_run::Seen(rider->gameObject())) << game_run::Doings();
    int lit = 0;
    for (const auto& light : ride->lights) lit += light.IsLit();
    EXPECT_GE(lit, 1);
    EXPECT_EQ(run.shots().size(), 4u + 5u) << "the first pond's pictures and the five toys'";
    for (const char* picture : {"pachinko", "punchingbag", "rotatingcube", "snail", "ride"})
        game_run::KeepPictures(run, picture);

    // The ride ends, opens its doors and lets both out: they walk through their doors, and each
    // seat frees its rider once the body is out of the ride's circle, well before the ride would
    // have to let a wedged body go.
    ASSERT_TRUE(run.FramesUntil([&] { return ride->currentState == SpinningRideItem::RideState::ExitRide; },
                                60 * 30));
    std::vector<int> overlapsWhenFreed(riders.size(), -1);
    ASSERT_TRUE(run.FramesUntil(
        [&] {
            for (size_t i = 0; i < riders.size(); ++i)
                if (overlapsWhenFreed[i] < 0 && ride->SeatOf(riders[i]) == nullptr)
                    overlapsWhenFreed[i] = riders[i]->HasAmoebaOverlap(*ride->mainCollider.get());
            if (ride->currentState != SpinningRideItem::RideState::Stationary) return false;
            for (AmoebaMaker* amoeba : riders)
                if (auto* b = amoeba->behaviorManager()->GetActiveBehavior<SpinningRideBehavior>();
                    b && b->IsRunning())
                    return false;
            return true;
        },
        60 * 5));
    for (size_t i = 0; i < riders.size(); ++i) {
        EXPECT_EQ(ride->SeatOf(riders[i]), nullptr);
        EXPECT_EQ(overlapsWhenFreed[i], 0) << "out of the ride's circle when freed" << game_run::Doings();
    }
}

TEST(SixToysInPlay, TheDailyEventsBringHabibaAndTheMiniSnailThatFollowsHerEachInItsShell) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    const engine::Guid enclosureGUID = PlaygroundInFront()->enclosureGUID;
    // The special visitors of the day come a minute or so after the start; at most three a day.
    const auto bothSnails = [] { return SnailsInPlay().size() == 2; };
    for (int day = 0; day < 3 && !bothSnails(); ++day) {
        if (day > 0) {
            engine::DateTime::ShiftDeviceClock(engine::TimeSpan::FromDays(1));
            ASSERT_TRUE(VisitAgain(run, enclosureGUID)) << online_play::Stack();
        }
        run.PassTime(600, 1);
        run.Frames(30);
    }
    ASSERT_TRUE(bothSnails());
    SnailItem* habiba = nullptr;
    SnailItem* mini = nullptr;
    for (SnailItem* snail : SnailsInPlay()) (SkuOf(*snail) == "item_habibasnail" ? habiba : mini) = snail;
    ASSERT_NE(habiba, nullptr);
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(SkuOf(*mini), "item_snail");
    EXPECT_TRUE(habiba->isMasterSnail());
    EXPECT_FALSE(mini->isMasterSnail());
    const int habibaShell = habiba->shellIndex, miniShell = mini->shellIndex;
    for (SnailItem* snail : {habiba, mini}) {
        ASSERT_NE(snail->ownedInstance, nullptr);
        EXPECT_EQ(snail->ownedInstance->ConfigString(), "shell=" + std::to_string(snail->shellIndex));
        EXPECT_TRUE(snail->hasPathFinder);
    }

    // The next visit: both come back in their shells, and the mini snail heads for the point
    // behind Habiba.
    ASSERT_TRUE(VisitAgain(run, enclosureGUID)) << online_play::Stack();
    run.Frames(10);
    habiba = mini = nullptr;
    for (SnailItem* snail : SnailsInPlay()) (SkuOf(*snail) == "item_habibasnail" ? habiba : mini) = snail;
    ASSERT_NE(habiba, nullptr);
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(habiba->shellIndex, habibaShell);
    EXPECT_EQ(mini->shellIndex, miniShell);
    EXPECT_EQ(mini->masterSnail.get(), habiba);
    const engine::Vector3 follow = habiba->GetChildFollowPosition(mini);
    const engine::Vector3 aim = mini->CalculateTargetPosition();
    EXPECT_NEAR(aim.x, follow.x, 1e-3f);
    EXPECT_NEAR(aim.y, follow.y, 1e-3f);
}

}  // namespace
