// The picture book and the phone in the running game: bought in the store with the coins on the
// player's account and put down in the playground (tools/input_scripts/toys_3.txt), then
// used: a finger turns the book's right page over the spine, which calls the nearest amoeba to
// read, and the reader pushes pages with its head; a tap on the phone calls the nearest amoeba,
// which picks the phone up and talks on it with the display naming the other side.
//
// The toys are put down at a free place of the playground's choosing; the script's touches on them
// are aimed at where they stand, and the test checks that they land on the toys.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "activities/toys/activity/book/book_item.h"
#include "activities/toys/activity/book/read_book_behavior.h"
#include "activities/toys/activity/phone/phone_behavior.h"
#include "activities/toys/activity/phone/phone_item.h"
#include "aim_at_items.h"
#include "backend/sql_database.h"
#include "base/ui/popup/info_button.h"
#include "base/ui/popup/info_popup_panel.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "ledger.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/playground/picked_up_items.h"

namespace {

using engine::Vector3;
using game_run::GameRun;

constexpr const char* scriptName = "toys_3.txt";

using game_run::Ledger;

template <class Behavior>
Behavior* RunningBehavior() {
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (BehaviorManager* manager = amoeba->behaviorManager())
            if (Behavior* b = manager->GetActiveBehavior<Behavior>(); b && b->IsRunning()) return b;
    return nullptr;
}

// The world point under a view pixel.
Vector3 WorldAt(engine::Vector2 pixel) {
    return engine::Camera::main()->ScreenToWorldPoint(Vector3(pixel.x, pixel.y, 0));
}

TEST(BookAndPhoneInPlay, TheBookAndThePhoneAreBoughtPutDownAndUsed) {
    GameRun run;
    ASSERT_TRUE(game_run::StartAfterFirstPondWithCoins(run, 1000));

    // ---- Both bought and standing in the playground.
    game_run::ScriptSteps steps(scriptName, "");
    ASSERT_TRUE(steps.PlayUpTo(run, "# ---- The book and the phone"));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 1200));
    ASSERT_TRUE(steps.PlayUpTo(run, "# The book's row"));
    ASSERT_TRUE(steps.BuyAtRows(run, {"Book", "Phone"}));
    ASSERT_TRUE(steps.PlayUpTo(run, "# ---- A page turned"));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 600));
    BookItem* book = nullptr;
    PhoneItem* phone = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (book = game_run::PlacedItem<BookItem>()) != nullptr; }, 300));
    ASSERT_TRUE(run.FramesUntil([&] { return (phone = game_run::PlacedItem<PhoneItem>()) != nullptr; }, 300));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY rowid"),
              (std::vector<std::string>{"item_book", "item_phone"}));
    // The book of eight pages opens at its middle spread; the phone is on no line.
    ASSERT_EQ(book->pages.size(), 8u);
    EXPECT_EQ(book->CurrentLeftPage(), 2);
    // An amoeba may take up the new phone by itself at once; the player's part starts once it is
    // put down again, off the line.
    EXPECT_TRUE(run.FramesUntil(
        [&] {
            return phone->CurrentPhoneState() == PhoneItem::PhoneState::Disconnected &&
                   phone->NumberInUse() == 0;
        },
        60 * 60))
        << game_run::Doings();
    EXPECT_EQ(phone->babbleAudio.size(), 4u);

    // ---- The player's finger turns the right page over the spine, taking it near its lower
    // outer corner.
    const engine::Vector2 grab = game_run::PixelOf(
        book->transform().TransformPoint(Vector3(0.7f * book->PageWidth(), -0.25f * book->PageHeight(), 0)));
    const engine::Vector2 frac = book->GetDragFracPosition(WorldAt(grab));
    EXPECT_GT(frac.x, 0.75f);
    EXPECT_LT(frac.x, 1.0f);
    EXPECT_GT(frac.y, 0.0f);
    EXPECT_LT(frac.y, 0.5f);
    ASSERT_TRUE(steps.PlayUpTo(run, "# A finger on the book"));
    ASSERT_TRUE(steps.PlayUpToAimedAt(run, "# The amoeba reads", grab));
    // Let go past the spine, the page finishes its turn by itself: the next spread.
    ASSERT_TRUE(run.FramesUntil([&] { return !book->IsTurning(); }, 120));
    EXPECT_EQ(book->CurrentLeftPage(), 4);

    // The touch called the nearest amoeba, which reads and pushes a page with its head.
    ReadBookBehavior* reader = nullptr;
    ASSERT_TRUE(
        run.FramesUntil([&] { return (reader = RunningBehavior<ReadBookBehavior>()) != nullptr; }, 60));
    EXPECT_EQ(reader->currentBook.get(), book);
    ASSERT_TRUE(run.FramesUntil(
        [&] {
            return reader->IsRunning() && book->IsTurning() && !book->isAutoAnimating &&
                   book->pageCurled.get()->gameObject().activeSelf() &&
                   std::abs(book->dragUseFracPosition.x - 0.5f) < 0.25f;
        },
        60 * 40))
        << int(reader->readingState);
    ASSERT_TRUE(run.Play("wait 1\nshot bookphone_book.png\n"));
    const int before = book->CurrentLeftPage();
    ASSERT_TRUE(run.FramesUntil([&] { return !book->IsTurning(); }, 60 * 5));
    EXPECT_NE(book->CurrentLeftPage() % 2, 1);
    EXPECT_LE(std::abs(book->CurrentLeftPage() - before), 2);

    // ---- A tap on the phone: the nearest amoeba takes it up and talks. An amoeba that cannot get
    // to the phone gives up (the reader's comings and goings may push the phone about); the player
    // then taps again once the phone is free, in the open and clear of the amoebas.
    // The script's own pictures wait fixed times; this run takes them at the moment they show.
    game_run::ScriptSteps phoneSteps(scriptName, "# ---- The phone tapped");
    const std::vector<const PlaygroundItem*> toys{book, phone};
    const auto uncovered = [&] {
        const engine::Vector2 at = game_run::PixelOnItem(*phone);
        for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
            for (const auto& sphere : amoeba->amoebaController()->spheres())
                if (sphere.get() &&
                    glm::distance(at, game_run::PixelOf(sphere.get()->transform().position())) <
                        glm::distance(game_run::PixelOf(Vector3(0)),
                                      game_run::PixelOf(Vector3(sphere.get()->Radius() + 4, 0, 0))))
                    return false;
        return true;
    };
    PhoneBehavior* caller = nullptr;
    bool talking = false;
    for (int tries = 0; tries < 4 && !talking; ++tries) {
        if (tries > 0) {
            ASSERT_TRUE(game_run::FramesUntilTidying(
                run, [&] { return phone->IsDisconnected() && phone->NumberInUse() == 0 && uncovered(); },
                60 * 60, toys))
                << game_run::Doings();
        }
        // A hint or notice over the playground would take the tap: the player closes it first.
        game_run::CloseShownHints(run);
        const engine::Vector2 tap =
            tries == 0 ? game_run::PixelOf(phone->transform().position()) : game_run::PixelOnItem(*phone);
        const Vector3 local = phone->transform().InverseTransformPoint(WorldAt(tap));
        EXPECT_LT(std::abs(local.x), 2.5f);
        EXPECT_LT(std::abs(local.y), 3.5f);
        if (tries == 0)
            ASSERT_TRUE(phoneSteps.PlayUpToAimedAt(run, "# The amoeba holds", tap));
        else
            ASSERT_TRUE(
                run.Play("down 0 " + game_run::ScriptPixel(tap.x, tap.y) + "\nwait 3\nup 0\nwait 60\n"));
        // An amoeba busy with something it keeps at may not come: the player taps again.
        if (!run.FramesUntil([&] { return (caller = RunningBehavior<PhoneBehavior>()) != nullptr; }, 60))
            continue;
        run.FramesUntil(
            [&] {
                return !caller->IsRunning() || caller->currentState == PhoneBehavior::PhoneState::TalkOnPhone;
            },
            60 * 40);
        talking = caller->IsRunning() && caller->currentState == PhoneBehavior::PhoneState::TalkOnPhone;
    }
    ASSERT_TRUE(talking) << "no amoeba got to talk on the phone in four taps" << game_run::Doings();
    // A hint that came over the playground meanwhile is closed: the player sees the call.
    game_run::CloseShownHints(run);
    run.Frames(10);
    EXPECT_TRUE(phone->IsOnline());
    ASSERT_TRUE(phone->display.get()->activeSelf());
    EXPECT_EQ(phone->displayText.get()->text().rfind("Talking to ", 0), 0u)
        << phone->displayText.get()->text();
    EXPECT_GT(phone->displayText.get()->text().size(), std::string("Talking to ").size());
    EXPECT_TRUE(game_run::Seen(phone->gameObject()));
    EXPECT_TRUE(game_run::Legible(*phone->displayText.get()));
    ASSERT_TRUE(run.Play("wait 1\nshot bookphone_phone.png\n"));
    // The call ends: the amoeba hangs up and puts the phone down.
    // (Another amoeba may take the phone up by itself just after: the caller is no longer one of
    // its users.)
    AmoebaMaker* callerAmoeba = caller->amoebaMaker();
    ASSERT_TRUE(run.FramesUntil([&] { return !caller->IsRunning(); }, 60 * 20));
    EXPECT_TRUE(phone->IsDisconnected());
    EXPECT_FALSE(phone->display.get()->activeSelf());
    ASSERT_NE(callerAmoeba, nullptr);
    EXPECT_FALSE(phone->IsInUseByAmoeba(*callerAmoeba));
    game_run::KeepPictures(run, "bookphone_");
}

