// Stores validated with the backend for the in-store display: a known id with its secret gets the
// store's address, position and hash; every other pair is refused alike; the settings file keeps
// only a salted hash of each secret, and a malformed entry is refused when the file is read.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "backend/backend_service.h"
#include "backend/crypto.h"

namespace {

using Json = nlohmann::json;

// The counter keeps paths apart within one process and the process id keeps parallel runs apart.
// The remove clears what an earlier run with the same id may have left; the file itself is created
// by whoever uses the path.
std::string TempPath(const std::string& suffix) {
    static int counter = 0;
    auto path = std::filesystem::temp_directory_path() /
                ("zindelo-stores-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + suffix);
    std::filesystem::remove(path);
    return path.string();
}

// The hash is computed here with the same salt and round count that the entry states, so a change
// to either must be made in both places. The id is written "Shop-17" while the tests ask for
// "shop-17", which exercises the lookup without regard to case.
Json StoresFile() {
    return {{"stores",
             {{"Shop-17",
               {{"secretSalt", "pepper-17"},
                {"secretHash", backend::Pbkdf2Hex("Open Sesame", "pepper-17", 1000)},
                {"secretIterations", 1000},
                {"storeName", "Brick Corner"},
                {"streetAddress", "1 Main St"},
                {"city", "Springfield"},
                {"state", "OR"},
                {"zipCode", "97477"},
                {"country", "US"},
                {"storeHash", "h-17"},
                {"latitude", 44.05},
                {"longitude", -123.02}}}}}};
}

bool Load(const Json& file, backend::BackendSettings& settings, std::string& error) {
    const std::string path = TempPath(".json");
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the settings are read from it.
    std::ofstream(path) << file.dump();
    return settings.LoadGeneralSettings(path, error);
}

class Stores : public ::testing::Test {
protected:
    void SetUp() override {
        backend::BackendSettings settings;
        std::string error;
        ASSERT_TRUE(Load(StoresFile(), settings, error)) << error;
        // The settings move into the service, which gets a database path of its own for each test
        // because the fixture is built anew.
        service = backend::BackendService::Open(TempPath(".sqlite"), std::move(settings), error);
        ASSERT_TRUE(service) << error;
        // The store event is sent under a player's session, so a device logs in first and its
        // token is kept for `Validate`.
        token =
            service
                ->Handle(
                    "/v1/auth/device", "",
                    Json{{"deviceId", std::string(32, 'a')}, {"deviceSecret", std::string(64, 'c')}}.dump())
                .body.value("authToken", "");
    }
    // Returns the body alone: the tests tell success from refusal by "scriptData" or "error" in
    // it, not by the status.
    Json Validate(const std::string& id, const std::string& secret) {
        return service
            ->Handle("/v1/event", token,
                     Json{{"eventKey", "ValidateStore"}, {"storeId", id}, {"storeSecret", secret}}.dump())
            .body;
    }
    std::unique_ptr<backend::BackendService> service;
    std::string token;
};

TEST_F(Stores, AKnownStoreAndItsSecretGetTheNineKeys) {
    Json reply = Validate("shop-17", "Open Sesame");
    ASSERT_TRUE(reply.contains("scriptData")) << reply.dump();
    const Json& data = reply["scriptData"];
    EXPECT_EQ(data["storeName"], "Brick Corner");
    EXPECT_EQ(data["streetAddress"], "1 Main St");
    EXPECT_EQ(data["city"], "Springfield");
    EXPECT_EQ(data["state"], "OR");
    EXPECT_EQ(data["zipCode"], "97477");
    EXPECT_EQ(data["country"], "US");
    EXPECT_EQ(data["storeHash"], "h-17");
    // The coordinates are numbers in the settings file but strings in the reply: 44.05 comes back
    // as "44.05".
    EXPECT_EQ(data["latitude"], "44.05");
    EXPECT_EQ(data["longitude"], "-123.02");
    // The exact count makes the test fail if any further field of the entry, such as the salt or
    // the hash, reaches the reply.
    EXPECT_EQ(data.size(), 9u);
    EXPECT_FALSE(reply.contains("error"));
}

TEST_F(Stores, EveryOtherPairIsRefusedAlike) {
    struct Case {
        std::string id, secret;
    };
    // In turn: the secret in other letter case, with a trailing space, an unknown id, an empty id,
    // an empty secret and a 300-character one. Ids match in any case, but the secret must match
    // exactly.
    for (const Case& c :
         {Case{"shop-17", "open sesame"}, Case{"shop-17", "Open Sesame "}, Case{"shop-18", "Open Sesame"},
          Case{"", "Open Sesame"}, Case{"shop-17", ""}, Case{"shop-17", std::string(300, 'x')}}) {
        Json reply = Validate(c.id, c.secret);
        // The whole error object is compared, so an unknown id cannot be told from a wrong secret.
        // If "error" were absent, indexing would yield null and the comparison would fail.
        EXPECT_EQ(reply["error"], (Json{{"store", "INVALID"}})) << c.id << " / " << c.secret;
        EXPECT_FALSE(reply.contains("scriptData"));
    }
}

TEST(StoresFile, KeepsNoSecretAndAnswersNoStoresToTheGame) {
    backend::BackendSettings settings;
    std::string error;
    ASSERT_TRUE(Load(StoresFile(), settings, error)) << error;
    EXPECT_FALSE(settings.generalSettings.contains("stores"));
    // Entries are keyed by the lower-case id. This must hold before going on, since `at` throws on
    // a missing key.
    ASSERT_EQ(settings.validatedStores.stores.count("shop-17"), 1u);
    EXPECT_EQ(settings.validatedStores.stores.at("shop-17").secretHash.size(), 64u);
}

TEST(StoresFile, MalformedEntriesAreRefused) {
    // In turn: an array where an object is expected, an entry without a hash, one whose hash is
    // not hexadecimal, and one without a salt.
    for (const char* broken : {R"({"stores": []})", R"({"stores": {"a": {"secretSalt": "s"}}})",
                               R"({"stores": {"a": {"secretSalt": "s", "secretHash": "zz"}}})",
                               R"({"stores": {"a": {"secretHash": "00"}}})"}) {
        backend::BackendSettings settings;
        std::string error;
        EXPECT_FALSE(Load(Json::parse(broken), settings, error)) << broken;
        EXPECT_FALSE(error.empty());
    }
    // The entry is otherwise the one that loads in the tests above with 1000 rounds, so 999 alone
    // causes the refusal and the lowest accepted count is pinned at 1000.
    Json lowIterations = StoresFile();
    lowIterations["stores"]["Shop-17"]["secretIterations"] = 999;
    backend::BackendSettings settings;
    std::string error;
    EXPECT_FALSE(Load(lowIterations, settings, error));
}

}  // namespace
