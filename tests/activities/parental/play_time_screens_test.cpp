// The week's play-time screens, the overlay with the time left, and the settings' two play-time
// labels, on a screen manager with the screens' own templates and a manager set up with limits.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../base/shell/screens/screen_test_fixture.h"
#include "../../base/storage/storage_fixture.h"
#include "activities/parental/parental_controls_countdown.h"
#include "activities/parental/parental_controls_lock_screen.h"
#include "activities/parental/parental_controls_manager.h"
#include "activities/parental/parental_controls_play_time_populators.h"
#include "activities/parental/parental_controls_play_time_screens.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/date_time.h"
#include "engine/ui/ui_build.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;
using Group = ScreenManager::ScreenGroup;

// 3 June 2026 is a Wednesday (weekday 3).
constexpr int wednesday = 3;

// The day comes last here and defaults to the Wednesday, unlike the At of the manager's tests,
// which takes the day first.
DateTime At(int hour, int minute, int day = 3) {
    return DateTime(2026, 6, day, hour, minute, 0);
}

// Joins the screen fixture with a set-up parental controls manager. In these tests `manager` is
// the screen manager and `parental` the one that holds the limits, so a test can act on a screen
// and check the stored result, or the other way round.
class PlayTimeScreensTest : public screens_test::ScreenTest {
protected:
    void SetUp() override {
        // The base comes first because it provides the screen manager to which the templates are
        // added below.
        ScreenTest::SetUp();
        account = std::make_unique<RecordingAccount>();
        account->userId = "12345";
        account->loginType = LoginType::Facebook;
        uploads = std::make_unique<RecordingUploads>();
        DateTime::SetLocalOffsetForTests(TimeSpan::Zero());
        clock = std::make_shared<engine::ManualDeviceClock>(At(10, 0));
        DateTime::SetDeviceClock(clock);
        // A template is registered and then added to the screen manager by name. Both have to
        // happen before a test pushes the screen or a button opens it.
        ParentalControlsPlayTimesScreen::RegisterTemplate();
        ParentalControlsTimeSpanScreen::RegisterTemplate();
        ParentalControlsMaxTimeScreen::RegisterTemplate();
        for (const char* name :
             {ParentalControlsPlayTimesScreen::TemplateName, ParentalControlsTimeSpanScreen::TemplateName,
              ParentalControlsMaxTimeScreen::TemplateName})
            manager->AddScreenTemplate(name);
        parental = &engine::GameObject::Create("Parental").AddComponent<ParentalControlsManager>();
        parental->passcodeHashIterations = 1000;
        parental->hasPerformedInitialLockTest = true;
        // The record is filled while saving is paused. A passcode and an address are both needed,
        // since without them the manager counts as not set up and the limits have no effect.
        parental->PauseSaveSettings();
        parental->settings = ParentalControlsSettings();
        parental->SetPasscode("123456");
        parental->setParentalControlsEmail("parent@example.com");
        parental->setLimitPlayTime(true);
        parental->ResumeSaveSettings();
        parental->todaysPlayDuration = ParentalControlsManager::TodaysPlayDuration();
        parental->todaysPlayDuration.date = DateTime::Today();
        parental->setLastActivePlayTime(DateTime::Now());
        Begin();
        // A home screen lies at the bottom of the stack, so closing the week's screen uncovers
        // another screen instead of leaving the stack empty.
        Push<screens_test::HomeScreen>();
        game.Step();
    }
    void TearDown() override {
        AmoebaFile::FlushPendingSaves();
        AmoebaFile::ForgetKeptFiles();
        DateTime::ResetDeviceClock();
        DateTime::SetLocalOffsetForTests(std::nullopt);
        // The base goes last, the reverse of SetUp, so saves are flushed and the clock is reset
        // while the screens and the engine still exist.
        ScreenTest::TearDown();
    }
    // Returns the current screen if it is of the type asked for and null otherwise, so a null
    // result also tells a test that a different screen is in front.
    template <class T>
    T* Top() {
        return dynamic_cast<T*>(manager->GetCurrentScreen(Group::Normal));
    }
    ParentalControlsPlayTimesScreen& Week() {
        auto* week = Push<ParentalControlsPlayTimesScreen>();
        // EXPECT is used because the ASSERT macros return without a value, which a function that
        // returns a reference cannot do. The step then lets the screen run its first frame before
        // a test reads its rows.
        EXPECT_NE(week, nullptr);
        game.Step();
        return *week;
    }
    // Gives "(hidden)" both when the day has no such row yet and when the row exists but is
    // switched off, as the player sees the same in both cases.
    static std::string EmptyText(ParentalControlsPlayTimesScreen& week, int day) {
        engine::GameObject* empty = week.emptyDayEntries[size_t(day)].get();
        if (!empty || !empty->activeSelf()) return "(hidden)";
        return empty->GetComponentInChildren<engine::ui::Text>()->text();
    }
    // Reads the rows in the order of the screen's own list. That is not necessarily the order in
    // which they are drawn, which depends on their places in the container.
    static std::vector<std::string> Rows(ParentalControlsPlayTimesScreen& week, int day) {
        std::vector<std::string> rows;
        for (const auto& row : week.timeEntries[size_t(day)])
            rows.push_back(row->startTimeText->text() + "-" + row->endTimeText->text());
        return rows;
    }
    // A dropdown's value is an index into its options, so the text is looked up to compare what
    // the player would read.
    static std::string Chosen(const engine::Ref<engine::ui::Dropdown>& list) {
        return list->options[size_t(list->value())].text;
    }
    // Presses a button and lets the frame run.
    void Press(const engine::Ref<engine::ui::Button>& button) {
        // The frames after the press let an editor close and the week's screen come back to the
        // front before the test looks at either.
        button->Press();
        game.Step(2);
    }

