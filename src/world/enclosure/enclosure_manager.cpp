/*
 * Looks up enclosure models by SKU or index among the registered templates and keeps one current
 * set of award settings for the daily visit. Start fills that set from the cache if its hash
 * matches, and Update then runs the request cycle each frame until a reply without errors has
 * come. Such a reply is parsed into a separate set, which is hashed, made current and saved only
 * if it is complete, so readers see either the old set or the new one. The templates must be
 * registered before a lookup by SKU or a read of a model's info can succeed.
 */
#include "world/enclosure/enclosure_manager.h"

#include <exception>

#include "base/records/hash_constants.h"
#include "base/records/md5_utilities.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "world/enclosure/enclosure_links.h"
#include "world/enclosure/expand_enclosure_item.h"
#include "world/playground/playground_item_templates.h"

namespace {

EnclosureManager::AlienRequestSender& RequestSender() {
    // Made on first use and shared by the whole class, so a sender can be set before a manager
    // exists. While it is empty, requests go out through their own Send.
    static EnclosureManager::AlienRequestSender sender;
    return sender;
}

// A model template: its info, a floor of its own colour and the item containers it starts with.
void BuildModel(engine::GameObject& root, const std::string& name, const engine::Color& floor,
                const std::vector<std::pair<std::string, engine::Vector3>>& items) {
    root.AddComponent<EnclosureInfo>().descriptiveName = name;
    PlaygroundItemTemplates::AddFloor(root, floor);
    for (const auto& [sku, position] : items) {
        engine::GameObject* item = engine::Templates::Instantiate(sku, &root.transform());
        // An item whose template can't be instantiated is left out, and the rest of the model is
        // still built.
        if (!item) continue;
        item->setName(sku);
        item->transform().setLocalPosition(position);
    }
}

}  // namespace

void EnclosureManager::RegisterModelTemplates() {
    // Comes first because the models below instantiate their items by template name, and
    // BuildModel skips a name that yields nothing without logging it.
    PlaygroundItemTemplates::Register();
    // The store's enclosure expansion: bought, it grows the walls and leaves nothing behind.
    PlaygroundItemTemplates::RegisterItem(
        ExpandEnclosureItem::SKU,
        {PlaygroundItemTemplates::Shape::Box, 10.0f, 10.0f, engine::Color(0.55f, 0.42f, 0.75f, 1.0f)},
        [](engine::GameObject& object) -> PlaygroundItem& {
            return object.AddComponent<ExpandEnclosureItem>();
        });
    if (!engine::Templates::Has(defaultModelSKU))
        engine::Templates::Register(defaultModelSKU, [](engine::GameObject& root) {
            BuildModel(root, "Basic Enclosure", engine::Color(0.93f, 0.89f, 0.80f, 1.0f),
                       {{"item_amoebabed", {-60.0f, -40.0f, 0.0f}},
                        {"item_amoebabed", {60.0f, -40.0f, 0.0f}},
                        {"item_ball", {0.0f, 20.0f, 0.0f}}});
        });
    if (!engine::Templates::Has(secondModelSKU))
        engine::Templates::Register(secondModelSKU, [](engine::GameObject& root) {
            BuildModel(
                root, "Meadow Enclosure", engine::Color(0.78f, 0.90f, 0.72f, 1.0f),
                {{"item_amoebabed", {-60.0f, -40.0f, 0.0f}}, {"item_amoebabed", {60.0f, -40.0f, 0.0f}}});
        });
}

void EnclosureManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    // Reports loaded at once, so this flag says nothing about the award settings: the cache is
    // read in Start, and the server's reply comes later or not at all.
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}

void EnclosureManager::Start() {
    SingletonBehaviour::Start();
    // A missing cache passes in silence and a failed check is logged; both leave the settings
    // empty. Even a good cache does not set hasRetrievedAlienSettings, so the server is still
    // asked in this run and its reply can replace the cached set.
    alienSettings.reset();
    auto cached = AmoebaFile::LoadAlienSettings<AlienSettings>();
    if (cached && IsHashValid(*cached))
        alienSettings = std::move(*cached);
    else if (cached)
        engine::Log::Error("The cached alien settings failed their check and are ignored.");
}

void EnclosureManager::Update() {
    RetrieveAlienSettings();
}

// ---- Model templates

std::string EnclosureManager::GetEnclosurePrefabBySKU(const std::string& sku) const {
    // The name must be both listed here and registered. The lookup by index below checks only the
    // range, so it can return a name that has no template.
    for (const std::string& name : enclosurePrefabs)
        if (name == sku && engine::Templates::Has(name)) return name;
    return {};
}

std::string EnclosureManager::GetEnclosurePrefabAtIndex(int index) const {
    if (index < 0 || index >= GetNumberOfEnclosures()) return {};
    return enclosurePrefabs[size_t(index)];
}

std::string EnclosureManager::GetFirstEnclosureSKU() const {
    if (enclosurePrefabs.empty()) {
        engine::Log::Error("There are no enclosure models: no first enclosure SKU.");
        return {};
    }
    return enclosurePrefabs.front();
}

