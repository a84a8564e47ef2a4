// The parental controls' inner rules on a manager of their own: the switches, the lock and play
// times a week of limits gives, the counted play, the passcode's storage and its wrong-entry
// wait, the e-mail check and the backend's replies.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../base/storage/storage_fixture.h"
#include "activities/parental/parental_controls_manager.h"
#include "activities/parental/test_email.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/backend_serializer.h"
#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine_test/headless_engine.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;

// 3 June 2026 is a Wednesday (weekday 3).
constexpr int wednesday = 3;
// 4 June 2026, the day after the Wednesday on which the tests run. Its windows show whether play
// time runs on over midnight.
constexpr int thursday = 4;

// Runs the tests at a fixed moment, Wednesday 10:00 with a zero local offset. The clock moves when
// a test calls Set or Advance, so results can be compared with exact times instead of ranges.
class ParentalControlsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        account = std::make_unique<RecordingAccount>();
        account->userId = "12345";
        account->loginType = LoginType::Facebook;
        uploads = std::make_unique<RecordingUploads>();
        // With a zero offset, local time and UTC agree, so the hours written in the tests hold in
        // whatever time zone the machine is set to.
        engine::DateTime::SetLocalOffsetForTests(TimeSpan::Zero());
        clock = std::make_shared<engine::ManualDeviceClock>(DateTime(2026, 6, 3, 10, 0, 0));
        DateTime::SetDeviceClock(clock);
    }
    void TearDown() override {
        // Pending saves go out before the kept files are dropped, and both happen while the manual
        // clock is still in place. The clock and the offset are process-wide, so leaving them set
        // would carry this test's time into the next one.
        AmoebaFile::FlushPendingSaves();
        AmoebaFile::ForgetKeptFiles();
        DateTime::ResetDeviceClock();
        DateTime::SetLocalOffsetForTests(std::nullopt);
    }
    // Sets the clock outright, so it can also go back, which the loops below need when one case
    // starts earlier in the day than the last. The day defaults to the Wednesday.
    void SetNow(int hour, int minute, int day = 3) { clock->Set(DateTime(2026, 6, day, hour, minute, 0)); }
    // Makes a manager that starts from what is stored, which is how the tests imitate a restart.
    // The iteration count is assigned after AddComponent, so code that runs while the component is
    // being added does not see the 1000 yet.
    ParentalControlsManager& MakeManager() {
        auto& manager = engine::GameObject::Create("Parental").AddComponent<ParentalControlsManager>();
        manager.passcodeHashIterations = 1000;
        return manager;
    }
    // Set up with a passcode and an address, limits on, counting from now.
    ParentalControlsManager& MakeLimitedManager() {
        ParentalControlsManager& manager = MakeManager();
        manager.hasPerformedInitialLockTest = true;
        // The set-up is done while saving is paused, so a half-filled record is not stored on the
        // way. The SaveSettings after the resume then stores the passcode, the address and the
        // switch together.
        manager.PauseSaveSettings();
        // The record is reset first because a manager made earlier in the same test may have saved
        // its windows and maximums. Without this, the cases of a loop would add their limits to
        // those of the case before.
        manager.settings = ParentalControlsSettings();
        manager.SetPasscode("123456");
        manager.setParentalControlsEmail("parent@example.com");
        manager.setLimitPlayTime(true);
        manager.ResumeSaveSettings();
        manager.SaveSettings();
        manager.todaysPlayDuration = ParentalControlsManager::TodaysPlayDuration();
        manager.todaysPlayDuration.date = DateTime::Today();
        // Play is counted from this moment. The totals begin at zero and the last active time is
        // now, so a later UpdateAndSavePlayDuration adds just the time by which the test moved the
        // clock.
        manager.setLastActivePlayTime(DateTime::Now());
        return manager;
    }
    static DateTime At(int day, int hour, int minute) { return DateTime(2026, 6, day, hour, minute, 0); }
    // Returns the raw stored bytes, flushing first since a save may still be waiting. A missing
    // file gives an empty string, in which a search finds nothing, so a test that expects a text
    // to be absent should first check that there are bytes.
    std::string PcDatBytes() {
        AmoebaFile::FlushPendingSaves();
        auto bytes = engine::Files::ReadAllBytes(AmoebaFile::CurrentRoot() + "/userinfo/pc.dat");
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }

    // Members are destroyed in reverse order, so the engine below goes before the uploads and the
    // account. Moving it above them would leave its objects alive after both recorders are gone.
    std::unique_ptr<RecordingAccount> account;
    std::unique_ptr<RecordingUploads> uploads;
    engine_test::HeadlessEngine game;
    std::shared_ptr<engine::ManualDeviceClock> clock;
};

