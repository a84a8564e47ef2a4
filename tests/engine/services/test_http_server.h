#pragma once
// A tiny HTTP server for the web client's tests: 127.0.0.1 on an ephemeral port, one connection
// at a time, fixed replies by path, and a record of every request it read.

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace services_test {

class TestHttpServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/octet-stream";
    };

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const;
    void Route(const std::string& path, Reply reply);
    // Answers `path` with a 302 to `location`.
    void Redirect(const std::string& path, const std::string& location);
    std::vector<Request> requests() const;
    // Closes the listening socket; later connections are refused.
    void Stop();

private:
    void Serve();
    void Answer(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Reply> routes_;
    std::map<std::string, std::string> redirects_;
    std::vector<Request> requests_;
    std::thread thread_;
};

}  // namespace services_test
