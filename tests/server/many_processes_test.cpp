// Three zindelo-server processes started together on one empty PostgreSQL database, as behind a
// load balancer: players log in, save and read back through different processes, picture
// addresses, online flags and live messages hold across them, messages sent at once all arrive,
// and overlapping group uploads of one player all succeed. Runs under pg_virtualenv (the
// server.postgresql test).

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backend/sql_database.h"
#include "backend_client.h"

// Starts three servers as child processes on one freshly created PostgreSQL database and drives
// them over HTTP, choosing a different process for each step so that a check passes only if state
// travelled between them. The fixture's SetUp writes the settings files, starts the servers and
// reads each one's port from its output; Post then addresses a server by its index. Process owns a
// child and its output pipe, for the servers as well as for the short runs that send a message.
// environ passes the test's own environment on to the children.
extern char** environ;

namespace {

using Json = nlohmann::json;

// Goes into the identities file as the signing key and into SocialToken below; the two must agree
// for the servers to accept the tokens.
const std::string kIdentityKey = "the identities key of the processes test";

// A program run with its standard output on a pipe.
class Process {
public:
    // args must not be empty, and its first entry must be a path to the program, since posix_spawn
    // does not search PATH. If no pipe can be made nothing is started, and Line returns an empty
    // string.
    explicit Process(const std::vector<std::string>& args) {
        int pipeEnds[2];
        // Close-on-exec keeps both ends out of children started later. A sibling server holding
        // this write end would keep the pipe open after its own server had died, and Line would
        // block instead of reporting the end.
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The copy on descriptor 1 does not inherit close-on-exec, so it is what the program keeps
        // after the exec.
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        // The pointers lead into the strings of args, which outlive the posix_spawn call; the null
        // entry ends the list.
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        // posix_spawn returns an error number and leaves the pid unspecified on failure, so pid_
        // is put back to -1 to keep the destructor from signalling a stranger.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        // With the parent's write end closed just above, end of file arrives once the child is
        // gone. The stream takes over the read end, so fclose in the destructor releases both.
        out_ = ::fdopen(pipeEnds[0], "r");
    }
    // Asks the child to stop, reaps it so that no zombie stays, and closes the pipe only then, so
    // that what it prints while stopping does not hit a pipe without a reader.
    ~Process() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            Wait();
        }
        if (out_) std::fclose(out_);
    }
    // A copy would signal and reap the same pid and close the same stream a second time; the
    // containers hold unique_ptr for this reason.
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // The next line of its output; empty at its end.
    std::string Line() {
        char buffer[512];
        // fgets keeps the line feed, so a blank line comes back as one character and is not
        // mistaken for the end. A line over 511 characters arrives in pieces.
        if (!out_ || !std::fgets(buffer, sizeof buffer, out_)) return {};
        return buffer;
    }
    // Blocks until the child ends and gives its exit code, or -1 if a signal ended it. pid_ is
    // cleared because the system may hand the number to another process, which the destructor must
    // not signal.
    int Wait() {
        int status = 0;
        if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    // Above 0 only while there is a child that has not been reaped.
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
};

std::string TempFile(const std::string& name, const std::string& text) {
    auto path =
        std::filesystem::temp_directory_path() / ("zindelo-processes-" + std::to_string(::getpid()) + name);
    // The temporary stream is flushed and closed at the end of this statement, so a server started
    // afterwards reads the whole text.
    std::ofstream(path) << text;
    return path.string();
}

// An empty database of its own beside the one pg_virtualenv made.
std::string EmptyDatabase(const std::string& address) {
    std::string error;
    auto admin = backend::SqlDatabase::OpenPostgres(address, error);
    EXPECT_TRUE(admin) << error;
    std::string name = "zindelo_processes_" + std::to_string(::getpid());
    // The name depends only on the pid, so each test of this run uses the same one and the drop is
    // what gives the next test an empty database. PostgreSQL refuses it while sessions are
    // connected, hence the servers of the test before must have ended.
    EXPECT_TRUE(admin->Exec("DROP DATABASE IF EXISTS " + name, error)) << error;
    EXPECT_TRUE(admin->Exec("CREATE DATABASE " + name, error)) << error;
    // Puts the new name after the last slash: an address ending in /test ends in
    // /zindelo_processes_4711 for pid 4711.
    return address.substr(0, address.rfind('/') + 1) + name;
}

