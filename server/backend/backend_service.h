#pragma once
// The game backend's handlers: logins (device, signed social identity, user name), push
// registration and the named events, each a JSON request answered with a JSON reply. The same
// object serves the game in-process and the HTTP server; calls may come from several threads and
// take a connection of the store's pool each.
//
// Requests (POST, JSON bodies; every one but the logins carries "Authorization: Bearer <token>"):
//   /v1/auth/device    {"deviceId", "deviceSecret", "displayName", "scriptData"}
//   /v1/auth/social    {"accessToken", "doNotLinkToCurrentPlayer", "switchIfPossible", "scriptData"}
//   /v1/auth/register  {"userName", "password", "displayName"}
//   /v1/auth/login     {"userName", "password"}; after too many wrong passwords of the account or
//                      the address in a minute: 429 "too many attempts, retry in N s"
//   /v1/auth/logout    {}: ends the request's session
//   /v1/push           {"deviceOS", "pushId"}
//   /v1/event          {"eventKey", attributes..., "requestId" (durable requests)}
//   /v1/uploads        a PNG or JPEG picture, at most 4 MB and 4096 pixels a side: {"uploadId"};
//                      the body is the picture (its Content-Type), or a multipart form whose field
//                      "file" holds it with its file name, and then the player's live messages get
//                      {"type": "uploadComplete", "uploadId", "uploadData": {"fileName",
//                      "origFileName" (the posted name)}}
//   /v1/uploads/address {}: {"scriptData": {"url"}}, the path to post a file to
//   /v1/uploads/url    {"uploadId"}: {"scriptData": {"url"}}, a path of GET /v1/files/<id> signed
//                      and valid for an hour; for the uploader and the uploader's friends only
//   /v1/virtualgoods   {"tags"}: the store's virtual goods (purchase_service.h)
//   /v1/account        {}: the player's account details and coins (purchase_service.h)
//   /v1/live           {"waitSeconds", "acknowledged"}: the live messages waiting for the player,
//                      held open until one comes or the wait ends: {"messages": [{"id", "data"}]}.
//                      A message waits until a poll acknowledges its id (at most 100 a poll), so
//                      one whose answer never reached the game comes again. One poll per session:
//                      a newer poll of the session ends the older one empty.
// A login answers {"authToken", "userId", "displayName", "newPlayer", "scriptData"}; an event
// {"scriptData": {...}} or {"error": {...}}. The player of a request is always the session's.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/backend_store.h"
#include "backend/economy_service.h"
#include "backend/purchase_service.h"
#include "backend/redeem_service.h"
#include "backend/store_validation_service.h"