// The switches are written straight into the record while there is no passcode and no address. As
// long as the manager requires setup, its answers stay off whatever the record says.
TEST_F(ParentalControlsManagerTest, DefaultSettingsTurnNoSwitchOnAndNeverLock) {
    ParentalControlsManager& manager = MakeManager();
    manager.hasPerformedInitialLockTest = true;
    manager.settings.disableInsectSquashing = true;
    manager.settings.limitPlayTime = true;
    EXPECT_TRUE(manager.RequiresSetup());
    EXPECT_FALSE(manager.ParentalControlsEnabled());
    EXPECT_FALSE(manager.ShouldDisableInsectSquashing());
    EXPECT_FALSE(manager.ShouldLimitPlayTime());
    EXPECT_TRUE(manager.HasImmediatePlayTime());
    manager.RecalculateAllTimes(false);
    // MinValue means that no time applies because the limits are not in force. That differs from
    // MaxValue, which a manager with limits on gives when no lock falls within the week.
    EXPECT_EQ(manager.NextLockTime(), DateTime::MinValue());
    EXPECT_EQ(manager.NextPlayTime(), DateTime::MinValue());
    // The stored defaults.
    EXPECT_TRUE(manager.settings.parentalControlsEnabled);
    // The flags are on in the record although the manager has just reported the controls as off,
    // so the flags alone do not tell whether the controls are in force.
    EXPECT_TRUE(manager.settings.disableLogOnOrOff);
    // A hard assertion, because the next line reads the first element and would be out of range on
    // an empty list.
    ASSERT_EQ(manager.settings.daySettings.size(), 7u);
    // 86400 seconds is 24 * 3600, a whole day, so the default maximum takes nothing away.
    EXPECT_EQ(manager.settings.daySettings[0].maxPlayTime, 86400);
}

TEST_F(ParentalControlsManagerTest, TheMasterSwitchTurnsEveryFeatureSwitchOff) {
    ParentalControlsManager& manager = MakeLimitedManager();
    manager.setDisableMicrobeDeaths(true);
    EXPECT_TRUE(manager.ShouldDisableMicrobeDeaths());
    // No line of the set-up turns this switch on; it comes from the defaults and takes effect once
    // a passcode and an address exist.
    EXPECT_TRUE(manager.ShouldDisableSettings());
    manager.setParentalControlsEnabledFlag(false);
    EXPECT_FALSE(manager.ShouldDisableMicrobeDeaths());
    EXPECT_FALSE(manager.ShouldLimitPlayTime());
    // The plain getter reads the stored choice, while the Should... methods combine it with the
    // master switch. The choice survives, so turning the master switch off does not lose what the
    // parent had picked.
    EXPECT_TRUE(manager.disableMicrobeDeaths());
}

// A stretch within a single day. Play over midnight therefore takes two windows, one ending at 24
// and one starting at 0:00 on the next day.
struct Window {
    int startHour, startMinute, endHour, endMinute;  // endHour 24: the end of the day
};
// One row of the table: the limits, the play already counted, the time of day, and the two times
// the manager should work out from them. The maximum and the played time are in seconds, and the
// maximum applies to the Wednesday.
struct LockCase {
    const char* name;
    std::vector<Window> wednesdayWindows;
    std::vector<Window> thursdayWindows;
    double wednesdayMaximum;
    double playedSeconds;
    int nowHour, nowMinute;
    DateTime nextLock;
    DateTime nextPlay;  // MinValue: not checked
};

