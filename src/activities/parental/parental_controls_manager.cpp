/*
 * Decides when play is allowed, counts the seconds played today and raises or lifts the lock
 * screen to match. Play is measured as the stretch since lastActivePlayTime_, which
 * UpdateAndSavePlayDuration folds into the saved totals before it restarts the stretch. Changes to
 * settings or granted time go through RecalculateAllTimes, which renews the day, then the next
 * lock and play times, and can then test the lock. None of that runs until Update has made the
 * first lock test after loading. The passcode is checked against a salted slow hash, and the
 * backend's copy replaces the local passcode and address.
 */
#include "activities/parental/parental_controls_manager.h"

#include <algorithm>
#include <cmath>

#include "activities/online/account_manager.h"
#include "activities/online/downloadable_records.h"
#include "activities/online/online_links.h"
#include "activities/parental/parental_controls_countdown.h"
#include "activities/parental/parental_controls_lock_screen.h"
#include "activities/parental/parental_controls_screen.h"
#include "activities/parental/parental_controls_unlock_screen.h"
#include "activities/parental/test_email.h"
#include "backend/crypto.h"
#include "base/online_events/log_event_requests.h"
#include "base/records/md5_utilities.h"
#include "base/shell/managers/singleton_manager.h"
#include "base/shell/screens/overlay_canvas.h"
#include "base/shell/screens/screen_base.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/services/services.h"
#include "engine/ui/canvas.h"
#include "world/playground/amoeba_home_screen.h"

using engine::DateTime;
using engine::TimeSpan;

namespace {

constexpr std::string_view verifierScheme = "pbkdf2-sha256";

bool FullyLoaded() {
    const SingletonManager* loader = SingletonManager::Manager();
    return loader && loader->hasFullyLoaded();
}

int Weekday(DateTime day) {
    return int(day.DayOfWeek());
}

bool IsOnlineAndLoggedIn() {
    if (!engine::Services::Get().device().isInternetReachable()) return false;
    const AccountManager* account = AccountManager::Manager();
    return account && account->isAuthenticated();
}

// The privacy settings and the social login button ask for the passcode through their links (the
// online layer is below the parental controls), and the parents' settings go up with the account
// and come back with it.
[[maybe_unused]] const bool linked = [] {
    using Parental = ParentalControlsManager;
    // This block runs while static objects are initialised, before a manager can have woken, so
    // the request link below looks the manager up when it is called and does not capture one here.
    DownloadableRecords::AddActivityClass<ParentalControlsSettings>(AmoebaFile::userInfoDirectory);
    OnlineActivityLinks::parentalControlsEnabled = Parental::AskLink(&Parental::ParentalControlsEnabled);
    OnlineActivityLinks::shouldDisableLogOnOrOff = Parental::AskLink(&Parental::ShouldDisableLogOnOrOff);
    // With no manager the request is dropped and the granted action does not run.
    OnlineActivityLinks::requestPasscode = [](std::function<void()> granted) {
        if (ParentalControlsManager* parental = ParentalControlsManager::Manager())
            parental->RequestPasscode(std::move(granted));
    };
    return true;
}();

}  // namespace

// ---- Creation, frames and focus

void ParentalControlsManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 0.0f;
    if (auto loaded = AmoebaFile::LoadParentalControlsSettings<ParentalControlsSettings>())
        settings = *loaded;
    // An old file keeps the bare digest: it becomes the slow hash and leaves the file.
    if (!settings.passcodeHash.empty()) {
        // A verifier that is already there wins over the old digest. The digest alone is enough to
        // build one, so the parent need not type the passcode again.
        if (settings.passcodeVerifier.empty())
            settings.passcodeVerifier = MakeVerifier(settings.passcodeHash);
        // Saved at once, so the digest leaves the file even if no setting is changed in this
        // session.
        settings.passcodeHash.clear();
        AmoebaFile::SaveParentalControlsSettings(settings);
    }
    if (auto loaded = AmoebaFile::LoadTodaysPlayDuration<TodaysPlayDuration>()) todaysPlayDuration = *loaded;
    if (auto loaded = AmoebaFile::LoadParentalPasscodeAttempts<ParentalControlsPasscodeAttempts>())
        passcodeAttempts = *loaded;
    lastActivePlayTime_ = DateTime::Now();
}