namespace backend {

struct BackendReply {
    int status = 200;
    nlohmann::json body = nlohmann::json::object();
    int retryAfterSeconds = 0;  // with a refusal that passes with time
    // A request with work that must hold no store connection (a password hash) answers first with
    // the rest of its work: `next`, to run off the store's threads when `nextHashes`, else on them
    // (it takes its own store connection). Its reply is the request's, or again has a `next`.
    std::function<BackendReply()> next;
    bool nextHashes = false;
};

// What the backend allows; each one can be set in the settings file's "server" object under its
// name here.
struct BackendLimits {
    size_t maxBodyBytes = 1 << 20;
    size_t maxHeaderBytes = 8 << 10;  // the request line and headers
    int maxDepth = 32;
    size_t maxRecordBytes = 256 << 10;
    size_t maxGroupEntries = 500;
    size_t maxTextBytes = 1024;
    size_t maxDisplayNameCodePoints = 25;
    int pageSize = 100;
    int64_t sessionSeconds = 24 * 3600;
    double requestsPerSecond = 50.0;  // per session, with a burst of `requestBurst`
    double requestBurst = 200.0;
    int livePollSeconds = 15;       // the longest wait of a live poll
    int64_t onlineSeconds = 150;    // a player is online this long after a request
    size_t maxMessageBytes = 4096;  // subject and body of a message
    int maxPagesPerDownload = 10000;
    size_t maxUploadBytes = 4 << 20;
    int maxUploadPixels = 4096;  // a side
    int64_t fileAddressSeconds = 3600;
    // Password logins: at most this many wrong passwords in `loginWindowSeconds`, per account and
    // per client address; past them a login is refused until the window ends.
    int loginFailuresPerAccount = 5;
    int loginFailuresPerAddress = 30;
    int64_t loginWindowSeconds = 60;
    // The HTTP front: connections open at once from one address; seconds a connection may wait
    // for its next request, take to send a whole request once it has begun, and take to read an
    // answer.
    int maxConnectionsPerAddress = 256;
    int idleTimeoutSeconds = 60;
    int readTimeoutSeconds = 10;
    int writeTimeoutSeconds = 10;
    // Threads that wait for network events, threads that compute password hashes, and requests
    // that may wait for a thread of the store or of the hashing before the server answers busy.
    int networkThreads = 4;
    int hashThreads = 2;
    int maxWaitingRequests = 20000;
    // Connections to PostgreSQL per process, each with a thread (SQLite always has 16 that read
    // and one that writes).
    int storeConnections = 16;
    // How often waiting live polls look for messages left by other processes.
    int livePollCheckMillis = 250;
};

// The answers of the version checks, from the settings file's "canLinkWithFacebook" and
// "canDownloadAmoebas" objects: {"minimumVersion": n, "errorDescription": text}.
struct VersionCheck {
    int64_t minimumVersion = 0;
    std::string errorDescription;
};

struct BackendSettings {
    BackendLimits limits;
    // What "GetGeneralSettings" answers; an empty object when unset.
    nlohmann::json generalSettings = nlohmann::json::object();
    // The key that signs test identities (social_identities.json); empty: no social login.
    std::string socialSigningKey;
    // Display names of the test identities by id, for new social players.
    std::map<std::string, std::string> socialNames;
    // The friends of each test identity ("friends" of the identities file), both ways.
    std::map<std::string, std::set<std::string>> socialFriends;
    VersionCheck canLinkWithFacebook;
    VersionCheck canDownloadAmoebas;
    // The daily babysitting allowance, from the settings file's "babysitting" object
    // {"maxGivingBabysits": n, "maxReceivingBabysits": n}.
    int64_t maxGivingBabysits = 0;
    int64_t maxReceivingBabysits = 0;
    // The coins of one credited visit, for the babysitter and for the amoebas' owner ("givingCoins"
    // and "receivingCoins" of the same object).
    int64_t babysitGivingCoins = 50;
    int64_t babysitReceivingCoins = 25;
    // What "GetBonusSettings" answers under "settings", by "bonusId". The daily alien's starts with
    // one visit kind whose awards are the alien ship's own; the settings file's "bonusSettings"
    // object replaces the entries it names.
    nlohmann::json bonusSettings = DefaultBonusSettings();
    // The mini games' tuning, from the settings file's "miniGameSettings" object: by game name
    // ("StupidFish", "VeriVadUveduz", "InsectSquasher", "AlienOrganizer", "Doduvavere") an object
    // of the game's keys with its "settingsVersion". "GetMiniGameSettings" answers a game's object
    // only to a client whose version of it is older. None by default: the games' own defaults hold.
    nlohmann::json miniGameSettings = nlohmann::json::object();
    // The clothes catalogue, from the settings file's "amoebaClothes" object: "clothes" (a list
    // of catalogue items, each with its "clothesId" and its "variants") and "clothesGroups" (an
    // object with its "clothesGroupsVersion"). Empty by default: the store sells no clothes.
    nlohmann::json amoebaClothes = nlohmann::json::object();
    // The key that signs picture addresses; every process behind one load balancer needs the same
    // ("server" object, "fileSigningKey", at least 32 characters). Empty: a key of this process.
    std::string fileSigningKey;
    // Coins, points, levels and badges (economy_service.h names their keys of the settings file).
    EconomySettings economy;
    // What the store sells, from the settings file's "storeCatalogue" (purchase_service.h).
    StoreCatalogue storeCatalogue;
    // The codes players redeem, from the settings file's "redeemCodes" (redeem_service.h).
    RedeemCodes redeemCodes;
    // The stores of the in-store display, from the settings file's "stores"
    // (store_validation_service.h).
    ValidatedStores validatedStores;
    // Where the mails of the backend go, one file each (the parents' passcode change keys): the
    // "server" object's "mailFolder"; empty: no mail can be sent.
    std::string mailFolder;
    // Seconds since the epoch; the system clock when empty.
    std::function<int64_t()> clock;
    // Where refused or capped amounts are reported; the standard log stream when empty.
    std::function<void(const std::string&)> log;

