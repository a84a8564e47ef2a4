// The backend's purchases over HTTP on 127.0.0.1: 1,000 players, 64 at once, each with 1,000 coins,
// buying one item ("BuyStoreItemWithScore"), against a no-op event ("GetGeneralSettings") of the
// same players, in the same run. SQLite; PostgreSQL when ZINDELO_BENCH_POSTGRES names a database.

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

// What one `RunPhase` gathers: `millis` has an entry for each request sent through `Post`, failed
// ones included, and `seconds` is the wall time of the whole phase.
struct Phase {
    std::vector<double> millis;
    double seconds = 0;
    int errors = 0;
    // Sorts `millis` in place and takes the entry at p times the count, rounded down. With 1,000
    // entries 0.99 reads index 990; p = 1 would give 1000, which the bound brings back to 999.
    double Percentile(double p) {
        if (millis.empty()) return 0;
        std::sort(millis.begin(), millis.end());
        return millis[std::min(millis.size() - 1,
                               static_cast<size_t>(p * static_cast<double>(millis.size())))];
    }
};

// Runs `work` once for each player on `kAtOnce` threads. Thread t keeps to `clients[t]`, so
// `clients` needs at least `kAtOnce` entries. `work` is called from several threads at once and
// may write only what belongs to its own player or to the thread's `mine` and `errors`.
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
            // The shared counter hands each player to exactly one thread, and a faster thread
            // simply takes more of them. Each thread stops at its first number past the end, so 64
            // threads leave the counter at 1064.
            for (int player; (player = next++) < kPlayers;) work(player, client, mine, errors);
            // Each thread merges its own results once, after its last request, so waiting for the
            // lock never enters a request's time.
            std::lock_guard lock(mutex);
            phase.millis.insert(phase.millis.end(), mine.begin(), mine.end());
            phase.errors += errors;
        });
    // The threads hold references to this function's locals and to `phase`, so all must end before
    // the time is taken and the caller reads the results.
    for (auto& thread : threads) thread.join();
    phase.seconds = std::chrono::duration<double>(Clock::now() - start).count();
}

bool Post(httplib::Client& client, const std::string& path, const Json& body, const std::string& token,
          std::vector<double>& millis, Json* reply) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    auto start = Clock::now();
    auto result = client.Post(path.c_str(), headers, body.dump(), "application/json");
    // Recorded before the reply is checked, so a failed request counts in the percentiles and the
    // rates too. The time includes writing out the body, but not parsing the reply.
    millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (!result || result->status != 200) return false;
    // Parsing without exceptions: a malformed reply comes back as a discarded value and counts as
    // a failure, as does a 200 reply with an "error" member.
    Json parsed = Json::parse(result->body, nullptr, false);
    if (parsed.is_discarded() || parsed.contains("error")) return false;
    if (reply) *reply = std::move(parsed);
    return true;
}

// A random GUID in its text form.
std::string Guid() {
    const std::string hex = backend::RandomHex(16);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20, 12);
}

void Buyers(benchmark::State& state, const std::string& address) {
    for (auto _ : state) {
        std::string error;
        auto service = backend::BackendService::Open(address, {}, error);
        if (!service) {
            state.SkipWithError(("the store: " + error).c_str());
            return;
        }
        backend::BackendHttpServer server(*service);
        // Port 0 lets the system pick a free port, which the clients then ask the server for.
        if (!server.Start("127.0.0.1", 0, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::vector<std::unique_ptr<httplib::Client>> clients;
        for (int t = 0; t < kAtOnce; ++t) {
            auto client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
            client->set_keep_alive(true);
            client->set_tcp_nodelay(true);
            // Opens the kept-alive connection ahead of the phases, so the first timed login need
            // not pay for connecting. The answer itself does not matter.
            client->Post("/v1/warm-up", "{}", "application/json");
            clients.push_back(std::move(client));
        }
        // A new prefix for each run gives new device ids, so a database kept between runs does not
        // bring back players who have already spent coins.
        const std::string run = backend::RandomHex(4);
        std::vector<std::string> tokens(kPlayers);
        Phase login, noop, buy;
        RunPhase(clients, login, [&](int player, httplib::Client& client, auto& millis, int& errors) {
            char id[40];
            std::snprintf(id, sizeof id, "%s%024d", run.c_str(), player);
            Json reply;
            if (!Post(client, "/v1/auth/device", {{"deviceId", id}, {"deviceSecret", std::string(64, 'b')}},
                      "", millis, &reply)) {
                ++errors;
                return;
            }
            // Sized beforehand and written one slot per player, so the threads need no lock here.
            // The later phases read the tokens only after this phase has joined its threads.
            tokens[static_cast<size_t>(player)] = reply.value("authToken", "");
            const std::string userId = reply.value("userId", "");
            // The coins are credited directly in the store, outside the timed request. This does
            // lengthen `login.seconds`, which no counter uses.
            service->WithStore(
                [&](backend::BackendStore& s) { return s.CreditTransaction(userId, "start", 1000, 0, 0); });
        });
        RunPhase(clients, noop, [&](int player, httplib::Client& client, auto& millis, int& errors) {
            if (!Post(client, "/v1/event", {{"eventKey", "GetGeneralSettings"}}, tokens[size_t(player)],
                      millis, nullptr))
                ++errors;
        });
        RunPhase(clients, buy, [&](int player, httplib::Client& client, auto& millis, int& errors) {
            const Json request = {{"eventKey", "BuyStoreItemWithScore"},
                                  {"sku", "item_ball"},
                                  {"quantity", 1},
                                  {"guid", Guid()},
                                  {"extraGUIDs", ""},
                                  {"platform", "Android"}};
            if (!Post(client, "/v1/event", request, tokens[size_t(player)], millis, nullptr)) ++errors;
        });
        server.Stop();
        const double noopRate = static_cast<double>(noop.millis.size()) / noop.seconds;
        const double buyRate = static_cast<double>(buy.millis.size()) / buy.seconds;
        state.counters["errors"] = login.errors + noop.errors + buy.errors;
        state.counters["noop_per_s"] = noopRate;
        state.counters["noop_p99_ms"] = noop.Percentile(0.99);
        state.counters["buy_per_s"] = buyRate;
        state.counters["buy_p50_ms"] = buy.Percentile(0.50);
        state.counters["buy_p99_ms"] = buy.Percentile(0.99);
        // Below 1 when buying is slower: 500 purchases a second against 1,000 no-op events give
        // 0.5.
        state.counters["buy_vs_noop"] = buyRate / noopRate;
    }
}

void BM_BuyersSqlite(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("zindelo-buyers-bench-" + backend::RandomHex(4) + ".sqlite");
    Buyers(state, path.string());
    // `Buyers` has closed its service by the time it returns. The other two are SQLite's
    // write-ahead log files; removing one that does not exist is no error.
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + "-wal");
    std::filesystem::remove(path.string() + "-shm");
}
// One iteration is already a full run of three phases. Real time is used because the requests are
// made on other threads, which the main thread's CPU time would miss.
BENCHMARK(BM_BuyersSqlite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_BuyersPostgres(benchmark::State& state) {
    const char* address = std::getenv("ZINDELO_BENCH_POSTGRES");
    if (!address) {
        state.SkipWithError("set ZINDELO_BENCH_POSTGRES to a postgresql:// address");
        for (auto _ : state) {
        }
        return;
    }
    Buyers(state, address);
}
BENCHMARK(BM_BuyersPostgres)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