// An end at 24 is expressed as MaxValue, the value that stands for the end of the day in a window.
// The date of 3 June is used for Thursday's windows too, since a window keeps just its time of
// day.
DateTime EndOf(const Window& w) {
    return w.endHour == 24 ? DateTime::MaxValue() : DateTime(2026, 6, 3, w.endHour, w.endMinute, 0);
}

TEST_F(ParentalControlsManagerTest, AWeekOfLimitsGivesTheNextLockAndPlayTimes) {
    // In the first case 3600 - 1200 leaves 2400 seconds, so from 10:00 the lock falls at 10:40.
    // Windows that touch count as one stretch, so 9:00-10:00 and 10:00-11:00 lock at 11:00, while
    // a half-hour gap locks at 10:00 with play again at 10:30. When there is no play at the
    // moment, the lock time is the start of today, which has already passed.
    const LockCase cases[] = {
        {"one hour a day, 20 minutes played at 10:00", {}, {}, 3600, 1200, 10, 0, At(3, 10, 40), {}},
        {"touching windows join", {{9, 0, 10, 0}, {10, 0, 11, 0}}, {}, 86400, 0, 9, 30, At(3, 11, 0), {}},
        {"a gap ends the stretch",
         {{9, 0, 10, 0}, {10, 30, 11, 0}},
         {},
         86400,
         0,
         9,
         30,
         At(3, 10, 0),
         At(3, 10, 30)},
        {"outside the only window", {{18, 0, 19, 0}}, {}, 86400, 0, 17, 0, At(3, 0, 0), At(3, 18, 0)},
        {"the minute before the window", {{18, 0, 19, 0}}, {}, 86400, 0, 17, 59, At(3, 0, 0), At(3, 18, 0)},
        {"the window's first minute", {{18, 0, 19, 0}}, {}, 86400, 0, 18, 0, At(3, 19, 0), {}},
        {"the window's last minute", {{18, 0, 19, 0}}, {}, 86400, 0, 18, 59, At(3, 19, 0), {}},
        // At its end the lock time is now: the game locks.
        {"the window's end", {{18, 0, 19, 0}}, {}, 86400, 0, 19, 0, At(3, 19, 0), {}},
        {"no play today", {}, {}, 0, 0, 10, 0, At(3, 0, 0), At(4, 0, 0)},
        {"24:00 joins the next day's first window",
         {{22, 0, 24, 0}},
         {{0, 0, 2, 0}},
         86400,
         0,
         23,
         0,
         At(4, 2, 0),
         {}},
        {"no limit within a week", {}, {}, 86400, 0, 10, 0, DateTime::MaxValue(), {}},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is set before the manager is made, because the set-up takes today's date and
        // the last active time from it.
        SetNow(c.nowHour, c.nowMinute);
        ParentalControlsManager& manager = MakeLimitedManager();
        manager.PauseSaveSettings();
        for (const Window& w : c.wednesdayWindows)
            manager.AddPlayTime(wednesday, At(3, w.startHour, w.startMinute), EndOf(w), false);
        for (const Window& w : c.thursdayWindows)
            manager.AddPlayTime(thursday, At(3, w.startHour, w.startMinute), EndOf(w), false);
        manager.SetMaxPlayTime(wednesday, c.wednesdayMaximum, false);
        // The played time has to be in place before the save. The times are read right after it
        // with no explicit recalculation, so resuming and saving must bring them up to date.
        manager.todaysPlayDuration.totalSeconds = c.playedSeconds;
        manager.ResumeSaveSettings();
        manager.SaveSettings();
        EXPECT_EQ(manager.NextLockTime(), c.nextLock) << manager.NextLockTime().ToString();
        if (c.nextPlay != DateTime::MinValue()) {
            EXPECT_EQ(manager.NextPlayTime(), c.nextPlay) << manager.NextPlayTime().ToString();
        }
        // The step gives the engine a frame to finish the removal, so two managers do not work on
        // the same stored record when the next case makes its own.
        engine::Destroy(manager.gameObject());
        game.Step();
    }
}

