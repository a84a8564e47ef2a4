#include "backend/backend_service.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <future>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>

#include "backend/advertising_service.h"
#include "backend/bonus_prize_awards.h"
#include "backend/clothes_purchase_service.h"
#include "backend/crypto.h"
#include "backend/event_reply.h"
#include "backend/gif_share_service.h"
#include "backend/leaderboard_service.h"
#include "backend/parental_controls_service.h"

namespace backend {

namespace {

using Json = nlohmann::json;

// The folders a player's records may lie in (the game's mirrored folders and the inventory's
// pending deletions).
const char* const kDirectories[] = {"amoebas",   "groups",      "enclosures", "itemstates",     "userinfo",
                                    "inventory", "microscopes", "clothes",    "inventorydelete"};
constexpr int kPasswordIterations = 100000;
// The most live messages one poll may acknowledge.
constexpr size_t kMaxAcknowledged = 100;
constexpr const char* kSocialTokenPrefix = "zt1";
// A transaction that meets a deadlock or a serialization failure goes again this many times in all.
constexpr int kTransactionAttempts = 4;
// A player's last-seen time is stored at most this often (seconds); being online lasts far longer.
constexpr int64_t kSeenWriteSeconds = 10;
// Expired sessions are deleted at a login at most this often (seconds).
constexpr int64_t kSessionSweepSeconds = 60;

BackendReply Error(int status, const std::string& key, const std::string& message) {
    BackendReply reply;
    reply.status = status;
    reply.body = {{"error", {{key, message}}}};
    return reply;
}

bool IsHex(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

bool IsGuidText(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !IsHex(std::string(1, text[i]))) return false;
    }
    return true;
}

bool IsSafeFileName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '-' || c == '_';
    });
}

