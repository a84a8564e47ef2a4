// A parent limits today's play from the settings: the limit switch on, one play window today
// (12:00 to 12:30) and a maximum of a quarter hour. The time left shows above every screen as
// soon as the window is saved, shrinks with the maximum, and the lock comes when it runs out.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "activities/parental/parental_controls_countdown.h"
#include "activities/parental/parental_controls_lock_screen.h"
#include "activities/parental/parental_controls_manager.h"
#include "activities/parental/parental_controls_play_time_screens.h"
#include "activities/parental/parental_controls_screen.h"
#include "activities/parental/parental_controls_unlock_screen.h"
#include "base/shell/screens/overlay_canvas.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/date_time.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "online_play.h"
#include "parental_gate.h"
#include "parental_on_backend.h"

namespace {

using namespace online_play;
using namespace parental_gate;
using engine::DateTime;
using Group = ScreenManager::ScreenGroup;
using game_run::GameRun;
using game_run::ScreenInFront;

// Opens the picker's list and taps its row that reads `text`.
void Choose(GameRun& run, engine::ui::Dropdown& list, const std::string& text) {
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(list.gameObject())) + "wait 3\n"));
    ASSERT_NE(list.list(), nullptr);
    engine::Transform* row = nullptr;
    for (int i = 0; i < int(list.options.size()) && !row; ++i)
        if (list.options[size_t(i)].text == text)
            row = FindDeep(list.list()->transform(), "Item " + std::to_string(i) + ": " + text);
    ASSERT_NE(row, nullptr) << text;
    ASSERT_TRUE(run.Play(TapOnObject(*row)));
}

ParentalControlsCountdown* Overlay() {
    OverlayCanvas* overlay = OverlayCanvas::Manager();
    return overlay ? overlay->canvas->gameObject().GetComponentInChildren<ParentalControlsCountdown>(true)
                   : nullptr;
}

std::string LeftText(DateTime lock, DateTime now) {
    const int minutes = int((lock - now).TotalSeconds()) / 60;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", minutes / 60, minutes % 60);
    return std::string("Play time left: ") + text;
}