TEST_F(ParentalControlsManagerTest, EveryDayWithoutPlayLeavesNoNextPlayTime) {
    SetNow(10, 0);
    ParentalControlsManager& manager = MakeLimitedManager();
    manager.PauseSaveSettings();
    // Days run from 0 to 6 with Wednesday as 3, so the loop covers the whole week. With a maximum
    // of 0 on each day the search for play time finds no day to stop at, and MaxValue says so.
    for (int day = 0; day < 7; ++day) manager.SetMaxPlayTime(day, 0, false);
    manager.ResumeSaveSettings();
    manager.SaveSettings();
    EXPECT_FALSE(manager.HasImmediatePlayTime());
    EXPECT_EQ(manager.NextPlayTime(), DateTime::MaxValue());
}

TEST_F(ParentalControlsManagerTest, ATemporaryPlayTimeEndsLaterAndCountsApart) {
    SetNow(17, 0);
    ParentalControlsManager& manager = MakeLimitedManager();
    manager.AddPlayTime(wednesday, At(3, 18, 0), At(3, 19, 0), true);
    EXPECT_FALSE(manager.HasImmediatePlayTime());
    manager.AddTemporaryPlayTime(TimeSpan::FromMinutes(30));
    EXPECT_TRUE(manager.HasImmediatePlayTime());
    EXPECT_TRUE(manager.IsInTemporaryPlayTime());
    // The window opens at 18:00, so at 17:00 there is no regular play. The granted 30 minutes
    // start now and end at 17:30, and that end becomes the lock time.
    EXPECT_EQ(manager.NextLockTime(), At(3, 17, 30));
    SetNow(17, 20);
    // Twenty minutes have passed since the last active time, 17:00 to 17:20. They go to the
    // temporary total as 20 * 60 = 1200 seconds and leave the regular total at 0, so a granted
    // time does not use up the day's maximum.
    manager.UpdateAndSavePlayDuration();
    EXPECT_DOUBLE_EQ(manager.todaysPlayDuration.totalTemporarySeconds, 20 * 60);
    EXPECT_DOUBLE_EQ(manager.todaysPlayDuration.totalSeconds, 0);
}

TEST_F(ParentalControlsManagerTest, AShortAbsenceCountsAsPlayAndALongOneDoesNot) {
    struct Case {
        double awaySeconds;
        double counted;
    };
    // The two cases lie on either side of the longest absence that still counts. They fix that 30
    // seconds is short and 120 is long, but not where exactly the limit lies between them.
    for (const Case c : {Case{30, 30}, Case{120, 0}}) {
        SCOPED_TRACE(c.awaySeconds);
        SetNow(10, 0);
        ParentalControlsManager& manager = MakeLimitedManager();
        // The order matters: losing focus marks the start of the absence, the clock moves while
        // the game is away, and regaining focus decides whether the gap counts. The update
        // afterwards adds what has been accepted.
        manager.OnApplicationFocus(false);
        clock->Advance(TimeSpan::FromSeconds(c.awaySeconds));
        manager.OnApplicationFocus(true);
        manager.UpdateAndSavePlayDuration();
        EXPECT_NEAR(manager.todaysPlayDuration.totalSeconds, c.counted, 0.001);
        engine::Destroy(manager.gameObject());
        game.Step();
    }
}

TEST_F(ParentalControlsManagerTest, MidnightStartsTheTotalsAgain) {
    SetNow(23, 50);
    ParentalControlsManager& manager = MakeLimitedManager();
    manager.todaysPlayDuration.totalSeconds = 5000;
    // The clock moves 20 minutes, from 23:50 to 0:10 on 4 June. The ten minutes before midnight
    // belong to the old day and go with its 5000 seconds, which leaves 600.
    SetNow(0, 10, 4);
    EXPECT_TRUE(manager.ResetPlayDurationIfRequired(false));
    EXPECT_EQ(manager.todaysPlayDuration.date, At(4, 0, 0));
    // Only the ten minutes after midnight count for the new day.
    EXPECT_NEAR(manager.todaysPlayDuration.totalSeconds, 600, 0.001);
}

