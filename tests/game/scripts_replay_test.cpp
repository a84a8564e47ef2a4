// Input scripts of tools/input_scripts, each played alone as its header says: after the first
// pond, on its folder with the coins and the things the header names, from the start of the
// program, every line as it stands. The game is looked at where the script takes its pictures
// and at the end: what the header says is bought is on the ledger, and what it says the pictures
// show is on the view. The amoebas take their own time, so where a picture's moment has not come
// yet the player waits for it, with no touch of the test's own.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/clothes/clothes_accessory_item.h"
#include "activities/economy/store/store_screen.h"
#include "activities/microscope/microbe.h"
#include "activities/microscope/microbe_marker.h"
#include "activities/microscope/microscope_screen.h"
#include "activities/toys/activity/book/book_item.h"
#include "activities/toys/activity/book/read_book_behavior.h"
#include "activities/toys/activity/desk/desk_behavior.h"
#include "activities/toys/activity/desk/desk_item.h"
#include "activities/toys/activity/drawing/drawable_item.h"
#include "activities/toys/activity/drawing/drawing_book_item.h"
#include "activities/toys/activity/pachinko/pachinko_ball_item.h"
#include "activities/toys/activity/pachinko/pachinko_behavior.h"
#include "activities/toys/activity/pachinko/pachinko_item.h"
#include "activities/toys/activity/phone/phone_behavior.h"
#include "activities/toys/activity/phone/phone_item.h"
#include "activities/toys/activity/pong/pong_ball.h"
#include "activities/toys/activity/pong/pong_item.h"
#include "activities/toys/activity/television/tv_behavior.h"
#include "activities/toys/activity/television/tv_item.h"
#include "activities/toys/activity/whackamole/whack_a_mole_item.h"
#include "activities/toys/activity/whackamole/whack_a_mole_mole.h"
#include "activities/toys/aquarium/boombox/boombox_item.h"
#include "activities/toys/aquarium/boombox/dance_behavior.h"
#include "activities/toys/aquarium/microscope/microscope_behavior.h"
#include "activities/toys/aquarium/punchingbag/punching_bag_behavior.h"
#include "activities/toys/aquarium/punchingbag/punching_bag_item.h"
#include "activities/toys/aquarium/ride/spinning_ride_item.h"
#include "activities/toys/aquarium/rotating/rotating_cube_item.h"
#include "activities/toys/aquarium/snail/snail_behavior.h"
#include "activities/toys/aquarium/snail/snail_item.h"
#include "activities/toys/boardgames/two048_item.h"
#include "aim_at_items.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "dressing.h"
#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "game_run/store_rows.h"
#include "game_run/visibility.h"
#include "ledger.h"
#include "online_play.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/item_behaviors.h"
#include "world/playground/playground_item.h"