void ParentalControlsManager::FirstFrame() {
    firstFrameDone_ = true;
    if (OverlayCanvas* overlay = OverlayCanvas::Manager())
        if (engine::ui::Canvas* canvas = overlay->canvas.get())
            lockCountdown = canvas->gameObject().GetComponentInChildren<ParentalControlsCountdown>(true);
    lastActivePlayTime_ = DateTime::Now();
    RecalculateAllTimes(true);
}

// Until the first lock test has been made, each frame only tries the backend and waits for
// loading. Later frames check for a new day first, because the lock time compared below has to
// belong to today.
void ParentalControlsManager::Update() {
    if (!firstFrameDone_) FirstFrame();
    RetrieveParentalControlsIfRequired();
    if (!hasPerformedInitialLockTest) {
        if (!FullyLoaded()) return;
        hasPerformedInitialLockTest = true;
        // Time spent loading is not play, so the stretch starts here.
        lastActivePlayTime_ = DateTime::Now();
        RecalculateAllTimes(true);
        // The recalculation above may already have raised the lock, hence the second condition.
        if (!HasImmediatePlayTime() && !IsLocked()) StartLock();
        return;
    }
    ResetPlayDurationIfRequired(true);
    if (!ShouldLimitPlayTime() || IsLocked() || DateTime::Now() < nextLockTime_) return;
    // A parent with the settings open is never locked out of them.
    if (SettingsScreenOpen()) return;
    StartLock();
}

void ParentalControlsManager::OnDestroy() {
    UpdateAndSavePlayDuration();
    Singleton::OnDestroy();
}

void ParentalControlsManager::ResetSingleton() {
    Singleton::ResetSingleton();
    UpdateAndSavePlayDuration();
}

// Losing focus banks the play so far. On return, a short absence stays in the stretch and counts
// as play, while one of at least maxMinutesOutsideOfAppToCountToPlaytime restarts the stretch and
// is left out. The recalculation then locks at once if the limit passed in the meantime.
void ParentalControlsManager::OnApplicationFocus(bool focused) {
    if (!hasPerformedInitialLockTest || !ShouldLimitPlayTime()) return;
    if (!focused) {
        UpdateAndSavePlayDuration();
    } else if ((DateTime::Now() - lastActivePlayTime_).TotalMinutes() >=
               maxMinutesOutsideOfAppToCountToPlaytime) {
        lastActivePlayTime_ = DateTime::Now();
    }
    RecalculateAllTimes(true);
}

bool ParentalControlsManager::SettingsScreenOpen() const {
    ScreenManager* screens = ScreenManager::Manager();
    return screens && screens->GetActiveScreen<ParentalControlsScreen>(playScreenGroup);
}

// ---- Settings

void ParentalControlsManager::SetSwitch(bool& field, bool value) {
    field = value;
    SaveSettings();
}

// Text that is not an address is stored as an empty string, so it also erases the address held
// before.
void ParentalControlsManager::setParentalControlsEmail(const std::string& value) {
    settings.email = TestEmail::IsEmail(value) ? value : std::string();
    SaveSettings();
}

// The common end of the setters: it writes the file and then recalculates, so a changed limit can
// lock or unlock immediately. While saveSettingsPaused is set neither happens, and whoever pauses
// must call this again afterwards for the changes to take effect.
void ParentalControlsManager::SaveSettings() {
    if (saveSettingsPaused) return;
    settings.passcodeHash.clear();
    AmoebaFile::SaveParentalControlsSettings(settings);
    RecalculateAllTimes(true);
}

ParentalControlsDaySettings& ParentalControlsManager::GetDaySettings(int dayOfWeek) {
    // A day outside 0 to 6 is pulled to the nearer end, so 9 gives entry 6 and the index stays
    // inside the array.
    return settings.daySettings[size_t(std::clamp(dayOfWeek, 0, 6))];
}

std::vector<std::shared_ptr<ParentalControlsPlayTime>>& ParentalControlsManager::GetPlayTimes(int dayOfWeek) {
    return GetDaySettings(dayOfWeek).playTimes;
}

void ParentalControlsManager::AddPlayTime(int dayOfWeek, DateTime startTime, DateTime endTime, bool save) {
    auto& playTimes = GetPlayTimes(dayOfWeek);
    playTimes.push_back(std::make_shared<ParentalControlsPlayTime>(startTime, endTime));
    // The calculations rely on this order: CalculateNextPlayTime takes the first window that
    // starts from now on, or the front one of a later day, and CalculateNextLockTime joins windows
    // in a single pass.
    std::stable_sort(playTimes.begin(), playTimes.end(),
                     [](const auto& a, const auto& b) { return a->startTime() < b->startTime(); });
    if (save) SaveSettings();
}