    std::unique_ptr<RecordingAccount> account;
    std::unique_ptr<RecordingUploads> uploads;
    std::shared_ptr<engine::ManualDeviceClock> clock;
    // A plain pointer, because the component belongs to its game object and goes with the engine's
    // scene.
    ParentalControlsManager* parental = nullptr;
};

TEST_F(PlayTimeScreensTest, ADayWithoutWindowsShowsNoneOrAllDayByItsMaximum) {
    struct Case {
        double maxPlayTime;
        const char* shown;
    };
    // The limit lies directly above 0. One second is already shown as "All Day", because the text
    // tells whether play is possible in the day and not how long it may last.
    for (const Case& c :
         {Case{0, "None"}, Case{1, "All Day"}, Case{3600, "All Day"}, Case{86400, "All Day"}}) {
        parental->SetMaxPlayTime(wednesday, c.maxPlayTime, true);
        ParentalControlsPlayTimesScreen& week = Week();
        EXPECT_EQ(EmptyText(week, wednesday), c.shown) << c.maxPlayTime;
        // Each case opens the screen anew, so the text comes from building the rows with the
        // stored maximum and not from an update of a screen already open.
        week.CloseScreen();
        game.Step();
    }
}

TEST_F(PlayTimeScreensTest, AddingOpensTheEditorAtNoonAndListsTheWindowInStartOrder) {
    // This window starts after the editor's suggested noon. The new window is therefore added
    // second but must be listed first.
    parental->AddPlayTime(wednesday, At(14, 0), At(15, 0), true);
    ParentalControlsPlayTimesScreen& week = Week();
    EXPECT_EQ(Rows(week, wednesday), (std::vector<std::string>{"14:00-15:00"}));
    week.OnAddButtonPressed(wednesday);
    game.Step();
    auto* editor = Top<ParentalControlsTimeSpanScreen>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->titleText->text(), "Add Play Time for Wednesday");
    // There is nothing to delete yet, so the button is hidden when a window is added; when one is
    // edited it shows.
    EXPECT_FALSE(editor->deleteButton->gameObject().activeSelf());
    EXPECT_EQ(Chosen(editor->startTimePicker->hoursDropdown), "12");
    EXPECT_EQ(Chosen(editor->startTimePicker->minutesDropdown), "00");
    EXPECT_EQ(Chosen(editor->endTimePicker->hoursDropdown), "12");
    EXPECT_EQ(Chosen(editor->endTimePicker->minutesDropdown), "30");
    Press(editor->saveButton);
    // The address is compared, so the week's screen underneath is still the same object. Its new
    // row comes from updating it, not from opening it again.
    EXPECT_EQ(Top<ParentalControlsPlayTimesScreen>(), &week);
    EXPECT_EQ(Rows(week, wednesday), (std::vector<std::string>{"12:00-12:30", "14:00-15:00"}));
    EXPECT_EQ(EmptyText(week, wednesday), "(hidden)");
    // The rows stand in the container in the list's order.
    EXPECT_EQ(week.timeEntries[wednesday][0]->transform().GetSiblingIndex(), 0);
    // The row for 14:00 was there first. Its index of 1 shows that the newer 12:00 row was moved
    // in front of it in the container, not just in the list.
    EXPECT_EQ(week.timeEntries[wednesday][1]->transform().GetSiblingIndex(), 1);
}