// A notice over the playground still moves into place (its button takes no tap yet).
bool NoticeComingIn() {
    for (InfoPopupPanel* notice : engine::GameObject::FindObjectsOfType<InfoPopupPanel>(true))
        if (notice->gameObject().activeInHierarchy() && notice->IsAnimating()) return true;
    return false;
}

// The middle of the button of a notice shown over the playground (a badge won), in view pixels;
// none when no notice is shown.
std::optional<engine::Vector2> ShownNoticeButton() {
    for (InfoPopupPanel* notice : engine::GameObject::FindObjectsOfType<InfoPopupPanel>(true)) {
        if (!notice->gameObject().activeInHierarchy()) continue;
        for (InfoButton* button : notice->gameObject().GetComponentsInChildren<InfoButton>()) {
            const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(
                engine::ui::RectTransform::Of(button->gameObject()));
            return engine::Vector2(box.x + box.width / 2, box.y + box.height / 2);
        }
    }
    return std::nullopt;
}

// The player puts away each notice that has come over the playground (a badge won) with its
// button, once it has moved into place.
void PutAwayNotices(GameRun& run) {
    for (int i = 0; i < 3; ++i) {
        run.FramesUntil([] { return !NoticeComingIn(); }, 1200);
        const std::optional<engine::Vector2> ok = ShownNoticeButton();
        if (!ok) return;
        ASSERT_TRUE(run.Play("down 0 " + game_run::ScriptPixel(ok->x, ok->y) + "\nwait 3\nup 0\nwait 30\n"));
    }
}

