#pragma once
// Local notifications on the desktop. The schedule lives in "notifications.json" in the data
// folder (written atomically), so it survives restarts. A due notification is shown through the
// desktop's notification service (notify-send, when it is in an absolute PATH folder; started
// with an argument vector, never through a shell) and logged; a weekly one is then moved on by
// whole weeks, a single one is dropped. A notification that fell due while the game was closed
// shows at start.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/main_thread_queue.h"
#include "engine/services/notifications/local_notifications.h"

namespace engine {

class DesktopNotifications : public LocalNotifications {
public:
    explicit DesktopNotifications(MainThreadQueue& queue);
    ~DesktopNotifications() override;

    int Schedule(const LocalNotification& notification) override;
    void CancelAll() override;
    // The whole new schedule in one write: every id, or 0 for every one when the write failed.
    std::vector<int> Replace(const std::vector<LocalNotification>& notifications) override;
    std::vector<LocalNotification> Pending() const override;
    std::optional<LocalNotification> launchNotification() const override { return launch_; }
    int SubscribeLaunched(ServiceEvent<const LocalNotification&>::Handler handler) override;
    void UnsubscribeLaunched(int token) override;
    void Update() override;

    // How a due notification reaches the player; the default uses notify-send. Tests replace it.
    using Presenter = std::function<void(const LocalNotification&)>;
    void SetPresenterForTests(Presenter presenter) { presenter_ = std::move(presenter); }

    static std::string FilePath();  // <data folder>/notifications.json

    // The command-line option that starts the game as if launched from a notification:
    // "key=value" puts value under key in the notification's user info (the first '=' splits),
    // e.g. "data=screen=playground;enclosure=<guid>". May be given more than once. The next
    // DesktopNotifications made takes it. False (and a logged error) for a value without a key.
    static bool SetLaunchOption(std::string_view option);
    static void ClearLaunchOption();

private:
    void Load();
    bool Save() const;
    bool IdInUse(int id) const;
    // A positive id no pending notification has, moving the counter on.
    int TakeId();
    // Gives the notification an id and puts it among the pending ones by its fire date, in UTC;
    // where it went.
    std::vector<LocalNotification>::iterator Insert(const LocalNotification& notification);
    void LogScheduled(const LocalNotification& notification) const;
    void Show(const LocalNotification& notification);
    void ShowOnDesktop(const LocalNotification& notification);
    void ReapChildren();

    MainThreadQueue& queue_;
    std::vector<LocalNotification> pending_;
    int nextId_ = 1;
    bool keptAsItIs_ = false;  // the schedule on the disk could not be read or set aside: never saved over
    std::optional<LocalNotification> launch_;
    ServiceEvent<const LocalNotification&> launched_;
    Presenter presenter_;
    std::optional<std::string> notifySend_;  // its path, once looked up; empty when absent
    std::vector<int> children_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);  // posted work checks it is still alive
};

}  // namespace engine
