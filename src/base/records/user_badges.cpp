/*
 * Fills a badge from backend JSON and answers questions about it: its picture, a log text, and
 * whether an owned badge still awaits its notice. ProcessData overwrites fields even when it ends
 * up returning false, so a caller must check the result before keeping the badge. Pictures come
 * through one icon source shared by all badges, which SetIconSource has to connect before
 * BadgeSprite can return one.
 */
#include "base/records/user_badges.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/number_format.h"
#include "engine/services/json_util.h"

namespace {

BadgeInfo::IconSource& Icons() {
    static BadgeInfo::IconSource source;
    return source;
}

// The date forms a backend writes: ISO 8601 with or without the UTC mark or fractions, a blank
// instead of the "T", or the day alone.
std::optional<engine::DateTime> ParseBadgeDate(const std::string& text) {
    static const char* const utcFormats[] = {"yyyy-MM-dd'T'HH:mm:ss'Z'", "yyyy-MM-dd'T'HH:mm:ss.fff'Z'",
                                             "yyyy-MM-dd'T'HH:mm:ss.fffffff'Z'", "u"};
    static const char* const localFormats[] = {"s", "yyyy-MM-dd'T'HH:mm:ss.fff", "yyyy-MM-dd HH:mm:ss",
                                               "yyyy-MM-dd"};
    // The first format that fits wins. The formats with a Z mark are tried as UTC, the rest are
    // parsed without naming a kind.
    for (const char* format : utcFormats)
        if (auto parsed = engine::DateTime::ParseExact(text, format, engine::DateTimeKind::Utc))
            return parsed;
    for (const char* format : localFormats)
        if (auto parsed = engine::DateTime::ParseExact(text, format)) return parsed;
    return std::nullopt;
}

}  // namespace

void BadgeInfo::SetIconSource(IconSource source) {
    Icons() = std::move(source);
}

bool BadgeInfo::ProcessData(const nlohmann::json& data) {
    using engine::JsonUtil;
    levelTitle = JsonUtil::GetString(data, "LevelTitle").value_or("");
    // The -1 stands for a missing number and makes the final test fail, while a reward of 0 coins
    // still passes.
    coins = int32_t(JsonUtil::GetInt(data, "Coins").value_or(-1));
    iconName = JsonUtil::GetString(data, "IconName").value_or("");
    levelNumber = int32_t(JsonUtil::GetInt(data, "LevelNo").value_or(-1));
    percentComplete = float(JsonUtil::GetDouble(data, "Percent").value_or(0.0));
    // Resetting first means a missing or unreadable date leaves the badge not awarded, even if
    // this object held a date before.
    dateAwarded = engine::DateTime::MaxValue();
    if (auto date = JsonUtil::GetString(data, "Date"))
        if (auto parsed = ParseBadgeDate(*date)) dateAwarded = *parsed;
    notified = JsonUtil::GetBool(data, "Notified").value_or(false);
    return !levelTitle.empty() && !iconName.empty() && coins >= 0 && levelNumber >= 0;
}

std::shared_ptr<engine::Sprite> BadgeInfo::BadgeSprite(bool unknownBadgeIfNotAwarded) const {
    const IconSource& icons = Icons();
    if (!icons) return nullptr;
    if (unknownBadgeIfNotAwarded && !IsAwarded()) return icons(true, {});
    std::string name = "badge-";
    // The casts matter: passing a negative char to isspace or tolower is undefined behaviour.
    for (char c : iconName)
        if (!std::isspace(static_cast<unsigned char>(c)))
            name += char(std::tolower(static_cast<unsigned char>(c)));
    return icons(false, name);
}

std::string BadgeInfo::ToString() const {
    return engine::StringFormat(
        "{0}, coins: {1}, icon: {2}, level: {3}, date: {4}, notified: {5}, percent: {6}", levelTitle, coins,
        iconName, levelNumber, dateAwarded.ToString("D"), notified, percentComplete);
}

// An empty list gives false, and nextBadge is not consulted.
bool UserBadges::HasUnnotifiedBadges() const {
    for (const BadgeInfo& badge : badges)
        if (!badge.notified) return true;
    return false;
}