TEST(ParentalPlayTimes, TodaysWindowAndMaximumShowTheTimeLeftAndThenLock) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ParentalControlsSettings stored;
    stored.passcodeHash = "e10adc3949ba59abbe56e057f20f883e";  // the digest of 123456
    stored.email = "parent@example.com";
    ASSERT_NO_FATAL_FAILURE(game_run::KeepParentalSettingsAndQuit(run, stored));

    // Monday 2 March 2026, noon.
    run.SetClock(DateTime(2026, 3, 2, 12, 0, 0, 0, engine::DateTimeKind::Utc));
    run.Start();
    ASSERT_TRUE(run.FramesUntil([] { return HomeInFront() != nullptr; }, 1800)) << Stack();
    ParentalControlsCountdown* countdown = Overlay();
    ASSERT_NE(countdown, nullptr);
    EXPECT_FALSE(countdown->gameObject().activeSelf());

    // The home screen's Settings tab and its "Parental Controls" entry, each behind the passcode.
    run.Frames(30);
    ASSERT_TRUE(run.Play(TapOn(HomeInFront()->settingsButton)));
    ASSERT_NE(ThroughTheGate<AmoebaHomeScreen>(run), nullptr) << Stack();
    engine::Transform* entry = HomeInFront()->settingsPanel->transform().Find("Parental Controls");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(run.Play(TapOnObject(*entry)));
    auto* settings = ThroughTheGate<ParentalControlsScreen>(run);
    ASSERT_NE(settings, nullptr) << Stack();

    // The week's button waits for the limit switch; with it on and no windows nothing shows.
    EXPECT_FALSE(settings->limitPlayTimeSettingsButton->interactable());
    ASSERT_TRUE(run.Play(TapOn(settings->limitPlayTimeToggle) + "wait 3\n"));
    ASSERT_TRUE(settings->limitPlayTimeSettingsButton->interactable());
    EXPECT_TRUE(countdown->gameObject().activeSelf());
    EXPECT_FALSE(countdown->countdown->gameObject().activeSelf());
    EXPECT_FALSE(countdown->lockedObject->activeSelf());

    ASSERT_TRUE(run.Play(TapOn(settings->limitPlayTimeSettingsButton) + "wait 3\n"));
    auto* week = InFront<ParentalControlsPlayTimesScreen>();
    ASSERT_NE(week, nullptr) << Stack();
    const int monday = 1;
    EXPECT_EQ(week->emptyDayEntries[monday]->GetComponentInChildren<engine::ui::Text>()->text(), "All Day");

    // A window: the editor opens on 12:00 to 12:30; saved, Monday lists it.
    ASSERT_TRUE(run.Play(TapOn(week->addButtons[monday]) + "wait 3\n"));
    auto* window = InFront<ParentalControlsTimeSpanScreen>();
    ASSERT_NE(window, nullptr) << Stack();
    EXPECT_EQ(window->titleText->text(), "Add Play Time for Monday");
    EXPECT_FALSE(window->deleteButton->gameObject().activeSelf());
    ASSERT_TRUE(run.Play(TapOn(window->saveButton) + "wait 3\n"));
    ASSERT_EQ(InFront<ParentalControlsPlayTimesScreen>(), week) << Stack();
    ASSERT_EQ(week->timeEntries[monday].size(), 1u);
    EXPECT_EQ(week->timeEntries[monday][0]->startTimeText->text(), "12:00");
    EXPECT_EQ(week->timeEntries[monday][0]->endTimeText->text(), "12:30");
    EXPECT_FALSE(week->emptyDayEntries[monday]->activeSelf());
    // The time left until 12:30 shows above the screens.
    run.Frames(2);
    ASSERT_TRUE(countdown->countdown->gameObject().activeInHierarchy());
    EXPECT_EQ(countdown->countdown->timeSpanText->text(),
              LeftText(DateTime(2026, 3, 2, 12, 30, 0), DateTime::Now()));

    // Monday's maximum: the picker opens on "24"; "00" and "15" make a quarter hour.
    ASSERT_TRUE(run.Play(TapOn(week->maxTimeButtons[monday]) + "wait 3\n"));
    auto* max = InFront<ParentalControlsMaxTimeScreen>();
    ASSERT_NE(max, nullptr) << Stack();
    EXPECT_EQ(max->titleText->text(), "Maximum Play Time for Monday");
    EXPECT_EQ(max->maxTimePicker->hoursDropdown->captionText->text(), "24");
    Choose(run, *max->maxTimePicker->hoursDropdown, "00");
    Choose(run, *max->maxTimePicker->minutesDropdown, "15");
    ASSERT_TRUE(run.Play(TapOn(max->saveButton) + "wait 3\n"));
    ASSERT_EQ(InFront<ParentalControlsPlayTimesScreen>(), week) << Stack();
    EXPECT_EQ(week->maxPlayTimes[monday]->timeSpanText->text(), "Max 0:15");
    ParentalControlsManager* manager = ParentalControlsManager::Manager();
    EXPECT_EQ(manager->GetMaxPlayTime(monday), 900);

    // Back to the game: a quarter hour less what was played today, before the window's end.
    ASSERT_TRUE(run.Play(TapOn(week->closeButton) + "wait 3\n"));
    ASSERT_TRUE(run.Play(TapOn(settings->closeButton) + "wait 5\n"));
    EXPECT_FALSE(manager->IsLocked());
    const DateTime lock = manager->NextLockTime();
    EXPECT_LE(lock, DateTime::Now().AddMinutes(15));
    EXPECT_LT(lock, DateTime(2026, 3, 2, 12, 30, 0));
    EXPECT_NEAR((lock - DateTime::Now()).TotalSeconds(), 900 - manager->TotalRegularPlayDurationToday(), 2);
    EXPECT_EQ(countdown->countdown->timeSpanText->text(), LeftText(lock, DateTime::Now()));

    // The quarter hour passes: the lock, and the locked sign in place of the time left.
    const double left = (lock - DateTime::Now()).TotalSeconds();
    run.PassTime(left - 30, 30);
    EXPECT_FALSE(manager->IsLocked());
    run.PassTime(60, 10);
    ASSERT_TRUE(run.FramesUntil([] { return ParentalControlsManager::Manager()->IsLocked(); }, 30));
    ScreenManager* screens = ScreenManager::Manager();
    EXPECT_NE(
        dynamic_cast<ParentalControlsLockScreen*>(screens->CurrentTopmostScreen(Group::ParentalControls)),
        nullptr);
    EXPECT_TRUE(countdown->lockedObject->activeInHierarchy());
    EXPECT_FALSE(countdown->countdown->gameObject().activeSelf());
}

