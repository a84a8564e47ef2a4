#pragma once
// The backend's handlers in the game's own process: each request is answered in a later frame,
// as a server would answer it.

#include <memory>
#include <string>

#include "engine/services/backend/backend_transport.h"
#include "engine/services/main_thread_queue.h"

namespace backend {
class BackendService;
}

class InProcessBackendTransport : public engine::BackendTransport {
public:
    InProcessBackendTransport(backend::BackendService& service, engine::MainThreadQueue& queue)
        : service_(service), queue_(queue) {}
    void Post(const std::string& path, const engine::Json& body, const std::string& sessionToken,
              Callback done) override;
    std::string Describe() const override { return "the in-process backend"; }

private:
    backend::BackendService& service_;
    engine::MainThreadQueue& queue_;
};
