// The backend server under load, as a separate zindelo-server process on 127.0.0.1, every player
// on a new connection of its own made after the clock starts:
//   - 1,000 players connecting at once: each logs in by device and saves 30 records as one group;
//   - one player's login and save, alone and beside 1,000 idle connections and 200 that send a
//     byte every 5 s (the delay they cause);
//   - 10,000 connections each waiting in a live poll while 1,000 players log in and save at once,
//     with the server's resident memory;
//   - PostgreSQL only: three processes over one database against one process, the same 3,000
//     players (64 at a time) logging in, saving and reading back.
// SQLite always; PostgreSQL when ZINDELO_BENCH_POSTGRES names a database (each benchmark makes a
// new database beside it).

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backend/sql_database.h"

extern char** environ;

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

constexpr int kRecords = 30;
constexpr int kBurst = 1000;

double Millis(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

void RaiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// A zindelo-server process on a free port of 127.0.0.1.
class Server {
public:
    Server(const std::string& database, const std::string& settingsFile) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
        // ZINDELO_BENCH_SERVER: another server program to measure with the same benchmark.
        const char* program = std::getenv("ZINDELO_BENCH_SERVER");
        std::vector<std::string> args = {program ? program : ZINDELO_SERVER_PROGRAM,
                                         "--listen",
                                         "127.0.0.1:0",
                                         "--db",
                                         database,
                                         "--settings",
                                         settingsFile};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        // The server runs in a session of its own, as on a machine of its own: where the system
        // shares the processors out by session, its clients' work here would otherwise come out of
        // the server's share.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), environ) != 0) pid_ = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        FILE* out = ::fdopen(ends[0], "r");
        char line[512];
        while (out && port_ == 0 && std::fgets(line, sizeof line, out))
            if (std::string(line).rfind("Serving on 127.0.0.1:", 0) == 0) port_ = std::atoi(line + 21);
        if (out) std::fclose(out);
    }
    ~Server() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    int port() const { return port_; }
    // The process's resident memory in MB.
    double ResidentMegabytes() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
        return 0;
    }
    // The processor time the process has used so far, user and system, in milliseconds.
    double ProcessorMillis() const { return StatMillis("/proc/" + std::to_string(pid_) + "/stat"); }
    // The processor time of each of its threads so far, by thread id: the scheduler's own count in
    // nanoseconds where the system keeps it (`schedstat`), else the clock ticks of `stat`, which
    // come in hundredths of a second.
    std::map<std::string, double> ThreadMillis() const {
        std::map<std::string, double> threads;
        std::error_code ignored;
        for (const auto& task :
             std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", ignored)) {
            std::ifstream schedstat(task.path().string() + "/schedstat");
            double nanoseconds = 0;
            threads[task.path().filename().string()] =
                schedstat >> nanoseconds ? nanoseconds / 1e6 : StatMillis(task.path().string() + "/stat");
        }
        return threads;
    }

private:
    static double StatMillis(const std::string& path) {
        std::ifstream stat(path);
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        if (text.rfind(')') == std::string::npos) return 0;
        // The fields after the command's name, which ends with the last ')': utime and stime are
        // the 12th and 13th of them.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        for (int i = 1; i <= 13 && fields >> field; ++i)
            if (i >= 12) ticks += std::stod(field);
        return ticks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }

    pid_t pid_ = -1;
    int port_ = 0;
};

// A database for one benchmark: a new SQLite file, or a new PostgreSQL database beside the given.
class Database {
public:
    explicit Database(bool postgres) {
        static int counter = 0;
        std::string name = "zindelo_bench_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        if (!postgres) {
            address_ = (std::filesystem::temp_directory_path() / (name + ".sqlite")).string();
            return;
        }
        std::string admin = std::getenv("ZINDELO_BENCH_POSTGRES"), error;
        auto connection = backend::SqlDatabase::OpenPostgres(admin, error);
        if (!connection || !connection->Exec("CREATE DATABASE " + name, error)) {
            std::fprintf(stderr, "No database for the benchmark: %s\n", error.c_str());
            return;
        }
        address_ = admin.substr(0, admin.rfind('/') + 1) + name;
    }
    ~Database() {
        if (address_.rfind("postgres", 0) == 0 || address_.empty()) return;
        for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(address_ + end);
    }
    const std::string& address() const { return address_; }

