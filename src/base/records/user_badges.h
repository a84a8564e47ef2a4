#pragma once
// The badges: one per level the player reached, with its coin reward and picture name, and the
// badge record (userinfo/badges.dat, never uploaded) that keeps the owned ones, the next one to aim
// for and the time of the last download.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/date_time.h"

namespace engine {
class Sprite;
}

struct BadgeInfo {
    static constexpr std::string_view RecordClassName = "ScoreManager+BadgeInfo";

    std::string levelTitle;
    int32_t coins = 0;
    std::string iconName;
    int32_t levelNumber = 0;
    engine::DateTime dateAwarded = engine::DateTime::MaxValue();  // the largest value: not awarded
    bool notified = false;
    float percentComplete = 0;
    std::string dateFormat = "d MMMMM yyyy";

    bool IsAwarded() const { return dateAwarded != engine::DateTime::MaxValue(); }
    std::string DateAwardedString() const { return dateAwarded.ToString(dateFormat); }
    // Fills the badge from a backend badge object ("LevelTitle", "Coins", "IconName", "LevelNo",
    // "Percent", "Date", "Notified"); true when it names a title, a picture, a level and coins.
    bool ProcessData(const nlohmann::json& data);
    // The badge's picture by its icon name ("Gold Star": "badge-goldstar"), or the unknown-badge
    // picture for a badge not yet awarded when asked for.
    std::shared_ptr<engine::Sprite> BadgeSprite(bool unknownBadgeIfNotAwarded) const;
    std::string ToString() const;

    // Where pictures come from: (unknown badge wanted, picture name) -> sprite. The asset manager's
    // owner connects it at start; without it a badge has no picture.
    using IconSource = std::function<std::shared_ptr<engine::Sprite>(bool unknown, const std::string& name)>;
    static void SetIconSource(IconSource source);

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("levelTitle", levelTitle);
        v.Field("coins", coins);
        v.Field("iconName", iconName);
        v.Field("levelNumber", levelNumber);
        v.Field("dateAwarded", dateAwarded);
        v.Field("notified", notified);
        v.Field("percentComplete", percentComplete);
        v.Field("dateFormat", dateFormat);
    }
};

struct UserBadges {
    static constexpr std::string_view RecordClassName = "ScoreManager+UserBadges";

    int32_t versionCode = 1;
    std::vector<BadgeInfo> badges;  // ascending by level, one per level
    std::optional<BadgeInfo> nextBadge;
    engine::DateTime lastFullPopulate = engine::DateTime::MinValue();

    bool HasUnnotifiedBadges() const;
    const BadgeInfo* LatestBadge() const { return badges.empty() ? nullptr : &badges.back(); }

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("badges", badges);
        v.Field("nextBadge", nextBadge);
        v.Field("lastFullPopulate", lastFullPopulate);
    }
};
