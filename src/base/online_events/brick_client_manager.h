#pragma once
// The client of the game backend: device authentication, the social connect, push registration
// and named events, with notices of availability and of authentication. The backend is our own:
// a server given by address (--backend), or, without one, its handlers running in this process
// over "backend.sqlite" in the data folder. Every request ends within requestTimeoutSeconds of the
// game's time (a live poll, which the server holds, of the wall's): when no answer came by then it
// gets an error reply, and a late answer is ignored. Durable requests
// wait in a file of the data folder until the backend has answered them. The device's credential
// is a random secret in "device_credential.json" (readable by the owner only, never logged).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/online_events/backend_event_response.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "engine/core/date_time.h"
#include "engine/services/backend/backend_transport.h"

namespace backend {
class BackendService;
}

struct AuthenticationResponse {
    bool HasErrors = false;
    nlohmann::json Errors = nlohmann::json::object();
    std::string UserId;
    std::string DisplayName;
    bool NewPlayer = false;
    nlohmann::json ScriptData = nlohmann::json::object();
};

// One virtual good of the backend's store: its short code (the SKU), name, description, price in
// the first currency (coins) and maximum quantity, each none when the backend gives none.
struct VirtualGood {
    std::string shortCode;
    std::string name;
    std::string description;
    std::optional<int64_t> currency1Cost;
    std::optional<int64_t> maxQuantity;
};

struct VirtualGoodsResponse {
    bool HasErrors = false;
    nlohmann::json Errors = nlohmann::json::object();
    std::vector<VirtualGood> VirtualGoods;
    nlohmann::json ScriptData = nlohmann::json::object();
};

// The player's account: the balance of the first currency (coins), none when not given.
struct AccountDetailsResponse {
    bool HasErrors = false;
    nlohmann::json Errors = nlohmann::json::object();
    std::optional<int64_t> Currency1;
    nlohmann::json ScriptData = nlohmann::json::object();
};

class BrickClientManager : public Singleton<BrickClientManager> {
public:
    // One place where codes can be scanned, as the backend describes it.
    struct ScanLocation {
        std::string title, website, address;
        float latitude = 0, longitude = 0;
        std::string special, phone, snippet, mapMarker;
        bool IsValid = false;

        ScanLocation() = default;
        // Read from a backend data object; `defaultMapMarker` names the marker of a place without one.
        ScanLocation(const nlohmann::json& data, const std::string& defaultMapMarker);
        std::string ToString() const;
    };

    // The device's memory for the full result screen, and the frame of the scan-location map
    // (inactive: nothing asks for scan locations and the device location never starts).
    int32_t mbRAMForFullFeatures = 700;
    std::string defaultMapMarker = "mapmarker-normal";
    float defaultLongitude = -95.7129f;
    float defaultLatitude = 37.0902f;
    float defaultAltitude = 0;
    float zoomWhenLocationNotAvailable = 6;
    float desiredAccuracyInMeters = 500;
    int32_t scanLocationsVersion = 1;
    float zoomWhenLocationAvailable = 14;
    float updateDistanceInMeters = 500;
    std::string mapStyle;
    std::string mapServiceKey;
    int32_t locationServicesUsers = 0;
    engine::DateTime nextLoadLocationsAttempt = engine::DateTime::MinValue();
    bool retrievingScanLocations = false;
    std::vector<ScanLocation> ScanLocations;
    bool HasScanLocationData = false;
    bool RequiresScanLocationsUpgrade = false;
    std::function<void(bool success, const std::string& error)> onScanLocationsRetrieved =
        [](bool, const std::string&) {};

    // The device's memory in MB is above mbRAMForFullFeatures.
    bool EnoughRamForFullFeatures() const;
    bool IsLocationRunning() const { return false; }
    bool IsLocationInitializing() const { return false; }
    bool IsLocationFailed() const { return false; }
    engine::DateTime LastDataDate() const { return engine::DateTime::MinValue(); }
    float Longitude(bool) const { return defaultLongitude; }
    float Latitude(bool) const { return defaultLatitude; }
    float Altitude(bool) const { return defaultAltitude; }
    float DesiredMapZoom() const { return zoomWhenLocationNotAvailable; }
    float HorizontalAccuracy() const { return desiredAccuracyInMeters; }
    void AddLocationUser() { ++locationServicesUsers; }
    void RemoveLocationUser();
    void ForceRetrieveScanLocationsIfNoData();
    void RetrieveScanLocationsIfRequired();

    using AuthCallback = std::function<void(const AuthenticationResponse&)>;
    using EventCallback = std::function<void(const BackendEventResponse&)>;

