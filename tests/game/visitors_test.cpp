// The playground's other visitors in the running game (tools/input_scripts/visitors.txt): the
// enclosure's first day, on a data folder whose scheduler records say the butterfly, the stray
// bird and Zuze's ship have visited before (so each comes again after its shorter repeat delay,
// without the first visit's hint). Past their time on the game's clock they come together with the
// day's first stray hummingbird: the butterfly flutters over the enclosure, the stray bird flies
// in from the border and the hummingbird hovers about, while the ship wanders overhead blinking its
// rim lights and trailing its two tentacle pairs. The player's tap on the butterfly sends an
// amoeba after it.
//
// Where the visitors fly follows the seeded run, so the tap is aimed at where the butterfly is in
// the scene, and every wait is on the game's clock.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "activities/economy/store/store_items_list.h"
#include "activities/economy/store/store_screen.h"
#include "activities/toys/wildlife/alien_ship_item.h"
#include "activities/toys/wildlife/alien_ship_parts.h"
#include "activities/toys/wildlife/butterfly_item.h"
#include "activities/toys/wildlife/general_bird_head.h"
#include "activities/toys/wildlife/general_bird_item.h"
#include "activities/toys/wildlife/hummingbird_feeder_item.h"
#include "activities/toys/wildlife/hummingbird_item.h"
#include "aim_at_items.h"
#include "base/records/enclosure_meta_data.h"
#include "base/shell/screens/dialog_box.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/storage_links.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "game_run/store_rows.h"
#include "ledger.h"
#include "online_play.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/care/bird_nest_item.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/item_behaviors.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;

std::string Tap(const std::string& at, int after) {
    return "down 0 " + at + "\nwait 3\nup 0\nwait " + std::to_string(after) + "\n";
}

TutorialPopupPanel* ShownPanel() {
    AmoebaPlayground* playground = PlaygroundInFront();
    return playground ? playground->currentTutorialPanel.get() : nullptr;
}

// The shown hint's "Hide" button tapped, for each hint that comes within `frames`.
void HideHints(GameRun& run, int frames) {
    for (int hint = 0; hint < 6; ++hint) {
        if (!run.FramesUntil([] { return ShownPanel() != nullptr; }, frames)) return;
        run.Frames(60);  // the popup settles in place
        TutorialPopupPanel* panel = ShownPanel();
        if (!panel) continue;
        std::string hide;
        for (engine::ui::Button* button :
             panel->gameObject().GetComponentsInChildren<engine::ui::Button>(false))
            if (DialogBox::LabelOf(button) == "Hide") {
                const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(
                    engine::ui::RectTransform::Of(button->gameObject()));
                hide = Tap(game_run::ScriptPixel(box.x + box.width / 2, box.y + box.height / 2), 40);
            }
        if (hide.empty()) return;
        ASSERT_TRUE(run.Play(hide));
    }
}

// The player of the run just quit, for writing its folder between two starts.
class QuitPlayer final : public AccountLink {
public:
    QuitPlayer(std::string id, LoginType type) : id_(std::move(id)), type_(type) {}
    std::string CurrentUserId() const override { return id_; }
    LoginType CurrentLoginType() const override { return type_; }

private:
    std::string id_;
    LoginType type_;
};

// The scheduler's record of an earlier visit: the event happened once, the day before the
// enclosure's first.
EnclosureEvent EarlierVisit(const std::string& id, engine::DateTime when) {
    EnclosureEvent event;
    event.eventID = id;
    event.eventFirstDate = when;
    event.eventDate = when;
    event.eventFirstUniqueDay = -2;
    event.eventUniqueDay = -2;
    event.numOccurences = 1;
    return event;
}

template <class T>
std::vector<T*> AllActive() {
    std::vector<T*> found;
    for (T* item : engine::GameObject::FindObjectsOfType<T>(false))
        if (item->gameObject().activeInHierarchy()) found.push_back(item);
    return found;
}