    // Reads "signingKey" and the identities' names from a social_identities.json file.
    bool LoadSocialIdentities(const std::string& path, std::string& error);
    // The file's object is answered to "GetGeneralSettings" without the server-side keys above
    // and the "server" object of limits and the signing key, which are read here.
    bool LoadGeneralSettings(const std::string& path, std::string& error);
    // The settings file's "server" object: limits by their names and "fileSigningKey".
    bool LoadServerSettings(const nlohmann::json& server, std::string& error);
    static nlohmann::json DefaultBonusSettings();
};

class BackendService {
public:
    BackendService(std::unique_ptr<BackendStore> store, BackendSettings settings);
    // Several connections to one database, each serving one request at a time.
    BackendService(std::vector<std::unique_ptr<BackendStore>> stores, BackendSettings settings);

    // Opens and migrates the store at `address` (a SQLite file, or a postgresql:// address) with
    // that many connections.
    static constexpr int sqliteConnections = 16;
    static std::unique_ptr<BackendService> Open(const std::string& address, BackendSettings settings,
                                                std::string& error, int postgresConnections = 0);
    ~BackendService();

    // The whole request, on the calling thread. `clientAddress`: the network address of the
    // caller, when it has one, for the limits per address.
    BackendReply Handle(const std::string& path, const std::string& bearerToken, const std::string& body,
                        const std::string& clientAddress = {});
    // The request's first step on the calling thread: its reply, or the `next` step to run.
    BackendReply Begin(const std::string& path, const std::string& bearerToken, const std::string& body,
                       const std::string& clientAddress = {});
    // A live poll ("/v1/live") that waits without a thread: `done` gets its answer, on this thread
    // when it is at hand, else later on the thread that finds its message or its end. `owner`
    // names the caller for EndLivePolls.
    void StartLivePoll(const std::string& bearerToken, const std::string& body,
                       std::function<void(BackendReply)> done, const void* owner = nullptr);
    // Answers every waiting live poll of that owner now, empty.
    void EndLivePolls(const void* owner);
    BackendReply HandleUpload(const std::string& bearerToken, const std::string& contentType,
                              const std::string& body);
    // The field "file" of a multipart form: its bytes, file name and content type.
    struct UploadForm {
        std::string bytes;
        std::string fileName;
        std::string contentType;
    };
    // None when the body is not such a form or has no field "file".
    static std::optional<UploadForm> ParseUploadForm(const std::string& contentType, const std::string& body);
    // What a form may add to its picture's 4 MB, and the longest posted file name kept.
    static constexpr size_t maxUploadFormOverhead = 16 << 10;
    static constexpr size_t maxUploadFileNameCodePoints = 255;
    // A signed file address's picture: false when the signature, the time or the file is wrong.
    bool ServeFile(const std::string& uploadId, const std::string& expires, const std::string& signature,
                   std::string& contentType, std::string& bytes);
    // The pixel size of PNG or JPEG bytes of that content type; nothing when they are not one.
    static std::optional<std::pair<int, int>> PictureSize(const std::string& contentType,
                                                          const std::string& bytes);

    const BackendSettings& settings() const { return settings_; }
    int storeConnections() const { return static_cast<int>(stores_.size()); }
    // Threads that may serve requests at once: one per connection, and on a SQLite file more, since
    // a request waiting for its write to be committed lends its reading connection to another.
    int storeThreads() const { return writer_ ? sqliteThreads : storeConnections(); }
    static constexpr int sqliteThreads = 64;

    // Leaves a message in the player's inbox, or, `live`, for the player's live poll. The id, or
    // nothing with `error` set.
    std::optional<int64_t> SendMessage(const std::string& player, const std::string& from,
                                       const std::string& subject, const std::string& body, bool live,
                                       std::string& error);
    // For tests and tools: direct reads of the store under the service's lock.
    template <class F>
    auto WithStore(F&& f) {
        Lease lease(*this);
        return f(*lease.store);
    }

    // The first `maxCodePoints` code points of `text`, with invalid UTF-8 replaced by U+FFFD.
    static std::string CleanText(const std::string& text, size_t maxCodePoints);
    // The nesting depth of the JSON text's arrays and objects (strings skipped).
    static int JsonDepth(const std::string& text);
    // The keys of every event the service answers (a request with any other is refused).
    static std::vector<std::string> EventKeys();

private:
    // A connection taken from the pool for one request; the handlers reach it through Store().
    // A request's lease (`lends`) gives its connection back while the request waits for its write
    // to be committed on a SQLite file, and takes one again when it next reads.
    struct Lease {
        explicit Lease(BackendService& service, bool lends = false);
        ~Lease();
        void Take();
        BackendService& service;
        BackendStore* store = nullptr;  // none while lent
        BackendStore* previous;
        Lease* previousLease;
        bool lends;
    };
    static BackendStore& Store();
    static inline thread_local BackendStore* current_ = nullptr;
    static inline thread_local Lease* lease_ = nullptr;