std::optional<std::string> EnclosureManager::GetEnclosureInfoAtIndex(int index) const {
    const std::string name = GetEnclosurePrefabAtIndex(index);
    if (name.empty()) return std::nullopt;
    // The info is on the template's root; a throw-away copy reads it.
    engine::GameObject* copy = engine::Templates::Instantiate(name);
    if (!copy) return std::nullopt;
    EnclosureInfo* info = copy->GetComponent<EnclosureInfo>();
    std::optional<std::string> descriptive;
    if (info) descriptive = info->descriptiveName;
    // The name was copied into the result first, because info goes away with the object. A
    // template without an EnclosureInfo gives nullopt, not an empty name.
    engine::DestroyImmediate(*copy);
    return descriptive;
}

std::optional<std::string> EnclosureManager::GetModelSKUAtIndex(int index) const {
    const std::string name = GetEnclosurePrefabAtIndex(index);
    if (name.empty()) return std::nullopt;
    return name;
}

// ---- Daily-alien settings

const AlienParameters* EnclosureManager::GetAlienParemeters(int occurrenceNumber) const {
    // Null until a cached or received set is there, so callers must check the result.
    if (!alienSettings || alienSettings->settingsKeys.empty() || alienSettings->settingsParameters.empty())
        return nullptr;
    const auto& keys = alienSettings->settingsKeys;
    // Visit numbers outside the list are clamped: with three keys, visit 7 uses index 2 and visit
    // -1 uses index 0.
    size_t index = occurrenceNumber < 0 ? 0 : size_t(occurrenceNumber);
    if (index >= keys.size()) index = keys.size() - 1;
    auto it = alienSettings->settingsParameters.find(keys[index]);
    // The pointer leads into alienSettings, so it must not be kept across a reply that replaces
    // the set.
    return it == alienSettings->settingsParameters.end() ? nullptr : &it->second;
}

void EnclosureManager::SetAlienRequestSender(AlienRequestSender sender) {
    RequestSender() = std::move(sender);
}

// One step of the request cycle: time the request in flight, else run down the wait after an
// error, else send if nothing has been received yet and the player is online and authenticated.
// The order matters, as each stage returns before the next can start a second request.
void EnclosureManager::RetrieveAlienSettings() {
    const float dt = engine::Time::unscaledDeltaTime();
    if (isRetrievingAlienSettings) {
        inFlightTime += dt;
        if (inFlightTime < replyTimeoutSeconds) return;
        engine::Log::Error("Error retrieving alien bonus settings: no reply within 60 seconds");
        isRetrievingAlienSettings = false;
        retryWait = retryAfterErrorSeconds;
        // Advancing the number here makes the callback of the timed-out request stale at once. If
        // request 1 times out, the number becomes 2 and the next request is 3, so a late reply to
        // 1 matches neither.
        ++requestNumber;
        return;
    }
    if (retryWait > 0.0f) {
        retryWait -= dt;
        return;
    }
    if (hasRetrievedAlienSettings) return;
    // An unset link function counts as offline. No wait is set here, so the check is simply
    // repeated on the next frame.
    if (!EnclosureLinks::isInternetReachable || !EnclosureLinks::isInternetReachable()) return;
    if (!EnclosureLinks::isAuthenticated || !EnclosureLinks::isAuthenticated()) return;
    // Must be set before sending: a sender may call done at once, and the callback drops a reply
    // that finds no request in flight.
    isRetrievingAlienSettings = true;
    inFlightTime = 0.0f;
    const int number = ++requestNumber;
    LogEventRequest_GetBonusSettings request;
    request.Set_bonusVersion(0)
        .Set_bonusId("dailyalien")
        .Set_bonusOccurrence(0)
        .Set_numberOfLaunches(EnclosureLinks::numberOfLaunches ? EnclosureLinks::numberOfLaunches() : 0)
        .Set_numberOfUniqueDayLaunches(
            EnclosureLinks::numberOfUniqueDayLaunches ? EnclosureLinks::numberOfUniqueDayLaunches() : 0);
    // The reply can come much later, so the callback holds a Ref and checks it for null before
    // using the manager.
    engine::Ref<EnclosureManager> self(this);
    auto done = [self, number](const BackendEventResponse& response) {
        EnclosureManager* manager = self.get();
        if (!manager || number != manager->requestNumber || !manager->isRetrievingAlienSettings) return;
        manager->AlienSettingsReceived(response);
    };
    if (RequestSender())
        RequestSender()(request, done);
    else
        request.Send(done);
}