bool ParentalControlsManager::RemovePlayTime(int dayOfWeek,
                                             const std::shared_ptr<ParentalControlsPlayTime>& playTime,
                                             bool save) {
    auto& playTimes = GetPlayTimes(dayOfWeek);
    // Shared pointers compare by identity, so the caller must pass the very object held in the
    // list. Another window with the same times is not found, and then nothing is saved.
    auto found = std::find(playTimes.begin(), playTimes.end(), playTime);
    if (found == playTimes.end()) return false;
    playTimes.erase(found);
    if (save) SaveSettings();
    return true;
}

void ParentalControlsManager::RemoveAllPlayTimes(int dayOfWeek, bool save) {
    GetPlayTimes(dayOfWeek).clear();
    if (save) SaveSettings();
}

double ParentalControlsManager::GetMaxPlayTime(int dayOfWeek) {
    return GetDaySettings(dayOfWeek).maxPlayTime;
}

// The limit is in seconds. Zero or less closes the whole day, whatever windows it has.
void ParentalControlsManager::SetMaxPlayTime(int dayOfWeek, double maxPlayTime, bool save) {
    GetDaySettings(dayOfWeek).maxPlayTime = maxPlayTime;
    if (save) SaveSettings();
}

// ---- Counting play

double ParentalControlsManager::GetPlayDurationsSinceLastActiveTime(double& regularPlayTime,
                                                                    double& temporaryPlayTime) const {
    // Splits the stretch since lastActivePlayTime_ at the end of the granted time. From 10:00 with
    // a grant until 10:10, a call at 10:15 gives 600 temporary and 300 regular seconds. Only the
    // regular part uses up the daily limit.
    const DateTime now = DateTime::Now();
    const double elapsed = (now - lastActivePlayTime_).TotalSeconds();
    if (temporaryPlayTimeEnd_ && *temporaryPlayTimeEnd_ > lastActivePlayTime_) {
        temporaryPlayTime = (std::min(now, *temporaryPlayTimeEnd_) - lastActivePlayTime_).TotalSeconds();
        regularPlayTime = elapsed - temporaryPlayTime;
    } else {
        temporaryPlayTime = 0;
        regularPlayTime = elapsed;
    }
    // If the clock was set back, the stretch comes out negative. It then counts as nothing and
    // does not reduce the day's total.
    regularPlayTime = std::max(0.0, regularPlayTime);
    temporaryPlayTime = std::max(0.0, temporaryPlayTime);
    return regularPlayTime + temporaryPlayTime;
}

// The saved total plus the stretch not yet saved. During a lock or granted time only the saved
// total is returned, as neither uses up the daily limit.
double ParentalControlsManager::TotalRegularPlayDurationToday() const {
    double regular = 0, temporary = 0;
    if (!IsLocked() && !IsInTemporaryPlayTime()) GetPlayDurationsSinceLastActiveTime(regular, temporary);
    return todaysPlayDuration.totalSeconds + regular;
}

double ParentalControlsManager::TotalTemporaryPlayDurationToday() const {
    double regular = 0, temporary = 0;
    if (!IsLocked() && !IsInTemporaryPlayTime()) GetPlayDurationsSinceLastActiveTime(regular, temporary);
    return todaysPlayDuration.totalTemporarySeconds + temporary;
}

double ParentalControlsManager::TotalRegularAndTemporaryDurationToday() const {
    double regular = 0, temporary = 0;
    double sinceLast = 0;
    if (!IsLocked() && !IsInTemporaryPlayTime())
        sinceLast = GetPlayDurationsSinceLastActiveTime(regular, temporary);
    return todaysPlayDuration.totalSeconds + todaysPlayDuration.totalTemporarySeconds + sinceLast;
}

// Moves the current stretch into today's totals and starts a new one. The result tells whether the
// file was written, which ResetPlayDurationIfRequired uses to decide if it must save by itself.
bool ParentalControlsManager::UpdateAndSavePlayDuration() {
    if (!hasPerformedInitialLockTest) return false;
    bool wrote = false;
    if (!IsLocked()) {
        double regular = 0, temporary = 0;
        GetPlayDurationsSinceLastActiveTime(regular, temporary);
        if (regular > 0 || temporary > 0) {
            todaysPlayDuration.totalSeconds += regular;
            todaysPlayDuration.totalTemporarySeconds += temporary;
            AmoebaFile::SaveTodaysPlayDuration(todaysPlayDuration);
            wrote = true;
        }
    }
    // Moved on during a lock too, so that locked time is not taken for play later.
    lastActivePlayTime_ = DateTime::Now();
    return wrote;
}

