#pragma once
// The local reminders: whenever the playground has loaded an enclosure, every pending reminder is
// cancelled and up to three new ones are scheduled, 3, 5 and 7 days ahead and repeating weekly,
// each naming the amoebas of a recently visited enclosure and carrying the launch payload that
// opens that enclosure's playground.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/guid.h"
#include "engine/services/notifications/local_notifications.h"

class ReminderNotifications {
public:
    struct NotificationInfo {
        std::string title;
        std::string body;  // "{0}" is the amoebas' names
        std::string largeIcon;
        std::vector<std::string> soundFiles;
        // A random element of soundFiles, "" when there is none.
        std::string soundFile() const;
    };

    // What the scheduler reads of an enclosure's metadata record.
    struct EnclosureMetaData {
        engine::Guid enclosureGUID;
        engine::DateTime lastActiveDate;  // UTC
        engine::Guid amoebaGroupGUID;
    };

    struct NotificationEnclosureInfo {
        EnclosureMetaData enclosureMetaData;
        std::string amoebaNames;
        bool isGoodEnclosure = false;
        std::string notificationPayload;
    };

    static constexpr double oneDay = 86400;
    static constexpr double firstNotificationDelay = 259200;       // 3 days
    static constexpr double subsequentNotificationDelay = 172800;  // 2 days
    static constexpr int maxNotificationsToSchedule = 3;
    static constexpr engine::NotificationRepeat notificationRepeatInterval =
        engine::NotificationRepeat::Weekly;
    static constexpr const char* userDataKey = "data";
    static constexpr int minimumNotificationEnclosures = 1;
    static constexpr double maxTimeSinceLastVisitForNotification = 7 * oneDay;

    static const std::array<std::string, 7> notificationSoundFiles;
    static const std::array<NotificationInfo, 5> notificationInfo;

    // The names of a group's amoebas for a reminder text; none when the group does not load.
    using GroupNames = std::function<std::optional<std::string>(const engine::Guid& groupGUID)>;

    // Cancels every pending reminder and schedules the new ones. `enclosures` are the owned
    // enclosures, newest created first; `justLoaded` goes to the front. Returns how many were
    // scheduled.
    static int ScheduleAll(engine::LocalNotifications& notifications,
                           std::vector<EnclosureMetaData> enclosures, const engine::Guid& justLoaded,
                           engine::DateTime utcNow, const GroupNames& groupNames);

    static NotificationEnclosureInfo BuildEnclosureInfo(const EnclosureMetaData& metaData,
                                                        const GroupNames& groupNames);

    // The saved names of a group's amoebas: those with a traits record, in list order, an empty
    // name read as "Amoeba", joined by ", " and " & " before the last.
    static std::optional<std::string> SavedGroupNames(const engine::Guid& groupGUID);
    static std::string ConcatenatedNames(const std::vector<std::string>& names);
};
