/*
 * Records each event by opening the log, appending one line and closing it again, so no file
 * handle is held between calls. The switch is tested first, then the name, and the line is
 * complete before the file is touched. enabled_ is the only state and has no lock.
 */
#include "engine/services/analytics/file_analytics.h"

#include <fstream>

#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/services/json_util.h"

namespace engine {

std::string FileAnalytics::FilePath() {
    return Files::Combine(Files::DataFolder(), "analytics.jsonl");
}

void FileAnalytics::SetCollectionEnabled(bool enabled) {
    if (enabled != enabled_)
        Log::Info(std::string("Analytics collection switched ") + (enabled ? "on" : "off"));
    enabled_ = enabled;
}

bool FileAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    if (!enabled_) return false;
    if (name.empty()) {
        Log::Error("An analytics event needs a name; nothing was recorded");
        return false;
    }
    Json params = Json::object();
    // The visit stores whichever kind the variant holds. A name given twice keeps its last value,
    // and an empty list still records an empty object.
    for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    Json line{{"time", DateTime::UtcNow().ToString("yyyy-MM-ddTHH:mm:ss.fffZ")},
              {"event", std::string(name)},
              {"params", params}};
    std::string path = FilePath();
    Files::CreateDirectory(Files::ParentFolder(path));
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << JsonUtil::ToText(line) << '\n';
    // Buffered text may fail only when it is flushed, so the flush comes before the test, which
    // also catches a failed open.
    out.flush();
    if (!out) {
        Log::Error("Could not append the analytics event " + std::string(name) + " to " + path);
        return false;
    }
    return true;
}

}  // namespace engine