bool ParentalControlsManager::ResetPlayDurationIfRequired(bool lockIfRequired) {
    if (!hasPerformedInitialLockTest || !ShouldLimitPlayTime()) return false;
    const DateTime today = DateTime::Today();
    // Compared for inequality, so a clock set back to an earlier date also starts a fresh day.
    if (todaysPlayDuration.date.Date() == today) return false;
    // Play that began before midnight is cut there. With a stretch from 23:50 and a call at 00:05,
    // the new day starts with 300 seconds. This must come before the save below, which adds the
    // stretch to the zeroed totals.
    if (lastActivePlayTime_ < today) lastActivePlayTime_ = today;
    todaysPlayDuration.date = today;
    todaysPlayDuration.totalSeconds = 0;
    todaysPlayDuration.totalTemporarySeconds = 0;
    // The save writes nothing when the game is locked or no time has passed, and the new date has
    // to reach the file in those cases as well.
    if (!UpdateAndSavePlayDuration()) AmoebaFile::SaveTodaysPlayDuration(todaysPlayDuration);
    CalculateNextLockTime();
    CalculateNextPlayTime();
    UpdateCountdownToLockUI();
    if (lockIfRequired) PerformLockTestImmediately();
    return true;
}

// ---- Temporary play time

bool ParentalControlsManager::IsInTemporaryPlayTime() const {
    return ParentalControlsEnabled() && temporaryPlayTimeEnd_ && DateTime::Now() < *temporaryPlayTimeEnd_;
}

void ParentalControlsManager::AddTemporaryPlayTime(TimeSpan extraTime) {
    // Banks the stretch under the old grant before the end moves. Otherwise regular play up to now
    // would be counted as temporary.
    UpdateAndSavePlayDuration();
    // The new end is measured from now and replaces a running grant: 30 minutes given with 10
    // still left makes 30, not 40.
    temporaryPlayTimeEnd_ = DateTime::Now() + extraTime;
    RecalculateAllTimes(true);
}

void ParentalControlsManager::ClearTemporaryPlayTime(bool lockIfRequired) {
    // Must come before the reset: without the end time, the granted seconds would be counted as
    // regular play and use up the daily limit.
    UpdateAndSavePlayDuration();
    temporaryPlayTimeEnd_.reset();
    RecalculateAllTimes(false);
    if (lockIfRequired) PerformLockTestImmediately();
}

// ---- Lock times

bool ParentalControlsManager::HasImmediatePlayTime() const {
    if (!ShouldLimitPlayTime()) return true;
    const DateTime now = DateTime::Now();
    if (temporaryPlayTimeEnd_ && now < *temporaryPlayTimeEnd_) return true;
    const ParentalControlsDaySettings& day = settings.daySettings[size_t(Weekday(now))];
    if (day.maxPlayTime - TotalRegularPlayDurationToday() <= 0) return false;
    // The end is exclusive: a window from 10:00 to 11:00 no longer allows play at exactly 11:00.
    for (const auto& window : day.playTimes)
        if (window->StartTimeOnSameDay(now) <= now && now < window->EndTimeOnSameDay(now)) return true;
    return day.playTimes.empty();
}

