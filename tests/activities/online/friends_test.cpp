// Friends and their amoebas against the real backend on 127.0.0.1: the game logs in as one test
// identity, its friend plays on the same server; and the babysitting texts.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "activities/online/account_manager.h"
#include "activities/online/friends/babysitting.h"
#include "activities/online/friends/friend_babysitting.h"
#include "activities/online/friends/friends_list.h"
#include "activities/online/remote_update_manager.h"
#include "backend/backend_service.h"
#include "backend/crypto.h"
#include "backend/http_server.h"
#include "base/online_events/brick_client_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/services/services.h"
#include "engine/ui/text.h"
#include "engine_test/headless_engine.h"

namespace {

using Json = nlohmann::json;

// The same text stands as "signingKey" in kIdentities. Both must change together, or the server
// checks the tokens of SocialToken against another key.
const std::string kKey = "a test key of the game's own";
// Ann is the one the game logs in as, and only Bob is her friend. Cid is known to the server but
// is in nobody's list.
constexpr const char* kIdentities =
    R"({"signingKey": "a test key of the game's own", "loginAs": "10001",
        "identities": [{"id": "10001", "name": "Ann Example", "friends": ["10002"]},
                       {"id": "10002", "name": "Bob Example"}, {"id": "10003", "name": "Cid Example"}]})";

// Builds the login token for an identity: four parts joined by dots, then a fifth with the HMAC
// over all the text before it. A change to any part therefore needs a new signature.
std::string SocialToken(const std::string& id) {
    std::string text = "zt1." + backend::ToHex(id) + ".99999999999.00ff";
    return text + "." + backend::HmacSha256Hex(kKey, text);
}

// SetUp starts a real server on a database in the game's data folder, points the game's client at
// it and waits for the first login. Tests then add other players straight through the service,
// while the game itself talks over HTTP.
class FriendsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Preferences are cleared before and after each test, so that no login state passes from
        // one test to the next.
        engine::Preferences::ResetForTests();
        std::string path = engine::Files::Combine(game.dataFolder().path(), "social_identities.json");
        engine::Files::WriteAllText(path, kIdentities);
        backend::BackendSettings settings;
        std::string error;
        ASSERT_TRUE(settings.LoadSocialIdentities(path, error)) << error;
        // The number is odd, so the pairs made from it are rounded down: 7 / 2 gives the 3 that
        // the friend's amoebas list is checked for.
        settings.maxGivingBabysits = 7;
        service = backend::BackendService::Open(
            engine::Files::Combine(game.dataFolder().path(), "server.sqlite"), settings, error);
        ASSERT_TRUE(service) << error;
        server = std::make_unique<backend::BackendHttpServer>(*service);
        // Port 0 lets the system choose a free port, so the address for the client can be built
        // only after Start, from server->port().
        ASSERT_TRUE(server->Start("127.0.0.1", 0, error)) << error;
        // The hook is static and outlives the fixture; an empty function keeps a login from
        // restarting a scene, and TearDown takes it out again.
        AccountManager::restartMainScene = [] {};
        auto& root = engine::GameObject::Create("Managers");
        auto& client = root.AddComponent<BrickClientManager>();
        // The transport is set before the account manager is added, so its first login already
        // goes to the test server.
        client.SetTransport(std::make_unique<engine::HttpBackendTransport>(
            engine::Services::Get().web(), "http://127.0.0.1:" + std::to_string(server->port())));
        account = &root.AddComponent<AccountManager>();
        root.AddComponent<RemoteUpdateManager>();
        game.Step();
        // Being authenticated is not enough: a login still under way could change the account in
        // the middle of a test.
        ASSERT_TRUE(StepUntil([&] { return account->isAuthenticated() && !account->isAuthenticating; }));
    }
    void TearDown() override {
        AccountManager::restartMainScene = {};
        server->Stop();
        engine::Preferences::ResetForTests();
    }
    // Runs frames until the condition holds, and checks once more after the last one. The server
    // answers in real time, so each frame sleeps a millisecond; without it the 3000 frames could
    // pass before a reply arrives. A condition that never holds costs at least three seconds.
    bool StepUntil(const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            game.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void LinkAnn() {
        ASSERT_TRUE(account->RequestFacebookLogin());
        // The login type and the end of the login are awaited first, then the authenticated state,
        // so a test that goes on from here asks for friends as Ann and not as the device player.
        ASSERT_TRUE(StepUntil(
            [&] { return account->loginType == LoginType::Facebook && !account->isAuthenticating; }));
        ASSERT_TRUE(StepUntil([&] { return account->isAuthenticated(); }));
    }
    // A player of the identity on the server with amoebas in the given groups, in order.
    std::string Player(const std::string& identity, const std::vector<std::string>& groups) {
        // The login calls the service directly and not through the game's client, so the game
        // stays logged in as whoever it was.
        Json login =
            service
                ->Handle(
                    "/v1/auth/social", "",
                    Json{{"accessToken", SocialToken(identity)}, {"doNotLinkToCurrentPlayer", true}}.dump())
                .body;
        std::string token = login["authToken"];
        std::map<std::string, Json> members;
        Json entries = Json::array();
        for (size_t i = 0; i < groups.size(); ++i) {
            std::string amoeba = engine::Guid::NewGuid().ToString();
            // The first push_back turns the null value of a new key into an array. For the groups
            // A, B, A, B, A this gives A the amoebas 0, 2 and 4, and B the amoebas 1 and 3.
            members[groups[i]].push_back(amoeba);
            entries.push_back({{"directory", "amoebas"},
                               {"guid", amoeba},
                               {"file", "traits"},
                               {"data",
                                {{"type", "AmoebaTraits+TraitsValues"},
                                 {"name", "Amoeba " + std::to_string(i)},
                                 {"dateOfBirth", "2026-01-01T00:00Z"}}}});
        }
        for (auto& [group, list] : members)
            entries.push_back({{"directory", "groups"},
                               {"guid", group},
                               {"file", "group"},
                               {"data", {{"type", "AmoebaGroup+AmoebaGroupValues"}, {"amoebaGUIDs", list}}}});
        Json upload = {{"eventKey", "UploadAndDeleteGameData"},
                       {"dataIsGrouped", 1},
                       {"data", {{"groupEntries", entries}}}};
        // The token from the login above decides whose data this is, so the upload lands with the
        // new player.
        service->Handle("/v1/event", token, upload.dump());
        // This server id is what the friends list later shows as the row's playerId; it is not the
        // identity passed in.
        return login["userId"];
    }
    // A switched-off row template with a name and an online text.
    engine::GameObject& FriendRowTemplate() {
        auto& row = engine::GameObject::Create("FriendRow");
        auto& entry = row.AddComponent<FriendListEntry>();
        entry.friendName = engine::Ref<engine::ui::Text>(
            &engine::GameObject::Create("Name", &row.transform()).AddComponent<engine::ui::Text>());
        entry.friendOnline = engine::Ref<engine::ui::Text>(
            &engine::GameObject::Create("Online", &row.transform()).AddComponent<engine::ui::Text>());
        // Switched off only after both texts are attached, so the template is complete before a
        // list makes rows from it.
        row.SetActive(false);
        return row;
    }

    engine_test::HeadlessEngine game;
    std::unique_ptr<backend::BackendService> service;
    std::unique_ptr<backend::BackendHttpServer> server;
    AccountManager* account = nullptr;
};

