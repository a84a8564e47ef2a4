#pragma once
// Backends that are there and not there, for the whole-game tests of what the game says without
// one: a relay on 127.0.0.1 that takes connections and never answers (or answers only through a
// server behind it), and a port where nothing listens.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace online_play {

// A backend address on 127.0.0.1 that accepts connections and reads each request. It passes
// them on to a server and its answers back, or, when it has none or the request is a code's
// redemption, holds the connection open and never answers: a server that has gone silent.
class SilentRelay {
public:
    explicit SilentRelay(int serverPort = 0) : serverPort_(serverPort) {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in address = Loopback(0);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(listener_, 16);
        socklen_t length = sizeof(address);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        accepter_ = std::thread([this] { Accept(); });
    }
    ~SilentRelay() {
        stopping_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        accepter_.join();
        {
            std::lock_guard lock(mutex_);
            for (int connection : connections_) shutdown(connection, SHUT_RDWR);
        }
        for (std::thread& thread : threads_) thread.join();
        for (int connection : connections_) close(connection);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Redemptions that reached it (and were held).
    int heldRedemptions() const { return heldRedemptions_; }

private:
    static sockaddr_in Loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(uint16_t(port));
        return address;
    }
    // One whole HTTP message from the socket (its head and a body of its Content-Length); empty
    // when the socket closed first.
    static std::string ReadMessage(int socket) {
        std::string message;
        char buffer[4096];
        size_t need = std::string::npos;
        while (need == std::string::npos || message.size() < need) {
            const ssize_t got = recv(socket, buffer, sizeof(buffer), 0);
            if (got <= 0) return "";
            message.append(buffer, size_t(got));
            const size_t head = message.find("\r\n\r\n");
            if (need == std::string::npos && head != std::string::npos) {
                std::string lower = message.substr(0, head);
                for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
                const size_t length = lower.find("content-length:");
                need = head + 4 + (length == std::string::npos ? 0 : std::stoul(lower.substr(length + 15)));
            }
        }
        return message;
    }
    static bool SendAll(int socket, const std::string& bytes) {
        for (size_t sent = 0; sent < bytes.size();) {
            const ssize_t n = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += size_t(n);
        }
        return true;
    }
    void Accept() {
        for (;;) {
            const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0 || stopping_) {
                if (connection >= 0) close(connection);
                return;
            }
            std::lock_guard lock(mutex_);
            connections_.push_back(connection);
            threads_.emplace_back([this, connection] { Serve(connection); });
        }
    }
    void Serve(int connection) {
        for (;;) {
            const std::string request = ReadMessage(connection);
            if (request.empty()) return;
            if (serverPort_ == 0 || request.find("RedeemCode") != std::string::npos) {
                if (request.find("RedeemCode") != std::string::npos) ++heldRedemptions_;
                // Held: the next read ends only when the game or the relay closes the connection.
                char byte;
                while (recv(connection, &byte, 1, 0) > 0) {
                }
                return;
            }
            const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address = Loopback(serverPort_);
            std::string answer;
            if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                SendAll(server, request))
                answer = ReadMessage(server);
            close(server);
            if (answer.empty() || !SendAll(connection, answer)) return;
        }
    }

    int serverPort_ = 0;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> heldRedemptions_{0};
    std::mutex mutex_;
    std::vector<int> connections_;
    std::vector<std::thread> threads_;
    std::thread accepter_;
};

// A port of 127.0.0.1 where nothing listens.
inline int ClosedPort() {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

}  // namespace online_play