engine::Vector3 Seen(const engine::Component& thing) {
    return engine::Camera::main()->WorldToViewportPoint(thing.transform().position());
}

// Over the open middle of the view, clear of the side panels and the hints.
bool InOpenView(const engine::Component& thing) {
    const engine::Vector3 seen = Seen(thing);
    return seen.x > 0.2f && seen.x < 0.8f && seen.y > 0.15f && seen.y < 0.7f;
}

bool InView(const engine::Component& thing) {
    const engine::Vector3 seen = Seen(thing);
    return seen.x > 0.02f && seen.x < 0.98f && seen.y > 0.02f && seen.y < 0.98f;
}

GeneralBirdItem* StrayBird() {
    for (GeneralBirdItem* bird : AllActive<GeneralBirdItem>())
        if (!bird->birdNest.get()) return bird;
    return nullptr;
}

AlienShipItem* Ship() {
    for (AlienShipItem* ship : engine::GameObject::FindObjectsOfType<AlienShipItem>(true)) return ship;
    return nullptr;
}

int Chasing(const FlyingPlaygroundItem& item) {
    int chasing = 0;
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        if (auto* chase = amoeba->behaviorManager()->GetActiveBehavior<ChaseFlyingBehavior>())
            chasing += chase->IsChasingItem(&item);
    return chasing;
}

TEST(Visitors, TheButterflyTheStrayBirdsAndTheShipWithItsLightsAndTentaclesComeTogether) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    AmoebaPlayground* first = PlaygroundInFront();
    ASSERT_NE(first, nullptr);
    const engine::Guid enclosure = first->enclosureGUID;
    ASSERT_NE(AmoebaFile::Account(), nullptr);
    QuitPlayer player(AmoebaFile::Account()->CurrentUserId(), AmoebaFile::Account()->CurrentLoginType());
    run.Quit();
    // The butterfly, the stray bird and the ship visited before the enclosure's first day.
    {
        std::optional<EnclosureMetaData> record =
            AmoebaFile::LoadEnclosureMetaData<EnclosureMetaData>(enclosure);
        ASSERT_TRUE(record.has_value());
        const engine::DateTime before = run.Now().AddDays(-2);
        for (const char* id : {"butterfly", "bloppobird", "alien"})
            record->Events().push_back(EarlierVisit(id, before));
        AmoebaFile::SetAccountLink(&player);
        AmoebaFile::SetSavesStayOnDevice(true);
        const bool saved = AmoebaFile::SaveEnclosureMetaData(*record, false, UploadPriority::Low);
        AmoebaFile::FlushPendingSaves();
        AmoebaFile::SetSavesStayOnDevice(false);
        AmoebaFile::SetAccountLink(nullptr);
        ASSERT_TRUE(saved);
    }
    run.Start();

    // The home screen's row into the playground; nobody visits yet.
    game_run::ScriptSteps script("visitors.txt", "# The home screen");
    ASSERT_TRUE(script.PlayStep(run));
    ASSERT_TRUE(run.FramesUntil(InPlay, 1200)) << online_play::Stack();
    AlienShipItem* ship = Ship();
    ASSERT_NE(ship, nullptr) << "the scheduler makes the ship when the playground opens";
    EXPECT_FALSE(ship->IsRunning());
    EXPECT_EQ(StrayBird(), nullptr);

    // Past the visitors' time on the clock they come together, the ship with its banner.
    ASSERT_TRUE(script.PlayStep(run));
    ASSERT_TRUE(run.FramesUntil([&] { return ship->IsRunning(); }, 900));
    HideHints(run, 120);
    ButterflyItem* butterfly = nullptr;
    GeneralBirdItem* stray = nullptr;
    HummingBirdItem* hummingbird = nullptr;
    ASSERT_TRUE(run.FramesUntil(
        [&] {
            const std::vector<ButterflyItem*> butterflies = AllActive<ButterflyItem>();
            const std::vector<HummingBirdItem*> hummingbirds = AllActive<HummingBirdItem>();
            butterfly = butterflies.empty() ? nullptr : butterflies.front();
            hummingbird = hummingbirds.empty() ? nullptr : hummingbirds.front();
            stray = StrayBird();
            return butterfly && stray && hummingbird && !stray->IsHidden() && hummingbird->IsShown() &&
                   InOpenView(*butterfly) && InView(*stray) && InView(*hummingbird) && InOpenView(*ship);
        },
        30 * 60))
        << (butterfly ? "" : "no butterfly; ") << (stray ? "" : "no stray bird; ")
        << (hummingbird ? "" : "no hummingbird; ");
    EXPECT_FALSE(ship->IsLeaving());
    EXPECT_EQ(hummingbird->UsingFeeder(), nullptr) << "a stray, with no feeder about";
    // The ship blinks its lights and trails its tentacles, each pair drawn as one line of 10 points.
    int flashing = 0;
    for (AlienShipLight* light : ship->gameObject().GetComponentsInChildren<AlienShipLight>(false))
        flashing += !(light->GetComponent<engine::SpriteRenderer>()->color == light->OriginalColor());
    int lines = 0;
    for (AlienTentacle* tentacle : ship->gameObject().GetComponentsInChildren<AlienTentacle>(false))
        if (auto* line = tentacle->GetComponent<engine::LineRenderer>()) lines += line->positionCount() == 10;
    EXPECT_GE(flashing, 1);
    EXPECT_EQ(lines, 2);
    ASSERT_TRUE(run.Play("shot visitors_together.png\n"));

    // The player's tap on the butterfly sends an amoeba after it; one that flutters off under the
    // finger is tapped again where it is.
    for (int tap = 0; tap < 4 && Chasing(*butterfly) == 0; ++tap) {
        ASSERT_TRUE(run.Play(Tap(game_run::ScriptPoint(butterfly->transform().position()), 30)));
        run.FramesUntil([&] { return Chasing(*butterfly) >= 1; }, 30);
    }
    EXPECT_GE(Chasing(*butterfly), 1) << game_run::Doings();
    game_run::KeepPictures(run, "visitors");
}