private:
    std::string address_;
};

std::string SettingsFile(const Json& server) {
    static int counter = 0;
    auto path =
        std::filesystem::temp_directory_path() /
        ("zindelo-bench-settings-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".json");
    std::ofstream(path) << Json{{"server", server}}.dump();
    return path.string();
}

Json Post(httplib::Client& client, const std::string& path, const Json& body, const std::string& token,
          bool& ok) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    auto result = client.Post(path.c_str(), headers, body.dump(), "application/json");
    Json parsed = result ? Json::parse(result->body, nullptr, false) : Json();
    ok = result && result->status == 200 && parsed.is_object() && !parsed.contains("error");
    if (!ok) {
        static std::atomic<int> told{0};
        if (told++ < 3)
            std::fprintf(stderr, "%s: %s\n", path.c_str(),
                         result ? (std::to_string(result->status) + " " + result->body).c_str()
                                : httplib::to_string(result.error()).c_str());
    }
    return parsed;
}

Json Group(int value) {
    Json entries = Json::array();
    for (int i = 0; i < kRecords; ++i) {
        char guid[40];
        std::snprintf(guid, sizeof guid, "00000000-0000-0000-0000-%012d", i);
        entries.push_back({{"directory", "amoebas"},
                           {"guid", guid},
                           {"file", "states"},
                           {"data", {{"type", "AmoebaStateDynamics+AmoebaStateValues"}, {"moo", value}}}});
    }
    return {{"eventKey", "UploadAndDeleteGameData"},
            {"dataIsGrouped", 1},
            {"data",
             {{"type", "RemoteUpdateManager+UpdateToServerGroup"},
              {"versionCode", 1},
              {"groupEntries", entries}}}};
}

struct Timings {
    std::mutex mutex;
    std::vector<double> login, save, read;
    std::atomic<int> errors{0};
    void Add(std::vector<double>& into, double millis) {
        std::lock_guard lock(mutex);
        into.push_back(millis);
    }
};

// 32 hexadecimal digits: the run's eight, then the player's number.
std::string DeviceId(const std::string& run, int player) {
    char id[40];
    std::snprintf(id, sizeof id, "%8.8s%024d", (run + "00000000").c_str(), player);
    return id;
}

// One player on a new connection: logs in (the connect counted in), saves a group, and when
// `readPort` is set reads it back over a new connection there.
void Play(int port, const std::string& deviceId, Timings& timings, int readPort = 0) {
    auto start = Clock::now();
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_connection_timeout(30, 0);
    client.set_read_timeout(60, 0);
    bool ok = false;
    Json login = Post(
        client, "/v1/auth/device",
        {{"deviceId", deviceId}, {"deviceSecret", std::string(64, 'b')}, {"displayName", "Player"}}, "", ok);
    timings.Add(timings.login, Millis(start));
    if (!ok) {
        ++timings.errors;
        return;
    }
    std::string token = login.value("authToken", "");
    start = Clock::now();
    Post(client, "/v1/event", Group(1), token, ok);
    timings.Add(timings.save, Millis(start));
    if (!ok) ++timings.errors;
    if (readPort == 0) return;
    start = Clock::now();
    httplib::Client reader("127.0.0.1", readPort);
    reader.set_tcp_nodelay(true);
    reader.set_read_timeout(60, 0);
    Json read =
        Post(reader, "/v1/event",
             {{"eventKey", "DownloadGameDataPaginated"}, {"directory", "amoebas"}, {"page", ""}}, token, ok);
    timings.Add(timings.read, Millis(start));
    if (!ok || read["scriptData"]["download-success"]["amoebas"].size() != static_cast<size_t>(kRecords))
        ++timings.errors;
}

