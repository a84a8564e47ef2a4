// The backend under load over HTTP on 127.0.0.1: 1,000 simulated players, 64 at once, each
// logging in by device, sending a no-op event ("GetGeneralSettings", the reference), uploading 30
// records in one group and downloading them by pages. SQLite always; PostgreSQL when
// ZINDELO_BENCH_POSTGRES names a database. Each phase reports its rate and its p50 and p99.

#include <httplib.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "backend/backend_service.h"
#include "backend/crypto.h"
#include "backend/http_server.h"

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kPlayers = 1000;
constexpr int kAtOnce = 64;
constexpr int kRecords = 30;

struct Phase {
    std::vector<double> millis;
    double seconds = 0;
    int errors = 0;
    double Percentile(double p) {
        if (millis.empty()) return 0;
        std::sort(millis.begin(), millis.end());
        return millis[std::min(millis.size() - 1,
                               static_cast<size_t>(p * static_cast<double>(millis.size())))];
    }
};

// Runs `work(player, client, phase)` for every player on kAtOnce threads, each with its own
// kept-alive connection.
template <class Work>
void RunPhase(std::vector<std::unique_ptr<httplib::Client>>& clients, Phase& phase, Work work) {
    std::atomic<int> next{0};
    std::mutex mutex;
    auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < kAtOnce; ++t)
        threads.emplace_back([&, t] {
            httplib::Client& client = *clients[static_cast<size_t>(t)];
            std::vector<double> mine;
            int errors = 0;
            for (int player; (player = next++) < kPlayers;) work(player, client, mine, errors);
            std::lock_guard lock(mutex);
            phase.millis.insert(phase.millis.end(), mine.begin(), mine.end());
            phase.errors += errors;
        });
    for (auto& thread : threads) thread.join();
    phase.seconds = std::chrono::duration<double>(Clock::now() - start).count();
}

// One timed POST; false on a transport error, an HTTP error or an error reply.
bool Post(httplib::Client& client, const std::string& path, const Json& body, const std::string& token,
          std::vector<double>& millis, Json* reply) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    auto start = Clock::now();
    auto result = client.Post(path.c_str(), headers, body.dump(), "application/json");
    millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (!result || result->status != 200) {
        static std::atomic<int> told{0};
        if (told++ < 3)
            std::fprintf(stderr, "%s: %s\n", path.c_str(),
                         result ? (std::to_string(result->status) + " " + result->body).c_str()
                                : httplib::to_string(result.error()).c_str());
        return false;
    }
    Json parsed = Json::parse(result->body, nullptr, false);
    if (parsed.is_discarded() || parsed.contains("error")) return false;
    if (reply) *reply = std::move(parsed);
    return true;
}

