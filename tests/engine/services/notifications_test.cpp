#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/services/notifications/desktop_notifications.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"

namespace {

using engine::DateTime;
using engine::DesktopNotifications;
using engine::Files;
using engine::LocalNotification;
using engine::NotificationRepeat;
using engine::TimeSpan;

class NotificationsTest : public engine_test::EngineTest {
protected:
    NotificationsTest()
        : clock(std::make_shared<engine::ManualDeviceClock>(
              DateTime(2026, 3, 2, 12, 0, 0, 0, engine::DateTimeKind::Utc))) {
        DateTime::SetDeviceClock(clock);
    }
    ~NotificationsTest() override {
        DateTime::ResetDeviceClock();
        DesktopNotifications::ClearLaunchOption();
    }

    static LocalNotification Reminder(DateTime when, NotificationRepeat repeat, const std::string& title) {
        LocalNotification n;
        n.fireDate = when;
        n.repeat = repeat;
        n.title = title;
        n.body = "Pip and Dot are getting hungry!";
        n.iconName = "notification_hunger.png";
        n.soundName = "notification_babble3.mp3";
        n.userInfo = {{"data", "screen=playground;enclosure=0f8fad5b-d9cb-469f-a165-70867728950e"}};
        return n;
    }

    std::unique_ptr<DesktopNotifications> Make() {
        auto n = std::make_unique<DesktopNotifications>(queue);
        n->SetPresenterForTests([this](const LocalNotification& shown) { presented.push_back(shown); });
        return n;
    }

    std::shared_ptr<engine::ManualDeviceClock> clock;
    engine::MainThreadQueue queue;
    std::vector<LocalNotification> presented;
};

// Puts a stand-in notify-send, which writes its arguments one a line, in a folder of the data
// folder, and the given PATH in place while the test runs.
class DesktopServiceTest : public NotificationsTest {
protected:
    DesktopServiceTest() : folder(game.dataFolder() / "bin") {
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        Files::CreateDirectory(folder);
        std::string script = Files::Combine(folder, "notify-send");
        Files::WriteAllText(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + ArgsFile() + ".part\"\nmv \"" +
                                        ArgsFile() + ".part\" \"" + ArgsFile() + "\"\n");
        chmod(script.c_str(), 0755);
    }
    ~DesktopServiceTest() override { setenv("PATH", oldPath.c_str(), 1); }

    std::string ArgsFile() const { return Files::Combine(folder, "args.txt"); }
    std::optional<std::string> WaitForArgs() const {
        for (int i = 0; i < 500 && !Files::FileExists(ArgsFile()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Files::ReadAllText(ArgsFile());
    }

    std::string folder;
    std::string oldPath;
};

TEST_F(DesktopServiceTest, TitleAndBodyReachNotifySendAsPlainArguments) {
    setenv("PATH", (folder + ":/usr/bin:/bin").c_str(), 1);
    DesktopNotifications notifications(queue);
    LocalNotification n = Reminder(DateTime::UtcNow().AddMinutes(-1), NotificationRepeat::None, "--help");
    n.body = "$(touch pwned); `id` \"quoted\"";
    ASSERT_NE(notifications.Schedule(n), 0);
    notifications.Update();
    auto args = WaitForArgs();
    ASSERT_TRUE(args);
    EXPECT_EQ(*args, "--app-name=Zindelo\n--\n--help\n$(touch pwned); `id` \"quoted\"\n");
    EXPECT_FALSE(Files::FileExists(Files::Combine(folder, "pwned")));
}

TEST_F(DesktopServiceTest, AProgramFoundOnlyThroughARelativePathEntryIsNotRun) {
    setenv("PATH", "bin", 1);
    char here[4096];
    ASSERT_TRUE(getcwd(here, sizeof(here)));
    ASSERT_EQ(chdir(game.dataFolder().path().c_str()), 0);
    engine::LogCapture log;
    {
        DesktopNotifications notifications(queue);
        ASSERT_NE(notifications.Schedule(
                      Reminder(DateTime::UtcNow().AddMinutes(-1), NotificationRepeat::None, "t")),
                  0);
        notifications.Update();
    }
    EXPECT_EQ(chdir(here), 0);
    EXPECT_TRUE(log.Contains("only logged"));
}

TEST_F(NotificationsTest, TheScheduleSurvivesARestart) {
    DateTime now = DateTime::UtcNow();
    {
        auto notifications = Make();
        notifications->Schedule(Reminder(now.AddDays(5), NotificationRepeat::Weekly, "second"));
        notifications->Schedule(Reminder(now.AddDays(3), NotificationRepeat::Weekly, "first"));
    }
    auto restarted = Make();
    auto pending = restarted->Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].title, "first");  // by fire date
    EXPECT_EQ(pending[0].fireDate, now.AddDays(3));
    EXPECT_EQ(pending[0].repeat, NotificationRepeat::Weekly);
    EXPECT_EQ(pending[0].soundName, "notification_babble3.mp3");
    EXPECT_EQ(pending[0].userInfo.at("data"),
              "screen=playground;enclosure=0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_NE(pending[0].id, pending[1].id);
    int third = restarted->Schedule(Reminder(now.AddDays(7), NotificationRepeat::None, "third"));
    EXPECT_GT(third, std::max(pending[0].id, pending[1].id));  // ids are not reused after a restart

    restarted->CancelAll();
    EXPECT_TRUE(Make()->Pending().empty());
}

TEST_F(NotificationsTest, ADueNotificationShowsOnceAndAWeeklyOneMovesOnByWeeks) {
    DateTime now = DateTime::UtcNow();
    auto notifications = Make();
    std::vector<std::string> received;
    notifications->received.Subscribe([&](const LocalNotification& n) { received.push_back(n.title); });
    notifications->Schedule(Reminder(now.AddDays(3), NotificationRepeat::Weekly, "weekly"));
    notifications->Schedule(Reminder(now.AddDays(4), NotificationRepeat::None, "once"));

    notifications->Update();
    EXPECT_TRUE(presented.empty());

    clock->Advance(TimeSpan::FromDays(4.5));  // both due; the game was busy for a while
    notifications->Update();
    ASSERT_EQ(presented.size(), 2u);
    EXPECT_EQ(received, (std::vector<std::string>{"weekly", "once"}));

    auto pending = Make()->Pending();  // what was saved
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].title, "weekly");
    EXPECT_EQ(pending[0].fireDate, now.AddDays(10));