void ParentalControlsManager::CalculateNextLockTime() {
    if (ShouldLimitPlayTime()) {
        // Granted time is passed over, and the search for the next lock starts where it ends.
        const DateTime start = temporaryPlayTimeEnd_ ? *temporaryPlayTimeEnd_ : DateTime::Now();
        DateTime reference = start;
        DateTime day = reference.Date();
        // Days are stepped from noon, which leaves twelve hours on either side, so a step that is
        // an hour off through a clock change still lands on the right date.
        DateTime noon = day.AddHours(12);
        double used = TotalRegularPlayDurationToday();
        const int weekday = Weekday(day);
        DateTime result;
        // Looks at today and the seven days after it. A day that stays open until midnight passes
        // the search on to the next one, and the first day that closes earlier ends it.
        for (int i = 0; i <= 7; ++i) {
            const ParentalControlsDaySettings& settingsOfDay =
                settings.daySettings[size_t((weekday + i) % 7)];
            std::optional<DateTime> lock;
            // The window holding the reference time, carried on through every later window that
            // starts before the stretch ends: touching or overlapping windows join.
            for (const auto& window : settingsOfDay.playTimes) {
                const DateTime s = window->StartTimeOnSameDay(day);
                const DateTime e = window->EndTimeOnSameDay(day);
                // With windows 10:00 to 11:00 and 11:00 to 12:00 and a reference of 10:30, the
                // first sets the lock to 11:00 and the second, which holds 11:00, moves it to
                // 12:00.
                const bool holds = (s <= reference && reference <= e) || (lock && s <= *lock && *lock <= e);
                if (holds && (!lock || *lock < e)) lock = e;
            }
            // Windows exist but none holds the reference, so the day is closed from its start. For
            // today that midnight has already passed, which makes the lock due at once.
            if (!lock && !settingsOfDay.playTimes.empty()) lock = day;
            if (settingsOfDay.maxPlayTime <= 0) {
                lock = day;
            } else {
                // With a limit of 3600 seconds and 2400 used, a reference of 16:00 gives 16:20. A
                // window that ends at 16:10 still wins, as the earlier of the two is taken.
                DateTime quotaEnd = reference.AddSeconds(settingsOfDay.maxPlayTime - used);
                // What is left of the limit does not carry over, so an end on a later date is cut
                // to the coming midnight.
                if (quotaEnd.Date() > day) quotaEnd = noon.AddDays(1).Date();
                lock = lock ? std::min(*lock, quotaEnd) : quotaEnd;
            }
            result = *lock;
            // A lock dated after this day means play runs through midnight, and the next day's
            // rules decide.
            if (lock->Date() == day) break;
            noon = noon.AddDays(1);
            // The next day is entered at its midnight with nothing used. If today is open to its
            // end and tomorrow allows 3600 seconds without windows, the lock falls at 01:00
            // tomorrow.
            reference = noon.Date();
            day = reference;
            used = 0;
        }
        // All eight days were open to their end, so there is no lock to count down to.
        if (result.Date() > start.AddDays(7).Date()) result = DateTime::MaxValue();
        // A closed day gives its midnight as the lock, which may lie before the grant ends. A
        // grant until 15:30 is kept whole this way.
        if (temporaryPlayTimeEnd_ && *temporaryPlayTimeEnd_ > result) result = *temporaryPlayTimeEnd_;
        nextLockTime_ = result;
    }
    UpdateCountdownToLockUI();
}

// Finds the next start of play, not whether play is allowed now: a window already running is
// passed over in favour of a later one. Without a limit the old value is left alone.
void ParentalControlsManager::CalculateNextPlayTime() {
    if (!ShouldLimitPlayTime()) return;
    const DateTime now = DateTime::Now();
    DateTime day = now.Date();
    const int weekday = Weekday(day);
    const ParentalControlsDaySettings& today = settings.daySettings[size_t(weekday)];
    // Once today's limit is spent, the later windows of today cannot be used and the search goes
    // on to tomorrow.
    if (today.maxPlayTime - TotalRegularPlayDurationToday() > 0) {
        for (const auto& window : today.playTimes) {
            const DateTime start = window->StartTimeOnSameDay(day);
            if (start >= now) {
                nextPlayTime_ = start;
                return;
            }
        }
    }
    DateTime noon = day.AddHours(12);
    // Ends with the same weekday next week, so a game that is open on one day of the week only
    // still finds its next start.
    for (int k = 1; k <= 7; ++k) {
        noon = noon.AddDays(1);
        const DateTime date = noon.Date();
        const ParentalControlsDaySettings& later = settings.daySettings[size_t((weekday + k) % 7)];
        if (later.maxPlayTime <= 0) continue;
        nextPlayTime_ = later.playTimes.empty() ? date : later.playTimes.front()->StartTimeOnSameDay(date);
        return;
    }
    // No day in the coming week allows play.
    nextPlayTime_ = DateTime::MaxValue();
}

// The order matters: a new day zeroes the totals that both calculations read, and the lock test
// comes last so that it acts on fresh times. StartLock and ClearTemporaryPlayTime pass false here
// to keep the test from starting while they are still at work.
void ParentalControlsManager::RecalculateAllTimes(bool lockIfRequired) {
    if (!hasPerformedInitialLockTest) return;
    ResetPlayDurationIfRequired(false);
    CalculateNextLockTime();
    CalculateNextPlayTime();
    UpdateCountdownToLockUI();
    if (lockIfRequired) PerformLockTestImmediately();
}

