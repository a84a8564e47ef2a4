#pragma once
// The game's front to the analytics service.

#include <map>
#include <string>
#include <string_view>

#include "engine/services/analytics/analytics_service.h"

class AmoebaAnalytics {
public:
    // The engine has no analytics of its own besides the game's service.
    static constexpr bool enableUnityAnalytics = false;
    // Set from the player's privacy choice: no event goes anywhere while it holds.
    static inline bool disableAllAnalytics = false;
    static bool enableAnalyticsService() { return !disableAllAnalytics; }

    // Sends the named event with its parameters (none for a null map), unless the privacy choice
    // forbids analytics.
    static void CustomEvent(std::string_view customEventName,
                            const std::map<std::string, engine::AnalyticsValue>* eventData = nullptr);
    // Follows the privacy manager's analytics gate: analytics off without it, and the analytics
    // service's own collection (which the shell's app-open event goes to directly) with it.
    static void EnableBasedOnPrivacySettings();
};
