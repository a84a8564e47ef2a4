#include "backend/http_server.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "backend/backend_service.h"
#include "backend/work_pool.h"

namespace backend {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Json = nlohmann::json;

std::string ErrorBody(const std::string& key, const std::string& text) {
    return Json{{"error", {{key, text}}}}.dump();
}

std::string ReplyText(const BackendReply& reply) {
    return reply.body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool IsHexText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

// The value of `name` in a query "a=1&b=2", with %XX escapes decoded.
std::string QueryValue(std::string_view query, std::string_view name) {
    while (!query.empty()) {
        size_t end = query.find('&');
        std::string_view pair = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        size_t equals = pair.find('=');
        if (pair.substr(0, equals) != name) continue;
        std::string value;
        std::string_view raw =
            equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '%' && i + 2 < raw.size() && IsHexText(raw.substr(i + 1, 2))) {
                value.push_back(static_cast<char>(std::stoi(std::string(raw.substr(i + 1, 2)), nullptr, 16)));
                i += 2;
            } else {
                value.push_back(raw[i] == '+' ? ' ' : raw[i]);
            }
        }
        return value;
    }
    return {};
}

}  // namespace

struct BackendHttpServer::Impl {
    Impl(BackendService& owner) : service(owner), limits(owner.settings().limits) {}

    BackendService& service;
    const BackendLimits& limits;
    std::mutex addressesMutex;
    std::map<std::string, int> perAddress;
    std::atomic<int> open{0};
    // Made by Start and destroyed by Stop, the pools before the network, whose end closes every
    // connection still open.
    std::unique_ptr<net::io_context> network;
    std::optional<tcp::acceptor> acceptor;
    std::optional<net::steady_timer> acceptRetry;
    std::unique_ptr<WorkPool> store;
    std::unique_ptr<WorkPool> hashing;
    std::vector<std::thread> threads;
    int port = 0;
    int threadTotal = 0;
    std::mutex runMutex;
    std::condition_variable runEnded;
    bool running = false;

    void Accept();
    void Open(tcp::socket socket);
    bool Admit(const std::string& address) {
        std::lock_guard lock(addressesMutex);
        int& count = perAddress[address];
        if (count >= limits.maxConnectionsPerAddress) {
            if (count == 0) perAddress.erase(address);
            return false;
        }
        ++count;
        return true;
    }
    void Leave(const std::string& address) {
        std::lock_guard lock(addressesMutex);
        auto found = perAddress.find(address);
        if (found != perAddress.end() && --found->second <= 0) perAddress.erase(found);
    }
};

namespace {

using Impl = BackendHttpServer::Impl;

// One client connection: it waits for a request (the idle timeout), reads it whole (the read
// timeout), hands it to a pool and writes the answer, on the network threads through its strand.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Impl& server, tcp::socket socket, std::string address, bool admitted)
        : server_(server), stream_(std::move(socket)), address_(std::move(address)), admitted_(admitted) {
        ++server_.open;
    }
    ~Connection() {
        if (admitted_) server_.Leave(address_);
        --server_.open;
    }

    void Start() {
        if (!admitted_) {
            Send(429, ErrorBody("connection", "too many connections from this address"), false);
            return;
        }
        WaitForRequest();
    }

    // The answer of a request, from any thread.
    void Answer(BackendReply reply) {
        net::dispatch(stream_.get_executor(), [self = shared_from_this(), reply = std::move(reply)] {
            self->Send(reply.status, ReplyText(reply), self->keepAlive_, "application/json",
                       reply.retryAfterSeconds);
        });
    }

    // Runs the request's step, and the steps it leaves, each on its pool. `ahead`: before the new
    // logins that wait (a request of a player in the game, or the later step of a begun one).
    void Continue(std::function<BackendReply()> step, bool hashes, bool ahead) {
        WorkPool& pool = hashes ? *server_.hashing : *server_.store;
        bool taken = pool.Post(
            [self = shared_from_this(), step = std::move(step)] {
                BackendReply reply;
                try {
                    reply = step();
                } catch (const std::exception& e) {
                    reply.status = 500;
                    reply.body = {{"error", {{"server", std::string("The request failed: ") + e.what()}}}};
                }
                if (!reply.next) return self->Answer(std::move(reply));
                bool nextHashes = reply.nextHashes;
                self->Continue(std::exchange(reply.next, nullptr), nextHashes, true);
            },
            ahead);
        if (!taken) Busy();
    }

private:
    void WaitForRequest() {
        if (buffer_.size() > 0) return ReadRequest();
        stream_.expires_after(std::chrono::seconds(server_.limits.idleTimeoutSeconds));
        stream_.async_read_some(buffer_.prepare(8192),
                                [self = shared_from_this()](beast::error_code ec, size_t n) {
                                    if (ec) return self->Close();
                                    self->buffer_.commit(n);
                                    self->ReadRequest();
                                });
    }

