// The daily event scheduler over a real enclosure, on the engine's manual device clock with a
// fixed seed and stepped real time.

#include "world/enclosure/enclosure_event_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "enclosure_scene_fixture.h"
#include "engine/core/templates.h"
#include "world/playground/coin_items.h"
#include "world/playground/flying_visitors.h"
#include "world/playground/playground_item_templates.h"

using engine::DateTime;
using engine::Guid;
using engine::TimeSpan;
using Hint = EnclosureEventManager::Hint;

namespace {

// The ship as the scheduler sees it: it counts its visits and keeps the parameters it was given.
class RecordingShip : public VisitingAlienShip {
public:
    AlienParameters parameters;
    int visitsStarted = 0;
    bool running = false;

    // A null pointer resets the parameters to their defaults, so values from an earlier visit
    // cannot linger and pass for new ones.
    void LoadParameters(const AlienParameters* parms) override {
        parameters = parms ? *parms : AlienParameters{};
    }
    // Nothing in these tests sets running back, so after its first visit a ship reports itself as
    // running until a new scheduler brings a new ship.
    void RestartAlien() override {
        ++visitsStarted;
        running = true;
        gameObject().SetActive(true);
    }
    bool IsRunning() const override { return running; }
};

// The ship must exist, as the pointer is dereferenced unchecked. The cast to a reference throws if
// the scheduler holds another kind of ship, so a wrong template registration shows at once.
RecordingShip& Ship(const EnclosureEventManager& events) {
    return dynamic_cast<RecordingShip&>(*events.alienShip.get());
}

class EventsTest : public EnclosureSceneTest {
protected:
    void SetUp() override {
        EnclosureSceneTest::SetUp();
        // Registered under the real ship's template name, so the scheduler makes the recording
        // ship without knowing the difference.
        engine::Templates::Register(VisitingAlienShip::TemplateName,
                                    [](engine::GameObject& ship) { ship.AddComponent<RecordingShip>(); });
        // The visitors are the wildlife's; plain flyers stand in for them here.
        for (const char* name : {FlyingVisitors::butterflyTemplate, FlyingVisitors::bloppoBirdTemplate,
                                 FlyingVisitors::hummingBirdTemplate})
            engine::Templates::Register(
                name, [](engine::GameObject& flyer) { flyer.AddComponent<FlyingPlaygroundItem>(); });
        CoinItems::RegisterTemplates();
        using PlaygroundItemTemplates::ItemLook;
        using PlaygroundItemTemplates::Shape;
        // The stray bird test puts up a nest and a feeder by these names, and a plain item is
        // enough to stand in the birds' way.
        for (const char* sku : {"item_birdnest", "item_hummingbirdfeeder"})
            PlaygroundItemTemplates::RegisterItem(
                sku, ItemLook{Shape::Circle, 6.0f, 6.0f, {}},
                [](engine::GameObject& o) -> PlaygroundItem& { return o.AddComponent<PlaygroundItem>(); });
    }

    // A new enclosure and a scheduler begun on it.
    EnclosureEventManager& Open() {
        // The enclosure has to exist before Visit, because BeginManager refuses to begin without
        // one.
        Enclosure& home = MakeScene(false);
        home.CreateInitialEnclosure("enclosure_basic", Guid());
        return Visit();
    }
    // A new playground visit to the same enclosure: the old scheduler goes, a new one begins.
    EnclosureEventManager& Visit() {
        // The event records live in the enclosure's metadata and not in the scheduler, so they
        // outlast this and the next scheduler picks them up. Pointers a test took from the old
        // scheduler's lists are dead from here on.
        if (events) engine::DestroyImmediate(*events);
        events = &EnclosureEventManager::Create(*root);
        // The callbacks read the fixture's fields when they are called, so a test can change
        // playMode, spheres or roomForItems in the middle of a visit. They are set before
        // BeginManager so that the scheduler has them from its first moment.
        events->playground.isInPlaygroundMode = [this] { return playMode; };
        events->playground.mostAmoebaSpheres = [this] { return spheres; };
        events->playground.showHintWhenReady = [this](Hint hint) { hints.push_back(hint); };
        events->playground.addAndPlaceNewItem = [this](const std::string& sku,
                                                       bool& placed) -> PlaygroundItemContainer* {
            placedSkus.push_back(sku);
            // Lack of room is only reported through the flag: the item is made and returned all
            // the same, so a caller can get a valid container with placed set to false.
            placed = roomForItems;
            engine::GameObject* made = engine::Templates::Instantiate(sku, &enclosure->transform());
            // An sku without a template, or a template without a container component, gives null.
            return made ? made->GetComponent<PlaygroundItemContainer>() : nullptr;
        };
        events->BeginManager();
        return *events;
    }
    // A later visit, `days` calendar days on, in the morning.
    EnclosureEventManager& VisitDaysLater(int days) {
        // The clock moves before the new scheduler begins, so that it starts on the new date.
        // Whole days leave the time of day as it was.
        game.AdvanceDeviceClock(TimeSpan::FromDays(days));
        return Visit();
    }
    // Runs the game in frames of a quarter second, so Play(200) is 800 frames.
    void Play(double seconds) { game.Advance(seconds, 0.25f); }

