// Every toy as a player meets it: bought in the store from the playground, put down there by the
// game, and set going the way a player sets it going (a tap on it or on what goes with it, or a
// pull), until an amoeba uses it. While the amoeba is at the toy, the toy is seen and the amoeba
// using it is seen: not drawn under the toy, not hidden behind a panel.
//
// Each row is its own run from the end of the first pond, with coins enough for what it buys.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "activities/toys/activity/book/read_book_behavior.h"
#include "activities/toys/activity/desk/desk_behavior.h"
#include "activities/toys/activity/drawing/draw_behavior.h"
#include "activities/toys/activity/pachinko/pachinko_behavior.h"
#include "activities/toys/activity/phone/phone_behavior.h"
#include "activities/toys/activity/piano/piano_behavior.h"
#include "activities/toys/activity/pong/pong_behavior.h"
#include "activities/toys/activity/television/tv_behavior.h"
#include "activities/toys/activity/whackamole/whack_a_mole_behavior.h"
#include "activities/toys/aquarium/aquarium/aquarium_behavior.h"
#include "activities/toys/aquarium/bobblehead/bobble_head_behavior.h"
#include "activities/toys/aquarium/boombox/boombox_item.h"
#include "activities/toys/aquarium/boombox/dance_behavior.h"
#include "activities/toys/aquarium/bubbleblower/bubble_blower_behavior.h"
#include "activities/toys/aquarium/microscope/microscope_behavior.h"
#include "activities/toys/aquarium/punchingbag/punching_bag_behavior.h"
#include "activities/toys/aquarium/punchingbag/punching_bag_item.h"
#include "activities/toys/aquarium/ride/spinning_ride_behavior.h"
#include "activities/toys/aquarium/snail/snail_behavior.h"
#include "aim_at_items.h"
#include "buy_from_play.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/physics/collider2d.h"
#include "engine/render/bounds.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "ledger.h"
#include "online_play.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/playground/ball_items.h"
#include "world/playground/item_behaviors.h"
#include "world/playground/playground_item.h"

