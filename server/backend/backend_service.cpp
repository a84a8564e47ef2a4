// The service's core: its store connections, a request's way from its path to its handler, and the
// text checks every handler uses.

#include "backend/backend_service.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <iostream>
#include <thread>

#include "backend/advertising_service.h"
#include "backend/backend_service_parts.h"
#include "backend/crypto.h"
#include "backend/event_reply.h"
#include "backend/gif_share_service.h"
#include "backend/leaderboard_service.h"

namespace backend {

using namespace service_parts;

// The limit counts code points, not bytes, so the result can hold up to four bytes for each one
// counted. A replaced byte counts as one too, and it grows from one byte to three, so the result
// can be longer than the input.
std::string BackendService::CleanText(const std::string& text, size_t maxCodePoints) {
    std::string out;
    size_t count = 0;
    size_t i = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    while (i < text.size() && count < maxCodePoints) {
        unsigned char c = bytes[i];
        // The lead byte's high bits give the sequence length: 0x41 gives 1, 0xc3 gives 2, 0xe2
        // gives 3, 0xf0 gives 4. A stray continuation byte such as 0x82 gives 0 and is invalid.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        // This bound is checked before the loop reads continuation bytes, so a sequence cut off at
        // the end of the text is refused without reading past it.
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
            // The table is indexed by length. The bytes c0 80 decode to 0, below the two-byte
            // minimum of 0x80, so they are refused although their bit patterns fit.
            if (code < kMinimum[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff)
                valid = false;
        }
        if (valid) {
            out.append(text, i, length);
            i += length;
        } else {
            // Only the offending byte is skipped, so decoding can pick up again at the very next
            // one. A text ending in the cut-off pair e2 82 yields two replacement characters, one
            // for each byte.
            out += "\xef\xbf\xbd";
            ++i;
        }
        ++count;
    }
    return out;
}

// One pass over the characters, without recursion or parsing. It doesn't check that brackets
// match, so the result means something only as a bound on nesting. {"a":[1,"["]} gives 2, because
// the bracket inside the string is skipped; text without brackets gives 0.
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
    // The pointer is read from stores_ because `store` has been moved from. stores_ owns the
    // connections; idle_ only lists those free to lease.
    idle_.push_back(stores_.back().get());
    StartEconomy();
}

// The signing key is read from settings_, not from the parameter, which has been moved from by
// then. This depends on settings_ being declared before fileSigningKey_ in the class.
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

// Both constructors call this last, since it completes settings_ and then builds the economy from
// it. Whatever the economy should see has to be set before economy_ is made.
void BackendService::StartEconomy() {
    // A mini game's coins: at most what one round of it pays, and that of a number of rounds a day.
    for (const std::string& game : LeaderboardService::CoinReasons()) {
        const int64_t round = LeaderboardService::RoundCoinLimit(game, settings_.miniGameSettings);
        // emplace leaves an existing entry alone, so a ceiling already in the settings wins over
        // the computed one.
        settings_.economy.freeCoinsCeilings.emplace(game, round);
        // The daily amount uses the ceiling in force rather than `round`. With a configured
        // ceiling of 40 and a computed round of 100, a day allows 40 times miniGameRoundsPerDay.
        settings_.economy.dailyFreeCoinsByReason.emplace(
            game, settings_.economy.freeCoinsCeilings[game] * EconomySettings::miniGameRoundsPerDay);
    }
    // Assigning by key below would throw on a JSON array, string or number, so anything but an
    // object is replaced by an empty one.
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
        // The flag is set under the mutex so that a thread about to wait can't check it, miss the
        // change and then sleep through the notification.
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
    // The writing thread is started only by Open on a SQLite file; otherwise it isn't joinable,
    // and join would throw. Joining here, in the destructor's body, keeps writer_ and the queue
    // alive until the thread has ended.
    if (writerThread_.joinable()) writerThread_.join();
}