    // Zero stands both for an event without a record and for a record that has no occurrences yet.
    int Occurrences(const std::string& id) {
        const EnclosureEvent* record = events->GetEnclosureEvent(id);
        return record ? record->numOccurences : 0;
    }
    // Finds an event that is still waiting. Null means it was not scheduled or has already been
    // triggered. The pointer leads into the scheduler's own list, so use it before the next frame
    // or visit changes that list.
    const EnclosureEventManager::UpcomingEvent* Upcoming(const std::string& id) {
        for (const auto& group : events->groupInfo)
            for (const auto& entry : group->upcomingEvents)
                if (entry.info->eventId == id) return &entry;
        return nullptr;
    }
    // Seconds from scheduling to the appear time.
    double Delay(const std::string& id) {
        // An event that is not waiting gives -1, which fails the lower bound in the tests instead
        // of slipping through as a very short delay.
        const auto* entry = Upcoming(id);
        return entry ? (entry->appearTime - entry->prepareTime).TotalSeconds() : -1.0;
    }
    int CountPlaced(const std::string& sku) const {
        return int(std::count(placedSkus.begin(), placedSkus.end(), sku));
    }
    // Hints pile up over several visits, so a test that asks about one visit clears the list
    // first.
    bool Hinted(Hint hint) const { return std::find(hints.begin(), hints.end(), hint) != hints.end(); }