// Players driven over non-blocking connections by four client threads, as players on machines of
// their own would come: a thousand blocking client threads on this machine would take the processor
// from the server and measure the scheduler instead. Each player connects (a new connection),
// logs in by device and saves a group; with `readPort`, reads it back over a new connection there.
class AsyncPlayers {
public:
    AsyncPlayers(Timings& timings, std::string run) : timings_(timings), run_(std::move(run)) {}

    // `total` players, `atOnce` of them at a time (all at once when equal); the seconds it took.
    double Run(int total, int atOnce, const std::function<std::pair<int, int>(int)>& ports) {
        ports_ = ports;
        total_ = total;
        auto start = Clock::now();
        // The players start on the client threads, which answer the connections made while the
        // others are still being started: started from here before those threads run, the first
        // players would wait for the client to start all the others before sending a byte, and
        // that wait would count in their login.
        for (int i = 0; i < std::min(total, atOnce); ++i) net::post(io_, [this] { StartNext(); });
        std::vector<std::thread> threads;
        // With two threads the client's own work (making and reading the bodies) held the players
        // of the throughput benchmark back on a quiet machine; more than four add nothing.
        constexpr int kClientThreads = 4;
        for (int t = 0; t < kClientThreads; ++t) threads.emplace_back([this] { io_.run(); });
        for (auto& thread : threads) thread.join();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

private:
    struct Player : std::enable_shared_from_this<Player> {
        Player(AsyncPlayers& players, int playerNumber, int writePort, int otherPort)
            : owner(players),
              number(playerNumber),
              port(writePort),
              readPort(otherPort),
              stream(net::make_strand(players.io_)) {}
        AsyncPlayers& owner;
        int number, port, readPort;
        beast::tcp_stream stream;
        beast::flat_buffer buffer;
        http::request<http::string_body> request;
        http::response<http::string_body> response;
        std::string token;
        Clock::time_point start;
        int step = 0;  // 0 login, 1 save, 2 read back
    };

    void StartNext() {
        int number = next_++;
        if (number >= total_) return;
        auto [port, readPort] = ports_(number);
        auto player = std::make_shared<Player>(*this, number, port, readPort);
        player->start = Clock::now();
        Connect(player, port);
    }

    void Connect(const std::shared_ptr<Player>& player, int port) {
        player->stream.expires_after(std::chrono::seconds(60));
        player->stream.async_connect(
            tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)),
            [this, player](beast::error_code ec) {
                if (ec) return Fail(player);
                player->stream.socket().set_option(tcp::no_delay(true));
                Send(player);
            });
    }

    void Send(const std::shared_ptr<Player>& player) {
        Json body;
        std::string path = "/v1/event";
        if (player->step == 0) {
            path = "/v1/auth/device";
            body = {{"deviceId", DeviceId(run_, player->number)},
                    {"deviceSecret", std::string(64, 'b')},
                    {"displayName", "Player"}};
        } else if (player->step == 1) {
            body = Group(1);
        } else {
            body = {{"eventKey", "DownloadGameDataPaginated"}, {"directory", "amoebas"}, {"page", ""}};
        }
        player->request = {http::verb::post, path, 11};
        player->request.set(http::field::host, "127.0.0.1");
        player->request.set(http::field::content_type, "application/json");
        if (!player->token.empty())
            player->request.set(http::field::authorization, "Bearer " + player->token);
        player->request.body() = body.dump();
        player->request.prepare_payload();
        player->response = {};
        http::async_write(player->stream, player->request, [this, player](beast::error_code ec, size_t) {
            if (ec) return Fail(player);
            http::async_read(player->stream, player->buffer, player->response,
                             [this, player](beast::error_code read, size_t) { Received(player, read); });
        });
    }

    void Received(const std::shared_ptr<Player>& player, beast::error_code ec) {
        Json reply = ec ? Json() : Json::parse(player->response.body(), nullptr, false);
        bool ok =
            !ec && player->response.result_int() == 200 && reply.is_object() && !reply.contains("error");
        if (player->step == 2)
            ok = ok &&
                 reply["scriptData"]["download-success"]["amoebas"].size() == static_cast<size_t>(kRecords);
        timings_.Add(player->step == 0   ? timings_.login
                     : player->step == 1 ? timings_.save
                                         : timings_.read,
                     Millis(player->start));
        if (!ok) return Fail(player);
        if (player->step == 0) player->token = reply.value("authToken", "");
        player->start = Clock::now();
        if (++player->step == 2 && player->readPort == 0) return Done(player);
        if (player->step == 3) return Done(player);
        if (player->step == 2) {
            // The reading goes to another process over a new connection.
            beast::error_code ignored;
            player->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
            player->stream.close();
            return Connect(player, player->readPort);
        }
        Send(player);
    }

    void Fail(const std::shared_ptr<Player>& player) {
        ++timings_.errors;
        Done(player);
    }
    void Done(const std::shared_ptr<Player>& player) {
        beast::error_code ignored;
        player->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        StartNext();
    }

    net::io_context io_{2};
    Timings& timings_;
    std::string run_;
    std::function<std::pair<int, int>(int)> ports_;
    std::atomic<int> next_{0};
    int total_ = 0;
};