    struct Bucket {
        double tokens = 0;
        int64_t lastMillis = 0;
    };

    // A live poll waiting for its player's messages.
    struct LiveWaiter {
        std::string player;
        std::string session;
        std::chrono::steady_clock::time_point deadline;
        std::function<void(BackendReply)> done;
        const void* owner = nullptr;
    };

    int64_t Now() const;
    // Runs `work` in one transaction of the current store connection; a deadlock or serialization
    // failure tries it again a few times. False when it failed for good. On a SQLite file it runs
    // on the writing connection instead, committed together with the writes of the requests that
    // wait beside it (GroupTransaction). `oneStatement`: `work` is a single statement, whole or
    // nothing by itself, which PostgreSQL then runs without a BEGIN and a COMMIT of its own.
    bool Transaction(const std::function<bool()>& work, bool oneStatement = false);
    // A write waiting for the writing connection. The writing thread takes every write that waits
    // and runs them in one transaction; a write that fails is undone alone.
    struct PendingWrite {
        const std::function<bool()>* work = nullptr;
        std::function<bool()> owned;  // a write no one waits for keeps its work here
        bool stored = false;
        std::exception_ptr failure;
        std::promise<void> finished;  // kept when the group holding it has ended, for its request
    };
    bool GroupTransaction(const std::function<bool()>& work);
    // A write whose outcome no request waits for (a last-seen time): it goes with the next group.
    void WriteSoon(std::function<bool()> work);
    // The writing thread: commits group after group while writes wait, until the service ends.
    void RunWriter();
    void CommitGroup(const std::vector<PendingWrite*>& group);
    // Runs `work` with a store connection of the pool; an exception is a 500 reply.
    BackendReply InStore(const std::function<BackendReply()>& work);
    BackendReply Route(const std::string& path, const std::string& bearer, const nlohmann::json& request,
                       const std::string& clientAddress);
    BackendReply Logout(const std::string& bearer);
    void RunLiveWaiters();
    void FinishLiveWaiter(uint64_t poll, nlohmann::json messages);
    // A new player's display name, and what makes it known beside its row (its device, social
    // identity or user name), given the new id.
    struct NewPlayer {
        std::string displayName;
        std::function<bool(const std::string& id)> add;
    };
    // A new session of the player; with `made`, a new player made in one transaction with it.
    BackendReply Login(std::string player, const std::string& deviceId = {}, const NewPlayer* made = nullptr);
    BackendReply DeviceAuth(const nlohmann::json& request);
    BackendReply SocialAuth(const nlohmann::json& request, const std::string& bearer);
    BackendReply Register(const nlohmann::json& request);
    BackendReply UserNameLogin(const nlohmann::json& request, const std::string& clientAddress);
    // The login's answer when a key of its attempts is past its limit; nothing when it may go on.
    std::optional<BackendReply> TooManyAttempts(const std::vector<std::pair<std::string, int>>& keys);
    BackendReply Push(const std::string& player, const nlohmann::json& request);
    // An event's key, its player and request, as the handler of its key is given them.
    struct EventCall {
        const std::string& key;
        const std::string& player;
        const nlohmann::json& request;
        const std::string& requestId;
    };
    using EventHandler = BackendReply (*)(BackendService&, const EventCall&);
    // Every event the service answers, by its key; a key not in it is refused as unknown.
    static const std::map<std::string, EventHandler>& EventHandlers();
    BackendReply Event(const std::string& player, const nlohmann::json& request);
    BackendReply UpdateAccountInfo(const EventCall& event);
    BackendReply UpdateSocialProfile(const EventCall& event);
    BackendReply SetPrivacySettings(const EventCall& event);
    BackendReply RegisterStartup(const EventCall& event);
    // A transaction on the store, for the services that write through one.
    PurchaseService::Transaction StoreTransaction();

