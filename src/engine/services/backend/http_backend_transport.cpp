/*
 * Turns each Post into a web request and each response into one reply with a status, a JSON object
 * and an error text. The ids in pending_ tie the methods together: Post adds one, the response
 * callback removes it, and CancelAll cancels those still there.
 */
#include "engine/services/backend/backend_transport.h"

namespace engine {

HttpBackendTransport::HttpBackendTransport(WebClient& web, std::string baseAddress)
    : web_(web), baseAddress_(std::move(baseAddress)) {
    while (!baseAddress_.empty() && baseAddress_.back() == '/') baseAddress_.pop_back();
}

void HttpBackendTransport::Post(const std::string& path, const Json& body, const std::string& sessionToken,
                                Callback done) {
    WebRequestOptions options;
    if (!sessionToken.empty()) options.headers["Authorization"] = "Bearer " + sessionToken;
    options.maxResponseBytes = 16ull << 20;
    // A response may arrive after this transport is gone. The weak pointer then skips the
    // bookkeeping, and the caller's callback still runs.
    std::weak_ptr<std::set<uint64_t>> pending = pending_;
    const uint64_t id = web_.PostJson(
        baseAddress_ + path, JsonUtil::ToText(body),
        [done = std::move(done), pending](const WebResponse& response) {
            if (auto ids = pending.lock()) ids->erase(response.requestId);
            BackendTransportReply reply;
            reply.status = static_cast<int>(response.statusCode);
            if (!response.body.empty()) {
                if (auto parsed = JsonUtil::Parse(response.text()))
                    reply.body = std::move(*parsed);
                else if (response.ok)
                    reply.error = "The backend's reply is not JSON";
            }
            if (!response.ok && reply.error.empty()) reply.error = response.error;
            // A successful reply of [1,2] parses but is no object, so it becomes an error with an
            // empty body. An empty successful reply passes as {} without an error.
            if (reply.error.empty() && !reply.body.is_object()) {
                reply.error = "The backend's reply is not a JSON object";
                reply.body = Json::object();
            }
            if (done) done(reply);
        },
        std::move(options));
    // This relies on the callback running in a later frame: run inside PostJson, it would erase
    // the id before it was added, leaving it here for good.
    pending_->insert(id);
}

void HttpBackendTransport::CancelAll() {
    // Cancelling delivers each result later, on the main thread, so the set is copied first.
    const std::set<uint64_t> ids = *pending_;
    for (uint64_t id : ids) web_.Cancel(id);
}

}  // namespace engine
