#include "backend/http_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "backend/backend_service.h"

namespace backend {

BackendHttpServer::BackendHttpServer(BackendService& service)
    : service_(service), server_(std::make_unique<httplib::Server>()) {
    Configure();
}

BackendHttpServer::~BackendHttpServer() {
    Stop();
}

void BackendHttpServer::Configure() {
    // Pictures may be larger than the JSON requests, whose own limit the service checks.
    const BackendLimits& limits = service_.settings().limits;
    server_->set_payload_max_length(std::max(limits.maxBodyBytes, limits.maxUploadBytes + 1));
    server_->set_read_timeout(10, 0);
    server_->set_write_timeout(10, 0);
    server_->set_keep_alive_max_count(1000);
    server_->set_tcp_nodelay(true);
    // A kept-alive connection holds its thread, so there are threads for many players at once.
    server_->new_task_queue = [] { return new httplib::ThreadPool(128); };
    server_->Get(R"(/v1/files/([0-9a-f]+))",
                 [this](const httplib::Request& request, httplib::Response& response) {
                     std::string type, bytes;
                     if (!service_.ServeFile(request.matches[1], request.get_param_value("expires"),
                                             request.get_param_value("sig"), type, bytes)) {
                         response.status = 404;
                         response.set_content(R"({"error":{"file":"NOT_FOUND"}})", "application/json");
                         return;
                     }
                     response.set_content(bytes, type);
                 });
    server_->Post(R"(/v1/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        std::string bearer;
        std::string authorization = request.get_header_value("Authorization");
        if (authorization.rfind("Bearer ", 0) == 0) bearer = authorization.substr(7);
        BackendReply reply =
            request.path == "/v1/uploads"
                ? service_.HandleUpload(bearer, request.get_header_value("Content-Type"), request.body)
                : service_.Handle(request.path, bearer, request.body);
        response.status = reply.status;
        response.set_content(reply.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                             "application/json");
    });
    server_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;
        nlohmann::json body = {{"error", {{"request", "HTTP " + std::to_string(response.status)}}}};
        response.set_content(body.dump(), "application/json");
    });
}

bool BackendHttpServer::Start(const std::string& host, int port, std::string& error) {
    port_ = port == 0 ? server_->bind_to_any_port(host) : (server_->bind_to_port(host, port) ? port : -1);
    if (port_ <= 0) {
        error = "Cannot listen on " + host + ":" + std::to_string(port);
        return false;
    }
    listenEnded_ = false;
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        listenEnded_ = true;
    });
    return true;
}

bool BackendHttpServer::Listen(const std::string& host, int port, std::string& error) {
    if (!server_->bind_to_port(host, port)) {
        error = "Cannot listen on " + host + ":" + std::to_string(port);
        return false;
    }
    port_ = port;
    return server_->listen_after_bind();
}

void BackendHttpServer::Stop() {
    if (!server_) return;
    if (thread_.joinable()) {
        // A stop only reaches a server that is already listening: one asked before its thread got
        // there would listen on for ever, and the join with it.
        while (!listenEnded_ && !server_->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        server_->stop();
        thread_.join();
        return;
    }
    server_->stop();
}

}  // namespace backend
