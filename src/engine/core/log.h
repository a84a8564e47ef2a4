#pragma once
// The engine log: levels, an on/off switch (the game switches it off at start), output to
// stderr and to a log file in the data folder, and listeners for tests and tools. The switch
// silences the information lines only: warnings and errors (a damaged or unreadable save, a save
// that did not happen) are always written.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // When off, information lines are written nowhere and listeners do not hear them; warnings
    // and errors still go everywhere.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Messages below this level are dropped (default: Info).
    static void SetMinimumLevel(LogLevel level);

    static void SetStderr(bool on);
    // Appends to this file while the log is on; an empty path closes it.
    static void SetFile(const std::string& path);

    // Listeners see every message that passes the switch and the level; the token removes it.
    static int AddListener(Listener listener);
    static void RemoveListener(int token);
};

// Collects messages while alive; tests use it to check the texts a component logs.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Entry {
        LogLevel level;
        std::string message;
    };
    const std::vector<Entry>& entries() const { return entries_; }
    bool Contains(std::string_view text) const;
    void Clear() { entries_.clear(); }

private:
    int token_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace engine
