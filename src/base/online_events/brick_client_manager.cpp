/*
 * Carries the game's requests to a backend, over HTTP when an address is set and otherwise to one
 * running inside the process, and keeps the session that a login brings. JSON requests go through
 * Post, which files the callback in inFlight_; either the transport's reply or the deadline check
 * in Update takes it out, so it runs at most once. A login stores the session token and player id,
 * after which Update sends the waiting durable requests and polls for live messages. Reset raises
 * generation_, so replies to earlier requests are dropped. Update has to run regularly: timeouts,
 * recovery after a failure, resends and polls all happen there.
 */
#include "base/online_events/brick_client_manager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <random>

#include "backend/backend_service.h"
#include "base/online_events/in_process_backend.h"
#include "base/online_events/in_process_backend_ahead.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/services/json_util.h"
#include "engine/services/services.h"

namespace {

using Json = nlohmann::json;

// Each byte gives two lower-case digits, so the text is twice as long as the count: RandomHex(16)
// returns 32 characters. A byte of 0xa7 becomes "a7", high half first.
std::string RandomHex(size_t bytes) {
    std::random_device device;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes; ++i) {
        unsigned value = device() & 0xff;
        out.push_back(kDigits[value >> 4]);
        out.push_back(kDigits[value & 0xf]);
    }
    return out;
}

// Upper-case digits fail the test, since RandomHex writes lower case only.
bool IsHexOfLength(const std::string& text, size_t length) {
    return text.size() == length && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Writes a file that only its owner may read, replacing it whole.
bool WriteOwnerOnly(const std::string& path, const std::string& text) {
    // The text goes to a neighbouring file first and takes the real name only when complete, so a
    // failure halfway leaves the old file as it was.
    std::string temporary = path + ".tmp";
    // The mode given here applies only when the file is created; the fchmod that follows covers a
    // temporary file left over with wider rights.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600);
    // A short write counts as a failure. The fsync comes before the rename so that the final name
    // does not come to stand for data that has not reached the disk.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    // close stands on the left of the && so that the descriptor is closed even when the write has
    // failed.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

}  // namespace

BrickClientManager::BrickClientManager() = default;

BrickClientManager::~BrickClientManager() {
    // The web client outlives the game's managers: nothing of this client may hold its connections.
    if (transport_) transport_->CancelAll();
}

// Loading is reported as complete at once, because the transport is opened only when the first
// request needs it. When AwakeSingleton returns false, nothing is set.
void BrickClientManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}

// The clock for pauses between polls and for the wait after a failure. When clock_ is set, this
// and the three clocks below all return its value, so they move together.
double BrickClientManager::Now() const {
    return clock_ ? clock_() : engine::Time::realtimeSinceStartup();
}

// The clock for ordinary request deadlines. The shift of the device clock is added, so a shift 10
// s forward during a request brings its deadline 10 s nearer.
double BrickClientManager::RequestNow() const {
    if (clock_) return clock_();
    return engine::Time::RealNow() + engine::DateTime::DeviceClockShift().TotalSeconds();
}

// The second clock for ordinary deadlines: the same shift, but on top of the steady clock. Update
// wants both this and RequestNow past their deadlines before it gives a request up.
double BrickClientManager::WallRequestNow() const {
    if (clock_) return clock_();
    return NetworkNow() + engine::DateTime::DeviceClockShift().TotalSeconds();
}