std::string SocialToken(const std::string& id) {
    return backend_test::SocialToken(kIdentityKey, id);
}

class ManyProcessesPostgres : public ::testing::Test {
protected:
    void SetUp() override {
        const char* postgres = std::getenv("ZINDELO_TEST_POSTGRES");
        if (!postgres) GTEST_SKIP() << "runs under pg_virtualenv (the server.postgresql test)";
        database = EmptyDatabase(postgres);
        // The shared signing key lets one process honour a picture address signed by another. The
        // connection limit is raised because the whole test comes from a single address.
        settingsFile =
            TempFile("-settings.json", Json{{"server",
                                             {{"fileSigningKey", "a picture key that every process shares"},
                                              {"storeConnections", 4},
                                              {"maxConnectionsPerAddress", 1000}}}}
                                           .dump());
        // Only Ann lists friends, Bob and Cid; the online check below expects just these two.
        identitiesFile = TempFile("-identities.json",
                                  Json{{"signingKey", kIdentityKey},
                                       {"identities",
                                        {{{"id", "20001"}, {"name", "Ann"}, {"friends", {"20002", "20003"}}},
                                         {{"id", "20002"}, {"name", "Bob"}},
                                         {{"id", "20003"}, {"name", "Cid"}}}}}
                                      .dump());
        // All three at the same moment, on the empty database.
        for (int i = 0; i < 3; ++i)
            servers.push_back(std::make_unique<Process>(
                std::vector<std::string>{ZINDELO_SERVER_PROGRAM, "--listen", "127.0.0.1:0", "--db", database,
                                         "--settings", settingsFile, "--social-identities", identitiesFile}));
        for (auto& server : servers) {
            int port = 0;
            while (port == 0) {
                std::string line = server->Line();
                if (line.empty()) break;
                if (line.rfind("Serving on 127.0.0.1:", 0) == 0) port = std::stoi(line.substr(21));
            }
            ASSERT_GT(port, 0) << "a server did not come up";
            ports.push_back(port);
        }
    }
    void TearDown() override {
        // Ends and reaps the servers first: they use the files removed below, and their sessions
        // would block the next test's DROP DATABASE.
        servers.clear();
        std::filesystem::remove(settingsFile);
        std::filesystem::remove(identitiesFile);
    }

    // Opens a connection of its own for each call, so threads can call it together. A transport
    // failure or a body that is not JSON becomes an object with "error", and status becomes 0 when
    // no reply came, so the caller's checks fail with something to print.
    Json Post(int server, const std::string& path, const Json& body, const std::string& token = {},
              int* status = nullptr) {
        httplib::Client client("127.0.0.1", ports[static_cast<size_t>(server)]);
        // Must outlast the live poll below, which may be held for 10 seconds.
        client.set_read_timeout(30, 0);
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        auto reply = client.Post(path.c_str(), headers, body.dump(), "application/json");
        if (status) *status = reply ? reply->status : 0;
        if (!reply) return Json{{"error", {{"transport", httplib::to_string(reply.error())}}}};
        Json parsed = Json::parse(reply->body, nullptr, false);
        return parsed.is_discarded() ? Json{{"error", {{"body", reply->body}}}} : parsed;
    }
    struct Login {
        std::string token, id;
    };
    // A refused login gives empty strings, which the tests assert against before going on.
    Login Social(int server, const std::string& identity) {
        Json reply = Post(server, "/v1/auth/social",
                          {{"accessToken", SocialToken(identity)}, {"doNotLinkToCurrentPlayer", true}});
        return {reply.value("authToken", ""), reply.value("userId", "")};
    }

    std::string database, settingsFile, identitiesFile;
    std::vector<std::unique_ptr<Process>> servers;
    // Filled in the order of servers, so one index means the same process in both.
    std::vector<int> ports;
};

