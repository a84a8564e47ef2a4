/*
 * Filters messages and passes the rest to stderr, an optional file and the registered listeners.
 * Settings, outputs and listeners live in one shared state behind a mutex, which Write and the
 * setters lock. Info, Warning and Error are short forms of Write. LogCapture is itself a listener:
 * it registers in its constructor, stores what it hears and unregisters in its destructor.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool toStderr = true;
    LogLevel minimum = LogLevel::Info;
    std::ofstream file;
    int nextToken = 1;
    std::map<int, Log::Listener> listeners;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::map<int, Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        // The switch stops Info alone, while the minimum stops whatever ranks below it, so the
        // order of the LogLevel values matters.
        if ((!s.enabled && level == LogLevel::Info) || level < s.minimum) return;
        if (s.toStderr)
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
        if (s.file.is_open()) {
            s.file << '[' << LevelName(level) << "] " << message << '\n';
            s.file.flush();
        }
        // Adding or removing a listener during the loop below changes the shared map, not this
        // copy, so it takes effect from the next message.
        listeners = s.listeners;
    }
    // Called outside the lock so a listener may log or remove itself.
    for (auto& [token, listener] : listeners) listener(level, message);
}

void Log::SetEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().enabled = enabled;
}

bool Log::IsEnabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

void Log::SetStderr(bool on) {
    std::lock_guard lock(State().mutex);
    State().toStderr = on;
}

void Log::SetFile(const std::string& path) {
    std::lock_guard lock(State().mutex);
    auto& s = State();
    // An open stream refuses a second open, so the old file is closed first. If the new one cannot
    // be opened, Write skips the file output.
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}

int Log::AddListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    // Tokens count up and are not reused, and the map is ordered by them, so listeners run in the
    // order they were added.
    int token = State().nextToken++;
    State().listeners[token] = std::move(listener);
    return token;
}

void Log::RemoveListener(int token) {
    std::lock_guard lock(State().mutex);
    State().listeners.erase(token);
}

LogCapture::LogCapture() {
    token_ = Log::AddListener([this](LogLevel level, std::string_view message) {
        entries_.push_back({level, std::string(message)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveListener(token_);
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& e : entries_)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