TEST_F(ParentalControlsManagerTest, AStoredRecordWithSixDaysLoadsWithSevenDefaultDays) {
    ParentalControlsSettings stored;
    stored.daySettings.resize(6);
    // A mark to tell the two possible outcomes apart. If the list were merely filled up to seven
    // days, the first would still have 60 seconds; 86400 after loading shows that the whole list
    // was replaced.
    stored.daySettings[0].maxPlayTime = 60;
    stored.email = "not an address";
    // The save accepts the record as it is. The day count and the address are put right when the
    // record is read.
    ASSERT_TRUE(AmoebaFile::SaveParentalControlsSettings(stored));
    auto loaded = AmoebaFile::LoadParentalControlsSettings<ParentalControlsSettings>();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->daySettings.size(), 7u);
    EXPECT_EQ(loaded->daySettings[0].maxPlayTime, 86400);
    EXPECT_EQ(loaded->email, "");
}

TEST_F(ParentalControlsManagerTest, WindowsKeepTheirTimeOfDayAndSortByStart) {
    ParentalControlsManager& manager = MakeLimitedManager();
    // The date and the seconds are meant to be lost: 7 February 2030 14:05:42 is kept as 1 January
    // 2018 14:05:00. One shared date lets windows be compared by time of day, while the MaxValue
    // end stays as it is because it stands for 24:00.
    manager.AddPlayTime(1, DateTime(2030, 2, 7, 14, 5, 42), DateTime::MaxValue(), false);
    // This window starts earlier but is added later, so the order read back shows the sorting. The
    // first call passes false and this one true, and the stored record holds both windows.
    manager.AddPlayTime(1, DateTime(2030, 2, 7, 9, 0, 0), DateTime(2030, 2, 7, 9, 30, 0), true);
    auto loaded = AmoebaFile::LoadParentalControlsSettings<ParentalControlsSettings>();
    ASSERT_TRUE(loaded);
    const auto& windows = loaded->daySettings[1].playTimes;
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0]->startTime(), DateTime(2018, 1, 1, 9, 0, 0));
    EXPECT_EQ(windows[1]->startTime(), DateTime(2018, 1, 1, 14, 5, 0));
    EXPECT_EQ(windows[1]->endTime(), DateTime::MaxValue());
}

// ---- The passcode

TEST_F(ParentalControlsManagerTest, ThePasscodeDigestIsTheLowerCaseMd5OfItsDigits) {
    EXPECT_EQ(ParentalControlsManager::PasscodeHash("123456"), "e10adc3949ba59abbe56e057f20f883e");
    EXPECT_EQ(ParentalControlsManager::PasscodeHash(""), "");
}

TEST_F(ParentalControlsManagerTest, TheStoredPasscodeVerifiesWithoutItsDigestOrDigitsInTheFile) {
    ParentalControlsManager& manager = MakeLimitedManager();
    EXPECT_TRUE(manager.ValidatePasscode("123456"));
    EXPECT_FALSE(manager.ValidatePasscode("654321"));
    EXPECT_FALSE(manager.ValidatePasscode(""));
    const std::string bytes = PcDatBytes();
    // Must come before the searches, which would find nothing in an empty file and pass without
    // having tested anything.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("e10adc3949ba59abbe56e057f20f883e"), std::string::npos);
    EXPECT_EQ(bytes.find("123456"), std::string::npos);
    // The cloud copy of the file carries neither the digest nor the slow hash.
    auto cloud = BackendSerializer::RecordFileToBackendData(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->value("passcodeHash", std::string("missing")), "");
    EXPECT_FALSE(cloud->contains("passcodeVerifier"));
    EXPECT_EQ(cloud->value("email", std::string()), "parent@example.com");
    // Two set-ups of the same digits keep different salts.
    const std::string first = manager.settings.passcodeVerifier;
    manager.SetPasscode("123456");
    // The verifier differs although the digits are the same, so two verifiers cannot be compared
    // to see whether two passcodes match. ValidatePasscode has to do the check.
    EXPECT_NE(manager.settings.passcodeVerifier, first);
    EXPECT_TRUE(manager.ValidatePasscode("123456"));
}