const std::string kA = "aaaaaaaa-0000-0000-0000-000000000001";
const std::string kB = "bbbbbbbb-0000-0000-0000-000000000002";

// SetUp leaves the game with a device login that is not linked to an identity. The list must then
// hide its loading sign and stay unpopulated instead of waiting for friends.
TEST_F(FriendsTest, ADevicePlayerAsksForNoFriends) {
    auto& panel = engine::GameObject::Create("Friends");
    panel.SetActive(false);  // as a template: its parts are set before it wakes
    auto& loading = engine::GameObject::Create("Loading");
    auto& list = panel.AddComponent<FriendsList>();
    list.loadingFriendsUI = engine::Ref<engine::GameObject>(&loading);
    panel.SetActive(true);
    game.Step(5);
    EXPECT_FALSE(list.HasPopulated());
    EXPECT_FALSE(loading.activeSelf());
    EXPECT_TRUE(list.rows().empty());
}

TEST_F(FriendsTest, AFriendWhoPlaysIsListedAndTheirAmoebasComeByEnclosure) {
    // Five amoebas alternate between two groups, so a list that only joined neighbours would show
    // five rows and not two.
    std::string bob = Player("10002", {kA, kB, kA, kB, kA});
    // Cid also plays on this server but is not Ann's friend; the single row expected below proves
    // that he is left out.
    Player("10003", {kA});
    // Both players exist before Ann links, so the server can already match her friend to a player
    // when the list asks.
    LinkAnn();
    auto& panel = engine::GameObject::Create("Friends");
    auto& content = engine::GameObject::Create("Content");
    auto& list = panel.AddComponent<FriendsList>();
    // The references are set before the next frame runs, since the panel is already active and the
    // list fills itself as frames pass.
    list.rowTemplate = engine::Ref<engine::GameObject>(&FriendRowTemplate());
    list.content = engine::Ref<engine::GameObject>(&content);
    ASSERT_TRUE(StepUntil([&] { return list.HasPopulated(); }));
    game.Step(2);
    ASSERT_EQ(list.rows().size(), 1u);
    FriendListEntry& row = *list.rows()[0];
    EXPECT_EQ(row.playerId, bob);
    EXPECT_EQ(row.friendName->text(), "Bob Example");
    EXPECT_EQ(row.friendOnline->text(), "Online");  // Bob's uploads were just now
    EXPECT_FALSE(row.badgeInfo);

    auto& amoebasPanel = engine::GameObject::Create("FriendAmoebas");
    auto& amoebasContent = engine::GameObject::Create("Content");
    auto& rowTemplate = engine::GameObject::Create("AmoebaRow");
    rowTemplate.AddComponent<FriendAmoebasListEntry>();
    rowTemplate.SetActive(false);
    auto& amoebas = amoebasPanel.AddComponent<FriendAmoebasList>();
    amoebas.rowTemplate = engine::Ref<engine::GameObject>(&rowTemplate);
    amoebas.content = engine::Ref<engine::GameObject>(&amoebasContent);
    // Cid's reply comes after Bob was asked for, and is dropped.
    amoebas.Populate("someone-else", "Cid");
    amoebas.Populate(bob, "Bob Example");
    // The allowance is negative until a reply has been read, so reaching zero or more marks the
    // arrival of Bob's data.
    ASSERT_TRUE(StepUntil([&] { return amoebas.maxPairBabysitsPerDay() >= 0; }));
    game.Step(10);
    // One row stands for one enclosure: the first holds three amoebas of kA and the second two of
    // kB.
    ASSERT_EQ(amoebas.rows().size(), 2u);
    EXPECT_EQ(amoebas.rows()[0]->amoebaInfo.size(), 3u);
    EXPECT_EQ(amoebas.rows()[0]->amoebaInfo[0].groupGUID.ToString(), kA);
    EXPECT_EQ(amoebas.rows()[1]->amoebaInfo.size(), 2u);
    EXPECT_EQ(amoebas.maxPairBabysitsPerDay(), 3);  // 7 givings make three pairs
    EXPECT_EQ(amoebas.currentFriendId(), bob);
}

