// The drawing book, the crayon, the fish aquarium and the microscope in the running game
// (tools/input_scripts/toys_2.txt): a player with 1260 coins on the account buys all four in the
// store, which puts them down in the playground. A tap on the crayon sends the closest amoeba,
// which fetches the crayon, carries it to the book and draws on the page; when it stops, the page
// is written as its painting and listed in the gallery. A tap in the aquarium's water drops a
// pellet there and calls the nearest amoeba, which carries a pellet into the tank, pushing its
// head in over the edge, and lets it go in the water. A tap on the microscope sends the closest
// amoeba, which lifts it to its eyes; a tap while it looks opens the microscope's screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "activities/economy/iap_manager.h"
#include "activities/media/media_manager.h"
#include "activities/microscope/microscope_screen.h"
#include "activities/toys/activity/drawing/crayon_item.h"
#include "activities/toys/activity/drawing/draw_behavior.h"
#include "activities/toys/activity/drawing/drawing_book_item.h"
#include "activities/toys/aquarium/aquarium/aquarium_behavior.h"
#include "activities/toys/aquarium/aquarium/fish_aquarium_item.h"
#include "activities/toys/aquarium/aquarium/pet_fish.h"
#include "activities/toys/aquarium/microscope/microscope_behavior.h"
#include "activities/toys/aquarium/microscope/microscope_item.h"
#include "aim_at_items.h"
#include "base/records/single_owned_item_instance.h"
#include "base/shell/screens/on_screen_notifications.h"
#include "base/shell/screens/screen_base.h"
#include "base/storage/amoeba_file.h"
#include "base/ui/popup/info_popup_panel.h"
#include "engine/core/background_writer.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "ledger.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/screens/amoeba_info_popup_panel.h"