    notifications->Update();
    EXPECT_EQ(presented.size(), 2u);
}

TEST_F(NotificationsTest, ADamagedScheduleIsSetAsideAndTheGameStartsEmpty) {
    ASSERT_TRUE(
        engine::Files::WriteAllText(DesktopNotifications::FilePath(), "{\"notifications\": [ damaged"));
    engine::LogCapture log;
    auto notifications = Make();
    EXPECT_TRUE(notifications->Pending().empty());
    EXPECT_TRUE(log.Contains("could not be read"));
    EXPECT_EQ(engine::Files::ListFiles(engine::Files::DataFolder(), "notifications.json.corrupt-*").size(),
              1u);
}

TEST_F(NotificationsTest, EntriesWithImpossibleValuesAreSkippedAndTheRestKept) {
    ASSERT_TRUE(engine::Files::WriteAllText(DesktopNotifications::FilePath(), R"({"nextId": 99999999999,
        "notifications": [
          {"id": 2147483647, "fireDateTicks": 0},
          {"id": -4, "fireDateTicks": 0},
          {"id": 3, "fireDateTicks": "soon"},
          {"id": 5, "fireDateTicks": -99999999999999999, "title": "kept", "repeat": "weekly"},
          "not an entry"
        ]})"));
    engine::LogCapture log;
    auto notifications = Make();
    ASSERT_EQ(notifications->Pending().size(), 1u);
    EXPECT_EQ(notifications->Pending()[0].title, "kept");
    EXPECT_TRUE(log.Contains("Skipped a damaged entry"));
    EXPECT_GT(
        notifications->Schedule(Reminder(DateTime::UtcNow().AddDays(1), NotificationRepeat::None, "new")), 5);
    notifications->Update();  // the weekly one from long ago shows once and moves on
    EXPECT_EQ(presented.size(), 1u);
    EXPECT_EQ(notifications->Pending().size(), 2u);
}

TEST_F(NotificationsTest, IdsStayPositiveAndDistinctWhenTheCounterReachesTheLargestId) {
    ASSERT_TRUE(engine::Files::WriteAllText(DesktopNotifications::FilePath(),
                                            R"({"nextId": 2147483646, "notifications": []})"));
    DateTime now = DateTime::UtcNow();
    int first = 0, second = 0;
    {
        auto notifications = Make();
        first = notifications->Schedule(Reminder(now.AddDays(1), NotificationRepeat::None, "first"));
        second = notifications->Schedule(Reminder(now.AddDays(2), NotificationRepeat::None, "second"));
    }
    EXPECT_EQ(first, 2147483646);
    EXPECT_GT(second, 0);
    EXPECT_NE(first, second);
    auto pending = Make()->Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].id, first);
    EXPECT_EQ(pending[1].id, second);
}