TEST_F(FriendsTest, AFriendsAmoebasDownloadIntoABabysittingGroupAgainAndAgain) {
    std::string bob = Player("10002", {kA, kA});
    LinkAnn();
    auto data = std::make_shared<OtherPlayerAmoebaData>(bob);
    bool loaded = false;
    data->Populate([&](OtherPlayerAmoebaData&) { loaded = true; });
    ASSERT_TRUE(StepUntil([&] { return loaded; }));
    ASSERT_EQ(data->amoebaInfo.size(), 2u);
    engine::Guid enclosure = engine::Guid::NewGuid();
    // The second round downloads the same amoebas into the same enclosure while those of the first
    // are already stored, so existing files must not stop it.
    for (int round = 0; round < 2; ++round) {
        FriendBabysitting babysitting;
        // Both GUIDs are declared anew each round, so a match with the enclosure can come only
        // from this round's callback.
        engine::Guid opened, group;
        std::string names;
        ASSERT_TRUE(
            babysitting.Start(data->amoebaInfo, enclosure, nullptr,
                              [&](const engine::Guid& e, const engine::Guid& g, const std::string& n) {
                                  opened = e;
                                  group = g;
                                  names = n;
                              }));
        ASSERT_TRUE(StepUntil([&] { return !babysitting.running(); })) << round;
        EXPECT_EQ(opened, enclosure) << round;
        // Either order is accepted, since the test does not fix the order in which the server
        // lists the two amoebas.
        EXPECT_TRUE(names == "Amoeba 0 & Amoeba 1" || names == "Amoeba 1 & Amoeba 0") << names;
        EXPECT_TRUE(FriendBabysitting::IsBabysitGroup(group));
        // Read back from storage, this shows that the group was saved and that the traits of both
        // members can be loaded, not merely that the callback ran.
        auto saved = AmoebaFile::LoadAmoebaGroup(group);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->amoebaGUIDs.size(), 2u);
        for (const auto& amoeba : saved->amoebaGUIDs)
            EXPECT_TRUE(AmoebaFile::LoadAmoebaTraits(amoeba)) << round;
    }
}

TEST(FriendAmoebas, GroupsKeepTheReplyOrder) {
    // The optional is dereferenced without a check because kA and kB are well-formed constants.
    auto guid = [](int n) { return *engine::Guid::Parse(n == 0 ? kA : kB); };
    std::vector<OtherPlayerAmoebaData::AmoebaInfo> amoebas;
    for (int group : {0, 1, 0, 1, 0}) {
        OtherPlayerAmoebaData::AmoebaInfo info;
        info.groupGUID = guid(group);
        // The name is the position in the input, taken before the push, so the names run from "0"
        // to "4".
        info.name = std::to_string(amoebas.size());
        amoebas.push_back(info);
    }
    auto groups = FriendAmoebasList::GroupByEnclosure(amoebas);
    ASSERT_EQ(groups.size(), 2u);
    // The first group collects "0", "2" and "4", so its third is "4"; the other collects "1" and
    // "3" and starts with "1".
    EXPECT_EQ(groups[0][2].name, "4");
    EXPECT_EQ(groups[1][0].name, "1");
}