// The clock for requests that the server holds open. A steady clock never runs backwards and does
// not follow changes of the system time.
double BrickClientManager::NetworkNow() const {
    if (clock_) return clock_();
    // The server holds a live poll on the wall's time, whatever the game's clock does.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Reset has to come first, while transport_ is still the old one, so that the old one's calls are
// cancelled. Listeners and durable requests stay and carry on with the new transport.
void BrickClientManager::SetTransport(std::unique_ptr<engine::BackendTransport> transport) {
    Reset();
    inProcess_.reset();
    transport_ = std::move(transport);
}

// Opens the transport on first need and keeps it. The offline flag refuses even a transport that
// is already open. After a failed opening nothing is kept, so the next Post tries again.
bool BrickClientManager::EnsureTransport() {
    if (offline) return false;
    if (transport_) return true;
    engine::Services& services = engine::Services::Get();
    if (!backendAddress.empty()) {
        transport_ = std::make_unique<engine::HttpBackendTransport>(services.web(), backendAddress);
    } else {
        // Opened ahead from the program's start when it could be; otherwise here.
        const std::string& folder = engine::Files::DataFolder();
        std::optional<InProcessBackendOpening> ahead = InProcessBackendAhead::Take(folder);
        InProcessBackendOpening opened = ahead ? std::move(*ahead) : InProcessBackendOpening::Open(folder);
        opened.WriteLogs();
        inProcess_ = std::move(opened.service);
        if (!inProcess_) {
            engine::Log::Error("Backend: the in-process backend could not open " + opened.path + ": " +
                               opened.error);
            return false;
        }
        // inProcess_ stays set beside the transport: PollLiveMessages, PostUploadFile and
        // GetUploadedFile test it to choose the way without a server.
        transport_ = std::make_unique<InProcessBackendTransport>(*inProcess_, services.mainThread());
    }
    engine::Log::Info("Backend: requests go to " + transport_->Describe());
    return true;
}

// Returns the id to give to RemoveListener. The listener hears of later logins only; one that has
// already happened is not reported.
int BrickClientManager::AddAuthenticatedListener(std::function<void(const std::string&)> listener) {
    authenticatedListeners_[nextListener_] = std::move(listener);
    return nextListener_++;
}

int BrickClientManager::AddAvailabilityListener(std::function<void(bool)> listener) {
    availabilityListeners_[nextListener_] = std::move(listener);
    return nextListener_++;
}

int BrickClientManager::AddMessageListener(std::function<void(const std::string&, const Json&)> listener) {
    messageListeners_[nextListener_] = std::move(listener);
    return nextListener_++;
}

// The three kinds of listener draw their ids from one counter, so an id stands in at most one map
// and erasing it from all three is harmless. A listener removed while a notification is running
// may still get that one, because the callers loop over a copy.
void BrickClientManager::RemoveListener(int id) {
    authenticatedListeners_.erase(id);
    availabilityListeners_.erase(id);
    messageListeners_.erase(id);
}

// LoadCredential makes a credential when the device has none, so this call can write a file. On
// failure the request is left unchanged.
bool BrickClientManager::AddDeviceProof(Json& request) {
    std::string deviceId, secret;
    if (LoadCredential(deviceId, secret) != Credential::Loaded) return false;
    request["deviceId"] = deviceId;
    request["deviceSecret"] = secret;
    return true;
}

// Runs one poll. livePolling_ keeps Update from starting a second one until the reply or the
// timeout clears it. A message with id 7 is handed to the listeners and noted; the next poll sends
// 7 as acknowledged, and once that poll is answered 7 leaves the list.
void BrickClientManager::PollLiveMessages() {
    livePolling_ = true;
    // Acknowledgements are the player's: another player's ids mean nothing to the backend.
    if (liveAcknowledgementsPlayer_ != userId_) liveAcknowledgements_.clear();
    // The in-process backend answers on the main thread, so it is asked without waiting.
    Json body = {{"waitSeconds", inProcess_ ? 0 : livePollWaitSeconds},
                 {"acknowledged", liveAcknowledgements_}};
    // Post makes the same two checks for the transport's replies, but its "No backend" answer
    // comes through the main thread's queue without them. The callback therefore tests for itself
    // that the manager still exists and has not been reset.
    std::weak_ptr<int> life = lifetime_;
    uint64_t generation = generation_;
    std::vector<int64_t> sent = liveAcknowledgements_;
    Post(livePollPath, body, [this, life, generation, sent](const engine::BackendTransportReply& reply) {
        if (life.expired() || generation != generation_) return;
        livePolling_ = false;
        const Json* messages = engine::JsonUtil::GetArray(reply.body, "messages");
        // A reply without a messages array counts as a failed poll, even when it carries no error
        // text.
        if (!reply.error.empty() || !messages) {
            // The acknowledgements go again with the next poll.
            nextLivePoll_ = Now() + livePollRetrySeconds;
            return;
        }
        // This poll was answered, so the ids it carried need not go again. With sent holding 7 and
        // 8, both are dropped and anything else in the list stays.
        std::erase_if(liveAcknowledgements_,
                      [&sent](int64_t id) { return std::find(sent.begin(), sent.end(), id) != sent.end(); });
        // An in-process reply comes without any waiting, so without this pause Update would poll
        // again straight away. A server paces the polls itself by holding them open.
        if (inProcess_) nextLivePoll_ = Now() + livePollPauseSeconds;
        for (const Json& message : *messages) {
            std::string id = engine::JsonUtil::GetString(message, "id").value_or("");
            const Json* data = engine::JsonUtil::GetObject(message, "data");
            // A message without a data object is neither handed on nor acknowledged.
            if (!data) continue;
            // A message comes until the next poll acknowledges it: it is handed on once.
            int64_t number = 0;
            auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
            // The whole id must be a positive number: "12" is noted for acknowledgement, while
            // "12a", "0" and an empty id are not. Messages with such ids still go to the listeners
            // below.
            if (error == std::errc() && end == id.data() + id.size() && number > 0) {
                if (std::find(liveAcknowledgements_.begin(), liveAcknowledgements_.end(), number) !=
                    liveAcknowledgements_.end())
                    continue;
                liveAcknowledgements_.push_back(number);
                liveAcknowledgementsPlayer_ = userId_;
            }
            // The loop runs over a copy, so a listener may add or remove listeners while it is
            // being called.
            auto listeners = messageListeners_;
            for (auto& [key, listener] : listeners)
                if (listener) listener(id, *data);
        }
        // The acknowledgements go at once, with the next poll.
        if (!liveAcknowledgements_.empty()) nextLivePoll_ = 0;
    });
}

// Listeners hear of changes only, not of each request's outcome. available_ is set before they are
// called, so a listener that asks sees the new state.
void BrickClientManager::SetAvailable(bool available) {
    if (available_ == available) return;
    available_ = available;
    engine::Log::Info(available ? "Backend: available" : "Backend: not available");
    auto listeners = availabilityListeners_;
    for (auto& [id, listener] : listeners)
        if (listener) listener(available);
}

// Timeouts are handled before new work is started, so a poll that has just expired can already be
// replaced or put off in the same call.
void BrickClientManager::Update() {
    double now = Now();
    // Requests that had no answer in time end with an error; their late answers are ignored.
    std::vector<uint64_t> expired;
    const double requestNow = RequestNow();
    const double wallNow = WallRequestNow();
    const double networkNow = NetworkNow();
    for (auto& [id, request] : inFlight_) {
        // A request held by the server goes by the network clock alone. Others need both clocks
        // past the deadline: with a 10 s timeout, one sent at 100 on the request clock and 200 on
        // the wall clock expires only once they read at least 110 and 210. A jump of one clock
        // alone does not end it.
        const bool due = request.heldByServer
                             ? networkNow >= request.deadline
                             : requestNow >= request.deadline && wallNow >= request.wallDeadline;
        // Ids are only collected here. The callbacks below may post or reset, which changes
        // inFlight_ and would upset a loop still running over it.
        if (due) expired.push_back(id);
    }
    for (uint64_t id : expired) {
        auto found = inFlight_.find(id);
        // The callback of an earlier expired request may have called Reset, which empties
        // inFlight_; such a request then ends without an answer.
        if (found == inFlight_.end()) continue;
        // The callback is taken out and the entry erased before the call, so a late reply finds
        // nothing and the callback is free to post again.
        auto done = std::move(found->second.done);
        inFlight_.erase(found);
        engine::BackendTransportReply reply;
        reply.error =
            "The backend did not answer within " + std::to_string(int(requestTimeoutSeconds)) + " s";
        SetAvailable(false);
        // With now at 40, the backend counts as unavailable until 45, unless a reply with a status
        // arrives sooner. After that it counts as available without having been asked.
        nextProbe_ = now + 5.0;
        if (done) done(reply);
    }
    // After a failure the backend counts as available again a little later, so logins retry.
    if (!available_ && now >= nextProbe_) SetAvailable(true);
    // Entries already under way are skipped inside, so calling this in each Update sends only what
    // is waiting.
    if (IsAuthenticated()) SendDurable();
    // No poll is made without a message listener: its messages would be acknowledged although
    // nobody had received them.
    if (IsAuthenticated() && IsAvailable() && !messageListeners_.empty() && !livePolling_ &&
        now >= nextLivePoll_)
        PollLiveMessages();
}

// The way of every JSON request. The present session token goes along, and the callback gets
// either the transport's reply, a timeout from Update or the "No backend" error; after Reset or
// destruction of the manager a request under way gets none of them.
void BrickClientManager::Post(const std::string& path, const Json& body,
                              std::function<void(const engine::BackendTransportReply&)> done) {
    if (!EnsureTransport()) {
        engine::BackendTransportReply reply;
        reply.error = "No backend";
        // The refusal is queued rather than called here, so the caller has finished its own work,
        // such as marking a durable entry as sending, before the callback runs.
        engine::Services::Get().mainThread().Post([done = std::move(done), reply] {
            if (done) done(reply);
        });
        return;
    }
    uint64_t id = nextRequest_++;
    const bool heldByServer = path == livePollPath;
    // The entry is filed before the transport is called, so a reply finds it however soon it
    // comes. The live poll takes its deadline from the network clock, and its wallDeadline is not
    // consulted.
    inFlight_[id] = {(heldByServer ? NetworkNow() : RequestNow()) + requestTimeoutSeconds,
                     WallRequestNow() + requestTimeoutSeconds, heldByServer, std::move(done)};
    std::weak_ptr<int> life = lifetime_;
    uint64_t generation = generation_;
    transport_->Post(path, body, sessionToken_, [this, life, id, generation](const auto& reply) {
        // The lifetime test has to come first: generation_ belongs to the manager and must not be
        // read once the manager is gone.
        if (life.expired() || generation != generation_) return;
        auto found = inFlight_.find(id);
        if (found == inFlight_.end()) return;  // answered by the timeout already
        // As in the timeout, the entry is gone before the callback runs, so the callback may post
        // or reset freely.
        auto callback = std::move(found->second.done);
        inFlight_.erase(found);
        // A status of 0 means that no answer came. Any other status, a 500 included, shows that
        // the backend can be reached, so it counts as available.
        if (reply.status == 0) {
            SetAvailable(false);
            nextProbe_ = Now() + 5.0;
        } else {
            SetAvailable(true);
        }
        // Only the token is dropped; userId_ keeps the last player. This happens before the
        // callback, which therefore already sees the session ended. A 401 to a request sent while
        // no token is held changes nothing here.
        if (reply.status == 401 && !sessionToken_.empty()) {
            engine::Log::Warning("Backend: the session has ended");
            sessionToken_.clear();
        }
        if (callback) callback(reply);
    });
}

// Reads the device's id and secret, or makes and stores a new pair when there is no usable file.
// Only Loaded means that the strings may be used: after Unreadable an existing file has been left
// in place, and after NotWritten the strings hold a pair that was not stored.
BrickClientManager::Credential BrickClientManager::LoadCredential(std::string& deviceId,
                                                                  std::string& secret) {
    std::string path = engine::Files::Combine(engine::Files::DataFolder(), credentialFile);
    engine::FileRead read = engine::Files::Read(path);
    if (read.unreadable()) {
        // The file is there: it names the player's account, so nothing may replace it, and no new
        // player may be made in its place. The player logs in instead.
        engine::Log::Error("Backend: the device credential " + path +
                           " cannot be read; it is kept as it is and no new player is made: " + read.error);
        return Credential::Unreadable;
    }
    // When there is no file, this block is skipped and a new pair is made below.
    if (read) {
        auto file = engine::JsonUtil::Parse(std::string(read.bytes.begin(), read.bytes.end()));
        if (file) {
            deviceId = engine::JsonUtil::StringOr(*file, "deviceId", "");
            secret = engine::JsonUtil::StringOr(*file, "deviceSecret", "");
            // The lengths match what is generated below: 16 random bytes give 32 digits and 32
            // bytes give 64. Anything else is treated as damage.
            if (IsHexOfLength(deviceId, 32) && IsHexOfLength(secret, 64)) {
                ::chmod(path.c_str(), 0600);
                return Credential::Loaded;
            }
        }
        // A damaged credential is kept aside; the device becomes a new player.
        std::string aside;
        // The return on failure matters: going on would write the new pair over the damaged file.
        if (auto moved = engine::Files::SetAside(path, &aside); !moved) {
            engine::Log::Error(
                "Backend: the device credential file is damaged and could not be moved aside (" +
                moved.error + "); it is kept and no new player is made");
            return Credential::Unreadable;
        }
        engine::Log::Error("Backend: the device credential file is damaged; it is moved to " + aside +
                           " and a new one is made");
    }
    deviceId = RandomHex(16);
    secret = RandomHex(32);
    Json file = {{"deviceId", deviceId}, {"deviceSecret", secret}};
    // A pair that could not be stored is not used. It would be lost when the program ends, and the
    // next start would make yet another player.
    if (!WriteOwnerOnly(path, file.dump())) {
        engine::Log::Error("Backend: the device credential could not be written to " + path);
        return Credential::NotWritten;
    }
    return Credential::Loaded;
}

// The common end of all logins: it posts the request, takes over the session from a good reply,
// and tells first the caller and then the authenticated listeners.
void BrickClientManager::Authenticate(const std::string& path, const Json& body, AuthCallback done) {
    std::weak_ptr<int> life = lifetime_;
    Post(path, body, [this, life, done = std::move(done)](const engine::BackendTransportReply& reply) {
        AuthenticationResponse response;
        const Json* errors = engine::JsonUtil::GetObject(reply.body, "error");
        std::string token = engine::JsonUtil::StringOr(reply.body, "authToken", "");
        // A reply without an error still fails when its token is not 64 characters long, so
        // sessionToken_ is never set from an incomplete answer.
        if (!reply.error.empty() || errors || token.size() != 64) {
            response.HasErrors = true;
            // The backend's own error object comes first, then the transport's error text.
            // NO_SESSION is left for a reply that reports no error but brings no proper token.
            response.Errors =
                errors ? *errors : Json{{"error", reply.error.empty() ? "NO_SESSION" : reply.error}};
        } else {
            // Members are touched only in this branch. The "No backend" answer, which may arrive
            // after the manager is gone, carries an error and so cannot get here.
            sessionToken_ = token;
            userId_ = engine::JsonUtil::StringOr(reply.body, "userId", "");
            response.UserId = userId_;
            response.DisplayName = engine::JsonUtil::StringOr(reply.body, "displayName", "");
            response.NewPlayer = engine::JsonUtil::GetBool(reply.body, "newPlayer").value_or(false);
            if (const Json* data = engine::JsonUtil::GetObject(reply.body, "scriptData"))
                response.ScriptData = *data;
        }
        if (done) done(response);
        // The caller's callback may have destroyed the manager, so its lifetime is tested again
        // before the listeners are read.
        if (!response.HasErrors && !life.expired()) {
            auto listeners = authenticatedListeners_;
            for (auto& [id, listener] : listeners)
                if (listener) listener(userId_);
        }
    });
}

// Logs in with the credential kept on this device, which is made on first use. A credential that
// cannot be used ends in an error without a request being sent.
void BrickClientManager::DeviceAuthentication(const std::string& displayName, const Json& scriptData,
                                              AuthCallback done) {
    std::string deviceId, secret;
    if (Credential credential = LoadCredential(deviceId, secret); credential != Credential::Loaded) {
        // Two codes let the caller tell a credential that exists but cannot be read from one that
        // could not be stored.
        const char* error =
            credential == Credential::Unreadable ? deviceCredentialUnreadable : "NO_DEVICE_CREDENTIAL";
        // The callback is queued so that it runs after this call has returned. The lambda does not
        // hold the manager.
        engine::Services::Get().mainThread().Post([done = std::move(done), error] {
            AuthenticationResponse response;
            response.HasErrors = true;
            response.Errors = {{"authentication", error}};
            if (done) done(response);
        });
        return;
    }
    // Script data that is not an object, such as null, is sent as an empty object.
    Json body = {{"deviceId", deviceId},
                 {"deviceSecret", secret},
                 {"displayName", displayName},
                 {"scriptData", scriptData.is_object() ? scriptData : Json::object()}};
    Authenticate("/v1/auth/device", body, std::move(done));
}

// Both flags are only passed on to the backend. Like other requests this one carries the present
// session token, and a good reply replaces the session and player held here.
void BrickClientManager::SocialConnect(const std::string& accessToken, bool doNotLinkToCurrentPlayer,
                                       bool switchIfPossible, const Json& scriptData, AuthCallback done) {
    Json body = {{"accessToken", accessToken},
                 {"doNotLinkToCurrentPlayer", doNotLinkToCurrentPlayer},
                 {"switchIfPossible", switchIfPossible},
                 {"scriptData", scriptData.is_object() ? scriptData : Json::object()}};
    Authenticate("/v1/auth/social", body, std::move(done));
}

// A successful registration is also a login, since Authenticate takes the session from its reply.
void BrickClientManager::RegisterUserName(const std::string& userName, const std::string& password,
                                          const std::string& displayName, AuthCallback done) {
    Authenticate("/v1/auth/register",
                 {{"userName", userName}, {"password", password}, {"displayName", displayName}},
                 std::move(done));
}

// The device credential is neither read nor changed, so this login works when LoadCredential
// reports Unreadable.
void BrickClientManager::UserNameLogin(const std::string& userName, const std::string& password,
                                       AuthCallback done) {
    Authenticate("/v1/auth/login", {{"userName", userName}, {"password", password}}, std::move(done));
}

// Turns a raw reply into what event callbacks read. An error object in the body wins over the
// transport's error text, and script data is passed on even beside an error.
BackendEventResponse BrickClientManager::EventResponse(const engine::BackendTransportReply& reply) {
    BackendEventResponse response;
    const Json* errors = engine::JsonUtil::GetObject(reply.body, "error");
    if (!reply.error.empty() || errors) {
        response.HasErrors = true;
        response.Errors = errors ? *errors : Json{{"error", reply.error}};
    }
    if (const Json* data = engine::JsonUtil::GetObject(reply.body, "scriptData")) response.ScriptData = *data;
    return response;
}

// The outcome is only reported to done; nothing is stored or repeated, so a failed registration
// has to be sent again by the caller.
void BrickClientManager::PushRegistration(const std::string& deviceOS, const std::string& pushId,
                                          EventCallback done) {
    Post("/v1/push", {{"deviceOS", deviceOS}, {"pushId", pushId}},
         [done = std::move(done)](const engine::BackendTransportReply& reply) {
             if (done) done(EventResponse(reply));
         });
}

void BrickClientManager::GetUploadedUrl(const std::string& uploadId, EventCallback done) {
    Post("/v1/uploads/url", {{"uploadId", uploadId}},
         [done = std::move(done)](const engine::BackendTransportReply& reply) {
             if (done) done(EventResponse(reply));
         });
}

void BrickClientManager::GetUploadUrl(EventCallback done) {
    Post(uploadAddressPath, Json::object(),
         [done = std::move(done)](const engine::BackendTransportReply& reply) {
             if (done) done(EventResponse(reply));
         });
}

// Asks at the same path as the overload above, which sends an empty object; here the caller's data
// travels under "uploadData".
void BrickClientManager::GetUploadUrl(const Json& uploadData, EventCallback done) {
    Post(uploadAddressPath, Json{{"uploadData", uploadData}},
         [done = std::move(done)](const engine::BackendTransportReply& reply) {
             if (done) done(EventResponse(reply));
         });
}

// Before a transport is open this is the configured address. Slashes at the end are cut, so
// "host/" becomes "host" and a path beginning with a slash can be appended directly.
std::string BrickClientManager::ServerAddress() const {
    std::string base = transport_ ? transport_->BaseAddress() : backendAddress;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

// A path on the backend gets the server's address in front; anything else is returned unchanged. A
// path with no server to put before it gives an empty string, which callers must treat as having
// nowhere to go.
std::string BrickClientManager::ResolveAddress(const std::string& url) const {
    if (url.empty() || url.front() != '/') return url;
    const std::string base = ServerAddress();
    return base.empty() ? std::string() : base + url;
}

// Takes one of three ways: straight into the in-process backend when there is no server address,
// an error when the url leads nowhere, or the web client. The first two answer through the helper
// below, which moves done away and so can be used only once per call.
void BrickClientManager::PostUploadFile(const std::string& url, engine::MultipartFile file,
                                        engine::WebCallback done) {
    // An answer made here reaches the callback in a later frame, as the web client's do.
    auto answer = [&done](engine::WebResponse response) {
        // Callback and response are moved into the queued task, because the locals of this call
        // are gone by the time it runs.
        engine::Services::Get().mainThread().Post([done = std::move(done), response = std::move(response)] {
            if (done) done(response);
        });
    };
    if (inProcess_ && ServerAddress().empty()) {
        engine::WebResponse response;
        // HandleUpload is not given the url, so a wrong path has to be refused here.
        if (url != uploadsPath) {
            response.error = "The backend takes files at " + std::string(uploadsPath) + " only";
            answer(std::move(response));
            return;
        }
        // The form as the web client would post it; the names are the game's own, kept plain.
        auto plain = [](std::string text) {
            // A quote or line break would end the header field early and spoil the form; a file
            // name of a"b.png goes out as ab.png.
            std::erase_if(text, [](char c) { return c == '"' || c == '\r' || c == '\n'; });
            return text;
        };
        // The boundary must not occur in the file's bytes; 24 random digits make that practically
        // impossible.
        const std::string boundary = "zindelo-" + RandomHex(12);
        std::string body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" +
                           plain(file.fieldName) + "\"; filename=\"" + plain(file.fileName) +
                           "\"\r\nContent-Type: " + plain(file.contentType) + "\r\n\r\n";
        // Appended by range, so zero bytes in the file are kept.
        body.append(file.bytes.begin(), file.bytes.end());
        body += "\r\n--" + boundary + "--\r\n";
        // The upload is handled during this call and only its answer is queued. It does not pass
        // through Post, so inFlight_, the timeout and the availability flag play no part.
        backend::BackendReply reply =
            inProcess_->HandleUpload(sessionToken_, "multipart/form-data; boundary=" + boundary, body);
        response.statusCode = reply.status;
        response.ok = reply.status >= 200 && reply.status <= 299;
        const std::string text = engine::JsonUtil::ToText(reply.body);
        response.body.assign(text.begin(), text.end());
        if (!response.ok) response.error = "The backend answered with status " + std::to_string(reply.status);
        answer(std::move(response));
        return;
    }
    const std::string address = ResolveAddress(url);
    if (address.empty()) {
        engine::WebResponse response;
        response.error = "There is no server to post the file to";
        answer(std::move(response));
        return;
    }
    engine::WebRequestOptions options;
    // The session goes to the backend's own server only.
    const std::string base = ServerAddress();
    // The slash after the base matters: without it a base of "host1" would also match "host10/x"
    // and the token would go to another server.
    if (!base.empty() && !sessionToken_.empty() && address.rfind(base + "/", 0) == 0)
        options.headers["Authorization"] = "Bearer " + sessionToken_;
    // done is still intact here, since the helper moves it only when called.
    engine::Services::Get().web().PostFile(address, std::move(file), std::move(done), std::move(options));
}

// With an in-process backend and no server address, paths under filesPath are served directly;
// everything else goes to the web client, or ends in an error when no address results.
void BrickClientManager::GetUploadedFile(const std::string& url, engine::WebCallback done,
                                         engine::WebRequestOptions options) {
    static constexpr std::string_view filesPath = "/v1/files/";
    if (inProcess_ && ServerAddress().empty() && url.rfind(filesPath, 0) == 0) {
        const size_t question = url.find('?');
        // For "/v1/files/ab?expires=5&sig=c" the question mark is at 12 and the prefix is 10 long,
        // so the id is the 2 characters "ab". Without a question mark the length is huge and
        // substr stops at the end of the url.
        const std::string id = url.substr(filesPath.size(), question - filesPath.size());
        const std::string query = question == std::string::npos ? std::string() : url.substr(question + 1);
        // Finds one query parameter by its whole name: with the query above, "sig" gives "c". The
        // text is returned as written, without decoding, and a missing key gives an empty string.
        auto value = [&query](const std::string& key) {
            for (size_t at = 0; at < query.size();) {
                size_t end = query.find('&', at);
                if (end == std::string::npos) end = query.size();
                const std::string pair = query.substr(at, end - at);
                if (pair.rfind(key + "=", 0) == 0) return pair.substr(key.size() + 1);
                at = end + 1;
            }
            return std::string();
        };
        engine::WebResponse response;
        std::string type, bytes;
        response.ok = inProcess_->ServeFile(id, value("expires"), value("sig"), type, bytes);
        response.statusCode = response.ok ? 200 : 404;
        // A limit of 0 means no limit. For a file that is too large statusCode stays 200 while ok
        // turns false, so callers must go by ok.
        if (response.ok && options.maxResponseBytes > 0 && bytes.size() > options.maxResponseBytes) {
            response.ok = false;
            response.error = "The file is larger than asked for";
        } else if (response.ok) {
            response.body.assign(bytes.begin(), bytes.end());
        } else {
            response.error = "The backend has no such file";
        }
        engine::Services::Get().mainThread().Post([done = std::move(done), response = std::move(response)] {
            if (done) done(response);
        });
        return;
    }
    const std::string address = ResolveAddress(url);
    if (address.empty()) {
        engine::Services::Get().mainThread().Post([done = std::move(done)] {
            engine::WebResponse response;
            response.error = "There is no server to download the file from";
            if (done) done(response);
        });
        return;
    }
    // The options go on as the caller gave them; unlike PostUploadFile, this adds no Authorization
    // header.
    engine::Services::Get().web().Get(address, std::move(done), std::move(options));
}

// Reads the goods leniently: an entry that is not an object is skipped, and the list stays empty
// when the reply has an error or no array of goods.
void BrickClientManager::ListVirtualGoods(const std::vector<std::string>& tags,
                                          std::function<void(const VirtualGoodsResponse&)> done) {
    Post("/v1/virtualgoods", {{"tags", tags}},
         [done = std::move(done)](const engine::BackendTransportReply& reply) {
             const BackendEventResponse event = EventResponse(reply);
             VirtualGoodsResponse response;
             response.HasErrors = event.HasErrors;
             response.Errors = event.Errors;
             response.ScriptData = event.ScriptData;
             auto goods = reply.body.find("virtualGoods");
             if (!response.HasErrors && goods != reply.body.end() && goods->is_array())
                 for (const Json& good : *goods) {
                     if (!good.is_object()) continue;
                     VirtualGood item;
                     item.shortCode = good.value("shortCode", std::string());
                     item.name = good.value("name", std::string());
                     item.description = good.value("description", std::string());
                     // Only whole numbers are taken over. A missing cost, 1.5 or "5" leaves the
                     // field at its default, and the same holds for maxQuantity.
                     if (auto cost = good.find("currency1Cost");
                         cost != good.end() && cost->is_number_integer())
                         item.currency1Cost = cost->get<int64_t>();
                     if (auto max = good.find("maxQuantity"); max != good.end() && max->is_number_integer())
                         item.maxQuantity = max->get<int64_t>();
                     response.VirtualGoods.push_back(std::move(item));
                 }
             if (done) done(response);
         });
}

// Currency1 keeps its default when the reply has an error or holds no whole number for it, so
// check HasErrors before taking the value as a balance.
void BrickClientManager::AccountDetails(std::function<void(const AccountDetailsResponse&)> done) {
    Post("/v1/account", Json::object(), [done = std::move(done)](const engine::BackendTransportReply& reply) {
        const BackendEventResponse event = EventResponse(reply);
        AccountDetailsResponse response;
        response.HasErrors = event.HasErrors;
        response.Errors = event.Errors;
        response.ScriptData = event.ScriptData;
        auto currencies = reply.body.find("currencies");
        if (!response.HasErrors && currencies != reply.body.end() && currencies->is_object())
            if (auto first = currencies->find("currency1");
                first != currencies->end() && first->is_number_integer())
                response.Currency1 = first->get<int64_t>();
        if (done) done(response);
    });
}

// The whole body is handed on beside the event response, because EventResponse keeps only the
// errors and the script data. It is passed by reference: copy what has to last beyond the
// callback.
void BrickClientManager::LeaderboardRequest(
    const std::string& path, const Json& body,
    std::function<void(const BackendEventResponse&, const Json&)> done) {
    Post(path, body, [done = std::move(done)](const engine::BackendTransportReply& reply) {
        if (done) done(EventResponse(reply), reply.body);
    });
}

// A request that is not durable is sent once and its failure goes to done. A durable one is saved
// before it is sent, so it survives the end of the program and is repeated until the backend gives
// a final answer.
void BrickClientManager::SendEvent(const Json& request, bool durable, EventCallback done) {
    if (!durable) {
        Post("/v1/event", request, [done = std::move(done)](const engine::BackendTransportReply& reply) {
            if (done) done(EventResponse(reply));
        });
        return;
    }
    // The stored requests must be in the list before the save below, which writes the whole list
    // and would otherwise wipe them out.
    LoadDurable();
    // The random id is made once and goes with each resend. The request belongs to accountPlayer_
    // when that is set and otherwise to userId_; if both are empty, SendDurable gives it to the
    // first player whose session sends it.
    durable_.push_back(
        {RandomHex(16), request, false, std::move(done), !accountPlayer_.empty() ? accountPlayer_ : userId_});
    SaveDurable();
    if (IsAuthenticated()) SendDurable();
}

// Reads the file once per run. The flag is set before reading, so a failure is not tried again
// either.
void BrickClientManager::LoadDurable() {
    if (durableLoaded_) return;
    durableLoaded_ = true;
    std::string path = engine::Files::Combine(engine::Files::DataFolder(), durableFile);
    engine::FileRead read = engine::Files::Read(path);
    if (read.unreadable()) {
        // Its requests are still owed to the backend: the file is not saved over in this run.
        engine::Log::Error("Backend: the durable requests " + path +
                           " cannot be read; kept as they are: " + read.error);
        // From here on SaveDurable does nothing, so requests added in this run live in memory
        // only.
        durableKept_ = true;
        return;
    }
    if (!read) return;
    auto file = engine::JsonUtil::Parse(std::string(read.bytes.begin(), read.bytes.end()));
    if (!file || !file->is_array()) {
        std::string aside;
        if (auto moved = engine::Files::SetAside(path, &aside); moved)
            engine::Log::Error("Backend: the durable request file is damaged and is set aside as " + aside);
        else
            engine::Log::Error("Backend: the durable request file is damaged and could not be set aside: " +
                               moved.error);
        return;
    }
    // Entries without an id or a request object are dropped. Loaded ones start as not sending and
    // have no callback, since a callback cannot be stored.
    for (const Json& entry : *file) {
        std::string id = engine::JsonUtil::StringOr(entry, "requestId", "");
        const Json* request = engine::JsonUtil::GetObject(entry, "request");
        if (!id.empty() && request)
            durable_.push_back({id, *request, false, {}, engine::JsonUtil::StringOr(entry, "player", "")});
    }
}

// Writes the whole list, requests under way included: if the program ends before their answer,
// they are sent again in the next run.
void BrickClientManager::SaveDurable() const {
    if (durableKept_) return;
    Json file = Json::array();
    for (const DurableRequest& entry : durable_)
        file.push_back(
            {{"requestId", entry.requestId}, {"request", entry.request}, {"player", entry.player}});
    std::string path = engine::Files::Combine(engine::Files::DataFolder(), durableFile);
    auto written = engine::Files::WriteAllText(path, engine::JsonUtil::ToText(file));
    if (!written) engine::Log::Error("Backend: the durable requests could not be saved: " + written.error);
}

// Sends each waiting request that belongs to the current player or to nobody yet. Call it only
// with a session, since ownerless requests take userId_ as their owner.
void BrickClientManager::SendDurable() {
    LoadDurable();
    bool owned = false;
    // Entries are used by reference while Post is called, and the reply handler erases from
    // durable_, so a reply must not be delivered before Post returns.
    for (DurableRequest& entry : durable_) {
        if (entry.sending) continue;
        // Another account's request waits for a session of that account.
        if (!entry.player.empty() && entry.player != userId_) continue;
        // An ownerless request is tied to this player before it first goes out, so a later login
        // with another account cannot send it again as its own. One save after the loop records
        // all such changes.
        if (entry.player.empty()) {
            entry.player = userId_;
            owned = true;
        }
        entry.sending = true;
        // The id is added to a copy, so the stored request stays as the caller gave it.
        Json request = entry.request;
        request["requestId"] = entry.requestId;
        std::string id = entry.requestId;
        Post("/v1/event", request, [this, id](const engine::BackendTransportReply& reply) {
            // The entry is found again by its id, because others may have been added or erased
            // since it was sent and a reference kept from then could dangle.
            auto found = std::find_if(durable_.begin(), durable_.end(),
                                      [&](const DurableRequest& e) { return e.requestId == id; });
            if (found == durable_.end()) return;
            // Without an answer the request stays and goes again later.
            if (reply.status == 0 || reply.status == 401 || reply.status == 429 || reply.status >= 500) {
                // Clearing the flag is enough for a repeat: the next SendDurable picks the entry
                // up.
                found->sending = false;
                return;
            }
            // Every other status is final, a refusal such as 400 included. The callback is moved
            // out before its entry is erased, and the list is saved before the callback runs, so
            // the finished request is already off the stored list by then.
            EventCallback done = std::move(found->done);
            durable_.erase(found);
            SaveDurable();
            if (done) done(EventResponse(reply));
        });
    }
    if (owned) SaveDurable();
}

// Ends the session and forgets the requests under way; their callbacks are dropped without being
// called. nextRequest_ is not set back, so a request number is not used twice.
void BrickClientManager::Reset() {
    if (transport_) transport_->CancelAll();
    sessionToken_.clear();
    userId_.clear();
    inFlight_.clear();
    ++generation_;
    // The reply that would have cleared this flag is now ignored, so without this line no further
    // poll would start.
    livePolling_ = false;
    // The same holds for durable requests: left marked as sending, they would be skipped for the
    // rest of the run.
    for (DurableRequest& entry : durable_) entry.sending = false;
}

// The comparison is strict: a device with exactly mbRAMForFullFeatures does not count as having
// enough.
bool BrickClientManager::EnoughRamForFullFeatures() const {
    return engine::Services::Get().device().systemMemorySizeMB() > mbRAMForFullFeatures;
}

// The count is held at 0, since after a surplus removal left it at -1 the next user would bring it
// only to 0 and seem not to be there.
void BrickClientManager::RemoveLocationUser() {
    --locationServicesUsers;
    if (locationServicesUsers < 0) {
        engine::Log::Warning("Location services users is negative: " + std::to_string(locationServicesUsers));
        locationServicesUsers = 0;
    }
}

void BrickClientManager::ForceRetrieveScanLocationsIfNoData() {
    if (HasScanLocationData || retrievingScanLocations) return;
    // The earliest possible time makes the next attempt due at once.
    nextLoadLocationsAttempt = engine::DateTime::MinValue();
    RetrieveScanLocationsIfRequired();
}

void BrickClientManager::RetrieveScanLocationsIfRequired() {
    if (retrievingScanLocations || !engine::Services::Get().device().isInternetReachable() ||
        !IsAuthenticated())
        return;
    // The scan-location map is not part of this game: when the next attempt is due, nothing is asked.
    if (engine::DateTime::Now() < nextLoadLocationsAttempt) return;
}

// IsValid is set only at the very end, so data without both coordinates leaves it untouched
// together with the other fields.
BrickClientManager::ScanLocation::ScanLocation(const Json& data, const std::string& defaultMarker) {
    if (!data.is_object() || !data.contains("latitude") || !data.contains("longitude")) return;
    auto text = [&](const char* key) { return engine::JsonUtil::StringOr(data, key, ""); };
    auto number = [&](const char* key) {
        // Indexing a const Json needs the key to exist, which the check at the top ensures for
        // both coordinates. A value that is not a number, such as "51.5" in quotes, gives 0.
        const Json& value = data[key];
        return value.is_number() ? value.get<float>() : 0.0f;
    };
    title = text("title");
    website = text("website");
    address = text("address");
    special = text("special");
    phone = text("phone");
    snippet = text("snippet");
    mapMarker = text("mapMarker");
    latitude = number("latitude");
    longitude = number("longitude");
    // The default is put in before the extension is looked at, so it may be a bare name too.
    if (mapMarker.empty()) mapMarker = defaultMarker;
    // A bare name is a PNG picture.
    const size_t slash = mapMarker.find_last_of("/\\");
    const size_t dot = mapMarker.find_last_of('.');
    // Only a dot after the last slash marks an extension: "pins/red" and "a.b/red" get ".png"
    // added, while "red.jpg" stays as it is.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) mapMarker += ".png";
    IsValid = true;
}

std::string BrickClientManager::ScanLocation::ToString() const {
    auto number = [](float value) {
        // to_string writes six decimals, so 51.5 starts as "51.500000" and is cut to "51.5". For
        // 100 the zeros are cut back to "100." and the point is then removed; the point keeps the
        // zeros of the whole part from being cut.
        std::string out = std::to_string(value);
        out.erase(out.find_last_not_of('0') + 1);
        if (!out.empty() && out.back() == '.') out.pop_back();
        return out;
    };
    return title + ", " + website + ", " + address + ", " + number(latitude) + ", " + number(longitude) +
           ", " + special + ", " + mapMarker + ", " + phone + ", " + snippet;
}