// Two phones stand in one enclosure: the phone's row is bought twice. A tap on one sends the
// nearest amoeba to call on it: it dials, the other phone rings until a second amoeba picks it up,
// and both phones go on line, each held by its amoeba, all four seen for the whole call.
TEST(BookAndPhoneInPlay, ATapOnOneOfTwoPhonesCallsAnotherAmoebaAndBothTalkSeenAtTheirPhones) {
    GameRun run;
    ASSERT_TRUE(game_run::StartAfterFirstPondWithCoins(run, 1000));

    game_run::ScriptSteps steps(scriptName, "");
    ASSERT_TRUE(steps.PlayUpTo(run, "# ---- The book and the phone"));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 1200));
    ASSERT_TRUE(steps.PlayUpTo(run, "# The book's row"));
    game_run::ScriptSteps secondPhone = steps;
    ASSERT_TRUE(secondPhone.SkipTo("# The phone's row"));
    ASSERT_TRUE(steps.BuyAtRows(run, {"Book", "Phone"}));
    ASSERT_TRUE(secondPhone.BuyAtRows(run, {"Phone"}));
    ASSERT_TRUE(steps.PlayUpTo(run, "# ---- A page turned"));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 600));
    ASSERT_TRUE(run.FramesUntil([] { return game_run::PlacedItems<PhoneItem>().size() == 2; }, 300));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY rowid"),
              (std::vector<std::string>{"item_book", "item_phone", "item_phone"}));
    const std::vector<PhoneItem*> phones = game_run::PlacedItems<PhoneItem>();
    // Each knows the other; an amoeba may take up a new phone by itself at once, and both are off
    // line once it has put it down again.
    for (PhoneItem* phone : phones) ASSERT_EQ(phone->otherPhones.size(), 1u);
    EXPECT_TRUE(run.FramesUntil(
        [&] {
            return std::all_of(phones.begin(), phones.end(), [](PhoneItem* phone) {
                return phone->CurrentPhoneState() == PhoneItem::PhoneState::Disconnected &&
                       phone->NumberInUse() == 0;
            });
        },
        60 * 60))
        << game_run::Doings();

    // Once neither phone is in use and both stand on the view (an amoeba may have carried one
    // off), a tap on one, each try the other: the nearest amoeba calls on it, and the other phone
    // rings for another amoeba. A callee that cannot get to the ringing phone in time gives up,
    // and the call ends; the player then taps again, a while later.
    const std::vector<const PlaygroundItem*> toys{phones[0], phones[1]};
    const auto onView = [](const PhoneItem* phone) {
        const Vector3 view = engine::Camera::main()->WorldToViewportPoint(phone->transform().position());
        return view.x > 0.1f && view.x < 0.85f && view.y > 0.1f && view.y < 0.9f;
    };
    // No amoeba stands in front of it, where the player's tap would land on the amoeba.
    const auto uncovered = [](const PhoneItem* phone) {
        const engine::Vector2 at = game_run::PixelOnItem(*phone);
        for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
            for (const auto& sphere : amoeba->amoebaController()->spheres())
                if (sphere.get() &&
                    glm::distance(at, game_run::PixelOf(sphere.get()->transform().position())) <
                        glm::distance(game_run::PixelOf(Vector3(0)),
                                      game_run::PixelOf(Vector3(sphere.get()->Radius() + 4, 0, 0))))
                    return false;
        return true;
    };
    PhoneItem* calling = nullptr;
    PhoneItem* called = nullptr;
    PhoneBehavior* caller = nullptr;
    bool dialled = false, rang = false, onLine = false;
    for (int tries = 0; tries < 4 && !onLine; ++tries) {
        ASSERT_TRUE(game_run::FramesUntilTidying(
            run,
            [&] {
                for (PhoneItem* phone : phones)
                    if (phone->NumberInUse() > 0 || !phone->IsDisconnected()) return false;
                return onView(phones[0]) && onView(phones[1]) && uncovered(phones[0]) && uncovered(phones[1]);
            },
            60 * 90, toys));
        game_run::CloseShownHints(run);
        PutAwayNotices(run);
        calling = phones[size_t(tries % 2)];
        ASSERT_TRUE(game_run::Seen(calling->gameObject()));
        called = phones[size_t(1 - tries % 2)];
        const engine::Vector2 at = game_run::PixelOnItem(*calling);
        ASSERT_TRUE(run.Play("down 0 " + game_run::ScriptPixel(at.x, at.y) + "\nwait 3\nup 0\nwait 2\n"));
        caller = nullptr;
        for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
            if (auto* b = amoeba->behaviorManager()->GetActiveBehavior<PhoneBehavior>();
                b && b->IsRunning() && b->phoneItem.get() == calling)
                caller = b;
        ASSERT_NE(caller, nullptr);
        EXPECT_EQ(calling->CurrentCallType(), PhoneItem::CallType::OutgoingCallToAmoeba);
        dialled = rang = false;
        game_run::FramesUntilTidying(
            run,
            [&] {
                dialled = dialled || calling->CurrentPhoneState() == PhoneItem::PhoneState::Dialing;
                rang = rang || called->CurrentPhoneState() == PhoneItem::PhoneState::Ringing;
                onLine = calling->IsOnline() && called->IsOnline();
                return onLine || !caller->IsRunning();
            },
            60 * 40, toys);
    }
    ASSERT_TRUE(onLine) << "no call got through in four tries";
    EXPECT_TRUE(dialled);
    EXPECT_TRUE(rang);
    EXPECT_EQ(calling->OtherPhone(), called);
    EXPECT_EQ(called->OtherPhone(), calling);
    EXPECT_EQ(called->CurrentCallType(), PhoneItem::CallType::IncomingCallFromAmoeba);
    ASSERT_EQ(calling->NumberInUse(), 1);
    ASSERT_EQ(called->NumberInUse(), 1);
    AmoebaMaker* answerer = caller->receivingAmoeba.get();
    ASSERT_NE(answerer, nullptr);
    EXPECT_NE(answerer, caller->amoebaMaker());
    PhoneBehavior* callee = answerer->behaviorManager()->GetActiveBehavior<PhoneBehavior>();
    ASSERT_NE(callee, nullptr);
    EXPECT_EQ(callee->phoneItem.get(), called);

    // The two talk for 8 to 12 s of the game clock, the time the first of them to hang up talks,
    // each holding its phone in its head, standing where it picked it up. Every two seconds the
    // player closes what came over the playground meanwhile and looks: both phones and both amoebas
    // are seen. A head wobbles as it talks and the phone turns with it, so the phone stays as far
    // from the head as where the head took hold of it. The amoeba stays where it stood: the middle
    // of its body moves less than its head is wide, and the head swings about within the amoeba's
    // own size (a big amoeba's head swings further than a small one's).
    const auto headOf = [](PhoneBehavior* side) {
        return side->amoebaMaker()->amoebaController()->head.get();
    };
    const auto holds = [&](PhoneBehavior* side, PhoneItem* phone) {
        AmoebaSphere* head = headOf(side);
        PickedUpItems* held = head ? head->gameObject().GetComponent<PickedUpItems>() : nullptr;
        return side->IsRunning() && side->phoneItem.get() == phone && held &&
               held->IsPickedUp(phone->rb.get());
    };
    const auto reach = [&](PhoneBehavior* side, PhoneItem* phone) {
        return glm::distance(engine::Vector2(headOf(side)->transform().position()),
                             engine::Vector2(phone->transform().position()));
    };
    const Vector3 callerAt = headOf(caller)->transform().position();
    const Vector3 calleeAt = headOf(callee)->transform().position();
    const auto middleOf = [](PhoneBehavior* side) { return side->amoebaMaker()->GetSphereAveragePosition(); };
    const auto sizeOf = [](PhoneBehavior* side) {
        const Vector3 box = side->amoebaMaker()->GetAmoebaBounds().size();
        return std::max(box.x, box.y);
    };
    const Vector3 callerMiddle = middleOf(caller), calleeMiddle = middleOf(callee);
    const float callerSize = sizeOf(caller), calleeSize = sizeOf(callee);
    const float callerReach = reach(caller, calling), calleeReach = reach(callee, called);
    const double began = engine::Time::time();
    int looks = 0;
    while (calling->IsOnline() && called->IsOnline() && engine::Time::time() - began < 20) {
        EXPECT_TRUE(holds(caller, calling));
        EXPECT_TRUE(holds(callee, called));
        EXPECT_LT(glm::distance(middleOf(caller), callerMiddle), 2 * headOf(caller)->Radius());
        EXPECT_LT(glm::distance(middleOf(callee), calleeMiddle), 2 * headOf(callee)->Radius());
        EXPECT_LT(glm::distance(headOf(caller)->transform().position(), callerAt), callerSize);
        EXPECT_LT(glm::distance(headOf(callee)->transform().position(), calleeAt), calleeSize);
        EXPECT_NEAR(reach(caller, calling), callerReach, 1.0f);
        EXPECT_NEAR(reach(callee, called), calleeReach, 1.0f);
        game_run::CloseShownHints(run);
        PutAwayNotices(run);
        if (!calling->IsOnline() || !called->IsOnline()) break;
        EXPECT_TRUE(game_run::Seen(calling->gameObject()));
        EXPECT_TRUE(game_run::Seen(called->gameObject()));
        EXPECT_TRUE(game_run::Seen(caller->amoebaMaker()->gameObject()));
        EXPECT_TRUE(game_run::Seen(answerer->gameObject()));
        ++looks;
        run.FramesUntil([&] { return !calling->IsOnline() || !called->IsOnline(); }, 120);
    }
    const double talked = engine::Time::time() - began;
    EXPECT_GE(talked, 8.0 - 0.2);
    EXPECT_LE(talked, 12.0 + 3.0);
    EXPECT_GE(looks, 3);
    // One hangs up, the other phone goes off line on its next frame, and both put their phones down.
    ASSERT_TRUE(run.FramesUntil([&] { return !caller->IsRunning() && !callee->IsRunning(); }, 60 * 3));
    EXPECT_TRUE(calling->IsDisconnected());
    EXPECT_TRUE(called->IsDisconnected());
    EXPECT_EQ(calling->NumberInUse(), 0);
    EXPECT_EQ(called->NumberInUse(), 0);
}

}  // namespace