    BackendReply UploadOrDelete(const std::string& player, const nlohmann::json& request, bool upload);
    BackendReply Download(const std::string& player, const nlohmann::json& request);
    BackendReply UnauthenticatedData(const std::string& player, const nlohmann::json& request);
    void Report(const std::string& line) const;
    void StartEconomy();
    EconomyService& Economy();
    BackendReply FacebookAccountExists(const nlohmann::json& request);
    BackendReply Transfer(const std::string& player, const nlohmann::json& request);
    BackendReply BonusSettings(const std::string& player, const nlohmann::json& request);
    BackendReply MiniGameSettings(const nlohmann::json& request) const;
    BackendReply AmoebaClothesInfo(const nlohmann::json& request) const;
    BackendReply CheckVersion(const nlohmann::json& request, const char* versionKey,
                              const VersionCheck& check, const char* replyKey, const char* allowedKey);
    BackendReply UnreadMessages(const std::string& player);
    BackendReply MarkMessagesRead(const std::string& player, const nlohmann::json& request);
    BackendReply Friends(const std::string& player);
    // The two leaderboard reads (leaderboard_service.h).
    BackendReply Leaderboard(const std::string& player, const std::string& path,
                             const nlohmann::json& request);
    BackendReply FriendAmoebaInfo(const std::string& player, const nlohmann::json& request);
    BackendReply FriendAmoebaDownload(const std::string& player, const nlohmann::json& request);
    // A babysitting visit of a friend's amoebas (economy_service.cpp).
    BackendReply RegisterBabysit(const std::string& player, const nlohmann::json& request);
    BackendReply UploadUrl(const std::string& player, const nlohmann::json& request);
    // Deletes the listed portrait uploads that are the player's own: {"deletedSnapshots"}, the
    // deleted ids joined by ",".
    BackendReply DeleteAmoebaSnapshots(const std::string& player, const nlohmann::json& request);
    // Whether the other player is a friend of the player (by their social identities).
    bool AreFriends(const std::string& player, const std::string& other);
    std::set<std::string> FriendSocialIds(const std::string& socialId) const;
    // Stores the player's last-seen time unless the database held one of the last seconds when the
    // session was read (`stored`), whichever process wrote it.
    void SeenOnline(const std::string& player, int64_t stored);
    bool IsOnline(const PlayerRow& player) const;

    // The player of a session's token; `tokenHash`, when given, receives the token's hash, and
    // `lastSeen` the player's stored last-seen time.
    std::optional<std::string> SessionPlayer(const std::string& bearer, std::string* tokenHash = nullptr,
                                             int64_t* lastSeen = nullptr);
    // The player of a request's session when it may go on: its token live and its rate not passed,
    // its last-seen time kept. Otherwise none, with `refused` the reply that says why.
    std::optional<std::string> AdmittedPlayer(const std::string& bearer, BackendReply& refused);
    // The session's request bucket, by the token's hash: false past its rate.
    bool AllowRequest(const std::string& tokenHash);
    bool VerifySocialToken(const std::string& token, std::string& socialId) const;

    std::vector<std::unique_ptr<BackendStore>> stores_;
    std::vector<BackendStore*> idle_;
    // SQLite files only: the one connection that writes (so that its cache of pages stays warm),
    // and the writes that wait for it.
    std::unique_ptr<BackendStore> writer_;
    std::mutex writesMutex_;
    std::condition_variable writesWaiting_;
    std::deque<PendingWrite*> pendingWrites_;
    bool writerStopping_ = false;
    std::thread writerThread_;
    BackendSettings settings_;
    std::mutex poolMutex_;
    std::condition_variable poolFree_;
    std::mutex bucketsMutex_;
    std::map<std::string, Bucket> buckets_;
    // The request buckets are looked over for entries that can go past this size.
    static constexpr size_t kTrackedEntries = 100000;
    size_t bucketsPruneAt_ = kTrackedEntries;
    std::mutex liveMutex_;
    std::condition_variable liveWake_;
    std::map<std::string, uint64_t> livePolls_;  // session (hashed) -> its newest poll
    std::map<uint64_t, LiveWaiter> liveWaiters_;
    bool liveCheckNow_ = false;
    bool liveStopping_ = false;
    std::thread liveThread_;
    uint64_t nextPoll_ = 1;
    std::atomic<int64_t> lastFailurePrune_{0};
    std::atomic<int64_t> lastSessionSweep_{0};
    std::string fileSigningKey_;  // from the settings, or made at start; never leaves the process
    std::unique_ptr<EconomyService> economy_;
};

}  // namespace backend