    void ReadRequest() {
        const BackendLimits& limits = server_.limits;
        parser_.emplace();
        parser_->header_limit(static_cast<uint32_t>(limits.maxHeaderBytes));
        // Pictures may be larger than the JSON requests, whose own limit the service checks.
        parser_->body_limit(
            std::max(limits.maxBodyBytes, limits.maxUploadBytes + BackendService::maxUploadFormOverhead + 1));
        stream_.expires_after(std::chrono::seconds(limits.readTimeoutSeconds));
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (ec == http::error::header_limit)
            return Send(431, ErrorBody("request", "The request's headers are too large"), false);
        if (ec == http::error::body_limit)
            return Send(413, ErrorBody("request", "The request is too large"), false);
        if (ec && ec.category() == http::make_error_code(http::error::bad_method).category() &&
            ec != http::error::end_of_stream && ec != http::error::partial_message)
            return Send(400, ErrorBody("request", "HTTP 400"), false);
        // A timeout, a closed or broken connection: the client is gone or too slow.
        if (ec) return Close();
        stream_.expires_never();
        request_ = parser_->release();
        parser_.reset();
        keepAlive_ = request_.keep_alive();
        Dispatch();
    }

    void Dispatch() {
        std::string target(request_.target());
        size_t question = target.find('?');
        std::string path = target.substr(0, question);
        std::string query = question == std::string::npos ? std::string() : target.substr(question + 1);
        BackendService& service = server_.service;
        if (request_.method() == http::verb::get && path.rfind("/v1/files/", 0) == 0) {
            std::string id = path.substr(10);
            if (!IsHexText(id)) return Send(404, ErrorBody("file", "NOT_FOUND"), keepAlive_);
            std::string expires = QueryValue(query, "expires"), signature = QueryValue(query, "sig");
            bool taken = server_.store->Post(
                [self = shared_from_this(), &service, id, expires, signature] {
                    auto type = std::make_shared<std::string>();
                    auto bytes = std::make_shared<std::string>();
                    bool found = false;
                    try {
                        found = service.ServeFile(id, expires, signature, *type, *bytes);
                    } catch (const std::exception&) {
                    }
                    net::dispatch(self->stream_.get_executor(), [self, found, type, bytes] {
                        if (!found) return self->Send(404, ErrorBody("file", "NOT_FOUND"), self->keepAlive_);
                        self->Send(200, std::move(*bytes), self->keepAlive_, *type);
                    });
                },
                true);
            if (!taken) Busy();
            return;
        }
        if (request_.method() != http::verb::post || path.rfind("/v1/", 0) != 0)
            return Send(404, ErrorBody("request", "HTTP 404"), keepAlive_);

        std::string bearer;
        std::string authorization(request_[http::field::authorization]);
        if (authorization.rfind("Bearer ", 0) == 0) bearer = authorization.substr(7);
        auto body = std::make_shared<std::string>(std::move(request_.body()));
        // A player with a session is in the game: its request goes before the logins that wait,
        // so that a crowd logging in at once does not hold up the saves of those already in.
        bool inGame = !bearer.empty();
        if (path == "/v1/uploads") {
            std::string type(request_[http::field::content_type]);
            return Continue(
                [&service, bearer, type, body] { return service.HandleUpload(bearer, type, *body); }, false,
                inGame);
        }
        if (path == "/v1/live") {
            const void* owner = &server_;
            bool taken = server_.store->Post(
                [self = shared_from_this(), &service, bearer, body, owner] {
                    service.StartLivePoll(
                        bearer, *body, [self](BackendReply reply) { self->Answer(std::move(reply)); }, owner);
                },
                inGame);
            if (!taken) Busy();
            return;
        }
        Continue([&service, path, bearer, body,
                  address = address_] { return service.Begin(path, bearer, *body, address); },
                 false, inGame);
    }

    void Busy() {
        BackendReply reply;
        reply.status = 503;
        reply.body = {{"error", {{"server", "The server is busy"}}}};
        reply.retryAfterSeconds = 1;
        Answer(std::move(reply));
    }

    void Send(int status, std::string body, bool keepAlive, const std::string& type = "application/json",
              int retryAfter = 0) {
        auto response = std::make_shared<http::response<http::string_body>>(
            static_cast<http::status>(status), request_.version() ? request_.version() : 11);
        response->set(http::field::content_type, type);
        if (retryAfter > 0) response->set(http::field::retry_after, std::to_string(retryAfter));
        response->keep_alive(keepAlive);
        response->body() = std::move(body);
        response->prepare_payload();
        stream_.expires_after(std::chrono::seconds(server_.limits.writeTimeoutSeconds));
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response, keepAlive](beast::error_code ec, size_t) {
                              if (ec) return self->Close();
                              if (!keepAlive) return self->Linger();
                              self->WaitForRequest();
                          });
    }

    // After a last answer: the client reads it before the connection ends, while what it still
    // sends is read and dropped for a moment (closing with unread bytes would reset the
    // connection and could lose the answer).
    void Linger() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.expires_after(std::chrono::seconds(1));
        buffer_.clear();
        stream_.async_read_some(buffer_.prepare(8192),
                                [self = shared_from_this()](beast::error_code ec, size_t) {
                                    if (ec) return self->Close();
                                    self->Linger();
                                });
    }

    void Close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    Impl& server_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::request<http::string_body> request_;
    std::string address_;
    bool admitted_;
    bool keepAlive_ = false;
};

}  // namespace

