#pragma once
// The enclosure subsystem's manager. It holds the enclosure model templates (the looks an
// enclosure can have, found by SKU or index; the first is the default and free model), and it
// fetches once per run the server's award settings of the daily alien visit, keeps them and
// caches them in userinfo/generalal.dat with an integrity hash checked when the file is read.
//
// Faults mended here: after an error reply the next request waits at least 10 s of unscaled time,
// a request without a reply in 60 s counts as an error, and at most one request is in flight.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/online_events/log_event_requests.h"
#include "base/records/alien_settings.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "engine/core/component.h"

// The component on each enclosure model template.
class EnclosureInfo : public engine::Component {
public:
    std::string descriptiveName;
};

class EnclosureManager : public Singleton<EnclosureManager> {
public:
    using AlienSettings = ::AlienSettings;
    using AlienParameters = ::AlienParameters;
    // Sends the daily-alien request; the reply must come back through `done` on the main thread.
    using AlienRequestSender = std::function<void(const LogEventRequest& request,
                                                  std::function<void(const BackendEventResponse&)> done)>;

    // The model SKUs of the game, index 0 first.
    static constexpr const char* defaultModelSKU = "enclosure_basic";
    static constexpr const char* secondModelSKU = "enclosure_meadow";

    // The model templates (engine template names; a template's name is its model SKU), in order.
    std::vector<std::string> enclosurePrefabs{defaultModelSKU, secondModelSKU};
    std::optional<AlienSettings> alienSettings;
    bool hasRetrievedAlienSettings = false;
    bool isRetrievingAlienSettings = false;

    // The wait after an error reply and the longest wait for a reply, in unscaled seconds.
    static constexpr float retryAfterErrorSeconds = 10.0f;
    static constexpr float replyTimeoutSeconds = 60.0f;

    // Registers the two model templates and the item templates they hold (each only when the
    // name is still free).
    static void RegisterModelTemplates();

    // ---- Model templates
    // The template name, or empty.
    std::string GetEnclosurePrefabBySKU(const std::string& sku) const;
    std::string GetEnclosurePrefabAtIndex(int index) const;
    // Empty (logged) when there are no templates.
    std::string GetFirstEnclosureSKU() const;
    // A new model object's info is the template's; none out of range.
    std::optional<std::string> GetEnclosureInfoAtIndex(int index) const;
    std::optional<std::string> GetModelSKUAtIndex(int index) const;
    int GetNumberOfEnclosures() const { return int(enclosurePrefabs.size()); }

    // ---- Daily-alien settings
    // The parameter set of the visit number, or none.
    const AlienParameters* GetAlienParemeters(int occurrenceNumber) const;
    // Sends the settings request when due; called every frame.
    void RetrieveAlienSettings();
    // The reply of the settings request (public for the tests).
    void AlienSettingsReceived(const BackendEventResponse& response);

    static std::string CalculatedHash(const AlienSettings& settings);
    static bool IsHashValid(const AlienSettings& settings);
    static void CalculateHash(AlienSettings& settings) { settings.hash = CalculatedHash(settings); }
    // Reads the six values from a backend data object; a missing or unreadable one is 0 and makes
    // the set invalid.
    static AlienParameters ReadAlienParameters(const nlohmann::json& data);
    static float GetFloatValidated(const nlohmann::json& data, const std::string& key, AlienParameters& into);
    static int32_t GetIntValidated(const nlohmann::json& data, const std::string& key, AlienParameters& into);

    // The sender of the request; the default sends the backend event.
    static void SetAlienRequestSender(AlienRequestSender sender);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Unscaled seconds before the next request may go (after an error).
    float retryWait = 0.0f;
    // Unscaled seconds the request in flight has waited.
    float inFlightTime = 0.0f;
    // Counts requests, so that a late reply to a timed-out one is ignored.
    int requestNumber = 0;
};