    static constexpr double requestTimeoutSeconds = 30.0;
    // The server's base address ("http://127.0.0.1:8080"); empty: the in-process backend.
    static inline std::string backendAddress;
    // No backend at all: the client is never available and every request ends with an error (the
    // shell's tests run the game this way).
    static inline bool offline = false;
    static constexpr const char* inProcessDatabaseFile = "backend.sqlite";
    // The in-process backend's settings (the server's --settings file), in the data folder.
    static constexpr const char* inProcessSettingsFile = "backend_settings.json";
    static constexpr const char* credentialFile = "device_credential.json";
    static constexpr const char* durableFile = "backend_durable.json";
    // The error a device login ends with when the credential file is there but cannot be read.
    static constexpr const char* deviceCredentialUnreadable = "DEVICE_CREDENTIAL_UNREADABLE";

    BrickClientManager();
    ~BrickClientManager() override;

    void Awake() override;
    void Update() override;

    bool IsAuthenticated() const { return !sessionToken_.empty(); }
    bool IsAvailable() const { return available_ && !offline; }
    const std::string& userId() const { return userId_; }

    // Notices; the returned id removes the listener.
    int AddAuthenticatedListener(std::function<void(const std::string& userId)> listener);
    int AddAvailabilityListener(std::function<void(bool available)> listener);
    // Live messages the backend pushes (an id and a data object), taken by a long poll while
    // authenticated and while any listener is there.
    int AddMessageListener(std::function<void(const std::string& id, const nlohmann::json& data)> listener);
    void RemoveListener(int id);
    static constexpr const char* livePollPath = "/v1/live";
    static inline int livePollWaitSeconds = 15;           // tests shorten it
    static constexpr double livePollPauseSeconds = 2.0;   // between the in-process backend's polls
    static constexpr double livePollRetrySeconds = 10.0;  // after a failed poll
    bool livePolling() const { return livePolling_; }

    // Adds this device's credential to a request that must prove the device account is the
    // caller's (moving a device account into a new linked account); false without a credential.
    bool AddDeviceProof(nlohmann::json& request);

    void DeviceAuthentication(const std::string& displayName, const nlohmann::json& scriptData,
                              AuthCallback done);
    void SocialConnect(const std::string& accessToken, bool doNotLinkToCurrentPlayer, bool switchIfPossible,
                       const nlohmann::json& scriptData, AuthCallback done);
    // A user name with a password: a new player, or a login of an existing one.
    void RegisterUserName(const std::string& userName, const std::string& password,
                          const std::string& displayName, AuthCallback done);
    void UserNameLogin(const std::string& userName, const std::string& password, AuthCallback done);
    void PushRegistration(const std::string& deviceOS, const std::string& pushId, EventCallback done);
    // A named event: {"eventKey": key, attributes...}. A durable one is kept until answered, and
    // belongs to the account that made it: it goes only with a session of that player.
    void SendEvent(const nlohmann::json& request, bool durable, EventCallback done);
    // The store's virtual goods that carry one of the tags, in the backend's order.
    void ListVirtualGoods(const std::vector<std::string>& tags,
                          std::function<void(const VirtualGoodsResponse&)> done);
    // The player's account details (the coin balance).
    void AccountDetails(std::function<void(const AccountDetailsResponse&)> done);
    // The two leaderboard reads (leaderboard_requests.h): the request's fields in `body`; `done`
    // hears the reply with the whole body it came with.
    static constexpr const char* leaderboardDataPath = "/v1/leaderboard/data";
    static constexpr const char* leaderboardEntriesPath = "/v1/leaderboard/entries";
    void LeaderboardRequest(
        const std::string& path, const nlohmann::json& body,
        std::function<void(const BackendEventResponse&, const nlohmann::json& body)> done);
    // The backend id of the game's current account (empty before its first login): the owner of
    // the durable requests made from now on. The account manager tells it at every change.
    void SetAccountPlayer(const std::string& playerId) { accountPlayer_ = playerId; }
    // The download address of an uploaded file ({"url"} in the script data), signed and expiring.
    void GetUploadedUrl(const std::string& uploadId, EventCallback done);
    // The address to post one file to ({"url"} in the script data); once the backend has stored a
    // file posted there it pushes a live message {"type": "uploadComplete", "uploadId",
    // "uploadData": {"fileName", "origFileName"}}.
    static constexpr const char* uploadAddressPath = "/v1/uploads/address";
    static constexpr const char* uploadsPath = "/v1/uploads";
    static constexpr const char* uploadCompleteMessageType = "uploadComplete";
    void GetUploadUrl(EventCallback done);
    // The same with the upload's own data ({"uploadData": uploadData}), which says what the file is.
    void GetUploadUrl(const nlohmann::json& uploadData, EventCallback done);
    // An address the backend answered with, made whole: a path of the backend's own becomes an
    // address on the server; empty when there is no server to reach (the in-process backend).
    std::string ResolveAddress(const std::string& url) const;
    // Posts one file as a multipart form to an issued address through the web client; an address
    // on the backend's own server carries the session, any other none. The in-process backend
    // takes the form itself. With nowhere to post the callback hears an error in a later frame.
    void PostUploadFile(const std::string& url, engine::MultipartFile file, engine::WebCallback done);
    // Fetches a file by an address the backend answered with (GetUploadedUrl): through the web
    // client, or from the in-process backend itself; answered in a later frame.
    void GetUploadedFile(const std::string& url, engine::WebCallback done,
                         engine::WebRequestOptions options = {});
    // Drops the session and every request in flight (their callbacks are not called).
    void Reset();