void EnclosureManager::AlienSettingsReceived(const BackendEventResponse& response) {
    isRetrievingAlienSettings = false;
    // An error reply leaves hasRetrievedAlienSettings false, so the request is repeated once the
    // wait has run out.
    if (response.HasErrors) {
        engine::Log::Error("Error retrieving alien bonus settings: " + response.Errors.dump());
        retryWait = retryAfterErrorSeconds;
        return;
    }
    // Set before the content is read, so a reply without errors but with unusable data is not
    // asked for again in this run. The settings held so far then stay in use.
    hasRetrievedAlienSettings = true;
    try {
        const nlohmann::json& script = response.ScriptData;
        if (!script.is_object() || !script.contains("settings") || !script["settings"].is_object()) {
            engine::Log::Error("No settings returned for alien");
            return;
        }
        const nlohmann::json& settings = script["settings"];
        // Filled apart from alienSettings, so an early return or an exception below leaves the
        // current set whole.
        AlienSettings fresh;
        // A missing or mistyped key list throws here and is logged by the handler below.
        fresh.settingsKeys = settings.at("settingskeys").get<std::vector<std::string>>();
        for (const std::string& key : fresh.settingsKeys) {
            // A key may be listed more than once, so that several visits share one set. With the
            // keys a, b, a, visits 0 and 2 both use a, which is read once.
            if (fresh.settingsParameters.count(key)) continue;
            if (!settings.contains(key) || !settings[key].is_object()) {
                engine::Log::Error("Alien settings does not contain sub settings for " + key);
                return;
            }
            AlienParameters parameters = ReadAlienParameters(settings[key]);
            if (!parameters.isValid) {
                engine::Log::Error("Invalid alien sub settings for " + key);
                return;
            }
            fresh.settingsParameters[key] = parameters;
        }
        // The hash must be in place before the set is saved, or the next Start would reject the
        // cache.
        CalculateHash(fresh);
        alienSettings = fresh;
        AmoebaFile::SaveAlienSettings(*alienSettings);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Error processing alien settings: ") + e.what());
    }
}

// Does not throw for a bad value: it clears into.isValid and returns 0, so the caller can read all
// the fields and check once at the end. A number written as a string is refused.
float EnclosureManager::GetFloatValidated(const nlohmann::json& data, const std::string& key,
                                          AlienParameters& into) {
    try {
        if (data.contains(key) && data[key].is_number()) return data[key].get<float>();
    } catch (const std::exception& e) {
        engine::Log::Error("Error retrieving validated settings key " + key + ", e: " + e.what());
    }
    into.isValid = false;
    return 0.0f;
}

int32_t EnclosureManager::GetIntValidated(const nlohmann::json& data, const std::string& key,
                                          AlienParameters& into) {
    try {
        // A number with a fraction is accepted and cut towards zero, so 2.7 becomes 2.
        if (data.contains(key) && data[key].is_number()) return data[key].get<int32_t>();
    } catch (const std::exception& e) {
        engine::Log::Error("Error retrieving validated settings key " + key + ", e: " + e.what());
    }
    into.isValid = false;
    return 0;
}

AlienParameters EnclosureManager::ReadAlienParameters(const nlohmann::json& data) {
    AlienParameters p;
    // Starts as true and is only ever cleared by the helpers, so one bad field marks the whole
    // set, whichever comes first.
    p.isValid = true;
    p.awardItemProbability = GetFloatValidated(data, "awardItemProbability", p);
    p.awardCoinsAverage = GetIntValidated(data, "awardCoinsAverage", p);
    p.awardCoinsMax = GetIntValidated(data, "awardCoinsMax", p);
    p.awardCoinsMin = GetIntValidated(data, "awardCoinsMin", p);
    p.awardCoinsStdDev = GetFloatValidated(data, "awardCoinsStdDev", p);
    p.awardFoodProbability = GetFloatValidated(data, "awardFoodProbability", p);
    return p;
}

// ---- The integrity hash

std::string EnclosureManager::CalculatedHash(const AlienSettings& settings) {
    // Settings without keys or parameters have no hash, and IsHashValid refuses an empty one, so
    // such a set does not pass the check.
    if (settings.settingsKeys.empty() || settings.settingsParameters.empty()) return {};
    std::string keyText;
    // The key order goes into the hash, as it decides which visit gets which set.
    for (const std::string& key : settings.settingsKeys) keyText += key;
    int64_t coinSum = 0;
    float chanceSum = 0.0f;
    for (const auto& [key, p] : settings.settingsParameters) {
        // The cast makes the whole sum 64-bit: three values of 1,000,000,000 already exceed a
        // 32-bit integer.
        coinSum += int64_t(p.awardCoinsAverage) + p.awardCoinsMax + p.awardCoinsMin;
        // Float sums depend on the order and grouping of the additions, so a change here can alter
        // the hash and make caches already on disk fail their check.
        chanceSum += p.awardItemProbability * HashConstants::chanceScale;
        chanceSum += p.awardCoinsStdDev * HashConstants::chanceScale;
        chanceSum += p.awardFoodProbability * HashConstants::chanceScale;
    }
    const int64_t coins = coinSum % HashConstants::modulus;
    const int64_t chances = int64_t(chanceSum) % HashConstants::modulus;
    const std::string salt =
        MD5Utilities::GetSalt(int(coins), int(chances), HashConstants::fixedSaltA, HashConstants::fixedSaltB);
    return MD5Utilities::GetMd5Hash(salt + keyText);
}

bool EnclosureManager::IsHashValid(const AlienSettings& settings) {
    return !settings.hash.empty() && settings.hash == CalculatedHash(settings);
}