// One record in the form of an upload; n is the value that a reader compares.
Json Record(const std::string& guid, int value) {
    return {{"directory", "amoebas"},
            {"guid", guid},
            {"file", "states"},
            {"data", {{"type", "S"}, {"n", value}}}};
}

std::string Guid(int i) {
    char guid[40];
    std::snprintf(guid, sizeof guid, "00000000-0000-0000-0000-%012d", i);
    return guid;
}

// Player 4, for example, logs in at process 1, saves at 2 and reads at 0, so each step needs what
// another process stored.
TEST_F(ManyProcessesPostgres, PlayersSaveThroughOneProcessAndReadBackThroughAnother) {
    constexpr int kPlayers = 300, kThreads = 12;
    std::atomic<int> next{0}, good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            // The atomic counter gives each number to one thread; a thread stops when it draws 300
            // or more.
            for (int player; (player = next++) < kPlayers;) {
                char device[40];
                std::snprintf(device, sizeof device, "%032d", player);
                Json login = Post(player % 3, "/v1/auth/device",
                                  {{"deviceId", device}, {"deviceSecret", std::string(64, 'a')}});
                std::string token = login.value("authToken", "");
                Json upload = Record(Guid(player), player);
                // An ungrouped record lies at the top level beside the event key, while the group
                // test below puts its records under "data".
                upload["eventKey"] = "UploadAndDeleteGameData";
                upload["dataFile"] = "states";
                upload["dataIsGrouped"] = 0;
                Json saved = Post((player + 1) % 3, "/v1/event", upload, token);
                Json read =
                    Post((player + 2) % 3, "/v1/event",
                         {{"eventKey", "DownloadGameDataPaginated"}, {"directory", "amoebas"}, {"page", ""}},
                         token);
                // Missing keys become null here, and null has size 0, so the condition stops
                // before amoebas[0].
                const Json& amoebas = read["scriptData"]["download-success"]["amoebas"];
                if (saved["scriptData"]["update-success"] == "1 stored" && amoebas.size() == 1 &&
                    amoebas[0]["guid"] == Guid(player) && amoebas[0]["data"]["states"]["n"] == player)
                    ++good;
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(good.load(), kPlayers);
}

TEST_F(ManyProcessesPostgres, PicturesOnlineFlagsAndLiveMessagesHoldAcrossProcesses) {
    Login ann = Social(0, "20001");
    Login bob = Social(1, "20002");
    // Cid does nothing but log in, which must not make Cid count as online.
    Login cid = Social(2, "20003");
    ASSERT_FALSE(ann.token.empty());
    // A picture uploaded to the first, its address signed by the second, served by the third.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x08\0\0\0\x08", 24);
    // The explicit length of 24 keeps the zero bytes of the picture. It is sent directly because
    // Post sends only JSON.
    httplib::Client first("127.0.0.1", ports[0]);
    auto uploaded = first.Post("/v1/uploads", {{"Authorization", "Bearer " + bob.token}}, png, "image/png");
    ASSERT_TRUE(uploaded);
    std::string uploadId = Json::parse(uploaded->body).value("uploadId", "");
    Json url = Post(1, "/v1/uploads/url", {{"uploadId", uploadId}}, ann.token);
    ASSERT_TRUE(url["scriptData"].contains("url")) << url.dump();
    httplib::Client third("127.0.0.1", ports[2]);
    // The request carries no token, so the signed address alone has to open the picture.
    auto picture = third.Get(url["scriptData"]["url"].get<std::string>().c_str());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->body, png);

    // Bob has made a request (through the first), Cid none: every process tells Ann the same.
    for (int server = 0; server < 3; ++server) {
        Json friends = Post(server, "/v1/event", {{"eventKey", "ListGameFriendsWithBadges"}}, ann.token);
        std::map<std::string, bool> online;
        // Comparing the whole map also catches a missing or extra friend, whatever the order of
        // the list.
        for (const Json& entry : friends["scriptData"]["friends"]) online[entry["id"]] = entry["online"];
        EXPECT_EQ(online, (std::map<std::string, bool>{{bob.id, true}, {cid.id, false}})) << server;
    }

    // A live poll waiting on the second gets the message that another program left.
    auto poll = std::async(std::launch::async, [&] {
        return Post(1, "/v1/live", {{"waitSeconds", 10}}, bob.token);
    });
    // Gives the poll time to reach the server, so that the message comes during the wait and not
    // before it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Process sender({ZINDELO_SERVER_PROGRAM, "message", "--db", database, "--to", bob.id, "--from", "Ann",
                    "--subject", "Hi", "--body", "Across processes", "--live"});
    EXPECT_EQ(sender.Wait(), 0);
    Json answer = poll.get();
    ASSERT_EQ(answer["messages"].size(), 1u) << answer.dump();
    EXPECT_EQ(answer["messages"][0]["data"]["body"], "Across processes");
}

