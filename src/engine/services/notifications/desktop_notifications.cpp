/*
 * Keeps a list of pending notifications sorted by UTC fire date and mirrors it to a JSON file.
 * Load fills the list at construction; Schedule and Replace add through Insert and undo their
 * additions when Save fails. Update, called repeatedly, takes out what is due, moves weekly
 * entries on, saves, and then hands each due one to Show. A launch notification takes a separate
 * path: it waits in a static slot until a constructor claims it, and is then posted to subscribers
 * through the main-thread queue.
 */
#include "engine/services/notifications/desktop_notifications.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <unordered_set>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/services/json_util.h"

extern char** environ;

namespace engine {

namespace {

// Holds the launch notification between the static option calls and the constructor. It is created
// on first use, so options can be set before any instance exists.
std::optional<LocalNotification>& LaunchOption() {
    static std::optional<LocalNotification> option;
    return option;
}

constexpr int kRecordVersion = 1;
// Ids stay below the largest int, so that one more than any id is still an int.
constexpr int kLargestId = std::numeric_limits<int>::max() - 1;

// FromJson restores the date from fireDateTicks; the fireDate text beside it is not read back.
// Starting userInfo as an object makes an empty map come out as {} instead of null.
Json ToJson(const LocalNotification& n) {
    Json userInfo = Json::object();
    for (const auto& [key, value] : n.userInfo) userInfo[key] = value;
    return Json{{"id", n.id},
                {"fireDateTicks", n.fireDate.Ticks()},
                {"fireDate", n.fireDate.ToString("s") + "Z"},
                {"repeat", n.repeat == NotificationRepeat::Weekly ? "weekly" : "none"},
                {"title", n.title},
                {"body", n.body},
                {"tickerText", n.tickerText},
                {"iconName", n.iconName},
                {"soundName", n.soundName},
                {"userInfo", userInfo}};
}

// An id from 1 to kLargestId and the ticks are required, or the entry is rejected. Other fields
// fall back to defaults, and user info values that are not strings are dropped.
std::optional<LocalNotification> FromJson(const Json& j) {
    auto id = JsonUtil::GetInt(j, "id");
    auto ticks = JsonUtil::GetInt(j, "fireDateTicks");
    if (!id || *id <= 0 || *id > kLargestId || !ticks) return std::nullopt;
    LocalNotification n;
    n.id = int(*id);
    n.fireDate = DateTime::FromTicks(*ticks, DateTimeKind::Utc);
    n.repeat = JsonUtil::StringOr(j, "repeat", "none") == "weekly" ? NotificationRepeat::Weekly
                                                                   : NotificationRepeat::None;
    n.title = JsonUtil::StringOr(j, "title", "");
    n.body = JsonUtil::StringOr(j, "body", "");
    n.tickerText = JsonUtil::StringOr(j, "tickerText", "");
    n.iconName = JsonUtil::StringOr(j, "iconName", "");
    n.soundName = JsonUtil::StringOr(j, "soundName", "");
    if (const Json* info = JsonUtil::GetObject(j, "userInfo"))
        for (const auto& [key, value] : info->items())
            if (value.is_string()) n.userInfo[key] = value.get<std::string>();
    return n;
}

std::optional<std::string> FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::string all(path);
    size_t start = 0;
    // For "/usr/bin:/bin" (13 characters) start goes 0, 9, 14 and the loop ends. After the last
    // entry end equals the size, so start always passes it.
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        std::string folder = all.substr(start, end - start);
        // A relative entry (or an empty one, meaning the working folder) would run whatever
        // program of that name lies in the folder the game was started from.
        if (!folder.empty() && folder.front() == '/') {
            std::string candidate = folder + "/" + program;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace

DesktopNotifications::DesktopNotifications(MainThreadQueue& queue) : queue_(queue) {
    Load();
    if (LaunchOption()) {
        launch_ = std::move(LaunchOption());
        // A moved-from optional still counts as filled, so without this reset the next instance
        // would find a launch notification too.
        LaunchOption().reset();
        std::string keys;
        for (const auto& entry : launch_->userInfo) keys += (keys.empty() ? "" : ", ") + entry.first;
        Log::Info("Launched from a notification (user info keys: " + keys + ")");
    }
}

DesktopNotifications::~DesktopNotifications() {
    // This does not wait: a notify-send still running is left to finish by itself.
    ReapChildren();
}

std::string DesktopNotifications::FilePath() {
    return Files::Combine(Files::DataFolder(), "notifications.json");
}

bool DesktopNotifications::SetLaunchOption(std::string_view option) {
    size_t split = option.find('=');
    if (split == std::string_view::npos || split == 0) {
        Log::Error("The launch notification option needs key=value, e.g. data=screen=playground; got \"" +
                   std::string(option) + "\"");
        return false;
    }
    // The first option creates the notification and fixes its fire date; later ones add to the
    // same user info, and a repeated key takes the newest value.
    if (!LaunchOption()) {
        LaunchOption().emplace();
        LaunchOption()->fireDate = DateTime::UtcNow();
    }
    LaunchOption()->userInfo[std::string(option.substr(0, split))] = std::string(option.substr(split + 1));
    return true;
}

void DesktopNotifications::ClearLaunchOption() {
    LaunchOption().reset();
}

void DesktopNotifications::Load() {
    std::string path = FilePath();
    FileRead read = Files::Read(path);
    if (read.missing()) return;
    if (read.unreadable()) {
        Log::Error("The notification schedule " + path + " cannot be read (" + read.error +
                   "); it is kept as it is, not saved over in this run, and the schedule starts empty");
        // From here on Save returns false, so Schedule and Replace hand out 0 for the rest of the
        // run.
        keptAsItIs_ = true;
        return;
    }
    std::string why;
    auto record = JsonUtil::Parse(std::string(read.bytes.begin(), read.bytes.end()), &why);
    const Json* list = record ? JsonUtil::GetArray(*record, "notifications") : nullptr;
    if (!list) {
        // Kept aside rather than overwritten, so nothing the player had is lost for good.
        std::string aside;
        if (auto moved = Files::SetAside(path, &aside); moved) {
            Log::Error("The notification schedule could not be read (" + (why.empty() ? "no list" : why) +
                       "); it is moved to " + aside + " and the schedule starts empty");
        } else {
            Log::Error("The notification schedule could not be read (" + (why.empty() ? "no list" : why) +
                       ") nor moved aside (" + moved.error + "); it is kept and not saved over in this run");
            keptAsItIs_ = true;
        }
        return;
    }
    std::vector<LocalNotification> sameId;
    std::unordered_set<int> seen;
    int64_t highest = 0;
    for (const Json& entry : *list) {
        auto n = FromJson(entry);
        if (!n) {
            Log::Error("Skipped a damaged entry of the notification schedule");
            continue;
        }
        // The first entry with an id keeps it. Later ones wait until every first owner is in
        // pending_ and the counter is set, so the new ids they get cannot collide with an entry
        // further down the file.
        if (!seen.insert(n->id).second) {
            sameId.push_back(*n);
            continue;
        }
        pending_.push_back(*n);
        highest = std::max<int64_t>(highest, n->id);
    }
    // The counter carries on after the largest id seen; one the file gets wrong is mended from
    // the ids themselves.
    auto saved = JsonUtil::GetInt(*record, "nextId");
    if (!saved || *saved <= 0 || *saved > kLargestId) {
        if (JsonUtil::Has(*record, "nextId"))
            Log::Error(
                "The notification schedule's id counter is damaged; it carries on after the ids present");
        saved = 0;
    }
    // With ids 3 and 7 present, a saved counter of 5 gives 8, while a saved 12 stays 12, so ids
    // handed out earlier and since dropped are not reused straight away.
    int64_t next = std::max<int64_t>(highest + 1, *saved);
    nextId_ = next > kLargestId ? 1 : int(next);
    for (LocalNotification& n : sameId) {
        n.id = TakeId();
        Log::Error("Two notifications in the schedule had one id; one now has the id " +
                   std::to_string(n.id));
        pending_.push_back(n);
    }
    // Insert's binary search and Update's look at the front entry both rely on this order, which
    // neither the file nor the renumbered entries appended above guarantee.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const auto& a, const auto& b) { return a.fireDate < b.fireDate; });
}

bool DesktopNotifications::Save() const {
    if (keptAsItIs_) return false;
    Json list = Json::array();
    for (const auto& n : pending_) list.push_back(ToJson(n));
    Json record{{"version", kRecordVersion}, {"nextId", nextId_}, {"notifications", list}};
    auto result = Files::WriteAllText(FilePath(), JsonUtil::ToText(record, 2));
    if (!result) Log::Error("Could not save the notification schedule: " + result.error);
    return bool(result);
}

bool DesktopNotifications::IdInUse(int id) const {
    return std::any_of(pending_.begin(), pending_.end(), [id](const auto& n) { return n.id == id; });
}

int DesktopNotifications::TakeId() {
    // Counted up while the counter is free; past the largest id, or on an id still pending, the
    // lowest free id is taken. The schedule never holds every id, so one is always free.
    if (nextId_ < 1 || IdInUse(nextId_)) {
        std::vector<int> ids;
        ids.reserve(pending_.size());
        for (const auto& n : pending_) ids.push_back(n.id);
        std::sort(ids.begin(), ids.end());
        // With sorted ids 1, 2, 4 lowest climbs to 3 and the loop stops at 4, so 3 is taken. This
        // needs ids without duplicates, which Load and TakeId ensure.
        int lowest = 1;
        for (int id : ids) {
            if (id > lowest) break;
            if (id == lowest) ++lowest;
        }
        nextId_ = lowest;
    }
    int id = nextId_;
    // The wrap to 1 keeps the counter within 1 to kLargestId; ids still pending after a wrap are
    // caught by the check above.
    nextId_ = id == kLargestId ? 1 : id + 1;
    return id;
}

std::vector<LocalNotification>::iterator DesktopNotifications::Insert(const LocalNotification& notification) {
    LocalNotification n = notification;
    n.id = TakeId();
    // Only a local time is converted. The next line then stamps the ticks as UTC, so a date with
    // no stated kind is taken to be UTC already.
    if (n.fireDate.Kind() == DateTimeKind::Local) n.fireDate = n.fireDate.ToUniversalTime();
    n.fireDate = DateTime::FromTicks(n.fireDate.Ticks(), DateTimeKind::Utc);
    // upper_bound places the new entry behind those with the same fire date, so equal dates fire
    // in the order they were scheduled. The returned iterator holds only until pending_ next
    // changes.
    auto at = std::upper_bound(pending_.begin(), pending_.end(), n,
                               [](const auto& a, const auto& b) { return a.fireDate < b.fireDate; });
    return pending_.insert(at, std::move(n));
}

void DesktopNotifications::LogScheduled(const LocalNotification& n) const {
    Log::Info("Scheduled notification " + std::to_string(n.id) + " \"" + n.title + "\" for " +
              n.fireDate.ToString("s") + " UTC" + (n.repeat == NotificationRepeat::Weekly ? ", weekly" : ""));
}

int DesktopNotifications::Schedule(const LocalNotification& notification) {
    const int counter = nextId_;
    auto at = Insert(notification);
    if (!Save()) {
        // Not kept across a restart, so not scheduled at all: the caller is told.
        pending_.erase(at);
        // Restoring the counter means a failed attempt uses up no id.
        nextId_ = counter;
        return 0;
    }
    LogScheduled(*at);
    return at->id;
}

void DesktopNotifications::CancelAll() {
    // With nothing pending and no file there is nothing to clear. Otherwise the file is rewritten
    // with an empty list but the current counter, so ids carry on after a restart.
    if (pending_.empty() && !Files::FileExists(FilePath())) return;
    pending_.clear();
    Save();
}

std::vector<int> DesktopNotifications::Replace(const std::vector<LocalNotification>& notifications) {
    if (notifications.empty()) {
        CancelAll();
        return {};
    }
    // Ids, order and counter as a cancel and one schedule after another give them; only the
    // file is written once, with what the last of those writes would have held.
    const int counter = nextId_;
    pending_.clear();
    std::vector<int> ids;
    ids.reserve(notifications.size());
    // The id is copied out at once because the next Insert may reallocate pending_ and invalidate
    // the iterator.
    for (const LocalNotification& notification : notifications) ids.push_back(Insert(notification)->id);
    if (!Save()) {
        // Nothing of it is kept across a restart, so none of it is scheduled.
        pending_.clear();
        nextId_ = counter;
        // One 0 per notification keeps the result matched to the input by position, as on success.
        return std::vector<int>(notifications.size(), 0);
    }
    // Goes by the ids to log in the caller's order, since pending_ is sorted by fire date.
    for (int id : ids)
        for (const LocalNotification& n : pending_)
            if (n.id == id) LogScheduled(n);
    return ids;
}

std::vector<LocalNotification> DesktopNotifications::Pending() const {
    return pending_;
}

int DesktopNotifications::SubscribeLaunched(ServiceEvent<const LocalNotification&>::Handler handler) {
    // The subscription and the posted work share one handler object, so state the handler keeps is
    // the same whichever way it is called.
    auto shared = std::make_shared<ServiceEvent<const LocalNotification&>::Handler>(std::move(handler));
    int token = launched_.Subscribe([shared](const LocalNotification& n) { (*shared)(n); });
    // The launch notification is known from construction, before anyone can subscribe, so each new
    // subscriber gets it through the queue, after this call has returned the token.
    if (launch_) {
        std::weak_ptr<int> life = lifetime_;
        queue_.Post([this, life, token, shared] {
            // The lifetime check must come first, because the other two read members through this.
            // The token check drops the call if the subscriber left before the queue ran.
            if (life.expired() || !launched_.IsSubscribed(token) || !launch_) return;
            (*shared)(*launch_);
        });
    }
    return token;
}

void DesktopNotifications::UnsubscribeLaunched(int token) {
    launched_.Unsubscribe(token);
}

void DesktopNotifications::Update() {
    ReapChildren();
    if (pending_.empty()) return;
    DateTime now = DateTime::UtcNow();
    // The list is sorted, so if the first entry is not due, none is.
    if (pending_.front().fireDate > now) return;
    std::vector<LocalNotification> due;
    std::vector<LocalNotification> kept;
    for (auto& n : pending_) {
        if (n.fireDate > now) {
            kept.push_back(n);
            continue;
        }
        // The notification is shown once with its original fire date, even if several weekly turns
        // were missed.
        due.push_back(n);
        if (n.repeat == NotificationRepeat::Weekly) {
            LocalNotification next = n;
            // Whole weeks past now, however long the game was closed.
            int64_t week = TimeSpan::TicksPerDay * 7;
            int64_t behind = (now - next.fireDate).Ticks();
            // If it is 17 days late, 17 / 7 gives 2, plus 1 makes 3 weeks: 21 days after the old
            // date, 4 days from now. Exactly 7 days late gives 2 weeks, so the new date is always
            // after now.
            next.fireDate = next.fireDate.AddTicks((behind / week + 1) * week);
            kept.push_back(next);
        }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.fireDate < b.fireDate; });
    pending_ = std::move(kept);
    // Saved before showing, so a crash while showing does not bring the same ones back at the next
    // start. Handlers reached through Show may also schedule or cancel freely, since the loop runs
    // over the local due list.
    Save();
    for (const auto& n : due) Show(n);
}

void DesktopNotifications::Show(const LocalNotification& notification) {
    Log::Info("Notification " + std::to_string(notification.id) + ": " + notification.title + " - " +
              notification.body);
    if (presenter_) {
        presenter_(notification);
    } else {
        ShowOnDesktop(notification);
    }
    // Raised whichever way it was shown, even when the desktop could not show it.
    received.Raise(notification);
}

void DesktopNotifications::ShowOnDesktop(const LocalNotification& notification) {
    // Looked up once per instance; the empty string records that it was not found, so PATH is not
    // searched again.
    if (!notifySend_) notifySend_ = FindOnPath("notify-send").value_or("");
    if (notifySend_->empty()) {
        Log::Info("No desktop notification service (notify-send) was found; the notification is only logged");
        return;
    }
    // The "--" ends the options, so a title beginning with a dash is taken as text.
    std::vector<std::string> args = {"notify-send", "--app-name=Zindelo", "--", notification.title,
                                     notification.body};
    std::vector<char*> argv;
    // argv points into the strings of args, which must stay unchanged until the spawn call
    // returns; the list has to end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn returns the error number itself rather than setting errno, and takes the full
    // path found earlier, so it does no PATH search.
    int rc = posix_spawn(&child, notifySend_->c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Error("Could not start notify-send (error " + std::to_string(rc) + ")");
        return;
    }
    children_.push_back(child);
}

void DesktopNotifications::ReapChildren() {
    // With WNOHANG, waitpid returns 0 while the child still runs, so it stays listed. An exited
    // child, or one that can no longer be waited for, is removed; uncollected children would
    // linger as zombies.
    std::erase_if(children_, [](int child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

}  // namespace engine
