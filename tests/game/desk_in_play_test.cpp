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

#include <cmath>
#include <functional>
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
// an amoeba at work or visiting (which would open its info panel).
engine::Vector2 FreeSpotOnDesk(const DeskItem& desk) {
    const Vector3 spots[] = {{0, -10, 0}, {12, 10, 0}, {-18, -10, 0}, {-18, 10, 0}, {18, 10, 0}};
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

// Frames until `done` holds with no notice over the view, at most `maxFrames`; a notice that comes
// meanwhile is closed with its OK once it has come to rest (it takes no tap while it slides in).
bool FramesUntilNoNotice(GameRun& run, const std::function<bool()>& done, int maxFrames) {
    const int64_t end = int64_t(engine::Time::frameCount()) + maxFrames;
    while (int64_t(engine::Time::frameCount()) < end) {
        run.FramesUntil([&] { return NoticeOK() || done(); }, int(end - int64_t(engine::Time::frameCount())));
        engine::ui::Button* ok = NoticeOK();
        if (!ok) return done();
        const auto box = [](engine::ui::Button& button) {
            return engine::ui::RectTransformUtility::ScreenRect(
                engine::ui::RectTransform::Of(button.gameObject()));
        };
        const engine::Rect before = box(*ok);
        run.Frames(10);
        if ((ok = NoticeOK()) == nullptr) continue;
        const engine::Rect at = box(*ok);
        if (at.x != before.x || at.y != before.y) continue;
        if (!run.Play(TapAt(engine::Vector2(at.x + at.width / 2, at.y + at.height / 2)))) return false;
    }
    return done() && !NoticeOK();
}

// Frames until `done` holds while amoebas work at the desk, through at most four stays: a stay that
// ends first is followed by the player's tap on the desk, which sends an amoeba again.
bool UntilDoneAtTheDesk(GameRun& run, DeskItem& desk, const std::function<bool()>& done) {
    for (int stay = 0; stay < 4 && !done(); ++stay) {
        if (stay > 0 && !run.Play(TapAt(FreeSpotOnDesk(desk)))) return false;
        FramesUntilNoNotice(
            run, [&] { return done() || !AtTheDesk(desk, false); }, 60 * 50);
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

    // A poo lies in the playground. The player taps the desk: the nearest amoeba comes, and while
    // it sits at the desk the next tap sends the other, which visits (one that comes to an empty
    // desk with a poo about may visit too, one time in five).
    ASSERT_TRUE(run.FramesUntil([] { return !PoosInPlay().empty(); }, 60 * 240));
    DeskBehavior* visitor = nullptr;
    for (int tap = 0; tap < 6 && !visitor; ++tap) {
        if (tap > 0)
            run.FramesUntil([&] { return AtTheDesk(*desk, false) || AtTheDesk(*desk, true); }, 60 * 5);
        ASSERT_TRUE(run.Play(TapAt(FreeSpotOnDesk(*desk))));
        run.FramesUntil([&] { return (visitor = AtTheDesk(*desk, true)) != nullptr; }, 60);
    }
    ASSERT_NE(visitor, nullptr);
    AmoebaMaker* visiting = visitor->amoebaMaker();
    PooItem* poo = visitor->targetPoo.get();
    ASSERT_NE(poo, nullptr);
    EXPECT_EQ(visitor->currentState, State::PickupItem);

    // It picks the poo up in its head and carries it to the desk's delivery corner, where it puts
    // it down: the poo goes back to its pool and its picture lies on the desktop. The visitor backs
    // away and goes to the bell; the first touch only pulls back, and each lunge that hits the bell
    // rings it, once or twice in all. The player sees the poo carried out in the open, the poo on
    // the desk, and the visitor ringing the bell, which was silent until then.
    std::vector<State> states;
    int rings = -1, left = -1, heard = 0, silentBefore = 0;
    bool seenCarried = false, seenDelivered = false, seenRinging = false, pooBackInPool = false;
    engine::Transform* delivered = nullptr;
    int64_t lastLook = -100;
    const auto look = [&] {
        if (NoticeOK() || int64_t(engine::Time::frameCount()) < lastLook + 10) return false;
        lastLook = int64_t(engine::Time::frameCount());
        return true;
    };
    const auto watch = [&] {
        if (!visitor->IsRunning()) return true;
        const State state = visitor->currentState;
        if (states.empty() || states.back() != state) states.push_back(state);
        if (state == State::MoveToBell && rings < 0) {
            rings = left = visitor->ringsRemain;
            if (!BellSounds(*desk)) ++silentBefore;
        }
        if (rings >= 0 && visitor->ringsRemain < left) {
            left = visitor->ringsRemain;
            if (BellSounds(*desk)) ++heard;
            if (!seenRinging && !NoticeOK()) seenRinging = game_run::Seen(visiting->gameObject());
        }
        if (!delivered && !DeliveredPoos(*desk).empty()) {
            delivered = DeliveredPoos(*desk).front();
            pooBackInPool = !poo->gameObject().activeInHierarchy();
        }
        if (!seenCarried && visitor->targetPoo.get() == poo && state == State::ApproachDelivery &&
            InOpenView(poo->transform().position()) && look())
            seenCarried = game_run::Seen(poo->gameObject()) && game_run::Seen(visiting->gameObject());
        if (!seenDelivered && delivered && (state == State::ApproachBell || state == State::MoveToBell) &&
            look())
            seenDelivered = game_run::Seen(delivered->gameObject());
        return false;
    };
    ASSERT_TRUE(FramesUntilNoNotice(run, watch, 60 * 60)) << int(visitor->currentState);
    const std::vector<State> path{State::ApproachDelivery, State::BackupAfterDropOff, State::ApproachBell,
                                  State::MoveToBell, State::BellLungeForward};
    size_t matched = 0;
    for (State state : states)
        if (matched < path.size() && state == path[matched]) ++matched;
    std::string went;
    for (State state : states) went += " " + std::to_string(int(state));
    EXPECT_EQ(matched, path.size()) << "the visitor's states in order:" << went;
    EXPECT_TRUE(pooBackInPool);
    ASSERT_NE(delivered, nullptr);
    EXPECT_TRUE(seenCarried);
    EXPECT_TRUE(seenDelivered);
    EXPECT_GE(rings, 1);
    EXPECT_LE(rings, 2);
    EXPECT_EQ(silentBefore, 1);
    EXPECT_GE(heard, 1);
    EXPECT_TRUE(seenRinging);
    EXPECT_FALSE(desk->IsInUseByAmoeba(*visiting));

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