// A connection opened with nothing sent, or with the first bytes of a request only.
class RawConnection {
public:
    explicit RawConnection(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ok_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection() { ::close(fd_); }
    bool ok() const { return ok_; }
    bool Send(const std::string& bytes) {
        ok_ = ok_ &&
              ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
        return ok_;
    }
    // True when the server has answered or closed.
    bool Answered() {
        char byte;
        ssize_t got = ::recv(fd_, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        return got >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }

private:
    int fd_ = -1;
    bool ok_ = false;
};

const char* Skip(benchmark::State& state, bool postgres) {
    if (postgres && !std::getenv("ZINDELO_BENCH_POSTGRES")) {
        state.SkipWithError("set ZINDELO_BENCH_POSTGRES to a postgresql:// address");
        return "skip";
    }
    return nullptr;
}

void ThousandAtOnce(benchmark::State& state, bool postgres) {
    if (Skip(state, postgres)) {
        for (auto _ : state) {
        }
        return;
    }
    RaiseOpenFileLimit();
    for (auto _ : state) {
        Database database(postgres);
        std::string settings = SettingsFile({{"maxConnectionsPerAddress", 5000}});
        Server server(database.address(), settings);
        if (server.port() == 0) return state.SkipWithError("the server did not start");
        Timings timings;
        std::string run = std::to_string(::getpid() % 10000);
        double processorBefore = server.ProcessorMillis();
        std::map<std::string, double> threadsBefore = server.ThreadMillis();
        double seconds = AsyncPlayers(timings, run).Run(kBurst, kBurst, [&](int) {
            return std::make_pair(server.port(), 0);
        });
        // The server's own work for the burst, whatever share of the processors it was given, and
        // that of its busiest thread (on SQLite the writer, which no other thread can help).
        state.counters["server_cpu_ms_per_player"] = (server.ProcessorMillis() - processorBefore) / kBurst;
        double busiest = 0;
        for (const auto& [thread, millis] : server.ThreadMillis())
            busiest = std::max(busiest, millis - threadsBefore[thread]);
        state.counters["busiest_thread_ms"] = busiest;
        std::filesystem::remove(settings);
        state.counters["errors"] = timings.errors.load();
        state.counters["players_per_s"] = 1000.0 / seconds;
        state.counters["login_p50_ms"] = Percentile(timings.login, 0.50);
        state.counters["login_p99_ms"] = Percentile(timings.login, 0.99);
        state.counters["save_p50_ms"] = Percentile(timings.save, 0.50);
        state.counters["save_p99_ms"] = Percentile(timings.save, 0.99);
    }
}

void BesideIdleConnections(benchmark::State& state, bool postgres) {
    if (Skip(state, postgres)) {
        for (auto _ : state) {
        }
        return;
    }
    RaiseOpenFileLimit();
    for (auto _ : state) {
        Database database(postgres);
        std::string settings =
            SettingsFile({{"maxConnectionsPerAddress", 5000}, {"readTimeoutSeconds", 600}});
        Server server(database.address(), settings);
        if (server.port() == 0) return state.SkipWithError("the server did not start");
        std::string run = std::to_string(::getpid() % 10000);
        // 200 players one after another, alone, then beside the idle and the slow connections.
        auto measure = [&](int first) {
            Timings timings;
            for (int i = 0; i < 200; ++i) Play(server.port(), DeviceId(run, first + i), timings);
            return std::make_pair(Percentile(timings.login, 0.99) + Percentile(timings.save, 0.99),
                                  timings.errors.load());
        };
        auto [alone, aloneErrors] = measure(0);
        std::vector<std::unique_ptr<RawConnection>> idle, slow;
        for (int i = 0; i < 1000; ++i) idle.push_back(std::make_unique<RawConnection>(server.port()));
        for (int i = 0; i < 200; ++i) {
            slow.push_back(std::make_unique<RawConnection>(server.port()));
            slow.back()->Send("POST /v1/event HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
        }
        std::atomic<bool> done{false};
        std::thread dripping([&] {
            while (!done) {
                for (auto& connection : slow) connection->Send("a");
                for (int i = 0; i < 50 && !done; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        auto [beside, besideErrors] = measure(1000);
        done = true;
        dripping.join();
        int dropped = 0;
        for (auto* group : {&idle, &slow})
            for (auto& connection : *group) dropped += connection->Answered() ? 1 : 0;
        std::filesystem::remove(settings);
        state.counters["errors"] = aloneErrors + besideErrors;
        state.counters["alone_p99_ms"] = alone;
        state.counters["beside_p99_ms"] = beside;
        state.counters["delay_ms"] = beside - alone;
        state.counters["idle_dropped"] = dropped;
    }
}

void LivePollsAndActivePlayers(benchmark::State& state, bool postgres) {
    if (Skip(state, postgres)) {
        for (auto _ : state) {
        }
        return;
    }
    RaiseOpenFileLimit();
    constexpr int kPolls = 10000, kActive = 1000;
    for (auto _ : state) {
        Database database(postgres);
        std::string settings = SettingsFile({{"maxConnectionsPerAddress", 20000}, {"livePollSeconds", 120}});
        Server server(database.address(), settings);
        if (server.port() == 0) return state.SkipWithError("the server did not start");
        double memoryAtStart = server.ResidentMegabytes();
        std::string run = std::to_string(::getpid() % 10000);
        // The waiting players' sessions first, over a few kept-alive connections (not measured).
        std::vector<std::string> tokens(kPolls);
        std::atomic<int> next{0}, setupErrors{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 16; ++t)
            threads.emplace_back([&] {
                httplib::Client client("127.0.0.1", server.port());
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                for (int i; (i = next++) < kPolls;) {
                    bool ok = false;
                    Json login = Post(
                        client, "/v1/auth/device",
                        {{"deviceId", DeviceId(run + "9999", i)}, {"deviceSecret", std::string(64, 'c')}}, "",
                        ok);
                    tokens[static_cast<size_t>(i)] = login.value("authToken", "");
                    if (!ok) ++setupErrors;
                }
            });
        for (auto& thread : threads) thread.join();
        std::vector<std::unique_ptr<RawConnection>> polls;
        for (const std::string& token : tokens) {
            polls.push_back(std::make_unique<RawConnection>(server.port()));
            std::string body = R"({"waitSeconds":120})";
            polls.back()->Send("POST /v1/live HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
                               "\r\nContent-Type: application/json\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\n\r\n" + body);
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        double memoryWithPolls = server.ResidentMegabytes();
        Timings timings;
        double seconds = AsyncPlayers(timings, run).Run(kActive, kActive, [&](int) {
            return std::make_pair(server.port(), 0);
        });
        double memoryAtPeak = server.ResidentMegabytes();
        int answeredPolls = 0, openFailures = 0;
        for (auto& poll : polls) {
            answeredPolls += poll->Answered() ? 1 : 0;
            openFailures += poll->ok() ? 0 : 1;
        }
        std::filesystem::remove(settings);
        state.counters["errors"] = timings.errors.load() + setupErrors.load() + openFailures + answeredPolls;
        state.counters["save_p50_ms"] = Percentile(timings.save, 0.50);
        state.counters["save_p99_ms"] = Percentile(timings.save, 0.99);
        state.counters["login_p99_ms"] = Percentile(timings.login, 0.99);
        state.counters["players_per_s"] = kActive / seconds;
        state.counters["rss_start_mb"] = memoryAtStart;
        state.counters["rss_polls_mb"] = memoryWithPolls;
        state.counters["rss_peak_mb"] = memoryAtPeak;
    }
}

// 3,000 players, 64 at a time, each on new connections: log in and save through one process and
// read back through the next.
std::pair<double, int> Throughput(const std::vector<int>& ports, const std::string& run) {
    constexpr int kPlayers = 3000, kAtOnce = 64;
    Timings timings;
    double seconds = AsyncPlayers(timings, run).Run(kPlayers, kAtOnce, [&](int i) {
        size_t at = static_cast<size_t>(i) % ports.size();
        return std::make_pair(ports[at], ports[(at + 1) % ports.size()]);
    });
    return {kPlayers / seconds, timings.errors.load()};
}

void BM_ServerThreeProcessesAgainstOnePostgres(benchmark::State& state) {
    if (Skip(state, true)) {
        for (auto _ : state) {
        }
        return;
    }
    RaiseOpenFileLimit();
    // One run of each is as noisy as the difference it looks for, so the two take turns, each on a
    // database of its own, and their medians are compared.
    constexpr int kRounds = 5;
    for (auto _ : state) {
        std::string settings =
            SettingsFile({{"maxConnectionsPerAddress", 5000}, {"fileSigningKey", std::string(40, 'k')}});
        std::string run = std::to_string(::getpid() % 10000);
        std::vector<double> one, three;
        int errors = 0;
        auto measure = [&](int processes, std::vector<double>& rates) {
            Database database(true);
            std::vector<std::unique_ptr<Server>> servers;
            for (int i = 0; i < processes; ++i)
                servers.push_back(std::make_unique<Server>(database.address(), settings));
            std::vector<int> ports;
            for (auto& server : servers) ports.push_back(server->port());
            auto [rate, failed] = Throughput(ports, run);
            rates.push_back(rate);
            errors += failed;
        };
        for (int round = 0; round < kRounds; ++round) {
            // Which goes first alternates, so that a drift of the machine falls on both alike.
            if (round % 2 == 0) {
                measure(1, one);
                measure(3, three);
            } else {
                measure(3, three);
                measure(1, one);
            }
        }
        std::filesystem::remove(settings);
        auto median = [](std::vector<double> values) {
            std::sort(values.begin(), values.end());
            return values[values.size() / 2];
        };
        state.counters["errors"] = errors;
        state.counters["one_players_per_s"] = median(one);
        state.counters["three_players_per_s"] = median(three);
        state.counters["three_vs_one"] = median(three) / median(one);
    }
}

void BM_ServerThousandAtOnceSqlite(benchmark::State& state) {
    ThousandAtOnce(state, false);
}
void BM_ServerThousandAtOncePostgres(benchmark::State& state) {
    ThousandAtOnce(state, true);
}
void BM_ServerBesideIdleConnectionsSqlite(benchmark::State& state) {
    BesideIdleConnections(state, false);
}
void BM_ServerBesideIdleConnectionsPostgres(benchmark::State& state) {
    BesideIdleConnections(state, true);
}
void BM_ServerLivePollsAndActivePlayersSqlite(benchmark::State& state) {
    LivePollsAndActivePlayers(state, false);
}
void BM_ServerLivePollsAndActivePlayersPostgres(benchmark::State& state) {
    LivePollsAndActivePlayers(state, true);
}

BENCHMARK(BM_ServerThousandAtOnceSqlite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ServerThousandAtOncePostgres)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ServerBesideIdleConnectionsSqlite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ServerBesideIdleConnectionsPostgres)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ServerLivePollsAndActivePlayersSqlite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ServerLivePollsAndActivePlayersPostgres)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ServerThreeProcessesAgainstOnePostgres)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
