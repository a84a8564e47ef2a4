#pragma once
// Local reminder notifications: scheduled with a fire date and an optional weekly repeat, kept
// across restarts, shown when due, and the notices of an app launched from a notification or
// receiving one while it runs.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/services/service_event.h"

namespace engine {

enum class NotificationRepeat { None = 0, Weekly = 1 };

struct LocalNotification {
    int id = 0;         // given by Schedule
    DateTime fireDate;  // UTC
    NotificationRepeat repeat = NotificationRepeat::None;
    std::string title;
    std::string body;
    std::string tickerText;
    std::string iconName;
    std::string soundName;
    std::map<std::string, std::string> userInfo;
};

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;

    // Returns the id given to the notification; 0 when it could not be kept.
    virtual int Schedule(const LocalNotification& notification) = 0;
    virtual void CancelAll() = 0;
    // Cancels every pending notification and schedules these in their place; the ids given, in
    // order, 0 for each one that could not be kept. The same as CancelAll and a Schedule for each,
    // which is what this does unless a service can keep the whole new schedule in one step.
    virtual std::vector<int> Replace(const std::vector<LocalNotification>& notifications);
    // Pending notifications, by fire date.
    virtual std::vector<LocalNotification> Pending() const = 0;

    // The notification the app was launched from, if any.
    virtual std::optional<LocalNotification> launchNotification() const = 0;

    // Raised on the main thread. A handler that subscribes to the launch notice while the app has
    // a launch notification is told about it in the next frame.
    virtual int SubscribeLaunched(ServiceEvent<const LocalNotification&>::Handler handler) = 0;
    virtual void UnsubscribeLaunched(int token) = 0;
    ServiceEvent<const LocalNotification&> received;

    // Shows what is due; the services module calls it every frame.
    virtual void Update() = 0;
};

inline std::vector<int> LocalNotifications::Replace(const std::vector<LocalNotification>& notifications) {
    CancelAll();
    std::vector<int> ids;
    ids.reserve(notifications.size());
    for (const LocalNotification& notification : notifications) ids.push_back(Schedule(notification));
    return ids;
}

}  // namespace engine
