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

    // Sends the named event with its parameters (none for a null map).
    static void CustomEvent(std::string_view customEventName,
                            const std::map<std::string, engine::AnalyticsValue>* eventData = nullptr);
};
