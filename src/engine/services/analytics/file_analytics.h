#pragma once
// Analytics kept on the desktop: each event is appended as one JSON line to "analytics.jsonl" in
// the data folder ({"time", "event", "params"}). Nothing is written while collection is off.
// The file is a log, appended to rather than rewritten, like the engine's log file.

#include <string>

#include "engine/services/analytics/analytics_service.h"

namespace engine {

class FileAnalytics : public AnalyticsService {
public:
    bool LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
    void SetCollectionEnabled(bool enabled) override;
    bool collectionEnabled() const override { return enabled_; }

    static std::string FilePath();  // <data folder>/analytics.jsonl

private:
    bool enabled_ = true;
};

}  // namespace engine
