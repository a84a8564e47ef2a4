// The item config string: "key=value" pairs joined by ";", kept in the owned instance's
// configString. There is no escaping, so a key or value holding either separator cannot be stored:
// the writers refuse such a pair instead of writing a string that reads back differently.

#include <string_view>

#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "world/playground/playground_item.h"

using engine::Log;

namespace {

// The parts are views into the given text, so that text must outlive them. There is always at
// least one part: an empty text gives one empty part, and "a=" split at "=" gives "a" and an empty
// part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t begin = 0;
    for (;;) {
        size_t at = text.find(separator, begin);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(begin));
            return parts;
        }
        parts.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
}

// Either separator is barred from both sides of a pair. A value holding "=" would split into three
// parts and be rejected on reading, and one holding ";" would end its pair early.
bool HoldsSeparator(std::string_view text) {
    return text.find(PlaygroundItem::configStringSeparater) != std::string_view::npos ||
           text.find(PlaygroundItem::configStringEquals) != std::string_view::npos;
}

// Whether the pair can be written; a refused pair is logged.
bool Writable(std::string_view key, std::string_view value) {
    if (key.empty()) {
        Log::Error("Config string pair left out: its key is empty");
        return false;
    }
    if (HoldsSeparator(key) || HoldsSeparator(value)) {
        Log::Error("Config string pair left out: the key or value of \"" + std::string(key) +
                   "\" holds \";\" or \"=\"");
        return false;
    }
    return true;
}

}  // namespace

// The index offered to the map is the slot the new entry is about to take, so the append below
// must follow for map and vector to stay in step. With a and b stored, setting a again rewrites
// entry 0 and the size stays 2.
void PlaygroundItem::ConfigDictionary::Set(const std::string& key, std::optional<std::string> value) {
    auto [at, added] = positions.try_emplace(key, entries.size());
    if (!added) {
        entries[at->second].second = std::move(value);
        return;
    }
    entries.emplace_back(key, std::move(value));
}

// A null result means the key is absent; a pointer to an empty optional means the key is there
// without a value. The pointer leads into the entry vector, so a later Set that adds a key can
// invalidate it.
const std::optional<std::string>* PlaygroundItem::ConfigDictionary::Find(const std::string& key) const {
    auto at = positions.find(key);
    return at == positions.end() ? nullptr : &entries[at->second].second;
}

PlaygroundItem::ConfigDictionary PlaygroundItem::ParseConfigString(const std::string* configString) {
    ConfigDictionary parameters;
    if (!configString || configString->empty()) return parameters;
    // Each bad pair is told by its own text (cut short) and place, never the whole string, and
    // only the first few of one string: a long damaged string costs no more than its length.
    int told = 0;
    // Start of the current piece within the whole string, counting one separator after each piece.
    // In "a=1;bad;c=3" the pieces start at 0, 4 and 8, so the log places "bad" at character 4.
    size_t position = 0;
    for (std::string_view piece : Split(*configString, configStringSeparater)) {
        const size_t at = position;
        position += piece.size() + 1;
        auto parts = Split(piece, configStringEquals);
        // Exactly one "=" makes a pair, so "a=" is valid with an empty value. "a", "a=b=c" and the
        // empty piece after a trailing ";" are reported as invalid, while "=x" is dropped without
        // a log line.
        if (parts.size() == 2) {
            if (!parts[0].empty()) parameters.Set(std::string(parts[0]), std::string(parts[1]));
            continue;
        }
        if (told >= maxInvalidPairLines) continue;
        ++told;
        const bool cut = piece.size() > invalidPairShownCharacters;
        Log::Error("Invalid config string key=value pair: " +
                   std::string(piece.substr(0, invalidPairShownCharacters)) + (cut ? "..." : "") +
                   " (at character " + std::to_string(at) + " of a config string of " +
                   std::to_string(configString->size()) + " characters)");
    }
    return parameters;
}

// Scans the text directly without building a dictionary and stops at the first pair with this key.
// Malformed pieces are passed over without logging.
std::optional<std::string> PlaygroundItem::GetConfigStringValue(const std::string* configString,
                                                                const std::string& key) {
    if (!configString || configString->empty()) return std::nullopt;
    for (std::string_view piece : Split(*configString, configStringSeparater)) {
        auto parts = Split(piece, configStringEquals);
        if (parts.size() == 2 && parts[0] == key) return std::string(parts[1]);
    }
    return std::nullopt;
}

std::string PlaygroundItem::CreateConfigString(const ConfigDictionary& parameters) {
    std::string text;
    for (const auto& [key, value] : parameters) {
        if (key.empty()) continue;
        // A key without a value is checked and written as "key=", so it reads back as an empty
        // string and no longer as a missing value.
        if (!Writable(key, value ? std::string_view(*value) : std::string_view())) continue;
        // Testing the text written so far, not the loop position, keeps skipped pairs from leaving
        // a stray ";".
        if (!text.empty()) text += configStringSeparater;
        text += key;
        text += configStringEquals;
        if (value) text += *value;
    }
    return text;
}

std::string PlaygroundItem::CreateConfigString(const std::string& key, const std::string& value) {
    if (!Writable(key, value)) return {};
    return key + configStringEquals + value;
}

std::string PlaygroundItem::AppendConfigString(const std::string& configString, const std::string& key,
                                               const std::string& value) {
    // A refused pair leaves the existing string as it was, so the settings already stored survive.
    if (!Writable(key, value)) return configString;
    std::string pair = key + configStringEquals + value;
    if (configString.empty()) return pair;
    return configString + configStringSeparater + pair;
}

std::string PlaygroundItem::ConfigStringNumber(double value) {
    return engine::FormatDouble(value);
}

std::optional<double> PlaygroundItem::ConfigStringToNumber(const std::string& text) {
    return engine::ParseDouble(text);
}

namespace {
// Writing and reading share this one pattern, so the two must change together, and strings already
// stored depend on it too. It holds neither ";" nor "=", which lets a date be stored as a value.
constexpr std::string_view ConfigDateFormat = "yyyy-MM-dd'T'HH:mm:ss.fffffff";
}

std::string PlaygroundItem::ConfigStringDate(const engine::DateTime& date) {
    return date.ToString(ConfigDateFormat);
}

std::optional<engine::DateTime> PlaygroundItem::ConfigStringToDate(const std::string& text) {
    return engine::DateTime::ParseExact(text, ConfigDateFormat);
}