namespace {

using game_run::GameRun;

// The toy `sku` that stands in the playground in front; null while none does.
PlaygroundItem* PlacedToy(const std::string& sku) {
    for (PlaygroundItem* item : engine::GameObject::FindObjectsOfType<PlaygroundItem>(false))
        if (item->IsInPlaygroundMode() && item->ownedInstance && item->ownedInstance->sku == sku &&
            item->gameObject().activeInHierarchy())
            return item;
    return nullptr;
}

// The box of the toy's colliders on the world's plane.
engine::Bounds2D BoxOf(const PlaygroundItem& toy) {
    const engine::Vector3 at = toy.transform().position();
    engine::Bounds2D box{engine::Vector2(at), engine::Vector2(at)};
    for (engine::Collider2D* collider : toy.gameObject().GetComponentsInChildren<engine::Collider2D>(false)) {
        if (!collider || !collider->isInWorld()) continue;
        box.min = glm::min(box.min, collider->bounds().min);
        box.max = glm::max(box.max, collider->bounds().max);
    }
    return box;
}

// Whether the amoeba's body has come within its own size of the toy's box.
bool AtTheToy(AmoebaMaker& amoeba, const PlaygroundItem& toy) {
    const engine::Bounds2D box = BoxOf(toy);
    const engine::Bounds body = amoeba.GetAmoebaBounds();
    const engine::Vector2 reach = engine::Vector2(body.extents) * 2.0f;
    const engine::Vector2 lo = engine::Vector2(body.min()), hi = engine::Vector2(body.max());
    return hi.x > box.min.x - reach.x && lo.x < box.max.x + reach.x && hi.y > box.min.y - reach.y &&
           lo.y < box.max.y + reach.y;
}

// Whether the amoeba uses the toy now (not on its way to it, nor leaving it).
using Uses = std::function<bool(AmoebaMaker& amoeba, PlaygroundItem& toy)>;

// The amoeba's running behaviour `B` stands in one of `states` (read from its field `state`).
template <class B, class S>
Uses In(S B::*state, std::vector<S> states) {
    return [state, states](AmoebaMaker& amoeba, PlaygroundItem&) {
        B* behaviour = amoeba.behaviorManager()->GetActiveBehavior<B>();
        return behaviour && behaviour->IsRunning() &&
               std::find(states.begin(), states.end(), behaviour->*state) != states.end();
    };
}

// The amoeba explores the toy, beside it.
bool Explores(AmoebaMaker& amoeba, PlaygroundItem& toy) {
    ExploreItemBehavior* explore = amoeba.behaviorManager()->GetActiveBehavior<ExploreItemBehavior>();
    return explore && explore->IsRunning() && explore->targetItem.get() == &toy && AtTheToy(amoeba, toy);
}

// The amoeba explores the toy, on its way to it or beside it.
bool ExploresOrGoes(AmoebaMaker& amoeba, PlaygroundItem& toy) {
    ExploreItemBehavior* explore = amoeba.behaviorManager()->GetActiveBehavior<ExploreItemBehavior>();
    return explore && explore->IsRunning() && explore->targetItem.get() == &toy;
}

// The amoeba runs its behaviour `B`, from its first step on (on its way to what it uses).
template <class B>
bool Runs(AmoebaMaker& amoeba, PlaygroundItem&) {
    B* behaviour = amoeba.behaviorManager()->GetActiveBehavior<B>();
    return behaviour && behaviour->IsRunning();
}

// The amoeba punches the bag: it has come to it and struck it once.
bool Punches(AmoebaMaker& amoeba, PlaygroundItem& toy) {
    PunchingBagBehavior* punch = amoeba.behaviorManager()->GetActiveBehavior<PunchingBagBehavior>();
    return punch && punch->IsRunning() && static_cast<PlaygroundItem*>(punch->currentItem.get()) == &toy &&
           punch->hasFirstHit;
}

// The amoeba chases the ball (which it pushes on ahead of it).
bool ChasesTheBall(AmoebaMaker& amoeba, PlaygroundItem& ball) {
    ChaseBallBehavior* chase = amoeba.behaviorManager()->GetActiveBehavior<ChaseBallBehavior>();
    return chase && chase->IsRunning() && static_cast<PlaygroundItem*>(chase->currentBall.get()) == &ball;
}

// An amoeba of the playground that uses the toy now; null while none does.
AmoebaMaker* UserOf(PlaygroundItem& toy, const Uses& uses) {
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (uses(*amoeba, toy)) return amoeba;
    return nullptr;
}

// How the player sets a toy going, as a script from where it stands.
using SetGoing = std::function<std::string(const PlaygroundItem& toy)>;

std::string TapOn(const PlaygroundItem& toy) {
    const engine::Vector2 at = game_run::PixelOnItem(toy);
    return "down 0 " + game_run::ScriptPixel(at.x, at.y) + "\nwait 3\nup 0\nwait 30\n";
}

// A tap on the first toy `sku` standing in the playground, which goes with the toy looked at (the
// crayon that an amoeba takes to the drawing book); nothing while none stands there.
SetGoing TapOnPlaced(const char* sku) {
    return [sku](const PlaygroundItem&) {
        const PlaygroundItem* other = PlacedToy(sku);
        return other ? TapOn(*other) : std::string("wait 1\n");
    };
}

// A finger pulls the toy a little aside and lets go.
std::string PullAside(const PlaygroundItem& toy) {
    const engine::Vector2 at = game_run::PixelOnItem(toy);
    std::string pull = "down 0 " + game_run::ScriptPixel(at.x, at.y) + "\nwait 3\n";
    for (int step = 1; step <= 3; ++step)
        pull += "move 0 " +
                game_run::ScriptPixel(at.x + 0.02f * float(step) * float(engine::Screen::width()), at.y) +
                "\nwait 3\n";
    return pull + "wait 7\nup 0\nwait 10\n";
}

struct ToyRow {
    const char* name;
    // The store rows bought, in order; the first is the toy looked at.
    std::vector<const char*> titles;
    const char* sku;
    Uses uses;
    SetGoing setGoing = TapOn;
    // The share of the amoeba's own picture to be seen: less where the toy stands in front of
    // part of it as it uses it.
    float userShare = 0.5f;
    // Whether the amoeba is on its way to use the toy, or uses it: once none is, the player sets
    // the toy going again. Without it the player waits half a minute for an amoeba to come.
    Uses goes = nullptr;
};

std::ostream& operator<<(std::ostream& out, const ToyRow& row) {
    return out << row.name;
}

std::string RowName(const ::testing::TestParamInfo<ToyRow>& info) {
    return info.param.name;
}

class ToysInUse : public ::testing::TestWithParam<ToyRow> {};

TEST_P(ToysInUse, TheToyAndTheAmoebaUsingItAreSeen) {
    const ToyRow& row = GetParam();
    GameRun run;
    ASSERT_TRUE(game_run::StartAfterFirstPondWithCoins(run, 5000));
    online_play::IntoTheEnclosure(run);
    ASSERT_TRUE(game_run::InPlay());
    for (const char* title : row.titles) ASSERT_TRUE(game_run::BuyFromThePlayground(run, title));
    PlaygroundItem* toy = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (toy = PlacedToy(row.sku)) != nullptr; }, 300))
        << row.sku << " is not put down in the playground";
    game_run::CloseShownHintsAtRest(run);

    // The player sets the toy going, and again when no amoeba has come to use it for a while, or
    // once none is on its way to it any more (another amoeba or a visitor called it off), for two
    // minutes of play; hints and notices that come meanwhile are closed, and the insects and poos
    // tidied. While one uses it, the toy and the amoeba are looked at every quarter second: both
    // are to be seen at three looks in a row.
    std::string why;
    bool seen = false;
    const int64_t end = engine::Time::frameCount() + 4 * 60 * 30;
    const auto going = [&] {
        for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
            if (row.goes(*amoeba, *toy)) return true;
        return false;
    };
    for (int tries = 0; !seen && engine::Time::frameCount() < end; ++tries) {
        game_run::CloseShownHintsAtRest(run);
        ASSERT_TRUE(run.Play(row.setGoing(*toy)));
        AmoebaMaker* user = nullptr;
        const int64_t tapped = engine::Time::frameCount();
        const int waitFor = int(std::min<int64_t>(60 * 30, std::max<int64_t>(end - tapped, 1)));
        game_run::FramesUntilKeptClear(run,
                                       [&] {
                                           if ((user = UserOf(*toy, row.uses)) != nullptr) return true;
                                           // The amoeba the player sent has a second to set out.
                                           return row.goes && engine::Time::frameCount() - tapped > 60 &&
                                                  !going();
                                       },
                                       waitFor, {toy});
        if (!user) {
            why += "\n  try " + std::to_string(tries) + ": no amoeba came to use it;" + game_run::Doings();
            continue;
        }
        int inARow = 0;
        for (int look = 0; look < 60 && !seen; ++look) {
            if (game_run::ClosingHintButton()) {
                game_run::CloseShownHintsAtRest(run);
                inARow = 0;
            }
            if ((user = UserOf(*toy, row.uses)) == nullptr) {
                // An amoeba that stepped back from the toy between two of its moves is still at it:
                // the player watches on.
                if (!row.goes || !going()) break;
                inARow = 0;
                run.Frames(15);
                continue;
            }
            const ::testing::AssertionResult toySeen = game_run::Seen(toy->gameObject());
            const ::testing::AssertionResult userSeen = game_run::Seen(user->gameObject(), row.userShare);
            inARow = toySeen && userSeen ? inARow + 1 : 0;
            seen = inARow == 3;
            if (!toySeen || !userSeen)
                why += std::string("\n  try ") + std::to_string(tries) + " look " + std::to_string(look) +
                       ": the toy " + (toySeen ? "seen" : toySeen.message()) + "; the amoeba " +
                       (userSeen ? "seen" : userSeen.message());
            if (!seen) run.Frames(15);
        }
    }
    EXPECT_TRUE(seen) << row.name << why;
}

