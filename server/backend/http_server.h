#pragma once
// The backend's handlers served over HTTP on one address: POST requests with JSON bodies, the
// session in the "Authorization: Bearer" header. Bodies above the service's limit are refused
// before they are read whole.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace backend {

class BackendService;

class BackendHttpServer {
public:
    explicit BackendHttpServer(BackendService& service);
    ~BackendHttpServer();

    // Binds the address (port 0: any free port) and serves on a thread of its own.
    bool Start(const std::string& host, int port, std::string& error);
    // Serves on the calling thread until Stop.
    bool Listen(const std::string& host, int port, std::string& error);
    void Stop();
    int port() const { return port_; }

private:
    void Configure();

    BackendService& service_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
    int port_ = 0;
};

}  // namespace backend