// "yyyy-MM-ddTHH:mm:ssZ" of seconds since the epoch.
std::string UtcText(int64_t seconds) {
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

bool IsKnownDirectory(const std::string& directory) {
    return std::find(std::begin(kDirectories), std::end(kDirectories), directory) != std::end(kDirectories);
}

// Why the record's place is refused, or empty.
std::string CheckPlace(const std::string& directory, const std::string& guid, const std::string& file) {
    if (!IsKnownDirectory(directory)) return "unknown directory";
    if (!guid.empty() && !IsGuidText(guid)) return "the GUID folder is not a GUID";
    if (!IsSafeFileName(file)) return "unsafe file name";
    return {};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Settings

bool BackendSettings::LoadSocialIdentities(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "Cannot read the social identities file " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json file = Json::parse(text.str(), nullptr, false);
    if (file.is_discarded() || !file.is_object()) {
        error = "The social identities file " + path + " is not a JSON object";
        return false;
    }
    socialSigningKey = StringOf(file, "signingKey");
    if (socialSigningKey.size() < 16) {
        error = "The social identities file " + path + " has no \"signingKey\" of at least 16 characters";
        socialSigningKey.clear();
        return false;
    }
    if (auto list = file.find("identities"); list != file.end() && list->is_array())
        for (const Json& identity : *list) {
            std::string id = StringOf(identity, "id");
            socialNames[id] = StringOf(identity, "name");
            auto friends = identity.is_object() ? identity.find("friends") : identity.end();
            if (!identity.is_object() || friends == identity.end() || !friends->is_array()) continue;
            for (const Json& other : *friends) {
                if (!other.is_string() || other.get<std::string>() == id) continue;
                socialFriends[id].insert(other.get<std::string>());
                socialFriends[other.get<std::string>()].insert(id);
            }
        }
    return true;
}

bool BackendSettings::LoadGeneralSettings(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "Cannot read the settings file " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json file = Json::parse(text.str(), nullptr, false);
    if (file.is_discarded() || !file.is_object()) {
        error = "The settings file " + path + " is not a JSON object";
        return false;
    }
    auto check = [&](const char* key, VersionCheck& out) {
        auto found = file.find(key);
        if (found == file.end()) return;
        out.minimumVersion = IntOf(*found, "minimumVersion").value_or(0);
        out.errorDescription = StringOf(*found, "errorDescription");
        file.erase(found);
    };
    check("canLinkWithFacebook", canLinkWithFacebook);
    check("canDownloadAmoebas", canDownloadAmoebas);
    if (auto found = file.find("babysitting"); found != file.end()) {
        maxGivingBabysits = IntOf(*found, "maxGivingBabysits").value_or(0);
        maxReceivingBabysits = IntOf(*found, "maxReceivingBabysits").value_or(0);
        babysitGivingCoins = std::max<int64_t>(0, IntOf(*found, "givingCoins").value_or(babysitGivingCoins));
        babysitReceivingCoins =
            std::max<int64_t>(0, IntOf(*found, "receivingCoins").value_or(babysitReceivingCoins));
        file.erase(found);
    }
    if (auto found = file.find("server"); found != file.end()) {
        if (!found->is_object() || !LoadServerSettings(*found, error)) {
            error = "The settings file " + path + ": " +
                    (found->is_object() ? error : std::string("\"server\" is not an object"));
            return false;
        }
        file.erase(found);
    }
    if (auto found = file.find("bonusSettings"); found != file.end()) {
        if (!found->is_object()) {
            error = "The settings file " + path + " has a \"bonusSettings\" that is not an object";
            return false;
        }
        for (const auto& [bonusId, bonus] : found->items()) bonusSettings[bonusId] = bonus;
        file.erase(found);
    }
    if (auto found = file.find("miniGameSettings"); found != file.end()) {
        if (!found->is_object()) {
            error = "The settings file " + path + " has a \"miniGameSettings\" that is not an object";
            return false;
        }
        for (const auto& [game, settings] : found->items()) {
            const auto version = settings.is_object() ? settings.find("settingsVersion") : settings.end();
            if (!settings.is_object() || version == settings.end() || !version->is_number_integer()) {
                error = "The settings file " + path + " has mini game settings for " + game +
                        " without a whole \"settingsVersion\"";
                return false;
            }
        }
        miniGameSettings = *found;
        file.erase(found);
    }
    if (auto found = file.find("animatedGIFAwards"); found != file.end())
        if (!GifShareService::CheckAwards(*found, error)) {
            error = "The settings file " + path + ": " + error;
            return false;
        }
    if (auto found = file.find("amoebaClothes"); found != file.end()) {
        const auto items = found->is_object() ? found->find("clothes") : found->end();
        const auto groups = found->is_object() ? found->find("clothesGroups") : found->end();
        if (!found->is_object() || (items != found->end() && !items->is_array()) ||
            (groups != found->end() && !groups->is_object())) {
            error = "The settings file " + path +
                    " has an \"amoebaClothes\" that is not an object with a \"clothes\" list and a "
                    "\"clothesGroups\" object";
            return false;
        }
        if (!ClothesPurchaseService::CheckFormulas(*found, error)) {
            error = "The settings file " + path + ": " + error;
            return false;
        }
        amoebaClothes = *found;
        file.erase(found);
    }
    if (!economy.Load(file, error)) {
        error = "The settings file " + path + ": " + error;
        return false;
    }
    if (!storeCatalogue.LoadFrom(file, error)) {
        error += " (" + path + ")";
        return false;
    }
    if (!redeemCodes.LoadFrom(file, storeCatalogue, error)) {
        error = "The settings file " + path + ": " + error;
        return false;
    }
    if (!validatedStores.LoadFrom(file, error)) {
        error = "The settings file " + path + ": " + error;
        return false;
    }
    generalSettings = std::move(file);
    return true;
}

bool BackendSettings::LoadServerSettings(const Json& server, std::string& error) {
    struct Whole {
        const char* name;
        int64_t* value;
        int64_t minimum;
    };
    BackendLimits& l = limits;
    int64_t maxBody = static_cast<int64_t>(l.maxBodyBytes),
            maxHeader = static_cast<int64_t>(l.maxHeaderBytes);
    int64_t perAccount = l.loginFailuresPerAccount, perAddress = l.loginFailuresPerAddress;
    int64_t perConnection = l.maxConnectionsPerAddress, idle = l.idleTimeoutSeconds,
            read = l.readTimeoutSeconds;
    int64_t write = l.writeTimeoutSeconds, network = l.networkThreads, hashing = l.hashThreads;
    int64_t waiting = l.maxWaitingRequests, connections = l.storeConnections, check = l.livePollCheckMillis;
    int64_t livePoll = l.livePollSeconds;
    const Whole wholes[] = {{"maxBodyBytes", &maxBody, 1024},
                            {"maxHeaderBytes", &maxHeader, 1024},
                            {"sessionSeconds", &l.sessionSeconds, 60},
                            {"livePollSeconds", &livePoll, 0},
                            {"onlineSeconds", &l.onlineSeconds, 1},
                            {"fileAddressSeconds", &l.fileAddressSeconds, 1},
                            {"loginFailuresPerAccount", &perAccount, 1},
                            {"loginFailuresPerAddress", &perAddress, 1},
                            {"loginWindowSeconds", &l.loginWindowSeconds, 1},
                            {"maxConnectionsPerAddress", &perConnection, 1},
                            {"idleTimeoutSeconds", &idle, 1},
                            {"readTimeoutSeconds", &read, 1},
                            {"writeTimeoutSeconds", &write, 1},
                            {"networkThreads", &network, 1},
                            {"hashThreads", &hashing, 1},
                            {"maxWaitingRequests", &waiting, 1},
                            {"storeConnections", &connections, 1},
                            {"livePollCheckMillis", &check, 10}};
    for (const auto& [key, value] : server.items()) {
        if (key == "fileSigningKey") {
            if (!value.is_string() || value.get<std::string>().size() < 32) {
                error = "\"fileSigningKey\" must be a text of at least 32 characters";
                return false;
            }
            fileSigningKey = value.get<std::string>();
            continue;
        }
        if (key == "mailFolder") {
            if (!value.is_string()) {
                error = "\"mailFolder\" must be a text";
                return false;
            }
            mailFolder = value.get<std::string>();
            continue;
        }
        const Whole* whole = nullptr;
        for (const Whole& w : wholes)
            if (key == w.name) whole = &w;
        if (!whole) {
            error = "\"server\" has an unknown setting \"" + key + "\"";
            return false;
        }
        if (!value.is_number_integer() || value.get<int64_t>() < whole->minimum ||
            value.get<int64_t>() > (int64_t{1} << 31)) {
            error = "\"" + key + "\" must be a whole number of at least " + std::to_string(whole->minimum);
            return false;
        }
        *whole->value = value.get<int64_t>();
    }
    l.maxBodyBytes = static_cast<size_t>(maxBody);
    l.maxHeaderBytes = static_cast<size_t>(maxHeader);
    l.livePollSeconds = static_cast<int>(livePoll);
    l.loginFailuresPerAccount = static_cast<int>(perAccount);
    l.loginFailuresPerAddress = static_cast<int>(perAddress);
    l.maxConnectionsPerAddress = static_cast<int>(perConnection);
    l.idleTimeoutSeconds = static_cast<int>(idle);
    l.readTimeoutSeconds = static_cast<int>(read);
    l.writeTimeoutSeconds = static_cast<int>(write);
    l.networkThreads = static_cast<int>(network);
    l.hashThreads = static_cast<int>(hashing);
    l.maxWaitingRequests = static_cast<int>(waiting);
    l.storeConnections = static_cast<int>(connections);
    l.livePollCheckMillis = static_cast<int>(check);
    return true;
}

Json BackendSettings::DefaultBonusSettings() {
    const Json visit = {{"awardItemProbability", 0.02}, {"awardCoinsAverage", 250},
                        {"awardCoinsMax", 500},         {"awardCoinsMin", 100},
                        {"awardCoinsStdDev", 100},      {"awardFoodProbability", 0.15}};
    // The bonus pachinko's prizes, from the board's edges to its middle: the board mirrors them.
    const Json pachinko = {{"slots",
                            {{{"coins", 10}, {"color", "#5B8DD9"}},
                             {{"coins", 25}, {"color", "#56B870"}},
                             {{"coins", 50}, {"color", "#E3B341"}},
                             {{"coins", 100}, {"color", "#E07B39"}},
                             {{"coins", 1000}, {"color", "#D9455F"}}}},
                           {"instructions", "Tap the board to drop the ball!"}};
    return {{"dailyalien", {{"settingskeys", {"visit"}}, {"visit", visit}}},
            {BonusPrizeAwards::pachinkoBonusId, pachinko}};
}

// ---------------------------------------------------------------------------------------------
// Text helpers

std::string BackendService::CleanText(const std::string& text, size_t maxCodePoints) {
    std::string out;
    size_t count = 0;
    size_t i = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    while (i < text.size() && count < maxCodePoints) {
        unsigned char c = bytes[i];
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        bool valid = length > 0 && i + length <= text.size();
        uint32_t code = length == 1 ? c : length == 2 ? (c & 0x1f) : length == 3 ? (c & 0x0f) : (c & 0x07);
        for (size_t k = 1; valid && k < length; ++k) {
            if ((bytes[i + k] & 0xc0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (bytes[i + k] & 0x3f);
        }
        if (valid) {
            // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
            static constexpr uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
            if (code < kMinimum[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff)
                valid = false;
        }
        if (valid) {
            out.append(text, i, length);
            i += length;
        } else {
            out += "\xef\xbf\xbd";
            ++i;
        }
        ++count;
    }
    return out;
}

int BackendService::JsonDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
            deepest = std::max(deepest, ++depth);
        else if (c == '}' || c == ']')
            --depth;
    }
    return deepest;
}

// ---------------------------------------------------------------------------------------------
// Service

BackendService::BackendService(std::unique_ptr<BackendStore> store, BackendSettings settings)
    : settings_(std::move(settings)),
      fileSigningKey_(settings_.fileSigningKey.empty() ? RandomHex(32) : settings_.fileSigningKey) {
    stores_.push_back(std::move(store));
    idle_.push_back(stores_.back().get());
    StartEconomy();
}

BackendService::BackendService(std::vector<std::unique_ptr<BackendStore>> stores, BackendSettings settings)
    : stores_(std::move(stores)),
      settings_(std::move(settings)),
      fileSigningKey_(settings_.fileSigningKey.empty() ? RandomHex(32) : settings_.fileSigningKey) {
    for (auto& store : stores_) idle_.push_back(store.get());
    StartEconomy();
}

void BackendService::Report(const std::string& line) const {
    if (settings_.log)
        settings_.log(line);
    else
        std::clog << "zindelo backend: " << line << std::endl;
}

void BackendService::StartEconomy() {
    // A mini game's coins: at most what one round of it pays, and that of a number of rounds a day.
    for (const std::string& game : LeaderboardService::CoinReasons()) {
        const int64_t round = LeaderboardService::RoundCoinLimit(game, settings_.miniGameSettings);
        settings_.economy.freeCoinsCeilings.emplace(game, round);
        settings_.economy.dailyFreeCoinsByReason.emplace(
            game, settings_.economy.freeCoinsCeilings[game] * EconomySettings::miniGameRoundsPerDay);
    }
    if (!settings_.generalSettings.is_object()) settings_.generalSettings = Json::object();
    AdvertisingService::AddDefaults(settings_.generalSettings);
    GifShareService::AddDefaults(settings_.generalSettings);
    if (!settings_.generalSettings.contains("playgroundCoinsSettings"))
        settings_.generalSettings["playgroundCoinsSettings"] =
            EconomySettings::DefaultPlaygroundCoinsSettings();
    settings_.economy.bonusSettings = settings_.bonusSettings;
    economy_ = std::make_unique<EconomyService>(settings_.economy, settings_.generalSettings,
                                                [this](const std::string& line) { Report(line); });
}

EconomyService& BackendService::Economy() {
    return *economy_;
}

BackendService::~BackendService() {
    {
        std::lock_guard lock(liveMutex_);
        liveStopping_ = true;
    }
    liveWake_.notify_all();
    if (liveThread_.joinable()) liveThread_.join();
    EndLivePolls(nullptr);
    // The writes still waiting (last-seen times) are committed before the writing thread ends.
    {
        std::lock_guard lock(writesMutex_);
        writerStopping_ = true;
    }
    writesWaiting_.notify_all();
    if (writerThread_.joinable()) writerThread_.join();
}

std::unique_ptr<BackendService> BackendService::Open(const std::string& address, BackendSettings settings,
                                                     std::string& error, int postgresConnections) {
    auto first = SqlDatabase::Open(address, error);
    if (!first) return nullptr;
    if (postgresConnections <= 0) postgresConnections = settings.limits.storeConnections;
    int count = first->kind() == "postgresql" ? std::max(1, postgresConnections) : sqliteConnections;
    std::vector<std::unique_ptr<BackendStore>> stores;
    stores.push_back(std::make_unique<BackendStore>(std::move(first)));
    if (!stores[0]->Migrate(error)) return nullptr;
    for (int i = 1; i < count; ++i) {
        auto database = SqlDatabase::Open(address, error);
        if (!database) return nullptr;
        stores.push_back(std::make_unique<BackendStore>(std::move(database)));
    }
    std::unique_ptr<BackendStore> writer;
    if (stores[0]->kind() == "sqlite") {
        auto database = SqlDatabase::Open(address, error);
        if (!database) return nullptr;
        // A statement of many rows, and a write under a savepoint, keep the pages they change as
        // they were before, to undo them alone. Those copies are kept in memory: on disk they would
        // go into a file of their own, made and deleted again at every commit.
        if (!database->Exec("PRAGMA temp_store=MEMORY", error)) return nullptr;
        writer = std::make_unique<BackendStore>(std::move(database));
    }
    auto service = std::make_unique<BackendService>(std::move(stores), std::move(settings));
    if (writer) {
        service->writer_ = std::move(writer);
        service->writerThread_ = std::thread([raw = service.get()] { raw->RunWriter(); });
    }
    return service;
}

BackendService::Lease::Lease(BackendService& owner, bool lending)
    : service(owner), previous(current_), previousLease(lease_), lends(lending) {
    Take();
    lease_ = this;
}

void BackendService::Lease::Take() {
    std::unique_lock lock(service.poolMutex_);
    service.poolFree_.wait(lock, [&] { return !service.idle_.empty(); });
    store = service.idle_.back();
    service.idle_.pop_back();
    current_ = store;
}

BackendService::Lease::~Lease() {
    current_ = previous;
    lease_ = previousLease;
    if (!store) return;
    {
        std::lock_guard lock(service.poolMutex_);
        service.idle_.push_back(store);
    }
    service.poolFree_.notify_one();
}

BackendStore& BackendService::Store() {
    // A request that lent its connection while its write was committed takes one again when it
    // next reads, not before: most requests read nothing after their write.
    if (!current_ && lease_ && !lease_->store) lease_->Take();
    return *current_;
}

int64_t BackendService::Now() const {
    if (settings_.clock) return settings_.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

namespace {

// The request's JSON object, or the reply that refuses it.
std::optional<BackendReply> ParseRequest(const BackendLimits& limits, const std::string& body,
                                         Json& request) {
    if (body.size() > limits.maxBodyBytes) return Error(413, "request", "The request is too large");
    if (BackendService::JsonDepth(body) > limits.maxDepth)
        return Error(400, "request", "The request is nested too deeply");
    request = Json::parse(body, nullptr, false);
    if (request.is_discarded() || !request.is_object())
        return Error(400, "request", "The request is not a JSON object");
    return std::nullopt;
}

}  // namespace

BackendReply BackendService::Handle(const std::string& path, const std::string& bearerToken,
                                    const std::string& body, const std::string& clientAddress) {
    if (path == "/v1/live") {
        std::promise<BackendReply> answer;
        auto answered = answer.get_future();
        StartLivePoll(bearerToken, body,
                      [&answer](BackendReply reply) { answer.set_value(std::move(reply)); });
        return answered.get();
    }
    BackendReply reply = Begin(path, bearerToken, body, clientAddress);
    while (reply.next) reply = std::exchange(reply.next, nullptr)();
    return reply;
}

BackendReply BackendService::Begin(const std::string& path, const std::string& bearerToken,
                                   const std::string& body, const std::string& clientAddress) {
    Json request;
    if (auto refused = ParseRequest(settings_.limits, body, request)) return *refused;
    if (path == "/v1/live") return Error(400, "request", "A live poll waits apart");
    return InStore([&] { return Route(path, bearerToken, request, clientAddress); });
}

BackendReply BackendService::InStore(const std::function<BackendReply()>& work) {
    Lease lease(*this, true);
    try {
        return work();
    } catch (const std::exception& e) {
        Store().Rollback();
        return Error(500, "server", std::string("The request failed: ") + e.what());
    }
}

bool BackendService::Transaction(const std::function<bool()>& work, bool oneStatement) {
    // Inside a group already, the write is a part of it.
    if (writer_ && current_ == writer_.get()) return work();
    if (writer_) return GroupTransaction(work);
    for (int attempt = 1;; ++attempt) {
        if (oneStatement ? work() : Store().Begin() && work() && Store().Commit()) return true;
        bool again = Store().lastErrorRetryable() && attempt < kTransactionAttempts;
        if (!oneStatement || Store().inTransaction()) Store().Rollback();
        if (!again) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt));
    }
}

// SQLite takes one writer at a time, and a commit costs as much as a request's statements: the
// writes of the requests that arrive while one is being committed wait and go in the next
// transaction together, so that a crowd of requests shares its commits instead of queueing for
// one each. A write that fails is undone alone (CommitGroup); none is answered before the
// transaction that holds it has committed. One thread does the writing: it
// goes from one group to the next without waiting for a request's thread to wake and take its
// turn, while the requests of the group before wake and go on beside it.
bool BackendService::GroupTransaction(const std::function<bool()>& work) {
    PendingWrite mine;
    mine.work = &work;
    // While the write waits, the request's reading connection serves another request (the request
    // takes one again when it next reads).
    Lease* lease = lease_;
    if (lease && lease->lends && lease->store && current_ == lease->store && !lease->store->inTransaction()) {
        {
            std::lock_guard lock(poolMutex_);
            idle_.push_back(lease->store);
        }
        poolFree_.notify_one();
        lease->store = nullptr;
        current_ = nullptr;
    }
    std::future<void> finished = mine.finished.get_future();
    {
        std::lock_guard lock(writesMutex_);
        pendingWrites_.push_back(&mine);
    }
    writesWaiting_.notify_one();
    finished.wait();
    if (mine.failure) std::rethrow_exception(mine.failure);
    return mine.stored;
}

void BackendService::WriteSoon(std::function<bool()> work) {
    auto write = std::make_unique<PendingWrite>();
    write->owned = std::move(work);
    write->work = &write->owned;
    std::lock_guard lock(writesMutex_);
    pendingWrites_.push_back(write.release());
    writesWaiting_.notify_one();
}

void BackendService::RunWriter() {
    constexpr size_t kMostInGroup = 256;
    std::unique_lock lock(writesMutex_);
    while (true) {
        writesWaiting_.wait(lock, [&] { return writerStopping_ || !pendingWrites_.empty(); });
        if (pendingWrites_.empty()) return;
        std::vector<PendingWrite*> group;
        while (!pendingWrites_.empty() && group.size() < kMostInGroup) {
            group.push_back(pendingWrites_.front());
            pendingWrites_.pop_front();
        }
        lock.unlock();
        try {
            CommitGroup(group);
        } catch (...) {
            // Out of memory, most likely: none of the group is known to be stored.
            try {
                writer_->Rollback();
            } catch (...) {
            }
            for (PendingWrite* write : group) {
                write->stored = false;
                write->failure = std::current_exception();
            }
        }
        // The waiting requests are woken without the queue's lock held, so that they do not wake
        // only to wait for it while the writer takes the next group. A request may end, and its
        // write with it, the moment it is woken: the promise is taken out of the write before.
        for (PendingWrite* write : group) {
            if (write->work == &write->owned) {
                delete write;
                continue;
            }
            std::promise<void> finished = std::move(write->finished);
            finished.set_value();
        }
        lock.lock();
    }
}

void BackendService::CommitGroup(const std::vector<PendingWrite*>& group) {
    BackendStore& store = *writer_;
    struct Current {
        BackendStore* previous = current_;
        ~Current() { current_ = previous; }
    } restore;
    current_ = &store;
    // Nearly every write succeeds, so the group is first run whole, without a savepoint for each
    // write: a savepoint keeps a copy of every page its write changes, about a tenth of the
    // writer's work. At the first write that fails, the transaction is undone and the other writes
    // are run again, each under a savepoint of its own. The failed write keeps the outcome of its
    // one run, which met the database as it would again; the writes before it run twice, as any
    // write may (on PostgreSQL one runs again after a deadlock).
    size_t failed = group.size();
    if (!store.Begin()) return;  // none of the group is stored
    for (size_t i = 0; i < group.size() && failed == group.size(); ++i) {
        PendingWrite* write = group[i];
        bool ok = false;
        try {
            ok = (*write->work)();
        } catch (...) {
            write->failure = std::current_exception();
        }
        if (!ok || !store.inTransaction()) failed = i;
    }
    if (failed == group.size()) {
        bool committed = store.Commit();
        if (!committed) store.Rollback();
        for (PendingWrite* write : group) write->stored = committed;
        return;
    }
    if (store.inTransaction()) store.Rollback();
    group[failed]->stored = false;
    std::vector<PendingWrite*> held;  // kept by their savepoints, not yet committed
    auto lose = [&] {
        for (PendingWrite* write : held) write->stored = false;
        held.clear();
    };
    bool open = false;
    for (size_t i = 0; i < group.size(); ++i) {
        if (i == failed) continue;
        PendingWrite* write = group[i];
        write->failure = nullptr;
        if (!open && !(open = store.Begin())) continue;
        bool ok = store.Savepoint();
        if (ok) {
            try {
                ok = (*write->work)();
            } catch (...) {
                write->failure = std::current_exception();
                ok = false;
            }
        }
        if (!store.inTransaction()) {
            // A failure that ended the whole transaction took the writes before it along.
            lose();
            open = false;
            continue;
        }
        ok = ok ? store.ReleaseSavepoint() : (store.RollbackToSavepoint(), false);
        write->stored = ok;
        if (ok) held.push_back(write);
    }
    if (open && !store.Commit()) {
        store.Rollback();
        lose();
    }
}

BackendReply BackendService::Route(const std::string& path, const std::string& bearerToken,
                                   const Json& request, const std::string& clientAddress) {
    if (path == "/v1/auth/device") return DeviceAuth(request);
    if (path == "/v1/auth/social") return SocialAuth(request, bearerToken);
    if (path == "/v1/auth/register") return Register(request);
    if (path == "/v1/auth/login") return UserNameLogin(request, clientAddress);
    if (path == "/v1/auth/logout") return Logout(bearerToken);
    if (path != "/v1/push" && path != "/v1/event" && path != "/v1/uploads/url" &&
        path != "/v1/uploads/address" && path != "/v1/virtualgoods" && path != "/v1/account" &&
        path != "/v1/leaderboard/data" && path != "/v1/leaderboard/entries")
        return Error(404, "request", "Unknown request");
    BackendReply refused;
    auto player = AdmittedPlayer(bearerToken, refused);
    if (!player) return refused;
    if (path == "/v1/push") return Push(*player, request);
    if (path == "/v1/uploads/url") return UploadUrl(*player, request);
    if (path == "/v1/uploads/address") return Script({{"url", "/v1/uploads"}});
    if (path == "/v1/virtualgoods")
        return PurchaseService::ListVirtualGoods(Store(), settings_.storeCatalogue, request);
    if (path == "/v1/account")
        return PurchaseService::AccountDetails(Store(), settings_.storeCatalogue, *player);
    if (path == "/v1/leaderboard/data" || path == "/v1/leaderboard/entries")
        return Leaderboard(*player, path, request);
    return Event(*player, request);
}

BackendReply BackendService::Logout(const std::string& bearer) {
    if (bearer.size() != 64 || !IsHex(bearer)) return Error(401, "authentication", "NOTAUTHORIZED");
    // A session past its expiry is over already: its log-out is refused like any other request.
    if (!SessionPlayer(bearer)) return Error(401, "authentication", "NOTAUTHORIZED");
    auto ended = Store().DeleteSession(Sha256Hex(bearer));
    if (!ended) return Error(500, "authentication", "The session could not be ended");
    if (!*ended) return Error(401, "authentication", "NOTAUTHORIZED");
    {
        std::lock_guard lock(bucketsMutex_);
        buckets_.erase(Sha256Hex(bearer));
    }
    BackendReply reply;
    reply.body = {{"loggedOut", true}};
    return reply;
}

std::optional<std::string> BackendService::AdmittedPlayer(const std::string& bearer, BackendReply& refused) {
    std::string tokenHash;
    int64_t lastSeen = 0;
    auto player = SessionPlayer(bearer, &tokenHash, &lastSeen);
    if (!player) {
        refused = Error(401, "authentication", "NOTAUTHORIZED");
        return std::nullopt;
    }
    if (!AllowRequest(tokenHash)) {
        refused = Error(429, "request", "Too many requests");
        return std::nullopt;
    }
    SeenOnline(*player, lastSeen);
    return player;
}

std::optional<std::string> BackendService::SessionPlayer(const std::string& bearer, std::string* tokenHash,
                                                         int64_t* lastSeen) {
    if (bearer.size() != 64 || !IsHex(bearer)) return std::nullopt;
    std::string hash = Sha256Hex(bearer);
    auto player = Store().SessionPlayer(hash, Now(), lastSeen);
    if (tokenHash) *tokenHash = std::move(hash);
    return player;
}

bool BackendService::AllowRequest(const std::string& tokenHash) {
    const BackendLimits& limits = settings_.limits;
    std::lock_guard lock(bucketsMutex_);
    int64_t nowMillis = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    auto [at, inserted] = buckets_.try_emplace(tokenHash);
    Bucket& bucket = at->second;
    if (inserted) {
        bucket.tokens = limits.requestBurst;
        bucket.lastMillis = nowMillis;
    }
    double refill = static_cast<double>(nowMillis - bucket.lastMillis) / 1000.0 * limits.requestsPerSecond;
    bucket.tokens = std::min(limits.requestBurst, bucket.tokens + refill);
    bucket.lastMillis = nowMillis;
    // A bucket left alone long enough to be full again is as good as none: such buckets go when
    // the buckets have doubled since they were last looked over, so that they do not grow with
    // every session ever seen.
    if (inserted && buckets_.size() > bucketsPruneAt_) {
        const double fullMillis = limits.requestBurst / limits.requestsPerSecond * 1000.0;
        std::erase_if(buckets_, [&](const auto& entry) {
            return static_cast<double>(nowMillis - entry.second.lastMillis) >= fullMillis &&
                   entry.second.lastMillis != nowMillis;
        });
        bucketsPruneAt_ = std::max(kTrackedEntries, 2 * buckets_.size());
    }
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

BackendReply BackendService::Login(std::string player, const std::string& deviceId, const NewPlayer* made) {
    std::string token = RandomHex(32);
    std::string tokenHash = Sha256Hex(token);
    int64_t now = Now();
    // Expired sessions go now and then, not at every login.
    if (int64_t last = lastSessionSweep_.load();
        now - last >= kSessionSweepSeconds && lastSessionSweep_.compare_exchange_strong(last, now))
        Store().DeleteExpiredSessions(now);
    // A new player, its starting coins and its first session are one transaction. A device holds
    // one session: its new login ends the earlier ones.
    bool stored = Transaction([&] {
        if (made) {
            player = Store().CreatePlayer(made->displayName, now, Economy().StartingBalance());
            if (player.empty() || !made->add(player)) return false;
        }
        return (made || deviceId.empty() || Store().DeleteDeviceSessions(player, deviceId)) &&
               Store().AddSession(tokenHash, player, now + settings_.limits.sessionSeconds, deviceId);
    });
    if (!stored)
        return Error(500, "authentication",
                     made ? "The player could not be created" : "The session could not be stored");
    // A new player's row is as it was just written; a known player's is read.
    PlayerRow row;
    if (made) {
        row.id = player;
        row.displayName = made->displayName;
    } else if (auto found = Store().FindPlayer(player)) {
        row = std::move(*found);
    } else {
        return Error(500, "authentication", "The player could not be read");
    }
    BackendReply reply;
    reply.body = {{"authToken", token},
                  {"userId", row.id},
                  {"displayName", row.displayName},
                  {"newPlayer", made != nullptr},
                  {"scriptData", {{"facebookEmailOptIn", row.emailOptIn}}}};
    return reply;
}

BackendReply BackendService::DeviceAuth(const Json& request) {
    std::string deviceId = StringOf(request, "deviceId");
    std::string secret = StringOf(request, "deviceSecret");
    if (deviceId.size() < 32 || deviceId.size() > 64 || !IsHex(deviceId) || secret.size() != 64 ||
        !IsHex(secret))
        return Error(400, "authentication", "The device credential is malformed");
    bool known = false;
    std::string secretHash = Sha256Hex(secret);
    auto player = Store().DevicePlayer(deviceId, secretHash, known);
    if (player) return Login(*player, deviceId);
    if (known) return Error(401, "authentication", "The device credential does not match");
    NewPlayer made{CleanText(StringOf(request, "displayName"), settings_.limits.maxDisplayNameCodePoints),
                   [&](const std::string& id) { return Store().AddDevice(deviceId, secretHash, id); }};
    return Login({}, deviceId, &made);
}

bool BackendService::VerifySocialToken(const std::string& token, std::string& socialId) const {
    if (settings_.socialSigningKey.empty() || token.size() > 512) return false;
    // zt1.<hex of the identity id>.<expiry, seconds since the epoch>.<nonce>.<signature>
    std::vector<std::string> parts;
    std::stringstream stream(token);
    std::string part;
    while (std::getline(stream, part, '.')) parts.push_back(part);
    if (parts.size() != 5 || parts[0] != kSocialTokenPrefix) return false;
    std::string signedText = parts[0] + "." + parts[1] + "." + parts[2] + "." + parts[3];
    if (!ConstantTimeEquals(HmacSha256Hex(settings_.socialSigningKey, signedText), parts[4])) return false;
    bool ok = false;
    socialId = FromHex(parts[1], &ok);
    if (!ok || socialId.empty() || !IsSafeFileName(socialId)) return false;
    try {
        return std::stoll(parts[2]) > Now();
    } catch (...) {
        return false;
    }
}

BackendReply BackendService::SocialAuth(const Json& request, const std::string& bearer) {
    if (settings_.socialSigningKey.empty())
        return Error(403, "authentication", "social login is not set up on this server");
    std::string socialId;
    if (!VerifySocialToken(StringOf(request, "accessToken"), socialId))
        return Error(401, "authentication", "The access token is not valid");
    if (auto existing = Store().PlayerBySocialId(socialId)) return Login(*existing);
    bool doNotLink = request.value("doNotLinkToCurrentPlayer", false);
    if (!doNotLink) {
        // Linking the current player needs its session.
        if (auto current = SessionPlayer(bearer)) {
            auto row = Store().FindPlayer(*current);
            if (row && row->socialId.empty() && Store().SetSocialId(*current, socialId))
                return Login(*current);
        }
    }
    auto named = settings_.socialNames.find(socialId);
    NewPlayer made{CleanText(named != settings_.socialNames.end() ? named->second : std::string(),
                             settings_.limits.maxDisplayNameCodePoints),
                   [&](const std::string& id) { return Store().SetSocialId(id, socialId); }};
    return Login({}, {}, &made);
}

BackendReply BackendService::Register(const Json& request) {
    std::string userName = StringOf(request, "userName");
    std::string password = StringOf(request, "password");
    if (userName.empty() || userName.size() > 64 || !IsSafeFileName(userName))
        return Error(400, "USERNAME", "INVALID");
    if (password.size() < 8 || password.size() > 256) return Error(400, "PASSWORD", "INVALID");
    if (Store().FindUserName(userName)) return Error(409, "USERNAME", "TAKEN");
    std::string name = CleanText(StringOf(request, "displayName"), settings_.limits.maxDisplayNameCodePoints);
    // The hash is computed holding no store connection, then the player is made.
    BackendReply hashing;
    hashing.nextHashes = true;
    hashing.next = [this, userName, password, name] {
        UserNameRow row;
        row.salt = RandomHex(16);
        row.passwordHash = Pbkdf2Hex(password, row.salt, kPasswordIterations);
        BackendReply storing;
        storing.next = [this, userName, name, row]() mutable {
            return InStore([&] {
                NewPlayer player{name, [&](const std::string& id) {
                                     row.playerId = id;
                                     return Store().AddUserName(userName, row);
                                 }};
                BackendReply made = Login({}, {}, &player);
                // Another request took the name meanwhile.
                if (made.status == 500 && Store().FindUserName(userName))
                    return Error(409, "USERNAME", "TAKEN");
                return made;
            });
        };
        return storing;
    };
    return hashing;
}

std::optional<BackendReply> BackendService::TooManyAttempts(
    const std::vector<std::pair<std::string, int>>& keys) {
    // Each attempt counts at once, before its hash: attempts sent together are counted together.
    // A right password takes its count back.
    const int64_t now = Now(), window = settings_.limits.loginWindowSeconds;
    int64_t retry = 0;
    for (const auto& [key, limit] : keys) {
        auto counted = Store().AddLoginFailure(key, now, window);
        if (!counted) return Error(500, "authentication", "The login could not be counted");
        if (counted->failures > limit) retry = std::max(retry, counted->windowStart + window - now);
    }
    if (int64_t last = lastFailurePrune_.load();
        now - last >= window && lastFailurePrune_.compare_exchange_strong(last, now))
        Store().DeleteOldLoginFailures(now - window);
    if (retry <= 0) return std::nullopt;
    BackendReply reply = Error(429, "DETAILS", "too many attempts, retry in " + std::to_string(retry) + " s");
    reply.retryAfterSeconds = static_cast<int>(retry);
    return reply;
}

BackendReply BackendService::UserNameLogin(const Json& request, const std::string& clientAddress) {
    std::string userName = StringOf(request, "userName");
    std::string password = StringOf(request, "password");
    if (userName.empty() || userName.size() > 64 || password.size() > 256)
        return Error(401, "DETAILS", "UNRECOGNISED");
    const BackendLimits& limits = settings_.limits;
    std::vector<std::pair<std::string, int>> keys = {{"account:" + userName, limits.loginFailuresPerAccount}};
    if (!clientAddress.empty()) keys.emplace_back("address:" + clientAddress, limits.loginFailuresPerAddress);
    if (auto refused = TooManyAttempts(keys)) return *refused;
    auto row = Store().FindUserName(userName);
    // The hash is computed holding no store connection; a missing user costs the same work as a
    // wrong password.
    BackendReply hashing;
    hashing.nextHashes = true;
    hashing.next = [this, row, password, keys] {
        std::string hash =
            Pbkdf2Hex(password, row ? row->salt : std::string("no-such-user"), kPasswordIterations);
        bool right = row && ConstantTimeEquals(hash, row->passwordHash);
        BackendReply storing;
        storing.next = [this, row, right, keys] {
            return InStore([&] {
                if (!right) return Error(401, "DETAILS", "UNRECOGNISED");
                for (const auto& key : keys) Store().ForgetLoginFailure(key.first);
                return Login(row->playerId);
            });
        };
        return storing;
    };
    return hashing;
}

BackendReply BackendService::Push(const std::string& player, const Json& request) {
    std::string os = StringOf(request, "deviceOS");
    std::string pushId = StringOf(request, "pushId");
    if (os.empty() || os.size() > 32 || pushId.empty() || pushId.size() > settings_.limits.maxTextBytes)
        return EventError("pushId", "INVALID");
    if (!Store().SetPush(player, os, pushId)) return EventError("server", "The push id could not be stored");
    return Script();
}

BackendReply BackendService::Event(const std::string& player, const Json& request) {
    std::string key = StringOf(request, "eventKey");
    std::string requestId = StringOf(request, "requestId");
    if (requestId.size() > 64) return EventError("requestId", "INVALID");

    if (auto reply = Economy().Handle(Store(), key, player, request, Now())) return *reply;
    if (auto reply = AdvertisingService::Handle(Store(), key, player, request, Now())) return *reply;
    if (auto reply = GifShareService::Handle(Store(), settings_.limits, settings_.generalSettings, key,
                                             player, request, Now()))
        return *reply;
    if (auto reply =
            ParentalControlsService::Handle(Store(), settings_.mailFolder, key, player, request, Now()))
        return *reply;
    if (auto reply = LeaderboardService::Submit(Store(), settings_.miniGameSettings, player, key, request,
                                                Now(), [this](const std::string& line) { Report(line); }))
        return *reply;
    if (key == "UploadAndDeleteGameData") return UploadOrDelete(player, request, true);
    if (key == "DeleteGameData") return UploadOrDelete(player, request, false);
    if (key == "DownloadGameDataPaginated") return Download(player, request);
    if (key == "UnauthenticatedData") return UnauthenticatedData(player, request);
    if (key == "GetGeneralSettings")
        return Script(MerchandiseSettings::GeneralSettingsReply(settings_.generalSettings, request));
    if (key == "BuyStoreItemWithScore")
        return PurchaseService::Buy(
            [this](const std::function<bool(BackendStore&)>& work) {
                return Transaction([&] { return work(Store()); });
            },
            settings_.storeCatalogue, player, request, Now());
    if (key == "RedeemCode")
        return RedeemService::Redeem(Store(), settings_.redeemCodes, player, request, Now());
    if (key == "ValidateStore") return StoreValidationService::Validate(settings_.validatedStores, request);
    if (key == "GetBonusSettings") return BonusSettings(player, request);
    if (key == "GetMiniGameSettings") return MiniGameSettings(request);
    if (key == "GetAmoebaClothesInfo") return AmoebaClothesInfo(request);
    if (key == "DeleteAmoebaSnapshots") return DeleteAmoebaSnapshots(player, request);
    if (key == "BuyAmoebaClothes")
        return ClothesPurchaseService::Buy(
            [this](const std::function<bool(BackendStore&)>& work) {
                return Transaction([&] { return work(Store()); });
            },
            settings_.amoebaClothes.contains("clothes") ? settings_.amoebaClothes
                                                        : ClothesPurchaseService::DefaultCatalogue(),
            player, request, Now());
    if (key == "FacebookAccountExists") return FacebookAccountExists(request);
    if (key == "TransferDeviceToNewSocialAccount") return Transfer(player, request);
    if (key == "CanLinkWithFacebook")
        return CheckVersion(request, "facebookLinkVersionNumber", settings_.canLinkWithFacebook,
                            "canlink-response", "canLink");
    if (key == "CanDownloadAmoebas")
        return CheckVersion(request, "downloadAmoebasVersionNumber", settings_.canDownloadAmoebas,
                            "candownload-response", "canDownload");
    if (key == "GetUnreadMessages") return UnreadMessages(player);
    if (key == "MarkMessagesAsRead") return MarkMessagesRead(player, request);
    if (key == "ListGameFriendsWithBadges") return Friends(player);
    if (key == "GetPlayerAmoebaInfoWithBabysitting") return FriendAmoebaInfo(player, request);
    if (key == "DownloadPlayerAmoeba") return FriendAmoebaDownload(player, request);
    if (key == "RegisterBabysit") return RegisterBabysit(player, request);
    if (key == "UpdateAccountInfo") {
        std::string name =
            CleanText(StringOf(request, "displayName"), settings_.limits.maxDisplayNameCodePoints);
        bool optIn = IntOf(request, "facebookEmailOptIn").value_or(1) != 0;
        if (!Store().SetAccountInfo(player, name, optIn)) return EventError("server", "UPDATE_FAILED");
        return Script({{"facebookEmailOptIn", optIn}});
    }
    if (key == "UpdateSocialProfileInformation") {
        auto info = request.find("socialInfo");
        if (info == request.end() || !info->is_object()) return EventError("socialInfo", "INVALID");
        std::string text = info->dump(-1, ' ', false, Json::error_handler_t::replace);
        if (text.size() > settings_.limits.maxRecordBytes) return EventError("socialInfo", "TOO_LARGE");
        if (!Store().SetSocialProfile(player, text)) return EventError("server", "UPDATE_FAILED");
        return Script();
    }
    if (key == "SetUserPrivacySettings") {
        static const std::set<std::string> regions = {
            "",      "Africa",      "Asia Pacific",  "Central America", "Europe",
            "India", "Middle East", "North America", "Oceania",         "South America"};
        PrivacyRow row;
        auto level = IntOf(request, "privacyLevel");
        if (!level || (*level != 0 && *level != 1 && *level != 10 && *level != 20))
            return EventError("privacyLevel", "INVALID");
        row.level = *level;
        row.version = IntOf(request, "privacySettingsVersion").value_or(1);
        row.message = CleanText(StringOf(request, "privacyMessage"), settings_.limits.maxTextBytes);
        row.region = StringOf(request, "privacyRegion");
        if (!regions.count(row.region)) return EventError("privacyRegion", "INVALID");
        if (!Store().SetPrivacySettings(player, row, Now())) return EventError("server", "UPDATE_FAILED");
        return Script();
    }
    if (key == "RegisterStartup") {
        Json startup = Json::object();
        for (const char* field : {"version", "platform", "date", "device", "os"}) {
            std::string value = StringOf(request, field);
            if (value.size() > settings_.limits.maxTextBytes) return EventError(field, "TOO_LONG");
            startup[field] = value;
        }
        for (const char* field : {"numberOfLaunches", "numberOfUniqueDayLaunches", "memory"})
            startup[field] = IntOf(request, field).value_or(0);
        if (!Store().Begin()) return EventError("server", "UNAVAILABLE");
        bool apply = true;
        if (!requestId.empty()) {
            auto fresh = Store().MarkRequestApplied(player, requestId, Now());
            if (!fresh) {
                Store().Rollback();
                return EventError("server", "UNAVAILABLE");
            }
            apply = *fresh;
        }
        if ((apply && !Store().AddStartup(player, startup.dump(), Now())) || !Store().Commit()) {
            Store().Rollback();
            return EventError("server", "UPDATE_FAILED");
        }
        return Script();
    }
    // Events whose subsystems have no handler here yet are refused, never answered as done.
    return EventError("eventKey", "UNKNOWN");
}

BackendReply BackendService::UploadOrDelete(const std::string& player, const Json& request, bool upload) {
    const BackendLimits& limits = settings_.limits;
    struct Item {
        StoredRecord record;
    };
    std::vector<Item> items;
    auto addItem = [&](const std::string& directory, const std::string& guid, const std::string& file,
                       const Json* data) -> std::string {
        if (std::string why = CheckPlace(directory, guid, file); !why.empty()) return why;
        Item item{{directory, guid, file, {}}};
        if (upload) {
            if (!data || !data->is_object()) return "the record is missing";
            item.record.data = data->dump(-1, ' ', false, Json::error_handler_t::replace);
            if (item.record.data.size() > limits.maxRecordBytes) return "the record is too large";
        }
        items.push_back(std::move(item));
        return {};
    };

    bool grouped = IntOf(request, "dataIsGrouped").value_or(0) != 0;
    auto data = request.find("data");
    if (grouped) {
        if (data == request.end() || !data->is_object()) return EventError("data", "INVALID");
        auto entries = data->find("groupEntries");
        if (entries == data->end() || !entries->is_array()) return EventError("data", "INVALID");
        if (entries->size() > limits.maxGroupEntries) return EventError("data", "TOO_MANY_ENTRIES");
        for (const Json& entry : *entries) {
            auto entryData = entry.is_object() ? entry.find("data") : entry.end();
            std::string why =
                addItem(StringOf(entry, "directory"), StringOf(entry, "guid"), StringOf(entry, "file"),
                        entry.is_object() && entryData != entry.end() ? &*entryData : nullptr);
            if (!why.empty()) return EventError("data", why);
        }
    } else {
        std::string why = addItem(StringOf(request, "directory"), StringOf(request, "guid"),
                                  StringOf(request, "dataFile"), data != request.end() ? &*data : nullptr);
        if (!why.empty()) return EventError("data", why);
    }

    // One statement for the uploads; a group that names one file twice keeps the last copy. The
    // records go in the order of their keys, so that two requests of one player that write the
    // same records lock them in the same order and never wait for each other in a circle.
    // Sorted by key, the last of equal keys kept (a stable sort keeps them in the request's order).
    std::vector<StoredRecord> records;
    records.reserve(items.size());
    for (Item& item : items) records.push_back(std::move(item.record));
    auto key = [](const StoredRecord& record) {
        return std::tie(record.directory, record.guid, record.file);
    };
    std::stable_sort(records.begin(), records.end(),
                     [&](const StoredRecord& a, const StoredRecord& b) { return key(a) < key(b); });
    if (!records.empty()) {
        auto kept = records.begin();
        for (auto at = std::next(kept); at != records.end(); ++at) {
            if (key(*kept) != key(*at)) ++kept;
            if (kept != at) *kept = std::move(*at);
        }
        records.erase(std::next(kept), records.end());
    }
    int64_t now = Now();
    BackendStore::RecordsWrite toPut;
    if (upload) toPut = BackendStore::RecordsToPut(player, std::move(records), now);
    bool stored = Transaction(
        [&] {
            if (upload) return Store().PutRecords(toPut);
            for (const StoredRecord& record : records)
                if (!Store().DeleteRecord(player, record.directory, record.guid, record.file)) return false;
            return true;
        },
        upload);
    if (!stored) return EventError("server", "UPDATE_FAILED");
    return Script({{"update-success", std::to_string(items.size()) + (upload ? " stored" : " deleted")}});
}

BackendReply BackendService::Download(const std::string& player, const Json& request) {
    std::string directory = StringOf(request, "directory");
    if (!IsKnownDirectory(directory)) return EventError("directory", "INVALID");
    std::string page = StringOf(request, "page");
    std::string afterGuid, afterFile;
    if (!page.empty()) {
        bool ok = false;
        std::string key = page.size() <= 512 ? FromHex(page, &ok) : std::string();
        size_t slash = key.find('/');
        if (!ok || slash == std::string::npos) return EventError("page", "INVALID");
        afterGuid = key.substr(0, slash);
        afterFile = key.substr(slash + 1);
    }
    int limit = settings_.limits.pageSize;
    auto records = Store().RecordsPage(player, directory, afterGuid, afterFile, limit + 1);
    if (!records) return EventError("server", "UNAVAILABLE");
    bool more = static_cast<int>(records->size()) > limit;
    if (more) records->resize(static_cast<size_t>(limit));
    Json list = Json::array();
    for (const StoredRecord& record : *records) {
        Json data = Json::parse(record.data, nullptr, false);
        if (data.is_discarded()) continue;
        if (list.empty() || list.back()["guid"] != record.guid)
            list.push_back({{"guid", record.guid}, {"data", Json::object()}});
        list.back()["data"][record.file] = std::move(data);
    }
    std::string next;
    if (more && !records->empty()) next = ToHex(records->back().guid + "/" + records->back().file);
    return Script({{"download-success", {{directory, std::move(list)}, {"nextPage", next}}}});
}

BackendReply BackendService::UnauthenticatedData(const std::string& player, const Json& request) {
    // dataA and dataB: the coin and points records' pending data,
    // {"transactionId": text, "coins": n, "points": n, "newDeviceAccount": 0 or 1}.
    struct Pending {
        std::string transaction;
        int64_t coins = 0;
        int64_t points = 0;
    };
    auto read = [&](const char* key, Pending& out) -> bool {
        std::string text = StringOf(request, key);
        if (text.empty()) return true;
        if (text.size() > settings_.limits.maxTextBytes) return false;
        Json data = Json::parse(text, nullptr, false);
        if (data.is_discarded() || !data.is_object()) return false;
        out.transaction = StringOf(data, "transactionId");
        out.coins = std::max<int64_t>(0, IntOf(data, "coins").value_or(0));
        out.points = std::max<int64_t>(0, IntOf(data, "points").value_or(0));
        return out.transaction.size() <= 64;
    };
    Pending coins, points;
    if (!read("dataA", coins) || !read("dataB", points)) return EventError("data", "INVALID");
    std::string deviceGuid = StringOf(request, "deviceAccountGUID");
    if (!deviceGuid.empty() && !IsGuidText(deviceGuid)) return EventError("deviceAccountGUID", "INVALID");
    if (!Store().Begin()) return EventError("server", "UNAVAILABLE");
    // The day's coins so far are read and then written: the player's row is held until the commit.
    if (!Store().LockPlayers({player})) {
        Store().Rollback();
        return EventError("server", "UNAVAILABLE");
    }
    int64_t now = Now();
    // A batch credits at most its ceilings, and coins at most the day's; the rest is reported and
    // dropped, and the reply's balance tells the game what was credited, so the batch settles.
    const EconomySettings& economy = settings_.economy;
    const int64_t day = EconomyService::Day(now);
    auto today = Store().DailyCoins(player, day, "unauthenticated");
    if (!today) {
        Store().Rollback();
        return EventError("server", "UNAVAILABLE");
    }
    const int64_t askedCoins = coins.coins, askedPoints = points.points;
    coins.coins = std::max<int64_t>(0, std::min({coins.coins, economy.unauthenticatedBatchCoins,
                                                 economy.unauthenticatedDailyCoins - *today}));
    points.points = std::min(points.points, economy.unauthenticatedBatchPoints);
    if (coins.coins < askedCoins || points.points < askedPoints)
        Report("UnauthenticatedData: " + std::to_string(askedCoins - coins.coins) + " coins and " +
               std::to_string(askedPoints - points.points) + " points from " + player +
               " lie beyond the ceilings and are not credited");
    bool ok = true;
    if (!coins.transaction.empty()) {
        auto credited = Store().CreditTransaction(player, "coins:" + coins.transaction, coins.coins, 0, now);
        ok = credited.has_value() && (!*credited || coins.coins == 0 ||
                                      Store().AddDailyCoins(player, day, "unauthenticated", coins.coins));
    }
    if (ok && !points.transaction.empty())
        ok = Store()
                 .CreditTransaction(player, "points:" + points.transaction, 0, points.points, now)
                 .has_value();
    if (ok && points.points > 0) ok = Economy().AwardLevels(Store(), player, now).has_value();
    if (!ok || !Store().Commit()) {
        Store().Rollback();
        return EventError("server", "UPDATE_FAILED");
    }
    auto row = Store().FindPlayer(player);
    return Script({{"NewNumberOfCoins", row ? row->coins : 0}});
}

// ---------------------------------------------------------------------------------------------
// Linking and the version checks

BackendReply BackendService::FacebookAccountExists(const Json& request) {
    // The caller proves the identity it asks about with that identity's signed access token.
    std::string socialId;
    if (!VerifySocialToken(StringOf(request, "accessToken"), socialId))
        return EventError("accessToken", "INVALID");
    std::string asked = StringOf(request, "fbUserID");
    if (asked != socialId) return EventError("fbUserID", "NOT_YOURS");
    Json reply = {{"exists", false}, {"fbUserID", socialId}, {"existingID", ""}, {"displayName", ""}};
    if (auto existing = Store().PlayerBySocialId(socialId)) {
        auto row = Store().FindPlayer(*existing);
        reply["exists"] = true;
        reply["existingID"] = *existing;
        reply["displayName"] = row ? row->displayName : std::string();
    }
    return Script(std::move(reply));
}

BackendReply BackendService::Transfer(const std::string& player, const Json& request) {
    // Only into the caller's own account, only from a device account whose credential the caller
    // holds, and only once per device account.
    std::string from = StringOf(request, "fromUserId");
    if (StringOf(request, "toUserId") != player) return EventError("toUserId", "INVALID");
    std::string deviceId = StringOf(request, "deviceId");
    std::string secret = StringOf(request, "deviceSecret");
    if (from.empty() || from == player || deviceId.size() > 64 || secret.size() != 64 || !IsHex(secret))
        return EventError("fromUserId", "INVALID");
    bool known = false;
    auto owner = Store().DevicePlayer(deviceId, Sha256Hex(secret), known);
    if (!owner || *owner != from) return EventError("fromUserId", "NOT_YOURS");
    auto fromRow = Store().FindPlayer(from);
    if (!fromRow || !fromRow->socialId.empty()) return EventError("fromUserId", "NOT_A_DEVICE_ACCOUNT");
    if (!Store().Begin()) return EventError("server", "UNAVAILABLE");
    // The device player's coins are read and then moved: both rows are held until the commit.
    auto moved =
        Store().LockPlayers({from, player}) ? Store().TransferOnce(from, player, Now()) : std::nullopt;
    if (!moved || !Store().Commit()) {
        Store().Rollback();
        return EventError("server", "UPDATE_FAILED");
    }
    return Script({{"transferred", *moved}});
}

BackendReply BackendService::BonusSettings(const std::string& player, const Json& request) {
    const std::string bonusId = StringOf(request, "bonusId");
    auto found = settings_.bonusSettings.find(bonusId);
    if (found == settings_.bonusSettings.end()) return EventError("bonusId", "UNKNOWN");
    if (BonusPrizeAwards::IsPrizeTable(*found)) {
        const int64_t occurrence = IntOf(request, "bonusOccurrence").value_or(0);
        if (!Transaction(
                [&] { return BonusPrizeAwards::Issue(Store(), player, bonusId, occurrence).has_value(); }))
            return EventError("server", "UNAVAILABLE");
    }
    return Script({{"settings", *found}});
}

BackendReply BackendService::MiniGameSettings(const Json& request) const {
    // The client names its version of each game as "<game with a lower-case first letter>SettingsVersion".
    Json games = Json::object();
    for (const auto& [game, settings] : settings_.miniGameSettings.items()) {
        std::string versionKey = game + "SettingsVersion";
        if (!versionKey.empty())
            versionKey[0] = char(std::tolower(static_cast<unsigned char>(versionKey[0])));
        const int64_t held = IntOf(request, versionKey.c_str()).value_or(0);
        if (settings.value("settingsVersion", int64_t(0)) > held) games[game] = settings;
    }
    return Script({{"miniGameSettings", games}});
}

// All items, or only the variants of the item named by "clothesId"; the groups come along when
// they are newer than the client's.
BackendReply BackendService::AmoebaClothesInfo(const Json& request) const {
    const Json& catalogue = settings_.amoebaClothes;
    const Json items = catalogue.value("clothes", Json::array());
    Json reply = Json::object();
    const std::string clothesId = StringOf(request, "clothesId");
    if (clothesId.empty()) {
        reply["clothes"] = items;
    } else {
        for (const Json& item : items) {
            if (!item.is_object() || item.value("clothesId", std::string()) != clothesId) continue;
            if (auto variants = item.find("variants"); variants != item.end()) reply["variants"] = *variants;
            break;
        }
    }
    if (auto groups = catalogue.find("clothesGroups"); groups != catalogue.end()) {
        const int64_t held = IntOf(request, "currentClothesGroupsVersion").value_or(0);
        if (IntOf(*groups, "clothesGroupsVersion").value_or(0) > held) reply["clothesGroups"] = *groups;
    }
    return Script(reply);
}

BackendReply BackendService::CheckVersion(const Json& request, const char* versionKey,
                                          const VersionCheck& check, const char* replyKey,
                                          const char* allowedKey) {
    int64_t version = IntOf(request, versionKey).value_or(0);
    bool allowed = version >= check.minimumVersion;
    return Script({{replyKey,
                    {{allowedKey, allowed},
                     {"newVersion", !allowed},
                     {"errorDescription", allowed ? std::string() : check.errorDescription}}}});
}

// ---------------------------------------------------------------------------------------------
// The inbox and live messages

std::optional<int64_t> BackendService::SendMessage(const std::string& player, const std::string& from,
                                                   const std::string& subject, const std::string& body,
                                                   bool live, std::string& error) {
    Lease lease(*this);
    if (!Store().FindPlayer(player)) {
        error = "There is no player " + player;
        return std::nullopt;
    }
    MessageRow message;
    message.from = CleanText(from, settings_.limits.maxDisplayNameCodePoints * 4);
    message.subject = CleanText(subject, settings_.limits.maxMessageBytes);
    message.body = CleanText(body, settings_.limits.maxMessageBytes);
    message.sent = Now();
    if (!Store().Begin()) {
        error = "The store is not available";
        return std::nullopt;
    }
    std::optional<int64_t> id;
    if (live) {
        Json data = {{"title", message.subject},
                     {"body", message.body},
                     {"from", message.from},
                     {"date", UtcText(message.sent)}};
        id = Store().AddLiveMessage(player, data.dump(), message.sent);
    } else {
        id = Store().AddMessage(player, message);
    }
    if (!id || !Store().Commit()) {
        error = "The message could not be stored: " + Store().lastError();
        Store().Rollback();
        return std::nullopt;
    }
    if (live) {
        std::lock_guard lock(liveMutex_);
        liveCheckNow_ = true;
    }
    liveWake_.notify_all();
    return id;
}

BackendReply BackendService::UnreadMessages(const std::string& player) {
    auto messages = Store().UnreadMessages(player);
    if (!messages) return EventError("server", "UNAVAILABLE");
    Json list = Json::array();
    for (const MessageRow& message : *messages)
        list.push_back({{"messageid", message.id},
                        {"read", false},
                        {"from", message.from},
                        {"subject", message.subject},
                        {"body", message.body},
                        {"icon", message.icon},
                        {"date", UtcText(message.sent)}});
    return Script({{"unreadMessages", std::move(list)}});
}

BackendReply BackendService::MarkMessagesRead(const std::string& player, const Json& request) {
    std::string ids = StringOf(request, "messages");
    if (ids.size() > settings_.limits.maxTextBytes) return EventError("messages", "INVALID");
    std::vector<int64_t> parsed;
    std::stringstream stream(ids);
    std::string part;
    while (std::getline(stream, part, ',')) {
        if (part.empty() || part.size() > 18 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return EventError("messages", "INVALID");
        parsed.push_back(std::stoll(part));
    }
    for (int64_t id : parsed)
        if (!Store().MarkMessageRead(player, id)) return EventError("server", "UPDATE_FAILED");
    return Script();
}

namespace {

BackendReply LiveReply(Json messages) {
    BackendReply reply;
    reply.body = {{"messages", std::move(messages)}};
    return reply;
}

// The taken messages as the poll answers them; damaged ones are left out.
Json LiveList(const std::vector<LiveMessageRow>& taken) {
    Json list = Json::array();
    for (const LiveMessageRow& message : taken) {
        Json data = Json::parse(message.data, nullptr, false);
        if (data.is_discarded() || !data.is_object()) continue;
        list.push_back({{"id", std::to_string(message.id)}, {"data", std::move(data)}});
    }
    return list;
}

}  // namespace

void BackendService::StartLivePoll(const std::string& bearer, const std::string& body,
                                   std::function<void(BackendReply)> done, const void* owner) {
    Json request;
    if (auto refused = ParseRequest(settings_.limits, body, request)) return done(std::move(*refused));
    int wait = static_cast<int>(
        std::clamp<int64_t>(IntOf(request, "waitSeconds").value_or(0), 0, settings_.limits.livePollSeconds));
    // The ids of the messages the game has received: only these leave the store.
    std::vector<int64_t> acknowledged;
    if (request.contains("acknowledged")) {
        const Json& ids = request["acknowledged"];
        if (!ids.is_array() || ids.size() > kMaxAcknowledged)
            return done(Error(400, "acknowledged", "INVALID"));
        for (const Json& id : ids) {
            if (!id.is_number_integer() || id.get<int64_t>() < 1)
                return done(Error(400, "acknowledged", "INVALID"));
            acknowledged.push_back(id.get<int64_t>());
        }
    }
    std::optional<std::string> player;
    std::optional<Json> list;
    BackendReply refused = InStore([&] {
        BackendReply denied;
        player = AdmittedPlayer(bearer, denied);
        if (!player) return denied;
        if (!acknowledged.empty() && !Store().AcknowledgeLiveMessages(*player, acknowledged))
            return Error(500, "server", "The live messages could not be acknowledged");
        auto taken = Store().LiveMessages(*player);
        if (!taken) return Error(500, "server", "The live messages could not be read");
        list = LiveList(*taken);
        return BackendReply();
    });
    if (!list) return done(std::move(refused));

    // One poll per session: this one ends the session's older one, which answers empty.
    std::string session = Sha256Hex(bearer);
    std::optional<LiveWaiter> older;
    uint64_t poll = 0;
    {
        std::lock_guard lock(liveMutex_);
        if (auto found = livePolls_.find(session); found != livePolls_.end()) {
            if (auto waiter = liveWaiters_.find(found->second); waiter != liveWaiters_.end()) {
                older = std::move(waiter->second);
                liveWaiters_.erase(waiter);
            }
            livePolls_.erase(found);
        }
        if (list->empty() && wait > 0) {
            poll = nextPoll_++;
            livePolls_[session] = poll;
            liveWaiters_[poll] = {*player, session,
                                  std::chrono::steady_clock::now() + std::chrono::seconds(wait),
                                  std::move(done), owner};
            if (!liveThread_.joinable()) liveThread_ = std::thread([this] { RunLiveWaiters(); });
        }
    }
    if (older) older->done(LiveReply(Json::array()));
    if (poll == 0) done(LiveReply(std::move(*list)));
}

void BackendService::EndLivePolls(const void* owner) {
    std::vector<LiveWaiter> ended;
    {
        std::lock_guard lock(liveMutex_);
        for (auto at = liveWaiters_.begin(); at != liveWaiters_.end();) {
            if (owner && at->second.owner != owner) {
                ++at;
                continue;
            }
            livePolls_.erase(at->second.session);
            ended.push_back(std::move(at->second));
            at = liveWaiters_.erase(at);
        }
    }
    for (LiveWaiter& waiter : ended) waiter.done(LiveReply(Json::array()));
}

void BackendService::RunLiveWaiters() {
    // One thread for every waiting poll: it ends the polls whose wait is over and, a few times a
    // second or when this process left a live message, asks the store which waiting players have
    // messages (left by any process) and hands them to their polls.
    const auto interval = std::chrono::milliseconds(settings_.limits.livePollCheckMillis);
    std::unique_lock lock(liveMutex_);
    while (!liveStopping_) {
        liveWake_.wait_for(lock, interval, [&] { return liveStopping_ || liveCheckNow_; });
        if (liveStopping_) break;
        liveCheckNow_ = false;
        auto now = std::chrono::steady_clock::now();
        std::vector<LiveWaiter> ended;
        std::set<std::string> waiting;
        for (auto at = liveWaiters_.begin(); at != liveWaiters_.end();) {
            if (at->second.deadline > now) {
                waiting.insert(at->second.player);
                ++at;
                continue;
            }
            livePolls_.erase(at->second.session);
            ended.push_back(std::move(at->second));
            at = liveWaiters_.erase(at);
        }
        lock.unlock();
        for (LiveWaiter& waiter : ended) waiter.done(LiveReply(Json::array()));
        if (!waiting.empty()) {
            std::vector<std::pair<LiveWaiter, Json>> answered;
            InStore([&] {
                auto players = Store().PlayersWithLiveMessages();
                for (const std::string& player : players ? *players : std::vector<std::string>()) {
                    if (!waiting.count(player)) continue;
                    // The player's oldest poll takes the messages; it leaves the waiting list first,
                    // so that nothing else answers it meanwhile.
                    std::optional<std::pair<uint64_t, LiveWaiter>> taker;
                    {
                        std::lock_guard relock(liveMutex_);
                        for (auto at = liveWaiters_.begin(); at != liveWaiters_.end(); ++at)
                            if (at->second.player == player) {
                                taker.emplace(at->first, std::move(at->second));
                                liveWaiters_.erase(at);
                                break;
                            }
                    }
                    if (!taker) continue;
                    auto taken = Store().LiveMessages(player);
                    Json list = taken ? LiveList(*taken) : Json::array();
                    if (!list.empty()) {
                        std::lock_guard relock(liveMutex_);
                        if (auto at = livePolls_.find(taker->second.session);
                            at != livePolls_.end() && at->second == taker->first)
                            livePolls_.erase(at);
                        answered.emplace_back(std::move(taker->second), std::move(list));
                        continue;
                    }
                    // Another process's poll was quicker; this one waits on, unless its session has
                    // a newer poll by now.
                    std::lock_guard relock(liveMutex_);
                    auto at = livePolls_.find(taker->second.session);
                    if (at != livePolls_.end() && at->second == taker->first)
                        liveWaiters_.emplace(taker->first, std::move(taker->second));
                    else
                        answered.emplace_back(std::move(taker->second), Json::array());
                }
                return BackendReply();
            });
            for (auto& [waiter, list] : answered) waiter.done(LiveReply(std::move(list)));
        }
        lock.lock();
    }
}

void BackendService::SeenOnline(const std::string& player, int64_t stored) {
    // The time the database held when the session was read, whichever process stored it: a
    // player's requests need not all come to this one. On SQLite a time still waiting for its
    // commit reads as the older one, and a request in that moment stores it again.
    const int64_t now = Now();
    if (stored > 0 && now - stored < kSeenWriteSeconds && now >= stored) return;
    // On SQLite a write of its own would take a commit of its own; there it joins the others.
    if (writer_)
        WriteSoon([this, player, now] { return Store().SetLastSeen(player, now); });
    else
        Store().SetLastSeen(player, now);
}

bool BackendService::IsOnline(const PlayerRow& player) const {
    return player.lastSeen > 0 && Now() - player.lastSeen <= settings_.limits.onlineSeconds;
}

// ---------------------------------------------------------------------------------------------
// Friends and their amoebas

std::set<std::string> BackendService::FriendSocialIds(const std::string& socialId) const {
    auto found = settings_.socialFriends.find(socialId);
    return found == settings_.socialFriends.end() ? std::set<std::string>() : found->second;
}

bool BackendService::AreFriends(const std::string& player, const std::string& other) {
    auto me = Store().FindPlayer(player);
    auto them = Store().FindPlayer(other);
    if (!me || !them || me->socialId.empty() || them->socialId.empty()) return false;
    return FriendSocialIds(me->socialId).count(them->socialId) > 0;
}

BackendReply BackendService::Leaderboard(const std::string& player, const std::string& path,
                                         const Json& request) {
    std::optional<std::set<std::string>> among;
    if (request.value("social", false)) {
        // The player's friends, the player among them.
        auto me = Store().FindPlayer(player);
        if (!me) return EventError("server", "UNAVAILABLE");
        // A player without a social account is alone among friends; only the rows ask whether
        // that is an error.
        if (me->socialId.empty() && path == "/v1/leaderboard/data" &&
            !request.value("dontErrorOnNotSocial", false))
            return EventError("social", "NOT_SOCIAL");
        among = std::set<std::string>{player};
        if (!me->socialId.empty())
            for (const std::string& socialId : FriendSocialIds(me->socialId))
                if (auto id = Store().PlayerBySocialId(socialId)) among->insert(*id);
    }
    if (path == "/v1/leaderboard/data") return LeaderboardService::Data(Store(), player, request, among);
    return LeaderboardService::Entries(Store(), player, request, among);
}

BackendReply BackendService::Friends(const std::string& player) {
    auto me = Store().FindPlayer(player);
    if (!me) return EventError("server", "UNAVAILABLE");
    Json list = Json::array();
    if (!me->socialId.empty())
        for (const std::string& socialId : FriendSocialIds(me->socialId)) {
            auto id = Store().PlayerBySocialId(socialId);
            if (!id) continue;  // not playing
            auto row = Store().FindPlayer(*id);
            if (!row) continue;
            Json entry = {{"id", row->id}, {"displayName", row->displayName}, {"online", IsOnline(*row)}};
            if (Json badge = Economy().LatestBadge(Store(), row->id); !badge.is_null())
                entry["badge"] = badge;
            list.push_back(std::move(entry));
        }
    return Script({{"friends", std::move(list)}});
}

BackendReply BackendService::FriendAmoebaInfo(const std::string& player, const Json& request) {
    std::string target = StringOf(request, "targetPlayerId");
    if (target != player && !AreFriends(player, target)) return EventError("targetPlayerId", "NOT_A_FRIEND");
    auto groups = Store().Records(target, "groups");
    auto amoebas = Store().Records(target, "amoebas");
    if (!groups || !amoebas) return EventError("server", "UNAVAILABLE");
    // Each amoeba's group, from the groups' member lists.
    std::map<std::string, std::string> groupOf;
    for (const StoredRecord& record : *groups) {
        if (record.file != "group") continue;
        Json data = Json::parse(record.data, nullptr, false);
        if (!data.is_object() || !data.contains("amoebaGUIDs") || !data["amoebaGUIDs"].is_array()) continue;
        for (const Json& member : data["amoebaGUIDs"])
            if (member.is_string()) groupOf.emplace(member.get<std::string>(), record.guid);
    }
    std::map<std::string, std::map<std::string, Json>> files;  // amoeba -> file -> cloud copy
    for (const StoredRecord& record : *amoebas) {
        if (record.file != "traits" && record.file != "genetics" && record.file != "amoebasnapshots")
            continue;
        Json data = Json::parse(record.data, nullptr, false);
        if (data.is_object()) files[record.guid][record.file] = std::move(data);
    }
    // Today's credited visits: whether this player babysat the friend today, and how many visits
    // the friend's amoebas had.
    const int64_t day = EconomyService::Day(Now());
    const int64_t receivedToday = Store().BabysitsReceived(target, day).value_or(0);
    const int64_t givenToday = Store().BabysitVisited(player, target, day).value_or(false) ? 1 : 0;
    Json list = Json::array();
    for (auto& [guid, byFile] : files) {
        auto group = groupOf.find(guid);
        auto traits = byFile.find("traits");
        if (group == groupOf.end() || traits == byFile.end()) continue;  // not in an enclosure
        Json item = {{"amoebaGUID", guid},
                     {"groupGUID", group->second},
                     {"name", StringOf(traits->second, "name")},
                     {"dateOfBirth", StringOf(traits->second, "dateOfBirth")},
                     {"giverAwardedBabysit", givenToday},
                     {"receiverAwardedBabysit", receivedToday}};
        if (auto genetics = byFile.find("genetics"); genetics != byFile.end()) {
            const Json& color =
                genetics->second.contains("bodyColor") ? genetics->second["bodyColor"] : Json();
            if (color.is_object() && color.value("x", Json()).is_number() &&
                color.value("y", Json()).is_number() && color.value("z", Json()).is_number())
                item["bodyColor"] = {color["x"], color["y"], color["z"]};
        }
        if (auto snapshots = byFile.find("amoebasnapshots"); snapshots != byFile.end()) {
            std::string newestDate, newestId;
            const Json& snapshotList =
                snapshots->second.contains("snapshots") ? snapshots->second["snapshots"] : Json();
            if (snapshotList.is_array())
                for (const Json& snapshot : snapshotList) {
                    std::string id = StringOf(snapshot, "uploadId");
                    std::string date = StringOf(snapshot, "snapshotDate");
                    if (!id.empty() && (newestId.empty() || date >= newestDate)) {
                        newestId = id;
                        newestDate = date;
                    }
                }
            if (!newestId.empty()) item["snapshotUploadId"] = newestId;
        }
        if (auto last = Store().LastUpload(target, "amoebas", guid); last && *last > 0)
            item["lastActiveTime"] = UtcText(*last);
        list.push_back(std::move(item));
    }
    // The groups' order: as they come in the friend's records.
    std::map<std::string, size_t> groupRank;
    for (const StoredRecord& record : *groups) groupRank.emplace(record.guid, groupRank.size());
    std::stable_sort(list.begin(), list.end(), [&](const Json& a, const Json& b) {
        return groupRank[a["groupGUID"].get<std::string>()] < groupRank[b["groupGUID"].get<std::string>()];
    });
    return Script({{"info-success",
                    {{"amoebaInfo", std::move(list)},
                     {"currentPlayerBabysitInfo",
                      {{"maxGivingBabysits", settings_.maxGivingBabysits},
                       {"maxReceivingBabysits", settings_.maxReceivingBabysits}}}}}});
}

BackendReply BackendService::FriendAmoebaDownload(const std::string& player, const Json& request) {
    std::string target = StringOf(request, "targetPlayerId");
    std::string amoeba = StringOf(request, "amoebaGUID");
    if (!IsGuidText(amoeba)) return EventError("amoebaGUID", "INVALID");
    if (target == player || !AreFriends(player, target)) return EventError("targetPlayerId", "NOT_A_FRIEND");
    // An amoeba the caller keeps too is the caller's own: a download would replace it.
    auto own = Store().Records(player, "amoebas", amoeba);
    if (!own) return EventError("server", "UNAVAILABLE");
    if (!own->empty()) return EventError("amoebaGUID", "YOURS");
    auto records = Store().Records(target, "amoebas", amoeba);
    if (!records) return EventError("server", "UNAVAILABLE");
    if (records->empty()) return EventError("amoebaGUID", "NOT_FOUND");
    Json entry = {{"guid", amoeba}, {"data", Json::object()}};
    for (const StoredRecord& record : *records) {
        Json data = Json::parse(record.data, nullptr, false);
        if (!data.is_discarded()) entry["data"][record.file] = std::move(data);
    }
    return Script({{"download-success", {{"amoebas", Json::array({std::move(entry)})}}}});
}

// ---------------------------------------------------------------------------------------------
// Uploaded pictures

std::optional<std::pair<int, int>> BackendService::PictureSize(const std::string& contentType,
                                                               const std::string& bytes) {
    auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    if (contentType == "image/png") {
        static const char signature[] = "\x89PNG\r\n\x1a\n";
        if (bytes.size() < 24 || bytes.compare(0, 8, signature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
            return std::nullopt;
        auto big = [&](size_t i) {
            return (byte(i) << 24) | (byte(i + 1) << 16) | (byte(i + 2) << 8) | byte(i + 3);
        };
        return std::make_pair(static_cast<int>(big(16)), static_cast<int>(big(20)));
    }
    if (contentType == "image/jpeg") {
        if (bytes.size() < 4 || byte(0) != 0xff || byte(1) != 0xd8) return std::nullopt;
        size_t at = 2;
        while (at + 9 < bytes.size()) {
            if (byte(at) != 0xff) return std::nullopt;
            unsigned marker = byte(at + 1);
            size_t length = (byte(at + 2) << 8) | byte(at + 3);
            // The frame headers (baseline, extended, progressive, lossless) carry the size.
            if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc)
                return std::make_pair(static_cast<int>((byte(at + 7) << 8) | byte(at + 8)),
                                      static_cast<int>((byte(at + 5) << 8) | byte(at + 6)));
            if (length < 2) return std::nullopt;
            at += 2 + length;
        }
    }
    return std::nullopt;
}

std::optional<BackendService::UploadForm> BackendService::ParseUploadForm(const std::string& contentType,
                                                                          const std::string& body) {
    auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string type = lower(contentType);
    if (type.rfind("multipart/form-data", 0) != 0) return std::nullopt;
    size_t at = type.find("boundary=");
    if (at == std::string::npos) return std::nullopt;
    std::string boundary = contentType.substr(at + 9);
    if (size_t end = boundary.find(';'); end != std::string::npos) boundary.resize(end);
    if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"')
        boundary = boundary.substr(1, boundary.size() - 2);
    if (boundary.empty() || boundary.size() > 70) return std::nullopt;
    const std::string delimiter = "--" + boundary;
    // The value of a header parameter (name="file"); none when absent.
    auto parameter = [](const std::string& header, const std::string& key) -> std::optional<std::string> {
        size_t from = 0;
        while ((from = header.find(key + "=\"", from)) != std::string::npos) {
            if (from == 0 || header[from - 1] == ' ' || header[from - 1] == ';') {
                size_t begin = from + key.size() + 2, end = header.find('"', begin);
                if (end == std::string::npos) return std::nullopt;
                return header.substr(begin, end - begin);
            }
            from += key.size();
        }
        return std::nullopt;
    };
    size_t part = body.find(delimiter);
    while (part != std::string::npos) {
        size_t headersBegin = part + delimiter.size();
        if (body.compare(headersBegin, 2, "--") == 0) break;  // the closing delimiter
        if (body.compare(headersBegin, 2, "\r\n") != 0) return std::nullopt;
        headersBegin += 2;
        size_t headersEnd = body.find("\r\n\r\n", headersBegin);
        if (headersEnd == std::string::npos) return std::nullopt;
        size_t next = body.find("\r\n" + delimiter, headersEnd + 4);
        if (next == std::string::npos) return std::nullopt;
        UploadForm form;
        std::optional<std::string> name;
        size_t line = headersBegin;
        while (line < headersEnd) {
            size_t lineEnd = body.find("\r\n", line);
            if (lineEnd == std::string::npos || lineEnd > headersEnd) lineEnd = headersEnd;
            std::string header = body.substr(line, lineEnd - line);
            std::string key = lower(header.substr(0, header.find(':')));
            std::string value =
                header.find(':') == std::string::npos ? "" : header.substr(header.find(':') + 1);
            while (!value.empty() && value.front() == ' ') value.erase(0, 1);
            if (key == "content-disposition") {
                name = parameter(value, "name");
                form.fileName = parameter(value, "filename").value_or("");
            } else if (key == "content-type") {
                form.contentType = lower(value);
            }
            line = lineEnd + 2;
        }
        if (name && *name == "file") {
            form.bytes = body.substr(headersEnd + 4, next - (headersEnd + 4));
            return form;
        }
        part = next + 2;
    }
    return std::nullopt;
}

BackendReply BackendService::HandleUpload(const std::string& bearer, const std::string& contentType,
                                          const std::string& body) {
    const BackendLimits& limits = settings_.limits;
    // A bare picture as the body, or a form whose field "file" holds it with its name.
    std::string type = contentType;
    const std::string* bytes = &body;
    std::optional<UploadForm> form;
    if (contentType.rfind("multipart/", 0) == 0) {
        if (body.size() > limits.maxUploadBytes + maxUploadFormOverhead)
            return Error(413, "upload", "The picture is larger than 4 MB");
        form = ParseUploadForm(contentType, body);
        if (!form) return Error(400, "upload", "The form has no field \"file\"");
        type = form->contentType;
        bytes = &form->bytes;
    }
    if (bytes->size() > limits.maxUploadBytes) return Error(413, "upload", "The picture is larger than 4 MB");
    auto size = PictureSize(type, *bytes);
    if (!size) return Error(400, "upload", "Only PNG and JPEG pictures are taken");
    if (size->first < 1 || size->second < 1 || size->first > limits.maxUploadPixels ||
        size->second > limits.maxUploadPixels)
        return Error(400, "upload", "The picture's size is out of range");
    Lease lease(*this);
    BackendReply refused;
    auto player = AdmittedPlayer(bearer, refused);
    if (!player) return refused;
    std::string id = RandomHex(16);
    const int64_t now = Now();
    if (!Store().Begin()) return Error(500, "upload", "The picture could not be stored");
    bool stored = Store().AddUpload(id, *player, type, ToHex(*bytes), now);
    // A posted form learns of its stored file through the player's live messages.
    if (stored && form) {
        const std::string name = CleanText(form->fileName, maxUploadFileNameCodePoints);
        Json data = {{"type", "uploadComplete"},
                     {"uploadId", id},
                     {"uploadData", {{"fileName", id}, {"origFileName", name}}}};
        stored = Store().AddLiveMessage(*player, data.dump(), now).has_value();
    }
    if (!stored || !Store().Commit()) {
        Store().Rollback();
        return Error(500, "upload", "The picture could not be stored");
    }
    if (form) {
        {
            std::lock_guard lock(liveMutex_);
            liveCheckNow_ = true;
        }
        liveWake_.notify_all();
    }
    BackendReply reply;
    reply.body = {{"uploadId", id}};
    return reply;
}

BackendReply BackendService::UploadUrl(const std::string& player, const Json& request) {
    std::string id = StringOf(request, "uploadId");
    if (id.size() != 32 || !IsHex(id)) return EventError("uploadId", "INVALID");
    auto upload = Store().FindUpload(id);
    // Someone else's picture is as unknown as a missing one.
    if (!upload || (upload->player != player && !AreFriends(player, upload->player)))
        return EventError("uploadId", "NOT_FOUND");
    std::string expires = std::to_string(Now() + settings_.limits.fileAddressSeconds);
    std::string signature = HmacSha256Hex(fileSigningKey_, id + "." + expires);
    return Script({{"url", "/v1/files/" + id + "?expires=" + expires + "&sig=" + signature}});
}

BackendReply BackendService::DeleteAmoebaSnapshots(const std::string& player, const Json& request) {
    if (!IsGuidText(StringOf(request, "amoebaGuid"))) return EventError("amoebaGuid", "INVALID");
    const std::string listed = StringOf(request, "snapshotUploadIDs");
    if (listed.size() > settings_.limits.maxTextBytes) return EventError("snapshotUploadIDs", "INVALID");
    std::vector<std::string> ids;
    for (size_t start = 0; start <= listed.size();) {
        size_t comma = listed.find(',', start);
        if (comma == std::string::npos) comma = listed.size();
        std::string id = listed.substr(start, comma - start);
        start = comma + 1;
        if (id.empty()) continue;
        if (id.size() != 32 || !IsHex(id)) return EventError("snapshotUploadIDs", "INVALID");
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    std::string deleted;
    for (const std::string& id : ids) {
        // An id the store could not delete now is left out, so the game asks again later.
        std::optional<bool> gone = Store().DeletePlayerUpload(id, player);
        if (!gone || !*gone) continue;
        if (!deleted.empty()) deleted += ",";
        deleted += id;
    }
    return Script({{"deletedSnapshots", deleted}});
}

bool BackendService::ServeFile(const std::string& uploadId, const std::string& expires,
                               const std::string& signature, std::string& contentType, std::string& bytes) {
    if (uploadId.size() != 32 || !IsHex(uploadId) || expires.size() > 20 ||
        !ConstantTimeEquals(HmacSha256Hex(fileSigningKey_, uploadId + "." + expires), signature))
        return false;
    try {
        if (std::stoll(expires) < Now()) return false;
    } catch (...) {
        return false;
    }
    Lease lease(*this);
    auto upload = Store().FindUpload(uploadId);
    if (!upload) return false;
    bool ok = false;
    bytes = FromHex(upload->bytesHex, &ok);
    contentType = upload->contentType;
    return ok;
}

}  // namespace backend