    EnclosureEventManager* events = nullptr;
    bool playMode = true;
    bool roomForItems = true;
    // Three spheres are below the seven that the buymoreamoebas event needs, so it stays out of
    // tests that do not raise this.
    int spheres = 3;
    std::vector<Hint> hints;
    std::vector<std::string> placedSkus;
};

TEST_F(EventsTest, FirstDaySchedulesTheAlienLateTheBirdsApartAndThreeSpecials) {
    EnclosureEventManager& day = Open();
    // The delays are read after one frame, once the scheduler's update has filled the lists.
    game.Step();
    EXPECT_EQ(day.currentUniqueDay(), 0);
    ASSERT_NE(day.GetEnclosureEvent("uniqueday"), nullptr);
    EXPECT_GE(Delay("alien"), 150.0);
    EXPECT_LE(Delay("alien"), 180.0);
    EXPECT_EQ(Upcoming("dailygift"), nullptr);
    EXPECT_EQ(Upcoming("buymoreamoebas"), nullptr);
    // The uniqueday event exists as a record that counts days of play; it is not something that
    // waits to appear.
    EXPECT_EQ(Upcoming("uniqueday"), nullptr);

    // Which bird is drawn first is left to the seed, so the earlier of the two is held to the 150
    // to 180 second window and the other only to the gap. The small tolerance absorbs rounding in
    // the time differences.
    const double bloppo = Delay("bloppobird"), humming = Delay("hummingbird");
    EXPECT_GE(std::min(bloppo, humming), 150.0);
    EXPECT_LE(std::min(bloppo, humming), 180.0);
    EXPECT_GE(std::abs(bloppo - humming), 60.0 - 0.001);

    std::vector<double> specials;
    for (const char* id : {"butterfly", "habibasnail", "minisnail", "zorks"}) specials.push_back(Delay(id));
    std::sort(specials.begin(), specials.end());
    EXPECT_GE(specials.front(), 60.0);
    EXPECT_LE(specials.front(), 90.0);
    // The four delays are sorted, so comparing neighbours is enough to prove the gap between any
    // two of them.
    for (size_t i = 1; i < specials.size(); ++i) EXPECT_GE(specials[i] - specials[i - 1], 60.0 - 0.001);

    // Four specials are waiting but three come in this time, and one of the two birds. The sums
    // leave open which ones, since that depends on the draw.
    Play(400);
    EXPECT_EQ(Occurrences("alien"), 1);
    EXPECT_EQ(Occurrences("bloppobird") + Occurrences("hummingbird"), 1);
    EXPECT_EQ(Occurrences("butterfly") + Occurrences("habibasnail") + Occurrences("minisnail") +
                  Occurrences("zorks"),
              3);
    EXPECT_EQ(Occurrences("dailygift"), 0);
    ASSERT_NE(day.alienShip.get(), nullptr);
    EXPECT_EQ(Ship(day).visitsStarted, 1);
}

TEST_F(EventsTest, BuyMoreAmoebasNeedsSevenSpheresWhenScheduledAndWhenTriggered) {
    struct Case {
        int spheresAtScheduling;
        int spheresAtTrigger;
        bool comes;
    };
    // The number of spheres counts twice. With 6 then 7 the event is not scheduled, and the later
    // seventh sphere does not bring it back; with 7 then 6 it is scheduled but held back when due;
    // only 7 and 7 lets it come.
    for (const Case& c : {Case{6, 7, false}, Case{7, 7, true}, Case{7, 6, false}}) {
        SCOPED_TRACE(c.spheresAtScheduling);
        spheres = c.spheresAtScheduling;
        hints.clear();
        Open();
        game.Step();
        if (c.spheresAtScheduling >= 7) {
            EXPECT_NEAR(Delay("buymoreamoebas"), 5.0, 0.001);
        }
        spheres = c.spheresAtTrigger;
        // The event is due after 5 seconds and due events are looked for every 5 seconds, so 11
        // seconds leave room for a second look.
        Play(11);
        EXPECT_EQ(Occurrences("buymoreamoebas"), c.comes ? 1 : 0);
        EXPECT_EQ(Hinted(Hint::BuyMoreAmoebas), c.comes);
        engine::DestroyImmediate(*root);
        root = nullptr;
        // The scheduler went with the root, so its pointer is cleared too; otherwise Visit in the
        // next round would destroy it a second time.
        events = nullptr;
    }
}

TEST_F(EventsTest, SecondDayPlacesTheGiftAtOnceAndTheAlienComesOnlyAfterTwoDays) {
    Open();
    game.Step();
    // The alien comes at 180 seconds at the latest and the next check follows within 5, so 200
    // seconds are enough.
    Play(200);
    ASSERT_EQ(Occurrences("alien"), 1);
    hints.clear();

    EnclosureEventManager& second = VisitDaysLater(1);
    game.Step();
    EXPECT_EQ(second.currentUniqueDay(), 1);
    // The alien came on day 0, so it rests on day 1 and is scheduled again on day 2, now with a
    // short delay.
    EXPECT_EQ(Upcoming("alien"), nullptr);
    // The gift is triggered in the very frame that schedules it, so it already counts as an
    // occurrence after a single step.
    EXPECT_EQ(Occurrences("dailygift"), 1);
    EXPECT_EQ(CountPlaced("item_gift"), 1);
    EXPECT_TRUE(Hinted(Hint::GiftBox));

    EnclosureEventManager& third = VisitDaysLater(1);
    game.Step();
    EXPECT_EQ(third.currentUniqueDay(), 2);
    EXPECT_GE(Delay("alien"), 10.0);
    EXPECT_LE(Delay("alien"), 20.0);
}

TEST_F(EventsTest, TheGiftComesAtOnceEverySecondUniqueDayFromDayOneWithoutEnd) {
    Open();
    game.Step();
    EXPECT_EQ(Occurrences("dailygift"), 0);
    int expected = 0;
    for (int day = 1; day <= 7; ++day) {
        VisitDaysLater(1);
        game.Step();
        ASSERT_EQ(events->currentUniqueDay(), day);
        // Gifts fall on unique days 1, 3, 5 and 7, so the count ends at four, with no upper limit
        // reached.
        if (day % 2 == 1) ++expected;
        EXPECT_EQ(Occurrences("dailygift"), expected) << "unique day " << day;
        EXPECT_EQ(CountPlaced("item_gift"), expected) << "unique day " << day;
        EXPECT_EQ(Upcoming("dailygift"), nullptr) << "unique day " << day;
    }
}

TEST_F(EventsTest, AnAlienThatNeverCameComesSoonOnTheSecondDay) {
    Open();
    game.Step();
    // The first day ends after one frame, long before the alien's 150 seconds, so there is no
    // earlier visit to rest from and it gets the short delay a day sooner.
    VisitDaysLater(1);
    game.Step();
    EXPECT_GE(Delay("alien"), 10.0);
    EXPECT_LE(Delay("alien"), 20.0);
    Play(21);
    EXPECT_EQ(Occurrences("alien"), 1);
}

TEST_F(EventsTest, TheGiftHoldsItsOccurrenceNumberAndNoRoomAsksForTheHint) {
    Open();
    game.Step();
    // The gift is still made when there is no room. Only the hint differs: NoRoomForGift in place
    // of GiftBox.
    roomForItems = false;
    VisitDaysLater(1);
    game.Step();
    auto* gift = enclosure->GetComponentInChildren<GiftItem>(true);
    ASSERT_NE(gift, nullptr);
    // This is the first gift, so it carries the number 1, the same as the record's occurrence
    // count.
    EXPECT_EQ(gift->dailyGiftNumber, 1);
    EXPECT_TRUE(Hinted(Hint::NoRoomForGift));
    EXPECT_TRUE(gift->ScalingIn());
}

TEST_F(EventsTest, AButterflyThatCameReturnsSoonOnEveryVisit) {
    Open();
    game.Step();
    Play(200);
    // The first special to come may be another one; the butterfly comes within four slots.
    for (int visit = 0; visit < 3 && Occurrences("butterfly") == 0; ++visit) {
        VisitDaysLater(1);
        game.Step();
        Play(400);
    }
    ASSERT_GE(Occurrences("butterfly"), 1);
    for (int visit = 0; visit < 3; ++visit) {
        const int before = Occurrences("butterfly");
        // The clock is not moved, so this is another visit on the same day. Once the butterfly has
        // come, it no longer takes its turn among the specials but is due 1 to 5 seconds into a
        // visit.
        Visit();
        game.Step();
        EXPECT_GE(Delay("butterfly"), 1.0);
        EXPECT_LE(Delay("butterfly"), 5.0);
        Play(6);
        EXPECT_EQ(Occurrences("butterfly"), before + 1);
        ASSERT_NE(events->butterfly.get(), nullptr);
    }
}

TEST_F(EventsTest, UniqueDaysCountDaysOfPlayNotCalendarDays) {
    Open();
    game.Step();
    EXPECT_EQ(events->currentUniqueDay(), 0);
    VisitDaysLater(1);
    game.Step();
    EXPECT_EQ(events->currentUniqueDay(), 1);
    // A second visit on the same date does not raise the count.
    Visit();
    game.Step();
    EXPECT_EQ(events->currentUniqueDay(), 1);
    // Seven calendar days pass but only one more day of play begins, so the count goes from 1 to 2
    // and not to 8.
    VisitDaysLater(7);
    game.Step();
    EXPECT_EQ(events->currentUniqueDay(), 2);
    EXPECT_EQ(events->GetUniqueDay(), 2);
}

TEST_F(EventsTest, MidnightWhileOpenReschedulesAtTheFirstFrameInPlayMode) {
    // One minute before midnight, set before the scheduler begins so that it starts on the old
    // date. The 70 seconds below then end 10 seconds into the new day.
    game.deviceClock().Set(DateTime(2026, 3, 2, 23, 59, 0, 0, engine::DateTimeKind::Utc));
    Open();
    game.Step();
    ASSERT_EQ(events->currentUniqueDay(), 0);
    EXPECT_EQ(Upcoming("dailygift"), nullptr);
    playMode = false;
    Play(70);
    // The date has changed, but outside play mode the scheduler keeps the old day; the first frame
    // back in play mode both counts the new day and gives its gift.
    EXPECT_EQ(events->currentUniqueDay(), 0);
    playMode = true;
    game.Step();
    EXPECT_EQ(events->currentUniqueDay(), 1);
    EXPECT_EQ(Occurrences("dailygift"), 1);
}

TEST_F(EventsTest, StrayBirdsWaitWhileTheirNestOrFeederStandsAndComeLater) {
    Enclosure& home = MakeScene(false);
    home.CreateInitialEnclosure("enclosure_basic", Guid());
    // The nest and the feeder have to stand before the scheduler begins, which is why this test
    // builds its scene by hand instead of calling Open.
    PlaygroundItemContainer* nest = home.AddTransientPlaygroundItem("item_birdnest", {-40, 0, 0}, false);
    PlaygroundItemContainer* feeder =
        home.AddTransientPlaygroundItem("item_hummingbirdfeeder", {40, 0, 0}, false);
    ASSERT_TRUE(nest && feeder);
    Visit();
    game.Step();
    EXPECT_FALSE(events->IsPlaygroundGoodToTrigger("bloppobird"));
    EXPECT_FALSE(events->IsPlaygroundGoodToTrigger("hummingbird"));
    Play(400);
    EXPECT_EQ(Occurrences("bloppobird") + Occurrences("hummingbird"), 0);
    // A bird that is overdue but blocked keeps its place in the list, so it can still come later
    // in the same visit.
    ASSERT_NE(Upcoming("bloppobird"), nullptr);
    home.RemoveTransientPlaygroundItem(*nest, true);
    // Six seconds take in the next check. Only the nest is gone, so the feeder still holds back
    // the hummingbird.
    Play(6);
    EXPECT_EQ(Occurrences("bloppobird"), 1);
    EXPECT_EQ(Occurrences("hummingbird"), 0);
    EXPECT_TRUE(Hinted(Hint::StrayBloppoBird));
    ASSERT_NE(events->bloppoBird.get(), nullptr);
    EXPECT_TRUE(events->bloppoBird->gameObject().activeSelf());
}

TEST_F(EventsTest, SnailsAndZorksWaitForPlayModeAndComeOnceInTheEnclosuresLife) {
    Open();
    game.Step();
    playMode = false;
    Play(400);
    EXPECT_EQ(Occurrences("habibasnail") + Occurrences("minisnail") + Occurrences("zorks"), 0);
    // The butterfly does not wait for play mode, which shows that time and the checks went on
    // while the others were held.
    EXPECT_EQ(Occurrences("butterfly"), 1);
    playMode = true;
    Play(6);
    // Three specials may come in a day and the butterfly has used one, so two of the three waiting
    // ones follow and the last is left for the next day.
    EXPECT_EQ(Occurrences("habibasnail") + Occurrences("minisnail") + Occurrences("zorks"), 2);

    VisitDaysLater(1);
    game.Step();
    Play(400);
    for (const char* id : {"habibasnail", "minisnail", "zorks"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Occurrences(id), 1);
        EXPECT_TRUE(events->IsEventPermanentlyFinished(*events->GetEventInfo(id)));
    }
    EXPECT_EQ(CountPlaced("item_habibasnail"), 1);
    EXPECT_EQ(CountPlaced("item_snail"), 1);
    // One occurrence of the zorks event places three items, so items and occurrences are counted
    // apart.
    EXPECT_EQ(CountPlaced("item_zork"), 3);

    VisitDaysLater(1);
    game.Step();
    // A permanently finished event is not even scheduled any more.
    for (const char* id : {"habibasnail", "minisnail", "zorks"}) EXPECT_EQ(Upcoming(id), nullptr);
}

TEST_F(EventsTest, BuyMoreAmoebasComesAtMostTwiceThreeDaysApart) {
    spheres = 7;
    Open();
    std::vector<int> daysWithPrompt;
    for (int day = 0; day < 8; ++day) {
        if (day > 0) VisitDaysLater(1);
        const int before = Occurrences("buymoreamoebas");
        game.Step();
        Play(6);
        if (Occurrences("buymoreamoebas") > before) daysWithPrompt.push_back(events->currentUniqueDay());
    }
    // Days 0 to 7 are played. A gap of three days alone would allow day 6 as well, so its absence
    // shows the limit of two.
    EXPECT_EQ(daysWithPrompt, (std::vector<int>{0, 3}));
    EXPECT_EQ(Occurrences("buymoreamoebas"), 2);
}

TEST_F(EventsTest, EachAlienVisitAsksTheSettingsForItsVisitNumber) {
    AlienParameters first, second;
    first.awardCoinsAverage = first.awardCoinsMin = first.awardCoinsMax = 11;
    second.awardCoinsAverage = second.awardCoinsMin = second.awardCoinsMax = 22;
    first.isValid = second.isValid = true;
    Open();
    game.Step();
    // The settings arrive after the alien has been scheduled and still take effect, because they
    // are looked up when it comes. The visit number picks the key by position: visit 1 takes "one"
    // and visit 2 takes "two", while "zero" is never asked for here.
    manager->alienSettings = AlienSettings{};
    manager->alienSettings->settingsKeys = {"zero", "one", "two"};
    manager->alienSettings->settingsParameters = {{"one", first}, {"two", second}};
    Play(200);
    ASSERT_EQ(Occurrences("alien"), 1);
    EXPECT_EQ(Ship(*events).parameters.awardCoinsAverage, 11);
    VisitDaysLater(1);
    game.Step();
    // Two more days are needed, as the alien does not come on the day after a visit.
    VisitDaysLater(1);
    game.Step();
    // 25 seconds cover the longest delay of 20 and one interval of 5 between checks.
    Play(25);
    ASSERT_EQ(Occurrences("alien"), 2);
    EXPECT_EQ(Ship(*events).parameters.awardCoinsAverage, 22);
}

TEST_F(EventsTest, ATriggeredRecordIsDatedByItsAppearTimeAndSavedAtMedium) {
    Open();
    game.Step();
    // The time is copied now, because the entry leaves the waiting list once the alien has come.
    const DateTime appear = Upcoming("alien")->appearTime;
    uploads.entries.clear();
    Play(200);
    const EnclosureEvent* alien = events->GetEnclosureEvent("alien");
    ASSERT_NE(alien, nullptr);
    EXPECT_EQ(alien->eventDate, appear);
    EXPECT_EQ(alien->eventFirstDate, appear);
    EXPECT_EQ(alien->eventFirstUniqueDay, 0);
    // The check that triggers the event runs at or after the appear time, yet the record keeps the
    // planned time and not the moment of the check.
    EXPECT_LT(alien->eventDate, DateTime::Now());
    const UploadRequest* saved = LastUpload("enclosure.dat");
    ASSERT_NE(saved, nullptr);
    bool medium = false;
    // The whole list is searched, since a later save of the same file may have gone out with
    // another priority.
    for (const auto& e : uploads.entries)
        if (e.fileName == "enclosure.dat" && e.priority == UploadPriority::Medium) medium = true;
    EXPECT_TRUE(medium);

    // A later occurrence keeps the first date and day and moves the latest.
    VisitDaysLater(1);
    game.Step();
    VisitDaysLater(1);
    game.Step();
    Play(25);
    // Looked up afresh, as the pointer from before the new visits may no longer be good.
    alien = events->GetEnclosureEvent("alien");
    EXPECT_EQ(alien->numOccurences, 2);
    EXPECT_EQ(alien->eventFirstDate, appear);
    EXPECT_EQ(alien->eventFirstUniqueDay, 0);
    EXPECT_EQ(alien->eventUniqueDay, 2);
}

TEST_F(EventsTest, TriggersAreCheckedEveryFiveSecondsOfRealTimeInEveryMode) {
    Open();
    game.Step();
    Play(200);
    for (int visit = 0; visit < 3 && Occurrences("butterfly") == 0; ++visit) {
        VisitDaysLater(1);
        game.Step();
        Play(400);
    }
    ASSERT_GE(Occurrences("butterfly"), 1);
    Visit();
    game.Step();
    // The countdown to the next check has just been set to its full 5 seconds, so the two advances
    // below end at 4.8 and 5.1, on either side of it.
    EXPECT_FLOAT_EQ(events->updateRemain, 5.0f);
    const int before = Occurrences("butterfly");
    // Due within 1 to 5 s, it comes with the check at 5 s, not before, even in edit mode.
    playMode = false;
    game.Advance(4.8, 0.1f);
    EXPECT_EQ(Occurrences("butterfly"), before);
    game.Advance(0.3, 0.1f);
    EXPECT_EQ(Occurrences("butterfly"), before + 1);
}

TEST_F(EventsTest, AnEmptyVisitorTemplateListSkipsTheVisitorAndLogs) {
    Enclosure& home = MakeScene(false);
    home.CreateInitialEnclosure("enclosure_basic", Guid());
    // The list has to be emptied between Create and BeginManager, as that is when the visitors are
    // made; Visit would leave no chance for it.
    events = &EnclosureEventManager::Create(*root);
    events->butterflyPrefabs.clear();
    events->playground.isInPlaygroundMode = [] { return true; };
    events->BeginManager();
    EXPECT_EQ(events->butterfly.get(), nullptr);
    EXPECT_NE(events->alienShip.get(), nullptr);
    // The ship is made when the scheduler begins but stays inactive until its visit.
    EXPECT_FALSE(events->alienShip->gameObject().activeSelf());
    EXPECT_GE(CountLogs("No templates for the butterfly"), 1);
    // The debug call must cope with a butterfly that was never made.
    events->DebugShowButterflyImmediately();
    EXPECT_EQ(events->butterfly.get(), nullptr);
}

TEST_F(EventsTest, ACopyOfTheManagerHasItsOwnGroupsAndEventsAndTheSettings) {
    // Screens are made as copies of their templates: a manager that does not copy is lost.
    engine::GameObject& original = engine::GameObject::Create("Events");
    auto& source = original.AddComponent<EnclosureEventManager>();
    source.butterflyPrefabs = {FlyingVisitors::hummingBirdTemplate};
    // Nine differs from the usual seven, so a copy that fell back to the default would be noticed.
    source.numberOfSpheresForBuyMoreAmoebasTutorial = 9;
    engine::GameObject& copy = engine::Instantiate(original);
    auto* made = copy.GetComponent<EnclosureEventManager>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->butterflyPrefabs, source.butterflyPrefabs);
    EXPECT_EQ(made->numberOfSpheresForBuyMoreAmoebasTutorial, 9);
    ASSERT_EQ(made->groupInfo.size(), 3u);
    ASSERT_EQ(made->eventInfo.size(), 10u);
    for (const auto& info : made->eventInfo) {
        SCOPED_TRACE(info->eventId);
        // The back pointers must lead to the copy. If they still led to the source, the copy's
        // events would act on the wrong manager, or on a dead one once the source is destroyed.
        EXPECT_EQ(info->manager, made);
        ASSERT_NE(info->groupInfo, nullptr);
        EXPECT_EQ(info->groupInfo->manager, made);
    }
    EXPECT_FALSE(made->HasBegun());
}