void ParentalControlsManager::UpdateCountdownToLockUI() {
    if (ParentalControlsCountdown* countdown = lockCountdown.get()) countdown->UpdateUI();
}

// ---- The lock

void ParentalControlsManager::PerformLockTestImmediately() {
    if (!FullyLoaded()) return;
    ScreenManager* screens = ScreenManager::Manager();
    if (!screens) return;
    if (IsLocked()) {
        // The lock is lifted only while a single screen is in its group, so a further screen
        // opened there is not closed under the parent's hands.
        if (screens->NumActiveScreen(lockScreenGroup) == 1 &&
            (!ShouldLimitPlayTime() || HasImmediatePlayTime()))
            EndLock();
    } else if (ShouldLimitPlayTime() && !SettingsScreenOpen() && !HasImmediatePlayTime()) {
        StartLock();
    }
}

void ParentalControlsManager::StartLock() {
    // An existing lock screen is only switched on again, so repeated calls do not stack a second
    // one.
    if (ParentalControlsLockScreen* existing = lockScreen.get()) {
        existing->gameObject().SetActive(true);
        return;
    }
    // Has to happen before the lock screen exists, because play is not banked while the game is
    // locked.
    UpdateAndSavePlayDuration();
    // False is needed: a lock test at this point would find the game unlocked with no play time
    // left and call StartLock again without end.
    ClearTemporaryPlayTime(false);
    ScreenManager* screens = ScreenManager::Manager();
    if (!screens) return;
    if (ParentalControlsLockScreen* created =
            screens->CreateActiveScreen<ParentalControlsLockScreen>(lockScreenGroup, true)) {
        lockScreen = created;
        created->setAssignedOrder(lockScreenOrder);
    }
    RecalculateAllTimes(false);
}

void ParentalControlsManager::EndLock() {
    if (!IsLocked()) return;
    // Cleared before any screen is popped, so that code run by the closing screens does not meet
    // the old lock.
    lockScreen = nullptr;
    if (ScreenManager* screens = ScreenManager::Manager()) {
        // A settings or passcode screen may lie under other screens, so the top one is popped
        // until neither kind is left. A pop that fails ends the loop, which would otherwise not
        // finish.
        while (screens->GetActiveScreen<ParentalControlsScreen>(playScreenGroup) ||
               screens->GetActiveScreenDerivedFrom<PasscodeScreen>(playScreenGroup)) {
            if (!screens->PopScreen(playScreenGroup, nullptr, true)) break;
        }
        // The pops may have emptied the group, and play needs a screen to return to.
        if (screens->NumActiveScreen(playScreenGroup) == 0)
            screens->CreateActiveScreen<AmoebaHomeScreen>(playScreenGroup, true);
        if (AmoebaHomeScreen* home = screens->GetActiveScreen<AmoebaHomeScreen>(playScreenGroup))
            home->ShowPanel(AmoebaHomeScreen::Panels::AmoebasList, true);
        screens->PopToFirstScreen(lockScreenGroup);
        screens->PopScreen(lockScreenGroup, nullptr, true);
    }
    // Time spent behind the lock is not play. The test that follows may lock again at once if play
    // is still not allowed.
    lastActivePlayTime_ = DateTime::Now();
    RecalculateAllTimes(true);
}

// ---- Passcode

std::string ParentalControlsManager::PasscodeHash(const std::string& passcode) {
    // An empty passcode gives an empty digest, which MakeVerifier turns into an empty verifier,
    // meaning that no passcode is set.
    if (passcode.empty()) return {};
    return MD5Utilities::GetMd5Hash(passcode);
}

// Works on the digest and not on the passcode, because the digest is what old files and the
// backend supply. The count and salt are stored beside the hash, so VerifyDigest can repeat the
// calculation even after passcodeHashIterations changes.
std::string ParentalControlsManager::MakeVerifier(const std::string& digest) const {
    if (digest.empty()) return {};
    const std::string salt = backend::RandomHex(16);
    const int iterations = std::max(1, passcodeHashIterations);
    return std::string(verifierScheme) + "$" + std::to_string(iterations) + "$" + salt + "$" +
           backend::Pbkdf2Hex(digest, backend::FromHex(salt), iterations);
}