TEST_F(PlayTimeScreensTest, SavingNeedsTheStartBeforeTheEndAndMayEndAtTwentyFour) {
    struct Case {
        DateTime start, end;
        bool canSave;
    };
    const DateTime endOfDay = DateTime::MaxValue();
    // The start has to be strictly earlier, so equal times are refused. MaxValue stands for 24:00,
    // which is fine as an end, but as a start it leaves no later end to choose.
    const Case cases[] = {
        {At(10, 0), At(10, 0), false}, {At(10, 0), At(9, 30), false}, {At(10, 0), At(10, 15), true},
        {At(22, 0), endOfDay, true},   {endOfDay, endOfDay, false},
    };
    ParentalControlsPlayTimesScreen& week = Week();
    week.OnAddButtonPressed(wednesday);
    game.Step();
    auto* editor = Top<ParentalControlsTimeSpanScreen>();
    ASSERT_NE(editor, nullptr);
    for (const Case& c : cases) {
        // Both setters run before the check, so the button is judged on the pair of times and not
        // on the state between the two calls.
        editor->setStartTime(c.start);
        editor->setEndTime(c.end);
        EXPECT_EQ(editor->saveButton->interactable(), c.canSave)
            << c.start.ToString("HH:mm") << " " << c.end.ToString("HH:mm");
    }
    // The player's own change is checked too: the end's hour back to "10" after 10:00 to 24.
    editor->setStartTime(At(10, 0));
    editor->setEndTime(endOfDay);
    EXPECT_TRUE(editor->saveButton->interactable());
    // The hours begin at "00", so index 10 is the hour "10". With the minutes at "00" the end
    // becomes 10:00, equal to the start, and the button must go off without a setter of the editor
    // being called.
    editor->endTimePicker->hoursDropdown->setValue(10);
    EXPECT_FALSE(editor->saveButton->interactable());

    editor->setStartTime(At(22, 0));
    editor->setEndTime(endOfDay);
    Press(editor->saveButton);
    EXPECT_EQ(Rows(week, wednesday), (std::vector<std::string>{"22:00-24:00"}));
    ASSERT_EQ(parental->GetPlayTimes(wednesday).size(), 1u);
    // The end is stored as MaxValue and not as 0:00, which would lie before the start.
    EXPECT_EQ(parental->GetPlayTimes(wednesday)[0]->endTime(), endOfDay);
}

