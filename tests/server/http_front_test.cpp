// The HTTP front under many connections: idle, slow and waiting connections take no thread and
// hold up no other player; a client too slow with its request is dropped at the read timeout;
// connections per address and header sizes are limited.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "backend/backend_service.h"
#include "backend/http_server.h"

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Gives each caller a database path of its own: the process id separates test processes running at
// once, and the counter separates the calls within one.
std::string TempDatabase() {
    static int counter = 0;
    auto path = std::filesystem::temp_directory_path() /
                ("zindelo-front-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".sqlite");
    // A later process can get the same id, so a database left under this name is removed and the
    // test begins with an empty store.
    std::filesystem::remove(path);
    return path.string();
}

// A connection that says as little as the test wants.
class RawConnection {
public:
    // A failed connect is only recorded, and the test asks connected() for it. A successful one
    // means no more than that the system took the connection; the server may not have counted it
    // yet.
    explicit RawConnection(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        // Every connection comes from the loopback address, so all of a test's connections share
        // one per-address allowance.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        // Bounds each blocking recv in ReadUntil to five seconds, so a silent server fails the
        // test and does not hang it. Closed() passes MSG_DONTWAIT and never waits.
        timeval wait{5, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~RawConnection() { ::close(fd_); }
    // The destructor closes the descriptor, so a copy would close it a second time, perhaps after
    // the number was given to another socket. The tests therefore keep connections in unique_ptr.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    bool Send(const std::string& bytes) {
        // MSG_NOSIGNAL makes a send to a closed connection return an error; without it SIGPIPE
        // would end the whole test process. A partly taken send counts as a failure too.
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Whether the server has closed the connection (without waiting).
    bool Closed() {
        char byte;
        // MSG_PEEK leaves the byte in the socket, so a check here takes nothing from a later
        // ReadUntil.
        ssize_t got = ::recv(fd_, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        // Zero is an orderly close, and an error such as a reset counts as closed as well. EAGAIN
        // or EWOULDBLOCK means open with nothing to read. Unread bytes make the connection look
        // open even when a close follows them.
        return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }
    // What arrives until `text` is among it, at most five seconds.
    std::string ReadUntil(const std::string& text) {
        std::string got;
        char buffer[4096];
        // Searches all that has arrived so far, since the text may be split between two reads. A
        // close, an error or the receive timeout ends the loop, and the caller gets whatever came
        // before it.
        while (got.find(text) == std::string::npos) {
            ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got.append(buffer, static_cast<size_t>(n));
        }
        return got;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

std::string PostText(const std::string& path, const std::string& token, const std::string& body) {
    // The Content-Length is counted from the body, and the blank line ends the headers, so the
    // server has a complete request as soon as these bytes arrive.
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

// Counts the test's own threads along with the server's, as both run in this process; only the
// difference between two readings says something about the server. Gives -1 where the status file
// or its line is missing.
int ThreadsOfThisProcess() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    return -1;
}

// The server notices connects and closes on its own threads, so tests wait for a state and do not
// read it once. The condition is tried before the clock, so one that already holds returns at
// once, even with no time allowed.
template <class Condition>
bool WaitFor(Condition condition, std::chrono::seconds most = std::chrono::seconds(20)) {
    auto end = Clock::now() + most;
    while (!condition()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

struct Front {
    explicit Front(backend::BackendSettings settings) {
        std::string error;
        service = backend::BackendService::Open(TempDatabase(), std::move(settings), error);
        // EXPECT and not ASSERT: a fatal assertion returns from its function with a value, which a
        // constructor does not allow.
        EXPECT_TRUE(service) << error;
        server = std::make_unique<backend::BackendHttpServer>(*service);
        // Port 0 lets the system choose a free port, so tests running side by side do not collide;
        // they read the chosen one from server->port().
        EXPECT_TRUE(server->Start("127.0.0.1", 0, error)) << error;
    }
    // The token and the player's id.
    std::pair<std::string, std::string> DeviceLogin(int player) {
        char id[40];
        // Pads the number to 32 digits, so player 7 becomes 31 zeros and a 7. Each number is a
        // device, and so a player, of its own.
        std::snprintf(id, sizeof id, "%032d", player);
        Json reply = service
                         ->Handle("/v1/auth/device", "",
                                  Json{{"deviceId", id}, {"deviceSecret", std::string(64, 'a')}}.dump())
                         .body;
        return {reply.value("authToken", ""), reply.value("userId", "")};
    }
    // The server holds a reference to the service, so the service is declared first: members are
    // destroyed in reverse order, and the server goes before what it uses.
    std::unique_ptr<backend::BackendService> service;
    std::unique_ptr<backend::BackendHttpServer> server;
};

TEST(BackendHttpFront, IdleSlowAndWaitingConnectionsTakeNoThreadAndHoldUpNoOtherPlayer) {
    backend::BackendSettings settings;
    // The test opens 1000 + 200 + 100 connections and one more for the client, 1301 from one
    // address, so the limit must lie above that.
    settings.limits.maxConnectionsPerAddress = 2000;
    // Long enough that the slow connections are not dropped while the test is still counting them.
    settings.limits.readTimeoutSeconds = 60;
    Front front(settings);
    // Far more connections than the server has threads (two network, four store, two hashing).
    constexpr int kIdle = 1000, kSlow = 200, kPolls = 100;
    // Read after the front has started, so the server's own threads are already in the number and
    // only those added under load show up later.
    int threadsBefore = ThreadsOfThisProcess();
    std::vector<std::unique_ptr<RawConnection>> idle, slow, polls;
    for (int i = 0; i < kIdle; ++i) idle.push_back(std::make_unique<RawConnection>(front.server->port()));
    for (int i = 0; i < kSlow; ++i) {
        slow.push_back(std::make_unique<RawConnection>(front.server->port()));
        // The header line is left open and no blank line follows, so the request stays unfinished
        // however many bytes are added.
        slow.back()->Send("POST /v1/event HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
    }
    std::vector<std::string> pollPlayers;
    for (int i = 0; i < kPolls; ++i) {
        auto [token, player] = front.DeviceLogin(i);
        pollPlayers.push_back(player);
        polls.push_back(std::make_unique<RawConnection>(front.server->port()));
        polls.back()->Send(PostText("/v1/live", token, R"({"waitSeconds":15})"));
    }
    for (auto* group : {&idle, &slow, &polls})
        for (auto& connection : *group) ASSERT_TRUE(connection->connected());
    // Waits until the server itself has counted all 1300, since the thread count below means
    // nothing before it holds them.
    ASSERT_TRUE(WaitFor([&] { return front.server->openConnections() == kIdle + kSlow + kPolls; }))
        << front.server->openConnections();
    // The slow ones go on sending, a byte at a time.
    for (auto& connection : slow) EXPECT_TRUE(connection->Send("a"));
    // The live polls' one waiting thread is all that is new.
    EXPECT_LE(ThreadsOfThisProcess() - threadsBefore, 1);

    // Another player logs in, saves and reads back over a connection of its own meanwhile.
    httplib::Client client("127.0.0.1", front.server->port());
    // If the waiting connections did block the server, the request would come back as an empty
    // result after five seconds and fail the check below.
    client.set_read_timeout(5, 0);
    auto login =
        client.Post("/v1/auth/device",
                    Json{{"deviceId", std::string(32, 'e')}, {"deviceSecret", std::string(64, 'e')}}.dump(),
                    "application/json");
    ASSERT_TRUE(login);
    ASSERT_EQ(login->status, 200);
    httplib::Headers headers{
        {"Authorization", "Bearer " + Json::parse(login->body)["authToken"].get<std::string>()}};
    const std::string guid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    auto saved = client.Post("/v1/event", headers,
                             Json{{"eventKey", "UploadAndDeleteGameData"},
                                  {"directory", "amoebas"},
                                  {"guid", guid},
                                  {"dataFile", "states"},
                                  {"dataIsGrouped", 0},
                                  {"data", {{"type", "S"}, {"moo", 0.5}}}}
                                 .dump(),
                             "application/json");
    ASSERT_TRUE(saved);
    EXPECT_EQ(Json::parse(saved->body)["scriptData"]["update-success"], "1 stored") << saved->body;
    auto read = client.Post(
        "/v1/event", headers,
        Json{{"eventKey", "DownloadGameDataPaginated"}, {"directory", "amoebas"}, {"page", ""}}.dump(),
        "application/json");
    ASSERT_TRUE(read);
    // The value sits under the directory, the first entry, its data and the name given as
    // dataFile. 0.5 is exact in binary, so it can be compared for equality after the round trip.
    EXPECT_EQ(
        Json::parse(read->body)["scriptData"]["download-success"]["amoebas"][0]["data"]["states"]["moo"],
        0.5);

    // A waiting poll gets the message left for its player; the others wait on.
    std::string error;
    // pollPlayers and polls are filled in the same loop, so index 7 is the same player in both.
    // Poll 8 belongs to another player and has to stay open.
    ASSERT_TRUE(front.service->SendMessage(pollPlayers[7], "Bob", "Hi", "A live hello", true, error))
        << error;
    std::string answer = polls[7]->ReadUntil("A live hello");
    EXPECT_NE(answer.find("A live hello"), std::string::npos) << answer;
    EXPECT_FALSE(polls[8]->Closed());
    EXPECT_FALSE(idle[0]->Closed());
    front.server->Stop();
}

TEST(BackendHttpFront, AClientThatSendsItsRequestTooSlowlyIsDroppedAtTheReadTimeout) {
    backend::BackendSettings settings;
    settings.limits.readTimeoutSeconds = 1;
    Front front(settings);
    RawConnection idle(front.server->port());
    RawConnection slow(front.server->port());
    ASSERT_TRUE(slow.Send("POST /v1/event HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "));
    auto start = Clock::now();
    bool dropped = false;
    // A byte every 200 ms keeps the connection busy, but its request never ends.
    while (!dropped && Clock::now() - start < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Both checks are needed: an answer sent before the close would hide it from Closed(), but
        // a later send then fails.
        dropped = slow.Closed() || !slow.Send("a");
    }
    EXPECT_TRUE(dropped);
    // The timeout is one second. The clock starts just after the first bytes were sent, so the
    // bound leaves 200 ms for that gap while still catching a drop at the first bytes.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(800));
    // A connection that has sent nothing waits for its idle timeout, a minute.
    EXPECT_FALSE(idle.Closed());
    // One remains of the two: the slow connection is gone from the server's count as well, and the
    // idle one is still in it.
    EXPECT_TRUE(WaitFor([&] { return front.server->openConnections() == 1; }));
}

TEST(BackendHttpFront, ConnectionsPerAddressAndHeaderSizesAreLimited) {
    backend::BackendSettings settings;
    settings.limits.maxConnectionsPerAddress = 4;
    Front front(settings);
    std::vector<std::unique_ptr<RawConnection>> open;
    for (int i = 0; i < 4; ++i) open.push_back(std::make_unique<RawConnection>(front.server->port()));
    // The four must be counted before the fifth comes, or the fifth could be let in and the
    // refusal missed.
    ASSERT_TRUE(WaitFor([&] { return front.server->openConnections() == 4; }));
    httplib::Client client("127.0.0.1", front.server->port());
    // Each request then closes its connection after the answer, which lets the count fall back to
    // 3 between requests.
    client.set_keep_alive(false);
    auto refused = client.Post("/v1/auth/device", "{}", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429);
    EXPECT_EQ(Json::parse(refused->body)["error"]["connection"], "too many connections from this address");
    // Destroying the last connection closes its socket and frees one of the four places, which the
    // requests below use in turn.
    open.pop_back();
    ASSERT_TRUE(WaitFor([&] { return front.server->openConnections() == 3; }));

    // Request line and headers: up to 8 KB.
    struct Case {
        size_t headerBytes;
        int status;
    };
    // 7000 bytes of padding fit with the other headers under 8192, so the request gets through and
    // its empty login is refused with 400. Padding of 8192 fills the limit by itself, so the
    // header's name and the request line push it over, giving 431.
    for (const Case& c : {Case{7000, 400}, Case{8192, 431}}) {
        // The last request's connection ends first (each request has one of its own).
        ASSERT_TRUE(WaitFor([&] { return front.server->openConnections() == 3; }));
        httplib::Headers headers{{"X-Padding", std::string(c.headerBytes, 'p')}};
        auto reply = client.Post("/v1/auth/device", headers, "{}", "application/json");
        ASSERT_TRUE(reply) << c.headerBytes;
        EXPECT_EQ(reply->status, c.status) << c.headerBytes;
    }
    ASSERT_TRUE(WaitFor([&] { return front.server->openConnections() == 3; }));
    auto unknown = client.Get("/v1/nothing");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    front.server->Stop();
}

}  // namespace