    // Another transport (tests: a server on 127.0.0.1) and the clock the timeouts follow.
    void SetTransport(std::unique_ptr<engine::BackendTransport> transport);
    void SetClock(std::function<double()> secondsNow) { clock_ = std::move(secondsNow); }
    size_t inFlightCount() const { return inFlight_.size(); }
    // Requests in flight that the server answers as soon as it can: all but the live poll, which
    // it holds until a message comes.
    size_t promptInFlightCount() const {
        return static_cast<size_t>(std::count_if(inFlight_.begin(), inFlight_.end(), [](const auto& entry) {
            return !entry.second.heldByServer;
        }));
    }
    size_t durableCount() const { return durable_.size(); }
    // A durable request not yet answered by the backend matches.
    bool HoldsDurable(const std::function<bool(const nlohmann::json& request)>& match) const {
        for (const DurableRequest& held : durable_)
            if (match(held.request)) return true;
        return false;
    }

private:
    struct InFlight {
        // A request gives up once both have passed: the game's time and the wall's, each with the
        // device clock's moves, so a run whose frames race ahead of the network still waits the
        // whole 30 s of the wall's, and a test that moves the clock on ends it at once.
        double deadline = 0;
        double wallDeadline = 0;
        // The live poll, held by the server on the wall's time: its deadline is the wall's only.
        bool heldByServer = false;
        std::function<void(const engine::BackendTransportReply&)> done;
    };
    struct DurableRequest {
        std::string requestId;
        nlohmann::json request;
        bool sending = false;
        EventCallback done;
        // The player it was made for; empty when the game had no account yet, and then it goes
        // with the first session.
        std::string player;
    };

    double Now() const;
    // The server's base address without a trailing "/"; empty for the in-process backend.
    std::string ServerAddress() const;
    // The clock of request deadlines: the game's time, that is the real time since the start with
    // the time the device's clock was moved on (an input script's clock command, or a test letting
    // hours pass), or the test's clock when one is set.
    double RequestNow() const;
    // The wall's time with the device clock's moves, or the test's clock when one is set.
    double WallRequestNow() const;
    // The clock of the live poll's deadline: the wall's, or the test's clock when one is set.
    double NetworkNow() const;
    void Post(const std::string& path, const nlohmann::json& body,
              std::function<void(const engine::BackendTransportReply&)> done);
    void Authenticate(const std::string& path, const nlohmann::json& body, AuthCallback done);
    void SetAvailable(bool available);
    bool EnsureTransport();
    enum class Credential { Loaded, Unreadable, NotWritten };
    // The device's credential, made and saved when there is none (or only a damaged one).
    Credential LoadCredential(std::string& deviceId, std::string& secret);
    void LoadDurable();
    void SaveDurable() const;
    void SendDurable();
    static BackendEventResponse EventResponse(const engine::BackendTransportReply& reply);

    std::unique_ptr<backend::BackendService> inProcess_;
    std::unique_ptr<engine::BackendTransport> transport_;
    std::function<double()> clock_;
    std::string sessionToken_;
    std::string userId_;
    bool available_ = true;
    double nextProbe_ = 0;
    uint64_t nextRequest_ = 1;
    uint64_t generation_ = 0;
    std::map<uint64_t, InFlight> inFlight_;
    std::vector<DurableRequest> durable_;
    std::string accountPlayer_;
    bool durableLoaded_ = false;
    bool durableKept_ = false;  // the file could not be read: it is never saved over
    int nextListener_ = 1;
    std::map<int, std::function<void(const std::string&)>> authenticatedListeners_;
    std::map<int, std::function<void(bool)>> availabilityListeners_;
    std::map<int, std::function<void(const std::string&, const nlohmann::json&)>> messageListeners_;
    bool livePolling_ = false;
    double nextLivePoll_ = 0;
    // The live messages handed on since the last poll, which the next poll acknowledges; kept
    // over a reset, so that a message that came just before it is not handed on twice.
    std::vector<int64_t> liveAcknowledgements_;
    std::string liveAcknowledgementsPlayer_;
    void PollLiveMessages();
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};