TEST_F(NotificationsTest, ADamagedCounterIsMendedFromTheIdsPresent) {
    struct Case {
        const char* counter;
        int expected;
    };
    const Case cases[] = {{"-7", 10},         {"0", 10}, {"\"twelve\"", 10},
                          {"2147483648", 10}, {"4", 10}, {"20", 20}};
    for (const Case& c : cases) {
        std::string text = std::string(R"({"nextId": )") + c.counter +
                           R"(, "notifications": [{"id": 9, "fireDateTicks": 639000000000000000},
                               {"id": 3, "fireDateTicks": 639000000000000000}]})";
        ASSERT_TRUE(engine::Files::WriteAllText(DesktopNotifications::FilePath(), text));
        auto notifications = Make();
        EXPECT_EQ(
            notifications->Schedule(Reminder(DateTime::UtcNow().AddDays(1), NotificationRepeat::None, "n")),
            c.expected)
            << c.counter;
    }
}

TEST_F(NotificationsTest, TwoEntriesWithOneIdKeepBothUnderDistinctIds) {
    ASSERT_TRUE(
        engine::Files::WriteAllText(DesktopNotifications::FilePath(), R"({"nextId": 8, "notifications": [
        {"id": 7, "fireDateTicks": 639000000000000000, "title": "a"},
        {"id": 7, "fireDateTicks": 639000000000000001, "title": "b"}]})"));
    auto pending = Make()->Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_NE(pending[0].id, pending[1].id);
    EXPECT_GT(pending[0].id, 0);
    EXPECT_GT(pending[1].id, 0);
}

// A whole new schedule put in place as a cancel and one schedule after another do it.
std::vector<int> CancelAndScheduleOneByOne(DesktopNotifications& notifications,
                                           const std::vector<LocalNotification>& schedule) {
    notifications.CancelAll();
    std::vector<int> ids;
    for (const LocalNotification& n : schedule) ids.push_back(notifications.Schedule(n));
    return ids;
}

// The file layer's test hooks, cleared however the test ends.
struct FileHooks {
    ~FileHooks() {
        Files::SetCrashHookForTests(nullptr);
        Files::SetReadFailureHookForTests(nullptr);
    }
};

constexpr const char* kScheduleOnDisk = R"({"nextId": 8, "notifications": [
    {"id": 3, "fireDateTicks": 639000000000000000, "title": "old three"},
    {"id": 7, "fireDateTicks": 639100000000000000, "title": "old seven", "repeat": "weekly"}]})";

TEST_F(NotificationsTest, ReplacingTheScheduleLeavesTheFileAndIdsThatACancelAndSchedulesOneByOneLeave) {
    const DateTime now = DateTime::UtcNow();
    // Two at one time (kept in the order given), one given in local time, weekly and single ones.
    const std::vector<LocalNotification> five = {
        Reminder(now.AddDays(3), NotificationRepeat::Weekly, "lonely"),
        Reminder(now.AddDays(1), NotificationRepeat::Weekly, "stressed"),
        Reminder(now.AddDays(3), NotificationRepeat::None, "bored"),
        Reminder(DateTime(2026, 3, 4, 9, 30, 0, 0, engine::DateTimeKind::Local), NotificationRepeat::Weekly,
                 "hungry"),
        Reminder(now.AddDays(2), NotificationRepeat::Weekly, "dirty"),
    };
    struct Case {
        const char* name;
        const char* onDisk;  // null: no schedule file yet
        std::vector<LocalNotification> schedule;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"over a saved schedule", kScheduleOnDisk, five, {8, 9, 10, 11, 12}},
        {"with no file yet", nullptr, five, {1, 2, 3, 4, 5}},
        {"by an empty one", kScheduleOnDisk, {}, {}},
        {"by an empty one with no file", nullptr, {}, {}},
    };
    for (const Case& c : cases) {
        std::optional<std::string> written[2];
        std::vector<LocalNotification> pending[2];
        for (int replace = 0; replace < 2; ++replace) {
            Files::DeleteFile(DesktopNotifications::FilePath());
            if (c.onDisk) {
                ASSERT_TRUE(Files::WriteAllText(DesktopNotifications::FilePath(), c.onDisk));
            }
            auto notifications = Make();
            const std::vector<int> ids = replace ? notifications->Replace(c.schedule)
                                                 : CancelAndScheduleOneByOne(*notifications, c.schedule);
            EXPECT_EQ(ids, c.ids) << c.name << (replace ? ", replaced" : ", one by one");
            written[replace] = Files::ReadAllText(DesktopNotifications::FilePath());
            pending[replace] = Make()->Pending();
        }
        EXPECT_EQ(written[0], written[1]) << c.name;
        EXPECT_EQ(written[1].has_value(), c.onDisk != nullptr || !c.schedule.empty()) << c.name;
        ASSERT_EQ(pending[1].size(), c.schedule.size()) << c.name;
        for (size_t i = 0; i < pending[1].size(); ++i) {
            EXPECT_EQ(pending[1][i].id, pending[0][i].id) << c.name;
            EXPECT_EQ(pending[1][i].title, pending[0][i].title) << c.name;
            EXPECT_EQ(pending[1][i].fireDate, pending[0][i].fireDate) << c.name;
        }
    }
}