TEST_F(PlayTimeScreensTest, EditingKeepsTheOrderAndDeletingTheLastShowsTheEmptyRow) {
    parental->AddPlayTime(wednesday, At(9, 0), At(10, 0), true);
    parental->AddPlayTime(wednesday, At(11, 0), At(12, 0), true);
    ParentalControlsPlayTimesScreen& week = Week();
    // The row itself is the button that opens the editor for its window.
    week.timeEntries[wednesday][0]->GetComponent<engine::ui::Button>()->Press();
    game.Step();
    auto* editor = Top<ParentalControlsTimeSpanScreen>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->titleText->text(), "Edit Play Time for Wednesday");
    EXPECT_TRUE(editor->deleteButton->gameObject().activeSelf());
    EXPECT_EQ(Chosen(editor->startTimePicker->hoursDropdown), "09");
    // Moves the first window behind the second, 9:00-10:00 to 12:00-13:00, so a sort on saving
    // would show as a change of the rows' order.
    editor->setStartTime(At(12, 0));
    editor->setEndTime(At(13, 0));
    Press(editor->saveButton);
    // The changed window keeps its place until an addition sorts the day again.
    EXPECT_EQ(Rows(week, wednesday), (std::vector<std::string>{"12:00-13:00", "11:00-12:00"}));

    // Counts the windows that should be left, first 1 and then 0. The row at index 0 is deleted
    // both times, since the remaining row moves up after the first deletion.
    for (int left = 1; left >= 0; --left) {
        week.timeEntries[wednesday][0]->GetComponent<engine::ui::Button>()->Press();
        game.Step();
        auto* deleting = Top<ParentalControlsTimeSpanScreen>();
        ASSERT_NE(deleting, nullptr);
        Press(deleting->deleteButton);
        EXPECT_EQ(week.timeEntries[wednesday].size(), size_t(left));
        // The screen's rows and the manager's windows are checked separately, because a row could
        // vanish from the screen while its window stayed stored.
        EXPECT_EQ(parental->GetPlayTimes(wednesday).size(), size_t(left));
    }
    // Without windows the day's maximum decides the text. It is still the default of 86400
    // seconds, so the day reads "All Day" and not "None".
    EXPECT_EQ(EmptyText(week, wednesday), "All Day");
    // A row let go is used again by the next window.
    EXPECT_EQ(week.unusedTimeEntries.size(), 2u);
    week.OnAddButtonPressed(wednesday);
    game.Step();
    Press(Top<ParentalControlsTimeSpanScreen>()->saveButton);
    // One of the two spare rows was taken for the new window, leaving 2 - 1 = 1. A newly made row
    // would have left both spare.
    EXPECT_EQ(week.unusedTimeEntries.size(), 1u);
}

TEST_F(PlayTimeScreensTest, CancelAndTheBackKeyCloseTheEditorsWithoutAChange) {
    ParentalControlsPlayTimesScreen& week = Week();
    week.OnAddButtonPressed(wednesday);
    game.Step();
    Press(Top<ParentalControlsTimeSpanScreen>()->cancelButton);
    EXPECT_EQ(Top<ParentalControlsPlayTimesScreen>(), &week);
    week.OnMaxTimePressed(wednesday);
    game.Step();
    ASSERT_NE(Top<ParentalControlsMaxTimeScreen>(), nullptr);
    // The first press closes just the editor in front; the second one further down closes the
    // week's screen and uncovers the home screen, for which Top gives null.
    PressBack();
    game.Step();
    EXPECT_EQ(Top<ParentalControlsPlayTimesScreen>(), &week);
    EXPECT_TRUE(parental->GetPlayTimes(wednesday).empty());
    EXPECT_EQ(parental->GetMaxPlayTime(wednesday), 86400);
    PressBack();
    game.Step();
    EXPECT_EQ(Top<ParentalControlsPlayTimesScreen>(), nullptr);
}

