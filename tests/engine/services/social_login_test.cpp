/*
 * Tests a login service whose users come from a JSON file of identities. A test usually writes
 * that file, logs in with a list of permissions and then sends graph requests, whose raw JSON it
 * parses. The login helper and the graph helper both step one frame to let the callback deliver
 * its result. What a request may return depends on the identity chosen in the file and on the
 * permissions of the current login, so logging out and in again changes the answers.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/services/json_util.h"
#include "engine/services/services.h"
#include "engine/services/social/file_social_login.h"
#include "engine_test/headless_engine.h"

namespace {

using engine::SocialGraphResult;
using engine::SocialLoginResult;

class SocialLoginTest : public engine_test::EngineTest {
protected:
    engine::SocialLogin& social() { return engine::Services::Get().socialLogin(); }

    // Writes two identities, with "loginAs" naming the second, so a login that simply took the
    // first entry would be noticed. Friend 10009 has no entry of its own. The helper returns void
    // because ASSERT_TRUE needs that; a failed write ends the helper but not the calling test.
    void WriteIdentities() {
        ASSERT_TRUE(engine::Files::WriteAllText(engine::FileSocialLogin::FilePath(), R"({
            "loginAs": "10001",
            "identities": [
                {"id": "10002", "name": "Bo Friend"},
                {"id": "10001", "name": "Ann Example", "email": "ann@example.com", "locale": "en_GB",
                 "friends": ["10002", "10009"]}
            ]})"));
    }
    SocialLoginResult LogIn(std::vector<std::string> permissions) {
        std::optional<SocialLoginResult> result;
        social().LogInWithReadPermissions(permissions, [&](const SocialLoginResult& r) { result = r; });
        game.Step();
        // A missing result is recorded as a failure, yet the test goes on with a
        // default-constructed one, so the empty optional is never dereferenced.
        EXPECT_TRUE(result);
        return result.value_or(SocialLoginResult{});
    }
    SocialGraphResult Graph(const std::string& query) {
        std::optional<SocialGraphResult> result;
        social().GraphRequest(query, [&](const SocialGraphResult& r) { result = r; });
        game.Step();
        EXPECT_TRUE(result);
        return result.value_or(SocialGraphResult{});
    }
};

// Init still completes without the file; the failure appears at login, with an error that names
// the file to provide.
TEST_F(SocialLoginTest, WithoutTheIdentitiesFileLoginFails) {
    bool initialised = false;
    social().Init([&] { initialised = true; });
    game.Step();
    EXPECT_TRUE(initialised);
    auto result = LogIn({"public_profile"});
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("social_identities.json"), std::string::npos);
    EXPECT_FALSE(social().isLoggedIn());
}

TEST_F(SocialLoginTest, AnIdentitiesFileNestedTooDeeplyIsRefusedWithAReason) {
    // The brackets balance, so the text is well-formed JSON and the refusal must come from its
    // depth of over 100000 levels, not from a syntax error.
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    ASSERT_TRUE(engine::Files::WriteAllText(
        engine::FileSocialLogin::FilePath(),
        R"({"identities": [{"id": "10001", "name": "Ann", "locale": )" + deep + "}]}"));
    auto result = LogIn({"public_profile"});
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("nested more than 64 levels"), std::string::npos) << result.error;
}

TEST_F(SocialLoginTest, LoginGivesATokenAndTheChosenUserWithoutLoggingTheToken) {
    WriteIdentities();
    // Capturing starts before the login so that the messages logged during it are among the
    // entries searched for the token.
    engine::LogCapture log;
    auto result = LogIn({"public_profile", "email", "user_friends"});
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_TRUE(result.accessToken);
    EXPECT_EQ(result.accessToken->userId, "10001");
    EXPECT_GE(result.accessToken->tokenString.size(), 32u);
    EXPECT_EQ(social().currentAccessToken()->tokenString, result.accessToken->tokenString);
    for (const auto& entry : log.entries())
        EXPECT_EQ(entry.message.find(result.accessToken->tokenString), std::string::npos) << entry.message;
}

TEST_F(SocialLoginTest, TheProfileHoldsTheFieldsAskedForThatThePermissionsAllow) {
    WriteIdentities();
    LogIn({"public_profile", "email"});
    auto profile = Graph(
        "/me?fields=email,cover,name,first_name,last_name,locale,picture,timezone,updated_time,verified");
    ASSERT_TRUE(profile.ok) << profile.error;
    auto j = *engine::JsonUtil::Parse(profile.rawResult);
    EXPECT_EQ(j["name"], "Ann Example");
    EXPECT_EQ(j["email"], "ann@example.com");
    // The identity has no first or last name fields; both parts come from "Ann Example".
    EXPECT_EQ(j["first_name"], "Ann");
    EXPECT_EQ(j["last_name"], "Example");
    EXPECT_EQ(j["locale"], "en_GB");
    EXPECT_FALSE(j.contains("cover"));  // not in the test identity: not made up

    // The same identity logs in again with fewer permissions, so the email missing afterwards is
    // due to the permission and not to the data.
    social().LogOut();
    LogIn({"public_profile"});
    auto withoutEmail = *engine::JsonUtil::Parse(Graph("/me?fields=email,name").rawResult);
    EXPECT_FALSE(withoutEmail.contains("email"));
    EXPECT_FALSE(Graph("/me/friends").ok);  // no user_friends permission
}

TEST_F(SocialLoginTest, FriendsComeWithTheirNamesWhenKnown) {
    WriteIdentities();
    LogIn({"public_profile", "user_friends"});
    auto friends = Graph("/me/friends");
    ASSERT_TRUE(friends.ok) << friends.error;
    auto j = *engine::JsonUtil::Parse(friends.rawResult);
    ASSERT_EQ(j["data"].size(), 2u);
    EXPECT_EQ(j["data"][0]["id"], "10002");
    EXPECT_EQ(j["data"][0]["name"], "Bo Friend");
    // The second friend is 10009, who has no identity entry: the friend is still listed, but
    // without a name.
    EXPECT_FALSE(j["data"][1].contains("name"));
}

TEST_F(SocialLoginTest, AfterLogOutGraphRequestsFail) {
    WriteIdentities();
    LogIn({"public_profile"});
    social().LogOut();
    EXPECT_FALSE(social().isLoggedIn());
    EXPECT_FALSE(social().currentAccessToken());
    EXPECT_FALSE(Graph("/me").ok);
}

}  // namespace
