// The enclosure's daily events in the real game: the first pond's day is the enclosure's unique
// day 0 and brings no gift; a visit on the next calendar day is unique day 1 and brings the daily
// gift box at once, placed in view, told of in its hint, and kept with the scheduler's records in
// the enclosure's file; the next box comes two play days later, not at every visit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "aim_at_items.h"
#include "base/records/alien_settings.h"
#include "base/records/enclosure_meta_data.h"
#include "base/storage/amoeba_file.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "startup/launch_payload.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_event_manager.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/enclosure/enclosure_manager.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/coin_items.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;

const std::string firstPond = game_run::InputScriptPath("first_pond.txt");

EnclosureEventManager* Events() {
    AmoebaPlayground* playground = PlaygroundInFront();
    return playground ? playground->GetComponentInChildren<EnclosureEventManager>(true) : nullptr;
}

std::vector<GiftItem*> Gifts() {
    AmoebaPlayground* playground = PlaygroundInFront();
    Enclosure* enclosure = playground ? playground->GetEnclosure() : nullptr;
    return enclosure ? enclosure->GetItemsInEnclosure<GiftItem>() : std::vector<GiftItem*>{};
}

// The enclosure's record as the file holds it (read after the game has quit).
std::optional<EnclosureMetaData> SavedRecord(const engine::Guid& enclosure) {
    return AmoebaFile::LoadEnclosureMetaData<EnclosureMetaData>(enclosure);
}

const EnclosureEvent* SavedEvent(const EnclosureMetaData& record, const std::string& id) {
    if (!record.enclosureEvents) return nullptr;
    for (const EnclosureEvent& event : *record.enclosureEvents)
        if (event.eventID == id) return &event;
    return nullptr;
}

std::string ShownHint() {
    AmoebaPlayground* playground = PlaygroundInFront();
    TutorialPopupPanel* panel = playground ? playground->currentTutorialPanel.get() : nullptr;
    return panel ? panel->tutorialEntry : std::string();
}

TEST(DailyEvents, TheNextDaysVisitIsUniqueDayOneAndBringsTheDailyGiftInView) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFile(firstPond));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    EnclosureEventManager* events = Events();
    ASSERT_NE(events, nullptr);
    ASSERT_TRUE(events->HasBegun()) << "the scheduler finds its enclosure in the playground";
    EXPECT_EQ(events->currentUniqueDay(), 0);
    run.Frames(60);
    EXPECT_TRUE(Gifts().empty()) << "no daily gift on an enclosure's first day";
    const engine::Guid enclosureGUID = PlaygroundInFront()->enclosureGUID;
    run.Quit();
    {
        const std::optional<EnclosureMetaData> saved = SavedRecord(enclosureGUID);
        ASSERT_TRUE(saved.has_value());
        const EnclosureEvent* day = SavedEvent(*saved, "uniqueday");
        ASSERT_NE(day, nullptr) << "the first day is counted in the file";
        EXPECT_EQ(day->eventUniqueDay, 0);
        EXPECT_EQ(SavedEvent(*saved, "dailygift"), nullptr);
    }

    // The next day the reminder opens the enclosure.
    engine::DateTime::ShiftDeviceClock(engine::TimeSpan::FromDays(1));
    run.Start(LaunchPayload::MakeEnclosurePayload(enclosureGUID));
    ASSERT_TRUE(run.FramesUntil(InPlay, 900));
    run.Frames(2);
    events = Events();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->currentUniqueDay(), 1);
    const std::vector<GiftItem*> gifts = Gifts();
    ASSERT_EQ(gifts.size(), 1u) << "the daily gift comes at once on the second day";
    GiftItem& gift = *gifts.front();
    EXPECT_TRUE(gift.gameObject().activeInHierarchy());
    EXPECT_EQ(gift.dailyGiftNumber, 1);
    // Inside the walls, and in the camera's view.
    const engine::Vector3 at = gift.transform().position();
    EnclosureMaker* walls = PlaygroundInFront()->GetEnclosureMaker();
    ASSERT_NE(walls, nullptr);
    EXPECT_GE(at.x, walls->GetMinimumInnerBoundary().x);
    EXPECT_LE(at.x, walls->GetMaximumInnerBoundary().x);
    EXPECT_GE(at.y, walls->GetMinimumInnerBoundary().y);
    EXPECT_LE(at.y, walls->GetMaximumInnerBoundary().y);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const engine::Vector3 seen = camera->WorldToViewportPoint(at);
    EXPECT_GT(seen.x, 0.0f);
    EXPECT_LT(seen.x, 1.0f);
    EXPECT_GT(seen.y, 0.0f);
    EXPECT_LT(seen.y, 1.0f);
    // The first gift box is told of in a hint, once the five seconds after start-up are over.
    EXPECT_TRUE(run.FramesUntil([] { return ShownHint() == "PlaygroundGiftBox"; }, 8 * 60)) << ShownHint();
    run.Quit();

    const std::optional<EnclosureMetaData> saved = SavedRecord(enclosureGUID);
    ASSERT_TRUE(saved.has_value());
    const EnclosureEvent* day = SavedEvent(*saved, "uniqueday");
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->eventUniqueDay, 1);
    EXPECT_EQ(day->eventFirstUniqueDay, 0);
    const EnclosureEvent* giftEvent = SavedEvent(*saved, "dailygift");
    ASSERT_NE(giftEvent, nullptr) << "the scheduler's record of the gift is in the file";
    EXPECT_EQ(giftEvent->numOccurences, 1);
    EXPECT_EQ(giftEvent->eventFirstUniqueDay, 1);
    EXPECT_EQ(giftEvent->eventUniqueDay, 1);
    int giftsSaved = 0;
    for (const EnclosureItem& item : saved->items)
        if (item.itemSKU == "item_gift") ++giftsSaved;
    EXPECT_EQ(giftsSaved, 1) << "the gift box stands in the saved enclosure";
}