namespace {

using engine::Vector3;
using game_run::GameRun;
using game_run::InPlay;
using game_run::Ledger;
using FeedState = AquariumBehavior::AquariumState;

template <class Behavior>
std::vector<Behavior*> Running() {
    std::vector<Behavior*> running;
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (BehaviorManager* manager = amoeba->behaviorManager())
            if (Behavior* b = manager->GetActiveBehavior<Behavior>(); b && b->IsRunning())
                running.push_back(b);
    return running;
}

std::vector<MediaManager::Entry> Paintings() {
    MediaManager* media = MediaManager::Manager();
    return media ? media->GetEntriesOfType(MediaManager::MediaType::AmoebaDrawing)
                 : std::vector<MediaManager::Entry>{};
}

// A painting is encoded on the main thread within a few frames and its bytes go to the writer
// thread, which a loaded machine may keep waiting: once the write is on its way, the test waits
// for the disk rather than for more frames of play.
bool PaintingWritten(game_run::GameRun& run, const std::string& path) {
    engine::BackgroundWriter& writer = engine::BackgroundWriter::Shared();
    if (!run.FramesUntil([&] { return engine::Files::FileExists(path) || writer.PendingBytes(path); }, 120))
        return false;
    writer.Wait();
    return engine::Files::FileExists(path);
}

// What the feeding amoebas do, and where they and the tank stand, for a failed step's message.
std::string Feeding(FishAquariumItem& tank) {
    std::string text = "the tank at " + game_run::ScriptPoint(tank.transform().position());
    for (AquariumBehavior* b : Running<AquariumBehavior>())
        text += "; an amoeba at " + game_run::ScriptPoint(b->amoebaMaker()->GetAmoebaBounds().center) +
                " in state " + std::to_string(int(b->currentState)) +
                (b->pickupFood.get() ? " with a pellet" : " without a pellet");
    return text;
}

// Whether the banner that says an amoeba is too hungry to play is up or waiting its turn.
bool TooHungryBannerRaised() {
    auto* banners = engine::GameObject::FindObjectOfType<OnScreenNotifications>();
    if (!banners) return false;
    const auto tooHungry = [](const auto& n) {
        return n && n->notificationID == OnScreenNotifications::NotificationID::AmoebaTooHungry;
    };
    return std::any_of(banners->notifications.begin(), banners->notifications.end(), tooHungry) ||
           std::any_of(banners->queuedNotifications.begin(), banners->queuedNotifications.end(), tooHungry);
}

// The amoeba drawing with the crayon in its head, if one does.
DrawBehavior* DrawingWithTheCrayon() {
    for (DrawBehavior* b : Running<DrawBehavior>())
        if (b->currentDrawState == DrawBehavior::DrawState::Draw && b->HoldsCrayon()) return b;
    return nullptr;
}

bool InWater(FishAquariumItem& tank, FishFoodItem* pellet) {
    for (const auto& record : tank.containedFood)
        if (record.food.get() == pellet) return true;
    return false;
}

// The first pond, then the script's store trip that buys the four toys, up to the tap on the
// crayon, with the playground in play.
void BuyTheFourToys(GameRun& run, game_run::ScriptSteps& script) {
    ASSERT_TRUE(game_run::StartAfterFirstPondWithCoins(run, 1260));
    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# The drawing book: its row"));
    ASSERT_TRUE(script.BuyAtRows(run, {"Drawing Book", "Crayon", "Fish Aquarium", "Microscope"}, true));
    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# A tap on the crayon"));
    ASSERT_TRUE(InPlay());
}

TEST(DrawingAquariumAndMicroscopeInPlay, TheFourToysAreBoughtAndUsedByTheAmoebas) {
    GameRun run;
    game_run::ScriptSteps script("toys_2.txt", "# The home screen");

    // ---- Bought and standing in the playground.
    ASSERT_NO_FATAL_FAILURE(BuyTheFourToys(run, script));
    DrawingBookItem* book = game_run::PlacedItem<DrawingBookItem>();
    CrayonItem* crayon = game_run::PlacedItem<CrayonItem>();
    FishAquariumItem* tank = game_run::PlacedItem<FishAquariumItem>();
    MicroscopeItem* microscope = game_run::PlacedItem<MicroscopeItem>();
    ASSERT_NE(book, nullptr);
    ASSERT_NE(crayon, nullptr);
    ASSERT_NE(tank, nullptr);
    ASSERT_NE(microscope, nullptr);
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY rowid"),
              (std::vector<std::string>{"item_drawingbook", "item_crayon", "item_fishaquarium",
                                        "item_microscope"}));
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), 0);
    // The book's page and depth in play.
    EXPECT_EQ(book->renderTexture->width(), 1024);
    EXPECT_EQ(book->renderTexture->height(), 768);
    EXPECT_EQ(book->transform().position().z, 30.0f);
    // The aquarium's six fish wear the looks its settings keep, one segment a fish.
    ASSERT_EQ(tank->petFish.size(), 6u);
    const std::string config = tank->ownedInstance->ConfigString();
    size_t at = 0;
    for (const auto& ref : tank->petFish) {
        const size_t body = config.find("body=", at);
        ASSERT_NE(body, std::string::npos);
        const size_t end = config.find(';', body);
        const engine::Color colour = FishAquariumItem::StringToColor(config.substr(body + 5, end - body - 5));
        EXPECT_EQ(ref.get()->bodyColor(), colour);
        EXPECT_EQ(ref.get()->mainBody.get()->color, colour);
        at = end;
    }
    // The tank and its water are drawn the size of their shapes (60 x 40 and 55 x 35 units), so
    // that a fish kept inside the water is drawn inside it.
    for (const auto& [look, width, height] :
         {std::tuple{"Tank", 60.0f, 40.0f}, {"WaterLook", 55.0f, 35.0f}}) {
        engine::GameObject* drawn = nullptr;
        for (engine::SpriteRenderer* r :
             tank->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
            if (r->gameObject().name() == look) drawn = &r->gameObject();
        ASSERT_NE(drawn, nullptr) << look;
        const engine::Vector3 size = drawn->GetComponent<engine::SpriteRenderer>()->bounds().size();
        const engine::Vector3 scale = tank->transform().lossyScale();
        EXPECT_NEAR(size.x, width * scale.x, 0.01f * width) << look;
        EXPECT_NEAR(size.y, height * scale.y, 0.01f * height) << look;
    }
    ASSERT_NE(microscope->ownedInstance, nullptr);
    EXPECT_EQ(microscope->ownedInstance->sku, "item_microscope");
    // Every amoeba knows the new toys.
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas()) {
        BehaviorManager* manager = amoeba->behaviorManager();
        EXPECT_GT(manager->GetBehavior<DrawBehavior>()->GetSelectionWeight(), 0.0f);
        EXPECT_EQ(manager->GetBehavior<AquariumBehavior>()->allAquariums.size(), 1u);
        EXPECT_EQ(manager->GetBehavior<MicroscopeBehavior>()->microscopeItems.size(), 1u);
    }
    EXPECT_TRUE(Paintings().empty());

    // ---- The script's tap on the crayon, where the game put it down: the closest amoeba fetches
    // it and draws in the book.
    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# The amoeba draws"));
    ASSERT_EQ(Running<DrawBehavior>().size(), 1u);
    DrawBehavior* draw = Running<DrawBehavior>()[0];
    EXPECT_EQ(draw->crayonItem.get(), crayon);
    EXPECT_EQ(draw->bookItem.get(), book);
    // Ten seconds on, it draws its legs on the page with the crayon in its head: the picture. An
    // amoeba that grows a sphere meanwhile leaves what it does; the player taps the crayon again
    // and looks once an amoeba draws with it.
    const int spheres = draw->amoebaMaker()->numberOfSpheres();
    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# A tap in the water"));
    for (int tap = 0; tap < 3 && !draw->IsRunning() && draw->amoebaMaker()->numberOfSpheres() > spheres;
         ++tap) {
        game_run::CloseShownHints(run);
        const engine::Vector2 onCrayon = game_run::PixelOnItem(*crayon);
        ASSERT_TRUE(
            run.Play("down 0 " + game_run::ScriptPixel(onCrayon.x, onCrayon.y) + "\nwait 3\nup 0\nwait 2\n"));
        if (!run.FramesUntil([&] { return DrawingWithTheCrayon() != nullptr; }, 60 * 20)) continue;
        draw = DrawingWithTheCrayon();
        ASSERT_TRUE(run.Play("wait 60\nshot draw.png\n"));
    }
    ASSERT_TRUE(draw->IsRunning()) << game_run::Doings();
    EXPECT_EQ(draw->currentDrawState, DrawBehavior::DrawState::Draw);
    EXPECT_TRUE(draw->HoldsCrayon());
    EXPECT_TRUE(book->hasMarks);
    const engine::Guid artistGuid = draw->amoebaMaker()->guid;
    game_run::KeepPictures(run, "draw");

    // ---- A tap in the water, in its top left corner: a pellet hangs where the finger was and the
    // nearest amoeba comes.
    const engine::BoxCollider2D& water = *tank->fullCollider.get();
    const engine::Vector2 corner = game_run::PixelOf(water.transform().TransformPoint(
        Vector3(water.offset() + water.size() * engine::Vector2(-0.3f, 0.25f), 0)));
    ASSERT_TRUE(script.PlayUpToAsWholeAimedAt(run, "# The fish swim to the finger", corner));
    FishFoodItem* tapped = nullptr;
    for (const auto& record : tank->containedFood)
        if (glm::length(game_run::PixelOf(record.food.get()->transform().position()) - corner) < 0.01f * 1280)
            tapped = record.food.get();
    ASSERT_NE(tapped, nullptr) << "a pellet where the finger was";
    ASSERT_FALSE(Running<AquariumBehavior>().empty());
    // The amoeba fetches a pellet from the feeder, carries it to the tank and pushes its head
    // in over the edge; the pellet is let go in the water, whichever side of the tank the amoeba
    // feeds from and whichever way its head faces.
    AquariumBehavior* feeder = nullptr;
    ASSERT_TRUE(run.FramesUntil(
        [&] {
            for (AquariumBehavior* b : Running<AquariumBehavior>())
                if (b->currentState == FeedState::FeedFish && b->pickupFood.get()) feeder = b;
            return feeder != nullptr;
        },
        60 * 30))
        << Feeding(*tank);
    FishFoodItem* carried = feeder->pickupFood.get();
    ASSERT_NE(carried, nullptr);
    EXPECT_TRUE(carried->IsPickedUp());
    EXPECT_GE(feeder->collisionJoints.size(), 2u);
    EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(*carried->collider.get(), *tank->fullCollider.get()))
        << "the carried pellet passes the tank's walls with the head";
    ASSERT_TRUE(run.FramesUntil([&] { return feeder->currentState != FeedState::FeedFish; }, 60 * 3));
    EXPECT_EQ(feeder->currentState, FeedState::BackupAfterFeeding);
    EXPECT_FALSE(carried->IsPickedUp());
    EXPECT_TRUE(InWater(*tank, carried)) << "let go in the water, not pushed off";
    // Backed out, it watches without its springs to the tank.
    ASSERT_TRUE(run.FramesUntil([&] { return feeder->currentState != FeedState::BackupAfterFeeding; }, 60));
    EXPECT_EQ(feeder->currentState, FeedState::WatchFeed);
    EXPECT_TRUE(feeder->collisionJoints.empty());
    EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(*carried->collider.get(), *tank->fullCollider.get()));
    // A fish eats the tapped pellet (its record leaves the water; the pool may hand the pellet
    // out again at once).
    EXPECT_TRUE(run.FramesUntil([&] { return !InWater(*tank, tapped); }, 60 * 20));

    // ---- The amoeba goes on feeding the fish: the picture, kept for tools/make_screenshots.
    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# The drawing ends"));
    game_run::KeepPictures(run, "aquarium");

    // ---- The painting: stored for the amoeba once it stops, and listed in the gallery.
    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# The playground's next hint"));
    // (The other amoeba may have drawn in the book by itself meanwhile.)
    std::vector<MediaManager::Entry> paintings;
    ASSERT_TRUE(run.FramesUntil(
        [&] {
            paintings.clear();
            for (const MediaManager::Entry& entry : Paintings())
                if (entry->amoebaGUIDs == std::vector<engine::Guid>{artistGuid}) paintings.push_back(entry);
            return !paintings.empty();
        },
        60 * 20));
    EXPECT_EQ(paintings[0]->path.rfind("/drawings/" + artistGuid.ToString() + "/painting-", 0), 0u)
        << paintings[0]->path;
    ASSERT_TRUE(PaintingWritten(run, paintings[0]->GetFullPath()));
    const auto stored = AmoebaFile::LoadImage(paintings[0]->GetFullPath(), false, false);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->width(), 1024);
    EXPECT_EQ(stored->height(), 768);
    int coloured = 0;
    for (int y = 0; y < 768; y += 8)
        for (int x = 0; x < 1024; x += 8) {
            const engine::Color c = stored->GetPixel(x, y);
            coloured += c.r < 0.9f || c.g < 0.9f || c.b < 0.9f;
        }
    EXPECT_GT(coloured, 100);

    // ---- A tap on the microscope sends the closest amoeba: it comes over, noses under the foot
    // and holds the microscope at its eyes, looking through it with the lamp lit, while the player
    // squashes the insects and taps the poos away. An amoeba whose head cannot reach the foot
    // where the microscope stands gives up (pushing it aside as it tries, or finding it knocked
    // over on its side by the comings and goings at the tank): the player drags the microscope
    // towards the open middle of the view and taps again.
    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# A tap on the microscope sends"));
    const std::string tap = script.NextStep();
    ASSERT_TRUE(script.SkipTo("# It holds the microscope"));
    const std::vector<const PlaygroundItem*> toys{book, crayon, tank, microscope};
    const auto looking = [] {
        for (MicroscopeBehavior* b : Running<MicroscopeBehavior>())
            if (b->IsAmoebaLooking()) return true;
        return false;
    };
    std::string unanswered;
    for (int taps = 0; taps < 4 && !looking(); ++taps) {
        game_run::CloseShownHints(run);
        if (taps > 0) {
            const engine::Vector2 from = game_run::PixelOnItem(*microscope);
            const engine::Vector2 to(0.45f * float(engine::Screen::width()),
                                     0.45f * float(engine::Screen::height()));
            std::string carry = "down 0 " + game_run::ScriptPixel(from.x, from.y) + "\nwait 3\n";
            for (int step = 1; step <= 10; ++step) {
                const engine::Vector2 point = from + (to - from) * (float(step) / 10);
                carry += "move 0 " + game_run::ScriptPixel(point.x, point.y) + "\nwait 3\n";
            }
            ASSERT_TRUE(run.Play(carry + "up 0\nwait 90\n"));
        }
        const engine::Vector2 onMicroscope = game_run::PixelOnItem(*microscope);
        ASSERT_TRUE(run.Play(game_run::AimedAt(tap, onMicroscope)));
        // An amoeba that has just played while badly hungry is refused another game for fifteen
        // seconds, which a banner says: the player waits them out and taps again.
        if (Running<MicroscopeBehavior>().empty() && TooHungryBannerRaised()) {
            run.Frames(960);
            game_run::CloseShownHints(run);
            ASSERT_TRUE(run.Play(game_run::AimedAt(tap, game_run::PixelOnItem(*microscope))));
        }
        // Both amoebas may be busy with what they cannot leave (a feed at the tank, an escape):
        // the player taps again a moment later.
        if (Running<MicroscopeBehavior>().empty()) {
            unanswered += "\n  tap " + std::to_string(taps) + " called no amoeba:" + game_run::Doings();
            run.Frames(60);
            continue;
        }
        game_run::FramesUntilTidying(
            run, [&] { return looking() || Running<MicroscopeBehavior>().empty(); }, 60 * 40, toys);
    }
    ASSERT_TRUE(looking()) << unanswered;
    // A hint that came meanwhile (the day's snails) is closed before the picture.
    game_run::CloseShownHints(run);
    ASSERT_TRUE(script.PlayUpToAsWhole(run, "# A tap on the microscope while"));
    ASSERT_EQ(Running<MicroscopeBehavior>().size(), 1u);
    MicroscopeBehavior* looker = Running<MicroscopeBehavior>()[0];
    ASSERT_TRUE(looker->IsAmoebaLooking()) << int(looker->currentState);
    EXPECT_TRUE(microscope->poweredOn);
    EXPECT_EQ(microscope->powerLight->color, engine::Color(1, 0.9215686f, 0.0156863f, 1));
    EXPECT_TRUE(microscope->rb->isKinematic());
    // ---- The tap on its body, where the amoeba holds it, while it looks opens the microscope's
    // screen on this microscope.
    ASSERT_TRUE(script.PlayStepAimedAt(run, game_run::PixelOnItem(*microscope)));
    ASSERT_TRUE(script.PlayToEnd(run));
    const auto opened = [] { return dynamic_cast<MicroscopeScreen*>(game_run::ScreenInFront()) != nullptr; };
    // A tap that met a hint come meanwhile, or the amoeba's own body in front of the microscope,
    // opens nothing: the player closes the hint and taps again on the middle of the microscope's
    // body, while the amoeba still looks.
    for (int taps = 0; taps < 3 && !opened() && looking(); ++taps) {
        game_run::CloseShownHints(run);
        ASSERT_NE(microscope->body.get(), nullptr);
        const std::string held = game_run::ScriptPoint(microscope->body->bounds().center);
        ASSERT_TRUE(run.Play("down 0 " + held + "\nwait 3\nup 0\n"));
        run.FramesUntil(opened, 60);
    }
    auto* screen = dynamic_cast<MicroscopeScreen*>(game_run::ScreenInFront());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->microscopeGUID, microscope->ownedInstance->guid);

    game_run::KeepPictures(run, "microscope_");
}