TEST_F(ParentalControlsManagerTest, AnOldFilesDigestIsConvertedOnLoad) {
    ParentalControlsSettings old;
    old.passcodeHash = "e10adc3949ba59abbe56e057f20f883e";
    old.email = "parent@example.com";
    ASSERT_TRUE(AmoebaFile::SaveParentalControlsSettings(old));
    // MakeManager is used because MakeLimitedManager would replace the loaded record and set a
    // passcode of its own. The test makes no save itself, so the load must also have stored the
    // converted passcode.
    ParentalControlsManager& manager = MakeManager();
    EXPECT_TRUE(manager.ParentalControlsEnabled());
    EXPECT_TRUE(manager.ValidatePasscode("123456"));
    EXPECT_EQ(PcDatBytes().find("e10adc3949ba59abbe56e057f20f883e"), std::string::npos);
}

TEST_F(ParentalControlsManagerTest, FromTheFifthWrongEntryTheKeypadWaitsAlsoAfterARestart) {
    ParentalControlsManager* manager = &MakeLimitedManager();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(manager->ValidatePasscode("000000"));
    EXPECT_EQ(manager->PasscodeEntryWaitSeconds(), 0);
    EXPECT_FALSE(manager->ValidatePasscode("000000"));
    EXPECT_NEAR(manager->PasscodeEntryWaitSeconds(), 30, 0.01);
    // A new manager stands in for a restart. It shares no memory with the old one, so the wait it
    // reports must come from storage. MakeLimitedManager would not do here, since setting a
    // passcode ends the wait.
    engine::Destroy(manager->gameObject());
    game.Step();
    manager = &MakeManager();
    EXPECT_NEAR(manager->PasscodeEntryWaitSeconds(), 30, 0.01);
    // Even the right passcode waits.
    EXPECT_FALSE(manager->ValidatePasscode("123456"));
    clock->Advance(TimeSpan::FromSeconds(31));
    // Counts as the sixth wrong entry and gives 60 seconds. The entry refused during the wait was
    // not counted; otherwise this would be the seventh and the wait 120.
    EXPECT_FALSE(manager->ValidatePasscode("000000"));
    EXPECT_NEAR(manager->PasscodeEntryWaitSeconds(), 60, 0.01);
    clock->Advance(TimeSpan::FromSeconds(61));
    EXPECT_TRUE(manager->ValidatePasscode("123456"));
    EXPECT_EQ(manager->passcodeAttempts.wrongEntriesInARow, 0);
}

TEST_F(ParentalControlsManagerTest, TheWaitDoublesUpToAQuarterOfAnHour) {
    ParentalControlsManager& manager = MakeLimitedManager();
    // The waits from the fifth wrong entry on. Each doubles the one before until 480 * 2 = 960
    // would pass the limit, so it stays at 900 seconds, a quarter of an hour.
    const double waits[] = {30, 60, 120, 240, 480, 900, 900};
    for (int i = 0; i < 4; ++i) manager.ValidatePasscode("000000");
    for (double wait : waits) {
        manager.ValidatePasscode("000000");
        EXPECT_NEAR(manager.PasscodeEntryWaitSeconds(), wait, 0.01);
        // One second more than the wait, so the next entry is really examined. An entry made while
        // the wait still runs would not count and the wait would not grow.
        clock->Advance(TimeSpan::FromSeconds(wait + 1));
    }
}