bool ParentalControlsManager::VerifyDigest(const std::string& digest) const {
    const std::string& verifier = settings.passcodeVerifier;
    if (digest.empty() || verifier.empty()) return false;
    // scheme$iterations$salt$hash
    const size_t a = verifier.find('$');
    const size_t b = a == std::string::npos ? a : verifier.find('$', a + 1);
    const size_t c = b == std::string::npos ? b : verifier.find('$', b + 1);
    if (c == std::string::npos || verifier.substr(0, a) != verifierScheme) return false;
    int iterations = 0;
    for (char ch : verifier.substr(a + 1, b - a - 1)) {
        // The bound is tested before multiplying: from 10,000,000 the next digit gives at most
        // 100,000,009, which fits an int. Longer numbers are refused and do not overflow.
        if (ch < '0' || ch > '9' || iterations > 10'000'000) return false;
        iterations = iterations * 10 + (ch - '0');
    }
    // Also catches an empty count, for which the loop above does not run.
    if (iterations <= 0) return false;
    bool saltOk = false;
    const std::string salt = backend::FromHex(verifier.substr(b + 1, c - b - 1), &saltOk);
    if (!saltOk) return false;
    return backend::ConstantTimeEquals(backend::Pbkdf2Hex(digest, salt, iterations), verifier.substr(c + 1));
}

double ParentalControlsManager::PasscodeEntryWaitSeconds() const {
    // Kept in UTC, so a change of time zone neither shortens nor lengthens the wait.
    const double left = (passcodeAttempts.waitUntilUtc - DateTime::UtcNow()).TotalSeconds();
    // A wait further off than the longest one comes from a clock set back: it is not kept.
    return left > 0 && left <= longestPasscodeWaitSeconds ? left : 0;
}

bool ParentalControlsManager::ValidatePasscode(const std::string& passcode) {
    // An entry made during a wait is refused unread and is not counted as wrong, so it does not
    // lengthen the wait.
    if (PasscodeEntryWaitSeconds() > 0) return false;
    const bool good = VerifyDigest(PasscodeHash(passcode));
    if (good) {
        if (passcodeAttempts.wrongEntriesInARow != 0) {
            passcodeAttempts.wrongEntriesInARow = 0;
            passcodeAttempts.waitUntilUtc = DateTime::MinValue();
            SavePasscodeAttempts();
        }
        return true;
    }
    ++passcodeAttempts.wrongEntriesInARow;
    const int beyond = passcodeAttempts.wrongEntriesInARow - freeWrongPasscodeEntries;
    if (beyond > 0) {
        // Each wrong entry past the free ones doubles the wait: the first waits
        // firstPasscodeWaitSeconds, the second twice and the third four times that, up to the
        // longest. The exponent stops at 20 to keep the power bounded over a long run of errors.
        const double wait = std::min(longestPasscodeWaitSeconds,
                                     firstPasscodeWaitSeconds * std::pow(2.0, std::min(beyond - 1, 20)));
        passcodeAttempts.waitUntilUtc = DateTime::UtcNow().AddSeconds(wait);
    }
    // Awake reads this file back, so a restart clears neither the count nor the wait.
    SavePasscodeAttempts();
    return false;
}

void ParentalControlsManager::SavePasscodeAttempts() {
    AmoebaFile::SaveParentalPasscodeAttempts(passcodeAttempts);
}

void ParentalControlsManager::SetPasscode(const std::string& passcode) {
    SetPasscodeFromHash(PasscodeHash(passcode));
    // A passcode chosen on the keypad comes from a first set-up or from a change the parent proved
    // with the mailed key: the wait earned by earlier wrong entries ends with it.
    if (passcodeAttempts.wrongEntriesInARow != 0 ||
        !(passcodeAttempts.waitUntilUtc == DateTime::MinValue())) {
        passcodeAttempts.wrongEntriesInARow = 0;
        passcodeAttempts.waitUntilUtc = DateTime::MinValue();
        SavePasscodeAttempts();
    }
}

void ParentalControlsManager::SetPasscodeFromHash(const std::string& passcodeHash) {
    // An empty digest removes the passcode, and from then on VerifyDigest refuses every entry.
    settings.passcodeVerifier = MakeVerifier(passcodeHash);
    SaveSettings();
}

// ---- Backend

void ParentalControlsManager::RetrieveParentalControlsIfRequired() {
    // Update calls this each frame. The flags keep it to one request at a time and stop it after
    // the first good reply, and nextRetrievalAttempt spaces out the tries after a failure.
    if (hasRetrievedParentalControls || retrievingParentalControls) return;
    if (DateTime::Now() < nextRetrievalAttempt || !IsOnlineAndLoggedIn()) return;
    retrievingParentalControls = true;
    // The reply can come after the manager is gone, so the callback asks the reference for it
    // first.
    engine::Ref<ParentalControlsManager> self(this);
    LogEventRequest_ParentalControlsGetSettings()
        .Set_parentalControlsVersion(parentalControlsVersion)
        .Send([self](const BackendEventResponse& response) {
            if (ParentalControlsManager* manager = self.get())
                manager->ProcessParentalControlsFromServer(response);
        });
}

