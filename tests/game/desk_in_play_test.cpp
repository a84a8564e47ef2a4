// The office desk in the running game (tools/input_scripts/toys_3.txt): after the book, the phone
// and the television, a player with the coins on the account buys the desk in the store and the
// game puts it down in the playground. A tap on it sends the nearest amoeba to work at it: the
// amoeba takes the seat and types, draws or files; a touch at the desk's bell rings it.
//
// The desk is put down at a free place of the playground's choosing; the script's taps on it are
// aimed at where it stands, and the test checks that they land on the desk and its bell.
//
// And the visitor: with the desk bought and a poo lying in the playground, an amoeba the player
// sends while the seat is taken (or one that comes on its own) fetches the poo, carries it in its
// head onto the desk and rings the bell; with nobody in the seat it calls a worker, and the worker
// files the delivered poo into the drawer, where it is gone once the drawer shuts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "activities/toys/activity/desk/desk_behavior.h"
#include "activities/toys/activity/desk/desk_item.h"
#include "aim_at_items.h"
#include "backend/sql_database.h"
#include "base/shell/managers/sound_player.h"
#include "base/shell/screens/dialog_box.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "buy_from_play.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "ledger.h"
#include "online_play.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/poo_item.h"
#include "world/playground/amoeba_playground.h"

