/*
 * A small HTTP server on the loopback interface that gives tests prepared replies and records what
 * it was asked. The constructor binds a port and starts a thread, which accepts one connection at
 * a time, reads a whole request, answers it and closes the connection. Routes, redirects and
 * recorded requests are shared between that thread and the test, so a mutex guards them. Stopping
 * sets a flag that the thread checks between connections.
 */
#include "test_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <sstream>

namespace services_test {

TestHttpServer::TestHttpServer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname() below reads back which one it was, in
    // network byte order.
    address.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(listener_, 8);
    socklen_t length = sizeof(address);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, when the socket is listening and port_ is set, because the thread uses the
    // listener at once.
    thread_ = std::thread([this] { Serve(); });
}

TestHttpServer::~TestHttpServer() {
    Stop();
}

void TestHttpServer::Stop() {
    // The exchange lets only the first call go on, so the destructor can follow an explicit
    // Stop(). The thread is joined before the listener is closed, since it may still be polling
    // that descriptor.
    if (stopping_.exchange(true)) return;
    if (thread_.joinable()) thread_.join();
    close(listener_);
}

std::string TestHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestHttpServer::Redirect(const std::string& path, const std::string& location) {
    std::lock_guard lock(mutex_);
    redirects_[path] = location;
}

void TestHttpServer::Route(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(reply);
}

std::vector<TestHttpServer::Request> TestHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void TestHttpServer::Serve() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // The wait of 20 ms bounds how long an idle server takes to notice stopping_.
        if (poll(&p, 1, 20) != 1) continue;
        int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        Answer(connection);
        close(connection);
    }
}

// Reads until the headers and the announced body have arrived, records the request, then replies.
// A client that stays silent for 2 seconds or hangs up early gets no reply and is not recorded.
void TestHttpServer::Answer(int connection) {
    std::string data;
    char buffer[65536];
    size_t headerEnd = std::string::npos;
    size_t contentLength = 0;
    while (true) {
        pollfd p{connection, POLLIN, 0};
        if (poll(&p, 1, 2000) != 1) return;
        ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
        if (got <= 0) return;
        data.append(buffer, size_t(got));
        if (headerEnd == std::string::npos) {
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd == std::string::npos) continue;
            std::string lower = data.substr(0, headerEnd);
            for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
            size_t at = lower.find("content-length:");
            // "content-length:" is 15 characters long, and stoul skips the space after it. Without
            // this header the length stays 0 and the body is taken as empty.
            if (at != std::string::npos) contentLength = std::stoul(lower.substr(at + 15));
            if (lower.find("expect: 100-continue") != std::string::npos) {
                static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
                // Such a client holds its body back until told to go on, so without this the loop
                // would wait for bytes that are not coming. The final NUL of the array is not
                // sent.
                send(connection, kContinue, sizeof(kContinue) - 1, MSG_NOSIGNAL);
            }
        }
        // With the headers ending at offset 100 and a body of 5 bytes, 109 bytes are needed: the 4
        // are the blank line's "\r\n\r\n".
        if (data.size() >= headerEnd + 4 + contentLength) break;
    }
    Request request;
    std::istringstream head(data.substr(0, headerEnd));
    std::string line;
    std::getline(head, line);
    std::istringstream first(line);
    first >> request.method >> request.path;
    while (std::getline(head, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        // Names are stored in lower case, so tests must look them up that way; a repeated header
        // keeps its last value.
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        size_t start = line.find_first_not_of(' ', colon + 1);
        request.headers[name] = start == std::string::npos ? "" : line.substr(start);
    }
    request.body = data.substr(headerEnd + 4, contentLength);

    Reply reply{404, "not found", "text/plain"};
    std::string location;
    {
        std::lock_guard lock(mutex_);
        // Recorded before the reply goes out, so a client that has its answer will find the
        // request in requests().
        requests_.push_back(request);
        auto it = routes_.find(request.path);
        if (it != routes_.end()) reply = it->second;
        // Looked up after the routes, so a redirect wins when a path has both.
        if (auto hop = redirects_.find(request.path); hop != redirects_.end()) {
            reply = {302, "", "text/plain"};
            location = hop->second;
        }
    }
    std::string response = "HTTP/1.1 " + std::to_string(reply.status) +
                           " Test\r\nContent-Type: " + reply.contentType +
                           (location.empty() ? "" : "\r\nLocation: " + location) +
                           "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                           "\r\nConnection: close\r\n\r\n" + reply.body;
    size_t sent = 0;
    while (sent < response.size()) {
        // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error return instead of a SIGPIPE that would end the test process.
        ssize_t n = send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += size_t(n);
    }
}

}  // namespace services_test