// The first entry lacks only optional parts and is kept. The second has a malformed GUID and the
// third no date of birth, and both are left out without spoiling the rest.
TEST(FriendAmoebas, RepliesWithMissingPartsAreReadAsFarAsTheyGo) {
    OtherPlayerAmoebaData data("p");
    data.ReadReply({{"info-success",
                     {{"amoebaInfo", Json::array({{{"amoebaGUID", kA},
                                                   {"groupGUID", kB},
                                                   {"dateOfBirth", "2026-01-01T00:00Z"},
                                                   {"bodyColor", {0.5, 0.5}}},
                                                  {{"amoebaGUID", "not a guid"},
                                                   {"groupGUID", kB},
                                                   {"dateOfBirth", "2026-01-01T00:00Z"}},
                                                  {{"amoebaGUID", kA}, {"groupGUID", kB}}})}}}});
    ASSERT_EQ(data.amoebaInfo.size(), 1u);
    EXPECT_EQ(data.amoebaInfo[0].bodyColor.a, 0.0f);  // fewer than three values
    EXPECT_EQ(data.amoebaInfo[0].lastActiveTime, engine::DateTime::MinValue());
    EXPECT_EQ(data.maxGivingAwardedBabysits, 0);  // no babysitting object
}

// Only 1 takes the singular, so 0 reads "times". A negative allowance has no number to show and
// becomes "several times".
TEST(Babysitting, TheAllowanceIsCountedInWords) {
    EXPECT_EQ(BabysitInstructionsScreen::AllowanceText(1), "up to 1 time");
    EXPECT_EQ(BabysitInstructionsScreen::AllowanceText(0), "up to 0 times");
    EXPECT_EQ(BabysitInstructionsScreen::AllowanceText(-1), "several times");
    EXPECT_EQ(BabysitInstructionsScreen::AllowanceText(3), "up to 3 times");
}

}  // namespace

namespace {

// A pending reply holds a weak pointer to the token and is dropped once that expires. If copies
// shared a token, a destroyed copy would still look alive as long as the original lived.
TEST(CallbackLifetimeTest, ACopyHasATokenOfItsOwn) {
    auto original = std::make_unique<CallbackLifetime>();
    auto copy = std::make_unique<CallbackLifetime>(*original);
    std::weak_ptr<int> ofOriginal = *original, ofCopy = *copy;
    copy.reset();
    EXPECT_TRUE(ofCopy.expired());  // a reply for the copy finds it gone
    EXPECT_FALSE(ofOriginal.expired());
    CallbackLifetime assigned;
    std::weak_ptr<int> before = assigned;
    // Assignment also gives the target a new token: what was handed out before expires although
    // the object lives on, and the source's token is untouched.
    assigned = *original;
    EXPECT_TRUE(before.expired());
    EXPECT_FALSE(ofOriginal.expired());
}

}  // namespace

namespace {

// A friend's "badge" is read only when the reply carries one: an absent, empty or malformed one
// leaves the friend without a badge (the unknown-badge picture).
TEST(FriendBadges, OnlyAStoredBadgeIsRead) {
    // A null pointer stands for a reply without the key, unlike the JSON null in the list below.
    EXPECT_FALSE(FriendsList::ReadBadge(nullptr));
    // After the null, the empty object and the plain string come objects with parts missing or of
    // the wrong type: a title alone, a level number given as text, and one without coins.
    const Json cases[] = {
        Json(),
        Json::object(),
        Json("gold"),
        Json{{"LevelTitle", "Gold"}},
        Json{{"LevelNo", "three"}, {"LevelTitle", "Gold"}, {"Coins", 50}, {"IconName", "gold"}},
        Json{{"LevelNo", 3}, {"LevelTitle", "Gold"}, {"IconName", "gold"}}};
    for (const Json& badge : cases) EXPECT_FALSE(FriendsList::ReadBadge(&badge)) << badge.dump();
    const Json stored = {{"LevelNo", 3},
                         {"LevelTitle", "Gold"},
                         {"Coins", 50},
                         {"IconName", "gold"},
                         {"Date", "2026-05-04T10:00:00Z"}};
    auto info = FriendsList::ReadBadge(&stored);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->levelNumber, 3);
    EXPECT_EQ(info->levelTitle, "Gold");
    EXPECT_EQ(info->coins, 50);
    EXPECT_EQ(info->iconName, "gold");
    EXPECT_TRUE(info->IsAwarded());
}

}  // namespace