TEST_F(PlayTimeScreensTest, TheMaximumShowsAsHoursAndMinutesWithTwentyFourForTheWholeDay) {
    struct Case {
        double stored;
        const char* hour;
        const char* minute;
        const char* shown;
    };
    // 5400 seconds are 1 hour and 30 minutes. The pickers pad the hour to "01" while the label on
    // the week's screen leaves it as "1:30".
    for (const Case& c : {Case{86400, "24", "00", "Max 24:00"}, Case{5400, "01", "30", "Max 1:30"},
                          Case{0, "00", "00", "Max 0:00"}}) {
        parental->SetMaxPlayTime(wednesday, c.stored, true);
        ParentalControlsPlayTimesScreen& week = Week();
        EXPECT_EQ(week.maxPlayTimes[wednesday]->timeSpanText->text(), c.shown);
        week.OnMaxTimePressed(wednesday);
        game.Step();
        auto* max = Top<ParentalControlsMaxTimeScreen>();
        ASSERT_NE(max, nullptr);
        EXPECT_EQ(max->titleText->text(), "Maximum Play Time for Wednesday");
        EXPECT_EQ(Chosen(max->maxTimePicker->hoursDropdown), c.hour) << c.stored;
        EXPECT_EQ(Chosen(max->maxTimePicker->minutesDropdown), c.minute) << c.stored;
        // Reading the picker back must give the stored seconds again. The whole day is the
        // delicate case, since 24:00 has to come back as 86400 and not as 0.
        EXPECT_EQ(max->timeSpan().TotalSeconds(), c.stored);
        // Leaving with cancel keeps the stored maximum as it is, so the next case changes it
        // solely through SetMaxPlayTime.
        Press(max->cancelButton);
        week.CloseScreen();
        game.Step();
    }
}

TEST_F(PlayTimeScreensTest, SavingTheMaximumStoresItsSecondsAndUpdatesTheDay) {
    struct Case {
        DateTime picked;
        double stored;
        const char* shown;
        const char* empty;
    };
    // The picked time of day is turned into a length: 1:30 becomes 90 * 60 = 5400 seconds, and
    // MaxValue becomes the full 86400. The date in the value plays no part.
    const Case cases[] = {
        {DateTime::MaxValue(), 86400, "Max 24:00", "All Day"},
        {At(1, 30), 5400, "Max 1:30", "All Day"},
        {At(0, 0), 0, "Max 0:00", "None"},
    };
    // One screen serves the three cases, so its label and its empty row have to follow each save.
    // The last case turns "All Day" into "None" on a screen that is already open.
    ParentalControlsPlayTimesScreen& week = Week();
    for (const Case& c : cases) {
        week.OnMaxTimePressed(wednesday);
        game.Step();
        auto* max = Top<ParentalControlsMaxTimeScreen>();
        ASSERT_NE(max, nullptr);
        max->maxTimePicker->SetTime(c.picked);
        Press(max->saveButton);
        EXPECT_EQ(Top<ParentalControlsPlayTimesScreen>(), &week);
        EXPECT_EQ(parental->GetMaxPlayTime(wednesday), c.stored);
        EXPECT_EQ(week.maxPlayTimes[wednesday]->timeSpanText->text(), c.shown);
        EXPECT_EQ(EmptyText(week, wednesday), c.empty);
    }
}

// ---- The overlay with the time left

class CountdownTest : public PlayTimeScreensTest {
protected:
    // The lock screen's template is added as well, because these tests let the time run out and
    // the lock actually comes.
    void SetUp() override {
        PlayTimeScreensTest::SetUp();
        ParentalControlsLockScreen::RegisterTemplate();
        manager->AddScreenTemplate(ParentalControlsLockScreen::TemplateName);
    }
    // Builds the overlay by hand with a label for the time left and an object for the locked sign.
    // It is handed to the manager last, and through that pointer the manager's changes reach it.
    ParentalControlsCountdown& MakeCountdown() {
        engine::GameObject& root = engine::GameObject::Create("Countdown");
        // The root stays inactive while it is put together, so the components do not wake before
        // their references are set. Switching it on at the end wakes them with everything in
        // place.
        root.SetActive(false);
        engine::GameObject& counter = engine::GameObject::Create("Counter", &root.transform());
        auto& populator = counter.AddComponent<TimeCountdownPopulator>();
        populator.timeSpanText = &engine::ui::AddLabel(counter, "");
        engine::GameObject& locked = engine::GameObject::Create("Locked", &root.transform());
        auto& countdown = root.AddComponent<ParentalControlsCountdown>();
        countdown.countdown = &populator;
        countdown.lockedObject = &locked;
        root.SetActive(true);
        parental->lockCountdown = &countdown;
        return countdown;
    }
};