// A passcode set through the mailed change key ends the wait at once, also for the next start; a
// digest the backend hands over does not.
TEST_F(ParentalControlsManagerTest, ANewPasscodeFromTheKeypadEndsTheWaitAndARetrievedOneDoesNot) {
    ParentalControlsManager* manager = &MakeLimitedManager();
    for (int i = 0; i < 5; ++i) manager->ValidatePasscode("000000");
    ASSERT_NEAR(manager->PasscodeEntryWaitSeconds(), 30, 0.01);
    // Replaces the passcode but leaves the count of wrong entries and the running wait alone,
    // unlike SetPasscode below.
    manager->SetPasscodeFromHash("c33367701511b4f6020ec61ded352059");  // "654321"
    EXPECT_NEAR(manager->PasscodeEntryWaitSeconds(), 30, 0.01);

    manager->SetPasscode("654321");
    EXPECT_EQ(manager->PasscodeEntryWaitSeconds(), 0);
    // The new manager shows that the end of the wait was stored too, and not just cleared in
    // memory.
    engine::Destroy(manager->gameObject());
    game.Step();
    manager = &MakeManager();
    EXPECT_EQ(manager->PasscodeEntryWaitSeconds(), 0);
    EXPECT_EQ(manager->passcodeAttempts.wrongEntriesInARow, 0);
    EXPECT_TRUE(manager->ValidatePasscode("654321"));
}

// ---- The backend's replies

BackendEventResponse Reply(const nlohmann::json& data) {
    BackendEventResponse response;
    response.ScriptData = data;
    return response;
}

TEST_F(ParentalControlsManagerTest, ARetrievedDigestReplacesThePasscodeAndAMissingKeyKeepsIt) {
    ParentalControlsManager& manager = MakeLimitedManager();
    // A reply without the address is malformed: nothing changes, and the next try is 15 s later.
    EXPECT_FALSE(manager.ProcessParentalControlsFromServer(Reply({{"pcpasscodeHash", "x"}})));
    // The reply did carry a digest, but it is not applied without the address: the two keys take
    // effect together or not at all.
    EXPECT_TRUE(manager.ValidatePasscode("123456"));
    EXPECT_EQ(manager.ParentalControlsEmail(), "parent@example.com");
    EXPECT_TRUE(manager.HadErrorWhileRetrievingParentalControls());
    // An exact comparison works because the clock stands still between the reply and this line.
    EXPECT_EQ(manager.nextRetrievalAttempt, DateTime::Now().AddSeconds(15));
    // The backend's digest of other digits replaces the passcode.
    EXPECT_TRUE(manager.ProcessParentalControlsFromServer(
        Reply({{"pcpasscodeHash", ParentalControlsManager::PasscodeHash("111111")},
               {"pcemail", "mum@example.org"}})));
    EXPECT_TRUE(manager.HasRetrievedParentalControls());
    EXPECT_TRUE(manager.ValidatePasscode("111111"));
    EXPECT_FALSE(manager.ValidatePasscode("123456"));
    EXPECT_EQ(manager.ParentalControlsEmail(), "mum@example.org");
    // Present but empty clears.
    EXPECT_TRUE(manager.ProcessParentalControlsFromServer(Reply({{"pcpasscodeHash", ""}, {"pcemail", ""}})));
    EXPECT_TRUE(manager.RequiresSetup());
    EXPECT_FALSE(manager.ParentalControlsEnabled());
}

TEST_F(ParentalControlsManagerTest, AFailedRetrievalKeepsTheLocalSettings) {
    ParentalControlsManager& manager = MakeLimitedManager();
    BackendEventResponse failed;
    failed.HasErrors = true;
    failed.Errors = {{"error", "timeout"}};
    // An error leaves the passcode, the address and the switches in force and does not count as a
    // retrieval, so the controls keep working without an answer.
    EXPECT_FALSE(manager.ProcessParentalControlsFromServer(failed));
    EXPECT_FALSE(manager.HasRetrievedParentalControls());
    EXPECT_TRUE(manager.ParentalControlsEnabled());
}

