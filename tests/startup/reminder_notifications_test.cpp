/*
 * Checks which enclosures get the weekly reminders, in what order, and how the names in their text
 * are joined. ScheduleAll receives the enclosures, the one just loaded, a fixed time and a lookup
 * for group names, so most tests need no engine or files and read the result from a recording
 * double. The last tests use the real desktop schedule file and saved amoeba records, and these
 * start a headless engine first.
 */
#include "startup/reminder_notifications.h"

#include <gtest/gtest.h>

#include <map>

#include "activities/online/account_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/services/main_thread_queue.h"
#include "engine/services/notifications/desktop_notifications.h"
#include "engine/services/notifications/local_notifications.h"
#include "engine_test/headless_engine.h"
#include "startup/launch_payload.h"

namespace {

// Keeps what is scheduled, in order.
class RecordingNotifications : public engine::LocalNotifications {
public:
    int Schedule(const engine::LocalNotification& notification) override {
        pending.push_back(notification);
        // The stored copy gets a fresh id, counted from 1, whatever id the caller put in.
        // CancelAll leaves the counter alone, so ids are not reused.
        pending.back().id = ++nextId;
        return nextId;
    }
    void CancelAll() override {
        ++cancels;
        pending.clear();
    }
    std::vector<engine::LocalNotification> Pending() const override { return pending; }
    std::optional<engine::LocalNotification> launchNotification() const override { return std::nullopt; }
    int SubscribeLaunched(engine::ServiceEvent<const engine::LocalNotification&>::Handler) override {
        return 0;
    }
    void UnsubscribeLaunched(int) override {}
    void Update() override {}

    std::vector<engine::LocalNotification> pending;
    int cancels = 0;
    int nextId = 0;
};

using Meta = ReminderNotifications::EnclosureMetaData;

class ReminderNotificationsTest : public ::testing::Test {
protected:
    // A fixed seed makes random choices repeat from run to run. The tests still compare the texts
    // relative to the first one chosen, not to a certain entry.
    void SetUp() override { engine::Random::InitState(7); }

    // An enclosure last visited `daysAgo` days before now, whose group holds `names`.
    Meta Enclosure(double daysAgo, std::string names) {
        Meta meta{engine::Guid::NewGuid(), now.AddDays(-daysAgo), engine::Guid::NewGuid()};
        // This entry is what makes the group readable. A test that wants an unreadable group
        // builds its Meta directly and leaves the map alone.
        groups[meta.amoebaGroupGUID] = std::move(names);
        return meta;
    }
    ReminderNotifications::GroupNames Names() {
        // Captures the fixture and searches the map at call time. An unknown group gives nullopt,
        // which differs from a group whose names are empty.
        return [this](const engine::Guid& group) -> std::optional<std::string> {
            auto found = groups.find(group);
            if (found == groups.end()) return std::nullopt;
            return found->second;
        };
    }
    std::string PayloadOf(const Meta& meta) {
        return LaunchPayload::MakeEnclosurePayload(meta.enclosureGUID);
    }