TEST_F(CountdownTest, ShowsTheTimeLeftOnlyWhileALockIsComingAndTheSignWhileLocked) {
    ParentalControlsCountdown& countdown = MakeCountdown();
    // MakeCountdown switched the root on, so finding it off here means that it hid itself on
    // waking and waits for the manager to show it.
    EXPECT_FALSE(countdown.gameObject().activeSelf());
    // Limits on, no windows, the whole day allowed: nothing within the week, nothing shows.
    parental->RecalculateAllTimes(false);
    // The root is active while both of its children are off: the limits are on, but there is
    // neither a coming lock nor a present one.
    EXPECT_TRUE(countdown.gameObject().activeSelf());
    EXPECT_FALSE(countdown.countdown->gameObject().activeSelf());
    EXPECT_FALSE(countdown.lockedObject->activeSelf());

    // 40 minutes left: 0:40, counting down every frame.
    parental->SetMaxPlayTime(wednesday, 40 * 60, true);
    // Nothing has been played and the clock shows 10:00, so a maximum of 2400 seconds puts the
    // lock at 10:40.
    game.Step();
    EXPECT_TRUE(countdown.countdown->gameObject().activeSelf());
    EXPECT_EQ(countdown.countdown->timeSpanText->text(), "0:40");
    // 40:00 less 61 seconds leaves 38:59, which shows as "0:38" because the seconds are cut off
    // and not rounded.
    clock->Advance(TimeSpan::FromSeconds(61));
    game.Step();
    EXPECT_EQ(countdown.countdown->timeSpanText->text(), "0:38");

    // At 0:00 the lock comes and its sign replaces the time left.
    clock->Advance(TimeSpan::FromMinutes(39));
    // The clock has moved 61 seconds and 39 minutes, 40:01 in total, which is one second past the
    // lock time. The frames let the manager notice it and lock.
    game.Step(2);
    ASSERT_TRUE(parental->IsLocked());
    EXPECT_FALSE(countdown.countdown->gameObject().activeSelf());
    EXPECT_TRUE(countdown.lockedObject->activeSelf());

    // Limits switched off: the whole overlay goes.
    parental->EndLock();
    parental->setLimitPlayTime(false);
    EXPECT_FALSE(countdown.gameObject().activeSelf());
}

TEST_F(CountdownTest, DuringATemporaryPlayTimeItCountsToTheLaterEnd) {
    ParentalControlsCountdown& countdown = MakeCountdown();
    parental->SetMaxPlayTime(wednesday, 10 * 60, true);
    // The label is right without a frame in between, so the change of the maximum itself updates
    // the overlay.
    EXPECT_EQ(countdown.countdown->timeSpanText->text(), "0:10");
    // The granted time is added after the regular time that is left: 10 + 30 gives 40 minutes, so
    // the lock moves from 10:10 to 10:40.
    parental->AddTemporaryPlayTime(TimeSpan::FromMinutes(30));
    game.Step();
    EXPECT_EQ(countdown.countdown->timeSpanText->text(), "0:40");
}

// ---- The settings' play-time labels

