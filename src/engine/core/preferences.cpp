/*
 * Keeps typed values in one sorted map behind a mutex and turns it to and from a text file with a
 * tab-separated line per key. Reads and changes of keys go through Values, which takes the lock
 * and loads the file on first use; changes stay in memory until Save writes the whole map. Loading
 * keeps the lines that parse; when there is any problem, the file is set aside and its good keys
 * are written back.
 */
#include "engine/core/preferences.h"

#include "engine/core/date_time.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"

#include <map>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

namespace engine {
namespace {

constexpr std::string_view kHeader = "zindelo preferences 1";

using Value = std::variant<int, float, std::string>;
using Store = std::map<std::string, Value, std::less<>>;

// The mutex guards both other fields. An empty map says nothing by itself: only `loaded` tells
// whether the file has been looked at.
struct PreferencesState {
    std::mutex mutex;
    bool loaded = false;
    Store values;
};

PreferencesState& State() {
    static PreferencesState state;
    return state;
}

// Tabs separate the fields and newlines end the lines, so neither may appear raw in a key or text.
// The backslash is doubled to keep the way back unambiguous: a, tab, b is stored as the four
// characters a\tb.
std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

// Reverses Escape. An unknown escape or a backslash at the very end gives nullopt, so the caller
// drops the line instead of keeping a changed text.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        // Steps onto the character after the backslash; the loop's own increment then moves past
        // it.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                out.push_back('\\');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

// The map is ordered by key, so equal stores give equal text. The type word leads each line
// because the value text alone cannot tell an int 3 from a string "3".
std::string Serialize(const Store& values) {
    std::string out(kHeader);
    out.push_back('\n');
    for (const auto& [key, value] : values) {
        if (auto* i = std::get_if<int>(&value))
            out += "int\t" + Escape(key) + "\t" + std::to_string(*i);
        else if (auto* f = std::get_if<float>(&value))
            out += "float\t" + Escape(key) + "\t" + FormatFloat(*f);
        else
            out += "string\t" + Escape(key) + "\t" + Escape(std::get<std::string>(value));
        // The last line gets its newline too: Parse takes a line without one as cut off.
        out.push_back('\n');
    }
    return out;
}

// One "type<TAB>key<TAB>value" line; nothing when it is not one.
bool ParseLine(std::string_view line, Store& values) {
    size_t firstTab = line.find('\t');
    // Searches for the second tab only if there is a first; with either missing, secondTab is npos
    // and the line is refused. For int, tab, lives, tab, 3 the tabs are at 3 and 9, so the key is
    // the 5 characters from 4 and the value starts at 10.
    size_t secondTab = firstTab == std::string_view::npos ? firstTab : line.find('\t', firstTab + 1);
    if (secondTab == std::string_view::npos) return false;
    std::string_view type = line.substr(0, firstTab);
    auto key = Unescape(line.substr(firstTab + 1, secondTab - firstTab - 1));
    std::string_view text = line.substr(secondTab + 1);
    if (!key) return false;
    if (type == "int") {
        auto value = ParseInt(text);
        if (!value) return false;
        // A key that appears twice keeps its last good line, even when the types differ.
        values[*key] = *value;
    } else if (type == "float") {
        auto value = ParseFloat(text);
        if (!value) return false;
        values[*key] = *value;
    } else if (type == "string") {
        auto value = Unescape(text);
        if (!value) return false;
        values[*key] = std::move(*value);
    } else {
        return false;
    }
    return true;
}

// Reads every good line into `values`; the problems found, empty when the whole file is good. A
// damaged line costs only its own key.
std::vector<std::string> Parse(std::string_view text, Store& values) {
    std::vector<std::string> problems;
    std::vector<int> badLines;
    size_t lineStart = 0;
    int lineNumber = 0;
    while (lineStart < text.size()) {
        size_t end = text.find('\n', lineStart);
        ++lineNumber;
        // A line cut off by a crash may hold a shortened value: none of it is trusted.
        if (end == std::string_view::npos) {
            problems.push_back("the last line is cut off");
            break;
        }
        std::string_view line = text.substr(lineStart, end - lineStart);
        if (lineNumber == 1 ? line != kHeader : !ParseLine(line, values)) badLines.push_back(lineNumber);
        lineStart = end + 1;
    }
    // Only an empty text leaves the counter at 0, since a cut-off line is counted before the loop
    // ends.
    if (lineNumber == 0) problems.push_back("the file is empty");
    if (!badLines.empty()) {
        std::string which;
        for (int n : badLines) which += (which.empty() ? "" : ", ") + std::to_string(n);
        problems.insert(problems.begin(),
                        (badLines.size() == 1 ? "line " : "lines ") + which + " cannot be read");
    }
    return problems;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : "; ") + part;
    return out;
}

// Keeps the damaged file aside and, when some keys were good, writes them back at once, so that
// they survive even if the game does not save again.
void KeepAside(const std::string& path, const std::string& why, const Store& good) {
    std::string aside;
    auto moved = Files::SetAside(path, &aside);
    std::string kept = good.empty() ? "starting with empty preferences"
                                    : "keeping the " + std::to_string(good.size()) + " good keys";
    if (!moved) {
        Log::Error("The preferences file " + path + " is damaged (" + why + "); " + kept +
                   ". It could not be moved aside: " + moved.error);
        // The damaged file is still at its path, so returning here keeps the write below from
        // replacing it. The good keys stay in memory through the caller.
        return;
    }
    Log::Error("The preferences file " + path + " is damaged (" + why + "); " + kept + ". It was moved to " +
               aside);
    // With nothing to keep, no file is written, and a later load finds none and starts empty
    // without an error.
    if (good.empty()) return;
    if (auto written = Files::WriteAllText(path, Serialize(good)); !written)
        Log::Error("Could not write back the good preferences: " + written.error);
}

// Called with the mutex held.
void LoadNow(PreferencesState& s) {
    s.values.clear();
    // Set before the file is read, so a missing or unreadable file counts as loaded and is not
    // tried again on every access.
    s.loaded = true;
    std::string path = Preferences::FilePath();
    if (!Files::FileExists(path)) return;
    auto text = Files::ReadAllText(path);
    if (!text) {
        KeepAside(path, "it cannot be read", {});
        return;
    }
    Store values;
    std::vector<std::string> problems = Parse(*text, values);
    // Must come before the move below, because KeepAside serializes `values`.
    if (!problems.empty()) KeepAside(path, Join(problems), values);
    s.values = std::move(values);
}

// The loaded store, with the mutex held by `lock`.
Store& Values(std::unique_lock<std::mutex>& lock) {
    auto& s = State();
    // Locks before `loaded` is checked, so two threads cannot both do the first load. The lock is
    // handed to the caller, who must hold it for as long as the returned reference is used.
    lock = std::unique_lock(s.mutex);
    if (!s.loaded) LoadNow(s);
    return s.values;
}

// Returns a copy, made while the lock is held. The stored type must be exactly T: a key set to the
// int 3 and read as a float gives the default, not 3.0.
template <typename T>
T Get(std::string_view key, T defaultValue) {
    std::unique_lock<std::mutex> lock;
    const Store& values = Values(lock);
    auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : defaultValue;
}

void Set(std::string_view key, Value value) {
    std::unique_lock<std::mutex> lock;
    Store& values = Values(lock);
    // The map's transparent comparison takes the string_view directly, so a std::string is built
    // only for a new key. Setting an existing key may also change its type.
    auto found = values.find(key);
    if (found == values.end())
        values.emplace(std::string(key), std::move(value));
    else
        found->second = std::move(value);
}

}  // namespace

void Preferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}
int Preferences::GetInt(std::string_view key, int defaultValue) {
    return Get(key, defaultValue);
}
void Preferences::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
float Preferences::GetFloat(std::string_view key, float defaultValue) {
    return Get(key, defaultValue);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    // The store must own its text, and a string_view does not convert to std::string by itself, so
    // the copy is spelled out.
    Set(key, std::string(value));
}
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    return Get(key, std::string(defaultValue));
}

bool Preferences::HasKey(std::string_view key) {
    std::unique_lock<std::mutex> lock;
    const Store& values = Values(lock);
    return values.find(key) != values.end();
}

void Preferences::DeleteKey(std::string_view key) {
    std::unique_lock<std::mutex> lock;
    Store& values = Values(lock);
    if (auto found = values.find(key); found != values.end()) values.erase(found);
}

void Preferences::DeleteAll() {
    std::unique_lock<std::mutex> lock;
    // Values may load the file first; since `loaded` stays true, the old keys are not read back.
    // The file itself keeps them until Save.
    Values(lock).clear();
}

// Holds the lock through the write, so the text matches the store and two saves cannot overlap.
// Saving before any other use loads the file first, so existing keys are not replaced by an empty
// store.
FileResult Preferences::Save() {
    std::unique_lock<std::mutex> lock;
    std::string text = Serialize(Values(lock));
    auto written = Files::WriteAllText(FilePath(), text);
    if (!written) Log::Error("Could not save the preferences: " + written.error);
    return written;
}

void Preferences::Reload() {
    // Locks directly instead of calling Values, which could load the file once and leave LoadNow
    // to read it a second time.
    std::lock_guard lock(State().mutex);
    LoadNow(State());
}

void Preferences::ResetForTests() {
    std::lock_guard lock(State().mutex);
    State().loaded = false;
    State().values.clear();
}

std::string Preferences::FilePath() {
    return Files::Combine(Files::DataFolder(), "preferences.txt");
}

}  // namespace engine