template <class T>
T* PlacedInFront() {
    AmoebaPlayground* playground = PlaygroundInFront();
    Enclosure* enclosure = playground ? playground->GetEnclosure() : nullptr;
    if (!enclosure) return nullptr;
    for (T* item : enclosure->GetItemsInEnclosure<T>())
        if (item->IsInPlaygroundMode() && item->gameObject().activeInHierarchy()) return item;
    return nullptr;
}

// Whether the feeder holds one of its feeding places for `bird`.
bool AtAPlace(const HummingBirdFeederItem& feeder, const HummingBirdItem& bird) {
    for (const auto& place : feeder.Places())
        if (place.bird.get() == &bird) return true;
    return false;
}

// The first pond played, then a start with the nest's and the feeder's prices on the account;
// both bought in the store as visitors.txt buys them, each row tapped where it stands,
// and back in the playground with the hints of the bought items hidden.
void BuyTheNestAndTheFeeder(GameRun& run) {
    ASSERT_TRUE(game_run::StartAfterFirstPondWithCoins(run, 450));
    game_run::ScriptSteps script("visitors.txt", "# The home screen");
    ASSERT_TRUE(script.PlayStep(run));
    ASSERT_TRUE(run.FramesUntil(InPlay, 1200)) << online_play::Stack();
    ASSERT_TRUE(script.SkipTo("# The playground: its store button"));
    ASSERT_TRUE(script.PlayStep(run));
    ASSERT_TRUE(run.FramesUntil([] { return game_run::FilledStoreList() != nullptr; }, 900))
        << online_play::Stack();
    ASSERT_TRUE(script.PlayStep(run));  // the rows dragged down to the nests
    for (const char* name : {"Bird Nest", "Hummingbird Feeder"}) {
        ASSERT_TRUE(script.BuyAtRows(run, {name}));
        ASSERT_EQ(game_run::FilledStoreList()->detailTitleText->text(), name);
        ASSERT_TRUE(script.PlayStep(run)) << name;  // buy, yes, OK
    }
    ASSERT_TRUE(script.PlayStep(run));  // back to the playground
    ASSERT_TRUE(run.FramesUntil(InPlay, 600)) << online_play::Stack();
    game_run::CloseShownHints(run);
    AmoebaPlayground* playground = PlaygroundInFront();
    ASSERT_NE(playground, nullptr);
    EXPECT_EQ(playground->GetEnclosure()->CountItemsInEnclosure("item_birdnest"), 1);
    EXPECT_EQ(playground->GetEnclosure()->CountItemsInEnclosure("item_hummingbirdfeeder"), 1);
    EXPECT_EQ(game_run::Ledger(run.dataFolder()).Column("SELECT sku FROM purchases"),
              (std::vector<std::string>{"item_birdnest", "item_hummingbirdfeeder"}));
}

