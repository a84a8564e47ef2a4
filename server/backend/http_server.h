#pragma once
// The backend's handlers served over HTTP on one address: POST requests with JSON bodies, the
// session in the "Authorization: Bearer" header, and GET of signed picture addresses.
//
// Event-driven: a few network threads wait on every connection at once, so an open, idle, slow or
// long-polling connection costs no thread. A request's store work runs on a pool with a thread per
// store connection, password hashing on a pool of its own that holds no store connection, and a
// live poll waits in the service until its message or its end. The limits of BackendLimits apply:
// connections per address, header and body sizes, and the idle, read and write timeouts (a client
// that sends its request too slowly is dropped when the read timeout ends).

#include <memory>
#include <string>

namespace backend {

class BackendService;

class BackendHttpServer {
public:
    explicit BackendHttpServer(BackendService& service);
    ~BackendHttpServer();

    // Binds the address (port 0: any free port) and serves on threads of its own.
    bool Start(const std::string& host, int port, std::string& error);
    // Serves until Stop.
    bool Listen(const std::string& host, int port, std::string& error);
    void Stop();
    int port() const;
    // Connections open now, and threads the server runs (network, store and hashing).
    int openConnections() const;
    int threadCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
