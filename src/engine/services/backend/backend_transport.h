#pragma once
// How the game reaches its backend: one JSON request to a path ("/v1/auth/device",
// "/v1/event", ...) with the session token, answered once, on the main thread, in a later frame.
// Over HTTP to a server, or to the backend's handlers running in the game's own process.

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/services/json_util.h"
#include "engine/services/net/web_client.h"

namespace engine {

struct BackendTransportReply {
    int status = 0;  // the HTTP status; 0 when no reply came (the error says why)
    Json body = Json::object();
    std::string error;
};

class BackendTransport {
public:
    using Callback = std::function<void(const BackendTransportReply&)>;
    virtual ~BackendTransport() = default;
    virtual void Post(const std::string& path, const Json& body, const std::string& sessionToken,
                      Callback done) = 0;
    // Where the requests go, for the log (never a secret).
    virtual std::string Describe() const = 0;
    // The server's base address, empty when the requests go to no server.
    virtual std::string BaseAddress() const { return {}; }
    // Ends every request still waiting for its answer (a long poll held open by the server
    // among them), so that none keeps a connection from the requests that follow. Each callback
    // is still called once, with an error.
    virtual void CancelAll() {}
};

// Requests over the web client to a server's base address ("http://127.0.0.1:8080").
class HttpBackendTransport : public BackendTransport {
public:
    HttpBackendTransport(WebClient& web, std::string baseAddress);
    void Post(const std::string& path, const Json& body, const std::string& sessionToken,
              Callback done) override;
    std::string Describe() const override { return baseAddress_; }
    std::string BaseAddress() const override { return baseAddress_; }
    void CancelAll() override;

private:
    WebClient& web_;
    std::string baseAddress_;
    // The web client's ids of the requests not yet answered.
    std::shared_ptr<std::set<uint64_t>> pending_ = std::make_shared<std::set<uint64_t>>();
};

}  // namespace engine