    engine::DateTime now{2026, 3, 2, 10, 0, 0, 0, engine::DateTimeKind::Utc};
    std::map<engine::Guid, std::string> groups;
    RecordingNotifications notifications;
};

TEST_F(ReminderNotificationsTest, ThreeWeeklyRemindersAtThreeFiveAndSevenDays) {
    Meta recent = Enclosure(1, "Pip & Dot");
    ASSERT_EQ(ReminderNotifications::ScheduleAll(notifications, {recent}, recent.enclosureGUID, now, Names()),
              3);
    ASSERT_EQ(notifications.pending.size(), 3u);
    const double days[] = {3, 5, 7};
    for (size_t i = 0; i < 3; ++i) {
        const auto& n = notifications.pending[i];
        EXPECT_EQ(n.fireDate, now.AddDays(days[i]));
        EXPECT_EQ(n.repeat, engine::NotificationRepeat::Weekly);
        EXPECT_EQ(n.userInfo.at("data"), PayloadOf(recent));
        EXPECT_EQ(n.tickerText, "");
        EXPECT_NE(n.body.find("Pip & Dot are getting "), std::string::npos) << n.body;
        // rfind with position 0 can match at the very start alone, so this is a test for the
        // prefix; what follows it is left open.
        EXPECT_EQ(n.soundName.rfind("notification_babble", 0), 0u);
    }
    // Three consecutive texts of the table, wrapping round.
    auto indexOf = [](const engine::LocalNotification& n) {
        for (size_t k = 0; k < ReminderNotifications::notificationInfo.size(); ++k)
            if (ReminderNotifications::notificationInfo[k].title == n.title) return k;
        // Lies outside the table, so a title that is not found fails the ASSERT_LT below instead
        // of passing as an entry.
        return size_t(99);
    };
    size_t first = indexOf(notifications.pending[0]);
    ASSERT_LT(first, 5u);
    // The remainder wraps the index: if the first text is entry 4, the next two are entries 0 and
    // 1.
    EXPECT_EQ(indexOf(notifications.pending[1]), (first + 1) % 5);
    EXPECT_EQ(indexOf(notifications.pending[2]), (first + 2) % 5);
    EXPECT_EQ(notifications.pending[0].iconName, ReminderNotifications::notificationInfo[first].largeIcon);
}

TEST_F(ReminderNotificationsTest, RescheduleCancelsTheOldReminders) {
    Meta a = Enclosure(1, "Pip");
    Meta b = Enclosure(2, "Dot");
    ReminderNotifications::ScheduleAll(notifications, {a, b}, a.enclosureGUID, now, Names());
    ReminderNotifications::ScheduleAll(notifications, {a, b}, b.enclosureGUID, now, Names());
    // One cancellation for each call, the first included, although nothing was scheduled then.
    EXPECT_EQ(notifications.cancels, 2);
    ASSERT_EQ(notifications.pending.size(), 3u);  // the new three only
    EXPECT_EQ(notifications.pending[0].userInfo.at("data"), PayloadOf(b));
}

TEST_F(ReminderNotificationsTest, WalkStopsAtTheFirstEnclosureOlderThanAWeek) {
    Meta oneDay = Enclosure(1, "One");
    Meta threeDays = Enclosure(3, "Three");
    Meta tenDays = Enclosure(10, "Ten");
    // Passed oldest first, so the expected order shows that ScheduleAll sorts by last visit
    // itself. The ten-day-old one drops out, and the two that remain fill three places in turn:
    // one day, three days, one day.
    ReminderNotifications::ScheduleAll(notifications, {tenDays, threeDays, oneDay}, oneDay.enclosureGUID, now,
                                       Names());
    ASSERT_EQ(notifications.pending.size(), 3u);
    EXPECT_EQ(notifications.pending[0].userInfo.at("data"), PayloadOf(oneDay));
    EXPECT_EQ(notifications.pending[1].userInfo.at("data"), PayloadOf(threeDays));
    EXPECT_EQ(notifications.pending[2].userInfo.at("data"), PayloadOf(oneDay));
}

TEST_F(ReminderNotificationsTest, OnlyOldEnclosuresStillGiveTheNewestOne) {
    Meta older = Enclosure(20, "Older");
    Meta old = Enclosure(9, "Old");
    // No enclosure is within a week and the loaded id matches none. The newest, nine days old, is
    // then used for all three reminders instead of leaving none.
    ReminderNotifications::ScheduleAll(notifications, {older, old}, engine::Guid::NewGuid(), now, Names());
    ASSERT_EQ(notifications.pending.size(), 3u);
    for (const auto& n : notifications.pending) EXPECT_EQ(n.userInfo.at("data"), PayloadOf(old));
}

TEST_F(ReminderNotificationsTest, JustLoadedEnclosureComesFirst) {
    Meta recent = Enclosure(0.5, "Recent");
    Meta loaded = Enclosure(2, "Loaded");
    // By last visit `recent` would lead, at half a day against two. The loaded id moves the older
    // one to the front, and `recent` follows.
    ReminderNotifications::ScheduleAll(notifications, {recent, loaded}, loaded.enclosureGUID, now, Names());
    ASSERT_EQ(notifications.pending.size(), 3u);
    EXPECT_EQ(notifications.pending[0].userInfo.at("data"), PayloadOf(loaded));
    EXPECT_EQ(notifications.pending[1].userInfo.at("data"), PayloadOf(recent));
}

TEST_F(ReminderNotificationsTest, NoReadableGroupCancelsAllAndSchedulesNone) {
    Meta unreadable{engine::Guid::NewGuid(), now.AddDays(-1), engine::Guid::NewGuid()};
    // Something must be pending beforehand, so that the empty list afterwards proves the
    // cancellation happens even when there is nothing new to schedule.
    notifications.Schedule(engine::LocalNotification{});
    EXPECT_EQ(ReminderNotifications::ScheduleAll(notifications, {unreadable}, unreadable.enclosureGUID, now,
                                                 Names()),
              0);
    EXPECT_TRUE(notifications.pending.empty());
    EXPECT_EQ(ReminderNotifications::ScheduleAll(notifications, {}, engine::Guid::Empty(), now, Names()), 0);
}

// The desktop's schedule file: the reminders replace what was there in one write, and a restart
// finds them.
TEST_F(ReminderNotificationsTest, TheNewRemindersReplaceTheSavedScheduleInOneWrite) {
    engine_test::HeadlessEngine game;
    engine::MainThreadQueue queue;
    const std::string path = engine::DesktopNotifications::FilePath();
    // Written before the DesktopNotifications object is made, so that it starts from a saved
    // schedule: one old reminder with id 4, and 5 as the next id.
    ASSERT_TRUE(engine::Files::WriteAllText(
        path, R"({"nextId": 5, "notifications": [{"id": 4, "fireDateTicks": 639000000000000000}]})"));
    engine::DesktopNotifications desktop(queue);
    int writes = 0;
    // Installed after the seed file is written, so just the writes made by ScheduleAll are
    // counted. The comparison adds 1 for the schedule file and 0 for another target; returning
    // true lets the write go on.
    engine::Files::SetCrashHookForTests([&](const std::string& target) {
        writes += target == path;
        return true;
    });
    Meta recent = Enclosure(1, "Pip & Dot");
    const int scheduled =
        ReminderNotifications::ScheduleAll(desktop, {recent}, recent.enclosureGUID, now, Names());
    // The hook refers to `writes` and `path` of this test, so it is removed before they go out of
    // scope.
    engine::Files::SetCrashHookForTests(nullptr);
    EXPECT_EQ(scheduled, 3);
    EXPECT_EQ(writes, 1);
    // A second object stands for the restart: it knows what the file holds, not what `desktop` has
    // in memory.
    const std::vector<engine::LocalNotification> pending = engine::DesktopNotifications(queue).Pending();
    ASSERT_EQ(pending.size(), 3u);
    const double days[] = {3, 5, 7};
    for (size_t i = 0; i < 3; ++i) {
        // The ids run on from the saved counter as 5, 6 and 7, and the old id 4 is gone.
        EXPECT_EQ(pending[i].id, 5 + int(i));
        EXPECT_EQ(pending[i].fireDate, now.AddDays(days[i]));
        EXPECT_EQ(pending[i].userInfo.at("data"), PayloadOf(recent));
    }
}

TEST(ReminderNames, JoinedWithCommasAndAmpersand) {
    EXPECT_EQ(ReminderNotifications::ConcatenatedNames({}), "");
    EXPECT_EQ(ReminderNotifications::ConcatenatedNames({"Pip"}), "Pip");
    EXPECT_EQ(ReminderNotifications::ConcatenatedNames({"Pip", "Dot"}), "Pip & Dot");
    EXPECT_EQ(ReminderNotifications::ConcatenatedNames({"Pip", "Dot", "Zig", "Zag"}), "Pip, Dot, Zig & Zag");
    EXPECT_EQ(ReminderNotifications::ConcatenatedNames({"", "Dot", "Zig"}), "Dot & Zig")
        << "an empty first name adds no separator";
}

// The names come from the saved group and traits records; an amoeba without traits is skipped
// and an empty name reads "Amoeba".
TEST(ReminderNames, ReadFromTheSavedGroup) {
    engine_test::HeadlessEngine game;
    engine::GameObject::Create("Account").AddComponent<AccountManager>();  // the storage needs an account
    auto saveAmoeba = [](const char* name) {
        engine::Guid guid = engine::Guid::NewGuid();
        TraitsValues traits;
        traits.name = name;
        AmoebaFile::AmoebaRecords records;
        records.guid = guid;
        // The record points to the local traits, so it has to be saved before the lambda returns.
        records.traits = &traits;
        EXPECT_TRUE(AmoebaFile::SaveAmoebaTraits(records, UploadPriority::Never));
        return guid;
    };
    AmoebaGroupValues group;
    group.groupGUID = engine::Guid::NewGuid();
    // Four ids give three names: the second id has no saved traits and leaves no gap or separator
    // behind.
    group.amoebaGUIDs = {saveAmoeba("Pip"), engine::Guid::NewGuid(), saveAmoeba(""), saveAmoeba("Dot")};
    ASSERT_TRUE(AmoebaFile::SaveAmoebaGroup(group, UploadPriority::Never));

    EXPECT_EQ(ReminderNotifications::SavedGroupNames(group.groupGUID), "Pip, Amoeba & Dot");
    // A group that was not saved gives nullopt, not an empty text, the same answer the fixture's
    // lookup gives for an unreadable group.
    EXPECT_EQ(ReminderNotifications::SavedGroupNames(engine::Guid::NewGuid()), std::nullopt);
}

}  // namespace