namespace {

using engine::Vector3;
using game_run::GameRun;
using game_run::InPlay;
using game_run::Ledger;
using State = DeskBehavior::DeskState;

constexpr const char* scriptName = "toys_3.txt";

// The running desk behaviour of the amoeba in the desk's seat (or, with `visiting`, of its
// visitor); null when the slot is free.
DeskBehavior* AtTheDesk(DeskItem& desk, bool visiting) {
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (auto* b = amoeba->behaviorManager()->GetActiveBehavior<DeskBehavior>();
            b && b->IsRunning() && b->currentDesk.get() == &desk &&
            (visiting ? desk.IsVisitingAmoeba(*amoeba) : desk.IsSittingAmoeba(*amoeba)))
            return b;
    return nullptr;
}

std::vector<PooItem*> PoosInPlay() {
    std::vector<PooItem*> poos;
    for (PooItem* poo : engine::GameObject::FindObjectsOfType<PooItem>(false))
        if (poo->gameObject().activeInHierarchy() && poo->IsInPlaygroundMode()) poos.push_back(poo);
    return poos;
}

// The delivered poos lying on the desktop or in the drawer.
std::vector<engine::Transform*> DeliveredPoos(const DeskItem& desk) {
    std::vector<engine::Transform*> copies;
    for (const auto* list : {&desk.itemsOnDesk, &desk.itemsInDrawer})
        for (const auto& item : *list)
            if (item->destroyWhenDrawerClosed && item->itemTransform.get())
                copies.push_back(item->itemTransform.get());
    return copies;
}

// A place on the desk clear of every amoeba, in view pixels: a tap there lands on the desk, not on
// an amoeba at work or visiting (which would open its info panel). The player looks for a bare
// part of the desktop: the usual places first, then anywhere on it off the paper (a finger there
// draws) and the bell.
engine::Vector2 FreeSpotOnDesk(const DeskItem& desk) {
    std::vector<Vector3> spots{{0, -10, 0}, {12, 10, 0}, {-18, -10, 0}, {-18, 10, 0}, {18, 10, 0}};
    for (float y = -10; y <= 10; y += 2.5f)
        for (float x = -18; x <= 18; x += 3) {
            const bool onPaper = x > -13 && x < 1 && y > -9 && y < 1;
            const bool atBell = x > 12 && y < -3;
            if (!onPaper && !atBell) spots.emplace_back(x, y, 0);
        }
    for (const Vector3& spot : spots) {
        const Vector3 at = desk.transform().TransformPoint(spot);
        bool clear = true;
        for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
            for (const auto& sphere : amoeba->amoebaController()->spheres())
                if (sphere.get() && glm::distance(engine::Vector2(at),
                                                  engine::Vector2(sphere.get()->transform().position())) <
                                        sphere.get()->Radius() + 4)
                    clear = false;
        if (clear) return game_run::PixelOf(at);
    }
    return game_run::PixelOf(desk.transform().TransformPoint(spots[0]));
}

std::string TapAt(engine::Vector2 pixel) {
    return "down 0 " + game_run::ScriptPixel(pixel.x, pixel.y) + "\nwait 3\nup 0\nwait 30\n";
}

// Clear of the panels at the view's edges.
bool InOpenView(const Vector3& at) {
    const Vector3 view = engine::Camera::main()->WorldToViewportPoint(at);
    return view.x > 0.15f && view.x < 0.8f && view.y > 0.2f && view.y < 0.8f;
}

// The button that closes a notice or a hint shown over the view (a badge awarded, a tip), its OK
// or its Hide; null when none is shown.
engine::ui::Button* NoticeOK() {
    for (TutorialPopupPanel* panel : engine::GameObject::FindObjectsOfType<TutorialPopupPanel>(false))
        if (panel->gameObject().activeInHierarchy())
            for (engine::ui::Button* button :
                 panel->gameObject().GetComponentsInChildren<engine::ui::Button>(false))
                if (const std::string label = DialogBox::LabelOf(button); label == "OK" || label == "Hide")
                    return button;
    return nullptr;
}

// A tap at `pixel` while `watch` is asked on every frame but the two of the finger's touch and
// lift.
bool TapWatching(GameRun& run, engine::Vector2 pixel, const std::function<void()>& watch) {
    const auto watching = [&](int frames) {
        run.FramesUntil(
            [&] {
                watch();
                return false;
            },
            frames);
    };
    if (!run.Play("down 0 " + game_run::ScriptPixel(pixel.x, pixel.y) + "\n")) return false;
    watching(3);
    if (!run.Play("up 0\n")) return false;
    watching(30);
    return true;
}

// Frames until `done` holds with no notice over the view, at most `maxFrames`; a notice that comes
// meanwhile is closed with its OK once it has come to rest (it takes no tap while it slides in).
// `done` is asked on every frame, also while a notice is waited out and tapped, so that it may
// watch what goes on meanwhile.
bool FramesUntilNoNotice(GameRun& run, const std::function<bool()>& done, int maxFrames) {
    const int64_t end = int64_t(engine::Time::frameCount()) + maxFrames;
    bool held = false;
    const auto ask = [&] { held = done(); };
    while (int64_t(engine::Time::frameCount()) < end) {
        run.FramesUntil(
            [&] {
                ask();
                return held || NoticeOK();
            },
            int(end - int64_t(engine::Time::frameCount())));
        engine::ui::Button* ok = NoticeOK();
        if (!ok) return held;
        const auto box = [](engine::ui::Button& button) {
            return engine::ui::RectTransformUtility::ScreenRect(
                engine::ui::RectTransform::Of(button.gameObject()));
        };
        const engine::Rect before = box(*ok);
        run.FramesUntil(
            [&] {
                ask();
                return false;
            },
            10);
        if ((ok = NoticeOK()) == nullptr) continue;
        const engine::Rect at = box(*ok);
        if (at.x != before.x || at.y != before.y) continue;
        if (!TapWatching(run, engine::Vector2(at.x + at.width / 2, at.y + at.height / 2), ask)) return false;
    }
    return held && !NoticeOK();
}

// Frames until `done` holds with no notice over the view, at most `maxFrames`, while the player
// squashes the insects that come (off the desk): one near an amoeba sends it off avoiding it.
// `done` is asked on every frame but the two of each finger's touch and lift.
bool FramesUntilSquashing(GameRun& run, const DeskItem& desk, const std::function<bool()>& done,
                          int maxFrames) {
    const int64_t end = int64_t(engine::Time::frameCount()) + maxFrames;
    const std::vector<const engine::GameObject*> keepOff{&desk.gameObject()};
    while (true) {
        bool insect = false;
        const int left = int(std::max<int64_t>(end - int64_t(engine::Time::frameCount()), 0));
        const bool held = FramesUntilNoNotice(
            run,
            [&] {
                const bool finished = done();
                insect = game_run::InsectToSquashOff(keepOff).has_value();
                return finished || insect;
            },
            left);
        if (!insect) return held;
        if (left == 0) return false;
        const std::optional<Vector3> at = game_run::InsectToSquashOff(keepOff);
        if (at && !TapWatching(run, game_run::PixelOf(*at), [&] { done(); })) return false;
    }
}

// Frames until `done` holds while amoebas work at the desk, through at most four stays, the player
// squashing the insects that come: a stay that ends first is followed by the player's tap on the
// desk, which sends an amoeba again (tapped again, the view cleared first, while nobody comes).
// A stay may end with the drawer left open (the worker grown a size, which ends what it does, just
// after it put something in): with nobody at the desk the drawer shuts by itself, and the player
// lets it shut before the tap.
bool UntilDoneAtTheDesk(GameRun& run, DeskItem& desk, const std::function<bool()>& done) {
    const auto seated = [&] { return done() || AtTheDesk(desk, false) != nullptr; };
    for (int stay = 0; stay < 4 && !done(); ++stay) {
        if (stay > 0)
            FramesUntilSquashing(
                run, desk, [&] { return seated() || desk.drawerClosed; }, 60 * 2);
        for (int tap = 0; stay > 0 && tap < 3 && !seated(); ++tap) {
            FramesUntilSquashing(
                run, desk, [] { return true; }, 60 * 2);
            if (!run.Play(TapAt(FreeSpotOnDesk(desk)))) return false;
            run.FramesUntil(seated, 60);
        }
        FramesUntilSquashing(
            run, desk, [&] { return done() || !AtTheDesk(desk, false); }, 60 * 50);
    }
    return done();
}

DeskBehavior* RunningDeskBehavior() {
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (BehaviorManager* manager = amoeba->behaviorManager())
            if (auto* b = manager->GetActiveBehavior<DeskBehavior>(); b && b->IsRunning()) return b;
    return nullptr;
}

// The world point under a view pixel.
Vector3 WorldAt(engine::Vector2 pixel) {
    return engine::Camera::main()->ScreenToWorldPoint(Vector3(pixel.x, pixel.y, 0));
}

bool BellSounds(const DeskItem& desk) {
    AmoebaPlayground* playground = game_run::PlaygroundInFront();
    SoundPlayer* player = playground ? playground->soundPlayer.get() : nullptr;
    if (!player || !desk.ringBellClip) return false;
    for (const auto& source : player->audioSources())
        if (source->audioSource && source->audioSource->clip() == desk.ringBellClip &&
            source->audioSource->isPlaying())
            return true;
    return false;
}

TEST(DeskInPlay, TheBoughtDeskIsTappedAnAmoebaWorksAtItAndTheBellRings) {
    GameRun run;
    ASSERT_TRUE(game_run::StartAfterFirstPondWithCoins(run, 1200));

    // The book, the phone and the television, as the script buys and uses them.
    game_run::ScriptSteps steps(scriptName, "");
    ASSERT_TRUE(steps.PlayUpTo(run, "# ---- The book and the phone"));
    ASSERT_TRUE(run.FramesUntil(InPlay, 1200));
    ASSERT_TRUE(steps.PlayUpTo(run, "# The book's row"));
    ASSERT_TRUE(steps.BuyAtRows(run, {"Book", "Phone"}));
    ASSERT_TRUE(steps.PlayUpTo(run, "# ---- The television"));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    ASSERT_TRUE(steps.PlayUpTo(run, "# The television's row"));
    ASSERT_TRUE(steps.BuyAtRows(run, {"Television"}));
    ASSERT_TRUE(steps.PlayUpTo(run, "# A tap on the television"));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    ASSERT_TRUE(steps.PlayUpTo(run, "# ---- The office desk"));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));

    // ---- Bought for its 400 coins, standing in the playground.
    ASSERT_TRUE(steps.PlayUpTo(run, "# The desk's row"));
    ASSERT_TRUE(steps.BuyAtRows(run, {"Office Desk"}));
    ASSERT_TRUE(steps.PlayUpTo(run, "# The badge"));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    DeskItem* desk = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (desk = game_run::PlacedItem<DeskItem>()) != nullptr; }, 300));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY rowid"),
              (std::vector<std::string>{"item_book", "item_phone", "item_tv", "item_officedesk"}));
    ASSERT_NE(desk->ownedInstance, nullptr);
    EXPECT_EQ(desk->ownedInstance->sku, "item_officedesk");
    EXPECT_TRUE(desk->drawerClosed);
    EXPECT_NE(desk->drawableItem.get(), nullptr);
    EXPECT_NE(desk->ringBellClip, nullptr);
    EXPECT_NE(desk->typingAudioClip, nullptr);
    EXPECT_NE(desk->drawingAudioClip, nullptr);

    // The badge's popup closed, the tap aimed at the desk lands on it, and the touch aimed at the
    // bell within three bell radii of it.
    ASSERT_TRUE(steps.PlayUpTo(run, "# A tap on the desk"));
    const engine::Vector2 deskAt = game_run::PixelOf(desk->transform().position());
    const Vector3 tap = desk->transform().InverseTransformPoint(WorldAt(deskAt));
    EXPECT_LT(std::abs(tap.x), 20.0f) << game_run::ScriptPoint(desk->transform().position());
    EXPECT_LT(std::abs(tap.y), 12.0f) << game_run::ScriptPoint(desk->transform().position());
    AmoebaMaker* anyone = game_run::LiveAmoebas().front();
    const Vector3 bell = desk->GetBellPosition(*anyone);
    const engine::Vector2 bellAt = game_run::PixelOf(bell);
    const Vector3 touch = WorldAt(bellAt);
    EXPECT_LT(glm::length(Vector3(touch.x - bell.x, touch.y - bell.y, 0)), 1.8f * 3)
        << game_run::ScriptPoint(bell);

    // ---- The tap sends the nearest amoeba, which takes the seat.
    ASSERT_TRUE(steps.PlayUpToAimedAt(run, "# A touch at the desk's bell", deskAt));
    DeskBehavior* worker = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (worker = RunningDeskBehavior()) != nullptr; }, 60));
    EXPECT_EQ(worker->currentDesk.get(), desk);
    EXPECT_TRUE(desk->IsSittingAmoeba(*worker->amoebaMaker()));

    // ---- The touch at the bell rings it.
    ASSERT_TRUE(steps.PlayUpToAimedAt(run, "# The amoeba at work", bellAt));
    EXPECT_TRUE(BellSounds(*desk));

    // The worker reaches its seat and works through its stay, one action after another, and draws
    // on the paper: a pen of the amoeba's own colour scribbles along the head's tip. A stay that
    // ends before a drawing is followed by another tap on the desk, which sends an amoeba again.
    const auto drawing = [&] {
        worker = AtTheDesk(*desk, false);
        return worker && worker->currentState == State::Draw;
    };
    ASSERT_TRUE(UntilDoneAtTheDesk(run, *desk, drawing));
    EXPECT_EQ(worker->lastStateAction, State::DrawPrepare);
    EXPECT_TRUE(desk->IsAudioPlaying());
    EXPECT_FALSE(worker->AllowPetting());
    ASSERT_TRUE(run.Play("wait 120\n"));
    run.Frames(1);
    EXPECT_TRUE(desk->drawableItem->hasMarks);
    EXPECT_EQ(worker->currentState, State::Draw);
    // The worker is seen at the desk, drawn over the desktop and its paper.
    EXPECT_TRUE(game_run::Seen(worker->amoebaMaker()->gameObject()));
    ASSERT_TRUE(run.Play("shot desk_in_play.png\n"));
    game_run::KeepPictures(run, "desk_");
}