TEST_F(EventsTest, RecordsOfUnknownEventsAreKeptAndIgnored) {
    Enclosure& home = MakeScene(false);
    home.CreateInitialEnclosure("enclosure_basic", Guid());
    EnclosureEvent stranger;
    stranger.eventID = "comet";
    stranger.numOccurences = 4;
    // The record is added before the scheduler begins, as if it had come with a saved enclosure.
    home.enclosureMetaData.Events().push_back(stranger);
    Visit();
    game.Step();
    Play(10);
    ASSERT_NE(events->GetEnclosureEvent("comet"), nullptr);
    EXPECT_EQ(events->GetEnclosureEvent("comet")->numOccurences, 4);
    // An id without a rule of its own is logged and counts as good to trigger, while its record
    // keeps its 4 occurrences.
    EXPECT_TRUE(events->IsPlaygroundGoodToTrigger("comet"));
    EXPECT_GE(CountLogs("Missing case statement for event comet"), 1);
}

}  // namespace

namespace {

TEST_F(EventsTest, NothingHappensBeforeTheManagerBeginsOrWithoutAnEnclosure) {
    MakeScene(false);
    events = &EnclosureEventManager::Create(*root);
    Play(10);
    EXPECT_FALSE(events->HasBegun());
    // Frames that run before the scheduler has begun must pass without even a log entry.
    EXPECT_EQ(CountLogs("No enclosure to keep the event"), 0);
    events->BeginManager();
    EXPECT_FALSE(events->HasBegun());
    EXPECT_TRUE(log.Contains("The daily events cannot begin without an enclosure"));
    enclosure->CreateInitialEnclosure("enclosure_basic", Guid());
    // A refused begin leaves the scheduler usable: the same object begins once there is an
    // enclosure.
    events->BeginManager();
    EXPECT_TRUE(events->HasBegun());
    game.Step();
    EXPECT_NE(events->GetEnclosureEvent("uniqueday"), nullptr);
}

}  // namespace
