#include "activities/ads/amoeba_analytics.h"

#include <vector>

#include "engine/services/services.h"

void AmoebaAnalytics::CustomEvent(std::string_view customEventName,
                                  const std::map<std::string, engine::AnalyticsValue>* eventData) {
    std::vector<engine::AnalyticsParameter> parameters;
    if (eventData)
        for (const auto& [name, value] : *eventData) parameters.push_back({name, value});
    engine::Services::Get().analytics().LogEvent(customEventName, parameters);
}
