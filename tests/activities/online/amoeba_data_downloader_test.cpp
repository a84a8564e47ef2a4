// The amoeba downloader over a backend whose replies the test releases one by one.

#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "activities/online/account_manager.h"
#include "activities/online/amoeba_data_downloader.h"
#include "base/online_events/brick_client_manager.h"
#include "base/records/traits_values.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/backend_serializer.h"
#include "engine/core/game_object.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"

namespace {

using Json = nlohmann::json;

// Post only queues an event request with its callback; ReleaseOne later takes the oldest, builds a
// reply from its eventKey and calls back. That lets a test look at files and counters while other
// replies are still out.
class HeldBackend : public engine::BackendTransport {
public:
    struct Held {
        Json request;
        Callback done;
    };
    std::deque<Held> held;
    Json canDownload = {{"canDownload", true}};
    std::set<std::string> failing;  // amoeba GUIDs whose download fails

    void Post(const std::string& path, const engine::Json& body, const std::string&, Callback done) override {
        // A request to another path is dropped and its callback never runs, so it cannot take a
        // place in the queue that ReleaseOne works through.
        if (path != "/v1/event") return;
        held.push_back({body, std::move(done)});
    }
    std::string Describe() const override { return "a held backend"; }
    // Answers the oldest request; false when none waits.
    bool ReleaseOne() {
        if (held.empty()) return false;
        // The request leaves the queue before its callback runs, because the callback may post
        // again, and that new request has to join a queue without the answered one.
        Held next = std::move(held.front());
        held.pop_front();
        engine::BackendTransportReply reply;
        reply.status = 200;
        std::string key = next.request.value("eventKey", "");
        if (key == "CanDownloadAmoebas") {
            reply.body = {{"scriptData", {{"candownload-response", canDownload}}}};
        } else if (key == "DownloadPlayerAmoeba") {
            std::string guid = next.request.value("amoebaGUID", "");
            // A failed download still has status 200; only the "error" object in place of
            // "scriptData" tells it apart.
            if (failing.count(guid)) {
                reply.body = {{"error", {{"amoebaGUID", "NOT_FOUND"}}}};
            } else {
                TraitsValues traits;
                traits.name = "Friend's " + guid.substr(0, 4);
                reply.body = {
                    {"scriptData",
                     {{"download-success",
                       {{"amoebas", Json::array({{{"guid", guid},
                                                  {"data",
                                                   {{"traits", BackendSerializer::ObjectToBackendData(
                                                                   traits)}}}}})}}}}}};
            }
        }
        next.done(reply);
        return true;
    }
};

class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& root = engine::GameObject::Create("Managers");
        auto& client = root.AddComponent<BrickClientManager>();
        auto transport = std::make_unique<HeldBackend>();
        // Ownership moves to the client in the next line, so the raw pointer is taken first and is
        // good only while the client keeps this transport.
        backend = transport.get();
        client.SetTransport(std::move(transport));
        account = &root.AddComponent<AccountManager>();
        // The step comes before the clear: what the managers post on starting would otherwise
        // stand first in the queue and be answered in place of the version check.
        game.Step();
        backend->held.clear();  // the device login is not answered
        for (int i = 0; i < 3; ++i) guids.push_back(engine::Guid::NewGuid());
    }
    // Runs the downloader, releasing every reply; the callback's results.
    void Run(AmoebaDataDownloader& downloader) {
        // Counting the calls, and not just keeping the result, shows a callback that runs twice.
        downloader.Populate(nullptr, [&](AmoebaDataDownloader&, bool ok) {
            ++calls;
            success = ok;
        });
        // Twenty rounds are more than a run here needs: one version check and at most two
        // downloads. On an empty queue ReleaseOne does nothing and the frame still runs.
        for (int i = 0; i < 20; ++i) {
            backend->ReleaseOne();
            game.Step();
        }
        // Pending saves are finished here, so that file checks after Run see what was written.
        AmoebaFile::FlushPendingSaves();
    }

    engine_test::HeadlessEngine game;
    HeldBackend* backend = nullptr;
    AccountManager* account = nullptr;
    std::vector<engine::Guid> guids;
    int calls = 0;
    bool success = false;
};

TEST_F(DownloaderTest, AllAmoebasArriveAndTheirGuidsComeBackInOrder) {
    AmoebaDataDownloader downloader;
    downloader.AddAmoeba("friend", guids[0], "Blob");
    // The empty name has to appear as "No Name" in the joined text.
    downloader.AddAmoeba("friend", guids[1], "");
    Run(downloader);
    EXPECT_EQ(downloader.AmoebaNames(), "Blob & No Name");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(success);
    EXPECT_EQ(downloader.GetAmoebaGUIDs(), (std::vector<engine::Guid>{guids[0], guids[1]}));
    EXPECT_TRUE(AmoebaFile::AmoebaInfoExists(guids[1].ToString()));
}

TEST_F(DownloaderTest, OneFailureWaitsForTheRestThenRemovesWhatArrived) {
    AmoebaDataDownloader downloader;
    for (const auto& guid : guids) downloader.AddAmoeba("friend", guid, "A");
    backend->failing.insert(guids[1].ToString());
    downloader.Populate(nullptr, [&](AmoebaDataDownloader&, bool ok) {
        ++calls;
        success = ok;
    });
    ASSERT_TRUE(backend->ReleaseOne());  // the version check
    game.Step();
    ASSERT_EQ(backend->held.size(), 3u);  // all three asked at once
    // These two answer the first amoeba with success and the second with an error. The third stays
    // held, so the callback must not have run yet although the failure is known.
    backend->ReleaseOne();
    backend->ReleaseOne();
    game.Step();
    AmoebaFile::FlushPendingSaves();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(AmoebaFile::AmoebaInfoExists(guids[0].ToString()));
    backend->ReleaseOne();
    game.Step();
    AmoebaFile::FlushPendingSaves();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(success);
    // The first was already on disk, the second never came and the third arrived after the
    // failure; none may remain.
    for (const auto& guid : guids)
        EXPECT_FALSE(AmoebaFile::AmoebaInfoExists(guid.ToString())) << guid.ToString();
    EXPECT_TRUE(downloader.GetAmoebaGUIDs().empty());
}

TEST_F(DownloaderTest, ARefusalAndAnEmptyListFailOnce) {
    struct Case {
        Json answer;
        int entries;
    };
    // The answers are a refusal with a new version, a plain refusal, and a permission with no
    // amoebas to fetch. Each must end in one failed callback.
    for (const Case& c : std::vector<Case>{{{{"canDownload", false}, {"newVersion", true}}, 1},
                                           {{{"canDownload", false}}, 1},
                                           {{{"canDownload", true}}, 0}}) {
        backend->canDownload = c.answer;
        AmoebaDataDownloader downloader;
        for (int i = 0; i < c.entries; ++i) downloader.AddAmoeba("friend", guids[0], "A");
        calls = 0;
        // Starting from true proves that the callback itself wrote the false.
        success = true;
        Run(downloader);
        EXPECT_EQ(calls, 1) << c.answer.dump();
        EXPECT_FALSE(success) << c.answer.dump();
        EXPECT_FALSE(AmoebaFile::AmoebaInfoExists(guids[0].ToString()));
    }
}

}  // namespace