TEST_F(PlayTimeScreensTest, TheTemporaryPlayTimeLabelTellsItsEndAndGatesItsButtons) {
    engine::GameObject& object = engine::GameObject::Create("Temporary");
    // Kept inactive until the label and both buttons are assigned, because the populator needs
    // them once it wakes.
    object.SetActive(false);
    auto& populator = object.AddComponent<ParentalControlsTemporaryPlayTimePopulator>();
    populator.playTimeText = &engine::ui::AddLabel(object, "");
    engine::GameObject& endObject = engine::GameObject::Create("End", &object.transform());
    populator.buttonWhenInPlayTime = &endObject.AddComponent<engine::ui::Button>();
    engine::GameObject& startObject = engine::GameObject::Create("Start", &object.transform());
    populator.buttonWhenNotInPlayTime = &startObject.AddComponent<engine::ui::Button>();
    object.SetActive(true);

    struct Case {
        DateTime now;
        double minutes;  // granted at `now`; 0 for none
        const char* shown;
    };
    // 18:05 plus 60 minutes ends at 19:05 on the same day, which reads "Today". 23:30 plus 45
    // minutes ends at 0:15 on the next day, so the weekday's name takes its place.
    const Case cases[] = {
        {At(18, 5), 60, "Temporary play time ends Today at 7:05 PM"},
        {At(23, 30), 45, "Temporary play time ends Thursday at 12:15 AM"},
        {At(9, 0), 0, "Temporary play time has ended"},
    };
    for (const Case& c : cases) {
        // The earlier grant is cleared before the clock is set. The last case goes back to 9:00,
        // where the grant that ends on Thursday at 0:15 would otherwise still be running.
        parental->ClearTemporaryPlayTime(false);
        clock->Set(c.now);
        if (c.minutes > 0) parental->AddTemporaryPlayTime(TimeSpan::FromMinutes(c.minutes));
        game.Step();
        EXPECT_EQ(populator.playTimeText->text(), c.shown);
        // The two buttons exclude each other: one can be used while a granted time runs, the other
        // when there is none.
        EXPECT_EQ(populator.buttonWhenInPlayTime->interactable(), c.minutes > 0) << c.shown;
        EXPECT_EQ(populator.buttonWhenNotInPlayTime->interactable(), c.minutes == 0) << c.shown;
    }
    // The end passes: the label follows in the next frame.
    parental->AddTemporaryPlayTime(TimeSpan::FromMinutes(5));
    game.Step();
    // Six minutes pass a grant of five. No call to the manager follows, so the new text has to
    // come from the frame's own update.
    clock->Advance(TimeSpan::FromMinutes(6));
    game.Step();
    EXPECT_EQ(populator.playTimeText->text(), "Temporary play time has ended");
}

TEST_F(PlayTimeScreensTest, TodaysPlayShowsInTheLabelsOwnFormat) {
    // The seconds are 3600 + 5 * 60 + 9. The clock stands still during this test, so the frames
    // below add no play to the totals.
    parental->todaysPlayDuration.totalSeconds = 3909;  // 1:05:09
    parental->todaysPlayDuration.totalTemporarySeconds = 600;
    struct Case {
        const char* format;
        const char* shown;
    };
    // {0} is the sum, 3909 + 600 = 4509 seconds or 1:15:09, while {1} is the regular part and {2}
    // the temporary one. The last case shows that a label without {2} leaves the temporary time
    // out of {1}.
    const Case cases[] = {
        {"Played today: {0}", "Played today: 1:15:09"},
        {"{1} regular, {2} extra", "1:05:09 regular, 0:10:00 extra"},
        {"Counted: {1}", "Counted: 1:05:09"},
    };
    for (const Case& c : cases) {
        // A new label is made for each format, because the populator takes the format from the
        // label's text and then writes the result over it.
        engine::GameObject& object = engine::GameObject::Create("Today");
        object.SetActive(false);
        auto& populator = object.AddComponent<ParentalControlsTodaysPlayTimePopulator>();
        populator.text = &engine::ui::AddLabel(object, c.format);
        object.SetActive(true);
        game.Step();
        EXPECT_EQ(populator.text->text(), c.shown) << c.format;
        // The flag records whether the format asks for the temporary part, which is found by
        // looking for "{2}" in the text.
        EXPECT_EQ(populator.hasTemporary, std::string(c.format).find("{2}") != std::string::npos) << c.format;
    }
}

}  // namespace