void Players(benchmark::State& state, const std::string& address) {
    for (auto _ : state) {
        std::string error;
        auto service = backend::BackendService::Open(address, {}, error);
        if (!service) {
            state.SkipWithError(("the store: " + error).c_str());
            return;
        }
        backend::BackendHttpServer server(*service);
        if (!server.Start("127.0.0.1", 0, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The connections are opened one by one before the clock starts: the HTTP library's listen
        // queue is short, and a burst of 64 connects would measure the kernel's retransmit wait.
        std::vector<std::unique_ptr<httplib::Client>> clients;
        for (int t = 0; t < kAtOnce; ++t) {
            auto client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
            client->set_keep_alive(true);
            client->set_tcp_nodelay(true);
            client->Post("/v1/warm-up", "{}", "application/json");
            clients.push_back(std::move(client));
        }
        std::string run = backend::RandomHex(4);
        std::vector<std::string> tokens(kPlayers);
        Phase login, noop, records;
        RunPhase(clients, login, [&](int player, httplib::Client& client, auto& millis, int& errors) {
            char id[40];
            std::snprintf(id, sizeof id, "%s%024d", run.c_str(), player);
            Json reply;
            if (Post(client, "/v1/auth/device",
                     {{"deviceId", id}, {"deviceSecret", std::string(64, 'b')}, {"displayName", "Player"}},
                     "", millis, &reply))
                tokens[static_cast<size_t>(player)] = reply.value("authToken", "");
            else
                ++errors;
        });
        RunPhase(clients, noop, [&](int player, httplib::Client& client, auto& millis, int& errors) {
            if (!Post(client, "/v1/event", {{"eventKey", "GetGeneralSettings"}},
                      tokens[static_cast<size_t>(player)], millis, nullptr))
                ++errors;
        });
        RunPhase(clients, records, [&](int player, httplib::Client& client, auto& millis, int& errors) {
            const std::string& token = tokens[static_cast<size_t>(player)];
            Json group = {{"type", "RemoteUpdateManager+UpdateToServerGroup"},
                          {"versionCode", 1},
                          {"groupEntries", Json::array()}};
            for (int i = 0; i < kRecords; ++i) {
                char guid[40];
                std::snprintf(guid, sizeof guid, "00000000-0000-0000-0000-%012d", i);
                group["groupEntries"].push_back(
                    {{"directory", "amoebas"},
                     {"guid", guid},
                     {"file", "states"},
                     {"data",
                      {{"type", "AmoebaStateDynamics+AmoebaStateValues"}, {"moo", 0.5 + i}, {"hun", 0.25}}}});
            }
            if (!Post(client, "/v1/event",
                      {{"eventKey", "UploadAndDeleteGameData"}, {"dataIsGrouped", 1}, {"data", group}}, token,
                      millis, nullptr))
                ++errors;
            std::string page;
            int seen = 0;
            for (int pages = 0; pages < 10; ++pages) {
                Json reply;
                if (!Post(
                        client, "/v1/event",
                        {{"eventKey", "DownloadGameDataPaginated"}, {"directory", "amoebas"}, {"page", page}},
                        token, millis, &reply)) {
                    ++errors;
                    break;
                }
                const Json& success = reply["scriptData"]["download-success"];
                for (const Json& entry : success["amoebas"]) seen += static_cast<int>(entry["data"].size());
                page = success.value("nextPage", "");
                if (page.empty()) break;
            }
            if (seen != kRecords) ++errors;
        });
        server.Stop();
        double noopRate = static_cast<double>(noop.millis.size()) / noop.seconds;
        double recordRate = static_cast<double>(records.millis.size()) / records.seconds;
        state.counters["errors"] = login.errors + noop.errors + records.errors;
        state.counters["login_per_s"] = static_cast<double>(login.millis.size()) / login.seconds;
        state.counters["login_p50_ms"] = login.Percentile(0.50);
        state.counters["login_p99_ms"] = login.Percentile(0.99);
        state.counters["noop_per_s"] = noopRate;
        state.counters["noop_p99_ms"] = noop.Percentile(0.99);
        state.counters["record_events_per_s"] = recordRate;
        state.counters["record_p50_ms"] = records.Percentile(0.50);
        state.counters["record_p99_ms"] = records.Percentile(0.99);
        state.counters["record_vs_noop"] = recordRate / noopRate;
    }
}

void BM_ServerPlayersSqlite(benchmark::State& state) {
    auto path = std::filesystem::temp_directory_path() /
                ("zindelo-server-bench-" + backend::RandomHex(4) + ".sqlite");
    Players(state, path.string());
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + "-wal");
    std::filesystem::remove(path.string() + "-shm");
}
BENCHMARK(BM_ServerPlayersSqlite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_ServerPlayersPostgres(benchmark::State& state) {
    const char* address = std::getenv("ZINDELO_BENCH_POSTGRES");
    if (!address) {
        state.SkipWithError("set ZINDELO_BENCH_POSTGRES to a postgresql:// address");
        for (auto _ : state) {
        }
        return;
    }
    Players(state, address);
}
BENCHMARK(BM_ServerPlayersPostgres)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