TEST_F(ParentalControlsManagerTest, OfflineNothingIsRequested) {
    ParentalControlsManager& manager = MakeLimitedManager();
    // Three frames in which the manager could have started a request by itself; the flags then
    // show that it did not.
    game.Step(3);
    EXPECT_FALSE(manager.retrievingParentalControls);
    EXPECT_FALSE(manager.HasRetrievedParentalControls());
}

TEST_F(ParentalControlsManagerTest, SettingsRepliesAreReadForSuccessAndTheirTexts) {
    struct Case {
        const char* name;
        nlohmann::json data;
        bool hasErrors;
        bool result;
        std::string success, error;
    };
    // The result is true when the reply has no errors, says pcsuccess and carries no error text.
    // An error text outweighs pcsuccess, and with HasErrors set the reply's data does not count.
    const Case cases[] = {
        {"success alone", {{"pcsuccess", true}}, false, true, "", ""},
        {"success with its text",
         {{"pcsuccess", true}, {"pcsuccessmessage", "Done"}},
         false,
         true,
         "Done",
         ""},
        {"success with an error text",
         {{"pcsuccess", true}, {"pcerrormessage", "Wrong passcode"}},
         false,
         false,
         "",
         "Wrong passcode"},
        {"no script data", nlohmann::json::object(), false, false, "", ""},
        {"errors", {{"pcsuccess", true}}, true, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackendEventResponse response = Reply(c.data);
        response.HasErrors = c.hasErrors;
        // Both texts start with a leftover value, so the test sees that they are overwritten even
        // when the reply has no text for them. A caller can reuse its strings without showing an
        // old message.
        std::string success = "old", error = "old";
        EXPECT_EQ(ParentalControlsManager::GetResponseResults(response, success, error), c.result);
        EXPECT_EQ(success, c.success);
        EXPECT_EQ(error, c.error);
    }
}

// ---- The e-mail check

TEST(TestEmailTest, AcceptsTheAddressesOfTheRules) {
    // These sit close to the limits of the rules: one character before the @, an underscore in the
    // domain, a two-character last part, and a last part with a digit after its first letter.
    for (const char* address : {"a@example.com", "john.smith@example.com", "jo-hn2@my-mail9.co.uk",
                                "ab@cd.ef", "first_last@ex_ample.com", "x-y@d0.a1"}) {
        SCOPED_TRACE(address);
        EXPECT_TRUE(TestEmail::IsEmail(address));
    }
}

TEST(TestEmailTest, RejectsWhatTheRulesLeaveOut) {
    // The last part fails with one character, with 25, and with a digit in front. The address with
    // a line break at its end is there because some patterns accept an end just before a final
    // line break, while here the whole text has to match.
    for (const char* address :
         {"ab@c.example.com", "ab@example.c", "ab@example.1com", "+@example.com", "_@example.com",
          "example.com", ".ab@example.com", "ab.@example.com", "a..b@example.com", "ab@.example.com",
          "ab@example..com", "ab@example.com.", "ab@127.0.0.1", "ab@example.com\n", "a b@example.com",
          "ab@example.abcdefghijklmnopqrstuvwxy", ""}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(TestEmail::IsEmail(address));
    }
}

TEST(TestEmailTest, AHostileLongTextIsRefused) {
    EXPECT_FALSE(TestEmail::IsEmail(std::string(10000, 'a') + "@example.com"));
    std::string dotted;
    // Gives 10000 characters in 5000 dotted parts, followed by an @ with no domain. Text like this
    // offers a pattern many places to split before it gives up, so the refusal must also come
    // quickly. The accepted address below has 242 + 12 = 254 characters.
    for (int i = 0; i < 5000; ++i) dotted += "a.";
    EXPECT_FALSE(TestEmail::IsEmail(dotted + "@"));
    // 254 characters is still an address.
    EXPECT_TRUE(TestEmail::IsEmail(std::string(242, 'a') + "@example.com"));
}

}  // namespace