using Pong = PongBehavior::PongState;
using Pachinko = PachinkoBehavior::State;
using Mole = WhackAMoleBehavior::WhackAMoleState;
using Piano = PianoBehavior::PianoState;
using Draw = DrawBehavior::DrawState;
using Desk = DeskBehavior::DeskState;
using Read = ReadBookBehavior::ReadState;
using TV = TVBehavior::TVState;
using Phone = PhoneBehavior::PhoneState;

INSTANTIATE_TEST_SUITE_P(
    ActivityToys, ToysInUse,
    ::testing::Values(
        ToyRow{"PongTable",
               {"Pong"},
               "item_pong",
               In(&PongBehavior::currentState, {Pong::PositionToPlay, Pong::ReadyToStart, Pong::Playing})},
        ToyRow{"PachinkoBoard",
               {"Pachinko"},
               "item_pachinko",
               In(&PachinkoBehavior::currentState,
                  {Pachinko::Sit, Pachinko::TrackExit, Pachinko::AttackBall, Pachinko::WaitMotionless})},
        ToyRow{"WhackAMoleBoard",
               {"Whack-A-Mole"},
               "item_whackamole",
               In(&WhackAMoleBehavior::currentState,
                  {Mole::WaitForMole, Mole::PokeForward, Mole::PullBackward})},
        ToyRow{"PianoKeyboard",
               {"Piano"},
               "item_piano",
               In(&PianoBehavior::currentState, {Piano::PreparePlay, Piano::PlayNote, Piano::PlayPullBack})},
        // The book starts nothing at a tap: a tap on the crayon sends an amoeba to fetch it.
        ToyRow{"DrawingBook",
               {"Drawing Book", "Crayon"},
               "item_drawingbook",
               In(&DrawBehavior::currentDrawState, {Draw::Draw}),
               TapOnPlaced("item_crayon"),
               0.5f,
               Runs<DrawBehavior>},
        ToyRow{"OfficeDesk",
               {"Office Desk"},
               "item_officedesk",
               In(&DeskBehavior::currentState, {Desk::Sit, Desk::TypePrepare, Desk::TypeLungeForward,
                                                Desk::TypePullBack, Desk::DrawPrepare, Desk::Draw})},
        ToyRow{"PictureBook",
               {"Book"},
               "item_book",
               In(&ReadBookBehavior::readingState,
                  {Read::LookLeft, Read::LookRight, Read::PositionForSwipeLeftPage, Read::SwipeLeftPage,
                   Read::PositionForSwipeRightPage, Read::SwipeRightPage})},
        ToyRow{"Television", {"Television"}, "item_tv", In(&TVBehavior::currentState, {TV::Watch})},
        ToyRow{"Phone",
               {"Phone"},
               "item_phone",
               In(&PhoneBehavior::currentState,
                  {Phone::GrabPhone, Phone::DialPhone, Phone::TalkOnPhone, Phone::WaitForAnswer})}),
    RowName);