bool ParentalControlsManager::ProcessParentalControlsFromServer(const BackendEventResponse& response) {
    retrievingParentalControls = false;
    const nlohmann::json& data = response.ScriptData;
    const bool hasData = data.is_object() && !data.empty();
    // A reply that lacks one of the two keys is malformed: it must not wipe the passcode.
    const bool complete = hasData && data.contains("pcpasscodeHash") && data.contains("pcemail") &&
                          data["pcpasscodeHash"].is_string() && data["pcemail"].is_string();
    if (response.HasErrors || !complete) {
        std::string errors = response.HasErrors ? response.Errors.dump() : std::string();
        if (!response.HasErrors && hasData) errors = "the reply lacks the passcode or the address";
        engine::Log::Error("Could not retrieve parental controls settings: " + errors);
        hadErrorWhileRetrievingParentalControls = true;
        hasRetrievedParentalControls = false;
        // The local settings are left as they were, and Update asks again once this time has come.
        nextRetrievalAttempt = DateTime::Now().AddSeconds(secondsBetweenRetrievalAttempts);
        return false;
    }
    hadErrorWhileRetrievingParentalControls = false;
    hasRetrievedParentalControls = true;
    // Both values were checked to be strings above, as get would throw on another type.
    const std::string digest = data["pcpasscodeHash"].get<std::string>();
    // An empty digest is a valid reply that removes the local passcode. One that matches the
    // current verifier leaves it in place, which avoids a new salt and hash for the same passcode.
    if (digest.empty())
        settings.passcodeVerifier.clear();
    else if (!VerifyDigest(digest))
        settings.passcodeVerifier = MakeVerifier(digest);
    const std::string email = data["pcemail"].get<std::string>();
    settings.email = TestEmail::IsEmail(email) ? email : std::string();
    // One save for both values, which also recalculates the times.
    SaveSettings();
    return true;
}

bool ParentalControlsManager::GetResponseResults(const BackendEventResponse& response,
                                                 std::string& successMessage, std::string& errorMessage) {
    successMessage.clear();
    errorMessage.clear();
    bool result = false;
    const nlohmann::json& data = response.ScriptData;
    if (data.is_object()) {
        // Only a boolean true counts as success. A missing key or another type leaves the result
        // false.
        if (auto found = data.find("pcsuccess"); found != data.end())
            result = found->is_boolean() && found->get<bool>();
        if (auto found = data.find("pcsuccessmessage"); found != data.end() && found->is_string())
            successMessage = found->get<std::string>();
        // Looked up after the success flag because it overrides it: the key alone means failure,
        // even when its value is not text.
        if (auto found = data.find(parentalControlsServerErrorMessageKey); found != data.end()) {
            if (found->is_string()) errorMessage = found->get<std::string>();
            result = false;
        }
    }
    if (response.HasErrors) {
        engine::Log::Error("Error setting new passcode: " + response.Errors.dump());
        return false;
    }
    return result;
}

// ---- The gate for other parts of the game

void ParentalControlsManager::RequestPasscode(std::function<void()> onPasscodeValid) {
    // There is room for one action, so a second request replaces the one still waiting.
    pendingAction_ = std::move(onPasscodeValid);
    ScreenManager* screens = ScreenManager::Manager();
    if (!screens) return;
    if (auto* unlock = screens->CreateActiveScreen<ParentalControlsUnlockScreen>(playScreenGroup, true)) {
        engine::Ref<ParentalControlsManager> self(this);
        unlock->passcodeValidCallback.push_back([self] {
            if (ParentalControlsManager* manager = self.get()) manager->PasscodeEntered();
        });
        // Cancelling drops the action, so that a later passcode entry cannot run it.
        unlock->canceledCallback.push_back([self] {
            if (ParentalControlsManager* manager = self.get()) manager->pendingAction_ = {};
        });
    }
}

void ParentalControlsManager::PasscodeEntered() {
    // Taken out and cleared before it runs, so an action that itself calls RequestPasscode does
    // not have its new request wiped.
    auto action = std::move(pendingAction_);
    pendingAction_ = {};
    if (action) action();
}