namespace {

using game_run::GameRun;

// The bought items `sku` in play.
std::vector<PlaygroundItem*> BoughtInPlay(const std::string& sku) {
    std::vector<PlaygroundItem*> items;
    for (PlaygroundItem* item : engine::GameObject::FindObjectsOfType<PlaygroundItem>(false))
        if (item->IsInPlaygroundMode() && item->ownedInstance && item->ownedInstance->sku == sku &&
            item->gameObject().activeInHierarchy())
            items.push_back(item);
    return items;
}

// A toy `sku` stands in the playground, seen, and with `inUse` an amoeba plays with it.
std::function<::testing::AssertionResult()> ToySeen(std::string sku, bool inUse) {
    return [sku, inUse]() -> ::testing::AssertionResult {
        const std::vector<PlaygroundItem*> items = BoughtInPlay(sku);
        if (items.empty()) return ::testing::AssertionFailure() << sku << " is not in play";
        std::string why;
        for (PlaygroundItem* item : items) {
            if (::testing::AssertionResult seen = game_run::Seen(item->gameObject()); !seen)
                why += std::string(" ") + seen.message();
            else if (inUse && item->NumberInUse() == 0)
                why += " no amoeba plays with it;";
            else
                return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << sku << ":" << why;
    };
}

// An amoeba of the playground in front wears the clothes `fullId` on its head, seen.
std::function<::testing::AssertionResult()> WornSeen(std::string fullId) {
    return [fullId]() -> ::testing::AssertionResult {
        for (AmoebaMaker* amoeba : game_run::LiveAmoebas()) {
            AmoebaSphere* head =
                amoeba->amoebaController() ? amoeba->amoebaController()->head.get() : nullptr;
            engine::Transform* worn = head ? head->transform().Find(fullId) : nullptr;
            if (worn && worn->gameObject().GetComponent<ClothesAccessoryItem>())
                return game_run::Seen(worn->gameObject());
        }
        return ::testing::AssertionFailure()
               << "no amoeba in play wears " << fullId << ": " << online_play::Stack();
    };
}

// An active object named `name` is seen.
std::function<::testing::AssertionResult()> NamedSeen(std::string name) {
    return [name]() -> ::testing::AssertionResult {
        for (engine::Transform* each : engine::GameObject::FindObjectsOfType<engine::Transform>(false))
            if (each->gameObject().name() == name) return game_run::Seen(each->gameObject());
        return ::testing::AssertionFailure() << "nothing named " << name << " is in play";
    };
}

// A text that starts with `words` is legible on the view.
std::function<::testing::AssertionResult()> TextLegible(std::string words) {
    return [words]() -> ::testing::AssertionResult {
        std::string why;
        for (engine::ui::Text* text : engine::GameObject::FindObjectsOfType<engine::ui::Text>(false)) {
            if (!text->enabled() || text->text().rfind(words, 0) != 0) continue;
            ::testing::AssertionResult legible = game_run::Legible(*text);
            if (legible) return legible;
            why += std::string(" ") + legible.message();
        }
        return ::testing::AssertionFailure() << "no legible text starts with " << words << ":" << why;
    };
}

// The colony in front: its first microbe, hatched, seen in the dish; with `meals`, it has grown
// that many times; with `dead`, it has died and its red rings stand over it, seen.
std::function<::testing::AssertionResult()> FirstMicrobeSeen(int meals, bool dead) {
    return [meals, dead]() -> ::testing::AssertionResult {
        auto* colony = dynamic_cast<MicroscopeScreen*>(game_run::ScreenInFront());
        if (!colony) return ::testing::AssertionFailure() << "no colony in front: " << online_play::Stack();
        Microbe* first = colony->microbes.empty() ? nullptr : colony->microbes.front().get();
        if (!first || !first->hasHatched()) return ::testing::AssertionFailure() << "no hatched microbe";
        if (first->NumberOfGrowthCycles() < meals)
            return ::testing::AssertionFailure() << "grown " << first->NumberOfGrowthCycles() << " times";
        if (!dead) return game_run::Seen(first->gameObject());
        MicrobeMarker* marker = first->microbeMarker.get();
        if (!first->isDead() || !marker || !marker->touchCollider)
            return ::testing::AssertionFailure() << "the microbe lives, or has no rings";
        // The rings of the dead, which a tap clears away.
        engine::GameObject& rings = marker->touchCollider->gameObject();
        const auto* drawn = rings.GetComponent<engine::SpriteRenderer>();
        if (!rings.activeInHierarchy() || !drawn || drawn->color != engine::Color(1, 0, 0, 1))
            return ::testing::AssertionFailure() << "no red rings over it";
        return game_run::Seen(rings);
    };
}

// An amoeba holds a microscope at its eyes and looks through it, the lamp lit, both seen.
std::function<::testing::AssertionResult()> LookingThroughSeen() {
    return []() -> ::testing::AssertionResult {
        for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
            if (BehaviorManager* manager = amoeba->behaviorManager())
                if (auto* b = manager->GetActiveBehavior<MicroscopeBehavior>();
                    b && b->IsRunning() && b->IsAmoebaLooking() && b->microscopeItem) {
                    if (!b->microscopeItem->poweredOn)
                        return ::testing::AssertionFailure() << "the lamp is out";
                    return game_run::Seen({&amoeba->gameObject(), &b->microscopeItem->gameObject()});
                }
        return ::testing::AssertionFailure() << "no amoeba looks through a microscope";
    };
}

// The drawing book in play bears marks on its page, and an amoeba draws in it, seen.
::testing::AssertionResult PageDrawnSeen() {
    DrawingBookItem* book = game_run::PlacedItem<DrawingBookItem>();
    if (!book || !book->hasMarks) return ::testing::AssertionFailure() << "no marks on the book's page";
    return ToySeen("item_drawingbook", true)();
}

// The 2048 board in play shows tiles and the score its slides have made, legible.
::testing::AssertionResult Two048Scored() {
    for (Two048Item* board : engine::GameObject::FindObjectsOfType<Two048Item>(false)) {
        if (!board->IsInPlaygroundMode() || !board->currentScoreText.get()) continue;
        if (board->currentScore() <= 0) return ::testing::AssertionFailure() << "the board scored nothing";
        bool tiles = false;
        for (const Two048Item::TileEntry* each : board->gameTileEntries) tiles = tiles || each;
        if (!tiles) return ::testing::AssertionFailure() << "no tile on the board";
        return game_run::Legible(*board->currentScoreText.get());
    }
    return ::testing::AssertionFailure() << "no 2048 board in play";
}

// The end of a game of 2048 is legible over its board: a new record or the game over.
::testing::AssertionResult Two048Over() {
    ::testing::AssertionResult record = TextLegible("New Record!")();
    return record ? record : TextLegible("Game Over!")();
}

// Each of the objects seen on its own.
::testing::AssertionResult EachSeen(const std::vector<const engine::GameObject*>& objects) {
    for (const engine::GameObject* object : objects)
        if (::testing::AssertionResult seen = game_run::Seen(*object); !seen) return seen;
    return ::testing::AssertionSuccess();
}

// The running behaviour `Behavior` of each amoeba of the playground in front that `holds` accepts.
template <class Behavior>
std::vector<Behavior*> RunningBehaviors(const std::function<bool(const Behavior&)>& holds) {
    std::vector<Behavior*> running;
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (BehaviorManager* manager = amoeba->behaviorManager())
            if (Behavior* b = manager->GetActiveBehavior<Behavior>(); b && b->IsRunning() && holds(*b))
                running.push_back(b);
    return running;
}

// An amoeba at play as `Behavior` where `atPlay` holds for its running behaviour, seen; `what`
// names that play for the message.
template <class Behavior>
::testing::AssertionResult PlayerSeen(const std::function<bool(const Behavior&)>& atPlay, const char* what) {
    std::string why;
    for (Behavior* play : RunningBehaviors<Behavior>(atPlay)) {
        ::testing::AssertionResult seen = game_run::Seen(play->amoebaMaker()->gameObject());
        if (seen) return seen;
        why += std::string(" ") + seen.message();
    }
    return ::testing::AssertionFailure() << "no amoeba " << what << " seen:" << why << game_run::Doings();
}

// The boombox in play plays its music and an amoeba dancing to it is seen beside it, both seen.
::testing::AssertionResult DancingToTheBoombox() {
    for (BoomboxItem* boombox : engine::GameObject::FindObjectsOfType<BoomboxItem>(false)) {
        if (!boombox->IsInPlaygroundMode()) continue;
        if (!boombox->IsPlaying()) return ::testing::AssertionFailure() << "the boombox is silent";
        if (::testing::AssertionResult seen = game_run::Seen(boombox->gameObject()); !seen) return seen;
        return PlayerSeen<DanceBehavior>(
            [boombox](const DanceBehavior& dance) {
                return dance.musicItem.get() == boombox &&
                       dance.currentState == DanceBehavior::DanceState::Dance;
            },
            "dancing to it");
    }
    return ::testing::AssertionFailure() << "no boombox in play";
}

// The pachinko board in play, its ball among the pins and an amoeba arrived under it, all seen.
::testing::AssertionResult WaitingUnderThePachinkoBoard() {
    PachinkoItem* board = game_run::PlacedItem<PachinkoItem>();
    if (!board) return ::testing::AssertionFailure() << "no pachinko board in play";
    PachinkoBallItem* ball = board->ball.get();
    if (!board->IsBallShown() || !ball || !ball->BallIsInside())
        return ::testing::AssertionFailure() << "no ball in the board";
    if (::testing::AssertionResult seen = game_run::Seen(ball->gameObject()); !seen) return seen;
    if (::testing::AssertionResult seen = game_run::Seen(board->gameObject()); !seen) return seen;
    return PlayerSeen<PachinkoBehavior>(
        [board](const PachinkoBehavior& play) { return play.pachinkoItem.get() == board && play.hasArrived; },
        "arrived under the board");
}

// The punching bag in play, seen, and an amoeba that has struck it, seen.
::testing::AssertionResult StrikingThePunchingBag() {
    PunchingBagItem* bag = game_run::PlacedItem<PunchingBagItem>();
    if (!bag) return ::testing::AssertionFailure() << "no punching bag in play";
    if (::testing::AssertionResult seen = game_run::Seen(bag->gameObject()); !seen) return seen;
    return PlayerSeen<PunchingBagBehavior>(
        [bag](const PunchingBagBehavior& play) { return play.currentItem.get() == bag && play.hasFirstHit; },
        "striking the bag");
}

// The rotating cube in play turns on its hinge, seen, and an amoeba explores it, seen.
::testing::AssertionResult ExploringTheTurningCube() {
    RotatingCubeItem* cube = game_run::PlacedItem<RotatingCubeItem>();
    if (!cube) return ::testing::AssertionFailure() << "no rotating cube in play";
    const engine::HingeJoint2D* hinge = cube->hingeJoint.get();
    if (!hinge || !hinge->useMotor() || hinge->motor().motorSpeed == 0)
        return ::testing::AssertionFailure() << "the cube does not turn";
    if (::testing::AssertionResult seen = game_run::Seen(cube->gameObject()); !seen) return seen;
    return PlayerSeen<ExploreItemBehavior>(
        [cube](const ExploreItemBehavior& play) {
            const BehaviorSessionInfo* session = play.currentSessionInfo();
            return session && session->parameters.playgroundItemParam.get() == cube;
        },
        "exploring the cube");
}

// An amoeba at play with a snail of the store's (the bought one, or the day's mini snail, not
// Habiba), which looks back at its head, both seen.
::testing::AssertionResult AtTheSnailThatLooksBack() {
    return PlayerSeen<SnailBehavior>(
        [](const SnailBehavior& play) {
            SnailItem* snail = play.currentSnail.get();
            AmoebaController* body = play.amoebaMaker()->amoebaController();
            return snail && snail->ownedInstance && snail->ownedInstance->sku == "item_snail" &&
                   !snail->isMasterSnail() && body && body->head.get() &&
                   snail->lookAtObject.get() == &body->head.get()->gameObject() &&
                   game_run::Seen(snail->gameObject());
        },
        "at the bought snail, which looks back at it,");
}

// No hint or notice over the playground in front.
::testing::AssertionResult NoHintOverThePlayground() {
    AmoebaPlayground* playground = game_run::PlaygroundInFront();
    if (!playground) return ::testing::AssertionFailure() << "no playground in front";
    if (TutorialPopupPanel* panel = playground->currentTutorialPanel.get())
        return ::testing::AssertionFailure() << "the hint " << panel->tutorialEntry << " is shown";
    return ::testing::AssertionSuccess();
}

// The spinning ride in play turns with an amoeba in each of its two seats, both seen in it, and
// its rim lights lit.
::testing::AssertionResult BothRidingTheTurningRide() {
    SpinningRideItem* ride = game_run::PlacedItem<SpinningRideItem>();
    if (!ride) return ::testing::AssertionFailure() << "no spinning ride in play";
    if (!ride->IsTurning()) return ::testing::AssertionFailure() << "the ride stands still";
    int lit = 0;
    for (const auto& light : ride->lights) lit += light.IsLit();
    if (lit == 0) return ::testing::AssertionFailure() << "no light lit on its rim";
    std::vector<engine::GameObject*> riders;
    for (const auto& seat : ride->ridingAmoebas)
        if (seat.amoeba() && seat.readyToRide && seat.doorClosed)
            riders.push_back(&seat.amoeba()->gameObject());
    if (riders.size() != 2 || riders[0] == riders[1])
        return ::testing::AssertionFailure() << riders.size() << " riding" << game_run::Doings();
    for (engine::GameObject* rider : riders)
        if (::testing::AssertionResult seen = game_run::Seen(*rider); !seen) return seen;
    return game_run::Seen(ride->gameObject());
}

// A game of pong on in play: the ball in the field and both scores legible.
::testing::AssertionResult PongOn() {
    for (PongItem* table : engine::GameObject::FindObjectsOfType<PongItem>(false)) {
        if (!table->IsInPlaygroundMode()) continue;
        if (!table->IsGameInProgress()) return ::testing::AssertionFailure() << "no game on the table";
        if (!table->ball.get() || !table->ball->gameObject().activeInHierarchy())
            return ::testing::AssertionFailure() << "no ball in the field";
        for (const auto& score : table->scoreText)
            if (::testing::AssertionResult legible = game_run::Legible(*score.get()); !legible)
                return legible;
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no pong table in play";
}

// A game of whack-a-mole on in play: a mole up and the score legible.
::testing::AssertionResult WhackAMoleOn() {
    for (WhackAMoleItem* board : engine::GameObject::FindObjectsOfType<WhackAMoleItem>(false)) {
        if (!board->IsInPlaygroundMode() || !board->scoreText.get()) continue;
        if (!board->IsPlaying()) return ::testing::AssertionFailure() << "no game on the board";
        bool up = false;
        for (const auto& mole : board->moles) up = up || (mole.get() && mole.get()->CanHit());
        if (!up) return ::testing::AssertionFailure() << "no mole up";
        return game_run::Legible(*board->scoreText.get());
    }
    return ::testing::AssertionFailure() << "no whack-a-mole board in play";
}

// An amoeba reads the picture book in play and pushes its page over with its head: the page
// turns under the head, not by itself; the turning page and the reader seen.
::testing::AssertionResult PagePushedSeen() {
    BookItem* book = game_run::PlacedItem<BookItem>();
    if (!book) return ::testing::AssertionFailure() << "no book in play";
    const std::vector<ReadBookBehavior*> readers = RunningBehaviors<ReadBookBehavior>(
        [book](const ReadBookBehavior& b) { return b.currentBook.get() == book; });
    if (readers.empty()) return ::testing::AssertionFailure() << "no amoeba reads the book";
    if (!book->IsTurning() || book->isAutoAnimating || !book->pageCurled.get())
        return ::testing::AssertionFailure()
               << "no page is pushed over: " << int(readers.front()->readingState);
    return EachSeen({&book->pageCurled->gameObject(), &readers.front()->amoebaMaker()->gameObject()});
}

// An amoeba holds the phone in play and talks on it, seen, and the phone's display names the other
// side, legible.
::testing::AssertionResult TalkingOnThePhone() {
    PhoneItem* phone = game_run::PlacedItem<PhoneItem>();
    if (!phone) return ::testing::AssertionFailure() << "no phone in play";
    const std::vector<PhoneBehavior*> callers =
        RunningBehaviors<PhoneBehavior>([phone](const PhoneBehavior& b) {
            return b.phoneItem.get() == phone && b.currentState == PhoneBehavior::PhoneState::TalkOnPhone;
        });
    if (callers.empty() || !phone->IsOnline())
        return ::testing::AssertionFailure() << "no amoeba talks on the phone";
    const engine::ui::Text* display = phone->displayText.get();
    if (!display || display->text().rfind("Talking to ", 0) != 0 || display->text() == "Talking to ")
        return ::testing::AssertionFailure() << "the display names nobody";
    if (::testing::AssertionResult legible = game_run::Legible(*display); !legible) return legible;
    return EachSeen({&phone->gameObject(), &callers.front()->amoebaMaker()->gameObject()});
}

// The television in play shows its clip and every amoeba of the playground watches it, seen.
::testing::AssertionResult EveryAmoebaWatchesTheTV() {
    TVItem* tv = game_run::PlacedItem<TVItem>();
    if (!tv) return ::testing::AssertionFailure() << "no television in play";
    if (!tv->videoPlayer.get() || !tv->videoPlayer->isPlaying())
        return ::testing::AssertionFailure() << "the television is dark";
    const std::vector<TVBehavior*> watchers = RunningBehaviors<TVBehavior>([tv](const TVBehavior& b) {
        return b.tvItem.get() == tv && b.currentState == TVBehavior::TVState::Watch;
    });
    if (watchers.size() != game_run::LiveAmoebas().size())
        return ::testing::AssertionFailure()
               << watchers.size() << " of " << game_run::LiveAmoebas().size() << " amoebas watch";
    std::vector<const engine::GameObject*> seen{&tv->gameObject()};
    for (TVBehavior* each : watchers) seen.push_back(&each->amoebaMaker()->gameObject());
    return EachSeen(seen);
}

// An amoeba sits at the office desk in play and draws on its paper, which bears its marks; the
// desk and the worker seen.
::testing::AssertionResult DrawingAtTheDesk() {
    DeskItem* desk = game_run::PlacedItem<DeskItem>();
    if (!desk) return ::testing::AssertionFailure() << "no desk in play";
    const std::vector<DeskBehavior*> workers = RunningBehaviors<DeskBehavior>([desk](const DeskBehavior& b) {
        return b.currentDesk.get() == desk && desk->IsSittingAmoeba(*b.amoebaMaker());
    });
    if (workers.empty()) return ::testing::AssertionFailure() << "nobody works at the desk";
    if (workers.front()->currentState != DeskBehavior::DeskState::Draw)
        return ::testing::AssertionFailure()
               << "the worker does not draw: " << int(workers.front()->currentState);
    if (!desk->drawableItem.get() || !desk->drawableItem->hasMarks)
        return ::testing::AssertionFailure() << "no marks on the desk's paper";
    return EachSeen({&desk->gameObject(), &workers.front()->amoebaMaker()->gameObject()});
}

struct Look {
    // The script's line (its first words) before which the game is looked at; empty: its end.
    const char* before;
    std::function<::testing::AssertionResult()> holds;
};

// The frames the player waits for a look to hold once the script has led up to it.
constexpr int kLookWait = 60 * 30;

struct Replay {
    const char* script;
    // The coins on the player's account when the script starts.
    int coins;
    std::vector<const char*> bought;
    std::vector<Look> looks;
    // What the header says the folder holds besides the first pond, made while the game is closed.
    std::function<void(GameRun&)> setUp = nullptr;
    // What the header says the first pond's game was left with, made before it is closed.
    std::function<void(GameRun&)> left = nullptr;
};

std::ostream& operator<<(std::ostream& out, const Replay& replay) {
    return out << replay.script;
}

const Replay kReplays[] = {
    {"store.txt",
     500,
     {"item_ball"},
     {{"shot store.png", [] { return game_run::RowChosen("Ball"); }}, {"", ToySeen("item_ball", false)}}},
    {"boards.txt",
     400,
     {"item_tictactoe", "item_cardmatch"},
     {{"shot boards_store.png", [] { return game_run::RowChosen("Tic-Tac-Toe"); }},
      {"# Card match's level", ToySeen("item_tictactoe", false)},
      {"# Card match's level", ToySeen("item_cardmatch", false)}}},
    {"clothes_store.txt",
     250,
     {"clothes:clothes_tophat-red"},
     {{"shot clothes_store_playground.png", WornSeen("clothes_tophat-red")}}},
    {"visitors.txt",
     450,
     {"item_birdnest", "item_hummingbirdfeeder"},
     {{"shot visitors_nest_feeder.png", ToySeen("item_birdnest", false)},
      {"shot visitors_nest_feeder.png", ToySeen("item_hummingbirdfeeder", false)}}},
    {"alien_visit.txt",
     250,
     {},
     {{"shot alien_visit_ship.png", NamedSeen("visitor_alienship")},
      {"", TextLegible("Zuze has given you ")}}},
    {"bonus_pachinko.txt",
     250,
     {},
     {{"shot pachinko.png", TextLegible("You won")}},
     // A day after the first pond, when the daily gift box stands in the playground.
     [](GameRun&) { engine::DateTime::ShiftDeviceClock(engine::TimeSpan::FromDays(1)); }},
    {"clothes_worn.txt",
     250,
     {},
     {{"shot clothes_worn_playground.png", WornSeen("clothes_tophat-red")}},
     nullptr,
     // The pond's first amoeba dressed in the local catalogue's spotted skin and red-banded top hat.
     [](GameRun& run) {
         const std::vector<AmoebaMaker*> amoebas = game_run::LiveAmoebas();
         ASSERT_FALSE(amoebas.empty());
         ASSERT_NE(ClothesManager::Manager(), nullptr);
         ClothesManager::Manager()->PopulateClothes();
         game_run::Dress(run, amoebas.front()->guid, "clothes_spots", "sun");
         game_run::Dress(run, amoebas.front()->guid, "clothes_tophat", "red");
         run.Frames(2);
     }},
    {"2048.txt",
     250,
     {"item_2048"},
     {{"shot 2048_store.png", [] { return game_run::RowChosen("2048"); }},
      {"shot 2048_start.png", TextLegible("Tap to play")},
      {"shot 2048_player.png", Two048Scored},
      {"shot 2048_amoeba.png", ToySeen("item_2048", true)},
      {"shot 2048_over.png", Two048Over}}},
    {"microscope.txt",
     600,
     {"item_microscope"},
     {{"shot microscope_mode_new.png", TextLegible("Feed your colony at least once a day")},
      {"shot microscope_mode_new.png", TextLegible("Hide")},
      {"tap MicrobeEgg", NamedSeen("MicrobeEgg")},
      {"shot microscope_mode_grown.png", FirstMicrobeSeen(2, false)},
      {"shot microscope_mode_ill.png", FirstMicrobeSeen(2, true)},
      {"", ToySeen("item_microscope", false)}}},
    {"toys_2.txt",
     1260,
     {"item_drawingbook", "item_crayon", "item_fishaquarium", "item_microscope"},
     {{"shot draw.png", ToySeen("item_crayon", true)},
      {"shot draw.png", PageDrawnSeen},
      {"shot aquarium.png", ToySeen("item_fishaquarium", true)},
      {"shot microscope_in_play.png", LookingThroughSeen()},
      {"shot microscope_screen.png", TextLegible("Feed your colony at least once a day")},
      {"shot microscope_screen.png", TextLegible("Back")}}},
    {"toys_5.txt",
     800,
     {"item_boombox", "item_bobblehead", "item_bubbleblower", "item_zork"},
     {{"shot toys5_boombox.png", DancingToTheBoombox},
      {"shot toys5_bobblehead.png", ToySeen("item_bobblehead", true)},
      {"shot toys5_bubbles.png", ToySeen("item_bubbleblower", true)},
      {"shot toys5_zork.png", ToySeen("item_zork", false)}}},
    {"toys_4.txt",
     1120,
     {"item_pachinko", "item_pokerbag", "item_rotatingcube", "item_rotatinggate", "item_snail",
      "item_spinningride"},
     {{"shot pachinko.png", WaitingUnderThePachinkoBoard},
      {"shot punchingbag.png", StrikingThePunchingBag},
      {"shot rotatingcube.png", ExploringTheTurningCube},
      {"shot snail.png", AtTheSnailThatLooksBack},
      {"shot ride.png", BothRidingTheTurningRide},
      {"shot ride.png", NoHintOverThePlayground}}},
    {"toys_3.txt",
     1200,
     {"item_book", "item_phone", "item_tv", "item_officedesk"},
     {{"shot bookphone_book.png", PagePushedSeen},
      {"shot bookphone_phone.png", TalkingOnThePhone},
      {"shot tv_in_play.png", EveryAmoebaWatchesTheTV},
      {"shot desk_in_play.png", DrawingAtTheDesk}}},
    {"toys_1.txt",
     1000,
     {"item_pong", "item_piano", "item_whackamole"},
     {{"shot toys_pong.png", ToySeen("item_pong", true)},
      {"shot toys_pong.png", PongOn},
      {"shot toys_piano.png", ToySeen("item_piano", true)},
      {"shot toys_whackamole.png", ToySeen("item_whackamole", false)},
      {"shot toys_whackamole.png", WhackAMoleOn}}},
};

class InputScriptReplay : public ::testing::TestWithParam<Replay> {};

TEST_P(InputScriptReplay, EachScriptPlaysAloneToWhatItsHeaderShows) {
    const Replay& replay = GetParam();
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    if (replay.left) replay.left(run);
    run.Quit();
    game_run::Ledger(run.dataFolder()).GiveCoins(replay.coins);
    if (replay.setUp) replay.setUp(run);
    run.Start();
    const std::string whole =
        engine::Files::ReadAllText(game_run::InputScriptPath(replay.script)).value_or("");
    ASSERT_FALSE(whole.empty()) << replay.script;
    // The script in pieces cut at the lines looked before, each played as the whole script plays
    // it, so that every line comes in the frame it comes in when the script plays alone.
    size_t at = 0;
    for (const Look& look : replay.looks) {
        const std::string before = look.before;
        size_t cut = whole.size();
        if (!before.empty()) {
            cut = game_run::InputScriptUpTo(replay.script, before).size();
            ASSERT_LT(cut, whole.size()) << replay.script << " has no line " << before;
        }
        ASSERT_GE(cut, at) << before << " comes before the line looked at last";
        if (cut > at) {
            ASSERT_TRUE(game_run::ScriptSteps::PlayAsWhole(run, whole.substr(at, cut - at))) << before;
        }
        at = cut;
        run.FramesUntil([&] { return bool(look.holds()); }, kLookWait);
        EXPECT_TRUE(look.holds()) << replay.script << (before.empty() ? " at its end" : " before " + before)
                                  << game_run::Doings();
    }
    if (at < whole.size()) {
        ASSERT_TRUE(run.Play(whole.substr(at)));
    }
    std::vector<std::string> bought(replay.bought.begin(), replay.bought.end());
    EXPECT_EQ(game_run::Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY rowid"), bought);
    // The pictures of a script played alone, for tools/make_screenshots.
    game_run::KeepPictures(run, "");
}

INSTANTIATE_TEST_SUITE_P(, InputScriptReplay, ::testing::ValuesIn(kReplays),
                         [](const ::testing::TestParamInfo<Replay>& each) {
                             std::string name = each.param.script;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
