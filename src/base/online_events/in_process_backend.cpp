/*
 * Runs each request through the backend service inside Post itself and defers only the finished
 * reply, which the main-thread queue passes to the callback later.
 */
#include "base/online_events/in_process_backend.h"

#include "backend/backend_service.h"
#include "engine/services/json_util.h"

void InProcessBackendTransport::Post(const std::string& path, const engine::Json& body,
                                     const std::string& sessionToken, Callback done) {
    backend::BackendReply reply = service_.Handle(path, sessionToken, engine::JsonUtil::ToText(body));
    engine::BackendTransportReply answer;
    answer.status = reply.status;
    answer.body = std::move(reply.body);
    // A refusal keeps its status and body; a 404, for example, also gains this text.
    if (answer.status < 200 || answer.status > 299)
        answer.error = "The backend answered with status " + std::to_string(answer.status);
    queue_.Post([done = std::move(done), answer = std::move(answer)] {
        if (done) done(answer);
    });
}