TEST_F(ManyProcessesPostgres, TwentyMessagesAtOnceToOnePlayerAllArrive) {
    Login ann = Social(0, "20001");
    ASSERT_FALSE(ann.id.empty());
    std::vector<std::unique_ptr<Process>> senders;
    // All are started before any is waited for, so their writes overlap.
    for (int i = 0; i < 20; ++i)
        senders.push_back(std::make_unique<Process>(std::vector<std::string>{
            ZINDELO_SERVER_PROGRAM, "message", "--db", database, "--to", ann.id, "--from", "Sender",
            "--subject", "Number " + std::to_string(i), "--body", "Hello"}));
    // A sender still at work would leave its message out of the list read next.
    for (auto& sender : senders) EXPECT_EQ(sender->Wait(), 0);
    Json unread = Post(2, "/v1/event", {{"eventKey", "GetUnreadMessages"}}, ann.token);
    // Sets drop repeats: twenty ids show that no number was given twice, twenty subjects that no
    // message replaced another.
    std::set<int64_t> ids;
    std::set<std::string> subjects;
    for (const Json& message : unread["scriptData"]["unreadMessages"]) {
        ids.insert(message["messageid"].get<int64_t>());
        subjects.insert(message["subject"].get<std::string>());
    }
    EXPECT_EQ(ids.size(), 20u) << unread.dump();
    EXPECT_EQ(subjects.size(), 20u);
}

TEST_F(ManyProcessesPostgres, OverlappingGroupUploadsOfOnePlayerAllSucceed) {
    Json login = Post(0, "/v1/auth/device",
                      {{"deviceId", std::string(32, 'd')}, {"deviceSecret", std::string(64, 'd')}});
    std::string token = login.value("authToken", "");
    ASSERT_FALSE(token.empty());
    // The same forty records, one group in order and one backwards, sent together to two
    // processes, round after round.
    auto group = [](bool backwards, int round) {
        Json entries = Json::array();
        // Transactions that lock the same rows in opposite order can deadlock, and PostgreSQL then
        // aborts one of them. Both uploads must be answered with success all the same.
        for (int i = 0; i < 40; ++i) entries.push_back(Record(Guid(backwards ? 39 - i : i), round));
        return Json{
            {"eventKey", "UploadAndDeleteGameData"},
            {"dataIsGrouped", 1},
            {"data", {{"type", "RemoteUpdateManager+UpdateToServerGroup"}, {"groupEntries", entries}}}};
    };
    int good = 0;
    for (int round = 0; round < 10; ++round) {
        auto forwards =
            std::async(std::launch::async, [&] { return Post(1, "/v1/event", group(false, round), token); });
        auto backwards =
            std::async(std::launch::async, [&] { return Post(2, "/v1/event", group(true, round), token); });
        // Taken by value because the elements of the list are const, and operator[] on a const
        // Json cannot cope with a missing key.
        for (Json reply : {forwards.get(), backwards.get()})
            if (reply["scriptData"]["update-success"] == "40 stored")
                ++good;
            else
                ADD_FAILURE() << reply.dump();
    }
    // Ten rounds of two uploads.
    EXPECT_EQ(good, 20);
}

}  // namespace
