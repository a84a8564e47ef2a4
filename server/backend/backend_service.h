#pragma once
// The game backend's handlers: logins (device, signed social identity, user name), push
// registration and the named events, each a JSON request answered with a JSON reply. The same
// object serves the game in-process and the HTTP server; calls may come from several threads and
// are serialised here.
//
// Requests (POST, JSON bodies; every one but the logins carries "Authorization: Bearer <token>"):
//   /v1/auth/device    {"deviceId", "deviceSecret", "displayName", "scriptData"}
//   /v1/auth/social    {"accessToken", "doNotLinkToCurrentPlayer", "switchIfPossible", "scriptData"}
//   /v1/auth/register  {"userName", "password", "displayName"}
//   /v1/auth/login     {"userName", "password"}
//   /v1/push           {"deviceOS", "pushId"}
//   /v1/event          {"eventKey", attributes..., "requestId" (durable requests)}
//   /v1/uploads        a PNG or JPEG picture as the body (its Content-Type), at most 4 MB and
//                      4096 pixels a side: {"uploadId"}
//   /v1/uploads/url    {"uploadId"}: {"scriptData": {"url"}}, a path of GET /v1/files/<id> signed
//                      and valid for an hour; for the uploader and the uploader's friends only
//   /v1/live           {"waitSeconds", "acknowledged"}: the live messages waiting for the player,
//                      held open until one comes or the wait ends: {"messages": [{"id", "data"}]}.
//                      A message waits until a poll acknowledges its id (at most 100 a poll), so
//                      one whose answer never reached the game comes again. One poll per session:
//                      a newer poll of the session ends the older one empty.
// A login answers {"authToken", "userId", "displayName", "newPlayer", "scriptData"}; an event
// {"scriptData": {...}} or {"error": {...}}. The player of a request is always the session's.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/backend_store.h"

namespace backend {

struct BackendReply {
    int status = 200;
    nlohmann::json body = nlohmann::json::object();
};

struct BackendLimits {
    size_t maxBodyBytes = 1 << 20;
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
    // What "GetBonusSettings" answers under "settings", by "bonusId". The daily alien's starts with
    // one visit kind whose awards are the alien ship's own; the settings file's "bonusSettings"
    // object replaces the entries it names.
    nlohmann::json bonusSettings = DefaultBonusSettings();
    // Seconds since the epoch; the system clock when empty.
    std::function<int64_t()> clock;

    // Reads "signingKey" and the identities' names from a social_identities.json file.
    bool LoadSocialIdentities(const std::string& path, std::string& error);
    // The file's object is answered to "GetGeneralSettings" without the four server-side keys
    // above, which are read here.
    bool LoadGeneralSettings(const std::string& path, std::string& error);
    static nlohmann::json DefaultBonusSettings();
};

class BackendService {
public:
    BackendService(std::unique_ptr<BackendStore> store, BackendSettings settings);
    // Several connections to one database, each serving one request at a time.
    BackendService(std::vector<std::unique_ptr<BackendStore>> stores, BackendSettings settings);

    // Opens and migrates the store at `address` (a SQLite file, or a postgresql:// address) with
    // that many connections.
    static constexpr int sqliteConnections = 4;
    static std::unique_ptr<BackendService> Open(const std::string& address, BackendSettings settings,
                                                std::string& error, int postgresConnections = 8);

    BackendReply Handle(const std::string& path, const std::string& bearerToken, const std::string& body);
    BackendReply HandleUpload(const std::string& bearerToken, const std::string& contentType,
                              const std::string& bytes);
    // A signed file address's picture: false when the signature, the time or the file is wrong.
    bool ServeFile(const std::string& uploadId, const std::string& expires, const std::string& signature,
                   std::string& contentType, std::string& bytes);
    // The pixel size of PNG or JPEG bytes of that content type; nothing when they are not one.
    static std::optional<std::pair<int, int>> PictureSize(const std::string& contentType,
                                                          const std::string& bytes);

    const BackendSettings& settings() const { return settings_; }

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

private:
    // A connection taken from the pool for one request; the handlers reach it through Store().
    struct Lease {
        explicit Lease(BackendService& service);
        ~Lease();
        BackendService& service;
        BackendStore* store;
        BackendStore* previous;
    };
    static BackendStore& Store();
    static inline thread_local BackendStore* current_ = nullptr;

    struct Bucket {
        double tokens = 0;
        int64_t lastMillis = 0;
    };

    int64_t Now() const;
    BackendReply Login(const std::string& player, bool newPlayer);
    BackendReply DeviceAuth(const nlohmann::json& request);
    BackendReply SocialAuth(const nlohmann::json& request, const std::string& bearer);
    BackendReply Register(const nlohmann::json& request);
    BackendReply UserNameLogin(const nlohmann::json& request);
    BackendReply Push(const std::string& player, const nlohmann::json& request);
    BackendReply Event(const std::string& player, const nlohmann::json& request);

    BackendReply UploadOrDelete(const std::string& player, const nlohmann::json& request, bool upload);
    BackendReply Download(const std::string& player, const nlohmann::json& request);
    BackendReply UnauthenticatedData(const std::string& player, const nlohmann::json& request);
    BackendReply FacebookAccountExists(const nlohmann::json& request);
    BackendReply Transfer(const std::string& player, const nlohmann::json& request);
    BackendReply BonusSettings(const nlohmann::json& request) const;
    BackendReply CheckVersion(const nlohmann::json& request, const char* versionKey,
                              const VersionCheck& check, const char* replyKey, const char* allowedKey);
    BackendReply UnreadMessages(const std::string& player);
    BackendReply MarkMessagesRead(const std::string& player, const nlohmann::json& request);
    BackendReply Friends(const std::string& player);
    BackendReply FriendAmoebaInfo(const std::string& player, const nlohmann::json& request);
    BackendReply FriendAmoebaDownload(const std::string& player, const nlohmann::json& request);
    BackendReply LivePoll(const std::string& bearer, const nlohmann::json& request);
    BackendReply UploadUrl(const std::string& player, const nlohmann::json& request);
    // Whether the other player is a friend of the player (by their social identities).
    bool AreFriends(const std::string& player, const std::string& other);
    std::set<std::string> FriendSocialIds(const std::string& socialId) const;
    void SeenOnline(const std::string& player);
    bool IsOnline(const std::string& player);

    std::optional<std::string> SessionPlayer(const std::string& bearer);
    bool AllowRequest(const std::string& bearer);
    bool VerifySocialToken(const std::string& token, std::string& socialId) const;

    std::vector<std::unique_ptr<BackendStore>> stores_;
    std::vector<BackendStore*> idle_;
    BackendSettings settings_;
    std::mutex poolMutex_;
    std::condition_variable poolFree_;
    std::mutex bucketsMutex_;
    std::map<std::string, Bucket> buckets_;
    std::mutex liveMutex_;
    std::map<std::string, uint64_t> livePolls_;  // session (hashed) -> its newest poll
    std::map<std::string, int> openPolls_;       // player -> polls waiting
    std::map<std::string, int64_t> lastSeen_;    // player -> seconds of the last request
    uint64_t nextPoll_ = 1;
    std::string fileSigningKey_;  // made at start, never leaves the process
};

}  // namespace backend