TEST_F(NotificationsTest, AReplacedScheduleThatCannotBeKeptIsNotScheduledAndTheFileStaysAsItWas) {
    const DateTime now = DateTime::UtcNow();
    const std::vector<LocalNotification> three = {
        Reminder(now.AddDays(1), NotificationRepeat::Weekly, "lonely"),
        Reminder(now.AddDays(2), NotificationRepeat::Weekly, "bored"),
        Reminder(now.AddDays(3), NotificationRepeat::Weekly, "dirty"),
    };
    enum class Failure { Write, UnreadableSchedule };
    for (Failure failure : {Failure::Write, Failure::UnreadableSchedule}) {
        for (int replace = 0; replace < 2; ++replace) {
            FileHooks hooks;
            ASSERT_TRUE(Files::WriteAllText(DesktopNotifications::FilePath(), kScheduleOnDisk));
            const std::string path = DesktopNotifications::FilePath();
            if (failure == Failure::UnreadableSchedule)
                Files::SetReadFailureHookForTests(
                    [path](const std::string& read) -> std::optional<std::string> {
                        if (read == path) return std::string("Input/output error");
                        return std::nullopt;
                    });
            auto notifications = Make();
            Files::SetReadFailureHookForTests(nullptr);
            if (failure == Failure::Write)
                Files::SetCrashHookForTests([path](const std::string& target) { return target != path; });
            engine::LogCapture log;
            const std::vector<int> ids =
                replace ? notifications->Replace(three) : CancelAndScheduleOneByOne(*notifications, three);
            Files::SetCrashHookForTests(nullptr);
            const std::string how = std::string(failure == Failure::Write ? "write fails" : "unreadable") +
                                    (replace ? ", replaced" : ", one by one");
            EXPECT_EQ(ids, (std::vector<int>{0, 0, 0})) << how;
            EXPECT_TRUE(notifications->Pending().empty()) << how;
            EXPECT_EQ(Files::ReadAllText(path), std::string(kScheduleOnDisk)) << how;
            if (failure == Failure::Write) {
                EXPECT_TRUE(log.Contains("Could not save the notification schedule")) << how;
                // The counter is where it was: the next notification kept takes the id it had.
                EXPECT_EQ(notifications->Schedule(Reminder(now.AddDays(4), NotificationRepeat::None, "n")), 8)
                    << how;
            }
        }
    }
}

TEST_F(NotificationsTest, TheLaunchOptionDeliversItsPayloadToTheLaunchHandlers) {
    ASSERT_TRUE(DesktopNotifications::SetLaunchOption(
        "data=screen=playground;enclosure=0f8fad5b-d9cb-469f-a165-70867728950e"));
    auto& notifications = engine::Services::Get().notifications();
    ASSERT_TRUE(notifications.launchNotification());
    std::string payload;
    notifications.SubscribeLaunched([&](const LocalNotification& n) { payload = n.userInfo.at("data"); });
    EXPECT_EQ(payload, "");  // in a later frame
    game.Step();
    EXPECT_EQ(payload, "screen=playground;enclosure=0f8fad5b-d9cb-469f-a165-70867728950e");
}

TEST_F(NotificationsTest, WithoutTheOptionThereIsNoLaunchNotice) {
    auto& notifications = engine::Services::Get().notifications();
    int calls = 0;
    notifications.SubscribeLaunched([&](const LocalNotification&) { ++calls; });
    game.Step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(notifications.launchNotification());
}

TEST_F(NotificationsTest, ALaunchOptionWithoutAKeyIsRefused) {
    engine::LogCapture log;
    EXPECT_FALSE(DesktopNotifications::SetLaunchOption("screen"));
    EXPECT_FALSE(DesktopNotifications::SetLaunchOption("=screen=pond"));
    EXPECT_TRUE(log.Contains("needs key=value"));
    EXPECT_FALSE(Make()->launchNotification());
}

}  // namespace
