/*
 * Passes game events to the analytics service through one gate: EnableBasedOnPrivacySettings sets
 * disableAllAnalytics, and CustomEvent tests it before it builds any parameters.
 */
#include "activities/ads/amoeba_analytics.h"

#include <vector>

#include "activities/online/privacy_manager.h"
#include "engine/services/services.h"

void AmoebaAnalytics::CustomEvent(std::string_view customEventName,
                                  const std::map<std::string, engine::AnalyticsValue>* eventData) {
    if (!enableAnalyticsService()) return;
    std::vector<engine::AnalyticsParameter> parameters;
    if (eventData)
        for (const auto& [name, value] : *eventData) parameters.push_back({name, value});
    engine::Services::Get().analytics().LogEvent(customEventName, parameters);
}

void AmoebaAnalytics::EnableBasedOnPrivacySettings() {
    PrivacyManager* privacy = PrivacyManager::Manager();
    // A missing manager counts as a refusal, so this has to run again once the manager exists or
    // the player's choice changes.
    const bool allowed = privacy && privacy->PrivacyAllowsAnalytics();
    disableAllAnalytics = !allowed;
    // The desktop's analytics service stands where the platform's would: its collection follows.
    engine::Services::Get().analytics().SetCollectionEnabled(allowed);
}
