// The in-store display manager: its play-mode queries, the scan-code text, the store record with
// its weekly schedule and repairs, and the dialog that hides itself.

#include <gtest/gtest.h>

#include "activities/economy/display/brick_display_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine_test/headless_engine.h"

namespace {

using engine::DateTime;
using Display = BrickDisplayManager;
using Mode = BrickDisplayManager::Mode;
using Settings = BrickDisplayManager::DisplaySettings;
using Day = BrickDisplayManager::DisplayDaySettings;

// Gives times on one fixed Monday, so the tables below differ only in the time of day. Days are
// numbered from Sunday as 0, which makes this date day 1, the day the transition checks ask about.
DateTime At(int hour, int minute = 0, int second = 0) {
    return DateTime(2026, 3, 2, hour, minute, second);  // a Monday
}

// A record whose every day runs from `start` to `end`.
Settings Every(DateTime start, DateTime end, bool on = true) {
    Settings settings;
    // Id and hash are set, though empty, because Sanitize treats a record without a hash as
    // broken. Each day stands at the index equal to its number, which Sanitize also expects.
    settings.storeId = "";
    settings.storeHash = "";
    for (int day = 0; day < 7; ++day) settings.displayDaySettings.emplace_back(day, on, start, end);
    return settings;
}

TEST(DisplayQueries, TheDisplayStaysInPlayMode) {
    Display display;
    EXPECT_TRUE(display.IsInPlayMode());
    EXPECT_FALSE(display.IsInDisplayMode());
    EXPECT_FALSE(display.IsInValidatedDisplayMode());
    EXPECT_FALSE(display.IsStoreValidated());
    EXPECT_EQ(display.currentMode(), Mode::PlayMode);
}

TEST(DisplayQueries, TheScanCodeEscapesTheCodeAndMarksATypedOne) {
    Display display;
    display.scanCodeURL = "https://zindelo.example/s/";
    // The space becomes %20, and "&m=u" is added only when the second argument says that the code
    // was typed.
    EXPECT_EQ(display.GetScanCode("AB C", true), "https://zindelo.example/s/?c=AB%20C&m=u");
    EXPECT_EQ(display.GetScanCode("AB C", false), "https://zindelo.example/s/?c=AB%20C");
    // Letters, digits and the four marks - _ . ~ pass unchanged. Escaping works on bytes, so the
    // two-byte character at the end gives two escapes, in upper-case hex.
    EXPECT_EQ(Display::EscapeDataString("a-Z_0.9~&=?/+\xc3\xbc"), "a-Z_0.9~%26%3D%3F%2F%2B%C3%BC");
}

TEST(DisplaySchedule, TimeRangeTexts) {
    struct Case {
        DateTime start, end;
        bool on, singleLine;
        std::string text;
    };
    // Equal start and end mean off for the whole day. When the end lies before the start, the
    // range runs over midnight, and the text names the gap instead: 22 to 6 is off between 06:00
    // and 22:00. MaxValue as the end stands for the end of the day, written 24:00.
    const Case cases[] = {
        {At(8), At(21), true, true, "On between 08:00 & 21:00"},
        {At(8), At(21), true, false, "On between\n08:00\n21:00"},
        {At(8), At(21), false, true, "Off"},
        {At(8), At(8), true, true, "Off"},
        {At(22), At(6), true, true, "Off between 06:00 & 22:00"},
        {At(8, 30), DateTime::MaxValue(), true, true, "On between 08:30 & 24:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Day::TimeRangeString(c.start, c.end, c.on, c.singleLine), c.text) << c.text;
    EXPECT_EQ(Day(2, true, At(8), At(21)).DayOfWeekString(), "Tuesday");
    EXPECT_EQ(Day(0, true, At(8), At(21)).DayOfWeekString(), "Sunday");
}

TEST(DisplaySchedule, TheModeTheScheduleWants) {
    struct Case {
        DateTime start, end;
        bool on;
        DateTime now;
        Mode mode;
    };
    // The start belongs to the range and the end does not: with 8 to 21, 08:00:00 is already demo
    // and 21:00:00 already sleep. With 22 to 6 the same rule holds on both sides of midnight, so
    // 05:59 is demo and 06:00 sleep. A range of 8 to 8 is empty, even at 08:00 itself.
    const Case cases[] = {
        {At(8), At(21), true, At(7, 59, 59), Mode::SleepMode},
        {At(8), At(21), true, At(8), Mode::DemoMode},
        {At(8), At(21), true, At(20, 59), Mode::DemoMode},
        {At(8), At(21), true, At(21), Mode::SleepMode},
        {At(8), At(21), false, At(12), Mode::SleepMode},
        {At(8), At(8), true, At(8), Mode::SleepMode},
        {At(8), At(8), true, At(12), Mode::SleepMode},
        {At(22), At(6), true, At(0), Mode::DemoMode},
        {At(22), At(6), true, At(5, 59), Mode::DemoMode},
        {At(22), At(6), true, At(6), Mode::SleepMode},
        {At(22), At(6), true, At(21, 59), Mode::SleepMode},
        {At(22), At(6), true, At(22), Mode::DemoMode},
        {At(8), DateTime::MaxValue(), true, At(23, 59, 59), Mode::DemoMode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.Hour() << "-" << c.end.Hour() << " at " << c.now.Hour()
                                        << ":" << c.now.Minute());
        EXPECT_EQ(Every(c.start, c.end, c.on).DesiredCurrentMode(c.now), c.mode);
    }
    // MaxValue counts as the full 24 hours, 86400, one second more than the last time of a day.
    // The other value is 13 * 3600 + 45 * 60 + 10 = 49510.
    EXPECT_EQ(Settings::DaySeconds(DateTime::MaxValue()), 86400);
    EXPECT_EQ(Settings::DaySeconds(At(13, 45, 10)), 49510);
}

TEST(DisplaySchedule, TransitionsWithinADay) {
    // MaxValue is the answer when no such transition is left in the day, MinValue when it falls on
    // the midnight that opens the day.
    const DateTime none = DateTime::MaxValue();
    const DateTime midnight = DateTime::MinValue();
    const Settings day = Every(At(8), At(21));
    // The second argument is the time of day in seconds from which to look. From 0 the start at 8
    // is still ahead; from 9 * 3600 = 32400 it has passed.
    EXPECT_EQ(day.StartTimeTransitionOnDayOfWeek(1, 0), At(8));
    EXPECT_EQ(day.StartTimeTransitionOnDayOfWeek(1, 9 * 3600), none);
    // The day opens with the display off, so seen from 0 the end counts as midnight and not as
    // 21:00.
    EXPECT_EQ(day.EndTimeTransitionOnDayOfWeek(1, 0), midnight);
    EXPECT_EQ(day.EndTimeTransitionOnDayOfWeek(1, 9 * 3600), At(21));
    EXPECT_EQ(day.EndTimeTransitionOnDayOfWeek(1, 22 * 3600), none);
    const Settings night = Every(At(22), At(6));
    // The range of the evening before still runs at midnight, so the day opens with a start. From
    // 7:00 on, the next start is the one at 22:00.
    EXPECT_EQ(night.StartTimeTransitionOnDayOfWeek(1, 0), midnight);
    EXPECT_EQ(night.StartTimeTransitionOnDayOfWeek(1, 7 * 3600), At(22));
    EXPECT_EQ(night.EndTimeTransitionOnDayOfWeek(1, 3600), At(6));
    const Settings off = Every(At(8), At(21), false);
    EXPECT_EQ(off.StartTimeTransitionOnDayOfWeek(1, 0), none);
    // A day that is off has no start, but it ends at midnight whatever the day before left
    // running; one minute later nothing more is due.
    EXPECT_EQ(off.EndTimeTransitionOnDayOfWeek(1, 0), midnight);
    EXPECT_EQ(off.EndTimeTransitionOnDayOfWeek(1, 60), none);
}

TEST(DisplayRecord, SanitizeRepairsAndKeepsASoundRecord) {
    struct Case {
        const char* what;
        Settings settings;
        bool repaired;
    };
    Settings sound = Every(At(9), At(17));
    sound.storeId = "shop1";
    sound.storeHash = "h";
    Settings sixDays = sound;
    sixDays.displayDaySettings.pop_back();
    Settings misnumbered = sound;
    // Entry 3 now calls itself day 4: there are still seven entries, but position and number
    // disagree.
    misnumbered.displayDaySettings[3].dayOfWeek = 4;
    Settings noHash = sound;
    noHash.storeHash.reset();
    const Case cases[] = {{"sound", sound, false},
                          {"six days", sixDays, true},
                          {"misnumbered", misnumbered, true},
                          {"no hash", noHash, true},
                          {"new", Settings{}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so that the message of an earlier repair is not counted for
        // a later one.
        engine::LogCapture log;
        Settings settings = c.settings;
        settings.Sanitize();
        bool logged = false;
        for (const auto& entry : log.entries())
            logged |= entry.message == "Creating new display settings data";
        EXPECT_EQ(logged, c.repaired);
        ASSERT_EQ(settings.displayDaySettings.size(), 7u);
        // A repair replaces the whole record: even where only the hash was missing, "shop1" is
        // lost. The "?" would show an id that is not set at all, as opposed to an empty one.
        EXPECT_EQ(settings.storeId.value_or("?"), c.repaired ? "" : "shop1");
        for (int day = 0; day < 7; ++day) {
            const Day& entry = settings.displayDaySettings[size_t(day)];
            EXPECT_EQ(entry.dayOfWeek, day);
            if (c.repaired) {
                EXPECT_EQ(entry.TimeRangeString(true), "On between 08:00 & 21:00");
            }
        }
    }
}

TEST(DisplayRecord, ValidationDataAndItsRemoval) {
    Settings settings = Settings::LoadFromDisk();
    // Takes the store's fields as text. The country is not among them and stays empty, and "west"
    // is no number, so the longitude becomes 0 while the latitude is read as 39.78.
    settings.CopyValidationData({{"storeName", "Toy Shop"},
                                 {"streetAddress", "1 Main St"},
                                 {"city", "Springfield"},
                                 {"state", "IL"},
                                 {"zipCode", "62701"},
                                 {"latitude", "39.78"},
                                 {"longitude", "west"},
                                 {"storeHash", "abc"}});
    EXPECT_TRUE(settings.storeValidated);
    EXPECT_EQ(settings.storeName, "Toy Shop");
    EXPECT_EQ(settings.storeCountry, "");
    EXPECT_FLOAT_EQ(settings.storeLatitude, 39.78f);
    EXPECT_FLOAT_EQ(settings.storeLongitude, 0);
    EXPECT_EQ(settings.storeInfoString, "1 Main St, Springfield IL");
    settings.MakeNotValidated();
    EXPECT_FALSE(settings.storeValidated);
    EXPECT_EQ(settings.storeName, "");
    // The pattern "street, city state" filled with empty parts leaves the comma and two spaces.
    EXPECT_EQ(settings.storeInfoString, ",  ");
}

// The manager from its own template in a headless engine.
class DisplayManager : public ::testing::Test {
protected:
    void SetUp() override {
        auto& root = engine::GameObject::Create("BrickDisplayManager");
        Display::BuildTemplate(root);
        display = root.GetComponent<Display>();
        // One frame lets the components built from the template start before a test uses the
        // manager.
        game.Step();
    }
    engine_test::HeadlessEngine game;
    Display* display = nullptr;
};

TEST_F(DisplayManager, TheStoreIdKeepsItsValidationOnlyWhenUnchanged) {
    ASSERT_NE(display, nullptr);
    display->setStoreId(std::string("shop1"));
    display->setStoreValidated(true);
    display->displaySettings()->storeInfoString = "1 Main St, Springfield IL";
    EXPECT_EQ(display->storeInfoString(), "1 Main St, Springfield IL");
    // Setting the same id again changes nothing; a different id or none, as below, takes the
    // validation away.
    display->setStoreId(std::string("shop1"));
    EXPECT_TRUE(display->storeValidated());
    display->setStoreId(std::string("shop2"));
    EXPECT_FALSE(display->storeValidated());
    EXPECT_EQ(display->storeInfoString(), "Not Validated");
    display->setStoreValidated(true);
    display->setStoreId(std::nullopt);
    EXPECT_FALSE(display->storeValidated());
    EXPECT_EQ(display->storeId(), "");
    ASSERT_NE(display->GetDisplayDaySettings(6), nullptr);
    // Days run from 0 to 6; a number past the end gives null.
    EXPECT_EQ(display->GetDisplayDaySettings(7), nullptr);
}

TEST_F(DisplayManager, TheDialogShowsItsButtonsAndHidesAfterFiveSeconds) {
    ASSERT_NE(display, nullptr);
    EXPECT_FALSE(display->dialogShown());
    // A button with an empty label is hidden, so the third one does not show.
    display->ShowDialog("Closing soon", "Yes", "No", "");
    EXPECT_TRUE(display->dialogShown());
    EXPECT_EQ(display->dialogText->text(), "Closing soon");
    EXPECT_TRUE(display->dialogButtons[0]->gameObject().activeSelf());
    EXPECT_TRUE(display->dialogButtons[1]->gameObject().activeSelf());
    EXPECT_FALSE(display->dialogButtons[2]->gameObject().activeSelf());
    game.Advance(3.0);
    // Shown again, it waits its five seconds anew.
    display->ShowDialog("Still here", "OK", "", "");
    // 3.0 + 4.8 = 7.8 seconds after the first call the dialog would be gone if the second had not
    // restarted the wait. The next 0.3 bring the second wait to 5.1.
    game.Advance(4.8);
    EXPECT_TRUE(display->dialogShown());
    game.Advance(0.3);
    EXPECT_FALSE(display->dialogShown());
}

TEST_F(DisplayManager, ModeListenersHearWhetherADisplayModeRuns) {
    ASSERT_NE(display, nullptr);
    std::vector<bool> heard;
    const int id = display->AddDisplayModeListener([&](bool on) { heard.push_back(on); });
    display->setCurrentMode(Mode::DemoMode);
    // MaxValue again means that no transition is due.
    EXPECT_EQ(display->nextTransitionTime, DateTime::MaxValue());
    display->setCurrentMode(Mode::PlayMode);
    display->RemoveDisplayModeListener(id);
    display->setCurrentMode(Mode::SleepMode);
    // Demo gave true and play gave false; the change to sleep came after the listener was removed
    // and is not heard.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

}  // namespace
