/*
 * Collects failed saves and unreadable files and queues messages for the player. Watch routes the
 * engine's file failures here, and Report and ReportUnreadable add others by hand. Both ways share
 * one locked State, which holds the counts and the queue that TakeMessageToTell empties. Until
 * Reset, at most one message of each kind is queued, however many failures are counted.
 */
#include "base/shell/managers/save_failures.h"

#include <deque>
#include <mutex>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace {

struct State {
    std::mutex mutex;
    int count = 0;
    int unreadable = 0;
    bool saveTold = false;
    std::set<std::string> unreadablePaths;  // told already: their refused saves say nothing new
    std::deque<std::string> toTell;
};

State& Failures() {
    static State state;
    return state;
}

// The character after the folder must be a slash, so with the folder "/data/game" the path
// "/data/game2/a" is refused and "/data/game/a" accepted. An empty folder matches nothing.
bool UnderDataFolder(const std::string& path) {
    const std::string& folder = engine::Files::DataFolder();
    return !folder.empty() && path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

void Count(const std::string& what, const std::string& why, bool newMessage) {
    engine::Log::Error("Could not save " + (what.empty() ? std::string("the game") : what) + ": " + why);
    State& s = Failures();
    std::lock_guard lock(s.mutex);
    ++s.count;
    // A failure that brings no new message leaves saveTold unset, so a later failure on another
    // file can still be told.
    if (newMessage && !s.saveTold) {
        s.saveTold = true;
        s.toTell.push_back("Your game could not be saved" + (what.empty() ? "" : " (" + what + ")") + ": " +
                           why);
    }
}

void CountUnreadable(const std::string& path, const std::string& what, const std::string& why) {
    engine::Log::Error("Could not read the saved file " + what + ": " + why +
                       "; it is kept as it is and the game goes on without it");
    State& s = Failures();
    std::lock_guard lock(s.mutex);
    if (!path.empty()) s.unreadablePaths.insert(path);
    // Only the first unreadable file queues a message; later ones are just logged and counted.
    if (s.unreadable++ == 0)
        s.toTell.push_back("Your saved game could not be read (" + what + "): " + why +
                           ". It is kept as it is, and the game goes on without it until it can be read.");
}

}  // namespace

void SaveFailures::Watch() {
    engine::Files::SetWriteFailureListener([](const std::string& path, const std::string& why) {
        if (!UnderDataFolder(path)) return;
        bool told;
        {
            // The lock must be released before Count, which takes the same non-recursive mutex and
            // would otherwise deadlock.
            State& s = Failures();
            std::lock_guard lock(s.mutex);
            told = s.unreadablePaths.count(path) > 0;
        }
        Count(engine::Files::FileName(path), why, !told);
    });
    engine::Files::SetReadFailureListener([](const std::string& path, const std::string& why) {
        if (UnderDataFolder(path)) CountUnreadable(path, engine::Files::FileName(path), why);
    });
}

void SaveFailures::StopWatching() {
    engine::Files::SetWriteFailureListener(nullptr);
    engine::Files::SetReadFailureListener(nullptr);
}

void SaveFailures::Report(const std::string& what, const std::string& why) {
    Count(what, why, true);
}

void SaveFailures::ReportUnreadable(const std::string& what, const std::string& why) {
    // No path is given, so none is remembered, and later save failures are not silenced by this
    // report.
    CountUnreadable({}, what, why);
}

int SaveFailures::count() {
    State& s = Failures();
    std::lock_guard lock(s.mutex);
    return s.count;
}

int SaveFailures::unreadableCount() {
    State& s = Failures();
    std::lock_guard lock(s.mutex);
    return s.unreadable;
}

bool SaveFailures::hasMessageToTell() {
    State& s = Failures();
    std::lock_guard lock(s.mutex);
    return !s.toTell.empty();
}

// Messages leave oldest first, each once. When none waits, `message` is left unchanged.
bool SaveFailures::TakeMessageToTell(std::string& message) {
    State& s = Failures();
    std::lock_guard lock(s.mutex);
    if (s.toTell.empty()) return false;
    message = std::move(s.toTell.front());
    s.toTell.pop_front();
    return true;
}

void SaveFailures::Reset() {
    State& s = Failures();
    std::lock_guard lock(s.mutex);
    s.count = 0;
    s.unreadable = 0;
    s.saveTold = false;
    s.unreadablePaths.clear();
    s.toTell.clear();
}
