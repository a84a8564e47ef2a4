#include "base/shell/managers/save_failures.h"

#include <mutex>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace {

struct State {
    std::mutex mutex;
    int count = 0;
    std::string first;
    bool told = false;
};

State& Failures() {
    static State state;
    return state;
}

bool UnderDataFolder(const std::string& path) {
    const std::string& folder = engine::Files::DataFolder();
    return !folder.empty() && path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

void SaveFailures::Watch() {
    engine::Files::SetWriteFailureListener([](const std::string& path, const std::string& why) {
        if (UnderDataFolder(path)) Report(engine::Files::FileName(path), why);
    });
}

void SaveFailures::StopWatching() {
    engine::Files::SetWriteFailureListener(nullptr);
}

void SaveFailures::Report(const std::string& what, const std::string& why) {
    engine::Log::Error("Could not save " + (what.empty() ? std::string("the game") : what) + ": " + why);
    State& s = Failures();
    std::lock_guard lock(s.mutex);
    if (s.count++ == 0)
        s.first = "Your game could not be saved" + (what.empty() ? "" : " (" + what + ")") + ": " + why;
}

int SaveFailures::count() {
    State& s = Failures();
    std::lock_guard lock(s.mutex);
    return s.count;
}

bool SaveFailures::hasMessageToTell() {
    State& s = Failures();
    std::lock_guard lock(s.mutex);
    return s.count > 0 && !s.told;
}

bool SaveFailures::TakeMessageToTell(std::string& message) {
    State& s = Failures();
    std::lock_guard lock(s.mutex);
    if (s.count == 0 || s.told) return false;
    s.told = true;
    message = s.first;
    return true;
}

void SaveFailures::Reset() {
    State& s = Failures();
    std::lock_guard lock(s.mutex);
    s.count = 0;
    s.first.clear();
    s.told = false;
}
