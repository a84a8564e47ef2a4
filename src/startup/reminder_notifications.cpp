/*
 * Turns the owned enclosures into a fresh batch of repeating reminders. ScheduleAll orders the
 * enclosures by visit, has BuildEnclosureInfo fetch the names through the groupNames callback,
 * pairs the usable ones with texts and hands the batch to the notification service.
 * SavedGroupNames fits that callback and reads the names from the saved files. The first text and
 * the sounds are drawn at random, so two runs on the same data can differ.
 */
#include "startup/reminder_notifications.h"

#include <algorithm>

#include "base/storage/amoeba_file.h"
#include "engine/core/random.h"
#include "engine/services/notifications/local_notifications.h"
#include "startup/launch_payload.h"
#include "startup/support_mail.h"

namespace {

std::vector<std::string> AllSounds() {
    return {ReminderNotifications::notificationSoundFiles.begin(),
            ReminderNotifications::notificationSoundFiles.end()};
}

}  // namespace

// Must stay above notificationInfo: objects in one source file are initialised in order of
// definition, and AllSounds copies this array while notificationInfo is being built.
const std::array<std::string, 7> ReminderNotifications::notificationSoundFiles = {
    "notification_babble1.mp3", "notification_babble2.mp3", "notification_babble3.mp3",
    "notification_babble4.mp3", "notification_babble5.mp3", "notification_babble6.mp3",
    "notification_babble7.mp3"};

const std::array<ReminderNotifications::NotificationInfo, 5> ReminderNotifications::notificationInfo = {{
    {"Amoebas are lonely!", "{0} are getting lonely! Check up on them to keep them happy.",
     "notification_mood.png", AllSounds()},
    {"Amoebas are stressed!", "{0} are getting stressed! Check up on them to give them comfort.",
     "notification_stress.png", AllSounds()},
    {"Amoebas are bored!", "{0} are getting bored! Check up on them to keep them company.",
     "notification_bored.png", AllSounds()},
    {"Amoebas are hungry!", "{0} are getting hungry! Check up on them to make sure they're eating.",
     "notification_hunger.png", AllSounds()},
    {"Amoebas are dirty!", "{0} are getting dirty! Check up on them to clean your amoebas.",
     "notification_dirty.png", AllSounds()},
}};

std::string ReminderNotifications::NotificationInfo::soundFile() const {
    if (soundFiles.empty()) return "";
    return soundFiles[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(soundFiles.size())))];
}

ReminderNotifications::NotificationEnclosureInfo ReminderNotifications::BuildEnclosureInfo(
    const EnclosureMetaData& metaData, const GroupNames& groupNames) {
    NotificationEnclosureInfo info;
    info.enclosureMetaData = metaData;
    // A missing callback counts like a group that did not load: isGoodEnclosure stays false and
    // ScheduleAll passes over the enclosure.
    std::optional<std::string> names = groupNames ? groupNames(metaData.amoebaGroupGUID) : std::nullopt;
    if (!names) return info;
    info.amoebaNames = *names;
    info.notificationPayload = LaunchPayload::MakeEnclosurePayload(metaData.enclosureGUID);
    info.isGoodEnclosure = true;
    return info;
}

