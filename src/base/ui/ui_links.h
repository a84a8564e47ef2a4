#pragma once
// What the UI widgets need of the subsystems above them: the analytics event call, the state rows
// of the amoebas' life model for the status-bar legend, and the points manager's newly notified
// badges for the new-level popup. The higher layers fill the links at program start
// (startup/game_scenes.cpp); an empty link reads as "that part is absent": no event is sent, the
// legend lists only "Follow", the new-level popup finds no badges. Tests install their own.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/services/analytics/analytics_service.h"

struct UiLinks {
    // The detail level up to which a state shows in the legend (the life model's
    // AmoebaStateInfo.DetailLevel, values as stored).
    enum class DetailLevel { Low = 0, Medium = 1, High = 2, NeverShow = 3 };

    // One row of the life model's state table, in the table's order.
    struct StateRow {
        std::string key;
        std::string title;
        DetailLevel detailLevel = DetailLevel::Low;
        std::shared_ptr<engine::Sprite> icon;
        // True when the given level is at least the state's own level.
        bool ShouldShowAtDetailLevel(DetailLevel level) const { return int(level) >= int(detailLevel); }
    };

    // A badge the server has newly notified, as the new-level popup shows it.
    struct Badge {
        int levelNumber = 0;
        std::string levelTitle;
        std::shared_ptr<engine::Sprite> sprite;  // the unknown-badge picture when not awarded
    };

    using EventData = std::map<std::string, engine::AnalyticsValue>;

    static inline std::function<void(std::string_view name, const EventData* data)> customEvent;
    static inline std::function<std::vector<StateRow>()> stateInfo;
    static inline std::function<int()> newlyNotifiedBadgesCoins;
    static inline std::function<int()> numberOfNewlyNotifiedBadges;
    static inline std::function<std::optional<Badge>()> lastNewlyNotifiedBadge;
    static inline std::function<bool()> hasNextLevel;
    static inline std::function<std::string()> nextLevelTitle;
    static inline std::function<void()> clearNewlyNotifiedBadgesList;

    static void CustomEvent(std::string_view name, const EventData* data = nullptr) {
        if (customEvent) customEvent(name, data);
    }

    static void Clear() {
        customEvent = {};
        stateInfo = {};
        newlyNotifiedBadgesCoins = {};
        numberOfNewlyNotifiedBadges = {};
        lastNewlyNotifiedBadge = {};
        hasNextLevel = {};
        nextLevelTitle = {};
        clearNewlyNotifiedBadgesList = {};
    }
};