void BackendHttpServer::Impl::Accept() {
    acceptor->async_accept(net::make_strand(*network), [this](beast::error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted || !acceptor->is_open()) return;
        if (ec) {
            // Out of open files, most likely: accept again in a moment.
            acceptRetry->expires_after(std::chrono::milliseconds(100));
            acceptRetry->async_wait([this](beast::error_code waited) {
                if (!waited) Accept();
            });
            return;
        }
        Open(std::move(socket));
        // The others that wait in the listen queue are taken now too: accepting one per turn of
        // the network threads would leave a crowd that connects at once waiting behind every
        // other connection's work.
        for (int more = 0; more < 256; ++more) {
            tcp::socket next(net::make_strand(*network));
            beast::error_code none;
            acceptor->accept(next, none);
            if (none) break;
            Open(std::move(next));
        }
        Accept();
    });
}

void BackendHttpServer::Impl::Open(tcp::socket socket) {
    beast::error_code unknown;
    // Answers go out at once, not held back to be joined with later bytes.
    socket.set_option(tcp::no_delay(true), unknown);
    tcp::endpoint peer = socket.remote_endpoint(unknown);
    std::string address = unknown ? std::string() : peer.address().to_string();
    bool admitted = Admit(address);
    std::make_shared<Connection>(*this, std::move(socket), address, admitted)->Start();
}

BackendHttpServer::BackendHttpServer(BackendService& service) : impl_(std::make_unique<Impl>(service)) {}

BackendHttpServer::~BackendHttpServer() {
    Stop();
}

bool BackendHttpServer::Start(const std::string& host, int port, std::string& error) {
    Impl& s = *impl_;
    if (s.network) {
        error = "The server is serving already";
        return false;
    }
    s.network = std::make_unique<net::io_context>(std::max(1, s.limits.networkThreads));
    beast::error_code ec;
    auto address = net::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
    if (!ec) {
        s.acceptor.emplace(net::make_strand(*s.network));
        tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
        s.acceptor->open(endpoint.protocol(), ec);
        if (!ec) s.acceptor->set_option(net::socket_base::reuse_address(true), ec);
        if (!ec) s.acceptor->bind(endpoint, ec);
        // As long a queue of connections not yet accepted as the system allows: a crowd that
        // connects at once waits there instead of being turned away.
        if (!ec) s.acceptor->listen(net::socket_base::max_listen_connections, ec);
        if (!ec) s.acceptor->non_blocking(true, ec);
    }
    if (ec) {
        error = "Cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message();
        s.acceptor.reset();
        s.network.reset();
        return false;
    }
    s.port = s.acceptor->local_endpoint().port();
    s.acceptRetry.emplace(s.acceptor->get_executor());
    size_t waiting = static_cast<size_t>(std::max(1, s.limits.maxWaitingRequests));
    int storeThreads = std::max(1, s.service.storeThreads());
    s.store = std::make_unique<WorkPool>(storeThreads, waiting);
    s.hashing = std::make_unique<WorkPool>(std::max(1, s.limits.hashThreads), waiting);
    net::post(s.acceptor->get_executor(), [&s] { s.Accept(); });
    int networkThreads = std::max(1, s.limits.networkThreads);
    for (int i = 0; i < networkThreads; ++i)
        s.threads.emplace_back([&s] {
            auto guard = net::make_work_guard(*s.network);
            s.network->run();
        });
    s.threadTotal = networkThreads + storeThreads + std::max(1, s.limits.hashThreads);
    std::lock_guard lock(s.runMutex);
    s.running = true;
    return true;
}

bool BackendHttpServer::Listen(const std::string& host, int port, std::string& error) {
    if (!Start(host, port, error)) return false;
    std::unique_lock lock(impl_->runMutex);
    impl_->runEnded.wait(lock, [&] { return !impl_->running; });
    return true;
}

void BackendHttpServer::Stop() {
    Impl& s = *impl_;
    if (!s.network) return;
    // Waiting polls answer empty, running requests end, and then the network stops; the
    // connections still open close with it.
    s.service.EndLivePolls(&s);
    s.store->Stop();
    s.hashing->Stop();
    // A poll that a store thread took up meanwhile began after the first call: it ends now,
    // before the connections it answers go with the server.
    s.service.EndLivePolls(&s);
    s.network->stop();
    for (std::thread& thread : s.threads) thread.join();
    s.threads.clear();
    s.acceptRetry.reset();
    s.acceptor.reset();
    s.store.reset();
    s.hashing.reset();
    s.network.reset();
    std::lock_guard lock(s.runMutex);
    s.running = false;
    s.runEnded.notify_all();
}

int BackendHttpServer::port() const {
    return impl_->port;
}

int BackendHttpServer::openConnections() const {
    return impl_->open.load();
}

int BackendHttpServer::threadCount() const {
    return impl_->threadTotal;
}

}  // namespace backend