std::unique_ptr<BackendService> BackendService::Open(const std::string& address, BackendSettings settings,
                                                     std::string& error, int postgresConnections) {
    auto first = SqlDatabase::Open(address, error);
    if (!first) return nullptr;
    // The limit is read here, before `settings` is moved into the service. Zero or a negative
    // argument selects it, and the count for PostgreSQL is then raised to at least 1.
    if (postgresConnections <= 0) postgresConnections = settings.limits.storeConnections;
    int count = first->kind() == "postgresql" ? std::max(1, postgresConnections) : sqliteConnections;
    std::vector<std::unique_ptr<BackendStore>> stores;
    stores.push_back(std::make_unique<BackendStore>(std::move(first)));
    // The schema is migrated on the first connection before the others are opened, so they start
    // on the migrated database.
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
        // The writer stays out of `stores`, so no lease can ever hand it to a request.
        writer = std::make_unique<BackendStore>(std::move(database));
    }
    auto service = std::make_unique<BackendService>(std::move(stores), std::move(settings));
    if (writer) {
        // writer_ is set before its thread starts. The thread keeps a plain pointer, which stays
        // valid when the unique_ptr is returned, because the service itself doesn't move.
        service->writer_ = std::move(writer);
        service->writerThread_ = std::thread([raw = service.get()] { raw->RunWriter(); });
    }
    return service;
}

// The thread's current store and lease are saved before Take replaces them, so leases can nest on
// one thread. A nested lease takes a connection of its own and gives the outer one back its place
// when it ends.
BackendService::Lease::Lease(BackendService& owner, bool lending)
    : service(owner), previous(current_), previousLease(lease_), lends(lending) {
    Take();
    lease_ = this;
}

// Blocks until a connection is idle. Call it only while this lease holds none, since the pointer
// it overwrites would never return to the pool.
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
    // A lease that ends while its connection is lent has nothing to give back.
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
    // Needs a live Lease on the calling thread; without one current_ is null.
    return *current_;
}

int64_t BackendService::Now() const {
    if (settings_.clock) return settings_.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

BackendReply BackendService::Handle(const std::string& path, const std::string& bearerToken,
                                    const std::string& body, const std::string& clientAddress) {
    // The caller's thread is blocked here until the poll is answered, which can take its whole
    // waiting time.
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
    // Parsing comes before InStore, so a refused body never takes a connection from the pool.
    if (auto refused = ParseRequest(settings_.limits, body, request)) return *refused;
    if (path == "/v1/live") return Error(400, "request", "A live poll waits apart");
    return InStore([&] { return Route(path, bearerToken, request, clientAddress); });
}

BackendReply BackendService::InStore(const std::function<BackendReply()>& work) {
    // The lease is declared outside the try block so that it still holds in the handler, where the
    // rollback needs it.
    Lease lease(*this, true);
    try {
        return work();
    } catch (const std::exception& e) {
        // Ends a transaction the exception may have left open, before the connection goes back to
        // the pool for another request. If the connection was lent, Store() first takes one again.
        Store().Rollback();
        return Error(500, "server", std::string("The request failed: ") + e.what());
    }
}

BackendReply BackendService::Route(const std::string& path, const std::string& bearerToken,
                                   const Json& request, const std::string& clientAddress) {
    if (path == "/v1/auth/device") return DeviceAuth(request);
    if (path == "/v1/auth/social") return SocialAuth(request, bearerToken);
    if (path == "/v1/auth/register") return Register(request);
    if (path == "/v1/auth/login") return UserNameLogin(request, clientAddress);
    if (path == "/v1/auth/logout") return Logout(bearerToken);
    // Unknown paths get their 404 before the session is looked at. A new path for players must be
    // added both to this list and as a branch below.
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
    // Only /v1/event should get this far; a path listed above without its own branch would also be
    // handled as an event.
    return Event(*player, request);
}

}  // namespace backend