TEST(Visitors, AFeederBoughtInTheStoreBringsItsHummingbirdsToFeed) {
    GameRun run;
    ASSERT_NO_FATAL_FAILURE(BuyTheNestAndTheFeeder(run));
    HummingBirdFeederItem* feeder = PlacedInFront<HummingBirdFeederItem>();
    ASSERT_NE(feeder, nullptr) << "the feeder stands in the playground";
    ASSERT_EQ(feeder->Birds().size(), 2u) << "two birds of its own";
    // They come 5 to 10 seconds after the feeder, fly to it and drink at a feeding place: the
    // body within 25 units of the flower's centre.
    HummingBirdItem* feeding = nullptr;
    auto someoneDrinks = [&] {
        feeding = nullptr;
        for (HummingBirdItem* bird : AllActive<HummingBirdItem>())
            if (bird->IsShown() && bird->UsingFeeder() == feeder && AtAPlace(*feeder, *bird) &&
                (bird->CurrentState() == HummingBirdItem::BirdState::Feed ||
                 bird->CurrentState() == HummingBirdItem::BirdState::HoverWhileFeeding) &&
                glm::distance(engine::Vector2(bird->transform().position()),
                              engine::Vector2(feeder->GetFeedingCenterPosition())) < 25.0f)
                feeding = bird;
        return feeding != nullptr;
    };
    ASSERT_TRUE(run.FramesUntil(someoneDrinks, 90 * 60));
    EXPECT_TRUE(InView(*feeding));
    // The picture, with the hints that came meanwhile hidden, while a bird drinks.
    game_run::CloseShownHints(run);
    ASSERT_TRUE(run.FramesUntil(someoneDrinks, 90 * 60));
    ASSERT_TRUE(run.Play("shot visitors_nest_feeder.png\n"));
    game_run::KeepPictures(run, "visitors");
}

TEST(Visitors, ABirdNestBoughtInTheStoreBringsItsBirdHome) {
    GameRun run;
    ASSERT_NO_FATAL_FAILURE(BuyTheNestAndTheFeeder(run));
    BirdNestItem* nest = PlacedInFront<BirdNestItem>();
    ASSERT_NE(nest, nullptr) << "the nest stands in the playground";
    // Its bird flies in from the border and, in a few seconds, lands on the nest.
    GeneralBirdItem* bird = nullptr;
    ASSERT_TRUE(run.FramesUntil(
        [&] {
            bird = dynamic_cast<GeneralBirdItem*>(nest->Bird());
            return bird && !bird->IsHidden() && InView(*bird);
        },
        30 * 60));
    EXPECT_EQ(bird->birdNest.get(), nest);
    EXPECT_EQ(StrayBird(), nullptr);
    ASSERT_TRUE(run.FramesUntil(
        [&] { return bird->CurrentState() == GeneralBirdItem::BirdState::SittingOnNest; }, 120 * 60))
        << int(bird->CurrentState());
    EXPECT_LT(glm::distance(engine::Vector2(bird->transform().position()),
                            engine::Vector2(nest->transform().position())),
              nest->Radius() + 5);
}

}  // namespace