using Aquarium = AquariumBehavior::AquariumState;
using Ride = SpinningRideBehavior::RideState;
using Snail = SnailBehavior::SnailState;
using Microscope = MicroscopeBehavior::MicroscopeState;
using Bobble = BobbleHeadBehavior::BobbleState;
using Blower = BubbleBlowerBehavior::BlowerState;
using Dance = DanceBehavior::DanceState;

// A tap that switches the music on; none while it plays.
std::string MusicOn(const PlaygroundItem& toy) {
    const auto* boombox = dynamic_cast<const BoomboxItem*>(&toy);
    return boombox && boombox->IsPlaying() ? std::string("wait 1\n") : TapOn(toy);
}

INSTANTIATE_TEST_SUITE_P(
    AquariumToys, ToysInUse,
    ::testing::Values(
        ToyRow{"FishAquarium",
               {"Fish Aquarium"},
               "item_fishaquarium",
               In(&AquariumBehavior::currentState,
                  {Aquarium::PokeFeeder, Aquarium::WaitForFeeder, Aquarium::PickUpFood,
                   Aquarium::PrepareToFeed, Aquarium::FeedFish, Aquarium::WatchFeed})},
        ToyRow{"SpinningRide",
               {"Spinning Ride"},
               "item_spinningride",
               In(&SpinningRideBehavior::currentState,
                  {Ride::SquishInside, Ride::WaitToCloseDoor, Ride::WaitToStart, Ride::Riding})},
        ToyRow{"Snail",
               {"Snail"},
               "item_snail",
               In(&SnailBehavior::currentState, {Snail::PushHead, Snail::CircleSnail, Snail::LookAtSnail,
                                                 Snail::BobAtSnail, Snail::PokeSnail, Snail::PushSnail})},
        // Held up to the amoeba's eyes, the microscope is drawn in front of it.
        ToyRow{"MicroscopeItem",
               {"Microscope"},
               "item_microscope",
               In(&MicroscopeBehavior::currentState, {Microscope::PlaceEyes, Microscope::Look}),
               TapOn,
               0.3f},
        ToyRow{"BobbleHeadItem",
               {"Bobble Head"},
               "item_bobblehead",
               In(&BobbleHeadBehavior::currentState, {Bobble::PokeForward, Bobble::PullBackward})},
        ToyRow{"BubbleBlowerItem",
               {"Bubble Blower"},
               "item_bubbleblower",
               In(&BubbleBlowerBehavior::currentState, {Blower::PullBackFromBubble, Blower::LungeAtBubble})},
        ToyRow{"BoomboxAndDance",
               {"Boombox"},
               "item_boombox",
               In(&DanceBehavior::currentState, {Dance::Dance}),
               MusicOn},
        ToyRow{"PunchingBag", {"Punching Bag"}, "item_pokerbag", Punches, PullAside},
        ToyRow{"RotatingCube", {"Rotating Cube"}, "item_rotatingcube", Explores, TapOn, 0.5f, ExploresOrGoes},
        ToyRow{"RotatingGate", {"Rotating Gate"}, "item_rotatinggate", Explores, TapOn, 0.5f, ExploresOrGoes},
        ToyRow{"Zork", {"Zork"}, "item_zork", Explores},
        // A touch on the plain ball sends an amoeba after it.
        ToyRow{"PlainBall", {"Plain Ball"}, "item_plainball", ChasesTheBall}),
    RowName);

}  // namespace