int ReminderNotifications::ScheduleAll(engine::LocalNotifications& notifications,
                                       std::vector<EnclosureMetaData> enclosures,
                                       const engine::Guid& justLoaded, engine::DateTime utcNow,
                                       const GroupNames& groupNames) {
    // Most recent visit first; being stable, the sort leaves enclosures with equal dates in the
    // caller's order.
    std::stable_sort(enclosures.begin(), enclosures.end(),
                     [](const EnclosureMetaData& a, const EnclosureMetaData& b) {
                         return a.lastActiveDate > b.lastActiveDate;
                     });
    auto loaded = std::find_if(enclosures.begin(), enclosures.end(),
                               [&](const EnclosureMetaData& e) { return e.enclosureGUID == justLoaded; });
    // The others keep their order: A, B, C with C loaded becomes C, A, B. A GUID that is not in
    // the list changes nothing.
    if (loaded != enclosures.end()) std::rotate(enclosures.begin(), loaded, loaded + 1);

    // Recently visited enclosures only, but always at least one.
    const engine::DateTime cutOff = utcNow.AddSeconds(-maxTimeSinceLastVisitForNotification);
    std::vector<NotificationEnclosureInfo> collected;
    for (const EnclosureMetaData& enclosure : enclosures) {
        // Stopping here relies on the descending dates: after one enclosure that is too old, the
        // rest are too. The loaded one at the front may break that order, but nothing is collected
        // yet when it is looked at. With names for all, visits 1, 6 and 9 days ago collect the
        // first two; visits 9 and 20 days ago collect just the first.
        if (static_cast<int>(collected.size()) >= minimumNotificationEnclosures &&
            enclosure.lastActiveDate < cutOff)
            break;
        NotificationEnclosureInfo info = BuildEnclosureInfo(enclosure, groupNames);
        if (info.isGoodEnclosure) collected.push_back(std::move(info));
    }
    // Replace is not reached on this path, so the earlier reminders have to be cancelled here.
    if (collected.empty()) {
        notifications.CancelAll();
        return 0;
    }

    // Texts are taken in a row from a random start, wrapping at the end: start 4 gives 4, 0, 1. As
    // count never exceeds the number of texts, none comes twice in a batch.
    const int start = engine::Random::Range(0, static_cast<int>(notificationInfo.size()));
    const int count = std::min(maxNotificationsToSchedule, static_cast<int>(notificationInfo.size()));
    // The new schedule replaces the old one as a whole.
    std::vector<engine::LocalNotification> schedule;
    for (int i = 0; i < count; ++i) {
        const NotificationInfo& text =
            notificationInfo[static_cast<size_t>(start + i) % notificationInfo.size()];
        // Fewer enclosures than reminders are reused in turn: two give 0, 1, 0.
        const NotificationEnclosureInfo& enclosure = collected[static_cast<size_t>(i) % collected.size()];

        engine::LocalNotification notification;
        notification.fireDate = utcNow.AddSeconds(firstNotificationDelay + i * subsequentNotificationDelay);
        notification.repeat = notificationRepeatInterval;
        notification.title = SupportMail::FormatWith(text.title, enclosure.amoebaNames);
        notification.body = SupportMail::FormatWith(text.body, enclosure.amoebaNames);
        notification.tickerText = "";
        notification.iconName = text.largeIcon;
        notification.soundName = text.soundFile();
        notification.userInfo[userDataKey] = enclosure.notificationPayload;
        schedule.push_back(std::move(notification));
    }
    const std::vector<int> ids = notifications.Replace(schedule);
    int scheduled = 0;
    for (size_t i = 0; i < schedule.size(); ++i) {
        // Ids are matched to reminders by position; a zero or a missing id counts as not
        // scheduled.
        if (i < ids.size() && ids[i] != 0) {
            ++scheduled;
        } else {
            engine::Log::Warning("Could not schedule the reminder notification \"" + schedule[i].title +
                                 "\"");
        }
    }
    return scheduled;
}

std::optional<std::string> ReminderNotifications::SavedGroupNames(const engine::Guid& groupGUID) {
    std::optional<AmoebaGroupValues> group = AmoebaFile::LoadAmoebaGroup(groupGUID);
    if (!group) return std::nullopt;
    std::vector<std::string> names;
    for (const engine::Guid& amoeba : group->amoebaGUIDs) {
        std::optional<TraitsValues> traits = AmoebaFile::LoadAmoebaTraits(amoeba);
        // A missing traits record drops just this amoeba; nullopt is kept for a group that does
        // not load.
        if (!traits) continue;
        names.push_back(traits->name.empty() ? std::string("Amoeba") : traits->name);
    }
    return ConcatenatedNames(names);
}

// "A", "B", "C" becomes "A", then "A, B", then "A, B & C". A single name is first and last at
// once, so it gets no separator.
std::string ReminderNotifications::ConcatenatedNames(const std::vector<std::string>& names) {
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i) {
        bool last = i + 1 == names.size();
        // An empty name at the front adds no separator of its own.
        if (i > 0 && last)
            joined += " & ";
        else if (!joined.empty() && !last)
            joined += ", ";
        joined += names[i];
    }
    return joined;
}
