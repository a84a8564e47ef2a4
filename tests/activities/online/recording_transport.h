// The in-process backend for tests, with the events the game sent kept, and an event answered by
// the test where one is given.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/backend_service.h"
#include "base/online_events/in_process_backend.h"
#include "engine/services/services.h"

class RecordingTransport : public engine::BackendTransport {
public:
    using Json = nlohmann::json;

    explicit RecordingTransport(backend::BackendService& service)
        : inner_(service, engine::Services::Get().mainThread()) {}

    void Post(const std::string& path, const Json& body, const std::string& token, Callback done) override {
        const std::string key = body.value("eventKey", "");
        if (path == "/v1/event") sent.push_back(body);
        auto answer = answers.find(key);
        if (answer == answers.end()) return inner_.Post(path, body, token, std::move(done));
        engine::BackendTransportReply reply;
        reply.status = 200;
        // A failed request: no reply body, only the transport's error.
        reply.error = answer->second.value("transportError", "");
        if (reply.error.empty()) reply.body = answer->second;
        if (holdAnswers)
            held.push_back([done, reply] { done(reply); });
        else
            done(reply);
    }
    std::string Describe() const override { return "the test's backend"; }

    // The events sent with this key, oldest first.
    std::vector<Json> Sent(const std::string& key) const {
        std::vector<Json> out;
        for (const Json& event : sent)
            if (event.value("eventKey", "") == key) out.push_back(event);
        return out;
    }
    int Count(const std::string& key) const { return int(Sent(key).size()); }
    // Answers the held replies, in order.
    void Release() {
        auto replies = std::move(held);
        held.clear();
        for (auto& reply : replies) reply();
    }

    std::vector<Json> sent;
    // Whole reply bodies by event key.
    std::map<std::string, Json> answers;
    bool holdAnswers = false;
    std::vector<std::function<void()>> held;

private:
    InProcessBackendTransport inner_;
};
