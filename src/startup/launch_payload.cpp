/*
 * Turns the text a notification launch carries into the screen and enclosure to show first, and
 * builds such a text for a given enclosure. Reading splits the payload into items and each item
 * into a key and a value, trims both, and stores the values of the two known keys. Anything else
 * is logged and passed over, so one bad item does not stop the rest. Writing joins the same keys
 * and separators that reading looks for.
 */
#include "startup/launch_payload.h"

#include <vector>

#include "engine/core/log.h"

namespace {

// The separator must not be empty, or the search would never advance. With ";" as separator,
// "a;;b;" gives "a" and "b".
std::vector<std::string> SplitDroppingEmpty(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) parts.emplace_back(text.substr(start, end - start));
        // After the last part `end` is the text's size, so this steps past it and ends the loop.
        start = end + separator.size();
    }
    return parts;
}

std::string Trim(std::string_view text) {
    constexpr std::string_view spaces = " \t\r\n\v\f";
    size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(spaces);
    return std::string(text.substr(first, last - first + 1));
}

// A payload comes from outside and may be long: a log line quotes at most this much of a text.
constexpr size_t excerptLength = 80;

std::string Excerpt(std::string_view text) {
    if (text.size() <= excerptLength) return std::string(text);
    return std::string(text.substr(0, excerptLength)) + "... (" + std::to_string(text.size()) +
           " characters)";
}

// Builds the message only when the log will take it.
template <class Message>
void LogInfo(Message message) {
    if (engine::Log::IsEnabled()) engine::Log::Info(message());
}

}  // namespace

// A missing or empty payload leaves both fields as they were. When a key is repeated, the later
// item wins.
void LaunchPayload::Process(const std::optional<std::string>& payload) {
    if (!payload || payload->empty()) return;
    const std::string& full = *payload;
    for (const std::string& item : SplitDroppingEmpty(full, PayloadStrings::ItemSeparator)) {
        std::vector<std::string> parts = SplitDroppingEmpty(item, PayloadStrings::EqualsSymbol);
        // Empty parts are already dropped, so a key with no value counts as one part and is
        // skipped here, as is an item with three.
        if (parts.size() != 2) {
            LogInfo([&] {
                return "Unrecognized item in notification payload string: " + Excerpt(item) +
                       ", full payload: " + Excerpt(full);
            });
            continue;
        }
        std::string key = Trim(parts[0]);
        std::string value = Trim(parts[1]);
        if (key == NotificationLaunchKeys::EnclosureGUID) {
            if (auto guid = engine::Guid::Parse(value)) {
                firstEnclosureToDisplay = *guid;
            } else {
                // A bad GUID also clears one set by an earlier item.
                firstEnclosureToDisplay = engine::Guid::Empty();
                LogInfo([&] {
                    return "Invalid GUID in notification payload: " + Excerpt(value) +
                           ", full payload: " + Excerpt(full);
                });
            }
        } else if (key == NotificationLaunchKeys::Screen) {
            firstScreen = value;
        } else {
            LogInfo([&] {
                return "Unrecognized key in notification payload string: " + Excerpt(key) +
                       ", value: " + Excerpt(value);
            });
        }
    }
}

std::string LaunchPayload::MakeEnclosurePayload(const engine::Guid& enclosure) {
    std::string payload;
    payload += NotificationLaunchKeys::Screen;
    payload += PayloadStrings::EqualsSymbol;
    payload += NotificationLaunchScreens::Playground;
    payload += PayloadStrings::ItemSeparator;
    payload += NotificationLaunchKeys::EnclosureGUID;
    payload += PayloadStrings::EqualsSymbol;
    payload += enclosure.ToString();
    return payload;
}