// A tap on the crayon sends an amoeba to draw, and it draws for the 30 to 50 s of game time a
// drawing lasts, holding the crayon to its end while the other amoeba goes about its day; the
// drawer and the crayon are seen on the page meanwhile, and the page is stored as its painting.
TEST(DrawingAquariumAndMicroscopeInPlay, ADrawingLastsItsTimeAndLeavesItsPainting) {
    GameRun run;
    game_run::ScriptSteps script("toys_2.txt", "# The home screen");
    ASSERT_NO_FATAL_FAILURE(BuyTheFourToys(run, script));
    DrawingBookItem* book = game_run::PlacedItem<DrawingBookItem>();
    CrayonItem* crayon = game_run::PlacedItem<CrayonItem>();
    ASSERT_NE(book, nullptr);
    ASSERT_NE(crayon, nullptr);
    // A drawing may be cut short by what the game itself does to the drawer (the other amoeba
    // nosing at it and pushing it, its head stuck on its way across the page, which sends it off):
    // the player taps the crayon again where it lies now, clear of the amoebas, and watches a
    // drawing through.
    const std::vector<const PlaygroundItem*> toys{book, crayon};
    DrawBehavior* draw = nullptr;
    AmoebaMaker* artist = nullptr;
    bool seenThrough = false, heldThroughout = true, heldAtFive = false, artistSeen = false,
         crayonSeen = false;
    double lasted = 0;
    std::string cut;
    for (int taps = 0; taps < 8 && !seenThrough; ++taps) {
        game_run::CloseShownHints(run);
        // A tap that met an amoeba opened its panel over the view: a tap outside it, on the crayon,
        // closes it. (The back key would leave the playground.)
        if (AmoebaPlayground* playground = game_run::PlaygroundInFront();
            playground && playground->amoebaInfoPopup.get() &&
            playground->amoebaInfoPopup->gameObject().activeInHierarchy()) {
            ASSERT_TRUE(run.Play("down 0 " + game_run::ScriptPoint(crayon->transform().position()) +
                                 "\nwait 3\nup 0\nwait 30\n"));
        }
        // The player taps when the crayon lies clear and no amoeba lies on the book's page, at most
        // twenty seconds later.
        game_run::FramesUntilTidying(
            run,
            [&] {
                return game_run::ClearOfAmoebas(crayon->transform().position()) &&
                       game_run::ItemClearOfAmoebas(*book);
            },
            60 * 20, toys);
        ASSERT_TRUE(run.Play("down 0 " + game_run::ScriptPoint(crayon->transform().position()) +
                             "\nwait 3\nup 0\nwait 2\n"));
        if (Running<DrawBehavior>().size() != 1) {
            cut += "\n  tap " + std::to_string(taps) + " sent no drawer:" + game_run::Doings();
            run.Frames(60 * 5);
            continue;
        }
        draw = Running<DrawBehavior>()[0];
        ASSERT_EQ(draw->crayonItem.get(), crayon);
        artist = draw->amoebaMaker();
        // An amoeba that had taken up the crayon by itself draws on as it was: the player, who did
        // not see its drawing begin, watches it end and taps again.
        if (draw->currentDrawState == DrawBehavior::DrawState::Draw) {
            cut += "\n  tap " + std::to_string(taps) + ": the crayon's amoeba was drawing already";
            ASSERT_TRUE(game_run::FramesUntilTidying(
                run, [&] { return !draw->IsRunning(); }, 60 * 60, toys));
            continue;
        }
        game_run::FramesUntilTidying(
            run,
            [&] { return !draw->IsRunning() || draw->currentDrawState == DrawBehavior::DrawState::Draw; },
            60 * 30, toys);
        if (!draw->IsRunning()) {
            cut += "\n  tap " + std::to_string(taps) + ": no drawing began:" + game_run::Doings();
            continue;
        }
        ASSERT_EQ(draw->currentDrawState, DrawBehavior::DrawState::Draw);
        const double began = engine::Time::time();

        // Some seconds into the drawing, the drawer holds its crayon over the page, and the two are
        // seen there. (A hint that came over the view meanwhile, a visitor's, is hidden first. The
        // crayon hangs behind the drawer's head, so the body lies over its middle: a large drawer
        // hides the most of it but for the moments its body stretches narrow across the crayon,
        // and the other amoeba may pass in front. The player looks again, every twentieth of a
        // second, while it draws.)
        ASSERT_TRUE(game_run::FramesUntilTidying(
            run, [&] { return !draw->IsRunning() || engine::Time::time() - began >= 5; }, 60 * 10, toys));
        game_run::CloseShownHints(run);
        if (!draw->IsRunning()) {
            cut +=
                "\n  tap " + std::to_string(taps) + ": cut short within five seconds:" + game_run::Doings();
            continue;
        }
        heldAtFive = draw->HoldsCrayon();
        artistSeen = game_run::Seen(artist->gameObject());
        crayonSeen = game_run::Seen(crayon->gameObject());

        // It draws to the end of its time with the crayon in its head.
        heldThroughout = true;
        int64_t lastLook = engine::Time::frameCount();
        ASSERT_TRUE(game_run::FramesUntilTidying(
            run,
            [&] {
                if (!draw->IsRunning()) return true;
                if (!draw->HoldsCrayon()) heldThroughout = false;
                if (!(artistSeen && crayonSeen) && engine::Time::frameCount() >= lastLook + 3) {
                    lastLook = engine::Time::frameCount();
                    artistSeen = artistSeen || game_run::Seen(artist->gameObject());
                    crayonSeen = crayonSeen || game_run::Seen(crayon->gameObject());
                }
                return false;
            },
            60 * 60, toys));
        lasted = engine::Time::time() - began;
        // Its time ran out, or it was cut short, with time of its own left, only after the shortest
        // time a drawing lasts; cut short sooner, the player taps again.
        seenThrough = draw->currentStateRemain <= 0 || lasted >= 30;
        if (!seenThrough)
            cut += "\n  tap " + std::to_string(taps) + ": cut short after " + std::to_string(lasted) +
                   " s:" + game_run::Doings();
    }
    ASSERT_TRUE(seenThrough) << "a drawing is seen through" << cut;
    EXPECT_TRUE(heldAtFive);
    EXPECT_TRUE(artistSeen) << game_run::Look(artist->gameObject()).Report();
    EXPECT_TRUE(crayonSeen) << game_run::Look(crayon->gameObject()).Report();
    EXPECT_TRUE(heldThroughout);
    EXPECT_GE(lasted, 30.0);
    EXPECT_LE(lasted, 50.5);

    // The page is stored as the drawer's painting.
    std::vector<MediaManager::Entry> paintings;
    ASSERT_TRUE(run.FramesUntil(
        [&] {
            paintings.clear();
            for (const MediaManager::Entry& entry : Paintings())
                if (entry->amoebaGUIDs == std::vector<engine::Guid>{artist->guid}) paintings.push_back(entry);
            return !paintings.empty();
        },
        60 * 5));
    EXPECT_TRUE(PaintingWritten(run, paintings[0]->GetFullPath()));
}

}  // namespace