// Forty minutes of play allowed today: the time left is drawn whole above the home screen and the
// playground, and goes down as the minutes pass; when it runs out the locked sign shows above the
// lock screen.
TEST(ParentalPlayTimeCountdown, TheTimeLeftIsReadOnEveryScreenAndTheLockedSignAboveTheLock) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ParentalControlsSettings stored = game_run::SetUpByTheParent();
    stored.limitPlayTime = true;
    const int monday = 1;
    stored.daySettings[size_t(monday)].maxPlayTime = 40 * 60;
    ASSERT_NO_FATAL_FAILURE(game_run::KeepParentalSettingsAndQuit(run, stored));

    // Monday 2 March 2026, noon.
    run.SetClock(DateTime(2026, 3, 2, 12, 0, 0, 0, engine::DateTimeKind::Utc));
    run.Start();
    ASSERT_TRUE(run.FramesUntil([] { return HomeInFront() != nullptr; }, 1800)) << Stack();
    run.Frames(30);
    ParentalControlsCountdown* countdown = Overlay();
    ASSERT_NE(countdown, nullptr);
    engine::ui::Text& left = *countdown->countdown->timeSpanText;
    EXPECT_EQ(left.text(), "Play time left: 0:39") << "forty minutes less the start's seconds";
    EXPECT_TRUE(game_run::Legible(left));
    EXPECT_TRUE(game_run::Seen(countdown->countdown->gameObject()));

    run.PassTime(10 * 60, 30);
    run.Frames(2);
    EXPECT_EQ(left.text(), "Play time left: 0:29");
    EXPECT_TRUE(game_run::Legible(left));

    ASSERT_NO_FATAL_FAILURE(IntoTheEnclosure(run));
    run.Frames(30);
    const std::string onArrival = left.text();
    EXPECT_TRUE(onArrival == "Play time left: 0:28" || onArrival == "Play time left: 0:29") << onArrival;
    EXPECT_TRUE(game_run::Legible(left));
    run.PassTime(20 * 60, 30);
    run.Frames(2);
    EXPECT_EQ(left.text(),
              onArrival == "Play time left: 0:29" ? "Play time left: 0:09" : "Play time left: 0:08");
    EXPECT_TRUE(game_run::Legible(left));

    // The rest of the forty minutes: the lock falls, its sign above the lock screen.
    run.PassTime(10 * 60, 30);
    ASSERT_TRUE(run.FramesUntil([] { return ParentalControlsManager::Manager()->IsLocked(); }, 600));
    ASSERT_TRUE(run.FramesUntil(
        [] {
            return dynamic_cast<ParentalControlsLockScreen*>(
                       ScreenManager::Manager()->CurrentTopmostScreen(Group::ParentalControls)) != nullptr;
        },
        60));
    run.Frames(5);
    EXPECT_FALSE(countdown->countdown->gameObject().activeSelf());
    EXPECT_TRUE(game_run::Seen(*countdown->lockedObject));
    engine::ui::Text* sign = countdown->lockedObject->GetComponentInChildren<engine::ui::Text>();
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->text(), "Locked");
    EXPECT_TRUE(game_run::Legible(*sign));
}

}  // namespace