TEST(DeskInPlay, AVisitorBringsAPooOntoTheDeskRingsTheBellAndTheWorkerFilesIt) {
    GameRun run;
    ASSERT_TRUE(game_run::StartAfterFirstPondWithCoins(run, 400));
    online_play::IntoTheEnclosure(run);
    ASSERT_TRUE(InPlay());

    // The store from the playground's store button; the desk's row: buy, yes, OK; back.
    ASSERT_TRUE(game_run::BuyFromThePlayground(run, "Office Desk"));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY rowid"),
              (std::vector<std::string>{"item_officedesk"}));
    DeskItem* desk = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (desk = game_run::PlacedItem<DeskItem>()) != nullptr; }, 300));
    game_run::CloseShownHints(run);
    ASSERT_EQ(game_run::LiveAmoebas().size(), 2u);

    // What the player sees of one visit, watched on every frame from the visitor's start.
    struct Visit {
        DeskBehavior* visitor = nullptr;
        AmoebaMaker* visiting = nullptr;
        PooItem* poo = nullptr;
        State first = State::None;
        std::vector<State> states;
        int rings = -1, left = -1, heard = 0, silentBefore = 0;
        bool seenCarried = false, seenDelivered = false, seenRinging = false, pooBackInPool = false;
        engine::Transform* delivered = nullptr;
        std::vector<engine::Transform*> onTheDeskBefore;
        int64_t lastLook = -100;
        // Whether the visitor went its whole way, from the poo to the bell.
        bool WentTheWay() const {
            const std::vector<State> path{State::ApproachDelivery, State::BackupAfterDropOff,
                                          State::ApproachBell, State::MoveToBell, State::BellLungeForward};
            size_t matched = 0;
            for (State state : states)
                if (matched < path.size() && state == path[matched]) ++matched;
            return matched == path.size();
        }
        std::string Went() const {
            std::string went;
            for (State state : states) went += " " + std::to_string(int(state));
            return went;
        }
    };

    // A poo lies in the playground. The player taps the desk: the nearest amoeba comes, and while
    // it sits at the desk the next tap sends the other, which visits (one that comes to an empty
    // desk with a poo about may visit too, one time in five). A notice that came meanwhile takes
    // the taps: it is closed first.
    const auto sendAVisitor = [&](Visit& visit) {
        const auto found = [&] {
            if (!visit.visitor && (visit.visitor = AtTheDesk(*desk, true)) != nullptr)
                visit.first = visit.visitor->currentState;
            return visit.visitor != nullptr;
        };
        if (!run.FramesUntil([] { return !PoosInPlay().empty(); }, 60 * 240)) return false;
        for (int tap = 0; tap < 6 && !found(); ++tap) {
            if (tap > 0)
                FramesUntilSquashing(
                    run, *desk, [&] { return found() || AtTheDesk(*desk, false); }, 60 * 5);
            FramesUntilSquashing(
                run, *desk,
                [&] {
                    found();
                    return true;
                },
                60 * 2);
            if (found()) break;
            if (!TapWatching(run, FreeSpotOnDesk(*desk), [&] { found(); })) return false;
            run.FramesUntil(found, 60);
        }
        return found();
    };

    // It picks the poo up in its head and carries it to the desk's delivery corner, where it puts
    // it down: the poo goes back to its pool and its picture lies on the desktop. The visitor backs
    // away and goes to the bell; the first touch only pulls back, and each lunge that hits the bell
    // rings it, once or twice in all. The player sees the poo carried out in the open, the poo on
    // the desk, and the visitor ringing the bell, which was silent until then.
    const auto watchTheVisit = [&](Visit& v) {
        v.visiting = v.visitor->amoebaMaker();
        v.poo = v.visitor->targetPoo.get();
        v.onTheDeskBefore = DeliveredPoos(*desk);
        const auto look = [&] {
            if (NoticeOK() || int64_t(engine::Time::frameCount()) < v.lastLook + 10) return false;
            v.lastLook = int64_t(engine::Time::frameCount());
            return true;
        };
        const auto watch = [&] {
            if (!v.visitor->IsRunning() || !desk->IsVisitingAmoeba(*v.visiting)) return true;
            const State state = v.visitor->currentState;
            if (v.states.empty() || v.states.back() != state) v.states.push_back(state);
            if (state == State::MoveToBell && v.rings < 0) {
                v.rings = v.left = v.visitor->ringsRemain;
                if (!BellSounds(*desk)) ++v.silentBefore;
            }
            if (v.rings >= 0 && v.visitor->ringsRemain < v.left) {
                v.left = v.visitor->ringsRemain;
                if (BellSounds(*desk)) ++v.heard;
                if (!v.seenRinging && !NoticeOK()) v.seenRinging = game_run::Seen(v.visiting->gameObject());
            }
            if (!v.delivered)
                for (engine::Transform* copy : DeliveredPoos(*desk))
                    if (std::find(v.onTheDeskBefore.begin(), v.onTheDeskBefore.end(), copy) ==
                        v.onTheDeskBefore.end()) {
                        v.delivered = copy;
                        v.pooBackInPool = v.poo && !v.poo->gameObject().activeInHierarchy();
                    }
            if (!v.seenCarried && v.poo && v.visitor->targetPoo.get() == v.poo &&
                state == State::ApproachDelivery && InOpenView(v.poo->transform().position()) && look())
                v.seenCarried =
                    game_run::Seen(v.poo->gameObject()) && game_run::Seen(v.visiting->gameObject());
            if (!v.seenDelivered && v.delivered &&
                (state == State::ApproachBell || state == State::MoveToBell) && look())
                v.seenDelivered = game_run::Seen(v.delivered->gameObject());
            return false;
        };
        return FramesUntilSquashing(run, *desk, watch, 60 * 60);
    };

    // A visit cut short on its way (the visitor called off by the other amoeba, or out of time at a
    // step) leaves the poo in the playground; the player sends a visitor again.
    Visit visit;
    for (int tries = 0; tries < 4; ++tries) {
        visit = Visit{};
        ASSERT_TRUE(sendAVisitor(visit)) << game_run::Doings();
        ASSERT_TRUE(watchTheVisit(visit)) << int(visit.visitor->currentState);
        if (visit.WentTheWay()) break;
    }
    EXPECT_EQ(visit.first, State::PickupItem);
    EXPECT_TRUE(visit.WentTheWay()) << "the visitor's states in order:" << visit.Went();
    EXPECT_TRUE(visit.pooBackInPool);
    ASSERT_NE(visit.delivered, nullptr);
    EXPECT_TRUE(visit.seenCarried);
    EXPECT_TRUE(visit.seenDelivered);
    EXPECT_GE(visit.rings, 1);
    EXPECT_LE(visit.rings, 2);
    EXPECT_EQ(visit.silentBefore, 1);
    EXPECT_GE(visit.heard, 1);
    EXPECT_TRUE(visit.seenRinging);
    EXPECT_FALSE(desk->IsInUseByAmoeba(*visit.visiting));

    // The seat: a worker sits there, or the visitor, leaving, called the nearest amoeba that was
    // free. The worker files the delivered poo into the drawer first, and once the drawer has shut
    // the poo is gone; a worker whose stay ends first is followed by another tap on the desk.
    ASSERT_TRUE(FramesUntilNoNotice(
        run, [&] { return AtTheDesk(*desk, false) != nullptr; }, 10));
    const auto filed = [&] { return DeliveredPoos(*desk).empty(); };
    EXPECT_TRUE(UntilDoneAtTheDesk(run, *desk, filed));
    EXPECT_TRUE(desk->drawerClosed);
}

}  // namespace