TEST(DailyEvents, TheFirstPondGetsTheDailyAliensSettingsFromTheBackendAndKeepsThem) {
    engine::LogCapture log;
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFile(firstPond));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    EnclosureManager* manager = EnclosureManager::Manager();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(run.FramesUntil([&] { return manager->hasRetrievedAlienSettings; }, 600));
    EXPECT_FALSE(log.Contains("Error retrieving alien bonus settings"));
    // Every visit, the first and those past the list, has the backend's awards.
    for (int visit : {1, 2, 9}) {
        const AlienParameters* parameters = manager->GetAlienParemeters(visit);
        ASSERT_NE(parameters, nullptr) << visit;
        EXPECT_TRUE(parameters->isValid);
        EXPECT_FLOAT_EQ(parameters->awardItemProbability, 0.02f);
        EXPECT_EQ(parameters->awardCoinsAverage, 250);
        EXPECT_EQ(parameters->awardCoinsMin, 100);
        EXPECT_EQ(parameters->awardCoinsMax, 500);
        EXPECT_FLOAT_EQ(parameters->awardCoinsStdDev, 100.0f);
        EXPECT_FLOAT_EQ(parameters->awardFoodProbability, 0.15f);
    }
    run.Quit();
    const std::optional<AlienSettings> cached = AmoebaFile::LoadAlienSettings<AlienSettings>();
    ASSERT_TRUE(cached.has_value()) << "the settings are cached on the device";
    EXPECT_EQ(cached->settingsKeys, std::vector<std::string>{"visit"});
    EXPECT_TRUE(EnclosureManager::IsHashValid(*cached));
}

// A gift box the player leaves unopened stays, and the next one comes two play days after it:
// visits on five calendar days, two each, find one box more on unique days 1, 3 and 5 only, each
// numbered by its occurrence and in view when it comes, and none more at the day's second visit.
TEST(DailyEvents, AGiftBoxComesEveryOtherPlayDayAndNotAgainAtTheDaysSecondVisit) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    const engine::Guid enclosureGUID = PlaygroundInFront()->enclosureGUID;
    run.Quit();
    struct Day {
        int uniqueDay;
        size_t boxes;
    };
    for (const Day& day : {Day{1, 1}, Day{2, 1}, Day{3, 2}, Day{4, 2}, Day{5, 3}}) {
        engine::DateTime::ShiftDeviceClock(engine::TimeSpan::FromDays(1));
        for (int visit = 1; visit <= 2; ++visit) {
            SCOPED_TRACE("unique day " + std::to_string(day.uniqueDay) + ", visit " + std::to_string(visit));
            run.Start(LaunchPayload::MakeEnclosurePayload(enclosureGUID));
            // On the third day the game asks for a rating first: the player declines.
            const auto asked = [] { return game_run::PixelOnText("No Thanks").has_value(); };
            ASSERT_TRUE(run.FramesUntil([&] { return InPlay() || asked(); }, 900));
            if (asked()) {
                const engine::Vector2 no = *game_run::PixelOnText("No Thanks");
                ASSERT_TRUE(
                    run.Play("down 0 " + game_run::ScriptPixel(no.x, no.y) + "\nwait 3\nup 0\nwait 3\n"));
                ASSERT_TRUE(run.FramesUntil(InPlay, 900));
            }
            run.Frames(2);
            ASSERT_NE(Events(), nullptr);
            EXPECT_EQ(Events()->currentUniqueDay(), day.uniqueDay);
            // The day's box comes at once; a minute more brings no other.
            run.Frames(60 * 60);
            const std::vector<GiftItem*> gifts = Gifts();
            ASSERT_EQ(gifts.size(), day.boxes);
            std::vector<int64_t> numbers;
            for (GiftItem* gift : gifts) numbers.push_back(gift->dailyGiftNumber);
            std::sort(numbers.begin(), numbers.end());
            for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], int64_t(i + 1));
            // The newest box shows once the player has hidden the hints that came with the visit.
            GiftItem* newest = nullptr;
            for (GiftItem* gift : gifts)
                if (gift->dailyGiftNumber == int64_t(day.boxes)) newest = gift;
            ASSERT_NE(newest, nullptr);
            for (int second = 0; second < 30 && !game_run::Seen(newest->gameObject()); ++second) {
                game_run::CloseShownHints(run);
                run.Frames(60);
            }
            EXPECT_TRUE(game_run::Seen(newest->gameObject()));
            run.Quit();
        }
    }
}

}  // namespace
